// The sized read over every device kind (chart file, block buffer, decrypting stream): stored
// sizes equal, 0, smaller, ending inside a field, larger, and negative ones compared unsigned
// (32 bits) or signed (64); the definition records and their messages.
#include "TavRecord.h"

#include <QBuffer>

#include "AesCtsDecryptor.h"
#include "DictionaryHeaderStruct.h"
#include "TavAreaDefinitionStruct.h"
#include "TavDefinitionBlockHeaderBase.h"
#include "TavLineDefinitionStruct.h"
#include "TavLinePatternDefinitionHeaderStruct.h"
#include "TavPointDefinitionStruct.h"
#include "TavTextDefinitionBlockHeaderStruct.h"
#include "TavVectorOptionsStruct.h"
#include "TavVectorSymbolTableHeaderStruct.h"
#include "TextureInfoStruct.h"
#include "TextureMapHeaderStruct.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

const int PAYLOAD = 96;

class Record : public ChartFixture {
 protected:
  // The same payload as a chart file, a block buffer and a decrypting stream, each at its start.
  std::vector<QSharedPointer<QIODevice>> Devices()
  {
    if (m_path.isEmpty()) {
      GenTavChart::Bytes p;
      for (int i = 0; i < PAYLOAD; ++i) p += char(i * 3 + 1);
      GenTavChart::Block plain = StreamBlock(0, p);
      m_chart.blocks = {plain, StreamBlock(24, p)};
      m_path = Write(m_chart);
      m_block = TavBlock(Q(p), TavBlockId_Test, TavBlockFlags_None, 0);
    }
    const GenTavChart::Block& plain = m_chart.blocks[0];
    TavQFilePtr file(new QFile(m_path));
    file->open(QIODevice::ReadOnly);
    file->seek(plain.offset + plain.headerSize);
    auto stream = StreamOver<AesCtsDecryptor>(m_path, m_chart, 1, KeyOf(m_chart));
    return {file, m_block.Buffer(), stream};
  }

  static Int64 At(const QSharedPointer<QIODevice>& d, Int64 start) { return d->pos() - start; }

  GenTavChart::Chart m_chart;
  QString m_path;
  TavBlock m_block;
};

// Stored byte i of the payload.
byte P(int i) { return byte(i * 3 + 1); }
Int32 I32At(int at) { return Int32(UInt32(P(at)) | UInt32(P(at + 1)) << 8 | UInt32(P(at + 2)) << 16 | UInt32(P(at + 3)) << 24); }

}  // namespace

TEST_F(Record, SizedReadsOfAPointDefinitionOverEveryDevice)
{
  const struct {
    Int32 size;
    bool ok;
    Int64 endsAt;
    int fieldsRead;  // whole fields replaced from the front
  } cases[] = {{20, true, 20, 5}, {0, true, 0, 0}, {16, true, 16, 4}, {24, true, 24, 5}, {-1, true, -1, 5}};
  for (const auto& c : cases) {
    for (const QSharedPointer<QIODevice>& device : Devices()) {
      const Int64 start = device->pos();
      TavPointDefinitionStruct r;
      EXPECT_EQ(r.Read(device, c.size), c.ok);
      const Int32 fields[] = {r.TextIndex, r.IconIndex, r.Flags, r.DisplayNameIndex, r.VectorSymbolNameIndex};
      const Int32 defaults[] = {-1, -1, 0, -1, -1};
      for (int f = 0; f < 5; ++f) EXPECT_EQ(fields[f], f < c.fieldsRead ? I32At(4 * f) : defaults[f]) << c.size;
      if (c.endsAt >= 0) { EXPECT_EQ(At(device, start), c.endsAt) << c.size; }
    }
  }
}

TEST_F(Record, ARecordEndingInsideAFieldReplacesOnlyItsFirstBytes)
{
  for (const QSharedPointer<QIODevice>& device : Devices()) {
    TavPointDefinitionStruct r;
    ASSERT_TRUE(r.Read(device, 6));
    EXPECT_EQ(r.TextIndex, I32At(0));
    EXPECT_EQ(UInt32(r.IconIndex), 0xFFFF0000u | P(4) | UInt32(P(5)) << 8);
  }
}

