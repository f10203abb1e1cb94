// Chart file headers: the byte image the writer makes, which files are accepted, short and
// shortened headers, the base-map rule and the chain of each block id.
#include "TavFileHeaderStruct.h"

#include <QBuffer>
#include <QFile>

#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// Writes the low n bytes of v at position at, lowest byte first, as the chart format stores its
// numbers. Put(b, 8, 272, 8) gives 10 01 and six zero bytes, since 272 is 0x0110. The array must
// already reach to at + n.
void Put(QByteArray& b, int at, quint64 v, int n)
{
  for (int i = 0; i < n; ++i) b[at + i] = char(v >> (8 * i));
}

// The smallest useful chart: one block of the information chain with five payload bytes. The tests
// change copies of it, one property at a time.
GenTavChart::Chart OneBlockChart()
{
  GenTavChart::Chart chart;
  GenTavChart::Block b;
  b.id = 1024;
  b.payload = "hello";
  chart.blocks.push_back(b);
  return chart;
}

// Decodes in two steps, because the length of the full header is itself a field of the short
// source header. The second step is limited to the stored size or the bytes present, whichever is
// less. The first step takes no length, so bytes must hold at least the whole source header.
TavFileHeaderStruct HeaderOf(const QByteArray& bytes)
{
  TavFileHeaderStruct h;
  TavFileSourceHeaderStruct source;
  source.Decode(reinterpret_cast<const byte*>(bytes.constData()));
  h.Decode(reinterpret_cast<const byte*>(bytes.constData()), int(std::min<Int64>(source.HeaderSize, bytes.size())));
  // The rule compares the decoded uuid, so it can only run after Decode.
  h.ApplyBasemapRule();
  return h;
}

class FileHeader : public ChartFixture {
 protected:
  // Takes the chart by value, so whatever Build fills in stays in the copy. The check is an EXPECT
  // because the ASSERT macros return without a value and cannot be used in a function that returns
  // one.
  QByteArray Image(GenTavChart::Chart chart)
  {
    GenTavChart::Bytes image;
    std::string error;
    EXPECT_TRUE(GenTavChart::Build(chart, image, error)) << error;
    return Q(image);
  }
};

}  // namespace

TEST_F(FileHeader, AHandWrittenMinimalChartEqualsTheWritersImage)
{
  // The file is 272 bytes of file header, 16 of block header and 5 of payload, 293 in all.
  // Everything not put below must be zero in the writer's image too.
  QByteArray expected(272 + 16 + 5, '\0');
  Put(expected, 0, 0x004272656E6D6172, 8);
  Put(expected, 8, 272, 8);
  Put(expected, 16, 32, 8);  // block header size
  Put(expected, 24, 16 << 20, 8);
  Put(expected, 32, 1, 8);  // one segment
  Put(expected, 56, 8, 8);
  Put(expected, 64, 12, 8);
  Put(expected, 80, 256, 8);  // tile size
  Put(expected, 120, 272, 8);  // the information chain starts with the block
  Put(expected, 128, 3, 4);
  Put(expected, 132, 1, 4);
  Put(expected, 136, 7, 4);
  Put(expected, 140, 2, 4);
  Put(expected, 152, 5, 4);
  Put(expected, 156, 12000, 4);
  Put(expected, 160, 5, 4);
  Put(expected, 164, 1234, 4);
  Put(expected, 240, 0x00010001, 4);
  Put(expected, 264, 1, 4);
  Put(expected, 268, 2, 4);
  Put(expected, 272, 1024, 2);  // block id, flags 0, revision 0
  // The block header ends with DataSize at 276 and the eight-byte NextBlockOffset at 280, so the
  // payload starts at 288.
  Put(expected, 276, 5, 4);     // DataSize; NextBlockOffset 0 ends the chain
  expected.replace(288, 5, "hello");
  EXPECT_EQ(Image(OneBlockChart()).toHex(), expected.toHex());

  const TavFileHeaderStruct h = HeaderOf(expected);
  EXPECT_TRUE(h.IsAccepted());
  EXPECT_EQ(h.InfoOffset, 272);
  EXPECT_EQ(h.PartNumberMajor, 1234u);
  EXPECT_EQ(h.getChainOffset(TavBlockId_BuildLog), 272);
}

TEST_F(FileHeader, AcceptsByFormatVersionAndSegmentSize)
{
  struct Case {
    Int64 version, minimumVersion;
    bool wrongId;
    std::optional<Int64> segmentSize;
    bool accepted;
  } cases[] = {
      {5, 12, false, {}, true},  {4, 12, false, {}, false}, {8, 13, false, {}, false},
      {8, -1, false, {}, true},  {8, 12, true, {}, false},  {8, 12, false, 0, false},
      {8, 12, false, -4096, false},
  };
  for (const Case& c : cases) {
    GenTavChart::Chart chart = OneBlockChart();
    chart.version = c.version;
    chart.minimumVersion = c.minimumVersion;
    chart.mutations.wrongFormatId = c.wrongId;
    chart.mutations.storedSegmentSize = c.segmentSize;
    const QByteArray image = Image(chart);
    if (!c.wrongId) { EXPECT_EQ(image.left(8).toHex(), "72616d6e65724200"); }
    QBuffer buffer;
    buffer.setData(image);
    buffer.open(QIODevice::ReadOnly);
    TavFileSourceHeaderStruct h;
    // Reading and accepting are separate: Read succeeds for the refused headers as well, so a
    // caller has to ask IsAccepted afterwards.
    ASSERT_TRUE(h.Read(&buffer));
    EXPECT_EQ(h.IsAccepted(), c.accepted) << c.version << " " << c.minimumVersion;
  }
}

