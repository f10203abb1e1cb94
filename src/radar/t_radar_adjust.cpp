// Sector blanking and the heading-line adjustment (see the header). The menu actions run in the
// menu task, the keys in the radar view task: both hold s_lock.
#include "t_radar_adjust.h"

#include <math.h>

#include <mutex>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_line.h"
#include "g_truetype.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_info.h"
#include "t_radar_markers.h"
#include "t_radar_view.h"
#include "t_radar_view_int.h"
#include "u_wstring.h"

enum : U32 { ADJUST_KEY_EXIT = 0x8, ADJUST_KEY_CURSOR = 0x10, ADJUST_KEY_INFO = 0x200 };
enum : S32 {
  TURN = 1024,  // sector bounds and the pulse adjustment: 1/1024 of a turn
  CHIRP_STEP = 5,
  CHIRP_MAX = 1800,  // tenths of a degree
  CHIRP_MIN = -1795,
  LINE_LENGTH = 500,
};
static const COLOR HEADING_LINE_COLOUR = 0x0700, ADJUSTED_LINE_COLOUR = 0xB596, WHITE = 0xFFFF;

extern const ICON QZ_Ornax_Radar_Check, QZ_Ornax_Radar_Right_Left_Arrow, QZ_Ornax_Radar_Up_Down_Arrow;

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(s_txtSetAngle, "Set Angle");
T27(s_txtAdjustAngle, "Adjust Angle");
#undef T27

static std::mutex s_lock;
// Sector blanking, under s_lock.
static SECTOR_BLANKING_STATE s_eState = SECTOR_BLANKING_STATE_NONE;
static S32 s_s32Start = 0, s_s32End = 0, s_s32SavedStart = 0, s_s32SavedEnd = 0;
static S8 s_s8SectorFillDirection = 0;  // 1 clockwise, -1 anticlockwise, 0 none
static S32 s_s32Travel = 0;             // of the end, in 1/1024 turns
// Heading line, under s_lock.
static BOOLEAN s_bHeadingLineAdjustmentInProgress = FALSE;
static S32 s_s32HeadingLineAdjustment = 0, s_s32RestoredHeadingLineAdjustment = 0;

