// The chart picture pool: the most-recently-used lists, the lookup of the picture that best
// serves a pane, the render target and the scratch memory lent from the buffer's top.
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "chart_fixture.h"

using namespace chart_test;

namespace {

using ChartPool = ChartTest;

// A rendered picture whose map view is the 1024 x 768 chart metres from (0, 0): chart metre
// (x, y) falls on pixel (x, y) before the centre shift; its centre at (512, 384).
CHART_IMAGE* Rendered(S32 scale, const char* path = "AB", S32 rotation = 0)
{
  // Takes its picture from the pool, so each call uses up a slot and the latest picture is the
  // first candidate in a lookup. It then fills in what a lookup compares, with defaults that match
  // those of Lookup.
  CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
  p->nChartScale = scale;
  p->nChartRotation = rotation;
  p->bChartView = TRUE;
  p->bRenderComplete = TRUE;
  memset(p->PathID, 0, sizeof p->PathID);
  strncpy(p->PathID, path, sizeof p->PathID);
  p->DepthoraTransparency = 255;
  p->Chart_Type = CHART_TYPE_MAIN;
  // The slot may have held another picture, so the context starts from zeros; that also puts the
  // view's lower left corner at (0, 0).
  p->MapContext = MAPCONTEXT2{};
  p->MapContext.sMapView.sRightTopInMM = POINT{CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT};
  // a map of one metre a pixel over the picture
  MAPHEADER2& h = p->MapContext.sMapHeader;
  // Metres and resolution get the same number, which makes the scale exactly one metre a pixel.
  h.slRightInMercatorMeters = h.slResolutionX = CHART_IMAGE_WIDTH;
  h.slTopInMercatorMeters = h.slResolutionY = CHART_IMAGE_HEIGHT;
  p->MapContext.sVideoSize = VIDEOMEMORYSIZE2{CHART_IMAGE_WIDTH, CHART_IMAGE_HEIGHT};
  p->ptCenterRel = POINT{512, 384};
  gr_ResetRotationContext(&p->RotContext);
  return p;
}

CHART_IMAGE* Lookup(POINT centre, S32 scale, BOOLEAN* pCovered, POINT* pRel = nullptr, U8 type = CHART_TYPE_MAIN,
                    const char* path = "AB")
{
  // The wanted rotation is fixed at 0, so the rotation given to Rendered is also the difference. A
  // successful lookup is not free of effects: it moves the picture to the newest end.
  POINT rel = {};
  CHART_IMAGE* p = T_CHART_pGetChartImage(&centre, 0, scale, &rel, pCovered, TRUE, FALSE, path, 255, type, FALSE);
  if (pRel) *pRel = rel;
  return p;
}

// Uses the pool up while counting: afterwards the pictures are render targets, and rendered
// content is no longer found.
size_t UnusedCount()
{
  // every in-service image is handed out once before the oldest used one is taken again
  std::vector<CHART_IMAGE*> seen;
  for (S32 i = 0; i < T_CHART_s32ImagesInService(); i++) {
    CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
    if (std::find(seen.begin(), seen.end(), p) != seen.end()) break;
    seen.push_back(p);
  }
  return seen.size();
}

TEST_F(ChartPool, ARenderTargetMatchesNothingAndTheOldestIsReusedLast)
{
  std::vector<CHART_IMAGE*> all;
  for (int i = 0; i < CHART_IMAGE_COUNT; i++) {
    CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
    // Scale 7 and rotation -5 mark a picture being rendered, so that no lookup takes it.
    EXPECT_EQ(p->nChartScale, 7);
    EXPECT_EQ(p->nChartRotation, -5);
    EXPECT_EQ(p->s32VuskSequenceNo, 0);
    EXPECT_EQ(p->pBitmap->pixels_wide, CHART_IMAGE_WIDTH);
    EXPECT_EQ(p->pBitmap->pixels_high, CHART_IMAGE_HEIGHT);
    // Left dirty on purpose, so that the 0 seen after reuse proves the number is reset when a
    // picture is handed out again.
    p->s32VuskSequenceNo = 9;
    all.push_back(p);
  }
  EXPECT_EQ(std::set<CHART_IMAGE*>(all.begin(), all.end()).size(), (size_t)CHART_IMAGE_COUNT);
  EXPECT_EQ(T_CHART_pGetUnusedChartImage(), all[0]) << "the oldest used picture is taken when none is unused";
  EXPECT_EQ(all[0]->s32VuskSequenceNo, 0);
  T_CHART_vReturnUnusedChartImage(all[5]);
  T_CHART_vReturnUnusedChartImage(all[5]);  // twice: must not loop the unused list
  EXPECT_EQ(T_CHART_pGetUnusedChartImage(), all[5]);
  // The unused list goes first, then the oldest used picture. That is all[1], since all[0] was
  // taken again above and is now among the newest.
  EXPECT_EQ(T_CHART_pGetUnusedChartImage(), all[1]);
}

TEST_F(ChartPool, LookupWithoutAMatchGivesNoneAndCovered)
{
  // Starts as FALSE to show that the lookup itself writes TRUE when it finds nothing.
  BOOLEAN covered = FALSE;
  EXPECT_EQ(Lookup(POINT{512, 384}, 12, &covered), nullptr);
  EXPECT_TRUE(covered);
  Rendered(12, "AB");
  struct Case {
    S32 scale;
    const char* path;
    U8 type;
  } misses[] = {{13, "AB", CHART_TYPE_MAIN}, {12, "CD", CHART_TYPE_MAIN}, {12, nullptr, CHART_TYPE_MAIN}, {12, "AB", CHART_TYPE_LEFT}};
  // Each entry misses on one point alone: scale, path, a null path, or picture type.
  for (const Case& c : misses) {
    covered = FALSE;
    EXPECT_EQ(Lookup(POINT{512, 384}, c.scale, &covered, nullptr, c.type, c.path), nullptr) << c.scale << " " << (int)c.type;
    EXPECT_TRUE(covered);
  }
  EXPECT_NE(Lookup(POINT{512, 384}, 12, &covered, nullptr, CHART_TYPE_POPUP), nullptr) << "a pop-up uses the main pane's pictures";
}

TEST_F(ChartPool, APictureInTheBorderBandServesOnlyWhenNoneCovers)
{
  T_CHART_vSetBorderPixels(100, 100, 100, 100);
  CHART_IMAGE* edge = Rendered(12);
  // The wanted centre lands at 512 + 512 - 962 = 62, less than the 100-pixel border.
  edge->ptCenterRel = POINT{512 + 450, 384};  // the wanted centre lands at x 62, inside the band
  BOOLEAN covered = TRUE;
  POINT rel = {};
  EXPECT_EQ(Lookup(POINT{512, 384}, 12, &covered, &rel), edge);
  EXPECT_FALSE(covered);
  EXPECT_EQ(rel.x, 62);
  EXPECT_EQ(rel.y, 384);
  CHART_IMAGE* middle = Rendered(12);
  // Here the centre would land at 512 + 512 + 5000 = 6024, far outside the 1024 columns. Being the
  // newest does not help the picture.
  Rendered(12)->ptCenterRel = POINT{-5000, 0};  // centre outside: never a candidate
  EXPECT_EQ(Lookup(POINT{512, 384}, 12, &covered, &rel), middle);
  EXPECT_TRUE(covered);
  EXPECT_EQ(rel.x, 512);
}

// The larger nSuitability wins, whatever the variable names suggest: 5 beats 3 and 1 at first, and
// once that 5 becomes 0, 3 beats 1 and 0.
TEST_F(ChartPool, AmongCoveringPicturesTheMoreSuitableWins)
{
  CHART_IMAGE* poor = Rendered(12);
  poor->nSuitability = 5;
  CHART_IMAGE* good = Rendered(12);
  good->nSuitability = 1;
  CHART_IMAGE* best = Rendered(12);
  best->nSuitability = 3;
  best->bRenderComplete = FALSE;  // newest, so first: a candidate although incomplete
  BOOLEAN covered = FALSE;
  EXPECT_EQ(Lookup(POINT{512, 384}, 12, &covered), poor);
  best->bRenderComplete = TRUE;
  EXPECT_EQ(Lookup(POINT{512, 384}, 12, &covered), poor) << "the lookup moved it to the newest end";
  poor->nSuitability = 0;
  EXPECT_EQ(Lookup(POINT{512, 384}, 12, &covered), best) << "an older, more suitable picture replaces the first";
  EXPECT_TRUE(covered);
  (void)good;
}

TEST_F(ChartPool, RotationDifferenceFoldsAndOffsetViewsSkipTurnedPictures)
{
  // The result stays within 0 to 180 and ignores order and full turns: 10 against 350 is 340,
  // folded to 20, and 725 is two turns and 5.
  struct {
    S32 a, b, d;
  } cases[] = {{0, 0, 0}, {10, 350, 20}, {350, 10, 20}, {180, 0, 180}, {190, 0, 170}, {-5, 0, 5}, {725, 0, 5}};
  for (const auto& c : cases) EXPECT_EQ(T_CHART_s32RotationDifference(c.a, c.b), c.d) << c.a << " " << c.b;
  Rendered(12, "AB", 25);
  POINT centre = {512, 384}, rel = {};
  BOOLEAN covered = FALSE;
  // The two lookups differ only in the seventh argument: TRUE refuses the picture turned by 25
  // degrees, FALSE accepts it.
  EXPECT_EQ(T_CHART_pGetChartImage(&centre, 0, 12, &rel, &covered, TRUE, TRUE, "AB", 255, 0, FALSE), nullptr);
  EXPECT_NE(T_CHART_pGetChartImage(&centre, 0, 12, &rel, &covered, TRUE, FALSE, "AB", 255, 0, FALSE), nullptr);
}

TEST_F(ChartPool, ScratchMemoryCostsAPictureForEveryImageSize)
{
  for (int i = 0; i < 3; i++) Rendered(12);
  // Memory is lent downwards from the end of the buffer, so the highest images are lost first.
  U8* top = (U8*)T_CHART_vpAlloc() + (size_t)CHART_IMAGE_COUNT * CHART_IMAGE_BYTES;
  U8* p = (U8*)T_CHART_pvMalloc(CHART_IMAGE_BYTES);
  EXPECT_EQ(p, top - CHART_IMAGE_BYTES);
  // One image size takes image 19 out of 20 exactly and leaves 19.
  EXPECT_EQ(T_CHART_s32ImagesInService(), 19);
  BOOLEAN covered = FALSE;
  EXPECT_EQ(Lookup(POINT{512, 384}, 12, &covered), nullptr) << "the pool was emptied";
  EXPECT_EQ(UnusedCount(), 19u);
  // Even 100 bytes reach into image 18 and cost a whole picture.
  EXPECT_EQ((U8*)T_CHART_pvMalloc(100), p - 100);
  EXPECT_EQ(T_CHART_s32ImagesInService(), 18) << "image 18 now overlaps lent memory";
  T_CHART_vFreeAll();
  EXPECT_EQ(T_CHART_s32ImagesInService(), 20);
  // After the release lending starts at the very top again, not below the earlier loans.
  EXPECT_EQ((U8*)T_CHART_pvMalloc(16), top - 16);
}

TEST_F(ChartPool, LendingTheWholeBufferIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        T_CHART_pvMalloc((U32)CHART_IMAGE_COUNT * CHART_IMAGE_BYTES);
      },
      ::testing::ExitedWithCode(10), "error: T_CHART_pvMalloc failed. in ");
}

}  // namespace
