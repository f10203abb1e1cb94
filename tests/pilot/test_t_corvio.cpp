// The autopilot link task driven in process: messages from the motor as their real bytes through
// the task's message map, its tick, its settings changes, and what it sends back (caught at the
// task's send path), writes into the settings items and registers with the menu task.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "corvio_fixture.h"
#include "model.h"
#include "t_nav_defaults.h"
#include "u_convert.h"

namespace corvio_test {

// Puts the link task through its registration, loss, settings and menu behaviour by calling it
// directly and reading what it leaves behind. A case delivers a body with Deliver, changes an item
// with NewData or counts time with Ticks, then checks the database items, the replies collected in
// g_sent, the disconnect count and the menu mail. Order matters throughout: a motor must register,
// and a newer one must also answer its initialisation, before it counts as found, and commands
// need a data key as well. Reset and TakeMenuMail discard what earlier steps produced, so each
// check sees the effect of its own step. The database and mailboxes are shared state, which is why
// cases that start the task a second time first unregister its mailbox and empty the database.
TEST_F(CorvioLink, TheItemsOfTheTableAreCreatedWithTheirDefaultsAndAStoredValueStays)
{
  EXPECT_EQ((U32)M_CORVIO, U32Item("TIP2"));
  EXPECT_EQ(0u, U32Item("IPIP"));
  EXPECT_NEAR(160.9344f, FloatItem("SIBT"), 1e-4);
  EXPECT_NEAR(1.1176f, FloatItem("IPCT"), 1e-5);
  EXPECT_NEAR(15.24f, FloatItem("SIAA"), 1e-5);
  EXPECT_EQ(0xFFFFu, U32Item("IDWP"));
  EXPECT_EQ(1u, U32Item("SATO"));
  EXPECT_EQ(1u, U32Item("SINC"));
  EXPECT_EQ(0u, U32Item("IPUF"));
  EXPECT_EQ(2u, T_CORVIO_u32ProtocolVersion());

  // The second half starts the task again on a database that holds only SINC. The value 3 differs
  // from the default 1 checked above, so an init that overwrote existing items would show here.
  db_test::UnregisterMailboxes({M_CORVIO});
  db_test::EmptyDatabase();
  H_DATABASE_bUpdateValueU32(FCC("SINC"), 3, P_NORMAL);
  T_CORVIO_vInit();
  EXPECT_EQ(3u, U32Item("SINC"));
}

// The circle's planned radius 'SPCR' is made by both the link and the navigation task: the
// navigation task's default (9 m, 30 ft on a domestic unit) is the one that stands whichever
// starts first, and a stored radius stays either way.
TEST_F(CorvioLink, TheNavigationTasksCircleRadiusDefaultLandsWhicheverTaskStartsFirst)
{
  // Each row fixes the start order, the model and a stored radius. 30 ft on a domestic unit is 30
  // * 0.3048 = 9.144 m, against 9 m otherwise, and 20 m matches neither default, so a lost stored
  // value cannot pass unnoticed.
  struct Case {
    bool linkFirst, domestic;
    F32 stored;  // 0: none
    F32 want;
  } cases[] = {{true, false, 0, 9.0f}, {false, false, 0, 9.0f}, {true, true, 0, 9.144f}, {false, true, 0, 9.144f},
               {true, false, 20.0f, 20.0f}, {false, false, 20.0f, 20.0f}};
  U_CONVERT_vInitialiseConversionUtility();  // the domestic default is given in feet
  // Every pass rebuilds the database from nothing; otherwise SPCR from the previous row would look
  // like a stored radius and hide which task's default landed.
  for (const Case& c : cases) {
    db_test::UnregisterMailboxes({M_CORVIO});
    db_test::EmptyDatabase();
    H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), c.domestic ? MODEL_DOMESTIC : MODEL_DEFAULT, P_NORMAL, D_UNKNOWN,
                                    nullptr, DB_NEVER_STALE);
    // a stored setting comes back at the start as the settings file gives it
    if (c.stored > 0)
      H_DATABASE_bUpdateEverythingFloat(FCC("SPCR"), c.stored, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_STALE);
    // Exactly one of the two T_CORVIO_vInit calls runs in a pass, on one side or the other of the
    // navigation defaults. That is the whole difference between the two start orders.
    if (c.linkFirst) T_CORVIO_vInit();
    T_NAV_vSetDefaultSettings(FALSE);
    if (!c.linkFirst) T_CORVIO_vInit();
    EXPECT_NEAR(c.want, FloatItem("SPCR"), 1e-4) << "link first " << c.linkFirst << " domestic " << c.domestic
                                                 << " stored " << c.stored;
  }
}

