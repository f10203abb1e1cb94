// Snapshot and recording review in the view task's place: the list moves and wraps, deletion
// picks the neighbour, recordings open before the unit goes into playback, a card leaving
// ends only its own playback, speed steps and the sonar set-up of a playback, and the frozen
// snapshot picture that lets go when no save is reported.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "card_fixture.h"
#include "g_bmp.h"
#include "g_color.h"
#include "h_database.h"
#include "h_display.h"
#include "h_memory.h"
#include "golden.h"
#include "gp_navig.h"
#include "t_startup.h"
#include "t_view.h"
#include "t_view_review.h"
#include "t_view_sonar_seam.h"

using namespace card_test;

namespace {

U32 ReviewU32(FOURCHARID id)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

void Write(FOURCHARID id, U32 v) { H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

struct Review : ::testing::Test {
  BITMAP* page = nullptr;
  void SetUp() override
  {
    FreshCards();
    H_DISPLAY_vInitScreen(0);
    H_DATABASE_bUpdateEverythingU32(FCC("TMMC"), M_MMC, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    if (T_VIEW_eSRViewState() == SR_VIEW_PLAYBACK) T_VIEW_vStopPlayback();
    T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    Write(FCC("CCST"), STATE_NORMAL_RUN);
    Write(FCC("CPSP"), PLAYBACK_MODE_STOP);  // no playback state an earlier case set
    page = G_BUFFERS_pCreateFullScreenBitmap();
  }
  void TearDown() override
  {
    PumpCard();
    G_BUFFERS_vFreeFullScreenBitmap(page);
  }
  // The menus a playback rebuilt were mailed to the menu task's mailbox, which no task reads here:
  // a later suite of the same process would find them there.
  static void TearDownTestSuite()
  {
    while (RTXCMSG* m = L_MBOX_Receive(M_MENU)) H_MEMORY_vDumpMail(m);
  }
  // The cards changed: the review starts again from the first entry at the next redraw.
  void Cards()
  {
    SetCardPresent(0, TRUE);
    SetCardPresent(1, TRUE);
    T_VIEW_REVIEW_vCardChanged(0, TRUE);
    Draw();
  }
  void Draw()
  {
    T_VIEW_vDrawCaptureReviewView(page, nullptr);
    PumpCard();
    T_VIEW_vDrawCaptureReviewView(page, nullptr);
  }
  std::string Current() { return T_VIEW_pcCurrentThumbnail(nullptr); }
  bool Key(CURSOR_POSITION c)
  {
    display_test::ClearClicks();
    bool b = T_VIEW_bReviewCursor(c) != FALSE;
    PumpCard();
    Draw();
    EXPECT_TRUE(display_test::Clicked(b ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD, 50));
    return b;
  }
};

std::string Snap(int n)
{
  char s[48];
  snprintf(s, sizeof s, "/mnt/mmc0/SNAPSHOT/S%05d.DAT", n);
  return s;
}

// Display pages free now (each taken and given back).
int FreePages()
{
  std::vector<U32*> taken;
  while (U32* p = H_DISPLAY_pu32GetDisplayBuffer()) taken.push_back(p);
  for (U32* p : taken) H_DISPLAY_vFreeDisplayBuffer(p);
  return (int)taken.size();
}

// The sonar menu rebuilds the playback asks for, as "name transducer".
std::vector<std::string> g_menuRebuilds;
void Rebuild(const char* name, U32 t) { g_menuRebuilds.push_back(std::string(name) + " " + std::to_string(t)); }
const VIEW_SONAR_MENU_CALLS kMenuCalls = {
    .pfnUpdateChirpFreqMenu = [] { Rebuild("2D", 0); },
    .pfnUpdateImagingDIFreqMenu = [](U32 t) { Rebuild("DI", t); },
    .pfnUpdateImagingSIFreqMenu = [](U32 t) { Rebuild("SI", t); },
    .pfnUpdateImaging360FreqMenu = [](U32 t) { Rebuild("360", t); },
};

}  // namespace

// First of the cases: no thumbnail has been read in this process yet.
TEST_F(Review, PlaybackStartedBeforeAnyThumbnailWasReadEntersPlayback)
{
  T_VIEW_vSetSRViewState(SR_VIEW_PLAYBACK);
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_PLAYBACK);
  EXPECT_EQ(ReviewU32(FCC("CCST")), (U32)STATE_PLAYBACK);
  T_VIEW_vStopPlayback();
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
}

TEST_F(Review, EmptyCardShowsNothingToOpen)
{
  Cards();
  EXPECT_EQ(Current(), "");
  EXPECT_FALSE(Key(CURSOR_EAST));
  EXPECT_FALSE(Key(CURSOR_NORTH));
  EXPECT_FALSE(Key(CURSOR_SOUTH));
}

TEST_F(Review, FiveEntriesMoveDownAndWrapBothWays)
{
  for (int i = 1; i <= 5; i++) WriteThumb(Snap(i), 0);
  Cards();
  EXPECT_EQ(Current(), Snap(1));
  for (int i = 2; i <= 5; i++) {
    EXPECT_TRUE(Key(CURSOR_SOUTH));
    EXPECT_EQ(Current(), Snap(i));
  }
  EXPECT_TRUE(Key(CURSOR_SOUTH));  // past the last: the first again
  EXPECT_EQ(Current(), Snap(1));
  EXPECT_TRUE(Key(CURSOR_NORTH));  // before the first: the last
  EXPECT_EQ(Current(), Snap(5));
  EXPECT_TRUE(Key(CURSOR_NORTH));
  EXPECT_EQ(Current(), Snap(4));
}

TEST_F(Review, DeletingTheLastEntryMakesThePreviousCurrent)
{
  for (int i = 1; i <= 3; i++) WriteThumb(Snap(i), 0);
  Cards();
  Key(CURSOR_SOUTH);
  Key(CURSOR_SOUTH);
  ASSERT_EQ(Current(), Snap(3));
  T_VIEW_vDeleteCurrentImage();
  Draw();
  EXPECT_EQ(Current(), Snap(2));
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 2u);
  T_VIEW_vDeleteAllImages();
  Draw();
  Draw();
  EXPECT_EQ(Current(), "");
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 0u);
}

