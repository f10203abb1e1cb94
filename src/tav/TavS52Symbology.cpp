// Splitting an S-52 instruction text into its parameters.
#include "TavS52Symbology.h"

namespace TavLib {

QStringList TavS52Symbology::parse(const QString& instruction)
{
  const qsizetype open = instruction.indexOf('(');
  const qsizetype start = open < 0 ? 0 : open + 1;
  const qsizetype length = instruction.lastIndexOf(')') - start;
  const QString inside = length < 0 ? instruction.mid(start) : instruction.mid(start, length);
  return inside.split(',', Qt::KeepEmptyParts, Qt::CaseSensitive);
}

}  // namespace TavLib
