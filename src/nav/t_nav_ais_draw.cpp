// AIS targets on the chart and the radar (see the header).
#include "t_nav_ais_draw.h"

#include <stdio.h>
#include <string.h>

#include <atomic>

#include "g_rotate.h"
#include "h_tick.h"
#include "l_mutex.h"
#include "gp_navig.h"
#include "t_nav_ais_icons.h"
#include "t_nav_draw_int.h"
#include "t_nmea_ais.h"
#include "u_convert.h"

enum {
  COLOR_COURSE_LINE = 0,
  COLOR_CPA = 9,
  COLOR_LABEL = 101,
  STALE_SECONDS = 659,  // grey after eleven minutes without a message
  LABEL_LEVELS = 18,    // no labels from this level up
  BOX = NAV_VIEW_LIMIT_PIXELS,
  FAR = 1 << 29,        // farther than any pane, near enough for the line clip's arithmetic
};
static const double METRES_PER_KNOT_SECOND = 0.5144444444444445, METRES_PER_KNOT_MINUTE = 30.866666666666667;
static const double AIS_MAX_SOG = 102.3;  // 102.3 knots and up: "not available"
static const double MIN_OWN_KNOTS = 0.25;

// The label, built one at a time: a call sign or MMSI, widened in the wide languages.
static char sMMSI[2 * 16 + 2];

// A pane and the settings every target of a pass reads, read once for the pass.
typedef struct {
  NAV_VIEW_INFO* v;
  BOOLEAN radar;
  S32 L;  // chart metres that 800 pixels cover
  BOOLEAN bNow;  // 'IDTM' readable and valid
  U32 u32Now;
  S32 s32CourseSeconds;  // 'STCL'
  double dOwnKnots;      // 'ISOG'
  BOOLEAN bLabels;       // 'SLBL'
} AIS_PANE;

static BOOLEAN s_now(U32* pNow)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(NAV_DRAW_id("IDTM"), pNow, &valid, nullptr) && valid;
}

static NAV_AIS_STATE s_state(const ais_DeviceInfo* p, BOOLEAN bNow, U32 u32Now)
{
  const bool stale = bNow && H_TICK_u32ElapsedTime((U32)p->ReceiveLastTime, u32Now) > STALE_SECONDS;
  return p->bAisAlarmActive ? NAV_AIS_ALARM : stale ? NAV_AIS_STALE : NAV_AIS_NORMAL;
}

static const ICON* s_icon(const ais_DeviceInfo* p, BOOLEAN bNow, U32 u32Now, BOOLEAN bBirdsEye)
{
  return T_NAV_pAisIcon(T_NAV_eAisClass(p->aisInfo.ShipType), s_state(p, bNow, u32Now), bBirdsEye);
}

const ICON* T_NAV_pAisTargetIcon(const ais_DeviceInfo* p, BOOLEAN bBirdsEye)
{
  U32 now = 0;
  const BOOLEAN bNow = s_now(&now);
  return s_icon(p, bNow, now, bBirdsEye);
}

// A chart point relative to the pane centre, and projected, when it lies inside the limit.
static BOOLEAN s_project(const AIS_PANE* a, POINT mm, POINT* pPixel)
{
  POINT r = NAV_ptRelative(a->v, mm);
  if (!NAV_bInside(r, a->L)) return FALSE;
  T_NAV_vToPixel(a->v, &r, a->radar);
  *pPixel = r;
  return TRUE;
}

BOOLEAN T_NAV_bAisChartPosition(const ais_DeviceInfo* p, POINT* pMM)
{
  const double lat = p->aisInfo.Latitude, lon = p->aisInfo.Longitude;
  if (!std::isfinite(lat) || !std::isfinite(lon) || fabs(lat) > 90 || fabs(lon) > 180) return FALSE;
  const POSITION pos{lat, lon};
  return gp_Accepted(nv_DegrToMeter(&pos, pMM));
}

