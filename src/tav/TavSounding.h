// A spot sounding of a vector tile: its position in tile units and its depth.
#pragma once

#include "TavDepth.h"
#include "VectorTileHeaderStruct.h"

#include <QBuffer>
#include <QPointF>
#include <QSharedPointer>

namespace TavLib {

class TavSounding {
 public:
  TavSounding(QPointF position, TavDepth depth) : m_position(position), m_depth(depth) {}
  // Reads one sounding record at the buffer's position, sized by the tile's vertex encoding.
  // Throws TavNotImplementedException "Unsupported vertex encoding", TavException "Unable to
  // decode Sounding8/16/32" for a cut record and "Error reading Sounding" for a closed buffer.
  TavSounding(QSharedPointer<QBuffer> buffer, const VectorTileHeaderStruct& header, float range);

  bool Read(QSharedPointer<QBuffer> buffer, const VectorTileHeaderStruct& header, float range);
  void Read8(QSharedPointer<QBuffer> buffer, float range);
  void Read16(QSharedPointer<QBuffer> buffer, float range);
  void Read32(QSharedPointer<QBuffer> buffer, float range);

  QPointF m_position;
  TavDepth m_depth;
};

}  // namespace TavLib
