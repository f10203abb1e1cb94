// The highlighted row of every menu drawn as its control with a focus frame, the quick set-up
// menu layer and the confirmation layer.
#include <stdio.h>
#include <string.h>

#include "l_mutex.h"
#include "t_menu_bt_seam.h"
#include "t_menu_draw.h"
#include "t_messagebox_text.h"
#include "u_dialog.h"

// A menu layer draws its plain rows first, leaves the place of the highlighted row in
// g_activeItemAnchor and the width in g_u32MinMenuWidth, and then has that row painted over with
// its control, value and focus frame. The quick set-up layer here works that way. The confirmation
// layer and the text query build their question with the same helper, so both give the same words.
// The layers and the query take RES_MENU themselves, while the highlighted row relies on its
// caller holding it.
T_MESSAGEBOX_TEXT27(s_txtQuickSetup, "Quick Setup");
T_MESSAGEBOX_TEXT27(s_txtChooseSettings, "Choose Settings");
T_MESSAGEBOX_TEXT27(s_txtConfirm, "Confirm:");
T_MESSAGEBOX_TEXT27(s_txtNo, "No");
T_MESSAGEBOX_TEXT27(s_txtYes, "Yes");

enum { ROW_H = 54, CONTROL_W = 132, QUICK_MIN_W = 418 };

static const FONT_DEF* s_reg(void) { return U_MENU_pRegularFont(17); }
static const FONT_DEF* s_bold(void) { return U_MENU_pBoldFont(17); }

// The format decides which union member is read; anything but float and signed is taken as
// unsigned.
static F64 s_num(DB_DATA_TYPE v, DATA_FORMAT f)
{
  return f == DF_FLOAT ? (F64)v.fVal : f == DF_SIGNED32 ? (F64)v.s32Val : (F64)v.u32Val;
}

// Three outlines, each one pixel further in, make a thick frame: for a width of 418 they are 418,
// 416 and 414 wide and 54, 52 and 50 high.
static void s_focusFrame(BITMAP* b, S32 x, S32 y, S32 W)
{
  T_MENU_vOutline(b, 241, x + 1, y, W, 54);
  T_MENU_vOutline(b, 241, x + 2, y + 1, W - 2, 52);
  T_MENU_vOutline(b, 241, x + 3, y + 2, W - 4, 50);
}

// Height of a selector's control: the bold 14 line for texts, the tallest icon + 2 for icons.
static U32 s_selectorHeight(const M_SELECTION_BOX_PARAMETERS* s)
{
  // A text list wins over icons when both are set, and a selector with neither also gets the text
  // height.
  if (s->pSelectionList || !s->pSelectionIcons) return G_STRING_u32GetHeight(U_MENU_pBoldFont(14));
  S32 h = 0;
  for (U32 i = 0; i < s->numberSelections && i < 256; i++)
    if (T_MENU_s32IconHeight(s->pSelectionIcons[i]) > h) h = T_MENU_s32IconHeight(s->pSelectionIcons[i]);
  return (U32)h + 2;
}

static void s_selectorIconCentred(BITMAP* b, const ICON* i, S32 x, S32 y, S32 W)
{
  // Both halves are rounded down separately: a 21-pixel icon in a row of 418 starts at x + 209 -
  // 10 = x + 199.
  if (i) T_MENU_vIcon(b, i, x + W / 2 - T_MENU_s32IconWidth(i) / 2, y + 1);
}

