// The chart picture pool: 20 static pictures in a most-recently-used list, the choice of the
// stored picture that best serves a pane, and the scratch memory lent from the buffer's top.
#include "t_chart_pool.h"

#include <string.h>

#include "l_mutex.h"
#include "l_utils.h"
#include "t_chart_nbr.h"
#include "u_chart_generic.h"
#include "u_shutdown.h"

enum { IMAGE_WORDS = CHART_IMAGE_BYTES / 4, NOT_COVERING_START = 3584 };

alignas(64) static U32 s_aChartBitmapBuffer[(size_t)CHART_IMAGE_COUNT * IMAGE_WORDS];
static CHART_IMAGE s_aChartImage[CHART_IMAGE_COUNT];
static BITMAP s_aBitmaps[CHART_IMAGE_COUNT];
alignas(64) static U32 s_aChartDPLBitmapBufferMain[IMAGE_WORDS];
alignas(64) static U32 s_aChartDPLBitmapBufferRight[IMAGE_WORDS];
static CHART_IMAGE s_aChartImageDPLMain, s_aChartImageDPLRight;
static BITMAP s_dplBitmapMain, s_dplBitmapRight;

static CHART_IMAGE* s_pUnused = nullptr;
static CHART_IMAGE* s_pNewest = nullptr;
static CHART_IMAGE* s_pOldest = nullptr;
static S32 s_nChartImageCount = CHART_IMAGE_COUNT;
// Bytes from the buffer's start to the allocation mark; memory above it is lent out.
static size_t s_nMallocOffset = sizeof s_aChartBitmapBuffer;
static S32 s_nBorderPixelsLeft = 0, s_nBorderPixelsRight = 0, s_nBorderPixelsBottom = 0, s_nBorderPixelsTop = 0;

// ---- lists (callers hold RES_CHART_IMAGES)

static void s_chainUnused(void)
{
  for (S32 i = 0; i < s_nChartImageCount; i++) {
    CHART_IMAGE* p = &s_aChartImage[i];
    p->pNewer = nullptr;
    p->s32VuskSequenceNo = 0;
    p->pOlder = i + 1 < s_nChartImageCount ? &s_aChartImage[i + 1] : nullptr;
  }
  s_pUnused = s_nChartImageCount > 0 ? &s_aChartImage[0] : nullptr;
  s_pNewest = s_pOldest = nullptr;
}

static void s_unlinkUsed(CHART_IMAGE* p)
{
  if (p->pNewer) p->pNewer->pOlder = p->pOlder;
  else s_pNewest = p->pOlder;
  if (p->pOlder) p->pOlder->pNewer = p->pNewer;
  else s_pOldest = p->pNewer;
  p->pOlder = p->pNewer = nullptr;
}

static void s_pushNewest(CHART_IMAGE* p)
{
  p->pNewer = nullptr;
  p->pOlder = s_pNewest;
  if (s_pNewest) s_pNewest->pNewer = p;
  s_pNewest = p;
  if (!s_pOldest) s_pOldest = p;
}

static bool s_inUsedList(const CHART_IMAGE* p)
{
  for (const CHART_IMAGE* q = s_pNewest; q; q = q->pOlder)
    if (q == p) return true;
  return false;
}

// ---- start

static void s_initImage(CHART_IMAGE* p, BITMAP* pBitmap, U32* pBuffer)
{
  memset(p, 0, sizeof *p);
  p->pBitmap = G_BUFFERS_pCreateBitmap(CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT, pBitmap, pBuffer);
  p->bChartView = TRUE;
  p->dBrenmarScaleAdjustment = 1.0;
  p->nChartScale = 7;
  p->nChartRotation = -5;
}

void T_CHART_vInitPool(void)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  for (U32 i = 0; i < CHART_IMAGE_COUNT; i++)
    s_initImage(&s_aChartImage[i], &s_aBitmaps[i], &s_aChartBitmapBuffer[i * IMAGE_WORDS]);
  s_initImage(&s_aChartImageDPLMain, &s_dplBitmapMain, s_aChartDPLBitmapBufferMain);
  s_initImage(&s_aChartImageDPLRight, &s_dplBitmapRight, s_aChartDPLBitmapBufferRight);
  s_nMallocOffset = sizeof s_aChartBitmapBuffer;
  s_nChartImageCount = CHART_IMAGE_COUNT;
  s_chainUnused();
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

// ---- lookup

S32 T_CHART_s32RotationDifference(S32 a, S32 b)
{
  S32 d = (a - b) % 360;
  if (d < 0) d += 360;
  return d > 180 ? 360 - d : d;
}

static bool s_matches(const CHART_IMAGE* p, S32 nScale, BOOLEAN bChartView, const char* pcPath, U8 u8Alpha, U8 u8Type)
{
  return p->nChartScale == nScale && p->bChartView == bChartView && pcPath && strncmp(pcPath, p->PathID, sizeof p->PathID) == 0 &&
         p->DepthoraTransparency == u8Alpha && p->Chart_Type == u8Type;
}

