// The thumbnail list of two cards: its order, the finders, the newest entry of a kind and the
// snapshot at a waypoint; loads of crafted thumbnail and recording files; deletions.
#include <gtest/gtest.h>

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "card_fixture.h"
#include "card_task_fixture.h"
#include "dd_sd.h"
#include "g_bmp.h"
#include "g_color.h"
#include "h_database.h"
#include "hp_png.h"
#include "t_mmc_message.h"
#include "t_mmc_nbr.h"
#include "t_mmc_thumbnail.h"
#include "t_nav_twr.h"

using namespace card_test;

namespace {

// Both cards empty and in their slots.
void Cards()
{
  // The cards are cleared before they are announced, so files of an earlier test cannot enter the
  // list.
  FreshCards();
  Announce(0, true);
  Announce(1, true);
}

// Walks the list by name, as its callers do: the name found last is the key for the next search.
// With an empty list the loop never runs and the unset name is not read.
std::vector<std::string> Listed()
{
  std::vector<std::string> out;
  char name[THUMB_NAME_CHARS];
  for (THUMBNAIL_TYPE t = T_MMC_eFindFirstThumbNail(name, nullptr); t != THUMBNAIL_NONE;) {
    out.push_back(name);
    // The search reads name while it fills next, so the result is copied over afterwards.
    char next[THUMB_NAME_CHARS];
    t = T_MMC_eFindNextThumbNail(name, next, nullptr);
    strcpy(name, next);
  }
  return out;
}

}  // namespace

TEST(MmcList, DatedEntriesNewestFirstThenByNameOverBothCards)
{
  Cards();
  // The last argument is the entry's date. 200 comes before 100 although it is on the other card,
  // and the undated recording comes last.
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00002.DAT", 100);
  WriteThumb("/mnt/mmc1/IMAGES/S00001.DAT", 200);
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", Recording{});
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00003.PNG", 0);  // not a list entry
  // Files written directly to a card are not noticed by the list, so it has to be told to read the
  // cards again.
  T_MMC_vInvalidateThumbNailList();
  std::vector<std::string> want = {"/mnt/mmc1/IMAGES/S00001.DAT", "/mnt/mmc0/SNAPSHOT/S00002.DAT",
                                   "/mnt/mmc0/RECORD/R00001.DAT"};
  EXPECT_EQ(Listed(), want);
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 3u);
  U32 pos = 0;
  char name[THUMB_NAME_CHARS];
  // Positions count from 1 over the whole list: the last image is second, because the recording in
  // third place is passed over.
  EXPECT_EQ(T_MMC_eFindLastThumbNailImage(name, &pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_STREQ(name, "/mnt/mmc0/SNAPSHOT/S00002.DAT");
  EXPECT_EQ(pos, 2u);
  // The same buffer serves as key and result, so the finder must be done with the key before it
  // writes "None".
  EXPECT_EQ(T_MMC_eFindNextThumbNailImage(name, name, &pos), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "None");

  // No call to invalidate here: the change of the card alone must take its entry out, from 3
  // entries to 2.
  Announce(1, false);  // the card leaves: its entries go
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 2u);
  Announce(0, false);
  EXPECT_EQ(T_MMC_eFindFirstThumbNail(name, nullptr), THUMBNAIL_NONE);
  EXPECT_EQ(T_MMC_eFindPreviousThumbNail("/mnt/mmc0/SNAPSHOT/S00002.DAT", name, nullptr), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "None");
}

