// Sonar recording files on a card: the header, ping records and index entries byte by byte,
// the recording's number, the filed beams, and the ways a recording ends early.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "card_contents.h"
#include "card_fixture.h"
#include "card_task_fixture.h"
#include "dd_sd.h"
#include "h_database.h"
#include "t_mmc_message.h"
#include "t_mmc_record.h"
#include "t_view_review.h"
#include "u_wstring.h"

using namespace card_test;

namespace {

unsigned Be32(const std::vector<unsigned char>& b, size_t at)
{
  return (unsigned)b[at] << 24 | (unsigned)b[at + 1] << 16 | (unsigned)b[at + 2] << 8 | b[at + 3];
}

bool Exists(const std::string& board) { return std::filesystem::exists(Real(board)); }

struct Ping {
  PING_DESCRIPTOR d = {};
  std::vector<U8> samples;
  Ping(BEAM beam, U32 ms, U32 n = 100, U8 transducer = 1) : samples(n)
  {
    for (U32 i = 0; i < n; i++) samples[i] = (U8)(i + beam);
    d.Beam = beam;
    d.u8Transducer = transducer;
    d.u32TimeStampMilliSeconds = ms;
    d.u32NumberOfSamples = n;
    d.pu8RawSonarData = samples.data();
    d.u32TransmitFrequencyHertz = 200000;
    d.u32SamplePeriodMicroSeconds = 26;
    d.u8TransmitCycles = 12;
    d.u8TransmitPower = 3;
    d.u8NoiseLevel = 4;
    d.u8PeakNoiseLevel = 9;
    d.Location.s32LongitudeMM = -1234567;
    d.Location.s32LatitudeMM = 7654321;
    d.u32PPIPositionInfo = 0xFFFFFFFF;
  }
};

// A card in slot 0, mounted as the card task mounts it (writable), and none in slot 1.
void InsertCard()
{
  namespace fs = std::filesystem;
  const std::string root = HP_Root();
  DD_SD_vUmount(0);
  fs::remove_all(root + "/dev/mmcblk0p1");
  const std::string entry = root + "/sys/class/mmc_host/mmc0/mmc0:0001";
  fs::create_directories(entry + "/block/mmcblk0");
  fs::create_directories(root + "/dev/mmcblk0p1");
  WriteBytes("/sys/class/mmc_host/mmc0/mmc0:0001/cid", {'0', '1', '\n'});
  WriteBytes("/sys/class/mmc_host/mmc0/mmc0:0001/type", {'S', 'D', '\n'});
  WriteBytes("/dev/mmcblk0", {});
  ASSERT_TRUE(DD_SD_bInitCard(0));
  Announce(0, true);
  Announce(1, false);
}

class Recorder : public ::testing::Test {
 protected:
  void SetUp() override
  {
    FreshCards();
    InsertCard();
    for (FOURCHARID k : {FCC("SFSR"), FCC("CSRE"), FCC("SCFE"), FCC("SCFT"), FCC("YDIF"), FCC("YSIF"), FCC("YCIE"),
                         FCC("YCJE"), FCC("IHDG"), FCC("IHDC"), FCC("ISPD"), FCC("IDEP"), FCC("SLNG"), FCC("CSBP"),
                         FCC("KHZA"), FCC("KHZB")})
      H_DATABASE_vDeleteEntry(k);
    U_WSTRING_vUpdateCurrentLanguage();
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), 590, P_NORMAL);
  }
  void TearDown() override { T_MMC_vCloseSonarMMCFiles(TRUE); }
};

}  // namespace

