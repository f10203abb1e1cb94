// The 360-degree sweep menus: hot items of the sweep windows, deploy and retract, the 360
// settings sub-menu of "Accessories" and the motor test items.
#include "s_mss.h"

#include <initializer_list>

#include "h_database.h"
#include "s_transducer.h"
#include "s_transducer_imaging.h"
#include "s_transducer_imaging_nbr.h"
#include "s_transducer_range.h"
#include "s_transducer_texts.h"
#include "t_n_history_mss.h"
#include "s_transducer_util.h"

// T27 defines one file-local text table. The same table is passed when an item is registered and
// when it is unregistered, so both calls have to name the same one.
#define TEXT27(s) U_WSTRING_TEXT27(s)
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = TEXT27(s)

extern const char* const T_ALARM_TEXT_Alarms[27];

// The windows that show the sweep.
static const VIEW_AND_SPLIT AllPPIViews[] = {
    {SONAR_PPI_DISPLAY_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
    {SONAR_PPI_PLUS_2D_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW},
    {SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY, SPLIT_FULL_WINDOW},
};

T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txt360Sensitivity, "360 Sensitivity");
T27(s_txt360Enhance, "360 Enhance");
T27(s_txt360Contrast, "360 Contrast");
T27(s_txt360Range, "360 Range");
T27(s_txt360Color, "360 Color");
T27(s_txt360DynamicContrast, "360 Dynamic Contrast");
// The slashes are part of the string. Titles that carry them belong to items registered just for
// super users or by S_MSS_vMotorTestMenus.
T27(s_txtOvershoot, "//Overshoot Sectors");
T27(s_txt360Speed, "360 Speed");
T27(s_txtSlow, "Slow");
T27(s_txtFineFast, "Fine/Fast");
T27(s_txtStandard, "Standard");
T27(s_txtCoarseFaster, "Coarse/Faster");
T27(s_txtFastest, "Fastest");
T27(s_txt0, "0");
T27(s_txt1, "1");
T27(s_txt2, "2");
T27(s_txt3, "3");
T27(s_txt4, "4");
T27(s_txt5, "5");
T27(s_txt6, "6");
T27(s_txt8, "8");
T27(s_txt16, "16");
T27(s_txtDisplay, "Display");
T27(s_txt360, "360");
T27(s_txtFront, "Front");
T27(s_txtRear, "Rear");
T27(s_txtLeft, "Left");
T27(s_txtRight, "Right");
// Bound by reference to the shared table instead of defining a second one here.
static const ARRAY_OF_STRING_PTRS& s_txtRetract = S_TRANSDUCER_TEXT_Retract360Sonar;
static const ARRAY_OF_STRING_PTRS& s_txtDeploy = S_TRANSDUCER_TEXT_Deploy360Sonar;
T27(s_txt360Settings, "360 Sonar Settings");
T27(s_txtZorb360Settings, "ZORB 360 Settings");
T27(s_txtNavOn360, "Navigation on 360");
T27(s_txtRangeOverlay, "360 Range Overlay");
T27(s_txtBoatIcon, "360 Boat Icon");
T27(s_txtAveraging, "//360 Averaging");
static const ARRAY_OF_STRING_PTRS& s_txtChirpDisplay = S_TRANSDUCER_TEXT_360ChirpFrequency;
T27(s_txt455Chirp, "455 kHz CHIRP");
T27(s_txtZorbChirp, "ZORB CHIRP");
T27(s_txtHeadingOffset, "360 Heading Offset");
T27(s_txtRetractAlarm, "360 Retract Alarm");
T27(s_txt360Alarm, "360 Alarm");
T27(s_txtDeploySpeed, "Deploy Speed");
T27(s_txt360Depth, "360 Depth");
T27(s_txt360Offset, "360 Offset");
T27(s_txtFt, "ft");
T27(s_txtMotorEnable, "//Motor Enable");
T27(s_txtMicroStep, "//Motor Micro Step Factor");
T27(s_txtMotorSpeed, "//Motor Speed");
T27(s_txtMotorDelay, "//Motor Disable Delay");

