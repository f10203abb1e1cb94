// The unit as a process: its first line, its exit statuses and where it may write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "unit_run.h"

using unit_run::UnitProcess;

TEST(Ornax, QuitTimeStopsTheUnitWithFourAfterTheDumps)
{
  // The two-second limit ends the run by itself; the 120 seconds given to Wait only bound start-up
  // and the dumps.
  UnitProcess run({"quit_sec", "2", "nodisclaimer"});
  EXPECT_EQ(run.Wait(120), 4);
  std::string log = run.Log();
  // The cut at '\n' keeps the '\r' before it, which the expected text below includes.
  std::string first = log.substr(0, log.find('\n'));
  EXPECT_NE(first.find(" 74 MAINTHREAD ORNAX7_CHIRP_GPS_ETH start\r"), std::string::npos) << first;
  EXPECT_NE(log.find("T_STARTUP_vMain: LWP ID"), std::string::npos);
  EXPECT_NE(log.find("task information (74 total)"), std::string::npos);
  EXPECT_NE(log.find("quit seconds expired"), std::string::npos);
  EXPECT_NE(log.find("exit from file ./Working/LSVC/l_utils line #314 status 4"), std::string::npos);
  struct stat st;
  EXPECT_EQ(stat((run.root + "/usr/korvel").c_str(), &st), 0) << "data directory under the host root";
}

TEST(Ornax, BadCommandLinesStopWithOne)
{
  // args[0] labels a failure, so a case needs at least one argument; text may stand anywhere in
  // the log.
  struct Case {
    std::vector<std::string> args;
    const char* text;
  } cases[] = {
      {{"bogus"}, "invalid argument bogus"},
      {{"quit_sec"}, "specifier required for argument quit_sec"},
      {{"task_flush"}, "start-up task disabled"},
  };
  for (const Case& c : cases) {
    UnitProcess run(c.args);
    EXPECT_EQ(run.Wait(60), 1) << c.args[0];
    EXPECT_NE(run.Log().find(c.text), std::string::npos) << run.Log();
  }
}

TEST(Ornax, TerminationSignalStopsWithTwo)
{
  // The long quit time is only a fallback: if it ran out, the status would be 4, not 2.
  UnitProcess run({"quit_sec", "240"});
  // Signalled before start-up is over, the unit might never log the last task's line checked
  // below.
  ASSERT_TRUE(run.WaitRunning()) << run.Log();
  // unshare execs the unit itself, so the pid is the unit's.
  EXPECT_EQ(run.Stop(), 2) << run.Log();
  EXPECT_NE(run.Log().find("status 2"), std::string::npos);
  EXPECT_NE(run.Log().find("T_QUANDEL_NETWORKING_vMain: LWP ID"), std::string::npos) << "the last task of the start order ran";
}

TEST(Ornax, WatchdogStopsASilentUnitWithThree)
{
  // If the watchdog stayed quiet, the quit time would end the unit with 4 inside the wait, so the
  // test fails on the status.
  UnitProcess run({"debug_sec", "1", "quit_sec", "60"});
  EXPECT_EQ(run.Wait(120), 3) << run.Log();
  EXPECT_NE(run.Log().find("after sleep"), std::string::npos);
}

// Two units on one host root would overwrite each other's settings: the second stops at once.
TEST(Ornax, SecondUnitOnTheSameRootStopsWithOne)
{
  UnitProcess first({"quit_sec", "60", "nodisclaimer"});
  ASSERT_TRUE(first.WaitRunning()) << first.Log();  // every task started: the root is held
  // A log of its own keeps the first unit's T_STARTUP_vMain line out of the search that must find
  // none.
  const std::string log = first.root + ".second.log";
  const unit_run::OwnedPid second(unit_run::StartUnit(first.root, log, {"quit_sec", "60", "nodisclaimer"}));
  EXPECT_EQ(unit_run::WaitExit(second, 20), 1);
  const std::string text = unit_run::ReadAll(log);
  EXPECT_NE(text.find("is in use by another unit"), std::string::npos) << text;
  EXPECT_EQ(text.find("T_STARTUP_vMain"), std::string::npos) << "no task of the second unit ran";
  // Status 2 shows the first unit was still running to take this signal; one already stopped by
  // its quit time would give 4.
  kill(first.pid, SIGTERM);
  EXPECT_EQ(first.Wait(20), 2) << "the first unit ran on" << first.Log();
}
