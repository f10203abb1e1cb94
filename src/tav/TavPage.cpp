// The paged reader under the decrypting streams.
#include "TavPage.h"

#include <QString>

#include <algorithm>

#include "TavException.h"

namespace TavLib {

namespace {

void checkSource(const QSharedPointer<QIODevice>& source, int line)
{
  if (source.isNull()) throw TavException(QString("%1[%2] Attempt to access null source").arg("TavPage").arg(line));
}

qint64 PageStart(qint64 pos) { return pos - (pos & (TavPage::PageSize - 1)); }

}  // namespace

TavPage::PageBuffer::PageBuffer() : byteArray(int(PageSize), '\0')
{
  buffer.setBuffer(&byteArray);
  buffer.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

TavPage::TavPage(QSharedPointer<QIODevice> source)
{
  setOpenMode(QIODevice::ReadOnly | QIODevice::Unbuffered);
  m_pageCache.setMaxCost(MaxPages);
  setSource(std::move(source));
}

TavPage::~TavPage()
{
  closeOwnSource();
  m_pageCache.clear();
}

void TavPage::setSource(QSharedPointer<QIODevice> source)
{
  checkSource(source, __LINE__);
  if (m_source != source) closeOwnSource();  // a source this reader opened is not left open behind it
  m_source = std::move(source);
  m_didOpenSource = !m_source->isOpen() && m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  m_position = -1;
  m_pageCache.clear();
}

bool TavPage::open(OpenMode mode) { return m_source->open(mode); }

void TavPage::close() { closeOwnSource(); }

void TavPage::closeOwnSource()
{
  if (m_didOpenSource && !m_source.isNull() && m_source->isOpen()) m_source->close();
}

// Loads the page that holds pos into pageBuffer, filed under the page's start. A page that
// cannot be loaded is freed (it is out of the cache then): its bytes may be half overwritten.
bool TavPage::fillPageBuffer(qint64 pos, PageBuffer* pageBuffer)
{
  if (pageBuffer == nullptr) return false;
  if (pageBuffer->offset >= 0 && m_pageCache.object(pageBuffer->offset) == pageBuffer)
    m_pageCache.take(pageBuffer->offset);
  const qint64 start = PageStart(pos);
  qint64 got = 0;
  bool failed = pos < 0 || !m_source->seek(start);
  // A source may give a page in several reads; the first that gives nothing ends it.
  while (!failed && got < PageSize) {
    const qint64 n = m_source->read(pageBuffer->byteArray.data() + got, PageSize - got);
    failed = n < 0;
    if (n <= 0) break;
    got += n;
  }
  if (failed || !pageBuffer->buffer.seek(pos - start)) {
    delete pageBuffer;
    return false;
  }
  pageBuffer->offset = start;
  pageBuffer->size = got;
  m_pageCache.insert(start, pageBuffer, 1);  // frees a buffer filed there before; drops the oldest
  return true;
}

// The page of pos with its buffer at pos: from the cache, or loaded. A cached page that the
// source gave short is loaded again when pos lies in its missing part.
TavPage::PageBuffer* TavPage::place(qint64 pos)
{
  if (pos < 0) return nullptr;
  const qint64 start = PageStart(pos);
  if (PageBuffer* page = m_pageCache.object(start)) {
    if (pos - start < page->size && page->buffer.seek(pos - start)) return page;
    return fillPageBuffer(pos, page) ? page : nullptr;
  }
  PageBuffer* page = new PageBuffer;
  return fillPageBuffer(pos, page) ? page : nullptr;
}

bool TavPage::seek(qint64 pos)
{
  if (place(pos) == nullptr) return false;
  m_position = pos;
  return QIODevice::seek(pos);  // keeps the base's position, with which QIODevice::read works, equal
}

qint64 TavPage::readData(char* data, qint64 maxSize)
{
  if (pos() < 0) return -1;
  PageBuffer* page = place(m_position);
  qint64 copied = 0;
  while (page != nullptr && copied < maxSize) {
    // only what the source gave: the zeros after a short page are no bytes of the source
    const qint64 left = page->size - page->buffer.pos();
    if (left > 0) {
      const qint64 n = page->buffer.read(data + copied, std::min(maxSize - copied, left));
      if (n <= 0) break;
      copied += n;
      continue;
    }
    // The same buffer goes on from where it stands: with the next page after a whole one, with
    // the rest of a short one loaded again; nothing more there is the source's end.
    if (!fillPageBuffer(page->offset + page->buffer.pos(), page) || page->buffer.pos() >= page->size) break;
  }
  m_position += copied;
  return copied;
}

}  // namespace TavLib