TEST(MmcList, LatestSnapshotIsTheNumberInSfidWithExactCase)
{
  Cards();
  // Number 12 stands for S00012.DAT, so the lower-case file is listed but is not the latest
  // snapshot.
  WriteThumb("/mnt/mmc0/SNAPSHOT/s00012.dat", 0);
  T_MMC_vInvalidateThumbNailList();
  H_DATABASE_bUpdateEverythingU32(FCC("SFID"), 12, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(nullptr, THUMBNAIL_IMAGE_TYPE, nullptr), THUMBNAIL_NONE);
  // Beside it (the host path map would find the lower-case name for this one).
  std::filesystem::copy_file(Real("/mnt/mmc0/SNAPSHOT/s00012.dat"), Real("/mnt/mmc0/SNAPSHOT") + "/S00012.DAT");
  // The copy was made behind the list's back as well, so it is read anew before the second search.
  T_MMC_vInvalidateThumbNailList();
  U32 pos = 0;
  // The name may be null when just the kind or the position is wanted.
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(nullptr, THUMBNAIL_IMAGE_TYPE, &pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_EQ(pos, 1u);  // "S" sorts before "s"
}

// Crafted files of the wrong size load marked, never past their buffers.
TEST(MmcLoad, WrongSizeThumbnailsAndShortHeadersAreMarked)
{
  Cards();
  struct Case {
    size_t bytes;
    // True for each size but the exact one: too short, 10 bytes too long, ending within the
    // header, and empty.
    bool bWrong;
  } cases[] = {{THUMB_FILE_BYTES, false}, {48000, true}, {THUMB_FILE_BYTES + 10, true}, {5, true}, {0, true}};
  // Static, because a whole thumbnail is large for the stack. The cases share it, so the pixel is
  // checked just where the load must succeed.
  static THUMBNAIL_DATA_FILE data;
  for (const Case& c : cases) {
    WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.DAT", 0, c.bytes, 0x07E0);
    THUMBNAIL_HEADER_TYPE slot = {};
    // The loader fills a buffer that the caller provides, so the pointer has to be set before the
    // call.
    slot.snapshot = &data;
    T_MMC_vLoadThumbnail("/mnt/mmc0/SNAPSHOT/S00001.DAT", &slot);
    EXPECT_EQ(slot.bWrongSizeThumbnail != FALSE, c.bWrong) << c.bytes;
    if (!c.bWrong) {
      // The last pixel shows that the picture was read to its end and not just its header.
      EXPECT_EQ(data.ImageData[THUMB_PIXELS - 1], 0x07E0);
    }
  }
  THUMBNAIL_HEADER_TYPE slot = {};
  slot.snapshot = &data;
  // A missing file is marked the same way as one of the wrong size, so callers have one flag to
  // look at.
  T_MMC_vLoadThumbnail("/mnt/mmc0/SNAPSHOT/S09999.DAT", &slot);  // missing
  EXPECT_TRUE(slot.bWrongSizeThumbnail);

  static SONAR_RECORD_THUMB_HEADER rec;
  Recording r;
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", r);
  // Clearing the slot also clears its pointer and its mark, so the buffer is set again before each
  // load.
  slot = {};
  slot.recording = &rec;
  T_MMC_vLoadRecording("/mnt/mmc0/RECORD/R00001.DAT", &slot);
  EXPECT_FALSE(slot.bWrongSizeThumbnail);
  EXPECT_EQ(rec.u32NumberOfPings, 1000u);
  EXPECT_EQ(rec.u32BeamMask, 0x13000001u);
  EXPECT_STREQ(rec.RecordingStartWaypoint.sName, "R00001.SON");
  // Wiped so that the 1000 pings of the good load cannot be taken for a result of the short one.
  memset(&rec, 0, sizeof rec);
  // 30 bytes are too few for the header: the load is marked and the ping count stays 0.
  r.headerBytes = 30;
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", r);
  slot = {};
  slot.recording = &rec;
  T_MMC_vLoadRecording("/mnt/mmc0/RECORD/R00001.DAT", &slot);
  EXPECT_TRUE(slot.bWrongSizeThumbnail);
  EXPECT_EQ(rec.u32NumberOfPings, 0u);
}

TEST(MmcDelete, AllImagesTakesEveryPictureFileAndLeavesRecordings)
{
  Cards();
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.DAT", 0);
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.PNG", 0);
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.BMP", 0);
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", Recording{});
  // Puts beam data in the folder R00001 beside R00001.DAT, which the deletion of the recording has
  // to take too.
  WriteBeam("/mnt/mmc0/RECORD/R00001", 10, 8);
  T_MMC_vInvalidateThumbNailList();
  // A fixed phrase in place of a file name; it takes the .PNG and .BMP files as well, although
  // they are not entries of the list.
  T_MMC_vDelete("all images");
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.DAT")));
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.PNG")));
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/SNAPSHOT/S00001.BMP")));
  EXPECT_TRUE(std::filesystem::exists(Real("/mnt/mmc0/RECORD/R00001.DAT")));
  // The deletion brings the list up to date itself, so no invalidation is needed before counting.
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 1u);
  T_MMC_vDelete("/mnt/mmc0/RECORD/R00001.DAT");
  // Naming the .DAT removes the folder of the same name with the data in it.
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc0/RECORD/R00001")));
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 0u);
  T_MMC_vDelete("/mnt/mmc0/RECORD/R09999.DAT");  // not in the list: nothing, still reported
}

