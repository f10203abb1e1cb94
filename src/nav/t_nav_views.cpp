// The chart panes (see the header): the predicate table, the pane tables and the split-view
// registrations. The registrations are mail to the view task, which keeps one registration per
// view and window; the flags say what this module has registered.
#include "t_nav_views.h"

#include <atomic>

#include "h_database.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_info_readout_nbr.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_task.h"
#include "t_nav_views_nbr.h"
#include "t_startup.h"
#include "u_chart_generic.h"
#include "t_view_nav_seam.h"
#include "u_wstring.h"

// Answers by table lookup whether a view and split show a chart, a chart cursor or a bird's-eye
// pane, and adds or removes split views as the transducer, the ice mode and the chart source
// change. A registration goes from a SPLIT_VIEW record through s_register to one s_registerSide
// per window, where s_draw picks the draw function. Eight atomic flags hold what is registered:
// the enable functions test them before registering, and removal clears them first. The 2-D,
// side-looking and down-looking calls share some of these flags, so one call may find a view
// already added or dropped by another. The bird's-eye views have no flag and are sent again at
// each refresh.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtPlayback, "Playback");
T27(s_txtSimulation, "Simulation");

enum { FULL = SPLIT_FULL_WINDOW, LEFT = SPLIT_LEFT_WINDOW, RIGHT = SPLIT_RIGHT_WINDOW };
// What T_NAV_u32GetMapSource answers when 'SCSL' is 0, according to the card found. 0 cannot be
// one of these values, because there it means that nothing is selected.
enum : U32 { PLOTVAULT_QZ_VX = 4, PLOTVAULT_QZ_LEGACY = 5, PLOTVAULT_VAVUDIZIZ = 6, PLOTVAULT_BRENMAR_BASEMAP = 7 };
// The side-looking call does not pair a side source of this number with a down source, although
// the number is in s_au32SideSet and so still passes s_inS.
enum : U32 { SI_TRANSDUCER_NO_DI_PAIR = 38 };

#define VS(v, s) {v, (SPLIT_WINDOW_TYPE)(s)}
// The hot-action functions walk these rows, so a pane left out gets no hot action. A view with
// navigation panes in both windows takes two rows. NAV_VIEWS_COUNT must equal the number of rows:
// a larger count would leave zeroed rows that the loops would send as well.
const VIEW_AND_SPLIT T_NAV_aNavViews[NAV_VIEWS_COUNT] = {
    VS(CHART_VIEW_PRIORITY, FULL),
    VS(CHART_ICE_VIEW_PRIORITY, FULL),
    VS(BIRDS_EYE_VIEW_PRIORITY, FULL),
    VS(CHART_INSTRUMENT_VIEW_PRIORITY, FULL),
    VS(CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_2D_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_2D_ICE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_SIDESCAN_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_CHART_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_CHART_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_CHART_ICE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_CHART_ICE_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, LEFT),
    VS(RADAR_PLUS_CHART_VIEW_PRIORITY, LEFT),
    VS(SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, RIGHT),
    VS(CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, LEFT),
};

// The rows of T_NAV_aNavViews without its three bird's-eye panes, which are the full-window one
// and the left windows of the two chart-plus-bird's-eye views: 23 - 3 = 20. A new plan-view pane
// belongs in both tables.
const VIEW_AND_SPLIT T_NAV_aChartViews[NAV_CHART_VIEWS_COUNT] = {
    VS(CHART_VIEW_PRIORITY, FULL),
    VS(CHART_ICE_VIEW_PRIORITY, FULL),
    VS(CHART_INSTRUMENT_VIEW_PRIORITY, FULL),
    VS(CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_2D_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_2D_ICE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_SIDESCAN_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_CHART_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_CHART_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_CHART_ICE_VIEW_PRIORITY, RIGHT),
    VS(CHART_PLUS_CHART_ICE_VIEW_PRIORITY, LEFT),
    VS(CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, LEFT),
    VS(RADAR_PLUS_CHART_VIEW_PRIORITY, LEFT),
    VS(SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, LEFT),
    VS(CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, LEFT),
};
#undef VS

// ---- predicates ----

