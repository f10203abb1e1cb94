// A read-only, unbuffered device that reads its source through a cache of 8192-byte pages
// (page i holds source bytes 8192*i to 8192*i + 8191), holding at most 256 and dropping the
// least recently used first. Loading a page moves the source's own position.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QSharedPointer>

#include <list>

namespace TavLib {

class TavPage : public QIODevice {
 public:
  static constexpr qint64 PageSize = 8192;
  static constexpr int MaxPages = 256;

  // Opens the source read-only and unbuffered when it is not open.
  explicit TavPage(QSharedPointer<QIODevice> source);

  // False for a negative position or one the source cannot be read at (past its end).
  bool seek(qint64 position) override;
  bool isSequential() const override { return false; }
  qint64 size() const override { return m_source->size(); }

 protected:
  // Copies from the current position across pages until maxSize bytes or the source's end.
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  struct Page {
    QByteArray bytes;
    std::list<qint64>::iterator use;
  };
  const QByteArray* page(qint64 index);

  QSharedPointer<QIODevice> m_source;
  QHash<qint64, Page> m_pages;
  std::list<qint64> m_uses;  // most recently used first
};

}  // namespace TavLib
