// Blocks read from chart files and from byte arrays: every flag combination gives the payload
// the writer stored, keys, short files, corrupt sizes and compressed payloads that lie.
#include "TavBlock.h"

#include <QBuffer>

#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

class Block : public ChartFixture {
 protected:
  static GenTavChart::Block Of(byte flags, const GenTavChart::Bytes& payload)
  {
    GenTavChart::Block b;
    b.id = 1025;
    b.flags = flags;
    b.payload = payload;
    return b;
  }

  static QByteArray Image(GenTavChart::Chart& chart)
  {
    GenTavChart::Bytes image;
    std::string error;
    EXPECT_TRUE(GenTavChart::Build(chart, image, error)) << error;
    return Q(image);
  }

  TavBlock FromFile(const QString& path, const GenTavChart::Chart& chart, int i, const TavContentKeyPtr& key)
  {
    return TavBlock(OpenAt(path, chart.blocks[i].offset, chart.segmentSize), key);
  }
};

const GenTavChart::Bytes TEXT = [] {
  GenTavChart::Bytes t;
  for (int i = 0; i < 50; ++i) t += "sounding " + std::to_string(i) + "; ";
  return t;
}();

}  // namespace

TEST_F(Block, EveryFlagCombinationGivesTheWritersPayloadOnBothPaths)
{
  GenTavChart::Chart chart;
  for (int flags = 0; flags < 256; ++flags) chart.blocks.push_back(Of(byte(flags), TEXT));
  const QString path = Write(chart);
  const QByteArray image = Image(chart);
  const TavContentKeyPtr key = KeyOf(chart);
  for (int flags = 0; flags < 256; ++flags) {
    const TavBlock fromFile = FromFile(path, chart, flags, key);
    const TavBlock fromBytes(image, chart.blocks[flags].offset, key);
    EXPECT_EQ(fromFile.data(), Q(TEXT)) << flags;
    EXPECT_EQ(fromBytes.data(), Q(TEXT)) << flags;
    EXPECT_EQ(fromFile.Encrypted(), (flags & 8) != 0);
    EXPECT_EQ(fromFile.header().DataSize(), Int32(chart.blocks[flags].stored.size()));
  }
  EXPECT_EQ(chart.blocks[16].stored, TEXT);  // ciphertext stealing without encryption: untouched
  EXPECT_NE(chart.blocks[25].stored.substr(0, 4), Q(TEXT).left(4).toStdString());
}

TEST_F(Block, AnEncryptedBlockWithoutAKeyIsRefusedOnBothPaths)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(Of(25, TEXT));
  chart.blocks.push_back(Of(8, TEXT));
  const QString path = Write(chart);
  const QByteArray image = Image(chart);
  for (int i = 0; i < 2; ++i) {
    ExpectThrow<TavCryptoException>([&] { FromFile(path, chart, i, {}); }, "Missing encryption key.");
    ExpectThrow<TavCryptoException>([&] { TavBlock(image, chart.blocks[i].offset, {}); }, "Missing encryption key.");
  }
}

TEST_F(Block, AFileEndingInsideThePayloadFailsWhileBytesArePaddedWithZeros)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(Of(0, "0123456789"));
  chart.mutations.truncateAt = 272 + 16 + 4;
  const QString path = Write(chart);
  ExpectThrow<TavException>([&] { FromFile(path, chart, 0, {}); }, "Error reading block");
  TavBlock partial;
  EXPECT_FALSE(partial.Read(OpenAt(path, 272, chart.segmentSize), {}));
  const TavBlock padded(Image(chart), 272, {});
  EXPECT_EQ(padded.data(), QByteArray("0123") + QByteArray(6, '\0'));
}

TEST_F(Block, CorruptDataSizesFailBeforeAnythingIsAllocated)
{
  for (Int32 size : {-1, -16, 0x7FFFFFF0, 5000}) {
    GenTavChart::Chart chart;
    chart.blocks.push_back(Of(0, "abc"));
    chart.mutations.dataSize = std::make_pair(0, size);
    const QString path = Write(chart);
    ExpectThrow<TavException>([&] { FromFile(path, chart, 0, {}); }, "Error reading block");
    ExpectThrow<TavException>([&] { TavBlock(Image(chart), 272, {}); }, "Error reading block");
  }
  ExpectThrow<TavException>([&] { TavBlock(QByteArray(8, '\0'), 9, {}); }, "Error reading block");
}

TEST_F(Block, ACbcPayloadOfPartialBlocksIsInvalidCiphertext)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(Of(8, TEXT));
  chart.mutations.dataSize = std::make_pair(0, 17);
  const QString path = Write(chart);
  ExpectThrow<TavException>([&] { FromFile(path, chart, 0, KeyOf(chart)); }, "Invalid ciphertext");
}

TEST_F(Block, CompressedPayloadsThatLieAboutTheirSizeGiveAnEmptyPayload)
{
  const QByteArray real = Q(GenTavChart::Compress(TEXT));
  QByteArray huge = real, tooRatio = real, corrupt = real;
  huge.replace(0, 4, QByteArray::fromHex("7fffffff"));
  tooRatio.replace(0, 4, QByteArray::fromHex("00100000"));  // 1 MiB from a few dozen bytes
  corrupt[10] = char(corrupt[10] ^ 0x55);
  EXPECT_EQ(TavBlock::Inflate(real, "test", 0), Q(TEXT));
  EXPECT_TRUE(TavBlock::Inflate(huge, "test", 0).isEmpty());
  EXPECT_TRUE(TavBlock::Inflate(tooRatio, "test", 0).isEmpty());
  EXPECT_TRUE(TavBlock::Inflate(corrupt, "test", 0).isEmpty());
}

TEST_F(Block, EmptyPayloadsStayEmptyWhateverTheFlags)
{
  const TavContentKeyPtr key(new TavContentKey(QByteArray(32, 'k'), QByteArray()));
  for (byte flags : {0, 1, 8, 9, 24, 25}) {
    QByteArray bytes = QByteArray::fromHex("0104") + char(flags) + QByteArray(13, '\0');  // DataSize 0
    EXPECT_TRUE(TavBlock(bytes, 0, key).data().isEmpty()) << int(flags);
  }
}

TEST_F(Block, BuffersReadTheSharedPayloadIndependently)
{
  const TavBlock block(QByteArray("abcdef"), TavBlockId_Test, TavBlockFlags_None, 77);
  const TavBlock copy(block);
  EXPECT_EQ(copy.data().constData(), block.data().constData());  // shared, not copied
  EXPECT_EQ(copy.NextBlockOffset(), 77);
  EXPECT_EQ(copy.header().DataSize(), 0);
  const TavQBufferPtr a = block.Buffer(), b = block.Buffer();
  EXPECT_EQ(a->read(4), "abcd");
  EXPECT_EQ(b->pos(), 0);
  EXPECT_EQ(b->read(2), "ab");
  EXPECT_FALSE(a->isWritable());
  EXPECT_EQ(a->data().constData(), block.data().constData());

  const TavBlock none;
  EXPECT_EQ(none.blockId(), TavBlockId_Null);
  EXPECT_TRUE(none.data().isEmpty());
}
