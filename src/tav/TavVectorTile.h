// The vector tile of a tile id and layer decoded from its vector or ENC tile block: its
// vector objects in z-order runs, its render items (also for a sub-tile), its drawing whole or
// run by run into its own or a deeper tile, and the object selection of searches. Made only
// through Create and held by TavVectorTilePtr.
#pragma once

#include <QBuffer>
#include <QHash>
#include <QWeakPointer>

#include <vector>

#include "TavBaseVectorTile.h"
#include "TavBlock.h"
#include "TavContourLabel.h"
#include "TavDepthRange.h"
#include "TavEncObjl.h"
#include "TavObjectFilterInterface.h"
#include "TavSounding.h"
#include "VectorTileHeaderStruct.h"
#include "VectorTileZOrderTracker.h"

namespace TavLib {

class TavFile;
class TavVectorTile;
using TavVectorTilePtr = QSharedPointer<TavVectorTile>;

class TavVectorTile : public TavBaseVectorTile {
 public:
  // Every factory sets the tile's weak self. A failure of the load throws out of the factory.
  static TavVectorTilePtr Create();
  static TavVectorTilePtr Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                                 bool isLeaf, TavTileOptions loadOptions);
  // The form of the drawing and searching paths: always a leaf tile, the load time is not kept.
  static TavVectorTilePtr Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                                 TavRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf,
                                 TavTileOptions loadOptions);
  // An unloaded tile: its block is fetched and released unread.
  static TavVectorTilePtr Create(TavTileId tileId, int layer, QWeakPointer<TavFile> tavFile, Int64 offset, bool isLeaf);

  TavVectorTile() = default;
  TavVectorTile(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile, bool isLeaf,
                TavTileOptions loadOptions);
  TavVectorTile(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                TavRenderAssetsPtr renderAssets, Int64 loadTimeMSec, bool isLeaf, TavTileOptions loadOptions);
  TavVectorTile(TavTileId tileId, int layer, QWeakPointer<TavFile> tavFile, Int64 offset, bool isLeaf);
  ~TavVectorTile() override;

  // TavException "Tile already loaded", "file lost", "Error decrypting Vector Tile Header", or
  // "Vector tile index out of range" for a table offset, count or index outside the payload or
  // its table (checked before anything there is read or reserved); TavNotImplementedException
  // "Unsupported vertex encoding" or "Unsupported geometry type.".
  void Load(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile, TavTileOptions loadOptions);
  void Load(TavTileId tileId, int layer, TavQBufferPtr buffer, QWeakPointer<TavFile> a_tavFile,
            TavTileOptions loadOptions);

  // Vertices from `buffer`, the vertex table, to the text-hint table; the list is made exactly
  // that long (its storage kept where it was large enough).
  void decodePoints(const byte* buffer, std::vector<QPointF>& points);
  void decodePoints_U8(const byte* buffer, std::vector<QPointF>& points);
  void decodePoints_U16(const byte* buffer, std::vector<QPointF>& points);
  void decodePoints_U32(const byte* buffer, std::vector<QPointF>& points);
  void decodePoints_Delta8(const byte* buffer, std::vector<QPointF>& points);
  void decodePoints_Delta16(const byte* buffer, std::vector<QPointF>& points);
  void decodePoints_Delta32(const byte* buffer, std::vector<QPointF>& points);
  void decodeSoundings(TavQBufferPtr buffer, std::vector<TavSounding>& soundings);

  void SetSelf(const QWeakPointer<TavVectorTile>& ref) { m_self = ref; }
  bool loaded() const { return m_loaded; }
  byte GetVertexEncoding() const { return m_header.m_vertexEncoding; }
  int GetLayer() const { return m_layer; }
  const VectorTileHeaderStruct& header() const { return m_header; }
  const std::vector<VectorTileZOrderTracker>& zOrders() const { return m_zOrders; }
  const QHash<int, TavRenderItemVector>& contourLabelRenderItems() const { return m_contourLabelRenderItems; }
  // Null without render assets.
  TavViewOptionsPtr viewOptions() const;

  // Render items.
  void createRenderItems(bool create);
  TavRenderItemVectorPtr createRenderItems(const TavVectorObjects& objects);
  TavRenderItemVectorPtr GetRenderItems() override { return m_renderItems; }
  using TavBaseVectorTile::GetRenderItems;
  TavRenderItemVectorPtr GetEncRenderItems() override { return m_encRenderItems; }
  void AddEncRenderItem(TavRenderItem&& item, const TavFeaturePtr& feature) override;
  void PreRender(const TavTileId& targetTileId, double encScaleFactor) override;
  void SetRenderAssets(TavRenderAssetsPtr renderAssets) override { m_renderAssets = renderAssets; }
  double GetNextObjectZOrder(double currentObjectZOrder) override;
  TavTileId TileId() override { return m_tileId; }
  Int64 getDecodeMSecs() override { return m_decodeMSecs; }

  // Drawing.
  void Render(QPainter& painter, double scaleFactor, const TavTileId& targetTileId, bool debug, bool hideTileId,
              bool directRender, QTransform transform) override;
  void Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
              bool directRender, QTransform transform) override;
  void RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const TavTileId& targetTileId,
                    bool directRender, QTransform tileTransform) override;
  void RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder, bool directRender,
                    QTransform transform) override;
  void RenderObjectRange(QPainter& painter, size_t begin, size_t end, int targetTileLevel, double scaleFactor) const;
  void RenderBackground(QPainter& painter, double scaleFactor, const TavTileId& targetTileId);

  // Selection for searches; results are copies in object order.
  TavVectorObjects SelectObjects(Int32 level, const std::vector<byte>& geometryTypes,
                                 const std::vector<int>& featureTypes) const;
  // objl 0xFFFF: any class. TavNotImplementedException "Not implemented yet!" at the first
  // object of a wanted geometry type other than point and line.
  TavVectorObjects SelectObjects(Int32 level, TavGeometryType geometryType, TavEncObjl objl) const;
  bool RefineObjectLocation(TavVectorObject& object, QPointF& location, TavObjectFilterPtr filter,
                            Int32& vertexIndexOut, Int32& chainIndexOut, Int32& ringIndexOut) const;
  TavVectorObjects GetObjects(QTransform) const { return {}; }
  using TavBaseVectorTile::GetObjects;

 private:
  struct ItemBuild;
  TavFilePtr resolveFile(const QWeakPointer<TavFile>& file) const;
  void checkTables(Int64 payloadSize) const;
  void prepareTile(const TavFilePtr& file);
  void buildObjects(const byte* data, Int64 payloadSize, const TavFilePtr& file, const std::vector<QPointF>& points,
                    const std::vector<TavSounding>& soundings, TavTileOptions loadOptions);
  void addObject(TavFeaturePtr feature, const VectorObjectStruct& record, const TavVectorTables& tables,
                 const std::vector<QPointF>& points, const std::vector<TavSounding>& soundings);
  bool passes(const TavVectorObject& object, ItemBuild& build, bool& hazard, QList<TavDepthRange>& ranges) const;
  void addPointRenderItem(const TavVectorObject& object, int index, TavRenderItemVectorPtr& items, bool hazard,
                          const ItemBuild& build);
  void addLineRenderItem(const TavVectorObject& object, int index, TavRenderItemVectorPtr& items, bool hazard,
                         const ItemBuild& build);
  void addAreaRenderItem(const TavVectorObject& object, int index, TavRenderItemVectorPtr& items, bool hazard,
                         const ItemBuild& build);
  void addSoundingRenderItem(const TavVectorObject& object, TavRenderItemVectorPtr& items,
                             const QList<TavDepthRange>& depthRanges, const ItemBuild& build);
  bool belongsToLevel(const TavVectorObject& object, Int32 level) const;

  QWeakPointer<TavVectorTile> m_self;
  VectorTileHeaderStruct m_header;
  int m_layer = 0;
  bool m_useEnc = false;
  TavContourLabel m_contourLabel;
  std::vector<VectorTileZOrderTracker> m_zOrders;
  TavRenderItemVectorPtr m_encRenderItems;
  QHash<int, TavRenderItemVector> m_contourLabelRenderItems;
};

}  // namespace TavLib
