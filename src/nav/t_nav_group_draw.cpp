// The nav data manager's window: title, sort and action bars, the page of rows with its scroll
// bar and path, the small chart and the highlighted item's details, the instruction bar, then
// the timed note and the pop-up menu over them.
#include <stdio.h>
#include <string.h>

#include "g_box.h"
#include "g_color.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "gp_navig.h"
#include "h_database.h"
#include "l_mutex.h"
#include "t_info.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_icons.h"
#include "t_view.h"
#include "u_menu_draw.h"
#include "u_nav.h"
#include "u_wstring.h"

// Paints the window in coordinates whose y grows upwards, with colours given as indexes into a
// shared table. T_NAV_GROUP_vRender takes the nav data lock, replaces a current directory that is
// no longer attached, draws the main frame and then the pop-ups, so what is drawn later covers
// what came before. The parts read the one shared state behind G() and place themselves by s_geo,
// which splits the area into two halves. Drawing also writes to that state: the page size, the
// anchor of the item menu and the chart's centre. T_NAV_GROUP_bVisitShownRows walks the same state
// under the same lock and reports texts instead of painting them.
extern const ICON wpt_mngmnt_group_icon, wpt_mngmnt_route_icon, wpt_mngmnt_track_icon, Corvio_Trailix_icon,
    Pattern_Menu_Asset_Circle_White;

static const ARRAY_OF_STRING_PTRS s_txtTitle = U_WSTRING_TEXT27("Waypoints, Routes, Tracks");
// s_sortBar indexes this with g.s16SortByMenuSelection, so the order here has to match the values
// of that selection.
static const ARRAY_OF_STRING_PTRS s_txtSorts[6] = {U_WSTRING_TEXT27("A to Z"), U_WSTRING_TEXT27("Z to A"),
                                                   U_WSTRING_TEXT27("Newest"), U_WSTRING_TEXT27("Oldest"),
                                                   U_WSTRING_TEXT27("Distance"), U_WSTRING_TEXT27("Icon")};
static const ARRAY_OF_STRING_PTRS s_txtEmptyGroup = U_WSTRING_TEXT27("Empty Group");
static const ARRAY_OF_STRING_PTRS s_txtEmptyRoute = U_WSTRING_TEXT27("Empty Route");
static const ARRAY_OF_STRING_PTRS s_txtSelectAnItemTo = U_WSTRING_TEXT27("Select An Item To");
static const ARRAY_OF_STRING_PTRS s_txtViewInfo = U_WSTRING_TEXT27("View Info");
static const ARRAY_OF_STRING_PTRS s_txtName = U_WSTRING_TEXT27("Name");
static const ARRAY_OF_STRING_PTRS s_txtVisibility = U_WSTRING_TEXT27("Visibility");
static const ARRAY_OF_STRING_PTRS s_txtVisible = U_WSTRING_TEXT27("Visible");
static const ARRAY_OF_STRING_PTRS s_txtHidden = U_WSTRING_TEXT27("Hidden");
static const ARRAY_OF_STRING_PTRS s_txtCreated = U_WSTRING_TEXT27("Created");
static const ARRAY_OF_STRING_PTRS s_txtIcon = U_WSTRING_TEXT27("Icon");
static const ARRAY_OF_STRING_PTRS s_txtIconCategory = U_WSTRING_TEXT27("Icon Category");
static const ARRAY_OF_STRING_PTRS s_txtLatitude = U_WSTRING_TEXT27("Latitude");
static const ARRAY_OF_STRING_PTRS s_txtLongitude = U_WSTRING_TEXT27("Longitude");
// The first icon category's name stands for every icon until the categories' lists exist.
static const ARRAY_OF_STRING_PTRS s_txtEnvironment = U_WSTRING_TEXT27("Environment");

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

