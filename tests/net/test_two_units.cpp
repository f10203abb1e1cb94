// Two units, each a process with its message tasks in a network namespace of its own, joined by
// a veth pair: requests and replies cross between them, and a unit that stops is reported as
// gone. Each case runs in a child program of its own, so that it forks the other unit before
// any thread exists.
#include <gtest/gtest.h>

#include "h_memory.h"
#include "hp_udp.h"
#include "lsvc_fixture.h"
#include "net_address.h"
#include "net_case.h"
#include "net_deadline.h"
#include "net_namespace.h"
#include "t_gmsg.h"
#include "u_gmsg.h"

namespace {

const char HERE_IP[] = "127.80.0.1";
const char THERE_IP[] = "127.80.0.2";
enum { THERE_PORT = 53600, HERE_PORT = 53604 };

// The other unit answers GMSG_ID_TEST with status 0 and has no handler for anything else.
BOOLEAN Answer(MBOX mbox, GMSG_INFO* m, void*, void*) { return U_GMSG_bReplyWithStatus(mbox, m, 0); }

int Serve()
{
  static const GMSG_MAP_INFO map[] = {{GMSG_ID_TEST, Answer, &DT_GMSG_STATUS, nullptr, nullptr},
                                      {0, nullptr, nullptr, nullptr, nullptr}};
  net_test::StartMessageTasks();
  if (!U_GMSG_bRegisterMailbox(M_GMSG_TEST, RES_GMSG_TEST, SEMA_GMSG_TEST, map, THERE_PORT)) return 1;
  for (;;) {
    GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(M_GMSG_TEST, 1000);
    if (!m) continue;
    if (m->Cmd == CMD_ID_GMSG_RECEIVE) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);
    H_MEMORY_vDumpMail(&m->msghdr);
  }
}

struct Status {
  int calls = 0;
  GMSG_STATUS status = {};
  bool hadRequest = false;
};
Status g_status;

BOOLEAN OnPeerStatus(MBOX, GMSG_INFO* m, void*, void*)
{
  ++g_status.calls;
  g_status.status = *(GMSG_STATUS*)m->pStructMsg;
  g_status.hadRequest = m->pRequestMsg != nullptr;
  return TRUE;
}

// The next mail of this unit's mailbox within 10 s: a received message is dispatched first.
GENERIC_MESSAGE* Next()
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(M_GMSG_TEST, 10000);
  if (m && m->Cmd == CMD_ID_GMSG_RECEIVE) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)m);
  return m;
}

// The other unit may take a moment to register: the first request is repeated until answered.
bool FirstAnswer(const GMSG_ADDRESS& there)
{
  GMSG_STATUS payload = {7, 8, 9};
  for (int tries = 0; tries < 100; ++tries) {
    if (U_GMSG_bRequest(M_GMSG_TEST, &there, GMSG_ID_TEST, &DT_GMSG_STATUS, &payload, 41)) {
      GENERIC_MESSAGE* m = Next();
      const bool answered = m && m->Cmd == CMD_ID_GMSG_RECEIVE && g_status.calls == 1;
      if (m) H_MEMORY_vDumpMail(&m->msghdr);
      if (answered) return true;
    }
    L_CLOCK_Sleep(100);
  }
  return false;
}

int RequestsCrossAndAStoppedUnitIsReported()
{
  static const GMSG_MAP_INFO map[] = {{GMSG_ID_STATUS, OnPeerStatus, &DT_GMSG_STATUS, nullptr, nullptr},
                                      {0, nullptr, nullptr, nullptr, nullptr}};
  const pid_t there = net_test::StartPeerUnit(HERE_IP, THERE_IP, Serve);
  CHECK(there >= 0);
  const net_test::CaseDeadline deadline(std::chrono::seconds(120));  // registering and sending wait
  net_test::StartMessageTasks();
  if (!U_GMSG_bRegisterMailbox(M_GMSG_TEST, RES_GMSG_TEST, SEMA_GMSG_TEST, map, HERE_PORT)) return 1;
  const GMSG_ADDRESS address = At(THERE_IP, THERE_PORT);
  if (!FirstAnswer(address)) return 2;
  if (g_status.status.u32MsgStatus != 0 || g_status.status.u64Token != 41 || !g_status.hadRequest) return 3;
  // No handler there: answered with status 2.
  if (!U_GMSG_bRequest(M_GMSG_TEST, &address, GMSG_ID_STATUS, nullptr, nullptr, 42)) return 4;
  GENERIC_MESSAGE* m = Next();
  if (!m || m->Cmd != CMD_ID_GMSG_RECEIVE) return 5;
  H_MEMORY_vDumpMail(&m->msghdr);
  if (g_status.calls != 2 || g_status.status.u32MsgStatus != GMSG_STATUS_UNHANDLED || g_status.status.u64Token != 42)
    return 6;
  // The other unit stops: its connection here goes, reported once with its address.
  net_test::Stop(there);
  m = Next();
  if (!m || m->Cmd != CMD_ID_GMSG_DISCONNECT) return 7;
  const bool fromThere = GMSG_bAddressEqual(&((MSG_GMSG_DISCONNECT*)m)->Address, &address);
  H_MEMORY_vDumpMail(&m->msghdr);
  if (!fromThere) return 8;
  m = (GENERIC_MESSAGE*)L_MBOX_ReceiveWaitTicks(M_GMSG_TEST, 500);
  return m ? 9 : 0;  // once
}

}  // namespace

TEST(TwoUnits, RequestsCrossBetweenNamespacesAndAStoppedUnitIsReported)
{
  SKIP_WITHOUT_NAMESPACES();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // _exit: the tasks still run when the case ends.
  EXPECT_EXIT(_exit(RequestsCrossAndAStoppedUnitIsReported()), testing::ExitedWithCode(0), "");
}
