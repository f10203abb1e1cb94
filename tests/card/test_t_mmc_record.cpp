// Sonar recording files on a card: the header, ping records and index entries byte by byte,
// the recording's number, the filed beams, and the ways a recording ends early.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "card_contents.h"
#include "card_fixture.h"
#include "card_task_fixture.h"
#include "dd_sd.h"
#include "h_database.h"
#include "l_bytes.h"
#include "t_mmc_message.h"
#include "t_mmc_nbr.h"
#include "t_mmc_record.h"
#include "t_view_review.h"
#include "u_wstring.h"

using namespace card_test;

namespace {

// A field of a file the case read: a file shorter than the field fails the case (0), it is not read past.
unsigned Be32(const std::vector<unsigned char>& b, size_t at)
{
  // The offset is compared first because the sizes are unsigned: for an offset past the end,
  // b.size() - at would wrap to a huge number and pass the second test.
  if (at > b.size() || b.size() - at < 4) {
    ADD_FAILURE() << "a 4-byte field at " << at << " of a file of " << b.size() << " bytes";
    return 0;
  }
  return L_BYTES_u32GetBE(b.data() + at);
}

bool Exists(const std::string& board) { return std::filesystem::exists(Real(board)); }

// The descriptor points into this object's own samples, so a Ping must outlive the save call it is
// passed to, and a copy would still point at the first object's buffer.
struct Ping {
  PING_DESCRIPTOR d = {};
  std::vector<U8> samples;
  Ping(BEAM beam, U32 ms, U32 n = 100, U8 transducer = 1) : samples(n)
  {
    // Each sample depends on its position and its beam, so one byte of the file shows both: sample
    // 5 of beam 1 is 6. Values wrap at 256 in longer pings.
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
    // One coordinate is negative so that the record's four bytes are also checked for a signed
    // value.
    d.Location.s32LongitudeMM = -1234567;
    d.Location.s32LatitudeMM = 7654321;
    d.u32PPIPositionInfo = 0xFFFFFFFF;
  }
};

// A card in slot 0, mounted as the card task mounts it (writable), and none in slot 1.
void InsertCard()
{
  namespace fs = std::filesystem;
  // The slot is unmounted before the directory that stands for its partition is removed, and the
  // directory is then made anew. A case that calls this again gets an empty card, so folder
  // numbers used before are free.
  const std::string root = HP_Root();
  DD_SD_vUmount(0);
  fs::remove_all(root + "/dev/mmcblk0p1");
  const std::string entry = root + "/sys/class/mmc_host/mmc0/mmc0:0001";
  fs::create_directories(entry + "/block/mmcblk0");
  fs::create_directories(root + "/dev/mmcblk0p1");
  WriteBytes("/sys/class/mmc_host/mmc0/mmc0:0001/cid", {'0', '1', '\n'});
  WriteBytes("/sys/class/mmc_host/mmc0/mmc0:0001/type", {'S', 'D', '\n'});
  WriteBytes("/dev/mmcblk0", {});
  // A fatal assertion leaves only this function. The caller goes on, and the two slots are then
  // not announced.
  ASSERT_TRUE(DD_SD_bInitCard(0));
  Announce(0, true);
  Announce(1, false);
}

// Each case starts with an empty card in slot 0 and without the settings that other cases store. A
// recording a case leaves open is closed and removed at its end.
class Recorder : public ::testing::Test {
 protected:
  void SetUp() override
  {
    FreshCards();
    InsertCard();
    // The database outlasts a case, so a heading, frequency or language set by one would otherwise
    // show up in the next one's header or names.
    for (FOURCHARID k : {FCC("SFSR"), FCC("CSRE"), FCC("SCFE"), FCC("SCFT"), FCC("YDIF"), FCC("YSIF"), FCC("YCIE"),
                         FCC("YCJE"), FCC("IHDG"), FCC("IHDC"), FCC("ISPD"), FCC("IDEP"), FCC("SLNG"), FCC("CSBP"),
                         FCC("KHZA"), FCC("KHZB")})
      H_DATABASE_vDeleteEntry(k);
    // The language is held apart from its database entry, so it has to be read again once SLNG is
    // gone.
    U_WSTRING_vUpdateCurrentLanguage();
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), 590, P_NORMAL);
  }
  // TRUE removes the recording's files. This runs even when a failed assertion left the case early
  // with the recording still open.
  void TearDown() override { T_MMC_vCloseSonarMMCFiles(TRUE); }
};

}  // namespace