// One cell per predicate: 'A' any split, 'L' left only, 'R' right only, '-' never.
enum { P_VIEW, P_CHART, P_CURSOR, P_MAIN, P_BIRDS_EYE, P_BIRDS_EYE_CURSOR, P_CHART_CHART, P_CHART_CHART_LEFT,
       // The column order is the order of the letters in acCell. A new column before P_COUNT needs
       // a letter at the same place in every row of s_aPredicates; a row left short holds a zero
       // there, which s_predicate answers with FALSE.
       P_INSTRUMENT, P_COUNT };
struct PREDICATE_ROW {
  LAYER_ID eView;
  char acCell[P_COUNT + 1];
};
// Each view stands here once, and the first match decides. For example "RARR-----" of the
// chart-plus-2-D view: the chart column holds in either window, while the view, cursor and main
// columns hold in the right window, where the chart is drawn.
static const PREDICATE_ROW s_aPredicates[] = {
    {CHART_VIEW_PRIORITY, "AAAA-----"},
    {CHART_ICE_VIEW_PRIORITY, "AAAA-----"},
    {CHART_INSTRUMENT_VIEW_PRIORITY, "AAAA----A"},
    {BIRDS_EYE_VIEW_PRIORITY, "A---AA---"},
    {CHART_PLUS_CHART_VIEW_PRIORITY, "AAAR--AL-"},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, "AAAR--AL-"},
    {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, "AARRAL---"},
    {CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, "AARRLL--A"},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, "LALL-----"},
    {CHART_PLUS_2D_VIEW_PRIORITY, "RARR-----"},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, "RARR-----"},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, "RRRR-----"},
    {CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, "RARR-----"},
    {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, "RARR-----"},
    {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, "LLL---AL-"},
    {RADAR_PLUS_CHART_VIEW_PRIORITY, "LALL-----"},
    {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, "LLL---AL-"},
    {CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, "LLL---AL-"},
    {CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, "LLL---AL-"},
};

// The split is asked for only when the cell depends on it (and then only when it was -3).
static BOOLEAN s_predicate(int nColumn, LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  // The view must be known before the search, because UNKNOWN_VIEW has no row of its own.
  if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
  for (const PREDICATE_ROW& r : s_aPredicates) {
    if (r.eView != eView) continue;
    const char c = r.acCell[nColumn];
    if (c == 'A') return TRUE;
    if (c == '-') return FALSE;
    if (eSplit == UNKNOWN_SPLIT) eSplit = U_VIEW_eCurrentSplit();
    // A full window fails both letters. With 'R' the right window gives TRUE, and the left or full
    // window gives FALSE.
    return (c == 'L' && eSplit == SPLIT_LEFT_WINDOW) || (c == 'R' && eSplit == SPLIT_RIGHT_WINDOW) ? TRUE : FALSE;
  }
  // A view without a row answers FALSE to every predicate.
  return FALSE;
}

BOOLEAN T_NAV_bIsMyView(LAYER_ID v, SPLIT_WINDOW_TYPE s) { return s_predicate(P_VIEW, v, s); }
// Although no split is passed, five views depend on the current one: the flasher view has 'R' in
// this column, and the 360, 2-D plus down, 2-D plus side and side-plus-down views have 'L'.
BOOLEAN T_NAV_bIsMyChartView(LAYER_ID v) { return s_predicate(P_CHART, v, UNKNOWN_SPLIT); }
BOOLEAN T_NAV_bIsMyChartCursorView(LAYER_ID v, SPLIT_WINDOW_TYPE s) { return s_predicate(P_CURSOR, v, s); }
BOOLEAN T_NAV_bIsMyChartMainView(LAYER_ID v, SPLIT_WINDOW_TYPE s) { return s_predicate(P_MAIN, v, s); }
// The plain chart-plus-bird's-eye view counts whichever window is current, but its instrument
// variant counts while the left window is current.
BOOLEAN T_NAV_bIsMyBirdsEyeView(LAYER_ID v) { return s_predicate(P_BIRDS_EYE, v, UNKNOWN_SPLIT); }
BOOLEAN T_NAV_bIsMyBirdsEyeCursorView(LAYER_ID v, SPLIT_WINDOW_TYPE s) { return s_predicate(P_BIRDS_EYE_CURSOR, v, s); }
BOOLEAN T_NAV_bIsMyChartPlusChartView(LAYER_ID v) { return s_predicate(P_CHART_CHART, v, UNKNOWN_SPLIT); }
BOOLEAN T_NAV_bIsMyChartPlusChartLeftView(LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  return s_predicate(P_CHART_CHART_LEFT, v, s);
}
BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID v) { return s_predicate(P_INSTRUMENT, v, UNKNOWN_SPLIT); }

