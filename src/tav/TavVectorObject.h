// One object of a decoded vector tile: its stored object record, the feature the record names
// and the geometry built from the tile's vertex, chain, ring and sounding tables. A plain value:
// copies share the feature and the geometry.
#pragma once

#include <QPointF>
#include <QSharedPointer>

#include <vector>

#include "TavArena.h"
#include "TavChain.h"
#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavGeometryInterface.h"
#include "TavSounding.h"
#include "VectorTileHeaderStruct.h"

namespace TavLib {

class TavFile;
class TavFeature;
class TavPresentation;
using TavFilePtr = QSharedPointer<TavFile>;
using TavFeaturePtr = std::shared_ptr<TavFeature>;

// The tables of a tile's payload a geometry is built from: rings and chains as stored (8 and
// 12 bytes a record), vertices and soundings decoded.
struct TavVectorTables {
  const byte* rings = nullptr;
  Int32 ringCount = 0;
  const byte* chains = nullptr;
  Int32 chainCount = 0;
  // Where the chains' points are copied; null: a list of their own each.
  TavChainPointBlocks* pointBlocks = nullptr;
  // Where the geometries are made; null: a block of their own each.
  TavArenaPtr arena;
  // The tile's vertex encoding, and the file's default line offset (-1: none) and tile size:
  // taken once a tile, not once for each of its lines and areas.
  byte vertexEncoding = 0;
  int defaultLineOffset = -1;
  int tileSize = int(TileVertexRange);
};

class TavVectorObject {
 public:
  // Builds the geometry. An index or count that reaches outside its table throws TavException
  // "Vector tile index out of range" before anything is read there; a geometry type other than
  // none, point, line, area, sounding and their virtual forms throws TavNotImplementedException
  // "Unsupported geometry type.".
  TavVectorObject(TavFeaturePtr feature, const VectorObjectStruct& objectStruct, const TavVectorTables& tables,
                  const std::vector<QPointF>& points, const std::vector<TavSounding>& soundings);

  // A chain of the Pointer record's vertices (copied into `blocks` when given); one of fewer than
  // two points gets no extensions and no start offset.
  static TavChain decodeChain(const ChainPointerStruct& chainStruct, const std::vector<QPointF>& points,
                              float startExtension, float endExtension, float startOffset,
                              TavChainPointBlocks* blocks = nullptr);

  const TavFeaturePtr& feature() const { return m_feature; }
  const TavGeometryPtr& geometry() const { return m_geometry; }
  const VectorObjectStruct& objectStruct() const { return m_objectStruct; }
  Int32 featureId() const { return m_objectStruct.FeatureId; }
  int minLevel() const { return m_objectStruct.MinLevel(); }
  bool hideLabel() const { return m_objectStruct.HideLabel(); }
  bool hasRenderOverrides() const { return m_objectStruct.HasRenderOverrides(); }
  bool hasEnc() const;
  // A point geometry of a feature with S-52 instructions, known from the object's making: a
  // tile's pre-render asks it of every object, twice.
  bool isEncPoint() const { return m_encPoint; }
  float zOrder() const;

  // Whether the object is drawn in the view of the render assets (which carry view options);
  // a null file skips the display-category gate.
  bool isVisible(TavFilePtr tavFile, TavContextPtr context, TavRenderAssetsPtr renderAssets) const;
  // FindNearest takes every object; other flags must meet the definition's query flags.
  bool checkQueryFlags(TavQueryFlags queryFlags, const TavPresentation* presentation) const;

  friend bool operator>(const TavVectorObject& lhs, const TavVectorObject& rhs) { return lhs.zOrder() > rhs.zOrder(); }
  friend bool operator==(const TavVectorObject& lhs, const TavVectorObject& rhs)
  {
    return lhs.zOrder() == rhs.zOrder();
  }

 private:
  struct ChainWalk;
  // Appends the `wanted` chains from record `first` to `chains`, an empty list.
  void walkChains(Int32 first, Int32 wanted, const ChainWalk& walk, TavChainList& chains) const;

  VectorObjectStruct m_objectStruct;
  bool m_encPoint = false;  // in the record's padding
  TavFeaturePtr m_feature;
  TavGeometryPtr m_geometry;
};

using TavVectorObjects = std::vector<TavVectorObject>;

}  // namespace TavLib
