// A render item's label or icon as a ready-made image, and the pixels an icon or a label takes
// in the frame. Label images are cached frame-wide under a 32-bit fold of what shapes them;
// an entry counts only when its text and style match as well, so two labels whose keys collide
// never share a picture.
#include <QDebug>
#include <QPainter>

#include <cmath>
#include <cstring>

#include "TavException.h"
#include "TavFile.h"
#include "TavFrame.h"
#include "TavLogging.h"
#include "TavPaintedImage.h"
#include "TavPresentation.h"
#include "TavTextUtils.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

const char* const LABEL_KEY = "tavLabel";

unsigned int fold(unsigned int h, unsigned int v) { return ((h << 5) | (h >> 27)) ^ v; }

// Scales a shared font for one request and puts its size back on every way out.
class ScaledFont {
 public:
  ScaledFont(QFontPtr font, double factor) : m_font(std::move(font)), m_size(m_font->pointSizeF())
  {
    m_font->setPointSizeF(float(m_size * factor));
  }
  ~ScaledFont() { m_font->setPointSizeF(m_size); }
  ScaledFont(const ScaledFont&) = delete;
  ScaledFont& operator=(const ScaledFont&) = delete;

 private:
  QFontPtr m_font;
  qreal m_size;
};

QString penText(const QPenPtr& pen)
{
  if (pen.isNull()) return "-";
  QString dashes;
  for (qreal d : pen->dashPattern()) dashes += QString::number(d) + ",";
  return QString("%1/%2/%3/%4/%5/%6/%7/%8")
      .arg(pen->color().rgba())
      .arg(int(pen->capStyle()))
      .arg(dashes)
      .arg(pen->dashOffset())
      .arg(int(pen->joinStyle()))
      .arg(pen->miterLimit())
      .arg(int(pen->style()))
      .arg(pen->widthF());
}

// Everything the key folds, in full: what a cached image must match to be used.
QString labelSignature(const QString& text, const QFontPtr& font, const QPenPtr& pen, const QPenPtr& outline,
                       const QRect& rect, int alignment)
{
  return text + "\n" + (font.isNull() ? QString() : font->toString()) + "\n" + penText(pen) + "\n" +
         penText(outline) + "\n" +
         QString("%1 %2 %3 %4 %5").arg(rect.left()).arg(rect.top()).arg(rect.right()).arg(rect.bottom()).arg(alignment);
}

}  // namespace

unsigned int qrealHash(float val)
{
  unsigned int bits = 0;
  std::memcpy(&bits, &val, sizeof bits);
  return bits;
}

unsigned int rectHash(const QRect& rect)
{
  return unsigned(rect.left()) ^ unsigned(rect.top()) ^ unsigned(rect.right()) ^ unsigned(rect.bottom());
}

unsigned int vectorHash(QVector<float> vector)
{
  unsigned int h = 0;
  for (float v : vector) h ^= qrealHash(v);
  return h;
}

unsigned int fontHash(const QFont& font)
{
  return unsigned(qHash(font.family())) ^ (font.style() != QFont::StyleNormal ? 1u : 0u) ^ (font.kerning() ? 1u : 0u) ^
         qrealHash(float(font.letterSpacing())) ^ qrealHash(float(font.pointSizeF())) ^ (font.underline() ? 1u : 0u) ^
         unsigned(font.weight()) ^ qrealHash(float(font.wordSpacing()));
}

unsigned int penHash(const QPen& pen)
{
  QVector<float> dashes;
  for (qreal d : pen.dashPattern()) dashes.push_back(float(d));
  return pen.color().rgba() ^ unsigned(pen.capStyle()) ^ vectorHash(dashes) ^ qrealHash(float(pen.dashOffset())) ^
         unsigned(pen.joinStyle()) ^ qrealHash(float(pen.miterLimit())) ^ unsigned(pen.style()) ^
         qrealHash(float(pen.widthF()));
}

double TavFrame::textScaleFactor(const TavPresentationPtr& presentation, const TavRenderAssetsPtr& assets) const
{
  if (!presentation.isNull() && (presentation->themeType() & TavThemeType_Text) != 0) return 1.0;
  const TavViewOptionsPtr options = assets.isNull() ? TavViewOptionsPtr() : assets->viewOptions();
  return options.isNull() ? 1.0 : double(options->textScaleFactor());
}

TavQImagePtr TavFrame::GetTextImage(TileIdPtr, TavRenderItem& renderItem)
{
  const TavFilePtr file = renderItem.m_tavFile.toStrongRef();
  if (file.isNull()) return {};
  return getTextImage(renderItem, textScaleFactor(file->GetPresentation(), GetRenderAssets(file)));
}

