// libFuzzer target of the radar client's multicast handler: any bytes, cut into datagrams at each
// 0x0D 0x0A pair, mailed to the client one after the other as the UDP input task mails them (the
// body the client's to free), with a radar view shown, so that every data datagram's header is
// checked and copied and every blank sector mailed. The client runs without a network. The
// radar data task's mail is drained after each input.
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_radar_client.h"
#include "t_startup.h"
#include "t_sudp_in.h"
#include "u_view.h"

static BOOLEAN s_noAddress(void) { return FALSE; }
static const T_RADAR_CLIENT_NET s_noNetwork = {s_noAddress, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

static void s_runSystem(void)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *m);
  memset(m, 0, sizeof *m);
  m->Cmd = CMD_ID_RUN_SYSTEM;
  T_RADAR_CLIENT_vHandleMail(m);
  H_MEMORY_vDumpMail(&m->msghdr);
}

static void s_setUpClient(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::InitServices();
  H_DATABASE_vInit();
  H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL);
  T_RADAR_CLIENT_vSetNetForTest(&s_noNetwork);
  T_RADAR_CLIENT_vStart();
  s_runSystem();  // normal run in the radar view
}

static void s_drainClient(MBOX m)
{
  while (RTXCMSG* mail = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(mail);
}

static void s_mail(const U8* p, size_t n)
{
  MSG_SUDP_IN_RECEIVE* m = (MSG_SUDP_IN_RECEIVE*)H_MEMORY_pvMalloc(sizeof *m);
  memset(m, 0, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_SUDP_IN_RECEIVE;
  // Each datagram in a block of exactly its length, so that a read past it is seen.
  m->cpMessageBody = (U8*)H_MEMORY_pvMalloc(n ? n : 1);
  if (n) memcpy(m->cpMessageBody, p, n);
  m->u32MessageLength = (U32)n;
  T_RADAR_CLIENT_vHandleMail(&m->GenericMessage);
  H_MEMORY_vDumpMail(&m->GenericMessage.msghdr);
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_setUpClient();
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && !(i + 1 < size && data[i] == 0x0D && data[i + 1] == 0x0A)) continue;
    s_mail(data + start, i - start);
    start = i + 2;
    ++i;
  }
  s_drainClient(M_RADAR_DATA);
  return 0;
}
