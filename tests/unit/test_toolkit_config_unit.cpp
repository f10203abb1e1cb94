// A start on a PC reads no Qt configuration of the PC's system: traced (strace, file calls), the
// unit loads its Qt platform plugin but opens neither the system's logging rules
// (/usr/share/qt6/qtlogging.ini) nor a qt.conf or qt6.conf beside the program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "temp_dir.h"
#include "unit_run.h"

TEST(ToolkitConfigUnit, AStartReadsNoQtConfigurationOfThePCsSystem)
{
  if (!unit_run::Built("ornax")) GTEST_SKIP() << "unit not built";
  if (system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no strace";
  test_support::TempDir root("ornax-qtconf");
  root.AlsoRemove(".trace");
  root.AlsoRemove(".log");
  ASSERT_EQ(unit_run::Hostctl(root.path(), "seed >/dev/null"), 0);
  const std::string trace = root.path() + ".trace", log = root.path() + ".log";
  const ChildExec exec = unit_run::HeadlessChild(
      {"strace", "-f", "-e", "trace=file", "-o", trace, unit_run::BuildDir() + "/ornax", "quit_sec", "120", "nodisclaimer"},
      root.path());
  const pid_t pid = fork();
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    close(0);
    exec.Exec();
  }
  ASSERT_GT(pid, 0);
  // Qt is started once its platform plugin is loaded; its configuration is read before.
  const bool started = unit_run::Within(120, [&] { return unit_run::ReadAll(trace).find("/platforms/libq") != std::string::npos; });
  // the unit ended as a user ends it (its pid begins the trace's lines), then strace with it
  const pid_t unit = (pid_t)atoi(unit_run::ReadAll(trace).c_str());
  if (unit > 0) kill(unit, SIGTERM);
  EXPECT_EQ(unit_run::WaitExit(pid, 60), 2) << "a clean stop";
  ASSERT_TRUE(started) << unit_run::ReadAll(log).substr(0, 3000);
  std::istringstream lines(unit_run::ReadAll(trace));
  std::string seen;
  for (std::string line; std::getline(lines, line);)
    if (line.find("/usr/share/qt6/qtlogging.ini") != std::string::npos || line.find("/qt.conf\"") != std::string::npos ||
        line.find("/qt6.conf\"") != std::string::npos)
      seen += line + "\n";
  EXPECT_EQ(seen, "");
}