// A motor registering with 0x02010000 needs no initialisation exchange: one message yields the
// acknowledgement, two version queries and the settings list, in that order, and the motor is
// found before Deliver returns. Compare the 0x02020000 case, which stops short of found.
TEST_F(CorvioLink, AnOldProtocolMotorIsAcknowledgedAskedItsVersionsAndFoundAtOnce)
{
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000)));
  ASSERT_EQ((std::vector<GMSG_ID_TYPE>{GMSG_ID_CORVIO_REGISTER_ACK, GMSG_ID_CORVIO_SWUPDATE, GMSG_ID_CORVIO_SWUPDATE,
                                       GMSG_ID_CORVIO_STARTUP_CONFIG}),
            Ids());
  // The indexes into g_sent rely on the order asserted just above, and the ASSERT there ends the
  // case before a missing reply could be indexed.
  EXPECT_EQ(std::vector<U32>{514}, g_sent[0].words);
  EXPECT_EQ(0x1122334455667788ull, g_sent[0].token) << "the acknowledgement carries the request's token";
  EXPECT_EQ(kMotor, g_sent[0].to);
  EXPECT_EQ((std::vector<U32>{0, 'R', 0xFFFF}), g_sent[1].words);
  EXPECT_EQ((std::vector<U32>{0, 'C', 0xFFFF}), g_sent[2].words);
  EXPECT_EQ(kMotorPort, g_sent[1].port) << "the queries go to the port the motor registered";
  EXPECT_TRUE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(1u, U32Item("IPUF"));
  EXPECT_EQ(0x7F520009u, U32Item("IPIP")) << "the motor's address as a host-order number";
  // the first find ever: navigation on, remembered, the configuration sync started
  EXPECT_EQ(1u, U32Item("SIUF"));
  EXPECT_EQ(1u, U32Item("SINE"));
  // The list is key and value pairs, so 17 settings make 34 words.
  EXPECT_EQ(17u * 2, g_sent[3].words.size()) << "a first find sends the long settings list";
  EXPECT_TRUE(T_CORVIO_bIsStartUp()) << "until the motor acknowledges the configuration";
}

// Registration with 0x02020000 only opens the exchange: the fourth message is an initialisation
// request in place of the settings list, and found stays false until GMSG_ID_CRVO_MOTORINIT_ACK
// arrives. That answer is a key and value list which the task filters before it writes to the
// database.
TEST_F(CorvioLink, ANewerMotorIsFoundOnlyAfterItsInitialisationWhichWritesOnlyTheAutopilotsItems)
{
  // Set to a known 0 so that the 5 sent by the motor below would be visible if it were written.
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02020000)));
  ASSERT_EQ(4u, g_sent.size());
  EXPECT_EQ(GMSG_ID_CRVO_MOTOR_INIT, g_sent[3].id);
  EXPECT_EQ(std::vector<U32>{0}, g_sent[3].words);
  EXPECT_FALSE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(0u, U32Item("IPUF"));

  // The refusal of an item is only reported on standard output, so capture has to begin before the
  // message is delivered.
  testing::internal::CaptureStdout();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_MOTORINIT_ACK, ListBody({{FCC("IIMS"), 3},
                                                            {FCC("IIMT"), 2},
                                                            {FCC("IIFS"), 0x5},
                                                            {FCC("SIHL"), 0},
                                                            {FCC("SLNG"), 5},
                                                            {FCC("TIP2"), 99}})));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(1u, U32Item("IPUF"));
  // The values sent under IIMS and IIMT turn up under the different keys IPMS and IPMT; they are
  // translated, not written under the key they came with. The protocol version also rises, from
  // the default 2 to 3.
  EXPECT_EQ(3u, U32Item("IPMS"));
  EXPECT_EQ(2u, U32Item("IPMT"));
  EXPECT_EQ(1u, U32Item("IPVR"));
  EXPECT_EQ(1u, U32Item("IP30"));
  EXPECT_EQ(3u, T_CORVIO_u32ProtocolVersion());
  EXPECT_EQ(0u, U32Item("SIHL")) << "an autopilot item is the motor's to set";
  EXPECT_EQ(0u, U32Item("SLNG")) << "the language is not";
  EXPECT_EQ((U32)M_CORVIO, U32Item("TIP2")) << "nor a task's mailbox";
  EXPECT_NE(std::string::npos, log.find("may not set item"));
}

