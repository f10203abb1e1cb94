// The layers a chart file declares in its information chain, keyed by layer id, with the base
// layer the engine adds and the file's z-order table. Copies share the layer objects.
#pragma once

#include <QMap>
#include <QString>

#include <vector>

#include "TavFileSource.h"
#include "TavLayerInfo.h"
#include "TavLayerZOrders.h"

namespace TavLib {

using TavLayerInfoMap = QMap<QString, TavLayerInfoPtr>;

class TavFileLayers {
 public:
  TavFileLayers() = default;
  // The layers of the information chain from offset; empty for an offset of 0 or less. A
  // TavException while the blocks are read ends the reading: what was read stays.
  TavFileLayers(Int64 offset, TavFileSourcePtr fileSource);

  bool isEmpty() const { return m_layers.isEmpty(); }
  int layerCount() const { return int(m_layers.size()); }
  TavLayerInfoMap::const_iterator cbegin() const { return m_layers.cbegin(); }
  TavLayerInfoMap::const_iterator cend() const { return m_layers.cend(); }

  // -1 when no layer has the key.
  int index(const QString& key) const;
  // -1.0 when no layer has the key.
  float zOrder(const QString& key) const;
  // Of the first layer in key order with that index; 0.0 when none.
  float zOrder(int layerIndex) const;
  // The largest z-order of the raster and ENC layers, 0.0 when none or when it is negative.
  float MinimumZOrder() const;
  TavLayerInfoPtr baseLayer() const { return m_layers.value(QStringLiteral("BASE_LAYER")); }
  std::vector<QString> names() const;
  std::vector<TavLayerInfoPtr> zOrderSorted() const;
  QString ToString() const;
  const TavLayerZOrders& layerZOrders() const { return m_layerZOrders; }

 protected:
  // The first layer in key order with that index, or null.
  TavLayerInfoPtr byIndex(int layerIndex) const;
  void readLayers(Int64 offset, const TavFileSourcePtr& fileSource);

  TavLayerInfoMap m_layers;
  TavLayerZOrders m_layerZOrders;
};

}  // namespace TavLib
