// The tile quad tree of a chart file's quad-tree block, read on demand: every query walks from
// the root node and reads only the nodes on its way, through the tree's own handle on the
// block's segment file, or through a decrypting stream for an encrypted block, under one mutex.
// Child positions that fall outside the block's payload count as missing and no walk goes
// below level 30, so a looped or damaged tree can neither hang a walk nor exhaust the stack.
#pragma once

#include <QMutex>
#include <QWeakPointer>

#include "DecryptorInterface.h"
#include "TavPointers.h"
#include "TavQuadTreeInterface.h"
#include "TavQuadTreeNodeHeader.h"

namespace TavLib {

class TavFile;

class TavQuadTree : public TavQuadTreeInterface {
 public:
  static constexpr int MaxWalkLevel = 30;

  // A plain block: the handle stands at the payload's first byte. payloadSize, when known,
  // bounds the child positions.
  TavQuadTree(QWeakPointer<TavFile> tavFile, TavQFilePtr filePtr, Int64 payloadSize = -1);
  // An encrypted block read through a stream positioned at the payload's start.
  TavQuadTree(QWeakPointer<TavFile> tavFile, DecryptorPtr decryptor, Int64 payloadSize);

  TavQuadTreeNodePtr getNode(TavTileId& tileId) override;
  TavQuadTreeNodePtr getNode(TavTileId tileId, int layer) override;
  TavQuadTreeNodePtr getLeafNode(TavTilePointF location, int layer) override;
  QVector<TavQuadTreeNodePtr> getNodesToLeaf(TavTilePointF location, int layer) override;
  std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr tileFilter, int layerId, TavTileId& root) override;
  std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr tileFilter, int layerId) override;
  // The world and the copy west or east of it that the filter's date-line flags ask for, sorted
  // once; nativeTiles is not read.
  std::vector<TavFrameTilePtr> GetFrameTiles(TavTileFilterPtr tileFilter, int layerId,
                                             const std::vector<TavTileId>& nativeTiles);
  std::vector<TavQuadTreeNodePtr> GetNodes(TavTileFilterPtr tileFilter, int layerId, TavTileId& root) override;

  static bool compareFrameTileDistance(const TavFrameTilePtr& left, const TavFrameTilePtr& right);
  static bool compareNodeDistance(const TavQuadTreeNodePtr& left, const TavQuadTreeNodePtr& right);

 private:
  QSharedPointer<QIODevice> device() const;
  TavQuadTreeNodePtr readNode(Int64 offset, const TavTileId& tileId, float distance);
  TavQuadTreeNodeHeader readHeader(Int64 offset);
  // The child position of a quadrant when the child can be read, else 0.
  Int64 usableChild(Int32 stored, int parentLevel) const;
  bool internalBaseMap() const;
  std::vector<TavQuadTreeNodePtr> walkToLeaf(TavTilePointF location, int layer);
  void getFrameTiles(const TavTileFilterPtr& filter, int layerId, const TavQuadTreeNodePtr& node,
                     std::vector<TavFrameTilePtr>& frameTiles);
  void getSubTiles(const TavTileFilterPtr& filter, int layerId, const TavQuadTreeNodePtr& ancestorNode,
                   const TavCommonAncestorPtr& ancestor, const TavTileId& tileId,
                   std::vector<TavFrameTilePtr>& frameTiles, bool loadSubTileData);
  void visitRoot(const TavTileFilterPtr& filter, int layerId, const TavTileId& root,
                 std::vector<TavFrameTilePtr>& frameTiles);
  void getNodes(const TavTileFilterPtr& filter, int layerId, const TavQuadTreeNodePtr& node,
                std::vector<TavQuadTreeNodePtr>& nodes);

  QWeakPointer<TavFile> m_file;
  TavQFilePtr m_filePtr;
  Int64 m_rootPosition = 0;
  Int64 m_payloadSize = -1;
  QMutex m_fileMutex;
  DecryptorPtr m_decryptor;
};

}  // namespace TavLib
