// The drawing surface of one chart window: binds a chart set, a view and an image, selects the
// frame tiles the view needs, hands them nearest first to a tile callback that draws them into
// cached tile images (or shows a cached ancestor), resumes a pass cut short, and afterwards
// draws the labels, symbols and soundings of the drawn tiles over the frame in z-order, each
// tile's clear of each other. Keeps between renders what a window reuses: the tile lists,
// composite tiles, tile and image caches, render items, label images and the render assets of
// every chart file. One render call at a time; the two mutexes guard only the rendering flag
// and the replacement of the view.
#pragma once

#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QMultiMap>
#include <QMutex>
#include <QQueue>
#include <QRect>
#include <QSet>
#include <QSharedPointer>
#include <QTransform>
#include <QUuid>
#include <QVector>

#include <exception>
#include <map>
#include <vector>

#include "RectangleOverlapChecker.h"
#include "RotatedRectangleOverlapChecker.h"
#include "TavContourIntervalSetChecker.h"
#include "TavFrameTileInterface.h"
#include "TavQtPointers.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavRenderProgressCallbackInterface.h"
#include "TavTileCallbackInterface.h"
#include "TavTileId.h"
#include "TavTileInterface.h"
#include "TavTileRenderInfoInterface.h"
#include "TavTypes.h"
#include "TavView.h"

class QPaintDevice;
class QPainter;

namespace TavLib {

class TavFile;
class TavFileWithBackground;
class TavViewOptions;
using TavFilePtr = QSharedPointer<TavFile>;
using TavFileWithBackgroundPtr = QSharedPointer<TavFileWithBackground>;
using TavViewOptionsPtr = QSharedPointer<TavViewOptions>;

// Wall-clock milliseconds (gettimeofday), in 64 bits: the clock of every frame timing.
Int64 GetCurrentTimeMSec();

// The keys of label images: bit patterns of single-precision values and XOR folds.
unsigned int qrealHash(float val);
unsigned int rectHash(const QRect& rect);
unsigned int vectorHash(QVector<float> vector);
unsigned int fontHash(const QFont& font);
unsigned int penHash(const QPen& pen);

// A label handed out by the frame's render-item filter.
struct TavPlottedItem {
  TavTileId m_sourceTile;
  Int32 m_featureId = 0;
  QRect m_pixelLocation;  // the label's collision rectangle in frame pixels
};

class TavFrame {
 public:
  using RectangleOverlapChecker = TavLib::RectangleOverlapChecker;
  using RotatedRectangleOverlapChecker = TavLib::RotatedRectangleOverlapChecker;
  using RenderItemsByTile = QHash<TavTileId, TavRenderItemVectorPtr>;

  static const int renderItemCacheLimit = 200;

  // No chart set, view or image; white background.
  TavFrame();
  // Binds the view as it is and the chart set through SetFile.
  TavFrame(TavFileWithBackgroundPtr file, TavViewPtr view);
  ~TavFrame();

  // ---- binding ----
  // The bound set again: render assets whose presentation changed theme are reset. Another
  // set: the frame is emptied as Clear does, the render assets are made again for the new
  // files, and the background colour follows the set's settings when they give a valid one.
  void SetFile(TavFileWithBackgroundPtr file);
  void SetView(TavViewPtr view);
  // A null image keeps the old one; otherwise the image is filled with the background.
  void SetImage(TavQImagePtr image);
  TavQImagePtr GetImage() const { return m_image; }
  void ClearImage();
  void initBlankImage();
  QColor backgroundColor() const { return m_backgroundColor; }
  uint backgroundValue32() const { return m_backgroundColorValue32; }
  uint backgroundValue565() const { return m_backgroundColorValue565; }
  uint backgroundValue555() const { return m_backgroundColorValue555; }

