// The main menu with its tab bar, the tabbed menus, the sub-menus (main, Swiftel, info, floating
// and single centred) and the Swiftel menu of the current view: draw functions of the menu
// layers, run in the view task with RES_MENU held for all menu drawing.
#include <string.h>

#include <algorithm>
#include <atomic>
#include <initializer_list>

#include "g_art.h"
#include "g_box.h"
#include "g_line.h"
#include "g_truetype.h"
#include "l_mutex.h"
#include "t_menu.h"
#include "t_menu_draw.h"
#include "t_gauge_seam.h"
#include "t_menu_bt_seam.h"
#include "t_menu_seam.h"
#include "t_messagebox_text.h"
#include "u_dialog.h"

// Paints the open menu into a bitmap whose y axis grows upwards, so lists run down the screen by
// subtracting row heights. Each layer function tests g_menu for its own kind of menu and tests
// that kind under the menu lock before it draws. It then settles the width and left edge, draws
// frame and header, and hands the visible range to s_drawRows, which serves all the list styles.
// Drawing a list also leaves g_u32MinMenuWidth and g_activeItemAnchor behind; the collapsed
// Swiftel display reads both to place its strips, so they must match the last list drawn.
T_MESSAGEBOX_TEXT27(s_txtViews, "Views");

// All values are pixels except SWIFTEL_ROWS. ROW_H is also the horizontal pitch of the inactive
// main tabs, so changing it moves the tab bar as well as the rows.
enum { ROW_H = 54, FOOTER_H = 24, SWIFTEL_ROWS = 7, MIN_SUB_W = 410, MIN_SWIFTEL_W = 378 };

// ---- drawing steps shared by the menu files

void T_MENU_vText(BITMAP* b, U32 color, S32 x, S32 y, const FONT_DEF* f, const char* s)
{
  // A null text draws nothing and T_MENU_u32Width measures it as 0, so callers can pass a missing
  // name through layout and drawing without a test of their own.
  if (!s) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_STRING_vPut(b, U_MENU_colorOf(color), &at, f, s);
}

U32 T_MENU_u32Width(const FONT_DEF* f, const char* s) { return s ? G_STRING_u32GetWidth(f, s) : 0; }

void T_MENU_vFill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  // Sizes are signed so that callers can subtract freely. Without this test a negative width would
  // become a huge unsigned one in the casts below.
  if (w <= 0 || h <= 0) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDrawFilled(b, U_MENU_colorOf(color), &at, (U32)w, (U32)h);
}

void T_MENU_vOutline(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDraw(b, U_MENU_colorOf(color), &at, (U32)w, (U32)h);
}

void T_MENU_vLine(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT p = {(PIXEL)x0, (PIXEL)y0}, q = {(PIXEL)x1, (PIXEL)y1};
  G_LINE_vDraw(b, U_MENU_colorOf(color), &p, &q);
}

void T_MENU_vIcon(BITMAP* b, const ICON* i, S32 x, S32 y)
{
  // Null icons are skipped here, and the width and height helpers give 0 for them, so position
  // sums stay valid when an entry has no icon.
  if (!i) return;
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_ICON_vPut(b, i, &at);
}

S32 T_MENU_s32IconWidth(const ICON* i) { return i ? (S32)G_ICON_u32GetWidth(i) : 0; }
S32 T_MENU_s32IconHeight(const ICON* i) { return i ? (S32)G_ICON_u32GetHeight(i) : 0; }

// Which views get the mask depends on the current view alone, not on the kind of menu. The layers
// call this before taking the menu lock, so it must not read g_menu.
void T_MENU_vDrawMaskBackground(BITMAP* b)
{
  // the full-screen pages of their own: the mask dims the page behind the menu
  switch (U_VIEW_eCurrentView()) {
    case DIAGNOSTIC_SELF_TEST:
    case DIAGNOSTIC_GPS_CARTOGRAPHY:
    case DIAGNOSTIC_ACCESSORY_CATALOG:
    case CAPTURE_REVIEW_VIEW_PRIORITY: T_MENU_vIcon(b, &QZ_Ornax_9_Mask, 0, 0); break;
    default: break;
  }
}

void T_MENU_vDrawMoreDownTab(BITMAP* b, S32 x, S32 y, U32 W, BOOLEAN bUp, BOOLEAN bDown)
{
  // Both flags pick the double arrow, one flag picks the single one, and with neither there is
  // nothing to scroll to and the function returns without drawing.
  const ICON* i = bUp && bDown ? &QZ_Ornax_Footer_Both : bUp ? &QZ_Ornax_Footer_Up : bDown ? &QZ_Ornax_Footer_Down : nullptr;
  if (!i) return;
  // Centres the arrow in a strip W wide and FOOTER_H high whose lower left corner is (x, y). An
  // icon 10 high sits (24 - 10) / 2 = 7 above y.
  T_MENU_vIcon(b, i, x + ((S32)W - T_MENU_s32IconWidth(i)) / 2, y + (FOOTER_H - T_MENU_s32IconHeight(i)) / 2);
}

static const FONT_DEF* s_reg(void) { return U_MENU_pRegularFont(17); }
static const FONT_DEF* s_bold(void) { return U_MENU_pBoldFont(17); }

static S32 s_leftAnchor(void)
{
  // A negative anchor is turned into 0, so callers can use the result directly as a screen
  // position.
  const S32 l = T_MENU_s32FindLeftMenuAnchor();
  return l < 0 ? 0 : l;
}

// Holds the menu lock for the enclosing scope. The layer functions return early in several places,
// and the destructor releases the lock on each of those paths.
struct MenuLock {
  MenuLock() { L_MUTEX_LockWait(RES_MENU); }
  ~MenuLock() { L_MUTEX_Unlock(RES_MENU); }
};

// ---- one row

static BOOLEAN s_bBoldAbove(MENU_PRIORITY p)
{
  // These rows get a heavy line along their upper edge, which sets them off from the row above.
  // s_bBoldBelow does the same for the lower edge.
  return p == MENU_DEPTHORA_HIGHLIGHT_1 || p == MENU_DEPTHORA_HIGHLIGHT_2 || p == MENU_DEPTHORA_HIGHLIGHT_3 ||
         p == MENU_DEPTHORA_HIGHLIGHT_4 || p == MENU_DEPTHORA_DH_SHALLOW_HIGHLIGHT || p == MENU_DEPTHORA_CHART_STYLE ||
         p == MENU_DEPTHORA_DATA_SOURCE_BOUNDRIES;
}

static BOOLEAN s_bBoldBelow(MENU_PRIORITY p) { return p == MENU_DEPTHORA_DATA_SOURCE_NAVIGATION || p == MENU_RESTORE_PRESET; }

// The style decides which icons and values a row may show, how far they are inset and how its
// separators are drawn. s_rowTitle, s_rowValue and s_drawRows all branch on it.
typedef enum { ROWS_MAIN, ROWS_TAB, ROWS_SUB, ROWS_SWIFTEL } ROW_STYLE;

static const ICON* s_choiceIcon(const MENU_ITEM* p)
{
  const M_SELECTION_BOX_PARAMETERS* s = &p->parameters.selector;
  if (!s->pSelectionIcons || s->numberSelections == 0) return nullptr;
  // A selection index beyond the list falls back to the first icon instead of reading past the
  // array. The test above has already ruled out an empty list.
  return s->pSelectionIcons[s->CurSelection < s->numberSelections ? s->CurSelection : 0];
}

// In a Unicode language a character takes two bytes and the first may be zero, so the second must
// be zero too before the text counts as empty. The bytes 00 41 are a text there, but an empty
// string in a single-byte language.
static BOOLEAN s_bEmpty(const char* s) { return !s[0] && !(U_WSTRING_bIsUnicodeLanguage() && s[1]); }

// ---- downrigger rows that lead with an icon