// What a cut during a recording leaves is no recording of the list: a header of 0 bytes beside
// a folder with data and empty indexes, or a header of zeros (its space given, never written).
TEST(MmcList, ARecordingCutShortIsLeftOut)
{
  Cards();
  // One whole recording, so that an empty result cannot pass the test.
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", Recording{});
  WriteBytes("/mnt/mmc0/RECORD/R00002.DAT", {});
  WriteBytes("/mnt/mmc0/RECORD/R00002/B000.SON", std::vector<unsigned char>(500, 0x21));
  WriteBytes("/mnt/mmc0/RECORD/R00002/B000.IDX", {});
  WriteBytes("/mnt/mmc0/RECORD/R00002/B002.IDX", {});
  // Has the full size of a header, so a check of the length alone would let it in; its content has
  // to be looked at.
  WriteBytes("/mnt/mmc0/RECORD/R00003.DAT", std::vector<unsigned char>(RECORD_HEADER_BYTES, 0));
  T_MMC_vInvalidateThumbNailList();
  EXPECT_EQ(Listed(), std::vector<std::string>{"/mnt/mmc0/RECORD/R00001.DAT"});
}

// Whatever order the directory gives them, dated entries stand newest first and the undated
// ones after them by name; a file whose header cannot be read is left out.
TEST(MmcList, DatedBeforeUndatedWhateverTheReadOrder)
{
  Cards();
  // Undated files are written before the dated ones, and pictures before the recording, so the
  // wanted order differs from the order of writing.
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.DAT", 0);
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00003.DAT", 0);
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00004.DAT", 100);
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00005.DAT", 300);
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00006.DAT", 0, 20);  // shorter than its header
  Recording r;
  // 200 lies between the two dated snapshots, so the recording must be sorted in among the images
  // and not put after them.
  r.date = 200;
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", r);
  // The date stays 200, so just the 40-byte header keeps this recording out of the list.
  r.headerBytes = 40;
  WriteRecordHeader("/mnt/mmc0/RECORD/R00002.DAT", r);
  T_MMC_vInvalidateThumbNailList();
  const std::vector<std::string> want = {"/mnt/mmc0/SNAPSHOT/S00005.DAT", "/mnt/mmc0/RECORD/R00001.DAT",
                                         "/mnt/mmc0/SNAPSHOT/S00004.DAT", "/mnt/mmc0/SNAPSHOT/S00001.DAT",
                                         "/mnt/mmc0/SNAPSHOT/S00003.DAT"};
  EXPECT_EQ(Listed(), want);
  char name[THUMB_NAME_CHARS];
  U32 pos = 0;
  // S00004 is third and the recording before it is second; a search for images passes over it and
  // ends at position 1.
  EXPECT_EQ(T_MMC_eFindPreviousThumbNailImage("/mnt/mmc0/SNAPSHOT/S00004.DAT", name, &pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_STREQ(name, "/mnt/mmc0/SNAPSHOT/S00005.DAT");
  EXPECT_EQ(pos, 1u);
  // A name that is not in the list has no neighbour: the result is "None" and the position goes to
  // 0, which no entry has.
  EXPECT_EQ(T_MMC_eFindNextThumbNail("/mnt/mmc0/SNAPSHOT/S09999.DAT", name, &pos), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "None");
  EXPECT_EQ(pos, 0u);
  // Recordings have a number entry of their own: 1 leads to R00001.DAT, second in the list.
  H_DATABASE_bUpdateEverythingU32(FCC("SFSR"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(name, THUMBNAIL_RECORDING_TYPE, &pos), THUMBNAIL_RECORDING_TYPE);
  EXPECT_EQ(pos, 2u);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(name, THUMBNAIL_NONE, &pos), THUMBNAIL_NONE);
}

TEST(MmcList, NoCardListsNothing)
{
  Cards();
  WriteThumb("/mnt/mmc0/SNAPSHOT/S00001.DAT", 0);
  Announce(0, false);
  Announce(1, false);
  // The first and last finders leave the buffer alone when the list is empty, whereas the search
  // for a neighbour writes "None". Callers that show the name must look at the returned type
  // first.
  char name[THUMB_NAME_CHARS] = "kept";
  EXPECT_EQ(T_MMC_eFindFirstThumbNail(name, nullptr), THUMBNAIL_NONE);
  EXPECT_EQ(T_MMC_eFindLastThumbNail(name, nullptr), THUMBNAIL_NONE);
  EXPECT_EQ(T_MMC_eFindFirstThumbNailImage(name, nullptr), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "kept");
  EXPECT_EQ(T_MMC_eFindNextThumbNail("/mnt/mmc0/SNAPSHOT/S00001.DAT", name, nullptr), THUMBNAIL_NONE);
  EXPECT_STREQ(name, "None");
}

TEST(MmcDelete, OneSnapshotTakesItsPicturesAndANameNotListedNothing)
{
  Cards();
  WriteThumb("/mnt/mmc1/IMAGES/S00002.DAT", 0);
  WriteThumb("/mnt/mmc1/IMAGES/S00002.PNG", 0);
  WriteThumb("/mnt/mmc1/IMAGES/S00003.DAT", 0);
  T_MMC_vInvalidateThumbNailList();
  // Nothing is removed, yet the status still becomes DELETED, so the status does not tell whether
  // a file was there.
  T_MMC_vDelete("/mnt/mmc1/IMAGES/S00009.DAT");
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 2u);
  EXPECT_EQ(T_MMC_MESSAGE_eStatus(), DELETED);
  // The .PNG goes with its thumbnail; S00003 must stay, as the match is on the whole name and not
  // on the folder.
  T_MMC_vDelete("/mnt/mmc1/IMAGES/S00002.DAT");
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc1/IMAGES/S00002.DAT")));
  EXPECT_FALSE(std::filesystem::exists(Real("/mnt/mmc1/IMAGES/S00002.PNG")));
  EXPECT_TRUE(std::filesystem::exists(Real("/mnt/mmc1/IMAGES/S00003.DAT")));
  U32 pos = 0;
  // A null name is allowed here too; the entry left has moved up to position 1.
  EXPECT_EQ(T_MMC_eFindFirstThumbNail(nullptr, &pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_EQ(pos, 1u);
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 1u);
}

// The snapshot taken at a waypoint: the first snapshot whose recorded position is the waypoint's,
// loaded into the preview; none for another position or no waypoint.
TEST(MmcList, TheSnapshotAtAWaypointLoadsIntoThePreview)
{
  Cards();
  // Sets up the waypoint store before one is added, as the search takes a waypoint's index and not
  // a position.
  T_NAV_vInitTracksWaypointsRoutes();
  // One negative and one positive coordinate, so a lost sign would show.
  const POINT at = {-1234567, 7654321};
  for (int n : {1, 2}) {
    std::vector<unsigned char> b(THUMB_FILE_BYTES, 0);
    b[1] = 1;
    Put32(b, 8, 100 * (unsigned)n);
    // The position stands at bytes 12 and 16 of the header. The first file is off by 1 in x, so a
    // match that allows any distance could pick the wrong one.
    Put32(b, 12, (unsigned)(n == 2 ? at.x : at.x + 1));
    Put32(b, 16, (unsigned)at.y);
    // The low byte of the first pixel, after the 32-byte header and the pixel's high byte. It
    // holds the file's number and shows later which picture was loaded.
    b[33] = (unsigned char)n;
    WriteBytes("/mnt/mmc0/SNAPSHOT/S0000" + std::to_string(n) + ".DAT", b);
  }
  T_MMC_vInvalidateThumbNailList();
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.pt = at;
  snprintf(w.sName, sizeof w.sName, "%s", "S00002");
  const U16 index = T_NAV_nAddWaypoint(&w, TRUE);
  // 0xFFFF is no index; going on with it would test the search without a waypoint instead.
  ASSERT_NE(index, 0xFFFF);
  const THUMBNAIL_HEADER_TYPE* h = T_MMC_pFindThumbNailInListByLocation(index);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(h->sName, "/mnt/mmc0/SNAPSHOT/S00002.DAT");
  EXPECT_FALSE(h->bWrongSizeThumbnail);
  // 2 is the mark of the second file, so the preview holds the picture and not just the name of
  // the entry.
  EXPECT_EQ(h->snapshot->ImageData[0], 2);
  EXPECT_EQ(h->snapshot->Header.Image_Waypoint.pt.x, at.x);
  // The name stays S00002 and y moves by 5: an equal name does not make up for another position.
  w.pt.y += 5;
  const U16 elsewhere = T_NAV_nAddWaypoint(&w, TRUE);
  EXPECT_EQ(T_MMC_pFindThumbNailInListByLocation(elsewhere), nullptr);
  // An index at which no waypoint was added must give null like a position without a snapshot.
  EXPECT_EQ(T_MMC_pFindThumbNailInListByLocation(0xFFF0), nullptr);
}
