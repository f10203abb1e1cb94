// Placing render items: a tile's angled texts plotted into the tile while it is drawn, and
// after a frame the render items of all drawn tiles over the frame, merged across tiles in
// ascending z-order, each tile's labels and icons clear of each other.
#include <QDebug>
#include <QPainter>

#include <cmath>
#include <exception>

#include "TavFile.h"
#include "TavFrame.h"
#include "TavLogging.h"
#include "TavPresentation.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

// Asks the processor to bring the lines of size bytes from at into its caches.
void prefetchBytes(const void* at, size_t size)
{
  const char* const bytes = static_cast<const char*>(at);
  for (size_t i = 0; i < size; i += 64) __builtin_prefetch(bytes + i);
  __builtin_prefetch(bytes + size - 1);
}

bool plotNeedsDrawing(const TavRenderItem& item) { return item.m_render && item.hasContent(); }

bool isAngledText(const TavRenderItem& item, const TavPresentationPtr& presentation)
{
  if (!item.m_hasText || item.m_textStyleIndex < 0 || presentation.isNull()) return false;
  const TavTextDefinitionTablePtr table = presentation->m_textDefinitionTable;
  if (table.isNull() || table->Count() <= item.m_textStyleIndex) return false;
  const TavTextLayoutType type = presentation->GetTextDefinition(item.m_textStyleIndex).TextType;
  return type == TavTextLayoutType_Line || type == TavTextLayoutType_Splined;
}

// One tile's items in the merge: the list, the next item, where the tile lies in the frame,
// and its checkers.
struct TileRun {
  TavRenderItemVectorPtr items;
  size_t next = 0;
  QTransform transform;
  TavOverlapCheckCallbackPtr rotated;
  TavOverlapCheckCallbackPtr aligned;
};

// What the items of one file are drawn with and at: found once for a run of items of the same
// file, not looked up for each.
struct FileDrawing {
  TavFileWeakPtr weak;
  bool known = false;
  TavFilePtr file;
  TavPresentationPtr presentation;
  TavRenderAssetsPtr assets;
  float symbolScale = 1.0f;
  float textScale = 1.0f;
  TavDepthUnits units = TavDepthUnits_Meters;
};

// Makes `drawing` what the items of `weak` are drawn with, unless it holds that already; false
// when they cannot be drawn: the file gone, or its look-up failed (logged once for the run, as
// each of its items would fail the same way).
template <class AssetsOf>
bool findDrawing(FileDrawing& drawing, const TavFileWeakPtr& weak, AssetsOf assetsOf)
{
  if (drawing.known && drawing.weak == weak) return !drawing.file.isNull();
  drawing = FileDrawing();
  drawing.weak = weak;
  drawing.known = true;
  drawing.file = weak.toStrongRef();
  if (drawing.file.isNull()) return false;
  try {
    drawing.presentation = drawing.file->GetPresentation();
    drawing.assets = assetsOf(drawing.file);
    const TavViewOptionsPtr options = drawing.assets.isNull() ? TavViewOptionsPtr() : drawing.assets->viewOptions();
    drawing.symbolScale = TavRenderItem::DrawScale(drawing.presentation, options, false);
    drawing.textScale = TavRenderItem::DrawScale(drawing.presentation, options, true);
    drawing.units = options.isNull() ? TavDepthUnits_Meters : options->depthUnits();
  } catch (const std::exception& e) {
    qCDebug(tavLog) << "TavFrame" << "render items of a file not drawn:" << e.what();
    drawing.file.reset();
  }
  return !drawing.file.isNull();
}

}  // namespace

TavRenderItemVectorPtr TavFrame::plotTextItems(QPainter& painter, TileIdPtr tileId, TavViewOptionsPtr,
                                               TavTilePtr tile, TavFilePtr file)
{
  const TavPresentationPtr presentation = file.isNull() ? TavPresentationPtr() : file->GetPresentation();
  const TavRenderItemVectorPtr items = tile->GetRenderItems(tileId);
  if (items.isNull()) return items;
  TavRenderItemVectorPtr result(new TavRenderItemVector());
  result->reserve(items->size());
  const QTransform coordinateTransform = QTransform().scale(m_tileSize, m_tileSize);
  const TavOverlapCheckCallbackPtr checker(new RotatedRectangleOverlapChecker(QRectF(0, 0, m_tileSize, m_tileSize)));
  const TavRenderAssetsPtr assets = GetRenderAssets(file);
  const int maxLevel = m_view->MaxLevel();
  const auto assetsOf = [this](const TavFilePtr& f) { return GetRenderAssets(f); };
  FileDrawing drawing;
  painter.save();
  const TavRenderItem::PassPainter pass(painter);
  for (auto it = items->rbegin(); it != items->rend(); ++it) {
    TavRenderItem& item = *it;
    if (item.m_minLevel > maxLevel || !plotNeedsDrawing(item)) continue;
    result->push_back(item);
    if (!isAngledText(item, presentation)) continue;
    // a composite tile's items come from the files of its layers
    if (!assets.isNull() && findDrawing(drawing, item.m_tavFile, assetsOf) && !drawing.assets.isNull() &&
        item.RenderPositionCount() != 0) {
      try {
        item.Render(painter, coordinateTransform, drawing.presentation, drawing.assets, maxLevel, 0.0, checker, pass);
      } catch (const std::exception& e) {
        renderItemFailed(item, e);
      }
    }
    item.m_render = false;
  }
  painter.restore();
  return result;
}

