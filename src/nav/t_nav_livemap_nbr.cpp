// Least forms of the live mapping and card calls of the live depth-map overlay (see the header).
// Weak: a real definition linked anywhere replaces each (src/standins.txt lists them).
#include "t_nav_livemap_nbr.h"

#include <string.h>

#define LEAST_FORM __attribute__((weak))

#define s_answers (*T_NAV_pLiveMapAnswers())

LEAST_FORM void U_MAPGENERATOR_vInitDepthoraRendering(void) { s_answers.u32InitRendering++; }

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
  if (s_answers.pDepthRaster && pOverlay->ps32DepthoraBuffer)
    memcpy(pOverlay->ps32DepthoraBuffer, s_answers.pDepthRaster, (size_t)DPL_RASTER_SIZE * DPL_RASTER_SIZE);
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
  if (s_answers.pBTRaster && pOverlay->ps32BtBuffer)
    memcpy(pOverlay->ps32BtBuffer, s_answers.pBTRaster, (size_t)BT_RASTER_SIZE * BT_RASTER_SIZE);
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
