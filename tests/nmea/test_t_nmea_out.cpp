// NMEA 0183 output: the sentences of each step of the rotation, their exact texts for valid
// and missing data, the talker, and what the enable items suppress.
#include <string.h>
#include <time.h>

#include <string>
#include <vector>

#include "nmea_fixture.h"
#include "chart_metres.h"
#include "t_nav_twr.h"
#include "t_nmea_out.h"
#include "u_wstring.h"

using namespace nmea_test;

namespace {

// Writes a boolean item that never goes stale, then handles the pending mail so the task has taken
// the change before the next transmit step. FOURCC reads key[0] to key[3], so the key needs four
// characters.
void SetBoolAndHandle(const char* key, BOOLEAN b)
{
  H_DATABASE_bUpdateEverythingBoolean(FOURCC(key[0], key[1], key[2], key[3]), b, P_NORMAL, D_UNKNOWN, nullptr,
                                      DB_NEVER_STALE);
  HandleMail();
}

// Splits the queued text at CR LF and drops the separators. A tail without CR LF is kept but
// marked, so "$A\r\n$B" gives "$A" and "$B<no CR LF>" and a missing line ending fails the
// comparison. Empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      out.push_back(text.substr(at) + "<no CR LF>");
      break;
    }
    out.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// The sentence whose formatter is fmt ("RMC"), "" when none was sent.
std::string Find(const std::vector<std::string>& lines, const std::string& fmt)
{
  // In "$INRMC,..." the start character is at 0, the talker at 1 and 2, and the formatter at 3 to
  // 5. The length test comes first because compare throws when its position lies beyond the end of
  // the string.
  for (const std::string& l : lines)
    if (l.size() > 6 && l.compare(3, 3, fmt) == 0) return l;
  return "";
}

// A metre-grid point. The BWR cases check the text before and after the position fields, so no
// expected sentence depends on these coordinates.
const POINT kDestination = {1000000, -6000000};

// A stored waypoint written straight into its store slot.
void PutWaypoint(U32 index, const char* name, POINT pt)
{
  WAYPOINT* w = T_NAV_pGetWaypoint(index);
  *w = {};
  w->u8Status = NAV_STATUS_WAYPOINT;
  w->pt = pt;
  // strncpy fills the rest of the field with zeros; only a name shorter than sName ends in a null.
  strncpy(w->sName, name, sizeof w->sName);
}

