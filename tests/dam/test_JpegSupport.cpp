// JPEG over memory: decoding checked against libjpeg-turbo's own djpeg, cut and damaged streams,
// the capacity and component checks, and compression.
#include "JpegSupport.h"
#include "dam_fixture.h"

using namespace dam_test;

namespace {

struct Picture {
  Bytes stream;
  std::string file;  // the stream as a real file
  int side, comps;
};

Picture Generated(const std::string& name, int type, int side)
{
  const int comps = type == 0 ? 3 : 1;
  Picture p{gen_terrain::EncodeJpeg(gen_terrain::TexturePixels(2, 1, type, side), side, side, comps, 85), "", side, comps};
  p.file = Real(NewDir("jpeg-" + name)) + "in.jpg";
  WriteReal(p.file, p.stream);
  return p;
}

// djpeg's pixels of a file at 1/denominator.
Bytes Djpeg(const std::string& file, int denominator)
{
  const std::string out = file + ".pnm";
  Run("djpeg -dct fast -scale 1/" + std::to_string(denominator) + " -pnm -outfile '" + out + "' '" + file + "'");
  return PnmPixels(out);
}

Bytes Decode(const Bytes& stream, int width, int comps, int* rc)
{
  Bytes out((size_t)width * width * comps, 0xEE);
  JpegJob job = {width, width, comps, 0, stream.data(), (U32)stream.size(), out.data(), (U32)out.size(), 0};
  *rc = JpegDecompress(&job);
  return out;
}

}  // namespace

TEST(Jpeg, DecodesAsDjpegAtEveryScale)
{
  for (int type : {0, 1}) {
    const Picture p = Generated(type == 0 ? "colour" : "grey", type, 128);
    for (int d : {1, 2, 4, 8}) {
      const Bytes want = Djpeg(p.file, d);
      ASSERT_EQ((size_t)(128 / d) * (128 / d) * p.comps, want.size()) << "djpeg at 1/" << d;
      int rc = 0;
      const Bytes got = Decode(p.stream, 128 / d, p.comps, &rc);
      ASSERT_EQ(1, rc) << d;
      EXPECT_EQ(want, got) << "type " << type << " at 1/" << d;
    }
  }
}

TEST(Jpeg, ACutStreamEndsAsAWholePicture)
{
  Picture p = Generated("cut", 0, 128);
  // cut inside the entropy-coded data, long before the end-of-image marker; the stream lies in
  // a buffer of exactly its size, so any read past it is seen by the address checker
  const Bytes cut(p.stream.begin(), p.stream.begin() + (long)(p.stream.size() * 6 / 10));
  WriteReal(p.file, cut);
  const Bytes want = Djpeg(p.file, 1);  // its file source supplies the marker the same way
  ASSERT_EQ(128u * 128 * 3, want.size());
  int rc = 0;
  EXPECT_EQ(want, Decode(cut, 128, 3, &rc));
  EXPECT_EQ(1, rc);
}

TEST(Jpeg, RefusalsLeaveTheOutputAlone)
{
  const Picture colour = Generated("refuse", 0, 64);
  int rc = 1;
  // three components asked of a greyscale stream, and one too many
  const Picture grey = Generated("refuse-grey", 1, 64);
  EXPECT_EQ(Bytes(64 * 64 * 3, 0xEE), Decode(grey.stream, 64, 3, &rc));
  EXPECT_EQ(0, rc);
  // capacity one byte below the decoded size
  Bytes out(64 * 64 * 3 - 1, 0xEE);
  JpegJob job = {64, 64, 3, 0, colour.stream.data(), (U32)colour.stream.size(), out.data(), (U32)out.size(), 0};
  EXPECT_EQ(0, JpegDecompress(&job));
  EXPECT_EQ(Bytes(64 * 64 * 3 - 1, 0xEE), out);
  // a width the library can only reach by a scale larger than the buffer
  Bytes small(60 * 60 * 3);
  job = {60, 60, 3, 0, colour.stream.data(), (U32)colour.stream.size(), small.data(), (U32)small.size(), 0};
  EXPECT_EQ(0, JpegDecompress(&job));  // 60/64 gives the 8/8 scale: 64 x 64 pixels
}

TEST(Jpeg, DamagedStreamsFailWithoutEndingTheProcess)
{
  const Picture p = Generated("damaged", 0, 64);
  Bytes bad = p.stream;
  for (size_t i = 20; i < bad.size(); i += 7) bad[i] = 0xFF;  // markers everywhere
  int rc = 1;
  Decode(bad, 64, 3, &rc);
  EXPECT_EQ(0, rc);
  const Bytes garbage(200, 0x42);
  Decode(garbage, 64, 3, &rc);
  EXPECT_EQ(0, rc);
  JpegJob info = {0, 0, 0, 0, garbage.data(), (U32)garbage.size(), nullptr, 0, 0};
  EXPECT_EQ(0, JpegGetInfo(&info));
  info.input = p.stream.data(), info.inputSize = (U32)p.stream.size();
  ASSERT_EQ(1, JpegGetInfo(&info));
  EXPECT_EQ(64, info.width);
  EXPECT_EQ(64, info.height);
  EXPECT_EQ(3, info.components);
}

TEST(Jpeg, CompressesAndAFullBufferEnds)
{
  const Bytes px = gen_terrain::TexturePixels(1, 1, 0, 64);
  Bytes stream(64 * 64 * 3);
  JpegJob job = {64, 64, 3, 90, px.data(), (U32)px.size(), stream.data(), (U32)stream.size(), 0};
  ASSERT_EQ(1, JpegCompress(&job));
  ASSERT_GT(job.outputSize, 100u);
  stream.resize(job.outputSize);
  int rc = 0;
  const Bytes back = Decode(stream, 64, 3, &rc);
  ASSERT_EQ(1, rc);
  int worst = 0;
  for (size_t i = 0; i < px.size(); i++) worst = std::max(worst, abs(px[i] - back[i]));
  EXPECT_LT(worst, 40);
  Bytes tiny(300);
  job = {64, 64, 3, 90, px.data(), (U32)px.size(), tiny.data(), (U32)tiny.size(), 0};
  EXPECT_EQ(0, JpegCompress(&job));
  job = {64, 64, 2, 90, px.data(), (U32)px.size(), stream.data(), (U32)stream.size(), 0};
  EXPECT_EQ(0, JpegCompress(&job));  // 1 or 3 components only
  job = {64, 64, 3, 90, px.data(), (U32)px.size() - 1, stream.data(), (U32)stream.size(), 0};
  EXPECT_EQ(0, JpegCompress(&job));  // fewer pixels than the picture
}
