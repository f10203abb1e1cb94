// The simulated boat as gpsd sees it: the unit in simulation repeats its position on port 2 (a
// pseudo-terminal), and gpsd, fed those bytes, reports fixes that leave the seeded start at
// about 2.5 m a second. The boat turns from east to north within the 20-second acquisition
// period before the output starts: its first reported fix lies east of the start, and from
// there on it heads north.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>

#include <string>

#include "gpsd_reports.h"
#include "uart_fixture.h"
#include "unit_run.h"

namespace {

const double kEarth = 6378388.0;  // the sphere of the chart metres
// Chart metres northward are those of the reduced latitude: tan(reduced) = tan(lat) * 0.99328...
const double kLatExpansion = 1.0067642927;

int Count(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// Metres on the ground from a to b (equirectangular: a few kilometres at most).
double Metres(double lat1, double lon1, double lat2, double lon2)
{
  const double k = M_PI / 180.0, r = 6371000.0;
  const double x = (lon2 - lon1) * k * cos((lat1 + lat2) * k / 2), y = (lat2 - lat1) * k;
  return r * hypot(x, y);
}

TEST(NavigationGpsdUnit, GpsdFollowsTheSimulatedBoatFromTheSeedEastThenNorth)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  if (!gpsd_test::Installed()) GTEST_SKIP() << "gpsfake (gpsd-clients) is not installed";
  const long startY = 4100000, startX = -9000000;  // chart metres, near 34.7 N, 80.8 W
  const double startLat = atan(tan(2.0 * atan(exp(startY / kEarth)) - M_PI / 2) * kLatExpansion) * 180.0 / M_PI;
  const double startLon = startX / kEarth * 180.0 / M_PI;
  uart_test::Pty port2;
  unit_run::UnitProcess unit({"quit_sec", "300", "nodisclaimer"}, true,
                             "SNLT=" + std::to_string(startY) + " SNLN=" + std::to_string(startX) +
                                 " SLTZ=0 SDST=0 SNOE=1",
                             true, [&](const std::string& root) {
                               mkdir((root + "/dev").c_str(), 0755);
                               port2.Open(root, "/dev/ttyO3");
                             });
  ASSERT_GE(port2.master, 0);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  // Twenty seconds of output from the end of the acquisition period (an RMC every two).
  std::string out;
  for (int s = 0; s < 200 && Count(out, "$INRMC,") < 12; s++) out += port2.Read(65536, 1000);
  EXPECT_EQ(unit.Stop(), 2);
  port2.Close();

  std::vector<gpsd_test::Tpv> fixes;
  for (const gpsd_test::Tpv& t : gpsd_test::Reports(out))
    if (!isnan(t.lat) && !isnan(t.speed) && !isnan(t.track)) fixes.push_back(t);
  ASSERT_GE(fixes.size(), 8u) << out.substr(0, 3000);
  const gpsd_test::Tpv& first = fixes.front();
  const gpsd_test::Tpv& last = fixes.back();
  // The way east is behind: the first fix is east of the seed, within the seconds sailed.
  const double east = Metres(startLat, startLon, startLat, first.lon);
  EXPECT_GT(first.lon, startLon);
  EXPECT_GT(east, 5.0);
  EXPECT_LT(Metres(startLat, startLon, first.lat, first.lon), 2.6 * 90) << "far from the seed";
  // North from there at about 2.5 m a second.
  double previousLat = startLat;
  for (const gpsd_test::Tpv& t : fixes) {
    EXPECT_NEAR(2.5, t.speed, 0.5) << "at " << t.time;
    EXPECT_TRUE(t.track < 10 || t.track > 350) << t.track << " at " << t.time;
    EXPECT_GE(t.lat, previousLat) << "at " << t.time;
    previousLat = t.lat;
  }
  const double way = Metres(first.lat, first.lon, last.lat, last.lon);
  EXPECT_LT(way, 2.6 * (double)(last.time - first.time + 2)) << way << " m";
  EXPECT_GT(way, 2.0 * (double)(last.time - first.time - 2)) << way << " m";
}

}  // namespace
