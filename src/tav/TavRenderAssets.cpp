// Building and caching the drawing objects of a chart file's presentation.
#include "TavRenderAssets.h"

#include "TavException.h"
#include "TavPresentation.h"
#include "TavSettings.h"
#include "TavTextUtils.h"
#include "TavViewOptions.h"

namespace TavLib {

namespace {

// Texts kept per font before its measurements are dropped: bounds the memory of a long run.
constexpr qsizetype kTextBoundsLimit = 4096;

template <typename T>
bool inside(const std::vector<T>& cells, Int32 index)
{
  return index >= 0 && size_t(index) < cells.size();
}

}  // namespace

TavRenderAssets::TavRenderAssets() : m_settings(new TavSettings) {}

TavRenderAssets::TavRenderAssets(TavPresentationPtr presentation, TavSettingsPtr settings, const QImage& dpiImage)
    : m_presentation(std::move(presentation)), m_dpiImage(dpiImage), m_settings(std::move(settings))
{
  if (m_presentation.isNull()) return;
  const TavPresentation& p = *m_presentation;
  const int encColours = int(p.m_encColourNameIndex.size());
  init(p.m_lineDefinitions.isNull() ? 0 : p.m_lineDefinitions->Count(),
       p.m_areaDefinitionTable.isNull() ? 0 : p.m_areaDefinitionTable->Count(),
       p.m_textDefinitionTable.isNull() ? 0 : p.m_textDefinitionTable->Count(), encColours, encColours);
}

void TavRenderAssets::init(int pens, int brushes, int fonts, int encPens, int encBrushes)
{
  m_backgroundPens.resize(size_t(std::max(0, pens)));
  m_foregroundPens.resize(size_t(std::max(0, pens)));
  m_brushes.resize(size_t(std::max(0, brushes)));
  m_fonts.resize(size_t(std::max(0, fonts)));
  m_fontMetrics.resize(size_t(std::max(0, fonts)));
  m_textBounds.resize(size_t(std::max(0, fonts)));
  m_textPens.resize(size_t(std::max(0, fonts)));
  m_textOutlinePens.resize(size_t(std::max(0, fonts)));
  m_encPens.resize(size_t(std::max(0, encPens)));
  m_encBrushes.resize(size_t(std::max(0, encBrushes)));
}

void TavRenderAssets::clear()
{
  m_backgroundPens.clear();
  m_foregroundPens.clear();
  m_brushes.clear();
  m_fonts.clear();
  m_fontMetrics.clear();
  m_textBounds.clear();
  m_textPens.clear();
  m_textOutlinePens.clear();
  m_encPens.clear();
  m_encBrushes.clear();
}

void TavRenderAssets::reset()
{
  const int pens = penSlots(), brushes = brushSlots(), fonts = fontSlots();
  const int encPens = encPenSlots(), encBrushes = encBrushSlots();
  clear();
  init(pens, brushes, fonts, encPens, encBrushes);
}

TavDepthUnits TavRenderAssets::getDepthUnits() const
{
  return m_viewOptions.isNull() ? TavDepthUnits_Meters : m_viewOptions->depthUnits();
}

void TavRenderAssets::checkInitialized() const
{
  if (m_presentation.isNull()) throw TavException("Object is not initialized yet!");
}

// The key goes in before the builder runs: a builder that fails or gives null is not asked
// again for that scale.
QPenPtr TavRenderAssets::pen(std::vector<PenMap>& pens, Int32 index, qreal scaleFactor, bool background)
{
  checkInitialized();
  if (!inside(pens, index)) return {};
  PenMap& map = pens[size_t(index)];
  const float key = float(scaleFactor);
  const auto found = map.find(key);
  if (found != map.end()) return found->second;
  QPenPtr& slot = map[key];
  const TavLineDefinitionPtr& lines = m_presentation->m_lineDefinitions;
  if (lines.isNull()) return {};
  slot = background ? lines->GetBackgroundPen(index, m_presentation->m_colorTable, key)
                    : lines->GetPen(index, m_presentation->m_colorTable, key);
  return slot;
}

QPenPtr TavRenderAssets::GetPen(Int32 index, qreal scaleFactor) { return pen(m_foregroundPens, index, scaleFactor, false); }

QPenPtr TavRenderAssets::GetBackgroundPen(Int32 index, qreal scaleFactor)
{
  return pen(m_backgroundPens, index, scaleFactor, true);
}

QBrushPtr TavRenderAssets::GetBrush(Int32 index)
{
  checkInitialized();
  if (!inside(m_brushes, index)) return {};
  QBrushPtr& slot = m_brushes[size_t(index)];
  if (slot.isNull() && !m_presentation->m_areaDefinitionTable.isNull())
    slot = m_presentation->m_areaDefinitionTable->GetBrush(index, m_presentation->m_colorTable);
  return slot;
}

QFontPtr TavRenderAssets::GetFont(Int32 index)
{
  checkInitialized();
  if (!inside(m_fonts, index)) return {};
  QFontPtr& slot = m_fonts[size_t(index)];
  if (slot.isNull() && !m_presentation->m_textDefinitionTable.isNull())
    slot = m_presentation->m_textDefinitionTable->GetFont(index, m_settings.isNull() ? -1 : m_settings->displayPixelsPerMeter());
  return slot;
}

QFontMetricsPtr TavRenderAssets::GetFontMetrics(Int32 index)
{
  checkInitialized();
  if (!inside(m_fontMetrics, index)) return {};
  QFontMetricsPtr& slot = m_fontMetrics[size_t(index)];
  if (slot.isNull()) {
    const QFontPtr font = GetFont(index);
    if (!font.isNull()) slot.reset(new QFontMetrics(*font, &m_dpiImage));
  }
  return slot;
}

std::optional<QRect> TavRenderAssets::GetTextBounds(Int32 index, const QString& text)
{
  const QFontMetricsPtr metrics = GetFontMetrics(index);
  if (metrics.isNull()) return std::nullopt;
  QHash<QString, QRect>& measured = m_textBounds[size_t(index)];
  const auto known = measured.constFind(text);
  if (known != measured.constEnd()) return *known;
  if (measured.size() >= kTextBoundsLimit) measured.clear();
  return *measured.insert(text, TavTextUtils::GetTextRectangle(text, metrics, 0));
}

QPenPtr TavRenderAssets::GetTextPen(Int32 index)
{
  checkInitialized();
  if (!inside(m_textPens, index)) return {};
  QPenPtr& slot = m_textPens[size_t(index)];
  if (slot.isNull() && !m_presentation->m_textDefinitionTable.isNull())
    slot = m_presentation->m_textDefinitionTable->GetPen(index, m_presentation->m_colorTable);
  return slot;
}

QPenPtr TavRenderAssets::GetTextOutlinePen(Int32 index)
{
  checkInitialized();
  if (!inside(m_textOutlinePens, index)) return {};
  QPenPtr& slot = m_textOutlinePens[size_t(index)];
  if (slot.isNull() && !m_presentation->m_textDefinitionTable.isNull())
    slot = m_presentation->m_textDefinitionTable->GetOutlinePen(index, m_presentation->m_colorTable);
  return slot;
}

QPenPtr TavRenderAssets::GetEncPen(UInt32 index)
{
  checkInitialized();
  return m_presentation->GetEncPen(index);
}

QBrushPtr TavRenderAssets::GetEncBrush(UInt32 index, byte alphaChannel)
{
  checkInitialized();
  return m_presentation->GetEncBrush(index, alphaChannel);
}

QBrushPtr TavRenderAssets::GetDepthBrush(TavDepth shallow, TavDepth deep, bool checkAll) const
{
  return m_viewOptions.isNull() ? QBrushPtr() : m_viewOptions->getBrush(shallow, deep, checkAll);
}

TavEncRenderAssets::TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, TavQImagePtr lineImage,
                                       TavQImagePtr areaImage)
    : m_lineImage(std::move(lineImage)), m_areaImage(std::move(areaImage)), m_renderAssets(&renderAssets)
{
}

