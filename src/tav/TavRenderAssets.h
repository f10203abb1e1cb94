// The drawing assets of a chart set and view: the presentation, the view options and the
// engine settings in force, and the resolution image; and the per-tile assets. Pens, brushes
// and fonts of the presentation are not built yet.
#pragma once

#include <QImage>
#include <QPen>
#include <QSharedPointer>

#include <functional>
#include <map>

#include "TavDepth.h"
#include "TavQtPointers.h"
#include "TavTypes.h"

namespace TavLib {

class TavFile;
class TavPresentation;
class TavSettings;
class TavViewOptions;
using TavPresentationPtr = QSharedPointer<TavPresentation>;
using TavSettingsPtr = QSharedPointer<TavSettings>;
using TavViewOptionsPtr = QSharedPointer<TavViewOptions>;

class TavRenderAssets {
 public:
  TavRenderAssets() = default;
  // No view options until m_viewOptions is set.
  TavRenderAssets(TavPresentationPtr presentation, TavSettingsPtr settings, const QImage& image)
      : m_presentation(std::move(presentation)), m_dpiImage(image), m_settings(std::move(settings))
  {
  }

  TavPresentationPtr presentation() const { return m_presentation; }
  TavViewOptionsPtr viewOptions() const { return m_viewOptions; }
  TavSettingsPtr settings() const { return m_settings; }

  // geometry drawing needs
  // New pens and brushes of the presentation's definitions, null where the definition has
  // none; GetDepthBrush is the view options' band brush, null without view options. Without
  // a presentation they throw TavException "Object is not initialized yet!".
  QPenPtr GetPen(Int32 index, qreal scaleFactor) const;
  QPenPtr GetBackgroundPen(Int32 index, qreal scaleFactor) const;
  QBrushPtr GetBrush(Int32 index) const;
  QBrushPtr GetDepthBrush(TavDepth shallow, TavDepth deep, bool checkAll) const;

  TavPresentationPtr m_presentation;
  TavViewOptionsPtr m_viewOptions;
  QImage m_dpiImage;
  TavSettingsPtr m_settings;
};

// Where a tile lies in pixels (its column and row times the tile size) and its fudge factor.
class TavTileRenderAssets {
 public:
  TavTileRenderAssets() = default;
  TavTileRenderAssets(int xOffset, int yOffset, qreal fudgeFactor)
      : m_xOffset(xOffset), m_yOffset(yOffset), m_fudgeFactor(fudgeFactor)
  {
  }
  int m_xOffset = 0;
  int m_yOffset = 0;
  qreal m_fudgeFactor = 1.0;
};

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
