// The flat interface's rendering of one chart window: reuse of an unchanged picture, fast
// rendering while the view moves (a predicted centre, a coarser level for a large move, a time
// budget), and texts and symbols only once every tile is in within the budget.
//
// Each window keeps a chart frame: its tile callback draws every tile through the frame's tile
// images (a cached ancestor's while oversampling is allowed) into the window's bitmap, and the
// frame's render items are drawn over the whole picture.
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include <string.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "TavFrame.h"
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
constexpr int OVERSAMPLE_LIMIT = 3;
}  // namespace

namespace TavSarnova {

// What decides a view's native tiles.
struct ViewKey {
  double mmpp = 0, rotation = 0, centreX = 0, centreY = 0;
  int width = 0, height = 0, minTileSize = 0, level = 0;
  bool operator==(const ViewKey&) const = default;
};

ViewKey KeyOf(TavView& view)
{
  const TavMMPointF centre = view.GetCenterPoint();
  return {view.GetMMPerPixel(), view.GetRotation(), centre.x, centre.y, view.GetFrameWidth(), view.GetFrameHeight(),
          view.GetMinTileSize(), view.MaxLevel()};
}

// The window's chart frame and what its renders did.
class WindowFrame {
 public:
  void SetFile(const TavFileWithBackgroundPtr& file)
  {
    if (file != m_file) ForgetViewTest();
    m_file = file;
    frame.SetFile(file);
  }
  void SetView(const TavViewPtr& view)
  {
    if (view != frame.view()) ForgetViewTest();
    frame.SetView(view);
  }
  // The frame's test of the view's native tiles, remembered for the view as it was: only a
  // render changes the frame's tiles (it forgets the answer), so while the window is reused
  // an unchanged view gets the same answer.
  bool HasViewChanged()
  {
    const TavViewPtr view = frame.view();
    if (view.isNull()) return frame.HasViewChanged();
    const ViewKey key = KeyOf(*view);
    if (m_viewTested && m_testedView == key) return m_viewChanged;
    m_viewChanged = frame.HasViewChanged();
    m_testedView = key;
    m_viewTested = true;
    return m_viewChanged;
  }
  void ForgetViewTest() { m_viewTested = false; }
  // Whether the options differ from those of the last render in what redraws the chart (the
  // chart update's test is the reload's).
  bool NeedsRedraw(const TavViewOptions& options) const
  {
    const TavViewOptionsPtr previous = frame.previousViewOptions();
    return previous.isNull() || previous->NeedsChartReload(options) || previous->NeedsRenderItemsUpdate(options);
  }
  void RenderRenderItems(QPainter& painter, const TavViewOptionsPtr& options)
  {
    painter.resetTransform();
    frame.RenderRenderItems(painter, options, frame.GetRenderedTiles(), QUuid());
    ++report.renderItemPasses;
  }

  TavFrame frame;
  FrameReport report;

 private:
  TavFileWithBackgroundPtr m_file;
  bool m_viewTested = false;
  bool m_viewChanged = true;
  ViewKey m_testedView;
};

namespace {

// The window's progress object as the frame reports to it.
class ProgressToWindow : public TavRenderProgressCallbackInterface {
 public:
  explicit ProgressToWindow(RenderProgressPtr progress) : m_progress(std::move(progress)) {}
  void RenderProgressCallback() override
  {
    m_progress->m_percentageComplete = m_percentageComplete;
    m_progress->m_tileCount = m_tileCount;
    m_progress->m_tileIndex = m_tileIndex;
    m_progress->m_cachedCount = m_cachedCount;
    m_progress->RenderProgressCallback();
  }

 private:
  RenderProgressPtr m_progress;
};

class TileRenderCallback : public TavTileCallbackInterface {
 public:
  TileRenderCallback(WindowFrame& frame, TavViewPtr view, TavViewOptionsPtr options, RenderProgressPtr progress,
                     int overrideZoomLevel, int previousRenderedTileCount, bool allowOversampling, QPainter& painter)
      : m_frame(frame), m_view(std::move(view)), m_viewOptions(std::move(options)), m_renderProgress(std::move(progress)),
        m_overrideZoomLevel(overrideZoomLevel), m_previousRenderedTileCount(previousRenderedTileCount),
        m_bAllowOversampling(allowOversampling), m_painter(painter)
  {
  }

