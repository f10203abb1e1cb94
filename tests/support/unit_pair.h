// Test support: two units in simulation or normal run, each in a network namespace of its own,
// joined by a veth pair whose ends are eth0 in each (A 127.81.0.1, B 127.81.0.2; loopback-range
// addresses, routed across the pair, because where a namespace cannot be told from the PC's own
// the platform allows no others). Each unit has a host root of its own, seeded past its first
// start; korvel-hostctl reaches both from here, and In() runs a command in a unit's namespace.
// The PC's own network is never touched: the pair lives and goes with the namespaces.
#pragma once

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "temp_dir.h"
#include "unit_run.h"

namespace unit_pair {

inline const char A_IP[] = "127.81.0.1";
inline const char B_IP[] = "127.81.0.2";

struct UnitPair {
  std::string rootA, rootB, stem;
  pid_t script = -1;  // the shell in A's namespace; the units are its children

  // args: the unit's command line words; envA and envB: "NAME=value ..." for each unit;
  // holdA: A starts only at StartA() (B first, then A, as when A is switched on later);
  // seedB: items seeded in B's root only, after the common ones; sceneA, sceneB: the emulated
  // water under each unit's transducer (ROOT/dev/sonar2), none when empty.
  UnitPair(const std::string& args, const std::string& envA = "", const std::string& envB = "",
           const std::string& seedItems = "", bool holdA = false, const std::string& seedB = "",
           const std::string& sceneA = "", const std::string& sceneB = "")
  {
    stem = test_support::MakeTempDir("ornax-pair");
    rootA = stem + "/a";
    rootB = stem + "/b";
    for (const std::string& r : {rootA, rootB}) {
      const std::string mk = "mkdir -p '" + r + "'";
      if (system(mk.c_str()) != 0 || unit_run::Hostctl(r, "seed " + seedItems + " >/dev/null") != 0)
        fprintf(stderr, "cannot seed %s\n", r.c_str());
    }
    if (!seedB.empty() && unit_run::Hostctl(rootB, "seed " + seedB + " >/dev/null") != 0)
      fprintf(stderr, "cannot seed %s\n", rootB.c_str());
    for (int u = 0; u < 2; ++u) {
      const std::string& scene = u == 0 ? sceneA : sceneB;
      if (scene.empty()) continue;
      const std::string dev = (u == 0 ? rootA : rootB) + "/dev";
      const std::string mk = "mkdir -p '" + dev + "'";
      if (system(mk.c_str()) != 0) fprintf(stderr, "cannot make %s\n", dev.c_str());
      Write(dev + "/sonar2", scene + "\n");
    }
    const std::string ornax = unit_run::BuildDir() + "/ornax";
    const std::string localnet = "sysctl -qw net.ipv4.conf.all.route_localnet=1 net.ipv4.conf.eth0.route_localnet=1";
    auto up = [&](const std::string& ip) {
      return localnet + " && ip addr add " + ip + "/24 dev eth0 && ip link set eth0 up && ip link set lo up";
    };
    auto run = [&](const std::string& root, const std::string& env) {
      return "exec env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY KORVEL_HOST_ROOT='" + root + "' " + env + " '" +
             ornax + "' " + args + " </dev/null >'" + root + ".log' 2>&1";
    };
    const std::string b = "touch '" + stem + "/b.ready'; while [ ! -e '" + stem + "/b.go' ]; do sleep 0.05; done; " +
                          "ip link set eth0p name eth0 && " + up(B_IP) + " || exit 3; " + run(rootB, envB);
    const std::string text =
        "ip link add eth0 type veth peer name eth0p && " + up(A_IP) + " || exit 3\n"
        "unshare --net -- sh -c \"$(cat '" + stem + "/b.sh')\" &\n"
        "echo $! >'" + stem + "/b.pid'\n"
        "while [ ! -e '" + stem + "/b.ready' ]; do sleep 0.05; done\n"
        "ip link set eth0p netns $(cat '" + stem + "/b.pid') && touch '" + stem + "/b.go' || exit 4\n"
        "(" + std::string(holdA ? "while [ ! -e '" + stem + "/a.go' ]; do sleep 0.05; done; " : "") +
        run(rootA, envA) + ") &\n"
        "echo $! >'" + stem + "/a.pid'\n"
        "wait\n";
    Write(stem + "/b.sh", b);
    Write(stem + "/pair.sh", text);
    script_ = stem + "/pair.sh";
    script = fork();
    if (script == 0) {
      execl("/usr/bin/unshare", "unshare", "--net", "--", "/bin/sh", script_.c_str(), (char*)nullptr);
      _exit(99);
    }
  }
  UnitPair(const UnitPair&) = delete;
  UnitPair& operator=(const UnitPair&) = delete;
  ~UnitPair()
  {
    for (const char* unit : {"a", "b"}) {
      const pid_t pid = Pid(unit);
      if (pid > 0) kill(pid, SIGKILL);
    }
    if (script > 0) {
      kill(script, SIGKILL);
      waitpid(script, nullptr, 0);
    }
    test_support::RemoveTree(stem);
  }