// Three pings of known size are recorded, and the files are then read back at fixed offsets. Each
// record is a 72-byte head plus its samples: 172, 132 and 102 bytes here.
TEST_F(Recorder, HeaderRecordsAndIndexesAreWrittenByteByByte)
{
  // Heading, speed and depth are stored in tenths: 123.4 gives 0x4D2 (1234) and 2.5 gives 0x19
  // (25), both with bit 16 set as well, while 6.25 gives 62.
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
  // Beam 1 pinged at 5000 and 5040, which makes a single period of 40, so the three period figures
  // agree. The beam 0 ping at 5100 adds no period, but its 102 bytes do count in the sum.
  for (const Item& i : std::vector<Item>{{FCC("CRCP"), 40}, {FCC("CRAV"), 40}, {FCC("CRTS"), 40}, {FCC("CRPB"), 132},
                                         {FCC("CRBS"), 172 + 132 + 102}}) {
    U32 v = 0;
    H_DATABASE_bFetchU32(i.key, &v, nullptr, nullptr);
    EXPECT_EQ(v, i.value) << FCC_cChar(i.key, 0) << FCC_cChar(i.key, 1) << FCC_cChar(i.key, 2) << FCC_cChar(i.key, 3);
  }
  // FALSE keeps the files. The header's counts are complete only after this call, so the files are
  // read behind it.
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_STREQ(T_MMC_pcRecordingFolder(), "");

  const std::vector<unsigned char> h = Contents("/mnt/mmc0/RECORD/R00001.DAT");
  ASSERT_EQ(h.size(), 64u);
  EXPECT_EQ(h[0], 0xC1);
  EXPECT_EQ(Be32(h, 4), 590u);
  EXPECT_STREQ((const char*)h.data() + 32, "R00001.SON");
  EXPECT_EQ(Be32(h, 44), 3u) << "pings of all beams";
  // Times in the files count from the first ping: 5100 - 5000 = 100.
  EXPECT_EQ(Be32(h, 48), 100u) << "the last ping's time stamp";
  EXPECT_EQ(Be32(h, 52), 72u + 30) << "the last ping's record";
  EXPECT_EQ(Be32(h, 56), 40u) << "the second ping's time stamp";
  // The low five bits hold one bit for each beam filed: beams 0 and 1 give 0x3. The bits above
  // them carry sonar settings, hence the mask.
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
  // These fields are a tag byte followed by a big-endian 4-byte value, so the value is read at the
  // tag's offset plus one. The first two, the ping's number and its time, are 0 for the first
  // ping.
  for (const Field& f : std::vector<Field>{{4, 0x80, 0}, {9, 0x81, 0}, {14, 0x82, (unsigned)-1234567},
                                           {19, 0x83, 7654321}, {24, 0x84, 0x104D2}, {29, 0x85, 0x10019},
                                           {34, 0x86, 0xFFFFFFFF}, {39, 0x87, 62}, {48, 0x92, 200000},
                                           {57, 0x95, 26}, {66, 0xA0, 100}}) {
    EXPECT_EQ(r[f.at], f.tag) << f.at;
    EXPECT_EQ(Be32(r, f.at + 1), f.value) << f.at;
  }
  // These fields have a single value byte behind the tag. They fill the gaps that the 4-byte
  // fields leave in the head.
  for (const Field& f : std::vector<Field>{{44, 0x50, 1}, {46, 0x51, 1}, {53, 0x53, 12}, {55, 0x54, 3}, {62, 0x56, 4},
                                           {64, 0x57, 9}}) {
    EXPECT_EQ(r[f.at], f.tag) << f.at;
    EXPECT_EQ(r[f.at + 1], f.value) << f.at;
  }
  EXPECT_EQ(r[71], 0x21);
  EXPECT_EQ(r[72 + 5], 5 + 1) << "the samples follow";
  // The second record starts at 72 + 100 = 172, with its number at offset 5 and its time at offset
  // 10 of the head, as in the first.
  EXPECT_EQ(Be32(r, 172 + 5), 1u) << "the second ping's number";
  EXPECT_EQ(Be32(r, 172 + 10), 40u);

  const std::vector<unsigned char> x = Contents("/mnt/mmc0/RECORD/R00001/B001.IDX");
  // An index entry is 8 bytes: the ping's time, then the offset of its record in the data file.
  // Two pings of beam 1 give 16 bytes.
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
  // With no stored number the first recording is 1. After 4 the next would be 5, but its folder is
  // taken, so 6 is used and stored. After 99999, the last that five digits can hold, the count
  // starts again at 1.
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
    // TRUE removes the folder just made, which the check below relies on.
    T_MMC_vCloseSonarMMCFiles(TRUE);
    EXPECT_FALSE(Exists(c.folder)) << "a removed recording leaves nothing";
  }
}

