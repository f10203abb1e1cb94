// The sounding store: the active log's bytes, dated logs and their names, sequence numbers,
// capacity, options, moving logs to cards, and a transfer that cannot be made.
#include <math.h>
#include <stdlib.h>

#include "dpl_fixture.h"
#include "h_database.h"

using namespace dpl_test;

namespace {

// Follows soundings from the active log into dated logs, on internal storage and on cards, by
// reading back the files the store writes. A start creates the active log, added points grow it,
// and a transfer turns it into a dated log named by its start date and a two-digit hexadecimal
// sequence. The tests share the store's global state, which the fixture sets up for each one, and
// also check its counters and arrays directly. A recurring rule is that no stored log is lost or
// replaced, even when a transfer or a move fails.
const std::string kActive = "/actvelog.dqu";


// Returns nothing because ASSERT_TRUE needs a void function; a failure ends this helper but not
// the calling test.
void Append(const std::vector<Sounding>& t)
{
  for (const Sounding& s : t) ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(s.lat, s.lon, s.dpt, s.hard, s.weed));
}

// The dated logs of a directory.
std::vector<std::string> Dated(const std::string& dir)
{
  // Goes by the store's own test of a name, so the active log and files with other names are left
  // out.
  std::vector<std::string> out;
  for (const std::string& n : List(dir))
    if (U_DQFORMAT_bIsDatedLogName(n.c_str())) out.push_back(n);
  return out;
}

class ActiveLog : public Store {};

TEST_F(ActiveLog, NewLogAndTenSoundingsGiveADatedLog)
{
  H_DATABASE_bUpdateEverythingU32(FCC("SSWA"), 1, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
  // Set before the start, because the new log's sub-header already carries it: 3 becomes
  // 10^(3/10), about 1.995.
  U_DATAFILEMNG_vSetBTGain(3);
  // The start stamp must lie between this time and the one read after the start, as the exact
  // second is not known.
  const uint32_t before = (uint32_t)time(nullptr);
  ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
  Bytes b = ReadBytes(Internal() + kActive);
  // 56 bytes of header and 8 of sub-header; soundings follow from byte 64.
  ASSERT_EQ(64u, b.size());
  EXPECT_EQ(11u, Get32(b, 0));
  EXPECT_GE(Get32(b, 4), before);
  EXPECT_LE(Get32(b, 4), (uint32_t)time(nullptr));
  EXPECT_EQ(10u, Get32(b, 8));
  EXPECT_EQ(0u, Get32(b, 12));
  for (size_t at = 16; at < 56; at += 4) EXPECT_EQ(0u, Get32(b, at)) << at;  // box, check value, count
  EXPECT_EQ((Bytes{1, 0, 0, 7}), Bytes(b.begin() + 56, b.begin() + 60));
  EXPECT_NEAR(1.995, GetF(b, 60), 1e-3);
  EXPECT_EQ(0644u, ModeOf(Internal() + kActive));
  EXPECT_EQ(0755u, ModeOf(Internal()));

  const std::vector<Sounding> t = Track(10);
  Append(t);
  b = ReadBytes(Internal() + kActive);
  // Ten records of 32 bytes each.
  ASSERT_EQ(64u + 320u, b.size());
  const std::vector<Sounding> got = Records(b);
  for (int i = 0; i < 10; i++) {
    EXPECT_EQ(t[i].lat, got[i].lat);
    EXPECT_EQ(t[i].lon, got[i].lon);
    EXPECT_EQ(t[i].dpt, got[i].dpt);
    EXPECT_EQ(t[i].hard, got[i].hard);
    EXPECT_EQ(t[i].weed, got[i].weed);
    EXPECT_EQ(DataFileMng.u32ActiveLogTimeStampms[i], got[i].ms);
  }
  EXPECT_TRUE(DataFileMng.bHasNewData);

  ASSERT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
  EXPECT_FALSE(Exists(Internal() + kActive));
  // The sequence starts at 00, and the date comes from the start stamp in the header, not from the
  // time of the transfer.
  const std::string name = DateText(Get32(b, 4)) + "00.dqu";
  ASSERT_EQ(std::vector<std::string>{name}, Dated(Internal()));
  const Bytes d = ReadBytes(Internal() + "/" + name);
  ASSERT_EQ(b.size(), d.size());
  EXPECT_EQ(Bytes(b.begin() + 56, b.end()), Bytes(d.begin() + 56, d.end()));  // sub-header and records
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), Bytes(d.begin(), d.begin() + 12));  // version, start, 10
  // The transfer sets this field from 0 to 1 and fills in the box and the count, which stay zero
  // while the log is active.
  EXPECT_EQ(1u, Get32(d, 12));
  // The box takes the latitudes of the last and the first sounding, then the longitudes of the
  // first and the last. This mixed order is part of the file format.
  EXPECT_EQ(t[9].lat, GetD(d, 16));
  EXPECT_EQ(t[0].lat, GetD(d, 24));
  EXPECT_EQ(t[0].lon, GetD(d, 32));
  EXPECT_EQ(t[9].lon, GetD(d, 40));
  EXPECT_EQ(10u, Get32(d, 52));
  EXPECT_EQ(0644u, ModeOf(Internal() + "/" + name));
  EXPECT_TRUE(U_DATAFILEMNG_bLoadBBoxFromFile(name.c_str(), 0));  // a reader accepts it
  EXPECT_EQ(1, U_DATAFILEMNG_s32GetNextSequence());
}

