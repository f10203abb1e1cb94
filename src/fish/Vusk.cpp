// The fish search's flat entry points and the result overlay (see the header).
#include "Vusk.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <atomic>

#include "FishSearch.h"
#include "g_art.h"
#include "g_icon.h"
#include "g_image.h"
#include "gp_navig.h"
#include "h_database.h"
#include "u_nav.h"
#include "u_utm.h"

namespace {

// While this is null the entry points use the shared instance. The pointer is not owned, so a test
// engine must stay alive until it is replaced or reset to null.
std::atomic<CFishSearch*> s_pTestEngine{nullptr};

CFishSearch* s_engine()
{
  CFishSearch* p = s_pTestEngine.load();
  return p ? p : CFishSearch::instance();
}

// Writes TRUE each time, so it signals a change and says nothing about success; loads and searches
// that failed raise it too.
void s_resultChanged() { H_DATABASE_bUpdateValueBoolean(FCC("CSMR"), TRUE, P_NORMAL); }

// A square is drawn from the first side x side pixels of the buffer, so its side must not exceed
// RED_SQUARE_SIDE. As all pixels are alike, a smaller side can read them as a tightly packed
// picture of its own.
enum { RED_SQUARE_SIDE = 100, MAX_SQUARE = 100 };
const double kHalfWorld = 20038300.0, kWorld = 40076600.0;

// 100 x 100 opaque magenta pixels, red, green, blue, alpha.
const U8* s_redSquare()
{
  static U8 pixels[RED_SQUARE_SIDE * RED_SQUARE_SIDE * 4];
  // Initialising a function's static runs once, even with several threads calling, so the pixels
  // are complete before the first return.
  static const bool filled = [] {
    for (int i = 0; i < RED_SQUARE_SIDE * RED_SQUARE_SIDE; i++)
      pixels[4 * i] = 255, pixels[4 * i + 1] = 0, pixels[4 * i + 2] = 255, pixels[4 * i + 3] = 255;
    return true;
  }();
  (void)filled;
  return pixels;
}

// A position in degrees to the picture's pixel, the picture centred on (cx, cy).
POINT s_screenPoint(const NAV_VIEW_INFO* pNVI, const BITMAP* b, double lat, double lon, int cx, int cy)
{
  const POSITION pos = {lat, lon};
  POINT mm = {0, 0};
  nv_DegrToMeter(&pos, &mm);
  // Takes the short way round the globe: a point at 20000000 seen from a centre at -20000000 is
  // 40000000 away, which becomes -76600, just across the date line.
  double dx = (double)mm.x - cx;
  if (dx > kHalfWorld) dx -= kWorld;
  else if (dx < -kHalfWorld) dx += kWorld;
  POINT p = {(S32)dx, (S32)(mm.y - cy)};
  // The offset from the centre is rotated and scaled first; adding half the picture size
  // afterwards moves the origin from the centre to the corner.
  U_NAV_vConvertMMToPixelVuskRotation(&p, pNVI->nChartRotation ? &pNVI->RotContext : nullptr, pNVI->nPixelsPerMMM, 0, 0);
  p.x += b->pixels_wide / 2, p.y += b->pixels_high / 2;
  return p;
}

// Draws at most one icon per grid field of about 32 pixels, so that dense matches do not pile up
// icons. A field is never smaller than one lake cell.
void s_markers(CFishSearch* e, const NAV_VIEW_INFO* pNVI, BITMAP* b, double mppX, double mppY, double aL, double aB,
               double aR, double aT, int cx, int cy)
{
  const double cell = e->s32GetCellSize();
  const double gx = std::max((double)(int)(32 * mppX), cell), gy = std::max((double)(int)(32 * mppY), cell);
  const double w = aR - aL, h = aT - aB;
  int nx = 1, ny = 1;
  double sx = w, sy = h;
  // If one field is already wider or higher than the area, the whole area is one field. Otherwise
  // a width of 1000 with fields of 300 gives 4 columns, the last one cut to 100.
  if (!(gx > w || gy > h)) nx = (int)(w / gx) + 1, ny = (int)(h / gy) + 1, sx = gx, sy = gy;
  const S32 iw = G_ICON_u32GetWidth(&QZ_Ornax_Quarrow_Data_Icon), ih = G_ICON_u32GetHeight(&QZ_Ornax_Quarrow_Data_Icon);
  for (int i = 0; i < nx; i++)
    for (int j = 0; j < ny; j++) {
      const double l = aL + i * sx, bo = aB + j * sy;
      const double r = std::min(l + sx, aR), t = std::min(bo + sy, aT);
      double lat = 0, lon = 0;
      // A width that divides evenly leaves an empty last column, which the first two tests skip.
      // bHasFishInBoundary takes longitude before latitude, the reverse of s_screenPoint.
      if (l >= r || bo >= t || !e->bHasFishInBoundary(l, bo, r, t, &lon, &lat)) continue;
      POINT p = s_screenPoint(pNVI, b, lat, lon, cx, cy);
      p.x -= iw / 2, p.y -= ih / 2;
      G_ICON_vPut(b, &QZ_Ornax_Quarrow_Data_Icon, &p);
    }
}

void s_squares(CFishSearch* e, const NAV_VIEW_INFO* pNVI, BITMAP* b, double mppX, double mppY, double aL, double aB,
               double aR, double aT, double lakeLeft, double lakeBottom, int cx, int cy)
{
  const double cell = e->s32GetCellSize();
  if (cell <= 0) return;
  // The side of a cell in pixels, at least 1 so that marks stay visible when zoomed out: a 10 m
  // cell gives 3 at 3 m per pixel and 1 at 25 m per pixel.
  const int t = std::max(1, (int)std::max(cell / mppX, cell / mppY));
  // Keeps the side within the pixel buffer; from 100 pixels on no squares are drawn.
  if (t >= MAX_SQUARE) return;
  // Sample points on the lake's own cell corners: the search area's corners come back from
  // chart metres a fraction of a metre off, which would put a truncated cell index one cell
  // out (the first cell twice, every other square a cell away from its cell).
  const double x0 = lakeLeft + std::max(0.0, floor((aL - lakeLeft) / cell)) * cell;
  // With the lake's bottom at 5000, cells of 10 and an area starting at 5024.7, sampling starts at
  // 5020. The lower limit of 0 keeps the start inside the lake.
  const double y0 = lakeBottom + std::max(0.0, floor((aB - lakeBottom) / cell)) * cell;
  // Held over the whole sweep, so a search that takes the same lock cannot change the marks
  // halfway through the drawing.
  auto guard = e->lock();
  for (double n = y0; n < aT; n += cell)
    for (double x = x0; x < aR; x += cell) {
      // Rounded, not truncated, because repeated adding can leave a coordinate slightly below its
      // cell corner. Rows count from the south, as in the result bitmap.
      const int row = (int)lround((n - lakeBottom) / cell), column = (int)lround((x - lakeLeft) / cell);
      if (!e->bIsCellMarked(column, row)) continue;
      double lat = 0, lon = 0;
      ConvertUTMtoLatLonDouble(x, n, &lat, &lon, e->s32GetUtmZone());
      POINT p = s_screenPoint(pNVI, b, lat, lon, cx, cy);
      // Centres the square on the cell's corner point. The angle stays 0, so on a rotated chart
      // the positions turn but the squares stay upright.
      p.x -= t / 2, p.y -= t / 2;
      G_IMAGE32_vPutRotatedVusk(b, s_redSquare(), t, t, p, 0, 0, 0.0);
    }
}

}  // namespace

