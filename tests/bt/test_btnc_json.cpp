// The phone app's JSON channel over the app serial-port server: the test connects to the unit's
// app channel as an Android phone, sends requests in chunks and reads the NUL-ended replies,
// which Python's json reads. Also the brace check and the address text conversion.
#include <cerrno>
#include <cstring>

#include "btnc_app_fixture.h"
#include "dd_bluetooth_int.h"
#include "l_sema.h"
#include "source_path.h"
#include "t_btnc.h"
#include "u_btnc_json.h"
#include "u_btnc_upload.h"

using namespace bt_test;
using test_support::Eventually;

TEST_F(BtncJson, RequestsAreFramedParsedAndAnswered)
{
  Send("{\"x\":1}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id=None message='invalid_request'");

  // In three chunks: one reply, after the third (the first two alone complete nothing).
  Send("{\"request_type\":\"product_list\",");
  Send("\"id\":\"r-1\",\"device_id\":");
  Send("\"dev9\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='r-1' message='product_list' device_id='dev9' products=[]");

  // Dropped without a reply: a leading blank, an array root. The next request's reply follows.
  Send(" {\"request_type\":\"product_list\",\"device_id\":\"d\"}" + kNul);
  Send("[1,2]" + kNul);
  Send("{\"request_type\":\"product_list\",\"id\":\"r-2\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='r-2' message='invalid_request'") << "no device id";

  // A '}' and an escaped quote inside strings do not hold the request back; the id comes whole.
  Send("{\"request_type\":\"delete_product\",\"id\":\"a}\\\"[b\",\"device_id\":\"d\",\"product_id\":\"p\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='a}\"[b' message='disable_product_failed' device_id='d' product_id='p'");

  // A type name with more after it is that type; an unknown one is an invalid request.
  Send("{\"request_type\":\"product_listing\",\"identity\":\"r-3\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='r-3' message='invalid_request'");
  Send("{\"request_type\":\"shutdown\",\"id\":\"r-4\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id=None message='invalid_request'");
  Send("{\"request_type\":\"product_list\",\"id\":\"r-5\",\"device_id\":\"d\",\"x\":true}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='r-5' message='product_list' device_id='d' products=[]");
}

// A text whose NUL comes inside its document (the phone app's cut request, as an outside test sent
// it) is answered as one that cannot be read, and nothing of it is kept for the next request; two
// requests in one chunk are each answered.
TEST_F(BtncJson, EveryNulEndsATextAndACutOneIsNotKept)
{
  const std::string listed = "apiver='1.1' id='s' message='product_list' device_id='d' products=[]";
  const std::string request = "{\"request_type\":\"product_list\",\"id\":\"s\",\"device_id\":\"d\"}" + kNul;
  Send(request);
  EXPECT_EQ(PythonView(Reply()), listed);
  const std::string cut = ReadFile(source_path::Source("tests/fixtures/phone_app_cut_request.bin"));
  ASSERT_EQ(cut.size(), 20u);
  Send(cut);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id=None message='invalid_request'");
  for (int i = 0; i < 3; ++i) {
    Send(request);
    EXPECT_EQ(PythonView(Reply()), listed) << "request " << i << " after the cut one";
  }
  Send(request + request);
  EXPECT_EQ(PythonView(Reply()), listed);
  EXPECT_EQ(PythonView(Reply()), listed) << "the second of the chunk";
}

// What a session left of a request without its NUL is not joined to the next session's first.
TEST_F(BtncJson, ANewSessionStartsWithNothingKept)
{
  Send("{\"request_type\":\"product_list\",\"id\":\"cut\",\"files\":[");
  close(fd_);  // the app's session ends inside its request
  fd_ = -1;
  ASSERT_TRUE(Eventually([] { return test_support::TakeSignal(SEMA_ANGLORA_DISCON); }));
  T_BTNC_vCloseEASession(0);
  ASSERT_TRUE(Eventually([] { return g_ddBt.listeningFsp.load() == 1 && AppRecordChannel() > 0; }));
  fd_ = Dial(kPhone);
  Send("{\"request_type\":\"product_list\",\"id\":\"s\",\"device_id\":\"d\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='s' message='product_list' device_id='d' products=[]");
}

