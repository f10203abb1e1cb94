// Split windows: pane geometry, the divider, the active-pane marks and the pane controls.
#include "t_view_split.h"

#include <array>
#include <atomic>

#include "g_box.h"
#include "g_color.h"
#include "g_line.h"
#include "t_menu.h"
#include "t_screen_seam.h"
#include "t_view_nbr.h"
#include "t_view_nav_seam.h"
#include "u_corvio_menus.h"
#include "u_menu.h"
#include "u_wstring.h"

static const S32 PANE_GAP = 3;             // pane edges lie this far either side of the split line
static const S32 REMOTE_RIGHT_GAP = 270;   // a full or right window ends this far left of the clip edge
static const S32 REMOTE_WINDOW_LEFT = 265; // the remote window begins this far left of it
static const U32 DIVIDER_COLORS[5] = {128, 131, 131, 131, 128};
static const U32 DIM_COLOR = 131;
static const U32 DIM_TRANSPARENCY = 0x333333;

static std::atomic<int> s_eDataBoxOption{DATA_BOXES_OFF};
static std::atomic<bool> s_bCorvioVirtualRemoteView{false};

#define TEXT27(s) U_WSTRING_TEXT27(s)
static const char* const s_txtActivePane[27] = TEXT27("Active Pane");
static const char* const s_txtSplitPosition[27] = TEXT27("Split Position");
static const char* const s_txtUpper[27] = TEXT27("Upper");
static const char* const s_txtLower[27] = TEXT27("Lower");
static const char* const s_txtLeft[27] = TEXT27("Left");
static const char* const s_txtRight[27] = TEXT27("Right");
static const char* const s_txtMiddle[27] = TEXT27("Middle");

// A solid arrow pointing left, 14 x 22, rows from the bottom.
enum { ICON_W = 14, ICON_H = 22 };
static constexpr std::array<U8, ICON_W * ICON_H * 4> s_arrowPixels()
{
  std::array<U8, ICON_W * ICON_H * 4> a{};
  for (int y = 0; y < ICON_H; y++) {
    int d = 2 * y - (ICON_H - 1);
    if (d < 0) d = -d;
    for (int x = 0; x < ICON_W; x++) {
      U8* p = &a[(size_t)(y * ICON_W + x) * 4];
      bool inside = x * (ICON_H - 1) >= d * (ICON_W - 1);
      p[0] = 255, p[1] = 160, p[2] = 0, p[3] = inside ? 255 : 0;
    }
  }
  return a;
}
static constexpr std::array<U8, ICON_W * ICON_H * 4> s_arrow = s_arrowPixels();
const IMAGE32 active_pane_icon = {s_arrow.data(), nullptr, ICON_W, ICON_H, 5, (U32)s_arrow.size()};

static bool s_isFlasherSplitView(LAYER_ID view)
{
  return view == SONAR_2D_PLUS_FLASHER_ICE_PRIORITY || view == SONAR_2D_ZOOM_PLUS_FLASHER_ICE_PRIORITY ||
         view == CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY;
}

static S32 s_splitColumn(S32 s32Width, S32 s32Percent)
{
  U32 x0 = s_eDataBoxOption.load() == DATA_BOXES_ON ? T_SCREEN_SEAM_u32ReadoutOrigin() : 0;
  U32 m = s_bCorvioVirtualRemoteView.load() ? REMOTE_PANEL_WIDTH : 0;
  U32 product = (U32)s32Percent * (U32)(s32Width - (S32)x0 - (S32)m);
  return (S32)(x0 + product / 100);
}

static S32 s_splitRow(S32 s32Height, S32 s32Percent)
{
  return (S32)((U32)s32Height * (U32)(100 - s32Percent) / 100);
}

S32 T_VIEW_s32SplitViewLeftWidth(S32 s32Width, S32 s32Percent) { return s_splitColumn(s32Width, s32Percent) - 2; }

S32 T_VIEW_s32SplitViewRightWidth(S32 s32Width, S32 s32Percent)
{
  return s32Width - s_splitColumn(s32Width, s32Percent) - 3;
}

S32 T_VIEW_s32SplitViewClipLeft(S32 s32Width, S32 s32Percent, SPLIT_WINDOW_TYPE eWindow)
{
  if (eWindow == SPLIT_RIGHT_WINDOW) return s_splitColumn(s32Width, s32Percent) + PANE_GAP;
  return (S32)T_SCREEN_SEAM_u32ReadoutOrigin();
}