void TavFrame::renderItemFailed(const TavRenderItem& item, const std::exception& e)
{
  if (m_failedItems.contains(item.GetUniqueId())) return;
  m_failedItems.insert(item.GetUniqueId());
  qCDebug(tavLog) << "TavFrame" << "render item" << item.GetUniqueId() << "not drawn:" << e.what();
}

void TavFrame::RenderRenderItems(QPainter& painter, TavViewOptionsPtr, const QVector<TavTilePtr>& tiles,
                                 QUuid)
{
  try {
    std::vector<TileRun> runs;
    float zOrder = -100.0f;
    bool first = true;
    const double rotation = m_view->GetRotation();
    const int maxLevel = m_view->MaxLevel();
    for (const TavTilePtr& tile : tiles) {
      if (tile.isNull()) continue;
      const TavRenderItemVectorPtr items = tile->GetRenderItems();
      if (items.isNull() || items->empty()) continue;
      const float head = items->front().m_zOrder;
      if (first || head < zOrder) zOrder = head;
      first = false;
      QTransform transform = m_view->TileToFrame(tile->TileId());
      transform.rotateRadians(-2.0 * rotation);
      const QRectF box = transform.mapRect(QRectF(0, 0, 1, 1));
      runs.push_back({items, 0, transform, TavOverlapCheckCallbackPtr(new RotatedRectangleOverlapChecker(box)),
                      TavOverlapCheckCallbackPtr(new RectangleOverlapChecker(box))});
    }
    bool zOrderChange = false;
    float nextZOrder = zOrder;
    FileDrawing drawing;
    const auto assetsOf = [this](const TavFilePtr& f) { return GetRenderAssets(f); };
    const TavRenderItem::PassPainter pass(painter);
    size_t i = runs.empty() ? 0 : runs.size() - 1;
    while (!runs.empty()) {
      TileRun& run = runs[i];
      const TavRenderItemVector& items = *run.items;
      while (run.next < items.size()) {
        TavRenderItem& item = (*run.items)[run.next];
        // the items a few on brought into the caches, which the frame's pass over thousands of
        // items otherwise waits on at each of them: their own bytes, then the records they point
        // to, then what those point to (the pixels are the same)
        if (run.next + 16 < items.size()) prefetchBytes(&items[run.next + 16], sizeof(TavRenderItem));
        if (run.next + 8 < items.size()) items[run.next + 8].Prefetch(false);
        if (run.next + 4 < items.size()) items[run.next + 4].Prefetch(true);
        const float z = item.m_zOrder;
        // A list out of order or a z-order that is not a number: drawn now, so the merge ends.
        if (z != zOrder && !std::isnan(z) && z > zOrder) {
          if (!zOrderChange || z < nextZOrder) {
            nextZOrder = z;
            zOrderChange = true;
          }
          break;
        }
        if (!findDrawing(drawing, item.m_tavFile, assetsOf)) {
          ++run.next;
          continue;
        }
        // an item whose last drawing showed it cannot reach the page from where it stands now is
        // passed over without what it draws being looked up
        if (item.m_drawReach.pixels >= 0.0f &&
            item.MissesDevice(pass, run.transform, drawing.symbolScale, drawing.textScale, drawing.units,
                              drawing.presentation.data())) {
          ++run.next;
          continue;
        }
        // the tile pass has drawn the angled texts; only what needs drawing at the level is drawn,
        // without a whole save and restore around it: Render changes the painter only at its
        // places, each under a saver of the transform, pen, brush, font and hints, and a clip
        // under its own
        if (!item.IsAngledText(drawing.presentation) && !drawing.assets.isNull() && item.RenderPositionCount() != 0 &&
            item.NeedsRendering(maxLevel)) {
          try {
            item.Render(painter, run.transform, drawing.presentation, drawing.assets, maxLevel, rotation, run.aligned,
                        pass);
          } catch (const std::exception& e) {
            renderItemFailed(item, e);
          }
        }
        ++run.next;
      }
      if (run.next >= items.size()) runs.erase(runs.begin() + std::ptrdiff_t(i));
      if (i == 0) {
        if (zOrderChange && zOrder < nextZOrder) zOrder = nextZOrder;
        zOrderChange = false;
        i = runs.empty() ? 0 : runs.size() - 1;
      } else {
        --i;
      }
    }
  } catch (const std::exception& e) {
    qCDebug(tavLog) << "TavFrame" << "RenderRenderItems" << "stopped:" << e.what();
  }
}

}  // namespace TavLib
