// Deleting soundings inside a brush circle: the radius and its edge, the active log in memory
// and on storage, the loaded soundings' ranges, dated logs rewritten (and left alone), power cuts
// during the rewrites, and crafted logs.
#include <math.h>

#include "dpl_fixture.h"
#include "h_database.h"

using namespace dpl_test;

namespace {

const double kLonPerM = kDegPerM / cos(kLat * M_PI / 180.0);

// n soundings east of the centre, metres apart from `first` metres on.
std::vector<Sounding> East(int n, double first, double step)
{
  std::vector<Sounding> s;
  for (int i = 0; i < n; i++) s.push_back({kLat, kLon + (first + i * step) * kLonPerM, 5.0f + (float)i, 1.0f, 2.0f});
  return s;
}

std::vector<double> Places(const Bytes& log)
{
  std::vector<double> p;
  for (const Sounding& s : Records(log)) p.push_back(s.lon);
  if (log.size() != 64 + 32 * p.size()) p.push_back(NAN);  // a torn record: never equal
  return p;
}

class Delete : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    Shell("mkdir -p " + Internal());
    DataFileMng.s32InUseDataMode = DEPTHORA_DATA_USE_MODE_LOCAL, DataFileMng.u32ConditionalLoadTs = 0;
  }
  static void Plant(const std::string& name, const Bytes& b) { WriteBytes(Internal() + "/" + name, b); }
  static void AddLoaded(const std::vector<Sounding>& s)
  {
    for (const Sounding& p : s) {
      const S32 i = DataFileMng.s32AddIndex++;
      DataFileMng.dAddLat[i] = p.lat, DataFileMng.dAddLong[i] = p.lon, DataFileMng.fAddDpt[i] = p.dpt;
      DataFileMng.fAddBT[i] = p.hard;
    }
  }
};

TEST_F(Delete, CircleRadiusAndEdge)
{
  U_DATAFILEMNG_vSetCursor(kLat, kLon, 100.0);
  EXPECT_EQ(26.0, DataFileMng.dRadius);
  EXPECT_EQ(26.0 * 26.0, DataFileMng.dSquareRadius);
  U_DATAFILEMNG_vSetCursor(kLat, kLon, 10.0);
  EXPECT_EQ(5.0, DataFileMng.dRadius);
  // a point exactly on the circle stays; just inside it goes
  U_DATAFILEMNG_vSetCursor(0.0, 0.0, 52.0);
  double lat = 26.0 / 111177.4733520388;
  while (pow(lat * DataFileMng.ddLat2m, 2) < 676.0) lat = nextafter(lat, 1.0);
  while (pow(nextafter(lat, 0.0) * DataFileMng.ddLat2m, 2) >= 676.0) lat = nextafter(lat, 0.0);
  EXPECT_FALSE(U_DATAFILEMNG_bIsWithinCursor(lat, 0.0));
  EXPECT_TRUE(U_DATAFILEMNG_bIsWithinCursor(nextafter(lat, 0.0), 0.0));
  // across the date line the distance is the short way round: 2 m and 6 m east of a cursor 1 m west of it
  const double perM = kDegPerM / cos(kLat * M_PI / 180.0);
  U_DATAFILEMNG_vSetCursor(kLat, 180.0 - perM, 10.0);
  EXPECT_TRUE(U_DATAFILEMNG_bIsWithinCursor(kLat, -180.0 + perM));
  EXPECT_FALSE(U_DATAFILEMNG_bIsWithinCursor(kLat, -180.0 + 5 * perM));
}

TEST_F(Delete, ActiveLogInMemoryAndOnStorage)
{
  ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
  // ten soundings 15 m apart: those at 0, 15 and 30 m lie within 26 m of the centre at 15 m
  const std::vector<Sounding> s = East(10, -30.0, 15.0);
  for (const Sounding& p : s) ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(p.lat, p.lon, p.dpt, p.hard, p.weed));
  const Bytes whole = ReadBytes(Internal() + "/actvelog.dqu"), head(whole.begin(), whole.begin() + 64);
  const double centre = kLon + 15.0 * kLonPerM;
  EXPECT_EQ(3, U_DATAFILEMNG_s32DeleteData(kLat, centre, 100.0));  // 26 m, not 50: 3 go, not 5
  EXPECT_EQ(7, DataFileMng.s32ActiveLogIndex);
  Bytes b = ReadBytes(Internal() + "/actvelog.dqu");
  ASSERT_EQ(64u + 7u * 32u, b.size());
  EXPECT_EQ(head, Bytes(b.begin(), b.begin() + 64));
  const std::vector<Sounding> left = Records(b);
  const int kept[] = {0, 1, 5, 6, 7, 8, 9};
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(s[kept[i]].lon, left[i].lon) << i;
    EXPECT_EQ(s[kept[i]].lon, DataFileMng.dActiveLogLong[i]) << i;
    EXPECT_EQ(s[kept[i]].dpt, DataFileMng.fActiveLogDpt[i]) << i;
    EXPECT_EQ(DataFileMng.u32ActiveLogTimeStampms[i], left[i].ms) << i;
  }
  ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(kLat, kLon, 9.5f, 1.0f, 2.0f));
  b = ReadBytes(Internal() + "/actvelog.dqu");
  ASSERT_EQ(64u + 8u * 32u, b.size());
  EXPECT_EQ(9.5f, Records(b)[7].dpt);
  EXPECT_EQ(0644u, ModeOf(Internal() + "/actvelog.dqu"));
}

