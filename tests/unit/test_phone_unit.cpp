// The phone over Bluetooth on the running unit, as a person pairs one: keys through
// korvel-hostctl open "Accessories" > "Phone Bluetooth" > "Connect Phone"; the test plays the
// phone on the driver's host stand-ins (the pairing agent's output lines, the phone's name in
// its SDP answer) and reads the unit back through its status (items, the open menu's rows, the
// queued message boxes), its screen and its command journal.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "l_types.h"
#include "source_path.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace phone_unit {

const char kPhone[] = "AA:BB:CC:DD:EE:FF";

std::vector<std::string> Rows(const std::string& menu)
{
  std::vector<std::string> rows;
  std::istringstream in(menu);
  for (std::string r; std::getline(in, r, '|');) rows.push_back(!r.empty() && r[0] == '>' ? r.substr(1) : r);
  return rows;
}

struct Phone {
  unit_run::UnitProcess& unit;
  std::string Item(const std::string& w) const { return unit.Status(w)[w]; }
  bool Key(const char* k) const { return unit.Key(k) == 0; }
  std::string Journal() const { return unit_run::ReadAll(unit.root + "/tmp/host-commands.log"); }
  bool Boxed(const std::string& text) const
  {
    const std::string boxes = "|" + Item("boxes") + "|";
    return boxes.find("|" + text + "|") != std::string::npos;
  }
  // Writes lines into one of the unit's Bluetooth FIFOs (the unit holds it open).
  void Fifo(const char* name, const std::string& text) const
  {
    std::ofstream(unit.root + "/dev/bt/" + name, std::ios::binary) << text;
  }
  bool Has(const std::string& row) const
  {
    const std::vector<std::string> rows = Rows(Item("menu"));
    return std::find(rows.begin(), rows.end(), row) != rows.end();
  }
  // From the view: the main menu open, EAST along its tabs to the one holding "Phone Bluetooth",
  // into that submenu, `item` highlighted.
  bool OpenPhoneMenuAt(const std::string& item) const
  {
    const auto menuState = [&] { return Item("CMNU"); };
    if (!unit_run::PressOnce(unit, "menu", [&] { return menuState() != "0" && menuState() != "-"; })) return false;
    if (menuState() != "3" && !unit_run::PressOnce(unit, "menu", [&] { return menuState() == "3"; })) return false;
    for (int tab = 0; tab < 16 && !Has("Phone Bluetooth"); tab++) {
      const std::string before = Item("menu");
      if (!unit_run::PressOnce(unit, "east", [&] { return Item("menu") != before; })) return false;
    }
    return unit_run::StepToRow(unit, "south", "Phone Bluetooth") &&
           unit_run::PressOnce(unit, "east", [&] { return Has(item); }) && unit_run::StepToRow(unit, "south", item);
  }
};

unit_run::UnitProcess* StartUnit()
{
  return new unit_run::UnitProcess({"quit_sec", "600", "nodisclaimer"}, true, "", true, [](const std::string& root) {
    mkdir((root + "/dev/bt/sdp").c_str(), 0755);
    std::ofstream(root + "/dev/bt/sdp/" + kPhone) << "name Pixel\n";
  });
}

std::string Golden(const char* name) { return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/" + name; }

}  // namespace phone_unit

using namespace phone_unit;