// In this and the following pairs, label and stored value match by index: entry i of the text
// table writes entry i of the value table. Insert or remove in both at once.
static const DB_TEXT_TABLE s_apOffOn[] = {s_txtOff, s_txtOn};
static const U32 s_au01[] = {0, 1};
static const DB_TEXT_TABLE s_apSpeed16[] = {s_txtSlow, s_txtFineFast, s_txtStandard, s_txtCoarseFaster, s_txtFastest};
static const U32 s_auSpeed16[] = {1, 2, 4, 8, 16};
// The labels are plain ranks, not the stored numbers: choosing "4" stores 6, and "6" stores 12.
static const DB_TEXT_TABLE s_apSpeed[] = {s_txt1, s_txt2, s_txt3, s_txt4, s_txt5, s_txt6};
static const U32 s_auSpeed[] = {2, 3, 4, 6, 8, 12};
// Stored values start at 1, so a setting of 0 matches no choice.
static const DB_TEXT_TABLE s_apDisplay[] = {s_txt360, s_txtFront, s_txtRear, s_txtLeft, s_txtRight};
static const U32 s_auDisplay[] = {1, 2, 3, 4, 5};
// The stored value is itself a four-character code, not an index.
static const DB_TEXT_TABLE s_apChirp[] = {s_txt455Chirp, s_txtZorbChirp};
static const U32 s_auChirp[] = {FCC("SSF4"), FCC("SSF1")};
static const DB_TEXT_TABLE s_apMicroStep[] = {s_txt0, s_txt2, s_txt4, s_txt8, s_txt16};
static const U32 s_auMicroStep[] = {0, 2, 4, 8, 16};

static const MENU_LIMITS s_aSensitivityLimits[] = {{U_NONE, -10, 20, 1}};
static const MENU_LIMITS s_aContrastLimits[] = {{U_NONE, 1, 20, 1}};
// The sweep's own range table (not the side-looking one).
static const MENU_LIMITS s_aSweepRangeLimits[] = {{U_FEET, 6, 150, 1}, {U_METRES, 2, 45, 1}, {U_NONE, 1, 10, 1}};
// The last two levels of each row equal the top of s_aSweepRangeLimits, 150 feet or 45 metres. A
// new maximum range therefore has to be carried over here too.
static const MENU_STEP_LEVELS s_aSweepStepLevels[] = {{U_FEET, 50, 150, 150}, {U_METRES, 15, 45, 45}};
static const MENU_STEP_MULTIPLIER s_aSweepMultipliers[] = {{U_FEET, 1, 5, 10, 10}, {U_METRES, 1, 5, 10, 10}};
// Shared by the Retract Alarm and Deploy Speed sliders, so a change moves both. The tops are
// roughly one speed: 12 km/h is about 7.5 mph or 6.5 knots, cut to whole numbers.
static const MENU_LIMITS s_aSpeedAlarmLimits[] = {
    {U_KPH, 0, 12, 1}, {U_MPH, 0, 7, 0.5f}, {U_KNOTS, 0, 6, 0.2f}, {U_NONE, 1, 10, 1}};
static const MENU_LIMITS s_aDepthLimits[] = {{U_NONE, 1, 100, 1}};
static const MENU_LIMITS s_aOffsetLimits[] = {{U_NONE, 0, 100, 1}};
// Used for the same setting, YMSO, as s_aOffsetLimits, but on the other side of zero. Which table
// applies depends on the mounting, and the two ranges have just 0 in common.
static const MENU_LIMITS s_aOffsetLimitsBowMounted[] = {{U_NONE, -30, 0, 1}};
static const MENU_LIMITS s_aSectorLimits[] = {{U_NONE, 0, 100, 1}};
static const MENU_LIMITS s_aTimeLimits[] = {{U_NONE, 1, 100, 1}};

// Twelve imaging palettes, then with the super-user menus six 2-D ones.
static const ICON* const s_apPalettes[] = {
    &Palette_Thumbnail_1_360,  &Palette_Thumbnail_2_360,  &Palette_Thumbnail_3_360,  &Palette_Thumbnail_4_360,
    &Palette_Thumbnail_5_360,  &Palette_Thumbnail_6_360,  &Palette_Thumbnail_7_360,  &Palette_Thumbnail_8_360,
    &Palette_Thumbnail_9_360,  &Palette_Thumbnail_10_360, &Palette_Thumbnail_11_360, &Palette_Thumbnail_12_360,
    &TwoD_Palette_Thumbnail_2, &TwoD_Palette_Thumbnail_4, &TwoD_Palette_Thumbnail_6, &TwoD_Palette_Thumbnail_8,
    &TwoD_Palette_Thumbnail_17, &TwoD_Palette_Thumbnail_19};