TEST_F(Recorder, TwentyOneFoldersTakenOrNoCardGiveNoRecording)
{
  H_DATABASE_bUpdateValueU32(FCC("SFSR"), 10, P_NORMAL);
  // Numbers 11 to 31 are the 21 that follow the stored 10. With all of them taken the search gives
  // up, although 32 is free.
  for (int n = 11; n <= 31; n++) std::filesystem::create_directories(Real("/mnt/mmc0/RECORD/R000" + std::to_string(n)));
  Announce(1, false);
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
  U32 stored = 0;
  H_DATABASE_bFetchU32(FCC("SFSR"), &stored, nullptr, nullptr);
  // The stored number moves on even though no recording was opened.
  EXPECT_EQ(stored, 11u) << "the first number tried";
  Announce(0, false);
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
}

TEST_F(Recorder, ACardWithTooLittleRoomTakesNoRecording)
{
  // The file gives the card's size and its free room in kB: 200 free of 900.
  WriteBytes("/mnt/mmc0/.capacity", {'9', '0', '0', ' ', '2', '0', '0'});
  Announce(1, false);
  EXPECT_FALSE(T_MMC_bOpenSonarMMCFiles());
  // The room is checked before anything is created, so a refused recording leaves neither folder
  // nor header behind.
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
  // The header file is there but holds no bytes. The 64 bytes are found only in recordings that
  // took a ping.
  EXPECT_EQ(Contents("/mnt/mmc0/RECORD/R00001.DAT").size(), 0u);
}

TEST_F(Recorder, ImagingTransducersFileTheirBeamsElsewhere)
{
  struct Case {
    U8 transducer;
    BEAM beam;
    U32 filed;
  };
  // Transducer 15 files beam 0 as 2 and beam 4 as 3, and 17 also files beam 4 as 3. Numbers 26 and
  // 1 keep beam 4 where it is. 255 means that the beam has no file, as for beam 5.
  for (const Case& c : std::vector<Case>{{15, 0, 2}, {15, 4, 3}, {26, 4, 4}, {17, 4, 3}, {1, 4, 4}, {1, 0, 0}, {1, 5, 255}})
    EXPECT_EQ(T_MMC_u32FiledBeam(c.transducer, c.beam), c.filed) << (int)c.transducer << "/" << (int)c.beam;
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  Ping p(0, 1000, 50, 15);
  T_MMC_vSaveRawDataToMMC(&p.d);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_EQ(Contents("/mnt/mmc0/RECORD/R00001/B002.SON").size(), 72u + 50);
  EXPECT_EQ(Contents("/mnt/mmc0/RECORD/R00001/B002.IDX").size(), 8u);
  EXPECT_FALSE(Exists("/mnt/mmc0/RECORD/R00001/B000.SON"));
  // The mask names the beam as filed, not as pinged: beam 0 of transducer 15 sets bit 2, which is
  // 0x4.
  EXPECT_EQ(Be32(Contents("/mnt/mmc0/RECORD/R00001.DAT"), 60) & 0x1F, 0x4u);
}

