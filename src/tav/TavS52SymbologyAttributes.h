// Small readers the S-52 procedures share: the view options of the render assets, and
// attribute values with a fallback for an absent attribute.
#pragma once

#include "TavAttributeBase.h"
#include "TavEncAttributeAcronym.h"
#include "TavEncObjl.h"
#include "TavRenderAssets.h"
#include "TavS52AttributeValues.h"
#include "TavViewOptions.h"

namespace TavLib {

inline TavViewOptionsPtr S52View(const TavRenderAssetsPtr& renderAssets)
{
  return renderAssets.isNull() ? TavViewOptionsPtr() : renderAssets->viewOptions();
}

// The attribute's integer value; absent for a missing attribute.
inline int S52Int(const TavAttributePtr& attribute, int absent = 0)
{
  return attribute.isNull() ? absent : attribute->toInt();
}

// True when the list attribute holds any of the codes; an attribute stored as one integer
// holds that code.
inline bool S52HasAny(const TavAttributePtr& attribute, std::initializer_list<int> codes)
{
  if (attribute.isNull()) return false;
  const bool single = attribute->valueType() == TavAttributeFlag_Integer && !attribute->isList();
  for (int code : codes)
    if (attribute->contains(byte(code)) || (single && attribute->toInt() == code)) return true;
  return false;
}

}  // namespace TavLib
