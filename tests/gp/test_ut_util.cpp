// The vendor utilities: string copies and comparisons, whole numbers and one floating value to
// text, packed dates and times and moments since 1970, against the C library where it has the
// same function.
#include <gtest/gtest.h>

#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <limits>
#include <random>
#include <string>

#include "gp_util.h"

namespace {

// Checks the utilities by fixed cases, and by seeded random values where the C library can give
// the answer. Sprintf wraps the floating-value formatter, so each of its calls also checks the
// returned length. The dates are decimal digits packed as day, month, year and the times as hour,
// minute, second, and the tests go from seconds to these forms and back. Outputs are often preset
// so that a refused call can be seen to store nothing.
TEST(UtStrings, CopiesConcatenationAndComparison)
{
  char buf[16];
  memset(buf, 'x', sizeof buf);
  ut_strncpy(buf, "abcdef", 3);
  EXPECT_EQ(0, memcmp(buf, "abc\0x", 5)) << "three letters and a zero byte, the rest untouched";
  memset(buf, 'x', sizeof buf);
  ut_strncpy(buf, "abcdef", 0);
  EXPECT_EQ('x', buf[0]);
  // The copy ends with the source's zero byte. The C library's strncpy would have filled the rest
  // of the five with zeros.
  ut_strncpy(buf, "ab", 5);
  EXPECT_EQ(0, memcmp(buf, "ab\0xx", 5));
  ut_strcpy(buf, "ab");
  ut_strcat(buf, "cd");
  EXPECT_STREQ("abcd", buf);
  ut_strncat(buf, "efgh", 2);
  EXPECT_STREQ("abcdef", buf);
  ut_strncat(buf, "zz", -1);
  EXPECT_STREQ("abcdef", buf);
  EXPECT_EQ(6, ut_strlen(buf));

  // As a signed byte 0xE9 is -23 and sorts before 'a'; the C library's strcmp compares unsigned
  // bytes and would put it after.
  EXPECT_LT(ut_strcmp("\xE9", "a"), 0) << "bytes compare as signed";
  EXPECT_EQ(0, ut_strcmp("abc", "abc"));
  EXPECT_EQ('c' - 'd', ut_strcmp("abc", "abd"));
  EXPECT_GT(ut_strcmp("abc", "ab"), 0);
  EXPECT_EQ(0, ut_stricmp("HeLLo", "hello"));
  EXPECT_LT(ut_stricmp("Apple", "banana"), 0);
  EXPECT_EQ(0, ut_strnicmp("ABCx", "abcy", 3));
  EXPECT_NE(0, ut_strnicmp("ABCx", "abcy", 4));
  EXPECT_EQ(0, ut_strnicmp("a", "b", 0));
}

TEST(UtStrings, WholeNumbers)
{
  // Only radix 10 shows a sign. The others print the 32-bit pattern, so -1 is eight f's in radix
  // 16 and 32 ones in radix 2, the longest text here.
  struct Case {
    SLONG v;
    SINT radix;
    const char* text;
  } cases[] = {
      {-42, 10, "-42"}, {-1, 16, "ffffffff"}, {0, 10, "0"},         {255, 16, "ff"},
      {5, 2, "101"},    {-1, 2, "11111111111111111111111111111111"}, {INT32_MIN, 10, "-2147483648"},
      {INT32_MAX, 10, "2147483647"},
  };
  for (const Case& c : cases) {
    char out[40];
    EXPECT_STREQ(c.text, ut_itoa(c.v, out, c.radix)) << c.v << " " << c.radix;
  }
  char out[8] = "xxxxxxx";
  ut_itoa(5, out, 8);
  EXPECT_STREQ("xxxxxxx", out) << "radix 8 writes nothing";
}

std::string Sprintf(const char* format, double v)
{
  char out[64];
  memset(out, '#', sizeof out);
  const SINT n = ut_sprintf(out, format, v);
  EXPECT_EQ((SINT)strlen(out), n) << format;
  return out;
}

TEST(UtSprintf, TheFormatShapesAndRounding)
{
  // The shape is a percent sign, one pad character, one width digit, a point, one precision digit
  // and f. The character after the percent is always the pad, so a space here is not printf's
  // space flag.
  EXPECT_EQ("5.74", Sprintf("% 4.2f", 5.7437));
  EXPECT_EQ("0003.1", Sprintf("%06.1f", 3.14159));
  EXPECT_EQ(" -2.50", Sprintf("% 6.2f", -2.5));
  EXPECT_EQ("0.50", Sprintf("% 0.2f", 0.5));
  EXPECT_EQ("Depth 12.3", Sprintf("Depth % 1.1f m", 12.34)) << "nothing after the conversion is written";
  EXPECT_EQ("3", Sprintf("% 0.0f", 2.5)) << "half rounds up";
  EXPECT_EQ("**-7", Sprintf("%*4.0f", -7)) << "the pad goes before the minus sign";
  EXPECT_EQ("10000.0", Sprintf("% 0.1f", 9999.96)) << "the carry runs into the next group";
  EXPECT_EQ("1000000000000", Sprintf("% 0.0f", 999999999999.5)) << "and on through every group";
  EXPECT_EQ("no value", Sprintf("no value", 1.0));
}

TEST(UtSprintf, MalformedFormatsAndUnprintableValuesStopAtThePercent)
{
  // In the first format the 4 is taken as the pad and the point stands where the width belongs.
  // Text before the percent is kept in each case.
  for (const char* f : {"x=%4.2f", "x=%", "x=% ", "x=% 4", "x=% 4,2f", "x=% 4.f", "x=% a.2f"})
    EXPECT_EQ("x=", Sprintf(f, 1.5)) << f;
  // The limit is on all the digits together. With nine decimals 9999999 makes 16 digits and is
  // printed; 10001000 would make 17 and is refused.
  for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), 1e16, -1e300, 1e7 * 1.0001})
    EXPECT_EQ("v=", Sprintf("v=% 0.9f", v)) << v;
  EXPECT_EQ("v=9999999.000000000", Sprintf("v=% 0.9f", 9999999.0));
}

