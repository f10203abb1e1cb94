// Text messages from the message-access client's lines, named from the phone book, and the
// scan helper's device list.
#include <sys/stat.h>

#include "bt_fixture.h"
#include "dd_bluetooth_int.h"
#include "l_sema.h"
#include "u_wstring.h"

using namespace bt_test;
using test_support::Eventually;
using test_support::TakeSignal;

namespace {

// Each case starts with the phone book imported and a message-access session running for kPhone.
// Cases then play the client by writing lines to the "map" pipe with Send and collect the result
// with Next.
class BtMap : public ::testing::Test {
 protected:
  void SetUp() override
  {
    Root();
    // All the unit's waits are shortened by 20, so the time checks below divide by the same 20.
    DD_BLUETOOTH_vSetTimeDivisorForTest(20);
    sbin_ = Root() + "/usr/korvel/sbin";
    mkdir(sbin_.c_str(), 0755);
    WriteFile(sbin_ + "/contact_names.txt", "Alice\nBob\n");
    WriteFile(sbin_ + "/contact_numbers.txt", "555-0100\n(555) 123-4567\n");
    DD_Bluetooth_StartPhonebookAccessProfile(kPhone);
    // The import removes the contact files once it has read them, so the missing file shows that
    // names can be looked up before the first message arrives.
    ASSERT_TRUE(Eventually([&] { return !Exists(sbin_ + "/contact_names.txt"); }));
    // Service 1132 on channel 4; the 4 comes back as the client's argument in the journal line
    // awaited below.
    WriteFile(Bt(std::string("sdp/") + kPhone), "1132 4\n");
    DD_Bluetooth_vStartupUnpaired();  // the phone is wanted
    DD_Bluetooth_StartMessageAccessProfile(kPhone);
    ASSERT_TRUE(Eventually([] { return JournalHas("mapclient.py AA:BB:CC:DD:EE:FF 4 /usr/korvel/sbin/map"); }));
    // Send puts the message bodies into this directory, so it must exist before a case runs.
    ASSERT_TRUE(Eventually([&] { return Exists(sbin_ + "/map"); }));
  }
  // The list and the session outlive a case: the entries are freed and the session's end awaited,
  // so that the next SetUp begins with neither.
  void TearDown() override
  {
    while (TEXT_MESSAGE_LIST* m = DD_Bluetooth_vGetTextList()) DD_Bluetooth_vFreeFirstItemInTextList(m);
    DD_BLUETOOTH_vShutdown();
    DD_Bluetooth_vDisconnect();
    EXPECT_TRUE(Eventually([] { return !DD_Bluetooth_bIsMAPRunning(); })) << "the session ends with the phone";
  }
  // Announces a message whose body file (in dir, board path) holds body.
  std::string Send(const std::string& flag, const std::string& sender, const std::string& body,
                   const std::string& dir = "/usr/korvel/sbin/map")
  {
    std::string board = dir + "/m" + std::to_string(++n_) + ".txt";
    WriteFile(Root() + board, body);
    // The body is written before this announcement, because the unit may open the file as soon as
    // it has the path line.
    WriteFifo("map", "NEW MESSAGE " + std::to_string(n_) + "\n" + flag + "\n" + sender + "\n" + board + "\n");
    return Root() + board;
  }
  // Returns the head of the list, which is the newest message, or nullptr when no signal comes in
  // time. The entry stays in the list.
  TEXT_MESSAGE_LIST* Next()
  {
    if (!Eventually([] { return TakeSignal(SEMA_BT_TEXT_MESSAGE); })) return nullptr;
    return DD_Bluetooth_vGetTextList();
  }
  std::string sbin_;
  int n_ = 0;
};

}  // namespace

