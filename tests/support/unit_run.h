// Test support: the built unit and korvel-hostctl run as processes on a host root of the
// test's own. The programs are found in the build directory three levels above the test.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "child_exec.h"
#include "hp_keys.h"
#include "hp_status.h"
#include "temp_dir.h"

namespace unit_run {

inline std::string BuildDir()
{
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path(exe, n > 0 ? (size_t)n : 0);
  for (int i = 0; i < 3 && !path.empty(); i++) path = path.substr(0, path.rfind('/'));  // build/tests/core/<exe>
  return path;
}

inline bool Built(const char* program) { return access((BuildDir() + "/" + program).c_str(), X_OK) == 0; }

using test_support::ReadAll;

// Network traffic of the unit stays inside a namespace of its own where the system allows it.
inline bool HaveUnshare()
{
  static const bool ok = system("unshare --net true >/dev/null 2>&1") == 0;  // once, also with threads
  return ok;
}

// A child that runs argv on the host root `root` (and with `extra` in its environment), headless
// (no display: the screen goes to ROOT/screen/last.png) and in no working directory of the
// caller's (KORVEL_CWD).
inline ChildExec HeadlessChild(std::vector<std::string> argv, const std::string& root,
                               std::map<std::string, std::string> extra = {})
{
  extra["KORVEL_HOST_ROOT"] = root;
  return ChildExec(std::move(argv), extra, {"KORVEL_CWD", "DISPLAY", "WAYLAND_DISPLAY"});
}

// Starts build/ornax with root as its host root and its output in log; the pid is the unit's.
inline pid_t StartUnit(const std::string& root, const std::string& log, std::vector<std::string> args)
{
  std::vector<std::string> argv;
  if (HaveUnshare()) argv = {"/usr/bin/unshare", "--net", "--"};
  argv.push_back(BuildDir() + "/ornax");
  argv.insert(argv.end(), args.begin(), args.end());
  const ChildExec exec = HeadlessChild(std::move(argv), root);
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    close(0);  // as under CI: no standard input
    exec.Exec();
  }
  return pid;
}

// The exit status, or -1 when the process had to be killed after the limit.
inline int WaitExit(pid_t pid, int seconds)
{
  for (int i = 0; i < seconds * 100; ++i) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

// A process the case started (a unit from StartUnit): killed and waited for when the object goes
// while it still runs, so a case that fails an assertion and returns early leaves nothing
// running. It reads as its pid; once the case has waited for the process there is nothing to end.
class OwnedPid {
 public:
  OwnedPid() = default;
  explicit OwnedPid(pid_t pid) : pid_(pid) {}
  OwnedPid(const OwnedPid&) = delete;
  OwnedPid& operator=(const OwnedPid&) = delete;
  ~OwnedPid() { End(); }
  // A new process to own: the one held before is ended first.
  OwnedPid& operator=(pid_t pid)
  {
    End();
    pid_ = pid;
    return *this;
  }
  operator pid_t() const { return pid_; }

 private:
  // Only a child not yet waited for is ended: a pid already reaped may belong to another process.
  void End()
  {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }
  pid_t pid_ = -1;
};

// Runs korvel-hostctl on root with its error output discarded: its exit status.
inline int Hostctl(const std::string& root, std::vector<std::string> args)
{
  args.insert(args.begin(), BuildDir() + "/korvel-hostctl");
  const ChildExec exec(std::move(args), {{"KORVEL_HOST_ROOT", root}});
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    exec.Exec();
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs korvel-hostctl on root with the words of a command line: its exit status.
inline int Hostctl(const std::string& root, const std::string& words)
{
  std::string cmd = "KORVEL_HOST_ROOT='" + root + "' '" + BuildDir() + "/korvel-hostctl' " + words;
  int status = system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Polls pred every 20 ms until it holds or `seconds` of wall time have passed; deadlines are
// generous, as a loaded two-core machine may take many times what a quiet one does.
inline bool Within(int seconds, const std::function<bool()>& pred)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    usleep(20000);
  }
  return pred();
}

// The status exchange of the unit running on root, asked in-process as korvel-hostctl status
// asks it (the tool has tests of its own), so that a test polling the unit starts no process:
// the line "<id> ITEM ..." into the FIFO ROOT/tmp/korvel-status, the answer through
// ROOT/tmp/korvel-status.<id>. Empty when no started unit reads the FIFO or none answers.
inline std::string StatusText(const std::string& root, const std::string& items)
{
  static std::atomic<unsigned> next{0};
  const std::string id = std::to_string(getpid()) + std::to_string(1000 + next++ % 9000);
  std::string answer;
  // 20 s: a loaded machine
  return HP_eAskStatus(root + "/tmp/korvel-status", id, items, 20000, answer) == HP_STATUS_ANSWERED ? answer : "";
}

// The same status as korvel-hostctl status prints it, read through the tool (its own tests).
inline std::string ToolStatusText(const std::string& root, const std::string& items)
{
  const std::string cmd = "KORVEL_HOST_ROOT='" + root + "' '" + BuildDir() + "/korvel-hostctl' status " + items + " 2>/dev/null";
  std::string text;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return text;
  char buf[256];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  pclose(p);
  return text.rfind("stopped", 0) == 0 ? "" : text;
}

// The unit's status on root: "running" -> "yes", "state", "view" and each item asked for
// (words, e.g. "SSDA CSD0") -> its value; empty when no started unit runs there.
inline std::map<std::string, std::string> Status(const std::string& root, const std::string& items = "",
                                                 bool bThroughTool = false)
{
  std::map<std::string, std::string> out;
  std::istringstream lines(bThroughTool ? ToolStatusText(root, items) : StatusText(root, items));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string key, value;
    words >> key;
    std::getline(words >> std::ws, value);
    if (key == "running") value = "yes";
    if (!key.empty()) out[key] = value;
  }
  return out;
}