// SetUp switches the output on and empties the queue, ValidFix and Navigating seed the database,
// and Step runs one transmit call and collects what it queued. The place in the rotation carries
// over from one Step to the next, so the order of the calls decides which sentences come back.
class NmeaOutput : public NmeaTask {
 protected:
  void SetUp() override
  {
    NmeaTask::SetUp();
    T_NMEA_vSetSleepForTest(NoPause);  // no serial-port task drains the lines here
    SetU32("SNTP", 0);
    SetBoolAndHandle("SNOE", TRUE);
    SetBoolAndHandle("SNGE", TRUE);
    SetBoolAndHandle("SNNE", TRUE);
    // Takes out whatever was queued so far, so the first Step returns nothing but its own lines.
    Transmitted(Q_TRANSMIT_UART2);
    PutWaypoint(3, "HOME", {});
    PutWaypoint(4, "REEF4", kDestination);
  }
  void TearDown() override
  {
    *T_NAV_pGetWaypoint(3) = *T_NAV_pGetWaypoint(4) = {};
    T_NMEA_vSetSleepForTest(nullptr);
    NmeaTask::TearDown();
  }
  // A fix at 47.5 S 122 W on 15 March 2024 12:34:56 UTC, 5 knots on 270 degrees, variation 15 E.
  static void ValidFix()
  {
    POINT pt = {};
    ASSERT_EQ(GP_SUCCESS, DegreesToMM(-47.5, -122.0, &pt));
    SetS32("ILAT", pt.y);
    SetS32("ILON", pt.x);
    SetU32("IPFI", 1);
    SetU32("SDST", 0);
    SetS32("SLTZ", 0);
    struct tm tm = {};
    tm.tm_year = 124, tm.tm_mon = 2, tm.tm_mday = 15, tm.tm_hour = 12, tm.tm_min = 34, tm.tm_sec = 56;
    // timegm reads the fields as UTC whatever the host's time zone; tm_year 124 is 2024 and tm_mon
    // 2 is March.
    SetU32("IDTM", (U32)timegm(&tm));
    SetFloat("IHDG", 270.0f);
    SetFloat("ISPD", (float)dConvertToInternal(5.0, D_SPEED, U_KNOTS));
    // East is positive. The magnetic values follow from it: VTG shows 270 - 15 = 255.0, and the
    // magnetic heading 253 is the 268 of HDC less 15.
    SetFloat("IMGV", 15.0f);
    SetFloat("IHDC", 268.0f);
    SetFloat("IHDM", 253.0f);
  }
  // Sets up a leg from waypoint 3 (HOME) to waypoint 4 (REEF4). A negative xteNm comes out as
  // steer right, "R". The distance of 1234.5 miles is beyond what RMB can show, which gives
  // 999.900 there while BWR still sends 1234.500.
  static void Navigating(float xteNm)
  {
    SetU32("INIP", 1);
    SetU32("IOWP", 3);
    SetU32("IDWP", 4);
    SetFloat("TRLX", 200.0f);
    SetFloat("IBRG", 210.0f);
    SetFloat("IXTE", (float)dConvertToInternal(xteNm, D_DISTANCE, U_NAUT_MILES));
    SetFloat("IDTG", (float)dConvertToInternal(1234.5, D_DISTANCE, U_NAUT_MILES));
    SetFloat("IDCV", (float)dConvertToInternal(4.0, D_SPEED, U_KNOTS));
    // The two arrival items get opposite values, so the APB text shows "V,A" and a swap of the
    // fields would be noticed.
    SetBoolAndHandle("IACE", FALSE);
    SetBoolAndHandle("IPPD", TRUE);
  }
  // The sentences of one step.
  static std::vector<std::string> Step()
  {
    T_NMEA_vHandleTransmit();
    return Lines(Transmitted(Q_TRANSMIT_UART2));
  }
  // The sentences of a whole rotation, in order.
  static std::vector<std::string> Rotation()
  {
    std::vector<std::string> all;
    // Four steps make a full round. It starts wherever the rotation stands, so the order is that
    // of a round from step 0 only if the steps run before it are a multiple of four.
    for (int i = 0; i < 4; i++)
      for (const std::string& l : Step()) all.push_back(l);
    return all;
  }
};

std::vector<std::string> Formatters(const std::vector<std::string>& lines)
{
  std::vector<std::string> out;
  // A line too short to hold a formatter is returned whole, so it shows up in the failure text.
  for (const std::string& l : lines) out.push_back(l.size() > 6 ? l.substr(3, 3) : l);
  return out;
}

// Depth and the two headings go out in each step. Steps 0 and 2 add APB, BWR and MTW and take
// turns with GLL, VTG and GGA, ZDA; steps 1 and 3 are alike.
TEST_F(NmeaOutput, EachStepOfTheRotationSendsItsSentences)
{
  ValidFix();
  Navigating(0.5f);
  using V = std::vector<std::string>;
  EXPECT_EQ((V{"DPT", "HDG", "HDT", "APB", "BWR", "GLL", "VTG", "MTW"}), Formatters(Step()));
  EXPECT_EQ((V{"DPT", "HDG", "HDT", "RMB", "RMC"}), Formatters(Step()));
  EXPECT_EQ((V{"DPT", "HDG", "HDT", "APB", "BWR", "GGA", "ZDA", "MTW"}), Formatters(Step()));
  EXPECT_EQ((V{"DPT", "HDG", "HDT", "RMB", "RMC"}), Formatters(Step()));
  EXPECT_EQ((V{"DPT", "HDG", "HDT", "APB", "BWR", "GLL", "VTG", "MTW"}), Formatters(Step())) << "round again";
}

TEST_F(NmeaOutput, EverySentenceIsFramedAndChecksummed)
{
  ValidFix();
  Navigating(-0.2f);
  std::vector<std::string> all = Rotation();
  SetU32("IPFI", 0);
  for (const std::string& l : Rotation()) all.push_back(l);
  // One round is 8 + 5 + 8 + 5 = 26 sentences. The round without a fix has as many as the one with
  // a fix: missing data empties the fields and does not drop the sentence.
  ASSERT_EQ(2u * (8 + 5 + 8 + 5), all.size());
  for (const std::string& l : all) {
    ASSERT_GT(l.size(), 4u) << l;
    // Drops the start character and the three of "*hh", four in all, then builds the sentence
    // again from the body. Lines has removed the CR LF, so it is put back for the comparison.
    const std::string body = l.substr(1, l.size() - 4);
    EXPECT_EQ(Sentence(body), l + "\r\n");
  }
}

