// What a feature's pre-rendering needs of the vector tile it is prepared for: the chart file
// the tile belongs to.
#pragma once

#include <QSharedPointer>
#include <QWeakPointer>

namespace TavLib {

class TavFile;

class TavBaseVectorTile {
 public:
  explicit TavBaseVectorTile(QWeakPointer<TavFile> file) : m_file(std::move(file)) {}
  virtual ~TavBaseVectorTile() = default;
  // Null once the chart file is gone.
  QSharedPointer<TavFile> file() const { return m_file.toStrongRef(); }

 private:
  QWeakPointer<TavFile> m_file;
};

using TavBaseVectorTilePtr = QSharedPointer<TavBaseVectorTile>;

}  // namespace TavLib
