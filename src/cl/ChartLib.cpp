// The lake-map library's interface: instances over one card, the render of a view with its upright
// pass, positions to pixels, texts at a position and the start of follow-the-contour.
#include "ChartLib.h"

#include <math.h>
#include <string.h>

#include "ChartLibInt.h"
#include "ClMalloc.h"
#include "FixedPoint.h"
#include "TrackGeometry.h"
#include "TvmCard.h"
#include "TvmColors.h"
#include "TvmConvert.h"
#include "TvmFileIo.h"
#include "TvmObjText.h"
#include "TvmPostRotation.h"
#include "TvmRender.h"
#include "l_utils.h"

enum { PATH_BYTES = 128, PATH_MAX_CHARS = 118, PICTURE_RESERVE = 259072, MAX_DIAGONAL = 4096 };
static const double MIN_SCALE = 0.00001;

// The one open instance; a handle of a heap since released is none.
static ClInstance* s_open;
static unsigned s_openGeneration;

static ClInstance* s_instance(ClInstanceHandle h)
{
  return h && h == s_open && s_openGeneration == ClHeapGeneration() ? s_open : nullptr;
}

// cardPath + "TvaleMap/"; false when it would not leave the card's names room in 128 bytes.
static bool s_cardDirectory(char out[PATH_BYTES], const char* cardPath)
{
  const char* p = cardPath ? cardPath : "";
  if (strlen(p) > PATH_MAX_CHARS) return false;
  snprintf(out, PATH_BYTES, "%sTvaleMap/", p);
  return true;
}

static void s_free(ClInstance* i)
{
  BmDestroy(&i->bitmap);
  TextImagesDestroy(&i->textImages);
  if (s_open == i) s_open = nullptr;
  cl_free(i);
}

// Opens the card of i->szPath; false (the card closed) when it cannot be.
static bool s_openCard(ClInstance* i, const char* cardPath)
{
  i->lUTMZone = 0;
  i->bPictureMovable = 0;
  if (!s_cardDirectory(i->szPath, cardPath)) {
    log_me("lake card refused: card path too long");
    TVMToQZClose();
    return false;
  }
  char name[16] = {};
  i->lUTMZone = TVMToQZInit(i, name);
  if (i->lUTMZone == 0) {
    TVMToQZClose();
    return false;
  }
  return true;
}

ClInstanceHandle ClCreateInstance(const char* cardPath)
{
  if (ClFreeMemorySize() < (int)sizeof(ClInstance)) return nullptr;
  ClInstance* i = (ClInstance*)cl_malloc(sizeof(ClInstance));
  if (!i) return nullptr;
  memset(i, 0, sizeof *i);
  BmInit(&i->bitmap);
  s_open = i;
  s_openGeneration = ClHeapGeneration();
  if (!s_openCard(i, cardPath)) {
    s_free(i);
    return nullptr;
  }
  return i;
}

int ClCreatePath(ClInstanceHandle h, const char* cardPath)
{
  ClInstance* i = s_instance(h);
  if (!i) return 0;
  TVMToQZClose();
  if (!s_openCard(i, cardPath)) {
    s_free(i);
    return 0;
  }
  return i->lUTMZone;
}

void ClDestroyInstance(ClInstanceHandle h)
{
  ClInstance* i = s_instance(h);
  if (!i) return;
  TVMToQZClose();
  s_free(i);
}

CL_BOOL ClChartCardName(const char* cardPath, char* name, int size)
{
  char dir[PATH_BYTES];
  if (!s_cardDirectory(dir, cardPath)) {
    if (name && size > 0) name[0] = 0;
    return 0;
  }
  return TVMGetCardName(dir, name, size) == 1 ? 1 : 0;
}

int ClGetChartPalette(ClInstanceHandle h, ClPalette** out)
{
  ClInstance* i = s_instance(h);
  if (out) *out = i ? &i->bitmap.palette : nullptr;
  return 0;
}

double ClAdjustToClosestScale(double scale) { return AdjustToClosestScale(scale); }

