// First GPS detection (see the header): the registrations in their order, as tables where they
// are data. Everything is mail to the menu, view and keyboard tasks; nothing waits for an answer.
#include "t_nav_gps_detect.h"

#include <atomic>

#include "h_database.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "t_info.h"
#include "t_info_readout_nbr.h"
#include "t_menu.h"
#include "t_nav_cursor.h"
#include "t_nav_group.h"
#include "t_nav_menus_later.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_task.h"
#include "t_nav_views.h"
#include "t_nav_views_nbr.h"
#include "t_startup.h"
#include "t_plotvault.h"
#include "u_chart_generic.h"
#include "u_chart_generic_lakelist.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"
#include "u_socialdatamng.h"

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)

enum : U32 { COASTRIMS = 2, PLOTVAULT_QZ_VX = 4, PLOTVAULT_QZ_LEGACY = 5 };
enum : S32 { SLOT_UNKNOWN = -1 };
enum : U32 { SHORELINE_MANUAL = 2, UPDATE_PERIOD_TICKS = 1000, KEY_MASK_ALL = 0x1FFFE };

static std::atomic<bool> s_bNavAndChartTabsRegistered{false}, s_bQZCartographTabRegistered{false};
static std::atomic<bool> s_bWPMRegistered{false}, s_bNavKeysRegistered{false}, s_bShowDPLData{false};
static TIMER_INFO* s_pUpdateTimer = nullptr;

BOOLEAN T_NAV_bShowDPLData(void) { return s_bShowDPLData.load() ? TRUE : FALSE; }
void T_NAV_vSetShowDPLData(BOOLEAN bShow) { s_bShowDPLData.store(bShow != FALSE); }

static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

static U32 s_u32(const char* k, U32 otherwise = 0)
{
  U32 v = otherwise;
  H_DATABASE_bFetchU32(s_id(k), &v, nullptr, nullptr);
  return v;
}

static bool s_ice(void) { return g_NAV_bInIceMode.load(); }

static ACTIVE_MENU s_currentMenu(void) { return (ACTIVE_MENU)s_u32("CMNU", NO_MENU); }

// ---- steps 2 to 5 ----

static void s_followSonarSources(void)
{
  for (const char* k : {"ISEN", "YST1", "YST2", "YST3"})
    H_DATABASE_bRegisterForDataWithConditions(s_id(k), M_NAV, TRUE, FALSE, FALSE);
  for (const char* k : {"YST4", "ELPM", "ENPM"}) H_DATABASE_bRegisterForDataWithConditions(s_id(k), M_NAV, TRUE, FALSE, TRUE);
}

static const ARRAY_OF_STRING_PTRS& s_txtClearTrack = T_NAV_TEXT_ClearCurrentTrack;
static const ARRAY_OF_STRING_PTRS& s_txtSaveTrack = T_NAV_TEXT_SaveCurrentTrack;
static void s_paneHotMenus(void)
{
  const bool track = g_NAV_bTrackEnable.load();
  for (const VIEW_AND_SPLIT& p : T_NAV_aNavViews) {
    U_MENU_bRegisterSwiftelMenu(p.eView, p.eSplit);
    if (!track) continue;
    U_MENU_bRegisterHotActionMenu(s_txtClearTrack, &clear_icon, MENU_CLEAR_CTRACK, T_NAV_vClearCurrentTrack, TRUE,
                                  M_BASIC, p.eView, p.eSplit);
    U_MENU_bRegisterHotActionMenu(s_txtSaveTrack, &Save_icon, MENU_SAVE_CTRACK, T_NAV_vSaveCurrentTrack, TRUE, M_BASIC,
                                  p.eView, p.eSplit);
  }
}

static void s_tabs(void)
{
  U_MENU_bRegisterTab(Nav, NAV_TAB_PRIORITY, &Navtab_icon, M_BASIC);
  U_MENU_bRegisterTab(Chart, CHART_TAB_PRIORITY, &ChartTab_icon, M_BASIC);
  T_CHART_vCallRegisterPlotvaultMenuItem();
}

// ---- step 6: the live-map tab and menus ----

static const ARRAY_OF_STRING_PTRS& s_txtDepthoraItem = Depthora;
T27(s_txtWaterLevelOffset, "Water Level Offset");
T27(s_txtMinRange, "Min Range");
T27(s_txtMaxRange, "Max Range");
static const ARRAY_OF_STRING_PTRS& s_txtDepthColors = T_NAV_TEXT_DepthColors;
static const ARRAY_OF_STRING_PTRS& s_txtColorPalette = T_NAV_TEXT_ColorPalette;
T27(s_txtHighlightColor, "Highlight Color");
T27(s_txtShallowColor, "Shallow Color");
static const ARRAY_OF_STRING_PTRS& s_txtContourLines = T_NAV_TEXT_ContourLines;
static const ARRAY_OF_STRING_PTRS& s_txtContourColors = T_NAV_TEXT_ContourColors;
T27(s_txtShorelineReference, "Shoreline Reference");
static const ARRAY_OF_STRING_PTRS& s_txtRecord = T_NAV_TEXT_Record;
static const ARRAY_OF_STRING_PTRS& s_txtTransparency = T_NAV_TEXT_DepthoraTransparency;
static const ARRAY_OF_STRING_PTRS& s_txtShowRawData = T_NAV_TEXT_ShowRawData;
static const ARRAY_OF_STRING_PTRS& s_txtShowMapData = T_NAV_TEXT_ShowMapData;
static const ARRAY_OF_STRING_PTRS& s_txtDepthoraLayer = T_NAV_TEXT_DepthoraLayer;
static const ARRAY_OF_STRING_PTRS& s_txtBorders = T_NAV_TEXT_CrowdeepDataBorders;
static const ARRAY_OF_STRING_PTRS& s_txtBottomLayer = T_NAV_TEXT_BottomLayer;
static const ARRAY_OF_STRING_PTRS& s_txtColorBar = T_NAV_TEXT_DepthoraColorBar;
T27(s_txtOff, "Off");
T27(s_txtOn, "On");
T27(s_txtAuto, "Auto");
T27(s_txtManual, "Manual");
T27(s_txtBlack, "Black");
T27(s_txtGray, "Gray");
T27(s_txtBlue, "Blue");
T27(s_txtByDepth, "Color By Depth");
T27(s_txtMyData, "My Data");
static const ARRAY_OF_STRING_PTRS& s_txtCrowdeep = T_NAV_TEXT_Crowdeep;
T27(s_txtBoth, "Both");
T27(s_txtHidden, "Hidden");
T27(s_txtVisible, "Visible");
static const ARRAY_OF_STRING_PTRS& s_txtBottomType = T_NAV_TEXT_BottomType;
static const MENU_LIMITS s_aWaterLevelLimits[] = {
    {U_METRES, -60.0f, 20.0f, 0.25f}, {U_FEET, -200.0f, 60.0f, 1.0f}, {U_FATHOMS, -33.0f, 10.0f, 1.0f}, {U_NONE, -60.0f, 20.0f, 0.25f}};
