// NMEA sentence parser: satellites, headings, fix, speed and course, the clock, the Bluetooth
// remote, source priorities, multi-constellation GSA cycles, the NMEA 2000 bridge and bad input.
#include <time.h>

#include "nmea_fixture.h"
#include "gp_navig.h"
#include "nmea2ksource.h"
#include "source_path.h"
#include "t_ethbcast_int.h"
#include "t_nmea_ais.h"
#include "t_nmea_nbr.h"

using namespace nmea_test;

namespace {

class NmeaParser : public NmeaTask {};

// Hands text to the parser as it stands, with no checksum added. The parser takes a writable
// buffer, hence the copy; the mail is handled before the caller looks at the items.
void Parse(GPS_SOURCE_ID id, const std::string& text)
{
  std::string s = text;
  T_NMEA_vParseSentence(s.data(), Port(id));
  HandleMail();
}

// The sentence with its checksum ending, without its start character, as the framing hands it on.
void ParseFramed(GPS_SOURCE_ID id, const std::string& body) { Parse(id, Sentence(body).substr(1, body.size() + 3)); }

// The bytes of a recorded input file, for Feed, which takes them with their framing, unlike Parse.
std::string Fixture(const std::string& name)
{
  return ReadFile(source_path::Source(ORNAX_FIXTURES_DIR) + "/" + name);
}

// The metre-grid latitude of a fix of the sentences below ("ddmm.mmmm,N").
S32 GridLat(double lat, double lon)
{
  // Uses the library's own conversion, so the stored integer can be compared exactly. 0930.0 N is
  // 9 + 30/60 = 9.5 and 01342.0 W is -13.7.
  POINT p = {};
  const POSITION at = {lat, lon};
  EXPECT_EQ(GP_SUCCESS, nv_DegrToMeter(&at, &p));
  return p.y;
}

// A channel word: satellite number from bit 0, elevation from bit 8, azimuth from bit 15, SNR from
// bit 24, and bit 31 set when the satellite is used in the fix. Sat(4, 40, 83, 46, true) is
// 0xAE29A804.
U32 Sat(U32 s, U32 e, U32 a, U32 r, bool used = false) { return (used ? 0x80000000u : 0) | r << 24 | a << 15 | e << 8 | s; }

// Message n fills channels 4(n - 1) + 1 to 4n. The key's last character counts 1 to 9 and then A
// to K, so the third message starts at ISA9 and its second satellite is in ISAA. As the last
// message it also clears the channels after those, up to ISAK.
TEST_F(NmeaParser, GsvFillsChannelsAndTheLastMessageClearsTheRest)
{
  // A marker in a GLONASS channel: it must survive the clearing of the GPS channels.
  SetU32("ISBD", 77, P_HIGHEST);
  // The GSA comes first because the used bit is set from its list when the GSV is read. Satellite
  // 5 is in that list too, yet its channel is 0: one bad value empties the whole word.
  ParseFramed(ID_INTERNAL_GPS, "GPGSA,A,3,04,05,,,,,,,,,,,1.8,1.0,1.5");
  ParseFramed(ID_INTERNAL_GPS, "GPGSV,3,1,12,04,40,083,46,05,95,300,40,06,10,359,100,07,20,360,30");
  ParseFramed(ID_INTERNAL_GPS, "GPGSV,3,2,12,08,40,083,46,09,41,084,47,10,42,085,48,11,43,086,49");
  ParseFramed(ID_INTERNAL_GPS, "GPGSV,3,3,12,12,44,087,20,13,45,088,21");
  EXPECT_EQ(Sat(4, 40, 83, 46, true), U32Item("ISA1"));
  EXPECT_EQ(0u, U32Item("ISA2")) << "elevation 95 stores 0";
  EXPECT_EQ(0u, U32Item("ISA3")) << "SNR 100 stores 0";
  EXPECT_EQ(0u, U32Item("ISA4")) << "azimuth 360 stores 0";
  EXPECT_EQ(Sat(8, 40, 83, 46), U32Item("ISA5"));
  EXPECT_EQ(Sat(12, 44, 87, 20), U32Item("ISA9"));
  EXPECT_EQ(Sat(13, 45, 88, 21), U32Item("ISAA"));
  EXPECT_EQ(0u, U32Item("ISAB")) << "a missing block reads as 0";
  for (const char* key : {"ISAD", "ISAE", "ISAJ", "ISAK"}) EXPECT_EQ(0u, U32Item(key)) << key;
  EXPECT_EQ(77u, U32Item("ISBD")) << "the GLONASS channels are not touched";
}

// A last message whose count is negative or so large that four channels a message overflows clears
// no channel and writes no key outside them.
TEST_F(NmeaParser, GsvLastMessageWithACountOutOfRangeClearsNothing)
{
  // In each of these the message number equals the count, so it passes for a last message.
  // 666666666 * 4 is 2666666664, more than a signed 32-bit integer holds.
  for (const char* s : {"GPGSV,666666666,666666666", "GPGSV,-1,-1", "GPGSV,-536870912,-536870912"}) {
    ParseFramed(ID_INTERNAL_GPS, "GPGSV,5,1,20,04,40,083,46");
    // Message 5 fills channels 17 to 20, so both ends of the range, ISA1 and ISAK, hold a
    // satellite and a clearing at either end would show.
    ParseFramed(ID_INTERNAL_GPS, "GPGSV,5,5,20,20,10,010,10,21,11,011,11,22,12,012,12,23,13,013,13");
    const U32 first = U32Item("ISA1"), last = U32Item("ISAK");
    ASSERT_NE(0u, first);
    ASSERT_NE(0u, last);
    ParseFramed(ID_INTERNAL_GPS, s);
    EXPECT_EQ(first, U32Item("ISA1")) << s;
    EXPECT_EQ(last, U32Item("ISAK")) << s;
    // The keys that channels 0, -1 and -3 would give by counting down from the character '0'. A
    // count of -1 would start clearing at 4 * -1 + 1 = -3.
    for (const char* key : {"ISA0", "ISA/", "ISA-"}) EXPECT_FALSE(Exists(key)) << s << " wrote " << key;
  }
}

// GP fills the ISA channels and GL the ISB ones. The other constellations send satellite 33 as
// their first, which would replace satellite 4 in ISA1 if one of them were taken for GPS.
TEST_F(NmeaParser, GsvTalkersWithoutChannelsOfTheirOwnLeaveTheChannels)
{
  ParseFramed(ID_INTERNAL_GPS, "GPGSV,1,1,01,04,40,083,46");
  ParseFramed(ID_INTERNAL_GPS, "GLGSV,1,1,01,70,30,100,40");
  for (const char* talker : {"GA", "GB", "BD", "GQ"}) ParseFramed(ID_INTERNAL_GPS, std::string(talker) + "GSV,1,1,01,33,10,010,10");
  EXPECT_EQ(Sat(4, 40, 83, 46), U32Item("ISA1"));
  EXPECT_EQ(Sat(70, 30, 100, 40), U32Item("ISB1"));
  EXPECT_EQ(0u, U32Item("ISA2"));
  ParseFramed(ID_INTERNAL_GPS, "GNGSV,1,1,01,20,10,010,10");
  EXPECT_EQ(Sat(20, 10, 10, 10), U32Item("ISA1")) << "GN fills the GPS channels";
}

// The external GPS outranks the internal one. The second sentence follows at once, while the first
// value is still held, so it must not replace it.
TEST_F(NmeaParser, GsvOfAWeakerSourceWaitsForTheHold)
{
  ParseFramed(ID_EXTERNAL_GPS, "GPGSV,1,1,01,04,40,083,46");
  ParseFramed(ID_INTERNAL_GPS, "GPGSV,1,1,01,09,40,083,46");
  EXPECT_EQ(Sat(4, 40, 83, 46), U32Item("ISA1"));
}

// The true heading is smoothed, the magnetic one is not: IHDM is simply the last value, 3.0. Taken
// around the circle the last five headings average 0.6 degrees; added up as plain numbers they
// would give 144.6, nearly south.
TEST_F(NmeaParser, HeadingsAcrossNorthAverageNearNorth)
{
  for (int i = 0; i < 4; i++) ParseFramed(ID_EXTERNAL_GPS, "HCHDG,358.0,0.0,E,0.0,E");
  for (const char* h : {"358.0", "359.0", "1.0", "2.0", "3.0"})
    ParseFramed(ID_EXTERNAL_GPS, std::string("HCHDG,") + h + ",0.0,E,0.0,E");
  float hdc = Float("IHDC");
  EXPECT_TRUE(hdc < 2.0f || hdc > 358.0f) << hdc;
  EXPECT_FLOAT_EQ(3.0f, Float("IHDM"));
}

TEST_F(NmeaParser, HdgVariationAndOffsetMakeTheHeadings)
{
  // The offset is signed but the item is unsigned, hence the double cast. 10 - 20 = -10 wraps to
  // 350, and 5 W makes the true heading 345. The deviation of 1.0 E does not enter the result.
  SetU32("SCHO", (U32)(S32)-20);
  ParseFramed(ID_EXTERNAL_GPS, "HCHDG,10.0,1.0,E,5.0,W");
  EXPECT_FLOAT_EQ(350.0f, Float("IHDM"));
  EXPECT_FLOAT_EQ(345.0f, Float("IHDC")) << "true heading = magnetic + variation (W negative)";
  ParseFramed(ID_EXTERNAL_GPS, "HCHDT,271.5,T");
  ParseFramed(ID_EXTERNAL_GPS, "TIROT,-3.5,A");
  // Status V marks the rate of turn as invalid, so the -3.5 before it must remain. The HDT above
  // is stored as received, without the offset of -20.
  ParseFramed(ID_EXTERNAL_GPS, "TIROT,9.0,V");
  EXPECT_FLOAT_EQ(271.5f, Float("IHDT"));
  EXPECT_FLOAT_EQ(-3.5f, Float("IROT"));
}

// Headings of no size a heading can have (the received bytes of four such sentences) are
// dropped as bad input; the task goes on at once with the next sentence.
TEST_F(NmeaParser, AbsurdHeadingsAreDroppedAndTheNextSentenceIsTaken)
{
  for (const char* name : {"nmea_hdg_inf.nmea", "nmea_hdg_1e308.nmea", "nmea_hdg_big.nmea", "nmea_hdg_neg.nmea"}) {
    SCOPED_TRACE(name);
    // Items left by the previous file would hide the result, so they are deleted before each
    // round.
    for (const char* key : {"IHDM", "IHDC", "ILAT"}) H_DATABASE_vDeleteEntry(FOURCC(key[0], key[1], key[2], key[3]));
    // Goes through Feed and not Parse, so the framing sees the raw bytes too; the good fix that
    // follows on the same port shows that the port still works.
    Feed(ID_INTERNAL_GPS, Fixture(name));
    EXPECT_FALSE(Exists("IHDM"));
    Feed(ID_INTERNAL_GPS, Sentence("GPRMC,123519,A,0930.0,N,01342.0,W,5,45,151226,,"));
    EXPECT_TRUE(Exists("ILAT")) << "the fix after it";
  }
  // The limit is 360 either way, inclusive: 360.0 and -360.0 wrap to 0, 360.1 is dropped. A
  // deviation or variation out of range keeps the true heading from being written, although the
  // magnetic heading beside it is good.
  const struct {
    const char* body;
    const char* key;
    float expected;  // -9999: not written
  } cases[] = {
      {"HCHDG,360.0,,,,", "IHDM", 0.0f},
      {"HCHDG,-360.0,,,,", "IHDM", 0.0f},
      {"HCHDG,360.1,,,,", "IHDM", -9999},
      {"HCHDG,nan,,,,", "IHDM", -9999},
      {"HCHDT,inf,T", "IHDT", -9999},
      {"HCHDT,-1e30,T", "IHDT", -9999},
      {"HCHDT,359.5,T", "IHDT", 359.5f},
      {"HCHDM,1e308,M", "IHDM", -9999},
      {"HCHDG,10.0,inf,E,5.0,W", "IHDC", -9999},
      {"HCHDG,10.0,1.0,E,1e20,W", "IHDC", -9999},
  };
  for (const auto& c : cases) {
    // Deleted first, so that Float gives -9999 unless this very sentence writes the item.
    H_DATABASE_vDeleteEntry(FOURCC(c.key[0], c.key[1], c.key[2], c.key[3]));
    ParseFramed(ID_EXTERNAL_GPS, c.body);
    EXPECT_FLOAT_EQ(c.expected, Float(c.key)) << c.body;
  }
  // An offset setting of any size still wraps in one step.
  SetU32("SCHO", 0x7FFFFFFFu);
  ParseFramed(ID_EXTERNAL_GPS, "HCHDG,10.0,,,,");
  const float h = Float("IHDM");
  // Only the range is checked, since a float cannot hold 2147483647 exactly and the angle left
  // after wrapping depends on the rounding.
  EXPECT_TRUE(h >= 0.0f && h < 360.0f) << h;
  // A course of no size: the fix is taken, speed and course are not.
  H_DATABASE_vDeleteEntry(FCC("ISOG"));
  ParseFramed(ID_EXTERNAL_GPS, "GPRMC,123520,A,1000.0,N,01342.0,W,5,inf,151226,,");
  // The latitude differs from that of the earlier fixes, 10.0 against 9.5, so a match proves that
  // this sentence was taken.
  EXPECT_EQ(GridLat(10.0, -13.7), S32(U32Item("ILAT")));
  EXPECT_FALSE(Exists("ISOG"));
}

// A combined receiver: an AIS sentence (its received bytes) between the fixes of port 1 is
// decoded, and the fixes after it are still taken; the AIS talker's other sentences on that
// port are not taken for a GPS's.
TEST_F(NmeaParser, APortThatAlsoCarriesAisKeepsItsFixes)
{
  SetU32("SAIS", TRUE);
  // Targets may be left from earlier tests, so the count is compared with its value before.
  const U32 targets = T_NMEA_u32GetAisNumOfTargets();
  Feed(ID_INTERNAL_GPS, Sentence("GPRMC,120000,A,0930.0,N,01342.0,W,0.0,,151226,,"));
  // The fixes step through 9.5, 9.6 and 9.7 degrees, so a later one that was ignored would leave
  // the old latitude and be noticed.
  EXPECT_EQ(GridLat(9.5, -13.7), S32(U32Item("ILAT")));
  Feed(ID_INTERNAL_GPS, Fixture("nmea_aivdm_bang.nmea"));
  EXPECT_TRUE(Port(ID_INTERNAL_GPS)->bChannelIsAIS);
  EXPECT_EQ(targets + 1, T_NMEA_u32GetAisNumOfTargets()) << "the AIS sentence is decoded";
  Feed(ID_INTERNAL_GPS, Sentence("GPRMC,120001,A,0936.0,N,01342.0,W,0.0,,151226,,"));
  EXPECT_EQ(GridLat(9.6, -13.7), S32(U32Item("ILAT"))) << "the next fix is taken";
  Feed(ID_INTERNAL_GPS, Sentence("GPGGA,120002,0942.0,N,01342.0,W,1,08,0.9,5.0,M,46.9,M,,"));
  EXPECT_EQ(GridLat(9.7, -13.7), S32(U32Item("ILAT")));
  // Both transmit queues are emptied first, so what they hold after the text sentence can only be
  // its effect.
  Transmitted(Q_TRANSMIT_UART1);
  Transmitted(Q_TRANSMIT_UART2);
  Feed(ID_INTERNAL_GPS, Sentence("AITXT,01,01,91,FRM ERR"));
  EXPECT_EQ("", Transmitted(Q_TRANSMIT_UART1) + Transmitted(Q_TRANSMIT_UART2)) << "no GPS restart for the AIS receiver's text";
}

// Minutes are divided by 60: 0930.1234 is 9 + 30.1234/60 = 9.50205667, and 01342.5678 W is
// -13.70946333. The station number is read as decimal, so "0123" is 123. The position is also
// saved in SLAT, which the next test relies on.
TEST_F(NmeaParser, GgaFixAndItsItems)
{
  ParseFramed(ID_INTERNAL_GPS, "GPGGA,123519,0930.1234,N,01342.5678,W,1,00,0.9,545.4,M,46.9,M,2.0,0123");
  EXPECT_EQ(12u, U32Item("ISAN")) << "a fix with 0 satellites reports 12";
  EXPECT_EQ(1u, U32Item("IPFI"));
  EXPECT_FLOAT_EQ(0.9f, Float("IHDP"));
  EXPECT_FLOAT_EQ(545.4f, Float("IALT"));
  EXPECT_FLOAT_EQ(2.0f, Float("IDGA"));
  EXPECT_EQ(123u, U32Item("IDGS"));
  EXPECT_NEAR(9.50205667, Float("ILTD"), 1e-6);
  EXPECT_NEAR(-13.70946333, Float("ILND"), 1e-6);
  EXPECT_TRUE(Exists("SLAT"));
  EXPECT_EQ(1u, Port(ID_INTERNAL_GPS)->u32PFI);
}

TEST_F(NmeaParser, GgaWithoutPositionHoldsTheLastKnownOne)
{
  ParseFramed(ID_INTERNAL_GPS, "GPGGA,123519,0930.1234,N,01342.5678,W,1,08,0.9,5.4,M,46.9,M,,");
  S32 slat = 0;
  H_DATABASE_bFetchS32(FCC("SLAT"), &slat, nullptr, nullptr);
  // ILAT is overwritten with 1 at the port's own priority. Without this the old fix would still be
  // there, and the test could not tell a restored position from an untouched one.
  H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), 1, P_INTERNAL_GPS, D_POSITION_LAT_MM, nullptr, 4);
  // Fix quality 0 with empty position fields: IPFI becomes 0 and ILAT is filled from the saved
  // SLAT.
  ParseFramed(ID_INTERNAL_GPS, "GPGGA,123520,,,,,0,00,,,M,,M,,");
  EXPECT_EQ(0u, U32Item("IPFI"));
  S32 ilat = 0;
  H_DATABASE_bFetchS32(FCC("ILAT"), &ilat, nullptr, nullptr);
  EXPECT_EQ(slat, ilat);
}