U32 T_MENU_u32LeadingIconGroup(MENU_PRIORITY p)
{
  // The groups are inclusive priority ranges, so they depend on the order of the MENU_PRIORITY
  // values. A priority inserted between two ends joins that group.
  if (p >= MENU_QUANDEL_LABEL_MASTER && p <= MENU_QUANDEL_IDENTIFY) return MENU_LEADING_LABELS;
  if (p >= MENU_QUANDEL_AUTO_UP_ONE && p <= MENU_QUANDEL_AUTO_UP_ALL) return MENU_LEADING_AUTO_UP;
  if (p >= MENU_QUANDEL_DEPTH_RECALL && p <= MENU_QUANDEL_PRESET_5) return MENU_LEADING_DEPTH_RECALL;
  return MENU_LEADING_NONE;
}

// The highlighted row decides for the whole sub menu, so all its rows are laid out for the same
// icon group. With nothing highlighted there are no leading icons.
U32 T_MENU_u32SubMenuHasLeadingIcons(void)
{
  const MENU_ITEM* h = T_MENU_pHighlighted();
  return h ? T_MENU_u32LeadingIconGroup(h->priority) : (U32)MENU_LEADING_NONE;
}

// Draws the icon in front of a row's title and returns the x where the title must start. Without a
// group or an icon it returns tx unchanged.
S32 T_MENU_s32DrawLeadingIcon(BITMAP* b, const MENU_ITEM* p, U32 u32Group, S32 tx, S32 y)
{
  if (u32Group == MENU_LEADING_NONE) return tx;
  const ICON* i = p->pMenuIcon;
  // Sets the icon's top edge level with the row's top: an icon 30 high starts at y + 24. The icon
  // may still be null here, which counts as height 0 and is sorted out further down.
  S32 ix = u32Group == MENU_LEADING_DEPTH_RECALL ? tx - 10 : tx, iy = y + ROW_H - T_MENU_s32IconHeight(i);
  // The label sub-menus share one icon list, one entry per label, renumbered with the labels.
  const bool bLabel = u32Group == MENU_LEADING_LABELS && p->priority >= MENU_QUANDEL_LABEL_MASTER &&
                      p->priority <= MENU_QUANDEL_LABEL_4;
  if (bLabel) {
    // The label's distance from MENU_QUANDEL_LABEL_MASTER is its index in the shared list, so the
    // list must have an entry for each priority up to MENU_QUANDEL_LABEL_4. Rows that are not sub
    // menus hold no such list and get no icon.
    const M_SUB_MENU_PARAMETERS* s = &p->parameters.submenu;
    i = (p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT) && s->pSubMenuIcons
            ? s->pSubMenuIcons[p->priority - MENU_QUANDEL_LABEL_MASTER]
            : nullptr;
    ix = tx, iy = y + 22;
  }
  if (!i) return tx;
  T_MENU_vIcon(b, i, ix, iy);
  // For an icon 30 wide the title normally starts at tx + 42, leaving a gap of 12. A depth recall
  // icon starts 10 further left and ends at tx + 20, and its title starts at tx + 25, a gap of 5.
  return tx + T_MENU_s32IconWidth(i) + 12 - (u32Group == MENU_LEADING_DEPTH_RECALL ? 17 : 0);
}

// Draws the left part of a row. tx starts 11 pixels in and is pushed right by each icon placed
// before the title, so the text must be drawn last.
static void s_rowTitle(BITMAP* b, const MENU_ITEM* p, S32 x, S32 y, S32 W, ROW_STYLE style, U32 lead)
{
  char name[MENU_VALUE_STRING_SIZE];
  const ICON* pList = nullptr;
  const char* title = T_MENU_pcRowTitle(p, name, sizeof name, &pList);
  S32 tx = x + 11;
  // pList is filled in by the title lookup. The list icon goes before the title and a second mark
  // goes to the top right corner of the row.
  if (pList && style == ROWS_SWIFTEL) {
    T_MENU_vIcon(b, pList, x + 3, y + 55 - T_MENU_s32IconHeight(pList));
    tx += T_MENU_s32IconWidth(pList);
    // The control type is not tested here: a returned list icon is taken to mean that
    // parameters.actionList holds this row's data.
    const FOURCHARID id = p->parameters.actionList.FourCharId;
    const ICON* mark = id == FCC("CLWC") || id == FCC("CLRT") ? &QZ_Ornax_Last_Saved_Wpt : &QZ_Ornax_Cursor_Wpt;
    T_MENU_vIcon(b, mark, x + W - T_MENU_s32IconWidth(mark) - 2, y + 1);
  }
  if (p->control == M_ACTION_EXT && p->parameters.actionExt.bDispIconAlways && p->pMenuIcon && style == ROWS_SUB) {
    if (p->parameters.actionExt.bDispIconOnly) {
      T_MENU_vIcon(b, p->pMenuIcon, x + 18, y + 13);
    } else {
      // Up to 24 pixels high the icon is centred on y + 45: height 20 gives y + 35. Above that the
      // doubled term keeps the top edge at y + 58, so height 30 gives hh = 35 and y + 28, and
      // taller icons grow downwards only.
      const S32 h = T_MENU_s32IconHeight(p->pMenuIcon), hh = h > 24 ? 2 * h - 25 : h;
      T_MENU_vIcon(b, p->pMenuIcon, x + 11, y + 45 - hh / 2);
      tx = x + 11 + T_MENU_s32IconWidth(p->pMenuIcon) + 10;
    }
  }
  U32 color = 35;
  // A data source that is not available at the moment is written in colour 34 instead of 35. The
  // control type is tested before parameters.selector is read.
  if (style == ROWS_SUB && p->priority >= MENU_DATA_SOURCES_LIST_START && p->priority <= MENU_DATA_SOURCES_LIST_END &&
      p->control == M_SELECTION_BOX && !T_GAUGE_SEAM_bIsSourceAvailable(p->parameters.selector.FourCharId))
    color = 34;
  tx = T_MENU_s32DrawLeadingIcon(b, p, lead, tx, y);
  T_MENU_vText(b, color, tx, y + 32, s_reg(), title);
}

// Draws the right part of a row. The blocks are independent tests, not alternatives, so a row can
// show its value text and also an icon that belongs to its control type.
static void s_rowValue(BITMAP* b, const MENU_ITEM* p, S32 x, S32 y, S32 W, ROW_STYLE style)
{
  const S32 inset = style == ROWS_MAIN ? 10 : 9;
  // A selector without a value text shows the icon of its current choice instead. Other controls
  // with an empty text fall to the text branch, which then draws nothing visible.
  const BOOLEAN bSelectorIcon = p->control == M_SELECTION_BOX && s_bEmpty(p->value_string);
  if (bSelectorIcon) {
    const ICON* i = s_choiceIcon(p);
    S32 iy = y;
    if (style == ROWS_SWIFTEL && p->parameters.selector.FourCharId == FCC("CPSM")) iy += 6;
    if (i) T_MENU_vIcon(b, i, x + W - T_MENU_s32IconWidth(i) - (style == ROWS_SUB ? 4 : 11), iy);
  } else {
    // The text is right-aligned by subtracting its measured width, so it must be measured with the
    // same bold font that draws it.
    T_MENU_vText(b, 241, x + W - (S32)T_MENU_u32Width(s_bold(), p->value_string) - inset, y + 8, s_bold(),
                 p->value_string);
  }
  if ((p->control == M_SUB_MENU || p->control == M_SUB_MENU_HOT) && p->pMenuIcon && style == ROWS_MAIN)
    T_MENU_vIcon(b, p->pMenuIcon, x + W - T_MENU_s32IconWidth(p->pMenuIcon) - 10,
                 y + (ROW_H - T_MENU_s32IconHeight(p->pMenuIcon)) / 2);
  // Check marks take their state from value, while the check lists and check boxes below take
  // theirs from unitsValue.
  if (p->control == M_CHECK_MARK) {
    const ICON* i = p->value.u32Val ? &QZ_Ornax_9_10_Checkbox_On : &QZ_Ornax_9_10_Checkbox_Off;
    T_MENU_vIcon(b, i, x + W - T_MENU_s32IconWidth(i) - 5, y);
  }
  if ((p->control == M_CHECK_LIST || p->control == M_CHECK_BOX) && style != ROWS_MAIN && style != ROWS_SWIFTEL) {
    const ICON* i = p->unitsValue.u32Val ? &Ornax_9_10_Radio_On : &Ornax_9_10_Radio_Off;
    T_MENU_vIcon(b, i, x + W - T_MENU_s32IconWidth(i) - 5, y);
  }
  // Each parameters member is read only after the control type has been matched, since that type
  // tells which member applies to the row.
  const ICON* sel = nullptr;
  if (p->control == M_ACTION) sel = p->parameters.action.pSelectorIcon;
  if (p->control == M_ACTION_LIST) sel = p->parameters.actionList.pSelectorIcon;
  if (sel && style != ROWS_MAIN) T_MENU_vIcon(b, sel, x + W - T_MENU_s32IconWidth(sel) - 10, y);
  if (p->control == M_SLIDER && p->parameters.slider.pSelectorIcon && style != ROWS_MAIN) {
    const ICON* i = p->parameters.slider.pSelectorIcon;
    // Centres the slider's icon and then shifts it 10 left: with W = 410 and an icon 100 wide it
    // starts at x + 205 - 50 - 10 = x + 145.
    T_MENU_vIcon(b, i, x + W / 2 - T_MENU_s32IconWidth(i) / 2 - 10, y);
  }
}

