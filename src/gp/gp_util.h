// The vendor library's own small string, number-formatting and date library. Texts are byte
// strings ending in a zero byte; characters compare as signed 8-bit values. Dates and times
// are decimal-packed: UT_DATE DDMMYY (years 70-99 are 1970-1999, 00-69 2000-2069), UT_TIME
// HHMMSS, UT_TIMEOFS a signed HHMMSS offset, UT_TIME_T seconds since 1970 (never negative).
// Nothing allocates, logs or keeps state; every call is reentrant.
#pragma once

#include <time.h>

#include "gp_types.h"

typedef ULONG UT_DATE;
typedef ULONG UT_TIME;
typedef SLONG UT_TIMEOFS;
typedef SLONG UT_TIME_T;

typedef struct {
  UT_DATE Date;
  UT_TIME Time;
} UT_DATETIME;

// Results of the date calls.
enum : SINT { UT_OK = 0, UT_INVALID = 1, UT_NO_TIME = 2, UT_NO_SUCH_TIME = 3, UT_NEGATIVE_TIME = 4 };

// Days of the months, index 1 to 12 (February 28). Read only: the day-of-year calls use a
// table of their own call for the year at hand.
extern const SINT MonthDays[13];

char* ut_strcpy(char* dst, const char* src);
char* ut_strcat(char* dst, const char* src);
// n <= 0: nothing. Else up to n characters and always a zero byte after them (n + 1 bytes at
// most); the rest of dst is left as it was.
char* ut_strncpy(char* dst, const char* src, SINT n);
char* ut_strncat(char* dst, const char* src, SINT n);
SINT ut_strlen(const char* s);
// a - b of the first differing bytes as signed 8-bit values; 0 when equal.
SINT ut_strcmp(const char* a, const char* b);
SINT ut_stricmp(const char* a, const char* b);  // A-Z folded to a-z
SINT ut_strnicmp(const char* a, const char* b, SINT n);
// Radix 10 signed, 2 and 16 unsigned (lower-case digits); any other radix writes nothing.
char* ut_itoa(SLONG value, char* out, SINT radix);
// One floating value through a format "<text>%<pad><width digit>.<precision digit><letter>":
// the text, then the value with half rounded up, padded in front with the pad character up to
// the width. A format of any other shape, a non-finite value or one that does not fit 16
// integer digits once scaled, writes the text before '%' and stops. Returns the length written.
SINT ut_sprintf(char* out, const char* format, DOUBLE value);

SINT ut_gmtime(UT_TIME_T t, struct tm* pTm);          // UT_NEGATIVE_TIME for t < 0
SINT ut_tm2gmt(UT_TIME_T* pT, const struct tm* pTm);  // UT_NO_SUCH_TIME when no moment matches
SINT ut_calcstime(SLONG seconds, struct tm* pTm);     // hours not limited to 23
SINT ut_calcsUTCdate(SLONG days, struct tm* pTm);     // days since 1 January 1970
SINT ut_calcsdate(SINT yearsSince1900, SINT dayOfYear, struct tm* pTm);
SINT ut_yearofuttimet(UT_TIME_T t, SINT* pYear);
SINT ut_yearisleap(SINT year);
SINT ut_time2date(UT_TIME_T t, UT_DATE* pDate, UT_TIME* pTime, SLONG offsetSeconds);
// The moment of a local date and time: that moment less the offset; UT_NO_SUCH_TIME when
// negative or beyond what UT_TIME_T holds.
SINT ut_date2time(SLONG offsetSeconds, UT_DATE date, UT_TIME time, UT_TIME_T* pT);
SINT ut_mkdatetime(UT_DATETIME* pOut, UT_DATE date, UT_TIME time);
SINT ut_dateisvalid(UT_DATE date);
SINT ut_timeisvalid(UT_TIME time);
UT_TIMEOFS ut_secstotimeofs(SLONG seconds);       // 0 outside +-35,999,999
SLONG ut_timeofstosecs(UT_TIMEOFS offset);        // 0 outside +-99,995,959
UT_TIMEOFS ut_addtimeofs(UT_TIMEOFS a, UT_TIMEOFS b);
SINT ut_gettime(const UT_DATETIME* pDateTime, UT_TIME* pTime);
SINT ut_getdate(const UT_DATETIME* pDateTime, UT_DATE* pDate);
SINT ut_gethour(UT_TIME time, SINT* pOut);
SINT ut_getmin(UT_TIME time, SINT* pOut);
SINT ut_getsec(UT_TIME time, SINT* pOut);
SINT ut_getday(UT_DATE date, SINT* pOut);
SINT ut_getmonth(UT_DATE date, SINT* pOut);
SINT ut_getyear(UT_DATE date, SINT* pOut);          // two digits
SINT ut_getcompleteyear(UT_DATE date, SINT* pOut);  // four digits
