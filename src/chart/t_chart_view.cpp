// The plan chart view: pane geometry, auto zoom and auto range, the vessel offset, the saved
// window, the composition from the picture pool or the quick pass, the scale bar, the notes and
// the navigation overlay.
#include "t_chart_livemap_seam.h"
#include "t_chart_view.h"

#include <math.h>
#include <string.h>

#include "g_color.h"
#include "g_line.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "gp_navig.h"
#include "t_chart_geometry.h"
#include "t_chart_int.h"
#include "t_chart_key.h"
#include "t_chart_nbr.h"
#include "t_chart_render.h"
#include "t_chart_scale.h"
#include "t_chart_seam.h"
#include "t_chart_vendor.h"
#include "t_info.h"
#include "t_nav_twr.h"
#include "t_view_split.h"
#include "u_wstring.h"

// Below MIN_SCALE no quick pass is tried: s_fastStart draws the empty chart, and s_view works out
// its density as if the scale were 8.
enum { DATA_BOX_COLUMN = 160, DATA_BOX_ALLOWANCE = 158, MAIN_GRP_MENU = 14, MIN_SCALE = 8 };
enum { SAVED_WIDTH = SCREEN_WIDTH, SAVED_HEIGHT = SCREEN_HEIGHT, LIVE_MAP_EVERY_MS = 500 };
// Written as the held course when no vessel offset applies; it lies outside the range of a
// heading, so a reader can tell it from a course.
static const float HELD_COURSE_NONE = -380.0f;

// Two bytes a pixel. Both panes of a split share this one picture, each copying only its own
// columns.
alignas(8) static U32 s_SavedBuffer[SAVED_WIDTH * SAVED_HEIGHT / 2];
static BITMAP s_savedBitmap;
// The view record of the last composition, of either pane. s_validity compares against it, and
// s_restore takes the density and relative centre from it.
static NAV_VIEW_INFO s_NVI;
static LAYER_ID s_eView = NO_VIEW_PRIORITY;
// -1 equals no pane's width, so the first s_geometry drops the pane's saved state.
static S32 s_nWindowWidth = -1;
static BOOLEAN s_bOverzoom = FALSE, s_bNoChart = FALSE, s_bChartTaskSleeping = FALSE, s_bLoading = FALSE;
// Outlives a single draw because a quick pass may take several: s_fastStart fills it and
// s_fastContinue goes on with it.
static MAPCONTEXT2 s_FastMapContext;
// Counted in draws, not in time: s_reuseAllowed sets it and s_liveMapCentre takes one off. While
// it runs, the panes that count compose anew.
static S32 s_nLiveMapCountdown = 0;
// 1000 is no latitude or longitude, so the first centre differs by more than the threshold and is
// sent.
static double s_dLiveLat = 1000, s_dLiveLon = 1000;
static TICKS s_liveMapTime = 0;
// A copy of the target's descriptor with the clip narrowed to the pane. It is static because the
// view record, which s_save keeps after the draw, points to it.
static BITMAP s_paneBitmap;

static const char* const s_txtMapOffset[27] = U_WSTRING_TEXT27("Map Offset Active");
static const char* const s_txtLoading[27] = U_WSTRING_TEXT27("Loading Charts");
static const char* const s_txtNoChart[27] = U_WSTRING_TEXT27("No Chart");
static const char* const s_txtOverzoom[27] = U_WSTRING_TEXT27("Overzoom");

// The working state of one draw, zeroed by s_frameOf. l, r and bo are inclusive pixel edges, so w
// is r - l + 1. What must survive to the next draw goes into s_NVI and the pane's bitmap state st.
typedef struct {
  WINDOW_SPECIFICATION* ws;
  BOOLEAN bLeft, bSplit, bCursor, bMapOffset, bOffsetFrame, bOldEyes;
  CHART_BITMAP_STATE* st;
  S32 l, r, bo, H, w, scale;
  POINT ptCentre;  // the centre before the vessel offset
  NAV_VIEW_INFO nvi;
} FRAME;

// ---- settings

