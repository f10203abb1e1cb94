// Tile maps: building, removing and finding tiles, the stored form byte by byte, reading it
// from buffers and byte arrays, damaged and oversized maps, and layer records carrying maps.
// Compiled alone: its g_log has the name of another file's of the folder.
#include "TavTileMap.h"

#include <QBuffer>

#include "TavException.h"
#include "TavLayerInfo.h"
#include "TavTileMapHeader.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;
using GenTavChart::TileMapBytes;

namespace {

// Builds tile maps by adding and removing tiles, stores them, and reads the bytes back through
// both the buffer and the byte-array constructor. The stored form is a 12-byte header of width,
// height and depth, then one byte per node, parents before children, whose low four bits say which
// children follow. A node byte of 0 means a fully covered square, so an empty map stores no node
// at all. Reading and Stored carry bytes in and out, while g_log collects messages for the one
// case that checks a log line.
TavQBufferPtr Reading(const QByteArray& bytes)
{
  TavQBufferPtr b(new QBuffer);
  b->setData(bytes);
  b->open(QIODevice::ReadOnly);
  return b;
}

QByteArray Stored(const TavTileMap& map)
{
  // A null buffer makes CopyToBuffer create one. The offset it leaves behind is the stored size,
  // with one byte for each node after the header.
  TavQBufferPtr buffer;
  int offset = 0;
  map.CopyToBuffer(buffer, offset);
  EXPECT_EQ(offset, 12 + map.CountNodes());
  return buffer->data();
}

// A Qt message handler is a plain function and cannot capture a local, so the collected text has
// to live outside the test.
QStringList g_log;
void Collect(QtMsgType, const QMessageLogContext&, const QString& text) { g_log << text; }

}  // namespace

TEST(TavTileMap, OneTileIsAPathOfNodes)
{
  TavTileMap map(2);
  map.Add(1, 2);
  EXPECT_EQ(map.CountNodes(), 3);
  // Tile (1, 2) lies in the lower left half-size square, child 2, which sets bit 04. Inside it the
  // tile is at (1, 0), child 1, which sets bit 02. The tile itself is a full node, 00.
  EXPECT_EQ(Stored(map), QByteArray::fromHex("04000000" "04000000" "02000000" "040200"));
  ASSERT_FALSE(map.Root()->BL().isNull());
  EXPECT_FALSE(map.Root()->BL()->TR().isNull());
  EXPECT_TRUE(map.ContainsNode(1, 2));
  EXPECT_FALSE(map.ContainsNode(2, 1));
  // At a coarser depth a square counts as contained as soon as something inside it is covered: (0,
  // 1) at depth 1 holds just the one tile.
  EXPECT_TRUE(map.ContainsNode(0, 1, 1));
  EXPECT_FALSE(map.ContainsNode(1, 0, 1));
  EXPECT_EQ(map.GetNode(1, 2), map.Root()->BL()->TR());
  EXPECT_EQ(map.GetNode(0, 0, 0), map.Root());
  EXPECT_TRUE(map.Root()->GetNode(1, 2, 0).isNull());
  // Removing the last tile also removes the parents it leaves empty, up to the root. A childless
  // parent left behind would read as full.
  map.Remove(1, 2);
  EXPECT_EQ(map.CountNodes(), 0);
  EXPECT_TRUE(map.Root().isNull());
}

