// The UART task and its client calls over pseudo-terminals linked as the three ports.
#include "t_uart.h"

#include <gtest/gtest.h>

#include <string>

#include "lsvc_fixture.h"
#include "dd_uart.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_queue.h"
#include "u_uart.h"
#include "uart_fixture.h"

using namespace uart_test;

namespace {

const TICKS INIT_TICKS = 300;

Pty g_line[UART_PORTS];
bool g_earlyInTime = false;  // the early bytes surely arrived inside the start period

// Runs body as table task `task` and waits for it to return.
void AsTask(TASK task, std::function<void()> body)
{
  int before = lsvc_test::g_finished[task].load();
  ASSERT_EQ(0, lsvc_test::StartTask(task, std::move(body)));
  ASSERT_TRUE(lsvc_test::WaitFinished(task, before + 1));
}

// Mail is handled in the order sent: once an allocation of port 0 by the main thread and
// its release have both been seen, every mail sent before them has been handled.
void Sync()
{
  ASSERT_TRUE(U_UART_bAllocateChannel(0));
  ASSERT_TRUE(WaitUntil([] { return T_UART_bChannelIsOwned(0) == TRUE; }));
  ASSERT_TRUE(U_UART_bReleaseChannel(0, FALSE));
  ASSERT_TRUE(WaitUntil([] { return T_UART_bChannelIsOwned(0) == FALSE; }));
}

// Up to n bytes from a channel's receive queue, each within a time limit.
std::string Receive(U8 port, size_t n, TICKS limit = 5000)
{
  std::string got;
  U8 byte;
  while (got.size() < n && L_QUEUE_GetWaitTicks(T_UART_nGetQueue(port, FALSE), &byte, limit) == 0) got += (char)byte;
  return got;
}

// Waits until the task has taken every byte written to the port so far.
void Settle(U8 port)
{
  ASSERT_TRUE(WaitUntil([&] { return g_line[port].Pending() == 0 && !DD_UART_bRxCharAvail(port); }));
  usleep(20000);
}

class UartTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    const std::string root = test_support::MakeTempDir("t-uart");
    HP_SetRootWithTree(root.c_str());
    const char* devices[UART_PORTS] = {"/dev/ttyO4", "/dev/ttyO5", "/dev/ttyO3"};
    for (int p = 0; p < UART_PORTS; p++) ASSERT_TRUE(g_line[p].Open(root, devices[p]));
    L_MBOX_DefineSema(M_COM1A, SEMA_MBOX_COM1A);
    T_UART_vSetInitPeriodForTest(INIT_TICKS);
    ASSERT_FALSE(U_UART_bAllocateChannel(1)) << "no mailbox published yet";
    U64 started = L_CLOCK_qwGetTimeInMillis();
    ASSERT_EQ(0, lsvc_test::StartTask(UARTTASK, [] { T_UART_vMain(); }));
    ASSERT_TRUE(WaitUntil([] { return H_DATABASE_bFetchU32(FCC("TURT"), nullptr, nullptr, nullptr) == TRUE; }));
    // Port 1 is taken at once; what arrives on it while the start period lasts must vanish.
    ASSERT_TRUE(U_UART_bAllocateChannel(1));
    ASSERT_TRUE(WaitUntil([] { return T_UART_bChannelIsOwned(1) == TRUE; }));
    ASSERT_TRUE(g_line[1].Write("EARLY\r\n"));
    g_earlyInTime = L_CLOCK_qwGetTimeInMillis() - started < INIT_TICKS - 100;
    usleep((INIT_TICKS + 100) * 1000);
    ASSERT_TRUE(U_UART_bReleaseChannel(1, FALSE));
  }
};

}  // namespace