static void s_writeFloat(const char* k, float f)
{
  H_DATABASE_bUpdateEverythingFloat(T_CHART_Key(k), f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}
// The left key is for the left pane of a split only; a full-screen chart uses the main key, like
// the right pane.
static const char* s_key(const FRAME& f, const char* main, const char* left) { return f.bLeft ? left : main; }
static COLOR s_background(void) { return gCOLOR_pcolColorTable[CHART_BACKGROUND_COLOR]; }

// ---- pane and gate

static bool s_isSplitView(LAYER_ID e)
{
  // A view not listed here counts as a single pane: it uses the main keys and the main bitmap
  // state even if its window is a left one.
  return e == CHART_PLUS_CHART_VIEW_PRIORITY || e == CHART_PLUS_CHART_ICE_VIEW_PRIORITY || e == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY ||
         e == CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY || e == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY ||
         e == CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY;
}

static void s_fillWindow(BITMAP* b, const FRAME& f) { G_LINE_vDrawRows(b, s_background(), f.l, f.r, f.bo, f.bo + f.H - 1); }

static void s_autoZoom(const FRAME& f)
{
  if (!T_CHART_bOn("SAZM") || !(T_CHART_bOn("IAZR") || T_CHART_bOn("IARO"))) return;
  const S32 s = T_CHART_s32GetAutoZoomScale();
  // The flag is taken only once a scale exists: a result of 0 stops before the exchange, so the
  // request stays pending for a later draw.
  if (s != 0 && g_CHART.bUpdateAutoZoomScale.exchange(false)) T_CHART_vWriteS32(s_key(f, "SNCS", "SNCL"), s);
}

// Besides deciding whether the pane can be drawn, this fills in the scale, boat position and boat
// heading that s_view builds on. On false the caller only paints the background.
static bool s_gate(FRAME* f)
{
  U32 u32Menu = 0;
  BOOLEAN bMenuValid = FALSE;
  const bool bMenu = H_DATABASE_bFetchU32(T_CHART_Key("CMNU"), &u32Menu, &bMenuValid, nullptr) && bMenuValid;
  // While the popup flag is set, nothing is drawn until the menu value is valid and differs from
  // MAIN_GRP_MENU; the first such draw clears the flag and goes on.
  if (g_CHART.bHasChartInPopupWindow.load()) {
    if (!bMenu || u32Menu == MAIN_GRP_MENU) return false;
    g_CHART.bHasChartInPopupWindow.store(false);
  }
  // Only the validity of the orientation setting counts here; its value is read again in
  // s_vesselOffset.
  S32 s32Orientation = 0;
  if (!T_CHART_bValidS32("SCOR", &s32Orientation) || !T_CHART_bValidS32(s_key(*f, "SNCS", "SNCL"), &f->scale))
    return false;
  return T_CHART_bCheckErrorConditions(&f->nvi.ptBoatMM.y, &f->nvi.ptBoatMM.x, &f->nvi.fBoatHeading) != FALSE;
}

// ---- the view record

static void s_paneBitmapOf(BITMAP* pBitmap, const FRAME& f)
{
  s_paneBitmap = *pBitmap;
  s_paneBitmap.s32ClipLeft = s_paneBitmap.s32ClipLeft_full_screen = f.l;
  s_paneBitmap.s32ClipRight = s_paneBitmap.s32ClipRight_full_screen = f.r;
  s_paneBitmap.s32ClipBottom = s_paneBitmap.s32ClipBottom_full_screen = f.bo;
  // The top edge is inclusive: with bo 0 and H 480 it is row 479.
  s_paneBitmap.s32ClipTop = s_paneBitmap.s32ClipTop_full_screen = f.bo + f.H - 1;
}

static void s_cursorAndCentre(FRAME* f)
{
  NAV_VIEW_INFO& v = f->nvi;
  const WINDOW_SPECIFICATION* ws = f->ws;
  S32 lat = 0, lon = 0;
  float chh = 0;
  // The cursor view needs a position and a heading that are all valid, and in a split only the
  // active pane takes it; otherwise the pane stays centred on the boat.
  f->bCursor = T_CHART_SEAM_bIsMyChartCursorView(ws->currentLayer, ws->activeWindow) && T_CHART_bOn("ICAC") &&
               T_CHART_bValidS32("ICLT", &lat) && T_CHART_bValidS32("ICLN", &lon) && T_CHART_bValidFloat("ICHH", &chh) &&
               (!f->bSplit || ws->activeWindow == ws->drawWindowType);
  v.bCursorActive = f->bCursor;
  v.ptCenterMM = f->bCursor ? POINT{lon, lat} : v.ptBoatMM;
  // The cursor's heading is the last angle s_orientation published to ICHH while no cursor was
  // active, so the chart does not turn with the boat under the cursor.
  v.fHeading = f->bCursor ? chh : v.fBoatHeading;
}

static void s_offsetCentre(FRAME* f)
{
  S32 north = 0, east = 0;
  // One missing value or a pair of zeros means no offset. s_view calls this again after the vessel
  // offset, because the offset centre is derived from ptCenterMM.
  f->bMapOffset = T_CHART_bValidS32("SCOT", &north) && T_CHART_bValidS32("SCON", &east) && (north || east);
  const POINT& c = f->nvi.ptCenterMM;
  // Summed in 64 bits before wrapping, so a centre near the edge of the 32-bit range does not
  // overflow.
  f->nvi.ptOffsetCenterMM = f->bMapOffset ? T_CHART_ptWrapMM((S64)c.x + east, (S64)c.y + north) : c;
}

static void s_orientation(FRAME* f)
{
  NAV_VIEW_INFO& v = f->nvi;
  gr_ResetRotationContext(&v.RotContext);
  S32 a = T_CHART_s32GetChartOrientationAngle(f->bCursor);
  // Published only without a cursor: writing it with one would overwrite the heading the cursor
  // view is being held at.
  if (!f->bCursor) s_writeFloat("ICHH", (float)a);
  // Takes off one turn at most: 365 becomes 5, and 360 becomes 0, which leaves the rotation
  // context as reset.
  if (a >= 360) a -= 360;
  v.nChartRotation = 0;
  if (a != 0) {
    gr_SetRotationAngle(&v.RotContext, (double)a);
    v.nChartRotation = a;
  }
}

static void s_geometry(FRAME* f, BITMAP* pBitmap)
{
  NAV_VIEW_INFO& v = f->nvi;
  gr_InitGC(&v.GrContext, PIXELDIM{pBitmap->pixels_wide, pBitmap->pixels_high}, (VSCREENPTR)pBitmap->pBuffer);
  gr_SetPatternStatus(&v.GrContext, FALSE);
  gr_SetBitmapZoom(&v.GrContext, 1, 1);
  gr_SetBitmapDirection(&v.GrContext, 0);
  gr_SetTranspAttr(&v.GrContext, 0, 15);
  // Saved columns of another width do not fit this pane, so it has to be composed again.
  if (f->w != s_nWindowWidth) {
    s_nWindowWidth = f->w;
    f->st->eSavedBitmapState = SBS_NONE;
  }
  gr_SetClipArea(&v.GrContext, f->l, f->bo, f->r - f->l + 1, f->H);
  const bool bBoxes = g_CHART.eDataBoxOption == DATA_BOXES_ON;
  const S32 left = bBoxes ? f->l + DATA_BOX_COLUMN : f->l;
  // With data boxes the chart is centred in what is left beside their column: a pane from 0 that
  // is 640 wide gets 160 + (640 - 160) / 2 = 400 instead of 320. A pane starting at or beyond the
  // column keeps its plain middle.
  const S32 cx = bBoxes && f->l < DATA_BOX_COLUMN ? DATA_BOX_COLUMN + (f->w - DATA_BOX_COLUMN) / 2 : f->l + f->w / 2;
  const S32 cy = f->bo + f->H / 2;
  v.CenterOffset = POINT{cx, cy};
  if (f->bCursor) {
    T_CHART_vWriteS32("ICPX", cx);
    T_CHART_vWriteS32("ICPY", cy);
  }
  // Distances from the centre to the usable edges. For columns 0 to 639 with data boxes, centre
  // 400 gives 400 - 160 = 240 to the left and 640 - 400 = 240 to the right.
  T_CHART_vSetBorderPixels(cx - left, f->r + 1 - cx, cy, f->H - cy);
}

static void s_autoRange(FRAME* f)
{
  // Auto range needs active navigation to a valid waypoint (0xFFFF is none), and gives way to the
  // cursor and to IARO.
  S32 inip = 0, wpt = 0;
  if (!T_CHART_bValidS32("INIP", &inip) || !inip || !T_CHART_bValidS32("IDWP", &wpt) || (U32)wpt == 0xFFFF ||
      !T_CHART_bOn("SARS") || T_CHART_bOn("ICAC") || T_CHART_bOn("IARO"))
    return;
  const WAYPOINT* p = T_NAV_pGetWaypoint((U32)wpt);
  if (!p) return;
  const U32 w = g_CHART.eDataBoxOption == DATA_BOXES_ON ? (U32)(f->w - DATA_BOX_COLUMN) : (U32)f->w;
  const POINT pos = p->pt;
  const S32 s = T_CHART_sGetAutoRangeScale(&f->nvi.ptBoatMM, &pos, w, (U32)f->H);
  // The setting is written only on a change. The frame takes the new scale too, so this same draw
  // gets its density and picture from it; s_view therefore calls this before it computes the
  // density.
  if (s != f->scale) {
    T_CHART_vWriteS32(s_key(*f, "SNCS", "SNCL"), s);
    f->scale = s;
  }
}

// The width the data boxes take from the room for the vessel offset: 158 pixels when they are on,
// at least one of the five is selected, and the pane is a listed full-screen chart or the left one
// of a listed split.
static S32 s_allowance(const FRAME& f)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  bool bAny = false;
  for (const char* k : {"SC50", "SC51", "SC52", "SC53", "SC54"}) bAny = bAny || T_CHART_bOn(k);
  if (g_CHART.eDataBoxOption != DATA_BOXES_ON || !bAny) return 0;
  if (e == CHART_VIEW_PRIORITY || e == CHART_INSTRUMENT_VIEW_PRIORITY || e == CHART_ICE_VIEW_PRIORITY) return DATA_BOX_ALLOWANCE;
  const bool bSplitLeft = (e == CHART_PLUS_CHART_VIEW_PRIORITY || e == CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY ||
                           e == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY || e == CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY ||
                           e == CHART_PLUS_CHART_ICE_VIEW_PRIORITY) &&
                          f.ws->drawWindowType == SPLIT_LEFT_WINDOW;
  return bSplitLeft ? DATA_BOX_ALLOWANCE : 0;
}

