// The image toolkit: a 256 x 256 tile of a generated tiled picture decoded and cached (the
// decode of the same stream by libjpeg-turbo alone beside it) and a cache hit; a 1024 x 768
// nearest rotation of a 1280 x 1280 RGB565 picture (pixman's nearest rotation of the same
// picture beside it) and a 2:1 bilinear copy of 1024 x 1024 (pixman's bilinear scale beside it);
// a 512 x 512 16-bit texture read from a 4096 x 4096 tiled photo of 512² tiles as the 3-D view reads
// it, the toolkit set up as the 3-D chart task sets it up, cold and with every tile cached
// (libjpeg-turbo decoding the same 64 tiles at an eighth beside it); the aerial-photo catalogue's
// walk over 500 photos in memory (read callbacks of the benchmark's own, not the chart cache).
#include <benchmark/benchmark.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <pixman.h>

#include "gen_tpg.h"
#include "gp_apchart.h"
#include "hp_path.h"
#include "iit.h"
#include "iitcache.h"
#include "itl.h"
#include "l_options.h"

namespace {

// Google Benchmark calls a benchmark function more than once while it looks for an iteration
// count, and several benchmarks here call SetUp, so the flag lets the work run a single time per
// process.
void SetUp()
{
  static bool done = false;
  if (done) return;
  done = true;
  opt_nolog = TRUE;
  char tmpl[] = "/tmp/ornax-bench-iit-XXXXXX";
  // The root has to be set before the first HP_Path call, since the generator writes through the
  // mapped path. The toolkit calls below are given the plain "/tmp/bench/..." name of the same
  // file.
  HP_SetRoot(mkdtemp(tmpl));
  std::filesystem::create_directories(HP_Path("/tmp/bench"));
  gen_tpg::Options o;
  // 1024 / 256 gives a grid of 4 x 4 tiles, the 16 tiles that BM_CacheHit walks over.
  o.width = 1024, o.height = 1024, o.tile = 256;
  std::string error;
  gen_tpg::Write(HP_Path("/tmp/bench/photo.tpg"), o, &error);
  // The buffer is static because the global gIITLoadBuffer goes on pointing into it after SetUp
  // has returned.
  static std::vector<U8> load(3145728);
  gIITLoadBuffer = load.data(), gIITLoadBufferSize = (U32)load.size();
}

// A tile cache together with its storage. The tile size and tile count given to InitTileCache must
// be the ones iitCacheBytes measured the storage for, so change both calls together.
struct Cache {
  std::vector<U8> mem = std::vector<U8>(iitCacheBytes(256, 64));
  TileCache c;
  Cache() { InitTileCache(&c, 256, 64, mem.data()); }
};

void BM_TileDecodedAndCached(benchmark::State& state)
{
  SetUp();
  static Cache cache;
  TpgOpen("/tmp/bench/photo.tpg");
  TpgInfo info;
  TpgGetInfo(&info);
  for (auto _ : state) {
    // Emptying the cache inside the loop makes each pass decode the tile again; the cost of
    // emptying is therefore part of the measured time.
    EmptyCache(&cache.c);
    // Starting from null lets the check below also catch a call that returns 0 without delivering
    // a tile.
    ItlImage* t = nullptr;
    if (LoadTpgTile(&cache.c, "/tmp/bench/photo.tpg", &info, 1, 256, 256, 256, 256, ITL_NEAREST, &t) != 0 || !t)
      state.SkipWithError("tile not loaded");
    benchmark::DoNotOptimize(t);
  }
  TpgClose();
}
BENCHMARK(BM_TileDecodedAndCached)->Unit(benchmark::kMillisecond);

// Decodes the stream of tile (1, 1), the tile at pixel (256, 256) that BM_TileDecodedAndCached
// loads, from options equal to those of photo.tpg. The stream is made before the loop, so only the
// libjpeg work is timed.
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
    // This must stand between jpeg_read_header, which resets the decompression parameters to their
    // defaults, and jpeg_start_decompress, which puts them to use.
    cinfo.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      // Rows are packed without padding at 256 * 3 = 768 bytes, so scanline 10 starts at byte
      // 7680. jpeg_read_scanlines advances output_scanline, which ends the loop.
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
  TpgOpen("/tmp/bench/photo.tpg");
  TpgInfo info;
  TpgGetInfo(&info);
  ItlImage* t = nullptr;
  // Loads all 16 tiles before timing starts. The cache has room for 64, so none has to give way to
  // another and the timed calls find every tile present.
  for (int n = 0; n < 16; n++) LoadTpgTile(&cache.c, "/tmp/bench/photo.tpg", &info, 1, (n % 4) * 256, (n / 4) * 256, 256, 256, ITL_NEAREST, &t);
  int n = 0;
  for (auto _ : state) {
    LoadTpgTile(&cache.c, "/tmp/bench/photo.tpg", &info, 1, (n % 4) * 256, (n / 4) * 256, 256, 256, ITL_NEAREST, &t);
    // 5 and 16 share no factor, so the walk 0, 5, 10, 15, 4, 9, ... visits all 16 tiles before it
    // repeats. Tile 5, for example, is at x = (5 % 4) * 256 = 256 and y = (5 / 4) * 256 = 256.
    n = (n + 5) & 15;
    benchmark::DoNotOptimize(t);
  }
  TpgClose();
}
BENCHMARK(BM_CacheHit)->Unit(benchmark::kMicrosecond);