// The silence limit is 20 ticks, counted from the last sign of life. 19 ticks, a status report and
// 19 more make 38 without a loss, which holds only if the report sets the count back to zero; the
// next tick is the 20th and drops the motor.
TEST_F(CorvioLink, TwentySilentTicksLoseTheMotorAndCloseItsConnection)
{
  FindMotor();
  Ticks(19);
  EXPECT_TRUE(T_CORVIO_bIsUnitFound());
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_REPORT, StatusBody()));  // the keep-alive starts the count again
  Ticks(19);
  EXPECT_TRUE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(0, g_disconnects);
  testing::internal::CaptureStdout();
  Ticks(1);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(1, g_disconnects);
  EXPECT_EQ(0u, U32Item("IPUF"));
  EXPECT_NE(std::string::npos, log.find("Corvio Disconnected"));
  EXPECT_EQ(0u, U32Item("IPNE")) << "no navigation without the motor";
  // 25 more ticks pass the limit of 20 once again, so a count that went on running after the loss
  // would disconnect a second time.
  Ticks(25);
  EXPECT_EQ(1, g_disconnects) << "a lost motor is not lost again";
}

// Heading data has its own, shorter timeout than the motor: IPCD survives four ticks and is
// cleared on the fifth, long before the 20 that lose the motor itself.
TEST_F(CorvioLink, TheFifthTickWithoutHeadingDataClearsTheCompass)
{
  FindMotor();
  ASSERT_TRUE(Deliver(GMSG_ID_CRVO_HDG_DATA, Cat({Le32(1), Le32(0), Le32(900), Le32(0), Le32(0)})));
  EXPECT_EQ(1u, U32Item("IPCD"));
  Ticks(4);
  EXPECT_EQ(1u, U32Item("IPCD"));
  Ticks(1);
  EXPECT_EQ(0u, U32Item("IPCD"));
}