// The vessel offset at a density (pixels per 2^20 m); bAgain: recomputed for the picture found,
// the headings not published again.
static void s_vesselOffset(FRAME* f, double dMetresPerPixel, bool bAgain)
{
  const char* kx = s_key(*f, "OSXS", "OSXL");
  const char* ky = s_key(*f, "OSYS", "OSYL");
  f->bOffsetFrame = FALSE;
  // Starts again from the centre before any offset, so the second call from s_compose replaces the
  // first offset instead of adding to it.
  f->nvi.ptCenterMM = f->ptCentre;
  if (f->bCursor) {
    s_writeFloat(kx, 0);
    s_writeFloat(ky, 0);
    return;
  }
  // The narrowed width and the substituted heading go into a copy only; the frame's own record
  // must keep the real pane width and boat heading for the picture lookup and the overlay.
  NAV_VIEW_INFO copy = f->nvi;
  copy.nWindowWidth -= s_allowance(*f);
  S32 s32Orientation = 0;
  T_CHART_bValidS32("SCOR", &s32Orientation);
  float angle = 0, dx = 0, dy = 0;
  if (T_CHART_bGetVesselOffsetAngle(s32Orientation != 0, copy.fBoatHeading, f->bLeft, &angle)) copy.fBoatHeading = angle;
  if (T_CHART_bGetVesselOffsetPixelDistance(&copy, &dx, &dy, f->bLeft)) {
    // Pixels to metres: at scale 14 the density is 2^18 pixels per 2^20 m, so a pixel is 4 m and
    // an offset of 50 pixels moves the centre by 200 m. The published offset is in metres as well.
    const float mx = (float)(dx * dMetresPerPixel), my = (float)(dy * dMetresPerPixel);
    f->nvi.ptCenterMM = T_CHART_ptWrapMM((S64)(f->nvi.ptCenterMM.x + mx), (S64)(f->nvi.ptCenterMM.y + my));
    s_writeFloat(kx, mx);
    s_writeFloat(ky, my);
    if (!bAgain) s_writeFloat(s_key(*f, "OMLC", "OLLC"), copy.fBoatHeading);
    // Tells s_compose that the picture's own density matters: if it differs from the one assumed
    // here, the offset has to be worked out again.
    f->bOffsetFrame = mx != 0 || my != 0;
  } else {
    s_writeFloat(kx, 0);
    s_writeFloat(ky, 0);
    if (!bAgain) s_writeFloat(s_key(*f, "OMLC", "OLLC"), HELD_COURSE_NONE);
  }
  if (!bAgain) s_writeFloat(s_key(*f, "OMPC", "OLPC"), f->nvi.fBoatHeading);
}

