// An S-57 attribute under its code.
#include "TavS52Attribute.h"

namespace TavLib {

TavS52Attribute::TavS52Attribute(TavEncAttributeAcronym acronym, TavAttributePtr attribute)
    : m_acronym(acronym), m_attribute(std::move(attribute))
{
}

}  // namespace TavLib
