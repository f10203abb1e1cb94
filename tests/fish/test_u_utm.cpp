// UTM conversion against PROJ's cs2cs (proj-bin): projection within 1 cm up to 3 degrees from
// the central meridian from 80 S to 84 N, the inverse within a millionth of a degree; the zone
// convention, the band letters and the web-Mercator pixels.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "temp_dir.h"
#include "u_utm.h"

namespace {

// Expected values come from an outside program run on the same points, so the conversion code is
// not checked against itself. The points go out through a temporary file and the answers come back
// in the same order, which lets the test compare by index. A pair holds x before y, that is
// longitude and latitude or easting and northing, whereas the functions under test take latitude
// first. LLtoUTM also returns northing before easting, unlike ConvertLatLontoUtmDouble, so check
// the argument order when adding a case.
struct Pair {
  double a, b;
};

// Runs cs2cs over the points ("x y" lines) and reads its answers.
std::vector<Pair> Cs2cs(const std::string& args, const std::vector<Pair>& in)
{
  test_support::TempDir dir("cs2cs");
  const std::string input = dir.path() + "/in.txt";
  FILE* f = fopen(input.c_str(), "w");
  for (const Pair& p : in) fprintf(f, "%.10f %.10f\n", p.a, p.b);
  // Closing flushes the buffered lines, which the other process could not see otherwise.
  fclose(f);
  const std::string cmd = "cs2cs -f %.10f " + args + " < '" + input + "'";
  std::vector<Pair> out;
  FILE* p = popen(cmd.c_str(), "r");
  // An empty result is how failure is reported. A missing program ends the same way, since the
  // shell starts but prints no numbers, and the caller's size check catches both.
  if (!p) return out;
  double x, y, z;
  while (fscanf(p, "%lf %lf %lf", &x, &y, &z) == 3) out.push_back({x, y});
  pclose(p);
  return out;
}

const int kZone = 15;
// 15 * 6 - 183 = -93, the middle of a zone that runs from 96 W to 90 W.
const double kMeridian = kZone * 6 - 183;

// Five offsets, out to both zone edges, at each latitude: 25 points in the south and 30 in the
// north.
std::vector<Pair> Points(bool south)
{
  std::vector<Pair> lonLat;
  const std::vector<double> lats =
      south ? std::vector<double>{-80, -60, -33.3, -10, -0.5} : std::vector<double>{0.5, 15, 45.2, 60, 72.5, 84};
  for (double lat : lats)
    for (double off : {-3.0, -1.7, 0.0, 0.9, 3.0}) lonLat.push_back({kMeridian + off, lat});
  return lonLat;
}

}  // namespace

TEST(UtmConversion, AgreesWithCs2csBothWaysInBothHemispheres)
{
  for (bool south : {false, true}) {
    const std::vector<Pair> lonLat = Points(south);
    const std::string utm =
        "+proj=longlat +ellps=WGS84 +to +proj=utm +zone=15 +ellps=WGS84" + std::string(south ? " +south" : "");
    const std::vector<Pair> ref = Cs2cs(utm, lonLat);
    ASSERT_EQ(ref.size(), lonLat.size()) << "cs2cs (proj-bin) must run";
    // The inverse starts from the reference metres, so both programs convert the same rounded
    // input.
    const std::vector<Pair> back = Cs2cs("-I " + utm, ref);
    ASSERT_EQ(back.size(), ref.size());
    for (size_t i = 0; i < lonLat.size(); i++) {
      double northing, easting;
      // The zone stays positive in the south too, because the latitude's sign already gives the
      // hemisphere.
      LLtoUTM(UTM_WGS84, lonLat[i].b, lonLat[i].a, &northing, &easting, kZone, nullptr);
      EXPECT_NEAR(easting, ref[i].a, 0.01) << lonLat[i].b << " " << lonLat[i].a;
      EXPECT_NEAR(northing, ref[i].b, 0.01) << lonLat[i].b << " " << lonLat[i].a;
      double lat, lon;
      // Metres alone do not tell the hemisphere, and southern northings carry a 10,000,000 m
      // offset, so here the zone's sign must say it.
      ConvertUTMtoLatLonDouble(ref[i].a, ref[i].b, &lat, &lon, south ? -kZone : kZone);
      EXPECT_NEAR(lat, back[i].b, 1e-6) << ref[i].a << " " << ref[i].b;
      EXPECT_NEAR(lon, back[i].a, 1e-6) << ref[i].a << " " << ref[i].b;
    }
  }
}

