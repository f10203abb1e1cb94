// Tile render timings and the store of the slowest tiles.
#include "TileRenderPerformanceStore.h"

#include <algorithm>

#include "TavLogging.h"

namespace TavLib {

QString TilePerformanceMetrics::ToString() const
{
  return QStringLiteral("load %1 ms, decode %2 ms, render %3 ms, render items %4 ms, texts %5 ms")
      .arg(m_loadMSec)
      .arg(m_decodeMSec)
      .arg(m_renderMSec)
      .arg(m_renderItemMSec)
      .arg(m_textRenderMSec);
}

QString TilePerformanceMetrics::ToStringTSV() const
{
  return QStringLiteral("%1\t%2\t%3\t%4\t%5")
      .arg(m_loadMSec)
      .arg(m_decodeMSec)
      .arg(m_renderMSec)
      .arg(m_renderItemMSec)
      .arg(m_textRenderMSec);
}

bool TileRenderPerformanceStore::add(TavTileId tileId, TilePerformanceMetricPtr performanceMetrics)
{
  if (m_limit < 1 || m_store.contains(tileId) || performanceMetrics.isNull()) return false;
  if (int(m_store.size()) >= m_limit) {
    // the fastest: last when slowest first, first when fastest first
    const auto fastest = m_worstToBest ? m_orderedStore.end() - 1 : m_orderedStore.begin();
    m_store.remove((*fastest)->m_tileId);
    m_orderedStore.erase(fastest);
  }
  m_store.insert(tileId, performanceMetrics);
  m_orderedStore.push_back(QSharedPointer<TileRenderPerformanceItem>::create(tileId, performanceMetrics));
  std::sort(m_orderedStore.begin(), m_orderedStore.end(),
            m_worstToBest ? TileRenderPerformanceItem::greaterComparer : TileRenderPerformanceItem::lessComparer);
  return true;
}

void TileRenderPerformanceStore::printOrdered() const
{
  for (const QSharedPointer<TileRenderPerformanceItem>& item : m_orderedStore) {
    const QString line = QStringLiteral("\"%1\" %2 ").arg(item->m_tileId.ToString()).arg(item->renderTime());
    qCDebug(TavLib::tavLog, "%s", qPrintable(line));
  }
}

}  // namespace TavLib