const MENU_LIMITS T_NAV_aDPLMinRangeLimits[] = {
    {U_FEET, 0.0f, 1490.0f, 1.0f}, {U_METRES, 0.0f, 497.0f, 1.0f}, {U_FATHOMS, 0.0f, 248.0f, 1.0f}, {U_NONE, 0.0f, 497.0f, 1.0f}};
const MENU_LIMITS T_NAV_aDPLMaxRangeLimits[] = {
    {U_FEET, 5.0f, 1500.0f, 1.0f}, {U_METRES, 1.0f, 500.0f, 1.0f}, {U_FATHOMS, 1.0f, 250.0f, 1.0f}, {U_NONE, 1.0f, 500.0f, 1.0f}};
// The two sliders step evenly: one increment at every level (rows as in the limits above).
const MENU_STEP_LEVELS T_NAV_aDPLRangeStepLevels[] = {
    {U_FEET, 0.0f, 0.0f, 0.0f}, {U_METRES, 0.0f, 0.0f, 0.0f}, {U_FATHOMS, 0.0f, 0.0f, 0.0f}, {U_NONE, 0.0f, 0.0f, 0.0f}};
const MENU_STEP_MULTIPLIER T_NAV_aDPLRangeMultipliers[] = {
    {U_FEET, 1, 1, 1, 1}, {U_METRES, 1, 1, 1, 1}, {U_FATHOMS, 1, 1, 1, 1}, {U_NONE, 1, 1, 1, 1}};
static const MENU_LIMITS s_aPercentLimits[] = {{U_NONE, 0.0f, 100.0f, 10.0f}};

static const ICON* const s_apPaletteIcons[12] = {
    &Depthora_Palette_1_icon, &Depthora_Palette_2_icon,  &Depthora_Palette_3_icon,  &Depthora_Palette_4_icon,
    &Depthora_Palette_5_icon, &Depthora_Palette_6_icon,  &Depthora_Palette_7_icon,  &Depthora_Palette_8_icon,
    &Depthora_Palette_9_icon, &Depthora_Palette_10_icon, &Depthora_Palette_11_icon, &Depthora_Palette_12_icon};
static const U32 s_au32Palettes[12] = {1, 2, 3, 6, 8, 9, 10, 11, 31, 32, 33, 34};
static const ICON* const s_apTwoIcons[2] = {&Depthora_Palette_icon, &Depthora_Palette_icon};
static const U32 s_au32OneTwo[2] = {1, 2};
static const DB_TEXT_TABLE s_apOffOn[2] = {s_txtOff, s_txtOn};
static const U32 s_au32OffOn[2] = {0, 1};
static const DB_TEXT_TABLE s_apContourColors[4] = {s_txtBlack, s_txtGray, s_txtBlue, s_txtByDepth};
static const U32 s_au32OneToFour[4] = {1, 2, 3, 4};
static const DB_TEXT_TABLE s_apShoreline[3] = {s_txtOff, s_txtAuto, s_txtManual};
static const U32 s_au32ZeroToTwo[3] = {0, 1, 2};
static const DB_TEXT_TABLE s_apLayers[3] = {s_txtMyData, s_txtCrowdeep, s_txtBoth};
static const DB_TEXT_TABLE s_apHiddenVisible[2] = {s_txtHidden, s_txtVisible};
static const DB_TEXT_TABLE s_apColorBar[3] = {s_txtOff, s_txtDepthoraItem, s_txtBottomType};

static void s_subSlider(DB_TEXT_TABLE pName, DB_TEXT_TABLE pSub, MENU_PRIORITY e, const char* k, const MENU_LIMITS* p)
{
  U_MENU_bRegisterSubMenuSliderMenu(pName, pSub, nullptr, e, s_id(k), p, nullptr, nullptr, nullptr, M_BASIC);
}

static void s_subSelector(DB_TEXT_TABLE pName, DB_TEXT_TABLE pSub, MENU_PRIORITY e, const char* k, U32 n,
                          const DB_TEXT_TABLE* pChoices, const U32* pValues)
{
  U_MENU_bRegisterSubMenuSelectorMenu(pName, pSub, nullptr, e, s_id(k), n, pChoices, pValues, M_BASIC);
}

static void s_depthoraOptions(void)
{
  static const DB_TEXT_TABLE names[1] = {Depthora_Options};
  U_MENU_bRegisterSubMenuSubMenu(Depthora_Options, Depthora, nullptr, MENU_DEPTHORA_LIVE_OPTIONS, names, names, nullptr,
                                 1, M_BASIC);
  s_subSlider(s_txtMinRange, Depthora_Options, MENU_DEPTHORA_MIN_RANGE, "SACN", T_NAV_aDPLMinRangeLimits);
  s_subSlider(s_txtMaxRange, Depthora_Options, MENU_DEPTHORA_MAX_RANGE, "SACX", T_NAV_aDPLMaxRangeLimits);
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtDepthColors, Depthora_Options, MENU_DEPTHORA_DEPTH_COLORS, FCC("SACD"), M_BASIC);
  U_MENU_bRegisterSubMenuIconSelectorMenu(s_txtColorPalette, Depthora_Options, nullptr, MENU_DEPTHORA_COLOR_PALETTE,
                                          FCC("SAC1"), 12, s_apPaletteIcons, s_au32Palettes, M_BASIC);
  U_MENU_bRegisterSubMenuIconSelectorMenu(s_txtHighlightColor, Depthora_Options, nullptr, MENU_DEPTHORA_HIGHLIGHT_COLOR,
                                          FCC("SAC2"), 2, s_apTwoIcons, s_au32OneTwo, M_BASIC);
  U_MENU_bRegisterSubMenuIconSelectorMenu(s_txtShallowColor, Depthora_Options, nullptr, MENU_DEPTHORA_SHALLOW_COLOR,
                                          FCC("SAC3"), 2, s_apTwoIcons, s_au32OneTwo, M_BASIC);
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtContourLines, Depthora_Options, MENU_DEPTHORA_CONTOUR_LINES, FCC("SACL"),
                                       M_BASIC);
  T_NAV_vDPLContourIntervalsMenu();
  s_subSelector(s_txtContourColors, Depthora_Options, MENU_DEPTHORA_CONTOUR_COLORS, "SAC4", 4, s_apContourColors,
                s_au32OneToFour);
}

static S32 s_slotType(U32 u32Slot) { return (S32)s_u32(u32Slot ? "CSL1" : "CSL0", (U32)SLOT_UNKNOWN); }

static bool s_zeroLineCard(void) { return s_slotType(1) == (S32)COASTRIMS || s_slotType(0) == (S32)COASTRIMS; }

static void s_shoreline(void)
{
  if (!s_zeroLineCard()) return;
  s_subSelector(s_txtShorelineReference, Depthora_Options, MENU_DEPTHORA_SHORELINE_REFERENCE, "SACR", 3, s_apShoreline,
                s_au32ZeroToTwo);
  T_NAV_vSetupCoastrimSourceMenus(s_u32("SACR") == SHORELINE_MANUAL ? TRUE : FALSE);
}

