// ENC presentation records: S-52 instructions, SVG symbol tables by their own size, symbols and
// mariner settings by their leading size, from a block buffer, a chart file and a stream.
#include "TavS52SymbologyStruct.h"

#include <QBuffer>
#include <QFile>

#include "AesCtsDecryptor.h"
#include "TavException.h"
#include "tav_buffer.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

// The bytes are taken from the bit pattern by shifting, lowest first, so the record is
// little-endian on any host.
QByteArray Float(float f)
{
  UInt32 bits;
  std::memcpy(&bits, &f, 4);
  QByteArray b(4, 0);
  for (int i = 0; i < 4; ++i) b[i] = char(bits >> (8 * i));
  return b;
}

// Mariner settings of stored size n: flags 7, then the floats 1.0 .. 7.0, padded to `length`.
QByteArray Mariner(int n, int length)
{
  QByteArray b = QByteArray::fromHex("0000" "0000" "07000000");
  // Only the low byte of the size is written, which is enough for the sizes up to 40 used here.
  // Eight leading bytes and seven floats make 36; the padding is 'x' rather than zero, so a read
  // beyond the record would show up as a nonzero value.
  b[0] = char(n);
  for (int i = 1; i <= 7; ++i) b += Float(float(i));
  b.resize(length, 'x');
  return b;
}

}  // namespace

TEST(TavEncRecords, MarinerSettingsByDataSize)
{
  // The buffer holds all 36 bytes, but size 20 ends after the third float. The constructor sets
  // what lies beyond to 0.
  const EncMarinerSettingsStruct twenty(Buffer(Mariner(20, 36)));
  EXPECT_EQ(twenty.Flags, 7u);
  EXPECT_FLOAT_EQ(twenty.SAFETY_DEPTH, 1.0f);
  EXPECT_FLOAT_EQ(twenty.SAFETY_CONTOUR, 3.0f);
  EXPECT_EQ(twenty.DEEP_CONTOUR, 0.0f);
  EXPECT_EQ(twenty.LightsNominalRange, 0.0f);

  TavQBufferPtr forty = Buffer(Mariner(40, 40));
  const EncMarinerSettingsStruct longer(forty);
  EXPECT_FLOAT_EQ(longer.LightsNominalRange, 7.0f);
  EXPECT_EQ(forty->pos(), 36);  // the rest is left unread

  ExpectThrow<TavException>([] { EncMarinerSettingsStruct(Buffer(Mariner(0, 36))); }, "Error reading ENC Mariner setting");
  ExpectThrow<TavException>([] { EncMarinerSettingsStruct(Buffer(Mariner(1, 36))); }, "Error reading ENC Mariner setting");
  // The size promises 36 bytes and only 30 are there, so the record is refused rather than filled
  // in part.
  ExpectThrow<TavException>([] { EncMarinerSettingsStruct(Buffer(Mariner(36, 30))); }, "Error reading ENC Mariner setting");

  // Unlike the constructor, Read leaves the fields beyond the stated size alone: size 8 brings
  // only the flags, and the default 9.0 survives.
  EncMarinerSettingsStruct defaults;  // Read keeps what the record is not given
  EXPECT_TRUE(defaults.Read(Buffer(Mariner(8, 8))));
  EXPECT_EQ(defaults.Flags, 7u);
  EXPECT_FLOAT_EQ(defaults.LightsNominalRange, 9.0f);
  // The size field needs two bytes. One byte or a null source gives false here instead of an
  // exception.
  EXPECT_TRUE(defaults.ReadDataSize(Buffer(QByteArray(2, 0))));
  EXPECT_FALSE(defaults.ReadDataSize(Buffer(QByteArray(1, 0))));
  EXPECT_FALSE(defaults.ReadDataSize(TavQBufferPtr()));
}

