// The icon picture of a render item for lists of query results.
#include <QPainter>

#include "TavPaintedImage.h"
#include "TavPresentation.h"
#include "TavRenderAssets.h"
#include "TavRenderItem.h"
#include "TavRenderItemSources.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

// Builds one picture for an item by letting later sources replace earlier ones: station figure,
// SVG symbol, icon from the item's file, then its own image. The depth digits go on last, around
// the pixel offset held in the item. The call changes the item, which keeps a looked-up symbol
// index and gives up its depth once that is painted in.
TavPixelPoint centreOf(const QImage& image) { return TavPixelPoint{image.width() / 2, image.height() / 2}; }

}  // namespace

TavQImagePtr TavRenderItem::GetIcon(const TavRenderAssetsPtr& renderAssets, double mapRotation, int maxLevel)
{
  if (renderAssets.isNull() || renderAssets->presentation().isNull()) return {};
  const TavPresentationPtr presentation = renderAssets->presentation();
  const TavViewOptionsPtr options = renderAssets->viewOptions();
  TavRenderItemSources& sources = TavRenderItemSources::instance();
  TavQImagePtr result;
  if (m_tideStationId >= 0) {
    result = RenderTideCurrentStation(renderAssets, *this, options, mapRotation, maxLevel);
    if (result) m_iconPixelOffset = centreOf(*result);
  }
  float scale = 1.0f;
  if (!(m_hasText || m_hasEncText || m_linkTextAndIcon || m_hasDepth))
    scale = options.isNull() ? 1.0f : options->symbolScaleFactor();
  else if ((presentation->themeType() & TavThemeType_Text) == 0)
    scale = options.isNull() ? 1.0f : options->textScaleFactor();
  // The name is looked up only while no index is held, whereas Render looks it up on every call.
  if (m_svgSymbolIndex < 0 && !m_vectorSymbolName.isEmpty())
    m_svgSymbolIndex = presentation->GetSvgVectorSymbol(m_vectorSymbolName);
  if (m_svgSymbolIndex >= 0 && sources.svgIcon) {
    if (TavQImagePtr svg = sources.svgIcon(presentation, UInt32(m_svgSymbolIndex), scale, true, false)) {
      result = svg;
      m_iconPixelOffset = centreOf(*result);
    }
  }
  // The item holds its file weakly; once the file is gone, the icon step is skipped and any
  // earlier picture stands.
  const TavFilePtr file = m_tavFile.toStrongRef();
  if (m_hasIcon && !file.isNull() && sources.icon) {
    TextureInfoStruct placement;
    if (TavQImagePtr icon = sources.icon(file, m_textureMapUuid, m_iconIndex, placement)) result = icon;
  }
  if (m_hasImage && !m_renderImageInfo.isNull() && m_renderImageInfo->hasImage()) {
    result = m_renderImageInfo->image();
    // The image's x and y run from anchor to corner, so negating them gives the anchor inside the
    // picture: x = -12 puts it 12 pixels in.
    m_iconPixelOffset = TavPixelPoint{-m_renderImageInfo->x(), -m_renderImageInfo->y()};
  }
  if (m_hasDepth && m_tavDepth.IsValid() && result && !result->isNull()) {
    // the depth written over the picture once; the item then holds no depth to write again
    TavPaintedImage composed(result->width(), result->height(), result->format());
    composed.canvas().fill(Qt::transparent);
    QPainter painter(&composed.canvas());
    painter.drawImage(QPointF(0, 0), *result);
    // RenderDepthCells centres the digits on the painter's origin, hence the move to the offset.
    painter.translate(m_iconPixelOffset.x, m_iconPixelOffset.y);
    const TavDepthUnits units = options.isNull() ? TavDepthUnits_Meters : options->depthUnits();
    const TavDigitTexture texture =
        sources.soundingTexture ? sources.soundingTexture(presentation, m_textureMapUuid) : TavDigitTexture();
    // The fractional digit is asked for below 30 metres and never in feet: 12.4 m gets one, 30.0 m
    // does not.
    RenderDepthCells(painter, m_tavDepth, units, texture.cell, texture.image,
                     m_tavDepth.Meters() < 30.0 && units != TavDepthUnits_Feet);
    painter.end();
    SetDepth(TavDepth());
    result = TavQImagePtr::create(composed.Keep());
  }
  return result;
}

}  // namespace TavLib