TEST_F(Record, SizesAreComparedUnsignedInNarrowTypesAndSignedIn64Bits)
{
  for (const QSharedPointer<QIODevice>& device : Devices()) {
    DictionaryHeaderStruct h;
    EXPECT_FALSE(ReadStruct(h, Int64(-1), device));
    EXPECT_EQ(h.Count, 0);
    TavAreaDefinitionStruct a;
    EXPECT_TRUE(a.Read(device, Int32(-8)));  // 4294967288: all 12 bytes, then a move forward
    EXPECT_EQ(a.DisplayNameIndex, I32At(8));
  }
}

TEST_F(Record, DefinitionTablesStepByTheirStoredSize)
{
  for (const QSharedPointer<QIODevice>& device : Devices()) {
    const Int64 start = device->pos();
    TavPointDefinitionStruct first(device, 24), second(device, 24);
    EXPECT_EQ(second.TextIndex, I32At(24));
    EXPECT_EQ(At(device, start), 48);
  }
  for (const QSharedPointer<QIODevice>& device : Devices()) {
    const TavLineDefinitionStruct line(device, 28);
    EXPECT_EQ(line.NameIndex, 0xFFFFFFFFu);
    EXPECT_EQ(line.VectorPatternNameIndex, 0xFFFFFFFFu);
    EXPECT_EQ(line.DisplayNameIndex, -1);
    EXPECT_FALSE(line.HasDisplayName());
    EXPECT_EQ(line.NativeLevel, P(26));
  }
}

TEST_F(Record, PointDefinitionTests)
{
  TavPointDefinitionStruct p;
  p.IconIndex = 5;
  p.Flags = TavPointFlags_USE_SVG_ICON;
  EXPECT_FALSE(p.HasIcon());
  EXPECT_FALSE(p.HasSvgIcon());
  p.IconIndex = -1;
  EXPECT_TRUE(p.HasSvgIcon());
  p.Flags = 0;
  EXPECT_FALSE(p.HasIcon() || p.HasSvgIcon());
  p.Flags = TavPointFlags_ORIENTATION_CONDITIONAL;
  EXPECT_FALSE(p.isOrientationScreenUp() || p.isOrientationNorthUp() || p.isOrientationDirectionUp());
  p.Flags = TavPointFlags_ORIENTATION_NORTH_UP | TavPointFlags_LINK_TEXT;
  EXPECT_TRUE(p.isOrientationNorthUp() && p.LinkTextAndIcon());
}

TEST_F(Record, ConstructorsThrowTheirRecordsMessageWhenTheDeviceEnds)
{
  QSharedPointer<QBuffer> shortDevice(new QBuffer);
  shortDevice->setData(QByteArray(5, '\x01'));
  shortDevice->open(QIODevice::ReadOnly);
  const auto fresh = [&] {
    shortDevice->seek(0);
    return shortDevice;
  };
  ExpectThrow<TavException>([&] { TavPointDefinitionBlockHeaderStruct(fresh(), 8); },
                            "Error reading Point Definition Block Header.");
  ExpectThrow<TavException>([&] { TavLineDefinitionBlockHeaderStruct(fresh(), 8); },
                            "Error reading Line Defintion Block Header.");
  ExpectThrow<TavException>([&] { TavAreaDefinitionBlockHeaderStruct(fresh(), 8); },
                            "Error reading Area Definition Block Header.");
  ExpectThrow<TavException>([&] { TavPointDefinitionStruct(fresh(), 20); }, "Error reading Point Definition.");
  ExpectThrow<TavException>([&] { TavLineDefinitionStruct(fresh(), 40); }, "Error reading Line Definition.");
  ExpectThrow<TavException>([&] { TavAreaDefinitionStruct(fresh(), 12); }, "Error reading Area Definition.");
  ExpectThrow<TavException>([&] { DictionaryHeaderStruct(fresh().data(), 32); }, "Error reading Dictionary.");
  TavPointDefinitionStruct partial;
  EXPECT_FALSE(partial.Read(fresh(), 20));
  EXPECT_EQ(partial.TextIndex, 0x01010101);  // the bytes that came stay
  EXPECT_EQ(UInt32(partial.IconIndex), 0xFFFFFF01u);
  EXPECT_FALSE(partial.Read(QSharedPointer<QIODevice>(), 20));
}

