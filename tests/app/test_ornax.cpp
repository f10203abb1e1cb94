// The unit as a process: its first line, its exit statuses and where it may write.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Network traffic of the unit stays inside a namespace of its own where the system allows it.
bool haveUnshare()
{
  // -1 means not asked yet. The answer is kept, so the shell is started once for the whole test
  // program.
  static int ok = -1;
  if (ok < 0) ok = system("unshare --net true >/dev/null 2>&1") == 0;
  return ok == 1;
}

// One run of the unit in a child process, with a fresh host root and a log file beside it. The
// constructor returns as soon as the child is forked; wait then collects the exit status and reaps
// the child, so it is called once, at the end.
struct UnitProcess {
  std::string root;
  std::string out;
  pid_t pid = -1;

  explicit UnitProcess(std::vector<std::string> args)
  {
    // mkdtemp writes the final name into this buffer, so it must be an array and not a literal.
    char tmpl[] = "/tmp/ornax-run-XXXXXX";
    root = mkdtemp(tmpl);
    out = root + ".log";
    std::vector<std::string> argv;
    // The double dash ends unshare's own options; what follows is the unit and its words.
    if (haveUnshare()) argv = {"/usr/bin/unshare", "--net", "--"};
    argv.push_back(ORNAX_BIN);
    argv.insert(argv.end(), args.begin(), args.end());
    pid = fork();
    if (pid == 0) {
      int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Both streams share one open file, so their output lands in the log without overwriting
      // each other.
      dup2(fd, 1);
      dup2(fd, 2);
      close(0);  // as under CI: no standard input
      setenv("KORVEL_HOST_ROOT", root.c_str(), 1);
      unsetenv("KORVEL_CWD");
      std::vector<char*> cargv;
      // The pointers refer to the child's own copy of argv, and execv needs the null at the end.
      for (std::string& a : argv) cargv.push_back(a.data());
      cargv.push_back(nullptr);
      execv(cargv[0], cargv.data());
      // Reached only when execv fails. _exit skips the exit handlers inherited from the test
      // program, and 99 is none of the statuses the tests expect.
      _exit(99);
    }
  }

  // The exit status, or -1 when the process had to be killed after the limit.
  int wait(int seconds)
  {
    // A hundred polls of 10 ms make a second, so a limit of 30 means 3000 polls.
    for (int i = 0; i < seconds * 100; ++i) {
      int status;
      // Death by a signal is reported as 128 plus its number, as shells do: SIGKILL, 9, gives 137.
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      usleep(10000);
    }
    kill(pid, SIGKILL);
    // A blocking wait after the kill, so that no zombie is left.
    waitpid(pid, nullptr, 0);
    return -1;
  }

  bool waitForText(const std::string& text, int seconds)
  {
    for (int i = 0; i < seconds * 100; ++i) {
      // The log is read anew on each poll, so a line only half written now is found on a later
      // one.
      if (log().find(text) != std::string::npos) return true;
      usleep(10000);
    }
    return false;
  }

  std::string log() const { return readFile(out); }
};

}  // namespace

TEST(Ornax, QuitTimeStopsTheUnitWithFourAfterTheDumps)
{
  UnitProcess run({"quit_sec", "2", "nodisclaimer"});
  EXPECT_EQ(run.wait(30), 4);
  std::string log = run.log();
  std::string first = log.substr(0, log.find('\n'));
  // The cut is made before the newline, so the carriage return is still there to be matched.
  EXPECT_NE(first.find(" 74 MAINTHREAD ORNAX7_CHIRP_GPS_ETH start\r"), std::string::npos) << first;
  EXPECT_NE(log.find("T_STARTUP_vMain: LWP ID"), std::string::npos);
  EXPECT_NE(log.find("T_QUANDEL_NETWORKING_vMain: LWP ID"), std::string::npos) << "the last task of the start order ran";
  EXPECT_NE(log.find("task information (74 total)"), std::string::npos);
  EXPECT_NE(log.find("quit seconds expired"), std::string::npos);
  EXPECT_NE(log.find("exit from file ./Working/LSVC/l_utils line #314 status 4"), std::string::npos);
  struct stat st;
  EXPECT_EQ(stat((run.root + "/usr/korvel").c_str(), &st), 0) << "data directory under the host root";
}

TEST(Ornax, BadCommandLinesStopWithOne)
{
  // task_flush is a valid word, but it also switches off the start-up task, and the unit refuses
  // to run without it.
  struct Case {
    std::vector<std::string> args;
    const char* text;
  } cases[] = {
      {{"bogus"}, "invalid argument bogus"},
      {{"quit_sec"}, "specifier required for argument quit_sec"},
      {{"task_flush"}, "start-up task disabled"},
  };
  for (const Case& c : cases) {
    UnitProcess run(c.args);
    EXPECT_EQ(run.wait(20), 1) << c.args[0];
    EXPECT_NE(run.log().find(c.text), std::string::npos) << run.log();
  }
}

TEST(Ornax, TerminationSignalStopsWithTwo)
{
  UnitProcess run({"quit_sec", "60"});
  // The signal is sent only once the last task of the start order runs, so it meets a unit that is
  // fully up.
  ASSERT_TRUE(run.waitForText("T_QUANDEL_NETWORKING_vMain: LWP ID", 20)) << run.log();
  // unshare execs the unit itself, so the pid is the unit's.
  kill(run.pid, SIGTERM);
  // The two waits come to 40 seconds at most, less than the quit time of 60, so the quit timer
  // cannot be what ends the unit.
  EXPECT_EQ(run.wait(20), 2) << run.log();
  EXPECT_NE(run.log().find("status 2"), std::string::npos);
}

TEST(Ornax, WatchdogStopsASilentUnitWithThree)
{
  // The quit time lies beyond the 30 seconds waited below, so the watchdog has to end the unit
  // first.
  UnitProcess run({"debug_sec", "1", "quit_sec", "60"});
  EXPECT_EQ(run.wait(30), 3) << run.log();
  EXPECT_NE(run.log().find("after sleep"), std::string::npos);
}