// The splash takes MENU for the start-up options once the start-up task's request of its keys,
// mailed before it looks for a transducer, has been taken by the keyboard task: 'ITXD' is known
// (0 or 1) and no mail waits for the keyboard task.
inline bool SplashTakesKeys(const std::string& root)
{
  auto st = Status(root, "ITXD pending:TKBD");
  return (st["ITXD"] == "0" || st["ITXD"] == "1") && st["pending:TKBD"] == "0";
}

// No alarm or note shows (status 'alarm' -1: while one does, its pop-up holds every key but
// POWER and takes the next as its dismissal) and the alarm and keyboard tasks have taken their
// mail (a release or a request of keys): the next key goes where the screen shows.
inline bool NoAlarmHoldsKeys(const std::string& root)
{
  auto st = Status(root, "alarm pending:TALR pending:TKBD");
  return st["alarm"] == "-1" && st["pending:TALR"] == "0" && st["pending:TKBD"] == "0";
}

// A note of the navigation task (status 'alarm' 33: a card import's count, a mark's name, the
// simulated motor's connection) holds every key but POWER while it shows, and a key pressed then
// only closes it; it goes by itself after five seconds. Once an action that raises one has been
// seen done: true when the note has shown and gone and the alarm task's release of the keys has
// been taken by the keyboard task, so that the next key reaches the views or the menus. The note
// is looked for `shows` seconds (it may be gone already).
inline bool NavNoteGone(const std::string& root, int seconds = 120, int shows = 20)
{
  Within(shows, [&] { return Status(root, "alarm")["alarm"] == "33"; });
  return Within(seconds, [&] {
    auto st = Status(root, "alarm pending:TALR pending:TKBD");
    return st["alarm"] != "33" && st["alarm"] != "" && st["pending:TALR"] == "0" && st["pending:TKBD"] == "0";
  });
}

// The simulator and point-of-sale states start a simulated trolling motor, which shows the note
// "Corvio Connected" for 5 s, and the alarm task holds every key but POWER while a note shows:
// keys meant for the views wait until it has gone (the alarm's pop-up gone, its release of the
// keys taken by the keyboard task). Once the state has left the start-up (1); at once in other
// states and in ice-fishing mode, which start no motor. False when the note does not go or the
// state never leaves the start-up.
inline bool SimulatedMotorNoteGone(const std::string& root, int seconds = 120)
{
  const auto state = [&] { return Status(root)["state"]; };
  if (!Within(60, [&] { return !state().empty() && state() != "1"; })) return false;  // never left the start-up
  const std::string s = state();
  if ((s != "4" && s != "6") || Status(root, "SICE")["SICE"] == "1") return true;
  if (!Within(60, [&] { return Status(root, "IPUF")["IPUF"] == "1"; })) return false;
  return NavNoteGone(root, seconds);
}

inline bool WaitForFileText(const std::string& path, const std::string& text, int seconds)
{
  return Within(seconds, [&] { return ReadAll(path).find(text) != std::string::npos; });
}

