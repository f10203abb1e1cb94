// Tile-index blocks: child offsets, tile pointers by layer, and payloads cut short.
#include "TavTileIndex.h"

#include <stdexcept>

#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;
using GenTavChart::TileIndexPayload;

namespace {

// Wraps hand-built payload bytes in a TavBlock and checks what a TavTileIndex reads back from
// them. In a tile-index block the payload starts with four 8-byte child offsets, and 16-byte tile
// pointers follow until the bytes run out. The block id decides whether the child offsets are
// expected, so the same pointer bytes are tried under two ids. The remaining cases cut payloads at
// awkward places to separate the inputs that throw from those that give a partly filled index.
TavBlockPtr Block(const GenTavChart::Bytes& payload, TavBlockId id = TavBlockId_TileIndex)
{
  return TavBlockPtr(new TavBlock(Q(payload), id, TavBlockFlags_None, 0));
}

}  // namespace

TEST(TavTileIndex, ChildOffsetsAndLayers)
{
  const TavTileIndex bare(Block(TileIndexPayload({1000, 2000, 3000, 4000}, {})));
  EXPECT_EQ(bare.TopLeft(), 1000);
  EXPECT_EQ(bare.TopRight(), 2000);
  EXPECT_EQ(bare.BottomLeft(), 3000);
  EXPECT_EQ(bare.BottomRight(), 4000);
  EXPECT_TRUE(bare.HasAllChildren());
  for (Int32 layer : {0, 1, 2, -1}) {
    EXPECT_FALSE(bare.ContainsLayer(layer)) << layer;
  }

  // Only a positive child offset counts as a child. Of 0, 1200, -1 and 0 that leaves quadrant 1,
  // so the node is no leaf yet lacks some children. The three pointers name two layers, because
  // layer 2 occurs twice.
  const TavTileIndex layered(Block(TileIndexPayload({0, 1200, -1, 0}, {{2, 7, 100}, {5, 0, 200}, {2, 9, 300}})));
  EXPECT_TRUE(layered.ContainsLayer(2));
  EXPECT_TRUE(layered.ContainsLayer(5));
  EXPECT_FALSE(layered.ContainsLayer(3));
  EXPECT_EQ(layered.LayerCount(), 2);
  EXPECT_EQ(layered.GetOffset(2), 300) << "the later pointer of a layer wins";
  EXPECT_EQ(layered.TilePointer(2).Flags, 9u);
  EXPECT_EQ(layered.GetOffset(5), 200);
  EXPECT_FALSE(layered.IsLeaf());
  EXPECT_TRUE(layered.HasSomeChildren());
  EXPECT_FALSE(layered.HasAllChildren());
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(layered.Child(q) > 0, q == 1) << q;
  }
  // An absent layer makes GetOffset throw, while TilePointer returns a zeroed struct. Its LayerId
  // of 0 looks like a real layer 0, so ContainsLayer is what tells the two apart.
  EXPECT_THROW(layered.GetOffset(3), std::out_of_range);
  const TilePointerStruct none = layered.TilePointer(3);
  EXPECT_EQ(none.LayerId, 0);
  EXPECT_EQ(none.Offset, 0);
}

TEST(TavTileIndex, PointersAreReadFieldByField)
{
  // layer 0x01020304, flags 0x0A0B0C0D, offset 0x1122334455667788, little-endian
  const QByteArray pointer = QByteArray::fromHex("04030201" "0d0c0b0a" "8877665544332211");
  // The 32 zero bytes stand in for the four child offsets, so the pointer starts at byte 32 and
  // the node is a leaf.
  const TavTileIndex index(Block(S(QByteArray(32, '\0') + pointer)));
  ASSERT_TRUE(index.ContainsLayer(0x01020304));
  EXPECT_EQ(index.TilePointer(0x01020304).Flags, 0x0A0B0C0Du);
  EXPECT_EQ(index.GetOffset(0x01020304), 0x1122334455667788ll);
  EXPECT_TRUE(index.IsLeaf());

  const TavTileIndex other(Block(S(pointer), TavBlockId(0x204)));
  EXPECT_TRUE(other.IsLeaf()) << "a block of another type has no child offsets";
  EXPECT_EQ(other.GetOffset(0x01020304), 0x1122334455667788ll);
}

TEST(TavTileIndex, MalformedPayloads)
{
  // Ten bytes are left after the child offsets, fewer than one pointer needs.
  ExpectThrow<TavException>([] { TavTileIndex(Block(TileIndexPayload({0, 0, 0, 0}, {}) + std::string(10, '\1'))); },
                            "Error decoding tile pointer");
  ExpectThrow<TavException>([] { TavTileIndex(Block(TileIndexPayload({0, 0, 0, 0}, {{1, 0, 5}}) + "x")); },
                            "Error decoding tile pointer");
  // 20 bytes: two whole child offsets and half of the third
  const TavTileIndex cut(Block(TileIndexPayload({1000, 2000, 0x0000000700000005ll, 9}, {}).substr(0, 20)));
  // Bytes 16 to 19 hold 05 00 00 00, the low half of 0x0000000700000005. The half with the 7 is
  // cut off, so the third offset reads as 5. Unlike a broken pointer, a cut child offset does not
  // throw.
  EXPECT_EQ(cut.TopLeft(), 1000);
  EXPECT_EQ(cut.TopRight(), 2000);
  EXPECT_EQ(cut.BottomLeft(), 5) << "the bytes that arrived fill the offset's low end";
  EXPECT_EQ(cut.BottomRight(), 0);
  EXPECT_EQ(cut.LayerCount(), 0);
  const TavTileIndex empty(Block(""));
  EXPECT_TRUE(empty.IsLeaf());
  // A null block is accepted and acts like an empty payload.
  const TavTileIndex none{TavBlockPtr()};
  EXPECT_TRUE(none.IsLeaf());
  EXPECT_EQ(none.LayerCount(), 0);
}