  // ---- frame tiles ----
  void AddTile(TavFrameTilePtr tileToRender, QHash<TavTileId, bool>& tilesInFrame);
  void AddTile(TavFrameTilePtr tileToRender);
  void AddTiles(const std::vector<TavFrameTilePtr>& tilesToRender);
  TavTileIdVectorPtr GetTiles();
  // The composite tiles of the current frame in tile-id order.
  QVector<TavTilePtr> GetRenderedTiles() const;
  // False when the frame holds every native tile of the view.
  bool HasViewChanged() const;
  // Forgets the current frame: lists, caches, render items, the symbology store's instructions;
  // presentations' images are dropped and theme changes taken into the render assets.
  void Clear();

  // ---- render assets and contour intervals ----
  TavRenderAssetsMapPtr GetRenderAssetsMap();
  // Null for a chart file without render assets.
  TavRenderAssetsPtr GetRenderAssets(const TavFilePtr& file);
  // The contour checker of every chart file with interval sets, for the options' interval
  // (each file's own options' interval without options) down to the settings' deepest contour.
  void setContourIntervals(TavViewOptionsPtr viewOptions);
  TavContourIntervalSetCheckerPtr contourIntervalChecker() const { return m_contourIntervalChecker; }

  // ---- the render loop ----
  // The layered pass: every chart file and layer, nearest tiles first, cached tiles before them.
  // False when a tile asked to stop, a render is running or an exception ended the pass.
  bool RenderTiles(TavViewOptionsPtr viewOptions, TavTileCallbackPtr callback,
                   TavRenderProgressCallbackPtr progressCallback, int tileSize, int forceNewRender,
                   int overrideLevel);
  // The single-layer pass over chart file 0.
  bool RenderTiles(TavViewOptionsPtr viewOptions, int layer, TavTileCallbackPtr callback, int tileSize,
                   int forceNewRender);
  bool ResumeRender(TavViewOptionsPtr viewOptions, TavTileCallbackPtr callback,
                    TavRenderProgressCallbackPtr progressCallback, int tileSize);
  bool ResumeRender(TavViewOptionsPtr viewOptions, int layer, TavTileCallbackPtr callback, int tileSize);

  // ---- whole-frame rendering into the bound image ----
  void RenderChartToFrame(TavViewOptionsPtr viewOptions, TavRenderProgressCallbackPtr progressCallback, int layer,
                          int fileIndex);
  void RenderChartToFrame(TavViewOptionsPtr viewOptions, TavRenderProgressCallbackPtr progressCallback,
                          bool useLayers);
  void RenderRasterChartToFrame(TavViewOptionsPtr viewOptions, TavRenderProgressCallbackPtr progressCallback,
                                int layer, int fileIndex);
  // Opens and closes a painter on the image; draws nothing.
  void RenderLayeredChartToFrame(TavViewOptionsPtr viewOptions, TavRenderProgressCallbackPtr progressCallback);
  // A running vector or raster whole-frame render stops after the tile it draws.
  void CancelRenderChartToFrame() { m_cancelFrameRendering = true; }

  // ---- per tile ----
  // The tile's image, never null: cached, a cached ancestor's (renderedTile then names the
  // ancestor), or drawn anew tileSize pixels square over the chart background.
  TavQImagePtr RenderTile(TavViewOptionsPtr viewOptions, TileIdPtr tileId, TavTileRenderInfoPtr renderInfo,
                          TavTilePtr& renderedTile, bool useLayers, bool useCache, int tileSize, int oversampleLimit);
  TavTilePtr RenderTileToDevice(QPaintDevice* device, TavViewOptionsPtr viewOptions, TileIdPtr tileId,
                                TavTileRenderInfoPtr renderInfo, bool useLayers, QTransform transform);
  // The composite tile of every chart file and layer over the tile id; the painter's unit
  // square is m_tileSize of its units.
  TavTilePtr RenderCompositeTile(QPainter& painter, TavViewOptionsPtr viewOptions, TileIdPtr tileId,
                                 TavTileRenderInfoPtr renderInfo, bool directRender);
  // The vector tile of the render info's chart file and layer.
  TavTilePtr RenderTile(QPainter& painter, TavViewOptionsPtr viewOptions, TileIdPtr tileId,
                        TavTileRenderInfoPtr renderInfo);