// The card's easting and northing of a position in a zone; false when they are not numbers.
static bool s_toUtm(double latitude, double longitude, int zone, double* e, double* n)
{
  if (!isfinite(latitude) || !isfinite(longitude)) return false;
  int own = 0;
  double x = 0, y = 0;
  Convert_Geodetic_To_UTM(latitude, longitude, zone, &own, nullptr, &x, &y, TvmQz_lGetUtmZoneHemisphere());
  if (!isfinite(x) || !isfinite(y) || fabs(x) > 2e9 || fabs(y) > 2e9) return false;
  *e = x;
  *n = y;
  return true;
}

int GeoToBitmapCoord(double latitude, double longitude, int zone, int* easting, int* northing)
{
  double e, n;
  if (s_toUtm(latitude, longitude, zone, &e, &n)) {
    *easting = (int)e;
    *northing = (int)n;
  }
  return 0;
}

// ---- the render

static void s_oneColourPalette(ClPalette* p)
{
  PaletteClear(p);
  int index;
  PaletteColorAdd(p, ClPackColor(64, 64, 64), &index);
}

// The grid convergence at the centre in whole degrees; false when it is not a number.
static bool s_convergence(const ClInstance* i, double latitude, double longitude, int* degrees)
{
  DPOINT w{longitude - 0.17, latitude}, e{longitude + 0.17, latitude};
  ConvertLatLontoUTM(&w, i->lUTMZone, nullptr, TvmQz_lGetUtmZoneHemisphere());
  ConvertLatLontoUTM(&e, i->lUTMZone, nullptr, TvmQz_lGetUtmZoneHemisphere());
  const float u = (float)(atan((e.y - w.y) / (e.x - w.x)) * 57.29564553093965);
  if (!isfinite(u)) return false;
  *degrees = (int)(u >= 0 ? floorf(u + 0.5f) : ceilf(u - 0.5f));
  return true;
}

int ClViewRotation(int northUp, int heading, int convergence)
{
  int rotation = northUp ? -convergence : heading - convergence;
  if (rotation > 360) rotation -= 360;
  if (rotation < 0) rotation += 360;
  return rotation;
}

int ClGridConvergence(ClInstanceHandle h, double latitude, double longitude)
{
  ClInstance* i = s_instance(h);
  int u = 0;
  return i && s_convergence(i, latitude, longitude, &u) ? u : 0;
}

// The UTM distance ratio of the view's scale at the centre.
static double s_scaleRatio(const ClInstance* i, double latitude, double longitude)
{
  const double lat = 0.008333333767950535, d = 0.008333333333333333 / cos(latitude * 0.017453333333333335);
  DPOINT a{longitude + d, latitude + lat}, b{longitude - d, latitude - lat};
  ConvertLatLontoUTM(&a, i->lUTMZone, nullptr, TvmQz_lGetUtmZoneHemisphere());
  ConvertLatLontoUTM(&b, i->lUTMZone, nullptr, TvmQz_lGetUtmZoneHemisphere());
  return 0.00038180711727135394 * distpd(&a, &b);
}

static bool s_scaleUsable(double s) { return isfinite(s) && s >= MIN_SCALE && s < 1e9; }

static int s_postText(void* c, const char* text, int length, int x, int y, int angle, int size, int colour, int halo)
{
  return QZDisplayTextChar((ClRenderContext*)c, text, length, x, y, angle, size, colour, halo);
}

static int s_postBitmap(void* c, const char* path, int x, int y, int percent)
{
  return QZDisplayBitmap((ClRenderContext*)c, path, percent, x, y);
}

enum {
  VIEW_EASTING = 0,
  VIEW_NORTHING = 1,
  VIEW_SCALE = 2,
  VIEW_LEVELS = 3,
  VIEW_SHIFT_EAST = 4,
  VIEW_SHIFT_NORTH = 5,
  VIEW_COMPARED = 6,  // the fields from here on are equal in a view the picture may move to
  VIEW_FIELDS = 24
};
// The scale of a moved render within this fraction of the last one's (the UTM correction moves
// it a little with the centre); each tile's place is checked.
static const double MOVABLE_SCALE_CHANGE = 1e-4, MOVABLE_FRACTION = 1e-3;
// A palette this full takes no moved render: colours of earlier places stay in it.
enum { MOVABLE_PALETTE_COLOURS = 192 };

static double s_viewScale(const S64 v[VIEW_FIELDS])
{
  double s;
  memcpy(&s, &v[VIEW_SCALE], sizeof s);
  return s;
}

