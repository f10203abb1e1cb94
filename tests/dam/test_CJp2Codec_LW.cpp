// The JPEG 2000 glue of tile textures and the toolkit's callbacks: decoding checked against
// OpenJPEG's opj_decompress on codestreams of opj_compress, reductions, and the read and write
// callbacks' bounds.
#include "CJp2Codec_LW.h"
#include "dam_fixture.h"
#include "lw_callbacks.h"

using namespace dam_test;

namespace {

// A codestream of opj_compress over a generated texture.
Bytes Codestream(const std::string& dir, int type, int side)
{
  const int comps = type == 0 ? 3 : 1;
  const std::string in = Real(dir) + (comps == 3 ? "in.ppm" : "in.pgm"), out = Real(dir) + "in.j2k";
  WritePnm(in, gen_terrain::TexturePixels(3, 2, type, side), side, side, comps);
  EXPECT_EQ(0, Run("opj_compress -i '" + in + "' -o '" + out + "'"));
  return ReadReal(out);
}

Bytes OpjDecompress(const std::string& dir, int comps, int level)
{
  const std::string out = Real(dir) + "out" + std::to_string(level) + (comps == 3 ? ".ppm" : ".pgm");
  EXPECT_EQ(0, Run("opj_decompress -i '" + Real(dir) + "in.j2k' -o '" + out + "' -r " + std::to_string(level)));
  return PnmPixels(out);
}

int Glue(const Bytes& cs, int reduction, Bytes* out)
{
  S32 w = 0, h = 0;
  if (!Jp2_DecodeImage(cs.data(), (U32)cs.size(), &w, &h)) return 0;
  const int side = (w + reduction - 1) / reduction;
  out->assign((size_t)side * side * gLuraDecompOutput.components, 0xEE);
  return Jp2_GetImage(out->data(), (U32)out->size(), reduction);
}

}  // namespace

TEST(Jp2Glue, DecodesAsOpjDecompressAtReductionsOneTwoFour)
{
  for (int type : {0, 1}) {
    const std::string dir = NewDir(type == 0 ? "j2k-colour" : "j2k-grey");
    const Bytes cs = Codestream(dir, type, 200);
    ASSERT_FALSE(cs.empty());
    for (int level : {0, 1, 2}) {
      Bytes got;
      ASSERT_EQ(1, Glue(cs, 1 << level, &got)) << level;
      EXPECT_EQ(OpjDecompress(dir, type == 0 ? 3 : 1, level), got) << "type " << type << " level " << level;
      EXPECT_EQ(nullptr, gLuraDecompHandle);
    }
  }
}

TEST(Jp2Glue, ReductionsOtherThanTheCodestreamsPowersOfTwoFail)
{
  const std::string dir = NewDir("j2k-reduce");
  const Bytes cs = Codestream(dir, 1, 64);  // opj_compress: 6 resolution levels
  Bytes out;
  EXPECT_EQ(0, Glue(cs, 3, &out));
  EXPECT_EQ(1, Glue(cs, 32, &out));
  EXPECT_EQ(0, Glue(cs, 64, &out));  // more levels than the codestream has
  EXPECT_EQ(nullptr, gLuraDecompHandle);
  S32 w = 0, h = 0;
  ASSERT_EQ(1, Jp2_DecodeImage(cs.data(), (U32)cs.size(), &w, &h));
  std::vector<U8> small(64 * 64 - 1, 0xEE);
  EXPECT_EQ(0, Jp2_GetImage(small.data(), (U32)small.size(), 1));  // one byte short of the picture
  EXPECT_EQ(std::vector<U8>(64 * 64 - 1, 0xEE), small);
}

