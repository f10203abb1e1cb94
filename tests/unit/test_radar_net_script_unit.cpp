// scripts/radar-net.sh as written, run twice side by side under names of the test's own: each
// network's radar stand-in answers on its own network, a name in use is refused and leaves its
// network standing, one network taken down leaves the other running, and in the first a unit
// started in NAME-unit finds the radar while a second unit, in NAME-unit2, joins it as a radar
// client.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "net_bridge.h"
#include "source_path.h"
#include "temp_dir.h"
#include "unit_run.h"

namespace {

const std::string kScript = source_path::Source(ORNAX_FIXTURES_DIR) + "/../../scripts/radar-net.sh";

// The script with these arguments, on this build's stand-in: its output, *ok its success.
std::string Script(const std::string& args, bool* ok)
{
  return net_bridge::Run("ORNAX_BUILD=" + unit_run::BuildDir() + " bash " + kScript + " " + args + " 2>&1", ok);
}

std::string Namespaces() { return net_bridge::Run("ip netns list | awk '{print $1}'"); }
bool HasNamespace(const std::string& ns) { return ("\n" + Namespaces()).find("\n" + ns + "\n") != std::string::npos; }

// The pids of the processes in a named namespace.
std::string Pids(const std::string& ns) { return net_bridge::Run("ip netns pids " + ns + " 2>/dev/null"); }

// The radar's answer to its status query, asked from the namespace's own socket, in hexadecimal.
std::string StatusAnswer(const std::string& ns)
{
  return net_bridge::Run("ip netns exec " + ns +
                         " sh -c 'printf \"\\046\\232\\021\\015\" | timeout 10 socat -t3 - UDP:10.0.0.2:10001' | od -An -tx1 | tr -d '\\n'");
}
const char kAnswer[] = " 23 9a 01 00 00";

// The process has ended (gone, or left for its parent to collect).
bool Ended(pid_t pid)
{
  const std::string stat = unit_run::ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const size_t end = stat.rfind(')');
  return stat.empty() || (end != std::string::npos && stat.compare(end, 3, ") Z") == 0);
}

// A unit started in a named namespace, with a host root of its own, its address eth0's (as on
// the board); killed and its root removed at the end.
struct NamespaceUnit {
  std::string root;
  pid_t pid = -1;
  explicit NamespaceUnit(const std::string& ns)
  {
    root = test_support::MakeTempDir("ornax-radar-net");
    if (unit_run::Hostctl(root, "seed SSEN=1 SSTS=1 SSFB=31 SENU=1 >/dev/null") != 0) return;
    const std::string out = net_bridge::Run(
        "mkdir -p " + root + "/dev && echo 'transducer=1 depth_m=10 noise=20' >" + root + "/dev/sonar2 && ip netns exec " + ns +
        " env -u KORVEL_CWD -u DISPLAY -u WAYLAND_DISPLAY -u KORVEL_UNIT_ADDRESS KORVEL_HOST_ROOT=" + root + " " +
        unit_run::BuildDir() + "/ornax quit_sec 400 nodisclaimer </dev/null >" + root + ".log 2>&1 & echo pid=$!");
    if (out.find("pid=") != std::string::npos) pid = (pid_t)atoi(out.c_str() + out.find("pid=") + 4);
  }
  ~NamespaceUnit()
  {
    if (pid > 0) kill(pid, SIGKILL);
    test_support::RemoveTree(root);
    remove((root + ".log").c_str());
  }
  std::string Item(const std::string& item) const { return unit_run::Status(root, item)[item]; }
};

// A network of the script's, taken down at the end if the case left it up.
struct Network {
  std::string name;
  explicit Network(std::string n) : name(std::move(n)) {}
  ~Network()
  {
    bool ok = false;
    if (HasNamespace(name + "-hub")) Script("down " + name, &ok);
  }
};

}  // namespace

TEST(RadarNetScriptUnit, TwoNetworksSideBySideEachWithItsRadarAndAClientUnitJoins)
{
  if (geteuid() != 0 || !unit_run::Built("ornax") || !unit_run::Built("korvel-hostctl") ||
      !unit_run::Built("ornax-radar-standin") || net_bridge::Run("command -v ip; command -v socat").find("socat") == std::string::npos)
    GTEST_SKIP() << "not root, or the unit, the stand-in, ip or socat missing";
  test_support::TempDir logs("radar-net");
  const std::string id = "ornax-t" + std::to_string(getpid());
  Network a(id + "a"), b(id + "b");
  bool ok = false;
  const std::string upA = Script("up --name " + a.name + " --units 2 --log " + logs.path() + "/a.log", &ok);
  ASSERT_TRUE(ok) << upA;
  const std::string upB = Script("up --name " + b.name + " --log " + logs.path() + "/b.log", &ok);
  ASSERT_TRUE(ok) << upB;
  for (const char* ns : {"a-hub", "a-radar", "a-unit", "a-unit2", "b-hub", "b-radar", "b-unit"})
    EXPECT_TRUE(HasNamespace(id + ns)) << ns << ": " << Namespaces();
  EXPECT_FALSE(HasNamespace(id + "b-unit2"));
  const std::string radarA = Pids(a.name + "-radar");
  ASSERT_FALSE(radarA.empty());
  ASSERT_FALSE(Pids(b.name + "-radar").empty());
  EXPECT_EQ(StatusAnswer(a.name + "-unit"), kAnswer);
  EXPECT_EQ(StatusAnswer(b.name + "-unit"), kAnswer);

  // The name in use is refused, its network left as it was.
  const std::string again = Script("up --name " + a.name, &ok);
  EXPECT_FALSE(ok) << again;
  EXPECT_NE(again.find("in use"), std::string::npos) << again;
  EXPECT_EQ(Pids(a.name + "-radar"), radarA);

  {
    // The first network's master finds its radar and the second unit mirrors it.
    NamespaceUnit master(a.name + "-unit"), client(a.name + "-unit2");
    ASSERT_GT(master.pid, 0);
    ASSERT_GT(client.pid, 0);
    EXPECT_TRUE(unit_run::Within(150, [&] { return master.Item("CRSE") == "3" && master.Item("SRMC") == "10"; }))
        << master.Item("CRSE") << " " << master.Item("SRMC");
    EXPECT_TRUE(unit_run::Within(120, [&] { return client.Item("CRSE") == "3" && client.Item("SRMC") == "10"; }))
        << client.Item("CRSE") << " " << client.Item("SRMC");

    // The second network taken down: gone, the first one's radar still there.
    const std::string downB = Script("down " + b.name, &ok);
    EXPECT_TRUE(ok) << downB;
    for (const char* ns : {"b-hub", "b-radar", "b-unit"}) EXPECT_FALSE(HasNamespace(id + ns)) << ns;
    EXPECT_EQ(Pids(a.name + "-radar"), radarA);
    EXPECT_EQ(StatusAnswer(a.name + "-unit"), kAnswer);
    EXPECT_EQ(master.Item("CRSE"), "3");
  }

  const std::string downA = Script("down " + a.name, &ok);
  EXPECT_TRUE(ok) << downA;
  EXPECT_EQ(Namespaces().find(id), std::string::npos) << Namespaces();
  EXPECT_TRUE(unit_run::Within(10, [&] { return Ended((pid_t)atoi(radarA.c_str())); })) << "the stand-in still runs";
}
