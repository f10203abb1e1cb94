// The screen of a host unit read from outside: the shown page of the frame buffer file, and
// whether a unit runs on the root (a reader on its status FIFO, or its lock on the data directory).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "hp_screenshot.h"
#include "omapfbvideoout.h"
#include "temp_dir.h"

namespace {

// A frame buffer file whose page k holds pixel values k * 0x1111 + the pixel's index (mod 2^16),
// so that a page read from the wrong place or at the wrong offset shows.
std::string WritePages(const std::string& dir, size_t bytes)
{
  std::vector<uint16_t> pages((size_t)OMAPFB_PAGES * OMAPFB_WIDTH * OMAPFB_HEIGHT);
  for (size_t i = 0; i < pages.size(); i++) {
    const size_t k = i / ((size_t)OMAPFB_WIDTH * OMAPFB_HEIGHT), at = i % ((size_t)OMAPFB_WIDTH * OMAPFB_HEIGHT);
    pages[i] = (uint16_t)(k * 0x1111 + at);
  }
  const std::string fb = dir + "/fb0";
  std::ofstream(fb, std::ios::binary).write((const char*)pages.data(), (std::streamsize)std::min(bytes, pages.size() * 2));
  return fb;
}

TEST(HostScreenshot, TheShownPageIsReadAndWhatIsNoShownPageIsRefused)
{
  const size_t whole = (size_t)OMAPFB_PAGE_BYTES * OMAPFB_PAGES;
  const struct Case {
    const char* pan;  // null: no pan file
    size_t fbBytes;   // 0: no frame buffer file
    HP_SCREENSHOT expected;
    int page;
  } cases[] = {
      {"2\n", whole, HP_SCREENSHOT_TAKEN, 2},
      {"0", whole, HP_SCREENSHOT_TAKEN, 0},
      {"3\n", whole, HP_SCREENSHOT_TAKEN, 3},
      {nullptr, whole, HP_SCREENSHOT_NO_PAGE, -1},
      {"", whole, HP_SCREENSHOT_NO_PAGE, -1},
      {"4\n", whole, HP_SCREENSHOT_NO_PAGE, -1},
      {"-1\n", whole, HP_SCREENSHOT_NO_PAGE, -1},
      {"x\n", whole, HP_SCREENSHOT_NO_PAGE, -1},
      {"1\n", whole - 1, HP_SCREENSHOT_NOT_PAGES, -1},
      {"1\n", 1000, HP_SCREENSHOT_NOT_PAGES, -1},
      {"1\n", 0, HP_SCREENSHOT_NOT_PAGES, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pan ? c.pan : "no pan file") + " " + std::to_string(c.fbBytes));
    test_support::TempDir dir("hp-shot");
    const std::string fb = c.fbBytes ? WritePages(dir.path(), c.fbBytes) : dir.path() + "/fb0";
    if (c.pan) std::ofstream(fb + ".pan") << c.pan;
    std::vector<uint16_t> page = {7};
    ASSERT_EQ(HP_SCREENSHOT_eReadShownPage(fb, &page), c.expected);
    if (c.page < 0) {
      EXPECT_EQ(page, std::vector<uint16_t>{7}) << "left untouched";
      continue;
    }
    ASSERT_EQ(page.size(), (size_t)OMAPFB_WIDTH * OMAPFB_HEIGHT);
    size_t wrong = 0;
    for (size_t i = 0; i < page.size(); i++) wrong += page[i] != (uint16_t)(c.page * 0x1111 + i);
    EXPECT_EQ(wrong, 0u);
  }
}

// No unit: a status FIFO nobody reads and an unlocked data directory (a unit that has ended).
// A unit: a reader on the FIFO (its tasks started), or its lock on the data directory alone (its
// first moments, or a unit whose status task is busy).
TEST(HostScreenshot, AUnitRunsWhileItReadsItsStatusFifoOrLocksItsDataDirectory)
{
  test_support::TempDir dir("hp-shot");
  const std::string fifo = dir.path() + "/korvel-status", data = dir.path() + "/korvel";
  EXPECT_FALSE(HP_SCREENSHOT_bUnitRuns(fifo, data)) << "neither there";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
  EXPECT_FALSE(HP_SCREENSHOT_bUnitRuns(fifo, data));

  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(HP_SCREENSHOT_bUnitRuns(fifo, data));
  close(reader);
  EXPECT_FALSE(HP_SCREENSHOT_bUnitRuns(fifo, data));

  const int lock = open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(HP_SCREENSHOT_bUnitRuns(fifo, data));
  EXPECT_FALSE(HP_SCREENSHOT_bUnitRuns(fifo, dir.path())) << "another directory's lock";
  close(lock);
  EXPECT_FALSE(HP_SCREENSHOT_bUnitRuns(fifo, data));
}

}  // namespace
