// Layer info, z-order and embedded files headers by the size their first field gives, from a
// block buffer, a chart file and a decrypting stream; failures throw values.
#include "TavLayerInfoHeader.h"

#include <QBuffer>
#include <QFile>

#include "AesCtsDecryptor.h"
#include "TavException.h"
#include "tav_buffer.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// A header of stored size n (first field), bytes 2.. counting up, padded to `length`.
QByteArray Header(int n, int length)
{
  QByteArray b(length, 0);
  // The size is stored low byte first: 200 becomes C8 00.
  b[0] = char(n & 0xFF);
  b[1] = char(n >> 8);
  // Each byte holds its own offset, so an expected value shows where a field lies: 0x3B3A3938 is
  // bytes 56 to 59, low byte first.
  for (int i = 2; i < length; ++i) b[i] = char(i);
  return b;
}

}  // namespace

TEST(TavLayerInfo, HeaderSizeDecidesWhatIsReadAndWhereThePositionEnds)
{
  struct Case {
    int size;
    bool ok;
    UInt32 defaultZOrderName;
    qint64 end;
  };
  // Size 56 ends just before the z-order name, which stays 0; 60 just includes it; 64 has four
  // more bytes that are skipped. Sizes 0 and 1 cannot cover the size field itself and fail with
  // its two bytes consumed, while 2 is valid and empty.
  const Case cases[] = {{56, true, 0, 56}, {64, true, 0x3B3A3938, 64}, {60, true, 0x3B3A3938, 60},
                        {0, false, 0, 2}, {1, false, 0, 2}, {2, true, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    TavQBufferPtr b = Buffer(Header(c.size, 80));
    TavLayerInfoHeader h;
    EXPECT_EQ(h.Read(b), c.ok);
    EXPECT_EQ(h.DefaultZOrderNameIndex, c.defaultZOrderName);
    EXPECT_EQ(b->pos(), c.end);
    if (c.size == 2) { EXPECT_EQ(h.LayerType, 0); }
  }
  const TavLayerInfoHeader h(Buffer(Header(60, 60)));
  EXPECT_EQ(h.LayerType, 2);
  EXPECT_EQ(h.UUID[0], 8);
  EXPECT_EQ(h.ZoomRangeMax, 53);
  // Longer than the bytes there: the skip past the buffer's end fails the read.
  EXPECT_FALSE(TavLayerInfoHeader().Read(Buffer(Header(200, 64))));
  // One byte short of the stored size, so the last field cannot be read whole.
  EXPECT_FALSE(TavLayerInfoHeader().Read(Buffer(Header(60, 59))));
  EXPECT_FALSE(TavLayerInfoHeader().Read(TavQBufferPtr()));
}

TEST(TavLayerInfo, ZOrderAndEmbeddedFilesHeaders)
{
  // Size 6 ends after Count in bytes 4 and 5. Reserved stays 0 although the buffer has two more
  // bytes.
  const TavLayerZOrderHeaderStruct z(Buffer(Header(6, 8)));
  EXPECT_EQ(z.Count, 0x0504);
  EXPECT_EQ(z.Reserved, 0);
  const TavEmbeddedFilesHeaderStruct e(Buffer(Header(24, 24)));
  EXPECT_EQ(e.ContentDictionaryStart, 0x17161514u);
  // Filled by a good read first, so the zero checked below can't be a leftover from construction.
  TavEmbeddedFilesHeaderStruct reread(Buffer(Header(24, 24)));
  EXPECT_FALSE(reread.Read(Buffer(Header(12, 11))));
  EXPECT_EQ(reread.IndexStart, 0u);  // zeroed before the read
}

TEST(TavLayerInfo, ConstructorsThrowValuesWithTheirMessages)
{
  ExpectThrow<TavException>([] { TavLayerInfoHeader(Buffer(Header(1, 4))); }, "Error reading layer info header");
  // A single byte, too short even for the size field.
  ExpectThrow<TavException>([] { TavLayerZOrderHeaderStruct(Buffer(QByteArray(1, 8))); },
                            "Error reading layer info header");
  ExpectThrow<TavException>([] { TavEmbeddedFilesHeaderStruct(Buffer(Header(24, 20))); },
                            "Error reading embedded files header");
  // Braces are needed: with parentheses the statement would declare a function named DecryptorPtr
  // and construct nothing.
  ExpectThrow<TavException>([] { TavEmbeddedFilesHeaderStruct{DecryptorPtr()}; },
                            "Error reading embedded files header");
}

class TavLayerInfoFiles : public ChartFixture {};

TEST_F(TavLayerInfoFiles, ChartFileAndDecryptingStreamReadAlike)
{
  GenTavChart::Chart chart;
  // Two headers back to back: the second is found only if reading the first leaves the position at
  // 64.
  const QByteArray image = Header(64, 64) + Header(6, 8);
  chart.blocks = {StreamBlock(0, S(image)), StreamBlock(24, S(image))};
  const QString path = Write(chart);
  const GenTavChart::Block& plain = chart.blocks[0];
  TavQFilePtr file(new QFile(path));
  ASSERT_TRUE(file->open(QIODevice::ReadOnly));
  // File positions are absolute, so the block's offset and its own header are added here; the
  // stream below counts from 0.
  file->seek(plain.offset + plain.headerSize);
  const TavLayerInfoHeader fromFile(file);
  EXPECT_EQ(file->pos(), plain.offset + plain.headerSize + 64);
  EXPECT_EQ(TavLayerZOrderHeaderStruct(file).Count, 0x0504);

  DecryptorPtr stream = StreamOver<AesCtsDecryptor>(path, chart, 1, KeyOf(chart));
  const TavLayerInfoHeader fromStream(stream);
  EXPECT_EQ(stream->pos(), 64);
  EXPECT_EQ(fromStream.DefaultZOrderNameIndex, fromFile.DefaultZOrderNameIndex);
  EXPECT_EQ(fromStream.UUID, fromFile.UUID);
  // Reads on from position 64, so it must follow the layer info read.
  EXPECT_EQ(TavLayerZOrderHeaderStruct(stream).Count, 0x0504);
}