// Rows first to last from yTop downwards; the separator under the lowest row only when asked.
static void s_drawRows(BITMAP* b, S32 x, S32 yTop, S32 W, S32 first, S32 last, BOOLEAN bLastSeparator,
                       ROW_STYLE style)
{
  // Found once for the whole list, so that all rows share one layout. The other styles have no
  // leading icons.
  const U32 lead = style == ROWS_SUB ? T_MENU_u32SubMenuHasLeadingIcons() : (U32)MENU_LEADING_NONE;
  // Must come before the loop, because the rows pick their pictures from the shared label icon
  // list that this call renumbers.
  if (lead == MENU_LEADING_LABELS) T_MENU_SEAM_vPellorRenumberIcons();
  // last comes from the stored scroll window, so the loop is also bounded by the number of active
  // items in case the list is shorter than that window.
  for (S32 i = first; i <= last && i < g_menu.numActiveMenuItems; i++) {
    const MENU_ITEM* p = g_menu.activeMenuList[i];
    if (!p) continue;
    // y is the row's lower edge. It depends on i alone, so a null entry skipped above leaves its
    // place blank and the rows after it do not move up.
    const S32 y = yTop - (i - first) * ROW_H;
    s_rowTitle(b, p, x, y, W, style, lead);
    s_rowValue(b, p, x, y, W, style);
    const BOOLEAN bSeparator = i < last || bLastSeparator;
    if (bSeparator) {
      // The heavy line in the main menu is two pixels thick and runs the full width, while
      // ordinary separators are one pixel and inset at both ends.
      if (style == ROWS_MAIN && s_bBoldBelow(p->priority)) {
        T_MENU_vLine(b, 32, x + 1, y, x + W, y);
        T_MENU_vLine(b, 32, x + 1, y - 1, x + W, y - 1);
      } else if (style == ROWS_SWIFTEL) {
        T_MENU_vLine(b, 236, x + 10, y, x + W - 11, y);
      } else {
        T_MENU_vLine(b, 236, x + 11, y, x + W - 10, y);
        if (style == ROWS_SUB && s_bBoldBelow(p->priority)) T_MENU_vLine(b, 32, x + 11, y + 1, x + W - 10, y + 1);
      }
      // y + 54 is the lower edge of the row above. Rows are drawn from the top down, so this line
      // lands on that row's thin separator and replaces it.
      if (style == ROWS_MAIN && s_bBoldAbove(p->priority)) {
        T_MENU_vLine(b, 32, x + 1, y + 54, x + W, y + 54);
        T_MENU_vLine(b, 32, x + 1, y + 53, x + W, y + 53);
      }
    }
    // Records where the highlighted row was drawn, for the steps that draw over it afterwards. If
    // the highlighted index lies outside first to last, the anchor keeps its old value.
    if (i == g_menu.activeMenuItemIndex) g_activeItemAnchor = {(PIXEL)x, (PIXEL)y};
  }
}

static void s_saveRange(S32 top)
{
  // A level outside the table is ignored, so nothing is written past menuItemRange.
  if (g_menu.menuLevel < 0 || g_menu.menuLevel >= MAX_MENU_LEVEL) return;
  // Keeps the scroll window and the highlight for each menu level. The braces fill the fields in
  // declaration order, bottom before top, so a reordered struct would swap them silently.
  g_menu.menuItemRange[g_menu.menuLevel] = {g_menu.bottomMenuItem, top, g_menu.activeMenuItemIndex};
}

// ---- main menu

static BOOLEAN s_bOwnLayerOpen(void)
{
  // Main menu kinds that are painted by the tab or sub-menu layer instead. The range test relies
  // on MAIN_SUB_MENU to MAIN_SUB_MENU_3 being consecutive values.
  const ACTIVE_MENU m = g_menu.activeMenu;
  return m == MAIN_TAB_MENU || (m >= MAIN_SUB_MENU && m <= MAIN_SUB_MENU_3);
}

// The active tab shows the highlighted twin of its icon; an icon without one is drawn as it is.
static const ICON* s_highlightedTwin(const ICON* i)
{
  // The pairs are matched by the address of the icon, not by its picture, so a copy of a listed
  // icon would not find its highlighted form.
  static const ICON* const twins[][2] = {
      {&Data_icon, &Data_icon_over},         {&acc_icon, &acc_icon_over},
      {&Alarm_icon, &Alarm_icon_over},       {&ChartTab_icon, &ChartTab_icon_over},
      {&Veltrane_Cartography_icon, &Veltrane_Cartography_icon_over},
      {&Navtab_icon, &Navtab_icon_over},     {&NetworkTab_icon, &NetworkTab_icon_over},
      {&PlatTab_icon, &PlatTab_icon_over},   {&Setup_icon, &Setup_icon_over},
      {&SonarTab_icon, &SonarTab_icon_over}, {&ViewTab_icon, &ViewTab_icon_over},
      {&SummitTab_icon, &SummitTab_icon_over}};
  for (const auto& t : twins)
    if (t[0] == i) return t[1];
  return i;
}

// The title is drawn in bold, which is wider than the regular face: the tab takes the wider of the
// two, so that a long title ("Accessories") stays inside its frame.
static U32 s_activeTabWidth(const MENU_TAB* t)
{
  const char* title = U_MENU_pcText(t->pTabTitle);
  const U32 w = std::max(T_MENU_u32Width(s_reg(), title), T_MENU_u32Width(s_bold(), title));
  // The sum covers title, icon and 36 pixels of margins, with a minimum of 185. A title 100 wide
  // with an icon 30 wide makes 166 and becomes 185; a title of 140 makes 206 and stays.
  U32 A = w + (U32)T_MENU_s32IconWidth(t->pTabIcon) + 36;
  return A <= 184 ? 185 : A;
}

// One inactive tab of the main menu at x; tabs left of the active one sit one pixel further left.
static void s_inactiveTab(BITMAP* b, const MENU_TAB* t, S32 x, BOOLEAN bLeftOfActive)
{
  T_MENU_vOutline(b, 236, x, 441, 53, 38);
  T_MENU_vLine(b, 32, x + 53, 441, x + 53, 479);
  T_MENU_vLine(b, 239, x + 52, 441, x + 52, 478);
  T_MENU_vFill(b, 238, x + 1, 441, 51, 37);
  const S32 shift = bLeftOfActive ? 1 : 0;
  // Centres the icon in the tab's 54 by 40 area, then moves it one left and one up when the tab
  // stands left of the active one. An icon 30 wide goes to x + 12, or to x + 11 on the left side.
  T_MENU_vIcon(b, t->pTabIcon, x + (54 - T_MENU_s32IconWidth(t->pTabIcon)) / 2 - shift,
               439 + (40 - T_MENU_s32IconHeight(t->pTabIcon)) / 2 + shift);
}