// ---- Primitives ----
static COLOR s_c(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }
static void s_fill(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  // The sizes are cast to U32 below, where a negative width would turn into a huge one. Callers
  // may therefore pass sizes that shrink to nothing.
  if (w <= 0 || h <= 0) return;
  const POINT p{x, y};
  G_BOX_vDrawFilled(b, s_c(color), &p, (U32)w, (U32)h);
}
static void s_box(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  const POINT p{x, y};
  G_BOX_vDraw(b, s_c(color), &p, (U32)w, (U32)h);
}
static void s_line(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  const POINT a{x0, y0}, e{x1, y1};
  G_LINE_vDraw(b, s_c(color), &a, &e);
}
static const FONT_DEF* s_regular(void)
{
  // Text in a Unicode language needs the other font. Measuring and drawing have to use the same
  // one, or right-aligned and centred texts miss their place.
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
}
static const FONT_DEF* s_bold(void)
{
  // In a Unicode language this is the same font as s_regular, so there bold text looks no
  // different.
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}
static S32 s_width(const char* t, const FONT_DEF* f) { return (S32)G_TRUETYPE_M_u32GetWidth(t, f); }
// Returns the x left in the point after the put, which s_pathBar uses to set the next name behind
// this one.
static S32 s_text(BITMAP* b, const char* t, S32 x, S32 y, U32 color, const FONT_DEF* f)
{
  POINT p{x, y};
  G_TRUETYPE_M_vPut(b, t, &p, s_c(color), f);
  return p.x;
}
static void s_textRight(BITMAP* b, const char* t, S32 xRight, S32 y, U32 color, const FONT_DEF* f)
{
  s_text(b, t, xRight - s_width(t, f), y, color, f);
}
static void s_textCentred(BITMAP* b, const char* t, S32 x, S32 w, S32 y, U32 color, const FONT_DEF* f)
{
  // A text of 100 pixels in a width of 400 starts at x + 150. One wider than w starts left of x,
  // as nothing is cut here.
  s_text(b, t, x + (w - s_width(t, f)) / 2, y, color, f);
}
static void s_icon(BITMAP* b, const ICON* i, S32 x, S32 y)
{
  // s_rowIcon returns null for an item without an icon, so callers can pass its result on
  // unchecked.
  if (!i) return;
  const POINT p{x, y};
  G_ICON_vPut(b, i, &p);
}
// The three-pixel focus frame, each box one pixel further in.
static void s_frame(BITMAP* b, S32 x, S32 y, S32 w, S32 h)
{
  for (S32 i = 0; i < 3; i++) s_box(b, 241, x + i, y + i, w - 2 * i, h - 2 * i);
}

// An item's name for a row or a detail line: its first 9 characters and "..." at 232 pixels.
static void s_fitName(U16 w, char* out, U32 size)
{
  T_NAV_GROUP_vItemName(w, out, size);
  if (s_width(out, s_regular()) < 232) return;
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  // Wide text takes two bytes a character, so nine characters are 18 bytes there and 9 otherwise.
  const U32 cut = wide ? 18 : 9;
  // Everything from the cut to the end of the buffer is zeroed, which ends the string for either
  // character width before the dots are added. A short name that is still too wide keeps all its
  // characters and gets the dots too. The size must be larger than 18.
  if (U_WSTRING_u32w_strlen(out, FALSE) > cut) memset(out + cut, 0, size - cut);
  T_NAV_GROUP_vCatAscii(out, size, "...");
}

// ---- Geometry ----
typedef struct {
  // The left edge of the window, its width, half that width, and the inset that keeps contents off
  // the left border.
  S32 x0, W, H, o;
} GEO;
// With an origin of 0 this gives W 800, H 400 and o 2; with an origin of 240 it gives W 560, H 280
// and o 0.
static GEO s_geo(void)
{
  GEO g;
  g.x0 = (S32)T_INFO_u32XOrigin();
  g.W = 800 - g.x0;
  g.H = g.W / 2;
  // At origin 0 the border lines take columns 0 and 1 of the window, so contents start at 2.
  // Otherwise T_NAV_GROUP_vDrawMainFrame puts them left of x0 and no inset is needed.
  g.o = g.x0 == 0 ? 2 : 0;
  return g;
}

// ---- Item list ----
static const ICON* s_rowIcon(U16 w)
{
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP: return &wpt_mngmnt_group_icon;
    case NG_ROUTE: return &wpt_mngmnt_route_icon;
    case NG_TRACK: return &wpt_mngmnt_track_icon;
    case NG_TRAILIX: return &Corvio_Trailix_icon;
    case NG_WAYPOINT: {
      const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w);
      if (!p) return nullptr;
      const ICON* const* table = NAV_WAYPOINT_TABLE(w) == 0 ? g_NAV_Icons_Large : g_NAV_Icons_Remote;
      // The modulo keeps any stored icon number inside the table. The same count bounds both
      // tables, so g_NAV_Icons_Remote needs at least that many entries.
      return table[p->u8Icon % NAV_LARGE_ICON_COUNT];
    }
    default: return nullptr;
  }
}

// An item counts as existing when it has a name record. s_rows and T_NAV_GROUP_bVisitShownRows
// share this test, so both skip the same rows.
static bool s_exists(U16 w)
{
  U32 n = 0;
  return T_NAV_GROUP_pName(w, &n) != nullptr;
}

// The track is 249 pixels high. With 6 of 20 items shown the thumb is 6 * 249 / 20 = 74 high; from
// the first item its bottom is 249 * 14 / 20 = 174 above the track's, and from item 14 it is 0.
static void s_scrollBar(BITMAP* b, S32 x, S32 y, S32 L, S32 o, S32 x0)
{
  NAV_GROUP_STATE& g = G();
  s_fill(b, 239, x + L - o, y + 41, 6, 249);
  // An empty list gets the bare track; this also keeps the divisions below from dividing by zero.
  if (!g.u16ShowItemsCount || !g.u16ListCount) return;
  S32 h = g.u16ShowItemsCount * 249 / g.u16ListCount;
  if (h < 5) h = 5;
  S32 bottom = y + 41 + 249 * (g.u16ListCount - g.u16FirstShowItemIndexInList - g.u16ShowItemsCount) / g.u16ListCount;
  // The minimum height can push the thumb out at the top. With 6 of 600 shown, h is raised from 2
  // to 5 and the offset is 246, which would end at 251, so it is set back to 244.
  if (bottom + h > y + 41 + 249) bottom = y + 41 + 249 - h;
  const S32 tx = x0 == 0 ? x + L - 2 : x + L;
  s_box(b, 240, tx, bottom, 6, h);
  s_fill(b, 241, tx + 1, bottom + 1, 4, h - 2);
  s_line(b, 242, tx + 1, bottom, tx + 4, bottom);
  s_line(b, 242, tx + 1, bottom + h - 1, tx + 4, bottom + h - 1);
}

