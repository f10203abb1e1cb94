// Making instruction objects from instruction records.
#include "TavS52SymbologyFactory.h"

#include "TavPresentation.h"
#include "TavS52SymbologyAC.h"
#include "TavS52SymbologyAP.h"
#include "TavS52SymbologyCS.h"
#include "TavS52SymbologyLC.h"
#include "TavS52SymbologyLS.h"
#include "TavS52SymbologySY.h"
#include "TavS52SymbologyTE.h"

namespace TavLib {

TavS52SymbologyPtr TavS52SymbologyFactory::Create(const TavS52SymbologyStruct& instruction,
                                                  const TavRenderAssetsPtr& renderAssets)
{
  if (instruction.Command < TavS52SymbologyCommand_AC || instruction.Command > TavS52SymbologyCommand_CS) return {};
  const TavPresentationPtr presentation = renderAssets.isNull() ? TavPresentationPtr() : renderAssets->presentation();
  const TavDictionaryPtr dictionary = presentation.isNull() ? TavDictionaryPtr() : presentation->m_dictionary;
  const QString text = dictionary.isNull() ? QString() : dictionary->Lookup(Int32(instruction.InstructionIndex));
  return Create(instruction.Command, text, renderAssets);
}

TavS52SymbologyPtr TavS52SymbologyFactory::Create(byte command, const QString& text,
                                                  const TavRenderAssetsPtr& renderAssets)
{
  switch (command) {
    case TavS52SymbologyCommand_AC: return TavS52SymbologyPtr(new TavS52SymbologyAC(text, renderAssets));
    case TavS52SymbologyCommand_AP: return TavS52SymbologyPtr(new TavS52SymbologyAP(text, renderAssets));
    case TavS52SymbologyCommand_LS: return TavS52SymbologyPtr(new TavS52SymbologyLS(text, renderAssets));
    case TavS52SymbologyCommand_LC: return TavS52SymbologyPtr(new TavS52SymbologyLC(text, renderAssets));
    case TavS52SymbologyCommand_SY: return TavS52SymbologyPtr(new TavS52SymbologySY(text, renderAssets));
    case TavS52SymbologyCommand_TE: return TavS52SymbologyPtr(new TavS52SymbologyTE(text, renderAssets));
    case TavS52SymbologyCommand_TX: return TavS52SymbologyPtr(new TavS52SymbologyTX(text, renderAssets));
    case TavS52SymbologyCommand_CS: return TavS52SymbologyPtr(new TavS52SymbologyCS(text, renderAssets));
    default: return {};
  }
}

}  // namespace TavLib
