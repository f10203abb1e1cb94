// How a render item puts itself on a painter: at each position its picture, station figure,
// icon or SVG symbol, then its depth or its label tested against the labels placed before;
// and the primitives it draws with (outlined text, depth figures, icons, pictures, SVG symbols).
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <optional>

#include "TavBlendPicture.h"
#include "TavException.h"
#include "TavPaintedImage.h"
#include "TavPainterStateSaver.h"
#include "TavPresentation.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavRenderItemSources.h"
#include "TavS52SymbologyAssets.h"
#include "TavSettings.h"
#include "TavTextUtils.h"
#include "TavTideStation.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

// Depth-contour labels closer than this to a tile edge (tile coordinates) are not drawn.
constexpr double tileEdgeCloseness = 0.035;
constexpr float Pi = 3.1415927f;

// The shared font's size scaled for one drawing call and put back on every way out; a font
// drawn at its own size is left untouched.
class FontSizeScope {
 public:
  FontSizeScope(QFont& font, float scale) : m_font(scale != 1.0f ? &font : nullptr)
  {
    if (m_font == nullptr) return;
    m_size = font.pointSizeF();
    font.setPointSizeF(m_size * scale);
  }
  ~FontSizeScope()
  {
    if (m_font != nullptr) m_font->setPointSizeF(m_size);
  }
  FontSizeScope(const FontSizeScope&) = delete;
  FontSizeScope& operator=(const FontSizeScope&) = delete;

 private:
  QFont* m_font;
  qreal m_size = 0.0;
};

// The text at the eight one-pixel places around at with the outline pen, column by column,
// then at at with the foreground pen.
template <class Draw>
void drawOutlined(QPainter& painter, const QPenPtr& foregroundPen, const QPenPtr& outlinePen, Draw draw)
{
  if (!outlinePen.isNull()) {
    painter.setPen(*outlinePen);
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (dx != 0 || dy != 0) draw(QPointF(dx, dy));
  }
  painter.setPen(foregroundPen.isNull() ? QPen() : *foregroundPen);
  draw(QPointF(0, 0));
}

bool renderValidTextStyle(const TavPresentationPtr& presentation, Int32 index)
{
  return index >= 0 && !presentation.isNull() && !presentation->m_textDefinitionTable.isNull() &&
         index < presentation->m_textDefinitionTable->Count();
}

bool isTextTheme(const TavPresentationPtr& presentation)
{
  return !presentation.isNull() && (presentation->themeType() & TavThemeType_Text) != 0;
}

// A label's rotation folded into -pi/2 .. +pi/2 so that text never reads upside down.
float foldUpright(float rotation)
{
  if (rotation > Pi / 2) return rotation - Pi;
  if (rotation < -Pi / 2) return rotation + Pi;
  return rotation;
}

// How far from its anchor a picture can paint, in the painter's pixels, whichever way the item
// turns it, with a margin for smooth sampling.
double pictureReach(const RenderImageInfo& info)
{
  const QSize own = info.m_image->size();
  const double dx =
      std::max({std::abs(double(info.x())), std::abs(double(info.x()) + info.width()), double(own.width())});
  const double dy =
      std::max({std::abs(double(info.y())), std::abs(double(info.y()) + info.height()), double(own.height())});
  return std::sqrt(dx * dx + dy * dy) + 2.0;
}

}  // namespace

// The page's size and world transform read as they are rather than through the device's
// metrics and a combined transform made anew.
TavRenderItem::PassPainter::PassPainter(const QPainter& painter) : sources(&TavRenderItemSources::instance())
{
  unmoved = painter.worldTransform().type() == QTransform::TxNone;
  const QPaintDevice* device = painter.device();
  if (device == nullptr) return;
  dpi = device->logicalDpiY();
  if (device->devType() == QInternal::Image && !painter.viewTransformEnabled()) {
    const QImage* page = static_cast<const QImage*>(device);
    const QTransform& transform = painter.worldTransform();
    if (page->devicePixelRatio() != 1.0 || transform.type() > QTransform::TxTranslate) return;
    dx = transform.dx();
    dy = transform.dy();
    width = page->width();
    height = page->height();
  } else {
    const QTransform transform = painter.combinedTransform();
    if (device->devicePixelRatio() != 1.0 || transform.type() > QTransform::TxTranslate) return;
    dx = transform.dx();
    dy = transform.dy();
    width = device->width();
    height = device->height();
  }
  pageKnown = true;
}