static BOOLEAN s_position(const AIS_PANE* a, const ais_DeviceInfo* p, POINT* pPixel)
{
  POINT mm{};
  return T_NAV_bAisChartPosition(p, &mm) && s_project(a, mm, pPixel);
}

// Ground metres (whole ones) as pixels at the pane's scale; past 2L (or not a length), 2L.
static S64 s_pixels(const AIS_PANE* a, double metres)
{
  const double m = floor(metres), scale = U_NAV_u16ScalingMMPerKm(a->v->ptCenterMM.y);
  double n;
  if (a->radar) {
    n = floor(m * scale / 1024.0 * a->v->fPixelsPerMM);
  } else {
    const double k = floor(((double)a->v->nPixelsPerMMM * m + 512) / 1024.0);
    n = floor((k * scale + 0x80000) / 1048576.0);
  }
  const S64 cap = 2 * (S64)a->L;
  return n >= 0 && n <= (double)cap ? (S64)n : cap;
}

static S32 s_clamp(S64 v) { return v > FAR ? FAR : v < -FAR ? -FAR : (S32)v; }

static POINT s_along(POINT from, S32 degrees, S64 n)
{
  return POINT{s_clamp(from.x + ((n * U_NAV_nIntSin(degrees) + 0x8000) >> 16)),
               s_clamp(from.y + ((n * U_NAV_nIntCos(degrees) + 0x8000) >> 16))};
}

static void s_centred(NAV_VIEW_INFO* v, const ICON* icon, POINT at)
{
  const POINT ll{at.x - icon->nWidth / 2, at.y - icon->nHeight / 2};
  G_ICON_vPut(v->pBitmap, icon, &ll);
}

// A line from p along degrees for n pixels, clipped to [lower, upper], and the icon on its end.
static void s_ray(NAV_VIEW_INFO* v, POINT p, S32 degrees, S64 n, U32 color, S32 lower, S32 upper, const ICON* end)
{
  const POINT e = s_along(p, degrees, n);
  POINT a = p, b = e;
  U_NAV_vClipLineToBox(&a, &b, lower, upper);
  GR_CONTEXT* gc = &v->GrContext;
  gr_SetDrawingTool(gc, STD_PEN);
  gr_SetColor(gc, NAV_DRAW_grColor(color));
  NAV_DRAW_vLine(gc, a, b);
  s_centred(v, end, e);
}

static double s_relative(double degrees, S32 rotation)
{
  return rotation == 0 ? degrees : fmod(degrees + 360 - rotation, 360);
}

static BOOLEAN s_courseValid(const aisTargetINFO* t)
{
  return t->validityFlag[COG_FLAG_INDEX] && std::isfinite(t->Cog) && t->Cog >= 0 && t->Cog < 360;
}
static BOOLEAN s_sogValid(const aisTargetINFO* t) { return std::isfinite(t->Sog) && t->Sog >= 0 && t->Sog < AIS_MAX_SOG; }
static BOOLEAN s_tcpaValid(const aisTargetINFO* t) { return std::isfinite(t->TCPA); }

static void s_unturned(NAV_VIEW_INFO* v, const ICON* icon, POINT T)
{
  const POINT ll{T.x - 1 - icon->nWidth / 2, T.y - icon->nHeight / 2};
  G_ICON_vPut(v->pBitmap, icon, &ll);
}

static IMAGE32 s_picture(const ICON* icon)
{
  return IMAGE32{(const U8*)icon->pBitmap, icon->pMask, icon->nWidth, icon->nHeight, (U32)icon->eCompression,
                 icon->u32BitmapSize};
}

// The ship pictures turned to each of the 36 course steps, made when first drawn and kept for
// the run in a static store (8 x 3 x 36 turns of about 4 kB fit): a target's picture is turned
// once, not per frame. Turns are made under the AIS data lock (nested: the target pass holds
// it) and published whole, so that a drawing pane reads a slot without the lock. When the
// store is full, the picture is turned as it is drawn.
enum { COURSE_STEPS = 36, TURN_STORE_BYTES = 1536 * 1024 };
static std::atomic<const G_IMAGE32_TURN*> s_aTurns[NAV_AIS_CLASSES][3][COURSE_STEPS];
alignas(8) static U8 s_au8TurnStore[TURN_STORE_BYTES];
static size_t s_zTurnStoreUsed;

