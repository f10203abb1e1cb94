// libFuzzer target of the remote daemon's event lines: the bytes through the remote task's
// reader on a pipe, split into two writes at a point the first byte chooses. Nothing may read
// or write out of bounds or hang; the records it mails are freed.
#include <fcntl.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_btremote.h"
#include "t_btremote_int.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (fuzz_support::InitServices(), fuzz_support::MakeRoot("bt-remote"), H_DATABASE_vInit(),
                       H_DATABASE_bUpdateValueU32(FCC("IBRK"), 0, 2), H_DATABASE_bUpdateValueU32(FCC("IBRB"), 0, 2),
                       true);
  (void)ready;
  if (size == 0 || size > 60000) return 0;  // within one pipe buffer
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) return 0;
  const size_t split = 1 + data[0] % (size);
  if (write(p[1], data + 1, split - 1) < 0 || write(p[1], data + split, size - split) < 0) {
  }
  close(p[1]);
  T_BTREMOTE_pvRemoteProcessReadThread(&p[0]);
  close(p[0]);
  while (RTXCMSG* m = L_MBOX_Receive(M_BT_REMOTE)) H_MEMORY_vFree(m);
  btremote::vResetReaderState();
  return 0;
}
