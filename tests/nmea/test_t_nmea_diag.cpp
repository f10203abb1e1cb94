// The GPS diagnostics view: satellites from their items, the two signal averages, the course
// text, the label places, the factory test's averages and the reviewed page.
#include <algorithm>
#include <set>
#include <string>

#include "canvas.h"
#include "golden.h"
#include "nmea_fixture.h"
#include "t_nmea_diag.h"
#include "t_nmea_int.h"
#include "t_screen_seam.h"
#include "text_env.h"
#include "u_convert.h"

using namespace nmea_test;

// Checks the figures and the drawing of the GPS diagnostics view against satellites written
// straight into the database. Each satellite is one packed item; the code under test collects the
// items into a list sorted by azimuth, and the averages, label slots and page are all checked from
// there. The page cases add a fixed position, time and set of units so that the picture can be
// compared with a stored one. Items outlive a case, so cases clear the satellites before relying
// on an exact set. The text environment is registered during static initialisation, before the
// first test runs.
static ::testing::Environment* const s_tNmeaDiagEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

class NmeaDiag : public NmeaTask {
 protected:
  // Packs one satellite into 32 bits: number in bits 0 to 7, elevation from 8, azimuth from 15,
  // signal level from 24, and the used flag in bit 31. Number 10, elevation 30, azimuth 300, level
  // 40, used, gives 0xA8961E0A. Nothing is masked, so an elevation or level above 127 or an
  // azimuth above 511 would spill into the next field.
  static void Satellite(const char* key, U32 prn, U32 elev, U32 az, U32 cno, bool used = true)
  {
    SetU32(key, prn | (elev << 8) | (az << 15) | (cno << 24) | (used ? 0x80000000u : 0));
  }
  static void Clear()
  {
    // The twenty final characters run 1 to 9 and then A to K, so with the two banks A and B forty
    // keys are deleted.
    static const char d[] = "123456789ABCDEFGHIJK";
    for (char b : {'A', 'B'})
      for (int i = 0; i < 20; i++) H_DATABASE_vDeleteEntry(FOURCC('I', 'S', b, d[i]));
  }
};

TEST_F(NmeaDiag, AveragesOfTheSignalLevels)
{
  Clear();
  const U32 cnos[] = {40, 42, 45, 47, 30};
  const char* keys[] = {"ISA1", "ISA5", "ISB2", "ISAK", "ISBK"};
  // Azimuths fall from 300 to 100 as the keys advance, so the list comes out in order only if it
  // is really sorted. The last one written, number 14, must come first.
  for (int i = 0; i < 5; i++) Satellite(keys[i], 10 + i, 30, 300 - 50 * i, cnos[i]);
  NMEA_DIAG_SATELLITE list[NMEA_DIAG_ITEMS];
  int n = T_NMEA_nDiagnosticSatellites(list);
  ASSERT_EQ(5, n);
  for (int i = 1; i < n; i++) EXPECT_LE(list[i - 1].u16Azimuth, list[i].u16Azimuth);
  EXPECT_EQ(14, list[0].u8Prn);
  U32 avg = 0, top4 = 0;
  T_NMEA_vDiagnosticAverages(list, n, &avg, &top4);
  // The sum is 204 over 5 satellites, 40.8, rounded up to 41.
  EXPECT_EQ(41u, avg);
  // The best four are 47, 45, 42 and 40: 174 / 4 is 43.5, which rounds up to 44.
  EXPECT_EQ(44u, top4);

  Clear();
  for (int i = 0; i < 3; i++) Satellite(keys[i], 10 + i, 30, 10 * i, cnos[i]);
  n = T_NMEA_nDiagnosticSatellites(list);
  T_NMEA_vDiagnosticAverages(list, n, &avg, &top4);
  // With fewer than four satellites the best-four average is 0, while the plain one still works:
  // 127 / 3 gives 42.
  EXPECT_EQ(0u, top4);
  EXPECT_EQ(42u, avg);

  Clear();
  static const char d[] = "123456789ABCDEFGHIJK";
  for (int i = 0; i < 25; i++) {
    char key[5] = {'I', 'S', i < 20 ? 'A' : 'B', d[i % 20], 0};
    // Twenty at level 30 and five at 50 make 850 / 25 = 34. The strong ones have the largest
    // azimuths, so an average cut off after twenty would give 30.
    Satellite(key, i + 1, 20, 14 * i, i < 20 ? 30 : 50);
  }
  EXPECT_EQ(25, T_NMEA_nDiagnosticSatellites(list));
  T_NMEA_vDiagnosticAverages(list, 25, &avg, &top4);
  EXPECT_EQ(34u, avg) << "all 25 count";
  EXPECT_EQ(50u, top4);
}

