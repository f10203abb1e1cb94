// The dash line patterns of a line-patterns block, indexed by their position in the block.
#pragma once

#include <vector>

#include "TavBlock.h"
#include "TavLinePatternDash.h"
#include "TavLinePatternInterface.h"

namespace TavLib {

class TavDashLinePatternDefinition : public TavLinePatternInterface {
 public:
  // TavException "Not a line definition block" for another block id, the pattern readers'
  // messages, "Unknown pattern." for a pattern of another type than dash, and "Error reading
  // Line Pattern Header." for a definition that would not advance the reader (its HeaderSize
  // plus PatternSize 0 or less).
  explicit TavDashLinePatternDefinition(const TavBlockPtr& block);

  void SetPatternToPen(int index, QPenPtr pen) override;

  int Count() const { return int(m_linePatterns.size()); }
  bool IsSolid() const { return m_patternType == TavLinePatternType_Solid; }
  bool IsDashed() const { return m_patternType == TavLinePatternType_Dash; }
  bool IsFlagNone() const { return m_Flags == TavLinePatternFlags_None; }
  byte GetReserved() const { return m_reserved; }
  void DebugDisplay() const {}

  // Not offered: each logs and throws TavNotImplementedException "Not implemented yet!".
  TavLinePatternDashPtr operator[](int index) const;
  TavLinePatternDashPtr at(int index) const;

  TavLinePatternDashPtr ParseSinglePatternDefinition(const TavBlockPtr& block, const TavQBufferPtr& buffer,
                                                     Int64 startOffset, Int64& processedBytes);

 private:
  std::vector<TavLinePatternDashPtr> m_linePatterns;
  byte m_patternType = 0;
  byte m_Flags = 0;
  byte m_reserved = 0;
};

using TavDashLinePatternDefinitionPtr = QSharedPointer<TavDashLinePatternDefinition>;

}  // namespace TavLib