void T_NAV_vFollowSlotTypes(void)
{
  if (!s_bQZCartographTabRegistered.load()) return;
  if (s_zeroLineCard()) {
    s_shoreline();
    return;
  }
  U_MENU_bUnregisterSubMenuItem(Depthora_Options, s_txtShorelineReference);
  T_NAV_vSetupCoastrimSourceMenus(FALSE);
}

BOOLEAN T_NAV_bDPLMenusRegistered(void) { return s_bQZCartographTabRegistered.load() ? TRUE : FALSE; }

// 'SDz' and the chart preset digit while the in-house engine's charts are selected, else 'SACH'.
static FOURCHARID s_showKey(void)
{
  const U32 selection = s_u32("SCSL");
  if (selection == PLOTVAULT_QZ_VX || (selection == 0 && T_CHART_bQZVectorCardAvailable())) {
    const U32 preset = s_u32("SCCS");
    if (preset <= 9) return FOURCC('S', 'D', 'z', (char)('0' + preset));
  }
  return FCC("SACH");
}

static void s_rawOrMapData(bool show)
{
  const bool raw = s_u32("SACM") == 1;
  U_MENU_bUnregisterSubMenuItem(Depthora, raw ? s_txtShowMapData : s_txtShowRawData);
  if (!show) return;
  U_MENU_bRegisterSubMenuActionMenu(raw ? s_txtShowRawData : s_txtShowMapData, Depthora, nullptr,
                                    raw ? MENU_DEPTHORA_SHOW_RAW_DATA : MENU_DEPTHORA_SHOW_MAP_DATA, T_NAV_vRawOrMapData,
                                    FALSE, M_BASIC);
}

static void s_sharedTiles(void)
{
  if (!U_SOCIALDATAMNG_bHasSocialData()) {
    U_MENU_bUnregisterSubMenuItem(Depthora, s_txtDepthoraLayer);
    U_MENU_bUnregisterSubMenuItem(Depthora_Options, s_txtBorders);
    return;
  }
  s_subSelector(s_txtDepthoraLayer, Depthora, MENU_DEPTHORA_LAYER, "SACC", 3, s_apLayers, s_au32ZeroToTwo);
  s_subSelector(s_txtBorders, Depthora_Options, MENU_DEPTHORA_COMMUNITY_CHART_BORDERS, "SACE", 2, s_apHiddenVisible,
                s_au32OffOn);
}

void T_NAV_vRegisterDepthoraSwitch(void)
{
  const FOURCHARID key = s_showKey();
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtDepthoraItem, Depthora, MENU_DEPTHORA_LIVE, key, M_BASIC);
  BOOLEAN show = FALSE;
  H_DATABASE_bFetchBoolean(key, &show, nullptr, nullptr);
  s_bShowDPLData.store(show != FALSE);
  if (show) s_subSlider(s_txtTransparency, Depthora, MENU_DEPTHORA_TRANSPARENCY, "SACT", s_aPercentLimits);
  s_rawOrMapData(show != FALSE);
}

static void s_paneDepthoraItems(void)
{
  for (const VIEW_AND_SPLIT& p : T_NAV_aChartViews) {
    const bool rightOfTwoCharts = p.eSplit == SPLIT_RIGHT_WINDOW && (p.eView == CHART_PLUS_CHART_VIEW_PRIORITY ||
                                                                    p.eView == CHART_PLUS_CHART_ICE_VIEW_PRIORITY);
    U_MENU_bRegisterHotActionMenu(s_txtDepthoraItem, nullptr, MENU_DEPTHORA_LIVE,
                                  rightOfTwoCharts ? T_NAV_vRegisterDPLRighChartFloatingMenus : T_NAV_vRegisterDPLFloatingMenus,
                                  FALSE, M_BASIC, p.eView, p.eSplit);
  }
}

void T_NAV_vRegisterDPLMenus(void)
{
  static const DB_TEXT_TABLE names[1] = {Depthora};
  U_MENU_bRegisterTab(QZ_Chart, QZ_CARTOGRAPHY_TAB_PRIORITY, &Veltrane_Cartography_icon, M_BASIC);
  U_MENU_bRegisterMainSubMenu(Depthora, QZ_Chart, MENU_DEPTHORA_LIVE, names, names, nullptr, 1, M_BASIC);
  T_NAV_vSetupQZChartMenus();
  U_MENU_bRegisterMainSliderMenu(s_txtWaterLevelOffset, QZ_Chart, MENU_LAKE_LEVEL_OFFSET, FCC("SCLO"),
                                 s_aWaterLevelLimits, nullptr, nullptr, nullptr, M_BASIC);
  if (s_currentMenu() != QUICK_SETUP_MENU) T_MENU_vRemoveMenus();
  s_depthoraOptions();
  s_shoreline();
  if (!s_ice()) s_subSelector(s_txtRecord, Depthora, MENU_DEPTHORA_RECORD, "CDPL", 2, s_apOffOn, s_au32OffOn);
  T_NAV_vRegisterDepthoraSwitch();
  s_sharedTiles();
  U_MENU_bRegisterSubMenuCheckMarkMenu(s_txtBottomLayer, Depthora, MENU_DEPTHORA_BOTTOM_LAYER, FCC("SABL"), M_BASIC);
  T_NAV_vDPLBottomOptionsMenu();
  s_subSelector(s_txtColorBar, Depthora, MENU_DEPTHORA_DPL_COLOR_BAR, "SACB", 3, s_apColorBar, s_au32ZeroToTwo);
  T_NAV_vAddDPLSaveLocationsMenu(s_u32("CSD0"), s_u32("CSD1"));
  s_paneDepthoraItems();
}

// ---- steps 7 to 10: main-menu items ----

T27(s_txtAutoZoom, "Auto Zoom");
T27(s_txtAutoRange, "Auto Range");
T27(s_txtVesselOffset, "Vessel Offset");
T27(s_txtOffsetSpeed, "Offset Speed");
T27(s_txtTimeZone, "Local Time Zone");
T27(s_txtDateFormat, "Date Format");
T27(s_txtTimeFormat, "Time Format");
T27(s_txtDST, "Daylight Saving Time");
T27(s_txtPositionFormat, "Position Format");
static const ARRAY_OF_STRING_PTRS& s_txtOffCourse = T_NAV_TEXT_OffCourseAlarm;
static const ARRAY_OF_STRING_PTRS& s_txtArrival = T_NAV_TEXT_ArrivalAlarm;
static const ARRAY_OF_STRING_PTRS& s_txtDrift = T_NAV_TEXT_DriftAlarm;
T27(s_txtTrackDefaults, "Saved Tracks Defaults");
T27(s_txtWPM, "Waypoints, Routes, Tracks");
T27(s_txtWaypointSettings, "Waypoint Settings");

