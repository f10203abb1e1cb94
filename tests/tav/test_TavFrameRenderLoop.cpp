// The frame's render loop: tile order by distance with cached tiles first, progress, passes
// cut short and resumed, a second render refused while one runs, exceptions from the callback,
// an override level, composite tiles surviving a reselection and the texts drawn of tiles that
// left the frame dropped with them.
#include <stdexcept>

#include "CompositeTileRenderProcessor.h"
#include "TavException.h"
#include "tav_fake_frame_tile.h"
#include "tav_frame_fixture.h"

using namespace TavLib;
using GenTavChart::FrameBaseLevel;
using GenTavChart::FrameBaseX;
using GenTavChart::FrameBaseY;

namespace {

// Records the tiles handed to it; `answer` decides what it says.
class RecordingCallback : public TavTileCallbackInterface {
 public:
  bool TileCallback(TileIdPtr tileId, TavTileRenderInfoPtr info) override
  {
    ids.push_back(*tileId);
    infos.push_back(info);
    return answer ? answer(int(ids.size())) : true;
  }
  std::vector<TavTileId> ids;
  std::vector<TavTileRenderInfoPtr> infos;
  std::function<bool(int)> answer;
};

class RenderLoopTest : public TavTest::FrameSceneFixture {
 protected:
  void Place(const TavTileId& id, float distance) { Place(frame, id, distance); }
  static void Place(TavFrame& into, const TavTileId& id, float distance)
  {
    TavFrameInspector::distances(into).insert(distance, id);
    TavFrameInspector::layered(into)[id] = {TavFrameTilePtr(new TavTest::FakeFrameTile(id, id))};
  }
  std::vector<TavTileId> Resume(RecordingCallback& callback, TavTest::RecordingProgress& progress)
  {
    return Resume(frame, callback, progress);
  }
  std::vector<TavTileId> Resume(TavFrame& of, RecordingCallback& callback, TavTest::RecordingProgress& progress)
  {
    of.ResumeRender(options, TavTileCallbackPtr(&callback, [](TavTileCallbackInterface*) {}),
                       TavRenderProgressCallbackPtr(&progress, [](TavRenderProgressCallbackInterface*) {}), 256);
    return callback.ids;
  }
  TavFrame frame;
  const TavTileId a{1, 1, 5}, b{2, 1, 5}, c{3, 1, 5};
};

}  // namespace

TEST_F(RenderLoopTest, AFrameWithoutChartFilesCompletesAnEmptyPass)
{
  frame.SetFile(TavFileWithBackground::Create());
  frame.SetView(View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5));
  const QSharedPointer<RecordingCallback> callback(new RecordingCallback());
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  EXPECT_TRUE(frame.RenderTiles(options, callback, progress, 256, 0, -1));
  EXPECT_EQ(progress->GetTileCount(), 0);
  EXPECT_EQ(progress->calls, 1);
  EXPECT_TRUE(callback->ids.empty());
}

TEST_F(RenderLoopTest, NearestFirstWithCachedTilesAtTheHead)
{
  const struct {
    std::vector<TavTileId> cached;
    std::vector<TavTileId> order;
  } cases[] = {{{c}, {c, a, b}}, {{a, c}, {a, c, b}}, {{}, {a, b, c}}};
  for (const auto& k : cases) {
    TavFrame fresh;
    fresh.SetFile(set);
    Place(fresh, a, 1);
    Place(fresh, b, 2);
    Place(fresh, c, 3);
    for (const TavTileId& id : k.cached) TavFrameInspector::cacheImage(fresh, id);
    RecordingCallback callback;
    TavTest::RecordingProgress progress;
    EXPECT_EQ(Resume(fresh, callback, progress), k.order);
    EXPECT_EQ(progress.GetCachedTileCount(), int(k.cached.size()));
    EXPECT_EQ(progress.GetTileCount(), 3);
    EXPECT_EQ(progress.calls, 4) << "before each tile and at the end";
    EXPECT_FLOAT_EQ(progress.PercentageComplete(), 100.0f);
  }
}

