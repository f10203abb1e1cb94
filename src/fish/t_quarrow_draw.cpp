// The fish-search menu's drawing (NAV_QUARROW_LAYER, view task): the title bar, the tab row, the
// shown tab's rows, the information panel with the lake's preview and counts, an open list or
// the preset flyouts, and the progress box while a lake loads or a search runs. Coordinates are
// screen pixels, y upward, anchors at lower-left corners.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "g_art.h"
#include "g_box.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "t_info.h"
#include "t_quarrow_int.h"
#include "u_wstring.h"
#include "Vusk.h"

namespace {

// Paints the fish-search menu from the state in g_QUARROW each time the view task calls
// T_QUARROW_vDrawQuarrowMenu. While a lake loads only the progress box appears; otherwise the
// bars, rows and information panel are painted under the menu lock, and an open list or flyout
// goes over them last. A running search adds its progress box after the lock is released. Drawing
// also writes state: it records the highlighted rows and whether a popup is up. Horizontal
// positions follow from the screen's left origin, and colours are indexes looked up through C.
enum { MENU_W = 640, PANEL_W = 488, INFO_W = 152, ROW_H = 54, FLY_ROW_H = 39, TITLE_NAME_MAX = 40, REGION_TEXT_W = 467 };
enum : U32 { OUTLINE = 32, TEXT = 35, SEPARATOR = 236, PANEL = 237, BAR = 238, DIM = 239, EDGE_LIGHT = 240,
             SELECTED = 241, EDGE_DARK = 242 };
const COLOR kPreviewBackground = 1024;

// Gives 0 while there is no colour table; n must be an index within the table.
COLOR C(U32 n) { return gCOLOR_pcolColorTable ? gCOLOR_pcolColorTable[n] : (COLOR)0; }
const FONT_DEF* s_regular(void) { return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr; }
// Unicode languages use the same font here as in s_regular, so bold and regular text look and
// measure alike there.
const FONT_DEF* s_bold(void) { return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr; }
const FONT_DEF* s_small(void) { return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size16_font_def_ptr : myriad_pro_size16_font_def_ptr; }

U32 (*s_pfnXOrigin)(void) = nullptr;
S32 s_x0(void) { return (S32)(s_pfnXOrigin ? s_pfnXOrigin() : T_INFO_u32XOrigin()); }
// Centres the 640-wide menu between the left origin and the screen's right edge at 800. Origin 0
// gives 80, so the menu covers 80 to 719; origin 100 gives 130, with 30 pixels free on each side.
S32 s_left(void) { return s_x0() + (160 - s_x0()) / 2; }

void s_box(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  const POINT p = {x, y};
  // A width or height of 0 or less is dropped here, because the cast to U32 would turn a negative
  // one into a huge size. Callers rely on this when a remaining width runs out.
  if (w > 0 && h > 0) G_BOX_vDraw(b, C(color), &p, (U32)w, (U32)h);
}
void s_fill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  const POINT p = {x, y};
  if (w > 0 && h > 0) G_BOX_vDrawFilled(b, C(color), &p, (U32)w, (U32)h);
}
void s_line(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  const POINT a = {x0, y0}, c = {x1, y1};
  G_LINE_vDraw(b, C(color), &a, &c);
}
// Nested frames inward from w x h.
void s_frames(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h, int n)
{
  // Each frame is 2 pixels smaller than the one before, so n is the border's thickness: three
  // frames on a height of 40 are 40, 38 and 36 high.
  for (int i = 0; i < n; i++) s_box(b, color, x + i, y + i, w - 2 * i, h - 2 * i);
}
// A missing font or text measures 0, matching s_text, which then draws nothing.
S32 s_width(const char* t, const FONT_DEF* f) { return f && t ? (S32)G_TRUETYPE_M_u32GetWidth(t, f) : 0; }
void s_text(BITMAP* b, const char* t, S32 x, S32 y, U32 color, const FONT_DEF* f)
{
  POINT p = {x, y};
  if (f && t && *t) G_TRUETYPE_M_vPut(b, t, &p, C(color), f);
}
void s_icon(BITMAP* b, const ICON* i, S32 x, S32 y)
{
  const POINT p = {x, y};
  G_ICON_vPut(b, i, &p);
}