// Where a view's picture is centred: an anchor on the corner of a square of a power of two metres
// at least 2,048 pixels wide, and the centre held to the nearest whole pixel from it. A pan inside
// the square then moves the picture by whole pixels even where the scale corrected for the UTM
// grid makes whole metres fractions of a pixel, and every render of a view finds the same pixels.
typedef struct {
  S32 anchor[2];  // easting, northing in metres
  S32 shift[2];   // the centre's whole pixels east and north of the anchor
} PictureCentre;

static PictureCentre s_pictureCentre(double easting, double northing, double scale)
{
  double square = 1;
  while (square < 2048 * scale && square < 1073741824.0) square *= 2;
  PictureCentre c;
  const double v[2] = {easting, northing};
  for (int k = 0; k < 2; ++k) {
    const double a = floor(v[k] / square) * square;
    c.anchor[k] = ClClampS32((S64)a);
    c.shift[k] = ClClampS32((S64)llround((v[k] - c.anchor[k]) / scale));
  }
  return c;
}

// The picture's centre in whole metres (rounded down) and 256ths of a metre over them, as the
// upright pass and pixel coordinates work.
static void s_centreFixed(const PictureCentre& c, double scale, S32 whole[2], S32 fraction[2])
{
  for (int k = 0; k < 2; ++k) {
    const double m = (double)c.anchor[k] + (double)c.shift[k] * scale, w = floor(m);
    whole[k] = ClClampS32((S64)w);
    fraction[k] = (S32)llround((m - w) * 256);
  }
}

// The centre of a view's picture in metres.
static double s_centreMetres(const S64 v[VIEW_FIELDS], int axis)
{
  return (double)v[axis == 0 ? VIEW_EASTING : VIEW_NORTHING] +
         (double)v[axis == 0 ? VIEW_SHIFT_EAST : VIEW_SHIFT_NORTH] * s_viewScale(v);
}

// What the work picture of a render depends on, beside the card: its centre, scale, size, grid
// level, contour lines and settings.
static void s_pictureView(S64 v[VIEW_FIELDS], const ClInstance* i, const ClRenderChartParams* p,
                          const PictureCentre& c)
{
  memset(v, 0, sizeof(S64) * VIEW_FIELDS);
  v[VIEW_EASTING] = c.anchor[0];
  v[VIEW_NORTHING] = c.anchor[1];
  v[VIEW_SHIFT_EAST] = c.shift[0];
  v[VIEW_SHIFT_NORTH] = c.shift[1];
  memcpy(&v[VIEW_SCALE], &p->dblScale, sizeof p->dblScale);
  const S32 rest[] = {i->bitmap.iWidth,
                      i->bitmap.iHeight,
                      TVMRenderLevel(p->dblScale),
                      TVMContourLines(p->iWantContourLines, p->dblScale),
                      p->iLakeLevelOffset,
                      p->iHighLightTKLakes,
                      p->iSeamless,
                      p->iWantDepthColors,
                      p->iHighlightDepth,
                      p->iHighlightDepthRange,
                      p->bShowSafetyDepths ? 1 : 0,
                      p->iSafetyDepth,
                      g_eUnitType,
                      g_eLayerType,
                      g_bRenderingOverlay ? 1 : 0};
  static_assert(VIEW_COMPARED + sizeof rest / sizeof rest[0] <= VIEW_FIELDS &&
                VIEW_FIELDS == sizeof(ClInstance::aPictureView) / sizeof(S64));
  for (size_t k = 0; k < sizeof rest / sizeof rest[0]; ++k) v[VIEW_COMPARED + k] = rest[k];
}