TEST_F(NmeaOutput, ExactTexts)
{
  struct Case {
    const char* what;
    void (*seed)();
    int step;  // of the rotation, from 0
    const char* fmt;
    const char* expected;  // the whole sentence, or the text it must hold (contains)
    bool whole;
  };
  // Worked values: zone -330 plus 60 minutes of daylight saving is -270, sent as "-04,30"; depth
  // 10.0 less offset 0.5 is 9.5; a cross-track error of 12.3 is sent in full by APB but held at
  // 9.990 by RMB; the magnetic bearing in BWR is 210 - 15 = 195.0.
  const Case cases[] = {
      {"no fix: HDG", [] { SetU32("IPFI", 0); }, 0, "HDG", "$INHDG,,,V,,V*60", true},
      {"no fix: HDT", [] { SetU32("IPFI", 0); }, 0, "HDT", "$INHDT,,T*", false},
      {"no fix: GLL", [] { SetU32("IPFI", 0); }, 0, "GLL", "$INGLL,,,,,,V*", false},
      {"no fix: VTG", [] { SetU32("IPFI", 0); }, 0, "VTG", "$INVTG,,T,,M,,N,,K*", false},
      {"no fix: RMC", [] { SetU32("IPFI", 0); }, 1, "RMC", "$INRMC,,V,,,,,,,,,*21", true},
      {"no fix: GGA", [] { SetU32("IPFI", 0); }, 2, "GGA", "$INGGA,,,,,,0,,,,,,,,*76", true},
      {"no fix: ZDA", [] { SetU32("IPFI", 0); }, 2, "ZDA", "$INZDA,,,,,,*", false},
      {"valid fix: RMC", [] {}, 1, "RMC", "$INRMC,123456,A,4730.0000,S,12200.0000,W,5.0,270.0,150324,15.0,E*5A", true},
      {"valid fix: GLL", [] {}, 0, "GLL", "$INGLL,4730.0000,S,12200.0000,W,123456,A*", false},
      {"valid fix: VTG", [] {}, 0, "VTG", "$INVTG,270.0,T,255.0,M,5.0,N,9.3,K*", false},
      {"valid fix: HDG", [] {}, 0, "HDG", "$INHDG,253.0,0.0,E,15.0,E*", false},
      {"valid fix: HDT", [] {}, 0, "HDT", "$INHDT,268.0,T*", false},
      {"west variation", [] { SetFloat("IMGV", -3.5f); }, 1, "RMC", ",150324,3.5,W*", false},
      {"GGA with satellites, HDOP, altitude and DGPS",
       [] {
         // Fix 2 is what lets the DGPS age and station into GGA. The satellite count is padded to
         // two digits and the station to four (7 gives "07", 42 gives "0042"), and 1.25 prints as
         // 1.2.
         SetU32("IPFI", 2), SetU32("ISAN", 7), SetFloat("IHDP", 1.25f), SetFloat("IALT", 12.0f);
         SetFloat("IDGA", 3.0f), SetU32("IDGS", 42);
       },
       2, "GGA", "$INGGA,123456,4730.0000,S,12200.0000,W,2,07,1.2,12.0,M,,,3.0,0042*", false},
      {"DGPS fields only with fix 2", [] { SetFloat("IDGA", 3.0f), SetU32("IDGS", 42); }, 2, "GGA",
       ",1,,,,M,,,,*", false},
      {"ZDA: zone -330 with daylight saving", [] { SetS32("SLTZ", -330), SetU32("SDST", 1); }, 2, "ZDA",
       "$INZDA,123456,15,03,2024,-04,30*", false},
      {"ZDA: zone +60", [] { SetS32("SLTZ", 60); }, 2, "ZDA", ",2024,01,00*", false},
      {"talker GP", [] { SetU32("SNTP", 1); }, 1, "RMC", "$GPRMC,123456,A,", false},
      {"depth less the offset",
       [] { SetFloat("IDEP", 10.0f), SetFloat("YDPO", 0.5f); }, 0, "DPT", "$INDPT,9.5,0.5*", false},
      {"no depth", [] {}, 0, "DPT", "$INDPT,,*", false},
      {"water temperature", [] { SetFloat("ITMP", 18.25f); }, 0, "MTW", "$INMTW,18.2,C*", false},
      {"no temperature", [] {}, 0, "MTW", "$INMTW,,*", false},
      {"APB steering right", [] { Navigating(-12.3f); }, 0, "APB", "$INAPB,A,A,12.300,R,N,V,A,200.0,T,REEF4,210.0,T,210.0,T*",
       false},
      {"RMB limits", [] { Navigating(-12.3f); }, 1, "RMB", "$INRMB,A,9.990,R,HOME,REEF4,", false},
      {"RMB distance limit and arrival", [] { Navigating(1.0f); }, 1, "RMB", ",999.900,210.0,4.0,A*", false},
      {"BWR", [] { Navigating(1.0f); }, 0, "BWR", "$INBWR,123456,", false},
      {"BWR bearings", [] { Navigating(1.0f); }, 0, "BWR", ",210.0,T,195.0,M,1234.500,N,REEF4*", false},
      {"navigating without a fix", [] { Navigating(1.0f), SetU32("IPFI", 0); }, 0, "APB", "$INAPB,A,V,,,,V,V,,,,,,,*",
       false},
      {"RMB without a fix", [] { Navigating(1.0f), SetU32("IPFI", 0); }, 1, "RMB", "$INRMB,V,,,,,,,,,,,,V*", false},
      {"BWR without a fix", [] { Navigating(1.0f), SetU32("IPFI", 0); }, 0, "BWR", "$INBWR,,,,,,,,,,,,*", false},
  };
  for (const Case& c : cases) {
    // Each case runs the set-up and tear-down itself, inside those the test framework runs, so
    // both must stand being repeated. The seed comes after ValidFix because it overrides some of
    // its items.
    SetUp();
    ValidFix();
    c.seed();
    std::vector<std::string> lines;
    // Earlier steps are run just to move the rotation on; the lines of the last one replace
    // theirs. RMC, for instance, is looked for in step 1 alone.
    for (int i = 0; i <= c.step; i++) lines = Step();
    const std::string got = Find(lines, c.fmt);
    if (c.whole) {
      EXPECT_EQ(c.expected, got) << c.what;
    } else {
      EXPECT_NE(std::string::npos, got.find(c.expected)) << c.what << ": " << got;
    }
    TearDown();
  }
}