TEST_F(CorvioLink, TheStatusAnswerCarriesDepthAndTemperatureOrTheirInvalidMarks)
{
  const struct {
    const char* what;
    bool depthValid;
    F32 depthMetres;
    bool tempValid;
    F32 tempCelsius;
    // The expected words hold depth in feet in the low 12 bits and temperature in Fahrenheit in
    // bits 16 to 22. 10 ft is 0x00A and 60 F is 0x3C. Full fields mean invalid, 0xFFF and 0x7F, so
    // real values are held one below: 5000 ft becomes 0xFFE (4094) and 130 F becomes 0x7E (126).
    // Bit 31 is set in each of the three words.
    U32 word;
  } cases[] = {
      {"5000 ft and 130 F", true, 5000 * 0.3048f, true, (130 - 32) * 5 / 9.0f, 0x807E0FFE},
      {"both invalid", false, 0, false, 0, 0x807F0FFF},
      {"10 ft and 60 F", true, 10 * 0.3048f, true, (60 - 32) * 5 / 9.0f, 0x803C000A},
  };
  for (const auto& c : cases) EXPECT_EQ(c.word, T_CORVIO_u32StatusWord(c.depthValid, c.depthMetres, c.tempValid, c.tempCelsius)) << c.what;

  // through a status report: not attached while no motor is found, then the items as they stand
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000)));
  db_test::UnregisterMailboxes({M_CORVIO});
  // The motor has registered and is then declared not found, so the report below comes from a
  // known address yet must still be answered with the word 0, the mark for not attached.
  T_CORVIO_vHandleUnitFound(FALSE);
  Reset();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_REPORT, StatusBody()));
  ASSERT_EQ(1u, g_sent.size());
  EXPECT_EQ(GMSG_ID_CORVIO_STATUS_ACK, g_sent[0].id);
  EXPECT_EQ(std::vector<U32>{0}, g_sent[0].words);
  EXPECT_EQ(0u, U32Item("IPRP")) << "nothing else happens";

  // Registering again makes the same status body count: it now writes IPRP and IPPT, which the
  // refused one left alone. Depth and temperature are stored in metres and Celsius and leave in
  // feet and Fahrenheit.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000)));
  H_DATABASE_bUpdateEverythingFloat(FCC("IDEP"), 5000 * 0.3048f, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ITMP"), (130 - 32) * 5 / 9.0f, P_NORMAL, D_TEMPERATURE, nullptr, DB_NEVER_STALE);
  Reset();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_REPORT, StatusBody()));
  ASSERT_EQ(1u, g_sent.size());
  EXPECT_EQ(std::vector<U32>{0x807E0FFE}, g_sent[0].words);
  EXPECT_EQ(1u, U32Item("IPRP"));
  EXPECT_FLOAT_EQ(4.5f, FloatItem("IPPT"));

  // the extended status: attached, then the valid values
  Reset();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_EXT_STATUS, ListBody({{0x40000003, 123}})));
  ASSERT_EQ(1u, g_sent.size());
  EXPECT_EQ(GMSG_ID_CORVIO_EXT_STATUS_ACK, g_sent[0].id);
  // The extended answer gives each value a full word, so 5000 and 130 go out unclipped where the
  // packed status word above had to hold them at 4094 and 126. Each is preceded by its key.
  EXPECT_EQ((std::vector<U32>{0x20000001, 1, 0x20000002, 5000, 0x20000003, 130}), g_sent[0].words);
  EXPECT_EQ(0u, g_sent[0].token);
  EXPECT_EQ(123u, U32Item("IPMH"));
}

TEST_F(CorvioLink, SoftwareVersionsAreKeptAndARemoteOfVersionZeroCountsAsOne)
{
  FindMotor();
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SWUPDATE, SwBody('C', 1234)));
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SWUPDATE, SwBody('R', 0)));
  EXPECT_EQ(1234, T_CORVIO_u16CorvioSwVersion());
  EXPECT_EQ(1, T_CORVIO_u16RemoteSwVersion());
  // Built by hand because this body must differ from a version answer in its type byte. Were it
  // accepted, version 7 would replace the stored 1234.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_SWUPDATE, Cat({Le32(1), {2, 'C'}, Le16(7)})));
  EXPECT_EQ(1234, T_CORVIO_u16CorvioSwVersion()) << "only version answers count";
}

// SGPP value 10 selects the motor as GPS and raises its priority. Leaving it for 4 restores the
// normal priority, and going on to 5 moves between two other sources, which must neither change
// the priority nor log again.
TEST_F(CorvioLink, SelectingTheMotorAsGpsMovesItsPriorityAndBackWithOneLogLineEach)
{
  EXPECT_EQ((U32)P_CORVIO_GPS, T_CORVIO_u32GpsPriority());
  testing::internal::CaptureStdout();
  NewData("SGPP", 10);
  EXPECT_EQ((U32)P_SELECTED_GPS_OVERRIDE, T_CORVIO_u32GpsPriority());
  NewData("SGPP", 4);
  EXPECT_EQ((U32)P_CORVIO_GPS, T_CORVIO_u32GpsPriority());
  NewData("SGPP", 5);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(1u, std::string::npos != log.find("GPS Priority set to KX - 3") ? 1u : 0u);
  // Counts occurrences by restarting the search one character after each hit. The two texts
  // counted do not contain one another, so the set line and the reset line are tallied separately.
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
    return n;
  };
  EXPECT_EQ(1u, count("GPS Priority set to KX"));
  EXPECT_EQ(1u, count("KX GPS Priority reset - 10"));
}

