// Area geometry: centroid position, fills with depth shading, and outlines in two passes.
#include "TavAreaGeometry.h"

#include <QPainter>

#include <cmath>
#include <utility>
#include <vector>

#include "TavAreaDefinition.h"
#include "TavContext.h"
#include "TavFeature.h"
#include "TavGeometryPaths.h"
#include "TavLineDefinition.h"
#include "TavPainterStateSaver.h"
#include "TavPresentation.h"
#include "TavSettings.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

QBrushPtr s_background(const TavRenderAssets& assets)
{
  const TavPresentationPtr& presentation = assets.presentation();
  return presentation.isNull() ? QBrushPtr() : presentation->GetChartBackgroundBrush();
}

// How a depth area is filled: with `brush` (null: the area definition's), outlined in its own
// colour when `seam`; `skip` when the view hides the area altogether.
struct DepthFill {
  QBrushPtr brush;
  bool seam = false;
  bool skip = false;
};

// The seam pen of a fill colour. The depth bands repeat a few colours, so a thread makes each
// once instead of a pen and its brush for every area.
const QPen& s_seamPen(const QColor& color)
{
  constexpr size_t MostKept = 16;
  thread_local std::vector<std::pair<QColor, QPen>> pens;
  for (const auto& [kept, pen] : pens)
    if (kept == color) return pen;
  if (pens.size() >= MostKept) pens.clear();
  return pens.emplace_back(color, QPen(QBrush(color), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)).second;
}

DepthFill s_depthFill(const TavFeature& feature, const TavRenderAssets& assets, const TavViewOptions& view)
{
  DepthFill fill;
  const Int32 sources = view.getDepthSources();
  if (feature.hasHDDepthSource() && (sources & TavDepthSource_HD) == 0) {
    if ((sources & TavDepthSource_ENC) != 0)
      fill.skip = true;
    else
      fill.brush = s_background(assets);
    return fill;
  }
  TavDepth shallow = feature.tavShallowDepth() + view.offset();
  TavDepth deep = feature.tavDeepDepth() + view.offset();
  if (view.depthUnits() == TavDepthUnits_Feet) {
    shallow.setFeet(shallow.whole(TavDepthUnits_Feet));
    deep.setFeet(deep.whole(TavDepthUnits_Feet));
  }
  if ((feature.featureType() == TavFeatureTypes_ENC_DEPARE || feature.EncObjl() == TavEncObjl_DEPARE) &&
      (sources & TavDepthSource_ENC) == 0) {
    fill.brush = shallow < 0 ? view.landaBrush() : s_background(assets);
    return fill;
  }
  const TavDepth width = deep - shallow;
  const QBrushPtr below = assets.GetDepthBrush(shallow - width, deep - width, false);
  const QBrushPtr above = assets.GetDepthBrush(shallow + width, deep + width, false);
  fill.brush = assets.GetDepthBrush(shallow, deep, false);
  if (fill.brush.isNull()) {
    fill.brush = s_background(assets);
    fill.seam = below.isNull() && above.isNull();
  } else {
    const QColor colour = fill.brush->color();
    fill.seam = !below.isNull() && !above.isNull() && below->color() == colour && above->color() == colour &&
                (shallow - view.offset()).value() != 0;
  }
  return fill;
}

}  // namespace

namespace {

// The ring's polygon: a ring of one chain shares that chain's points; the others are joined in
// the thread's own list, refilled in place at the next call once the copy handed out is gone.
QPolygonF s_ringPolygon(const TavRing& ring)
{
  if (ring.count() == 1) return ring.toQPolygonF();
  thread_local QPolygonF joined;
  ring.toQPolygonF(joined);
  return joined;
}

}  // namespace

const QPainterPath& TavAreaGeometry::areaPath() const
{
  thread_local QPainterPath path;
  path.clear();
  for (const TavRing& ring : m_rings) path.addPolygon(TavGeometryPaths::paintable(s_ringPolygon(ring)));
  return path;
}

