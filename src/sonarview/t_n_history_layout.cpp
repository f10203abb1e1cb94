// Sonar window layout: which of the nine windows show which beam in the current view and
// split, how long their columns are, which way they scroll, and the shape of their bitmaps.
#include "g_color.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_n_history_fetch.h"
#include "t_n_history_int.h"
#include "t_view_split.h"

LAYER_ID CurrentView = NO_VIEW_PRIORITY;
SPLIT_WINDOW_TYPE CurrentSplit = NO_SPLIT_WINDOW;
BOOLEAN bRtsWindowUpdateable = FALSE;
// One choice for each side pair; the lower and upper ones are read only by s_vSidePlusSideView.
// Any value other than left or right shows both beams.
U32 db_u32SideBeamView = SIDE_BEAM_BOTH, db_u32SideBeamViewLower = SIDE_BEAM_BOTH, db_u32SideBeamViewUpper = SIDE_BEAM_BOTH;
U32 s_eDataBoxOption = 0;
BOOLEAN s_bAtLeastOneDataboxOn = FALSE;

// BOXED_LENGTH is FULL_LENGTH less the 160 pixels the data boxes take; view 58 subtracts the same
// 160 by hand.
enum { LOOKBACK = 40, ZOOM_LOOKBACK_MAX = 200, FULL_LENGTH = 800, BOXED_LENGTH = 640 };
enum { W0 = 0, W1, W2, W3, W4, W5, W6, W7, W8 };

// Picks which pointer in BEAM_INFO will refer to the window. With ROLE_NONE the window still names
// its beam, but the beam does not point back to it.
typedef enum { ROLE_MAIN, ROLE_ZOOM, ROLE_LOWER, ROLE_UPPER, ROLE_NONE } WINDOW_ROLE;

static BEAM s_beamSelected(void)
{
  // A setting above BEAM_2D_BLEND is clamped and so selects the blend; any other value that is not
  // low frequency falls back to high frequency.
  const U32 sel = s_beamSelect > (U32)BEAM_2D_BLEND ? (U32)BEAM_2D_BLEND : s_beamSelect;
  if (sel == BEAM_LOW_FREQUENCY || sel == BEAM_2D_BLEND) return (BEAM)sel;
  return BEAM_HIGH_FREQUENCY;
}

// The blend is never handed on as the RTS beam; high frequency stands in for it.
static BEAM s_beamRts(void) { return s_beamSelected() == BEAM_2D_BLEND ? (BEAM)BEAM_HIGH_FREQUENCY : s_beamSelected(); }

static void s_vPoint(BEAM beam, WINDOW_ROLE role, SONAR_WINDOW* w)
{
  // Guards the index into s_sBeamInfo, since the beam value is used unconverted.
  if (beam >= NUM_BEAMS) return;
  BEAM_INFO* b = &s_sBeamInfo[beam];
  switch (role) {
    case ROLE_MAIN: b->pMain = w; break;
    case ROLE_ZOOM: b->pZoom = w; break;
    case ROLE_LOWER: b->pLowerMain = w; break;
    case ROLE_UPPER: b->pUpperMain = w; break;
    default: break;
  }
}

// Ties window and beam in both directions. It leaves bVerticalScroll alone, so a window scrolls
// horizontally unless s_vSidePair has set the flag since s_vDetachAll cleared it.
static void s_vUse(U32 w, BEAM beam, U32 length, U32 lookback, WINDOW_ROLE role = ROLE_MAIN)
{
  SONAR_WINDOW* win = &SonarViewInfo.Window[w];
  win->Beam = beam;
  win->u32HistoryHeight = length;
  win->u32DepthRangeLookback = lookback;
  s_vPoint(beam, role, win);
}


static bool s_bDataBoxesOn(void) { return s_eDataBoxOption == DATA_BOXES_ON && s_bAtLeastOneDataboxOn; }