TavQImagePtr TavFrame::getTextImage(TavRenderItem& renderItem, double scaleFactor)
{
  const TavFilePtr file = renderItem.m_tavFile.toStrongRef();
  const TavRenderAssetsPtr assets = GetRenderAssets(file);
  if (file.isNull() || assets.isNull()) return {};
  const TavPresentationPtr presentation = file->GetPresentation();
  QString text;
  QFontPtr font;
  QPenPtr pen, outline;
  if (renderItem.m_hasEncText) {
    const RenderTextInfoPtr info = renderItem.m_renderTextInfo;
    if (info.isNull()) return {};
    text = info->text();
    font = info->font();
    pen = info->fontPen();
    outline = info->outlinePen();
  } else {
    text = renderItem.GetText(presentation);
    font = assets->GetFont(renderItem.m_textStyleIndex);
    pen = assets->GetTextPen(renderItem.m_textStyleIndex);
    outline = assets->GetTextOutlinePen(renderItem.m_textStyleIndex);
  }
  if (font.isNull()) return {};
  const ScaledFont scaled(font, scaleFactor);
  const QFontMetricsPtr metrics(new QFontMetrics(*font, &assets->m_dpiImage));
  QRect rect;
  int alignment = 0;
  unsigned int key = unsigned(qHash(text));
  key = fold(key, fontHash(*font));
  key = fold(key, pen.isNull() ? 0u : penHash(*pen));
  key = fold(key, outline.isNull() ? 0u : penHash(*outline));
  TavTextDefinitionStruct definition{};
  if (renderItem.m_hasEncText) {
    const RenderTextInfoPtr info = renderItem.m_renderTextInfo;
    rect = metrics->boundingRect(QRect(), Qt::AlignLeft | Qt::AlignBottom, text);
    renderItem.m_textRectangle = rect;
    renderItem.m_textLocationSet = true;
    renderItem.m_textPixelOffset = info->GetTextAnchor(rect, metrics);
    alignment = TavTextUtils::ToQtAlignment(byte(info->m_textJustification), byte(info->m_textVerticalJustification));
    key = fold(key, unsigned(rect.right() - rect.left()) ^ unsigned(rect.bottom() - rect.top()));
    key = fold(key, unsigned(alignment));
  } else {
    definition = presentation->GetTextDefinition(renderItem.m_textStyleIndex);
    if (!renderItem.m_textLocationSet || renderItem.m_textRectangle.isNull())
      renderItem.SetTextLocation(text, metrics, definition);
    rect = TavTextUtils::GetTextRectangle(text, metrics, 0);
    key = fold(key, rectHash(rect));
    key = fold(key, 0u);
  }
  const QString signature = labelSignature(text, font, pen, outline, rect, alignment);
  TavQImagePtr image;
  if (const TavQImagePtr* cached = m_textImageCache.object(key);
      cached != nullptr && (*cached)->text(LABEL_KEY) == signature) {
    image = *cached;
  } else {
    image = renderItem.m_hasEncText
                ? TavTextUtils::getTextImage(text, font, pen, outline,
                                             QRectF(0, 0, rect.right() - rect.left() + 1, rect.bottom() - rect.top() + 1),
                                             alignment)
                : TavTextUtils::getTextImage(text, font, metrics, pen, outline);
    if (image.isNull()) return image;
    image->setText(LABEL_KEY, signature);
    // An image above the cache's whole cost is handed back but not kept.
    m_textImageCache.insert(key, new TavQImagePtr(image), qsizetype(image->sizeInBytes()));
  }
  if (!renderItem.m_hasEncText) {
    TavPixelPoint offset = renderItem.m_textPixelOffset;
    offset.x -= 1;
    const int height = renderItem.m_textRectangle.bottom() - renderItem.m_textRectangle.top() + 1;
    offset.y = (metrics->ascent() + definition.VerticalOffset) / 2 - (renderItem.m_textLocationSet ? height : 0);
    renderItem.m_textPixelOffset = offset;
  }
  return image;
}

