// The page cache: reads across pages equal the source, the least recently used page goes first,
// and positions the source cannot give are refused.
#include "TavPage.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <gtest/gtest.h>

using namespace TavLib;

namespace {

// A source that counts the reads that reach it.
class CountingBuffer : public QBuffer {
 public:
  int reads = 0;

 protected:
  qint64 readData(char* data, qint64 maxSize) override
  {
    ++reads;
    return QBuffer::readData(data, maxSize);
  }
};

QByteArray Pattern(int n)
{
  QByteArray b(n, '\0');
  for (int i = 0; i < n; ++i) b[i] = char(i * 13 + i / 8192);
  return b;
}

}  // namespace

TEST(TavPage, ReadsAcrossPagesEqualTheSource)
{
  const QByteArray bytes = Pattern(3 * 8192 + 100);
  QSharedPointer<QBuffer> source(new QBuffer);
  source->setData(bytes);
  TavPage page(source);
  EXPECT_TRUE(source->isOpen());
  EXPECT_TRUE(page.isReadable());
  EXPECT_FALSE(page.isWritable());
  for (auto [at, n] : {std::pair{0, 10}, {8190, 5}, {100, 20000}, {3 * 8192, 100}, {3 * 8192 + 50, 1000}}) {
    ASSERT_TRUE(page.seek(at));
    EXPECT_EQ(page.read(n), bytes.mid(at, n)) << at;  // fewer only at the source's end
    EXPECT_EQ(page.pos(), at + std::min<qint64>(n, bytes.size() - at));
  }
  EXPECT_TRUE(page.seek(bytes.size()));
  EXPECT_TRUE(page.read(5).isEmpty());
  EXPECT_FALSE(page.seek(-1));
  EXPECT_FALSE(page.seek(bytes.size() + 1));
  EXPECT_FALSE(page.seek(10 * 8192));
}

TEST(TavPage, HoldsAtMost256PagesDroppingTheLeastRecentlyUsed)
{
  QSharedPointer<CountingBuffer> source(new CountingBuffer);
  source->setData(Pattern(300 * 8192));
  source->open(QIODevice::ReadOnly);
  TavPage page(source);
  char c;
  const auto touch = [&](int p) {
    page.seek(qint64(p) * 8192 + 7);
    page.read(&c, 1);
  };
  for (int p = 0; p < 256; ++p) touch(p);
  const int loaded = source->reads;
  touch(0);  // cached, and now the most recent
  touch(255);
  EXPECT_EQ(source->reads, loaded);
  touch(256);  // drops page 1, the least recently used
  EXPECT_EQ(source->reads, loaded + 1);
  touch(0);
  EXPECT_EQ(source->reads, loaded + 1);
  touch(1);
  EXPECT_EQ(source->reads, loaded + 2);
  EXPECT_EQ(source->pos(), 2 * 8192);  // loading moved the source
}

namespace {

// A source whose reads fail while `failing` is set.
class FailingBuffer : public QBuffer {
 public:
  bool failing = false;

 protected:
  qint64 readData(char* data, qint64 maxSize) override { return failing ? -1 : QBuffer::readData(data, maxSize); }
};

}  // namespace

TEST(TavPage, RandomReadsOverAFileEqualDirectReads)
{
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  const QByteArray bytes = Pattern(40 * 8192 + 1234);
  file.write(bytes);
  file.flush();
  QSharedPointer<QFile> source(new QFile(file.fileName()));
  TavPage page(source);
  uint32_t state = 12345;
  const auto next = [&](uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  };
  for (int i = 0; i < 3000; ++i) {
    // Positions up to the end and a little past it, reads of up to three pages.
    const qint64 at = next(uint32_t(bytes.size()) + 200);
    const qint64 n = next(i % 10 == 0 ? 3 * 8192 : 600);
    const bool placed = page.seek(at);
    ASSERT_EQ(placed, at <= bytes.size()) << at;
    if (!placed) continue;
    QByteArray got(int(n) + 16, '\x5a');
    const qint64 count = page.read(got.data(), n);
    ASSERT_EQ(count, std::min<qint64>(n, bytes.size() - at)) << at << " " << n;
    ASSERT_EQ(got.left(int(count)), bytes.mid(at, count)) << at << " " << n;
    ASSERT_EQ(page.pos(), at + count);
  }
  ASSERT_TRUE(page.seek(bytes.size() - 3));
  EXPECT_EQ(page.read(100), bytes.right(3));  // the short count at the end, no stale bytes after it
  EXPECT_EQ(page.read(100), QByteArray());
}

TEST(TavPage, AFailedPageIsReadAgainNotKept)
{
  QSharedPointer<FailingBuffer> source(new FailingBuffer);
  const QByteArray bytes = Pattern(3 * 8192);
  source->setData(bytes);
  TavPage page(source);  // opens the source unbuffered
  ASSERT_TRUE(page.seek(8000));
  source->failing = true;
  char data[400];
  EXPECT_EQ(page.read(data, 400), 192);  // page 0 was loaded by the seek; page 1 fails
  EXPECT_EQ(QByteArray(data, 192), bytes.mid(8000, 192));
  source->failing = false;
  ASSERT_TRUE(page.seek(8192));
  EXPECT_EQ(page.read(300), bytes.mid(8192, 300));
}
