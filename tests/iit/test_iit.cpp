// The toolkit's front end, set up as the 3-D chart task sets it up (a 3,145,728-byte load buffer,
// caches of 64 x 256², 128 x 128² and 256 x 64² tiles): readers chosen by extension, the
// resampling threshold and the scale plan, JPEG, JPEG 2000 and tiled reads with their clipping,
// reductions and failures, the picture information and new images, and shutdown; a golden of a
// 512 x 512 texture read from a 4096 x 4096 tiled photo, checked against djpeg of its tiles.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "canvas.h"
#include "gen_tpg.h"
#include "golden.h"
#include "h_memory.h"
#include "hp_path.h"
#include "iit.h"
#include "jpeg_interface.h"
#include "lw_interface.h"
#include "temp_dir.h"
#include "tpglib.h"

namespace {

typedef std::vector<U8> FeBytes;

const int kFeSizes[3] = {256, 128, 64}, kFeCounts[3] = {64, 128, 256};

class FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override
  {
    std::filesystem::create_directories(HP_Path("/tmp/fe"));
    for (int i = 0; i < 3; i++) caches[i].resize(iitCacheBytes(kFeSizes[i], kFeCounts[i]));
    ASSERT_EQ(0, Init(load.data(), (U32)load.size()));
  }
  void TearDown() override
  {
    iitForceFileClose();
    iitShutdown();
  }
  int Init(U8* buffer, U32 size, int count0 = 64)
  {
    U8* const buffers[3] = {caches[0].data(), caches[1].data(), caches[2].data()};
    const int counts[3] = {count0, kFeCounts[1], kFeCounts[2]};
    return iitInitToolkit(buffer, size, 3, kFeSizes, counts, buffers);
  }
  // A board file of the given bytes.
  static std::string Put(const std::string& name, const FeBytes& b)
  {
    const std::string board = "/tmp/fe/" + name;
    std::ofstream f(HP_Path(board.c_str()), std::ios::binary | std::ios::trunc);
    f.write((const char*)b.data(), (std::streamsize)b.size());
    return board;
  }
  static FeBytes Picture(int w, int h, int comps)
  {
    FeBytes p((size_t)w * h * comps);
    for (size_t i = 0; i < p.size(); i++) p[i] = (U8)((i * 7 + i / (size_t)(w * comps) * 3) & 0xFF);
    return p;
  }
  static FeBytes Jpeg(int w, int h, int comps)
  {
    const FeBytes px = Picture(w, h, comps);
    FeBytes out(px.size() + 4096);
    JpegJob job = {};
    job.width = w, job.height = h, job.components = comps, job.quality = 85;
    job.input = px.data(), job.inputSize = (U32)px.size();
    job.output = out.data(), job.outputCapacity = (U32)out.size();
    EXPECT_EQ(1, TJpegCompress(&job));
    out.resize(job.outputSize);
    return out;
  }
  // A JPEG 2000 file of w x h (tiles of 64) made by opj_compress.
  static std::string Jp2(const std::string& name, int w, int h, int comps)
  {
    const std::string pnm = HP_Path(("/tmp/fe/" + name + (comps == 3 ? ".ppm" : ".pgm")).c_str());
    const std::string head = (comps == 3 ? "P6\n" : "P5\n") + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    FeBytes f(head.begin(), head.end());
    const FeBytes px = Picture(w, h, comps);
    f.insert(f.end(), px.begin(), px.end());
    std::ofstream(pnm, std::ios::binary | std::ios::trunc).write((const char*)f.data(), (std::streamsize)f.size());
    const std::string board = "/tmp/fe/" + name + ".jp2";
    const std::string cmd = "opj_compress -i '" + pnm + "' -o '" + HP_Path(board.c_str()) + "' -t 64,64 >/dev/null 2>&1";
    EXPECT_EQ(0, system(cmd.c_str()));
    return board;
  }
  static std::string Tpg(const std::string& name, int w, int h, int tile)
  {
    gen_tpg::Options o;
    o.width = w, o.height = h, o.tile = tile;
    std::string error;
    const std::string board = "/tmp/fe/" + name;
    EXPECT_TRUE(gen_tpg::Write(HP_Path(board.c_str()), o, &error)) << error;
    return board;
  }
  static bool AnyDrawn(const FeBytes& b, U8 fill)
  {
    for (U8 v : b)
      if (v != fill) return true;
    return false;
  }
  FeBytes load = FeBytes(3145728);
  FeBytes caches[3];
};