void Vusk_vSetEngineForTest(CFishSearch* pEngine) { s_pTestEngine.store(pEngine); }

// TRUE needs both a successful call and a lake that is loaded afterwards. The change is signalled
// either way, after the engine has finished.
BOOLEAN Vusk_LoadLakeData(const char* pCardLakesPath, const char* pLakeDirectory, const char* pDisplayName)
{
  const bool ok = pCardLakesPath && pLakeDirectory && s_engine()->bLoadLake(pCardLakesPath, pLakeDirectory, pDisplayName);
  s_resultChanged();
  return ok && s_engine()->bIsLakeLoaded() ? TRUE : FALSE;
}

void Vusk_LoadLakeDataFromInternal(void) { s_engine()->vLoadLakeFromInternal(); }

// TRUE means the search ran, even without a match; the advanced search below returns TRUE only
// when something matched.
BOOLEAN Vusk_SearchLakeBySpieces(const FISH_INFO_SPECIES_SEARCH_INFO* pInfo)
{
  const bool ok = pInfo && s_engine()->bSearchSpieces(pInfo);
  s_resultChanged();
  return ok ? TRUE : FALSE;
}

BOOLEAN Vusk_SearchLakeAdvanceSearch(const CAdvancedSearchData* pCriteria)
{
  const S32 n = pCriteria ? s_engine()->s32AdvancedSearch(pCriteria) : 0;
  s_resultChanged();
  return n > 0 ? TRUE : FALSE;
}

