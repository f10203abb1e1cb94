// libFuzzer target of the phone app's file uploads: any bytes, cut at each 0xFF into the app
// link's chunks and handed on as the Bluetooth task does: to the JSON channel until a request
// starts a transfer (a software update, a chart product's file), then to the upload, whose file
// they become. Seeded with announcements and their files' bytes. Nothing may read or write out of
// bounds, leak, or write outside the download and card directories, whatever the app sends.
#include <vector>

#include "bt_upload_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (bt_upload_fuzz::SetUp("bt-upload"), true);
  (void)ready;
  size_t start = 0;
  for (size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0xFF) continue;
    std::vector<U8> chunk(data + start, data + i);
    chunk.push_back(0);  // the driver ends every chunk's copy with a NUL
    BT_DATA_MSG msg = {(int)(i - start), chunk.data()};
    if (T_BTNC_bFileXferStarted()) T_BTNC_vUploadFile(&msg);
    else T_BTNC_vProcessJsonMsg(&msg);
    start = i + 1;
  }
  bt_upload_fuzz::Reset();
  return 0;
}
