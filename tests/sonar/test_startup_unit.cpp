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

  explicit Unit(std::vector<std::string> args)
  {
    char tmpl[] = "/tmp/ornax-startup-unit-XXXXXX";
    root = mkdtemp(tmpl);
    out = root + ".log";
    EXPECT_EQ(Hostctl("seed >/dev/null"), 0);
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

TEST(StartupUnit, StartupOptionsChooseTheSimulator)
{
  Unit unit({"quit_sec", "4", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitForText("attempt #5 ping_energy", 4)) << unit.Log();
  // With a transducer the highlight starts on "Normal": down to "Simulator", right selects.
  EXPECT_EQ(unit.Key("menu"), 0);
  EXPECT_EQ(unit.Key("south"), 0);
  EXPECT_EQ(unit.Key("east"), 0);
  EXPECT_TRUE(unit.WaitForText("T_STARTUP_vStartSystem: system state 4", 3)) << unit.Log();
  EXPECT_EQ(unit.Wait(6), 4);
}
