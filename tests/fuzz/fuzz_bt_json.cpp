// libFuzzer target of the phone app's JSON channel: any bytes, cut at each 0xFF into the chunks
// of the app link, framed, parsed and answered (no link: the replies are only logged). Nothing
// may read or write out of bounds, leak or wedge, whatever the phone sends.
#include <string.h>

#include <vector>

#include "fuzz_support.h"
#include "u_btnc_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (fuzz_support::InitServices(), fuzz_support::MakeRoot("bt-json"), true);
  (void)ready;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0xFF) continue;
    std::vector<U8> chunk(data + start, data + i);
    chunk.push_back(0);  // the driver ends every chunk's copy with a NUL
    BT_DATA_MSG msg = {(int)(i - start), chunk.data()};
    T_BTNC_vProcessJsonMsg(&msg);
    start = i + 1;
  }
  T_BTNC_vResetJsonChannel();
  return 0;
}
