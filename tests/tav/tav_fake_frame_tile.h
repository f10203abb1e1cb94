// A frame tile of fixed ids and chart file, for tests of code that only reads frame tiles.
#pragma once

#include "TavFrameTileInterface.h"

namespace TavTest {

// Answers tile queries from two ids and a weak file reference set at construction, and gives a
// constant reply to everything else. The setters discard their arguments, so layer() stays 0 and
// getAncestor() stays empty whatever a caller sets. loadTile() reports success, yet getTile()
// stays empty and sourceTileLoaded() false.
class FakeFrameTile : public TavLib::TavFrameTileInterface {
 public:
  FakeFrameTile(TavLib::TavTileId source, TavLib::TavTileId frame, QWeakPointer<TavLib::TavFile> file = {})
      : m_source(new TavLib::TavTileId(source)), m_frame(new TavLib::TavTileId(frame)), m_file(file)
  {
  }
  TavLib::TavTileId getFrameTileId() override { return *m_frame; }
  TavLib::TileIdPtr getFrameTileIdPtr() override { return m_frame; }
  TavLib::TavTileId getSourceTileId() override { return *m_source; }
  TavLib::TileIdPtr getSourceTileIdPtr() override { return m_source; }
  TavLib::Int64 getOffset(int) override { return 0; }
  TavLib::Int64 getOffset() override { return 0; }
  TavLib::TavTilePtr getTile() override { return {}; }
  QWeakPointer<TavLib::TavFile> getFile() override { return m_file; }
  void setTile(TavLib::TavTilePtr) override {}
  bool sourceTileLoaded() override { return false; }
  bool loadTile() override { return true; }
  // Derived from the ids: source (1, 1, 3) with frame (2, 2, 4) is a subtile, equal ids are not.
  bool isSubtile() override { return *m_frame != *m_source; }
  bool isLeaf() override { return true; }
  TavLib::TavCommonAncestorPtr getAncestor() override { return {}; }
  void setAncestor(TavLib::TavCommonAncestorPtr) override {}
  void removeAncestor() override {}
  int layer() override { return 0; }
  void setLayer(int) override {}
  float getDistanceSqr() override { return 0; }
  QString ToString() override { return {}; }

 private:
  TavLib::TileIdPtr m_source, m_frame;
  // Weak, so the test must keep the chart file alive itself.
  QWeakPointer<TavLib::TavFile> m_file;
};

}  // namespace TavTest
