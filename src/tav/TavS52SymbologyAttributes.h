// Small readers the S-52 procedures share: the view options of the render assets, and
// whether an attribute, possibly absent, holds one of some codes.
#pragma once

#include "TavAttributeBase.h"
#include "TavEncAttributeAcronym.h"
#include "TavEncObjl.h"
#include "TavRenderAssets.h"
#include "TavS52AttributeValues.h"
#include "TavViewOptions.h"

namespace TavLib {

// The assets' view options, by reference (null without assets): asked at every feature, where
// a copy's count changes cost more than the question.
inline const TavViewOptionsPtr& S52View(const TavRenderAssetsPtr& renderAssets)
{
  static const TavViewOptionsPtr none;
  return renderAssets.isNull() ? none : renderAssets->viewOptions();
}

// True when the list attribute holds any of the codes; an attribute stored as one integer
// holds that code.
inline bool S52HasAny(TavAttributeBase& attribute, std::initializer_list<int> codes)
{
  const bool single = attribute.valueType() == TavAttributeFlag_Integer && !attribute.isList();
  for (int code : codes)
    if (attribute.contains(byte(code)) || (single && attribute.toInt() == code)) return true;
  return false;
}
// The same; null stands for an attribute the feature lacks, which holds none.
inline bool S52HasAny(TavAttributeBase* attribute, std::initializer_list<int> codes)
{
  return attribute != nullptr && S52HasAny(*attribute, codes);
}

}  // namespace TavLib
