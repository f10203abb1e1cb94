// One S-57 attribute of a feature, keyed by its S-57 attribute code, so that a feature finds
// its ENC attributes by code without going through the rest.
#pragma once

#include "TavAttributeBase.h"
#include "TavEncAttributeAcronym.h"

namespace TavLib {

class TavS52Attribute {
 public:
  TavS52Attribute(TavEncAttributeAcronym acronym, TavAttributePtr attribute);

  TavEncAttributeAcronym acronym() const { return m_acronym; }
  const TavAttributePtr& attribute() const { return m_attribute; }

 private:
  TavEncAttributeAcronym m_acronym;
  TavAttributePtr m_attribute;
};

}  // namespace TavLib
