// The unit in simulation sails its simulated boat from the seeded start: east at about 2.5 m a
// second at first, the course turning north towards the first corner of the square, as the
// position items read from outside show.
#include <gtest/gtest.h>

#include <math.h>

#include <string>

#include "unit_run.h"

namespace {

struct OwnFix {
  double y = 0, x = 0, heading = 0;
  bool ok = false;
};

OwnFix Read(const unit_run::UnitProcess& unit)
{
  auto s = unit.Status("ILAT ILON IHDG");
  OwnFix f;
  if (!s.count("ILAT") || !s.count("ILON") || !s.count("IHDG")) return f;
  f.y = atof(s["ILAT"].c_str());
  f.x = atof(s["ILON"].c_str());
  f.heading = atof(s["IHDG"].c_str());
  f.ok = true;
  return f;
}

TEST(NavigationUnit, SimulatedBoatLeavesTheSeededStartEastThenTurnsNorth)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const long startY = 4100000, startX = -9000000;  // near 34.7 N, 80.8 W
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true,
                             "SNLT=" + std::to_string(startY) + " SNLN=" + std::to_string(startX), true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  // The boat starts on the seed and moves off it.
  OwnFix first;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    first = Read(unit);
    return first.ok && (first.y != startY || first.x != startX) && fabs(first.x - startX) < 2000 && fabs(first.y - startY) < 2000;
  })) << unit.Log();
  // A few seconds on: the way made, in ground metres, is about 2.5 m for every second.
  const double k = 1.0 / cos(2.0 * atan(exp(startY / 6378388.0)) - M_PI / 2.0);  // Mercator metres per metre
  const time_t t0 = time(nullptr);
  OwnFix later;
  ASSERT_TRUE(unit_run::Within(60, [&] {
    later = Read(unit);
    return later.ok && time(nullptr) - t0 >= 6;
  }));
  const double seconds = (double)(time(nullptr) - t0);
  const double way = hypot(later.x - first.x, later.y - first.y) / k;
  EXPECT_GT(way, 1.5 * (seconds - 2)) << way << " m in " << seconds << " s";
  EXPECT_LT(way, 2.6 * (seconds + 2)) << way << " m in " << seconds << " s";
  EXPECT_GT(first.x, startX) << "the first way is east";
  // The course turns from east to north towards the first aim, 1000 m north of the start.
  ASSERT_TRUE(unit_run::Within(90, [&] {
    const OwnFix f = Read(unit);
    return f.ok && (f.heading < 10 || f.heading > 350) && f.y > startY;
  })) << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
}

}  // namespace