// Windows 1 and 2 (or a stacked pair) with the two side beams over a total length.
static void s_vSidePair(U32 wLeft, U32 wRight, U32 choice, U32 lenAlone, U32 lenLeft, U32 lenRight, WINDOW_ROLE role)
{
  SONAR_WINDOW* l = &SonarViewInfo.Window[wLeft];
  SONAR_WINDOW* r = &SonarViewInfo.Window[wRight];
  // Both windows turn vertical even when only one beam is chosen. The one not chosen stays
  // SONAR_WINDOW_FREE from s_vDetachAll, but s_vReshape still turns its bitmap.
  l->bVerticalScroll = r->bVerticalScroll = TRUE;
  if (choice == SIDE_BEAM_LEFT) {
    s_vUse(wLeft, BEAM_SIDE_LEFT, lenAlone, 0, role);
  } else if (choice == SIDE_BEAM_RIGHT) {
    s_vUse(wRight, BEAM_SIDE_RIGHT, lenAlone, 0, role);
  } else {
    s_vUse(wLeft, BEAM_SIDE_LEFT, lenLeft, 0, role);
    s_vUse(wRight, BEAM_SIDE_RIGHT, lenRight, 0, role);
  }
}

// The left half gives up one pixel: a total of 240 gives 119 and 120. A single beam gets all 240.
static void s_vPairRule(U32 total) { s_vSidePair(W1, W2, db_u32SideBeamView, total, total / 2 - 1, total / 2, ROLE_MAIN); }

static void s_vSideView(void)
{
  // Unlike the other layouts, this one shortens its columns only if the SIRO setting is on as
  // well.
  const bool boxed = s_bDataBoxesOn() && T_N_HISTORY_bFetch(FCC("SIRO"));
  s_vUse(W0, BEAM_HIGH_FREQUENCY, 240, LOOKBACK);
  if (boxed)
    s_vSidePair(W1, W2, db_u32SideBeamView, BOXED_LENGTH, 318, 320, ROLE_MAIN);
  else
    s_vSidePair(W1, W2, db_u32SideBeamView, FULL_LENGTH, 398, 400, ROLE_MAIN);
}

// Three side pairs; the beams point at every pane of their side, shown or not.
static void s_vSidePlusSideView(void)
{
  const U32 alone = s_bDataBoxesOn() ? BOXED_LENGTH : FULL_LENGTH;
  const U32 left = s_bDataBoxesOn() ? 319 : 399, right = s_bDataBoxesOn() ? 320 : 400;
  s_vUse(W0, s_beamSelected(), 480, LOOKBACK);
  s_vSidePair(W1, W2, db_u32SideBeamView, alone, left, right, ROLE_MAIN);
  s_vSidePair(W5, W6, db_u32SideBeamViewLower, alone, left, right, ROLE_LOWER);
  s_vSidePair(W7, W8, db_u32SideBeamViewUpper, alone, left, right, ROLE_UPPER);
  const WINDOW_ROLE roles[3] = {ROLE_MAIN, ROLE_LOWER, ROLE_UPPER};
  const U32 lefts[3] = {W1, W5, W7};
  // s_vSidePair points only the chosen beams at their windows. This pass fills in the rest, so
  // with SIDE_BEAM_LEFT the right beam still refers to windows 2, 6 and 8.
  for (U32 i = 0; i < 3; i++) {
    s_vPoint(BEAM_SIDE_LEFT, roles[i], &SonarViewInfo.Window[lefts[i]]);
    s_vPoint(BEAM_SIDE_RIGHT, roles[i], &SonarViewInfo.Window[lefts[i] + 1]);
  }
}

static void s_vStackedView(const char (&key)[5])
{
  // The setting is the percentage taken from the 480 rows: 30 leaves 480 * 70 / 100 = 336, and the
  // default 50 leaves 240. Both upper windows get the same length.
  const U32 len = 480 * (U32)(100 - T_N_HISTORY_s32Fetch(FCC(key), 50)) / 100;
  const U32 total = s_bDataBoxesOn() ? BOXED_LENGTH : FULL_LENGTH;
  s_vUse(W0, s_beamSelected(), len, LOOKBACK);
  s_vUse(W3, BEAM_DI_DISPLAY, len, LOOKBACK);
  s_vSidePair(W1, W2, db_u32SideBeamView, total, total / 2 - 1, total / 2, ROLE_MAIN);
}

static void s_vZoomView(void)
{
  const U32 unzoomed = T_N_HISTORY_u32Fetch(FCC("SSZW"), 320);
  const BEAM sel = s_beamSelected();
  // The unzoomed window looks back at most 200 columns: a setting of 120 is used as it is, while
  // the default 320 becomes 200.
  s_vUse(W0, sel, 480, unzoomed < (U32)ZOOM_LOOKBACK_MAX ? unzoomed : (U32)ZOOM_LOOKBACK_MAX, ROLE_MAIN);
  s_vUse(W1, sel, 480, 0, ROLE_ZOOM);
  SonarViewInfo.RTSBeam = s_beamRts();
}

