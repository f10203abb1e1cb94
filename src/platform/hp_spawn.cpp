/*
 * Runs argv[0], taken as a path without a PATH search, in the caller's environment, then waits for
 * it or returns its pid.
 */
#include "hp_spawn.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int HP_Spawn(char* const argv[], bool wait, int* stdoutFd)
{
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeFd[2] = {-1, -1};
  if (stdoutFd && pipe2(pipeFd, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    *stdoutFd = pipeFd[0];
  }
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copy; while the parent held this one, a reader of the pipe would never
  // reach end of file.
  if (pipeFd[1] >= 0) close(pipeFd[1]);
  if (rc != 0) {
    if (pipeFd[0] >= 0) close(pipeFd[0]);
    if (stdoutFd) *stdoutFd = -1;
    return wait ? 127 << 8 : -1;
  }
  if (!wait) return pid;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}
