// The SD card driver on the host stand-in: card directories and device-tree entries made
// by the test (or by korvel-hostctl) in place of cards, mount points that become links.
#include "dd_sd.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "lsvc_fixture.h"
#include "hp_path.h"
#include "l_sema.h"
#include "unit_run.h"
#include "temp_dir.h"

namespace {

// Runs the card driver against a directory tree that stands for the unit's /sys and /dev. A card
// is a device-tree entry plus a directory holding its files, and mounting turns the mount point
// into a link to that directory. The tests look at the driver's answers, at the link, and at a
// journal of mount commands whose lines they count to see how often the driver tried. The first
// group lays the cards out by hand; the second lets korvel-hostctl do it and waits for the watcher
// to signal. The root is made once for the whole program, while cards and journal are cleared
// before each test.
std::string g_root;

using unit_run::ReadAll;

// The temporary stream closes at the end of the statement, so the file is complete on return.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A failed ASSERT leaves this function alone: the test is marked as failed, but the caller carries
// on.
void Shell(const std::string& cmd) { ASSERT_EQ(0, system(cmd.c_str())) << cmd; }

// Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t Count(const std::string& text, const std::string& what)
{
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// The defaults describe a good, writable, partitioned card; a test changes just the field it is
// about. An empty cid or type means that its file is not made at all.
struct Card {
  bool partition = true;
  bool protect = false;
  bool busy = false;
  // Both letter cases and the closing newline are there on purpose for the CID check: the driver
  // has to read them all.
  std::string cid = "0123456789ABCDEFfedcba9876543210\n";
  std::string type = "SD\n";
};

// Card in slot 0 (host mmc0, device mmcblk0) as the host stand-in lays it out.
void MakeCard(const Card& c)
{
  std::string entry = g_root + "/sys/class/mmc_host/mmc0/mmc0:0001";
  Shell("mkdir -p " + entry + "/block/mmcblk0");
  if (!c.cid.empty()) WriteFile(entry + "/cid", c.cid);
  if (!c.type.empty()) WriteFile(entry + "/type", c.type);
  std::string files = g_root + (c.partition ? "/dev/mmcblk0p1" : "/dev/mmcblk0");
  Shell("mkdir -p " + files);
  WriteFile(files + "/hello.txt", "hello");
  if (c.protect) WriteFile(files + "/.write-protect", "");
  if (c.busy) WriteFile(files + "/.busy", "");
  // With a partition the whole device is a plain file, not a directory, so mounting it fails.
  if (c.partition) WriteFile(g_root + "/dev/mmcblk0", "");
}

void RemoveCards()
{
  // Slot 1 is host mmc2 with device mmcblk2, not mmc1. The host directories themselves stay.
  Shell("rm -rf " + g_root + "/sys/class/mmc_host/mmc0/mmc0:0001 " + g_root + "/sys/class/mmc_host/mmc2/mmc2:0001 " +
      g_root + "/dev/mmcblk0 " + g_root + "/dev/mmcblk0p1 " + g_root + "/dev/mmcblk2 " + g_root + "/dev/mmcblk2p1");
}

std::string Journal() { return ReadAll(g_root + "/tmp/host-commands.log"); }

bool IsLink(const std::string& path)
{
  // lstat looks at the link itself; stat would follow it and report the card's directory instead.
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

class DdSd : public ::testing::Test {
 protected:
  // Once per program: the watcher keeps watching the first root's devices.
  static void SetUpTestSuite()
  {
    // The derived fixture is a test suite of its own and runs this again, so the first root has to
    // be kept.
    if (!g_root.empty()) return;
    lsvc_test::InitServiceLayer();
    g_root = test_support::MakeTempDir("dd-sd");
    HP_SetRootWithTree(g_root.c_str());
    DD_SD_vSetDelaysForTest(1, 1);
  }

  void SetUp() override
  {
    // Cards go before the driver starts, so it begins with empty slots.
    RemoveCards();
    DD_SD_vInit();
    unlink((g_root + "/tmp/host-commands.log").c_str());
    // A signal left over from an earlier test must not satisfy a later wait.
    L_SEMA_SetPending(SEMA_TIMER_MMC);
  }

  void TearDown() override
  {
    // The busy marks go first; with one in place the unmount below would give up and leave its
    // link behind.
    Shell("rm -f " + g_root + "/dev/mmcblk0p1/.busy " + g_root + "/dev/mmcblk0/.busy");
    DD_SD_vUmount(0);
    DD_SD_vUmount(1);
    RemoveCards();
  }
};

}  // namespace

TEST_F(DdSd, CardIsFoundMountedIdentifiedAndUnmounted)
{
  EXPECT_FALSE(DD_SD_bIsCardPresent(0));
  MakeCard(Card());
  // Presence is read from the device tree and needs no mount, whereas the card type stays at "no
  // card" until the card is initialised.
  EXPECT_TRUE(DD_SD_bIsCardPresent(0));
  EXPECT_FALSE(DD_SD_bIsCardPresent(1));
  EXPECT_EQ(NO_CARD_PRESENT, DD_SD_eReadCardType(0));

  ASSERT_TRUE(DD_SD_bInitCard(0));
  EXPECT_EQ(SD_CARD_PRESENT, DD_SD_eReadCardType(0));
  EXPECT_TRUE(DD_SD_bIsHardwareWriteEnabled(0));
  EXPECT_EQ("hello", ReadAll(HP_Path("/mnt/mmc0/hello.txt")));
  U8 cid[DD_SD_CID_BYTES];
  DD_SD_vGetCID(0, cid);
  // Two hex digits make one byte, in the order of the text: "01" gives 0x01 and "fe" gives 0xFE,
  // so 32 digits fill the 16 bytes.
  const U8 expected[DD_SD_CID_BYTES] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                        0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
  EXPECT_EQ(0, memcmp(expected, cid, sizeof cid));
  EXPECT_NE(Journal().find("mount /dev/mmcblk0p1 /mnt/mmc0 rw"), std::string::npos);

  DD_SD_vUmount(0);
  EXPECT_EQ(NO_CARD_PRESENT, DD_SD_eReadCardType(0));
  EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
  EXPECT_FALSE(IsLink(HP_Path("/mnt/mmc0")));
  EXPECT_EQ("hello", ReadAll(g_root + "/dev/mmcblk0p1/hello.txt")) << "unmounting leaves the card's files";
  // Slots past the last are refused everywhere.
  EXPECT_FALSE(DD_SD_bInitCard(2));
  EXPECT_FALSE(DD_SD_bIsCardPresent(2));
  EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(2));
  EXPECT_EQ(NO_CARD_PRESENT, DD_SD_eReadCardType(2));
  DD_SD_vUmount(2);
}

TEST_F(DdSd, WriteProtectedCardMountsReadOnlyAtTheFirstAttempt)
{
  Card c;
  c.protect = true;
  MakeCard(c);
  ASSERT_TRUE(DD_SD_bInitCard(0));
  EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
  std::string j = Journal();
  // One line of each kind shows that read-only is tried straight after the refused read-write
  // mount, without going through the retries first.
  EXPECT_EQ(1u, Count(j, "mount /dev/mmcblk0p1 /mnt/mmc0 rw"));
  EXPECT_EQ(1u, Count(j, "mount /dev/mmcblk0p1 /mnt/mmc0 ro"));
  EXPECT_EQ("hello", ReadAll(HP_Path("/mnt/mmc0/hello.txt")));
}

TEST_F(DdSd, CardWithoutPartitionsMountsAsTheWholeDevice)
{
  Card c;
  c.partition = false;
  MakeCard(c);
  ASSERT_TRUE(DD_SD_bInitCard(0));
  std::string j = Journal();
  // The partition node does not exist here, so its three tries fail and the fourth mount, of the
  // whole device, succeeds.
  EXPECT_EQ(3u, Count(j, "mount /dev/mmcblk0p1 /mnt/mmc0 rw")) << j;
  // The space after mmcblk0 keeps the partition's lines out of this count.
  EXPECT_EQ(1u, Count(j, "mount /dev/mmcblk0 /mnt/mmc0 rw")) << j;
  EXPECT_EQ("hello", ReadAll(HP_Path("/mnt/mmc0/hello.txt")));
}

TEST_F(DdSd, SixFailedMountsGiveFalse)
{
  MakeCard(Card());
  Shell("rm -rf " + g_root + "/dev/mmcblk0p1");  // a node with no file system anywhere
  EXPECT_TRUE(DD_SD_bIsCardPresent(0));
  EXPECT_FALSE(DD_SD_bInitCard(0));
  // Three tries on the partition and three on the whole device make up the six.
  std::string j = Journal();
  EXPECT_EQ(3u, Count(j, "mount /dev/mmcblk0p1 /mnt/mmc0 rw"));
  EXPECT_EQ(3u, Count(j, "mount /dev/mmcblk0 /mnt/mmc0 rw"));
  EXPECT_EQ(NO_CARD_PRESENT, DD_SD_eReadCardType(0));
  EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(0));
  EXPECT_FALSE(IsLink(HP_Path("/mnt/mmc0")));
}

