// Fish symbols over the sonar windows: a symbol per shown fish of each history column, with
// its depth (or its height above the bottom) in a shaded box under it.
#include <stdio.h>

#include "g_box.h"
#include "g_fonts.h"
#include "g_truetype.h"
#include "l_mutex.h"
#include "s_bottom.h"
#include "s_fishid.h"
#include "t_info.h"
#include "u_wstring.h"

// Walks the fish history ring backwards from its most recent slot and places each visible fish on
// a local copy of the caller's BITMAP structure, so the clip set here does not reach the caller's.
// The three drawers share the helpers for stepping, symbol choice, clipping and icon placement,
// and differ in how they turn a depth into a pixel. Each rejects unusable arguments before taking
// RES_FISHID and holds it until its last symbol is drawn. The standard view alone consults the
// scroll direction, and the vertical view draws no labels.
static constexpr U16 LAST_COLUMN = (U16)(FISH_HISTORY_LENGTH - 1), LAST_STORE_COLUMN = (U16)(TSU_COLUMNS - 1);
static constexpr COLOR LABEL_BOX_COLOR = 14856;
static constexpr U32 LABEL_BOX_ALPHA = 0x333333, SYMBOLS = 15;

// One slot older in a ring whose highest index is last; slot 0 wraps to last. The limit is a
// parameter because the fish history and the TSU store each have their own length.
static U16 s_back(U16 i, U16 last) { return i == 0 ? last : (U16)(i - 1); }

static const ICON* s_icon(const ICON* const* table, const FISH_TARGET& f, U8 size)
{
  // Beam 1, size 2 gives entry 5. The size needs its own test: beam 0 with size 3 would pass the
  // range check and pick beam 1's small symbol.
  U32 k = 3u * f.beam + size;
  return k < SYMBOLS && size <= FISH_SIZE_LARGE ? table[k] : nullptr;
}

static void s_clip(BITMAP* b, S32 left, S32 right, S32 top, S32 bottom)
{
  b->s32ClipLeft = b->s32ClipLeft_full_screen = left;
  b->s32ClipRight = b->s32ClipRight_full_screen = right;
  b->s32ClipTop = b->s32ClipTop_full_screen = top;
  b->s32ClipBottom = b->s32ClipBottom_full_screen = bottom;
}

static void s_putIcon(BITMAP* b, const ICON* icon, S32 x, S32 y)
{
  POINT at = {x, y};
  G_ICON_vPut(b, icon, &at);
}

// The depth label: metres of the samples in DepthUnits, one decimal below 9.95.
static void s_label(BITMAP* b, U32 u32Samples, S32 x, S32 yq, U32 iconHeight, UNIT_TYPE DepthUnits, COLOR cNumber)
{
  const FONT_DEF* font = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size14_font_def_ptr : myriad_pro_bold_size14_font_def_ptr;
  if (!font) return;
  // With a speed value of 1500 and metres as the unit, 200 samples give 3.9.
  float v = (float)dGenericConvert((double)g_u32SpeedOfSoundInWater * 0.0000005 * (double)u32Samples * 26.0, U_METRES,
                                   DepthUnits);
  char text[64];
  // Switching at 9.95 rather than 10 keeps "10.0" from appearing: 9.94 prints as 9.9 and 9.96 as
  // 10.
  snprintf(text, 24, v < 9.95f ? "%.1f" : "%.0f", (double)v);
  U_WSTRING_vReplaceNarrowWithWide(text);
  S32 w = (S32)G_STRING_u32GetWidth(font, text), a = (S32)G_FONTS_u32GetAscenderHeight(font);
  S32 t = x - w / 2, h = (S32)iconHeight;
  POINT box = {t - 4, yq + h + 1};
  // An ascender of 23 or more would make the unsigned height zero or huge, so the box is left out
  // and the text still drawn.
  if (23 - a > 0)
    G_BOX_vDrawFilledAlpha(b, LABEL_BOX_COLOR, &box, (U32)(w + 5), (U32)(23 - a), T_INFO_u8ConvertAlphaVector(LABEL_BOX_ALPHA));
  POINT at = {t - 1, yq + h + 4};
  G_STRING_vPut(b, cNumber, &at, font, text);
}

