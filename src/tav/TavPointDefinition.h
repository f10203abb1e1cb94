// The point styles of a chart's presentation, from its point-definitions block: text, icon,
// orientation, display name and vector symbol of each definition.
#pragma once

#include <QSharedPointer>

#include <vector>

#include "TavBlock.h"
#include "TavPointDefinitionStruct.h"

namespace TavLib {

class TavPointDefinition {
 public:
  // TavException "Not a point definition block" for another block id; "Error reading Point
  // Definition Block Header." for a short header or a DefinitionSize of 0 or less. Bytes after
  // the last whole record are ignored.
  explicit TavPointDefinition(const TavBlockPtr& block);
  static TavPointDefinition Create(const TavBlockPtr& block);

  Int32 Count() const { return Int32(m_pointDefinitions.size()); }
  // TavException "Index is out of bounds." outside 0 .. Count - 1.
  TavPointDefinitionStruct at(Int32 index) const;
  TavPointDefinitionStruct operator[](Int32 index) const { return at(index); }
  // False outside the table as well.
  bool HasText(Int32 index) const { return inRange(index) && m_pointDefinitions[size_t(index)].HasText(); }
  bool HasIcon(Int32 index) const { return inRange(index) && m_pointDefinitions[size_t(index)].HasIcon(); }
  bool HasDisplayName(Int32 index) const
  {
    return inRange(index) && m_pointDefinitions[size_t(index)].HasDisplayName();
  }
  bool LinkTextAndIcon(Int32 index) const
  {
    return inRange(index) && m_pointDefinitions[size_t(index)].LinkTextAndIcon();
  }
  void DebugDisplay() const {}

 private:
  TavPointDefinition() = default;
  bool inRange(Int32 index) const { return index >= 0 && index < Count(); }

  std::vector<TavPointDefinitionStruct> m_pointDefinitions;
};

using TavPointDefinitionPtr = QSharedPointer<TavPointDefinition>;

}  // namespace TavLib
