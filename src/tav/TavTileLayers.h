// The working layer set of a chart file: the file's layer objects keyed by name, through which
// layers are enabled, disabled and given z-orders. A change shows through every set holding
// the same layer.
#pragma once

#include "TavFileLayers.h"

namespace TavLib {

class TavTileLayers : public TavFileLayers {
 public:
  TavTileLayers() = default;
  explicit TavTileLayers(TavFileLayers fileLayers);

  // Of the first layer in key order with that index; false when none.
  bool enabled(int layerIndex) const;
  bool enabled(const QString& layerName) const;
  // Nothing happens for an index or a name no layer has.
  void setEnabled(int layerIndex, bool enabled);
  void setEnabled(const QString& layerName, bool enabled);
  void setEnabledAll();
  void setZOrder(int layerIndex, float zOrder);
  void setZOrder(const QString& layerName, float zOrder);
};

}  // namespace TavLib