// Zero would select the shoreline as proximity type, so "none" has to be set explicitly. The
// region flags stay 0, and the caller must set one or bEntireLake before a search can match.
void Vusk_InitAdvanceSearch(CAdvancedSearchData* pCriteria)
{
  if (!pCriteria) return;
  memset(pCriteria, 0, sizeof *pCriteria);
  pCriteria->s32ProximitySearchType = CS_PROXIMITY_TYPE_NS;
}

void Vusk_ClearSearchResult(void)
{
  s_engine()->vClearSearchResult();
  s_resultChanged();
}

VUSK_FISH_SEARCH_INFO* pGetSearchCondition(void) { return s_engine()->pGetSearchCondition(); }
BOOLEAN Vusk_IsLakeLoaded(void) { return s_engine()->bIsLakeLoaded() ? TRUE : FALSE; }

void vGetVuskStatus(char* pName, BOOLEAN* pbLoaded, U32* pu32LoadingTime, U32* pu32LoadingPercentage,
                    BOOLEAN* pbIsSearching, U32* pu32SearchTime, U32* pu32SearchPercentage, S32* ps32ResultCount)
{
  s_engine()->vGetVuskStatus(pName, pbLoaded, pu32LoadingTime, pu32LoadingPercentage, pbIsSearching, pu32SearchTime,
                             pu32SearchPercentage, ps32ResultCount);
}

int Vusk_GetTotalPoints(void) { return (int)s_engine()->u32GetTotalPoints(); }

int Vusk_GetMaxDepth(UNIT_TYPE eUnit)
{
  const int feet = s_engine()->s32GetMaxDepth();
  // Rounds to the nearest metre: 33 feet are 10.06 m and give 10.
  return eUnit == U_METRES ? (int)lround(dGenericConvert(feet, U_FEET, U_METRES)) : feet;
}

int Vusk_GetTotalSearchResultPoints(void) { return s_engine()->s32GetMatchingCount(); }
BOOLEAN Vusk_bRenderOverlay(int s32SequenceNo) { return s_engine()->bCheckSequenceNo(s32SequenceNo) ? TRUE : FALSE; }

void U_NAV_vConvertMMToPixelVuskRotation(POINT* pPoint, const GP_ROTCONTEXT* pRot, S32 s32PixelsPerMMM, S32 s32XOffset,
                                         S32 s32YOffset)
{
  S64 factor = s32PixelsPerMMM;
  POINT p = *pPoint;
  // The rotated point is stored in whole units, so at large scales the point is enlarged 16 times
  // first to keep fractions through the rotation. Dividing the factor by 16 balances this.
  if (factor > 65536) p.x *= 16, p.y *= 16, factor /= 16;
  if (pRot) U_NAV_vRotatePoint(pRot, &p, &p);
  // The factor is a fixed-point number with 20 fraction bits, and adding half of 1 << 20 rounds to
  // the nearest pixel. Factor 524288 is 0.5: 3 becomes 2 and -3 becomes -1, so halves go upward.
  // The 64-bit product avoids overflow.
  pPoint->x = (S32)((((S64)p.x * factor + 524288) >> 20) + s32XOffset);
  pPoint->y = (S32)((((S64)p.y * factor + 524288) >> 20) + s32YOffset);
}

