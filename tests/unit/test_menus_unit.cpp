// The menus of the running unit in simulation, as a new owner meets them: every item the tasks
// register at start finds its menu (an item that comes before its menu waits for it), and the
// view key held opens the view selection, which EXIT closes on the same view, leaving VIEW and
// EXIT working; a GoTo press held into a man-overboard closes the GoTo menu it opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared_unit.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

// A unit chosen into Simulator that has its simulated position: the navigation task has then
// registered the tabs that come with the first fix.
std::string StartInSimulation(unit_run::UnitProcess& unit)
{
  const std::string failed = unit.ChooseStartOption({"south", "east"});
  if (!failed.empty()) return failed;
  if (!unit.WaitForStatus("state", "4")) return "no simulation";
  if (!unit.WaitForStatus("ILAT", "*")) return "no simulated position";
  if (unit.SettledView().empty()) return "no view holds";
  return "";
}

// The cases after the first need no fresh start: they share one unit in simulation, each from
// its start view (no menu open).
class MenusUnit : public unit_run::SharedUnitSuite<MenusUnit> {
 public:
  static unit_run::SharedUnit& Shared()
  {
    static std::string startView;
    static unit_run::SharedUnit shared(
        [] { return std::make_unique<unit_run::UnitProcess>(std::vector<std::string>{"quit_sec", "400", "nodisclaimer"}, true, "", true); },
        [](unit_run::UnitProcess& unit) {
          const std::string failed = StartInSimulation(unit);
          startView = unit.SettledView();
          return failed;
        },
        [](const unit_run::UnitProcess& unit) -> std::string {
          const auto st = unit.Status("CMNU");
          if (st.count("CMNU") == 0 || st.at("CMNU") != "0") return "a menu is open";
          const std::string view = unit.SettledView();
          return view == startView ? "" : "view " + view + ", not " + startView;
        });
    return shared;
  }
};

TEST_F(MenusUnit, NoRegistrationIsDroppedAtStart)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "", true);
  ASSERT_EQ(StartInSimulation(unit), "") << unit.Log();
  // Every view once: the views' panes announce their Swiftel menus as their layers register.
  const std::string first = unit.Status()["view"];
  for (int i = 0; i < 40; i++) {
    const std::string before = unit.Status()["view"];
    ASSERT_EQ(unit.Key("view"), 0);
    ASSERT_TRUE(unit_run::Within(20, [&] { return unit.Status()["view"] != before; })) << unit.Log();
    if (unit.SettledView() == first) break;
  }
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  const std::string log = unit.Log();
  EXPECT_EQ(log.find("dropped"), std::string::npos) << log;
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
}

TEST_F(MenusUnit, AViewHoldOpensTheViewSelectionAndLeavesViewAndExitWorking)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  const std::string view = unit.SettledView();
  // Held until the hold's click sounds (the view selection is asked for at one second).
  const size_t sounds = unit_run::ReadBuzzer(unit).size();
  ASSERT_EQ(unit.Key("view", "down"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit_run::ReadBuzzer(unit).size() > sounds; })) << "no click";
  ASSERT_EQ(unit.Key("view", "up"), 0);
  EXPECT_TRUE(unit_run::Within(20, [&] { return unit.Status("CMNU")["CMNU"] != "0"; })) << "no view selection";
  // EXIT closes the selection on the view the hold began on.
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.Status("CMNU")["CMNU"] == "0"; })) << unit.Log();
  EXPECT_EQ(unit.SettledView(), view) << "the hold or its closing steps the view";
  // VIEW steps on, EXIT steps back.
  ASSERT_TRUE(unit_run::PressOnce(unit, "view", [&] { return unit.Status()["view"] != view; })) << unit.Log();
  const std::string next = unit.SettledView();
  EXPECT_NE(next, view);
  ASSERT_TRUE(unit_run::PressOnce(unit, "exit", [&] { return unit.Status()["view"] != next; })) << unit.Log();
  EXPECT_EQ(unit.SettledView(), view);
  // left at its start view for the next case; its stop is checked when the suite ends
}

TEST_F(MenusUnit, AGoToPressHeldIntoAManOverboardClosesTheGoToMenu)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess* shared = ForCase();
  ASSERT_NE(shared, nullptr);
  unit_run::UnitProcess& unit = *shared;
  ASSERT_EQ(unit.Key("goto", "down"), 0);
  ASSERT_TRUE(unit_run::Within(30, [&] { return unit.Status("CMNU")["CMNU"] != "0"; })) << "no GoTo menu";
  ASSERT_TRUE(unit_run::Within(30, [&] { const std::string x = unit.Status("MOBX")["MOBX"];
    return x != "" && x != "-";
  })) << "no MOB";
  ASSERT_EQ(unit.Key("goto", "up"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return unit.Status("CMNU")["CMNU"] == "0"; })) << "the GoTo menu stays";
  EXPECT_EQ(unit.Status("INIP")["INIP"], "1");
  // the man overboard stays: the unit ends here, stopping cleanly
  Shared().End();
}

}  // namespace
