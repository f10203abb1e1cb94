// The unit's start as a process: a seeded data directory and the stand-in processor's scene
// bring it into normal running with one key, and the start-up options choose another state.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Unit {
  std::string root;
  std::string out;
  pid_t pid = -1;

  explicit Unit(std::vector<std::string> args, bool seeded = true)
  {
    char tmpl[] = "/tmp/ornax-startup-unit-XXXXXX";
    root = mkdtemp(tmpl);
    out = root + ".log";
    if (seeded) {
      EXPECT_EQ(Hostctl("seed >/dev/null"), 0);
    }
    bool unshare = system("unshare --net true >/dev/null 2>&1") == 0;
    std::vector<std::string> argv;
    if (unshare) argv = {"/usr/bin/unshare", "--net", "--"};
    argv.push_back(ORNAX_BIN);
    argv.insert(argv.end(), args.begin(), args.end());
    pid = fork();
    if (pid == 0) {
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      close(0);
      setenv("KORVEL_HOST_ROOT", root.c_str(), 1);
      unsetenv("KORVEL_CWD");
      std::vector<char*> cargv;
      for (std::string& a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      execv(cargv[0], cargv.data());
      _exit(99);
    }
  }
  ~Unit()
  {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    std::filesystem::remove_all(root);
    unlink(out.c_str());
  }

  int Hostctl(const std::string& words) const
  {
    std::string cmd = "KORVEL_HOST_ROOT='" + root + "' " HOSTCTL_BIN " " + words;
    return system(cmd.c_str());
  }
  int Key(const char* name) const { return Hostctl(std::string("key ") + name + " tap"); }

  int Wait(int seconds)
  {
    for (int i = 0; i < seconds * 100; ++i) {
      int status;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    return -1;
  }

  bool WaitForText(const std::string& text, int seconds) const
  {
    for (int i = 0; i < seconds * 100; ++i) {
      if (Log().find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }

  std::string Log() const { return ReadFile(out); }
};

}  // namespace

TEST(StartupUnit, SeededUnitWithATransducerReachesNormalRunningOnExit)
{
  Unit unit({"quit_sec", "4", "nodisclaimer"});
  // The transducer is found (six passing test pings) while the splash shows.
  ASSERT_TRUE(unit.WaitForText("attempt #5 ping_energy", 4)) << unit.Log();
  EXPECT_EQ(unit.Key("exit"), 0);
  EXPECT_TRUE(unit.WaitForText("T_STARTUP_vStartSystem: system state 3", 3)) << unit.Log();
  EXPECT_EQ(unit.Wait(6), 4);
  std::string log = unit.Log();
  EXPECT_NE(log.find("Downloaded to Blackfin all 22908 bytes"), std::string::npos);
  EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
  struct stat st;
  ASSERT_EQ(stat((unit.root + "/dev/sonar1").c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 22908);
}

TEST(StartupUnit, StartupOptionsChooseTheState)
{
  // With a transducer the highlight starts on "Normal"; the cursor stops at "System Status".
  struct Case {
    std::vector<const char*> keys;
    const char* state;
  } cases[] = {{{"menu", "south", "east"}, "system state 4"},
               {{"menu", "south", "south", "south", "east"}, "system state 7"}};
  std::vector<std::unique_ptr<Unit>> units;
  for (size_t i = 0; i < 2; ++i)
    units.push_back(std::make_unique<Unit>(std::vector<std::string>{"quit_sec", "4", "nodisclaimer"}));
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(units[i]->WaitForText("attempt #5 ping_energy", 4)) << units[i]->Log();
    for (const char* key : cases[i].keys) EXPECT_EQ(units[i]->Key(key), 0);
  }
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(units[i]->WaitForText(std::string("T_STARTUP_vStartSystem: ") + cases[i].state, 3)) << units[i]->Log();
    EXPECT_EQ(units[i]->Wait(6), 4);
  }
}

TEST(StartupUnit, WithoutATransducerASetUpUnitDemonstratesAndANewOneBurnsIn)
{
  // Outside normal running an early EXIT waits until the splash has shown for 6 s (at most 3 s).
  Unit demo({"quit_sec", "5", "nodisclaimer", "fake_transducer"});
  Unit fresh({"quit_sec", "5", "nodisclaimer"}, false);
  for (Unit* u : {&demo, &fresh}) ASSERT_TRUE(u->WaitForText("T_MENU_vMain: LWP ID", 4)) << u->Log();
  ASSERT_TRUE(fresh.WaitForText("attempt #5 ping_energy", 4)) << fresh.Log();
  for (Unit* u : {&demo, &fresh}) EXPECT_EQ(u->Key("exit"), 0);
  EXPECT_TRUE(demo.WaitForText("T_STARTUP_vStartSystem: system state 6", 4)) << demo.Log();
  EXPECT_TRUE(fresh.WaitForText("T_STARTUP_vStartSystem: system state 2", 4)) << fresh.Log();
  EXPECT_EQ(demo.Log().find("ping_energy"), std::string::npos) << "no test pings with fake_transducer";
  for (Unit* u : {&demo, &fresh}) EXPECT_EQ(u->Wait(6), 4);
}
