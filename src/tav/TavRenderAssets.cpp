// Render assets of a chart set and view.
#include "TavRenderAssets.h"

#include "TavAreaDefinition.h"
#include "TavException.h"
#include "TavLineDefinition.h"
#include "TavPresentation.h"
#include "TavViewOptions.h"

namespace TavLib {

// geometry drawing needs

namespace {

const TavPresentation& s_presentation(const TavPresentationPtr& presentation)
{
  if (presentation.isNull()) throw TavException("Object is not initialized yet!");
  return *presentation;
}

}  // namespace

QPenPtr TavRenderAssets::GetPen(Int32 index, qreal scaleFactor) const
{
  const TavPresentation& p = s_presentation(m_presentation);
  return p.m_lineDefinitions.isNull() ? QPenPtr() : p.m_lineDefinitions->GetPen(index, p.m_colorTable, float(scaleFactor));
}

QPenPtr TavRenderAssets::GetBackgroundPen(Int32 index, qreal scaleFactor) const
{
  const TavPresentation& p = s_presentation(m_presentation);
  return p.m_lineDefinitions.isNull() ? QPenPtr()
                                      : p.m_lineDefinitions->GetBackgroundPen(index, p.m_colorTable, float(scaleFactor));
}

QBrushPtr TavRenderAssets::GetBrush(Int32 index) const
{
  const TavPresentation& p = s_presentation(m_presentation);
  return p.m_areaDefinitionTable.isNull() ? QBrushPtr() : p.m_areaDefinitionTable->GetBrush(index, p.m_colorTable);
}

QBrushPtr TavRenderAssets::GetDepthBrush(TavDepth shallow, TavDepth deep, bool checkAll) const
{
  return m_viewOptions.isNull() ? QBrushPtr() : m_viewOptions->getBrush(shallow, deep, checkAll);
}

}  // namespace TavLib