// The control of the row's kind; FALSE when the focus frame was drawn already.
static BOOLEAN s_control(BITMAP* b, MENU_ITEM* p, S32 x, S32 y, S32 W)
{
  // Sliders, progress bars and numeric entries show the value in the display unit; the action and
  // sub-menu kinds below pass on the raw choice in p->value instead.
  const F64 v = s_num(p->unitsValue, p->dataFormat);
  switch (p->control) {
    case M_SLIDER: case M_SLIDER_IMMEDIATE:
      if (p->control == M_SLIDER && p->parameters.slider.pSelectorIcon)
        T_MENU_vIcon(b, p->parameters.slider.pSelectorIcon, x + 10, y);
      // With a width of 418 the 132-pixel slider starts at x + 4 + 143 = x + 147; the variable
      // step slider and the progress bar leave out the 4.
      U_MENU_vDrawControlSlider(b, x + 4 + (W - CONTROL_W) / 2, y, v, &p->parameters.slider, p->dataFormat, CONTROL_W, ROW_H);
      break;
    case M_SLIDER_VARIABLE_STEP:
      U_MENU_vDrawControlSlider(b, x + (W - CONTROL_W) / 2, y, v, &p->parameters.slider, p->dataFormat, CONTROL_W, ROW_H);
      break;
    case M_PROGRESS_BAR:
      U_MENU_vDrawControlProgressBar(b, x + (W - CONTROL_W) / 2, y, v, &p->parameters.progress, p->dataFormat, CONTROL_W, ROW_H);
      break;
    case M_NUMERIC_ENTRY: {
      const U32 box = T_MENU_u32FindNumericEntryBoxWidth(&p->parameters.numEntry, p->dataFormat);
      U_MENU_vDrawControlNumericEntry(b, x + (W - (S32)box) / 2, y, v, &p->parameters.numEntry, p->dataFormat, box, ROW_H);
      break;
    }
    case M_SELECTION_BOX: {
      // Zero means that no selector width has been worked out yet. The call's result is dropped
      // and the width is read back from the global.
      if (g_u32MinSelectorWidth == 0) T_MENU_u32FindMinSelBoxWidth(&p->parameters.selector);
      const S32 S = (S32)g_u32MinSelectorWidth;
      U_MENU_vDrawControlSelectionBox(b, x + (W - S) / 2, y + 4, p->parameters.selector.CurSelection,
                                      &p->parameters.selector, (U32)S, s_selectorHeight(&p->parameters.selector),
                                      U_MENU_colorOf(237));
      break;
    }
    case M_LEFT_RIGHT_ACTION:
      U_MENU_vDrawLeftRightAction(b, x + 11, y + 4, &p->parameters.leftRightAction, (U32)W,
                                  G_STRING_u32GetHeight(U_MENU_pBoldFont(14)), g_menu.bLeftRightActionStarted,
                                  g_menu.u32LastCursorDown);
      break;
    case M_ACTION: case M_ACTION_HOT: case M_ACTION_EXT:
      if (p->control == M_ACTION) s_selectorIconCentred(b, p->parameters.action.pSelectorIcon, x, y, W);
      // T_MENU_vDrawMenuActiveItem makes the same test to move the title clear of this icon, so
      // the two conditions must stay alike.
      if (p->control == M_ACTION_EXT && p->parameters.actionExt.bDispIconAlways && p->parameters.actionExt.pMenuActiveIcon) {
        if (p->parameters.actionExt.bDispIconOnly)
          T_MENU_vIcon(b, p->parameters.actionExt.pMenuActiveIcon, x + 18, y + 13);
        else
          T_MENU_vIcon(b, p->parameters.actionExt.pMenuActiveIcon, x + 10, y + 24);
      }
      U_MENU_vDrawControlAction(b, x, y + 1, p->value.u32Val, (U32)W, 27);
      break;
    case M_SUB_MENU: case M_SUB_MENU_HOT:
      // An icon of the item's own takes the place of the whole sub-menu control, for both kinds.
      // It ends 10 pixels before the right edge and is centred in height: one 20 high starts at y
      // + 17.
      if (p->pMenuIcon)
        T_MENU_vIcon(b, p->pMenuIcon, x + W - T_MENU_s32IconWidth(p->pMenuIcon) - 10,
                     y + (ROW_H - T_MENU_s32IconHeight(p->pMenuIcon)) / 2);
      else if (p->control == M_SUB_MENU)
        U_MENU_vDrawControlSubMenu(b, x, y + 1, p->value.u32Val, &p->parameters.submenu, (U32)W, 27);
      else
        U_MENU_vDrawControlSubMenuWithNoArrow(b, x, y + 1, p->value.u32Val, &p->parameters.submenu, (U32)W, 27);
      break;
    case M_TABBED_MENU:
      U_MENU_vDrawControlTabMenu(b, x, y + 1, p->value.u32Val, &p->parameters.tabmenu, (U32)W, 27);
      break;
    case M_ACTION_LIST:
      // The frame goes down first here so that the icon and the list control lie over it. FALSE
      // then keeps the caller from drawing the frame again on top of them.
      s_focusFrame(b, x, y, W);
      s_selectorIconCentred(b, p->parameters.actionList.pSelectorIcon, x, y, W);
      U_MENU_vDrawControlActionList(b, x, y, p->value.u32Val, &p->parameters.actionList, (U32)W, 27);
      return FALSE;
    case M_ACTION_LIST_SHRUNKEN:
      U_MENU_vDrawControlActionList(b, x, y, p->value.u32Val, &p->parameters.actionList, (U32)W, 27);
      break;
    case M_CHECK_LIST: case M_CHECK_BOX:
      U_MENU_vDrawControlCheckList(b, x, y, p->unitsValue.u32Val, (U32)W, 27);
      break;
    case M_CHECK_MARK: {
      const ICON* i = p->value.u32Val ? &QZ_Ornax_9_10_Checkbox_On : &QZ_Ornax_9_10_Checkbox_Off;
      T_MENU_vIcon(b, i, x + W - T_MENU_s32IconWidth(i) - 5, y);
      break;
    }
    case M_ANGLE_ADJUST: {
      const M_ANGLE_ADJUST_PARAMETERS* a = &p->parameters.angleadjust;
      T_MENU_vIcon(b, a->pChkIcon, x + 10, y);
      if (a->pChkItemName)
        T_MENU_vText(b, 68, x + 10 + T_MENU_s32IconWidth(a->pChkIcon) + 4, y + 10, U_MENU_pBoldFont(14),
                     U_MENU_pcText(a->pChkItemName));
      break;
    }
    // Other kinds have no control, but still get their value text and the frame from the caller.
    default:
      break;
  }
  return TRUE;
}

