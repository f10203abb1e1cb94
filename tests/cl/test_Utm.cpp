// UTM conversion: agreement with PROJ's cs2cs and GeographicLib's GeoConvert, zones and bands
// with the Norway and Svalbard exceptions, the inverse's refinement outside the own zone and its
// plausibility rules, and ellipsoid numbers outside the table.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "Utm.h"
#include "temp_dir.h"

namespace {

// Checks both conversion directions against outside tools and against fixed tables. The first test
// writes generated points to a temporary file, runs each tool on it, compares the forward results
// with the printed coordinates and then sends those coordinates through the inverse. The remaining
// tests need no tools: they cover the zone text, the zone and hemisphere arguments, positions far
// from the meridian, and ellipsoid numbers that must leave the outputs alone.
struct Geo {
  double lat, lon;
};

// popen gives a pipe in one direction, so the input goes through a file and the output through the
// pipe. If the file cannot be made or the pipe opened, the result is an empty string, which the
// caller notices as a missing line.
std::string RunTool(const std::string& cmd, const std::string& input)
{
  // mkstemp writes the real name over the X's in place, so tmpl points into path, which has to
  // stay unchanged until the unlink.
  std::string path = test_support::TempBase() + "/utm-XXXXXX";
  char* tmpl = path.data();
  const int fd = mkstemp(tmpl);
  if (fd < 0) return "";
  FILE* f = fdopen(fd, "w");
  fputs(input.c_str(), f);
  fclose(f);
  std::string out;
  if (FILE* p = popen((cmd + " < " + tmpl).c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  unlink(tmpl);
  return out;
}

// Points within 3 degrees of the central meridian of each zone, north and south.
std::vector<std::pair<int, Geo>> Spread()
{
  // zone * 6 - 183 is the central meridian: 9 for zone 32, -177 for zone 1. Six zones, seven
  // latitudes and five offsets give 210 points, and no longitude passes 180.
  std::vector<std::pair<int, Geo>> v;
  for (int zone : {1, 15, 31, 32, 44, 60})
    for (double lat : {-62.0, -35.5, -0.4, 0.3, 12.25, 47.9, 71.0})
      for (double off : {-2.95, -1.0, 0.0, 1.7, 2.99}) v.push_back({zone, {lat, zone * 6 - 183 + off}});
  return v;
}

TEST(Utm, ForwardAgreesWithProjAndGeographicLibAndTheInverseWithTheirOutput)
{
  const auto points = Spread();
  int compared = 0;
  for (int zone : {1, 15, 31, 32, 44, 60})
    for (int south = 0; south < 2; ++south) {
      // The same points in two orders: cs2cs reads longitude first here, GeoConvert latitude
      // first.
      std::string proj, geo;
      std::vector<Geo> mine;
      for (const auto& [z, g] : points) {
        if (z != zone || (g.lat < 0) != (south == 1)) continue;
        mine.push_back(g);
        char line[64];
        snprintf(line, sizeof line, "%.9f %.9f\n", g.lon, g.lat);
        proj += line;
        snprintf(line, sizeof line, "%.9f %.9f\n", g.lat, g.lon);
        geo += line;
      }
      const std::string z = std::to_string(zone);
      std::istringstream p(RunTool("cs2cs +proj=longlat +ellps=WGS84 +to +proj=utm +zone=" + z + (south ? " +south" : "") +
                                   " +ellps=WGS84 -f %.4f",
                               proj));
      std::istringstream q(RunTool("GeoConvert -u -z " + z + " -p 3", geo));
      for (const Geo& g : mine) {
        double pe, pn, pz, ge, gn;
        std::string gz;
        ASSERT_TRUE(p >> pe >> pn >> pz) << "cs2cs gave no line for zone " << zone;
        ASSERT_TRUE(q >> gz >> ge >> gn) << "GeoConvert gave no line for zone " << zone;
        double n = 0, e = 0;
        LLtoUTM(UTM_WGS84, g.lat, g.lon, &n, &e, zone, nullptr, south ? 0 : 1);
        EXPECT_NEAR(pe, e, 0.05) << g.lat << " " << g.lon;
        EXPECT_NEAR(pn, n, 0.05) << g.lat << " " << g.lon;
        EXPECT_NEAR(ge, e, 0.05) << g.lat << " " << g.lon;
        EXPECT_NEAR(gn, n, 0.05) << g.lat << " " << g.lon;
        for (const auto& [E, N] : {std::pair{pe, pn}, std::pair{ge, gn}}) {
          double lat = 0, lon = 0;
          UTMtoLL(UTM_WGS84, N, E, zone, south ? 0 : 1, &lat, &lon);
          // Degrees become metres at 111320 per degree, with longitude shrunk by the cosine of the
          // latitude: at 60 degrees one degree of it is 55660 m.
          const double dy = (lat - g.lat) * 111320.0, dx = (lon - g.lon) * 111320.0 * cos(g.lat * M_PI / 180);
          EXPECT_LT(sqrt(dx * dx + dy * dy), 0.05) << g.lat << " " << g.lon;
        }
        ++compared;
      }
    }
  // Shows that the filter left no point out: each zone has 20 northern and 15 southern ones.
  EXPECT_EQ((int)points.size(), compared);
}

TEST(Utm, OwnZonesAndBands)
{
  struct Case {
    double lat, lon;
    const char* text;
  } cases[] = {
      {60, 5, "32V"},    {55.9, 5, "31U"}, {64, 5, "31W"},   {75, 10, "33X"},  {75, 8.99, "31X"},
      {75, 9, "33X"},    {75, 21, "35X"},  {75, 32.99, "35X"}, {75, 33, "37X"}, {75, 41.99, "37X"},
      {75, 42, "38X"},   {85, 10, "32Z"},  {-81, 10, "32Z"}, {-80, 10, "32C"}, {84, 10, "32X"},
      {0, 0, "31N"},     {-0.1, 0, "31M"}, {40, 190, "2T"},
  };
  for (const Case& c : cases) {
    char text[4] = "";
    double n = 0, e = 0;
    // Zone 31 is passed for every row, so the expected texts show that the text names the point's
    // own zone and not the argument.
    EXPECT_EQ(0, LLtoUTM(UTM_WGS84, c.lat, c.lon, &n, &e, 31, text, 1));
    EXPECT_STREQ(c.text, text) << c.lat << " " << c.lon;
  }
}

TEST(Utm, TheZoneArgumentSetsTheMeridianAndTheHemisphereTheFalseNorthing)
{
  double n31, e31, n32, e32, ns, es;
  LLtoUTM(UTM_WGS84, 60, 3, &n31, &e31, 31, nullptr, 1);
  LLtoUTM(UTM_WGS84, 60, 3, &n32, &e32, 32, nullptr, 1);
  EXPECT_NEAR(500000, e31, 1e-6);  // on zone 31's meridian, whatever its own zone (32)
  // Zone 32's meridian is 9 E, 6 degrees away, which is roughly 334 km at this latitude: the
  // easting comes out near 166000.
  EXPECT_LT(e32, 500000 - 100000);
  LLtoUTM(UTM_WGS84, 60, 3, &ns, &es, 31, nullptr, 0);
  EXPECT_NEAR(n31 + 10000000, ns, 1e-6);
  LLtoUTM(UTM_WGS84, 60, 3, &ns, &es, 31, nullptr, -5);
  EXPECT_NEAR(n31 + 10000000, ns, 1e-6);
}

TEST(Utm, InverseRefinesOutsideTheZoneAndFollowsItsPlausibilityRules)
{
  // 5 degrees outside zone 32, north and south: back to within 5 cm after refinement
  for (const Geo& g : {Geo{47.0, 9.0 + 8.0}, Geo{-38.0, 9.0 - 8.0}, Geo{68.5, 9 + 7.9}}) {
    const int hemi = g.lat < 0 ? 0 : 1;
    double n = 0, e = 0, lat = 0, lon = 0, n2 = 0, e2 = 0;
    LLtoUTM(UTM_WGS84, g.lat, g.lon, &n, &e, 32, nullptr, hemi);
    UTMtoLL(UTM_WGS84, n, e, 32, hemi, &lat, &lon);
    LLtoUTM(UTM_WGS84, lat, lon, &n2, &e2, 32, nullptr, hemi);
    EXPECT_LT(hypot(n2 - n, e2 - e), 0.05) << g.lat << " " << g.lon;
  }
  // A negative tolerance marks a row that is held to bounds, not to its lat and lon.
  struct Case {
    const char* what;
    double northing, easting;
    int hemisphere;
    double lat, lon, tolerance;
  } cases[] = {
      // the longitude offset beyond 70 degrees: the series is not trusted, the answer starts at 60 N
      {"far east", 6000000, 9.0e6, 1, 60, 9, -1},
      // northern hemisphere but a southern latitude: the series result unrefined
      {"south in the north", -6000000, 500000, 1, -54.1, 9, 0.1},
      {"north in the south", 16000000, 500000, 0, 54.1, 9, 0.1},
      {"beyond the pole", 10500000, 500000, 1, 94.5, 9, 1.0},
      {"on the meridian", 5000000, 500000, 1, 45.1, 9, 0.1},
  };
  // With hemisphere 0 the northing has 10000000 in it, so 16000000 means 6000000 north of the
  // equator, as far as the -6000000 row lies south of it.
  for (const Case& c : cases) {
    double lat = 0, lon = 0;
    UTMtoLL(UTM_WGS84, c.northing, c.easting, 32, c.hemisphere, &lat, &lon);
    EXPECT_TRUE(isfinite(lat) && isfinite(lon)) << c.what;
    if (c.tolerance > 0) {
      EXPECT_NEAR(c.lat, lat, c.tolerance) << c.what;
      EXPECT_NEAR(c.lon, lon, c.tolerance) << c.what;
    } else {
      EXPECT_LE(lat, 90.0) << c.what;  // refined from 60 N on the meridian, clamped to the zone's half sphere
      EXPECT_LE(fabs(lon - 9), 90.0) << c.what;
    }
  }
}

TEST(Utm, EllipsoidNumbersOutsideTheTableLeaveTheOutputs)
{
  for (int ellipsoid : {0, -1, 24, 1000}) {
    double n = 7, e = 8, lat = 9, lon = 10;
    char text[4] = "ab";
    // 0 comes back here as it does for a good conversion, so the outputs are what tells the two
    // apart.
    EXPECT_EQ(0, LLtoUTM(ellipsoid, 50, 9, &n, &e, 32, text, 1));
    UTMtoLL(ellipsoid, 5000000, 500000, 32, 1, &lat, &lon);
    EXPECT_EQ(7, n);
    EXPECT_EQ(8, e);
    EXPECT_STREQ("ab", text);
    EXPECT_EQ(9, lat);
    EXPECT_EQ(10, lon);
  }
  // another ellipsoid of the table: the International one's larger radius gives a larger northing
  double nw, ew, ni, ei;
  // Longitude 9 is zone 32's meridian, where the easting is 500000 for both ellipsoids, so the
  // northing is what can differ.
  LLtoUTM(UTM_WGS84, 50, 9, &nw, &ew, 32, nullptr, 1);
  LLtoUTM(14, 50, 9, &ni, &ei, 32, nullptr, 1);
  EXPECT_GT(ni, nw);
}

}  // namespace
