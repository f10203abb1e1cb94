// The quad tree of chart files that index their tiles with TavBlockId_TileIndex blocks. It
// records the source, the root index block's offset and the chart file; it reads nothing yet and
// answers every query with no node and no frame tile.
#pragma once

#include <QWeakPointer>

#include "TavFileSource.h"
#include "TavQuadTreeInterface.h"

namespace TavLib {

class TavFile;

class TavTileIndexQuadTree : public TavQuadTreeInterface {
 public:
  TavTileIndexQuadTree(TavFileSourcePtr fileSource, Int64 rootOffset, QWeakPointer<TavFile> file)
      : m_fileSource(fileSource), m_rootOffset(rootOffset), m_file(file)
  {
  }

  TavQuadTreeNodePtr getNode(TavTileId&) override { return {}; }
  TavQuadTreeNodePtr getNode(TavTileId, int) override { return {}; }
  TavQuadTreeNodePtr getLeafNode(TavTilePointF, int) override { return {}; }
  QVector<TavQuadTreeNodePtr> getNodesToLeaf(TavTilePointF, int) override { return {}; }
  std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr, int, TavTileId&) override { return {}; }
  std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr, int) override { return {}; }
  std::vector<TavQuadTreeNodePtr> GetNodes(TavTileFilterPtr, int, TavTileId&) override { return {}; }

  TavFileSourcePtr fileSource() const { return m_fileSource; }
  Int64 rootOffset() const { return m_rootOffset; }
  QWeakPointer<TavFile> file() const { return m_file; }

 private:
  TavFileSourcePtr m_fileSource;
  Int64 m_rootOffset;
  QWeakPointer<TavFile> m_file;
};

}  // namespace TavLib