// The move in whole pixels (x east, y south) from the last picture's view to v when only the
// centre and the scale's correction changed; false when the picture cannot be moved.
static bool s_pictureMove(const ClInstance* i, const S64 v[VIEW_FIELDS], double scale, int* dx, int* dy)
{
  if (!i->bPictureMovable || i->bitmap.palette.nColorCount > MOVABLE_PALETTE_COLOURS || TVMCorvioSelection())
    return false;
  const S64* w = i->aPictureView;
  for (int k = VIEW_COMPARED; k < VIEW_FIELDS; ++k)
    if (v[k] != w[k]) return false;
  const double was = s_viewScale(w);
  if (!(fabs(scale - was) <= was * MOVABLE_SCALE_CHANGE)) return false;
  const double x = (s_centreMetres(w, 0) - s_centreMetres(v, 0)) / scale;
  const double y = (s_centreMetres(v, 1) - s_centreMetres(w, 1)) / scale;
  if (!(fabs(x) < i->bitmap.iWidth) || !(fabs(y) < i->bitmap.iHeight)) return false;
  *dx = (int)lround(x);
  *dy = (int)lround(y);
  // a move by a fraction of a pixel, or a scale change that moves the picture's edges against its
  // centre, leaves few cells where the move carries them: not worth the survey
  const double spread = fabs(scale - was) / scale * i->bitmap.iWidth;
  return fabs(x - *dx) <= MOVABLE_FRACTION && fabs(y - *dy) <= MOVABLE_FRACTION && spread <= MOVABLE_FRACTION;
}

