// libFuzzer target of the accessory's replies to a code download: the first two bytes choose the
// image's length (60 to 186 bytes) and byte order; then each step's reply, as the accessory
// communication task would leave it in the frame's buffer: an error byte (below 0x80 none, else
// one of the task's errors), a length byte and that many reply bytes (at most the buffer's size).
// When the bytes run out every frame times out, so each input ends in a result. Nothing may read
// or write out of bounds or leak, whatever the accessory answers.
#include <string.h>

#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "h_database.h"
#include "u_accessory.h"

static bool s_accessoryFuzzReady(void)
{
  fuzz_support::InitServices();
  fuzz_support::MakeRoot("accessory");
  H_DATABASE_bUpdateEverythingU32(FCC("TACC"), M_ACC_COMM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  U_ACCESSORY_vSetDelayDivisorForTest(1000000);  // no waits between retries
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = s_accessoryFuzzReady();
  (void)ready;
  if (size < 2) return 0;
  std::vector<U8> image(60 + 2 * (size_t)(data[0] % 64));
  for (size_t i = 0; i < image.size(); i++) image[i] = (U8)(i * 7 + 1);
  const DESTINATION_ENDIAN_MODE endian = data[1] & 1 ? DESTINATION_LITTLE_ENDIAN : DESTINATION_BIG_ENDIAN;
  void* control = U_ACCESSORY_pvStartCodeDownload(0x21, image.data(), (U32)image.size(), M_ACCESSORY, 0xA1B2C3D4,
                                                  0x5AA5, endian);
  size_t at = 2;
  E_STATUS e = DOWNLOAD_RUNNING;
  while (control != nullptr && e == DOWNLOAD_RUNNING) {
    MSG_SEND_2_ACCESSORY* m = (MSG_SEND_2_ACCESSORY*)L_MBOX_Receive(M_ACC_COMM);  // the frame sent
    if (m == nullptr) __builtin_trap();  // a running download always has a frame out
    if (at + 2 <= size) {
      const U8 error = data[at], length = data[at + 1];
      at += 2;
      const size_t n = std::min({(size_t)length, size - at, (size_t)m->u32RxCount});
      memcpy(m->pu8Receive, data + at, n);
      at += n;
      m->u32RxCount = (U32)n;
      m->error = error < 0x80 ? ERROR_NO_ERROR : (ACC_COMM_ERROR)(ERROR_TIMEOUT + error % 10);
    } else {
      m->u32RxCount = 0;
      m->error = ERROR_TIMEOUT;
    }
    e = U_ACCESSORY_eProcessProgramming(control, m);
  }
  return 0;
}
