// The paged reader: reads across pages equal the source, one buffer walks a long read, the least
// recently used page goes first, no position before the first seek, positions past the end,
// a source that fails or gives a page short, who closes the source, and a null source.
#include "TavPage.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <functional>

#include <gtest/gtest.h>

#include "TavException.h"

using namespace TavLib;

namespace {

// A source that counts the reads reaching it; its reads fail while `failing` is set, and give
// nothing at or after `stall` (a source that delivers less than it holds).
class TestSource : public QBuffer {
 public:
  // Counts calls, not bytes, and is compared only with an earlier value of itself, so no test
  // depends on how many calls one page load takes.
  int reads = 0;
  bool failing = false;
  qint64 stall = -1;

 protected:
  qint64 readData(char* data, qint64 maxSize) override
  {
    ++reads;
    if (failing) return -1;
    // With stall 5000 a request for 8192 bytes at position 0 is cut to 5000, and one at 5000 or
    // later to 0; the lower bound keeps the size from going negative past the stall.
    if (stall >= 0) maxSize = std::clamp<qint64>(stall - pos(), 0, maxSize);
    return QBuffer::readData(data, maxSize);
  }
};

QByteArray Pattern(int n)
{
  QByteArray b(n, '\0');
  // 8192 is a multiple of 256, so i * 13 alone would give every page the same bytes. Adding the
  // page number makes a mixed-up page show: page 0 starts with 0, page 1 with 1.
  for (int i = 0; i < n; ++i) b[i] = char(i * 13 + i / 8192);
  return b;
}

QSharedPointer<TestSource> Source(const QByteArray& bytes, bool open = false)
{
  QSharedPointer<TestSource> source(new TestSource);
  // The data goes in before the open, as QBuffer takes no new data while it is open.
  source->setData(bytes);
  if (open) source->open(QIODevice::ReadOnly);
  return source;
}

}  // namespace

TEST(TavPage, ReadsAcrossPagesEqualTheSource)
{
  const QByteArray bytes = Pattern(3 * 8192 + 100);
  const auto source = Source(bytes);
  TavPage page(source);
  EXPECT_TRUE(source->isOpen());
  EXPECT_TRUE(page.isReadable());
  EXPECT_FALSE(page.isWritable());
  EXPECT_FALSE(page.isSequential());
  EXPECT_EQ(page.size(), bytes.size());
  // 8190 with 5 takes 2 bytes from page 0 and 3 from page 1; 100 with 20000 ends in page 2; the
  // last two ask for more than is left and get 50 and all 24676 bytes.
  for (auto [at, n] : {std::pair{0, 10}, {8190, 5}, {100, 20000}, {3 * 8192, 100}, {3 * 8192 + 50, 1000}, {0, 30000}}) {
    ASSERT_TRUE(page.seek(at));
    EXPECT_EQ(page.read(n), bytes.mid(at, n)) << at;  // fewer only at the source's end
    EXPECT_EQ(page.pos(), at + std::min<qint64>(n, bytes.size() - at));
  }
  EXPECT_EQ(page.write("x", 1), -1);
}