TEST_F(NmeaOutput, TheEnableItemsSuppressWhatTheyGovern)
{
  ValidFix();
  Navigating(1.0f);
  SetU32("INIP", 0);
  for (const std::string& f : Formatters(Rotation())) EXPECT_TRUE(f != "APB" && f != "BWR" && f != "RMB") << f;
  // Navigation is switched on again, so that the enable item alone accounts for the missing
  // sentences.
  SetU32("INIP", 1);
  SetBoolAndHandle("SNNE", FALSE);
  for (const std::string& f : Formatters(Rotation())) EXPECT_TRUE(f != "APB" && f != "BWR" && f != "RMB") << f;
  SetBoolAndHandle("SNGE", FALSE);
  using V = std::vector<std::string>;
  // Navigation sentences are still off here. What remains is depth in each step and water
  // temperature in steps 0 and 2; HDG and HDT go with the GPS sentences.
  EXPECT_EQ((V{"DPT", "MTW", "DPT", "DPT", "MTW", "DPT"}), Formatters(Rotation())) << "no GPS sentences";
  SetBoolAndHandle("SNOE", FALSE);
  SetBoolAndHandle("SNGE", TRUE);
  SetBoolAndHandle("SNNE", TRUE);
  EXPECT_TRUE(Rotation().empty()) << "output off sends nothing at all";
}

TEST_F(NmeaOutput, WideLanguagesNameTheWaypointsByTheirRole)
{
  ValidFix();
  Navigating(1.0f);
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), LANGUAGE_JAPANESE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_WSTRING_vUpdateCurrentLanguage();
  // Step 0 carries APB and step 1 RMB, so these two calls must stay in this order.
  const std::string apb = Find(Step(), "APB");
  const std::string rmb = Find(Step(), "RMB");
  // The language outlives this test, so it is put back before the checks, and the string layer is
  // told again.
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_WSTRING_vUpdateCurrentLanguage();
  EXPECT_NE(std::string::npos, apb.find(",NEXT_WPT,")) << apb;
  EXPECT_NE(std::string::npos, rmb.find(",PREV_WPT,NEXT_WPT,")) << rmb;
}

}  // namespace
