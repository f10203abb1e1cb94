// The radar view task (see the header): its start, mail, the items it follows and owns, the
// views and layers it registers, the radar states, the range keys and the predicates of the
// other tasks. The range markers and the angle edits are t_radar_markers and t_radar_adjust, the
// menus t_radar_menu, the messages and timers t_radar_message.
#include "t_radar_view.h"

#include <math.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>

#include "gp_navig.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_chart_view.h"
#include "t_info.h"
#include "t_info_seam.h"
#include "t_menu_seam.h"
#include "t_nav_radar_seam.h"
#include "t_radar_cursor.h"
#include "t_radar_data.h"
#include "t_radar_adjust.h"
#include "t_radar_markers.h"
#include "t_radar_menu.h"
#include "t_radar_message.h"
#include "t_radar_readout.h"
#include "t_radar_view_draw.h"
#include "t_radar_view_int.h"
#include "t_startup.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_shutdown.h"
#include "u_wstring.h"

// The masks are single bits that combine: KEYS_CURSOR_EXIT is 0x8 | 0x200 = 0x208, and KEYS_ALL is
// 0x8 + 0x10 + 0x20 + 0x40 + 0x200 = 0x278, the union of the five keys. A new key has to be added
// to KEYS_ALL too, or s_registerKeys would leave it registered when the radar view goes away.
enum : U32 {
  KEY_EXIT = 0x8,
  KEY_CURSOR = 0x10,
  KEY_ZOOM_IN = 0x20,
  KEY_ZOOM_OUT = 0x40,
  KEY_INFO = 0x200,
  KEYS_ZOOM = KEY_ZOOM_IN | KEY_ZOOM_OUT,
  KEYS_CURSOR_EXIT = KEY_EXIT | KEY_INFO,  // 0x208
  KEYS_ALL = 0x278,
  PRIORITY_STORED = 15,  // a default that leaves a stored value alone
};

// Ring count for each range index (item SRRI), one table for each radar family. The two lengths,
// 17 and 16, are repeated as literal bounds in T_RADAR_u32RingsOfIndex and have to change together
// with the tables.
static const U8 s_au8NumberOfRangeRings[17] = {2, 2, 2, 3, 4, 6, 8, 6, 8, 6, 8, 6, 8, 6, 8, 6, 8};
static const U8 s_au8NumberOfRangeRings_Chirp[16] = {1, 1, 4, 2, 4, 3, 4, 6, 4, 6, 4, 6, 4, 6, 4, 6};

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtRadarView, "Radar View");
T27(s_txtComboView, "Chart/Radar Combo View");
T27(s_txtSimulation, "Simulation");
T27(s_txtPointOfSale, "Optional Accessory Required to Support This View");

// ---- Task state ----
static RADAR_VIEW_STATE s_state;
static std::atomic<U32> s_u32ModelCode{0};
// The state is compared by order as well as by equality (below READY, above STANDBY), so the order
// of the RADAR_STATE values matters to the menu and message logic here.
static std::atomic<U32> s_eRadarState{RADAR_STATE_NOT_PRESENT};
static U32 s_u32SystemState = 0;
static BOOLEAN s_bRunSystemFlag = FALSE;
static std::atomic<BOOLEAN> s_bPOS_mode{FALSE};
static BOOLEAN s_bICEOn = FALSE;
static BOOLEAN s_bUnitFound = FALSE;
// Taken from item SRCX and forced TRUE in the simulation and point-of-sale states. While it is
// TRUE, a chirp radar that goes offline loses its menus but keeps its registered views.
static BOOLEAN s_bRadarEverConnected = FALSE;
static BOOLEAN s_bViewSetup = FALSE;
// Keeps T_RADAR_vUnitFound from building the menus again at each report. A changed model code or
// an offline radar clears it, so that the next online report builds them anew.
static BOOLEAN s_bMenusSetup = FALSE;
static U32 s_u32RangeIdx = 0;
// The starting range, ring count and interval agree with each other: 0.125 NM over 2 rings is
// 0.0625 NM for each ring.
static std::atomic<float> s_fRadarRangeInNM{0.125f};
static std::atomic<U32> s_u8NumberOfRangeRings{2};
static std::atomic<float> s_fRadarRangeInterval{0.0625f};
static SECTOR_BLANKING_STATE s_eSectorBlankingState = SECTOR_BLANKING_STATE_NONE;
static BOOLEAN s_bKeysRegistered = FALSE;
static LAYER_ID s_eCurrentView = NO_VIEW_PRIORITY;

// The last valid position of the scale, in degrees, and whether there has been one.
static std::mutex s_scaleLock;
static double s_dScaleLat = 0, s_dScaleLon = 0;
static bool s_bScalePosition = false;

RADAR_VIEW_STATE* T_RADAR_pViewState(void) { return &s_state; }
U32 T_RADAR_u32ModelCode(void) { return s_u32ModelCode.load(); }
RADAR_STATE T_RADAR_eRadarState(void) { return (RADAR_STATE)s_eRadarState.load(); }
BOOLEAN T_RADAR_bChirp(void) { return U_RADAR_SERVER_CHIRP_bIsQarvelRadar(s_u32ModelCode.load()); }
// Counterpart of T_RADAR_bChirp for the other radar family. Both test the stored model code, so a
// new code must be stored before either is asked. A code that belongs to neither family makes both
// FALSE.
static BOOLEAN s_pulse(void) { return U_RADAR_SERVER_bIsKorvanRadar(s_u32ModelCode.load()); }
float T_RADAR_fRangeInNM(void) { return s_fRadarRangeInNM.load(); }
float T_RADAR_fRingInterval(void) { return s_fRadarRangeInterval.load(); }
U32 T_RADAR_u32Rings(void) { return s_u8NumberOfRangeRings.load(); }

