// libFuzzer target of the software update's copy and signature check: the input is an update
// file on the card, copied into the unit's private directory while it is hashed and checked,
// and checked as a file padded after its signature (a serial transfer's last block). Seeded
// with files signed by the test key.
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hp_path.h"
#include "u_update_verify.h"

static std::string s_verifyRoot;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_verifyRoot = fuzz_support::MakeRoot("update_verify");
  mkdir((s_verifyRoot + "/tmp/korvel_update").c_str(), 0700);
  return 0;
}

static std::vector<uint8_t> s_verifyRead(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const std::string file = s_verifyRoot + "/mnt/mmc0/UP.BIN", copy = s_verifyRoot + "/tmp/korvel_update/update.bin";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write((const char*)data, (std::streamsize)size);
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  U8 trailer[UPDATE_TRAILER_BYTES];
  const UPDATE_CHECK e = U_UPDATE_eCopyAndVerify(fd, "/tmp/korvel_update/update.bin", trailer);
  // a copy stays only when it verified, and then it holds the checked bytes and trailer
  if (e != UPDATE_VERIFIED && access(copy.c_str(), F_OK) == 0) __builtin_trap();
  if (e == UPDATE_VERIFIED) {
    const std::vector<uint8_t> kept = s_verifyRead(copy);
    if (kept.size() != size || memcmp(kept.data(), data, size) != 0) __builtin_trap();
    if (memcmp(trailer, data + size - UPDATE_TRAILER_BYTES, UPDATE_TRAILER_BYTES) != 0) __builtin_trap();
  }
  unlink(copy.c_str());
  U64 length = 0;
  if (U_UPDATE_eVerifyPadded(fd, 1029, &length, trailer) == UPDATE_VERIFIED &&
      (length > size || length < UPDATE_TRAILER_BYTES || memcmp(trailer, data + length - UPDATE_TRAILER_BYTES, UPDATE_TRAILER_BYTES) != 0))
    __builtin_trap();
  close(fd);
  return 0;
}