TEST_F(Recorder, APingThatCannotBeFiledEndsTheRecordingWithAWriteError)
{
  // The recording request is set first, so that its fall to 0 after the error can be seen.
  H_DATABASE_bUpdateValueU32(FCC("CSRE"), TRUE, P_NORMAL);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  // Beam 7 has no file to go to, which is what makes the second ping fail.
  Ping good(1, 100), bad(7, 200);
  T_MMC_vSaveRawDataToMMC(&good.d);
  T_MMC_vSaveRawDataToMMC(&bad.d);
  EXPECT_STREQ(T_MMC_pcRecordingFolder(), "") << "the recording ended";
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), MMC_WRITE_ERROR);
  EXPECT_TRUE(T_MMC_MESSAGE_bShown());
  // Starting from 1 keeps a failed fetch from passing as a cleared request.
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
  // The view is put in its recording state so that the change to the thumbnails at the stop is
  // visible.
  T_VIEW_vSetSRViewState(SR_VIEW_RECORDING);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  // 40 records of 2072 bytes are about 81 kB, which takes 300 kB free down to about 219, still
  // above the limit.
  for (U32 i = 0; i < 40; i++) {
    Ping p(1, 1000 + i * 40, 2000);
    T_MMC_vSaveRawDataToMMC(&p.d);
  }
  EXPECT_NE(T_MMC_MESSAGE_eStatus(), MMC_FULL) << "one beam: every ping after the first is the reference beam's";
  // The time stamps go on rising from the first loop's last, 2560. The 80 further records come to
  // about 162 kB, more than enough to pass the limit, and the loop ends as soon as the full card
  // is reported.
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
  // YDIF and YSIF hold the key of another entry, not a frequency: they point to KHZA and KHZB, set
  // above.
  H_DATABASE_bUpdateValueU32(FCC("YDIF"), FCC("KHZA"), P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YSIF"), FCC("KHZB"), P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YCIE"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YCJE"), TRUE, P_NORMAL);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  // One ping is needed, because a recording stopped without any has an empty header and no mask to
  // read.
  Ping p(1, 0);
  T_MMC_vSaveRawDataToMMC(&p.d);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  // The settings fill the top byte and the one below it, while the low bits still name the beam:
  // 0x2 is beam 1 alone.
  EXPECT_EQ(Be32(Contents("/mnt/mmc0/RECORD/R00001.DAT"), 60), 0x5Bu << 24 | 19u << 16 | 0x2u);
}

TEST_F(Recorder, WaypointNamesOfRecordings)
{
  // Twelve bytes are just enough for the two-byte forms below, terminator included.
  char name[12];
  T_MMC_vHandleWaypointLanguage(name, "R00007");
  EXPECT_EQ(std::string(name, 6), "R00007");
  EXPECT_EQ(name[6], 0);
  struct Case {
    int language;
    std::vector<unsigned char> want;
  };
  // Language 23 gives a two-byte mark and then R007, the letter with the last three digits.
  // Language 22 has no mark and keeps four digits, R0007. Both fill the 12 bytes with two-byte
  // characters and a two-byte zero.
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
  // 255 stands for no beam, here because CSBP has no entry. 0x0C has bits 2 and 3 set, so the
  // lowest is 2. 0x20 has only bit 5, which is beyond beams 0 to 4, and gives 255 again.
  EXPECT_EQ(T_MMC_u32LowBeamPinging(), 255u);
  H_DATABASE_bUpdateValueU32(FCC("CSBP"), 0x0C, P_NORMAL);
  EXPECT_EQ(T_MMC_u32LowBeamPinging(), 2u);
  H_DATABASE_bUpdateValueU32(FCC("CSBP"), 0x20, P_NORMAL);
  EXPECT_EQ(T_MMC_u32LowBeamPinging(), 255u);
}

// ---- recordings cut before their end