// An index past the end of the table gives 0 rather than reading beyond it. Callers must therefore
// test the result before dividing a range by it.
U32 T_RADAR_u32RingsOfIndex(BOOLEAN bChirp, U32 u32Index)
{
  if (bChirp) return u32Index < 16 ? s_au8NumberOfRangeRings_Chirp[u32Index] : 0;
  return u32Index < 17 ? s_au8NumberOfRangeRings[u32Index] : 0;
}

static void s_fatal(const char* pcText)
{
  ERROR_error(__FILE__, __LINE__, pcText);
  U_RESET_vReset(FALSE, FALSE);
}

static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// ---- Scale ----
float T_RADAR_fCalcPixelsPerMM(void)
{
  float lat = 0, lon = 0;
  // The lock keeps latitude, longitude and the valid flag together as one set, since a caller in
  // another thread could otherwise combine a new latitude with an old longitude.
  std::lock_guard<std::mutex> hold(s_scaleLock);
  if (RADAR_bFetchFloat("ILTD", &lat) && RADAR_bFetchFloat("ILND", &lon)) {
    s_dScaleLat = lat, s_dScaleLon = lon;
    s_bScalePosition = true;
  }
  float range = 0;
  // The stored range is refreshed here, even when no position is known yet. s_rings and
  // T_RADAR_fRefreshRange rely on this side effect.
  if (RADAR_bFetchFloat("CRRG", &range)) s_fRadarRangeInNM.store(range);
  // Returns 0 until the first valid position. After that, a failed fetch falls back on the last
  // good position, so the scale survives a lost fix.
  if (!s_bScalePosition) return 0.0f;
  // The second point lies one range due north of the first. A minute of latitude is about one
  // nautical mile, so range / 60 is the offset in degrees: 6 NM gives 0.1 degree. Both points
  // share the longitude, which leaves the distance in y alone.
  POSITION a = {s_dScaleLat, s_dScaleLon}, b = {s_dScaleLat + s_fRadarRangeInNM.load() / 60.0, s_dScaleLon};
  POINT pa = {}, pb = {};
  nv_DegrToMeter(&a, &pa);
  nv_DegrToMeter(&b, &pb);
  const S32 dy = pb.y - pa.y;
  // The scale is 240 divided by the projected north-south distance, with the sign dropped so that
  // the direction of the y axis does not matter. A range too small to move y by one unit gives 0
  // instead of a division by zero.
  return dy == 0 ? 0.0f : fabsf(240.0f / (float)dy);
}

// Rings of the range index, the ring interval and the scale.
static void s_rings(void)
{
  // The index selects the count for a known radar family; with any other model the present count
  // is kept.
  const U32 n = s_pulse() ? T_RADAR_u32RingsOfIndex(FALSE, s_u32RangeIdx)
                          : T_RADAR_bChirp() ? T_RADAR_u32RingsOfIndex(TRUE, s_u32RangeIdx) : s_u8NumberOfRangeRings.load();
  s_u8NumberOfRangeRings.store(n);
  // Called for its side effect, not its result: it loads the current range from CRRG. It has to
  // run before the next line, or the interval would be worked out from the previous range. With 6
  // NM and 4 rings the interval becomes 1.5 NM.
  T_RADAR_fCalcPixelsPerMM();
  if (n != 0) s_fRadarRangeInterval.store(s_fRadarRangeInNM.load() / (float)n);
}

float T_RADAR_fRefreshRange(void)
{
  U32 idx = 0;
  // Takes the index straight from the database instead of s_u32RangeIdx, so the result does not
  // wait for the SRRI mail to be handled. If the item cannot be fetched, the present count stands.
  const U32 n = RADAR_bFetchU32("SRRI", &idx) ? T_RADAR_u32RingsOfIndex(T_RADAR_bChirp(), idx) : s_u8NumberOfRangeRings.load();
  const float ppm = T_RADAR_fCalcPixelsPerMM();
  // With an unknown model, or an index outside the table, the ring count and interval stay as they
  // were, while the scale is still returned.
  if (n != 0 && (s_pulse() || T_RADAR_bChirp())) {
    s_u8NumberOfRangeRings.store(n);
    s_fRadarRangeInterval.store(s_fRadarRangeInNM.load() / (float)n);
  }
  return ppm;
}

// ---- Predicates ----
static LAYER_ID s_view(LAYER_ID e) { return e == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : e; }
static SPLIT_WINDOW_TYPE s_split(SPLIT_WINDOW_TYPE e) { return e == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : e; }

// In the combo view the radar has the right pane, so that view counts only with the right split.
// UNKNOWN arguments stand for the view and split current at the time of the call.
BOOLEAN T_RADAR_bIsMyRadarView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const LAYER_ID v = s_view(eView);
  if (v == RADAR_VIEW_PRIORITY) return TRUE;
  return v == RADAR_PLUS_CHART_VIEW_PRIORITY && s_split(eSplit) == SPLIT_RIGHT_WINDOW ? TRUE : FALSE;
}

BOOLEAN T_RADAR_bIsMyRadarSplitView(LAYER_ID eView)
{
  // Stricter than T_RADAR_bIsMyRadarView: the full-screen radar view gives FALSE, and the split
  // tested is the current one even when the caller names a view.
  return s_view(eView) == RADAR_PLUS_CHART_VIEW_PRIORITY && U_VIEW_eCurrentSplit() == SPLIT_RIGHT_WINDOW ? TRUE : FALSE;
}

BOOLEAN T_RADAR_bIsMyRadarInfoView(LAYER_ID eView) { return T_RADAR_bIsMyRadarView(eView, UNKNOWN_SPLIT); }

void T_RADAR_vSetAisConnected(BOOLEAN bConnected) { s_state.bAisConnected.store(bConnected ? TRUE : FALSE); }

