// The engine views: the two-engine view (layer 158) and the one-engine view (157).
#include <math.h>
#include <stdio.h>

#include <initializer_list>

#include "g_color.h"
#include "g_image.h"
#include "nmea2k_art.h"
#include "nmea2k_data.h"
#include "nmea2k_pages.h"

namespace {

// Arguments run in the order of tGAUGE_TEXT. The three colours stay 0 until s_setColours fills
// them at the first draw, and the fitted sizes stay 0, which means not yet fitted.
#define WINDOW(tf, tx, ty, tj, uf, ux, uy, uj, df, dx, dy, dj) \
  {tf, tx, ty, tj, 0, uf, ux, uy, uj, 0, df, dx, dy, dj, 0, 0.0f, 0, 0, 0, 0}
// Windows 0 to 5, in slot order. The first two belong to the bars, whose values are never written
// as text, hence value size 0.
#define SHARED_WINDOWS                                                                                         \
  WINDOW(14, 132, 37, LEFT_JUSTFIED, 11, 236, 37, RIGHT_JUSTFIED, 0, 0, 0, RIGHT_JUSTFIED),                    \
      WINDOW(14, 566, 37, LEFT_JUSTFIED, 11, 675, 37, RIGHT_JUSTFIED, 0, 0, 0, RIGHT_JUSTFIED),                \
      WINDOW(14, 130, 404, CENTER_JUSTFIED, 11, 130, 475, CENTER_JUSTFIED, 32, 130, 447, CENTER_JUSTFIED),     \
      WINDOW(14, 260, 376, LEFT_JUSTFIED, 11, 391, 373, RIGHT_JUSTFIED, 41, 394, 445, RIGHT_JUSTFIED),         \
      WINDOW(14, 407, 376, LEFT_JUSTFIED, 11, 536, 373, RIGHT_JUSTFIED, 41, 529, 445, RIGHT_JUSTFIED),         \
      WINDOW(14, 670, 404, CENTER_JUSTFIED, 11, 670, 475, CENTER_JUSTFIED, 32, 670, 447, CENTER_JUSTFIED)
// Windows 6 and 7 are the two speeds. They share the title and unit points, and their values are
// centred 70 pixels either side of x = 400.
tGAUGE_TEXT sQ500EngineDynamicTextLayout[8] = {
    SHARED_WINDOWS,
    WINDOW(20, 400, 185, CENTER_JUSTFIED, 20, 400, 305, CENTER_JUSTFIED, 41, 330, 283, CENTER_JUSTFIED),
    WINDOW(20, 400, 185, CENTER_JUSTFIED, 20, 400, 305, CENTER_JUSTFIED, 41, 470, 283, CENTER_JUSTFIED),
};
tGAUGE_TEXT sQ500OneEngineDynamicTextLayout[7] = {
    SHARED_WINDOWS,
    WINDOW(20, 400, 185, CENTER_JUSTFIED, 20, 400, 305, CENTER_JUSTFIED, 64, 400, 274, CENTER_JUSTFIED),
};
#undef SHARED_WINDOWS
#undef WINDOW

// The bar scale labels are entries 10 to 19; the others are never drawn.
#define LABEL(x, y) {18, x, y, CENTER_JUSTFIED, 0}
// Entries 10 to 14 climb the left bar from bottom to top and 15 to 19 the right one.
// s_drawBarTexts relies on this order: it writes the minimum to the first of each five.
#define BAR_LABELS                                                                                                 \
  {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, LABEL(55, 274), LABEL(66, 222), LABEL(84, 170), LABEL(114, 117),           \
      LABEL(155, 65), LABEL(746, 274), LABEL(734, 222), LABEL(715, 170), LABEL(684, 117), LABEL(640, 65)
t_TEXT sQ500EngineStaticTextLayout[32] = {BAR_LABELS};
t_TEXT sQ500OneEngineStaticTextLayout[32] = {BAR_LABELS};
#undef BAR_LABELS
#undef LABEL

// The grid runs from step 0 to its last step with direction -1, so angles grow clockwise over the
// top. One pair of limits serves both the scale labels and the true range until SetSourceFromCSV
// replaces them.
#define DIAL(a0, at, grid, major, size, cx, cy, textR, majorR, minorR, fill, hi, lo, pMajor, pMinor)             \
  {{a0, at, grid, major, grid, 0, -1}, {size, FALSE}, {{cx, cy}, textR, 0, 0}, {nullptr, pMajor, pMinor, nullptr}, \
   {hi, hi, lo, lo}, {majorR, minorR, fill}}
// 16 steps over 220 degrees are 13.75 degrees each, so the major steps lie 55 degrees apart. The
// range is 0 to 0 until the data table supplies one.
#define SMALL_ARC(cx, pMajor, pMinor) DIAL(340, 220, 16, 4, 19, cx, 433, 90, 123, 120, 300, 0, 0, pMajor, pMinor)
// Indexed by slot. Of dials 0 and 1 only the ranges are used here, for the bars; 3 and 4 are
// text-only slots. Dials 6 and 7 count 0 to 7 in thousands: step 7 of 14, or 3.5, lies at 16 + 74
// = 90 degrees, straight up.
GAUGEPROPERTY sQ500EngineViewLayout[8] = {
    DIAL(344, 220, 16, 4, 20, 162, 436, 110, 154, 156, 271, 40, 0, nullptr, nullptr),
    DIAL(344, 220, 16, 4, 20, 480, 436, 110, 154, 156, 271, 16, 0, nullptr, nullptr),
    SMALL_ARC(130, &Q5_6_sgauge_Major_tick, &Q5_6_sgauge_Minor_tick),
    {},
    {},
    SMALL_ARC(670, &Q5_6_sgauge_Major_tick, &Q5_6_sgauge_Minor_tick),
    DIAL(16, 148, 14, 2, 32, 400, 320, 250, 313, 312, 2.2f, 7, 0, nullptr, nullptr),
    DIAL(16, 148, 14, 2, 32, 400, 320, 250, 0, 0, 1.5f, 7, 0, nullptr, nullptr),
};
// Dial 6 is the only speed dial here. Unlike in the two-engine table, its range can be replaced
// through SetSource, because the speed is drawn unscaled.
GAUGEPROPERTY sQ500OneEngineViewLayout[7] = {
    DIAL(344, 220, 16, 4, 20, 162, 436, 110, 154, 156, 271, 40, 0, nullptr, nullptr),
    DIAL(344, 220, 16, 4, 20, 480, 436, 110, 154, 156, 271, 16, 0, nullptr, nullptr),
    SMALL_ARC(130, nullptr, nullptr),
    {},
    {},
    SMALL_ARC(670, nullptr, nullptr),
    DIAL(16, 148, 14, 2, 32, 400, 320, 250, 313, 312, 2.2f, 7, 0, nullptr, nullptr),
};
#undef SMALL_ARC
#undef DIAL

void s_setColours(tGAUGE_TEXT* w, U32 n, t_TEXT* t, U32 nt)
{
  // The colour table exists only at run time, so the layouts cannot hold the colour as a constant;
  // without a table a fixed colour stands in.
  const COLOR c = gCOLOR_pcolColorTable ? gCOLOR_pcolColorTable[35] : 0xFFFF;
  for (U32 i = 0; i < n; i++) w[i].tColor = w[i].uColor = w[i].dColor = c;
  for (U32 i = 0; i < nt; i++) t[i].tColor = c;
}

// A slot's converted value: TRUE when the data table converts it to a finite number.
BOOLEAN s_value(CView* v, U32 slot, DB_DATA_TYPE* pData, U32* pType)
{
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  const DATA_ID id = v->GetDataSourceID(slot);
  *pData = v->GetData(slot);
  // The order matters: an empty slot stops first, bGetValue then converts pData in place, and only
  // the converted number is tested for NaN and infinity. pData is written even on FALSE, so
  // callers must test the result before using it.
  return id != DI_NULL && d->bGetDataType(id, pType) && d->bGetValue(id, pData) && isfinite(pData->fVal);
}

// The bar's share of the picture: the lowest 4/39 at the minimum, the whole at the maximum; a
// bar without a scale (minimum equal to maximum) shows the lowest 4/39.
float s_barFraction(const GAUGEPROPERTY& g, float v)
{
  const float lo = (float)g.range.s32MinTrueValue, hi = (float)g.range.s32MaxTrueValue;
  // Equal limits would divide by zero and hand a NaN or infinite height to the drawing routine.
  const float t = hi == lo ? 0.0f : (v - lo) / (hi - lo);
  // 4/39 + 35/39 * t: with a range of 0 to 40, a value of 20 gives t = 0.5 and a fraction of about
  // 0.551.
  return 0.102564104f + 0.8974359f * t;
}

// Slots 0 to 5: titles, units, values, bars and small arcs as both engine views draw them.
void s_drawCommon(CView* v, BITMAP* b, CDigitalWnd& wnd, CDigitalGauge& gauge, GAUGEPROPERTY* dials, BOOLEAN bOneEngine)
{
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  char name[N2K_TEXT_BYTES], unit[N2K_TEXT_BYTES];
  // Kept beyond the loop because the bars and arcs are drawn after it, from the same readings as
  // the texts.
  BOOLEAN has[6] = {};
  DB_DATA_TYPE values[6] = {};
  for (U32 k = 0; k < 6; k++) {
    const DATA_ID id = v->GetDataSourceID(k);
    const BOOLEAN bName = d->bGetName(id, name), bUnit = d->bGetUnit(id, unit);
    // These two windows have title and unit on one line, so both sizes are fitted together; a
    // missing text counts as empty. The other windows with text here, 2 and 5, have them on
    // separate lines and use the layout sizes.
    if (k == 3 || k == 4) {
      U32 ts = 0, us = 0;
      wnd.CalcFontSize(k, bName ? name : "", bUnit ? unit : "", &ts, &us);
      if (bName) wnd.DrawTitle(b, name, k, ts);
      if (bUnit) wnd.DrawUnit(b, unit, k, us);
    } else if (k == 2 || k == 5) {
      if (bName) wnd.DrawTitle(b, name, k);
      if (bUnit) wnd.DrawUnit(b, unit, k);
    }
    U32 type = 0;
    // Slots 0 and 1 are read here too, but only for their bars: neither a value nor dashes are
    // written for them.
    has[k] = s_value(v, k, &values[k], &type);
    if (has[k] && k >= 2)
      wnd.DrawValue(b, &values[k], (DATA_TYPE)type, k, id);
    else if (!has[k] && k >= 2)
      wnd.DrawDashForInvalidData(b, k);
  }
  // Lower-left corners in drawing coordinates, y upward: 190 is layout y 290, just below the
  // lowest scale label at 274.
  const POINT left = {4, 190}, right = {585, 190};
  if (has[0]) N2K_DIGITAL_vPutPart32(b, &Q5_6_eng_Lbgfill, &left, 1.0f, s_barFraction(dials[0], values[0].fVal));
  if (has[1]) N2K_DIGITAL_vPutPart32(b, &Q5_6_eng_Rbgfill, &right, 1.0f, s_barFraction(dials[1], values[1].fVal));
  for (U32 k : {2u, 5u}) {
    if (has[k]) gauge.DrawDynamicFill(b, &Q5_6_ENGgaugefill, k, values[k].fVal);
    // With one engine the scale labels vanish together with the value; with two they stay.
    if (has[k] || !bOneEngine) gauge.DrawText(b, k);
  }
}

// Titles and units of the bars, and their scale labels.
void s_drawBarTexts(CView* v, BITMAP* b, CDigitalWnd& wnd, const GAUGEPROPERTY* dials)
{
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  char name[N2K_TEXT_BYTES], unit[N2K_TEXT_BYTES];
  for (U32 k = 0; k < 2; k++) {
    // s_drawCommon leaves out the bar titles and units because they belong on top of the merged
    // picture, which Draw puts down later.
    const DATA_ID id = v->GetDataSourceID(k);
    if (d->bGetName(id, name)) wnd.DrawTitle(b, name, k);
    if (d->bGetUnit(id, unit)) wnd.DrawUnit(b, unit, k);
  }
  static const char* const kPercent[5] = {"E", "1/4", "1/2", "3/4", "F"};
  char labels[2][5][N2K_TEXT_BYTES];
  for (U32 bar = 0; bar < 2; bar++) {
    BOOLEAN bPercent = FALSE;
    bIsDataTypePercent(v->GetDataSourceID(bar), bPercent);
    const S32 lo = dials[bar].range.s32MinTrueValue, hi = dials[bar].range.s32MaxTrueValue;
    for (int k = 0; k < 5; k++) {
      // Room for the longest 32-bit number with its sign and terminator, 12 characters.
      char t[16];
      if (bPercent)
        snprintf(t, sizeof t, "%s", kPercent[k]);
      else
        snprintf(t, sizeof t, "%d", (int)(lo + k * (hi - lo) / 4));
      // Multiplying before dividing keeps the rounding small: 0 to 50 gives 0, 12, 25, 37, 50,
      // where dividing first would give 36 for the fourth. The ASCII text is then converted to the
      // form the text routines take.
      U_WSTRING_vAscii2Unicode(labels[bar][k], t, N2K_TEXT_BYTES, FALSE);
    }
  }
  for (U32 k = 0; k < 5; k++) {
    wnd.DrawText(b, labels[0][k], 10 + k);
    wnd.DrawText(b, labels[1][k], 15 + k);
  }
}

// The speed of one engine: fill and needle at the scale value, the whole value in its window.
void s_drawSpeed(CView* v, BITMAP* b, CDigitalWnd& wnd, CDigitalGauge& gauge, U32 slot, const IMAGE32* pFill,
                 const IMAGE32* pNeedle, S32 s32Below, float fScale)
{
  DB_DATA_TYPE value;
  U32 type = 0;
  // Without a value there is neither fill nor needle, so a lost signal cannot be taken for a speed
  // of zero.
  if (!s_value(v, slot, &value, &type)) {
    wnd.DrawDashForInvalidData(b, slot);
    return;
  }
  gauge.DrawDynamicFill(b, pFill, slot, value.fVal * fScale);
  // Drawn after the fill so that the needle lies on top of it.
  gauge.DrawOnlyFloatPointer(b, pNeedle, s32Below, slot, value.fVal * fScale);
  // The window shows the unscaled value with its fraction dropped: 3499.9 reads 3499, while a dial
  // with factor 0.001 stands at about 3.5.
  wnd.DrawValue(b, (U32)(S32)value.fVal, slot);
}

// Reads the stored value directly, without conversion. The missing-data mark is tested before the
// float, and only exactly 1 lights the lamp. The reference points to GetData1's static, so it must
// be used before the next call.
BOOLEAN s_lampOn(DATA_ID id)
{
  const DB_DATA_TYPE& v = CDataSource::GetData1(id);
  return v.u32Val != CDataSource::INVALID_VALUE && v.fVal == 1.0f;
}

}  // namespace

BOOLEAN bIsDataTypePercent(DATA_ID id, BOOLEAN& bPercent)
{
  // The tank test needs the four fuel level ids to stay consecutive in the enumeration.
  bPercent = id == DI_TOTAL_FUEL_LEVEL || (id >= DI_TANK_FUEL0_LEVEL && id <= DI_TANK_FUEL3_LEVEL) ||
             id == DI_HUMIDITY_OUTSIDE;
  return bPercent;
}

// ---- the two-engine view

Q500NMEA2KEngineView::Q500NMEA2KEngineView(U32 id) : CView(id)
{
  m_u32DataWndCnt = 6;
  // SetSourceFromCSV writes into the table handed over here, so the gauge gets it before the slots
  // are loaded.
  m_DigitalGauge.Initialize(sQ500EngineViewLayout, 8);
  N2K_vLoadSlots(this, &g_aN2kPages[N2K_PAGE_TWO_ENGINE], 6);
}

BOOLEAN Q500NMEA2KEngineView::SetSource(DATA_ID dataid, U32 index)
{
  // Slots 6 and 7 keep their fixed 0 to 7 range, which matches the factor 0.001 in Draw. The table
  // is shared by every instance of this view, and so are the ranges.
  if (index <= 5) m_DigitalGauge.SetSourceFromCSV(dataid, index);
  m_DigitalGauge.Initialize(sQ500EngineViewLayout, 8);
  return CView::SetSource(dataid, index);
}

void Q500NMEA2KEngineView::UpdateDataSource(void)
{
  N2K_vLoadSlots(this, &g_aN2kPages[N2K_PAGE_TWO_ENGINE], 6);
  // New sources bring names and units of other lengths, so the cached sizes no longer fit.
  m_DigitalWnd.RecalcTUVFontSizeEnable();
}

void Q500NMEA2KEngineView::vAdjustDIRange(void)
{
  // Refreshes the limits only; the sources and fitted text sizes stay.
  for (U32 k = 0; k <= 5; k++) m_DigitalGauge.SetSourceFromCSV(GetDataSourceID(k), k);
}

// Painted from back to front: background, bars and small arcs, speeds, merged picture, lamps, bar
// texts. Moving a step changes what covers what.
void Q500NMEA2KEngineView::Draw(BITMAP* pBitmap, int, int)
{
  if (pBitmap == nullptr) return;
  if (!m_DigitalWnd.CreateFlag()) {
    s_setColours(sQ500EngineDynamicTextLayout, 8, sQ500EngineStaticTextLayout, 32);
    m_DigitalWnd.Initiaze(sQ500EngineDynamicTextLayout, 8, sQ500EngineStaticTextLayout, 32);
  }
  if (!m_DigitalGauge.CreateFlag()) m_DigitalGauge.Initialize(sQ500EngineViewLayout, 8);
  const POINT origin = {0, 0};
  G_IMAGE_vPut(pBitmap, &Q5_6_eng_background, &origin);
  s_drawCommon(this, pBitmap, m_DigitalWnd, m_DigitalGauge, sQ500EngineViewLayout, FALSE);
  // The needles turn about points 179 and 101 pixels outside their pictures, so both can share the
  // dial centre.
  s_drawSpeed(this, pBitmap, m_DigitalWnd, m_DigitalGauge, 6, &Q5_6_eng_portfill, &Q900_compassHDG, 179, 0.001f);
  s_drawSpeed(this, pBitmap, m_DigitalWnd, m_DigitalGauge, 7, &Q5_6_eng_starfill, &Q900_compassCOG, 101, 0.001f);
  // Placed after the fills and needles so that it lies over them; the lamps and bar texts follow
  // so that it does not hide them.
  G_IMAGE32_vPut(pBitmap, &Q500_600_2eng_merged_a, &origin);
  const POINT lamp1 = {353, 254}, lamp2 = {414, 254};
  if (s_lampOn(DI_CHECK_ENGINE)) N2K_DIGITAL_vPut32(pBitmap, &Q5_6_eng_cel, &lamp1);
  if (s_lampOn(DI_ENGINE_OVER_TEMPERATORE)) N2K_DIGITAL_vPut32(pBitmap, &Q5_6_eng_cel, &lamp2);
  s_drawBarTexts(this, pBitmap, m_DigitalWnd, sQ500EngineViewLayout);
}

// ---- the one-engine view

Q500NMEA2KOneEngineView::Q500NMEA2KOneEngineView(U32 id) : CView(id)
{
  m_u32DataWndCnt = 6;
  m_DigitalGauge.Initialize(sQ500OneEngineViewLayout, 7);
  N2K_vLoadSlots(this, &g_aN2kPages[N2K_PAGE_ONE_ENGINE], 6);
}

BOOLEAN Q500NMEA2KOneEngineView::SetSource(DATA_ID dataid, U32 index)
{
  // The table has seven dials. Slot 6 is let through here, so the speed dial takes its range from
  // the data table.
  if (index > 6) return FALSE;
  m_DigitalGauge.SetSourceFromCSV(dataid, index);
  m_DigitalGauge.Initialize(sQ500OneEngineViewLayout, 7);
  return CView::SetSource(dataid, index);
}

void Q500NMEA2KOneEngineView::UpdateDataSource(void)
{
  N2K_vLoadSlots(this, &g_aN2kPages[N2K_PAGE_ONE_ENGINE], 6);
  m_DigitalWnd.RecalcTUVFontSizeEnable();
}

void Q500NMEA2KOneEngineView::vAdjustDIRange(void)
{
  for (U32 k = 0; k <= 5; k++) m_DigitalGauge.SetSourceFromCSV(GetDataSourceID(k), k);
}

void Q500NMEA2KOneEngineView::Draw(BITMAP* pBitmap, int, int)
{
  if (pBitmap == nullptr) return;
  if (!m_DigitalWnd.CreateFlag()) {
    s_setColours(sQ500OneEngineDynamicTextLayout, 7, sQ500OneEngineStaticTextLayout, 32);
    m_DigitalWnd.Initiaze(sQ500OneEngineDynamicTextLayout, 7, sQ500OneEngineStaticTextLayout, 32);
  }
  if (!m_DigitalGauge.CreateFlag()) m_DigitalGauge.Initialize(sQ500OneEngineViewLayout, 7);
  const POINT origin = {0, 0};
  G_IMAGE_vPut(pBitmap, &Q5_6_eng_background, &origin);
  s_drawCommon(this, pBitmap, m_DigitalWnd, m_DigitalGauge, sQ500OneEngineViewLayout, TRUE);
  // Factor 1, because value and range are in the same unit here.
  s_drawSpeed(this, pBitmap, m_DigitalWnd, m_DigitalGauge, 6, &Q5_6_eng_1engfill, &Q5_6_1eng_Pointer, 6, 1.0f);
  G_IMAGE32_vPut(pBitmap, &Q500_600_1eng_merged_a, &origin);
  const POINT lamp = {493, 222};
  if (s_lampOn(DI_CHECK_ENGINE)) N2K_DIGITAL_vPut32(pBitmap, &Q5_6_eng_cel, &lamp);
  s_drawBarTexts(this, pBitmap, m_DigitalWnd, sQ500OneEngineViewLayout);
}