ClError ClRenderChart(ClInstanceHandle h, ClRenderChartParams* p, ClBitmap* out, CL_ABORT_CALLBACK callback,
                      int argument)
{
  ClInstance* i = s_instance(h);
  if (!i || !p || !out || !out->pData || out->iWidth <= 0 || out->iHeight <= 0) return clError_ChartMemAlloc;
  // a centre or scale the conversions cannot use paints nothing
  if (!isfinite(p->dblLatitude) || !isfinite(p->dblLongitude) || !s_scaleUsable(p->dblScale)) {
    i->bHavePicture = 0;
    return clError_InvalidLatLon;
  }
  int u = 0;
  if (!s_convergence(i, p->dblLatitude, p->dblLongitude, &u)) {
    i->bHavePicture = 0;
    return clError_InvalidLatLon;
  }
  const int rotation = ClViewRotation(p->bIsNorthUp, p->iHeadingRotation, u);
  const double corrected = p->dblScale * s_scaleRatio(i, p->dblLatitude, p->dblLongitude);
  if (!s_scaleUsable(corrected)) {
    i->bHavePicture = 0;
    return clError_InvalidLatLon;
  }
  p->dblScale = corrected;
  ClPalette kept;
  if (i->bitmap.pData) PaletteCopy(&kept, &i->bitmap.palette);
  else s_oneColourPalette(&kept);
  auto failed = [&](ClError e) {
    PaletteCopy(&i->bitmap.palette, &kept);
    i->bHavePicture = 0;
    i->bPictureMovable = 0;
    return e;
  };
  // the square covering the output at any rotation; the fixed-point root takes no diagonal of
  // 4,096 pixels or more
  const U64 diagonal2 = (U64)out->iWidth * out->iWidth + (U64)out->iHeight * out->iHeight;
  if (diagonal2 >= (U64)MAX_DIAGONAL * MAX_DIAGONAL) return failed(clError_ChartMemAlloc);
  const int side = (int)(FxSqrt((unsigned)(diagonal2 * 256)) >> 8);
  if (!i->bitmap.pData || i->bitmap.iWidth < side || i->bitmap.iHeight < side) {
    i->bHavePicture = 0;
    BmDestroy(&i->bitmap);
    const S64 room = (S64)ClFreeMemorySize() - PICTURE_RESERVE;
    if (room <= 0 || room < (S64)side * side) return failed(clError_ChartMemAlloc);
    if (!BmCreate(&i->bitmap, side, side, &kept)) return failed(clError_ChartMemAlloc);
  }
  double e = 0, n = 0;
  if (!s_toUtm(p->dblLatitude, p->dblLongitude, i->lUTMZone, &e, &n)) return failed(clError_InvalidLatLon);
  const PictureCentre centre = s_pictureCentre(e, n, p->dblScale);
  const S32 E = centre.anchor[0], N = centre.anchor[1];
  i->aPictureShift[0] = centre.shift[0];
  i->aPictureShift[1] = centre.shift[1];
  S64 view[VIEW_FIELDS];
  s_pictureView(view, i, p, centre);
  int corrupt = 0, painted = -1, dx = 0, dy = 0, levels = (int)i->aPictureView[VIEW_LEVELS];
  // a pan moves the last picture and draws the strips it uncovers; the picture then equals a
  // fresh render in colour (its palette keeps the earlier indices)
  if (s_pictureMove(i, view, p->dblScale, &dx, &dy)) {
    i->bPictureMovable = 0;
    const int oldShift[2] = {(int)i->aPictureView[VIEW_SHIFT_EAST], (int)i->aPictureView[VIEW_SHIFT_NORTH]};
    painted = TVMRenderMoved(i, E, N, &p->dblScale, (int)i->aPictureView[VIEW_EASTING],
                             (int)i->aPictureView[VIEW_NORTHING], oldShift, s_viewScale(i->aPictureView), &levels, dx,
                             dy, p->iLakeLevelOffset, rotation,
                             p->iWantDepthColors, p->iWantContourLines, p->iHighlightDepth, p->iHighlightDepthRange,
                             p->bShowSafetyDepths ? 1 : 0, p->iSafetyDepth, callback, argument, &corrupt);
    // a full palette may have dropped a colour
    if (painted > 0 && !corrupt && i->bitmap.palette.nColorCount >= 256) painted = -1;
  }
  i->bPictureMovable = 0;
  if (painted < 0) {
    corrupt = 0;
    s_oneColourPalette(&i->bitmap.palette);
    BmClear(&i->bitmap, 0);
    painted = TarnvaleToVeltrImage(i, i->bitmap.iWidth, i->bitmap.iHeight, E, N, &p->dblScale, p->iLakeLevelOffset,
                                   p->iHighLightTKLakes, p->iSeamless, rotation, p->iWantDepthColors,
                                   p->iWantContourLines, p->iHighlightDepth, p->iHighlightDepthRange,
                                   p->bShowSafetyDepths ? 1 : 0, p->iSafetyDepth, 0, callback, argument, &corrupt);
    levels = TVMRenderStats()->imageCalls;
  }
  if (corrupt) return failed(clError_ChartDbAccess);
  if (!painted) return failed(clError_ChartRenderAbort);
  const bool movable = !TVMCorvioSelection();
  view[VIEW_LEVELS] = levels;
  i->bHavePicture = 1;
  i->dblPictureScale = p->dblScale;
  BmRotateCopy(&i->bitmap, i->bitmap.iWidth / 2, i->bitmap.iHeight / 2, rotation, out->pData, out->iWidth,
               out->iHeight);
  // the upright pass draws straight into the output
  ClRenderContext c;
  memset(&c, 0, sizeof c);
  c.pInstance = i;
  PaletteCopy(&c.bitmap.palette, &i->bitmap.palette);
  c.bitmap.iWidth = out->iWidth;
  c.bitmap.iHeight = out->iHeight;
  c.bitmap.pData = out->pData;
  S32 whole[2];
  s_centreFixed(centre, p->dblScale, whole, c.aCenterFraction);
  c.lCenterEasting = whole[0];
  c.lCenterNorthing = whole[1];
  c.iRotation = rotation;
  BmInit(&c.symbol);
  const int textResult = TextImagesInit(&i->textImages, i->szPath, 18);
  ClPostDraw.text = s_postText;
  ClPostDraw.bitmap = s_postBitmap;
  const int post = TVMPostRotationProcessing(
      &c, i->bitmap.iWidth, i->bitmap.iHeight, whole[0], whole[1], i->dblPictureScale, p->iLakeLevelOffset,
      p->iHighLightTKLakes,
      p->iWantDepthColors, p->iWantContourLines, p->iHighlightDepth, p->iHighlightDepthRange,
      p->bShowSafetyDepths ? 1 : 0, p->iSafetyDepth, callback, argument);
  ClError result = clError_Success;
  if (!post) result = clError_ChartRenderAbort;
  else if (textResult) result = (ClError)textResult;
  else if (c.iTextError) result = (ClError)c.iTextError;
  else if (c.iSymbolError) result = (ClError)c.iSymbolError;
  BmDestroy(&c.symbol);
  TextImagesDestroy(&i->textImages);
  // texts and symbols may have added colours: the palette covers the output
  PaletteCopy(&i->bitmap.palette, &c.bitmap.palette);
  if (result != clError_Success) {
    i->bHavePicture = 0;
  } else if (movable) {
    i->bPictureMovable = 1;
    memcpy(i->aPictureView, view, sizeof view);
  }
  return result;
}

