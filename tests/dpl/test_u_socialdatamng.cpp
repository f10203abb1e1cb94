// Shared depth data on a card: packages made by Info-ZIP's zip unpacked in process, tiles
// enciphered by the openssl tool read back, the inventory, the tile arithmetic against PROJ's
// cs2cs, and the chart frames.
#include <math.h>
#include <stdio.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>

#include "dpl_fixture.h"
#include "source_path.h"
#include "u_socialdatamng.h"

namespace social_test {

using namespace dpl_test;

const char* const kKeyHex = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";

std::string Base() { return CardDir(0) + "/dqsocial"; }

std::string Capture(const std::string& cmd)
{
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A tile's file: version, revision, then the payload enciphered by the openssl tool in CBC mode
// with a zero vector over its whole blocks (a last partial block left plain).
Bytes TileFile(U32 version, const std::vector<std::array<U16, 3>>& samples, float scale, U32 count = ~0u)
{
  Bytes payload(24 + 6 * samples.size(), 0);
  Put32(payload, 16, count == ~0u ? (U32)samples.size() : count);
  PutF(payload, 20, scale);
  for (size_t i = 0; i < samples.size(); i++)
    for (int k = 0; k < 3; k++) {
      payload[24 + 6 * i + 2 * k] = (U8)samples[i][k];
      payload[24 + 6 * i + 2 * k + 1] = (U8)(samples[i][k] >> 8);
    }
  const size_t whole = payload.size() / 16 * 16;
  const std::string plain = Root() + "/tmp-plain", cipher = Root() + "/tmp-cipher";
  WriteBytes(plain, Bytes(payload.begin(), payload.begin() + (long)whole));
  Shell(std::string("openssl enc -aes-256-cbc -nopad -K ") + kKeyHex +
        " -iv 00000000000000000000000000000000 -in " + plain + " -out " + cipher);
  Bytes out(8, 0);
  Put32(out, 0, version);
  Put32(out, 4, 7);
  const Bytes enc = ReadBytes(cipher);
  out.insert(out.end(), enc.begin(), enc.end());
  out.insert(out.end(), payload.begin() + (long)whole, payload.end());
  return out;
}

std::string TileName(int x, int y)
{
  char name[16];
  snprintf(name, sizeof name, "%04X%04X.dqs", x, y);
  return name;
}

class Social : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    InsertCard(0);
    Shell("rm -rf " + Root() + "/etc && mkdir -p " + Root() + "/etc/korvel " + CardData(0));
    WriteBytes(Root() + "/etc/korvel/dqsocial.key", Bytes(kKeyHex, kKeyHex + 64));
    memset(&SocialDataMng, 0, sizeof SocialDataMng);
    strcpy(SocialDataMng.cBasePath, "/mnt/mmc0/dqsocial/");
    strcpy(SocialDataMng.cRootPath, "/mnt/mmc0/");
    strcpy(SocialDataMng.cDqPath, "/mnt/mmc0/dqdata/");
  }
};

TEST(SocialNames, PackagesAndTilesByTheirNames)
{
  for (const char* n : {"dqs12345.zip", "DQS9abcdeZIP", "dqs0_____zip"}) EXPECT_TRUE(U_SOCIALDATAMNG_bIsPackageName(n)) << n;
  for (const char* n : {"dqsx1234.zip", "dqs1234.zip", "dqs12345.zi", "xqs12345.zip", "dqs123456.zip"})
    EXPECT_FALSE(U_SOCIALDATAMNG_bIsPackageName(n)) << n;
  for (const char* n : {"12AB34CD.dqs", "12ab34cd.DQS"}) EXPECT_TRUE(U_SOCIALDATAMNG_bIsTileName(n)) << n;
  for (const char* n : {"../12AB34CD.dqs", "12AB34C.dqs", "12AB34CG.dqs", "x/12AB34CD.dqs", "12AB34CD.dq"})
    EXPECT_FALSE(U_SOCIALDATAMNG_bIsTileName(n)) << n;
  // The quadkey interleaves x and y from the top, the x bit the higher of each pair.
  EXPECT_EQ(0b10u, U_SOCIALDATAMNG_u32XY2QK(0x00010000));
  EXPECT_EQ(0b01u, U_SOCIALDATAMNG_u32XY2QK(0x00000001));
  EXPECT_EQ(0xC0000000u, U_SOCIALDATAMNG_u32XY2QK(0x80008000));
}

