// The drawing assets of one chart file: pens of its line definitions (one per width scale),
// brushes of its area definitions, fonts, font metrics and text pens of its text definitions,
// each built from the presentation's current colour table the first time it is asked for and
// handed out again from the cache; ENC pens and brushes and depth brushes, built on every call;
// the view options and engine settings in force. The ENC bundle of one drawing instruction;
// and the per-tile assets.
#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSharedPointer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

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
using QFontPtr = QSharedPointer<QFont>;

// Not meant to be shared between threads: a lookup fills its slot without a lock.
class TavRenderAssets {
 public:
  // No presentation: every lookup but GetDepthBrush throws "Object is not initialized yet!".
  TavRenderAssets();
  // Slots sized from the presentation's tables; no view options until SetViewOptions.
  TavRenderAssets(TavPresentationPtr presentation, TavSettingsPtr settings, const QImage& dpiImage);

  void init(int pens, int brushes, int fonts, int encPens, int encBrushes);
  // No slots afterwards until init.
  void clear();
  // Every cached object dropped, the slot counts kept: for a presentation whose theme changed.
  void reset();

  const TavPresentationPtr& presentation() const { return m_presentation; }
  const TavSettingsPtr& settings() const { return m_settings; }
  void SetViewOptions(TavViewOptionsPtr viewOptions) { m_viewOptions = std::move(viewOptions); }
  const TavViewOptionsPtr& viewOptions() const { return m_viewOptions; }
  const QImage* getDpiImage() const { return &m_dpiImage; }
  // Metres without view options.
  TavDepthUnits getDepthUnits() const;

  // The cached objects themselves. An index outside the slot counts gives null. A pen once
  // asked for at a scale stays, even null, until clear or reset; a null brush, font or text
  // pen is built again on the next call.
  QPenPtr GetPen(Int32 index, qreal scaleFactor);
  QPenPtr GetBackgroundPen(Int32 index, qreal scaleFactor);
  QBrushPtr GetBrush(Int32 index);
  QFontPtr GetFont(Int32 index);
  // Measured on the resolution image; fills the font slot too.
  QFontMetricsPtr GetFontMetrics(Int32 index);
  // The text's rectangle in those metrics (TavTextUtils::GetTextRectangle, no padding), kept
  // per text: a label is measured again each time its tile's items are filtered, and the
  // measurement is most of the filter's work. Empty when the metrics are null.
  std::optional<QRect> GetTextBounds(Int32 index, const QString& text);
  QPenPtr GetTextPen(Int32 index);
  QPenPtr GetTextOutlinePen(Int32 index);
  // New objects on every call.
  QPenPtr GetEncPen(UInt32 index);
  QBrushPtr GetEncBrush(UInt32 index, byte alphaChannel);
  // Null before SetViewOptions.
  QBrushPtr GetDepthBrush(TavDepth shallow, TavDepth deep, bool checkAll) const;

  int penSlots() const { return int(m_foregroundPens.size()); }
  int brushSlots() const { return int(m_brushes.size()); }
  int fontSlots() const { return int(m_fonts.size()); }
  int encPenSlots() const { return int(m_encPens.size()); }
  int encBrushSlots() const { return int(m_encBrushes.size()); }

  // Keyed by the width scale as a single-precision float, compared exactly.
  using PenMap = std::map<float, QPenPtr>;
  TavPresentationPtr m_presentation;
  std::vector<PenMap> m_backgroundPens;
  std::vector<PenMap> m_foregroundPens;
  std::vector<QBrushPtr> m_brushes;
  std::vector<QFontPtr> m_fonts;
  std::vector<QFontMetricsPtr> m_fontMetrics;
  std::vector<QHash<QString, QRect>> m_textBounds;  // per font slot, measured with m_fontMetrics
  std::vector<QPenPtr> m_textPens;
  std::vector<QPenPtr> m_textOutlinePens;
  std::vector<QPenPtr> m_encPens;        // never filled: ENC pens are built per call
  std::vector<QBrushPtr> m_encBrushes;   // never filled
  TavViewOptionsPtr m_viewOptions;
  QImage m_dpiImage;
  TavSettingsPtr m_settings;

