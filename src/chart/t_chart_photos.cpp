// Aerial photos under a detailed chart picture (see the header).
#include "t_chart_photos.h"

#include <math.h>
#include <string.h>

#include "g_color.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "t_chart_int.h"

enum {
  ROTATE_SIZE = 1280,
  ROTATE_CENTRE = 640,
  FINAL_WIDTH = 1024,
  FINAL_HEIGHT = 768,
  COLOR_NO_PHOTO = 151,
  DEFAULT_ALPHA = 153,
  MAX_CONTINUATIONS = 64,  // a catalogue that keeps saying "more" is not followed further
  WORLD_WIDTH_MM = 40076600,
};

static const T_CHART_IMAGERY s_linked = {
    .ap_GetBestTopdownPhotosInfoInViewInDevice = ap_GetBestTopdownPhotosInfoInViewInDevice,
    .iitReadImage = iitReadImage,
    .itlRotateImage = itlRotateImage,
};
static const T_CHART_IMAGERY* s_pImagery = &s_linked;

void T_CHART_vSetImageryForTest(const T_CHART_IMAGERY* pImagery) { s_pImagery = pImagery ? pImagery : &s_linked; }

alignas(8) static U32 s_aPhotoRotateBuffer[ROTATE_SIZE * ROTATE_SIZE / 2];
alignas(8) static U32 s_aPhotoFinalBuffer[FINAL_WIDTH * FINAL_HEIGHT / 2];
static AP_TOPDOWN_INFO_PHOTOS s_ApTopDownInfo;

typedef struct {
  S64 x0, y0, x1, y1;  // chart metres: west, south, east, north
} BOX;

typedef struct {
  S32 s32PhotoChart;
  BOX area;             // the ground the photos are gathered for
  POINT ptCentreMM;     // the ground at the target's origin pixel
  POINT ptOrigin;       // that pixel, counted from the target's lower-left corner
  S32 nPixelsPerMMM;
  ItlImage target;      // the rotate buffer, or the final image
  U32 nDrawn;
} PHOTO_PASS;

static ItlImage s_image(U32* pBuffer, int w, int h)
{
  return ItlImage{(U8*)pBuffer, w, h, 2, (unsigned)(w * h * 2)};
}

static void s_fillImage(ItlImage* p, COLOR c)
{
  U16* px = (U16*)p->data;
  for (int i = 0; i < p->width * p->height; i++) px[i] = c;
}

// A point of the ground as a pixel of the target, rows counted from the top.
static POINT s_toPixel(const PHOTO_PASS* pp, S64 x, S64 y)
{
  S64 dx = x - pp->ptCentreMM.x;
  if (dx > WORLD_WIDTH_MM / 2) dx -= WORLD_WIDTH_MM;
  if (dx < -WORLD_WIDTH_MM / 2) dx += WORLD_WIDTH_MM;
  const double k = pp->nPixelsPerMMM / 1048576.0;
  const S64 px = pp->ptOrigin.x + (S64)floor(dx * k + 0.5);
  const S64 py = pp->ptOrigin.y + (S64)floor((y - pp->ptCentreMM.y) * k + 0.5);
  return POINT{(PIXEL)px, (PIXEL)(pp->target.height - py)};
}

// The photo's box moved by the world width to lie nearest the area.
static BOX s_photoBox(const PHOTO_PASS* pp, const AP_VIEW_CORNERS& c)
{
  BOX b = {c.sLowerLeft.ilongitude, c.sLowerLeft.ilatitude, c.sUpperRight.ilongitude, c.sUpperRight.ilatitude};
  const S64 mid = (pp->area.x0 + pp->area.x1) / 2, pmid = (b.x0 + b.x1) / 2;
  const S64 shift = pmid - mid > WORLD_WIDTH_MM / 2 ? -WORLD_WIDTH_MM : mid - pmid > WORLD_WIDTH_MM / 2 ? WORLD_WIDTH_MM : 0;
  b.x0 += shift, b.x1 += shift;
  return b;
}