TEST_F(Recorder, HeaderRecordsAndIndexesAreWrittenByteByByte)
{
  H_DATABASE_bUpdateValueFloat(FCC("IHDG"), 123.4f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("ISPD"), 2.5f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("IDEP"), 6.25f, P_NORMAL);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  EXPECT_STREQ(T_MMC_pcRecordingFolder(), "/mnt/mmc0/RECORD/R00001");
  Ping a(1, 5000), b(1, 5040, 60), low(0, 5100, 30);
  T_MMC_vSaveRawDataToMMC(&a.d);
  T_MMC_vSaveRawDataToMMC(&b.d);
  T_MMC_vSaveRawDataToMMC(&low.d);
  // The recording view's figures: periods of the reference beam (1), bytes of every beam.
  struct Item {
    FOURCHARID key;
    U32 value;
  };
  for (const Item& i : std::vector<Item>{{FCC("CRCP"), 40}, {FCC("CRAV"), 40}, {FCC("CRTS"), 40}, {FCC("CRPB"), 132},
                                         {FCC("CRBS"), 172 + 132 + 102}}) {
    U32 v = 0;
    H_DATABASE_bFetchU32(i.key, &v, nullptr, nullptr);
    EXPECT_EQ(v, i.value) << FCC_cChar(i.key, 0) << FCC_cChar(i.key, 1) << FCC_cChar(i.key, 2) << FCC_cChar(i.key, 3);
  }
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_STREQ(T_MMC_pcRecordingFolder(), "");

  const std::vector<unsigned char> h = Contents("/mnt/mmc0/RECORD/R00001.DAT");
  ASSERT_EQ(h.size(), 64u);
  EXPECT_EQ(h[0], 0xC1);
  EXPECT_EQ(Be32(h, 4), 590u);
  EXPECT_STREQ((const char*)h.data() + 32, "R00001.SON");
  EXPECT_EQ(Be32(h, 44), 3u) << "pings of all beams";
  EXPECT_EQ(Be32(h, 48), 100u) << "the last ping's time stamp";
  EXPECT_EQ(Be32(h, 52), 72u + 30) << "the last ping's record";
  EXPECT_EQ(Be32(h, 56), 40u) << "the second ping's time stamp";
  EXPECT_EQ(Be32(h, 60) & 0x1F, 0x3u);

  const std::vector<unsigned char> r = Contents("/mnt/mmc0/RECORD/R00001/B001.SON");
  ASSERT_EQ(r.size(), 72u + 100 + 72 + 60);
  const std::vector<unsigned char> head(r.begin(), r.begin() + 4);
  EXPECT_EQ(head, (std::vector<unsigned char>{0xC0, 0xDE, 0xAB, 0x21}));
  struct Field {
    size_t at;
    unsigned char tag;
    unsigned value;
  };
  for (const Field& f : std::vector<Field>{{4, 0x80, 0}, {9, 0x81, 0}, {14, 0x82, (unsigned)-1234567},
                                           {19, 0x83, 7654321}, {24, 0x84, 0x104D2}, {29, 0x85, 0x10019},
                                           {34, 0x86, 0xFFFFFFFF}, {39, 0x87, 62}, {48, 0x92, 200000},
                                           {57, 0x95, 26}, {66, 0xA0, 100}}) {
    EXPECT_EQ(r[f.at], f.tag) << f.at;
    EXPECT_EQ(Be32(r, f.at + 1), f.value) << f.at;
  }
  for (const Field& f : std::vector<Field>{{44, 0x50, 1}, {46, 0x51, 1}, {53, 0x53, 12}, {55, 0x54, 3}, {62, 0x56, 4},
                                           {64, 0x57, 9}}) {
    EXPECT_EQ(r[f.at], f.tag) << f.at;
    EXPECT_EQ(r[f.at + 1], f.value) << f.at;
  }
  EXPECT_EQ(r[71], 0x21);
  EXPECT_EQ(r[72 + 5], 5 + 1) << "the samples follow";
  EXPECT_EQ(Be32(r, 172 + 5), 1u) << "the second ping's number";
  EXPECT_EQ(Be32(r, 172 + 10), 40u);

  const std::vector<unsigned char> x = Contents("/mnt/mmc0/RECORD/R00001/B001.IDX");
  ASSERT_EQ(x.size(), 16u);
  EXPECT_EQ(Be32(x, 0), 0u);
  EXPECT_EQ(Be32(x, 4), 0u);
  EXPECT_EQ(Be32(x, 8), 40u);
  EXPECT_EQ(Be32(x, 12), 172u) << "72 + the first ping's samples";
  EXPECT_EQ(Contents("/mnt/mmc0/RECORD/R00001/B000.IDX").size(), 8u);
}