TEST_F(DdSd, MissingDeviceTreeEntriesReadAsAnEmptySlot)
{
  const std::string host = g_root + "/sys/class/mmc_host/mmc0";
  struct Case {
    const char* what;
    // Each row breaks a different step of the path from the host directory to the block device's
    // number.
    std::string damage;
  } cases[] = {
      {"no host directory", "rm -rf " + host},
      {"no card entry", "rm -rf " + host + "/mmc0:0001"},
      {"entry of another host", "mv " + host + "/mmc0:0001 " + host + "/mmc1:0001"},
      {"no block directory", "rm -rf " + host + "/mmc0:0001/block"},
      {"empty block directory", "rm -rf " + host + "/mmc0:0001/block/mmcblk0"},
      {"block name without a number", "mv " + host + "/mmc0:0001/block/mmcblk0 " + host + "/mmc0:0001/block/mmcblkX"},
      {"card name too long", "mv " + host + "/mmc0:0001 " + host + "/mmc0:000123456"},
  };
  for (const Case& c : cases) {
    MakeCard(Card());
    Shell(c.damage);
    EXPECT_FALSE(DD_SD_bIsCardPresent(0)) << c.what;
    EXPECT_FALSE(DD_SD_bInitCard(0)) << c.what;
    EXPECT_EQ(NO_CARD_PRESENT, DD_SD_eReadCardType(0)) << c.what;
    // Some rows remove the host directory or leave a renamed entry that RemoveCards does not know,
    // so the whole directory is rebuilt for the next row.
    Shell("rm -rf " + host + " && mkdir -p " + host);
  }
  // The journal is cleared in SetUp and not between rows, so this covers all seven of them.
  EXPECT_EQ(0u, Count(Journal(), "mount /dev")) << "no mount without a device";
}