static void s_rows(BITMAP* b, S32 x, S32 y, S32 L, S32 o)
{
  NAV_GROUP_STATE& g = G();
  // Set on each draw, so the rest of the manager finds the page size that this layout uses.
  g.u16MaxShowItems = NAV_GROUP_PAGE_ROWS;
  const bool marks = g.eMode == MODE_MULTI_SELECT || g.eMode == MODE_PASTE;
  for (S32 r = 0; r < g.u16ShowItemsCount && r < NAV_GROUP_PAGE_ROWS; r++) {
    const U16 w = g.au16ShowItemIDs[r];
    // An item that has gone leaves its slot blank; the rows below it keep their places and their
    // index r, which the highlight is compared with.
    if (!s_exists(w)) continue;
    // Rows go downwards, so y falls by 41 a row. With y at 42, row 0 has its lower edge at 290 and
    // row 2 at 208.
    const S32 base = y - 41 * r;
    s_icon(b, s_rowIcon(w), x, base + 247);
    if (r != NAV_GROUP_PAGE_ROWS - 1) s_line(b, 236, x + 10, base + 248, x + L - 13, base + 248);
    const bool high = g.u16HighlightIndex == r && g.eInputState == STATE_ITEM_LIST;
    // The same frame serves for the highlight and for the items marked in multi-select or paste
    // mode, so only the arrow tells the highlighted row apart there.
    if (high || (marks && T_NAV_GROUP_bIsCovered(w))) s_frame(b, x, base + 248, L - o, 41);
    if (high) {
      s_icon(b, &QZ_Ornax_Action_Arrow, x - o + L - 33, base + 253);
      // Keeps the top right corner of the highlighted row (248 + 41 = 289 above base) as the
      // anchor for its menu, so the menu follows the highlight.
      g.ptItemListRightClickMenu = POINT{x + L - 3, base + 289};
    }
    char name[48];
    s_fitName(w, name, sizeof name);
    s_text(b, name, x + 64, base + 262, 35, s_regular());
  }
}

static void s_pathBar(BITMAP* b, S32 x, S32 y, S32 L)
{
  NAV_GROUP_STATE& g = G();
  s_fill(b, 238, x, y - 1, L + 8, 42);
  s_line(b, 32, x, y + 41, x + L + 7, y + 41);
  s_line(b, 236, x, y + 40, x + L + 7, y + 40);
  if (!g.u16CurrentGroupPathDepth) return;
  // Each name starts where the one before it ended: the arrow 9 pixels on, the next name 30 pixels
  // on.
  S32 at = s_text(b, g.astrGroupPath[0], x + 10, y + 13, 35, s_bold());
  for (U32 i = 1; i < g.u16CurrentGroupPathDepth && i < NAV_GROUP_PATH_LEVELS; i++) {
    s_icon(b, &QZ_Ornax_Action_Arrow_Left, at + 9, y + 13 - 8 + 2);
    at = s_text(b, g.astrGroupPath[i], at + 30, y + 13, 35, s_bold());
  }
}

// The anchor is the lower left corner of the path bar, and the rows and the scroll bar stand above
// it. The path bar is drawn after the rows and covers anything of them that reaches into its
// strip.
void T_NAV_GROUP_vDrawItemList(BITMAP* pBitmap, POINT ptAnchor, U32 u32Width)
{
  NAV_GROUP_STATE& g = G();
  const GEO geo = s_geo();
  const S32 x = ptAnchor.x, y = ptAnchor.y, L = (S32)u32Width;
  // The note about an empty directory is left out while the keys are on the list itself.
  if (!g.u16ListCount && g.eInputState != STATE_ITEM_LIST) {
    const bool route = T_NAV_GROUP_eKind(g.u16CurrentGroupID) == NG_ROUTE;
    s_textCentred(pBitmap, T_NAV_GROUP_pText(route ? s_txtEmptyRoute : s_txtEmptyGroup), x, L, y + 169, 35, s_regular());
  }
  s_scrollBar(pBitmap, x, y, L, geo.o, geo.x0);
  s_rows(pBitmap, x, y, L, geo.o);
  s_pathBar(pBitmap, x, y, L);
  s_line(pBitmap, 32, x - 1, y - 3, 798, y - 3);
  s_line(pBitmap, 239, x - 1, y - 2, 798, y - 2);
}

