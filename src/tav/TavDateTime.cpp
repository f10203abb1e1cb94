// Instants as Qt date-times in UTC.
#include "TavDateTime.h"

#include <QDateTime>


namespace TavLib {

QDateTime TavDateTime::toQDateTime() const
{
  QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0, 0, 0), Qt::UTC);
  return epoch.addMSecs(m_msecSinceEpoch);
}

QString TavDateTime::toString() const { return toQDateTime().toString("yyyy-MM-dd hh:mm:ss"); }

}  // namespace TavLib
