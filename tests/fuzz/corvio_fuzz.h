// Support of the autopilot link task's fuzz targets: the task set up over a root of its own with
// its link caught, motor bodies delivered through its message map as the unit network would, and
// the motor registered so that its other messages are heard.
#pragma once

#include <vector>

#include "corviotypes.h"
#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_mbox.h"
#include "t_corvio.h"
#include "t_corvio_nbr.h"
#include "t_mmc_nbr.h"
#include "t_nav_corvio.h"

namespace corvio_fuzz {

inline const U32 kMotor = 127u | 82u << 8 | 9u << 24, kStranger = 127u | 82u << 8 | 7u << 24;

// A Trailix body is read and written as the cipher's clear bytes where kClear, else encrypted.
template <bool kClear>
const G_DATA_TYPE* Descriptor(const G_DATA_TYPE* d)
{
  return kClear && d == &DT_CRVO_U_TRAILIX ? &uDT_CRVO_U_TRAILIX : d;
}

// Every answer is composed as the unit network would, then thrown away.
template <bool kClear>
BOOLEAN Compose(const GMSG_ADDRESS*, GMSG_ID_TYPE, const G_DATA_TYPE* d, void* body, U64)
{
  d = Descriptor<kClear>(d);
  void* out = nullptr;
  int room = 0, written = 0;
  if (d && body) d->pfSerialize(body, &out, &room, &written, d);
  if (out) H_MEMORY_vFree(out);
  return TRUE;
}
inline void Disconnect(const GMSG_ADDRESS*) {}

inline void RunCorvioMail()
{
  while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
    T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

// The data a mail to the navigation task hands over, released as that task would after use: a
// start record's Trailix with the record, a contour with its notice.
inline void ReleaseNavMail(GENERIC_MESSAGE* g)
{
  if (g->Cmd != CMD_ID_NAV_CORVIO) return;
  NAV_CORVIO_DATA_MSG* m = (NAV_CORVIO_DATA_MSG*)g;
  const bool start = m->eIpCmd == NAV_CORVIO_TRLX && (m->eIpSubCmd == NAV_IP_TRLX_NAV_STARTED ||
                                                      m->eIpSubCmd == NAV_IP_TRLX_NAV_REVERSED ||
                                                      m->eIpSubCmd == NAV_IP_TRLX_REC_SYNC);
  if (start && m->pData) H_MEMORY_vFree(((TRLX_NAV_START_MSG*)m->pData)->pTrailix);
  H_MEMORY_vFree(m->pData);
  m->pData = nullptr;
}

// The task's mail run, then every mailbox the input reached emptied, the data of the mail to the
// navigation task and of the pictures to the card task released: no task reads them here, and
// mail left would fill the memory pool until an allocation waits for ever.
inline void DrainAllMail()
{
  RunCorvioMail();
  for (MBOX box = 1; box <= NUM_MBOXES; box++) {
    if (box == M_CORVIO) continue;  // run above
    while (RTXCMSG* mail = L_MBOX_Receive(box)) {
      GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)mail;
      if (box == M_NAV) ReleaseNavMail(g);
      if (box == M_MMC && g->Cmd == CMD_ID_CORVIO_SCREENSHOT) H_MEMORY_vFree(((MSG_CORVIO_SCREENSHOT*)g)->pData);
      H_MEMORY_vDumpMail(mail);
    }
  }
}

// The service layer, the database and the host root (the key file is looked for under it; there
// is none); the task is started by Start once the caller's own modules are up.
inline void InitServices(const char* rootName)
{
  fuzz_support::InitServices();
  static test_support::TempDir root(rootName);
  HP_SetRoot(root.c_str());
}

// The body rebuilt with the map's descriptor and handed to the task's handler as received from
// `from` with `token`; a body the descriptor refuses is dropped as the unit network drops it.
template <bool kClear>
void Deliver(GMSG_ID_TYPE id, U32 from, U64 token, std::vector<U8>& body)
{
  GMSG_HEADER h = {};
  h.u32MsgSignature = GMSG_SIGNATURE;
  h.u32MsgId = id;
  h.u32MsgSize = (U32)body.size();
  GMSG_vMakeSocketAddress(&h.SrcAddress, from, 50990);
  h.u64Token = token;
  GMSG_INFO info = {};
  info.pMsgHeader = &h;
  info.bReceived = TRUE;
  info.u32PeerAddress = from;
  if (!T_CORVIO_bTakesMessage(&info)) return;
  const GMSG_MAP_INFO* e = T_CORVIO_pMsgMap();
  while (e->MsgIdType && e->MsgIdType != id) e++;
  if (!e->MsgIdType) return;
  const G_DATA_TYPE* d = Descriptor<kClear>(e->pDataType);
  info.pRawMsg = body.empty() ? nullptr : body.data();
  void* rebuilt = nullptr;
  if (d) {
    int remaining = (int)body.size(), size = 0;
    if (d->pfDeserialize(&rebuilt, info.pRawMsg, &remaining, &size, d) < 0) {
      if (rebuilt) d->pfDeallocate(rebuilt, TRUE, d);
      return;
    }
    info.pStructMsg = rebuilt;
  }
  e->pfHandler(M_CORVIO, &info, e->pvParam1, e->pvParam2);
  if (rebuilt) d->pfDeallocate(rebuilt, TRUE, d);
}

// The task started with its link caught.
template <bool kClear>
void Start()
{
  T_CORVIO_vSetLinkForTest(Compose<kClear>, Disconnect);
  T_CORVIO_vInit();
}

// A registered motor to start from, so that its other messages are heard.
template <bool kClear>
void Register()
{
  std::vector<U8> reg = {1, 0, 0, 0, 0, 0, 2, 2, 0x2E, 0xC7, 0, 0};
  Deliver<kClear>(GMSG_ID_CORVIO_REGISTER, kMotor, 0, reg);
}

}  // namespace corvio_fuzz
