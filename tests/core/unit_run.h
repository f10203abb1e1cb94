// Test support: the built unit and korvel-hostctl run as processes on a host root of the
// test's own. The programs are found in the build directory three levels above the test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace unit_run {

inline std::string BuildDir()
{
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string path(exe, n > 0 ? (size_t)n : 0);
  for (int i = 0; i < 3 && !path.empty(); i++) path = path.substr(0, path.rfind('/'));  // build/tests/core/<exe>
  return path;
}

inline bool Built(const char* program) { return access((BuildDir() + "/" + program).c_str(), X_OK) == 0; }

inline std::string ReadAll(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Network traffic of the unit stays inside a namespace of its own where the system allows it.
inline bool HaveUnshare()
{
  static int ok = -1;
  if (ok < 0) ok = system("unshare --net true >/dev/null 2>&1") == 0;
  return ok == 1;
}

// Starts build/ornax with root as its host root and its output in log; the pid is the unit's.
inline pid_t StartUnit(const std::string& root, const std::string& log, std::vector<std::string> args)
{
  std::vector<std::string> argv;
  if (HaveUnshare()) argv = {"/usr/bin/unshare", "--net", "--"};
  argv.push_back(BuildDir() + "/ornax");
  argv.insert(argv.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    close(0);  // as under CI: no standard input
    setenv("KORVEL_HOST_ROOT", root.c_str(), 1);
    unsetenv("KORVEL_CWD");
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    execv(cargv[0], cargv.data());
    _exit(99);
  }
  return pid;
}

// The exit status, or -1 when the process had to be killed after the limit.
inline int WaitExit(pid_t pid, int seconds)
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

// Runs korvel-hostctl on root with its error output discarded: its exit status.
inline int Hostctl(const std::string& root, std::vector<std::string> args)
{
  std::string tool = BuildDir() + "/korvel-hostctl";
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    setenv("KORVEL_HOST_ROOT", root.c_str(), 1);
    std::vector<char*> argv{tool.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(99);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace unit_run
