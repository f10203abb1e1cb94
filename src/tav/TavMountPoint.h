// A registered chart directory: the path as given and its canonical form when it was made. A
// path names the mount point when it equals the path, or when its canonical form (the path
// itself when nothing exists there) equals the canonical path; both compare exactly.
#pragma once

#include <QString>

namespace TavLib {

class TavMountPoint {
 public:
  TavMountPoint() = default;
  explicit TavMountPoint(const QString& path);

  QString path() const { return m_path; }
  QString canonicalPath() const { return m_canonicalPath; }
  bool operator==(const TavMountPoint& other) const { return matches(other.m_path); }
  bool matches(const QString& path) const;
  // Whether the file lies directly in this directory.
  bool containsChart(const QString& filePath) const;
  QString toString() const { return QString("%1 (%2)").arg(m_canonicalPath, m_path); }

 private:
  QString m_path;
  QString m_canonicalPath;
};

}  // namespace TavLib