// The screens, readouts and NMEA task below reach the predicates through their seam.
static const VIEW_NAV_CALLS s_viewCalls = {T_NAV_bIsMyChartView, T_NAV_bIsMyBirdsEyeView, T_NAV_bIsMyChartCursorView,
                                           T_NAV_bIsMyBirdsEyeCursorView, T_NAV_bIsMyInstrumentView};
// The initialiser of this constant installs the table during static initialisation, with no call
// from elsewhere. The comma expression exists for that side effect; the value true is not read.
// s_viewCalls is static, so the pointer handed over stays valid.
[[maybe_unused]] static const bool s_bInstalled = (T_VIEW_SEAM_vSetNavViews(&s_viewCalls), true);

// ---- the split views ----

typedef enum { PANE_CHART, PANE_BIRDS_EYE, PANE_2D, PANE_FLASHER, PANE_SI_BESIDE_2D, PANE_DI_BESIDE_2D, PANE_SI,
               PANE_DI, PANE_SI_DI, PANE_360 } PANE;

// One split view: what each window draws and the two keys sent with both windows. s_id reads four
// characters of pKey and of pSplitKey, so neither may be shorter.
struct SPLIT_VIEW {
  LAYER_ID eView;
  PANE eLeft, eRight;
  const char* pKey;
  BOOLEAN bDefault;
  const char* pSplitKey;
};

static const SPLIT_VIEW s_t2D = {CHART_PLUS_2D_VIEW_PRIORITY, PANE_2D, PANE_CHART, "SVCO", TRUE, "SZCO"};
// Its own view key but the split key of s_t2D: both variants are registered with 'SZCO'. They also
// share the flag F_COMBO, so s_enable2D registers one and removes the other.
static const SPLIT_VIEW s_t2DIce = {CHART_PLUS_2D_ICE_VIEW_PRIORITY, PANE_2D, PANE_CHART, "SV19", TRUE, "SZCO"};
static const SPLIT_VIEW s_tFlasher = {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, PANE_FLASHER, PANE_CHART, "SV18", TRUE,
                                      "SZGZ"};
static const SPLIT_VIEW s_t2DSI = {CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, PANE_CHART, PANE_SI_BESIDE_2D, "SVC2",
                                   TRUE, "SZC2"};
static const SPLIT_VIEW s_t2DDI = {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, PANE_CHART, PANE_DI_BESIDE_2D,
                                   "SVC1", TRUE, "SZC1"};
static const SPLIT_VIEW s_tSI = {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, PANE_SI, PANE_CHART, "SVCS", TRUE, "SZCS"};
static const SPLIT_VIEW s_tDI = {CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, PANE_DI, PANE_CHART, "SVCQ", TRUE, "SZCD"};
static const SPLIT_VIEW s_tSIDI = {CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, PANE_CHART, PANE_SI_DI, "SVC6",
                                   TRUE, "SZC4"};
static const SPLIT_VIEW s_t360 = {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, PANE_CHART, PANE_360, "SVP3", TRUE, "SZPC"};
static const SPLIT_VIEW s_tBirdsEye = {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, PANE_BIRDS_EYE, PANE_CHART, "SVCB", TRUE,
                                       "SZCB"};
// The one split view in this group with bDefault FALSE.
static const SPLIT_VIEW s_tBirdsEyeInstr = {CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, PANE_BIRDS_EYE, PANE_CHART,
                                            "SVI2", FALSE, "SZI2"};

// Flags in the order of T_NAV_bSplitViewRegistered's list.
enum { F_COMBO, F_FLASHER, F_2D_SI, F_2D_DI, F_SI, F_SI_DI, F_DI, F_360 };
// Atomic because other tasks may call the side-looking and 360 functions. All start false, as
// static storage does.
static std::atomic<bool> s_abRegistered[NAV_SPLIT_FLAGS];