// Paints the highlighted row over whatever the layer drew there. The anchor and the menu width
// must be set before the call; without a highlighted item nothing is drawn.
void T_MENU_vDrawMenuActiveItem(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  MENU_ITEM* p = T_MENU_pHighlighted();
  if (!p) return;
  const S32 x = g_activeItemAnchor.x, y = g_activeItemAnchor.y, W = (S32)g_u32MinMenuWidth;
  T_MENU_vFill(b, 237, x + 2, y + 2, W - 4, 49);
  // The title may point into this buffer, so it has to live until the title is drawn and measured
  // below.
  char name[MENU_VALUE_STRING_SIZE];
  const ICON* pList = nullptr;
  const char* title = T_MENU_pcRowTitle(p, name, sizeof name, &pList);
  // tx collects the space taken in front of the title. With no list icon and an always-shown icon
  // 16 wide, the title starts at x + 11 + 16 + 10 = x + 37, before any leading icon moves it on.
  S32 tx = x + 11;
  if (pList) {
    T_MENU_vIcon(b, pList, x + 3, y + 55 - T_MENU_s32IconHeight(pList));
    tx += T_MENU_s32IconWidth(pList);
  }
  if (p->control == M_ACTION_EXT && p->parameters.actionExt.bDispIconAlways && p->parameters.actionExt.pMenuActiveIcon)
    tx += T_MENU_s32IconWidth(p->parameters.actionExt.pMenuActiveIcon) + 10;
  const U32 lead = T_MENU_u32LeadingIconGroup(p->priority);
  // The label icons are brought in line before the leading icon is drawn, otherwise this row could
  // show an old one.
  if (lead == MENU_LEADING_LABELS) T_MENU_SEAM_vPellorRenumberIcons();
  tx = T_MENU_s32DrawLeadingIcon(b, p, lead, tx, y);
  T_MENU_vText(b, 35, tx, y + 32, s_reg(), title);
  if (p->control == M_ANGLE_ADJUST)
    T_MENU_vIcon(b, &Radar_hdg_right_icon, tx + (S32)T_MENU_u32Width(s_reg(), title) + 4, y + 32);
  const BOOLEAN bFrameAfter = s_control(b, p, x, y, W);
  // These two kinds get no separate value text. For the others it ends 10 pixels before the right
  // edge: 60 pixels of text in a width of 418 start at x + 348.
  if (p->control != M_SELECTION_BOX && p->control != M_LEFT_RIGHT_ACTION)
    T_MENU_vText(b, 241, x + W - (S32)T_MENU_u32Width(s_bold(), p->value_string) - 10, y + 32, s_bold(),
                 p->value_string);
  // The frame comes last so that neither the control nor the value text covers it.
  if (bFrameAfter) s_focusFrame(b, x, y, W);
}

// ---- quick set-up menu

