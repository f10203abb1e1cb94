// libFuzzer target of the iAP2 packet reader: any bytes read as the link's packets one after
// another, each header checked and each packet handled (control messages answered, session data
// queued; no link, so answers are only logged). An input whose first byte is odd has every
// packet's checksums put right first, so that the handling behind them is reached. Nothing may
// read or write out of bounds, leak or wedge, whatever the phone sends.
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "dd_bluetooth_int.h"
#include "fuzz_support.h"
#include "l_queue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (fuzz_support::InitServices(), fuzz_support::MakeRoot("bt-iap2"), true);
  (void)ready;
  if (size < 1) return 0;
  const bool repair = (data[0] & 1) != 0;
  std::vector<U8> bytes(data + 1, data + size);
  for (size_t at = 0; bytes.size() - at >= 9;) {
    U8* p = bytes.data() + at;
    const size_t announced = (size_t)(p[2] << 8 | p[3]);
    if (repair && announced >= 9 && announced <= bytes.size() - at) {
      p[0] = 0xFF;
      p[1] = 0x5A;
      p[8] = DD_BT_u8IAP2Checksum(p, 8);
      if (announced > 10) p[announced - 1] = DD_BT_u8IAP2Checksum(p + 9, (int)announced - 10);
    }
    const int len = DD_BT_iIAP2PacketLength(p);
    if (len < 0 || (size_t)len > bytes.size() - at) break;
    // the loop reads exactly the packet: a copy of that size shows any read past it
    std::vector<U8> packet(p, p + len);
    if (DD_BT_iIAP2HandlePacket(packet.data(), len) < 0) break;
    at += (size_t)len;
  }
  BT_DATA_MSG* msg = nullptr;
  while (L_QUEUE_Get(Q_JSON_MSG, &msg) == 0 && msg != nullptr) {
    free(msg->pU8Data);
    free(msg);
    msg = nullptr;
  }
  return 0;
}
