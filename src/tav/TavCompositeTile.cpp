// Composite tiles: source tiles and their transforms, loading (taking or decoding each source
// tile), merging render items into the target tile, the z-order map, and both drawing forms.
#include "TavCompositeTile.h"

#include <QElapsedTimer>
#include <QVarLengthArray>

#include <algorithm>
#include <stdexcept>

#include "TavException.h"
#include "TavFile.h"
#include "TavPainterStateSaver.h"
#include "TavTileFactory.h"

namespace TavLib {

namespace {

const float NO_Z_ORDER = -100.0f;
const double TILE_UNITS = 256.0;

TavFilePtr liveFile(const QWeakPointer<TavFile>& file)
{
  TavFilePtr strong = file.toStrongRef();
  if (strong.isNull()) throw TavException("file lost");
  return strong;
}

bool inUnitSquare(double x, double y) { return 0 <= x && x <= 1 && 0 <= y && y <= 1; }

// The composite's list merged with the ENC items of its render tiles, one tile after another,
// each tile's items sorted into the list as std::stable_sort would sort the list with them
// appended. The sorts order small entries (an item's key and where it comes from), and each item
// is then copied once from its source tile straight into its place: copying the items into the
// list, then moving them about into their order, cost more than the sorts. The order is that
// of sorting the items' keys, the same comparisons in the same sequence as sorting the items
// themselves.
class EncItemMerge {
 public:
  // room for as many added items from as many tiles
  EncItemMerge(TavRenderItemVector& list, size_t items, size_t tiles) : m_list(list), m_room(list.size() + items)
  {
    m_tiles.reserve(tiles);
  }
  EncItemMerge(const EncItemMerge&) = delete;
  EncItemMerge& operator=(const EncItemMerge&) = delete;

  // The next tile's list and the mapping of its items, both held until Place; the mapping.
  const QTransform* Tile(TavRenderItemVectorPtr items, const QTransform& mapping)
  {
    m_tiles.push_back({std::move(items), mapping});
    return &m_tiles.back().mapping;
  }
  // An item to be copied in, its places mapped by mapping (null: left as they are and shared).
  // first is its first place as it will be in the list.
  void Add(const TavRenderItem& item, const TavTilePointF& first, const QTransform* mapping)
  {
    if (!m_tookHeld) takeHeld();
    TavRenderPosition at;
    at.location = first;
    m_order.push_back({TavRenderItem::ZOrderKey::Of(item, &at), m_entries.size()});
    m_entries.push_back({&item, mapping});
  }
  // The list as it stands with the items added since the last sort.
  void Sort()
  {
    std::stable_sort(m_order.begin(), m_order.end(), [](const Slot& a, const Slot& b) {
      return TavRenderItem::ZOrderKey::Less(a.key, b.key);
    });
  }
  // The items in their places: those the list held moved, the added ones copied.
  void Place()
  {
    if (m_entries.size() == m_held) return;
    TavRenderItemVector placed;
    placed.reserve(m_order.size());
    for (const Slot& slot : m_order) {
      const size_t k = slot.entry;
      if (k < m_held) {
        placed.push_back(std::move(m_list[k]));
        continue;
      }
      const Entry& from = m_entries[k];
      if (from.mapping != nullptr) placed.emplace_back(*from.item).AdjustRenderPositions(*from.mapping);
      else placed.emplace_back(*from.item, TavRenderItem::SharePositions{});
    }
    m_list.swap(placed);
  }

 private:
  // an item of the list in the making: where it comes from and how it is mapped
  struct Entry {
    const TavRenderItem* item;
    const QTransform* mapping;
  };
  // a place of the list: the key of the item there, next to it for the sort's comparisons
  struct Slot {
    TavRenderItem::ZOrderKey key;
    size_t entry;
  };
  struct SourceTile {
    TavRenderItemVectorPtr items;
    QTransform mapping;
  };
  void takeHeld()
  {
    m_tookHeld = true;
    m_held = m_list.size();
    m_entries.reserve(m_room);
    m_order.reserve(m_room);
    for (const TavRenderItem& item : m_list) {
      m_order.push_back({TavRenderItem::ZOrderKey::Of(item), m_entries.size()});
      m_entries.push_back({&item, nullptr});
    }
  }