static void s_v2DAndDownHalf(void)
{
  s_vUse(W0, s_beamSelected(), 240, LOOKBACK);
  s_vUse(W3, BEAM_DI_DISPLAY, 240, LOOKBACK);
}

// Relies on s_vDetachAll having run. A view without a case keeps every window free, and a case
// that sets no RTSBeam leaves it at BEAM_NONE.
static void s_vAssignWindows(LAYER_ID view)
{
  const BEAM sel = s_beamSelected();
  switch ((S32)view) {
    case 21: case 22: case 55: case 66: case 72: case 74: case 75: case 77: case 80: case 81:
      s_vUse(W0, sel, 480, LOOKBACK);
      SonarViewInfo.RTSBeam = s_beamRts();
      break;
    case 23:
      s_vUse(W0, BEAM_DI_DISPLAY, 480, LOOKBACK);
      SonarViewInfo.RTSBeam = BEAM_DI_DISPLAY;
      break;
    // Same window as view 23, but RTSBeam stays BEAM_NONE.
    case 56: s_vUse(W0, BEAM_DI_DISPLAY, 480, LOOKBACK); break;
    case 24: s_vSideView(); break;
    case 25: case 59: s_vUse(W4, BEAM_SIDE_RIGHT, 480, LOOKBACK, ROLE_NONE); break;
    case 32:
      s_vUse(W4, BEAM_SIDE_RIGHT, 480, LOOKBACK, ROLE_NONE);
      s_vUse(W0, BEAM_DI_DISPLAY, 480, LOOKBACK);
      break;
    case 31:
      s_vUse(W4, BEAM_SIDE_RIGHT, 480, LOOKBACK, ROLE_NONE);
      s_vUse(W0, sel, 480, LOOKBACK);
      SonarViewInfo.RTSBeam = s_beamRts();
      break;
    case 26:
      s_vUse(W0, sel, 480, LOOKBACK);
      s_vUse(W1, BEAM_DI_DISPLAY, 480, LOOKBACK);
      SonarViewInfo.RTSBeam = s_beamRts();
      break;
    case 29:
      s_vUse(W0, sel, 480, LOOKBACK);
      s_vPairRule((U32)T_VIEW_s32SplitViewRightWidth(SCREEN_WIDTH, T_N_HISTORY_s32Fetch(FCC("SZS2"), 30)));
      SonarViewInfo.RTSBeam = s_beamRts();
      break;
    case 33:
      s_v2DAndDownHalf();
      s_vUse(W4, BEAM_SIDE_RIGHT, 480, LOOKBACK, ROLE_NONE);
      SonarViewInfo.RTSBeam = s_beamRts();
      break;
    case 34: case 73: case 76: s_vZoomView(); break;
    case 35: case 78:
      // Both frequencies are shown side by side, so the user's beam selection is ignored here.
      s_vUse(W0, BEAM_HIGH_FREQUENCY, 480, LOOKBACK);
      s_vUse(W1, BEAM_LOW_FREQUENCY, 480, 0);
      break;
    case 36:
      s_vUse(W0, BEAM_DI_DISPLAY, 480, LOOKBACK);
      s_vPairRule((U32)T_VIEW_s32SplitViewRightWidth(SCREEN_WIDTH, T_N_HISTORY_s32Fetch(FCC("SZDS"), 30)));
      break;
    case 38: s_vSidePlusSideView(); break;
    case 39: case 64:
      s_v2DAndDownHalf();
      // Views 39 and 64 share this layout and differ only in the setting that holds the split
      // percentage.
      s_vPairRule((U32)T_VIEW_s32SplitViewRightWidth(
          SCREEN_WIDTH, T_N_HISTORY_s32Fetch(view == 39 ? FCC("SZDZ") : FCC("SZC4"), 30)));
      break;
    case 41: s_vStackedView("SZDH"); break;
    case 42: s_vStackedView("SZD3"); break;
    case 58: {
      S32 len = T_VIEW_s32SplitViewLeftWidth(SCREEN_WIDTH, T_N_HISTORY_s32Fetch(FCC("SZCS"), 50));
      if (s_bDataBoxesOn()) len -= 160;
      s_vUse(W0, sel, 480, LOOKBACK);
      s_vPairRule(len > 0 ? (U32)len : 0);
      break;
    }
    case 61: s_v2DAndDownHalf(); break;
    case 62:
      s_vUse(W0, sel, 240, LOOKBACK);
      s_vPairRule((U32)T_VIEW_s32SplitViewRightWidth(SCREEN_WIDTH, T_N_HISTORY_s32Fetch(FCC("SZC2"), 30)));
      break;
    default: break;
  }
}

