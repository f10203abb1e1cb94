// Tiled pictures of the generator (tools/gen_tpg.cpp): magics, whole tiles straight into the
// output at a reduction, regions over several tiles with an empty one, range errors, headers
// that do not fit their file, and every tile against djpeg of its prefix and data.
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gen_tpg.h"
#include "hp_path.h"
#include "temp_dir.h"
#include "tpglib.h"

namespace {

typedef std::vector<U8> Bytes;

// Pictures as board paths under the program's root.
std::string Board(const std::string& name)
{
  std::filesystem::create_directories(HP_Path("/tmp/tpg"));
  return "/tmp/tpg/" + name;
}

void PutFile(const std::string& board, const Bytes& b)
{
  FILE* f = fopen(HP_Path(board.c_str()).c_str(), "wb");
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

std::string MakeTpg(const std::string& name, const gen_tpg::Options& o)
{
  const std::string b = Board(name);
  PutFile(b, gen_tpg::Make(o));
  return b;
}

void Poke32(Bytes& b, size_t at, U32 v)
{
  for (int i = 0; i < 4; i++) b[at + i] = (U8)(v >> (8 * i));
}

// djpeg's pixels of a stream at 1/k.
Bytes Djpeg(const Bytes& stream, int k)
{
  const std::string in = HP_Path(Board("d.jpg").c_str()), out = HP_Path(Board("d.ppm").c_str());
  FILE* f = fopen(in.c_str(), "wb");
  fwrite(stream.data(), 1, stream.size(), f);
  fclose(f);
  const std::string cmd = "djpeg -dct fast -scale 1/" + std::to_string(k) + " -outfile '" + out + "' '" + in + "' >/dev/null 2>&1";
  if (system(cmd.c_str()) != 0) return {};
  FILE* g = fopen(out.c_str(), "rb");
  Bytes b;
  int c;
  while (g && (c = fgetc(g)) != EOF) b.push_back((U8)c);
  if (g) fclose(g);
  size_t at = 2;
  for (int i = 0; i < 3; i++) {
    while (at < b.size() && isspace(b[at])) at++;
    while (at < b.size() && isdigit(b[at])) at++;
  }
  return Bytes(b.begin() + (long)at + 1, b.end());
}

int OpenTpg(const std::string& board)
{
  TpgClose();
  gTpgDecomp.file = fopen(HP_Path(board.c_str()).c_str(), "rb");
  const int rc = Tpg_Decompress_Start(&gTpgDecomp);
  if (rc != 0) TpgClose();
  return rc;
}

}  // namespace

TEST(TiledPictures, Magics)
{
  struct {
    const char* magic;
    int rc;
  } cases[] = {{"TPG100a0", 0}, {"TPG100a1", 0}, {"TPG200a0", 0}, {"TPG099a0", -9}, {"TPX100a0", -9}};
  for (const auto& c : cases) {
    gen_tpg::Options o;
    o.magic = c.magic, o.width = 300, o.height = 200;
    EXPECT_EQ(c.rc, OpenTpg(MakeTpg("m.tpg", o))) << c.magic;
  }
  TpgClose();
  EXPECT_EQ(0, TpgOpen(Board("missing.tpg").c_str()));
  TpgInfo info;
  EXPECT_EQ(0, TpgGetInfo(&info));
}

TEST(TiledPictures, EveryTileAsDjpegOfItsPrefixAndData)
{
  for (bool stored : {false, true}) {
    gen_tpg::Options o;
    o.storedPrefix = stored;
    ASSERT_EQ(1, TpgOpen(MakeTpg(stored ? "stored.tpg" : "builtin.tpg", o).c_str()));
    TpgInfo info;
    ASSERT_EQ(1, TpgGetInfo(&info));
    EXPECT_EQ(600, info.width);
    EXPECT_EQ(3, info.tilesAcross);
    EXPECT_EQ(2, info.tilesDown);
    EXPECT_EQ(stored ? 20u : 10u, gTpgDecomp.prefixSize);
    for (int row = 0; row < 2; row++)
      for (int col = 0; col < 3; col++)
        for (int k : {1, 2, 4, 8}) {
          Bytes out(256 * 256 * 3, 0);
          int has = -1;
          ASSERT_EQ(0, Tpg_DecodeTile(&gTpgDecomp, col, row, out.data(), (U32)out.size(), k, &has));
          EXPECT_EQ(1, has);
          const Bytes want = Djpeg(gen_tpg::TileStream(o, col, row), k);
          ASSERT_FALSE(want.empty());
          EXPECT_TRUE(want == Bytes(out.begin(), out.begin() + (long)want.size())) << col << "," << row << " 1/" << k;
        }
    TpgClose();
  }
}

TEST(TiledPictures, RegionsOverTiles)
{
  gen_tpg::Options o;
  o.width = 512, o.height = 512;
  o.emptyTiles = {3};  // bottom right
  ASSERT_EQ(1, TpgOpen(MakeTpg("four.tpg", o).c_str()));
  // one whole tile at factor 2: straight into a 128 x 128 output
  Bytes px(128 * 128 * 3, 0);
  ItlImage out = {px.data(), 128, 128, 3, (unsigned)px.size()};
  ItlRect r = {256, 0, 256, 256};
  int has = -1;
  ASSERT_EQ(1, TpgDecompress(&out, &r, 2, &has));
  EXPECT_EQ(1, has);
  EXPECT_EQ(Djpeg(gen_tpg::TileStream(o, 1, 0), 2), px);
  // four tiles, one empty: the quarter under it stays as it was
  Bytes all(256 * 256 * 3, 0x77);
  ItlImage whole = {all.data(), 256, 256, 3, (unsigned)all.size()};
  r = ItlRect{0, 0, 512, 512};
  ASSERT_EQ(1, TpgDecompress(&whole, &r, 2, &has));
  EXPECT_EQ(1, has);
  const Bytes tl = Djpeg(gen_tpg::TileStream(o, 0, 0), 2);
  EXPECT_EQ(0, memcmp(all.data(), tl.data(), 128 * 3));  // the first row of the top-left tile
  bool untouched = true, drawn = false;
  for (int y = 128; y < 256; y++)
    for (int x = 0; x < 256; x++) {
      const U8* p = &all[((size_t)y * 256 + x) * 3];
      const bool blank = p[0] == 0x77 && p[1] == 0x77 && p[2] == 0x77;
      if (x >= 128 && !blank) untouched = false;
      if (x < 128 && !blank) drawn = true;
    }
  EXPECT_TRUE(untouched);
  EXPECT_TRUE(drawn);
  // only the empty tile: no data
  Bytes q(64 * 64 * 3, 0x77);
  ItlImage qi = {q.data(), 64, 64, 3, (unsigned)q.size()};
  r = ItlRect{300, 300, 128, 128};
  ASSERT_EQ(1, TpgDecompress(&qi, &r, 2, &has));
  EXPECT_EQ(0, has);
  EXPECT_EQ(Bytes(q.size(), 0x77), q);
  // a region that is not k times the output, tiles outside the grid
  r = ItlRect{0, 0, 250, 256};
  EXPECT_EQ(-8, Tpg_DecodeRegion(&gTpgDecomp, &r, &out, 2, &has));
  ItlRect t;
  EXPECT_EQ(-8, Tpg_GetTileRect(&gTpgDecomp, 2, 0, &t));
  EXPECT_EQ(-8, Tpg_GetTileRect(&gTpgDecomp, 0, -1, &t));
  EXPECT_EQ(0, Tpg_TileContainsData(&gTpgDecomp, 2, 0));
  EXPECT_EQ(0, Tpg_TileContainsData(&gTpgDecomp, 0, -1));
  EXPECT_EQ(0, Tpg_TileContainsData(&gTpgDecomp, 1, 1));
  EXPECT_EQ(1, Tpg_TileContainsData(&gTpgDecomp, 1, 0));
  TpgClose();
  EXPECT_EQ(-6, Tpg_DecodeRegion(&gTpgDecomp, &r, &out, 2, &has));
}

TEST(TiledPictures, EdgeTilesAtAReduction)
{
  gen_tpg::Options o;  // 600 x 400 in 256 tiles: the right column 88 wide, the bottom row 144 high
  ASSERT_EQ(1, TpgOpen(MakeTpg("edges.tpg", o).c_str()));
  Bytes px(150 * 100 * 3, 0);
  ItlImage out = {px.data(), 150, 100, 3, (unsigned)px.size()};
  const ItlRect r = {0, 0, 600, 400};
  int has = 0;
  ASSERT_EQ(1, TpgDecompress(&out, &r, 4, &has));
  // the bottom-right tile's first row: its decoded pixels, rounded-down piece
  const Bytes br = Djpeg(gen_tpg::TileStream(o, 2, 1), 4);  // 22 x 36 at 1/4
  EXPECT_EQ(0, memcmp(&px[((size_t)64 * 150 + 128) * 3], br.data(), 22 * 3));
  TpgClose();
}

TEST(TiledPictures, HeadersThatDoNotFitAreRefusedBeforeAllocating)
{
  gen_tpg::Options o;
  o.width = 300, o.height = 200;
  const Bytes good = gen_tpg::Make(o);
  struct {
    const char* what;
    std::function<void(Bytes&)> damage;
    int rc;
  } cases[] = {
      {"tile size 2048", [](Bytes& b) { Poke32(b, 8, 2048); }, -1},
      {"tile size 0", [](Bytes& b) { Poke32(b, 8, 0); }, -1},
      {"a million tiles across", [](Bytes& b) { Poke32(b, 28, 1000000); }, -1},
      {"table past the end", [](Bytes& b) { Poke32(b, 36, (U32)b.size() - 10); }, -1},
      {"picture wider than its tiles", [](Bytes& b) { Poke32(b, 20, 900); }, -1},
      {"an entry outside the picture", [](Bytes& b) { Poke32(b, 52 + 24 + 0, 260); }, -26},
      {"an entry wider than a tile", [](Bytes& b) { Poke32(b, 52 + 8, 300); }, -26},
      {"built-in prefix of 12", [](Bytes& b) { Poke32(b, 44, 12); }, -26},
      {"stored prefix past the end", [](Bytes& b) { Poke32(b, 40, 0xFFFFFF00); }, -26},
      {"header cut", [](Bytes& b) { b.resize(40); }, -26},
  };
  for (const auto& c : cases) {
    Bytes b = good;
    c.damage(b);
    PutFile(Board("bad.tpg"), b);
    EXPECT_EQ(c.rc, OpenTpg(Board("bad.tpg"))) << c.what;
    EXPECT_EQ(nullptr, gTpgDecomp.tiles) << c.what;
    EXPECT_EQ(nullptr, gTpgDecomp.file) << c.what;
  }
  // a tile whose data is damaged fails to decode; its prefix and data beyond a tile's bytes
  Bytes b = good;
  Poke32(b, 52 + 20, 256 * 256 * 3);
  PutFile(Board("bad.tpg"), b);
  ASSERT_EQ(0, OpenTpg(Board("bad.tpg")));
  Bytes out(256 * 256 * 3);
  int has = 0;
  EXPECT_EQ(-26, Tpg_DecodeTile(&gTpgDecomp, 0, 0, out.data(), (U32)out.size(), 1, &has));
  TpgClose();
}