TEST_F(FrontEnd, ExtensionsChooseTheReader)
{
  EXPECT_EQ(IIT_TYPE_JPEG, TypeFromExtension("Photo.JPG"));
  EXPECT_EQ(IIT_TYPE_JPEG, TypeFromExtension("a.b.jpeg"));
  EXPECT_EQ(IIT_TYPE_JPEG, TypeFromExtension("x.G1"));
  EXPECT_EQ(IIT_TYPE_JP2, TypeFromExtension("x.jp2"));
  EXPECT_EQ(IIT_TYPE_JP2, TypeFromExtension("x.g2"));
  EXPECT_EQ(IIT_TYPE_TPG, TypeFromExtension("map.tpg"));
  EXPECT_EQ(IIT_TYPE_NONE, TypeFromExtension("map.png"));
  FeBytes px(16 * 16 * 2);
  ItlImage image = {px.data(), 16, 16, 2, (unsigned)px.size()};
  EXPECT_EQ(-3, iitReadImage("/tmp/fe/noextension", &image, nullptr, nullptr));
  EXPECT_EQ(-3, iitReadImage("/tmp/fe/name.", &image, nullptr, nullptr));
  ImageInfo info;
  EXPECT_EQ(-3, iitGetImageInfo("/tmp/fe/name.", &info));
}

TEST_F(FrontEnd, ThresholdAndScalePlan)
{
  EXPECT_EQ(-1, iitSetResamplingThreshold(0.5f));
  EXPECT_EQ(-1, iitSetResamplingThreshold(2.5f));
  EXPECT_FLOAT_EQ(1.3f, iitSetResamplingThreshold(2.0f));
  EXPECT_FLOAT_EQ(2.0f, iitSetResamplingThreshold(1.3f));
  const ItlRect s = {0, 0, 1000, 1000}, d = {0, 0, 300, 300};
  const ScalePlan p = iitScalePlan(&s, &d);
  EXPECT_EQ(4, p.factor);
  EXPECT_EQ(2, p.shift);
  EXPECT_EQ(250, s.width >> p.shift);
  EXPECT_FLOAT_EQ(1.2f, (float)d.width / (float)(s.width >> p.shift));
  const ScalePlan same = iitScalePlan(&s, &s);
  EXPECT_EQ(1, same.factor);
  EXPECT_EQ(0, same.shift);
}

TEST_F(FrontEnd, SetUpAndShutdown)
{
  iitShutdown();
  EXPECT_EQ(-1, Init(nullptr, 0));
  EXPECT_EQ(-8, Init(load.data(), (U32)load.size(), 1001));
  EXPECT_EQ(0, Init(load.data(), (U32)load.size()));
  const std::string map = Tpg("shut.tpg", 512, 512, 256);
  FeBytes px(128 * 128 * 2, 0);
  ItlImage image = {px.data(), 128, 128, 2, (unsigned)px.size()};
  EXPECT_EQ(0, iitReadImage(map.c_str(), &image, nullptr, nullptr));
  iitShutdown();
  EXPECT_EQ(-18, iitReadImage(map.c_str(), &image, nullptr, nullptr));
}

TEST_F(FrontEnd, JpegReads)
{
  const std::string small = Put("small.jpg", Jpeg(64, 48, 3));
  ImageInfo info = {};
  ASSERT_EQ(0, iitGetImageInfo(small.c_str(), &info));
  EXPECT_EQ(64, info.width);
  EXPECT_EQ(48, info.height);
  EXPECT_EQ(3, info.depth);
  // a new image of the picture's size holds the decoded pixels (the same-size copy)
  ItlImage* got = iitGetImage(small.c_str(), nullptr, 64, 48, 3);
  ASSERT_NE(nullptr, got);
  FeBytes direct(64 * 48 * 3);
  JpegJob job = {};
  ASSERT_EQ(1, JpegGetFileInfo(small.c_str(), &job));
  job.output = direct.data(), job.outputCapacity = (U32)direct.size();
  ASSERT_EQ(1, JpegFileDecompress(small.c_str(), &job));
  EXPECT_EQ(direct, FeBytes(got->data, got->data + direct.size()));
  H_MEMORY_vFree(got->data);
  H_MEMORY_vFree(got);
  // sizes beyond the allocator's largest block give none
  EXPECT_EQ(nullptr, iitGetImage(small.c_str(), nullptr, 1000, 1000, 3));
  // a destination wholly outside: 0, nothing drawn
  FeBytes px(32 * 32 * 2, 0x5A);
  ItlImage image = {px.data(), 32, 32, 2, (unsigned)px.size()};
  const ItlRect outside = {40, 40, 16, 16};
  EXPECT_EQ(0, iitReadImage(small.c_str(), &image, nullptr, &outside));
  EXPECT_FALSE(AnyDrawn(px, 0x5A));
  EXPECT_EQ(0, iitReadImage(small.c_str(), &image, nullptr, nullptr));
  EXPECT_TRUE(AnyDrawn(px, 0x5A));
  // too large for the load buffer, one component, no file
  EXPECT_EQ(-17, iitReadImage(Put("big.jpg", Jpeg(1100, 1000, 3)).c_str(), &image, nullptr, nullptr));
  EXPECT_EQ(-11, iitReadImage(Put("grey.jpg", Jpeg(64, 48, 1)).c_str(), &image, nullptr, nullptr));
  EXPECT_EQ(-20, iitReadImage("/tmp/fe/none.jpg", &image, nullptr, nullptr));
  EXPECT_EQ(-2, iitGetImageInfo("/tmp/fe/none.jpg", &info));
}