// ---- Keys ----
static void s_registerKeys(void)
{
  // Acts on a change of ownership and not on each call, so repeated view or split reports register
  // nothing twice. The release uses KEYS_ALL because the exit and info keys may have been added by
  // T_RADAR_vReclaimViewKeys, outside this function's flag.
  const bool mine = T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT) != FALSE;
  if (mine && !s_bKeysRegistered) {
    U_KEYBOARD_bRegisterKeys(M_RADAR, KEYS_ZOOM, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    U_KEYBOARD_bRegisterKeys(M_RADAR, KEY_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
    s_bKeysRegistered = TRUE;
  } else if (!mine && s_bKeysRegistered) {
    U_KEYBOARD_bUnregisterKeys(M_RADAR, KEYS_ALL);
    s_bKeysRegistered = FALSE;
  }
}

void T_RADAR_vReclaimViewKeys(void)
{
  // Takes the cursor key again for the radar view without touching s_bKeysRegistered. Exit and
  // info are taken only while a cursor is active (ICAC); otherwise the radar view leaves them
  // alone.
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return;
  U_KEYBOARD_bRegisterKeys(M_RADAR, KEY_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
  if (RADAR_bTrue("ICAC"))
    U_KEYBOARD_bRegisterKeys(M_RADAR, KEYS_CURSOR_EXIT, KEY_DOWN, TRUE, TRUE, NOT_CURSOR_KEY, REGISTER_VIEW);
}

// A radar view (160 or 60) is the current view: the cursor active in it can be the radar's.
static bool s_bRadarViewShown = false;

// Ends the cursor by releasing exit and info and clearing ICAC. The zoom and cursor keys stay
// registered, so the user can go on zooming or start the cursor again.
static void s_leaveCursor(void)
{
  U_KEYBOARD_bUnregisterKeys(M_RADAR, KEYS_CURSOR_EXIT);
  H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), FALSE, P_NORMAL);
}

// Index of range r in the first n entries of table t, or -1.
static S32 s_index(const float* t, U32 n, float r)
{
  // The comparison is exact, so a range is found only if it equals a table entry bit for bit. Any
  // other value gives -1, and s_rangeStep then writes no new range.
  for (U32 k = 0; k < n; ++k)
    if (t[k] == r) return (S32)k;
  return -1;
}

// Only the database item changes here. The task's own copy of the range follows when the scale is
// next calculated.
static void s_writeRange(float r) { H_DATABASE_bUpdateValueFloat(FCC("CRRG"), r, P_NORMAL); }

static void s_rangeStep(bool bIn)
{
  float r = 0;
  if (!RADAR_bFetchFloat("CRRG", &r)) {
    s_click(false);
    return;
  }
  const bool chirp = T_RADAR_bChirp() != FALSE;
  const U32 model = s_u32ModelCode.load();
  const float* t = chirp ? s_RadarRangeInNMTable_Chirp : s_RadarRangeInNMTable;
  // The number of usable entries depends on the model: 16 for a chirp radar, 17 for model 10, 16
  // for model 14 and 14 for the rest. It limits zooming out, since the last usable entry is t[n -
  // 1].
  const U32 n = chirp ? 16 : model == 10 ? 17 : model == 14 ? 16 : 14;
  const S32 k = s_index(t, n, r);
  if (bIn) {
    // Zooming in steps down the table and zooming out steps up. At either end the key gets the bad
    // click and nothing is written; with n = 14, for example, zooming out stops at t[13].
    if (r <= t[0]) return s_click(false);
    if (k > 0) s_writeRange(t[k - 1]);
  } else {
    if (r >= t[n - 1]) return s_click(false);
    if (k >= 0 && k < (S32)n - 1) s_writeRange(t[k + 1]);
  }
  s_click(true);
}

void T_RADAR_vHandleKey(const MSG_KEY_CHANGE* m)
{
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return;
  // An edit in progress takes the keys first: the heading line, the sector, a marker; then the
  // tune-failure and trigger-delay messages.
  if (T_RADAR_bHandleHeadingLineAdjustmentKeys(m) || T_RADAR_bHandleSectorBlankingKeys(m) ||
      T_RADAR_bHandleEblVrmKeys(m) || T_RADAR_bHandleMessageKeys(m))
    return;
  switch (m->key) {
    case KEY_EXIT:
      if (RADAR_bTrue("ICAC")) s_leaveCursor();
      s_click(true);
      break;
    case KEY_INFO:
      if (RADAR_bTrue("ICAC")) T_RADAR_vDropEblVrmAtCursor();
      else s_click(false);
      break;
    case KEY_CURSOR: T_RADAR_vHandleCursor(m->cursor, (S32)m->count, TRUE); break;
    case KEY_ZOOM_IN: s_rangeStep(true); break;
    case KEY_ZOOM_OUT: s_rangeStep(false); break;
    default: break;
  }
}

