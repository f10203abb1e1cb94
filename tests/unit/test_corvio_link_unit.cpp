// A running unit and a trolling motor of the tests' own (tools/corvio_motor.py) on a bridge,
// tshark recording it: the motor finds the unit's autopilot service, registers with both
// protocol generations, authenticates under the key file the unit was given (checked with
// python3-cryptography), takes an encrypted command (checked with openssl), and falls silent
// until the unit closes its connection.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bridge_unit.h"
#include "net_bridge.h"
#include "nmea_text.h"
#include "power_panel.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
#include "uart_fixture.h"
#include "unit_screen.h"

namespace {

// Where the motor's boxes show: the middle of the screen.
const unit_run::ScreenBox kArrivalBox = {100, 100, 699, 379};

const char kAuthKey[] = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const char kUrl[] = "service:Corvio.vornalith://127.82.0.1:50944";

std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The first line of the motor's log that starts with the word, without it ("" for none).
std::string After(const std::string& log, const std::string& word)
{
  for (const std::string& l : Lines(log))
    if (l.rfind(word + " ", 0) == 0) return l.substr(word.size() + 1);
  return "";
}

// The messages the motor received, "ID TOKEN BODY" each, in order.
std::vector<std::string> Messages(const std::string& log)
{
  std::vector<std::string> out;
  for (const std::string& l : Lines(log))
    if (l.rfind("msg ", 0) == 0) out.push_back(l.substr(4));
  return out;
}

std::string Hex(const std::string& bytes)
{
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : bytes) s += d[c >> 4], s += d[c & 15];
  return s;
}

// The body decrypted by the openssl command line under the data key, chained from a zero vector.
std::string OpensslDecrypt(const std::string& dir, const std::string& bodyHex, const std::string& keyHex)
{
  const std::string in = dir + "/command.bin";
  FILE* f = fopen(in.c_str(), "wb");
  if (!f) return "";
  for (size_t i = 0; i + 1 < bodyHex.size(); i += 2) fputc((int)strtoul(bodyHex.substr(i, 2).c_str(), nullptr, 16), f);
  fclose(f);
  const std::string out = net_bridge::Run("openssl enc -d -aes-128-cbc -K " + keyHex + " -iv " + std::string(32, '0') +
                                          " -nopad -in '" + in + "' 2>/dev/null");
  return Hex(out);
}

std::string Le32Hex(unsigned long v)
{
  char b[9];
  snprintf(b, sizeof b, "%02lx%02lx%02lx%02lx", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF);
  return b;
}

// The first little-endian word of a block in hex, plus n.
std::string FirstWordPlus(const std::string& blockHex, unsigned long n)
{
  unsigned long w = 0;
  for (int i = 3; i >= 0; --i) w = w << 8 | strtoul(blockHex.substr(2 * (size_t)i, 2).c_str(), nullptr, 16);
  return Le32Hex((w + n) & 0xFFFFFFFFul);
}

class Motor {
 public:
  Motor(const net_bridge::Bridge& net, const std::string& dir, const std::string& version, const std::string& options)
      : log_(dir + "/motor-" + version + ".log")
  {
    const std::string script = source_path::Source("tools/corvio_motor.py");
    const std::string out = net.In(1, "/usr/bin/python3 " + script + " 127.82.0.1 127.82.0.2 " + kAuthKey + " " +
                                          version + " " + log_ + " " + options + " >" + log_ + ".err 2>&1 & echo pid=$!");
    if (out.find("pid=") != std::string::npos) pid_ = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  }
  ~Motor()
  {
    if (pid_ > 0) kill(pid_, SIGKILL);
  }
  std::string Log() const { return unit_run::ReadAll(log_) + unit_run::ReadAll(log_ + ".err"); }
  bool Says(const std::string& word, int seconds) const
  {
    return unit_run::Within(seconds, [&] { return Log().find("\n" + word) != std::string::npos || Log().rfind(word, 0) == 0; });
  }
  pid_t pid() const { return pid_; }

 private:
  std::string log_;
  pid_t pid_ = -1;
};

// The unit's process and host root go however the test ends.
struct UnitGuard {
  std::string root;
  pid_t pid = -1;
  ~UnitGuard()
  {
    if (pid > 0) kill(pid, SIGKILL);
    if (::testing::Test::HasFailure() && !root.empty())
      fprintf(stderr, "%s\n", unit_run::ReadAll(root + ".log").substr(0, 6000).c_str());
    if (!root.empty()) {
      test_support::RemoveTree(root);
      remove((root + ".log").c_str());
    }
  }
};

void WriteKey(const std::string& root)
{
  const std::string dir = root + "/etc/korvel";
  ASSERT_EQ(0, system(("mkdir -p '" + dir + "'").c_str()));
  const std::string path = dir + "/corvio.key";
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(nullptr, f);
  fprintf(f, "%s\n", kAuthKey);
  fclose(f);
  ASSERT_EQ(0, chmod(path.c_str(), 0400));
}

// The unit seeded with the key file (unless withKey is false) and given what prepare puts in its
// root, started in member 0 of the bridge; its pid goes to the guard.
std::string StartUnit(const net_bridge::Bridge& net, UnitGuard& guard, const std::string& seedItems = "",
                      bool withKey = true, const std::function<void(const std::string&)>& prepare = {})
{
  const std::string root = guard.root = test_support::MakeTempDir("ornax-corvio");
  if (unit_run::Hostctl(root, "seed " + seedItems + " >/dev/null") != 0) return "";
  if (withKey) WriteKey(root);
  if (prepare) prepare(root);
  if (::testing::Test::HasFatalFailure()) return "";
  // (the paths are the test's own, without blanks or quotes)
  const std::string out = net.In(0, "env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT=" + root +
                                        " KORVEL_UNIT_ADDRESS=127.82.0.1 " + unit_run::BuildDir() +
                                        "/ornax quit_sec 400 nodisclaimer </dev/null >" + root + ".log 2>&1 & echo pid=$!");
  if (out.find("pid=") == std::string::npos) return "";
  guard.pid = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  return root;
}

// The note "Corvio Connected" of the motor's find taken by one EXIT: it holds every key but POWER
// while it shows, and a unit without a position runs no countdown for its notes, so that it stays
// until a key takes it. False when it does not show or stays.
bool TakeConnectedNote(const unit_run::UnitKeys& keys)
{
  if (!unit_run::Within(30, [&] { return keys.Status("alarm")["alarm"] == "33"; })) return false;
  return unit_run::PressOnce(keys, "exit", [&] { return unit_run::NoAlarmHoldsKeys(keys.root); });
}

// Whether a command body of the motor's log deciphers (openssl, under the data key) to the
// command's three words after the 16-byte chaining block, the length and the version word.
int CommandCount(const Motor& motor, const std::string& dir, unsigned long cmd, unsigned long param1 = 0)
{
  const std::string k = After(motor.Log(), "key");
  const std::string words = Le32Hex(cmd) + Le32Hex(param1) + Le32Hex(0);
  int n = 0;
  for (const std::string& m : Messages(motor.Log())) {
    if (m.rfind("1C0027 ", 0) != 0) continue;
    const std::string body = m.substr(m.rfind(' ') + 1);
    const std::string plain = OpensslDecrypt(dir, body, k);
    n += plain.size() >= 68 && plain.substr(44, 24) == words;
  }
  return n;
}
bool CommandReceived(const Motor& motor, const std::string& dir, unsigned long cmd, unsigned long param1 = 0)
{
  return CommandCount(motor, dir, cmd, param1) > 0;
}

