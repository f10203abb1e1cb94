// The serial driver on pseudo-terminals: raw line settings, bytes both ways, the speed
// table, a ring that fills up, a missing device and a line that hangs up.
#include "dd_uart.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "lsvc_fixture.h"
#include "hp_path.h"
#include "uart_fixture.h"

using namespace uart_test;

namespace {

class DdUart : public ::testing::Test {
 protected:
  static std::string s_root;

  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    s_root = test_support::MakeTempDir("dd-uart");
    HP_SetRootWithTree(s_root.c_str());
  }

  Pty pty;

  void OpenPort0()
  {
    ASSERT_TRUE(pty.Open(s_root, "/dev/ttyO4"));
    DD_UART_vInit(0);
    ASSERT_TRUE(DD_UART_bIsOpen(0));
  }

  void TearDown() override
  {
    DD_UART_vKill(0);
    pty.Close();
  }

  // Every byte the driver holds or will hold, in order, until limit bytes or a pause.
  static std::string Take(size_t limit)
  {
    std::string got;
    while (got.size() < limit &&
           WaitUntil([] { return DD_UART_bRxCharAvail(0) == TRUE; }, 1000))
      got += (char)DD_UART_u8Getch(0);
    return got;
  }
};

std::string DdUart::s_root;

}  // namespace

TEST_F(DdUart, RawLineCarriesEveryByteValueBothWays)
{
  OpenPort0();
  EXPECT_TRUE(pty.IsRaw());
  std::string all;
  for (int b = 0; b < 256; b++) all += (char)b;
  // Line ends, 0x00 and 0xFF (the "nothing waiting" answer) are data like any other byte.
  ASSERT_TRUE(pty.Write(all.substr(0, 200)));
  EXPECT_EQ(all.substr(0, 200), Take(200));
  ASSERT_TRUE(pty.Write(all.substr(200)));
  EXPECT_EQ(all.substr(200), Take(56));
  EXPECT_FALSE(DD_UART_bRxCharAvail(0));
  EXPECT_EQ(255, DD_UART_u8Getch(0));

  DD_UART_vTxRxEnable(0, TRUE, TRUE);
  for (char c : std::string("\r\n$OUT\xff")) DD_UART_vSendByte(0, (U8)c);
  EXPECT_EQ(std::string("\r\n$OUT\xff"), pty.Read(7));
  DD_UART_vTxRxEnable(0, FALSE, TRUE);
  DD_UART_vSendByte(0, 'X');
  EXPECT_EQ("", pty.Read(1, 50)) << "transmit disabled";
  EXPECT_TRUE(DD_UART_bTxComplete(0));
}

// The whole-unit tests read a port that talks without pause (a scan query twice a second, the
// output once a second) between the seconds of the receiver they play on another port.
TEST_F(DdUart, TestSideReadEndsAtItsLimitWhileThePortKeepsTalking)
{
  OpenPort0();
  DD_UART_vTxRxEnable(0, TRUE, TRUE);
  std::atomic<bool> talking{true};
  std::thread talker([&] {
    for (int i = 0; i < 400 && talking; i++) {
      DD_UART_vSendByte(0, 'x');
      usleep(10 * 1000);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  const std::string got = pty.Read(4096, 300);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  talking = false;
  talker.join();
  EXPECT_FALSE(got.empty());
  EXPECT_LT(ms.count(), 2000) << "the read waited for a pause the line never made";
}

TEST_F(DdUart, OnlyTheNineTableRatesChangeTheLine)
{
  OpenPort0();
  struct Case {
    U32 baud;
    speed_t expected;
  } cases[] = {
      {9600, B9600}, {14400, B9600}, {300, B300}, {0, B300}, {115200, B115200}, {57601, B115200}, {4800, B4800},
  };
  for (const Case& c : cases) {
    DD_UART_vChangeBaudRate(0, c.baud);
    EXPECT_EQ(c.expected, pty.Speed()) << c.baud;
  }
  EXPECT_TRUE(pty.IsRaw()) << "a speed change keeps the raw settings";
}

// A receiver heard at the old rate must not be taken for one talking at the new rate.
TEST_F(DdUart, RateChangeDropsWhatWasReceivedAtTheOldRate)
{
  OpenPort0();
  DD_UART_vChangeBaudRate(0, 9600);
  ASSERT_TRUE(pty.Write("$GPRMC,at 9600\r\n"));
  ASSERT_TRUE(WaitUntil([&] { return pty.Pending() == 0; }));
  usleep(20000);
  DD_UART_vChangeBaudRate(0, 4800);
  EXPECT_FALSE(DD_UART_bRxCharAvail(0));
  ASSERT_TRUE(pty.Write("$GPRMC,at 4800\r\n"));
  EXPECT_EQ("$GPRMC,at 4800\r\n", Take(16));
}

TEST_F(DdUart, FullRingHoldsTheReaderBackWithoutLosingBytes)
{
  OpenPort0();
  std::string sent;
  for (int i = 0; i < 1500; i++) sent += (char)('A' + i % 26);
  ASSERT_TRUE(pty.Write(sent));
  // Nobody takes bytes for a while: the ring fills and the reader has to wait.
  ASSERT_TRUE(WaitUntil([&] { return pty.Pending() < 1500 - 200; }));
  usleep(20000);
  EXPECT_EQ(sent, Take(sent.size()));
}

TEST_F(DdUart, MissingDeviceStaysClosed)
{
  DD_UART_vInit(1);  // no /dev/ttyO5 under the root
  EXPECT_FALSE(DD_UART_bIsOpen(1));
  EXPECT_FALSE(DD_UART_bRxCharAvail(1));
  EXPECT_EQ(255, DD_UART_u8Getch(1));
  EXPECT_EQ(0u, DD_UART_u32FetchTxCount(1));
  EXPECT_TRUE(DD_UART_bTxComplete(1));
  DD_UART_vSendByte(1, 'x');
  DD_UART_vChangeBaudRate(1, 9600);
  DD_UART_vKill(1);
  // Port numbers past the last port are ignored everywhere.
  DD_UART_vInit(3);
  EXPECT_FALSE(DD_UART_bIsOpen(3));
  EXPECT_EQ(255, DD_UART_u8Getch(3));
  EXPECT_FALSE(DD_UART_bRxCharAvail(200));
}

TEST_F(DdUart, HangUpEndsTheReaderAndAFreshLineWorksAgain)
{
  OpenPort0();
  ASSERT_TRUE(pty.Write("ab"));
  EXPECT_EQ("ab", Take(2));
  pty.Close();  // the far end goes away: the reader sees the hang-up and ends
  usleep(20000);
  DD_UART_vKill(0);
  EXPECT_FALSE(DD_UART_bIsOpen(0));

  OpenPort0();
  ASSERT_TRUE(pty.Write("cd"));
  EXPECT_EQ("cd", Take(2));
}

TEST_F(DdUart, KillWhileTheRingIsFullReturns)
{
  OpenPort0();
  ASSERT_TRUE(pty.Write(std::string(600, 'z')));
  ASSERT_TRUE(WaitUntil([&] { return pty.Pending() < 600 - 200; }));
  DD_UART_vKill(0);  // the reader waits for room; closing must wake and end it
  EXPECT_FALSE(DD_UART_bIsOpen(0));
  EXPECT_FALSE(DD_UART_bRxCharAvail(0));
}
