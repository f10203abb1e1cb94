// libFuzzer target of the hands-free link's input: any bytes as the phone's "+CIND" list and
// values, as one read of the hands-free loop (+CIEV, RING, +CLIP) and as a "+CLIP" line alone.
// Nothing may read or write out of bounds, whatever the phone sends.
#include <string>

#include "dd_bluetooth_int.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (fuzz_support::InitServices(), fuzz_support::MakeRoot("bt-hfp"), true);
  (void)ready;
  std::string text((const char*)data, size);  // the loop's reads end after the bytes read
  DD_BT_bParseIndicatorList(text.c_str());
  DD_BT_vParseIndicatorValues(text.c_str());
  DD_Bluetooth_vHandleHfpText(text.c_str(), (int)text.size());
  DD_Bluetooth_handle_clip(text.c_str(), (int)text.size());
  int value;
  DD_Bluetooth_Get_Last_Changed_Notification(&value);
  return 0;
}
