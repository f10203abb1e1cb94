// Card-task least form: the thumbnail list of two cards, loads of crafted thumbnail and
// recording files, deletions, which recordings open for playback, and which cards take writes.
#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "card_fixture.h"
#include "dd_sd.h"
#include "g_bmp.h"
#include "g_color.h"
#include "h_database.h"
#include "hp_png.h"
#include "t_mmc_nbr.h"

using namespace card_test;

namespace {


std::vector<std::string> Listed()
{
  std::vector<std::string> out;
  char name[THUMB_NAME_CHARS];
  for (THUMBNAIL_TYPE t = T_MMC_eFindFirstThumbNail(name, nullptr); t != THUMBNAIL_NONE;) {
    out.push_back(name);
    char next[THUMB_NAME_CHARS];
    t = T_MMC_eFindNextThumbNail(name, next, nullptr);
    strcpy(name, next);
  }
  return out;
}

}  // namespace

TEST(MmcList, DatedEntriesNewestFirstThenByNameOverBothCards)
{
  FreshCards();
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00002.DAT", 100);
  WriteThumb("/mnt/mmc1/IMAGES/S00001.DAT", 200);
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", Recording{});
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00003.PNG", 0);  // not a list entry
  T_MMC_vSetCardPresent(0, TRUE);
  std::vector<std::string> want = {"/mnt/mmc1/IMAGES/S00001.DAT", "/mnt/mmc0/SNAPSHOT/S00002.DAT",
                                   "/mnt/mmc0/RECORD/R00001.DAT"};
  EXPECT_EQ(Listed(), want);
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 3u);
  U32 pos = 0;
  char name[THUMB_NAME_CHARS];
  EXPECT_EQ(T_MMC_eFindLastThumbNailImage(name, &pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_STREQ(name, "/mnt/mmc0/SNAPSHOT/S00002.DAT");
  EXPECT_EQ(pos, 2u);
  EXPECT_EQ(T_MMC_eFindNextThumbNailImage(name, name, &pos), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "None");

  T_MMC_vSetCardPresent(1, FALSE);  // the card leaves: its entries go
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 2u);
  T_MMC_vSetCardPresent(0, FALSE);
  EXPECT_EQ(T_MMC_eFindFirstThumbNail(name, nullptr), THUMBNAIL_NONE);
  EXPECT_EQ(T_MMC_eFindPreviousThumbNail("/mnt/mmc0/SNAPSHOT/S00002.DAT", name, nullptr), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "None");
}