TavEncRenderAssets::TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, QBrushPtr brush)
    : m_brush(std::move(brush)), m_renderAssets(&renderAssets)
{
}

TavEncRenderAssets::TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, QPenPtr pen)
    : m_pen(std::move(pen)), m_renderAssets(&renderAssets)
{
}

TavEncRenderAssets::TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, QPenPtr pen, QBrushPtr brush)
    : m_pen(std::move(pen)), m_brush(std::move(brush)), m_renderAssets(&renderAssets)
{
}

TavEncRenderAssets::TavEncRenderAssets(const TavRenderAssetsPtr& renderAssets, QPenPtr pen, QBrushPtr brush,
                                       TavQImagePtr lineImage, TavQImagePtr areaImage)
    : m_pen(std::move(pen)),
      m_brush(std::move(brush)),
      m_lineImage(std::move(lineImage)),
      m_areaImage(std::move(areaImage)),
      m_renderAssets(&renderAssets)
{
}

QPenPtr TavEncRenderAssets::GetPen(Int32 lineIndex, qreal scaleFactor) const
{
  if (!m_pen.isNull() || m_renderAssets->isNull()) return m_pen;
  return (*m_renderAssets)->GetPen(lineIndex, scaleFactor);
}

QBrushPtr TavEncRenderAssets::GetDepthBrush(TavDepth shallow, TavDepth deep) const
{
  return m_renderAssets->isNull() ? QBrushPtr() : (*m_renderAssets)->GetDepthBrush(shallow, deep, false);
}

}  // namespace TavLib
