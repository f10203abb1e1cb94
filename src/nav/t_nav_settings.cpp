// The reactions to settings changes (see the header): one table row per key, grouped by theme;
// the keys of the chart presets ('SDz'n, 'SDU'n) by their stem.
#include "t_nav_settings.h"

#include <stdio.h>
#include <string.h>

#include "h_keyboard.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "t_nav_corvio.h"
#include "t_nav_corvio_circle.h"
#include "t_nav_corvio_ftc.h"
#include "l_utils.h"
#include "t_menu.h"
#include "t_messagebox.h"
#include "t_nav_chart_menus.h"
#include "t_nav_chart_source.h"
#include "t_nav_chartselect.h"
#include "t_nav_cursor.h"
#include "t_nav_gps_detect.h"
#include "t_nav_hotmenus.h"
#include "t_nav_lakemap.h"
#include "t_nav_livemap_menus.h"
#include "t_nav_menus_later.h"
#include "t_nav_premium.h"
#include "t_nav_progress.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_task.h"
#include "t_nav_trailix.h"
#include "t_nav_views.h"
#include "t_nav_views_nbr.h"
#include "t_startup.h"
#include "u_convert.h"
#include "u_keyboard.h"
#include "u_mapgenerator.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"
#include "t_nav_texts.h"

// Carries each changed database item, known by its four-character key, to what depends on it: a
// copy in s_state, menus, keys or other modules. T_NAV_vHandleNewData offers the item to one group
// of handlers after another, and the first that claims it ends the search; the live-map overlay
// comes last. Other code reads the copies through T_NAV_pSettings. Changes that affect the overlay
// also set bDPLSettingUpdated and notify the map generator. T_NAV_SETTINGS_vLoadLiveMap fills the
// same copies directly from the database, without menus or a redraw.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtGPSFixRequired, "GPS Fix required for this operation");
T27(s_txtWaterLevelOffsetSet, "Water Level Offset is set to {XXXXX}");
static const ARRAY_OF_STRING_PTRS& s_txtTransparency = T_NAV_TEXT_DepthoraTransparency;
static const ARRAY_OF_STRING_PTRS& s_txtShowRawData = T_NAV_TEXT_ShowRawData;
static const ARRAY_OF_STRING_PTRS& s_txtShowMapData = T_NAV_TEXT_ShowMapData;
enum : U32 { SHORELINE_MANUAL = 2, PRESETS = 3, IPFI_PLAYBACK = 2, WATER_LEVEL_SECONDS = 10 };
enum : U32 { CHART_KEYS = KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT | KEY_BIT_INFO | KEY_BIT_CURSOR };
enum { SONAR_SOURCE_360 = 3 };

static NAV_SETTINGS s_state;

static void s_cursorModeToKeyboard(U32 u32Mode) { H_KEYBOARD_vSetCursorKeyMode((HKEY_ID)u32Mode); }
static NAV_BASIC_MESSAGE_FN s_pfnBasicMessage = T_MESSAGEBOX_vSetupBasicMessage;
static NAV_CURSOR_MODE_FN s_pfnCursorMode = s_cursorModeToKeyboard;

const NAV_SETTINGS* T_NAV_pSettings(void) { return &s_state; }

void T_NAV_SETTINGS_vResetForTest(void) { s_state = NAV_SETTINGS{}; }
void T_NAV_SETTINGS_vSetDPLSettingUpdated(BOOLEAN bUpdated) { s_state.bDPLSettingUpdated = bUpdated; }

void T_NAV_SETTINGS_vSetOutputsForTest(NAV_BASIC_MESSAGE_FN pfnMessage, NAV_CURSOR_MODE_FN pfnCursorMode)
{
  // Null puts the real output back, so a test can undo its replacement by passing null for both.
  s_pfnBasicMessage = pfnMessage ? pfnMessage : T_MESSAGEBOX_vSetupBasicMessage;
  s_pfnCursorMode = pfnCursorMode ? pfnCursorMode : s_cursorModeToKeyboard;
}

static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

static U32 s_u32(const char* k, U32 otherwise = 0)
{
  U32 v = otherwise;
  H_DATABASE_bFetchU32(s_id(k), &v, nullptr, nullptr);
  return v;
}

