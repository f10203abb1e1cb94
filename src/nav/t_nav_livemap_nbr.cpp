// Least forms of the live mapping and card calls of the live depth-map overlay (see the header).
// Weak: a real definition linked anywhere replaces each (src/standins.txt lists them).
#include "t_nav_livemap_nbr.h"

#include <string.h>

#define LEAST_FORM __attribute__((weak))

#include "g_icon.h"

#define s_answers (*T_NAV_pLiveMapAnswers())

LEAST_FORM void U_MAPGENERATOR_vInitDepthoraRendering(void) { s_answers.u32InitRendering++; }

LEAST_FORM BOOLEAN U_MAPGENERATOR_bInitDplOverlay(DPL_OVERLAY* pOverlay, U8* pBuffer)
{
  if (!pOverlay || !pBuffer) return FALSE;
  pOverlay->pRenderBuffer = pBuffer;
  return TRUE;
}

LEAST_FORM BOOLEAN U_MAPGENERATOR_bInitBtOverlay(BT_OVERLAY* pOverlay, U8* pBuffer)
{
  if (!pOverlay || !pBuffer) return FALSE;
  pOverlay->pRenderBuffer = pBuffer;
  return TRUE;
}

LEAST_FORM BOOLEAN U_MAPGENERATOR_bGetDepthoraBoundary(double* dLeftLon, double* dBottomLat, double* dRightLon,
                                                       double* dTopLat)
{
  if (!s_answers.bHasGrid) return FALSE;
  *dLeftLon = s_answers.dLeftLon, *dBottomLat = s_answers.dBottomLat;
  *dRightLon = s_answers.dRightLon, *dTopLat = s_answers.dTopLat;
  return TRUE;
}

// The generator's part of a depth record: raster, palette, frame, labels and centre cell.
static void s_fillDepth(DPL_OVERLAY* o, const DPL_OVERLAY& f)
{
  o->dScrCenterPixX = f.dScrCenterPixX, o->dScrCenterPixY = f.dScrCenterPixY;
  o->s32FrameMinX = f.s32FrameMinX, o->s32FrameMaxX = f.s32FrameMaxX;
  o->s32FrameMinY = f.s32FrameMinY, o->s32FrameMaxY = f.s32FrameMaxY;
  memcpy(o->m_DepthoraColor, f.m_DepthoraColor, sizeof o->m_DepthoraColor);
  o->s32DepthoraActiveColorNumber = f.s32DepthoraActiveColorNumber;
  o->s32DepthoraTransparentColorIndex = f.s32DepthoraTransparentColorIndex;
  o->MapLabels = f.MapLabels;
}

LEAST_FORM BOOLEAN U_MAPGENERATOR_bUpdateDPLBufferResample_V2(DPL_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate)
{
  s_answers.s32DepthUpdateOrder = (S32)++s_answers.u32Calls;
  if (bFrequentUpdate) {
    s_answers.u32FrequentUpdates++;
    return s_answers.bDepthUpdates;
  }
  s_answers.u32DepthUpdates++;
  if (!s_answers.bDepthUpdates || !pOverlay) return FALSE;
  if (s_answers.pDepthRaster && pOverlay->pRenderBuffer)
    memcpy(pOverlay->pRenderBuffer, s_answers.pDepthRaster, (size_t)DPL_RASTER_SIZE * DPL_RASTER_SIZE);
  if (s_answers.pDepthFill) s_fillDepth(pOverlay, *s_answers.pDepthFill);
  pOverlay->u32SequencyNoLast = s_answers.u32Calls;
  return TRUE;
}

