// Time-varied gain curves and their application.
#include "s_tvg.h"

#include <math.h>

#include <atomic>

#include "h_database.h"
#include "s_transducer.h"

enum { MAX_CURVE_ENTRIES = 198, SUPPRESSION_TIME_US = 8192 };

// A curve is built once from its size, its first and last entries and the shape of its
// family (attenuation at a few times since the transmit); the entries between follow the
// shape on run lengths that grow geometrically, so the fast-falling start is finely resolved.
typedef struct {
  U32 u32TimeUs;
  S32 s32Attenuation;
} SHAPE_POINT;

typedef struct {
  const SHAPE_POINT* pShape;
  U32 u32ShapePoints;
  U32 u32Entries;
  U32 u32TotalUs;
  U8 u8First;
  U32 u32FirstUs;
  U8 u8Last;
  U32 u32LastUs;
} CURVE_SPEC;

typedef struct {
  ATT_DEPTH_PAIR entries[MAX_CURVE_ENTRIES];
  RLE_TVG_DESCRIPTOR descriptor;
} CURVE;

static const SHAPE_POINT s_shape200[] = {{40, 200},     {1000, 86},     {5000, 46},      {10000, 31},
                                         {50000, 16},   {200000, 11},   {943759, 5}};
static const SHAPE_POINT s_shape83[] = {{40, 190},    {1000, 190},    {5000, 130},     {10000, 100},
                                        {50000, 62},  {200000, 34},   {943759, 16}};
static const SHAPE_POINT s_shape455[] = {{408, 210},  {1000, 143},  {5000, 71},  {10000, 49},
                                         {20000, 22}, {46444, 5}};

#define SHAPE(s) s, sizeof s / sizeof s[0]
enum {
  CURVE_50, CURVE_83, CURVE_83_ICE, CURVE_200, CURVE_200_CLEAR, CURVE_200_ICE, CURVE_455, CURVE_455_G2,
  CURVE_455_MAX, CURVE_455_MAX_G2, CURVE_800, CURVE_800_G2, CURVE_800_MAX, CURVE_800_MAX_G2, CURVE_1200_G2,
  CURVE_1200_MAX_G2, CURVE_COUNT
};
static const CURVE_SPEC s_curveSpecs[CURVE_COUNT] = {
    {SHAPE(s_shape200), 198, 1011759, 200, 40, 20, 68000},  {SHAPE(s_shape83), 198, 1008359, 190, 40, 16, 64600},
    {SHAPE(s_shape83), 198, 1008359, 190, 40, 16, 64600},   {SHAPE(s_shape200), 198, 1011759, 200, 40, 5, 68000},
    {SHAPE(s_shape200), 198, 1011759, 200, 40, 12, 68000},  {SHAPE(s_shape200), 198, 1011759, 190, 40, 13, 68000},
    {SHAPE(s_shape455), 121, 55114, 210, 408, 5, 8670},     {SHAPE(s_shape455), 133, 108664, 220, 408, 8, 8670},
    {SHAPE(s_shape455), 121, 55114, 120, 408, 5, 8670},     {SHAPE(s_shape455), 121, 56100, 176, 408, 5, 8670},
    {SHAPE(s_shape455), 121, 55114, 210, 408, 5, 8670},     {SHAPE(s_shape455), 121, 55114, 210, 408, 5, 8670},
    {SHAPE(s_shape455), 121, 55114, 140, 408, 5, 8670},     {SHAPE(s_shape455), 121, 55114, 160, 408, 5, 8670},
    {SHAPE(s_shape455), 121, 55114, 180, 408, 5, 8670},     {SHAPE(s_shape455), 121, 55114, 160, 408, 5, 8670},
};

static const S16 s16SuppressionSlopes[20] = {90,  60,  40,  20, 10, 0,  -10, -20, -30, -40,
                                             130, 110, 100, 90, 80, 60, 40,  20,  10,  0};
static const U8 s_u8ImagingSide[] = {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38};
static const U8 s_u8ImagingDown[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};

static std::atomic<BOOLEAN> s_bIceMode{FALSE};
static std::atomic<BOOLEAN> s_bImagingTvgOn{FALSE};
static std::atomic<BOOLEAN> s_b2DTvgOn{FALSE};

// Attenuation of the family shape at time t, interpolated in log time.
static double s_shapeAt(const CURVE_SPEC& c, double t)
{
  const SHAPE_POINT* p = c.pShape;
  U32 n = c.u32ShapePoints;
  if (t <= p[0].u32TimeUs) return p[0].s32Attenuation;
  for (U32 i = 1; i < n; i++) {
    if (t <= p[i].u32TimeUs) {
      double f =
          (log(t) - log((double)p[i - 1].u32TimeUs)) / (log((double)p[i].u32TimeUs) - log((double)p[i - 1].u32TimeUs));
      return p[i - 1].s32Attenuation + f * (p[i].s32Attenuation - p[i - 1].s32Attenuation);
    }
  }
  return p[n - 1].s32Attenuation;
}

