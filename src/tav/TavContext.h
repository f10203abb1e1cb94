// The state of one draw pass or search: the presentation, view options and settings of the
// chart being drawn, and the level its features are shown at.
#pragma once

#include <QSharedPointer>

#include "TavPresentation.h"
#include "TavSettings.h"
#include "TavViewOptions.h"

namespace TavLib {

class TavPainterPenKeeper;

class TavContext {
 public:
  // TavException "presentation cannot be null", "viewoptions cannot be null" or "settings
  // cannot be null", tested in that order.
  TavContext(TavPresentationPtr presentation, TavViewOptionsPtr viewOptions, TavSettingsPtr settings, int level);

  const TavPresentationPtr& presentation() const { return m_presentation; }
  const TavViewOptionsPtr& viewOptions() const { return m_viewOptions; }
  const TavSettingsPtr& settings() const { return m_settings; }
  int level() const { return m_level; }
  void setLevel(int level) { m_level = level; }
  // The keeper a line's strokes leave their pen to, while its caller has one (none: each line
  // puts the painter's pen back itself).
  TavPainterPenKeeper* linePens() const { return m_linePens; }
  void setLinePens(TavPainterPenKeeper* keeper) { m_linePens = keeper; }

  // The casing and foreground pens of the line definition last asked for, of one render
  // assets and scale: the lines of a definition, drawn in a row and in both passes, ask the
  // assets once. The context belongs to one drawing thread.
  struct LineDefinitionPens {
    const void* assets = nullptr;
    Int32 index = -1;
    double scaleFactor = 0.0;
    QPenPtr background;
    QPenPtr foreground;
  };
  LineDefinitionPens& lineDefinitionPens() { return m_lineDefinitionPens; }

 private:
  TavPresentationPtr m_presentation;
  TavViewOptionsPtr m_viewOptions;
  TavSettingsPtr m_settings;
  int m_level;
  TavPainterPenKeeper* m_linePens = nullptr;
  LineDefinitionPens m_lineDefinitionPens;
};

using TavContextPtr = QSharedPointer<TavContext>;

}  // namespace TavLib