// The name carries the local date of the log's start, not of its stop, in a zone far from UTC.
TEST_F(ActiveLog, DatedNameIsTheLocalDateOfTheStart)
{
  const char* tz = getenv("TZ");
  // Copies the text, since setenv may invalidate what getenv returned; afterwards the pointer just
  // tells whether the variable was set at all.
  const std::string saved = tz ? tz : "";
  // In these zone strings the sign is reversed: XYZ-14 is 14 hours ahead of UTC and XYZ+11 is 11
  // hours behind. 20:00 UTC is thus 10:00 on the next day in the first and 09:00 on the same day
  // in the second.
  const struct {
    const char* zone;
    uint32_t ts;
    const char* name;
  } cases[] = {
      {"XYZ-14", 1614888000, "21030500.dqu"},  // 20:00 UTC on the 4th is the 5th there
      {"XYZ+11", 1614888000, "21030400.dqu"},
      {"UTC0", 959817600, "100060100.dqu"},  // the year 2000 is written "100"
  };
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    // Makes the C library take up the changed variable before dates are worked out.
    tzset();
    // Emptied for each case, so that the one dated log found is its own.
    Shell("rm -rf " + Internal() + " && mkdir -p " + Internal());
    // Written by hand to choose the start stamp, with no box and a zero count, as in a log still
    // active.
    WriteBytes(Internal() + kActive, Log(Track(3), {.ts = c.ts, .hasBB = 0, .count = 0}));
    EXPECT_TRUE(U_DATAFILEMNG_bCheckTransferLog()) << c.zone;
    EXPECT_EQ(std::vector<std::string>{c.name}, Dated(Internal())) << c.zone;
  }
  tz ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  tzset();
}

TEST_F(ActiveLog, HeaderOnlyLogIsRemovedWithoutADatedLog)
{
  ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
  ASSERT_EQ(64, SizeOf(Internal() + kActive));
  EXPECT_FALSE(U_DATAFILEMNG_bCheckTransferLog());
  EXPECT_FALSE(Exists(Internal() + kActive));
  EXPECT_TRUE(Dated(Internal()).empty());
  EXPECT_FALSE(U_DATAFILEMNG_bCheckTransferLog());  // none at all
  // a header cut short is not a log either: no dated log from it, and the next start replaces it
  WriteBytes(Internal() + kActive, Bytes(40, 1));
  // 40 bytes are fewer than the 64 of a complete header and sub-header.
  EXPECT_FALSE(U_DATAFILEMNG_bCheckTransferLog());
  ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
  EXPECT_EQ(64, SizeOf(Internal() + kActive));
}