// A thumbnail of the wrong size is drawn as improper and never opens full screen.
TEST_F(Review, WrongSizeThumbnailDoesNotOpen)
{
  WriteThumb(Snap(1), 0, 48000);
  WriteThumb(Snap(2), 0);
  Cards();
  ASSERT_EQ(Current(), Snap(1));
  EXPECT_FALSE(Key(CURSOR_EAST));
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
  Key(CURSOR_SOUTH);
  EXPECT_TRUE(Key(CURSOR_EAST));
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_FULLIMAGE);
  EXPECT_TRUE(Key(CURSOR_WEST));
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
}

// Recordings that cannot be played leave the unit in its state; zero pings draw without a fault.
TEST_F(Review, UnplayableRecordingsLeaveTheStateAlone)
{
  struct Case {
    const char* what;
    size_t data, index;
    unsigned pings;
  } cases[] = {{"no beam files", 0, 0, 1000}, {"broken index", 100, 13, 1000}, {"no pings", 0, 0, 0}};
  for (const Case& c : cases) {
    FreshCards();
    Recording r;
    r.pings = c.pings;
    WriteRecordHeader("/mnt/mmc1/RECORD/R00001.DAT", r);
    if (c.data) WriteBeam("/mnt/mmc1/RECORD/R00001", c.data, c.index);
    Cards();
    ASSERT_EQ(Current(), "/mnt/mmc1/RECORD/R00001.DAT") << c.what;
    EXPECT_FALSE(Key(CURSOR_EAST)) << c.what;
    EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS) << c.what;
    EXPECT_EQ(ReviewU32(FCC("CCST")), (U32)STATE_NORMAL_RUN) << c.what;
    EXPECT_EQ(ReviewU32(FCC("CPSP")), (U32)PLAYBACK_MODE_STOP) << c.what;
  }
}

