// The running unit's PC connect on its third port (a pseudo-terminal linked as ROOT/dev/ttyO3):
// line commands and the "PC Connect" screen, navigation data sent and received by lrzsz's
// XMODEM (rx -c, sx -k, through socat) from one unit to a fresh one, and a software load
// that goes ahead only for a file signed with the project's test key.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nav_store.h"
#include "source_path.h"
#include "temp_dir.h"
#include "uart_fixture.h"
#include "unit_run.h"
#include "unit_screen.h"
#include "version.h"

namespace pcc_unit {

typedef std::vector<unsigned char> Bytes;
using uart_test::Pty;

const char kPcSeed[] = "SMDL=83";  // GANNET 7 GPS, whose update files name "GANNET7"

Bytes ReadBytes(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& b)
{
  std::ofstream(path, std::ios::binary).write((const char*)b.data(), (std::streamsize)b.size());
}

bool HaveTools() { return system("command -v socat >/dev/null && command -v sx >/dev/null && command -v rx >/dev/null") == 0; }

// A unit with its third port on a pseudo-terminal of the test's.
struct PcUnit {
  Pty line;
  unit_run::UnitProcess unit;
  explicit PcUnit(const std::string& seed, const std::function<void(const std::string&)>& store = {},
                  bool simulation = false)
      : unit({"quit_sec", "400", "nodisclaimer"}, true, seed, simulation, [this, store](const std::string& root) {
          line.Open(root, "/dev/ttyO3");
          if (store) store(root);
        })
  {
  }
  ~PcUnit() { line.Close(); }

  // The line is read once the unit set it raw. At its run start the NMEA task takes the port
  // for an external receiver (its switch-to-NMEA frame goes out, ending in B0 B3) and looks for
  // one for a while: the line test is asked after that frame until it is answered (the answer
  // enters PC connect).
  std::string Connect()
  {
    if (!unit.WaitRunning() || !uart_test::WaitUntil([&] { return line.IsRaw(); }, 60000)) return "the line is not set raw";
    std::string seen;
    for (int i = 0; i < 120 && seen.find("\xB0\xB3") == std::string::npos; i++) seen += line.Read(4096, 1000);
    std::string reply;  // all that came back: other bytes on the line may come before an answer
    for (int i = 0; i < 120 && reply.find("#1234567890\r\n") == std::string::npos; i++) {
      line.Write("\r\n#T\r");
      reply += line.Read(4096, 1000);
    }
    if (reply.find("#1234567890\r\n") == std::string::npos) return "no answer to the line test";
    if (!unit.WaitForStatus("CCST", "8", 30)) return "not in PC connect";
    while (!line.Read(4096, 500).empty()) {
    }
    return "";
  }
  std::string Ask(const std::string& text, size_t n, int ms = 5000)
  {
    line.Write(text);
    return line.Read(n, ms);
  }
  // An lrzsz program run in dir on the line through socat (its pipes: the program never
  // touches the line's settings); the program's exit status, or -1 when it did not end within
  // the limit. socat's own status is not the transfer's: the unit's last answer may meet a pipe
  // the program has just closed.
  int Transfer(const std::string& dir, const std::string& program, int seconds = 120)
  {
    const std::string log = dir + "/xfer.log", status = dir + "/xfer.status";
    unlink(status.c_str());
    const ChildExec exec({"socat", "FD:3", "SYSTEM:" + program + "; echo $? >xfer.status"});
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(line.master, 3);
      const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (err >= 0) dup2(err, 2);
      if (chdir(dir.c_str()) != 0) _exit(126);
      exec.Exec(127);
    }
    if (unit_run::WaitExit(pid, seconds) < 0) return -1;
    const std::string text = unit_run::ReadAll(status);
    const int result = text.empty() ? -1 : atoi(text.c_str());
    if (result != 0) fprintf(stderr, "%s: %s\n", program.c_str(), unit_run::ReadAll(log).c_str());
    return result;
  }
};

// Two waypoints below the root group: the slots of a unit's flash store before its start.
void TwoWaypoints(const std::string& root)
{
  using namespace nav_store;
  WriteSlot(root, 0, HeaderRecord("Home", 0xFFFF, 0xC001));
  WriteSlot(root, 1, BodyRecord(0x11, 0xCFFF, {2, 3}));
  WriteSlot(root, 2, WaypointRecord(1000000, 2000000, "ALPHA"));
  WriteSlot(root, 3, WaypointRecord(1000400, 2000400, "BRAVO", 3));
}