TEST_F(FrontEnd, TiledReads)
{
  const std::string map = Tpg("map.tpg", 1000, 1000, 256);
  ImageInfo info = {};
  ASSERT_EQ(0, iitGetImageInfo(map.c_str(), &info));
  EXPECT_EQ(1000, info.width);
  EXPECT_EQ(1000, info.height);
  // 1000² into 300²: tiles decoded at a quarter (64² tiles, cached), resampled by 1.2
  FeBytes px(300 * 300 * 2, 0);
  ItlImage image = {px.data(), 300, 300, 2, (unsigned)px.size()};
  EXPECT_EQ(0, iitReadImage(map.c_str(), &image, nullptr, nullptr));
  EXPECT_TRUE(AnyDrawn(px, 0));
  // wholly outside, or a 24-bit destination: -18
  const ItlRect outside = {400, 0, 50, 50};
  EXPECT_EQ(-18, iitReadImage(map.c_str(), &image, nullptr, &outside));
  FeBytes px24(300 * 300 * 3, 0x33);
  ItlImage image24 = {px24.data(), 300, 300, 3, (unsigned)px24.size()};
  EXPECT_EQ(-18, iitReadImage(map.c_str(), &image24, nullptr, nullptr));
  EXPECT_FALSE(AnyDrawn(px24, 0x33));
  // into 120²: tiles of 32 match no cache, one region is decoded at an eighth
  FeBytes small(120 * 120 * 2, 0);
  ItlImage image2 = {small.data(), 120, 120, 2, (unsigned)small.size()};
  EXPECT_EQ(0, iitReadImage(map.c_str(), &image2, nullptr, nullptr));
  EXPECT_TRUE(AnyDrawn(small, 0));
  // ... which does not fit a small load buffer
  iitShutdown();
  FeBytes tiny(1000);
  ASSERT_EQ(0, Init(tiny.data(), (U32)tiny.size()));
  EXPECT_EQ(-18, iitReadImage(map.c_str(), &image2, nullptr, nullptr));
  EXPECT_EQ(-11, iitGetImageInfo("/tmp/fe/none.tpg", &info));  // ReadTpgInfo: any failing step
  EXPECT_EQ(-2, iitReadImage("/tmp/fe/none.tpg", &image, nullptr, nullptr));
}

TEST_F(FrontEnd, Jpeg2000Reads)
{
  const std::string photo = Jp2("photo", 256, 192, 3);
  ImageInfo info = {};
  ASSERT_EQ(0, iitGetImageInfo(photo.c_str(), &info));
  EXPECT_EQ(256, info.width);
  EXPECT_EQ(192, info.height);
  EXPECT_EQ(3, info.depth);
  // same size: 64² tiles through their cache
  FeBytes px(256 * 192 * 2, 0);
  ItlImage image = {px.data(), 256, 192, 2, (unsigned)px.size()};
  EXPECT_EQ(0, iitReadImage(photo.c_str(), &image, nullptr, nullptr));
  EXPECT_TRUE(AnyDrawn(px, 0));
  // tiled into 24-bit pixels: -11, nothing drawn
  FeBytes px24(256 * 192 * 3, 0x44);
  ItlImage image24 = {px24.data(), 256, 192, 3, (unsigned)px24.size()};
  EXPECT_EQ(-11, iitReadImage(photo.c_str(), &image24, nullptr, nullptr));
  EXPECT_FALSE(AnyDrawn(px24, 0x44));
  // at a half the tiles are 32², matching no cache: one region, also into 24 bits
  FeBytes half(128 * 96 * 3, 0x44);
  ItlImage image3 = {half.data(), 128, 96, 3, (unsigned)half.size()};
  EXPECT_EQ(0, iitReadImage(photo.c_str(), &image3, nullptr, nullptr));
  EXPECT_TRUE(AnyDrawn(half, 0x44));
  // wholly outside: 0
  const ItlRect outside = {-100, 0, 50, 50};
  EXPECT_EQ(0, iitReadImage(photo.c_str(), &image, nullptr, &outside));
  // one component: -11
  EXPECT_EQ(-11, iitReadImage(Jp2("grey", 256, 192, 1).c_str(), &image, nullptr, nullptr));
  // the region does not fit beside the file in the load buffer: -17
  const U64 file = std::filesystem::file_size(HP_Path(photo.c_str()));
  iitShutdown();
  FeBytes tight((size_t)file + 1000);
  ASSERT_EQ(0, Init(tight.data(), (U32)tight.size()));
  EXPECT_EQ(-17, iitReadImage(photo.c_str(), &image3, nullptr, nullptr));
  EXPECT_EQ(-3, iitReadImage("/tmp/fe/none.jp2", &image3, nullptr, nullptr));
}