// The stored value is not the position: the first thumbnail stores 5 and the sixth stores 1.
// Reordering thumbnails without these values would change which palette a saved setting shows.
static const U32 s_auPalettes[] = {5, 6, 7, 4, 3, 1, 2, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19};
// Counts, not indexes. The selector is given the first 12 or all 18 entries of the same tables, so
// the open palettes have to stay in front and a new one among them moves the count.
enum { OPEN_PALETTES = 12, SUPER_USER_PALETTES = 18 };

static BOOLEAN s_bPPIMenuActive = FALSE;
// The sub-menu's title: the 360 one until a ZORB 360 unit is seen, then that for the run.
static DB_TEXT_TABLE SweepingSonarSettingsName = s_txt360Settings;
// Registered by address with a count of 1, hence a static array and not a local one. Its entry has
// to equal SweepingSonarSettingsName, so both are assigned together.
static DB_TEXT_TABLE SweepingSonarSettingsMenu[1] = {s_txt360Settings};

// ---- helpers

template <size_t N>
static void s_vHotSelector(DB_TEXT_TABLE pTitle, const ICON* pIcon, MENU_PRIORITY prio, FOURCHARID key,
                           const DB_TEXT_TABLE (&choices)[N], const U32* pValues, const VIEW_AND_SPLIT& v)
{
  // N comes from the label array, so the count cannot drift from it. pValues is a bare pointer,
  // though: the compiler does not check that it holds N values.
  U_MENU_bRegisterHotSelectorMenu(pTitle, pIcon, prio, key, N, choices, pValues, M_BASIC, v.eView, v.eSplit);
}

template <size_t N>
static void s_vSubSelector(DB_TEXT_TABLE pSub, DB_TEXT_TABLE pTitle, MENU_PRIORITY prio, FOURCHARID key,
                           const DB_TEXT_TABLE (&choices)[N], const U32* pValues)
{
  // The helper takes the sub-menu first and the title second, while the menu call wants them the
  // other way round. Both have the same type, so a mix-up compiles.
  U_MENU_bRegisterSubMenuSelectorMenu(pTitle, pSub, nullptr, prio, key, N, choices, pValues, M_BASIC);
}

static void s_vRemoveSub(DB_TEXT_TABLE pSub, std::initializer_list<DB_TEXT_TABLE> titles)
{
  for (DB_TEXT_TABLE t : titles) U_MENU_bUnregisterSubMenuItem(pSub, t);
}

// ---- the hot items of the sweep windows

void vMenuPPIScanGrayscaleAdjust(BOOLEAN bEnable, MENU_PRIORITY eMenu, LAYER_ID eLayerId, SPLIT_WINDOW_TYPE eSplit)
{
  // Removal needs just title, window and split; eMenu plays no part in it.
  if (!bEnable) {
    for (DB_TEXT_TABLE t : {s_txt360Sensitivity, s_txt360Enhance, s_txt360Contrast})
      U_MENU_bUnregisterHotMenuItem(t, eLayerId, eSplit);
    return;
  }
  // eMenu places this item alone; the two below have a fixed priority.
  U_MENU_bRegisterHotProgBarMenu(s_txt360Sensitivity, &Sens_icon, eMenu, FCC("SMSS"), s_aSensitivityLimits, nullptr,
                                 nullptr, nullptr, M_BASIC, eLayerId, eSplit);
  // Enhance runs a dialog callback, while Contrast below edits SMSN directly. They share one
  // priority and differ in their mode flag, M_ADVANCED against M_EXCLUSIVE_BASIC, so keep the
  // flags apart when changing either.
  U_MENU_bRegisterHotActionMenu(s_txt360Enhance, &SI_enhance_icon, MENU_SWEEP_CONTRAST,
                                T_N_HISTORY_vCreateSweepEnhanceDialog, FALSE, M_ADVANCED, eLayerId, eSplit);
  U_MENU_bRegisterHotProgBarMenu(s_txt360Contrast, nullptr, MENU_SWEEP_CONTRAST, FCC("SMSN"), s_aContrastLimits,
                                 nullptr, nullptr, nullptr, M_EXCLUSIVE_BASIC, eLayerId, eSplit);
}

