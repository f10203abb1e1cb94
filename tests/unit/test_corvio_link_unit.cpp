// A running unit and a trolling motor of the tests' own (tools/corvio_motor.py) on a bridge,
// tshark recording it: the motor finds the unit's autopilot service, registers with both
// protocol generations, authenticates under the key file the unit was given (checked with
// python3-cryptography), takes an encrypted command (checked with openssl), and falls silent
// until the unit closes its connection.
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bridge_unit.h"
#include "net_bridge.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"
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

// The unit seeded with the key file, started in member 0 of the bridge; its pid goes to the guard.
std::string StartUnit(const net_bridge::Bridge& net, UnitGuard& guard, const std::string& seedItems = "")
{
  const std::string root = guard.root = test_support::MakeTempDir("ornax-corvio");
  if (unit_run::Hostctl(root, "seed " + seedItems + " >/dev/null") != 0) return "";
  WriteKey(root);
  if (::testing::Test::HasFatalFailure()) return "";
  // (the paths are the test's own, without blanks or quotes)
  const std::string out = net.In(0, "env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT=" + root +
                                        " KORVEL_UNIT_ADDRESS=127.82.0.1 " + unit_run::BuildDir() +
                                        "/ornax quit_sec 400 nodisclaimer </dev/null >" + root + ".log 2>&1 & echo pid=$!");
  if (out.find("pid=") == std::string::npos) return "";
  guard.pid = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  return root;
}

// Whether a command body of the motor's log deciphers (openssl, under the data key) to the
// command's three words after the 16-byte chaining block, the length and the version word.
bool CommandReceived(const Motor& motor, const std::string& dir, unsigned long cmd)
{
  const std::string k = After(motor.Log(), "key");
  const std::string words = Le32Hex(cmd) + Le32Hex(0) + Le32Hex(0);
  for (const std::string& m : Messages(motor.Log())) {
    if (m.rfind("1C0027 ", 0) != 0) continue;
    const std::string body = m.substr(m.rfind(' ') + 1);
    const std::string plain = OpensslDecrypt(dir, body, k);
    if (plain.size() >= 68 && plain.substr(44, 24) == words) return true;
  }
  return false;
}

// Whether the motor's log holds a message of the id with the token and body (hex).
bool Received(const Motor& motor, const std::string& id, int token, const std::string& body)
{
  for (const std::string& m : Messages(motor.Log()))
    if (m == id + " " + std::to_string(token) + " " + body) return true;
  return false;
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
  EXPECT_GT(capture.Count("srvloc.function == 2 && srvloc.url.lifetime == 65535 && srvloc.url.url == \"" + std::string(kUrl) + "\""), 0u);
  EXPECT_GT(capture.Count("srvloc.function == 7 && srvloc.attrrply.attrlist == \"(SupportsVespril=true),(SupportedFeatures=00000007)\""), 0u);
  EXPECT_EQ(capture.Count("_ws.malformed"), 0u);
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
  bool stowed = false;
  for (int row = 0; row < 3 && !stowed; row++) {
    ASSERT_EQ(unit_run::Hostctl(root, "key power tap >/dev/null"), 0);
    for (int i = 0; i < row; i++) ASSERT_EQ(unit_run::Hostctl(root, "key south tap >/dev/null"), 0);
    ASSERT_EQ(unit_run::Hostctl(root, "key east tap >/dev/null"), 0);
    stowed = unit_run::Within(10, [&] { return CommandReceived(motor, dir.path(), 56); });
    for (int i = 0; i < 2; i++) ASSERT_EQ(unit_run::Hostctl(root, "key exit tap >/dev/null"), 0);  // the first row, closed
  }
  EXPECT_TRUE(stowed) << motor.Log();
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
  // "XYZZY" and the controller's magic number 346 at 100, the version marker and 1200 at 40
  std::string file(2048, '\0');
  for (size_t i = 0; i < file.size(); i++) file[i] = (char)(i * 13 + 5);
  file.replace(100, 9, std::string("XYZZY\x5a\x01\0\0", 9));
  file.replace(40, 12, std::string("@V@e@r@\0\xb0\x04\0\0", 12));
  const std::string cardFile = card.path() + "/CORVIO.BIN";
  FILE* f = fopen(cardFile.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  fwrite(file.data(), 1, file.size(), f);
  fclose(f);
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