// ---- the saved window

static BITMAP* s_saved(void)
{
  // Created on first use over the static buffer; later calls return the same bitmap.
  if (!s_savedBitmap.pBuffer) G_BUFFERS_pCreateBitmap(SAVED_WIDTH, SAVED_HEIGHT, &s_savedBitmap, s_SavedBuffer);
  return &s_savedBitmap;
}

BITMAP* T_CHART_pSavedWindow(void) { return s_saved(); }
LAYER_ID T_CHART_eSavedView(void) { return s_eView; }
void T_CHART_vSetSavedView(LAYER_ID eView) { s_eView = eView; }

static void s_copyColumns(BITMAP* pDest, BITMAP* pSrc, const FRAME& f)
{
  // Limited to the saved picture's size. Source and destination use the same position, so the two
  // panes of a split do not overwrite each other's columns.
  const S32 r = f.r < SAVED_WIDTH - 1 ? f.r : SAVED_WIDTH - 1;
  const S32 h = f.H < SAVED_HEIGHT ? f.H : SAVED_HEIGHT;
  if (r < f.l || f.l < 0 || h <= 0) return;
  const POINT p = {f.l, f.bo};
  G_BMP_vPlaceLogicalOnLogical(pDest, &p, pSrc, &p, (U32)(r - f.l + 1), (U32)h);
}

// Decides whether the saved pixels still show the wanted view; if not, the state drops to SBS_NONE
// and the draw composes. It needs the finished view record, so it runs after s_view.
static void s_validity(FRAME* f)
{
  const LAYER_ID e = f->ws->currentLayer;
  // Another view makes the saved columns of both panes worthless, so both are flagged; each pane
  // takes its own flag when it is next drawn.
  if (e != s_eView) {
    T_CHART_pBitmapState(FALSE)->bInvalidateSavedBitmap = TRUE;
    T_CHART_pBitmapState(TRUE)->bInvalidateSavedBitmap = TRUE;
    s_eView = e;
  }
  CHART_BITMAP_STATE* st = f->st;
  if (st->bInvalidateSavedBitmap) {
    st->bInvalidateSavedBitmap = FALSE;
    st->eSavedBitmapState = SBS_NONE;
    return;
  }
  if (st->eSavedBitmapState == SBS_NONE) return;
  NAV_VIEW_INFO& v = f->nvi;
  // Half a pixel in metres: a density of 2^18 gives 4 / 2 = 2 m, so a centre less than 2 m away on
  // each axis still fits. Before anything has been composed the density is 0, half is 0 and no
  // centre fits.
  const S64 half = s_NVI.nPixelsPerMMM > 0 ? ((S64)1 << 20) / s_NVI.nPixelsPerMMM / 2 : 0;
  const S64 dx = llabs((S64)s_NVI.ptCenterMM.x - v.ptCenterMM.x), dy = llabs((S64)s_NVI.ptCenterMM.y - v.ptCenterMM.y);
  if (T_CHART_s32RotationDifference(s_NVI.nChartRotation, v.nChartRotation) < 5 && s_NVI.nChartScale == v.nChartScale && dx < half &&
      dy < half) {
    // The saved pixels were drawn for this centre and rotation. The frame takes them over so that
    // the overlay lands on the picture rather than up to half a pixel or a few degrees beside it.
    v.ptCenterMM = s_NVI.ptCenterMM;
    v.nChartRotation = s_NVI.nChartRotation;
    v.RotContext = s_NVI.RotContext;
  } else {
    st->eSavedBitmapState = SBS_NONE;
  }
}