TEST(MmcList, LatestSnapshotIsTheNumberInSfidWithExactCase)
{
  FreshCards();
  WriteThumb("/mnt/mmc0/SNAPSHOT/s00012.dat", 0);
  T_MMC_vSetCardPresent(0, TRUE);
  H_DATABASE_bUpdateEverythingU32(FCC("SFID"), 12, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(nullptr, THUMBNAIL_IMAGE_TYPE, nullptr), THUMBNAIL_NONE);
  // Beside it (the host path map would find the lower-case name for this one).
  std::filesystem::copy_file(Real("/mnt/mmc0/SNAPSHOT/s00012.dat"), Real("/mnt/mmc0/SNAPSHOT") + "/S00012.DAT");
  T_MMC_vSetCardPresent(0, TRUE);
  U32 pos = 0;
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(nullptr, THUMBNAIL_IMAGE_TYPE, &pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_EQ(pos, 1u);  // "S" sorts before "s"
}

// Crafted files of the wrong size load marked, never past their buffers.
TEST(MmcLoad, WrongSizeThumbnailsAndShortHeadersAreMarked)
{
  FreshCards();
  struct Case {
    size_t bytes;
    bool bWrong;
  } cases[] = {{THUMB_FILE_BYTES, false}, {48000, true}, {THUMB_FILE_BYTES + 10, true}, {5, true}, {0, true}};
  static THUMBNAIL_DATA_FILE data;
  for (const Case& c : cases) {
    WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.DAT", 0, c.bytes, 0x07E0);
    THUMBNAIL_HEADER_TYPE slot = {};
    slot.snapshot = &data;
    T_MMC_vLoadThumbnail("/mnt/mmc0/SNAPSHOT/S00001.DAT", &slot);
    EXPECT_EQ(slot.bWrongSizeThumbnail != FALSE, c.bWrong) << c.bytes;
    if (!c.bWrong) {
      EXPECT_EQ(data.ImageData[THUMB_PIXELS - 1], 0x07E0);
    }
  }
  THUMBNAIL_HEADER_TYPE slot = {};
  slot.snapshot = &data;
  T_MMC_vLoadThumbnail("/mnt/mmc0/SNAPSHOT/S09999.DAT", &slot);  // missing
  EXPECT_TRUE(slot.bWrongSizeThumbnail);

  static SONAR_RECORD_THUMB_HEADER rec;
  Recording r;
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", r);
  slot = {};
  slot.recording = &rec;
  T_MMC_vLoadRecording("/mnt/mmc0/RECORD/R00001.DAT", &slot);
  EXPECT_FALSE(slot.bWrongSizeThumbnail);
  EXPECT_EQ(rec.u32NumberOfPings, 1000u);
  EXPECT_EQ(rec.u32BeamMask, 0x13000001u);
  EXPECT_STREQ(rec.RecordingStartWaypoint.sName, "R00001.SON");
  memset(&rec, 0, sizeof rec);
  r.headerBytes = 30;
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", r);
  slot = {};
  slot.recording = &rec;
  T_MMC_vLoadRecording("/mnt/mmc0/RECORD/R00001.DAT", &slot);
  EXPECT_TRUE(slot.bWrongSizeThumbnail);
  EXPECT_EQ(rec.u32NumberOfPings, 0u);
}

TEST(MmcPlayback, OpensOnlyABeamWithDataAndAWholeIndex)
{
  FreshCards();
  const std::string folder = "/mnt/mmc1/RECORD/R00001";
  WriteRecordHeader(folder + ".DAT", Recording{});
  EXPECT_FALSE(T_MMC_bOpenPlaybackFile(TRUE, (folder + ".DAT").c_str()));  // no beam files
  struct Case {
    size_t data, index;
    bool bOpens;
  } cases[] = {{100, 16, true}, {100, 7, false}, {100, 0, false}, {0, 8, false}};
  for (const Case& c : cases) {
    WriteBeam(folder, c.data, c.index);
    EXPECT_EQ(T_MMC_bOpenPlaybackFile(TRUE, (folder + ".DAT").c_str()) != FALSE, c.bOpens) << c.data << " " << c.index;
  }
  EXPECT_TRUE(T_MMC_bOpenPlaybackFile(FALSE, nullptr));
}

TEST(MmcPlayback, CardOfANameIsItsMountPoint)
{
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc1/RECORD/R00001.DAT"), 1);
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc0/RECORD/R00001.DAT"), 0);
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc2/RECORD/R00001.DAT"), -1);
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc10/R.DAT"), -1);
  EXPECT_EQ(T_MMC_s32CardOfName("R00001.DAT"), -1);
  EXPECT_EQ(T_MMC_s32CardOfName(nullptr), -1);
}

TEST(MmcDelete, AllImagesTakesEveryPictureFileAndLeavesRecordings)
{
  FreshCards();
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.DAT", 0);
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.PNG", 0);
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.BMP", 0);
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", Recording{});
  WriteBeam("/mnt/mmc0/RECORD/R00001", 10, 8);
  T_MMC_vSetCardPresent(0, TRUE);
  T_MMC_vDelete("all images");
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.DAT")));
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.PNG")));
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.BMP")));
  EXPECT_TRUE(std::filesystem::exists(Real("/mnt/mmc0/RECORD/R00001.DAT")));
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 1u);
  T_MMC_vDelete("/mnt/mmc0/RECORD/R00001.DAT");
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/RECORD/R00001")));
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 0u);
  T_MMC_vDelete("/mnt/mmc0/RECORD/R09999.DAT");  // not in the list: nothing, still reported
}

