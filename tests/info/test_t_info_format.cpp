// Readout value formatting: a table of stored values and the texts and units they show, the
// clock and date texts, short distances, depths and the tenths split.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "navigation.h"
#include "text_env.h"
#include "t_info.h"
#include "t_info_text.h"
#include "u_convert.h"

// Stores an item with its unit and format settings and compares the text and units that come back,
// mostly through T_INFO_nInfoStrings, but also from the clock, distance and depth functions
// directly. The fixture puts the database on a clock that a test can move, fixes the tenths
// setting and names the waypoint. Settings go in after the database is initialised, and the expiry
// test moves the clock before it calls H_DATABASE_vSendAllInvalidData.
static ::testing::Environment* const s_tInfoFormatEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);


namespace {

time_t s_now = 1000000;
time_t FormatNow() { return s_now; }

class Format : public ::testing::Test {
 protected:
  void SetUp() override
  {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    H_DATABASE_vSetClockForTest(FormatNow);
    Set(FCC("SFMT"), SMALL_TENTHS);
    info_test::SetWaypointName("Northpoint");
  }
  // The test clock and the waypoint name live outside the fixture and would otherwise reach the
  // suites that run after it.
  void TearDown() override
  {
    H_DATABASE_vSetClockForTest(nullptr);
    info_test::SetWaypointName("");
  }
  static void Set(FOURCHARID key, U32 v) { H_DATABASE_bUpdateEverythingU32(key, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }
  static void Item(FOURCHARID key, DATA_TYPE t, DB_DATA_TYPE v, U32 timeout = DB_NEVER_STALE)
  {
    H_DATABASE_bUpdateEverything(key, v, P_NORMAL, t, nullptr, timeout);
  }
  // Clears the value before setting one member. The choice of F, S or U must match the item's
  // type, as the value does not tell which member was set: a depth takes F, a timer S, a waypoint
  // U.
  static DB_DATA_TYPE F(F32 f)
  {
    DB_DATA_TYPE v = {};
    v.fVal = f;
    return v;
  }
  static DB_DATA_TYPE S(S32 s)
  {
    DB_DATA_TYPE v = {};
    v.s32Val = s;
    return v;
  }
  static DB_DATA_TYPE U(U32 u)
  {
    DB_DATA_TYPE v = {};
    v.u32Val = u;
    return v;
  }
  // The value and units texts of an item.
  static std::pair<std::string, std::string> Show(FOURCHARID key, DIGITS_FORMAT f = DONT_FORCE)
  {
    // Starts with a text no item here yields, so a call that writes nothing fails the comparison.
    // Units left null likewise become "(null)", which differs from empty units.
    char value[INFO_VALUE_STRING_SIZE] = "untouched";
    const char* units = nullptr;
    BOOLEAN valid = FALSE;
    T_INFO_nInfoStrings(value, &units, &valid, 1000, key, myriad_pro_bold_size62_font_def_ptr,
                        myriad_pro_bold_size17_font_def_ptr, myriad_pro_bold_size32_font_def_ptr, f, 0,
                        INFO_VALUE_STRING_SIZE, nullptr, nullptr);
    return {value, units ? units : "(null)"};
  }
  static std::string Unit(UNIT_TYPE u) { return H_DATABASE_pcUnitsString(u, 0); }
};

}  // namespace

TEST_F(Format, TableOfValues)
{
  struct Case {
    const char* what;
    FOURCHARID unitKey;
    U32 unit;
    DATA_TYPE type;
    FOURCHARID key;
    DB_DATA_TYPE value;
    DIGITS_FORMAT format;
    const char* text;
    std::string units;
  };
  // Limits apply to the rounded value in the shown unit. 99.95 m would read 100.0 and loses its
  // tenth, while 99.94 fathoms, about 182.8 m, still reads 99.9. Heading 359.6 rounds to 360 and
  // shows 000. Timers change form with their length: 125 s gives 2:05 in minutes and seconds, 3725
  // s gives 1:02 in hours and minutes. 200000 s of engine time are 55.56 hours, shown as 56, and
  // fixed-point 98304 divided by 65536 is 1.50.
  const Case cases[] = {
      {"depth below 99.95", FCC("YUDP"), U_METRES, D_DEPTH, FCC("IDEP"), F(99.94f), DONT_FORCE, "99.9", Unit(U_METRES)},
      {"depth at 99.95", FCC("YUDP"), U_METRES, D_DEPTH, FCC("IDEP"), F(99.95f), DONT_FORCE, "100", Unit(U_METRES)},
      {"depth no tenths", FCC("YUDP"), U_METRES, D_DEPTH, FCC("IDEP"), F(12.3f), NO_TENTHS, "12", Unit(U_METRES)},
      {"depth fathoms", FCC("YUDP"), U_FATHOMS, D_DEPTH, FCC("IDEP"), F((F32)(99.94 * 1.8288)), DONT_FORCE, "99.9",
       Unit(U_FATHOMS)},
      {"depth fathoms deep", FCC("YUDP"), U_FATHOMS, D_DEPTH, FCC("IDEP"), F((F32)(99.96 * 1.8288)), DONT_FORCE, "100",
       Unit(U_FATHOMS)},
      {"depth 123.4", FCC("YUDP"), U_METRES, D_DEPTH, FCC("IDEP"), F(123.4f), DONT_FORCE, "123", Unit(U_METRES)},
      {"speed -9.96", FCC("SUSP"), U_MPS, D_SPEED, FCC("ISPD"), F(-9.96f), DONT_FORCE, "-10", Unit(U_MPS)},
      {"speed 9.94", FCC("SUSP"), U_MPS, D_SPEED, FCC("ISPD"), F(9.94f), DONT_FORCE, "9.9", Unit(U_MPS)},
      {"speed no tenths", FCC("SUSP"), U_MPS, D_SPEED, FCC("ISPD"), F(3.3f), NO_TENTHS, "3", Unit(U_MPS)},
      {"short nm in feet", FCC("SUDS"), U_NAUT_MILES_FT, D_DISTANCE, FCC("IDTG"), F(0.05f * 1852), DONT_FORCE, "304",
       Unit(U_FEET)},
      {"half a km", FCC("SUDS"), U_KM, D_DISTANCE, FCC("IDTG"), F(500), DONT_FORCE, "500", Unit(U_METRES)},
      {"negative distance", FCC("SUDS"), U_KM, D_DISTANCE, FCC("IXTE"), F(-3000), DONT_FORCE, "3.0", Unit(U_KM)},
      {"heading 359.6", FCC("SUHD"), U_DEG_TRUE, D_HEADING, FCC("IHDG"), F(359.6f), DONT_FORCE, "000", Unit(U_DEG_TRUE)},
      {"heading 7", FCC("SUHD"), U_DEG_TRUE, D_HEADING, FCC("IHDG"), F(7.2f), DONT_FORCE, "007", Unit(U_DEG_TRUE)},
      {"pitch -10", FCC("SUHD"), U_DEG_TRUE, D_HEADING, FCC("IPTH"), F(-10), DONT_FORCE, "350", "\xb0"},
      {"magnetic without variation", FCC("SUHD"), U_DEG_MAGNETIC, D_HEADING, FCC("IHDG"), F(5), DONT_FORCE, "---", ""},
      {"timer over an hour", 0, 0, D_TIME, FCC("ITAW"), S(3725), DONT_FORCE, "1:02", ""},
      {"timer minutes", 0, 0, D_TIME, FCC("ITAW"), S(125), DONT_FORCE, "2:05", ""},
      {"timer not running", 0, 0, D_TIME, FCC("ITAW"), S(-1), DONT_FORCE, "---", ""},
      {"long time", 0, 0, D_LONG_TIME, FCC("ITRT"), S(3725), DONT_FORCE, "01:02:05", ""},
      {"engine hours", 0, 0, D_LONG_TIME, FCC("IEH1"), S(36000), DONT_FORCE, "10.0", "hrs"},
      {"engine hours no tenths", 0, 0, D_LONG_TIME, FCC("IEH1"), S(36000), NO_TENTHS, "10", "hrs"},
      {"many engine hours", 0, 0, D_LONG_TIME, FCC("IEH2"), S(200000), DONT_FORCE, "56", "hrs"},
      {"voltage", 0, 0, D_VOLTAGE, FCC("IVLT"), F(12.34f), DONT_FORCE, "12.3", "V"},
      {"battery percent", 0, 0, D_PERCENT, FCC("IBAT"), U(87), DONT_FORCE, "87", "%"},
      {"other percent", 0, 0, D_PERCENT, FCC("ITRM"), F(45.6f), DONT_FORCE, "46", "%"},
      {"raw word", 0, 0, D_UNKNOWN, FCC("DRAW"), U(7), DONT_FORCE, "7", ""},
      {"signed", 0, 0, D_SIGNED32, FCC("DSGN"), S(-5), DONT_FORCE, "-5", ""},
      {"float", 0, 0, D_FLOAT, FCC("DFLT"), F(1.234f), DONT_FORCE, "1.23", ""},
      {"fixed point", 0, 0, D_FIXED_POINT, FCC("DFXP"), S(98304), DONT_FORCE, "1.50", ""},
      {"rpm", 0, 0, D_RPM, FCC("IRPM"), F(2450.4f), DONT_FORCE, "2450", ""},
      {"other type", 0, 0, D_SAT_DATA, FCC("ISAT"), U(0xAB), DONT_FORCE, "000000ab", ""},
      {"no reading", FCC("SUTE"), U_CELSIUS, D_TEMPERATURE, FCC("ITMP"), F(NAN), DONT_FORCE, "---", ""},
      {"temperature", FCC("SUTE"), U_CELSIUS, D_TEMPERATURE, FCC("ITMP"), F(18.26f), DONT_FORCE, "18.3", Unit(U_CELSIUS)},
      {"prop speed, autopilot off", 0, 0, D_FLOAT, FCC("IPPT"), F(3.5f), DONT_FORCE, "---", ""},
      {"waypoint name", 0, 0, D_WAYPOINT, FCC("IDWP"), U(3), DONT_FORCE, "Northpoint", ""},
  };
  for (const Case& c : cases) {
    // A new database for each row keeps the rows apart: the magnetic row expects dashes because no
    // IMGV is stored, and the IPPT row because IPUF is missing. SFMT goes with the old contents
    // and is set again.
    H_DATABASE_vInit();
    Set(FCC("SFMT"), SMALL_TENTHS);
    if (c.unitKey) Set(c.unitKey, c.unit);
    Item(c.key, c.type, c.value);
    const auto shown = Show(c.key, c.format);
    EXPECT_EQ(shown.first, c.text) << c.what;
    EXPECT_EQ(shown.second, c.units) << c.what;
  }
}

TEST_F(Format, MagneticHeadingAndKeyRules)
{
  Set(FCC("SUHD"), U_DEG_MAGNETIC);
  Item(FCC("IMGV"), D_FLOAT, F(10));
  Item(FCC("IHDG"), D_HEADING, F(5));
  // 5 true less a variation of 10 is -5, wrapped to 355.
  EXPECT_EQ(Show(FCC("IHDG")).first, "355");
  Item(FCC("IPUF"), D_UNKNOWN, U(1));
  Item(FCC("IPPT"), D_FLOAT, F(3.45f));
  EXPECT_EQ(Show(FCC("IPPT")).first, "3.5");
  EXPECT_EQ(Show(FCC("IPPT")).second, "");
  // an invalid heading-compass reading shows dashes; other invalid items keep their value
  Item(FCC("IHDC"), D_HEADING, F(90), 1);
  Item(FCC("IHDG"), D_HEADING, F(90), 1);
  s_now += 10;
  // The clock is now 10 past the last update and both timeouts are 1, so IHDC and IHDG become
  // invalid. IMGV never goes stale, so IHDG still shows 90 - 10 = 080.
  H_DATABASE_vSendAllInvalidData();
  EXPECT_EQ(Show(FCC("IHDC")).first, "---");
  EXPECT_EQ(Show(FCC("IHDG")).first, "080");
}

TEST_F(Format, MissingItemLeavesEverythingAndMeasures)
{
  char value[INFO_VALUE_STRING_SIZE] = "untouched";
  const char* units = "kept";
  // 7 is neither TRUE nor FALSE, and -1 below is no possible width, so a write to either would
  // show.
  BOOLEAN valid = 7;
  S32 vw = -1;
  EXPECT_EQ(T_INFO_nInfoStrings(value, &units, &valid, 0, FCC("NONE"), myriad_pro_bold_size62_font_def_ptr,
                                myriad_pro_bold_size17_font_def_ptr, myriad_pro_bold_size32_font_def_ptr, DONT_FORCE, 0,
                                40, &vw, nullptr),
            0);
  EXPECT_STREQ(value, "untouched");
  EXPECT_STREQ(units, "kept");
  EXPECT_EQ(valid, 7);
  EXPECT_EQ(vw, -1);
  // small tenths measure the integer part, a tenths digit and 8 pixels
  Set(FCC("YUDP"), U_METRES);
  Item(FCC("IDEP"), D_DEPTH, F(12.5f));
  S32 uw = 0;
  const FONT_DEF *v = myriad_pro_bold_size62_font_def_ptr, *t = myriad_pro_bold_size32_font_def_ptr;
  const S32 total = T_INFO_nInfoStrings(value, &units, &valid, 0, FCC("IDEP"), v, myriad_pro_bold_size17_font_def_ptr, t,
                                        SMALL_TENTHS, 0, 40, &vw, &uw);
  // The space for the tenths is taken as the width of a "4" in the smaller font, although the
  // item's digit is 5.
  EXPECT_EQ(vw, (S32)(G_STRING_u32GetWidth(v, "12") + G_STRING_u32GetWidth(t, "4") + 8));
  EXPECT_EQ(total, vw + uw);
  // Large tenths use the value font for the whole text, so the width is that of "12.5" with no
  // extra pixels.
  T_INFO_nInfoStrings(value, &units, &valid, 0, FCC("IDEP"), v, nullptr, t, LARGE_TENTHS, 0, 40, &vw, &uw);
  EXPECT_EQ(vw, (S32)G_STRING_u32GetWidth(v, "12.5"));
}

TEST_F(Format, WaypointNameIsCutToTheWidthBetweenCharacters)
{
  Item(FCC("IDWP"), D_WAYPOINT, U(1));
  const FONT_DEF* f = myriad_pro_bold_size62_font_def_ptr;
  char value[INFO_VALUE_STRING_SIZE];
  // The limit is exactly the width of the first five letters: a text as wide as the limit still
  // fits, one more letter does not.
  const S32 limit = (S32)G_STRING_u32GetWidth(f, "North");
  T_INFO_nInfoStrings(value, nullptr, nullptr, limit, FCC("IDWP"), f, f, f, DONT_FORCE, 0, 40, nullptr, nullptr);
  EXPECT_STREQ(value, "North");
  // Not even an empty text fits a negative width, yet the buffer must be written, as it still
  // holds "North" from the call before.
  T_INFO_nInfoStrings(value, nullptr, nullptr, -1, FCC("IDWP"), f, f, f, DONT_FORCE, 0, 40, nullptr, nullptr);
  EXPECT_STREQ(value, "");
}

TEST_F(Format, ClockAndDate)
{
  const time_t midnight = 1700006400;  // a day's start in UTC
  struct Case {
    U32 format;
    int seconds;
    BOOLEAN ampm;
    const char* text;
  };
  // Format 1 is the 12-hour clock, where hours 0 and 12 both read 12. Format 4 is the 24-hour
  // clock, which ignores the AM/PM flag and pads the hour: 9 h 0 min 5 s reads 09:00.
  const Case cases[] = {
      {1, 5 * 60, TRUE, "12:05 AM"},          {1, 12 * 3600, TRUE, "12:00 PM"},
      {1, 13 * 3600 + 7 * 60, TRUE, "1:07 PM"}, {1, 13 * 3600 + 7 * 60, FALSE, "1:07"},
      {4, 13 * 3600 + 7 * 60, TRUE, "13:07"},   {4, 9 * 3600 + 5, TRUE, "09:00"},
  };
  for (const Case& c : cases) {
    Set(FCC("SITF"), c.format);
    char t[64] = "", d[64] = "";
    T_INFO_vFormatTimeAscii(midnight + c.seconds, FALSE, c.ampm, t, d, nullptr, FALSE);
    EXPECT_STREQ(t, c.text) << c.seconds;
    EXPECT_STREQ(d, "---");  // no date format item
  }
  char t[64] = "x", d[64] = "x";
  // The first flag adds the seconds: 3661 s is 01:01:01. SITF still holds 4 from the last row.
  T_INFO_vFormatTimeAscii(midnight + 3661, TRUE, FALSE, t, nullptr, nullptr, FALSE);
  EXPECT_STREQ(t, "01:01:01");
  // the unit's zone and summer time
  H_DATABASE_bUpdateEverythingS32(FCC("SLTZ"), 60, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_STALE);
  // A zone of 60 minutes and one hour of summer time move 01:01 to 03:01.
  Set(FCC("SDST"), 1);
  Set(FCC("SIDF"), 1);
  BOOLEAN blink = 9;
  T_INFO_vFormatTimeAscii(midnight + 3661, FALSE, FALSE, t, d, &blink, FALSE);
  EXPECT_STREQ(t, "03:01");
  EXPECT_STREQ(d, "15.11.23");
  EXPECT_EQ(blink, T_INFO_bBlinkState());
  // SIDF 1 gave day.month.year, 2 gives year.month.day and 0 month/day/year. With two hours added,
  // midnight UTC is still 15 November 2023.
  Set(FCC("SIDF"), 2);
  T_INFO_vFormatTimeAscii(midnight, FALSE, FALSE, nullptr, d, nullptr, FALSE);
  EXPECT_STREQ(d, "23.11.15");
  Set(FCC("SIDF"), 0);
  T_INFO_vFormatTimeAscii(midnight, FALSE, FALSE, nullptr, d, nullptr, FALSE);
  EXPECT_STREQ(d, "11/15/23");
  // Time 0 counts as no time, not as a date in 1970: both texts must be emptied, and the buffers
  // still hold earlier ones.
  T_INFO_vFormatTimeAscii(0, FALSE, FALSE, t, d, nullptr, FALSE);
  EXPECT_STREQ(t, "");
  EXPECT_STREQ(d, "");
  H_DATABASE_bUpdateEverythingU32(FCC("ITOD"), (U32)(midnight + 3661), P_NORMAL, D_DATETIME, nullptr, DB_NEVER_STALE);
  Set(FCC("SITF"), 4);
  EXPECT_EQ(Show(FCC("ITOD")).first, "03:01");
}

TEST_F(Format, DistancesDepthsAndTenths)
{
  struct Case {
    double metres;
    UNIT_TYPE unit;
    const char* text;
    UNIT_TYPE shown;
  };
  // Short distances change to the small unit: 0.05 nautical miles are 92.6 m or 303.8 ft, shown as
  // 304. Longer ones lose decimals as they grow, from 5.00 over 12.0 to 150, and the sign is
  // dropped.
  const Case cases[] = {
      {0.05 * 1852, U_NAUT_MILES_FT, "304", U_FEET},   {0.05 * 1852, U_NAUT_MILES_M, "92.6", U_METRES},
      {500, U_KM, "500", U_METRES},                    {-12000, U_KM, "12.0", U_KM},
      {5 * 1852, U_NAUT_MILES_FT, "5.00", U_NAUT_MILES_FT}, {150 * 1609.344, U_STAT_MILES, "150", U_STAT_MILES},
      {100, U_STAT_MILES, "328", U_FEET},
  };
  for (const Case& c : cases) {
    // A copy, because the function overwrites the unit with the one it used for the text.
    UNIT_TYPE u = c.unit;
    char s[40];
    T_INFO_vFormatDistance(c.metres, &u, s);
    EXPECT_STREQ(s, c.text) << c.metres;
    EXPECT_EQ(u, c.shown) << c.metres;
  }
  char s[40];
  T_INFO_vFormatDepth(99.94, U_METRES, s, FALSE);
  EXPECT_STREQ(s, "99.9");
  // Without tenths the depth is rounded, not cut: 99.94 gives 100.
  T_INFO_vFormatDepth(99.94, U_METRES, s, TRUE);
  EXPECT_STREQ(s, "100");
  char integer[40];
  const char* tenths = nullptr;
  EXPECT_TRUE(T_INFO_pSplitTenths("12.5", integer, &tenths, FALSE));
  EXPECT_STREQ(integer, "12");
  EXPECT_STREQ(tenths, ".5");
  EXPECT_TRUE(T_INFO_pSplitTenths("12.5", integer, &tenths, TRUE));
  EXPECT_STREQ(integer, "12.");
  EXPECT_FALSE(T_INFO_pSplitTenths("125", integer, &tenths, FALSE));
  EXPECT_EQ(tenths, nullptr);
  // A decimal point alone is not enough: without a buffer for the integer part the split is
  // refused.
  EXPECT_FALSE(T_INFO_pSplitTenths("1.5", nullptr, &tenths, FALSE));
}

TEST_F(Format, SixteenBitLanguageTextsFitTheCallersBuffer)
{
  NarrowAfter restore;
  TEXT_vSetLanguage(LANGUAGE_JAPANESE);
  Set(FCC("YUDP"), U_METRES);
  Item(FCC("IDEP"), D_DEPTH, F(12.5f));
  char value[INFO_VALUE_STRING_SIZE];
  T_INFO_nInfoStrings(value, nullptr, nullptr, 0, FCC("IDEP"), arialuni_size62_font_def_ptr, arialuni_size17_font_def_ptr,
                      arialuni_size32_font_def_ptr, DONT_FORCE, 22, 40, nullptr, nullptr);
  // Four characters of two bytes each. The explicit length is needed because their zero bytes
  // would end a C string.
  EXPECT_EQ(std::string(value, 8), TEXT_Wide({'1', '2', '.', '5'}).substr(0, 8));
  // a long hexadecimal-like text is cut so that its 16-bit form ends inside 40 bytes
  Item(FCC("IHEX"), D_FLOAT, F(1e30f));
  char big[INFO_VALUE_STRING_SIZE + 8];
  // Marks the buffer and the 8 guard bytes behind it, so the loop below sees a write past
  // INFO_VALUE_STRING_SIZE. The 31 digits of 1e30 alone would take 62 bytes in 16-bit form.
  memset(big, 0x7E, sizeof big);
  T_INFO_nInfoStrings(big, nullptr, nullptr, 0, FCC("IHEX"), arialuni_size62_font_def_ptr, arialuni_size17_font_def_ptr,
                      arialuni_size32_font_def_ptr, DONT_FORCE, 22, 40, nullptr, nullptr);
  for (size_t i = INFO_VALUE_STRING_SIZE; i < sizeof big; i++) EXPECT_EQ(big[i], 0x7E) << i;
}
