// The index of the dated logs: built, read, synchronised and saved; damaged index files and
// logs; the overrun; lookups and the box test.
#include "dpl_fixture.h"

using namespace dpl_test;

namespace {

const std::string kIndex = "/index.dqi";

std::vector<Sounding> At(double lat, double lon) { return {{lat, lon, 5.0f}, {lat + 0.001, lon + 0.002, 6.0f}}; }

class Index : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    Shell("mkdir -p " + Internal());
  }
  static void Plant(const std::string& name, const Bytes& b) { WriteBytes(Internal() + "/" + name, b); }
  static void PlantThree()
  {
    Plant("21030500.dqu", Log(At(57.0, 11.0)));
    Plant("21030501.dqu", Log(At(58.0, 12.0)));
    Plant("20010100.dqu", Log(At(59.0, 13.0), {.version = 10}));
  }
};

TEST_F(Index, BuiltSavedAndSynchronised)
{
  PlantThree();
  Plant("bad1.dqu", Log(At(57.0, 11.0), {.badCheck = true}));
  Plant("bad2.dqu", Log(At(57.0, 11.0), {.hasBB = 0}));
  Plant("bad3.dqu", Log(At(57.0, 11.0), {.version = 12}));
  Plant("bad4.dqu", Bytes(55, 0));
  const Bytes whole = Log(At(57.0, 11.0));
  Plant("bad5.dqu", Bytes(whole.begin(), whole.begin() + 60));  // sub-header cut short
  U_DATAFILEMNG_vManageIndex();
  EXPECT_TRUE(DataFileMng_Index.bHasIndex);
  EXPECT_EQ(3, DataFileMng_Index.s32IndexSize);
  EXPECT_EQ(124, SizeOf(Internal() + kIndex));
  const Bytes f = ReadBytes(Internal() + kIndex);
  EXPECT_EQ(3u, Get32(f, 0));
  // boxes minimum before maximum, then the hashes, in the same order
  const S32 i = U_DATAFILEMNG_s32GetHash2TableIndex(U_DQFORMAT_u64NameHash("21030501.dqu"));
  ASSERT_GE(i, 0);
  EXPECT_EQ(58.0, GetD(f, 4 + 32 * i));
  EXPECT_EQ(58.001, GetD(f, 4 + 32 * i + 8));
  EXPECT_EQ(12.0, GetD(f, 4 + 32 * i + 16));
  EXPECT_EQ(12.002, GetD(f, 4 + 32 * i + 24));
  EXPECT_EQ(Bytes({'2', '1', '0', '3', '0', '5', '0', '1'}), Bytes(f.begin() + 100 + 8 * i, f.begin() + 108 + 8 * i));

  // a restart reads the file; a log deleted by hand then leaves the index
  U_DATAFILEMNG_vInit();
  const std::string loaded = Logged([] { U_DATAFILEMNG_vManageIndex(); });
  EXPECT_NE(std::string::npos, loaded.find("Index loaded OK, size: 3"));
  EXPECT_EQ(std::string::npos, loaded.find("Index modified"));  // nothing changed: not saved again
  Shell("rm " + Internal() + "/21030500.dqu");
  DataFileMng_Index.bIndexSyncRequired = TRUE;
  const std::string synced = Logged([] { U_DATAFILEMNG_vManageIndex(); });
  EXPECT_NE(std::string::npos, synced.find(": Index modified"));
  EXPECT_EQ(2, DataFileMng_Index.s32IndexSize);
  EXPECT_EQ(84, SizeOf(Internal() + kIndex));
  EXPECT_EQ(-1, U_DATAFILEMNG_s32GetHash2TableIndex(U_DQFORMAT_u64NameHash("21030500.dqu")));
  // a new log is entered at the next synchronisation
  Plant("21030502.dqu", Log(At(60.0, 14.0)));
  U_DATAFILEMNG_vSyncIndex();
  EXPECT_EQ(3, DataFileMng_Index.s32IndexSize);
  EXPECT_EQ(124, SizeOf(Internal() + kIndex));
  EXPECT_FALSE(Exists(Internal() + kIndex + ".new"));
}

// Damaged index files are refused and the index is built again from the directory.
TEST_F(Index, DamagedFilesAreRebuilt)
{
  PlantThree();
  Bytes good;
  U_DATAFILEMNG_vManageIndex();
  good = ReadBytes(Internal() + kIndex);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"short count", {3, 0}},
      {"count 5001", [] {
         Bytes b(4 + 40 * 5001, 0);
         Put32(b, 0, 5001);
         return b;
       }()},
      {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"boxes cut short", Bytes(good.begin(), good.begin() + 60)},
      {"hashes cut short", Bytes(good.begin(), good.end() - 1)},
      {"count beyond the file", [&] {
         Bytes b = good;
         Put32(b, 0, 4000);
         return b;
       }()},
  };
  for (const auto& c : cases) {
    WriteBytes(Internal() + kIndex, c.bytes);
    U_DATAFILEMNG_vInit();
    EXPECT_FALSE(U_DATAFILEMNG_bLoadIndex()) << c.what;
    U_DATAFILEMNG_vInit();
    U_DATAFILEMNG_vManageIndex();
    EXPECT_EQ(3, DataFileMng_Index.s32IndexSize) << c.what;
    EXPECT_EQ(good.size(), ReadBytes(Internal() + kIndex).size()) << c.what;
  }
  // a count of 5000 is read
  Bytes full(4 + 40 * 5000, 0);
  Put32(full, 0, 5000);
  WriteBytes(Internal() + kIndex, full);
  EXPECT_TRUE(U_DATAFILEMNG_bLoadIndex());
  EXPECT_EQ(5000, DataFileMng_Index.s32IndexSize);
}

