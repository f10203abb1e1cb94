// Render items: copies with their own positions, position mapping and the two orderings.
#include "TavRenderItem.h"

#include <atomic>

#include "TavFeature.h"
#include "TavVectorObject.h"

namespace TavLib {

namespace {
std::atomic<UInt64> s_nextItemId{1};
}

TavRenderItem::TavRenderItem(const TavVectorObject& object, const TavFilePtr&, const TavTileId&)
    : m_zOrder(object.zOrder()), m_textGrouping(127), m_renderPositions(new TavRenderPositionVector())
{
  m_content.featureId = object.featureId();
  m_content.featureType = object.feature()->featureType();
  m_content.minLevel = object.minLevel();
  m_content.maxLevel = object.feature()->maxLevel();
  m_content.uniqueId = s_nextItemId.fetch_add(1);
}

bool TavRenderItem::hasContent() const
{
  const TavRenderItemContent& c = m_content;
  return c.hasText || c.hasIcon || c.tideStationId >= 0 || c.svgSymbolIndex >= 0 || !c.vectorSymbolName.isEmpty() ||
         c.hasDepth;
}

void TavRenderItem::SetText(const QString& text)
{
  m_content.text = text.trimmed();
  m_content.hasText = !m_content.text.isEmpty();
}

TavRenderItem::TavRenderItem(const TavRenderItem& other)
    : m_zOrder(other.m_zOrder), m_renderOrder(other.m_renderOrder), m_textGrouping(other.m_textGrouping),
      m_renderPositions(new TavRenderPositionVector(*other.m_renderPositions)), m_content(other.m_content)
{
}

TavRenderItem& TavRenderItem::operator=(const TavRenderItem& other)
{
  if (this == &other) return *this;
  m_zOrder = other.m_zOrder;
  m_renderOrder = other.m_renderOrder;
  m_textGrouping = other.m_textGrouping;
  m_renderPositions.reset(new TavRenderPositionVector(*other.m_renderPositions));
  m_content = other.m_content;
  return *this;
}

void TavRenderItem::AdjustRenderPositions(const QTransform& transform)
{
  for (TavRenderPosition& p : *m_renderPositions) {
    const QPointF mapped = transform.map(QPointF(p.location.x, p.location.y));
    p.location = {double(float(mapped.x())), double(float(mapped.y()))};
  }
}

bool TavRenderItem::SortByZOrder(const TavRenderItem& a, const TavRenderItem& b)
{
  if (a.m_zOrder != b.m_zOrder) return a.m_zOrder < b.m_zOrder;
  if (a.m_renderPositions->empty() || b.m_renderPositions->empty()) return a.m_renderOrder < b.m_renderOrder;
  const TavTilePointF pa = a.m_renderPositions->front().location, pb = b.m_renderPositions->front().location;
  if (pb.y > pa.y) return true;
  if (pa.x != pb.x || pa.y != pb.y) return false;
  return a.m_renderOrder < b.m_renderOrder;
}

bool TavRenderItem::SortByGrouping(const TavRenderItem& a, const TavRenderItem& b)
{
  return a.m_textGrouping < b.m_textGrouping;
}

}  // namespace TavLib
