// The working layer set's lookups and setters, by name and by index.
#include "TavTileLayers.h"

namespace TavLib {

TavTileLayers::TavTileLayers(TavFileLayers fileLayers)
{
  for (auto it = fileLayers.cbegin(); it != fileLayers.cend(); ++it) m_layers.insert((*it)->name(), *it);
}

bool TavTileLayers::enabled(int layerIndex) const
{
  const TavLayerInfoPtr layer = byIndex(layerIndex);
  return !layer.isNull() && layer->enabled();
}

bool TavTileLayers::enabled(const QString& layerName) const
{
  const TavLayerInfoPtr layer = m_layers.value(layerName);
  return !layer.isNull() && layer->enabled();
}

void TavTileLayers::setEnabled(int layerIndex, bool enabled)
{
  if (const TavLayerInfoPtr layer = byIndex(layerIndex)) layer->setEnabled(enabled);
}

void TavTileLayers::setEnabled(const QString& layerName, bool enabled)
{
  if (const TavLayerInfoPtr layer = m_layers.value(layerName)) layer->setEnabled(enabled);
}

void TavTileLayers::setEnabledAll()
{
  for (const TavLayerInfoPtr& layer : m_layers) layer->setEnabled(true);
}

void TavTileLayers::setZOrder(int layerIndex, float zOrder)
{
  if (const TavLayerInfoPtr layer = byIndex(layerIndex)) layer->setZOrder(zOrder);
}

void TavTileLayers::setZOrder(const QString& layerName, float zOrder)
{
  if (const TavLayerInfoPtr layer = m_layers.value(layerName)) layer->setZOrder(zOrder);
}

}  // namespace TavLib