TEST_F(NmeaDiag, CourseIsDashedWhenMagneticHasNoVariation)
{
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), 45.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  char text[16];
  SetU32("SUHD", U_DEG_TRUE);
  T_NMEA_vDiagnosticCourse(text, sizeof text);
  EXPECT_STREQ("045", text);
  SetU32("SUHD", U_DEG_MAGNETIC);
  H_DATABASE_vDeleteEntry(FCC("IMGV"));
  T_NMEA_vDiagnosticCourse(text, sizeof text);
  EXPECT_STREQ("---", text);
  H_DATABASE_bUpdateEverythingFloat(FCC("IMGV"), 50.0f, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_NMEA_vDiagnosticCourse(text, sizeof text);
  // The variation is subtracted and the result wrapped into the circle: 45 - 50 is -5, shown as
  // 355.
  EXPECT_STREQ("355", text);
}

TEST_F(NmeaDiag, LabelsKeepTheSatellitesOrderNearTheirAzimuths)
{
  NMEA_DIAG_SATELLITE one[1] = {{7, 30, 40, 90, TRUE}};
  int slot[NMEA_DIAG_SHOWN];
  T_NMEA_vDiagnosticLabelSlots(one, 1, slot);
  // Ninety degrees is a quarter turn and a quarter of twenty slots is five, so the slots on either
  // side of that border are both accepted.
  EXPECT_TRUE(slot[0] == 4 || slot[0] == 5) << "a satellite due east gets a label on the right: " << slot[0];

  // Twenty satellites bunched in the north-east: every label its own slot, clockwise in order.
  NMEA_DIAG_SATELLITE many[NMEA_DIAG_SHOWN];
  // Azimuths 30 to 49 lie one degree apart, far closer than the slots, so most labels have to move
  // away from their own direction.
  for (int i = 0; i < NMEA_DIAG_SHOWN; i++) many[i] = {(U8)(i + 1), 20, 40, (U16)(30 + i), TRUE};
  T_NMEA_vDiagnosticLabelSlots(many, NMEA_DIAG_SHOWN, slot);
  std::set<int> used(slot, slot + NMEA_DIAG_SHOWN);
  EXPECT_EQ((size_t)NMEA_DIAG_SHOWN, used.size());
  // The run may start at any slot, hence the modulo: slot 19 is followed by slot 0.
  for (int i = 1; i < NMEA_DIAG_SHOWN; i++) EXPECT_EQ((slot[i - 1] + 1) % NMEA_DIAG_SHOWN, slot[i]) << i;
}

