// The header of a vector tile's payload. Holds the fields; reading it from a tile belongs to
// the tile records.
#pragma once

#include "TavTypes.h"

namespace TavLib {

enum TavVertexEncoding : byte {
  TavVertexEncoding_U8 = 0,
  TavVertexEncoding_U16 = 1,
  TavVertexEncoding_U32 = 2,
  TavVertexEncoding_Root63 = 3,
  TavVertexEncoding_Delta8 = 4,
  TavVertexEncoding_Delta16 = 5,
  TavVertexEncoding_Delta32 = 6
};

struct VectorTileHeaderStruct {
  byte m_headerSize = 0;
  byte m_vertexEncoding = 0;
  byte m_insignificantBits = 0;
  byte m_reserved = 0;
  Int32 m_objectTableOffset = 0;
  Int32 m_ringTableOffset = 0;
  Int32 m_chainTableOffset = 0;
  Int32 m_vertexTableOffset = 0;
  Int32 m_textHintTableOffset = 0;
  Int32 m_soundingTablesOffset = 0;
  Int32 m_featureTableOffset = 0;
  Int32 m_attributeValueTableOffset = 0;
  Int32 m_endOfTablesOffset = 0;
};

}  // namespace TavLib