TEST_F(DdSd, ShortOrMissingIdentityDoesNotKeepTheLastCardsCid)
{
  // A good card is mounted first to give the driver a CID that the cards below could wrongly
  // inherit.
  MakeCard(Card());
  ASSERT_TRUE(DD_SD_bInitCard(0));
  DD_SD_vUmount(0);
  struct Case {
    const char* what;
    std::string cid;
    std::string type;
  } cases[] = {
      {"short CID", "0123456789abcdef\n", "SD\n"},
      {"no CID", "", "MMC\n"},
      {"no type", "", ""},
  };
  const U8 zeros[DD_SD_CID_BYTES] = {};
  for (const Case& c : cases) {
    RemoveCards();
    Card k;
    k.cid = c.cid;
    k.type = c.type;
    MakeCard(k);
    ASSERT_TRUE(DD_SD_bInitCard(0)) << c.what;
    U8 cid[DD_SD_CID_BYTES];
    // Filled with a non-zero byte, so that zeros written by the driver differ from a buffer it
    // never touched.
    memset(cid, 0xAA, sizeof cid);
    DD_SD_vGetCID(0, cid);
    EXPECT_EQ(0, memcmp(zeros, cid, sizeof cid)) << c.what;
    // A mounted card reads as SD in all three rows, with "MMC" in the type file or with no type
    // file.
    EXPECT_EQ(SD_CARD_PRESENT, DD_SD_eReadCardType(0)) << c.what;
    DD_SD_vUmount(0);
  }
}

