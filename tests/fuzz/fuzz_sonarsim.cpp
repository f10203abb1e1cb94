// libFuzzer target of the simulation files: the input is cut into an index file and a data
// file of the model's simulation pair, and pings are synthesised from them. Beam numbers and
// sample counts the records name at the index's offsets are kept within what the files may
// hold (others are a fatal error and reset the unit, as they must); everything else is the
// input's.
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_support.h"
#include "h_database.h"
#include "s_synthsim.h"

static std::string s_dir;
static std::vector<U8> s_samples(PING_SAMPLE_BUFFER_BYTES);

static void s_writeFile(const std::string& name, const U8* p, size_t n)
{
  FILE* f = fopen((s_dir + "/" + name).c_str(), "wb");
  if (!f) abort();
  if (n && fwrite(p, 1, n, f) != n) abort();
  fclose(f);
}

static U32 s_be32(const U8* p) { return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3]; }

// Keeps the record at offset off of the data clear of the two fatal checks; FALSE when it
// had to change a byte.
static bool s_tame(std::vector<U8>& data, U32 off)
{
  if (off >= data.size()) return true;
  bool kept = data[off] < 7;
  data[off] %= 7;
  if (off + 19 > data.size()) return kept;
  U32 was = s_be32(&data[off + 15]), n = was % (PING_SAMPLE_BUFFER_BYTES + 1);
  for (int k = 0; k < 4; k++) data[off + 15 + k] = (U8)(n >> (24 - 8 * k));
  return kept && n == was;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_dir = fuzz_support::MakeRoot("sonarsim") + "/usr/korvel/SONARSIM";
  H_DATABASE_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size)
{
  if (size < 2 || size > 300000) return 0;
  size_t nIndex = ((size_t)in[0] | (size_t)in[1] << 8) & ~(size_t)3;
  if (nIndex > size - 2) nIndex = (size - 2) & ~(size_t)3;
  const U8* index = in + 2;
  std::vector<U8> data(in + 2 + nIndex, in + size);
  // records may overlap, so taming one can spoil another: until none changes
  bool tame = false;
  for (int pass = 0; pass < 4 && !tame; pass++) {
    tame = true;
    for (size_t i = 0; i + 4 <= nIndex; i += 4) tame = s_tame(data, s_be32(index + i)) && tame;
  }
  if (!tame) return 0;
  s_writeFile("HDSI.IDX", index, nIndex);
  s_writeFile("HDSI.SON", data.data(), data.size());
  S_SYNTHSIM_vResetForTest();
  for (int i = 0; i < 8; i++) {
    PING_DESCRIPTOR p;
    memset(&p, 0, sizeof p);
    p.pu8RawSonarData = s_samples.data();
    S_SYNTHSIM_fSynthesizeReturn(&p);
    if (p.u32NumberOfSamples > PING_SAMPLE_BUFFER_BYTES) abort();
  }
  return 0;
}
