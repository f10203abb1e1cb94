// The power-safe writer's rename that never replaces a stored file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "h_safefile.h"
#include "nvr_fixture.h"

namespace {

std::string Read(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(SafeFile, RenameNoReplaceLeavesATakenName)
{
  // the data directory of the test program, under its host root
  const std::string dir = nvr_test::DataDir() + "/safefile";
  test_support::RemoveTree(dir);
  mkdir(dir.c_str(), 0755);
  const std::string a = dir + "/a.new", b = dir + "/b";
  std::ofstream(a) << "new";
  std::ofstream(b) << "stored";
  EXPECT_FALSE(H_SAFEFILE_bRenameNoReplace(a.c_str(), b.c_str()));
  EXPECT_EQ("new", Read(a));
  EXPECT_EQ("stored", Read(b));
  const std::string c = dir + "/c";
  EXPECT_TRUE(H_SAFEFILE_bRenameNoReplace(a.c_str(), c.c_str()));
  EXPECT_EQ("new", Read(c));
  // the power gone: nothing is renamed
  std::ofstream(a) << "again";
  H_SAFEFILE_lCutPowerAfterForTest(0);
  EXPECT_FALSE(H_SAFEFILE_bRenameNoReplace(a.c_str(), (dir + "/d").c_str()));
  H_SAFEFILE_lCutPowerAfterForTest(-1);
  EXPECT_EQ("again", Read(a));
  test_support::RemoveTree(dir);
}

}  // namespace
