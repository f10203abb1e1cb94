// Golden pictures of lake-map renders: tests/golden/cl/<name>.png, each pixel the work picture's
// palette colour (8 bits a channel, top row first). ORNAX_UPDATE_GOLDEN=1 rewrites the reference.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "PalBitmap.h"
#include "source_path.h"

namespace cl_test {

// Pixels are compared by colour, not by palette index, so a palette in another order still matches
// if the colours agree.
inline std::vector<png_byte> PictureRgb(const ClPalBitmap& b)
{
  std::vector<png_byte> rgb((size_t)b.iWidth * b.iHeight * 3);
  for (int y = 0; y < b.iHeight; ++y)
    for (int x = 0; x < b.iWidth; ++x) {
      // The bitmap stores its bottom row first: with a height of 3, output row 0 is read from
      // stored row 2.
      const ClColor& c = b.palette.colors[b.pData[(size_t)(b.iHeight - 1 - y) * b.iWidth + x]];
      png_byte* p = &rgb[((size_t)y * b.iWidth + x) * 3];
      p[0] = c.ucRed, p[1] = c.ucGreen, p[2] = c.ucBlue;
    }
  return rgb;
}

inline ::testing::AssertionResult GoldenMatches(const ClPalBitmap& b, const char* name)
{
  const std::string path = source_path::Source(ORNAX_GOLDEN_DIR) + "/" + name + ".png";
  const std::vector<png_byte> got = PictureRgb(b);
  png_image img = {};
  // libpng's simplified interface needs the version set and the rest zero before its first call.
  img.version = PNG_IMAGE_VERSION;
  const char* update = getenv("ORNAX_UPDATE_GOLDEN");
  // In this mode nothing is compared, and the result is a success whenever the file can be
  // written.
  if (update && update[0] == '1') {
    img.width = (png_uint_32)b.iWidth;
    img.height = (png_uint_32)b.iHeight;
    img.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&img, path.c_str(), 0, got.data(), 0, nullptr))
      return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  if (!png_image_begin_read_from_file(&img, path.c_str()))
    return ::testing::AssertionFailure() << "missing " << path << " (ORNAX_UPDATE_GOLDEN=1 writes it)";
  // Set after the header is read, which fills in the file's own format, and before the buffer is
  // sized, since PNG_IMAGE_SIZE depends on it.
  img.format = PNG_FORMAT_RGB;
  std::vector<png_byte> want(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, want.data(), 0, nullptr))
    return ::testing::AssertionFailure() << "cannot read " << path;
  // Must come before the comparison, which indexes both buffers by the size of the rendered one.
  if ((int)img.width != b.iWidth || (int)img.height != b.iHeight)
    return ::testing::AssertionFailure() << path << " is " << img.width << "x" << img.height;
  size_t differing = 0, first = 0;
  // The counter is raised only for a differing pixel, so first keeps the earliest one. At a width
  // of 400, pixel 805 is reported as (5, 2).
  for (size_t i = 0; i < got.size(); i += 3)
    if (memcmp(&got[i], &want[i], 3) != 0 && differing++ == 0) first = i / 3;
  if (differing)
    return ::testing::AssertionFailure() << differing << " pixels differ from " << path << ", first at ("
                                         << first % b.iWidth << ", " << first / b.iWidth << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace cl_test
