// libFuzzer target of the settings files as a set: the input is cut into an entries file, a
// bitmap file, an extra-items file and a list of writes. The files are loaded and walked, the
// writes applied and saved, and after a reload every accepted write must read back.
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <string>

#include "fuzz_support.h"
#include "h_nvram.h"

static std::string s_dir;

static void s_writeFile(const char* name, const uint8_t* p, size_t n)
{
  FILE* f = fopen((s_dir + "/" + name).c_str(), "wb");
  if (!f) abort();
  if (n && fwrite(p, 1, n, f) != n) abort();
  fclose(f);
}

// A length of the cut from `bytes` bytes of the input, at most what is left.
static size_t s_take(const uint8_t** p, size_t* left, size_t bytes)
{
  if (*left < bytes) return 0;
  size_t n = 0;
  for (size_t i = 0; i < bytes; i++) n |= (size_t)(*p)[i] << (8 * i);
  *p += bytes, *left -= bytes;
  return n < *left ? n : *left;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  s_dir = fuzz_support::MakeRoot("nvram") + "/usr/korvel";
  return 0;
}

// Keys of every family the store takes, and some it refuses, from 4 bytes.
static FOURCHARID s_key(const uint8_t* p)
{
  static const char first[] = "SSSSFFNC";
  static const char rest[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZa_ ";
  return FOURCC(first[p[0] % 8], rest[p[1] % 39], rest[p[2] % 39], rest[p[3] % 39]);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const uint8_t* p = data;
  size_t left = size;
  const size_t nEntries = s_take(&p, &left, 3);  // up to beyond the 186,636-byte layout
  s_writeFile("nvr_entries.dat", p, nEntries);
  p += nEntries, left -= nEntries;
  const size_t nBits = s_take(&p, &left, 2);
  s_writeFile("nvr_statbit.dat", p, nBits);
  p += nBits, left -= nBits;
  const size_t nExtra = s_take(&p, &left, 2);
  s_writeFile("nvr_extra.dat", p, nExtra);
  p += nExtra, left -= nExtra;

  H_NVRAM_vResetForTest();
  H_NVRAM_eInit();
  NVR_ENTRY e;
  for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e); i++) {}
  for (U32 i = 0; H_NVRAM_bReadFEntry(i, &e); i++) {}
  for (U32 i = 0; H_NVRAM_bReadExtraEntry(i, &e); i++) {}
  for (U32 row = 0; row < NVR_HEADER_ROWS; row++) H_NVRAM_bReadUnitHeaderEntry(row, &e);

  std::map<FOURCHARID, U32> written;
  for (; left >= 8; p += 8, left -= 8) {
    NVR_ENTRY w;
    w.id = s_key(p);
    w.data = DB_DATA_TYPE{};
    w.data.RawData = (U32)p[4] | (U32)p[5] << 8 | (U32)p[6] << 16 | (U32)p[7] << 24;
    if (H_NVRAM_bWriteFCID(w)) written[w.id] = w.data.RawData;
  }
  H_NVRAM_vFlashWriteBack();
  H_NVRAM_vResetForTest();
  for (const auto& [id, value] : written) {
    NVR_ENTRY r;
    r.id = id;
    if (!H_NVRAM_bGetItemByID(&r) || r.data.RawData != value) abort();
  }
  return 0;
}