// The selector is rebuilt when SANT changes, from the anchor type and STIF together. Anchor 3 gets
// no selector even with STIF at 1; types 1 and 2 get three choices, and a fourth, named for the
// type, when STIF is 1.
TEST_F(CorvioLink, TheArrivalModeSelectorFollowsTheAnchorTypeAndWhetherItCanDeploy)
{
  const struct {
    U32 anchor, canDeploy;
    std::vector<std::string> choices;  // empty: no selector
  } cases[] = {
      {3, 1, {}},
      {1, 0, {"Off", "Anchorix", "AutoPilot"}},
      {1, 1, {"Off", "Anchorix", "AutoPilot", "Auto Deploy Varek"}},
      {2, 1, {"Off", "Anchorix", "AutoPilot", "Auto Deploy Skarvo"}},
  };
  for (const auto& c : cases) {
    // STIF is written straight to the database, so it must be in place before NewData reports the
    // anchor change that makes the task read it.
    H_DATABASE_bUpdateValueU32(FCC("STIF"), c.canDeploy, P_NORMAL);
    Reset();
    NewData("SANT", c.anchor);
    std::vector<std::string> choices;
    bool removed = false;
    for (const MenuMail& m : TakeMenuMail()) {
      if (m.name != "Arrival Mode") continue;
      // Removal and registration are noted separately because the old entry has to be withdrawn in
      // every row, including the one where no new selector follows.
      if (m.cmd == CMD_ID_UNREGISTER_MENU_ITEM) removed = true;
      if (m.cmd != CMD_ID_REGISTER_MENU_ITEM) continue;
      EXPECT_EQ("Corvio Settings", m.subMenu);
      const M_SELECTION_BOX_PARAMETERS& s = m.item.parameters.selector;
      EXPECT_EQ(FCC("SINC"), s.FourCharId);
      for (U32 i = 0; i < s.numberSelections; i++) choices.push_back(s.pSelectionList[i][0]);
    }
    EXPECT_TRUE(removed) << c.anchor;
    EXPECT_EQ(c.choices, choices) << "anchor " << c.anchor << " deploy " << c.canDeploy;
  }
}

// Splits the menus by lifetime. Auto upload needs a live motor and goes with it, while Corvio
// Settings and Corvio Navigation stay so the user can still reach them. SIUF records that a motor
// was once found and must outlive the disconnection.
TEST_F(CorvioLink, LosingTheMotorKeepsCorvioSettingsAndRemovesAutoUpload)
{
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000)));
  std::vector<std::string> registered;
  const std::vector<std::string> own = {"Corvio Settings", "Corvio Navigation", "Auto upload Data"};
  auto isOwn = [&](const MenuMail& m) { return std::find(own.begin(), own.end(), m.name) != own.end(); };
  for (const MenuMail& m : TakeMenuMail())
    if (m.cmd == CMD_ID_REGISTER_MENU_ITEM && isOwn(m)) registered.push_back(m.tab + "/" + m.subMenu + "/" + m.name);
  // Entries are written as tab/submenu/name, so an empty submenu leaves a double slash and an
  // empty tab a leading one.
  EXPECT_EQ((std::vector<std::string>{"Accessories//Corvio Settings", "/Corvio Settings/Corvio Navigation",
                                      "/Corvio Settings/Auto upload Data"}),
            registered);
  T_CORVIO_vForceDisconnect();
  EXPECT_EQ(1, g_disconnects);
  std::vector<std::string> removed;
  for (const MenuMail& m : TakeMenuMail())
    if (m.cmd == CMD_ID_UNREGISTER_MENU_ITEM && isOwn(m)) removed.push_back(m.subMenu + "/" + m.name);
  EXPECT_EQ(std::vector<std::string>{"Corvio Settings/Auto upload Data"}, removed);
  EXPECT_EQ(0u, U32Item("IPUF"));
  EXPECT_EQ(1u, U32Item("SIUF")) << "the unit has found a motor before";
}

