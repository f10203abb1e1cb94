// The geometry of a vector object: its kind, where its symbols go, and its drawing with the
// chart file's line and area definitions named by the feature's indexes, in two passes (0:
// fills and casings, 1: foreground pens).
#pragma once

#include <QSharedPointer>

#include <memory>

#include "TavRenderAssets.h"
#include "TavRenderPosition.h"
#include "VectorTileHeaderStruct.h"

class QPainter;

namespace TavLib {

class TavFeature;
class TavContext;
using TavFeaturePtr = std::shared_ptr<TavFeature>;
using TavContextPtr = QSharedPointer<TavContext>;

class TavGeometryInterface : public std::enable_shared_from_this<TavGeometryInterface> {
 public:
  virtual ~TavGeometryInterface() = default;
  // Draws one pass; true when the geometry has drawn all it will for the feature.
  virtual bool Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
                      const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
                      const TavContextPtr& context, int pass) = 0;
  // Draws the feature with an S-52 instruction's own pen, brushes and images; true when drawn.
  // Geometries without an ENC form draw nothing.
  virtual bool Render(QPainter& painter, double scaleFactor, const TavEncRenderAssets& encRenderAssets,
                      const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
                      const TavContextPtr& context)
  {
    (void)painter, (void)scaleFactor, (void)encRenderAssets, (void)feature, (void)tileRenderAssets, (void)context;
    return false;
  }
  // The plain kind: virtual and 63-family variants report Point, Line, Area or Sounding.
  virtual TavGeometryType Type() const = 0;
  virtual bool isPoint() const { return Type() == TavGeometryType_Point; }
  virtual bool isLine() const { return Type() == TavGeometryType_Line; }
  virtual bool isArea() const { return Type() == TavGeometryType_Area; }
  // The geometry's own list, computed on first use and shared with every holder; never null
  // for the four geometries.
  virtual TavRenderPositionVectorPtr GetRenderPositions() const { return std::make_shared<TavRenderPositionVector>(); }
  // A copy of one position; index below the count.
  virtual TavRenderPosition GetRenderPosition(int index) const { return GetRenderPositions()->at(size_t(index)); }
  virtual int GetRenderPositionCount(bool force) const
  {
    (void)force;
    return int(GetRenderPositions()->size());
  }
  // `positions` (the geometry's own list or another) with every angle set to `angle`. The first
  // turn of the own list is kept inside the geometry and shared like the list; a list of another
  // kind or another angle is a copy of its own.
  TavRenderPositionVectorPtr TurnedPositions(const TavRenderPositionVectorPtr& positions, float angle) const;

 protected:
  // The geometry's own list, kept inside it: the pointer handed out shares the geometry's
  // count (the list lives as long as the geometry), so a list costs no block of its own. A
  // geometry no shared pointer holds hands out a copy.
  TavRenderPositionVectorPtr SharedPositions() const;
  mutable TavRenderPositionVector m_ownPositions;
  mutable bool m_ownPositionsMade = false;

 private:
  // The shared pointer that holds the geometry, or null. Taken through the non-const weak
  // pointer: the const one is a converted copy, whose conversion locks the owner once more.
  std::shared_ptr<const TavGeometryInterface> owner() const
  {
    return const_cast<TavGeometryInterface*>(this)->weak_from_this().lock();
  }

  mutable TavRenderPositionVector m_turnedPositions;
  mutable float m_turnedAngle = 0.0f;
  mutable bool m_turnedMade = false;
};

using TavGeometryPtr = std::shared_ptr<TavGeometryInterface>;

inline TavRenderPositionVectorPtr TavGeometryInterface::SharedPositions() const
{
  std::shared_ptr<const TavGeometryInterface> self = owner();
  if (!self) return std::make_shared<TavRenderPositionVector>(m_ownPositions);
  return TavRenderPositionVectorPtr(std::move(self), &m_ownPositions);  // the lock's count handed on
}

inline TavRenderPositionVectorPtr TavGeometryInterface::TurnedPositions(const TavRenderPositionVectorPtr& positions,
                                                                        float angle) const
{
  const auto turn = [angle](TavRenderPositionVector& list) {
    for (TavRenderPosition& p : list) p.angle = angle;
  };
  std::shared_ptr<const TavGeometryInterface> self = owner();
  const bool own = self && positions.get() == &m_ownPositions;
  if (own && !m_turnedMade) {
    m_turnedPositions = m_ownPositions;
    turn(m_turnedPositions);
    m_turnedAngle = angle;
    m_turnedMade = true;
  }
  if (own && m_turnedAngle == angle)
    return TavRenderPositionVectorPtr(std::move(self), &m_turnedPositions);
  auto copy = std::make_shared<TavRenderPositionVector>(*positions);
  turn(*copy);
  return copy;
}

}  // namespace TavLib
