// Vector objects: geometry building from the tile's tables with the chain modifiers, the view
// visibility decision (hazards, display categories, depth filters) and the query-flag test.
#include "TavVectorObject.h"

#include <cstring>

#include "TavAreaGeometry.h"
#include "TavException.h"
#include "TavFeature.h"
#include "TavFile.h"
#include "TavLineGeometry.h"
#include "TavLittleEndian.h"
#include "TavPointGeometry.h"
#include "TavRing.h"
#include "TavSoundingGeometry.h"

namespace TavLib {

namespace {

constexpr int RingRecordSize = 8;

// first .. first + count - 1 inside a table of `size` elements.
void requireRange(Int64 first, Int64 count, Int64 size)
{
  if (first < 0 || count < 0 || first + count > size) throw TavException("Vector tile index out of range");
}

// The fraction of the tile a stored chain offset of the vertex encoding stands for, or -1 for
// an encoding whose offsets are left as they are.
float offsetScale(byte encoding)
{
  switch (encoding) {
    case TavVertexEncoding_U8:
    case TavVertexEncoding_Delta8:
      return 1.0f / 255.0f;
    case TavVertexEncoding_U16:
    case TavVertexEncoding_Delta16:
      return 1.0f / 65535.0f;
    case TavVertexEncoding_U32:
    case TavVertexEncoding_Delta32:
      return float(1.0 / 4294967296.0);
    default:
      return -1.0f;
  }
}

// The chain of a Pointer record's vertices into `chain`, an empty one (its points copied into
// `blocks` when given); one of fewer than two points gets no extensions and no start offset.
// Filled in place: a chain made and then moved into its list cost as much again.
void fillChain(TavChain& chain, const ChainPointerStruct& record, const std::vector<QPointF>& points,
               float startExtension, float endExtension, float startOffset, TavChainPointBlocks* blocks)
{
  requireRange(record.VertexIndex, record.Count, Int64(points.size()));
  const QPointF* begin = points.data() + record.VertexIndex;
  chain.m_flags = record.Flags;
  chain.m_points = blocks != nullptr ? blocks->take(begin, record.Count) : QVector<QPointF>(begin, begin + record.Count);
  if (record.Count < 2) return;
  chain.m_startExtension = startExtension;
  chain.m_endExtension = endExtension;
  chain.m_startOffset = startOffset;
}

}  // namespace

// What every chain walk of one object shares.
struct TavVectorObject::ChainWalk {
  const TavVectorTables& tables;
  const std::vector<QPointF>& points;
  byte encoding;
  int defaultLineOffset;
  int tileSize;
};

TavVectorObject::TavVectorObject(TavFeaturePtr feature, const VectorObjectStruct& objectStruct,
                                 const TavVectorTables& tables, const std::vector<QPointF>& points,
                                 const std::vector<TavSounding>& soundings)
    : m_objectStruct(objectStruct), m_feature(std::move(feature))
{
  const TavGeometryType type = TavGeometryType(objectStruct.GeometryType);
  const Int32 first = objectStruct.GeometryIndex;
  const Int32 count = objectStruct.Count;
  switch (type) {
    case TavGeometryType_None:
      return;
    case TavGeometryType_Point:
    case TavGeometryType_VirtualPoint: {
      requireRange(first, count, Int64(points.size()));
      m_geometry = TavMakeShared<TavPointGeometry>(tables.arena, type, points.data() + first, qsizetype(count));
      m_encPoint = m_feature != nullptr && m_feature->hasEnc();
      return;
    }
    case TavGeometryType_Sounding:
    case TavGeometryType_VirtualSounding: {
      std::vector<TavSounding> taken;
      if (!soundings.empty()) {
        requireRange(first, count, Int64(soundings.size()));
        taken.assign(soundings.begin() + first, soundings.begin() + first + count);
      }
      m_geometry = TavMakeShared<TavSoundingGeometry>(tables.arena, type, std::move(taken));
      return;
    }
    case TavGeometryType_Line:
    case TavGeometryType_VirtualLine:
    case TavGeometryType_Area:
    case TavGeometryType_VirtualArea:
      break;
    default:
      throw TavNotImplementedException("Unsupported geometry type.");
  }
  // The chains and rings are made in the geometry's own lists, which start empty: moved in,
  // each chain was moved once more for a line and twice for an area's ring.
  const ChainWalk walk{tables, points, tables.vertexEncoding, tables.defaultLineOffset, tables.tileSize};
  if ((type & TavGeometryType_Type) == TavGeometryType_Line) {
    std::shared_ptr<TavLineGeometry> line = TavMakeShared<TavLineGeometry>(tables.arena, type);
    walkChains(first, count, walk, line->m_chains);
    m_geometry = std::move(line);
    return;
  }
  requireRange(first, count, tables.ringCount);
  std::shared_ptr<TavAreaGeometry> area = TavMakeShared<TavAreaGeometry>(tables.arena, type);
  TavRingList& rings = area->m_rings;
  rings.reserve(count);
  for (Int32 r = 0; r < count; ++r) {
    const byte* ring = tables.rings + Int64(first + r) * RingRecordSize;
    walkChains(TavLittleEndian::I32(ring + 4), TavLittleEndian::I32(ring), walk, rings.emplace_back().m_chains);
  }
  m_geometry = std::move(area);
}

// Padding and Offset records set the extensions and start offset of the next Pointer record;
// records of other types are skipped. Modifiers after the last wanted chain are never read.
void TavVectorObject::walkChains(Int32 first, Int32 wanted, const ChainWalk& walk, TavChainList& chains) const
{
  if (wanted < 0 || first < 0) throw TavException("Vector tile index out of range");
  if (wanted > 0) requireRange(first, wanted, walk.tables.chainCount);
  chains.reserve(wanted);
  float startExtension = 0.0f, endExtension = 0.0f, fraction = 0.0f;
  const float scale = offsetScale(walk.encoding);
  for (Int32 index = first; Int32(chains.size()) < wanted; ++index) {
    requireRange(index, 1, walk.tables.chainCount);
    ChainStruct record;
    // a copy of known size, made in registers (a byte copy called the library's memmove)
    std::memcpy(record.bytes, walk.tables.chains + Int64(index) * ChainStruct::StoredSize, ChainStruct::StoredSize);
    switch (record.Type()) {
      case TavChainType_Padding:
        startExtension = record.Padding().StartExtension * TileVertexRange;
        endExtension = record.Padding().EndExtension * TileVertexRange;
        break;
      case TavChainType_Offset:
        if (walk.encoding <= TavVertexEncoding_Delta32 && scale >= 0.0f) fraction = record.Offset().Offset * scale;
        break;
      case TavChainType_Pointer: {
        if (walk.defaultLineOffset != -1) fraction = float(walk.defaultLineOffset);
        const float startOffset = float(double(walk.tileSize) * double(fraction));
        fillChain(chains.emplace_back(), record.Pointer(), walk.points, startExtension, endExtension, startOffset,
                  walk.tables.pointBlocks);
        startExtension = endExtension = fraction = 0.0f;
        break;
      }
      default:
        break;
    }
  }
}

TavChain TavVectorObject::decodeChain(const ChainPointerStruct& chainStruct, const std::vector<QPointF>& points,
                                      float startExtension, float endExtension, float startOffset,
                                      TavChainPointBlocks* blocks)
{
  TavChain chain;
  fillChain(chain, chainStruct, points, startExtension, endExtension, startOffset, blocks);
  return chain;
}

bool TavVectorObject::hasEnc() const { return m_feature->hasEnc(); }

float TavVectorObject::zOrder() const { return m_feature->zOrder(); }

bool TavVectorObject::checkQueryFlags(TavQueryFlags queryFlags, const TavPresentation*) const
{
  if ((queryFlags & TavQueryFlags_FindNearest) != 0) return true;
  return (queryFlags & m_feature->queryFlags()) != 0;
}

namespace {

// The depth-filter ranges of a feature: by its type, then by its ENC object class.
QList<TavDepthRange> filterRanges(const TavFeature& feature, const TavViewOptions& options)
{
  QList<TavDepthRange> ranges = options.getDepthFilters(feature.featureType());
  if (feature.hasEncObjl()) ranges.append(options.getEncDepthFilters(UInt16(feature.EncObjl())));
  return ranges;
}

}  // namespace

bool TavVectorObject::isVisible(TavFilePtr tavFile, TavContextPtr context, TavRenderAssetsPtr renderAssets) const
{
  if (!m_geometry) return false;
  const TavViewOptions& options = *renderAssets->viewOptions();
  const TavFeature& feature = *m_feature;
  TavDepth depth, shallow, deep;
  const TavDepth offset = options.offset();
  const TavDepth safety = options.safetyDepth();
  const QList<TavDepthRange> ranges = filterRanges(feature, options);
  const bool candidate = options.getHazardTypes().contains(feature.featureType()) ||
                         (feature.categories() & options.getHazardCategories()) != 0 || options.forcedHazards() ||
                         !ranges.isEmpty();
  bool hazard = false;
  if (candidate) {
    if (feature.hasTavDepth() || feature.hasHazardTavDepth())
      depth = feature.tavDepth();
    else if (feature.hasDepth() || feature.hasHazardDepth())
      depth = TavDepth::FromMeters(feature.depth());
    if (depth.IsValid()) depth = depth + offset;
    if (feature.hasTavShallowDepth()) shallow = feature.tavShallowDepth() + offset;
    if (feature.hasTavDeepDepth()) deep = feature.tavDeepDepth() + offset;
    hazard = safety.IsValid() && ((depth.IsValid() && depth <= safety) || (shallow.IsValid() && shallow <= safety));
  }
  if (!feature.isVisible(context, m_geometry)) return false;
  if (feature.featureType() == TavFeatureTypes_DepthSounding) {
    hazard = false;
    if (!options.GetSpotSounding()) return false;
  }
  if (feature.categories() != 0 && !tavFile.isNull()) {
    const UInt32 mask =
        tavFile->GetFeatureCategoryMaskByCategories(TavQuilbaFeatureCategories(options.getDisplayCategories()));
    if ((feature.categories() & mask) == 0 && !hazard) return false;
  }
  const TavGeometryType type = m_geometry->Type();
  if (type == TavGeometryType_Sounding || type == TavGeometryType_VirtualSounding) {
    if (!options.forcedHazards() && !options.GetSpotSounding()) return false;
  } else if (!hazard && !ranges.isEmpty() && (depth.IsValid() || shallow.IsValid() || deep.IsValid())) {
    bool contained = false;
    for (const TavDepthRange& range : ranges) {
      if ((depth.IsValid() && range.contains(depth)) || (shallow.IsValid() && range.contains(shallow)) ||
          (deep.IsValid() && range.contains(deep))) {
        contained = true;
        break;
      }
    }
    if (!contained) return false;
  }
  switch (type) {
    case TavGeometryType_Point:
    case TavGeometryType_Line:
    case TavGeometryType_Area:
    case TavGeometryType_Sounding:
    case TavGeometryType_VirtualPoint:
    case TavGeometryType_VirtualLine:
    case TavGeometryType_VirtualArea:
    case TavGeometryType_VirtualSounding:
      return true;
    default:
      return false;
  }
}

}  // namespace TavLib