std::string s_thousands(S32 n)
{
  char digits[16];
  // Negated in 64 bits, since the smallest S32 has no positive counterpart in 32.
  snprintf(digits, sizeof digits, "%u", (unsigned)(n < 0 ? -(S64)n : n));
  std::string out = n < 0 ? "-" : "";
  const size_t len = strlen(digits);
  for (size_t i = 0; i < len; i++) {
    out += digits[i];
    // A comma follows a digit when the count of digits still to come is a multiple of three,
    // except after the last: in 12345 three remain after the 2, giving 12,345.
    if ((len - 1 - i) % 3 == 0 && i + 1 < len) out += ',';
  }
  return out;
}

const char* s_choice(const VUSK_menu_item* p)
{
  const S16 i = p->s16CurrentSelection;
  // An index outside the row's choices or the array's size gives an empty text instead of a read
  // past the array.
  return i >= 0 && i < p->s16NumChoices && i < VUSK_MAX_CHOICES ? T_QUARROW_pEnglish(p->pChoices[i]) : "";
}

const char* s_unit(void) { return g_QUARROW.eCurrentDepthUnit == U_METRES ? "m" : "ft"; }

// A selected selector: its choice centred in [x, x + w) on line y, arrows when more lie beside.
void s_selectedChoice(BITMAP* b, const VUSK_menu_item* p, S32 x, S32 w, S32 y, const FONT_DEF* f)
{
  const char* t = s_choice(p);
  // The arrows hang on the text's edges, not on the row's: with x 0, w 488 and a text 88 wide, the
  // text starts at 200, the left arrow at 168 and the right one at 291.
  const S32 tw = s_width(t, f), cx = x + (w - tw) / 2;
  s_text(b, t, cx, y, TEXT, f);
  if (p->s16CurrentSelection > 0) s_icon(b, &QZ_Ornax_Selection_Arrow_Left, cx - 32, y - 8);
  if (p->s16CurrentSelection + 1 < p->s16NumChoices) s_icon(b, &QZ_Ornax_Selection_Arrow_Right, cx + tw + 3, y - 8);
}

// "Lake Region" and "Structure": the set rows' titles joined by ", ", cut with "..." to fit.
std::string s_setTitles(const VUSK_menu_item* owner, const FONT_DEF* f)
{
  std::string out;
  for (const VUSK_menu_item* r = owner->pSubMenu; r; r = r->pNextMenu) {
    // Rows that are inactive or unset are left out, and so is the limit row, which only qualifies
    // the structures chosen.
    if (!r->bActive || !r->s16CurrentSelection || r->pMenuTitle == T_QUARROW_txtLimitSpots) continue;
    const std::string next = out.empty() ? T_QUARROW_pEnglish(r->pMenuTitle) : out + ", " + T_QUARROW_pEnglish(r->pMenuTitle);
    // The title that would pass the width is dropped whole, with those after it. If the first
    // title alone is too wide, only "..." remains.
    if (s_width(next.c_str(), f) > REGION_TEXT_W) return out + "...";
    out = next;
  }
  return out;
}

void s_titleBar(BITMAP* b, S32 L)
{
  s_fill(b, BAR, L, 440, MENU_W, 40);
  s_box(b, OUTLINE, L, 440, MENU_W, 40);
  s_line(b, EDGE_LIGHT, L + 1, 478, L + MENU_W - 2, 478);
  // Holds the longest name T_QUARROW_vTitleName makes: 39 bytes, three dots and the terminator.
  char name[TITLE_NAME_MAX + 8];
  T_QUARROW_vTitleName(g_QUARROW.cLakeName, name, sizeof name);
  const std::string title = std::string(T_QUARROW_pEnglish(T_QUARROW_txtQuarrow)) + ": " + name;
  s_text(b, title.c_str(), L + 10, 452, TEXT, s_bold());
}