// The course field is empty, which on the internal GPS switches the setting SCCG on and marks the
// port to compute its own course. The speed is converted from knots: 1.944 * 0.5144 is 1.0 m/s.
TEST_F(NmeaParser, RmcWithoutCourseOnTheInternalGpsTurnsCourseComputationOn)
{
  ParseFramed(ID_INTERNAL_GPS, "GPRMC,123519,A,0930.1234,N,01342.5678,W,1.944,,151226,,,A");  // 1.0 m/s
  BOOLEAN sccg = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SCCG"), &sccg, nullptr, nullptr);
  EXPECT_TRUE(sccg);
  EXPECT_TRUE(Port(ID_INTERNAL_GPS)->bCalculateCOG);
  EXPECT_NEAR(1.0f, Float("ISOG"), 1e-3);
}

TEST_F(NmeaParser, SlowRmcsAtOnePlaceSmoothTowardsZero)
{
  // 0.0972 knots is 0.05 m/s. After two such sentences at the same position the result must be
  // below a fifth of it, 0.01.
  for (int i = 0; i < 2; i++) ParseFramed(ID_EXTERNAL_GPS, "GPRMC,123519,A,0930.1234,N,01342.5678,W,0.0972,45.0,151226,,,A");
  EXPECT_LT(Float("ISOG"), 0.05f / 5);
  // Steady speed fills the ring of ten.
  for (int i = 0; i < 10; i++) ParseFramed(ID_EXTERNAL_GPS, "GPRMC,123519,A,0930.1234,N,01342.5678,W,5.0,45.0,151226,,,A");
  // Ten sentences at 5 knots push the slow ones out of the ring, leaving 5 * 0.5144 = 2.572 m/s.
  EXPECT_NEAR(2.5722f, Float("ISOG"), 1e-3);
  EXPECT_FLOAT_EQ(45.0f, Float("IHDG"));
}