// A snapshot written by the screen dump loads back for review; a picture of another size, a
// cut file or a missing one leave the bitmap as it was.
TEST(MmcSnapshot, ScreenDumpWritesPictureAndThumbnailThatLoadBack)
{
  FreshCards();
  H_DATABASE_bUpdateEverythingU32(FCC("SFID"), 99999, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  BITMAP* screen = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(screen, 0xF800);
  G_PIXEL_vPut(screen, 0, 479, 0x001F);  // the top-left pixel
  MSG_GET_SCREEN_DUMP* d = (MSG_GET_SCREEN_DUMP*)H_MEMORY_pvCalloc(1, sizeof *d);
  d->header.Cmd = CMD_ID_SCREEN_DUMP;
  d->pBitmap = screen;
  T_MMC_vHandleMail(&d->header);
  H_MEMORY_vFree(d);
  EXPECT_EQ(std::filesystem::file_size(Real("/mnt/mmc0/SNAPSHOT/S00001.DAT")), (uintmax_t)THUMB_FILE_BYTES);

  BITMAP* back = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(back, 0);
  struct Case {
    const char* file;
    COLOR topLeft, other;
  } cases[] = {{"/mnt/mmc0/SNAPSHOT/S00001.PNG", 0x001F, 0xF800},
               {"/mnt/mmc0/SNAPSHOT/S00002.PNG", 0, 0},   // 640 x 480
               {"/mnt/mmc0/SNAPSHOT/S00003.PNG", 0, 0},   // cut short
               {"/mnt/mmc0/SNAPSHOT/S00009.PNG", 0, 0}};  // missing
  std::vector<uint16_t> small(640 * 480, 0xFFFF);
  HP_PNG_bWriteRGB565(Real(cases[1].file), small.data(), 640, 480, 640 * 2);
  std::string whole = Real(cases[0].file);
  std::filesystem::copy_file(whole, Real(cases[2].file));
  std::filesystem::resize_file(Real(cases[2].file), std::filesystem::file_size(whole) / 2);
  U32 latest = 7;
  for (const Case& c : cases) {
    G_BMP_vSet(back, 0);
    MSG_LOAD_BITMAP* m = (MSG_LOAD_BITMAP*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->header.Cmd = CMD_ID_LOAD_BMP;
    m->pBitmap = back;
    m->pFileName = (char*)H_MEMORY_pvMalloc(THUMB_NAME_CHARS);
    strcpy(m->pFileName, c.file);
    m->u32RequestID = 7;
    m->pu32LatestRequestID = &latest;
    T_MMC_vHandleMail(&m->header);
    H_MEMORY_vFree(m);
    EXPECT_EQ(((U16*)back->pBuffer)[0], c.topLeft) << c.file;
    EXPECT_EQ(((U16*)back->pBuffer)[800 * 479 + 5], c.other) << c.file;
  }
  G_BUFFERS_vFreeFullScreenBitmap(back);
  G_BUFFERS_vFreeFullScreenBitmap(screen);
}

// A snapshot directory that is a link off the card (absolute or up and out) shows nothing of
// what lies there: nothing is written, listed or deleted off the card. An "IMAGES" link off the
// card is as if there were none: the snapshot goes to "SNAPSHOT" on the card.
TEST(MmcSnapshot, ADirectoryLinkedOffTheCardTakesNothing)
{
  char tmpl[] = "/tmp/ornax-mmc-out-XXXXXX";
  const std::string outside = mkdtemp(tmpl);
  display_test::StartServices();  // the host root the card's path below is found in
  const std::string card = Real("/mnt/mmc0");
  std::string up;  // from the card's directory up to "/"
  for (size_t at = card.find('/', 1); at != std::string::npos; at = card.find('/', at + 1)) up += "../";
  struct Case {
    const char* dir;
    std::string target;
    bool onCard;  // the snapshot taken, on the card
  } cases[] = {{"SNAPSHOT", outside, false}, {"SNAPSHOT", "../" + up + outside.substr(1), false}, {"IMAGES", outside, true}};
  BITMAP* screen = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(screen, 0xF800);
  for (const Case& c : cases) {
    FreshCards();
    WriteThumb("/mnt/mmc1/SNAPSHOT/S00001.DAT", 0);  // beside it: the other card's own picture
    std::filesystem::remove_all(outside);
    std::filesystem::create_directories(outside);
    std::ofstream(outside + "/S00007.DAT") << "not the card's";
    ASSERT_EQ(symlink(c.target.c_str(), (card + "/" + c.dir).c_str()), 0) << c.target;
    MSG_GET_SCREEN_DUMP* d = (MSG_GET_SCREEN_DUMP*)H_MEMORY_pvCalloc(1, sizeof *d);
    d->header.Cmd = CMD_ID_SCREEN_DUMP;
    d->pBitmap = screen;
    T_MMC_vHandleMail(&d->header);
    H_MEMORY_vFree(d);
    std::vector<std::string> expected = {"/mnt/mmc1/SNAPSHOT/S00001.DAT"};
    if (c.onCard) expected.push_back(Listed().back());
    EXPECT_EQ(Listed(), expected) << c.dir << " -> " << c.target;
    EXPECT_EQ(expected.back().rfind("/mnt/", 0), 0u);
    EXPECT_EQ(expected.back().find(c.onCard ? "/mnt/mmc0/SNAPSHOT/" : "/mnt/mmc1/"), 0u);
    T_MMC_vDelete("all images");
    std::vector<std::string> there;
    for (const auto& e : std::filesystem::directory_iterator(outside)) there.push_back(e.path().filename());
    EXPECT_EQ(there, std::vector<std::string>{"S00007.DAT"}) << c.dir << " -> " << c.target;
    std::filesystem::remove(card + "/" + c.dir);
  }
  G_BUFFERS_vFreeFullScreenBitmap(screen);
  std::filesystem::remove_all(outside);
}

TEST(MmcDemonstration, TheChartPictureMailFillsTheWindow)
{
  FreshCards();
  std::vector<U32> pixels(64 * 40 / 2, 0x12341234u);
  BITMAP b = {};
  G_BUFFERS_pCreateBitmap(64, 40, &b, pixels.data());
  MSG_LOAD_TARNVALE_IMAGE m = {};
  m.header.Cmd = CMD_ID_LOAD_TARNVALE_IMAGE;
  m.pBitmap = &b;
  T_MMC_vHandleMail(&m.header);
  const U16* px = (const U16*)b.pBuffer;
  EXPECT_EQ(px[5 * b.__u32PixelWidthOfBuffer + 5], gCOLOR_pcolColorTable[100]) << "the chart background";
  EXPECT_EQ(px[0], gCOLOR_pcolColorTable[98]) << "the placeholder's frame";
  EXPECT_EQ(px[20 * b.__u32PixelWidthOfBuffer + 32], gCOLOR_pcolColorTable[98]);
  EXPECT_NE(gCOLOR_pcolColorTable[98], gCOLOR_pcolColorTable[100]);
  m.pBitmap = nullptr;
  T_MMC_vHandleMail(&m.header);  // no bitmap: nothing to fill
}

namespace {

int g_exports = 0, g_selected = 0;
BOOLEAN g_csneDuringExport = FALSE;

BOOLEAN Csne()
{
  BOOLEAN b = FALSE;
  H_DATABASE_bFetchBoolean(FCC("CSNE"), &b, nullptr, nullptr);
  return b;
}

void SendMail(CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->Cmd = cmd;
  T_MMC_vHandleMail(m);
  H_MEMORY_vFree(m);
}

}  // namespace

// The export mails run the store's export with 'CSNE' TRUE; none is run before the store
// installs its calls.
TEST(MmcNavData, ExportMailsRunTheInstalledExports)
{
  FreshCards();
  g_exports = g_selected = 0;
  g_csneDuringExport = FALSE;
  SendMail(CMD_ID_EXPORT_NAV_DATA);
  MMC_NAV_DATA_CALLS calls = {};
  calls.pfnExportAll = [] { g_exports++, g_csneDuringExport = Csne(); };
  calls.pfnExportSelected = [] { g_selected++; };
  T_MMC_vRegisterNavDataCalls(&calls);
  SendMail(CMD_ID_EXPORT_NAV_DATA);
  SendMail(CMD_ID_EXPORT_SELECTED_NAV_DATA);
  T_MMC_vRegisterNavDataCalls(nullptr);
  EXPECT_EQ(1, g_exports);
  EXPECT_EQ(1, g_selected);
  EXPECT_TRUE(g_csneDuringExport);
  EXPECT_EQ(nullptr, T_MMC_pcDeviceMakeDirectory(nullptr, nullptr));
}

namespace {

// A card in slot 0 as the card task finds and mounts it, its write-protect tab closed or open.
void MountCard(bool bProtected)
{
  namespace fs = std::filesystem;
  const std::string root = HP_Root();
  DD_SD_vUmount(0);
  fs::remove_all(root + "/dev/mmcblk0p1");
  fs::create_directories(root + "/sys/class/mmc_host/mmc0/mmc0:0001/block/mmcblk0");
  fs::create_directories(root + "/dev/mmcblk0p1");
  if (bProtected) WriteBytes("/dev/mmcblk0p1/.write-protect", {});
  WriteBytes("/sys/class/mmc_host/mmc0/mmc0:0001/cid", {'0', '1', '\n'});
  WriteBytes("/sys/class/mmc_host/mmc0/mmc0:0001/type", {'S', 'D', '\n'});
  WriteBytes("/dev/mmcblk0", {});
  ASSERT_TRUE(DD_SD_bInitCard(0));
  T_MMC_vSetCardPresent(0, TRUE);
}

}  // namespace

// The card task answers from the inserted card whether it takes writes: a card mounted writable
// whose directory the unit may write in does; a card with its tab closed, a directory the unit
// may not write in, a slot without a card and a slot the unit lacks do not.
TEST(MmcCards, ACardTakesWritesWhenMountedWritableAndItsDirectoryLetsTheUnitWrite)
{
  FreshCards();
  MountCard(false);
  EXPECT_TRUE(T_MMC_bIsCardWriteable(0));
  T_MMC_vSetCardPresent(1, FALSE);
  EXPECT_FALSE(T_MMC_bIsCardWriteable(1)) << "no card";
  T_MMC_vSetCardPresent(1, TRUE);
  EXPECT_FALSE(T_MMC_bIsCardWriteable(1)) << "a directory the card task has not mounted";
  EXPECT_FALSE(T_MMC_bIsCardWriteable(2));

  if (geteuid() != 0) {  // the superuser may write in any directory
    const std::string dir = Real("/mnt/mmc0");
    chmod(dir.c_str(), 0555);
    EXPECT_FALSE(T_MMC_bIsCardWriteable(0)) << "a directory the unit may not write in";
    chmod(dir.c_str(), 0755);
  }

  MountCard(true);
  EXPECT_FALSE(T_MMC_bIsCardWriteable(0)) << "the tab closed";
  T_MMC_vSetCardPresent(0, FALSE);
  EXPECT_FALSE(T_MMC_bIsCardWriteable(0));
  DD_SD_vUmount(0);
}
