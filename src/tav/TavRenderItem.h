// One drawable item of a tile: a point symbol, a label, a spot sounding, a picture or a tide or
// current station, drawn at one or more render positions of the tile (its unit square) after
// the tile's areas and lines. Items are ordered by z-order, then by the y of their first
// position, then by render order. A copy keeps the source's unique id with a list of positions
// of its own; an assignment shares the source's list. The text and picture parts are shared
// between copies and never changed after construction.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QTransform>
#include <QUuid>
#include <QWeakPointer>

#include <functional>
#include <memory>
#include <vector>

#include "TavDateTime.h"
#include "TavDepth.h"
#include "TavFeatureTypes.h"
#include "TavHeight.h"
#include "TavPointDefinitionStruct.h"
#include "TavPoints.h"
#include "TavQtPointers.h"
#include "TavRenderPosition.h"
#include "TavSoundingsTextureInfo.h"
#include "TavSpeed.h"
#include "TavTextDefinitionBlockHeaderStruct.h"
#include "TavTextDefinitionTable.h"
#include "TavTextPlotInterface.h"
#include "TavTypes.h"
#include "TextureInfoStruct.h"

class QPainter;
class QSvgRenderer;

namespace TavLib {

class TavFile;
class TavPresentation;
struct TavRenderItemSources;
class TavRenderAssets;
class TavTileId;
class TavVectorObject;
class TavViewOptions;
class TavView;
using TavFilePtr = QSharedPointer<TavFile>;
using TavFileWeakPtr = QWeakPointer<TavFile>;
using QFontPtr = QSharedPointer<QFont>;
using TavPresentationPtr = QSharedPointer<TavPresentation>;
using TavRenderAssetsPtr = QSharedPointer<TavRenderAssets>;
using TavViewOptionsPtr = QSharedPointer<TavViewOptions>;

// The layouts of a text definition's TextType.
constexpr TavTextLayoutType TavTextLayoutType_Point = 0;
constexpr TavTextLayoutType TavTextLayoutType_Line = 1;
constexpr TavTextLayoutType TavTextLayoutType_Splined = 2;
constexpr TavTextLayoutType TavTextLayoutType_Polygon = 3;

// The text part of an S-52 text item.
class RenderTextInfo {
 public:
  RenderTextInfo() = default;
  // The definition's fields one for one, vertical justification bottom, the text trimmed.
  RenderTextInfo(const QString& text, const TavTextDefinitionStruct& definition);
  // The S-52 text instructions' form: the text as given, the vertical offset negated.
  RenderTextInfo(const QString& text, unsigned char horizontalJustification, unsigned char verticalJustification,
                 short fontSize, unsigned char characterSpacing, short horizontalOffset, short verticalOffset,
                 QFontPtr font, QPenPtr fontPen, QPenPtr outlinePen);

  Int32 sarnovaFont() const { return m_sarnovaFont; }
  Int16 colorIndex() const { return m_colorIndex; }
  Int16 outlineColorIndex() const { return m_outlineColorIndex; }
  byte outlineThickness() const { return m_outlineThickness; }
  Int16 backgroundColorIndex() const { return m_backgroundColorIndex; }
  Int16 backgroundOutlineColorIndex() const { return m_backgroundOutlineColorIndex; }
  bool drawBackground() const { return m_background; }
  byte backgroundPadding() const { return m_backgroundPadding; }
  byte backgroundOutlineThickness() const { return m_backgroundOutlineThickness; }
  byte backgroundTransparency() const { return m_backgroundTransparency; }
  TavTextLayoutType textType() const { return m_textType; }
  TavTextJustificationType textJustification() const { return m_textJustification; }
  TavTextVerticalJustificationType textVerticalJustification() const { return m_textVerticalJustification; }
  bool displayUpperCase() const { return m_displayUpperCase; }
  sbyte horizontalOffset() const { return m_horizontalOffset; }
  sbyte vertifcalOffset() const { return m_verticalOffset; }
  sbyte minLevel() const { return m_minLevel; }
  sbyte maxLevel() const { return m_maxLevel; }
  Int16 dovraFontSize() const { return m_dovraFontSize; }
  sbyte fontSpacing() const { return m_fontSpacing; }
  byte dovraFontStyle() const { return m_dovraFontStyle; }
  const QString& text() const { return m_text; }
  const QFontPtr& font() const { return m_font; }
  const QPenPtr& fontPen() const { return m_fontPen; }
  const QPenPtr& outlinePen() const { return m_outlinePen; }
  bool hasText() const { return !m_text.isEmpty(); }
  bool shouldDisplayText() const { return hasText() && !m_font.isNull(); }

