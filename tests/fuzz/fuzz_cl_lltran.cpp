// libFuzzer target of the lake-map card's local correction grid: any bytes as "LLTRAN.txt",
// points across and around its grid corrected with and without a reload.
#include <stdio.h>

#include <string>
#include <vector>

#include "ClMalloc.h"
#include "TrackGeometry.h"
#include "TvmFileIo.h"
#include "fuzz_support.h"

static std::vector<unsigned char> s_lltranHeap(1u << 20);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string root = fuzz_support::MakeRoot("cl-lltran");
  static const bool heap = ClSetHeap(s_lltranHeap.data(), (unsigned)s_lltranHeap.size()) == 1;
  (void)heap;
  snprintf(TVMPath, sizeof TVMPath, "/usr/korvel/");
  FILE* f = fopen((root + "/usr/korvel/LLTRAN.txt").c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  const int free = ClFreeMemorySize();
  for (double x : {-1e12, 0.0, 50.0, 1000.0, 123456.7})
    for (double y : {-5.0, 0.0, 99.0, 5000.0}) {
      DPOINT p = {x, y};
      ConvertUTMtoLatLon_grid(&p, 1);
      p = {x + 1, y + 1};
      ConvertUTMtoLatLon_grid(&p, 0);
    }
  if (ClFreeMemorySize() != free) __builtin_trap();
  return 0;
}
