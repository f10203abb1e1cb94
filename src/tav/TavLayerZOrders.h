// A chart file's table of layer z-orders (a TavBlockId_LayerZOrders block) with the layer
// dictionary that names its entries. Read and kept; nothing draws by it yet.
#pragma once

#include <vector>

#include "TavBlock.h"
#include "TavDictionaryInterface.h"
#include "TavLayerZOrderEntry.h"

namespace TavLib {

class TavLayerZOrders {
 public:
  TavLayerZOrders() = default;
  // TavException "Not a layer z-orders block!", "Buffer size is invalid!" (a payload shorter
  // than its header and Count entries) or "Size mismatch in TavLayerZOrderEntry".
  TavLayerZOrders(TavBlockPtr block, TavDictionaryPtr dictionary);

  const std::vector<TavLayerZOrderEntry>& entries() const { return m_entries; }
  TavDictionaryPtr dictionary() const { return m_dictionary; }

 private:
  std::vector<TavLayerZOrderEntry> m_entries;
  TavDictionaryPtr m_dictionary;
};

}  // namespace TavLib
