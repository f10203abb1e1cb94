// libFuzzer target of the first-generation anchors' receive path: bytes cut into frames, each
// parsed and executed as the receive thread does, answers composed by a capturing hook.
#include <stdint.h>

#include <vector>

#include "u_bluetooth_varek.h"

static int s_varekHook(varekMessage* pMsg, void*)
{
  U8 buffer[1024];
  U_BLUETOOTH_VAREK_nComposeVarekMessage(pMsg, buffer, sizeof buffer);
  return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  U_BLUETOOTH_VAREK_vResetForTest();
  U_BLUETOOTH_VAREK_nSetVarekControlMsgCallback(s_varekHook, nullptr);
  const varekAddress source = {{1, 2, 3, 4, 5, 6}, 1};
  U_BLUETOOTH_VAREK_nAddCallback(&source, 1001, varekMethodGetVarekState, varekCallbackTypeState, nullptr, nullptr, FALSE);
  std::vector<U8> buffer(data, data + (size < 1024 ? size : 1024));
  int start = 0, length = 0;
  while (U_BLUETOOTH_VAREK_bCompleteVarekMessage(buffer.data(), (int)buffer.size(), &start, &length)) {
    std::vector<U8> frame(buffer.begin() + start, buffer.begin() + start + length);
    frame.push_back(0);
    varekMessage msg;
    if (U_BLUETOOTH_VAREK_nParseVarekMessage(&source, frame.data(), length, &msg) == 0) {
      U_BLUETOOTH_VAREK_nExecuteVarekMessage(&msg);
      U8 out[1024];
      U_BLUETOOTH_VAREK_nComposeVarekMessage(&msg, out, sizeof out);
    }
    buffer.erase(buffer.begin(), buffer.begin() + start + length);
  }
  for (U32 i = 0; i <= VAREK_OLDER_TIMEOUT_TICKS; i++) U_BLUETOOTH_VAREK_vTimerTick();
  return 0;
}
