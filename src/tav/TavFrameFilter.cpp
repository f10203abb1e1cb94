// Render items handed out for another to plot: a tile's items filtered for the view's level,
// their labels de-duplicated and de-collided against every label handed out since the frame
// was cleared, optionally with their positions in frame coordinates; and the small store of
// render items per tile id the filter reads through.
#include <QDebug>

#include <exception>

#include "TavFile.h"
#include "TavFrame.h"
#include "TavLogging.h"
#include "TavPresentation.h"
#include "TavSettings.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

bool needsDrawing(const TavRenderItem& item) { return item.m_render && item.hasContent(); }

// The icon of an item whose label was refused; nothing when text and icon go together.
void keepIconOnly(const TavRenderItem& item, TavRenderItemVector& result)
{
  if (!item.m_hasIcon || item.m_linkTextAndIcon) return;
  TavRenderItem copy(item);
  copy.m_text.clear();
  copy.m_hasText = false;
  result.push_back(std::move(copy));
}

}  // namespace

bool TavFrame::plottedItemCollides(const TavPlottedItem& item) const
{
  for (const TavPlottedItem& plotted : m_plottedItems)
    if (plotted.m_pixelLocation.intersects(item.m_pixelLocation)) return true;
  return false;
}

TavRenderItemVectorPtr TavFrame::FilterRenderItems(const TavTileId& tileId, TavFilePtr file,
                                                   TavViewOptionsPtr, TavRenderItemVectorPtr renderItems)
{
  TavRenderItemVectorPtr result(new TavRenderItemVector());
  if (renderItems.isNull() || file.isNull() || m_view.isNull()) return result;
  const TavPresentationPtr presentation = file->GetPresentation();
  const TavSettingsPtr settings = file->GetTavSettings();
  const bool uniquePerFrame = !settings.isNull() && settings->uniqueStringPerFrame();
  const bool uniquePerTile = !settings.isNull() && settings->uniqueStringPerTile();
  QHash<QString, int> tileStrings;
  const QTransform tileToFrame = m_view->TileToFrame(tileId);
  const TavRenderAssetsPtr assets = GetRenderAssets(file);
  const TavTextDefinitionTablePtr definitions = presentation.isNull() ? TavTextDefinitionTablePtr()
                                                                      : presentation->m_textDefinitionTable;
  const int level = m_view->MaxLevel();
  result->reserve(renderItems->size());
  for (const TavRenderItem& item : *renderItems) {
    if (!needsDrawing(item) || level < item.m_minLevel || (item.m_maxLevel > 0 && item.m_maxLevel < level)) continue;
    QString text;
    if (item.m_hasText) text = item.GetText(presentation);
    else if (item.m_hasEncText) text = item.m_renderTextInfo.isNull() ? QString() : item.m_renderTextInfo->text();
    else {
      result->push_back(item);
      continue;
    }
    int padding = 0;
    bool suppressed = false;
    if (item.m_textStyleIndex >= 0 && !definitions.isNull() && item.m_textStyleIndex < definitions->Count()) {
      const TavTextDefinitionStruct definition = presentation->GetTextDefinition(item.m_textStyleIndex);
      suppressed = level < definition.MinLevel || (definition.MaxLevel >= 1 && level > definition.MaxLevel) ||
                   (item.m_featureType == TavFeatureTypes_General &&
                    (definition.TextType == TavTextLayoutType_Line || definition.TextType == TavTextLayoutType_Splined));
      // The definition's outline pen, cached in the render assets.
      const QPenPtr outline = assets.isNull() ? definitions->GetOutlinePen(item.m_textStyleIndex, presentation->m_colorTable)
                                              : assets->GetTextOutlinePen(item.m_textStyleIndex);
      if (!suppressed && !outline.isNull()) padding = 1;
    }
    if (!suppressed) {
      if (item.m_hasIcon) padding += 8;
      TavPlottedItem plotted;
      plotted.m_sourceTile = tileId;
      plotted.m_featureId = item.m_featureId;
      try {
        // Items without a position or without render assets have no place to take.
        if (assets.isNull()) throw std::out_of_range("no render assets");
        plotted.m_pixelLocation = item.GetTextCollisionRectangle(presentation, *assets, tileToFrame, padding);
      } catch (const std::exception& e) {
        qCDebug(tavLog) << "TavFrame" << "FilterRenderItems" << "item left out:" << e.what();
        continue;
      }
      suppressed = plottedItemCollides(plotted) || (uniquePerFrame && m_framePlottedStrings.contains(text)) ||
                   (uniquePerTile && tileStrings.contains(text));
      if (!suppressed) {
        result->push_back(item);
        m_plottedItems.push_back(plotted);
        tileStrings.insert(text, 1);
        m_framePlottedStrings.insert(text, 1);
        continue;
      }
    }
    keepIconOnly(item, *result);
  }
  return result;
}

TavRenderItemVectorPtr TavFrame::GetFilteredRenderItems(const TavTileId& tileId, TavFilePtr file, int layer,
                                                        TavViewOptionsPtr viewOptions)
{
  return FilterRenderItems(tileId, std::move(file), std::move(viewOptions), getRenderItems(tileId, layer));
}

TavRenderItemVectorPtr TavFrame::GetFilteredRenderItemsInFrameCoordinates(TavFrameTilePtr frameTile, int layer,
                                                                         TavViewOptionsPtr viewOptions)
{
  const TavTileId id = frameTile->getFrameTileId();
  const TavRenderItemVectorPtr items =
      GetFilteredRenderItems(id, frameTile->getFile().toStrongRef(), layer, std::move(viewOptions));
  if (m_view.isNull()) return items;
  const QTransform baseTransform = m_view->TileToFrame(id);
  for (TavRenderItem& item : *items) {
    // The filter's copies: a list of positions of their own.
    item.SetRenderPositions(item.GetRenderPositions());
    for (TavRenderPosition& position : *item.GetRenderPositions()) {
      const QPointF at = baseTransform.map(QPointF(float(position.location.x), float(position.location.y)));
      position.location.x = float(at.x()) / 256.0f;
      position.location.y = float(at.y()) / 256.0f;
    }
  }
  return items;
}

void TavFrame::saveRenderItems(TavTileId tileId, int, TavRenderItemVectorPtr renderItems)
{
  if (m_renderItems.contains(tileId)) return;
  m_renderItems.insert(tileId, renderItems);
  m_cachedTileIds.enqueue(tileId);
  while (m_cachedTileIds.size() > renderItemCacheLimit) m_renderItems.remove(m_cachedTileIds.dequeue());
}

TavRenderItemVectorPtr TavFrame::getRenderItems(const TavTileId& tileId, int layer)
{
  TavRenderItemVectorPtr items;
  const auto tile = m_cachedCompositeTiles.constFind(tileId);
  if (tile != m_cachedCompositeTiles.constEnd() && !tile.value().isNull()) items = tile.value()->GetRenderItems();
  saveRenderItems(tileId, layer, items);
  return items;
}

}  // namespace TavLib
