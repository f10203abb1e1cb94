// Render timings of tiles: the five timings of one tile, and a bounded store that keeps the
// slowest (or the fastest) tiles seen, ordered by render time, and prints them.
#pragma once

#include <QHash>
#include <QSharedPointer>
#include <QString>

#include <vector>

#include "TavTileId.h"
#include "TavTypes.h"

namespace TavLib {

// Milliseconds spent loading, decoding and rendering one tile, and rendering its render items
// and its texts.
class TilePerformanceMetrics {
 public:
  TilePerformanceMetrics() = default;
  TilePerformanceMetrics(Int64 loadMSec, Int64 decodeMSec, Int64 renderMSec, Int64 renderItemMSec,
                         Int64 textRenderMSec)
      : m_loadMSec(loadMSec), m_decodeMSec(decodeMSec), m_renderMSec(renderMSec), m_renderItemMSec(renderItemMSec),
        m_textRenderMSec(textRenderMSec)
  {
  }

  Int64 loadMSec() const { return m_loadMSec; }
  void setLoadMSec(Int64 v) { m_loadMSec = v; }
  Int64 decodeMSec() const { return m_decodeMSec; }
  void setDecodeMSec(Int64 v) { m_decodeMSec = v; }
  Int64 renderMSec() const { return m_renderMSec; }
  void setRenderMSec(Int64 v) { m_renderMSec = v; }
  Int64 renderItemMSec() const { return m_renderItemMSec; }
  void setRenderItemMSec(Int64 v) { m_renderItemMSec = v; }
  Int64 textRenderMSec() const { return m_textRenderMSec; }
  void setTextRenderMSec(Int64 v) { m_textRenderMSec = v; }

  // "load 1 ms, decode 2 ms, ..."; and the five numbers tab-separated in the same order.
  QString ToString() const;
  QString ToStringTSV() const;

 private:
  Int64 m_loadMSec = 0;
  Int64 m_decodeMSec = 0;
  Int64 m_renderMSec = 0;
  Int64 m_renderItemMSec = 0;
  Int64 m_textRenderMSec = 0;
};
using TilePerformanceMetricPtr = QSharedPointer<TilePerformanceMetrics>;

class TileRenderPerformanceItem {
 public:
  TileRenderPerformanceItem(TavTileId tileId, TilePerformanceMetricPtr metrics)
      : m_tileId(tileId), m_tilePerformanceMetrics(std::move(metrics))
  {
  }
  Int64 renderTime() const { return m_tilePerformanceMetrics->renderMSec(); }
  static bool lessComparer(const QSharedPointer<TileRenderPerformanceItem>& a,
                           const QSharedPointer<TileRenderPerformanceItem>& b)
  {
    return a->renderTime() < b->renderTime();
  }
  static bool greaterComparer(const QSharedPointer<TileRenderPerformanceItem>& a,
                              const QSharedPointer<TileRenderPerformanceItem>& b)
  {
    return a->renderTime() > b->renderTime();
  }

  TavTileId m_tileId;
  TilePerformanceMetricPtr m_tilePerformanceMetrics;
};

class TileRenderPerformanceStore {
 public:
  // worstToBest: slowest first, dropping the fastest when full; otherwise fastest first,
  // dropping the fastest as well. A limit below 1 keeps nothing.
  TileRenderPerformanceStore(int limit, bool worstToBest) : m_limit(limit), m_worstToBest(worstToBest) {}

  // False for a tile already kept (its metrics stay) or a limit below 1. A full store drops its
  // fastest tile first, whatever the new tile's time.
  bool add(TavTileId tileId, TilePerformanceMetricPtr performanceMetrics);
  // One debug line a tile in the stored order: the tile id in double quotes, a blank, the
  // render milliseconds, a blank.
  void printOrdered() const;
  const std::vector<QSharedPointer<TileRenderPerformanceItem>>& ordered() const { return m_orderedStore; }

 private:
  int m_limit;
  bool m_worstToBest;
  QHash<TavTileId, QSharedPointer<TilePerformanceMetrics>> m_store;
  std::vector<QSharedPointer<TileRenderPerformanceItem>> m_orderedStore;
};

}  // namespace TavLib
