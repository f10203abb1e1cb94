// The decoded tile of a raster tile block: the encoded PNG or JPEG picture, shared with the
// block, decoded on the first PreRender and drawn for the tile itself or for a deeper target
// tile inside it, cutting out and scaling the square that covers the target. Raster tiles have
// one z-order, their layer's, and neither objects nor render items.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QWeakPointer>

#include "TavBlock.h"
#include "TavTileInterface.h"

namespace TavLib {

class TavRasterTile;
using TavRasterTilePtr = QSharedPointer<TavRasterTile>;

class TavRasterTile : public TavTileInterface {
 public:
  enum ImageType { ImageType_Png = 0, ImageType_Jpeg = 1 };
  // Pictures are decoded only up to this many pixels a side, as their header states it.
  static constexpr int MaxPictureSide = 4096;

  // TavException "Invalid raster block" for a block that is not a raster tile block, and
  // "file lost" when the chart file behind the weak pointer is gone. isLeaf is not used.
  TavRasterTile(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> file, bool isLeaf);
  TavRasterTile(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> file,
                TavRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf);
  TavRasterTile() = default;
  ~TavRasterTile() override = default;

  // Made, put into a shared pointer and given its weak self.
  static TavRasterTilePtr Create(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> tavFile,
                                 TavRenderAssetsPtr renderAssets, Int64 loadTimeNSec, bool isLeaf);
  void SetSelf(const QWeakPointer<TavRasterTile>& self) { m_self = self; }
  QString imageTypeToString() const { return m_imageType == ImageType_Jpeg ? "JPG" : "PNG"; }
  // The decoded picture; null before PreRender and for bytes that do not decode.
  const QImage& image() const { return m_image; }

  float GetZOrder() override { return m_zorder; }
  void Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
              bool directRender, QTransform transform) override;
  void Render(QPainter& painter, double scaleFactor, const TavTileId& targetTileId, bool debug, bool hideTileId,
              bool directRender, QTransform transform) override;
  void PreRender(const TavTileId& targetTileId, double encScaleFactor) override;
  TavTileId TileId() override { return m_tileId; }
  TavRenderItemVectorPtr GetRenderItems() override { return {}; }
  TavRenderItemVectorPtr GetRenderItems(TileIdPtr) override { return {}; }
  TavRenderItemVectorPtr GetEncRenderItems() override { return {}; }
  TavVectorObjects GetObjects() override { return m_objects; }
  Int64 getDecodeMSecs() override { return m_decodeSeconds; }
  void SetRenderAssets(TavRenderAssetsPtr) override {}
  void SetTavTileRenderAssets(TavTileRenderAssetsPtr) override {}
  bool isRaster() override { return true; }
  bool opaque() override { return m_opaque; }
  double GetNextObjectZOrder(double) override { return double(m_zorder); }
  void RenderZOrder(QPainter& painter, int targetTileLevel, double scaleFactor, double zOrder, bool directRender,
                    QTransform transform) override;
  void RenderZOrder(QPainter& painter, double scaleFactor, double zOrder, const TavTileId& targetTileId,
                    bool directRender, QTransform transform) override;
  void AddEncRenderItem(TavRenderItem&&, const TavFeaturePtr&) override {}
  QWeakPointer<TavFile> file() override { return m_file; }

 private:
  void construct(TavTileId tileId, int layer, const TavBlockPtr& block, const QWeakPointer<TavFile>& file);
  void load(TavTileId tileId, int layer, TavBlockPtr block, QWeakPointer<TavFile> file);
  bool decode();
  void renderTarget(QPainter& painter, const TavTileId& targetTileId, bool directRender);

  QWeakPointer<TavRasterTile> m_self;
  TavTileId m_tileId;
  bool m_loaded = false;
  int m_tileSize = 0;
  QByteArray m_imageData;
  ImageType m_imageType = ImageType_Png;
  QImage m_image;
  Int64 m_decodeSeconds = 0;
  TavRenderAssetsPtr m_renderAssets;
  TavVectorObjects m_objects;
  float m_zorder = 0.0f;
  bool m_opaque = false;
  QWeakPointer<TavFile> m_file;
  bool m_decodeFailureLogged = false;
};

}  // namespace TavLib
