// The calls the chart overlay makes into neighbours not built yet: the waypoint, route and
// track store's drawing queries, the navigation screens' name drawing, the autopilot, and the
// overlay items of other parts of the task (AIS targets, shared-map frames, the route as
// navigated). Weak least forms in t_nav_overlay_nbr.cpp, with answers a test
// can set; each goes when its owner builds the real one.
#pragma once

#include "g_fonts.h"
#include "l_types.h"
#include "t_nav_nbr.h"
#include "t_nav_view.h"

typedef enum { TRACKPOINT_INVALID = 0, TRACKPOINT_NORMAL = 1, TRACKPOINT_GAP = 2 } TRACKPOINT_TYPE;
typedef enum {
  TRACK_STYLE_BREADCRUMBS = 0,
  TRACK_STYLE_SHORT_DASHED_LINE = 1,
  TRACK_STYLE_THIN_LINE = 2,
  TRACK_STYLE_WIDE_LINE = 3,
  TRACK_STYLE_LAST = 3
} TRACK_STYLE;

// ---- Store (subsystem 9) ----
// Next visible stored track (start at -1) whose bounds lie within the limit of the centre.
BOOLEAN T_NAV_bScanVisibleTracks(POINT* pptCenterMM, S32 nMMClipLimit, S32* pnIndex, TRACK_HEADER_V3** ppHeader);
// Stored track n in the shared buffer; every load is paired with a release.
TRACK_V3* T_NAV_NVRAM_pLoadTrack(S32 n);
void T_NAV_NVRAM_vReleaseTrack(void);
U32 T_NAV_nGetTrackStyle(S32 n);
U32 T_NAV_nGetTrackColor(S32 n);
// Start with the iterator at 0; the next point of the ring and its kind, TRACKPOINT_INVALID
// past the last.
TRACKPOINT_TYPE U_NAV_eScanTrack(TRACK_V3* pTrack, U16* pu16Iterator, POINT* ppt, U16* pu16Depth);
// One value per waypoint index (0 to 0x3FFF): -1 decluttered, else the label's room in metres.
const S32* T_NAV_TWR_pGetDeclutterWaypointTable(BOOLEAN bLeftPane);
BOOLEAN T_NAV_TWR_bIsDuplicateWaypoint(U16 u16Index);
U16 T_NAV_TWR_nGetDuplicateWaypointIndex(U16 u16Index);
BOOLEAN T_NAV_GROUP_bCheckWaypointIsInVisibleGroup(U16 u16Index);
BOOLEAN T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(U16 u16Index);
S32 T_NAV_TWR_s32GetIndexOfLastRouteStartingAt(U16 u16Index);
BOOLEAN T_NAV_TWR_bGetNameOfLastRouteStartingAt(U16 u16Index, char* pName);
BOOLEAN T_NAV_bGetTrailixVisibility(U32 u32Index);

// ---- Navigation screens (21) ----
void T_NAV_EDIT_vRenderWyptRteTrkName(BITMAP* pBitmap, COLOR color, POINT* pAnchor, const FONT_DEF* pFont,
                                      const char* pName);
U32 T_NAV_EDIT_u32GetWidthWaypointName(const FONT_DEF* pFont, const char* pName);

// ---- Autopilot (27) ----
BOOLEAN U_NAV_CORVIO_bIsCorvioConnectedBefore(void);
void T_CORVIO_vGetTrailixEndPt(POINT* pPt);

// ---- Other overlay items of the task ----
void T_NAV_vRenderSocialFrames(NAV_VIEW_INFO* pNVI, BOOLEAN bLeftPane);
void T_NAV_vRenderAIS(void* pTarget, NAV_VIEW_INFO* pNVI, BOOLEAN bRadar);

// The route as navigated: the positions of the current route's points (the boat's where a leg
// was restarted), the entry of the target, whether it was started in its middle, and the stored
// route being travelled (none when the current route is not a stored one).
typedef struct {
  const POINT* pPoints;
  S32 nUsed;
  S32 nTarget;
  BOOLEAN bStartedInMiddle;
  const ROUTE* pStoredRoute;
} NAV_ROUTE_DRAWING;
void T_NAV_vGetRouteDrawing(NAV_ROUTE_DRAWING* pDrawing);