static void s_overlayChanged(void)
{
  // Both are needed: the flag is for readers of s_state, the call tells the map generator.
  s_state.bDPLSettingUpdated = TRUE;
  U_MAPGENERATOR_bSetDplUpdated();
}

// The items hold transparency but the copies hold its complement: 30 percent is kept as 70. Values
// above 100 give 0, where the unsigned subtraction would wrap round.
static U32 s_opacity(U32 u32Percent) { return u32Percent <= 100 ? 100 - u32Percent : 0; }

// ---- live-map overlay ----

static void s_showDPLData(BOOLEAN bShow)
{
  T_NAV_vSetShowDPLData(bShow);
  // Read once, so the text and the priority of the registered entry, and the entry removed on
  // hiding, belong to the same data mode.
  const bool raw = s_u32("SACM") == 1;
  static const MENU_LIMITS percent[] = {{U_NONE, 0.0f, 100.0f, 10.0f}};
  if (bShow) {
    U_MENU_bRegisterSubMenuSliderMenu(s_txtTransparency, Depthora, nullptr, MENU_DEPTHORA_TRANSPARENCY, FCC("SACT"),
                                      percent, nullptr, nullptr, nullptr, M_BASIC);
    U_MENU_bRegisterSubMenuActionMenu(raw ? s_txtShowRawData : s_txtShowMapData, Depthora, nullptr,
                                      raw ? MENU_DEPTHORA_SHOW_RAW_DATA : MENU_DEPTHORA_SHOW_MAP_DATA,
                                      T_NAV_vRawOrMapData, FALSE, M_BASIC);
  } else {
    U_MENU_bUnregisterSubMenuItem(Depthora, s_txtTransparency);
    if (raw)
      U_MENU_bUnregisterSubMenuItem(Depthora, s_txtShowRawData);
    else
      T_NAV_vRawOrMapData();  // back to map data
  }
  s_overlayChanged();
}

// The live map's show item copies the preset's: 'SACH' := 'SDz'n for a preset n of 0 to 2.
static void s_copyPresetShow(U32 u32Preset)
{
  // The limit keeps the digit of the key valid: preset 1 reads SDz1, while 3 and above have no
  // such item.
  if (u32Preset >= PRESETS) return;
  BOOLEAN bShow = FALSE;
  // If the preset's item cannot be read, SACH keeps its value. Only the item is written here; the
  // menus and the overlay are handled by s_showDPLData when the change of SACH is processed.
  if (!H_DATABASE_bFetchBoolean(FOURCC('S', 'D', 'z', (char)('0' + u32Preset)), &bShow, nullptr, nullptr)) return;
  H_DATABASE_bUpdateValueBoolean(FCC("SACH"), bShow, P_NORMAL);
}

// The main pane's copies that need nothing else done: false for another key.
static bool s_liveMapCopy(FOURCHARID id, U32 v)
{
  NAV_SETTINGS& s = s_state;
  switch (id) {
    case FCC("SAC1"): s.u32DPLColorPalette = v; return true;
    case FCC("SAC2"): s.u32DPLHighLightDepthColor = v; return true;
    case FCC("SAC3"): s.u32DPLShallowDepthColor = v; return true;
    case FCC("SAC4"): s.u32DPLContourColor = v; return true;
    case FCC("SACD"): s.bDPLDepthShading = v ? TRUE : FALSE; return true;
    case FCC("SACT"): s.u32DPLTransparency = s_opacity(v); return true;
    case FCC("SACI"): s.u32DPLContourIntervalIndex = v; return true;
    // Two keys share this copy, so the one that changed last decides.
    case FCC("SDPL"): case FCC("SACL"): s.bDPLContourLinesOn = v ? TRUE : FALSE; return true;
    case FCC("SABC"): s.u32BTBHColorPalette = v; return true;
    case FCC("SABI"): s.u32BTBHMinRange = v; return true;
    case FCC("SABA"): s.u32BTBHMaxRange = v; return true;
    case FCC("SAHL"): s.u32BTBHTransparency = s_opacity(v); return true;
    case FCC("SAVC"): s.u32BTVegColorPalette = v; return true;
    case FCC("SAVI"): s.u32BTVegMinRange = v; return true;
    case FCC("SAVA"): s.u32BTVegMaxRange = v; return true;
    case FCC("SAVL"): s.u32BTVegTransparency = s_opacity(v); return true;
    case FCC("SACG"): s.u32BottomGain = v; return true;
    case FCC("SCDC"): s.u32TKDepthColors = v; return true;
    default: return false;
  }
}

