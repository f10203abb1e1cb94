// The view's frame transforms, tile placement and tile selection.
#include "TavView.h"

#include "TavException.h"
#include "TavLine.h"
#include "TavLogging.h"
#include "WebMercator.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace TavLib {

static const char* const kNotImplemented = "Not implemented yet!";

TavView::TavView() = default;

TavView::TavView(int width, int height, double mmpp, double rotation, const TavLocation& center, int minTileSize)
    : m_mmpp(mmpp), m_rotation(rotation), m_frameWidth(width), m_frameHeight(height)
{
  SetCenterPoint(center);
  SetMinTileSize(minTileSize);
}

TavView::TavView(int width, int height, double mmpp, double rotation, const TavMMPointF& center, int minTileSize)
    : m_mmpp(mmpp), m_rotation(rotation), m_frameWidth(width), m_frameHeight(height)
{
  SetCenterPoint(center);
  SetMinTileSize(minTileSize);
}

TavView::TavView(int width, int height, double mmpp, double rotation, const TavMMPoint& center, int minTileSize)
    : m_mmpp(mmpp), m_rotation(rotation), m_frameWidth(width), m_frameHeight(height)
{
  SetCenterPoint(center);
  SetMinTileSize(minTileSize);
}

void TavView::SetMMPerPixel(double mpp)
{
  m_mmpp = mpp;
  m_maxLevel = WebMercator::Level(mpp, m_minTileSize);
  createFrameTransform();
}

void TavView::SetLevel(int level)
{
  m_maxLevel = std::clamp(level, 0, WebMercator::maxTileLevel);
  m_mmpp = WebMercator::MercatorMetersPerPixel(m_maxLevel, m_minTileSize);
  createFrameTransform();
}

void TavView::SetMinTileSize(int size)
{
  m_minTileSize = size;
  m_maxLevel = WebMercator::Level(m_mmpp, size);
}

void TavView::SetRotation(double rotation)
{
  m_rotation = rotation;
  createFrameTransform();
}

void TavView::Rotate(double rotation)
{
  m_rotation += rotation;
  createFrameTransform();
}

void TavView::SetCenterPoint(const TavMMPointF& center)
{
  m_centerMM = center;
  createFrameTransform();
}

void TavView::SetCenterPoint(const TavMMPoint& center)
{
  m_centerMM = TavMMPointF{static_cast<double>(center.x), static_cast<double>(center.y)};
  createFrameTransform();
}

void TavView::SetCenterPoint(double lat, double lon)
{
  m_centerMM = TavMMPointF{WebMercator::LonToX(lon, true), WebMercator::LatToY(lat)};
  createFrameTransform();
}

void TavView::SetCenterPoint(const TavLocation& center) { SetCenterPoint(center.lat, center.lon); }

void TavView::SetFrameSize(int width, int height)
{
  m_frameWidth = width;
  m_frameHeight = height;
  createFrameTransform();
}

bool TavView::isInitialized() const
{
  return m_frameHeight != -1 && m_minTileSize != -1 && m_maxLevel != -1 && m_wellFormed;
}

bool TavView::frameIsWellFormed() const
{
  return m_frameWidth > 0 && m_frameHeight > 0 && m_mmpp > 0.0 && std::isfinite(m_mmpp) &&
         std::isfinite(m_rotation) && std::isfinite(m_centerMM.x) && std::isfinite(m_centerMM.y);
}

void TavView::createFrameTransform()
{
  m_rootCoverage.clear();
  m_wellFormed = frameIsWellFormed();
  if (!m_wellFormed) {  // a scale, size or centre that makes no frame leaves no coverage
    m_minRootX = m_maxRootX = 0;
    return;
  }
  KPoint centerPixel(m_frameWidth * 0.5, m_frameHeight * 0.5);
  m_pixelToMM = Transform(TiePoint(centerPixel, KPoint(m_centerMM.x, m_centerMM.y)), -m_rotation, m_mmpp);
  KPoint centerRoot(WebMercator::EastToRootTile(m_centerMM.x), WebMercator::NorthToRootTile(m_centerMM.y));
  m_pixelToRoot = Transform(TiePoint(centerPixel, centerRoot), m_rotation, m_mmpp / WebMercator::ec);

  KPoint corners[4] = {m_pixelToRoot.ToDest(0, 0), m_pixelToRoot.ToDest(m_frameWidth, 0),
                       m_pixelToRoot.ToDest(m_frameWidth, m_frameHeight), m_pixelToRoot.ToDest(0, m_frameHeight)};
  m_rootMinX = m_rootMaxX = corners[0].X;
  m_rootMinY = m_rootMaxY = corners[0].Y;
  for (const KPoint& c : corners) {
    m_rootCoverage.push_back(c.ToTavVertex());
    m_rootMinX = std::min(m_rootMinX, c.X);
    m_rootMaxX = std::max(m_rootMaxX, c.X);
    m_rootMinY = std::min(m_rootMinY, c.Y);
    m_rootMaxY = std::max(m_rootMaxY, c.Y);
  }
  m_rootCoverage.push_back(corners[0].ToTavVertex());

  // the world-copy bounds are judged in the board's single-precision qreal, so a frame
  // ending on root x 1 within float precision stays in one world
  float minRootX = static_cast<float>(m_rootMinX);
  float maxRootX = static_cast<float>(m_rootMaxX);
  m_minRootX = static_cast<int>(std::floor(minRootX));
  m_maxRootX = static_cast<int>(std::floor(maxRootX));
  if (maxRootX > 1.0f) m_maxRootX += 1;
  if (static_cast<float>(m_maxRootX) == maxRootX) {
    m_maxRootX -= 1;
    if (m_minRootX > m_maxRootX) m_minRootX = m_maxRootX;
  }
}

