// The 360 sweep menus: the window items that stay while a 360 transducer is set, the speed
// choices by unit, the super-user palettes and sector item, deploy and retract, and the
// settings sub-menu with and without the bow-mounted pod.
#include "s_mss.h"
#include "s_transducer_menus.h"
#include "sonar_menu_model.h"

// Runs the menu registrars of the 360 sweep sonar and checks which items they leave in the menus.
// The tests set database keys such as the transducer id in YST4, call a registrar, and then ask
// the MenuModel fixture, which applies the menu mail sent so far. The model keeps its items
// between calls in a test, so a later check sees registrations and removals added up. The alarm
// tab's table is declared here because In() compares tabs by address, not by text.
extern const char* const T_ALARM_TEXT_Alarms[27];

using namespace sonar_menu_test;

namespace {

using Sweep = MenuModel;
const VIEW_AND_SPLIT kFull = {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW};

TEST_F(Sweep, WindowItemsFollowTheTransducer)
{
  Set("YST4", 38);
  vMenuPPIDisplay(FALSE);  // a 360 transducer is set: acts as enabled
  EXPECT_EQ(Windows("360 Range").size(), 6u);
  EXPECT_EQ(Windows("Display"), (std::set<Window>{{kFull.eView, kFull.eSplit}}));
  // SMSU was deleted in SetUp; once it is 1 below, this item appears in six windows and the
  // palettes grow from 12 to 18.
  EXPECT_TRUE(Windows("//Overshoot Sectors").empty());
  EXPECT_EQ(Hot("360 Color", kFull.eView, kFull.eSplit)->parameters.selector.numberSelections, 12u);
  EXPECT_EQ(Values(Hot("360 Speed", kFull.eView, kFull.eSplit)), (std::vector<U32>{2, 3, 4, 6, 8, 12}));
  EXPECT_TRUE(In(Accessories).empty());

  Set("YST4", 16);
  Set("SMSU", 1);
  vMenuPPIDisplay(TRUE);
  EXPECT_EQ(Values(Hot("360 Speed", kFull.eView, kFull.eSplit)), (std::vector<U32>{1, 2, 4, 8, 16}));
  EXPECT_EQ(Hot("360 Color", kFull.eView, kFull.eSplit)->parameters.selector.numberSelections, 18u);
  EXPECT_EQ(Windows("//Overshoot Sectors").size(), 6u);
  EXPECT_EQ(In(Accessories), (std::set<std::string>{"Deploy 360 Sonar", "Retract 360 Sonar"}));

  // With no 360 transducer left, FALSE takes the items away. Read() is called by hand because
  // items is looked at directly.
  Set("YST4", 0);
  vMenuPPIDisplay(FALSE);
  Read();
  EXPECT_TRUE(items.empty());
}

TEST_F(Sweep, BowMountedPodHasNoDeployItems)
{
  Set("YST4", 16);
  Set("YBMT", 1);
  vMenuPPIDisplay(TRUE);
  EXPECT_TRUE(In(Accessories).empty());
  vMenuSweepingSonarSettings(TRUE);
  EXPECT_EQ(InSub("360 Sonar Settings"),
            (std::set<std::string>{"Navigation on 360", "360 Range Overlay", "360 Boat Icon", "360 Heading Offset",
                                   "360 Offset"}));
  const MENU_DESCRIPTOR* offset = FindSub("360 Sonar Settings", "360 Offset");
  // Limits() picks the row in feet, or the closing U_NONE row if that comes first.
  EXPECT_EQ(Limits(offset->parameters.slider.pLimits, U_FEET), (std::pair<F32, F32>{-30, 0}));
  EXPECT_TRUE(In(T_ALARM_TEXT_Alarms).empty());
}

TEST_F(Sweep, SettingsOfEachUnit)
{
  // Unit 16 must come before unit 38, whose title stays in use once set.
  Set("YST4", 16);
  vMenuSweepingSonarSettings(TRUE);
  EXPECT_EQ(InSub("360 Sonar Settings"),
            (std::set<std::string>{"Navigation on 360", "360 Range Overlay", "360 Boat Icon", "360 Heading Offset",
                                   "Deploy Speed", "360 Depth", "360 Offset"}));
  EXPECT_EQ(In(T_ALARM_TEXT_Alarms), (std::set<std::string>{"360 Retract Alarm"}));
  EXPECT_EQ(In(Accessories), (std::set<std::string>{"360 Sonar Settings"}));
  vMenuSweepingSonarSettings(FALSE);
  Read();
  EXPECT_TRUE(In(Accessories).empty());
  EXPECT_TRUE(In(T_ALARM_TEXT_Alarms).empty());

  // The ZORB 360 unit: its own title (kept from now on) and the CHIRP display frequency.
  Set("YST4", 38);
  vMenuSweepingSonarSettings(TRUE);
  EXPECT_EQ(In(Accessories), (std::set<std::string>{"ZORB 360 Settings"}));
  const MENU_DESCRIPTOR* chirp = FindSub("ZORB 360 Settings", "360 CHIRP Display Frequency");
  ASSERT_NE(chirp, nullptr);
  // The values of this selector are themselves four-character keys.
  EXPECT_EQ(Values(chirp), (std::vector<U32>{FCC("SSF4"), FCC("SSF1")}));
  EXPECT_EQ(InSub("ZORB 360 Settings").count("Deploy Speed"), 0u);
  vMenuSweepingSonarSettings(FALSE);
  EXPECT_TRUE(In(Accessories).empty());
}

TEST_F(Sweep, MotorTestItemsInEverySweepWindow)
{
  // SetUp deleted YST4, so the items register with no transducer set.
  S_MSS_vMotorTestMenus();
  for (const char* t : {"//Motor Enable", "//Motor Micro Step Factor", "//Motor Speed", "//Motor Disable Delay"})
    EXPECT_EQ(Windows(t).size(), 6u) << t;
  EXPECT_EQ(Values(Hot("//Motor Micro Step Factor", kFull.eView, kFull.eSplit)), (std::vector<U32>{0, 2, 4, 8, 16}));
}

}  // namespace
