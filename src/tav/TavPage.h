// A read-only, unbuffered device in front of another (the source, a chart file) that reads it
// in pages of 8192 bytes (page i holds source bytes 8192*i to 8192*i + 8191), keeping at most
// 256 pages and dropping the least recently used first. Loading a page moves the source's own
// position. One user at a time: nothing here is locked.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QCache>
#include <QIODevice>
#include <QSharedPointer>

namespace TavLib {

class TavPage : public QIODevice {
 public:
  static constexpr qint64 PageSize = 8192;
  static constexpr int MaxPages = 256;

  // Throws TavException "TavPage[line] Attempt to access null source" for a null source.
  explicit TavPage(QSharedPointer<QIODevice> source);
  ~TavPage() override;

  // Binds another source (opened read-only and unbuffered when it is not open): no position is
  // set and no page kept. A null source throws as the constructor does and changes nothing.
  void setSource(QSharedPointer<QIODevice> source);

  bool isSequential() const override { return false; }
  // Open and close act on the source; close closes only a source this reader opened.
  bool open(OpenMode mode) override;
  void close() override;
  // -1 until the first successful seek after a source was bound.
  qint64 pos() const override { return m_position; }
  qint64 size() const override { return m_source->size(); }
  // False for a negative position, or when the source cannot seek to the page or read it; the
  // position is then unchanged. A position past the source's end is taken: reads there give
  // nothing.
  bool seek(qint64 pos) override;
  bool atEnd() const override { return m_source->atEnd(); }
  bool canReadLine() const override { return false; }
  // The source's answers (through a QIODevice reference, the reader's own read-only mode).
  bool isOpen() const { return m_source->isOpen(); }
  bool isReadable() const { return m_source->isReadable(); }

 protected:
  // -1 before a position is set; otherwise the bytes the source holds from the position on, up
  // to maxSize, read on across pages, fewer at the source's end or when a page cannot be loaded.
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  struct PageBuffer {
    PageBuffer();
    qint64 offset = -1;  // the page's start in the source
    qint64 size = -1;    // bytes the source gave for the page
    QByteArray byteArray;
    QBuffer buffer;  // over byteArray: its position is the read position in the page
  };

  bool fillPageBuffer(qint64 pos, PageBuffer* pageBuffer);
  PageBuffer* place(qint64 pos);
  void closeOwnSource();

  qint64 m_position = -1;
  QSharedPointer<QIODevice> m_source;
  bool m_didOpenSource = false;
  QCache<long long int, PageBuffer> m_pageCache;
};

}  // namespace TavLib
