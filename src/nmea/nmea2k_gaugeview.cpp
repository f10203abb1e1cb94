// The gauge view (layer 156): four large readouts on the left, four 220-degree arc gauges with
// a filled arc, and two full-circle dials whose card turns under a needle fixed in the page.
#include <math.h>

#include "g_color.h"
#include "g_image.h"
#include "nmea2k_art.h"
#include "nmea2k_data.h"
#include "nmea2k_pages.h"

namespace {

// Readout windows: title, unit and value (size, x, y, justification, colour set at start).
#define LEFT_WINDOW(ty, uy, dy) \
  {20, 3, ty, LEFT_JUSTFIED, 0, 15, 184, uy, RIGHT_JUSTFIED, 0, 63, 182, dy, RIGHT_JUSTFIED, 0, 0.05f, 0, 0, 0, 0}
#define DIAL_WINDOW(x, ty, uy, dy) \
  {14, x, ty, CENTER_JUSTFIED, 0, 14, x, uy, CENTER_JUSTFIED, 0, 32, x, dy, CENTER_JUSTFIED, 0, 0.0f, 0, 0, 0, 0}
tGAUGE_TEXT sQ500GaugeViewTextLayout[10] = {
    LEFT_WINDOW(21, 17, 108),      LEFT_WINDOW(142, 136, 230),    LEFT_WINDOW(265, 259, 353),
    LEFT_WINDOW(387, 381, 476),    DIAL_WINDOW(344, 96, 151, 133), DIAL_WINDOW(641, 96, 151, 133),
    DIAL_WINDOW(344, 255, 310, 292), DIAL_WINDOW(641, 255, 310, 292), DIAL_WINDOW(344, 419, 477, 456),
    DIAL_WINDOW(641, 419, 477, 456),
};
#undef LEFT_WINDOW
#undef DIAL_WINDOW

// The static labels the page hands over and never draws.
t_TEXT sQ500ViewTextLayout[54] = {};

#define ARC(cx, cy) \
  {{340, 220, 16, 4, 16, 0, -1}, {19, FALSE}, {{cx, cy}, 90, 120, 0}, {nullptr, nullptr, nullptr, nullptr}, {0, 0, 0, 0}, {123, 120, 300}}
#define CARD(cx, cy)                                                                                              \
  {{90, 360, 24, 3, 24, 0, -1}, {19, TRUE}, {{cx, cy}, 90, 120, 0},                                               \
   {nullptr, &Q5_6_sgauge_Major_tick, &Q5_6_sgauge_Minor_tick, nullptr}, {0, 0, 0, 0}, {121, 118, 0}}
GAUGEPROPERTY sQ500GaugeViewGaugeLayout[10] = {
    {}, {}, {}, {}, ARC(345, 122), ARC(642, 122), ARC(345, 282), ARC(642, 282), CARD(345, 447), CARD(642, 447),
};
#undef ARC
#undef CARD

// Every colour of the tables is colour-table entry 35, set once before any page draws.
void s_setColours(void)
{
  const COLOR c = gCOLOR_pcolColorTable ? gCOLOR_pcolColorTable[35] : 0xFFFF;
  for (tGAUGE_TEXT& w : sQ500GaugeViewTextLayout) w.tColor = w.uColor = w.dColor = c;
  for (t_TEXT& t : sQ500ViewTextLayout) t.tColor = c;
}

}  // namespace

Q500NMEA2KGaugeView::Q500NMEA2KGaugeView(U32 id) : CView(id)
{
  m_u32DataWndCnt = 10;
  // The dials first, so that loading the slots gives them their ranges.
  m_DigitalGauge.Initialize(sQ500GaugeViewGaugeLayout, 10);
  N2K_vLoadSlots(this, &g_aN2kPages[N2K_PAGE_GAUGE], 10);
  bNeedDrawStaticPart = TRUE;
}

BOOLEAN Q500NMEA2KGaugeView::SetSource(DATA_ID dataid, U32 index)
{
  if (index > 9) return FALSE;
  m_DigitalGauge.SetSourceFromCSV(dataid, index);
  return CView::SetSource(dataid, index);
}

