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

// Red, green and blue widened from 5/6/5 bits with the top bits repeated, so white stays 255.
// Each byte of a pixel gives its own bits of the three: the high byte all of red and green's top
// three bits (with the two they repeat), the low byte green's low three and all of blue, so a
// pixel is the two table entries or'ed (bytes red, green, blue, 0 in memory order).
struct WidenTables {
  uint8_t hi[256][4];
  uint8_t lo[256][4];
};

constexpr WidenTables s_widenTables(void)
{
  WidenTables t = {};
  for (unsigned v = 0; v < 256; v++) {
    const unsigned r = v >> 3, gHi = v & 7, gLo = v >> 5, b = v & 31;
    t.hi[v][0] = (uint8_t)(r << 3 | r >> 2);
    t.hi[v][1] = (uint8_t)(gHi << 5 | gHi >> 1);
    t.lo[v][1] = (uint8_t)(gLo << 2);
    t.lo[v][2] = (uint8_t)(b << 3 | b >> 2);
  }
  return t;
}

constexpr WidenTables WIDEN = s_widenTables();

// One row; d holds 3 * width + 1 bytes: each pixel is stored four bytes wide, the next one
// overwriting the fourth.
void s_widenRow(const uint16_t* row, int width, uint8_t* d)
{
  for (int x = 0; x < width; x++) {
    const unsigned c = row[x];
    uint32_t hi, lo;
    memcpy(&hi, WIDEN.hi[c >> 8], 4);
    memcpy(&lo, WIDEN.lo[c & 255], 4);
    const uint32_t rgb = hi | lo;
    memcpy(d + 3 * x, &rgb, 4);
  }
}

// Runs libpng over the picture; false on any libpng error (a failed write among them). Only
// plain values live in this frame, so libpng's long jump back to it skips no destructor.
bool s_encode(png_structp png, png_infop info, Sink* sink, const uint16_t* pixels, int width, int height,
              size_t strideBytes, uint8_t* row)
{
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, s_writeBytes, s_flush);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // the fastest level and no filter: screens are mostly flat areas, and the writer runs beside the unit
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; y++) {
    s_widenRow((const uint16_t*)((const uint8_t*)pixels + (size_t)y * strideBytes), width, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

bool s_writePicture(Sink* sink, const uint16_t* pixels, int width, int height, size_t strideBytes)
{
  if (pixels == nullptr || width <= 0 || height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, s_error, s_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> row((size_t)width * 3 + 1);
  const bool ok = info != nullptr && s_encode(png, info, sink, pixels, width, height, strideBytes, row.data());
  png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  return ok;
}

}  // namespace

std::vector<uint8_t> HP_PNG_vEncodeRGB565(const uint16_t* pixels, int width, int height, size_t strideBytes)
{
  std::vector<uint8_t> out;
  out.reserve((size_t)width * height / 4 + 1024);
  Sink sink = {nullptr, &out};
  if (!s_writePicture(&sink, pixels, width, height, strideBytes)) return {};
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
  const std::string tmp = path + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wbe");
  if (f == nullptr) return false;
  Sink sink = {f, nullptr};
  bool ok = s_writePicture(&sink, pixels, width, height, strideBytes);
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}