// Registers one window's items. s_vDisablePPIDisplay lists the titles again by hand, so an item
// added here needs its title there or in vMenuPPIScanGrayscaleAdjust.
static void s_vSweepWindowItems(const VIEW_AND_SPLIT& v, U32 u32Transducer, bool bSuperUser)
{
  U_MENU_bRegisterSwiftelMenu(v.eView, v.eSplit);
  vMenuPPIScanGrayscaleAdjust(TRUE, MENU_SWEEP_SENSITIVITY, v.eView, v.eSplit);
  U_MENU_bRegisterHotVarStepSliderMenu(s_txt360Range, &UpDepthRange_icon, MENU_SWEEP_RANGE, FCC("YASR"),
                                       s_aSweepRangeLimits, s_aSweepStepLevels, s_aSweepMultipliers, nullptr, nullptr,
                                       nullptr, M_BASIC, v.eView, v.eSplit);
  U_MENU_bRegisterHotIconSelectorMenu(s_txt360Color, &sonarcolorpalette_icon, MENU_SWEEP_COLOR, FCC("SMSC"),
                                      bSuperUser ? SUPER_USER_PALETTES : OPEN_PALETTES, s_apPalettes, s_auPalettes,
                                      M_BASIC, v.eView, v.eSplit);
  s_vHotSelector(s_txt360DynamicContrast, nullptr, MENU_ZORB_360_GAMMA_CORRECTION, FCC("SMGC"), s_apOffOn, s_au01, v);
  if (bSuperUser)
    U_MENU_bRegisterHotProgBarMenu(s_txtOvershoot, nullptr, MENU_QUAD_LAYOUT, FCC("M36O"), s_aSectorLimits, nullptr,
                                   nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
  // Both lists write YSPS, but their values overlap just in 2, 4 and 8. A stored 2 reads
  // "Fine/Fast" on the 1600 and "1" on other units; a stored 16 has no entry outside the 1600. The
  // else branch also covers TRANSDUCER_NONE.
  if (u32Transducer == TRANSDUCER_MSS_1600)
    s_vHotSelector(s_txt360Speed, &n360Speed_icon, MENU_SWEEP_SPEED, FCC("YSPS"), s_apSpeed16, s_auSpeed16, v);
  else
    s_vHotSelector(s_txt360Speed, &n360Speed_icon, MENU_SWEEP_SPEED, FCC("YSPS"), s_apSpeed, s_auSpeed, v);
}

static void s_vEnablePPIDisplay(U32 u32Transducer, U32 u32BowMounted)
{
  s_bPPIMenuActive = TRUE;
  // Asked once, so that all windows get the same set of items.
  const bool superUser = S_TRANSDUCER_bSuperUser();
  for (const VIEW_AND_SPLIT& v : AllPPIViews) s_vSweepWindowItems(v, u32Transducer, superUser);
  // Goes to the first window of AllPPIViews alone. The removal uses index 0 as well, so moving
  // another window to the front changes where this item appears.
  s_vHotSelector(s_txtDisplay, &Display_icon, MENU_PPI_DISPLAY, FCC("SSPO"), s_apDisplay, s_auDisplay, AllPPIViews[0]);
  // Manual retract and deploy are for a 1600 whose mounting setting is exactly 0; any other value
  // leaves them out.
  if (u32BowMounted == 0 && u32Transducer == TRANSDUCER_MSS_1600) {
    U_MENU_bRegisterMainActionMenu(s_txtRetract, Accessories, MENU_PPI_MAIN_RETRACT, T_N_HISTORY_vRetractAction,
                                   FALSE, M_BASIC);
    U_MENU_bRegisterMainActionMenu(s_txtDeploy, Accessories, MENU_PPI_MAIN_DEPLOY, T_N_HISTORY_vDeployAction, FALSE,
                                   M_BASIC);
  }
}

// Removes the items without asking for transducer or super-user state, because either may have
// changed since they were registered. It therefore also unregisters titles that were perhaps not
// there, such as Overshoot.
static void s_vDisablePPIDisplay(void)
{
  s_bPPIMenuActive = FALSE;
  for (const VIEW_AND_SPLIT& v : AllPPIViews) {
    vMenuPPIScanGrayscaleAdjust(FALSE, MENU_SWEEP_SENSITIVITY, v.eView, v.eSplit);
    for (DB_TEXT_TABLE t : {s_txt360Range, s_txt360Color, s_txt360DynamicContrast, s_txtOvershoot, s_txt360Speed})
      U_MENU_bUnregisterHotMenuItem(t, v.eView, v.eSplit);
  }
  U_MENU_bUnregisterHotMenuItem(s_txtDisplay, AllPPIViews[0].eView, AllPPIViews[0].eSplit);
  U_MENU_bUnregisterMainMenuItem(s_txtRetract, Accessories);
  U_MENU_bUnregisterMainMenuItem(s_txtDeploy, Accessories);
}

// bEnable is a request, not the last word: FALSE with YST4 set to a transducer registers the items
// again, and they go just when it is TRANSDUCER_NONE. TRUE registers them even then.
void vMenuPPIDisplay(BOOLEAN bEnable)
{
  // In ice mode nothing is added and nothing is removed, so items registered earlier stay.
  if (S_TRANSDUCER_bIceMode()) return;
  const U32 bowMounted = S_TRANSDUCER_u32Fetch(FCC("YBMT"));
  const U32 transducer = S_TRANSDUCER_u32Fetch(FCC("YST4"));
  // While a 360 transducer is set its items stay.
  if (bEnable || transducer != TRANSDUCER_NONE)
    s_vEnablePPIDisplay(transducer, bowMounted);
  else
    s_vDisablePPIDisplay();
}

void S_TRANSDUCER_vMenuPPINonPlaybackItems(BOOLEAN) {}

// ---- the 360 settings sub-menu

void vMenuBowMounted360Offset(BOOLEAN)
{
  // The flag is ignored. Deploy Speed and 360 Depth may remain from an earlier s_vDeployItems,
  // since a change of mounting need not pass through the disable path.
  s_vRemoveSub(s_txt360Settings, {s_txtDeploySpeed, s_txt360Depth});
  U_MENU_bRegisterSubMenuSliderMenu(s_txt360Offset, s_txt360Settings, nullptr, MENU_360_OFFSET, FCC("YMSO"),
                                    s_aOffsetLimitsBowMounted, nullptr, nullptr, s_txtFt, M_BASIC);
}

// The deploy items of the deployable unit.
static void s_vDeployItems(DB_TEXT_TABLE pSub)
{
  // This one sits in the alarms menu, not in pSub, so removing the sub-menu's items does not reach
  // it; s_vDisableSweepSettings takes it out on its own.
  U_MENU_bRegisterMainSliderMenu(s_txtRetractAlarm, T_ALARM_TEXT_Alarms, MENU_SPEED_ALARM, FCC("SSAS"),
                                 s_aSpeedAlarmLimits, s_txtOff, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txtDeploySpeed, pSub, nullptr, MENU_AUTO_DEPLOY_1, FCC("YADS"),
                                    s_aSpeedAlarmLimits, s_txtOff, nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(s_txt360Depth, pSub, nullptr, MENU_360_DEPTH, FCC("SMDD"), s_aDepthLimits,
                                    nullptr, nullptr, nullptr, M_BASIC);
  // Same title, priority and setting as the bow-mounted slider, with the 0 to 100 range. The
  // caller registers one or the other, not both.
  U_MENU_bRegisterSubMenuSliderMenu(s_txt360Offset, pSub, nullptr, MENU_360_OFFSET, FCC("YMSO"), s_aOffsetLimits,
                                    nullptr, nullptr, s_txtFt, M_BASIC);
}

static void s_vEnableSweepSettings(U32 u32Transducer, U32 u32BowMounted)
{
  // Has to come before sub is copied, or the items would go under the old title. Nothing sets the
  // name back: a 1600 chosen after a 3200 still gets the ZORB title.
  if (u32Transducer == TRANSDUCER_MSS_3200) SweepingSonarSettingsName = SweepingSonarSettingsMenu[0] = s_txtZorb360Settings;
  DB_TEXT_TABLE sub = SweepingSonarSettingsName;
  U_MENU_bRegisterMainSubMenu(sub, Accessories, MENU_SWEEP_SONAR_SETTINGS, SweepingSonarSettingsMenu,
                              SweepingSonarSettingsMenu, nullptr, 1, M_BASIC);
  s_vSubSelector(sub, s_txtNavOn360, MENU_NAV_IN_MSS, FCC("SNIM"), s_apOffOn, s_au01);
  s_vSubSelector(sub, s_txtRangeOverlay, MENU_360_RANGE_OVERLAY, FCC("SRNG"), s_apOffOn, s_au01);
  s_vSubSelector(sub, s_txtBoatIcon, MENU_360_BOAT_ICON, FCC("SMSB"), s_apOffOn, s_au01);
  // Shares the Boat Icon's priority, so the priority alone does not tell the two apart.
  if (S_TRANSDUCER_bSuperUser()) s_vSubSelector(sub, s_txtAveraging, MENU_360_BOAT_ICON, FCC("MAVG"), s_apOffOn, s_au01);
  // The else branch matters after a change of unit: sub may still be the ZORB menu, with the CHIRP
  // choice left from a 3200.
  if (u32Transducer == TRANSDUCER_MSS_3200)
    s_vSubSelector(sub, s_txtChirpDisplay, MENU_SI_IMAGING_FREQUENCY_SELECT, FCC("YMIF"), s_apChirp, s_auChirp);
  else
    U_MENU_bUnregisterSubMenuItem(sub, s_txtChirpDisplay);
  U_MENU_bRegisterSubMenuActionMenu(s_txtHeadingOffset, sub, nullptr, MENU_360_HEADING_OFFSET,
                                    T_N_HISTORY_vSetHeadingOffsetStartArea, FALSE, M_BASIC);
  // Bow mounting is tested first and wins over the unit type. An unreadable setting arrives as
  // 255, so a 1600 then gets the deploy items, while a 3200 gets neither them nor an offset
  // slider.
  if (u32BowMounted == 1)
    vMenuBowMounted360Offset(TRUE);
  else if (u32Transducer == TRANSDUCER_MSS_1600)
    s_vDeployItems(sub);
}

// Works on both fixed titles instead of SweepingSonarSettingsName, because the name may have
// switched to ZORB after items were registered under the 360 one. In each menu the items go first,
// then the main menu entry that holds them.
static void s_vDisableSweepSettings(void)
{
  U_MENU_bUnregisterMainMenuItem(s_txtRetractAlarm, T_ALARM_TEXT_Alarms);
  U_MENU_bUnregisterMainMenuItem(s_txt360Alarm, T_ALARM_TEXT_Alarms);
  s_vRemoveSub(s_txtZorb360Settings, {s_txtRangeOverlay, s_txtHeadingOffset, s_txtBoatIcon, s_txt360Offset,
                                      s_txtChirpDisplay});
  U_MENU_bUnregisterMainMenuItem(s_txtZorb360Settings, Accessories);
  s_vRemoveSub(s_txt360Settings, {s_txtDeploySpeed, s_txt360Depth, s_txtRangeOverlay, s_txtHeadingOffset,
                                  s_txtBoatIcon, s_txt360Offset});
  U_MENU_bUnregisterMainMenuItem(s_txt360Settings, Accessories);
}

// Unlike vMenuPPIDisplay, this follows bEnable strictly: FALSE removes the settings even while a
// transducer is set.
void vMenuSweepingSonarSettings(BOOLEAN bEnable)
{
  if (S_TRANSDUCER_bIceMode()) return;
  // Unreadable counts as not bow-mounted.
  const U32 bowMounted = S_TRANSDUCER_u32Fetch(FCC("YBMT"), 255);
  const U32 transducer = S_TRANSDUCER_u32Fetch(FCC("YST4"));
  if (bEnable)
    s_vEnableSweepSettings(transducer, bowMounted);
  else
    s_vDisableSweepSettings();
}

// ---- motor tests

void S_MSS_vMotorTestMenus(void)
{
  // Adds the test items to each sweep window. The priorities are borrowed from the 360 settings
  // items; the setting is chosen by the key, SM92 to SM95.
  for (const VIEW_AND_SPLIT& v : AllPPIViews) {
    s_vHotSelector(s_txtMotorEnable, nullptr, MENU_360_RANGE_OVERLAY, FCC("SM94"), s_apOffOn, s_au01, v);
    // Here label and stored value agree, so "16" stores 16, and 0 is a choice of its own.
    s_vHotSelector(s_txtMicroStep, nullptr, MENU_360_HEADING_OFFSET, FCC("SM93"), s_apMicroStep, s_auMicroStep, v);
    // Speed and disable delay both use s_aTimeLimits, 1 to 100, so a changed limit applies to both
    // and neither slider can reach 0.
    U_MENU_bRegisterHotSliderMenu(s_txtMotorSpeed, nullptr, MENU_360_BOAT_ICON, FCC("SM92"), s_aTimeLimits, nullptr,
                                  nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
    U_MENU_bRegisterHotSliderMenu(s_txtMotorDelay, nullptr, MENU_AUTO_RETRACT, FCC("SM95"), s_aTimeLimits, nullptr,
                                  nullptr, nullptr, M_BASIC, v.eView, v.eSplit);
  }
}