namespace {

QSharedPointer<QIODevice> BufferOf(const QByteArray& bytes)
{
  QSharedPointer<QBuffer> b(new QBuffer);
  b->setData(bytes);
  b->open(QIODevice::ReadOnly);
  return b;
}

}  // namespace

TEST_F(Record, TextureMapsFromDevicesAndFromBytes)
{
  ExpectThrow<TavException>([] { TextureMapHeaderStruct(QByteArray(6, 'a'), 8); }, "Error reading Texture Map Header.");
  ExpectThrow<TavException>([] { TextureMapHeaderStruct(QByteArray(8, 'a'), 9); }, "Error reading Texture Map Header.");
  const TextureMapHeaderStruct fromBytes(QByteArray::fromHex("0500000003000000"), 8);
  EXPECT_EQ(fromBytes.ThemeNameIndex, 5u);
  EXPECT_EQ(fromBytes.IconCount, 3);
  const TextureMapHeaderStruct shortened(BufferOf(QByteArray::fromHex("07000000")), 4);
  EXPECT_EQ(shortened.ThemeNameIndex, 7u);
  EXPECT_EQ(shortened.IconCount, 0);
  auto icons = BufferOf(QByteArray::fromHex("0100000002000000100000002000000000004040000000bf") + "xx");
  const TextureInfoStruct icon(icons);
  EXPECT_EQ(icon.Width, 16);
  EXPECT_FLOAT_EQ(icon.DeltaX, 3.0f);
  EXPECT_FLOAT_EQ(icon.DeltaY, -0.5f);
  ExpectThrow<TavException>([&] { TextureInfoStruct{icons}; }, "Error reading Texture Info.");
}

TEST_F(Record, VectorSymbolTablesReadTheirHeaderBySizeItGivesItself)
{
  // A header claiming 16 bytes: 12 read, 4 skipped; then a symbol record of 8.
  auto d = BufferOf(QByteArray::fromHex("10000000" "09000000" "08" "01" "0000" "eeeeeeee" "02000000" "03000000"));
  const TavVectorSymbolTableHeaderStruct h(d);
  EXPECT_EQ(h.HeaderSize, 16);
  EXPECT_EQ(h.ThemeNameIndex, 9u);
  EXPECT_EQ(h.RecordSize, 8);
  EXPECT_EQ(h.VectorSymbolType, TavVectorSymbolType_Point);
  EXPECT_EQ(d->pos(), 16);
  const TavVectorSymbolRecordStruct r(d, h.RecordSize);
  EXPECT_EQ(r.NameIndex, 2u);
  EXPECT_EQ(r.SvgIndex, 3u);
  ExpectThrow<TavException>([] { TavVectorSymbolTableHeaderStruct(BufferOf("abc")); },
                            "Error reading TavVectorSymbolTableHeaderStruct");
  ExpectThrow<TavException>([] { TavVectorSymbolRecordStruct(BufferOf("abc"), 8); }, "Error reading vector symbol record");
}