static bool s_reuseAllowed(const FRAME& f)
{
  const bool bCounts = !f.bLeft || s_isSplitView(U_VIEW_eCurrentView());
  bool bCacd = false;
  if (bCounts && T_CHART_bOn("CACD")) {
    // Ten draws of composing after a change, or five while a recording is running.
    s_nLiveMapCountdown = T_CHART_LIVEMAP_bIsRecordingOn() ? 5 : 10;
    bCacd = true;
    // Taken: the countdown holds the change for every pane from here. The live map clears the
    // flag only for the right pane of a chart pair, so a main pane left it set and never
    // showed its saved window again.
    H_DATABASE_bUpdateValueBoolean(T_CHART_Key("CACD"), FALSE, P_NORMAL);
  }
  // the picture shown while the cursor settled is composed again once it has settled
  if (bCacd || f.st->bBitmapUpdateAvailable || T_CHART_bPlacedWhileSettling()) return false;
  // A pane that does not count ignores the countdown; the others reuse their saved window only
  // once it has run out.
  return !bCounts || s_nLiveMapCountdown == 0;
}

static void s_restore(FRAME* f, BITMAP* pBitmap)
{
  s_copyColumns(pBitmap, s_saved(), *f);
  // With the centre and rotation from s_validity, these complete the match between the view record
  // and the restored pixels.
  f->nvi.nPixelsPerMMM = s_NVI.nPixelsPerMMM;
  f->nvi.ptCenterRel = s_NVI.ptCenterRel;
}

// ---- the quick pass (vendor charts)

void T_CHART_vPauseChartTask(void)
{
  // The flag lets a pause be asked for repeatedly: only the first call signals, and a single
  // resume ends it.
  if (s_bChartTaskSleeping) return;
  s_bChartTaskSleeping = TRUE;
  // AWAKE is set pending before SLEEP is signalled, so that the signal which ends this pause is
  // the one from T_CHART_vResumeChartTask.
  L_SEMA_SetPending(SEMA_CHART_AWAKE);
  L_SEMA_Signal(SEMA_CHART_SLEEP);
}

void T_CHART_vResumeChartTask(void)
{
  // Without a pause there is nothing to signal, so s_image can call this for each finished picture
  // without leaving a surplus AWAKE.
  if (!s_bChartTaskSleeping) return;
  s_bChartTaskSleeping = FALSE;
  L_SEMA_Signal(SEMA_CHART_AWAKE);
}

