// Test support: units on one network, each in a network namespace of its own with an "eth0"
// joined through a veth pair to the bridge "br0" of a hub namespace (member i has the address
// 127.82.0.<i+1>/24, or <prefix><i+1>/24 of another prefix; loopback-range addresses, routed
// across the veth pairs, work also where a namespace cannot be told from the PC's own, where the
// platform allows no others). Each member's default route is its eth0, as a unit's is on a boat
// network, so that a limited broadcast from a socket bound to no address leaves by it. Every
// namespace is held by a small process of this program that dies with it, so the PC's own
// network is never touched. A process enters a member's namespace with Enter() (before it makes threads, or in a
// child), or runs a command there with In(). IPv6 is off, so that a capture shows the units'
// own traffic only. Capture records what crosses the bridge with tshark.
#pragma once

#include <ctype.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_exec.h"
#include "temp_dir.h"

namespace net_bridge {

inline std::string Ip(int member) { return "127.82.0." + std::to_string(member + 1); }

// The command's output; *ok, when given, tells whether it ran and ended with status 0.
inline std::string Run(const std::string& command, bool* ok = nullptr)
{
  std::string out;
  if (ok) *ok = false;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    const int status = pclose(p);
    if (ok) *ok = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return out;
}

inline bool Quote(const std::string& s, std::string* out)
{
  if (s.find('\'') != std::string::npos) return false;
  *out = "'" + s + "'";
  return true;
}

// A process that holds a new network namespace until this program ends: its id, or -1.
inline pid_t HoldNamespace()
{
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    char ok = getppid() == parent && unshare(CLONE_NEWNET) == 0 ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1 || !ok) _exit(1);
    for (;;) pause();
  }
  char ok = 0;
  close(ready[1]);
  const bool held = pid > 0 && read(ready[0], &ok, 1) == 1 && ok == 1;
  close(ready[0]);
  if (!held && pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return held ? pid : -1;
}

class Bridge {
 public:
  // members: the number of unit namespaces; prefix: the first three octets of their addresses
  // and a dot.
  explicit Bridge(int members, std::string prefix = "127.82.0.") : prefix_(std::move(prefix))
  {
    hub_ = HoldNamespace();
    if (hub_ < 0) return;
    const std::string off = "sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1";
    if (!Ok(InHub(off + " && ip link set lo up && ip link add br0 type bridge forward_delay 0 && ip link set br0 up")))
      return;
    for (int i = 0; i < members; ++i) {
      const pid_t m = HoldNamespace();
      if (m < 0) return;
      members_.push_back(m);
      const std::string v = "v" + std::to_string(i);
      if (!Ok(In(i, off)) ||
          !Ok(InHub("ip link add " + v + " type veth peer name eth0 netns " + std::to_string(m) + " && ip link set " + v +
                    " master br0 && ip link set " + v + " up")) ||
          !Ok(In(i, "sysctl -qw net.ipv4.conf.all.route_localnet=1 net.ipv4.conf.eth0.route_localnet=1 && ip addr add " +
                        Address(i) + "/24 dev eth0 && ip link set eth0 up && ip link set lo up && ip route add default dev eth0")))
        return;
    }
    up_ = true;
  }
  ~Bridge()
  {
    for (pid_t p : members_) Stop(p);
    Stop(hub_);
  }
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  bool Up() const { return up_; }
  std::string Address(int member) const { return prefix_ + std::to_string(member + 1); }
  pid_t Holder(int member) const { return members_[(size_t)member]; }
  pid_t Hub() const { return hub_; }
  std::string NetPath(int member) const { return "/proc/" + std::to_string(Holder(member)) + "/ns/net"; }

