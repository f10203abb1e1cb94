// The chart frame's test bench: the frame scene's two charts opened as one chart set, views of
// 800 x 480 over it, and a tile callback and progress object doing what the engine's flat
// interface does with a frame (every tile drawn through the frame's tile images with layers and
// cache on, painted unsmoothed over the tile's place; a stop after every n tiles when asked).
#pragma once

#include <QDir>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>

#include <cmath>
#include <functional>
#include <vector>

#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "TavFileWithBackground.h"
#include "TavFrame.h"
#include "TavView.h"
#include "TavViewOptions.h"
#include "WebMercator.h"
#include "gen_tavchart_frame.h"
#include "tav_chart_fixture.h"
#include "tav_present_fixture.h"

namespace TavLib {

// Reaches into a frame's selection and caches for tests of the render loop.
class TavFrameInspector {
 public:
  static std::map<TavTileId, std::vector<TavFrameTilePtr>>& layered(TavFrame& f) { return f.m_cachedLayerFrameTiles; }
  static QMultiMap<float, TavTileId>& distances(TavFrame& f) { return f.m_cachedTilesByDistance; }
  static QHash<TavTileId, bool>& inFrame(TavFrame& f) { return f.m_tilesInFrame; }
  static QMap<TavTileId, TavTilePtr>& composites(TavFrame& f) { return f.m_cachedCompositeTiles; }
  static void cacheImage(TavFrame& f, const TavTileId& id, TavQImagePtr image = TavQImagePtr::create(4, 4, QImage::Format_RGB16))
  {
    f.m_cachedTileImages.insert(id, new TavQImagePtr(image), 1);
  }
  static void cacheTile(TavFrame& f, const TavTileId& id, TavTilePtr tile)
  {
    f.m_cachedTiles.insert(id, new TavTilePtr(tile), 1);
  }
  static void generateFrameTiles(TavFrame& f, int layer, int fileIndex, bool force)
  {
    f.generateFrameTiles(layer, fileIndex, force);
  }
  static void setView(TavFrame& f, TavViewPtr view) { f.m_view = view; }
};

}  // namespace TavLib

namespace TavTest {

// Collects the engine's debug lines while it lives. The category stays on afterwards, as the
// engine's test program runs it (the logging tests read its lines too).
class DebugLines {
 public:
  DebugLines()
  {
    QLoggingCategory::setFilterRules("ornax.tav.debug=true");
    lines().clear();
    m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      lines().push_back(text);
    });
  }
  ~DebugLines()
  {
    qInstallMessageHandler(m_previous);
    QLoggingCategory::setFilterRules("ornax.tav.debug=true");
  }
  static std::vector<QString>& lines()
  {
    static std::vector<QString> all;
    return all;
  }
  int count(const QString& start) const
  {
    int n = 0;
    for (const QString& l : lines()) n += l.startsWith(start) ? 1 : 0;
    return n;
  }

 private:
  QtMessageHandler m_previous;
};

// A decoded tile that only has render items (or none) and counts its draws.
class ItemsTile : public TavLib::TavTileInterface {
 public:
  ItemsTile(TavLib::TavTileId id, TavLib::TavRenderItemVectorPtr items) : m_id(id), m_items(std::move(items)) {}
  float GetZOrder() override { return 0; }
  void Render(QPainter&, int, double, bool, bool, bool, QTransform) override {}
  void Render(QPainter&, double, const TavLib::TavTileId&, bool, bool, bool, QTransform) override { ++renders; }
  void PreRender(const TavLib::TavTileId&, double) override {}
  TavLib::TavTileId TileId() override { return m_id; }
  TavLib::TavRenderItemVectorPtr GetRenderItems() override { return m_items; }
  TavLib::TavRenderItemVectorPtr GetRenderItems(TavLib::TileIdPtr) override { return m_items; }
  TavLib::TavRenderItemVectorPtr GetEncRenderItems() override { return {}; }
  TavLib::TavVectorObjects GetObjects() override { return {}; }
  TavLib::Int64 getDecodeMSecs() override { return 0; }
  void SetRenderAssets(TavLib::TavRenderAssetsPtr) override {}
  void SetTavTileRenderAssets(TavLib::TavTileRenderAssetsPtr) override {}
  bool isRaster() override { return false; }
  bool opaque() override { return false; }
  double GetNextObjectZOrder(double z) override { return z; }
  void RenderZOrder(QPainter&, int, double, double, bool, QTransform) override {}
  void RenderZOrder(QPainter&, double, double, const TavLib::TavTileId&, bool, QTransform) override {}
  void AddEncRenderItem(TavLib::TavRenderItem&&, const TavLib::TavFeaturePtr&) override {}
  QWeakPointer<TavLib::TavFile> file() override { return {}; }
  int renders = 0;  // draws into a target tile

 private:
  TavLib::TavTileId m_id;
  TavLib::TavRenderItemVectorPtr m_items;
};

