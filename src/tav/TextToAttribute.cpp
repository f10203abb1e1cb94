// Attribute acronyms of the text instructions.
#include "TextToAttribute.h"

#include <utility>

namespace TavLib {

TavEncAttributeAcronym TextToAttribute::toTavEncAttributeAcronym(const QString& text)
{
  static const std::pair<const char*, TavEncAttributeAcronym> known[] = {
      {"OBJNAM", TavEncAttributeAcronym_OBJNAM}, {"ORIENT", TavEncAttributeAcronym_ORIENT},
      {"NATSUR", TavEncAttributeAcronym_NATSUR}, {"LITVIS", TavEncAttributeAcronym_LITVIS},
      {"VERCLR", TavEncAttributeAcronym_VERCLR}, {"VERCSA", TavEncAttributeAcronym_VERCSA},
      {"VERCOP", TavEncAttributeAcronym_VERCOP}, {"VERCCL", TavEncAttributeAcronym_VERCCL},
      {"ELEVAT", TavEncAttributeAcronym_ELEVAT}, {"COMCHA", TavEncAttributeAcronym_COMCHA},
      {"VERLEN", TavEncAttributeAcronym_VERLEN}};
  for (const auto& [acronym, code] : known)
    if (text == QLatin1String(acronym)) return code;
  return TavEncAttributeAcronym_UNKNOWN;
}

}  // namespace TavLib
