// The bottom-hardness or vegetation layer as a chart overlay: one byte per grid cell, eight
// levels per palette colour, rebuilt on a change of type or settings and otherwise updated where
// the last gridder result changed cells.
#include <string.h>

#include <algorithm>

#include "l_mutex.h"
#include "u_mapgenerator.h"

namespace {

constexpr size_t RASTER_BYTES = (size_t)BT_RASTER_SIZE * BT_RASTER_SIZE;

// Palette index for clear cells. The raster stores it as (index + 2) * 8, since eight levels make
// one colour and two colours lie below the range minimum.
S32 s_transparent(const BT_OVERLAY& o) { return o.s32BtType == 1 ? s32BTBHTransparentColorIndex : s32BTvegTransparentColorIndex; }

S16 (*s_layer(void))[DQSHM_SIZE] { return U_MAPGENERATOR_pBottomLayer(DQShmGrid.s32CurrentArray); }

// The pane's settings against those the raster was built with; a change is taken over.
bool s_settingsChanged(BT_OVERLAY& o)
{
  // Calling this consumes the change: the new values are copied to the InUse fields, so a second
  // call reports false and the caller must act on the first result.
  bool changed = false;
  if (o.s32BtType != o.s32BtTypeInUse) o.s32BtTypeInUse = o.s32BtType, changed = true;
  // Only the selected type's settings are compared. Edits to the other type wait until it is
  // selected, when the type change alone forces the rebuild.
  if (o.s32BtType == 1) {
    if (o.m_dBTBHTransparency != o.m_dBTBHTransparencyInUse || o.m_s32BTBHMinRange != o.m_s32BTBHMinRangeInUse ||
        o.m_s32BTBHMaxRange != o.m_s32BTBHMaxRangeInUse || o.m_s32BTBHColorPalette != o.m_s32BTBHColorPaletteInUse) {
      o.m_dBTBHTransparencyInUse = o.m_dBTBHTransparency, o.m_s32BTBHMinRangeInUse = o.m_s32BTBHMinRange;
      o.m_s32BTBHMaxRangeInUse = o.m_s32BTBHMaxRange, o.m_s32BTBHColorPaletteInUse = o.m_s32BTBHColorPalette;
      changed = true;
    }
  } else if (o.s32BtType == 2) {
    if (o.m_dBTVegTransparency != o.m_dBTVegTransparencyInUse || o.m_s32BTVegMinRange != o.m_s32BTVegMinRangeInUse ||
        o.m_s32BTVegMaxRange != o.m_s32BTVegMaxRangeInUse || o.m_s32BTVegColorPalette != o.m_s32BTVegColorPaletteInUse) {
      o.m_dBTVegTransparencyInUse = o.m_dBTVegTransparency, o.m_s32BTVegMinRangeInUse = o.m_s32BTVegMinRange;
      o.m_s32BTVegMaxRangeInUse = o.m_s32BTVegMaxRange, o.m_s32BTVegColorPaletteInUse = o.m_s32BTVegColorPalette;
      changed = true;
    }
  }
  return changed;
}

// The range, the colour table and the level scale of the pane's type.
void s_scale(BT_OVERLAY& o)
{
  const bool hardness = o.s32BtType == 1;
  o.m_s32RangeMin = (hardness ? o.m_s32BTBHMinRange : o.m_s32BTVegMinRange) * 10;
  o.m_s32RangeMax = (hardness ? o.m_s32BTBHMaxRange : o.m_s32BTVegMaxRange) * 10;
  // Both limits are multiples of 10, so the span R is now at least 10 and the division in s_write
  // is defined. Limits of 5 and 5 become 50 to 60.
  if (o.m_s32RangeMin >= o.m_s32RangeMax) o.m_s32RangeMax = o.m_s32RangeMin + 10;
  if (hardness) U_MAPGENERATOR_vUpdateBTBHColorPallette(&o);
  else U_MAPGENERATOR_vUpdateBTVegColorPallette(&o);
  const S64 R = (S64)o.m_s32RangeMax - o.m_s32RangeMin, n = std::max(1, o.s32BTTransparentColorIndex);
  // Starts the scale two colours below the minimum. With 0 to 100 and n = 10, RangeMin0 is -20 and
  // RangeMaxTop is 118 - 20 = 98.
  o.m_s32RangeMin0 = (S32)(o.m_s32RangeMin - (2 * R) / n);
  o.m_s32RangeMaxTop = (S32)(R * (8 * n + 15) / (8 * n) + o.m_s32RangeMin0);
}

// Ranges are half-open and clipped here, so callers may pass limits outside the raster. Needs
// s_scale to have run and RES_DPL_BUFFER to be held.
void s_write(BT_OVERLAY& o, S32 x0, S32 x1, S32 y0, S32 y1)
{
  x0 = std::max(x0, 0), x1 = std::min<S32>(x1, BT_RASTER_SIZE), y0 = std::max(y0, 0), y1 = std::min<S32>(y1, BT_RASTER_SIZE);
  const S64 n = std::max(1, o.s32BTTransparentColorIndex), R = (S64)o.m_s32RangeMax - o.m_s32RangeMin;
  // Both must fit a byte, which holds up to n = 29: (29 + 2) * 8 = 248, while n = 30 would wrap to
  // 0.
  const U8 below = (U8)((n + 2) * 8), top = (U8)(8 * n + 15);
  S16 (*layer)[DQSHM_SIZE] = s_layer();
  for (S32 x = x0; x < x1; x++)
    for (S32 y = y1 - 1; y >= y0; y--) {
      const S32 v = layer[x][y];
      // A cell without a value keeps its former byte, which is why a full rebuild clears the
      // raster first.
      if (v == -1) continue;
      // The layer is indexed by column, the raster by row with y reversed: the highest y lands in
      // row 0.
      U8& b = o.ps32BtBuffer[(size_t)(BT_RASTER_SIZE - 1 - y) * BT_RASTER_SIZE + x];
      if (v < o.m_s32RangeMin0) b = below;
      else if (v >= o.m_s32RangeMaxTop) b = top;
      else b = (U8)((v - o.m_s32RangeMin0) * 8 * n / R);
    }
}

}  // namespace

