// The ciphertext-stealing stream: whole and piecewise reads equal whole-payload decryption
// from a zero IV, the tail cases, the stream's bounds and what it refuses.
#include "AesCtsDecryptor.h"

#include <QDataStream>
#include <QFileInfo>

#include <random>

#include "TavException.h"
#include "tav_chart_fixture.h"

using namespace TavLib;
using namespace TavTest;

namespace {

class CtsStream : public ChartFixture {
 protected:
  GenTavChart::Bytes RandomText(int n)
  {
    GenTavChart::Bytes t(n, '\0');
    // The cast keeps the low eight bits of each draw.
    for (char& c : t) c = char(m_rng());
    return t;
  }
  QByteArray ReadAt(AesCtsDecryptor& s, Int64 at, int n)
  {
    s.seek(at);
    QByteArray out(n, '\0');
    EXPECT_EQ(s.Read(out.data(), 0, n), n);
    return out;
  }
  // The seed is fixed and each test gets a new fixture object, so a test draws the same bytes and
  // ranges on every run and a failure can be repeated.
  std::mt19937 m_rng{140};
};

}  // namespace

TEST_F(CtsStream, WholeAndPiecewiseReadsEqualDecryptCtsWithAZeroIv)
{
  GenTavChart::Chart chart;
  std::vector<int> lengths;
  // Every length from one block up to 100 covers each remainder modulo 16 several times, including
  // whole blocks.
  for (int n = 16; n <= 100; ++n) lengths.push_back(n);
  // 8191 and 8200 lie on either side of 8192; 40000 is 2500 whole blocks and 40007 leaves 7 bytes
  // over.
  for (int n : {255, 256, 257, 8191, 8200, 40000, 40007}) lengths.push_back(n);  // across pages
  for (int n : lengths) chart.blocks.push_back(StreamBlock(24, RandomText(n)));
  const QString path = Write(chart);
  const TavContentKeyPtr key = KeyOf(chart);
  TavContentKey zeroIv(Q(chart.key), QByteArray());
  for (size_t i = 0; i < lengths.size(); ++i) {
    const QByteArray clear = Q(chart.blocks[i].payload);
    const int n = lengths[i];
    EXPECT_EQ(zeroIv.DecryptCts(Q(chart.blocks[i].stored)), clear);
    auto s = StreamOver<AesCtsDecryptor>(path, chart, i, key);
    QByteArray whole(n, '\0');
    ASSERT_EQ(s->Read(whole.data(), 0, n), n);
    EXPECT_EQ(whole, clear) << n;
    // Reading to the end leaves the position equal to the length, a place that seek itself
    // refuses.
    EXPECT_EQ(s->pos(), n);
    EXPECT_EQ(s->length(), n);
    for (int k = 0; k < 20; ++k) {
      // at is at most n - 1 and count at most n - at, so the range never passes the end, while
      // empty reads and reads up to the last byte both occur. For n = 16 and at = 15, count is 0
      // or 1.
      const int at = int(m_rng() % n), count = int(m_rng() % (n - at + 1));
      EXPECT_EQ(ReadAt(*s, at, count), clear.mid(at, count)) << n << " at " << at << " count " << count;
    }
  }
}

TEST_F(CtsStream, TheTailCasesOf40And20And32Bytes)
{
  GenTavChart::Chart chart;
  // Ciphertext stealing ties the last full block to the partial one after it. 40 bytes are one
  // ordinary block and a tail of 24, 20 bytes are all tail, and 32 bytes have no partial block.
  for (int n : {40, 20, 32}) chart.blocks.push_back(StreamBlock(24, RandomText(n)));
  const QString path = Write(chart);
  const TavContentKeyPtr key = KeyOf(chart);
  auto s40 = StreamOver<AesCtsDecryptor>(path, chart, 0, key);
  EXPECT_EQ(ReadAt(*s40, 10, 20), Q(chart.blocks[0].payload).mid(10, 20));  // 6 from block 0, 14 from the tail
  // Exactly the tail: bytes 16 to 39.
  EXPECT_EQ(ReadAt(*s40, 16, 24), Q(chart.blocks[0].payload).mid(16));
  auto s20 = StreamOver<AesCtsDecryptor>(path, chart, 1, key);
  EXPECT_EQ(ReadAt(*s20, 0, 20), Q(chart.blocks[1].payload));
  EXPECT_EQ(ReadAt(*s20, 19, 1), Q(chart.blocks[1].payload).mid(19));
  auto s32 = StreamOver<AesCtsDecryptor>(path, chart, 2, key);
  EXPECT_EQ(ReadAt(*s32, 17, 15), Q(chart.blocks[2].payload).mid(17));
  // The read before ended at 32, the stream's end; asking for nothing there gives an empty array
  // and does not throw.
  EXPECT_EQ(s32->read(qint64(0)).size(), 0);
}