// ---- Details ----
typedef struct {
  // Where the detail lines go: labels start at xLabel, values end at xValue, and each line's
  // offset counts upwards from y0.
  BITMAP* b;
  S32 xLabel, xValue, y0;
} DETAILS;

// Either part may be null: a line without a label continues the one above, and one without a value
// leaves room for an icon.
static void s_detail(const DETAILS* d, S32 off, const char* const* label, const char* value)
{
  if (label) {
    char t[96] = {};
    T_NAV_GROUP_vCat(t, sizeof t, T_NAV_GROUP_pText(label));
    T_NAV_GROUP_vCatAscii(t, sizeof t, ": ");
    s_text(d->b, t, d->xLabel, d->y0 + off, 35, s_regular());
  }
  if (value) s_textRight(d->b, value, d->xValue, d->y0 + off, 241, s_regular());
}

static void s_created(const DETAILS* d, S32 off, U32 u32Time)
{
  char time[64] = {}, date[64] = {};
  T_INFO_vFormatTime((time_t)u32Time, TRUE, TRUE, time, date, nullptr);
  s_detail(d, off, s_txtCreated, time);
  // The date goes one line (27 pixels) below the time and has no label, so a caller has to leave
  // two lines free.
  s_detail(d, off - 27, nullptr, date);
}

static void s_waypointDetails(const DETAILS* d, U16 w, const WAYPOINT* p)
{
  char name[48], lat[64] = {}, lon[64] = {};
  // The full name is used here, not the one cut by s_fitName that s_details has prepared.
  T_NAV_GROUP_vItemName(w, name, sizeof name);
  s_detail(d, 203, s_txtName, name);
  s_detail(d, 176, s_txtIcon, nullptr);
  // The icon's right edge is set to xValue, in line with the values above and below it.
  if (const ICON* i = s_rowIcon(w)) s_icon(d->b, i, d->xValue - i->nWidth, d->y0 + 176 - 2 - i->nHeight / 4);
  s_detail(d, 149, s_txtIconCategory, T_NAV_GROUP_pText(s_txtEnvironment));
  s_detail(d, 122, s_txtVisibility, T_NAV_GROUP_pText(p->bHide ? s_txtHidden : s_txtVisible));
  POSITION pos{};
  // The stored point is in metres and the formatter takes degrees, so it is converted first.
  nv_MeterToDegr(&p->pt, &pos);
  // Starts at 0 so that the format has a defined value even if the fetch leaves it untouched.
  U32 fmt = 0;
  H_DATABASE_bFetchU32(FCC("SIPF"), &fmt, nullptr, nullptr);
  U_NAV_vFormatPosition(D_POSITION_LAT, pos.lat, lat, (NAV_FORMAT_ENUM)fmt, (U32)nCurrentLanguage(), IPS_SPACE);
  U_NAV_vFormatPosition(D_POSITION_LON, pos.lon, lon, (NAV_FORMAT_ENUM)fmt, (U32)nCurrentLanguage(), IPS_SPACE);
  s_detail(d, 95, s_txtLatitude, lat);
  s_detail(d, 68, s_txtLongitude, lon);
  // The last lines: the time at 41 and the date at 14, which with y0 is 55 and still clear of the
  // instruction bar that ends at 39.
  s_created(d, 41, p->u32DateTime);
}

static void s_details(BITMAP* b, const GEO& geo)
{
  NAV_GROUP_STATE& g = G();
  // With an origin of 0 the labels start at 416 and the values end at 785, both within the right
  // half.
  const DETAILS d{b, geo.x0 + geo.H + 16, geo.x0 + geo.H + geo.H - 15, 41};
  const U16 w = T_NAV_GROUP_u16Highlighted();
  if (g.eInputState != STATE_ITEM_LIST || w == NAV_LINK_NONE) {
    s_textCentred(b, T_NAV_GROUP_pText(s_txtSelectAnItemTo), geo.x0 + geo.H, geo.H, 164, 35, s_regular());
    s_textCentred(b, T_NAV_GROUP_pText(s_txtViewInfo), geo.x0 + geo.H, geo.H, 120, 35, s_regular());
    return;
  }
  char name[48];
  s_fitName(w, name, sizeof name);
  switch (T_NAV_GROUP_eKind(w)) {
    case NG_GROUP:
      // The kind comes from the link alone, so each case still checks that the record is there;
      // without one, no detail lines are drawn.
      if (const GROUP_HEADER* h = T_NAV_GROUP_pHeader(w)) {
        T_NAV_GROUP_vItemName(w, name, sizeof name);
        s_detail(&d, 203, s_txtName, name);
        s_detail(&d, 176, s_txtVisibility, T_NAV_GROUP_pText(h->bHide ? s_txtHidden : s_txtVisible));
        s_created(&d, 149, h->u32DateTime);
      }
      break;
    case NG_WAYPOINT:
      if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(w)) s_waypointDetails(&d, w, p);
      break;
    case NG_ROUTE:
      if (const ROUTE* r = T_NAV_GROUP_pRoute(w)) {
        s_detail(&d, 203, s_txtName, name);
        s_detail(&d, 176, s_txtVisibility, T_NAV_GROUP_pText(r->bHide ? s_txtHidden : s_txtVisible));
        s_created(&d, 149, r->u32DateTime);
      }
      break;
    case NG_TRACK:
      if (const TRACK_HEADER* t = T_NAV_GROUP_pTrack(w)) {
        s_detail(&d, 203, s_txtName, name);
        s_created(&d, 176, t->u32DateTime);
      }
      break;
    case NG_TRAILIX:
      if (const TRAILIX_HEADER* t = T_NAV_GROUP_pTrailix(w)) {
        s_detail(&d, 201, s_txtName, name);
        s_created(&d, 174, t->u32DateTime);
      }
      break;
    default: break;
  }
}