static void s_drawPhoto(PHOTO_PASS* pp, const AP_TOPDOWN_INFO* ph)
{
  const BOX c = s_photoBox(pp, ph->sAreaCovered);
  if (c.x1 <= c.x0 || c.y1 <= c.y0 || ph->usXResolution == 0 || ph->usYResolution == 0) return;
  const BOX k = {c.x0 > pp->area.x0 ? c.x0 : pp->area.x0, c.y0 > pp->area.y0 ? c.y0 : pp->area.y0,
                 c.x1 < pp->area.x1 ? c.x1 : pp->area.x1, c.y1 < pp->area.y1 ? c.y1 : pp->area.y1};
  if (k.x1 <= k.x0 || k.y1 <= k.y0) return;
  const double sx = ph->usXResolution / (double)(c.x1 - c.x0), sy = ph->usYResolution / (double)(c.y1 - c.y0);
  const ItlRect src = {(int)((k.x0 - c.x0) * sx), (int)((c.y1 - k.y1) * sy), (int)ceil((k.x1 - k.x0) * sx),
                       (int)ceil((k.y1 - k.y0) * sy)};
  const POINT a = s_toPixel(pp, k.x0, k.y1), b = s_toPixel(pp, k.x1, k.y0);
  const ItlRect dst = {a.x, a.y, b.x - a.x, b.y - a.y};
  if (src.width <= 0 || src.height <= 0 || dst.width <= 0 || dst.height <= 0) return;
  char acName[sizeof ph->ucFilePath];
  memcpy(acName, ph->ucFilePath, sizeof acName);
  acName[sizeof acName - 1] = 0;
  char* pcPath = U_CHART_CACHE_pComposeAerialPhotoName(pp->s32PhotoChart, acName);
  if (!pcPath) return;
  L_MUTEX_LockWait(RES_IIT);
  const int e = s_pImagery->iitReadImage(pcPath, &pp->target, &src, &dst);
  L_MUTEX_Unlock(RES_IIT);
  H_MEMORY_vFree(pcPath);
  if (e == 0) pp->nDrawn++;
}

// One question to the catalogue at a range, followed while it has more; the photos listed.
static U32 s_ask(PHOTO_PASS* pp, double dRange)
{
  AP_CHARTCONFIG cfg = {pp->s32PhotoChart, {0, 0}};
  AP_SECTIONCONTEXT sec = {0, 0};
  U32 nListed = 0;
  BOOL bFirst = TRUE;
  for (int i = 0; i < MAX_CONTINUATIONS; i++, bFirst = FALSE) {
    s_ApTopDownInfo = AP_TOPDOWN_INFO_PHOTOS{};
    const SINT e = s_pImagery->ap_GetBestTopdownPhotosInfoInViewInDevice(
        pp->s32PhotoChart, &cfg, bFirst, dRange, (SINT)pp->area.x0, (SINT)pp->area.y0, (SINT)pp->area.x1, (SINT)pp->area.y1, &sec,
        &s_ApTopDownInfo);
    if (e != AP_OK && e != AP_NO_PHOTO && e != AP_MORE_PHOTOS) break;
    const U32 n = s_ApTopDownInfo.iNoOfPhotos < (U32)AP_MAX_PHOTOS ? s_ApTopDownInfo.iNoOfPhotos : (U32)AP_MAX_PHOTOS;
    for (U32 p = 0; p < n; p++) s_drawPhoto(pp, &s_ApTopDownInfo.sAp_TopDown_Info[p]);
    nListed += n;
    if (e != AP_MORE_PHOTOS) break;
  }
  return nListed;
}

// The view's range first, then halved, doubled, a quarter, four times, an eighth, eight times.
static void s_gather(PHOTO_PASS* pp, double dRange)
{
  static const double s_factors[] = {1, 0.5, 2, 0.25, 4, 0.125, 8};
  for (double f : s_factors)
    if (s_ask(pp, dRange * f) > 0) return;
}

static U32 s_mix(U32 photo, U32 chart, U32 a) { return (photo * (256 - a) + chart * a) / 256; }