T27(s_txtZone0, "UTC-11");
T27(s_txtZone1, "HST (UTC-10)");
T27(s_txtZone2, "AKST (UTC-9)");
T27(s_txtZone3, "PST (UTC-8)");
T27(s_txtZone4, "MST (UTC-7)");
T27(s_txtZone5, "CST (UTC-6)");
T27(s_txtZone6, "EST (UTC-5)");
T27(s_txtZone7, "AST (UTC-4)");
T27(s_txtZone8, "NST (UTC-3:30)");
T27(s_txtZone9, "UTC-3");
T27(s_txtZone10, "UTC-2");
T27(s_txtZone11, "UTC-1");
T27(s_txtZone12, "GMT (UTC)");
T27(s_txtZone13, "CET (UTC+1)");
T27(s_txtZone14, "EET (UTC+2)");
T27(s_txtZone15, "MSK (UTC+3)");
T27(s_txtZone16, "UTC+3:30");
T27(s_txtZone17, "UTC+4");
T27(s_txtZone18, "UTC+4:30");
T27(s_txtZone19, "UTC+5");
T27(s_txtZone20, "UTC+5:30");
T27(s_txtZone21, "UTC+5:45");
T27(s_txtZone22, "UTC+6");
T27(s_txtZone23, "UTC+6:30");
T27(s_txtZone24, "UTC+7");
T27(s_txtZone25, "AWST (UTC+8)");
T27(s_txtZone26, "UTC+9");
T27(s_txtZone27, "ACST (UTC+9:30)");
T27(s_txtZone28, "AEST (UTC+10)");
T27(s_txtZone29, "UTC+11");
T27(s_txtZone30, "NFT (UTC+11:30)");
T27(s_txtZone31, "NZST (UTC+12)");
T27(s_txtZone32, "CHAST (UTC+12:45)");
T27(s_txtZone33, "UTC+13");
T27(s_txtZone34, "UTC+14");
static const DB_TEXT_TABLE s_apZones[35] = {s_txtZone0, s_txtZone1, s_txtZone2, s_txtZone3, s_txtZone4, s_txtZone5, s_txtZone6, s_txtZone7, s_txtZone8, s_txtZone9, s_txtZone10, s_txtZone11, s_txtZone12, s_txtZone13, s_txtZone14, s_txtZone15, s_txtZone16, s_txtZone17, s_txtZone18, s_txtZone19, s_txtZone20, s_txtZone21, s_txtZone22, s_txtZone23, s_txtZone24, s_txtZone25, s_txtZone26, s_txtZone27, s_txtZone28, s_txtZone29, s_txtZone30, s_txtZone31, s_txtZone32, s_txtZone33, s_txtZone34};
static const U32 s_au32ZoneMinutes[35] = {(U32)-660, (U32)-600, (U32)-540, (U32)-480, (U32)-420, (U32)-360, (U32)-300,
                                          (U32)-240, (U32)-210, (U32)-180, (U32)-120, (U32)-60, 0,   60,  120, 180,
                                          210,       240,       270,       300,       330,       345,       360, 390,
                                          420,       480,       540,       570,       600,       660,       690, 720,
                                          765,       780,       840};
enum { DOMESTIC_FIRST_ZONE = 1, DOMESTIC_ZONES = 7, ZONES = 35 };

T27(s_txtDate0, "mm/dd/yy");
T27(s_txtDate1, "dd.mm.yy");
T27(s_txtDate2, "yy.mm.dd");
T27(s_txt12Hour, "12-Hour");
T27(s_txt24Hour, "24-Hour");
T27(s_txtDecimalDegrees, "ddd.ddddd\xBA");
T27(s_txtDegreesMinutes, "ddd\xBAmm.mmm'");
T27(s_txtDegreesMinutesSeconds, "ddd\xBAmm'ss\"");

static const MENU_LIMITS s_aOffsetSpeedLimits[] = {
    {U_KPH, 8.0f, 95.0f, 1.0f}, {U_MPH, 5.0f, 60.0f, 1.0f}, {U_KNOTS, 5.0f, 50.0f, 1.0f}, {U_NONE, 5.0f, 60.0f, 1.0f}};
static const MENU_LIMITS s_aAlarmLimits[] = {
    {U_METRES, 0.0f, 1000.0f, 10.0f}, {U_FEET, 0.0f, 3000.0f, 25.0f}, {U_NONE, 0.0f, 1000.0f, 10.0f}};

static void s_selector(DB_TEXT_TABLE pName, DB_TEXT_TABLE pTab, MENU_PRIORITY e, const char* k, U32 n,
                       const DB_TEXT_TABLE* pChoices, const U32* pValues, MENU_USER_LEVEL level)
{
  U_MENU_bRegisterMainSelectorMenu(pName, pTab, e, s_id(k), n, pChoices, pValues, level);
}

static void s_timeItems(void)
{
  if (MODEL_bDomesticModel()) {
    s_selector(s_txtTimeZone, Setup, MENU_TIME_ZONE, "SLTZ", DOMESTIC_ZONES, &s_apZones[DOMESTIC_FIRST_ZONE],
               &s_au32ZoneMinutes[DOMESTIC_FIRST_ZONE], M_BASIC);
  } else {
    static const DB_TEXT_TABLE dates[3] = {s_txtDate0, s_txtDate1, s_txtDate2};
    static const U32 dateValues[3] = {0, 1, 2};
    static const DB_TEXT_TABLE times[2] = {s_txt12Hour, s_txt24Hour};
    static const U32 timeValues[2] = {3, 4};
    s_selector(s_txtTimeZone, Setup, MENU_TIME_ZONE, "SLTZ", ZONES, s_apZones, s_au32ZoneMinutes, M_BASIC);
    s_selector(s_txtDateFormat, Setup, MENU_DATE_FORMAT, "SIDF", 3, dates, dateValues, M_ADVANCED);
    s_selector(s_txtTimeFormat, Setup, MENU_TIME_FORMAT, "SITF", 2, times, timeValues, M_ADVANCED);
  }
}

