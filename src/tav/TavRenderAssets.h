// The drawing assets of a chart set and view: the presentation, the view options and the
// engine settings in force, and the resolution image; and the per-tile assets. Pens, brushes
// and fonts of the presentation are not built yet.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QSharedPointer>

#include <functional>
#include <map>

#include "TavQtPointers.h"
#include "TavTypes.h"

namespace TavLib {

class TavFile;
class TavPresentation;
class TavSettings;
class TavViewOptions;
using QFontPtr = QSharedPointer<QFont>;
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

  TavPresentationPtr m_presentation;
  TavViewOptionsPtr m_viewOptions;
  QImage m_dpiImage;
  TavSettingsPtr m_settings;

  // render item drawing needs
  // The text definition's font, its metrics on m_dpiImage, text pen and outline pen, each built
  // on first use and then handed out as the cached object; null for an index outside the text
  // definitions. TavException "Object is not initialized yet!" without a presentation.
  QFontPtr GetFont(Int32 index);
  QFontMetricsPtr GetFontMetrics(Int32 index);
  QPenPtr GetTextPen(Int32 index);
  QPenPtr GetTextOutlinePen(Int32 index);
  QHash<Int32, QFontPtr> m_fonts;
  QHash<Int32, QFontMetricsPtr> m_fontMetrics;
  QHash<Int32, QPenPtr> m_textPens;
  QHash<Int32, QPenPtr> m_textOutlinePens;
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