// Reshapes a history bitmap in place: the pixel memory stays, only the geometry changes.
static void s_vReshape(U32 w, bool bHalfHeight)
{
  SONAR_WINDOW* win = &SonarViewInfo.Window[w];
  BITMAP* bmp = win->ScreenHistory.pBmp;
  if (bmp == nullptr) return;
  U32 wide = SCREEN_WIDTH, high = HISTORY_ROWS;
  // Vertical scrolling swaps the sides, which keeps the pixel count and so fits the same buffer.
  // It takes precedence over half height.
  if (win->bVerticalScroll) {
    wide = HISTORY_ROWS;
    high = SCREEN_WIDTH;
  } else if (bHalfHeight) {
    high = 240;
  }
  // The lock spans the new geometry and the ring position, so no other holder sees the new width
  // with an old column.
  L_MUTEX_LockWait((MUTEX)win->ScreenHistory.Resource);
  G_BUFFERS_pCreateBitmap(wide, high, bmp, bmp->pBuffer);
  // A ring position past the new width would write outside the picture.
  if (win->ScreenHistory.u16NextFreeColumn >= wide) win->ScreenHistory.u16NextFreeColumn = 0;
  L_MUTEX_Unlock((MUTEX)win->ScreenHistory.Resource);
}

// Returns every window and beam to the unused state, so that nothing from the previous view
// survives where the new one assigns nothing. Lengths and lookbacks are not reset. The caller
// holds RES_S_INFO; each bitmap's own lock is taken inside it.
static void s_vDetachAll(void)
{
  for (BEAM_INFO& b : s_sBeamInfo) b.pMain = b.pZoom = b.pLowerMain = b.pUpperMain = nullptr;
  const COLOR empty = T_N_HISTORY_colorEmptyHistory();
  for (SONAR_WINDOW& w : SonarViewInfo.Window) {
    w.Beam = SONAR_WINDOW_FREE;
    w.bVerticalScroll = FALSE;
    // Empty history shows the palette's background, not raw pixel 0.
    if (w.ScreenHistory.pBmp == nullptr) continue;
    L_MUTEX_LockWait((MUTEX)w.ScreenHistory.Resource);
    G_BMP_vSet(w.ScreenHistory.pBmp, empty);
    L_MUTEX_Unlock((MUTEX)w.ScreenHistory.Resource);
  }
  SonarViewInfo.RTSBeam = BEAM_NONE;
}

// CurrentView must be set before the call. The order matters: detaching clears the scroll flags,
// assigning sets them again, and reshaping reads them.
void vSetupSonarWindows(void)
{
  L_MUTEX_LockWait(RES_S_INFO);
  s_vDetachAll();
  s_vAssignWindows(CurrentView);
  const bool halfHeight = CurrentView == DOWNSCANVUE_PLUS_SIDESCAN_PLUS_2D_VIEW_PRIORITY ||
                          CurrentView == SI_ON_TOP_AND_2D_DI_ON_BOTTOM_VIEW_PRIORITY;
  // Unused windows are reshaped too, so a bitmap turned for the previous view gets its normal
  // shape back.
  for (U32 w = 0; w < NUM_SONAR_WINDOWS; w++) s_vReshape(w, halfHeight && (w == W0 || w == W3));
  // Copied under the lock so that the value published belongs to this layout, while the database
  // update runs with the lock released.
  const BEAM rts = SonarViewInfo.RTSBeam;
  L_MUTEX_Unlock(RES_S_INFO);
  H_DATABASE_bUpdateValueU32(FCC("CSRB"), rts, P_NORMAL);
}

// Must agree with s_vAssignWindows: the views listed are those that call s_vSidePair, directly or
// through a helper. Views 24 and 38 answer TRUE whatever the pane; the others only for the pane
// that holds the side beams.
BOOLEAN bVerticalScrollingWindow(LAYER_ID eLayer, SPLIT_WINDOW_TYPE eSplit)
{
  switch ((S32)eLayer) {
    case 24: case 38: return TRUE;
    case 29: case 36: case 39: case 62: case 64: return eSplit == SPLIT_RIGHT_WINDOW;
    case 58: case 41: case 42: return eSplit == SPLIT_LEFT_WINDOW;
    default: return FALSE;
  }
}