static void s_mainItems(void)
{
  s_selector(s_txtAutoZoom, Chart, MENU_AUTO_ZOOM, "SAZM", 2, s_apOffOn, s_au32OffOn, M_ADVANCED);
  s_selector(s_txtAutoRange, Chart, MENU_AUTO_RANGE, "SARS", 2, s_apOffOn, s_au32OffOn, M_ADVANCED);
  s_selector(s_txtVesselOffset, Chart, MENU_VESSEL_OFFSET, "SVOS", 2, s_apOffOn, s_au32OffOn, M_ADVANCED);
  U_MENU_bRegisterMainSliderMenu(s_txtOffsetSpeed, Chart, MENU_OFFSET_SPEED, FCC("SNOS"), s_aOffsetSpeedLimits, nullptr,
                                 nullptr, nullptr, M_ADVANCED);
  s_timeItems();
  s_selector(s_txtDST, Setup, MENU_DST, "SDST", 2, s_apOffOn, s_au32OffOn, M_BASIC);
  static const DB_TEXT_TABLE positions[3] = {s_txtDecimalDegrees, s_txtDegreesMinutes, s_txtDegreesMinutesSeconds};
  static const U32 positionValues[3] = {5, 6, 7};
  s_selector(s_txtPositionFormat, Setup, MENU_POSITION_FORMAT, "SIPF", 3, positions, positionValues, M_ADVANCED);
  U_MENU_bRegisterMainSliderMenu(s_txtOffCourse, Alarms, MENU_OFF_COURSE_ALARM, FCC("SNAO"), s_aAlarmLimits, s_txtOff,
                                 nullptr, nullptr, M_BASIC);
  U_MENU_bRegisterMainSliderMenu(s_txtArrival, Alarms, MENU_ARRIVAL_ALARM, FCC("SNAA"), s_aAlarmLimits, s_txtOff, nullptr,
                                 nullptr, M_BASIC);
  U_MENU_bRegisterMainSliderMenu(s_txtDrift, Alarms, MENU_DRIFT_ALARM, FCC("CNDA"), s_aAlarmLimits, s_txtOff, nullptr,
                                 nullptr, M_BASIC);
  U_MENU_bRegisterMainActionMenu(s_txtTrackDefaults, Nav, MENU_TRACKS, T_NAV_vTrackDefaults, FALSE, M_BASIC);
  U_MENU_bRegisterMainActionMenu(s_txtWPM, Nav, MENU_WAYPOINTS_ROUTES_TRACKS, T_NAV_GROUP_vSetup, FALSE, M_BASIC);
  s_bWPMRegistered.store(true);
  U_MENU_bRegisterMainActionMenu(s_txtWaypointSettings, Nav, MENU_WAYPOINT_SETTINGS, T_NAV_GROUP_vWaypointSettings_Setup,
                                 FALSE, M_BASIC);
}

static const ARRAY_OF_STRING_PTRS& s_txtCurrentTrack = T_NAV_TEXT_CurrentTrack;
T27(s_txtSave, "Save");
T27(s_txtClear, "Clear");
T27(s_txtAppearance, "Appearance");
T27(s_txtStartTracking, "Start Tracking");
T27(s_txtStopTracking, "Stop Tracking");

static void s_currentTrack(void)
{
  if (s_ice()) {
    static const DB_TEXT_TABLE names[2] = {s_txtAppearance, s_txtStartTracking};
    static const MENU_FUNCTION actions[2] = {T_NAV_vCurrentTrackAppearance, T_NAV_vStartTrack};
    static const BOOLEAN confirm[2] = {FALSE, FALSE};
    U_MENU_bRegisterMainActionListMenu(s_txtCurrentTrack, Nav, MENU_CURRENT_TRACK, names, actions, 2, M_BASIC, 0, confirm);
    return;
  }
  static const DB_TEXT_TABLE names[4] = {s_txtSave, s_txtClear, s_txtAppearance, s_txtStopTracking};
  static const MENU_FUNCTION actions[4] = {T_NAV_vSaveCurrentTrack, T_NAV_vClearCurrentTrack,
                                           T_NAV_vCurrentTrackAppearance, T_NAV_vStopTrack};
  static const BOOLEAN confirm[4] = {TRUE, TRUE, FALSE, FALSE};
  U_MENU_bRegisterMainActionListMenu(s_txtCurrentTrack, Nav, MENU_CURRENT_TRACK, names, actions, 4, M_BASIC, 0, confirm);
}

static const ARRAY_OF_STRING_PTRS& s_txtSINavigation = T_NAV_TEXT_SINavigation;
T27(s_txtCourseProjection, "Course Projection Line");
T27(s_txtWaypoints, "Waypoints");
T27(s_txtRoutes, "Routes");
T27(s_txtGridRotation, "Trolling Grid Rotation");
T27(s_txtContNav, "Continuous Navigation Mode");
T27(s_txtCastingRings, "Casting Rings");
T27(s_txtNorthUpIndicator, "North Up Indicator");
T27(s_txtChartOrientation, "Chart Orientation");
T27(s_txtNorthReference, "North Reference");
T27(s_txtTrackpointInterval, "Trackpoint Interval");
T27(s_txtTrackMinDistance, "Track Min Distance");
T27(s_txtProximityFlags, "Waypoint Proximity Flags");
T27(s_txtDecluttering, "Waypoint Decluttering");
T27(s_txtStandard, "Standard");
T27(s_txtSingleVector, "Single Vector");
T27(s_txtCOGSOG, "COG/SOG");
T27(s_txtNorthUp, "North-Up");
T27(s_txtHeadUp, "Head-Up");
T27(s_txtCourseUp, "Course-Up");
T27(s_txtTrue, "True");
T27(s_txtMagnetic, "Magnetic");
T27(s_txt1s, "1 second");
T27(s_txt5s, "5 seconds");
T27(s_txt10s, "10 seconds");
T27(s_txt15s, "15 seconds");
T27(s_txt30s, "30 seconds");
T27(s_txt60s, "60 seconds");
T27(s_txtDegree, "\xBA");

static const MENU_LIMITS s_aGridLimits[] = {{U_NONE, 0.0f, 89.0f, 1.0f}};
static const MENU_LIMITS s_aRingLimits[] = {{U_METRES, 0.0f, 50.0f, 1.0f}, {U_FEET, 0.0f, 150.0f, 1.0f}, {U_NONE, 0.0f, 50.0f, 1.0f}};
static const MENU_LIMITS s_aTrackDistanceLimits[] = {
    {U_METRES, 1.0f, 100.0f, 1.0f}, {U_FEET, 1.0f, 300.0f, 1.0f}, {U_NONE, 1.0f, 100.0f, 1.0f}};

static bool s_siNavigationTransducer(U32 t)
{
  for (U32 id : {3u, 5u, 9u, 10u, 25u, 26u, 31u, 34u, 36u, 37u})
    if (id == t) return true;
  return false;
}

