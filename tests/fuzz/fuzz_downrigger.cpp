// libFuzzer target of the downrigger controller's receive path: chunks cut into frames, each
// parsed (with its NAK) and executed as received, answers composed by a capturing transmit,
// then the ticks that send notifications and expire commands.
#include <stdint.h>

#include <vector>

#include "u_bluetooth_json.h"

static int s_capture(jsonMessage* m, void*)
{
  U8 buffer[4096];
  U_BLUETOOTH_JSON_nComposeMessage(m, buffer, sizeof buffer);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  U_BLUETOOTH_JSON_vResetForTest();
  U_BLUETOOTH_JSON_nSetTxMessageCallback(s_capture, nullptr);
  const BD_ADDR_t controller = {1, 2, 3, 4, 5, 6};
  U_BLUETOOTH_JSON_vConnect(&controller);
  U_BLUETOOTH_JSON_nNotifyDbItemsCommand(&controller, TRUE, nullptr, nullptr);     // id 1001
  U_BLUETOOTH_JSON_nNotifyDeviceInfoCommand(&controller, TRUE, nullptr, nullptr);  // id 1002
  std::vector<U8> buffer(data, data + (size < 4096 ? size : 4096));
  int start = 0, length = 0;
  while (U_BLUETOOTH_JSON_bCompleteMessage(buffer.data(), (int)buffer.size(), &start, &length)) {
    std::vector<U8> frame(buffer.begin() + start, buffer.begin() + start + length);
    frame.push_back(0);
    jsonMessage msg;
    if (U_BLUETOOTH_JSON_nParseMessage(&controller, frame.data(), length, &msg) == 0) U_BLUETOOTH_JSON_nExecuteMessage(&msg);
    buffer.erase(buffer.begin(), buffer.begin() + start + length);
  }
  for (int i = 0; i < 13; i++) U_BLUETOOTH_JSON_vTimerTick();
  return 0;
}
