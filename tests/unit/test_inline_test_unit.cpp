// The running unit driven by a factory test station on port 2 (a pseudo-terminal at ttyO3, the
// internal GPS's port 1 at ttyO5): the connect sequence, the test screen, settings written and
// read, the e-fuse poll on port 1, a full-screen colour, the backlight test ended by keys, the
// run's pass bit and the unit switching itself off.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "source_path.h"
#include "uart_fixture.h"
#include "unit_run.h"
#include "unit_screen.h"

namespace {

// The station's side of port 2: lines read as the unit sends them (CR LF ended).
struct Station {
  uart_test::Pty port;
  std::string pending;
  // The next line, waiting up to limit seconds; "<none>" when none came. meanwhile is called
  // between reads.
  std::string Line(int seconds = 30, const std::function<void()>& meanwhile = {})
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      const size_t at = pending.find("\r\n");
      if (at != std::string::npos) {
        const std::string line = pending.substr(0, at);
        pending.erase(0, at + 2);
        return line;
      }
      if (std::chrono::steady_clock::now() > end) return "<none>";
      if (meanwhile) meanwhile();
      pending += port.Read(512, 200);
    }
  }
  // The reply of one command (after its acknowledgement line).
  std::string Command(const std::string& line)
  {
    if (!port.Write(line + "\r")) return "<unsent>";
    const std::string ack = Line();
    if (ack != "Command received--processing") return "<" + ack + ">";
    return Line();
  }
};

std::string InlineGolden(const std::string& name)
{
  return source_path::Source(ORNAX_FIXTURES_DIR) + "/../golden/unit/" + name;
}

// The rejected clicks in the buzzer journal: the second, lower pulse of their burst.
size_t BadClicks(const unit_run::UnitProcess& unit)
{
  size_t n = 0;
  for (const unit_run::BuzzerLine& l : unit_run::ReadBuzzer(unit)) n += l.hz == 990 || l.hz == 1330;
  return n;
}

// The name of a shell running under the process pid (its children's children too), "" when none
// is: read from every process's parent and program name in /proc.
std::string ShellUnder(pid_t pid)
{
  std::map<pid_t, pid_t> parent;
  std::map<pid_t, std::string> name;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* e = readdir(proc)) {
      const pid_t p = (pid_t)atoi(e->d_name);
      if (p <= 0) continue;
      std::ifstream stat("/proc/" + std::to_string(p) + "/stat");
      std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
      const size_t nameEnd = text.rfind(')');
      const size_t nameStart = text.find('(');
      if (nameEnd == std::string::npos || nameStart == std::string::npos) continue;
      char state = 0;
      int ppid = 0;
      if (sscanf(text.c_str() + nameEnd + 1, " %c %d", &state, &ppid) != 2) continue;
      parent[p] = (pid_t)ppid;
      name[p] = text.substr(nameStart + 1, nameEnd - nameStart - 1);
    }
    closedir(proc);
  }
  static const std::set<std::string> shells = {"sh", "dash", "bash", "busybox", "zsh", "ksh", "ash"};
  for (const auto& [p, n] : name) {
    pid_t up = parent[p];
    for (int depth = 0; up > 1 && depth < 64; up = parent.count(up) ? parent[up] : 0, depth++) {
      if (up != pid) continue;
      if (shells.count(n)) return n;
      break;
    }
  }
  return "";
}

}  // namespace

