#include "golden.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "hp_png.h"
#include "source_path.h"

// Narrowing the writer's widened 8-bit channels gives back the exact 565 value.
static COLOR s_FromRgb(const png_byte* in) {
  return (COLOR)((in[0] >> 3) << 11 | (in[1] >> 2) << 5 | (in[2] >> 3));
}

// The file's top row is the bitmap's top logical row; each next row lies one stride on in memory.
static bool s_bWrite(const BITMAP* p, const std::string& path) {
  const COLOR* top = G_BMP_pLogical(p, 0, p->pixels_high - 1);
  return HP_PNG_bWriteRGB565(path, (const uint16_t*)top, p->pixels_wide, p->pixels_high,
                             (size_t)p->__u32PixelWidthOfBuffer * sizeof(COLOR));
}

::testing::AssertionResult GOLDEN_MatchesIn(const BITMAP* p, const char* sourceFromBin, const char* dir,
                                            const char* name) {
  const std::string path = source_path::Below(sourceFromBin, dir) + "/" + name + ".png";
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  if (update != nullptr && update[0] == '1') {
    if (!s_bWrite(p, path)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str()))
    return ::testing::AssertionFailure() << "missing " << path << " (ORNAX_UPDATE_GOLDEN=1 writes it)";
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr))
    return ::testing::AssertionFailure() << "cannot read " << path;
  if ((S32)img.width != p->pixels_wide || (S32)img.height != p->pixels_high)
    return ::testing::AssertionFailure() << path << " is " << img.width << "x" << img.height;
  int differing = 0;
  std::string first;
  for (S32 row = 0; row < p->pixels_high; row++)
    for (S32 x = 0; x < p->pixels_wide; x++) {
      const PIXEL y = p->pixels_high - 1 - row;
      const COLOR want = s_FromRgb(&rgb[((size_t)row * img.width + x) * 3]);
      const COLOR got = *G_BMP_pLogical(p, x, y);
      if (want != got && differing++ == 0) {
        char buf[96];
        snprintf(buf, sizeof buf, "first at (%d, %d): %04X, expected %04X", x, y, got, want);
        first = buf;
      }
    }
  if (differing != 0) return ::testing::AssertionFailure() << differing << " pixels differ from " << path << ", " << first;
  return ::testing::AssertionSuccess();
}