// Playback from card 1: removing card 0 changes nothing, removing card 1 ends the playback
// and brings the state and the sonar settings back.
TEST_F(Review, PlaybackEndsWhenItsOwnCardLeaves)
{
  WriteRecordHeader("/mnt/mmc1/RECORD/R00001.DAT", Recording{});
  WriteBeam("/mnt/mmc1/RECORD/R00001", 100, 16);
  Write(FCC("YCIE"), 0);
  Write(FCC("YDIF"), FCC("SSF4"));
  Cards();
  ASSERT_TRUE(Key(CURSOR_EAST));
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_PLAYBACK);
  EXPECT_EQ(ReviewU32(FCC("CCST")), (U32)STATE_PLAYBACK);
  EXPECT_EQ(ReviewU32(FCC("CPSP")), (U32)PLAYBACK_MODE_FORWARD);
  // beam mask 0x13000001: 2-D CHIRP on with 0, down-looking field 3 and side-looking field 3
  EXPECT_EQ(ReviewU32(FCC("SCFE")), 1u);
  EXPECT_EQ(ReviewU32(FCC("SCFT")), 0u);
  EXPECT_EQ(ReviewU32(FCC("SDIF")), (U32)FCC("SSF5"));
  EXPECT_EQ(ReviewU32(FCC("SSF5")), 812u);
  EXPECT_EQ(ReviewU32(FCC("SCJE")), 1u);
  EXPECT_EQ(ReviewU32(FCC("SSIF")), (U32)FCC("SSF5"));
  // the progress panel follows the mode: play lit, then the backward keys unavailable at the start
  // (a pixel inside each key's symbol: the menu's orange when lit, light grey when not in use,
  // dark grey when not available)
  const COLOR lit = 0xFDC4, unused = 0xB5D8, unavailable = 0x52AB;
  struct Icon {
    U32 mode;
    int x, y;
    COLOR want;
  } icons[] = {{PLAYBACK_MODE_FORWARD, 637 + 20, 70 + 15, lit},
               {PLAYBACK_MODE_FORWARD, 518 + 15, 70 + 15, unused},
               {PLAYBACK_MODE_PAUSED_BEGIN, 518 + 15, 70 + 15, lit},
               {PLAYBACK_MODE_PAUSED_BEGIN, 328 + 18, 70 + 15, unavailable}};
  for (const Icon& i : icons) {
    T_VIEW_REVIEW_vPlaybackModeChanged(i.mode);
    Draw();
    const U16* px = (const U16*)page->pBuffer;
    EXPECT_EQ(px[(479 - i.y) * 800 + i.x], i.want) << i.mode << " at " << i.x;
  }

  T_VIEW_REVIEW_vCardChanged(0, FALSE);
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_PLAYBACK);
  T_VIEW_REVIEW_vCardChanged(1, FALSE);
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
  EXPECT_EQ(ReviewU32(FCC("CCST")), (U32)STATE_NORMAL_RUN);
  EXPECT_EQ(ReviewU32(FCC("CPSP")), (U32)PLAYBACK_MODE_STOP);
  EXPECT_EQ(ReviewU32(FCC("SCIE")), 0u);
  EXPECT_EQ(ReviewU32(FCC("SDIF")), (U32)FCC("SSF4"));
}

// The playback takes the sonar's imaging settings from the recording and, when it ends, puts
// back the live ones ('Y' keys) it found, with the frequency keys they name and their values,
// and the sonar menus are rebuilt for the transducers in use.
TEST_F(Review, PlaybackRestoresTheLiveImagingSettingsAndRebuildsTheMenus)
{
  struct Item {
    FOURCHARID id;
    U32 before, after;  // after the playback ended
  } items[] = {{FCC("SCFE"), 0, 0},
               {FCC("SCFT"), 2, 2},
               {FCC("YCIE"), 1, 1},
               {FCC("SCIE"), 0, 1},
               {FCC("YDIF"), FCC("SSF5"), FCC("SSF5")},
               {FCC("SDIF"), FCC("SSF4"), FCC("SSF5")},
               {FCC("SSF5"), 800, 800},  // the playback wrote 812 into it
               {FCC("YCJE"), 0, 0},
               {FCC("SCJE"), 1, 0},
               {FCC("YSIF"), FCC("SSF3"), FCC("SSF3")},
               {FCC("SSIF"), FCC("SSF1"), FCC("SSF3")},
               {FCC("SSF3"), 250, 250}};
  for (const Item& i : items) Write(i.id, i.before);
  Write(FCC("YST2"), 12);
  Write(FCC("YST3"), 13);
  Write(FCC("YST4"), 14);
  WriteRecordHeader("/mnt/mmc1/RECORD/R00001.DAT", Recording{});
  WriteBeam("/mnt/mmc1/RECORD/R00001", 100, 16);
  g_menuRebuilds.clear();
  T_VIEW_SEAM_vSetSonarMenus(&kMenuCalls);
  Cards();
  ASSERT_TRUE(Key(CURSOR_EAST));
  ASSERT_EQ(T_VIEW_eSRViewState(), SR_VIEW_PLAYBACK);
  EXPECT_EQ(g_menuRebuilds, std::vector<std::string>{"2D 0"});
  EXPECT_EQ(ReviewU32(FCC("SSF5")), 812u);
  g_menuRebuilds.clear();
  T_VIEW_vStopPlayback();
  T_VIEW_SEAM_vSetSonarMenus(nullptr);
  for (const Item& i : items) EXPECT_EQ(ReviewU32(i.id), i.after)
        << std::string{FCC_cChar(i.id, 0), FCC_cChar(i.id, 1), FCC_cChar(i.id, 2), FCC_cChar(i.id, 3)};
  EXPECT_EQ(g_menuRebuilds, (std::vector<std::string>{"DI 12", "SI 13", "360 14", "2D 0"}));
}

