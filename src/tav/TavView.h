// What one chart frame shows: a frame of pixels centred on a Mercator point at a scale and a
// rotation. Keeps the frame's mappings to Mercator metres and to root coordinates, its outline
// in root coordinates and the deepest tile level worth drawing, and serves as the tile filter
// with which chart files choose the tiles of the frame.
#pragma once

#include "TavFrameTileInterface.h"
#include "TavLayerTileId.h"
#include "TavLocation.h"
#include "TavPoints.h"
#include "TavPolygon.h"
#include "TavTileFilterInterface.h"
#include "TavTileId.h"
#include "Transform.h"

#include <QMap>
#include <QPointF>
#include <QSharedPointer>
#include <QSizeF>
#include <QTransform>

#include <map>
#include <vector>

namespace TavLib {

class TavView : public TavTileFilterInterface {
 public:
  TavView();
  TavView(int width, int height, double mmpp, double rotation, const TavLocation& center, int minTileSize);
  TavView(int width, int height, double mmpp, double rotation, const TavMMPointF& center, int minTileSize);
  TavView(int width, int height, double mmpp, double rotation, const TavMMPoint& center, int minTileSize);

  void SetMMPerPixel(double mpp);
  // Levels are limited to 0 .. 30.
  void SetLevel(int level);
  void SetMinTileSize(int size);
  void SetRotation(double rotation);
  void Rotate(double rotation);
  void SetCenterPoint(const TavMMPointF& center);
  void SetCenterPoint(const TavMMPoint& center);
  void SetCenterPoint(double lat, double lon);
  void SetCenterPoint(const TavLocation& center);
  void SetFrameSize(int width, int height);

  double GetMMPerPixel() const { return m_mmpp; }
  double GetRotation() const { return m_rotation; }
  TavMMPointF GetCenterPoint() const { return m_centerMM; }
  int GetFrameWidth() const { return m_frameWidth; }
  int GetFrameHeight() const { return m_frameHeight; }
  int GetMinTileSize() const { return m_minTileSize; }
  // False until frame size, minimum tile size and level are set, and while the scale, the
  // frame size or the centre cannot make a frame (scale or size 0 or less, centre not finite).
  bool isInitialized() const;

  TavPixelPointF MMToPixel(const TavMMPointF& point) const;
  TavPixelPointF RootToPixel(const TavRootPointF& point) const;
  TavLocation PixelToLocation(const TavPixelPointF& pixel) const;
  TavLocation PixelToLocation(const TavPixelPoint& pixel) const;
  // A location across the date line lands on the side of the frame that shows it.
  TavPixelPointF LocationToPixel(const TavLocation& location) const;

  TavPixelPointF TopLeftPixel(TileIdPtr tile) const;
  TavPixelPointF TopRightPixel(TileIdPtr tile) const;
  TavPixelPointF BottomLeftPixel(TileIdPtr tile) const;
  TavPixelPointF BottomRightPixel(TileIdPtr tile) const;
  // Maps the tile's unit square onto the frame, for a painter drawing a tile image into
  // (0, 0, 1, 1).
  QTransform QPainterTileToFrame(const TavTileId& tile) const;
  QTransform TileToFrame(const TavTileId& tile) const;
  QTransform TileToFrame(TileIdPtr tile) const;
  QTransform TileToFrame(const TavTileId& tile, int tileSize) const;
  // The tile's edge in frame pixels, both ways.
  QSizeF GetFrameTileSize(const TavTileId& tile) const;
  double TileToFrameScaleFactor(QTransform transform) const;
  double TileToFrameScaleFactor(const TavTileId& tile) const;

  bool Includes(TavTileId tile) override;
  int MinRootX() override { return m_minRootX; }
  bool DateLineCrossEtoW() const override { return m_minRootX < 0; }
  int MaxRootX() override { return m_maxRootX; }
  bool DateLineCrossWtoE() const override { return m_maxRootX > 1; }
  int MaxLevel() override { return m_maxLevel; }
  QPointF CenterRoot() override;

  // The tiles of nativeLevel under start that touch the frame, then those under the western
  // and the eastern world copy when the frame crosses the date line; null when not initialised.
  TavTileIdVectorPtr GetNativeTiles(TavTileId start, int nativeLevel);

  // For each tile id, the frame tiles of the first chart file that supplied it, in the order met.
  static std::map<TavTileId, std::vector<QSharedPointer<TavFrameTileInterface>>> MapLayeredFrameTiles(
      const std::vector<QMap<TavLayerTileId, QSharedPointer<TavFrameTileInterface>>>& layeredFrameTiles);

  // Declared operations the engine does not provide: each throws TavNotImplementedException.
  void Translate(const TavPixelPoint& offset);
  void Translate(const TavPixelPointF& offset);
  void PinchStart(const TavPixelPoint& first, const TavPixelPoint& second);
  TavCoverage PixelCoverage(TavTileId tile);
  void RemapPoints(TavPixelPointF& a, TavPixelPointF& b, TavPixelPointF& c, TavPixelPointF& d);
  void PinchGesture(const TavPixelPoint& first, const TavLocation& firstLocation, TavPixelPoint second,
                    const TavLocation& secondLocation);

 private:
  void createFrameTransform();
  bool frameIsWellFormed() const;
  QTransform getTileTransform(const TavTileId& tile) const;
  void getNativeTiles(const TavTileId& tile, std::vector<TavTileId>& tiles, int nativeLevel);
  bool coverageMeetsTile(double left, double top, double right, double bottom) const;

  double m_mmpp = 0.0;
  double m_rotation = 0.0;
  TavMMPointF m_centerMM{0.0, 0.0};
  int m_frameWidth = -1;
  int m_frameHeight = -1;
  Transform m_pixelToMM;
  Transform m_pixelToRoot;
  TavPolygon m_rootCoverage;
  int m_minRootX = 0;
  int m_maxRootX = 0;
  int m_minTileSize = -1;
  int m_maxLevel = -1;
  // Derived with the transforms: whether they describe a frame, and the frame's root bounds.
  bool m_wellFormed = false;
  double m_rootMinX = 0.0, m_rootMaxX = 0.0, m_rootMinY = 0.0, m_rootMaxY = 0.0;
};

using TavViewPtr = QSharedPointer<TavView>;

}  // namespace TavLib
