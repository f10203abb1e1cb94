// The tone and alarm tasks in the running unit: both start in their places, and the start tone
// reaches the buzzer journal of the host root at the medium pitch.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "unit_run.h"
#include "temp_dir.h"

namespace {

TEST(AlarmUnit, TasksStartAndTheStartToneSounds)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  const std::string root = test_support::MakeTempDir("ornax-alarmunit"), log = root + "/unit.log";
  ASSERT_FALSE(root.empty());
  const unit_run::OwnedPid pid(unit_run::StartUnit(root, log, {"quit_sec", "120", "nodisclaimer"}));
  // Both tasks publish their mailboxes; the start tone and its silence reach the journal.
  EXPECT_TRUE(unit_run::Within(90, [&] {
    auto s = unit_run::Status(root, "TTON TALR");
    return s.count("TTON") && s.count("TALR") && s["TTON"] != "-" && s["TALR"] != "-";
  })) << "the tone and alarm tasks publish their mailboxes";
  std::vector<unsigned> hz;
  EXPECT_TRUE(unit_run::Within(90, [&] {
    std::istringstream journal(unit_run::ReadAll(root + "/dev/buzzer0"));
    hz.clear();
    long long ms;
    unsigned f;
    while (journal >> ms >> f) hz.push_back(f);
    return hz.size() >= 2;
  })) << "the start tone and its end";
  kill(pid, SIGTERM);
  EXPECT_EQ(unit_run::WaitExit(pid, 60), 2);
  ASSERT_GE(hz.size(), 2u);
  EXPECT_EQ(hz[0], 1000u);  // the start tone at the medium pitch, then silence
  EXPECT_EQ(hz[1], 0u);
  std::string cmd = "rm -rf '" + root + "'";
  EXPECT_EQ(system(cmd.c_str()), 0);
}

}  // namespace
