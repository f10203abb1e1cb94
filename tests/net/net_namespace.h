// The test program's own network namespace: a veth pair, the unit's end named eth0 with
// 127.77.0.1, the other end eth0p with 127.77.0.2 (loopback-range addresses, because where the
// namespace cannot be told from the PC's own the platform allows only those). Entered once, by
// the main thread, before anything looks at the network: every thread made afterwards shares it.
#pragma once

#include <sched.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

namespace net_test {

inline const char UNIT_IP[] = "127.77.0.1";
inline const char PEER_IP[] = "127.77.0.2";

inline bool EnterNamespace()
{
  static const bool ready = unshare(CLONE_NEWNET) == 0 &&
                            system("ip link add eth0 type veth peer name eth0p && ip addr add 127.77.0.1/24 dev eth0 && "
                                   "ip addr add 127.77.0.2/24 dev eth0p && ip link set eth0 up && ip link set eth0p up && "
                                   "ip link set lo up") == 0;
  return ready;
}

// TRUE when this program may make a namespace of its own (asked in a child, which leaves the
// caller's network as it was).
inline bool CanEnterNamespace()
{
  const pid_t pid = fork();
  if (pid == 0) _exit(unshare(CLONE_NEWNET) == 0 ? 0 : 1);
  int status = 1;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace net_test