// Row i is the view of flag i, so the order must follow the F_ enumerators. The ice variant of the
// 2-D view is missing because it shares F_COMBO.
static const LAYER_ID s_aeFlagView[NAV_SPLIT_FLAGS] = {
    CHART_PLUS_2D_VIEW_PRIORITY, CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY,
    CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, CHART_PLUS_SIDESCAN_VIEW_PRIORITY,
    CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY,
    SONAR_PPI_PLUS_CHART_VIEW_PRIORITY};

BOOLEAN T_NAV_bSplitViewRegistered(LAYER_ID eView)
{
  // Both 2-D variants are recorded under F_COMBO, so the answer for either is that one of the pair
  // is registered.
  if (eView == CHART_PLUS_2D_ICE_VIEW_PRIORITY) eView = CHART_PLUS_2D_VIEW_PRIORITY;
  for (int i = 0; i < NAV_SPLIT_FLAGS; i++)
    if (s_aeFlagView[i] == eView) return s_abRegistered[i].load() ? TRUE : FALSE;
  // A view without a flag, such as a bird's-eye split, gives FALSE even when it has been
  // registered.
  return FALSE;
}

void T_NAV_VIEWS_vResetForTest(void)
{
  for (std::atomic<bool>& b : s_abRegistered) b.store(false);
}

static DRAW_FUNCTION* s_draw(PANE e)
{
  // The sonar draw functions are asked for anew at each registration, so a registration uses the
  // set in force at that moment.
  const NAV_SONAR_CALLS s = T_NAV_tSonarCalls();
  switch (e) {
    case PANE_CHART: return T_CHART_vDrawChartView;
    case PANE_BIRDS_EYE: return T_CHART_3D_vDrawSummit;
    case PANE_2D: return s.pfnSonarSplit;
    case PANE_FLASHER: return s.pfnCircularFlasher;
    case PANE_SI_BESIDE_2D: return s.pfnSidescanSonarSplit;
    case PANE_DI_BESIDE_2D: return s.pfnDownScanvueSonarSplit;
    case PANE_SI: return s.pfnVerticalScrollView;
    case PANE_DI: return s.pfnDownScanvueSplit;
    case PANE_SI_DI: return s.pfnSidescanDownScanvueSplit;
    case PANE_360: return s.pfnPPIDisplay;
  }
  // A value outside the enumeration falls back to the plan-view chart.
  return T_CHART_vDrawChartView;
}

static FOURCHARID s_id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

// The two windows of a view differ in draw function and side; keys, default and texts are the same
// for both.
static void s_registerSide(const SPLIT_VIEW& v, PANE e, SPLIT_WINDOW_TYPE eSide)
{
  U_VIEW_bRegisterLayerSplit(s_draw(e), v.eView, USED_BY_NONE, 0, s_id(v.pKey), v.bDefault, s_txtPlayback,
                             s_txtSimulation, s_txtSimulation, eSide, s_id(v.pSplitKey));
}

static void s_register(const SPLIT_VIEW& v)
{
  s_registerSide(v, v.eLeft, SPLIT_LEFT_WINDOW);
  s_registerSide(v, v.eRight, SPLIT_RIGHT_WINDOW);
}

static void s_remove(LAYER_ID eView)
{
  U_VIEW_bUnRegisterLayerSplit(eView, SPLIT_LEFT_WINDOW);
  U_VIEW_bUnRegisterLayerSplit(eView, SPLIT_RIGHT_WINDOW);
}

// The flasher view is taken off in this order; the other split views go through s_remove, left
// window first.
static void s_removeRightFirst(LAYER_ID eView)
{
  U_VIEW_bUnRegisterLayerSplit(eView, SPLIT_RIGHT_WINDOW);
  U_VIEW_bUnRegisterLayerSplit(eView, SPLIT_LEFT_WINDOW);
}

// Does not look at the flag itself: callers test s_on first, otherwise both windows would be sent
// again. The flag is set after both registrations have gone out.
static void s_registerFlagged(int nFlag, const SPLIT_VIEW& v)
{
  s_register(v);
  s_abRegistered[nFlag].store(true);
}

// Removes the view when its flag is set, and clears the flag.
static void s_removeFlagged(int nFlag, LAYER_ID eView)
{
  // The exchange reads and clears in one step, so when two tasks remove the same view, one of them
  // sends the mail and the other returns here.
  if (!s_abRegistered[nFlag].exchange(false)) return;
  s_remove(eView);
}