TEST_F(Recorder, TheNumberFollowsTheLastRecordingPastFoldersInUse)
{
  struct Case {
    bool bStored;
    U32 last;
    std::vector<const char*> taken;
    const char* folder;
    U32 stored;
  };
  const std::vector<Case> cases = {
      {false, 0, {}, "/mnt/mmc0/RECORD/R00001", 1},
      {true, 4, {"R00005"}, "/mnt/mmc0/RECORD/R00006", 6},
      {true, 99999, {}, "/mnt/mmc0/RECORD/R00001", 1},
  };
  for (const Case& c : cases) {
    InsertCard();
    H_DATABASE_vDeleteEntry(FCC("SFSR"));
    if (c.bStored) H_DATABASE_bUpdateValueU32(FCC("SFSR"), c.last, P_NORMAL);
    for (const char* t : c.taken) std::filesystem::create_directories(Real(std::string("/mnt/mmc0/RECORD/") + t));
    ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles()) << c.folder;
    EXPECT_STREQ(T_MMC_pcRecordingFolder(), c.folder);
    U32 stored = 0;
    H_DATABASE_bFetchU32(FCC("SFSR"), &stored, nullptr, nullptr);
    EXPECT_EQ(stored, c.stored) << c.folder;
    T_MMC_vCloseSonarMMCFiles(TRUE);
    EXPECT_FALSE(Exists(c.folder)) << "a removed recording leaves nothing";
  }
}

TEST_F(Recorder, TwentyOneFoldersTakenOrNoCardGiveNoRecording)
{
  H_DATABASE_bUpdateValueU32(FCC("SFSR"), 10, P_NORMAL);
  for (int n = 11; n <= 31; n++) std::filesystem::create_directories(Real("/mnt/mmc0/RECORD/R000" + std::to_string(n)));
  Announce(1, false);
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
  U32 stored = 0;
  H_DATABASE_bFetchU32(FCC("SFSR"), &stored, nullptr, nullptr);
  EXPECT_EQ(stored, 11u) << "the first number tried";
  Announce(0, false);
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
}

TEST_F(Recorder, ACardWithTooLittleRoomTakesNoRecording)
{
  WriteBytes("/mnt/mmc0/.capacity", {'9', '0', '0', ' ', '2', '0', '0'});
  Announce(1, false);
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
  EXPECT_FALSE(Exists("/mnt/mmc0/RECORD/R00001"));
  EXPECT_FALSE(Exists("/mnt/mmc0/RECORD/R00001.DAT"));
}

TEST_F(Recorder, StoppedBeforeAnyPingLeavesAnEmptyHeaderNotReportedComplete)
{
  char latest[THUMB_NAME_CHARS] = {};
  T_MMC_eFindLatestThumbnail(latest, THUMBNAIL_RECORDING_TYPE, nullptr);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_TRUE(Exists("/mnt/mmc0/RECORD/R00001"));
  EXPECT_TRUE(Exists("/mnt/mmc0/RECORD/R00001.DAT"));
  EXPECT_EQ(Contents("/mnt/mmc0/RECORD/R00001.DAT").size(), 0u);
}

TEST_F(Recorder, ImagingTransducersFileTheirBeamsElsewhere)
{
  struct Case {
    U8 transducer;
    BEAM beam;
    U32 filed;
  };
  for (const Case& c : std::vector<Case>{{15, 0, 2}, {15, 4, 3}, {26, 4, 4}, {17, 4, 3}, {1, 4, 4}, {1, 0, 0}, {1, 5, 255}})
    EXPECT_EQ(T_MMC_u32FiledBeam(c.transducer, c.beam), c.filed) << (int)c.transducer << "/" << (int)c.beam;
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  Ping p(0, 1000, 50, 15);
  T_MMC_vSaveRawDataToMMC(&p.d);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_EQ(Contents("/mnt/mmc0/RECORD/R00001/B002.SON").size(), 72u + 50);
  EXPECT_EQ(Contents("/mnt/mmc0/RECORD/R00001/B002.IDX").size(), 8u);
  EXPECT_FALSE(Exists("/mnt/mmc0/RECORD/R00001/B000.SON"));
  EXPECT_EQ(Be32(Contents("/mnt/mmc0/RECORD/R00001.DAT"), 60) & 0x1F, 0x4u);
}