// Leaving the review from a full-size picture: the next visit shows the thumbnails, and the end
// of the view key's handling gives the picture's display page back.
TEST_F(Review, LeavingAFullImageReturnsToTheThumbnailsAndGivesThePageBack)
{
  WriteThumb(Snap(1), 0);
  Cards();
  const int pagesFree = FreePages();
  ASSERT_TRUE(Key(CURSOR_EAST));
  ASSERT_EQ(T_VIEW_eSRViewState(), SR_VIEW_FULLIMAGE);
  EXPECT_EQ(FreePages(), pagesFree - 1);
  T_VIEW_vUpdateView(CHART_VIEW_PRIORITY);
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
  T_VIEW_REVIEW_vDropFullImage();
  EXPECT_EQ(FreePages(), pagesFree);
  ASSERT_TRUE(Key(CURSOR_EAST));  // opened again in a page of its own
  EXPECT_EQ(FreePages(), pagesFree - 1);
  EXPECT_TRUE(Key(CURSOR_WEST));
  EXPECT_EQ(FreePages(), pagesFree);
}

TEST_F(Review, SpeedStepsStopAtBothEnds)
{
  struct Case {
    U32 from;
    bool bFaster;
    U32 to;  // 0: refused
  } cases[] = {{PLAYBACK_MODE_PAUSED, true, PLAYBACK_MODE_FORWARD_SLOW},
               {PLAYBACK_MODE_4XREVERSE, true, PLAYBACK_MODE_2XREVERSE},
               {PLAYBACK_MODE_4XFORWARD, true, 0},
               {PLAYBACK_MODE_4XREVERSE, false, 0},
               {PLAYBACK_MODE_PAUSED_BEGIN, true, PLAYBACK_MODE_FORWARD_SLOW},
               {PLAYBACK_MODE_PAUSED_BEGIN, false, 0},
               {PLAYBACK_MODE_PAUSED_END, false, PLAYBACK_MODE_REVERSE_SLOW},
               {PLAYBACK_MODE_PAUSED_END, true, 0},
               {PLAYBACK_MODE_STOP, true, 0}};
  for (const Case& c : cases) {
    Write(FCC("CPSP"), c.from);
    EXPECT_EQ(T_VIEW_bUpdatePlaybackMode(c.bFaster ? TRUE : FALSE) != FALSE, c.to != 0) << c.from;
    EXPECT_EQ(ReviewU32(FCC("CPSP")), c.to ? c.to : c.from) << c.from;
  }
  Write(FCC("CPSP"), PLAYBACK_MODE_PAUSED_END);
  Write(FCC("CPSM"), PLAYBACK_MODE_FORWARD);
  T_VIEW_vUpdatePlaybackSpeedState(FALSE);
  EXPECT_EQ(ReviewU32(FCC("CPSM")), (U32)PLAYBACK_MODE_PAUSED);
  T_VIEW_vUpdatePlaybackSpeedState(TRUE);  // the menu's pause keeps the end pause
  EXPECT_EQ(ReviewU32(FCC("CPSP")), (U32)PLAYBACK_MODE_PAUSED_END);
}