void Q500NMEA2KGaugeView::UpdateDataSource(void)
{
  N2K_vLoadSlots(this, &g_aN2kPages[N2K_PAGE_GAUGE], 10);
  m_DigitalWnd.RecalcTUVFontSizeEnable();
}

void Q500NMEA2KGaugeView::vAdjustDIRange(void)
{
  for (U32 k = 0; k < 10; k++) m_DigitalGauge.SetSourceFromCSV(GetDataSourceID(k), k);
}

void Q500NMEA2KGaugeView::vSetRedrawStaticPart(void)
{
  bNeedDrawStaticPart = TRUE;
  m_DigitalWnd.RecalcTUVFontSizeEnable();
}

// A slot's value in its window (dashes without one); TRUE with the converted value when there
// is a finite one.
BOOLEAN Q500NMEA2KGaugeView::bDrawReading(BITMAP* pBitmap, U32 slot, float* pfValue)
{
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  const DATA_ID id = GetDataSourceID(slot);
  DB_DATA_TYPE v = GetData(slot);
  U32 type = 0;
  if (id == DI_NULL || !d->bGetDataType(id, &type) || !d->bGetValue(id, &v)) {
    m_DigitalWnd.DrawDashForInvalidData(pBitmap, slot);
    return FALSE;
  }
  m_DigitalWnd.DrawValue(pBitmap, &v, (DATA_TYPE)type, slot, id);
  *pfValue = v.fVal;
  return isfinite(v.fVal);
}

void Q500NMEA2KGaugeView::Draw(BITMAP* pBitmap, int, int)
{
  if (pBitmap == nullptr) return;
  if (!m_DigitalWnd.CreateFlag()) {
    s_setColours();
    m_DigitalWnd.Initiaze(sQ500GaugeViewTextLayout, 10, sQ500ViewTextLayout, 54);
  }
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  const POINT origin = {0, 0};
  G_IMAGE_vPut(pBitmap, &Q5_6_G_background, &origin);
  char name[N2K_TEXT_BYTES], unit[N2K_TEXT_BYTES];
  float values[10] = {};
  BOOLEAN has[10] = {};
  for (U32 k = 4; k < 10; k++) {
    const DATA_ID id = GetDataSourceID(k);
    if (d->bGetName(id, name)) m_DigitalWnd.DrawTitle(pBitmap, name, k);
    if (d->bGetUnit(id, unit)) m_DigitalWnd.DrawUnit(pBitmap, unit, k);
    float f = 0;
    has[k] = bDrawReading(pBitmap, k, &f);
    values[k] = has[k] ? f : 0;
    if (k >= 8) m_DigitalGauge.DrawFixedPointer(pBitmap, k, values[k]);
  }
  for (U32 k = 4; k < 8; k++)
    if (has[k]) m_DigitalGauge.DrawDynamicFill(pBitmap, &Q5_6_sgaugefill, k, values[k]);
  for (U32 k = 4; k < 8; k++) m_DigitalGauge.DrawText(pBitmap, k);
  G_IMAGE32_vPut(pBitmap, &Q5_6_gauge_merged_a, &origin);
  for (U32 k = 0; k < 4; k++) {
    const DATA_ID id = GetDataSourceID(k);
    const BOOLEAN bName = d->bGetName(id, name), bUnit = d->bGetUnit(id, unit);
    U32 titleSize = 0, unitSize = 0;
    m_DigitalWnd.CalcFontSize(k, bName ? name : "", bUnit ? unit : "", &titleSize, &unitSize);
    if (bName) m_DigitalWnd.DrawTitle(pBitmap, name, k, titleSize);
    if (bUnit) m_DigitalWnd.DrawUnit(pBitmap, unit, k, unitSize);
    float f = 0;
    bDrawReading(pBitmap, k, &f);
    if (bUnit && unit[0] != 0) m_DigitalWnd.DrawUnitSpacer(pBitmap, &Q5_6_d_unitspacer, nullptr, unit, k, unitSize, -2);
  }
  bNeedDrawStaticPart = FALSE;
}
