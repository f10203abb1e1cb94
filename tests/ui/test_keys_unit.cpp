// The running unit's keypad pressed from outside with korvel-hostctl, as a person would.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    char tmpl[] = "/tmp/ornax-keys-unit-XXXXXX";
    root = mkdtemp(tmpl);
    out = root + ".log";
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

  int Key(const char* name, const char* action) const
  {
    std::string cmd = "KORVEL_HOST_ROOT='" + root + "' " HOSTCTL_BIN " key " + name + " " + action;
    return system(cmd.c_str());
  }

  // The exit status, or -1 when the unit had to be killed after the limit.
  int Wait(int seconds)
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

TEST(KeysUnit, HoldingPowerForThreeSecondsSavesTheSettingsAndPowersOff)
{
  Unit unit({"quit_sec", "30", "nodisclaimer"});
  ASSERT_TRUE(unit.WaitForText("T_QUANDEL_NETWORKING_vMain: LWP ID", 20)) << unit.Log();
  ASSERT_EQ(unit.Key("power", "down"), 0);
  usleep(4000 * 1000);
  ASSERT_EQ(unit.Key("power", "up"), 0);
  EXPECT_EQ(unit.Wait(20), 10) << unit.Log();
  EXPECT_NE(unit.Log().find("KBDTASK exit from file"), std::string::npos) << "the keyboard task powered off";
  struct stat st;
  EXPECT_EQ(stat((unit.root + "/usr/korvel/nvr_entries.dat").c_str(), &st), 0) << "settings written before power-off";
}

TEST(KeysUnit, HostctlRefusesUnknownKeysAndActions)
{
  char tmpl[] = "/tmp/ornax-keys-ctl-XXXXXX";
  std::string root = mkdtemp(tmpl);
  for (const char* args : {"bogus tap", "power hold", "menu", ""}) {
    std::string cmd = "KORVEL_HOST_ROOT='" + root + "' " HOSTCTL_BIN " key " + args + " 2>/dev/null";
    int status = system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << args;
  }
}
