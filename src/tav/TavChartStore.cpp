// Registering chart directories and scanning them for chart files.
#include "TavChartStore.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "TavException.h"
#include "TavFile.h"
#include "TavLogging.h"

namespace TavLib {

QSharedPointer<TavChartStore> TavChartStore::m_instance;

QSharedPointer<TavChartStore> TavChartStore::instance()
{
  if (m_instance.isNull()) m_instance.reset(new TavChartStore());
  return m_instance;
}

void TavChartStore::guard(const char* text) const
{
  if (m_instance.data() != this) throw TavException(text);
}

bool TavChartStore::add(TavMountPoint mountPoint)
{
  guard();
  bool known = false;
  for (auto it = m_mountPoints.crbegin(); it != m_mountPoints.crend() && !known; ++it)
    known = it->matches(mountPoint.path());
  if (!known) m_mountPoints.append(mountPoint);
  rescanForTavFiles();
  return true;
}

bool TavChartStore::remove(TavMountPoint mountPoint)
{
  guard();
  const qsizetype before = m_mountPoints.size();
  m_mountPoints.removeIf([&](const TavMountPoint& m) { return m.matches(mountPoint.path()); });
  const bool removed = m_mountPoints.size() != before;
  if (removed) rescanForTavFiles();
  return removed;
}

void TavChartStore::clear()
{
  guard("Must use instance() to access");
  m_mountPoints.clear();
  m_chartInfoStore.clear();
}

int TavChartStore::rescanForTavFiles()
{
  m_chartInfoStore.clear();
  int count = 0;
  for (const TavMountPoint& mountPoint : std::as_const(m_mountPoints)) count += scanForTavFiles(mountPoint);
  return count;
}

// A file that cannot be described is skipped; the files after it are still looked at.
int TavChartStore::scanForTavFiles(TavMountPoint mountPoint)
{
  if (!QFileInfo(mountPoint.path()).isDir()) return 0;
  int count = 0;
  QDirIterator it(mountPoint.path(), QStringList{QStringLiteral("*.tav")}, QDir::Files);
  while (it.hasNext()) {
    const QFileInfo entry = it.nextFileInfo();
    const QString path = entry.absoluteFilePath();
    if (entry.isDir() || path.isEmpty()) continue;
    try {
      const TavChartInfoPtr info = TavFile::getChartInfo(path);
      if (info.isNull() || chartInfoExists(info)) continue;
      m_chartInfoStore.push_back(info);
      ++count;
    } catch (const std::exception& e) {
      qCWarning(TavLib::tavLog) << "tav: chart file" << path << "is skipped:" << e.what();
    }
  }
  return count;
}

int TavChartStore::mountPointCount() const
{
  guard();
  return int(m_mountPoints.size());
}

int TavChartStore::chartFileCount() const
{
  guard();
  return int(m_chartInfoStore.size());
}

TavChartInfoPtr TavChartStore::chartInfo(const QString& fileName) const
{
  guard();
  for (const TavChartInfoPtr& info : m_chartInfoStore)
    if (info->fileName() == fileName) return info;
  return {};
}

std::vector<QString> TavChartStore::chartFilenames() const
{
  guard();
  std::vector<QString> names;
  for (const TavChartInfoPtr& info : m_chartInfoStore) names.push_back(info->fileName());
  return names;
}

std::vector<QString> TavChartStore::fileNamesByMountPoint(const QString& path) const
{
  guard();
  const QDir directory(path);
  std::vector<QString> names;
  for (const TavChartInfoPtr& info : m_chartInfoStore)
    if (QFileInfo(info->fileName()).absoluteDir() == directory) names.push_back(info->fileName());
  return names;
}

bool TavChartStore::chartInfoExists(TavChartInfoPtr chartInfo) const
{
  for (const TavChartInfoPtr& info : m_chartInfoStore)
    if (info->fileName() == chartInfo->fileName() && info->engineeringRev() == chartInfo->engineeringRev()) return true;
  return false;
}

QString TavChartStore::toString() const
{
  guard();
  QString text;
  for (const TavChartInfoPtr& info : m_chartInfoStore) text += info->toString() + "\n";
  return text;
}

TavContentKeyPtr TavChartStore::contentKey(const QString& fileName, const QUuid& uuid) const
{
  return m_keyProvider ? m_keyProvider(fileName, uuid) : TavContentKeyPtr();
}

}  // namespace TavLib