TEST_F(NmeaDiag, FactoryAveragesAndTheirCodes)
{
  NMEA_PORT_INFO* port = Port(ID_INTERNAL_GPS);
  ASSERT_NE(nullptr, port);
  port->bDataReceived = port->bSentenceReceived = FALSE;
  // The codes go from the most basic failure upwards: 998 without bytes, 997 without a sentence,
  // 996 without a satellite.
  EXPECT_EQ(998u, T_NMEA_u32GetAvgCnoValues(5)) << "nothing on the port";
  port->bDataReceived = TRUE;
  EXPECT_EQ(997u, T_NMEA_u32GetAvgCnoValues(5)) << "bytes, no sentence";
  port->bSentenceReceived = TRUE;
  EXPECT_EQ(996u, T_NMEA_u32GetAvgCnoValues(5)) << "no satellite";

  // The in-line test samples the internal receiver's satellites, ten reports each.
  SetState(STATE_INLINE_TEST);
  const int cno5[10] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49};
  for (int k = 0; k < 10; k++) {
    std::string s = Sentence("GPGSV,1,1,02,05,40,083," + std::to_string(cno5[k]) + ",17,20,100,30");
    // The parser is given the text after the "$", in a buffer it may write to.
    T_NMEA_vParseSentence(s.data() + 1, port);
    HandleMail();
  }
  // The mean of 44.5 is cut to 44 here, unlike the view's averages, which round.
  EXPECT_EQ(44u, T_NMEA_u32GetAvgCnoValues(5)) << "445 / 10";
  EXPECT_EQ(30u, T_NMEA_u32GetAvgCnoValues(17));
  // For a satellite that was not reported the result is 1000 + 100 x the number seen + the last
  // number: 1000 + 200 + 17 = 1217.
  EXPECT_EQ(1000u + 200 + 17, T_NMEA_u32GetAvgCnoValues(9)) << "two seen, 17 last";
  port->bDataReceived = FALSE;
  // The missing data flag takes precedence over the samples already collected.
  EXPECT_EQ(998u, T_NMEA_u32GetAvgCnoValues(9));
}

// The page with a fixed fix: 25 satellites in view, used ones among them.
class NmeaDiagPage : public NmeaDiag {
 protected:
  void SetUp() override
  {
    NmeaDiag::SetUp();
    TEXT_vSetLanguage(0);
    Clear();
    // The time is fixed because the page is compared with a stored picture.
    H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), 1765890000u, P_NORMAL, D_DATETIME, nullptr, DB_NEVER_STALE);
    Float("ILTD", 26.30124f, D_POSITION_LAT);
    Float("ILND", -78.47445f, D_POSITION_LON);
    Float("IHDG", 123.4f);
    Float("ISPD", 5.0f, D_SPEED);
    Float("IEPE", 3.2f, D_DISTANCE);
    Float("IHDP", 0.9f);
    SetU32("SUHD", U_DEG_TRUE);
    SetU32("SUSP", U_MPH);
    SetU32("SUSD", U_FEET);
    SetU32("CGPS", ID_INTERNAL_GPS);
    SetU32("IGSM", 3);
    SetU32("IPFI", 1);
  }
  static void Float(const char* key, F32 v, DATA_TYPE t = D_UNKNOWN)
  {
    // Four characters are read unchecked, so the key must have at least four.
    H_DATABASE_bUpdateEverythingFloat(FOURCC(key[0], key[1], key[2], key[3]), v, P_NORMAL, t, nullptr, DB_NEVER_STALE);
  }
  // Satellite i of 25: azimuths rising with i, so the last five are the ones not drawn.
  static void Sky(int n)
  {
    static const char d[] = "123456789ABCDEFGHIJK";
    // Usable up to n = 26, where the last azimuth is 357; one more would pass the full circle.
    // Every third satellite is marked as not used.
    for (int i = 0; i < n; i++) {
      char key[5] = {'I', 'S', i < 20 ? 'A' : 'B', d[i % 20], 0};
      Satellite(key, (U32)(2 * i + 1), (U32)(5 + (i * 37) % 85), (U32)(7 + i * 14), (U32)(20 + (i * 7) % 35),
                i % 3 != 2);
    }
  }
  // The sky plot's pixels.
  static std::vector<COLOR> Plot(const Canvas& c)
  {
    std::vector<COLOR> out;
    // Canvas rows count from the bottom, so y from 44 to 329 is row 150 to 435 from the top. Text
    // outside the plot, which may change with the satellite count, is left out.
    for (PIXEL y = 480 - 436; y < 480 - 150; y++)
      for (PIXEL x = 1; x < 422; x++) out.push_back(c.at(x, y));
    return out;
  }
};