static void s_liveMap(FOURCHARID id, U32 v, F32 f)
{
  NAV_SETTINGS& s = s_state;
  bool changed = true;
  // Plain copies are tried first; each of them needs the overlay told and nothing more.
  if (s_liveMapCopy(id, v)) {
    s_overlayChanged();
    return;
  }
  switch (id) {
    // A new minimum is followed by an adjustment of the maximum, and a new maximum below by one of
    // the minimum, so the two range items are kept matched from either side.
    case FCC("SACN"):
      s.fDPLMinRange = f;
      T_NAV_vAdjustMaxRange(FCC("SACX"), f, T_NAV_aDPLMaxRangeLimits, T_NAV_aDPLRangeStepLevels,
                            T_NAV_aDPLRangeMultipliers);
      break;
    case FCC("SACX"):
      s.fDPLMaxRange = f;
      T_NAV_vAdjustMinRange(FCC("SACN"), f, T_NAV_aDPLMinRangeLimits, T_NAV_aDPLRangeStepLevels,
                            T_NAV_aDPLRangeMultipliers);
      break;
    case FCC("SACR"):
      s.u32DPLUseShoreLine = v;
      // Only the value SHORELINE_MANUAL asks for the menus with TRUE; every other source passes
      // FALSE.
      T_NAV_vSetupCoastrimSourceMenus(v == SHORELINE_MANUAL ? TRUE : FALSE);
      break;
    case FCC("SABL"):
      s.bBottomLayer = v ? TRUE : FALSE;
      T_NAV_vDPLBottomOptionsMenu();
      break;
    case FCC("SARO"):
      s.bShowDPLRightPaneData = v ? TRUE : FALSE;
      T_NAV_vFollowRightPaneShow(s.bShowDPLRightPaneData);
      break;
    case FCC("SABR"):
      s.bRighPaneBottomLayer = v ? TRUE : FALSE;
      T_NAV_vFollowRightPaneBottom(s.bRighPaneBottomLayer);
      break;
    case FCC("SABT"): T_NAV_vFollowBottomType(); break;
    // These two have no copy here; their change only asks for the overlay again.
    case FCC("SCHR"): case FCC("SCHZ"): break;
    // As the last handler in the chain this also sees keys that nobody claimed, and they must not
    // cause a redraw.
    default: changed = false;
  }
  if (changed) s_overlayChanged();
}

// Copies without a redraw of the overlay.
static bool s_liveMapQuiet(FOURCHARID id, U32 v)
{
  NAV_SETTINGS& s = s_state;
  switch (id) {
    case FCC("SACB"): s.u32DPLColorBar = v; return true;
    case FCC("SACE"): s.bDepthoraShowBoundaryMain = v ? TRUE : FALSE; return true;
    case FCC("SARA"): s.u32DPLRightPaneColorBar = v; return true;
    case FCC("SARC"): s.u32DPLRightPaneContourColor = v; return true;
    case FCC("SARD"): s.bDPLRightPaneDepthShading = v ? TRUE : FALSE; return true;
    case FCC("SARE"): s.bDepthoraShowBoundaryRight = v ? TRUE : FALSE; return true;
    case FCC("SARL"): s.bDPLRightPaneContourLinesOn = v ? TRUE : FALSE; return true;
    case FCC("SART"): s.u32DPLRightPaneTransparency = s_opacity(v); return true;
    case FCC("SARI"): s.u32DPLRightPaneContourIntervalIndex = v; return true;
    case FCC("SARH"): s.u32BTRightPaneBHTransparency = s_opacity(v); return true;
    case FCC("SARV"): s.u32BTRightPaneVegTransparency = s_opacity(v); return true;
    // The exception in this table: s_showDPLData builds or removes menu entries and reports the
    // overlay change itself.
    case FCC("SACH"): s_showDPLData(v ? TRUE : FALSE); return true;
    case FCC("SCCR"): s_copyPresetShow(v); return true;
    case FCC("SCCI"): s.u32TKContourIntervalIndex = v; return true;
    default: return false;
  }
}

