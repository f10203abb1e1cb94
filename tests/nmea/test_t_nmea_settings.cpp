// NMEA settings: the defaults and a factory reset, the GPS receiver override menu, the Setup
// selectors, and the fix and GPS source texts.
#include <string.h>

#include <string>
#include <vector>

#include "net_namespace.h"
#include "nmea_fixture.h"
#include "t_nmea_nbr.h"
#include "t_nmea_settings.h"
#include "u_menu.h"
#include "u_menu_priority.h"

using namespace nmea_test;

namespace {

// Settings are written as database items, the NMEA task handles the resulting mail, and the tests
// read back items, texts and the menu registrations it sent. The fixture publishes M_MENU as the
// menu task's mailbox and plays that task itself, copying each message into a plain record before
// freeing it. Because the mailbox is shared by all steps of a test, it has to be emptied before
// the action whose mail is to be judged. One case needs a network address and runs in a child
// process with its own network namespace.
struct MenuMail {
  CMD_ID cmd;
  DB_TEXT_TABLE tab;
  MENU_DESCRIPTOR item;  // registrations only
  DB_TEXT_TABLE removed;
};

class NmeaSettings : public NmeaTask {
 protected:
  void SetUp() override
  {
    NmeaTask::SetUp();
    T_NMEA_vSetSleepForTest(NoPause);  // no serial-port task drains the lines here
    Mail();
    // Tells the task where the menu task's mail goes; the registrations then arrive in the box
    // that Mail() empties.
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  }
  void TearDown() override
  {
    // Leftover mail is freed and the pause hook taken back before the base fixture shuts down, so
    // nothing carries over into the next test.
    Mail();
    H_DATABASE_vDeleteEntry(FCC("TMNU"));
    T_NMEA_vSetSleepForTest(nullptr);
    NmeaTask::TearDown();
  }
  // The menu task's mail since the last call, in order.
  static std::vector<MenuMail> Mail()
  {
    std::vector<MenuMail> out;
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      MenuMail m{};
      m.cmd = g->Cmd;
      // The command decides which message type the pointer really has, so the casts are valid only
      // inside their own branch. Other commands keep just their cmd.
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM) {
        const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)g;
        m.tab = a->pTabName;
        m.item = a->descriptor;
      } else if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM) {
        const MSG_REMOVE_MENU* r = (const MSG_REMOVE_MENU*)g;
        m.tab = r->pTabName;
        m.removed = r->pMenuName;
      }
      out.push_back(m);
      // The receiver has to free the mail, and g must not be read after this. The text tables are
      // kept as pointers, not copies.
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return out;
  }
  static std::string Choices(const MENU_DESCRIPTOR& d)
  {
    std::string s;
    const M_SELECTION_BOX_PARAMETERS& p = d.parameters.selector;
    // The texts and values are parallel arrays of numberSelections entries; the result reads like
    // "Auto=14|External GPS=6", so one comparison covers texts, values and order.
    for (U32 i = 0; i < p.numberSelections; i++)
      s += std::string(i ? "|" : "") + p.pSelectionList[i][0] + "=" + std::to_string(p.pSelectionValueArray[i]);
    return s;
  }
  // The override menu rebuilt: what it offers ("" when only removed).
  static std::string OverrideMenu()
  {
    // Drops earlier mail, so that m[0] below is the first message of this rebuild.
    Mail();
    T_NMEA_vRegenerateGPSSourcePriorityMenu();
    std::vector<MenuMail> m = Mail();
    EXPECT_GE(m.size(), 1u);
    // The expectation above does not stop the function, so this keeps m[0] from being read when
    // there is no mail. "?" equals no expected menu, not even the empty one.
    if (m.empty()) return "?";
    EXPECT_EQ(CMD_ID_UNREGISTER_MENU_ITEM, m[0].cmd);
    EXPECT_EQ((DB_TEXT_TABLE)Nav, m[0].tab);
    // A rebuild starts by removing the old menu; a removal with no registration after it means
    // that nothing is offered.
    if (m.size() == 1) return "";
    EXPECT_EQ(2u, m.size());
    EXPECT_EQ(CMD_ID_REGISTER_MENU_ITEM, m[1].cmd);
    EXPECT_EQ((DB_TEXT_TABLE)Nav, m[1].tab);
    // Compares the table pointers, not the text: the removal has to name the very table that is
    // registered, or the old entry would not be matched.
    EXPECT_EQ(m[0].removed, m[1].item.pMenuName);
    EXPECT_STREQ("GPS Receiver Override", m[1].item.pMenuName[0]);
    EXPECT_EQ(MENU_GPS_RECEIVER_OVERRIDE, m[1].item.menuPriority);
    EXPECT_EQ(FCC("SGPP"), m[1].item.parameters.selector.FourCharId);
    EXPECT_EQ(M_ADVANCED, m[1].item.menuUserLevel);
    return Choices(m[1].item);
  }
  static void SetBool(const char* key, BOOLEAN v)
  {
    // The key must have at least four characters. The change reaches the task as mail, so it takes
    // effect only once that mail is handled.
    H_DATABASE_bUpdateEverythingBoolean(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NEVER_STALE);
    HandleMail();
  }
};

