// Turns an instruction record into its parsed instruction object: the text is the
// presentation dictionary's entry at the record's instruction index, parsed by the class of
// the record's command.
#pragma once

#include "TavRenderAssets.h"
#include "TavS52Symbology.h"
#include "TavS52SymbologyStruct.h"

namespace TavLib {

class TavS52SymbologyFactory {
 public:
  // Null for a command outside 1 .. 8 (no text is looked up). The constructors' TavException
  // for a malformed text passes through. Without a presentation or dictionary the text is empty.
  static TavS52SymbologyPtr Create(const TavS52SymbologyStruct& instruction, const TavRenderAssetsPtr& renderAssets);
  // The object of a command made from a text.
  static TavS52SymbologyPtr Create(byte command, const QString& text, const TavRenderAssetsPtr& renderAssets);
};

}  // namespace TavLib
