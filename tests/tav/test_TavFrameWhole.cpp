// Whole frames in one call: the vector form over the frame scene's basemap (progress per source
// tile, a cancel from the progress callback, repeated calls), the layered form, the raster form
// in tile-id order, and the PNG renderer with its buffer.
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>

#include "TavFrameRenderer.h"
#include "TavRenderItemSources.h"
#include "gen_tavchart_raster.h"
#include "tav_frame_fixture.h"

using namespace TavLib;
using GenTavChart::FrameBaseLevel;
using GenTavChart::FrameBaseX;
using GenTavChart::FrameBaseY;

namespace {

class WholeFrameTest : public TavTest::FrameSceneFixture {
 protected:
  void SetUp() override
  {
    FrameSceneFixture::SetUp();
    // A strip of four level-11 tiles over three basemap tiles: (2X+1 .. 2X+4, 2Y).
    const TavTileId left(2 * FrameBaseX + 1, 2 * FrameBaseY, FrameBaseLevel + 1);
    const TavMMPointF centre = TavTileId(left.GetX(false) + 2, left.GetY(), left.GetLevel()).LocationToMM({0.0, 0.5});
    view = TavViewPtr::create(1020, 250, WebMercator::TileMMPerPixel(FrameBaseLevel + 1, 256), 0.0, centre, 192);
    frame.reset(new TavFrame(set, view));
    image.reset(new QImage(1020, 250, QImage::Format_RGB32));
    frame->SetImage(image);
    const auto original = TavRenderItemSources::instance().soundingTexture;
    TavRenderItemSources::instance().soundingTexture = [this, original](const TavPresentationPtr& p, const QUuid& u) {
      ++soundingsDrawn;
      return original(p, u);
    };
  }
  void TearDown() override { TavRenderItemSources::reset(); }
  TavViewPtr view;
  QSharedPointer<TavFrame> frame;
  TavQImagePtr image;
  int soundingsDrawn = 0;
};

}  // namespace

TEST_F(WholeFrameTest, EachSourceTileIsDrawnOnceWithItsProgressStep)
{
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  frame->RenderChartToFrame(options, progress, GenTavChart::VectorLayer, 0);
  EXPECT_EQ(frame->GetFrameTiles().size(), 4u);
  EXPECT_EQ(progress->GetTileCount(), 3);
  EXPECT_EQ(progress->percentages, (std::vector<float>{25, 50, 75}));
  EXPECT_EQ(progress->GetFrame(), frame.data());
  EXPECT_GT(soundingsDrawn, 0) << "the render items over the tiles";
  // A second call builds its distance list again and draws each tile once more.
  progress->percentages.clear();
  frame->RenderChartToFrame(options, progress, GenTavChart::VectorLayer, 0);
  EXPECT_EQ(progress->percentages, (std::vector<float>{25, 50, 75}));
  EXPECT_EQ(frame->tilesByDistance().size(), 3);
}

TEST_F(WholeFrameTest, ACancelFromTheProgressCallbackEndsAfterTheTile)
{
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  progress->onCall = [this](TavTest::RecordingProgress&) { frame->CancelRenderChartToFrame(); };
  frame->RenderChartToFrame(options, progress, GenTavChart::VectorLayer, 0);
  EXPECT_EQ(progress->calls, 1);
  EXPECT_EQ(soundingsDrawn, 0) << "no render items after a cancel";
  progress->onCall = {};
  frame->RenderChartToFrame(options, progress, GenTavChart::VectorLayer, 0);
  EXPECT_EQ(progress->calls, 4) << "the next call starts afresh";
}

TEST_F(WholeFrameTest, TheLayeredFormLeavesTheImageAsItWas)
{
  image->fill(0xFF123456);
  const QImage before = image->copy();
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  options->setSymbolScaleFactor(1.5f);
  ASSERT_TRUE(options->scaleFactorChanged());
  frame->RenderChartToFrame(options, progress, true);
  EXPECT_EQ(*image, before);
  EXPECT_EQ(progress->calls, 0);
  EXPECT_FALSE(options->scaleFactorChanged());
}