namespace {

const char kFolder[] = "/mnt/mmc0/RECORD/R00001";
const std::vector<std::string> kBeamFiles = {"/B000.SON", "/B000.IDX", "/B001.SON", "/B001.IDX"};

// Runs `work` in a child process, which ends as a power cut ends the unit (nothing flushed or
// closed) unless work returns a code: the child's exit status, or -1 when it had to be killed.
int InChild(const std::function<int()>& work)
{
  // Output still buffered here would be copied into the child, so it is flushed before the fork.
  fflush(nullptr);
  const pid_t pid = fork();
  // _exit skips the flushing and closing that a normal exit does, so whatever the recorder still
  // holds in its stream buffers is lost. Failures noted in the child stay there too, and only the
  // returned code reaches the parent.
  if (pid == 0) _exit(work());
  // The parent polls for up to 3000 times 10 ms, about 30 seconds, so a child that hangs cannot
  // hang the test run. A child ended by a signal also gives -1.
  for (int i = 0; i < 3000; i++) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  // The killed child is waited for, so that it does not stay behind as a zombie.
  waitpid(pid, nullptr, 0);
  return -1;
}

// The recording the test's pings make: two beams, records larger and smaller than a stream's
// buffer, stopped as the menu stops it.
void RecordSomePings(bool bStop)
{
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  for (U32 i = 0; i < 6; i++) {
    // Beam 1 records are 6072 bytes. Those of beam 0 grow from 112 to 117, so a rebuilt index
    // cannot be right by assuming one fixed record size.
    Ping big(1, 2000 + 100 * i, 6000), small(0, 2050 + 100 * i, 40 + i);
    T_MMC_vSaveRawDataToMMC(&big.d);
    T_MMC_vSaveRawDataToMMC(&small.d);
  }
  if (bStop) T_MMC_vCloseSonarMMCFiles(FALSE);
}

unsigned IndexedPings(const std::string& folder)
{
  unsigned n = 0;
  // Each file is divided by 8 on its own, so an incomplete entry at the end of an index is not
  // counted.
  for (int b = 0; b < 5; b++) n += (unsigned)Contents(folder + "/B00" + std::to_string(b) + ".IDX").size() / 8;
  return n;
}

bool Listed(const char* pName)
{
  // The list is dropped first so that the answer comes from the card as it is now and not from an
  // earlier look.
  T_MMC_vInvalidateThumbNailList();
  char latest[THUMB_NAME_CHARS] = {};
  return T_MMC_eFindLatestThumbnail(latest, THUMBNAIL_RECORDING_TYPE, nullptr) == THUMBNAIL_RECORDING_TYPE &&
         std::string(latest).find(pName) != std::string::npos;
}

}  // namespace