  // The metrics' bounding rectangle of the text in the null rectangle, left and bottom
  // aligned; the null rectangle without a font.
  QRect GetTextRectangle() const;
  // x by the justification (0, width / 2 or width) minus the horizontal offset; y the vertical
  // offset plus (ascent + 1) / 2 minus the height. TavException "invalid text justification".
  TavPixelPoint GetTextAnchor(QRect textRect, const QFontMetricsPtr& fontMetrics) const;
  TavPixelPoint GetTextAnchor(QRect textRect, const QFontMetrics& fontMetrics) const;
  TavPixelPoint GetTextAnchor(const QFontMetricsPtr& fontMetrics) const;
  TavPixelPoint GetTextAnchor() const;
  // GetTextRectangle() and GetTextAnchor() together, the text measured once.
  void GetTextPlacement(QRect& rectangle, TavPixelPoint& anchor) const;
  // The text drawn into an image fitted to it, 2 pixels wider and higher with an outline.
  TavQImagePtr GetImage(const QFontMetricsPtr& fontMetrics, const QFontPtr& font, const QPenPtr& foregroundPen,
                        const QPenPtr& outlinePen) const;

  Int32 m_sarnovaFont = 0;
  Int16 m_colorIndex = 0;
  Int16 m_outlineColorIndex = 0;
  byte m_outlineThickness = 0;
  Int16 m_backgroundColorIndex = 0;
  Int16 m_backgroundOutlineColorIndex = 0;
  bool m_background = false;
  byte m_backgroundPadding = 0;
  byte m_backgroundOutlineThickness = 0;
  byte m_backgroundTransparency = 100;
  TavTextLayoutType m_textType = TavTextLayoutType_Point;
  TavTextJustificationType m_textJustification = TavTextJustificationType_Left;
  TavTextVerticalJustificationType m_textVerticalJustification = TavTextVerticalJustificationType_Centered;
  bool m_displayUpperCase = false;
  sbyte m_horizontalOffset = 0;
  sbyte m_verticalOffset = 0;
  sbyte m_minLevel = -1;
  sbyte m_maxLevel = 0;
  Int16 m_dovraFontSize = 10;
  sbyte m_fontSpacing = 10;
  byte m_dovraFontStyle = 1;
  QString m_text;
  QFontPtr m_font;
  QPenPtr m_fontPen;
  QPenPtr m_outlinePen;

 private:
  TavPixelPoint anchorOf(QRect textRect, int ascent, int height) const;
};
using RenderTextInfoPtr = QSharedPointer<RenderTextInfo>;

// The picture part: an image drawn at its anchor plus (x, y), scaled to width by height, or
// turned by rotation degrees about the anchor at its natural size.
class RenderImageInfo {
 public:
  RenderImageInfo() = default;
  RenderImageInfo(UInt16 width, UInt16 height, Int16 x, Int16 y, TavQImagePtr image, float rotation = 0.0f)
      : m_width(width), m_height(height), m_x(x), m_y(y), m_image(std::move(image)), m_rotation(rotation)
  {
  }
  UInt16 width() const { return m_width; }
  UInt16 height() const { return m_height; }
  Int16 x() const { return m_x; }
  Int16 y() const { return m_y; }
  TavQImagePtr image() const { return m_image; }
  float rotation() const { return m_rotation; }
  bool hasImage() const { return !m_image.isNull() && !m_image->isNull(); }
  bool hasRotation() const { return m_rotation != 0.0f; }
  QPointF GetAdjustedPoint(QPointF anchor) const { return anchor + QPointF(m_x, m_y); }
  QRectF GetExtents(QPointF anchor) const { return QRectF(GetAdjustedPoint(anchor), QSizeF(m_width, m_height)); }

  UInt16 m_width = 0;
  UInt16 m_height = 0;
  Int16 m_x = 0;
  Int16 m_y = 0;
  TavQImagePtr m_image;
  float m_rotation = 0.0f;
};
using RenderImageInfoPtr = QSharedPointer<RenderImageInfo>;

class RenderItemBase {
 public:
  RenderItemBase();
  RenderItemBase(const TavVectorObject& vectorObject, TavFileWeakPtr file, const TavTileId& tileId);
  // Every field; the copy shares the position list.
  RenderItemBase(const RenderItemBase&) = default;
  RenderItemBase& operator=(const RenderItemBase&) = default;
  RenderItemBase(RenderItemBase&&) = default;
  RenderItemBase& operator=(RenderItemBase&&) = default;