 private:
  void checkInitialized() const;
  QPenPtr pen(std::vector<PenMap>& pens, Int32 index, qreal scaleFactor, bool background);
};

using TavRenderAssetsPtr = QSharedPointer<TavRenderAssets>;

// What one ENC drawing instruction hands a geometry: its own pen, brushes and pattern images
// where it has them, the pattern cells, and the chart file's render assets to fall back on.
// Made for one drawing, it refers to the caller's pointer to the render assets, which outlives
// it (a temporary one is refused): every drawn feature makes one, and a copy of the pointer
// shared by every thread would change its count twice each time.
class TavEncRenderAssets {
 public:
  TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, TavQImagePtr lineImage, TavQImagePtr areaImage);
  TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, QBrushPtr brush);
  TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, QPenPtr pen);
  TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, QPenPtr pen, QBrushPtr brush);
  TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, QPenPtr pen, QBrushPtr brush, TavQImagePtr lineImage,
                     TavQImagePtr areaImage);
  TavEncRenderAssets(TavRenderAssetsPtr&&, TavQImagePtr, TavQImagePtr) = delete;
  TavEncRenderAssets(TavRenderAssetsPtr&&, QBrushPtr) = delete;
  TavEncRenderAssets(TavRenderAssetsPtr&&, QPenPtr) = delete;
  TavEncRenderAssets(TavRenderAssetsPtr&&, QPenPtr, QBrushPtr) = delete;
  TavEncRenderAssets(TavRenderAssetsPtr&&, QPenPtr, QBrushPtr, TavQImagePtr, TavQImagePtr) = delete;

  const QPenPtr& GetPen() const { return m_pen; }
  // The own pen when there is one, else the render assets' cached pen of the line definition.
  QPenPtr GetPen(Int32 lineIndex, qreal scaleFactor) const;
  const QBrushPtr& GetBrush() const { return m_brush; }
  const TavQImagePtr& GetAreaImage() const { return m_areaImage; }
  const TavQImagePtr& GetLineImage() const { return m_lineImage; }
  const QBrushPtr& overlayBrush() const { return m_overlayBrush; }
  const TavRenderAssetsPtr& GetRenderAssets() const { return *m_renderAssets; }
  bool hasPen() const { return !m_pen.isNull(); }
  bool hasBrush() const { return !m_brush.isNull(); }
  bool hasAreaImage() const { return !m_areaImage.isNull(); }
  bool hasLineImage() const { return !m_lineImage.isNull(); }
  bool hasOverlayBrush() const { return !m_overlayBrush.isNull(); }

  void setOverlayBrush(QBrushPtr brush) { m_overlayBrush = std::move(brush); }
  void setViewBox(const QRect& box) { m_viewBox = box; }
  void setOverlayViewBox(const QRect& box) { m_overlayViewBox = box; }
  QRect viewBox() const { return m_viewBox; }
  QRect overlayViewBox() const { return m_overlayViewBox; }
  // A cell at least one pixel wide; a null rectangle is none.
  bool hasViewBox() const { return m_viewBox.right() >= m_viewBox.left(); }
  bool hasOverlayViewBox() const { return m_overlayViewBox.right() >= m_overlayViewBox.left(); }

  // The depth brush of the render assets' view options, not checking every shading.
  QBrushPtr GetDepthBrush(TavDepth shallow, TavDepth deep) const;

 private:
  QPenPtr m_pen;
  QBrushPtr m_brush;
  QBrushPtr m_overlayBrush;
  TavQImagePtr m_lineImage;
  TavQImagePtr m_areaImage;
  QRect m_viewBox;
  QRect m_overlayViewBox;
  const TavRenderAssetsPtr* m_renderAssets;
};

using TavEncRenderAssetsPtr = QSharedPointer<TavEncRenderAssets>;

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