void s_tabRow(BITMAP* b, S32 L)
{
  static const ICON* const plain[3] = {&QZ_Ornax_Quarrow_Tab_Icon_Options, &QZ_Ornax_Quarrow_Tab_Icon_Species,
                                       &QZ_Ornax_Quarrow_Tab_Icon_Advanced};
  static const ICON* const over[3] = {&QZ_Ornax_Quarrow_Tab_Icon_Options_Over, &QZ_Ornax_Quarrow_Tab_Icon_Species_Over,
                                      &QZ_Ornax_Quarrow_Tab_Icon_Advanced_Over};
  // Shifts each tab's title to suit its icon. The same shift is in the tab's width, so 11 pixels
  // always stay free after the title: a text 80 wide on the first tab starts at 47 and ends at 127
  // of 138.
  static const S32 fudge[3] = {-13, -8, -13};
  S32 x = L;
  for (int t = 0; t < VUSK_NUM_TABS; t++) {
    const VUSK_TAB& tab = g_QUARROW.tabs[t];
    if (t != g_QUARROW.s16CurrentTab) {
      s_box(b, OUTLINE, x, 401, 51, 39);
      s_fill(b, BAR, x + 1, 402, 50, 38);
      s_icon(b, plain[t], x, 401);
      s_line(b, SEPARATOR, x + 50, 402, x + 50, 439);
      s_line(b, OUTLINE, x, 400, x + 50, 400);  // the row's lower edge, so that nothing shows through
      x += 51;
      continue;
    }
    const char* title = T_QUARROW_pEnglish(tab.pTabTitle);
    const S32 w = s_width(title, s_bold()) + fudge[t] + 71;
    s_box(b, OUTLINE, x, 401, w, 39);
    // Starts at 400, one pixel below the outline just drawn, and so wipes out the open tab's lower
    // edge. The tab then runs into the panel beneath, which has the same colour.
    s_fill(b, PANEL, x + 1, 400, w - 2, 40);
    s_icon(b, over[t], x, 401);
    s_text(b, title, x + fudge[t] + 60, 414, TEXT, s_bold());
    s_line(b, OUTLINE, x, 400, x, 439);
    s_line(b, OUTLINE, x + w - 1, 400, x + w - 1, 439);
    // Index 0 means that the tab row holds the keys; the rows below count from 1.
    if (tab.s16CurrentMenuIndex == 0) s_frames(b, SELECTED, x, 400, w, 40, 3);
    x += w;
  }
  // The tab row ends where the information panel begins, 488 pixels from the menu's left. If the
  // tabs already fill that width, s_fill drops the rest.
  const S32 rest = s_left() + MENU_W - INFO_W - x;
  s_fill(b, OUTLINE, x, 400, rest, 40);
  s_fill(b, BAR, x, 401, rest, 38);
}

void s_infoPanel(BITMAP* b, S32 R)
{
  const S32 x = R - INFO_W;
  s_fill(b, BAR, x, 20, INFO_W, 268);
  s_box(b, OUTLINE, x, 20, INFO_W, 268);
  // 137 puts the square's top row at 286, just inside the panel's upper edge at 287.
  const POINT square = {x + 1, 20 + 268 - 151};
  const POINT anchor = square;
  // Painted before the preview, so it shows wherever the preview does not cover the square.
  G_BOX_vDrawFilled(b, kPreviewBackground, &square, 150, 150);
  Vusk_vRenderPreview(b, anchor);
  // each count under its label, right-aligned: the panel is narrower than label and count
  const std::string pts = std::string(" ") + T_QUARROW_pEnglish(T_QUARROW_txtPts);
  const std::string total = s_thousands(Vusk_GetTotalPoints()) + pts, found = s_thousands(Vusk_GetTotalSearchResultPoints()) + pts;
  s_text(b, (std::string(T_QUARROW_pEnglish(T_QUARROW_txtEntireLake)) + ": ").c_str(), x + 6, 116, TEXT, s_small());
  s_text(b, total.c_str(), x + INFO_W - 6 - s_width(total.c_str(), s_small()), 96, SELECTED, s_small());
  s_line(b, SEPARATOR, x + 4, 86, x + INFO_W - 5, 86);
  s_text(b, (std::string(T_QUARROW_pEnglish(T_QUARROW_txtIdentified)) + ": ").c_str(), x + 6, 66, TEXT, s_small());
  s_text(b, found.c_str(), x + INFO_W - 6 - s_width(found.c_str(), s_small()), 46, SELECTED, s_small());
  s_line(b, SEPARATOR, x + 4, 36, x + INFO_W - 5, 36);
}

