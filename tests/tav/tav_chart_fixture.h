// Generated charts for the engine's tests: a temporary directory, the writer, and a small
// reader that finds a block through its segment file the way the file source does.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TavBlock.h"
#include "TavBlockHeaderStruct.h"
#include "TavContentKey.h"
#include "TavSegment.h"
#include "gen_tavchart.h"

namespace TavTest {

inline QByteArray Q(const GenTavChart::Bytes& b) { return QByteArray(b.data(), qsizetype(b.size())); }
inline GenTavChart::Bytes S(const QByteArray& b) { return b.toStdString(); }

// Runs f and expects it to throw an E with exactly the message.
template <class E, class F>
void ExpectThrow(F f, const char* message)
{
  try {
    f();
    ADD_FAILURE() << "no exception, expected " << message;
  } catch (const E& e) {
    EXPECT_STREQ(e.what(), message);
  }
}

class ChartFixture : public ::testing::Test {
 protected:
  QString Path(const char* name = "chart.tav") const { return m_dir.filePath(name); }

  // Writes the chart; fails the test when the writer refuses it.
  QString Write(GenTavChart::Chart& chart, const char* name = "chart.tav")
  {
    std::string error;
    EXPECT_TRUE(GenTavChart::Write(chart, Path(name).toStdString(), "", error)) << error;
    return Path(name);
  }

  static TavLib::TavContentKeyPtr KeyOf(const GenTavChart::Chart& chart)
  {
    return TavLib::TavContentKeyPtr(new TavLib::TavContentKey(Q(chart.key), Q(chart.iv)));
  }

  // The segment file holding a logical offset, open and positioned there.
  static TavLib::TavQFilePtr OpenAt(const QString& chart, TavLib::Int64 offset, TavLib::Int64 segmentSize)
  {
    const TavLib::TavSegment segment(offset, segmentSize);
    TavLib::TavQFilePtr file(new QFile(segment.FileName(chart)));
    if (!file->open(QIODevice::ReadOnly) || !file->seek(segment.Position())) return {};
    return file;
  }

  // The offset of the first block of id on the chain from offset, or 0.
  static TavLib::Int64 Find(const QString& chart, TavLib::Int64 offset, TavLib::UInt16 id, TavLib::Int64 segmentSize)
  {
    for (int steps = 0; offset > 0 && steps < 1000; ++steps) {
      const TavLib::TavBlockHeaderStruct header(OpenAt(chart, offset, segmentSize));
      if (header.BlockId() == id) return offset;
      offset = header.NextBlockOffset;
    }
    return 0;
  }

  // A decrypting stream of class T over the payload of block i.
  template <class T>
  static QSharedPointer<T> StreamOver(const QString& chart, const GenTavChart::Chart& c, size_t i,
                                      const TavLib::TavContentKeyPtr& key)
  {
    const GenTavChart::Block& b = c.blocks[i];
    const TavLib::TavSegment segment(b.offset, c.segmentSize);
    TavLib::TavQFilePtr file(new QFile(segment.FileName(chart)));
    return QSharedPointer<T>(new T(file, segment.Position() + b.headerSize, key, TavLib::Int64(b.stored.size())));
  }

  static GenTavChart::Block StreamBlock(TavLib::byte flags, const GenTavChart::Bytes& payload)
  {
    GenTavChart::Block b;
    b.id = 3;
    b.flags = flags;
    b.payload = payload;
    b.path = GenTavChart::ReadPath::Stream;
    return b;
  }

  QTemporaryDir m_dir;
};

}  // namespace TavTest