TEST_F(NmeaSettings, DefaultsAreWrittenAndAStoredValueWinsUntilAFactoryReset)
{
  const struct {
    const char* key;
    U32 value;
  } table[] = {{"SNOE", 0}, {"SNGE", 1}, {"SNNE", 1}, {"SNTP", 0}, {"SVGD", 0}, {"SGPP", 14},
               {"SNAM", 3}, {"SLBL", 1}, {"SAIS", 0}, {"STCL", 300}, {"SCHO", 0}, {"SNHL", 0},
               {"GPSC", 6}, {"SGPO", 0}, {"SGSC", 0}};
  // Nothing has been set in this test yet, so these are the values the fixture's start-up leaves.
  for (const auto& t : table) EXPECT_EQ(t.value, U32Item(t.key)) << t.key;
  DB_ATTRIBUTES attr{};
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("SVGD"), nullptr, nullptr, &attr));
  ASSERT_NE(nullptr, attr.ppcText);
  EXPECT_STREQ("GPS Diagnostic View", attr.ppcText[0]);

  SetU32("SGPP", ID_INTERNAL_GPS);
  SetU32("STCL", 600);
  // With FALSE the defaults give way to values already stored, so 7 is not replaced by 14 nor 600
  // by 300. The reset command below does replace them.
  T_NMEA_vSetDefaultSettings(FALSE);
  EXPECT_EQ((U32)ID_INTERNAL_GPS, U32Item("SGPP"));
  EXPECT_EQ(600u, U32Item("STCL"));

  GENERIC_MESSAGE reset{};
  reset.Cmd = CMD_ID_RESET_POS;
  T_NMEA_vHandleMail(&reset);
  HandleMail();
  EXPECT_EQ(14u, U32Item("SGPP"));
  EXPECT_EQ(300u, U32Item("STCL"));
}

TEST_F(NmeaSettings, OverrideMenuOffersTheReceiversFoundAndNothingWhileTheNetworkChooses)
{
  EXPECT_EQ("Auto=14", OverrideMenu());
  SetU32("GPSE", GPS_TYPE_UBLOX);
  EXPECT_EQ("Auto=14|External GPS=6", OverrideMenu());
  SetU32("GPSI", GPS_TYPE_UBLOX);
  EXPECT_EQ("Auto=14|External GPS=6|Internal GPS=7", OverrideMenu());
  // Zero means no receiver, so the external choice goes away while the internal one stays.
  SetU32("GPSE", 0);
  EXPECT_EQ("Auto=14|Internal GPS=7", OverrideMenu());

  SetBool("SFEF", TRUE);
  EXPECT_EQ("", OverrideMenu());
  // The detected receivers are remembered while the menu is withheld, so the same choices come
  // back.
  SetBool("SFEF", FALSE);
  EXPECT_EQ("Auto=14|Internal GPS=7", OverrideMenu());
}

// Out of the PC's own namespace before the task asks the platform, which settles its network
// rules once for the process: a case then makes eth0 in a namespace of its own.
class NmeaSettingsOnANetwork : public NmeaSettings {
 protected:
  void SetUp() override
  {
    if (!net_test::LeavePcsNamespace()) GTEST_SKIP() << "no network namespace of our own here";
    NmeaSettings::SetUp();
  }
};

