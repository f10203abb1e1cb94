// Thumbnail-list least form: the thumbnail list of two cards, loads of crafted thumbnail and
// recording files, deletions and which recordings open for playback.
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


// Walks the list with the find-first and find-next calls and keeps the order they give, so
// comparing the result checks sorting as well as membership. The name just returned is the key for
// the next step. An empty list gives an empty vector.
std::vector<std::string> Listed()
{
  std::vector<std::string> out;
  char name[THUMB_NAME_CHARS];
  for (THUMBNAIL_TYPE t = T_MMC_eFindFirstThumbNail(name, nullptr); t != THUMBNAIL_NONE;) {
    out.push_back(name);
    char next[THUMB_NAME_CHARS];
    // At the end of the list this returns THUMBNAIL_NONE, so the text copied back into name is
    // never pushed.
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
  SetCardPresent(0, TRUE);
  // The image dated 200 on card 1 comes before the one dated 100 on card 0, so neither the card
  // nor the S number decides the order here. The recording follows both.
  std::vector<std::string> want = {"/mnt/mmc1/IMAGES/S00001.DAT", "/mnt/mmc0/SNAPSHOT/S00002.DAT",
                                   "/mnt/mmc0/RECORD/R00001.DAT"};
  EXPECT_EQ(Listed(), want);
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 3u);
  U32 pos = 0;
  char name[THUMB_NAME_CHARS];
  EXPECT_EQ(T_MMC_eFindLastThumbNailImage(name, &pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_STREQ(name, "/mnt/mmc0/SNAPSHOT/S00002.DAT");
  // Positions count from 1 over the whole list: the last image is the second of three entries, and
  // the recording behind it is passed over.
  EXPECT_EQ(pos, 2u);
  // The same buffer is both the key and the output, so the key must be used before "None" is
  // written over it.
  EXPECT_EQ(T_MMC_eFindNextThumbNailImage(name, name, &pos), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "None");

  SetCardPresent(1, FALSE);  // the card leaves: its entries go
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 2u);
  SetCardPresent(0, FALSE);
  EXPECT_EQ(T_MMC_eFindFirstThumbNail(name, nullptr), THUMBNAIL_NONE);
  // A name that was listed before the cards left finds no neighbour either.
  EXPECT_EQ(T_MMC_eFindPreviousThumbNail("/mnt/mmc0/SNAPSHOT/S00002.DAT", name, nullptr), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "None");
}

TEST(MmcList, LatestSnapshotIsTheNumberInSfidWithExactCase)
{
  FreshCards();
  WriteThumb("/mnt/mmc0/SNAPSHOT/s00012.dat", 0);
  SetCardPresent(0, TRUE);
  // SFID 12 stands for S00012.DAT. Only s00012.dat is on the card so far, so the lookup finds
  // nothing.
  H_DATABASE_bUpdateEverythingU32(FCC("SFID"), 12, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(nullptr, THUMBNAIL_IMAGE_TYPE, nullptr), THUMBNAIL_NONE);
  // Beside it (the host path map would find the lower-case name for this one).
  std::filesystem::copy_file(Real("/mnt/mmc0/SNAPSHOT/s00012.dat"), Real("/mnt/mmc0/SNAPSHOT") + "/S00012.DAT");
  // Reporting the card present again brings the file copied since into the list.
  SetCardPresent(0, TRUE);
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
  // The cases share this buffer and nothing clears it between them. The good size runs first, on
  // zeroed memory, so 0x07E0 in the last pixel can only come from that load.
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
  // Clears the mark left by the missing file. It also clears the pointers, so recording has to be
  // set after it.
  slot = {};
  slot.recording = &rec;
  T_MMC_vLoadRecording("/mnt/mmc0/RECORD/R00001.DAT", &slot);
  EXPECT_FALSE(slot.bWrongSizeThumbnail);
  EXPECT_EQ(rec.u32NumberOfPings, 1000u);
  EXPECT_EQ(rec.u32BeamMask, 0x13000001u);
  EXPECT_STREQ(rec.RecordingStartWaypoint.sName, "R00001.SON");
  // Without this the 1000 pings of the full header would still be here, and the zero expected
  // after the 30-byte header would prove nothing.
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
  // Data and index are each needed: 100 bytes of data fail with a 7-byte or empty index, and an
  // 8-byte index fails without data.
  struct Case {
    size_t data, index;
    bool bOpens;
  } cases[] = {{100, 16, true}, {100, 7, false}, {100, 0, false}, {0, 8, false}};
  for (const Case& c : cases) {
    WriteBeam(folder, c.data, c.index);
    EXPECT_EQ(T_MMC_bOpenPlaybackFile(TRUE, (folder + ".DAT").c_str()) != FALSE, c.bOpens) << c.data << " " << c.index;
  }
  // With FALSE as the first argument no file name is needed, and the call still reports success.
  EXPECT_TRUE(T_MMC_bOpenPlaybackFile(FALSE, nullptr));
}

TEST(MmcPlayback, CardOfANameIsItsMountPoint)
{
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc1/RECORD/R00001.DAT"), 1);
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc0/RECORD/R00001.DAT"), 0);
  EXPECT_EQ(T_MMC_s32CardOfName("/mnt/mmc2/RECORD/R00001.DAT"), -1);
  // A bare prefix match on /mnt/mmc1 would take this for card 1, so the whole directory name has
  // to match.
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
  SetCardPresent(0, TRUE);
  // A keyword in place of a path. The PNG is no list entry, so the deletion must reach beyond the
  // listed names.
  T_MMC_vDelete("all images");
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.DAT")));
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.PNG")));
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.BMP")));
  EXPECT_TRUE(std::filesystem::exists(Real("/mnt/mmc0/RECORD/R00001.DAT")));
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 1u);
  T_MMC_vDelete("/mnt/mmc0/RECORD/R00001.DAT");
  // Deleting by the .DAT name also removes the folder of the same name that holds the beam files.
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/RECORD/R00001")));
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 0u);
  T_MMC_vDelete("/mnt/mmc0/RECORD/R09999.DAT");  // not in the list: nothing, still reported
}
