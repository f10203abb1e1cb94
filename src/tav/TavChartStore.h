// The process-wide catalogue of chart files: the registered chart directories (mount points)
// and a TavChartInfo for every "*.tav" file found directly in them, in registration order and,
// within a directory, listing order. Every add and remove rescans all directories; a file that
// cannot be described is skipped with a log line. Holds the content-key provider through which
// chart files get their keys (none by default). Takes no lock: callers serialise their use.
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

#include "TavChartInfo.h"
#include "TavContentKey.h"
#include "TavMountPoint.h"

namespace TavLib {

// The key of a chart file (by its path and identifier), or null when none is known.
using TavContentKeyProvider = std::function<TavContentKeyPtr(const QString& fileName, const QUuid& uuid)>;

class TavChartStore {
 public:
  static QSharedPointer<TavChartStore> instance();
  // A store made here is not the process-wide one: its guarded operations refuse to run.
  TavChartStore() = default;

  // Operations with a guard raise TavException "Must use instance() to access." ("clear":
  // without the full stop) on a store that is not the process-wide one.
  bool add(TavMountPoint mountPoint);
  bool addMountPoint(const QString& path) { return add(TavMountPoint(path)); }
  bool remove(TavMountPoint mountPoint);
  void clear();
  int scanForTavFiles(TavMountPoint mountPoint);
  int rescanForTavFiles();
  int mountPointCount() const;
  int chartFileCount() const;
  TavChartInfoPtr chartInfo(const QString& fileName) const;
  std::vector<QString> chartFilenames() const;
  std::vector<QString> fileNamesByMountPoint(const QString& path) const;
  bool chartInfoExists(TavChartInfoPtr chartInfo) const;
  QString toString() const;

  void setContentKeyProvider(TavContentKeyProvider provider) { m_keyProvider = std::move(provider); }
  TavContentKeyPtr contentKey(const QString& fileName, const QUuid& uuid) const;

 private:
  void guard(const char* text) const;
  void guard() const { guard("Must use instance() to access."); }

  static QSharedPointer<TavChartStore> m_instance;
  QList<TavMountPoint> m_mountPoints;
  std::vector<TavChartInfoPtr> m_chartInfoStore;
  TavContentKeyProvider m_keyProvider;
};

}  // namespace TavLib