TEST(PhoneUnit, APhonePairedFromTheMenuIsStoredAndForgottenOnRequest)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<unit_run::UnitProcess> unit(StartUnit());
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("TBTM", "77")) << "the Bluetooth task's mailbox";
  ASSERT_FALSE(unit->SettledView().empty());
  const Phone phone{*unit};

  // the submenu is there once the driver has started (the adapter is named 10 s in)
  ASSERT_TRUE(unit_run::Within(120, [&] { return phone.Journal().find("bluetoothctl") != std::string::npos; }));
  // before the dialog is ever opened, the stack reports a stranger paired: not taken (the agent
  // answers the confirmation behind it, refused outside the owner's period, so the line was read)
  const int agentIn = open((unit->root + "/dev/bt/agent.in").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(agentIn, 0);
  std::string said;
  phone.Fifo("agent.out", "[CHG] Device 11:22:33:44:55:66 Paired: yes\n[agent] Request confirmation (yes/no): ");
  const bool answered = unit_run::Within(30, [&] {
    char buf[256];
    for (ssize_t n; (n = read(agentIn, buf, sizeof buf)) > 0;) said.append(buf, (size_t)n);
    return said.find("no\n") != std::string::npos;
  });
  close(agentIn);
  ASSERT_TRUE(answered) << said;
  EXPECT_EQ(phone.Item("SBMO"), "0");
  ASSERT_TRUE(phone.OpenPhoneMenuAt("Connect Phone")) << phone.Item("menu") << "\n" << unit->Log();
  EXPECT_EQ(Rows(phone.Item("menu")), std::vector<std::string>{"Connect Phone"});
  ASSERT_TRUE(unit_run::PressOnce(*unit, "east", [&] {
    return phone.Item("boxes").rfind("1. Now discoverable as ", 0) == 0;
  })) << phone.Item("boxes");
  // the dialog over the view: the box in the middle of the screen is compared, the rest moves
  EXPECT_EQ(unit_run::MatchGolden(*unit, Golden("phone_pairing_dialog.png"), "pairing.png",
                                  unit_run::ScreenBox{92, 125, 708, 355}, {}, 30),
            "");
  ASSERT_TRUE(unit_run::Within(20, [&] { return phone.Journal().find("hciconfig hci0 piscan") != std::string::npos; }));

  phone.Fifo("agent.out", "[agent] Confirm passkey 123456\n");
  EXPECT_TRUE(unit_run::Within(20, [&] { return phone.Boxed("Pairing Code: 123456"); })) << phone.Item("boxes");
  phone.Fifo("agent.out", "[CHG] Device AA:BB:CC:DD:EE:FF Paired: yes\n");
  ASSERT_TRUE(unit_run::Within(30, [&] { return phone.Item("SBMO") == "1"; })) << phone.Item("boxes");
  EXPECT_EQ(phone.Item("SBM1"), std::to_string(0xAABBu));
  EXPECT_EQ(phone.Item("SBM2"), std::to_string(0xCCDDEEFFu));
  EXPECT_EQ(phone.Item("SBN0"), std::to_string(((U32)'P' << 24) | ((U32)'i' << 16) | ((U32)'x' << 8) | (U32)'e'));
  EXPECT_EQ(phone.Item("SBN1"), std::to_string((U32)'l' << 24));
  EXPECT_FALSE(phone.Boxed("Pairing Code: 123456"));
  EXPECT_TRUE(unit_run::Within(20, [&] {
    return Rows(phone.Item("menu")) == std::vector<std::string>{"Connect New Phone", "Disconnect Phone",
                                                                "Text Message Alerts", "Phone Call Alerts", "Sounds",
                                                                "Clear Notifications"};
  })) << phone.Item("menu");

  ASSERT_TRUE(unit_run::StepToRow(*unit, "south", "Disconnect Phone")) << phone.Item("menu");
  ASSERT_TRUE(unit_run::PressOnce(*unit, "east", [&] { return phone.Boxed("Disconnect Pixel and connect to a new phone?"); }))
      << phone.Item("boxes");
  // the confirmation's right-hand answer, yes; the phone is not linked, so the disconnection is
  // over at once and the "Pixel is forgotten." notice with it
  ASSERT_TRUE(unit_run::PressOnce(*unit, "east", [&] { return !phone.Boxed("Disconnect Pixel and connect to a new phone?"); }));
  ASSERT_TRUE(unit_run::Within(90, [&] { return phone.Item("SBM1") == "0" && phone.Item("SBM2") == "0"; }));
  EXPECT_NE(phone.Journal().find(std::string("forget_bt_device.sh ") + kPhone), std::string::npos) << phone.Journal();
  EXPECT_EQ(phone.Item("SBMO"), "0");
  EXPECT_TRUE(unit_run::Within(20, [&] {
    const std::vector<std::string> rows = Rows(phone.Item("menu"));
    return std::find(rows.begin(), rows.end(), "Connect New Phone") != rows.end() &&
           std::find(rows.begin(), rows.end(), "Disconnect Phone") == rows.end();
  })) << phone.Item("menu");
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

namespace phone_unit {

// The phone's audio gateway: a listening socket at ROOT/dev/bt/rfcomm/ADDR.C, reached through its
// open directory since the test's roots lie too deep for sun_path.
class Gateway {
 public:
  Gateway(const std::string& root, int channel)
  {
    dir_ = open((root + "/dev/bt/rfcomm").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    sockaddr_un sa = {};
    sa.sun_family = AF_UNIX;
    snprintf(sa.sun_path, sizeof sa.sun_path, "/proc/self/fd/%d/%s.%d", dir_, kPhone, channel);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    unlink(sa.sun_path);
    ok_ = bind(fd_, (sockaddr*)&sa, sizeof sa) == 0 && listen(fd_, 4) == 0;
    path_ = sa.sun_path;
  }
  ~Gateway()
  {
    if (link_ >= 0) close(link_);
    close(fd_);
    unlink(path_.c_str());
    close(dir_);
  }
  bool Accept(int ms)
  {
    pollfd p = {fd_, POLLIN, 0};
    if (!ok_ || poll(&p, 1, ms) != 1) return false;
    link_ = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return link_ >= 0;
  }
  std::string Read(int ms = 20000)
  {
    pollfd p = {link_, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return "";
    char buf[512];
    const ssize_t n = read(link_, buf, sizeof buf);
    return n > 0 ? std::string(buf, (size_t)n) : "";
  }
  bool Send(const std::string& text) { return write(link_, text.data(), text.size()) == (ssize_t)text.size(); }
  // Answers the unit's hands-free start: true once it asked for caller identification.
  bool PlayStart()
  {
    const std::pair<const char*, const char*> script[] = {
        {"AT+BRSF=", "\r\n+BRSF: 871\r\n\r\nOK\r\n"},
        {"AT+CIND=?", "\r\n+CIND: (\"service\",(0,1)),(\"call\",(0,1)),(\"callsetup\",(0-3)),(\"callheld\",(0-2)),"
                      "(\"signal\",(0-5)),(\"roam\",(0,1)),(\"battchg\",(0-5))\r\n\r\nOK\r\n"},
        {"AT+CIND?", "\r\n+CIND: 1,0,0,0,4,0,3\r\n\r\nOK\r\n"},
        {"AT+CMER", "\r\nOK\r\n"},
        {"AT+BIA", "\r\nOK\r\n"},
        {"AT+COPS?", "\r\n+COPS: 0,0,\"Carrier\"\r\n\r\nOK\r\n"},
        {"AT+CLIP", "\r\nOK\r\n"}};
    for (const auto& [expect, reply] : script)
      if (Read().rfind(expect, 0) != 0 || !Send(reply)) return false;
    return true;
  }

 private:
  int dir_ = -1, fd_ = -1, link_ = -1;
  bool ok_ = false;
  std::string path_;
};

size_t Tones(const unit_run::UnitProcess& unit)
{
  size_t n = 0;
  for (const unit_run::BuzzerLine& l : unit_run::ReadBuzzer(unit)) n += l.hz != 0;
  return n;
}

}  // namespace phone_unit

TEST(PhoneUnit, AStoredPhoneIsLinkedAtStartAndARingWithoutAnswerIsAMissedCall)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  // the pairing of the first case, as the unit stored it
  std::unique_ptr<unit_run::UnitProcess> unit(new unit_run::UnitProcess(
      {"quit_sec", "600", "nodisclaimer"}, true, "SBM1=43707 SBM2=3437096703 SBN0=1349089381 SBN1=1811939328", true,
      [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        mkdir((root + "/dev/bt/rfcomm").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/" + kPhone) << "name Pixel\n111E 3\n";
      }));
  Gateway ag(unit->root, 3);
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  const Phone phone{*unit};
  ASSERT_TRUE(ag.Accept(120000)) << "the unit links the stored phone\n" << unit->Log();
  ASSERT_TRUE(ag.PlayStart()) << unit->Log();
  ASSERT_FALSE(unit->SettledView().empty());
  const size_t tonesBefore = Tones(*unit);

  ASSERT_TRUE(ag.Send("\r\n+CIEV: 3,1\r\n\r\nRING\r\n"));
  EXPECT_TRUE(unit_run::Within(20, [&] { return phone.Boxed("Phone Call"); })) << phone.Item("boxes");
  ASSERT_TRUE(ag.Send("\r\n+CLIP: \"15551234567\",145\r\n"));
  EXPECT_TRUE(unit_run::Within(20, [&] { return phone.Item("boxes") == "(555) 123-4567"; })) << phone.Item("boxes");
  ASSERT_TRUE(ag.Send("\r\n+CIEV: 3,0\r\n"));
  // the missed call's notice, alone, for 5 s from its first drawing
  EXPECT_TRUE(unit_run::Within(20, [&] { return phone.Item("boxes") == "(555) 123-4567"; }));
  EXPECT_TRUE(unit_run::Within(20, [&] { return phone.Item("boxes") == "-"; })) << phone.Item("boxes");
  EXPECT_TRUE(unit_run::Within(10, [&] { return Tones(*unit) > tonesBefore; })) << "the alert tone sounded";
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

TEST(PhoneUnit, ADiscoverablePeriodWithoutAPhoneEndsInANotice)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<unit_run::UnitProcess> unit(StartUnit());
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  ASSERT_FALSE(unit->SettledView().empty());
  const Phone phone{*unit};
  ASSERT_TRUE(unit_run::Within(120, [&] { return phone.Journal().find("bluetoothctl") != std::string::npos; }));
  ASSERT_TRUE(phone.OpenPhoneMenuAt("Connect Phone")) << phone.Item("menu") << "\n" << unit->Log();
  const auto dialog = [&] { return phone.Item("boxes").rfind("1. Now discoverable as ", 0) == 0; };
  ASSERT_TRUE(unit_run::PressOnce(*unit, "east", dialog)) << phone.Item("boxes");
  const auto opened = std::chrono::steady_clock::now();
  ASSERT_TRUE(unit_run::Within(20, [&] { return phone.Journal().find("hciconfig hci0 piscan") != std::string::npos; }));
  // the dialog closes by itself (58 s from its first drawing), the unit hides 60 s after it showed
  ASSERT_TRUE(unit_run::Within(120, [&] { return !dialog(); })) << phone.Item("boxes");
  EXPECT_GE(std::chrono::steady_clock::now() - opened, std::chrono::seconds(50));
  ASSERT_TRUE(unit_run::Within(60, [&] { return phone.Journal().find("hciconfig hci0 pscan") != std::string::npos; }));
  EXPECT_TRUE(unit_run::Within(20, [&] { return phone.Boxed("Not able to connect phone."); })) << phone.Item("boxes");
  EXPECT_TRUE(unit_run::Within(30, [&] { return !phone.Boxed("Not able to connect phone."); })) << "shown for 5 s";
  EXPECT_EQ(phone.Item("SBM1"), "0");
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

namespace phone_unit {

// The gateway's writes of a recorded phone, one a line, "\r\n" written as the two escapes.
std::vector<std::string> GatewayLines(const char* name)
{
  std::vector<std::string> lines;
  std::istringstream in(unit_run::ReadAll(source_path::Source(ORNAX_FIXTURES_DIR) + "/" + name));
  for (std::string l; std::getline(in, l);) {
    for (size_t at; (at = l.find("\\r\\n")) != std::string::npos;) l.replace(at, 4, "\r\n");
    if (!l.empty()) lines.push_back(l);
  }
  return lines;
}

}  // namespace phone_unit

TEST(PhoneUnit, ANamedCallersCallsLeaveNoBoxBehind)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<unit_run::UnitProcess> unit(new unit_run::UnitProcess(
      {"quit_sec", "600", "nodisclaimer"}, true, "SBM1=43707 SBM2=3437096703 SBN0=1349089381 SBN1=1811939328", true,
      [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        mkdir((root + "/dev/bt/rfcomm").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/" + kPhone) << "name Pixel\n111E 3\n";
      }));
  Gateway ag(unit->root, 3);
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  const Phone phone{*unit};
  ASSERT_TRUE(ag.Accept(120000)) << "the unit links the stored phone\n" << unit->Log();
  ASSERT_TRUE(ag.PlayStart()) << unit->Log();
  ASSERT_FALSE(unit->SettledView().empty());
  const std::vector<std::string> lines = GatewayLines("phone_gateway_lines_named_caller.txt");
  ASSERT_EQ(lines.size(), 6u);
  const auto boxes = [&](const std::string& want) {
    return unit_run::Within(20, [&] { return phone.Item("boxes") == want; });
  };

  // Bob rings and nobody answers: his box goes, the missed-call notice shows him for 5 s and goes.
  ASSERT_TRUE(ag.Send(lines[0]));
  EXPECT_TRUE(boxes("Phone Call")) << phone.Item("boxes");
  ASSERT_TRUE(ag.Send(lines[1]));
  EXPECT_TRUE(boxes("Bob")) << phone.Item("boxes");
  ASSERT_TRUE(ag.Send(lines[2]));
  EXPECT_TRUE(boxes("-")) << "nothing left or queued: " << phone.Item("boxes");
  // He rings again and is answered: the box goes with the answer.
  ASSERT_TRUE(ag.Send(lines[3]));
  EXPECT_TRUE(boxes("Phone Call")) << phone.Item("boxes");
  ASSERT_TRUE(ag.Send(lines[4]));
  EXPECT_TRUE(boxes("Bob")) << phone.Item("boxes");
  ASSERT_TRUE(ag.Send(lines[5]));
  EXPECT_TRUE(boxes("-")) << phone.Item("boxes");
  ASSERT_TRUE(ag.Send("\r\n+CIEV: 2,0\r\n"));  // the call ends

  // A third call whose set-up, ring and caller come in one write still names him.
  ASSERT_TRUE(ag.Send(lines[0] + lines[1]));
  EXPECT_TRUE(boxes("Bob")) << phone.Item("boxes");
  ASSERT_TRUE(ag.Send(lines[2]));
  EXPECT_TRUE(boxes("-")) << phone.Item("boxes");
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

TEST(PhoneUnit, ATextMessageLongAfterTheLinkIsShown)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<unit_run::UnitProcess> unit(new unit_run::UnitProcess(
      {"quit_sec", "600", "nodisclaimer"}, true, "SBM1=43707 SBM2=3437096703 SBN0=1349089381 SBN1=1811939328", true,
      [](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        mkdir((root + "/dev/bt/rfcomm").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/" + kPhone) << "name Pixel\n111E 3\n1132 4\n";
      }));
  Gateway ag(unit->root, 3);
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  const Phone phone{*unit};
  ASSERT_TRUE(ag.Accept(120000)) << "the unit links the stored phone\n" << unit->Log();
  ASSERT_TRUE(ag.PlayStart()) << unit->Log();
  ASSERT_TRUE(unit_run::Within(30, [&] { return phone.Journal().find("mapclient.py AA:BB:CC:DD:EE:FF 4") != std::string::npos; }))
      << phone.Journal();
  // The phone has nothing new for longer than the message client's five quiet polls of 6 s.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(unit_run::Within(60, [&] { return std::chrono::steady_clock::now() - started >= std::chrono::seconds(40); }));
  ASSERT_FALSE(unit->SettledView().empty());
  // Then a message: the client's lines, written only while the unit still reads them.
  const std::string body = "/usr/korvel/sbin/map/m1.txt";
  std::ofstream(unit->root + body) << "Still there?";
  const int fifo = open((unit->root + "/dev/bt/map").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fifo, 0) << "nobody reads the message client's lines: " << strerror(errno);
  const std::string lines = "NEW MESSAGE 1\n0\nAlice\n" + body + "\n";
  EXPECT_EQ(write(fifo, lines.data(), lines.size()), (ssize_t)lines.size());
  close(fifo);
  // the sender's line end is kept as a blank
  EXPECT_TRUE(unit_run::Within(20, [&] { return phone.Boxed("Alice  : Still there?"); })) << phone.Item("boxes");
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}

// The phone player of the README (tools/bt_phone.py) as an owner plays it in simulation: its
// search answer made and the stored pairing of the first case seeded, the unit links it at the
// start, and a call typed into it rings on the unit with the caller's number; so does a call
// whose set-up, RING and caller line the player writes at once.
namespace phone_unit {

// A unit started with the stored phone, tools/bt_phone.py serving it: its standard input in
// *phone (closed, it ends), what it prints in *log.
unit_run::UnitProcess* StartWithPlayer(std::unique_ptr<FILE, int (*)(FILE*)>* phone, std::string* log)
{
  const std::string player = source_path::Source("tools/bt_phone.py");
  return new unit_run::UnitProcess(
      {"quit_sec", "600", "nodisclaimer"}, true, "SBM1=43707 SBM2=3437096703 SBN0=1349089381 SBN1=1811939328", true,
      [=](const std::string& root) {
        *log = root + "/tmp/phone.log";
        ASSERT_EQ(system(("python3 '" + player + "' '" + root + "' prepare >/dev/null").c_str()), 0);
        phone->reset(popen(("exec python3 '" + player + "' '" + root + "' serve >'" + *log + "' 2>&1").c_str(), "we"));
        unit_run::Within(20, [&] { return access((root + "/dev/bt/rfcomm/" + kPhone + ".3").c_str(), F_OK) == 0; });
      });
}

// The unit past its start question and the player's phone linked: "", or what went wrong.
std::string PlayerLinked(unit_run::UnitProcess& unit, const std::string& log)
{
  const std::string start = unit.ChooseStartOption({"south", "east"});
  if (!start.empty()) return start + "\n" + unit.Log();
  if (unit_run::Within(120, [&] { return unit_run::ReadAll(log).find("bt_phone: linked") != std::string::npos; })) return "";
  return "not linked: " + unit_run::ReadAll(log) + "\n" + unit.Log();
}

bool Type(FILE* phone, const std::string& line) { return fputs((line + "\n").c_str(), phone) >= 0 && fflush(phone) == 0; }

}  // namespace phone_unit

TEST(PhoneUnit, ThePlayersPhoneIsLinkedAtStartAndCallsTypedIntoItRing)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<FILE, int (*)(FILE*)> phone(nullptr, pclose);  // its standard input; closed, it ends
  std::string log;
  std::unique_ptr<unit_run::UnitProcess> unit(StartWithPlayer(&phone, &log));
  ASSERT_NE(phone, nullptr);
  ASSERT_EQ(PlayerLinked(*unit, log), "");
  const Phone p{*unit};
  ASSERT_GT(fputs("call 15551234567\n", phone.get()), 0);
  ASSERT_EQ(fflush(phone.get()), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return p.Item("boxes") == "(555) 123-4567"; })) << p.Item("boxes");
  // unanswered: the missed call's notice stands 5 s and goes
  ASSERT_GT(fputs("end\n", phone.get()), 0);
  ASSERT_EQ(fflush(phone.get()), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return p.Item("boxes") == "-"; })) << p.Item("boxes");
  ASSERT_GT(fputs("lines +CIEV: 3,1 | RING | +CLIP: \"15559876543\",145\n", phone.get()), 0);
  ASSERT_EQ(fflush(phone.get()), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return p.Item("boxes") == "(555) 987-6543"; })) << p.Item("boxes");
  fputs("quit\n", phone.get());
  phone.reset();
  EXPECT_EQ(unit->Stop(), 2) << unit->Log();
}