TEST_F(RenderLoopTest, EqualDistancesComeOutNewestFirst)
{
  frame.SetFile(set);
  Place(a, 2);
  Place(b, 2);
  Place(c, 1);
  RecordingCallback callback;
  TavTest::RecordingProgress progress;
  EXPECT_EQ(Resume(callback, progress), (std::vector<TavTileId>{c, b, a}));
}

TEST_F(RenderLoopTest, AnEmptyCompositeListIsDoneWithoutACall)
{
  const QSharedPointer<RecordingCallback> callback(new RecordingCallback());
  CompositeTileRenderProcessor processor(&frame, set, callback);
  EXPECT_TRUE(processor.ProcessRenderTiles({}));
  EXPECT_TRUE(callback->ids.empty());
  // A tile id without frame tiles counts as handled.
  frame.SetFile(set);
  TavFrameInspector::distances(frame).insert(1.0f, a);
  TavTest::RecordingProgress progress;
  EXPECT_TRUE(Resume(*callback, progress).empty());
  EXPECT_EQ(progress.GetTileIndex(), 1);
}

TEST_F(RenderLoopTest, AStopOnTheSecondTileResumesWithTheSameTiles)
{
  frame.SetFile(set);
  frame.SetView(View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5));
  frame.SetImage(TavQImagePtr(new QImage(800, 480, QImage::Format_RGB16)));
  const QSharedPointer<RecordingCallback> callback(new RecordingCallback());
  callback->answer = [](int n) { return n != 2; };
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  EXPECT_FALSE(frame.RenderTiles(options, callback, progress, 256, 0, -1));
  EXPECT_EQ(callback->ids.size(), 2u);
  EXPECT_EQ(progress->GetTileIndex(), 1);
  const int count = progress->GetTileCount();
  ASSERT_GT(count, 2);
  EXPECT_FLOAT_EQ(progress->PercentageComplete(), 100.0f / float(count));
  const std::vector<TavTileId> first = callback->ids;
  const QSharedPointer<RecordingCallback> again(new RecordingCallback());
  EXPECT_TRUE(frame.RenderTiles(options, again, progress, 256, 0, -1));
  ASSERT_EQ(int(again->ids.size()), count);
  EXPECT_EQ(again->ids[0], first[0]);
  EXPECT_EQ(again->ids[1], first[1]);
  EXPECT_FLOAT_EQ(progress->PercentageComplete(), 100.0f);
}

TEST_F(RenderLoopTest, ARenderWhileOneRunsIsRefused)
{
  frame.SetFile(set);
  frame.SetView(View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5));
  const QSharedPointer<RecordingCallback> inner(new RecordingCallback());
  const QSharedPointer<RecordingCallback> outer(new RecordingCallback());
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  bool innerResult = true;
  outer->answer = [&](int n) {
    if (n == 1) innerResult = frame.RenderTiles(options, inner, progress, 256, 0, -1);
    return true;
  };
  EXPECT_TRUE(frame.RenderTiles(options, outer, progress, 256, 0, -1));
  EXPECT_FALSE(innerResult);
  EXPECT_TRUE(inner->ids.empty());
  EXPECT_FALSE(frame.isRendering());
}

TEST_F(RenderLoopTest, AThrowingCallbackEndsThePassAndTheNextRenders)
{
  frame.SetFile(set);
  frame.SetView(View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5));
  const QSharedPointer<RecordingCallback> callback(new RecordingCallback());
  callback->answer = [](int n) -> bool {
    if (n == 1) throw TavException("callback failed");
    return true;
  };
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  EXPECT_FALSE(frame.RenderTiles(options, callback, progress, 256, 0, -1));
  EXPECT_FALSE(frame.isRendering());
  EXPECT_TRUE(frame.RenderTiles(options, callback, progress, 256, 0, -1));
  EXPECT_EQ(int(callback->ids.size()), 1 + progress->GetTileCount());
}

