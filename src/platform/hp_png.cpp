// PNG writer over libpng: 8-bit RGB, no filter, zlib's fastest level; the rows are widened one
// at a time into a single row buffer and handed to libpng as they are made.
#include "hp_png.h"

#include <png.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

// Where the bytes go: a file or a growing buffer.
struct Sink {
  FILE* file;
  std::vector<uint8_t>* bytes;
};

void s_writeBytes(png_structp png, png_bytep data, png_size_t len)
{
  Sink* s = (Sink*)png_get_io_ptr(png);
  if (s->bytes != nullptr) {
    s->bytes->insert(s->bytes->end(), data, data + len);
  } else if (fwrite(data, 1, len, s->file) != len) {
    png_error(png, "write");
  }
}

void s_flush(png_structp) {}

[[noreturn]] void s_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void s_warning(png_structp, png_const_charp) {}

// Red, green and blue widened from 5/6/5 bits with the top bits repeated, so white stays 255: one
// table entry a pixel value (bytes red, green, blue, 0 in memory order), made at the first use.
// One load a pixel: the screenshots of the tests and the presenter widen whole screens many
// times a minute in the sanitized build.
static const uint32_t* s_widenTable(void)
{
  // Kept to the program's very end (no destructor runs at exit): the presenter thread may still
  // write a screen while the program's statics are destroyed.
  struct Table {
    uint32_t v[65536];
    Table()
    {
      for (unsigned c = 0; c < 65536; c++) {
        const unsigned r = c >> 11, g = (c >> 5) & 63, b = c & 31;
        const uint8_t rgb[4] = {(uint8_t)(r << 3 | r >> 2), (uint8_t)(g << 2 | g >> 4), (uint8_t)(b << 3 | b >> 2), 0};
        memcpy(&v[c], rgb, 4);
      }
    }
  };
  static const Table table;
  return table.v;
}

// One row; d holds 3 * width + 1 bytes: each pixel is stored four bytes wide, the next one
// overwriting the fourth.
void s_widenRow(const uint16_t* row, int width, uint8_t* d)
{
  const uint32_t* widen = s_widenTable();
  for (int x = 0; x < width; x++) memcpy(d + 3 * x, &widen[row[x]], 4);
}

// What is encoded: RGB565 pixels with strideBytes between rows, or rows of 8-bit RGB already
// widened (3 * width bytes each).
struct Picture {
  const uint16_t* pixels;
  size_t strideBytes;
  const uint8_t* rgb;
  int width, height;
};

// Runs libpng over the picture; false on any libpng error (a failed write among them). Only
// plain values live in this frame, so libpng's long jump back to it skips no destructor.
bool s_encode(png_structp png, png_infop info, Sink* sink, const Picture& p, uint8_t* row)
{
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, s_writeBytes, s_flush);
  png_set_IHDR(png, info, (png_uint_32)p.width, (png_uint_32)p.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // the fastest level and no filter: screens are mostly flat areas, and the writer runs beside the unit
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < p.height; y++) {
    if (p.rgb != nullptr) {
      png_write_row(png, p.rgb + (size_t)y * p.width * 3);
      continue;
    }
    s_widenRow((const uint16_t*)((const uint8_t*)p.pixels + (size_t)y * p.strideBytes), p.width, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

bool s_writePicture(Sink* sink, const Picture& p)
{
  if ((p.pixels == nullptr && p.rgb == nullptr) || p.width <= 0 || p.height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, s_error, s_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row(p.rgb != nullptr ? 0 : (size_t)p.width * 3 + 1);
  const bool ok = info != nullptr && s_encode(png, info, sink, p, row.data());
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  return ok;
}

// Through a temporary file and a rename.
bool s_writeFile(const std::string& path, const Picture& p)
{
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wbe");
  if (f == nullptr) return false;
  Sink sink = {f, nullptr};
  bool ok = s_writePicture(&sink, p);
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

}  // namespace

std::vector<uint8_t> HP_PNG_vEncodeRGB565(const uint16_t* pixels, int width, int height, size_t strideBytes)
{
  std::vector<uint8_t> out;
  out.reserve((size_t)width * height / 4 + 1024);
  Sink sink = {nullptr, &out};
  if (!s_writePicture(&sink, Picture{pixels, strideBytes, nullptr, width, height})) return {};
  return out;
}

void HP_PNG_vWidenRGB565(const uint16_t* pixels, int width, int height, size_t strideBytes, uint8_t* rgb)
{
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  std::vector<uint8_t> row((size_t)width * 3 + 1);  // the last pixel's fourth byte
  for (int y = 0; y < height; y++) {
    s_widenRow((const uint16_t*)((const uint8_t*)pixels + (size_t)y * strideBytes), width, row.data());
    memcpy(rgb + (size_t)y * width * 3, row.data(), (size_t)width * 3);
  }
}

bool HP_PNG_bWriteRGB565(const std::string& path, const uint16_t* pixels, int width, int height,
                         size_t strideBytes)
{
  return s_writeFile(path, Picture{pixels, strideBytes, nullptr, width, height});
}

bool HP_PNG_bWriteRGB(const std::string& path, const uint8_t* rgb, int width, int height)
{
  return s_writeFile(path, Picture{nullptr, 0, rgb, width, height});
}