// The family shape remapped so that it starts at the curve's first and ends at its last value.
static U8 s_attenuationAt(const CURVE_SPEC& c, double t)
{
  double a0 = c.pShape[0].s32Attenuation, aL = c.pShape[c.u32ShapePoints - 1].s32Attenuation;
  double v = c.u8Last + (s_shapeAt(c, t) - aL) * (c.u8First - c.u8Last) / (a0 - aL);
  if (v < c.u8Last) v = c.u8Last;
  if (v > c.u8First) v = c.u8First;
  return (U8)lround(v);
}

static void s_buildCurve(const CURVE_SPEC& c, CURVE& out)
{
  U32 middle = c.u32Entries - 2;
  double start = c.u32FirstUs, end = (double)(c.u32TotalUs - c.u32LastUs);
  out.entries[0] = {c.u8First, c.u32FirstUs};
  U32 previous = c.u32FirstUs;
  U8 previousAtt = c.u8First;
  for (U32 i = 0; i < middle; i++) {
    double t1 = start * pow(end / start, (double)(i + 1) / middle);
    U32 next = (i + 1 == middle) ? (U32)end : (U32)lround(t1);
    double t0 = previous > 0 ? previous : 1;
    U8 a = s_attenuationAt(c, sqrt(t0 * (next > t0 ? next : t0)));
    if (a > previousAtt) a = previousAtt;
    out.entries[i + 1] = {a, next - previous};
    previous = next;
    previousAtt = a;
  }
  out.entries[c.u32Entries - 1] = {c.u8Last, c.u32LastUs};
  out.descriptor = {c.u32Entries, out.entries};
}

static const CURVE* s_curves(void)
{
  static const CURVE* curves = [] {
    static CURVE built[CURVE_COUNT];
    for (U32 i = 0; i < CURVE_COUNT; i++) s_buildCurve(s_curveSpecs[i], built[i]);
    return built;
  }();
  return curves;
}

static const RLE_TVG_DESCRIPTOR* s_curve(U32 id) { return &s_curves()[id].descriptor; }

static BOOLEAN s_inList(const U8* list, U32 n, U32 v)
{
  for (U32 i = 0; i < n; i++)
    if (list[i] == v) return TRUE;
  return FALSE;
}

BOOLEAN S_TVG_bIsSideImagingTransducer(U32 u32Transducer)
{
  return s_inList(s_u8ImagingSide, sizeof s_u8ImagingSide, u32Transducer);
}

BOOLEAN S_TVG_bIsDownImagingTransducer(U32 u32Transducer)
{
  return s_inList(s_u8ImagingDown, sizeof s_u8ImagingDown, u32Transducer);
}

// The generation item of an imaging ping ('MST3' side, 'MST2' down), or 0 for a ping that
// takes the ordinary curves (returned through pbImaging).
static BOOLEAN s_imagingGeneration(const PING_DESCRIPTOR* p, U32* pu32Generation)
{
  FOURCHARID key = 0;
  BOOLEAN sideXd = S_TVG_bIsSideImagingTransducer(S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_SI));
  U32 down = S_TRANSDUCER_u8CurrentTransducer(SONAR_SOURCE_DI);
  if ((p->Beam == 2 || p->Beam == 3) && sideXd) key = FCC("MST3");
  else if (p->Beam == 3 && S_TVG_bIsSideImagingTransducer(down)) key = FCC("MST2");
  else if (p->Beam == 4 && S_TVG_bIsDownImagingTransducer(down)) key = FCC("MST2");
  if (!key) return FALSE;
  *pu32Generation = 0;
  H_DATABASE_bFetchU32(key, pu32Generation, nullptr, nullptr);
  return TRUE;
}

static const RLE_TVG_DESCRIPTOR* s_imagingCurve(U32 f, U32 g)
{
  if (!s_bImagingTvgOn.load()) {
    if (g == 1) return s_curve(f < 600000 ? CURVE_455_MAX_G2 : CURVE_800_MAX_G2);
    return s_curve(f < 600000 ? CURVE_455_MAX : CURVE_800_MAX);
  }
  if (g != 1) return s_curve(f < 600000 ? CURVE_455 : CURVE_800);
  if (f < 600000) return s_curve(CURVE_455_G2);
  return s_curve(f < 900000 ? CURVE_800_G2 : CURVE_1200_G2);
}