namespace {

// Whether `polygon` is an upright rectangle, which Qt fills by another way than a path.
bool s_upright(const QPolygonF& polygon)
{
  const qsizetype n = polygon.size();
  if (n != 4 && (n != 5 || polygon[0] != polygon[4])) return false;
  const QPointF &a = polygon[0], &b = polygon[1], &c = polygon[2], &d = polygon[3];
  return (a.x() == b.x() && b.y() == c.y() && c.x() == d.x() && d.y() == a.y()) ||
         (a.y() == b.y() && b.x() == c.x() && c.y() == d.y() && d.x() == a.x());
}

}  // namespace

void TavAreaGeometry::fillArea(QPainter& painter) const
{
  if (m_rings.size() == 1) {
    thread_local QPolygonF padded;
    const QPolygonF polygon = TavGeometryPaths::paintable(s_ringPolygon(m_rings.front()));
    if (polygon.size() >= 3) {
      const QPolygonF* points = &polygon;
      if (s_upright(polygon)) {
        // Qt fills an upright rectangle of four or five corners otherwise than a path; its last
        // corner once more (an edge of no length) keeps the path's pixels.
        padded.clear();
        padded.append(polygon);
        padded.append(polygon.constLast());
        points = &padded;
      }
      painter.drawPolygon(points->constData(), int(points->size()), Qt::OddEvenFill);
      return;
    }
  }
  painter.drawPath(areaPath());
}

void TavAreaGeometry::strokeRings(QPainter& painter, const QPen& pen, TavPainterPenKeeper* keeper) const
{
  // the rings' strokes share one keeper: the painter's pen is put back once, not after each ring
  std::optional<TavPainterPenKeeper> own;
  if (keeper == nullptr) keeper = &own.emplace(painter);
  for (const TavRing& ring : m_rings) TavGeometryPaths::strokeChains(painter, ring.m_chains, pen, keeper);
}

void TavAreaGeometry::createRenderPositions(TavRenderPositionVector& positions, bool force) const
{
  if (m_rings.empty()) return;
  double area = 0.0, cx = 0.0, cy = 0.0;
  for (const TavChain& chain : m_rings.front().m_chains) {
    for (qsizetype i = 0; i + 1 < chain.m_points.size(); ++i) {
      const float x0 = float(chain.m_points[i].x()), y0 = float(chain.m_points[i].y());
      const float x1 = float(chain.m_points[i + 1].x()), y1 = float(chain.m_points[i + 1].y());
      const float cross = x0 * y1 - x1 * y0;
      area += cross * 0.5;
      cx += double(cross) * double(x0 + x1);
      cy += double(cross) * double(y0 + y1);
    }
  }
  // A forced area of no size has no centroid.
  if (area > MinimumPositionedArea || (force && area != 0.0))
    positions.push_back({TavTilePointF{cx / (6.0 * area) / 256.0, cy / (6.0 * area) / 256.0}, 0.0f});
}

void TavAreaGeometry::makeOwnPositions() const
{
  if (m_ownPositionsMade) return;
  createRenderPositions(m_ownPositions, false);
  m_ownPositionsMade = true;
}

TavRenderPositionVectorPtr TavAreaGeometry::GetRenderPositions() const
{
  if (m_forcedPositions) return m_forcedPositions;
  makeOwnPositions();
  return SharedPositions();
}

int TavAreaGeometry::GetRenderPositionCount(bool force) const
{
  if (m_forcedPositions) return int(m_forcedPositions->size());
  // the first count computes unforced
  if (!m_ownPositionsMade) {
    makeOwnPositions();
  } else if (m_ownPositions.empty() && force) {
    m_forcedPositions = std::make_shared<TavRenderPositionVector>();
    createRenderPositions(*m_forcedPositions, true);
    return int(m_forcedPositions->size());
  }
  return int(m_ownPositions.size());
}

