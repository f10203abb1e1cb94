// Settings-storage task: first start, restore over defaults, version change, save passes,
// unit-header write-through, its mail, and stores it cannot use.
#include "h_memory.h"
#include "nvr_fixture.h"
#include "source_path.h"
#include "t_nvram.h"

using namespace nvr_test;

namespace {

const MBOX MB_OWNER = M_DUMMY;

U32 Db(FOURCHARID id, U32 absent = 0xDEADBEEF)
{
  U32 v = absent;
  H_DATABASE_bFetchU32(id, &v, NULL, NULL);
  return v;
}

size_t DrainCount(MBOX mbox)
{
  size_t n = 0;
  while (RTXCMSG* m = L_MBOX_Receive(mbox)) {
    H_MEMORY_vDumpMail(m);
    n++;
  }
  return n;
}

size_t ItemsBeginningWith(char c)
{
  MULTI_FETCH_CONTROL_STRUCTURE walk;
  memset(&walk, 0, sizeof walk);
  walk.cMatch = c;
  size_t n = 0;
  while (H_DATABASE_bFetchNextBeginningWith(&walk)) n++;
  return n;
}

// The two settings files of a store found damaged from outside, as the data directory's.
void Plant(const std::string& fixture)
{
  for (const char* name : {"nvr_entries.dat", "nvr_statbit.dat"}) {
    std::ifstream in(source_path::Source(ORNAX_FIXTURES_DIR) + "/" + fixture + "/" + name, std::ios::binary);
    WriteBytes(name, std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
  }
}

class StorageTask : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    DrainCount(M_NVRAM);
    DrainCount(MB_OWNER);
  }
  // The unit restarts: empty database, files read again, the task's start-up steps.
  static void Boot()
  {
    H_DATABASE_vInit();
    Restart();
    T_NVRAM_vStartForTest();
  }
  static void Send(GENERIC_MESSAGE* m, SEMA ack = 0)
  {
    ASSERT_EQ(0, L_MBOX_Send(M_NVRAM, &m->msghdr, NORMAL_PRIORITY, ack));
    T_NVRAM_vServeMailForTest();
  }
  static void SendId(CMD_ID cmd, FOURCHARID id)
  {
    MSG_NVRAM_WRITE_TO_NVR* m = (MSG_NVRAM_WRITE_TO_NVR*)H_MEMORY_pvMalloc(sizeof *m);
    memset(m, 0, sizeof *m);
    m->Header.Cmd = cmd;
    m->id = id;
    Send(&m->Header);
  }
};

TEST_F(StorageTask, FirstStartWritesTheLayoutVersion)
{
  Boot();
  std::vector<unsigned char> entries = ReadBytes("nvr_entries.dat");
  std::vector<unsigned char> bits = ReadBytes("nvr_statbit.dat");
  ASSERT_EQ(186628u, entries.size());
  EXPECT_EQ(0xFFFFFFF8u, U32At(entries, 186624));
  EXPECT_EQ(1u, U32At(bits, 1458 * 4));
  EXPECT_EQ(1u, Db(FCC("CNVR")));
  EXPECT_EQ((U32)M_NVRAM, Db(FCC("TNVR")));
  EXPECT_EQ(0xFFFFFFF8u, Db(FCC("NVER")));
}

TEST_F(StorageTask, StoredValuesReplaceDefaultsAndAreAnnounced)
{
  Boot();
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 5, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SDt0"), 6, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("FABC"), 7, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
  T_NVRAM_vHandleDataSave();

  H_DATABASE_vInit();
  Restart();
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 0, P_DEFAULT_SETTING, D_UNKNOWN, NULL, DB_NEVER_STALE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), MB_OWNER, TRUE, FALSE, FALSE);
  T_NVRAM_vStartForTest();
  EXPECT_EQ(5u, Db(FCC("SLNG")));
  EXPECT_EQ(6u, Db(FCC("SDt0")));
  EXPECT_EQ(7u, Db(FCC("FABC")));
  EXPECT_EQ(0xDEADBEEFu, Db(FCC("CCST")));  // live values are not stored
  EXPECT_EQ(1u, DrainCount(MB_OWNER));
}

