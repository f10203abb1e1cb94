// The remote panel's picture (view task): the background, the control block, the visible
// entries, the scroll tab, the marks of the active pane and the border at the panel's left.
#include <stdio.h>

#include "g_box.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "h_database.h"
#include "t_btnc_anchor.h"
#include "t_corvio_remote_int.h"
#include "t_info.h"
#include "t_menu.h"
#include "t_menu_draw.h"
#include "t_view_split.h"
#include "u_anchor_profiles.h"
#include "u_convert.h"
#include "u_quandel_control_profile.h"
#include "u_wstring.h"

// Draws the remote panel from the state kept by the task, holding the panel's lock for the whole
// picture. Each draw first completes a pending long press, rebuilds the entry list and binds the
// controls, then paints from the top down: background, control block, visible entries, scroll tab,
// and last the pane marks and the border. Y counts upwards, so each piece hands on a smaller Y as
// the upper edge of the next. Drawing also has effects beyond the picture, as it registers or
// releases the exit key and can correct a stored setting.
#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtPause, "Pause");
T27(s_txtProp, "Prop");
T27(s_txtTrim, "Trim");
T27(s_txtStow, "Stow Vespril");
T27(s_txtDeploy, "Deploy Vespril");
T27(s_txtPauseMotor, "Pause Vespril");
T27(s_txtCancelNav, "Cancel Navigation");
T27(s_txtAnchorix, "Anchorix");
T27(s_txtResume, "Resume Navigation");
T27(s_txtAutoPilot, "AutoPilot");
T27(s_txtBackTrack, "BackTrack");
T27(s_txtCruise, "Cruise Control");
T27(s_txtRecord, "Record Trailix");
T27(s_txtStopRecord, "Stop Recording Trailix");
T27(s_txtSaveAnchorix, "Save Anchorix");
T27(s_txtSaveWpt, "Save Waypoint at Circle");
T27(s_txtActiveDownrigger, "Active Downrigger");
T27(s_txtDepthPresets, "Depth Presets");
T27(s_txtAutoUp, "Auto Up");
T27(s_txtWaterZero, "Water Zero");
T27(s_txtCycleMode, "Cycle Mode");
T27(s_txtBottomTracking, "Bottom Tracking");
T27(s_txtPellorControls, "Pellor Controls");
T27(s_txtOff, "Off");
T27(s_txtOn, "On");

// The C_ values are colour numbers that s_colour turns into a COLOR; they are not colours
// themselves.
enum : U32 {
  C_WHITE = 35, C_SELECTION = 65, C_LABEL = 69, C_BORDER_LIGHT = 128, C_BORDER_DARK = 131, C_INSET_LINE = 236,
  C_BACKGROUND = 237, C_LAST_LINE = 238, C_HIGHLIGHT = 241, ANCHOR_MANUAL = 7, VIRTUAL_DISPLAY_VIEW = 354,
};

// Gives the state without locking; T_CORVIO_REMOTE_vDrawLayer holds the lock around the code that
// uses it.
static CORVIO_REMOTE_STATE& S(void) { return *T_CORVIO_REMOTE_pState(); }
static COLOR s_colour(U32 n) { return U_MENU_colorOf(n); }

// ---- Labels