bool TavAreaGeometry::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                             const TavFeaturePtr& feature, const TavTileRenderAssetsPtr&, const TavContextPtr& context,
                             int pass)
{
  if (!feature || renderAssets.isNull()) return true;
  // through the tile's keeper where there is one: a run of fills in one brush sets it once
  TavPainterPenKeeper* const keeper = context.isNull() ? nullptr : context->linePens();
  if (feature->areaDefinitionIndex() >= 0 && pass == 0) {
    DepthFill fill;
    const TavViewOptionsPtr& view = renderAssets->viewOptions();
    if (!view.isNull() && feature->hasTavShallowDepth() && feature->hasTavDeepDepth())
      fill = s_depthFill(*feature, *renderAssets, *view);
    if (fill.skip) return true;
    if (fill.brush.isNull()) fill.brush = renderAssets->GetBrush(feature->areaDefinitionIndex());
    if (!fill.brush.isNull() && keeper != nullptr) {
      keeper->fill(*fill.brush, nullptr);
      if (fill.seam) {
        keeper->use(s_seamPen(fill.brush->color()));
        painter.drawPath(areaPath());
      } else {
        fillArea(painter);
      }
    } else if (!fill.brush.isNull()) {
      TavPainterPenBrushSaver saver(painter);
      painter.setBrush(*fill.brush);
      if (fill.seam) {
        painter.setPen(s_seamPen(fill.brush->color()));
        painter.drawPath(areaPath());
      } else {
        painter.setPen(Qt::NoPen);
        fillArea(painter);
      }
    }
  }
  const Int32 line = feature->lineDefinitionIndex();
  if (line < 0) return true;
  const QPenPtr background = renderAssets->GetBackgroundPen(line, float(scaleFactor));
  const QPenPtr foreground = renderAssets->GetPen(line, scaleFactor);
  if (!background.isNull() && pass == 0) strokeRings(painter, *background, keeper);
  if (foreground.isNull()) return true;
  if (pass == 0) return false;
  strokeRings(painter, *foreground, keeper);
  return true;
}

bool TavAreaGeometry::Render(QPainter& painter, double scaleFactor, const TavEncRenderAssets& enc,
                             const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
                             const TavContextPtr& context)
{
  if (!feature) return true;
  static const TavViewOptionsPtr noView;
  const TavRenderAssetsPtr& assets = enc.GetRenderAssets();
  const TavViewOptionsPtr& view = assets.isNull() ? noView : assets->viewOptions();
  const bool encDepths = !view.isNull() && (view->getDepthSources() & TavDepthSource_ENC) != 0;
  if (feature->areaDefinitionIndex() >= 0 || enc.hasBrush()) {
    QBrushPtr brush = enc.hasOverlayBrush() && encDepths ? enc.overlayBrush() : enc.GetBrush();
    QBrushPtr overlay = enc.overlayBrush();
    if (encDepths && feature->hasTavShallowDepth() && feature->hasTavDeepDepth()) {
      brush = enc.GetDepthBrush(feature->tavShallowDepth() + view->offset(), feature->tavDeepDepth() + view->offset());
    } else if (encDepths && feature->hasTavShallowDepth()) {
      overlay = brush;
      const TavDepth d = feature->tavShallowDepth() + view->offset();
      brush = enc.GetDepthBrush(d, d);
    }
    // through the tile's keeper where there is one: a run of fills in one brush sets it once
    TavPainterPenKeeper* const keeper = context.isNull() ? nullptr : context->linePens();
    const auto fill = [&](const QBrushPtr& b, const QRect& cell, bool hasCell) {
      std::optional<QPointF> origin;
      if (!tileRenderAssets.isNull() && hasCell) {
        const int w = cell.right() - cell.left() + 1, h = cell.bottom() - cell.top() + 1;
        const QTransform& t = painter.transform();
        origin = b->transform().map(
            QPointF(-(tileRenderAssets->m_xOffset % w) - t.dx(), -(tileRenderAssets->m_yOffset % h) - t.dy()));
      }
      if (keeper != nullptr) {
        keeper->fill(*b, origin ? &*origin : nullptr);
        fillArea(painter);
        return;
      }
      TavPainterFillSaver saver(painter);
      painter.setBrush(*b);
      painter.setPen(Qt::NoPen);
      if (origin) painter.setBrushOrigin(*origin);
      fillArea(painter);
    };
    if (!brush.isNull()) fill(brush, enc.viewBox(), enc.hasViewBox());
    if (!overlay.isNull()) fill(overlay, enc.overlayViewBox(), enc.hasOverlayViewBox());
  }
  const Int32 line = feature->lineDefinitionIndex();
  if (line < 0 && !enc.hasPen() && !enc.hasLineImage()) return true;
  if (!enc.hasLineImage()) {
    if (const std::optional<QPen> pen = EncPen(enc, line, scaleFactor))
      strokeRings(painter, *pen, context.isNull() ? nullptr : context->linePens());
    return true;
  }
  const QPenPtr pen = EncLineImagePen(enc, scaleFactor);
  for (const TavRing& ring : m_rings)
    for (const TavChain& chain : ring.m_chains) chain.drawLines(painter, enc.GetLineImage(), pen, scaleFactor);
  return true;
}

