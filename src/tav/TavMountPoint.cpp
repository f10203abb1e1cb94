// The mount point rule.
#include "TavMountPoint.h"

#include <QFileInfo>

namespace TavLib {

namespace {
QString canon(const QString& path)
{
  const QFileInfo info(path);
  // QFileInfo gives an empty canonical path for something that does not exist, so the path itself
  // stands in.
  return info.exists() ? info.canonicalFilePath() : path;
}
}  // namespace

TavMountPoint::TavMountPoint(const QString& path) : m_path(path), m_canonicalPath(QFileInfo(path).canonicalFilePath()) {}

bool TavMountPoint::matches(const QString& path) const { return path == m_path || canon(path) == m_canonicalPath; }

bool TavMountPoint::containsChart(const QString& filePath) const
{
  const QFileInfo info(filePath);
  // The first test compares text alone; the second resolves links in the file's directory.
  return info.path() == m_path || info.canonicalPath() == m_canonicalPath;
}

}  // namespace TavLib
