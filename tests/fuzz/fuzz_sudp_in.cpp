// libFuzzer target of the UDP receive task's reassembly: any bytes as datagrams read on three
// slots (segmented and handed on raw, segmented and composed for the message task, plain and
// raw), between which the task's mail resets the groups. Each record of the input is a selector
// byte (the slot, or 3 for the reset), a two-byte length and that many bytes of datagram. A
// message is handed on only whole, never longer than its parts hold, and every byte of it is
// read. The slots' sockets are opened in a network namespace of the target's own.
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "h_memory.h"
#include "t_sudp_in.h"
#include "u_gmsg.h"

namespace {

struct SlotKind {
  U16 port;
  U32 raw, segmented;
};
const SlotKind kSlots[3] = {{50880, 1, 1}, {50881, 0, 1}, {50882, 1, 0}};

bool s_network = false;

void Register(const SlotKind& k, bool on)
{
  MSG_SUDP_IN_REGISTER m = {};
  m.GenericMessage.Cmd = CMD_ID_SUDP_IN_REGISTER;
  m.doRegister = on ? 1 : 0;
  m.port = k.port;
  m.mailBox = M_GMSG_TEST;
  m.isRaw = k.raw;
  m.isMultiPacket = k.segmented;
  snprintf(m.mcastAddress, sizeof m.mcastAddress, "0");
  T_SUDP_IN_vHandleMail(&m.GenericMessage);
}

void SetUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  // The slots' sockets stay off the PC's own network (asked before any thread is made).
  s_network = unshare(CLONE_NEWNET) == 0;
  fuzz_support::InitServices();
  opt_nolog = TRUE;
  if (!s_network) fprintf(stderr, "fuzz_sudp_in: no network namespace of its own here, nothing is run\n");
  T_SUDP_IN_vInit();
}

// Reads every byte of a message handed on (a length past its buffer is seen by the sanitizer).
U32 Touch(const U8* p, U32 n)
{
  if (n > (U32)SUDP_MAX_PARTS * SUDP_SEGMENT_PAYLOAD_BYTES) abort();
  U32 sum = 0;
  for (U32 i = 0; i < n; ++i) sum += p[i];
  return sum;
}

void Drain(void)
{
  static volatile U32 sink;
  for (MBOX box : {M_GMSG_TEST, M_GMSG})
    while (RTXCMSG* m = L_MBOX_Receive(box)) {
      const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)m;
      if (g->Cmd == CMD_ID_SUDP_IN_RECEIVE) {
        const MSG_SUDP_IN_RECEIVE* r = (const MSG_SUDP_IN_RECEIVE*)m;
        sink = sink + Touch(r->cpMessageBody, r->u32MessageLength);
        H_MEMORY_vFree(r->cpMessageBody);
      } else if (g->Cmd == CMD_ID_GMSG_NEW_MESSAGE_EXT) {
        const MSG_GMSG_NEW_MESSAGE_EXT* r = (const MSG_GMSG_NEW_MESSAGE_EXT*)m;
        sink = sink + Touch(r->cpMessageBody, r->u32MessageLength);
        H_MEMORY_vFree(r->cpMessageBody);
      }
      H_MEMORY_vDumpMail(m);
    }
}

int SlotOf(U16 port)
{
  for (U32 n = 0; n < SUDP_RECEIVE_SLOTS; ++n)
    if (T_SUDP_IN_pSlot(n)->readSocket >= 0 && T_SUDP_IN_pSlot(n)->port == port) return (int)n;
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  SetUp();
  if (!s_network) return 0;
  for (const SlotKind& k : kSlots) Register(k, true);  // each input starts from empty slots
  int slot[3];
  for (int i = 0; i < 3; ++i) slot[i] = SlotOf(kSlots[i].port);
  while (size >= 3) {
    const U8 selector = data[0];
    size_t n = (size_t)data[1] << 8 | data[2];
    data += 3;
    size -= 3;
    if (n > size) n = size;
    if (n > SUDP_RECEIVE_BUFFER_BYTES) n = SUDP_RECEIVE_BUFFER_BYTES;  // what the task reads at most
    if (selector % 4 == 3) {
      GENERIC_MESSAGE reset = {};
      reset.Cmd = CMD_ID_SUDP_IN_MULTICAST_RESET;
      T_SUDP_IN_vHandleMail(&reset);
    } else if (slot[selector % 4] >= 0) {
      // A datagram in a buffer of exactly its length, as the task's read leaves it.
      U8* datagram = (U8*)malloc(n ? n : 1);
      if (n) memcpy(datagram, data, n);
      T_SUDP_IN_vProcessDatagram((U32)slot[selector % 4], datagram, (U32)n);
      free(datagram);
    }
    data += n;
    size -= n;
    Drain();
  }
  for (const SlotKind& k : kSlots) Register(k, false);
  Drain();
  return 0;
}