// The simulation files of ornax-gen-sonarsim (SONARSIM and the played radar's recording), the same
// for every unit, put into `root`: a copy of those the build made once (unit-sim-root, the top
// CMakeLists.txt), since a unit may write its root; made by the generator when the build has none.
inline void CopySimulationFiles(const std::string& root)
{
  const std::string made = BuildDir() + "/unit-sim-root", dir = "/usr/korvel/SONARSIM";
  if (access((made + ".made").c_str(), F_OK) == 0) {
    namespace fs = std::filesystem;
    std::error_code failed;
    fs::create_directories(root + "/usr/korvel", failed);
    if (!failed) fs::copy(made + dir, root + dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, failed);
    const std::string radar = "/usr/korvel/ChirpRadarRecording";  // the played radar's, beside them
    if (!failed) fs::copy(made + radar, root + radar, fs::copy_options::overwrite_existing, failed);
    if (failed) fprintf(stderr, "cannot copy the simulation files to %s: %s\n", root.c_str(), failed.message().c_str());
    return;
  }
  const std::string gen = "KORVEL_HOST_ROOT='" + root + "' '" + BuildDir() + "/ornax-gen-sonarsim' >/dev/null";
  if (system(gen.c_str()) != 0) fprintf(stderr, "ornax-gen-sonarsim failed for %s\n", root.c_str());
}

// A copy of a tree the build made once for the whole-unit tests (BuildDir()/<name>, whole once
// <name>.made is there) in a temporary directory of its own: a unit may write a card or a root
// it is given. "" when the build made none or it cannot be copied (said on stderr).
inline std::string CopyOfMade(const std::string& name, const std::string& stem)
{
  const std::string made = BuildDir() + "/" + name;
  if (access((made + ".made").c_str(), F_OK) != 0) {
    fprintf(stderr, "the build made no %s\n", made.c_str());
    return "";
  }
  const std::string copy = test_support::MakeTempDir(stem);
  std::error_code failed;
  if (!copy.empty()) std::filesystem::copy(made, copy, std::filesystem::copy_options::recursive, failed);
  if (copy.empty() || failed) {
    fprintf(stderr, "cannot copy %s to %s: %s\n", made.c_str(), copy.c_str(), failed.message().c_str());
    return "";
  }
  return copy;
}

// A card tree with a lake-map card of ornax-gen-lakecard as its TvaleMap directory, in a temporary
// directory of its own: the plain card (`broken` "") or one broken as `broken` says (its --broken).
// A copy of the one the build made when it made that kind (unit-lake-card-<kind>, the cards that
// several cases insert: tests/unit/CMakeLists.txt), else written by the generator; "" when that
// fails.
inline std::string LakeCard(const std::string& broken, const std::string& stem)
{
  const std::string name = "unit-lake-card-" + (broken.empty() ? std::string("plain") : broken);
  if (access((BuildDir() + "/" + name + ".made").c_str(), F_OK) == 0) return CopyOfMade(name, stem);
  const std::string card = test_support::MakeTempDir(stem);
  const std::string gen = "'" + BuildDir() + "/ornax-gen-lakecard' '" + card + "/TvaleMap/'" + (broken.empty() ? "" : " --broken " + broken);
  return !card.empty() && system((gen + " >/dev/null").c_str()) == 0 ? card : "";
}

// The keypad and the status of a unit running on the host root `root` as process `pid`: keys sent
// as a hand presses them and the status asked, which tells them when the menus move (Key). A
// UnitProcess is one; a unit started otherwise (in a network namespace of its own) is reached
// through one made of its root and process.
struct UnitKeys {
  std::string root;
  pid_t pid = -1;

  UnitKeys() = default;
  UnitKeys(std::string unitRoot, pid_t unitPid) : root(std::move(unitRoot)), pid(unitPid) {}

  std::map<std::string, std::string> Status(const std::string& items = "") const
  {
    auto st = unit_run::Status(root, items);
    SawMenus(st);
    return st;
  }