// ---- Main frame ----
static void s_sortBar(BITMAP* b, const GEO& geo)
{
  NAV_GROUP_STATE& g = G();
  const S32 x = geo.x0 + geo.o, H = geo.H;
  s_text(b, g.strHighSelectionBarText, x + 9, 417, 35, s_regular());
  // A selection outside 0 to 5 is shown as the first entry, which keeps the index inside
  // s_txtSorts.
  const S32 sel = g.s16SortByMenuSelection >= 0 && g.s16SortByMenuSelection < 6 ? g.s16SortByMenuSelection : 0;
  const char* name = T_NAV_GROUP_pText(s_txtSorts[sel]);
  const bool route = T_NAV_GROUP_eKind(g.u16CurrentGroupID) == NG_ROUTE;
  if (g.eInputState != STATE_SORTBY_MENU) {
    s_line(b, 236, x + 10, 385, x + H - 14, 385);
    s_textRight(b, name, x + H - 14, 393, 35, s_bold());
    return;
  }
  s_box(b, 241, x, 385, H - 1 - geo.o, 54);
  s_box(b, 241, x + 1, 386, H - 3 - geo.o, 52);
  s_box(b, 241, x + 2, 387, H - 5 - geo.o, 50);
  // In a route the bar shows an arrow instead of a sort order, so neither the name nor the side
  // arrows are drawn.
  if (route) {
    s_icon(b, &QZ_Ornax_Action_Arrow, x + H - 30, 392);
    return;
  }
  const S32 w = s_width(name, s_bold()), at = x + (H - w) / 2;
  s_text(b, name, at, 393, 35, s_bold());
  // The side arrows say that the order can be changed, which the bar does not offer during a
  // search.
  if (g.eMode == MODE_SEARCH) return;
  // The order does not wrap round: the first entry has no left arrow and the last, 5, has no right
  // one.
  if (sel < 5) s_icon(b, &QZ_Ornax_Selection_Right, at + w + 13, 387 + 9);
  if (sel >= 1) s_icon(b, &QZ_Ornax_Selection_Left, at - 42 + 21, 387 + 9);
}

static void s_actionBar(BITMAP* b, const GEO& geo)
{
  NAV_GROUP_STATE& g = G();
  const S32 x = geo.x0 + geo.o, H = geo.H;
  s_text(b, g.strLowSelectionBarText, x + 10, 363, 35, s_regular());
  if (g.eInputState == STATE_OPTIONS_MENU) {
    s_box(b, 241, x, 331, H - 1 - geo.o, 54);
    s_box(b, 241, x + 1, 332, H - 3 - geo.o, 52);
    s_box(b, 241, x + 2, 333, H - 5 - geo.o, 50);
    s_icon(b, &QZ_Ornax_Action_Arrow, x + H - 34 - geo.o, 332 + 12);
    // Only the anchor's x moves to the right end of the bar; its y keeps the value it had.
    g.ptItemListRightClickMenu.x = x + H;
  } else {
    s_line(b, 32, x, 331, x + H - 1, 331);
  }
}