TEST(TavEncRecords, SymbolTablesAndSymbols)
{
  TavQBufferPtr four = Buffer(QByteArray::fromHex("04000000" "0101ffff"));
  // A table of size 4 is nothing but its size field. The palette then becomes 255, and the bytes
  // that follow are left for the next record.
  const EncSvgSymbolTableStruct t4(four);
  EXPECT_EQ(t4.EncColorPalette, 255);
  EXPECT_EQ(four->pos(), 4);
  TavQBufferPtr twelve = Buffer(QByteArray::fromHex("0c000000" "02000000" "aaaaaaaa" "05"));
  // The palette follows the size. The four bytes after it are skipped because the size says 12,
  // which leaves the position exactly before the 05.
  const EncSvgSymbolTableStruct t12(twelve);
  EXPECT_EQ(t12.EncColorPalette, 2);
  EXPECT_EQ(twelve->pos(), 12);
  // These bytes are -6 as a signed little-endian number.
  ExpectThrow<TavException>([] { EncSvgSymbolTableStruct(Buffer(QByteArray::fromHex("faffffff" "02000000"))); },
                            "Error reading ENC SVG symbol table");  // negative size: 8 bytes, then a seek before the start
  ExpectThrow<TavException>([] { EncSvgSymbolTableStruct(Buffer(QByteArray::fromHex("0800"))); },
                            "Error reading ENC SVG symbol table");

  QByteArray symbol = QByteArray::fromHex("03000000" "04000000" "11000000") + Float(0.5f);
  // Each pair of bytes is -2 as a signed 16-bit number. Three integers, one float and eight of
  // these pairs make 32 bytes, so cutting the record to 31 below must fail.
  for (int i = 0; i < 8; ++i) symbol += QByteArray::fromHex("feff");
  const EncSvgSymbolStruct s(Buffer(symbol));
  EXPECT_TRUE(s.isVector());
  EXPECT_TRUE(s.hasSvg());
  EXPECT_FALSE(s.isRaster());
  EXPECT_FLOAT_EQ(s.ScaleFactor, 0.5f);
  EXPECT_EQ(s.MaximumSpacingDistance, -2);
  ExpectThrow<TavException>([&] { EncSvgSymbolStruct(Buffer(symbol.left(31))); }, "Error reading ENC SVG symbol information");

  const TavS52SymbologyStruct i(Buffer(QByteArray::fromHex("05000000" "2a000000")));
  // Command 5 and index 0x2a, which is 42, take 8 bytes together; the 5 byte buffer below is too
  // short.
  EXPECT_EQ(i.Command, TavS52SymbologyCommand_SY);
  EXPECT_EQ(i.InstructionIndex, 42u);
  ExpectThrow<TavException>([] { TavS52SymbologyStruct(Buffer(QByteArray(5, 1))); },
                            "Error reading S-52 symbology instruction");
}

class TavEncFiles : public ChartFixture {};

TEST_F(TavEncFiles, ChartFileAndDecryptingStreamReadAlike)
{
  GenTavChart::Chart chart;
  // The three records lie back to back, 36 + 12 + 8 bytes. Each one must leave the position at its
  // own end, or the next would start in the wrong place.
  const QByteArray image = Mariner(36, 36) + QByteArray::fromHex("0c000000" "02000000" "aaaaaaaa") +
                           QByteArray::fromHex("05000000" "2a000000");  // 56 bytes
  chart.blocks = {StreamBlock(0, S(image)), StreamBlock(24, S(image))};
  const QString path = Write(chart);
  const GenTavChart::Block& plain = chart.blocks[0];
  TavQFilePtr file(new QFile(path));
  ASSERT_TRUE(file->open(QIODevice::ReadOnly));
  // The block's offset points at its header, so the header size is added to reach the records.
  // They are then read in the order in which they were written.
  file->seek(plain.offset + plain.headerSize);
  EXPECT_FLOAT_EQ(EncMarinerSettingsStruct(file).LightsNominalRange, 7.0f);
  EXPECT_EQ(EncSvgSymbolTableStruct(file).EncColorPalette, 2);
  EXPECT_EQ(TavS52SymbologyStruct(file).InstructionIndex, 42u);

  DecryptorPtr stream = StreamOver<AesCtsDecryptor>(path, chart, 1, KeyOf(chart));
  EXPECT_FLOAT_EQ(EncMarinerSettingsStruct(stream).LightsNominalRange, 7.0f);
  EXPECT_EQ(EncSvgSymbolTableStruct(stream).EncColorPalette, 2);
  EXPECT_EQ(TavS52SymbologyStruct(stream).InstructionIndex, 42u);
  // Five bytes before the stream's end.
  stream->seek(51);
  // The braces are needed: with parentheses, this statement would declare a variable named stream
  // instead of constructing from the captured one.
  ExpectThrow<TavException>([&] { TavS52SymbologyStruct{stream}; }, "Error reading S-52 symbology instruction");
  // From 48, 8 of the 56 bytes remain, too few for a 32 byte symbol. For symbols the message names
  // decryption when the source is a stream, while the instruction above gives the same message for
  // either source.
  stream->seek(48);
  ExpectThrow<TavException>([&] { EncSvgSymbolStruct{stream}; }, "Error decrypting ENC SVG symbol information");
}