  // A key of the unit's keypad tapped, pressed ("down") or released ("up"), written in-process as
  // korvel-hostctl key writes it: on a loaded machine starting the tool takes seconds, and the
  // start-up options give five seconds a key. It returns once the unit is seen to have taken it
  // ('keystaken' of its status; at once while it answers no status): a busy unit polls its keys
  // late, and two keys between its polls would be one or none. 0 when sent and taken (or the unit
  // answers no status); a key not seen taken within 20 s by a unit still running fails the case
  // that pressed it, and gives 3.
  int Key(const std::string& name, const std::string& action = "tap") const
  {
    const int code = HP_KEYS_nCode(name.c_str());
    HP_KEY_ACTION what;
    if (code < 0 || !HP_KEYS_bParseAction(action.c_str(), &what)) return 2;
    const bool side = name == "east" || name == "west";
    if (side && what != HP_KEY_UP) HoldOffSideKey();
    if (name == "exit" && what != HP_KEY_UP) HoldOffExit();
    const int fd = HP_KEYS_nOpenFifo((root + HP_KEYS_acDevice).c_str());
    if (fd < 0) return 1;
    const HP_KEY_SENT sent = HP_KEYS_eSendTaken(fd, code, what, (root + "/tmp/korvel-status").c_str(), 20000);
    close(fd);
    // a unit that has ended meanwhile (the key may have ended it) answers no status
    const bool notTaken = sent == HP_KEY_NOT_TAKEN && ProcessAlive();
    if (notTaken) ADD_FAILURE() << "key " << name << " " << action << ": not seen taken by the unit within 20 s";
    // Taps stay apart as a hand keeps them: a menu or view that a key brings up asks for its keys
    // by mail a moment after the key is taken.
    if (what == HP_KEY_TAP) usleep(150000);
    if (MovesMenu(name)) SawMenuMove();
    return sent == HP_KEY_FAILED ? 1 : notTaken ? 3 : 0;
  }
  // The unit's process is there and has not ended (left unreaped, so that Wait reads its status).
  bool ProcessAlive() const
  {
    if (pid <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t nameEnd = text.rfind(')');  // the state follows the program's name
    return nameEnd != std::string::npos && nameEnd + 2 < text.size() && text[nameEnd + 2] != 'Z' && text[nameEnd + 2] != 'X';
  }
  // An open menu takes no Left or Right for half a second after it opened or its highlight moved
  // (the menu's own hold-off against a diagonal press), so a side key sent sooner is dropped and
  // is sent no sooner. The time of the last such move seen is kept: the key's return, or
  // later the sign of its effect (PressOnce), and a side key waits until 0.65 s have passed.
  // The hold-off is the menu task's own: a screen of its own over a menu state ('CMNU' set, no
  // rows of the menu task's in status 'menu') and the nav data manager ('CMNU' 14, its windows
  // and lists, whose keys the navigation task takes) take side keys at once.
  static bool MovesMenu(const std::string& name) { return name == "north" || name == "south" || name == "menu"; }
  void SawMenuMove() const { lastMenuMove_ = std::chrono::steady_clock::now(); }
  void HoldOffSideKey() const
  {
    const auto ready = lastMenuMove_ + std::chrono::milliseconds(650);
    if (std::chrono::steady_clock::now() >= ready) return;
    auto st = Status("CMNU menu");
    const std::string& menu = st["CMNU"];
    if (menu == "14" || (menu != "" && menu != "0" && menu != "-" && st["menu"] == "-")) return;
    SleepUntil(ready);
  }
  mutable std::chrono::steady_clock::time_point lastMenuMove_{};
  // Menus that close keep EXIT for 400 ms (so that the press that closed them closes nothing
  // more), and an EXIT sent into that time is dropped. Every status answer with 'CMNU' tells
  // whether a menu is open; the time the menus were first seen closed again is kept, and EXIT is
  // sent no sooner than 0.6 s after it (its own status asked first, as they may have closed since).
  void SawMenus(const std::map<std::string, std::string>& st) const
  {
    const auto menu = st.find("CMNU");
    if (menu != st.end() && !menu->second.empty() && menu->second != "-") {
      const bool open = menu->second != "0";
      if (menusOpen_ && !open) menusClosed_ = std::chrono::steady_clock::now();
      menusOpen_ = open;
    } else if (const auto rows = st.find("menu"); rows != st.end() && !rows->second.empty() && rows->second != "-") {
      menusOpen_ = true;
    }
  }
  void HoldOffExit() const
  {
    if (menusOpen_) Status("CMNU");
    if (!menusOpen_) SleepUntil(menusClosed_ + std::chrono::milliseconds(600));
  }
  static void SleepUntil(std::chrono::steady_clock::time_point when)
  {
    const auto now = std::chrono::steady_clock::now();
    if (now < when) usleep((useconds_t)std::chrono::duration_cast<std::chrono::microseconds>(when - now).count());
  }
  mutable bool menusOpen_ = false;
  mutable std::chrono::steady_clock::time_point menusClosed_{};

  // The view shown once it has held for a second, "" when none holds within `seconds`: while its
  // start view is still to register, the unit moves on by itself to the views that have.
  std::string SettledView(int seconds = 30) const
  {
    std::string last = Status()["view"];
    auto since = std::chrono::steady_clock::now();
    const auto end = since + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      usleep(50000);
      const std::string v = Status()["view"];
      if (v != last) last = v, since = std::chrono::steady_clock::now();
      else if (std::chrono::steady_clock::now() - since >= std::chrono::seconds(1)) return last;
    }
    return "";
  }
  // VIEW tapped until `view` is shown, one view a tap, each tap seen to change the view shown
  // just before it (a tap the unit drops or that changes nothing fails the step, also on the
  // view wanted). While its start view is still to register the unit moves on by itself, even
  // from a view that has held a second, so the taps begin once the view has held and the first
  // is made even on the view wanted: a tap is a choice, after which the unit no longer moves on,
  // and the taps go round to the view again. At most 60 taps and `seconds` in all, so that a view
  // never offered fails the test well before CTest's time-out ends it. The view wanted counts once
  // it holds: the unit may show another view for a moment by itself (a sonar source that comes
  // late registers its views again, and the one that went takes the screen back from its stand-in).
  bool StepToView(const std::string& view, int seconds = 240) const
  {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string at = SettledView();
    for (int i = 0; i < 60 && !at.empty() && std::chrono::steady_clock::now() < end; i++) {
      if (i > 0 && (at = Status()["view"]) == view && (at = SettledView()) == view) return true;
      if (at.empty() || Key("view") != 0) return false;
      if (!Within(30, [&] {
            const std::string now = Status()["view"];
            return !now.empty() && now != at;
          }))
        return false;
    }
    return !at.empty() && Status()["view"] == view;
  }
};