// What a cut leaves (the header's counts not written, or no header at all; indexes behind their
// data; a record torn at the end) is completed at the next start to what the stopped recording
// holds, and the review lists it.
TEST_F(Recorder, ACutRecordingIsCompletedAtTheNextStartAsTheStoppedOneIs)
{
  H_DATABASE_bUpdateValueU32(FCC("IDTM"), 1565782000, P_NORMAL);
  RecordSomePings(true);
  std::map<std::string, std::vector<unsigned char>> stopped;
  for (const std::string& f : kBeamFiles) stopped[f] = Contents(kFolder + f);
  const std::vector<unsigned char> header = Contents(std::string(kFolder) + ".DAT");
  ASSERT_EQ(header.size(), 64u);
  ASSERT_EQ(Be32(header, 44), 12u);
  std::vector<unsigned char> start = header;  // what the start writes: no counts, the settings' bits
  // Bytes 44 to 59 are the ping count, the last ping's time and record size, and the period. Byte
  // 63 is the low byte of the last field and holds the beam bits, so the settings in bytes 60 to
  // 62 stay.
  std::fill(start.begin() + 44, start.begin() + 60, 0);
  start[63] = 0;
  struct Case {
    const char* what;
    std::vector<unsigned char> header;
    bool bHeader;
    size_t indexKept;  // bytes of each index left
    size_t torn;       // bytes of a next record behind beam 1's last
  };
  // 13 bytes of index are one whole entry and 5 bytes of the next. 300 torn bytes are a full head
  // with part of its samples, 71 are one byte short of a head, and 48 keep the six entries whole.
  const std::vector<Case> cases = {
      {"the start's header, no index", start, true, 0, 0},
      {"the start's header, indexes cut inside an entry, a torn record", start, true, 13, 300},
      {"an empty header (cut before the start's was written)", {}, true, 8, 71},
      {"no header", {}, false, 48, 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(Real(kFolder));
    for (const std::string& f : kBeamFiles) {
      std::vector<unsigned char> b = stopped[f];
      // The index is only ever shortened: resizing it to more than its length would add zero
      // bytes.
      if (f.find(".IDX") != std::string::npos) b.resize(std::min(b.size(), c.indexKept));
      // The torn piece is the beginning of a real record, so it starts with a valid head and can
      // be told from a whole record only by its length.
      if (f == "/B001.SON") b.insert(b.end(), stopped[f].begin(), stopped[f].begin() + (long)c.torn);
      WriteBytes(kFolder + f, b);
    }
    std::filesystem::remove(Real(std::string(kFolder) + ".DAT"));
    if (c.bHeader) WriteBytes(std::string(kFolder) + ".DAT", c.header);
    T_MMC_vRepairCutRecordings(0);
    // The repaired files must equal the stopped ones exactly: missing index entries are rebuilt
    // from the data, and the torn record is cut off again.
    for (const std::string& f : kBeamFiles) EXPECT_EQ(Contents(kFolder + f), stopped[f]) << c.what << ": " << f;
    const std::vector<unsigned char> h = Contents(std::string(kFolder) + ".DAT");
    ASSERT_EQ(h.size(), 64u) << c.what;
    // This covers both the empty header file and the missing one.
    if (c.header.empty()) {
      // the start's own fields are lost with it: the model and the name are known again
      EXPECT_EQ(h[0], 0xC1) << c.what;
      EXPECT_EQ(Be32(h, 4), 590u) << c.what;
      EXPECT_EQ(h[3], 0) << c.what << ": no start place or time";
      EXPECT_EQ(std::string((const char*)h.data() + 32), "R00001.SON") << c.what;
      EXPECT_EQ(std::vector<unsigned char>(h.begin() + 44, h.end()), std::vector<unsigned char>(header.begin() + 44, header.end()))
          << c.what;
    } else {
      EXPECT_EQ(h, header) << c.what;
    }
    EXPECT_TRUE(Listed("R00001.DAT")) << c.what;
  }
}

// A recording cut as the power goes: its header is on the card from its start (the start's
// place and time kept), and the next start completes it from the pings that reached the card.
TEST_F(Recorder, ARecordingCutByAPowerLossKeepsItsStartAndIsCompleted)
{
  H_DATABASE_bUpdateValueU32(FCC("IDTM"), 1565782000, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ILAT"), 7654321, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("ILON"), -1234567, P_NORMAL);
  // The settings above are made before the fork, so the child records with its own copy of them.
  // The parent keeps no open recording and can do the repair as the next start would.
  ASSERT_EQ(InChild([] {
              RecordSomePings(false);
              return ::testing::Test::HasFailure() ? 1 : 0;
            }),
            0);
  const std::string dat = std::string(kFolder) + ".DAT";
  ASSERT_EQ(Contents(dat).size(), 64u) << "the header is written at the start";
  EXPECT_EQ(Be32(Contents(dat), 44), 0u) << "no counts yet";
  T_MMC_vRepairCutRecordings(0);
  const std::vector<unsigned char> h = Contents(dat);
  ASSERT_EQ(h.size(), 64u);
  EXPECT_EQ(h[3], 1) << "the start's place is valid";
  EXPECT_EQ(Be32(h, 20), 1565782000u);
  EXPECT_EQ(Be32(h, 28), 7654321u);
  const unsigned pings = Be32(h, 44);
  // How many of the 12 pings got out depends on the buffering, so only a lower bound is checked,
  // and the index must then agree with whatever count was found.
  EXPECT_GE(pings, 5u) << "the records that left the recorder's buffers";
  EXPECT_EQ(IndexedPings(kFolder), pings);
  // The child stored this number in its own copy of the database, which ended with it.
  H_DATABASE_bUpdateValueU32(FCC("SFSR"), 1, P_NORMAL);  // as the child's recorder left it
  EXPECT_TRUE(Listed("R00001.DAT"));
  EXPECT_TRUE(T_MMC_bOpenPlaybackFile(TRUE, (std::string(kFolder) + ".DAT").c_str()));
  T_MMC_bOpenPlaybackFile(FALSE, nullptr);
}

// A recording cut before its first ping leaves nothing once the card is back; a folder holding
// anything else, and the recording running, are left as they are.
TEST_F(Recorder, NothingOfARecordingWithoutPingsStaysButWhatIsNotTheRecordersOwn)
{
  // Number 3 has a header of zeros and an empty data file, number 4 an empty header and an empty
  // folder. Number 5 holds a file that is not a recording's.
  WriteBytes("/mnt/mmc0/RECORD/R00003.DAT", std::vector<unsigned char>(64, 0));
  WriteBytes("/mnt/mmc0/RECORD/R00003/B001.SON", {});
  WriteBytes("/mnt/mmc0/RECORD/R00004.DAT", {});
  std::filesystem::create_directories(Real("/mnt/mmc0/RECORD/R00004"));
  WriteBytes("/mnt/mmc0/RECORD/R00005/NOTES.TXT", {'h', 'i'});
  // The next recording gets number 9, clear of the folders laid out above.
  H_DATABASE_bUpdateValueU32(FCC("SFSR"), 8, P_NORMAL);
  ASSERT_TRUE(T_MMC_bOpenSonarMMCFiles());
  Ping p(1, 100);
  T_MMC_vSaveRawDataToMMC(&p.d);
  T_MMC_vRepairCutRecordings(0);
  for (const char* gone : {"R00003", "R00003.DAT", "R00004", "R00004.DAT"}) EXPECT_FALSE(Exists(std::string("/mnt/mmc0/RECORD/") + gone)) << gone;
  EXPECT_TRUE(Exists("/mnt/mmc0/RECORD/R00005/NOTES.TXT"));
  // The count is still 0 although a ping was saved, because the running recording gets its counts
  // when it is closed.
  EXPECT_EQ(Be32(Contents("/mnt/mmc0/RECORD/R00009.DAT"), 44), 0u) << "the running recording is not touched";
  T_MMC_vCloseSonarMMCFiles(FALSE);
  EXPECT_EQ(Be32(Contents("/mnt/mmc0/RECORD/R00009.DAT"), 44), 1u);
}

namespace {

// The card of slot 0 on a file system of its own of `kB` in a mount namespace of the child's
// (as a card of that size): false when the host gives none.
bool SmallCard(unsigned kB)
{
  // The ids are read before the new user namespace is entered, since inside it they are not mapped
  // yet and would read as the overflow id.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    // Without the privilege for a mount namespace alone, a user namespace is made along with it,
    // in which the process may mount.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto put = [](const char* file, const std::string& text) {
      const int fd = open(file, O_WRONLY | O_CLOEXEC);
      const bool bOk = fd >= 0 && write(fd, text.data(), text.size()) == (ssize_t)text.size();
      if (fd >= 0) close(fd);
      return bOk;
    };
    // The order matters: an unprivileged process may write gid_map only after setgroups is denied.
    // The maps make the caller's own user and group number 0 inside the namespace.
    if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  const std::string size = "size=" + std::to_string(kB) + "k";
  // The mounts are made private first, so that the small file system does not spread to the host.
  // It goes away with the child's namespace.
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("card", CardFiles(0).c_str(), "tmpfs", 0, size.c_str()) == 0;
}

}  // namespace

// A card that fills during a recording of one beam (which the card-full check never stops)
// ends it with a write error, and the recording keeps its header, its counts those of the
// pings the card holds and indexes.
TEST_F(Recorder, ARecordingStoppedByAFullCardKeepsItsHeader)
{
  // Gtest results of the child do not reach the parent, so each check has its own exit code, and
  // 77 asks the parent to skip.
  const int status = InChild([] {
    if (!SmallCard(1024)) return 77;
    H_DATABASE_bUpdateValueU32(FCC("CSRE"), TRUE, P_NORMAL);
    if (!T_MMC_bOpenSonarMMCFiles()) return 2;
    // 2000 records of 3072 bytes are about 6 MB on a 1 MB card, so the card fills long before the
    // loop runs out. The loop ends when the recording's folder name becomes empty.
    for (U32 i = 0; i < 2000 && T_MMC_pcRecordingFolder()[0] != 0; i++) {
      Ping p(1, 1000 + 40 * i, 3000);
      T_MMC_vSaveRawDataToMMC(&p.d);
    }
    if (T_MMC_pcRecordingFolder()[0] != 0 || T_MMC_MESSAGE_eStatus() != MMC_WRITE_ERROR) return 3;
    const std::vector<unsigned char> h = Contents(std::string(kFolder) + ".DAT");
    if (h.size() != 64) return 4;
    const unsigned pings = Be32(h, 44);
    // About 341 records of 3072 bytes would fill 1 MB, so 100 is a low floor that shows the
    // recording ran for a while before it ended.
    if (pings < 100 || IndexedPings(kFolder) != pings) return 5;
    // every entry names a whole record of the data file
    const std::vector<unsigned char> x = Contents(std::string(kFolder) + "/B001.IDX");
    const size_t data = Contents(std::string(kFolder) + "/B001.SON").size();
    // The records are of equal size, so the data file must be a whole number of them, and the
    // offset in the last index entry must lie exactly one record before the file's end.
    if (data != (size_t)pings * (72 + 3000) || Be32(x, x.size() - 4) != data - 72 - 3000) return 6;
    return 0;
  });
  if (status == 77) GTEST_SKIP() << "no file system of its own for the card on this host";
  EXPECT_EQ(status, 0) << "2: no start, 3: not ended by a write error, 4: no header, 5: counts, 6: index";
}
