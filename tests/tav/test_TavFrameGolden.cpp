// Whole frames of the frame scene as the flat interface draws them (tiles through the frame's
// tile images, then the render items), against reviewed pictures: three levels, a turned view
// and a view across the date line; and the same frame from passes cut every two tiles, with
// the caches off, and shifted after a pan by a whole tile.
#include "tav_frame_fixture.h"
#include "tav_golden.h"

using namespace TavLib;
using GenTavChart::FrameBaseLevel;
using GenTavChart::FrameBaseX;
using GenTavChart::FrameBaseY;
using GenTavChart::FrameChartX;
using GenTavChart::FrameChartY;

namespace {

struct Scene {
  const char* name;
  int level;
  double x, y, rotation;
};

const Scene Scenes[] = {
    {"frame_level10", FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5, 0},
    {"frame_level10_turned", FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5, 30},
    {"frame_level11", FrameBaseLevel + 1, 2 * FrameChartX + 1.0, 2 * FrameChartY + 1.0, 0},
    {"frame_level12", FrameBaseLevel + 2, 4 * FrameChartX + 1.0, 4 * FrameChartY + 1.0, 0},
    {"frame_dateline", FrameBaseLevel, 0.0, FrameBaseY + 1.0, 0},
};

class FrameGoldenTest : public TavTest::FrameSceneFixture {};

}  // namespace

TEST_F(FrameGoldenTest, ScenesMatchTheirReviewedFrames)
{
  for (const Scene& s : Scenes) {
    SCOPED_TRACE(s.name);
    TavFrame frame;
    const TavViewPtr view = View(s.level, s.x, s.y, s.rotation);
    ASSERT_EQ(view->MaxLevel(), s.level);
    TavTest::ExpectGolden(Render(frame, view), s.name);
  }
}

TEST_F(FrameGoldenTest, ResumedPassesAndUncachedTilesGiveTheSameFrame)
{
  for (const Scene& s : Scenes) {
    SCOPED_TRACE(s.name);
    const TavViewPtr view = View(s.level, s.x, s.y, s.rotation);
    TavFrame whole, resumed, uncached;
    const QImage reference = Render(whole, view);
    int passes = 0;
    EXPECT_EQ(Render(resumed, view, 2, true, &passes), reference);
    EXPECT_GT(passes, 2) << "the pass was cut and resumed";
    EXPECT_EQ(Render(uncached, View(s.level, s.x, s.y, s.rotation), 0, false), reference);
  }
}

TEST_F(FrameGoldenTest, APanByAWholeTileShiftsTheFrame)
{
  const Scene& s = Scenes[0];
  TavFrame frame;
  const QImage before = Render(frame, View(s.level, s.x, s.y));
  const QImage after = Render(frame, View(s.level, s.x + 1.0, s.y));
  // Columns 0 .. 543 of the new frame are columns 256 .. 799 of the old one.
  EXPECT_EQ(after.copy(0, 0, 544, 480), before.copy(256, 0, 544, 480));
}

namespace {

// The dense scene (a 20 x 20 grid of busy tiles: shaded depth areas, cased and dashed lines,
// soundings, icons and labels) in place of the frame scene.
class DenseSceneGoldenTest : public TavTest::FrameSceneFixture {
 protected:
  void SetUp() override
  {
    FrameSceneFixture::SetUp();
    GenTavChart::Chart chart = GenTavChart::DenseScene();
    set = TavFileWithBackground::Create();
    set->AddFile(TavFile::Create(TavFileSourceFile::Create(Write(chart, "dense.tav"))));
  }
};

}  // namespace

TEST_F(DenseSceneGoldenTest, ADenseTileMatchesItsReviewedFrame)
{
  using namespace GenTavChart;
  TavFrame frame;
  // one whole dense tile in the middle of the frame, parts of its eight neighbours around it
  const TavViewPtr view = View(DenseLevel, DenseX + 10.5, DenseY + 10.5);
  ASSERT_EQ(view->MaxLevel(), DenseLevel);
  TavTest::ExpectGolden(Render(frame, view), "frame_dense_tile");
}
