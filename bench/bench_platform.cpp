// The screen-image writer against libpng alone on the same 800 x 480 sonar screen, same zlib
// level (1) and filter (none), both into memory. The goal: the writer within 1.1x of libpng alone
// (the "ratio" counter of BM_PngWriter: writer time over libpng time, from the same run).
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench_peer.h"
#include "hp_png.h"

namespace {

enum { W = 800, H = 480 };

// A sonar page: a water column of echo speckle over a flat background, a bottom band, a
// depth scale strip and flat readout boxes, as the presenter writes it.
const std::vector<uint16_t>& s_Screen()
{
  static const std::vector<uint16_t> px = [] {
    std::vector<uint16_t> p((size_t)W * H);
    std::mt19937 rng(7);
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        uint16_t c = 0x0010;  // dark blue water
        const int bottom = 300 + (int)(20 * std::sin(x / 60.0));
        if (y > bottom) c = y < bottom + 25 ? 0xF800 : 0x8200;  // bottom echo, then ground
        else if (rng() % 9 == 0) c = (uint16_t)(0x07E0 | (rng() & 0x1F));  // speckle
        if (x > 760) c = (y % 40 == 0) ? 0xFFFF : 0x0000;                  // depth scale
        if (x < 160 && y < 300) c = (y % 60 < 2) ? 0x8410 : 0x0000;        // readout boxes
        p[(size_t)y * W + x] = c;
      }
    return p;
  }();
  return px;
}

// libpng alone: the same rows, widened the same way, written the same way.
void s_AppendBytes(png_structp png, png_bytep data, png_size_t len)
{
  auto* out = (std::vector<uint8_t>*)png_get_io_ptr(png);
  out->insert(out->end(), data, data + len);
}
void s_NoFlush(png_structp) {}

std::vector<uint8_t> s_LibpngAlone(const uint16_t* px)
{
  std::vector<uint8_t> out;
  out.reserve((size_t)W * H / 4 + 1024);
  std::vector<uint8_t> row(W * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(png, &out, s_AppendBytes, s_NoFlush);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < H; y++) {
    const uint16_t* r = px + (size_t)y * W;
    for (int x = 0; x < W; x++) {
      const unsigned c = r[x], red = c >> 11, g = (c >> 5) & 63, b = c & 31;
      row[3 * x] = (uint8_t)(red << 3 | red >> 2);
      row[3 * x + 1] = (uint8_t)(g << 2 | g >> 4);
      row[3 * x + 2] = (uint8_t)(b << 3 | b >> 2);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> s_Writer(const uint16_t* px) { return HP_PNG_vEncodeRGB565(px, W, H, W * 2); }

void BM_PngLibpngAlone(benchmark::State& st)
{
  size_t bytes = 0;
  for (auto _ : st) bytes = s_LibpngAlone(s_Screen().data()).size();
  st.counters["bytes"] = (double)bytes;
}
BENCHMARK(BM_PngLibpngAlone)->Unit(benchmark::kMillisecond);

void BM_PngWriter(benchmark::State& st)
{
  size_t bytes = 0;
  for (auto _ : st) bytes = s_Writer(s_Screen().data()).size();
  st.counters["bytes"] = (double)bytes;
  const uint16_t* px = s_Screen().data();
  st.counters["ratio"] = BENCH_dMedianRatio([&] { benchmark::DoNotOptimize(s_Writer(px)); },
                                            [&] { benchmark::DoNotOptimize(s_LibpngAlone(px)); });
}
BENCHMARK(BM_PngWriter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
