// Platform set-up: its steps in order, the Bluetooth script only journaled on the host, and
// the running unit seeing a card that korvel-hostctl puts into a slot.
#include "h_platform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../lsvc/lsvc_fixture.h"
#include "hp_path.h"

namespace {

// A path that cannot be opened gives an empty string and no error, so the polling below may read a
// log before the unit has made it.
std::string ReadAll(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// mkdtemp overwrites the six X's in place, which is why the template is a writable string:
// "/tmp/h-platform-XXXXXX" comes back with a unique ending, and the directory exists on return.
std::string TempDir(const char* stem)
{
  std::string tmpl = std::string("/tmp/") + stem + "-XXXXXX";
  return mkdtemp(tmpl.data());
}

std::string BuildDir()
{
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  // readlink adds no terminator, so the string is built from the returned length; a failed call
  // gives an empty path.
  std::string path(exe, n > 0 ? (size_t)n : 0);
  // Each pass cuts one component: /w/build/tests/core/x becomes /w/build/tests/core,
  // /w/build/tests and then /w/build.
  for (int i = 0; i < 3; i++) path = path.substr(0, path.rfind('/'));  // build/tests/core/<exe>
  return path;
}

// Where each text first appears in the log; npos when missing.
std::vector<size_t> Positions(const std::string& log, const std::vector<std::string>& texts)
{
  std::vector<size_t> at;
  for (const std::string& t : texts) at.push_back(log.find(t));
  return at;
}

}  // namespace

TEST(Platform, SetUpRunsItsStepsInOrderAndOnlyJournalsTheBluetoothScript)
{
  lsvc_test::InitServiceLayer();
  std::string root = TempDir("h-platform");
  HP_SetRoot(root.c_str());
  testing::internal::CaptureStdout();
  H_PLATFORM_vSetup();
  std::string log = testing::internal::GetCapturedStdout();
  std::vector<std::string> steps = {"G_ICON_vSetIconPalette",       "umount /mnt/mmc0",
                                    "umount /mnt/mmc1",             "U_CHART_CACHE_vInit",
                                    "gr_SetColorPalette",           "gr_AddFont",
                                    "plt_InstallPatternsAndBitmaps", "T_CHART_3D_vInitImageToolkit",
                                    "H_PLATFORM_vInitBluetooth"};
  std::vector<size_t> at = Positions(log, steps);
  for (size_t i = 0; i < steps.size(); i++) {
    // This must stop the test before the comparison: npos is the largest size_t, so a missing step
    // would count as coming after the one before it.
    ASSERT_NE(std::string::npos, at[i]) << steps[i] << "\n" << log;
    if (i) {
      EXPECT_LT(at[i - 1], at[i]) << steps[i] << " after " << steps[i - 1];
    }
  }
  std::string journal = ReadAll(root + "/tmp/host-commands.log");
  EXPECT_NE(journal.find("/bin/sh /usr/korvel/sbin/InitBluetooth.sh"), std::string::npos) << journal;
  EXPECT_EQ(journal.find(" run /bin/sh"), std::string::npos) << "no shell is started on the host";
  // With WNOHANG, -1 means there is no child at all; 0 would be one still running, and a pid one
  // that had ended.
  EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG)) << "no child process";
  EXPECT_EQ(0, access((root + "/sys/class/mmc_host/mmc0").c_str(), F_OK)) << "the host tree is made first";
}

TEST(Platform, RunningUnitSeesACardPutIntoASlot)
{
  std::string unit = BuildDir() + "/ornax";
  std::string tool = BuildDir() + "/korvel-hostctl";
  if (access(unit.c_str(), X_OK) != 0 || access(tool.c_str(), X_OK) != 0) GTEST_SKIP() << "unit or tool not built";
  std::string root = TempDir("platform-unit");
  std::string card = TempDir("platform-card");
  std::ofstream(card + "/POSDemo.txt") << "demo";
  std::string out = root + ".log";
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    setenv("KORVEL_HOST_ROOT", root.c_str(), 1);
    // An inherited value would otherwise reach the unit along with the test's own root.
    unsetenv("KORVEL_CWD");
    execl(unit.c_str(), unit.c_str(), "quit_sec", "4", "nodisclaimer", (char*)nullptr);
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
    // the test program, and 99 fails the status check at the end.
    _exit(99);
  }
  // Rereads the whole log every 10 ms for at least three seconds, which outlasts the watcher's
  // two-second pause.
  auto logHas = [&](const char* text) {
    for (int i = 0; i < 300; i++) {
      if (ReadAll(out).find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  };
  ASSERT_TRUE(logHas("T_UART_vMain: LWP ID")) << ReadAll(out);
  // The tool is given the same root as the unit, which is how the two meet. Slot 0 here is "SD
  // card 1" in the unit's log.
  std::string cmd = "KORVEL_HOST_ROOT=" + root + " " + tool + " card insert 0 " + card;
  EXPECT_EQ(0, system(cmd.c_str()));
  EXPECT_TRUE(logHas("SD card 1 inserted")) << ReadAll(out);
  cmd = "KORVEL_HOST_ROOT=" + root + " " + tool + " card remove 0";
  EXPECT_EQ(0, system(cmd.c_str()));
  // The watcher lets two seconds pass after each change before it looks again.
  EXPECT_TRUE(logHas("SD card 1 removed")) << ReadAll(out);
  int status = 0;
  // Nothing kills the unit: it ends by itself through its quit_sec argument, and this call waits
  // for that.
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 4) << ReadAll(out);
  EXPECT_EQ("demo", ReadAll(root + "/dev/mmcblk0p1/POSDemo.txt"));
  EXPECT_NE(ReadAll(root + "/tmp/host-commands.log").find("InitBluetooth.sh"), std::string::npos);
}
