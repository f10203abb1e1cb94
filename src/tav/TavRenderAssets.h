// The pens, brushes, fonts and images built for one presentation, settings and view options,
// and the per-tile assets. The engine hands them on; nothing reads their contents yet.
#pragma once

#include <QMap>
#include <QSharedPointer>

namespace TavLib {

class TavFile;

class TavRenderAssets {};
class TavTileRenderAssets {};

using TavRenderAssetsPtr = QSharedPointer<TavRenderAssets>;
using TavTileRenderAssetsPtr = QSharedPointer<TavTileRenderAssets>;
using TavRenderAssetsMapPtr = QSharedPointer<QMap<QSharedPointer<TavFile>, TavRenderAssetsPtr>>;

}  // namespace TavLib
