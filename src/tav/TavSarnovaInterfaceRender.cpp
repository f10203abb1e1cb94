// The flat interface's rendering of one chart window: reuse of an unchanged picture, fast
// rendering while the view moves (a predicted centre, a coarser level for a large move, a time
// budget), and texts and symbols only once every tile is in within the budget.
//
// The window's frame here draws the set's tiles through composite tiles into the bitmap and
// keeps their images between frames; it does not yet place the texts and symbols of the
// rendered tiles (the pass is counted, nothing drawn).
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <string.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "TavCompositeTile.h"
#include "TavLogging.h"
#include "TavS52SymbologyStore.h"
#include "TavSarnovaInterface.h"
#include "TavSarnovaInterfaceState.h"

using namespace TavLib;
using TavSarnova::Lock;
using TavSarnova::State;
using Guard = std::lock_guard<std::recursive_mutex>;

namespace {
constexpr U32 RENDER_TIME_LIMIT = 400;  // ms: the budget of one render
constexpr int TILE_SIZE = 256;
}  // namespace

namespace TavSarnova {

namespace {

// The view as the tile filter, answering a coarser level when the move is large.
class LevelFilter : public TavTileFilterInterface {
 public:
  LevelFilter(TavViewPtr view, int level) : m_view(std::move(view)), m_level(level) {}
  bool Includes(TavTileId tile) override { return m_view->Includes(tile); }
  int MinRootX() override { return m_view->MinRootX(); }
  bool DateLineCrossEtoW() const override { return m_view->DateLineCrossEtoW(); }
  int MaxRootX() override { return m_view->MaxRootX(); }
  bool DateLineCrossWtoE() const override { return m_view->DateLineCrossWtoE(); }
  int MaxLevel() override { return m_level; }
  QPointF CenterRoot() override { return m_view->CenterRoot(); }

 private:
  TavViewPtr m_view;
  int m_level;
};

struct ViewGeometry {
  TavMMPointF center{0.0, 0.0};
  double mmpp = 0, rotation = 0;
  int width = 0, height = 0;
  bool operator==(const ViewGeometry& o) const
  {
    return center.x == o.center.x && center.y == o.center.y && mmpp == o.mmpp && rotation == o.rotation &&
           width == o.width && height == o.height;
  }
};

ViewGeometry GeometryOf(const TavView& v)
{
  return {v.GetCenterPoint(), v.GetMMPerPixel(), v.GetRotation(), v.GetFrameWidth(), v.GetFrameHeight()};
}

}  // namespace

class TileRenderCallback;

class WindowFrame {
 public:
  void SetFile(const TavFileWithBackgroundPtr& file)
  {
    if (file == m_file) return;
    m_file = file;
    m_tileImages.clear();
    m_assets.reset(new TavRenderAssetsMap());
    for (int i = 0; file && i < file->GetFileCount(); ++i) (*m_assets)[file->GetFile(i)].reset(new TavRenderAssets());
  }
  void SetView(const TavViewPtr& view) { m_view = view; }
  bool HasViewChanged() const { return !m_hasRendered || !(GeometryOf(*m_view) == m_renderedGeometry); }
  // Whether the options differ from those of the last render in what redraws the chart.
  bool NeedsRedraw(const TavViewOptions& options) const
  {
    return !m_hasRendered || m_previousOptions.NeedsChartUpdate(options) ||
           m_previousOptions.NeedsRenderItemsUpdate(options) || m_previousOptions.NeedsChartReload(options);
  }
  void SetImage(QImage* image) { m_image = image; }
  QImage* Image() const { return m_image; }

  // Every tile of the view (at overrideZoomLevel when 0 or more) through the callback, nearest
  // first; false when the callback stopped or the tiles could not be listed.
  bool RenderTiles(const TavViewOptionsPtr& options, TileRenderCallback& callback, RenderProgress& progress,
                   int overrideZoomLevel);
  // The tile's picture, edge pixels wide, from the frame's cache when it has it.
  QImage RenderTile(const TavTileId& id, const std::vector<TavFrameTilePtr>& tiles, int pixels);
  void RenderRenderItems(QPainter&, const TavViewOptionsPtr&) { ++report.renderItemPasses; }

  TavViewPtr View() const { return m_view; }
  FrameReport report;

