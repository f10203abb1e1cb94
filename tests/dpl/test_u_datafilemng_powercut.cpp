// Power cuts, with the power-safe writer's budget cut at every byte and file operation of a
// transfer, a move to a card, an index save and the recording of soundings: after a restart
// every sounding is in the active log or a dated log, and no dated log or index is torn.
#include <set>

#include "dpl_fixture.h"

using namespace dpl_test;

namespace {


// Whole dated logs and the soundings of the active logs and dated logs of the directories.
struct Found {
  std::multiset<double> lats;
  std::vector<Bytes> dated;
};

Found Look(const std::vector<std::string>& dirs, const std::string& when)
{
  Found f;
  for (const std::string& dir : dirs) {
    for (const std::string& n : List(dir)) {
      const Bytes b = ReadBytes(dir + "/" + n);
      if (n == "actvelog.dqu") {
        for (const Sounding& s : Records(b)) f.lats.insert(s.lat);
        continue;
      }
      if (!U_DQFORMAT_bIsDatedLogName(n.c_str())) continue;
      EXPECT_GE(b.size(), 64u) << when << ": " << n;
      if (b.size() < 64) continue;
      DQLOG_HEADER h;
      U_DQFORMAT_vGetHeader(b.data(), &h);
      EXPECT_TRUE(U_DQFORMAT_bHeaderValid(&h)) << when << ": " << n;
      EXPECT_EQ(64u + 32u * (size_t)h.s32Data, b.size()) << when << ": " << n;
      for (const Sounding& s : Records(b)) f.lats.insert(s.lat);
      f.dated.push_back(b);
    }
  }
  return f;
}

void ExpectAll(const Found& f, const std::vector<Sounding>& t, const std::string& when)
{
  for (const Sounding& s : t) EXPECT_GT(f.lats.count(s.lat), 0u) << when << ": " << s.lat;
}

// The units of the budget one call spends.
template <typename F>
long Cost(F&& f)
{
  H_SAFEFILE_lCutPowerAfterForTest(1L << 40);
  f();
  return (1L << 40) - H_SAFEFILE_lCutPowerAfterForTest(-1);
}

class PowerCut : public Store {
 protected:
  static void Fresh()
  {
    Shell("rm -rf " + Internal() + " && mkdir -p " + Internal());
    U_DATAFILEMNG_vInit();
  }
  // The power comes back and the unit starts again.
  static void Restart()
  {
    H_SAFEFILE_lCutPowerAfterForTest(-1);
    U_DATAFILEMNG_vInit();
  }
};

TEST_F(PowerCut, Transfer)
{
  const std::vector<Sounding> t = Track(10, 57.0);
  const Bytes active = Log(t, {.hasBB = 0, .count = 0});
  Fresh();
  WriteBytes(Internal() + "/actvelog.dqu", active);
  const long total = Cost([] { U_DATAFILEMNG_bCheckTransferLog(); });
  ASSERT_GT(total, 384);
  for (long n = 0; n <= total; n++) {
    Fresh();
    WriteBytes(Internal() + "/actvelog.dqu", active);
    H_SAFEFILE_lCutPowerAfterForTest(n);
    U_DATAFILEMNG_bCheckTransferLog();
    const std::string when = "cut after " + std::to_string(n) + " of " + std::to_string(total);
    ExpectAll(Look({Internal()}, when), t, when);
    Restart();
    const Found after = Look({Internal()}, when + ", restarted");
    ExpectAll(after, t, when + ", restarted");
    ASSERT_FALSE(after.dated.empty()) << when;
    EXPECT_FALSE(Exists(Internal() + "/actvelog.dqu")) << when;
    for (const std::string& name : List(Internal())) EXPECT_FALSE(H_SAFEFILE_bIsNewFileName(name.c_str())) << when;
    if (HasFailure()) break;
  }
}

TEST_F(PowerCut, MoveToCard)
{
  InsertCard(0);
  const std::vector<Bytes> logs = {Log(Track(40, 57.0)), Log(Track(30, 58.0))};
  const std::vector<std::string> names = {Today() + "00.dqu", "20010100.dqu"};
  auto plant = [&] {
    Fresh();
    Shell("rm -rf " + CardData(0) + " && mkdir -p " + CardData(0));
    for (size_t i = 0; i < logs.size(); i++) WriteBytes(Internal() + "/" + names[i], logs[i]);
    WriteBytes(CardData(0) + "/20010100.dqu", Log(Track(2, 59.0)));
    U_DATAFILEMNG_vSetActiveLogPath(0);
    U_DATAFILEMNG_vFindNextSequence("/mnt/mmc0/dqdata/");
  };
  plant();
  const long total = Cost([] { U_DATAFILEMNG_vMoveFilesToMMC(); });
  ASSERT_GT(total, (long)(logs[0].size() + logs[1].size()));
  std::vector<long> cuts;
  for (long n = 0; n <= total; n += (n < 40 || total - n < 80) ? 1 : 37) cuts.push_back(n);
  for (long n : cuts) {
    plant();
    H_SAFEFILE_lCutPowerAfterForTest(n);
    U_DATAFILEMNG_vMoveFilesToMMC();
    Restart();
    U_DATAFILEMNG_vSetActiveLogPath(0);  // choosing the card again clears its new files
    const std::string when = "cut after " + std::to_string(n) + " of " + std::to_string(total);
    const Found f = Look({Internal(), CardData(0)}, when);
    for (const Bytes& log : logs) EXPECT_NE(f.dated.end(), std::find(f.dated.begin(), f.dated.end(), log)) << when;
    for (const std::string& dir : {Internal(), CardData(0)})
      for (const std::string& name : List(dir)) EXPECT_FALSE(H_SAFEFILE_bIsNewFileName(name.c_str())) << when;
    if (HasFailure()) break;
  }
  RemoveCard(0);
}

TEST_F(PowerCut, IndexSave)
{
  Fresh();
  for (int i = 0; i < 3; i++) WriteBytes(Internal() + "/2103050" + std::to_string(i) + ".dqu", Log(Track(2, 50.0 + i)));
  U_DATAFILEMNG_vManageIndex();
  const Bytes old = ReadBytes(Internal() + "/index.dqi");
  ASSERT_EQ(124u, old.size());
  WriteBytes(Internal() + "/21030509.dqu", Log(Track(2, 60.0)));
  auto oldIndexLoaded = [&] {
    WriteBytes(Internal() + "/index.dqi", old);
    U_DATAFILEMNG_vInit();
    ASSERT_TRUE(U_DATAFILEMNG_bLoadIndex());
  };
  oldIndexLoaded();
  const long total = Cost([] { U_DATAFILEMNG_vSyncIndex(); });
  const Bytes added = ReadBytes(Internal() + "/index.dqi");
  ASSERT_EQ(164u, added.size());
  for (long n = 0; n <= total; n++) {
    oldIndexLoaded();
    H_SAFEFILE_lCutPowerAfterForTest(n);
    U_DATAFILEMNG_vSyncIndex();
    Restart();
    const Bytes seen = ReadBytes(Internal() + "/index.dqi");
    EXPECT_TRUE(seen == old || seen == added) << "cut after " << n << " of " << total << ": " << seen.size();
    U_DATAFILEMNG_vManageIndex();
    EXPECT_EQ(4, DataFileMng_Index.s32IndexSize) << n;
    EXPECT_EQ(added, ReadBytes(Internal() + "/index.dqi")) << n;
    EXPECT_FALSE(Exists(Internal() + "/index.dqi.new")) << n;
    if (HasFailure()) break;
  }
}

// Recording: every sounding whose append returned TRUE is found after the restart; a record
// cut while being written costs only itself.
TEST_F(PowerCut, Recording)
{
  const std::vector<Sounding> t = Track(5, 56.0);
  Fresh();
  ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
  const long total = Cost([&] {
    for (const Sounding& s : t) U_DATAFILEMNG_bAddPointToActiveLog(s.lat, s.lon, s.dpt, s.hard, s.weed);
  });
  for (long n = 0; n <= total; n++) {
    Fresh();
    ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
    H_SAFEFILE_lCutPowerAfterForTest(n);
    std::vector<Sounding> kept;
    for (const Sounding& s : t)
      if (U_DATAFILEMNG_bAddPointToActiveLog(s.lat, s.lon, s.dpt, s.hard, s.weed)) kept.push_back(s);
    Restart();
    const std::string when = "cut after " + std::to_string(n) + " of " + std::to_string(total);
    const Found f = Look({Internal()}, when);
    ExpectAll(f, kept, when);
    // beyond those only the record being written when the power went, synced or not
    EXPECT_LE(f.lats.size(), kept.size() + 1) << when;
    if (HasFailure()) break;
  }
}

}  // namespace