// A paired phone that sends +COPS lines of 70,000 bytes as fast as they go: the log grows by a
// few lines a second, not by a line for each read of the link, and the call behind them rings.
TEST(PhoneUnit, APhonesLongLinesGrowTheLogWithinItsBound)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  std::unique_ptr<FILE, int (*)(FILE*)> phone(nullptr, pclose);
  std::string log;
  std::unique_ptr<unit_run::UnitProcess> unit(StartWithPlayer(&phone, &log));
  ASSERT_NE(phone, nullptr);
  ASSERT_EQ(PlayerLinked(*unit, log), "");
  const Phone p{*unit};
  const size_t before = unit->Log().size();
  // 300 lines of 70,000 bytes (21 MB, some 82,000 reads of the link), then a call
  ASSERT_TRUE(Type(phone.get(), "long 300 70000\ncall 15551234567"));
  EXPECT_TRUE(unit_run::Within(240, [&] { return p.Item("boxes") == "(555) 123-4567"; }))
      << p.Item("boxes") << unit_run::ReadAll(log);
  // the call ends: its read, a second or more later, logs the count of what was not logged
  ASSERT_TRUE(Type(phone.get(), "end"));
  EXPECT_TRUE(unit_run::Within(30, [&] { return p.Item("boxes") == "-"; })) << p.Item("boxes");
  const std::string after = unit->Log();
  const size_t growth = after.size() - before;
  RecordProperty("log_growth_bytes", std::to_string(growth));
  std::cout << "the log grew " << growth << " bytes under 21 MB of long lines\n";
  EXPECT_LT(growth, 200000u) << after.substr(before, 4000);
  EXPECT_NE(after.find(" reads not logged", before), std::string::npos) << after.substr(before, 4000);
  Type(phone.get(), "quit");
  phone.reset();
  EXPECT_EQ(unit->Stop(), 2) << unit->Log().substr(0, 4000);
}