static void s_activeTab(BITMAP* b, const MENU_TAB* t, S32 xa, S32 A)
{
  // While an item of the list is active the tab has a plain frame. Otherwise the focus is on the
  // tab bar and three nested outlines in colour 241 mark it.
  if (g_menu.bMenuItemActive) {
    T_MENU_vOutline(b, 236, xa, 440, A, 39);
    T_MENU_vLine(b, 32, xa + A, 479, xa + A, 440);
    T_MENU_vLine(b, 239, xa + A - 1, 478, xa + A - 1, 439);
    T_MENU_vFill(b, 237, xa + 1, 439, A - 2, 39);
  } else {
    T_MENU_vFill(b, 237, xa, 439, A - 1, 39);
    T_MENU_vOutline(b, 241, xa, 439, A, 40);
    T_MENU_vOutline(b, 241, xa + 1, 440, A - 2, 38);
    T_MENU_vOutline(b, 241, xa + 2, 441, A - 4, 36);
    T_MENU_vLine(b, 32, xa + A, 440, xa + A, 478);
  }
  const S32 h = (S32)G_STRING_u32GetHeight(s_reg()), a = (S32)G_FONTS_u32GetAscenderHeight(s_reg()),
            d = (S32)G_FONTS_u32GetDescenderHeight(s_reg());
  // Height of the title line, centred in the 40 pixel bar from the font's own measures: h = 20 and
  // d = 5 give 439 + 10 + 5 - 1 = 453. The icon is then placed relative to this line, so both move
  // together when the font changes.
  const S32 line = 439 + (40 - h) / 2 + d - 1;
  const ICON* icon = s_highlightedTwin(t->pTabIcon);
  T_MENU_vIcon(b, icon, xa + 9, line + (h - d - a) / 2 - T_MENU_s32IconHeight(icon) / 2 + 2);
  T_MENU_vText(b, 35, xa + T_MENU_s32IconWidth(icon) + 16, line, s_bold(), U_MENU_pcText(t->pTabTitle));
}

// The index is checked against lastTabIndex before the tab is looked at, so entries beyond the
// last used one do not count even if their active flag is set.
static BOOLEAN s_bTabShown(S32 i) { return i <= g_menu.lastTabIndex && g_menu.mainMenuTabs[i].bTabActive; }

// The tab bar; returns the menu width and sets the menu's left edge.
static S32 T_MENU_vDrawMainMenuTabs(BITMAP* b, S32* pLeft)
{
  S32 shown = 0;
  for (S32 i = 0; i < NUM_TAB_PRIORITIES; i++) shown += s_bTabShown(i) ? 1 : 0;
  // An active tab that is out of range or switched off is replaced by the setup tab before it is
  // used as an index. This writes to g_menu, so the caller must hold the menu lock.
  if (g_menu.activeTab < 0 || g_menu.activeTab >= NUM_TAB_PRIORITIES || !g_menu.mainMenuTabs[g_menu.activeTab].bTabActive)
    g_menu.activeTab = SETUP_TAB_PRIORITY;
  const MENU_TAB* act = &g_menu.mainMenuTabs[g_menu.activeTab];
  const S32 A = (S32)s_activeTabWidth(act);
  S32 W = (S32)T_MENU_u32FindMinMenuWidths(g_menu.numActiveMenuItems);
  // The menu is widened when the tabs need more room than the rows. With 5 tabs shown and an
  // active tab of 185 the bar takes 4 * 54 + 185 = 401 pixels.
  if (shown > 0 && (shown - 1) * ROW_H + A > W) W = (shown - 1) * ROW_H + A;
  g_u32MinMenuWidth = (U32)W;
  const S32 left = s_leftAnchor();
  *pLeft = left;
  T_MENU_vOutline(b, 32, left, 440, W + 2, 40);
  T_MENU_vLine(b, 236, left + 1, 439, left + 1 + W, 439);
  // Tabs before the active one are laid from the left edge and those after it from the right edge
  // inwards. The first right-hand tab ends at xr + 53 = left + W + 1, exactly on the menu's
  // border. The active tab takes the next free place on the left, so spare width ends up to the
  // right of it.
  S32 xl = left + 1, xr = left + W - 52;
  for (S32 i = 0; i < g_menu.activeTab; i++)
    if (s_bTabShown(i)) s_inactiveTab(b, &g_menu.mainMenuTabs[i], xl, TRUE), xl += ROW_H;
  for (S32 i = NUM_TAB_PRIORITIES - 1; i > g_menu.activeTab; i--)
    if (s_bTabShown(i)) s_inactiveTab(b, &g_menu.mainMenuTabs[i], xr, FALSE), xr -= ROW_H;
  s_activeTab(b, act, xl, A);
  return W;
}

static void T_MENU_vDrawMainMenuItems(BITMAP* b, S32 left, S32 W)
{
  const S32 n = g_menu.numActiveMenuItems;
  const S32 top = g_menu.topMenuItem, bottom = n > 0 ? g_menu.bottomMenuItem : -1;
  // An empty menu still gets the height of one row, which holds the message that no menus are
  // available.
  const S32 k = n > 0 ? bottom - top + 1 : 1;
  const BOOLEAN bUp = top > 0, bDown = n > 0 && bottom < n - 1;
  // base is the lower edge of the list. Seven rows with a footer give 440 - 378 - 24 = 38.
  const S32 f = bUp || bDown ? FOOTER_H : 0, base = 440 - k * ROW_H - f;
  T_MENU_vLine(b, 32, left, 441, left, base - 2);
  T_MENU_vLine(b, 32, left + W + 1, 441, left + W + 1, base - 2);
  T_MENU_vLine(b, 32, left, base - 2, left + W + 1, base - 2);
  T_MENU_vFill(b, 237, left + 1, base - 1, W, k * ROW_H + f);
  // Saved before the empty case returns, so the stored range is also up to date for a menu without
  // items.
  s_saveRange(top);
  if (n == 0) {
    T_MENU_vText(b, 35, left + 11, 417, s_reg(), U_MENU_pcText(No_Menus_Available));
    return;
  }
  // 385 is the lower edge of the first row, one row height below the line at 439. The lowest row
  // gets its separator only when a footer follows it.
  s_drawRows(b, left, 385, W, top, bottom, f > 0, ROWS_MAIN);
  if (f) {
    T_MENU_vDrawMoreDownTab(b, left, base, (U32)W, bUp, bDown);
    T_MENU_vLine(b, 239, left + 1, base - 1, left + W, base - 1);
  }
}

static std::atomic<BOOLEAN (*)(void)> s_pfnIsEthMenuUp{nullptr};

// Registers the function that tells whether the Ethernet menu is up. Passing null removes it,
// which counts as not up.
void T_MENU_vSetEthMenuUpQuery(BOOLEAN (*pfnIsEthMenuUp)(void)) { s_pfnIsEthMenuUp = pfnIsEthMenuUp; }

static bool s_ethMenuUp(void)
{
  // The pointer is loaded once into a local, so that the test and the call see the same value even
  // if it is replaced in between.
  BOOLEAN (*query)(void) = s_pfnIsEthMenuUp.load();
  return query && query();
}