  // The list of an item without positions of its own: one list shared by every such item and
  // never changed (most items are given their list soon after they are made). The first
  // position added, a copy of a list or a list set gives the item a list of its own.
  static const TavRenderPositionVectorPtr& NoPositions();
  void ClearRenderPositions()
  {
    if (m_positions != NoPositions()) m_positions->clear();
  }
  // A list of the given positions of the item's own.
  void SetRenderPositions(const TavRenderPositionVectorPtr& positions)
  {
    m_positions =
        !positions ? std::make_shared<TavRenderPositionVector>() : std::make_shared<TavRenderPositionVector>(*positions);
  }
  // The positions taken over as the item's own list, not copied.
  void SetRenderPositions(TavRenderPositionVector&& positions)
  {
    m_positions = std::make_shared<TavRenderPositionVector>(std::move(positions));
  }
  void AddRenderPosition(const TavRenderPosition& position)
  {
    if (m_positions == NoPositions()) m_positions = std::make_shared<TavRenderPositionVector>();
    m_positions->push_back(position);
  }
  // The list itself, shared with whoever holds it (a geometry's places): for a list that nobody
  // changes in place; none or an empty one gives the item no positions.
  void ShareRenderPositions(const TavRenderPositionVectorPtr& positions)
  {
    m_positions = !positions || positions->empty() ? NoPositions() : positions;
  }
  // The same, taking over the caller's share (no count change on a list every item shares).
  void ShareRenderPositions(TavRenderPositionVectorPtr&& positions)
  {
    if (!positions || positions->empty())
      m_positions = NoPositions();
    else
      m_positions = std::move(positions);
  }
  TavRenderPositionVectorPtr GetRenderPositions() const { return m_positions; }
  // The same list without taking a share of it.
  const TavRenderPositionVector& RenderPositions() const { return *m_positions; }
  int RenderPositionCount() const { return int(m_positions->size()); }
  float GetzOrder() const { return m_zOrder; }
  // Maps every location through the transform in place, in single precision; every holder of
  // the list sees the change.
  void AdjustRenderPositions(const QTransform& transform);

  static void ResetUIDCounter() { UNIQUE_ID = 0; }
  static unsigned int GetUID() { return UNIQUE_ID; }

  // Taken by every construction other than a copy; process-wide, no lock (one loading thread).
  static unsigned int UNIQUE_ID;

  // The members that own something first, then the plain ones side by side: a copy and the
  // construction of the plain run go in wide moves (a cold chart frame makes and copies
  // thousands of items).
  TavFileWeakPtr m_tavFile;
  TavRenderPositionVectorPtr m_positions;
  QString m_text;
  QString m_vectorSymbolName;
  QUuid m_textureMapUuid;
  QRect m_textRectangle;
  TavPixelPoint m_textPixelOffset{0, 0};
  TavPixelPoint m_iconPixelOffset{0, 0};
  unsigned int m_uniqueId = 0;
  Int32 m_textStyleIndex = -1;
  Int32 m_iconIndex = 0;
  Int32 m_svgSymbolIndex = -1;
  int m_tideStationId = -1;
  TavDepth m_tavDepth;
  Int32 m_pointFlags = 0;
  float m_zOrder = -100.0f;
  bool m_hasText = false;
  bool m_textLocationSet = false;
  bool m_hasIcon = false;
  bool m_linkTextAndIcon = false;
  bool m_declutter = false;
  bool m_render = true;
  sbyte m_minLevel = 0;
  sbyte m_maxLevel = -1;
  bool m_hasDepth = false;
  bool m_isHazard = false;
  bool m_isLightSector = false;
};

// What a station figure is drawn from: the tide's height, its change between the extremes around
// the time and the time over which it happens, the window's high and low; the current's speed,
// peak speed, direction (65535 for none) and its next prediction's validity and slack flag.
struct TavTideFigureValues {
  TavHeight height;
  TavHeight heightDelta;
  TavDateTime timeDelta;
  TavHeight high;
  TavHeight low;
};
struct TavCurrentFigureValues {
  bool valid = false;
  bool nextIsSlack = false;
  float knots = -1.0f;
  float knotsHigh = -1.0f;
  UInt16 direction = 65535;
};

class TavRenderItem : public RenderItemBase {
 public:
  TavRenderItem();
  TavRenderItem(int featureId, float zOrder, int featureType);
  TavRenderItem(const TavVectorObject& vectorObject, const TavFilePtr& file, const TavTileId& tileId);
  // A picture item; imageInfo must not be null. The item keeps only a weak pointer to the file.
  TavRenderItem(int featureId, float zOrder, int featureType, TavFileWeakPtr file, RenderImageInfoPtr imageInfo,
                unsigned char renderOrder);
  // A text item; a non-empty text fixes its placement now.
  TavRenderItem(int featureId, float zOrder, int featureType, TavFileWeakPtr file, RenderTextInfoPtr textInfo,
                unsigned char textGrouping);
  // Every field and the unique id; a position list of its own.
  TavRenderItem(const TavRenderItem& other);
  // Every field and the unique id, sharing the other's position list as an assignment does: for
  // a list that neither item changes in place afterwards (no copy of it is made).
  struct SharePositions {};
  TavRenderItem(const TavRenderItem& other, SharePositions);
  // Every field and the unique id; shares the other's position list.
  TavRenderItem& operator=(const TavRenderItem& other);
  TavRenderItem(TavRenderItem&&) = default;
  TavRenderItem& operator=(TavRenderItem&&) = default;
  ~TavRenderItem() = default;