// Each case starts on a new reader over 3 pages and 100 bytes and does its steps.
TEST(TavPage, PositionsAndWhatIsReadThere)
{
  const QByteArray bytes = Pattern(3 * 8192 + 100);
  struct Case {
    const char* what;
    std::function<void(TavPage&, TestSource&)> steps;
  } cases[] = {
      {"no position before the first seek",
       [&](TavPage& page, TestSource&) {
         char c;
         EXPECT_EQ(page.pos(), -1);
         EXPECT_EQ(page.read(&c, 1), -1);
         ASSERT_TRUE(page.seek(0));
         EXPECT_EQ(page.read(&c, 1), 1);
         EXPECT_EQ(c, bytes[0]);
       }},
      {"a new source takes the position away",
       [&](TavPage& page, TestSource&) {
         ASSERT_TRUE(page.seek(5));
         page.setSource(Source(bytes));
         char c;
         EXPECT_EQ(page.pos(), -1);
         EXPECT_EQ(page.read(&c, 1), -1);
       }},
      {"a negative seek leaves the position",
       [&](TavPage& page, TestSource&) {
         ASSERT_TRUE(page.seek(77));
         EXPECT_FALSE(page.seek(-1));
         EXPECT_EQ(page.pos(), 77);
         EXPECT_EQ(page.read(3), bytes.mid(77, 3));
       }},
      {"a seek past the end is taken, a read there gives nothing",
       [&](TavPage& page, TestSource&) {
         // All three lie in page 3, which starts at 24576, inside the source, and holds 100 bytes;
         // page 10, in the refused seek further down, starts past the source's end.
         for (qint64 at : {qint64(bytes.size()), qint64(bytes.size()) + 1, qint64(4 * 8192 - 1)}) {
           ASSERT_TRUE(page.seek(at)) << at;
           EXPECT_EQ(page.pos(), at);
           EXPECT_EQ(page.read(10), QByteArray()) << at;
         }
         ASSERT_TRUE(page.seek(bytes.size() - 3));
         EXPECT_EQ(page.read(100), bytes.right(3)) << "the short count at the end, no zeros after it";
       }},
      {"a seek the source refuses leaves the position",
       [&](TavPage& page, TestSource&) {
         ASSERT_TRUE(page.seek(10));
         EXPECT_FALSE(page.seek(10 * 8192));  // a read-only buffer seeks no further than its end
         EXPECT_EQ(page.pos(), 10);
       }},
      {"seek to 8191 and read 2: one buffer goes on to the next page",
       [&](TavPage& page, TestSource& source) {
         ASSERT_TRUE(page.seek(8191));
         EXPECT_EQ(page.read(2), bytes.mid(8191, 2));
         EXPECT_EQ(page.pos(), 8193);
         const int reads = source.reads;
         ASSERT_TRUE(page.seek(8192 + 500));
         EXPECT_EQ(source.reads, reads) << "the buffer holds page 1 now";
         ASSERT_TRUE(page.seek(100));
         EXPECT_GT(source.reads, reads) << "page 0 is not kept beside it";
       }},
      {"a seek into a cached page reads nothing",
       [&](TavPage& page, TestSource& source) {
         ASSERT_TRUE(page.seek(8192 + 10));
         // Taken after the seek that loads the page. The read below ends at offset 8100 of the
         // same page, so it needs no other one.
         const int reads = source.reads;
         ASSERT_TRUE(page.seek(8192 + 8000));
         EXPECT_EQ(page.read(100), bytes.mid(8192 + 8000, 100));
         EXPECT_EQ(source.reads, reads);
       }},
      {"a page the source gave short is completed when needed",
       [&](TavPage& page, TestSource& source) {
         source.stall = 5000;
         ASSERT_TRUE(page.seek(4000));
         EXPECT_EQ(page.read(2000), bytes.mid(4000, 1000)) << "the short count of what the source gave";
         EXPECT_EQ(page.pos(), 5000);
         source.stall = -1;
         ASSERT_TRUE(page.seek(6000));  // beyond what the page holds: loaded again
         EXPECT_EQ(page.read(3000), bytes.mid(6000, 3000));
         // The read before this left page 1 whole, yet only 10000 bytes are expected: a read that
         // walks on from page 0 takes page 1 from the source again, here 1808 bytes of it.
         source.stall = 10000;
         ASSERT_TRUE(page.seek(0));
         EXPECT_EQ(page.read(12000), bytes.left(10000));
         source.stall = -1;
         EXPECT_EQ(page.read(100), bytes.mid(10000, 100)) << "the same read goes on where the source stopped";
       }},
      {"a page whose read fails is read again, not kept",
       [&](TavPage& page, TestSource& source) {
         ASSERT_TRUE(page.seek(8000));
         source.failing = true;
         char data[400];
         // The failure comes after 192 bytes were delivered, so the read gives the short count and
         // not -1, and the position stands at 8192.
         EXPECT_EQ(page.read(data, 400), 192);  // page 0 was loaded by the seek; page 1 fails
         EXPECT_EQ(QByteArray(data, 192), bytes.mid(8000, 192));
         EXPECT_FALSE(page.seek(2 * 8192));
         EXPECT_EQ(page.pos(), 8192);
         source.failing = false;
         // No seek comes first: the read itself has to load page 1, which works only if the failed
         // load left no empty page behind.
         EXPECT_EQ(page.read(300), bytes.mid(8192, 300));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto source = Source(bytes);
    TavPage page(source);
    // A failed ASSERT in the steps returns from that lambda only, so the remaining cases still
    // run.
    c.steps(page, *source);
  }
}

TEST(TavPage, HoldsAtMost256PagesDroppingTheLeastRecentlyUsed)
{
  const auto source = Source(Pattern(300 * 8192), true);
  TavPage page(source);
  char c;
  // The results go unchecked, as only the source's read count matters here: a touch of a cached
  // page leaves it unchanged.
  const auto touch = [&](int p) {
    page.seek(qint64(p) * 8192 + 7);
    page.read(&c, 1);
  };
  // Fills all 256 places, with page 0 the oldest. Touching 0 again makes page 1 the oldest; if
  // pages went in order of loading, page 256 would drop page 0 and the later touch(0) would read.
  for (int p = 0; p < 256; ++p) touch(p);
  const int loaded = source->reads;
  touch(0);  // cached, and now the most recent
  touch(255);
  EXPECT_EQ(source->reads, loaded);
  touch(256);  // drops page 1, the least recently used
  EXPECT_GT(source->reads, loaded);
  const int more = source->reads;
  touch(0);
  EXPECT_EQ(source->reads, more);
  touch(1);
  EXPECT_GT(source->reads, more);
  EXPECT_GE(source->pos(), 1 * 8192);  // loading moved the source
}

TEST(TavPage, RandomReadsOverAFileEqualDirectReads)
{
  QTemporaryFile file;
  ASSERT_TRUE(file.open());
  const QByteArray bytes = Pattern(40 * 8192 + 1234);
  file.write(bytes);
  // The reader gets a second QFile on the same name, which sees the bytes only once they have left
  // this one's buffer.
  file.flush();
  QSharedPointer<QFile> source(new QFile(file.fileName()));
  TavPage page(source);
  // A fixed start gives the same sequence on every run, so a failure can be repeated. The shift
  // below drops the low bits, which repeat after few steps in such a generator.
  uint32_t state = 12345;
  const auto next = [&](uint32_t bound) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % bound;
  };
  for (int i = 0; i < 3000; ++i) {
    // Positions up to the end and a little past it, reads of up to three pages.
    const qint64 at = next(uint32_t(bytes.size()) + 200);
    // Every tenth read may be up to 24575 bytes long and cross several pages; the others stay
    // below 600. A length of 0 can occur too.
    const qint64 n = next(i % 10 == 0 ? 3 * 8192 : 600);
    ASSERT_TRUE(page.seek(at)) << at;
    QByteArray got(int(n) + 16, '\x5a');
    const qint64 count = page.read(got.data(), n);
    ASSERT_EQ(count, std::clamp<qint64>(bytes.size() - at, 0, n)) << at << " " << n;
    ASSERT_EQ(got.left(int(count)), bytes.mid(at, count)) << at << " " << n;
    ASSERT_EQ(page.pos(), at + count);
  }
}

// Who opened the source closes it: by close and by the destructor.
TEST(TavPage, ASourceIsClosedOnlyByTheReaderThatOpenedIt)
{
  const QByteArray bytes = Pattern(100);
  for (bool openBefore : {true, false}) {
    SCOPED_TRACE(openBefore ? "opened by the caller" : "opened by the reader");
    const auto source = Source(bytes, openBefore);
    {
      TavPage page(source);
      ASSERT_TRUE(source->isOpen());
      EXPECT_TRUE(page.isOpen());
      page.close();
      EXPECT_EQ(source->isOpen(), openBefore) << "after close";
      // Only a source the reader opened is closed by now and needs a new open; over a caller's
      // source the seek and read below must work straight after close.
      if (!openBefore) {
        EXPECT_TRUE(page.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
      }
      ASSERT_TRUE(page.seek(10));
      EXPECT_EQ(page.read(5), bytes.mid(10, 5));
    }
    EXPECT_EQ(source->isOpen(), openBefore) << "after the destructor";
  }
  const auto first = Source(bytes), second = Source(bytes, true);
  TavPage page(first);
  page.setSource(second);
  EXPECT_FALSE(first->isOpen()) << "the source the reader opened is closed when it is replaced";
}

TEST(TavPage, ANullSourceIsRefused)
{
  try {
    // Braces, because with round brackets this line would declare a function. The number in the
    // message is matched as digits only, so its value does not matter.
    TavPage page{QSharedPointer<QIODevice>()};
    FAIL() << "no exception";
  } catch (const TavException& e) {
    EXPECT_TRUE(QString(e.what()).contains(QRegularExpression("^TavPage\\[\\d+\\] Attempt to access null source$"))) << e.what();
  }
  const QByteArray bytes = Pattern(20000);
  TavPage page(Source(bytes));
  ASSERT_TRUE(page.seek(9000));
  // The null check has to come before the old source is let go, or the read below would have
  // nothing to read from.
  EXPECT_THROW(page.setSource(QSharedPointer<QIODevice>()), TavException);
  EXPECT_EQ(page.pos(), 9000) << "the old source, position and pages stay";
  EXPECT_EQ(page.read(4), bytes.mid(9000, 4));
}
