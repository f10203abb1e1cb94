// The GPS diagnostics view's figures: satellites from their items, the two signal averages,
// the course text.
#include <string>

#include "nmea_fixture.h"
#include "t_nmea_diag.h"
#include "u_convert.h"

using namespace nmea_test;

namespace {

class NmeaDiag : public NmeaTask {
 protected:
  static void Satellite(const char* key, U32 prn, U32 elev, U32 az, U32 cno, bool used = true)
  {
    SetU32(key, prn | (elev << 8) | (az << 15) | (cno << 24) | (used ? 0x80000000u : 0));
  }
  static void Clear()
  {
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
  for (int i = 0; i < 5; i++) Satellite(keys[i], 10 + i, 30, 300 - 50 * i, cnos[i]);
  NMEA_DIAG_SATELLITE list[NMEA_DIAG_ITEMS];
  int n = T_NMEA_nDiagnosticSatellites(list);
  ASSERT_EQ(5, n);
  for (int i = 1; i < n; i++) EXPECT_LE(list[i - 1].u16Azimuth, list[i].u16Azimuth);
  EXPECT_EQ(14, list[0].u8Prn);
  U32 avg = 0, top4 = 0;
  T_NMEA_vDiagnosticAverages(list, n, &avg, &top4);
  EXPECT_EQ(41u, avg);
  EXPECT_EQ(44u, top4);

  Clear();
  for (int i = 0; i < 3; i++) Satellite(keys[i], 10 + i, 30, 10 * i, cnos[i]);
  n = T_NMEA_nDiagnosticSatellites(list);
  T_NMEA_vDiagnosticAverages(list, n, &avg, &top4);
  EXPECT_EQ(0u, top4);
  EXPECT_EQ(42u, avg);

  Clear();
  static const char d[] = "123456789ABCDEFGHIJK";
  for (int i = 0; i < 25; i++) {
    char key[5] = {'I', 'S', i < 20 ? 'A' : 'B', d[i % 20], 0};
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
  EXPECT_STREQ("355", text);
}

}  // namespace