// A device the unit never paired with is refused on the app channel: its link closed, its request
// not read; the paired phone's app is served after it.
class BtncStranger : public BtncJson {
 protected:
  void BeforeThePhone() override
  {
    const int fd = Dial("11:22:33:44:55:66");
    const std::string request = "{\"request_type\":\"product_list\",\"id\":\"x\",\"device_id\":\"d\"}" + kNul;
    // The unit may have closed the link before the request goes: refused either way.
    const ssize_t sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    EXPECT_TRUE(sent == (ssize_t)request.size() || errno == EPIPE || errno == ECONNRESET) << strerror(errno);
    std::string got;
    char buf[256];
    const long long end = NowMs() + 20000;
    for (ssize_t n = 1; n > 0;) {
      pollfd p = {fd, POLLIN, 0};
      const long long left = end - NowMs();
      ASSERT_EQ(left > 0 ? poll(&p, 1, (int)left) : 0, 1) << "the link is closed: " << got;
      n = read(fd, buf, sizeof buf);  // closed unread: a reset
      if (n > 0) got.append(buf, (size_t)n);
    }
    close(fd);
    EXPECT_EQ(got, "") << "nothing answered";
    EXPECT_EQ(g_ddBt.fspRunning.load(), 0);
  }
};

TEST_F(BtncStranger, ADeviceNeverPairedIsRefusedAndThePhoneIsServed)
{
  Send("{\"request_type\":\"product_list\",\"id\":\"s\",\"device_id\":\"d\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='s' message='product_list' device_id='d' products=[]");
}

TEST_F(BtncJson, AnOversizedRequestIsDroppedAndTheChannelGoesOn)
{
  Send("{\"pad\":\"" + std::string(70000, 'a'));
  Send("\"}" + kNul);  // still part of the dropped text: starts no request
  Send("{\"request_type\":\"product_list\",\"id\":\"after\"}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='after' message='invalid_request'");
}

TEST_F(BtncJson, SilenceIsProbedAndTheStopClosesTheSession)
{
  pollfd p = {fd_, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 20000), 1);
  char c = 0;
  ASSERT_EQ(read(fd_, &c, 1), 1);
  EXPECT_EQ(c, '\n');

  DD_BLUETOOTH_vSendAP2linkStopSession();
  EXPECT_FALSE(DD_Bluetooth_bIsFSPRunning());
  EXPECT_TRUE(Eventually([&] {
    char b;
    return read(fd_, &b, 1) == 0;
  })) << "the link is closed";
  EXPECT_NE(ReadFile(Bt("records.log")).rfind(" unreg "), std::string::npos);
  EXPECT_FALSE(Exists(Bt("rfcomm/self." + std::to_string(AppRecordChannel()))));
}

TEST_F(BtncJson, TheAppsNextSessionIsServedAfterItClosedItsFirst)
{
  const std::string request = "{\"request_type\":\"product_list\",\"id\":\"s\",\"device_id\":\"d\"}" + kNul;
  const std::string reply = "apiver='1.1' id='s' message='product_list' device_id='d' products=[]";
  Send(request);
  ASSERT_EQ(PythonView(Reply()), reply);
  close(fd_);  // the app ends its session; the phone stays linked
  fd_ = -1;
  ASSERT_TRUE(Eventually([] { return test_support::TakeSignal(SEMA_ANGLORA_DISCON); })) << "the task hears of it";
  T_BTNC_vCloseEASession(0);  // the task's answer to it
  ASSERT_TRUE(Eventually([] { return g_ddBt.listeningFsp.load() == 1 && AppRecordChannel() > 0; }))
      << "the server is offered again";
  fd_ = Dial(kPhone);
  Send(request);
  EXPECT_EQ(PythonView(Reply()), reply);
}

