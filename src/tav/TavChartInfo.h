// What the chart store knows of one chart file: its path as the scan found it, part number,
// revision and version texts, names, product family, times and size.
#pragma once

#include <QSharedPointer>
#include <QString>

#include "TavDateTime.h"
#include "TavFileHeaderStruct.h"
#include "TavMountPoint.h"

namespace TavLib {

class TavChartInfo {
 public:
  QString fileName() const { return m_fileName; }
  QString partNumber() const { return m_partNumber; }
  QString engineeringRev() const { return m_engineeringRev; }
  QString toolchainVersionNumber() const { return m_toolchainVersionNumber; }
  TavProductFamily productFamily() const { return m_productFamily; }
  TavDateTime creationTime() const { return m_creationTime; }
  TavDateTime modificationTime() const { return m_modificationTime; }
  QString cardType() const { return m_cardType; }
  QString chartName() const { return m_chartName; }
  QString partName() const { return m_partName; }
  QString chartVersionNumber() const { return m_chartVersionNumber; }
  Int64 chartDataSize() const { return m_chartDataSize; }
  bool isProductInternalBasemap() const { return (UInt32(m_productFamily) & 0xFFFF) == 0; }
  QString toString() const;

 private:
  friend class TavFile;

  TavMountPoint m_mountPoint;
  QString m_fileName;
  QString m_partNumber;
  QString m_engineeringRev;
  QString m_toolchainVersionNumber;
  TavProductFamily m_productFamily = TavProductFamily_InternalBaseMap;
  TavDateTime m_creationTime;
  TavDateTime m_modificationTime;
  QString m_cardType;
  QString m_chartName;
  QString m_partName;
  QString m_chartVersionNumber;
  Int64 m_chartDataSize = 0;
};

using TavChartInfoPtr = QSharedPointer<TavChartInfo>;

}  // namespace TavLib