  TavRenderItemVector& m_list;
  size_t m_room;
  bool m_tookHeld = false;
  size_t m_held = 0;
  std::vector<Entry> m_entries;  // the held items, then the added
  std::vector<Slot> m_order;     // the list's order, by index into m_entries
  QVarLengthArray<SourceTile, 4> m_tiles;  // reserved once: the mappings stay where they are
};

// The first count of the render tile's ENC items, with all their positions, also those outside
// the target tile.
void appendEncItems(EncItemMerge& merge, const TavRenderTile& renderTile, size_t count)
{
  const TavRenderItemVectorPtr items = renderTile.tile()->GetEncRenderItems();
  if (items.isNull()) return;
  bool appended = false;
  const QTransform* const mapping = merge.Tile(items, renderTile.transform());
  // the tile's own level: its places mapped by the identity, told once for the tile
  const bool identity = mapping->type() == QTransform::TxNone;
  for (size_t i = 0; i < count && i < items->size(); ++i) {
    const TavRenderItem& item = (*items)[i];
    // taken only when one of its places, mapped as AdjustRenderPositions maps it, falls inside
    // the tile; an item whose places the mapping leaves as they are (the tile's own level)
    // shares its list, which neither tile changes once pre-rendered
    bool onTile = false, moved = false;
    const TavRenderPositionVector& places = item.RenderPositions();
    TavTilePointF first{0.0, 0.0};
    for (qsizetype k = 0; k < places.size(); ++k) {
      TavRenderPosition p = places[k];
      const TavTilePointF before = p.location;
      if (identity) p.AdjustLocationByIdentity();
      else p.AdjustLocation(*mapping);
      if (k == 0) first = p.location;
      onTile = onTile || p.isOnTile();
      moved = moved || !(p.location.x == before.x && p.location.y == before.y);
    }
    if (!onTile) continue;
    merge.Add(item, first, moved ? mapping : nullptr);
    appended = true;
  }
  // a stable sort: the ordering is not a strict weak order over every set of items
  if (appended) merge.Sort();
}

}  // namespace

// What one Load gathers; kept by the tile only when the load completes.
struct TavCompositeTile::Gathered {
  std::vector<TavRenderTile> renderTiles;
  std::map<float, std::vector<TavTilePtr>> zOrders;
  TavRenderItemVector renderItems;
  Int64 loadMSecs = 0;
  Int64 decodeMSecs = 0;
};

TavCompositeTile::TavCompositeTile(const std::vector<TavFrameTilePtr>& frameTiles, TavRenderAssetsMapPtr renderAssets,
                                   Int64 loadTimeNSec, bool isLeaf)
    : TavBaseVectorTile(frameTiles.empty() ? TavTileId() : frameTiles.front()->getFrameTileId(), {}, {}, loadTimeNSec,
                        0.0, isLeaf),
      m_renderAssetsMap(renderAssets)
{
  generateSourceTiles(frameTiles);
  m_renderItems.reset(new TavRenderItemVector());
}

TavCompositeTile::TavCompositeTile(const std::vector<TavFrameTilePtr>& frameTiles, TavRenderAssetsMapPtr renderAssets,
                                   bool isLeaf)
    : TavCompositeTile(frameTiles, renderAssets, 0, isLeaf)
{
}

TavCompositeTile::~TavCompositeTile()
{
  m_tileRenderAssets.reset();
  m_zOrdersToTileMap.clear();
  m_renderTiles.clear();
  m_sourceTiles.clear();
  m_renderAssetsMap.reset();
  m_self.clear();
}

TavCompositeTilePtr TavCompositeTile::Create(const std::vector<TavFrameTilePtr>& frameTiles,
                                             TavRenderAssetsMapPtr renderAssets, Int64 loadTimeNSec, bool isLeaf)
{
  TavCompositeTilePtr tile(new TavCompositeTile(frameTiles, renderAssets, loadTimeNSec, isLeaf));
  tile->SetSelf(tile);
  return tile;
}

void TavCompositeTile::generateSourceTiles(const std::vector<TavFrameTilePtr>& frameTiles)
{
  m_sourceTiles.reserve(m_sourceTiles.size() + frameTiles.size());
  for (const TavFrameTilePtr& frameTile : frameTiles)
    m_sourceTiles.emplace_back(frameTile, frameTile->getSourceTileIdPtr()->GetTransform(m_tileId));
}

void TavCompositeTile::takeFileSettings(const TavFilePtr& file)
{
  m_tileSize = file->TileSize();
  m_presentation = file->GetPresentation();
  m_tavSettings = file->GetTavSettings();
}

bool TavCompositeTile::timingOn() const
{
  return !m_tavSettings.isNull() && m_tavSettings->displayTileId() && m_tavSettings->displayRenderTime();
}

TavRenderAssetsPtr TavCompositeTile::renderAssetsOf(const TavFilePtr& file) const
{
  if (m_renderAssetsMap.isNull()) throw std::out_of_range("map::at");
  return m_renderAssetsMap->at(file);
}

void TavCompositeTile::Load(TavTileOptions loadOptions)
{
  m_objects.clear();
  Gathered gathered;
  if (m_sourceTiles.size() == 1) loadSingle(gathered, loadOptions);
  else loadSeveral(gathered, loadOptions);
  keep(gathered);
  m_loaded = true;
}

// The single source hands its frame tile the tile also when the frame tile held it already.
void TavCompositeTile::loadSingle(Gathered& gathered, TavTileOptions loadOptions)
{
  const TavSourceTile& source = m_sourceTiles.front();
  const TavFrameTilePtr frameTile = source.sourceTile();
  const TavFilePtr file = liveFile(frameTile->getFile());
  takeFileSettings(file);
  m_productFamily = file->ProductFamily();
  const bool timing = timingOn();
  TavTilePtr tile;
  if (!frameTile->sourceTileLoaded()) {
    QElapsedTimer timer;
    if (timing) timer.start();
    const TavBlockPtr block = file->GetBlock(frameTile->getOffset(), TavBlockId_ANY);
    if (timing) gathered.loadMSecs = timer.restart();
    tile = TavTileFactory::Create(frameTile->getSourceTileId(), frameTile->layer(), block, file, renderAssetsOf(file),
                                  gathered.loadMSecs, true, loadOptions);
    if (timing) gathered.decodeMSecs = timer.elapsed();
  } else {
    tile = frameTile->getTile();
  }
  if (tile.isNull()) return;
  addRenderTile(gathered, tile, source);
  frameTile->setTile(tile);
}

void TavCompositeTile::loadSeveral(Gathered& gathered, TavTileOptions loadOptions)
{
  bool timing = false;
  for (size_t i = 0; i < m_sourceTiles.size(); ++i) {
    const TavFrameTilePtr frameTile = m_sourceTiles[i].sourceTile();
    const TavFilePtr file = liveFile(frameTile->getFile());
    if (i == 0) {
      takeFileSettings(file);
      timing = timingOn();
    }
    TavTilePtr tile;
    if (frameTile->sourceTileLoaded()) {
      tile = frameTile->getTile();
    } else {
      QElapsedTimer timer;
      if (timing) timer.start();
      const TavBlockPtr block = file->GetBlock(frameTile->getOffset(frameTile->layer()), TavBlockId_ANY);
      if (timing) gathered.loadMSecs += timer.restart();
      tile = TavTileFactory::Create(frameTile->getSourceTileId(), frameTile->layer(), block, file, renderAssetsOf(file),
                                    0, true, loadOptions);
      if (timing) gathered.decodeMSecs += timer.elapsed();
      frameTile->setTile(tile);
    }
    if (!tile.isNull()) addRenderTile(gathered, tile, m_sourceTiles[i]);
  }
}

void TavCompositeTile::addRenderTile(Gathered& gathered, const TavTilePtr& tile, const TavSourceTile& source)
{
  gathered.renderTiles.emplace_back(tile, source.transform());
  adjustRenderItemPositions(tile, source.sourceTile()->getSourceTileIdPtr(), gathered.renderItems);
  generateZOrderTileMap(tile, gathered.zOrders);
}

// Positions that land outside the target tile are dropped, and an item left without any.
void TavCompositeTile::adjustRenderItemPositions(const TavTilePtr& tile, const TileIdPtr& sourceTileId,
                                                 TavRenderItemVector& into)
{
  const QTransform transform = sourceTileId->GetTransform(m_tileId);
  const bool same = m_tileId == *sourceTileId;
  const TavRenderItemVectorPtr items = tile->GetRenderItems();
  if (items.isNull()) return;
  into.reserve(into.size() + items->size());
  for (const TavRenderItem& item : *items) {
    TavRenderItem copy(item);
    copy.ClearRenderPositions();
    for (const TavRenderPosition& position : *item.GetRenderPositions()) {
      QPointF at(position.location.x, position.location.y);
      if (!same) {
        at = transform.map(at);
        at = QPointF(float(at.x()), float(at.y()));
      }
      if (inUnitSquare(at.x(), at.y())) copy.AddRenderPosition({{at.x(), at.y()}, position.angle});
    }
    if (!copy.GetRenderPositions()->empty()) into.push_back(std::move(copy));
  }
}

// Each z-order of the tile once, in ascending order. Opaque tiles do not hide the z-orders
// below them: every recorded z-order lies above the drawing bound of -100.
void TavCompositeTile::generateZOrderTileMap(const TavTilePtr& tile, std::map<float, std::vector<TavTilePtr>>& into)
{
  float current = NO_Z_ORDER;
  float next = float(tile->GetNextObjectZOrder(double(NO_Z_ORDER)));
  while (next > current) {
    current = next;
    into[current].push_back(tile);
    next = float(tile->GetNextObjectZOrder(double(current)));
  }
}

void TavCompositeTile::keep(Gathered& gathered)
{
  m_renderTiles.insert(m_renderTiles.end(), gathered.renderTiles.begin(), gathered.renderTiles.end());
  for (auto& [z, tiles] : gathered.zOrders) {
    std::vector<TavTilePtr>& entry = m_zOrdersToTileMap[z];
    entry.insert(entry.end(), tiles.begin(), tiles.end());
  }
  if (m_renderItems.isNull()) m_renderItems.reset(new TavRenderItemVector());
  m_renderItems->reserve(m_renderItems->size() + gathered.renderItems.size());
  for (TavRenderItem& item : gathered.renderItems) m_renderItems->push_back(std::move(item));
  m_loadMSecs = gathered.loadMSecs;
  m_decodeMSecs = gathered.decodeMSecs;
}

bool TavCompositeTile::verifyChild(const TavTileId& targetTileId)
{
  if (m_tileId.isChild(targetTileId)) return true;
  for (const TavSourceTile& source : m_sourceTiles)
    if (source.sourceTile()->getSourceTileId().isChild(targetTileId)) return true;
  return false;
}

// A tile never loaded has no settings and draws nothing.
void TavCompositeTile::Render(QPainter& painter, int targetTileLevel, double scaleFactor, bool debug, bool hideTileId,
                              bool directRender, QTransform transform)
{
  if (m_tavSettings.isNull()) return;
  TavPainterStateSaver saver(painter);
  if (debug) renderBackgroundTestPattern(painter, scaleFactor);
  else renderBackground(painter, scaleFactor);
  if (m_tavSettings->antiAlias()) painter.setRenderHint(QPainter::Antialiasing, true);
  const QTransform unitSquare = painter.transform();
  QTransform tileUnits = unitSquare;
  tileUnits.scale(1.0 / TILE_UNITS, 1.0 / TILE_UNITS);
  painter.setTransform(tileUnits);
  for (const auto& [z, tiles] : m_zOrdersToTileMap) {
    if (z < m_minimumZOrder) continue;
    for (const TavTilePtr& tile : tiles) tile->RenderZOrder(painter, targetTileLevel, scaleFactor, double(z), directRender, transform);
  }
  painter.setTransform(unitSquare);
  displayTileInfo(painter, scaleFactor, m_tileId, hideTileId);
  if (m_tavSettings->drawBoundaryPen()) renderTileBoundary(painter, scaleFactor);
}

void TavCompositeTile::Render(QPainter& painter, double scaleFactor, const TavTileId& targetTileId, bool debug,
                              bool hideTileId, bool directRender, QTransform)
{
  if (!verifyChild(targetTileId)) throw TavException("Target tile is not a child of this tile!");
  if (!m_loaded) {
    if (!m_presentation.isNull()) renderBackground(painter, scaleFactor);
  } else {
    if (!m_tavSettings.isNull() && m_tavSettings->antiAlias()) painter.setRenderHint(QPainter::Antialiasing, true);
    for (const TavRenderTile& renderTile : m_renderTiles) {
      renderTile.tile()->SetTavTileRenderAssets(m_tileRenderAssets);
      renderTile.tile()->Render(painter, scaleFactor, targetTileId, debug, true, directRender, renderTile.transform());
    }
  }
  displayTileInfo(painter, scaleFactor, m_tileId, hideTileId);
  if (!m_tavSettings.isNull() && m_tavSettings->drawBoundaryPen()) renderTileBoundary(painter, scaleFactor);
}

// Every render tile is pre-rendered before any items are taken; each takes the ENC items its
// tile held after its own pre-render (a tile only ever adds items), as it would have taken them
// right after it.
void TavCompositeTile::PreRender(const TavTileId& targetTileId, double scaleFactor)
{
  if (!m_loaded) Load(TavTileOptions(TavTileOptions_RenderItems | TavTileOptions_FilterObjects));
  std::vector<size_t> counts;
  counts.reserve(m_renderTiles.size());
  size_t total = 0;
  for (const TavRenderTile& renderTile : m_renderTiles) {
    renderTile.tile()->PreRender(targetTileId, scaleFactor);
    const TavRenderItemVectorPtr items = renderTile.tile()->GetEncRenderItems();
    counts.push_back(items.isNull() ? 0 : items->size());
    total += counts.back();
  }
  EncItemMerge merge(*m_renderItems, total, m_renderTiles.size());
  for (size_t i = 0; i < m_renderTiles.size(); ++i) appendEncItems(merge, m_renderTiles[i], counts[i]);
  merge.Place();
}

TavRenderItemVectorPtr TavCompositeTile::GetRenderItems()
{
  if (!m_loaded) Load(TavTileOptions_RenderItems);
  return m_renderItems;
}

TavRenderItemVectorPtr TavCompositeTile::GetRenderItems(TileIdPtr tileId)
{
  if (!m_loaded) Load(TavTileOptions_RenderItems);
  TavRenderItemVectorPtr result(new TavRenderItemVector());
  for (const TavRenderTile& renderTile : m_renderTiles) {
    const TavRenderItemVectorPtr items = renderTile.tile()->GetRenderItems(tileId);
    if (!items.isNull()) result->insert(result->end(), items->begin(), items->end());
  }
  return result;
}

void TavCompositeTile::RenderZOrder(QPainter&, int, double, double, bool, QTransform)
{
  throw TavNotImplementedException("TavCompositeTile::RenderZOrder not implemented yet");
}

void TavCompositeTile::RenderZOrder(QPainter&, double, double, const TavTileId&, bool, QTransform)
{
  throw TavNotImplementedException("TavCompositeTile::RenderZOrder not implemented yet");
}

void TavCompositeTile::AddEncRenderItem(TavRenderItem&& item, const TavFeaturePtr&)
{
  if (m_renderItems.isNull()) m_renderItems.reset(new TavRenderItemVector());
  m_renderItems->push_back(std::move(item));
  std::stable_sort(m_renderItems->begin(), m_renderItems->end(), TavRenderItem::SortByGrouping);
}

}  // namespace TavLib