  // ---- plotting ----
  // The render items of the tiles over the frame in frame pixels, merged in ascending z-order,
  // angled texts left out; each tile's labels and icons kept clear of each other.
  void RenderRenderItems(QPainter& painter, TavViewOptionsPtr viewOptions, const QVector<TavTilePtr>& tiles,
                         QUuid uuid);
  // Draws the tile's angled texts into the tile and returns copies of its items that have
  // something to draw, in reverse order; null when the tile has no list.
  TavRenderItemVectorPtr plotTextItems(QPainter& painter, TileIdPtr tileId, TavViewOptionsPtr viewOptions,
                                       TavTilePtr tile, TavFilePtr file);

  // ---- render items handed out, filtered and de-collided in frame pixels ----
  TavRenderItemVectorPtr FilterRenderItems(const TavTileId& tileId, TavFilePtr file, TavViewOptionsPtr viewOptions,
                                           TavRenderItemVectorPtr renderItems);
  TavRenderItemVectorPtr GetFilteredRenderItems(const TavTileId& tileId, TavFilePtr file, int layer,
                                                TavViewOptionsPtr viewOptions);
  TavRenderItemVectorPtr GetFilteredRenderItemsInFrameCoordinates(TavFrameTilePtr frameTile, int layer,
                                                                  TavViewOptionsPtr viewOptions);
  void saveRenderItems(TavTileId tileId, int layer, TavRenderItemVectorPtr renderItems);
  TavRenderItemVectorPtr getRenderItems(const TavTileId& tileId, int layer);
  bool plottedItemCollides(const TavPlottedItem& item) const;
  // Forgets the labels handed out (and their texts), so the next frame starts clear.
  void ClearCollisionMap();

  // ---- label and icon images ----
  TavQImagePtr GetTextImage(TileIdPtr tileId, TavRenderItem& renderItem);
  TavQImagePtr GetIcon(TavRenderItem& renderItem);
  QRect GetIconRectangle(const TavRenderItem& renderItem, QTransform tileToFrame) const;
  // TavNotImplementedException "Not implemented yet!".
  QRect GetIconRectangle(const TavRenderItem& renderItem) const;
  QRect getTextCollisionRectangle(TavPresentationPtr presentation, TavRenderAssets& renderAssets,
                                  const TavRenderItem& renderItem, QTransform tileToFrame, int padding) const;

  // ---- accessors ----
  Int64 GetLastRenderTime() const { return m_lastRenderTimeMSec; }
  Int64 GetLastTileRenderStartTime() const { return m_lastTileRenderStartTimeMSec; }
  TavTileId GetLastTileRendered() const { return m_lastTileRendered; }
  void SetTileSize(int tileSize) { m_tileSize = tileSize; }
  int GetTileSize() const { return m_tileSize; }
  TavViewOptionsPtr previousViewOptions() const { return m_previousOptions; }
  TavViewPtr view() const { return m_view; }
  TavFileWithBackgroundPtr file() const { return m_file; }
  // The ids of the tiles drawn since the last clear, in drawing order.
  TavTileIdVectorPtr GetTileList() const { return m_renderTileIds; }
  const std::vector<TavFrameTilePtr>& GetFrameTiles() const { return m_cachedFrameTiles; }
  const std::map<TavTileId, std::vector<TavFrameTilePtr>>& GetLayeredFrameTiles() const
  {
    return m_cachedLayerFrameTiles;
  }
  const QMultiMap<float, TavTileId>& tilesByDistance() const { return m_cachedTilesByDistance; }
  const QHash<TavTileId, bool>& tilesInFrame() const { return m_tilesInFrame; }
  const RenderItemsByTile& renderItems() const { return m_renderItems; }
  bool isRendering();
  int tileRenderCount() const { return m_tileRenderCount; }
  bool hasCachedTileImage(const TavTileId& id) const { return m_cachedTileImages.contains(id); }
  bool hasCachedTile(const TavTileId& id) const { return m_cachedTiles.contains(id); }
  int textImageCacheCost() const { return int(m_textImageCache.totalCost()); }