// One noise picture shared by the rotation and scaling benchmarks, which use it only as a source.
// It is built on the first call, and the callers fetch it ahead of their timed loops.
std::vector<U16>& Picture1280()
{
  static std::vector<U16> p = [] {
    std::vector<U16> v(1280 * 1280);
    // The product is unsigned and wraps at 32 bits; its upper half becomes the pixel. For i = 1
    // that is 0x9E37, for i = 2 it is 0x3C6E, so neighbouring pixels differ widely.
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
    // Turns by 30 degrees about the source centre (640, 640), which lands on the destination
    // centre (512, 384). A destination corner is sqrt(512² + 384²) = 640 pixels from the centre,
    // just the half width of the source, so the rotated rectangle stays within the picture at any
    // angle.
    itlRotateImage(&src, &out, 640, 640, 512, 384, 30, ITL_NEAREST);
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_RotateNearest1024x768)->Unit(benchmark::kMillisecond);

void BM_PixmanRotateNearest1024x768(benchmark::State& state)
{
  // The last argument is the row stride in bytes, which pixman needs to be a multiple of 4. The
  // pixels stay owned by the vector; the unref at the end releases only pixman's image object.
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_r5g6b5, 1280, 1280, (uint32_t*)Picture1280().data(), 1280 * 2);
  std::vector<U16> dst(1024 * 768);
  pixman_image_t* out = pixman_image_create_bits(PIXMAN_r5g6b5, 1024, 768, (uint32_t*)dst.data(), 1024 * 2);
  pixman_transform_t t;
  pixman_transform_init_identity(&t);
  // A pixman transform leads from destination to source, and each call here adds a step after the
  // earlier ones. Destination (512, 384) moves to the origin, is unchanged by the rotation and
  // ends at source (640, 640). Another order of the three calls would turn about a different
  // point.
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
  // Treats the first 1024 * 1024 pixels of the 1280 x 1280 buffer as a picture with 1024-pixel
  // rows. The rows no longer match the original ones, which does not matter for noise.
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
  // The scale is 2 and not one half because the transform goes from destination to source: the
  // pixel centre at 10.5 is sampled at 21.0.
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
    // Must come first: it sets the root and creates the directory that big.tpg is written to.
    SetUp();
    gen_tpg::Options o;
    o.width = 4096, o.height = 4096, o.tile = 512;
    std::string error;
    gen_tpg::Write(HP_Path("/tmp/bench/big.tpg"), o, &error);
    // The photo has 8 x 8 = 64 tiles, and at an eighth they all fit in the 256 places of the third
    // cache. That is what allows the cached run to work without decoding.
    const int sizes[3] = {256, 128, 64}, counts[3] = {64, 128, 256};
    for (int i = 0; i < 3; i++) mem[i].resize(iitCacheBytes(sizes[i], counts[i]));
    // The toolkit works in this storage after the constructor ends, so the vectors must not be
    // resized afterwards and must live as long as the toolkit is used.
    U8* const buffers[3] = {mem[0].data(), mem[1].data(), mem[2].data()};
    iitInitToolkit(load.data(), (U32)load.size(), 3, sizes, counts, buffers);
  }
};

