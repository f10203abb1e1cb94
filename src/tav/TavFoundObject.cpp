#include "TavFoundObject.h"

namespace TavLib {

TavFoundObject::TavFoundObject(TavVectorObject obj, int layer, QPointF location, double distanceSqr, TavTileId tileId,
                               TavFileWeakPtr file, TavQImagePtr icon, Int32 vertexIndex, Int32 chainIndex,
                               Int32 ringIndex)
    : m_location(location), m_tileId(tileId), m_layer(layer), m_tavFile(std::move(file)), m_vertexIndex(vertexIndex),
      m_chainIndex(chainIndex), m_ringIndex(ringIndex), m_icon(std::move(icon)), m_distanceSqr(distanceSqr),
      m_vectorObject(std::move(obj))
{
}

}  // namespace TavLib