TEST_F(RenderLoopTest, AnOverrideLevelSelectsFromASmallerCopyOfTheView)
{
  const TavViewPtr view = View(FrameBaseLevel + 2, 4 * (FrameBaseX + 2.0), 4 * (FrameBaseY + 1.5));
  frame.SetFile(set);
  frame.SetView(view);
  const QSharedPointer<RecordingCallback> callback(new RecordingCallback());
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  EXPECT_TRUE(frame.RenderTiles(options, callback, progress, 256, 0, FrameBaseLevel));
  ASSERT_FALSE(callback->ids.empty());
  // A quarter of 800 x 480 at level 10 lies within four tiles of the basemap.
  EXPECT_LE(callback->ids.size(), 4u);
  for (const TavTileId& id : callback->ids) EXPECT_EQ(id.GetLevel(), FrameBaseLevel);
  EXPECT_EQ(frame.view(), view);
  EXPECT_EQ(view->MaxLevel(), FrameBaseLevel + 2);
  EXPECT_EQ(view->GetFrameWidth(), 800);
  // Without the override the view's own level.
  const QSharedPointer<RecordingCallback> native(new RecordingCallback());
  EXPECT_TRUE(frame.RenderTiles(options, native, progress, 256, 0, -1));
  for (const TavTileId& id : native->ids) EXPECT_EQ(id.GetLevel(), FrameBaseLevel + 2);
}

TEST_F(RenderLoopTest, CompositeTilesOfTilesStillInTheFrameSurviveReselection)
{
  const double x = FrameBaseX + 2.0, y = FrameBaseY + 1.5;
  Render(frame, View(FrameBaseLevel, x, y));
  const QMap<TavTileId, TavTilePtr> before = TavFrameInspector::composites(frame);
  ASSERT_FALSE(before.isEmpty());
  Render(frame, View(FrameBaseLevel, x + 1.0, y));
  const QMap<TavTileId, TavTilePtr>& after = TavFrameInspector::composites(frame);
  int kept = 0, dropped = 0;
  for (auto it = before.begin(); it != before.end(); ++it) {
    if (!after.contains(it.key())) {
      ++dropped;
      EXPECT_FALSE(TavFrameInspector::inFrame(frame).contains(it.key()));
    } else if (after.value(it.key()) == it.value()) {
      ++kept;
    }
  }
  EXPECT_GT(kept, 0) << "tiles still in the frame keep their composite tile";
  EXPECT_GT(dropped, 0) << "the westmost column left the frame";
}

TEST_F(RenderLoopTest, TheTextsDrawnOfTilesThatLeftTheFrameGoWithThem)
{
  const double x = FrameBaseX + 2.0, y = FrameBaseY + 1.5;
  Render(frame, View(FrameBaseLevel, x, y));
  const QList<TavTileId> drawn = frame.renderItems().keys();
  const TavTileId queued(0, 0, 3);  // an entry of the filter's own, outside every frame here
  frame.saveRenderItems(queued, 0, TavRenderItemVectorPtr(new TavRenderItemVector()));
  Render(frame, View(FrameBaseLevel, x + 2.0, y));
  int left = 0;
  for (const TavTileId& id : drawn) left += frame.tilesInFrame().contains(id) ? 0 : 1;
  ASSERT_GT(left, 0) << "the western columns left the frame";
  for (const TavTileId& id : frame.renderItems().keys())
    EXPECT_TRUE(id == queued || frame.tilesInFrame().contains(id)) << id.ToString().toStdString();
  EXPECT_TRUE(frame.renderItems().contains(queued)) << "the filter's entries keep their own limit";
}

TEST_F(RenderLoopTest, TheSingleLayerPassHandsOutChartFileZerosTiles)
{
  frame.SetFile(set);
  frame.SetView(View(FrameBaseLevel, FrameBaseX + 2.0, FrameBaseY + 1.5));
  const QSharedPointer<RecordingCallback> callback(new RecordingCallback());
  EXPECT_TRUE(frame.RenderTiles(options, GenTavChart::VectorLayer, callback, 256, 0));
  ASSERT_EQ(callback->ids.size(), frame.GetFrameTiles().size());
  ASSERT_FALSE(callback->ids.empty());
  for (const TavTileRenderInfoPtr& info : callback->infos) {
    ASSERT_FALSE(info->frameTilePtr().isNull());
    EXPECT_EQ(info->layer(), GenTavChart::VectorLayer);
    EXPECT_EQ(info->frameTilePtr()->getFile().toStrongRef(), set->GetFile(0));
  }
  callback->answer = [](int) { return false; };
  EXPECT_FALSE(frame.RenderTiles(options, GenTavChart::VectorLayer, callback, 256, 1));
}
