// The in-house chart's display defaults, per chart preset p (0 "Fishing", 1 "Navigation",
// 2 "User"; keys 'SYA'+p and so on): chart-object visibility and the two depth filters, the
// depth contours and palettes, and the mailboxes registered for these items. Forced defaults
// write at P_NORMAL, start-up defaults at P_DEFAULT_SETTING (they only fill missing items).
// With bCurrentPresetOnly only the preset 'SCCS' is written and 'SCCS'/'SCCR' stay.
// Runs in the navigation task or, for a preset restore, the menu task.
#pragma once

#include "l_types.h"

enum { NAV_CHART_PRESETS = 3 };

void T_NAV_vSetChartObjectDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly);
void T_NAV_vSetDepthContourLinesDefaults(BOOLEAN bForceFactoryDefaults, BOOLEAN bCurrentPresetOnly);