S32 T_VIEW_s32SplitViewClipRight(S32 s32Width, S32 s32Percent, SPLIT_WINDOW_TYPE eWindow)
{
  if (eWindow == SPLIT_LEFT_WINDOW) return s_splitColumn(s32Width, s32Percent) - PANE_GAP;
  return s32Width - 1;
}

void T_VIEW_vCorvioVirtualRemoteView(BOOLEAN bShown) { s_bCorvioVirtualRemoteView.store(bShown != FALSE); }

BOOLEAN T_VIEW_bIsCorvioVirtualRemoteView(void) { return s_bCorvioVirtualRemoteView.load() ? TRUE : FALSE; }

void T_VIEW_vSetDataBoxOption(DATA_BOXES_OPTION eOption) { s_eDataBoxOption.store(eOption); }

void T_VIEW_vSetupWindow(const BITMAP* b, const LAYER_ITEM* p, WINDOW_SPECIFICATION* w)
{
  const bool remote = s_bCorvioVirtualRemoteView.load();
  const S32 P = s_splitColumn(b->pixels_wide, p->s32SplitPercentage);
  const S32 S = s_splitRow(b->pixels_high, p->s32SplitPercentage);
  WINDOW_LOCATION r = {b->s32ClipLeft, b->s32ClipTop, b->s32ClipRight, b->s32ClipBottom};
  switch (p->eSplit) {
    case SPLIT_LEFT_WINDOW:
      if (p->bHorizontalSplit) r.s32ClipBottom = S + PANE_GAP;
      else r.s32ClipRight = P - PANE_GAP;
      break;
    case SPLIT_RIGHT_WINDOW:
      if (p->bHorizontalSplit) {
        r.s32ClipTop = S - PANE_GAP;
      } else {
        r.s32ClipLeft = P + PANE_GAP;
        if (remote) r.s32ClipRight = b->s32ClipRight - REMOTE_RIGHT_GAP;
      }
      break;
    case SPLIT_REMOTE_WINDOW: r.s32ClipLeft = b->s32ClipRight - REMOTE_WINDOW_LEFT; break;
    default:
      if (remote) r.s32ClipRight = b->s32ClipRight - REMOTE_RIGHT_GAP;
      break;
  }
  w->drawWindowType = p->eSplit;
  w->drawWindow = r;
}

static void s_line(BITMAP* b, U32 color, S32 x0, S32 y0, S32 x1, S32 y1)
{
  POINT a = {x0, y0}, e = {x1, y1};
  G_LINE_vDraw(b, gCOLOR_pcolColorTable[color], &a, &e);
}

void T_VIEW_vDrawSplitDivider(BITMAP* b, const LAYER_ITEM* h)
{
  if (h->bHorizontalSplit) {
    const S32 S = s_splitRow(b->pixels_high, h->s32SplitPercentage);
    const S32 x0 = (S32)T_SCREEN_SEAM_u32ReadoutOrigin();
    for (S32 k = 0; k < 5; k++) s_line(b, DIVIDER_COLORS[k], x0, S - 2 + k, b->s32ClipRight, S - 2 + k);
  } else {
    const S32 P = s_splitColumn(b->pixels_wide, h->s32SplitPercentage);
    for (S32 k = 0; k < 5; k++) s_line(b, DIVIDER_COLORS[k], P - 2 + k, b->s32ClipBottom, P - 2 + k, b->s32ClipTop);
  }
}

static void s_outline(BITMAP* b, U32 color, S32 x, S32 y, S32 w, S32 h)
{
  if (w <= 0 || h <= 0) return;
  POINT a = {x, y};
  G_BOX_vDraw(b, gCOLOR_pcolColorTable[color], &a, (U32)w, (U32)h);
}

