// Network namespaces of the net tests, and the processes of the units in them.
// The test program's own namespace: a veth pair, the unit's end named eth0 with 127.77.0.1, the
// other end eth0p with 127.77.0.2 (loopback-range addresses, because where the namespace cannot
// be told from the PC's own the platform allows only those). Entered once, by the main thread,
// before anything looks at the network: every thread made afterwards shares it.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "hp_udp.h"

namespace net_test {

inline const char UNIT_IP[] = "127.77.0.1";
inline const char PEER_IP[] = "127.77.0.2";

// Loopback-range addresses cross a veth pair only where both ends route them.
inline const char ROUTE_LOCALNET[] = "sysctl -qw net.ipv4.conf.all.route_localnet=1 net.ipv4.conf.eth0.route_localnet=1";

// The descriptors this process holds open (a socket kept past its use shows here).
inline int OpenDescriptors()
{
  int n = 0;
  DIR* d = opendir("/proc/self/fd");
  while (d && readdir(d)) ++n;
  if (d) closedir(d);
  return n;
}

// TRUE once the interface has its carrier: the kernel raises a veth end's IFF_RUNNING a moment
// after both ends are up, later on a loaded machine.
inline bool WaitRunning(const char* name, int ms = 20000)
{
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  bool running = false;
  for (int waited = 0; s >= 0 && !running && waited <= ms; waited += 5) {
    struct ifreq r = {};
    strncpy(r.ifr_name, name, IFNAMSIZ - 1);
    running = ioctl(s, SIOCGIFFLAGS, &r) == 0 && (r.ifr_flags & IFF_RUNNING);
    if (!running) usleep(5000);
  }
  if (s >= 0) close(s);
  return running;
}

// The calling thread (once for the process) into a namespace of its own without interfaces:
// the platform settles its network rules at its first question for the whole process, so a
// program whose cases ask before they make eth0 with EnterNamespace leaves the PC's own
// namespace first. False when no namespace can be made.
inline bool LeavePcsNamespace()
{
  static const bool left = unshare(CLONE_NEWNET) == 0;
  return left;
}

inline bool EnterNamespace()
{
  static const bool ready = unshare(CLONE_NEWNET) == 0 &&
                            system("ip link add eth0 type veth peer name eth0p && ip addr add 127.77.0.1/24 dev eth0 && "
                                   "ip addr add 127.77.0.2/24 dev eth0p && ip link set eth0 up && ip link set eth0p up && "
                                   "ip link set lo up") == 0 &&
                            WaitRunning("eth0");
  return ready;
}

// The calling thread without a network while Enter holds, for cases of the unit before its
// first address: in the namespace EnterNamespace made, which an earlier suite of the program may
// have entered for good, eth0 has one. The thread goes to a namespace of its own without
// interfaces and Leave brings it back. The PC's own namespace is never left: there the platform
// takes no address anyway, and a thread brought back to it would find the platform's rules
// already settled for a namespace of the tests' own.
class Unplugged {
 public:
  // False when the thread has a network still (a namespace could not be made).
  bool Enter()
  {
    if (HP_UDP_bThreadInPcsNamespace()) return true;
    back_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (back_ >= 0 && unshare(CLONE_NEWNET) == 0) return true;
    Leave();
    return false;
  }
  // False when the thread could not go back (it stays without a network).
  bool Leave()
  {
    if (back_ < 0) return true;
    const bool back = setns(back_, CLONE_NEWNET) == 0;
    close(back_);
    back_ = -1;
    return back;
  }

 private:
  int back_ = -1;
};

// TRUE when this program may make a namespace of its own (asked in a child, which leaves the
// caller's network as it was).
inline bool CanEnterNamespace()
{
  const pid_t pid = fork();
  if (pid == 0) _exit(unshare(CLONE_NEWNET) == 0 ? 0 : 1);
  int status = 1;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A child process that runs child(), which ends the process, and dies with this one, however
// the case ends (it exits 90 at once when this process is already gone): its id, or -1.
template <typename Child>
pid_t StartChild(Child child)
{
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(90);
    child();
    _exit(127);
  }
  return pid;
}

// A child stopped and waited for (none for an id below 1).
inline void Stop(pid_t pid)
{
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// Two units, one network namespace each, joined by a veth pair: eth0 with unitIp here and eth0
// with peerIp in a child process, which runs peer() and exits with its result (or dies with this
// process). Loopback-range addresses cross the pair because both namespaces route them. Call it
// from the main thread before any other thread exists (the child keeps only the calling
// thread); this process moves to a namespace of its own first. Returns the child's id, or -1
// when namespaces cannot be made here.
template <typename Peer>
pid_t StartPeerUnit(const char* unitIp, const char* peerIp, Peer peer)
{
  if (unshare(CLONE_NEWNET) != 0 || system("ip link add eth0 type veth peer name eth0p") != 0) return -1;
  int toChild[2], toParent[2];
  if (pipe(toChild) != 0 || pipe(toParent) != 0) return -1;
  char byte = 0;
  const pid_t child = StartChild([&] {
    if (unshare(CLONE_NEWNET) != 0) _exit(90);
    if (write(toParent[1], &byte, 1) != 1 || read(toChild[0], &byte, 1) != 1 || byte != 1) _exit(91);
    const std::string up = std::string("ip link set eth0p name eth0 && ") + ROUTE_LOCALNET + " && ip addr add " + peerIp +
                           "/24 dev eth0 && ip link set eth0 up && ip link set lo up";
    if (system(up.c_str()) != 0) _exit(92);
    _exit(peer());
  });
  if (child < 0) return -1;
  const std::string move = "ip link set eth0p netns " + std::to_string(child);
  const std::string up =
      std::string(ROUTE_LOCALNET) + " && ip addr add " + unitIp + "/24 dev eth0 && ip link set eth0 up && ip link set lo up";
  const bool ready = read(toParent[0], &byte, 1) == 1 && system(move.c_str()) == 0 && system(up.c_str()) == 0;
  byte = ready ? 1 : 0;
  const bool told = write(toChild[1], &byte, 1) == 1;
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
  if (!ready || !told) {
    kill(child, SIGKILL);
    return -1;
  }
  return child;
}

}  // namespace net_test