  void SetFile(TavFileWeakPtr file) { m_tavFile = std::move(file); }
  TavFilePtr GetFile() const { return m_tavFile.toStrongRef(); }
  unsigned int GetUniqueId() const { return m_uniqueId; }
  void SetFeatureId(Int32 id) { m_featureId = id; }
  Int32 GetFeatureId() const { return m_featureId; }
  void SetFeatureType(TavFeatureTypes type) { m_featureType = type; }
  TavFeatureTypes GetFeatureType() const { return m_featureType; }
  bool HasTideStationId() const { return m_tideStationId >= 0; }
  void SetTideStationId(int id)
  {
    m_tideStationId = id;
    m_drawReach = {};
  }
  int GetTideStationId() const { return m_tideStationId; }
  // Trimmed; a text of blanks only clears the text.
  void SetText(const QString& text);
  void ClearText()
  {
    m_text.clear();
    m_hasText = false;
  }
  bool HasText() const { return m_hasText; }
  bool HasAnyText() const { return m_hasText || m_hasEncText; }
  bool HasEncText() const { return m_hasEncText; }
  QString GetEncText() const { return m_renderTextInfo.isNull() ? QString() : m_renderTextInfo->text(); }
  // The label under its text definition (upper-cased when it asks), else the S-52 text, else "".
  QString GetText(const TavPresentationPtr& presentation) const;
  void SetTextStyleIndex(Int32 index) { m_textStyleIndex = index; }
  Int32 GetTextStyleIndex() const { return m_textStyleIndex; }
  void SetVectorSymbolName(const QString& name)
  {
    m_vectorSymbolName = name;
    m_drawReach = {};
  }
  QString GetVectorSymbolName() const { return m_vectorSymbolName; }
  bool HasVectorSymbolName() const { return !m_vectorSymbolName.isEmpty(); }
  void SetSvgSymbolIndex(Int32 index)
  {
    m_svgSymbolIndex = index;
    m_drawReach = {};
  }
  Int32 GetSvgSymbolIndex() const { return m_svgSymbolIndex; }
  void ClearSvgSymbol()
  {
    m_svgSymbolIndex = -1;
    m_drawReach = {};
  }
  bool HasSvgSymbol() const { return m_svgSymbolIndex >= 0; }
  void SetIconIndex(Int32 index)
  {
    m_iconIndex = index;
    m_hasIcon = true;
    m_drawReach = {};
  }
  Int32 GetIconIndex() const { return m_iconIndex; }
  void ClearIcon()
  {
    m_hasIcon = false;
    m_drawReach = {};
  }
  bool HasIcon() const { return m_hasIcon; }
  void SetPointFlags(Int32 flags) { m_pointFlags = flags; }
  Int32 GetPointFlags() const { return m_pointFlags; }
  void SetTextureMapUuid(const QUuid& uuid)
  {
    m_textureMapUuid = uuid;
    m_drawReach = {};
  }
  QUuid GetTextureMapUuid() const { return m_textureMapUuid; }
  bool HasImage() const { return m_hasImage; }
  RenderImageInfoPtr GetImageInfo() const { return m_renderImageInfo; }
  RenderTextInfoPtr GetTextInfo() const { return m_renderTextInfo; }
  void SetDepthInMeters(double meters) { SetDepth(TavDepth::FromMeters(meters)); }
  void SetDepth(const TavDepth& depth)
  {
    m_tavDepth = depth;
    m_hasDepth = true;
    m_drawReach = {};
  }
  double GetDepthInMeters() const { return m_tavDepth.Meters(); }
  TavDepth GetDepth() const { return m_tavDepth; }
  void ClearDepth()
  {
    m_tavDepth = TavDepth();
    m_hasDepth = false;
    m_drawReach = {};
  }
  bool HasDepth() const { return m_hasDepth; }
  void SetLinkTextAndIcon(bool link) { m_linkTextAndIcon = link; }
  bool GetLinkTextAndIcon() const { return m_linkTextAndIcon; }
  void SetTextPixelOffset(TavPixelPoint offset) { m_textPixelOffset = offset; }
  TavPixelPoint GetTextPixelOffset() const { return m_textPixelOffset; }
  void SetIconPixelOffset(TavPixelPoint offset) { m_iconPixelOffset = offset; }
  TavPixelPoint GetIconPixelOffset() const { return m_iconPixelOffset; }
  void SetDeclutter(bool declutter) { m_declutter = declutter; }
  bool GetDeclutter() const { return m_declutter; }
  void SetMinLevel(int level) { m_minLevel = sbyte(level); }
  int GetMinLevel() const { return m_minLevel; }
  void SetMaxLevel(int level) { m_maxLevel = sbyte(level); }
  int GetMaxLevel() const { return m_maxLevel; }
  void SetRender(bool render) { m_render = render; }
  bool GetRender() const { return m_render; }
  void SetHazard(bool hazard) { m_isHazard = hazard; }
  bool IsHazard() const { return m_isHazard; }
  void SetLightSector(bool lightSector) { m_isLightSector = lightSector; }
  bool IsLightSector() const { return m_isLightSector; }
  void SetTextRectangle(const QRect& rect) { m_textRectangle = rect; }
  QRect GetTextRectangle() const { return m_textRectangle; }
  bool TextLocationSet() const { return m_textLocationSet; }
  byte GetTextGrouping() const { return m_textGrouping; }
  byte GetRenderOrder() const { return m_renderOrder; }
  void SetRenderOrder(byte order) { m_renderOrder = order; }
  void SetContourLabel(bool label) { m_hasContourLabel = label; }
  bool hasContourLabel() const { return m_hasContourLabel; }