TEST_F(NmeaParser, HeadingFromCourseNeedsWalkingPace)
{
  // The calls build on each other: the first stores 80 and the next two must return it unchanged,
  // one because 0.2 is too slow and one because its first argument is FALSE despite a speed of
  // 3.0. The threshold lies between 0.2 and 0.3.
  EXPECT_FLOAT_EQ(80.0f, T_NMEA_fUpdateHeading(TRUE, 80.0f, 0.3f, P_CORVIO_GPS));
  EXPECT_FLOAT_EQ(80.0f, T_NMEA_fUpdateHeading(TRUE, 10.0f, 0.2f, P_CORVIO_GPS)) << "too slow: the heading stays";
  EXPECT_FLOAT_EQ(80.0f, T_NMEA_fUpdateHeading(FALSE, 20.0f, 3.0f, P_CORVIO_GPS));
  EXPECT_FLOAT_EQ(80.0f, Float("IHDG"));
}

// The sentence is complete and its values are plausible; status V alone keeps speed and position
// from being written.
TEST_F(NmeaParser, RmcStatusOtherThanActiveWritesNothing)
{
  ParseFramed(ID_EXTERNAL_GPS, "GPRMC,123519,V,0930.1234,N,01342.5678,W,5.0,45.0,151226,,,N");
  EXPECT_FALSE(Exists("ISOG"));
  EXPECT_FALSE(Exists("ILAT"));
}

