// Reading a chart file's layer blocks and answering by layer key and index.
#include "TavFileLayers.h"

#include <QBuffer>
#include <QDebug>

#include <algorithm>

#include "TavException.h"
#include "TavLogging.h"

namespace TavLib {

TavFileLayers::TavFileLayers(Int64 offset, TavFileSourcePtr fileSource)
{
  if (offset <= 0 || fileSource.isNull()) return;
  const TavLayerInfoPtr base(new TavLayerInfo());
  m_layers.insert(base->id(), base);
  try {
    readLayers(offset, fileSource);
  } catch (const TavException& e) {
    qCWarning(TavLib::tavLog) << "tav: the layers of" << fileSource->GetFilename() << "end early:" << e.what();
  }
}

void TavFileLayers::readLayers(Int64 offset, const TavFileSourcePtr& fileSource)
{
  const TavDictionaryPtr dictionary =
      fileSource->GetDictionary(offset, TavBlockId_LayerInfoDictionary, DictionaryLanguage_Any);
  if (dictionary.isNull()) return;
  const TavBlockPtr block = fileSource->GetBlock(offset, TavBlockId_LayerInfo);
  if (block.isNull() || block->header().DataSize() <= 0) return;
  const TavQBufferPtr buffer = block->Buffer();
  if (buffer->size() > 0) {
    buffer->seek(0);
    int n = 0;
    while (!buffer->atEnd()) {
      const qint64 before = buffer->pos();
      const TavLayerInfoPtr layer(new TavLayerInfo(buffer, dictionary));
      layer->setIndex(++n);
      m_layers.insert(layer->id(), layer);
      if (buffer->pos() <= before) {
        qCWarning(TavLib::tavLog) << "tav: a layer record of" << fileSource->GetFilename() << "does not move on; the layers end there";
        break;
      }
    }
  }
  const TavBlockPtr zOrders = fileSource->GetBlock(offset, TavBlockId_LayerZOrders);
  if (!zOrders.isNull() && zOrders->header().DataSize() > 0) m_layerZOrders = TavLayerZOrders(zOrders, dictionary);
}

int TavFileLayers::index(const QString& key) const
{
  const TavLayerInfoPtr layer = m_layers.value(key);
  return layer.isNull() ? -1 : layer->index();
}

float TavFileLayers::zOrder(const QString& key) const
{
  const TavLayerInfoPtr layer = m_layers.value(key);
  return layer.isNull() ? -1.0f : layer->zorder();
}

TavLayerInfoPtr TavFileLayers::byIndex(int layerIndex) const
{
  for (const TavLayerInfoPtr& layer : m_layers)
    if (layer->index() == layerIndex) return layer;
  return {};
}

float TavFileLayers::zOrder(int layerIndex) const
{
  const TavLayerInfoPtr layer = byIndex(layerIndex);
  return layer.isNull() ? 0.0f : layer->zorder();
}

float TavFileLayers::MinimumZOrder() const
{
  bool found = false;
  float largest = 0.0f;
  for (const TavLayerInfoPtr& layer : m_layers) {
    if ((layer->layerType() & 2) == 0) continue;
    if (!found || layer->zorder() > largest) largest = layer->zorder();
    found = true;
  }
  return found && largest >= 0.0f ? largest : 0.0f;
}

std::vector<QString> TavFileLayers::names() const
{
  const QList<QString> keys = m_layers.keys();
  return std::vector<QString>(keys.begin(), keys.end());
}

std::vector<TavLayerInfoPtr> TavFileLayers::zOrderSorted() const
{
  std::vector<TavLayerInfoPtr> sorted(m_layers.begin(), m_layers.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const TavLayerInfoPtr& a, const TavLayerInfoPtr& b) { return *a < *b; });
  return sorted;
}

QString TavFileLayers::ToString() const
{
  QString text;
  for (const TavLayerInfoPtr& layer : m_layers)
    text += "Layer:" + layer->name() + "Index:" + QString::number(layer->index()) + "Z-Order" +
            QString::number(layer->zorder(), 'g', 6) + "\n";
  return text;
}

}  // namespace TavLib
