// One drawable item of a tile: its z-order, render order and text grouping, and the places it is
// drawn at. So far it carries only what tiles merge and order; drawing comes with the frames.
// A copy owns a list of its own positions, so moving the copy's positions leaves the source alone.
#pragma once

#include <QSharedPointer>
#include <QTransform>

#include <vector>

#include "TavRenderPosition.h"
#include "TavTypes.h"

namespace TavLib {

class TavRenderItem {
 public:
  TavRenderItem() : m_renderPositions(new TavRenderPositionVector()) {}
  TavRenderItem(float zOrder, byte renderOrder, byte textGrouping)
      : m_zOrder(zOrder), m_renderOrder(renderOrder), m_textGrouping(textGrouping),
        m_renderPositions(new TavRenderPositionVector())
  {
  }
  TavRenderItem(const TavRenderItem& other);
  TavRenderItem& operator=(const TavRenderItem& other);
  TavRenderItem(TavRenderItem&&) = default;
  TavRenderItem& operator=(TavRenderItem&&) = default;
  ~TavRenderItem() = default;

  float zOrder() const { return m_zOrder; }
  byte renderOrder() const { return m_renderOrder; }
  byte textGrouping() const { return m_textGrouping; }

  TavRenderPositionVectorPtr GetRenderPositions() const { return m_renderPositions; }
  void ClearRenderPositions() { m_renderPositions->clear(); }
  void AddRenderPosition(const TavRenderPosition& position) { m_renderPositions->push_back(position); }
  // Maps every position's location through the transform, in place, in single precision.
  void AdjustRenderPositions(const QTransform& transform);

  // Lower z-order first; at equal z-orders the item whose first position lies higher (smaller
  // y) first, and for equal first positions the smaller render order. An item without
  // positions orders by render order alone.
  static bool SortByZOrder(const TavRenderItem& a, const TavRenderItem& b);
  static bool SortByGrouping(const TavRenderItem& a, const TavRenderItem& b);

 private:
  float m_zOrder = 0.0f;
  byte m_renderOrder = 0;
  byte m_textGrouping = 0;
  TavRenderPositionVectorPtr m_renderPositions;
};

using TavRenderItemVector = std::vector<TavRenderItem>;
using TavRenderItemVectorPtr = QSharedPointer<TavRenderItemVector>;

}  // namespace TavLib
