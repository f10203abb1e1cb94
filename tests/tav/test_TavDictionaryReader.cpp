// Dictionaries over generated charts, plain and through both decrypting streams: texts end at
// their first NUL, raw entries keep it, caches answer repeated lookups, and indexes or
// offsets outside the payload give empty values instead of reads beyond it.
#include "TavDictionaryReader.h"

#include <QBuffer>

#include "AesCbcDecryptor.h"
#include "AesCtsDecryptor.h"
#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

const GenTavChart::Bytes LONG_ENTRY(600000, 'x');  // more than a cache holds

GenTavChart::Dictionary Sample()
{
  GenTavChart::Dictionary d;
  d.entries = {GenTavChart::Bytes("abc\0def", 7), "", "Tiefe", "\xe2\x82\xac", "\xf0\x9d\x84\x9e", LONG_ENTRY};
  return d;
}

class Dictionary : public ChartFixture {
 protected:
  // One dictionary block of each kind: plain, CTS stream, CBC stream; written on first use.
  void WriteChart()
  {
    for (byte flags : {32, 56, 40}) {
      GenTavChart::Block b = StreamBlock(flags, GenTavChart::DictionaryPayload(Sample()));
      m_chart.blocks.push_back(b);
    }
    m_path = Write(m_chart);
  }

  TavDictionaryPtr Reader(size_t i)
  {
    if (m_path.isEmpty()) WriteChart();
    const GenTavChart::Block& b = m_chart.blocks[i];
    const Int64 size = Int64(b.stored.size());
    const TavLib::TavSegment segment(b.offset, m_chart.segmentSize);
    TavQFilePtr file(new QFile(m_path));
    file->open(QIODevice::ReadOnly);
    const Int64 payload = segment.Position() + b.headerSize;
    if (i == 0) return TavDictionaryPtr(new TavDictionaryReader(file, payload, size));
    QSharedPointer<QIODevice> stream;
    if (i == 1) stream.reset(new AesCtsDecryptor(file, payload, KeyOf(m_chart), size));
    else stream.reset(new AesCbcDecryptor(file, payload, KeyOf(m_chart), size));
    return TavDictionaryPtr(new TavDictionaryReader(stream, -1, size));
  }

  static TavDictionaryPtr FromBytes(const GenTavChart::Bytes& payload, QSharedPointer<QBuffer>* keep = nullptr)
  {
    QSharedPointer<QBuffer> buffer(new QBuffer);
    buffer->setData(Q(payload));
    buffer->open(QIODevice::ReadOnly);
    if (keep) *keep = buffer;
    return TavDictionaryPtr(new TavDictionaryReader(buffer, 0, Int64(payload.size())));
  }

  GenTavChart::Chart m_chart;
  QString m_path;
};

}  // namespace

TEST_F(Dictionary, EntriesReadAlikePlainAndThroughBothStreams)
{
  for (size_t i = 0; i < 3; ++i) {
    TavDictionaryPtr d = Reader(i);
    EXPECT_EQ(d->Count(), 6);
    EXPECT_EQ(d->Language(), DictionaryLanguage_English);
    EXPECT_EQ(d->Lookup(0), "abc") << i;
    EXPECT_EQ(d->GetBytes(0), QByteArray("abc\0def", 7));
    EXPECT_EQ(d->Lookup(1), "");
    EXPECT_TRUE(d->GetBytes(1).isEmpty());
    EXPECT_EQ(d->GetText(UInt32(2)), "Tiefe");
    EXPECT_EQ(d->Lookup(3).size(), 1);  // three bytes, one code unit
    EXPECT_EQ(d->Lookup(4).size(), 2);  // four bytes, a surrogate pair
    EXPECT_EQ(d->Lookup(4), QString::fromUtf8("\xf0\x9d\x84\x9e"));
    EXPECT_EQ(d->GetBytes(5), Q(LONG_ENTRY));
  }
}

TEST_F(Dictionary, NegativeIndexesGiveEmptyValuesWithoutReading)
{
  QSharedPointer<QBuffer> buffer;
  TavDictionaryPtr d = FromBytes(GenTavChart::DictionaryPayload(Sample()), &buffer);
  buffer->seek(3);
  for (UInt32 index : {0xFFFFFFFFu, 0x80000000u, 0x80000005u}) {
    EXPECT_TRUE(d->GetText(index).isEmpty());
    EXPECT_TRUE(d->GetBytes(index).isEmpty());
  }
  EXPECT_TRUE(d->Lookup(Dictionary_InvalidIndex).isEmpty());
  EXPECT_EQ(buffer->pos(), 3);
}

