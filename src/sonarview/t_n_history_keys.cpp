// Keys and cursor of the sonar views (see t_n_history_keys.h).
#include "t_n_history_keys.h"

#include <cmath>
#include <initializer_list>

#include "h_database.h"
#include "t_nav_cursor.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_info.h"
#include "t_nav.h"
#include "t_n_history_enhance.h"
#include "t_n_history_flasher.h"
#include "t_n_history_int.h"
#include "t_n_history_keys_nbr.h"
#include "t_n_history_ppi.h"
#include "t_n_history_select.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_startup.h"
#include "t_view_split.h"
#include "t_view_review.h"
#include "u_datum.h"
#include "gp_navig.h"
#include "t_n_history_fetch.h"

// Turns EXIT, CURSOR, ZOOM and INFO key messages into changes of the pane on screen, chosen by the
// current view and split, and passes most results on as database items. The first CURSOR press
// opens the sonar cursor in its pane and later ones move it; after each move the stored column
// under the cursor is looked up and its depth and position are published. The ice flasher has a
// cursor and zoom of its own in the task state. The flags below record which keys are held, so
// they have to change together with the registrations. Depth and range come from CursorWindow and
// SonarViewInfo, so those must describe the pane being shown.
BOOLEAN s_bShowCursor = FALSE;
POINT s_CurrentCursorPosition = {0, 0};
// The first flag is the pane's claim on ZOOM_KEYS, the other two are the cursor's claims. They
// share one registration, so the keys are given back when the last claim goes, not with each flag.
BOOLEAN s_bZoomKeysRegistered = FALSE, s_bSiZoomKeysRegistered = FALSE, s_bDIZoomKeysRegistered = FALSE;
BOOLEAN s_bInfoKeyRegistered = FALSE, s_bFlasherCursorRegistered = FALSE;
U32 s_u32CursorWaypoint = 0xFFFF;

enum {
  ZOOM_KEYS = 0x60,
  DATA_BOX_X = 160,
  FLASHER_CURSOR_LAST = 1022,
  FLASHER_ZOOM_LAST = 10,
  // Values of s_u8FlasherCursorPressed; 0 means no step since the last release, and a release is
  // then ignored.
  FLASHER_PRESSED_UP = 1,
  FLASHER_PRESSED_DOWN = 5,
  CURSOR_DATA_MS = 5000,
  // Values compared with T_N_HISTORY_u32GetSweepingSetting. The 360 zoom works in SWEEP_OFF and
  // the two ISOLATE_ON states; the pad moves the area in SWEEP_ISOLATE_SETTING and is refused in
  // the two QUICK settings.
  SWEEP_OFF = 0,
  SWEEP_QUICK_SETTING = 1,
  SWEEP_ISOLATE_SETTING = 3,
  SWEEP_QUICK_IN_ISOLATE_SETTING = 5,
  SWEEP_ISOLATE_ON = 4,
  SWEEP_QUICK_IN_ISOLATE_ON = 6,
};

// CPSP as it was when the cursor opened during playback; vMakeCursorInactive writes it back.
static U32 s_u32OldPlaybackMode = 0;
// Copy of the last ICCV written by s_bOnZoomStrip, so that the item is written on a change and not
// on each cursor move.
static BOOLEAN bCursorDataValid = FALSE;
static U8 s_zoomFlasherLevel = 0;