// Goes over the destination pixels and looks up the source point for each, which leaves no holes
// in a turned picture. Angles and source positions have 16 fraction bits. Source pixels are
// blended bilinearly and weighted by alpha, so edges fade into the background.
void G_IMAGE32_vPutRotatedVusk(BITMAP* pDest, const U8* pRgba, S32 s32Width, S32 s32Height, POINT ptAnchor,
                               S32 s32CenterX, S32 s32CenterY, double dAngle)
{
  if (!pDest || !pRgba || s32Width <= 0 || s32Height <= 0) return;
  const S64 cs = std::clamp((S64)llround(cos(dAngle) * 65536), (S64)-65536, (S64)65536);
  const S64 sn = std::clamp((S64)llround(sin(dAngle) * 65536), (S64)-65536, (S64)65536);
  // the turned corners on the destination
  S64 minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
  const S64 cx[4] = {0, s32Width, 0, s32Width}, cy[4] = {0, 0, s32Height, s32Height};
  for (int i = 0; i < 4; i++) {
    const S64 dx = cx[i] - s32CenterX, dy = cy[i] - s32CenterY;
    const S64 X = ptAnchor.x + ((cs * dx - sn * dy) >> 16), Y = ptAnchor.y + ((sn * dx + cs * dy) >> 16);
    minX = std::min(minX, X), maxX = std::max(maxX, X), minY = std::min(minY, Y), maxY = std::max(maxY, Y);
  }
  // One pixel more on each side leaves room for the soft edge. The clip edges are inclusive while
  // x1 and y1 are exclusive, hence the + 1.
  const S64 x0 = std::max(minX - 1, (S64)pDest->s32ClipLeft), x1 = std::min(maxX + 2, (S64)pDest->s32ClipRight + 1);
  const S64 y0 = std::max(minY - 1, (S64)pDest->s32ClipBottom), y1 = std::min(maxY + 2, (S64)pDest->s32ClipTop + 1);
  const S64 uMax = (S64)s32Width * 65536 + 65535, vMax = (S64)s32Height * 65536 + 65535;
  for (S64 Y = y0; Y < y1; Y++)
    for (S64 X = x0; X < x1; X++) {
      // The inverse of the corner rotation above: the sine terms change sign. Both have to change
      // together, or the box no longer covers the picture.
      const S64 u = (S64)s32CenterX * 65536 + cs * (X - ptAnchor.x) + sn * (Y - ptAnchor.y);
      const S64 v = (S64)s32CenterY * 65536 - sn * (X - ptAnchor.x) + cs * (Y - ptAnchor.y);
      if (u < -65535 || u > uMax || v < -65535 || v > vMax) continue;
      const S64 iu = u >> 16, iv = v >> 16;
      // Weights of the two neighbours, adding up to 256: a fraction of 0 gives 256 and 0, one half
      // gives 128 and 128.
      const S64 wu0 = (65536 - (u & 0xFFFF)) >> 8, wv0 = (65536 - (v & 0xFFFF)) >> 8;
      const S64 wu[2] = {wu0, 256 - wu0}, wv[2] = {wv0, 256 - wv0};
      U64 r = 0, g = 0, bl = 0, total = 0;
      for (int j = 0; j < 2; j++)
        for (int i = 0; i < 2; i++) {
          const S64 px = iu + i, py = iv + j;
          // Neighbours outside the picture add no weight, which makes the border partly
          // transparent.
          if (px < 0 || py < 0 || px >= s32Width || py >= s32Height) continue;
          const U8* s = pRgba + 4 * (py * s32Width + px);
          if (!s[3]) continue;
          const U64 w = (U64)(wu[i] * wv[j] * s[3]);
          r += s[0] * w, g += s[1] * w, bl += s[2] * w, total += w;
        }
      // 65536 is the full position weight at alpha 1; pixels this faint or fainter are left alone.
      if (total <= 65536) continue;
      U64 R, G, B;
      // This is 256 * 256 * 254, so nearly full cover is written without reading the background.
      // The shifts remove the 24 weight bits plus the 3 or 2 colour bits that 5-6-5 lacks: full
      // magenta gives 31, 0, 31.
      if (total >= 16646144) {
        R = r >> 27, G = g >> 26, B = bl >> 27;
      } else {
        const bool in = G_BMP_bInClip(pDest, (PIXEL)X, (PIXEL)Y);
        const COLOR old = in ? *G_BMP_pLogical(pDest, (PIXEL)X, (PIXEL)Y) : 0;
        // The background gets the rest of 1 << 24. The sums already contain the alpha, so red 255
        // at alpha 128 over black gives 15 of 31.
        const U64 keep = 16777216 - total;
        R = (r / 8 + (U64)(old >> 11) * keep) >> 24;
        G = (g / 4 + (U64)((old >> 5) & 63) * keep) >> 24;
        B = (bl / 8 + (U64)(old & 31) * keep) >> 24;
      }
      // A value wider than its 5 or 6 bits would spill into the neighbouring channel when packed.
      R = std::min<U64>(R, 31), G = std::min<U64>(G, 63), B = std::min<U64>(B, 31);
      G_PIXEL_vPut(pDest, (PIXEL)X, (PIXEL)Y, (COLOR)(R << 11 | G << 5 | B));
    }
}