TEST_F(DdSd, BusyCardIsTriedFiveTimesThenTheSlotReadsEmpty)
{
  Card c;
  c.busy = true;
  MakeCard(c);
  ASSERT_TRUE(DD_SD_bInitCard(0));
  DD_SD_vUmount(0);
  // The slot reads empty after the fifth failure although the link is still there, so the reported
  // type does not prove that the mount point is free.
  EXPECT_EQ(5u, Count(Journal(), "umount /mnt/mmc0"));
  EXPECT_EQ(NO_CARD_PRESENT, DD_SD_eReadCardType(0));
  EXPECT_TRUE(IsLink(HP_Path("/mnt/mmc0"))) << "still held by whoever keeps it busy";
  unlink((g_root + "/dev/mmcblk0p1/.busy").c_str());
  // A slot that already reads empty can be unmounted again, and this is what finally removes the
  // link.
  DD_SD_vUmount(0);
  EXPECT_FALSE(IsLink(HP_Path("/mnt/mmc0")));
}

// ---- korvel-hostctl and the watcher -------------------------------------------------------

namespace {

int RunHostctl(std::vector<std::string> args) { return unit_run::Hostctl(g_root, std::move(args)); }

class Hostctl : public DdSd {
 protected:
  // Holds the files of the card to insert. It lies outside the host root, since the tool refuses a
  // directory within it.
  std::string dir;

  void SetUp() override
  {
    if (!unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "korvel-hostctl is not built";
    DdSd::SetUp();
    dir = test_support::MakeTempDir("dd-sd-card");
    WriteFile(dir + "/chart.dat", "chart");
    Shell("mkdir -p " + dir + "/DCIM");
    WriteFile(dir + "/DCIM/S00001.PNG", "png");
    // Whatever earlier tests did under /dev has reached the watcher before counting starts.
    usleep(30000);
    L_SEMA_SetPending(SEMA_TIMER_MMC);
  }
  void TearDown() override
  {
    // Unmounts first, so that no mount is left when the card's directory is deleted.
    DdSd::TearDown();
    test_support::RemoveTree(dir);
  }
};

}  // namespace

TEST_F(Hostctl, InsertAndRemoveAreSeenOnceEachByTheWatcher)
{
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, RunHostctl({"card", "insert", "0", dir, "--cid", "00112233445566778899aabbccddeeff"}));
  // 0 means that the watcher signalled within the 2000 ticks.
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_TIMER_MMC, 2000));
  ASSERT_TRUE(DD_SD_bInitCard(0));
  EXPECT_TRUE(DD_SD_bIsHardwareWriteEnabled(0));
  EXPECT_EQ("png", ReadAll(HP_Path("/mnt/mmc0/DCIM/S00001.PNG")));
  U8 cid[DD_SD_CID_BYTES];
  DD_SD_vGetCID(0, cid);
  EXPECT_EQ(0x00, cid[0]);
  EXPECT_EQ(0xFF, cid[15]);

  ASSERT_EQ(0, RunHostctl({"card", "remove", "0"}));
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_TIMER_MMC, 2000));
  EXPECT_FALSE(DD_SD_bIsCardPresent(0));
  DD_SD_vUmount(0);

  ASSERT_EQ(0, RunHostctl({"card", "insert", "1", dir, "--protect"}));
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_TIMER_MMC, 2000));
  ASSERT_TRUE(DD_SD_bInitCard(1));
  EXPECT_FALSE(DD_SD_bIsHardwareWriteEnabled(1));
  EXPECT_EQ("chart", ReadAll(HP_Path("/mnt/mmc1/chart.dat")));
  DD_SD_vUmount(1);
  ASSERT_EQ(0, RunHostctl({"card", "remove", "1"}));
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_TIMER_MMC, 2000));
  // Leaves time for a surplus message to arrive, which the counts below would then catch.
  usleep(50000);
  std::string log = testing::internal::GetCapturedStdout();
  // The log numbers the slots from 1, so slot 0 appears as card 1 and slot 1 as card 2.
  EXPECT_EQ(1u, Count(log, "SD card 1 inserted")) << log;
  EXPECT_EQ(1u, Count(log, "SD card 1 removed")) << log;
  EXPECT_EQ(1u, Count(log, "SD card 2 inserted")) << log;
  EXPECT_EQ(1u, Count(log, "SD card 2 removed")) << log;
  EXPECT_EQ("chart", ReadAll(dir + "/chart.dat")) << "the card's files stay after removal";
  struct stat st;
  EXPECT_NE(0, lstat((g_root + "/dev/mmcblk2p1").c_str(), &st)) << "and leave the slot with the card";
}