  // The label's rectangle and anchor under the definition, kept for later draws.
  void SetTextLocation(const QString& text, const QFontMetricsPtr& fontMetrics,
                       const TavTextDefinitionStruct& definition);
  // A label of a line or splined text style: drawn along its tile's lines, not by the frame.
  bool IsAngledText(const TavPresentationPtr& presentation) const
  {
    return m_textStyleIndex >= 0 && angledTextStyle(presentation);
  }
  // The frame pixels the label covers at the first position, grown by padding; the item must
  // have a position (std::out_of_range otherwise).
  QRect GetTextCollisionRectangle(const TavPresentationPtr& presentation, TavRenderAssets& renderAssets,
                                  QTransform tileToFrame, int padding) const;
  // Drawn at the view's level: within the item's levels, to be rendered, with something to draw.
  bool NeedsRendering(const TavViewOptionsPtr& viewOptions, const QSharedPointer<TavView>& view) const;
  // Inline: the frame's pass asks it of every item.
  bool NeedsRendering(int maxLevel) const
  {
    if (maxLevel < m_minLevel) return false;
    if (m_maxLevel >= 1 && m_maxLevel < maxLevel) return false;
    if (!m_render) return false;
    return hasContent();
  }
  // Asks the processor to bring what drawing the item reads into its caches, a few items before
  // it is drawn: not near, the records the item points to (its positions, picture and text
  // placement), reading only the item's own pointers; near, some items later, what those records
  // point to (the positions themselves, the picture, the text's characters), reading the records'
  // pointers, by then in the caches. Changes nothing. Inline: the frame asks it twice an item.
  void Prefetch(bool near) const
  {
    if (!near) {
      __builtin_prefetch(m_positions.get());
      if (m_hasImage) __builtin_prefetch(m_renderImageInfo.data());
      if (m_hasEncText) __builtin_prefetch(m_renderTextInfo.data());
      return;
    }
    if (const TavRenderPositionVector* positions = m_positions.get(); positions != nullptr)
      __builtin_prefetch(positions->data());
    if (m_hasImage && !m_renderImageInfo.isNull()) __builtin_prefetch(m_renderImageInfo->m_image.data());
    if (m_hasEncText && !m_renderTextInfo.isNull()) __builtin_prefetch(m_renderTextInfo->m_text.constData());
  }
  // Something to draw: text, icon, station, SVG or vector symbol, depth or picture, else S-52 text.
  bool hasContent() const
  {
    return m_hasText || m_hasIcon || m_tideStationId >= 0 || m_svgSymbolIndex >= 0 || !m_vectorSymbolName.isEmpty() ||
           m_hasDepth || m_hasImage || m_hasEncText;
  }
  // The scale Render draws the item at: the text scale for labels, links and depths (1 under a
  // text theme), else the symbol scale; 1 without options.
  static float DrawScale(const TavPresentationPtr& presentation, const TavViewOptionsPtr& options, bool text);
  bool DrawsAtTextScale() const { return m_hasText || m_hasEncText || m_linkTextAndIcon || m_hasDepth; }
  // What every item drawn on one painter asks of it alike, taken once for a pass over many
  // items: good while the painter's device and world transform stay as they were taken (the
  // items put back what they change).
  struct PassPainter {
    explicit PassPainter(const QPainter& painter);
    // Whether everything drawn within reach of at misses the device, so that Qt would clip it
    // whole; false wherever that is not plain to see (a scaled or turned painter, a device of
    // another pixel ratio).
    bool Misses(QPointF at, double reach) const
    {
      return pageKnown && (at.x() + dx + reach < 0 || at.y() + dy + reach < 0 || at.x() + dx - reach > width ||
                           at.y() + dy - reach > height);
    }
    TavRenderItemSources* sources;
    int dpi = 0;             // the device's logical vertical dots per inch, 0 without one
    bool unmoved = false;    // no world transform
    bool pageKnown = false;  // the device's bounds and the painter's translation below
    double dx = 0.0, dy = 0.0, width = 0.0, height = 0.0;
  };
  // Whether Render would leave the painter's device untouched: every position further off it
  // than the reach the item's last drawing learned, which still holds for the scale, depth
  // units and presentation given, on the page's painter. False where no reach is known or the
  // painter is scaled or turned. Reads neither the item's picture, icon nor texture.
  bool MissesDevice(const PassPainter& page, const QTransform& coordinateTransform, float symbolScale,
                    float textScale, TavDepthUnits units, const TavPresentation* presentation) const;

