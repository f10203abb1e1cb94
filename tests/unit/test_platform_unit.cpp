// The running unit seeing a card that korvel-hostctl puts into a slot.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "unit_run.h"
#include "temp_dir.h"

namespace {

using unit_run::ReadAll;

std::string TempDir(const char* stem) { return test_support::MakeTempDir(stem); }

}  // namespace

TEST(PlatformUnit, RunningUnitSeesACardPutIntoASlot)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit or tool not built";
  std::string card = TempDir("platform-card");
  std::ofstream(card + "/POSDemo.txt") << "demo";
  unit_run::UnitProcess unit({"quit_sec", "240", "nodisclaimer"}, true);  // past burn-in, which mounts no card
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  EXPECT_EQ(0, unit.Hostctl("card insert 0 '" + card + "'"));
  EXPECT_TRUE(unit.WaitForStatus("CSD0", "1")) << "the card is seen" << unit.Log();
  EXPECT_EQ("demo", ReadAll(unit.root + "/dev/mmcblk0p1/POSDemo.txt"));
  EXPECT_EQ(0, unit.Hostctl("card remove 0"));
  // The watcher lets two seconds pass after each change before it looks again.
  EXPECT_TRUE(unit.WaitForStatus("CSD0", "0")) << "the card is gone" << unit.Log();
  EXPECT_EQ(unit.Stop(), 2) << unit.Log();
  const std::string root = unit.root;
  EXPECT_NE(ReadAll(root + "/tmp/host-commands.log").find("InitBluetooth.sh"), std::string::npos);
}
