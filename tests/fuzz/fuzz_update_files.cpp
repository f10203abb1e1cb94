// libFuzzer target of the software update trailer and the map install instruction: the input
// is looked up as the last 640 bytes of an update file (model, version and any key), and read
// as a card's "movinand.inf" and line by line as its key = value lines.
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "h_database.h"
#include "t_mmc_update.h"
#include "u_movinand.h"
#include "u_update_verify.h"

static std::string s_root;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_root = fuzz_support::MakeRoot("update");
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  return 0;
}

static void s_trailer(const uint8_t* data, size_t size)
{
  std::vector<U8> tail(UPDATE_TRAILER_BYTES, 0);
  memcpy(tail.data(), data, std::min(size, tail.size()));
  char value[UPDATE_VALUE_BYTES];
  for (const char* key : {"model", "version", "x"})
    if (U_UPDATE_bFindTrailerValue(data, (U32)size, key, value) && strlen(value) >= UPDATE_VALUE_BYTES) __builtin_trap();
  T_MMC_bVerifyNewCodeModel(tail.data(), (U32)tail.size());
  T_MMC_u32FetchNewCodeVersion(data, (U32)std::min<size_t>(size, UPDATE_TEXTS_BYTES));
}

static void s_instruction(const uint8_t* data, size_t size)
{
  std::ofstream(s_root + "/mnt/mmc0/movinand.inf", std::ios::binary).write((const char*)data, (std::streamsize)size);
  MOVINAND_INF_DATA inf;
  if (U_MOVINAND_bParseMovinandInf("/mnt/mmc0/movinand.inf", &inf)) {
    if (!inf.pFileName[0] || !inf.pSignature[0]) __builtin_trap();
    U_MOVINAND_vFreeInf(&inf);
  }
  const std::string line((const char*)data, strnlen((const char*)data, size));
  for (const char* key : {"FILE", "METHOD", "SIGNATURE"}) free(U_MOVINAND_psParseMovinandInfLine(line.c_str(), key));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  s_trailer(data, size);
  s_instruction(data, size);
  return 0;
}
