// Settings files: byte layout, slots of their own for irregular keys, bad files on disk,
// erase, the blocks, and saves cut by a power failure at every stage.
#include <map>

#include "nvr_fixture.h"

using namespace nvr_test;

namespace {

using Bytes = std::vector<unsigned char>;

TEST_F(Store, SlotsAndBitsLieWhereTheBoardPutsThem)
{
  struct Case {
    FOURCHARID id;
    U32 slot;
  } cases[] = {{FCC("SLNG"), 28060}, {FCC("S000"), 0}, {FCC("SZZZ"), 46655}, {FCC("SD00"), 13 * 1296},
               {FCC("NVER"), 46656}, {FCC("CREV"), 46657}, {FCC("FFST"), 46658}};
  for (const Case& c : cases) {
    EmptyDataDir();
    Restart();
    ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(c.id, 0x11223344)));
    H_NVRAM_vFlashWriteBack();
    Bytes entries = ReadBytes("nvr_entries.dat"), bits = ReadBytes("nvr_statbit.dat");
    ASSERT_EQ(4u * c.slot + 4, entries.size()) << std::hex << c.id;
    EXPECT_EQ(0x11223344u, U32At(entries, 4 * c.slot));
    for (size_t i = 0; i < 4 * c.slot; i++) ASSERT_EQ(0, entries[i]);  // unwritten slots: zero
    ASSERT_EQ(5836u, bits.size());
    EXPECT_EQ(1u << (c.slot % 32), U32At(bits, 4 * (c.slot / 32))) << std::hex << c.id;
  }
  // 'SLNG' in numbers: offset 112240, bit 28 of word 876
  EXPECT_EQ(28060u * 4, 112240u);
}

TEST_F(Store, IrregularKeysKeepSlotsOfTheirOwn)
{
  const FOURCHARID clean[] = {FCC("SD00"), FCC("SD01"), FCC("SD02")};
  const FOURCHARID odd[] = {FCC("SDt0"), FCC("SDt1"), FCC("SDt2"), FCC("FABC"), FCC("Sd00")};
  for (U32 i = 0; i < 3; i++) ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(clean[i], 100 + i)));
  for (U32 i = 0; i < 5; i++) ASSERT_TRUE(H_NVRAM_bWriteFCID(Entry(odd[i], 200 + i)));
  H_NVRAM_vFlashWriteBack();
  Restart();
  for (U32 i = 0; i < 3; i++) EXPECT_EQ(100 + i, Stored(clean[i]));
  for (U32 i = 0; i < 5; i++) EXPECT_EQ(200 + i, Stored(odd[i]));
  Bytes entries = ReadBytes("nvr_entries.dat");
  EXPECT_EQ(100u, U32At(entries, 4 * 13 * 1296));  // 'SD00' did not move

  std::map<FOURCHARID, U32> s, x;
  NVR_ENTRY e;
  for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e); i++) s[e.id] = e.data.u32Val;
  for (U32 i = 0; H_NVRAM_bReadExtraEntry(i, &e); i++) x[e.id] = e.data.u32Val;
  EXPECT_EQ((std::map<FOURCHARID, U32>{{FCC("SD00"), 100}, {FCC("SD01"), 101}, {FCC("SD02"), 102}}), s);
  EXPECT_EQ(5u, x.size());
  EXPECT_EQ(200u, x[FCC("SDt0")]);
  EXPECT_EQ(204u, x[FCC("Sd00")]);
}

