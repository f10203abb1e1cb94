// The line styles of a chart's presentation, from its line-definitions block, with the dash
// patterns of its line-patterns block once attached: pens for the foreground and the
// background line of each definition.
#pragma once

#include <vector>

#include "TavBlock.h"
#include "TavColorTable.h"
#include "TavLineDefinitionStruct.h"
#include "TavLinePatternInterface.h"
#include "TavQtPointers.h"

namespace TavLib {

class TavLineDefinition {
 public:
  // TavException "Not a line definition block" for another block id; "Error reading Line
  // Defintion Block Header." for a short header or a DefinitionSize of 0 or less; "Error
  // reading Line Definition." for a short record.
  explicit TavLineDefinition(const TavBlockPtr& block);
  static std::vector<TavLineDefinitionStruct> Create(const TavBlockPtr& block);

  Int32 Count() const { return Int32(m_lineDefinitions.size()); }
  // TavException "Index is out of bounds." outside 0 .. Count - 1.
  TavLineDefinitionStruct at(int index) const;
  // std::out_of_range outside 0 .. Count - 1.
  TavLineDefinitionStruct operator[](int index) const { return m_lineDefinitions.at(size_t(UInt32(index))); }

  bool HasText(int index) const { return at(index).HasText(); }
  bool HasBackground(int index) const { return at(index).HasBackground(); }
  bool HasDisplayName(int index) const { return at(index).HasDisplayName(); }
  bool HasNativeLevel(int index) const { return at(index).HasNativeLevel(); }
  byte NativeLevel(int index) const { return at(index).NativeLevel; }
  UInt32 NameIndex(int index) const { return at(index).NameIndex; }

  // Null when the definition draws no such line. A colour index outside the table gives a
  // transparent pen (nothing drawn). Thickness 1 is a cosmetic one-pixel pen; otherwise the
  // width is Thickness x 256 x scaleFactor.
  QPenPtr GetPen(int index, const TavColorTablePtr& colors, float scaleFactor) const;
  QPenPtr GetBackgroundPen(int index, const TavColorTablePtr& colors, float scaleFactor) const;

  void AddLinePattern(TavLinePatternInterfacePtr patterns) { m_linePatternDefinitions = std::move(patterns); }
  TavLinePatternInterfacePtr linePatterns() const { return m_linePatternDefinitions; }
  void DebugDisplay() const {}

 private:
  std::vector<TavLineDefinitionStruct> m_lineDefinitions;
  TavLinePatternInterfacePtr m_linePatternDefinitions;
};

using TavLineDefinitionPtr = QSharedPointer<TavLineDefinition>;

}  // namespace TavLib