void T_CHART_vWakeChartTask(void)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE));
  memset(m, 0, sizeof *m);
  m->Cmd = CMD_ID_CHART_WAKE_UP;
  // A successful send hands the message over to the receiver; only a failed one leaves it to be
  // freed here.
  if (L_MBOX_Send(M_CHART, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

// Pixels per 2^20 m for a scale without a picture to take it from: scale 14 gives 2^18 = 262144,
// doubled to 524288 with old eyes.
static S32 s_plainDensity(const FRAME& f) { return (S32)(((S64)1 << (32 - f.scale)) * (f.bOldEyes ? 2 : 1)); }

static void s_emptyChart(FRAME* f, bool bBorders)
{
  f->nvi.nPixelsPerMMM = s_plainDensity(*f);
  T_CHART_vRenderLatLonLines(&f->nvi, FALSE);
  if (bBorders) T_CHART_vRenderMapBorders(&f->nvi);
  s_bOverzoom = FALSE;
  s_bNoChart = TRUE;
  // Complete, although no chart was drawn: the next draws restore this window instead of starting
  // a quick pass each time, until something invalidates it.
  f->st->eSavedBitmapState = SBS_COMPLETE;
}

static void s_fastDone(FRAME* f, ERRORCODE e)
{
  // The state stays in progress and the chart task stays paused, so the next draw restores what
  // has been drawn and continues from there.
  if (e != CHART_RENDERED) {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);  // the next redraw continues the pass
    return;
  }
  T_CHART_vRenderMapBorders(&f->nvi);
  T_CHART_vResumeChartTask();
  T_CHART_vWakeChartTask();
  CHART_BITMAP_STATE* st = f->st;
  // The state remembers whether the pass filled an empty window or completed a partial picture;
  // s_image treats the two differently once the detailed picture arrives.
  if (st->eSavedBitmapState == SBS_FAST_IN_PROGRESS) st->eSavedBitmapState = SBS_FAST_COMPLETE;
  else if (st->eSavedBitmapState == SBS_PARTIAL_PLUS_FAST_IN_PROGRESS) st->eSavedBitmapState = SBS_PARTIAL_PLUS_FAST_COMPLETE;
}

static void s_fastStart(FRAME* f)
{
  if (!g_CHART.bChartsAvailable.load() || f->scale < MIN_SCALE) {
    s_emptyChart(f, false);
    return;
  }
  // The chart task is paused for the whole pass. Each way out must resume it: s_fastDone when
  // rendered, or the empty-chart branch below.
  T_CHART_vPauseChartTask();
  T_CHART_vInitializeMapContext(&s_FastMapContext, CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT);
  S32 nSuit = 0;
  BOOLEAN bCovered = FALSE;
  const U32 e = T_CHART_eChooseView(CHART_FILETYPE_NV2, f->scale, &f->nvi.ptOffsetCenterMM, &s_FastMapContext, &f->nvi.ptCenterRel, 6,
                                    &nSuit, &bCovered, f->bOldEyes);
  const MAPVIEW2& mv = s_FastMapContext.sMapView;
  const MAPHEADER2& h = s_FastMapContext.sMapHeader;
  // The map's height in Mercator metres, subtracted in 64 bits. It is the divisor of the density,
  // so zero or less is treated as no chart.
  const S64 hy = (S64)h.slTopInMercatorMeters - h.slBottomInMercatorMeters;
  if (e != CHART_RENDERED || mv.sLeftBottomInMM.y == mv.sRightTopInMM.y || hy <= 0) {
    s_emptyChart(f, true);
    T_CHART_vResumeChartTask();
    return;
  }
  const S32 z = s_FastMapContext.sMapZoom.iScaling;
  // Density from the map's own resolution, rounded to the nearest: 1000 rows over 4000 m give
  // 262144 pixels per 2^20 m. The zoom shifts it, so 1 halves it to 131072 and -1 doubles it to
  // 524288.
  const S64 n = ((((S64)h.slResolutionY << 20) + hy / 2) / hy);
  f->nvi.nPixelsPerMMM = (S32)((z >= 0 ? n >> z : n << -z) * (f->bOldEyes ? 2 : 1));
  if (T_CHART_bOn("SCLG")) T_CHART_vRenderLatLonLines(&f->nvi, TRUE);
  s_fastDone(f, T_CHART_eRenderFastMap(&s_FastMapContext, &f->nvi, FALSE));
  s_bNoChart = FALSE;
  s_bOverzoom = s_FastMapContext.sChartView.iScaling < 0 ? TRUE : FALSE;
}

static void s_fastContinue(FRAME* f)
{
  // Only a pass in progress is continued; in a completed state the restored pixels stay as they
  // are.
  const RENDERING_STATE e = f->st->eSavedBitmapState;
  if (e == SBS_FAST_IN_PROGRESS || e == SBS_PARTIAL_PLUS_FAST_IN_PROGRESS)
    s_fastDone(f, T_CHART_eRenderFastMap(&s_FastMapContext, &f->nvi, TRUE));
}

// ---- composition

static void s_scaleBar(FRAME* f)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  const S32 y = f->bo + f->H / 2;
  if (e == CHART_INSTRUMENT_VIEW_PRIORITY || e == CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY)
    T_CHART_vRenderChartScaleOnRight(&f->nvi, f->r - 2, y, T_CHART_pFont14());
  else T_CHART_vRenderChartScale(&f->nvi, f->l + 2, y, T_CHART_pFont14());
}

static void s_noImage(FRAME* f, BITMAP* pBitmap)
{
  CHART_BITMAP_STATE* st = f->st;
  // No detailed picture, but the window has been composed before: show that again and take an
  // unfinished quick pass one step further.
  if (st->eSavedBitmapState != SBS_NONE) {
    s_restore(f, pBitmap);
    s_fastContinue(f);
    return;
  }
  s_fillWindow(pBitmap, *f);
  if (U_CHART_GENERIC_bIsChartVavudiziz()) {
    // Set before the pass starts, because s_fastDone advances from this state and s_emptyChart
    // replaces it with complete.
    st->eSavedBitmapState = SBS_FAST_IN_PROGRESS;
    s_fastStart(f);
  } else {
    // Without a quick pass the pane stays background, at the last composition's density if the
    // scale is the same. The state remains SBS_NONE, so the next draw looks for a picture again.
    f->nvi.nPixelsPerMMM = f->scale == s_NVI.nChartScale ? s_NVI.nPixelsPerMMM : s_plainDensity(*f);
    if (f->scale == s_NVI.nChartScale) f->nvi.ptCenterRel = s_NVI.ptCenterRel;
    s_bLoading = g_CHART.bDetailedRenderingInProgress.load() ? TRUE : FALSE;
  }
  s_scaleBar(f);
}