TEST_F(Social, PackagesFromTheRootAndTheDataDirectoryLeaveExactlyTheirTiles)
{
  const std::string work = Root() + "/zipwork";
  Shell("rm -rf " + work + " && mkdir -p " + work);
  const Bytes a = TileFile(20, {{{1, 2, 3}}}, 0.1f), b(5000, 'b'), c(100, 'c');
  WriteBytes(work + "/" + TileName(0x12AB, 0x34CD), a);
  WriteBytes(work + "/" + TileName(0x0001, 0x0002), b);
  WriteBytes(work + "/0003000a.DQS", c);
  // Deflated and stored entries, in the root and in the data directory.
  Shell("cd " + work + " && zip -q -9 p1.zip 12AB34CD.dqs 00010002.dqs && zip -q -0 p2.zip 0003000a.DQS");
  Shell("cp " + work + "/p1.zip " + CardDir(0) + "/dqs12345.zip && cp " + work + "/p2.zip " + CardData(0) +
        "/DQS9abcdeZIP");
  WriteBytes(CardDir(0) + "/dqsx1234.zip", Bytes{'x'});
  WriteBytes(CardDir(0) + "/dqs1234.zip", Bytes{'y'});
  EXPECT_EQ(3, U_SOCIALDATAMNG_s32ScanSocialData());
  EXPECT_FALSE(Exists(CardDir(0) + "/dqs12345.zip"));
  EXPECT_FALSE(Exists(CardData(0) + "/DQS9abcdeZIP"));
  EXPECT_FALSE(Exists(Base() + "/dqs12345.zip"));
  const std::map<std::string, Bytes> tiles = Snapshot(Base());
  ASSERT_EQ(3u, tiles.size());
  EXPECT_EQ(a, tiles.at("12AB34CD.dqs"));
  EXPECT_EQ(b, tiles.at("00010002.dqs"));
  EXPECT_EQ(c, tiles.at("0003000a.DQS"));
  EXPECT_EQ(Bytes{'x'}, ReadBytes(CardDir(0) + "/dqsx1234.zip"));
  EXPECT_EQ(Bytes{'y'}, ReadBytes(CardDir(0) + "/dqs1234.zip"));
  EXPECT_TRUE(U_SOCIALDATAMNG_bHasSocialData());
  EXPECT_TRUE(U_SOCIALDATAMNG_bInventoryLookUpQK(0x12AB, 0x34CD, 0));
  EXPECT_TRUE(U_SOCIALDATAMNG_bInventoryLookUpQK(0x12AB >> 3, 0x34CD >> 3, 3)) << "its zoom-12 tile";
  EXPECT_FALSE(U_SOCIALDATAMNG_bInventoryLookUpQK(0x12AC, 0x34CD, 0));
  U_SOCIALDATAMNG_s32ClearSocialData();
  EXPECT_FALSE(U_SOCIALDATAMNG_bHasSocialData());
}

TEST_F(Social, OnlyTileNamesAreWrittenAndADamagedPackageStaysWithoutTiles)
{
  const std::string work = Root() + "/zipwork";
  Shell("rm -rf " + work + " && mkdir -p " + work + "/sub " + Root() + "/outside");
  WriteBytes(work + "/11112222.dqs", Bytes(300, 't'));
  WriteBytes(work + "/notes.txt", Bytes(10, 'n'));
  WriteBytes(work + "/sub/33334444.dqs", Bytes(10, 's'));
  Shell("cd " + work + " && ln -s /etc/passwd 55556666.dqs && zip -q -y bad.zip 11112222.dqs notes.txt "
        "sub/33334444.dqs 55556666.dqs");
  // Entries whose names climb out of the directory or are absolute, put in by hand.
  Shell("cd " + work + " && /usr/bin/python3 -c \"import zipfile; z=zipfile.ZipFile('bad.zip','a'); "
        "z.writestr('../outside/77778888.dqs', b'x'); z.writestr('/tmp/99990000.dqs', b'y'); z.close()\"");
  Shell("cp " + work + "/bad.zip " + CardDir(0) + "/dqs10000.zip");
  EXPECT_EQ(1, U_SOCIALDATAMNG_s32ScanSocialData());
  EXPECT_EQ(std::vector<std::string>{"11112222.dqs"}, List(Base()));
  EXPECT_EQ(Bytes(300, 't'), ReadBytes(Base() + "/11112222.dqs"));
  EXPECT_TRUE(List(Root() + "/outside").empty());
  EXPECT_FALSE(Exists(Root() + "/tmp/99990000.dqs"));

  // A flipped byte in a deflated entry fails its CRC and a cut package its structure: nothing
  // is written and both stay.
  Shell("rm -rf " + Base());
  WriteBytes(work + "/22223333.dqs", Bytes(4000, 'q'));
  Shell("cd " + work + " && zip -q -9 crc.zip 22223333.dqs");
  Bytes z = ReadBytes(work + "/crc.zip");
  const size_t data = 30 + (z[26] | z[27] << 8) + (z[28] | z[29] << 8);
  z[data + 2] ^= 0x40;
  WriteBytes(CardDir(0) + "/dqs20000.zip", z);
  Bytes cut = ReadBytes(work + "/crc.zip");
  cut.resize(cut.size() / 2);
  WriteBytes(CardData(0) + "/dqs30000.zip", cut);
  EXPECT_EQ(0, U_SOCIALDATAMNG_s32ScanSocialData());
  EXPECT_EQ((std::vector<std::string>{"dqs20000.zip", "dqs30000.zip"}), List(Base()));
}