void S_FISHID_vDrawStandardFishHistory(BITMAP* pBmp, FISH_TARGET_HISTORY* pTargetHistory, S32 OldestColumn,
                                       S32 NewestColumn, S32 BottomPixel, S32 TopPixel, U32 u32UpperSamples,
                                       U32 u32LowerSamples, UNIT_TYPE DepthUnits, U16 NumberColor, BOOLEAN bSlanted)
{
  // An empty or inverted depth window is refused here because its size is the divisor of the row
  // calculation.
  if (!pBmp || !pTargetHistory || u32LowerSamples <= u32UpperSamples) return;
  S32 span = OldestColumn > NewestColumn ? OldestColumn - NewestColumn : NewestColumn - OldestColumn;
  BITMAP b = *pBmp;
  // The window sinks one row per column, so by the oldest column its bottom lies span rows lower;
  // the clip has to reach that far.
  s_clip(&b, OldestColumn < NewestColumn ? OldestColumn : NewestColumn, OldestColumn < NewestColumn ? NewestColumn : OldestColumn,
         TopPixel, bSlanted ? BottomPixel - span : BottomPixel);
  L_MUTEX_LockWait(RES_FISHID);
  S32 step = NewestColumn < OldestColumn ? 1 : -1, x = NewestColumn;
  U16 h = pTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_LENGTH;
  // In reverse scroll the walk starts one slot before the most recent one.
  if (S_FISHID_bReverseScroll()) h = s_back(h, LAST_COLUMN);
  for (S32 n = 0; n <= span; n++, x += step, h = s_back(h, LAST_COLUMN)) {
    const FISH_TARGET_LIST& l = pTargetHistory->Items[h];
    for (U32 k = 0; k < l.u8NumberOfTargets && k < FISH_TARGETS_PER_PING; k++) {
      const FISH_TARGET& f = l.target[k];
      const ICON* icon = s_icon(FishIconsHorizontal, f, f.u8Size);
      U32 d = f.u32DepthInSamples;
      // Both limits are exclusive, so the unsigned subtraction below is at least 1 and cannot
      // wrap.
      if (f.bIgnoreThisFish || !icon || d <= u32UpperSamples || d >= u32LowerSamples) continue;
      // With rows 0 to 199 and a window of 0 to 1000 samples, depth 250 gives 200 - 250 * 200 /
      // 1000 = 150.
      U32 yq = (U32)TopPixel + 1 - (d - u32UpperSamples) * (U32)(TopPixel - BottomPixel + 1) / (u32LowerSamples - u32UpperSamples);
      s_putIcon(&b, icon, x - (S32)(G_ICON_u32GetWidth(icon) / 2), (S32)yq + 1);
      if (f.bIdPlusThisFish) s_label(&b, d, x, (S32)yq, G_ICON_u32GetHeight(icon), DepthUnits, NumberColor);
    }
    // Both edges move together, so the pixel scale stays the same from column to column.
    if (bSlanted) TopPixel--, BottomPixel--;
  }
  L_MUTEX_Unlock(RES_FISHID);
}