void T_MENU_vDrawQuickMenuLayer(BITMAP* b, WINDOW_SPECIFICATION_POINTER pWindow)
{
  // This early test runs without the lock and only saves work; it is repeated under RES_MENU
  // below, because the menu may change in between.
  if (g_menu.quickMenu.numMenuItems <= 0) return;
  T_MENU_vDrawMaskBackground(b);
  L_MUTEX_LockWait(RES_MENU);
  const S32 n = g_menu.numActiveMenuItems;
  if (g_menu.quickMenu.numMenuItems > 0 && n > 0 && g_menu.activeMenu == QUICK_SETUP_MENU) {
    S32 W = QUICK_MIN_W;
    // The width is the larger of 418 and what the rows need: 400 gives 418, 450 gives 450.
    const S32 w = (S32)T_MENU_u32FindMinMenuWidths((S16)n);
    if (w >= QUICK_MIN_W + 1) W = w;
    // Stored before the anchor is looked up, since that centres a menu of the current width; the
    // highlighted row reads it later too.
    g_u32MinMenuWidth = (U32)W;
    S32 x = T_MENU_s32FindLeftMenuAnchor();
    if (x < 0) x = 0;
    // The box is sized for all n items: four give 438 - 216 = 222, and the fill then ends at 222 +
    // 257 = 479, behind the title strip.
    const S32 y0 = 438 - n * ROW_H;
    T_MENU_vFill(b, 237, x, y0, W + 2, n * ROW_H + 41);
    T_MENU_vOutline(b, 32, x, y0, W + 2, n * ROW_H + 42);
    T_MENU_vLine(b, 239, x + 1, y0 + 1, x + W, y0 + 1);
    T_MENU_vFill(b, 238, x + 2, 441, W - 2, 37);
    T_MENU_vLine(b, 236, x + 1, 440, x + 1, 478);
    T_MENU_vLine(b, 32, x + 1, 440, x + 1 + W, 440);
    T_MENU_vLine(b, 239, x + 2, 441, x + W, 441);
    T_MENU_vLine(b, 236, x + 2, 478, x + W, 478);
    T_MENU_vLine(b, 239, x + W, 477, x + W, 440);
    const S32 h = (S32)G_STRING_u32GetHeight(s_reg()), d = (S32)G_FONTS_u32GetDescenderHeight(s_reg());
    // Centres the line in the 40-pixel strip and adds the descender: a height of 20 and a
    // descender of 4 give y = 438 + 10 + 4 = 452.
    T_MENU_vText(b, 35, x + 11, 438 + (40 - h) / 2 + d, s_bold(), U_MENU_pcText(s_txtQuickSetup));
    U_DIALOG_vDrawDialogGenericNotification(b, U_MENU_pcText(s_txtChooseSettings));
    const S32 rows = g_menu.bIceModel ? QUICK_MENU_ROWS_ICE : QUICK_MENU_ROWS;
    // A highlight past the last visible row pulls the window after it. With 8 items, 4 rows and
    // item 5 highlighted, bottom becomes 5 and top 5 - 3 = 2. When all items fit, top is left
    // alone.
    if (g_menu.activeMenuItemIndex > g_menu.bottomMenuItem) {
      g_menu.bottomMenuItem = g_menu.activeMenuItemIndex;
      if (n > rows) g_menu.topMenuItem = g_menu.activeMenuItemIndex - (rows - 1);
    }
    // Keeps the loop inside the active list after it has become shorter: with 3 items left, a
    // bottom of 5 becomes 2.
    if (g_menu.bottomMenuItem > n - 1) g_menu.bottomMenuItem = n - 1;
    if (g_menu.topMenuItem < 0) g_menu.topMenuItem = 0;
    for (S32 i = g_menu.topMenuItem; i <= g_menu.bottomMenuItem; i++) {
      const MENU_ITEM* p = g_menu.activeMenuList[i];
      // The first visible row lies at 386, next to the title strip, and each further one 54 less:
      // 332, 278, 224.
      const S32 y = 386 - (i - g_menu.topMenuItem) * ROW_H;
      T_MENU_vText(b, 35, x + 11, y + 32, s_reg(), U_MENU_pcText(p->pMenuTitle));
      // In a Unicode language a character takes two bytes and the first may be zero in a text that
      // is not empty, so both must be zero there.
      const BOOLEAN bEmpty = !p->value_string[0] && !(U_WSTRING_bIsUnicodeLanguage() && p->value_string[1]);
      if (p->control == M_SELECTION_BOX && bEmpty && p->parameters.selector.pSelectionIcons) {
        const ICON* i2 = p->parameters.selector.pSelectionIcons[p->parameters.selector.CurSelection];
        T_MENU_vIcon(b, i2, x + W - T_MENU_s32IconWidth(i2) - 11, y);
      } else {
        T_MENU_vText(b, 241, x + W - (S32)T_MENU_u32Width(s_bold(), p->value_string) - 9, y + 8, s_bold(),
                     p->value_string);
      }
      if (i < g_menu.bottomMenuItem) T_MENU_vLine(b, 236, x + 10, y, x + W - 11, y);
      // Tells T_MENU_vDrawMenuActiveItem where to paint; it has to run after the loop, or the
      // plain row would cover its work.
      if (i == g_menu.activeMenuItemIndex) g_activeItemAnchor = {(PIXEL)x, (PIXEL)y};
    }
    T_MENU_vDrawMenuActiveItem(b, pWindow);
  }
  L_MUTEX_Unlock(RES_MENU);
}