TEST(TavTileMap, FullQuadrantsCollapse)
{
  TavTileMap map(1);
  const std::pair<int, int> four[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (auto [x, y] : four) map.Add(x, y);
  // When the fourth child becomes full, the parent drops its children and becomes a full node
  // itself.
  EXPECT_EQ(map.CountNodes(), 1);
  EXPECT_EQ(Stored(map).mid(12), QByteArray(1, '\0'));
  for (auto [x, y] : four) {
    EXPECT_TRUE(map.ContainsNode(x, y));
  }
  map.Remove(1, 1);  // inside a full node: nothing to remove
  EXPECT_TRUE(map.ContainsNode(1, 1));

  TavTileMap two(2);
  two.Add(0, 0);
  two.Add(1, 0);
  // The sibling survives the first removal; the second empties the path and the map.
  two.Remove(0, 0);
  EXPECT_TRUE(two.ContainsNode(1, 0));
  EXPECT_FALSE(two.ContainsNode(0, 0));
  two.Remove(1, 0);
  EXPECT_EQ(two.CountNodes(), 0);

  TavTileMap coarse(2);
  // A full node at depth 1 covers the 2 by 2 tiles below it, so (1, 1) is in the map at depth 2
  // and (2, 1) is not.
  coarse.Add(0, 0, 1);
  EXPECT_TRUE(coarse.ContainsNode(1, 1));
  EXPECT_FALSE(coarse.ContainsNode(2, 1));
  // Adding below the map's depth deepens the map, and the sides follow as 2^3 = 8.
  coarse.Add(0, 0, 3);
  EXPECT_EQ(coarse.Depth(), 3);
  EXPECT_EQ(coarse.Width(), 8);
  EXPECT_EQ(coarse.Height(), 8);
}

TEST(TavTileMap, EmptyMaps)
{
  const TavTileMap map(2);
  EXPECT_EQ(map.CountNodes(), 0);
  EXPECT_FALSE(map.ContainsNode(0, 0, 0));
  EXPECT_FALSE(map.ContainsNode(3, 3));
  EXPECT_EQ(Stored(map), QByteArray::fromHex("04000000" "04000000" "02000000"));
  // A side of 5 is rounded up to the next power of two, 8, which needs depth 3.
  const TavTileMap sized(5, 3);
  EXPECT_EQ(sized.Depth(), 3);
  EXPECT_EQ(sized.Width(), 8);
}

TEST(TavTileMap, RefusedArguments)
{
  TavTileMap map(2);
  // At depth 2 the coordinates run from 0 to 3. The largest depth accepted is 30.
  ExpectThrow<TavException>([&] { map.ContainsNode(4, 0); }, "coordinate error");
  ExpectThrow<TavException>([&] { map.ContainsNode(-1, 0); }, "coordinate error");
  ExpectThrow<TavException>([&] { map.Add(0, 0, 31); }, "coordinate error");
  ExpectThrow<TavException>([&] { map.GetNode(0, 4, 2); }, "coordinate error");
  ExpectThrow<TavException>([&] { map.Remove(0, 0, -1); }, "coordinate error");
  ExpectThrow<TavException>([] { TavTileMap(-1); }, "invalid depth");
  ExpectThrow<TavException>([] { TavTileMap(31); }, "invalid depth");
  ExpectThrow<TavException>([] { TavTileNode(0, 0, 1).ContainsNode(0, 0, -1); }, "invalid depth");
  ExpectThrow<TavException>([] { TavTileNode(0, 0, 1).GetNode(0, 0, -1); }, "invalid depth");
  ExpectThrow<TavException>([] { TavTileNode(0, 0, 1).Remove(0, 0, -1); }, "invalid depth");
  ExpectThrow<TavException>([] { TavTileNode(0, 0, 31); }, "invalid depth");
}

TEST(TavTileMap, WrittenAndReadBackInBothFamilies)
{
  TavTileMap map(4);
  const std::pair<int, int> tiles[] = {{0, 0}, {15, 15}, {7, 8}, {8, 7}, {3, 12}};
  for (auto [x, y] : tiles) map.Add(x, y);
  // This full quadrant spans columns 8 to 15 and rows 0 to 7, which includes the tile (8, 7) added
  // before it. The stored form now has full nodes at different depths.
  map.Add(1, 0, 1);
  const QByteArray stored = Stored(map);
  const TavTileMap fromBuffer(Reading(stored), 0);
  int offset = 0;
  const TavTileMap fromArray(stored, &offset);
  EXPECT_EQ(offset, stored.size());
  for (const TavTileMap* read : {&fromBuffer, &fromArray}) {
    ASSERT_FALSE(read->Root().isNull());
    EXPECT_TRUE(*read->Root() == *map.Root());
    EXPECT_EQ(read->Width(), 16);
    EXPECT_EQ(read->Depth(), 4);
    EXPECT_EQ(Stored(*read), stored);
  }
  // at an offset into a larger buffer, and into a given one
  const TavTileMap later(Reading(QByteArray("xyz") + stored), 3);
  EXPECT_TRUE(*later.Root() == *map.Root());
  TavQBufferPtr given(new QBuffer);
  given->setData(QByteArray(5 + stored.size(), '\x55'));
  given->open(QIODevice::ReadWrite);
  int at = 5;
  map.CopyToBuffer(given, at);
  EXPECT_EQ(given->data().mid(5), stored);
  // Writing leaves a buffer closed even if the caller passed it in open, so it must be opened
  // again before further use.
  EXPECT_FALSE(given->isOpen());
  TavQBufferPtr small(new QBuffer);
  small->setData(QByteArray(stored.size() - 1, '\x55'));
  small->open(QIODevice::ReadWrite);
  at = 0;
  ExpectThrow<TavException>([&] { map.CopyToBuffer(small, at); }, "Buffer too small");
  // The size is checked before the first byte is written, so a refused buffer keeps its content.
  EXPECT_EQ(small->data(), QByteArray(stored.size() - 1, '\x55'));
  // the byte-array node writer grows the array
  QByteArray nodes;
  int n = 0;
  map.Root()->CopyToBuffer(nodes, &n);
  EXPECT_EQ(nodes, stored.mid(12));
  // The writer extends an array at its end, but position 2 of an empty array would leave a gap and
  // is refused.
  n = 2;
  ExpectThrow<TavException>([&] { QByteArray none; map.Root()->CopyToBuffer(none, &n); }, "Unable to write to buffer");
}

TEST(TavTileMap, ByteArrayWriterIsNotImplemented)
{
  const TavTileMap map(1);
  QByteArray out;
  int offset = 0;
  g_log.clear();
  // The handler applies to the whole process. It is put back before the ASSERT below, which could
  // otherwise leave the test with Collect still installed.
  const QtMessageHandler previous = qInstallMessageHandler(Collect);
  ExpectThrow<TavNotImplementedException>([&] { map.CopyToBuffer(out, &offset); }, "Not implemented yet!");
  qInstallMessageHandler(previous);
  ASSERT_EQ(g_log.size(), 1);
  EXPECT_TRUE(g_log[0].startsWith("CopyToBuffer Not Implemented.")) << g_log[0].toStdString();
  EXPECT_TRUE(g_log[0].contains("TavTileMap")) << g_log[0].toStdString();
  EXPECT_TRUE(out.isEmpty());
}

TEST(TavTileMap, DamagedAndOversizedStoredMaps)
{
  ExpectThrow<TavException>([] { TavTileMap(Reading(QByteArray(11, '\0')), 0); }, "bad buffer");
  // Fourteen bytes read from offset 3 leave 11, one short of the header.
  ExpectThrow<TavException>([] { TavTileMap(Reading(QByteArray(14, '\0')), 3); }, "bad buffer");
  ExpectThrow<TavException>([] { TavTileMap(TavQBufferPtr(), 0); }, "bad buffer");
  ExpectThrow<TavException>([] { int at = 0; TavTileMap(QByteArray(11, '\0'), &at); }, "bad buffer");
  // The first two break the limits of the stored depth. The others store depth 0 but a side so
  // large that it is refused as well.
  struct Case {
    int32_t width, height, depth;
  } refused[] = {{1, 1, 31}, {1, 1, -1}, {1 << 30, 1, 0}, {1, 1 << 30, 0}, {INT32_MAX, 1, 0}};
  for (const Case& c : refused) {
    ExpectThrow<TavException>([&] { TavTileMap(Reading(Q(TileMapBytes(c.width, c.height, c.depth, ""))), 0); },
                              "invalid depth");
  }
  // a header of 5 by 3 at depth 0 reads as depth 3; the header alone is an empty map
  const TavTileMap header(Reading(Q(TileMapBytes(5, 3, 0, ""))), 0);
  EXPECT_EQ(header.Depth(), 3);
  EXPECT_EQ(header.Height(), 8);
  EXPECT_EQ(header.CountNodes(), 0);
  // a stream cut short: the missing children read as full nodes
  const TavTileMap cut(Reading(Q(TileMapBytes(4, 4, 2, "\x0f\x01"))), 0);
  // Byte 0f gives the root four children and 01 gives the first of them one child. Then the data
  // ends, so that grandchild and the other three children become full nodes: 1 + 1 + 1 + 3 = 6.
  EXPECT_EQ(cut.CountNodes(), 6);
  EXPECT_TRUE(cut.ContainsNode(3, 3));
  EXPECT_TRUE(cut.ContainsNode(0, 0));
  EXPECT_FALSE(cut.ContainsNode(1, 0)) << "the first child's own child is read";
  // a stream nesting far below the map's depth 1 stops there; the bytes left are not read
  const TavTileMap nested(Reading(Q(TileMapBytes(2, 2, 1, std::string(200, '\x01')))), 0);
  EXPECT_EQ(nested.CountNodes(), 2);
  int at = 0;
  const QByteArray deep = Q(TileMapBytes(2, 2, 1, std::string(200, '\x01')));
  const TavTileMap nestedArray(deep, &at);
  // The offset stops after the two nodes that were used, not after the 200 bytes available.
  EXPECT_EQ(at, 12 + 2);
  EXPECT_EQ(nestedArray.CountNodes(), 2);
}

TEST(TavTileMap, NodesCompareChildByChild)
{
  TavTileNode a(0, 0, 1), b(1, 0, 1);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == TavTileNode(0, 0, 1));
  int cx = 0, cy = 0;
  // At depth 3 the bit worth 4 selects the child. 5 and 6 both have it, giving column 1 and row 1,
  // so the index is 1 + 2 = 3. The remainders 1 and 2 are the coordinates inside that child.
  EXPECT_EQ(TavTileNode::getChildIndex(5, 6, 3, cx, cy), 3);
  EXPECT_EQ(cx, 1);
  EXPECT_EQ(cy, 2);
}