 private:
  void forgetTilesWhenOptionsChanged(const TavViewOptions& options)
  {
    if (m_hasRendered && (m_previousOptions.NeedsChartUpdate(options) || m_previousOptions.NeedsChartReload(options)))
      m_tileImages.clear();
    // A long pan would otherwise keep every tile it passed.
    enum { MAX_TILE_IMAGES = 512 };
    if (m_tileImages.size() > MAX_TILE_IMAGES) m_tileImages.clear();
  }

  TavFileWithBackgroundPtr m_file;
  TavViewPtr m_view;
  TavRenderAssetsMapPtr m_assets;
  QImage* m_image = nullptr;
  std::map<TavTileId, QImage> m_tileImages;
  TavViewOptions m_previousOptions;
  ViewGeometry m_renderedGeometry;
  bool m_hasRendered = false;
};

class TileRenderCallback {
 public:
  WindowFrame* m_frame;
  TavViewPtr m_view;
  TavViewOptionsPtr m_viewOptions;
  RenderProgressPtr m_renderProgress;
  int m_overrideZoomLevel;
  int m_renderedTileCount;
  int m_previousRenderedTileCount;
  bool m_bAllowOversampling;
  QPainter* m_painter;

  bool TileCallback(const TavTileId& id, const std::vector<TavFrameTilePtr>& tiles)
  {
    const ModuleState& s = State();
    U32 limit = RENDER_TIME_LIMIT;
    if (U32(15 * m_renderProgress->m_tileCount) < limit) limit = U32(15 * m_renderProgress->m_tileCount);
    // While the view moves, stop past the budget, but only after drawing at least the cached
    // tiles and more than last time, so that every frame makes progress.
    if (s.m_bFastRendering && Tick() - s.m_u32StartRenderingTimer > limit &&
        m_renderedTileCount >= m_renderProgress->m_cachedCount && m_renderedTileCount > m_previousRenderedTileCount)
      return false;
    double width = m_view->GetFrameTileSize(id).width();
    if (m_overrideZoomLevel >= 0) width /= double(1 << std::max(0, m_view->MaxLevel() - m_overrideZoomLevel));
    const QImage image = m_frame->RenderTile(id, tiles, int(std::ceil(width)));
    m_painter->save();
    m_painter->setTransform(m_view->QPainterTileToFrame(id));
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter->drawImage(QRectF(0, 0, 1, 1), image);
    m_painter->restore();
    ++m_renderedTileCount;
    ++m_frame->report.tilesDrawn;
    return true;
  }
};

bool WindowFrame::RenderTiles(const TavViewOptionsPtr& options, TileRenderCallback& callback, RenderProgress& progress,
                              int overrideZoomLevel)
{
  if (!m_file || !m_view || m_image == nullptr) return false;
  forgetTilesWhenOptionsChanged(*options);
  m_previousOptions = *options;
  m_renderedGeometry = GeometryOf(*m_view);
  m_hasRendered = true;
  try {
    const TavTileFilterPtr filter = overrideZoomLevel >= 0 ? TavTileFilterPtr(new LevelFilter(m_view, overrideZoomLevel))
                                                           : TavTileFilterPtr(m_view);
    QMultiMap<float, TavTileId> distances;
    const auto tiles = m_file->GetFrameTiles(filter, distances);
    progress.m_tileCount = int(tiles.size());
    progress.m_tileIndex = 0;
    progress.m_cachedCount = 0;
    for (const auto& [id, frameTiles] : tiles) progress.m_cachedCount += m_tileImages.count(id) ? 1 : 0;
    // Nearest first, then any tile the distances do not name.
    std::vector<TavTileId> order;
    for (const TavTileId& id : distances)
      if (tiles.count(id) && std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    for (const auto& [id, frameTiles] : tiles)
      if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
    for (const TavTileId& id : order) {
      if (!callback.TileCallback(id, tiles.at(id))) return false;
      ++progress.m_tileIndex;
      progress.m_percentageComplete = 100.0f * float(progress.m_tileIndex) / float(progress.m_tileCount);
      progress.RenderProgressCallback();
    }
    return true;
  } catch (const std::exception& e) {
    qCWarning(TavLib::tavLog, "%s:%d render stopped: %s", __FILE__, __LINE__, e.what());
    return false;
  }
}

QImage WindowFrame::RenderTile(const TavTileId& id, const std::vector<TavFrameTilePtr>& tiles, int pixels)
{
  pixels = std::clamp(pixels, 1, 4 * TILE_SIZE);
  const auto cached = m_tileImages.find(id);
  if (cached != m_tileImages.end() && cached->second.width() == pixels) return cached->second;
  QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (!tiles.empty()) {
    const TavCompositeTilePtr tile = TavCompositeTile::Create(tiles, m_assets, 0, tiles.front()->isLeaf());
    tile->PreRender(id, 1.0);
    tile->SetTavTileRenderAssets(TavTileRenderAssetsPtr(new TavTileRenderAssets()));
    QPainter painter(&image);
    painter.scale(pixels, pixels);
    tile->Render(painter, 1.0, id, false, false, true, QTransform());
  }
  ++report.tilesRendered;
  m_tileImages[id] = image;
  return image;
}

FrameReport LastFrameReport(int viewId)
{
  Guard g(Lock());
  const auto it = State().m_renderStateMap.find(viewId);
  return it == State().m_renderStateMap.end() || !it->second.frame ? FrameReport() : it->second.frame->report;
}

}  // namespace TavSarnova

namespace {

using TavSarnova::ModuleState;
using TavSarnova::TavRenderState;

int BytesPerLine(int width) { return (width * 2 + 3) / 4 * 4; }

// Step 10: the stored picture when nothing changed; true when it was copied.
bool ReusePrevious(const TavRenderState& st, int width, int height, U32* buffer)
{
  const ModuleState& s = State();
  if (!st.previousRender || !st.bPreviousRenderFull) return false;
  if (st.frame->NeedsRedraw(*s.m_viewOptions)) return false;
  const QImage& image = *st.previousRender;
  if (image.width() != width || image.height() != height) return false;
  for (int y = 0; y < height; ++y)
    memcpy(reinterpret_cast<uchar*>(buffer) + size_t(y) * size_t(BytesPerLine(width)), image.constScanLine(y),
           size_t(width) * 2);
  return true;
}

// The predicted view of a moving window; sets overrideZoomLevel for a large move.
TavViewPtr PredictView(const TavRenderState& st, int& overrideZoomLevel)
{
  const ModuleState& s = State();
  const TavViewPtr& view = s.m_pTavView;
  const TavMMPointF centre = view->GetCenterPoint();
  const double z = (RENDER_TIME_LIMIT * 1.5) / double(U32(s.m_u32StartRenderingTimer - s.m_u32PreviousPositionTime));
  const TavMMPointF predicted{centre.x + z * (centre.x - st.previousCenter.x),
                              centre.y + z * (centre.y - st.previousCenter.y)};
  const TavViewPtr moved(new TavView(*view));
  moved->SetCenterPoint(predicted);
  const TavPixelPointF a = view->MMToPixel(predicted), b = view->MMToPixel(centre);
  const double pixels = std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
  const int levels = int(pixels / (view->GetMinTileSize() * 1.25));
  if (levels >= 1 && view->MaxLevel() - levels >= 0) overrideZoomLevel = view->MaxLevel() - levels;
  return moved;
}

}  // namespace

int vRenderTavChart(int width, int height, U32* buffer, int viewId)
{
  Guard g(Lock());
  ModuleState& s = State();
  if (s.s32InitQt == 0) return 0;
  if (width < 1 || height < 1 || buffer == nullptr) return 1;
  TavRenderState st = s.m_renderStateMap[viewId];
  if (!st.renderProgress) st.renderProgress.reset(new TavSarnova::RenderProgress(*st.s32RenderingPercentage));
  if (!st.frame) st.frame.reset(new TavSarnova::WindowFrame());
  s.m_u32StartRenderingTimer = TavSarnova::Tick();
  if (!s.m_pTavFileWithBackground) {
    qCDebug(TavLib::tavLog, "%s:%d no file", __FILE__, __LINE__);
    return 1;
  }
  if (!s.m_pTavView || !s.m_viewOptions) {
    qCDebug(TavLib::tavLog, "%s:%d no view", __FILE__, __LINE__);
    return 1;
  }
  const TavViewPtr view = s.m_pTavView;
  const TavMMPointF centre = view->GetCenterPoint();
  TavSarnova::vUpdateDepthHighlightPalette();
  TavSarnova::vUpdateDepthShadingPalette();
  TavSarnova::vUpdateSoundingFilter();
  TavSarnova::vUpdateRockFilter();
  st.frame->SetFile(s.m_pTavFileWithBackground);
  st.frame->SetView(view);
  // The flag alone misses a scale set twice (the second call clears it): the scale of the
  // window's last render decides as well.
  TavViewOptions& options = *s.m_viewOptions;
  if (options.scaleFactorChanged() || options.symbolScaleFactor() != st.previousSymbolScale ||
      options.textScaleFactor() != st.previousTextScale)
    TavS52SymbologyStore::instance()->ClearPrerenderedAssets();

  if (!st.bPreviousRenderAllTiles) {
    s.m_bFastRendering = TRUE;
  } else if (centre.x != st.previousCenter.x || centre.y != st.previousCenter.y ||
             view->GetRotation() != st.previousRotation || view->MaxLevel() != st.previousZoomLevel ||
             st.frame->HasViewChanged()) {
    s.m_bFastRendering = TRUE;
  } else if (ReusePrevious(st, width, height, buffer)) {
    return 0;
  }

  QImage image(reinterpret_cast<uchar*>(buffer), width, height, BytesPerLine(width), QImage::Format_RGB16);
  QPainter painter(&image);
  int overrideZoomLevel = -1;
  bool allowOversampling = false;
  if (s.m_bFastRendering) {
    if (s.m_u32PreviousPositionTime != 0 && s.m_u32PreviousPositionTime != s.m_u32StartRenderingTimer &&
        st.bHasPreviousCenter)
      st.frame->SetView(PredictView(st, overrideZoomLevel));
    allowOversampling = st.frame->HasViewChanged() && (overrideZoomLevel >= 0 || st.previousZoomLevel != view->MaxLevel());
  }
  st.frame->report.overrideZoomLevel = overrideZoomLevel;
  st.frame->SetImage(&image);
  TavSarnova::TileRenderCallback callback{st.frame.data(), view, s.m_viewOptions, st.renderProgress, overrideZoomLevel,
                                          0, st.previousRenderedTileCount, allowOversampling, &painter};
  const bool all = st.frame->RenderTiles(s.m_viewOptions, callback, *st.renderProgress, overrideZoomLevel);
  st.previousRenderedTileCount = all ? 0 : callback.m_renderedTileCount;
  st.frame->SetView(view);
  bool replaced = false;
  if (all && overrideZoomLevel < 0 && !allowOversampling) {
    st.bPreviousRenderAllTiles = TRUE;
    if (TavSarnova::Tick() - s.m_u32StartRenderingTimer <= RENDER_TIME_LIMIT) {
      painter.resetTransform();
      st.frame->RenderRenderItems(painter, s.m_viewOptions);
      st.bPreviousRenderFull = s.m_bFastRendering ? FALSE : TRUE;
      st.previousRender.reset(new QImage(image.copy()));
      replaced = true;
      *st.s32RenderingPercentage = 100;
    } else {
      *st.s32RenderingPercentage = 90;
    }
  } else {
    st.bPreviousRenderAllTiles = FALSE;
    *st.s32RenderingPercentage = 90;
  }
  // A picture not replaced is older than this frame: it must never be reused as this one.
  if (!replaced) st.bPreviousRenderFull = FALSE;
  painter.end();
  st.frame->SetImage(nullptr);
  options.resetScaleFactorChanged();
  st.previousSymbolScale = options.symbolScaleFactor();
  st.previousTextScale = options.textScaleFactor();
  s.m_u32PreviousPositionTime = s.m_u32StartRenderingTimer;
  st.previousCenter = view->GetCenterPoint();
  st.bHasPreviousCenter = true;
  st.bPreviousRenderFast = s.m_bFastRendering;
  st.previousZoomLevel = view->MaxLevel();
  st.previousRotation = view->GetRotation();
  st.previousCachedTileCount = st.renderProgress->m_cachedCount;
  s.m_renderStateMap[viewId] = st;
  return 0;
}

int GetRenderingPercentage(int viewId)
{
  Guard g(Lock());
  return *State().m_renderStateMap[viewId].s32RenderingPercentage;
}