// Both texture benchmarks share the one static toolkit, so the photo is written and the caches are
// set up once, by whichever runs first.
void Texture(benchmark::State& state, bool cold)
{
  static Toolkit toolkit;
  std::vector<U16> tex(512 * 512);
  ItlImage image = {(U8*)tex.data(), 512, 512, 2, 512 * 512 * 2};
  // This untimed read fills the cache, so that the cached run is warm from its first iteration.
  if (iitReadImage("/tmp/bench/big.tpg", &image, nullptr, nullptr) != 0) state.SkipWithError("texture not read");
  for (auto _ : state) {
    // 64 names the cache by its tile size; it is the cache that holds the eighth-scale tiles.
    if (cold) iitEmptyCache(64);
    if (iitReadImage("/tmp/bench/big.tpg", &image, nullptr, nullptr) != 0) state.SkipWithError("texture not read");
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
  // Tiles go row by row: n = 10 is column 2 of row 1.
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
      // The scale, too, must be set after the header is read and before decompression starts. 512
      // / 8 = 64, so a tile fills the 64 x 64 x 3 buffer exactly, and each tile overwrites the one
      // before.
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

// A catalogue of 500 photos in 50 groups, all in view, at zoom levels 0 to 20.
std::vector<U8>& Catalogue()
{
  static std::vector<U8> b = [] {
    std::vector<U8> v;
    auto u8 = [&](unsigned x) { v.push_back((U8)x); };
    // Values are written low byte first, the order in which ch2_ReadWord and ch2_ReadLong put them
    // together again.
    auto u16 = [&](unsigned x) { u8(x & 0xFF), u8(x >> 8); };
    auto u32 = [&](U32 x) { u16(x & 0xFFFF), u16(x >> 16); };
    // Writes a record header: a 16-bit tag and a 32-bit length of the body that follows. Type 17
    // gives 0x11 | 0x80 | 0x8000 = 0x8091. The length must equal the bytes appended after it.
    auto rec = [&](int type, U32 length) { u16((unsigned)type | 2u << 6 | 0x8000u), u32(length); };
    // This first record has a one-byte length and leaves out the 2 << 6 bits that rec sets along
    // with its four-byte length.
    u16(16 | 0x8000), u8(130);
    const size_t body = v.size();
    v.resize(v.size() + 130);
    v[body + 1] = 0x70, v[body + 2] = 0xEF, v[body + 3] = 0x03, v[body + 4] = 0x11;
    rec(4, 4);
    const size_t dir = v.size();
    u32(0);
    const U32 section = (U32)v.size();
    // Fills in the placeholder with the offset of the first group record. The opening record takes
    // 3 + 130 bytes and the next header 6, so dir is 139 and the value stored there is 143.
    memcpy(&v[dir], &section, 4);
    for (int g = 0; g < 50; g++) {
      rec(19, 20);
      u32(0), u32(0), u32(100000), u32(100000);
      const size_t skip = v.size();
      u32(0);
      for (int k = 0; k < 10; k++) {
        const std::string name = "photo" + std::to_string(g * 10 + k) + ".tpg";
        // The sum follows the fields written below in their order, 70 bytes plus the name;
        // "photo0.tpg" gives 80. A field added or removed has to change it as well.
        rec(17, (U32)(4 + 16 + 4 + 8 + 4 + 8 + 8 + 1 + 16 + 1 + name.size()));
        // The largest corner, for k = 9 and g = 49, is (9900, 49900), so every photo lies inside
        // its group's box and inside the view the benchmark asks for.
        u32(0), u32((U32)(k * 1000)), u32((U32)(g * 1000)), u32((U32)(k * 1000 + 900)), u32((U32)(g * 1000 + 900)), u32(0);
        u32(1024), u32(768), u32(0), u32(20), u32(0), u32(0), u32(0), u8(1);
        for (int i = 0; i < 16; i++) u8(0);
        u8((unsigned)name.size());
        for (char c : name) u8((unsigned)c);
      }
      const U32 end = (U32)v.size();
      // The group's last field receives the offset just past its ten photos, which is known only
      // now. For the last group it is the offset of the closing record.
      memcpy(&v[skip], &end, 4);
    }
    rec(0, 4), u32(0xFFFFFFFFu);
    return v;
  }();
  return b;
}

// Walks the catalogue in batches: first is TRUE for the opening call only, and the same sec is
// handed to each following call until the result is no longer AP_MORE_PHOTOS.
void BM_CatalogueWalk500Photos(benchmark::State& state)
{
  AP_TOPDOWN_INFO_PHOTOS photos;
  int listed = 0;
  for (auto _ : state) {
    AP_CHARTCONFIG cfg = {0, {0, 0}};
    AP_SECTIONCONTEXT sec = {0, 0};
    listed = 0;
    BOOL first = TRUE;
    for (;; first = FALSE) {
      const SINT r = ap_GetBestTopdownPhotosInfoInView(0, &cfg, first, 1.0, 0, 0, 100000, 100000, &sec, &photos);
      // Counted before the result is tested, so that the final batch is included.
      listed += photos.iNoOfPhotos;
      if (r != AP_MORE_PHOTOS) break;
    }
    benchmark::DoNotOptimize(photos);
  }
  if (listed != 500) state.SkipWithError("not every photo listed");
}
BENCHMARK(BM_CatalogueWalk500Photos)->Unit(benchmark::kMillisecond);

}  // namespace

// The chart code's reads, over the benchmark's catalogue.
void ch2_ReadBlock(void* pBuffer, SINT nBytes, CHARTCONTEXT2* c)
{
  const std::vector<U8>& b = Catalogue();
  // Bytes available from the current address. The test comes first because the unsigned
  // subtraction would wrap for an address beyond the end.
  const size_t n = (size_t)c->Address < b.size() ? std::min((size_t)nBytes, b.size() - c->Address) : 0;
  memset(pBuffer, 0, (size_t)nBytes);
  if (n) memcpy(pBuffer, b.data() + c->Address, n);
  // The address moves by the full request even when fewer bytes were there. A 4-byte read starting
  // 2 bytes before the end returns 2 bytes and 2 zeros and leaves the address 2 past the end.
  c->Address += (UINT32)nBytes;
}
SINT ch2_ReadByte(CHARTCONTEXT2* c)
{
  U8 v;
  ch2_ReadBlock(&v, 1, c);
  return v;
}
SINT ch2_ReadWord(CHARTCONTEXT2* c)
{
  U8 v[2];
  ch2_ReadBlock(v, 2, c);
  return v[0] | v[1] << 8;
}
UINT32 ch2_ReadLong(CHARTCONTEXT2* c)
{
  U8 v[4];
  ch2_ReadBlock(v, 4, c);
  // The top byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted
  // by 24 does not fit a signed int.
  return v[0] | v[1] << 8 | v[2] << 16 | (UINT32)v[3] << 24;
}
// The catalogue exists only in memory, so there is no file to look for and every check succeeds.
BOOL ap_CheckFile(SINT, const char*) { return TRUE; }

BENCHMARK_MAIN();
