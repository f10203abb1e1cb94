// The handheld remote on the running unit in simulation: the remote daemon's lines written into
// its FIFO (ROOT/dev/bt/remote) drive the unit. With the Mark hold assigned to man overboard, Mark
// held 1.2 s starts navigation to a new MOB waypoint, as a long GoTo press does; the super-user's
// key item follows the buttons; the task's commands reach the daemon's journal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "unit_run.h"

namespace {

// Writes the lines into the daemon's FIFO, once the unit has it open.
bool Tell(const std::string& root, const std::string& lines)
{
  int fd = -1;
  unit_run::Within(30, [&] { return (fd = open((root + "/dev/bt/remote").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });
  if (fd < 0) return false;
  const bool ok = write(fd, lines.data(), lines.size()) == (ssize_t)lines.size();
  close(fd);
  return ok;
}

TEST(BtRemoteUnit, MarkHeldMakesTheManOverboardWaypoint)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true, "SK01=1 SMSU=1 SLTZ=-300 SDST=0", true);
  ASSERT_EQ(unit.ChooseStartOption({"south", "east"}), "") << unit.Log();
  ASSERT_TRUE(unit_run::Within(60, [&] {
    auto s = unit.Status("ILAT IBRK");
    return s["state"] == "4" && s["ILAT"] != "-" && s["IBRK"] == "0";
  })) << unit.Log();

  ASSERT_TRUE(Tell(unit.root, "mode: 5\nbuttons: 1000000\n")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IBRK", "1", 30)) << unit.Log();
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));  // the press itself: held 1.2 s
  ASSERT_TRUE(Tell(unit.root, "buttons: 0000000\n")) << unit.Log();
  ASSERT_TRUE(unit.WaitForStatus("IBRK", "0", 30)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("INIP", "1", 30)) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("IBTR", "1", 30)) << unit.Log();

  // the daemon is told "quit" when the unit stops
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  EXPECT_NE(unit_run::ReadAll(unit.root + "/dev/bt/remote.log").find("quit"), std::string::npos);
}

}  // namespace