// The wanted centre as a pixel of the image, counted from its lower-left corner.
static POINT s_pointInImage(const CHART_IMAGE* p, const POINT* pptCenterMM, BOOLEAN bOldEyes)
{
  POINT rel = {0, 0};
  T_CHART_vConvertMMtoRelPixel(&p->MapContext, pptCenterMM, &rel);
  rel.x -= p->ptCenterRel.x;
  rel.y -= p->ptCenterRel.y;
  const U32 source = U_CHART_GENERIC_eGetChartSourceMode();
  double k = 1.0;
  if (source == CSM_TARNVALE) k = U_CHART_GENERIC_fScaleAdjustment(nullptr);
  else if (source == CSM_BRENMARBASEMAP) k = p->dBrenmarScaleAdjustment;
  if (k != 1.0) rel = POINT{(PIXEL)(rel.x * k), (PIXEL)(rel.y * k)};
  if (bOldEyes && source == CSM_NORMAL) rel = POINT{rel.x * 2, rel.y * 2};
  POINT out = rel;
  U_NAV_vRotatePoint(&p->RotContext, &rel, &out);
  out.x += p->pBitmap->pixels_wide / 2;
  out.y += p->pBitmap->pixels_high / 2;
  return out;
}

static S32 s_depthIn(S32 edge, S32 v) { return edge - v > 0 ? edge - v : 0; }

// How far a point inside the picture lies into its border band (0: inside the band's inner edge).
static S32 s_borderMeasure(const BITMAP* b, POINT pt)
{
  return s_depthIn(s_nBorderPixelsLeft, pt.x) + s_depthIn(pt.x, b->pixels_wide - s_nBorderPixelsRight) +
         s_depthIn(s_nBorderPixelsBottom, pt.y) + s_depthIn(pt.y, b->pixels_high - s_nBorderPixelsTop);
}

static bool s_strictlyInside(const BITMAP* b, POINT pt)
{
  return pt.x > s_nBorderPixelsLeft && pt.x < b->pixels_wide - s_nBorderPixelsRight && pt.y > s_nBorderPixelsBottom &&
         pt.y < b->pixels_high - s_nBorderPixelsTop;
}

CHART_IMAGE* T_CHART_pGetChartImage(POINT* pptCenterMM, S32 nChartRotation, S32 nChartScale, POINT* pptCenterRel,
                                    BOOLEAN* pbCovered, BOOLEAN bChartView, BOOLEAN bHasOffset,
                                    const char* ChartPathString, U8 ChartTransparency, U8 Chart_Type, BOOLEAN bOldEyes)
{
  const U8 u8Type = Chart_Type == CHART_TYPE_POPUP ? (U8)CHART_TYPE_MAIN : Chart_Type;
  CHART_IMAGE *pCovering = nullptr, *pNear = nullptr;
  POINT ptCovering = {0, 0}, ptNear = {0, 0};
  S32 nBestMeasure = NOT_COVERING_START;
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  for (CHART_IMAGE* p = s_pNewest; p; p = p->pOlder) {
    const S32 nRot = T_CHART_s32RotationDifference(p->nChartRotation, nChartRotation);
    if (bHasOffset && nRot > 20) continue;
    if (!s_matches(p, nChartScale, bChartView, ChartPathString, ChartTransparency, u8Type)) continue;
    if (pCovering) {
      if (!p->bRenderComplete) continue;
      if (pCovering->nSuitability >= p->nSuitability &&
          nRot >= T_CHART_s32RotationDifference(pCovering->nChartRotation, nChartRotation))
        continue;
    }
    const POINT pt = s_pointInImage(p, pptCenterMM, bOldEyes);
    const BITMAP* b = p->pBitmap;
    if (pt.x <= 0 || pt.x >= b->pixels_wide || pt.y <= 0 || pt.y >= b->pixels_high) continue;
    if (s_strictlyInside(b, pt)) {
      pCovering = p;
      ptCovering = pt;
      continue;
    }
    const S32 nMeasure = s_borderMeasure(b, pt);
    if (nMeasure < nBestMeasure) {
      nBestMeasure = nMeasure;
      pNear = p;
      ptNear = pt;
    }
  }
  CHART_IMAGE* pResult = pCovering ? pCovering : pNear;
  *pbCovered = pCovering || !pNear ? TRUE : FALSE;
  if (pResult) {
    s_unlinkUsed(pResult);
    s_pushNewest(pResult);
    if (pptCenterRel) *pptCenterRel = pCovering ? ptCovering : ptNear;
  }
  L_MUTEX_Unlock(RES_CHART_IMAGES);
  return pResult;
}

// ---- render targets

