// One chart layer: its id, name and texts from the layer dictionary, its type, z-order, zoom
// range and coverage map, the index the layer set gives it, and whether it is drawn. Layer
// objects are shared between the layer sets of a file, so a change shows through every set.
#pragma once

#include <QSharedPointer>
#include <QString>

#include "TavDictionaryInterface.h"
#include "TavLayerInfoHeader.h"
#include "TavPointers.h"
#include "TavTileMap.h"

namespace TavLib {

class TavLayerInfo {
 public:
  // The base layer the engine adds to every file that declares layers.
  TavLayerInfo();
  // Reads one layer record at the buffer's position; a header that cannot be read leaves the
  // preset values; a coverage map that cannot be read raises TavException "bad buffer".
  TavLayerInfo(TavQBufferPtr buffer, TavDictionaryPtr dictionary);

  bool operator<(const TavLayerInfo& other) const { return m_zorder < other.m_zorder; }

  QString id() const { return m_id; }
  QString version() const { return m_version; }
  QString name() const { return m_name; }
  QString description() const { return m_description; }
  Guid uuid() const { return m_uuid; }
  float zorder() const { return m_zorder; }
  UInt32 flags() const { return m_flags; }
  byte revision() const { return m_revision; }
  TavTileMapPtr tileCoverage() const { return m_tileCoverage; }
  int index() const { return m_index; }
  TavLayerType layerType() const { return m_layerType; }
  byte ZoomRangeMin() const { return m_zoomRangeMin; }
  byte ZoomRangeMax() const { return m_zoomRangeMax; }
  UInt32 DefaultZOrderNameIndex() const { return m_defaultZOrderNameIndex; }
  bool enabled() const { return m_enabled; }

  void setZOrder(float zOrder) { m_zorder = zOrder; }
  void setIndex(int index) { m_index = index; }
  void setEnabled(bool enabled) { m_enabled = enabled; }

 private:
  QString m_id;
  QString m_version;
  QString m_name;
  QString m_description;
  Guid m_uuid = {};
  float m_zorder = 0.0f;
  UInt32 m_flags = 0;
  byte m_revision = 0;
  TavTileMapPtr m_tileCoverage;
  int m_index = 0;
  TavLayerType m_layerType = TavLayerType_Unknown;
  UInt32 m_layerZOrders = 0;
  byte m_zoomRangeMin = 0;
  byte m_zoomRangeMax = 0;
  UInt32 m_defaultZOrderNameIndex = 0;
  bool m_enabled = true;
};

using TavLayerInfoPtr = QSharedPointer<TavLayerInfo>;

}  // namespace TavLib