// Away from exact halves the text is the C library's: a space pad is printf's width, a zero pad
// its 0 flag (for values not below zero).
TEST(UtSprintf, AgreesWithPrintfAwayFromHalves)
{
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> mant(-1, 1);
  std::uniform_int_distribution<int> exp10(-4, 8), digit(0, 9);
  int compared = 0;
  for (int i = 0; i < 20000; i++) {
    const int width = digit(rng), precision = digit(rng);
    const char pad = i % 3 == 0 ? '0' : ' ';
    double v = mant(rng) * pow(10.0, exp10(rng));
    // Zeros go before the minus sign here but after it in printf, so negative values cannot be
    // compared with a zero pad.
    if (pad == '0') v = fabs(v);
    const double scaled = fabs(v) * pow(10.0, precision);
    // Near a half the two may round differently, since printf works from the exact binary value.
    // The margin grows with the scaled value because the spacing of doubles does.
    if (scaled >= 1e15 || fabs(scaled - floor(scaled) - 0.5) < 1e-6 + scaled * 1e-14) continue;
    char f[8] = {'%', pad, (char)('0' + width), '.', (char)('0' + precision), 'f', 0};
    char cf[16];
    // The space is dropped for printf, where it would be a flag that puts a blank before positive
    // numbers.
    snprintf(cf, sizeof cf, pad == '0' ? "%%0%d.%df" : "%%%d.%df", width, precision);
    char want[64];
    snprintf(want, sizeof want, cf, v);
    ASSERT_EQ(std::string(want), Sprintf(f, v)) << f << " " << v;
    compared++;
  }
  EXPECT_GT(compared, 15000);
}

