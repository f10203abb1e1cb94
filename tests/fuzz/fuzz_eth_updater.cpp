// libFuzzer target of the accessory update server's outside input: the input is identified as
// the head of an update file for every row, read as a client's service URL, and sent as the
// autopilot's bytes through a socket pair to the message reader and to one pass of the
// autopilot exchange (no file registered: nothing is delivered).
#include <stdint.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "fuzz_support.h"
#include "h_database.h"
#include "t_eth_updater.h"

static const T_ETH_UPDATER_SLP_CALLS s_slp = {nullptr, nullptr, nullptr};

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  fuzz_support::MakeRoot("eth_updater");
  H_DATABASE_vInit();
  T_ETH_UPDATER_vSetSlpForTest(&s_slp);
  T_ETH_UPDATER_vSetWaitsForTest(50, 0);
  return 0;
}

static void s_peer(const uint8_t* data, size_t size, bool bExchange)
{
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return;
  const size_t n = size < 4096 ? size : 4096;  // within the socket's buffer
  if (n > 0 && send(sv[1], data, n, MSG_NOSIGNAL) != (ssize_t)n) __builtin_trap();
  shutdown(sv[1], SHUT_WR);
  if (bExchange) {
    T_ETH_UPDATER_vCorvioExchange(sv[0]);
  } else {
    CORVIO_UPDMSG m;
    for (int i = 0; i < 400; i++) {
      const CORVIO_UPDMSG_ID id = T_ETH_UPDATER_eCorvioGetMsg(sv[0], &m, 0);
      if (id == UPDMSG_TIMEOUT || id == UPDMSG_INVALID || id == UPDMSG_DONE) break;
      if (id == UPDMSG_WAIT || id != m.u8MsgId) __builtin_trap();
    }
  }
  close(sv[0]);
  close(sv[1]);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  for (int row = NMEA2K; row < END_UPDATES; row++) {
    T_ETH_UPDATER_bFileOfRow((ETH_UPDATE_TYPE)row, data, size);
    T_ETH_UPDATER_u32FileVersion((ETH_UPDATE_TYPE)row, data, size);
  }
  T_ETH_UPDATER_u16Crc(data, size, 0);
  const std::string url((const char*)data, strnlen((const char*)data, size));
  U32 version = 0;
  for (const char* type : {"service:ethacc.vornalith", "service:mssacc.vornalith"})
    if (T_ETH_UPDATER_bClientUrlVersion(url.c_str(), type, &version) && version > 9999) __builtin_trap();
  T_ETH_UPDATER_bLookForClientsCallback(nullptr, url.c_str(), 0, SLP_OK, nullptr);
  s_peer(data, size, false);
  s_peer(data, size, true);
  T_ETH_UPDATER_vResetForTest();
  return 0;
}
