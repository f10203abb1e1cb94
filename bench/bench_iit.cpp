// The image toolkit: a 256 x 256 tile of a generated tiled picture decoded and cached (the
// decode of the same stream by libjpeg-turbo alone beside it) and a cache hit; a 1024 x 768
// nearest rotation of a 1280 x 1280 RGB565 picture (pixman's nearest rotation of the same
// picture beside it) and a 2:1 bilinear copy of 1024 x 1024 (pixman's bilinear scale beside it);
// a 512 x 512 16-bit texture read from a 4096 x 4096 tiled photo of 512² tiles as the 3-D view reads
// it, the toolkit set up as the 3-D chart task sets it up, cold and with every tile cached
// (libjpeg-turbo decoding the same 64 tiles at an eighth beside it).
#include <benchmark/benchmark.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <pixman.h>

#include "gen_tpg.h"
#include "hp_path.h"
#include "iit.h"
#include "iitcache.h"
#include "itl.h"
#include "l_options.h"

namespace {

void SetUp()
{
  static bool done = false;
  if (done) return;
  done = true;
  opt_nolog = TRUE;
  char tmpl[] = "/tmp/ornax-bench-iit-XXXXXX";
  HP_SetRoot(mkdtemp(tmpl));
  std::filesystem::create_directories(HP_Path("/bench"));
  gen_tpg::Options o;
  o.width = 1024, o.height = 1024, o.tile = 256;
  std::string error;
  gen_tpg::Write(HP_Path("/bench/photo.tpg"), o, &error);
  static std::vector<U8> load(3145728);
  gIITLoadBuffer = load.data(), gIITLoadBufferSize = (U32)load.size();
}

struct Cache {
  std::vector<U8> mem = std::vector<U8>(iitCacheBytes(256, 64));
  TileCache c;
  Cache() { InitTileCache(&c, 256, 64, mem.data()); }
};

void BM_TileDecodedAndCached(benchmark::State& state)
{
  SetUp();
  static Cache cache;
  TpgOpen("/bench/photo.tpg");
  TpgInfo info;
  TpgGetInfo(&info);
  for (auto _ : state) {
    EmptyCache(&cache.c);
    ItlImage* t = nullptr;
    if (LoadTpgTile(&cache.c, "/bench/photo.tpg", &info, 1, 256, 256, 256, 256, ITL_NEAREST, &t) != 0 || !t)
      state.SkipWithError("tile not loaded");
    benchmark::DoNotOptimize(t);
  }
  TpgClose();
}
BENCHMARK(BM_TileDecodedAndCached)->Unit(benchmark::kMillisecond);

void BM_LibjpegTile(benchmark::State& state)
{
  gen_tpg::Options o;
  o.width = 1024, o.height = 1024, o.tile = 256;
  const std::vector<uint8_t> s = gen_tpg::TileStream(o, 1, 1);
  std::vector<U8> out(256 * 256 * 3);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, s.data(), (unsigned long)s.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = out.data() + (size_t)cinfo.output_scanline * 256 * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LibjpegTile)->Unit(benchmark::kMillisecond);

void BM_CacheHit(benchmark::State& state)
{
  SetUp();
  static Cache cache;
  TpgOpen("/bench/photo.tpg");
  TpgInfo info;
  TpgGetInfo(&info);
  ItlImage* t = nullptr;
  for (int n = 0; n < 16; n++) LoadTpgTile(&cache.c, "/bench/photo.tpg", &info, 1, (n % 4) * 256, (n / 4) * 256, 256, 256, ITL_NEAREST, &t);
  int n = 0;
  for (auto _ : state) {
    LoadTpgTile(&cache.c, "/bench/photo.tpg", &info, 1, (n % 4) * 256, (n / 4) * 256, 256, 256, ITL_NEAREST, &t);
    n = (n + 5) & 15;
    benchmark::DoNotOptimize(t);
  }
  TpgClose();
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond);

std::vector<U16>& Picture1280()
{
  static std::vector<U16> p = [] {
    std::vector<U16> v(1280 * 1280);
    for (int i = 0; i < 1280 * 1280; i++) v[(size_t)i] = (U16)(i * 2654435761u >> 16);
    return v;
  }();
  return p;
}

void BM_RotateNearest1024x768(benchmark::State& state)
{
  ItlImage src = {(U8*)Picture1280().data(), 1280, 1280, 2, 1280 * 1280 * 2};
  std::vector<U16> dst(1024 * 768);
  ItlImage out = {(U8*)dst.data(), 1024, 768, 2, 1024 * 768 * 2};
  for (auto _ : state) {
    itlRotateImage(&src, &out, 640, 640, 512, 384, 30, ITL_NEAREST);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_RotateNearest1024x768)->Unit(benchmark::kMillisecond);

void BM_PixmanRotateNearest1024x768(benchmark::State& state)
{
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_r5g6b5, 1280, 1280, (uint32_t*)Picture1280().data(), 1280 * 2);
  std::vector<U16> dst(1024 * 768);
  pixman_image_t* out = pixman_image_create_bits(PIXMAN_r5g6b5, 1024, 768, (uint32_t*)dst.data(), 1024 * 2);
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(-512), pixman_int_to_fixed(-384));
  pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(cos(M_PI / 6)), pixman_double_to_fixed(sin(M_PI / 6)));
  pixman_transform_translate(&t, nullptr, pixman_int_to_fixed(640), pixman_int_to_fixed(640));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite(PIXMAN_OP_SRC, src, nullptr, out, 0, 0, 0, 0, 0, 0, 1024, 768);
    benchmark::DoNotOptimize(dst.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(out);
}
BENCHMARK(BM_PixmanRotateNearest1024x768)->Unit(benchmark::kMillisecond);