static void s_image(FRAME* f, BITMAP* pBitmap, BOOLEAN bOverzoom, BOOLEAN bCovered, BOOLEAN bComplete)
{
  CHART_BITMAP_STATE* st = f->st;
  const RENDERING_STATE e = st->eSavedBitmapState;
  // The picture leaves part of the pane open and no quick pass is under way: start one to fill the
  // rest.
  if (!bCovered && (e == SBS_NONE || e == SBS_FAST_COMPLETE || e == SBS_PARTIAL_PLUS_FAST_COMPLETE)) {
    // Cleared first, since s_fastStart sets it again when it finds no chart.
    s_bNoChart = FALSE;
    if (U_CHART_GENERIC_bIsChartVavudiziz()) {
      st->eSavedBitmapState = SBS_PARTIAL_PLUS_FAST_IN_PROGRESS;
      s_fastStart(f);
    }
    s_scaleBar(f);
  } else if (!bCovered || ((e == SBS_PARTIAL_PLUS_FAST_IN_PROGRESS || e == SBS_PARTIAL_PLUS_FAST_COMPLETE) && !bComplete)) {
    // The new picture is no improvement yet, being either uncovered or incomplete over a partial
    // one, so the saved window goes back over it and a running quick pass continues.
    s_restore(f, pBitmap);
    s_fastContinue(f);
  } else {
    s_bOverzoom = bOverzoom;
    s_bNoChart = FALSE;
    // The detailed picture covers the pane, which also ends a quick pass still in progress; the
    // chart task it had paused must run again.
    T_CHART_vResumeChartTask();
    st->eSavedBitmapState = SBS_COMPLETE;
    s_scaleBar(f);
  }
}

static void s_compose(FRAME* f, BITMAP* pBitmap)
{
  // Cleared before the lookup, so that an update announced while composing is still seen by the
  // next draw.
  f->st->bBitmapUpdateAvailable = FALSE;
  BOOLEAN bOverzoom = FALSE, bCovered = FALSE, bComplete = FALSE;
  const BOOLEAN bHasOffset = f->bOffsetFrame ? TRUE : f->bCursor;
  s_bLoading = FALSE;
  // Kept because the lookup may replace both with those of the picture it finds.
  const S32 nRotation = f->nvi.nChartRotation, nDensity = f->nvi.nPixelsPerMMM;
  bool bFound = T_CHART_bRenderingAvailable(&f->nvi, f->l, f->bo, &bOverzoom, &bCovered, &bComplete, TRUE, bHasOffset, f->bLeft);
  if (bFound && f->bOffsetFrame && f->nvi.nPixelsPerMMM > 0 &&
      (f->nvi.nChartRotation != nRotation || f->nvi.nPixelsPerMMM != nDensity)) {
    // the offset was worked out for another rotation or density than the picture's
    s_vesselOffset(f, ldexp(1.0, 20) / f->nvi.nPixelsPerMMM, true);
    s_offsetCentre(f);
    // Looked up once more for the moved centre. This is done a single time, and if nothing fits
    // now the pane is composed as without a picture.
    bFound = T_CHART_bRenderingAvailable(&f->nvi, f->l, f->bo, &bOverzoom, &bCovered, &bComplete, TRUE, bHasOffset, f->bLeft);
  }
  if (bFound) s_image(f, pBitmap, bOverzoom, bCovered, bComplete);
  else s_noImage(f, pBitmap);
}

static bool s_focused(const FRAME& f) { return !f.bSplit || f.ws->activeWindow == f.ws->drawWindowType; }

static void s_save(FRAME* f, BITMAP* pBitmap)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  // Both panes of a chart pair would write the same density key, so only the focused one does.
  const bool bPair = e == CHART_PLUS_CHART_VIEW_PRIORITY || e == CHART_PLUS_CHART_ICE_VIEW_PRIORITY;
  if (!bPair || s_focused(*f))
    H_DATABASE_bUpdateEverythingS32(T_CHART_Key("ICPM"), f->nvi.nPixelsPerMMM, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // Saved before the notes and the overlay are drawn, so a restored window does not carry old
  // ones; they are drawn afresh on each draw.
  s_copyColumns(s_saved(), pBitmap, *f);
  s_NVI = f->nvi;
}

static void s_notes(FRAME* f)
{
  const bool bVendorNote = U_CHART_GENERIC_bIsChartVavudiziz() && !U_CHART_GENERIC_bIsPOSMode();
  // Loading takes precedence: while charts are not available or still being rendered, "No Chart"
  // is not shown.
  const char* const* second = !g_CHART.bChartsAvailable.load() || s_bLoading ? s_txtLoading : s_bNoChart ? s_txtNoChart : nullptr;
  T_CHART_vDrawUpperRightStrings(&s_paneBitmap, f->ws, f->w, f->bMapOffset ? s_txtMapOffset : nullptr, second,
                                 s_bOverzoom && bVendorNote ? s_txtOverzoom : nullptr);
}

