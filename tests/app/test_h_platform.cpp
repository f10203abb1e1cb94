// Platform set-up: its steps in order, the Bluetooth script only journaled on the host.
#include "h_platform.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "lsvc_fixture.h"
#include "g_color.h"
#include "gp_gl.h"
#include "hp_path.h"
#include "iit.h"
#include "lw_interface.h"
#include "unit_run.h"
#include "temp_dir.h"

namespace {

using unit_run::ReadAll;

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
  const test_support::TempDir dir("h-platform");
  const std::string& root = dir.path();
  HP_SetRoot(root.c_str());
  testing::internal::CaptureStdout();
  H_PLATFORM_vSetup();
  std::string log = testing::internal::GetCapturedStdout();
  std::vector<std::string> steps = {"umount /mnt/mmc0", "umount /mnt/mmc1"};
  std::vector<size_t> at = Positions(log, steps);
  for (size_t i = 0; i < steps.size(); i++) {
    ASSERT_NE(std::string::npos, at[i]) << steps[i] << "\n" << log;
    if (i) {
      EXPECT_LT(at[i - 1], at[i]) << steps[i] << " after " << steps[i - 1];
    }
  }
  // The image toolkit is set up over its load buffer and its three tile caches.
  EXPECT_NE(gIITLoadBuffer, nullptr);
  EXPECT_EQ(gTileCacheArrCount, 3);
  std::string journal = ReadAll(root + "/tmp/host-commands.log");
  EXPECT_NE(journal.find("/bin/sh /usr/korvel/sbin/InitBluetooth.sh"), std::string::npos) << journal;
  EXPECT_EQ(journal.find(" run /bin/sh"), std::string::npos) << "no shell is started on the host";
  EXPECT_EQ(-1, waitpid(-1, nullptr, WNOHANG)) << "no child process";
  EXPECT_EQ(0, access((root + "/sys/class/mmc_host/mmc0").c_str(), F_OK)) << "the host tree is made first";
  // The vendor palette is the colour table from entry 148 on.
  UINT32 pixels[2] = {};
  GR_CONTEXT gc{};
  gr_InitGC(&gc, PIXELDIM{2, 1}, (VSCREENPTR)pixels);
  gr_SetColor(&gc, 15);
  EXPECT_EQ(gr_GetColor(&gc), gCOLOR_pcolColorTable[148 + 15]);
  // The six bitmap fonts are in slots 0 to 5 and the presentation's tables are registered.
  EXPECT_EQ(log.find("gr_AddFont"), std::string::npos) << log;
  EXPECT_EQ(log.find("plt_InstallPatternsAndBitmaps"), std::string::npos) << log;
  const SINT widths[7] = {6, 6, 9, 12, 12, 18, 0}, heights[7] = {9, 11, 15, 17, 21, 29, 0};
  for (SINT slot = 0; slot < 7; slot++) {
    EXPECT_EQ(gr_GetFontWidth(slot), widths[slot]) << slot;
    EXPECT_EQ(gr_GetFontHeight(slot), heights[slot]) << slot;
  }
  gr_SetAbsPenPos(&gc, 0, 0);
  EXPECT_NE(gr_PrintBitmapWithType(&gc, 53, 0), GR_NOTHING_TO_DO);
  EXPECT_EQ(gc.bmpattrib.type, 53) << "the navaid table is registered";
}
