// The radar's range markers (see the header). The edit statics are shared by the menu task (the
// actions) and the radar view task (the keys): both hold s_lock.
#include "t_radar_markers.h"

#include <math.h>

#include <mutex>

#include "g_line.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_radar_adjust.h"
#include "t_radar_view.h"
#include "t_radar_view_draw.h"
#include "t_radar_view_int.h"
#include "u_convert.h"
#include "u_menu.h"
#include "u_wstring.h"

// Holds two marker slots in the shared view state and copies a slot to the database once a change
// to it is settled. s_edit opens an edit: it saves the old pair, fills an empty slot with defaults
// and sets u8EblVrm to the slot number plus one. The key handler then moves that slot in the view
// state alone, and the overlay draws whichever slot u8EblVrm names, until INFO or EXIT writes the
// pair and closes the edit. Deleting and dropping at the cursor write at once. The hot menus
// depend on which slots are filled, so they are rebuilt after each of these, once s_lock is
// released.
enum : U32 {
  MARKER_KEY_EXIT = 0x8,
  MARKER_KEY_CURSOR = 0x10,
  MARKER_KEY_INFO = 0x200,
  MARKER_KEYS_EXIT_INFO = MARKER_KEY_EXIT | MARKER_KEY_INFO,                      // 0x208
  MARKER_KEYS_ALL = MARKER_KEY_EXIT | MARKER_KEY_CURSOR | MARKER_KEY_INFO,        // 0x218
};

// A float holds 999 exactly, so testing with == is reliable, and no bearing of 0 to 360 can
// collide with it.
static const float NO_MARKER = 999.0f;
// 360 / 1024 is 0.3515625, which a float holds exactly, so 1024 steps make one full turn without
// drift in the step itself.
static const float EBL_STEP = 360.0f / 1024.0f;  // degrees per EAST or WEST step
static const COLOR s_au32Colour[2] = {0x6E7E, 0x3317};
// In pixels along the bearing line, by slot: marker 1 draws 14 of every 18, marker 2 draws 5 of
// every 10, so the two can be told apart without colour.
static const S32 s_as32Dash[2] = {14, 5}, s_as32Period[2] = {18, 10};

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtCreate1, "Create EBL/VRM1");
T27(s_txtCreate2, "Create EBL/VRM2");
T27(s_txtEdit, "Edit EBL/VRM");
T27(s_txtDelete, "Delete EBL/VRM");
T27(s_txtOne, "1");
T27(s_txtTwo, "2");
T27(s_txtSetAngle, "Set Angle");
T27(s_txtAdjustVrm, "Adjust VRM");
T27(s_txtAdjustEbl, "Adjust EBL");

extern const ICON QZ_Ornax_Radar_Check, QZ_Ornax_Radar_Up_Down_Arrow, QZ_Ornax_Radar_Right_Left_Arrow, WhiteCursor_icon;

static const FOURCHARID s_aEblKey[2] = {FOURCC('C', 'R', 'E', '1'), FOURCC('C', 'R', 'E', '2')};
static const FOURCHARID s_aVrmKey[2] = {FOURCC('C', 'R', 'V', '1'), FOURCC('C', 'R', 'V', '2')};

static std::mutex s_lock;
static BOOLEAN s_bEblVrmInProgress = FALSE;  // under s_lock
// The pair as it stood before the edit began. For a marker the edit itself created both are
// NO_MARKER, so EXIT makes it vanish again.
static float s_fSavedEbl = NO_MARKER, s_fSavedVrm = NO_MARKER;

static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }
// The bearing alone stands for the pair, because a marker's two halves are filled and cleared
// together.
static bool s_exists(int i) { return T_RADAR_pViewState()->fEbl[i].load() != NO_MARKER; }

// Callers hold s_lock and have already stored the new pair in the view state, which is what gets
// written. A deleted marker goes out as 999 in both items.
static void s_write(int i)
{
  const RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  H_DATABASE_bUpdateValueFloat(s_aEblKey[i], st->fEbl[i].load(), P_NORMAL);
  H_DATABASE_bUpdateValueFloat(s_aVrmKey[i], st->fVrm[i].load(), P_NORMAL);
}

