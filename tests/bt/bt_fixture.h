// Test support of the Bluetooth driver: a host root whose dev/bt stand-ins the test plays the
// phone on (its sockets, SDP answers, agent and client lines, management events), and a
// btsnoop capture that tshark dissects.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dd_bluetooth.h"
#include "empty_database.h"
#include "h_database.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "temp_dir.h"
#include "test_wait.h"

namespace bt_test {

inline const char kPhone[] = "AA:BB:CC:DD:EE:FF";
// kPhone as the Bluetooth task keeps it: high word bytes 4 and 5, low word bytes 0 to 3.
inline const U64 kPhoneMac = 0xAABBCCDDEEFFull;

// One host root per test program (the driver's threads outlive a case); a short path keeps the
// stand-in sockets' paths within their 107 bytes. A death test's child, a new start of the
// program, takes its parent's root (ORNAX_BT_TEST_ROOT), so the parent reads what it wrote.
inline const std::string& Root()
{
  static const std::string* root = [] {
    const char* given = getenv("ORNAX_BT_TEST_ROOT");
    auto* r = new std::string(given != nullptr && given[0] != 0 ? given : test_support::MakeTempDir("r"));
    setenv("ORNAX_BT_TEST_ROOT", r->c_str(), 1);  // still one thread: the service layer starts below
    HP_SetRootWithTree(r->c_str());
    lsvc_test::InitServiceLayer();
    db_test::EmptyDatabase();
    return r;
  }();
  return *root;
}

inline std::string Bt(const std::string& rel) { return Root() + "/dev/bt/" + rel; }

inline void WriteFile(const std::string& path, const std::string& text)
{
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline long long NowMs()
{
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

inline bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// The journalled commands, one a line, without their times.
inline std::vector<std::string> Journal()
{
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(Root() + "/tmp/host-commands.log"));
  for (std::string line; std::getline(in, line);) {
    size_t sp = line.find(' ');
    lines.push_back(sp == std::string::npos ? line : line.substr(sp + 1));
  }
  return lines;
}

inline bool JournalHas(const std::string& text)
{
  for (const std::string& l : Journal())
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// The address of a socket file, reached through its open directory (/proc/self/fd/N/name) as
// the unit's seam does, since the tests' roots lie too deep for sun_path.
struct UnixAddr {
  explicit UnixAddr(const std::string& path)
  {
    const size_t slash = path.rfind('/');
    dirFd = open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    sa.sun_family = AF_UNIX;
    snprintf(sa.sun_path, sizeof sa.sun_path, "/proc/self/fd/%d%s", dirFd, path.c_str() + slash);
  }
  ~UnixAddr()
  {
    if (dirFd >= 0) close(dirFd);
  }
  UnixAddr(const UnixAddr&) = delete;
  UnixAddr& operator=(const UnixAddr&) = delete;
  sockaddr* addr() { return (sockaddr*)&sa; }
  sockaddr_un sa = {};
  int dirFd = -1;
};

// The phone's side of an RFCOMM channel: a listening socket at rfcomm/ADDR.C.
class PhoneChannel {
 public:
  PhoneChannel(const char* addr, int channel) : path_(Bt("rfcomm/" + std::string(addr) + "." + std::to_string(channel)))
  {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    UnixAddr a(path_);
    unlink(path_.c_str());
    EXPECT_EQ(bind(fd_, a.addr(), sizeof a.sa), 0);
    EXPECT_EQ(listen(fd_, 4), 0);
  }
  ~PhoneChannel()
  {
    if (link_ >= 0) close(link_);
    close(fd_);
    unlink(path_.c_str());
  }
  // Waits for the unit to connect: true with the link kept.
  bool Accept(int ms = 20000)
  {
    pollfd p = {fd_, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return false;
    if (link_ >= 0) close(link_);
    link_ = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    return link_ >= 0;
  }
  // What the unit wrote within ms (one read), or "".
  std::string Read(int ms = 20000)
  {
    pollfd p = {link_, POLLIN, 0};
    if (poll(&p, 1, ms) != 1) return "";
    char buf[512];
    ssize_t n = read(link_, buf, sizeof buf);
    return n > 0 ? std::string(buf, (size_t)n) : "";
  }
  void Send(const std::string& text) { ASSERT_EQ(write(link_, text.data(), text.size()), (ssize_t)text.size()); }
  int Link() const { return link_; }
  void Hangup()
  {
    close(link_);
    link_ = -1;
  }

 private:
  std::string path_;
  int fd_ = -1;
  int link_ = -1;
};

// The lines of a captured log that hold `what`: each must be short and printable, as a peer's
// bytes are logged (cut to a bound, escaped); false when there is none.
inline bool PeerLinesLoggedBounded(const std::string& log, const std::string& what)
{
  std::istringstream in(log);
  int found = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(what) == std::string::npos) continue;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the log's own line end
    found++;
    EXPECT_LT(line.size(), 300u) << line.substr(0, 600);
    for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << (int)c << " in " << line.substr(0, 600);
  }
  return found > 0;
}

// Writes text into one of the unit's FIFOs (mgmt, agent.out, map).
inline void WriteFifo(const char* name, const std::string& bytes)
{
  int fd = open(Bt(name).c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), (ssize_t)bytes.size());
  close(fd);
}

// A management event as the kernel frames it.
inline std::string MgmtEvent(U16 code, const std::vector<U8>& params)
{
  std::string e;
  for (U16 v : {code, (U16)0, (U16)params.size()}) {
    e += (char)(v & 0xFF);
    e += (char)(v >> 8);
  }
  e.append(params.begin(), params.end());
  return e;
}

// Reads the unit's agent.in FIFO (what it wrote to the agent) until it holds text.
class AgentInput {
 public:
  AgentInput() { fd_ = open(Bt("agent.in").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
  ~AgentInput() { close(fd_); }
  bool WaitFor(const std::string& text, int ms = 20000)
  {
    return test_support::Eventually(
        [&] {
          char buf[256];
          ssize_t n;
          while ((n = read(fd_, buf, sizeof buf)) > 0) seen_.append(buf, (size_t)n);
          size_t at = seen_.find(text);
          if (at == std::string::npos) return false;
          seen_.erase(0, at + text.size());
          return true;
        },
        ms);
  }

 private:
  int fd_;
  std::string seen_;
};

inline std::vector<U8> FromHex(const std::string& hex)
{
  std::vector<U8> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back((U8)std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// A btsnoop capture (H4 framing) of the given packets: {received?, bytes}.
inline void WriteBtsnoop(const std::string& path, const std::vector<std::pair<bool, std::vector<U8>>>& packets)
{
  std::string f("btsnoop\0", 8);
  auto be32 = [&](U32 v) {
    for (int s = 24; s >= 0; s -= 8) f += (char)(v >> s);
  };
  be32(1);
  be32(1002);
  U64 ts = 0x00E03AB44A676000ull;
  for (const auto& [received, bytes] : packets) {
    be32((U32)bytes.size());
    be32((U32)bytes.size());
    be32((received ? 1u : 0u) | (bytes[0] == 0x01 ? 2u : 0u));
    be32(0);
    for (int s = 56; s >= 0; s -= 8) f += (char)(ts >> s);
    ts += 1000;
    f.append(bytes.begin(), bytes.end());
  }
  WriteFile(path, f);
}

// tshark's verbose dissection of a capture.
inline std::string Tshark(const std::string& capture)
{
  std::string cmd = "tshark -r '" + capture + "' -V 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  return out;
}

}  // namespace bt_test