// Fills the live-map copies from the stored items. An item that cannot be read leaves its field as
// it was.
void T_NAV_SETTINGS_vLoadLiveMap(void)
{
  NAV_SETTINGS& s = s_state;
  F32 f = 0.0f;
  // The range limits are floats and so are read apart from the list below. They are taken as
  // stored, without the mutual adjustment that a change in s_liveMap brings.
  if (H_DATABASE_bFetchFloat(FCC("SACN"), &f, nullptr, nullptr)) s.fDPLMinRange = f;
  if (H_DATABASE_bFetchFloat(FCC("SACX"), &f, nullptr, nullptr)) s.fDPLMaxRange = f;
  // Copies only (the menus these items follow are built when they open), told to no other task.
  static const char* const keys[] = {"SAC1", "SAC2", "SAC3", "SAC4", "SACD", "SACT", "SACI", "SACL", "SABC", "SABI",
                                     "SABA", "SAHL", "SAVC", "SAVI", "SAVA", "SAVL", "SACG", "SCDC", "SACB", "SACE",
                                     "SARA", "SARC", "SARD", "SARE", "SARL", "SART", "SARI", "SARH", "SARV", "SCCI"};
  for (const char* k : keys) {
    const FOURCHARID id = FOURCC(k[0], k[1], k[2], k[3]);
    U32 v = 0;
    // The quiet table is tried first and the overlay table second, the same order as for a change.
    // SACH and SCCR must stay out of the list, because the quiet table answers them with menu work
    // or a database write.
    if (H_DATABASE_bFetchU32(id, &v, nullptr, nullptr) && !s_liveMapQuiet(id, v)) s_liveMapCopy(id, v);
  }
  BOOLEAN b = FALSE;
  // These three are set directly, since passing them to s_liveMap would also run the menu and
  // right-pane calls tied to their changes.
  if (H_DATABASE_bFetchBoolean(FCC("SABL"), &b, nullptr, nullptr)) s.bBottomLayer = b ? TRUE : FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SABR"), &b, nullptr, nullptr)) s.bRighPaneBottomLayer = b ? TRUE : FALSE;
  if (H_DATABASE_bFetchBoolean(FCC("SARO"), &b, nullptr, nullptr)) s.bShowDPLRightPaneData = b ? TRUE : FALSE;
  s.bDPLSettingUpdated = TRUE;  // nothing drawn yet: no redraw asked
}

// 'SDz'n and 'SDU'n of a preset 0 to 2: copied to the live map's main and right-pane show items.
static bool s_presetFamily(FOURCHARID id, U32 v)
{
  const char c0 = (char)FCC_cChar(id, 0), c1 = (char)FCC_cChar(id, 1), c2 = (char)FCC_cChar(id, 2);
  const char n = (char)FCC_cChar(id, 3);
  // The test covers the whole key, so SDz2 is taken and SDz3 is left for the later handlers.
  if (c0 != 'S' || c1 != 'D' || (c2 != 'z' && c2 != 'U') || n < '0' || n > '2') return false;
  // A change of SDz1 is written on to SACH and one of SDU1 to SARO; the copies in s_state follow
  // when those items are handled.
  H_DATABASE_bUpdateValueBoolean(c2 == 'z' ? FCC("SACH") : FCC("SARO"), v ? TRUE : FALSE, P_NORMAL);
  return true;
}

// ---- navigation, view and system keys ----