TEST_F(ActiveLog, SequencesCountOnThroughTransfersAndRestarts)
{
  const std::string today = Today();
  Shell("mkdir -p " + Internal());
  for (const char* seq : {"0A", "03"}) WriteBytes(Internal() + "/" + today + seq + ".dqu", Log(Track(2)));
  // Its 7F is higher than today's 0A but must not count, since sequences run per day.
  WriteBytes(Internal() + "/" + DateText(time(nullptr) - 86400 * 3) + "7F.dqu", Log(Track(2)));  // another day
  U_DATAFILEMNG_vFindNextSequence("/usr/korvel/dqdata");
  // One above the highest of the day, in hexadecimal; the gaps below 0A are not filled.
  EXPECT_EQ(0x0B, U_DATAFILEMNG_s32GetNextSequence());
  // The date given is not that of the counted logs, so the sequence falls back to 0.
  U_DATAFILEMNG_vVerifyNextSequence("/usr/korvel/dqdata", "990101");
  EXPECT_EQ(0, U_DATAFILEMNG_s32GetNextSequence());

  // The counter stands at 0 here, yet the first round must deliver 0B: the sequence is found again
  // from the stored names.
  for (int round = 0; round < 2; round++) {
    ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
    Append(Track(2));
    ASSERT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
  }
  EXPECT_TRUE(Exists(Internal() + "/" + today + "0B.dqu"));
  EXPECT_TRUE(Exists(Internal() + "/" + today + "0C.dqu"));
  U_DATAFILEMNG_vInit();  // a restart scans again
  EXPECT_EQ(0x0D, U_DATAFILEMNG_s32GetNextSequence());
}

// All 256 names of the day taken: the transfer fails and keeps the active log, whose soundings
// the next start carries on and the next good transfer delivers.
TEST_F(ActiveLog, FailedTransferKeepsTheActiveLogForTheNextStart)
{
  const std::string today = Today();
  ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
  const std::vector<Sounding> first = Track(4), second = Track(3, 58.0, 12.0);
  Append(first);
  char seq[8];
  for (int i = 0; i <= 0xFF; i++) {
    snprintf(seq, sizeof seq, "%02X", i);
    // Empty files are enough, because what blocks the transfer is the name.
    WriteBytes(Internal() + "/" + today + seq + ".dqu", {});
  }
  const auto taken = Snapshot(Internal());
  EXPECT_FALSE(U_DATAFILEMNG_bCheckTransferLog());
  ASSERT_TRUE(Exists(Internal() + kActive));
  ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());  // fails again and carries the log on
  // The arrays start empty although the file still holds the first four soundings; the index
  // counts from this start on.
  EXPECT_EQ(0, DataFileMng.s32ActiveLogIndex);
  Append(second);
  const auto now = Snapshot(Internal());
  for (const auto& [n, bytes] : taken) {
    // The active log is in the first snapshot too, but it has grown by three soundings since.
    if (n != kActive.substr(1)) {
      EXPECT_EQ(bytes, now.at(n)) << n;  // no stored file was touched
    }
  }
  std::vector<Sounding> all = first;
  all.insert(all.end(), second.begin(), second.end());
  // Four old and three new soundings in one file, the old ones first.
  ASSERT_EQ(all.size(), Records(now.at(kActive.substr(1))).size());

  // Frees the names of the day; the active log does not match the pattern and stays.
  Shell("rm " + Internal() + "/" + today + "*.dqu");
  ASSERT_TRUE(U_DATAFILEMNG_bCheckTransferLog());
  const std::vector<std::string> dated = Dated(Internal());
  ASSERT_EQ(1u, dated.size());
  const std::vector<Sounding> got = Records(ReadBytes(Internal() + "/" + dated[0]));
  ASSERT_EQ(all.size(), got.size());
  for (size_t i = 0; i < all.size(); i++) EXPECT_EQ(all[i].lat, got[i].lat) << i;
}

TEST_F(ActiveLog, FullLogStartsANewOne)
{
  // no active file: the arrays fill without 36000 synced writes
  for (int i = 0; i < DATAFILEMNG_ACTIVE_MAX; i++)
    ASSERT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(50.0, 10.0 + i * 1e-5, 5.0f, -1.0f, -1.0f));
  EXPECT_EQ(DATAFILEMNG_ACTIVE_MAX, DataFileMng.s32ActiveLogIndex);
  EXPECT_EQ(10.0 + 35999 * 1e-5, DataFileMng.dActiveLogLong[35999]);
  // Holding 36000 points does not restart the log yet; the next point does.
  EXPECT_FALSE(DataFileMng.bActiveLogRestarted);
  // This point triggers the restart and is lost, although the call returns TRUE. The flag tells
  // the caller, and the point after it becomes the first of the new log.
  EXPECT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(51.0, 11.0, 6.0f, -1.0f, -1.0f));
  EXPECT_TRUE(DataFileMng.bActiveLogRestarted);
  EXPECT_EQ(0, DataFileMng.s32ActiveLogIndex);
  EXPECT_EQ(64, SizeOf(Internal() + kActive));  // nothing stored
  EXPECT_TRUE(U_DATAFILEMNG_bAddPointToActiveLog(52.0, 12.0, 7.0f, -1.0f, -1.0f));
  EXPECT_EQ(1, DataFileMng.s32ActiveLogIndex);
  EXPECT_EQ(52.0, DataFileMng.dActiveLogLat[0]);
  EXPECT_EQ(64 + 32, SizeOf(Internal() + kActive));
}

