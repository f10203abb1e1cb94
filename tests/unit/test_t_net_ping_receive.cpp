// Two units in a network namespace of their own, on loopback: the client, given the other
// unit as its sonar server, registers, receives the 2-D ping stream and shows it - its depth is
// the server's bottom, found by the server and by itself in the server's pings, and follows it
// when the server's bottom changes - and when the server goes silent it forgets it and shows its
// own sonar again.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "unit_run.h"
#include "temp_dir.h"

namespace {

struct Root {
  std::string root;
  explicit Root(const char* scene)
  {
    root = test_support::MakeTempDir("ornax-share");
    unit_run::Hostctl(root, "seed SSTS=1 >/dev/null");  // the 2-D transducer chosen
    std::filesystem::create_directories(root + "/dev");
    Scene(scene);
  }
  ~Root()
  {
    std::filesystem::remove_all(root);
    if (!getenv("KEEP_LOGS")) std::filesystem::remove(root + ".log");
  }
  // The emulated water under the unit, replaced whole (the unit reads it again on a change).
  void Scene(const char* scene) const
  {
    std::ofstream(root + "/dev/sonar2.new") << scene << "\n";
    std::filesystem::rename(root + "/dev/sonar2.new", root + "/dev/sonar2");
  }
  std::string Log() const { return unit_run::ReadAll(root + ".log"); }
  // The shell words that start the unit with its address (and its server) in the background.
  std::string Start(const char* address, const char* server) const
  {
    std::string env = "KORVEL_HOST_ROOT='" + root + "' KORVEL_UNIT_ADDRESS=" + address;
    if (server) env += std::string(" KORVEL_SONAR_SERVER=") + server;
    return "env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY " + env + " '" + unit_run::BuildDir() +
           "/ornax' quit_sec 300 nodisclaimer </dev/null >'" + root + ".log' 2>&1 & echo $! >'" + root + ".pid'; ";
  }
  pid_t Pid() const { return (pid_t)atoi(unit_run::ReadAll(root + ".pid").c_str()); }
};

// The depths (metres, -1 for none) that follow mark in the log from offset from on.
std::vector<double> Depths(const std::string& log, const std::string& mark, size_t from = 0)
{
  std::vector<double> out;
  for (size_t at = log.find(mark, from); at != std::string::npos; at = log.find(mark, at + 1))
    out.push_back(atof(log.c_str() + at + mark.size()));
  return out;
}

// The client's own depth, logged with every ping-depth feedback to its server (each twelfth
// ping of the stream): read afterwards, to see it never went back to its own bottom.
const char CLIENT_DEPTH[] = "T_N_PING_bHandleDataRecieve: depth ";

// Waits until the depth a unit shows ('IDEP', metres) lies within 1 m of metres.
bool WaitForDepth(const Root& r, double metres, int seconds)
{
  return unit_run::Within(seconds, [&] {
    const std::string v = unit_run::Status(r.root, "IDEP")["IDEP"];
    const double d = v.empty() ? -1 : atof(v.c_str());
    return d > metres - 1 && d < metres + 1;
  });
}

// The stand-in places its bottoms with the unit's own speed of sound: a scene's depth is shown.
double Shown(double metres) { return metres; }

TEST(SonarShareUnits, AClientShowsItsServersSonarAndDepthAndFallsBackWhenItGoes)
{
  if (!unit_run::HaveUnshare()) GTEST_SKIP() << "no private network namespace here";
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  Root server("transducer=1 depth_m=10 noise=20"), client("transducer=1 depth_m=30 noise=20");
  const std::string script =
      "ip link set lo up; " + server.Start("127.0.0.2", nullptr) + client.Start("127.0.0.3", "127.0.0.2") + "wait";
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    execl("/usr/bin/unshare", "unshare", "--net", "--", "/bin/sh", "-c", script.c_str(), (char*)nullptr);
    _exit(99);
  }
  for (const Root* r : {&server, &client}) {
    // The transducer check done: the start-up task takes keys.
    ASSERT_TRUE(unit_run::Within(60, [&] {
      const std::string v = unit_run::Status(r->root, "ITXD")["ITXD"];
      return v == "0" || v == "1";
    })) << r->Log();
    EXPECT_EQ(unit_run::Hostctl(r->root, std::vector<std::string>{"key", "exit", "tap"}), 0);
  }
  // The client shows the server's bottom (its own transducer sees 30 m), and the server its own.
  const bool clientDepth = WaitForDepth(client, Shown(10), 90);
  const bool serverDepth = clientDepth && WaitForDepth(server, Shown(10), 60);
  if (serverDepth) server.Scene("transducer=1 depth_m=14 noise=20");
  const bool followed = serverDepth && WaitForDepth(client, Shown(14), 60);
  const std::string shown = client.Log();
  kill(server.Pid(), SIGKILL);
  const size_t killedAt = shown.size();
  // With the server gone the client forgets it and shows its own sonar again.
  const bool fellBack = followed && WaitForDepth(client, Shown(30), 90);
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(clientDepth) << client.Log();
  EXPECT_NE(server.Log().find("register 0300007F, source type 0"), std::string::npos);
  ASSERT_TRUE(serverDepth) << server.Log();
  ASSERT_TRUE(followed) << client.Log();
  // Once it has found the server's bottom the client never goes back to its own (the first
  // feedback may still carry the depth of its own pings before the switch).
  bool found = false;
  for (double d : Depths(shown, CLIENT_DEPTH)) {
    found = found || (d > Shown(10) - 1 && d < Shown(10) + 1);
    if (found) {
      EXPECT_LT(d, Shown(20)) << "its own transducer sees 30 m";
    }
  }
  EXPECT_TRUE(fellBack) << client.Log();
  EXPECT_NE(client.Log().find("server 0200007F silent", killedAt), std::string::npos);
  EXPECT_NE(client.Log().find("change source 0 to local", killedAt), std::string::npos);
  EXPECT_EQ(client.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(server.Log().find("runtime error"), std::string::npos);
}

}  // namespace
