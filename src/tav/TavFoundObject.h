// One object an object search found: the object, its point nearest the search centre (root
// coordinates), the tile it was found in (possibly a neighbouring world copy's column), its
// chart file (weakly), the indices of that point, its squared distance and its icon for lists.
#pragma once

#include <QPointF>
#include <QSharedPointer>
#include <QWeakPointer>

#include "TavQtPointers.h"
#include "TavTileId.h"
#include "TavTypes.h"
#include "TavVectorObject.h"

namespace TavLib {

class TavFile;
using TavFileWeakPtr = QWeakPointer<TavFile>;

class TavFilterableObjectInterface {
 public:
  virtual ~TavFilterableObjectInterface() = default;
};

class TavFoundObject : public TavFilterableObjectInterface {
 public:
  TavFoundObject(TavVectorObject obj, int layer, QPointF location, double distanceSqr, TavTileId tileId,
                 TavFileWeakPtr file, TavQImagePtr icon, Int32 vertexIndex, Int32 chainIndex, Int32 ringIndex);

  Int32 VertexIndex() const { return m_vertexIndex; }
  Int32 ChainIndex() const { return m_chainIndex; }
  Int32 RingIndex() const { return m_ringIndex; }
  TavQImagePtr Icon() const { return m_icon; }
  QPointF Location() const { return m_location; }
  TavTileId TileId() const { return m_tileId; }
  int TileLevel() const { return m_tileId.GetLevel(); }
  int Layer() const { return m_layer; }
  TavFileWeakPtr TavFile() const { return m_tavFile; }
  double DistanceSqr() const { return m_distanceSqr; }
  const TavVectorObject& VectorObject() const { return m_vectorObject; }
  TavVectorObject& VectorObject() { return m_vectorObject; }

  void SetPosition(TavTileId tileId, QPointF location)
  {
    m_tileId = tileId;
    m_location = location;
  }
  void SetGeometryIndices(Int32 vertexIndex, Int32 chainIndex, Int32 ringIndex)
  {
    m_vertexIndex = vertexIndex;
    m_chainIndex = chainIndex;
    m_ringIndex = ringIndex;
  }

 private:
  QPointF m_location;
  TavTileId m_tileId;
  int m_layer;
  TavFileWeakPtr m_tavFile;
  Int32 m_vertexIndex;
  Int32 m_chainIndex;
  Int32 m_ringIndex;
  TavQImagePtr m_icon;
  double m_distanceSqr;
  TavVectorObject m_vectorObject;
};

using FoundObjectPtr = QSharedPointer<TavFoundObject>;

inline bool foundObjectsByDistance(const FoundObjectPtr& a, const FoundObjectPtr& b)
{
  return a->DistanceSqr() < b->DistanceSqr();
}

}  // namespace TavLib
