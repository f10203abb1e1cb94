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