static bool s_on(int nFlag) { return s_abRegistered[nFlag].load(); }

static bool s_in(const U32* pSet, size_t n, U32 u32Transducer)
{
  for (size_t i = 0; i < n; i++)
    if (pSet[i] == u32Transducer) return true;
  return false;
}
// Transducer numbers taken as side-looking. 26, 31, 36 and 37 are in the down set too, so one
// number can satisfy both tests.
static const U32 s_au32SideSet[] = {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38};
static const U32 s_au32DownSet[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
static bool s_inS(U32 t) { return s_in(s_au32SideSet, sizeof s_au32SideSet / sizeof *s_au32SideSet, t); }
static bool s_inD(U32 t) { return s_in(s_au32DownSet, sizeof s_au32DownSet / sizeof *s_au32DownSet, t); }
// Either set will do. Transducer 5 is in the side set alone, yet it passes here and so gets the
// down-looking views as well.
static bool s_inI(U32 t) { return s_inS(t) || s_inD(t); }

static U32 s_u32(const char* pKey)
{
  // Preset to 0 so that a fetch that leaves v alone reads as 0, which the callers take as "no
  // source" or "no selection".
  U32 v = 0;
  H_DATABASE_bFetchU32(s_id(pKey), &v, nullptr, nullptr);
  return v;
}

static bool s_ice(void) { return g_NAV_bInIceMode.load(); }

static bool s_stateKeepsViews(void)
{
  U32 state = 0;
  // When the state cannot be read the views are kept, so a failed fetch does not remove them.
  if (!H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr)) return true;
  return state == STATE_SIMULATION || state == STATE_POINT_OF_SALE;
}

static void s_enable2D(U32 t)
{
  // While F_COMBO is set, a change of ice mode does not swap the two variants here; s_disable2D
  // has to clear the flag first.
  if (!s_on(F_COMBO)) {
    s_register(s_ice() ? s_t2DIce : s_t2D);
    // s_disable2D takes off the variant of the mode in force at that time. If the mode changed
    // before it ran, the earlier variant is still registered, and this removal takes it off.
    s_remove(s_ice() ? CHART_PLUS_2D_VIEW_PRIORITY : CHART_PLUS_2D_ICE_VIEW_PRIORITY);
    s_abRegistered[F_COMBO].store(true);
  }
  if (!s_on(F_FLASHER)) {
    // The flasher view belongs to ice mode. Outside it the removal is sent at each enabling call,
    // because the flag stays clear.
    if (s_ice())
      s_registerFlagged(F_FLASHER, s_tFlasher);
    else
      s_removeRightFirst(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY);
  }
  if (s_ice()) return;
  // The side view needs the side set, the down view below takes either set: transducer 5 gets
  // both, transducer 15 gets the down view alone.
  if (!s_on(F_2D_SI) && s_inS(t)) {
    s_registerFlagged(F_2D_SI, s_t2DSI);
    log_me("register Chart/2D/SI view");
  }
  if (!s_on(F_2D_DI) && s_inI(t)) {
    s_registerFlagged(F_2D_DI, s_t2DDI);
    log_me("register Chart/2D/DI view");
  }
}

static void s_disable2D(void)
{
  s_removeFlagged(F_COMBO, s_ice() ? CHART_PLUS_2D_ICE_VIEW_PRIORITY : CHART_PLUS_2D_VIEW_PRIORITY);
  if (s_abRegistered[F_FLASHER].exchange(false)) s_removeRightFirst(CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY);
  // Logged before the removal, because s_removeFlagged clears the flag that is tested here.
  if (s_on(F_2D_SI)) log_me("remove Chart/2D/SI view");
  s_removeFlagged(F_2D_SI, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY);
  if (s_on(F_2D_DI)) log_me("remove Chart/2D/DI view");
  s_removeFlagged(F_2D_DI, CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY);
}