namespace phone_unit {

// The RFCOMM channel named by the last hands-free record in the host's record journal.
int HandsFreeRecordChannel(const std::string& root)
{
  std::istringstream in(unit_run::ReadAll(root + "/dev/bt/records.log"));
  int channel = -1;
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("19000308");
    if (line.find(" reg ") != std::string::npos && line.find("0000111e00001000800000805f9b34fb") != std::string::npos &&
        at != std::string::npos && at + 10 <= line.size())
      channel = std::stoi(line.substr(at + 8, 2), nullptr, 16);
  }
  return channel;
}

// A device that dials the unit's hands-free channel (reached through its open directory) and
// says who it is.
class Dialler {
 public:
  Dialler(const std::string& root, int channel, const char* addr)
  {
    dir_ = open((root + "/dev/bt/rfcomm").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    sockaddr_un sa = {};
    sa.sun_family = AF_UNIX;
    snprintf(sa.sun_path, sizeof sa.sun_path, "/proc/self/fd/%d/self.%d", dir_, channel);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    linked_ = connect(fd_, (sockaddr*)&sa, sizeof sa) == 0 && Send(std::string(addr) + "\n");
  }
  ~Dialler()
  {
    close(fd_);
    close(dir_);
  }
  bool Linked() const { return linked_; }
  bool Send(const std::string& t) { return send(fd_, t.data(), t.size(), MSG_NOSIGNAL) == (ssize_t)t.size(); }
  // What the unit wrote next within 30 s; "(closed)" when it closed the link first.
  std::string Read()
  {
    pollfd p = {fd_, POLLIN, 0};
    if (poll(&p, 1, 30000) != 1) return "(nothing)";
    char buf[512];
    const ssize_t n = read(fd_, buf, sizeof buf);
    return n > 0 ? std::string(buf, (size_t)n) : "(closed)";
  }

 private:
  int dir_ = -1, fd_ = -1;
  bool linked_ = false;
};

}  // namespace phone_unit

