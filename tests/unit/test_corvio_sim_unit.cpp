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

// The power-key panel over the view: the grey box of its rows between black edges across row
// 200, `left` and `right` (its rows' highlight frame runs down inside the left edge), above the
// notification bar along the bottom.
struct Panel {
  bool shown = false;
  int left = -1, right = -1;
};
Panel PanelOn(const unit_run::UnitScreen& s)
{
  static const unsigned char grey[3] = {90, 89, 90}, black[3] = {0, 0, 0};
  Panel p;
  if (s.width != 800 || s.height != 480) return p;
  for (int x : {5, 600, 795})
    if (!s.Same(x, 470, grey)) return p;
  for (int x = 0; x + 1 < 800 && p.left < 0; x++)
    if (s.Same(x, 200, black) && s.Same(x + 1, 200, grey)) p.left = x;
  for (int x = p.left + 1; p.left >= 0 && x < 800 && p.right < 0; x++)
    if (s.Same(x, 200, black)) p.right = x;
  p.shown = p.right - p.left > 200;
  return p;
}

// The panel's picture between its edges above the bottom bar, unchanged from `a` to `b`.
bool SamePanel(const unit_run::UnitScreen& a, const unit_run::UnitScreen& b, const Panel& p)
{
  if (a.width != b.width || a.height != b.height || a.width == 0) return false;
  for (int y = 0; y < 446; y++)
    for (int x = p.left; x <= p.right; x++)
      if (!a.Same(x, y, b.at(x, y))) return false;
  return true;
}

// The top of the highlighted row's gold frame inside the panel's left edge; -1 for none.
int HighlightTop(const unit_run::UnitScreen& s, const Panel& p)
{
  static const unsigned char gold[3] = {255, 186, 33};
  for (int y = 0; p.shown && y < 446; y++)
    if (s.Same(p.left + 2, y, gold)) return y;
  return -1;
}

// The panel opened by the power key (at once with 'SQCD'), Down to the motor's row and Right on
// it, each key pressed once and its sign awaited: the panel drawn and its keys taken by the
// keyboard task (it asks for them by mail before it is drawn), each Down moving the panel's
// picture, Right moving 'IPMS' from `from`. Then EXIT until the panel has closed: the first takes
// the highlight back to the top row when it is lower, the next closes it. What failed, "" when
// none did; a screenshot of the panel at a failure (panel.png) and the items the panel's rows
// follow are kept for the reader, in the directory named after it.
std::string ChooseMotorRow(const unit_run::UnitProcess& unit, const std::string& from)
{
  unit_run::UnitScreen s;
  Panel panel;
  const auto shot = [&] { return unit_run::TakeScreenshot(unit, "panel.png", &s) && ((panel = PanelOn(s)), true); };
  const auto failed = [&](const std::string& what) {
    return what + "; kept in " +
           unit_run::KeepForReader(unit, "corvio-sim-panel", {"panel.png"}, "IPNE IPPL IPMS IPMT IP30 IPCA SOFC IPUF SVMS CMNU");
  };
  const int row = MotorRow(unit);
  if (!unit_run::PressOnce(unit, "power", [&] { return shot() && panel.shown; })) return failed("no panel");
  if (!unit_run::Within(30, [&] { return unit.Status("pending:TKBD")["pending:TKBD"] == "0"; }))
    return failed("the keyboard task does not take the panel's keys");
  for (int i = 0; i < row; i++) {
    unit_run::UnitScreen before;
    if (!unit_run::TakeStillScreenshot(unit, "before.png", &before,
                                       [&](const unit_run::UnitScreen& a, const unit_run::UnitScreen& b) { return SamePanel(a, b, panel); }))
      return failed("the panel never holds still");
    if (!unit_run::PressOnce(unit, "south", [&] { return shot() && panel.shown && !SamePanel(s, before, panel); }))
      return failed("Down " + std::to_string(i) + " does not move the highlight");
  }
  if (!unit_run::PressOnce(unit, "east", [&] { return unit.Status("IPMS")["IPMS"] != from; }))
    return failed("Right on row " + std::to_string(row) + " leaves IPMS " + from);
  for (int i = 0; i < 2 && shot() && panel.shown; i++) {
    const int top = HighlightTop(s, panel);
    if (!unit_run::PressOnce(unit, "exit", [&] { return shot() && (!panel.shown || HighlightTop(s, panel) != top); }))
      return failed("EXIT " + std::to_string(i) + " neither closes the panel nor moves its highlight");
  }
  return shot() && !panel.shown ? "" : failed("the panel stays");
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
