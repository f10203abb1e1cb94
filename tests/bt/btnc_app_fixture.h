// The phone app's side of the app serial-port server: the test connects to the unit's app
// channel as an Android phone, sends chunks and reads the NUL-ended replies; the Bluetooth task's
// part (draining the queue) runs in a thread of the fixture.
#pragma once

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <atomic>
#include <regex>
#include <stdexcept>
#include <thread>

#include "bt_fixture.h"
#include "dd_bluetooth_int.h"
#include "u_btnc_json.h"

namespace bt_test {

// The RFCOMM channel named by the last registered app record in the host's record journal.
inline int AppRecordChannel()
{
  std::istringstream in(ReadFile(Bt("records.log")));
  int channel = -1;
  static const std::regex app("reg [0-9a-f]+ .*c17dbf5c1d0241bfbde3d92f7a381700.*");
  static const std::regex rfcomm("19000308([0-9a-f]{2})");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.find(" unreg ") == std::string::npos && std::regex_search(line, app) && std::regex_search(line, m, rfcomm))
      channel = std::stoi(m[1].str(), nullptr, 16);
  }
  return channel;
}

// Python's json view of a reply: its members in order, as "name=value" with repr'd values.
inline std::string PythonView(const std::string& reply)
{
  std::string path = Root() + "/tmp/reply.json";
  WriteFile(path, reply);
  std::string cmd =
      "python3 -c \"import json,sys; d=json.loads(open(sys.argv[1]).read()); "
      "print(' '.join('%s=%r' % kv for kv in d.items()))\" '" + path + "'";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  if (p) pclose(p);
  unlink(path.c_str());
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class BtncJson : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    DD_BLUETOOTH_vSetTimeDivisorForTest(20);
    g_ddBt.phoneStillConnected = 1;
    DD_BT_vSetPairedPhone(kPhone);  // the phone paired with the unit
    // The Bluetooth task's part: drain the queue the driver fills.
    consumer_ = std::thread([this] {
      while (!stop_) {
        T_BTNC_vHandleRxJson();
        usleep(5000);
      }
    });
    DD_BT_vStartThread("fsp", DD_Bluetooth_StartAndroidProfile, nullptr);
    ASSERT_TRUE(test_support::Eventually([] { return g_ddBt.listeningFsp.load() == 1 && AppRecordChannel() > 0; }));
    BeforeThePhone();
    fd_ = Dial(kPhone);
    ASSERT_TRUE(test_support::Eventually([] { return g_ddBt.fspRunning.load() == 1; }));
  }
  // What a case does while the server listens, before the paired phone's app connects.
  virtual void BeforeThePhone() {}
  // A link to the app channel from the device at addr (it says who it is first).
  int Dial(const char* addr)
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    UnixAddr a(Bt("rfcomm/self." + std::to_string(AppRecordChannel())));
    EXPECT_EQ(connect(fd, a.addr(), sizeof a.sa), 0);
    const std::string hello = std::string(addr) + "\n";
    EXPECT_EQ(write(fd, hello.data(), hello.size()), (ssize_t)hello.size());
    return fd;
  }
  void TearDown() override
  {
    DD_BLUETOOTH_vSendAP2linkStopSession();
    g_ddBt.phoneStillConnected = 0;
    stop_ = true;
    consumer_.join();
    if (fd_ >= 0) close(fd_);
    T_BTNC_vResetJsonChannel();
  }
  // Sends bytes and waits until the unit has read them, so that the next send is a chunk of its
  // own (a stream joins what is written back to back).
  void Send(const std::string& bytes)
  {
    StopAfterAFailure();
    ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), (ssize_t)bytes.size());
    ASSERT_TRUE(test_support::Eventually([&] {
      int unread = 0;
      return ioctl(fd_, SIOCOUTQ, &unread) == 0 && unread == 0;
    }));
  }
  // The next reply without its NUL, stray line feeds between replies skipped; "" when none came
  // within 20 s in all (the unit's probes of a quiet link do not lengthen the wait).
  std::string Reply()
  {
    StopAfterAFailure();
    std::string text;
    const long long end = NowMs() + 20000;
    for (;;) {
      pollfd p = {fd_, POLLIN, 0};
      char c;
      const long long left = end - NowMs();
      if (left <= 0 || poll(&p, 1, (int)left) != 1 || read(fd_, &c, 1) != 1) return "";
      if (c == 0) return text;
      if (c == '\n' && text.empty()) continue;
      text += c;
    }
  }
  // A case stops at its first failure: every exchange after it would only wait out its bound.
  static void StopAfterAFailure()
  {
    if (HasFailure()) throw std::runtime_error("the case stops at its first failure");
  }
  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::thread consumer_;
};

inline const std::string kNul(1, '\0');

}  // namespace bt_test
