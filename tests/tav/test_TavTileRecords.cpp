// Quad tree nodes and tile keys, tile pointers, the vector tile header by its own size, vector
// objects, chain layouts, features, feature definitions, attributes and dictionary indexes.
#include <QBuffer>

#include "DictionaryHeaderStruct.h"
#include "TavException.h"
#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavQuadTreeNodeHeader.h"
#include "VectorTileHeaderStruct.h"
#include "tav_buffer.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// n bytes counting up from `first`.
QByteArray Counting(int n, int first = 1)
{
  QByteArray b(n, 0);
  // Because the bytes count up, a little-endian field shows where it was read from: bytes 4 to 7
  // hold 5 to 8 and read as 0x08070605.
  for (int i = 0; i < n; ++i) b[i] = char(first + i);
  return b;
}

}  // namespace

TEST(TavTileRecords, QuadTreeNodesAndTileKeys)
{
  // The stream holds one 20-byte node header followed by two 8-byte tile keys, read one after the
  // other. The child offsets are -1, 0 and 20, and just the last of these counts as a child.
  QSharedPointer<QIODevice> d = Buffer(QByteArray::fromHex("ffffffff00000000" "1400000000000000" "0200" "0000") +
                                       QByteArray(8, char(0xFF)) + QByteArray::fromHex("0807060504030201"));
  TavQuadTreeNodeHeader node;
  ASSERT_TRUE(node.Read(d, 20));
  EXPECT_FALSE(node.HasChild(TavQuandrant_TopLeft));
  EXPECT_FALSE(node.HasChild(TavQuandrant_TopRight));
  EXPECT_TRUE(node.HasChild(TavQuandrant_BottomLeft));
  EXPECT_EQ(node.layerCount, 2);
  // A key packs the layer into its top 16 bits and the offset into the low 48. With all bits set
  // the offset must come out as 2^48 - 1, not as a negative number. The next key,
  // 0x0102030405060708, splits into 0x0102 and 0x030405060708.
  const TavQuadTreeTileKey ones(d);
  EXPECT_EQ(ones.getLayerId(), 65535);
  EXPECT_EQ(ones.getOffset(), (Int64(1) << 48) - 1);
  const TavQuadTreeTileKey key(d);
  EXPECT_EQ(key.getLayerId(), 0x0102);
  EXPECT_EQ(key.getOffset(), 0x030405060708);
  const TilePointerStruct pointer(key);
  EXPECT_EQ(pointer.LayerId, 0x0102);
  EXPECT_EQ(pointer.GetOffset(), 0x030405060708);
  // Both keys have been consumed, so the stream has nothing left for a third.
  ExpectThrow<TavException>([&] { TavQuadTreeTileKey{d}; }, "Error reading tile key");
  ExpectThrow<TavException>([] { TilePointerStruct(Buffer(Counting(15))); }, "Error decoding tile pointer");
  const TilePointerStruct read(Buffer(Counting(16)));
  EXPECT_EQ(read.Flags, 0x08070605u);
  EXPECT_EQ(read.Offset, 0x100F0E0D0C0B0A09);
}

TEST(TavTileRecords, VectorTileHeaderBySizeItGivesItself)
{
  // Size 28: the last three offsets take the sounding tables' offset (bytes 24..27).
  QByteArray short28 = Counting(28);
  short28[0] = 28;
  // The header's first field is its own size. The bytes after it show that a short header does not
  // read on into what follows.
  QSharedPointer<QIODevice> d = Buffer(short28 + QByteArray(20, 'x'));
  VectorTileHeaderStruct h{};
  ASSERT_TRUE(h.Read(d));
  EXPECT_EQ(d->pos(), 28);
  // Bytes 24 to 27 hold 0x19 to 0x1C, the last field a 28-byte header has room for.
  EXPECT_EQ(h.soundingTablesOffset(), 0x1C1B1A19);
  EXPECT_EQ(h.featureTableOffset(), h.soundingTablesOffset());
  EXPECT_EQ(h.attributeValueTableOffset(), h.soundingTablesOffset());
  EXPECT_EQ(h.endOfTablesOffset(), h.soundingTablesOffset());

  QByteArray long44 = Counting(44);
  // Of 44 bytes the first 40 fill the fields, the last from bytes 36 to 39. The other four are
  // skipped, so the stream ends up where the header says it does.
  long44[0] = 44;
  d = Buffer(long44 + QByteArray(4, 'y'));
  VectorTileHeaderStruct l{};
  ASSERT_TRUE(l.Read(d));
  EXPECT_EQ(d->pos(), 44);
  EXPECT_EQ(l.endOfTablesOffset(), 0x28272625);

  // Read reports a header shorter than its stated size, an empty stream and a null device by
  // returning false; it does not throw.
  VectorTileHeaderStruct cut{};
  QByteArray c = Counting(20);
  c[0] = 40;
  EXPECT_FALSE(cut.Read(Buffer(c)));
  EXPECT_FALSE(cut.Read(Buffer(QByteArray())));
  EXPECT_FALSE(cut.Read(QSharedPointer<QIODevice>()));
}

