#include "TavContourFollower.h"

#include <QDebug>

#include <cmath>

#include "ContourLineFilter.h"
#include "ContourNextContourFilter.h"
#include "TavChain.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFileWithBackground.h"
#include "TavFindObjects.h"
#include "TavLineGeometry.h"
#include "TavLogging.h"
#include "WebMercator.h"

namespace TavLib {

namespace {

constexpr double SameVertexTolerance = 0.00001;  // tile units

TavMMPointF toMM(QPointF root)
{
  TavMMPointF mm{0, 0};
  WebMercator::RootToMM(root.x(), root.y(), mm.x, mm.y);
  return mm;
}

bool sameVertex(QPointF a, QPointF b)
{
  return std::fabs(a.x() - b.x()) <= SameVertexTolerance && std::fabs(a.y() - b.y()) <= SameVertexTolerance;
}

}  // namespace

TavContourFollower::TavContourFollower(TavFileWithBackgroundPtr file, int layer, TavLocation location, double radius,
                                       TavDepthRange depthRange, TavRenderAssetsPtr renderAssets)
    : m_files(std::move(file)), m_radius(radius), m_depthRange(depthRange), m_layer(layer),
      m_renderAssets(std::move(renderAssets)), m_centerRoot(location.ToRoot())
{
}

TavContourFollowerPtr TavContourFollower::Create(TavFileWithBackgroundPtr file, TavRenderAssetsPtr renderAssets,
                                                 int level, TavLocation location, int layer, double radius,
                                                 TavDepthRange depthRange)
{
  TavContourFollowerPtr follower(new TavContourFollower(file, layer, location, radius, depthRange, renderAssets));
  follower->SetSelf(follower);
  follower->findNearestContourPoint(file, level, radius, layer, depthRange);
  return follower;
}

QSharedPointer<TavFoundObject> TavContourFollower::search(QPointF center, double radius, int level,
                                                          QSharedPointer<TavObjectFilterInterface> filter) const
{
  TavFindObjects find(center, radius, level, m_layer, m_files, std::move(filter), 1, m_renderAssets);
  try {
    if (!find.Find(true)) return {};
  } catch (const TavException& e) {
    qCDebug(TavLib::tavLog) << "TavContourFollower" << "search failed at" << center << e.what();
    throw;
  }
  return find.at(0);
}

void TavContourFollower::moveTo(const TavFoundObject& found)
{
  m_chainIndex = found.ChainIndex();
  m_vertexIndex = found.VertexIndex();
  m_currentTile = found.TileId();
  m_currentContourGeometry = found.VectorObject().geometry();
}

void TavContourFollower::findNearestContourPoint(TavFileWithBackgroundPtr tavFile, int startLevel,
                                                 double searchRadius, int layer, TavDepthRange depthRange)
{
  m_files = std::move(tavFile);
  m_layer = layer;
  const TavObjectFilterPtr filter(new ContourLineFilter(depthRange, startLevel, m_renderAssets, {}));
  const QSharedPointer<TavFoundObject> found = search(m_centerRoot, searchRadius, startLevel, filter);
  if (found.isNull()) return;
  const TavFeature& feature = *found->VectorObject().feature();
  if (!ContourLineFilter::contourDepth(feature, m_depth)) {
    qCDebug(TavLib::tavLog) << "TavContourFollower" << "contour feature" << found->VectorObject().featureId() << "has no depth";
    throw TavException("no depth?");
  }
  m_found = true;
  moveTo(*found);
  m_originalTile = m_currentTile;
  m_originalGeometry = m_currentContourGeometry;
  m_originalChainIndex = m_chainIndex;
  m_originalVertexIndex = m_vertexIndex;
  m_contourFeatureId = found->VectorObject().featureId();
  m_startingPoint = toMM(found->Location());
}

const TavLineGeometry* TavContourFollower::line() const
{
  if (!m_currentContourGeometry || m_currentContourGeometry->Type() != TavGeometryType_Line) return nullptr;
  return dynamic_cast<const TavLineGeometry*>(m_currentContourGeometry.get());
}

QPointF TavContourFollower::getCurrentPoint() const
{
  const TavLineGeometry* geometry = line();
  if (geometry == nullptr || m_chainIndex < 0 || m_chainIndex >= geometry->chainList().size()) return QPointF(0, 0);
  const TavChain& chain = geometry->chainList()[m_chainIndex];
  if (m_vertexIndex < 0 || m_vertexIndex >= chain.count()) return QPointF(0, 0);
  return m_currentTile.ToRoot(chain.points()[m_vertexIndex]);
}

TavMMPointF TavContourFollower::GetCurrentPoint() const { return toMM(getCurrentPoint()); }
TavMMPointF TavContourFollower::GetNextPoint() { return toMM(getNextPoint()); }
TavMMPointF TavContourFollower::GetPreviousPoint() { return toMM(getPreviousPoint()); }

QPointF TavContourFollower::getAdjacentPoint(bool forward)
{
  const TavLineGeometry* geometry = line();
  if (geometry == nullptr || m_chainIndex < 0 || m_chainIndex >= geometry->chainList().size()) return QPointF(0, 0);
  const TavChain& chain = geometry->chainList()[m_chainIndex];
  if (m_vertexIndex < 0 || m_vertexIndex >= chain.count()) return QPointF(0, 0);
  const bool up = forward != chain.reversed();
  if (up && m_vertexIndex < chain.count() - 1) {
    ++m_vertexIndex;
    m_found = true;
    return getCurrentPoint();
  }
  if (!up && m_vertexIndex >= 1) {
    --m_vertexIndex;
    m_found = true;
    return getCurrentPoint();
  }
  int chainIndex = 0, vertexIndex = 0;
  if (findContinuingChainOnThisTile(forward, *geometry, chain, chainIndex, vertexIndex)) {
    m_chainIndex = chainIndex;
    m_vertexIndex = vertexIndex;
    m_found = true;
    return getCurrentPoint();
  }
  const QPointF here = getCurrentPoint();
  const int level = m_currentTile.GetLevel();
  const TavObjectFilterPtr filter(
      new ContourNextContourFilter(m_contourFeatureId, level, m_depth, m_renderAssets, {m_currentTile}));
  const QSharedPointer<TavFoundObject> found = search(here, (1.0 / 128.0) / std::ldexp(1.0, level), level, filter);
  if (found.isNull()) {
    m_found = false;
    return here;
  }
  moveTo(*found);
  m_found = true;
  return getCurrentPoint();
}

bool TavContourFollower::findContinuingChainOnThisTile(bool forward, const TavLineGeometry& lineGeometry,
                                                       const TavChain& chain, int& chainIndex, int& vertexIndex) const
{
  const QPointF p = chain.points()[m_vertexIndex];
  const TavChainList& chains = lineGeometry.chainList();
  for (qsizetype i = 0; i < chains.size(); ++i) {
    const TavChain& candidate = chains[i];
    if (candidate.count() == 0) continue;
    const bool first = forward != candidate.reversed();
    const int entry = first ? 0 : candidate.count() - 1;
    // re-entering the current vertex itself would stand still for ever
    if (int(i) == m_chainIndex && entry == m_vertexIndex) continue;
    if (!sameVertex(candidate.points()[entry], p)) continue;
    chainIndex = int(i);
    vertexIndex = entry;
    return true;
  }
  return false;
}

void TavContourFollower::ResetToStart()
{
  m_currentTile = m_originalTile;
  m_currentContourGeometry = m_originalGeometry;
  m_chainIndex = m_originalChainIndex;
  m_vertexIndex = m_originalVertexIndex;
  m_found = m_originalGeometry != nullptr;
}

void TavContourFollower::ResetTo(TavLocation location)
{
  const int level = m_currentTile.GetLevel();
  const TavObjectFilterPtr filter(new ContourNextContourFilter(m_contourFeatureId, level, m_depth, m_renderAssets, {}));
  const QSharedPointer<TavFoundObject> found = search(location.ToRoot(), m_radius, level, filter);
  m_found = !found.isNull();
  if (m_found) moveTo(*found);
}

}  // namespace TavLib
