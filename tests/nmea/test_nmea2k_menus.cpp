// The NMEA 2000 menus as the menu task receives them (its mailbox recorded): the source
// check-lists rebuilt from the source lists, their item texts, the offset sliders of a connected
// and a disconnected gateway, and the pressure and volume units per model.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "model.h"
#include "nmea2k_fixture.h"
#include "nmea2k_menus.h"
#include "u_menu.h"

namespace nmea2k_test {
namespace {

// Cases call the menu functions directly and read what those post to the menu task's mailbox. No
// menu task runs, so an item's callbacks act only when a case calls them.
class Nmea2kMenus : public Nmea2k {
 protected:
  void SetUp() override
  {
    Nmea2k::SetUp();
    // Reading the mail also empties the box, so what earlier set-up or another case left behind is
    // thrown away before the case starts.
    Mail();
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  }
  void TearDown() override
  {
    Mail();
    H_DATABASE_vDeleteEntry(FCC("TMNU"));
    Nmea2k::TearDown();
  }
  static std::vector<MenuMail> Mail() { return TakeMenuMail(); }
  // The check-list items of a sub-menu registered in the mail: "text" or "text*" when checked.
  static std::vector<std::string> Items(const std::vector<MenuMail>& mail, const std::string& subMenu)
  {
    std::vector<std::string> out;
    for (const MenuMail& m : mail) {
      if (m.cmd != CMD_ID_REGISTER_MENU_ITEM || m.subMenu != subMenu || m.item.control != M_CHECK_LIST) continue;
      const M_CHECK_LIST_PARAMETERS& c = m.item.parameters.checkList;
      // The check is asked for now, through the item's own callback and context, not when the mail
      // was posted. A list built after a choice was changed shows the new state.
      out.push_back(m.name + (c.getCheck(c.context) ? "*" : ""));
    }
    return out;
  }
  static std::vector<std::string> SliderKeys(const std::vector<MenuMail>& mail)
  {
    std::vector<std::string> out;
    for (const MenuMail& m : mail)
      if (m.cmd == CMD_ID_REGISTER_MENU_ITEM &&
          (m.item.control == M_SLIDER || m.item.control == M_SLIDER_VARIABLE_STEP || m.item.control == M_SLIDER_IMMEDIATE)) {
        // The slider parameters are read only after the control is known to be one of the three
        // slider kinds. Sliders with a key outside the list below are passed over silently, so a
        // new key must be added there before a case can look for it.
        const FOURCHARID k = m.item.parameters.slider.FourCharId;
        for (const char* key : {"SOT0", "SOTP", "SOAX", "SOD1", "SOHD", "SOSW"})
          if (k == FOURCC(key[0], key[1], key[2], key[3])) out.push_back(key);
      }
    return out;
  }
};

const char kEngineBlock[] = "SIMUDATA\nKVR,ENG2000,Instance 0\n1011020067";
const char kEngineText[] = "KVR,ENG2000,Instance 0, SN1011020067";

TEST_F(Nmea2kMenus, OneEngineIsOfferedAsEngineOneWithNoneBesideIt)
{
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 800, kEngineBlock));
  GUI_vSetupDataSourceMenus();
  const std::vector<MenuMail> mail = Mail();
  // The first engine heard is chosen for engine 1 by itself. For engine 2 the same two items are
  // offered, with neither of them checked.
  EXPECT_EQ((std::vector<std::string>{"None", std::string(kEngineText) + "*"}), Items(mail, "Engine 1"));
  EXPECT_EQ((std::vector<std::string>{"None", kEngineText}), Items(mail, "Engine 2"));
  EXPECT_TRUE(Items(mail, "Depth").empty()) << "a list of only \"None\" offers nothing";

  // Choosing "None" for engine 1 moves the check.
  for (const MenuMail& m : mail)
    if (m.subMenu == "Engine 1" && m.name == "None") {
      const M_CHECK_LIST_PARAMETERS& c = m.item.parameters.checkList;
      ASSERT_TRUE(c.setCheck(c.context));
      EXPECT_TRUE(c.getCheck(c.context));
    }
  // "None" is the first entry of the source list, so choosing it gives index 0.
  EXPECT_EQ(0u, NMEA2kSource_u32GetSourceIndex(e_NMEA2kSourceEngine, 1));
}