TEST_F(BtncJson, AProductAnnouncementRecordsItsFilesAndGetsItsDirectory)
{
  const std::string head = "{\"request_type\":\"upload_product\",\"id\":\"u1\",\"device_id\":\"dev\",\"product_id\":\"p7\",";
  Send(head + "\"files\":[{\"file\":\"Lake/area/a.dat\",\"size\":100,\"sha1\":\"ab12\"},"
              "{\"file\":\"Lake/3D/area/b.dat\",\"size\":250},{\"file\":\"Lake/only\",\"size\":5}]}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='u1' message='ready_for_product_upload'");
  const CSFileList* list = T_BTNC_pGetProductUpload();
  // without a card for chart downloads the product's directory lies in the download directory
  EXPECT_STREQ(list->cCSDownloadPathOnSD, "/usr/korvel/download/Lake/") << "the first usable path names the directory";
  EXPECT_TRUE(Exists(HP_Path("/usr/korvel/download/Lake/partial.txt")));
  EXPECT_STREQ(list->cLake, "Lake");
  EXPECT_STREQ(list->cLayerType, "3D") << "the last usable path's layer";
  ASSERT_EQ(list->u32NumFiles, 3u);
  EXPECT_STREQ(list->pRecord[0].cFileName, "a.dat");
  EXPECT_STREQ(list->pRecord[0].cSHA1, "ab12");
  EXPECT_STREQ(list->pRecord[1].cFileName, "b.dat");
  EXPECT_STREQ(list->pRecord[2].cFileName, "") << "one '/' only: skipped";
  EXPECT_EQ(list->u32TotalBytes, 355u);
  EXPECT_TRUE(list->bCreatedPath);

  struct Case {
    std::string request;
    const char* message;
  } cases[] = {
      {"{\"request_type\":\"upload_product\"}", "invalid_request"},
      {head + "\"files\":[{\"file\":\"Lake/only\"}]}", "invalid_request"},
      {head + "\"files\":[{\"file\":\"../x/a.dat\"},{\"file\":\"L/./a.dat\"},{\"file\":\"a/b/c/d/e\"}]}", "invalid_request"},
      {head + "\"files\":[{\"file\":\"L/a/averylongfilename.dat\"}]}", "invalid_request"},
      {"{\"request_type\":\"upload_product\",\"id\":\"u1\",\"product_id\":\"p\",\"files\":[{\"file\":\"L/a/f\"}]}", "invalid_request"},
  };
  for (const auto& c : cases) {
    Send(c.request + kNul);
    EXPECT_NE(PythonView(Reply()).find(std::string("message='") + c.message + "'"), std::string::npos) << c.request;
  }
  // a store that cannot write its records
  const std::string blocker = HP_Path(BTNC_PRODUCT_RECORDS) + ".new";
  ASSERT_EQ(mkdir(blocker.c_str(), 0755), 0);
  Send(head + "\"files\":[{\"file\":\"L/a/f\"}]}" + kNul);
  EXPECT_EQ(PythonView(Reply()), "apiver='1.1' id='u1' message='internal_problem'");
  rmdir(blocker.c_str());
}

TEST(BtncJsonBraces, CountOutsideStringsOnly)
{
  struct Case {
    const char* text;
    bool balanced;
  } cases[] = {
      {"{\"a\":[1,{\"b\":2}]}", true}, {"{\"a\":\"}\"}", true},  {"{\"a\":\"\\\"}\"}", true},
      {"{\"a\":[1}", false},          {"{\"a\":{}", false},     {"{\"a\":\"\\\\\"}}", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(T_BTNC_bCheckJsonBraces((const U8*)c.text, (int)strlen(c.text)), c.balanced ? TRUE : FALSE) << c.text;
}

TEST(BtncAddress, ColonTextToTheNumber)
{
  struct Case {
    const char* text;
    U64 value;
    BOOLEAN ok;
  } cases[] = {
      {"00:11:22:33:44:55", 0x001122334455ull, TRUE},
      {"aa:bb:cc:dd:ee:ff", 0xAABBCCDDEEFFull, TRUE},
      {"AA:BB:CC:DD:EE:FF", 0xAABBCCDDEEFFull, TRUE},
      {"AA:BB:CC:DD:EE:FFjunk", 0xAABBCCDDEEFFull, TRUE},
      {"AA:BB:CC:DD:EE:F", 0, FALSE},
      {"AA-BB-CC-DD-EE-FF", 0, FALSE},
      {"AABBCCDDEEFF01234", 0, FALSE},
  };
  for (const auto& c : cases) {
    U64 v = 1;
    EXPECT_EQ(T_BTNC_bConvertBluetoothMAC(c.text, &v), c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}