// A package whose central directory holds copies of one entry's record: the found card's 64
// entries on one 32 MiB tile (36 KB; it once took 2.17 GB and wrote the tile 64 times), and the
// same layout with 65,535 copies (it ended the unit). Both are refused before anything is
// unpacked, kept, and not read again at the next scan.
Bytes Copies(const Bytes& zip, unsigned copies)
{
  const size_t end = zip.size() - 22;
  const size_t cd = zip[end + 16] | zip[end + 17] << 8 | zip[end + 18] << 16 | (size_t)zip[end + 19] << 24;
  const size_t one = (zip[end + 12] | zip[end + 13] << 8 | zip[end + 14] << 16 | (size_t)zip[end + 15] << 24) /
                     (zip[end + 10] | zip[end + 11] << 8);
  Bytes out(zip.begin(), zip.begin() + (long)cd);
  for (unsigned i = 0; i < copies; i++) out.insert(out.end(), zip.begin() + (long)cd, zip.begin() + (long)(cd + one));
  Bytes tail(zip.begin() + (long)end, zip.end());
  tail[8] = tail[10] = (U8)copies, tail[9] = tail[11] = (U8)(copies >> 8);
  Put32(tail, 12, (U32)(one * copies));
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

TEST_F(Social, PackagesWhoseEntriesShareTheirDataAreRefusedOnce)
{
  const std::string fixture = source_path::Source("tests/fixtures/shared_depth_bomb64");
  Shell("cp " + fixture + "/.capacity " + CardDir(0) + "/");
  const Bytes bomb = ReadBytes(fixture + "/dqs44345.zip");
  ASSERT_EQ(36393u, bomb.size());
  WriteBytes(CardDir(0) + "/dqs44345.zip", bomb);
  WriteBytes(CardData(0) + "/dqs65535.zip", Copies(bomb, 65535));
  EXPECT_EQ(0, U_SOCIALDATAMNG_s32ScanSocialData());
  EXPECT_EQ((std::vector<std::string>{"dqs44345.zip", "dqs65535.zip"}), List(Base()));
  // The next scan leaves them alone, even with room enough for a package of 32 MiB; an unpacked
  // tile put beside them is found.
  Shell("echo '1000000 900000' > " + CardDir(0) + "/.capacity");
  WriteBytes(Base() + "/00010005.dqs", Bytes(40, 'd'));
  EXPECT_EQ(1, U_SOCIALDATAMNG_s32ScanSocialData());
  EXPECT_EQ((std::vector<std::string>{"00010005.dqs", "dqs44345.zip", "dqs65535.zip"}), List(Base()));
}

TEST_F(Social, APackageUnpacksToNoMoreThanItsCardHasFree)
{
  const std::string work = Root() + "/zipwork";
  Shell("rm -rf " + work + " && mkdir -p " + work);
  // Two tiles of 600 kB that deflate to almost nothing; the card has 1,000 kB free.
  WriteBytes(work + "/00020001.dqs", Bytes(600000, 'a'));
  WriteBytes(work + "/00020002.dqs", Bytes(600000, 'b'));
  Shell("cd " + work + " && zip -q -9 two.zip 00020001.dqs 00020002.dqs && zip -q -9 one.zip 00020001.dqs");
  Shell("echo '4000000 1000' > " + CardDir(0) + "/.capacity");
  Shell("cp " + work + "/two.zip " + CardDir(0) + "/dqs20000.zip && cp " + work + "/one.zip " + CardDir(0) +
        "/dqs10000.zip");
  EXPECT_EQ(1, U_SOCIALDATAMNG_s32ScanSocialData());
  EXPECT_EQ((std::vector<std::string>{"00020001.dqs", "dqs20000.zip"}), List(Base()));
  EXPECT_EQ(Bytes(600000, 'a'), ReadBytes(Base() + "/00020001.dqs"));
  // Changed, the package is taken up again.
  Shell("echo '4000000 2000' > " + CardDir(0) + "/.capacity && touch -d '2030-01-01' " + Base() + "/dqs20000.zip");
  EXPECT_EQ(2, U_SOCIALDATAMNG_s32ScanSocialData());
  EXPECT_EQ((std::vector<std::string>{"00020001.dqs", "00020002.dqs"}), List(Base()));
  EXPECT_EQ(Bytes(600000, 'b'), ReadBytes(Base() + "/00020002.dqs"));
}

TEST_F(Social, EntriesWhoseDataOverlapAreRefused)
{
  const std::string work = Root() + "/zipwork";
  Shell("rm -rf " + work + " && mkdir -p " + work);
  WriteBytes(work + "/00030001.dqs", Bytes(5000, 'o'));
  Shell("cd " + work + " && zip -q -0 z.zip 00030001.dqs");
  // A second directory record under another name, pointing at the same local header.
  Bytes z = ReadBytes(work + "/z.zip");
  Bytes two = Copies(z, 2);
  const size_t cd = z[z.size() - 6] | z[z.size() - 5] << 8 | z[z.size() - 4] << 16 | (size_t)z[z.size() - 3] << 24;
  const size_t second = cd + (two.size() - 22 - cd) / 2;
  two[second + 46 + 7] = '2';  // 00030002.dqs
  WriteBytes(CardDir(0) + "/dqs30000.zip", two);
  EXPECT_EQ(0, U_SOCIALDATAMNG_s32ScanSocialData());
  EXPECT_EQ(std::vector<std::string>{"dqs30000.zip"}, List(Base()));
}

TEST_F(Social, TileSoundingsReadBackWithinTheBoxAndBySortAndTheBufferLimit)
{
  // Tile (x, y) at zoom 15 and its box.
  const int x = 17000, y = 9000;
  double north, west, south, east;
  U_SOCIALDATAMNG_XY2LatLong(x, y, 15, &north, &west);
  U_SOCIALDATAMNG_XY2LatLong(x + 1, y + 1, 15, &south, &east);
  // Enough samples to run past one 1200-byte chunk; depths in tenths of a metre.
  std::vector<std::array<U16, 3>> samples;
  for (int i = 0; i < 300; i++) samples.push_back({(U16)(i * 200), (U16)(65535 - i * 200), (U16)(10 + i)});
  samples.push_back({100, 100, 1});             // 0.1 m: neither a sounding nor shoreline
  samples.push_back({200, 200, (U16)(S16)-5});  // -0.5 m: shoreline
  Shell("mkdir -p " + Base());
  WriteBytes(Base() + "/" + TileName(x, y), TileFile(20, samples, 0.1f));
  WriteBytes(Base() + "/" + TileName(x + 1, y), TileFile(21, samples, 0.1f));  // another version
  ASSERT_TRUE(U_SOCIALDATAMNG_bHasDQSocialData());
  // The tile, its neighbour of another version, and two missing ones below.
  const double dx = east - west, dy = north - south;
  ASSERT_EQ(4, U_SOCIALDATAMNG_s32EnumerateTiles(south - dy * 0.5, north - 1e-9, west + 1e-9, east + dx * 0.5));
  std::vector<double> lat(1000), lon(1000);
  std::vector<float> dpt(1000), bt(1000);
  S32 at = 0;
  EXPECT_TRUE(U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 1000, FALSE));
  ASSERT_EQ(300, at) << "the 0.1 m and the shoreline samples are no soundings";
  for (int i = 0; i < 300; i++) {
    EXPECT_NEAR(south + i * 200 * (north - south) / 65535, lat[i], 1e-6);
    EXPECT_NEAR(west + (65535 - i * 200) * (east - west) / 65535, lon[i], 1e-6);
    EXPECT_EQ(0.1f * (float)(10 + i), dpt[i]);
    EXPECT_EQ(-1.0f, bt[i]);
  }
  EXPECT_TRUE(U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 1000, FALSE));
  EXPECT_EQ(300, at) << "version 21 is skipped";
  EXPECT_TRUE(U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 1000, FALSE));
  EXPECT_FALSE(U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 1000, FALSE));
  EXPECT_EQ(300, at) << "missing tiles add nothing";

  // Shoreline points only, counted.
  U_SOCIALDATAMNG_s32EnumerateTiles(south, north, west, east - 1e-9);
  at = 0;
  SocialDataMng.nSLcnt = 0;
  U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 1000, TRUE);
  EXPECT_EQ(1, at);
  EXPECT_EQ(1, SocialDataMng.nSLcnt);
  EXPECT_EQ(0.1f * -5, dpt[0]);

  // A full buffer: the tile is read to its end and the walk goes on.
  U_SOCIALDATAMNG_s32EnumerateTiles(south, north - 1e-9, west, east + dx * 0.5);
  at = 0;
  EXPECT_TRUE(U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 50, FALSE));
  EXPECT_EQ(50, at);
  EXPECT_EQ(1, SocialDataMng.s32NextTile);

  // Samples outside the load box are dropped; a count larger than the file holds is held to it.
  WriteBytes(Base() + "/" + TileName(x, y), TileFile(20, samples, 0.1f, 1000000));
  U_SOCIALDATAMNG_s32EnumerateTiles(south, (south + north) / 2, west, east - 1e-9);
  at = 0;
  U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 1000, FALSE);
  EXPECT_GT(at, 100);
  EXPECT_LT(at, 200);
  for (int i = 0; i < at; i++) EXPECT_LE(lat[i], (south + north) / 2);
}

