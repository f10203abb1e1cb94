// Two units in a network namespace of their own, on loopback: the client, given the other
// unit as its sonar server, registers, receives the 2-D ping stream and shows it, and when the
// server goes silent it forgets it and shows its own sonar again.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "h_nvram.h"
#include "hp_path.h"
#include "unit_run.h"

namespace {

struct Root {
  std::string root;
  explicit Root(const char* scene)
  {
    char tmpl[] = "/tmp/ornax-share-XXXXXX";
    root = mkdtemp(tmpl);
    unit_run::Hostctl(root, "seed >/dev/null");
    StoreTransducer();
    std::filesystem::create_directories(root + "/dev");
    std::ofstream(root + "/dev/sonar2") << scene << "\n";
  }
  ~Root()
  {
    std::filesystem::remove_all(root);
    if (!getenv("KEEP_LOGS")) std::filesystem::remove(root + ".log");
  }
  // The 2-D transducer chosen, as the unit's settings files keep it (in a child process, so
  // that this program's own settings layer stays untouched).
  void StoreTransducer() const
  {
    pid_t pid = fork();
    if (pid == 0) {
      setenv("KORVEL_HOST_ROOT", root.c_str(), 1);
      unsetenv("KORVEL_CWD");
      HP_vInit();
      NVR_ENTRY e;
      e.id = FCC("SSTS");
      e.data = {};
      e.data.u32Val = 1;
      const bool ok = H_NVRAM_eInit() != STATE_HARDWARE_FAILURE && H_NVRAM_bWriteFCID(e);
      H_NVRAM_vFlashWriteBack();
      _exit(ok ? 0 : 1);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_EQ(status, 0);
  }
  std::string Log() const { return unit_run::ReadAll(root + ".log"); }
  bool WaitFor(const std::string& text, int seconds) const
  {
    return unit_run::WaitForFileText(root + ".log", text, seconds);
  }
  // The shell words that start the unit with its address (and its server) in the background.
  std::string Start(const char* address, const char* server) const
  {
    std::string env = "KORVEL_HOST_ROOT='" + root + "' KORVEL_UNIT_ADDRESS=" + address;
    if (server) env += std::string(" KORVEL_SONAR_SERVER=") + server;
    return "env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY " + env + " '" + unit_run::BuildDir() +
           "/ornax' quit_sec 30 nodisclaimer </dev/null >'" + root + ".log' 2>&1 & echo $! >'" + root + ".pid'; ";
  }
  pid_t Pid() const { return (pid_t)atoi(unit_run::ReadAll(root + ".pid").c_str()); }
};

// The depths (metres, -1 for none) the client logged with its ping-depth feedback.
std::vector<double> Depths(const std::string& log)
{
  static const std::string mark = "T_N_PING_bHandleDataRecieve: depth ";
  std::vector<double> out;
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1))
    out.push_back(atof(log.c_str() + at + mark.size()));
  return out;
}

// Disabled while it is unsteady: in about two runs of three the server registers the client
// and the client connects, but no ping of the server's stream reaches the client within the
// wait. Run with --gtest_also_run_disabled_tests (KEEP_LOGS=1 keeps both units' logs).
TEST(SonarShareUnits, DISABLED_AClientShowsItsServersSonarAndFallsBackWhenItGoes)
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
    ASSERT_TRUE(r->WaitFor("attempt #5 ping_energy", 10)) << r->Log();
    EXPECT_EQ(unit_run::Hostctl(r->root, std::vector<std::string>{"key", "exit", "tap"}), 0);
  }
  const bool connected = client.WaitFor("set source 0 to NETWORK_CLIENT_STATE_CONNECTED", 15);
  // Twelve pings of the server's stream shown here bring one ping-depth feedback.
  const bool streamed = connected && client.WaitFor("T_N_PING_bHandleDataRecieve: depth ", 15);
  kill(server.Pid(), SIGKILL);
  const size_t killedAt = client.Log().size();
  bool fellBack = false;
  for (int i = 0; streamed && i < 150 && !fellBack; ++i) {
    fellBack = client.Log().find("change source 0 to local", killedAt) != std::string::npos;
    if (!fellBack) usleep(100000);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  ASSERT_TRUE(connected) << client.Log();
  EXPECT_NE(server.Log().find("register 0300007F, source type 0"), std::string::npos);
  ASSERT_TRUE(streamed) << client.Log();
  // Whenever the client finds a bottom in what it shows, it is the server's, not its own.
  for (double d : Depths(client.Log())) {
    if (d > 0) {
      EXPECT_NEAR(d, 10.0, 1.5) << "its own transducer sees 30 m";
    }
  }
  EXPECT_TRUE(fellBack) << client.Log();
  EXPECT_NE(client.Log().find("server 0200007F silent", killedAt), std::string::npos);
  EXPECT_EQ(client.Log().find("runtime error"), std::string::npos);
  EXPECT_EQ(server.Log().find("runtime error"), std::string::npos);
}

}  // namespace
