// The toolkit's JPEG and JPEG 2000 adapters: whole pictures from files and memory, tiles at a
// scale, cut and damaged streams, compressing into a full buffer, and JPEG 2000 regions at
// reductions 1, 2 and 4, checked against djpeg and opj_decompress.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hp_path.h"
#include "jpeg_interface.h"
#include "lw_interface.h"
#include "temp_dir.h"

namespace {

typedef std::vector<U8> Bytes;

// The directory is made and handed to HP_SetRoot on the first call only. The string is allocated
// and never freed, so the reference stays valid while other statics are torn down at exit.
const std::string& Root()
{
  static const std::string& root = *new std::string([] {
    std::string r = test_support::MakeTempDir("iit");
    HP_SetRoot(r.c_str());
    std::filesystem::create_directories(r + "/mnt/iit");
    return r;
  }());
  return root;
}

// Turns a board path into the host path that djpeg, opj_compress and the file streams need, while
// the adapters are given the board path itself. Calling it also sets the root, so a test has to
// call it before it passes a bare "/mnt/iit/..." path to an adapter.
std::string Real(const std::string& board) { return Root() + board; }

// A file that cannot be opened gives an empty vector, not an error, so callers check the size or
// compare the content.
Bytes ReadReal(const std::string& path)
{
  std::ifstream f(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void WriteReal(const std::string& path, const Bytes& b)
{
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write((const char*)b.data(), (std::streamsize)b.size());
}

// The tool's output is discarded, so a failure shows only in the exit status. A tool that is not
// installed also gives a status other than 0, which stops the test at its ASSERT.
int Shell(const std::string& command) { return system((command + " >/dev/null 2>&1").c_str()); }

// The pixels of a binary PNM file (comment lines passed over).
Bytes PnmPixels(const std::string& path)
{
  const Bytes f = ReadReal(path);
  // Starts behind the two-byte magic and passes three numbers: width, height and maximum value.
  // For "P6\n256 192\n255\n" the digit loops end at 6, 10 and 14.
  size_t at = 2;
  for (int k = 0; k < 3; k++) {
    while (at < f.size() && (isspace(f[at]) || f[at] == '#')) {
      if (f[at] == '#')
        while (at < f.size() && f[at] != '\n') at++;
      else
        at++;
    }
    while (at < f.size() && isdigit(f[at])) at++;
  }
  // Exactly one whitespace byte ends the header, offset 14 in that example, so the pixels start at
  // 15. Skipping whitespace in a loop here would swallow pixel bytes that happen to equal a blank
  // or newline. For an empty file the offset is past the end and the result is empty.
  at++;
  return at <= f.size() ? Bytes(f.begin() + (long)at, f.end()) : Bytes();
}

// A gradient with a checkerboard of 16-pixel squares on top, wrapped to a byte. The slope down the
// picture differs per component, so exchanged channels show from row 1 on. At x 100, y 50,
// component 2 the sum is 300 + 300 + 60 = 660, stored as 148.
Bytes Pixels(int w, int h, int comps)
{
  Bytes p((size_t)w * h * comps);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      for (int c = 0; c < comps; c++)
        p[((size_t)y * w + x) * comps + c] = (U8)((x * 3 + y * (c + 1) * 2 + ((x / 16 + y / 16) & 1) * 60) & 0xFF);
  return p;
}

Bytes Compress(const Bytes& px, int w, int h, int comps, int quality = 85)
{
  // The raw size plus 4096 leaves room for headers; the vector is then cut to the outputSize the
  // adapter reports.
  Bytes out(px.size() + 4096);
  JpegJob job = {};
  job.width = w, job.height = h, job.components = comps, job.quality = quality;
  job.input = px.data(), job.inputSize = (U32)px.size();
  job.output = out.data(), job.outputCapacity = (U32)out.size();
  EXPECT_EQ(1, TJpegCompress(&job));
  out.resize(job.outputSize);
  return out;
}

// The job only borrows both buffers: they must outlive it and must not be reallocated while it is
// in use.
JpegJob Job(const Bytes& in, Bytes& out, int w, int h, int comps)
{
  JpegJob job = {};
  job.width = w, job.height = h, job.components = comps;
  job.input = in.data(), job.inputSize = (U32)in.size();
  job.output = out.data(), job.outputCapacity = (U32)out.size();
  return job;
}

}  // namespace

TEST(JpegAdapters, WholePicturesFromFilesAndMemoryAsDjpeg)
{
  const Bytes stream = Compress(Pixels(120, 80, 3), 120, 80, 3);
  WriteReal(Real("/mnt/iit/a.jpg"), stream);
  // The pixels are compared byte for byte and the DCT methods round differently, so the reference
  // has to be decoded with the fast one.
  ASSERT_EQ(0, Shell("djpeg -dct fast -outfile '" + Real("/mnt/iit/a.ppm") + "' '" + Real("/mnt/iit/a.jpg") + "'"));
  const Bytes want = PnmPixels(Real("/mnt/iit/a.ppm"));
  // Guards the comparison below: an unreadable reference would give an empty vector.
  ASSERT_EQ(120u * 80 * 3, want.size());

  JpegJob info = {};
  ASSERT_EQ(1, JpegGetFileInfo("/mnt/iit/a.jpg", &info));
  EXPECT_EQ(120, info.width);
  EXPECT_EQ(80, info.height);
  EXPECT_EQ(3, info.components);
  Bytes out(want.size(), 0xEE);
  JpegJob job = Job(stream, out, 120, 80, 3);
  ASSERT_EQ(1, JpegFileDecompress("/mnt/iit/a.jpg", &job));
  EXPECT_EQ(want, out);
  // Same size as before, so the vector keeps its storage and job.output still points at it.
  // Refilling with 0xEE makes sure the second decode cannot pass on the pixels of the first.
  out.assign(want.size(), 0xEE);
  ASSERT_EQ(1, JpegMemDecompress(&job));
  EXPECT_EQ(want, out);
  // one byte less, another size or component count: nothing written
  Bytes small(want.size() - 1, 0xEE);
  JpegJob s = Job(stream, small, 120, 80, 3);
  EXPECT_EQ(0, JpegMemDecompress(&s));
  EXPECT_EQ(0, JpegFileDecompress("/mnt/iit/a.jpg", &s));
  EXPECT_EQ(Bytes(small.size(), 0xEE), small);
  JpegJob other = Job(stream, out, 121, 80, 3);
  EXPECT_EQ(0, JpegMemDecompress(&other));
  other = Job(stream, out, 120, 80, 1);
  EXPECT_EQ(0, JpegMemDecompress(&other));
  EXPECT_EQ(0, JpegFileDecompress("/mnt/iit/missing.jpg", &job));
  EXPECT_EQ(0, JpegGetFileInfo("/mnt/iit/missing.jpg", &info));
}

TEST(JpegAdapters, TilesAtAScaleAsDjpeg)
{
  const Bytes stream = Compress(Pixels(256, 256, 3), 256, 256, 3);
  WriteReal(Real("/mnt/iit/t.jpg"), stream);
  for (int denom : {1, 2, 4, 8}) {
    const std::string ppm = Real("/mnt/iit/t" + std::to_string(denom) + ".ppm");
    ASSERT_EQ(0, Shell("djpeg -dct fast -scale 1/" + std::to_string(denom) + " -outfile '" + ppm + "' '" +
                     Real("/mnt/iit/t.jpg") + "'"));
    const int side = 256 / denom;
    // The last 16 bytes are a guard outside the stated capacity. At 1/8 the side is 32, so the job
    // may write 3072 bytes of a 3088-byte vector.
    Bytes out((size_t)side * side * 3 + 16, 0xEE);
    // Width and height stay 0: the scaled decode must succeed without being told the picture's
    // size.
    JpegJob job = Job(stream, out, 0, 0, 3);
    job.outputCapacity = (U32)side * side * 3;  // the tile's reduced size is enough
    ASSERT_EQ(1, TJpegDecompressScale(&job, 1, denom)) << denom;
    const Bytes want = PnmPixels(ppm);
    ASSERT_EQ((size_t)side * side * 3, want.size()) << denom;
    EXPECT_TRUE(want == Bytes(out.begin(), out.begin() + (long)side * side * 3)) << denom;
    EXPECT_EQ(Bytes(16, 0xEE), Bytes(out.end() - 16, out.end()));
  }
  // a reduction of 16 decodes at 8
  Bytes out(32 * 32 * 3);
  JpegJob job = Job(stream, out, 0, 0, 3);
  EXPECT_EQ(1, TJpegDecompressScale(&job, 1, 16));
  job.components = 1;
  EXPECT_EQ(0, TJpegDecompressScale(&job, 1, 8));
  JpegJob info = Job(stream, out, 0, 0, 0);
  EXPECT_EQ(1, TJpegGetInfo(&info));
  EXPECT_EQ(256, info.width);
  // Does not begin with the JPEG start marker FF D8, so both info calls have to refuse it.
  const Bytes junk(100, 0x41);
  info = Job(junk, out, 0, 0, 0);
  EXPECT_EQ(0, TJpegGetInfo(&info));
  EXPECT_EQ(0, JpegMemGetInfo(&info));
}

TEST(JpegAdapters, CutAndDamagedStreamsAndAFullBuffer)
{
  const Bytes px = Pixels(64, 64, 3);
  const Bytes stream = Compress(px, 64, 64, 3);
  // cut before its end: decoded as far as the data goes, nothing read beyond inputSize (the
  // cut copy is exactly sized, so the address sanitizer sees any read past it)
  for (size_t cut : {stream.size() - 2, stream.size() / 2}) {
    std::vector<U8>* part = new std::vector<U8>(stream.begin(), stream.begin() + (long)cut);
    Bytes out(64 * 64 * 3);
    JpegJob job = Job(*part, out, 64, 64, 3);
    EXPECT_EQ(1, TJpegDecompress(&job)) << cut;
    EXPECT_EQ(1, JpegMemDecompress(&job)) << cut;
    delete part;
  }
  Bytes damaged = stream;
  // Bytes 0 and 1, the start marker, stay intact, so the refusal comes from the ruined segments
  // behind it and not from a missing signature.
  for (size_t i = 2; i < 40 && i < damaged.size(); i++) damaged[i] = 0xFF;
  Bytes out(64 * 64 * 3);
  JpegJob job = Job(damaged, out, 64, 64, 3);
  EXPECT_EQ(0, TJpegDecompress(&job));
  EXPECT_EQ(0, JpegMemDecompress(&job));
  // compressing into a buffer too small ends with 0
  Bytes tiny(100);
  JpegJob c = {};
  c.width = 64, c.height = 64, c.components = 3, c.quality = 90;
  c.input = px.data(), c.inputSize = (U32)px.size(), c.output = tiny.data(), c.outputCapacity = (U32)tiny.size();
  EXPECT_EQ(0, TJpegCompress(&c));
  c.width = 0;
  EXPECT_EQ(0, TJpegCompress(&c));
}

TEST(Jp2Adapter, RegionsAtReductionsAsOpjDecompress)
{
  static std::vector<U8> load(1 << 20);
  // LwMemOpen takes no buffer argument, so the globals must be set before it is called. The vector
  // is static because the globals keep pointing into it.
  gIITLoadBuffer = load.data(), gIITLoadBufferSize = (U32)load.size();
  const std::string dir = Real("/mnt/iit/");
  for (int comps : {3, 1}) {
    const std::string in = dir + (comps == 3 ? "p.ppm" : "p.pgm"), j2k = dir + "p.j2k";
    std::string head = (comps == 3 ? "P6\n" : "P5\n") + std::string("256 192\n255\n");
    Bytes f(head.begin(), head.end());
    const Bytes px = Pixels(256, 192, comps);
    f.insert(f.end(), px.begin(), px.end());
    WriteReal(in, f);
    // Tiles of 64 by 64 cut the 256 by 192 picture into 4 columns and 3 rows, the 12 tiles
    // expected below.
    ASSERT_EQ(0, Shell("opj_compress -i '" + in + "' -o '" + j2k + "' -t 64,64"));
    ASSERT_EQ(1, LwMemOpen("/mnt/iit/p.j2k"));
    LwImageInfo info;
    ASSERT_EQ(1, LwGetInfo(&info));
    EXPECT_EQ(256, info.width);
    EXPECT_EQ(192, info.height);
    EXPECT_EQ(comps, info.components);
    EXPECT_EQ(12, info.tileCount);
    EXPECT_EQ(64, info.tileWidth);
    EXPECT_EQ(1, LwCompatible(&info));
    for (int level : {0, 1, 2}) {
      const int r = 1 << level;
      // The region is in pixels of the reduced picture. At level 1 it is left 16, top 32, 64 wide
      // and 32 high; in full size it is the same area at every level. Its left and right edges
      // fall inside tiles, so pixels from three tile columns must be joined.
      const ItlRect region = {32 / r * 1, 64 / r, 128 / r, 64 / r};
      const std::string out = dir + "r" + std::to_string(level) + (comps == 3 ? ".ppm" : ".pgm");
      // opj_decompress wants the corners in full-size pixels, so everything is multiplied back by
      // r: 32,64,160,128 at each level.
      const std::string area = std::to_string(region.left * r) + "," + std::to_string(region.top * r) + "," +
                               std::to_string((region.left + region.width) * r) + "," +
                               std::to_string((region.top + region.height) * r);
      ASSERT_EQ(0, Shell("opj_decompress -i '" + j2k + "' -o '" + out + "' -r " + std::to_string(level) + " -d " + area));
      Bytes pixels((size_t)region.width * region.height * comps, 0xEE);
      ItlImage image = {pixels.data(), region.width, region.height, comps, (unsigned)pixels.size()};
      ASSERT_EQ(1, LwDecompress(&image, &region, r)) << level;
      EXPECT_EQ(PnmPixels(out), pixels) << "components " << comps << " level " << level;
    }
    // The info and decompress calls take no handle and work on the one open picture, so it is
    // closed before the next pass opens another.
    LwMemClose();
    EXPECT_EQ(nullptr, gLwHandle);
  }
  // a file one byte larger than the load buffer does not open
  const Bytes j2k = ReadReal(dir + "p.j2k");
  // A buffer of exactly the file's length must still be enough; this is the accepted side of the
  // limit.
  static std::vector<U8> exact(j2k.size());
  gIITLoadBuffer = nullptr, gIITLoadBufferSize = 0;
  gIITLoadBuffer = exact.data(), gIITLoadBufferSize = (U32)exact.size();
  EXPECT_EQ(1, LwMemOpen("/mnt/iit/p.j2k"));
  LwMemClose();
  Bytes bigger = j2k;
  // The extra byte follows a complete stream that has just opened, so length is the only thing
  // that can cause the refusal.
  bigger.push_back(0);
  WriteReal(dir + "big.j2k", bigger);
  EXPECT_EQ(0, LwMemOpen("/mnt/iit/big.j2k"));
  EXPECT_EQ(0, LwMemOpen("/mnt/iit/missing.j2k"));
  // Cleared so that no later test loads into this test's buffer unawares.
  gIITLoadBuffer = nullptr, gIITLoadBufferSize = 0;
}

TEST(Jp2Adapter, CompatiblePictures)
{
  // Each refused row differs from the first accepted row in a single field, so that field alone
  // must cause the refusal.
  struct {
    LwImageInfo info;
    int ok;
  } cases[] = {
      {{10, 10, 3, 8, 0, 20, 1, 10, 10}, 1},
      {{10, 10, 1, 8, 0, 10, 1, 10, 10}, 1},
      {{10, 10, 3, 16, 0, 20, 1, 10, 10}, 0},  // 16-bit samples
      {{10, 10, 3, 8, 1, 20, 1, 10, 10}, 0},   // signed
      {{10, 10, 3, 8, 0, 0, 1, 10, 10}, 0},    // another colour space
  };
  for (const auto& c : cases) EXPECT_EQ(c.ok, LwCompatible(&c.info)) << c.info.bitDepth << " " << c.info.colourSpace;
}