TEST_F(UartTask, PortsOpenRawAtTheirSpeedsAndBytesOfTheStartPeriodVanish)
{
  Sync();
  const speed_t speeds[UART_PORTS] = {B4800, B38400, B38400};
  for (int p = 0; p < UART_PORTS; p++) {
    EXPECT_TRUE(g_line[p].IsRaw()) << p;
    EXPECT_EQ(speeds[p], g_line[p].Speed()) << p;
  }
  ASSERT_TRUE(U_UART_bAllocateChannel(1));
  ASSERT_TRUE(WaitUntil([] { return T_UART_bChannelIsOwned(1) == TRUE; }));
  // A machine too slow to write inside the start period cannot judge it: start afresh.
  if (!g_earlyInTime) L_QUEUE_Purge(T_UART_nGetQueue(1, FALSE));
  // On a loaded machine the first line may still fall inside the port's start period, which
  // drops it whole: a later line must come through alone, never a piece of an earlier one.
  std::string got;
  for (int i = 0; i < 10 && got.empty(); i++) {
    ASSERT_TRUE(g_line[1].Write("NOW\r\n"));
    got = Receive(1, 5, 1000);
  }
  EXPECT_EQ("NOW\r\n", got) << "nothing of the start period came through";
  ASSERT_TRUE(U_UART_bReleaseChannel(1, FALSE));
  Sync();
}

TEST_F(UartTask, LineStartClaimsTakeTheChannelAtTheirFirstLine)
{
  AsTask(NMEATASK, [] { ASSERT_TRUE(U_UART_bRegisterForChannel(2, '$', SEMA_NMEA_DETECTED)); });
  AsTask(PCCTASK, [] { ASSERT_TRUE(U_UART_bRegisterForChannel(2, '#', SEMA_PC_CONNECT)); });
  Sync();
  // The fragment before the first line end is dropped; so are lines nobody claims, and a
  // trigger inside a line claims nothing.
  ASSERT_TRUE(g_line[2].Write("ment of a line\r\nG$RBAGE\x01\xff\x80\r\n\r\n!AIVDM\n$GPGGA,1\r\nnext\r\n"));
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_NMEA_DETECTED, 2000));
  EXPECT_EQ("$GPGGA,1\r\nnext\r\n", Receive(2, 16));
  EXPECT_TRUE(T_UART_bChannelIsOwned(2));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(SEMA_PC_CONNECT, 0));

  AsTask(PCCTASK, [] { U_UART_bReleaseChannel(2, TRUE); });
  Sync();
  EXPECT_TRUE(T_UART_bChannelIsOwned(2)) << "only the owner releases";
  AsTask(NMEATASK, [] { U_UART_bReleaseChannel(2, TRUE); });
  Sync();
  EXPECT_FALSE(T_UART_bChannelIsOwned(2));
  EXPECT_EQ(B4800, g_line[2].Speed()) << "released with the 4800 baud choice";

  // Claims stay after a release: the next '#' line goes to the PC-connect task.
  ASSERT_TRUE(g_line[2].Write("rest\r\n#PC\r\n"));
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_PC_CONNECT, 2000));
  EXPECT_EQ("#PC\r\n", Receive(2, 5));
  AsTask(PCCTASK, [] { U_UART_bReleaseChannel(2, FALSE); });
  Sync();
  EXPECT_EQ(B38400, g_line[2].Speed());
}