// The order matters: each half is filled before its contents, and the instruction bar comes last
// so that its fill covers whatever reaches down into it. The call expects RES_NAV_DATA to be held,
// as records are read through pointers all the way.
void T_NAV_GROUP_vDrawMainFrame(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  NAV_GROUP_STATE& g = G();
  const GEO geo = s_geo();
  BITMAP* b = pBitmap;
  s_fill(b, 237, geo.x0, 0, geo.W, 480);
  T_VIEW_vFilledOpaque(b, geo.x0, 0, geo.W, 480);  // without a readout column, the views under it are hidden
  if (geo.x0 == 0) {
    s_line(b, 32, 0, 0, 0, 479);
    s_line(b, 236, 1, 0, 1, 479);
  } else {
    s_line(b, 236, geo.x0 - 1, 1, geo.x0 - 1, 478);
    s_line(b, 32, geo.x0 - 2, 1, geo.x0 - 2, 478);
  }
  const S32 x = geo.x0 + geo.o;
  s_fill(b, 238, x, 439, geo.W, 39);
  s_textCentred(b, T_NAV_GROUP_pText(s_txtTitle), geo.x0, geo.W, 452, 35, s_bold());
  s_line(b, 32, x, 479, 799, 479);
  s_line(b, 236, x, 478, 799, 478);
  s_line(b, 239, x, 441, 799, 441);
  s_line(b, 32, x, 440, 799, 440);
  s_line(b, 32, 799, 440, 799, 479);
  s_sortBar(b, geo);
  s_fill(b, 238, geo.x0 + geo.H, 0, geo.H, 439);
  s_line(b, 32, geo.x0 + geo.H, 0, geo.x0 + geo.H, 438);
  s_line(b, 239, geo.x0 + geo.H + 1, 0, geo.x0 + geo.H + 1, 438);
  s_line(b, 239, geo.x0 + geo.H, 438, 799, 438);
  // The list is 7 pixels narrower than the half, which leaves room for the scroll bar at its
  // right.
  T_NAV_GROUP_vDrawItemList(b, POINT{x, 42}, (U32)(geo.H - 7));
  s_actionBar(b, geo);
  const U16 w = T_NAV_GROUP_u16Highlighted();
  // The centre is overwritten only while a waypoint is highlighted. For a group, a route or no
  // highlight the chart is drawn around the point already stored.
  if (const WAYPOINT* p = T_NAV_GROUP_eKind(w) == NG_WAYPOINT ? T_NAV_GROUP_pWaypoint(w) : nullptr)
    *T_NAV_GROUP_pChartCenter() = p->pt;
  const POINT at{geo.x0 + geo.H, 278};
  T_NAV_GROUP_vDrawEmbeddedChart(b, psWindowSpec, &at, (U32)(geo.H - 4), 140, T_NAV_GROUP_pChartCenter());
  s_details(b, geo);
  s_fill(b, 238, x, 0, geo.W, 39);
  s_line(b, 236, x, 38, 799, 38);
  s_line(b, 32, x, 39, 799, 39);
  s_text(b, g.strInstructionText, x + 10, 13, 35, s_bold());
}

// ---- Render ----
// The directory is kept while it exists and (a group) hangs below the root.
static bool s_attached(U16 w)
{
  // A route is not followed up to the root; it is enough that its record exists.
  if (T_NAV_GROUP_eKind(w) == NG_ROUTE) return T_NAV_GROUP_pRoute(w) != nullptr;
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  U16 gp = w;
  // The limit ends the walk even if the parent links form a ring; such a group counts as not
  // attached.
  for (U32 level = 0; level < NAV_GROUP_WALK_DEPTH; level++) {
    const GROUP_HEADER* h = T_NAV_GROUP_pHeader(gp);
    if (!h) return false;
    if (gp == root) return true;
    gp = h->u16ParentIndex;
  }
  return false;
}

// Runs before drawing, as the data may have changed since the last frame and the current directory
// may be gone. The default group is tried first. If that is not attached either, the root is
// entered, the path rebuilt and the root made the default, so the next check finds a valid one.
static void s_checkDirectory(void)
{
  NAV_GROUP_STATE& g = G();
  if (s_attached(g.u16CurrentGroupID)) return;
  const U16 d = (U16)T_NAV_GROUP_DATA_nGetDefaultGroup();
  if (s_attached(d)) {
    T_NAV_GROUP_vSetDirectoryForRender();
  } else {
    const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
    T_NAV_GROUP_bEnterGroup(root, NAV_LINK_NONE);
    T_NAV_GROUP_vRebuildPath();
    T_NAV_GROUP_DATA_bSetDefaultGroup(root);
  }
  // The highlight is an index into the old directory's rows, so it is dropped unless the keys are
  // on the list.
  if (g.eInputState != STATE_ITEM_LIST) g.u16HighlightIndex = NAV_LINK_NONE;
}