class RecordingProgress : public TavLib::TavRenderProgressCallbackInterface {
 public:
  void RenderProgressCallback() override
  {
    ++calls;
    indexes.push_back(m_tileIndex);
    percentages.push_back(m_percentageComplete);
    if (onCall) onCall(*this);
  }
  int calls = 0;
  std::vector<int> indexes;
  std::vector<float> percentages;
  std::function<void(RecordingProgress&)> onCall;
};

// The engine interface's tile callback without its time budget: stopAfter > 0 stops the pass
// once that many tiles not cached before were drawn in it.
class FrameCallback : public TavLib::TavTileCallbackInterface {
 public:
  FrameCallback(TavLib::TavFrame& frame, TavLib::TavViewPtr view) : m_frame(frame), m_view(view) {}
  bool TileCallback(TavLib::TileIdPtr tileId, TavLib::TavTileRenderInfoPtr renderInfo) override
  {
    ids.push_back(*tileId);
    if (onTile) onTile(*tileId);
    // Cached tiles are always drawn; a pass stops before its (stopAfter + 1)-th new tile.
    const bool cached = m_frame.hasCachedTileImage(*tileId);
    if (stopAfter > 0 && !cached && drawnThisPass >= stopAfter) return false;
    double width = m_view->GetFrameTileSize(*tileId).width();
    if (overrideLevel >= 0) width /= std::ldexp(1.0, m_view->MaxLevel() - overrideLevel);
    TavLib::TavTilePtr rendered;
    const TavLib::TavQImagePtr picture =
        m_frame.RenderTile(options, tileId, renderInfo, rendered, true, useCache, int(std::ceil(width)), oversample);
    const TavLib::TavTileId at = rendered.isNull() ? *tileId : rendered->TileId();
    QPainter painter(m_frame.GetImage().data());
    painter.setTransform(m_view->QPainterTileToFrame(at));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(0, 0, 1, 1), *picture);
    if (!cached) ++drawnThisPass;
    return true;
  }
  TavLib::TavViewOptionsPtr options;
  bool useCache = true;
  int oversample = 0;
  int overrideLevel = -1;
  int stopAfter = 0;
  int drawnThisPass = 0;
  std::vector<TavLib::TavTileId> ids;
  std::function<void(const TavLib::TavTileId&)> onTile;

 private:
  TavLib::TavFrame& m_frame;
  TavLib::TavViewPtr m_view;
};

class FrameSceneFixture : public ChartFixture {
 protected:
  // Lines of the charts' "tav.ini" ([TavLib] section), none by default.
  virtual const char* Ini() const { return nullptr; }
  void SetUp() override
  {
    EnsurePinnedFontsGui();
    if (Ini() != nullptr) {
      QFile ini(m_dir.filePath("tav.ini"));
      ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
      ini.write(QByteArray("[TavLib]\n") + Ini());
    }
    set = TavLib::TavFileWithBackground::Create();
    for (auto& [name, chart] : GenTavChart::FrameSceneSet()) {
      const QString path = Write(chart, name.c_str());
      set->AddFile(TavLib::TavFile::Create(TavLib::TavFileSourceFile::Create(path)));
    }
    options->SetSpotSounding(true);
  }

  // A view of 800 x 480 at the level (256-pixel tiles), minimum tile 192, centred on a point of
  // the tile (x, y) at that level given in the tile's unit square.
  static TavLib::TavViewPtr View(int level, double x, double y, double rotationDegrees = 0.0)
  {
    const TavLib::TavTileId tile(int(std::floor(x)), int(std::floor(y)), level);
    const TavLib::TavMMPointF centre = tile.LocationToMM({x - std::floor(x), y - std::floor(y)});
    return TavLib::TavViewPtr::create(800, 480, TavLib::WebMercator::TileMMPerPixel(level, 256),
                                      rotationDegrees * M_PI / 180.0, centre, 192);
  }

  // One frame as the flat interface draws it: tiles until the pass completes (stopAfter tiles
  // a pass), then the render items.
  QImage Render(TavLib::TavFrame& frame, const TavLib::TavViewPtr& view, int stopAfter = 0, bool useCache = true,
                int* passes = nullptr)
  {
    const TavLib::TavQImagePtr image(new QImage(800, 480, QImage::Format_RGB16));
    frame.SetFile(set);
    frame.SetView(view);
    frame.SetImage(image);
    const QSharedPointer<FrameCallback> callback(new FrameCallback(frame, view));
    callback->options = options;
    callback->stopAfter = stopAfter;
    callback->useCache = useCache;
    const QSharedPointer<RecordingProgress> progress(new RecordingProgress());
    int n = 0;
    bool complete = false;
    while (!complete && n < 100) {
      callback->drawnThisPass = 0;
      complete = frame.RenderTiles(options, callback, progress, 256, 0, -1);
      ++n;
    }
    if (passes != nullptr) *passes = n;
    QPainter painter(image.data());
    frame.RenderRenderItems(painter, options, frame.GetRenderedTiles(), QUuid());
    painter.end();
    return *image;
  }

  TavLib::TavFileWithBackgroundPtr set;
  TavLib::TavViewOptionsPtr options = TavLib::TavViewOptionsPtr::create();
};

}  // namespace TavTest