// A load box across the date line: the last column's tile and the first column's, beyond the
// line, with its soundings east of 180 degrees as the box counts them; the same from the east.
TEST_F(Social, ABoxAcrossTheDateLineReadsTheTilesOnBothSides)
{
  const int y = 9000;
  std::vector<std::array<U16, 3>> samples = {{30000, 30000, 50}};
  Shell("mkdir -p " + Base());
  WriteBytes(Base() + "/" + TileName(32767, y), TileFile(20, samples, 0.1f));
  WriteBytes(Base() + "/" + TileName(0, y), TileFile(20, samples, 0.1f));
  double north, south, west, east;
  U_SOCIALDATAMNG_XY2LatLong(0, y, 15, &north, &west);
  U_SOCIALDATAMNG_XY2LatLong(1, y + 1, 15, &south, &east);
  const double w = east - west;  // one column in degrees
  for (double centre : {180.0, -180.0}) {
    ASSERT_EQ(2, U_SOCIALDATAMNG_s32EnumerateTiles(south + 1e-9, north - 1e-9, centre - 0.8 * w, centre + 0.8 * w)) << centre;
    std::vector<double> lat(10), lon(10);
    std::vector<float> dpt(10), bt(10);
    S32 at = 0;
    EXPECT_TRUE(U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 10, FALSE));
    EXPECT_FALSE(U_SOCIALDATAMNG_bLoadNextTileFile(lat.data(), lon.data(), dpt.data(), bt.data(), &at, 10, FALSE));
    ASSERT_EQ(2, at) << centre;
    EXPECT_NEAR(lon[0], centre - w + 30000 * w / 65535, 1e-9) << "west of the line";
    EXPECT_NEAR(lon[1], centre + 30000 * w / 65535, 1e-9) << "east of it";
  }
}

