// libFuzzer target of the chirp-radar server's datagram handler: any bytes, cut into datagrams
// at each 0x0D 0x0A pair, handed to T_RADAR_SERVER_CHIRP_bHandleDataRecieve one after the other
// as a normal-running unit's device channel and spoke stream receive them (an odd first byte of
// the input: the spoke mailbox), so that service info, status, modes, spokes and NVM answers all
// move the server. The item changes they cause are handled as the task does; control messages
// are caught and dropped, the spoke mail drained after each input.
#include <stdlib.h>
#include <string.h>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_options.h"
#include "t_radar_server_chirp.h"
#include "t_startup.h"

static void s_drop(BOOLEAN, U32, U16, const U8*, U32) {}

static void s_drainChirp(MBOX m)
{
  while (RTXCMSG* mail = L_MBOX_Receive(m)) {
    if (m == M_CHIRP_RADAR_SERVER) T_RADAR_SERVER_CHIRP_vHandleMail(m, (GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

static void s_setUpChirp(void)
{
  static bool done = false;
  if (done) return;
  done = true;
  fuzz_support::InitServices();
  opt_nolog = TRUE;  // the handler logs every message: the log would set the pace
  H_DATABASE_vInit();
  U_RADAR_SERVER_CHIRP_vSetSendForTest(s_drop);
  T_RADAR_SERVER_CHIRP_vSetNoNetworkForTest(TRUE);
  T_RADAR_SERVER_CHIRP_vStart();
  T_RADAR_SERVER_CHIRP_vRunForTest(STATE_NORMAL_RUN);
  s_drainChirp(M_CHIRP_RADAR_SERVER);
}

extern "C" int LLVMFuzzerTestOneInput(const U8* data, size_t size)
{
  s_setUpChirp();
  const MBOX box = size > 0 && (data[0] & 1) ? M_DATA_CHIRP_RADAR_SERVER : M_CHIRP_RADAR_SERVER;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && !(i + 1 < size && data[i] == 0x0D && data[i + 1] == 0x0A)) continue;
    // Each datagram in a buffer of exactly its length, so that a read past it is seen.
    const size_t n = i - start;
    U8* copy = (U8*)malloc(n ? n : 1);
    if (n) memcpy(copy, data + start, n);
    GMSG_HEADER header = {};
    header.u32MsgSize = (U32)n;
    GMSG_INFO info = {};
    info.pMsgHeader = &header;
    info.pRawMsg = copy;
    T_RADAR_SERVER_CHIRP_bHandleDataRecieve(box, &info, nullptr, nullptr);
    free(copy);
    start = i + 2;
    ++i;
  }
  s_drainChirp(M_RADAR_DATA);
  s_drainChirp(M_CHIRP_RADAR_SERVER);
  return 0;
}
