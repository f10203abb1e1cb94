// The system status page of the running unit, chosen from the start-up options: it shows the
// supply voltage the unit measures, and VIEW steps only through the diagnostic pages there are.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

const char* const kDiagnosticState = "7";
const char* const kSystemStatusView = "151";
const char* const kAccessoryView = "153";

bool VoltsNear(const std::string& text, double volts) { return !text.empty() && text != "-" && std::abs(atof(text.c_str()) - volts) < 0.06; }

}  // namespace

TEST(SystemStatusUnit, ShowsTheSupplyVoltageAndStaysOnItsPagesWithView)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "south", "south", "east"}), "") << unit.Log();  // "System Status"
  ASSERT_TRUE(unit.WaitForStatus("state", kDiagnosticState)) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("view", kSystemStatusView)) << unit.Log();

  // The stand-in processor's supply input reads 13.0 V until told otherwise.
  EXPECT_TRUE(unit_run::Within(60, [&] { return VoltsNear(unit.Status("IVLT")["IVLT"], 13.0); }))
      << "IVLT " << unit.Status("IVLT")["IVLT"] << unit.Log();
  ASSERT_EQ(unit.Hostctl("adc battery 12.6 >/dev/null"), 0);
  EXPECT_TRUE(unit_run::Within(60, [&] { return VoltsNear(unit.Status("IVLT")["IVLT"], 12.6); }))
      << "IVLT " << unit.Status("IVLT")["IVLT"] << unit.Log();

  // Without a position fix VIEW steps between this page and the accessory page only.
  ASSERT_EQ(unit.Key("view"), 0);
  EXPECT_EQ(unit.SettledView(), kAccessoryView) << unit.Log();
  ASSERT_EQ(unit.Key("view"), 0);
  EXPECT_EQ(unit.SettledView(), kSystemStatusView) << unit.Log();
  EXPECT_EQ(unit.Stop(), 2);
  EXPECT_EQ(unit.Log().find("runtime error"), std::string::npos);
}