TavQImagePtr TavFrame::GetIcon(TavRenderItem& renderItem)
{
  const TavFilePtr file = renderItem.m_tavFile.toStrongRef();
  const TavRenderAssetsPtr assets = GetRenderAssets(file);
  if (file.isNull() || assets.isNull()) return {};
  const TavPresentationPtr presentation = file->GetPresentation();
  const TavViewOptionsPtr options = assets->viewOptions();
  const bool textual = renderItem.m_hasText || renderItem.m_hasEncText || renderItem.m_linkTextAndIcon ||
                       renderItem.m_hasDepth;
  const double factor = textual ? textScaleFactor(presentation, assets)
                                : (options.isNull() ? 1.0 : double(options->symbolScaleFactor()));
  TavQImagePtr result;
  if (renderItem.m_tideStationId >= 0) {
    result = TavRenderItem::RenderTideCurrentStation(assets, renderItem, options, 0.0,
                                                     m_view.isNull() ? 0 : m_view->MaxLevel());
    if (!result.isNull()) {
      renderItem.m_iconPixelOffset = {result->width() / 2, result->height() / 2};
      if (renderItem.m_featureType == TavFeatureTypes_CurrentStation ||
          renderItem.m_featureType == TavFeatureTypes_TideCurrentStation)
        renderItem.m_pointFlags = TavPointFlags_ORIENTATION_NORTH_UP;
    }
  }
  if (renderItem.m_svgSymbolIndex >= 0 && !presentation.isNull())
    result = presentation->GetIconImageFromSvg(UInt32(renderItem.m_svgSymbolIndex), float(factor), true, true);
  if (!result.isNull()) renderItem.m_iconPixelOffset = {result->width() / 2, result->height() / 2};
  if (renderItem.m_hasIcon) result = file->GetIconImage(renderItem.m_textureMapUuid, renderItem.m_iconIndex);
  if (!renderItem.m_renderImageInfo.isNull() && renderItem.m_renderImageInfo->hasImage()) {
    result = renderItem.m_renderImageInfo->image();
    renderItem.m_iconPixelOffset = {-renderItem.m_renderImageInfo->x(), -renderItem.m_renderImageInfo->y()};
  }
  if (renderItem.m_hasDepth && !result.isNull() && !presentation.isNull()) {
    TavPaintedImage composed(result->width(), result->height(), result->format());
    composed.canvas().fill(Qt::transparent);
    {
      QPainter painter(&composed.canvas());
      painter.drawImage(0, 0, *result);
      painter.translate(renderItem.m_iconPixelOffset.x, renderItem.m_iconPixelOffset.y);
      const TavSoundingTexturePtr texture = presentation->m_soundingTextureMap[renderItem.m_textureMapUuid];
      const TavDepthUnits units = options.isNull() ? TavDepthUnits_Meters : options->depthUnits();
      if (!texture.isNull() && !texture->GetImage().isNull())
        TavRenderItem::RenderDepthCells(
            painter, renderItem.m_tavDepth, units,
            [&texture](const QString& c, bool fractional) { return texture->GetTextureInfo(c, fractional); },
            *texture->GetImage(), renderItem.m_tavDepth.Meters() < 30.0 && units != 0);
    }
    renderItem.m_tavDepth = TavDepth();
    result = TavQImagePtr::create(composed.Keep());
  }
  return result;
}

QRect TavFrame::GetIconRectangle(const TavRenderItem& renderItem, QTransform tileToFrame) const
{
  const TavFilePtr file = renderItem.m_tavFile.toStrongRef();
  const TavPresentationPtr presentation = file.isNull() ? TavPresentationPtr() : file->GetPresentation();
  if (presentation.isNull() || presentation->m_iconTable.isNull() || renderItem.RenderPositionCount() == 0 ||
      renderItem.m_iconIndex < 0 || renderItem.m_iconIndex >= presentation->m_iconTable->IconCount())
    return {};
  const TextureInfoStruct icon = presentation->m_iconTable->Icon(renderItem.m_iconIndex);
  const TavRenderPosition& first = renderItem.GetRenderPositions()->front();
  const QPointF p = tileToFrame.map(QPointF(float(first.location.x), float(first.location.y)));
  return QRect(QPoint(int(std::floor(p.x())), int(std::floor(p.y() - icon.Height))),
               QPoint(int(std::ceil(p.x() + icon.Width)), int(std::ceil(p.y()))));
}

QRect TavFrame::GetIconRectangle(const TavRenderItem&) const
{
  qCDebug(tavLog) << "GetIconRectangle" << "Not Implemented." << __FILE__ << __LINE__;
  throw TavNotImplementedException("Not implemented yet!");
}

QRect TavFrame::getTextCollisionRectangle(TavPresentationPtr presentation, TavRenderAssets& renderAssets,
                                          const TavRenderItem& renderItem, QTransform tileToFrame, int padding) const
{
  return renderItem.GetTextCollisionRectangle(presentation, renderAssets, std::move(tileToFrame), padding);
}

}  // namespace TavLib