bool TavAreaGeometry::Render(QPainter& painter, double scaleFactor, TavPresentationPtr presentation,
                             TavFeaturePtr feature, TavContextPtr, int) const
{
  if (!feature || presentation.isNull()) return true;
  const Int32 area = feature->areaDefinitionIndex();
  if (area >= 0 && !presentation->m_areaDefinitionTable.isNull()) {
    const QBrushPtr brush = presentation->m_areaDefinitionTable->GetBrush(area, presentation->m_colorTable);
    if (!brush.isNull()) {
      TavPainterPenBrushSaver saver(painter);
      painter.setBrush(*brush);
      painter.setPen(QColor(Qt::transparent));
      painter.drawPath(areaPath());
    }
  }
  const Int32 line = feature->lineDefinitionIndex();
  if (line >= 0 && !presentation->m_lineDefinitions.isNull()) {
    const TavLineDefinition& lines = *presentation->m_lineDefinitions;
    const QPenPtr background = lines.GetBackgroundPen(line, presentation->m_colorTable, float(scaleFactor));
    const QPenPtr foreground = lines.GetPen(line, presentation->m_colorTable, float(scaleFactor));
    if (!background.isNull()) strokeRings(painter, *background);
    if (!foreground.isNull()) strokeRings(painter, *foreground);
  }
  return true;
}

QColor TavAreaGeometry::depthToColor(TavDepth depth, const TavRenderAssetsPtr& renderAssets)
{
  const TavSettingsPtr settings =
      renderAssets.isNull() || renderAssets->settings().isNull() ? TavSettingsPtr::create() : renderAssets->settings();
  TavDepth minimum, maximum;
  minimum.setFeet(settings->defaultDepthAreaMinimum());
  maximum.setFeet(settings->defaultDepthAreaMaximum());
  const QColor low = settings->defaultDepthAreaMinimumColor(), high = settings->defaultDepthAreaMaximumColor();
  if (!depth.IsValid() || depth < minimum) return low;
  if (depth > maximum) return high;
  if (maximum.value() == minimum.value()) return low;  // a band of no width
  const double t = (double(maximum.value()) - depth.value()) / (double(maximum.value()) - minimum.value());
  const auto channel = [t](int lo, int hi) { return int(std::lround(hi + (lo - hi) * t)); };
  return QColor(channel(low.red(), high.red()), channel(low.green(), high.green()), channel(low.blue(), high.blue()),
                255);
}

}  // namespace TavLib