// ---- Menus ----
static const struct {
  LAYER_ID eView;
  SPLIT_WINDOW_TYPE eSplit;
} s_aPanes[2] = {{RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW}, {RADAR_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW}};

void T_RADAR_vRemoveEblVrmMenus(void)
{
  // Removes all four texts whether or not they are registered, so no record is needed of which
  // ones the last setup chose.
  for (const auto& p : s_aPanes)
    for (DB_TEXT_TABLE t : {s_txtCreate1, s_txtCreate2, s_txtEdit, s_txtDelete})
      U_MENU_bUnregisterHotMenuItem(t, p.eView, p.eSplit);
}

void T_RADAR_vSetupEblVrmMenus(void)
{
  static const DB_TEXT_TABLE choices[2] = {s_txtOne, s_txtTwo};
  static const MENU_FUNCTION edits[2] = {T_RADAR_vHandleEditEblVrm1, T_RADAR_vHandleEditEblVrm2};
  static const MENU_FUNCTION deletes[2] = {T_RADAR_vHandleDeleteEblVrm1, T_RADAR_vHandleDeleteEblVrm2};
  static const BOOLEAN noConfirm[2] = {FALSE, FALSE};
  // Read once, so both panes get the same items. With no marker only Create 1 appears; with marker
  // 2 alone, Create 1 comes back beside Edit and Delete.
  const bool one = s_exists(0), two = s_exists(1);
  const bool pulse = U_RADAR_SERVER_bIsKorvanRadar(T_RADAR_u32ModelCode()) != FALSE;
  T_RADAR_vRemoveEblVrmMenus();
  for (const auto& p : s_aPanes) {
    auto action = [&](DB_TEXT_TABLE t, MENU_PRIORITY prio, MENU_FUNCTION f) {
      U_MENU_bRegisterHotActionMenu(t, nullptr, prio, f, FALSE, M_BASIC, p.eView, p.eSplit);
    };
    // With both slots filled there is nothing to create, and Edit and Delete must ask which
    // marker. Row 0 of choices, edits and deletes is marker 1, row 1 is marker 2.
    if (one && two) {
      U_MENU_bRegisterHotActionListMenu(s_txtEdit, nullptr, MENU_RADAR_EDITEBLVRM, choices, edits, 2, M_BASIC,
                                        p.eView, p.eSplit, 0, noConfirm);
      U_MENU_bRegisterHotActionListMenu(s_txtDelete, nullptr, MENU_RADAR_DELETEEBLVRM, choices, deletes, 2, M_BASIC,
                                        p.eView, p.eSplit, 0, noConfirm);
      continue;
    }
    if (!one) action(s_txtCreate1, MENU_RADAR_CREATEEBLVRM1, T_RADAR_vHandleEblVrm1);
    // A chirp radar's second marker comes only from INFO on the cursor.
    if (one && pulse) action(s_txtCreate2, MENU_RADAR_CREATEEBLVRM2, T_RADAR_vHandleEblVrm2);
    if (one || two) {
      action(s_txtEdit, MENU_RADAR_EDITEBLVRM, T_RADAR_vHandleEditEblVrm);
      action(s_txtDelete, MENU_RADAR_DELETEEBLVRM, T_RADAR_vHandleDeleteEblVrm);
    }
  }
}

// ---- Edit mode ----
static void s_registerOverlay(void)
{
  if (U_VIEW_eCurrentView() == RADAR_VIEW_PRIORITY)
    U_VIEW_bRegisterLayer(T_RADAR_vDrawRadarOverlayLayer, RADAR_OVERLAY_LAYER, RADAR_VIEW_PRIORITY, 0, 0, TRUE,
                          nullptr, nullptr, nullptr);
  else
    U_VIEW_bRegisterLayerSplit(T_RADAR_vDrawRadarOverlayLayer, RADAR_OVERLAY_LAYER, RADAR_PLUS_CHART_VIEW_PRIORITY, 0,
                               0, TRUE, nullptr, nullptr, nullptr, SPLIT_RIGHT_WINDOW, FCC("SZRC"));
}

