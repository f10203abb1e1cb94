// Packed dates and times, moments in seconds since 1970 and time offsets.
#include <string.h>

#include "gp_util.h"

// Converts between moments in seconds since 1970 and packed decimal dates (DDMMYY) and times
// (HHMMSS), and adds packed offsets. s_gmtime splits a moment into days and seconds and has the
// days walked off by year, then by month; ut_tm2gmt inverts that path by searching it. Packed
// values are taken apart by division and remainder, and the getters do not check them.
enum : S64 { SECONDS_PER_DAY = 86400, MAX_OFFSET_SECS = 99995959, MAX_TIMEOFS_SECS = 35999999 };

const SINT MonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The month lengths of one year, in the caller's own table: two tasks converting dates of
// different years at once must not see each other's February.
static void s_monthDays(SINT year, SINT days[13])
{
  memcpy(days, MonthDays, sizeof MonthDays);
  days[2] = ut_yearisleap(year) ? 29 : 28;
}

SINT ut_yearisleap(SINT year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; }

SINT ut_calcstime(SLONG seconds, struct tm* pTm)
{
  pTm->tm_hour = seconds / 3600;
  pTm->tm_min = seconds % 3600 / 60;
  pTm->tm_sec = seconds % 60;
  return UT_OK;
}

SINT ut_calcsdate(SINT yearsSince1900, SINT dayOfYear, struct tm* pTm)
{
  SINT days[13];
  s_monthDays(1900 + yearsSince1900, days);
  // dayOfYear counts from 0: 59 in a common year loses 31 and 28, leaving rest 0 in month 3, so 1
  // March. The month < 12 test keeps the index inside the table.
  SINT month = 1, rest = dayOfYear;
  while (month < 12 && rest >= days[month]) rest -= days[month++];
  pTm->tm_mon = month - 1;
  pTm->tm_mday = rest + 1;
  return UT_OK;
}

SINT ut_calcsUTCdate(SLONG days, struct tm* pTm)
{
  SINT year = 1970;
  // The condition sets length for the current year before comparing: days = 365 uses up 1970 and
  // leaves day 0 of 1971.
  for (SLONG length = 365; days >= (length = 365 + ut_yearisleap(year)); year++) days -= length;
  pTm->tm_year = year - 1900;
  pTm->tm_yday = days;
  return ut_calcsdate(year - 1900, days, pTm);
}

// Broken-down time of a moment that may be beyond UT_TIME_T (a moment plus an offset).
static SINT s_gmtime(S64 t, struct tm* pTm)
{
  if (t < 0) return UT_NEGATIVE_TIME;
  ut_calcstime((SLONG)(t % SECONDS_PER_DAY), pTm);
  return ut_calcsUTCdate((SLONG)(t / SECONDS_PER_DAY), pTm);
}

SINT ut_gmtime(UT_TIME_T t, struct tm* pTm) { return s_gmtime(t, pTm); }

// Negative when a is earlier than b, field by field from the year down.
static int s_compare(const struct tm& a, const struct tm& b)
{
  const int fa[] = {a.tm_year, a.tm_mon, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec};
  const int fb[] = {b.tm_year, b.tm_mon, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec};
  for (int i = 0; i < 6; i++)
    if (fa[i] != fb[i]) return fa[i] < fb[i] ? -1 : 1;
  return 0;
}

SINT ut_tm2gmt(UT_TIME_T* pT, const struct tm* pTm)
{
  // Binary search over the 31 bits of a moment: a bit stays when its candidate is not later.
  U32 t = 0;
  struct tm c {};
  // The search relies on a later moment never comparing lower. For 00:01:30 on 1 January 1970 the
  // bits 64, 16, 8 and 2 stay, making 90.
  for (int bit = 30; bit >= 0; bit--) {
    const U32 candidate = t | 1u << bit;
    ut_gmtime((UT_TIME_T)candidate, &c);
    if (s_compare(c, *pTm) <= 0) t = candidate;
  }
  ut_gmtime((UT_TIME_T)t, &c);
  // The search ends on the last moment not later than the wanted one. For 31 February 2001 that is
  // 28 February 23:59:59, so the mismatch shows that the date does not exist.
  if (s_compare(c, *pTm) != 0) return UT_NO_SUCH_TIME;
  *pT = (UT_TIME_T)t;
  return UT_OK;
}

SINT ut_yearofuttimet(UT_TIME_T t, SINT* pYear)
{
  struct tm tm {};
  const SINT e = ut_gmtime(t, &tm);
  if (e == UT_OK) *pYear = tm.tm_year + 1900;
  return e;
}

SINT ut_time2date(UT_TIME_T t, UT_DATE* pDate, UT_TIME* pTime, SLONG offsetSeconds)
{
  struct tm tm {};
  const SINT e = s_gmtime((S64)t + offsetSeconds, &tm);
  if (e != UT_OK) return e;
  const SINT yy = tm.tm_year >= 100 ? tm.tm_year - 100 : tm.tm_year;
  *pDate = (UT_DATE)(tm.tm_mday * 10000 + (tm.tm_mon + 1) * 100 + yy);
  *pTime = (UT_TIME)(tm.tm_hour * 10000 + tm.tm_min * 100 + tm.tm_sec);
  return UT_OK;
}

