// libFuzzer target of the lake-map text images: any bytes as the glyph file of size 14, loaded
// and drawn (plain, rotated, with a halo, characters outside ASCII). The heap must be whole
// again after each run.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "ClMalloc.h"
#include "TextImages.h"
#include "TvmFileIo.h"
#include "fuzz_support.h"
#include "hp_path.h"

static std::vector<unsigned char> s_glyphsHeap(4u << 20);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string root = fuzz_support::MakeRoot("cl-glyphs");
  static const bool heap = ClSetHeap(s_glyphsHeap.data(), (unsigned)s_glyphsHeap.size()) == 1;
  static const char* board = "/usr/korvel/";
  if (!heap) __builtin_trap();
  FILE* f = fopen((root + board + "fonts.txt").c_str(), "wb");
  if (!f) return 0;
  fputs("14 ,g14.fnt\r\n", f);
  fclose(f);
  f = fopen((root + board + "g14.fnt").c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  const int free = ClFreeMemorySize();
  ClTextImages t;
  if (TextImagesInit(&t, board, 14) == 0) {
    ClPalBitmap b;
    BmInit(&b);
    ClPalette p{};
    if (BmCreate(&b, 64, 48, &p)) {
      const char text[] = {'A', 'b', ' ', '\n', '7', (char)0xC8, (char)0x0D, 'z'};
      for (int angle : {0, 45, 270})
        TextRender(&t, &b, text, sizeof text, angle != 0, 32, 24, angle, 0, ClPackColor(0, 0, 0),
                   angle == 45 ? ClPackColor(255, 255, 0) : 0);
      BmDestroy(&b);
    }
  }
  TextImagesDestroy(&t);
  if (ClFreeMemorySize() != free) __builtin_trap();
  return 0;
}
