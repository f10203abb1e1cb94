// An area geometry: its rings in tile units, the first the outer ring. It draws itself with its
// feature's area and line definitions (fill and casing in pass 0, foreground outline in pass
// 1), shades depth areas by the view's depth bands, and places its symbol at the centroid of
// its outer ring when the area is large enough.
#pragma once

#include <QColor>
#include <QPainterPath>

#include <iterator>
#include <optional>
#include <vector>

#include "TavDepth.h"
#include "TavGeometryInterface.h"
#include "TavRing.h"

namespace TavLib {

class TavPainterPenKeeper;

class TavPresentation;
using TavPresentationPtr = QSharedPointer<TavPresentation>;

class TavAreaGeometry : public TavGeometryInterface {
 public:
  // Tile units squared: half a tile. Smaller areas get a position only when forced.
  static constexpr double MinimumPositionedArea = 32768.0;

  TavAreaGeometry(TavGeometryType type, TavRingList&& rings) : m_type(type), m_rings(std::move(rings)) {}
  // No rings yet: the maker fills m_rings in place.
  explicit TavAreaGeometry(TavGeometryType type) : m_type(type) {}
  template <class Allocator>
  TavAreaGeometry(TavGeometryType type, std::vector<TavRing, Allocator> rings)
      : m_type(type), m_rings(std::make_move_iterator(rings.begin()), std::make_move_iterator(rings.end()))
  {
  }

  TavGeometryType Type() const override { return TavGeometryType(m_type & TavGeometryType_Type); }
  bool isPoint() const override { return false; }
  bool isLine() const override { return false; }
  bool isArea() const override { return true; }
  using TavGeometryInterface::Render;
  bool Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
              const TavContextPtr& context, int pass) override;
  // An S-52 instruction's drawing: its brush (the view's depth brush for ENC depths), the
  // overlay brush, pattern cells continuing across tiles, then its pen or line image.
  bool Render(QPainter& painter, double scaleFactor, const TavEncRenderAssets& encRenderAssets,
              const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
              const TavContextPtr& context) override;
  // With the presentation's own definitions and colour table, fill and outline at once.
  bool Render(QPainter& painter, double scaleFactor, TavPresentationPtr presentation, TavFeaturePtr feature,
              TavContextPtr context, int pass) const;

  TavRenderPositionVectorPtr GetRenderPositions() const override;
  // A forced count recomputes an empty list forced: a small area then gets its centroid.
  int GetRenderPositionCount(bool force) const override;

  // Every ring's polygon in one odd-even path, so inner rings cut holes. The path is the
  // calling thread's own, made anew at its next call on that thread: an area is drawn at each
  // of its instructions, and a path and its points' list kept per thread need no new blocks.
  const QPainterPath& areaPath() const;
  // The settings' default depth colours, from the minimum at the minimum depth to the maximum
  // at the maximum depth.
  static QColor depthToColor(TavDepth depth, const TavRenderAssetsPtr& renderAssets);

  const TavRingList& rings() const { return m_rings; }

  TavGeometryType m_type;
  TavRingList m_rings;

 private:
  // The outer ring's centroid into `positions`, when the area is large enough or forced.
  void createRenderPositions(TavRenderPositionVector& positions, bool force) const;
  void makeOwnPositions() const;
  void strokeRings(QPainter& painter, const QPen& pen, TavPainterPenKeeper* keeper = nullptr) const;
  // The area filled with the painter's brush and no pen: a one-ring area as a polygon (Qt then
  // makes no path converter), the others through areaPath(). The pixels are the same.
  void fillArea(QPainter& painter) const;
  // A forced count's list in place of an empty own one: an earlier holder keeps the empty list.
  mutable TavRenderPositionVectorPtr m_forcedPositions;
};

}  // namespace TavLib