static void s_navItems(void)
{
  if (s_siNavigationTransducer(T_NAV_tSonarCalls().pfnCurrentSITransducer()))
    s_selector(s_txtSINavigation, Nav, MENU_SI_NAVIGATION, "SSIN", 2, s_apOffOn, s_au32OffOn, M_ADVANCED);
  static const DB_TEXT_TABLE projection[4] = {s_txtHidden, s_txtStandard, s_txtSingleVector, s_txtCOGSOG};
  static const U32 zeroToThree[4] = {0, 1, 2, 3};
  s_selector(s_txtCourseProjection, Nav, MENU_COURSE_PROJECTION_LINE, "SCCP", 4, projection, zeroToThree, M_ADVANCED);
  U_MENU_bUnregisterMainMenuItem(s_txtWaypoints, Nav);
  U_MENU_bUnregisterMainMenuItem(s_txtRoutes, Nav);
  U_MENU_bRegisterMainSliderMenu(s_txtGridRotation, Nav, MENU_GRID_ROTATION, FCC("SNGA"), s_aGridLimits, nullptr, nullptr,
                                 s_txtDegree, M_ADVANCED);
  s_selector(s_txtContNav, Nav, MENU_CONT_NAV_MODE, "SNCM", 2, s_apOffOn, s_au32OffOn, M_ADVANCED);
  U_MENU_bRegisterMainSliderMenu(s_txtCastingRings, Nav, MENU_CASTING_RINGS, FCC("SNCR"), s_aRingLimits, s_txtOff,
                                 nullptr, nullptr, M_ADVANCED);
  s_selector(s_txtNorthUpIndicator, Chart, MENU_NORTH_UP_INDICATOR, "SNUP", 2, s_apOffOn, s_au32OffOn, M_BASIC);
  static const DB_TEXT_TABLE orientation[3] = {s_txtNorthUp, s_txtHeadUp, s_txtCourseUp};
  s_selector(s_txtChartOrientation, Chart, MENU_CHART_ORIENTATION, "SCOR", 3, orientation, s_au32ZeroToTwo, M_BASIC);
  static const DB_TEXT_TABLE north[2] = {s_txtTrue, s_txtMagnetic};
  static const U32 northValues[2] = {U_DEG_TRUE, U_DEG_MAGNETIC};
  s_selector(s_txtNorthReference, Chart, MENU_NORTH_REFERENCE, "SUHD", 2, north, northValues, M_BASIC);
  static const DB_TEXT_TABLE intervals[6] = {s_txt1s, s_txt5s, s_txt10s, s_txt15s, s_txt30s, s_txt60s};
  static const U32 seconds[6] = {1, 5, 10, 15, 30, 60};
  s_selector(s_txtTrackpointInterval, Nav, MENU_TRACKPOINT_INTERVAL, "SNTI", 6, intervals, seconds, M_ADVANCED);
  U_MENU_bRegisterMainSliderMenu(s_txtTrackMinDistance, Nav, MENU_TRACK_MIN_DISTANCE, FCC("SNTD"), s_aTrackDistanceLimits,
                                 nullptr, nullptr, nullptr, M_ADVANCED);
  s_selector(s_txtProximityFlags, Nav, MENU_WAYPOINT_PROXIMITY, "SNWP", 2, s_apHiddenVisible, s_au32OffOn, M_ADVANCED);
  s_selector(s_txtDecluttering, Nav, MENU_WAYPOINT_DECLUTTERING, "SNWD", 2, s_apOffOn, s_au32OffOn, M_ADVANCED);
}

// ---- steps 11 to 18: chart source, simulation, map offset, cards ----

T27(s_txtSetSimulationPosition, "Set Simulation Position");

static U32 s_chartSelectMode(void)
{
  U32 mode = 0;
  BOOLEAN bValid = FALSE;
  H_DATABASE_bFetchU32(FCC("IPCS"), &mode, &bValid, nullptr);
  return bValid ? mode : 0;
}

static void s_simulationItem(void)
{
  U32 state = 0;
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr) || state == STATE_NORMAL_RUN) return;
  U_MENU_bRegisterMainActionMenu(s_txtSetSimulationPosition, Chart, MENU_SET_SIMULATION_POSITION,
                                 T_NAV_vSetBoatSimulationStartPosition, TRUE, M_ADVANCED);
}

static void s_tarnvaleMenus(U32 u32Mode)
{
  if (u32Mode == CSM_TARNVALE) {
    T_NAV_vSetupTarnvaleMenus(TRUE);
    return;
  }
  const ACTIVE_MENU menu = s_currentMenu();
  const bool otherTab = menu == MAIN_MENU && T_MENU_aGetActiveMenuTitle() != QZ_Chart;
  if (menu != QUICK_SETUP_MENU && !otherTab) T_MENU_vRemoveMenus();
  T_NAV_vSetupTarnvaleMenus(FALSE);
}

static void s_fishSearch(void)
{
  const bool infoMenu = s_currentMenu() == INFO_MENU;
  if (T_NAV_bQuarrowAvailable()) {
    if (infoMenu && U_CHART_GENERIC_nLakeListGetNumberOfRecords(1) > 0)
      T_NAV_vSetupChartInfo();
    else if (infoMenu)
      log_me("[%d]%s: fish-search lake list is empty", __LINE__, __func__);
    return;
  }
  if (infoMenu) T_NAV_vSetupChartInfo();
  T_NAV_vClearFishSearch();
}

static void s_cardSlots(void)
{
  const S32 slot0 = s_slotType(0), slot1 = s_slotType(1);
  log_me("[%d]%s: slot types %d %d", __LINE__, __func__, (int)slot0, (int)slot1);
  if (slot0 != SLOT_UNKNOWN && slot1 != SLOT_UNKNOWN) return;
  U_KEYBOARD_bUnregisterKeys(M_PLOTVAULT, KEY_MASK_ALL);
  U_VIEW_bUnRegisterLayer(NAV_PLOTVAULT_LAYER);
  T_PLOTVAULT_vCleanUp();
}

static void s_lakeList(void)
{
  U_CHART_GENERIC_bLoadTKLakeList();
  T_NAV_vRegisterLakeList();
}

// ---- step 19: readouts ----

T27(s_txtCourse, "Course");
T27(s_txtAltitude, "Altitude");
T27(s_txtPosition, "Position");
T27(s_txtTimeDate, "Time+Date");
T27(s_txtSunriseSunset, "Sunrise/Sunset");
T27(s_txtMoonPhase, "Moon Phase");
T27(s_txtTime, "Time");
T27(s_txtTimer, "Timer");
T27(s_txtTTG, "TTG");
T27(s_txtBearing, "Bearing");
T27(s_txtXTEDistance, "XTE/Distance");
T27(s_txtTTGSpeed, "TTG/Speed");
T27(s_txtXTE, "XTE");
T27(s_txtDTG, "DTG");
T27(s_txtSOG, "SOG");
T27(s_txtWaypointTTG, "Waypoint/TTG");
T27(s_txtVMG, "VMG");
T27(s_txtDistElapsed, "DIST+Elapsed Time");
T27(s_txtNextTTG, "WPTnext/TTG/DTG");
T27(s_txtNextETA, "WPTnext/ETA/DTG");
T27(s_txtEndTTG, "WPTend/TTG/DTG");
T27(s_txtEndETA, "WPTend/ETA/DTG");
T27(s_txtCMGSMG, "CMG/SMG");
T27(s_txtTRKCMG, "TRK/CMG");

typedef enum { R_FCID, R_POINTER, R_U32, R_S32, R_FLOAT } READOUT_KIND;
struct READOUT {
  const char* pKey;
  READOUT_KIND eKind;
  const char* pLinked;     // R_FCID
  INFO_BOX_RENDERING_FUNCTION pfnBox;  // R_POINTER
  F32 fStart;              // R_U32, R_S32, R_FLOAT
  DATA_TYPE eType;
  DB_TEXT_TABLE pName;
};

