// libFuzzer target of the autopilot link's encrypted bodies. The first byte chooses: 0, the rest
// is received as it stands; 1, the rest is the clear block stream, enciphered here first so that
// the length field and the clear command reach the reader; 2, the rest is an authentication body
// answered. Every rebuilt command is composed again.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "corviotypes.h"
#include "h_memory.h"
#include "u_aes.h"
#include "u_kxcrypt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const U8 key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  static U32 rk[60];
  static const int rounds = U_AES_nSetupEncrypt(rk, key, 128);
  if (size < 1) return 0;
  U_KXCRYPT_vSetDataKey(key);
  std::vector<U8> body(data + 1, data + size);
  if (data[0] == 2) {
    KXCRYPT_AUTH a;
    memset(&a, 0, sizeof a);
    if (!body.empty()) memcpy(&a, body.data(), body.size() < sizeof a ? body.size() : sizeof a);
    U_KXCRYPT_bAnswerAuth(&a);
    return 0;
  }
  if (data[0] == 1 && body.size() % 16 == 0) U_KXCRYPT_vChainEncrypt(body.data(), (U32)body.size(), rk, rounds);
  void* back = nullptr;
  int remaining = (int)body.size(), got = 0;
  if (DT_CORVIO_COMMAND.pfDeserialize(&back, body.empty() ? nullptr : body.data(), &remaining, &got, &DT_CORVIO_COMMAND) >= 0) {
    void* out = nullptr;
    int room = 0, written = 0;
    DT_CORVIO_COMMAND.pfSerialize(back, &out, &room, &written, &DT_CORVIO_COMMAND);
    H_MEMORY_vFree(out);
  }
  DT_CORVIO_COMMAND.pfDeallocate(back, TRUE, &DT_CORVIO_COMMAND);
  return 0;
}
