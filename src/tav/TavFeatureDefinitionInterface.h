// A chart file's definition of one kind of feature: what every feature of the class shares.
#pragma once

#include <QString>

#include "TavFeatureDefinitionHeaderStruct.h"
#include "TavFeatureTypes.h"
#include "TavTypes.h"

namespace TavLib {

// Gives one read-only view of a feature definition, whichever concrete class stands behind it.
// Everything but the destructor is pure virtual, and the virtual destructor lets an implementation
// be deleted through this type.
class TavFeatureDefinitionInterface {
 public:
  virtual ~TavFeatureDefinitionInterface() = default;
  virtual UInt16 attributesSize() const = 0;
  virtual bool hasAttributes() const = 0;
  virtual UInt32 nameIndex() const = 0;
  virtual UInt32 attributionIndex() const = 0;
  virtual float priority() const = 0;
  virtual TavFeatureTypes featureType() const = 0;
  virtual Int32 pointDefinitionIndex() const = 0;
  virtual Int32 lineDefinitionIndex() const = 0;
  virtual Int32 areaDefinitionIndex() const = 0;
  virtual Int32 depthAttributeIndex() const = 0;
  virtual sbyte minLevel() const = 0;
  virtual sbyte maxLevel() const = 0;
  virtual UInt32 categories() const = 0;
  virtual UInt32 findNearestCategories() const = 0;
  virtual Int32 featureNameIndex() const = 0;
  virtual float zorder() const = 0;
  // Not const, unlike the getters above, so a const reference cannot call it.
  virtual QString name() = 0;
  virtual QString featureName() = 0;
  // Returned by value: changing the result does not change the definition.
  virtual TavFeatureDefinitionHeaderStruct definition() const = 0;
};

}  // namespace TavLib