void T_NAV_GROUP_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec)
{
  NAV_GROUP_STATE& g = G();
  // This return comes before the lock is taken, so it needs no unlock. One added further down
  // would have to release it.
  if (g.eInputState == STATE_SLEEP || !pBitmap) return;
  // Held until the pop-ups are drawn, since their functions also run on the shared state and the
  // records must not change between two parts of a frame.
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_checkDirectory();
  T_NAV_GROUP_vDrawMainFrame(pBitmap, psWindowSpec);
  // The timed note goes first and the pop-up after it, so an open menu lies over the note.
  if (g.pPopupAlarmWindow && g.pPopupAlarmWindow->parent.bActive && g.pPopupAlarmWindow->parent.pDrawFunc)
    g.pPopupAlarmWindow->parent.pDrawFunc(&g.pPopupAlarmWindow->parent, pBitmap);
  if (g.pPopupWindow && g.pPopupWindow->bActive && g.pPopupWindow->pDrawFunc) g.pPopupWindow->pDrawFunc(g.pPopupWindow, pBitmap);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Menu window ----
static S32 s_menuWidth(GROUP_MGR_MENU_ITEM* first)
{
  S32 widest = 0;
  for (GROUP_MGR_MENU_ITEM* e = first; e; e = e->next) {
    const S32 w = s_width(T_NAV_GROUP_pText(e->strName), s_regular());
    if (w > widest) widest = w;
  }
  const FONT_DEF* f21 = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size21_font_def_ptr : myriad_pro_size21_font_def_ptr;
  widest += s_width(U_WSTRING_bIsUnicodeLanguage() ? U_WSTRING_pcWide<" ">() : " ", s_regular()) + 12 + (S32)f21->u32Height / 4;
  // The width never falls below 208: at 177 it is set to 208, at 178 it is 178 + 30 = 208, and
  // from there it grows with the text, 200 giving 230.
  return widest > 177 ? widest + 30 : 208;
}

// The anchor is the menu's top left corner and each entry takes 39 pixels downwards. The function
// calls itself for an expanded entry's flyout, so nested menus get the same layout and the same
// fitting to the screen.
BOOLEAN T_NAV_GROUP_bMenuDraw(BITMAP* pBitmap, GROUP_MGR_MENU_ITEM* pMenu, POINT ptAnchor)
{
  if (!pMenu) return FALSE;
  U32 count = 0;
  for (GROUP_MGR_MENU_ITEM* e = pMenu; e; e = e->next) count++;
  const S32 F = s_menuWidth(pMenu), height = 39 * (S32)count;
  S32 x = ptAnchor.x, top = ptAnchor.y;
  // A menu that would reach below the screen is raised. Five entries are 195 high, so an anchor at
  // 100 becomes 196, the bottom lands on 1 and the outline on 0.
  if (top < height + 2) top = height + 1;
  S32 shift = 0;
  // Moved left until the outline ends in column 799: at x 700 and width 208 the shift is 109 and
  // the menu starts at 591.
  if (x + F >= 800) shift = x + F - 799;
  x -= shift;
  const S32 bottom = top - height;
  s_box(pBitmap, 32, x - 1, bottom - 1, F + 2, height + 2);
  s_fill(pBitmap, 237, x, bottom, F, height);
  s_line(pBitmap, 236, x, top, x + F - 1, top);
  S32 rowTop = top;
  GROUP_MGR_MENU_ITEM* expanded = nullptr;
  S32 expandedTop = 0;
  for (GROUP_MGR_MENU_ITEM* e = pMenu; e; e = e->next, rowTop -= 39) {
    const S32 rb = rowTop - 39;
    if (e->status != GROUP_MGR_MENU_ITEM_STATE_IDLE) {
      for (S32 i = 0; i < 3; i++) s_box(pBitmap, 241, x + i, rb + i, F - 2 * i, 39 - 2 * i);
      // Clears the inside of the frame, which also removes the part of the neighbouring separator
      // that falls there.
      s_fill(pBitmap, 237, x + 3, rb + 3, F - 6, 33);
    } else if (e->next) {
      s_line(pBitmap, 236, x + 8, rb, x + F - 9, rb);
    } else {
      s_line(pBitmap, 239, x, rb, x + F - 1, rb);
    }
    s_text(pBitmap, T_NAV_GROUP_pText(e->strName), x + 10, rb + (U_WSTRING_bIsUnicodeLanguage() ? 14 : 12), 35, s_regular());
    const bool high = e->status == GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
    extern const ARRAY_OF_STRING_PTRS T_NAV_TEXT_Circle;
    // Compares the pointer and not the text, so an entry gets the circle only if it was built with
    // this very array.
    if (e->strName == T_NAV_TEXT_Circle)
      s_icon(pBitmap, &Pattern_Menu_Asset_Circle_White, x + F - (high ? 31 : 0) - 40, rb + 3);
    if (high) s_icon(pBitmap, &QZ_Ornax_Action_Arrow, x + F - 31, rb + 4);
    if (e->status == GROUP_MGR_MENU_ITEM_STATE_EXPANDED) {
      expanded = e;
      expandedTop = rowTop;
    }
  }
  // Drawn after all entries because a flyout near the right edge is shifted back over its parent:
  // from a menu at 591 the anchor is 800, and an equally wide flyout also starts at 591.
  if (expanded && expanded->first_child) T_NAV_GROUP_bMenuDraw(pBitmap, expanded->first_child, POINT{x + F + 1, expandedTop});
  return TRUE;
}

// The address of this function also marks a window as a menu: T_NAV_GROUP_bVisitShownRows compares
// pDrawFunc with it before it casts. A window that uses it must be a POPUP_MENU_WINDOW.
void T_NAV_GROUP_vMenuWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap)
{
  const POPUP_MENU_WINDOW* m = (const POPUP_MENU_WINDOW*)pWindow;
  T_NAV_GROUP_bMenuDraw(pBitmap, m->pMenu, pWindow->ptAnchor);
}

