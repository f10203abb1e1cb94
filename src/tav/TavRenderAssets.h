// The pens, brushes, fonts and images built for one presentation, settings and view options,
// and the per-tile assets. The engine hands them on; nothing reads their contents yet.
#pragma once

#include <QSharedPointer>

#include <functional>
#include <map>

namespace TavLib {

class TavFile;

class TavRenderAssets {};
class TavTileRenderAssets {};

using TavRenderAssetsPtr = QSharedPointer<TavRenderAssets>;
using TavTileRenderAssetsPtr = QSharedPointer<TavTileRenderAssets>;
// The render assets of each chart file of a frame, ordered by the address of the file object.
struct TavFileAddressLess {
  bool operator()(const QSharedPointer<TavFile>& a, const QSharedPointer<TavFile>& b) const
  {
    return std::less<const TavFile*>()(a.data(), b.data());
  }
};
using TavRenderAssetsMap = std::map<QSharedPointer<TavFile>, TavRenderAssetsPtr, TavFileAddressLess>;
using TavRenderAssetsMapPtr = QSharedPointer<TavRenderAssetsMap>;

}  // namespace TavLib