static void s_click(bool bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

// +n for the keys with an eastward part, -n for those with a westward part, else 0.
static S32 s_step(const MSG_KEY_CHANGE* k)
{
  const S32 n = (S32)(k->count ? k->count : 1);
  switch (k->cursor) {
    case CURSOR_NORTH_EAST: case CURSOR_EAST: case CURSOR_SOUTH_EAST: return n;
    case CURSOR_SOUTH_WEST: case CURSOR_WEST: case CURSOR_NORTH_WEST: return -n;
    default: return 0;
  }
}

static S32 s_wrapTurn(S32 v)
{
  if (v < 0) v += TURN;
  if (v > TURN) v -= TURN;
  return v;
}

// ---- Sector blanking ----
static void s_storeSector(void)
{
  const bool anticlockwise = s_s8SectorFillDirection == -1;
  H_DATABASE_bUpdateValueU32(FCC("SRSB"), (U32)(anticlockwise ? s_s32End : s_s32Start), P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SRSE"), (U32)(anticlockwise ? s_s32Start : s_s32End), P_NORMAL);
}

static void s_leaveSector(void)
{
  T_RADAR_pViewState()->bSectorBlankingInProgress.store(FALSE);
  T_RADAR_vEndEdit();
}

void T_RADAR_vHandleSectorBlanking(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  RADAR_VIEW_STATE* st = T_RADAR_pViewState();
  if (st->bSectorBlankingInProgress.load()) return;
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return s_click(false);
  s_s32Start = s_s32SavedStart = (S32)st->u32SectorBlankingStart.load();
  s_s32End = s_s32SavedEnd = (S32)st->u32SectorBlankingEnd.load();
  s_eState = SECTOR_BLANKING_STATE_BEGIN;
  s_s8SectorFillDirection = 0;
  s_s32Travel = 0;
  st->bSectorBlankingInProgress.store(TRUE);
  T_RADAR_bBeginEdit();
}

void T_RADAR_vHandleClearSectorBlanking(void)
{
  {
    std::lock_guard<std::mutex> hold(s_lock);
    T_RADAR_pViewState()->bSectorBlankingInProgress.store(FALSE);
    s_s32Start = s_s32End = 0;
    s_s8SectorFillDirection = 0;
    s_eState = SECTOR_BLANKING_STATE_NONE;
  }
  H_DATABASE_bUpdateValueU32(FCC("SRSB"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SRSE"), 0, P_NORMAL);
  s_click(true);
}

static void s_sectorCursor(const MSG_KEY_CHANGE* k)
{
  const S32 step = s_step(k);
  if (s_eState == SECTOR_BLANKING_STATE_BEGIN) {
    s_s32Start = s_wrapTurn(s_s32Start + step);
    s_s32Travel = 0;
  } else if (s_eState == SECTOR_BLANKING_STATE_END) {
    s_s32End = s_wrapTurn(s_s32End + step);
    s_s32Travel += step;
    if (s_s32End == s_s32Start) s_s8SectorFillDirection = 0;
    else if (s_s32Travel > 0) s_s8SectorFillDirection = 1, s_s32Travel %= TURN;
    else if (s_s32Travel < 0) s_s8SectorFillDirection = -1, s_s32Travel = -(-s_s32Travel % TURN);
  }
  s_click(true);
}

BOOLEAN T_RADAR_bHandleSectorBlankingKeys(const MSG_KEY_CHANGE* pKey)
{
  std::lock_guard<std::mutex> hold(s_lock);
  if (!T_RADAR_pViewState()->bSectorBlankingInProgress.load()) return FALSE;
  switch (pKey->key) {
    case ADJUST_KEY_CURSOR: s_sectorCursor(pKey); break;
    case ADJUST_KEY_INFO:
      if (s_eState == SECTOR_BLANKING_STATE_NONE || s_eState == SECTOR_BLANKING_STATE_BEGIN) {
        s_eState = SECTOR_BLANKING_STATE_END;
        s_s32End = s_s32Start;
        s_s32Travel = 0;
        s_click(true);
      } else if (s_eState == SECTOR_BLANKING_STATE_END) {
        s_leaveSector();
        s_storeSector();
      } else {
        s_click(true);
      }
      break;
    case ADJUST_KEY_EXIT:
      s_s32Start = s_s32SavedStart, s_s32End = s_s32SavedEnd;
      s_s8SectorFillDirection = 0;
      s_leaveSector();
      s_storeSector();
      break;
    default:
      log_me("wdx T_RADAR_bHandleSectorBlankingKeys bad");
      s_click(false);
      s_click(true);
      break;
  }
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

// ---- Heading line ----
void T_RADAR_vHandleAdjustHeadingLine(void)
{
  std::lock_guard<std::mutex> hold(s_lock);
  if (s_bHeadingLineAdjustmentInProgress) return;
  if (!T_RADAR_bIsMyRadarView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return s_click(false);
  S32 v = 0;
  RADAR_bFetchS32("SRHA", &v);
  s_s32HeadingLineAdjustment = s_s32RestoredHeadingLineAdjustment = v;
  log_me("wdx [%d] %s SRHA starting value=%d\n", __LINE__, "T_RADAR_vHandleAdjustHeadingLine", (int)v);
  s_bHeadingLineAdjustmentInProgress = TRUE;
  T_RADAR_bBeginEdit();
}

static S32 s_adjusted(S32 step)
{
  const U32 model = T_RADAR_u32ModelCode();
  if (U_RADAR_SERVER_bIsKorvanRadar(model)) return s_wrapTurn(s_s32HeadingLineAdjustment + step);
  if (!U_RADAR_SERVER_CHIRP_bIsQarvelRadar(model)) return 0;
  S32 v = s_s32HeadingLineAdjustment + CHIRP_STEP * step;
  if (v > CHIRP_MAX) v -= 3600;
  if (v < CHIRP_MIN) v += 3600;
  return v;
}

BOOLEAN T_RADAR_bHandleHeadingLineAdjustmentKeys(const MSG_KEY_CHANGE* pKey)
{
  std::lock_guard<std::mutex> hold(s_lock);
  if (!s_bHeadingLineAdjustmentInProgress) return FALSE;
  switch (pKey->key) {
    case ADJUST_KEY_CURSOR: s_s32HeadingLineAdjustment = s_adjusted(s_step(pKey)); break;
    case ADJUST_KEY_INFO:
      s_bHeadingLineAdjustmentInProgress = FALSE;
      T_RADAR_vEndEdit();
      H_DATABASE_bUpdateValueS32(FCC("SRHA"), s_s32HeadingLineAdjustment, P_NORMAL);
      break;
    case ADJUST_KEY_EXIT:
      s_s32HeadingLineAdjustment = s_s32RestoredHeadingLineAdjustment;
      H_DATABASE_bUpdateValueS32(FCC("SRHA"), s_s32HeadingLineAdjustment, P_NORMAL);
      s_bHeadingLineAdjustmentInProgress = FALSE;
      T_RADAR_vEndEdit();
      break;
    default:
      log_me("  T_RADAR_bHandleHeadingLineAdjustmentKeys bad");
      s_click(false);
      break;
  }
  // The radar turns its picture at once.
  H_DATABASE_bUpdateValueS32(FCC("CRHA"), s_s32HeadingLineAdjustment, P_NORMAL);
  log_me("wdx heading line adjustment %d", (int)s_s32HeadingLineAdjustment);
  s_click(true);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  return TRUE;
}

// ---- Overlay ----
// One octant at 4096 steps a turn: T[0] = 2^31, T[m] = 65536 / tan(2 pi m / 4096).
static const float* s_tangentTable(void)
{
  static const struct Table {
    float t[512];
    Table()
    {
      t[0] = 2147483648.0f;
      for (int m = 1; m < 512; ++m) t[m] = (float)(65536.0 / tan(2.0 * M_PI * m / 4096.0));
    }
  } table;
  return table.t;
}

// Whole 1/1024 turns of the angle from an axis whose offsets are u along it and v across it
// (0 < v <= u): the last step m (every fourth entry of the table) with T[4m] >= u * 65536 / v.
static U32 s_octantSteps(S64 u, S64 v)
{
  if (u == v) return 128;
  const float* t = s_tangentTable();
  const float ratio = (float)(u * 65536 / v);
  U32 lo = 0, hi = 127;  // t[4 lo] >= ratio holds for lo = 0
  while (lo < hi) {
    const U32 mid = (lo + hi + 1) / 2;
    if (t[4 * mid] >= ratio) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

U32 T_RADAR_u32BearingIndex(S32 dx, S32 dy)
{
  if (dx == 0) return dy >= 0 ? 0 : 512;
  if (dy == 0) return dx > 0 ? 256 : 768;
  // The quadrant clockwise from the top, with u along its first axis and v along its second.
  U32 q = 0;
  S64 u = dy, v = dx;
  if (dx > 0 && dy < 0) q = 1, u = dx, v = -(S64)dy;
  else if (dx < 0 && dy < 0) q = 2, u = -(S64)dy, v = -(S64)dx;
  else if (dx < 0) q = 3, u = -(S64)dx, v = dy;
  const U32 steps = v <= u ? s_octantSteps(u, v) : 255 - s_octantSteps(v, u);
  return q * 256 + steps;
}

static void s_shadeSector(BITMAP* b, POINT c, S32 g, S32 f)
{
  const U8 alpha = T_INFO_u8ConvertAlphaVector(0x333333);
  if (f < g) f += TURN;
  for (S32 dy = -239; dy <= 239; ++dy)
    for (S32 dx = -239; dx <= 239; ++dx) {
      const S32 r2 = dx * dx + dy * dy;
      if (r2 < 4 || r2 > 57600) continue;
      S32 k = (S32)T_RADAR_u32BearingIndex(dx, dy);
      if (k < g) k += TURN;
      if (k <= f) G_PIXEL_vPutAlpha(b, c.x + dx, c.y + dy, WHITE, alpha);
    }
}

static POINT s_along(POINT c, double degrees, double length)
{
  const double a = degrees * M_PI / 180.0;
  return POINT{c.x + (S32)lround(length * sin(a)), c.y + (S32)lround(length * cos(a))};
}

// ---- Key-hint boxes ----
static COLOR s_colour(U32 n) { return gCOLOR_pcolColorTable[n & 0xFF]; }
static const FONT_DEF* s_hintFont(void)
{
  return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_bold_size17_font_def_ptr;
}

static void s_fill(BITMAP* b, U32 colour, S32 x, S32 y, S32 w, S32 h)
{
  const POINT at = {x, y};
  G_BOX_vDrawFilled(b, s_colour(colour), &at, (U32)w, (U32)h);
}

void T_RADAR_vDrawKeyHintBox(BITMAP* b, const RADAR_KEY_HINT* rows, U32 n, S32 bottom, BOOLEAN bFramed)
{
  S32 widest = 0;
  for (U32 i = 0; i < n; ++i) {
    const S32 w = (S32)G_STRING_u32GetWidth(s_hintFont(), rows[i].pText[nCurrentLanguage()]);
    if (w > widest) widest = w;
  }
  const S32 W = widest + 66 < 156 ? 156 : widest + 66, x = 800 - W, H = 480 - bottom;
  if (bFramed) {
    s_fill(b, 32, x, bottom, W, H);                  // the outer line
    s_fill(b, 236, x + 1, bottom + 1, W - 1, H - 1);  // light edge, left and top
    s_fill(b, 238, x + 2, bottom + 1, W - 2, H - 3);  // dark edge, bottom
    s_fill(b, 239, x + 2, bottom + 2, W - 2, H - 4);
    s_fill(b, 237, x + 3, bottom + 3, W - 3, H - 6);
  } else {
    s_fill(b, 237, x, bottom, W, H);
  }
  for (U32 i = 0; i < n; ++i) {
    POINT at = {x + 3, rows[i].s32IconY};
    if (rows[i].pIcon) G_ICON_vPut(b, rows[i].pIcon, &at);
    POINT t = {x + 53, rows[i].s32TextY};
    G_STRING_vPut(b, s_colour(35), &t, s_hintFont(), rows[i].pText[nCurrentLanguage()]);
  }
}

void T_RADAR_vDrawOverlayCursorActionBox(BITMAP* pBitmap)
{
  const RADAR_KEY_HINT rows[2] = {
      {&QZ_Ornax_Radar_Check, 413, 423, s_txtSetAngle},
      {&QZ_Ornax_Radar_Right_Left_Arrow, 413 + QZ_Ornax_Radar_Up_Down_Arrow.nHeight, 454, s_txtAdjustAngle}};
  T_RADAR_vDrawKeyHintBox(pBitmap, rows, 2, 410, TRUE);
}

BOOLEAN T_RADAR_bDrawAdjustOverlay(BITMAP* pBitmap)
{
  std::lock_guard<std::mutex> hold(s_lock);
  const POINT c = T_RADAR_tPictureCentre();
  if (s_bHeadingLineAdjustmentInProgress) {
    T_RADAR_vDrawOverlayCursorActionBox(pBitmap);
    for (S32 dx : {-1, 0}) {
      const POINT from = {c.x + dx, c.y}, to = {c.x + dx, pBitmap->s32ClipTop};
      G_LINE_vDraw(pBitmap, HEADING_LINE_COLOUR, &from, &to);
    }
    if (s_s32HeadingLineAdjustment != 0) {
      const double a = T_RADAR_bChirp() ? s_s32HeadingLineAdjustment / 10.0 : s_s32HeadingLineAdjustment * 360.0 / (double)TURN;
      const POINT to = s_along(c, a, LINE_LENGTH);
      G_LINE_vDraw(pBitmap, ADJUSTED_LINE_COLOUR, &c, &to);
    }
    return TRUE;
  }
  if (!T_RADAR_pViewState()->bSectorBlankingInProgress.load()) return FALSE;
  T_RADAR_vDrawOverlayCursorActionBox(pBitmap);
  const COLOR white = WHITE;
  const POINT start = s_along(c, s_s32Start * 360.0 / (double)TURN, LINE_LENGTH);
  G_LINE_vDraw(pBitmap, white, &c, &start);
  if (s_s8SectorFillDirection != 0) {
    const bool clockwise = s_s8SectorFillDirection == 1;
    s_shadeSector(pBitmap, c, clockwise ? s_s32Start : s_s32End, clockwise ? s_s32End : s_s32Start);
    const POINT end = s_along(c, s_s32End * 360.0 / (double)TURN, LINE_LENGTH);
    G_LINE_vDraw(pBitmap, white, &c, &end);
  }
  return TRUE;
}