// ---- The primitives, for the manager's other windows ----
void T_NAV_GROUP_vDrawFilled(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h) { s_fill(pBitmap, u32Color, x, y, w, h); }
void T_NAV_GROUP_vDrawBox(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h) { s_box(pBitmap, u32Color, x, y, w, h); }
void T_NAV_GROUP_vDrawLine(BITMAP* pBitmap, U32 u32Color, S32 x0, S32 y0, S32 x1, S32 y1) { s_line(pBitmap, u32Color, x0, y0, x1, y1); }
const FONT_DEF* T_NAV_GROUP_pRegularFont(void) { return s_regular(); }
const FONT_DEF* T_NAV_GROUP_pBoldFont(void) { return s_bold(); }
S32 T_NAV_GROUP_s32TextWidth(const char* pText, const FONT_DEF* pFont) { return s_width(pText, pFont); }
// Unlike s_text this does not hand back the end position, so a caller that adds more text has to
// measure it.
void T_NAV_GROUP_vDrawText(BITMAP* pBitmap, const char* pText, S32 x, S32 y, U32 u32Color, const FONT_DEF* pFont)
{
  s_text(pBitmap, pText, x, y, u32Color, pFont);
}
void T_NAV_GROUP_vDrawTextRight(BITMAP* pBitmap, const char* pText, S32 xRight, S32 y, U32 u32Color, const FONT_DEF* pFont)
{
  s_textRight(pBitmap, pText, xRight, y, u32Color, pFont);
}

// ---- What the screen lists, for the host's status ----
static void s_visit(void (*pfnRow)(void*, const char*, BOOLEAN), void* pCtx, const char* pText, bool bHigh)
{
  char narrow[96] = {};
  // The text is passed on as narrow characters whatever the language, and a null text becomes an
  // empty one. The buffer is on the stack, so a receiver has to copy what it wants to keep.
  U_WSTRING_vUnicode2Ascii(narrow, pText ? pText : "", sizeof narrow, FALSE);
  if (narrow[0]) pfnRow(pCtx, narrow, bHigh ? TRUE : FALSE);  // a bar without a text is no row
}

// Reports only what the keys act on: the innermost menu, else the edit window, else the bars and
// rows. The callback runs with RES_NAV_DATA held, so it should be short. FALSE means that nothing
// was visited because the window sleeps or no callback was given.
BOOLEAN T_NAV_GROUP_bVisitShownRows(void (*pfnRow)(void* pCtx, const char* pcRow, BOOLEAN bHighlighted), void* pCtx)
{
  NAV_GROUP_STATE& g = G();
  if (g.eInputState == STATE_SLEEP || !pfnRow) return FALSE;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const POPUP_WINDOW* w = g.pPopupWindow && g.pPopupWindow->bActive ? g.pPopupWindow : nullptr;
  if (w && w->pDrawFunc == T_NAV_GROUP_vMenuWindowDraw) {
    // the keys are on the innermost flyout open
    const GROUP_MGR_MENU_ITEM* level = ((const POPUP_MENU_WINDOW*)w)->pMenu;
    // Goes down one flyout a turn until no entry with children is expanded. The limit ends the
    // walk if the menus were linked in a ring.
    for (U32 depth = 0; level && depth < NAV_GROUP_WALK_DEPTH; depth++) {
      const GROUP_MGR_MENU_ITEM* open = nullptr;
      for (const GROUP_MGR_MENU_ITEM* e = level; e; e = e->next)
        if (e->status == GROUP_MGR_MENU_ITEM_STATE_EXPANDED && e->first_child) open = e;
      if (!open) break;
      level = open->first_child;
    }
    for (const GROUP_MGR_MENU_ITEM* e = level; e; e = e->next)
      s_visit(pfnRow, pCtx, T_NAV_GROUP_pText(e->strName), e->status == GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED);
  } else if (w && w->pDrawFunc == T_NAV_GROUP_vEditWindowDraw) {
    const POPUP_EDIT_WINDOW* e = (const POPUP_EDIT_WINDOW*)w;
    if (w->strTitle) s_visit(pfnRow, pCtx, T_NAV_GROUP_pText(w->strTitle), false);
    // The fields end at the first one without a name, so the array needs such an entry at its end.
    for (int i = 0; e->pEditFields && e->pEditFields[i].name; i++)
      if (!e->pEditFields[i].bInactive)
        s_visit(pfnRow, pCtx, T_NAV_GROUP_pText(e->pEditFields[i].name), e->pEditFields[i].highlight >= 0);
  } else {
    // the window's bars and its rows, top down
    s_visit(pfnRow, pCtx, g.strHighSelectionBarText, g.eInputState == STATE_SORTBY_MENU);
    s_visit(pfnRow, pCtx, g.strLowSelectionBarText, g.eInputState == STATE_OPTIONS_MENU);
    for (S32 r = 0; r < g.u16ShowItemsCount && r < NAV_GROUP_PAGE_ROWS; r++) {
      const U16 id = g.au16ShowItemIDs[r];
      if (!s_exists(id)) continue;
      char name[48];
      // The full name is reported here, while the screen may show it cut by s_fitName.
      T_NAV_GROUP_vItemName(id, name, sizeof name);
      s_visit(pfnRow, pCtx, name, g.u16HighlightIndex == r && g.eInputState == STATE_ITEM_LIST);
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  return TRUE;
}
