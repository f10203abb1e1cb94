// The running unit in a 16-bit language (22), built with the sanitizers: the start-up screens,
// the sonar views with their labels, the Swiftel menu and every tab of the main menu with the
// sub-menus its rows open are walked with the keys a person would press. Any text read past
// its end stops the unit with a sanitizer report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <initializer_list>
#include <string>

#include "unit_run.h"

namespace {

// Keys tapped on the keypad FIFO at a brisk person's pace (hundreds of them: a process per key
// would take minutes), each once the unit has taken the tap before: the key reader keeps no
// backlog, and two keys between two of its polls would be one or none.
struct WideUnit : unit_run::UnitProcess {
  using UnitProcess::UnitProcess;
  int fifo = -1;
  ~WideUnit()
  {
    if (fifo >= 0) close(fifo);
  }
  void Tap(const char* key)
  {
    if (fifo < 0) fifo = HP_KEYS_nOpenFifo((root + HP_KEYS_acDevice).c_str());
    ASSERT_GE(fifo, 0);
    const int code = HP_KEYS_nCode(key);
    ASSERT_GE(code, 0) << key;
    ASSERT_EQ(HP_KEYS_eSendTaken(fifo, code, HP_KEY_TAP, (root + "/tmp/korvel-status").c_str(), 30000), HP_KEY_TAKEN)
        << key << ": not taken by the unit";
    usleep(60 * 1000);
    ASSERT_TRUE(unit_run::Within(300, [&] { return MenuBacklog() < 64; })) << "the menu task never caught up";
  }
  // The records waiting in the menu task's mailbox (the keys' among them): on a loaded PC the
  // tasks that rebuild their menus at each view can leave it thousands behind, so the walk waits
  // for it to catch up rather than queue keys behind them. 1000000 without an answer.
  int MenuBacklog()
  {
    const std::string n = Status("pending:TMNU")["pending:TMNU"];
    return n.empty() || n == "-" ? 1000000 : atoi(n.c_str());
  }
  void Taps(std::initializer_list<const char*> keys)
  {
    for (const char* k : keys) Tap(k);
  }
};

bool Clean(const std::string& log)
{
  return log.find("runtime error") == std::string::npos && log.find("AddressSanitizer") == std::string::npos;
}

}  // namespace

TEST(WideLanguageUnit, MenusViewsAndStartScreensInLanguage22)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // The chart + 2-D view off ('SVCO'), so that the unit settles in the full 2-D view.
  WideUnit unit({"quit_sec", "900"}, true, "SLNS=1 SLNG=22 SVCO=0", true);  // with the disclaimer: every start-up screen
  // The transducer check done: the start-up task takes keys.
  ASSERT_TRUE(unit_run::Within(60, [&] {
    const std::string v = unit.Status("ITXD")["ITXD"];
    return v == "0" || v == "1";
  })) << unit.Log();
  // The options menu: simulation; then the disclaimer it shows, which any key takes away.
  unit.Taps({"menu", "south", "east", "exit"});
  ASSERT_TRUE(unit.WaitForStatus("state", "4")) << "simulation" << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("view", "21")) << "the 2-D sonar view" << unit.Log();

  // The Swiftel menu of the sonar view, each row stepped both ways.
  unit.Tap("menu");
  for (int row = 0; row < 12; row++) unit.Taps({"east", "west", "south"});
  unit.Taps({"exit", "exit"});

  // Every tab of the main menu, each row's sub-menu opened and closed again.
  unit.Taps({"menu", "menu"});
  for (int tab = 0; tab < 9; tab++) {
    for (int row = 0; row < 10; row++) unit.Taps({"south", "east", "exit"});
    for (int row = 0; row < 10; row++) unit.Tap("north");
    unit.Tap("east");
  }
  unit.Taps({"exit", "exit", "exit"});

  // Each sonar view the view key offers, with its labels drawn.
  for (int view = 0; view < 10; view++) unit.Taps({"view", "south", "view"});
  unit.Taps({"exit", "exit"});

  // Every key was taken in turn: once the menu task has caught up and the last exits have closed
  // every menu, a menu opened by one more key shows that the walk is behind the unit, which must
  // have lived through it and stop cleanly.
  ASSERT_TRUE(unit_run::Within(300, [&] { return unit.MenuBacklog() < 8; })) << "the menu task never caught up"
                                                                             << unit.Log();
  const auto menu = [&] { return unit.Status("CMNU")["CMNU"]; };
  if (!unit_run::Within(30, [&] { return menu() == "0"; })) {
    ASSERT_TRUE(unit_run::ExitMenus(unit)) << "a menu stays open" << unit.Log();
  }
  ASSERT_TRUE(unit_run::PressOnce(unit, "menu", [&] { return menu() != "0" && menu() != "-"; }))
      << "no menu after the walk" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2) << "the unit lived through the walk" << unit.Log();
  EXPECT_TRUE(Clean(unit.Log())) << unit.Log();
}