TEST_F(ActiveLog, Options)
{
  // The gain is 10 to the power of db/10, so -10 gives 0.1.
  const struct {
    S32 db;
    float gain;
  } gains[] = {{3, 1.995f}, {0, 1.0f}, {-10, 0.1f}};
  for (const auto& g : gains) {
    U_DATAFILEMNG_vSetBTGain(g.db);
    EXPECT_NEAR(g.gain, DataFileMng.fBTGain, 1e-3) << g.db;
  }
  U_DATAFILEMNG_vSetBTDataType(2);
  EXPECT_EQ(DataFileMng.fActiveLogWeed, DataFileMng.pfActiveLogBT);
  // 5 is no valid type: the selector and the array pointer both stay as 2 left them.
  U_DATAFILEMNG_vSetBTDataType(5);
  EXPECT_EQ(2, DataFileMng.s32BTDataSelector);
  EXPECT_EQ(DataFileMng.fActiveLogWeed, DataFileMng.pfActiveLogBT);
  U_DATAFILEMNG_vSetBTDataType(0);
  EXPECT_EQ(0, DataFileMng.s32BTDataSelector);
  EXPECT_EQ(DataFileMng.fActiveLogHardness, DataFileMng.pfActiveLogBT);
  EXPECT_EQ(1, U_DATAFILEMNG_s32GetSavedDataInSec());
  DataFileMng.s32AddDataSize = 20 * 7;
  Append(Track(2));
  // Two soundings in the active log, 140 / 20 = 7 s of added data, and the one second that is
  // counted even for an empty store.
  EXPECT_EQ(2 + 7 + 1, U_DATAFILEMNG_s32GetSavedDataInSec());
  U_DATAFILEMNG_vClearAllData();
  EXPECT_EQ(1, U_DATAFILEMNG_s32GetSavedDataInSec());
}

TEST_F(ActiveLog, LeftoverNewFilesGoAtStart)
{
  Shell("mkdir -p " + Internal());
  WriteBytes(Internal() + "/actvelog.dqu.new", Bytes(100, 1));
  // A leftover goes even when its finished log lies beside it, and that log stays untouched.
  WriteBytes(Internal() + "/21030500.dqu.new", Bytes(100, 1));
  WriteBytes(Internal() + "/21030500.dqu", Log(Track(2)));
  U_DATAFILEMNG_vInit();
  EXPECT_EQ(std::vector<std::string>{"21030500.dqu"}, List(Internal()));
}

// ---- Cards ----

class Cards : public Store {
 protected:
  void TearDown() override
  {
    RemoveCard(0);
    Store::TearDown();
  }
  // Selects the card as the task does: data directory, then its next sequence.
  static void Select(int slot)
  {
    // The path comes first, because choosing it can turn an active log on the card into a dated
    // one, which the scan for the next sequence must see.
    U_DATAFILEMNG_vSetActiveLogPath(slot);
    char path[32];
    snprintf(path, sizeof path, "/mnt/mmc%d/dqdata/", slot);
    U_DATAFILEMNG_vFindNextSequence(path);
  }
};