void T_MENU_vDrawMainMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  // While the Ethernet menu is up this layer leaves the bitmap untouched, and a pending activation
  // stays pending until a later draw.
  if (g_menu.bMenuHidden || s_ethMenuUp()) return;
  if (g_menu.bActivatingMainMenu) {
    // This lock ends with the block, so it is free again before the mask is drawn and before the
    // second lock is taken below. The list must be rebuilt first, since the drawing further down
    // uses its item count and rows.
    MenuLock lock;
    T_MENU_vUpdateActiveMenuList();
    g_menu.bActivatingMainMenu = FALSE;
  }
  // The tab and sub-menu layers draw the mask themselves, so it is left out here when one of them
  // has the menu.
  if (!s_bOwnLayerOpen()) T_MENU_vDrawMaskBackground(pBitmap);
  MenuLock lock;
  // Tested again now that the lock is held, because another task may have changed the open menu
  // since the first test.
  if (s_bOwnLayerOpen() || g_menu.activeMenu != MAIN_MENU) return;
  S32 left = 0;
  const S32 W = T_MENU_vDrawMainMenuTabs(pBitmap, &left);
  T_MENU_vDrawMainMenuItems(pBitmap, left, W);
  // Comes after the rows so that it lies on top of them, and is skipped while the focus is still
  // on the tab bar.
  if (g_menu.bMenuItemActive && g_menu.numActiveMenuItems > 0) T_MENU_vDrawMenuActiveItem(pBitmap, nullptr);
  const MENU_ITEM* h = T_MENU_pHighlighted();
  // Runs on each draw for as long as the highlighted row is one of the Bluetooth rows, not just
  // when that row is entered.
  if (h && h->priority >= MENU_BLUETOOTH_MOBILE && h->priority <= MENU_BLUETOOTH_FORGET_DEVICE_END)
    T_MENU_SEAM_vBtResetRetryCount();
}

// ---- tabbed menu

// Width of a tab of the strip: an inactive tab with an active icon shows only its icon.
static S32 s_tabWidth(const TAB_MENU_TAB* tab, BOOLEAN bActive)
{
  // With an icon 30 wide and a name 60 wide, the tab takes 42 pixels while inactive and 60 + 18 +
  // 30 = 108 while active. The strip therefore shifts whenever another tab becomes active.
  if (!bActive && tab->pTabIconActive) return 12 + T_MENU_s32IconWidth(tab->pTabIconActive);
  return (S32)T_MENU_u32Width(s_bold(), U_MENU_pcText(tab->pTabName)) + (tab->pTabName ? 18 : 12) +
         T_MENU_s32IconWidth(tab->pTabIconActive);
}

static void s_tabMenuTitle(BITMAP* b, const TAB_MENU* t, S32 W)
{
  T_MENU_vOutline(b, 32, 0, 441, W + 2, 41);
  T_MENU_vOutline(b, 236, 1, 442, W, 38);
  T_MENU_vOutline(b, 239, 2, 442, W - 1, 37);
  T_MENU_vFill(b, 238, 2, 443, W - 2, 36);
  T_MENU_vText(b, 35, 9, 453, s_bold(), U_MENU_pcText(t->pTabMenuName));
  // Second band, directly under the title band, that forms the background of the tab strip. The
  // tabs are drawn over it later.
  T_MENU_vOutline(b, 32, 0, 402, W + 2, 40);
  T_MENU_vOutline(b, 237, 1, 403, W, 38);
  T_MENU_vFill(b, 237, 2, 404, W - 1, 37);
}

static void s_inactiveTabMenuTab(BITMAP* b, const TAB_MENU_TAB* tab, S32 x, S32 w)
{
  T_MENU_vOutline(b, 32, x - 2, 402, w + 2, 40);
  T_MENU_vOutline(b, 236, x - 1, 403, w, 38);
  T_MENU_vOutline(b, 239, x, 403, w - 1, 37);
  T_MENU_vFill(b, 238, x, 404, w - 2, 36);
  // pTabActive points to a flag kept elsewhere and may be null. A set flag selects the active
  // picture even though this tab is not the open one. If the chosen icon is null the name is drawn
  // instead.
  const ICON* icon = tab->pTabActive && *tab->pTabActive ? tab->pTabIconActive : tab->pTabIconInactive;
  const char* name = U_MENU_pcText(tab->pTabName);
  if (icon)
    T_MENU_vIcon(b, icon, x + (w - T_MENU_s32IconWidth(icon)) / 2, 421 - T_MENU_s32IconHeight(icon) / 2);
  else
    T_MENU_vText(b, 35, x + (w - (S32)T_MENU_u32Width(s_bold(), name)) / 2, 414, s_bold(), name);
}

// The active tab drawn over the strip so that it joins the list, with the focus frame while
// the strip has the focus.
static void s_activeTabMenuTab(BITMAP* b, const TAB_MENU_TAB* tab, S32 xa, S32 wa)
{
  const char* name = U_MENU_pcText(tab->pTabName);
  const S32 nw = (S32)T_MENU_u32Width(s_bold(), name);
  T_MENU_vOutline(b, 32, xa - 2, 402, wa + 2, 40);
  T_MENU_vOutline(b, 236, xa - 1, 402, wa, 39);
  T_MENU_vOutline(b, 239, xa, 402, wa - 1, 38);
  // The fill starts at 397, five pixels below the strip's lower edge at 402, and so wipes out the
  // border between this tab and the list.
  T_MENU_vFill(b, 237, xa, 397, wa - 2, 43);
  if (tab->pTabIconActive) {
    const S32 iw = T_MENU_s32IconWidth(tab->pTabIconActive);
    // Centres icon and name as a pair. For wa = 108, a name of 60 and an icon of 30 the icon
    // starts 6 in, the name 41 in, and 7 pixels remain on the right.
    const S32 ix = xa + (tab->pTabName ? (wa - nw - iw) / 2 - 3 : (wa - iw) / 2);
    T_MENU_vIcon(b, tab->pTabIconActive, ix, 421 - T_MENU_s32IconHeight(tab->pTabIconActive) / 2);
    T_MENU_vText(b, 35, ix + iw + 5, 414, s_bold(), name);
  } else {
    T_MENU_vText(b, 35, xa + (wa - nw) / 2, 413, s_bold(), name);
  }
  if (!g_menu.bTabMenuItemActive) {
    T_MENU_vOutline(b, 241, xa - 2, 401, wa + 2, 40);
    T_MENU_vOutline(b, 241, xa - 1, 402, wa, 38);
    T_MENU_vOutline(b, 241, xa, 403, wa - 2, 36);
  }
}

static void s_tabMenuTabs(BITMAP* b, const TAB_MENU* t)
{
  // xa = -1 means that no active tab has been met, in which case none is drawn after the loop.
  S32 x = 2, xa = -1, wa = 0;
  for (S32 i = 0; i < t->numTabs && i < NUM_TAB_MENU_TABS; i++) {
    const BOOLEAN bActive = i == t->activeTab;
    const S32 w = s_tabWidth(&t->tabs[i], bActive);
    if (bActive)
      xa = x, wa = w;
    else
      s_inactiveTabMenuTab(b, &t->tabs[i], x, w);
    x += w + 1;
  }
  // Drawn after the others because neighbouring frames overlap: each starts two pixels left of its
  // tab, so a later neighbour would cut into the active tab's right edge.
  if (xa >= 0) s_activeTabMenuTab(b, &t->tabs[t->activeTab], xa, wa);
}

