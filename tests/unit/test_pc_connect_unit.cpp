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

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "nav_store.h"
#include "pc_unit.h"
#include "source_path.h"
#include "temp_dir.h"
#include "uart_fixture.h"
#include "unit_run.h"
#include "unit_screen.h"
#include "version.h"

namespace pcc_unit {

const char kPcSeed[] = "SMDL=83";  // GANNET 7 GPS, whose update files name "GANNET7"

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

// The PC's side of an XMODEM-1K transfer with CRC, written here so that it can stop where lrzsz's
// sx would not: every block of the file sent and acknowledged, then the first EOT (FALSE when
// the unit did not ask for the file or an answer was not the one XMODEM gives).
struct OwnSender {
  Pty& line;
  static unsigned short Crc(const unsigned char* p, size_t n)
  {
    unsigned crc = 0;
    for (size_t i = 0; i < n; i++) {
      crc ^= (unsigned)p[i] << 8;
      for (int bit = 0; bit < 8; bit++) crc = crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1;
    }
    return (unsigned short)crc;
  }
  bool SendUpToFirstEot(Bytes file)
  {
    std::string asked;
    for (int i = 0; i < 10 && asked.find('C') == std::string::npos; i++) asked += line.Read(1, 1500);
    if (asked.find('C') == std::string::npos) return false;
    file.resize((file.size() + 1023) / 1024 * 1024, 0x1A);
    for (size_t at = 0, n = 1; at < file.size(); at += 1024, n++) {
      std::string block = {'\x02', (char)(n & 0xFF), (char)(255 - (n & 0xFF))};
      block.append((const char*)&file[at], 1024);
      const unsigned short crc = Crc(&file[at], 1024);
      block += (char)(crc >> 8), block += (char)(crc & 0xFF);
      line.Write(block);
      std::string answer;
      while (answer != "\x06" && (answer = line.Read(1, 5000)) == "C") {
      }
      if (answer != "\x06") return false;
    }
    line.Write("\x04");
    return line.Read(1, 5000) == "\x15";
  }
};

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

// A PC's 1,500 waypoints by #E into the grouped store, without groups (the import builds their
// tree): once sx is told the transfer succeeded, the store holds it, so a kill -9 at once leaves
// the 1,500 waypoints at the next start and neither old one. (sx was once told before the store
// was switched and the tree built, and such a kill left 660 to 972 waypoints.)
TEST(PcConnectUnit, AnImportTheSenderWasToldOfOutlivesAKillAtOnce)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!HaveTools()) GTEST_SKIP() << "lrzsz or socat missing (scripts/deps.sh)";
  const test_support::TempDir work("ornax-pcc-kill");
  const Bytes grouped = ReadBytes(source_path::Source("tests/fixtures/twr/navdata-1500-waypoints.bin"));
  Bytes waypoints;  // the 36-byte slot records whose status (byte 8) is a waypoint's
  for (size_t at = 0; at + 36 <= grouped.size() && grouped[at] == 2; at += 36)
    if ((grouped[at + 8] & 0x3F) == 1) waypoints.insert(waypoints.end(), grouped.begin() + (long)at, grouped.begin() + (long)at + 36);
  ASSERT_EQ(1500u * 36, waypoints.size());
  WriteBytes(work.path() + "/wp.bin", waypoints);
  PcUnit pc(kPcBefore, GroupedStore);
  ASSERT_EQ(pc.Connect(), "") << pc.unit.Log();
  ASSERT_EQ(pc.unit.Status("waypoints")["waypoints"], "2") << pc.unit.Log();
  ASSERT_EQ("#ACK\n\r", pc.Ask("#E\r", 6));
  // the kill by the same shell as sx, the moment sx ends (socat lingers half a second after it)
  ASSERT_EQ(pc.Transfer(work.path(), "sx -k wp.bin; s=$?; kill -9 " + std::to_string(pc.unit.pid) + "; (exit $s)"), 0)
      << pc.unit.Log();
  ASSERT_EQ(pc.unit.Wait(30), 128 + SIGKILL);
  const std::multiset<std::string> held = StoredWaypointNames(pc.unit.root);
  const std::string second = pc.unit.root + ".log.2";
  pc.unit.pid = unit_run::StartUnit(pc.unit.root, second, {"quit_sec", "300", "nodisclaimer"});
  ASSERT_TRUE(pc.unit.WaitForStatus("CSDE", "*", 180)) << unit_run::ReadAll(second);
  EXPECT_TRUE(unit_run::Within(60, [&] { return pc.unit.Status("waypoints")["waypoints"] == "1500"; }))
      << pc.unit.Status("waypoints")["waypoints"] << " waypoints after the start; " << held.size() << " in the files at the kill";
  const std::multiset<std::string> names = StoredWaypointNames(pc.unit.root);
  EXPECT_EQ(1500u, names.size());
  EXPECT_EQ(0u, names.count("ALPHA") + names.count("BRAVO"));
  EXPECT_EQ(pc.unit.Stop(), 2) << unit_run::ReadAll(second);
  unlink(second.c_str());
}