void s_tabRowItem(BITMAP* b, const VUSK_menu_item* p, S32 x, S32 n, bool selected)
{
  // n counts from 1 and each row lies 54 lower: row 1 has its text at 378 and its lower line at
  // 346, row 2 at 324 and 292. Row 7 ends at 22, the bottom of the panel, so seven rows fit.
  const S32 textY = 378 - ROW_H * (n - 1), base = 353 - ROW_H * (n - 1);
  if (p->eMenuType == VUSK_PNG_ACTION) {
    s_icon(b, &QZ_Ornax_Execute_Search_Button, x, base - 7);
    s_text(b, T_QUARROW_pEnglish(p->pMenuTitle), x + 19, base + 12, TEXT, s_bold());
  } else {
    s_text(b, T_QUARROW_pEnglish(p->pMenuTitle), x + 10, textY, TEXT, s_regular());
    s_line(b, SEPARATOR, x + 10, base - 7, x + 474, base - 7);
  }
  if (p->eMenuType == VUSK_CHECKBOX) {
    const ICON* i = p->s16CurrentSelection ? &QZ_Ornax_9_10_Checkbox_On : &QZ_Ornax_9_10_Checkbox_Off;
    // A selected selector is left out here because its choice is drawn centred, with arrows,
    // further down; drawing both would show it twice.
    s_icon(b, i, x + 477 - (S32)G_ICON_u32GetWidth(i), base);
  } else if (p->eMenuType == VUSK_SELECTOR && !selected) {
    const char* t = s_choice(p);
    s_text(b, t, x + 476 - s_width(t, s_bold()), textY - 24, SELECTED, s_bold());
  } else if (p->eMenuType == VUSK_POPUP &&
             (p->pMenuTitle == T_QUARROW_txtLakeRegion || p->pMenuTitle == T_QUARROW_txtStructure)) {
    char t[256];
    T_QUARROW_vPopupSummary(p, t, sizeof t);
    s_text(b, t, x + 478 - s_width(t, s_bold()), textY - 25, SELECTED, s_bold());
  }
  if (!selected) return;
  // Drawn after the row's own text and line, so that the frame lies over the separator.
  s_frames(b, SELECTED, x, base - 7, 485, ROW_H, 3);
  if (p->eMenuType == VUSK_SELECTOR) s_selectedChoice(b, p, x, PANEL_W, textY - 24, s_bold());
  if (p->eMenuType == VUSK_ACTION || p->eMenuType == VUSK_POPUP || p->eMenuType == VUSK_FLYOUT)
    s_icon(b, &QZ_Ornax_Action_Arrow, x + 450, base + 5);
}

void s_slider(BITMAP* b, const VUSK_menu_item* r, S32 P, S32 y)
{
  const S32 tw = (S32)G_ICON_u32GetWidth(&QZ_Ornax_Slider_Tray), tx = P + (412 - tw) / 2;
  // Asked for in the current unit, because the row's value is held in that unit too.
  const S32 max = Vusk_GetMaxDepth(g_QUARROW.eCurrentDepthUnit);
  s_icon(b, &QZ_Ornax_Slider_Tray, tx, y + 14);
  s_text(b, "0", tx - 14, y + 18, TEXT, s_regular());
  const std::string m = std::to_string(max);
  s_text(b, m.c_str(), tx + tw + 4, y + 18, TEXT, s_regular());
  // The fill has 3 pixels of tray free at each end. With a tray 306 wide and a maximum of 100, a
  // value of 25 gives 300 / 100 * 25 = 75 columns. The clamp keeps the fill inside the tray, and a
  // maximum of 0 gives no fill and no division.
  const S32 cols = max > 0 ? (S32)lroundf((float)(tw - 6) / (float)max * (float)std::clamp<S32>(r->s16CurrentSelection, 0, max)) : 0;
  for (S32 i = 0; i < cols; i++) s_icon(b, &QZ_Ornax_Slider_Fill, tx + 3 + i, y + 19);
}

