// A chart file's table of features over its feature chain: a block processor that takes the
// feature definitions and gives features by index. The feature subsystem implements it fully.
#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include <memory>
#include <vector>

#include "TavBlockProcessorInterface.h"

namespace TavLib {

class TavFeature;
class TavViewOptions;
struct TavFeatureStruct;
struct VectorObjectStruct;
using TavFeaturePtr = std::shared_ptr<TavFeature>;

class TavFeatureTableInterface : public TavBlockProcessorInterface {
 public:
  // Null when the table gives no feature of that index.
  virtual TavFeaturePtr getFeature(int index, bool onlyCached) = 0;
  // Appends the feature of each object, as getFeature(FeatureId, false) gives it (null where
  // none), taking the table once for all of them: a tile's load asks for a thousand at a time.
  virtual void getFeatures(const VectorObjectStruct* objects, size_t objectCount,
                           std::vector<TavFeaturePtr>& features) = 0;
  // Fetches the objects' features into the cache and appends each object whose feature the
  // table holds to filteredObjects; with `features`, that feature too, so a caller keeps what
  // the pre-load fetched even when the cache evicts it before use.
  virtual void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions* viewOptions,
                                std::vector<TavFeaturePtr>* features = nullptr) = 0;
  virtual void loadFeatureCache(const VectorObjectStruct* objects, int objectCount,
                                std::vector<VectorObjectStruct>& filteredObjects, const TavFeatureStruct* featureTable,
                                const QByteArray& attributeBuffer, const TavViewOptions* viewOptions,
                                std::vector<TavFeaturePtr>* features = nullptr) = 0;
  // Appends each object whose feature the table would give (cached, or readable and kept by the
  // view options) to filteredObjects, reading no feature into the cache: for callers that
  // draw the objects' features from another table.
  virtual void selectObjects(const VectorObjectStruct* objects, int objectCount,
                             std::vector<VectorObjectStruct>& filteredObjects, const TavViewOptions* viewOptions) = 0;
  virtual int count() = 0;
};

using TavFeatureTablePtr = QSharedPointer<TavFeatureTableInterface>;

}  // namespace TavLib