// Whether the motor's log holds a message of the id with the token and body (hex).
bool Received(const Motor& motor, const std::string& id, int token, const std::string& body)
{
  for (const std::string& m : Messages(motor.Log()))
    if (m == id + " " + std::to_string(token) + " " + body) return true;
  return false;
}

// A card's update of the motor's controller: "XYZZY" and its magic number 346 at 100, the
// version marker and 1200 at 40 (2048 bytes); the file's bytes, written to DIR/CORVIO.BIN.
std::string ControllerUpdateCard(const std::string& dir)
{
  std::string file(2048, '\0');
  for (size_t i = 0; i < file.size(); i++) file[i] = (char)(i * 13 + 5);
  file.replace(100, 9, std::string("XYZZY\x5a\x01\0\0", 9));
  file.replace(40, 12, std::string("@V@e@r@\0\xb0\x04\0\0", 12));
  FILE* f = fopen((dir + "/CORVIO.BIN").c_str(), "wb");
  if (!f) return "";
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
  return file;
}

// The host of the tests' own that is not the motor (tests/fixtures/autopilot_update_peer.py),
// run in a member of the bridge: its lines.
std::vector<std::string> Peer(const net_bridge::Bridge& net, int member, const std::string& args)
{
  const std::string script = source_path::Source("tests/fixtures/autopilot_update_peer.py");
  std::vector<std::string> out;
  for (const std::string& l : Lines(net.In(member, "/usr/bin/python3 " + script + " " + args)))
    if (l.rfind("rc=", 0) != 0) out.push_back(l);
  return out;
}

// Why a case cannot run here ("" when it can): the unit, namespaces and the motor's cipher.
std::string Unready()
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) return "unit not built";
  if (!net_bridge::Available()) return "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) return "no python3-cryptography";
  return "";
}

}  // namespace

TEST(CorvioLinkUnit, AMotorFindsTheServiceRegistersAuthenticatesTakesACommandAndIsDroppedWhenSilent)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  net_bridge::Capture capture(net);
  ASSERT_TRUE(capture.Started());
  test_support::TempDir dir("corvio-motor");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  auto item = [&](const std::string& k) { return unit_run::Status(root, k)[k]; };

  {
    // The older protocol: acknowledged, asked its versions, found at once.
    Motor motor(net, dir.path(), "0x02010000", "--silent-after 6");
    ASSERT_GT(motor.pid(), 0);
    ASSERT_TRUE(motor.Says("found", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
    EXPECT_EQ(std::string(kUrl) + " 65535", After(motor.Log(), "found"));
    // the motor asks the service's attributes after it has logged the find
    EXPECT_TRUE(motor.Says("attrs", 60)) << motor.Log();
    EXPECT_EQ("(SupportsVespril=true),(SupportedFeatures=00000007)", After(motor.Log(), "attrs"));
    ASSERT_TRUE(motor.Says("silent", 90)) << motor.Log();
    const std::vector<std::string> msgs = Messages(motor.Log());
    ASSERT_GE(msgs.size(), 3u) << motor.Log();
    EXPECT_EQ("1C0002 72623859790382856 02020000", msgs[0]) << "REGISTER_ACK 514 with the request's token";
    EXPECT_EQ("1C0029 0 010000000052ffff", msgs[1]) << "the remote's version asked first";
    EXPECT_EQ("1C0029 0 010000000043ffff", msgs[2]);
    EXPECT_EQ("ok", After(motor.Log() + "\n", "auth").substr(0, 2)) << motor.Log();
    // The command the unit sent, deciphered by openssl: the chaining block (the random block with
    // its first word plus 11), L 16, the navigation sync {36, 1, 0}, the old block's tail.
    const std::string r = After(motor.Log(), "random"), k = After(motor.Log(), "key"), body = After(motor.Log(), "command");
    ASSERT_EQ(96u, body.size()) << motor.Log();
    const std::string plain = OpensslDecrypt(dir.path(), body, k);
    EXPECT_EQ(FirstWordPlus(r, 11) + r.substr(8) + "1000" + Le32Hex(1) + Le32Hex(36) + Le32Hex(1) + Le32Hex(0) + r.substr(4),
              plain);
    EXPECT_EQ("1", item("IPUF"));
    EXPECT_EQ(std::to_string(0x7F520002u), item("IPIP"));
    // Silent: the unit closes the connection after 20 s and the motor counts as gone.
    ASSERT_TRUE(motor.Says("done", 90)) << motor.Log();
    const std::string closed = After(motor.Log(), "closed");
    ASSERT_FALSE(closed.empty()) << motor.Log();
    EXPECT_GE(atof(closed.c_str()), 17.0) << closed;
    EXPECT_LE(atof(closed.c_str()), 40.0) << closed;
    EXPECT_TRUE(unit_run::Within(10, [&] { return item("IPUF") == "0"; })) << item("IPUF");
  }
  {
    // The newer protocol: asked to initialise, found only on its answer.
    const std::string go = dir.path() + "/go-init";
    Motor motor(net, dir.path(), "0x02020000", "--wait-init " + go + " --silent-after 2");
    ASSERT_GT(motor.pid(), 0);
    ASSERT_TRUE(unit_run::Within(60, [&] {
      for (const std::string& m : Messages(motor.Log()))
        if (m == "1C0064 0 00000000") return true;
      return false;
    })) << motor.Log();
    // Two status reports answered since: the registration is under way, the motor not yet found.
    EXPECT_TRUE(unit_run::Within(30, [&] {
      int answers = 0;
      bool asked = false;
      for (const std::string& m : Messages(motor.Log())) {
        asked = asked || m == "1C0064 0 00000000";
        answers += asked && m.rfind("1C0023 5 ", 0) == 0;
      }
      return answers >= 2;
    })) << motor.Log();
    EXPECT_EQ("0", item("IPUF"));
    FILE* f = fopen(go.c_str(), "w");
    ASSERT_NE(nullptr, f);
    fclose(f);
    EXPECT_TRUE(unit_run::Within(30, [&] { return item("IPUF") == "1"; })) << motor.Log();
    EXPECT_TRUE(motor.Says("auth ok", 30)) << motor.Log();
  }
  capture.Stop();
  capture.ReadTogether(
      {{"srvloc.function == 2 && srvloc.url.lifetime == 65535 && srvloc.url.url == \"" + std::string(kUrl) + "\""},
       {"srvloc.function == 7 && srvloc.attrrply.attrlist == \"(SupportsVespril=true),(SupportedFeatures=00000007)\""},
       {"_ws.malformed"}});
  EXPECT_GT(capture.Count("srvloc.function == 2 && srvloc.url.lifetime == 65535 && srvloc.url.url == \"" + std::string(kUrl) + "\""), 0u);
  EXPECT_GT(capture.Count("srvloc.function == 7 && srvloc.attrrply.attrlist == \"(SupportsVespril=true),(SupportedFeatures=00000007)\""), 0u);
  EXPECT_EQ(capture.Count("_ws.malformed"), 0u);
}

// A unit without the key file links no network motor: it announces no autopilot service, and a
// host that connects to the autopilot port without asking finds it closed. The unit says why once.
TEST(CorvioLinkUnit, WithoutTheKeyFileNoNetworkMotorIsLinked)
{
  if (const std::string why = Unready(); !why.empty()) GTEST_SKIP() << why;
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-nokey");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard, "", false);
  ASSERT_FALSE(root.empty());
  ASSERT_TRUE(unit_run::Within(180, [&] { return unit_run::Status(root)["running"] == "yes"; }))
      << unit_run::ReadAll(root + ".log").substr(0, 3000);
  // A unit with the key announces the service within seconds of answering its status.
  Motor motor(net, dir.path(), "0x02010000", "--find-seconds 40 --direct");
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("done", 120)) << motor.Log();
  const std::string log = motor.Log();
  EXPECT_NE(log.find("no service"), std::string::npos) << log;
  EXPECT_FALSE(After(log, "refused").empty()) << log;
  EXPECT_TRUE(Messages(log).empty()) << log;
  EXPECT_EQ("0", unit_run::Status(root, "IPUF")["IPUF"]);
  const std::string unitLog = unit_run::ReadAll(root + ".log");
  const size_t said = unitLog.find("no network motor is linked");
  EXPECT_NE(said, std::string::npos) << unitLog.substr(0, 3000);
  EXPECT_EQ(unitLog.find("no network motor is linked", said + 1), std::string::npos) << "said once";
}