// Returns 1 when the lake touches the picture and has a result, even if no mark came out. On 0 the
// sequence number is not written, so the caller keeps its old one.
int T_Vusk_vRenderVuskOverlay(const NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int nCenterX, int nCenterY, int nLeftX,
                              int nBottomY, int nRightX, int nTopY, int* ps32SequenceNo)
{
  CFishSearch* e = s_engine();
  if (!pNVI || !pBitmap || pBitmap->pixels_wide <= 0 || pBitmap->pixels_high <= 0) return 0;
  double left, bottom, right, top, uL, uB, uR, uT;
  if (!e->bGetLakeBoundary(&left, &bottom, &right, &top) || !e->bHasSearchResult() ||
      !e->bGetLakeBoundaryinUTM(&uL, &uB, &uR, &uT))
    return 0;
  // POSITION takes latitude first, so the boundary's bottom and top come before its left and
  // right.
  const POSITION sw = {bottom, left}, ne = {top, right};
  POINT a = {0, 0}, c = {0, 0};
  nv_DegrToMeter(&sw, &a);
  nv_DegrToMeter(&ne, &c);
  // The lake is outside only if both corners lie beyond the same edge; a lake larger than the
  // picture has corners beyond opposite edges and goes on.
  if ((a.x < nLeftX && c.x < nLeftX) || (a.x > nRightX && c.x > nRightX) || (a.y < nBottomY && c.y < nBottomY) ||
      (a.y > nTopY && c.y > nTopY))
    return 0;
  const double mppX = fabs((double)nRightX - nLeftX) / pBitmap->pixels_wide;
  const double mppY = fabs((double)nTopY - nBottomY) / pBitmap->pixels_high;
  // the search area: the lake clipped to the picture, in the lake's UTM zone
  POINT lo = {std::max(a.x, (S32)nLeftX), std::max(a.y, (S32)nBottomY)};
  POINT hi = {std::min(c.x, (S32)nRightX), std::min(c.y, (S32)nTopY)};
  POSITION plo = {0, 0}, phi = {0, 0};
  nv_MeterToDegr(&lo, &plo);
  nv_MeterToDegr(&hi, &phi);
  double aL, aB, aR, aT;
  e->vGetUtmPosition(plo.lat, plo.lon, &aL, &aB);
  e->vGetUtmPosition(phi.lat, phi.lon, &aR, &aT);
  // A view without extent gives 0 metres per pixel, by which the drawing would divide.
  if (mppX > 0 && mppY > 0) {
    // Scales above 12 get one icon per group of matches, the others a square for each marked cell.
    if (pNVI->nChartScale > 12)
      s_markers(e, pNVI, pBitmap, mppX, mppY, aL, aB, aR, aT, nCenterX, nCenterY);
    else
      s_squares(e, pNVI, pBitmap, mppX, mppY, aL, aB, aR, aT, uL, uB, nCenterX, nCenterY);
  }
  if (ps32SequenceNo) *ps32SequenceNo = e->s32GetSequenceNo();
  return 1;
}

void Vusk_vRenderPreview(BITMAP* pBitmap, POINT ptAnchor)
{
  int w = 0, h = 0;
  unsigned char* pixels = nullptr;
  if (!pBitmap || !s_engine()->bGetPreViewIcon(&w, &h, &pixels) || !pixels || w <= 0 || h <= 0) return;
  const IMAGE32 image = {pixels, nullptr, w, h, ICON_PNG_IMAGE32, (U32)(w * h * 4)};
  // Centres a small preview in a field of 150 x 150: one of 100 x 80 moves by 25 and 35. If either
  // side is larger, it is drawn at the anchor unmoved.
  if (w <= 150 && h <= 150) ptAnchor.x += (150 - w) / 2, ptAnchor.y += (150 - h) / 2;
  G_IMAGE32_vPut(pBitmap, &image, &ptAnchor);
}