// The unit running on a fresh host root of its own (made in the temporary directory), its output
// in ROOT.log. Killed if still running when the object goes, and both removed.
struct UnitProcess : UnitKeys {
  std::string out;

  // seeded: the data directory is past first start and burn-in (korvel-hostctl seed), with
  // the settings of seedItems ("SICE=1 SSDA=2.5") stored too; simulation: the simulation files
  // are made (ornax-gen-sonarsim) before the unit starts; beforeStart is given the root last
  // (devices to put in place: a serial port's pseudo-terminal).
  explicit UnitProcess(std::vector<std::string> args, bool seeded = false, const std::string& seedItems = "",
                       bool simulation = false, const std::function<void(const std::string&)>& beforeStart = {})
  {
    root = test_support::MakeTempDir("ornax-unit");
    out = root + ".log";
    if (seeded) Hostctl("seed " + seedItems + " >/dev/null");
    if (simulation) CopySimulationFiles(root);
    if (beforeStart) beforeStart(root);
    pid = StartUnit(root, out, std::move(args));
  }
  UnitProcess(const UnitProcess&) = delete;
  UnitProcess& operator=(const UnitProcess&) = delete;
  ~UnitProcess()
  {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    test_support::RemoveTree(root);
    test_support::RemoveTree(out);
  }

  // The exit status, or -1 when the unit had to be killed after the limit.
  int Wait(int seconds)
  {
    int status = WaitExit(pid, seconds);
    pid = -1;
    return status;
  }
  // Ends the unit by SIGTERM: its exit status (2 for a clean end), -1 when it had to be killed.
  int Stop(int seconds = 60)
  {
    if (pid > 0) kill(pid, SIGTERM);
    return Wait(seconds);
  }
  bool WaitForText(const std::string& text, int seconds) const { return WaitForFileText(out, text, seconds); }
  // Waits until korvel-hostctl status reports `word` (running, state, view or an item) as value
  // ("*": any value the settings hold).
  bool WaitForStatus(const std::string& word, const std::string& value, int seconds = 60) const
  {
    const std::string items = word.size() == 4 && word != "view" ? word : "";
    return Within(seconds, [&] { return StatusIs(word, value, items); });
  }
  bool StatusIs(const std::string& word, const std::string& value, const std::string& items = "") const
  {
    auto st = Status(items);
    auto at = st.find(word);
    return at != st.end() && (value == "*" ? at->second != "-" : at->second == value);
  }
  // All tasks started: the unit answers korvel-hostctl status.
  bool WaitRunning(int seconds = 60) const { return WaitForStatus("running", "yes", seconds); }

