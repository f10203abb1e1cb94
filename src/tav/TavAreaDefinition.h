// The area styles of a chart's presentation, from its area-definitions block: per style the
// fill colour (an index into the current colour table) and optional text and display name.
// Immutable once built; every GetBrush builds a new brush.
#pragma once

#include <QSharedPointer>

#include <vector>

#include "TavAreaDefinitionStruct.h"
#include "TavBlock.h"
#include "TavColorTable.h"
#include "TavQtPointers.h"

namespace TavLib {

class TavAreaDefinition {
 public:
  explicit TavAreaDefinition(const TavBlockPtr& block);

  // TavException "Not a area definition block" for another block id; "Error reading Area
  // Definition Block Header." for a payload under 8 bytes or a definition size of 0 or less.
  static std::vector<TavAreaDefinitionStruct> Create(const TavBlockPtr& block);

  int Count() const { return int(m_areaDefinitions.size()); }
  // Both throw TavException "Index is out of range." outside 0 .. Count - 1.
  TavAreaDefinitionStruct at(int index) const;
  TavAreaDefinitionStruct operator[](int index) const { return at(index); }
  // False outside the table as well.
  bool HasText(int index) const;
  bool HasDisplayName(int index) const;
  // A solid brush of the definition's colour in the table, transparent for a colour index
  // outside it; null without a table (the index is checked first all the same).
  QBrushPtr GetBrush(int index, const TavColorTablePtr& colors) const;

  void DebugDisplay() const {}
  static void DebugDisplay(const std::vector<TavAreaDefinitionStruct>&) {}

 private:
  void checkIndex(int index) const;

  std::vector<TavAreaDefinitionStruct> m_areaDefinitions;
};

}  // namespace TavLib