TEST(InlineTestUnit, TheStationConnectsAndDrivesTheUnitUntilItSwitchesOff)
{
  if (!unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl")) GTEST_SKIP() << "unit not built";
  Station station;
  uart_test::Pty port1;
  unit_run::UnitProcess unit({"quit_sec", "600", "nodisclaimer"}, true, "", false, [&](const std::string& root) {
    mkdir((root + "/dev").c_str(), 0755);
    station.port.Open(root, "/dev/ttyO3");
    port1.Open(root, "/dev/ttyO5");
  });
  ASSERT_GE(station.port.master, 0);
  struct KeepLog {
    const unit_run::UnitProcess& u;
    ~KeepLog()
    {
      if (const char* keep = getenv("INLINE_KEEP_LOG"))
        if (FILE* f = fopen(keep, "w")) fputs(u.Log().c_str(), f), fclose(f);
    }
  } keepLog{unit};
  ASSERT_TRUE(unit.WaitForStatus("state", "3", 180)) << unit.Log();
  // the UART task has set the line up: it reads it from now on
  ASSERT_TRUE(uart_test::WaitUntil([&] { return station.port.IsRaw(); }, 30000)) << unit.Log();

  // The station wakes the test with "?" at a line start, again until it is answered: port 2 is
  // the external GPS's until the NMEA task has given up waiting for one.
  bool woken = false;
  for (int i = 0; i < 60 && !woken; i++) {
    ASSERT_TRUE(station.port.Write("\r\n?"));
    woken = station.Line(2) == "#ACK";
  }
  ASSERT_TRUE(woken) << "the unit never answered the station" << unit.Log();
  const std::vector<std::string> expected = {"Waiting for Coprocessor", "Coprocessor Ready", "Shutting down Tasks",
                                             "All Conflicting tasks shut down"};
  // The NMEA task's start (part of stopping the conflicting tasks) configures its GPS ports, and
  // its binary set-up of the external receiver's port 2 may come before a line: a line ends with
  // the text expected.
  const auto endsWith = [](const std::string& line, const std::string& text) {
    return line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0;
  };
  for (const std::string& e : expected) {
    const std::string line = station.Line(120);
    ASSERT_TRUE(endsWith(line, e)) << line << " for " << e << unit.Log();
  }
  const std::string ready = station.Line(60);
  EXPECT_NE(ready.find("Unit Ready for Test--"), std::string::npos) << ready << unit.Log();
  EXPECT_TRUE(endsWith(ready, " seconds")) << ready;
  EXPECT_TRUE(unit.WaitForStatus("state", "9")) << unit.Log();
  EXPECT_TRUE(unit.WaitForStatus("view", "351")) << unit.Log();
  EXPECT_EQ(unit_run::MatchGolden(unit, InlineGolden("inline_test_waiting.png"), "waiting.png", unit_run::ScreenBox{0, 0, 799, 479},
                                  std::vector<unit_run::ScreenBox>{}),
            "");

  // a second "?" does nothing: the next line is the reply to the command after it
  ASSERT_TRUE(station.port.Write("?"));
  EXPECT_EQ(station.Command("#wSLNG,3"), "#ACK");
  EXPECT_TRUE(unit.WaitForStatus("SLNG", "3"));
  EXPECT_EQ(station.Command("#rXXXX"), "#NAK");
  EXPECT_EQ(station.Command("#wCCST,3"), "#NAK") << "only settings keys";
  EXPECT_EQ(station.Command("#p"), "No GPU");
  // No station text is run: the line would leave a marker file, and its shell would live under
  // the unit for the sleep while the reply is awaited.
  const std::string marker = unit.root + "/tmp/station-line-ran";
  ASSERT_TRUE(station.port.Write("#ltouch " + marker + "; sleep 3; touch " + marker + "\r"));
  EXPECT_EQ(station.Line(), "Command received--processing");
  std::string shell;
  const auto lookForShell = [&] {
    if (shell.empty()) shell = ShellUnder(unit.pid);
  };
  EXPECT_EQ(station.Line(30, lookForShell), "Error in system command!");
  lookForShell();
  EXPECT_EQ(shell, "") << "a shell ran under the unit";
  struct stat made;
  EXPECT_NE(stat(marker.c_str(), &made), 0) << "the station's line was run";
  EXPECT_EQ(unit_run::ReadAll(unit.root + "/tmp/host-commands.log").find("station-line-ran"), std::string::npos)
      << "no station text is handed to the host's runner";

  // the e-fuse poll frames go to the internal GPS on port 1
  ASSERT_GE(port1.master, 0);
  port1.Read(4096, 200);  // what the unit sent the GPS before
  station.Command("#f1");
  std::string poll;
  ASSERT_TRUE(uart_test::WaitUntil([&] {
    poll += port1.Read(512, 50);
    return poll.find(std::string("\xB5\x62\x06\x41\x00\x00\x47\xDB", 8)) != std::string::npos;
  })) << "port 1 received no e-fuse poll";

  // a plain red screen
  EXPECT_EQ(station.Command("#t2,2,255,0,0"), "");
  unit_run::UnitScreen red;
  EXPECT_TRUE(unit_run::TakeScreenshotUntil(unit, "red.png", &red, 30, [](const unit_run::UnitScreen& s) {
    for (int y = 0; y < s.height; y += 37)
      for (int x = 0; x < s.width; x += 41)
        if (s.at(x, y)[0] < 240 || s.at(x, y)[1] != 0 || s.at(x, y)[2] != 0) return false;
    return true;
  })) << "the screen is not filled with 0xF800";

  // the backlight set at once: Menu is refused, Exit fails the test
  EXPECT_EQ(station.Command("#t5,0,4"), "Backlight is now level 3\n") << "the reply's own line feed, then the line end";
  const size_t bad = BadClicks(unit);
  ASSERT_EQ(unit.Key("menu"), 0);
  EXPECT_TRUE(unit_run::Within(30, [&] { return BadClicks(unit) > bad; })) << "no rejected click";
  ASSERT_EQ(unit.Key("exit"), 0);
  EXPECT_EQ(station.Line(), "Fail");

  EXPECT_EQ(station.Command("#t31"), "#ACK");
  EXPECT_TRUE(unit_run::Within(30, [&] {
    const std::string v = unit.Status("STTP")["STTP"];
    return v != "-" && !v.empty() && (std::stoul(v) & (1u << 30)) != 0;
  })) << "the run's pass bit";

  // switched off: the acknowledgement, then the unit ends
  ASSERT_TRUE(station.port.Write("#x\r"));
  EXPECT_EQ(station.Line(), "Command received--processing");
  EXPECT_EQ(station.Line(), "#ACK");
  EXPECT_EQ(unit.Wait(60), 10) << "the power driver's end" << unit.Log();
  EXPECT_NE(stat(marker.c_str(), &made), 0) << "the station's line was run later";

  const std::string log = unit.Log();
  EXPECT_EQ(log.find("runtime error"), std::string::npos);
  EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
}