  // The start-up task takes keys and has looked for a transducer: 'ITXD' is 0 or 1 (unknown
  // before).
  bool WaitTransducerChecked(int seconds = 60) const
  {
    return Within(seconds, [&] {
      const std::string v = Status("ITXD")["ITXD"];
      return v == "0" || v == "1";
    });
  }

  // The start-up options from the splash, by keys: MENU once the splash takes keys (the transducer
  // check done, SplashTakesKeys), pressed once, then `keys` ("south east": Down to "Simulator"
  // from "Normal", Right chooses). The splash and the options have time-outs of their own (12 s,
  // 5 s a key). The options show as view 2 while the unit still starts (state 1): a started unit
  // passes through view 2 as its start views go. In simulation it returns once the simulated
  // motor's note has gone and keys reach the views (unless waitForMotorNote is false). Returns
  // what failed, or "".
  std::string ChooseStartOption(const std::vector<std::string>& keys, bool waitForMotorNote = true) const
  {
    if (!WaitRunning()) return "the unit does not answer korvel-hostctl status";
    if (!WaitTransducerChecked()) return "no transducer check ('ITXD')";
    const auto options = [&] {
      auto st = Status();
      return st["state"] == "1" && st["view"] == "2";
    };
    if (!Within(60, [&] { return options() || SplashTakesKeys(root); })) return "the splash's keys are not taken";
    if (!options() && StatusIs("view", "1") && Key("menu") == 0) Within(30, options);
    if (!options()) {
      auto st = Status();
      return "the start-up options do not show (state " + st["state"] + ", view " + st["view"] + ")";
    }
    for (const std::string& k : keys)
      if (Key(k) != 0) return "key " + k;
    if (waitForMotorNote && !SimulatedMotorNoteGone(root)) return "the simulated motor's note \"Corvio Connected\" stays";
    return "";
  }
  std::string Log() const { return ReadAll(out); }
  int Hostctl(const std::string& words) const { return unit_run::Hostctl(root, words); }
};

// What a failed wait leaves for a reader, as the host root goes with the test: the files named
// (paths in the root, e.g. the last screenshot), the unit's log, its korvel-hostctl status with
// the items asked for, and each task's state and stack (when gdb is there), copied to
// BUILD/Testing/kept/<name>-<pid>-<n>. Returns that directory's path ("" when none was made).
inline std::string KeepForReader(const UnitProcess& unit, const std::string& name, const std::vector<std::string>& files,
                                 const std::string& items = "")
{
  static int n = 0;
  const std::string dir = BuildDir() + "/Testing/kept/" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(n++);
  const auto sh = [](const std::string& cmd) { return system(cmd.c_str()) == 0; };
  if (!sh("mkdir -p '" + dir + "'")) return "";
  for (const std::string& f : files) sh("cp -p '" + unit.root + "/" + f + "' '" + dir + "/' 2>/dev/null");
  std::ofstream(dir + "/unit.log", std::ios::binary) << unit.Log();
  std::ofstream(dir + "/status.txt", std::ios::binary) << ToolStatusText(unit.root, items);
  if (unit.pid > 0) {
    // per task: name, state, user and system ticks, where it sleeps in the kernel
    const std::string p = std::to_string(unit.pid);
    sh("for t in /proc/" + p + "/task/*; do echo \"$(cat $t/comm): $(sed 's/.*) //' $t/stat | cut -d' ' -f1,12,13)" +
       " $(cat $t/wchan)\"; done > '" + dir + "/tasks.txt' 2>&1");
    sh("command -v gdb >/dev/null && timeout 120 gdb -p " + p + " -batch -nx -ex 'thread apply all bt 30' > '" + dir +
       "/stacks.txt' 2>&1");
  }
  return dir;
}