TEST_F(BtMap, MessagesAreNamedCutAndTheirBodiesRemoved)
{
  // The number matches the book's "(555) 123-4567" in spite of the punctuation and the leading +1,
  // which gives Bob.
  std::string file = Send("1", "+15551234567", "Running late,\nsee you at the dock");
  TEXT_MESSAGE_LIST* m = Next();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->number, "Bob");
  EXPECT_STREQ(m->msg, "Running late, see you at the dock");
  EXPECT_EQ(m->attachment, 1);
  EXPECT_FALSE(Exists(file));

  // The sender's \r and the line's own \n give the two spaces expected at the end. The body of 300
  // is cut to 253 characters plus "...", 256 in all.
  Send("0", "Harbour Master\r", std::string(300, 'x'));
  m = Next();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->number, "Harbour Master  ") << "letters are kept; line ends become spaces";
  EXPECT_EQ(std::string(m->msg), std::string(253, 'x') + "...");
  EXPECT_EQ(m->attachment, 0);
  EXPECT_EQ(m->next->attachment, 1) << "newest first";

  WriteFifo("map", "HELLO THERE 1\nsomething else\n");  // a sign of life and an unknown line
  // In German the entry carries a fixed notice instead of the body "Hallo". The language is set
  // back only after Next, as the text is chosen while the message is handled.
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_GERMAN, 2);
  Send("0", "Alice", "Hallo");
  m = Next();
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_ENGLISH, 2);
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->msg, "Neue Nachricht");

  DD_Bluetooth_vFreeFirstItemInTextList(m);
  EXPECT_STREQ(DD_Bluetooth_vGetTextList()->number, "Harbour Master  ");
}

// A client's line of binary bytes (a hostile phone's) is logged cut to a bound and escaped.
TEST_F(BtMap, ALineOfBinaryBytesIsLoggedCutAndEscaped)
{
  std::string binary = "x";
  // Newline and zero are replaced, so that the 601 bytes stay one line.
  for (int i = 0; i < 600; ++i) binary += (char)(i % 256 == '\n' || i % 256 == 0 ? 0x81 : i % 256);
  testing::internal::CaptureStdout();
  WriteFifo("map", binary + "\n");
  // An ordinary message behind the binary line: once it is signalled, the line before it has been
  // read and logged.
  Send("0", "Alice", "after it");
  TEXT_MESSAGE_LIST* m = Next();
  // The capture ends before the first ASSERT, which could otherwise leave the case with stdout
  // still captured.
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(PeerLinesLoggedBounded(log, "From MAP")) << log.substr(0, 2000);
}

// A flood of lines the session does not know: a few logged in their second, the rest counted.
TEST_F(BtMap, AFloodOfUnknownLinesIsLoggedWithinItsBound)
{
  std::string flood;
  for (int i = 0; i < 200; ++i) flood += "Unknown line " + std::to_string(i) + "\n";
  testing::internal::CaptureStdout();
  WriteFifo("map", flood);
  Send("0", "Alice", "after it");
  TEXT_MESSAGE_LIST* m = Next();
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_NE(m, nullptr);
  size_t lines = 0;
  for (size_t at = log.find("From MAP"); at != std::string::npos; at = log.find("From MAP", at + 1)) lines++;
  // The one extra line leaves room for the count of the lines not logged.
  EXPECT_LE(lines, (size_t)DD_BT_PEER_LINES_PER_S + 1) << log.substr(0, 3000);
}

TEST_F(BtMap, AQuietClientKeepsItsSessionForTheNextMessage)
{
  // a phone without new messages for longer than five polls of the client's pipe
  EXPECT_FALSE(Eventually([] { return TakeSignal(SEMA_BT_MAP_DISC); }, 2 * 5 * 6000 / 20));
  // The wait above is 2 * 5 * 6000 / 20 = 3000 ms, twice the five shortened polls.
  ASSERT_TRUE(DD_Bluetooth_bIsMAPRunning()) << "the session goes on";
  Send("0", "Alice", "Still there?");
  TEXT_MESSAGE_LIST* m = Next();
  ASSERT_NE(m, nullptr);
  EXPECT_STREQ(m->msg, "Still there?");
}

TEST_F(BtMap, ABodyOutsideTheClientsDirectoryDropsTheMessage)
{
  // The path lies one level above the client's own directory, and the file does exist, so only its
  // place can be the reason for dropping it.
  std::string file = Send("0", "Alice", "secret", "/usr/korvel");
  EXPECT_TRUE(Eventually([] { return TakeSignal(SEMA_BT_MAP_DISC); })) << "the session ends";
  EXPECT_EQ(DD_Bluetooth_vGetTextList(), nullptr);
  EXPECT_TRUE(Exists(file)) << "another file is neither read nor removed";
  unlink(file.c_str());
}