// A transfer whose sender stops, or ends without XMODEM's end, stores nothing, and the line says
// so within seconds while the PC types: sx killed 0.3 s into a 1.5 MB stream while the PC sends
// #T once a second (the refusal, then the #T answered, within 20 s; the screen says nothing was
// stored); a sender of the test's own that sends seed.bin whole, each block acknowledged, then
// after the first EOT gives up (CAN CAN) or falls silent (the unit's CANs): the refusal, the
// screen's note, the store of two waypoints as it was.
TEST(PcConnectUnit, ATransferWhoseSenderStopsOrNeverEndsStoresNothingAndTheLineSaysSo)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!HaveTools()) GTEST_SKIP() << "lrzsz or socat missing (scripts/deps.sh)";
  const test_support::TempDir work("ornax-pcc-stop");
  Bytes big(1500 * 1024);
  for (size_t i = 0; i < big.size(); i++) big[i] = (unsigned char)(i * 7 + 3);
  WriteBytes(work.path() + "/big.bin", big);
  PcUnit pc(kPcBefore, TwoWaypoints);
  ASSERT_EQ(pc.Connect(), "") << pc.unit.Log();
  ASSERT_EQ(pc.unit.Status("waypoints")["waypoints"], "2");
  const auto before = nav_store::StoreSlots(pc.unit.root);
  const std::string golden = source_path::Source("tests/golden/unit/pc_connect_nav_not_stored.png");

  ASSERT_EQ("#ACK\n\r", pc.Ask("#E\r", 6));
  pc.Transfer(work.path(), "sx -k big.bin & p=$!; sleep 0.3; kill -9 $p");
  const auto stopped = std::chrono::steady_clock::now();
  std::string reply;
  while (reply.find("#1234567890\r\n") == std::string::npos && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(60))
    reply += pc.Ask("\r\n#T\r", 4096, 1000);
  ASSERT_NE(reply.find("#1234567890\r\n"), std::string::npos) << "no answer to #T in 60 s";
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(20)) << "the answer to #T";
  EXPECT_NE(reply.find("#NAK"), std::string::npos) << reply;
  EXPECT_LT(reply.find("#NAK"), reply.find("#1234567890")) << "the refusal before the answer";
  EXPECT_EQ(unit_run::MatchGolden(pc.unit, golden, "pcc.png", unit_run::ScreenBox{0, 0, 800, 480}, {}), "")
      << "the screen says nothing was stored";
  EXPECT_TRUE(before == nav_store::StoreSlots(pc.unit.root)) << "the store as it was";

  const Bytes seed = ReadBytes(source_path::Source("tests/fixtures/twr/navdata/seed.bin"));
  for (const bool cancel : {true, false}) {
    ASSERT_EQ("#ACK\n\r", pc.Ask("#E\r", 6)) << cancel;
    ASSERT_TRUE(OwnSender{pc.line}.SendUpToFirstEot(seed)) << cancel << pc.unit.Log();
    if (cancel) pc.line.Write("\x18\x18");
    const std::string refusal = cancel ? "#NAK\n\r" : std::string(8, '\x18') + "#NAK\n\r";
    EXPECT_EQ(refusal, pc.line.Read(refusal.size(), 20000)) << cancel;
    EXPECT_EQ(unit_run::MatchGolden(pc.unit, golden, "pcc.png", unit_run::ScreenBox{0, 0, 800, 480}, {}), "") << cancel;
    EXPECT_EQ("#2\r\n", pc.Ask("#C\r", 4)) << cancel << ": the next command answered";
    EXPECT_TRUE(before == nav_store::StoreSlots(pc.unit.root)) << cancel << ": the store as it was";
    EXPECT_EQ(pc.unit.Status("waypoints")["waypoints"], "2") << cancel;
  }
  EXPECT_EQ(pc.unit.Stop(), 2) << pc.unit.Log();
}

