// Text forms of a tile's render record, for logging.
#include "TileRenderInfo.h"

#include <QDebug>

#include "TavLogging.h"

namespace TavLib {

QString TileRenderInfo::ToString()
{
  if (!m_frameTile)
    return QString("No Frame Tile. Layer: %1 | Offset: %2").arg(m_layer).arg(m_blockOffset);
  return QString("Frame Tile source id: %1 | Frame tile id: %2 | Layer: %3 | Offset: %4 |")
      .arg(m_frameTile->getSourceTileIdPtr()->ToString(), m_frameTile->getFrameTileIdPtr()->ToString())
      .arg(m_layer)
      .arg(m_blockOffset);
}

void TileRenderInfo::DebugDisplay()
{
  if (!m_frameTile) {
    qCDebug(TavLib::tavLog) << "No Frame Tile. layer: " << m_layer << " offset: " << m_blockOffset;
    return;
  }
  qCDebug(TavLib::tavLog) << "Frame Tile source id: " << m_frameTile->getSourceTileIdPtr()->ToString() << "Frame tile id"
           << m_frameTile->getFrameTileIdPtr()->ToString() << "layer: " << m_layer << " offset: " << m_blockOffset;
}

}  // namespace TavLib
