// libFuzzer target of the newer anchors' receive path: bytes as the driver gathers them are cut
// into frames, each parsed and executed as the receive thread does, with a transmit hook that
// composes whatever a handler sends back; received transfer data is freed.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "u_bluetooth_anchor.h"

static int s_hook(varekMessage* pMsg, void*)
{
  U8 buffer[1024];
  U_BLUETOOTH_ANCHOR_nComposeVarekMessage(pMsg, buffer, sizeof buffer);
  return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  U_BLUETOOTH_ANCHOR_vResetForTest();
  U_BLUETOOTH_ANCHOR_nSetVarekControlMsgCallback(s_hook, nullptr);
  const varekAddress source = {{1, 2, 3, 4, 5, 6}, 1};
  // a pending entry for the ids a frame is likely to carry, so that NAKs find one
  U_BLUETOOTH_ANCHOR_nAddCallback(&source, 1001, varekMethodGetVarekState, varekCallbackTypeState, nullptr, nullptr, 0, FALSE);
  std::vector<U8> buffer(data, data + (size < 1024 ? size : 1024));
  int start = 0, length = 0;
  while (U_BLUETOOTH_ANCHOR_bCompleteVarekMessage(buffer.data(), (int)buffer.size(), &start, &length)) {
    std::vector<U8> frame(buffer.begin() + start, buffer.begin() + start + length);
    frame.push_back(0);
    varekMessage msg;
    U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
    if (U_BLUETOOTH_ANCHOR_nParseVarekMessage(&source, frame.data(), length, &msg) == 0) {
      U_BLUETOOTH_ANCHOR_nExecuteVarekMessage(&msg);
      U8 out[1024];
      U_BLUETOOTH_ANCHOR_nComposeVarekMessage(&msg, out, sizeof out);
    }
    U_BLUETOOTH_ANCHOR_vFreeVarekMessage(&msg);
    buffer.erase(buffer.begin(), buffer.begin() + start + length);
  }
  for (int i = 0; i < 61; i++) U_BLUETOOTH_ANCHOR_vTimerTick();
  return 0;
}