static void s_driftAlarm(void)
{
  S32 lat = 0, lon = 0;
  BOOLEAN bLatValid = FALSE, bLonValid = FALSE;
  // Both coordinates have to be present and marked valid. If not, the error is shown and IDLT and
  // IDLN keep the earlier position.
  const bool fix = H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &bLatValid, nullptr) &&
                   H_DATABASE_bFetchS32(FCC("ILON"), &lon, &bLonValid, nullptr) && bLatValid && bLonValid;
  if (!fix) {
    T_NAV_vSetNavUIError(s_txtGPSFixRequired);
    return;
  }
  H_DATABASE_bUpdateEverythingS32(FCC("IDLT"), lat, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("IDLN"), lon, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

static void s_iceMode(BOOLEAN bIce)
{
  // Set before the defaults are loaded, so code that runs during the loading already sees the new
  // mode.
  g_NAV_bInIceMode.store(bIce != FALSE);
  T_NAV_vSetDefaultSettings(TRUE);
  H_DATABASE_bUpdateEverythingU32(FCC("SWDI"), bIce ? (U32)WAYPOINT_ICE_ICON : 0u, P_NORMAL, D_UNKNOWN, nullptr,
                                  DB_NEVER_STALE);
  // Signalled after the defaults and the default icon have been written, so that the update finds
  // both.
  L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  log_me("[%d]%s: ice mode change done", __LINE__, __func__);
}

static void s_depthUnit(U32 u32Unit)
{
  s_state.u32CurrentDepthUnit = u32Unit;
  // The lake map has its own unit codes: 0 for feet, 2 for fathoms and 1 for everything else,
  // including metres.
  T_NAV_LAKEMAP_vSetUnitType(u32Unit == U_FEET ? 0 : u32Unit == U_FATHOMS ? 2 : 1);
  T_NAV_vDPLContourIntervalsMenu();
  // The vector chart's contour menus show their depths in the new unit.
  const U32 preset = s_u32("SCCS");
  BOOLEAN bContours = FALSE;
  // The preset test comes before the key is built, so only SCL0 to SCL2 are read. The menus are
  // rebuilt only on the vector chart and only with its contour lines switched on.
  if (T_NAV_u32GetMapSource() == NAV_MAP_SOURCE_VECTOR && preset < PRESETS &&
      H_DATABASE_bFetchBoolean(FOURCC('S', 'C', 'L', (char)('0' + preset)), &bContours, nullptr, nullptr) && bContours)
    T_NAV_vSetupDepthContourLinesMenus(TRUE);
}

static void s_currentMenu(U32 u32Menu)
{
  s_state.eCurrentMenu = u32Menu;
  // Any open menu selects cursor key mode 1, and closing the last one returns to mode 3.
  s_pfnCursorMode(u32Menu != NO_MENU ? 1 : 3);
}

// Registers the chart keys on entering a navigation view and removes them on leaving.
// bKeysRegistered makes repeated calls in the same kind of view do nothing, so a registration is
// not doubled.
static void s_chartKeys(bool bNavView)
{
  if (bNavView && !s_state.bKeysRegistered) {
    U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_ZOOM_IN | KEY_BIT_ZOOM_OUT, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY,
                             REGISTER_VIEW);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_INFO, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
    s_state.bKeysRegistered = TRUE;
  } else if (!bNavView && s_state.bKeysRegistered) {
    // CHART_KEYS has to name every key bit registered above; one missing from it would stay
    // registered outside the navigation views.
    U_KEYBOARD_bUnregisterKeys(M_NAV, CHART_KEYS);
    s_state.bKeysRegistered = FALSE;
  }
}