const std::string kPcBefore = std::string(kPcSeed) + " SFVR=" + std::to_string(VERSION_NUMBER) + " SAGS=0 SAGE=0";

// A body, the trailer texts padded to 512 bytes and `openssl dgst -sha1 -sign` of both.
Bytes SignedUpdate(const std::string& dir, const std::string& key, unsigned version)
{
  Bytes part(5000);
  for (size_t i = 0; i < part.size(); i++) part[i] = (unsigned char)(i * 13 + 7);
  const std::string texts = std::string("model=GANNET7") + '\0' + "version=" + std::to_string(version);
  Bytes trailer(texts.begin(), texts.end());
  trailer.resize(512, 0);
  part.insert(part.end(), trailer.begin(), trailer.end());
  WriteBytes(dir + "/part", part);
  const std::string cmd = "openssl dgst -sha1 -sign '" + key + "' -out '" + dir + "/sig' '" + dir + "/part'";
  EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
  const Bytes sig = ReadBytes(dir + "/sig");
  part.insert(part.end(), sig.begin(), sig.end());
  return part;
}

}  // namespace pcc_unit

using namespace pcc_unit;

TEST(PcConnectUnit, LineCommandsAndThePcConnectScreen)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  PcUnit pc(kPcSeed);
  ASSERT_TRUE(pc.unit.WaitForStatus("state", "3", 120)) << pc.unit.Log();
  ASSERT_EQ(pc.Connect(), "") << pc.unit.Log();
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/pc_connect.png";
  EXPECT_EQ(unit_run::MatchGolden(pc.unit, golden, "pcc.png", unit_run::ScreenBox{0, 0, 800, 480}, {}), "");
  EXPECT_EQ("#2\r\n", pc.Ask("#C\r", 4));
  EXPECT_EQ("#3,3,3\r\n", pc.Ask("#c\r", 8));
  EXPECT_EQ("#NAK\n\r", pc.Ask("#Z\r", 6));
  EXPECT_EQ("#00000053\r\n", pc.Ask("#M\r", 11));
  EXPECT_EQ("", pc.Ask("#Mx", 1, 500));
  EXPECT_EQ("#ACK\n\r#ACK\n\r", pc.Ask("\r#sSLNG0x00000003,SUNT0x00000001\r", 12));
  EXPECT_EQ("#SLNG0x00000003\r\n", pc.Ask("#sSLNG\r", 17));
  EXPECT_EQ("#NAK\n\r", pc.Ask("#sTVUE0x00000001\r", 6)) << "a task's mailbox is not written";
  const std::string all = pc.Ask("#R\r", 100000, 3000);
  EXPECT_EQ(0u, all.find("#S")) << all;
  EXPECT_NE(std::string::npos, all.find("SLNG0x00000003,")) << all;
  EXPECT_EQ(all.size() - 2, all.find("\r\n")) << "one line";
  EXPECT_EQ("#NAK\n\r", pc.Ask("#G\r", 6));
  EXPECT_EQ("#ACK\n\r", pc.Ask("#Q\r", 6));
  EXPECT_TRUE(pc.unit.WaitForStatus("CCST", "3", 30)) << "back in normal operation";
  EXPECT_EQ(pc.unit.Stop(), 2);
}

// Left with #Q, PC connect gives back the operating state and the view it was entered from: in
// simulation the chart + 2-D view, whose sonar pane is registered again as the simulation's
// state returns.
TEST(PcConnectUnit, QuitReturnsToTheStateAndTheViewItLeft)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  PcUnit pc(kPcSeed, {}, true);
  ASSERT_EQ(pc.unit.ChooseStartOption({"south", "east"}), "") << pc.unit.Log();
  const std::string view = pc.unit.SettledView();
  ASSERT_EQ(view, "55") << "the first view of a new unit";
  ASSERT_EQ(pc.Connect(), "") << pc.unit.Log();
  EXPECT_TRUE(pc.unit.WaitForStatus("view", "7", 30)) << "the PC Connect screen";
  EXPECT_EQ("#ACK\n\r", pc.Ask("#Q\r", 6));
  EXPECT_TRUE(pc.unit.WaitForStatus("CCST", "4", 30)) << "back in simulation";
  EXPECT_EQ(pc.unit.SettledView(), view) << pc.unit.Log();
  EXPECT_EQ(pc.unit.Stop(), 2);
}