// The motor's status changes read back with korvel-hostctl status: the heading autopilot on, the
// command lockout that ends it and forbids navigation, the answers to the upload statuses and to
// an operation status on its own, and the auto-deploy boxes the motor asks for and takes back.
TEST(CorvioLinkUnit, TheMotorsStatusChangesSetTheAutopilotItemsAndBoxes)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-status");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  const std::string script = dir.path() + "/script";
  auto ask = [&](const std::string& line) {
    FILE* f = fopen(script.c_str(), "a");
    ASSERT_NE(nullptr, f);
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
  };
  auto item = [&](const std::string& k) { return unit_run::Status(root, k, true)[k]; };
  auto becomes = [&](const std::string& k, const std::string& v) { return unit_run::Within(30, [&] { return item(k) == v; }); };
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 300 --script " + script);
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("command", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_TRUE(becomes("IPNE", "1")) << item("IPNE");

  ask("status 0x00170100");  // the heading autopilot on at 255 degrees
  EXPECT_TRUE(becomes("IPAH", "256")) << item("IPAH");
  EXPECT_EQ("255", item("IPAO"));
  EXPECT_TRUE(unit_run::Within(10, [&] { return Received(motor, "1C0025", 100, "01000000"); })) << motor.Log();
  ask("status 0x00220001");  // command lockout
  EXPECT_TRUE(becomes("IPPL", "1")) << item("IPPL");
  EXPECT_EQ("0", item("IPNE"));
  EXPECT_EQ("1", item("SNNE"));
  ask("status 0x00170100");  // the autopilot refused while navigation is not allowed
  EXPECT_TRUE(unit_run::Within(10, [&] { return Received(motor, "1C0025", 102, "01000000"); })) << motor.Log();
  EXPECT_EQ("0", item("IPAH"));

  ask("status 0x001D0000");
  ask("status 0x001C0000");
  ask("opstatus");
  EXPECT_TRUE(unit_run::Within(10, [&] { return Received(motor, "1C0030", 103, "01000000"); })) << "START_UPLOAD_ACK";
  EXPECT_TRUE(unit_run::Within(10, [&] { return Received(motor, "1C0025", 104, "01000000"); })) << motor.Log();
  EXPECT_TRUE(unit_run::Within(10, [&] { return Received(motor, "1C0025", 105, "01000000"); })) << "an operation status alone";

  // The note of the find stays without a position, and it is a box too: taken first.
  const unit_run::UnitKeys keys(root, guard.pid);
  ASSERT_TRUE(TakeConnectedNote(keys)) << "alarm " << keys.Status("alarm")["alarm"];
  // The page before the first box; the box "Corvio Arrival" with its statement and its two
  // answers "Confirm" and "Deploy" (a reviewed picture of the screen, the clock masked).
  unit_run::UnitScreen before, after;
  ASSERT_TRUE(unit_run::TakeScreenshot(root, "before.png", &before));
  const std::string speed = "Speed Too Fast: Varek cannot Auto-Deploy";
  ask("status 0x00270003");
  EXPECT_TRUE(becomes("boxes", speed)) << item("boxes");
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/corvio_arrival.png";
  EXPECT_EQ(unit_run::MatchGolden(root, golden, "arrival.png", kArrivalBox, {}), "");
  for (const char* more : {"status 0x00270004", "status 0x00270010", "status 0x00270011"}) ask(more);
  EXPECT_TRUE(unit_run::Within(30, [&] {
    const std::string boxes = item("boxes");
    return std::count(boxes.begin(), boxes.end(), '|') == 3;
  })) << item("boxes");
  ask("status 0x00270000");
  EXPECT_TRUE(becomes("boxes", "-")) << "all four taken back at once: " << item("boxes");
  EXPECT_TRUE(unit_run::Within(30, [&] {
    if (!unit_run::TakeScreenshot(root, "after.png", &after) || after.width != before.width) return false;
    for (int y = kArrivalBox.y0; y <= kArrivalBox.y1 && y < after.height; y++)
      for (int x = kArrivalBox.x0; x <= kArrivalBox.x1 && x < after.width; x++)
        if (!after.Same(x, y, before.at(x, y))) return false;
    return true;
  })) << "the page as before the first box, see " << root << "/after.png";
  ask("stop");
  EXPECT_TRUE(motor.Says("silent", 30)) << motor.Log();
}

// "Stow Vespril" on the power-key panel, as a person chooses it: the motor, a Vespril deployed,
// receives the stow command {56, 0, 0} (deciphered by openssl).
TEST(CorvioLinkUnit, StowVesprilOnThePowerKeyPanelReachesTheMotor)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-stow");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard, "SQCD=1");  // the power key opens the panel at once
  ASSERT_FALSE(root.empty());
  auto item = [&](const std::string& k) { return unit_run::Status(root, k, true)[k]; };
  Motor motor(net, dir.path(), "0x02020000", "--motor-type 3 --silent-after 300 --script " + dir.path() + "/script");
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("command", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("IPMT") == "3" && item("IPMS") == "3"; }))
      << item("IPMT") << " " << item("IPMS");
  // The panel's rows of a deployed Vespril: the trim (with the newer motors) and "Stow Vespril".
  const unit_run::UnitKeys keys(root, guard.pid);
  EXPECT_EQ(power_panel::ChooseMotorRow(
                root, [&](const std::string& k) { return keys.Key(k) == 0; }, item,
                [&] { return CommandReceived(motor, dir.path(), 56); }),
            "")
      << motor.Log();
}

