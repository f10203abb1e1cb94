// The model_details reply over the phone app's serial-port link, the test playing the phone and
// Python's json module reading what the unit answered.
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "bt_fixture.h"
#include "dd_bluetooth_int.h"
#include "t_acc.h"
#include "t_btnc_model.h"
#include "t_slp_client_devices.h"
#include "u_service_directory.h"
#include "u_btnc_json.h"

using namespace bt_test;
using test_support::Eventually;

namespace btnc_model_test {

// Scans the whole log and keeps the last match, so a record registered again replaces the earlier
// one. Lines with " unreg " are passed over. Without a match the result is -1, which SetUp takes
// as "not registered yet" and keeps waiting.
int AppChannel()
{
  std::istringstream in(ReadFile(Bt("records.log")));
  int channel = -1;
  // the app record's class, then the RFCOMM channel's parameter
  const std::string app = "c17dbf5c1d0241bfbde3d92f7a381700";
  for (std::string line; std::getline(in, line);) {
    // The two hex digits right behind the eight-character marker are the channel: "190003080c"
    // gives 0x0c, that is 12.
    const size_t at = line.find("19000308");
    if (line.find(" unreg ") == std::string::npos && line.find(app) != std::string::npos && at != std::string::npos)
      channel = std::stoi(line.substr(at + 8, 2), nullptr, 16);
  }
  return channel;
}

// Runs a Python expression over the parsed reply `d` and gives what it prints.
std::string Python(const std::string& reply, const std::string& expression)
{
  // The reply travels through a file, so its quotes never reach the shell. The expression does,
  // inside double quotes, which is why the tests write their Python strings with single quotes.
  const std::string path = Root() + "/tmp/model.json";
  WriteFile(path, reply);
  // print() gets the expression as its argument list, so "a, b" prints both values with a space
  // between. With stderr joined in, a Python traceback becomes the returned text and shows up in
  // the failed comparison.
  const std::string cmd = "python3 -c \"import json,sys; d=json.loads(open(sys.argv[1]).read()); print(" + expression +
                          ")\" '" + path + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // Waits for Python to end, which must come before the file it reads is removed. If popen failed,
  // the result is an empty string.
  if (p) pclose(p);
  unlink(path.c_str());
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// Two threads work here besides the profile's own: consumer_ handles received JSON as the task
// would, while the test thread plays the phone on fd_. Of the members, stop_ is what they share.
class ModelDetails : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    DD_BLUETOOTH_vSetTimeDivisorForTest(20);
    g_ddBt.phoneStillConnected = 1;
    DD_BT_vSetPairedPhone(kPhone);  // the phone paired with the unit
    // Something has to keep calling the receive handler while the test blocks in Ask, so this
    // thread polls it about every 5 ms until TearDown sets stop_.
    consumer_ = std::thread([this] {
      while (!stop_) {
        T_BTNC_vHandleRxJson();
        usleep(5000);
      }
    });
    DD_BT_vStartThread("fsp", DD_Bluetooth_StartAndroidProfile, nullptr);
    // The socket's name contains the channel, so connecting has to wait until the profile listens
    // and its record is in the log. A failed assertion here skips the test body, but TearDown
    // still runs.
    ASSERT_TRUE(Eventually([] { return g_ddBt.listeningFsp.load() == 1 && AppChannel() > 0; }));
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    UnixAddr a(Bt("rfcomm/self." + std::to_string(AppChannel())));
    ASSERT_EQ(connect(fd_, a.addr(), sizeof a.sa), 0);
    // The phone's address and a newline go first on the new socket, ahead of any JSON. The session
    // is then awaited before a test may send its request.
    const std::string hello = std::string(kPhone) + "\n";
    ASSERT_EQ(write(fd_, hello.data(), hello.size()), (ssize_t)hello.size());
    ASSERT_TRUE(Eventually([] { return g_ddBt.fspRunning.load() == 1; }));
    // The loop variable is a plain pointer, so the item code is put together from its single
    // characters.
    for (const char* k : {"YSMD", "YSLD"}) H_DATABASE_bUpdateValueFloat(FOURCC(k[0], k[1], k[2], k[3]), 0.0f, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("MBMS"), 0, P_NORMAL);
    // Starts without a card; the test with a present card raises this item to 1.
    H_DATABASE_bUpdateValueU32(FCC("CSD0"), 0, P_NORMAL);
  }
  void TearDown() override
  {
    DD_BLUETOOTH_vSendAP2linkStopSession();
    g_ddBt.phoneStillConnected = 0;
    // The flag has to be set before the join, since the consumer's loop has no other end. Leaving
    // the thread unjoined would terminate the process when the fixture is destroyed.
    stop_ = true;
    consumer_.join();
    // Still -1 if SetUp gave up before it made the socket.
    if (fd_ >= 0) close(fd_);
    // Comes after the join, so the consumer is no longer handling JSON while the channel is reset.
    T_BTNC_vResetJsonChannel();
  }
  // Sends one request and collects the reply up to its closing zero byte. A timeout, an error or a
  // closed socket ends the reading early and gives whatever has arrived, so callers check for an
  // empty text first.
  std::string Ask(const char* id)
  {
    // The zero byte ends the request on the wire. It is added as a character of its own because
    // the string literal's terminator is not copied into the std::string.
    const std::string req = std::string(R"({"apiver":"1.1","id":")") + id + R"(","request_type":"model_details"})" + '\0';
    EXPECT_EQ(write(fd_, req.data(), req.size()), (ssize_t)req.size());
    std::string text;
    for (;;) {
      pollfd p = {fd_, POLLIN, 0};
      char c;
      // The 20 seconds apply to each byte, not to the whole reply.
      if (poll(&p, 1, 20000) != 1 || read(fd_, &c, 1) != 1) return text;
      if (c == 0) return text;
      // Newlines ahead of the reply are dropped; once text has begun they are kept.
      if (c == '\n' && text.empty()) continue;
      text += c;
    }
  }
  int fd_ = -1;
  // Atomic because the test thread writes it while the consumer reads it.
  std::atomic<bool> stop_{false};
  std::thread consumer_;
};

TEST_F(ModelDetails, ABareUnitDescribesItselfItsEmptySlotAndItsSonarDefaults)
{
  H_DATABASE_bUpdateValueU32(FCC("YST1"), 15, P_NORMAL);
  const std::string reply = Ask("m-1");
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(Python(reply, "d['apiver'], d['id'], len(d['models'])"), "1.1 m-1 1");
  const std::string u = "d['models'][0]";
  EXPECT_EQ(Python(reply, u + "['self_test'], " + u + "['model_family'], " + u + "['accessories']"), "Passed ORNAX []");
  // Filtering by name prints "[]" if the slot is missing, which fails as a plain comparison
  // instead of a Python KeyError.
  EXPECT_EQ(Python(reply, "[s for s in " + u + "['storage'] if s['name'] == 'sdcard1']"),
            "[{'name': 'sdcard1', 'device_id': None, 'available_capacity': 0, 'total_capacity': 0, 'writeable': False, "
            "'description': 'Unknown'}]");
  EXPECT_EQ(Python(reply, u + "['storage'][0]['writeable'], " + u + "['storage'][0]['device_id']"), "True None");
  const std::string s = u + "['Sonar Settings']";
  EXPECT_EQ(Python(reply, s + "['Max Depth Mode'], " + s + "['Max Depth'], " + s + "['360 Pinging On/Off']"), "Auto Auto off");
  EXPECT_EQ(Python(reply, "'High (455 kHz) Sensitivity Offset' in " + s + ", 'Low Sensitivity Offset' in " + s), "True False");
  EXPECT_EQ(Python(reply, s + "['CHIRP Frequency Spectrum']"), "[{'DI: 455kHz': '0-0', 'DI: 800kHz': '0-0'}]");
  // Python keeps an object's keys in the order they were read, so this checks the order in which
  // the unit wrote its last three sections.
  EXPECT_EQ(Python(reply, "list(" + u + ".keys())[-3:]"), "['System Settings', 'System Info', 'Sonar Settings']");
}

TEST_F(ModelDetails, EthernetSwitchesTheThreeSixtyAndAPresentCardAreDescribed)
{
  ServiceDirectoryType* d = U_SERVICE_DIRECTORY_pNew();
  // Three units share model number 49 and differ in what they announce: version and serial number,
  // neither, and a version alone. The fourth has another model number and must not be listed as a
  // switch.
  for (const char* list :
       {"(service=client),(instance=base),(address=10.0.0.7),(unitmodel=49),(version=3120),(serialnum=SW-77),"
        "(macaddress=00:00:00:00:02:07)",
        "(service=client),(instance=base),(address=10.0.0.8),(unitmodel=49),(macaddress=00:00:00:00:02:08)",
        "(service=client),(instance=base),(address=10.0.0.9),(unitmodel=49),(version=4100),(macaddress=00:00:00:00:02:09)",
        "(service=client),(instance=base),(address=10.0.0.10),(unitmodel=24),(macaddress=00:00:00:00:02:0a)"})
    ASSERT_TRUE(U_SERVICE_DIRECTORY_bAddElement(d, list));
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(d);
  T_SLP_CLIENT_vSetDevicePacingForTest(0);
  T_SLP_CLIENT_vSetDeviceRequesterForTest([](FOURCHARID, U32) {});
  T_ACC_vInitSupportedAccessories();
  H_DATABASE_bUpdateValueU32(FCC("IMSS"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YBMT"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CSD0"), 1, P_NORMAL);
  const std::string reply = Ask("m-2");
  // Everything global is put back before the first ASSERT, whose early return would otherwise
  // leave the directory and items to the next test.
  T_SLP_CLIENT_vSetDeviceRequesterForTest(nullptr);
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  H_DATABASE_bUpdateValueU32(FCC("IMSS"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CSD0"), 0, P_NORMAL);
  ASSERT_FALSE(reply.empty());
  const std::string a = "d['models'][0]['accessories']";
  // x.get prints None for an absent key, while x['status'] would raise an error. Version 3120 is
  // reported as '3.120' and 4100 as '4.100'; the unit without a version gets no model name either.
  EXPECT_EQ(Python(reply, "[(x.get('model'), x.get('software_version'), x.get('serial_number'), x['status'], x['ip_address'])"
                          " for x in " + a + " if x['type'] == 'ethernet switch']"),
            "[('NS-5 Network Switch', '3.120', 'SW-77', 'CONNECTED', '10.0.0.7'), (None, None, None, 'CONNECTED', '10.0.0.8'), "
            "('NS-8 Network Switch', '4.100', None, 'CONNECTED', '10.0.0.9')]");
  EXPECT_EQ(Python(reply, "[(x['model'], x['ip_address']) for x in " + a + " if x['type'] == '360 Scanvue']"),
            "[('360 Scanvue Bow Mount', '10.0.0.10')]");
  // a present card is named by its identification register (all zeros here: never read)
  EXPECT_EQ(Python(reply, "[s['device_id'] for s in d['models'][0]['storage'] if s['name'] == 'sdcard1']"),
            "['00000000000000000000000000000000']");
}

// Covers the last byte alone: 1a becomes 1b, and FF wraps to 00 without a carry into EE.
// Upper-case input comes back in lower case, and an address of dashes passes through unchanged.
TEST(ModelDetailsParts, TheRemoteAddressIsTheControllersPlusOne)
{
  struct Case {
    const char* controller;
    const char* remote;
  } cases[] = {
      {"00:11:22:33:44:1a", "00:11:22:33:44:1b"},
      {"AA:BB:CC:DD:EE:FF", "aa:bb:cc:dd:ee:00"},
      {"--:--:--:--:--:--", "--:--:--:--:--:--"},  // no such unit on the network
  };
  for (const Case& c : cases) {
    // Room for six pairs of digits, five separators and the terminating zero.
    char out[18];
    T_BTNC_vRemoteMacAddress(c.controller, out);
    EXPECT_STREQ(out, c.remote) << c.controller;
  }
}

}  // namespace btnc_model_test