void BM_BilinearHalf1024(benchmark::State& state)
{
  ItlImage src = {(U8*)Picture1280().data(), 1024, 1024, 2, 1024 * 1024 * 2};
  std::vector<U16> dst(512 * 512);
  ItlImage out = {(U8*)dst.data(), 512, 512, 2, 512 * 512 * 2};
  for (auto _ : state) {
    itlCopyImage(&src, &out, nullptr, nullptr, ITL_BILINEAR);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_BilinearHalf1024)->Unit(benchmark::kMillisecond);

void BM_PixmanBilinearHalf1024(benchmark::State& state)
{
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_r5g6b5, 1024, 1024, (uint32_t*)Picture1280().data(), 1024 * 2);
  std::vector<U16> dst(512 * 512);
  pixman_image_t* out = pixman_image_create_bits(PIXMAN_r5g6b5, 512, 512, (uint32_t*)dst.data(), 512 * 2);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_int_to_fixed(2), pixman_int_to_fixed(2));
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite(PIXMAN_OP_SRC, src, nullptr, out, 0, 0, 0, 0, 0, 0, 512, 512);
    benchmark::DoNotOptimize(dst.data());
  }
  pixman_image_unref(src);
  pixman_image_unref(out);
}
BENCHMARK(BM_PixmanBilinearHalf1024)->Unit(benchmark::kMillisecond);

// The toolkit of the 3-D chart task over a 4096 x 4096 photo of 512² tiles (its tiles at an
// eighth are the 64² tiles of the third cache).
struct Toolkit {
  std::vector<U8> load = std::vector<U8>(3145728);
  std::vector<U8> mem[3];
  Toolkit()
  {
    SetUp();
    gen_tpg::Options o;
    o.width = 4096, o.height = 4096, o.tile = 512;
    std::string error;
    gen_tpg::Write(HP_Path("/bench/big.tpg"), o, &error);
    const int sizes[3] = {256, 128, 64}, counts[3] = {64, 128, 256};
    for (int i = 0; i < 3; i++) mem[i].resize(iitCacheBytes(sizes[i], counts[i]));
    U8* const buffers[3] = {mem[0].data(), mem[1].data(), mem[2].data()};
    iitInitToolkit(load.data(), (U32)load.size(), 3, sizes, counts, buffers);
  }
};

void Texture(benchmark::State& state, bool cold)
{
  static Toolkit toolkit;
  std::vector<U16> tex(512 * 512);
  ItlImage image = {(U8*)tex.data(), 512, 512, 2, 512 * 512 * 2};
  if (iitReadImage("/bench/big.tpg", &image, nullptr, nullptr) != 0) state.SkipWithError("texture not read");
  for (auto _ : state) {
    if (cold) iitEmptyCache(64);
    if (iitReadImage("/bench/big.tpg", &image, nullptr, nullptr) != 0) state.SkipWithError("texture not read");
    benchmark::DoNotOptimize(tex.data());
  }
}
void BM_Texture512From4096Cold(benchmark::State& state) { Texture(state, true); }
BENCHMARK(BM_Texture512From4096Cold)->Unit(benchmark::kMillisecond);
void BM_Texture512From4096Cached(benchmark::State& state) { Texture(state, false); }
BENCHMARK(BM_Texture512From4096Cached)->Unit(benchmark::kMillisecond);

void BM_LibjpegTiles64AtAnEighth(benchmark::State& state)
{
  gen_tpg::Options o;
  o.width = 4096, o.height = 4096, o.tile = 512;
  std::vector<std::vector<uint8_t>> streams;
  for (int n = 0; n < 64; n++) streams.push_back(gen_tpg::TileStream(o, n % 8, n / 8));
  std::vector<U8> out(64 * 64 * 3);
  for (auto _ : state) {
    for (const auto& s : streams) {
      jpeg_decompress_struct cinfo;
      jpeg_error_mgr err;
      cinfo.err = jpeg_std_error(&err);
      jpeg_create_decompress(&cinfo);
      jpeg_mem_src(&cinfo, s.data(), (unsigned long)s.size());
      jpeg_read_header(&cinfo, TRUE);
      cinfo.dct_method = JDCT_IFAST, cinfo.scale_num = 1, cinfo.scale_denom = 8;
      jpeg_start_decompress(&cinfo);
      while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + (size_t)cinfo.output_scanline * 64 * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
      jpeg_destroy_decompress(&cinfo);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LibjpegTiles64AtAnEighth)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