// What the running unit and the motor keep in step: the long settings list of a first find
// (17 keys, the backtrack distance in thousandths), the motor's own settings written back without
// an echo and acknowledged, its GPS fix and compass read back with korvel-hostctl status, and
// the auto-deploy box's "Deploy" and "Confirm" answered as a person chooses them.
TEST(CorvioLinkUnit, SettingsGpsHeadingAndTheAutoDeployAnswersWithARunningUnit)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-sync");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  const std::string script = dir.path() + "/script";
  auto ask = [&](const std::string& line) {
    FILE* f = fopen(script.c_str(), "a");
    ASSERT_NE(nullptr, f);
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
  };
  auto item = [&](const std::string& k) { return unit_run::Status(root, k, true)[k]; };
  auto near = [&](const std::string& k, double v) {
    return unit_run::Within(30, [&] {
      const std::string s = item(k);
      return !s.empty() && s != "-" && fabs(atof(s.c_str()) - v) < 1e-3;
    });
  };
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 300 --script " + script);
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("command", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);

  // The first find ever: the 17 keys, 'SIBT' (528 feet, 160.9344 m) last as 160934; the
  // navigation switched on by that find syncs again with the 8 kept in step.
  std::vector<std::string> lists;
  for (const std::string& m : Messages(motor.Log()))
    if (m.rfind("1C0045 ", 0) == 0) lists.push_back(m.substr(m.rfind(' ') + 1));
  ASSERT_FALSE(lists.empty()) << motor.Log();
  const std::string list = lists[0];
  ASSERT_EQ(2u * (16 + 17 * 12), list.size()) << motor.Log();
  for (size_t i = 1; i < lists.size(); i++) EXPECT_EQ(2u * (16 + 8 * 12), lists[i].size()) << i;
  EXPECT_EQ(Le32Hex(17), list.substr(16, 8));
  EXPECT_EQ(Hex("SWID"), list.substr(40, 8)) << "the first key";
  EXPECT_EQ(Hex("SIBT") + Le32Hex(160934), list.substr(list.size() - 16)) << "the last key and its value";

  ask("config SIBT 1500");
  EXPECT_TRUE(near("SIBT", 1.5)) << item("SIBT");
  EXPECT_TRUE(unit_run::Within(10, [&] { return Received(motor, "1C0025", 100, "01000000"); })) << motor.Log();
  ask("config SNLT 7");  // not the motor's to write: dropped, still acknowledged
  EXPECT_TRUE(unit_run::Within(10, [&] { return Received(motor, "1C0025", 101, "01000000"); })) << motor.Log();
  EXPECT_NE("7", item("SNLT"));
  int echoes = 0;
  for (const std::string& m : Messages(motor.Log())) echoes += m.rfind("1C003C ", 0) == 0;
  EXPECT_EQ(0, echoes) << "the motor's own settings do not come back to it";

  ask("gps 0x33 -504000000 270000000 500");
  EXPECT_TRUE(unit_run::Within(30, [&] { return item("IGSM") == "3" && item("IPFI") == "2"; }))
      << item("IGSM") << " " << item("IPFI");
  EXPECT_TRUE(near("ISOG", 5 * 0.44704)) << item("ISOG");
  ask("heading 3595");
  EXPECT_TRUE(near("IHDM", 359.5)) << item("IHDM");

  // The box on the screen (its gold frame) before a person answers it.
  auto shown = [&] {
    return unit_run::Within(60, [&] {
      unit_run::UnitScreen screen;
      return unit_run::TakeScreenshot(root, "box.png", &screen) && unit_run::ConfirmationShown(screen);
    });
  };
  // A key as a person answers the box, pressed once, the "Corvio Connected" note over the page
  // taken first (it would take the answer).
  const unit_run::UnitKeys keys(root, guard.pid);
  ASSERT_TRUE(TakeConnectedNote(keys)) << "alarm " << keys.Status("alarm")["alarm"];
  auto answer = [&](const std::string& key) { return unit_run::PressOnce(keys, key, [&] { return item("boxes") == "-"; }); };
  // "Speed Too Fast": "Deploy" on the right sends {65, 3}; again, "Confirm" on the left {64, 3}.
  const std::string speed = "Speed Too Fast: Varek cannot Auto-Deploy";
  for (const char* key : {"east", "west"}) {
    ask("status 0x00270003");
    ASSERT_TRUE(unit_run::Within(30, [&] { return item("boxes") == speed; })) << item("boxes");
    ASSERT_TRUE(shown()) << "see " << root << "/box.png";
    ASSERT_TRUE(answer(key)) << key << ": " << item("boxes");
  }
  EXPECT_TRUE(unit_run::Within(10, [&] { return CommandReceived(motor, dir.path(), 65, 3); })) << motor.Log();
  EXPECT_TRUE(unit_run::Within(10, [&] { return CommandReceived(motor, dir.path(), 64, 3); })) << motor.Log();
  ask("status 0x00270011");  // "Vareks Unavailable": its one answer "Confirm"
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("boxes") == "Vareks Unavailable: Vareks cannot Auto-Deploy"; }))
      << item("boxes");
  ASSERT_TRUE(shown()) << "see " << root << "/box.png";
  ASSERT_TRUE(answer("east")) << item("boxes");
  EXPECT_TRUE(unit_run::Within(10, [&] { return CommandReceived(motor, dir.path(), 64, 17); })) << motor.Log();
  ask("stop");
  EXPECT_TRUE(motor.Says("silent", 30)) << motor.Log();
}

// The hot action entry "Cancel Navigation" on the running unit: in the view's hot menu while the
// motor holds a heading, gone once the motor ends the autopilot, and again while it holds one;
// chosen, it stops the motor's autopilot and goes.
TEST(CorvioLinkUnit, TheCancelNavigationEntryStaysWhileTheMotorHoldsAHeading)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-cancel");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  const std::string script = dir.path() + "/script";
  auto ask = [&](const std::string& line) {
    FILE* f = fopen(script.c_str(), "a");
    ASSERT_NE(nullptr, f);
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
  };
  auto item = [&](const std::string& k) { return unit_run::Status(root, k, true)[k]; };
  auto becomes = [&](const std::string& k, const std::string& v) { return unit_run::Within(30, [&] { return item(k) == v; }); };
  // Whether the view's hot menu, opened with MENU and closed again with EXIT (each pressed once,
  // its sign awaited), offers the entry.
  const unit_run::UnitKeys keys(root, guard.pid);
  auto offered = [&] {
    const bool open = unit_run::PressOnce(keys, "menu", [&] { return item("CMNU") == "2" && item("menu") != "-"; });
    EXPECT_TRUE(open) << "no hot menu: CMNU " << item("CMNU");
    const std::string rows = item("menu");
    EXPECT_TRUE(unit_run::ExitMenus(keys)) << "CMNU " << item("CMNU");
    return ("|" + rows + "|").find("Cancel Navigation|") != std::string::npos;
  };
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 300 --script " + script);
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("command", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_TRUE(becomes("IPNE", "1")) << item("IPNE");
  ASSERT_TRUE(TakeConnectedNote(keys)) << "alarm " << keys.Status("alarm")["alarm"];  // it would take MENU
  EXPECT_FALSE(offered()) << "nothing to cancel yet";

  ask("status 0x00170100");  // the heading autopilot on at 255 degrees
  ASSERT_TRUE(becomes("IPAH", "256")) << item("IPAH");
  EXPECT_TRUE(unit_run::Within(30, offered));
  ask("status 0x00170000");  // the motor ends it
  ASSERT_TRUE(becomes("IPAH", "0")) << item("IPAH");
  EXPECT_TRUE(unit_run::Within(30, [&] { return !offered(); }));
  ask("status 0x00170100");
  ASSERT_TRUE(becomes("IPAH", "256")) << item("IPAH");
  ASSERT_TRUE(unit_run::Within(30, offered));

  // Chosen as a person does (the hot menu stays open): the motor receives the autopilot's stop
  // {22, 0, 0}, deciphered by openssl, once, and the entry goes before the motor reports back.
  const auto rows = [&] { return item("menu"); };
  const auto lists = [&](const std::string& r) { return ("|" + r + "|").find("Cancel Navigation|") != std::string::npos; };
  ASSERT_TRUE(unit_run::PressOnce(keys, "menu", [&] { return item("CMNU") == "2" && lists(rows()); }))
      << "CMNU " << item("CMNU") << ": " << rows();
  ASSERT_TRUE(unit_run::StepToRow(keys, "south", "Cancel Navigation")) << rows();
  EXPECT_TRUE(unit_run::PressOnce(keys, "east", [&] { return CommandReceived(motor, dir.path(), 22); })) << motor.Log();
  EXPECT_TRUE(unit_run::Within(30, [&] { return !lists(rows()); })) << rows();
  EXPECT_EQ(1, CommandCount(motor, dir.path(), 22)) << "the entry went with its first choice";
  EXPECT_EQ(0, CommandCount(motor, dir.path(), 12) + CommandCount(motor, dir.path(), 18)) << "the autopilot's stop alone";
  ASSERT_TRUE(unit_run::ExitMenus(keys)) << "CMNU " << item("CMNU");
  EXPECT_FALSE(offered()) << "not again while the motor still reports the heading";
  ask("status 0x00170000");  // the motor's report of the end
  EXPECT_TRUE(becomes("IPAH", "0")) << item("IPAH");
  ask("stop");
  EXPECT_TRUE(motor.Says("silent", 30)) << motor.Log();
}

