// The data view (layer 159): nine readouts over a static part kept in the shared picture.
#include <string.h>

#include "g_color.h"
#include "g_image.h"
#include "nmea2k_art.h"
#include "nmea2k_data.h"
#include "nmea2k_pages.h"

namespace {

// Shows nine values in a grid of three by three, each with its title and unit. Titles, units and
// background are drawn into the picture shared through CDigitalWnd, and only when
// bNeedDrawStaticPart is set. Each frame copies that picture and puts the converted values, or
// dashes, on top. A change of source, text or display unit sets the flag, and the next frame
// redraws the static part before it copies.
#define DATA_WINDOW(x, ty, uy, dy)                                                                                \
  {24, x, ty, LEFT_JUSTFIED, 0, 18, x + 258, uy, RIGHT_JUSTFIED, 0, 84, x + 258, dy, RIGHT_JUSTFIED, 0, 0.025f, 0, \
   0, 0, 0}
// Columns start at 4, 271 and 538, which is 267 apart, and the right edge of a window is 258 past
// its left, leaving 9 pixels between columns. The y values count down from the top of the screen;
// s_place turns them round.
tGAUGE_TEXT sQ500DataGaugeTextLayout[9] = {
    DATA_WINDOW(4, 26, 20, 154),   DATA_WINDOW(271, 26, 20, 154),   DATA_WINDOW(538, 26, 20, 154),
    DATA_WINDOW(4, 189, 181, 315), DATA_WINDOW(271, 189, 181, 315), DATA_WINDOW(538, 189, 181, 315),
    DATA_WINDOW(4, 348, 342, 476), DATA_WINDOW(271, 348, 342, 476), DATA_WINDOW(538, 348, 342, 476),
};
#undef DATA_WINDOW

// The display unit each data id's unit text was last taken in.
U32 localUnit[NUMBER_OF_DATA_IDS];

// The layout is built with colour 0, so this has to run before anything is drawn. 0xFFFF stands in
// when there is no colour table yet.
void s_setColours(void)
{
  const COLOR c = gCOLOR_pcolColorTable ? gCOLOR_pcolColorTable[35] : 0xFFFF;
  for (tGAUGE_TEXT& w : sQ500DataGaugeTextLayout) w.tColor = w.uColor = w.dColor = c;
}

}  // namespace

Q500NMEA2KDataView::Q500NMEA2KDataView(U32 id) : CView(id)
{
  m_u32DataWndCnt = 9;
  // U_NONE makes the first conversion into a real unit count as a change in Draw, which then
  // fetches the unit text.
  for (U32& u : localUnit) u = U_NONE;
  s_setColours();
  // Also creates the shared picture if there is none, so it must come before the first static
  // drawing.
  m_DigitalWnd.Initiaze(sQ500DataGaugeTextLayout, 9, nullptr, 0);
  bNeedDrawStaticPart = TRUE;
  N2K_vLoadSlots(this, &g_aN2kPages[N2K_PAGE_DATA], 9);
  m_DigitalWnd.RecalcTUVFontSizeEnable();
}

BOOLEAN Q500NMEA2KDataView::SetSource(DATA_ID dataid, U32 index)
{
  if (index >= MAX_SOURCE_SLOT_CNT) return FALSE;
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  char text[N2K_TEXT_BYTES];
  // The copy takes the full size of the slot's array, not the length of the text, so that array
  // must not be larger than N2K_TEXT_BYTES. When the lookup fails the slot keeps its former text.
  if (d->bGetName(dataid, text)) memcpy(s_TitleArray[index], text, sizeof s_TitleArray[index]);
  if (d->bGetUnit(dataid, text)) memcpy(s_UnitArray[index], text, sizeof s_UnitArray[index]);
  return CView::SetSource(dataid, index);
}

void Q500NMEA2KDataView::UpdateDataSource(void)
{
  bNeedDrawStaticPart = TRUE;
  N2K_vLoadSlots(this, &g_aN2kPages[N2K_PAGE_DATA], 9);
  m_DigitalWnd.RecalcTUVFontSizeEnable();
}