CHART_IMAGE* T_CHART_pGetUnusedChartImage(void)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  CHART_IMAGE* p = s_pUnused;
  if (p) s_pUnused = p->pOlder;
  else if ((p = s_pOldest) != nullptr) s_unlinkUsed(p);
  if (p) {
    s_pushNewest(p);
    p->nChartScale = 7;
    p->nChartRotation = -5;
    p->s32VuskSequenceNo = 0;
  }
  L_MUTEX_Unlock(RES_CHART_IMAGES);
  return p;
}

void T_CHART_vReturnUnusedChartImage(CHART_IMAGE* p)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  // an image not in the used list (already returned, or emptied with the pool) is left alone:
  // pushing it twice would loop the unused list
  if (p && s_pNewest && s_inUsedList(p)) {
    s_unlinkUsed(p);
    p->pOlder = s_pUnused;
    p->pNewer = nullptr;
    s_pUnused = p;
    p->s32VuskSequenceNo = 0;
    p->s32RenderingPercentage = 0;
  }
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

void T_CHART_vInvalidateChartImages(void)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  s_chainUnused();
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

void T_CHART_vSetBorderPixels(S32 nLeft, S32 nRight, S32 nBottom, S32 nTop)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  s_nBorderPixelsLeft = nLeft;
  s_nBorderPixelsRight = nRight;
  s_nBorderPixelsBottom = nBottom;
  s_nBorderPixelsTop = nTop;
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

void T_CHART_vGetBorderPixels(S32* pnLeft, S32* pnRight, S32* pnBottom, S32* pnTop)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  *pnLeft = s_nBorderPixelsLeft;
  *pnRight = s_nBorderPixelsRight;
  *pnBottom = s_nBorderPixelsBottom;
  *pnTop = s_nBorderPixelsTop;
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

// ---- suitability

BOOLEAN T_CHART_bIsChartImageSuitable(NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage, CHART_IMAGE* pExistingChartImage,
                                      S32, S32 nSuitability, BOOLEAN bCoveredByView, BOOLEAN, BOOLEAN bCoveredByImage)
{
  const S32 nOverzoom = U_CHART_GENERIC_eGetChartSourceMode() == CSM_NORMAL ? 6 : 24;
  MAPCONTEXT2* ctx = &pChartImage->MapContext;
  const U32 e = T_CHART_eChoosePictureView(pNVI->nChartScale, &pNVI->ptOffsetCenterMM, ctx, &pChartImage->ptCenterRel, nOverzoom,
                                           &nSuitability, &bCoveredByView, pNVI->bOldEyes);
  if (e != CHART_RENDERED || ctx->sMapView.sRightTopInMM.y == ctx->sMapView.sLeftBottomInMM.y) return TRUE;
  if (!pExistingChartImage) return FALSE;
  if (!bCoveredByImage && bCoveredByView) return FALSE;
  if (T_CHART_s32RotationDifference(pExistingChartImage->nChartRotation, pNVI->nChartRotation) > 5) return FALSE;
  return pExistingChartImage->nSuitability >= nSuitability ? TRUE : FALSE;
}

// ---- scratch memory

void* T_CHART_pvMalloc(U32 nBytes)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  if (nBytes >= s_nMallocOffset) {
    L_MUTEX_Unlock(RES_CHART_IMAGES);
    ERROR_error(__FILE__, __LINE__, "T_CHART_pvMalloc failed.");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_nMallocOffset -= nBytes;
  const S32 nWhole = (S32)(s_nMallocOffset / CHART_IMAGE_BYTES);
  if (nWhole < s_nChartImageCount) {
    s_nChartImageCount = nWhole;
    s_chainUnused();
  }
  void* p = (U8*)s_aChartBitmapBuffer + s_nMallocOffset;
  L_MUTEX_Unlock(RES_CHART_IMAGES);
  return p;
}

void* T_CHART_vpAlloc(void) { return s_aChartBitmapBuffer; }

U32 T_CHART_u32MallocBytesLeft(void)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  const U32 n = (U32)s_nMallocOffset;
  L_MUTEX_Unlock(RES_CHART_IMAGES);
  return n;
}

void T_CHART_vFreeAll(void)
{
  L_MUTEX_LockWait(RES_CHART_IMAGES);
  s_nMallocOffset = sizeof s_aChartBitmapBuffer;
  s_nChartImageCount = CHART_IMAGE_COUNT;
  L_MUTEX_Unlock(RES_CHART_IMAGES);
}

S32 T_CHART_s32ImagesInService(void) { return s_nChartImageCount; }
CHART_IMAGE* T_CHART_pImage(U32 i) { return i < CHART_IMAGE_COUNT ? &s_aChartImage[i] : nullptr; }
CHART_IMAGE* T_CHART_pLiveMapImage(BOOLEAN bRight) { return bRight ? &s_aChartImageDPLRight : &s_aChartImageDPLMain; }