namespace {

// A waypoint body of the link (64 bytes) in hex: the name, icon and status, the position in
// 1/6,000,000 degree.
std::string Name16(const std::string& name)
{
  std::string name16;
  for (size_t i = 0; i < 12; i++) name16 += i < name.size() ? Le32Hex((unsigned char)name[i]).substr(0, 4) : "0000";
  return name16;
}

std::string WaypointBody(const std::string& name, int icon, int status, long x, long y)
{
  const std::string name16 = Name16(name);
  char tail[8];
  snprintf(tail, sizeof tail, "%02x%02x", icon & 0xFF, status & 0xFF);
  return Le32Hex(1) + Le32Hex(0) + name16 + Le32Hex(0x5F000000) + "0000" + tail + Le32Hex((unsigned long)x) +
         Le32Hex((unsigned long)y) + std::string(32, '0');
}

unsigned long Word(const std::string& hex, size_t byte)
{
  unsigned long w = 0;
  for (int i = 3; i >= 0; --i) w = w << 8 | strtoul(hex.substr(2 * (byte + (size_t)i), 2).c_str(), nullptr, 16);
  return w;
}

// The body of the unit's message of the id and token ("" none yet).
std::string Answer(const Motor& motor, const std::string& id, int token)
{
  const std::string head = id + " " + std::to_string(token) + " ";
  for (const std::string& m : Messages(motor.Log()))
    if (m.rfind(head, 0) == 0) return m.substr(head.size());
  return "";
}

}  // namespace

// The motor stores waypoints A (the anchorix icon 71), B, C and a temporary D near one place on
// the running unit, then queries and reads them as the unit's answers show.
TEST(CorvioLinkUnit, TheMotorStoresQueriesAndReadsTheUnitsWaypoints)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-waypoints");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  const std::string script = dir.path() + "/script";
  auto ask = [&](const std::string& line) {
    FILE* f = fopen(script.c_str(), "a");
    ASSERT_NE(nullptr, f);
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
  };
  auto item = [&](const std::string& k) { return unit_run::Status(root, k, true)[k]; };
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 300 --script " + script);
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("command", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("IPNE") == "1"; })) << item("IPNE");
  auto answer = [&](const std::string& id, int token) {
    std::string a;
    unit_run::Within(30, [&] { return !(a = Answer(motor, id, token)).empty(); });
    return a;
  };
  const std::string before = item("waypoints");

  const long x = -503748000, y = 205950000;  // 83.958 W, 34.325 N
  const struct {
    const char* name;
    int icon, status;
  } kStored[] = {{"A", 71, 1}, {"B", 0, 1}, {"C", 0, 1}, {"D", 0, 0}};
  for (int i = 0; i < 4; i++) {
    ask("send 1C004B " + std::to_string(200 + i) + " " + WaypointBody(kStored[i].name, kStored[i].icon, kStored[i].status, x, y + 600 * (i + 1)));
    const std::string ack = answer("1C004C", 200 + i);
    ASSERT_EQ(128u, ack.size()) << kStored[i].name << ": " << motor.Log();
    EXPECT_EQ(1ul, Word(ack, 4)) << kStored[i].name << " stored";
  }
  ask("send 1C004B 204 " + WaypointBody("A", 71, 1, x, y + 600));  // A again
  EXPECT_EQ(1ul, Word(answer("1C004C", 204), 4));
  EXPECT_TRUE(unit_run::Within(30, [&] { return item("waypoints") == std::to_string(atoi(before.c_str()) + 3); }))
      << before << " then " << item("waypoints") << ": A once, D temporary";

  // The query at the place: mask 0x03 (anchorix and others), sorted by name (2), range 1000.
  const std::string query = Le32Hex(1) + "e8030203" + Le32Hex((unsigned long)x) + Le32Hex((unsigned long)y);
  ask("send 1C0015 210 " + query);
  EXPECT_EQ(Le32Hex(3), answer("1C0016", 210));
  ask("send 1C0017 211 " + Le32Hex(3));
  const std::string list = answer("1C0053", 211);
  ASSERT_EQ(2u * (4 + 3 * 52), list.size()) << list;
  EXPECT_EQ(3ul, Word(list, 0));
  std::string names;
  unsigned long indexA = 0;
  for (size_t e = 0; e < 3; e++) {
    const size_t at = 4 + e * 52;
    EXPECT_EQ(1ul, Word(list, at)) << "version";
    names += (char)strtoul(list.substr(2 * (at + 4), 2).c_str(), nullptr, 16);
    if (e == 0) indexA = Word(list, at + 48) & 0xFFFF;
  }
  EXPECT_EQ("ABC", names) << "in name order, D not among them";
  ask("send 1C0015 212 " + Le32Hex(1) + "e8030201" + Le32Hex((unsigned long)x) + Le32Hex((unsigned long)y));
  EXPECT_EQ(Le32Hex(1), answer("1C0016", 212)) << "the anchorix alone";

  // A read whole by its index, at the position stored (to within a chart metre); a free slot.
  ask("send 1C0031 " + std::to_string(indexA << 16) + " " + Le32Hex(0));
  const std::string a = answer("1C004F", (int)(indexA << 16));
  ASSERT_EQ(128u, a.size()) << motor.Log();
  EXPECT_EQ("4100", a.substr(16, 4));
  EXPECT_EQ("47", a.substr(76, 2)) << "icon 71 at byte 38";
  EXPECT_LE(labs((long)(int)Word(a, 40) - x), 60);
  EXPECT_LE(labs((long)(int)Word(a, 44) - (y + 600)), 60);
  ask("send 1C0031 " + std::to_string(2990 << 16) + " " + Le32Hex(0));
  const std::string none = answer("1C004F", 2990 << 16);
  ASSERT_EQ(128u, none.size()) << motor.Log();
  EXPECT_EQ(Le32Hex(1) + std::string(68, '0') + "ff" + std::string(50, '0'), none) << "all zero but the icon 255";
  ask("stop");
  EXPECT_TRUE(motor.Says("silent", 30)) << motor.Log();
}