TEST_F(Social, NoKeyFileMeansNoSharedData)
{
  Shell("mkdir -p " + Base() + " && rm -f " + Root() + "/etc/korvel/dqsocial.key");
  EXPECT_FALSE(U_SOCIALDATAMNG_bHasDQSocialData());
  WriteBytes(Root() + "/etc/korvel/dqsocial.key", Bytes(20, 'z'));
  EXPECT_FALSE(U_SOCIALDATAMNG_bHasDQSocialData());
  Shell("rm -rf " + Base());
  WriteBytes(Root() + "/etc/korvel/dqsocial.key", Bytes(kKeyHex, kKeyHex + 64));
  EXPECT_FALSE(U_SOCIALDATAMNG_bHasDQSocialData()) << "no base directory";
}

// Tile corners against EPSG:3857 tile edges as PROJ's cs2cs converts them.
TEST(SocialTiles, CornersAndColumnsAgreeWithWebMercatorTileEdges)
{
  const double half = 20037508.342789244;
  std::ostringstream in;
  in.precision(17);
  struct Corner {
    int z, x, y;
  };
  std::vector<Corner> corners;
  for (int z = 12; z <= 15; z++)
    for (int k = 0; k < 3; k++) {
      const int n = 1 << z, x = n / 2 + 37 * k + z, y = n / 3 + 11 * k;
      corners.push_back({z, x, y});
      const double size = 2 * half / n;
      in << -half + x * size << " " << half - y * size << "\n";
    }
  const std::string file = test_support::MakeTempDir("ornax-social") + "/in.txt";
  std::ofstream(file) << in.str();
  std::istringstream out(Capture("cs2cs -f %.12f EPSG:3857 EPSG:4326 < " + file));
  for (const Corner& c : corners) {
    double lat = 0, lon = 0;
    std::string zero;
    ASSERT_TRUE(out >> lat >> lon >> zero) << "cs2cs";
    double myLat, myLon;
    U_SOCIALDATAMNG_XY2LatLong(c.x, c.y, c.z, &myLat, &myLon);
    EXPECT_NEAR(lat, myLat, 1e-9) << c.z << " " << c.x << " " << c.y;
    EXPECT_NEAR(lon, myLon, 1e-9) << c.z << " " << c.x << " " << c.y;
    // A point just inside the corner lies in that tile.
    S32 x, y;
    U_SOCIALDATAMNG_LatLong2XY(lat - 1e-7, lon + 1e-7, c.z, &x, &y);
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
  }
}

