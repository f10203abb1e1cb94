// The card task on cards of the host root: cards found, mounted and announced, the new-card
// duties, the states that hold the scan off, the card a transfer goes to, and the takeover
// mounts for a base-map update and a Bluetooth file.
#include <gtest/gtest.h>

#include <errno.h>
#include <sched.h>
#include <stdio.h>
#include <string.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "card_contents.h"
#include "card_task_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "t_mmc.h"
#include "t_mmc_message.h"
#include "t_mmc_storage.h"
#include "t_startup.h"
#include "u_mmc.h"

using namespace card_test;
namespace fs = std::filesystem;

namespace {

// The full-card case mounts a small medium over a card's files: in a mount namespace of the
// program's own, made before any thread starts.
const bool s_bOwnMounts = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;

BOOLEAN Bool(const char (&k)[5])
{
  BOOLEAN b = FALSE;
  H_DATABASE_bFetchBoolean(FCC(k), &b, nullptr, nullptr);
  return b;
}

U32 U32Of(const char (&k)[5])
{
  U32 v = 0xDEAD;
  H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
  return v;
}

void SetU32(const char (&k)[5], U32 v) { H_DATABASE_bUpdateEverythingU32(FCC(k), v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

void SendBare(CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Cmd = cmd;
  T_MMC_vHandleMail(m);
  H_MEMORY_vFree(m);
}

class CardTask : public ::testing::Test {
 protected:
  void SetUp() override
  {
    FreshCards();
    for (int s = 0; s < 2; s++) TakeCard(s), fs::remove_all(CardFiles(s));
    fs::create_directories(std::string(HP_Root()) + "/mnt/mmc_ext4");
    for (FOURCHARID k : {FCC("CCST"), FCC("INIP"), FCC("TMMC"), FCC("CBMI"), FCC("TNVR")}) H_DATABASE_vDeleteEntry(k);
    T_MMC_vSetDelaysForTest(0);
    DD_SD_vSetDelaysForTest(0, 0);
    T_MMC_vStart();
    T_MMC_vCardTimer();  // the first scan, at start: empty slots
  }
  void TearDown() override
  {
    for (int s = 0; s < 2; s++) TakeCard(s);
    T_MMC_vCardTimer();
    T_MMC_MESSAGE_vExitKey();
    U_MMC_vSetPlotvaultDevice(-1);
  }
  static void Insert(int slot, bool bProtected = false)
  {
    PutCard(slot, bProtected);
    T_MMC_vCardTimer();
  }
};

}  // namespace

// A card is mounted and announced with a fresh profile of the unit; taken out, it is gone.
TEST_F(CardTask, ACardIsAnnouncedWithAFreshProfileAndGoesWhenTakenOut)
{
  Insert(0);
  EXPECT_TRUE(Bool("CSD0"));
  EXPECT_FALSE(Bool("CSD1"));
  EXPECT_EQ(U32Of("CBMI"), 0u);
  EXPECT_TRUE(T_MMC_bIsCardWriteable(0));
  const std::string profile = FileText(CardFiles(0) + "/profile.txt");
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = profile.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(profile.substr(at, end - at));
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(profile.size(), [&] {
    size_t n = 0;
    for (const std::string& l : lines) n += l.size() + 2;
    return n;
  }()) << "every line ends in CR LF";
  EXPECT_EQ(lines[0], "Profile:Ver.1.010");
  EXPECT_EQ(lines[13], "WVER;0x00000003");
  EXPECT_EQ(lines[16], "P1;");

  TakeCard(0);
  T_MMC_vCardTimer();
  EXPECT_FALSE(Bool("CSD0"));
  EXPECT_FALSE(T_MMC_bIsCardWriteable(0));
  void* p = (void*)1;
  H_DATABASE_bFetchVoidPointer(FCC("CCHA"), &p, nullptr, nullptr);
  EXPECT_EQ(p, nullptr);
}

// A write-protected card and a vendor chart card are mounted but get no profile; only the
// protected one refuses writes.
TEST_F(CardTask, ProtectedAndVendorCardsGetNoProfile)
{
  struct Case {
    bool bProtected, bVendor, bWritable;
  } cases[] = {{true, false, false}, {false, true, true}};
  for (const Case& c : cases) {
    PutCard(0, c.bProtected);
    if (c.bVendor) fs::create_directories(CardFiles(0) + "/VAVUDIZIZ");
    T_MMC_vCardTimer();
    EXPECT_TRUE(Bool("CSD0"));
    EXPECT_EQ(T_MMC_bIsCardWriteable(0) != FALSE, c.bWritable);
    EXPECT_FALSE(fs::exists(CardFiles(0) + "/profile.txt"));
    EXPECT_EQ((U_MMC_u8CardFlags(0) & CARD_VAVUDIZIZ) != 0, c.bVendor);
    TakeCard(0);
    T_MMC_vCardTimer();
  }
}

// A card found by the first scan offers no import; one inserted later with navigation data
// does, and while the autopilot navigates the refusal is shown instead.
TEST_F(CardTask, OnlyACardInsertedLaterOffersTheImport)
{
  PutCard(0);
  fs::create_directories(CardFiles(0) + "/KORVEL");
  std::ofstream(CardFiles(0) + "/KORVEL/A.VWR") << "x";
  SetU32("INIP", 1);
  T_MMC_vStart();
  T_MMC_vCardTimer();
  EXPECT_TRUE(Bool("CSD0"));
  EXPECT_FALSE(T_MMC_MESSAGE_bShown()) << "found at start: no import";
  TakeCard(0);
  T_MMC_vCardTimer();
  PutCard(0);
  fs::create_directories(CardFiles(0) + "/KORVEL");
  std::ofstream(CardFiles(0) + "/KORVEL/A.vwr") << "x";
  T_MMC_vCardTimer();
  EXPECT_TRUE(Bool("CSD0"));
  EXPECT_TRUE(T_MMC_MESSAGE_bShown()) << "navigating: the import is refused";
}

// The start-up, burn-in, diagnostic and in-line test states mount nothing; after the shutdown
// mail no card is mounted again.
TEST_F(CardTask, HeldStatesAndShutdownMountNothing)
{
  PutCard(0);
  for (U32 state : {STATE_STARTUP, STATE_BURN_IN, STATE_DIAGNOSTIC, STATE_INLINE_TEST}) {
    SetU32("CCST", state);
    T_MMC_vCardTimer();
    EXPECT_FALSE(Bool("CSD0")) << state;
    EXPECT_EQ(T_MMC_u32SystemState(), state);
  }
  SetU32("CCST", STATE_UPDATING_CODE);
  T_MMC_vCardTimer();
  EXPECT_EQ(T_MMC_u32SystemState(), (U32)STATE_INLINE_TEST) << "the update state is not kept";
  EXPECT_TRUE(Bool("CSD0")) << "and it scans";
  TakeCard(0);
  SetU32("CCST", STATE_NORMAL_RUN);
  T_MMC_vCardTimer();
  SendBare(CMD_ID_SHUTDOWN);
  PutCard(0);
  T_MMC_vCardTimer();
  EXPECT_FALSE(Bool("CSD0"));
  T_MMC_vStart();
}

// What a scan said of slot 0 since the last call: the values of 'CSD0' set, in order.
static std::string Announced(void)
{
  std::string said;
  while (RTXCMSG* mail = L_MBOX_Receive(M_NAV)) {
    const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)mail;
    if (m->Header.Cmd == CMD_ID_NEW_DATA && m->FourCharId == FCC("CSD0")) said += std::to_string(m->dbValue.u32Val);
    H_MEMORY_vDumpMail(mail);
  }
  return said;
}

// An empty slot says nothing of a card until the task has looked at it: from the start until the
// first scan that runs, and while its card is taken over. The scan that looks at it says what it
// found, also no card (the card taken out during the takeover).
TEST_F(CardTask, ASlotIsPendingUntilAScanLooksAtIt)
{
  H_DATABASE_bRegisterForDataWithConditions(FCC("CSD0"), M_NAV, TRUE, FALSE, TRUE);
  SetU32("CCST", STATE_STARTUP);
  T_MMC_vStart();
  PutCard(0);
  T_MMC_vCardTimer();
  EXPECT_TRUE(T_MMC_bCardPending(0) && T_MMC_bCardPending(1)) << "held: not looked at";
  SetU32("CCST", STATE_NORMAL_RUN);
  Announced();
  T_MMC_vCardTimer();
  EXPECT_FALSE(T_MMC_bCardPending(0) || T_MMC_bCardPending(1));
  EXPECT_EQ(Announced(), "1");

  ASSERT_TRUE(T_MMC_bMountVFAT(0, TRUE));
  EXPECT_TRUE(T_MMC_bCardPending(0)) << "taken over, still in its slot";
  EXPECT_FALSE(T_MMC_bCardPending(1));
  TakeCard(0);
  T_MMC_vUnmountVFAT(0);
  Announced();
  T_MMC_vCardTimer();
  EXPECT_FALSE(T_MMC_bCardPending(0));
  EXPECT_EQ(Announced(), "0") << "no card found: said again";
  T_MMC_vCardTimer();
  EXPECT_EQ(Announced(), "") << "an empty slot seen again says nothing";
  H_DATABASE_vUnregisterMailbox(FCC("CSD0"), M_NAV);
}

// The card a transfer goes to: write-enabled cards with room, the chart-download card and
// vendor cards only when no other will do.
TEST_F(CardTask, TheCardATransferGoesTo)
{
  Insert(0);
  Insert(1);
  VOL_INFO v = {};
  ASSERT_TRUE(T_MMC_bGetRawVolumeInfoFromDeviceIndex(0, &v));
  const U32 block = v.u32BytesPerBlock;
  static const char* const dirs[] = {"SNAPSHOT", "IMAGES", nullptr};
  const U32 sizes[] = {1000, 0};
  EXPECT_EQ(U_MMC_u64BlocksNeeded(sizes, 4096), 2u);
  auto capacity = [&](int slot, U64 freeBlocks) {
    std::ofstream(CardFiles(slot) + "/.capacity") << 1000000 << " " << freeBlocks * block / 1024;
  };
  auto chosen = [&] {
    char* p = T_MMC_pcDeviceMakeDirectory(dirs, sizes);
    std::string s = p ? p : "none";
    free(p);
    return s;
  };
  struct Case {
    S32 plotvault;
    U64 free0, free1;
    bool bProtect1;
    std::string expected;
  } cases[] = {
      {-1, 100, 100, false, "/mnt/mmc0/SNAPSHOT"},
      {0, 100, 100, false, "/mnt/mmc1/SNAPSHOT"},
      {0, 100, 1, false, "/mnt/mmc0/SNAPSHOT"},  // slot 1 full: back to the download card
      {-1, 1, 2, false, "/mnt/mmc1/SNAPSHOT"},   // 1000 bytes take one block and one spare
      {-1, 1, 1, false, "none"},
      {-1, 1, 100, true, "none"},  // a write-protected card is never chosen
  };
  for (const Case& c : cases) {
    TakeCard(1);
    T_MMC_vCardTimer();
    Insert(1, c.bProtect1);
    capacity(0, c.free0);
    capacity(1, c.free1);
    U_MMC_vSetPlotvaultDevice(c.plotvault);
    EXPECT_EQ(chosen(), c.expected) << c.plotvault << " " << c.free0 << " " << c.free1;
    fs::remove_all(CardFiles(0) + "/SNAPSHOT");
    fs::remove_all(CardFiles(1) + "/SNAPSHOT");
  }
  U_MMC_vSetPlotvaultDevice(-1);
  TakeCard(1), T_MMC_vCardTimer(), Insert(1);
  fs::create_directories(CardFiles(1) + "/IMAGES");
  capacity(0, 1);
  capacity(1, 100);
  EXPECT_EQ(chosen(), "/mnt/mmc1/IMAGES") << "a listed directory that exists goes first";
  ASSERT_TRUE(T_MMC_bGetVolumeInfoFromDeviceIndex(1, &v));
  EXPECT_EQ(v.u32FreeKB, (U32)(100 * block / 1024));
}

// A base-map update takes the card over at the second mount point by the mount program's
// argument list, and gives it back: the next scan announces it again.
TEST_F(CardTask, TakeoverMountsByArgumentListAndGivesTheCardBack)
{
  Insert(0);
  ASSERT_TRUE(T_MMC_bMountVFAT(0, FALSE));
  EXPECT_FALSE(Bool("CSD0"));
  EXPECT_EQ(U32Of("CBMI"), 1u);
  EXPECT_NE(Journal().find(" run /bin/mount /dev/mmcblk0p1 /mnt/mmc_ext4\n"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(std::string(HP_Root()) + "/mnt/mmc_ext4"));
  T_MMC_vCardTimer();
  EXPECT_FALSE(Bool("CSD0")) << "taken over: not scanned";
  T_MMC_vUnmountVFAT(0);
  EXPECT_FALSE(fs::is_symlink(std::string(HP_Root()) + "/mnt/mmc_ext4"));
  T_MMC_vCardTimer();
  EXPECT_TRUE(Bool("CSD0"));
  EXPECT_EQ(U32Of("CBMI"), 0u);

  EXPECT_FALSE(T_MMC_bRemountForMapUpdate(0));
  EXPECT_FALSE(fs::is_symlink(std::string(HP_Root()) + "/mnt/mmc_ext4"));
  T_MMC_vCardTimer();
  EXPECT_TRUE(Bool("CSD0"));
  EXPECT_FALSE(T_MMC_bRemountForMapUpdate((U32)-1));
}

// The card task's move of a Bluetooth file, with what it says of the file.
static BOOLEAN RemountForBT(const char* dir, const char* file, int device, BOOLEAN software,
                            const char* cardName = nullptr)
{
  BOOLEAN moved = FALSE;
  T_MMC_vRemountForBT(dir, file, device, software, &moved, cardName);
  return moved;
}

// A Bluetooth file is copied to the card and removed; a name that would leave the download
// directory or pass for an option runs nothing.
TEST_F(CardTask, BluetoothFileNamesThatCouldMisleadTheProgramsAreRefused)
{
  Insert(0);
  const std::string downloads = std::string(HP_Root()) + "/tmp/bt/";
  fs::create_directories(downloads);
  std::ofstream(downloads + "CHART.DAT") << "chart";
  for (const char* name : {"../CHART.DAT", "a/b", "-rf", "..", ""}) {
    const size_t before = Journal().size();
    EXPECT_FALSE(RemountForBT("/tmp/bt/", name, 0, FALSE)) << name;
    EXPECT_EQ(Journal().substr(before).find("/bin/"), std::string::npos) << name;
  }
  const std::string tooLong(130, 'A');
  EXPECT_FALSE(RemountForBT("/tmp/bt/", tooLong.c_str(), 0, FALSE));
  EXPECT_TRUE(Bool("CSD0")) << "nothing was taken over";

  EXPECT_TRUE(RemountForBT("/tmp/bt/", "CHART.DAT", 0, FALSE));
  EXPECT_EQ(FileText(CardFiles(0) + "/CHART.DAT"), "chart");
  EXPECT_FALSE(fs::exists(downloads + "CHART.DAT"));
  const std::string j = Journal();
  EXPECT_NE(j.find("/bin/cp -R -- "), std::string::npos);
  EXPECT_NE(j.find("/bin/rm -rf -- "), std::string::npos);
  S32 plotvault = -2;
  T_MMC_vPlotvaultDevice(&plotvault);
  EXPECT_EQ(plotvault, 0);
  T_MMC_vCardTimer();
  EXPECT_TRUE(Bool("CSD0"));
}

// The received file is removed only after its copy reached the card: a copy that fails (a
// folder of that name on the card) or a card that cannot be mounted (a read-only card for a
// read-write mount) keeps it, and nothing is copied to a mount point with no card behind it.
TEST_F(CardTask, ABluetoothFileIsKeptWhenItsCopyOrTheMountFails)
{
  const std::string downloads = std::string(HP_Root()) + "/tmp/bt/";
  fs::create_directories(downloads);
  const std::string mountPoint = std::string(HP_Root()) + "/mnt/mmc_ext4";
  Insert(0);
  fs::create_directories(CardFiles(0) + "/CHART.DAT/inside");
  std::ofstream(downloads + "CHART.DAT") << "chart";
  EXPECT_FALSE(RemountForBT("/tmp/bt/", "CHART.DAT", 0, FALSE));
  EXPECT_EQ(FileText(downloads + "CHART.DAT"), "chart") << "the copy failed: the only copy stays";
  EXPECT_TRUE(fs::is_directory(CardFiles(0) + "/CHART.DAT/inside"));
  EXPECT_FALSE(fs::is_symlink(mountPoint)) << "the card is given back";
  S32 plotvault = -2;
  T_MMC_vPlotvaultDevice(&plotvault);
  EXPECT_EQ(plotvault, -1) << "no transfer went to the card";
  T_MMC_vCardTimer();
  EXPECT_TRUE(Bool("CSD0"));

  TakeCard(0);
  T_MMC_vCardTimer();
  Insert(0, true);
  const size_t before = Journal().size();
  EXPECT_FALSE(T_MMC_bMountVFAT(0, FALSE)) << "the mount program's failure is read";
  EXPECT_EQ(U32Of("CBMI"), 0u);
  EXPECT_FALSE(RemountForBT("/tmp/bt/", "CHART.DAT", 0, FALSE));
  const std::string j = Journal().substr(before);
  EXPECT_EQ(j.find("/bin/cp"), std::string::npos) << j;
  EXPECT_EQ(j.find("/bin/rm"), std::string::npos) << j;
  EXPECT_EQ(FileText(downloads + "CHART.DAT"), "chart");
  EXPECT_TRUE(fs::is_directory(mountPoint) && !fs::is_symlink(mountPoint));
  T_MMC_vCardTimer();
  EXPECT_TRUE(Bool("CSD0")) << "the card is back in its slot";
  fs::remove_all(downloads);
}

// A software update moved onto a card that it does not fit (a medium of 64 kB): the move fails,
// what it left of the file on the card goes (a cut copy under the file's name passed for the
// file) and the received file stays; a folder of the file's name fails the move and is left as it
// was; a file that fits is moved.
TEST_F(CardTask, ABluetoothUpdateThatDoesNotFitLeavesNoCutCopyOnTheCard)
{
  if (!s_bOwnMounts) GTEST_SKIP() << "no mount namespace of our own here";
  const std::string downloads = std::string(HP_Root()) + "/tmp/bt/";
  fs::create_directories(downloads);
  Insert(0);
  const std::string card = CardFiles(0);
  ASSERT_EQ(mount("none", card.c_str(), "tmpfs", 0, "size=64k"), 0) << strerror(errno);
  const struct Unmount {
    std::string at;
    ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
  } unmount{card};
  const std::string update(200000, 'U');
  std::ofstream(downloads + "ORNAX_UNIT.bin", std::ios::binary) << update;
  EXPECT_FALSE(RemountForBT("/tmp/bt/", "ORNAX_UNIT.bin", 0, TRUE));
  EXPECT_FALSE(fs::exists(card + "/ORNAX_UNIT.bin")) << "a cut copy of " << fs::file_size(card + "/ORNAX_UNIT.bin") << " bytes";
  EXPECT_EQ(FileText(downloads + "ORNAX_UNIT.bin"), update) << "the received file stays";
  EXPECT_FALSE(fs::is_symlink(std::string(HP_Root()) + "/mnt/mmc_ext4")) << "the card is given back";

  fs::create_directories(card + "/REMOTE.bin/inside");
  std::ofstream(downloads + "REMOTE.bin") << "remote";
  EXPECT_FALSE(RemountForBT("/tmp/bt/", "REMOTE.bin", 0, TRUE));
  EXPECT_TRUE(fs::is_directory(card + "/REMOTE.bin/inside"));
  EXPECT_EQ(FileText(downloads + "REMOTE.bin"), "remote");

  std::ofstream(downloads + "FITS.bin") << "fits";
  EXPECT_TRUE(RemountForBT("/tmp/bt/", "FITS.bin", 0, TRUE));
  EXPECT_EQ(FileText(card + "/FITS.bin"), "fits");
  EXPECT_FALSE(fs::exists(downloads + "FITS.bin"));
  fs::remove_all(downloads);
}

// A software update received under its transfer name is moved to its own name on the card; what
// the card holds under that name must be a file (a folder of that name would take the file in),
// and the card's name is a file name like the received one.
TEST_F(CardTask, ABluetoothUpdateTakesItsNameOnlyOnTheCard)
{
  const std::string downloads = std::string(HP_Root()) + "/tmp/bt/";
  fs::create_directories(downloads);
  Insert(0);
  std::ofstream(downloads + "UNIT.bin.xfr") << "update";
  for (const char* name : {"../UNIT.bin", "-f", ""}) EXPECT_FALSE(RemountForBT("/tmp/bt/", "UNIT.bin.xfr", 0, TRUE, name)) << name;
  fs::create_directories(CardFiles(0) + "/UNIT.bin");
  EXPECT_FALSE(RemountForBT("/tmp/bt/", "UNIT.bin.xfr", 0, TRUE, "UNIT.bin"));
  EXPECT_TRUE(fs::is_empty(CardFiles(0) + "/UNIT.bin")) << "nothing moved into the folder";
  EXPECT_EQ(FileText(downloads + "UNIT.bin.xfr"), "update");
  fs::remove(CardFiles(0) + "/UNIT.bin");
  std::ofstream(CardFiles(0) + "/UNIT.bin") << "older";
  EXPECT_TRUE(RemountForBT("/tmp/bt/", "UNIT.bin.xfr", 0, TRUE, "UNIT.bin"));
  EXPECT_EQ(FileText(CardFiles(0) + "/UNIT.bin"), "update") << "a file of the name is replaced";
  EXPECT_FALSE(fs::exists(CardFiles(0) + "/UNIT.bin.xfr"));
  EXPECT_FALSE(fs::exists(downloads + "UNIT.bin.xfr"));
  T_MMC_vCardTimer();
  EXPECT_TRUE(Bool("CSD0"));
  fs::remove_all(downloads);
}

// A cut during an update's copy, at its question or after the go-ahead (or an end no installer
// followed) leaves the unit's copy and the hand-over naming it: the next start removes both (and
// a half-written hand-over file), and nothing else of the update's directory.
TEST_F(CardTask, TheStartClearsWhatAnUnfinishedUpdateLeft)
{
  const std::string root = HP_Root(), dir = root + "/tmp/korvel_update";
  fs::create_directories(dir + "/keep");
  std::ofstream(dir + "/update.bin") << std::string(5000, 'u');
  std::ofstream(root + "/tmp/up_fname.txt.new") << "/tmp/korvel_update/upd";
  std::ofstream(root + "/tmp/up_fname.txt") << "/tmp/korvel_update/update.bin";
  // what stays, each file's bytes as they were
  const std::vector<std::pair<std::string, std::string>> others = {
      {dir + "/update.bin.old", std::string("\x7f\0bin\0\xff", 7)},
      {dir + "/keep/notes.txt", "kept\n"},
  };
  for (const auto& [path, bytes] : others) std::ofstream(path, std::ios::binary) << bytes;
  T_MMC_vStart();
  EXPECT_FALSE(fs::exists(dir + "/update.bin"));
  EXPECT_FALSE(fs::exists(root + "/tmp/up_fname.txt")) << "no hand-over naming a copy that is gone";
  EXPECT_FALSE(fs::exists(root + "/tmp/up_fname.txt.new"));
  for (const auto& [path, bytes] : others) {
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_EQ(FileText(path), bytes) << path;
  }
  fs::remove_all(dir);
}

// A downloaded update file offers the update from the download area and the mark goes.
TEST_F(CardTask, ADownloadedUpdateClearsItsMark)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("DLUA"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  for (U32 value : {1u, 0u}) {
    MESSAGE_NEW_DATA* m = (MESSAGE_NEW_DATA*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->Header.Cmd = CMD_ID_NEW_DATA;
    m->FourCharId = FCC("DLUA");
    m->dbValue.u32Val = value;
    m->bValid = TRUE;
    T_MMC_vHandleMail(&m->Header);
    H_MEMORY_vFree(m);
    EXPECT_FALSE(Bool("DLUA"));
  }
}