TEST_F(Review, StopPlaybackOutsidePlaybackIsRefused)
{
  display_test::ClearClicks();
  T_VIEW_vStopPlayback();
  EXPECT_TRUE(display_test::Clicked(SEMA_KEYCLICK_BAD, 50));
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
}

// Without a card task nothing reports the save: the picture lets go by itself and the next
// snapshot is taken again.
TEST_F(Review, FrozenSnapshotWithoutCardTaskUnfreezes)
{
  for (int round = 0; round < 2; round++) {
    display_test::ClearClicks();
    T_VIEW_REVIEW_vHandleSemaphore(SEMA_KEYBOARD_LONG_MARK);
    ASSERT_TRUE(display_test::Clicked(SEMA_KEYCLICK_GOOD, 50));
    ASSERT_TRUE(T_VIEW_REVIEW_bFrozen());
    while (RTXCMSG* m = L_MBOX_Receive(M_MMC)) H_MEMORY_vDumpMail(m);  // the card task never answers
    display_test::ClearClicks();
    T_VIEW_REVIEW_vHandleSemaphore(SEMA_KEYBOARD_LONG_MARK);  // still saving: refused
    EXPECT_TRUE(display_test::Clicked(SEMA_KEYCLICK_BAD, 50));
    for (int i = 0; i < CAPTURE_RELEASE_TICKS && T_VIEW_REVIEW_bFrozen(); i++)
      T_VIEW_REVIEW_vHandleSemaphore(SEMA_TIMER_VIEW_UPDATE);
    EXPECT_FALSE(T_VIEW_REVIEW_bFrozen());
  }
}

// A reported save ends the freeze at once and selects the new snapshot.
TEST_F(Review, SavedSnapshotReleasesAndBecomesCurrent)
{
  WriteThumb(Snap(1), 0);
  Cards();
  Write(FCC("SFID"), 1);
  display_test::ClearClicks();
  T_VIEW_REVIEW_vHandleSemaphore(SEMA_KEYBOARD_LONG_MARK);
  ASSERT_TRUE(T_VIEW_REVIEW_bFrozen());
  PumpCard();  // the dump is written as S00002 and the release signalled
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_RELEASE_BITMAP, 50), 0);
  T_VIEW_REVIEW_vHandleSemaphore(SEMA_VIEW_RELEASE_BITMAP);
  EXPECT_FALSE(T_VIEW_REVIEW_bFrozen());
  Draw();
  EXPECT_EQ(Current(), Snap(2));
}

// Recording from the review: the settings follow, the card figures come with the ping start,
// and taking out the recording's card ends it.
TEST_F(Review, RecordingStartsAndEndsWithItsCard)
{
  Cards();
  T_VIEW_vToggleRecordingState();
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_RECORDING);
  BOOLEAN bOn = FALSE;
  H_DATABASE_bFetchBoolean(FCC("CSRE"), &bOn, nullptr, nullptr);
  EXPECT_TRUE(bOn);
  EXPECT_EQ(ReviewU32(FCC("CPSP")), (U32)PLAYBACK_MODE_RECORD);
  MSG_PING_VIEW_START start = {};
  start.u32CardSizeKB = 1 << 20;
  start.u32CardAvailableKB = 1 << 19;
  start.u8DeviceNumber = 1;
  memcpy(start.sFileName, "R00007", 7);
  T_VIEW_REVIEW_vPingStart(&start);
  Write(FCC("CRPB"), 2048);
  Write(FCC("CRAV"), 100);
  Draw();
  T_VIEW_REVIEW_vCardChanged(0, FALSE);
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_RECORDING);
  T_VIEW_REVIEW_vCardChanged(1, FALSE);
  EXPECT_EQ(T_VIEW_eSRViewState(), SR_VIEW_THUMBNAILS);
  H_DATABASE_bFetchBoolean(FCC("CSRE"), &bOn, nullptr, nullptr);
  EXPECT_FALSE(bOn);
  EXPECT_EQ(ReviewU32(FCC("CPSP")), (U32)PLAYBACK_MODE_STOP);
}