// A waypoint marked at the boat (a GPS receiver on the unit's port) and deleted on the unit as a
// person does, with "Delete" of the chart view's "Waypoint" menu and its confirmation: the motor
// receives the delete with the waypoint's body, at the boat's position to about a metre.
TEST(CorvioLinkUnit, AWaypointDeletedOnTheUnitIsDeletedOnTheMotor)
{
  if (const std::string why = Unready(); !why.empty()) GTEST_SKIP() << why;
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-delete");
  // A GPS receiver on the unit's first port: the chart view and the "Mark" menu come with it.
  uart_test::Pty gps;
  UnitGuard guard;
  const std::string root = StartUnit(net, guard, "", true, [&](const std::string& r) {
    mkdir((r + "/dev").c_str(), 0755);
    gps.Open(r, "/dev/ttyO5");
  });
  ASSERT_FALSE(root.empty());
  ASSERT_GE(gps.master, 0);
  std::atomic<bool> fixes{true};
  std::thread receiver([&] {
    for (int i = 0; fixes; i++) {
      char time[16];
      snprintf(time, sizeof time, "1230%02d.00", i % 60);
      gps.Write(nmea_text::Nmea(std::string("GPRMC,") + time + ",A,0930.1000,N,01342.5678,W,0.000,0.00,151226,,,A") +
                nmea_text::Nmea(std::string("GPGGA,") + time + ",0930.1000,N,01342.5678,W,1,08,0.92,12.3,M,20.1,M,,"));
      usleep(500000);
    }
  });
  struct Join {
    std::atomic<bool>& on;
    std::thread& t;
    ~Join()
    {
      on = false;
      t.join();
    }
  } join{fixes, receiver};
  auto item = [&](const std::string& k) { return unit_run::Status(root, k, true)[k]; };
  const auto rows = [&] { return item("menu"); };
  // A key pressed once and its sign awaited.
  const unit_run::UnitKeys keys(root, guard.pid);
  auto press = [&](const std::string& key, const std::function<bool()>& taken) { return unit_run::PressOnce(keys, key, taken); };
  auto stepTo = [&](const std::string& row) { return unit_run::StepToRow(keys, "south", row); };
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 300");
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("command", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("IPNE") == "1"; })) << item("IPNE");
  const long x = -(long)((13 + 42.5678 / 60) * 6000000), y = (long)((9 + 30.1 / 60) * 6000000);
  ASSERT_TRUE(unit_run::Within(60, [&] { return item("ILAT") != "-"; })) << item("ILAT");

  // VIEW to the chart view, once the "Corvio Connected" note of the motor's find has gone by itself
  // (the unit has a position): it would take the first key
  ASSERT_TRUE(unit_run::NavNoteGone(root)) << "the note stays";
  ASSERT_TRUE(keys.StepToView("43")) << keys.Status()["view"];

  // MARK, "Waypoint": stored at the boat, the last waypoint
  const std::string last = item("CLWC");
  ASSERT_TRUE(press("mark", [&] { return ("|" + rows() + "|").find("Waypoint|") != std::string::npos; })) << rows();
  ASSERT_TRUE(stepTo("Waypoint")) << rows();
  ASSERT_TRUE(press("east", [&] { return item("CLWC") != last; })) << rows() << " " << item("CLWC");
  const std::string stored = item("waypoints");
  // the mark's note ("Waypoint ... Created") would take the next key: gone by itself first
  ASSERT_TRUE(unit_run::NavNoteGone(root)) << "the mark's note stays";
  ASSERT_TRUE(unit_run::ExitMenus(keys)) << "CMNU " << item("CMNU");

  // MENU, "Waypoint", Right: its list beside the menu, "Edit" framed; Down, Right on "Delete":
  // the confirmation, Yes
  ASSERT_TRUE(press("menu", [&] { return item("CMNU") == "2" && ("|" + rows() + "|").find("Waypoint|") != std::string::npos; }))
      << item("CMNU") << " " << rows();
  ASSERT_TRUE(stepTo("Waypoint")) << rows();
  unit_run::UnitScreen screen;
  const auto shot = [&](const char* name, bool (*shown)(const unit_run::UnitScreen&)) {
    return unit_run::TakeScreenshot(root, name, &screen) && shown(screen);
  };
  const auto editFramed = [](const unit_run::UnitScreen& sc) {
    static const unsigned char gold[3] = {255, 186, 33};
    return sc.width == 800 && sc.Same(591, 128, gold) && sc.Same(796, 128, gold);
  };
  ASSERT_TRUE(press("east", [&] { return shot("flyout.png", editFramed); })) << "see " << root << "/flyout.png";
  ASSERT_TRUE(press("south", [&] { return !shot("delete.png", editFramed); })) << "see " << root << "/delete.png";
  ASSERT_TRUE(press("east", [&] { return shot("ask.png", unit_run::ConfirmationShown); })) << "see " << root << "/ask.png";
  ASSERT_TRUE(press("east", [&] { return !shot("asked.png", unit_run::ConfirmationShown); })) << "see " << root << "/asked.png";
  std::string body;
  ASSERT_TRUE(unit_run::Within(30, [&] { return !(body = Answer(motor, "1C0052", 0)).empty(); })) << motor.Log();
  ASSERT_EQ(128u, body.size()) << body;
  EXPECT_EQ(Le32Hex(1), body.substr(0, 8)) << "version";
  EXPECT_LE(labs((long)(int)Word(body, 40) - x), 60) << body;
  EXPECT_LE(labs((long)(int)Word(body, 44) - y), 60) << body;
  EXPECT_TRUE(unit_run::Within(30, [&] { return item("waypoints") != stored; })) << stored;
}

namespace {

// A clear Trailix body of the link in hex: the 80-byte header (name, unique id, type 1), then the
// point list of x, y values in 1/6,000,000 degree.
std::string TrailixBody(const std::string& name, unsigned long uidL, unsigned long uidH, const std::vector<long>& values)
{
  std::string b = Le32Hex(1) + Le32Hex(0) + Name16(name) + Le32Hex(uidL) + Le32Hex(uidH) + Le32Hex(0x5F000000) +
                  "00000100" + std::string(8, '0');
  for (int i = 0; i < 7; i++) b += Le32Hex(0);
  b += Le32Hex(values.size());
  for (long v : values) b += Le32Hex((unsigned long)v);
  return b;
}

}  // namespace

