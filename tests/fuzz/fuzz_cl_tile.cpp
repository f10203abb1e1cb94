// libFuzzer target of the lake-map depth tiles: any bytes as the tile file of grid 6's sub-file
// A of a generated card (walked and painted by a render), and as a compressed tile and a
// run-length stream on their own. The heap must be whole again after each run.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ChartLibInt.h"
#include "ClMalloc.h"
#include "TvmCard.h"
#include "TvmRender.h"
#include "TvmFileIo.h"
#include "fuzz_support.h"
#include "gen_lakecard.h"
#include "hp_path.h"

static std::vector<unsigned char> s_heap(8u << 20);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string root = fuzz_support::MakeRoot("cl-tile");
  static const bool heap = ClSetHeap(s_heap.data(), (unsigned)s_heap.size()) == 1;
  static const char* board = "/mnt/fz/TvaleMap/";
  static const bool card = lakecard::Write(HP_Path(board), {}, nullptr);
  if (!heap || !card) __builtin_trap();
  FILE* f = fopen(HP_Path((std::string(board) + "mn7A.bin").c_str()).c_str(), "wb");  // HP_Path drops a trailing slash
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  const int free = ClFreeMemorySize();
  static ClInstance inst;
  snprintf(inst.szPath, sizeof inst.szPath, "%s", board);
  char name[16];
  if (TVMToQZInit(&inst, name) != 0) {
    ClPalette p{};
    int index;
    PaletteColorAdd(&p, ClPackColor(255, 255, 255), &index);
    BmInit(&inst.bitmap);
    if (BmCreate(&inst.bitmap, 96, 96, &p)) {
      for (double scale : {1.0, 0.7}) {
        double s = scale;
        int corrupt = 0;
        TarnvaleToVeltrImage(&inst, 96, 96, 499950, 5000000, &s, 0, 0, 0, 0, 1, 3, 0, 0, 0, 0, 0, nullptr, 0,
                             &corrupt);
      }
      BmDestroy(&inst.bitmap);
    }
  }
  TVMToQZClose();
  std::vector<U8> out(1078 + 64 * 64);
  DecompressTile(out.data(), (int)out.size(), data, (int)size);
  DeCompressByteArray((const S8*)data, (int)size, out.data(), (int)out.size());
  if (ClFreeMemorySize() != free) __builtin_trap();
  return 0;
}