namespace {

// The distance from the origin of the rectangle's farthest corner.
double farthestCorner(const QRectF& r)
{
  const double dx = std::max(std::abs(r.left()), std::abs(r.right()));
  const double dy = std::max(std::abs(r.top()), std::abs(r.bottom()));
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// ---- primitives --------------------------------------------------------------------------

void TavRenderItem::RenderText(QPainter& painter, QPointF anchorLocation, TavPixelPoint offset, const QString& text,
                               const QFontPtr& font, const QPenPtr& foregroundPen, const QPenPtr& outlinePen,
                               const QFontMetricsPtr&)
{
  if (font.isNull()) throw TavException("Font is missing");
  painter.setFont(*font);
  const QPointF at = anchorLocation - QPointF(offset.x, offset.y);
  drawOutlined(painter, foregroundPen, outlinePen, [&](QPointF d) { painter.drawText(at + d, text); });
}

void TavRenderItem::RenderText(QPainter& painter, QRectF rect, int flags, const QString& text, const QFontPtr& font,
                               const QPenPtr& foregroundPen, const QPenPtr& outlinePen)
{
  if (!font.isNull()) painter.setFont(*font);
  // laid out once for the nine passes and every label of the text
  const std::shared_ptr<const TavTextLine> line = TavS52SymbologyAssets::instance()->TextLine(painter, text);
  // the nine passes blended by the line onto the page where that gives Qt's pixels
  const QPen foreground = foregroundPen.isNull() ? QPen() : *foregroundPen;
  if (line && line->DrawOnPage(painter, rect, flags, outlinePen.isNull() ? nullptr : outlinePen.get(), foreground)) {
    painter.setPen(foreground);
    return;
  }
  if (line && !outlinePen.isNull()) {
    // the eight outline passes in one drawing call where that gives their pixels
    painter.setPen(*outlinePen);
    if (line->Drawable(painter, flags) && line->DrawAround(painter, rect, flags)) {
      painter.setPen(foregroundPen.isNull() ? QPen() : *foregroundPen);
      if (line->Drawable(painter, flags))
        line->Draw(painter, rect, flags);
      else
        painter.drawText(rect, flags, text);
      return;
    }
  }
  drawOutlined(painter, foregroundPen, outlinePen, [&](QPointF d) {
    if (line && line->Drawable(painter, flags))
      line->Draw(painter, rect.translated(d), flags);
    else
      painter.drawText(rect.translated(d), flags, text);
  });
}

// The measure of the placement this thread last measured at that font and device, or a new one
// kept for the next items of the placement. The entries hold their placements and fonts, so that
// no other can come to stand at a key's address, and the table is emptied when full.
template <typename Measure>
std::shared_ptr<const TavRenderItem::EncTextMeasure> TavRenderItem::SharedMeasure(const RenderTextInfoPtr& info,
                                                                                  const QFontPtr& font, int dpi,
                                                                                  const Measure& measure)
{
  constexpr qsizetype MostMeasures = 4096;
  thread_local QHash<const RenderTextInfo*, std::shared_ptr<const EncTextMeasure>> measures;
  const auto found = measures.constFind(info.data());
  if (found != measures.constEnd() && (*found)->Measured(info, font, dpi)) return *found;
  std::shared_ptr<const EncTextMeasure> made = std::make_shared<const EncTextMeasure>(measure());
  if (found == measures.constEnd() && measures.size() >= MostMeasures) measures.clear();
  measures.insert(info.data(), made);
  return made;
}

void TavRenderItem::RenderDepthCells(QPainter& painter, TavDepth depth, TavDepthUnits depthUnit, const DigitCell& cell,
                                     const QImage& image, bool drawFractional, QRectF* cells)
{
  if (!cell || image.isNull()) return;
  const QString whole = depth.ToStringWhole(depthUnit);
  const QString fractional = drawFractional ? depth.ToStringFractional(depthUnit, 1) : QString();
  // each digit asked as a text of its own, in one text kept for them all
  QString digit(1, QChar());
  const auto cellOf = [&](QChar c, bool small) {
    digit[0] = c;
    return cell(digit, small);
  };
  int width = 0;
  for (const QChar c : whole) width += cellOf(c, false).CharacterWidth;
  for (const QChar c : fractional) width += cellOf(c, true).CharacterWidth;
  int x = -(width / 2);
  const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  const auto draw = [&](const QString& text, bool small, int dy) {
    for (const QChar c : text) {
      const TavSoundingsTextureInfo info = cellOf(c, small);
      const QPointF at(x, dy - info.Height / 2);
      const QRect glyph(info.OriginX, info.OriginY, info.Width, info.Height);
      if (cells != nullptr) *cells |= QRectF(at, QSizeF(info.Width, info.Height));
      if (!DrawBlendPicture(painter, at, image, true, glyph)) painter.drawImage(at, image, QRectF(glyph));
      x += info.CharacterWidth;
    }
  };
  draw(whole, false, 0);
  draw(fractional, true, 3);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void TavRenderItem::RenderDepth(QPainter& painter, QPointF anchorLocation, TavPixelPoint offset, const QFontPtr& font,
                                const QFontPtr& subscriptFont, const QPenPtr& foregroundPen,
                                const QPenPtr& outlinePen, const QFontMetricsPtr& fontMetrics,
                                TavDepthUnits depthUnits, TavDepth depth, bool includeFractional)
{
  const QString whole = depth.ToStringWhole(depthUnits);
  const QString fractional = depth.ToStringFractional(depthUnits, 1);
  const QPointF at = anchorLocation - QPointF(offset.x, offset.y);
  if (!font.isNull()) painter.setFont(*font);
  drawOutlined(painter, foregroundPen, outlinePen, [&](QPointF d) { painter.drawText(at + d, whole); });
  if (!includeFractional || fractional.isEmpty()) return;
  const int w = fontMetrics.isNull() ? painter.fontMetrics().horizontalAdvance(whole)
                                     : fontMetrics->horizontalAdvance(whole);
  const QPointF sub = at + QPointF(w, 2);
  if (!subscriptFont.isNull()) painter.setFont(*subscriptFont);
  drawOutlined(painter, foregroundPen, outlinePen, [&](QPointF d) { painter.drawText(sub + d, fractional); });
}

void TavRenderItem::RenderIcon(QPainter& painter, QPointF anchorLocation, const TavQImagePtr& iconTextureMap,
                               const TextureInfoStruct& t)
{
  if (iconTextureMap.isNull()) return;
  const QPointF at = anchorLocation + QPointF(t.DeltaX, t.DeltaY);
  const QRect icon(t.OriginX, t.OriginY, t.Width, t.Height);
  if (!DrawBlendPicture(painter, at, *iconTextureMap, true, icon))
    painter.drawImage(QRectF(at, QSizeF(t.Width, t.Height)), *iconTextureMap, QRectF(icon));
}

void TavRenderItem::RenderImage(QPainter& painter, QPointF anchorLocation) const
{
  if (m_renderImageInfo.isNull()) throw TavException("Image info is not yet set...");
  const RenderImageInfo& info = *m_renderImageInfo;
  if (!info.hasImage()) throw TavException("There is no image present.");
  // where the painter merely moves, the blend picture's painted parts (a turned, smooth drawing
  // samples the parts' edges otherwise than the whole's), a light sector's premultiplied: within
  // two steps a channel of the picture's own, where the SVG symbols' copies reach three where
  // they meet a sector
  if (!info.hasRotation() && info.m_image->size() == QSize(info.width(), info.height()) &&
      DrawBlendPicture(painter, anchorLocation + QPointF(info.x(), info.y()), *info.m_image, m_isLightSector))
    return;
  if (!info.hasRotation()) {
    painter.drawImage(QRectF(anchorLocation.x() + info.x(), anchorLocation.y() + info.y(), info.width(), info.height()),
                      *info.m_image);
    return;
  }
  TavPainterStateSaver saved(painter);
  QTransform turn;
  turn.translate(anchorLocation.x(), anchorLocation.y());
  turn.rotate(info.rotation());
  painter.setTransform(turn, false);
  painter.drawImage(QPointF(-(info.width() / 2), -(info.height() / 2)), *info.m_image);
}

void TavRenderItem::RenderSvgSymbol(QPainter& painter, const TavRenderAssetsPtr&, float scaleFactor,
                                    QSvgRenderer& renderer, const QString& id)
{
  if (!renderer.isValid() || scaleFactor == 0.0f) return;
  painter.scale(scaleFactor, scaleFactor);
  const QRect vb = renderer.viewBox();
  if (!id.isEmpty() && renderer.elementExists(id)) {
    const QRectF box = renderer.viewBoxF();
    const QRectF bounds = renderer.boundsOnElement(id).translated(-box.topLeft()).translated(-box.width() / 2,
                                                                                              -box.height() / 2);
    renderer.render(&painter, id, bounds);
  } else {
    renderer.render(&painter, QRectF(-vb.width() / 2, -vb.height() / 2, vb.width(), vb.height()));
  }
  painter.scale(1.0 / scaleFactor, 1.0 / scaleFactor);
}

void TavRenderItem::renderImageAt(QPainter& painter, QPointF place) const
{
  const RenderImageInfo& info = *m_renderImageInfo;
  const QPointF at(info.x(), info.y());
  if (info.m_image->size() == QSize(info.width(), info.height()) &&
      DrawBlendPictureAt(painter, place, at, *info.m_image, m_isLightSector))
    return;
  TavPainterTransformSaver saved(painter);
  painter.translate(place);
  painter.drawImage(QRectF(at.x(), at.y(), info.width(), info.height()), *info.m_image);
}

TavQImagePtr TavRenderItem::GetImage() const
{
  if (m_renderImageInfo.isNull()) throw TavException("Image info is not yet set...");
  TavPaintedImage image(m_renderImageInfo->width(), m_renderImageInfo->height(), QImage::Format_ARGB32);
  image.canvas().fill(Qt::transparent);
  {
    QPainter painter(&image.canvas());
    RenderImage(painter, QPointF(0, 0));
  }
  return TavQImagePtr::create(image.Keep());
}

TavQImagePtr TavRenderItem::RenderAsImage(const TavRenderAssetsPtr&) const
{
  if (m_renderImageInfo.isNull() || !m_renderImageInfo->hasImage()) return {};
  return m_renderImageInfo->image();
}

TavQImagePtr RenderTextInfo::GetImage(const QFontMetricsPtr& fontMetrics, const QFontPtr& font,
                                      const QPenPtr& foregroundPen, const QPenPtr& outlinePen) const
{
  const QRect r = TavTextUtils::GetTextRectangle(m_text, fontMetrics, 0);
  const int grow = outlinePen.isNull() ? 0 : 2;
  TavPaintedImage image(r.right() + 1 - 2 * r.left() + grow, r.height() + grow, QImage::Format_ARGB32_Premultiplied);
  image.canvas().fill(Qt::transparent);
  {
    QPainter painter(&image.canvas());
    if (!font.isNull()) painter.setFont(*font);
    const QPointF at(-r.left() + grow / 2, -r.top() + grow / 2);
    drawOutlined(painter, foregroundPen, outlinePen, [&](QPointF d) { painter.drawText(at + d, m_text); });
  }
  return TavQImagePtr::create(image.Keep());
}

// ---- the item ----------------------------------------------------------------------------

namespace {

// What one Render call draws with, fixed before the positions. Neither copied nor moved: text
// may point at ownText, which a copy or move would leave pointing into the original.
struct ItemDrawing {
  ItemDrawing() = default;
  ItemDrawing(const ItemDrawing&) = delete;
  ItemDrawing& operator=(const ItemDrawing&) = delete;
  ItemDrawing(ItemDrawing&&) = delete;
  ItemDrawing& operator=(ItemDrawing&&) = delete;

  float scale = 1.0f;
  TavQImagePtr icon;
  TextureInfoStruct placement;
  bool drawIcon = false;
  bool drawImage = false;
  double reach = 0.0;  // of the picture
  bool drawText = false;
  bool drawDepth = false;
  bool levelVisible = true;
  bool angled = false;
  // the label's text: the ENC placement's own (not copied: a copy's count is one more write to
  // memory of its own a label), or the item's in ownText
  QString ownText;
  const QString* text = &ownText;
  // the font and pens likewise: the ENC placement's own, or the style's or hazard's in own*
  QFontPtr ownFont;
  QPenPtr ownPen;
  QPenPtr ownOutline;
  const QFontPtr* font = &ownFont;
  const QPenPtr* pen = &ownPen;
  const QPenPtr* outline = &ownOutline;
  QFontMetricsPtr metrics;
  TavTextDefinitionStruct definition;
};

}  // namespace

bool TavRenderItem::Render(QPainter& painter, const QTransform& coordinateTransform, const TavPresentationPtr& presentation,
                           const TavRenderAssetsPtr& renderAssets, int maxLevel, double mapRotation,
                           const TavOverlapCheckCallbackPtr& overlapCheck)
{
  return Render(painter, coordinateTransform, presentation, renderAssets, maxLevel, mapRotation, overlapCheck,
                PassPainter(painter));
}

bool TavRenderItem::Render(QPainter& painter, const QTransform& coordinateTransform, const TavPresentationPtr& presentation,
                           const TavRenderAssetsPtr& renderAssets, int maxLevel, double mapRotation,
                           const TavOverlapCheckCallbackPtr& overlapCheck, const PassPainter& pass)
{
  const TavViewOptionsPtr& options = renderAssets->viewOptions();
  TavRenderItemSources& sources = *pass.sources;
  ItemDrawing d;
  d.scale = DrawScale(presentation, options, DrawsAtTextScale());

  if (!m_vectorSymbolName.isEmpty() && !presentation.isNull())
    m_svgSymbolIndex = presentation->GetSvgVectorSymbol(m_vectorSymbolName);
  if (m_svgSymbolIndex >= 0 && sources.svgIcon) {
    d.icon = sources.svgIcon(presentation, UInt32(m_svgSymbolIndex), d.scale, true, true);
    if (!d.icon.isNull() && (d.icon->width() != 0 || d.icon->height() != 0)) {
      d.drawIcon = true;
      d.placement.Width = d.icon->width();
      d.placement.Height = d.icon->height();
      d.placement.DeltaX = float(-(d.icon->width() / 2));
      d.placement.DeltaY = float(-(d.icon->height() / 2));
    }
  }
  if (m_hasIcon && sources.icon) {
    if (const TavFilePtr file = m_tavFile.toStrongRef(); !file.isNull()) {
      TextureInfoStruct placement;
      d.icon = sources.icon(file, m_textureMapUuid, m_iconIndex, placement);
      d.placement = placement;
      d.drawIcon = (placement.Width != 0 || placement.Height != 0) && !d.icon.isNull();
    }
  }
  d.drawImage = m_hasImage && !m_renderImageInfo.isNull() && m_renderImageInfo->hasImage();
  if (d.drawImage) d.reach = pictureReach(*m_renderImageInfo);

  if (renderValidTextStyle(presentation, m_textStyleIndex)) {
    d.ownPen = renderAssets->GetTextPen(m_textStyleIndex);
    d.ownOutline = renderAssets->GetTextOutlinePen(m_textStyleIndex);
    d.ownFont = renderAssets->GetFont(m_textStyleIndex);
    d.definition = presentation->GetTextDefinition(m_textStyleIndex);
    d.levelVisible =
        maxLevel >= d.definition.MinLevel && (d.definition.MaxLevel < 1 || maxLevel <= d.definition.MaxLevel);
    d.angled = d.definition.TextType == TavTextLayoutType_Line || d.definition.TextType == TavTextLayoutType_Splined;
  }
  const TavSettingsPtr& settings = renderAssets->settings();
  if (m_isHazard && !settings.isNull()) {
    d.ownPen = settings->getHazardTextPen();
    d.ownOutline = settings->getHazardTextOutlinePen();
  }
  if (m_hasEncText) {
    d.text = &m_renderTextInfo->text();
    d.font = &m_renderTextInfo->font();
    d.pen = &m_renderTextInfo->fontPen();
    d.outline = &m_renderTextInfo->outlinePen();
  }
  const QFontPtr& font = *d.font;
  std::optional<FontSizeScope> scaledFont;
  if (!font.isNull()) scaledFont.emplace(*font, d.scale);
  // the font's metrics on the painter's device, made when first needed
  const auto metrics = [&]() -> const QFontMetricsPtr& {
    if (d.metrics.isNull() && !font.isNull()) d.metrics = QFontMetricsPtr::create(*font, painter.device());
    return d.metrics;
  };
  if (m_hasEncText && !font.isNull()) {
    const int dpi = pass.dpi;
    if (m_encTextMeasure == nullptr || !m_encTextMeasure->Measured(m_renderTextInfo, font, dpi)) {
      m_encTextMeasure = SharedMeasure(m_renderTextInfo, font, dpi, [&] {
        const QFont& f = *font;
        // on the stack, and gone before the font's size is put back: the measure keeps only the
        // rectangle and the anchor
        const QFontMetrics fontMetrics(f, painter.device());
        const QRect rectangle = TavS52SymbologyAssets::instance()->TextRectangle(
            fontMetrics, f, Qt::AlignLeft | Qt::AlignBottom, *d.text);
        const TavPixelPoint anchor = m_renderTextInfo->GetTextAnchor(rectangle, fontMetrics);
        return EncTextMeasure(m_renderTextInfo, font, dpi, rectangle, anchor);
      });
    }
    const EncTextMeasure& kept = *m_encTextMeasure;
    m_textRectangle = kept.rectangle;
    m_textPixelOffset = kept.anchor;
    m_textLocationSet = true;
    d.drawText = true;
  }
  if (m_hasText && d.levelVisible) {
    d.ownText = GetText(presentation);
    d.text = &d.ownText;
    d.drawText = true;
    if (!m_textLocationSet && !font.isNull()) SetTextLocation(*d.text, metrics(), d.definition);
  }
  d.drawDepth = m_hasDepth && d.levelVisible;
  const TavDepthUnits units = options.isNull() ? TavDepthUnits_Meters : options->depthUnits();

  // the reach learned for later frames' off-page test: the picture's and the icon's now, the
  // depth's where it is drawn
  bool reachKnown = !m_hasText && !m_hasEncText && m_tideStationId < 0;
  double reach = 0.0;
  if (d.drawImage) {
    reachKnown = reachKnown && m_renderImageInfo->m_image->devicePixelRatio() == 1.0;
    reach = d.reach;
  }
  if (d.drawIcon) {
    reachKnown = reachKnown && d.icon->devicePixelRatio() == 1.0;
    reach = std::max(reach, farthestCorner(QRectF(d.placement.DeltaX, d.placement.DeltaY, d.icon->width(),
                                                  d.icon->height())) + 2.0);
  }
  bool depthDrawn = false;

  for (const TavRenderPosition& position : *m_positions) {
    const double x = position.location.x, y = position.location.y;
    const QPointF p = coordinateTransform.map(QPointF(float(x), float(y)));
    if (m_hasEncText && position.angle != 0.0f) d.angled = true;
    bool drawText = d.drawText, drawIcon = d.drawIcon;
    float rotation = 0.0f;
    if (drawText) {
      if (d.angled) rotation = foldUpright(-position.angle - float(mapRotation));
    } else {
      rotation = -position.angle;
      if ((m_pointFlags & 15) == TavPointFlags_ORIENTATION_NORTH_UP) rotation = -position.angle - float(mapRotation);
    }
    if (drawText && !overlapCheck.isNull()) {
      QRectF occupied = m_textLocationSet
                            ? QRectF(p.x() - m_textPixelOffset.x + m_textRectangle.left(),
                                     p.y() - m_textPixelOffset.y + m_textRectangle.top(), m_textRectangle.width(),
                                     m_textRectangle.height())
                            : QRectF(p - QPointF(m_textPixelOffset.x, m_textPixelOffset.y), QSizeF(0, 0));
      if (d.angled) {
        const QRectF turned = QTransform().rotateRadians(rotation).mapRect(occupied);
        occupied = QRectF(QPointF(0, 0), turned.size());
        occupied.moveCenter(p);
      }
      if (!overlapCheck->CheckAndAdd(*d.text, occupied)) {
        drawText = false;
        if (m_linkTextAndIcon) drawIcon = false;
      }
    }
    if (m_hasContourLabel && d.drawDepth &&
        (x < tileEdgeCloseness || y < tileEdgeCloseness || x > 1.0 - tileEdgeCloseness || y > 1.0 - tileEdgeCloseness))
      continue;
    // nothing to draw here (a label refused by the overlap check, say) or a picture alone that
    // would land wholly off the device
    if (!drawIcon && !drawText && !d.drawDepth && m_tideStationId < 0 &&
        (!d.drawImage || pass.Misses(p, d.reach)))
      continue;
    // a place of upright pictures alone on a painter without a transform: the pictures are placed
    // there without the painter being moved and moved back, but where Qt draws them
    if (!drawText && m_tideStationId < 0 && !d.drawDepth && rotation == 0.0f && pass.unmoved &&
        (!d.drawImage || !m_renderImageInfo->hasRotation())) {
      if (d.drawImage) renderImageAt(painter, p);
      if (drawIcon) {
        const QPointF at(d.placement.DeltaX, d.placement.DeltaY);
        if (!DrawBlendPictureAt(painter, p, at, *d.icon, true)) {
          TavPainterTransformSaver moved(painter);
          painter.translate(p);
          painter.drawImage(at, *d.icon);
        }
      }
      continue;
    }
    // a place of pictures alone changes no more than the painter's transform (a turned picture and
    // the depth's digits put back what they change themselves): the pen, brush, font and hints
    // are kept only where a label or a station draws
    std::optional<TavPainterPlaceSaver> saved;
    std::optional<TavPainterTransformSaver> moved;
    if (drawText || m_tideStationId >= 0)
      saved.emplace(painter);
    else
      moved.emplace(painter);
    if (rotation == 0.0f) {
      painter.translate(p);
    } else {
      // moved and turned in one setting of the transform, as translate and rotate would make it
      QTransform placed = painter.worldTransform();
      placed.translate(p.x(), p.y());
      placed.rotate(double(rotation) * 180.0 / M_PI);
      painter.setWorldTransform(placed);
    }
    if (d.drawImage) RenderImage(painter, QPointF(0, 0));
    if (m_tideStationId >= 0) renderStationAt(painter, presentation, renderAssets, d.scale, maxLevel, mapRotation);
    if (drawIcon) {
      const QPointF at(d.placement.DeltaX, d.placement.DeltaY);
      if (!DrawBlendPicture(painter, at, *d.icon, true)) painter.drawImage(at, *d.icon);
    }
    if (d.drawDepth) {
      const TavDigitTexture texture =
          sources.soundingTexture ? sources.soundingTexture(presentation, m_textureMapUuid) : TavDigitTexture();
      QRectF cells;
      RenderDepthCells(painter, m_tavDepth, units, texture.cell, texture.image,
                       m_tavDepth.Meters() < 30.0 && units != TavDepthUnits_Feet, &cells);
      if (!cells.isNull()) reach = std::max(reach, farthestCorner(cells) + 2.0);
      reachKnown = reachKnown && texture.image.devicePixelRatio() == 1.0;
      depthDrawn = true;
    } else if (drawText) {
      if (!m_renderTextInfo.isNull()) {
        const QRectF rect = QRectF(m_textLocationSet ? m_textRectangle : QRect())
                                .translated(-m_textPixelOffset.x, -m_textPixelOffset.y);
        RenderText(painter, rect,
                   TavTextUtils::ToQtAlignment(m_renderTextInfo->textJustification(),
                                               m_renderTextInfo->textVerticalJustification()),
                   *d.text, font, *d.pen, *d.outline);
      } else {
        RenderText(painter, QPointF(0, 0), m_textPixelOffset, *d.text, font, *d.pen, *d.outline, metrics());
      }
    }
  }
  if (reachKnown && (!d.drawDepth || depthDrawn))
    m_drawReach = {float(reach), d.scale, m_tavDepth.value(), units, presentation.data()};
  else
    m_drawReach = {};
  return false;
}

float TavRenderItem::DrawScale(const TavPresentationPtr& presentation, const TavViewOptionsPtr& options, bool text)
{
  if (text) return isTextTheme(presentation) ? 1.0f : (options.isNull() ? 1.0f : options->textScaleFactor());
  return options.isNull() ? 1.0f : options->symbolScaleFactor();
}

bool TavRenderItem::MissesDevice(const PassPainter& page, const QTransform& coordinateTransform, float symbolScale,
                                 float textScale, TavDepthUnits units, const TavPresentation* presentation) const
{
  const DrawReach& r = m_drawReach;
  if (r.pixels < 0.0f || r.presentation != presentation || r.units != units || r.depth != m_tavDepth.value() ||
      r.scale != (DrawsAtTextScale() ? textScale : symbolScale))
    return false;
  for (const TavRenderPosition& position : *m_positions) {
    const QPointF p = coordinateTransform.map(QPointF(float(position.location.x), float(position.location.y)));
    if (!page.Misses(p, double(r.pixels))) return false;
  }
  return true;
}

}  // namespace TavLib
