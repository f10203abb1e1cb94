// The UDP send task (51). It is the only user of its socket; other tasks reach it by mail.
#include "t_sudp_out.h"

#include <netinet/in.h>
#include <string.h>

#include "gmsg.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "l_bytes.h"
#include "t_ethernet.h"

static U32 s_u32Sequence = 0;  // one per segmented message, first 0
static bool s_bStopped = false;

S32 T_SUDP_OUT_s32SudpSend(const U8* pMessage, U32 u32Length, U32 u32Sequence, GSOCKET* pSocket,
                           const GSOCKET_ADDRESS* pDestination)
{
  const U32 parts = (u32Length + SUDP_SEGMENT_PAYLOAD_BYTES - 1) / SUDP_SEGMENT_PAYLOAD_BYTES;
  U8 segment[SUDP_SEGMENT_BYTES];
  for (U32 part = 0; part < parts; ++part) {
    const U32 offset = part * SUDP_SEGMENT_PAYLOAD_BYTES;
    const U32 bytes = u32Length - offset < SUDP_SEGMENT_PAYLOAD_BYTES ? u32Length - offset
                                                                      : (U32)SUDP_SEGMENT_PAYLOAD_BYTES;
    L_BYTES_vPut32LE(segment, u32Sequence);
    L_BYTES_vPut32LE(segment + 4, part);
    L_BYTES_vPut32LE(segment + 8, parts);
    L_BYTES_vPut32LE(segment + 12, u32Length);
    memcpy(segment + SUDP_SEGMENT_HEADER_BYTES, pMessage + offset, bytes);
    memset(segment + SUDP_SEGMENT_HEADER_BYTES + bytes, 0, SUDP_SEGMENT_PAYLOAD_BYTES - bytes);
    GMSG_bSendSocketUDP(pSocket, segment, sizeof segment, pDestination);
  }
  return 0;
}

void T_SUDP_OUT_vHandleMail(GENERIC_MESSAGE* pMail, GSOCKET* pSocket)
{
  switch (pMail->Cmd) {
    case CMD_ID_SUDP_OUT_SEND: {
      MSG_SUDP_OUT_SEND* m = (MSG_SUDP_OUT_SEND*)pMail;
      const GSOCKET_ADDRESS to = {m->u32Address, m->u32Port, 0, 0};
      if (s_bStopped) {
      } else if (m->u32MultiPacket) {
        T_SUDP_OUT_s32SudpSend(m->ucpMessage, m->u32MessageLength, s_u32Sequence++, pSocket, &to);
      } else {
        GMSG_bSendSocketUDP(pSocket, m->ucpMessage, m->u32MessageLength, &to);
      }
      H_MEMORY_vFree(m->ucpMessage);
      m->ucpMessage = nullptr;
      break;
    }
    case CMD_ID_SHUTDOWN: s_bStopped = true; break;
    default: break;
  }
}

// Multicast leaves through the unit's own interface and does not come back to this unit.
static void s_openSocket(GSOCKET* s)
{
  if (!GSOCKET_bCreateUdp(s, 0, 0, FALSE, 0, FALSE)) return;
  U32 local = 0;
  if (!GSOCKET_bGetLocalAddress(&local, "eth0") && !GSOCKET_bGetLocalAddress(&local, "eth0:avahi"))
    log_me("Can't get local address!!!!\n");
  const unsigned char loop = 0;
  if (setsockopt(s->nSocket, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) != 0)
    log_me("T_SUDP_OUT_vMain: Error IP_MULTICAST_LOOP\n");
  struct in_addr interface;
  interface.s_addr = (in_addr_t)local;
  if (setsockopt(s->nSocket, IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface) != 0)
    log_me("T_SUDP_OUT_vMain: Error IP_MULTICAST_IF\n");
}

void T_SUDP_OUT_vMain(void)
{
  // Bound here as well as at start-up, and raised once: mail sent before the binding gave no
  // signal, and the first wait must still find it.
  L_MBOX_DefineSema(M_SUDPOUT, SEMA_MBOX_SUDPOUT);
  L_SEMA_Signal(SEMA_MBOX_SUDPOUT);
  while (!T_ETHERNET_bIsAddressReady()) L_CLOCK_Sleep(100);
  GSOCKET s = {-1, {0, 0, 0, 0}, 0, FALSE, FALSE};
  s_openSocket(&s);
  for (;;) {
    L_SEMA_Wait(SEMA_MBOX_SUDPOUT);
    while (RTXCMSG* m = L_MBOX_Receive(M_SUDPOUT)) {
      T_SUDP_OUT_vHandleMail((GENERIC_MESSAGE*)m, &s);
      H_MEMORY_vDumpMail(m);
    }
  }
}