void T_MENU_vDrawTabMenuLayer(BITMAP* b, WINDOW_SPECIFICATION_POINTER)
{
  // Quick exit without the lock. The menu kind is tested again under the lock below, together with
  // the index that selects the tab menu.
  if (g_menu.activeMenu != MAIN_TAB_MENU || g_menu.numActiveMenuItems < 1) return;
  T_MENU_vDrawMaskBackground(b);
  MenuLock lock;
  if (g_menu.activeMenu != MAIN_TAB_MENU || g_menu.activeTabMenu < 0 || g_menu.activeTabMenu >= NUM_TAB_MENUS) return;
  const TAB_MENU* t = &g_menu.tabMenus[g_menu.activeTabMenu];
  S32 W = (S32)T_MENU_u32FindMinMenuWidths(g_menu.numActiveMenuItems);
  if (W < MIN_SUB_W) W = MIN_SUB_W;
  const S32 nameW = (S32)T_MENU_u32Width(s_bold(), U_MENU_pcText(t->pTabMenuName));
  // The title needs its own width plus 25 pixels, so a long menu name can widen the menu beyond
  // what the rows ask for.
  if (nameW > W - 25) W = nameW + 25;
  g_u32MinMenuWidth = (U32)W;
  s_tabMenuTitle(b, t, W);
  const S32 n = g_menu.numActiveMenuItems, top = g_menu.topTabMenuItem, bottom = g_menu.bottomMenuItem;
  const S32 k = bottom - top + 1;
  const BOOLEAN bUp = top > 0, bDown = bottom < n - 1, bFooter = bUp || bDown;
  // With five rows the lower edge is 400 - 270 = 130, or 106 with the footer, which takes the 24
  // pixels below the last row.
  const S32 lowEdge = bFooter ? 376 - k * ROW_H : 400 - k * ROW_H;
  T_MENU_vOutline(b, 32, 0, lowEdge, W + 2, k * ROW_H + (bFooter ? 66 : 42));
  // The two constants make the fill end at 402 in both cases, where the tab strip begins: 131 +
  // 216 + 55 without a footer and 107 + 216 + 79 with one.
  T_MENU_vFill(b, 237, 1, lowEdge + 1, W, (k - 1) * ROW_H + (bFooter ? 79 : 55));
  if (bFooter) T_MENU_vDrawMoreDownTab(b, 0, lowEdge + 1, (U32)W, bUp, bDown);
  T_MENU_vLine(b, 238, 1, lowEdge + 1, W, lowEdge + 1);
  // Must follow the list background, otherwise the fill would cover the part of the active tab
  // that reaches down into the list.
  s_tabMenuTabs(b, t);
  s_drawRows(b, 0, 346, W, top, bottom, bFooter, ROWS_TAB);
  // An optional callback gets the menu's lower left corner, the full frame width and the active
  // tab. It runs with the menu lock held.
  if (t->pDrawDatabox) t->pDrawDatabox(b, POINT{0, (PIXEL)lowEdge}, W + 2, t->activeTab);
  if (g_menu.bTabMenuItemActive) T_MENU_vDrawMenuActiveItem(b, nullptr);
}

// ---- sub menus

static BOOLEAN s_bSubMenuKind(ACTIVE_MENU m)
{
  // The set of menus this layer paints. It is used both for the quick test and for the test under
  // the lock, so a new kind needs adding here once.
  return (m >= MAIN_SUB_MENU && m <= MAIN_SUB_MENU_3) || m == SWIFTEL_SUB_MENU || m == SWIFTEL_SUB_MENU1 ||
         m == INFO_MENU || m == INFO_SUB_MENU || m == FLOATING_MENU || m == SINGLE_CENTERED_MENU;
}

// The open sub menu's name: the sub menu of the deepest level opened (level n is at n - 1).
static DB_TEXT_TABLE s_subMenuName(void)
{
  const S32 level = g_menu.menuLevel - 1;
  // At level 0 no sub menu has been opened, so there is no name. The slot is range-checked as well
  // before it is used as an index.
  if (level < 0 || level >= MAX_MENU_LEVEL) return nullptr;
  const S32 slot = g_menu.activeSubMenu[level];
  if (slot < 0 || slot >= NUM_SUB_MENUS) return nullptr;
  return g_menu.subMenus[slot].pSubMenuName;
}

// Each menu family keeps its own top index, while bottomMenuItem is shared by all of them. The
// pair fits together only for the menu that is open.
static S32 s_firstShown(void)
{
  switch (g_menu.activeMenu) {
    case INFO_MENU: case INFO_SUB_MENU: return g_menu.topMenuItem;
    case FLOATING_MENU: return g_menu.topFloatingMenuItem;
    case SINGLE_CENTERED_MENU: return g_menu.topSingleCenteredMenuItem;
    default: return g_menu.topSubMenuItem;
  }
}

// The header text of the open sub menu and whether it is drawn in the regular font.
static const char* s_header(BOOLEAN* pRegular)
{
  const ACTIVE_MENU m = g_menu.activeMenu;
  *pRegular = FALSE;
  if ((m == INFO_MENU || m == INFO_SUB_MENU) && g_menu.activeInfoMenu >= 0 && g_menu.activeInfoMenu < NUM_INFO_MENUS) {
    const INFO_MENU_TYPE* i = &g_menu.infoMenus[g_menu.activeInfoMenu];
    *pRegular = TRUE;
    // An info sub menu does not return here: it keeps the regular font chosen above but takes its
    // text from the sub-menu name at the end.
    if (m == INFO_MENU) return i->bDisplayAltName ? i->aStrAltName : U_MENU_pcText(i->pInfoMenuName);
  }
  if (m == FLOATING_MENU && g_menu.activeFloatingMenu >= 0 && g_menu.activeFloatingMenu < NUM_FLOATING_MENUS) {
    const FLOATING_MENU_TYPE* f = &g_menu.floatingMenus[g_menu.activeFloatingMenu];
    *pRegular = TRUE;
    return f->bDisplayAltName ? f->aStrAltName : U_MENU_pcText(f->pFloatingMenuName);
  }
  return U_MENU_pcText(s_subMenuName());
}

static const ICON* s_headerIcon(void)
{
  const ACTIVE_MENU m = g_menu.activeMenu;
  if (m != SWIFTEL_SUB_MENU && m != SWIFTEL_SUB_MENU1) return nullptr;
  const DB_TEXT_TABLE name = s_subMenuName();
  // These names are compared by the address of their text table, so the match does not depend on
  // the language in use.
  if (name == View_Sonar) return &SonarTab_icon_over;
  if (name == View_Radar) return &Radar_icon_over;
  if (name == View_Chart) return &ChartTab_icon_over;
  if (name == View_System) return &System_icon_over;
  // Matched by the first nine characters of the table's first text, so longer titles that begin
  // the same way get the icon too.
  if (name && name[0] && strncmp(name[0], "NMEA 2000", 9) == 0) return &NMEA2K_icon_over;
  return nullptr;
}

static BOOLEAN s_bNamed(DB_TEXT_TABLE name, std::initializer_list<DB_TEXT_TABLE> names)
{
  // Compares table addresses, not texts: another table with the same wording is not a match.
  for (DB_TEXT_TABLE n : names)
    if (n == name) return TRUE;
  return FALSE;
}

BOOLEAN T_MENU_bSubMenuLeftJustified(DB_TEXT_TABLE pName)
{
  return s_bNamed(pName, {Depthora, Overlay_Options, Depthora_Options, Hardness_Options, Vegetation_Options,
                          CHIRP_Config, Chirp_Frequencies, CHIRP_Imaging_SI_Spectrum, CHIRP_Imaging_DI_Spectrum,
                          CHIRP_Imaging_Spectrum, Depth_Contours, Depth_Highlights, Coastrim_Source});
}

// The fixed width of the open floating menu when it is one that stands at the left edge, else 0.
static S32 s_floatingFixedWidth(void)
{
  const S32 slot = g_menu.activeFloatingMenu;
  if (g_menu.activeMenu != FLOATING_MENU || slot < 0 || slot >= NUM_FLOATING_MENUS) return 0;
  const DB_TEXT_TABLE name = g_menu.floatingMenus[slot].pFloatingMenuName;
  // These two groups have fixed widths of 378 and 410. The caller uses a nonzero result both as
  // the width and as the sign to put the menu at x = 0.
  if (s_bNamed(name, {Copy_Trailix, Move_Trailix, Presentation, Harbor, Coastal, Offshore, Weather}))
    return MIN_SWIFTEL_W;
  if (s_bNamed(name, {Depthora, Overlay_Options, Depthora_Options, Hardness_Options, Vegetation_Options}))
    return MIN_SUB_W;
  return 0;
}

// On the NMEA 2000 pages the highlighted readout slot's picture stands right of the menu, kept
// on the screen.
static void s_drawReadoutSlotPicture(BITMAP* b, const MENU_ITEM* h, S32 x, S32 W)
{
  if (!h || !h->pMenuIcon || h->priority < MENU_NMEA2K_DATA_BOX1 || h->priority > MENU_NMEA2K_DATA_BOX18) return;
  U32 u32View = 0;
  // Without a readable current view, or on a view outside the NMEA 2000 range, no picture is
  // drawn.
  if (!H_DATABASE_bFetchU32(FCC("CVEW"), &u32View, nullptr, nullptr)) return;
  if (u32View < NMEA2K_GAGUE_VIEW || u32View > NMEA2K_DATA_VIEW) return;
  const S32 w = T_MENU_s32IconWidth(h->pMenuIcon);
  S32 px = x + W + 8;
  // With x = 10 and W = 410 the picture starts at 428. One 380 wide would end at 808, so it is
  // moved to 790 - 380 = 410 and covers part of the menu's right side.
  if (px + w > 800) px = 790 - w;
  T_MENU_vIcon(b, h->pMenuIcon, px, 442 - T_MENU_s32IconHeight(h->pMenuIcon));
}