TEST(UtmConversion, ProjectsInTheCallersZoneAndNamesThePointsOwn)
{
  char own[4] = {};
  double n31, e31, n32, e32;
  LLtoUTM(UTM_WGS84, 60, 5, &n31, &e31, 31, own);
  // By the six-degree rule 5 E falls in zone 31, but band V widens zone 32 westward to 3 E off
  // Norway.
  EXPECT_STREQ(own, "32V");
  LLtoUTM(UTM_WGS84, 60, 5, &n32, &e32, 32, nullptr);
  EXPECT_GT(e31, 500000) << "5 E lies east of zone 31's meridian (3 E)";
  EXPECT_LT(e32, 500000) << "and west of zone 32's (9 E)";
}

TEST(UtmConversion, BandLetters)
{
  // Bands are 8 degrees high and a shared edge belongs to the northern one: 0 is N and 8 is P. X
  // is longer, 72 to 84 with both ends included, and Z marks latitudes outside the bands.
  const struct {
    double lat;
    char letter;
  } cases[] = {{0, 'N'}, {-0.5, 'M'}, {84, 'X'}, {84.1, 'Z'}, {-80.5, 'Z'}, {-80, 'C'}, {72, 'X'}, {8, 'P'}};
  for (const auto& c : cases) EXPECT_EQ(UTMLetterDesignator(c.lat), c.letter) << c.lat;
}

TEST(UtmConversion, NegativeZoneIsTheSouthernZoneOfTheSameNumber)
{
  double eNorth, nNorth, eSouth, nSouth;
  ConvertLatLontoUtmDouble(-33.3, -92.0, kZone, &eNorth, &nNorth);
  ConvertLatLontoUtmDouble(-33.3, -92.0, -kZone, &eSouth, &nSouth);
  EXPECT_DOUBLE_EQ(eNorth, eSouth);
  EXPECT_DOUBLE_EQ(nNorth, nSouth);
  double lat, lon;
  ConvertUTMtoLatLonDouble(eSouth, nSouth, &lat, &lon, -kZone);
  EXPECT_NEAR(lat, -33.3, 1e-6);
  EXPECT_NEAR(lon, -92.0, 1e-6);

  // Round trip in a positive zone near its meridian; zone 0 leaves the outputs alone.
  double e, n;
  ConvertLatLontoUtmDouble(45.2, -93.1, kZone, &e, &n);
  ConvertUTMtoLatLonDouble(e, n, &lat, &lon, kZone);
  EXPECT_NEAR(lat, 45.2, 1e-6);
  EXPECT_NEAR(lon, -93.1, 1e-6);
  // 7 is a marker value: finding it afterwards shows that nothing was written.
  e = n = 7;
  ConvertLatLontoUtmDouble(45.2, -93.1, 0, &e, &n);
  EXPECT_EQ(e, 7);
  EXPECT_EQ(n, 7);
  Dbl_Point p = {e, n};
  ConvertLatLontoUtmDouble(45.2, -93.1, kZone, &p.x, &p.y);
  // The point is converted in place: x goes from easting to longitude and y from northing to
  // latitude.
  ConvertUTMtoLatLon(&p, kZone);
  EXPECT_NEAR(p.x, -93.1, 1e-6);
  EXPECT_NEAR(p.y, 45.2, 1e-6);
}

TEST(UtmConversion, WebMercatorPixels)
{
  double lat = 1, lon = 1;
  PixelXYToLatLong(128, 127, 0, &lat, &lon);
  EXPECT_NEAR(lat, 0, 1e-12);
  EXPECT_NEAR(lon, 0, 1e-12);
  // Zone 0: a level-20 pixel, its x wrapped, its y counted from the bottom.
  const double size = 268435456.0;
  double lat1, lon1, lat2, lon2;
  // The size is 256 * 2^20 pixels. A quarter of it is 0.25 * 360 - 180 = -90 degrees, and taking
  // off one full width is a whole turn, so the longitude must come out the same.
  ConvertUTMtoLatLonDouble(size / 4, size / 2 + 1, &lat1, &lon1, 0);
  ConvertUTMtoLatLonDouble(size / 4 - size, size / 2 + 1, &lat2, &lon2, 0);
  EXPECT_NEAR(lon1, -90, 1e-9);
  EXPECT_DOUBLE_EQ(lon1, lon2);
  EXPECT_NEAR(lat1, 0, 1e-5);
  EXPECT_DOUBLE_EQ(Clip(5, 0, 3), 3);
  EXPECT_DOUBLE_EQ(Clip(-5, 0, 3), 0);
}
