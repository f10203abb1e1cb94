// Reading one layer record of a layer block.
#include "TavLayerInfo.h"

#include <QBuffer>

#include <algorithm>

namespace TavLib {

// Builds a layer either from fixed base-layer values or from a stored record. The record is read
// in stored order, header first and coverage map directly after it, and the dictionary then turns
// the header's indexes into texts.
TavLayerInfo::TavLayerInfo()
    : m_id(QStringLiteral("BASE_LAYER")), m_name(QStringLiteral("Base Layer")), m_layerType(TavLayerType_Vector)
{
}

TavLayerInfo::TavLayerInfo(TavQBufferPtr buffer, TavDictionaryPtr dictionary)
{
  TavLayerInfoHeader header;
  if (!header.Read(buffer)) return;
  if (header.TileCoverageSize > 0) {
    // the map's nodes end with its stated size: the next record is never read as nodes
    const TavQBufferPtr coverage(new QBuffer());
    // The read moves the caller's buffer past the map. A stated size of 100 with 40 bytes left
    // takes just those 40.
    coverage->setData(buffer->read(std::min<qint64>(header.TileCoverageSize, buffer->bytesAvailable())));
    coverage->open(QIODevice::ReadOnly);
    m_tileCoverage.reset(new TavTileMap(coverage, 0));
  }
  m_revision = header.Revision;
  m_flags = header.Flags;
  m_uuid = header.UUID;
  // Without a dictionary the four texts stay empty, but the numeric fields are still filled.
  if (!dictionary.isNull()) {
    m_id = dictionary->Lookup(Int32(header.LayerIdIndex));
    m_version = dictionary->Lookup(Int32(header.LayerVersionIndex));
    m_name = dictionary->Lookup(Int32(header.NameIndex));
    m_description = dictionary->Lookup(Int32(header.DescriptionIndex));
  }
  m_layerType = TavLayerType(header.LayerType);
  // The id's dictionary index serves as the layer index until setIndex replaces it.
  m_index = int(header.LayerIdIndex);
  m_zorder = header.ZOrder;
  m_layerZOrders = header.LayerZOrders;
  m_zoomRangeMin = header.ZoomRangeMin;
  m_zoomRangeMax = header.ZoomRangeMax;
  m_defaultZOrderNameIndex = header.DefaultZOrderNameIndex;
}

}  // namespace TavLib