static HISTORY_TASK_STATE& T(void) { return T_N_HISTORY_tTask; }
static void s_good(void) { L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
static void s_bad(void) { L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
static void s_click(BOOLEAN bGood) { bGood ? s_good() : s_bad(); }


// ---- views ----
static LAYER_ID s_view(LAYER_ID v) { return v == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : v; }
// UNKNOWN_SPLIT stands for the split currently on screen, as UNKNOWN_VIEW does for the view.
static SPLIT_WINDOW_TYPE s_split(SPLIT_WINDOW_TYPE s) { return s == UNKNOWN_SPLIT ? U_VIEW_eCurrentSplit() : s; }
static BOOLEAN s_bZoomView(LAYER_ID v) { return v == SONAR_ZOOM_VIEW_PRIORITY || v == SONAR_ZOOM_ICE_VIEW_PRIORITY; }
static BOOLEAN s_bDualBeamView(LAYER_ID v)
{
  return v == SONAR_DUAL_BEAM_VIEW_PRIORITY || v == SONAR_DUAL_BEAM_ICE_VIEW_PRIORITY;
}
static BOOLEAN s_bIceFlasherPane(LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  // The flasher fills the screen in one view and is the left half in three others, so the split
  // decides there.
  if (v == SONAR_FLASHER_ICE_PRIORITY) return TRUE;
  return s == SPLIT_LEFT_WINDOW && (v == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY ||
                                    v == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY || v == CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY);
}
static BOOLEAN s_b360View(LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  if (v == SONAR_PPI_DISPLAY_VIEW_PRIORITY) return TRUE;
  return s == SPLIT_RIGHT_WINDOW && (v == SONAR_PPI_PLUS_2D_VIEW_PRIORITY || v == SONAR_PPI_PLUS_CHART_VIEW_PRIORITY ||
                                     v == SONAR_PPI_PLUS_DI_VIEW_PRIORITY || v == SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY);
}
static BOOLEAN s_bZoomSplitRight(LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  return v == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY && s == SPLIT_RIGHT_WINDOW;
}

// ---- registrations ----
static void s_register(U32 keys, BOOLEAN bRepeat, CURSOR_MODE mode)
{
  // Asks for KEY_DOWN alone, so keys registered here bring no releases; CURSOR is registered
  // separately with KEY_CHANGE.
  U_KEYBOARD_bRegisterKeys(M_HISTORY, keys, KEY_DOWN, bRepeat, bRepeat, mode, REGISTER_VIEW);
}
static void s_unregister(U32 keys) { U_KEYBOARD_bUnregisterKeys(M_HISTORY, keys); }
static BOOLEAN s_bCursorZoomHolds(void) { return s_bSiZoomKeysRegistered || s_bDIZoomKeysRegistered; }

static void s_checkZoomKeys(LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  const BOOLEAN bWants = s_bZoomView(v) || s_bZoomSplitRight(v, s) || T_N_HISTORY_bIsSideImageView(v, s) ||
                         T_N_HISTORY_bIsDownImageView(v, s) || T_N_HISTORY_bIs2DZoomKeyView(v, s);
  if (bWants) {
    // The keys are registered once, by whichever claim comes first. If the cursor already holds
    // them, the pane just sets its own flag, which keeps them alive after the cursor closes.
    if (!s_bZoomKeysRegistered && !s_bCursorZoomHolds()) s_register(ZOOM_KEYS, FALSE, NOT_CURSOR_KEY);
    s_bZoomKeysRegistered = TRUE;
  } else if (s_bZoomKeysRegistered) {
    if (!s_bCursorZoomHolds()) s_unregister((U32)ZOOM_KEYS | (U32)KEY_BIT_INFO);
    s_bZoomKeysRegistered = s_bInfoKeyRegistered = FALSE;
  }
}

// One registration of CURSOR serves the sonar cursor, the 360 panes and the ice flasher. It
// takes the pad's releases too, which only the flasher cursor acts on: it moves while the pad
// is held and stops when it is let go.
void T_N_HISTORY_vRegisterCursorKeys(void)
{
  if (s_bCursorKeysRegistered) return;
  U_KEYBOARD_bRegisterKeys(M_HISTORY, KEY_BIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
  s_bCursorKeysRegistered = TRUE;
}

static void s_releaseCursorKeys(void)
{
  if (!s_bCursorKeysRegistered) return;
  s_unregister(KEY_BIT_CURSOR);
  s_bCursorKeysRegistered = FALSE;
}

void vCheckKeyRegistration(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit)
{
  const LAYER_ID v = s_view(eView);
  const SPLIT_WINDOW_TYPE s = s_split(eSplit);
  // Has to run before the INFO test below: when a pane stops wanting the zoom keys this call also
  // clears the INFO flag, and the test then registers INFO again if the new pane needs it.
  s_checkZoomKeys(v, s);
  const BOOLEAN bCheck = T_N_HISTORY_bIs2DCheckKeyView(v, s);
  const BOOLEAN bImaging = T_N_HISTORY_bIsSideImageView(v, s) || T_N_HISTORY_bIsDownImageView(v, s);
  if (T_INFO_bIsMssView()) {
    s_register(ZOOM_KEYS, FALSE, NOT_CURSOR_KEY);
    s_register(KEY_BIT_INFO, FALSE, NOT_CURSOR_KEY);
    s_bZoomKeysRegistered = s_bInfoKeyRegistered = TRUE;
  } else {
    if (s_bInfoKeyRegistered && !bCheck && !bImaging) {
      s_unregister(KEY_BIT_INFO);
      s_bInfoKeyRegistered = FALSE;
    }
    if ((bCheck || bImaging) && !s_bInfoKeyRegistered) {
      s_register(KEY_BIT_INFO, FALSE, NOT_CURSOR_KEY);
      s_bInfoKeyRegistered = TRUE;
    }
  }
  // While the flasher pane holds CURSOR the key is left to vCheckFlasherCursorKeys; releasing it
  // here would leave the flasher cursor without its pad.
  if (s_bFlasherCursorRegistered) return;
  if (!T_N_HISTORY_bIsMyCursorView(v, s)) return s_releaseCursorKeys();
  // With s_bMSSWaitConfirm set, registration is put off until a later call finds it clear. A
  // CURSOR registration already held stays.
  if (!s_bMSSWaitConfirm) T_N_HISTORY_vRegisterCursorKeys();
}

// ---- cursor on and off ----
static BOOLEAN s_bPlayback(void) { return s_u32SystemState == STATE_PLAYBACK; }

static void s_publishCursor(void)
{
  // Outside a cursor view nothing is published. Side panes scroll vertically, so a row picks the
  // ping there; in the other panes a column does.
  if (!T_N_HISTORY_bIsMyCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return;
  if (T_N_HISTORY_bIsSideImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT))
    vUpdateSonarCursorPositionVerticalScroll();
  else
    vUpdateSonarCursorPositionHorizScroll(CursorWindow.s32ClipRight);
}

static void s_cursorZoomKeysOn(BOOLEAN bPane, BOOLEAN* pbFlag)
{
  if (!bPane) return;
  // The flag is set even when the pane already holds the keys, so s_checkZoomKeys keeps them
  // registered if the pane's claim ends while the cursor is still on.
  if (!*pbFlag && !s_bZoomKeysRegistered) s_register(ZOOM_KEYS, FALSE, NOT_CURSOR_KEY);
  *pbFlag = TRUE;
}

void T_N_HISTORY_vSetCursorActive(void)
{
  const WINDOW_LOCATION w = CursorWindow;
  const LAYER_ID v = U_VIEW_eCurrentView();
  // The cursor opens in the middle of the pane. With data boxes on, a pane that starts left of
  // pixel 160 is centred on the part beyond them: a clip of 0 to 799 gives x = (160 + 799) / 2 =
  // 479, against 399 without boxes. The two side views named below use the plain middle when SIRO
  // is off.
  s_CurrentCursorPosition.y = (w.s32ClipTop + w.s32ClipBottom) / 2;
  const bool bReadouts = T_N_HISTORY_bFetch(FCC("SIRO"), TRUE);
  const S32 xOrigin = s_eDataBoxOption == DATA_BOXES_ON ? DATA_BOX_X : 0;
  if (!bReadouts && (v == SONAR_SIDEVIEW || v == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY))
    s_CurrentCursorPosition.x = (w.s32ClipLeft + w.s32ClipRight) / 2;
  else if (w.s32ClipLeft < xOrigin)
    s_CurrentCursorPosition.x = (xOrigin + w.s32ClipRight) / 2;
  else
    s_CurrentCursorPosition.x = (w.s32ClipLeft + w.s32ClipRight) / 2;
  // Must be set before publishing, because the depth, range and column calculations read
  // CurrentView and not the view manager.
  CurrentView = v;
  s_publishCursor();
  s_register(KEY_BIT_EXIT, TRUE, CURSOR_8);
  s_bCursorActive = TRUE;
  H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), TRUE, P_NORMAL);
  // An open cursor pauses playback. The mode is saved before PAUSED is written, otherwise closing
  // the cursor would restore the pause.
  if (s_bPlayback()) {
    s_u32OldPlaybackMode = T_N_HISTORY_u32Fetch(FCC("CPSP"), 0);
    H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED, P_NORMAL);
  }
  // The zoom step of the side window, and of the down window below, starts again at 0 with each
  // newly opened cursor; s_zoomChain then moves it between 0 and 3.
  H_DATABASE_bUpdateEverythingU32(FCC("ISIZ"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  s_cursorZoomKeysOn(T_N_HISTORY_bIsSideImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT), &s_bSiZoomKeysRegistered);
  H_DATABASE_bUpdateEverythingU32(FCC("IDIZ"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  s_cursorZoomKeysOn(T_N_HISTORY_bIsDownImageView(UNKNOWN_VIEW, UNKNOWN_SPLIT), &s_bDIZoomKeysRegistered);
}

void vMakeCursorInactive(void)
{
  // EXIT comes here whether or not a cursor is open. Without this test it would write back a
  // playback mode that was not saved for it and unregister EXIT for nothing.
  if (!s_bCursorActive) return;
  s_unregister(KEY_BIT_EXIT);
  if (s_bPlayback()) H_DATABASE_bUpdateValueU32(FCC("CPSP"), s_u32OldPlaybackMode, P_NORMAL);
  // The local waypoint and the navigation task's copy are reset under one lock, so that a holder
  // of RES_MSS_VIEW finds them in agreement.
  L_MUTEX_LockWait(RES_MSS_VIEW);
  s_u32CursorWaypoint = 0xFFFF;
  T_NAV_vUpdateCursorWaypoint(0xFFFF);
  L_MUTEX_Unlock(RES_MSS_VIEW);
  // The flags are tested before they are cleared, since they tell whether the cursor had a claim.
  // The pane's own claim keeps the keys registered.
  if ((s_bSiZoomKeysRegistered || s_bDIZoomKeysRegistered) && !s_bZoomKeysRegistered) s_unregister(ZOOM_KEYS);
  s_bSiZoomKeysRegistered = s_bDIZoomKeysRegistered = FALSE;
  s_bCursorActive = FALSE;
  H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), FALSE, P_NORMAL);
}

// ---- cursor data ----
static void s_depthItem(FOURCHARID key, float fMetres)
{
  H_DATABASE_bUpdateEverythingFloat(key, fMetres, P_NORMAL, D_DEPTH, nullptr, DB_NEVER_STALE);
}

// The store of a 2-D or down-looking pane, by window 0's beam; null when the beam has none.
static FULL_SCREEN_TSU* s_pHorizStore(void)
{
  const BEAM b = SonarViewInfo.Window[0].Beam;
  if (b < NUM_DATA_BEAMS) return s_sBeamInfo[b].pTSUStore;
  // The down-looking display beam has no entry of its own in the table: true DI reads the store of
  // entry 4, otherwise that of entry 2.
  if (b == BEAM_DI_DISPLAY) return s_sBeamInfo[s_bIsTrueDI ? 4 : 2].pTSUStore;
  // Any other beam is matched through beamBlend. A match without a store is passed over and the
  // search goes on, except at entry 4, whose pointer is returned even when null; the caller tests
  // for that.
  for (U32 i = 0; i < NUM_DATA_BEAMS; i++) {
    if (s_sBeamInfo[i].beamBlend != b) continue;
    if (i == 4 || s_sBeamInfo[i].pTSUStore) return s_sBeamInfo[i].pTSUStore;
  }
  return nullptr;
}

static const TSU_STORE_COLUMN* s_column(FULL_SCREEN_TSU* pStore, S32 s32Back)
{
  // The lock covers the reading of the write index. The result points into the store itself, not
  // at a copy.
  L_MUTEX_LockWait(RES_TSU);
  const S32 next = (S32)pStore->u32NextFreeColumn;
  L_MUTEX_Unlock(RES_TSU);
  // The newest column lies one before the next free one. The remainder is taken twice because %
  // keeps the sign in C++: with next = 0 and s32Back = 0 the first gives -1, and adding
  // HISTORY_COLUMNS turns it into the last column of the ring.
  const S32 j = ((next - 1 - s32Back) % HISTORY_COLUMNS + HISTORY_COLUMNS) % HISTORY_COLUMNS;
  return &pStore->aTsuStore[j];
}

static void s_publishXY(S32 x, S32 y)
{
  H_DATABASE_bUpdateValueS32(FCC("ICPX"), x, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ICPY"), y, P_NORMAL);
}

// Zoom views: TRUE when the cursor stands on the zoom pane's real-time strip (items written).
static BOOLEAN s_bOnZoomStrip(S32 x, S32 y, S32* pR)
{
  const float strip = (float)T_N_HISTORY_u32Fetch(FCC("SZRW"), 0) * T_N_HISTORY_fFetch(FCC("SZRT"), 0.0f);
  const float E = 800.0f - (float)T_N_HISTORY_u32Fetch(FCC("SSZW"), 0) - strip;
  const S32 e = (S32)E;
  // The left pane ends 4 pixels before E, and its newest ping stands there. With SSZW 300 and no
  // strip, E is 500, so for x up to 496 the columns are counted back from 496 instead of from the
  // pixel passed in.
  if ((float)x <= E - 4.0f) {
    *pR = (S32)(E - 4.0f);
  } else if ((S32)((float)e - strip) < x && x < e) {
    s_publishXY(x, y);
    if (bCursorDataValid) {
      // Both validity items fall together here. ICCV is raised again below as soon as the cursor
      // is off the strip, and ICLV by vUpdateCursorNavData.
      bCursorDataValid = FALSE;
      H_DATABASE_bUpdateValueBoolean(FCC("ICCV"), FALSE, P_NORMAL);
      H_DATABASE_bUpdateValueBoolean(FCC("ICLV"), FALSE, P_NORMAL);
    }
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return TRUE;
  }
  if (!bCursorDataValid) {
    bCursorDataValid = TRUE;
    H_DATABASE_bUpdateValueBoolean(FCC("ICCV"), TRUE, P_NORMAL);
  }
  return FALSE;
}

void vUpdateSonarCursorPositionHorizScroll(S32 s32RightPixel)
{
  const S32 x = s_CurrentCursorPosition.x, y = s_CurrentCursorPosition.y;
  const LAYER_ID v = CurrentView;
  // R is the pixel of the newest ping in the pane under the cursor, and R - x is the age in
  // columns: R = 799 and x = 700 give the column 99 behind the newest. The branches below replace
  // R where the pane under the cursor ends before the window's right edge.
  S32 R = s32RightPixel;
  if (s_bZoomView(v)) {
    if (s_bOnZoomStrip(x, y, &R)) return;
  } else if (v == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY) {
    R = (S32)(800.0f - (float)T_N_HISTORY_u32Fetch(FCC("SFRW"), 0) * T_N_HISTORY_fFetch(FCC("SFRT"), 0.0f));
  } else if (s_bDualBeamView(v)) {
    // The left of the two beam panes ends at 477 with data boxes and at 397 without. Without
    // boxes, x = 300 is 97 columns back; right of that edge the caller's pixel stands.
    const S32 edge = s_eDataBoxOption == DATA_BOXES_ON ? 477 : 397;
    if (x <= edge) R = edge;
  }
  FULL_SCREEN_TSU* pStore = s_pHorizStore();
  if (!pStore) {
    log_me("[%d]%s: No TSUStore for Window 0 (beam %u)", __LINE__, __func__, (unsigned)SonarViewInfo.Window[0].Beam);
    return;
  }
  // Comes before the depth update, which reads ICPX and ICPY back from the database; in the other
  // order the depth would belong to the previous cursor position.
  s_publishXY(x, y);
  const TSU_STORE_COLUMN* pCol = s_column(pStore, R - x);
  vUpdateCursorDepthHorizScroll();
  vUpdateCursorNavData(pCol->Location);
  s_depthItem(FCC("ICDP"), pCol->fDepthMetres);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void vUpdateCursorDepthHorizScroll(void)
{
  const LAYER_ID v = CurrentView;
  U32 w = 0;
  if (s_bZoomView(v)) {
    S32 px = 0;
    // Left of the divider the scale of window 1 applies, right of it that of window 0. The strip
    // takes width from the left pane in ice mode and counts as 0 otherwise.
    const float strip =
        s_bIceMode ? (float)T_N_HISTORY_u32Fetch(FCC("SZRW"), 0) * T_N_HISTORY_fFetch(FCC("SZRT"), 0.0f) : 0.0f;
    if (H_DATABASE_bFetchS32(FCC("ICPX"), &px, nullptr, nullptr) &&
        (float)px <= 796.0f - (float)T_N_HISTORY_u32Fetch(FCC("SSZW"), 0) - strip)
      w = 1;
  } else if (v == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY && CurrentSplit == SPLIT_RIGHT_WINDOW) {
    w = 1;
  }
  S32 y = 0;
  if (!H_DATABASE_bFetchS32(FCC("ICPY"), &y, nullptr, nullptr)) return;
  const S32 B = CursorWindow.s32ClipBottom, Tp = CursorWindow.s32ClipTop;
  if (Tp == B) return;  // the owning pane has not been drawn yet
  const float U = SonarViewInfo.Window[w].fUpperDisplayedMetres, D = SonarViewInfo.Window[w].fLowerDisplayedMetres;
  // Normally the depth runs linearly from D at the bottom row to U at the top: with rows 0 to 400,
  // U = 0 and D = 20, y = 100 gives 100 * (0 - 20) / 400 + 20 = 15 m. In the floor-hold zoom
  // window the scale runs from -D up to U instead: D = 2 and U = 8 give 100 * 10 / 400 - 2 = 0.5
  // m.
  const BOOLEAN bFloor = w == 1 && SonarViewInfo.bFloorholdZoom;
  const float depth = bFloor ? (float)(y - B) * (D + U) / (float)(Tp - B) - D
                             : (float)(y - B) * (U - D) / (float)(Tp - B) + D;
  s_depthItem(FCC("ICCD"), depth);
}

// The side-beam setting of the vertical pane and its window; a stored value outside 1..3 is
// taken as both sides and logged.
static U32 s_sideBeam(U32* pWindow)
{
  FOURCHARID key = FCC("SSWV");
  *pWindow = 1;
  // The two halves of this view have separate settings and windows: the left split is the upper
  // pane with window 7, the other the lower pane with window 5. Other views use SSWV and window 1.
  if (CurrentView == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY) {
    const BOOLEAN bUpper = U_VIEW_eCurrentSplit() == SPLIT_LEFT_WINDOW;
    key = bUpper ? FCC("SSWU") : FCC("SSWL");
    *pWindow = bUpper ? 7 : 5;
  }
  const U32 s = T_N_HISTORY_u32Fetch(key, SIDE_BEAM_BOTH);
  if (s >= SIDE_BEAM_LEFT && s <= SIDE_BEAM_BOTH) return s;
  log_me("[%d]%s: Invalid SSWV %u, both sides used", __LINE__, __func__, (unsigned)s);
  return SIDE_BEAM_BOTH;
}

static float s_slantRange(S32 x, U32 side, float U, float D)
{
  const S32 left = CursorWindow.s32ClipLeft, right = CursorWindow.s32ClipRight, W = right - left;
  // Guards the divisions below against a pane with no width.
  if (W == 0) return U;
  // The sign carries the side: negative is port, positive starboard. For a pane from 0 to 800 with
  // U = 0 and D = 40, x = 200 gives 10 m for the right beam, -30 m for the left beam, and 40 * 2 *
  // (200 - 400) / 800 = -20 m when both are shown, with 0 in the middle.
  switch (side) {
    case SIDE_BEAM_RIGHT: return (float)(x - left) * (D - U) / (float)W + U;
    case SIDE_BEAM_LEFT: return -((float)(right - x) * (D - U) / (float)W + U);
    default: return (D - U) * 2.0f * (float)(x - left - W / 2) / (float)W + U;
  }
}

static S32 s_columnsBack(S32 y)
{
  // Rows count upwards and the newest ping is in the pane's top row, so the age is top minus y: y
  // = 400 in a full-height pane is 79 columns back. In the two views with a half-height side pane
  // the top is row 239, and y is capped there so that the age cannot go negative.
  if (CurrentView == SONAR_SIDE_PLUS_SIDE_VIEW_PRIORITY)
    return (U_VIEW_eCurrentSplit() == SPLIT_LEFT_WINDOW ? 479 : CursorWindow.s32ClipTop) - y;
  if (CurrentView == CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY ||
      CurrentView == CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY)
    return 239 - (y < 239 ? y : 239);
  return 479 - y;
}

// Moves P by the ground range g across the heading h (positive: starboard).
static void s_offsetAcross(SONAR_PING_LOCATION* pP, float g, float fHeading)
{
  // The range is scaled into the units of the stored position at this latitude. 64 bits are needed
  // because the products below would overflow 32 bits before the division by 65536.
  const S64 o = (S64)(g * (1.0f / 1024.0f) * (float)U_NAV_u16ScalingMMPerKm(pP->s32LatitudeMM) + 0.5f);
  const S32 h = (S32)(fHeading + 0.5f);
  // Starboard is the heading plus 90 degrees. Heading 0 has sine 0 and cosine 1, so a positive
  // range adds to the longitude, eastwards; heading 90 takes it off the latitude, southwards.
  pP->s32LatitudeMM -= (S32)(o * U_NAV_nIntSin(h) / 65536);
  pP->s32LongitudeMM += (S32)(o * U_NAV_nIntCos(h) / 65536);
}

void vUpdateSonarCursorPositionVerticalScroll(void)
{
  const S32 x = s_CurrentCursorPosition.x, y = s_CurrentCursorPosition.y;
  FULL_SCREEN_TSU* pStore = s_sBeamInfo[SonarViewInfo.Window[0].Beam != 0 ? 1 : 0].pTSUStore;
  if (!pStore) {
    log_me("[%d]%s: No TSUStore for Window 0", __LINE__, __func__);
    return;
  }
  s_publishXY(x, y);
  const TSU_STORE_COLUMN* pCol = s_column(pStore, s_columnsBack(y));
  // A column without heading data cannot be placed to either side. The pixel position is already
  // published, while the depth and position items keep their former values.
  if (pCol->HeadingSource == HEADING_SOURCE_NO_DATA) {
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return;
  }
  // A copy, because the offset below changes it; the stored column keeps the boat's own position
  // for the ping. If that position is not valid it is published without an offset.
  SONAR_PING_LOCATION P = pCol->Location;
  if (P.bPositionValid) {
    U32 w = 1;
    const U32 side = s_sideBeam(&w);
    const float r = s_slantRange(x, side, SonarViewInfo.Window[w].fUpperDisplayedMetres,
                                 SonarViewInfo.Window[w].fLowerDisplayedMetres);
    const float ar = fabsf(r), d = pCol->fDepthMetres;
    s_depthItem(FCC("ICCD"), ar);
    // The recorded depth belongs to the bottom under the boat, so it is published up to a slant
    // range of 2 m and as 0 beyond that.
    s_depthItem(FCC("ICDP"), ar <= 2.0f ? d : 0.0f);
    // Slant range and depth are the hypotenuse and one leg of a right triangle: 25 m at a depth of
    // 15 m gives sqrt(625 - 225) = 20 m along the ground, and -25 m gives -20 m. A slant range no
    // greater than the depth has not reached the bottom; it gives 0, and this also keeps the root
    // from going negative.
    const float g = ar > d ? (r < 0 ? -1.0f : 1.0f) * sqrtf(r * r - d * d) : 0.0f;
    s_offsetAcross(&P, g, pCol->fHeadingTrueDegrees);
  }
  vUpdateCursorNavData(P);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void vUpdateCursorNavData(SONAR_PING_LOCATION location)
{
  // The position goes out twice: here as the stored metres, and further down as degrees.
  H_DATABASE_bUpdateValueS32(FCC("ICLN"), location.s32LongitudeMM, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ICLT"), location.s32LatitudeMM, P_NORMAL);
  SONAR_PING_LOCATION boat = {TRUE, 0, 0};
  BOOLEAN bLat = H_DATABASE_bFetchS32(FCC("ILAT"), &boat.s32LatitudeMM, nullptr, nullptr);
  BOOLEAN bLon = H_DATABASE_bFetchS32(FCC("ILON"), &boat.s32LongitudeMM, nullptr, nullptr);
  // Distance and bearing need both boat coordinates. If either fetch fails they are left as they
  // were, and the cursor position is still published.
  boat.bPositionValid = bLat && bLon;
  if (boat.bPositionValid)
    T_NAV_vUpdateCursorDistAndBearing(POINT{boat.s32LongitudeMM, boat.s32LatitudeMM},
                                      POINT{location.s32LongitudeMM, location.s32LatitudeMM});
  const POINT pt = {location.s32LongitudeMM, location.s32LatitudeMM};
  POSITION p{};
  nv_MeterToDegr(&pt, &p);
  double lat = p.lat, lon = p.lon;
  U32 datum = 0;
  // The shift to the chosen datum affects just the degrees for display; ICLN and ICLT stay
  // unshifted. Without an SDTM item the degrees go out as converted.
  if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr)) WGS84_2_Datum(lat, lon, &lat, &lon, (DATUM_PLANE)datum);
  H_DATABASE_bUpdateEverythingFloat(FCC("ICTD"), (F32)lat, P_NORMAL, D_POSITION_LAT, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ICND"), (F32)lon, P_NORMAL, D_POSITION_LON, nullptr, DB_NEVER_STALE);
  // Raised last, once the position items it vouches for have been written.
  H_DATABASE_bUpdateValueBoolean(FCC("ICLV"), TRUE, P_NORMAL);
}

// ---- moving the cursor ----
static BOOLEAN s_bNorthward(U32 c) { return c == CURSOR_NORTH || c == CURSOR_NORTH_EAST || c == CURSOR_NORTH_WEST; }
static BOOLEAN s_bSouthward(U32 c) { return c == CURSOR_SOUTH || c == CURSOR_SOUTH_EAST || c == CURSOR_SOUTH_WEST; }
static BOOLEAN s_bEastward(U32 c) { return c == CURSOR_NORTH_EAST || c == CURSOR_EAST || c == CURSOR_SOUTH_EAST; }
static BOOLEAN s_bWestward(U32 c) { return c == CURSOR_NORTH_WEST || c == CURSOR_WEST || c == CURSOR_SOUTH_WEST; }
static S32 s_clamp(S32 v, S32 lo, S32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

static void s_moveCursor(U32 count, U32 cursor)
{
  // Holding the key speeds the cursor up: a count of 0 or 1 moves 1 pixel, 5 moves 10, and from
  // 100 on the step stays at 200.
  const S32 step = count < 2 ? 1 : (S32)(2 * count < 200 ? 2 * count : 200);
  const LAYER_ID v = CurrentView;
  const BOOLEAN bBoxes = s_eDataBoxOption == DATA_BOXES_ON;
  const S32 gapLo = bBoxes ? 477 : 397, gapHi = bBoxes ? 481 : 401;
  S32 x = s_CurrentCursorPosition.x, y = s_CurrentCursorPosition.y;
  if (s_bNorthward(cursor)) y += step;
  if (s_bSouthward(cursor)) y -= step;
  if (s_bEastward(cursor)) {
    x += step;
    const S32 zw = (S32)T_N_HISTORY_u32Fetch(FCC("SSZW"), 0);
    // The divider between two panes holds no pings, so the cursor jumps it. With SSZW 300, a move
    // east that lands on 497 to 499 ends at 500; in the dual-beam views both directions jump to
    // the far edge.
    if (s_bZoomView(v) && x > 796 - zw && x < 800 - zw) x = 800 - zw;
    if (s_bDualBeamView(v) && x > gapLo && x < gapHi) x = gapHi;
  }
  if (s_bWestward(cursor)) {
    x -= step;
    if (s_bDualBeamView(v) && x > gapLo && x < gapHi) x = gapLo;
  }
  // Clamped after the jumps, so neither a long step nor a jump can leave the pane; the limits
  // themselves are allowed positions.
  s_CurrentCursorPosition.x = s_clamp(x, CursorWindow.s32ClipLeft, CursorWindow.s32ClipRight);
  s_CurrentCursorPosition.y = s_clamp(y, CursorWindow.s32ClipBottom, CursorWindow.s32ClipTop);
  s_publishCursor();
}

// ---- ice flasher cursor and zoom ----
static void s_stopCursorDataTimer(void)
{
  if (T().pCursorDataOnTimer && L_TIMER_GetRemaining(T().pCursorDataOnTimer)) L_TIMER_Stop(T().pCursorDataOnTimer);
}

static void s_flasherRelease(void)
{
  // A release counts only after a step up or down, or after the press that switched the cursor on.
  // The state is cleared at the end, so a second release does nothing.
  if (s_u8FlasherCursorPressed != FLASHER_PRESSED_UP && s_u8FlasherCursorPressed != FLASHER_PRESSED_DOWN) return;
  // After more than ten steps the release gives a good click of its own, besides those of the
  // steps.
  if (s_u8cursor_counter > 10) s_good();
  TIMER_INFO* pTimer = T().pCursorDataOnTimer;
  if (pTimer && L_TIMER_GetRemaining(pTimer)) {
    // A timer still running gets its full 5000 ms again and bShowCursorData is left alone;
    // otherwise the data is switched on as well.
    L_TIMER_Start(pTimer, CURSOR_DATA_MS, 0, SEMA_TIMER_FLASHER_CURSOR_ON);
    log_me("[%d]: t_n_history - restart show cursor timer\n", __LINE__);
  } else {
    if (pTimer) L_TIMER_Start(pTimer, CURSOR_DATA_MS, 0, SEMA_TIMER_FLASHER_CURSOR_ON);
    T().bShowCursorData = TRUE;
    log_me("[%d]: t_n_history - start show cursor timer\n", __LINE__);
  }
  s_u8cursor_counter = 0;
  s_u8FlasherCursorPressed = 0;
}

static void s_flasherCursor(const MSG_KEY_CHANGE* m)
{
  U16& pos = T().u16FlasherCursorPos;
  const U32 c = m->cursor;
  if (!T().bFlasherCurorOn) {
    // With the flasher cursor off, SOUTH switches it on and other directions are ignored without a
    // click. This press does not move the position, but it registers EXIT, the key that switches
    // the cursor off again.
    if (c != CURSOR_SOUTH) return;
    T().bFlasherCurorOn = TRUE;
    s_u8FlasherCursorPressed = FLASHER_PRESSED_DOWN;
    s_register(KEY_BIT_EXIT, FALSE, NOT_CURSOR_KEY);
    return s_good();
  }
  if (c == CURSOR_NORTH || c == CURSOR_SOUTH) {
    const BOOLEAN bUp = c == CURSOR_NORTH;
    // The position stays within 1 to 1022: NORTH counts down, SOUTH counts up, and a press at
    // either end gives the bad click and changes nothing.
    const BOOLEAN bMove = bUp ? pos > 1 : pos < FLASHER_CURSOR_LAST;
    if (bMove) {
      pos = (U16)(bUp ? pos - 1 : pos + 1);
      s_u8FlasherCursorPressed = bUp ? FLASHER_PRESSED_UP : FLASHER_PRESSED_DOWN;
      if (s_u8cursor_counter < 255) s_u8cursor_counter++;
    }
    return s_click(bMove);
  }
  if (c == CURSOR_WEST || c == CURSOR_EAST) {
    // CURSOR is registered with its releases here, so without this test letting go could step the
    // zoom position a second time.
    if (m->state != KEY_DOWN) return;
    U8& z = T().u8FlasherZoomPos;
    // WEST raises the zoom position up to 10 and EAST lowers it to 0. With the flasher zoom off
    // both are refused.
    const BOOLEAN bMove = T().bFlasherZoomOn && (c == CURSOR_WEST ? z < FLASHER_ZOOM_LAST : z > 0);
    if (bMove) z = (U8)(c == CURSOR_WEST ? z + 1 : z - 1);
    return s_click(bMove);
  }
  if (c == CURSOR_UP) return s_flasherRelease();
  s_bad();
}

// ZOOM_IN switches the flasher zoom on, ZOOM_OUT steps it down and off.
static void s_flasherZoomStep(BOOLEAN bIn, BOOLEAN bClickOnOff)
{
  if (bIn) {
    // Zooming in again while the zoom is on is refused. bClickOnOff is TRUE for the zoom keys and
    // FALSE for T_N_HISTORY_vFlasherZoomChanged, where switching on gives no good click.
    if (T().bFlasherZoomOn) return s_bad();
    T().bFlasherZoomOn = TRUE;
    s_zoomFlasherLevel = 0;
    if (bClickOnOff) s_good();
  } else if (T().bFlasherZoomOn) {
    if (s_zoomFlasherLevel == 0) {
      T().bFlasherZoomOn = FALSE;
    } else {
      s_zoomFlasherLevel--;
      s_good();
    }
  } else if (bClickOnOff) {
    s_bad();
  }
}

void T_N_HISTORY_vFlasherZoomChanged(U32 u32Value)
{
  const LAYER_ID v = U_VIEW_eCurrentView();
  if (!s_bIceMode) return;
  if (v != SONAR_FLASHER_ICE_PRIORITY && v != SONAR_2D_PLUS_FLASHER_ICE_PRIORITY &&
      v != SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY)
    return;
  s_flasherZoomStep(u32Value != 0, FALSE);
}

static void s_iceZoomWindow(U32 cursor)
{
  SONAR_WINDOW* w = SonarViewInfo.Window;
  if (cursor == CURSOR_UP) return;
  if (cursor == CURSOR_NORTH) {
    // Moving the window by hand ends bottom tracking, here and for SOUTH, even if the step itself
    // is then refused.
    s_bTrackBottomZoom = FALSE;
    if (w[1].u32UpperDigits == 0) return s_bad();
    vSetupZoomRange(1, -1);
    return s_good();
  }
  if (cursor == CURSOR_SOUTH) {
    s_bTrackBottomZoom = FALSE;
    const U32 d = u32MetresToDigits(s_fCurrentDepth);
    const U32 deepest = d > w[0].u32LowerDigits ? d : w[0].u32LowerDigits;
    // The window may go somewhat below the deeper of the bottom and the main range: if that is 400
    // digits, a lower edge of 500 may still step down and one of 501 is refused.
    if ((float)w[1].u32LowerDigits > 1.25f * (float)deepest) return s_bad();
    vSetupZoomRange(1, 1);
    return s_good();
  }
  s_bad();
}

// ---- zoom chain ----
static BOOLEAN s_stepItem(FOURCHARID key, S32 s32Delta, S32 lo, S32 hi)
{
  const S32 v = T_N_HISTORY_s32Fetch(key);
  const S32 n = v + s32Delta;
  const BOOLEAN bChanged = n >= lo && n <= hi;
  // The item is written either way. A refused step stores the old value forced into the range: in
  // 0 to 3, a step up from 3 writes 3 with a bad click, and in -10 to 20 a stray 25 stepped down
  // is refused and becomes 20.
  H_DATABASE_bUpdateValueS32(key, bChanged ? n : s_clamp(v, lo, hi), P_NORMAL);
  s_click(bChanged);
  return bChanged;
}

static void s_zoomChain(BOOLEAN bIn)
{
  const S32 d = bIn ? 1 : -1;
  const LAYER_ID v = U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE s = U_VIEW_eCurrentSplit();
  // The pane blocks do not return, so the flasher and SSZL steps at the end are still tried after
  // them. In imaging panes the same keys step the magnifying window while the cursor is on and the
  // pane's own setting while it is off.
  if (T_N_HISTORY_bIsDownImageView(v, s)) {
    if (s_bCursorActive)
      s_stepItem(FCC("IDIZ"), d, 0, 3);
    else
      s_stepItem(FCC("SDSS"), d, -10, 20);
  }
  if (T_N_HISTORY_bIs2DZoomKeyView(v, s)) s_stepItem(FCC("SSS2"), d, 1, 20);
  if (T_N_HISTORY_bIsSideImageView(v, s)) {
    if (s_bCursorActive)
      s_stepItem(FCC("ISIZ"), d, 0, 3);
    else
      s_stepItem(FCC("SSSS"), d, -10, 20);
  }
  if (s_b360View(v, s)) {
    // The 360 zoom is refused unless the transducer is deployed and not retracting, and also while
    // a sweep area is still being set.
    const U32 st = T_N_HISTORY_u32GetSweepingSetting();
    const BOOLEAN bSweep = st == SWEEP_OFF || st == SWEEP_ISOLATE_ON || st == SWEEP_QUICK_IN_ISOLATE_ON;
    if (T().bMSSDeployed && !s_bMSSRetracting && bSweep)
      s_stepItem(FCC("PPIZ"), d, 0, 8);
    else
      s_bad();
  }
  if (SonarViewInfo.bFloorholdZoom) return s_bad();
  if (s_bIceMode && s_bIceFlasherPane(v, s)) return s_flasherZoomStep(bIn, TRUE);
  S32 zl = 0;
  // SSZL is stepped just when the item exists and is marked valid, so a key press cannot create a
  // zoom level from nothing.
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchS32(FCC("SSZL"), &zl, &bValid, nullptr) && bValid) s_stepItem(FCC("SSZL"), d, 0, 3);
}

// ---- INFO ----
static BOOLEAN s_bIn(U32 t, std::initializer_list<U32> set)
{
  for (U32 v : set)
    if (v == t) return TRUE;
  return FALSE;
}
// Steps through 0 to n - 1 and back to 0. A stored value beyond the range also goes to 0.
static U32 s_next(U32 v, U32 n) { return v + 1 < n ? v + 1 : 0; }

static U32 s_nextChirpType(U32 t, U32 ft)
{
  // Each group of transducer types has its own ring. In this one 12 goes to 13, 13 to 16, and
  // anything else, 16 included, to 12, so a value left by another transducer enters the ring at
  // its start. Types not listed keep their value.
  if (s_bIn(t, {1, 2, 9, 10, 11, 17, 24, 26})) return ft == 12 ? 13 : (ft == 13 ? 16 : 12);
  if (s_bIn(t, {4, 5, 8, 18, 22, 25})) return ft == 11 ? 13 : (ft == 13 ? 15 : 11);
  if (t == 15) return ft == 13 ? 17 : 13;
  if (t == 19) return 11;
  if (t == 20) return 12;
  if (t == 21) return 13;
  if (t == 23) return ft == 11 ? 12 : (ft == 12 ? 14 : 11);
  return ft;
}

static U32 s_nextBeamSelect(U32 t, U32 beams, U32 sel)
{
  // The ring 0, 1, 5 applies when the model reports the beam bit for its group; type 15 switches
  // between 1 and 0 instead. In other cases the selection comes back unchanged.
  if ((s_bIn(t, {1, 2, 9, 10, 11, 17, 24, 26}) && (beams & 2)) || (s_bIn(t, {4, 5, 8, 18, 22, 25}) && (beams & 4)))
    return sel == 0 ? 1 : (sel == 1 ? 5 : 0);
  if (t == 15 && (beams & 8)) return sel == 1 ? 0 : 1;
  return sel;
}

static void s_info2D(void)
{
  // The good click comes before the lookup, so it sounds even where the type has nothing to change
  // to.
  s_good();
  const U32 t = T_N_HISTORY_u32Fetch(FCC("YST1"), 0);
  const BOOLEAN bChirp = T_N_HISTORY_u32Fetch(FCC("YCFE"), 0) != 0;
  // Type 27 belongs to two groups: it steps YICA without chirp and YICR with it. It is tested
  // before the general chirp case, which would otherwise take it to YCFT.
  if (s_bIn(t, {28, 29, 30, 31, 33, 34, 35, 36, 37}) || (t == 27 && !bChirp)) {
    H_DATABASE_bUpdateValueU32(FCC("YICA"), s_next(T_N_HISTORY_u32Fetch(FCC("YICA"), 0), 3), P_NORMAL);
  } else if (t == 27) {
    H_DATABASE_bUpdateValueU32(FCC("YICR"), s_next(T_N_HISTORY_u32Fetch(FCC("YICR"), 0), 7), P_NORMAL);
  } else if (bChirp) {
    H_DATABASE_bUpdateValueU32(FCC("YCFT"), s_nextChirpType(t, T_N_HISTORY_u32Fetch(FCC("YCFT"), 0)), P_NORMAL);
  } else {
    const U32 beams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
    H_DATABASE_bUpdateValueU32(FCC("YSSV"), s_nextBeamSelect(t, beams, T_N_HISTORY_u32Fetch(FCC("YSSV"), 0)), P_NORMAL);
  }
}

// The imaging frequency cycle of the wide-band transducers.
static U32 s_wideCycle(U32 f)
{
  if (f == FCC("SSF4")) return FCC("SSF5");
  // SSF1 is in the ring just when bZorbImagingCapable is set; otherwise the cycle goes back and
  // forth between SSF4 and SSF5.
  if (f == FCC("SSF5")) return T().bZorbImagingCapable ? FCC("SSF1") : FCC("SSF4");
  if (f == FCC("SSF1")) return FCC("SSF4");
  return f;
}
static U32 s_swap(U32 f, U32 a, U32 b) { return f == a ? b : (f == b ? a : f); }

static void s_infoSide(void)
{
  const U32 t = T_N_HISTORY_u32Fetch(FCC("YST3"), 0);
  U32 f = T_N_HISTORY_u32Fetch(FCC("YSIF"), FCC("SSF4"));
  // Type 38 keeps its side frequency in YMIF, so it is handled on its own and YSIF is left alone.
  if (t == 38) {
    const U32 other = s_swap(T_N_HISTORY_u32Fetch(FCC("YMIF"), FCC("SSF4")), FCC("SSF4"), FCC("SSF1"));
    H_DATABASE_bUpdateValueU32(FCC("YMIF"), other, P_NORMAL);
    return s_good();
  }
  if (s_bIn(t, {26, 31, 36, 37}))
    f = s_wideCycle(f);
  else if (t == 10)
    f = s_swap(f, FCC("SSF4"), FCC("SSF5"));
  else if (t == 33 || t == 34)
    f = s_swap(f, FCC("SSF4"), FCC("SSF1"));
  else
    return s_bad();
  s_good();
  H_DATABASE_bUpdateValueU32(FCC("YSIF"), f, P_NORMAL);
}

static void s_infoDown(void)
{
  const U32 t = T_N_HISTORY_u32Fetch(FCC("YST2"), 0);
  U32 f = FCC("SSF4");
  // The type decides where the current frequency is read: YDIF for the first group, YSIF for the
  // second, and SSF4 for types in neither.
  if (s_bIn(t, {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37})) f = T_N_HISTORY_u32Fetch(FCC("YDIF"), f);
  if (s_bIn(t, {5, 9, 10, 16, 25, 34, 38})) f = T_N_HISTORY_u32Fetch(FCC("YSIF"), f);
  BOOLEAN bGood = TRUE;
  if (s_bIn(t, {26, 28, 30, 31, 35, 36, 37}))
    f = s_wideCycle(f);
  else if (t == 33 || t == 34)
    f = s_swap(f, FCC("SSF4"), FCC("SSF1"));
  else if (s_bIn(t, {10, 15, 17, 18}))
    f = s_swap(f, FCC("SSF4"), FCC("SSF5"));
  else
    bGood = FALSE;
  s_click(bGood);
  // Types 10 and 34 share YSIF with the side pane, so INFO in the down pane changes the side
  // frequency too.
  H_DATABASE_bUpdateValueU32(t == 10 || t == 34 ? FCC("YSIF") : FCC("YDIF"), f, P_NORMAL);
}

static void s_info(void)
{
  const LAYER_ID v = U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE s = U_VIEW_eCurrentSplit();
  // The tests run in this order and the first match takes the key; a pane that is none of the
  // three passes it to the 360 handler.
  if (T_N_HISTORY_bIs2DCheckKeyView(v, s)) return s_info2D();
  if (T_N_HISTORY_bIsSideImageView(v, s)) return s_infoSide();
  if (T_N_HISTORY_bIsDownImageView(v, s)) return s_infoDown();
  T_N_HISTORY_vHandleKeyPPIInfo();
}

// ---- EXIT ----
static void s_exitHeadingOffset(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("MHLE"), 0, P_NORMAL, D_UNSIGNED32, nullptr, DB_NEVER_STALE);
  // The cursor changes just the variable, so loading YMHL again drops an adjustment that was not
  // stored.
  s_s32HeadingOffsetDegrees = T_N_HISTORY_s32Fetch(FCC("YMHL"), s_s32HeadingOffsetDegrees);
  T_N_HISTORY_vClearIsolateSweepArea();
  H_DATABASE_bUpdateValueS32(FCC("YQSS"), -1, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("YQSR"), -1, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("YQSO"), FALSE, P_NORMAL);
  s_unregister(KEY_BIT_INFO | KEY_BIT_EXIT);
}

// Gives no click, because a change of pane also comes through here; EXIT adds its click in
// s_exitFlasherCursor.
static void s_flasherCursorOff(void)
{
  T().bFlasherCurorOn = FALSE;
  T().bShowCursorData = FALSE;
  log_me("[%d]%s: reset s_u8cursor_counter and s_u8FlasherCursorPressed", __LINE__, __func__);
  s_u8cursor_counter = 0;
  s_u8FlasherCursorPressed = 0;
  s_stopCursorDataTimer();
  s_unregister(KEY_BIT_EXIT);
}

static void s_exitFlasherCursor(void)
{
  s_flasherCursorOff();
  s_good();
}

// No ice flasher pane is a sonar-cursor view, so the flasher pane registers CURSOR for the
// flasher cursor itself, and the key registration leaves CURSOR alone while it holds it.
// Leaving the pane puts a flasher cursor still on off and gives CURSOR back unless the new
// pane is a cursor view.
void vCheckFlasherCursorKeys(LAYER_ID eNewView)
{
  const SPLIT_WINDOW_TYPE s = U_VIEW_eCurrentSplit();
  const BOOLEAN bFlasher = s_bIceMode && s_bIceFlasherPane(eNewView, s);
  // Acts on entering or leaving a flasher pane. Going from one flasher pane to another changes
  // nothing, so the flasher cursor stays on.
  if (bFlasher == s_bFlasherCursorRegistered) return;
  s_bFlasherCursorRegistered = bFlasher;
  if (bFlasher) return T_N_HISTORY_vRegisterCursorKeys();
  if (T().bFlasherCurorOn) s_flasherCursorOff();
  if (!T_N_HISTORY_bIsMyCursorView(eNewView, s)) s_releaseCursorKeys();
}

static void s_exit(void)
{
  // Both locks are dropped on any EXIT, before it is known which of the steps below takes the key.
  s_bLockedPosValid = FALSE;
  s_bMSSDataLocked = FALSE;
  // One EXIT closes one thing: the first step that applies returns. Sweep setting comes first,
  // then the enhance modes, heading offset and flasher cursor; the sonar cursor is closed last.
  if (T_N_HISTORY_bHandleSweepExit()) return;
  if (T_N_HISTORY_bEnhanceExit(ENHANCE_SWEEP)) return s_good();
  if (s_u32360HeadingOffsetEnabled) return s_exitHeadingOffset();
  if (T_N_HISTORY_bEnhanceExit(ENHANCE_SIDE) || T_N_HISTORY_bEnhanceExit(ENHANCE_DOWN)) return s_good();
  if (s_bIceMode && T().bFlasherCurorOn) return s_exitFlasherCursor();
  vMakeCursorInactive();
  s_bShowCursor = FALSE;
  bForceResample = TRUE;
  s_good();
}

// ---- CURSOR ----
static void s_headingOffset(U32 count, U32 cursor)
{
  s_bMSSDataLocked = TRUE;
  // The step in degrees grows with the repeat count up to a fifth of u32PPIQuarter: a quarter of
  // 40 limits it to 8, so a count of 3 turns 3 and a count of 20 turns 8. The total stays within
  // -30 to 30.
  const U32 q = T().u32PPIQuarter / 5;
  const S32 k = (S32)(count < q ? count : q);
  S32 h = s_s32HeadingOffsetDegrees;
  if (s_bEastward(cursor)) h += k;
  if (s_bWestward(cursor)) h -= k;
  s_s32HeadingOffsetDegrees = s_clamp(h, -30, 30);
}

static void s_cursor360(const MSG_KEY_CHANGE* m)
{
  // Local copies, since the 360 handler gets their addresses and the message is const.
  U32 count = m->count, cursor = m->cursor;
  const U32 st = T_N_HISTORY_u32GetSweepingSetting();
  // An area being set takes the pad before the heading offset does, even if both are active.
  if (st == SWEEP_ISOLATE_SETTING) return T_N_HISTORY_vIsolateAreaCursor(count, cursor);
  if (s_u32360HeadingOffsetEnabled) return s_headingOffset(count, cursor);
  if (st == SWEEP_QUICK_SETTING || st == SWEEP_QUICK_IN_ISOLATE_SETTING) return s_bad();
  T_N_HISTORY_vHandleKeyPPICursor(&count, &cursor);
}

static void s_cursor(const MSG_KEY_CHANGE* m)
{
  const LAYER_ID v = U_VIEW_eCurrentView();
  const SPLIT_WINDOW_TYPE s = U_VIEW_eCurrentSplit();
  if (T_N_HISTORY_bEnhanceCursor(m->cursor)) return;
  if (s_bIceMode && s_bIceFlasherPane(v, s)) return s_flasherCursor(m);
  if (m->state != KEY_DOWN) return;  // only the flasher cursor takes the pad's release
  // In ice mode the pad moves the zoom window up and down instead of opening a cursor, unless the
  // cursor is shown or the floor-hold zoom fixes the window.
  if (s_bIceMode && (s_bZoomView(v) || s_bZoomSplitRight(v, s)) && !s_bShowCursor && !SonarViewInfo.bFloorholdZoom)
    return s_iceZoomWindow(m->cursor);
  if (s_b360View(v, s)) return s_cursor360(m);
  // The press that opens the cursor does not move it as well, so the cursor starts exactly in the
  // middle.
  if (!s_bCursorActive)
    T_N_HISTORY_vSetCursorActive();
  else
    s_moveCursor(m->count, m->cursor);
  // Clicks on the first event of a press; repeats of a held pad arrive with a higher count and
  // stay silent.
  if (m->count == 1) s_good();
}

void vHandleKeys(const MSG_KEY_CHANGE* pMessage)
{
  if (!pMessage) return;
  switch (pMessage->key) {
    case KEY_BIT_EXIT: return s_exit();
    case KEY_BIT_CURSOR: return s_cursor(pMessage);
    case KEY_BIT_ZOOM_IN: return s_zoomChain(TRUE);
    case KEY_BIT_ZOOM_OUT: return s_zoomChain(FALSE);
    case KEY_BIT_INFO: return s_info();
    default: return;
  }
}