LEAST_FORM BOOLEAN U_MAPGENERATOR_bUpdateBTBuffer(BT_OVERLAY* pOverlay, BOOLEAN bFrequentUpdate)
{
  s_answers.s32BTUpdateOrder = (S32)++s_answers.u32Calls;
  if (bFrequentUpdate) {
    s_answers.u32FrequentUpdates++;
    return s_answers.bBTUpdates;
  }
  s_answers.u32BTUpdates++;
  if (!s_answers.bBTUpdates || !pOverlay) return FALSE;
  if (s_answers.pBTRaster && pOverlay->pRenderBuffer)
    memcpy(pOverlay->pRenderBuffer, s_answers.pBTRaster, (size_t)BT_RASTER_SIZE * BT_RASTER_SIZE);
  if (const BT_OVERLAY* f = s_answers.pBTFill) {
    pOverlay->bValidBT = f->bValidBT;
    memcpy(pOverlay->BTColor, f->BTColor, sizeof pOverlay->BTColor);
    pOverlay->s32BTTransparentColorIndex = f->s32BTTransparentColorIndex;
    pOverlay->u16BTTransparency = f->u16BTTransparency;
    pOverlay->m_s32RangeMin = f->m_s32RangeMin;
  }
  pOverlay->u32SequencyNoLast = s_answers.u32Calls;
  return TRUE;
}

LEAST_FORM S32 U_MAPGENERATOR_s32GetDepthoraTransparencyColorIndex(void) { return s_answers.s32TransparentIndex; }

LEAST_FORM BOOLEAN U_LIVEMAPPER_bRawDataCloseToCursor(double dLat, double dLon, double dDiameter)
{
  s_answers.adRawQuery[0] = dLat, s_answers.adRawQuery[1] = dLon, s_answers.adRawQuery[2] = dDiameter;
  return s_answers.bRawClose;
}

LEAST_FORM void U_LIVEMAPPER_vDeleteDataAndRefresh(double dLat, double dLon, double dDiameter)
{
  s_answers.adDelete[0] = dLat, s_answers.adDelete[1] = dLon, s_answers.adDelete[2] = dDiameter;
  s_answers.u32Deletes++;
}

LEAST_FORM void T_DEPTHORA_LIVE_vAddMessage(U32 u32Message)
{
  s_answers.u32LastMessage = u32Message;
  s_answers.u32Messages++;
}

LEAST_FORM void T_DEPTHORA_LIVE_vIceModeRecord(void) { s_answers.u32IceRecords++; }