  void StartA() const { Write(stem + "/a.go", ""); }

  // The unit's process ("a" or "b"); -1 before it started.
  pid_t Pid(const char* unit) const
  {
    const std::string text = unit_run::ReadAll(stem + "/" + unit + ".pid");
    return text.empty() ? -1 : (pid_t)atoi(text.c_str());
  }
  const std::string& Root(const char* unit) const { return unit[0] == 'a' ? rootA : rootB; }
  std::string Log(const char* unit) const { return unit_run::ReadAll(Root(unit) + ".log"); }
  bool Running(const char* unit) const { return unit_run::Status(Root(unit))["running"] == "yes"; }
  std::string Item(const char* unit, const std::string& item) const { return unit_run::Status(Root(unit), item)[item]; }
  int Hostctl(const char* unit, const std::string& words) const { return unit_run::Hostctl(Root(unit), words); }
  bool StatusIs(const char* unit, const std::string& word, const std::string& value) const
  {
    const std::string items = word == "view" || word == "state" || word == "running" ? "" : word;
    auto st = unit_run::Status(Root(unit), items);
    auto at = st.find(word);
    return at != st.end() && (value == "*" ? at->second != "-" : at->second == value);
  }

  // "Simulator" on the start-up options by keys, once the splash takes keys (as a person would
  // choose it: MENU pressed once, SplashTakesKeys), and the simulated motor's note gone; false
  // when the options never showed.
  bool ChooseSimulation(const char* unit) const
  {
    const std::string& root = Root(unit);
    if (!unit_run::Within(120, [&] { return Running(unit); })) return false;
    if (!unit_run::Within(60, [&] { return StatusIs(unit, "view", "2") || unit_run::SplashTakesKeys(root); })) return false;
    if (!StatusIs(unit, "view", "2") && StatusIs(unit, "view", "1") && Hostctl(unit, "key menu tap >/dev/null") == 0)
      unit_run::Within(30, [&] { return StatusIs(unit, "view", "2"); });
    return StatusIs(unit, "view", "2") && Hostctl(unit, "key south tap >/dev/null") == 0 &&
           Hostctl(unit, "key east tap >/dev/null") == 0 && unit_run::SimulatedMotorNoteGone(Root(unit));
  }

  // A shell command run in the unit's network namespace: its standard output.
  std::string In(const char* unit, const std::string& command) const
  {
    const pid_t pid = Pid(unit);
    if (pid <= 0) return "";
    const std::string cmd = "nsenter --net=/proc/" + std::to_string(pid) + "/ns/net sh -c '" + command + "' 2>/dev/null";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[512];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  }

 private:
  std::string script_;
  static void Write(const std::string& path, const std::string& text)
  {
    if (FILE* f = fopen(path.c_str(), "w")) {
      fputs(text.c_str(), f);
      fclose(f);
    }
  }
};

}  // namespace unit_pair