static const char* s_anchorLabel(BOOLEAN bDown)
{
  // Preset to 0 for settings that can't be read. A found count other than 1 or 2 gives no label,
  // and s_entry then leaves the anchor entry out.
  U32 found = 0, target = 0;
  T_CORVIO_REMOTE_bReadU32(FCC("STAS"), &found);
  T_CORVIO_REMOTE_bReadU32(FCC("STAT"), &target);
  const BOOLEAN skarvo = U_ANCHOR_PROFILES_bNewerFitted() ? TRUE : FALSE;
  // {one, left, right, both} x {down, up} x {varek, skarvo}
  static const char* const names[4][2][2] = {
      {{"Varek Down", "Skarvo Down"}, {"Varek Up", "Skarvo Up"}},
      {{"Left Varek Down", "Left Skarvo Down"}, {"Left Varek Up", "Left Skarvo Up"}},
      {{"Right Varek Down", "Right Skarvo Down"}, {"Right Varek Up", "Right Skarvo Up"}},
      {{"Vareks Down", "Skarvos Down"}, {"Vareks Up", "Skarvos Up"}}};
  // With two anchors the target picks the row, and an anchor in manual state drops out of "both":
  // target 2 with the right one in state 7 gives the left names. If both are in state 7 the first
  // test wins and the left names are used again.
  int row;
  if (found == 1)
    row = 0;
  else if (found != 2)
    return nullptr;
  else if (target == 0 || (target == 2 && S().eVarekStateRight == ANCHOR_MANUAL))
    row = 1;
  else if (target == 1 || (target == 2 && S().eVarekStateLeft == ANCHOR_MANUAL))
    row = 2;
  else
    row = 3;
  // The second index is 0 for down and 1 for up, the third picks the name family: row 0, up, newer
  // fitted gives "Skarvo Up".
  return names[row][bDown ? 0 : 1][skarvo ? 1 : 0];
}

const char* T_CORVIO_REMOTE_pcLabel(U32 e)
{
  static const struct {
    U32 eItem;
    const ARRAY_OF_STRING_PTRS* pText;
  } texts[] = {
      {CorvioRemote_Varek_Pause, &s_txtPause}, {CorvioRemote_Prop_Control, &s_txtProp},
      {CorvioRemote_Prop_Trim, &s_txtTrim}, {CorvioRemote_Motor_Stow, &s_txtStow},
      {CorvioRemote_Motor_Deploy, &s_txtDeploy}, {CorvioRemote_Motor_Pause, &s_txtPauseMotor},
      {CorvioRemote_Cancel_Navigation, &s_txtCancelNav}, {CorvioRemote_Anchorix, &s_txtAnchorix},
      {CorvioRemote_Resume_Navigation, &s_txtResume}, {CorvioRemote_Auto_Pilot, &s_txtAutoPilot},
      {CorvioRemote_Backtrack, &s_txtBackTrack}, {CorvioRemote_Cruise_Control, &s_txtCruise},
      {CorvioRemote_Trailix_Record, &s_txtRecord}, {CorvioRemote_Trailix_Stop_Record, &s_txtStopRecord},
      {CorvioRemote_Save_Anchorix, &s_txtSaveAnchorix}, {CorvioRemote_Save_Waypoint_At_Circle, &s_txtSaveWpt},
      {PellorRemote_Active_Downrigger, &s_txtActiveDownrigger}, {PellorRemote_Depth_Presets, &s_txtDepthPresets},
      {PellorRemote_Auto_Up, &s_txtAutoUp}, {PellorRemote_Water_Zero, &s_txtWaterZero},
      {PellorRemote_Cycle_Mode, &s_txtCycleMode}, {PellorRemote_Bottom_Track, &s_txtBottomTracking},
      {PellorRemote_Pellor_Controls, &s_txtPellorControls},
  };
  // The up and down texts depend on how many anchors there are and which are addressed, so they
  // are not in the table. Entries without a text, such as the two combo blocks, return null, which
  // s_entry takes as nothing to draw.
  if (e == CorvioRemote_Varek_Down || e == CorvioRemote_Varek_Up) return s_anchorLabel(e == CorvioRemote_Varek_Down);
  for (const auto& t : texts)
    if (t.eItem == e) return U_MENU_pcText(*t.pText);
  return nullptr;
}

static U32 s_labelColour(U32 e)
{
  switch (e) {
    case CorvioRemote_Prop_Trim: case CorvioRemote_Motor_Stow: case CorvioRemote_Trailix_Record:
    case CorvioRemote_Trailix_Stop_Record: case CorvioRemote_Save_Anchorix: case CorvioRemote_Save_Waypoint_At_Circle:
    case PellorRemote_Depth_Presets: case PellorRemote_Auto_Up: case PellorRemote_Water_Zero: case PellorRemote_Cycle_Mode:
    case PellorRemote_Bottom_Track: case PellorRemote_Pellor_Controls:
      return C_WHITE;
    default: return C_LABEL;
  }
}

