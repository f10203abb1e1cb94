// The settings-item server (see the header).
#include "t_fcidserver.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "h_database.h"
#include "h_memory.h"
#include "l_timer.h"
#include "l_mbox.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_slp_client_devices.h"
#include "u_shutdown.h"

static const G_DATA_TYPE* const s_requestMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
static const G_DATA_TYPE* const s_receiveMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_BOOLEAN,
                                                      nullptr};
const G_DATA_TYPE DT_FCID_REQUEST_DATA = G_DATATYPE_STRUCT(DT_FCID_REQUEST_DATA, fcidRequestDataType, s_requestMembers);
const G_DATA_TYPE DT_FCID_RECEIVE_DATA = G_DATATYPE_STRUCT(DT_FCID_RECEIVE_DATA, fcidReceiveDataType, s_receiveMembers);

static const GMSG_MAP_INFO s_FCID_MsgMapInfo[] = {
    {GMSG_ID_FCID_REQUEST_DATA, T_FCIDSERVER_bHandleDataRequest, &DT_FCID_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_FCID_RECEIVE_DATA, T_FCIDSERVER_bHandleDataReceive, &DT_FCID_RECEIVE_DATA, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

static std::atomic<T_FCIDSERVER_PING_INFO_FP> s_pfnPingInfo{nullptr};

void T_FCIDSERVER_vSetPingInfo(T_FCIDSERVER_PING_INFO_FP pfnPingInfo) { s_pfnPingInfo.store(pfnPingInfo); }

// The server port of an address whose first octet is in the top byte.
static GMSG_ADDRESS s_serverAt(U32 u32IP)
{
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, __builtin_bswap32(u32IP), SERVICE_PORT_QZ_FCID_BASE);
  return a;
}

// ---- The questions this unit asked ----
// An answer counts only for a question this unit sent and has not yet had answered, and only
// from the address asked: a host's answers nobody asked for change nothing. The oldest question
// gives way when all places are taken (an answer that never came).
enum { FCID_ASKED = 64 };
struct Asked {
  FOURCHARID fcid;
  U32 u32IP;  // first octet in the top byte; 0: a free place
};
static Asked s_asked[FCID_ASKED];
static U32 s_u32AskedNext;
static std::mutex s_askedLock;  // the askers' tasks and the server task

static void s_ask(FOURCHARID fcid, U32 u32IP)
{
  const std::lock_guard<std::mutex> hold(s_askedLock);
  for (const Asked& a : s_asked)
    if (a.u32IP == u32IP && a.fcid == fcid) return;
  s_asked[s_u32AskedNext] = {fcid, u32IP};
  s_u32AskedNext = (s_u32AskedNext + 1) % FCID_ASKED;
}

// TRUE when the question was open, which it no longer is.
static BOOLEAN s_answered(FOURCHARID fcid, U32 u32IP)
{
  const std::lock_guard<std::mutex> hold(s_askedLock);
  for (Asked& a : s_asked)
    if (u32IP != 0 && a.u32IP == u32IP && a.fcid == fcid) return a = {0, 0}, TRUE;
  return FALSE;
}

void T_FCIDSERVER_vRequestData(FOURCHARID fcid, U32 u32IP)
{
  fcidRequestDataType q = {fcid, u32IP};
  s_ask(fcid, u32IP);  // before the send: the answer may come before the send returns
  const GMSG_ADDRESS to = s_serverAt(u32IP);
  if (!U_GMSG_bSendMsgNoReply(M_FCIDSERVER, &to, GMSG_ID_FCID_REQUEST_DATA, &DT_FCID_REQUEST_DATA, &q, 0))
    log_me("T_FCIDSERVER_vRequestData: the question for %c%c%c%c was not sent", FCC_cChar(fcid, 0), FCC_cChar(fcid, 1),
           FCC_cChar(fcid, 2), FCC_cChar(fcid, 3));
}

BOOLEAN T_FCIDSERVER_bAnswerable(FOURCHARID fcid)
{
  switch (fcid) {
    case FCC("SFVR"): case FCC("SEDU"): case FCC("GPSC"): case FCC("IBTD"): case FCC("SAGE"): case FCC("IPFI"):
    case FCC("IBTR"): case FCC("IVLT"): case FCC("SEIU"): case FCC("SENU"): case FCC("ITMP"): case FCC("ISTW"):
    case FCC("SSPM"):
      return TRUE;
    default: return FALSE;
  }
}

BOOLEAN T_FCIDSERVER_bHandleDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void*, void*)
{
  const fcidRequestDataType* q = (const fcidRequestDataType*)pMsgInfo->pStructMsg;
  const GMSG_ADDRESS& from = pMsgInfo->pMsgHeader->SrcAddress;
  if (!q || from.MsgAddressType != GMSG_ADDRESS_TYPE_SOCKET) return TRUE;
  fcidReceiveDataType a = {q->fcid, q->u32IP, 0, FALSE};
  BOOLEAN valid = FALSE;
  // Only the items askers use leave the unit: no mailbox number, pointer or private setting.
  if (T_FCIDSERVER_bAnswerable(q->fcid) && H_DATABASE_bFetchU32(q->fcid, &a.u32Val, &valid, nullptr) && valid)
    a.bValid = TRUE;
  else
    a.u32Val = 0;  // unknown or not valid
  // To the asker's server port, whatever port the question came from.
  GMSG_ADDRESS to;
  GMSG_vMakeSocketAddress(&to, from.uAddr.Socket.u32Address, SERVICE_PORT_QZ_FCID_BASE);
  U_GMSG_bSendMsgNoReply(Mailbox, &to, GMSG_ID_FCID_RECEIVE_DATA, &DT_FCID_RECEIVE_DATA, &a, 0);
  return TRUE;
}