// The information box of a snapshot taken at a waypoint: its Mercator position in degrees and its
// time, both in the unit's own forms (the readouts' time zone and position format).
TEST_F(Review, SnapshotPlaceIsShownInDegreesAndTheUnitsTimeForms)
{
  static std::vector<double> s_degrees;
  static std::vector<U32> s_formats;
  static std::vector<time_t> s_times;
  static const T_VIEW_REVIEW_FORMATS kFormats = {
      [](time_t t, char* sTime, char* sDate) {
        s_times.push_back(t);
        snprintf(sTime, 16, "11:57:00");
        snprintf(sDate, 16, "08/14/2019");
      },
      [](BOOLEAN bLat, double d, char* out, U32 f) {
        s_degrees.push_back(bLat ? d : 1000 + d);
        s_formats.push_back(f);
        snprintf(out, 16, "%s", bLat ? "N 50" : "W 1");
      },
  };
  POINT pt = {};
  const POSITION at = {50.4933, -1.0617};
  ASSERT_EQ(nv_DegrToMeter(&at, &pt), GP_SUCCESS);
  std::vector<unsigned char> b(THUMB_FILE_BYTES, 0);
  b[1] = 1;
  Put32(b, 8, 1565783820);
  Put32(b, 12, (unsigned)pt.x);
  Put32(b, 16, (unsigned)pt.y);
  WriteBytes(Snap(1), b);
  H_DATABASE_vDeleteEntry(FCC("SIPF"));
  T_VIEW_REVIEW_vSetFormats(&kFormats);
  Cards();
  T_VIEW_REVIEW_vSetFormats(nullptr);
  ASSERT_EQ(s_degrees.size() % 2, 0u);
  ASSERT_FALSE(s_degrees.empty());
  EXPECT_NEAR(s_degrees[0], 50.4933, 1e-4);
  EXPECT_NEAR(s_degrees[1] - 1000, -1.0617, 1e-4);
  EXPECT_EQ(s_formats[0], 6u) << "degrees and minutes without 'SIPF'";
  ASSERT_FALSE(s_times.empty());
  EXPECT_EQ(s_times[0], (time_t)1565783820);
}

// The review's pictures as reviewed: a recording at the top of the list (its picture, its figures
// and the playback keys with stop lit) above a snapshot the unit cannot show, then the same
// recording played to its end (paused there: the forward keys not available).
TEST_F(Review, TheListAndAPlaybackPausedAtItsEndAsReviewed)
{
  static const T_VIEW_REVIEW_FORMATS kFormats = {
      [](time_t, char* sTime, char* sDate) {
        snprintf(sTime, 16, "11:57:00 AM");
        snprintf(sDate, 16, "08/14/19");
      },
      [](BOOLEAN bLat, double, char* out, U32) { snprintf(out, 16, "%s", bLat ? "N 45.10000" : "W 093.00000"); },
  };
  Recording r;
  r.date = 1565783820;
  WriteRecordHeader("/mnt/mmc0/RECORD/R00001.DAT", r);
  WriteBeam("/mnt/mmc0/RECORD/R00001", 100, 16);
  WriteThumb(Snap(1), 0, 48000);
  T_VIEW_REVIEW_vSetFormats(&kFormats);
  T_VIEW_REVIEW_vPlaybackModeChanged(PLAYBACK_MODE_STOP);
  Cards();
  if (Current() != "/mnt/mmc0/RECORD/R00001.DAT") Key(CURSOR_SOUTH);
  ASSERT_EQ(Current(), "/mnt/mmc0/RECORD/R00001.DAT");
  Draw();
  EXPECT_TRUE(GOLDEN_Matches(page, "review_recording_entry"));

  ASSERT_TRUE(Key(CURSOR_EAST));
  ASSERT_EQ(T_VIEW_eSRViewState(), SR_VIEW_PLAYBACK);
  for (auto [id, v] : {std::pair{FCC("CRTS"), 60000u}, {FCC("CRBS"), 2048000u}, {FCC("CRCP"), 100u}, {FCC("CRAV"), 60u}})
    Write(id, v);
  Write(FCC("CPSP"), PLAYBACK_MODE_PAUSED_END);
  T_VIEW_REVIEW_vPlaybackModeChanged(PLAYBACK_MODE_PAUSED_END);
  Draw();
  EXPECT_TRUE(GOLDEN_Matches(page, "review_playback_paused_at_end"));
  T_VIEW_REVIEW_vSetFormats(nullptr);
  T_VIEW_vStopPlayback();
}