TEST(TavTileMap, LayerRecordsCarryTheirCoverageAndTheRecordsAfterThem)
{
  GenTavChart::Layer first, second, last;
  first.zOrder = 1.0f;
  first.coverage = TileMapBytes(4, 4, 2, "\x04\x02\x00");  // tile (1, 2)
  first.coverageSize = int32_t(first.coverage.size());
  second.zOrder = 2.0f;
  second.coverage = TileMapBytes(2, 2, 1, "");  // empty: the header alone, then the next record
  second.coverageSize = int32_t(second.coverage.size());
  last.zOrder = 3.0f;
  const TavQBufferPtr buffer = Reading(Q(GenTavChart::LayerInfoPayload({first, second, last})));
  std::vector<TavLayerInfo> read;
  while (!buffer->atEnd() && read.size() < 5) read.emplace_back(buffer, TavDictionaryPtr());
  // A record starts where the one before it stopped reading. A coverage that took a byte too many
  // or too few would shift the records after it, so the count and the last z-order are checked
  // too.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[2].zorder(), 3.0f);
  ASSERT_FALSE(read[0].tileCoverage().isNull());
  EXPECT_TRUE(read[0].tileCoverage()->ContainsNode(1, 2));
  EXPECT_EQ(read[0].tileCoverage()->CountNodes(), 3);
  ASSERT_FALSE(read[1].tileCoverage().isNull());
  EXPECT_EQ(read[1].tileCoverage()->CountNodes(), 0) << "the next record is not read as nodes";
  EXPECT_TRUE(read[2].tileCoverage().isNull());
}
