// Line geometry: render position, contour-label places, and drawing in two passes.
#include "TavLineGeometry.h"

#include <QPainter>

#include <cmath>

#include "TavContext.h"
#include "TavFeature.h"
#include "TavGeometryPaths.h"
#include "TavLineDefinition.h"
#include "TavPresentation.h"
#include "TavS52SymbologyAssets.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

bool s_isContour(const TavFeature& feature)
{
  const int type = feature.featureType();
  return type == TavFeatureTypes_TarnvaleContour || type == TavFeatureTypes_ENC_DEPCNT || feature.hasEncDepthContours();
}

// The pen of a depth contour: the colour of its depth's band or the view's contour colour.
void s_colourContour(QPen& pen, const TavFeature& feature, const TavRenderAssets& assets)
{
  const TavViewOptionsPtr view = assets.viewOptions();
  if (view.isNull()) return;
  if (!view->contourLinesColorByDepth() || feature.featureType() == TavFeatureTypes_DepthContour) {
    pen.setColor(view->contourLinesColor());
    return;
  }
  const TavDepth offset = view->offset();
  const TavDepth shallow = feature.hasTavShallowDepth() ? feature.tavShallowDepth() + offset : TavDepth();
  const TavDepth deep = feature.hasTavDeepDepth() ? feature.tavDeepDepth() + offset : TavDepth();
  TavDepth depth;
  if (feature.definition()->depthAttributeIndex() >= 0)
    depth = TavDepth::FromMeters(feature.depth()) + offset;
  else if (feature.hasTavDepth())
    depth = feature.tavDepth() + offset;
  QBrushPtr brush;
  if (shallow.IsValid() && deep.IsValid())
    brush = assets.GetDepthBrush(shallow, deep, true);
  else if (depth.IsValid())
    brush = assets.GetDepthBrush(depth, depth, true);
  if (!brush.isNull()) pen.setColor(brush->color());
}

// The line definition's casing and foreground pens at the scale, as the context keeps them: asked
// of the assets when it holds another definition's.
const TavContext::LineDefinitionPens& s_linePens(TavRenderAssets& assets, Int32 index, double scaleFactor,
                                                 TavContext& context)
{
  TavContext::LineDefinitionPens& pens = context.lineDefinitionPens();
  if (pens.assets == &assets && pens.index == index && pens.scaleFactor == scaleFactor) return pens;
  pens.assets = &assets;
  pens.index = index;
  pens.scaleFactor = scaleFactor;
  pens.background = assets.GetBackgroundPen(index, float(scaleFactor));
  pens.foreground = assets.GetPen(index, scaleFactor);
  return pens;
}

}  // namespace

TavRenderPosition SegmentRenderPosition(QPointF a, QPointF b)
{
  const float ax = float(a.x()), ay = float(a.y()), bx = float(b.x()), by = float(b.y());
  float angle = std::atan2(ay - by, bx - ax);
  if (double(angle) < -1.5707963267948966)
    angle = angle + 3.1415927f;
  else if (double(angle) > 1.5707963267948966)
    angle = angle - 3.1415927f;
  return {TavTilePointF{double(ax + bx) * 0.001953125, double(ay + by) * 0.001953125}, angle};
}

void TavLineGeometry::createRenderPositions() const
{
  m_ownPositions.clear();
  m_ownPositionsMade = true;
  for (const TavChain& chain : m_chains) {
    if (chain.masked()) continue;
    const QVector<QPointF> points = chain.linePoints();
    if (points.size() < 2) continue;
    const qsizetype k = (points.size() - 1) >> 1;
    m_ownPositions.push_back(SegmentRenderPosition(points[k], points[k + 1]));
    return;
  }
}

TavRenderPositionVectorPtr TavLineGeometry::GetRenderPositions() const
{
  if (!m_ownPositionsMade) createRenderPositions();
  return SharedPositions();
}

int TavLineGeometry::GetRenderPositionCount(bool) const
{
  if (!m_ownPositionsMade) createRenderPositions();
  return int(m_ownPositions.size());
}

TavRenderPositionVectorPtr TavLineGeometry::CreateContourLinePossibilities() const
{
  TavRenderPositionVectorPtr list = std::make_shared<TavRenderPositionVector>();
  int longest = -1, second = -1;
  for (int i = 0; i < int(m_chains.size()); ++i) {
    if (m_chains[i].masked()) continue;
    if (longest < 0 || m_chains[i].count() > m_chains[longest].count()) {
      second = longest;
      longest = i;
    }
  }
  if (longest >= 0) AddContourLinePossibilities(longest, list);
  if (second >= 0) AddContourLinePossibilities(second, list);
  return list;
}

void TavLineGeometry::AddContourLinePossibilities(int chainIndex, TavRenderPositionVectorPtr list) const
{
  const int n = m_chains[chainIndex].count();
  if (n <= 2) return;
  AddContourLinePossibility(chainIndex, n >> 1, list);
  if (n > 8) {
    AddContourLinePossibility(chainIndex, (n * 3) >> 3, list);
    AddContourLinePossibility(chainIndex, (n * 5) >> 3, list);
  } else if (n >= 5) {
    AddContourLinePossibility(chainIndex, (n >> 1) - 1, list);
    AddContourLinePossibility(chainIndex, (n >> 1) + 1, list);
  }
}

