// libFuzzer target of the lake-map library's symbol pictures: any bytes as an 8-bit BMP file,
// loaded and, when it loads, stretched into a small bitmap as a symbol is drawn.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ClMalloc.h"
#include "PalBitmap.h"
#include "fuzz_support.h"

static std::vector<unsigned char> s_heap(8u << 20);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string root = fuzz_support::MakeRoot("cl-bmp");
  static const bool heap = ClSetHeap(s_heap.data(), (unsigned)s_heap.size()) == 1;
  (void)heap;
  const std::string path = root + "/usr/korvel/symbol.bmp";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  ClPalBitmap symbol, target;
  const int free = ClFreeMemorySize();
  if (BmLoad(&symbol, "/usr/korvel/symbol.bmp") == 0) {
    if (BmCreate(&target, 64, 64, nullptr)) {
      CL_RGBQUAD colors[256] = {};
      PaletteCopyToRgbQuad(colors, 256, &symbol.palette);
      const CL_RGBQUAD white = {255, 255, 255, 0};
      TransparentStretchQZBits(&target, 10, 10, symbol.iWidth, symbol.iHeight, 0, 0, symbol.iWidth, symbol.iHeight,
                               symbol.pData, symbol.iHeight, symbol.iWidth, 256, colors, 1, &white);
      BmDestroy(&target);
    }
    BmDestroy(&symbol);
  }
  if (ClFreeMemorySize() != free) __builtin_trap();  // nothing may stay allocated
  return 0;
}