void s_popup(BITMAP* b, const VUSK_menu_item* owner)
{
  // Centres the list between the origin and 800: origin 0 gives 195, so the 412-wide box covers
  // 194 to 605.
  const S32 x0 = s_x0(), P = x0 + (390 - x0) / 2;
  const POINT screen = {x0, 0};
  // Dims what has been painted so far, so the menu must be drawn before the list and the list
  // after this.
  G_BOX_vDrawFilledAlpha(b, C(DIM), &screen, (U32)(800 - x0), 480, T_INFO_u8ConvertAlphaVector(51));
  s_fill(b, BAR, P - 1, 440, 412, 40);
  s_box(b, OUTLINE, P - 1, 440, 412, 40);
  s_text(b, T_QUARROW_pEnglish(owner->pMenuTitle), P + 10, 452, TEXT, s_bold());
  // Must come before the indexes and scroll flags are read below, as they decide which rows show
  // and which footer is drawn.
  T_QUARROW_vFindTopAndBottom();
  const S16 top = g_QUARROW.s16TopMenuIndex, bottom = g_QUARROW.s16BottomMenuIndex;
  // A short list is as high as its rows: three give 54 * 3 + 2 = 164, from 276 to 439. A list that
  // has to scroll keeps a fixed height.
  const S32 rows = std::max(0, bottom - top + 1), h = g_QUARROW.s16ActiveSubMenus <= VUSK_VISIBLE_ROWS ? ROW_H * rows + 2 : 404;
  s_fill(b, PANEL, P - 1, 440 - h, 412, h);
  s_box(b, OUTLINE, P - 1, 440 - h, 412, h);
  for (S16 n = top; n <= bottom; n++) {
    const VUSK_menu_item* r = T_QUARROW_pNthRow(owner, n);
    if (!r) break;
    // Counted from the top visible row, not from the list's start: with top 3, row 3 has its base
    // at 385 and row 4 at 331.
    const S32 rowBase = 440 - 1 - ROW_H * (n - top + 1);
    const bool sel = n == owner->s16CurrentSubMenuIndex;
    s_text(b, T_QUARROW_pEnglish(r->pMenuTitle), P + 10, rowBase + 32, TEXT, s_regular());
    if (r->eMenuType == VUSK_CHECKBOX) {
      const ICON* i = r->s16CurrentSelection ? &QZ_Ornax_9_10_Checkbox_On : &QZ_Ornax_9_10_Checkbox_Off;
      s_icon(b, i, P + 399 - (S32)G_ICON_u32GetWidth(i), rowBase + (ROW_H - (S32)G_ICON_u32GetHeight(i)) / 2);
    }
    if (sel) {
      g_QUARROW.pSelectedSubmenuItem = (VUSK_menu_item*)r;
      s_frames(b, SELECTED, P, rowBase, 410, ROW_H, 3);
      if (r->eMenuType == VUSK_SELECTOR) s_selectedChoice(b, r, P, 412, rowBase + 10, s_bold());
      if (r->eMenuType == VUSK_SLIDER) s_slider(b, r, P, rowBase);
    }
    std::string value;
    if (r->eMenuType == VUSK_SELECTOR && !sel) value = s_choice(r);
    if (r->eMenuType == VUSK_SLIDER) value = std::to_string(r->s16CurrentSelection) + s_unit();
    // A selected slider's value drops from 32 to 6 above the row's base, below the tray, which
    // starts at 14. A selected selector has no value here because s_selectedChoice has drawn it.
    if (!value.empty()) s_text(b, value.c_str(), P + 398 - s_width(value.c_str(), s_bold()), rowBase + (sel ? 6 : 32), SELECTED, s_bold());
    if (n < bottom) s_line(b, SEPARATOR, P + 12, rowBase, P + 12 + 386, rowBase);
    else if (!g_QUARROW.bScrollDown) s_line(b, DIM, P, rowBase, P + 410, rowBase);
  }
  const ICON* footer = g_QUARROW.bScrollUp && g_QUARROW.bScrollDown ? &QZ_Ornax_Footer_Both
                       : g_QUARROW.bScrollUp                      ? &QZ_Ornax_Footer_Up
                       : g_QUARROW.bScrollDown                    ? &QZ_Ornax_Footer_Down
                                                                  : nullptr;
  if (footer) {
    s_icon(b, footer, P - 1 + (412 - (S32)G_ICON_u32GetWidth(footer)) / 2, 440 - h - 22);
    s_line(b, BAR, P, 440 - h - 1, P + 409, 440 - h - 1);
  }
}