// ---- Pieces

static void s_line(BITMAP* b, U32 colour, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT a = {x0, y0}, c = {x1, y1};
  G_LINE_vDraw(b, s_colour(colour), &a, &c);
}
static void s_outlines(BITMAP* b, S32 x, S32 y, U32 w, U32 h)
{
  // Draws three nested one-step outlines as a thick frame: 100 by 50, then 98 by 48, then 96 by
  // 46, each moved in by one pixel. The sizes are unsigned, so w and h must be at least 4 or the
  // subtraction wraps.
  for (U32 i = 0; i < 3; i++) {
    POINT p = {x + (S32)i, y + (S32)i};
    G_BOX_vDraw(b, s_colour(C_HIGHLIGHT), &p, w - 2 * i, h - 2 * i);
  }
}
// The last piece gets a line across the full width; the others get one that stops 10 pixels short
// of both edges. With a width of 270 it runs from x0 + 10 to x0 + 259.
static void s_separator(BITMAP* b, BOOLEAN bLast, S32 x0, S32 W, S32 yLast, S32 yInset)
{
  if (bLast)
    s_line(b, C_LAST_LINE, x0, yLast, x0 + W - 1, yLast);
  else
    s_line(b, C_INSET_LINE, x0 + 10, yInset, x0 + W - 11, yInset);
}