// Disabling does not look at 'CCST', unlike the side, down and 360 calls, so these views go in
// simulation and point of sale too.
void T_NAV_vEnableSonar2DDisplays(BOOLEAN bEnable, U32 u32Transducer)
{
  log_me("[%d]%s: bEnable %d, transducer %u", __LINE__, __func__, (int)bEnable, (unsigned)u32Transducer);
  if (bEnable)
    s_enable2D(u32Transducer);
  else
    s_disable2D();
}

static void s_removeSideViews(void)
{
  s_removeFlagged(F_SI, CHART_PLUS_SIDESCAN_VIEW_PRIORITY);
  s_removeFlagged(F_2D_SI, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY);
  s_removeFlagged(F_SI_DI, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY);
}

// View 64 stays while the side source is side-looking and the down source down-looking.
static void s_keepOrDropSideDown(void)
{
  // The settings are read only while the view is registered. A source of 0 is in neither set, so
  // losing either source drops the view.
  if (s_on(F_SI_DI) && !(s_inS(s_u32("YST3")) && s_inD(s_u32("YST2"))))
    s_removeFlagged(F_SI_DI, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY);
}

void T_NAV_vEnableSonarSIDisplays(BOOLEAN bEnable, U32 t)
{
  if (!bEnable) {
    if (!s_stateKeepsViews()) s_removeSideViews();
    return;
  }
  // Ice mode removes the side views whatever 'CCST' says; the state counts only when the call
  // disables.
  if (s_ice()) {
    s_removeSideViews();
    return;
  }
  if (!s_on(F_SI) && s_inS(t)) s_registerFlagged(F_SI, s_tSI);
  // The 2-D plus side view also needs a nonzero 'YST1' here, a condition that s_enable2D does not
  // ask for when it registers the same view.
  if (!s_on(F_2D_SI) && s_inS(t) && s_u32("YST1") != 0) s_registerFlagged(F_2D_SI, s_t2DSI);
  if (s_on(F_SI) && !s_inS(t)) s_removeFlagged(F_SI, CHART_PLUS_SIDESCAN_VIEW_PRIORITY);
  s_keepOrDropSideDown();
  const U32 down = s_u32("YST2"), side = s_u32("YST3");
  if (!s_on(F_SI_DI) && down != 0 && side != 0 && side != SI_TRANSDUCER_NO_DI_PAIR) s_registerFlagged(F_SI_DI, s_tSIDI);
  // Must follow the registration above, which goes by the two stored sources and not by t. With t
  // = 15, 'YST2' = 15 and 'YST3' = 5 the side-plus-down view is registered there and taken off
  // again here.
  if (!s_inS(t)) {
    s_removeFlagged(F_2D_SI, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY);
    s_removeFlagged(F_SI_DI, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY);
  }
}

void T_NAV_vEnableSonarDIDisplays(BOOLEAN bEnable, U32 t)
{
  if (!bEnable) {
    if (s_stateKeepsViews()) return;
    s_removeFlagged(F_2D_DI, CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY);
    s_removeFlagged(F_DI, CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY);
    s_removeFlagged(F_SI_DI, CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY);
    return;
  }
  if (s_ice()) {
    s_removeFlagged(F_DI, CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY);
    s_removeFlagged(F_2D_DI, CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY);
    return;
  }
  if (!s_on(F_DI) && s_inI(t)) s_registerFlagged(F_DI, s_tDI);
  if (!s_on(F_2D_DI) && s_inI(t)) s_registerFlagged(F_2D_DI, s_t2DDI);
  s_keepOrDropSideDown();
  if (!s_on(F_SI_DI) && s_u32("YST2") != 0 && s_u32("YST3") != 0) s_registerFlagged(F_SI_DI, s_tSIDI);
  // Reached with a transducer in neither set, after the registrations above have passed it by. The
  // side-plus-down view is not touched, since it follows the stored sources.
  if (!s_inI(t)) {
    s_removeFlagged(F_DI, CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY);
    s_removeFlagged(F_2D_DI, CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY);
  }
}

