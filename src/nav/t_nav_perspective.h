// Perspective drawing for the bird's-eye (highway) and 3-D chart panes: the visible ground area,
// the projection, and through them polylines, tracks (lines and breadcrumbs by screen row),
// Trailixs with their marks and the skipped route legs; and on plan panes the frames of the
// shared live-map tiles. Called from the pane's drawing task under the navigation-data lock.
#pragma once

#include "g_icon.h"
#include "l_types.h"
#include "t_nav_nbr.h"
#include "t_nav_view.h"

// Tests of the visible ground area a point (metres relative to the pane centre) passes.
enum { NAV_PV_RIGHT = 1, NAV_PV_LEFT = 2, NAV_PV_NEAR = 4, NAV_PV_HORIZON = 8, NAV_PV_ALL = 15 };
U32 T_NAV_u32PerspectiveTests(const NAV_VIEW_INFO* pNVI, POINT ptRelative);
BOOLEAN T_NAV_bPerspectiveInView(const NAV_VIEW_INFO* pNVI, POINT ptRelative);
// A relative point to its pixel (the bird's-eye projection, or the 3-D renderer's).
POINT T_NAV_ptPerspectiveProject(const NAV_VIEW_INFO* pNVI, POINT ptRelative);

// Points relative to ptCenterMM; drawing tool 1, pixel size 2, the context's colour.
void T_NAV_vRenderPerspectivePolyLineMM(POINT* pptBuffer, S32 nPointCount, NAV_VIEW_INFO* pNVI);
void T_NAV_vRenderPerspectiveTrack(TRACK_V3* pTrack, NAV_VIEW_INFO* pNVI, BOOLEAN bCurrentTrack, U32 u32Style,
                                   U32 u32Color);
// Points nStart to nEnd (inclusive), autopilot colour u32Color.
void T_NAV_vRenderPerspectiveTrailix(NAV_VIEW_INFO* pNVI, TRAILIX* pTrailix, S32 nStart, S32 nEnd, U32 u32Color,
                                     U32 u32Style, BOOLEAN bShowStart, BOOLEAN bShowEnd);
// A mark standing on the Mercator point (x, y).
void T_NAV_vRenderPerspectiveTrailixIcon(NAV_VIEW_INFO* pNVI, S32 x, S32 y, const ICON* pIcon);
// The legs of the travelled stored route that the current route skips.
void T_NAV_vRenderPerspectiveSkipedLeg(ROUTE* pRoute, NAV_VIEW_INFO* pNVI);
// Plan panes: the frames of the shared-map tiles while they are shown in that pane.
void T_NAV_vRenderSocialFrames(NAV_VIEW_INFO* pNVI, BOOLEAN bLeftPane);

// Pictures: breadcrumbs by screen row (entry 0 the bottom), the Trailix and route pins.
enum { NAV_CRUMB_ROWS = 11 };
extern const ICON* const s_pCurrentTrackpointIcons[NAV_CRUMB_ROWS];
extern const ICON* const s_pSavedTrackpointIcons[NAV_CRUMB_ROWS];
extern const ICON Wpt_pin_start_icon, Wpt_pin_start_wht_icon, Wpt_pin_end_icon, Wpt_pin_end_wht_icon;
extern const ICON Wpt_pin_blk_icon, Wpt_pin_icon;