  static bool SortByZOrder(const TavRenderItem& a, const TavRenderItem& b);
  // What SortByZOrder compares of an item, copied out of it: a sort of thousands of items
  // compares keys side by side instead of following each item to its positions.
  struct ZOrderKey {
    float zOrder;
    bool placed;  // has a position: its first one's place below
    byte renderOrder;
    double x, y;
    static ZOrderKey Of(const TavRenderItem& item, const TavRenderPosition* first)
    {
      return first == nullptr ? ZOrderKey{item.m_zOrder, false, item.m_renderOrder, 0.0, 0.0}
                              : ZOrderKey{item.m_zOrder, true, item.m_renderOrder, first->location.x, first->location.y};
    }
    static ZOrderKey Of(const TavRenderItem& item)
    {
      return Of(item, item.m_positions->empty() ? nullptr : &item.m_positions->front());
    }
    // SortByZOrder's order.
    static bool Less(const ZOrderKey& a, const ZOrderKey& b)
    {
      if (a.zOrder < b.zOrder) return true;
      if (a.zOrder > b.zOrder) return false;
      if (!a.placed || !b.placed) return a.renderOrder < b.renderOrder;
      if (a.y < b.y) return true;
      if (a.x != b.x || a.y != b.y) return false;
      return a.renderOrder < b.renderOrder;
    }
  };
  static bool SortByGrouping(const TavRenderItem& a, const TavRenderItem& b);

  QString ToString() const;
  QString ToStringWithLocations() const;