// A flyout list: rows 39 high from the top at y; the selected one framed.
void s_flyoutList(BITMAP* b, const VUSK_menu_item* first, S16 count, S16 selected, S32 left, S32 w, S32 top,
                  VUSK_menu_item** pSelected)
{
  // The box is sized by count while the loop follows the links, so count must equal the number of
  // linked rows. Three rows give 119.
  const S32 h = FLY_ROW_H * count + 2;
  s_fill(b, PANEL, left, top - h, w, h);
  s_box(b, OUTLINE, left, top - h, w, h);
  S16 n = 1;
  for (const VUSK_menu_item* r = first; r; r = r->pNextMenu, n++) {
    const S32 base = top - 1 - FLY_ROW_H * n;
    s_text(b, T_QUARROW_pEnglish(r->pMenuTitle), left + 10, base + 12, TEXT, s_regular());
    // Rows count from 1, so a selected number of 0 frames none and leaves *pSelected as it was.
    if (n == selected) {
      *pSelected = (VUSK_menu_item*)r;
      s_frames(b, SELECTED, left + 1, base, w - 2, FLY_ROW_H, 3);
      s_icon(b, &QZ_Ornax_Action_Arrow, left + w - 34, base + 4);
    } else if (r->pNextMenu) {
      s_line(b, SEPARATOR, left + 1, base, left + w - 26, base);
    }
  }
}

void s_flyout(BITMAP* b, const VUSK_menu_item* owner, S32 L)
{
  T_QUARROW_vSetActiveMenuItems();
  S32 left = L + 486;
  // Keeps the 210-wide list on the screen: a menu at 80 puts it at 566, while one at 160 would put
  // it at 646 and is moved to 590, ending at 800.
  if (left > 592) left = 590;
  s_flyoutList(b, owner->pSubMenu, owner->s16NumSubMenuItems, owner->s16CurrentSubMenuIndex, left, 210, 401,
               &g_QUARROW.pSelectedSubmenuItem);
  const VUSK_menu_item* row = T_QUARROW_pSelectedRow();
  if (!g_QUARROW.pFirstFlyoutSubmenu || !row) return;
  // The second list is 295 wide from 505, so it also ends at 800. It overlaps the first one and
  // has to be drawn after it.
  s_flyoutList(b, row->pFlyoutSubMenu, row->s16NumFlyoutSubMenuItems, row->s16CurrentFlyoutSubMenuIndex, 505, 295,
               s_x0() ? 390 : 400, &g_QUARROW.pSelectedFlyoutSubmenuItem);
}

}  // namespace

void T_QUARROW_vSetXOriginForTest(U32 (*pfnXOrigin)(void)) { s_pfnXOrigin = pfnXOrigin; }

void T_QUARROW_vPopupSummary(const VUSK_menu_item* pOwner, char* pOut, size_t size)
{
  if (!size) return;
  // Measured in the bold font because s_tabRowItem draws the summary in it; another font there
  // would make the cut fall in the wrong place.
  const std::string t = pOwner ? s_setTitles(pOwner, s_bold()) : "";
  snprintf(pOut, size, "%s", t.c_str());
}

void T_QUARROW_vTitleName(const char* pName, char* pOut, size_t size)
{
  if (!size) return;
  const char* name = pName ? pName : "";
  // A name of exactly 40 bytes is shown whole; from 41 on, the first 39 are kept and followed by
  // dots. A null name counts as empty.
  if (strlen(name) > TITLE_NAME_MAX)
    snprintf(pOut, size, "%.39s...", name);
  else
    snprintf(pOut, size, "%s", name);
}

