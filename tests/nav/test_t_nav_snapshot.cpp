// Snapshot previews at the cursor waypoint: the thumbnail frame and picture placed from the view
// the overlay kept, and "View Snapshot" shown full screen, its keys, its closing and the free of
// its image while the view task may still be drawing it.
#include <atomic>
#include <thread>

#include "cursor_fixture.h"
#include "overlay_fixture.h"
#include "g_icon.h"
#include "h_display.h"
#include "t_info_readout.h"
#include "t_mmc_nbr.h"
#include "t_nav_snapshot.h"
#include "t_viewkey_seam.h"

using namespace nav_test;

namespace {

const POINT kWaypoint = Offset(kBoat, 0, 0);

// The card module's answer: the snapshot of every waypoint is the case's.
const THUMBNAIL_HEADER_TYPE* g_pThumb = nullptr;
MMC_REVIEW_CALLS Calls()
{
  MMC_REVIEW_CALLS c = {};
  c.pfnFindAtWaypoint = [](U32) { return g_pThumb; };
  return c;
}
const MMC_REVIEW_CALLS kCalls = Calls();

class NavSnapshot : public CursorTest {
 protected:
  THUMBNAIL_DATA_FILE file{};
  THUMBNAIL_HEADER_TYPE thumb{};
  void SetUp() override
  {
    CursorTest::SetUp();
    static const bool s_bScreen = (H_DISPLAY_vInitScreen(0), true);  // the pages a full-screen image takes
    (void)s_bScreen;
    COLOR_vResetTable();
    SetU32("TMMC", M_MMC);
    // red across, green up from the first stored row, which is the picture's bottom row
    for (U32 i = 0; i < THUMB_HEIGHT; i++)
      for (U32 j = 0; j < THUMB_WIDTH; j++)
        file.ImageData[i * THUMB_WIDTH + j] = (COLOR)((j * 31 / 199) << 11 | (i * 63 / 119) << 5 | (i < 4 ? 31 : 0));
    file.Header.Image_Waypoint.pt = kWaypoint;
    thumb.eType = THUMBNAIL_IMAGE_TYPE;
    strcpy(thumb.sName, "/mnt/mmc0/SNAPSHOT/IMAGES/S00001.DAT");
    thumb.snapshot = &file;
    g_pThumb = &thumb;
    T_MMC_vInstallReviewCalls(&kCalls);
  }
  void TearDown() override
  {
    T_NAV_vUnRegisterSnapshotPreviewLayer();
    Drain(M_MMC);
    H_DATABASE_vDeleteEntry(FCC("TMMC"));
    T_MMC_vInstallReviewCalls(nullptr);
    CursorTest::TearDown();
  }
  static int ThumbnailRegistrations()
  {
    int n = 0;
    for (const UiMail& m : Ui()) n += m.cmd == CMD_ID_REGISTER_LAYER && m.title == "layer:209";
    return n;
  }
  // The cursor rests on a waypoint that has a snapshot.
  void RestOnWaypoint()
  {
    const U16 wp = AddWaypoint(kWaypoint);
    T_NAV_vUpdateCursorWaypoint(wp);
    ASSERT_EQ(T_NAV_CURSOR_pThumbnail(), &thumb);
    Ui();
  }
};

// The frame's lower-left corner as the pixels show it: the first white pixel of the rim whose
// neighbour up-right is black.
POINT FrameCorner(const overlay_test::Pane& p)
{
  const COLOR white = gCOLOR_pcolColorTable[128], black = gCOLOR_pcolColorTable[131];
  for (PIXEL y = 0; y + 1 < SCREEN_HEIGHT; y++)
    for (PIXEL x = 0; x + 1 < SCREEN_WIDTH; x++)
      if (p.canvas.at(x, y) == white && p.canvas.at(x + 1, y + 1) == black) return POINT{x, y};
  return POINT{-1, -1};
}

TEST_F(NavSnapshot, ThumbnailIsPlacedBesideTheWaypointWithItsPixelsUnchanged)
{
  struct Case {
    const char* what;
    LAYER_ID view;
    S32 eastPixels;  // the waypoint's pixel right of the pane centre (one metre a pixel at level 12)
    POINT corner;    // expected lower-left corner of the frame
    POINT lineAt;    // a pixel of the connecting line
  };
  const S32 half = (S32)G_ICON_u32GetWidth(&Waypointcursor_icon) / 2;  // the cursor icon's half width
  const Case cases[] = {
      {"below, centred", CHART_VIEW_PRIORITY, 0, {400 - 107, 240 - half - 134}, {400, 240 - half / 2}},
      {"moved in at the right edge", CHART_VIEW_PRIORITY, 349, {799 - 214, 240 - half - 134}, {749, 240 - half / 2}},
      {"right of it beside side imaging", CHART_PLUS_SI_VIEW_PRIORITY, 349, {749 + half, 240 - 67}, {749 + half / 2, 240}},
  };
  RestOnWaypoint();
  for (const Case& c : cases) {
    SetView(c.view, SPLIT_FULL_WINDOW);
    overlay_test::Pane pane(12, POINT{kWaypoint.x - c.eastPixels, kWaypoint.y});
    pane.Draw();
    if (&c == &cases[0]) {
      // the overlay registers the layer once for the cursor code's request
      EXPECT_EQ(ThumbnailRegistrations(), 1);
      pane.Draw();
      EXPECT_EQ(ThumbnailRegistrations(), 0);
    }
    G_BMP_vSet(pane.canvas.bmp, 0x8410);  // grey, so that the black line shows
    T_NAV_vDrawPreviewThumbnail(pane.canvas.bmp, nullptr);
    const POINT corner = FrameCorner(pane);
    EXPECT_EQ(corner.x, c.corner.x) << c.what;
    EXPECT_EQ(corner.y, c.corner.y) << c.what;
    int wrong = 0, seen = 0;
    for (S32 i = 0; i < THUMB_HEIGHT; i++)
      for (S32 j = 0; j < THUMB_WIDTH; j++) {
        const PIXEL x = c.corner.x + 7 + j, y = c.corner.y + 7 + i;
        if (x > pane.canvas.bmp->s32ClipRight) continue;  // clipped
        seen++;
        wrong += pane.canvas.at(x, y) != file.ImageData[i * THUMB_WIDTH + j];
      }
    EXPECT_GT(seen, 0) << c.what;
    EXPECT_EQ(wrong, 0) << c.what;
    EXPECT_EQ(pane.canvas.at(c.lineAt.x, c.lineAt.y), gCOLOR_pcolColorTable[131]) << c.what;
    if (c.eastPixels == 0) {
      EXPECT_TRUE(GOLDEN_Matches(pane.canvas.bmp, "snapshot_thumbnail"));
    }
  }
}

// Fills a stretch of the stack below the caller, as the calls that follow a return do.
__attribute__((noinline)) void ScribbleStack()
{
  volatile unsigned char scratch[8192];
  for (size_t i = 0; i < sizeof scratch; i++) scratch[i] = 0xA5;
}

// INFO on a waypoint with a snapshot offers both: the menu task reads the list after the key.
TEST_F(NavSnapshot, InfoOnTheWaypointOffersChartInfoAndTheSnapshot)
{
  RestOnWaypoint();
  Key(KEY_BIT_INFO, KEY_DOWN);
  ScribbleStack();
  const auto ui = Ui();
  const UiMail* info = Find(ui, CMD_ID_ACTIVATE_INFO_MENU, "Waypoint Info");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->entries, (std::vector<std::string>{"Chart Info", "View Snapshot"}));
}