// ---- positions and pixels

// trunc(metres per pixel x 256), at least 1 so that nothing divides by 0.
static S64 s_scale256(double scale)
{
  const double v = scale * 256;
  return v >= 1 && v < 4e18 ? (S64)v : 1;
}

// (x, y) about the centre (cx, cy) by a fixed-point angle, as the library turns its pictures.
static void s_turn(S64* x, S64* y, S64 cx, S64 cy, int angle)
{
  const S64 c = FxCos(angle), s = FxSin(angle);
  const S64 X = (*x - cx) * 256, Y = (*y - cy) * 256;
  *x = (cx * 256 + 128 + ((X * c) >> 8) - ((Y * s) >> 8)) >> 8;
  *y = (cy * 256 + 128 + ((X * s) >> 8) + ((Y * c) >> 8)) >> 8;
}

static int s_clamp(S64 v, S64 limit) { return (int)(v > limit ? limit : v < -limit ? -limit : v); }

int ClCalcPixelCoord(ClInstanceHandle h, const ClRenderChartParams* p, const int size[2], double latitude,
                     double longitude, int* x, int* y)
{
  *x = *y = 0;
  ClInstance* i = s_instance(h);
  if (!i || !i->bHavePicture || !p || !size) return 0;
  double ce, cn, e, n;
  if (!s_toUtm(p->dblLatitude, p->dblLongitude, i->lUTMZone, &ce, &cn) ||
      !s_toUtm(latitude, longitude, i->lUTMZone, &e, &n))
    return 0;
  // about the picture's centre, held to whole pixels as the render holds it
  S32 whole[2], fraction[2];
  s_centreFixed(s_pictureCentre(ce, cn, i->dblPictureScale), i->dblPictureScale, whole, fraction);
  const S64 S = s_scale256(i->dblPictureScale);
  S64 px = size[0] / 2 - (((S64)whole[0] - (S64)e) * 256 + fraction[0]) / S;
  S64 py = size[1] / 2 - (((S64)whole[1] - (S64)n) * 256 + fraction[1]) / S;
  if (p->iHeadingRotation != 0) {
    const int a = (int)((((S64)p->iHeadingRotation * 256) / 180 * 804) >> 8);
    s_turn(&px, &py, size[0] / 2, size[1] / 2, a);
  }
  *x = s_clamp(px, 65536);
  *y = s_clamp(py, 65536);
  return 1;
}

// The top-down output pixel of a world point, turned with the view.
static void s_outputPixel(const ClRenderContext* c, int easting, int northing, S64* px, S64* py)
{
  const S64 S = s_scale256(c->pInstance->dblPictureScale);
  const S64 dx = (((S64)c->lCenterEasting - easting) * 256 + c->aCenterFraction[0]) / S;
  const S64 dy = (((S64)c->lCenterNorthing - northing) * 256 + c->aCenterFraction[1]) / S;
  const S64 W = c->bitmap.iWidth, H = c->bitmap.iHeight;
  if (c->iRotation == 0) {
    *px = W / 2 - dx;
    *py = H / 2 + dy;
    return;
  }
  const int a = (int)((((S64)-c->iRotation * 256) / 180 * 804) >> 8);
  *px = W / 2 - dx;
  *py = H / 2 + dy;
  s_turn(px, py, W / 2, H / 2, a);
}

int QZTextAngle(int angle, int rotation)
{
  if (angle == 0) return 0;
  int a = (int)(((S64)angle + 10LL * rotation) % 3600);
  if (a < 0) a += 3600;
  if (a >= 901 && a <= 2699) a += 1800;  // never upside down
  return (a + 5) / 10;
}

int QZDisplayTextChar(ClRenderContext* c, const char* text, int length, int easting, int northing, int angle,
                      int size, int colour, int halo)
{
  if (!c || !c->pInstance || !text || length <= 0) return 0;
  ClTextImages* t = &c->pInstance->textImages;
  if (!TextImagesAreValid(t)) return 0;
  const int err = TextChangeFontSize(t, c->pInstance->szPath, size);
  if (err) {
    if (!c->iTextError) c->iTextError = err;
    return err;
  }
  S64 px, py;
  s_outputPixel(c, easting, northing, &px, &py);
  return TextRender(t, &c->bitmap, text, (unsigned)length, 1, s_clamp(px, 1 << 20), s_clamp(py, 1 << 20),
                    QZTextAngle(angle, c->iRotation), 0, colour, halo);
}