// The final image over the picture, less the picture's clip margins.
static void s_blend(BITMAP* b, const ItlImage* pFinal, U32 u32Alpha)
{
  const S32 l = b->s32ClipLeft, bo = b->s32ClipBottom;
  const U16* photo = (const U16*)pFinal->data;
  for (S32 y = bo; y < b->pixels_high - bo && y < pFinal->height; y++)
    for (S32 x = l; x < b->pixels_wide - l && x < pFinal->width; x++) {
      COLOR* c = G_BMP_pLogical(b, x, y);
      const U32 P = photo[(pFinal->height - 1 - y) * pFinal->width + x], C = *c;
      if (u32Alpha == 0) {
        *c = (COLOR)P;
        continue;
      }
      const U32 r = s_mix(P >> 11, C >> 11, u32Alpha), g = s_mix((P >> 5) & 63, (C >> 5) & 63, u32Alpha);
      *c = (COLOR)((r << 11) | (g << 5) | s_mix(P & 31, C & 31, u32Alpha));
    }
}

BOOLEAN T_CHART_bDrawAerialPhotos(const NAV_VIEW_INFO* pNVI, CHART_IMAGE* pChartImage)
{
  if (!pNVI || !pChartImage || pNVI->nPixelsPerMMM <= 0) return FALSE;
  static PHOTO_PASS s_pass;  // chart task only
  PHOTO_PASS* pp = &s_pass;
  *pp = PHOTO_PASS{};
  pp->s32PhotoChart = U_CHART_CACHE_s32GetAPChartId((S32)pChartImage->MapContext.sMapHeader.iChartDeviceId);
  if (pp->s32PhotoChart < 0) return FALSE;
  const MAPVIEW2& v = pChartImage->MapContext.sMapView;
  S32 s32Orientation = 0;
  const bool bRotated = T_CHART_bValidS32("SCOR", &s32Orientation) && s32Orientation != 0;
  ItlImage final = s_image(s_aPhotoFinalBuffer, FINAL_WIDTH, FINAL_HEIGHT);
  pp->ptCentreMM = pChartImage->ptCenterMM;
  pp->nPixelsPerMMM = pNVI->nPixelsPerMMM;
  S64 ex = (S64)v.sRightTopInMM.x - v.sLeftBottomInMM.x;
  if (ex < 0) ex += WORLD_WIDTH_MM;
  if (bRotated) {
    const S64 ey = (S64)v.sRightTopInMM.y - v.sLeftBottomInMM.y, half = (S64)(sqrt((double)ex * ex + (double)ey * ey) / 2);
    const S64 mx = v.sLeftBottomInMM.x + ex / 2, my = v.sLeftBottomInMM.y + ey / 2;
    pp->area = BOX{mx - half, my - half, mx + half, my + half};
    pp->target = s_image(s_aPhotoRotateBuffer, ROTATE_SIZE, ROTATE_SIZE);
    pp->ptOrigin = POINT{ROTATE_CENTRE, ROTATE_CENTRE};
    s_fillImage(&pp->target, gCOLOR_pcolColorTable[COLOR_NO_PHOTO]);
    s_fillImage(&final, gCOLOR_pcolColorTable[COLOR_NO_PHOTO]);
  } else {
    pp->area = BOX{v.sLeftBottomInMM.x, v.sLeftBottomInMM.y, v.sLeftBottomInMM.x + ex, v.sRightTopInMM.y};
    pp->target = final;
    pp->ptOrigin = pNVI->CenterOffset;
    memcpy(final.data, pChartImage->pBitmap->pBuffer, final.imageSize);
  }
  s_gather(pp, v.fRange);
  if (pp->nDrawn == 0) return FALSE;
  if (bRotated)
    s_pImagery->itlRotateImage(&pp->target, &final, ROTATE_CENTRE, ROTATE_CENTRE, FINAL_WIDTH / 2, FINAL_HEIGHT / 2,
                               (float)pNVI->nChartRotation, 0);
  S32 s32Spot = 0;
  const U32 u32Alpha = T_CHART_bValidS32("SPOT", &s32Spot) ? (U32)(s32Spot < 0 ? 0 : s32Spot > 100 ? 100 : s32Spot) * 255 / 100
                                                            : (U32)DEFAULT_ALPHA;
  s_blend(pChartImage->pBitmap, &final, u32Alpha);
  return TRUE;
}