// ---- Views ----
static void s_registerViews(void)
{
  // Both views use the same captions: the accessory text at the point of sale, the simulation text
  // otherwise. The mode is read once, so the two views cannot differ within one registration.
  const bool pos = s_bPOS_mode.load() != FALSE;
  const DB_TEXT_TABLE caption = pos ? s_txtPointOfSale : s_txtSimulation;
  H_DATABASE_bUpdateEverythingBoolean(FCC("SVRD"), TRUE, P_NORMAL, D_UNKNOWN, s_txtRadarView, DB_NEVER_STALE);
  U_VIEW_bRegisterLayer(T_RADAR_vDrawView, RADAR_VIEW_PRIORITY, USED_BY_NONE, 0, FCC("SVRD"), TRUE, nullptr, caption,
                        s_txtPointOfSale);
  U_VIEW_bRegisterLayer(T_RADAR_vDrawRadarInfoLayer, INFO_RADAR_LAYER, RADAR_VIEW_PRIORITY, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SVRC"), TRUE, P_NORMAL, D_UNKNOWN, s_txtComboView, DB_NEVER_STALE);
  // The combo view is two registrations of the same view, radar on the right and chart on the
  // left, sharing the items SVRC and SZRC. s_unregisterViews has to remove both halves.
  U_VIEW_bRegisterLayerSplit(T_RADAR_vDrawView, RADAR_PLUS_CHART_VIEW_PRIORITY, USED_BY_NONE, 0, FCC("SVRC"), TRUE,
                             nullptr, caption, s_txtPointOfSale, SPLIT_RIGHT_WINDOW, FCC("SZRC"));
  U_VIEW_bRegisterLayerSplit(T_CHART_vDrawChartView, RADAR_PLUS_CHART_VIEW_PRIORITY, USED_BY_NONE, 0, FCC("SVRC"), TRUE,
                             nullptr, caption, s_txtPointOfSale, SPLIT_LEFT_WINDOW, FCC("SZRC"));
  U_VIEW_bRegisterLayer(T_RADAR_vDrawRadarInfoLayer, INFO_CHART_RADAR_LAYER, RADAR_PLUS_CHART_VIEW_PRIORITY, 0, 0, TRUE,
                        nullptr, nullptr, nullptr);
  U_MENU_bRegisterSwiftelMenu(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  s_bViewSetup = TRUE;
}

static void s_unregisterViews(void)
{
  U_VIEW_bUnRegisterLayerSplit(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  U_VIEW_bUnRegisterLayerSplit(RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  U_VIEW_bUnRegisterLayer(INFO_CHART_RADAR_LAYER);
  H_DATABASE_bUpdateValueBoolean(FCC("SVRC"), FALSE, P_NORMAL);
  U_VIEW_bUnRegisterLayer(RADAR_VIEW_PRIORITY);
  U_VIEW_bUnRegisterLayer(INFO_RADAR_LAYER);
  // This layer is not among those s_registerViews sets up, but it is removed here too so that no
  // radar message outlives the radar views.
  U_VIEW_bUnRegisterLayer(RADAR_LOAD_MESSAGE_LAYER);
  H_DATABASE_bUpdateValueBoolean(FCC("SVRD"), FALSE, P_NORMAL);
  s_bViewSetup = FALSE;
}

void T_RADAR_vUnitFound(BOOLEAN bOnOffLine)
{
  s_bUnitFound = bOnOffLine;
  // With the SICE option on, the online flag is recorded but the views and menus are left
  // untouched.
  if (s_bICEOn) return;
  const bool chirp = T_RADAR_bChirp() != FALSE, pulse = s_pulse() != FALSE;
  if (bOnOffLine) {
    // Views and menus have separate flags because they can become due at different times. A chirp
    // radar in standby gets its views at once and its menus at a later call, when its state has
    // risen above standby; a pulse radar gets both in the same call.
    if (!s_bViewSetup) s_registerViews();
    if (s_bMenusSetup) return;
    // Both accessory menus are switched off first and then the matching one is switched on, so a
    // change of radar family does not leave the other family's menu behind.
    T_RADAR_vSetupAccessoryMenu(FALSE);
    T_RADAR_vSetupChirpAccessoryMenu(FALSE);
    if ((chirp && T_RADAR_eRadarState() > RADAR_STATE_STANDBY) || pulse) {
      if (chirp) {
        T_RADAR_vSetupChirpMenus();
        T_RADAR_vSetupChirpAccessoryMenu(TRUE);
      } else {
        T_RADAR_vSetupMenus();
        T_RADAR_vSetupAccessoryMenu(TRUE);
      }
      L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
      s_rings();
      s_bMenusSetup = TRUE;
    }
    return;
  }
  if (pulse) T_RADAR_vSetupAccessoryMenu(FALSE);
  if (chirp) {
    T_RADAR_vSetupChirpAccessoryMenu(FALSE);
    T_RADAR_vSetupChirpMenus();
    // The views go only if a chirp radar was never connected. One that was connected and is now
    // silent keeps its views, where the in-pane message can be shown.
    if (!s_bRadarEverConnected && s_bViewSetup) s_unregisterViews();
  }
  s_bMenusSetup = FALSE;
}

// ---- Defaults ----
// The sector state from the stored bounds; TRUE when it changed.
static bool s_sectorState(void)
{
  const SECTOR_BLANKING_STATE was = s_eSectorBlankingState;
  // One non-zero bound is enough for a sector to exist: start 0 with end 90 is a sector, while 0
  // and 0 means none.
  s_eSectorBlankingState = s_state.u32SectorBlankingStart.load() != 0 || s_state.u32SectorBlankingEnd.load() != 0
                               ? SECTOR_BLANKING_STATE_EXIST
                               : SECTOR_BLANKING_STATE_NONE;
  return was != s_eSectorBlankingState;
}

static void s_readMarkers(void)
{
  const char* keys[2][2] = {{"CRE1", "CRV1"}, {"CRE2", "CRV2"}};
  for (int i = 0; i < 2; ++i) {
    float v = 999.0f;
    // A marker that cannot be fetched gets 999.0f, the same value that T_RADAR_vSetDefaults writes
    // and that T_RADAR_vHandleNewData stores for an invalid item. The three places have to agree.
    s_state.fEbl[i].store(RADAR_bFetchFloat(keys[i][0], &v) ? v : 999.0f);
    v = 999.0f;
    s_state.fVrm[i].store(RADAR_bFetchFloat(keys[i][1], &v) ? v : 999.0f);
  }
}

static void s_readBool(const char* k, std::atomic<BOOLEAN>& to)
{
  U32 v = 0;
  // Only the lowest byte counts, and it must be exactly 1: 0x101 reads as TRUE, 2 as FALSE. If the
  // fetch fails, the member keeps its value.
  if (RADAR_bFetchU32(k, &v)) to.store((v & 0xFF) == 1 ? TRUE : FALSE);
}

static void s_readU32(const char* k, std::atomic<U32>& to)
{
  U32 v = 0;
  if (RADAR_bFetchU32(k, &v)) to.store(v);
}

void T_RADAR_vSetDefaults(BOOLEAN bSetFactoryDefaults)
{
  // A factory reset writes at normal priority and replaces the user's settings; an ordinary start
  // writes at PRIORITY_STORED, which fills in missing items and leaves stored ones alone. Either
  // way the members are loaded back from the database below, so they hold what it really contains.
  const U32 p = bSetFactoryDefaults ? (U32)P_NORMAL : (U32)PRIORITY_STORED;
  auto b = [&](const char* k, BOOLEAN v, U32 prio, DB_TEXT_TABLE name = nullptr) {
    H_DATABASE_bUpdateEverythingBoolean(RADAR_fcc(k), v, prio, D_UNKNOWN, name, DB_NEVER_STALE);
  };
  auto u = [&](const char* k, U32 v) { H_DATABASE_bUpdateEverythingU32(RADAR_fcc(k), v, p, D_UNKNOWN, nullptr, DB_NEVER_STALE); };
  auto f = [&](const char* k, float v) {
    H_DATABASE_bUpdateEverythingFloat(RADAR_fcc(k), v, p, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  };
  // Written at normal priority even on an ordinary start, so a TRUE left from an earlier run does
  // not announce a view that is not registered yet. s_registerViews sets it to TRUE.
  b("SVRD", FALSE, P_NORMAL, s_txtRadarView);
  b("SVRC", FALSE, p, s_txtComboView);
  H_DATABASE_bUpdateEverythingS32(FCC("SZRC"), 40, p, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  u("SRRC", 1);
  b("SRAO", TRUE, p);
  u("SRRO", RADAR_HEADUP);
  b("SRRR", TRUE, p);
  b("SRBS", TRUE, p);
  b("SRWO", TRUE, p);
  b("SRHV", TRUE, p);
  b("SRGG", TRUE, p);
  for (const char* k : {"CRE1", "CRE2", "CRV1", "CRV2"}) f(k, 999.0f);

  U32 v = 0;
  if (RADAR_bFetchU32("SRMC", &v)) s_u32ModelCode.store(v);
  s_readU32("SRRC", s_state.u32Palette);
  s_readBool("SRRR", s_state.bRangeRingOverlayOn);
  s_readBool("SRBS", s_state.bBearingScaleOn);
  // The model code and range index have to be loaded before s_rings, which uses the first to
  // choose the table and the second to look up the count.
  if (RADAR_bFetchU32("SRRI", &v)) s_u32RangeIdx = v;
  s_rings();
  s_readU32("SRRO", s_state.eOrientation);
  s_readBool("SRAO", s_state.bAisOverlayOn);
  s_readBool("SRWO", s_state.bNavigationOverlayOn);
  s_readU32("SRSB", s_state.u32SectorBlankingStart);
  s_readU32("SRSE", s_state.u32SectorBlankingEnd);
  s_sectorState();
  s_readU32("SDBO", s_state.eDataBoxOption);
  s_readBool("SRHV", s_state.bHeadingVectorOn);
  s_readBool("SRGG", s_state.bGainGaugeOn);
  s_readU32("CRTP", s_state.u32TimedTransmitPauseRemaining);
  s_bRadarEverConnected = RADAR_bTrue("SRCX") ? TRUE : FALSE;
  if (s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE) {
    // SVRD was just set to FALSE above. Without clearing this flag, T_RADAR_vUnitFound would take
    // the views as registered and leave the item FALSE.
    s_bViewSetup = FALSE;
    s_bMenusSetup = FALSE;
    s_bRadarEverConnected = TRUE;
    T_RADAR_vUnitFound(TRUE);
  }
  s_readMarkers();
  T_RADAR_vSetupEblVrmMenus();
  s_bICEOn = RADAR_bTrue("SICE") ? TRUE : FALSE;
}

// ---- Item changes ----
static void s_onModel(U32 v)
{
  if (v == 0) {
    log_me("[%d] %s model code 0 breaking\n", __LINE__, "T_RADAR_vHandleNewData");
    return;
  }
  // A different model needs other menus, so the flag is cleared before T_RADAR_vUnitFound is
  // called. A repeat of the same code leaves the menus in place.
  if (v != s_u32ModelCode.load()) s_bMenusSetup = FALSE;
  s_u32ModelCode.store(v);
  log_me("wdx [%d] %s SRMC = %d \n", __LINE__, "T_RADAR_vHandleNewData", (int)v);
  if (s_pulse()) {
    log_me("wdx [%d] %s setting up menus \n", __LINE__, "T_RADAR_vHandleNewData");
    T_RADAR_vUnitFound(TRUE);
    T_RADAR_vAddTuneMenu();
    T_RADAR_vAddMainBangSuppressionMenu();
    T_RADAR_vAddParkAntennaMenu();
    T_RADAR_vSetupMenus();
  } else if (T_RADAR_bChirp()) {
    log_me("wdx [%d] %s setting up Ravavuz menus \n", __LINE__, "T_RADAR_vHandleNewData");
    if (s_bRadarEverConnected) T_RADAR_vUnitFound(TRUE);
  }
}

static bool s_inRadarPane(void)
{
  // Looks at the view and not at the split, so the combo view counts even while the chart pane is
  // the current one.
  const LAYER_ID v = U_VIEW_eCurrentView();
  return v == RADAR_VIEW_PRIORITY || v == RADAR_PLUS_CHART_VIEW_PRIORITY;
}

static void s_onChirpState(U32 q)
{
  // The old state is kept because the switch overwrites it and the ready message depends on the
  // change. Going from standby to code 0, the first T_RADAR_vUnitFound call sees standby and sets
  // up just the views; the state then becomes READY, the message is shown, and the call after the
  // switch builds the menus.
  const RADAR_STATE old = T_RADAR_eRadarState();
  log_me("wdx [%d] %s  CRSE Q_in=%d  current=%d\n", __LINE__, "T_RADAR_vHandleNewData", (int)q, (int)old);
  T_RADAR_vDisplayInPaneMessage(FALSE);
  if (q != 3 && s_bRadarEverConnected) T_RADAR_vUnitFound(TRUE);
  switch (q) {
    case 3:
      s_eRadarState.store(RADAR_STATE_NOT_PRESENT);
      T_RADAR_vUnitFound(FALSE);
      break;
    case 0:
      s_eRadarState.store(RADAR_STATE_READY);
      T_RADAR_vClearWaitingToConnect();
      // Shown only on a rise from below READY. A radar that stops transmitting also reports code
      // 0, but its old state was ACTIVE, so no message appears.
      if (old < RADAR_STATE_READY && !s_bPOS_mode.load()) T_RADAR_vShowMessage(RADAR_READY_MSG);
      break;
    case 1: case 4: s_eRadarState.store(RADAR_STATE_ACTIVE); break;
    case 5: case 7: case 10:
      s_eRadarState.store(RADAR_STATE_STANDBY);
      T_RADAR_vUnitFound(FALSE);
      break;
    // Any other code leaves the stored state as it was; the menus come down only if that state was
    // below READY.
    default:
      if (old < RADAR_STATE_READY) T_RADAR_vUnitFound(FALSE);
      break;
  }
  // The menus follow a state that rose above standby now, not only at the next report.
  if (q != 3 && s_bRadarEverConnected && T_RADAR_eRadarState() > RADAR_STATE_STANDBY) T_RADAR_vUnitFound(TRUE);
  T_RADAR_vSetupChirpTransmitSelector();
  if (s_inRadarPane()) {
    // The in-pane message was removed at the top and is put back here for the new state, if a
    // radar view is shown. An open menu is cleared first when CMNU is 2.
    if (RADAR_u32("CMNU", 0) == 2) U_MENU_vClearMenus();
    T_RADAR_vDisplayInPaneMessage(TRUE);
  }
}

static void s_onPulseState(U32 v)
{
  // Unlike the chirp codes, the pulse radar's value is stored as the RADAR_STATE itself. The old
  // state is read first because the tests for a rise above standby and for a first loss compare
  // the two.
  const RADAR_STATE old = T_RADAR_eRadarState();
  if (v > 1) T_RADAR_vUnitFound(TRUE);
  if (old <= RADAR_STATE_STANDBY && v > RADAR_STATE_STANDBY && !s_bPOS_mode.load()) T_RADAR_vShowMessage(RADAR_READY_MSG);
  if (v == 0 && old != RADAR_STATE_NOT_PRESENT) T_RADAR_vUnitFound(FALSE);
  s_eRadarState.store(v);
  switch (v) {
    case RADAR_STATE_AUTO_TUNE:
      T_RADAR_vClearMessage(RADAR_AUTO_TUNE_MSG);
      T_RADAR_vShowMessage(RADAR_IS_TUNING_MSG);
      break;
    case RADAR_STATE_MANUAL_TUNE:
      s_state.u32ManualTune.store(0);
      H_DATABASE_bUpdateValueU32(FCC("CRMT"), 0, P_NORMAL);
      T_RADAR_vClearMessage(RADAR_MANUAL_TUNE_MSG);
      U_MENU_vRestoreMenus();
      break;
    case RADAR_STATE_TUNING_DONE:
      T_RADAR_vClearMessage(RADAR_IS_TUNING_MSG);
      U_MENU_vRestoreMenus();
      // This must come before the flags are cleared below: it asks to start transmitting only if
      // the tuning was requested on this unit, which is when u32AutoTune is 1 and the remote flag
      // is off.
      if (s_state.u32AutoTune.load() == 1 && !s_state.bRemoteStartedAutoTune.load()) T_RADAR_vConfirmStartTransmission();
      s_state.u32AutoTune.store(0);
      H_DATABASE_bUpdateValueU32(FCC("CRAT"), 0, P_NORMAL);
      s_state.bRemoteStartedAutoTune.store(FALSE);
      break;
    case RADAR_STATE_TUNE_FAIL:
      H_DATABASE_bUpdateValueU32(FCC("CRAT"), 0, P_NORMAL);
      T_RADAR_vClearMessage(RADAR_IS_TUNING_MSG);
      T_RADAR_vShowMessage(RADAR_TUNE_FAIL);
      break;
    default: break;
  }
}

static void s_onAutoTune(U32 v)
{
  // A value equal to the local state is no news, such as the item coming back after this unit
  // wrote it. With local 0 and item 1 the tuning was started elsewhere; the local state becomes 1,
  // so a repeated 1 ends here.
  if (v == s_state.u32AutoTune.load()) return;
  if (s_state.u32AutoTune.load() == 0) {
    // Started by another unit.
    s_state.bRemoteStartedAutoTune.store(TRUE);
    // The message appears only if the radar is transmitting and no other message is showing, so it
    // does not replace one the user has yet to answer.
    if ((RADAR_bTrue("CRXM") || T_RADAR_eRadarState() == RADAR_STATE_ACTIVE) && !T_RADAR_bMessageShowing(nullptr))
      T_RADAR_vShowMessage(RADAR_AUTO_TUNE_MSG);
    s_state.u32AutoTune.store(1);
    H_DATABASE_bUpdateValueU32(FCC("CRAT"), 1, P_NORMAL);
    U_MENU_vHideMenus();
    s_click(true);
  } else {
    s_state.u32AutoTune.store(0);
    H_DATABASE_bUpdateValueU32(FCC("CRAT"), 0, P_NORMAL);
  }
}

static void s_onPicture(void)
{
  if (!T_RADAR_bTakePicture()) log_me("wdx T_RADAR_vPrepareRadarimageLayout couldn't copy data");
  // The redraw is requested even if the picture could not be taken, so the rest of the view still
  // refreshes.
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

static BOOLEAN s_bool(U32 v) { return (v & 0xFF) == 1 ? TRUE : FALSE; }

void T_RADAR_vHandleNewData(const MESSAGE_NEW_DATA* d)
{
  const U32 v = d->dbValue.u32Val;
  switch (d->FourCharId) {
    case FCC("SRRO"): s_state.eOrientation.store(v); break;
    case FCC("SRRC"): s_state.u32Palette.store(v); break;
    case FCC("SRAO"): s_state.bAisOverlayOn.store(s_bool(v)); break;
    case FCC("SRWO"): s_state.bNavigationOverlayOn.store(s_bool(v)); break;
    case FCC("SRGG"): s_state.bGainGaugeOn.store(s_bool(v)); break;
    case FCC("CRTP"): s_state.u32TimedTransmitPauseRemaining.store(v); break;
    case FCC("SDBO"):
      s_state.eDataBoxOption.store(v);
      T_RADAR_vMarkLayoutChanged();
      break;
    case FCC("SRRR"):
      s_state.bRangeRingOverlayOn.store(s_bool(v));
      T_RADAR_vPreDrawView();
      break;
    case FCC("SRBS"):
      s_state.bBearingScaleOn.store(s_bool(v));
      T_RADAR_vPreDrawView();
      break;
    case FCC("SRHV"):
      s_state.bHeadingVectorOn.store(s_bool(v));
      log_me("wdx [%d] %s SRHV %d\n", __LINE__, "T_RADAR_vHandleNewData", (int)s_bool(v));
      T_RADAR_vPreDrawView();
      break;
    case FCC("SRRI"):
      // The order matters: s_rings reads this index, and T_RADAR_vPreDrawView then works with the
      // new ring count and interval.
      s_u32RangeIdx = v;
      s_rings();
      T_RADAR_vPreDrawView();
      break;
    case FCC("SRSB"):
    case FCC("SRSE"):
      (d->FourCharId == FCC("SRSB") ? s_state.u32SectorBlankingStart : s_state.u32SectorBlankingEnd).store(v);
      // The bounds arrive as separate mails, and the menu is rebuilt only when the sector appears
      // or disappears. From 0 and 0, a start of 30 rebuilds it; an end of 60 after that does not.
      if (s_sectorState()) T_RADAR_vSetupSectorMenu(s_eSectorBlankingState == SECTOR_BLANKING_STATE_EXIST);
      break;
    case FCC("ILAT"):
    case FCC("ILON"): T_RADAR_vCheckAisMenu(); break;
    case FCC("CRDR"):
      if (d->bValid) s_onPicture();
      break;
    case FCC("SRMC"): s_onModel(v); break;
    case FCC("CRSE"):
      // CRSE carries two different codings, so the model decides how it is read. Until a chirp
      // model code is known, the value goes to the pulse handler.
      if (T_RADAR_bChirp()) s_onChirpState(v);
      else s_onPulseState(v);
      break;
    case FCC("CRAT"): s_onAutoTune(v); break;
    case FCC("CVAS"): s_registerKeys(); break;
    case FCC("CVEW"):
      s_registerKeys();
      // The cursor left with a view is the radar's only when a radar view was shown: another
      // task's "Cursor To" opens its view with its own cursor already active.
      if (RADAR_bTrue("ICAC") && s_bRadarViewShown) s_leaveCursor();
      // Updated after the test above, which needs to know whether the view being left was a radar
      // view, not the one being opened.
      s_bRadarViewShown = v == RADAR_VIEW_PRIORITY || v == RADAR_PLUS_CHART_VIEW_PRIORITY;
      T_RADAR_vMarkLayoutChanged();
      if (T_RADAR_bChirp()) {
        T_RADAR_vDisplayInPaneMessage(FALSE);
        s_eCurrentView = (LAYER_ID)v;
        if (s_eCurrentView == RADAR_VIEW_PRIORITY || s_eCurrentView == RADAR_PLUS_CHART_VIEW_PRIORITY)
          T_RADAR_vDisplayInPaneMessage(TRUE);
      }
      break;
    case FCC("SRCX"):
      // in the simulation states the played radar counts as connected, whatever a server's
      // defaults write
      s_bRadarEverConnected =
          s_bool(v) || s_u32SystemState == STATE_SIMULATION || s_u32SystemState == STATE_POINT_OF_SALE;
      T_RADAR_vUnitFound(s_bRadarEverConnected);
      break;
    // Markers are read as floats, not through v. An invalid item gives 999.0f, as in
    // s_readMarkers.
    case FCC("CRE1"): s_state.fEbl[0].store(d->bValid ? d->dbValue.fVal : 999.0f); break;
    case FCC("CRE2"): s_state.fEbl[1].store(d->bValid ? d->dbValue.fVal : 999.0f); break;
    case FCC("CRV1"): s_state.fVrm[0].store(d->bValid ? d->dbValue.fVal : 999.0f); break;
    case FCC("CRV2"): s_state.fVrm[1].store(d->bValid ? d->dbValue.fVal : 999.0f); break;
    default: break;
  }
}

// ---- Mail ----
static void s_runSystem(void)
{
  s_bRunSystemFlag = TRUE;
  // The system state is 0 until this mail, so the defaults written at start skip their simulation
  // branch. The checks below do that work, and a later factory reset takes the branch.
  s_u32SystemState = RADAR_u32("CCST", 0);
  if (s_u32SystemState == STATE_POINT_OF_SALE) s_bPOS_mode.store(TRUE);
  log_me("wdx [%d] %s SRMC=%d \n", __LINE__, "T_RADAR_vMain", (int)s_u32ModelCode.load());
  if (s_u32SystemState == STATE_POINT_OF_SALE || s_u32SystemState == STATE_SIMULATION) {
    s_bRadarEverConnected = TRUE;
    // Without a radar the views exist at once.
    if (s_u32ModelCode.load() == 0) T_RADAR_vUnitFound(TRUE);
  }
  // A chirp radar known from an earlier run gets its views now, without waiting for its first
  // status report.
  if (s_u32ModelCode.load() != 0 && T_RADAR_bChirp() && s_bRadarEverConnected) T_RADAR_vUnitFound(TRUE);
}

void T_RADAR_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN: T_RADAR_vStopTimer(SEMA_TIMER_RADAR_UPDATE); break;
    case CMD_ID_NEW_DATA: T_RADAR_vHandleNewData((const MESSAGE_NEW_DATA*)pMail); break;
    // The reset mail restores factory settings, so stored user choices are overwritten;
    // T_RADAR_vStart uses the same function with FALSE to keep them.
    case CMD_ID_RESET_POS: T_RADAR_vSetDefaults(TRUE); break;
    case CMD_ID_KEY_CHANGE: T_RADAR_vHandleKey((const MSG_KEY_CHANGE*)pMail); break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    default: break;
  }
}

// These tables are static because T_RADAR_vStart hands over their addresses, which must stay valid
// after it returns.
static const NAV_RADAR_CALLS s_navCalls = {T_RADAR_vSetAisConnected, T_RADAR_bIsMyRadarView,
                                           T_RADAR_vUpdateCursorPosition};
static BOOLEAN s_isMyRadarView(void) { return T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT); }
static const T_MENU_RADAR_CALLS s_menuCalls = {s_isMyRadarView, T_RADAR_vHandleManualTune, T_RADAR_bHandleTune};
static const T_INFO_RADAR_CALLS s_infoCalls = {T_RADAR_bIsMyRadarInfoView, T_RADAR_vComputeLeftReadoutBoxWidth,
                                             T_RADAR_vDrawReadoutInfoBox, T_RADAR_bIsMyRadarSplitView,
                                             T_RADAR_s32CalculateSplitPosition};

void T_RADAR_vStart(void)
{
  T_NAV_vRegisterRadarCalls(&s_navCalls);
  T_INFO_SEAM_vSetRadar(&s_infoCalls);
  T_MENU_SEAM_vSetRadar(&s_menuCalls);
  // A non-zero result is taken to mean that the mailbox item already has another owner. Two radar
  // tasks cannot share it, so the unit resets.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TRDR"), M_RADAR, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE))
    s_fatal("Somebody else registered the Radar Task Maibox");
  static const char* const followed[] = {"CVEW", "CVAS", "ICAC", "CCST", "CRDR", "SRRC", "CRSE", "SRRI",
                                         "SRMC", "SRRO", "SRCO", "SRAO", "ILAT", "ILON", "SRWO", "SRRR",
                                         "SRBS", "SRSB", "SRSE", "CRE1", "CRE2", "CRV1", "CRV2", "CRGN",
                                         "CRSC", "CRAT", "CRMT", "SDBO", "SRHV", "SRGG", "CRTP", "SRCX"};
  // Registration comes before the defaults are read back, so an item that changes in between still
  // arrives as mail and is not lost.
  for (const char* k : followed) H_DATABASE_bRegisterForDataWithConditions(RADAR_fcc(k), M_RADAR, TRUE, FALSE, FALSE);
  s_bRunSystemFlag = FALSE;
  s_bPOS_mode.store(FALSE);
  T_RADAR_vSetDefaults(FALSE);
}

void T_RADAR_vResetForTest(void)
{
  s_u32ModelCode.store(0);
  s_eRadarState.store(RADAR_STATE_NOT_PRESENT);
  s_u32SystemState = 0;
  // The flags are cleared without unregistering any views or keys, so the next test registers them
  // again from the start.
  s_bUnitFound = s_bRadarEverConnected = s_bViewSetup = s_bMenusSetup = s_bKeysRegistered = FALSE;
  s_bRadarViewShown = false;
  s_eSectorBlankingState = SECTOR_BLANKING_STATE_NONE;
  s_state.u32AutoTune.store(0), s_state.u32ManualTune.store(0);
  s_state.bRemoteStartedAutoTune.store(FALSE), s_state.bAisConnected.store(FALSE);
  T_RADAR_MENU_vResetForTest();
}

static void s_drain(void)
{
  // The mailbox is emptied at each signal, since several mails may be waiting behind one. Each
  // mail is freed after its handler returns, so a handler must copy what it needs and keep no
  // pointer into the mail.
  while (RTXCMSG* mail = L_MBOX_Receive(M_RADAR)) {
    T_RADAR_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

void T_RADAR_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, "T_RADAR_vMain", (long)syscall(SYS_gettid));
  L_MBOX_DefineSema(M_RADAR, SEMA_MBOX_RADAR);
  T_RADAR_vStart();
  // The list ends with 0. A timer or request semaphore has to be listed here to wake the task, and
  // T_RADAR_vHandleSignal has to know it as well.
  static const SEMA waits[] = {SEMA_MBOX_RADAR,          SEMA_TIMER_RADAR_UPDATE,  SEMA_TIMER_RADAR_STANDBY_MSG,
                               SEMA_TIMER_RADAR_SIM_MSG, SEMA_RADAR_TRIGGER_DELAY, SEMA_RADAR_RESTART_TRANSMIT,
                               0};
  s_drain();  // mail that came before the binding raised no signal
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_MBOX_RADAR) s_drain();
    // The timers and requests; also the timer starts and stops other tasks asked for.
    T_RADAR_vHandleSignal(s);
  }
}