TEST_F(WholeFrameTest, ARasterChartIsDrawnInTileIdOrder)
{
  GenTavChart::RasterOptions raster;
  raster.depth = 2;
  GenTavChart::Chart chart = GenTavChart::RasterChart(raster);
  const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "raster.tav")));
  const TavFileWithBackgroundPtr rasterSet = TavFileWithBackground::Create();
  rasterSet->AddFile(file);
  // Level 2 around the world's centre: four tiles in full.
  const TavViewPtr rasterView =
      TavViewPtr::create(500, 500, WebMercator::TileMMPerPixel(2, 256), 0.0, TavMMPointF{0, 0}, 192);
  TavFrame rasterFrame(rasterSet, rasterView);
  const TavQImagePtr canvas(new QImage(500, 500, QImage::Format_RGB32));
  rasterFrame.SetImage(canvas);
  std::vector<QImage> steps;
  const QSharedPointer<TavTest::RecordingProgress> progress(new TavTest::RecordingProgress());
  progress->onCall = [&](TavTest::RecordingProgress&) { steps.push_back(canvas->copy()); };
  rasterFrame.RenderRasterChartToFrame(options, progress, 1, 0);
  std::vector<TavTileId> ids = *rasterFrame.GetTiles();
  std::sort(ids.begin(), ids.end());
  ASSERT_EQ(steps.size(), ids.size());
  ASSERT_GE(ids.size(), 4u);
  // The k-th step paints the centre of the k-th tile in tile-id order, which no step before had.
  QImage previous = canvas->copy();
  previous.fill(0xFFFFFFFF);
  for (size_t k = 0; k < ids.size(); ++k) {
    const QRectF place = rasterView->TileToFrame(ids[k]).mapRect(QRectF(0, 0, 1, 1)).intersected(QRectF(0, 0, 500, 500));
    const QPoint centre = place.center().toPoint();
    EXPECT_NE(steps[k].pixel(centre), previous.pixel(centre)) << ids[k].ToString().toStdString();
    previous = steps[k];
  }
}

TEST(FrameRendererTest, ThePictureIsAPngOfTheBackground)
{
  TavTest::EnsurePinnedFontsGui();
  QTemporaryDir dir;
  auto charts = GenTavChart::FrameSceneSet();
  const QString path = dir.filePath("chart.tav");
  std::string error;
  ASSERT_TRUE(GenTavChart::Write(charts[1].second, path.toStdString(), "", error)) << error;
  std::vector<unsigned char> buffer(100000, 0xAB);
  const int bytes =
      TavFrameRenderer::RenderWholeFrame(buffer.data(), qPrintable(path), 45.5, -122.25, 10, 100, 100, 0.0, int(buffer.size()));
  ASSERT_GT(bytes, 0);
  const QByteArray png(reinterpret_cast<const char*>(buffer.data()), bytes);
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  file.write(png);
  file.close();
  QProcess check;
  check.start("pngcheck", {file.fileName()});
  ASSERT_TRUE(check.waitForFinished(30000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
  const QImage picture = QImage::fromData(png);
  ASSERT_EQ(picture.size(), QSize(100, 100));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(picture.pixel(x, y), 0xFFFFFFFFu) << x << ", " << y;

  std::vector<unsigned char> tight(size_t(bytes) - 1, 0xAB);
  EXPECT_EQ(TavFrameRenderer::RenderWholeFrame(tight.data(), qPrintable(path), 45.5, -122.25, 10, 100, 100, 0.0,
                                               int(tight.size())),
            -1);
  EXPECT_EQ(std::count(tight.begin(), tight.end(), 0xAB), std::ptrdiff_t(tight.size())) << "nothing written";
  EXPECT_EQ(TavFrameRenderer::RenderWholeFrame(tight.data(), qPrintable(dir.filePath("missing.tav")), 45.5, -122.25, 10,
                                               100, 100, 0.0, int(tight.size())),
            -1);
  EXPECT_EQ(std::count(tight.begin(), tight.end(), 0xAB), std::ptrdiff_t(tight.size()));
}

TEST(FrameRendererTest, TheViewTakesRotationInDegreesAndTheLevelsScale)
{
  EXPECT_DOUBLE_EQ(TavFrameRenderer::WholeFrameView(0, 0, 10, 100, 100, 180.0)->GetRotation(), M_PI);
  EXPECT_DOUBLE_EQ(TavFrameRenderer::WholeFrameView(0, 0, 0, 100, 100, 0.0)->GetMMPerPixel(), 40075016.68557849 / 256);
}
