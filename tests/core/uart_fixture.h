// Test support for the serial ports: pseudo-terminals standing in for the board's lines.
// The slave end is linked under the host root where the unit looks for the device; the test
// writes the master to send bytes to the unit and reads it for what the unit sends.
#pragma once

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "temp_dir.h"

namespace uart_test {

struct Pty {
  int master = -1;
  int slave = -1;  // kept open: the line's settings stay readable through it
  std::string slaveName;

  // Opens a pair and links the slave as root + boardPath ("/dev/ttyO3").
  bool Open(const std::string& root, const char* boardPath)
  {
    char name[128];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return false;
    slaveName = name;
    std::string link = root + boardPath;
    unlink(link.c_str());
    return symlink(name, link.c_str()) == 0;
  }

  void Close()
  {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
    master = slave = -1;
  }

  bool Write(const std::string& bytes) const
  {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(master, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += (size_t)n;
    }
    return true;
  }

  // Up to n bytes that arrive within the time limit: a line that never falls silent still
  // returns by then.
  std::string Read(size_t n, int limitMs = 2000) const
  {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    std::string got;
    while (got.size() < n) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      struct pollfd p = {master, POLLIN, 0};
      if (left < 0 || poll(&p, 1, (int)left) <= 0) break;
      char buf[512];
      ssize_t r = read(master, buf, std::min(sizeof buf, n - got.size()));
      if (r <= 0) break;
      got.append(buf, (size_t)r);
    }
    return got;
  }

  // Bytes written to the master and not yet read by the far end.
  int Pending() const
  {
    int n = 0;
    return ioctl(slave, FIONREAD, &n) == 0 ? n : -1;
  }

  struct termios Settings() const
  {
    struct termios t = {};
    tcgetattr(slave, &t);
    return t;
  }

  bool IsRaw() const
  {
    struct termios t = Settings();
    return t.c_lflag == 0 && t.c_iflag == 0 && t.c_oflag == 0 && (t.c_cflag & CSIZE) == CS8 &&
           (t.c_cflag & CREAD) && (t.c_cflag & CLOCAL);
  }

  speed_t Speed() const
  {
    struct termios t = Settings();
    return cfgetospeed(&t);
  }
};

// Polls (bounded) until cond holds.
template <typename Cond>
bool WaitUntil(Cond cond, int limitMs = 10000)
{
  for (int i = 0; i < limitMs; i++) {
    if (cond()) return true;
    usleep(1000);
  }
  return cond();
}

}  // namespace uart_test
