// libFuzzer target of the zero-line shoreline reader: the first byte picks the file of a
// generated Coastrim card the rest replaces (set-up, grid definitions, symbols, sub-file index,
// sub-file A, or one tile's compressed stream inside a good sub-file A); the card is then loaded,
// tiled over its whole grid and its soundings got into arrays nearly full or empty.
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "gen_coastrim.h"
#include "u_tvmslwrapper.h"

using Bytes = std::vector<unsigned char>;

static const char* const s_files[] = {"setup.bin", "dqgrddef.bin", "dqsymls2.bin", "dq20X.bin", "dq20A.bin"};
static std::string s_dir;
static Bytes s_original[5];

static Bytes s_read(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

static void s_write(const std::string& path, const unsigned char* p, size_t n)
{
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) abort();
  if (n && fwrite(p, 1, n, f) != n) abort();
  fclose(f);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  const std::string root = fuzz_support::MakeRoot("coastrim");
  coastrim::Options o;
  o.cols = o.rows = 3;
  std::string error;
  if (!coastrim::Write(root + "/tmp/fz", o, &error)) abort();
  s_dir = root + "/tmp/fz/TvaleMap/";
  for (int i = 0; i < 5; i++) s_original[i] = s_read(s_dir + s_files[i]);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  const int pick = data[0] % 6;
  for (int i = 0; i < 5; i++) s_write(s_dir + s_files[i], s_original[i].data(), s_original[i].size());
  if (pick < 5) {
    s_write(s_dir + s_files[pick], data + 1, size - 1);
  } else {
    const Bytes tile(data + 1, data + size);
    const Bytes f = coastrim::SubFile({{0, tile}, {1, tile}, {4, tile}}, 256, (data[0] & 0x80) != 0);
    s_write(s_dir + "dq20A.bin", f.data(), f.size());
  }
  U_TVMSLWRAPPER_bInvalidateDQZeroCard();
  if (!U_TVMSLWRAPPER_bLoadDQCoastrimCardTvm("/tmp/fz/")) return 0;
  static double lat[1000], lon[1000];
  static float dpt[1000], bt[1000];
  for (double m : {0.0, 1.0}) {
    if (!U_TVMSLWRAPPER_bPrepareSLTiling(57.7 - m, 57.8 + m, 8.99 - m, 9.02 + m)) continue;
    if (TvmSLWrapper.s32NumSLTiles < 0 || TvmSLWrapper.s32NumSLTiles > TVMSL_MAX_TILES) abort();
    const S32 start = (data[0] & 0x40) ? 990 : 0;
    const S32 n = U_TVMSLWRAPPER_s32GetSL(lat, lon, dpt, bt, start, 1000);
    if (n < 0 || start + n > 1000) abort();
  }
  return 0;
}
