// Test support: a child process started from a test program that has threads.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A program's arguments and environment made ready before fork(): the child of a program with
// threads may call only what is safe after a fork (another thread may hold the allocator's or
// the environment's lock at that moment, and a child that takes it waits for ever before its
// exec). The environment is this process's with `set` put in and `drop` taken out.
struct ChildExec {
  explicit ChildExec(std::vector<std::string> argv, const std::map<std::string, std::string>& set = {},
                     std::vector<std::string> drop = {})
      : args(std::move(argv))
  {
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e, name = entry.substr(0, entry.find('='));
      if (!set.count(name) && std::find(drop.begin(), drop.end(), name) == drop.end()) env.push_back(entry);
    }
    for (const auto& [name, value] : set) env.push_back(name + "=" + value);
    for (std::string& a : args) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  ChildExec(const ChildExec&) = delete;  // the pointers below point into the strings
  ChildExec& operator=(const ChildExec&) = delete;
  // In the child: replaces it with the program (looked for on PATH when its name has no '/'),
  // or ends it with `failed`.
  [[noreturn]] void Exec(int failed = 99) const
  {
    execvpe(argp[0], argp.data(), envp.data());
    _exit(failed);
  }
  std::vector<std::string> args, env;
  std::vector<char*> argp, envp;
};

// A program run beside the test (a fake peer), killed and reaped with the test whatever its
// outcome; pid is -1 when the fork failed.
struct ChildProcess {
  pid_t pid = -1;
  explicit ChildProcess(const std::vector<std::string>& argv)
  {
    const ChildExec exec(argv);
    pid = fork();
    if (pid == 0) exec.Exec(127);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess()
  {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};