const RLE_TVG_DESCRIPTOR* pSelectTvgCurve(const PING_DESCRIPTOR* pPing)
{
  U32 f = pPing->u32TransmitFrequencyHertz, g = 0;
  if (f < 60000) return s_curve(CURVE_50);
  if (f <= 99999) return s_curve(s_bIceMode.load() ? CURVE_83_ICE : CURVE_83);
  if (s_imagingGeneration(pPing, &g)) return s_imagingCurve(f, g);
  if (s_bIceMode.load()) return s_curve(f < 300000 ? CURVE_200_ICE : f > 599999 ? CURVE_800 : CURVE_455);
  if (f > 599999) return s_curve(CURVE_800);
  if (f >= 300000) return s_curve(CURVE_455);
  return s_curve(s_b2DTvgOn.load() ? CURVE_200_CLEAR : CURVE_200);
}

// Walks a curve sample by sample: the attenuation in force at time t.
typedef struct {
  const RLE_TVG_DESCRIPTOR* pCurve;
  U32 u32Entry;
  U32 u32EndUs;
  U32 u32Scale;
  U32 u32Attenuation;
} CURVE_WALK;

static U32 s_scaled(const CURVE_WALK& w, U8 a) { return w.u32Scale ? (w.u32Scale * a) / 1024 : a; }

static void s_walkStart(CURVE_WALK& w, const RLE_TVG_DESCRIPTOR* c, U32 scale)
{
  w = {c, 0, c->pAttDepthTable[0].u32RunLengthMicroSeconds, scale, 0};
  w.u32Attenuation = s_scaled(w, c->pAttDepthTable[0].u8Attenuation);
}

static void s_walkTo(CURVE_WALK& w, U32 t)
{
  while (w.u32Entry + 1 < w.pCurve->u32TableLength && w.u32EndUs < t) {
    const ATT_DEPTH_PAIR& e = w.pCurve->pAttDepthTable[++w.u32Entry];
    w.u32EndUs += e.u32RunLengthMicroSeconds;
    w.u32Attenuation = s_scaled(w, e.u8Attenuation);
  }
}

void S_TVG_TvgRawSonar(const PING_DESCRIPTOR* pPing, const U8* pu8RawData, U8* pu8TvgdData, U8 u8SuppressionLevel,
                       BOOLEAN bUseSuppression, WATER_TYPE eWaterType, U32 u32TvgScale)
{
  CURVE_WALK w;
  s_walkStart(w, pSelectTvgCurve(pPing), u32TvgScale);
  S32 slope = 0;
  if (u8SuppressionLevel >= 1 && u8SuppressionLevel <= 10)
    slope = s16SuppressionSlopes[(eWaterType == WATER_SALT_DEEP ? 10 : 0) + u8SuppressionLevel - 1];
  U32 n = pPing->u32NumberOfSamples, period = pPing->u32SamplePeriodMicroSeconds, t = 0, i = 0;
  if (n > PING_SAMPLE_BUFFER_BYTES) n = PING_SAMPLE_BUFFER_BYTES;
  for (; bUseSuppression && i < n && t < SUPPRESSION_TIME_US; i++) {
    S32 total = (S32)w.u32Attenuation + slope * (S32)(SUPPRESSION_TIME_US - t) / SUPPRESSION_TIME_US;
    if (total < 0) total = 0;
    pu8TvgdData[i] = (total > 255 || total >= pu8RawData[i]) ? 0 : (U8)(pu8RawData[i] - total);
    t += period;
    s_walkTo(w, t);
  }
  for (; i < n; i++) {
    U32 a = w.u32Attenuation;
    pu8TvgdData[i] = pu8RawData[i] > a ? (U8)(pu8RawData[i] - a) : 0;
    t += period;
    s_walkTo(w, t);
  }
}

void S_TVG_ReverseTvgSonar(const PING_DESCRIPTOR* pPing, const U8* pu8TvgdData, U8* pu8RawData)
{
  CURVE_WALK w;
  s_walkStart(w, pSelectTvgCurve(pPing), 0);
  U32 n = pPing->u32NumberOfSamples, t = 0;
  if (n > PING_SAMPLE_BUFFER_BYTES) n = PING_SAMPLE_BUFFER_BYTES;
  for (U32 i = 0; i < n; i++) {
    U32 v = pu8TvgdData[i] ? pu8TvgdData[i] + w.u32Attenuation : 0;
    pu8RawData[i] = (U8)(v > 255 ? 255 : v);
    t += pPing->u32SamplePeriodMicroSeconds;
    s_walkTo(w, t);
  }
}

void S_TVG_TvgRawSonarSetImagingMode(BOOLEAN bImagingTvgOn) { s_bImagingTvgOn.store(bImagingTvgOn ? TRUE : FALSE); }
void S_TVG_TvgRawSonarSet2DMode(BOOLEAN b2DTvgOn) { s_b2DTvgOn.store(b2DTvgOn ? TRUE : FALSE); }
void S_TVG_vSetIceMode(BOOLEAN bIceMode) { s_bIceMode.store(bIceMode ? TRUE : FALSE); }
BOOLEAN S_TVG_bGetIceMode(void) { return s_bIceMode.load(); }
