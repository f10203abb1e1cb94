// A line geometry: its chains in tile units. It draws itself with the line definition of its
// feature (casing in pass 0, foreground in pass 1), contour lines coloured by the view, and
// offers its render position and the candidate places of depth-contour labels.
#pragma once

#include <iterator>
#include <vector>

#include "TavChain.h"
#include "TavGeometryInterface.h"

namespace TavLib {

class TavPresentation;
class TavViewOptions;
using TavPresentationPtr = QSharedPointer<TavPresentation>;
using TavViewOptionsPtr = QSharedPointer<TavViewOptions>;

class TavLineGeometry : public TavGeometryInterface {
 public:
  TavLineGeometry(TavGeometryType type, TavChainList&& chains) : m_type(type), m_chains(std::move(chains)) {}
  // No chains yet: the maker fills m_chains in place.
  explicit TavLineGeometry(TavGeometryType type) : m_type(type) {}
  template <class Allocator>
  TavLineGeometry(TavGeometryType type, std::vector<TavChain, Allocator> chains)
      : m_type(type), m_chains(std::make_move_iterator(chains.begin()), std::make_move_iterator(chains.end()))
  {
  }

  TavGeometryType Type() const override { return TavGeometryType(m_type & TavGeometryType_Type); }
  bool isPoint() const override { return false; }
  bool isLine() const override { return true; }
  bool isArea() const override { return false; }
  std::vector<TavChain> chains() const { return std::vector<TavChain>(m_chains.begin(), m_chains.end()); }
  const TavChainList& chainList() const { return m_chains; }

  using TavGeometryInterface::Render;
  bool Render(QPainter& painter, double scaleFactor, const TavRenderAssetsPtr& renderAssets,
              const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
              const TavContextPtr& context, int pass) override;
  // An S-52 instruction's drawing: its pen at the scale's width (the line definition's pen
  // without one), or its line picture repeated along every chain.
  bool Render(QPainter& painter, double scaleFactor, const TavEncRenderAssets& encRenderAssets,
              const TavFeaturePtr& feature, const TavTileRenderAssetsPtr& tileRenderAssets,
              const TavContextPtr& context) override;
  // With the presentation's own line definitions and colour table.
  bool Render(QPainter& painter, double scaleFactor, TavPresentationPtr presentation, TavFeaturePtr feature,
              TavContextPtr context, int pass) const;

  // At most one: the middle segment of the first unmasked chain of two line points or more.
  TavRenderPositionVectorPtr GetRenderPositions() const override;
  int GetRenderPositionCount(bool force) const override;

  // A new list each call: places on the longest unmasked chain, then on the one it displaced.
  TavRenderPositionVectorPtr CreateContourLinePossibilities() const;
  void AddContourLinePossibilities(int chainIndex, TavRenderPositionVectorPtr list) const;
  void AddContourLinePossibility(int chainIndex, int pointIndex, TavRenderPositionVectorPtr list) const;

  TavGeometryType m_type;
  TavChainList m_chains;

 private:
  void createRenderPositions() const;
};

// The position at the middle of the segment from a to b, its angle folded so text stays upright.
TavRenderPosition SegmentRenderPosition(QPointF a, QPointF b);

// Whether a depth contour passes the view's depth filters of its feature type.
bool shouldDrawContour(const TavFeaturePtr& feature, const TavViewOptionsPtr& viewOptions);

}  // namespace TavLib