TEST(Jp2Glue, DamagedCodestreamsFail)
{
  const std::string dir = NewDir("j2k-damaged");
  Bytes cs = Codestream(dir, 0, 64);
  Bytes cut(cs.begin(), cs.begin() + 30);
  S32 w = 0, h = 0;
  EXPECT_EQ(0, Jp2_DecodeImage(cut.data(), (U32)cut.size(), &w, &h));
  for (size_t i = 150; i < cs.size(); i += 5) cs[i] ^= 0x5A;
  Bytes out;
  Glue(cs, 1, &out);  // may decode garbage or fail, never more
  EXPECT_EQ(nullptr, gLuraDecompHandle);
  // a header asking for a picture wider than the decoder takes
  Bytes wide = Codestream(dir, 1, 64);
  wide[8] = 0x7F;  // Xsiz
  EXPECT_EQ(0, Jp2_DecodeImage(wide.data(), (U32)wide.size(), &w, &h));
  // a 23,872 x 4,160 picture in tiles of 64 x 64: 24,245 tiles, each with a coding record in the
  // decoder from the header on (a fuzz input that took a second a read)
  Bytes grid = Codestream(dir, 1, 64);
  const U8 siz[] = {0x00, 0x00, 0x5D, 0x40, 0x00, 0x00, 0x10, 0x40, 0, 0, 0, 0, 0, 0, 0, 0,
                    0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0, 0, 0, 0, 0, 0, 0, 0};
  std::copy(siz, siz + sizeof siz, grid.begin() + 8);  // Xsiz, Ysiz, offsets, tile sizes, tile offsets
  EXPECT_EQ(0, Jp2_DecodeImage(grid.data(), (U32)grid.size(), &w, &h));
}

TEST(Jp2Callbacks, ReadOverMemory)
{
  U8 data[100];
  for (int i = 0; i < 100; i++) data[i] = (U8)(i + 1);
  LuraDecompInput in = {100, data};
  struct Case {
    U32 offset, length;
    S32 delivered;
  } cases[] = {{0, 100, 100}, {90, 10, 10}, {90, 20, 10}, {100, 5, 0}, {200, 5, 0}};
  for (const Case& c : cases) {
    U8 dst[20];
    memset(dst, 0xCC, sizeof dst);
    const U32 n = c.length < 20 ? c.length : 20;
    if (c.length <= 20) {
      EXPECT_EQ(c.delivered, Lura_Decomp_Read(dst, c.offset, n, &in)) << c.offset;
    }
    if (c.offset == 90 && c.length == 20) {
      for (int i = 0; i < 10; i++) EXPECT_EQ(91 + i, dst[i]);
      for (int i = 10; i < 20; i++) EXPECT_EQ(0, dst[i]) << i;
    }
  }
  U8 dst[4];
  EXPECT_EQ(0, Lura_Decomp_Read(dst, 0, 4, nullptr));
  LwMemInput lw = {100, data};
  EXPECT_EQ(4, Lw_Decomp_MemRead(dst, 96, 4, &lw));
  EXPECT_EQ(97, dst[0]);
}

TEST(Jp2Callbacks, WritesInterleaveAndStayInsideTheOutput)
{
  std::vector<U8> buffer(4 * 2 * 3, 0);
  LuraDecompOutput out = {buffer.data(), 4, 2, 3, (U32)buffer.size()};
  const U8 s[4] = {1, 2, 3, 4};
  EXPECT_EQ(0, Lura_Decomp_Write(s, 1, 1, 1, 3, &out));
  EXPECT_EQ(1, buffer[3 * (4 + 1) + 1]);
  EXPECT_EQ(3, buffer[3 * (4 + 3) + 1]);
  EXPECT_EQ(-3, Lura_Decomp_Write(s, 1, 1, 2, 3, &out));  // past the row
  EXPECT_EQ(-3, Lura_Decomp_Write(s, 3, 0, 0, 1, &out));  // no fourth component
  EXPECT_EQ(-3, Lura_Decomp_Write(s, 0, 2, 0, 1, &out));  // no third row
  out.capacity = 10;
  EXPECT_EQ(-3, Lura_Decomp_Write(s, 0, 1, 0, 1, &out));  // beyond the capacity
  EXPECT_EQ(-3, Lura_Decomp_Write(s, 0, 0, 0, 1, nullptr));
  EXPECT_EQ(0, Lura_Decomp_Write(s, 0, 0, 0, 0, &out));
  LwOutput lw = {4, 2, 3, buffer.data()};
  EXPECT_EQ(0, Lw_Decomp_Write(s, 2, 0, 0, 4, &lw));
  EXPECT_EQ(4, buffer[3 * 3 + 2]);
  EXPECT_EQ(-3, Lw_Decomp_Write(s, 0, 0, 1, 4, &lw));
}