// A key pressed once and its sign awaited for `seconds`: true once the sign holds. The key is
// never pressed again, so that a key the unit drops or takes without acting on it fails the case.
// Key() holds side keys and EXIT off for the menus' windows; a case that presses while an alarm
// note may show waits for it to go first (NoAlarmHoldsKeys, NavNoteGone). The menu task times its
// side keys' hold-off from when it took the move, which may be after Key() returned: a move's sign
// restarts the hold-off, and the menus' state is asked once more for EXIT's (SawMenus).
inline bool PressOnce(const UnitKeys& unit, const std::string& key, const std::function<bool()>& sign,
                      int seconds = 30)
{
  if (unit.Key(key) != 0 || !Within(seconds, sign)) return false;
  if (UnitKeys::MovesMenu(key)) unit.SawMenuMove();
  unit.Status("CMNU");
  return true;
}

// EXIT until no menu is open ('CMNU' 0): each press steps out one level (a row to its tab bar, a
// sub-menu to its parent, the tab bar shut) and is pressed once, the next sent once status 'menu'
// or 'CMNU' shows it taken. At most `levels` presses.
inline bool ExitMenus(const UnitKeys& unit, int levels = 8)
{
  const auto state = [&] {
    auto st = unit.Status("CMNU menu");
    return st["CMNU"] + " " + st["menu"];
  };
  for (int i = 0; i < levels; i++) {
    const std::string at = state();
    if (at.rfind("0 ", 0) == 0) return true;
    if (!PressOnce(unit, "exit", [&] { return state() != at; })) return false;
  }
  return unit.Status("CMNU")["CMNU"] == "0";
}

// The open menu's highlighted row in the rows of status 'menu' ("A|>B|C"): "" when none is (a tab
// bar holds the keys) or no menu is open.
inline std::string HighlightedRow(const std::string& rows)
{
  std::istringstream in(rows);
  for (std::string r; std::getline(in, r, '|');)
    if (!r.empty() && r[0] == '>') return r.substr(1);
  return "";
}

// The highlights one press of `key` gives from the rows of status 'menu' `rows` ("" for none):
// the next row for SOUTH, the one before for NORTH, from a tab bar into its rows the first or the
// last, and past either end round to the other end or out to the tab bar (the main menu's rows
// end there). For another key, any row but the highlighted one.
inline std::vector<std::string> HighlightsAfter(const std::string& rows, const std::string& key)
{
  std::vector<std::string> titles;
  int at = -1;
  std::istringstream in(rows);
  for (std::string r; std::getline(in, r, '|');) {
    if (!r.empty() && r[0] == '>') at = (int)titles.size(), r = r.substr(1);
    titles.push_back(r);
  }
  const int n = (int)titles.size();
  if (n == 0) return {};
  if (key != "south" && key != "north") {
    std::vector<std::string> others;
    for (int i = 0; i < n; i++)
      if (i != at) others.push_back(titles[i]);
    return others;
  }
  const bool down = key == "south";
  if (at < 0) return {titles[down ? 0 : n - 1]};
  if (at == (down ? n - 1 : 0)) return {titles[down ? 0 : n - 1], ""};
  return {titles[at + (down ? 1 : -1)]};
}

// `key` until the open menu highlights `row`, each step pressed once and awaited until status
// 'menu' shows the highlight moved one row the key's way (HighlightsAfter): a title that changes
// by itself or a press that moves two rows fails the step. At most `steps` presses.
inline bool StepToRow(const UnitKeys& unit, const std::string& key, const std::string& row, int steps = 12)
{
  const auto rows = [&] { return unit.Status("menu")["menu"]; };
  for (int i = 0; i < steps; i++) {
    const std::string at = rows();
    if (HighlightedRow(at) == row) return true;
    const std::vector<std::string> next = HighlightsAfter(at, key);
    if (!PressOnce(unit, key, [&] {
          const std::string now = rows();
          return now != "-" && !now.empty() && std::find(next.begin(), next.end(), HighlightedRow(now)) != next.end();
        }))
      return false;
  }
  return HighlightedRow(rows()) == row;
}

// MARK at the boat in the simulator: its trolling motor has been seen, so MARK opens the "Mark"
// menu with the autopilot's entries, and its "Waypoint" marks (or opens the icon picker) as MARK
// alone does without an autopilot. The caller waits for what the mark does.
inline bool MarkWaypointFromTheMarkMenu(const UnitKeys& unit)
{
  const auto rows = [&] { return "|" + unit.Status("menu")["menu"] + "|"; };
  if (!PressOnce(unit, "mark", [&] { return rows().find("Waypoint|") != std::string::npos; })) return false;
  return StepToRow(unit, "south", "Waypoint") && unit.Key("east") == 0;
}

}  // namespace unit_run