// ---- confirmation

// The question of the confirmation: the action list's choice, a blank and the item's title, in
// the language's string form.
static void s_confirmQuestion(const MENU_ITEM* p, char* question, size_t size)
{
  // Two zero bytes end the string in both the one-byte and the two-byte form.
  question[0] = question[1] = '\0';
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  // The choice is used only when its index lies within the list; otherwise the question is the
  // title alone.
  if (p->control == M_ACTION_LIST && p->parameters.actionList.pActionListChoices &&
      p->value.u32Val < p->parameters.actionList.numberChoices) {
    U_WSTRING_vw_strncpy(question, U_MENU_pcText(p->parameters.actionList.pActionListChoices[p->value.u32Val]),
                         MENU_VALUE_STRING_SIZE, FALSE);
    if (bWide)
      U_WSTRING_vAscii2UnicodeCat(question, " ", size);
    else
      strncat(question, " ", size - strlen(question) - 1);
  }
  // The length is counted in characters but the room in bytes. Ten wide characters use 20 bytes,
  // so a 100-byte buffer leaves 100 - 20 - 2 = 78, the 2 being kept for a wide terminator.
  const U32 used = U_WSTRING_u32w_strlen(question, FALSE) * (bWide ? 2 : 1);
  U_WSTRING_vw_strncat(question, U_MENU_pcText(p->pMenuTitle), size - used - 2, FALSE);
}

void T_MENU_vDrawConfirmMenuLayer(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  // Held until the dialog is drawn, because p points into the menu's own items.
  L_MUTEX_LockWait(RES_MENU);
  const MENU_ITEM* p = T_MENU_pHighlighted();
  if (p) {
    char question[2 * MENU_VALUE_STRING_SIZE + 4] = "";
    s_confirmQuestion(p, question, sizeof question);
    U_DIALOG_vDrawDialogWithConfirm(b, U_MENU_pcText(s_txtConfirm), question, s_reg(), U_MENU_pcText(s_txtNo),
                                    U_MENU_pcText(s_txtYes), JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE,
                                    FALSE, 0);
  }
  L_MUTEX_Unlock(RES_MENU);
}

// Gives the open confirmation as plain one-byte text, title first and then the question. Without
// one it returns FALSE and an empty string; with a null buffer or zero size it returns FALSE and
// writes nothing.
BOOLEAN T_MENU_bConfirmShown(char* pcOut, U32 u32Size)
{
  if (!pcOut || u32Size == 0) return FALSE;
  pcOut[0] = '\0';
  L_MUTEX_LockWait(RES_MENU);
  const MENU_ITEM* p = g_menu.bConfirmActive ? T_MENU_pHighlighted() : nullptr;
  if (p) {
    char question[2 * MENU_VALUE_STRING_SIZE + 4] = "";
    s_confirmQuestion(p, question, sizeof question);
    const char* title = U_MENU_pcText(s_txtConfirm);
    char narrowTitle[32] = "", narrow[2 * MENU_VALUE_STRING_SIZE + 4] = "";
    U_WSTRING_vUnicode2Ascii(narrowTitle, title, sizeof narrowTitle - 1, FALSE);
    U_WSTRING_vUnicode2Ascii(narrow, question, sizeof narrow - 1, FALSE);
    // A result longer than the caller's buffer is cut off and still terminated.
    snprintf(pcOut, u32Size, "%s %s", narrowTitle, narrow);
  }
  L_MUTEX_Unlock(RES_MENU);
  // After the unlock p is only tested, not followed, since the item may be gone by then.
  return p ? TRUE : FALSE;
}