static double s_radians(S32 k) { return (36 - k) * 10 * M_PI / 180.0; }

static const G_IMAGE32_TURN* s_turn(const ICON* icon, NAV_AIS_CLASS eClass, NAV_AIS_STATE eState, S32 k)
{
  std::atomic<const G_IMAGE32_TURN*>& slot = s_aTurns[eClass][eState][k];
  const G_IMAGE32_TURN* t = slot.load(std::memory_order_acquire);
  if (t != nullptr) return t;
  L_MUTEX_LockWait(RES_AIS_DATA);
  t = slot.load(std::memory_order_acquire);
  if (t == nullptr) {
    const IMAGE32 img = s_picture(icon);
    const POINT pivot{icon->nWidth / 2, icon->nHeight / 2};
    size_t bytes = 0;
    t = G_IMAGE32_pTurn(&img, &pivot, s_radians(k), s_au8TurnStore + s_zTurnStoreUsed,
                        TURN_STORE_BYTES - s_zTurnStoreUsed, &bytes);
    if (t != nullptr) {
      s_zTurnStoreUsed += bytes;
      slot.store(t, std::memory_order_release);
    }
  }
  L_MUTEX_Unlock(RES_AIS_DATA);
  return t;
}

// The ship's picture of its class and state turned to its course step (k 0..35).
static void s_turned(NAV_VIEW_INFO* v, const ICON* icon, POINT T, double C, NAV_AIS_CLASS eClass, NAV_AIS_STATE eState)
{
  const S32 k = (S32)(fmod(C + 365, 360) * 0.1);
  const G_IMAGE32_TURN* turn = k >= 0 && k < COURSE_STEPS ? s_turn(icon, eClass, eState, k) : nullptr;
  if (turn != nullptr) {
    G_IMAGE32_vPutTurn(v->pBitmap, turn, &T);
    return;
  }
  const IMAGE32 img = s_picture(icon);
  const POINT pivot{icon->nWidth / 2, icon->nHeight / 2};
  G_IMAGE32_vPutRotated(v->pBitmap, &img, &T, &pivot, s_radians(k));
}

static void s_course(const AIS_PANE* a, const ais_DeviceInfo* p, const ICON* icon, POINT T, NAV_AIS_CLASS eClass,
                     NAV_AIS_STATE eState)
{
  const aisTargetINFO* t = &p->aisInfo;
  const double C = s_relative(t->Cog, a->v->nChartRotation);
  s_turned(a->v, icon, T, C, eClass, eState);
  const S32 deg = (S32)lround(C);
  if (s_sogValid(t)) {
    const S32 stcl = a->s32CourseSeconds;
    const S64 n = stcl == 0 ? 0 : s_pixels(a, t->Sog * METRES_PER_KNOT_SECOND * stcl);
    s_ray(a->v, T, deg, n, COLOR_COURSE_LINE, -BOX, BOX, &AIS_circle);
  }
  if (p->bAisAlarmActive && s_sogValid(t) && s_tcpaValid(t)) {
    const S64 n = t->TCPA > 0 ? s_pixels(a, t->TCPA * t->Sog * METRES_PER_KNOT_MINUTE) : 0;
    s_ray(a->v, T, deg, n, COLOR_CPA, 0, 2 * BOX, &red_x_icon);
  }
}

static double s_ownKnots(void)
{
  const double k = dConvertFromInternal(NAV_DRAW_f("ISOG", 0), D_SPEED, U_KNOTS);
  return std::isfinite(k) ? k : 0;
}

