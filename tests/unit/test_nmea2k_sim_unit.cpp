// NMEA 2000 in the running unit's simulation: task 57 makes the values of its built-in devices,
// and the engine RPM of ENG2000 instance 0 (engine 1) climbs by 10 a second from 0 towards
// 3000, as korvel-hostctl status reads it from the NMEA 2000 store.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>
#include <time.h>

#include <string>
#include <vector>

#include "unit_run.h"

namespace {

const char kEngine1Rpm[] = "n2k:24";  // DI_ENGINE0_RPM

double Seconds()
{
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

TEST(Nmea2kSimulationUnit, TheFirstEngineRpmClimbsByTenASecond)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << "simulation" << unit.Log();

  // Readings as they come, each with the time it was read.
  std::vector<std::pair<double, double>> seen;
  const auto read = [&] {
    const std::string v = unit.Status(kEngine1Rpm)[kEngine1Rpm];
    if (v.empty() || v == "-" || v == "missing") return false;
    seen.push_back({Seconds(), atof(v.c_str())});
    return true;
  };
  ASSERT_TRUE(unit_run::Within(60, read)) << "no engine RPM in the NMEA 2000 store" << unit.Log();
  const double firstAt = seen[0].first, first = seen[0].second;
  ASSERT_TRUE(unit_run::Within(60, [&] { return read() && seen.back().second >= first + 30; }))
      << "the RPM does not climb from " << first;
  for (const auto& s : seen) {
    EXPECT_EQ(0, fmod(s.second, 10)) << "steps of 10: " << s.second;
    EXPECT_LE(s.second, 3000);
  }
  // Never faster than 10 a second (a loaded machine may only make it slower), one step of slack
  // for where the first reading fell within its second.
  const auto& last = seen.back();
  EXPECT_LE(last.second - first, 10 * (last.first - firstAt) + 10) << "faster than 10 a second";
  for (size_t i = 1; i < seen.size(); i++) EXPECT_GE(seen[i].second, seen[i - 1].second) << "the climb fell back";
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}

}  // namespace
