// The running unit's power key held through the keypad FIFO of its host root, as a person would,
// and the shown page read from the host frame buffer: the countdown box is drawn over the screen.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <libgen.h>
#include <linux/input.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "unit_run.h"

namespace {

const int kWidth = 800, kHeight = 480;


struct Unit : unit_run::UnitProcess {
  using UnitProcess::UnitProcess;

  // A key event of the keypad (the board's code of the key) followed by its report end.
  void Key(unsigned short code, int value) const
  {
    int fd = open((root + HP_KEYS_acDevice).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct input_event ev[2] = {};
    ev[0].type = EV_KEY;
    ev[0].code = code;
    ev[0].value = value;
    ev[1].type = EV_SYN;
    ASSERT_EQ(write(fd, ev, sizeof ev), (ssize_t)sizeof ev);
    close(fd);
  }

  // The page on display: ROOT/dev/fb0 holds four pages, ROOT/dev/fb0.pan the shown one.
  std::vector<unsigned short> Page() const
  {
    std::vector<unsigned short> px((size_t)kWidth * kHeight);
    int page = atoi(unit_run::ReadAll(root + "/dev/fb0.pan").c_str());
    std::string fb = unit_run::ReadAll(root + "/dev/fb0");
    size_t bytes = px.size() * 2;
    if (page >= 0 && page < 4 && fb.size() >= (size_t)(page + 1) * bytes) memcpy(px.data(), fb.data() + page * bytes, bytes);
    return px;
  }
};

// Pixels of the middle of the screen that differ between two pages.
int ChangedInMiddle(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b)
{
  int n = 0;
  for (int y = 160; y < 320; y++)
    for (int x = 250; x < 550; x++) {
      // A fresh data directory runs burn-in, whose running clock sits here.
      bool clock = y >= 275 && y < 315 && x >= 330 && x < 470;
      n += !clock && a[(size_t)y * kWidth + x] != b[(size_t)y * kWidth + x];
    }
  return n;
}

}  // namespace

TEST(DisplayUnit, HoldingPowerShowsTheCountdownOverTheScreen)
{
  ASSERT_TRUE(unit_run::Built("ornax")) << "build the ornax target first";
  Unit unit({"quit_sec", "240", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitRunning()) << unit.Log();
  // The burn-in box comes with the transducer check: a screen read before it would be the start
  // screen, which the box then covers for good.
  ASSERT_TRUE(unit.WaitTransducerChecked()) << unit.Log();
  // The screen before: the middle stays as it is for a second of looks, so a box still being
  // drawn is not taken for the settled screen.
  std::vector<unsigned short> before;
  auto since = std::chrono::steady_clock::now();
  ASSERT_TRUE(unit_run::Within(60, [&] {
    std::vector<unsigned short> page = unit.Page();
    if (before.empty() || ChangedInMiddle(before, page) != 0) {
      before = page;
      since = std::chrono::steady_clock::now();
    }
    return std::chrono::steady_clock::now() - since >= std::chrono::seconds(1);
  })) << "the screen does not settle";

  // The countdown shows from one second on and the unit powers off at three: the key is let go
  // as soon as the box is seen.
  unit.Key(KEY_C, 1);  // the power key
  std::vector<unsigned short> held;
  const bool shown = unit_run::Within(60, [&] {
    held = unit.Page();
    return ChangedInMiddle(before, held) > 5000;
  });
  unit.Key(KEY_C, 0);
  EXPECT_TRUE(shown) << "the countdown box covers the middle of the screen";

  EXPECT_TRUE(unit_run::Within(60, [&] { return ChangedInMiddle(before, unit.Page()) < 1000; }))
      << "released in time: the box goes";
  EXPECT_TRUE(unit.StatusIs("running", "yes")) << "and the unit runs on";
  EXPECT_EQ(unit.Stop(), 2);
}