void T_QUARROW_vDrawProgressBar(BITMAP* pBitmap, U32 u32Percentage, DB_TEXT_TABLE pTitle)
{
  BITMAP* b = pBitmap;
  // Centres the 420-wide box between the origin and 800: origin 0 gives 190.
  const S32 x = s_x0() + (380 - s_x0()) / 2;
  s_box(b, OUTLINE, x, 176, 420, 128);
  s_frames(b, SELECTED, x + 1, 177, 418, 126, 5);
  s_line(b, EDGE_LIGHT, x + 6, 298, x + 413, 298);
  s_line(b, EDGE_DARK, x + 6, 181, x + 413, 181);
  s_fill(b, PANEL, x + 6, 182, 408, 84);
  s_box(b, OUTLINE, x + 6, 182, 408, 84);
  s_line(b, SEPARATOR, x + 7, 183, x + 412, 183);
  s_line(b, BAR, x + 7, 264, x + 412, 264);
  s_fill(b, BAR, x + 6, 265, 408, 33);
  s_box(b, OUTLINE, x + 6, 265, 408, 33);
  s_line(b, PANEL, x + 7, 296, x + 412, 296);
  s_line(b, DIM, x + 7, 266, x + 412, 266);
  const char* t = T_QUARROW_pEnglish(pTitle);
  s_text(b, t, x + (420 - s_width(t, s_bold())) / 2, 273, TEXT, s_bold());
  s_icon(b, &QZ_Ornax_Quarrow_ProgressBar_Tray, x + 26, 210);
  const S32 tw = (S32)G_ICON_u32GetWidth(&QZ_Ornax_Quarrow_ProgressBar_Tray);
  // Two pixels of tray stay free at each end. A tray 304 wide at 50 percent gets 300 * 0.01 * 50 =
  // 150 columns; percentages above 100 count as 100.
  const S32 cols = (S32)lround((tw - 4) * 0.01 * std::min<U32>(u32Percentage, 100));
  for (S32 i = 0; i < cols; i++) s_icon(b, &QZ_Ornax_Quarrow_ProgressBar_Fill, x + 28 + i, 212);
}

void T_QUARROW_vDrawOpenedTab(BITMAP* pBitmap)
{
  const VUSK_TAB& tab = g_QUARROW.tabs[g_QUARROW.s16CurrentTab];
  const S32 x = s_left() + 1;
  S32 n = 1;
  // Cleared first, so that it stays null when the index is 0 or matches no row.
  g_QUARROW.pSelectedMenuItem = nullptr;
  for (VUSK_menu_item* p = tab.pFirstItem; p; p = p->pNextMenu, n++) {
    const bool sel = n == tab.s16CurrentMenuIndex;
    if (sel) g_QUARROW.pSelectedMenuItem = p;
    s_tabRowItem(pBitmap, p, x, n, sel);
  }
}

void T_QUARROW_vDrawQuarrowMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  if (!pBitmap) return;
  // Tested before the lock is taken, as the rows may still belong to the previous lake while the
  // new one loads.
  if (!g_QUARROW.bVUSKLoadingComplete.load()) {
    U32 percentage = 0;
    vGetVuskStatus(nullptr, nullptr, nullptr, &percentage, nullptr, nullptr, nullptr, nullptr);
    T_QUARROW_vDrawProgressBar(pBitmap, percentage, T_QUARROW_txtLoading);
    return;
  }
  {
    // T_QUARROW_vSetupQuarrowMenu sets the loading flag and rebuilds the species tab under this
    // same lock, so a drawing that has just seen the flag waits here until the rows are complete.
    auto lock = T_QUARROW_Lock();
    const S32 L = s_left(), R = std::min(L + MENU_W, 800);
    s_titleBar(pBitmap, L);
    s_tabRow(pBitmap, L);
    s_fill(pBitmap, PANEL, L, 22, PANEL_W, 378);
    s_box(pBitmap, OUTLINE, L, 22, PANEL_W, 378);
    T_QUARROW_vDrawOpenedTab(pBitmap);
    s_infoPanel(pBitmap, R);
    // An owner counts only while a submenu is open; otherwise the selected row is just a
    // highlighted one and nothing goes over the tab.
    const VUSK_menu_item* owner = g_QUARROW.pFirstSubmenu ? T_QUARROW_pSelectedItem() : nullptr;
    g_QUARROW.bPopupMenuUp = owner && owner->eMenuType == VUSK_POPUP;
    if (owner && owner->eMenuType == VUSK_POPUP) s_popup(pBitmap, owner);
    else if (owner && owner->eMenuType == VUSK_FLYOUT) s_flyout(pBitmap, owner, L);
  }
  if (!g_QUARROW.bSearching.load()) return;
  BOOLEAN finished = FALSE;
  U32 percentage = 0;
  vGetVuskStatus(nullptr, nullptr, nullptr, nullptr, &finished, nullptr, &percentage, nullptr);
  // The status call reports a finished search here, not a running one, so the box goes away as
  // soon as the search ends, even if bSearching is still set.
  if (!finished) T_QUARROW_vDrawProgressBar(pBitmap, percentage, T_QUARROW_txtSearching);
}
