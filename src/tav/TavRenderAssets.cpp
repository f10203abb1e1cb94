// Render assets of a chart file.
#include "TavRenderAssets.h"

#include <QFontMetrics>

#include "TavException.h"
#include "TavPresentation.h"
#include "TavSettings.h"

namespace TavLib {

// render item drawing needs
namespace {

template <class T, class Build>
QSharedPointer<T> cached(const TavPresentationPtr& presentation, QHash<Int32, QSharedPointer<T>>& cache, Int32 index,
                         Build build)
{
  if (presentation.isNull()) throw TavException("Object is not initialized yet!");
  QSharedPointer<T>& slot = cache[index];
  const TavTextDefinitionTablePtr table = presentation->m_textDefinitionTable;
  if (slot.isNull() && !table.isNull() && index >= 0 && index < table->Count()) slot = build(*table);
  return slot;
}

}  // namespace

QFontPtr TavRenderAssets::GetFont(Int32 index)
{
  const int ppm = m_settings.isNull() ? -1 : m_settings->displayPixelsPerMeter();
  return cached(m_presentation, m_fonts, index,
                [&](const TavTextDefinitionTable& t) { return t.GetFont(index, ppm); });
}

QFontMetricsPtr TavRenderAssets::GetFontMetrics(Int32 index)
{
  const QFontPtr font = GetFont(index);
  QFontMetricsPtr& slot = m_fontMetrics[index];
  if (slot.isNull() && !font.isNull()) slot.reset(new QFontMetrics(*font, &m_dpiImage));
  return slot;
}

QPenPtr TavRenderAssets::GetTextPen(Int32 index)
{
  return cached(m_presentation, m_textPens, index,
                [&](const TavTextDefinitionTable& t) { return t.GetPen(index, m_presentation->m_colorTable); });
}

QPenPtr TavRenderAssets::GetTextOutlinePen(Int32 index)
{
  return cached(m_presentation, m_textOutlinePens, index, [&](const TavTextDefinitionTable& t) {
    return t.GetOutlinePen(index, m_presentation->m_colorTable);
  });
}

}  // namespace TavLib
