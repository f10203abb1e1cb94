// The host's Bluetooth seam: the Bluetooth helpers are journalled, never run (the pair script
// pairs only listed devices), and the stand-ins refuse what would leave the host root.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hp_bt.h"
#include "hp_path.h"
#include "temp_dir.h"

namespace {

std::string Slurp(const std::string& path)
{
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

// The status column is the exit code each script reports through the seam. The listed address is
// stored in upper case and asked for in lower case, so the first case also holds the lookup to
// ignoring case; the second address is not in the list and gets 1.
TEST(HpBluetooth, HelpersAreJournalledAndThePairScriptPairsOnlyListedDevices)
{
  test_support::TempDir root("hp-bt");
  HP_SetRootWithTree(root.path().c_str());
  std::ofstream(root.path() + "/dev/bt/pairable") << "AA:BB:CC:DD:EE:FF\n";
  struct Case {
    std::vector<const char*> argv;
    int status;
  } cases[] = {
      {{"/bin/sh", "/usr/korvel/sbin/pair_to_bt_dev.sh", "aa:bb:cc:dd:ee:ff"}, 0},
      {{"/bin/sh", "/usr/korvel/sbin/pair_to_bt_dev.sh", "11:22:33:44:55:66"}, 1},
      {{"/bin/sh", "/usr/korvel/sbin/scanOn.sh"}, 0},
      {{"/bin/sh", "/usr/korvel/sbin/forget_bt_device.sh", "11:22:33:44:55:66"}, 0},
      {{"/usr/bin/python", "/usr/korvel/sbin/pbapclient.py", "11:22:33:44:55:66"}, 0},
      {{"/bin/sh", "/usr/korvel/sbin/RunCETest.sh"}, 0},
  };
  for (Case& c : cases) {
    // The program reads its arguments up to a null pointer, as exec does. The loop takes each case
    // by non-const reference so that the terminator can be appended.
    c.argv.push_back(nullptr);
    EXPECT_EQ(WEXITSTATUS(HP_RunProgram(c.argv.data(), true, nullptr)), c.status) << c.argv[1];
  }
  std::string journal = Slurp(root.path() + "/tmp/host-commands.log");
  EXPECT_NE(journal.find("journal /bin/sh /usr/korvel/sbin/scanOn.sh"), std::string::npos);
  EXPECT_EQ(journal.find(" run "), std::string::npos) << "nothing ran";
}

TEST(HpBluetooth, StandInsWithoutAnswersAndOverlongSocketPaths)
{
  test_support::TempDir root("hp-bt");
  HP_SetRootWithTree(root.path().c_str());
  uint8_t uuid[16] = {};
  int channel = 0;
  EXPECT_EQ(HP_BT_iSdpSearch("AA:BB:CC:DD:EE:FF", uuid, &channel), -1) << "no file: no answer";
  EXPECT_EQ(HP_BT_iSdpSearch("../../etc/passwd", uuid, &channel), -1) << "only address texts name a file";
  uint8_t own[6];
  EXPECT_FALSE(HP_BT_bOwnAddress(own)) << "no adapter";
  std::ofstream(root.path() + "/dev/bt/hci0") << "address 00:1A:7D:DA:71:13\n";
  ASSERT_TRUE(HP_BT_bOwnAddress(own));
  // The bytes are stored last octet first: 00:1A:7D:DA:71:13 puts 0x13 in own[0] and 0x00 in
  // own[5].
  EXPECT_EQ(own[0], 0x13);
  EXPECT_EQ(own[5], 0x00);
  EXPECT_EQ(HP_BT_iRfcommConnect("AA:BB:CC:DD:EE:FF", 3), -1) << "nobody listens";

  // A Linux socket address holds 108 bytes of path. The slash and this 100-letter name leave seven
  // for the root before them and the socket's name after them.
  std::string deep = root.path() + "/" + std::string(100, 'd');
  HP_SetRootWithTree(deep.c_str());
  // a root too deep for a socket address is reached through its open directory
  const int fd = HP_BT_iRfcommBind(1);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(HP_BT_iRfcommListen(fd), 0);
  // One thread can connect and never accept, because the listening socket queues the connection.
  const int c = HP_BT_iRfcommConnect("self", 1);
  EXPECT_GE(c, 0);
  if (c >= 0) close(c);
  close(fd);
  HP_SetRootWithTree(root.path().c_str());
}