// A device the unit never paired with (no phone paired, 'SBMO' 0) dials the hands-free channel
// and rings: its link is closed before a command, no call box shows, and no message, phone-book
// or app client starts for it.
TEST(PhoneUnit, AnUnpairedDevicesRingShowsNoBannerAndStartsNoClient)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("ornax-gen-sonarsim")) GTEST_SKIP() << "unit not built";
  const char kStranger[] = "11:22:33:44:55:66";
  std::unique_ptr<unit_run::UnitProcess> unit(
      new unit_run::UnitProcess({"quit_sec", "600", "nodisclaimer"}, true, "", true, [&](const std::string& root) {
        mkdir((root + "/dev/bt/sdp").c_str(), 0755);
        mkdir((root + "/dev/bt/rfcomm").c_str(), 0755);
        std::ofstream(root + "/dev/bt/sdp/" + kStranger) << "name Stranger\n1132 4\n";
      }));
  ASSERT_EQ(unit->ChooseStartOption({"south", "east"}), "") << unit->Log();
  ASSERT_TRUE(unit->WaitForStatus("state", "4")) << unit->Log();
  const Phone phone{*unit};
  ASSERT_EQ(phone.Item("SBMO"), "0");
  ASSERT_TRUE(unit_run::Within(120, [&] { return HandsFreeRecordChannel(unit->root) > 0; })) << unit->Log();
  ASSERT_FALSE(unit->SettledView().empty());
  Dialler stranger(unit->root, HandsFreeRecordChannel(unit->root), kStranger);
  ASSERT_TRUE(stranger.Linked());
  const std::string first = stranger.Read();
  if (first != "(closed)") {
    // heard: it answers the start as a phone would and rings, to show what the unit makes of it
    const std::vector<std::string> start = {"\r\n+BRSF: 871\r\n\r\nOK\r\n",
                                            "\r\n+CIND: (\"service\",(0,1)),(\"call\",(0,1)),(\"callsetup\",(0-3))\r\n\r\nOK\r\n",
                                            "\r\n+CIND: 1,0,0\r\n\r\nOK\r\n", "\r\nOK\r\n", "\r\nOK\r\n",
                                            "\r\n+COPS: 0,0,\"Carrier\"\r\n\r\nOK\r\n", "\r\nOK\r\n"};
    for (size_t i = 0; i < start.size() && stranger.Send(start[i]) && i + 1 < start.size(); ++i) stranger.Read();
    stranger.Send("\r\n+CIEV: 3,1\r\n\r\nRING\r\n\r\n+CLIP: \"15551234567\",145\r\n");
    unit_run::Within(20, [&] { return phone.Item("boxes") != "-"; });
  }
  EXPECT_EQ(first, "(closed)") << "the unit spoke to a device it never paired with";
  EXPECT_EQ(phone.Item("boxes"), "-");
  const std::string journal = phone.Journal();
  EXPECT_EQ(journal.find(std::string("mapclient.py ") + kStranger), std::string::npos) << journal;
  EXPECT_EQ(journal.find(std::string("pbapclient.py ") + kStranger), std::string::npos) << journal;
  EXPECT_EQ(unit_run::ReadAll(unit->root + "/dev/bt/records.log").find("c17dbf5c1d0241bfbde3d92f7a381700"), std::string::npos)
      << "no app server for it";
  // the start's records took the free channels in turn without a line for each one in use
  EXPECT_EQ(unit->Log().find("Address already in use"), std::string::npos) << unit->Log().substr(0, 6000);
  EXPECT_EQ(unit->Log().find("runtime error"), std::string::npos) << unit->Log();
}