TEST_F(Store, IteratorsRebuildKeysInSlotOrder)
{
  H_NVRAM_bWriteFCID(Entry(FCC("SZZZ"), 3));
  H_NVRAM_bWriteFCID(Entry(FCC("S0A9"), 2));
  H_NVRAM_bWriteFCID(Entry(FCC("FFST"), 5));
  H_NVRAM_bWriteFCID(Entry(FCC("NVER"), 4));
  H_NVRAM_vFlashWriteBack();
  Restart();
  std::vector<FOURCHARID> s, f;
  NVR_ENTRY e;
  for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e); i++) s.push_back(e.id);
  for (U32 i = 0; H_NVRAM_bReadFEntry(i, &e); i++) f.push_back(e.id);
  EXPECT_EQ((std::vector<FOURCHARID>{FCC("S0A9"), FCC("SZZZ")}), s);
  EXPECT_EQ((std::vector<FOURCHARID>{FCC("NVER"), FCC("FFST")}), f);
  // a key outside the store's families is refused and left alone
  e.id = FCC("CCST");
  e.data.RawData = 7;
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
  EXPECT_EQ(7u, e.data.RawData);
  EXPECT_FALSE(H_NVRAM_bWriteFCID(Entry(FCC("CCST"), 1)));
  // a key not stored reads back as the failure entry
  e.id = FCC("SQQQ");
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
  EXPECT_EQ(0xFFFFFFFFu, e.id);
  EXPECT_EQ(0xFFFFFFFFu, e.data.RawData);
}

TEST_F(Store, FirstStartStateAndOrdinaryModes)
{
  EXPECT_EQ(STATE_VIRGIN, H_NVRAM_eInit());
  WriteBytes("nvr_statbit.dat", {});
  EXPECT_EQ(STATE_VIRGIN, H_NVRAM_eInit());
  H_NVRAM_bWriteFCID(Entry(FCC("NVER"), NVR_VERSION));
  H_NVRAM_vFlashWriteBack();
  EXPECT_EQ(STATE_ACTIVE, H_NVRAM_eInit());
  EXPECT_EQ(0644u, ModeOf(PathOf("nvr_entries.dat")));
  EXPECT_EQ(0644u, ModeOf(PathOf("nvr_statbit.dat")));
  EXPECT_EQ(0755u, ModeOf(HP_Path("/tmp/korvel")));
}

TEST_F(Store, DataDirectoryThatIsAFileIsAHardwareFailure)
{
  std::string dir = DataDir();
  ASSERT_EQ(0, rmdir(dir.c_str()));
  { std::ofstream f(dir); f << "x"; }
  NVR_STATE state = H_NVRAM_eInit();
  unlink(dir.c_str());
  mkdir(dir.c_str(), 0755);
  EXPECT_EQ(STATE_HARDWARE_FAILURE, state);
}

// Files from elsewhere: cut short, empty, or longer than the layout. What they hold within
// the layout is used, nothing beyond it, and the next save writes a well-formed store.
TEST_F(Store, ShortEmptyAndOversizedFiles)
{
  H_NVRAM_bWriteFCID(Entry(FCC("S001"), 11));
  H_NVRAM_bWriteFCID(Entry(FCC("SLNG"), 22));
  H_NVRAM_vFlashWriteBack();

  Bytes entries = ReadBytes("nvr_entries.dat");
  entries.resize(100);  // 'SLNG' lies beyond the end now, its bit still set
  WriteBytes("nvr_entries.dat", entries);
  Restart();
  EXPECT_EQ(11, Stored(FCC("S001")));
  EXPECT_EQ(-1, Stored(FCC("SLNG")));

  Bytes bits = ReadBytes("nvr_statbit.dat");
  bits.resize(3);  // a bitmap cut inside its first word
  WriteBytes("nvr_statbit.dat", bits);
  Restart();
  EXPECT_EQ(11, Stored(FCC("S001")));

  Bytes huge(400000, 0xFF);
  WriteBytes("nvr_entries.dat", huge);
  WriteBytes("nvr_statbit.dat", Bytes(9000, 0xFF));
  Restart();
  // a bitmap claiming every slot and more is no store's: nothing in it is taken as stored
  EXPECT_EQ(-1, Stored(FCC("SZZZ")));
  NVR_ENTRY e;
  U32 n = 0;
  for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e); i++) n++;
  EXPECT_EQ(0u, n);
  H_NVRAM_bWriteFCID(Entry(FCC("S002"), 5));
  H_NVRAM_vFlashWriteBack();
  EXPECT_EQ(186636u, ReadBytes("nvr_entries.dat").size());
  Restart();
  EXPECT_EQ(5, Stored(FCC("S002")));

  // a torn record, a key written twice, and a key that has a slot of its own
  WriteBytes("nvr_extra.dat", Bytes{'F', 'A', 'B', 'C', 1, 0, 0, 0, 'F', 'A', 'B', 'C', 2, 0, 0, 0,
                                    'S', '0', '0', '2', 9, 0, 0, 0, 'F', 'X'});
  Restart();
  EXPECT_EQ(2, Stored(FCC("FABC")));
  EXPECT_EQ(5, Stored(FCC("S002")));
  NVR_ENTRY x;
  U32 extras = 0;
  for (U32 i = 0; H_NVRAM_bReadExtraEntry(i, &x); i++) extras++;
  EXPECT_EQ(1u, extras);
}