TEST_F(Record, VectorOptionsLinePatternsAndTextHints)
{
  const TavVectorOptionsStruct o(BufferOf(QByteArray::fromHex("02000000" "05000000")), 8);
  EXPECT_EQ(o.BackgroundColorIndex, 2);
  EXPECT_EQ(o.SoundingRadius, 5);
  EXPECT_EQ(o.QueryThemeName, 0xFFFFFFFFu);
  EXPECT_EQ(o.DefaultTextIndex, -1);
  ExpectThrow<TavException>([] { VectorOptionsBlockHeaderStruct(BufferOf("abc"), 8); },
                            "Error reading Vector Options Block Header.");
  ExpectThrow<TavException>([] { TavVectorOptionsStruct(BufferOf("abc"), 20); }, "Error reading Vector Options.");

  auto d = BufferOf(QByteArray::fromHex("08020000" "08000000" "0000803f" "00000040"));
  const TavLinePatternDefinitionHeaderStruct h(d, 8);
  EXPECT_FALSE(h.IsDashed() || h.IsSolid());  // type 2
  EXPECT_EQ(h.PatternSize, 8);
  EXPECT_FLOAT_EQ(TavLinePatternDefinitionStruct(d).PatternLength, 1.0f);
  EXPECT_FLOAT_EQ(TavLinePatternDefinitionStruct(d).PatternLength, 2.0f);
  ExpectThrow<TavException>([&] { TavLinePatternDefinitionStruct{d}; }, "Error reading Line Pattern Definition.");
  ExpectThrow<TavException>([] { TavLinePatternDefinitionHeaderStruct(BufferOf("a"), 8); },
                            "Error reading Line Pattern Header.");

  const TextHintStruct hint(BufferOf(QByteArray::fromHex("0700000009000000")));
  EXPECT_EQ(hint.FeatureId, 7);
  EXPECT_EQ(hint.VertexOffset, 9);
  ExpectThrow<TavException>([] { TextHintStruct(BufferOf("1234567")); }, "Error reading Text Hint.");
}

TEST_F(Record, TextDefinitionHeadersInEveryFlavour)
{
  const QByteArray image = QByteArray::fromHex("10000000" "04000000" "1c000000" "aaaaaaaa");  // claims 16 bytes
  const TavTextDefinitionBlockHeaderStruct fromBytes(image, 12);
  EXPECT_EQ(fromBytes.TextDefinitionSize, 28);
  ExpectThrow<TavException>([&] { TavTextDefinitionBlockHeaderStruct(image.left(11), 12); },
                            "Error reading Text Definition Block Header.");
  const TavBlock block(image + QByteArray::fromHex("0700000001000200"), TavBlockId_TextDefinitions,
                       TavBlockFlags_None, 0);
  const TavQBufferPtr buffer = block.Buffer();
  const TavTextDefinitionBlockHeaderStruct peeked(buffer);
  EXPECT_EQ(peeked.ThemeNameIndex, 4u);
  EXPECT_EQ(buffer->pos(), 16);
  const TavTextDefinitionStruct cut(QSharedPointer<QIODevice>(buffer), 8);  // only the font and two colours
  EXPECT_EQ(cut.SarnovaFont, 7);
  EXPECT_EQ(cut.BackgroundColorIndex, 2);
  EXPECT_EQ(cut.FontStyle, 0);
  ExpectThrow<TavException>([&] { TavTextDefinitionBlockHeaderStruct(TavQBufferPtr(new QBuffer)); },
                            "Error reading Text Definition Block Header.");
  ExpectThrow<TavException>([&] { TavTextDefinitionStruct(BufferOf("abc"), 28); }, "Error reading Text Definition.");

  const std::vector<QSharedPointer<QIODevice>> devices = Devices();
  const auto file = qSharedPointerDynamicCast<QFile>(devices[0]);
  const auto stream = qSharedPointerDynamicCast<DecryptorInterface>(devices[2]);
  EXPECT_EQ(TavTextDefinitionBlockHeaderStruct(file, 12).ThemeNameIndex, UInt32(I32At(4)));
  EXPECT_EQ(TavTextDefinitionBlockHeaderStruct(stream, 12).ThemeNameIndex, UInt32(I32At(4)));
  stream->seek(PAYLOAD - 4);
  ExpectThrow<TavException>([&] { TavTextDefinitionBlockHeaderStruct(stream, 12); },
                            "Error decrypting Text Definition Block Header.");
  TavTextDefinitionBlockHeaderStruct viaDevice;
  EXPECT_TRUE(viaDevice.Read(devices[1], 12));
  EXPECT_EQ(viaDevice.HeaderSize, I32At(0));
}