int QZDisplayBitmap(ClRenderContext* c, const char* path, int percent, int easting, int northing)
{
  if (!c || !c->pInstance || !path) return 0;
  S64 px, py;
  s_outputPixel(c, easting, northing, &px, &py);
  if (strncmp(path, c->szSymbolPath, sizeof c->szSymbolPath) != 0) {
    BmDestroy(&c->symbol);
    c->szSymbolPath[0] = 0;
    const int err = BmLoad(&c->symbol, path);
    if (err) {
      if (!c->iSymbolError) c->iSymbolError = err;
      return 0;
    }
    snprintf(c->szSymbolPath, sizeof c->szSymbolPath, "%s", path);
  }
  if (!BmIsValid(&c->symbol)) return 0;
  const S64 f = (S64)percent * 256 / 100;
  const S64 w = ((S64)c->symbol.iWidth * f + 128) >> 8, h = ((S64)c->symbol.iHeight * f + 128) >> 8;
  if (w <= 0 || h <= 0 || w > 1 << 16 || h > 1 << 16) return 0;
  CL_RGBQUAD colours[256];
  PaletteCopyToRgbQuad(colours, 256, &c->symbol.palette);
  static const CL_RGBQUAD white = {255, 255, 255, 0};
  return TransparentStretchQZBits(&c->bitmap, s_clamp(px - w / 2, 1 << 20), s_clamp(py - h / 2, 1 << 20), (int)w,
                                  (int)h, 0, 0, c->symbol.iWidth, c->symbol.iHeight, c->symbol.pData,
                                  c->symbol.iHeight, c->symbol.iWidth, c->symbol.palette.nColorCount, colours, 1,
                                  &white);
}

// ---- texts at a position and the contour start

FTC_CONTOUR* ClTVMPilotInit(ClInstanceHandle h, double latitude, double longitude, double displayScale,
                            int maxTrackPoints, double trackPointSpacing, char* pickText, int* pnPickDepth,
                            int pnAzimuthFromStart[2], int pnDeeperFlag[2], int pnUserPicked[2])
{
  ClInstance* i = s_instance(h);
  if (!i) return nullptr;
  double e = 0, n = 0;
  if (!s_toUtm(latitude, longitude, i->lUTMZone, &e, &n)) e = n = 0;
  return TVMCorvioInit((double)(S32)e, (double)(S32)n, displayScale, maxTrackPoints, trackPointSpacing, pickText,
                       pnPickDepth, pnAzimuthFromStart, pnDeeperFlag, pnUserPicked);
}

CL_BOOL ClBeginEnumObjectsText(ClInstanceHandle h, double latitude, double longitude, double radius, double scale,
                               ClEnumTextHandle* out)
{
  if (out) *out = nullptr;
  ClInstance* i = s_instance(h);
  if (!i || !out) return 0;
  int e = 0, n = 0;
  GeoToBitmapCoord(latitude, longitude, i->lUTMZone, &e, &n);
  OBJTEXTENUMREC* r = nullptr;
  if (TVMBeginEnumObjectsText(e, n, radius, scale, &r) != 1) return 0;
  *out = r;
  return 1;
}

CL_BOOL ClEnumNextObjectText(ClEnumTextHandle handle, char* buffer, int size)
{
  if (!handle || !buffer || size < 1) return 0;
  return TVMEnumNextObjectText((OBJTEXTENUMREC*)handle, buffer, size - 1) == 1 ? 1 : 0;
}

void ClEndEnumObjectsText(ClEnumTextHandle handle) { TVMEndEnumObjectsText((OBJTEXTENUMREC*)handle); }

void ClSetLayerType(int type) { g_eLayerType = type; }
void ClSetUnitType(int unit) { g_eUnitType = unit; }
void SetOverlayInProgressTK(int overlay) { g_bRenderingOverlay = overlay; }
int IsDepthoraMetric(void) { return isMetricEncoded; }