 private:
  friend class TavFrameInspector;  // the engine's tests

  bool hasViewChanged(TavTileIdVectorPtr viewTiles) const;
  void generateFrameTiles(int layer, int fileIndex, bool forceNewRender);
  void generateLayeredTilesToProcess(std::map<TavTileId, std::vector<TavFrameTilePtr>>& frameTilesToProcess,
                                     bool forceNewRender, int overrideLevel);
  void addViewOptionsToRenderAssets(TavViewOptionsPtr viewOptions);
  void setBackground(const QColor& colour);
  void fillImage(QImage& image) const;
  bool beginRendering();
  void endRendering();
  void forgetFrame();
  void recordTileDrawn(const TileIdPtr& tileId, const TavFrameTilePtr& frameTile, TavRenderItemVectorPtr items);
  void drawTimingOverlay(QPainter& painter, const TavTileId& tile, bool compositeCount);
  // A render item's drawing failed: logged once for the item, the others drawn.
  void renderItemFailed(const TavRenderItem& item, const std::exception& e);
  TavQImagePtr getTextImage(TavRenderItem& renderItem, double scaleFactor);
  double textScaleFactor(const TavPresentationPtr& presentation, const TavRenderAssetsPtr& assets) const;
  void wholeFrameTiles(int layer, int fileIndex, QMap<TavTileId, TavFrameTilePtr>& tilesToProcess,
                       bool byDistance);
  TavTilePtr decodedTile(const TavFilePtr& file, const TavFrameTilePtr& frameTile, const TavTileId& id, int layer,
                         bool raster);

  TavFileWithBackgroundPtr m_file;
  TavViewPtr m_view;
  TavQImagePtr m_image;
  TavViewOptionsPtr m_previousOptions;
  int m_tileSize = 256;
  TavTileIdVectorPtr m_renderTileIds;
  QVector<TavPlottedItem> m_plottedItems;
  RenderItemsByTile m_renderItems;
  QQueue<TavTileId> m_cachedTileIds;
  QHash<QString, int> m_framePlottedStrings;
  QHash<TavTileId, bool> m_tilesInFrame;
  std::vector<TavFrameTilePtr> m_cachedFrameTiles;
  std::map<TavTileId, std::vector<TavFrameTilePtr>> m_cachedLayerFrameTiles;
  QMultiMap<float, TavTileId> m_cachedTilesByDistance;
  TavRenderAssetsMapPtr m_renderAssets;
  Int64 m_lastRenderTimeMSec = 0;
  Int64 m_lastTileRenderStartTimeMSec = 0;
  Int64 m_lastLoadTimeMSec = 0;
  Int64 m_lastDecodeTimeMSec = 0;
  Int64 m_lastTextRenderTimeMSec = 0;
  TavTileId m_lastTileRendered;
  QMutex m_fillMutex;
  QMutex m_renderMutex;
  bool m_rendering = false;
  bool m_cancelFrameRendering = false;
  QMap<TavTileId, TavTilePtr> m_cachedCompositeTiles;
  QCache<TavTileId, TavTilePtr> m_cachedTiles;
  QCache<TavTileId, TavQImagePtr> m_cachedTileImages;
  TavContourIntervalSetCheckerPtr m_contourIntervalChecker;
  int m_tileRenderCount = 0;
  QColor m_backgroundColor;
  uint m_backgroundColorValue32 = 0;
  uint m_backgroundColorValue565 = 0;
  uint m_backgroundColorValue555 = 0;
  static const QColor m_defaultBackgroundColor;
  QCache<unsigned int, TavQImagePtr> m_textImageCache;
  QSet<unsigned int> m_failedItems;  // render items whose drawing failed, logged once each
};

using TavFramePtr = QSharedPointer<TavFrame>;

}  // namespace TavLib
