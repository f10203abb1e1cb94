// Tile map nodes: building, removing and finding tiles, reading and writing the node stream.
#include "TavTileNode.h"

#include <QBuffer>
#include <QDebug>

#include "TavException.h"
#include "TavLogging.h"

namespace TavLib {

void TavTileNode::checkDepth(int depth)
{
  if (depth < 0 || depth > MaxDepth) {
    qCDebug(TavLib::tavLog) << "tav: tile map depth" << depth << "is outside 0 ..." << MaxDepth;
    throw TavException("invalid depth");
  }
}

int TavTileNode::getChildIndex(int x, int y, int depth, int& childX, int& childY)
{
  checkDepth(depth);
  const int b = depth > 0 ? 1 << (depth - 1) : 0;
  childX = b > 0 ? x & (b - 1) : 0;
  childY = b > 0 ? y & (b - 1) : 0;
  return ((x & b) ? 1 : 0) + ((y & b) ? 2 : 0);
}

TavTileNode::TavTileNode(int x, int y, int depth)
{
  checkDepth(depth);
  if (depth == 0) return;
  int childX = 0, childY = 0;
  const int i = getChildIndex(x, y, depth, childX, childY);
  m_children[i].reset(new TavTileNode(childX, childY, depth - 1));
}

TavTileNode::TavTileNode(TavQBufferPtr buffer, int& offset, int depth)
{
  char bits = 0;
  if (offset >= 0 && offset < buffer->size() && buffer->seek(offset) && !buffer->getChar(&bits)) bits = 0;
  ++offset;
  if (depth <= 0) return;  // a stream nesting below the map's tiles is cut there
  for (int i = 0; i < 4; ++i)
    if (bits & (1 << i)) m_children[i].reset(new TavTileNode(buffer, offset, depth - 1));
}

TavTileNode::TavTileNode(const QByteArray& buffer, int* offset, int depth)
{
  char bits = 0;
  if (*offset >= 0 && *offset < buffer.size()) {
    bits = buffer.at(*offset);
    ++*offset;
  }
  if (depth <= 0) return;
  for (int i = 0; i < 4; ++i)
    if (bits & (1 << i)) m_children[i].reset(new TavTileNode(buffer, offset, depth - 1));
}

bool TavTileNode::IsFull() const
{
  for (const TavTileNodePtr& child : m_children)
    if (!child.isNull()) return false;
  return true;
}

void TavTileNode::Add(int x, int y, int depth)
{
  checkDepth(depth);
  if (depth == 0) {
    for (TavTileNodePtr& child : m_children) child.reset();
    return;
  }
  if (IsFull()) return;
  int childX = 0, childY = 0;
  const int i = getChildIndex(x, y, depth, childX, childY);
  if (m_children[i].isNull())
    m_children[i].reset(new TavTileNode(childX, childY, depth - 1));
  else
    m_children[i]->Add(childX, childY, depth - 1);
  for (const TavTileNodePtr& child : m_children)
    if (child.isNull() || !child->IsFull()) return;
  for (TavTileNodePtr& child : m_children) child.reset();
}

bool TavTileNode::Remove(int x, int y, int depth)
{
  checkDepth(depth);
  if (depth == 0) return true;
  int childX = 0, childY = 0;
  const int i = getChildIndex(x, y, depth, childX, childY);
  if (m_children[i].isNull()) return false;
  if (depth > 1 && !m_children[i]->Remove(childX, childY, depth - 1)) return false;
  m_children[i].reset();
  return IsFull();
}

bool TavTileNode::ContainsNode(int x, int y, int depth) const
{
  checkDepth(depth);
  if (depth == 0 || IsFull()) return true;
  int childX = 0, childY = 0;
  const int i = getChildIndex(x, y, depth, childX, childY);
  return !m_children[i].isNull() && m_children[i]->ContainsNode(childX, childY, depth - 1);
}

TavTileNodePtr TavTileNode::GetNode(int x, int y, int depth) const
{
  checkDepth(depth);
  if (depth == 0) return {};
  int childX = 0, childY = 0;
  const int i = getChildIndex(x, y, depth, childX, childY);
  if (depth == 1 || m_children[i].isNull()) return m_children[i];
  return m_children[i]->GetNode(childX, childY, depth - 1);
}

int TavTileNode::CountNodes() const
{
  int n = 1;
  for (const TavTileNodePtr& child : m_children)
    if (!child.isNull()) n += child->CountNodes();
  return n;
}

byte TavTileNode::childBits() const
{
  byte bits = 0;
  for (int i = 0; i < 4; ++i)
    if (!m_children[i].isNull()) bits |= byte(1 << i);
  return bits;
}

void TavTileNode::CopyToBuffer(TavQBufferPtr buffer, int& offset) const
{
  const char bits = char(childBits());
  buffer->seek(offset);
  ++offset;
  buffer->putChar(bits);
  for (const TavTileNodePtr& child : m_children)
    if (!child.isNull()) child->CopyToBuffer(buffer, offset);
}

void TavTileNode::CopyToBuffer(QByteArray& buffer, int* offset) const
{
  if (*offset < 0 || *offset > buffer.size()) throw TavException("Unable to write to buffer");
  const char bits = char(childBits());
  if (*offset == buffer.size())
    buffer.append(bits);
  else
    buffer[*offset] = bits;
  ++*offset;
  for (const TavTileNodePtr& child : m_children)
    if (!child.isNull()) child->CopyToBuffer(buffer, offset);
}

bool TavTileNode::operator==(const TavTileNode& other) const
{
  for (int i = 0; i < 4; ++i) {
    if (m_children[i].isNull() != other.m_children[i].isNull()) return false;
    if (!m_children[i].isNull() && *m_children[i] != *other.m_children[i]) return false;
  }
  return true;
}

}  // namespace TavLib