  bool TileCallback(TileIdPtr tileId, TavTileRenderInfoPtr renderInfo) override
  {
    const ModuleState& s = State();
    U32 limit = RENDER_TIME_LIMIT;
    if (U32(15 * m_renderProgress->m_tileCount) < limit) limit = U32(15 * m_renderProgress->m_tileCount);
    // While the view moves, stop past the budget, but only after drawing at least the cached
    // tiles and more than last time, so that every frame makes progress.
    if (s.m_bFastRendering && Tick() - s.m_u32StartRenderingTimer > limit &&
        m_renderedTileCount >= m_renderProgress->m_cachedCount && m_renderedTileCount > m_previousRenderedTileCount)
      return false;
    const int maxLevel = m_view->MaxLevel();
    double width = m_view->GetFrameTileSize(*tileId).width();
    int oversample = m_bAllowOversampling ? OVERSAMPLE_LIMIT : 0;
    if (m_overrideZoomLevel >= 0) {
      width /= std::ldexp(1.0, std::max(0, maxLevel - m_overrideZoomLevel));
      oversample = std::max(0, oversample + m_overrideZoomLevel - maxLevel);
    }
    const bool cached = m_frame.frame.hasCachedTileImage(*tileId);
    TavTilePtr rendered;
    const TavQImagePtr image = m_frame.frame.RenderTile(m_viewOptions, tileId, renderInfo, rendered, true, true,
                                                        std::clamp(int(std::ceil(width)), 1, 4 * TILE_SIZE), oversample);
    // Drawn anew: neither cached nor an ancestor's picture.
    if (!cached && !rendered.isNull() && rendered->TileId() == *tileId) ++m_frame.report.tilesRendered;
    const TavTileId drawn = rendered.isNull() ? *tileId : rendered->TileId();
    const QTransform transform = m_view->QPainterTileToFrame(drawn);
    if (!PaintedAlready(drawn, *tileId, transform)) {
      m_painter.save();
      m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
      if (transform.type() <= QTransform::TxScale) {
        m_painter.setTransform(QTransform());
        m_painter.drawImage(OnWholePixels(transform.mapRect(QRectF(0, 0, 1, 1))), *image);
      } else {
        m_painter.setTransform(transform);
        m_painter.drawImage(Overlapping(transform), *image);
      }
      m_painter.restore();
    }
    ++m_renderedTileCount;
    ++m_frame.report.tilesDrawn;
    return true;
  }

  int m_renderedTileCount = 0;

 private:
  // A picture's place on whole pixels. A tile's picture is a whole number of pixels a side while
  // its place on the frame is not: drawn into the fractional place, a neighbour's edge column or
  // row can come out as a line of the background across the chart. On whole pixels, both
  // neighbours take the same edge (a hair below the half goes down) and the lines go.
  static QRect OnWholePixels(const QRectF& r)
  {
    const auto edge = [](double v) { return int(std::floor(v + 0.5 - 1e-6)); };
    const int left = edge(r.left()), top = edge(r.top()), right = edge(r.right()), bottom = edge(r.bottom());
    return QRect(left, top, std::max(right - left, 1), std::max(bottom - top, 1));
  }

  // A turned picture's place in its tile's unit square, grown by a quarter of a frame pixel on
  // every side (`transform`: the tile's to the frame). Each turned picture is filled on its own,
  // and a pixel whose centre falls on the edge two neighbours share can be left to neither of
  // them, a dot of the background in the chart; overlapping, one of them takes it.
  static QRectF Overlapping(const QTransform& transform)
  {
    const double grow = 0.25 / std::max(std::hypot(transform.m11(), transform.m12()), 1.0);
    return QRectF(-grow, -grow, 1 + 2 * grow, 1 + 2 * grow);
  }

  // Whether the picture of `drawn`, an ancestor standing in for `tile`, is in the bitmap
  // already: every child not drawn yet would paint the whole ancestor again, the same pixels
  // in the same place, so only the first does. Only where the view is not turned: there
  // neighbouring pictures meet on whole pixels, while turned ones share edge pixels that the
  // picture painted last takes.
  bool PaintedAlready(const TavTileId& drawn, const TavTileId& tile, const QTransform& transform)
  {
    if (drawn.GetLevel() >= tile.GetLevel() || transform.type() > QTransform::TxScale) return false;
    if (std::find(m_ancestorsPainted.begin(), m_ancestorsPainted.end(), drawn) != m_ancestorsPainted.end()) return true;
    m_ancestorsPainted.push_back(drawn);
    return false;
  }

