// The render context's checks.
#include "TavContext.h"

#include "TavException.h"

namespace TavLib {

TavContext::TavContext(TavPresentationPtr presentation, TavViewOptionsPtr viewOptions, TavSettingsPtr settings,
                       int level)
    : m_presentation(std::move(presentation)),
      m_viewOptions(std::move(viewOptions)),
      m_settings(std::move(settings)),
      m_level(level)
{
  if (m_presentation.isNull()) throw TavException("presentation cannot be null");
  if (m_viewOptions.isNull()) throw TavException("viewoptions cannot be null");
  if (m_settings.isNull()) throw TavException("settings cannot be null");
}

}  // namespace TavLib