static void T_MENU_vDrawSubMenuItems(BITMAP* b)
{
  const ACTIVE_MENU m = g_menu.activeMenu;
  const S32 n = g_menu.numActiveMenuItems, first = s_firstShown(), last = g_menu.bottomMenuItem;
  // Only the main sub menus store their window and highlight per level; the other kinds drawn here
  // leave menuItemRange alone.
  if (m >= MAIN_SUB_MENU && m <= MAIN_SUB_MENU_3) s_saveRange(first);
  S32 W = (S32)T_MENU_u32FindMinMenuWidths((S16)n);
  if (W < MIN_SUB_W) W = MIN_SUB_W;
  g_u32MinMenuWidth = (U32)W;
  S32 x = s_leftAnchor();
  const DB_TEXT_TABLE name = s_subMenuName();
  const S32 fixedW = s_floatingFixedWidth();
  // The fixed width replaces the measured one even when that is larger, but a long header can
  // still widen the menu below.
  if (fixedW) W = fixedW, x = 0;
  else if (m >= MAIN_SUB_MENU && m <= MAIN_SUB_MENU_3 && T_MENU_bSubMenuLeftJustified(name)) x = 0;
  if ((m == SWIFTEL_SUB_MENU || m == SWIFTEL_SUB_MENU1 || m == MAIN_SUB_MENU_3 || m == INFO_SUB_MENU) &&
      name == Trigger_Delays)
    x = 800 - W;
  BOOLEAN bRegular = FALSE;
  const char* header = s_header(&bRegular);
  const FONT_DEF* hf = bRegular ? s_reg() : s_bold();
  const ICON* hIcon = s_headerIcon();
  const S32 hw = (S32)T_MENU_u32Width(hf, header) + (hIcon ? T_MENU_s32IconWidth(hIcon) + 12 : 0);
  // The header needs its text and icon plus 25 pixels. For MAIN_SUB_MENU_2 the new x equals 800 -
  // W, which keeps the widened menu at the right edge.
  if (m != SINGLE_CENTERED_MENU && hw > W - 25) {
    W = hw + 25;
    if (m == MAIN_SUB_MENU_2) x = 775 - hw;
  }
  const MENU_ITEM* h = T_MENU_pHighlighted();
  // Overrides the positions chosen so far: a readout slot menu stands at the left, which leaves
  // room for the picture on its right.
  if (h && h->priority >= MENU_NMEA2K_DATA_BOX1 && h->priority <= MENU_NMEA2K_DATA_BOX18) x = 10;
  // The frame is two pixels wider than W. A menu placed at 800 - W with W = 410 moves from 390 to
  // 388 here.
  if (x + W + 2 > 800) x = 800 - W - 2;  // a widened menu stays on the screen
  // Comes after the right-edge correction, which goes negative for menus wider than 798. Such a
  // menu starts at 0.
  if (x < 0) x = 0;
  // Stored again because header or fixed width may have changed W since the first store, and later
  // drawing must use the width of the frame on the screen.
  g_u32MinMenuWidth = (U32)W;
  // A single centred menu has no header band, which is also why its header width was left out of
  // the widening above.
  if (m != SINGLE_CENTERED_MENU) {
    T_MENU_vOutline(b, 32, x, 440, W + 2, 40);
    T_MENU_vOutline(b, 236, x + 1, 441, W, 38);
    T_MENU_vOutline(b, 239, x + 2, 441, W - 1, 37);
    T_MENU_vFill(b, 238, x + 2, 442, W - 2, 36);
    S32 tx = x + 9;
    if (hIcon) {
      T_MENU_vIcon(b, hIcon, x + 9, 442 + (40 - T_MENU_s32IconHeight(hIcon)) / 2 - 1);
      tx += T_MENU_s32IconWidth(hIcon) + 12;
    }
    T_MENU_vText(b, 35, tx, 452, hf, header);
    // The picture at the right of the header belongs to the highlighted row, so it changes as the
    // highlight moves.
    if (m == MAIN_SUB_MENU_1 && h && h->pMenuIcon)
      T_MENU_vIcon(b, h->pMenuIcon, x + W - T_MENU_s32IconWidth(h->pMenuIcon) - 10,
                   442 + (40 - T_MENU_s32IconHeight(h->pMenuIcon)) / 2 - 1);
  }
  s_drawReadoutSlotPicture(b, h, x, W);
  const S32 k = last - first + 1;
  const BOOLEAN bUp = first > 0, bDown = last < n - 1, bFooter = bUp || bDown;
  // base lies one pixel under the rows: five rows without a footer give 169, and the lowest row
  // stands at 386 - 4 * 54 = 170. The footer lowers the edge by 24.
  const S32 base = bFooter ? 415 - k * ROW_H : 439 - k * ROW_H;
  T_MENU_vOutline(b, 32, x, base, W + 2, k * ROW_H + (bFooter ? 26 : 2));
  T_MENU_vFill(b, 237, x + 1, base + 1, W, k * ROW_H + (bFooter ? 24 : 0));
  if (bFooter) T_MENU_vDrawMoreDownTab(b, x + 1, base + 1, (U32)W, bUp, bDown);
  T_MENU_vLine(b, 238, x + 1, base + 1, x + W, base + 1);
  T_MENU_vLine(b, 236, x + 1, 439, x + W, 439);
  s_drawRows(b, x, 386, W, first, last, bFooter, ROWS_SUB);
}

void T_MENU_vDrawSubMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (!s_bSubMenuKind(g_menu.activeMenu) || g_menu.numActiveMenuItems < 1 || g_menu.bMenuHidden) return;
  T_MENU_vDrawMaskBackground(pBitmap);
  MenuLock lock;
  // The kind and the item count are read again under the lock, since the first test was made
  // without it.
  if (!s_bSubMenuKind(g_menu.activeMenu) || g_menu.numActiveMenuItems < 1) return;
  T_MENU_vDrawSubMenuItems(pBitmap);
  T_MENU_vDrawMenuActiveItem(pBitmap, pWindow);
}

// ---- Swiftel menu

// The list window: at most seven rows, ending at the highlighted row when it lies below.
static void s_swiftelWindow(S32 n)
{
  const S32 h = g_menu.activeMenuItemIndex;
  // A short list is shown whole. Exactly seven items go through the steps below.
  if (n < SWIFTEL_ROWS) {
    g_menu.topMenuItem = 0;
    g_menu.bottomMenuItem = n - 1;
    return;
  }
  // Also covers a negative index, so a list without a highlight is shown from its start.
  if (h <= 0) {
    g_menu.topMenuItem = 0;
    g_menu.bottomMenuItem = SWIFTEL_ROWS - 1;
  } else if (h > g_menu.bottomMenuItem) {
    g_menu.bottomMenuItem = h;
    g_menu.topMenuItem = h - (SWIFTEL_ROWS - 1);
  } else if (h < g_menu.topMenuItem) {
    g_menu.topMenuItem = h;
    g_menu.bottomMenuItem = h + SWIFTEL_ROWS - 1;
  }
  // The stored window may come from a longer list. With rows 5 to 11 stored and 8 items left it
  // becomes 5 to 7, so fewer than seven rows can be shown.
  if (g_menu.bottomMenuItem > n - 1) g_menu.bottomMenuItem = n - 1;
  if (g_menu.bottomMenuItem - g_menu.topMenuItem + 1 > SWIFTEL_ROWS) g_menu.topMenuItem = g_menu.bottomMenuItem - SWIFTEL_ROWS + 1;
  if (g_menu.topMenuItem < 0) g_menu.topMenuItem = 0;
}

