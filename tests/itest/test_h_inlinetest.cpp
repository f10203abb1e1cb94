// The hardware checks behind the numbered tests: the checksum, the flash files, the cards of the
// host's slots and the map checksums.
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "h_inlinetest.h"
#include "itest_fixture.h"
#include "unit_run.h"

using namespace itest_test;

TEST(InlineChecksum, TheExampleOfRfc1071AndAnOddLength)
{
  const U8 bytes[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
  EXPECT_EQ(in_cksum(bytes, sizeof bytes), 0x220D);
  // an odd last byte counts as the high half of a word with a zero after it
  const U8 odd[] = {0x00, 0x01, 0xF2};
  const U8 even[] = {0x00, 0x01, 0xF2, 0x00};
  EXPECT_EQ(in_cksum(odd, sizeof odd), in_cksum(even, sizeof even));
  const U8 none[1] = {};
  EXPECT_EQ(in_cksum(none, 0), 0xFFFF);
}

TEST_F(Station, FlashFilesWithAndWithoutBothRequired)
{
  std::ofstream(root + "/usr/korvel/two.bin") << "x";
  const struct {
    const char *one, *two;
    BOOLEAN both;
    TEST_RESULT r;
  } cases[] = {
      {"/usr/korvel/one.bin", "/usr/korvel/two.bin", TRUE, FAIL},
      {"/usr/korvel/one.bin", "/usr/korvel/two.bin", FALSE, PASS},
      {nullptr, "/usr/korvel/two.bin", TRUE, FAIL},
      {"/usr/korvel/one.bin", nullptr, FALSE, FAIL},
  };
  for (const auto& c : cases) EXPECT_EQ(H_INLINETEST_eCheckNand(c.one, c.two, c.both), c.r) << c.one << " " << c.both;
  EXPECT_EQ(Reply("#t13,/usr/korvel/one.bin,/usr/korvel/two.bin,1"), "NAND Map Test Fail ");
  EXPECT_EQ(Reply("#t14,/usr/korvel/one.bin,/usr/korvel/two.bin,0"), "NAND Simulator Test Pass ");
}

// The card of the right slot written and read back through the host's card stand-in, leaving no
// file; a write-protected card fails on write; no card, not found.
TEST_F(Station, TheCardTestWritesReadsAndLeavesNothing)
{
  if (!unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "korvel-hostctl not built";
  EXPECT_EQ(Reply("#t16,1"), "MMC Test Fail Card not Found in Right slot");
  EXPECT_EQ(Reply("#t17,1"), "MMC Test Pass in Right slot") << "no card in the unit";
  const std::string card = test_support::MakeTempDir("itest-card");
  const auto hostctl = [&](const std::string& args) {
    return system(("KORVEL_HOST_ROOT='" + root + "' '" + unit_run::BuildDir() + "/korvel-hostctl' card " + args + " >/dev/null").c_str());
  };
  ASSERT_EQ(hostctl("insert 1 '" + card + "'"), 0);
  EXPECT_EQ(Reply("#t16,1"), "MMC Test Pass in Right slot");
  EXPECT_TRUE(std::filesystem::is_empty(card)) << "the test file is removed";
  EXPECT_EQ(Reply("#t17,1"), "MMC Test Fail Card Still in Unit in Right slot");
  ASSERT_EQ(hostctl("remove 1"), 0);
  ASSERT_EQ(hostctl("insert 1 '" + card + "' --protect"), 0);
  EXPECT_EQ(Reply("#t16,1"), "MMC Test Fail on write in Right slot");
  hostctl("remove 1");
  test_support::RemoveTree(card);
}

// The map check runs md5sum once; while 'SNMV' holds TRUE it is not run again.
TEST_F(Station, TheMapChecksumRunsUntilItHasPassedOnce)
{
  std::ofstream(root + "/usr/korvel/map.bin") << "chart";
  std::ofstream(root + "/usr/korvel/ok.md5") << "6a9b4e2c1ac0bfb0b8a0f4d5d0d37f21  /dev/null\n";
  EXPECT_FALSE(H_INLINETEST_bVerifyMapChecksums("/usr/korvel/missing.md5"));
  BOOLEAN v = FALSE;
  EXPECT_FALSE(H_DATABASE_bFetchBoolean(FCC("SNMV"), &v, nullptr, nullptr) && v);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SNMV"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  const std::string journal = root + "/tmp/host-commands.log";
  const std::string before = unit_run::ReadAll(journal);
  EXPECT_TRUE(H_INLINETEST_bVerifyMapChecksums("/usr/korvel/missing.md5"));
  EXPECT_EQ(unit_run::ReadAll(journal), before) << "nothing run once verified";
  EXPECT_NE(before.find("md5sum -c"), std::string::npos) << "started by its argument list";
}