// The motor stores two Trailixs on the running unit (encrypted bodies), sends one back again,
// reads them (the answers deciphered by openssl), a missing one, and deletes one by its unique id.
TEST(CorvioLinkUnit, TheMotorStoresReadsAndDeletesTheUnitsTrailixs)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-trailixs");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  const std::string script = dir.path() + "/script";
  auto ask = [&](const std::string& line) {
    FILE* f = fopen(script.c_str(), "a");
    ASSERT_NE(nullptr, f);
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
  };
  auto item = [&](const std::string& k) { return unit_run::Status(root, k, true)[k]; };
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 300 --script " + script);
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("command", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("IPNE") == "1"; })) << item("IPNE");
  const std::string key = After(motor.Log(), "key");
  // The clear body of the unit's encrypted answer of the id and token ("" none).
  auto clear = [&](const std::string& id, int token) {
    std::string body;
    unit_run::Within(30, [&] { return !(body = Answer(motor, id, token)).empty(); });
    const std::string plain = body.empty() ? "" : OpensslDecrypt(dir.path(), body, key);
    if (plain.size() < 36) return std::string();
    const size_t length = strtoul(plain.substr(34, 2).c_str(), nullptr, 16) << 8 | strtoul(plain.substr(32, 2).c_str(), nullptr, 16);
    return plain.substr(36, 2 * length);
  };
  const long x = -503748000, y = 205950000;
  const std::string t0 = TrailixBody("T0", 0x11111111, 0x6123, {x, y, x + 600, y + 600, x + 1200, y + 600});
  const std::string t1 = TrailixBody("T1", 0x22222222, 0x6456, {x, y - 600, x - 600, y - 1200});
  ask("sendx 1C0054 300 " + t0);
  std::string ack = clear("1C0055", 300);
  ASSERT_GE(ack.size(), 16u) << motor.Log();
  EXPECT_EQ(1ul, Word(ack, 4)) << "T0 stored";
  ask("sendx 1C0054 301 " + t1);
  ack = clear("1C0055", 301);
  ASSERT_GE(ack.size(), 16u) << motor.Log();
  EXPECT_EQ(1ul, Word(ack, 4)) << "T1 stored";
  ask("sendx 1C0054 302 " + t0);  // the same points again
  ack = clear("1C0055", 302);
  ASSERT_GE(ack.size(), 16u) << motor.Log();
  EXPECT_EQ(1ul, Word(ack, 4)) << "success, nothing stored";

  // Read by index: the 80-byte header and the list of 2 x nCount values; 2 is free (T0 once).
  std::string uidOf0;
  for (int index = 0; index < 3; index++) {
    ask("send 1C0009 " + std::to_string(index << 16) + " " + Le32Hex(0));
    const std::string body = clear("1C000A", index << 16);
    ASSERT_GE(body.size(), 2u * 84) << index << ": " << motor.Log();
    const unsigned long count = Word(body, 80);
    EXPECT_EQ(body.size(), 2 * (84 + 4 * count)) << index;
    if (index == 2) {
      EXPECT_EQ("ff", body.substr(92, 2)) << "no such Trailix: type 255";
      EXPECT_EQ(0ul, count);
      continue;
    }
    const std::string name = index == 0 ? "5400300000" : "5400310000";
    EXPECT_EQ(name, body.substr(16, 10)) << index;
    EXPECT_EQ(index == 0 ? 6ul : 4ul, count) << index;
    if (index == 0) uidOf0 = body.substr(64, 16);
  }
  EXPECT_EQ(Le32Hex(0x11111111) + Le32Hex(0x6123), uidOf0);

  // Deleted by its unique id (the rest of the body another Trailix's): index 0 is free then.
  ask("sendx 1C0059 303 " + TrailixBody("OTHER", 0x11111111, 0x6123, {x, y}));
  EXPECT_FALSE(clear("1C0035", 303).empty()) << motor.Log();
  ask("send 1C0009 0 " + Le32Hex(0));
  unit_run::Within(30, [&] {
    int n = 0;
    for (const std::string& m : Messages(motor.Log())) n += m.rfind("1C000A 0 ", 0) == 0;
    return n >= 2;
  });
  std::string last;
  for (const std::string& m : Messages(motor.Log()))
    if (m.rfind("1C000A 0 ", 0) == 0) last = m.substr(9);
  const std::string gone = OpensslDecrypt(dir.path(), last, key);
  ASSERT_GE(gone.size(), 36u + 2 * 84) << motor.Log();
  EXPECT_EQ("ff", gone.substr(36 + 92, 2)) << "T0 deleted";
  ask("stop");
  EXPECT_TRUE(motor.Says("silent", 30)) << motor.Log();
}

// The on-screen remote beside the first view, the 2-D sonar (its remote setting seeded on, the
// remote window the active side), driven by the keys as a person would: a long ZOOM IN sends the
// motor the high-speed bypass {61, 0, 0} once, and "Stow Vespril" three rows down sends the stow
// {56, 0, 0} (both deciphered by openssl).
TEST(CorvioLinkUnit, TheRemotePanelsKeysReachTheMotor)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-remote");
  UnitGuard guard;
  const std::string root = StartUnit(net, guard, "SO01=21");  // shown (1), the remote window active (5 << 2)
  ASSERT_FALSE(root.empty());
  auto item = [&](const std::string& k) { return unit_run::Status(root, k, true)[k]; };
  Motor motor(net, dir.path(), "0x02020000",
              "--motor-type 3 --features 4 --silent-after 300 --script " + dir.path() + "/script");
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("command", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("IPVR") == "1" && item("IPNE") == "1" && item("IPMS") == "3"; }))
      << item("IPVR") << " " << item("IPNE") << " " << item("IPMS");
  ASSERT_TRUE(unit_run::Within(30, [&] { return item("CVAS") == "5"; }))
      << "the remote window active: " << item("CVAS") << " in view " << item("CVEW");

  // The note "Corvio Connected" shows its gold banner at the top until a key takes it (EXIT here,
  // which the panel does not hold while its control block is highlighted).
  const unit_run::UnitKeys keys(root, guard.pid);
  ASSERT_TRUE(TakeConnectedNote(keys)) << "alarm " << keys.Status("alarm")["alarm"];
  unit_run::UnitScreen screen;
  ASSERT_TRUE(unit_run::TakeScreenshotUntil(keys, "note.png", &screen, 30, [](const unit_run::UnitScreen& t) {
    const unsigned char* p = t.at(200, 5);
    return t.width != 0 && !(p[0] > 200 && p[1] > 140 && p[2] < 100);
  })) << "the note's banner stays, see " << root << "/note.png";
  ASSERT_EQ(unit_run::Hostctl(root, "key zoomin down >/dev/null"), 0);
  const bool bypass = unit_run::Within(30, [&] { return CommandReceived(motor, dir.path(), 61); });
  ASSERT_EQ(unit_run::Hostctl(root, "key zoomin up >/dev/null"), 0);
  EXPECT_TRUE(bypass) << motor.Log();

  for (int i = 0; i < 3; i++) ASSERT_EQ(unit_run::Hostctl(root, "key south tap >/dev/null"), 0);
  ASSERT_EQ(unit_run::Hostctl(root, "key east tap >/dev/null"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return CommandReceived(motor, dir.path(), 56); })) << motor.Log();
  EXPECT_EQ(1, CommandCount(motor, dir.path(), 61)) << "one bypass for the held key, from its draw or release";
}