// A factory reset after the motor is gone takes "Corvio Navigation" and "Corvio Settings" off by
// the very tables they were registered with: the menu task finds an entry by its table's address.
TEST_F(CorvioLink, FactoryResetWithoutTheMotorRemovesTheSettingsMenusItRegistered)
{
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000)));
  const MenuMail* nav = nullptr;
  const MenuMail* settings = nullptr;
  // Kept in a named vector because nav and settings point at its elements and are still read after
  // the later mail has been taken.
  const std::vector<MenuMail> registered = TakeMenuMail();
  for (const MenuMail& m : registered) {
    if (m.cmd != CMD_ID_REGISTER_MENU_ITEM) continue;
    if (m.name == "Corvio Navigation") nav = &m;
    if (m.name == "Corvio Settings" && m.tab == "Accessories") settings = &m;
  }
  ASSERT_TRUE(nav && settings);
  T_CORVIO_vSetDefaults(TRUE);
  EXPECT_TRUE(TakeMenuMail().empty()) << "a motor still found keeps its menus";

  T_CORVIO_vForceDisconnect();
  // Throws away the mail caused by the disconnection, so the count of two below covers only what
  // the factory reset removes.
  TakeMenuMail();
  T_CORVIO_vSetDefaults(TRUE);
  std::vector<MenuMail> removed;
  for (const MenuMail& m : TakeMenuMail())
    if (m.cmd == CMD_ID_UNREGISTER_MENU_ITEM) removed.push_back(m);
  ASSERT_EQ(2u, removed.size());
  // Compares the string addresses and not the text: an equal name held in another table would pass
  // a text comparison, yet the menu task would not find the entry. The inner menu is removed
  // before the settings menu.
  EXPECT_EQ(nav->pName, removed[0].pName);
  EXPECT_EQ(nav->pSubMenu, removed[0].pSubMenu);
  EXPECT_EQ(settings->pName, removed[1].pName);
  EXPECT_EQ("Accessories", removed[1].tab);
  EXPECT_EQ(0u, U32Item("SIUF"));

  T_CORVIO_vSetDefaults(TRUE);
  EXPECT_TRUE(TakeMenuMail().empty()) << "removed once";
}

// The simulator in ice-fishing mode starts no simulated motor; point of sale starts one, with
// navigation switched off.
TEST_F(CorvioLink, PointOfSaleStartsTheSimulatedMotorAndIceFishingModeNone)
{
  // SINE starts at 1 so that the 0 expected after point of sale is a real change. The first CCST
  // change must leave the task with no motor, real or simulated.
  H_DATABASE_bUpdateEverythingU32(FCC("SINE"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SICE"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  NewData("CCST", 4);
  EXPECT_FALSE(T_CORVIO_bIsSimulated());
  EXPECT_FALSE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(0u, U32Item("IPUF"));

  H_DATABASE_bUpdateValueU32(FCC("SICE"), 0, P_NORMAL);
  NewData("CCST", 6);
  EXPECT_TRUE(T_CORVIO_bIsSimulated());
  EXPECT_TRUE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(1u, U32Item("IPUF"));
  EXPECT_EQ(0u, U32Item("SINE"));
  EXPECT_TRUE(g_sent.empty()) << "nothing goes to the network";
}

TEST_F(CorvioLink, InASixteenBitTextLanguageEveryMessageIsDroppedAndNoMotorIsFound)
{
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), FIRST_UNICODE_LANGUAGE, P_NORMAL);
  // Writing SLNG alone does not switch the text handling; the update call takes the new language
  // in. The same pair at the end of the case switches back, so later cases do not run in a 16-bit
  // language.
  U_WSTRING_vUpdateCurrentLanguage();
  ASSERT_TRUE(U_WSTRING_bIsUnicodeLanguage());
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000)));
  EXPECT_TRUE(g_sent.empty());
  // Even a direct call to the found handler is refused, so the language check does not depend on
  // the message path alone.
  T_CORVIO_vHandleUnitFound(TRUE);
  EXPECT_FALSE(T_CORVIO_bIsUnitFound());
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
  U_WSTRING_vUpdateCurrentLanguage();
}