  // ---- drawing ----
  // The item at each position: picture, station figure, icon or SVG symbol, then its depth or
  // its label, the label tested against overlapCheck (may be null). Always false.
  bool Render(QPainter& painter, const QTransform& coordinateTransform, const TavPresentationPtr& presentation,
              const TavRenderAssetsPtr& renderAssets, int maxLevel, double mapRotation,
              const TavOverlapCheckCallbackPtr& overlapCheck);
  // The same on the pass's painter, taken before.
  bool Render(QPainter& painter, const QTransform& coordinateTransform, const TavPresentationPtr& presentation,
              const TavRenderAssetsPtr& renderAssets, int maxLevel, double mapRotation,
              const TavOverlapCheckCallbackPtr& overlapCheck, const PassPainter& pass);
  // Baseline start at anchorLocation - offset; TavException "Font is missing" without a font.
  static void RenderText(QPainter& painter, QPointF anchorLocation, TavPixelPoint offset, const QString& text,
                         const QFontPtr& font, const QPenPtr& foregroundPen, const QPenPtr& outlinePen,
                         const QFontMetricsPtr& fontMetrics);
  static void RenderText(QPainter& painter, QRectF rect, int flags, const QString& text, const QFontPtr& font,
                         const QPenPtr& foregroundPen, const QPenPtr& outlinePen);
  // The depth from digit cells centred on the painter's origin: the whole part, then with
  // drawFractional the tenths three pixels lower. cell gives a character's cell in image,
  // fractional choosing the small glyphs. cells, when given, is grown by each cell's place in
  // the painter's units.
  using DigitCell = std::function<TavSoundingsTextureInfo(const QString& character, bool fractional)>;
  static void RenderDepthCells(QPainter& painter, TavDepth depth, TavDepthUnits depthUnit, const DigitCell& cell,
                               const QImage& image, bool drawFractional, QRectF* cells = nullptr);
  // The depth with fonts: the whole part at anchorLocation - offset, the tenths with the
  // subscript font w to the right and 2 pixels lower.
  static void RenderDepth(QPainter& painter, QPointF anchorLocation, TavPixelPoint offset, const QFontPtr& font,
                          const QFontPtr& subscriptFont, const QPenPtr& foregroundPen, const QPenPtr& outlinePen,
                          const QFontMetricsPtr& fontMetrics, TavDepthUnits depthUnits, TavDepth depth,
                          bool includeFractional);
  static void RenderIcon(QPainter& painter, QPointF anchorLocation, const TavQImagePtr& iconTextureMap,
                         const TextureInfoStruct& textureInfo);
  // TavException "Image info is not yet set..." or "There is no image present.".
  void RenderImage(QPainter& painter, QPointF anchorLocation) const;
  // What RenderImage(painter, QPointF(0, 0)) draws after painter.translate(place), for a picture
  // that is not turned, the painter's transform left as it is.
  void renderImageAt(QPainter& painter, QPointF place) const;
  static void RenderSvgSymbol(QPainter& painter, const TavRenderAssetsPtr& renderAssets, float scaleFactor,
                              QSvgRenderer& renderer, const QString& id);
  TavQImagePtr GetImage() const;
  TavQImagePtr RenderAsImage(const TavRenderAssetsPtr& renderAssets) const;
  // The item's picture in lists of query results: its station figure, SVG symbol, texture icon
  // or picture, the later replacing the earlier, with a sounding's depth written over it once
  // (the item's depth is invalid afterwards). Sets the icon's pixel offset. Null without render
  // assets of a presentation or without anything to show.
  TavQImagePtr GetIcon(const TavRenderAssetsPtr& renderAssets, double mapRotation, int maxLevel);

  // ---- tide and current stations ----
  // The station symbol drawn centred into an image of its own.
  static TavQImagePtr RenderTideCurrentStation(const TavRenderAssetsPtr& renderAssets, TavRenderItem& renderItem,
                                               const TavViewOptionsPtr& viewOptions, double mapRotation,
                                               int maxLevel);
  // The tide figure on the painter's origin; the present height for a large figure, else invalid.
  TavHeight RenderTide(QPainter& painter, const TavRenderAssetsPtr& renderAssets, float scaleFactor, bool smallIcon,
                       TavDepthUnits depthUnit, TavDateTime dateTime) const;
  // The current figure; the present knots for a large figure with a direction, else -1.
  float RenderCurrent(QPainter& painter, const TavRenderAssetsPtr& renderAssets, float scaleFactor,
                      float mapRotation, bool smallIcon, TavSpeedUnits speedUnit, TavDateTime dateTime) const;
  // The figures from station values; digits draws a number centred on the painter's origin.
  using FigureDigits = std::function<void(QPainter& painter, TavDepth value, bool tenths)>;
  static void RenderTideFigure(QPainter& painter, const TavTideFigureValues& values, float scaleFactor,
                               bool smallIcon, TavDepthUnits depthUnit, const FigureDigits& digits);
  static void RenderCurrentFigure(QPainter& painter, const TavCurrentFigureValues& values, float scaleFactor,
                                  float mapRotation, bool smallIcon, TavSpeedUnits speedUnit,
                                  const FigureDigits& digits);
  // The default symbols (diamond with T or C).
  static QSvgRenderer& TideDefaultSymbol();
  static QSvgRenderer& CurrentDefaultSymbol();

