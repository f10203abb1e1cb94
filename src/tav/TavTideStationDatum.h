// The datums of a tide station: an orthometric datum and named datum heights. Chart files give
// no data for it yet; a station's datum list stays empty.
#pragma once

#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace TavLib {

struct TavTideDatum {
  QString name;
  QString description;
  float height = 0.0f;
};

class TavTideStationDatum {
 public:
  QString orthometricDatum() const { return m_orthometricDatum; }
  QVector<TavTideDatum> datums() const { return m_datums; }

 private:
  QString m_orthometricDatum;
  QVector<TavTideDatum> m_datums;
};

using TavTideStationDatumPtr = QSharedPointer<TavTideStationDatum>;

}  // namespace TavLib
