// Stand-in until the chart file source is built: its dictionaries are not reached yet, so a
// station block read through a file gives stations without texts or series.
#include "TavTideStationReader.h"

#define LEAST_FORM __attribute__((weak))

namespace TavLib {

LEAST_FORM TavDictionaryPtr TavFileSourceDictionary(const QSharedPointer<TavFileSource>&, Int64, TavBlockId,
                                                    DictionaryLanguage)
{
  return {};
}

}  // namespace TavLib