TEST_F(UartTask, AllocationBaudChangesAndRefusals)
{
  AsTask(NMEATASK, [] { U_UART_bAllocateChannel(1); });
  AsTask(PCCTASK, [] {
    U_UART_bAllocateChannel(1);       // refused: owned by another task
    U_UART_bChangeBaudRate(1, 9600);  // refused likewise
    U_UART_bRegisterForChannel(1, '!', SEMA_TEST_CONNECT);  // owned and nobody waits: refused
  });
  Sync();
  EXPECT_EQ(B38400, g_line[1].Speed());

  struct Case {
    U32 baud;
    speed_t line;
  } steps[] = {{9600, B9600}, {14400, B9600}, {19200, B19200}};
  for (const Case& c : steps) {
    AsTask(NMEATASK, [&] { U_UART_bChangeBaudRate(1, c.baud); });
    Sync();
    EXPECT_EQ(c.line, g_line[1].Speed()) << c.baud;
  }
  AsTask(PCCTASK, [] { U_UART_bReleaseChannel(1, FALSE); });
  Sync();
  EXPECT_TRUE(T_UART_bChannelIsOwned(1));
  AsTask(NMEATASK, [] { U_UART_bReleaseChannel(1, FALSE); });
  Sync();
  EXPECT_FALSE(T_UART_bChannelIsOwned(1));
  EXPECT_EQ(B38400, g_line[1].Speed()) << "back to the first rate";

  // The refused claim left nothing behind.
  ASSERT_TRUE(g_line[1].Write("x\r\n!AIVDM\r\n"));
  Settle(1);
  EXPECT_FALSE(T_UART_bChannelIsOwned(1));
  EXPECT_EQ(-lsTIMEOUT, L_SEMA_WaitTicks(SEMA_TEST_CONNECT, 0));

  EXPECT_FALSE(U_UART_bAllocateChannel(3));
  EXPECT_FALSE(U_UART_bRegisterForChannel(3, '$', SEMA_NMEA_DETECTED));
  EXPECT_FALSE(U_UART_bChangeBaudRate(3, 9600));
  EXPECT_FALSE(U_UART_bReleaseChannel(3, TRUE));
  EXPECT_EQ(-1, T_UART_nGetQueue(3, TRUE));
  EXPECT_FALSE(T_UART_bChannelIsOwned(3));
}

TEST_F(UartTask, TransmitWaitsForRoomAndKeepsOrder)
{
  std::string block;
  for (int i = 0; i < 1000; i++) block += (char)(i * 7);  // far more than the queue's 128 bytes
  EXPECT_TRUE(U_UART_bTransmitData(2, block.data(), (S32)block.size()));
  EXPECT_EQ(block, g_line[2].Read(block.size()));
  bool ok = false;
  AsTask(NMEATASK, [&] { ok = U_UART_bTransmitData(2, "$GPRMC\r\n", 8); });
  EXPECT_TRUE(ok);
  EXPECT_EQ("$GPRMC\r\n", g_line[2].Read(8));
  EXPECT_TRUE(U_UART_bTransmitData(2, "x", 0));
  EXPECT_TRUE(U_UART_bTransmitData(2, "x", -5));
  EXPECT_FALSE(U_UART_bTransmitData(3, "x", 1));
  EXPECT_EQ("", g_line[2].Read(1, 50));
}

// A line longer than the receive queue, with the client reading nothing for a while: the queue
// fills and the rest waits in the driver's ring and the device, none of it lost; once the client
// reads, every byte comes in order, and what follows after it. (The queue once lost all but the
// first 256 bytes, and a burst into a client a moment late lost the XMODEM blocks it held.)
TEST_F(UartTask, AnOverlongLineWaitsForTheClientAndNothingIsLost)
{
  ASSERT_TRUE(U_UART_bAllocateChannel(2));
  ASSERT_TRUE(WaitUntil([] { return T_UART_bChannelIsOwned(2) == TRUE; }));
  std::string line = "$";
  for (int i = 0; i < 3000; i++) line += (char)('0' + i % 10);
  ASSERT_TRUE(g_line[2].Write(line));
  ASSERT_TRUE(WaitUntil([] { return L_QUEUE_Inquire(T_UART_nGetQueue(2, FALSE)) == 256; }));
  usleep(300000);
  EXPECT_EQ(256, L_QUEUE_Inquire(T_UART_nGetQueue(2, FALSE))) << "one byte per element, full";
  ASSERT_TRUE(g_line[2].Write("\r\n$OK\r\n"));
  EXPECT_EQ(line + "\r\n$OK\r\n", Receive(2, line.size() + 7, 1000));
  EXPECT_EQ("", Receive(2, 1, 50));
  ASSERT_TRUE(U_UART_bReleaseChannel(2, FALSE));
  Sync();
}