#define LINKED(k, live, name) {k, R_FCID, live, nullptr, 0.0f, D_FCID, name}
#define BOX(k, fn, name) {k, R_POINTER, nullptr, fn, 0.0f, D_POINTER, name}
#define LIVE(k, kind, v, type) {k, kind, nullptr, nullptr, v, type, nullptr}
static const READOUT s_aReadouts[] = {
    LINKED("BHDG", "IHDG", s_txtCourse),
    LINKED("BALT", "IALT", s_txtAltitude),
    BOX("BPOS", IBRF_vRenderPositionInfoBox, s_txtPosition),
    BOX("BTIM", IBRF_vRenderTimeDateInfoBox, s_txtTimeDate),
    BOX("BSUN", IBRF_vRenderSunriseSunsetInfoBox, s_txtSunriseSunset),
    BOX("BMPH", IBRF_vRenderMoonPhaseInfoBox, s_txtMoonPhase),
    BOX("BTMO", IBRF_vRenderTimeOnlyInfoBox, s_txtTime),
    LIVE("ITAW", R_S32, 0.0f, D_TIME),
    LINKED("BTAW", "ITAW", s_txtTimer),
    LIVE("IXTE", R_FLOAT, 0.0f, D_DISTANCE),
    LIVE("IBRG", R_FLOAT, 0.0f, D_HEADING),
    LIVE("IVMG", R_FLOAT, 0.0f, D_SPEED),
    LIVE("ITTG", R_S32, -1.0f, D_TIME),
    LINKED("QTTG", "ITTG", s_txtTTG),
    LINKED("QBRG", "IBRG", s_txtBearing),
    BOX("QCTD", IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox, s_txtXTEDistance),
    BOX("QTSP", IBRF_vRenderTimeToGoOverSpeedInfoBox, s_txtTTGSpeed),
    LINKED("QXTE", "IXTE", s_txtXTE),
    LINKED("QDTG", "IDTG", s_txtDTG),  // replaced by the info box below, as the readout list has it
    LINKED("BSOG", "ISOG", s_txtSOG),
    BOX("QWTG", IBRF_vRenderWayPointOverTimeToGoInfoBox, s_txtWaypointTTG),
    LINKED("QVMG", "IVMG", s_txtVMG),
    BOX("QDET", IBRF_vRenderDistanceTraveledOverElapsedTimeInfoBox, s_txtDistElapsed),
    BOX("QDTG", IBRF_vRenderDistanceToGoOverTimeToGoInfoBox, s_txtNextTTG),
    BOX("QETA", IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox, s_txtNextETA),
    BOX("QDTF", IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox, s_txtEndTTG),
    BOX("QETF", IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox, s_txtEndETA),
    BOX("QCOS", IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox, s_txtCMGSMG),
    BOX("QTOC", IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox, s_txtTRKCMG),
};
#undef LINKED
#undef BOX
#undef LIVE

static void s_readouts(void)
{
  for (const READOUT& r : s_aReadouts) {
    const FOURCHARID id = s_id(r.pKey);
    switch (r.eKind) {
      case R_FCID: H_DATABASE_bUpdateEverythingU32(id, s_id(r.pLinked), P_NORMAL, r.eType, r.pName, DB_NEVER_STALE); break;
      case R_POINTER:
        H_DATABASE_bUpdateEverythingVoidPointer(id, (void*)r.pfnBox, P_NORMAL, r.eType, r.pName, DB_NEVER_STALE);
        break;
      case R_U32: H_DATABASE_bUpdateEverythingU32(id, (U32)r.fStart, P_NORMAL, r.eType, r.pName, DB_NEVER_STALE); break;
      case R_S32: H_DATABASE_bUpdateEverythingS32(id, (S32)r.fStart, P_NORMAL, r.eType, r.pName, DB_NEVER_STALE); break;
      case R_FLOAT: H_DATABASE_bUpdateEverythingFloat(id, r.fStart, P_NORMAL, r.eType, r.pName, DB_NEVER_STALE); break;
    }
  }
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

// ---- step 20: the chart views ----

T27(s_txtPlayback, "Playback");
T27(s_txtSimulation, "Simulation");

static void s_chartView(LAYER_ID eView, const char* pKey, BOOLEAN bDefault)
{
  U_VIEW_bRegisterLayer(T_CHART_vDrawChartView, eView, USED_BY_NONE, 0, s_id(pKey), bDefault, s_txtPlayback,
                        s_txtSimulation, s_txtSimulation);
}

static void s_chartSplit(LAYER_ID eView, const char* pKey, BOOLEAN bDefault, SPLIT_WINDOW_TYPE eSide)
{
  U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, eView, USED_BY_NONE, 0, s_id(pKey), bDefault, s_txtPlayback,
                             s_txtSimulation, s_txtSimulation, eSide, FCC("SZCC"));
}

static void s_removeSplit(LAYER_ID eView)
{
  U_VIEW_bUnRegisterLayerSplit(eView, SPLIT_LEFT_WINDOW);
  U_VIEW_bUnRegisterLayerSplit(eView, SPLIT_RIGHT_WINDOW);
}

static void s_chartPlusChart(void)
{
  const bool ice = s_ice();
  s_removeSplit(ice ? CHART_PLUS_CHART_VIEW_PRIORITY : CHART_PLUS_CHART_ICE_VIEW_PRIORITY);
  const LAYER_ID view = ice ? CHART_PLUS_CHART_ICE_VIEW_PRIORITY : CHART_PLUS_CHART_VIEW_PRIORITY;
  s_chartSplit(view, ice ? "SV20" : "SVCC", ice ? FALSE : TRUE, SPLIT_LEFT_WINDOW);
  s_chartSplit(view, ice ? "SV20" : "SVCC", ice ? FALSE : TRUE, SPLIT_RIGHT_WINDOW);
}

static void s_info(DRAW_FUNCTION* pDraw, LAYER_ID eLayer, LAYER_ID eWhereUsed, U32 u32User)
{
  U_VIEW_bRegisterLayer(pDraw, eLayer, eWhereUsed, u32User, 0, TRUE, nullptr, nullptr, nullptr);
}

static void s_chartInstruments(U32 u32Mode)
{
  if (s_ice()) {
    U_VIEW_bUnRegisterLayer(CHART_INSTRUMENT_VIEW_PRIORITY);
    U_VIEW_bUnRegisterLayer(INFO_CHART_INSTRUMENT_LAYER);
  } else {
    s_chartView(CHART_INSTRUMENT_VIEW_PRIORITY, "SVIC", FALSE);
    s_info(T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView, INFO_CHART_INSTRUMENT_LAYER,
           CHART_INSTRUMENT_VIEW_PRIORITY, 0);
  }
  if (u32Mode == CSM_TARNVALE || s_ice()) {
    U_VIEW_bUnRegisterLayer(INFO_CHART_PLUS_BIRDS_EYE_INSTRUMENT_LAYER);
    s_removeSplit(CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY);
    return;
  }
  U_VIEW_bRegisterLayerSplit(T_CHART_3D_vDrawSummit, CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, USED_BY_NONE, 0,
                             FCC("SVI2"), FALSE, s_txtPlayback, s_txtSimulation, s_txtSimulation, SPLIT_LEFT_WINDOW,
                             FCC("SZI2"));
  U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, USED_BY_NONE, 0,
                             FCC("SVI2"), FALSE, s_txtPlayback, s_txtSimulation, s_txtSimulation, SPLIT_RIGHT_WINDOW,
                             FCC("SZI2"));
  s_info(T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView, INFO_CHART_PLUS_BIRDS_EYE_INSTRUMENT_LAYER,
         CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, 0);
}