// With a network address the unit's GPS is chosen on the network-source screen instead. The
// child enters a network namespace of its own with an address on eth0.
TEST_F(NmeaSettingsOnANetwork, NoOverrideMenuWhileTheUnitHasANetworkAddress)
{
  // In this style the child starts the test program afresh and runs this test from its SetUp,
  // instead of going on from a fork of a process that may have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  SetU32("GPSI", GPS_TYPE_UBLOX);
  // The internal receiver is set, so without an address the menu would read "Auto=14|Internal
  // GPS=7". The child exits with 0 only if it got its namespace and the menu came back empty; a
  // failure of either gives 1.
  EXPECT_EXIT(exit(net_test::EnterNamespace() && OverrideMenu().empty() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(NmeaSettings, ADetectedReceiverRebuildsTheOverrideMenu)
{
  SetU32("GPSE", GPS_TYPE_NAVORB);  // the task hears the change and rebuilds
  std::vector<MenuMail> m = Mail();
  ASSERT_FALSE(m.empty());
  // Only the last message counts, as it decides what the menu ends up showing; a rebuild sends a
  // removal before it.
  EXPECT_EQ(CMD_ID_REGISTER_MENU_ITEM, m.back().cmd);
  EXPECT_EQ("Auto=14|External GPS=6", Choices(m.back().item));
}

TEST_F(NmeaSettings, TheFourSetupSelectorsAreRegistered)
{
  T_NMEA_vRegisterSetupMenus();
  std::vector<MenuMail> m = Mail();
  // Has to stop the test on a mismatch, as the loop below reads m[0] to m[3].
  ASSERT_EQ(4u, m.size());
  const struct {
    const char* title;
    MENU_PRIORITY prio;
    const char* key;
    const char* choices;
  } want[] = {
      {"NMEA 0183 Output", MENU_NMEA_OUTPUT, "SNOE", "Off=0|On=1"},
      {"Configure NMEA Talker ID", MENU_NMEA_TALKER_ID, "SNTP",
       "IN - Integrated Navigation (Default)=0|GP - Global Positioning System=1"},
      {"GPS Output", MENU_GPS_OUTPUT, "SGPO", "5 Hz=0|10 Hz=1"},
      {"GPS GLONASS", MENU_GPS_GLONASS, "SGSC", "Off=0|On=1"},
  };
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(CMD_ID_REGISTER_MENU_ITEM, m[i].cmd);
    // The :: is needed: inside a test, plain Setup finds a member of the googletest base class
    // before the global table.
    EXPECT_EQ((DB_TEXT_TABLE)::Setup, m[i].tab);
    EXPECT_STREQ(want[i].title, m[i].item.pMenuName[0]);
    EXPECT_EQ(want[i].prio, m[i].item.menuPriority);
    EXPECT_EQ(FOURCC(want[i].key[0], want[i].key[1], want[i].key[2], want[i].key[3]),
              m[i].item.parameters.selector.FourCharId);
    EXPECT_EQ(M_ADVANCED, m[i].item.menuUserLevel);
    EXPECT_EQ(want[i].choices, Choices(m[i].item));
  }
}

TEST_F(NmeaSettings, FixTextsFollowFixIndicatorAndGsaMode)
{
  // GPSC has a default of 6, so it must be deleted too before the case with no data at all.
  for (const char* k : {"IGSM", "IPFI", "GPSC"}) H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
  EXPECT_STREQ("No Fix", T_NMEA_pFixType()[0]);
  EXPECT_EQ(GPS_FIXTYPE_NONE, T_NMEA_pFixTypeEnum());
  const struct {
    U32 pfi, gsm;
    const char* text;
    GPSFixType value;
  } table[] = {
      {0, 3, "No Fix", GPS_FIXTYPE_NONE},    {1, 3, "3D Fix", GPS_FIXTYPE_3D},
      {1, 2, "2D Fix", GPS_FIXTYPE_2D},      {1, 1, "Unknown", GPS_FIXTYPE_NONE},
      {1, 7, "Unknown", GPS_FIXTYPE_UNKNOWN}, {2, 1, "Enhanced", GPS_FIXTYPE_NONE},
      {2, 3, "Enhanced", GPS_FIXTYPE_ENHANCED},
  };
  for (const auto& t : table) {
    SetU32("IPFI", t.pfi);
    SetU32("IGSM", t.gsm);
    // Text and enum are checked separately because they can differ: indicator 2 with mode 1 reads
    // "Enhanced", yet its enum is GPS_FIXTYPE_NONE.
    EXPECT_STREQ(t.text, T_NMEA_pFixType()[0]) << t.pfi << "/" << t.gsm;
    EXPECT_EQ(t.value, T_NMEA_pFixTypeEnum()) << t.pfi << "/" << t.gsm;
  }
  // A compass with GPS but no GSA: the fix indicator with 'GPSC'.
  H_DATABASE_vDeleteEntry(FCC("IGSM"));
  // With no mode stored, an indicator of 1 is not enough for a fix: it reads "No Fix" until GPSC
  // is present, then "Unknown".
  SetU32("IPFI", 1);
  EXPECT_STREQ("No Fix", T_NMEA_pFixType()[0]);
  SetU32("GPSC", 6);
  EXPECT_STREQ("Unknown", T_NMEA_pFixType()[0]);
  SetU32("IPFI", 2);
  EXPECT_STREQ("Enhanced", T_NMEA_pFixType()[0]);

  EXPECT_STREQ("No Fix", T_NMEA_pFixTypeFromEnum(0)[0]);
  EXPECT_STREQ("Fix", T_NMEA_pFixTypeFromEnum(1)[0]);
  EXPECT_STREQ("Enhanced", T_NMEA_pFixTypeFromEnum(2)[0]);
  // 5 is given the same text as 2.
  EXPECT_STREQ("Enhanced", T_NMEA_pFixTypeFromEnum(5)[0]);
}

TEST_F(NmeaSettings, GpsSourceTextFollowsTheCurrentSource)
{
  H_DATABASE_vDeleteEntry(FCC("CGPS"));
  // A missing source gives a null pointer and not a text, so callers must check before they use
  // it. A stored value without a text of its own, such as 5, gives "Auto".
  EXPECT_EQ(nullptr, T_NMEA_pGPSSource());
  const struct {
    U32 cgps;
    const char* text;
  } table[] = {{4, "Ethernet GPS"}, {6, "External GPS"}, {12, "External GPS"}, {13, "External GPS"},
               {7, "Internal GPS"}, {11, "NMEA2K GPS"},  {14, "Auto"},         {5, "Auto"}};
  for (const auto& t : table) {
    SetU32("CGPS", t.cgps);
    EXPECT_STREQ(t.text, T_NMEA_pGPSSource()) << t.cgps;
  }
}

}  // namespace