// Fetches the texts again although the sources are the same, because a text can change under an
// unchanged id, as the AM or PM beside a time does. The cached font sizes are dropped since the
// new texts may be wider.
void Q500NMEA2KDataView::vSetRedrawStaticPart(void)
{
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  char text[N2K_TEXT_BYTES];
  for (U32 k = 0; k < 9; k++) {
    const DATA_ID id = GetDataSourceID(k);
    if (d->bGetName(id, text)) memcpy(s_TitleArray[k], text, sizeof s_TitleArray[k]);
    if (d->bGetUnit(id, text)) memcpy(s_UnitArray[k], text, sizeof s_UnitArray[k]);
  }
  m_DigitalWnd.RecalcTUVFontSizeEnable();
  bNeedDrawStaticPart = TRUE;
}

// The page has no dials: nothing to reload.
void Q500NMEA2KDataView::vAdjustDIRange(void)
{
  // SetSourceFromCSV returns without effect for an index that pDial finds no dial for.
  for (U32 k = 0; k < 9; k++) m_DigitalGauge.SetSourceFromCSV(GetDataSourceID(k), k);
}

void Q500NMEA2KDataView::vDrawStaticPart(void)
{
  BITMAP* pic = CDigitalWnd::pScreenBitmap;
  // Without a picture the flag stays set, so the next frame tries again.
  if (pic == nullptr) return;
  const POINT origin = {0, 0};
  // The background goes first and covers the texts of the previous static drawing.
  G_IMAGE_vPut(pic, &Q5_6_d_background, &origin);
  for (U32 k = 0; k < 9; k++) {
    U32 titleSize = 0, unitSize = 0;
    // One call sizes title and unit together, because the title gives way to the unit.
    m_DigitalWnd.CalcFontSize(k, s_TitleArray[k], s_UnitArray[k], &titleSize, &unitSize);
    m_DigitalWnd.DrawTitle(pic, s_TitleArray[k], k, titleSize);
    m_DigitalWnd.DrawUnit(pic, s_UnitArray[k], k, unitSize);
    if (s_UnitArray[k][0] != 0) m_DigitalWnd.DrawUnitSpacer(pic, &Q5_6_d_unitspacer, nullptr, s_UnitArray[k], k, unitSize, 0);
  }
  bNeedDrawStaticPart = FALSE;
}

void Q500NMEA2KDataView::Draw(BITMAP* pBitmap, int, int)
{
  if (pBitmap == nullptr) return;
  if (bNeedDrawStaticPart) vDrawStaticPart();
  // The copy wipes the values of the last frame, so it has to come before any value is drawn.
  m_DigitalWnd.CopyBitmap(pBitmap, 800, 480);
  CNMEA2kData* d = CNMEA2kData::pGetInstance();
  for (U32 k = 0; k < 9; k++) {
    const DATA_ID id = GetDataSourceID(k);
    // A local copy, because bGetValue converts it in place into the display unit.
    DB_DATA_TYPE v = GetData(k);
    U32 type = 0;
    if (id != DI_NULL && d->bGetDataType(id, &type) && d->bGetValue(id, &v))
      m_DigitalWnd.DrawValue(pBitmap, &v, (DATA_TYPE)type, k, id);
    else
      m_DigitalWnd.DrawDashForInvalidData(pBitmap, k);
    // The conversion just made tells the display unit: a new one takes its unit text, shown
    // with the static part of the next frame.
    if (id != DI_NULL && (U32)id < (U32)NUMBER_OF_DATA_IDS && CNMEA2kData::eCurrentUnit(id) != localUnit[id]) {
      char text[N2K_TEXT_BYTES];
      if (d->bGetUnit(id, text)) memcpy(s_UnitArray[k], text, sizeof s_UnitArray[k]);
      localUnit[id] = CNMEA2kData::eCurrentUnit(id);
      bNeedDrawStaticPart = TRUE;
    }
  }
}