// Of shared, own and shoreline soundings only the own ones go; the shoreline moves down.
TEST_F(Delete, OnlyTheOwnLoadedSoundingsGo)
{
  std::vector<Sounding> all;
  for (int part = 0; part < 3; part++) {
    const int n = part == 0 ? 100 : part == 1 ? 500 : 20;
    for (int i = 0; i < n; i++) all.push_back({kLat, kLon, part == 2 ? 0.0f : 5.0f, (float)(part * 1000 + i)});
  }
  AddLoaded(all);
  DataFileMng.s32AddDataPointsFromSocial = 100, DataFileMng.s32AddDataPointsFromFileBeforeSD = 600;
  EXPECT_EQ(500, U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10.0));
  EXPECT_EQ(120, DataFileMng.s32AddIndex);
  EXPECT_EQ(100, DataFileMng.s32AddDataPointsFromFileBeforeSD);
  EXPECT_EQ(99.0f, DataFileMng.fAddBT[99]);
  EXPECT_EQ(2000.0f, DataFileMng.fAddBT[100]);
  EXPECT_EQ(2019.0f, DataFileMng.fAddBT[119]);
}

TEST_F(Delete, DatedLogsAreRewritten)
{
  // 200 soundings 2 m apart from 100 m west: 5 of them lie within 5 m of the centre
  const std::vector<Sounding> s = East(200, -100.0, 2.0);
  const Bytes before = Log(s);
  Plant("21030500.dqu", before);
  Plant("21030501.dqu", Log(East(10, 300.0, 2.0)));  // away from the circle: not touched
  const Bytes away = ReadBytes(Internal() + "/21030501.dqu");
  U_DATAFILEMNG_vManageIndex();  // listed with their boxes
  U_DATAFILEMNG_bLoadAddData(kLat, kLon);
  EXPECT_EQ(200 + 10, DataFileMng.s32AddIndex);
  EXPECT_EQ(5, U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10.0));
  const Bytes after = ReadBytes(Internal() + "/21030500.dqu");
  ASSERT_EQ(64u + 195u * 32u, after.size());
  EXPECT_EQ(195u, Get32(after, 52));
  EXPECT_EQ(Bytes(before.begin(), before.begin() + 52), Bytes(after.begin(), after.begin() + 52));  // box, check value
  DQLOG_HEADER h;
  U_DQFORMAT_vGetHeader(after.data(), &h);
  EXPECT_TRUE(U_DQFORMAT_bHeaderValid(&h));
  EXPECT_EQ(away, ReadBytes(Internal() + "/21030501.dqu"));
  EXPECT_FALSE(Exists(Internal() + "/21030500.dqu.new"));
  // the next load finds the spot clean
  U_DATAFILEMNG_bLoadAddData(kLat, kLon);
  EXPECT_EQ(195 + 10, DataFileMng.s32AddIndex);
}

TEST_F(Delete, LogsWithoutDepthsInForceAreLeftAlone)
{
  const Bytes log = Log(East(20, -10.0, 1.0), {.ts = (uint32_t)time(nullptr) - 86400});
  Plant("21030500.dqu", log);
  U_DATAFILEMNG_bLoadAddData(kLat, kLon);
  DataFileMng.s32InUseDataMode = DEPTHORA_DATA_USE_MODE_SOCIAL;  // own logs give no depths
  DataFileMng.u32ConditionalLoadTs = (U32)time(nullptr);
  EXPECT_GT(U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10.0), 0);
  EXPECT_EQ(log, ReadBytes(Internal() + "/21030500.dqu"));
}

