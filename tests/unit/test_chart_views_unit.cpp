// The unit in simulation detects its position source: the navigation readouts appear in the
// settings, the one-second navigation update runs, and the VIEW key reaches the chart view, as
// korvel-hostctl status shows from outside.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "unit_run.h"

namespace {

TEST(ChartViewsUnit, AfterDetectionTheReadoutsExistAndViewReachesTheChart)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();  // "Simulator"
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  // The readout items of the navigation values, written at detection.
  for (const char* key : {"BHDG", "QDTG", "QTOC", "ITTG"}) ASSERT_TRUE(unit.WaitForStatus(key, "*")) << key << unit.Log();
  // The simulated date-time still advances, one second a second.
  const long t0 = atol(unit.Status("IDTM")["IDTM"].c_str());
  ASSERT_TRUE(unit_run::Within(30, [&] { return atol(unit.Status("IDTM")["IDTM"].c_str()) >= t0 + 2; })) << unit.Log();

  // VIEW steps through the views the unit has; the chart view is among them now.
  EXPECT_TRUE(unit.StepToView("43")) << "the chart view (43) is not among the views" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(unit.Log().find("AddressSanitizer"), std::string::npos);
}

}  // namespace