TEST_F(BtMap, AFirstLineNoEndsTheSessionSevenSecondsLater)
{
  long long start = NowMs();
  WriteFifo("map", "No messages\n");
  ASSERT_TRUE(Eventually([] { return TakeSignal(SEMA_BT_MAP_DISC); }));
  // 7 s shortened is 350 ms. Only the lower bound is checked, since a loaded machine may be later.
  EXPECT_GE(NowMs() - start, 7000 / 20);
  EXPECT_FALSE(DD_Bluetooth_bIsMAPRunning());
  EXPECT_TRUE(DD_Bluetooth_bHasMAPRan());
  // The task's handler starts a new session after the reconnect's ten waits.
  auto sessions = [] {
    int n = 0;
    for (const std::string& l : Journal()) n += l.find("mapclient.py") != std::string::npos;
    return n;
  };
  // SetUp has already journalled one client start, so a new session shows only as a higher count.
  int before = sessions();
  start = NowMs();
  DD_BLUETOOTH_vHandleMAPDisconnect();
  EXPECT_TRUE(Eventually([&] { return sessions() == before + 1; }));
  EXPECT_GE(NowMs() - start, 60000 / 20);
}

// The contact files line by line, the n-th name with the n-th number: a long name is cut, not
// split into two contacts that would shift every number after it; line ends of either kind go.
TEST(BtPhoneBook, EachNameKeepsItsOwnNumber)
{
  const std::string sbin = Root() + "/usr/korvel/sbin";
  mkdir(sbin.c_str(), 0755);
  // Were the long name split at 255, its rest would become the third name and take Carol's number.
  // Dave has neither a line end nor a number.
  WriteFile(sbin + "/contact_names.txt", "Alice\n" + std::string(300, 'x') + "\nCarol\r\nDave");
  WriteFile(sbin + "/contact_numbers.txt", "555-0100\n555-0199\r\n+1 555 0142\n");
  ASSERT_TRUE(DD_BT_bImportPhoneBook());
  // Larger than the 255 characters expected, so the cut seen below is the phone book's and not
  // this buffer's.
  char name[300];
  EXPECT_TRUE(DD_BT_bPhoneBookName("15550142", name, sizeof name));
  EXPECT_STREQ(name, "Carol");
  EXPECT_TRUE(DD_BT_bPhoneBookName("5550199", name, sizeof name));
  EXPECT_EQ(std::string(name), std::string(255, 'x'));
  EXPECT_FALSE(Exists(sbin + "/contact_names.txt"));
  EXPECT_FALSE(Exists(sbin + "/contact_numbers.txt"));
}

TEST(BtDevices, TheScanGivesAtMost253AddressesEndedByAnEmptyOne)
{
  Root();
  std::string found = Root() + "/usr/korvel/sbin/bt_dev_found";
  mkdir((Root() + "/usr/korvel/sbin").c_str(), 0755);
  // Only the [NEW] line with a full address counts; the [CHG] device is passed over too.
  WriteFile(found, "[CHG] Device 11:22:33:44:55:66 RSSI: -60\n[NEW] Device AA:BB:CC:DD:EE:FF Bob's phone\n[NEW] Device 12:34\n");
  char** list = DD_Bluetooth_vGetDeviceList();
  EXPECT_TRUE(JournalHas("/bin/sh /usr/korvel/sbin/scanOn.sh"));
  EXPECT_STREQ(list[0], kPhone);
  EXPECT_STREQ(list[1], "") << "a short line is skipped";

  std::string many;
  for (int i = 0; i < 300; ++i) {
    char line[64];
    snprintf(line, sizeof line, "[NEW] Device 00:00:00:00:%02X:%02X d%d\n", i >> 8, i & 0xFF, i);
    many += line;
  }
  WriteFile(found, many);
  list = DD_Bluetooth_vGetDeviceList();
  int n = 0;
  while (list[n][0]) n++;
  EXPECT_EQ(n, 253);
  // Index 252 holds device 252, 0xFC, so the first 253 are kept in the order found and the rest
  // dropped.
  EXPECT_STREQ(list[252], "00:00:00:00:00:FC");

  // A result without devices gives an empty first entry, with nothing left from the scan before.
  WriteFile(found, "nothing new here\n");
  EXPECT_STREQ(DD_Bluetooth_vGetDeviceList()[0], "");
  unlink(found.c_str());

  EXPECT_EQ(DD_Bluetooth_vForgetDevice(kPhone), 0);
  EXPECT_TRUE(JournalHas("/bin/sh /usr/korvel/sbin/forget_bt_device.sh AA:BB:CC:DD:EE:FF"));
}
