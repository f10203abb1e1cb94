// The terrain library: a 512 x 512 JPEG texture decoded by the codec glue (libjpeg-turbo's own
// decompression beside it), a 512 x 512 JPEG 2000 texture at reduction 2 (OpenJPEG's own decode
// at one discarded level beside it), a warm block of a generated lake read from its tile file
// and inflated into the block cache (zlib's uncompress of the same block beside it), a view of
// the lake refined to 20000 vertices, the frustum test over 16383 tiles and a height query.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <openjpeg.h>
#include <zlib.h>

#include "CDamTile.h"
#include "DamLib.h"
#include "CDatasetMgr.h"
#include "CJp2Codec_LW.h"
#include "DamBlock.h"
#include "JpegSupport.h"
#include "gen_terrain.h"
#include "hp_path.h"
#include "l_options.h"

namespace {

constexpr int kSide = 512;

void SetUp()
{
  static bool done = false;
  if (done) return;
  done = true;
  opt_nolog = TRUE;
  char tmpl[] = "/tmp/ornax-bench-dam-XXXXXX";
  HP_SetRoot(mkdtemp(tmpl));
}

const std::vector<uint8_t>& JpegTexture()
{
  static const std::vector<uint8_t> s = gen_terrain::EncodeJpeg(gen_terrain::TexturePixels(2, 1, 0, kSide), kSide, kSide, 3, 85);
  return s;
}

const std::vector<uint8_t>& J2kTexture()
{
  static const std::vector<uint8_t> s = gen_terrain::EncodeJ2k(gen_terrain::TexturePixels(2, 1, 0, kSide), kSide, kSide, 3, 4);
  return s;
}

void BM_JpegDecompress512(benchmark::State& state)
{
  SetUp();
  const std::vector<uint8_t>& in = JpegTexture();
  std::vector<uint8_t> out((size_t)kSide * kSide * 3);
  for (auto _ : state) {
    JpegJob job = {};
    job.width = kSide, job.height = kSide, job.components = 3;
    job.input = in.data(), job.inputSize = (U32)in.size();
    job.output = out.data(), job.outputCapacity = (U32)out.size();
    if (!JpegDecompress(&job)) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_JpegDecompress512)->Unit(benchmark::kMillisecond);

// libjpeg-turbo's own memory source and decode loop, with the glue's fast DCT.
void BM_LibjpegDecompress512(benchmark::State& state)
{
  const std::vector<uint8_t>& in = JpegTexture();
  std::vector<uint8_t> out((size_t)kSide * kSide * 3);
  for (auto _ : state) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, in.data(), (unsigned long)in.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.dct_method = JDCT_IFAST;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = out.data() + (size_t)cinfo.output_scanline * kSide * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LibjpegDecompress512)->Unit(benchmark::kMillisecond);

void BM_Jp2Reduction2(benchmark::State& state)
{
  SetUp();
  const std::vector<uint8_t>& in = J2kTexture();
  std::vector<uint8_t> out((size_t)(kSide / 2) * (kSide / 2) * 3);
  for (auto _ : state) {
    S32 w = 0, h = 0;
    if (!Jp2_DecodeImage(in.data(), (U32)in.size(), &w, &h) || !Jp2_GetImage(out.data(), (U32)out.size(), 2))
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Jp2Reduction2)->Unit(benchmark::kMillisecond);

struct OpjMemory {
  const std::vector<uint8_t>* data;
  size_t at;
};

OPJ_SIZE_T s_opjRead(void* dst, OPJ_SIZE_T n, void* user)
{
  OpjMemory* m = (OpjMemory*)user;
  const size_t left = m->data->size() - m->at;
  if (left == 0) return (OPJ_SIZE_T)-1;
  if (n > left) n = left;
  memcpy(dst, m->data->data() + m->at, n);
  m->at += n;
  return n;
}

OPJ_OFF_T s_opjSkip(OPJ_OFF_T n, void* user)
{
  OpjMemory* m = (OpjMemory*)user;
  const size_t left = m->data->size() - m->at;
  const size_t k = n < 0 ? 0 : ((size_t)n > left ? left : (size_t)n);
  m->at += k;
  return (OPJ_OFF_T)k;
}

OPJ_BOOL s_opjSeek(OPJ_OFF_T n, void* user)
{
  OpjMemory* m = (OpjMemory*)user;
  if (n < 0 || (size_t)n > m->data->size()) return OPJ_FALSE;
  m->at = (size_t)n;
  return OPJ_TRUE;
}

// OpenJPEG decoding the same codestream at one discarded level, interleaved as the glue does.
void BM_OpenJpegReduction2(benchmark::State& state)
{
  const std::vector<uint8_t>& in = J2kTexture();
  std::vector<uint8_t> out((size_t)(kSide / 2) * (kSide / 2) * 3);
  for (auto _ : state) {
    OpjMemory mem = {&in, 0};
    opj_stream_t* s = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_stream_set_user_data(s, &mem, nullptr);
    opj_stream_set_user_data_length(s, in.size());
    opj_stream_set_read_function(s, s_opjRead);
    opj_stream_set_skip_function(s, s_opjSkip);
    opj_stream_set_seek_function(s, s_opjSeek);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_dparameters_t p;
    opj_set_default_decoder_parameters(&p);
    p.cp_reduce = 1;
    opj_image_t* image = nullptr;
    bool ok = opj_setup_decoder(codec, &p) && opj_read_header(s, codec, &image) && opj_decode(codec, s, image) &&
              opj_end_decompress(codec, s);
    if (ok && image->numcomps == 3) {
      const size_t n = (size_t)image->comps[0].w * image->comps[0].h;
      for (size_t i = 0; i < n && i * 3 + 2 < out.size(); i++)
        for (int c = 0; c < 3; c++) out[i * 3 + c] = (uint8_t)image->comps[c].data[i];
    } else {
      state.SkipWithError("decode failed");
    }
    benchmark::DoNotOptimize(out.data());
    opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(s);
  }
}
BENCHMARK(BM_OpenJpegReduction2)->Unit(benchmark::kMillisecond);

// The terrain library set up as the 3-D chart task sets it up (1 MiB load buffer, 4096 blocks
// of 4096 bytes in its own memory), with a generated dataset open: the lake of 8 x 4 tiles, or
// a row of 16383 tiles of 1 x 1 m.
std::vector<U8>& BlockMemory()
{
  static std::vector<U8>* m = new std::vector<U8>((size_t)4096 * 4096);
  return *m;
}

bool UseDataset(bool row)
{
  SetUp();
  static std::string made[2];
  const std::string charts = row ? "/mnt/bench/ROW/" : "/mnt/bench/CHARTS/";
  if (made[row].empty()) {
    std::string error;
    if (row) {
      std::filesystem::create_directories(HP_Path(charts.c_str()));
      const std::vector<uint8_t> d = gen_terrain::RowDescriptor("DNV200a0", 16383);
      FILE* f = fopen(HP_Path((charts + "LAKE.DDS").c_str()).c_str(), "wb");
      if (f == nullptr) return false;
      fwrite(d.data(), 1, d.size(), f);
      fclose(f);
    } else if (!gen_terrain::Write(HP_Path(charts.c_str()), gen_terrain::Options{}, &error)) {
      return false;
    }
    made[row] = charts;
  }
  ShutDownDamLib();
  static std::vector<U8> load(1 << 20);
  if (!InitDamLib((U32)load.size(), load.data(), 4096, 4096, BlockMemory().data())) return false;
  if (!OpenDataset((charts + "LAKE.DDS").c_str())) return false;
  SetDataPath((charts + "3D/").c_str());
  return true;
}

// The first zlib tile of the lake, loaded.
DamTile* ZlibTile()
{
  if (!UseDataset(false)) return nullptr;
  for (int t = 0; t < GetTileNum(); t++)
    if (gen_terrain::BlockMode(t) == 1 && LoadTile(t)) return DatasetMgr_Tile(&gDatasetMgr, t);
  return nullptr;
}

void BM_WarmBlockReadAndInflate(benchmark::State& state)
{
  DamTile* tile = ZlibTile();
  if (tile == nullptr) {
    state.SkipWithError("no zlib tile");
    return;
  }
  DamTile_LoadBlock(tile, 0);  // the file's pages in the system's cache
  for (auto _ : state) {
    DamTile_DiscardBlock(DamTile_LoadedEntry(tile, 0));
    if (DamTile_LoadBlock(tile, 0) != DAM_OK) state.SkipWithError("block read failed");
    benchmark::DoNotOptimize(DamTile_LoadedEntry(tile, 0));
  }
}
BENCHMARK(BM_WarmBlockReadAndInflate)->Unit(benchmark::kMicrosecond);

void BM_ZlibUncompressBlock(benchmark::State& state)
{
  SetUp();
  const std::vector<std::vector<uint8_t>> blocks = gen_terrain::TreeBlocks(gen_terrain::Options{}, 1, 0);
  const std::vector<uint8_t>& plain = blocks.at(0);
  std::vector<uint8_t> packed(compressBound(plain.size()));
  uLongf packedSize = packed.size();
  compress(packed.data(), &packedSize, plain.data(), plain.size());
  std::vector<uint8_t> out(gen_terrain::kBlockSize);
  for (auto _ : state) {
    uLongf n = out.size();
    if (uncompress(out.data(), &n, packed.data(), packedSize) != Z_OK) state.SkipWithError("inflate failed");
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ZlibUncompressBlock)->Unit(benchmark::kMicrosecond);

// Over the lake's south-west, looking north-east and down, exaggeration 2, 60 x 45 degrees over
// 800 pixels, screen error 3 and 0.25 pixels (argument x 8); every visible tile refined, the
// tiles sharing 20000 vertices. Warm: the blocks stay cached from the previous frame.
void BM_RefineView20000(benchmark::State& state)
{
  if (!UseDataset(false)) {
    state.SkipWithError("no lake");
    return;
  }
  for (int t = 0; t < GetTileNum(); t++) LoadTile(t);
  SetCameraPos(300, 200, 60);
  SetCameraViewDirection(1, 0.6f, -0.25f);
  SetFieldOfViewParams(60, 45, 800);
  SetScreenError((F32)state.range(0) / 8);
  SetVerticalExageration(2.0f);
  static std::vector<IPoint3d> verts(20000);
  int tiles[64];
  int vertices = 0;
  for (auto _ : state) {
    BeginNewRefinement();
    const int n = GetTilesInViewFrustum(100000.0f, tiles, 64);
    int left = (int)verts.size(), at = 0;
    for (int i = 0; i < n && left > 3; i++) {
      const int got = RefineTileMesh_Fix(tiles[i], verts.data() + at, nullptr, nullptr, left);
      at += got, left -= got;
    }
    vertices = at;
    benchmark::DoNotOptimize(verts.data());
  }
  state.counters["vertices"] = vertices;
}
BENCHMARK(BM_RefineView20000)->Arg(24)->Arg(2)->Unit(benchmark::kMillisecond);

// A row of 16383 tiles in front of the viewer: every tile's box tested.
void BM_TilesInViewFrustum16383(benchmark::State& state)
{
  if (!UseDataset(true)) {
    state.SkipWithError("no dataset");
    return;
  }
  SetCameraPos(8192, -9000, 10);
  SetCameraViewDirection(0, 1, 0);
  SetFieldOfViewParams(120, 45, 800);
  static std::vector<int> tiles(16383);
  int n = 0;
  for (auto _ : state) {
    n = GetTilesInViewFrustum(1e7f, tiles.data(), (int)tiles.size());
    benchmark::DoNotOptimize(tiles.data());
  }
  state.counters["visible"] = n;
}
BENCHMARK(BM_TilesInViewFrustum16383)->Unit(benchmark::kMicrosecond);

void BM_ZValueOnALoadedTile(benchmark::State& state)
{
  if (!UseDataset(false) || !LoadTile(9)) {
    state.SkipWithError("no lake");
    return;
  }
  damFixed h = 0, w = 0;
  int k = 0;
  for (auto _ : state) {
    const double x = 512 + (k * 37) % 509, y = 512 + (k * 101) % 509;
    k++;
    benchmark::DoNotOptimize(GetZValue(x, y, 1, &h, &w, nullptr));
  }
}
BENCHMARK(BM_ZValueOnALoadedTile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
