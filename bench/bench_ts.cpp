// The software 3-D renderer, measured beside pixman doing the nearest work in the same program
// (the "ratio" counter: our time over pixman's): an 800 x 480 textured quad against pixman's
// projective nearest-filter composite of the same texture, a 512 x 512 halving against
// pixman's 2 x 2 box-filtered scale, and a clear against pixman_fill. Alone: 128 tile quads of
// a typical 3-D chart view (goal under 20 ms) and the fusing of one tile (goal under 2 ms); the
// full-screen quad's goal is under 3 ms.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <stdlib.h>

#include <memory>
#include <string.h>
#include <vector>

#include "bench_peer.h"
#include "tsDisplay.h"

namespace {

// Holds the buffers, renderer and pixman images that the benchmarks here share. State set by one
// of them stays for the next, so each method sets what it depends on before it draws.
struct Scene {
  std::unique_ptr<tsDisplay> d = std::make_unique<tsDisplay>();
  std::vector<U32> front = std::vector<U32>(800 * 480), back = std::vector<U32>(800 * 480);
  // Both start with the same pattern, but the renderer's quad draws from texture, which is also
  // handed to the fusing, while pixman and the halving read plain.
  std::vector<U16> texture = std::vector<U16>(512 * 512), plain = std::vector<U16>(512 * 512);
  std::vector<U16> half = std::vector<U16>(256 * 256);
  std::vector<U8> shade = std::vector<U8>(512 * 512), height = std::vector<U8>(512 * 512);
  std::vector<U16> colors = std::vector<U16>(65536);
  // Room for four vertices, just what Quad processes per call; a larger batch needs larger arrays
  // here and in tsDisplay_SetVertexBuffers.
  tsTVertex tv[4];
  tsVertex sv[4];
  pixman_image_t* pTexture;
  pixman_image_t* pScreen;
  pixman_image_t* pPlain;
  pixman_image_t* pHalf;

  Scene() {
    for (int i = 0; i < 512 * 512; ++i) {
      // The product wraps at 32 bits and its upper half is kept, so neighbouring texels differ
      // widely: i = 1 gives 0x9E37, i = 2 gives 0x3C6E.
      texture[i] = plain[i] = static_cast<U16>(i * 2654435761u >> 16);
      shade[i] = static_cast<U8>(i * 7);
      // The row number, wrapped to eight bits: row 300 gives 44.
      height[i] = static_cast<U8>(i >> 9);
    }
    for (int i = 0; i < 65536; ++i) colors[i] = static_cast<U16>(i);
    tsDisplay_Init(d.get(), 800, 480, front.data(), back.data(), nullptr);
    tsDisplay_SetVertexBuffers(d.get(), tv, sv, 4);
    d->CurTexturePtr = texture.data();
    pTexture = pixman_image_create_bits(PIXMAN_r5g6b5, 512, 512,
                                        reinterpret_cast<U32*>(plain.data()), 1024);
    // At 16 bits a pixel, a row takes 1600 bytes, so the image covers only the first half of back.
    pScreen = pixman_image_create_bits(PIXMAN_r5g6b5, 800, 480, back.data(), 1600);
    // An alias, not a second image: a transform or filter set through either pointer stays for the
    // other, so both pixman methods set the two again before compositing.
    pPlain = pTexture;
    pHalf = pixman_image_create_bits(PIXMAN_r5g6b5, 256, 256, reinterpret_cast<U32*>(half.data()),
                                     512);
  }
  // A view straight down with the quad filling the screen.
  void FlatView() {
    // Written directly, without the matrix calls; clearing first removes the perspective
    // BM_TsTypicalView may have left.
    memset(&d->Combine, 0, sizeof d->Combine);
    d->Combine.m[0][0] = 65536;
    d->Combine.m[2][1] = -65536;
    d->Combine.m[3][2] = 32768;
    d->Combine.m[3][3] = 65536;
  }
  void Quad(S32 e0, S32 n0, S32 size) {
    const S32 verts[12] = {e0, n0, 0, e0 + size, n0, 0, e0, n0 + size, 0, e0 + size, n0 + size, 0};
    static const S32 tex[8] = {0, 0, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF};
    // Corners 2 and 3 are swapped to walk round the outline; 0, 1, 2, 3 would cross the quad.
    static const S32 quad[4] = {0, 1, 3, 2};
    tsDisplay_VertexPointer(d.get(), 3, 5, 12, verts);
    tsDisplay_TexCoordPointer(d.get(), 2, 5, 8, tex);
    // verts is a local array, so processing has to happen before Quad returns. A zero result skips
    // the drawing.
    if (tsDisplay_ProcessVertices(d.get(), 0, 4)) tsDisplay_DrawTextureQuad(d.get(), 4, quad);
  }
  void OursScreenQuad() { Quad(-2048, -2048, 4096); }
  void PixmanScreenQuad() {
    // 800 x 480 from 512 x 512 with a slight perspective, nearest texel
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    // The transform leads from screen to texture: column 800 maps to 512 before the perspective
    // divide.
    t.matrix[0][0] = pixman_double_to_fixed(512.0 / 800.0);
    t.matrix[1][1] = pixman_double_to_fixed(512.0 / 480.0);
    // In 16.16 this truncates to 6/65536, so the divisor grows from 1 at the top to about 1.044 at
    // the bottom row.
    t.matrix[2][1] = pixman_double_to_fixed(0.0001);
    pixman_image_set_transform(pTexture, &t);
    pixman_image_set_filter(pTexture, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_composite32(PIXMAN_OP_SRC, pTexture, nullptr, pScreen, 0, 0, 0, 0, 0, 0, 800,
                             480);
  }
  void OursDownScale() { tsDisplay_DownScale(half.data(), 512, 512, plain.data()); }
  void PixmanDownScale() {
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_int_to_fixed(2), pixman_int_to_fixed(2));
    pixman_image_set_transform(pPlain, &t);
    int n = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, pixman_int_to_fixed(2), pixman_int_to_fixed(2), PIXMAN_KERNEL_BOX, PIXMAN_KERNEL_BOX,
        PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, 1, 1);
    pixman_image_set_filter(pPlain, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
    // pixman_image_set_filter keeps its own copy of the parameters, so they can be freed before
    // the composite.
    free(params);
    pixman_image_composite32(PIXMAN_OP_SRC, pPlain, nullptr, pHalf, 0, 0, 0, 0, 0, 0, 256, 256);
  }
  void OursClear() { tsDisplay_ClearColorx(d.get(), 0x18E3, 0xFFFF); }
  // pixman_fill counts its stride in 32-bit words: 400 words are 800 pixels of 16 bits.
  void PixmanClear() { pixman_fill(back.data(), 400, 16, 0, 0, 800, 480, 0x18E3); }
};

Scene& s_Scene() {
  static Scene s;
  return s;
}

template <void (Scene::*Ours)(), void (Scene::*Peer)()>
void BM_Ts(benchmark::State& st) {
  Scene& s = s_Scene();
  // Needed on every run, since the shared scene may still hold another benchmark's matrix.
  s.FlatView();
  for (auto _ : st) (s.*Ours)();
  // Measured after the timed loop, so pixman's work does not enter the reported time.
  st.counters["ratio"] = BENCH_dMedianRatio([&] { (s.*Ours)(); }, [&] { (s.*Peer)(); }, 31);
}
template <void (Scene::*Peer)()>
void BM_Pixman(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) (s.*Peer)();
}