// Ends cursor operation completely: the active flag, the exit key and the waypoint under the
// cursor go together, so no later reader finds a cursor waypoint without a cursor.
static void s_cursorOff(void)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("ICAC"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_KEYBOARD_bUnregisterKeys(M_NAV, KEY_BIT_EXIT);
  H_DATABASE_bUpdateEverythingU32(FCC("ICWP"), NAV_NO_WAYPOINT, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

static void s_resetZoomItems(void)
{
  for (const char* k : {"KZMC", "KZLC", "KTMC", "KTLC", "OMCC", "OLCC"})
    H_DATABASE_bUpdateEverythingU32(s_id(k), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (const char* k : {"KSMC", "KSLC", "OLPC", "OMPC"})
    H_DATABASE_bUpdateEverythingFloat(s_id(k), 0.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (const char* k : {"OMLC", "OLLC"})
    H_DATABASE_bUpdateEverythingFloat(s_id(k), -380.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // Asked for once, after the last item has been written, so the generator does not work from a
  // half-reset set.
  U_MAPGENERATOR_bSetDplUpdated();
}

static const char* s_depthUnitText(U32 u32Unit)
{
  return u32Unit == U_FEET ? "ft" : u32Unit == U_FATHOMS ? "fa" : "m";
}

// Once per entry into a navigation view: a non-zero water-level offset is pointed out.
static void s_waterLevelWarning(LAYER_ID eView)
{
  const bool navView = T_NAV_bIsMyView(eView, SPLIT_RIGHT_WINDOW) || T_NAV_bIsMyView(eView, SPLIT_LEFT_WINDOW);
  // Leaving the navigation views re-arms the warning. Moving from one navigation view to another
  // keeps the flag and shows nothing again.
  if (!navView) {
    s_state.bWaterOfsetCheck = FALSE;
    return;
  }
  if (s_state.bWaterOfsetCheck) return;
  // Set before the offset is read, so a missing or zero offset also uses up the check for this
  // entry.
  s_state.bWaterOfsetCheck = TRUE;
  F32 metres = 0.0f;
  if (!H_DATABASE_bFetchFloat(FCC("SCLO"), &metres, nullptr, nullptr)) return;
  // A copy of 0 means no unit change has been handled yet; the item itself is then read, with feet
  // as the fallback.
  const U32 unit = s_state.u32CurrentDepthUnit ? s_state.u32CurrentDepthUnit : s_u32("YUDP", (U32)U_FEET);
  const double shown = dConvertFromInternal(metres, D_DEPTH, (UNIT_TYPE)unit);
  // Rounds to the nearest whole unit away from zero and stays silent at 0: 0.4 gives no message,
  // while -0.6 counts as -1 and does.
  if ((long)(shown < 0 ? shown - 0.5 : shown + 0.5) == 0) return;
  const char* text = s_txtWaterLevelOffsetSet[0];
  char message[96];
  // Everything before the brace is kept and the placeholder is replaced by value and unit: 2.95 in
  // feet gives "Water Level Offset is set to 3ft". The text therefore has to contain a brace.
  const int n = (int)(strchr(text, '{') - text);
  snprintf(message, sizeof message, "%.*s%.0f%s", n, text, shown, s_depthUnitText(unit));
  s_pfnBasicMessage(message, WATER_LEVEL_SECONDS);
}

static void s_viewChanged(FOURCHARID id)
{
  // The view is asked for instead of being taken from the message, because two different keys,
  // CVEW and CVAS, lead here.
  const LAYER_ID view = U_VIEW_eCurrentView();
  s_chartKeys(T_NAV_bIsMyView(view, UNKNOWN_SPLIT) != FALSE);
  // The pilot book view keeps the cursor and its waypoint; every other view starts without them.
  if (view != CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY) s_cursorOff();
  // A change of CVAS settles the keys and the cursor only. Resetting the zoom items and the
  // water-level message belong to a real change of view.
  if (id != FCC("CVEW")) return;
  T_NAV_vViewChangedForCursorTo(view);
  s_resetZoomItems();
  s_waterLevelWarning(view);
}

static void s_systemState(U32 u32State)
{
  s_state.eCurrentState = u32State;
  // Published a second time as an atomic, for readers that do not go through s_state.
  g_NAV_eCurrentState.store(u32State);
  if (u32State == STATE_SIMULATION || u32State == STATE_POINT_OF_SALE) T_NAV_vInitSimulation();
  if (u32State == STATE_PLAYBACK) {
    T_NAV_vStopNavigating(TRUE, nullptr);
    H_DATABASE_bUpdateEverythingU32(FCC("IPFI"), IPFI_PLAYBACK, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    // The track is cleared only on entering playback; the same state reported again finds
    // eLastState equal and leaves the track being played alone.
    if (s_state.eLastState != STATE_PLAYBACK) {
      L_MUTEX_LockWait(RES_NAV_DATA);
      U_NAV_vClearTrack(&g_NAV_CurrentTrack.tHeader);
      L_MUTEX_Unlock(RES_NAV_DATA);
    }
  } else if (s_state.eLastState == STATE_PLAYBACK) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_NVRAM_vScanCurrentTrack(&g_NAV_CurrentTrack);
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  // Has to stay last, because the tests above compare the new state with the previous one.
  s_state.eLastState = u32State;
}

// 'CLWC': the last-waypoint menu once; "Cursor To" follows the store.
static void s_lastWaypoint(void)
{
  if (!T_NAV_bLastWaypointMenuCreated()) T_NAV_vRegister_Last_Waypoint_Menu();
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
}

// 'IPNE': the menus whose entries follow the autopilot switch are built again.
static void s_autopilotAllowed(void)
{
  // Noted before the rebuilding, so the last-waypoint menu is made again only if it existed.
  const bool lastWaypoint = T_NAV_bLastWaypointMenuCreated() != FALSE;
  T_NAV_vUnregister_CursorTo_Waypoint_Menu();
  T_NAV_vUpdateCursorToWaypointMenuRegistration();
  if (lastWaypoint) {
    T_NAV_vUnregister_Last_Waypoint_Menu();
    T_NAV_vRegister_Last_Waypoint_Menu();
  }
  const U32 cursorWaypoint = s_u32("ICWP", NAV_NO_WAYPOINT);
  // A waypoint under the cursor is set once more, so that what depends on it follows the new
  // switch position as well.
  if (cursorWaypoint != NAV_NO_WAYPOINT) T_NAV_vUpdateCursorWaypoint(cursorWaypoint);
}

static bool s_navigationKey(FOURCHARID id, U32 v, F32 f)
{
  switch (id) {
    case FCC("CNDA"): s_driftAlarm(); return true;
    case FCC("SNHL"): s_state.bHeadingLine = v ? TRUE : FALSE; return true;
    case FCC("SICE"): s_iceMode(v ? TRUE : FALSE); return true;
    case FCC("YUDP"): s_depthUnit(v); return true;
    case FCC("SLNG"): s_state.u32CurrentLanguage = v; return true;
    case FCC("CMNU"): s_currentMenu(v); return true;
    case FCC("CVEW"): case FCC("CVAS"): s_viewChanged(id); return true;
    case FCC("CCST"): s_systemState(v); return true;
    case FCC("IERD"): T_NAV_vRegisterNetworkOnce(); return true;
    case FCC("CCRT"): T_NAV_vRegister_Current_Traveling_Route_Menu(); return true;
    case FCC("CLRT"): T_NAV_vRegister_Last_Saved_Route_Menu(); return true;
    case FCC("CLWC"): s_lastWaypoint(); return true;
    case FCC("IPNE"): s_autopilotAllowed(); return true;
    case FCC("IP30"): s_state.bCorvioVer3 = v ? TRUE : FALSE; return true;
    case FCC("IPID"): case FCC("IPIO"): T_NAV_vShiftMoveCopyTrailix(); return true;
    case FCC("SCLO"):
      s_state.fTKWaterLevelOffset = f;
      T_NAV_CORVIO_vWaterLevelOffsetChanged(f);
      return true;
    case FCC("CSL0"): case FCC("CSL1"):
      T_NAV_vFollowSlotTypes();
      T_NAV_vUpdateChartMenu();
      return true;
    case FCC("CSD0"): case FCC("CSD1"): T_NAV_vCardsPresentChanged(); return true;
    case FCC("IPEN"): T_NAV_vFollowPremiumChart(v ? TRUE : FALSE); return true;
    case FCC("SPCO"): T_NAV_vFollowAerialOverlay(); return true;
    case FCC("IPPB"): T_NAV_vFollowPilotBook(v ? TRUE : FALSE); return true;
    case FCC("SCSL"):
      T_NAV_vRefreshBirdEyesViews();
      T_NAV_vUpdateChartMenu();
      return true;
    default: return false;
  }
}

// ---- chart menus that follow their controlling items ----

static bool s_chartMenus(FOURCHARID id, U32 v, F32 f)
{
  // A range item handled here is finished: neither the menus nor the overlay are told about it.
  if (T_NAV_CHART_MENUS_bKeepRangeApart(id, f)) return true;
  // Matches SH10, SH20, SH30, SH40 and SHP0. The last character has to be 0, so SH21 does not
  // count.
  const bool highlight = FCC_cChar(id, 0) == 'S' && FCC_cChar(id, 1) == 'H' && FCC_cChar(id, 3) == '0' &&
                         ((FCC_cChar(id, 2) >= '1' && FCC_cChar(id, 2) <= '4') || FCC_cChar(id, 2) == 'P');
  // Both handlers are called before their results are combined, because a key may concern both;
  // joining the calls with an or would skip the second once the first had claimed it.
  const bool menus = T_NAV_CHART_MENUS_bHandleChange(id, v) != FALSE;
  const bool source = T_NAV_CHART_SOURCE_bHandleChange(id, v) != FALSE;
  if (menus || source) {
    // The live-map overlay is told only for the highlight keys and SDH0; the other chart keys end
    // with their menus.
    if (highlight || id == FCC("SDH0")) s_overlayChanged();
    return true;
  }
  return false;
}

// ---- sonar combination views ----

static bool s_360Present(void)
{
  BOOLEAN bSonar = FALSE;
  H_DATABASE_bFetchBoolean(FCC("ISEN"), &bSonar, nullptr, nullptr);
  // The elements reported through ELPM count only while ISEN is set, those through ENPM always.
  // The 360 source is present if either set contains it and YST4 is not zero.
  const U32 elements = s_state.u32ElementsNPM | (bSonar ? s_state.u32ElementsLPM : 0);
  return s_u32("YST4") != 0 && T_NAV_tSonarCalls().pfnGetElementBit(elements, SONAR_SOURCE_360) != 0;
}

// Brings all four kinds of sonar display in line with the switch. Off disables every one; on
// enables those whose YST item is not zero, with 360 also needing its element bit.
static void s_sonarOn(BOOLEAN bOn)
{
  const U32 t2D = s_u32("YST1"), tDI = s_u32("YST2"), tSI = s_u32("YST3");
  T_NAV_vEnableSonar2DDisplays(bOn && t2D != 0, t2D);
  T_NAV_vEnableSonarDIDisplays(bOn && tDI != 0, tDI);
  T_NAV_vEnableSonarSIDisplays(bOn && tSI != 0, tSI);
  T_NAV_vEnableSonar360Displays(bOn && s_360Present());
}

static bool s_sonarKey(FOURCHARID id, U32 v)
{
  switch (id) {
    case FCC("YST1"): T_NAV_vEnableSonar2DDisplays(v != 0, v); return true;
    case FCC("YST2"): T_NAV_vEnableSonarDIDisplays(v != 0, v); return true;
    case FCC("YST3"): T_NAV_vEnableSonarSIDisplays(v != 0, v); return true;
    case FCC("YST4"): T_NAV_vEnableSonar360Displays(v != 0); return true;
    case FCC("ISEN"): s_sonarOn(v ? TRUE : FALSE); return true;
    // The element words are only kept here; s_360Present uses them when ISEN next changes.
    case FCC("ELPM"): s_state.u32ElementsLPM = v; return true;
    case FCC("ENPM"): s_state.u32ElementsNPM = v; return true;
    default: return false;
  }
}

// Entry point for changed items. The order matters because the first handler to claim a key ends
// the search: chart selection, autopilot, navigation, sonar, quiet copies and presets come before
// the chart menus and the live map.
void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMessage)
{
  const FOURCHARID id = pMessage->FourCharId;
  // The value is taken in both forms before its type is known; each handler uses the one that
  // suits its key.
  const U32 v = pMessage->dbValue.u32Val;
  const F32 f = pMessage->dbValue.fVal;
  if (T_NAV_bHandleChartSelectItem(id, v)) return;
  if (T_NAV_CORVIO_bHandleNewData(pMessage) || s_navigationKey(id, v, f) || s_sonarKey(id, v) || s_liveMapQuiet(id, v) ||
      s_presetFamily(id, v))
    return;
  if (s_chartMenus(id, v, f)) return;
  s_liveMap(id, v, f);
}