TavPixelPointF TavView::MMToPixel(const TavMMPointF& point) const
{
  KPoint p = m_pixelToMM.ToSource(KPoint(point.x, point.y));
  return TavPixelPointF{p.X, p.Y};
}

TavPixelPointF TavView::RootToPixel(const TavRootPointF& point) const
{
  KPoint p = m_pixelToRoot.ToSource(KPoint(point.x, point.y));
  return TavPixelPointF{p.X, p.Y};
}

TavLocation TavView::PixelToLocation(const TavPixelPointF& pixel) const
{
  KPoint p = m_pixelToMM.ToDest(pixel.x, pixel.y);
  return TavLocation{WebMercator::YToLat(p.Y), WebMercator::XToLon(p.X)};
}

TavLocation TavView::PixelToLocation(const TavPixelPoint& pixel) const
{
  return PixelToLocation(TavPixelPointF{static_cast<double>(pixel.x), static_cast<double>(pixel.y)});
}

TavPixelPointF TavView::LocationToPixel(const TavLocation& location) const
{
  double x = WebMercator::LonToX(location.lon, true);
  double y = WebMercator::LatToY(location.lat);
  if (DateLineCrossEtoW() && x > 0)
    x -= WebMercator::ec;
  else if (DateLineCrossWtoE() && x < 0)
    x += WebMercator::ec;
  return MMToPixel(TavMMPointF{x, y});
}

QPointF TavView::CenterRoot()
{
  // qreal on the board is float: the distances measured from here are single precision
  return QPointF(static_cast<float>(0.5 + m_centerMM.x / WebMercator::ec),
                 static_cast<float>(0.5 - m_centerMM.y / WebMercator::ec));
}

TavPixelPointF TavView::TopLeftPixel(TileIdPtr tile) const { return RootToPixel({tile->Left(), tile->Top()}); }
TavPixelPointF TavView::TopRightPixel(TileIdPtr tile) const { return RootToPixel({tile->Right(), tile->Top()}); }
TavPixelPointF TavView::BottomLeftPixel(TileIdPtr tile) const { return RootToPixel({tile->Left(), tile->Bottom()}); }

TavPixelPointF TavView::BottomRightPixel(TileIdPtr tile) const
{
  return RootToPixel({tile->Right(), tile->Bottom()});
}

QTransform TavView::getTileTransform(const TavTileId& tile) const
{
  TavPixelPointF tl = RootToPixel({tile.Left(), tile.Top()});
  TavPixelPointF tr = RootToPixel({tile.Right(), tile.Top()});
  double edge = std::sqrt((tl.x - tr.x) * (tl.x - tr.x) + (tl.y - tr.y) * (tl.y - tr.y));
  QTransform t;
  t.translate(tl.x, tl.y);
  t.scale(edge, edge);
  return t;
}

QTransform TavView::QPainterTileToFrame(const TavTileId& tile) const
{
  return getTileTransform(tile).rotateRadians(-m_rotation);
}

QTransform TavView::TileToFrame(const TavTileId& tile) const { return getTileTransform(tile).rotateRadians(m_rotation); }
QTransform TavView::TileToFrame(TileIdPtr tile) const { return TileToFrame(*tile); }
QTransform TavView::TileToFrame(const TavTileId& tile, int) const { return TileToFrame(tile); }

QSizeF TavView::GetFrameTileSize(const TavTileId& tile) const
{
  QTransform t = getTileTransform(tile);
  return QSizeF(t.m11(), t.m22());
}

double TavView::TileToFrameScaleFactor(QTransform t) const
{
  t.rotateRadians(-2.0 * m_rotation);
  QPointF a = t.map(QPointF(0, 0));
  QPointF b = t.map(QPointF(1, 1));
  float sum = static_cast<float>((a.x() - b.x()) * (a.x() - b.x()) + (a.y() - b.y()) * (a.y() - b.y()));
  return std::sqrt(2.0) / std::sqrt(static_cast<double>(sum));
}

double TavView::TileToFrameScaleFactor(const TavTileId& tile) const { return TileToFrameScaleFactor(TileToFrame(tile)); }

