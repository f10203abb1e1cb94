// Render items: construction, identity, copies, texts and their placement, the level test,
// the collision rectangle and the orderings.
#include "TavRenderItem.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "TavException.h"
#include "TavFeature.h"
#include "TavPresentation.h"
#include "TavRenderAssets.h"
#include "TavS52SymbologyAssets.h"
#include "TavTextUtils.h"
#include "TavVectorObject.h"
#include "TavView.h"

namespace TavLib {

unsigned int RenderItemBase::UNIQUE_ID = 0;

// ---- text part ----------------------------------------------------------------------------

RenderTextInfo::RenderTextInfo(const QString& text, const TavTextDefinitionStruct& d)
    : m_sarnovaFont(d.SarnovaFont), m_colorIndex(d.ColorIndex), m_outlineColorIndex(d.OutlineColorIndex),
      m_outlineThickness(d.OutlineThickness), m_backgroundColorIndex(d.BackgroundColorIndex),
      m_backgroundOutlineColorIndex(d.BackgroundOutlineColorIndex), m_background(d.Background != 0),
      m_backgroundPadding(d.BackgroundPadding), m_backgroundOutlineThickness(d.BackgroundOutlineThickness),
      m_backgroundTransparency(d.BackgroundTransparency), m_textType(d.TextType),
      m_textJustification(TavTextJustificationType(d.TextJustification)),
      m_textVerticalJustification(TavTextVerticalJustificationType_Bottom), m_displayUpperCase(d.UpperCase != 0),
      m_horizontalOffset(d.HorizontalOffset), m_verticalOffset(d.VerticalOffset), m_minLevel(d.MinLevel),
      m_maxLevel(d.MaxLevel), m_dovraFontSize(d.DovraFontSize), m_fontSpacing(d.FontSpacing),
      m_dovraFontStyle(d.FontStyle), m_text(text.trimmed())
{
}

RenderTextInfo::RenderTextInfo(const QString& text, unsigned char horizontalJustification,
                               unsigned char verticalJustification, short fontSize, unsigned char characterSpacing,
                               short horizontalOffset, short verticalOffset, QFontPtr font, QPenPtr fontPen,
                               QPenPtr outlinePen)
    : m_textJustification(TavTextJustificationType(horizontalJustification)),
      m_textVerticalJustification(TavTextVerticalJustificationType(verticalJustification)),
      m_horizontalOffset(sbyte(horizontalOffset)), m_verticalOffset(sbyte(-verticalOffset)),
      m_dovraFontSize(fontSize), m_fontSpacing(sbyte(characterSpacing)), m_text(text), m_font(std::move(font)),
      m_fontPen(std::move(fontPen)), m_outlinePen(std::move(outlinePen))
{
}

QRect RenderTextInfo::GetTextRectangle() const
{
  if (m_font.isNull()) return QRect();
  return TavS52SymbologyAssets::instance()->Measures(*m_font, m_text).bottomLeft;
}

TavPixelPoint RenderTextInfo::anchorOf(QRect textRect, int ascent, int height) const
{
  const int width = textRect.right() - textRect.left() + 1;
  int x = 0;
  switch (m_textJustification) {
    case TavTextJustificationType_Left: x = 0; break;
    case TavTextJustificationType_Centered: x = width / 2; break;
    case TavTextJustificationType_Right: x = width; break;
    default: throw TavException("invalid text justification");
  }
  return {x - m_horizontalOffset, m_verticalOffset + (ascent + 1) / 2 - height};
}

TavPixelPoint RenderTextInfo::GetTextAnchor(QRect textRect, const QFontMetricsPtr& fontMetrics) const
{
  return GetTextAnchor(textRect, *fontMetrics);
}

TavPixelPoint RenderTextInfo::GetTextAnchor(QRect textRect, const QFontMetrics& fontMetrics) const
{
  return anchorOf(textRect, fontMetrics.ascent(), fontMetrics.height());
}

TavPixelPoint RenderTextInfo::GetTextAnchor(const QFontMetricsPtr& fontMetrics) const
{
  return GetTextAnchor(TavTextUtils::GetTextRectangle(m_text, fontMetrics, 0), fontMetrics);
}

TavPixelPoint RenderTextInfo::GetTextAnchor() const
{
  if (m_font.isNull()) return {0, 0};
  const TavS52SymbologyAssets::TextMeasures m = TavS52SymbologyAssets::instance()->Measures(*m_font, m_text);
  return anchorOf(m.boundsOfBounds, m.ascent, m.height);
}

void RenderTextInfo::GetTextPlacement(QRect& rectangle, TavPixelPoint& anchor) const
{
  if (m_font.isNull()) {
    rectangle = QRect();
    anchor = {0, 0};
    return;
  }
  const TavS52SymbologyAssets::TextMeasures m = TavS52SymbologyAssets::instance()->Measures(*m_font, m_text);
  rectangle = m.bottomLeft;
  anchor = anchorOf(m.boundsOfBounds, m.ascent, m.height);
}

// ---- base --------------------------------------------------------------------------------

const TavRenderPositionVectorPtr& RenderItemBase::NoPositions()
{
  static const TavRenderPositionVectorPtr none = std::make_shared<TavRenderPositionVector>();
  return none;
}

RenderItemBase::RenderItemBase() : m_positions(NoPositions()), m_uniqueId(UNIQUE_ID++) {}

RenderItemBase::RenderItemBase(const TavVectorObject& vectorObject, TavFileWeakPtr file, const TavTileId&)
    : RenderItemBase()
{
  m_tavFile = std::move(file);
  m_minLevel = sbyte(vectorObject.minLevel());
  m_maxLevel = vectorObject.feature()->maxLevel();
  m_zOrder = vectorObject.feature()->zOrder();
}

void RenderItemBase::AdjustRenderPositions(const QTransform& transform)
{
  for (TavRenderPosition& p : *m_positions) p.AdjustLocation(transform);
}

// ---- item --------------------------------------------------------------------------------

TavRenderItem::TavRenderItem() = default;

TavRenderItem::TavRenderItem(int featureId, float zOrder, int featureType)
    : m_featureId(featureId), m_featureType(TavFeatureTypes(featureType)), m_textGrouping(0)
{
  m_zOrder = zOrder;
}

TavRenderItem::TavRenderItem(const TavVectorObject& vectorObject, const TavFilePtr& file, const TavTileId& tileId)
    : RenderItemBase(vectorObject, file.toWeakRef(), tileId), m_featureId(vectorObject.featureId()),
      m_featureType(vectorObject.feature()->featureType())
{
}

TavRenderItem::TavRenderItem(int featureId, float zOrder, int featureType, TavFileWeakPtr file,
                             RenderImageInfoPtr imageInfo, unsigned char renderOrder)
    : TavRenderItem(featureId, zOrder, featureType)
{
  m_tavFile = std::move(file);
  m_renderImageInfo = std::move(imageInfo);
  m_hasImage = m_renderImageInfo->hasImage();
  m_iconPixelOffset = {-m_renderImageInfo->x(), -m_renderImageInfo->y()};
  m_renderOrder = renderOrder;
}

TavRenderItem::TavRenderItem(int featureId, float zOrder, int featureType, TavFileWeakPtr file,
                             RenderTextInfoPtr textInfo, unsigned char textGrouping)
    : TavRenderItem(featureId, zOrder, featureType)
{
  m_tavFile = std::move(file);
  m_renderTextInfo = std::move(textInfo);
  m_textGrouping = textGrouping;
  if (!m_renderTextInfo.isNull() && m_renderTextInfo->hasText()) {
    m_hasEncText = true;
    m_textLocationSet = true;
    m_renderTextInfo->GetTextPlacement(m_textRectangle, m_textPixelOffset);
  }
}

TavRenderItem::TavRenderItem(const TavRenderItem& other) : TavRenderItem(other, SharePositions{})
{
  m_positions = other.m_positions->empty() ? NoPositions() : std::make_shared<TavRenderPositionVector>(*other.m_positions);
}

TavRenderItem::TavRenderItem(const TavRenderItem& other, SharePositions)
    : RenderItemBase(other), m_renderImageInfo(other.m_renderImageInfo), m_renderTextInfo(other.m_renderTextInfo),
      m_featureId(other.m_featureId), m_featureType(other.m_featureType), m_hasImage(other.m_hasImage),
      m_hasEncText(other.m_hasEncText), m_textGrouping(other.m_textGrouping), m_renderOrder(other.m_renderOrder),
      m_hasContourLabel(other.m_hasContourLabel)
{
}

TavRenderItem& TavRenderItem::operator=(const TavRenderItem& other)
{
  if (this == &other) return *this;
  RenderItemBase::operator=(other);
  m_featureId = other.m_featureId;
  m_featureType = other.m_featureType;
  m_renderImageInfo = other.m_renderImageInfo;
  m_hasImage = other.m_hasImage;
  m_renderTextInfo = other.m_renderTextInfo;
  m_hasEncText = other.m_hasEncText;
  m_textGrouping = other.m_textGrouping;
  m_renderOrder = other.m_renderOrder;
  m_hasContourLabel = other.m_hasContourLabel;
  m_drawReach = {};
  return *this;
}

void TavRenderItem::SetText(const QString& text)
{
  m_text = text.trimmed();
  m_hasText = !m_text.isEmpty();
  m_drawReach = {};
  if (!m_hasText) m_text.clear();
}

namespace {

bool validTextStyle(const TavPresentationPtr& presentation, Int32 index)
{
  return index >= 0 && !presentation.isNull() && !presentation->m_textDefinitionTable.isNull() &&
         index < presentation->m_textDefinitionTable->Count();
}

}  // namespace

QString TavRenderItem::GetText(const TavPresentationPtr& presentation) const
{
  if (validTextStyle(presentation, m_textStyleIndex))
    return presentation->GetTextDefinition(m_textStyleIndex).UpperCase != 0 ? m_text.toUpper() : m_text;
  if (m_hasEncText) return m_renderTextInfo->text();
  return QString();
}

void TavRenderItem::SetTextLocation(const QString& text, const QFontMetricsPtr& fontMetrics,
                                    const TavTextDefinitionStruct& definition)
{
  m_textRectangle = TavTextUtils::GetTextRectangle(text, fontMetrics, 0);
  m_textPixelOffset = TavTextUtils::GetTextAnchor(text, m_textRectangle, fontMetrics, definition);
  m_textLocationSet = true;
}

bool TavRenderItem::angledTextStyle(const TavPresentationPtr& presentation) const
{
  switch (int(m_featureType)) {
    case TavFeatureTypes_General:
    case TavFeatureTypes_DepthSounding:
    case TavFeatureTypes_DepthArea:
    case TavFeatureTypes_DepthContour:
    case TavFeatureTypes_TarnvaleContour:
    case TavFeatureTypes_ENC_DEPCNT:
      if (!m_hasText) return false;
      break;
    default:
      break;
  }
  if (!validTextStyle(presentation, m_textStyleIndex)) return false;
  const byte type = presentation->GetTextDefinition(m_textStyleIndex).TextType;
  return type == TavTextLayoutType_Line || type == TavTextLayoutType_Splined;
}

QRect TavRenderItem::GetTextCollisionRectangle(const TavPresentationPtr& presentation, TavRenderAssets& renderAssets,
                                               QTransform tileToFrame, int padding) const
{
  const QString text = GetText(presentation);
  QFontMetricsPtr metrics;
  QPenPtr outline;
  std::optional<QRect> measured;
  if (m_hasEncText) {
    metrics.reset(new QFontMetrics(m_renderTextInfo->font().isNull() ? QFont() : *m_renderTextInfo->font(),
                                   &renderAssets.m_dpiImage));
  } else {
    metrics = renderAssets.GetFontMetrics(m_textStyleIndex);
    outline = renderAssets.GetTextOutlinePen(m_textStyleIndex);
    if (metrics.isNull()) metrics.reset(new QFontMetrics(QFont(), &renderAssets.m_dpiImage));
    else measured = renderAssets.GetTextBounds(m_textStyleIndex, text);
  }
  // The text is measured once (in the definition's font, once per text): the anchor's
  // rectangle, grown by the outline's pixel.
  const QRect bare = measured ? *measured : TavTextUtils::GetTextRectangle(text, metrics, 0);
  const TavPixelPoint anchor =
      m_hasEncText ? m_renderTextInfo->GetTextAnchor(metrics)
                   : TavTextUtils::GetTextAnchor(text, bare, metrics, presentation->GetTextDefinition(m_textStyleIndex));
  const int outlinePixel = outline.isNull() ? 0 : 1;
  const QRect r = bare.adjusted(-outlinePixel, -outlinePixel, outlinePixel, outlinePixel);
  if (m_positions->empty()) throw std::out_of_range("the item has no position");
  const TavRenderPosition& first = m_positions->front();
  const QPointF p = tileToFrame.map(QPointF(float(first.location.x), float(first.location.y)));
  const int left = int(std::floor(p.x() - anchor.x + (r.left() - padding)));
  const int top = int(std::floor(p.y() - anchor.y + (r.top() - padding)));
  return QRect(left, top, r.width() + 2 * padding, r.height() + 2 * padding);
}

bool TavRenderItem::NeedsRendering(const TavViewOptionsPtr&, const QSharedPointer<TavView>& view) const
{
  return NeedsRendering(view->MaxLevel());
}

bool TavRenderItem::SortByZOrder(const TavRenderItem& a, const TavRenderItem& b)
{
  return ZOrderKey::Less(ZOrderKey::Of(a), ZOrderKey::Of(b));
}

bool TavRenderItem::SortByGrouping(const TavRenderItem& a, const TavRenderItem& b)
{
  return a.m_textGrouping < b.m_textGrouping;
}

QString TavRenderItem::ToString() const
{
  QString s = QString("feature: %1").arg(m_featureId);
  s += m_hasText ? QString(", text: %1").arg(m_text) : QString(", (no text)");
  s += QString(", textIndex: %1").arg(m_textStyleIndex);
  s += m_hasIcon ? QString(", iconIndex: %1").arg(m_iconIndex) : QString(", (no icon)");
  s += m_hasDepth ? QString(", depth: %1").arg(m_tavDepth.Meters(), 0, 'g', 6) : QString(", (no depth)");
  s += QString(", UniqueId: %1").arg(m_uniqueId);
  return s;
}

QString TavRenderItem::ToStringWithLocations() const
{
  QString s = ToString();
  for (const TavRenderPosition& p : *m_positions)
    s += QString(" TavRenderPosition:: location: %1, angle(rad): %2")
             .arg(QString("(%1,%2)").arg(p.location.x, 0, 'g', 6).arg(p.location.y, 0, 'g', 6))
             .arg(double(p.angle), 0, 'g', 6);
  return s;
}

}  // namespace TavLib
