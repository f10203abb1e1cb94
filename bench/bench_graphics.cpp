// The drawing calls the views use most, alone and as one full-screen composition:
// a full-screen fill, 1,000 lines, a 100-character string at size 17 and an 800 x 480 picture.
// The fills and blits are measured against pixman doing the same work in the same program
// (the "ratio" counter: our time over pixman's; goal at most 1.1): the full-screen RGB565
// fill, ten opaque 160 x 60 boxes, the 800 x 480 picture with alpha blended onto RGB565, and a
// full-screen RGB565 copy.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <string>
#include <vector>

#include "bench_drawn.h"
#include "bench_peer.h"
#include "g_bmp.h"
#include "g_box.h"
#include "g_fonts.h"
#include "g_image.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "l_mutex.h"

namespace {

struct Scene {
  BITMAP* screen;
  BITMAP* copy;  // the target of the full-screen copy
  std::vector<POINT> lines;
  std::string text;
  std::vector<U8> picture;
  IMAGE32 image;
  std::vector<U32> premultiplied;  // the picture as pixman's a8r8g8b8
  pixman_image_t* pixmanPicture;
  pixman_image_t* pixmanScreen;

  Scene() : screen(G_BUFFERS_pCreateFullScreenBitmap()), copy(G_BUFFERS_pCreateFullScreenBitmap()) {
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
    for (size_t i = 0; i < picture.size(); i += 4) {
      const U32 a = picture[i + 3];
      auto pm = [&](U32 c) { return c * a / 255; };
      premultiplied.push_back(a << 24 | pm(picture[i]) << 16 | pm(picture[i + 1]) << 8 | pm(picture[i + 2]));
    }
    pixmanPicture = pixman_image_create_bits(PIXMAN_a8r8g8b8, 800, 480, premultiplied.data(), 800 * 4);
    pixmanScreen = pixman_image_create_bits(PIXMAN_r5g6b5, 800, 480, screen->pBuffer, 800 * 2);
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
  void boxes() {
    for (int i = 0; i < 10; i++) {
      const POINT at = {(PIXEL)(i * 60), (PIXEL)(i * 40)};
      G_BOX_vDrawFilled(screen, (COLOR)(0x1234 + i), &at, 160, 60);
    }
  }
  void copyScreen() { G_BMP_vCopyRegion(screen, copy, 0, 0, 800); }
  // Counter `pixels`: what one more drawing writes over the screen filled with the scene's colour.
  template <typename Draw>
  long Drawn(Draw draw) {
    return BenchPixelsDrawn16(screen->pBuffer, (size_t)screen->__u32PixelWidthOfBuffer * screen->pixels_high_full_screen, draw,
                              0x18E3);
  }

  // pixman doing the same
  void pixmanFill() { pixman_fill(screen->pBuffer, 400, 16, 0, 0, 800, 480, 0x18E3); }
  void pixmanBoxes() {
    for (int i = 0; i < 10; i++) pixman_fill(screen->pBuffer, 400, 16, i * 60, 480 - 60 - i * 40, 160, 60, 0x1234 + i);
  }
  void pixmanBlit() {
    pixman_image_composite32(PIXMAN_OP_OVER, pixmanPicture, nullptr, pixmanScreen, 0, 0, 0, 0, 0, 0, 800, 480);
  }
  void pixmanCopy() { pixman_blt(screen->pBuffer, copy->pBuffer, 400, 400, 16, 16, 0, 0, 0, 0, 800, 480); }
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

// Ours against pixman, called in turn; the pixman time alone is its own benchmark below.
template <void (Scene::*Ours)(), void (Scene::*Peer)()>
void BM_AgainstPixman(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) (s.*Ours)();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
  st.counters["ratio"] = BENCH_dMedianRatio([&] { (s.*Ours)(); }, [&] { (s.*Peer)(); }, 101);
}
template <void (Scene::*Peer)()>
void BM_Pixman(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) (s.*Peer)();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
}
BENCHMARK(BM_AgainstPixman<&Scene::fill, &Scene::pixmanFill>)->Name("Fill/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman<&Scene::pixmanFill>)->Name("Fill/pixman")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgainstPixman<&Scene::boxes, &Scene::pixmanBoxes>)->Name("Boxes10/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman<&Scene::pixmanBoxes>)->Name("Boxes10/pixman")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgainstPixman<&Scene::blit, &Scene::pixmanBlit>)->Name("Blend800x480/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman<&Scene::pixmanBlit>)->Name("Blend800x480/pixman")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgainstPixman<&Scene::copyScreen, &Scene::pixmanCopy>)->Name("Copy/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman<&Scene::pixmanCopy>)->Name("Copy/pixman")->Unit(benchmark::kMicrosecond);

void BM_Lines1000(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) s.drawLines();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
  st.counters["pixels"] = (double)s.Drawn([&] { s.drawLines(); });
}
BENCHMARK(BM_Lines1000)->Unit(benchmark::kMicrosecond);

void BM_String100Size17(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) s.drawText();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
  st.counters["pixels"] = (double)s.Drawn([&] { s.drawText(); });
}
BENCHMARK(BM_String100Size17)->Unit(benchmark::kMicrosecond);

void BM_ImageBlit800x480(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) s.blit();
  benchmark::DoNotOptimize(s.screen->pBuffer[0]);
  st.counters["pixels"] = (double)s.Drawn([&] { s.blit(); });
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