// A bitmap the store cannot have written (a bit past the last slot, more slots than a unit
// stores) is rebuilt from the entries: only slots holding a word other than 0 stay stored.
TEST_F(Store, ABitmapNoStoreWritesIsRebuiltFromTheEntries)
{
  const struct {
    const char* what;
    U32 claimed;    // slots 0 .. claimed - 1 marked stored, their words 0 but for S001's
    U32 specialBits;  // word 1458
    long s002;      // S002 (slot 2, word 0) read back
  } cases[] = {
      {"3000 slots claimed: a store's", 3000, 0x1, 0},
      {"3001 slots claimed", 3001, 0x1, -1},
      {"a bit past the last slot", 100, 0x9, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyDataDir();
    Bytes entries(186636, 0), bits(5836, 0);
    entries[4 * 1] = 11;                                 // S001
    entries[4 * 46656] = 0xF8, entries[4 * 46656 + 1] = 0xFF, entries[4 * 46656 + 2] = 0xFF, entries[4 * 46656 + 3] = 0xFF;
    for (U32 slot = 0; slot < c.claimed - 1; slot++) bits[slot / 8] |= (unsigned char)(1u << (slot % 8));
    bits[4 * 1458] = (unsigned char)c.specialBits;  // NVER, and a bit of no slot
    WriteBytes("nvr_entries.dat", entries);
    WriteBytes("nvr_statbit.dat", bits);
    Restart();
    EXPECT_EQ(11, Stored(FCC("S001")));
    EXPECT_EQ((long)0xFFFFFFF8, Stored(FCC("NVER")));
    EXPECT_EQ(c.s002, Stored(FCC("S002")));
    H_NVRAM_bWriteFCID(Entry(FCC("S003"), 3));
    H_NVRAM_vFlashWriteBack();
    Restart();
    EXPECT_EQ(c.s002, Stored(FCC("S002"))) << "the rebuilt bitmap is written back";
    EXPECT_EQ(3, Stored(FCC("S003")));
  }
}

TEST_F(Store, EraseNeedsBothGuardCodes)
{
  H_NVRAM_bWriteFCID(Entry(FCC("SLNG"), 3));
  H_NVRAM_bWriteFCID(Entry(FCC("FABC"), 3));
  H_NVRAM_vFlashWriteBack();
  SONAR_DATA_BLOCK sonar = {};
  ASSERT_TRUE(H_NVRAM_bWriteSonarData(&sonar));
  EXPECT_FALSE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, 0));
  EXPECT_EQ(3, Stored(FCC("SLNG")));
  EXPECT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
  for (const char* f : {"nvr_entries.dat", "nvr_statbit.dat", "sonar.dat", "nvr_extra.dat"})
    EXPECT_FALSE(Exists(f)) << f;
  EXPECT_EQ(-1, Stored(FCC("SLNG")));
  EXPECT_EQ(-1, Stored(FCC("FABC")));
  EXPECT_EQ(STATE_VIRGIN, H_NVRAM_eInit());
}