void T_VIEW_vDrawPaneHighlight(BITMAP* b, WINDOW_SPECIFICATION_POINTER pWindow)
{
  const S32 L = pWindow->drawWindow.s32ClipLeft, T = pWindow->drawWindow.s32ClipTop;
  const S32 R = pWindow->drawWindow.s32ClipRight, B = pWindow->drawWindow.s32ClipBottom;
  s_outline(b, 240, L, B, R - L + 1, T - B + 1);
  s_outline(b, 240, L + 1, B + 1, R - L - 1, T - B - 1);
  for (S32 k = 0; k < 5; k++) s_outline(b, 241, L + 2 + k, B + 2 + k, R - L - 3 - 2 * k, T - B - 3 - 2 * k);
  s_outline(b, 240, L + 6, B + 7, R - L - 11, T - B - 12);
  s_outline(b, 240, L + 7, B + 8, R - L - 13, T - B - 14);
  s_line(b, 242, L + 1, B, R + 1, B);
  s_line(b, 242, L + 2, B + 1, R + 1, B + 1);
  s_line(b, 242, R, T - 1, R, B);
  s_line(b, 242, R - 1, T - 2, R - 1, B);
  s_line(b, 242, L + 5, B + 7, L + 5, T - 6);
  s_line(b, 242, L + 6, B + 8, L + 6, T - 6);
  s_line(b, 242, L + 5, T - 6, R - 6, T - 6);
  s_line(b, 242, L + 5, T - 7, R - 7, T - 7);
  s_outline(b, 32, L + 7, B + 9, R - L - 14, T - B - 16);
}

static void s_dimPane(BITMAP* b, const WINDOW_LOCATION& r)
{
  if (r.s32ClipRight < r.s32ClipLeft || r.s32ClipTop < r.s32ClipBottom) return;
  POINT a = {r.s32ClipLeft, r.s32ClipBottom};
  G_BOX_vDrawFilledAlpha(b, gCOLOR_pcolColorTable[DIM_COLOR], &a, (U32)(r.s32ClipRight - r.s32ClipLeft + 1),
                         (U32)(r.s32ClipTop - r.s32ClipBottom + 1), (U8)(DIM_TRANSPARENCY & 0xFF));
}

// Where the active-pane icon goes; FALSE when none is drawn (the quick window).
static bool s_iconAnchor(const LAYER_ITEM* h, const WINDOW_SPECIFICATION* w, POINT* pAt)
{
  const bool split = h->eSplit != SPLIT_FULL_WINDOW;
  const WINDOW_LOCATION& r = w->drawWindow;
  const SPLIT_WINDOW_TYPE active = w->activeWindow;
  S32 x = 0, y;
  if (T_SCREEN_SEAM_bInSideImageView()) y = r.s32ClipTop - 81;
  else y = r.s32ClipTop - (split && s_isFlasherSplitView(w->currentLayer) ? 90 : 66);
  if (!split && active == SPLIT_FULL_WINDOW) x = r.s32ClipRight - 14;
  if (T_VIEW_SEAM_bIsMyInstrumentView(w->currentLayer)) {
    y -= 81;
    if (H_DATABASE_bNonZeroU32(FCC("ICAC"))) y -= 56;
  }
  if (split && active == SPLIT_LEFT_WINDOW) x = r.s32ClipRight - 14;
  if (split && active == SPLIT_RIGHT_WINDOW) {
    S32 left = r.s32ClipLeft;
    if (h->bHorizontalSplit && (S32)T_SCREEN_SEAM_u32ReadoutOrigin() > left) left = (S32)T_SCREEN_SEAM_u32ReadoutOrigin();
    x = left + 14;
  }
  switch (active) {
    case SPLIT_FULL_WINDOW:
    case SPLIT_LEFT_WINDOW: x -= active_pane_icon.s32Width; break;
    case SPLIT_REMOTE_WINDOW: y -= active_pane_icon.s32Height; break;
    case SPLIT_QUICK_WINDOW: return false;
    default: break;
  }
  *pAt = {x, y};
  return true;
}

void T_VIEW_vDrawActivePaneMarks(BITMAP* b, const LAYER_ITEM* h, const WINDOW_SPECIFICATION* w, U32 u32ActiveMenu)
{
  if (h->eSplit == SPLIT_FULL_WINDOW && !s_bCorvioVirtualRemoteView.load()) return;
  const bool covered =
      u32ActiveMenu == (U32)SWIFTEL_MENU && T_MENU_u32GetHotMenuView() != (U32)VIRTUAL_DISPLAY_VIEW_LAYER;
  if (w->drawWindowType != w->activeWindow) {
    if (covered) s_dimPane(b, w->drawWindow);
    return;
  }
  if (covered) T_VIEW_vDrawPaneHighlight(b, (WINDOW_SPECIFICATION_POINTER)w);
  POINT at;
  if (s_iconAnchor(h, w, &at)) G_IMAGE32_vPutOld(b, &active_pane_icon, &at);
}