  // as in the base: the owning members first, the plain ones after them
  RenderImageInfoPtr m_renderImageInfo;
  RenderTextInfoPtr m_renderTextInfo;
  // The ENC text's rectangle and anchor as Render last measured them, with what they were
  // measured for (the text placement with its text, justification and offsets, the font object
  // with what it held, the device's resolution): a later frame with the same takes them without
  // measuring again. The font is told by its object and its family, size, weight and slant, not
  // by a copy: a copy would share its data, and each scaling of the shared font in place would
  // then copy all of that. Kept apart from the item, made at its first measuring: most items
  // carry no ENC text, and the lists move and sort whole items.
  struct EncTextMeasure {
    RenderTextInfoPtr info;  // held, so that no other placement or font can come to stand at
    QFontPtr font;           // their addresses
    QString text;
    TavTextJustificationType justification = TavTextJustificationType(0);
    sbyte horizontalOffset = 0;
    sbyte verticalOffset = 0;
    QString family;
    qreal pointSize = 0;
    int pixelSize = 0;
    int weight = 0;
    bool italic = false;
    int dpi = 0;
    QRect rectangle;
    TavPixelPoint anchor{0, 0};

    EncTextMeasure() = default;
    EncTextMeasure(const RenderTextInfoPtr& i, const QFontPtr& f, int deviceDpi, QRect r, TavPixelPoint a)
        : info(i), font(f), text(i->m_text), justification(i->m_textJustification),
          horizontalOffset(i->m_horizontalOffset), verticalOffset(i->m_verticalOffset), family(f->family()),
          pointSize(f->pointSizeF()), pixelSize(f->pixelSize()), weight(int(f->weight())), italic(f->italic()),
          dpi(deviceDpi), rectangle(r), anchor(a)
    {
    }
    bool Measured(const RenderTextInfoPtr& i, const QFontPtr& f, int deviceDpi) const
    {
      return info == i && font == f && dpi == deviceDpi && justification == i->m_textJustification &&
             horizontalOffset == i->m_horizontalOffset && verticalOffset == i->m_verticalOffset &&
             pointSize == f->pointSizeF() && pixelSize == f->pixelSize() && weight == int(f->weight()) &&
             italic == f->italic() && text == i->m_text && family == f->family();
    }
  };
  // Shared by the items of one placement that a thread measured at the same font and device
  // (a cold chart frame measures thousands of texts, many of them one placement's).
  std::shared_ptr<const EncTextMeasure> m_encTextMeasure;
  template <typename Measure>
  static std::shared_ptr<const EncTextMeasure> SharedMeasure(const RenderTextInfoPtr& info, const QFontPtr& font,
                                                             int dpi, const Measure& measure);
  // How far from a position the item's drawing reaches on the page, learned by its last Render,
  // with what that reach depends on beyond the item's own picture and icon: a later frame passes
  // over an item whose every position lies further off the page without looking up what it
  // draws. Learned only for items with no label and no station figure (a label takes part in
  // the labels' overlap test wherever it lies). The setters of what the item draws forget it.
  struct DrawReach {
    float pixels = -1.0f;  // not known
    float scale = 0.0f;
    Int32 depth = 0;
    TavDepthUnits units = TavDepthUnits_Meters;
    const TavPresentation* presentation = nullptr;
  };
  DrawReach m_drawReach;
  Int32 m_featureId = 0;
  TavFeatureTypes m_featureType = TavFeatureTypes(0);
  bool m_hasImage = false;
  bool m_hasEncText = false;
  byte m_textGrouping = 127;
  byte m_renderOrder = 0;
  bool m_hasContourLabel = false;

 private:
  // IsAngledText of an item with a text style index.
  bool angledTextStyle(const TavPresentationPtr& presentation) const;
  // Step of Render at one position: the live figure when the view shows detailed stations above
  // level 12 (small below 16), else the default symbol.
  void renderStationAt(QPainter& painter, const TavPresentationPtr& presentation,
                       const TavRenderAssetsPtr& renderAssets, float scaleFactor, int maxLevel, double mapRotation);
  // The number of a large figure from the item's digit texture.
  FigureDigits digitsOf(const TavRenderAssetsPtr& renderAssets, TavDepthUnits unit) const;
};

using TavRenderItemVector = std::vector<TavRenderItem>;
using TavRenderItemVectorPtr = QSharedPointer<TavRenderItemVector>;

// The tide box and the current arrow in the painter's current units.
void renderTide(QPainter& painter, QColor color, float offset, bool small, bool falling, bool rising);
void renderCurrent(QPainter& painter, float scaleFactor, QColor color, float offset, float rotation, bool small);

}  // namespace TavLib