TEST(TavTileRecords, VectorObjectsChainsAndFeatures)
{
  QSharedPointer<QIODevice> d = Buffer(QByteArray::fromHex("07000000" "03000000" "0400" "45" "13"));
  const VectorObjectStruct o(d);
  EXPECT_EQ(o.FeatureId, 7);
  // The byte 0x45 carries the minimum level, 5, in its low bits. The remaining bit, 0x40, is
  // enough to make both of the next two answers true.
  EXPECT_EQ(o.MinLevel(), 5);
  EXPECT_TRUE(o.HideLabel());
  EXPECT_TRUE(o.HasRenderOverrides());
  EXPECT_EQ(o.GeometryType, TavGeometryType_Area63);
  EXPECT_EQ(o.GeometryType & TavGeometryType_Type, TavGeometryType_Area);
  ExpectThrow<TavException>([&] { VectorObjectStruct{d}; }, "Error reading Vector Object.");

  ChainStruct chain;
  const QByteArray image = QByteArray::fromHex("0000c03f" "0102" "0000" "0a000000");
  // A chain is 12 bytes read in more than one way. Type() says which reading is meant, but the
  // accessors do not check it: Padding() and Pointer() both answer here from the same bytes.
  std::copy_n(reinterpret_cast<const byte*>(image.constData()), 12, chain.bytes);
  EXPECT_EQ(chain.Type(), TavChainType_Padding);
  EXPECT_EQ(chain.Flags(), TavChainFlags_Reversed);
  EXPECT_FLOAT_EQ(chain.Padding().StartExtension, 1.5f);
  EXPECT_EQ(chain.Pointer().VertexIndex, 10);

  const TavFeatureStruct f(Buffer(QByteArray::fromHex("07000002" "10000000")));
  // The first four bytes share two values: the source index at the low end and the layer in the
  // top byte.
  EXPECT_EQ(f.VectorSourceIndex(), 7u);
  EXPECT_EQ(f.VectorLayer(), 2);
  EXPECT_EQ(f.AttributeOffset(), 16u);
  ExpectThrow<TavException>([] { TavFeatureStruct(Buffer(Counting(7))); }, "Error reading Attribute.");
}

TEST(TavTileRecords, FeatureDefinitionHeadersAttributesAndDictionaryIndexes)
{
  QByteArray image = Counting(72);
  // The first two bytes are the header's size. With 48, the fields beyond that point keep their
  // defaults, although the stream still has bytes there that must not be taken for them.
  image[0] = 48;
  image[1] = 0;
  QSharedPointer<QIODevice> d = Buffer(image);
  const TavFeatureDefinitionHeaderStruct h(d);
  EXPECT_EQ(d->pos(), 48);
  EXPECT_EQ(h.HeaderSize, 48);
  EXPECT_EQ(h.MinLevel, 33);
  EXPECT_EQ(h.HazardAreaDefinitionIndex, -1);
  EXPECT_EQ(h.FindNearestCategories, 0u);
  EXPECT_EQ(h.DataCreditIndex, 0xFFFFFFFFu);

  // A header of 80 bytes has 8 more than the 72 filled from the image. They are skipped, so the
  // attribute after them is read from the right place. The last known field takes bytes 68 to 71,
  // 0x45 to 0x48.
  image[0] = 80;
  d = Buffer(image + QByteArray(8, 'z') + Counting(8));
  const TavFeatureDefinitionHeaderStruct longer(d);
  EXPECT_EQ(longer.DataCreditIndex, 0x48474645u);
  EXPECT_EQ(d->pos(), 80);
  const TavAttributeStruct a(d);
  EXPECT_EQ(a.NameIndex, 0x04030201u);
  EXPECT_EQ(a.Flags, 0x0605);
  EXPECT_EQ(a.ValueSize, 7);
  ExpectThrow<TavException>([&] { TavAttributeStruct{d}; }, "Error reading Attribute.");
  ExpectThrow<TavException>([] { TavFeatureDefinitionHeaderStruct(Buffer(QByteArray(1, 72))); },
                            "Error reading Feature Definition Header.");
  // The first two bytes, 72 and 73, make a size of 0x4948, which is 18760 and far more than the 60
  // bytes present.
  ExpectThrow<TavException>([] { TavFeatureDefinitionHeaderStruct(Buffer(Counting(60, 72))); },
                            "Error reading Feature Definition Header.");

  // The caller passes this record's size. At 12 bytes the priority is absent and reads as 0, and
  // asking for 16 from the same 12 bytes fails.
  const TavVectorSourceHeaderStruct source(Buffer(Counting(12)), 12);
  EXPECT_EQ(source.AttributionIndex, 0x0C0B0A09u);
  EXPECT_EQ(source.Priority, 0.0f);
  ExpectThrow<TavException>([] { TavVectorSourceHeaderStruct(Buffer(Counting(12)), 16); },
                            "Error reading Vector Source Header.");

  const DictionaryIndexStruct index(Buffer(QByteArray::fromHex("0500000009000000")));
  EXPECT_EQ(index.startOffset, 5u);
  EXPECT_EQ(index.endOffset, 9u);
  ExpectThrow<TavException>([] { DictionaryIndexStruct(Buffer(Counting(4))); }, "Error reading dictionary index");
}