static void s_registerActivePane(LAYER_ID view, SPLIT_WINDOW_TYPE pane, U32 n, const DB_TEXT_TABLE* texts,
                                 const U32* values)
{
  U_MENU_bRegisterHotSelectorMenu(s_txtActivePane, &select_active_side, MENU_SELECT_ACTIVE_SIDE, FCC("CVAS"), n, texts,
                                  values, M_BASIC, view, pane);
}

static void s_registerSplitSlider(const LAYER_ITEM* p, DB_TEXT_TABLE left, DB_TEXT_TABLE right)
{
  // one entry of unit U_NONE, which ends the table; the menu task keeps the pointer
  static const MENU_LIMITS limits[1] = {{U_NONE, 20.0f, 80.0f, 10.0f}};
  U_MENU_bRegisterHotSliderMenu(s_txtSplitPosition, &adjust_screen_size, MENU_SET_SPLIT_LOCATION,
                                p->fcidSplitControl, limits, left, right, nullptr, M_BASIC, p->layer, p->eSplit);
}

static const U32 s_leftRight[2] = {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW};
// Choice lists the menu task reads after the registration returns: they live as long as the unit.
static const DB_TEXT_TABLE s_upperLower[2] = {s_txtUpper, s_txtLower};
static const DB_TEXT_TABLE s_leftRightTexts[2] = {s_txtLeft, s_txtRight};
static const DB_TEXT_TABLE s_threePanes[3] = {s_txtLeft, s_txtMiddle, s_txtRight};

void T_VIEW_vSetupSplitControls(const LAYER_ITEM* p)
{
  U_MENU_bRegisterSwiftelMenu(p->layer, p->eSplit);
  if (p->bHorizontalSplit) {
    s_registerActivePane(p->layer, p->eSplit, 2, s_upperLower, s_leftRight);
    s_registerSplitSlider(p, s_txtUpper, s_txtLower);
  } else {
    s_registerActivePane(p->layer, p->eSplit, 2, s_leftRightTexts, s_leftRight);
    // the flasher split views keep their split where it is
    if (!s_isFlasherSplitView(p->layer)) s_registerSplitSlider(p, s_txtLeft, s_txtRight);
  }
  if (p->eSplit == SPLIT_REMOTE_WINDOW) U_CORVIO_MENUS_vResetRemoteSplitControls();
}

void T_VIEW_vRemoveSplitControls(const LAYER_ITEM* p)
{
  U_MENU_bUnregisterHotMenuItem(s_txtSplitPosition, p->layer, p->eSplit);
  U_MENU_bUnregisterHotMenuItem(s_txtActivePane, p->layer, p->eSplit);
}

void T_VIEW_vResetSplitControls(LAYER_ID view, BOOLEAN bSplit, FOURCHARID)
{
  const bool remote = s_bCorvioVirtualRemoteView.load();
  if (bSplit) {
    U_MENU_bUnregisterHotMenuItem(s_txtActivePane, view, SPLIT_RIGHT_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtActivePane, view, SPLIT_LEFT_WINDOW);
    U_MENU_bUnregisterHotMenuItem(s_txtActivePane, CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
    if (!remote) {
      s_registerActivePane(view, SPLIT_RIGHT_WINDOW, 2, s_leftRightTexts, s_leftRight);
      s_registerActivePane(view, SPLIT_LEFT_WINDOW, 2, s_leftRightTexts, s_leftRight);
      return;
    }
    const DB_TEXT_TABLE* texts = s_threePanes;
    static const U32 values[3] = {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW, SPLIT_REMOTE_WINDOW};
    s_registerActivePane(view, SPLIT_RIGHT_WINDOW, 3, texts, values);
    s_registerActivePane(view, SPLIT_LEFT_WINDOW, 3, texts, values);
    s_registerActivePane(CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW, 3, texts, values);
    return;
  }
  U_MENU_bUnregisterHotMenuItem(s_txtActivePane, view, SPLIT_FULL_WINDOW);
  U_MENU_bUnregisterHotMenuItem(s_txtSplitPosition, CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
  U_MENU_bUnregisterHotMenuItem(s_txtActivePane, CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW);
  if (remote) {
    const DB_TEXT_TABLE* texts = s_leftRightTexts;
    static const U32 values[2] = {SPLIT_FULL_WINDOW, SPLIT_REMOTE_WINDOW};
    s_registerActivePane(view, SPLIT_FULL_WINDOW, 2, texts, values);
    s_registerActivePane(CORVIO_REMOTE_VIEW_PRIORITY, SPLIT_REMOTE_WINDOW, 2, texts, values);
  }
}