void BM_TsTypicalView(benchmark::State& st) {
  Scene& s = s_Scene();
  tsDisplay* d = s.d.get();
  tsDisplay_MatrixMode(d, TS_PROJECTION);
  tsDisplay_LoadIdentity(d);
  tsDisplay_Perspective(d, 35.0f, 800.0f / 480.0f, 0.1f, 10000.0f);
  tsDisplay_MatrixMode(d, TS_MODELVIEW);
  const S32 centre[3] = {0, 150 << 16, 400 << 16};
  tsMatrix cam;
  tsMatrix_Set(&cam, 0, 245396, 0, centre);
  tsDisplay_LoadMatrixx(d, &cam);
  tsDisplay_CombineMatrices(d);
  for (auto _ : st) {
    // 16 x 8 tiles of 100 units, the first row under the camera
    for (int row = 0; row < 8; ++row) {
      for (int col = 0; col < 16; ++col) {
        // At 2048 steps a unit, columns run from -1638400 to 1638400 (-800 to 800 units) and rows
        // from -400 to 400; neighbouring tiles share their edges.
        s.Quad((col - 8) * 204800, (row - 4) * 204800, 204800);
      }
    }
  }
}

void BM_TsFuseShadeHeight(benchmark::State& st) {
  Scene& s = s_Scene();
  for (auto _ : st) {
    tsDisplay_FuseShadeHeight(s.texture.data(), s.shade.data(), s.height.data(), s.colors.data());
  }
}

}  // namespace

BENCHMARK(BM_Ts<&Scene::OursScreenQuad, &Scene::PixmanScreenQuad>)
    ->Name("ts_ScreenQuad")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pixman<&Scene::PixmanScreenQuad>)
    ->Name("pixman_ScreenQuad")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsTypicalView)
    ->Name("ts_TypicalView128Tiles")
    ->Unit(benchmark::kMillisecond);
// Benchmarks normally run in the order registered, so the screen quads are timed before texture is
// passed to the fusing.
BENCHMARK(BM_TsFuseShadeHeight)
    ->Name("ts_FuseShadeHeight")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ts<&Scene::OursDownScale, &Scene::PixmanDownScale>)
    ->Name("ts_DownScale512")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman<&Scene::PixmanDownScale>)
    ->Name("pixman_DownScale512")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ts<&Scene::OursClear, &Scene::PixmanClear>)
    ->Name("ts_Clear")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pixman<&Scene::PixmanClear>)
    ->Name("pixman_Clear")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