TEST_F(FileHeader, A71ByteFileCannotGiveItsSourceHeader)
{
  GenTavChart::Chart chart = OneBlockChart();
  // The field at offset 64 takes eight bytes and ends at 72, so this file stops one byte short of
  // it.
  chart.mutations.truncateAt = 71;
  const QString path = Write(chart);
  QSharedPointer<QFile> file(new QFile(path));
  ASSERT_TRUE(file->open(QIODevice::ReadOnly));
  try {
    TavFileSourceHeaderStruct h(file);
    FAIL() << "read a header from 71 bytes";
  } catch (const TavException& e) {
    EXPECT_STREQ(e.what(), "Unable to read TavFileSourceHeaderStruct");
  }
  // Where the constructor throws, Read answers false, both for a file that is not open and for a
  // null pointer.
  EXPECT_FALSE(TavFileSourceHeaderStruct().Read(QSharedPointer<QFile>(new QFile(path))));  // not open
  EXPECT_FALSE(TavFileSourceHeaderStruct().Read(QSharedPointer<QFile>()));
}

TEST_F(FileHeader, FieldsBeyondAShorterHeaderKeepTheirDefaults)
{
  GenTavChart::Chart chart = OneBlockChart();
  // A field is read only if it lies inside the stored size. With 120 the tile size at 80 is taken
  // from the file, while InfoOffset, which starts exactly at 120, keeps its default of 0.
  chart.mutations.storedHeaderSize = 120;
  const TavFileHeaderStruct h = HeaderOf(Image(chart));
  EXPECT_EQ(h.HeaderSize, 120);
  EXPECT_EQ(h.TileSize, 256);  // at 80: inside
  EXPECT_EQ(h.InfoOffset, 0);        // at 120: outside
  // Text indexes default to 0xFFFFFFFF and not to 0, which is a usable dictionary index.
  EXPECT_EQ(h.PartNumberTextIndex, 0xFFFFFFFFu);
  EXPECT_EQ(h.ChartNameIndex, 0xFFFFFFFFu);
  EXPECT_EQ(h.PartNameIndex, 0xFFFFFFFFu);
  EXPECT_EQ(h.ProductFamily, 0u);
  EXPECT_EQ(h.SoftwareVersionMajor, 0);

  const TavFileHeaderStruct fresh;
  EXPECT_EQ(fresh.FormatId, TavFileSourceHeaderStruct::FormatIdValue);
  EXPECT_EQ(fresh.HeaderSize, 272);
  EXPECT_EQ(fresh.Version, 0);
}

TEST_F(FileHeader, TheBaseMapReportsTheInternalFamily)
{
  GenTavChart::Chart chart = OneBlockChart();
  std::copy(basemapV2010id.begin(), basemapV2010id.end(), chart.uuid.begin());
  chart.productFamily = TavProductFamily_ChartCard;
  EXPECT_EQ(HeaderOf(Image(chart)).ProductFamily, 0u);
  // One changed bit in the last byte is enough to lose the match, and the stored family is then
  // reported unchanged.
  chart.uuid[15] ^= 1;
  EXPECT_EQ(HeaderOf(Image(chart)).ProductFamily, UInt32(TavProductFamily_ChartCard));
}

TEST_F(FileHeader, EachIdMapsToItsChainAndOthersAreRefused)
{
  TavFileHeaderStruct h;
  // Each field gets its own number, so the value returned by getChainOffset tells which field it
  // was taken from.
  h.TileOffset = 1, h.PresentationOffset = 2, h.FeatureOffset = 3, h.DictionaryOffset = 4, h.InfoOffset = 5;
  h.DownloadStateOffset = 6, h.EmbeddedFilesOffset = 7, h.ReservedSegmentsOffset = 8, h.TidesAndCurrentsOffset = 9;
  h.MetadataOffset = 10;
  const std::pair<UInt16, Int64> chained[] = {
      {3, 4},    {2048, 4}, {4, 1},    {6, 1},    {512, 3},  {515, 3},  {517, 3},    {518, 3},   {528, 3},
      {530, 3},  {752, 3},  {754, 3},  {768, 2},  {781, 2},  {784, 2},  {793, 2},    {800, 2},   {1024, 5},
      {1031, 5}, {1279, 5}, {1536, 6}, {1792, 7}, {1793, 7}, {2304, 9}, {2307, 9},   {2816, 10}, {65025, 8}};
  for (auto [id, field] : chained) EXPECT_EQ(h.getChainOffset(TavBlockId(id)), field) << id;
  // Most of these lie next to an accepted range, such as 531 after 530 or 767 before 768. 1152 and
  // 131 are the valid ids 1024 and 3 with 128 added, the form of a disabled block, which has no
  // chain of its own.
  for (UInt16 id : {0, 5, 516, 531, 767, 782, 794, 1152, 1032, 256, 3 + 128, 65535}) {
    try {
      h.getChainOffset(TavBlockId(id));
      // ADD_FAILURE lets the loop go on to the remaining ids, where FAIL would leave the test.
      ADD_FAILURE() << id << " has a chain";
    } catch (const TavException& e) {
      EXPECT_STREQ(e.what(), "Unrecognized block ID");
    }
  }
}