// Holds the exit key only while the highlight is on an entry below the control block, and gives it
// back when the highlight returns to the block. The highlight moves between draws, so this is
// checked on every draw, and the flag keeps the key from being registered twice.
static void s_exitKey(void)
{
  CORVIO_REMOTE_STATE& s = S();
  const BOOLEAN blockFirst = s.aMenuItemList[0] == CorvioRemote_Prop_Combo || s.aMenuItemList[0] == PellorRemote_Combo;
  const BOOLEAN onBlock = s.u32ActiveMenuIndex == 0;
  if (blockFirst && !onBlock && !s.bExitKeyRegistered) {
    U_KEYBOARD_bRegisterKeys(M_CORVIO_REMOTE, KEY_BIT_EXIT, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    s.bExitKeyRegistered = TRUE;
  } else if (onBlock && s.bExitKeyRegistered) {
    U_KEYBOARD_bUnregisterKeys(M_CORVIO_REMOTE, KEY_BIT_EXIT);
    s.bExitKeyRegistered = FALSE;
  }
}

static F64 s_blockValue(void)
{
  F32 v = 0;
  if (S().eComboBoxState == COMBO_STATE_CRUISE) {
    // The set speed is stored in internal units and converted to the user's speed unit; a failed
    // fetch shows the conversion of 0. In the other modes the block shows the thrust as it is.
    H_DATABASE_bFetchFloat(FCC("IPCT"), &v, nullptr, nullptr);
    return dConvertFromInternal(v, D_SPEED, H_DATABASE_CurrentUnits(D_SPEED));
  }
  return S().fPropThrust;
}

// Y: the panel's top (H - 1); returns the lower edge of the block.
static S32 s_autopilotBlock(BITMAP* b, S32 x0, S32 W, S32 H)
{
  CORVIO_REMOTE_STATE& s = S();
  U32 v = 0;
  // Without a readable IPRP the block is left out and the panel's top is returned, so the entries
  // below move up into its place.
  if (!T_CORVIO_REMOTE_bReadU32(FCC("IPRP"), &v)) return H - 1;
  const S32 Y = H - 1 - (S32)REMOTE_BLOCK_HIGH;
  const BOOLEAN lit = s.bMenuHasFocus && s.u32ActiveMenuIndex == 0;
  // The last cursor key is passed on only while the block is highlighted; otherwise CURSOR_ILLEGAL
  // stands for no key.
  U_MENU_vDrawControlComboBox(b, x0, Y, s_blockValue(), &s.sComboBoxParams, DF_FLOAT, (U32)W, REMOTE_BLOCK_HIGH, lit,
                              lit ? s.u32LastCursorKey : (U32)CURSOR_ILLEGAL, s.bComboBoxDisabled);
  if (lit)
    s_outlines(b, x0, Y, (U32)W, REMOTE_BLOCK_HIGH);
  else
    s_separator(b, s.u32MenuItemCount == 1, x0, W, Y, Y + 1);
  return Y;
}

static S32 s_pellorBlock(BITMAP* b, S32 x0, S32 W, S32 H)
{
  CORVIO_REMOTE_STATE& s = S();
  const S32 Y = H - 1 - (S32)PELLOR_BLOCK_HIGH;
  const BOOLEAN lit = s.bMenuHasFocus && s.u32ActiveMenuIndex == 0;
  // If both zoom keys are marked as pressed, zoom in wins; 0 means neither.
  const U32 lastKey = s.bPellorZoomInKeyPressed ? (U32)KEY_BIT_ZOOM_IN : s.bPellorZoomOutKeyPressed ? (U32)KEY_BIT_ZOOM_OUT : 0u;
  F64 depth = 0;
  // The character '1', not the number 1: the active downrigger is stored by its label, and this
  // one is used when the setting can't be read.
  U32 label = '1';
  T_CORVIO_REMOTE_bReadU32(FCC("OTDR"), &label);
  const FOURCHARID item = U_QUANDEL_CONTROL_PROFILE_fcidGetMappedControlHeadDbItem(
      FCC("RDLC"), U_QUANDEL_CONTROL_PROFILE_eGetDeviceIdFromLabel((QuandelDeviceLabel)label));
  F32 f = 0;
  // The depth stays 0 when the label maps to no setting or the setting holds no valid value.
  if (item && H_DATABASE_bFetchValidFloat(item, &f)) depth = dConvertFromInternal(f, D_DEPTH, T_CORVIO_REMOTE_eDepthUnit());
  U_MENU_vDrawControlComboBox4C(b, x0, Y, depth, &s.sPellorComboBoxParams, DF_FLOAT, (U32)W, PELLOR_BLOCK_HIGH, lit,
                                lit ? lastKey : 0, FALSE);
  if (lit)
    s_outlines(b, x0, Y, (U32)W, PELLOR_BLOCK_HIGH);
  else
    s_separator(b, s.u32MenuItemCount == 1, x0, W, Y, Y + 1);
  return Y;
}

// Reduces a setting to the index of its Off/On choice. For IPCA any nonzero value counts as on;
// for IPRP only 1 does.
static U8 s_onOff(FOURCHARID key)
{
  U32 v = 0;
  T_CORVIO_REMOTE_bReadU32(key, &v);
  if (key == FCC("IPRP") && v > 1) {  // a value no choice has: written back as off
    H_DATABASE_bUpdateValueBoolean(key, FALSE, P_NORMAL);
    v = 0;
  }
  return v ? 1 : 0;
}

static U8 s_downriggerChoice(void)
{
  M_SELECTION_BOX_PARAMETERS& p = S().sPellorActiveDownriggerParams;
  U32 label = 0;
  T_CORVIO_REMOTE_bReadU32(FCC("OTDR"), &label);
  // Finds the position of the active label among the choices. A label that is not among them
  // leaves the previous selection standing.
  for (U32 i = 0; i < p.numberSelections; i++)
    if (p.pSelectionValueArray[i] == label) p.CurSelection = (U8)i;
  return p.CurSelection;
}

static BOOLEAN s_isAnchor(U32 e)
{
  return e == CorvioRemote_Varek_Down || e == CorvioRemote_Varek_Pause || e == CorvioRemote_Varek_Up;
}

static void s_markOfAction(BITMAP* b, U32 e, S32 x0, S32 W, S32 Y)
{
  CORVIO_REMOTE_STATE& s = S();
  // Starting x that centres 132 pixels in the panel: a width of 270 gives x0 + 69.
  const S32 xs = x0 + (W - 132) / 2;
  if (s_isAnchor(e)) {
    U_MENU_vDrawControlAction(b, x0, Y - 53, 0, (U32)W - 1, REMOTE_ROW);
  } else if (e == CorvioRemote_Prop_Control) {
    U_MENU_vDrawControlSelectionBox(b, xs, Y - 49, s_onOff(FCC("IPRP")), &s.sPropOnOffParams, 136, 24, s_colour(C_SELECTION));
  } else if (e == CorvioRemote_Cruise_Control) {
    U_MENU_vDrawControlSelectionBox(b, xs, Y - 50, s_onOff(FCC("IPCA")), &s.sCruiseControlOnOffParams, 136, 24,
                                    s_colour(C_SELECTION));
  } else if (e == PellorRemote_Active_Downrigger) {
    U_MENU_vDrawControlSelectionBox(b, xs, Y - 49, s_downriggerChoice(), &s.sPellorActiveDownriggerParams, 136, 24,
                                    s_colour(C_SELECTION));
  } else if (e == CorvioRemote_Prop_Trim) {
    U_MENU_vDrawLeftRightAction(b, x0 + 10, Y - 48, &s.sTrimParams, (U32)W, REMOTE_ROW, s.bContinuousPressStarted,
                                s.u32LastCursorKey);
  } else {
    // Entries without a control of their own get an arrow near the right edge, to show that
    // pressing them carries out an action.
    POINT p = {x0 + W - 33, Y - 52};
    G_ICON_vPut(b, &QZ_Ornax_Action_Arrow, &p);
  }
}

static void s_choiceText(BITMAP* b, U32 e, S32 x0, S32 W, S32 Y)
{
  // Only these two have an on/off state to show while not highlighted; when highlighted, the
  // selection box from s_markOfAction shows it in place of this text.
  if (e != CorvioRemote_Prop_Control && e != CorvioRemote_Cruise_Control) return;
  const BOOLEAN prop = e == CorvioRemote_Prop_Control;
  const char* t = U_MENU_pcText(s_onOff(prop ? FCC("IPRP") : FCC("IPCA")) ? s_txtOn : s_txtOff);
  // measured in the bold face it is drawn in, so that it ends 10 pixels from the edge, clear of a
  // pane's highlight frame
  const FONT_DEF* f = U_MENU_pBoldFont(17);
  // Right-aligned by subtracting the text's width: in a panel of 270, a text 20 wide starts at x0
  // + 240.
  POINT p = {x0 + W - 10 - (S32)G_STRING_u32GetWidth(f, t), Y - (prop ? 45 : 46)};
  G_STRING_vPut(b, s_colour(C_HIGHLIGHT), &p, f, t);
}

// One entry in the row whose upper edge is Y; FALSE when it draws nothing.
static BOOLEAN s_entry(BITMAP* b, U32 index, S32 x0, S32 W, S32 Y)
{
  CORVIO_REMOTE_STATE& s = S();
  const U32 e = s.aMenuItemList[index];
  const char* label = T_CORVIO_REMOTE_pcLabel(e);
  // The caller moves down only after a TRUE, so an entry without a label leaves no gap.
  if (!label) return FALSE;
  POINT p = {x0 + 10, Y - 21};
  G_STRING_vPut(b, s_colour(s_labelColour(e)), &p, U_MENU_pRegularFont(17), label);
  // Anchor entries show their highlight even when the panel doesn't have the keys; the others need
  // the focus as well.
  const BOOLEAN lit = index == s.u32ActiveMenuIndex && (s.bMenuHasFocus || s_isAnchor(e));
  if (lit) {
    s_outlines(b, x0, Y - (s_isAnchor(e) ? 54 : 53), (U32)W, REMOTE_ROW);
    s_markOfAction(b, e, x0, W, Y);
  } else {
    s_choiceText(b, e, x0, W, Y);
    s_separator(b, index + 1 == s.u32MenuItemCount, x0, W, Y - 54, Y - 53);
  }
  return TRUE;
}

static void s_paneMarks(BITMAP* b, WINDOW_SPECIFICATION_POINTER w)
{
  const BOOLEAN swiftel = S().u32ActiveMenu == SWIFTEL_MENU && T_MENU_u32GetHotMenuView() != VIRTUAL_DISPLAY_VIEW;
  const WINDOW_LOCATION& c = w->drawWindow;
  // When the remote is not the active pane it is dimmed, but only while a Swiftel menu is open;
  // otherwise it stays unmarked.
  if (w->activeWindow != w->drawWindowType) {
    if (!swiftel) return;
    // Covers the whole pane with a part-transparent dark box. The clip limits are inclusive, hence
    // the + 1 in both sizes.
    POINT p = {c.s32ClipLeft, c.s32ClipBottom};
    G_BOX_vDrawFilledAlpha(b, s_colour(C_BORDER_DARK), &p, (U32)(c.s32ClipRight - c.s32ClipLeft + 1),
                           (U32)(c.s32ClipTop - c.s32ClipBottom + 1), T_INFO_u8ConvertAlphaVector(0x333333));
    return;
  }
  if (swiftel) T_VIEW_vDrawPaneHighlight(b, w);
  // The active pane gets the arrow whether or not a Swiftel menu is open; the highlight frame
  // above is for an open menu only.
  U_MENU_vDrawArrowLeft(b, c.s32ClipLeft + 14, c.s32ClipTop - 5 - 9, 9, s_colour(C_HIGHLIGHT));
}

static void s_border(BITMAP* b)
{
  static const U32 colours[5] = {C_BORDER_LIGHT, C_BORDER_DARK, C_BORDER_DARK, C_BORDER_DARK, C_BORDER_LIGHT};
  for (S32 i = 0; i < 5; i++) {
    // Measured from the bitmap's right clip edge and not from the window: five columns, from 270
    // to 266 pixels left of it, light on the outside and dark in the three between.
    const S32 x = b->s32ClipRight - 270 + i;
    s_line(b, colours[i], x, b->s32ClipBottom, x, b->s32ClipTop);
  }
}

void T_CORVIO_REMOTE_vDrawLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (!pBitmap || !pWindow) return;
  // Taken before the state is first used, as the task may be handling mail at the same moment.
  std::lock_guard<std::recursive_mutex> hold(T_CORVIO_REMOTE_Lock());
  CORVIO_REMOTE_STATE& s = S();
  T_CORVIO_REMOTE_vCompleteLongPress();
  // Has to come before the exit key and the choice of block, which both look at the first item of
  // the list.
  T_CORVIO_REMOTE_vBuildEntries();
  T_CORVIO_REMOTE_vBindControls();
  const S32 H = (S32)pBitmap->pixels_high, x0 = pWindow->drawWindow.s32ClipLeft;
  const S32 W = pWindow->drawWindow.s32ClipRight - x0 + 1;
  POINT origin = {x0, 0};
  G_BOX_vDrawFilled(pBitmap, s_colour(C_BACKGROUND), &origin, REMOTE_WIDTH, (U32)H);
  s_exitKey();
  // The first list item decides which block is drawn, and the returned lower edge is where the
  // entries start.
  S32 Y = s.aMenuItemList[0] == PellorRemote_Combo ? s_pellorBlock(pBitmap, x0, W, H) : s_autopilotBlock(pBitmap, x0, W, H);
  // Tests the count as well as the bottom index, so a bottom index beyond the end of the list
  // reads no stale items.
  for (U32 i = s.u32TopMenuIndex; i <= s.u32BottomMenuIndex && i < s.u32MenuItemCount; i++) {
    // The block stays in place while the entries scroll beneath it, so it is drawn even when
    // u32TopMenuIndex is above 0.
    if (i == 0) continue;  // the block, drawn above
    if (s_entry(pBitmap, i, x0, W, Y)) Y -= (S32)REMOTE_ROW;
  }
  // The first flag says that entries are hidden above, the second that more follow: with bottom
  // index 4 and 7 entries, 5 < 7 marks more below.
  if (s.bScrollArrows)
    T_MENU_vDrawMoreDownTab(pBitmap, x0, Y + 5 - (S32)SCROLL_TAB, (U32)W, s.u32TopMenuIndex != 0,
                            s.u32BottomMenuIndex + 1 < s.u32MenuItemCount);
  // Comes after the entries, so that dimming an inactive pane covers them too; the border then
  // goes on top undimmed.
  s_paneMarks(pBitmap, pWindow);
  s_border(pBitmap);
}