TEST(UtDates, PackedDatesAndTimes)
{
  UT_DATE date = 1;
  UT_TIME time = 1;
  EXPECT_EQ(UT_OK, ut_time2date(0, &date, &time, 0));
  EXPECT_EQ(10170u, date);
  EXPECT_EQ(0u, time);
  EXPECT_EQ(UT_OK, ut_time2date(951782400, &date, &time, 0));  // 29 February 2000 00:00 UTC
  EXPECT_EQ(290200u, date);
  // The offset is added before splitting: 3662 seconds after midnight is 1:01:02, packed as 10102.
  // ut_date2time takes its offset off again, which leaves 62 seconds.
  EXPECT_EQ(UT_OK, ut_time2date(951782400, &date, &time, 3600 + 62));
  EXPECT_EQ(10102u, time);
  EXPECT_EQ(UT_NEGATIVE_TIME, ut_time2date(10, &date, &time, -11));
  UT_TIME_T t = 0;
  EXPECT_EQ(UT_OK, ut_date2time(3600, 290200, 10102, &t));
  EXPECT_EQ(951782400 + 62, t);
  EXPECT_EQ(UT_NO_SUCH_TIME, ut_date2time(3600, 10170, 0, &t)) << "before 1970";
  EXPECT_EQ(UT_NO_SUCH_TIME, ut_date2time(0, 300201, 0, &t));

  // 290201 is 29 February of a common year, 311300 has month 13, 10000 has month 0, 310424 is 31
  // April, and 1 has neither day nor month.
  struct Valid {
    UT_DATE d;
    SINT want;
  } dates[] = {{290200, UT_OK}, {290201, UT_INVALID}, {311299, UT_OK}, {311300, UT_INVALID}, {10000, UT_INVALID},
               {311224, UT_OK}, {310424, UT_INVALID}, {1, UT_INVALID}, {0xFFFFFFFF, UT_INVALID}};
  for (const Valid& v : dates) EXPECT_EQ(v.want, ut_dateisvalid(v.d)) << v.d;
  EXPECT_EQ(UT_INVALID, ut_timeisvalid(236000));
  EXPECT_EQ(UT_INVALID, ut_timeisvalid(235960));
  EXPECT_EQ(UT_INVALID, ut_timeisvalid(240000));
  EXPECT_EQ(UT_OK, ut_timeisvalid(235959));
  UT_DATETIME dt{1, 1};
  EXPECT_EQ(UT_INVALID, ut_mkdatetime(&dt, 290201, 120000));
  EXPECT_EQ(UT_INVALID, ut_mkdatetime(&dt, 290200, 126000));
  EXPECT_EQ(1u, dt.Date) << "nothing stored";
  EXPECT_EQ(UT_OK, ut_mkdatetime(&dt, 290200, 123456));
  SINT v = 0;
  ut_gethour(dt.Time, &v);
  EXPECT_EQ(12, v);
  ut_getmin(dt.Time, &v);
  EXPECT_EQ(34, v);
  ut_getsec(dt.Time, &v);
  EXPECT_EQ(56, v);
  ut_getday(dt.Date, &v);
  EXPECT_EQ(29, v);
  ut_getmonth(dt.Date, &v);
  EXPECT_EQ(2, v);
  ut_getyear(dt.Date, &v);
  EXPECT_EQ(0, v);
  // Two-digit years turn at 70: 69 is read as 2069 and 70 as 1970.
  ut_getcompleteyear(10169, &v);
  EXPECT_EQ(2069, v);
  ut_getcompleteyear(10170, &v);
  EXPECT_EQ(1970, v);

  EXPECT_EQ(-10101, ut_secstotimeofs(-3661));
  // 36000000 seconds is 10000 hours, one more than four hour digits can hold, so the result is 0.
  // One second less is 9999:59:59.
  EXPECT_EQ(0, ut_secstotimeofs(36000000));
  EXPECT_EQ(99995959, ut_secstotimeofs(35999999));
  EXPECT_EQ(5400, ut_timeofstosecs(13000));
  EXPECT_EQ(-3661, ut_timeofstosecs(-10101));
  EXPECT_EQ(0, ut_timeofstosecs(99995960));
  // Packed values cannot simply be added in general, so the sum is made in seconds: 1:00:00 less
  // 1:30:00 is -1800 seconds, packed as -3000.
  EXPECT_EQ(13000, ut_addtimeofs(10000, 3000));
  EXPECT_EQ(-3000, ut_addtimeofs(10000, -13000));
  EXPECT_EQ(0, ut_addtimeofs(99995959, 1)) << "the sum past the limit";
}

TEST(UtDates, MomentsAgreeWithTheCLibraryFrom1970To2038)
{
  std::mt19937 rng(1970);
  std::uniform_int_distribution<SLONG> moment(0, INT32_MAX);
  // The edges are the first moment, the first and last second of 29 February 2000, and the largest
  // 32-bit value.
  const SLONG edges[] = {0, 951782400, 951868799, INT32_MAX};
  for (int i = 0; i < 3000; i++) {
    const SLONG t = i < 4 ? edges[i] : moment(rng);
    struct tm mine {}, theirs {};
    const time_t tt = t;
    gmtime_r(&tt, &theirs);
    ASSERT_EQ(UT_OK, ut_gmtime(t, &mine));
    ASSERT_EQ(theirs.tm_year, mine.tm_year) << t;
    ASSERT_EQ(theirs.tm_mon, mine.tm_mon) << t;
    ASSERT_EQ(theirs.tm_mday, mine.tm_mday) << t;
    ASSERT_EQ(theirs.tm_yday, mine.tm_yday) << t;
    ASSERT_EQ(theirs.tm_hour * 3600 + theirs.tm_min * 60 + theirs.tm_sec, mine.tm_hour * 3600 + mine.tm_min * 60 + mine.tm_sec) << t;
    UT_TIME_T back = -1;
    ASSERT_EQ(UT_OK, ut_tm2gmt(&back, &theirs));
    ASSERT_EQ((SLONG)timegm(&theirs), back);
    SINT year = 0;
    ut_yearofuttimet(t, &year);
    ASSERT_EQ(theirs.tm_year + 1900, year);
  }
  struct tm tm {};
  EXPECT_EQ(UT_NEGATIVE_TIME, ut_gmtime(-1, &tm));
  // Years count from 1900 and months from 0, so 101 and 1 mean February 2001. The day is refused,
  // not carried over into March as timegm would do.
  tm.tm_year = 101, tm.tm_mon = 1, tm.tm_mday = 29;  // 29 February 2001
  UT_TIME_T t = 5;
  EXPECT_EQ(UT_NO_SUCH_TIME, ut_tm2gmt(&t, &tm));
  EXPECT_EQ(5, t);
  EXPECT_EQ(1, ut_yearisleap(2000));
  EXPECT_EQ(0, ut_yearisleap(1900));
  EXPECT_EQ(1, ut_yearisleap(2024));
  // The table is indexed by month from 1. A leap day written into it would give later common years
  // 29 days in February.
  EXPECT_EQ(0, MonthDays[2] - 28) << "the shared table keeps February's 28";
}

}  // namespace
