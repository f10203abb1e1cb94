// The own vessel on a chart pane with its GPS heading line, course projection and autopilot
// heading lines; the north-up box; and the scale-bar steps of each chart level and distance
// unit. Runs in the thread that draws the pane, after the navigation-data lock is released:
// it reads only settings and the view record.
#pragma once

#include <stddef.h>

#include <atomic>

#include "l_types.h"
#include "t_nav_view.h"

typedef struct tag_SCALE_BAR_LENGTHS {
  const char* sNumber;         // one step
  const char* sNumber2;        // two steps
  const char* sNumber3;        // three steps
  const char* const* sUnits;   // the unit's name in each of the 27 languages
  U32 nMeters;                 // one step in metres
} SCALE_BAR_LENGTHS;

enum { NAV_SCALE_MIN_LEVEL = 8, NAV_SCALE_MAX_LEVEL = 25 };

// The row of a level (clamped to 8..25) of the table of the current distance unit.
const SCALE_BAR_LENGTHS* T_NAV_pGetScaleBarLengths(S32 nChartScale);
void T_NAV_vRenderBoat(NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderHeadingLine(NAV_VIEW_INFO* pNVI, U32 nAPHeading, POINT ptBoat, S32 nBowSpaceLength,
                              U32 u32IPColorIndex);
void T_NAV_vRenderNupArrow(NAV_VIEW_INFO* pNVI);
// The texts of "COG/SOG" mark i (0 to 4) at a level and speed (metres per second): the time
// ("min" for mark 0) and the distance (the unit's name for mark 0) in the unit of 'SUDS'.
void T_NAV_vCogSogMarkTexts(S32 nChartScale, S32 i, float fSpeed, char* pTime, char* pDistance, size_t size);

// TRUE while the user adjusts a new autopilot heading (the autopilot commands set it).
extern std::atomic<bool> g_NAV_bDisplayAPNewHeadingLine;
