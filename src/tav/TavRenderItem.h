// One drawable item of a tile: its z-order, render order and text grouping, and the places it is
// drawn at. So far it carries only what tiles merge and order; drawing comes with the frames.
// A copy owns a list of its own positions, so moving the copy's positions leaves the source alone.
#pragma once

#include <QSharedPointer>
#include <QTransform>

#include <vector>

#include <QString>
#include <QUuid>

#include "TavDepth.h"
#include "TavPoints.h"
#include "TavRenderPosition.h"
#include "TavTypes.h"

namespace TavLib {

class TavFile;
class TavTileId;
class TavVectorObject;
using TavFilePtr = QSharedPointer<TavFile>;

// What an item of a vector object draws: its text, icon or symbol, depth and flags.
struct TavRenderItemContent {
  Int32 featureId = -1;
  int featureType = -1;
  bool hasText = false;
  QString text;
  int textStyleIndex = -1;
  bool hasIcon = false;
  int iconIndex = -1;
  QUuid textureMapUuid;
  TavPixelPoint iconPixelOffset{0, 0};
  int svgSymbolIndex = -1;
  int tideStationId = -1;
  bool linkTextAndIcon = false;
  bool render = true;
  int minLevel = 0;
  int maxLevel = -1;
  TavDepth depth;
  bool hasDepth = false;
  bool hazard = false;
  bool lightSector = false;
  UInt32 pointFlags = 0;
  QString vectorSymbolName;
  bool contourLabel = false;
  UInt64 uniqueId = 0;
};

class TavRenderItem {
 public:
  TavRenderItem() : m_renderPositions(new TavRenderPositionVector()) {}
  TavRenderItem(float zOrder, byte renderOrder, byte textGrouping)
      : m_zOrder(zOrder), m_renderOrder(renderOrder), m_textGrouping(textGrouping),
        m_renderPositions(new TavRenderPositionVector())
  {
  }
  // An item of the object: its feature id, type and levels, the definition's z-order, render
  // flag set, nothing to draw yet, and an id of its own.
  TavRenderItem(const TavVectorObject& object, const TavFilePtr& file, const TavTileId& tileId);
  TavRenderItem(const TavRenderItem& other);
  TavRenderItem& operator=(const TavRenderItem& other);
  TavRenderItem(TavRenderItem&&) = default;
  TavRenderItem& operator=(TavRenderItem&&) = default;
  ~TavRenderItem() = default;

  float zOrder() const { return m_zOrder; }
  byte renderOrder() const { return m_renderOrder; }
  byte textGrouping() const { return m_textGrouping; }

  TavRenderPositionVectorPtr GetRenderPositions() const { return m_renderPositions; }
  void SetRenderPositions(const TavRenderPositionVectorPtr& positions)
  {
    m_renderPositions.reset(new TavRenderPositionVector(positions.isNull() ? TavRenderPositionVector() : *positions));
  }

  const TavRenderItemContent& content() const { return m_content; }
  Int32 GetFeatureId() const { return m_content.featureId; }
  bool IsLightSector() const { return m_content.lightSector; }
  int minLevel() const { return m_content.minLevel; }
  bool mayRender() const { return m_content.render; }
  // Text, icon, tide station, SVG or vector symbol, or depth.
  bool hasContent() const;
  // Trimmed; an empty trimmed text clears the text.
  void SetText(const QString& text);
  void SetTextStyleIndex(int index) { m_content.textStyleIndex = index; }
  void SetIconIndex(int index)
  {
    m_content.iconIndex = index;
    m_content.hasIcon = true;
  }
  void SetTextureMapUuid(const QUuid& uuid) { m_content.textureMapUuid = uuid; }
  void SetIconPixelOffset(TavPixelPoint offset) { m_content.iconPixelOffset = offset; }
  void SetSvgSymbolIndex(int index) { m_content.svgSymbolIndex = index; }
  void SetTideStationId(int id) { m_content.tideStationId = id; }
  void SetLinkTextAndIcon(bool link) { m_content.linkTextAndIcon = link; }
  void SetPointFlags(UInt32 flags) { m_content.pointFlags = flags; }
  void SetDepth(const TavDepth& depth)
  {
    m_content.depth = depth;
    m_content.hasDepth = true;
  }
  void SetHazard(bool hazard) { m_content.hazard = hazard; }
  void SetMinLevel(int level) { m_content.minLevel = level; }
  void SetContourLabel(bool label) { m_content.contourLabel = label; }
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
  TavRenderItemContent m_content;
};

using TavRenderItemVector = std::vector<TavRenderItem>;
using TavRenderItemVectorPtr = QSharedPointer<TavRenderItemVector>;

}  // namespace TavLib