  WindowFrame& m_frame;
  TavViewPtr m_view;
  TavViewOptionsPtr m_viewOptions;
  RenderProgressPtr m_renderProgress;
  int m_overrideZoomLevel;
  int m_previousRenderedTileCount;
  bool m_bAllowOversampling;
  QPainter& m_painter;
  std::vector<TavTileId> m_ancestorsPainted;
};

}  // namespace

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
  const size_t row = size_t(width) * 2, stride = size_t(BytesPerLine(width));
  const uchar* from = image.constBits();
  uchar* to = reinterpret_cast<uchar*>(buffer);
  // Rows without padding on both sides: one copy of the whole picture.
  if (row == stride && size_t(image.bytesPerLine()) == stride) {
    memcpy(to, from, stride * size_t(height));
    return true;
  }
  for (int y = 0; y < height; ++y) memcpy(to + size_t(y) * stride, image.constScanLine(y), row);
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
             view->GetMMPerPixel() != st.previousMMPerPixel || view->GetFrameWidth() != st.previousViewWidth ||
             view->GetFrameHeight() != st.previousViewHeight || st.frame->HasViewChanged()) {
    s.m_bFastRendering = TRUE;
  } else if (ReusePrevious(st, width, height, buffer)) {
    return 0;
  }

  int overrideZoomLevel = -1;
  bool allowOversampling = false;
  // A picture of a predicted view shows where the view is going, not the view asked for: never
  // a complete picture of it (a move too large for any coarser level would otherwise end here).
  bool predicted = false;
  if (s.m_bFastRendering) {
    if (s.m_u32PreviousPositionTime != 0 && s.m_u32PreviousPositionTime != s.m_u32StartRenderingTimer &&
        st.bHasPreviousCenter) {
      const TavViewPtr moved = PredictView(st, overrideZoomLevel);
      predicted = moved->GetCenterPoint().x != centre.x || moved->GetCenterPoint().y != centre.y;
      st.frame->SetView(moved);
    }
    allowOversampling = st.frame->HasViewChanged() && (overrideZoomLevel >= 0 || st.previousZoomLevel != view->MaxLevel());
  }
  st.frame->report.overrideZoomLevel = overrideZoomLevel;
  // The frame's image over the caller's bitmap, filled with the chart background.
  const TavQImagePtr bitmap(
      new QImage(reinterpret_cast<uchar*>(buffer), width, height, BytesPerLine(width), QImage::Format_RGB16));
  st.frame->frame.SetImage(bitmap);
  QImage& image = *bitmap;
  QPainter painter(&image);
  const QSharedPointer<TavSarnova::TileRenderCallback> callback(
      new TavSarnova::TileRenderCallback(*st.frame, view, s.m_viewOptions, st.renderProgress, overrideZoomLevel,
                                         st.previousRenderedTileCount, allowOversampling, painter));
  st.frame->ForgetViewTest();  // the frame's tiles change from here
  const bool all = st.frame->frame.RenderTiles(s.m_viewOptions, callback,
                                               TavRenderProgressCallbackPtr(new TavSarnova::ProgressToWindow(st.renderProgress)),
                                               TILE_SIZE, 0, overrideZoomLevel);
  st.previousRenderedTileCount = all ? 0 : callback->m_renderedTileCount;
  st.frame->SetView(view);
  bool replaced = false;
  if (all && overrideZoomLevel < 0 && !allowOversampling && !predicted) {
    st.bPreviousRenderAllTiles = TRUE;
    if (TavSarnova::Tick() - s.m_u32StartRenderingTimer <= RENDER_TIME_LIMIT) {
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
  options.resetScaleFactorChanged();
  st.previousSymbolScale = options.symbolScaleFactor();
  st.previousTextScale = options.textScaleFactor();
  s.m_u32PreviousPositionTime = s.m_u32StartRenderingTimer;
  st.previousCenter = view->GetCenterPoint();
  st.bHasPreviousCenter = true;
  st.bPreviousRenderFast = s.m_bFastRendering;
  st.previousZoomLevel = view->MaxLevel();
  st.previousRotation = view->GetRotation();
  st.previousMMPerPixel = view->GetMMPerPixel();
  st.previousViewWidth = view->GetFrameWidth();
  st.previousViewHeight = view->GetFrameHeight();
  st.previousCachedTileCount = st.renderProgress->m_cachedCount;
  s.m_renderStateMap[viewId] = st;
  return 0;
}

int GetRenderingPercentage(int viewId)
{
  Guard g(Lock());
  return *State().m_renderStateMap[viewId].s32RenderingPercentage;
}