TEST_F(Index, FiveThousandLogsOverrunAndSaveNothing)
{
  const Bytes b = Log(At(57.0, 11.0));
  char name[32];
  for (int i = 0; i < 5000; i++) {
    snprintf(name, sizeof name, "%06d%02X.dqu", i / 256, i % 256);
    Plant(name, b);
  }
  const std::string log = Logged([] { U_DATAFILEMNG_vManageIndex(); });
  EXPECT_NE(std::string::npos, log.find("Index overrun"));
  EXPECT_TRUE(DataFileMng_Index.bIndexOverrun);
  EXPECT_TRUE(DataFileMng_Index.bHasIndex);
  EXPECT_FALSE(Exists(Internal() + kIndex));
}

TEST_F(Index, LookupsStartAtTheLastHit)
{
  PlantThree();
  U_DATAFILEMNG_vManageIndex();
  ASSERT_EQ(3, DataFileMng_Index.s32IndexSize);
  const U64 h1 = DataFileMng_Index.u64HashIndexTable[1], h2 = DataFileMng_Index.u64HashIndexTable[2];
  const U64 h0 = DataFileMng_Index.u64HashIndexTable[0];
  EXPECT_EQ(1, U_DATAFILEMNG_s32GetHash2TableIndex(h1));
  EXPECT_EQ(1, DataFileMng_Index.s32LastLookupIndex);
  EXPECT_EQ(2, U_DATAFILEMNG_s32GetHash2TableIndex(h2));
  EXPECT_EQ(-1, U_DATAFILEMNG_s32GetHash2TableIndex(U_DQFORMAT_u64NameHash("99999999")));
  EXPECT_EQ(2, DataFileMng_Index.s32LastLookupIndex);  // a miss leaves it
  EXPECT_EQ(0, U_DATAFILEMNG_s32GetHash2TableIndex(h0));  // found by going round
}

TEST_F(Index, BoxTestIsStrict)
{
  Plant("21030500.dqu", Log(At(57.0, 11.0)));  // box 57..57.001, 11..11.002
  U_DATAFILEMNG_vManageIndex();
  ASSERT_EQ(1, DataFileMng_Index.s32IndexSize);
  const struct {
    double latMin, latMax, lonMin, lonMax;
    bool overlaps;
  } cases[] = {
      {56.9, 57.5, 10.9, 11.5, true},
      {57.001, 57.5, 10.9, 11.5, false},  // touches along the north edge
      {56.0, 57.0, 10.9, 11.5, false},    // along the south edge
      {56.9, 57.5, 11.002, 11.5, false},  // along the east edge
      {56.9, 57.5, 10.0, 11.0, false},    // along the west edge
      {57.0005, 57.0006, 11.001, 11.0011, true},  // inside
  };
  for (const auto& c : cases) {
    DataFileMng.dLoadLatMin = c.latMin, DataFileMng.dLoadLatMax = c.latMax;
    DataFileMng.dLoadLongMin = c.lonMin, DataFileMng.dLoadLongMax = c.lonMax;
    EXPECT_EQ(c.overlaps, U_DATAFILEMNG_bVerifyIndexBBox(0) != 0) << c.latMin << " " << c.lonMin;
  }
  EXPECT_FALSE(U_DATAFILEMNG_bVerifyIndexBBox(1));
  EXPECT_FALSE(U_DATAFILEMNG_bVerifyIndexBBox(-1));
}

// Names a card may carry that the store's buffers cannot take are skipped, never copied short.
TEST_F(Index, OverlongNamesAreSkipped)
{
  PlantThree();
  Plant(std::string(125, 'x') + "dqu", Log(At(57.0, 11.0)));  // 128: taken
  Plant(std::string(200, 'y') + "dqu", Log(At(57.0, 11.0)));  // beyond 128: not a log
  U_DATAFILEMNG_vManageIndex();
  EXPECT_EQ(4, DataFileMng_Index.s32IndexSize);
  // a data directory whose path and a log name do not fit a path buffer together
  char longName[200];
  memset(longName, 'z', sizeof longName - 4);
  strcpy(longName + sizeof longName - 4, "dqu");
  EXPECT_FALSE(U_DATAFILEMNG_bLoadBBoxFromFile((std::string(longName) + std::string(60, 'q')).c_str(), 0));
}

// A card that cannot be written keeps its index in memory.
TEST_F(Index, ProtectedCardKeepsTheIndexInMemory)
{
  InsertCard(0, true);
  Shell("mkdir -p " + CardData(0));
  WriteBytes(CardData(0) + "/21030500.dqu", Log(At(57.0, 11.0)));
  U_DATAFILEMNG_vSetActiveLogPath(0);
  const std::string log = Logged([] { U_DATAFILEMNG_vManageIndex(); });
  EXPECT_NE(std::string::npos, log.find("Could not create writable index file (SD lock on?)"));
  EXPECT_EQ(1, DataFileMng_Index.s32IndexSize);
  EXPECT_FALSE(Exists(CardData(0) + kIndex));
  RemoveCard(0);
}

}  // namespace