TEST_F(Nmea2kMenus, ASecondOpeningReplacesTheItems)
{
  ASSERT_TRUE(Send(DI_ENGINE0_RPM, 800, kEngineBlock));
  GUI_vSetupDataSourceMenus();
  // Drops the first opening's mail, so that the count below covers the second opening alone.
  Mail();
  // Two menus, Engine 1 and Engine 2, with two items each.
  ASSERT_EQ(4u, GUI_u32SourceItemCount());
  GUI_vSetupDataSourceMenus();
  const std::vector<MenuMail> again = Mail();
  ASSERT_EQ(8u, again.size()) << "each old item removed, each registered again";
  // All four removals come before the first new registration; a mixed order would fail even with
  // the same eight mails. The count then stays at 4 and does not grow to 8.
  for (size_t i = 0; i < 8; i++) EXPECT_EQ(i < 4 ? CMD_ID_UNREGISTER_MENU_ITEM : CMD_ID_REGISTER_MENU_ITEM, again[i].cmd);
  EXPECT_EQ(4u, GUI_u32SourceItemCount());
}

// The first line is dropped, the others are joined with ", ", and a serial after the device line
// gets "SN" in front. A block with one line after the first, such as "None", gets no mark, and one
// without a line break gives an empty text.
TEST_F(Nmea2kMenus, AnItemReadsTheLinesAfterTheFirstWithTheSerialMarked)
{
  const struct {
    const char* block;
    const char* text;
  } cases[] = {
      {"SIMUDATA\nKVR,SPD2000,Instance 0\n1011020060", "KVR,SPD2000,Instance 0, SN1011020060"},
      {"KVR\nNone", "None"},
      {"no line break", ""},
  };
  for (const auto& c : cases) {
    char text[128];
    GUI_vSourceItemText(c.block, text, sizeof text);
    EXPECT_STREQ(c.text, text) << c.block;
  }
  char small[8];
  // Eight bytes hold seven characters and the terminating zero, so the text ends after "KVR,SPD".
  GUI_vSourceItemText(cases[0].block, small, sizeof small);
  EXPECT_STREQ("KVR,SPD", small) << "cut to the room given";
}

TEST_F(Nmea2kMenus, TheTemperatureSlidersFollowTheConnection)
{
  GUI_vRegisterDataOffsetMenus(TRUE);
  std::vector<std::string> keys = SliderKeys(Mail());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "SOT0"), keys.end());
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "SOTP"), keys.end());
  // Removes the connected set before the other one is registered. The mail of the removal is
  // discarded, so the keys read next come from the second registration.
  GUI_vUnRegisterDataOffsetMenus(TRUE);
  Mail();
  GUI_vRegisterDataOffsetMenus(FALSE);
  keys = SliderKeys(Mail());
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "SOT0"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "SOTP"), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), "SOAX"), keys.end());
}

TEST_F(Nmea2kMenus, UnitsAreSelectorsOutsideTheDomesticModel)
{
  H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), MODEL_DOMESTIC, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  ASSERT_TRUE(MODEL_bDomesticModel());
  // On a domestic model the units are not left to the user: registration writes PSI and US gallons
  // straight to the settings.
  GUI_vRegisterNMEA2KUnits();
  EXPECT_TRUE(Mail().empty()) << "no selector on a domestic model";
  U32 unit = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SUPN"), &unit, nullptr, nullptr));
  EXPECT_EQ((U32)U_PSI, unit);
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SUFR"), &unit, nullptr, nullptr));
  EXPECT_EQ((U32)U_USGALLONS, unit);

  // Starts the database again, so the units stored by the domestic half cannot pass for results of
  // the second half. The mailbox entry has to be written again before anything is registered.
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), MODEL_DEFAULT, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  ASSERT_FALSE(MODEL_bDomesticModel());
  GUI_vRegisterNMEA2KUnits();
  std::vector<std::string> names;
  for (const MenuMail& m : Mail()) names.push_back(m.name);
  EXPECT_EQ((std::vector<std::string>{"Units - NMEA2K Pressure", "Units-Volume"}), names);
  // Besides offering the selector, registration leaves a starting unit in the setting, here kPa.
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("SUPN"), &unit, nullptr, nullptr));
  EXPECT_EQ((U32)U_KPA, unit);
}

}  // namespace
}  // namespace nmea2k_test