TEST_F(CtsStream, ReadsThroughQIODeviceAndADataStream)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(StreamBlock(24, RandomText(1000)));
  const QString path = Write(chart);
  auto s = StreamOver<AesCtsDecryptor>(path, chart, 0, KeyOf(chart));
  // Reads go through the base class from here on, so its own position keeping has to agree with
  // the decryptor's.
  QIODevice* device = s.data();
  EXPECT_TRUE(device->isOpen());
  EXPECT_FALSE(device->isWritable());
  ASSERT_TRUE(device->seek(500));
  QDataStream stream(device);
  // QDataStream is big-endian by default, while the expected value below puts byte 500 lowest.
  stream.setByteOrder(QDataStream::LittleEndian);
  quint32 v = 0;
  stream >> v;
  const QByteArray clear = Q(chart.blocks[0].payload);
  // The top byte is widened before its shift, since 0x80 or more shifted by 24 does not fit a
  // signed int.
  EXPECT_EQ(v, quint32(byte(clear[500]) | byte(clear[501]) << 8 | byte(clear[502]) << 16 | quint32(byte(clear[503])) << 24));
  EXPECT_EQ(s->pos(), 504);
  // The device goes on right after the four bytes the data stream took.
  EXPECT_EQ(device->read(7), clear.mid(504, 7));
}

TEST_F(CtsStream, BoundsOfSeekAndRead)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(StreamBlock(24, RandomText(40)));
  const QString path = Write(chart);
  auto s = StreamOver<AesCtsDecryptor>(path, chart, 0, KeyOf(chart));
  EXPECT_TRUE(s->seek(39));
  // Valid positions are 0 to 39; the length itself is refused just as a negative position is.
  ExpectThrow<TavCryptoException>([&] { s->seek(40); }, "Tried to read past end of stream.");
  ExpectThrow<TavCryptoException>([&] { s->seek(-1); }, "Tried to read past end of stream.");
  EXPECT_EQ(ReadAt(*s, 39, 1), Q(chart.blocks[0].payload).right(1));
  // ReadAt has moved to the end, so go back to have one byte left.
  s->seek(39);
  char two[2];
  ExpectThrow<TavCryptoException>([&] { s->Read(two, 0, 2); }, "Read past end of data");
  EXPECT_EQ(s->pos(), 39);  // a failed read leaves the position
  // The cast comes before the shift because 1 << 40 overflows an int.
  ExpectThrow<TavCryptoException>([&] { s->read(qint64(1) << 40); }, "Read past end of data");
}

TEST_F(CtsStream, RefusesShortCiphertextMissingKeysAndCutFiles)
{
  GenTavChart::Chart chart;
  chart.blocks.push_back(StreamBlock(24, RandomText(40)));
  chart.blocks.push_back(StreamBlock(24, RandomText(100)));
  const QString path = Write(chart);
  const TavContentKeyPtr key = KeyOf(chart);
  TavQFilePtr file(new QFile(path));
  // Stealing needs at least one full block, so every size from 1 to 15 is refused in the
  // constructor.
  for (int n = 1; n <= 15; ++n)
    ExpectThrow<TavCryptoException>([&] { AesCtsDecryptor(file, 300, key, n); }, "Encrypted data is too small.");
  // The size is a valid one here, so only the absent key can be the cause.
  ExpectThrow<TavCryptoException>([&] { AesCtsDecryptor(file, 300, {}, 40); }, "Missing encryption key.");
  const Int64 end = QFileInfo(path).size();
  // Ten of the 40 bytes are missing. 40 is not a whole number of blocks, so the constructor
  // already reads the tail and fails there.
  ExpectThrow<TavCryptoException>([&] { AesCtsDecryptor(file, end - 30, key, 40); }, "Error reading ciphertext");
  AesCtsDecryptor cut(file, end - 40, key, 48);  // whole blocks: nothing read at construction
  char buffer[48];
  // The last 8 of the 48 bytes are missing, which shows only once a read reaches them.
  ExpectThrow<TavCryptoException>([&] { cut.Read(buffer, 0, 48); }, "Error reading data");
  cut.seek(20);
  // From 20, 28 bytes again run to 48 and into the missing part; the failure before has not
  // stopped the seek.
  ExpectThrow<TavCryptoException>([&] { cut.Read(buffer, 0, 28); }, "Error reading data");
}

TEST_F(CtsStream, StreamsStartFromAZeroIvAndWholeReadsFromTheKeys)
{
  GenTavChart::Chart chart;  // the writer's IV is not zero
  chart.blocks.push_back(StreamBlock(24, RandomText(50)));
  GenTavChart::Block whole = StreamBlock(24, RandomText(50));
  whole.path = GenTavChart::ReadPath::Whole;
  chart.blocks.push_back(whole);
  const QString path = Write(chart);
  const TavContentKeyPtr key = KeyOf(chart);
  // With a zero IV both ways of reading would give the same cleartext, and the comparisons below
  // could not tell them apart.
  ASSERT_NE(key->IV(), QByteArray(16, '\0'));
  auto stream = StreamOver<AesCtsDecryptor>(path, chart, 0, key);
  QByteArray out(50, '\0');
  stream->Read(out.data(), 0, 50);
  EXPECT_EQ(out, Q(chart.blocks[0].payload));
  EXPECT_EQ(key->DecryptCts(Q(chart.blocks[1].stored)), Q(chart.blocks[1].payload));
  // The IV enters only the first block of a CBC chain, so the wrong one spoils the first 16 bytes,
  // which is enough to make the results differ.
  EXPECT_NE(key->DecryptCts(Q(chart.blocks[0].stored)), Q(chart.blocks[0].payload));
}