// Builds an RMC body for a given moment in UTC. 15 March 2024 12:34:56 gives "123456" and
// "150324"; tm_mon counts from 0, and the year is cut to two digits.
std::string RmcAt(time_t t)
{
  struct tm tm;
  gmtime_r(&t, &tm);
  char body[96];
  snprintf(body, sizeof body, "GPRMC,%02d%02d%02d,A,0930.1234,N,01342.5678,W,5.0,45.0,%02d%02d%02d,,,A", tm.tm_hour,
           tm.tm_min, tm.tm_sec, tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
  return body;
}

TEST_F(NmeaParser, RmcTimeIsUtcAndTheClockIsSetOnlyWhenAnHourOff)
{
  // A zone hours away from UTC, so a time taken as local would miss the expected values by hours.
  // The setting is process-wide and is undone at the end.
  setenv("TZ", "America/New_York", 1);
  tzset();
  const time_t now = time(nullptr);
  // The journal may already hold such commands, so only the increase is counted.
  const int before = Count(Journal(), "date -u -s");
  ParseFramed(ID_EXTERNAL_GPS, RmcAt(now + 600));
  EXPECT_EQ((U32)(now + 600), U32Item("IDTM"));
  EXPECT_EQ((U32)(now + 600), U32Item("ITME"));
  EXPECT_EQ(1213461000u, U32Item("STDB"));
  EXPECT_EQ(before, Count(Journal(), "date -u -s")) << "10 minutes off: the clock stays";
  ParseFramed(ID_EXTERNAL_GPS, RmcAt(now + 7200));
  // A second sentence just as far off, five seconds later: the pair together must cause exactly
  // one setting of the clock.
  ParseFramed(ID_EXTERNAL_GPS, RmcAt(now + 7205));
  EXPECT_EQ(before + 1, Count(Journal(), "date -u -s")) << "2 hours off: set once";
  unsetenv("TZ");
  tzset();
}

// Sentences tried on the running unit's GPS port: a time of 25:61:99 on day 99 of month 99 set
// the clock to 1971; the fix of the sentence stays good.
TEST_F(NmeaParser, RmcTimeOrDateOutOfRangeLeavesTheClockAndKeepsTheFix)
{
  // Each body breaks a different limit: everything out of range, day and month 0, 31 April, and
  // minute 60. IDTM must not appear, while the latitude is still read as 34 + 19.5/60 = 34.325.
  const int before = Count(Journal(), "date -u -s");
  for (const char* body : {"GPRMC,256199.00,A,3419.5000,N,08357.4800,W,5.0,0.0,999999,,,A",
                           "GPRMC,123519.00,A,3419.5000,N,08357.4800,W,5.0,0.0,000000,,,A",
                           "GPRMC,123519.00,A,3419.5000,N,08357.4800,W,5.0,0.0,310499,,,A",
                           "GPRMC,236000.00,A,3419.5000,N,08357.4800,W,5.0,0.0,151226,,,A"}) {
    ParseFramed(ID_EXTERNAL_GPS, body);
    EXPECT_FALSE(Exists("IDTM")) << body;
    EXPECT_NEAR(34.325, Float("ILTD"), 1e-5) << body;
  }
  EXPECT_EQ(before, Count(Journal(), "date -u -s"));
}

// A position field with a sign, other characters or minutes over 60 is no fix (read as
// 0 it put the boat near 0 N 0 E); a field without leading zeros still reads as degrees and minutes.
TEST_F(NmeaParser, PositionFieldsThatAreNoPositionAreNoFix)
{
  // Among these are 75 minutes, 60.0001 minutes, a letter l in place of a 1, a second decimal
  // point, a plus sign and too many degree digits. The RMC bodies have status A, so it is the
  // position field alone that has to reject them.
  for (const char* body : {"GPGGA,180012.00,-0000.1,N,-1,W,1,08,1.0,1e308,M,0.0,M,,",
                           "GPGGA,180012.00,,N,,W,1,08,1.0,10.0,M,0.0,M,,",
                           "GPRMC,180012.00,A,xx,N,yy,W,5.0,0.0,151226,,,A",
                           "GPRMC,180012.00,A,3475.0000,N,08357.4800,W,5.0,0.0,151226,,,A",
                           "GPRMC,180012.00,A,3419.5000,N,08360.0001,W,5.0,0.0,151226,,,A",
                           "GPRMC,180012.00,A,34l9.5000,N,08357.4800,W,5.0,0.0,151226,,,A",
                           "GPRMC,180012.00,A,3419.50.00,N,08357.4800,W,5.0,0.0,151226,,,A",
                           "GPRMC,180012.00,A,+3419.5000,N,08357.4800,W,5.0,0.0,151226,,,A",
                           "GPRMC,180012.00,A,343419.5000,N,08357.4800,W,5.0,0.0,151226,,,A"}) {
    ParseFramed(ID_EXTERNAL_GPS, body);
    EXPECT_FALSE(Exists("ILAT")) << body;
  }
  // The two digits before the point are the minutes and what stands before them is degrees: 519.5
  // is 5 + 19.5/60 = 5.325 and 8357.48 W is -83.958.
  ParseFramed(ID_EXTERNAL_GPS, "GPRMC,180012.00,A,519.5,N,8357.48,W,5.0,0.0,151226,,,A");
  EXPECT_NEAR(5.325, Float("ILTD"), 1e-5);
  EXPECT_NEAR(-83.958, Float("ILND"), 1e-5);
}

TEST_F(NmeaParser, BluetoothRemoteMessagesAreConsumed)
{
  // Passed through Parse because the characters after the star are not real checksums. The first
  // two are answered with PKDV125 and those same characters. The others get no answer: no star,
  // nothing after the star, or a message number that is not acknowledged.
  std::vector<std::string> sentences = {"PKDV101,1,2*XY", "PKDV102,3*AB", "PKDV101,1,2", "PKDV101,1*", "PKDV100,5*12",
                                        "PKDV103*00", "PKDV125,QQ*00"};
  for (const std::string& s : sentences) Parse(ID_EXTERNAL_GPS, s);
  EXPECT_EQ(Sentence("PKDV125,XY") + Sentence("PKDV125,AB"), Transmitted(Q_TRANSMIT_UART2));
  // The flag stays clear, so a remote on the port does not count as a GPS sentence received there.
  EXPECT_FALSE(Port(ID_EXTERNAL_GPS)->bSentenceReceived) << "consumed before anything else";
  EXPECT_TRUE(g_forwarded.empty()) << "not forwarded to network clients";
  Parse(ID_EXTERNAL_GPS, "GPHDT,1.0,T*00");
  Parse(ID_NETWORK_GPS, "GPHDT,2.0,T*00");
  EXPECT_EQ(std::vector<std::string>({"GPHDT,1.0,T*00"}), g_forwarded) << "serial sentences are, network ones not";
}

TEST_F(NmeaParser, GpsOverrideLetsTheChosenSourceWin)
{
  const std::string internal = "GPGGA,123519,0930.0000,N,01342.0000,W,1,08,0.9,5.4,M,46.9,M,,";
  const std::string external = "GPGGA,123519,0931.0000,N,01343.0000,W,1,08,0.9,5.4,M,46.9,M,,";
  // The internal GPS always speaks last. With the external one forced, the result therefore shows
  // priority at work and not merely the latest write.
  auto both = [&] {
    ParseFramed(ID_EXTERNAL_GPS, external);
    ParseFramed(ID_INTERNAL_GPS, internal);
  };
  SetU32("SGPP", ID_INTERNAL_GPS);
  both();
  EXPECT_NEAR(9.5, Float("ILTD"), 1e-5) << "the internal GPS forced";
  EXPECT_EQ(ID_INTERNAL_GPS, U32Item("CGPS"));
  SetU32("SGPP", ID_EXTERNAL_GPS);
  both();
  EXPECT_NEAR(9.516667, Float("ILTD"), 1e-5) << "the external GPS forced";
  // Automatic selection gives the four ports their own priorities back, undoing the raised one of
  // the external GPS.
  SetU32("SGPP", ID_AUTO_SELECT);
  EXPECT_EQ(P_NMEA2K_GPS, Port(ID_NMEA2K_GPS)->GPSWritePriority);
  EXPECT_EQ(P_NETWORK_GPS, Port(ID_NETWORK_GPS)->GPSWritePriority);
  EXPECT_EQ(P_EXTERNAL_GPS, Port(ID_EXTERNAL_GPS)->GPSWritePriority);
  EXPECT_EQ(P_INTERNAL_GPS, Port(ID_INTERNAL_GPS)->GPSWritePriority);
  SetU32("SGPP", ID_CORVIO_GPS);  // no port record: only the defaults come back
  EXPECT_EQ(P_INTERNAL_GPS, Port(ID_INTERNAL_GPS)->GPSWritePriority);
}

// Successive GNGSA sentences, one for each constellation, add to a single list that ends in 0. A
// different sentence closes the cycle, and the next GNGSA starts the list afresh.
TEST_F(NmeaParser, MultiConstellationGsaCyclesRestartAfterOtherSentences)
{
  ParseFramed(ID_INTERNAL_GPS, "GNGSA,A,3,01,02,,,,,,,,,,,1.0,1.0,1.0,1");
  ParseFramed(ID_INTERNAL_GPS, "GNGSA,A,3,70,71,,,,,,,,,,,1.0,1.0,1.0,2");
  const int* used = Port(ID_INTERNAL_GPS)->pnSatsInUse;
  ASSERT_NE(nullptr, used);
  EXPECT_EQ(std::vector<int>({1, 2, 70, 71, 0}), std::vector<int>(used, used + 5));
  ParseFramed(ID_INTERNAL_GPS, "GPGSV,1,1,01,70,30,100,40");
  // The used bit comes from the collected list, so satellite 70, added by the second GNGSA, is
  // marked even though a GP sentence reports it.
  EXPECT_EQ(Sat(70, 30, 100, 40, true), U32Item("ISA1"));
  // Deleted so that the mode found afterwards must come from the new cycle. The pointer taken
  // above is read again below, so the list must be reused in place.
  H_DATABASE_vDeleteEntry(FCC("IGSM"));
  ParseFramed(ID_INTERNAL_GPS, "GNGSA,A,2,05,,,,,,,,,,,,1.0,1.0,1.0,1");
  EXPECT_EQ(2u, U32Item("IGSM")) << "a new cycle writes the fix mode again";
  EXPECT_EQ(std::vector<int>({5, 0}), std::vector<int>(used, used + 2));
}

TEST_F(NmeaParser, ProprietarySentencesIdentifyTheReceiver)
{
  // Starts from another rate, so the 38400 asked for once the receiver is recognised shows as a
  // change.
  Port(ID_INTERNAL_GPS)->pSerialInfo->nNewBaudRate = 9600;
  ParseFramed(ID_INTERNAL_GPS, "PUBX,00,123519");
  EXPECT_EQ(GPS_TYPE_UBLOX, Port(ID_INTERNAL_GPS)->eGPSType);
  EXPECT_EQ(38400, Port(ID_INTERNAL_GPS)->pSerialInfo->nNewBaudRate);
  ParseFramed(ID_INTERNAL_GPS, "PUBXEPE,4.25");
  EXPECT_FLOAT_EQ(4.25f, Float("IEPE"));
  // The error estimate is the fourth field here, 6.5, while PUBXEPE carries it as its first.
  ParseFramed(ID_EXTERNAL_GPS, "PSRFEPE,123519.000,A,1.0,6.5,2.0,0.1,180.0");
  EXPECT_EQ(GPS_TYPE_NAVORB, Port(ID_EXTERNAL_GPS)->eGPSType);
  EXPECT_FLOAT_EQ(6.5f, Float("IEPE"));
  // A port already identified can change its type: this one was NAVORB a moment ago.
  ParseFramed(ID_EXTERNAL_GPS, "PKDV160,1,2");
  EXPECT_EQ(GPS_TYPE_COMPASS, Port(ID_EXTERNAL_GPS)->eGPSType);
}

TEST_F(NmeaParser, Nmea2kValuesBecomeSentencesOfTheNmea2kPort)
{
  // Delivers one value as the NMEA 2000 side would, then handles the mail this causes, so the
  // items are current when the call returns.
  auto mail = [](const char* key, DB_DATA_TYPE v) {
    NMEA2K_MESSAGE m = {};
    m.Header.Cmd = CMD_ID_NMEA2K_MESSAGE;
    m.fcid = FOURCC(key[0], key[1], key[2], key[3]);
    m.dbdata = v;
    T_NMEA_vHandleMail(&m.Header);
    HandleMail();
  };
  DB_DATA_TYPE v = {};
  v.u32Val = 1797337800;  // 2026-12-15 12:30:00
  mail("IDTM", v);
  // Cleared before the float is stored, so no bytes of the larger time value stay in the union.
  v = {};
  v.fVal = 90.0f;
  mail("IHDG", v);
  v.fVal = 2.5722f;
  mail("ISOG", v);
  // Time, heading and speed alone produce nothing; the position mail below completes the set and
  // starts the sentences.
  EXPECT_FALSE(Exists("ILTD")) << "not before time, position, heading and speed";
  // A gateway GPS heard and chosen, its last position known.
  ASSERT_TRUE(NMEA2kSource_bInit());
  NMEA2kSource_bSaveSource(DI_POSITION_1, "GW\nKVR,GPS2000,Instance 0\n1011020060", nullptr, nullptr);
  // The position is taken from here: the ILTD mail below carries a zero value, yet 9.5 and -13.75
  // are stored.
  g_sEthbcastPosition = {9.5, -13.75};
  mail("ILTD", DB_DATA_TYPE{});
  EXPECT_NEAR(9.5, Float("ILTD"), 1e-5);
  EXPECT_NEAR(-13.75, Float("ILND"), 1e-5);
  EXPECT_EQ(1797337800u, U32Item("IDTM"));
  EXPECT_NEAR(2.5722f, Float("ISOG"), 1e-3);
  EXPECT_FLOAT_EQ(90.0f, Float("IHDG"));
  // Written at the NMEA 2000 port's priority: a fresh write of 12 loses, one of 10 wins.
  EXPECT_TRUE(H_DATABASE_bUpdateValueFloat(FCC("ISOG"), 7.0f, P_EXTERNAL_AIS));
  // A lower number is the stronger priority. The update returns TRUE when the stored value stands,
  // as for 12 above, and FALSE when the new one is written, as for 10.
  EXPECT_FALSE(H_DATABASE_bUpdateValueFloat(FCC("ISOG"), 7.0f, P_CORVIO_GPS));
}

// Covers empty and cut-off sentences, a latitude of 99 degrees, a longitude of 181, unknown
// hemispheres, negative satellite values and more GSA satellites than the sentence has room for.
// None of them may leave a position.
TEST_F(NmeaParser, BadSentencesEndWithoutHarm)
{
  const char* bad[] = {"",
                       "G",
                       "GPGGA",
                       "GPGGA,",
                       "GPGGA,1,9959.0000,N,00000.0000,E,1,08,1.0,1,M,1,M,,",
                       "GPGGA,1,0000.0000,N,18100.0000,E,1,08,1.0,1,M,1,M,,",
                       "GPGGA,1,0930.0,X,01342.0,W,1,08",
                       "GPRMC,12,A",
                       "GPRMC,123519,A,abc,Q,def,W,xyz,,99",
                       "GPGSV,9,9,9,9",
                       "GPGSV,1,1,01,-5,-5,-5,-5",
                       "GNGSA,A,3,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
                       "HCHDG,abc,,Q",
                       "PSRFEPE,1,A",
                       "PUBXEPE",
                       "GPTXT,01,01,02,ANTENNA OK",
                       "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26",
                       "PSMTX"};
  for (const char* s : bad) ParseFramed(ID_EXTERNAL_GPS, s);
  EXPECT_FALSE(Exists("ILAT")) << "no position off the metre grid or with a bad hemisphere";
  // The AIVDM in the list has turned the external port into an AIS port, where a GPS sentence
  // would not be a fair test, so the internal one is used. The bad date costs only the time; the
  // fix is still stored.
  ParseFramed(ID_INTERNAL_GPS, "GPRMC,123519,A,0930.0,N,01342.0,W,5,45,1x1226");  // the external port is AIS now
  EXPECT_TRUE(Exists("ILAT"));
  EXPECT_FALSE(Exists("IDTM")) << "a date that is not six digits";
}

}  // namespace
