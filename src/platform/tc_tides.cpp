// Tide and current predictions (see the header).
#include "tc_tides.h"

#include <math.h>
#include <string.h>

#include <memory>

enum : int64_t { EPOCH_2000 = 946684800, DAY = 86400, MINUTE = 60 };
enum { TIDE_HEAD = 3, CURRENT_HEAD = 7, CONSTITUENT_BYTES = 8, ITEM_BYTES = 255 };

typedef struct {
  bool bCurrent;
  double dFlood, dEbb;  // degrees
  double dMean;         // metres or knots
  uint32_t u32Count;
  double adPeriod[TC_MAX_CONSTITUENTS];  // seconds
  double adAmplitude[TC_MAX_CONSTITUENTS], adPhase[TC_MAX_CONSTITUENTS];  // radians
} STATION;

static uint32_t s_u16(const uint8_t* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t s_u32(const uint8_t* p) { return s_u16(p) | s_u16(p + 2) << 16; }

// The station's constants; false when the site has none of the kind or they do not hold.
static bool s_station(BPTABLE* t, int32_t s32Site, bool bCurrent, STATION* s)
{
  uint8_t b[ITEM_BYTES];
  uint32_t n = 0;
  if (s32Site < 0 || bp_GetSiteItem(t, (uint32_t)s32Site, bCurrent ? BP_ITEM_CURRENT : BP_ITEM_TIDE, b, sizeof b, &n) != BP_OK)
    return false;
  const uint32_t head = bCurrent ? CURRENT_HEAD : TIDE_HEAD;
  if (n < head) return false;
  memset(s, 0, sizeof *s);
  s->bCurrent = bCurrent;
  const double scale = bCurrent ? 0.01 : 0.001;
  if (bCurrent) {
    s->dFlood = s_u16(b), s->dEbb = s_u16(b + 2);
    if (s->dFlood >= 360 || s->dEbb >= 360) return false;
  }
  s->dMean = (int16_t)s_u16(b + head - 3) * scale;
  s->u32Count = b[head - 1];
  if (s->u32Count < 1 || s->u32Count > TC_MAX_CONSTITUENTS || n < head + CONSTITUENT_BYTES * s->u32Count) return false;
  for (uint32_t i = 0; i < s->u32Count; i++) {
    const uint8_t* c = b + head + CONSTITUENT_BYTES * i;
    const uint32_t ms = s_u32(c);
    if (ms < 60000) return false;  // shorter than a minute: not a tide
    s->adPeriod[i] = ms / 1000.0;
    s->adAmplitude[i] = s_u16(c + 4) * scale;
    s->adPhase[i] = s_u16(c + 6) / 10.0 * M_PI / 180.0;
  }
  return true;
}

// The height, or the signed flow, at a time.
static double s_value(const STATION* s, int64_t t)
{
  double v = s->dMean;
  const double since = (double)(t - EPOCH_2000);
  for (uint32_t i = 0; i < s->u32Count; i++) {
    const double turns = fmod(since / s->adPeriod[i], 1.0);
    v += s->adAmplitude[i] * cos(2 * M_PI * turns - s->adPhase[i]);
  }
  return v;
}

static double s_round(double v, uint32_t u32Decimals)
{
  const double f = pow(10.0, u32Decimals > 6 ? 6 : u32Decimals);
  return round(v * f) / f;
}

static uint32_t s_samples(uint32_t u32Hours) { return u32Hours * 4 < (uint32_t)TC_SERIES_MAX ? u32Hours * 4 : (uint32_t)TC_SERIES_MAX; }

uint32_t tc_GetTidesByPortCode(BPTABLE* pTable, int32_t s32Site, int32_t s32Start, uint32_t u32Hours, uint32_t u32Decimals,
                               TC_TIDE* pSamples, uint32_t* pu32Count)
{
  STATION s;
  if (!pSamples || !pu32Count) return TC_ERROR;
  *pu32Count = 0;
  if (!s_station(pTable, s32Site, false, &s)) return TC_NO_STATION;
  const uint32_t n = s_samples(u32Hours);
  for (uint32_t i = 0; i < n; i++) {
    const int64_t t = (int64_t)s32Start + (int64_t)i * TC_SERIES_STEP;
    const double h = s_value(&s, t), next = s_value(&s, t + MINUTE);
    pSamples[i] = TC_TIDE{next >= h ? TC_TIDE_RISING : TC_TIDE_FALLING, (int32_t)t, s_round(h, u32Decimals)};
  }
  *pu32Count = n;
  return TC_OK;
}

static TC_CURRENT s_flow(const STATION* s, double flow, int32_t type, int32_t time, uint32_t u32Decimals)
{
  const bool flood = flow >= 0;
  return TC_CURRENT{type, time, flood ? s->dFlood : s->dEbb, s_round(fabs(flow), u32Decimals)};
}

uint32_t tc_GetCurrentsByPortCode(BPTABLE* pTable, int32_t s32Site, int32_t s32Start, uint32_t u32Hours,
                                  uint32_t u32Decimals, TC_CURRENT* pSamples, uint32_t* pu32Count)
{
  STATION s;
  if (!pSamples || !pu32Count) return TC_ERROR;
  *pu32Count = 0;
  if (!s_station(pTable, s32Site, true, &s)) return TC_NO_STATION;
  const uint32_t n = s_samples(u32Hours);
  for (uint32_t i = 0; i < n; i++) {
    const int64_t t = (int64_t)s32Start + (int64_t)i * TC_SERIES_STEP;
    const double f = s_value(&s, t);
    pSamples[i] = s_flow(&s, f, f >= 0 ? TC_CURRENT_FLOOD : TC_CURRENT_EBB, (int32_t)t, u32Decimals);
  }
  *pu32Count = n;
  return TC_OK;
}

// The station's local midnight before s32Time (UTC) and the packed local time of a UTC time.
static int64_t s_localMidnight(const BPTABLE* t, int32_t s32Time)
{
  const int64_t local = (int64_t)s32Time + t->HarmonicInfoTable.LocalTimeOffset;
  int64_t into = local % DAY;
  if (into < 0) into += DAY;
  return (int64_t)s32Time - into;
}
static int32_t s_packed(const BPTABLE* t, int64_t utc)
{
  int64_t into = (utc + t->HarmonicInfoTable.LocalTimeOffset) % DAY;
  if (into < 0) into += DAY;
  return (int32_t)(into / 3600 * 10000 + into % 3600 / 60 * 100 + into % 60);
}

// A day's event list before its rules: the station's constants, its local midnight before the
// time asked, and the values a minute apart over that day with one before and one after it.
enum { DAY_MINUTES = 1440 };
typedef struct {
  STATION s;
  int64_t midnight;
  double v[DAY_MINUTES + 2];  // index k: the minute k - 1 of the day
} DAY_VALUES;

// The count cleared and the day set up; TC_OK, or the list's error.
static uint32_t s_day(BPTABLE* t, int32_t s32Site, bool bCurrent, int32_t s32Time, const void* pEvents, uint32_t* pu32Count,
                      DAY_VALUES* d)
{
  if (!pEvents || !pu32Count) return TC_ERROR;
  *pu32Count = 0;
  if (!s_station(t, s32Site, bCurrent, &d->s)) return TC_NO_STATION;
  d->midnight = s_localMidnight(t, s32Time);
  for (int k = 0; k < DAY_MINUTES + 2; k++) d->v[k] = s_value(&d->s, d->midnight + (int64_t)(k - 1) * MINUTE);
  return TC_OK;
}

// A day's minute values, the asking thread's own, made on its first ask: as a thread_local
// array it would lie in the static block every thread of the unit clears, and so makes
// resident, when it starts.
static DAY_VALUES& s_dayValues(void)
{
  thread_local std::unique_ptr<DAY_VALUES> d;
  if (!d) d = std::make_unique<DAY_VALUES>();
  return *d;
}

uint32_t tc_DailyTidesByPortCode(BPTABLE* pTable, int32_t s32Site, int32_t s32Time, TC_TIDE* pEvents, uint32_t u32Max,
                                 uint32_t* pu32Count)
{
  DAY_VALUES& d = s_dayValues();
  const uint32_t e = s_day(pTable, s32Site, false, s32Time, pEvents, pu32Count, &d);
  if (e != TC_OK) return e;
  const double* v = d.v;
  for (int k = 1; k <= DAY_MINUTES && *pu32Count < u32Max; k++) {
    const bool high = v[k - 1] < v[k] && v[k] >= v[k + 1], low = v[k - 1] > v[k] && v[k] <= v[k + 1];
    if (!high && !low) continue;
    const int64_t at = d.midnight + (int64_t)(k - 1) * MINUTE;
    pEvents[(*pu32Count)++] = TC_TIDE{high ? TC_TIDE_HIGH : TC_TIDE_LOW, s_packed(pTable, at), s_round(v[k], 3)};
  }
  return TC_OK;
}

uint32_t tc_DailyCurrentsByPortCode(BPTABLE* pTable, int32_t s32Site, int32_t s32Time, TC_CURRENT* pEvents, uint32_t u32Max,
                                    uint32_t* pu32Count)
{
  DAY_VALUES& d = s_dayValues();
  const uint32_t e = s_day(pTable, s32Site, true, s32Time, pEvents, pu32Count, &d);
  if (e != TC_OK) return e;
  const double* v = d.v;
  for (int k = 1; k <= DAY_MINUTES && *pu32Count < u32Max; k++) {
    const int32_t packed = s_packed(pTable, d.midnight + (int64_t)(k - 1) * MINUTE);
    if (v[k - 1] < 0 && v[k] >= 0) pEvents[(*pu32Count)++] = TC_CURRENT{TC_CURRENT_SLACK_BEFORE_FLOOD, packed, -1, 0};
    else if (v[k - 1] > 0 && v[k] <= 0) pEvents[(*pu32Count)++] = TC_CURRENT{TC_CURRENT_SLACK_BEFORE_EBB, packed, -1, 0};
    else if (v[k] > 0 && v[k - 1] < v[k] && v[k] >= v[k + 1]) pEvents[(*pu32Count)++] = s_flow(&d.s, v[k], TC_CURRENT_MAX_FLOOD, packed, 2);
    else if (v[k] < 0 && v[k - 1] > v[k] && v[k] <= v[k + 1]) pEvents[(*pu32Count)++] = s_flow(&d.s, v[k], TC_CURRENT_MAX_EBB, packed, 2);
  }
  return TC_OK;
}
