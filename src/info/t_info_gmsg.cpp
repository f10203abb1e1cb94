// The readout tasks' unit-network door (see the header).
#include "t_info_gmsg.h"

#include <atomic>
#include <mutex>

#include "t_ethernet.h"

static std::atomic<INFO_GMSG_SINK> s_pfSink{nullptr};

// The maps registered while a sink stands in for the message layer.
enum { SINK_MAILBOXES = 4 };
static std::mutex s_mapLock;
static struct {
  MBOX Mailbox;
  const GMSG_MAP_INFO* pMap;
} s_aSinkMaps[SINK_MAILBOXES];

BOOLEAN T_INFO_GMSG_bAddressReady(void) { return s_pfSink.load() ? TRUE : T_ETHERNET_bIsAddressReady(); }

static BOOLEAN s_rememberMap(MBOX Mailbox, const GMSG_MAP_INFO* pMap)
{
  std::lock_guard<std::mutex> lock(s_mapLock);
  for (auto& row : s_aSinkMaps)
    if (row.Mailbox == Mailbox || row.Mailbox == 0) {
      row = {Mailbox, pMap};
      return TRUE;
    }
  return FALSE;
}

static const GMSG_MAP_INFO* s_mapOf(MBOX Mailbox)
{
  std::lock_guard<std::mutex> lock(s_mapLock);
  for (const auto& row : s_aSinkMaps)
    if (row.Mailbox == Mailbox) return row.pMap;
  return nullptr;
}

BOOLEAN T_INFO_GMSG_bRegister(MBOX Mailbox, RESOURCE Lock, SEMA Sema, const GMSG_MAP_INFO* pMap, U16 u16Port)
{
  if (s_pfSink.load()) return s_rememberMap(Mailbox, pMap);
  return U_GMSG_bRegisterMailbox(Mailbox, Lock, Sema, pMap, u16Port);
}

static BOOLEAN s_sendToSink(INFO_GMSG_SINK pfSink, MBOX Mailbox, const GMSG_ADDRESS* pDestination,
                            GMSG_ID_TYPE u32MsgId, const G_DATA_TYPE* pDataType, void* pvPayload)
{
  GMSG_INFO m = {};
  if (!GMSG_bCompose(&m, nullptr, pDestination, u32MsgId, pDataType, pvPayload, 0, GMSG_TOKEN_NONE, 0, FALSE, 0))
    return FALSE;
  const U8* body = (const U8*)m.pMsgHeader + GMSG_HEADER_BYTES;
  const BOOLEAN sent = pfSink(Mailbox, pDestination, u32MsgId, body, m.pMsgHeader->u32MsgSize);
  GMSG_bFree(&m);
  return sent;
}

BOOLEAN T_INFO_GMSG_bSend(MBOX Mailbox, const GMSG_ADDRESS* pDestination, GMSG_ID_TYPE u32MsgId,
                          const G_DATA_TYPE* pDataType, void* pvPayload, BOOLEAN bQueueOnly, U32 u32TimeoutMs)
{
  if (INFO_GMSG_SINK pfSink = s_pfSink.load())
    return s_sendToSink(pfSink, Mailbox, pDestination, u32MsgId, pDataType, pvPayload);
  if (bQueueOnly) return U_GMSG_bSendMsgNoWait(Mailbox, pDestination, u32MsgId, pDataType, pvPayload, 0, u32TimeoutMs);
  return U_GMSG_bSendMsgNoReply(Mailbox, pDestination, u32MsgId, pDataType, pvPayload, 0);
}

BOOLEAN T_INFO_GMSG_bDisconnect(MBOX Mailbox, const GMSG_ADDRESS* pAddress)
{
  return s_pfSink.load() ? TRUE : U_GMSG_bDisconnect(Mailbox, pAddress);
}

void T_INFO_GMSG_vReceive(MSG_GMSG_RECEIVE* pMail)
{
  if (!s_pfSink.load()) {
    U_GMSG_bHandleReceive(pMail);
    return;
  }
  GMSG_MAILBOX mb = {};
  mb.RtxcMailbox = pMail->Mailbox;
  mb.pMsgMapInfoArray = s_mapOf(pMail->Mailbox);
  if (mb.pMsgMapInfoArray) GMSG_bHandleMsg(&mb, &pMail->MsgInfo);
  GMSG_bFree(&pMail->MsgInfo);
}

void T_INFO_GMSG_vDrop(MSG_GMSG_RECEIVE* pMail)
{
  if (s_pfSink.load())
    GMSG_bFree(&pMail->MsgInfo);
  else
    U_GMSG_bSkipReceive(pMail);
}

void T_INFO_GMSG_vSetSinkForTest(INFO_GMSG_SINK pfSink)
{
  s_pfSink.store(pfSink);
  if (pfSink) return;
  std::lock_guard<std::mutex> lock(s_mapLock);
  for (auto& row : s_aSinkMaps) row = {0, nullptr};
}