void TavLineGeometry::AddContourLinePossibility(int chainIndex, int pointIndex, TavRenderPositionVectorPtr list) const
{
  const QVector<QPointF>& points = m_chains[chainIndex].m_points;
  list->push_back(SegmentRenderPosition(points[pointIndex], points[pointIndex + 1]));
}

bool TavLineGeometry::Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                             const TavFeaturePtr& feature, const TavTileRenderAssetsPtr&, const TavContextPtr& context,
                             int pass)
{
  if (renderAssets.isNull() || !feature) return true;
  const TavViewOptionsPtr& view = renderAssets->viewOptions();
  const int type = feature->featureType();
  const bool contour = s_isContour(*feature);
  if (contour && (view.isNull() || !view->GetContourLinesVisibility() || !shouldDrawContour(feature, view)))
    return true;
  if (feature->hasHDDepthSource() && type == TavFeatureTypes_InternalBoundary &&
      !(!view.isNull() && view->useFishingBoundaries() && view->hdDepthSourcesVisible()))
    return true;
  QPenPtr made;
  const QPen* pen = nullptr;
  if (feature->hasEncDepthContours()) {
    made = QPenPtr::create(QColor(Qt::white), 0.0);
    pen = made.data();
  } else if (type == TavFeatureTypes_ENC_DEPCNT) {
    made = TavS52SymbologyAssets::instance()->DefaultContourPen(renderAssets);
    pen = made.data();
  } else {
    const Int32 index = feature->lineDefinitionIndex();
    if (index < 0) return true;
    if (context.isNull()) {
      if (pass == 0) {
        made = renderAssets->GetBackgroundPen(index, float(scaleFactor));
        if (made.isNull()) return renderAssets->GetPen(index, scaleFactor).isNull();
      } else if (pass == 1) {
        made = renderAssets->GetPen(index, scaleFactor);
      }
      pen = made.data();
    } else {
      const TavContext::LineDefinitionPens& pens = s_linePens(*renderAssets, index, scaleFactor, *context);
      if (pass == 0) {
        if (pens.background.isNull()) return pens.foreground.isNull();
        pen = pens.background.data();
      } else if (pass == 1) {
        pen = pens.foreground.data();
      }
    }
  }
  if (pen == nullptr) return true;
  TavPainterPenKeeper* const keeper = context.isNull() ? nullptr : context->linePens();
  if (contour || type == TavFeatureTypes_DepthContour) {
    QPen drawn = *pen;
    s_colourContour(drawn, *feature, *renderAssets);
    TavGeometryPaths::strokeChains(painter, m_chains, drawn, keeper);
  } else {
    TavGeometryPaths::strokeChains(painter, m_chains, *pen, keeper);
  }
  return pass == 1;
}

bool TavLineGeometry::Render(QPainter& painter, double scaleFactor, TavPresentationPtr presentation,
                             TavFeaturePtr feature, TavContextPtr, int pass) const
{
  if (presentation.isNull() || !feature || feature->lineDefinitionIndex() < 0 ||
      presentation->m_lineDefinitions.isNull())
    return true;
  const Int32 index = feature->lineDefinitionIndex();
  const TavLineDefinition& lines = *presentation->m_lineDefinitions;
  QPenPtr pen;
  if (pass == 0) {
    pen = lines.GetBackgroundPen(index, presentation->m_colorTable, float(scaleFactor));
    if (pen.isNull()) return presentation->GetPen(index, float(scaleFactor)).isNull();
  } else if (pass == 1) {
    pen = lines.GetPen(index, presentation->m_colorTable, float(scaleFactor));
  }
  if (pen.isNull()) return true;
  TavGeometryPaths::strokeChains(painter, m_chains, *pen);
  return pass == 1;
}

bool shouldDrawContour(const TavFeaturePtr& feature, const TavViewOptionsPtr& viewOptions)
{
  return feature != nullptr && feature->shouldDrawContour(viewOptions);
}

bool TavLineGeometry::Render(QPainter& painter, double scaleFactor, const TavEncRenderAssets& enc,
                             const TavFeaturePtr& feature, const TavTileRenderAssetsPtr&, const TavContextPtr& context)
{
  if (!feature) return true;
  const Int32 line = feature->lineDefinitionIndex();
  if (line < 0 && !enc.hasPen() && !enc.hasLineImage()) return true;
  if (!enc.hasLineImage()) {
    if (const std::optional<QPen> pen = EncPen(enc, line, scaleFactor))
      TavGeometryPaths::strokeChains(painter, m_chains, *pen, context.isNull() ? nullptr : context->linePens());
    return true;
  }
  const QPenPtr pen = EncLineImagePen(enc, scaleFactor);
  for (const TavChain& chain : m_chains) chain.drawLines(painter, enc.GetLineImage(), pen, scaleFactor);
  return true;
}

}  // namespace TavLib