// A card with a newer update of the motor's controller (1200 against the 1000 the motor reports):
// the unit asks the motor to fetch it from port 50945, the motor finds the unit's update service
// by service location and takes the file in 512-byte blocks, the unit then asks its version
// again and shows "Update Successful!"; the card's file stays.
TEST(CorvioLinkUnit, ANewerControllerUpdateOnACardIsFetchedByTheMotor)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  if (!net_bridge::Available()) GTEST_SKIP() << "no network namespaces or tshark here";
  if (system("/usr/bin/python3 -c 'import cryptography' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-cryptography";
  net_bridge::Bridge net(2);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-update"), card("corvio-update-card");
  const std::string file = ControllerUpdateCard(card.path());
  ASSERT_FALSE(file.empty());
  const std::string cardFile = card.path() + "/CORVIO.BIN";
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 400 --sw-version C=1000");
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("swversion C 1000", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_EQ(unit_run::Hostctl(root, "card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_TRUE(unit_run::Within(180, [&] { return motor.Log().find("\nupd done") != std::string::npos ||
                                                 motor.Log().find("\nupd failed") != std::string::npos; }))
      << motor.Log();
  ASSERT_TRUE(motor.Says("upd done", 1)) << motor.Log();
  const std::string golden = source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/accessory_update_done.png";
  EXPECT_EQ(unit_run::MatchGolden(root, golden, "done.png", unit_run::ScreenBox{254, 177, 545, 302}, {}, 30,
                                  unit_run::ConfirmationShown),
            "");
  // asked again after the delivery, it reports the version that came with the file
  EXPECT_TRUE(motor.Says("swversion C 1200", 60)) << motor.Log();

  const std::string log = motor.Log();
  EXPECT_EQ(After(log, "swload"), "C 50945");
  EXPECT_EQ(After(log, "upd found"), "service:CorvioUpdate.vornalith://127.82.0.1:50945");
  std::vector<std::string> msgs, steps;
  for (const std::string& l : Lines(log)) {
    if (l.rfind("upd msg ", 0) == 0) msgs.push_back(l.substr(8));
    if (l == "upd block 512" || l == "upd ack") steps.push_back(l.substr(4));
  }
  // "KXsw", then the id, the file, the version and the length, least significant byte first:
  // the acknowledgement of the connect, the file announced, its end after the last answer
  EXPECT_EQ(msgs, (std::vector<std::string>{"4b58737741000000" "00000000", "4b5873774a43b004" "00080000",
                                            "4b5873774b43b004" "00080000"}));
  EXPECT_EQ(steps, (std::vector<std::string>{"block 512", "block 512", "block 512", "block 512", "ack", "ack", "ack", "ack"}))
      << "four blocks sent before the first answer is read";
  EXPECT_EQ(After(log, "upd file"), Hex(file));
  struct stat st;
  EXPECT_EQ(stat(cardFile.c_str(), &st), 0) << "a card's file stays";
  const std::string unitLog = unit_run::ReadAll(root + ".log");
  EXPECT_EQ(unitLog.find("runtime error"), std::string::npos);
  EXPECT_EQ(unitLog.find("AddressSanitizer"), std::string::npos);
}

// A host on the unit's network that says it is a ready autopilot, while the update service's
// port is open for the linked motor's fetch of a controller update on the card (the motor holds
// its connect until the host has tried), is closed at once and sent nothing; the motor then
// fetches the file, and after it the port refuses the host; the card's file stays as it was.
TEST(CorvioLinkUnit, AHostThatPosesAsAReadyAutopilotIsSentNothing)
{
  if (const std::string why = Unready(); !why.empty()) GTEST_SKIP() << why;
  net_bridge::Bridge net(3);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-impostor"), card("corvio-impostor-card");
  const std::string file = ControllerUpdateCard(card.path());
  ASSERT_FALSE(file.empty());
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  const std::string go = dir.path() + "/go";
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 400 --sw-version C=1000 --fetch-hold " + go);
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("swversion C 1000", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_EQ(unit_run::Hostctl(root, "card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_TRUE(motor.Says("swload C 50945", 120)) << "the port opens for the motor's fetch: " << motor.Log();
  const std::string out = dir.path() + "/taken.bin";
  EXPECT_EQ(Peer(net, 2, "impostor 127.82.0.1 100 " + out), std::vector<std::string>{"closed after 0 bytes"})
      << "while the port is open for the motor";
  struct stat st;
  EXPECT_NE(stat(out.c_str(), &st), 0) << "nothing of the card's file reached it";
  FILE* f = fopen(go.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  ASSERT_TRUE(motor.Says("upd done", 60)) << motor.Log();
  // the port closes once the unit has ended the motor's pass
  std::vector<std::string> after;
  EXPECT_TRUE(unit_run::Within(30, [&] {
    after = Peer(net, 2, "impostor 127.82.0.1 100 " + out);
    return after == std::vector<std::string>{"refused"} || after != std::vector<std::string>{"closed after 0 bytes"};
  }));
  EXPECT_EQ(after, std::vector<std::string>{"refused"}) << "after the fetch";
  EXPECT_NE(stat(out.c_str(), &st), 0) << "nothing of the card's file reached it";
  EXPECT_EQ(unit_run::ReadAll(card.path() + "/CORVIO.BIN"), file);
  const std::string unitLog = unit_run::ReadAll(root + ".log");
  EXPECT_EQ(unitLog.find("runtime error"), std::string::npos);
  EXPECT_EQ(unitLog.find("AddressSanitizer"), std::string::npos);
}

// The linked motor asked to fetch its update says "wait" every second instead of asking for the
// file: meanwhile a second host's connects are refused at once; the unit ends the conversation
// after ten "wait"s (nothing sent, the card's file kept), connects are refused at once after it,
// and the motor asked again fetches the file.
TEST(CorvioLinkUnit, AMotorThatHoldsTheUpdateServiceWithWaitsIsBoundedAndNoOneElseWaits)
{
  if (const std::string why = Unready(); !why.empty()) GTEST_SKIP() << why;
  net_bridge::Bridge net(3);
  ASSERT_TRUE(net.Up());
  test_support::TempDir dir("corvio-hold"), card("corvio-hold-card");
  const std::string file = ControllerUpdateCard(card.path());
  ASSERT_FALSE(file.empty());
  UnitGuard guard;
  const std::string root = StartUnit(net, guard);
  ASSERT_FALSE(root.empty());
  Motor motor(net, dir.path(), "0x02010000", "--silent-after 400 --sw-version C=1000 --fetch-wait 30");
  ASSERT_GT(motor.pid(), 0);
  ASSERT_TRUE(motor.Says("swversion C 1000", 180)) << motor.Log() << unit_run::ReadAll(root + ".log").substr(0, 3000);
  ASSERT_EQ(unit_run::Hostctl(root, "card insert 0 " + card.path() + " >/dev/null"), 0);
  ASSERT_TRUE(motor.Says("upd wait 1", 180)) << motor.Log();

  // while the motor holds the service: each connect of another host is refused within a second
  const std::vector<std::string> held = Peer(net, 2, "tries 127.82.0.1 5");
  ASSERT_GE(held.size(), 3u);
  for (const std::string& t : held) {
    EXPECT_TRUE(t.find(" refused") != std::string::npos || t.find(" closed") != std::string::npos) << t;
    EXPECT_LT(atoi(t.c_str() + 4), 1000) << t;
  }
  EXPECT_FALSE(motor.Log().find("\nupd failed") != std::string::npos) << "the motor still holds: " << motor.Log();

  // the unit ends the conversation after its tenth "wait"
  ASSERT_TRUE(motor.Says("upd failed", 60)) << motor.Log();
  const std::string log = motor.Log();
  EXPECT_EQ(log.find("upd wait 12"), std::string::npos) << "ten \"wait\"s are heard, no more: " << log;
  for (const std::string& t : Peer(net, 2, "tries 127.82.0.1 1")) {
    EXPECT_TRUE(t.find(" refused") != std::string::npos || t.find(" closed") != std::string::npos) << t;
    EXPECT_LT(atoi(t.c_str() + 4), 1000) << t;
  }
  EXPECT_EQ(unit_run::ReadAll(card.path() + "/CORVIO.BIN"), file) << "the card's file as it was";

  // asked again, the motor fetches it
  ASSERT_TRUE(motor.Says("upd done", 180)) << motor.Log();
  EXPECT_EQ(After(motor.Log(), "upd file"), Hex(file));
  EXPECT_TRUE(motor.Says("swversion C 1200", 60)) << motor.Log();
  const std::string unitLog = unit_run::ReadAll(root + ".log");
  EXPECT_EQ(unitLog.find("runtime error"), std::string::npos);
  EXPECT_EQ(unitLog.find("AddressSanitizer"), std::string::npos);
}
