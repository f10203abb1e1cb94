// The terrain library: a 512 x 512 JPEG texture decoded by the codec glue (libjpeg-turbo's own
// decompression beside it), a 512 x 512 JPEG 2000 texture at reduction 2 (OpenJPEG's own decode
// at one discarded level beside it), and a warm block of a generated lake read from its tile
// file and inflated into the block cache (zlib's uncompress of the same block beside it).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <jpeglib.h>
#include <openjpeg.h>
#include <zlib.h>

#include "CDamTile.h"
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

// The lake of the generator, opened over a block cache of 1024 entries; its first zlib tile.
struct Lake {
  std::vector<U8> cache = std::vector<U8>((size_t)1024 * gen_terrain::kBlockSize);
  DamTile* tile = nullptr;
  int tileNumber = -1;
};

Lake& OpenLake()
{
  static Lake* lake = [] {
    SetUp();
    Lake* l = new Lake;
    const std::string charts = "/mnt/bench/CHARTS/";
    std::string error;
    if (!gen_terrain::Write(HP_Path(charts.c_str()), gen_terrain::Options{}, &error)) return l;
    DatasetMgr_DatasetMgr(&gDatasetMgr);
    InitBlockCache(1024, gen_terrain::kBlockSize, l->cache.data());
    if (!DatasetMgr_OpenDataset(&gDatasetMgr, (charts + "LAKE.DDS").c_str())) return l;
    snprintf(gDatasetMgr.dataPath, sizeof gDatasetMgr.dataPath, "%s3D/", charts.c_str());
    for (int t = 0; t < 32 && l->tile == nullptr; t++) {
      if (gen_terrain::BlockMode(t) != 1 || !DatasetMgr_LoadTile(&gDatasetMgr, t)) continue;
      l->tile = DatasetMgr_Tile(&gDatasetMgr, t);
      l->tileNumber = t;
    }
    return l;
  }();
  return *lake;
}

void BM_WarmBlockReadAndInflate(benchmark::State& state)
{
  Lake& lake = OpenLake();
  if (lake.tile == nullptr) {
    state.SkipWithError("no zlib tile");
    return;
  }
  DamTile_LoadBlock(lake.tile, 0);  // the file's pages in the system's cache
  for (auto _ : state) {
    DamTile_DiscardBlock(DamTile_LoadedEntry(lake.tile, 0));
    if (DamTile_LoadBlock(lake.tile, 0) != DAM_OK) state.SkipWithError("block read failed");
    benchmark::DoNotOptimize(DamTile_LoadedEntry(lake.tile, 0));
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

}  // namespace

BENCHMARK_MAIN();