// The unit's own export of two waypoints cut inside a record (navdata-cut-140.dat, whose tree then
// names records it lacks), three waypoints without groups cut inside the third (which the 0x1A of
// sx's last block completes: refused for that alone) and a stream of routes that name waypoints
// it does not hold (v21) and 3,000 waypoints without groups (no slot left for the tree), each sent
// by sx after #E into a store of two:
// sx is told the transfer failed, the line then says #NAK and the screen says nothing was
// stored; the PC's #C right after is answered as always (no CAN); the store is the two
// waypoints. Then seed.bin is taken whole, its track linked once by this unit's id (and so after
// the import of the unit's own export of it), and after a stop and a new start the unit holds what
// it held after the import: its line's counts and its export byte for byte.
TEST(PcConnectUnit, AStreamThatCannotBeTakenWholeIsRefusedAndAnImportOutlivesTheNextStart)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!HaveTools()) GTEST_SKIP() << "lrzsz or socat missing (scripts/deps.sh)";
  const test_support::TempDir work("ornax-pcc-whole");
  const std::string fixtures = source_path::Source("tests/fixtures/twr");
  for (const char* f : {"navdata-cut-140.dat", "navdata/v21_only_routes.bin", "navdata/seed.bin"})
    std::filesystem::copy_file(fixtures + "/" + f, work.path() + "/" + std::filesystem::path(f).filename().string());
  const Bytes three = ReadBytes(fixtures + "/navdata-three-waypoints.dat");
  Bytes cut;  // the waypoint records (status at byte 8), cut 4 bytes into the third one's body
  for (size_t at = 0; at + 36 <= three.size(); at += 36)
    if (three[at + 8] == 1) cut.insert(cut.end(), three.begin() + (long)at, three.begin() + (long)at + 36);
  ASSERT_EQ(3u * 36, cut.size());
  cut.resize(2 * 36 + 8 + 4);
  WriteBytes(work.path() + "/cut-waypoints.bin", cut);
  Bytes full;  // 3,000 waypoints and no group records: no slot left for the tree a start builds
  for (unsigned i = 0; i < 3000; i++) {
    Bytes r(cut.begin(), cut.begin() + 36);
    r[4] = (unsigned char)(i >> 8), r[5] = (unsigned char)i;
    r[18] = (unsigned char)(i >> 8), r[19] = (unsigned char)i;  // the low bytes of x
    full.insert(full.end(), r.begin(), r.end());
  }
  WriteBytes(work.path() + "/3000-waypoints.bin", full);
  PcUnit pc(kPcBefore, TwoWaypoints);
  ASSERT_EQ(pc.Connect(), "") << pc.unit.Log();
  ASSERT_EQ(pc.unit.Status("waypoints")["waypoints"], "2");
  const auto before = nav_store::StoreSlots(pc.unit.root);
  const std::string golden = source_path::Source("tests/golden/unit/pc_connect_nav_not_stored.png");
  for (const char* file : {"navdata-cut-140.dat", "cut-waypoints.bin", "v21_only_routes.bin", "3000-waypoints.bin"}) {
    ASSERT_EQ("#ACK\n\r", pc.Ask("#E\r", 6)) << file;
    // sx, then what the line says after it (read by the same program: socat holds the line)
    const std::string sx = std::string("sx -k ") + file + "; s=$?; timeout 30 grep -a -m1 NAK >reply; (exit $s)";
    EXPECT_NE(pc.Transfer(work.path(), sx), 0) << file << ": sx is not told of success";
    EXPECT_NE(unit_run::ReadAll(work.path() + "/reply").find("#NAK"), std::string::npos) << file << ": the refusal";
    EXPECT_EQ(unit_run::MatchGolden(pc.unit, golden, "pcc.png", unit_run::ScreenBox{0, 0, 800, 480}, {}), "") << file;
    EXPECT_EQ("#2\r\n", pc.Ask("#C\r", 4)) << file << ": the next command answered";
    EXPECT_TRUE(before == nav_store::StoreSlots(pc.unit.root)) << file << ": the store as it was";
    EXPECT_EQ(pc.unit.Status("waypoints")["waypoints"], "2") << file;
  }
  ASSERT_EQ("#ACK\n\r", pc.Ask("#E\r", 6));
  ASSERT_EQ(pc.Transfer(work.path(), "sx -k seed.bin"), 0) << pc.unit.Log();
  const std::string counts = pc.Ask("#I\r", 100, 3000);
  EXPECT_EQ(0u, counts.find("#W:6/3000,")) << counts;
  EXPECT_NE(std::string::npos, counts.find(",R:2/50,T:1/50")) << counts;
  // seed.bin's track, linked by the unit that exported it: linked once, by this unit's id, also
  // after this unit's own export of it is imported
  const auto trackLinks = [&] {
    std::vector<unsigned> links;
    for (const auto& [slot, r] : nav_store::StoreSlots(pc.unit.root))
      for (size_t k = 0; (r[0] & 0x3F) == 0x11 && k < 12; k++)
        if ((nav_store::Word(r, 4 + 2 * k) & 0xC83F) == 0x8000) links.push_back(nav_store::Word(r, 4 + 2 * k));
    return links;
  };
  const std::vector<unsigned> once = trackLinks();
  ASSERT_EQ(1u, once.size());
  EXPECT_NE(0x8540u, once[0]) << "the exporter's id";
  ASSERT_EQ("#ACK\n\r", pc.Ask("#e\r", 6));
  ASSERT_EQ(pc.Transfer(work.path(), "rx -c imported.bin"), 0) << pc.unit.Log();
  ASSERT_EQ("#ACK\n\r", pc.Ask("#E\r", 6));
  ASSERT_EQ(pc.Transfer(work.path(), "sx -k imported.bin"), 0) << pc.unit.Log();
  EXPECT_EQ(once, trackLinks()) << "after the unit's own export";
  EXPECT_EQ(counts, pc.Ask("#I\r", 100, 3000));
  ASSERT_EQ(pc.unit.Stop(), 2) << pc.unit.Log();

  const std::string second = pc.unit.root + ".log.2";
  pc.unit.pid = unit_run::StartUnit(pc.unit.root, second, {"quit_sec", "300", "nodisclaimer"});
  ASSERT_EQ(pc.Connect(), "") << unit_run::ReadAll(second);
  EXPECT_EQ(counts, pc.Ask("#I\r", 100, 3000)) << "the counts after the next start";
  ASSERT_EQ("#ACK\n\r", pc.Ask("#e\r", 6));
  ASSERT_EQ(pc.Transfer(work.path(), "rx -c restarted.bin"), 0) << unit_run::ReadAll(second);
  EXPECT_TRUE(ReadBytes(work.path() + "/imported.bin") == ReadBytes(work.path() + "/restarted.bin"))
      << "the store after the next start is the store after the import";
  EXPECT_EQ(pc.unit.Stop(), 2) << unit_run::ReadAll(second);
  unlink(second.c_str());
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
  // refused at the end of the transfer: sx is told, then the line
  EXPECT_NE(pc.Transfer(work.path(), "sx -k bad.bin; s=$?; timeout 30 grep -a -m1 NAK >reply; (exit $s)"), 0)
      << "sx is not told of success";
  EXPECT_NE(unit_run::ReadAll(work.path() + "/reply").find("#NAK"), std::string::npos) << "the refusal";
  const std::string golden = source_path::Source("tests/golden/unit/pc_connect_load_refused.png");
  EXPECT_EQ(unit_run::MatchGolden(pc.unit, golden, "pcc.png", unit_run::ScreenBox{0, 0, 800, 480}, {}), "")
      << "the screen says the load failed, not \"Software Downloading\"";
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