TEST_F(StorageTask, AnotherLayoutVersionKeepsOnlyModelAndScfo)
{
  Boot();
  H_DATABASE_bUpdateValueU32(FCC("SMDL"), 586, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SCFO"), 9, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 4, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
  T_NVRAM_vHandleDataSave();
  H_NVRAM_bWriteFCID(Entry(FCC("NVER"), 0xFFFFFFF9));
  H_NVRAM_vFlashWriteBack();

  Boot();
  EXPECT_EQ(586u, Db(FCC("SMDL")));
  EXPECT_EQ(9u, Db(FCC("SCFO")));
  EXPECT_EQ(0xDEADBEEFu, Db(FCC("SLNG")));
  EXPECT_EQ((long)0xFFFFFFF8, Stored(FCC("NVER")));
  EXPECT_EQ(-1, Stored(FCC("SLNG")));
  EXPECT_EQ(586, Stored(FCC("SMDL")));  // the header item is written back from the database
}

TEST_F(StorageTask, SavePassesByState)
{
  Boot();
  H_DATABASE_bUpdateValueU32(FCC("SXYZ"), 1, P_NORMAL);
  T_NVRAM_vHandleDataSave();  // no system state yet: nothing is saved
  EXPECT_EQ(-1, Stored(FCC("SXYZ")));

  struct Case {
    U32 state;
    bool savesOrdinary;
  } cases[] = {{3, true}, {6, false}, {2, false}, {4, true}};
  U32 value = 10;
  for (const Case& c : cases) {
    value++;
    H_DATABASE_bUpdateValueU32(FCC("CCST"), c.state, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SXYZ"), value, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), value, P_NORMAL);  // save-always
    H_DATABASE_bUpdateValueU32(FCC("FQQQ"), value, P_NORMAL);
    T_NVRAM_vHandleDataSave();
    Restart();
    EXPECT_EQ((long)value, Stored(FCC("SLNG"))) << c.state;
    EXPECT_EQ(c.savesOrdinary, Stored(FCC("SXYZ")) == (long)value) << c.state;
    EXPECT_EQ(c.savesOrdinary, Stored(FCC("FQQQ")) == (long)value) << c.state;
  }
}

TEST_F(StorageTask, UnitHeaderItemsAreWrittenThroughOnChange)
{
  Boot();
  H_DATABASE_bUpdateValueU32(FCC("SMAC"), 0x1234, P_NORMAL);
  T_NVRAM_vServeMailForTest();
  Restart();
  EXPECT_EQ(0x1234, Stored(FCC("SMAC")));
  H_DATABASE_bUpdateValueU32(FCC("SXYZ"), 5, P_NORMAL);  // not a header item: waits for a save
  T_NVRAM_vServeMailForTest();
  EXPECT_EQ(-1, Stored(FCC("SXYZ")));
}

TEST_F(StorageTask, MailCommands)
{
  Boot();
  H_DATABASE_bUpdateValueU32(FCC("SXYZ"), 8, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CXYZ"), 8, P_NORMAL);
  SendId(CMD_ID_WRITE_TO_NVR, FCC("SXYZ"));
  SendId(CMD_ID_WRITE_TO_NVR, FCC("CXYZ"));
  SendId(CMD_ID_WRITE_TO_NVR, FCC("SNOT"));  // not in the database
  Restart();
  EXPECT_EQ(8, Stored(FCC("SXYZ")));
  EXPECT_EQ(-1, Stored(FCC("CXYZ")));
  EXPECT_EQ(-1, Stored(FCC("SNOT")));

  // language back from the file after a point-of-sale reset
  H_NVRAM_bWriteFCID(Entry(FCC("SLNG"), 12));
  H_NVRAM_vFlashWriteBack();
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 1, P_NORMAL);
  GENERIC_MESSAGE* reset = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *reset);
  memset(reset, 0, sizeof *reset);
  reset->Cmd = CMD_ID_RESET_POS;
  Send(reset);
  EXPECT_EQ(12u, Db(FCC("SLNG")));

  // the sonar block through mail with an acknowledgement: the record stays the sender's
  static SONAR_DATA_BLOCK block;
  memset(block.au8Data, 0x5A, sizeof block.au8Data);
  MSG_WRITE_SONAR_DATA* w = (MSG_WRITE_SONAR_DATA*)H_MEMORY_pvMalloc(sizeof *w);
  memset(w, 0, sizeof *w);
  w->Header.Cmd = CMD_ID_WRITE_SONAR_DATA;
  w->pSonarData = &block;
  L_SEMA_SetPending(SEMA_TEST_PARAMS);
  Send(&w->Header, SEMA_TEST_PARAMS);
  EXPECT_EQ(0, L_SEMA_WaitTicks(SEMA_TEST_PARAMS, 0));
  EXPECT_TRUE(w->bSuccess);
  H_MEMORY_vFree(w);
  EXPECT_EQ(508u, ReadBytes("sonar.dat").size());

  GENERIC_MESSAGE* scratch = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *scratch);
  memset(scratch, 0, sizeof *scratch);
  scratch->Cmd = CMD_ID_SCRATCH_NVR;
  Send(scratch);
  EXPECT_FALSE(Exists("nvr_entries.dat"));
  EXPECT_FALSE(Exists("sonar.dat"));
}

TEST_F(StorageTask, UnusableStoresEndInAReset)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // every write fails (a read-only or dead medium): no version number can be had
  EXPECT_EXIT(
      {
        H_NVRAM_lCutPowerAfterForTest(0);
        T_NVRAM_vStartForTest();
      },
      ::testing::ExitedWithCode(10), "");
  // the data directory is a file
  std::string dir = DataDir();
  ASSERT_EQ(0, rmdir(dir.c_str()));
  { std::ofstream f(dir); f << "x"; }
  EXPECT_EXIT(T_NVRAM_vStartForTest(), ::testing::ExitedWithCode(10), "");
  unlink(dir.c_str());
  mkdir(dir.c_str(), 0755);
}