TEST_F(NmeaDiagPage, ReviewedPage)
{
  Sky(25);
  Canvas page(800, 480);
  T_NMEA_vDrawDiagnosticView(page.bmp, nullptr);
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "diagnostic_view"));
}

TEST_F(NmeaDiagPage, OnlyTheFirstTwentySatellitesAreDrawn)
{
  Sky(25);
  Canvas all(800, 480), first(800, 480);
  T_NMEA_vDrawDiagnosticView(all.bmp, nullptr);
  for (const char* key : {"ISB1", "ISB2", "ISB3", "ISB4", "ISB5"})
    H_DATABASE_vDeleteEntry(FOURCC(key[0], key[1], key[2], key[3]));
  T_NMEA_vDrawDiagnosticView(first.bmp, nullptr);
  EXPECT_TRUE(Plot(all) == Plot(first)) << "the five of largest azimuth have no label";
  Clear();
  Canvas none(800, 480);
  T_NMEA_vDrawDiagnosticView(none.bmp, nullptr);
  // Guards the comparison above: if the region held nothing drawn, the two plots would be equal
  // for the wrong reason.
  EXPECT_FALSE(Plot(none) == Plot(first));
}

// Beside the data-box column (x origin 160) the right column is 195 pixels wide: every label
// keeps a gap before its value, and a satellite without signal shows its number and no bar.
class NmeaDiagColumnPage : public NmeaDiagPage {
 protected:
  static U32 Column() { return 160; }
  void SetUp() override
  {
    NmeaDiagPage::SetUp();
    T_SCREEN_SEAM_vSetReadoutOrigin(Column);
  }
  void TearDown() override
  {
    // The origin is held outside the fixture and would shift the pages of later cases if it stayed
    // set.
    T_SCREEN_SEAM_vSetReadoutOrigin(nullptr);
    NmeaDiagPage::TearDown();
  }
  // The widest run of unlit columns between the first and the last lit one, in the rows of the
  // text whose top is at y (from the top) in the right column.
  static int WidestGap(const Canvas& c, int y)
  {
    std::vector<bool> lit(800, false);
    // A column counts as lit if at least one of its 18 rows is full white. Rows are given from the
    // top and turned over for the canvas.
    for (int row = y; row < y + 18; row++)
      for (int x = 159 + 436; x <= 790; x++) lit[x] = lit[x] || c.at((PIXEL)x, (PIXEL)(479 - row)) == 0xFFFF;
    int first = -1, last = -1, widest = 0, run = 0;
    for (int x = 0; x < 800; x++)
      if (lit[x]) {
        // A run counts only once a lit column closes it, so the margins left and right are
        // ignored. With columns 600, 601 and 612 lit, the result is 10.
        if (first >= 0) widest = std::max(widest, run);
        if (first < 0) first = x;
        last = x, run = 0;
      } else {
        run++;
      }
    // Fewer than two lit columns give 0, so a row with no text fails the check instead of passing
    // it.
    return last > first ? widest : 0;
  }
};

TEST_F(NmeaDiagColumnPage, LabelsKeepAGapBeforeTheirValues)
{
  Sky(8);
  // Sky(8) fills ISA1 to ISA8, so this is a ninth satellite, with level 0 and not used.
  Satellite("ISA9", 2, 40, 95, 0, false);
  Canvas page(800, 480);
  T_NMEA_vDrawDiagnosticView(page.bmp, nullptr);
  for (int y : {9, 109, 184, 242, 300, 358, 416}) EXPECT_GE(WidestGap(page, y), 8) << "row at " << y;
  EXPECT_TRUE(GOLDEN_Matches(page.bmp, "diagnostic_view_column"));
}

}  // namespace