// Once a motor is found, four message kinds from another address are refused before their
// handlers: nothing is sent and IPIP keeps the first address. The lock belongs to the registration
// and not to one host, so after a loss the stranger may register and the former motor is the one
// refused.
TEST_F(CorvioLink, OnlyTheRegisteredMotorIsHeardWhileItIsFound)
{
  FindMotor();
  testing::internal::CaptureStdout();
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000), kStranger)) << "no take-over";
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_STATUS_REPORT, StatusBody(), kStranger));
  KXCRYPT_AUTH a = {};
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_AUTH, Bytes((U8*)&a, (U8*)&a + 48), kStranger));
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_COMMAND, Bytes(48, 0), kStranger));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(0x7F520009u, U32Item("IPIP"));
  EXPECT_NE(std::string::npos, log.find("not the registered motor"));
  EXPECT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_REPORT, StatusBody()));

  // once the motor is lost another may register, and is then the one heard
  T_CORVIO_vForceDisconnect();
  EXPECT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000), kStranger));
  EXPECT_EQ(0x7F520007u, U32Item("IPIP"));
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_STATUS_REPORT, StatusBody(), kMotor));
}

// A newer motor is not found until it answers its initialisation; meanwhile no other host takes
// its place. Kept by its status reports, the registration lapses after 20 silent ticks.
TEST_F(CorvioLink, ARegistrationUnderWayIsNotTakenOverAndLapsesWhenTheMotorFallsSilent)
{
  // With 0x02020000 the motor is registered but not yet found, the state in which a second host
  // could otherwise slip in.
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02020000)));
  ASSERT_FALSE(T_CORVIO_bIsUnitFound());
  KXCRYPT_AUTH a = {};
  Deliver(GMSG_ID_CORVIO_AUTH, Bytes((U8*)&a, (U8*)&a + 48));  // (no key here: not answered)
  Reset();
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000), kStranger)) << "no take-over";
  EXPECT_EQ(0x7F520009u, U32Item("IPIP"));
  Ticks(19);
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_STATUS_REPORT, StatusBody()));
  ASSERT_EQ(1u, g_sent.size());
  // A motor that is not attached gets the word 0, so a non-zero answer shows that the registration
  // counts even before the motor is found.
  EXPECT_NE(0u, g_sent[0].words.at(0)) << "answered as attached: the registration holds";
  Ticks(19);
  EXPECT_EQ(0, g_disconnects);
  // The refused request must not restart the silence count: 19 ticks have passed since the report,
  // and the single tick after this line still has to be the 20th.
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000), kStranger));
  Ticks(1);
  EXPECT_EQ(1, g_disconnects) << "the 20th silent tick gives the registration up";
  EXPECT_TRUE(Deliver(GMSG_ID_CORVIO_REGISTER, RegisterBody(0x02010000), kStranger));
  EXPECT_TRUE(T_CORVIO_bIsUnitFound());
  EXPECT_EQ(0x7F520007u, U32Item("IPIP"));
}

TEST_F(CorvioLink, NoCommandGoesOutBeforeTheFirstAuthenticationAndNoneIsTakenIn)
{
  // The motor is found first, so that the missing data key is the one reason left for dropping the
  // command and refusing the body. The same command sent after the key is set goes out with its
  // two parameters unchanged.
  FindMotor();
  testing::internal::CaptureStdout();
  T_CORVIO_vSendGmsgCmd(KX_CMD_SET_THRUST, 10, 0);
  EXPECT_FALSE(Deliver(GMSG_ID_CORVIO_COMMAND, Bytes(48, 0x5A))) << "an encrypted body without a data key";
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(g_sent.empty());
  EXPECT_NE(std::string::npos, log.find("command dropped"));

  const U8 key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  U_KXCRYPT_vSetDataKey(key);
  T_CORVIO_vSendGmsgCmd(KX_CMD_SET_THRUST, 10, 0);
  ASSERT_EQ(1u, g_sent.size());
  EXPECT_EQ(GMSG_ID_CORVIO_COMMAND, g_sent[0].id);
  EXPECT_EQ((std::vector<U32>{KX_CMD_SET_THRUST, 10, 0}), g_sent[0].words);
}