static void s_registerInfo(DRAW_FUNCTION* pDraw, LAYER_ID eLayer, LAYER_ID eWhereUsed)
{
  U_VIEW_bRegisterLayer(pDraw, eLayer, eWhereUsed, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

void T_NAV_vEnableSonar360Displays(BOOLEAN bEnable)
{
  U32 state = 1;
  H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr);
  const bool keep = bEnable || state == STATE_SIMULATION || state == STATE_POINT_OF_SALE;
  // Ice mode outranks both the request and the kept states: even with bEnable TRUE the code goes
  // on to the removal below.
  if (keep && !s_ice()) {
    if (s_on(F_360)) return;
    s_registerFlagged(F_360, s_t360);
    // The information layer for this view comes and goes with it: registered after the split view,
    // removed before it.
    s_registerInfo(T_INFO_vDrawInfoLayer_Instrumentation_SonarView, INFO_SONAR_PPI_VIEW_CHART_LAYER,
                   SONAR_PPI_PLUS_CHART_VIEW_PRIORITY);
    return;
  }
  if (!s_abRegistered[F_360].exchange(false)) return;
  U_VIEW_bUnRegisterLayer(INFO_SONAR_PPI_VIEW_CHART_LAYER);
  s_remove(SONAR_PPI_PLUS_CHART_VIEW_PRIORITY);
}

static void s_removeBirdsEyeSplits(void)
{
  // No flag guards these removals, so they are sent whether or not the views are registered.
  s_remove(CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY);
  U_VIEW_bUnRegisterLayer(INFO_CHART_PLUS_BIRDS_EYE_INSTRUMENT_LAYER);
  s_remove(CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY);
}

void T_NAV_vRefreshBirdEyesViews(void)
{
  // Ice mode leaves the bird's-eye registrations as they are; it does not remove them.
  if (s_ice()) return;
  U32 source = 0;
  BOOLEAN bValid = FALSE;
  H_DATABASE_bFetchU32(FCC("IPCS"), &source, &bValid, nullptr);
  // The base map takes away all bird's-eye views, the full-window one included.
  if (U_CHART_GENERIC_eGetChartSourceMode() == CSM_BRENMARBASEMAP) {
    U_VIEW_bUnRegisterLayer(BIRDS_EYE_VIEW_PRIORITY);
    s_removeBirdsEyeSplits();
    return;
  }
  U_VIEW_bRegisterLayer(T_CHART_3D_vDrawSummit, BIRDS_EYE_VIEW_PRIORITY, USED_BY_NONE, 0, FCC("SVHI"), TRUE,
                        s_txtPlayback, s_txtSimulation, s_txtSimulation);
  // Tested after the full-window view is registered, so this source keeps that view and loses only
  // the two split ones. A value not marked valid does not count.
  if (bValid && source == CSM_TARNVALE) {
    s_removeBirdsEyeSplits();
    return;
  }
  s_register(s_tBirdsEye);
  s_register(s_tBirdsEyeInstr);
  s_registerInfo(T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView, INFO_CHART_PLUS_BIRDS_EYE_INSTRUMENT_LAYER,
                 CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY);
}

U32 T_NAV_u32GetMapSource(void)
{
  // A stored selection wins, and no card is looked for. Otherwise the first card found decides:
  // with both QZ cards present the answer is 4, and with no card it is 7.
  const U32 selection = s_u32("SCSL");
  if (selection != 0) return selection;
  if (T_CHART_bQZVectorCardAvailable()) return PLOTVAULT_QZ_VX;
  if (T_CHART_bQZLegacyCardAvailable()) return PLOTVAULT_QZ_LEGACY;
  if (T_CHART_bVavudizizCardAvailable()) return PLOTVAULT_VAVUDIZIZ;
  return PLOTVAULT_BRENMAR_BASEMAP;
}

void T_NAV_VIEWS_vRegisterHotAction(DB_TEXT_TABLE pText, const ICON* pIcon, MENU_PRIORITY priority,
                                    MENU_FUNCTION pfnAction, BOOLEAN bConfirm)
{
  for (const VIEW_AND_SPLIT& v : T_NAV_aNavViews)
    U_MENU_bRegisterHotActionMenu(pText, pIcon, priority, pfnAction, bConfirm, M_BASIC, v.eView, v.eSplit);
}

// Pass the same pText as at registration: it identifies the item together with each row's view and
// split.
void T_NAV_VIEWS_vUnregisterHot(DB_TEXT_TABLE pText)
{
  for (const VIEW_AND_SPLIT& v : T_NAV_aNavViews) U_MENU_bUnregisterHotMenuItem(pText, v.eView, v.eSplit);
}