SINT ut_date2time(SLONG offsetSeconds, UT_DATE date, UT_TIME time, UT_TIME_T* pT)
{
  const SINT yy = (SINT)(date % 100);
  struct tm tm {};
  tm.tm_year = (yy <= 69 ? 2000 + yy : 1900 + yy) - 1900;
  tm.tm_mon = (SINT)(date % 10000 / 100) - 1;
  tm.tm_mday = (SINT)(date / 10000);
  tm.tm_min = (SINT)(time % 10000 / 100);
  tm.tm_sec = (SINT)(time % 100);
  // tm_hour stays 0, so this receives the date at 00:MM:SS. The hours are added afterwards as
  // seconds, so hour 24 reaches the next day while minute 60 finds no match.
  UT_TIME_T midnight = 0;
  if (ut_tm2gmt(&midnight, &tm) != UT_OK) return UT_NO_SUCH_TIME;
  const S64 t = (S64)midnight + (S64)(time / 10000) * 3600 - offsetSeconds;
  if (t < 0 || t > INT32_MAX) return UT_NO_SUCH_TIME;
  *pT = (UT_TIME_T)t;
  return UT_OK;
}

SINT ut_dateisvalid(UT_DATE date)
{
  if (date > 311299) return UT_INVALID;
  const ULONG day = date / 10000, month = date % 10000 / 100, yy = date % 100;
  if (month < 1 || month > 12) return UT_INVALID;
  // ut_date2time reads two-digit years as 1970 to 2069, and 2000 is a leap year, so the test by 4
  // is enough.
  const ULONG length = month == 2 && yy % 4 == 0 ? 29 : (ULONG)MonthDays[month];
  return day >= 1 && day <= length ? UT_OK : UT_INVALID;
}

SINT ut_timeisvalid(UT_TIME time)
{
  return time > 235959 || time % 10000 / 100 > 59 || time % 100 > 59 ? UT_INVALID : UT_OK;
}

SINT ut_mkdatetime(UT_DATETIME* pOut, UT_DATE date, UT_TIME time)
{
  if (ut_timeisvalid(time) != UT_OK || ut_dateisvalid(date) != UT_OK) return UT_INVALID;
  pOut->Date = date, pOut->Time = time;
  return UT_OK;
}

UT_TIMEOFS ut_secstotimeofs(SLONG seconds)
{
  // 35999999 seconds are 9999 hours, 59 minutes and 59 seconds, packed as 99995959. A refused
  // value returns 0, the same as a zero offset.
  if (seconds < -MAX_TIMEOFS_SECS || seconds > MAX_TIMEOFS_SECS) return 0;
  // Truncated toward zero: negative seconds give negative parts.
  const SLONG h = seconds / 3600, m = (seconds - 3600 * h) / 60, r = seconds - 3600 * h - 60 * m;
  return h * 10000 + m * 100 + r;
}

SLONG ut_timeofstosecs(UT_TIMEOFS offset)
{
  if (offset < -MAX_OFFSET_SECS || offset > MAX_OFFSET_SECS) return 0;
  // Division and remainder truncate toward zero, so the parts share the sign: -13000 is -1 hour
  // and -30 minutes, -5400 seconds.
  return offset / 10000 * 3600 + offset % 10000 / 100 * 60 + offset % 100;
}

UT_TIMEOFS ut_addtimeofs(UT_TIMEOFS a, UT_TIMEOFS b)
{
  if (a < -MAX_OFFSET_SECS || a > MAX_OFFSET_SECS || b < -MAX_OFFSET_SECS || b > MAX_OFFSET_SECS) return 0;
  // Adding in seconds lets minutes carry: 4500 and 3000 are 45 and 30 minutes, together 4500
  // seconds, packed as 11500.
  const SLONG s = ut_timeofstosecs(a) + ut_timeofstosecs(b);
  if (s < -MAX_OFFSET_SECS || s > MAX_OFFSET_SECS) return 0;
  return ut_secstotimeofs(s);
}

SINT ut_gettime(const UT_DATETIME* p, UT_TIME* pTime) { return *pTime = p->Time, UT_OK; }
SINT ut_getdate(const UT_DATETIME* p, UT_DATE* pDate) { return *pDate = p->Date, UT_OK; }
SINT ut_gethour(UT_TIME time, SINT* pOut) { return *pOut = (SINT)(time / 10000), UT_OK; }
SINT ut_getmin(UT_TIME time, SINT* pOut) { return *pOut = (SINT)(time % 10000 / 100), UT_OK; }
SINT ut_getsec(UT_TIME time, SINT* pOut) { return *pOut = (SINT)(time % 100), UT_OK; }
SINT ut_getday(UT_DATE date, SINT* pOut) { return *pOut = (SINT)(date / 10000), UT_OK; }
SINT ut_getmonth(UT_DATE date, SINT* pOut) { return *pOut = (SINT)(date % 10000 / 100), UT_OK; }
SINT ut_getyear(UT_DATE date, SINT* pOut) { return *pOut = (SINT)(date % 100), UT_OK; }

SINT ut_getcompleteyear(UT_DATE date, SINT* pOut)
{
  const SINT yy = (SINT)(date % 100);
  *pOut = yy > 69 ? yy + 1900 : yy + 2000;
  return UT_OK;
}
