// A running unit in simulation with no motor on its network: the simulated trolling motor stands
// in, found at once as a deployed Vespril with thrust 14 (shown as 7.0), its "Corvio Connected"
// note shown for about 5 s; "Stow Vespril" and "Deploy Vespril" on the power-key panel, as a
// person chooses them, move it through stowing to stowed and back, ten ticks each, with the
// propeller lockout following.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "unit_run.h"
#include "unit_screen.h"

namespace {

// The power-key panel's row of the motor's "Stow" or "Deploy" entry, after the rows the panel puts
// before it: with the propeller allowed and not locked out, the combined propeller row (a newer
// motor, 'IP30') and the propeller's own row, with its speed row on an older motor outside cruise
// control; then the trim row of a deployed Vespril on a newer motor.
int MotorRow(const unit_run::UnitProcess& unit)
{
  auto st = unit.Status("IPNE IPPL IPMS IP30 IPCA");
  const bool prop = st["IPNE"] == "1" && st["IPPL"] == "0", newer = st["IP30"] == "1";
  int row = 0;
  if (prop) row += (newer ? 1 : 0) + 1 + (!newer && st["IPCA"] != "1" ? 1 : 0);
  if (st["IPMS"] == "3" && newer) row += 1;
  return row;
}

// The panel opened (the power key opens it at once with 'SQCD'), Down to the motor's row and Right
// on it, until 'IPMS' leaves `from`; the panel is closed after each try. Where no try is taken,
// what the unit showed at each (panel<try>.png, taken before the panel is closed) and the items
// the panel's rows follow are kept for the reader, whose directory `kept` names.
bool ChooseMotorRow(const unit_run::UnitProcess& unit, const std::string& from, std::string* kept)
{
  std::vector<std::string> shots;
  for (int attempt = 0; attempt < 3; attempt++) {
    const int row = MotorRow(unit);
    if (unit.Key("power") != 0) return false;
    for (int i = 0; i < row; i++)
      if (unit.Key("south") != 0) return false;
    if (unit.Key("east") != 0) return false;
    const bool moved = unit_run::Within(20, [&] { return unit.Status("IPMS")["IPMS"] != from; });
    unit_run::UnitScreen shown;
    const std::string shot = "panel" + std::to_string(attempt) + ".png";
    if (!moved && unit_run::TakeScreenshot(unit, shot, &shown)) shots.push_back(shot);
    for (int i = 0; i < 2; i++) unit.Key("exit");
    if (moved) return true;
  }
  *kept = unit_run::KeepForReader(unit, "corvio-sim-panel", shots, "IPNE IPPL IPMS IPMT IP30 IPCA SOFC IPUF SVMS CMNU");
  return false;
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

  std::string kept;
  ASSERT_TRUE(ChooseMotorRow(unit, "3", &kept)) << "Stow Vespril; kept in " << kept << "\n" << unit.Log();
  EXPECT_EQ(unit.Status("IPMS")["IPMS"], "4") << "stowing";
  ASSERT_TRUE(unit.WaitForStatus("IPMS", "1")) << "stowed";
  EXPECT_EQ(unit.Status("IPPL")["IPPL"], "1") << "the propeller locked out";

  ASSERT_TRUE(ChooseMotorRow(unit, "1", &kept)) << "Deploy Vespril; kept in " << kept << "\n" << unit.Log();
  EXPECT_EQ(unit.Status("IPMS")["IPMS"], "2") << "deploying";
  ASSERT_TRUE(unit.WaitForStatus("IPMS", "3")) << "deployed";
  EXPECT_EQ(unit.Status("IPPL")["IPPL"], "0") << "the lockout ended";
  EXPECT_EQ(unit.Stop(), 2);
}