void S_FISHID_vDrawFloorholdFishHistory(BITMAP* pBmp, FISH_TARGET_HISTORY* pTargetHistory, FULL_SCREEN_TSU* pTSUStore,
                                        S32 LeftHandEdgePixel, S32 RightHandEdgePixel, U32 u32DisplayHeight,
                                        U32 u32UpperSamples, U32 u32LowerSamples, UNIT_TYPE DepthUnits, U16 NumberColor)
{
  if (!pBmp || !pTargetHistory || !pTSUStore || u32UpperSamples + u32LowerSamples == 0) return;
  BITMAP b = *pBmp;
  s_clip(&b, LeftHandEdgePixel, RightHandEdgePixel, SCREEN_HEIGHT - 1, SCREEN_HEIGHT - (S32)u32DisplayHeight);
  L_MUTEX_LockWait(RES_FISHID);
  U16 h = pTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_LENGTH;
  // The store keeps the next slot to fill, so its newest column is one step back.
  U16 t = s_back((U16)(pTSUStore->u32NextFreeColumn % TSU_COLUMNS), LAST_STORE_COLUMN);
  // Both rings must step together, or a fish would be measured against another column's bottom.
  for (S32 x = RightHandEdgePixel; x >= LeftHandEdgePixel; x--, h = s_back(h, LAST_COLUMN), t = s_back(t, LAST_STORE_COLUMN)) {
    U32 bottom = pTSUStore->aTsuStore[t].u32SmoothedDepthInSamples;
    const FISH_TARGET_LIST& l = pTargetHistory->Items[h];
    for (U32 k = 0; k < l.u8NumberOfTargets && k < FISH_TARGETS_PER_PING; k++) {
      const FISH_TARGET& f = l.target[k];
      const ICON* icon = s_icon(FishIconsHorizontal, f, f.u8Size);
      U32 d = f.u32DepthInSamples;
      // Written as sums because bottom - u32UpperSamples could wrap below zero. With bottom 1000,
      // upper 300 and lower 100, depths 701 to 1099 pass.
      if (f.bIgnoreThisFish || !icon || !(bottom < u32UpperSamples + d && d < u32LowerSamples + bottom)) continue;
      // Continuing that case with 200 display rows, depth 900 lies 200 samples into a window of
      // 400, hence 100 rows below SCREEN_HEIGHT.
      U32 yq = SCREEN_HEIGHT - u32DisplayHeight * (d + u32UpperSamples - bottom) / (u32UpperSamples + u32LowerSamples);
      s_putIcon(&b, icon, x - (S32)(G_ICON_u32GetWidth(icon) / 2), (S32)yq + 1);
      // A fish below its column's bottom has no height to show.
      if (f.bIdPlusThisFish && d <= bottom)
        s_label(&b, bottom - d, x, (S32)yq, G_ICON_u32GetHeight(icon), DepthUnits, NumberColor);
    }
  }
  L_MUTEX_Unlock(RES_FISHID);
}

void S_FISHID_vDrawVerticalFishHistory(FISH_TARGET_HISTORY* pTargetHistory, BITMAP* pBmp, POINT* pDeepestOldest,
                                       POINT* pShallowestYoungest, U32 u32LowerSamples, UNIT_TYPE,
                                       BOOLEAN bBroadvaneActive)
{
  if (!pBmp || !pTargetHistory || !pDeepestOldest || !pShallowestYoungest || u32LowerSamples == 0) return;
  const POINT& o = *pDeepestOldest;
  const POINT& s = *pShallowestYoungest;
  U16 rows = (U16)(s.y - o.y + 1);
  BITMAP b = *pBmp;
  s_clip(&b, o.x < s.x ? o.x : s.x, o.x < s.x ? s.x : o.x, o.y > s.y ? o.y : s.y, o.y > s.y ? s.y : o.y);
  U32 width = (U32)(o.x > s.x ? o.x - s.x : s.x - o.x) + 1;
  L_MUTEX_LockWait(RES_FISHID);
  U16 h = pTargetHistory->u16IndexToMostRecentTargets % FISH_HISTORY_LENGTH;
  for (U32 i = 0; i < rows; i++, h = s_back(h, LAST_COLUMN)) {
    S32 y = s.y - (S32)i;
    const FISH_TARGET_LIST& l = pTargetHistory->Items[h];
    U32 count = l.u8NumberOfTargets < FISH_TARGETS_PER_PING ? l.u8NumberOfTargets : (U32)FISH_TARGETS_PER_PING;
    // In this mode a column shows just its first listed fish, and the symbol is medium whatever
    // the stored size.
    if (bBroadvaneActive && count > 1) count = 1;
    for (U32 k = 0; k < count; k++) {
      const FISH_TARGET& f = l.target[k];
      const ICON* icon = s_icon(FishIconsVertical, f, bBroadvaneActive ? FISH_SIZE_MEDIUM : f.u8Size);
      U32 d = f.u32DepthInSamples;
      if (f.bIgnoreThisFish || y < 0 || !icon || d >= u32LowerSamples) continue;
      // The symbol lies on the shallow side of its depth in both directions. For 200 pixels, 1000
      // samples, depth 500 and a 20-pixel icon, x is 100 + 100 - 20 = 180 when the shallow edge is
      // at 100 on the left, and 299 + 1 - 100 = 200 when it is at 299 on the right.
      S32 x = s.x < o.x ? s.x + (S32)(d * width / u32LowerSamples) - (S32)G_ICON_u32GetWidth(icon)
                        : s.x + 1 - (S32)(width * d / u32LowerSamples);
      s_putIcon(&b, icon, x, y - (S32)(G_ICON_u32GetHeight(icon) / 2));
    }
  }
  L_MUTEX_Unlock(RES_FISHID);
}
