// The server monitor on a clock of the test's own: allocation, the setters' handle checks,
// and the time-out mail: once per silence, not at the interval itself, re-armed only by
// switching the slot on again.
// Compiled alone: its helper Now has the name of another file's of the folder.
#include <gtest/gtest.h>

#include <vector>

#include "h_memory.h"
#include "lsvc_fixture.h"
#include "net_address.h"
#include "u_gmsg.h"
#include "u_server_monitor.h"

namespace {

U32 g_now = 1000;
U32 Now() { return g_now; }

// Every waiting mail of the mailbox: the server address of each time-out.
std::vector<GMSG_ADDRESS> TimeOuts(MBOX mbox)
{
  std::vector<GMSG_ADDRESS> out;
  while (RTXCMSG* m = L_MBOX_Receive(mbox)) {
    const MSG_GMSG_DISCONNECT* d = (const MSG_GMSG_DISCONNECT*)m;
    EXPECT_EQ(d->GenericMessage.Cmd, CMD_ID_SERVER_MONITOR_TIMEOUT);
    EXPECT_EQ(d->Mailbox, mbox);
    out.push_back(d->Address);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

// One process for the table: its slots are never freed.
TEST(ServerMonitor, SlotsReportTheirSilenceOnceAndOnlyWhileActive)
{
  lsvc_test::InitServiceLayer();
  U_SERVER_MONITOR_vSetClockForTest(Now);
  std::vector<S32> slots;
  for (int i = 0; i < 19; ++i) slots.push_back(U_SERVER_MONITOR_u32Allocate());
  for (int i = 0; i < 19; ++i) EXPECT_EQ(slots[(size_t)i], i);
  EXPECT_EQ(U_SERVER_MONITOR_u32Allocate(), -1);  // the 20th
  SERVER_MONITOR_TYPE s;
  ASSERT_TRUE(U_SERVER_MONITOR_bGetSlot(0, &s));
  EXPECT_FALSE(s.bActive);
  EXPECT_EQ(s.u32TimeoutTimeInterval, 60000u);
  EXPECT_FALSE(U_SERVER_MONITOR_bGetSlot(19, &s));

  // Handles -1 and beyond the allocated ones change nothing (and crash nothing).
  const GMSG_ADDRESS server = At("127.82.0.2", 50624);
  for (S32 bad : {-1, 19, 20, 1000}) {
    U_SERVER_MONITOR_vSetActive(bad, TRUE);
    U_SERVER_MONITOR_vSetMailbox(bad, M_WTEMP);
    U_SERVER_MONITOR_vSetServerAddress(bad, &server);
    U_SERVER_MONITOR_vSetTimeoutInterval(bad, 1);
    U_SERVER_MONITOR_vSetUserName(bad, "bad");
    U_SERVER_MONITOR_vReceivedMessage(bad);
  }
  g_now += 100000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_TRUE(TimeOuts(M_WTEMP).empty());

  U_SERVER_MONITOR_vSetMailbox(3, M_WTEMP);
  U_SERVER_MONITOR_vSetUserName(3, "T_TEMP");
  U_SERVER_MONITOR_vSetServerAddress(3, &server);
  U_SERVER_MONITOR_vSetActive(3, TRUE);  // connected, and never a message
  g_now += 60000;                        // exactly the interval: quiet
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_TRUE(TimeOuts(M_WTEMP).empty());
  g_now += 1;
  U_SERVER_MONITOR_vCheckForTimeouts();
  auto mail = TimeOuts(M_WTEMP);
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_TRUE(GMSG_bAddressEqual(&mail[0], &server));
  g_now += 120000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_TRUE(TimeOuts(M_WTEMP).empty());  // once per silence

  U_SERVER_MONITOR_vReceivedMessage(3);  // a late message does not re-arm it
  g_now += 70000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_TRUE(TimeOuts(M_WTEMP).empty());

  U_SERVER_MONITOR_vSetActive(3, TRUE);  // connected again
  U_SERVER_MONITOR_vSetTimeoutInterval(3, 10000);
  g_now += 9000;
  U_SERVER_MONITOR_vReceivedMessage(3);
  g_now += 9000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_TRUE(TimeOuts(M_WTEMP).empty());  // stamped within the interval
  g_now += 2000;
  U_SERVER_MONITOR_vCheckForTimeouts();
  EXPECT_EQ(TimeOuts(M_WTEMP).size(), 1u);
  U_SERVER_MONITOR_vSetClockForTest(nullptr);
}

}  // namespace
