// A running unit in simulation with no motor on its network: the simulated trolling motor stands
// in, found at once as a deployed Vespril with thrust 14 (shown as 7.0), its "Corvio Connected"
// note shown for about 5 s; "Stow Vespril" and "Deploy Vespril" on the power-key panel, as a
// person chooses them, move it through stowing to stowed and back, ten ticks each, with the
// propeller lockout following.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "power_panel.h"
#include "unit_run.h"

namespace {

// The motor's row of the power-key panel chosen (Right moving 'IPMS' from `from`); what failed,
// with the panel's last screenshot and the items its rows follow kept for the reader.
std::string ChooseMotorRow(const unit_run::UnitProcess& unit, const std::string& from)
{
  const auto item = [&](const std::string& k) { return unit.Status(k)[k]; };
  const std::string failed = power_panel::ChooseMotorRow(
      unit.root, [&](const std::string& k) { return unit.Key(k) == 0; }, item, [&] { return item("IPMS") != from; });
  if (failed.empty()) return "";
  return failed + "; kept in " +
         unit_run::KeepForReader(unit, "corvio-sim-panel", {"panel.png"}, "IPNE IPPL IPMS IPMT IP30 IPCA SOFC IPUF SVMS CMNU");
}

}  // namespace

TEST(CorvioSimUnit, TheSimulatedMotorIsFoundAndStowsAndDeploysFromThePowerKeyPanel)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "400", "nodisclaimer"}, true, "SQCD=1", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}, false), "") << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IPUF", "1")) << unit.Log();
  // The note is the navigation note (alarm 33), taken down by the navigation task's countdown.
  const auto alarm = [&] { return unit.Status("alarm")["alarm"]; };
  ASSERT_TRUE(unit_run::Within(30, [&] { return alarm() == "33"; })) << "the note \"Corvio Connected\"";
  const auto shown = std::chrono::steady_clock::now();
  auto st = unit.Status("IPMT IPMS IPPT IPPL itemclashes");
  EXPECT_EQ(st["IPMT"], "3");
  EXPECT_EQ(st["IPMS"], "3");
  EXPECT_EQ(st["IPPL"], "0");
  // thrust 14 answered by the simulated motor: 7.0, the propeller speed a float wherever it is
  // made (the panel's and the link's defaults), written and read
  EXPECT_EQ(st["IPPT"], "7");
  EXPECT_EQ(st["itemclashes"], "-");
  ASSERT_TRUE(unit_run::Within(60, [&] { return alarm() == "-1"; })) << "the note stays";
  EXPECT_GE(std::chrono::steady_clock::now() - shown, std::chrono::seconds(2)) << "the note went at once";
  ASSERT_TRUE(unit_run::SimulatedMotorNoteGone(unit.root));

  ASSERT_EQ(ChooseMotorRow(unit, "3"), "") << "Stow Vespril\n" << unit.Log();
  EXPECT_EQ(unit.Status("IPMS")["IPMS"], "4") << "stowing";
  ASSERT_TRUE(unit.WaitForStatus("IPMS", "1")) << "stowed";
  EXPECT_EQ(unit.Status("IPPL")["IPPL"], "1") << "the propeller locked out";

  ASSERT_EQ(ChooseMotorRow(unit, "1"), "") << "Deploy Vespril\n" << unit.Log();
  EXPECT_EQ(unit.Status("IPMS")["IPMS"], "2") << "deploying";
  ASSERT_TRUE(unit.WaitForStatus("IPMS", "3")) << "deployed";
  EXPECT_EQ(unit.Status("IPPL")["IPPL"], "0") << "the lockout ended";
  EXPECT_EQ(unit.Stop(), 2);
}