TEST_F(Store, BlocksMoveWhole)
{
  SONAR_DATA_BLOCK sonar;
  for (U32 i = 0; i < SONAR_DATA_BYTES; i++) sonar.au8Data[i] = (U8)(i * 7);
  EXPECT_FALSE(H_NVRAM_bReadSonarData(&sonar));  // no file yet
  ASSERT_TRUE(H_NVRAM_bWriteSonarData(&sonar));
  Bytes disk = ReadBytes("sonar.dat");
  ASSERT_EQ(508u, disk.size());
  EXPECT_EQ(0, memcmp(disk.data(), sonar.au8Data, 508));
  SONAR_DATA_BLOCK back = {};
  ASSERT_TRUE(H_NVRAM_bReadSonarData(&back));
  EXPECT_EQ(0, memcmp(back.au8Data, sonar.au8Data, 508));

  PERSONALIZATION_DATA_BLOCK person = {};
  memcpy(person.au8Data, "Owner\x03", 6);
  ASSERT_TRUE(H_NVRAM_bWritePersonalizationData(&person));
  EXPECT_EQ(252u, ReadBytes("personal.dat").size());
  disk.resize(100);
  WriteBytes("sonar.dat", disk);
  EXPECT_FALSE(H_NVRAM_bReadSonarData(&back));  // a short block is not a block
  EXPECT_EQ(0644u, ModeOf(PathOf("sonar.dat")));
}

// ---- saves cut by a power failure ------------------------------------------------------

typedef std::map<FOURCHARID, long> Values;

const FOURCHARID kKeys[] = {FCC("SLNG"), FCC("S000"), FCC("SZZZ"), FCC("SDt0"), FCC("FABC"), FCC("SNEW"), FCC("FNEW"), FCC("CREV")};

Values ReadAll()
{
  Values v;
  for (FOURCHARID k : kKeys) v[k] = Stored(k);
  return v;
}

void WriteAll(const Values& v)
{
  for (const auto& kv : v)
    if (kv.second >= 0) H_NVRAM_bWriteFCID(Entry(kv.first, (U32)kv.second));
}

TEST_F(Store, EveryRestartAfterACutSaveSeesOldOrNewValues)
{
  const Values before = {{FCC("SLNG"), 1}, {FCC("S000"), 2}, {FCC("SZZZ"), 3}, {FCC("SDt0"), 4}, {FCC("FABC"), 5},
                         {FCC("SNEW"), -1}, {FCC("FNEW"), -1}, {FCC("CREV"), 6}};
  const Values after = {{FCC("SLNG"), 10}, {FCC("S000"), 2}, {FCC("SZZZ"), 30}, {FCC("SDt0"), 40}, {FCC("FABC"), 5},
                        {FCC("SNEW"), 60}, {FCC("FNEW"), 70}, {FCC("CREV"), 6}};
  WriteAll(before);
  H_NVRAM_vFlashWriteBack();
  const Bytes oldEntries = ReadBytes("nvr_entries.dat"), oldBits = ReadBytes("nvr_statbit.dat"),
              oldExtra = ReadBytes("nvr_extra.dat");
  auto plantOld = [&] {
    EmptyDataDir();
    WriteBytes("nvr_entries.dat", oldEntries);
    WriteBytes("nvr_statbit.dat", oldBits);
    WriteBytes("nvr_extra.dat", oldExtra);
    Restart();
  };
  plantOld();
  ASSERT_EQ(before, ReadAll());

  // the cost of a whole save, in the units of the power-cut budget
  WriteAll(after);
  H_NVRAM_lCutPowerAfterForTest(1L << 40);
  H_NVRAM_vFlashWriteBack();
  const long total = (1L << 40) - H_NVRAM_lCutPowerAfterForTest(-1);
  ASSERT_GT(total, 186636 + 5836);

  std::vector<long> cuts;
  for (long n = 0; n < 40; n++) cuts.push_back(n);                     // opening the first file
  for (long n = 40; n < total - 60; n += total / 50) cuts.push_back(n);  // inside the files
  for (long n = total - 60; n <= total; n++) cuts.push_back(n);         // syncs and renames
  int sawOld = 0, sawNew = 0;
  for (long n : cuts) {
    plantOld();
    ReadAll();  // loads the old store
    WriteAll(after);
    H_NVRAM_lCutPowerAfterForTest(n);
    H_NVRAM_vFlashWriteBack();
    Restart();
    Values seen = ReadAll();
    ASSERT_TRUE(seen == before || seen == after) << "power cut after " << n << " of " << total;
    (seen == before ? sawOld : sawNew)++;
    Restart();  // a second start finds the same
    ASSERT_EQ(seen, ReadAll()) << n;
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

}  // namespace