// The motor that may fetch its software from the unit (task 58 asks for its address): the one
// found whose authentication came from its registered address. None before that, none once it is
// lost, and none again after a new registration until it authenticates anew.
TEST_F(CorvioLink, TheLinkedMotorIsTheFoundMotorThatAuthenticatedFromItsAddress)
{
  // Puts a key file under the case's root for as long as the object lives and has the cipher read
  // it on the way in. As a local it is destroyed when the body ends, even after a failed ASSERT,
  // and its destructor removes the file and runs the init again so the key does not carry over.
  struct KeyFile {  // the authentication key for this case only
    explicit KeyFile(const std::string& root)
    {
      const std::string dir = root + "/etc/korvel", path = dir + "/corvio.key";
      EXPECT_EQ(0, system(("mkdir -p '" + dir + "'").c_str()));
      FILE* f = fopen(path.c_str(), "w");
      if (f) {
        fprintf(f, "%s\n", std::string(64, 'a').c_str());
        fclose(f);
      }
      chmod(path.c_str(), 0400);
      U_KXCRYPT_vInit();
    }
    ~KeyFile()
    {
      unlink(HP_Path(KXCRYPT_AUTH_KEY_FILE).c_str());
      U_KXCRYPT_vInit();
    }
  } key(root_.path());
  ASSERT_TRUE(U_KXCRYPT_bHaveAuthKey());
  FindMotor();
  EXPECT_EQ(0u, T_CORVIO_u32GetLinkedMotorAddress()) << "found, not yet authenticated";
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_AUTH, Bytes(48, 0x33), kStranger) == false) << "a stranger's is not heard";
  EXPECT_EQ(0u, T_CORVIO_u32GetLinkedMotorAddress());
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_AUTH, Bytes(48, 0x33)));
  EXPECT_EQ(kMotor, T_CORVIO_u32GetLinkedMotorAddress());
  T_CORVIO_vForceDisconnect();
  EXPECT_EQ(0u, T_CORVIO_u32GetLinkedMotorAddress()) << "lost";
  // Finding the motor again is not enough: the linked address stays 0 until a fresh
  // authentication, although the same motor authenticated before the loss.
  FindMotor();
  EXPECT_EQ(0u, T_CORVIO_u32GetLinkedMotorAddress()) << "registered anew";
  ASSERT_TRUE(Deliver(GMSG_ID_CORVIO_AUTH, Bytes(48, 0x33)));
  EXPECT_EQ(kMotor, T_CORVIO_u32GetLinkedMotorAddress());
}

// Turns item changes into commands, one per real change: four notifications give three commands,
// because the second IPCA repeats the value already known.
TEST_F(CorvioLink, UserChangesGoToTheMotorAsCommands)
{
  FindMotor();
  const U8 key[16] = {};
  U_KXCRYPT_vSetDataKey(key);
  NewData("IPRP", 1);
  NewData("IPCA", 1);
  NewData("IPCA", 1);  // unchanged: nothing
  // IPPT is a float item, so its notification is built by hand with fVal filled in. The command
  // carries a whole number of half steps: 3.5 goes out as 7.
  H_DATABASE_bUpdateValueFloat(FCC("IPPT"), 3.5f, P_NORMAL);
  DB_DATA_TYPE v = {};
  v.fVal = 3.5f;
  MESSAGE_NEW_DATA m = {};
  m.Header.Cmd = CMD_ID_NEW_DATA;
  m.FourCharId = FCC("IPPT");
  m.dbValue = v;
  T_CORVIO_vHandleMail(&m.Header);
  ASSERT_EQ(3u, g_sent.size());
  EXPECT_EQ((std::vector<U32>{KX_CMD_SET_PROP, 1, 0}), g_sent[0].words);
  EXPECT_EQ((std::vector<U32>{KX_CMD_SET_CRUISE, 1, 0}), g_sent[1].words);
  EXPECT_EQ((std::vector<U32>{KX_CMD_SET_THRUST, 7, 0}), g_sent[2].words);
}

}  // namespace corvio_test
