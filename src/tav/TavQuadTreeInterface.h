// A chart file's tile quad tree as the engine uses it: the node of a tile id, the nodes under a
// point, and the frame tiles or nodes a view needs, nearest to the view centre first.
#pragma once

#include "TavFrameTileInterface.h"
#include "TavPoints.h"
#include "TavQuadTreeNodeInterface.h"
#include "TavTileFilterInterface.h"

#include <QSharedPointer>
#include <QVector>

#include <vector>

namespace TavLib {

class TavQuadTreeInterface {
 public:
  // The deepest existing node on the path to tileId; never null.
  virtual TavQuadTreeNodePtr getNode(TavTileId& tileId) = 0;
  // The last node on that path before a missing child or one without the layer; null when the
  // root lacks the layer.
  virtual TavQuadTreeNodePtr getNode(TavTileId tileId, int layer) = 0;
  virtual TavQuadTreeNodePtr getLeafNode(TavTilePointF location, int layer) = 0;
  virtual QVector<TavQuadTreeNodePtr> getNodesToLeaf(TavTilePointF location, int layer) = 0;
  virtual std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr tileFilter, int layerId, TavTileId& root) = 0;
  virtual std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr tileFilter, int layerId) = 0;
  virtual std::vector<TavQuadTreeNodePtr> GetNodes(TavTileFilterPtr tileFilter, int layerId, TavTileId& root) = 0;
  virtual ~TavQuadTreeInterface() = default;
};

using TavQuadTreePtr = QSharedPointer<TavQuadTreeInterface>;

}  // namespace TavLib
