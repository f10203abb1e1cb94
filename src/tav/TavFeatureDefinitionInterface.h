// A chart file's definition of one kind of feature. Declares what the view options read; the
// feature subsystem completes the interface and implements it.
#pragma once

#include "TavFeatureTypes.h"
#include "TavTypes.h"

namespace TavLib {

class TavFeatureDefinitionInterface {
 public:
  virtual ~TavFeatureDefinitionInterface() = default;
  virtual TavFeatureTypes featureType() const = 0;
  virtual int depthAttributeIndex() const = 0;
  virtual UInt32 categories() const = 0;
};

}  // namespace TavLib
