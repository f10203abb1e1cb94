// The stored header of a tile map: width, height and depth, three little-endian Int32.
#pragma once

#include <QByteArray>

#include "TavPointers.h"

namespace TavLib {

class TavTileMapHeader {
 public:
  static constexpr int StoredSize = 12;

  // Reads at *offset and moves *offset past the header; TavException "bad buffer" when fewer
  // than 12 bytes follow *offset or the buffer cannot be read.
  TavTileMapHeader(TavQBufferPtr buffer, int* offset);
  TavTileMapHeader(const QByteArray& buffer, int* offset);
  TavTileMapHeader(int width, int height) : m_width(width), m_height(height) {}

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  int Depth() const { return m_depth; }
  void setWidth(int width) { m_width = width; }
  void setHeight(int height) { m_height = height; }
  void setDepth(int depth) { m_depth = depth; }
  static int size() { return StoredSize; }

 private:
  void decode(const char* bytes);

  int m_width = 0;
  int m_height = 0;
  int m_depth = 0;
};

}  // namespace TavLib
