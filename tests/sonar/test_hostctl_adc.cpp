// korvel-hostctl adc: the analogue-input files it rewrites in place, and the words it refuses.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "source_path.h"
#include "temp_dir.h"

namespace {

struct Root {
  std::string dir;
  Root()
  {
    dir = test_support::MakeTempDir("ornax-adc");
  }
  ~Root() { test_support::RemoveTree(dir); }
  int Run(const std::string& words) const
  {
    // The words go in unquoted so that the shell splits "battery 13.01" into two arguments.
    std::string cmd = "KORVEL_HOST_ROOT='" + dir + "' " + source_path::Built("korvel-hostctl") + " adc " + words + " 2>/dev/null";
    int status = system(cmd.c_str());
    // A run ended by a signal gives -1, which cannot be mistaken for the refusal code 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  unsigned Raw(int input) const
  {
    // Readings are two bytes, low byte first: 0x78 0x08 is 2168. A missing file reads as 0.
    std::ifstream f(dir + "/dev/ainput" + std::to_string(input), std::ios::binary);
    unsigned char b[2] = {0, 0};
    f.read((char*)b, 2);
    return b[0] | b[1] << 8;
  }
  ino_t Inode(int input) const
  {
    struct stat st;
    return stat((dir + "/dev/ainput" + std::to_string(input)).c_str(), &st) == 0 ? st.st_ino : 0;
  }
};

}  // namespace

TEST(HostctlAdc, WritesReadingsInPlace)
{
  Root r;
  ASSERT_EQ(r.Run("2 2400"), 0);
  EXPECT_EQ(r.Raw(2), 2400u);
  // Taken after the first run, which has made the input files by then.
  ino_t before = r.Inode(0);
  ASSERT_EQ(r.Run("battery 13.01"), 0);
  EXPECT_EQ(r.Raw(0), 2168u) << "the reading the battery monitor shows as 13.01 V";
  EXPECT_EQ(r.Inode(0), before) << "the unit keeps the file open: never replaced";
  ASSERT_EQ(r.Run("battery 11.5"), 0);
  unsigned raw = r.Raw(0);
  // One step is four raw counts. Step 475 shows as 11.49 V and step 476 as 11.51 V, so 11.50 V
  // itself cannot be shown.
  EXPECT_EQ((raw / 4 * 227 + 7147) / 100, 1151u) << "the first step at or above 11.50 V";
}

TEST(HostctlAdc, RefusesWhatNoInputCanHold)
{
  Root r;
  for (const char* words : {"3 100", "1 4096", "1 -1", "1 2.5", "battery abc", "battery 30", "battery -1", "1", "x 1"})
    EXPECT_EQ(r.Run(words), 2) << words;
  // Every run above was refused, yet the file exists with its default.
  EXPECT_EQ(r.Raw(1), 4095u) << "the default reading is untouched";
}