// The frame's outline against one tile: the tile's corner in the frame, the frame's corner in
// the tile, or an edge of one crossing an edge of the other.
bool TavView::coverageMeetsTile(double left, double top, double right, double bottom) const
{
  if (m_rootCoverage.containsPoint(TavVertex(left, top), OddEvenFill)) return true;
  if (m_rootCoverage.count() < 2) return false;
  const TavVertex& first = m_rootCoverage[0];
  if (left <= first.m_x && first.m_x <= right && top <= first.m_y && first.m_y <= bottom) return true;
  const TavLine tileEdges[4] = {TavLine(left, top, right, top), TavLine(right, top, right, bottom),
                                TavLine(right, bottom, left, bottom), TavLine(left, bottom, left, top)};
  TavVertex crossing;
  for (int i = 1; i < m_rootCoverage.count(); ++i) {
    TavLine coverageEdge(m_rootCoverage[i - 1], m_rootCoverage[i]);
    for (const TavLine& tileEdge : tileEdges)
      if (tileEdge.intersect(coverageEdge, crossing) == BoundedIntersection) return true;
  }
  return false;
}

bool TavView::Includes(TavTileId tile)
{
  if (!m_wellFormed) return false;
  if (m_maxLevel >= 0 && tile.GetLevel() > m_maxLevel) return false;
  double top = tile.Top(), bottom = tile.Bottom(), left = tile.Left(), right = tile.Right();
  if (m_rootMaxY < top || m_rootMinY > bottom || m_rootMaxX < left || right < m_rootMinX) return false;
  return coverageMeetsTile(left, top, right, bottom);
}

void TavView::getNativeTiles(const TavTileId& tile, std::vector<TavTileId>& tiles, int nativeLevel)
{
  if (tile.GetLevel() >= WebMercator::maxTileLevel) return;  // children would overflow 32-bit columns
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    TavTileId child = tile.Child(quadrant);
    if (!static_cast<TavTileFilterInterface*>(this)->Includes(child)) continue;
    if (child.GetLevel() == nativeLevel)
      tiles.push_back(child);
    else if (child.GetLevel() < nativeLevel)
      getNativeTiles(child, tiles, nativeLevel);
  }
}

TavTileIdVectorPtr TavView::GetNativeTiles(TavTileId start, int nativeLevel)
{
  if (!isInitialized()) return TavTileIdVectorPtr();
  TavTileIdVectorPtr tiles(new std::vector<TavTileId>());
  getNativeTiles(start, *tiles, nativeLevel);
  if (DateLineCrossEtoW()) getNativeTiles(TavTileId(-1, 0, 0), *tiles, nativeLevel);
  if (DateLineCrossWtoE()) getNativeTiles(TavTileId(1, 0, 0), *tiles, nativeLevel);
  return tiles;
}

std::map<TavTileId, std::vector<QSharedPointer<TavFrameTileInterface>>> TavView::MapLayeredFrameTiles(
    const std::vector<QMap<TavLayerTileId, QSharedPointer<TavFrameTileInterface>>>& layeredFrameTiles)
{
  std::map<TavTileId, std::vector<QSharedPointer<TavFrameTileInterface>>> result;
  for (const auto& layer : layeredFrameTiles) {
    for (auto it = layer.constBegin(); it != layer.constEnd(); ++it) {
      TavTileId key = *it.key().tileId();
      auto entry = result.find(key);
      if (entry == result.end()) {
        std::vector<QSharedPointer<TavFrameTileInterface>> tiles;
        tiles.reserve(layeredFrameTiles.size());
        tiles.push_back(it.value());
        result.emplace(key, std::move(tiles));
      } else if (entry->second.front()->getFile() == it.value()->getFile()) {
        entry->second.push_back(it.value());
      }
    }
  }
  return result;
}

void TavView::Translate(const TavPixelPoint&) { throw TavNotImplementedException(kNotImplemented); }
void TavView::Translate(const TavPixelPointF&) { throw TavNotImplementedException(kNotImplemented); }

void TavView::PinchStart(const TavPixelPoint&, const TavPixelPoint&)
{
  throw TavNotImplementedException(kNotImplemented);
}

TavCoverage TavView::PixelCoverage(TavTileId) { throw TavNotImplementedException(kNotImplemented); }

void TavView::RemapPoints(TavPixelPointF&, TavPixelPointF&, TavPixelPointF&, TavPixelPointF&)
{
  qCDebug(TavLib::tavLog) << "RemapPoints" << "Not Implemented." << __FILE__ << __LINE__;
  throw TavNotImplementedException(kNotImplemented);
}

void TavView::PinchGesture(const TavPixelPoint&, const TavLocation&, TavPixelPoint, const TavLocation&)
{
  qCDebug(TavLib::tavLog) << "PinchGesture" << "Not Implemented." << __FILE__ << __LINE__;
  throw TavNotImplementedException(kNotImplemented);
}

}  // namespace TavLib
