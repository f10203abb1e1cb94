// Building, querying, reading and writing tile maps.
#include "TavTileMap.h"

#include <QBuffer>
#include <QDebug>

#include <algorithm>

#include "TavException.h"
#include "TavLittleEndian.h"
#include "TavLogging.h"
#include "TavTileMapHeader.h"

namespace TavLib {

namespace {

void refuseDepth(int depth)
{
  qCDebug(TavLib::tavLog) << "tav: tile map depth" << depth << "is outside 0 ..." << TavTileMap::MaxDepth;
  throw TavException("invalid depth");
}

}  // namespace

TavTileMap::TavTileMap(int depth) : m_depth(depth)
{
  if (depth < 0 || depth > MaxDepth) refuseDepth(depth);
  m_width = m_height = 1 << depth;
}

TavTileMap::TavTileMap(int width, int height) : m_width(width), m_height(height) { init(); }

TavTileMap::TavTileMap(TavQBufferPtr buffer, int offset)
{
  const TavTileMapHeader header(buffer, &offset);
  m_width = header.Width();
  m_height = header.Height();
  m_depth = header.Depth();
  init();
  if (buffer->size() > offset) m_root.reset(new TavTileNode(buffer, offset, m_depth));
}

TavTileMap::TavTileMap(const QByteArray& buffer, int* offset)
{
  const TavTileMapHeader header(buffer, offset);
  m_width = header.Width();
  m_height = header.Height();
  m_depth = header.Depth();
  init();
  if (buffer.size() > *offset) m_root.reset(new TavTileNode(buffer, offset, m_depth));
}

void TavTileMap::init()
{
  if (m_depth < 0 || m_depth > MaxDepth) refuseDepth(m_depth);
  const int n = std::max(m_width, m_height);
  if (n >= 1 << MaxDepth) {
    qCDebug(TavLib::tavLog) << "tav: tile map of" << m_width << "by" << m_height << "tiles is too wide";
    throw TavException("invalid depth");
  }
  while ((1 << m_depth) < n) ++m_depth;
  m_width = m_height = 1 << m_depth;
  m_root.reset();
}

void TavTileMap::checkTile(int x, int y) const
{
  if (x < 0 || x >= m_width || y < 0 || y >= m_height) throw TavException("coordinate error");
}

void TavTileMap::checkTile(int x, int y, int level)
{
  if (level < 0 || level > MaxDepth || x < 0 || y < 0 || x >= (1 << level) || y >= (1 << level))
    throw TavException("coordinate error");
}

void TavTileMap::Add(int x, int y)
{
  checkTile(x, y);
  if (m_root.isNull())
    m_root.reset(new TavTileNode(x, y, m_depth));
  else
    m_root->Add(x, y, m_depth);
}

void TavTileMap::Add(int x, int y, int level)
{
  checkTile(x, y, level);
  if (level > m_depth) {
    m_depth = level;
    m_width = m_height = 1 << level;
  }
  if (m_root.isNull())
    m_root.reset(new TavTileNode(x, y, level));
  else
    m_root->Add(x, y, level);
}

void TavTileMap::Remove(int x, int y)
{
  checkTile(x, y);
  Remove(x, y, m_depth);
}

void TavTileMap::Remove(int x, int y, int level)
{
  checkTile(x, y, level);
  if (level == 0) {
    m_root.reset();
    return;
  }
  if (!m_root.isNull() && m_root->Remove(x, y, level)) m_root.reset();
}

bool TavTileMap::ContainsNode(int x, int y) const
{
  checkTile(x, y);
  return ContainsNode(x, y, m_depth);
}

bool TavTileMap::ContainsNode(int x, int y, int level) const
{
  checkTile(x, y, level);
  if (m_root.isNull()) return false;
  return level == 0 || m_root->ContainsNode(x, y, level);
}

TavTileNodePtr TavTileMap::GetNode(int x, int y) const
{
  checkTile(x, y);
  return GetNode(x, y, m_depth);
}

TavTileNodePtr TavTileMap::GetNode(int x, int y, int level) const
{
  checkTile(x, y, level);
  if (level == 0 || m_root.isNull()) return m_root;
  return m_root->GetNode(x, y, level);
}

void TavTileMap::CopyToBuffer(TavQBufferPtr& buffer, int& offset) const
{
  const qint64 needed = qint64(offset) + TavTileMapHeader::StoredSize + CountNodes();
  if (!buffer.isNull() && buffer->size() < needed) throw TavException("Buffer too small");
  if (buffer.isNull()) {
    buffer.reset(new QBuffer());
    buffer->open(QIODevice::WriteOnly);
    offset = 0;
  }
  buffer->seek(offset);
  for (int value : {m_width, m_height, m_depth}) {
    byte bytes[4];
    TavLittleEndian::Put(bytes, UInt32(value), 4);
    buffer->write(reinterpret_cast<const char*>(bytes), 4);
    offset += 4;
  }
  if (!m_root.isNull()) m_root->CopyToBuffer(buffer, offset);
  buffer->close();
}

void TavTileMap::CopyToBuffer(QByteArray&, int*) const
{
  qCDebug(TavLib::tavLog) << "CopyToBuffer" << "Not Implemented." << __FILE__ << __LINE__;
  throw TavNotImplementedException("Not implemented yet!");
}

}  // namespace TavLib