TEST(PcConnectUnit, NavigationDataGoesByXmodemToAFreshUnit)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!HaveTools()) GTEST_SKIP() << "lrzsz or socat missing (scripts/deps.sh)";
  const test_support::TempDir work("ornax-pcc-nav");
  const std::string dir = work.path(), all = dir + "/all.bin", noGroups = dir + "/nogroups.bin",
                    back = dir + "/back.bin";
  {
    PcUnit a(kPcBefore, TwoWaypoints);
    ASSERT_EQ(a.Connect(), "") << a.unit.Log();
    ASSERT_EQ(a.unit.Status("waypoints")["waypoints"], "2");
    ASSERT_EQ("#ACK\n\r", a.Ask("#e\r", 6));
    ASSERT_EQ(a.Transfer(dir, "rx -c all.bin"), 0) << a.unit.Log();
    ASSERT_EQ("#ACK\n\r", a.Ask("#g\r", 6));
    ASSERT_EQ(a.Transfer(dir, "rx -c nogroups.bin"), 0) << a.unit.Log();
    EXPECT_EQ(a.unit.Stop(), 2);
  }
  const Bytes sent = ReadBytes(all);
  ASSERT_GT(sent.size(), 0u);
  EXPECT_EQ(0u, sent.size() % 1024) << "whole blocks";
  EXPECT_NE(ReadBytes(noGroups), sent) << "the groups are left out";

  PcUnit b(kPcBefore);
  ASSERT_EQ(b.Connect(), "") << b.unit.Log();
  ASSERT_EQ(b.unit.Status("waypoints")["waypoints"], "0");
  ASSERT_EQ("#ACK\n\r", b.Ask("#E\r", 6));
  ASSERT_EQ(b.Transfer(dir, "sx -k all.bin"), 0) << b.unit.Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return b.unit.Status("waypoints")["waypoints"] == "2"; })) << b.unit.Log();
  const auto slots = nav_store::StoreSlots(b.unit.root);
  EXPECT_GE(nav_store::SlotNamed(slots, "ALPHA", 1), 0);
  EXPECT_GE(nav_store::SlotNamed(slots, "BRAVO", 1), 0);
  ASSERT_EQ("#ACK\n\r", b.Ask("#e\r", 6));
  ASSERT_EQ(b.Transfer(dir, "rx -c back.bin"), 0) << b.unit.Log();
  EXPECT_TRUE(ReadBytes(back) == sent) << "the fresh unit's store gives the same stream";
  EXPECT_EQ(b.unit.Stop(), 2);
}

TEST(PcConnectUnit, ASignedLoadIsHandedOverWithStatus30AndAnUnsignedOneRefused)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!HaveTools()) GTEST_SKIP() << "lrzsz or socat missing (scripts/deps.sh)";
  const test_support::TempDir work("ornax-pcc-load");
  const Bytes good = SignedUpdate(work.path(), source_path::Source("tests/fixtures/update_test_key.pem"), 2400);
  Bytes bad = good;
  bad[10] ^= 1;
  WriteBytes(work.path() + "/good.bin", good);
  WriteBytes(work.path() + "/bad.bin", bad);
  PcUnit pc(kPcSeed);
  ASSERT_EQ(pc.Connect(), "") << pc.unit.Log();
  ASSERT_EQ("#ACK\n\r", pc.Ask("#B\r", 6));
  ASSERT_EQ(pc.Transfer(work.path(), "sx -k bad.bin"), 0) << pc.unit.Log();
  ASSERT_TRUE(pc.unit.WaitForText("fails its signature check", 30)) << pc.unit.Log();
  EXPECT_EQ("", pc.line.Read(1, 500)) << "no further reply";
  const auto st = pc.unit.Status("CCST SSRD");
  EXPECT_EQ(st.at("CCST"), "8") << "still in PC connect";
  EXPECT_NE(st.at("SSRD"), "1");
  EXPECT_FALSE(std::filesystem::exists(pc.unit.root + "/tmp/up_fname.txt"));
  EXPECT_FALSE(std::filesystem::exists(pc.unit.root + "/tmp/korvel_update.bin"));

  ASSERT_EQ("#ACK\n\r", pc.Ask("#d\r", 6));
  ASSERT_EQ(pc.Transfer(work.path(), "sx -k good.bin"), 0) << pc.unit.Log();
  EXPECT_EQ(pc.unit.Wait(120), 30) << pc.unit.Log();
  const Bytes named = ReadBytes(pc.unit.root + "/tmp/up_fname.txt");
  ASSERT_EQ(std::string(named.begin(), named.end()), "/tmp/korvel_update.bin");
  EXPECT_TRUE(ReadBytes(pc.unit.root + "/tmp/korvel_update.bin") == good) << "the sent bytes, padding cut";
}
