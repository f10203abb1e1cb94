/*
 * Checks how board paths become real paths under a temporary host root, and what the host lets the
 * unit's code read, write and run. Paths go through a mapping that follows the data directory
 * setting and, on cards, ignores case and refuses links leading off the card. Separate guards
 * judge real paths after following links, and commands are run, only journalled or refused.
 * Refusals are looked up in the journal under the root's tmp directory. Root and data directory
 * are process-wide settings, so each test sets them afresh.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hp_devices.h"
#include "hp_path.h"
#include "temp_dir.h"

namespace {

// A missing file reads as empty, so a search for a journal entry then fails as it should.
std::string readText(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class HostPath : public ::testing::Test {
 protected:
  void SetUp() override
  {
    root = test_support::MakeTempDir("ornax-hp");
    // A value inherited from the caller's environment would move the data directory out of this
    // root, so it is cleared before the root is set.
    unsetenv("KORVEL_CWD");
    HP_SetRootWithTree(root.c_str());
  }
  void TearDown() override { test_support::RemoveTree(root); }
  std::string root;
};

}  // namespace

// A prefix counts only as whole path components: /dev does not claim /devices/x, nor /usr/korvel
// /usr/korvelx/y. Of /etc only some paths are mapped, and a path containing ".." comes back as it
// was given, unmapped.
TEST_F(HostPath, MapsBoardPrefixesUnderTheRoot)
{
  struct Case {
    const char* board;
    std::string real;
  } cases[] = {
      {"/usr/korvel/nvr_entries.dat", root + "/usr/korvel/nvr_entries.dat"},
      {"/usr/korvel", root + "/usr/korvel"},
      {"/mnt/mmc0/S00001.PNG", root + "/mnt/mmc0/S00001.PNG"},
      {"/dev/fb0", root + "/dev/fb0"},
      {"/sys/class/backlight/pwm-backlight/brightness", root + "/sys/class/backlight/pwm-backlight/brightness"},
      {"/tmp/up_fname.txt", root + "/tmp/up_fname.txt"},
      {"/etc/network/interfaces", root + "/etc/network/interfaces"},
      {"/var/lib/bluetooth/x", root + "/var/lib/bluetooth/x"},
      {"/devices/x", "/devices/x"},
      {"/usr/korvelx/y", "/usr/korvelx/y"},
      {"/etc/passwd", "/etc/passwd"},
      {"relative/name", "relative/name"},
      {"/mnt/../etc/shadow", "/mnt/../etc/shadow"},
  };
  for (const Case& c : cases) EXPECT_EQ(HP_Path(c.board), c.real) << c.board;
}

// A card finds names without regard to case, as FAT does; other paths keep their case.
TEST_F(HostPath, CardPathsFindTheirEntriesWithoutRegardToCase)
{
  const std::string card = root + "/mnt/mmc0";
  mkdir(card.c_str(), 0755);
  mkdir((card + "/VAVUDIZIZ").c_str(), 0755);
  mkdir((card + "/VAVUDIZIZ/CHARTS").c_str(), 0755);
  std::ofstream(card + "/VAVUDIZIZ/CHARTS/Ab12.nv2") << "x";
  mkdir((root + "/tmp/Mixed").c_str(), 0755);
  // Components that exist take the spelling on disk; from the first one not found, the rest stays
  // as asked. So vavudiziz/charts/new.txt becomes VAVUDIZIZ/CHARTS/new.txt, the name a new file
  // would get. Under /tmp, mixed does not find Mixed.
  struct Case {
    const char* board;
    std::string real;
  } cases[] = {
      {"/mnt/mmc0/vavudiziz/charts", card + "/VAVUDIZIZ/CHARTS"},
      {"/mnt/mmc0/VAVUDIZIZ/CHARTS/AB12.NV2", card + "/VAVUDIZIZ/CHARTS/Ab12.nv2"},
      {"/mnt/mmc0/vavudiziz/charts/new.txt", card + "/VAVUDIZIZ/CHARTS/new.txt"},
      {"/mnt/mmc0/missing/dir", card + "/missing/dir"},
      {"/mnt/mmc0", card},
      {"/tmp/mixed", root + "/tmp/mixed"},
  };
  for (const Case& c : cases) EXPECT_EQ(HP_Path(c.board), c.real) << c.board;
}

// A card directory of the host may hold any link: a card path reads and writes only on its own
// card, whatever its links say; a link that stays on the card keeps the path as spelled.
TEST_F(HostPath, CardPathsNeverLeadOffTheirCard)
{
  // Both directories are made side by side in /tmp, so a relative link can climb from the card to
  // the other one. mkdtemp fills in the X's in place, which is why the templates are writable
  // arrays.
  char cardTmpl[] = "/tmp/ornax-hp-card-XXXXXX", outTmpl[] = "/tmp/ornax-hp-out-XXXXXX";
  const std::string card = mkdtemp(cardTmpl), outside = mkdtemp(outTmpl);
  const std::string mount = root + "/mnt/mmc0";
  // The default tree made the mount point as a directory; it has to go before a link can take its
  // name.
  ASSERT_EQ(rmdir(mount.c_str()), 0);
  ASSERT_EQ(symlink(card.c_str(), mount.c_str()), 0);  // as a mount of that card leaves it
  ASSERT_EQ(mkdir((card + "/SUB").c_str(), 0755), 0);
  const std::string outsideName = outside.substr(outside.rfind('/') + 1);
  // The first three links stay on the card: by a relative target, by the card's real path and by
  // way of the mount point. The others leave it or lead nowhere. DEEP goes SUB, back to the card,
  // up to /tmp and then into the outside directory. OTHER stays inside the host root but belongs
  // to another card slot, which is still off this card.
  for (const auto& [name, target] : std::vector<std::pair<std::string, std::string>>{
           {"IN", "SUB"},
           {"SELF", card + "/SUB"},
           {"VIA_MOUNT", mount + "/SUB"},
           {"ABS", outside},
           {"REL", "../" + outsideName},
           {"DEEP", "SUB/../../" + outsideName},
           {"DANGLE", outside + "/made"},
           {"UP", ".."},
           {"LOOP", "LOOP"},
           {"OTHER", root + "/mnt/mmc1"}})
    ASSERT_EQ(symlink(target.c_str(), (card + "/" + name).c_str()), 0) << name;
  ASSERT_EQ(symlink("../ABS", (card + "/SUB/CHAIN").c_str()), 0);  // a link on the card to one that leaves it
  // The result must be the mount point plus the rest as spelled: IN/x.png stays IN/x.png and does
  // not turn into SUB/x.png. The last path has no link and parts that do not exist yet.
  for (const char* kept : {"/mnt/mmc0/IN/x.png", "/mnt/mmc0/SELF/x.png", "/mnt/mmc0/VIA_MOUNT/x.png", "/mnt/mmc0/SUB/new/x"})
    EXPECT_EQ(HP_Path(kept), mount + (kept + strlen("/mnt/mmc0"))) << kept;
  // The lower-case rel finds the link REL, so the link check has to work on the name found on
  // disk, not on the one asked for.
  for (const char* off : {"/mnt/mmc0/ABS", "/mnt/mmc0/ABS/S00001.PNG", "/mnt/mmc0/rel/KORVEL", "/mnt/mmc0/DEEP/x",
                          "/mnt/mmc0/DANGLE", "/mnt/mmc0/UP/x", "/mnt/mmc0/LOOP/x", "/mnt/mmc0/OTHER/x",
                          "/mnt/mmc0/SUB/CHAIN/x"}) {
    // A refused path still yields a string, and callers will use it. It must therefore fail by
    // itself when a directory is made there, a file created below it or its entries listed.
    const std::string real = HP_Path(off);
    EXPECT_EQ(real.find(card), std::string::npos) << off << " -> " << real;
    EXPECT_NE(mkdir(real.c_str(), 0755), 0) << off;
    const int fd = open((real + "/S00001.DAT").c_str(), O_WRONLY | O_CREAT, 0644);
    EXPECT_LT(fd, 0) << off;
    if (fd >= 0) close(fd);
    EXPECT_EQ(opendir(real.c_str()), nullptr) << off;
  }
  // Also covers DANGLE, whose missing target would have been created here by a write through the
  // link.
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing made outside the card";
  EXPECT_NE(readText(root + "/tmp/host-commands.log").find("refused-card-path " + mount + "/ABS/S00001.PNG"),
            std::string::npos);
  // These two lie outside the fixture's root, so TearDown does not reach them. remove_all deletes
  // links without following them.
  std::filesystem::remove_all(card);
  std::filesystem::remove_all(outside);
}

TEST_F(HostPath, DataDirectoryFollowsKorvelCwd)
{
  std::string data = root + "/elsewhere";
  setenv("KORVEL_CWD", data.c_str(), 1);
  // The root is set again after the variable changes, so that the new data directory takes effect.
  // That directory is never made: both mappings work on the path's text.
  HP_SetRoot(root.c_str());
  EXPECT_EQ(std::string(HP_DataDir()), data);
  EXPECT_EQ(HP_Path("/usr/korvel/sonar.dat"), data + "/sonar.dat");
  EXPECT_EQ(HP_BoardPath((data + "/download/x.bin").c_str()), "/usr/korvel/download/x.bin");
  // The environment outlives the test, so the variable is removed for whatever runs next.
  unsetenv("KORVEL_CWD");
}

TEST_F(HostPath, ReverseMap)
{
  EXPECT_EQ(HP_BoardPath((root + "/mnt/mmc1/R00001").c_str()), "/mnt/mmc1/R00001");
  EXPECT_EQ(HP_BoardPath((root + "/usr/korvel/download/a").c_str()), "/usr/korvel/download/a");
  // A real path that lies outside the root has no board name and comes back unchanged.
  EXPECT_EQ(HP_BoardPath("/proc/self/fd/3"), "/proc/self/fd/3");
}

TEST_F(HostPath, GuardRefusesWritesOutsideTheRoot)
{
  EXPECT_TRUE(HP_bMayWrite((root + "/mnt/mmc0/new.txt").c_str()));
  // Several levels are missing here; permission depends on where the path would lie, not on
  // whether it exists.
  EXPECT_TRUE(HP_bMayWrite((root + "/not/yet/made").c_str()));
  EXPECT_FALSE(HP_bMayWrite("/etc/network/interfaces"));
  // The text begins with the root, so comparing prefixes without resolving ".." would let it pass.
  EXPECT_FALSE(HP_bMayWrite((root + "/../outside").c_str()));
  // A link that leads out of the root does not open a way out.
  ASSERT_EQ(symlink("/etc", (root + "/mnt/escape").c_str()), 0);
  EXPECT_FALSE(HP_bMayWrite((root + "/mnt/escape/passwd").c_str()));
  EXPECT_FALSE(HP_bMayWrite((root + "/mnt/escape").c_str()));
  // ".." after a link leads where the kernel takes it: out of the link's target, not back to /mnt.
  const test_support::TempDir outsideDir("ornax-hp-out");
  const std::string& outside = outsideDir.path();
  ASSERT_EQ(mkdir((outside + "/deep").c_str(), 0755), 0);
  ASSERT_EQ(symlink((outside + "/deep").c_str(), (root + "/mnt/deep").c_str()), 0);
  // deep leads to the outside directory's own deep, so deep/.. is the outside directory and victim
  // would be made there. Shortening the text first would give /mnt/victim and wrongly allow it.
  EXPECT_FALSE(HP_bMayWrite((root + "/mnt/deep/../victim").c_str()));
  EXPECT_FALSE(HP_bMayWrite((root + "/mnt/deep/..").c_str()));
  // The link goes to outside/deep, the first ".." to outside, the second to the temporary
  // directory that holds both trees, and the root's own name leads back in. A path may leave the
  // root on its way as long as it ends inside.
  const std::string back = root + "/mnt/deep/../../" + root.substr(root.rfind('/') + 1) + "/x";  // via the temporary directory
  EXPECT_TRUE(HP_bMayWrite(back.c_str()));
  // A dangling link: creating through it would make its target, outside.
  ASSERT_EQ(symlink((outside + "/made").c_str(), (root + "/mnt/dangling").c_str()), 0);
  EXPECT_FALSE(HP_bMayWrite((root + "/mnt/dangling").c_str()));
  ASSERT_EQ(symlink("inside", (root + "/mnt/near").c_str()), 0);  // relative, dangling, inside
  EXPECT_TRUE(HP_bMayWrite((root + "/mnt/near").c_str()));
  // A "." component, a doubled slash or a slash at the end changes nothing about where a path
  // lies.
  EXPECT_TRUE(HP_bMayWrite((root + "/mnt/./mmc0//x").c_str()));
  EXPECT_TRUE(HP_bMayWrite((root + "/mnt/mmc0/").c_str()));
  EXPECT_NE(readText(root + "/tmp/host-commands.log").find("refused-write /etc/network/interfaces"), std::string::npos);
}

TEST_F(HostPath, ReadsStayOnTheUnitsOwnFiles)
{
  std::ofstream(root + "/mnt/mmc0/chart.tav") << "x";
  EXPECT_TRUE(HP_bMayRead((root + "/mnt/mmc0/chart.tav").c_str()));
  // A missing file inside the root is not refused; the open itself reports that it is absent.
  EXPECT_TRUE(HP_bMayRead((root + "/mnt/mmc0/missing.tav").c_str()));
  EXPECT_FALSE(HP_bMayRead("/etc/passwd"));
  EXPECT_FALSE(HP_bMayRead((root + "/mnt/../../etc/passwd").c_str()));
  // a link on a card that leads off it, to a file or to a directory
  ASSERT_EQ(symlink("/etc/passwd", (root + "/mnt/mmc0/away.tav").c_str()), 0);
  ASSERT_EQ(symlink("/etc", (root + "/mnt/mmc0/etc").c_str()), 0);
  EXPECT_FALSE(HP_bMayRead((root + "/mnt/mmc0/away.tav").c_str()));
  EXPECT_FALSE(HP_bMayRead((root + "/mnt/mmc0/etc/hostname").c_str()));
  // the directory korvel-hostctl gave slot 0 as its card is the card's, wherever it lies
  const test_support::TempDir card("ornax-hp-card");
  // This link leaves the root just as the two refused above do, but it is the card slot itself, so
  // what lies behind it counts as the card's content.
  ASSERT_EQ(symlink(card.path().c_str(), (root + "/dev/mmcblk0p1").c_str()), 0);
  std::ofstream(card.path() + "/base.tav") << "x";
  EXPECT_TRUE(HP_bMayRead((root + "/dev/mmcblk0p1/base.tav").c_str()));
  EXPECT_NE(readText(root + "/tmp/host-commands.log").find("refused-read /etc/passwd"), std::string::npos);
}

TEST_F(HostPath, ClockAndNetworkCommandsAreOnlyJournaled)
{
  // These report success without running, so the unit's code carries on while the host's clock and
  // network stay as they are.
  EXPECT_EQ(HP_System("date -u -s 2026.01.02-03:04:05 > /dev/null"), 0);
  EXPECT_EQ(HP_System("sudo ntpdate -s -u pool"), 0);
  EXPECT_EQ(HP_System("/sbin/ifdown eth0"), 0);
  // 127 is the shell's status for a command not found. HP_System returns it as a plain number,
  // whereas HP_RunProgram gives a wait status that needs WEXITSTATUS.
  EXPECT_EQ(HP_System("rm -rf /"), 127);
  EXPECT_EQ(HP_System("l anything"), 127);
  std::string journal = readText(root + "/tmp/host-commands.log");
  EXPECT_NE(journal.find("journal date -u -s 2026.01.02-03:04:05"), std::string::npos);
  EXPECT_NE(journal.find("refused rm -rf /"), std::string::npos);
}

TEST_F(HostPath, ProgramsRunWithMappedArgumentsOnly)
{
  std::string src = root + "/mnt/mmc0/a.txt";
  std::ofstream(src) << "card data";
  // The arguments are board paths; the real cp receives them mapped, so both source and copy lie
  // under the root.
  const char* const copy[] = {"/bin/cp", "/mnt/mmc0/a.txt", "/usr/korvel/b.txt", nullptr};
  int status = HP_RunProgram(copy, true, nullptr);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readText(root + "/usr/korvel/b.txt"), "card data");

  // The ".." keeps this path from being mapped, and an argument that cannot be mapped stops the
  // program from being started at all.
  const char* const escape[] = {"/bin/rm", "-rf", "/mnt/../../etc", nullptr};
  EXPECT_EQ(WEXITSTATUS(HP_RunProgram(escape, true, nullptr)), 127);
  // The shell is accepted for the unit's known scripts, not for a command given as text.
  const char* const shell[] = {"/bin/sh", "-c", "true", nullptr};
  EXPECT_EQ(WEXITSTATUS(HP_RunProgram(shell, true, nullptr)), 127);

  const char* const sum[] = {"/usr/bin/sha1sum", "/mnt/mmc0/a.txt", nullptr};
  int out = -1;
  // Without waiting, the call returns the child's pid and puts the reading end of its output in
  // out. The caller then owns both: it closes the descriptor and reaps the child with waitpid.
  int pid = HP_RunProgram(sum, false, &out);
  ASSERT_GT(pid, 0);
  char buf[128] = {};
  // One byte is held back so that the zeroed buffer stays a terminated string.
  ASSERT_GT(read(out, buf, sizeof buf - 1), 40);
  close(out);
  waitpid(pid, &status, 0);
  // sha1sum prints 40 hex digits, two separator characters and then the name, so the name starts
  // at 42. It is the real path, since the program was given the mapped argument.
  EXPECT_EQ(std::string(buf).find(root + "/mnt/mmc0/a.txt"), 42u);
}

TEST_F(HostPath, DefaultTreeHasTheStandIns)
{
  struct stat st;
  ASSERT_EQ(stat((root + "/dev/input/event6").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // Low byte first: 0x78 is 120 and 0x08 counts 8 * 256 = 2048, together 2168.
  EXPECT_EQ(readText(root + "/dev/ainput0"), std::string("\x78\x08", 2));  // 2168
  EXPECT_EQ(readText(root + "/dev/paddlewheel"), std::string(4, '\0'));
  EXPECT_EQ(readText(root + "/sys/module/board_am335x_sabrell/parameters/system_id"), "0");
  // This serial port is deliberately absent from the default tree.
  EXPECT_NE(stat((root + "/dev/ttyO5").c_str(), &st), 0);
  // A second set-up keeps what a test left.
  std::ofstream(root + "/dev/sonar2") << "transducer=0";
  HP_SetRootWithTree(root.c_str());
  EXPECT_EQ(readText(root + "/dev/sonar2"), "transducer=0");
}

// A root whose parents are missing gets no tree at all: nothing is made outside the root.
TEST(HostPathTree, NothingIsMadeAboveTheRoot)
{
  const test_support::TempDir topDir("ornax-hp");
  const std::string& top = topDir.path();
  // No fixture runs for this test, so it clears the variable itself.
  unsetenv("KORVEL_CWD");
  HP_SetRootWithTree((top + "/missing/root").c_str());
  struct stat st;
  EXPECT_NE(stat((top + "/missing").c_str(), &st), 0) << "a parent of the root was made";
  // The device defaults can be called on their own and must keep the same rule without the tree
  // set-up.
  HP_DEVICES_vCreateDefaults((top + "/absent/root").c_str());
  EXPECT_NE(stat((top + "/absent").c_str(), &st), 0) << "a parent of the devices' root was made";

  HP_SetRootWithTree(top.c_str());  // a root that exists gets its whole tree
  EXPECT_EQ(stat((top + "/usr/korvel/sbin").c_str(), &st), 0);
  EXPECT_EQ(stat((top + "/sys/module/board_am335x_sabrell/parameters/system_id").c_str(), &st), 0);
  // The target lies inside the root but not under the base passed first, and the base is what
  // limits the call.
  HP_MakeDirsUnder(top + "/dev", top + "/elsewhere/x");
  EXPECT_NE(stat((top + "/elsewhere").c_str(), &st), 0) << "a directory outside its base";
}
