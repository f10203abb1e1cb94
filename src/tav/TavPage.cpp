// The page cache under the decrypting streams.
#include "TavPage.h"

#include <algorithm>
#include <cstring>

namespace TavLib {

TavPage::TavPage(QSharedPointer<QIODevice> source) : m_source(std::move(source))
{
  if (!m_source->isOpen()) m_source->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

const QByteArray* TavPage::page(qint64 index)
{
  auto found = m_pages.find(index);
  if (found != m_pages.end()) {
    m_uses.splice(m_uses.begin(), m_uses, found->use);
    return &found->bytes;
  }
  if (!m_source->seek(index * PageSize)) return nullptr;
  QByteArray bytes = m_source->read(PageSize);
  // A page shorter than the source holds there is a failed read: it is not kept, so that the
  // next read asks the source again instead of taking the short page for the source's end.
  const qint64 expected = std::clamp<qint64>(m_source->size() - index * PageSize, 0, PageSize);
  if (bytes.size() < expected) return nullptr;
  if (m_pages.size() >= MaxPages) {
    m_pages.remove(m_uses.back());
    m_uses.pop_back();
  }
  m_uses.push_front(index);
  return &m_pages.insert(index, Page{bytes, m_uses.begin()})->bytes;
}

bool TavPage::seek(qint64 position)
{
  if (position < 0) return false;
  const QByteArray* p = page(position / PageSize);
  if (p == nullptr || p->size() < position % PageSize) return false;
  return QIODevice::seek(position);
}

qint64 TavPage::readData(char* data, qint64 maxSize)
{
  qint64 at = pos(), copied = 0;
  while (copied < maxSize) {
    const QByteArray* p = page(at / PageSize);
    const qint64 inPage = at % PageSize;
    if (p == nullptr || p->size() <= inPage) break;
    const qint64 n = std::min(maxSize - copied, qint64(p->size()) - inPage);
    std::memcpy(data + copied, p->constData() + inPage, size_t(n));
    copied += n;
    at += n;
  }
  return copied;
}

}  // namespace TavLib