  // This thread (and the threads it makes later) into the member's namespace.
  bool Enter(int member) const
  {
    const int fd = open(NetPath(member).c_str(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0) close(fd);
    return ok;
  }
  // A shell command in the member's namespace (a negative member: the hub's): its output and
  // the line "rc=<status>" after it.
  std::string In(int member, const std::string& command) const
  {
    const pid_t p = member < 0 ? hub_ : Holder(member);
    std::string quoted;
    if (!Quote(command, &quoted)) return "rc=quote";
    return Run("nsenter --net=/proc/" + std::to_string(p) + "/ns/net sh -c " + quoted + " 2>&1; echo rc=$?");
  }
  std::string InHub(const std::string& command) const { return In(-1, command); }
  static bool Ok(const std::string& out) { return out.size() >= 5 && out.compare(out.size() - 5, 5, "rc=0\n") == 0; }

 private:
  static void Stop(pid_t p)
  {
    if (p <= 0) return;
    kill(p, SIGKILL);
    waitpid(p, nullptr, 0);
  }
  std::string prefix_;
  pid_t hub_ = -1;
  std::vector<pid_t> members_;
  bool up_ = false;
};

// tshark on the bridge, writing what crosses it to a file of the test's own.
class Capture {
 public:
  // On the bridge, or (member 0 and up) on that member's eth0, which also sees the unicast
  // frames the bridge forwards between its ports without showing them on br0.
  explicit Capture(const Bridge& b, int member = -1)
  {
    dir_ = test_support::MakeTempDir("capture");
    file_ = dir_ + "/bridge.pcap";
    const std::string log = dir_ + "/tshark.log";
    hub_ = "/proc/" + std::to_string(member < 0 ? b.Hub() : b.Holder(member)) + "/ns/net";
    const char* const device = member < 0 ? "br0" : "eth0";
    device_ = device;
    const ChildExec exec({"nsenter", "--net=" + hub_, "tshark", "-n", "-i", device, "-w", file_, "-q"});
    pid_ = fork();
    if (pid_ == 0) {
      // The unit's libraries block SIGINT and SIGTERM for their signal thread; tshark is ended
      // with SIGINT and must not inherit the block. It goes with this program, however it ends.
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      exec.Exec();
    }
    // It records from the moment it says so.
    const auto says = [&log] { return test_support::ReadAll(log).find("Capturing on") != std::string::npos; };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end && !says()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    started_ = says();
  }
  ~Capture()
  {
    Stop();
    test_support::RemoveTree(dir_);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  bool Started() const { return started_; }
  // Ends the recording (what was seen stays in the file) once everything sent before is in the
  // file: a frame of its own is put on the bridge, and the recording is ended when it is seen.
  void Stop()
  {
    if (pid_ <= 0) return;
    const std::string mark =
        "/usr/bin/python3 -c \"import socket; s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW); "
        "s.bind(('" + device_ + "', 0)); s.send(bytes([255] * 6 + [2, 0, 0, 0, 0, 1, 0x88, 0xb5]) + bytes(46))\"";
    Run("nsenter --net=" + hub_ + " " + mark + " 2>&1");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end && Count("eth.type == 0x88b5") == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid_, SIGINT);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // tshark's reading of the file: the fields (tshark -T fields -e ...) of the frames the display
  // filter takes, one line a frame, fields separated by '|'. The recording only grows at its end,
  // so a file of the size it had at the last reading of the same question gives the same answer:
  // a wait that asks again before anything more crossed the bridge starts no tshark. A wait that
  // asks again of a grown file gets its next reading a second after its last one began, not at
  // once: a start of tshark takes some 0.4 s of processor time, which the units waited for need.
  std::vector<std::string> Frames(const std::string& filter, const std::vector<std::string>& fields) const
  {
    const std::string cmd = Command(filter, fields);
    struct stat st;
    bool sized = stat(file_.c_str(), &st) == 0;
    std::chrono::steady_clock::time_point next;
    {
      std::lock_guard<std::mutex> hold(readLock_);
      const auto known = read_.find(cmd);
      if (sized && known != read_.end() && known->second.first == st.st_size) return known->second.second;
      const auto last = began_.find(cmd);
      if (last != began_.end()) next = last->second + std::chrono::seconds(1);
    }
    if (std::chrono::steady_clock::now() < next) {
      std::this_thread::sleep_until(next);
      sized = stat(file_.c_str(), &st) == 0;  // (the file as it is now: it only grew)
    }
    {
      std::lock_guard<std::mutex> hold(readLock_);
      began_[cmd] = std::chrono::steady_clock::now();
    }
    bool ok = false;
    const std::vector<std::string> lines = Lines(Run(cmd + " 2>/dev/null", &ok));
    // Kept only when tshark read the whole file and it did not grow meanwhile.
    if (ok && sized && Unchanged(st.st_size)) {
      std::lock_guard<std::mutex> hold(readLock_);
      read_[cmd] = {st.st_size, lines};
    }
    return lines;
  }
  size_t Count(const std::string& filter) const { return Frames(filter, {"frame.number"}).size(); }
  // A question of the recording: the frames the display filter takes and the fields wanted of
  // each (a count wants only their number).
  struct Question {
    std::string filter;
    std::vector<std::string> fields = {"frame.number"};
  };
  // Answers the questions a test is about to ask of the file as it is now (a stopped recording)
  // with one tshark start: the Frames and Count calls that follow while the file keeps its size
  // give them without a start of their own, the same lines as a reading of each would give.
  // tshark decides every answer: a tap of each question's filter (a Lua listener) names the
  // frames it takes, and the fields are tshark's own -T fields output of those frames. Where that
  // reading fails or cannot be taken apart, nothing is kept and each question gets its own reading.
  void ReadTogether(const std::vector<Question>& questions) const
  {
    struct stat st;
    if (stat(file_.c_str(), &st) != 0) return;
    std::vector<Question> open;
    {
      std::lock_guard<std::mutex> hold(readLock_);
      for (const Question& q : questions) {
        const auto known = read_.find(Command(q.filter, q.fields));
        if (known == read_.end() || known->second.first != st.st_size) open.push_back(q);
      }
    }
    if (open.size() < 2) return;  // (one question alone is one reading, when it is asked)
    std::vector<std::vector<std::string>> answers;
    if (!ReadAtOnce(open, &answers) || !Unchanged(st.st_size)) return;
    std::lock_guard<std::mutex> hold(readLock_);
    for (size_t i = 0; i < open.size(); ++i) read_[Command(open[i].filter, open[i].fields)] = {st.st_size, answers[i]};
  }

 private:
  std::string Command(const std::string& filter, const std::vector<std::string>& fields) const
  {
    std::string cmd = "tshark -n -r '" + file_ + "' -Y '" + filter + "' -T fields -E separator='|' -E occurrence=a";
    for (const std::string& f : fields) cmd += " -e " + f;
    return cmd;
  }
  static std::vector<std::string> Lines(const std::string& out)
  {
    std::vector<std::string> lines;
    std::string line;
    for (char c : out) {
      if (c != '\n') {
        line += c;
        continue;
      }
      lines.push_back(line);
      line.clear();
    }
    return lines;
  }
  static std::vector<std::string> Split(const std::string& line, char bar)
  {
    std::vector<std::string> parts(1);
    for (char c : line) {
      if (c == bar)
        parts.emplace_back();
      else
        parts.back() += c;
    }
    return parts;
  }
  bool Unchanged(off_t size) const
  {
    struct stat after;
    return stat(file_.c_str(), &after) == 0 && after.st_size == size;
  }
  // A string as a Lua literal: every byte but letters, digits and blanks as a decimal escape.
  static std::string LuaString(const std::string& s)
  {
    std::string out = "\"";
    for (unsigned char c : s) {
      if (isalnum(c) || c == ' ')
        out += (char)c;
      else {
        char esc[8];
        snprintf(esc, sizeof esc, "\\%03u", (unsigned)c);
        out += esc;
      }
    }
    return out + "\"";
  }
  // One reading for all the questions: tshark prints the frames any of them takes with the
  // fields of all of them after the frame's number (each field once: tshark prints a field named
  // twice in its last place only), and its listener of each question's filter writes
  // "<question> <frame>" for each frame that filter takes, then "end" once the file is read. The
  // answer of a question is its frames' lines cut to its own fields.
  bool ReadAtOnce(const std::vector<Question>& questions, std::vector<std::vector<std::string>>* answers) const
  {
    const std::string name = dir_ + "/together" + std::to_string(++together_);
    const std::string script = name + ".lua", taken = name + ".txt";
    std::string lua = "local out = assert(io.open(" + LuaString(taken) + ", \"w\"))\n", any, fields;
    std::map<std::string, size_t> column = {{"frame.number", 0}};
    for (size_t i = 0; i < questions.size(); ++i) {
      const Question& q = questions[i];
      if (q.filter.find('\'') != std::string::npos || q.fields.empty()) return false;
      lua += "local tap" + std::to_string(i) + " = Listener.new(nil, " + LuaString(q.filter) + ")\n" + "function tap" +
             std::to_string(i) + ".packet(pinfo) out:write(\"" + std::to_string(i) + " \", pinfo.number, \"\\n\") end\n";
      any += (i ? " || (" : "(") + q.filter + ")";
      for (auto f = q.fields.begin(); f != q.fields.end(); ++f) {
        if (std::find(q.fields.begin(), f, *f) != f) return false;  // (a field named twice: printed once)
        if (column.emplace(*f, column.size()).second) fields += " -e " + *f;
      }
    }
    lua += "local last = Listener.new()\nfunction last.draw() out:write(\"end\\n\") out:close() end\n";
    if (!(std::ofstream(script, std::ios::binary) << lua)) return false;
    remove(taken.c_str());
    bool ok = false;
    const std::vector<std::string> printed =
        Lines(Run("tshark -n -r '" + file_ + "' -X lua_script:" + script + " -Y '" + any +
                      "' -T fields -E separator='|' -E occurrence=a -e frame.number" + fields + " 2>/dev/null",
                  &ok));
    const std::vector<std::string> marks = Lines(test_support::ReadAll(taken));
    remove(script.c_str());
    remove(taken.c_str());
    if (!ok || marks.empty() || marks.back() != "end") return false;
    // Each printed frame by its number, in its columns: a field's value holding the separator
    // would shift the columns, and such a reading is not used.
    std::map<std::string, std::vector<std::string>> byFrame;
    for (const std::string& line : printed) {
      std::vector<std::string> parts = Split(line, '|');
      if (parts.size() != column.size() || byFrame.count(parts[0])) return false;
      byFrame[parts[0]] = std::move(parts);
    }
    answers->assign(questions.size(), {});
    std::map<std::string, bool> used;
    for (size_t m = 0; m + 1 < marks.size(); ++m) {
      const size_t blank = marks[m].find(' ');
      if (blank == std::string::npos) return false;
      const size_t i = strtoul(marks[m].c_str(), nullptr, 10);
      const auto frame = byFrame.find(marks[m].substr(blank + 1));
      if (i >= questions.size() || frame == byFrame.end()) return false;
      const std::vector<std::string>& wanted = questions[i].fields;
      std::string line = frame->second[column[wanted[0]]];
      for (size_t c = 1; c < wanted.size(); ++c) line += "|" + frame->second[column[wanted[c]]];
      (*answers)[i].push_back(line);
      used[frame->first] = true;
    }
    // The display filter of them all took the frames the questions' filters took, no other.
    return used.size() == byFrame.size();
  }

  std::string dir_, file_, hub_, device_ = "br0";
  pid_t pid_ = -1;
  bool started_ = false;
  // The answers read so far, by tshark command: the file's size then and the lines.
  mutable std::map<std::string, std::pair<off_t, std::vector<std::string>>> read_;
  // When the last reading of each question began.
  mutable std::map<std::string, std::chrono::steady_clock::time_point> began_;
  mutable std::mutex readLock_;
  mutable std::atomic<unsigned> together_{0};  // (the readings together so far: their files' names)
};

// TRUE where this program may make network namespaces and tshark is at hand.
inline bool Available()
{
  static const int ok = [] {
    const pid_t p = HoldNamespace();
    if (p < 0) return 0;
    kill(p, SIGKILL);
    waitpid(p, nullptr, 0);
    return system("command -v tshark >/dev/null 2>&1 && command -v nsenter >/dev/null 2>&1 && "
                  "/usr/bin/python3 -c 'import scapy' >/dev/null 2>&1") == 0
               ? 1
               : 0;
  }();
  return ok == 1;
}

}  // namespace net_bridge
