// libFuzzer target of the anchor link's receive path: the bytes cut into receives of sizes the
// input chooses, framed, and every whole message parsed and executed by the codec of the
// generation the first byte chooses. Nothing may read or write out of bounds, hang or leak.
#include <string.h>

#include "dd_bluetooth_anchor.h"
#include "fuzz_support.h"
#include "h_database.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_varek.h"

static BOOLEAN s_execute(char* text, int size, void*)
{
  DD_BT_iAnchorExecute(text, size);
  return TRUE;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (fuzz_support::InitServices(), fuzz_support::MakeRoot("bt-anchor"), H_DATABASE_vInit(), true);
  (void)ready;
  if (size < 2) return 0;
  const bool newer = (data[0] & 1) != 0;
  H_DATABASE_bUpdateValueU32(FCC("SATL"), newer ? ANCHOR_SKARVO : ANCHOR_VAREK, P_NORMAL);
  const DD_BT_ANCHOR_COMPLETE_FN complete =
      newer ? U_BLUETOOTH_ANCHOR_bCompleteVarekMessage : U_BLUETOOTH_VAREK_bCompleteVarekMessage;
  DD_BT_ANCHOR_RX rx = {};
  size_t at = 2;
  const size_t step = 1 + data[1] % 200;  // receive size
  while (at < size) {
    size_t n = size - at < step ? size - at : step;
    const size_t room = (size_t)(DD_BT_ANCHOR_RX_BYTES - rx.nLen);
    if (n > room) n = room;
    memcpy(rx.au8Buf + rx.nLen, data + at, n);
    rx.nLen += (int)n;
    at += n;
    DD_BT_iAnchorCutMessages(&rx, complete, s_execute, nullptr);
  }
  U_BLUETOOTH_ANCHOR_vResetForTest();
  U_BLUETOOTH_VAREK_vResetForTest();
  return 0;
}