static void s_liveMapCentre(FRAME* f)
{
  const LAYER_ID e = U_VIEW_eCurrentView();
  if (e == CHART_PLUS_CHART_VIEW_PRIORITY || e == CHART_PLUS_CHART_ICE_VIEW_PRIORITY) {
    // Of a chart pair only the pane of the current split reports its centre and counts down;
    // returning here skips both for the other.
    if (U_VIEW_eCurrentSplit() == SPLIT_RIGHT_WINDOW ? f->bLeft : !f->bLeft) return;
  }
  // Measured on a copy: the stored time moves on only when the interval has passed, so frequent
  // draws do not keep restarting it.
  TICKS since = s_liveMapTime;
  if (L_TIMER_GetElapsed(&since) >= LIVE_MAP_EVERY_MS) {
    s_liveMapTime = since;
    POSITION centre{};
    nv_MeterToDegr(&f->nvi.ptOffsetCenterMM, &centre);
    const double lat = centre.lat, lon = centre.lon;
    // Compared with the centre last sent, not last seen, so slow drift adds up: two moves of
    // 0.0006 degrees are sent after the second.
    if (fabs(lat - s_dLiveLat) > 0.001 || fabs(lon - s_dLiveLon) > 0.001) {
      T_CHART_LIVEMAP_vUpdateChartCenterPosition(lat, lon);
      s_dLiveLat = lat, s_dLiveLon = lon;
    }
  }
  if (s_nLiveMapCountdown > 0) s_nLiveMapCountdown--;
}

// ---- the draw function

static void s_frameOf(FRAME* f, BITMAP* pBitmap, WINDOW_SPECIFICATION* ws)
{
  *f = FRAME{};
  f->ws = ws;
  f->bSplit = s_isSplitView(ws->currentLayer);
  f->bLeft = f->bSplit && ws->drawWindowType == SPLIT_LEFT_WINDOW;
  f->st = T_CHART_pBitmapState(f->bLeft);
  f->l = ws->drawWindow.s32ClipLeft;
  f->r = ws->drawWindow.s32ClipRight;
  f->bo = ws->drawWindow.s32ClipBottom;
  // The height is the whole bitmap's, while the columns come from the window specification.
  f->H = pBitmap->pixels_high;
  f->w = f->r - f->l + 1;
}

static void s_view(FRAME* f, BITMAP* pBitmap)
{
  s_paneBitmapOf(pBitmap, *f);
  NAV_VIEW_INFO& v = f->nvi;
  v.pBitmap = &s_paneBitmap;
  BOOLEAN bOldEyes = FALSE;
  H_DATABASE_bFetchBoolean(T_CHART_Key("SCOE"), &bOldEyes, nullptr, nullptr);
  f->bOldEyes = v.bOldEyes = bOldEyes ? TRUE : FALSE;
  s_cursorAndCentre(f);
  s_offsetCentre(f);
  s_orientation(f);
  s_geometry(f, pBitmap);
  s_autoRange(f);
  v.nWindowWidth = f->w;
  v.nWindowHeight = f->H;
  v.nChartScale = f->scale;
  // The scale is held to 8 to 25 here, giving densities from 2^24 down to 2^7 = 128.
  v.nPixelsPerMMM = (S32)((S64)1 << (32 - (f->scale < MIN_SCALE ? MIN_SCALE : f->scale > 25 ? 25 : f->scale)));
  v.u32VerticalExaggeration = 1;
  // Recorded once the cursor or boat has set the centre and before the vessel offset moves it.
  f->ptCentre = v.ptCenterMM;
  s_vesselOffset(f, ldexp(1.0, 20) / ldexp(1.0, 32 - f->scale), false);
  s_offsetCentre(f);
}

// Each draw runs in a fixed order: settings and gate, the view record, the check of the saved
// window, then either its restoration or a new composition that is saved. Notes, overlay and the
// live map's centre follow in both cases, using the view record that matches the pixels shown.
void T_CHART_vDrawChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec)
{
  if (!pBitmap || !pBitmap->pBuffer || !psWindowSpec) return;
  static FRAME s_f;  // view task only
  FRAME* f = &s_f;
  s_frameOf(f, pBitmap, psWindowSpec);
  // Runs before the gate, which reads the scale setting this may write.
  s_autoZoom(*f);
  if (!s_gate(f)) {
    s_fillWindow(pBitmap, *f);
    return;
  }
  s_view(f, pBitmap);
  s_validity(f);
  // Read after s_validity, which may just have dropped it to SBS_NONE.
  const RENDERING_STATE e = f->st->eSavedBitmapState;
  if (s_reuseAllowed(*f) && (e == SBS_FAST_COMPLETE || e == SBS_PARTIAL_PLUS_FAST_COMPLETE || e == SBS_COMPLETE)) {
    // Nothing is saved on this path: the saved window and s_NVI already hold what is shown.
    s_restore(f, pBitmap);
  } else {
    s_compose(f, pBitmap);
    s_save(f, pBitmap);
  }
  s_notes(f);
  T_CHART_SEAM_vDrawChartOverlay(&f->nvi, s_focused(*f) ? TRUE : FALSE, f->bLeft);
  s_liveMapCentre(f);
}

const NAV_VIEW_INFO* T_CHART_pLastChartView(void) { return &s_NVI; }

void T_CHART_VIEW_vResetForTest(void)
{
  s_NVI = NAV_VIEW_INFO{};
  s_eView = NO_VIEW_PRIORITY;
  s_nWindowWidth = -1;
  s_bOverzoom = s_bNoChart = s_bChartTaskSleeping = s_bLoading = FALSE;
  s_nLiveMapCountdown = 0;
  s_dLiveLat = s_dLiveLon = 1000;
}