// Files cut short from outside: what is readable is restored, the rest keeps its default,
// and the store is stamped with its version again instead of resetting for ever.
TEST_F(StorageTask, CutShortFilesKeepWhatIsReadable)
{
  Boot();
  H_DATABASE_bUpdateValueU32(FCC("CCST"), 3, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("S001"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SZZZ"), 2, P_NORMAL);
  T_NVRAM_vHandleDataSave();
  std::vector<unsigned char> e = ReadBytes("nvr_entries.dat");
  e.resize(1000);
  WriteBytes("nvr_entries.dat", e);
  H_DATABASE_vInit();
  Restart();
  H_DATABASE_bUpdateEverythingU32(FCC("SZZZ"), 77, P_DEFAULT_SETTING, D_UNKNOWN, NULL, DB_NEVER_STALE);
  T_NVRAM_vStartForTest();
  EXPECT_EQ(77u, Db(FCC("SZZZ")));
  EXPECT_EQ(1u, Db(FCC("S001")));
  EXPECT_EQ((long)0xFFFFFFF8, Stored(FCC("NVER")));

  WriteBytes("nvr_statbit.dat", {0xFF});  // a bitmap of one byte
  Boot();
  EXPECT_EQ(1u, Db(FCC("S001")));
  EXPECT_EQ((long)0xFFFFFFF8, Stored(FCC("NVER")));
}

// Stores damaged from outside (the bytes of two): the task starts with what can be trusted and
// leaves the rest at its defaults, instead of waiting for ever on a database it fills or
// resetting.
TEST_F(StorageTask, DamagedFilesStartWithWhatCanBeTrusted)
{
  // A random bitmap over good entries: claims 23,337 slots, more than any unit stores (and
  // more items than the database holds), and bits past the last slot. Kept: the slots whose
  // words the entries file holds.
  Plant("settings_random_statbit");
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 3, P_DEFAULT_SETTING, D_UNKNOWN, NULL, DB_NEVER_STALE);
  T_NVRAM_vStartForTest();
  EXPECT_EQ((U32)M_NVRAM, Db(FCC("TNVR")));
  EXPECT_EQ(587u, Db(FCC("SMDL")));
  EXPECT_EQ(77u, Db(FCC("SWID")));
  EXPECT_EQ(3u, Db(FCC("SLNG"))) << "a slot the bitmap claims whose word is 0 keeps its default";
  EXPECT_EQ(0xDEADBEEFu, Db(FCC("SCFO")));
  EXPECT_EQ(7u, ItemsBeginningWith('S'));
  H_DATABASE_bUpdateEverythingU32(FCC("CCST"), 3, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  T_NVRAM_vHandleDataSave();
  std::vector<unsigned char> bits = ReadBytes("nvr_statbit.dat");
  ASSERT_EQ(5836u, bits.size());
  EXPECT_EQ(1u, U32At(bits, 1458 * 4)) << "the rebuilt bitmap is written back";
  Boot();
  EXPECT_EQ(77u, Db(FCC("SWID")));
  EXPECT_EQ(587u, Db(FCC("SMDL")));

  // Random entries under their bitmap: a store of another layout version, erased but for the
  // model and 'SCFO' (here not stored).
  EmptyDataDir();
  H_DATABASE_vInit();
  Restart();
  Plant("settings_random_entries");
  H_DATABASE_bUpdateEverythingU32(FCC("SMDL"), 587, P_DEFAULT_SETTING, D_UNKNOWN, NULL, DB_NEVER_STALE);
  T_NVRAM_vStartForTest();
  EXPECT_EQ((U32)M_NVRAM, Db(FCC("TNVR")));
  EXPECT_EQ((long)0xFFFFFFF8, Stored(FCC("NVER")));
  EXPECT_EQ(-1, Stored(FCC("SWID")));
  EXPECT_EQ(0xDEADBEEFu, Db(FCC("SWID")));
  EXPECT_EQ(207435821u, Db(FCC("SMDL"))) << "the model is kept as the store holds it; the start-up checks it";

  // Both random: nothing is stored that could be trusted.
  EmptyDataDir();
  H_DATABASE_vInit();
  Restart();
  std::vector<unsigned char> noise(5836);
  for (size_t i = 0; i < noise.size(); i++) noise[i] = (unsigned char)(i * 151 + 7);
  Plant("settings_random_entries");
  WriteBytes("nvr_statbit.dat", noise);
  T_NVRAM_vStartForTest();
  EXPECT_EQ((U32)M_NVRAM, Db(FCC("TNVR")));
  EXPECT_LE(ItemsBeginningWith('S'), 2u);
  EXPECT_EQ((long)0xFFFFFFF8, Stored(FCC("NVER")));
}

}  // namespace