TEST_F(Social, FramesByScaleAndTheirEdgeCodes)
{
  SocialDataMng.bDisplaySocialFrames = TRUE;
  // Tiles present: (x0, y0), (x0 + 1, y0), (x0 + 1, y0 + 1); (x0, y0 + 1) absent.
  const int x0 = 20000, y0 = 12000;
  const U32 keys[] = {(U32)x0 << 16 | y0, (U32)(x0 + 1) << 16 | y0, (U32)(x0 + 1) << 16 | (y0 + 1)};
  for (U32 k : keys) SocialDataMng.u32InventoryQK[SocialDataMng.u32InventoryEntries++] = U_SOCIALDATAMNG_u32XY2QK(k);
  std::sort(SocialDataMng.u32InventoryQK, SocialDataMng.u32InventoryQK + 3);
  const struct {
    double mmPerPixel;
    bool shown;
    int zoom;
  } scales[] = {{2.9, false, 0}, {801, false, 0}, {39.9, true, 15}, {40, true, 14}, {159, true, 13}, {160, true, 12}};
  for (const auto& s : scales) {
    const S32 ppm = (S32)(1048576.0 / s.mmPerPixel);  // at least that many millimetres a pixel
    EXPECT_EQ(s.shown, U_SOCIALDATAMNG_bDisplayChartTiles(ppm) == TRUE) << s.mmPerPixel;
    if (s.shown) {
      EXPECT_EQ(s.zoom, SocialDataMng.s32ChartEnumZoom) << s.mmPerPixel;
    }
  }
  ASSERT_TRUE(U_SOCIALDATAMNG_bDisplayChartTiles((S32)(1048576 / 20)));
  double n, w, s, e;
  U_SOCIALDATAMNG_XY2LatLong(x0, y0, 15, &n, &w);
  U_SOCIALDATAMNG_XY2LatLong(x0 + 2, y0 + 2, 15, &s, &e);
  const double inset = 1e-7;
  ASSERT_EQ(4, U_SOCIALDATAMNG_s32EnumerateChartTiles(s + inset, n - inset, w + inset, e - inset));
  double a, b, c, d;
  EXPECT_EQ(2u + 4 + 8, U_SOCIALDATAMNG_u32GetNextChartTile(&a, &b, &c, &d));
  EXPECT_NEAR(n, b, 1e-12);
  EXPECT_NEAR(w, c, 1e-12);
  EXPECT_EQ(2u + 8, U_SOCIALDATAMNG_u32GetNextChartTile(&a, &b, &c, &d)) << "its left edge is the one before's";
  EXPECT_EQ(0u, U_SOCIALDATAMNG_u32GetNextChartTile(&a, &b, &c, &d)) << "absent";
  EXPECT_EQ(2u + 4 + 1, U_SOCIALDATAMNG_u32GetNextChartTile(&a, &b, &c, &d))
      << "after an absent one the left edge again, the top drawn by the tile above, the last";
  SocialDataMng.u32InventoryEntries = 0;
  EXPECT_FALSE(U_SOCIALDATAMNG_bDisplayChartTiles((S32)(1048576 / 20)));
}

}  // namespace social_test
