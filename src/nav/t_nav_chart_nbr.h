// The chart task's and the 3-D chart view's calls the navigation overlay makes, before those
// subsystems exist: weak least forms in t_nav_chart_nbr.cpp whose answers a test can set. The
// chart task replaces them.
#pragma once

#include "l_types.h"
#include "t_nav_view.h"
#include "u_chart_generic.h"  // the point-of-sale mode
#include "u_view.h"

// The 3-D renderer's display state, as far as the overlay needs it to project a point.
typedef struct {
  POINT CenterOffset;  // pixel under the view centre
  S32 nPixelsPerMMM;
  S32 nEyeOffsetMM;
} tsDisplay;

// Chart task.
// TRUE when 'IPFI' is readable and 0, or one of 'ILAT', 'ILON', 'IHDG' is not readable.
BOOLEAN T_CHART_bGPSNoFix(void);
// 3-D chart view: a copy of the last rendered frame's record and display state; FALSE when
// no frame is valid.
BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, tsDisplay* pDisplay);
// In place: metres relative to the view centre to a pixel of the 3-D pane; pDisplay NULL: the
// 3-D task's renderer.
void T_CHART_3D_vProjectPoint(POINT* p, S32 nAltitude, POINT* pptOffsetCenterMM, POINT* pptDataOrigin,
                              tsDisplay* pDisplay);