TEST_F(Cards, InternalLogsMoveToTheCard)
{
  InsertCard(0);
  // Together with 20020200.dqu these are the four cases of a move: a name of today, an older dated
  // name the card has already, a name that is no date, and a free dated name.
  const std::string today = Today(), old = "20010100.dqu", odd = "trip.dqu";
  Shell("mkdir -p " + Internal() + " " + CardData(0));
  WriteBytes(CardData(0) + "/" + today + "00.dqu", Log(Track(1)));
  WriteBytes(CardData(0) + "/" + today + "01.dqu", Log(Track(1)));
  WriteBytes(CardData(0) + "/20010100.dqu", Log(Track(5)));  // a name the card holds already
  const std::map<std::string, Bytes> internal = {
      {today + "00.dqu", Log(Track(3))}, {old, Log(Track(4))}, {odd, Log(Track(6))}, {"20020200.dqu", Log(Track(2))}};
  for (const auto& [n, bytes] : internal) WriteBytes(Internal() + "/" + n, bytes);
  const auto cardBefore = Snapshot(CardData(0));
  Select(0);
  // The card holds 00 and 01 of today, so 2 is next.
  EXPECT_EQ(2, U_DATAFILEMNG_s32GetNextSequence());
  EXPECT_EQ("/mnt/mmc0/dqdata/", std::string(DataFileMng.cBasePath));
  EXPECT_EQ("/mnt/mmc0/dqsocial/", std::string(SocialDataMng.cBasePath));
  U_DATAFILEMNG_vMoveFilesToMMC();
  EXPECT_TRUE(Dated(Internal()).empty());
  const auto card = Snapshot(CardData(0));
  for (const auto& [n, bytes] : cardBefore) EXPECT_EQ(bytes, card.at(n)) << n;  // nothing replaced
  // Today's log gets the next free number, 02, and the older one goes from 00 to 01 of its own
  // day; names not taken stay as they are.
  EXPECT_EQ(internal.at(today + "00.dqu"), card.at(today + "02.dqu"));
  EXPECT_EQ(internal.at(old), card.at("20010101.dqu"));
  EXPECT_EQ(internal.at(odd), card.at(odd));
  EXPECT_EQ(internal.at("20020200.dqu"), card.at("20020200.dqu"));
  // Three files before and four moved make seven, so nothing is lost and nothing extra is left
  // behind.
  EXPECT_EQ(cardBefore.size() + internal.size(), card.size());
  EXPECT_EQ(3, U_DATAFILEMNG_s32GetNextSequence());
  for (const char* n : {"20010101.dqu", "trip.dqu"}) EXPECT_EQ(0644u, ModeOf(CardData(0) + "/" + n)) << n;
}

TEST_F(Cards, ProtectedCardTakesNothing)
{
  InsertCard(0, true);
  Shell("mkdir -p " + Internal() + " " + CardData(0));
  WriteBytes(Internal() + "/21030500.dqu", Log(Track(3)));
  WriteBytes(CardData(0) + "/21030500.dqu", Log(Track(1)));
  const auto internal = Snapshot(Internal()), card = Snapshot(CardData(0));
  Select(0);
  U_DATAFILEMNG_vMoveFilesToMMC();
  EXPECT_FALSE(U_DATAFILEMNG_bStartNewLog());  // no active log can be made there either
  // A move that fails must leave the source in place; deleting it without a copy on the card would
  // lose the log.
  EXPECT_EQ(internal, Snapshot(Internal()));
  EXPECT_EQ(card, Snapshot(CardData(0)));
}

// An active log found on a newly chosen card becomes a dated log there.
TEST_F(Cards, ActiveLogOnTheCardIsTransferred)
{
  InsertCard(0);
  Shell("mkdir -p " + CardData(0));
  WriteBytes(CardData(0) + kActive, Log(Track(5), {.hasBB = 0, .count = 0}));
  // No transfer is called here: choosing the card does it.
  Select(0);
  EXPECT_FALSE(Exists(CardData(0) + kActive));
  EXPECT_EQ(std::vector<std::string>{DateText(1614888000) + "00.dqu"}, Dated(CardData(0)));
}

TEST_F(Cards, RemoveAllInternalFilesLeavesTheActiveLog)
{
  ASSERT_TRUE(U_DATAFILEMNG_bStartNewLog());
  Append(Track(2));
  WriteBytes(Internal() + "/21030500.dqu", Log(Track(3)));
  WriteBytes(Internal() + "/notes.txt", {1});
  U_DATAFILEMNG_vRemoveAllInternalFiles();
  // Just the dated log goes; the log being recorded and files of other kinds stay.
  EXPECT_EQ((std::vector<std::string>{"actvelog.dqu", "notes.txt"}), List(Internal()));
}

}  // namespace
