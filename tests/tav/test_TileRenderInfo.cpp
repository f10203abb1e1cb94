// Tile render records and their log texts.
#include "TileRenderInfo.h"
#include "tav_fake_frame_tile.h"

#include <gtest/gtest.h>

using namespace TavLib;

namespace {

// A frame tile that only knows its two ids.
class IdOnlyFrameTile : public TavTest::FakeFrameTile {
 public:
  IdOnlyFrameTile(TavTileId source, TavTileId frame) : FakeFrameTile(source, frame) {}
};

}  // namespace

TEST(TileRenderInfo, TextWithoutAFrameTile)
{
  TileRenderInfo info(3, 4096, TavFrameTilePtr());
  EXPECT_EQ(info.ToString(), "No Frame Tile. Layer: 3 | Offset: 4096");
  EXPECT_FALSE(info.isFrameTileSet());
  EXPECT_TRUE(info.frameTilePtr().isNull());
  // 0x1234567890 is 78187493520, too large for 32 bits, so the text shows that the offset keeps
  // its full width from the constructor to the log.
  EXPECT_EQ(TileRenderInfo(0, 0x1234567890LL, {}).ToString(), "No Frame Tile. Layer: 0 | Offset: 78187493520");
  TileRenderInfo empty;
  EXPECT_EQ(empty.layer(), 0);
  EXPECT_EQ(empty.blockOffset(), 0);
}

TEST(TileRenderInfo, TextWithAFrameTileNamesBothIds)
{
  // The third number of an id prints in square brackets, after the pair. The two ids differ in
  // every number, so a text that swapped source and frame would fail.
  TavFrameTilePtr tile(new IdOnlyFrameTile(TavTileId(5, 9, 4), TavTileId(10, 18, 5)));
  TileRenderInfo info(1, 0, tile);
  EXPECT_EQ(info.ToString(), "Frame Tile source id: (5, 9) [4] | Frame tile id: (10, 18) [5] | Layer: 1 | Offset: 0 |");
  EXPECT_EQ(info.frameTilePtr(), tile);
  TileRenderInfo onlyTile(tile);
  EXPECT_TRUE(onlyTile.isFrameTileSet());
  EXPECT_EQ(onlyTile.layer(), 0);
  // Nothing is checked here beyond the call returning.
  info.DebugDisplay();
}