TEST_F(NavSnapshot, ViewSnapshotShowsItFullScreenUntilExit)
{
  RestOnWaypoint();
  T_NAV_vViewSnapshot();
  ASSERT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  ASSERT_TRUE(T_NAV_bSnapshotPreviewShown());
  EXPECT_EQ(Drain(M_MMC), std::vector<CMD_ID>{CMD_ID_LOAD_BMP});
  // every key but EXIT is refused and does nothing else
  for (U32 key : {KEY_BIT_ZOOM_IN, KEY_BIT_CURSOR, KEY_BIT_MARK, KEY_BIT_GOTO, KEY_BIT_INFO}) {
    Key(key, KEY_DOWN);
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << key;
    EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD)) << key;
  }
  EXPECT_TRUE(T_NAV_bSnapshotPreviewShown());
  Key(KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(T_NAV_bSnapshotPreviewShown());

  // shown again, then closed silently by the VIEW release; closing again changes nothing
  T_NAV_vViewSnapshot();
  ASSERT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  T_VIEWKEY_SEAM_vCloseSnapshotPreview();
  EXPECT_FALSE(T_NAV_bSnapshotPreviewShown());
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD));
  T_NAV_vUnRegisterSnapshotPreviewLayer();
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD) || Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(NavSnapshot, NoOrWrongSizeThumbnailGivesTheBadClick)
{
  T_NAV_vViewSnapshot();  // no thumbnail at the cursor
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  RestOnWaypoint();
  thumb.bWrongSizeThumbnail = TRUE;
  T_NAV_vViewSnapshot();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(T_NAV_bSnapshotPreviewShown());
  EXPECT_TRUE(Drain(M_MMC).empty());
}

TEST_F(NavSnapshot, ClosingWhileTheViewTaskDrawsFreesOnlyAfterTheDraw)
{
  RestOnWaypoint();
  overlay_test::Pane screen(12, kBoat);
  for (int round = 0; round < 20; round++) {
    T_NAV_vViewSnapshot();
    ASSERT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
    std::atomic<bool> stop{false};
    std::thread drawer([&] {
      while (!stop.load()) T_NAV_vRenderViewSnapshot(screen.canvas.bmp, nullptr);
    });
    std::this_thread::sleep_for(std::chrono::microseconds(200 * (round % 5)));
    T_NAV_vUnRegisterSnapshotPreviewLayer();  // a read after this free would be caught
    stop.store(true);
    drawer.join();
    Drain(M_MMC);
  }
}

}  // namespace