TEST_F(Dictionary, RepeatedLookupsComeFromTheCachesButOversizedEntriesDoNot)
{
  QSharedPointer<QBuffer> buffer;
  TavDictionaryPtr d = FromBytes(GenTavChart::DictionaryPayload(Sample()), &buffer);
  EXPECT_EQ(d->Lookup(2), "Tiefe");
  EXPECT_EQ(d->GetBytes(0).size(), 7);
  EXPECT_EQ(d->Lookup(5).size(), int(LONG_ENTRY.size()));
  buffer->seek(buffer->size());
  EXPECT_EQ(d->Lookup(2), "Tiefe");  // also with the device at its end
  buffer->close();                   // nothing more can be read
  EXPECT_EQ(d->Lookup(2), "Tiefe");
  EXPECT_EQ(d->GetBytes(0), QByteArray("abc\0def", 7));
  EXPECT_TRUE(d->Lookup(0).isEmpty());  // texts and bytes are cached apart: this text was never read
  EXPECT_TRUE(d->Lookup(5).isEmpty());  // too large to have been kept
}

TEST_F(Dictionary, OffsetsZeroFiveFive)
{
  GenTavChart::Dictionary raw;
  raw.entries = {"hello"};
  raw.count = 2;
  raw.offsets = {0, 5, 5};
  TavDictionaryPtr d = FromBytes(GenTavChart::DictionaryPayload(raw));
  EXPECT_EQ(d->GetBytes(0), "hello");
  EXPECT_TRUE(d->GetBytes(1).isEmpty());
  EXPECT_TRUE(d->Lookup(1).isEmpty());
}

TEST_F(Dictionary, IndexesAndOffsetsOutsideThePayloadGiveEmptyValues)
{
  GenTavChart::Dictionary raw;
  raw.entries = {"abcdef"};
  raw.count = 4;
  raw.offsets = {0, 6, 2, 900, 0x7FFFFFFF};  // backwards, past the end, far past it
  TavDictionaryPtr d = FromBytes(GenTavChart::DictionaryPayload(raw));
  EXPECT_EQ(d->Lookup(0), "abcdef");
  EXPECT_TRUE(d->Lookup(1).isEmpty());
  EXPECT_TRUE(d->GetBytes(2).isEmpty());
  EXPECT_TRUE(d->GetBytes(3).isEmpty());
  EXPECT_TRUE(d->Lookup(4).isEmpty());  // at Count
  EXPECT_TRUE(d->GetBytes(1000000).isEmpty());
}

TEST_F(Dictionary, APayloadSizeClaimedPastTheDeviceEndBoundsTheEntries)
{
  GenTavChart::Dictionary raw;
  raw.entries = {"abcdef"};
  raw.count = 2;
  raw.offsets = {0, 6, 0x70000000};  // the second entry would be 1.75 GiB inside the claimed payload
  const GenTavChart::Bytes payload = GenTavChart::DictionaryPayload(raw);
  QSharedPointer<QBuffer> buffer(new QBuffer);
  buffer->setData(Q(payload));
  buffer->open(QIODevice::ReadOnly);
  TavDictionaryReader d(buffer, 0, 0x7FFFFFFF);
  EXPECT_EQ(d.Lookup(0), "abcdef");
  EXPECT_TRUE(d.Lookup(1).isEmpty());
  EXPECT_TRUE(d.GetBytes(1).isEmpty());
}

TEST_F(Dictionary, HeadersAndOffsetTablesThatDoNotFitAreRefused)
{
  GenTavChart::Dictionary huge;
  huge.count = 0x7FFFFFF0;  // an offset table of 8 GiB in a payload of a few bytes
  huge.offsets = {0};
  GenTavChart::Dictionary negative;
  negative.count = -2;
  negative.offsets = {0};
  for (const GenTavChart::Bytes& payload :
       {GenTavChart::DictionaryPayload(huge), GenTavChart::DictionaryPayload(negative), GenTavChart::Bytes(31, 'h')})
    ExpectThrow<TavException>([&] { FromBytes(payload); }, "Error reading Dictionary.");
  ExpectThrow<TavException>([] { TavDictionaryReader(QSharedPointer<QIODevice>(), 0); }, "File access error");
  ExpectThrow<TavException>([] { TavDictionaryReader(QSharedPointer<QIODevice>(new QBuffer), 0); },
                            "File access error");
}

TEST_F(Dictionary, AStreamReaderAtItsPositionReadsAsAPlainReaderAtTheOffset)
{
  // The plain block holds the same payload as the CTS block decrypts to.
  TavDictionaryPtr plain = Reader(0), stream = Reader(1);
  for (Int32 i = 0; i < plain->Count(); ++i) {
    EXPECT_EQ(stream->Lookup(i), plain->Lookup(i));
    EXPECT_EQ(stream->GetBytes(i), plain->GetBytes(i));
  }
}