// The answer's unit, known by the address its connection comes from: the header, the answer's
// own address and the connection all name the asked unit.
static BOOLEAN s_fromAsked(const GMSG_INFO* m, const fcidReceiveDataType* a)
{
  const GMSG_ADDRESS& claimed = m->pMsgHeader->SrcAddress;
  const U32 u32Connection = __builtin_bswap32(m->u32PeerAddress);
  return claimed.MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET && m->u32PeerAddress != 0 &&
                 m->u32PeerAddress == claimed.uAddr.Socket.u32Address && u32Connection == a->u32IP
             ? TRUE
             : FALSE;
}

static void s_droppedAnswer(const GMSG_INFO* m, const fcidReceiveDataType* a)
{
  // Once per sender in a row: a host that repeats itself writes one line.
  static U32 s_u32LastDropped;
  if (m->u32PeerAddress == s_u32LastDropped) return;
  s_u32LastDropped = m->u32PeerAddress;
  log_me("T_FCIDSERVER_bHandleDataReceive: an answer nobody asked for dropped (%c%c%c%c about %08X, connection "
         "%08X)",
         FCC_cChar(a->fcid, 0), FCC_cChar(a->fcid, 1), FCC_cChar(a->fcid, 2), FCC_cChar(a->fcid, 3),
         (unsigned)a->u32IP, (unsigned)__builtin_bswap32(m->u32PeerAddress));
}

BOOLEAN T_FCIDSERVER_bHandleDataReceive(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const fcidReceiveDataType* a = (const fcidReceiveDataType*)pMsgInfo->pStructMsg;
  if (!a) return TRUE;
  if (!s_fromAsked(pMsgInfo, a) || !s_answered(a->fcid, a->u32IP)) {
    s_droppedAnswer(pMsgInfo, a);
    return TRUE;
  }
  switch (a->fcid) {
    case FCC("SFVR"): case FCC("SEDU"): case FCC("GPSC"): case FCC("IBTD"): case FCC("SAGE"):
    case FCC("IPFI"): case FCC("IBTR"): case FCC("IVLT"): case FCC("SEIU"): case FCC("SENU"):
      if (a->bValid) T_SLP_CLIENT_vSetRemoteDeviceInfo(a->fcid, a->u32IP, a->u32Val);
      break;
    case FCC("ITMP"): case FCC("ISTW"):  // the validity is the information
      T_SLP_CLIENT_vSetRemoteDeviceInfo(a->fcid, a->u32IP, a->bValid ? TRUE : FALSE);
      break;
    case FCC("SSPM"):
      if (T_FCIDSERVER_PING_INFO_FP ping = s_pfnPingInfo.load()) ping(a->fcid, a->bValid ? (S32)a->u32Val : -2);
      break;
    default: break;
  }
  return TRUE;
}

void T_FCIDSERVER_vStart(void)
{
  L_MBOX_DefineSema(M_FCIDSERVER, SEMA_MBOX_FCIDSERVER);
  L_SEMA_Signal(SEMA_MBOX_FCIDSERVER);  // mail that came before the binding raised no signal
  if (H_DATABASE_bUpdateEverythingU32(FCC("TFSM"), M_FCIDSERVER, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error("./Working/SOURCE/t_fcidserver", 80, "Somebody else registered the FCID Server Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  if (!U_GMSG_bRegisterMailbox(M_FCIDSERVER, RES_FCID, SEMA_GMSG_FCID, s_FCID_MsgMapInfo, SERVICE_PORT_QZ_FCID_BASE))
    log_me("T_FCIDSERVER_vStart: cannot listen on port %d", (int)SERVICE_PORT_QZ_FCID_BASE);
}

void T_FCIDSERVER_vHandleMail(GENERIC_MESSAGE* pMail)
{
  if (pMail->Cmd == CMD_ID_GMSG_RECEIVE) U_GMSG_bHandleReceive((MSG_GMSG_RECEIVE*)pMail);
}

static bool s_addressReady(void)
{
  BOOLEAN ready = FALSE, valid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("IERD"), &ready, &valid, nullptr) && valid && ready;
}

void T_FCIDSERVER_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  while (!s_addressReady()) L_CLOCK_Sleep(1000);
  L_CLOCK_Sleep(1000);
  T_FCIDSERVER_vStart();
  for (;;) {
    L_SEMA_Wait(SEMA_MBOX_FCIDSERVER);
    while (RTXCMSG* m = L_MBOX_Receive(M_FCIDSERVER)) {
      T_FCIDSERVER_vHandleMail((GENERIC_MESSAGE*)m);
      H_MEMORY_vDumpMail(m);
    }
  }
}