// The 3-D view's read of a photo texture: "TopDown/" + name + ".tpg", 4096 x 4096 in 512² tiles,
// into a 512 x 512 16-bit texture; against djpeg of each tile at an eighth and djpeg's full decode
// averaged over 8 x 8 boxes.
TEST_F(FrontEnd, APhotoTextureAsTheThreeDViewReadsIt)
{
  std::filesystem::create_directories(HP_Path("/tmp/fe/TopDown"));
  gen_tpg::Options o;
  o.width = 4096, o.height = 4096, o.tile = 512;
  std::string error;
  ASSERT_TRUE(gen_tpg::Write(HP_Path("/tmp/fe/TopDown/photo.tpg"), o, &error)) << error;
  std::vector<U16> tex(512 * 512, 0);
  ItlImage image = {(U8*)tex.data(), 512, 512, 2, (unsigned)(tex.size() * 2)};
  ASSERT_EQ(0, iitReadImage("/tmp/fe/TopDown/photo.tpg", &image, nullptr, nullptr));
  Canvas c(512, 512);
  for (int y = 0; y < 512; y++)
    for (int x = 0; x < 512; x++) *G_BMP_pLogical(c.bmp, x, 511 - y) = tex[(size_t)y * 512 + x];
  EXPECT_TRUE(GOLDEN_Matches(c.bmp, "texture_4096_to_512"));
  const std::string jpg = HP_Path("/tmp/fe/tile.jpg"), ppm = HP_Path("/tmp/fe/tile.ppm");
  auto djpeg = [&](const char* scale, size_t bytes) {
    EXPECT_EQ(0, system(("djpeg -dct fast " + std::string(scale) + " -outfile '" + ppm + "' '" + jpg + "' >/dev/null 2>&1").c_str()));
    const std::string all = test_support::ReadAll(ppm);  // read whole: a decode is 0.75 MB
    return all.size() >= bytes ? FeBytes(all.end() - (long)bytes, all.end()) : FeBytes(bytes);
  };
  int worstEighth = 0, worstBox = 0, overBox = 0;
  for (int t = 0; t < 64; t++) {
    const std::vector<uint8_t> stream = gen_tpg::TileStream(o, t % 8, t / 8);
    std::ofstream(jpg, std::ios::binary | std::ios::trunc).write((const char*)stream.data(), (std::streamsize)stream.size());
    const FeBytes full = djpeg("", (size_t)512 * 512 * 3), eighth = djpeg("-scale 1/8", (size_t)64 * 64 * 3);
    for (int by = 0; by < 64; by++)
      for (int bx = 0; bx < 64; bx++) {
        int sum[3] = {0, 0, 0};
        for (int y = 0; y < 8; y++)
          for (int x = 0; x < 8; x++)
            for (int k = 0; k < 3; k++) sum[k] += full[((size_t)(by * 8 + y) * 512 + bx * 8 + x) * 3 + k];
        const U16 v = tex[(size_t)((t / 8) * 64 + by) * 512 + (t % 8) * 64 + bx];
        const int got[3] = {v >> 11, (v >> 5) & 63, v & 31}, bits[3] = {3, 2, 3};
        for (int k = 0; k < 3; k++) {
          const int box = abs(got[k] - ((sum[k] + 32) / 64 >> bits[k]));
          worstBox = std::max(worstBox, box), overBox += box > 1;
          worstEighth = std::max(worstEighth, abs(got[k] - (eighth[((size_t)by * 64 + bx) * 3 + k] >> bits[k])));
        }
      }
  }
  // djpeg's own decode at an eighth: the same within one step
  EXPECT_LE(worstEighth, 1);
  // the box average of the full decode: within one step but where the tiles' 4:2:0 colour, whose
  // blocks span 16 pixels, meets a grid line (an eighth's decode averages colour over 16 x 16)
  EXPECT_LE(worstBox, 2);
  EXPECT_LE(overBox, 64) << "of 786432 values";
  printf("texture: beyond one step of the box average %d values (worst %d)\n", overBox, worstBox);
}

}  // namespace