TEST_F(Delete, SimulationChangesOnlyTheArrays)
{
  const Bytes log = Log(East(20, -10.0, 1.0));
  Plant("21030500.dqu", log);
  U_DATAFILEMNG_bLoadAddData(kLat, kLon);
  ASSERT_EQ(20, DataFileMng.s32AddIndex);
  U_DATAFILEMNG_vSetSimulationMode(TRUE);
  for (const Sounding& p : East(5, -2.0, 1.0)) U_DATAFILEMNG_bAddPointToActiveLog(p.lat, p.lon, p.dpt, p.hard, p.weed);
  EXPECT_EQ(5 + 9, U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10.0));
  EXPECT_EQ(0, DataFileMng.s32ActiveLogIndex);
  EXPECT_EQ(11, DataFileMng.s32AddIndex);
  EXPECT_EQ(log, ReadBytes(Internal() + "/21030500.dqu"));
}

// A count a crafted log gives beyond its records: the log is left as it is and nothing is
// sized by the count.
TEST_F(Delete, CraftedCountsLeaveTheLog)
{
  const std::vector<Sounding> s = East(20, -10.0, 1.0);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"count beyond the file", Log(s, {.count = 2000000000})},
      {"negative count", Log(s, {.count = -1})},
      {"version 10", Log(s, {.version = 10})},
  };
  for (const auto& c : cases) {
    Plant("21030500.dqu", c.bytes);
    U_DATAFILEMNG_vSetCursor(kLat, kLon, 10.0);
    DataFileMng.dLoadLatMin = kLat - 0.01, DataFileMng.dLoadLatMax = kLat + 0.01;
    DataFileMng.dLoadLongMin = kLon - 0.01, DataFileMng.dLoadLongMax = kLon + 0.01;
    const S32 removed = U_DATAFILEMNG_s32DeleteDataFromFile("21030500.dqu");
    if (c.bytes[0] == 10) {
      EXPECT_EQ(9, removed) << c.what;  // a version 10 log keeps its 20-byte records
      EXPECT_EQ(56u + 11u * 20u, ReadBytes(Internal() + "/21030500.dqu").size());
    } else {
      EXPECT_EQ(0, removed) << c.what;
      EXPECT_EQ(c.bytes, ReadBytes(Internal() + "/21030500.dqu")) << c.what;
    }
  }
}

// A power cut at every byte and file operation of a dated log's rewrite and of the active
// log's: after the restart the old log or the edited one is there, whole.
TEST_F(Delete, PowerCuts)
{
  const std::vector<Sounding> s = East(12, -6.0, 1.0), recorded = East(3, -8.0, 4.0);
  const Bytes before = Log(s);
  auto setUp = [&] {
    Shell("rm -rf " + Internal() + " && mkdir -p " + Internal());
    U_DATAFILEMNG_vInit();
    Plant("21030500.dqu", before);
    ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
    for (const Sounding& p : recorded)
      ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(p.lat, p.lon, p.dpt, p.hard, p.weed));
    U_DATAFILEMNG_bLoadAddData(kLat, kLon);
  };
  auto cost = [](auto f) {
    H_SAFEFILE_lCutPowerAfterForTest(1L << 40);
    f();
    return (1L << 40) - H_SAFEFILE_lCutPowerAfterForTest(-1);
  };
  setUp();
  const long active = cost([] { U_DATAFILEMNG_s32DeleteDataFromActiveLog(kLat, kLon, 10.0); });
  setUp();
  const Bytes activeBefore = ReadBytes(Internal() + "/actvelog.dqu");
  const long total = cost([] { U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10.0); });
  const Bytes edited = ReadBytes(Internal() + "/21030500.dqu"), activeEdited = ReadBytes(Internal() + "/actvelog.dqu");
  ASSERT_EQ(64u + 3u * 32u, edited.size());
  ASSERT_EQ(64u + 1u * 32u, activeEdited.size());
  // every unit near the ends of the two rewrites (syncs, renames), every fifth byte between
  std::vector<long> cuts;
  for (long n = 0; n <= total; n++)
    if (n < 12 || labs(n - active) < 12 || total - n < 16 || n % 5 == 0) cuts.push_back(n);
  for (long n : cuts) {
    setUp();
    H_SAFEFILE_lCutPowerAfterForTest(n);
    U_DATAFILEMNG_s32DeleteData(kLat, kLon, 10.0);
    H_SAFEFILE_lCutPowerAfterForTest(-1);
    const Bytes d = ReadBytes(Internal() + "/21030500.dqu"), a = ReadBytes(Internal() + "/actvelog.dqu");
    EXPECT_TRUE(d == before || d == edited) << "cut after " << n << " of " << total;
    // the active log's times differ from run to run: its records' places tell
    EXPECT_TRUE(Places(a) == Places(activeBefore) || Places(a) == Places(activeEdited))
        << "cut after " << n << " of " << total;
    U_DATAFILEMNG_vInit();  // the restart clears what the cut left
    for (const std::string& name : List(Internal())) EXPECT_FALSE(H_SAFEFILE_bIsNewFileName(name.c_str())) << n;
    if (HasFailure()) break;
  }
}

}  // namespace
