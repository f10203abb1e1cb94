// The chart info's text form.
#include "TavChartInfo.h"

namespace TavLib {

QString TavChartInfo::toString() const
{
  return QString("MountPoint: %1:: Filename: %2  -- Part Number: %3 - Engineering Rev: %4 - Version Number: %5")
      .arg(m_mountPoint.toString(), m_fileName, m_partNumber, m_engineeringRev, m_chartVersionNumber);
}

}  // namespace TavLib