// The phone box under the Swiftel list of the view-selection menu, origin (o, t).
static void s_drawPhoneBox(BITMAP* b, S32 o, S32 t)
{
  const char* name = T_MENU_SEAM_pcBtPhoneName();
  // Without a phone name there is nothing to report, and one inactive picture stands in for the
  // status icons and the name.
  if (!name || !name[0]) {
    T_MENU_vIcon(b, &QZ_Bluetooth_Mobile_DataBox_Inactive, o + 176, t + 23);
    return;
  }
  for (S32 dx : {108, 204, 300}) T_MENU_vLine(b, 236, o + dx, t + 17, o + dx, t + 65);
  T_MENU_vIcon(b, T_MENU_SEAM_pBtNewMsgIcon(), o + 23, t + 21);
  T_MENU_vIcon(b, T_MENU_SEAM_pBtMissedCallIcon(), o + 120, t + 21);
  T_MENU_vIcon(b, T_MENU_SEAM_pBtBatteryIcon(), o + 217, t + 25);
  T_MENU_vIcon(b, T_MENU_SEAM_pBtSignalIcon(), o + 315, t + 25);
  // Room for two bytes for each of the 50 bytes in narrow, plus two more.
  char text[2 * 50 + 2];
  char narrow[50];
  strncpy(narrow, name, 49);
  // strncpy writes no terminator when the name has 49 characters or more, so it is set by hand.
  // Longer names are cut to 49.
  narrow[49] = 0;
  U_WSTRING_vAscii2Unicode(text, narrow, sizeof text, FALSE);
  T_MENU_vText(b, T_MENU_SEAM_bBluetoothConnected() ? 35 : 236, o + 10, t + 77, s_reg(), text);
}

static void T_MENU_vDrawHotMenuItems(BITMAP* b)
{
  const S32 n = g_menu.numActiveMenuItems;
  // Must run first: the window it sets decides the row count, the arrows and the height of
  // everything below.
  s_swiftelWindow(n);
  const BOOLEAN bTitle = g_menu.hotMenus[g_menu.activeHotMenu].view == VIRTUAL_DISPLAY_VIEW_LAYER;
  S32 W = (S32)T_MENU_u32FindMinMenuWidths((S16)n);
  if (W < MIN_SWIFTEL_W) W = MIN_SWIFTEL_W;
  if (bTitle && W < MIN_SUB_W) W = MIN_SUB_W;
  g_u32MinMenuWidth = (U32)W;
  const S32 T = bTitle ? 40 : 0, top = g_menu.topMenuItem, last = g_menu.bottomMenuItem;
  const BOOLEAN bUp = top > 0, bDown = last < n - 1;
  const S32 F = bUp || bDown ? FOOTER_H : 0, r = last - top + 1;
  const BOOLEAN bPhone = g_menu.bBluetoothMobileOn && bTitle;
  // Lower edge of the menu, found by taking the rows, title, footer and phone box off the top.
  // Five rows with title and phone box but no footer give 478 - 270 - 40 - 104 = 64.
  const S32 e = 478 - r * ROW_H - T - F - (bPhone ? 104 : 0);
  const S32 x = s_leftAnchor();
  T_MENU_vFill(b, 237, x, e, W + 2, 480 - e);
  T_MENU_vOutline(b, 32, x, e - 1, W + 2, 481 - e);
  T_MENU_vLine(b, 239, x + 1, e + 1, x + W, e + 1);
  if (bTitle) {
    T_MENU_vFill(b, 238, x + 2, 441, W - 2, 37);
    T_MENU_vLine(b, 236, x + 1, 440, x + 1, 478);
    T_MENU_vLine(b, 32, x + 1, 440, x + 1 + W, 440);
    T_MENU_vLine(b, 239, x + W, 477, x + W, 441);
    T_MENU_vIcon(b, &ViewTab_icon_over, x + 11, 440 + (40 - T_MENU_s32IconHeight(&ViewTab_icon_over)) / 2);
    T_MENU_vText(b, 35, x + 11 + T_MENU_s32IconWidth(&ViewTab_icon_over) + 12, 453, s_bold(), U_MENU_pcText(s_txtViews));
  }
  // The phone box takes the lowest 104 pixels, so the footer moves up by that much to stay
  // directly under the rows.
  if (F) T_MENU_vDrawMoreDownTab(b, x, e + (bPhone ? 104 : 0), (U32)W, bUp, bDown);
  T_MENU_vLine(b, 236, x + 1, bTitle ? 439 : 478, x + W, bTitle ? 439 : 478);
  // The phone box also needs a line above it, so the last row gets its separator even without a
  // footer.
  s_drawRows(b, x, bTitle ? 386 : 425, W, top, last, F > 0 || bPhone, ROWS_SWIFTEL);
  if (bPhone) s_drawPhoneBox(b, x + 1, e + 1);
}

// Frames just the highlighted row, with an arrow strip above or below it wherever more items
// follow in that direction. Position and width come from the shared values of earlier drawing,
// since no list is drawn in this mode.
static void T_MENU_vDrawSwiftelMenuTabs(BITMAP* b)
{
  MENU_ITEM* p = T_MENU_pHighlighted();
  if (!p) return;
  T_MENU_vUpdateDisplayStrings(p, FALSE);
  const S32 x = g_activeItemAnchor.x, y = g_activeItemAnchor.y, W = (S32)g_u32MinMenuWidth;
  const S32 n = g_menu.numActiveMenuItems, h = g_menu.activeMenuItemIndex;
  const BOOLEAN bFirst = h == 0, bLast = h == n - 1;
  if (n > 1) {
    // The frame covers the row plus one strip at either end of the list and two in between: 79
    // pixels from y - 1 for the last item, 79 from y - 24 for the first, and 102 from y - 24 for
    // the others.
    if (bLast)
      T_MENU_vOutline(b, 32, x, y - 1, W + 2, 79);
    else if (bFirst)
      T_MENU_vOutline(b, 32, x, y - 24, W + 2, 79);
    else
      T_MENU_vOutline(b, 32, x, y - 24, W + 2, 102);
  }
  // A single item gets the upper strip without an arrow, and no lower strip because it is also the
  // last.
  if (!bFirst || n == 1) {
    T_MENU_vFill(b, 237, x + 1, y + 54, W, 23);
    T_MENU_vLine(b, 236, x + 1, y + 76, x + W, y + 76);
    if (n > 1)
      T_MENU_vIcon(b, &QZ_Ornax_Footer_Up, x + 1 + (W - T_MENU_s32IconWidth(&QZ_Ornax_Footer_Up)) / 2, y + 55);
  }
  if (!bLast) {
    T_MENU_vFill(b, 237, x + 1, y - 23, W, 23);
    T_MENU_vLine(b, 239, x + 1, y - 23, x + W, y - 23);
    T_MENU_vIcon(b, &QZ_Ornax_Footer_Down, x + 1 + (W - T_MENU_s32IconWidth(&QZ_Ornax_Footer_Down)) / 2, y - 22);
  }
}

void T_MENU_vDrawHotMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow)
{
  if (g_menu.bMenuHidden || g_menu.activeMenu != SWIFTEL_MENU) return;
  T_MENU_vDrawMaskBackground(pBitmap);
  MenuLock lock;
  if (g_menu.activeMenu != SWIFTEL_MENU) return;
  // An open Swiftel menu without items is closed instead of drawn. The call is made with the menu
  // lock held.
  if (g_menu.numActiveMenuItems < 1) {
    T_MENU_vRemoveMenus();
    return;
  }
  // Either the full list is drawn or just the highlighted row with its arrow strips. In both cases
  // the active item is drawn last, over the rest.
  if (g_menu.bShowMenuList) {
    T_MENU_vDrawHotMenuItems(pBitmap);
    T_MENU_vDrawMenuActiveItem(pBitmap, pWindow);
  } else {
    if (g_u32MinMenuWidth == 0) T_MENU_u32FindMinMenuWidths(g_menu.numActiveMenuItems);
    T_MENU_vDrawSwiftelMenuTabs(pBitmap);
    T_MENU_vDrawMenuActiveItem(pBitmap, pWindow);
  }
}
