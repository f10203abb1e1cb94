// The drawing calls the views use most, alone and as one full-screen composition:
// a full-screen fill, 1,000 lines, a 100-character string at size 17 and an 800 x 480 picture.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "g_bmp.h"
#include "g_fonts.h"
#include "g_image.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "l_mutex.h"

namespace {

struct Scene {
  BITMAP* screen;
  std::vector<POINT> lines;
  std::string text;
  std::vector<U8> picture;
  IMAGE32 image;

  Scene() : screen(G_BUFFERS_pCreateFullScreenBitmap()) {
    MUTEX_Init();
    H_DATABASE_vInit();
    G_TRUETYPE_bInit();
    std::mt19937 rng(42);
    for (int i = 0; i < 1000; i++) {
      // a view's mix: frames and grid lines (straight) and sloped lines (tracks, needles)
      POINT a = {(PIXEL)(rng() % 800), (PIXEL)(rng() % 480)}, b = {(PIXEL)(rng() % 800), (PIXEL)(rng() % 480)};
      if (i % 3 == 0) b.y = a.y;
      if (i % 3 == 1) b.x = a.x;
      lines.push_back(a), lines.push_back(b);
    }
    const char* words = "Depth 12.5 ft Speed 4.2 kn Water 18.6 C Course 274 T ";
    while (text.size() < 100) text += words;
    text.resize(100);
    // a picture with an opaque body, a translucent band and fully transparent corners
    for (int row = 0; row < 480; row++)
      for (int col = 0; col < 800; col++) {
        U8 a = 255;
        if (row > 400) a = 128;
        if ((col < 40 || col > 760) && (row < 40 || row > 440)) a = 0;
        picture.insert(picture.end(), {(U8)col, (U8)row, (U8)(col ^ row), a});
      }
    image = IMAGE32{picture.data(), nullptr, 800, 480, 5, (U32)picture.size()};
  }
  void fill() { G_BMP_vSet(screen, 0x18E3); }
  void drawLines() {
    for (size_t i = 0; i < lines.size(); i += 2) G_LINE_vDraw(screen, (COLOR)(i * 77), &lines[i], &lines[i + 1]);
  }
  void drawText() {
    POINT at = {4, 240};
    G_STRING_vPut(screen, 0xFFFF, &at, myriad_pro_size17_font_def_ptr, text.c_str());
  }
  void blit() {
    const POINT at = {0, 0};
    G_IMAGE32_vPut(screen, &image, &at);
  }
};

Scene& s_Scene() {
  static Scene scene;
  return scene;
}

void BM_FullScreenFill(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) s.fill();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
}
BENCHMARK(BM_FullScreenFill)->Unit(benchmark::kMicrosecond);

void BM_Lines1000(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) s.drawLines();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
}
BENCHMARK(BM_Lines1000)->Unit(benchmark::kMicrosecond);

void BM_String100Size17(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) s.drawText();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
}
BENCHMARK(BM_String100Size17)->Unit(benchmark::kMicrosecond);

void BM_ImageBlit800x480(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) s.blit();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
}
BENCHMARK(BM_ImageBlit800x480)->Unit(benchmark::kMicrosecond);

// The goal: one full 800 x 480 composition of all four within 2 ms on one core.
void BM_Composition(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) {
    s.fill();
    s.blit();
    s.drawLines();
    s.drawText();
  }
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
}
BENCHMARK(BM_Composition)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