BOOLEAN U_MAPGENERATOR_bUpdateBTBuffer(BT_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate)
{
  if (!pOverlay || !pOverlay->ps32BtBuffer) return FALSE;
  BT_OVERLAY& o = *pOverlay;
  if (!DQShmGrid.bValidBT) {
    memset(o.ps32BtBuffer, (U8)((s_transparent(o) + 2) * 8), RASTER_BYTES);
    // Type 0 differs from types 1 and 2, so either one forces a full rebuild once the grid is
    // valid again.
    o.bValidBT = FALSE, o.s32BtTypeInUse = 0;
    return FALSE;
  }
  // Leaves before the settings are compared, so a pending change survives until the next full
  // call.
  if (bFrequentUpdate) return TRUE;
  L_MUTEX_LockWait(RES_DPL_BUFFER);
  const bool forced = s_settingsChanged(o);
  const U32 seq = DQShmGrid.u32SequencyNo;
  if (!forced && o.u32SequencyNoLast == seq) {
    L_MUTEX_Unlock(RES_DPL_BUFFER);
    return TRUE;
  }
  // The last range covers one result only. From 7 to 8 it suffices; at 9 the cells of result 8
  // would be missed, so everything is redrawn.
  if (forced || seq > o.u32SequencyNoLast + 1) {
    s_scale(o);
    memset(o.ps32BtBuffer, (U8)((s_transparent(o) + 2) * 8), RASTER_BYTES);
    o.bValidBT = TRUE;
    o.dLatMin = DQShmGrid.dLat[2], o.dLatMax = DQShmGrid.dLat[0];
    o.dLongMin = DQShmGrid.dLong[2], o.dLongMax = DQShmGrid.dLong[0];
    o.u32SequencyNoLast = seq;
    const S16* t = DQShmGrid.s16UpdateRangeTotalInTile;
    s_write(o, t[0], t[1], t[2], t[3]);
  } else {
    o.u32SequencyNoLast = seq;
    const S16* l = DQShmGrid.s16UpdateRangeLast;
    // Grown by one cell on each side; a start of 0 becomes -1, which s_write clips.
    s_write(o, l[0] - 1, l[1] + 1, l[2] - 1, l[3] + 1);
  }
  L_MUTEX_Unlock(RES_DPL_BUFFER);
  return TRUE;
}

// A null overlay or any type other than 1 selects vegetation, as in the two getters below, so
// count, index and table match.
S32 U_MAPGENERATOR_s32GetBTActiveColorNum(const BT_OVERLAY* pOverlay)
{
  return pOverlay && pOverlay->s32BtType == 1 ? s32BTBHActiveColorNumber : s32BTVegActiveColorNumber;
}

S32 U_MAPGENERATOR_s32GetBTTransparencyColorIndex(const BT_OVERLAY* pOverlay)
{
  return pOverlay && pOverlay->s32BtType == 1 ? s32BTBHTransparentColorIndex : s32BTvegTransparentColorIndex;
}

// Returns the shared table itself, not a copy.
Union_CLR* U_MAPGENERATOR_pGetBTColor(const BT_OVERLAY* pOverlay)
{
  return pOverlay && pOverlay->s32BtType == 1 ? m_BTBHColor : m_BTVegColor;
}
