// Stored block headers: the four layouts, short headers, the data-stream form and chains
// (a compact header ends one, a disabled block is passed over).
#include "TavBlockHeaderStruct.h"

#include <QBuffer>
#include <QDataStream>

#include "TavException.h"
#include "TavFileHeaderStruct.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

class BlockHeader : public ChartFixture {};

GenTavChart::Block BlockOf(UInt16 id, byte flags, const char* payload)
{
  GenTavChart::Block b;
  b.id = id;
  b.flags = flags;
  b.payload = payload;
  b.uuid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  return b;
}

}  // namespace

TEST_F(BlockHeader, EachLayoutHasItsSizeAndThePayloadFollows)
{
  const struct {
    byte flags;
    int size;
  } cases[] = {{0, 16}, {4, 8}, {32, 32}, {36, 24}};
  GenTavChart::Chart chart;
  for (auto c : cases) chart.blocks.push_back(BlockOf(1025, c.flags, "payload"));
  const QString path = Write(chart);
  for (size_t i = 0; i < std::size(cases); ++i) {
    TavQFilePtr file = OpenAt(path, chart.blocks[i].offset, chart.segmentSize);
    const TavBlockHeaderStruct h(file);
    EXPECT_EQ(h.HeaderSize(), cases[i].size);
    EXPECT_EQ(file->pos(), chart.blocks[i].offset + cases[i].size);
    EXPECT_EQ(file->read(7), "payload");
    EXPECT_EQ(h.DataSize(), 7);
    EXPECT_EQ(h.IncludesUuid(), (cases[i].flags & 32) != 0);
    if (h.IncludesUuid()) {
      EXPECT_EQ(h.Uuid, QUuid(0x04030201, 0x0605, 0x0807, 9, 10, 11, 12, 13, 14, 15, 16));
    } else {
      EXPECT_TRUE(h.Uuid.isNull());
    }
    if (h.CompactHeader()) { EXPECT_EQ(h.NextBlockOffset, 0); }
  }
  EXPECT_EQ(TavBlockHeaderStruct(OpenAt(path, chart.blocks[0].offset, chart.segmentSize)).NextBlockOffset,
            chart.blocks[1].offset);
}

TEST_F(BlockHeader, AHeaderCutShortKeepsWhatTheRecordHeld)
{
  QBuffer buffer;
  buffer.setData(QByteArray::fromHex("0104000007000000" "2211"));  // flags 0, next offset cut after 2 bytes
  buffer.open(QIODevice::ReadOnly);
  TavBlockHeaderStruct h;
  h.NextBlockOffset = 99;
  EXPECT_TRUE(h.Read(QSharedPointer<QBuffer>(&buffer, [](QBuffer*) {})));
  EXPECT_EQ(h.BlockId(), 1025);
  EXPECT_EQ(h.NextBlockOffset, 99);

  buffer.seek(3);
  EXPECT_FALSE(h.Read(&buffer));  // 7 bytes left: fewer than 8
  EXPECT_FALSE(TavBlockHeaderStruct().Read(QSharedPointer<QBuffer>()));

  GenTavChart::Chart chart;
  chart.blocks.push_back(BlockOf(1025, 0, "x"));
  chart.mutations.truncateAt = 272 + 7;
  const QString path = Write(chart);
  try {
    TavBlockHeaderStruct cut(OpenAt(path, 272, chart.segmentSize));
    FAIL() << "read a header from 7 bytes";
  } catch (const TavException& e) {
    EXPECT_STREQ(e.what(), "Error reading block header");
  }
}

TEST_F(BlockHeader, TheDataStreamFormLeavesTheStreamAtThePayload)
{
  for (byte flags : {0, 4, 32, 36}) {
    GenTavChart::Chart chart;
    chart.blocks.push_back(BlockOf(1025, flags, "abc"));
    chart.blocks.push_back(BlockOf(1026, 0, "def"));
    GenTavChart::Bytes image;
    std::string error;
    ASSERT_TRUE(GenTavChart::Build(chart, image, error));
    const QByteArray bytes = Q(image);
    QDataStream stream(bytes);
    stream.skipRawData(272);
    const TavBlockHeaderStruct h(stream, 272);
    char payload[3];
    ASSERT_EQ(stream.readRawData(payload, 3), 3);
    EXPECT_EQ(QByteArray(payload, 3), "abc") << int(flags);
    EXPECT_EQ(h.NextBlockOffset, (flags & 4) ? 0 : chart.blocks[1].offset);
  }
}

TEST_F(BlockHeader, ChainsEndAtACompactHeaderAndPassOverDisabledBlocks)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(BlockOf(1024 + 128, 0, "disabled"));
  chart.blocks.back().chainId = 1024;
  chart.blocks.push_back(BlockOf(1024, 0, "live"));
  chart.blocks.push_back(BlockOf(1025, 4, "compact"));
  chart.blocks.push_back(BlockOf(1026, 0, "after the end"));
  const QString path = Write(chart);
  const Int64 head = chart.chainHeads[4];  // the information chain
  ASSERT_EQ(head, chart.blocks[0].offset);
  EXPECT_EQ(Find(path, head, 1024, chart.segmentSize), chart.blocks[1].offset);
  EXPECT_EQ(Find(path, head, 1025, chart.segmentSize), chart.blocks[2].offset);
  EXPECT_EQ(Find(path, head, 1026, chart.segmentSize), 0);  // linked, but behind the compact header
}
