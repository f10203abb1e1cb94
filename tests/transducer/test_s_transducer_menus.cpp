// The sonar menu registrars as the menu task receives them: the mail is read back from the
// menu mailbox into a small model of the menus (item by place and title), so that a test
// sees what is registered after a sequence of registrations and removals.
#include "s_transducer.h"
#include "s_transducer_enable.h"
#include "s_transducer_menus.h"
#include "sonar_menu_model.h"
#include "t_startup.h"

using namespace sonar_menu_test;

namespace {

struct Menus : MenuModel {
  const MENU_DESCRIPTOR* Sonar(const std::string& title) { return Find(S_TRANSDUCER_TEXT_Sonar, title); }
};

TEST_F(Menus, SonarTabOfTheStandardTransducer)
{
  Set("YST1", 1);
  S_TRANSDUCER_vSetCurrentTransducer(SONAR_SOURCE_2D, 0);
  S_TRANSDUCER_vEnable(TRUE);
  S_TRANSDUCER_v2DEnable(1);
  S_TRANSDUCER_vCompositeEnable(1, 0x1);
  const std::set<std::string> expected = {"Connected Transducer", "Ziro RI Sensitivity", "Fintrace +", "Bottom View",
                                          "Surface Clutter",      "2D Dualvex",          "RTS Window", "Zoom Width",
                                          "Color Bar",            "Noise Filter",        "Depth Lines", "Water Type",
                                          "Temperature Graph",    "Frequency Label",     "2D Display Frequency",
                                          "83kHz Sensitivity",    "Ice Fishing",         "Max Depth"};
  EXPECT_EQ(In(S_TRANSDUCER_TEXT_Sonar), expected);
  EXPECT_EQ(In(Alarms), (std::set<std::string>{"Depth Alarm", "Ziro RI Alarm"}));
  EXPECT_EQ(In(::Setup), (std::set<std::string>{"Depth Offset"}));
  EXPECT_EQ(Windows("2D Sensitivity").size(), (size_t)NUM_2D_VIEWS);
  EXPECT_EQ(Values(Sonar("Water Type")), (std::vector<U32>{0, 2, 1}));  // "Salt (shallow)" is 2
  // The same transducer applied again leaves one item per title.
  const size_t n = items.size();
  S_TRANSDUCER_v2DEnable(1);
  Read();
  EXPECT_EQ(items.size(), n);
  // Sonar off: every row removed.
  S_TRANSDUCER_vEnable(FALSE);
  EXPECT_EQ(In(S_TRANSDUCER_TEXT_Sonar), (std::set<std::string>{"Connected Transducer", "Ice Fishing"}));
  EXPECT_TRUE(In(Alarms).empty());
  EXPECT_TRUE(Windows("2D Sensitivity").empty());
}

TEST_F(Menus, RegisteredOnceRemovedOnce)
{
  vMenuFishId(TRUE);
  vMenuFishId(TRUE);
  EXPECT_EQ(In(S_TRANSDUCER_TEXT_Sonar), (std::set<std::string>{"Fintrace +"}));
  vMenuFishId(FALSE);
  EXPECT_TRUE(In(S_TRANSDUCER_TEXT_Sonar).empty());
  vMenuDepthAlarm(TRUE);
  vMenuFishAlarm(TRUE);
  vMenuDepthAlarm(FALSE);
  EXPECT_EQ(In(Alarms), (std::set<std::string>{"Ziro RI Alarm"}));
}

TEST_F(Menus, SuperUserItemsFollowTheSetting)
{
  vMenuLFFrequency(TRUE);
  vMenuSuperUserExtras(TRUE);
  EXPECT_TRUE(In(S_TRANSDUCER_TEXT_Sonar).empty());
  Set("SMSU", 1);
  vMenuLFFrequency(TRUE);
  vMenuSuperUserExtras(TRUE);
  EXPECT_EQ(In(S_TRANSDUCER_TEXT_Sonar).size(), 11u);
  EXPECT_EQ(Values(Sonar("/Bandwidth SI")), (std::vector<U32>{0, 1, 3, 2}));
  // Super-user off: the slider stays, the extras go (they were registered).
  Set("SMSU", 0);
  vMenuLFFrequency(FALSE);
  vMenuSuperUserExtras(FALSE);
  EXPECT_EQ(In(S_TRANSDUCER_TEXT_Sonar), (std::set<std::string>{"/LF Adj"}));
  // Disabled again without registered extras: no mail at all.
  mails = 0;
  vMenuSuperUserExtras(FALSE);
  Read();
  EXPECT_EQ(mails, 0);
}

TEST_F(Menus, TransducerConditions)
{
  Set("YST1", 1);
  vMenuDisplaySpectrumSelect(TRUE);
  vMenuConeAngleSelect(TRUE);
  Read();
  EXPECT_EQ(mails, 0);  // neither registers nor removes
  Set("YST1", 29);
  Set("YST2", 26);
  Set("SMSU", 1);
  vMenuDisplaySpectrumSelect(TRUE);
  vMenuMaxDI(TRUE);
  ASSERT_NE(Sonar("Max DI"), nullptr);
  EXPECT_EQ(Values(Sonar("Max DI")), (std::vector<U32>{1, 0, 2, 3, 4}));  // "Off" writes 1
  EXPECT_NE(Sonar("Display Spectrum"), nullptr);
  Set("YST2", 15);
  vMenuMaxDI(TRUE);
  EXPECT_EQ(Sonar("Max DI"), nullptr);
  // Background side pinging: both imaging sources pinged here and none for a client.
  Set("YST3", 31);
  Set("ELPM", 0x7);
  vMenuImagingAutoPingOff(TRUE);
  EXPECT_NE(Sonar("SI Background Pinging"), nullptr);
  Set("ECPM", 0x4);
  vMenuImagingAutoPingOff(TRUE);
  EXPECT_EQ(Sonar("SI Background Pinging"), nullptr);
}

TEST_F(Menus, IceModeForms)
{
  Set("SICE", 1);
  vMenuBottomView(TRUE);
  EXPECT_EQ(Sonar("Bottom View"), nullptr);
  U32 ssbv = 9;
  H_DATABASE_bFetchU32(FCC("SSBV"), &ssbv, nullptr, nullptr);
  EXPECT_EQ(ssbv, 0u);

  vMenuRTSWindow(TRUE);
  const auto rts = Windows("RTS Window");
  EXPECT_FALSE(rts.count({SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW}));
  EXPECT_TRUE(rts.count({SONAR_2D_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW}));
  EXPECT_TRUE(rts.count({CHART_PLUS_2D_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}));
  EXPECT_EQ(Windows("RTS Mode"), rts);
  EXPECT_EQ(Sonar("RTS Window"), nullptr);
  // The flasher-zoom pane's pair edits its own keys.
  const MENU_DESCRIPTOR* zoomRts = Hot("Zoom RTS Window", SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_RIGHT_WINDOW);
  ASSERT_NE(zoomRts, nullptr);
  EXPECT_EQ(zoomRts->parameters.selector.FourCharId, (FOURCHARID)FCC("SFRW"));
  EXPECT_FALSE(Windows("Zoom RTS Window").count({SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY, SPLIT_LEFT_WINDOW}));
  vMenuRTSWindow(FALSE);
  EXPECT_TRUE(Windows("RTS Window").empty() && Windows("Zoom RTS Mode").empty());

  vMenuSensitivity(TRUE);
  EXPECT_EQ(Windows("Gain").size(), (size_t)NUM_2D_VIEWS);
  EXPECT_NE(Sonar("2D Contrast"), nullptr);
  EXPECT_TRUE(Windows("2D Contrast").empty());
  vMenu2DSonarColors(TRUE);
  const MENU_DESCRIPTOR* colors = Hot("Sonar Colors", SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(colors->parameters.selector.numberSelections, 22u);
  EXPECT_EQ(colors->parameters.selector.pSelectionValueArray[0], 20u);
}

TEST_F(Menus, ChartSpeedInEverySonarPaneButTheFlashers)
{
  vMenuChartSpeed(TRUE);
  Read();
  int n = 0;
  for (auto& [k, d] : items) n += std::string(std::get<4>(k)[0]) == "Chart Speed";
  // 22 of the 26 2-D windows, then 11 side and 11 down windows; some windows are in two lists.
  const auto w = Windows("Chart Speed");
  EXPECT_FALSE(w.count({SONAR_FLASHER_ICE_PRIORITY, SPLIT_FULL_WINDOW}));
  EXPECT_FALSE(w.count({CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, SPLIT_LEFT_WINDOW}));
  EXPECT_TRUE(w.count({SONAR_SIDEVIEW, SPLIT_FULL_WINDOW}));
  EXPECT_EQ((int)w.size(), n);
  EXPECT_EQ(mails, 44);
  vMenuChartSpeed(FALSE);
  EXPECT_TRUE(Windows("Chart Speed").empty());
}

}  // namespace