// ---- Colour-bar and menu pictures: plain swatches of their sizes until the artwork is drawn ----
// Every row: one pixel record and a run escape repeating it across the row.
template <int W, int H, U8 R, U8 G, U8 B>
struct Swatch {
  U8 data[H * 8];
  constexpr Swatch() : data()
  {
    for (int row = 0; row < H; row++) {
      U8* d = data + row * 8;
      const U8 shade = (U8)(row * 160 / H);
      d[0] = (U8)(R ^ shade), d[1] = G, d[2] = B, d[3] = 255;
      d[4] = 0x5A, d[5] = (U8)((W - 1) & 0xFF), d[6] = (U8)((W - 1) >> 8), d[7] = 0;
    }
  }
};
#define SWATCH(name, w, h, r, g, b)                       \
  static constexpr Swatch<w, h, r, g, b> s_##name{};      \
  LEAST_FORM extern const ICON name = {s_##name.data, nullptr, w, h, ICON_PNG_IMAGE32, sizeof s_##name.data, 0};
SWATCH(Depthora_Range_ColorBar, 115, 11, 0x20, 0x80, 0xE0)
SWATCH(Depthora_Generic_Palette_1, 127, 13, 0x00, 0x40, 0xC0)
SWATCH(Depthora_Generic_Palette_2, 127, 13, 0x10, 0x60, 0xA0)
SWATCH(Depthora_Generic_Palette_3, 127, 13, 0x20, 0x80, 0x80)
SWATCH(Depthora_Generic_Palette_4, 127, 13, 0x30, 0xA0, 0x60)
SWATCH(Depthora_Generic_Palette_5, 127, 13, 0x40, 0xC0, 0x40)
SWATCH(Depthora_Generic_Palette_6, 127, 13, 0x50, 0xE0, 0x20)
SWATCH(Depthora_Generic_Palette_7, 127, 13, 0x60, 0x20, 0xE0)
SWATCH(Depthora_Generic_Palette_8, 127, 13, 0x70, 0x40, 0xC0)
SWATCH(Depthora_Generic_Palette_9, 127, 13, 0x80, 0x60, 0xA0)
SWATCH(Depthora_Generic_Palette_10, 127, 13, 0x90, 0x80, 0x80)
SWATCH(Depthora_Generic_Palette_11, 127, 13, 0xA0, 0xA0, 0x60)
SWATCH(Depthora_Generic_Palette_12, 127, 13, 0xB0, 0xC0, 0x40)
SWATCH(Depthora_Hardness_Palette_1, 127, 40, 0xC0, 0x40, 0x00)
SWATCH(Depthora_Hardness_Palette_2, 127, 40, 0xC0, 0x60, 0x20)
SWATCH(Depthora_Hardness_Palette_3, 127, 40, 0xC0, 0x80, 0x40)
SWATCH(Depthora_Hardness_Palette_4, 127, 40, 0xC0, 0xA0, 0x60)
SWATCH(Depthora_Hardness_Palette_5, 127, 40, 0xC0, 0xC0, 0x80)
SWATCH(Depthora_Hardness_Palette_6, 127, 40, 0xC0, 0xE0, 0xA0)
SWATCH(Depthora_Vegetation_Palette_1, 127, 45, 0x00, 0xC0, 0x20)
SWATCH(Depthora_Vegetation_Palette_2, 127, 45, 0x20, 0xC0, 0x40)
SWATCH(Depthora_Vegetation_Palette_3, 127, 45, 0x40, 0xC0, 0x60)
SWATCH(Depthora_Vegetation_Palette_4, 127, 45, 0x60, 0xC0, 0x80)
SWATCH(Depthora_Vegetation_Palette_5, 127, 45, 0x80, 0xC0, 0xA0)
SWATCH(Depthora_Vegetation_Palette_6, 127, 45, 0xA0, 0xC0, 0xC0)
SWATCH(Depthora_Vegetation_Palette_7, 127, 45, 0xC0, 0xC0, 0xE0)
SWATCH(Depthora_Menu_Hardness_Palette_1, 170, 29, 0xC0, 0x40, 0x00)
SWATCH(Depthora_Menu_Hardness_Palette_2, 170, 29, 0xC0, 0x60, 0x20)
SWATCH(Depthora_Menu_Hardness_Palette_3, 170, 29, 0xC0, 0x80, 0x40)
SWATCH(Depthora_Menu_Hardness_Palette_4, 170, 29, 0xC0, 0xA0, 0x60)
SWATCH(Depthora_Menu_Hardness_Palette_5, 170, 29, 0xC0, 0xC0, 0x80)
SWATCH(Depthora_Menu_Hardness_Palette_6, 170, 29, 0xC0, 0xE0, 0xA0)
SWATCH(Depthora_Menu_Vegetation_Palette_1, 170, 29, 0x00, 0xC0, 0x20)
SWATCH(Depthora_Menu_Vegetation_Palette_2, 170, 29, 0x20, 0xC0, 0x40)
SWATCH(Depthora_Menu_Vegetation_Palette_3, 170, 29, 0x40, 0xC0, 0x60)
SWATCH(Depthora_Menu_Vegetation_Palette_4, 170, 29, 0x60, 0xC0, 0x80)
SWATCH(Depthora_Menu_Vegetation_Palette_5, 170, 29, 0x80, 0xC0, 0xA0)
SWATCH(Depthora_Menu_Vegetation_Palette_6, 170, 29, 0xA0, 0xC0, 0xC0)
SWATCH(Depthora_Menu_Vegetation_Palette_7, 170, 29, 0xC0, 0xC0, 0xE0)
