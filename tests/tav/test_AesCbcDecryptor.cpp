// The plain-CBC stream: its cleartext is CBC from a zero IV with the padding kept, any range
// reads alike however the stream was used before, and its bounds.
#include "AesCbcDecryptor.h"

#include <QFileInfo>

#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

class CbcStream : public ChartFixture {
 protected:
  static QByteArray ReadAt(AesCbcDecryptor& s, Int64 at, int n)
  {
    // Every read sets its own position, so a result cannot depend on where the read before it
    // stopped.
    s.seek(at);
    QByteArray out(n, '\0');
    EXPECT_EQ(s.Read(out.data(), 0, n), n);
    return out;
  }
};

// The bytes run 3, 10, 17 and so on, modulo 256. As 7 is odd they repeat only after 256 bytes, so
// sixteen neighbouring cipher blocks all differ and a read from the wrong one shows.
GenTavChart::Bytes Counting(int n)
{
  GenTavChart::Bytes t;
  for (int i = 0; i < n; ++i) t += char(i * 7 + 3);
  return t;
}

}  // namespace

TEST_F(CbcStream, ReadsCbcFromAZeroIvWithThePaddingKept)
{
  GenTavChart::Chart chart;
  // Padding always adds 1 to 16 bytes: 0 is stored as 16, 15 as 16, 16 as 32, 47 as 48 and 9000 as
  // 9008.
  for (int n : {0, 15, 16, 47, 9000}) chart.blocks.push_back(StreamBlock(8, Counting(n)));
  const QString path = Write(chart);
  const TavContentKeyPtr key = KeyOf(chart);
  for (size_t i = 0; i < chart.blocks.size(); ++i) {
    const QByteArray clear = Q(chart.blocks[i].payload);
    auto s = StreamOver<AesCbcDecryptor>(path, chart, i, key);
    const int stored = int(chart.blocks[i].stored.size());
    const int pad = stored - int(clear.size());
    EXPECT_EQ(s->length(), stored);
    const QByteArray whole = s->read(qint64(stored));
    // Each padding byte holds the padding's length, so 47 clear bytes are followed by a single 1
    // and 16 by sixteen bytes of 16.
    EXPECT_EQ(whole, clear + QByteArray(pad, char(pad))) << clear.size();
  }
}

TEST_F(CbcStream, AnyRangeReadsTheSameAfterReadsElsewhere)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(StreamBlock(8, Counting(20000)));
  const QString path = Write(chart);
  auto s = StreamOver<AesCbcDecryptor>(path, chart, 0, KeyOf(chart));
  const QByteArray clear = Q(chart.blocks[0].payload);
  // Deciphering a CBC block takes the ciphertext block before it as well, so byte 20, in the block
  // at 16, also needs the one at 0.
  EXPECT_EQ(ReadAt(*s, 20, 1), clear.mid(20, 1));  // blocks 0 and 16
  EXPECT_EQ(ReadAt(*s, 40, 1), clear.mid(40, 1));  // blocks 16 and 32
  const QByteArray first = ReadAt(*s, 8190, 300);  // across a page
  EXPECT_EQ(ReadAt(*s, 15000, 999), clear.mid(15000, 999));
  EXPECT_EQ(ReadAt(*s, 3, 5), clear.mid(3, 5));
  // The same range is read again after a jump forward and one back to the start, so state left
  // over from either would show.
  EXPECT_EQ(ReadAt(*s, 8190, 300), first);
  EXPECT_EQ(first, clear.mid(8190, 300));
}

TEST_F(CbcStream, BoundsAndRefusals)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(StreamBlock(8, Counting(40)));  // 48 stored
  chart.blocks.push_back(StreamBlock(8, ""));            // 16 stored
  const QString path = Write(chart);
  const TavContentKeyPtr key = KeyOf(chart);
  auto s = StreamOver<AesCbcDecryptor>(path, chart, 0, key);
  // The length counts the padding, so 47 is the last position; seeking to the length itself
  // throws.
  EXPECT_TRUE(s->seek(47));
  ExpectThrow<TavCryptoException>([&] { s->seek(48); }, "Tried to read past end of stream.");
  char two[2];
  EXPECT_EQ(s->Read(two, 0, 1), 1);
  // The one-byte read moved to the end, so step back to leave one byte where two are asked for.
  s->seek(47);
  ExpectThrow<TavException>([&] { s->Read(two, 0, 2); }, "Read past end of data.");
  EXPECT_EQ(s->pos(), 47);

  TavQFilePtr file(new QFile(path));
  AesCbcDecryptor empty(file, 300, key, 0);
  // A stream of length 0 can be constructed but has no valid position, not even 0.
  ExpectThrow<TavCryptoException>([&] { empty.seek(0); }, "Tried to read past end of stream.");
  ExpectThrow<TavCryptoException>([&] { AesCbcDecryptor(file, 300, key, 40); }, "Invalid ciphertext size.");
  // -16 is a multiple of the block size, so this needs a check of the sign besides the one that
  // refuses 40.
  ExpectThrow<TavCryptoException>([&] { AesCbcDecryptor(file, 300, key, -16); }, "Invalid ciphertext size.");
  ExpectThrow<TavCryptoException>([&] { AesCbcDecryptor(file, 300, {}, 48); }, "Missing encryption key.");
  const Int64 end = QFileInfo(path).size();
  // Only 40 of the 48 bytes exist, and the constructor already throws.
  ExpectThrow<TavCryptoException>([&] { AesCbcDecryptor(file, end - 40, key, 48); }, "Error reading ciphertext");
}