static void s_ownClosestPoint(const AIS_PANE* a, const aisTargetINFO* t, double ownKnots)
{
  POINT B;
  if (!s_tcpaValid(t) || !std::isfinite(a->v->fBoatHeading) || !s_project(a, a->v->ptBoatMM, &B)) return;
  const S32 h = (S32)lround(s_relative(a->v->fBoatHeading, a->v->nChartRotation));
  const S64 n = t->TCPA > 0 && ownKnots >= MIN_OWN_KNOTS ? s_pixels(a, t->TCPA * METRES_PER_KNOT_MINUTE * ownKnots) : 0;
  s_ray(a->v, B, h, n, COLOR_CPA, 0, 2 * BOX, &red_x_icon);
}

const char* T_NAV_pcAisLabel(const ais_DeviceInfo* p)
{
  const aisTargetINFO* t = &p->aisInfo;
  const size_t n = strnlen((const char*)t->CallSign, sizeof t->CallSign);
  if (n != 0) {
    memcpy(sMMSI, t->CallSign, n);
    sMMSI[n] = 0;
  } else {
    snprintf(sMMSI, 16, "%lu", (unsigned long)t->MMSI);
  }
  U_WSTRING_vReplaceNarrowWithWide(sMMSI);
  return sMMSI;
}

static void s_label(const AIS_PANE* a, const ais_DeviceInfo* p, const ICON* icon, POINT T)
{
  NAV_VIEW_INFO* v = a->v;
  if (!a->bLabels || v->nChartScale >= LABEL_LEVELS) return;
  POINT at{T.x + 1 + icon->nWidth / 2, T.y - 9};
  G_STRING_vPut(v->pBitmap, NAV_DRAW_color(COLOR_LABEL), &at, NAV_DRAW_pFont14(), T_NAV_pcAisLabel(p));
}

static AIS_PANE s_pane(NAV_VIEW_INFO* v, BOOLEAN bRadar)
{
  AIS_PANE a = {v, bRadar, T_NAV_s32ClipLimitMM(v, bRadar), FALSE, 0, NAV_DRAW_s32("STCL", 0), s_ownKnots(),
                NAV_DRAW_b("SLBL")};
  a.bNow = s_now(&a.u32Now);
  return a;
}

static void s_render(const AIS_PANE* a, ais_DeviceInfo* pAisInfo)
{
  const aisTargetINFO* t = &pAisInfo->aisInfo;
  POINT T;
  if (!s_position(a, pAisInfo, &T)) return;
  const NAV_AIS_CLASS eClass = T_NAV_eAisClass(t->ShipType);
  const NAV_AIS_STATE eState = s_state(pAisInfo, a->bNow, a->u32Now);
  const ICON* icon = T_NAV_pAisIcon(eClass, eState);
  if (s_courseValid(t)) s_course(a, pAisInfo, icon, T, eClass, eState);
  else s_unturned(a->v, icon, T);
  if (pAisInfo->bAisAlarmActive) s_ownClosestPoint(a, t, a->dOwnKnots);
  s_label(a, pAisInfo, icon, T);
}

void T_NAV_vRenderAIS(ais_DeviceInfo* pAisInfo, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  if (!pAisInfo || !pNVI || !pNVI->pBitmap) return;
  const AIS_PANE a = s_pane(pNVI, bRadar);
  s_render(&a, pAisInfo);
}

void T_NAV_vRenderAisTargets(NAV_VIEW_INFO* pNVI, BOOLEAN bRadar)
{
  const BOOLEAN shown = NAV_DRAW_b("SAIS");
  L_MUTEX_LockWait(RES_AIS_DATA);
  if (shown && pNVI && pNVI->pBitmap) {
    const AIS_PANE a = s_pane(pNVI, bRadar);
    ais_DeviceInfo* row = nullptr;
    for (S32 i = 0; T_NMEA_bScanAisPoints(i, &row); i++)
      if (row) s_render(&a, row);
  }
  L_MUTEX_Unlock(RES_AIS_DATA);
}

void T_NAV_vDrawRadarAisOverlay(NAV_VIEW_INFO* pNVI)
{
  if (pNVI && pNVI->pBitmap) T_NAV_vRenderAisTargets(pNVI, TRUE);
}
