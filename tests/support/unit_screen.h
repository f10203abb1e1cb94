// Test support: the running unit's screen as korvel-hostctl saves it, read back as RGB pixels.
// Needs libpng (LIBS PNG::PNG).
#pragma once

#include <png.h>

#include <string>
#include <vector>

#include "unit_run.h"

namespace unit_run {

struct UnitScreen {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[3 * ((size_t)y * width + x)]; }
};

inline bool ReadPng(const std::string& path, UnitScreen* s)
{
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  s->width = (int)image.width, s->height = (int)image.height;
  s->rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, s->rgb.data(), 0, nullptr) != 0;
}

// A screenshot saved as name in the unit's host root and read back.
inline bool TakeScreenshot(const UnitProcess& unit, const std::string& name, UnitScreen* s)
{
  const std::string path = unit.root + "/" + name;
  return unit.Hostctl("screenshot '" + path + "' >/dev/null") == 0 && ReadPng(path, s);
}

}  // namespace unit_run