// `card remove` and `card insert` back to back, as a person pastes them: the mounted card is
// known to be changed although a card is in the slot whenever anyone looks; mounted again, the
// new card is the slot's card.
TEST_F(Hostctl, ACardSwappedAtOnceIsSeenAsChanged)
{
  const test_support::TempDir other("dd-sd-other");
  WriteFile(other.path() + "/UP.BIN", "update");
  ASSERT_EQ(0, RunHostctl({"card", "insert", "0", dir}));
  // The watcher has to be done with this insert before the mount, so that it is not taken for a
  // change of the mounted card.
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_TIMER_MMC, 2000));
  ASSERT_TRUE(DD_SD_bInitCard(0));
  EXPECT_FALSE(DD_SD_bCardChanged(0));
  EXPECT_FALSE(DD_SD_bCardChanged(1)) << "an empty slot";

  ASSERT_EQ(0, RunHostctl({"card", "remove", "0"}));
  ASSERT_EQ(0, RunHostctl({"card", "insert", "0", other.path()}));
  // Presence is true before and after the swap, so it cannot reveal the change; the changed flag
  // has to.
  EXPECT_TRUE(DD_SD_bIsCardPresent(0));
  // Polls for up to 200 x 10 ms, about two seconds, and ends early once the change is seen.
  for (int i = 0; i < 200 && !DD_SD_bCardChanged(0); i++) usleep(10000);  // the watcher's turn
  EXPECT_TRUE(DD_SD_bCardChanged(0));
  DD_SD_vUmount(0);
  EXPECT_FALSE(DD_SD_bCardChanged(0)) << "nothing mounted";
  ASSERT_TRUE(DD_SD_bInitCard(0));
  EXPECT_FALSE(DD_SD_bCardChanged(0));
  EXPECT_EQ("update", ReadAll(HP_Path("/mnt/mmc0/UP.BIN")));
  DD_SD_vUmount(0);
  ASSERT_EQ(0, RunHostctl({"card", "remove", "0"}));
}

TEST_F(Hostctl, RefusesWhatItCannotDo)
{
  // Status 2 goes with arguments that cannot be used, such as a bad slot, directory, CID or
  // option; status 1 goes with a proper request that the present state forbids.
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"card", "remove", "0"}, 1},                                // empty slot
      {{"card", "insert", "2", "/tmp"}, 2},                        // no such slot
      {{"card", "insert", "0", "/nonexistent-card-dir"}, 2},
      {{"card", "insert", "0", "/tmp", "--cid", "12zz"}, 2},
      {{"card", "insert", "0", "/tmp", "--cid", std::string(33, 'a')}, 2},
      {{"card", "insert", "0", "/tmp", "--bogus"}, 2},
      {{"card", "eject", "0"}, 2},
      {{"card"}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, RunHostctl(c.args)) << c.args.back();
  ASSERT_EQ(0, RunHostctl({"card", "insert", "0", dir}));
  EXPECT_EQ(1, RunHostctl({"card", "insert", "0", dir})) << "the slot already holds a card";
  // The card directory and the host root may not hold one another.
  ASSERT_EQ(0, RunHostctl({"card", "remove", "0"}));
  // The slot was emptied just above, so it is the directory that causes this refusal and not a
  // card in the way.
  EXPECT_EQ(1, RunHostctl({"card", "insert", "0", g_root + "/dev"}));
  // A card directory made in place stays a card: a part of it cannot be the next card.
  mkdir((g_root + "/dev/mmcblk0p1").c_str(), 0755);
  mkdir((g_root + "/dev/mmcblk0p1/DCIM").c_str(), 0755);
  WriteFile(g_root + "/dev/mmcblk0p1/DCIM/S00001.PNG", "png");
  EXPECT_EQ(1, RunHostctl({"card", "insert", "0", g_root + "/dev/mmcblk0p1/DCIM"}));
  EXPECT_EQ("png", ReadAll(g_root + "/dev/mmcblk0p1/DCIM/S00001.PNG")) << "a refused insert leaves the old files";
  // This directory went through an insert, a refused second insert and a removal, and its files
  // are still there.
  EXPECT_EQ("png", ReadAll(dir + "/DCIM/S00001.PNG"));
}
