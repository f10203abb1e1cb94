// The step bytes shared by every series decoder.
#include "TavTidePredictor.h"

#include <QString>

#include "TavBlock.h"

namespace TavLib {

QByteArray TavTidePredictor::StepBytes(const QByteArray& series, int from, bool compressed)
{
  if (from < 0 || from >= series.size()) return QByteArray();
  const QByteArray steps = series.mid(from);
  return compressed ? TavBlock::Inflate(steps, QStringLiteral("tide series"), from) : steps;
}

}  // namespace TavLib