TEST_F(Recorder, APingThatCannotBeFiledEndsTheRecordingWithAWriteError)
{
  H_DATABASE_bUpdateValueU32(FCC("CSRE"), TRUE, P_NORMAL);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  Ping good(1, 100), bad(7, 200);
  T_MMC_vSaveRawDataToMMC(&good.d);
  T_MMC_vSaveRawDataToMMC(&bad.d);
  EXPECT_STREQ(T_MMC_pcRecordingFolder(), "") << "the recording ended";
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), MMC_WRITE_ERROR);
  EXPECT_TRUE(T_MMC_MESSAGE_bShown());
  U32 csre = 1;
  H_DATABASE_bFetchU32(FCC("CSRE"), &csre, nullptr, nullptr);
  EXPECT_EQ(csre, 0u);
  EXPECT_EQ(Be32(Contents("/mnt/mmc0/RECORD/R00001.DAT"), 44), 1u) << "what was written stays, the header completed";
  Ping later(1, 300);
  T_MMC_vSaveRawDataToMMC(&later.d);
  EXPECT_EQ(Contents("/mnt/mmc0/RECORD/R00001/B001.SON").size(), 172u) << "nothing after the end";
}

TEST_F(Recorder, ANearlyFullCardStopsARecordingOfTwoBeamsButNeverOfOne)
{
  WriteBytes("/mnt/mmc0/.capacity", {'9', '0', '0', ' ', '3', '0', '0'});  // 300 kB free
  Announce(1, false);
  T_VIEW_vSetSRViewState(SR_VIEW_RECORDING);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  for (U32 i = 0; i < 40; i++) {
    Ping p(1, 1000 + i * 40, 2000);
    T_MMC_vSaveRawDataToMMC(&p.d);
  }
  EXPECT_NE(T_MMC_MESSAGE_eStatus(), MMC_FULL) << "one beam: every ping after the first is the reference beam's";
  for (U32 i = 0; i < 40 && T_MMC_MESSAGE_eStatus() != MMC_FULL; i++) {
    Ping hi(1, 3000 + i * 40, 2000), lo(0, 3020 + i * 40, 2000);
    T_MMC_vSaveRawDataToMMC(&hi.d);
    T_MMC_vSaveRawDataToMMC(&lo.d);
  }
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), MMC_FULL) << "under 201 kB left";
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
}

TEST_F(Recorder, TheBeamMaskCarriesTheSonarSettingsAtTheEnd)
{
  H_DATABASE_bUpdateValueU32(FCC("SCFE"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SCFT"), 3, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("KHZA"), 812, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("KHZB"), 1210, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YDIF"), FCC("KHZA"), P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YSIF"), FCC("KHZB"), P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YCIE"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YCJE"), TRUE, P_NORMAL);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  Ping p(1, 0);
  T_MMC_vSaveRawDataToMMC(&p.d);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_EQ(Be32(Contents("/mnt/mmc0/RECORD/R00001.DAT"), 60), 0x5Bu << 24 | 19u << 16 | 0x2u);
}

TEST_F(Recorder, WaypointNamesOfRecordings)
{
  char name[12];
  T_MMC_vHandleWaypointLanguage(name, "R00007");
  EXPECT_EQ(std::string(name, 6), "R00007");
  EXPECT_EQ(name[6], 0);
  struct Case {
    int language;
    std::vector<unsigned char> want;
  };
  for (const Case& c : std::vector<Case>{{23, {0xFD, 0xFF, 0, 'R', 0, '0', 0, '0', 0, '7', 0, 0}},
                                         {22, {0, 'R', 0, '0', 0, '0', 0, '0', 0, '7', 0, 0}}}) {
    H_DATABASE_bUpdateValueU32(FCC("SLNG"), (U32)c.language, P_NORMAL);
    U_WSTRING_vUpdateCurrentLanguage();
    T_MMC_vHandleWaypointLanguage(name, "R00007");
    EXPECT_EQ(std::vector<unsigned char>(name, name + 12), c.want) << c.language;
  }
  H_DATABASE_vDeleteEntry(FCC("SLNG"));
  U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(Recorder, TheLowestBeamPinging)
{
  EXPECT_EQ(T_MMC_u32LowBeamPinging(), 255u);
  H_DATABASE_bUpdateValueU32(FCC("CSBP"), 0x0C, P_NORMAL);
  EXPECT_EQ(T_MMC_u32LowBeamPinging(), 2u);
  H_DATABASE_bUpdateValueU32(FCC("CSBP"), 0x20, P_NORMAL);
  EXPECT_EQ(T_MMC_u32LowBeamPinging(), 255u);
}