BOOLEAN T_RADAR_bBeginEdit(void)
{
  // Tested before anything is changed, so a FALSE return leaves nothing for T_RADAR_vEndEdit to
  // undo.
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    s_click(false);
    return FALSE;
  }
  U_MENU_vHideMenus();
  s_registerOverlay();
  // Two registrations, because the cursor key needs the CURSOR_8 argument and the other two do
  // not. T_RADAR_vEndEdit releases all three with one mask.
  U_KEYBOARD_bRegisterKeys(M_RADAR, MARKER_KEYS_EXIT_INFO, KEY_DOWN, TRUE, TRUE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  U_KEYBOARD_bRegisterKeys(M_RADAR, MARKER_KEY_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_DIALOG_BOX);
  s_click(true);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

void T_RADAR_vEndEdit(void)
{
  U_MENU_vRestoreMenus();
  U_KEYBOARD_bUnregisterKeys(M_RADAR, MARKER_KEYS_ALL);
  // Takes the overlay down in both forms without asking which view is current, so it does not
  // matter which one s_registerOverlay chose.
  U_VIEW_bUnRegisterLayer(RADAR_OVERLAY_LAYER);
  U_VIEW_bUnRegisterLayerSplit(RADAR_OVERLAY_LAYER, SPLIT_RIGHT_WINDOW);
  // Comes after the edit's keys are released, so that the release cannot take away keys the view
  // has just registered again.
  T_RADAR_vReclaimViewKeys();
}

static void s_leave(void)
{
  // Runs with s_lock held. The callers have already set u8EblVrm to 0, so the key handler and the
  // overlay both see the edit as over.
  s_bEblVrmInProgress = FALSE;
  T_RADAR_vEndEdit();
}

static void s_edit(int i)
{
  std::lock_guard<std::mutex> hold(s_lock);
  if (s_bEblVrmInProgress) return;
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return s_click(false);  // the view comes first
  float range = 0;
  // The range is needed for the default circle. Written as a negated comparison so that a NaN is
  // refused along with zero and negative values.
  if (!RADAR_bFetchFloat("CRRG", &range) || !(range > 0.0f)) return s_click(false);
  RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  // Must come before the defaults below; saved afterwards, EXIT would keep a new marker instead of
  // removing it.
  s_fSavedEbl = st->fEbl[i].load(), s_fSavedVrm = st->fVrm[i].load();
  if (st->fEbl[i].load() == NO_MARKER) st->fEbl[i].store(10.0f);
  // A new circle starts at about a third of the range: 1.98 nm on the 6 nm range.
  if (st->fVrm[i].load() == NO_MARKER) st->fVrm[i].store(range * 0.33f);
  // Set before T_RADAR_bBeginEdit registers the overlay, so that the first drawing already has a
  // slot to show.
  st->u8EblVrm.store((U32)i + 1);
  s_bEblVrmInProgress = TRUE;
  T_RADAR_bBeginEdit();
}

// Create and Edit share s_edit, which fills in defaults only where the slot is empty.
void T_RADAR_vHandleEblVrm1(void) { s_edit(0); }
void T_RADAR_vHandleEblVrm2(void) { s_edit(1); }
void T_RADAR_vHandleEditEblVrm1(void) { s_edit(0); }
void T_RADAR_vHandleEditEblVrm2(void) { s_edit(1); }

void T_RADAR_vHandleEditEblVrm(void)
{
  // Looks without taking s_lock, as s_edit takes it and a std::mutex cannot be locked twice by one
  // thread. With no marker, nothing happens.
  if (s_exists(0)) s_edit(0);
  else if (s_exists(1)) s_edit(1);
}

static void s_delete(int i)
{
  {
    std::lock_guard<std::mutex> hold(s_lock);
    RADAR_VIEW_STATE* st = T_RADAR_pViewState();
    st->fEbl[i].store(NO_MARKER), st->fVrm[i].store(NO_MARKER);
    s_write(i);
    // Deleting the marker under edit also ends the edit; an edit of the other marker carries on.
    if (st->u8EblVrm.load() == (U32)i + 1) {
      st->u8EblVrm.store(0);
      if (s_bEblVrmInProgress) s_leave();
    }
  }
  T_RADAR_vSetupEblVrmMenus();
  s_click(true);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_RADAR_vHandleDeleteEblVrm1(void) { s_delete(0); }
void T_RADAR_vHandleDeleteEblVrm2(void) { s_delete(1); }
void T_RADAR_vHandleDeleteEblVrm(void) { s_delete(s_exists(0) ? 0 : 1); }

// ---- Keys ----
static bool s_cursorStep(RADAR_VIEW_STATE* st, int i, const MSG_KEY_CHANGE* k)
{
  // A repeat count of 0 is taken as one step.
  const float n = (float)(k->count ? k->count : 1);
  float range = 0;
  RADAR_bFetchFloat("CRRG", &range);
  float ebl = st->fEbl[i].load(), vrm = st->fVrm[i].load();
  bool good = true;
  switch (k->cursor) {
    case CURSOR_EAST: ebl += n * EBL_STEP; break;
    case CURSOR_WEST: ebl -= n * EBL_STEP; break;
    // One step is 1/240 of the range, which is one pixel of the picture. On the 6 nm range a count
    // of 4 moves the circle by 0.1 nm.
    case CURSOR_NORTH: vrm += n * range / 240.0f; break;
    case CURSOR_SOUTH: vrm -= n * range / 240.0f; break;
    default: break;
  }
  // The bearing wraps and never counts as a bad step: 359.9 plus one step gives about 0.25. One
  // correction is enough for counts up to 1024, a full turn.
  if (ebl > 360.0f) ebl -= 360.0f;
  if (ebl < 0.0f) ebl += 360.0f;
  // Unlike the bearing, the circle stops at the centre and at the range, and the caller clicks
  // bad.
  if (vrm < 0.0f) vrm = 0.0f, good = false;
  if (vrm > range) vrm = range, good = false;
  st->fEbl[i].store(ebl), st->fVrm[i].store(vrm);
  return good;
}

BOOLEAN T_RADAR_bHandleEblVrmKeys(const MSG_KEY_CHANGE* pKey)
{
  // Carries the decision out of the locked block, so the menus are rebuilt without holding s_lock.
  bool rebuild = false;
  {
    std::lock_guard<std::mutex> hold(s_lock);
    RADAR_VIEW_STATE* st = T_RADAR_pViewState();
    const U32 n = st->u8EblVrm.load();
    if (!s_bEblVrmInProgress || n < 1 || n > 2) return FALSE;
    const int i = (int)n - 1;
    switch (pKey->key) {
      case MARKER_KEY_CURSOR: s_click(s_cursorStep(st, i, pKey)); break;
      case MARKER_KEY_EXIT:
        // Puts the old pair back and then shares INFO's path, so the database also receives the
        // restored values.
        st->fEbl[i].store(s_fSavedEbl), st->fVrm[i].store(s_fSavedVrm);
        [[fallthrough]];
      case MARKER_KEY_INFO:
        s_write(i);
        st->u8EblVrm.store(0);
        s_leave();
        rebuild = true;
        break;
      default:
        log_me("wdx T_RADAR_bHandleEblVrmKeys bad");
        s_click(false);
        s_click(true);
        break;
    }
  }
  if (rebuild) {
    T_RADAR_vSetupEblVrmMenus();
    U_MENU_vClearMenus();
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

void T_RADAR_vDropEblVrmAtCursor(void)
{
  float bearing = 0, heading = 0, distance = 0;
  // IHDG is read only when IHDC fails. With neither, the cursor bearing is used unchanged.
  const bool haveHeading = RADAR_bFetchFloat("IHDC", &heading) || RADAR_bFetchFloat("IHDG", &heading);
  if (!RADAR_bFetchFloat("ICBH", &bearing) || !RADAR_bFetchFloat("ICBD", &distance)) return s_click(false);
  float ebl = bearing - (haveHeading ? heading : 0.0f);
  // Bearing 20 with heading 350 gives -330, which becomes 30 degrees clockwise from the bow.
  if (ebl < 0.0f) ebl += 360.0f;
  if (ebl > 360.0f) ebl -= 360.0f;
  const float vrm = (float)dConvertFromInternal(distance, D_DISTANCE, U_NAUT_MILES);
  {
    std::lock_guard<std::mutex> hold(s_lock);
    // The free slot is chosen and filled under one hold of s_lock, so no other marker action can
    // take it in between.
    const int i = !s_exists(0) ? 0 : !s_exists(1) ? 1 : -1;
    if (i < 0) return s_click(false);
    RADAR_VIEW_STATE* st = T_RADAR_pViewState();
    st->fEbl[i].store(ebl), st->fVrm[i].store(vrm);
    s_write(i);
  }
  T_RADAR_vSetupEblVrmMenus();
  s_click(true);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---- Overlay ----
static bool s_inClip(const BITMAP* b, POINT p)
{
  return p.x >= b->s32ClipLeft && p.x <= b->s32ClipRight && p.y >= b->s32ClipBottom && p.y <= b->s32ClipTop;
}

static POINT s_along(POINT c, double degrees, double length)
{
  // Zero degrees points up and angles run clockwise, hence sine for x and cosine for y: 90 degrees
  // and length 100 give a point 100 to the right.
  const double a = degrees * M_PI / 180.0;
  return POINT{c.x + (S32)lround(length * sin(a)), c.y + (S32)lround(length * cos(a))};
}

void T_RADAR_vDrawRadarOverlayLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER /*pWindow*/)
{
  // When the adjust overlay reports that it has drawn, the marker is left out.
  if (T_RADAR_bDrawAdjustOverlay(pBitmap)) return;
  const RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  const U32 n = st->u8EblVrm.load();
  if (n < 1 || n > 2) return;
  const int i = (int)n - 1;
  const POINT c = T_RADAR_tPictureCentre();
  const float ebl = st->fEbl[i].load();
  // The finite test keeps NaN and infinity away from lround, whose result for them is unspecified.
  if (ebl != NO_MARKER && isfinite(ebl)) {
    const double a = ebl * M_PI / 180.0;
    const bool vertical = fabs(sin(a)) < fabs(cos(a));  // the second pixel of width beside the line
    for (S32 k = 0;; ++k) {
      // Each dash is measured from the centre and not from the dash before, so rounding does not
      // build up. The first dash starting outside the clip area ends the line.
      const POINT from = s_along(c, ebl, (double)k * s_as32Period[i]);
      if (!s_inClip(pBitmap, from) || k > 4096) break;
      const POINT to = s_along(c, ebl, (double)k * s_as32Period[i] + s_as32Dash[i]);
      G_LINE_vDraw(pBitmap, s_au32Colour[i], &from, &to);
      const POINT from2 = {from.x + (vertical ? 1 : 0), from.y + (vertical ? 0 : 1)};
      const POINT to2 = {to.x + (vertical ? 1 : 0), to.y + (vertical ? 0 : 1)};
      G_LINE_vDraw(pBitmap, s_au32Colour[i], &from2, &to2);
    }
  }
  const float vrm = st->fVrm[i].load();
  T_RADAR_vDrawVrmCircle(pBitmap, c, i, vrm, T_RADAR_fRangeInNM());
  // The chirp radar marks where the bearing line meets the circle.
  const float range = T_RADAR_fRangeInNM();
  if (T_RADAR_bChirp() && ebl != NO_MARKER && isfinite(ebl) && vrm != NO_MARKER && range > 0) {
    // The range spans 240 pixels and the distance is cut down to half pixels: 1.51 nm on the 6 nm
    // range gives floor(120.8) / 2, or 60 pixels.
    const POINT p = s_along(c, ebl, floor(vrm * 480.0 / range) / 2.0);
    // Shifted by half the icon's size so that its middle lies on the crossing.
    POINT at = {p.x - WhiteCursor_icon.nWidth / 2, p.y - WhiteCursor_icon.nHeight / 2};
    G_ICON_vPut(pBitmap, &WhiteCursor_icon, &at);
  }
  static const RADAR_KEY_HINT rows[3] = {{&QZ_Ornax_Radar_Check, 383, 393, s_txtSetAngle},
                                         {&QZ_Ornax_Radar_Up_Down_Arrow, 414, 424, s_txtAdjustVrm},
                                         {&QZ_Ornax_Radar_Right_Left_Arrow, 445, 455, s_txtAdjustEbl}};
  T_RADAR_vDrawKeyHintBox(pBitmap, rows, 3, 380, FALSE);
}
