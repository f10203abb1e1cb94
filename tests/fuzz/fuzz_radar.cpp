// libFuzzer target of the pulse-radar server's datagram reader: any bytes, cut into datagrams at
// each 0x0D 0x0A pair, read one after the other as the radar's notices, replies and image
// packets, with a radar view shown, so that every reply moves the state machine and every image
// packet is checked, forwarded and mailed. Commands and multicast copies are caught and dropped;
// the sweep mail is drained after each input.
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_radar_server.h"
#include "u_radar_server.h"
#include "u_view.h"

static BOOLEAN s_dropCommand(const U8*, U32) { return TRUE; }
static BOOLEAN s_dropCopy(void* block, U32)
{
  H_MEMORY_vFree(block);
  return TRUE;
}
static BOOLEAN s_dropClient(const GMSG_ADDRESS*, const RADAR_SETTING_CHANGE*) { return TRUE; }

static void s_setUp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::InitServices();
  H_DATABASE_vInit();
  U_RADAR_SERVER_vSetSendForTest(s_dropCommand);
  T_RADAR_SERVER_vSetMulticastForTest(s_dropCopy);
  T_RADAR_SERVER_vSetClientSendForTest(s_dropClient);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), RADAR_VIEW_PRIORITY, P_NORMAL);
}

static void s_drain(MBOX m)
{
  while (RTXCMSG* mail = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(mail);
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_setUp();
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && !(i + 1 < size && data[i] == 0x0D && data[i + 1] == 0x0A)) continue;
    // Each datagram in a buffer of exactly its length, so that a read past it is seen.
    const size_t n = i - start;
    U8* copy = (U8*)malloc(n ? n : 1);
    if (n) memcpy(copy, data + start, n);
    T_RADAR_SERVER_vHandleDatagram(copy, (U32)n, 0);
    free(copy);
    start = i + 2;
    ++i;
  }
  s_drain(M_RADAR_DATA);
  s_drain(M_RADAR_SERVER);
  return 0;
}