static void s_sonarCompanions(void)
{
  BOOLEAN bSonar = FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("ISEN"), &bSonar, nullptr, nullptr) || !bSonar) return;
  const U32 t2D = s_u32("YST1"), tDI = s_u32("YST2"), tSI = s_u32("YST3"), t360 = s_u32("YST4");
  T_NAV_vEnableSonar2DDisplays(t2D != 0, t2D);
  T_NAV_vEnableSonarDIDisplays(tDI != 0, tDI);
  T_NAV_vEnableSonarSIDisplays(tSI != 0, tSI);
  T_NAV_vEnableSonar360Displays(t360 != 0);
}

// One row of the info layers over the chart views: the layer and where it is used, in and out of
// ice mode (NO_VIEW_PRIORITY: removed there).
struct INFO_ROW {
  LAYER_ID eLayer;
  LAYER_ID eOpenWater, eIce;
  U32 u32User;
};
enum : U32 { INFO_ALPHA = 0x333333 };
static const INFO_ROW s_aInfoRows[] = {
    {INFO_CHART_2D_DOWNSCANVUE_LAYER, CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, NO_VIEW_PRIORITY, INFO_ALPHA},
    {INFO_CHART_2D_SIDESCAN_LAYER, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, NO_VIEW_PRIORITY, INFO_ALPHA},
};
static const INFO_ROW s_aInfoRowsAfter[] = {
    {INFO_DOWNSCANVUE_VIEW_CHART_LAYER, CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, NO_VIEW_PRIORITY, INFO_ALPHA},
    {INFO_BIRDS_EYE_LAYER, BIRDS_EYE_VIEW_PRIORITY, NO_VIEW_PRIORITY, 0},
    {INFO_CHART_BIRDS_EYE_LAYER, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, NO_VIEW_PRIORITY, 0},
    {INFO_CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_LAYER, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, NO_VIEW_PRIORITY,
     INFO_ALPHA},
};

static void s_infoRow(const INFO_ROW& r)
{
  const LAYER_ID where = s_ice() ? r.eIce : r.eOpenWater;
  if (where == NO_VIEW_PRIORITY) {
    U_VIEW_bUnRegisterLayer(r.eLayer);
    return;
  }
  DRAW_FUNCTION* draw = r.eLayer == INFO_BIRDS_EYE_LAYER ? T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews
                                                         : T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView;
  s_info(draw, r.eLayer, where, r.u32User);
}

static void s_infoLayers(void)
{
  DRAW_FUNCTION* track = T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView;
  const bool ice = s_ice();
  for (const INFO_ROW& r : s_aInfoRows) s_infoRow(r);
  for (LAYER_ID l : {INFO_CHART_LAYER, INFO_CHART_2D_LAYER, INFO_CHART_FLASHER_LAYER}) U_VIEW_bUnRegisterLayer(l);
  s_info(track, INFO_CHART_LAYER, ice ? CHART_ICE_VIEW_PRIORITY : CHART_VIEW_PRIORITY, 0);
  s_info(track, INFO_CHART_2D_LAYER, ice ? CHART_PLUS_2D_ICE_VIEW_PRIORITY : CHART_PLUS_2D_VIEW_PRIORITY, INFO_ALPHA);
  if (ice) s_info(track, INFO_CHART_FLASHER_LAYER, CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, INFO_ALPHA);
  for (const INFO_ROW& r : s_aInfoRowsAfter) s_infoRow(r);
  U_VIEW_bUnRegisterLayer(INFO_CHART_CHART_LAYER);
  s_info(track, INFO_CHART_CHART_LAYER, ice ? CHART_PLUS_CHART_ICE_VIEW_PRIORITY : CHART_PLUS_CHART_VIEW_PRIORITY, 0);
  if (ice)
    U_VIEW_bUnRegisterLayer(INFO_CHART_SIDESCAN_LAYER);
  else
    s_info(track, INFO_CHART_SIDESCAN_LAYER, CHART_PLUS_SIDESCAN_VIEW_PRIORITY, 0);
}

static void s_navKeys(void)
{
  if (s_bNavKeysRegistered.load()) return;
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_GOTO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_EXCLUSIVE);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_MARK, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_EXCLUSIVE);
  s_bNavKeysRegistered.store(true);
}

void T_NAV_vRegisterChartViews(void)
{
  const U32 mode = s_chartSelectMode();
  const bool ice = s_ice();
  U_VIEW_bUnRegisterLayer(ice ? CHART_VIEW_PRIORITY : CHART_ICE_VIEW_PRIORITY);
  s_chartView(ice ? CHART_ICE_VIEW_PRIORITY : CHART_VIEW_PRIORITY, ice ? "SV17" : "SVNA", TRUE);
  T_NAV_vRefreshBirdEyesViews();
  s_chartPlusChart();
  s_chartInstruments(mode);
  s_sonarCompanions();
  s_infoLayers();
  s_navKeys();
}

// ---- the whole ----

void T_NAV_vHandleGPSDetected(void)
{
  g_NAV_bGPSDetected.store(true);
  s_followSonarSources();
  s_paneHotMenus();
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  if (!s_bNavAndChartTabsRegistered.load()) s_tabs();
  if (!s_bQZCartographTabRegistered.load()) {
    T_NAV_vRegisterDPLMenus();
    s_bQZCartographTabRegistered.store(true);
  }
  s_mainItems();
  s_currentTrack();
  s_navItems();
  const U32 mode = s_chartSelectMode();
  s_simulationItem();
  T_NAV_vUpdateChartMenu();
  s_tarnvaleMenus(mode);
  T_NAV_vRegisterMapOffsetMenu();
  s_fishSearch();
  s_cardSlots();
  s_lakeList();
  s_readouts();
  T_NAV_vRegisterChartViews();
  if (!s_pUpdateTimer) s_pUpdateTimer = L_TIMER_Start(nullptr, UPDATE_PERIOD_TICKS, UPDATE_PERIOD_TICKS, SEMA_TIMER_NAV);
  s_bNavAndChartTabsRegistered.store(true);
}

void T_NAV_GPS_vResetForTest(void)
{
  for (std::atomic<bool>* b : {&s_bNavAndChartTabsRegistered, &s_bQZCartographTabRegistered, &s_bWPMRegistered,
                               &s_bNavKeysRegistered, &s_bShowDPLData})
    b->store(false);
  if (s_pUpdateTimer) L_TIMER_Release(s_pUpdateTimer);
  s_pUpdateTimer = nullptr;
  g_NAV_bGPSDetected.store(false);
}
