// Chart view geometry and motion shared by the chart task's render and the view task's chart
// views: the chart orientation, auto zoom by speed range, auto range to a waypoint, the vessel
// offset, the GPS state shown on the chart, the contour-following paths of the autopilot and
// the layer selection's satellite option and reset.
// Every call reads the settings itself; none blocks. The state here belongs to the view task
// (orientation, GPS state, offsets) and the chart task (speed history); each is touched by one
// task only.
#pragma once

#include "l_types.h"
#include "t_chart_nvi.h"

typedef enum { GPS_STATE_NONE = 0, GPS_STATE_NO_RECEIVER = 1, GPS_STATE_NO_FIX = 2, GPS_STATE_FIX = 3 } GPS_STATE;

// Degrees the chart is turned (0 north up); the cursor heading while the cursor is active.
S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive);
// 0 below 6 mph, 1 up to 20, 2 up to 49, 3 above.
S32 T_CHART_s32GetSpeedRange(float fSpeedOverGroundMPH);
// The scale index auto zoom wants at the current speed, 0 for none.
S32 T_CHART_s32GetAutoZoomScale(void);
// Once per render tick: TRUE when the boat has settled three ticks in a neighbouring range.
BOOLEAN T_CHART_bCrossSpeedRange(void);
// The scale index that shows both the boat and a waypoint in a pane of xSize by ySize pixels.
S32 T_CHART_sGetAutoRangeScale(const POINT* pptBoatMM, const POINT* pptWaypoint, U32 xSize, U32 ySize);
// The held course for the vessel offset of a pane; FALSE in course up.
BOOLEAN T_CHART_bGetVesselOffsetAngle(BOOLEAN bCourseUp, float fBoatHeading, BOOLEAN bLeftPane,
                                      float* fVesselOffsetAngle);
// Pixels the boat moves off the pane centre; FALSE when the vessel offset is off or unknown.
BOOLEAN T_CHART_bGetVesselOffsetPixelDistance(NAV_VIEW_INFO* pNVI, float* fOffsetPixelX, float* fOffsetPixelY,
                                              BOOLEAN bLeftPane);
// On every chart draw: the boat position and heading, and the GPS notes. FALSE without a fix item.
BOOLEAN T_CHART_bCheckErrorConditions(S32* pnBoatLat, S32* pnBoatLon, float* pfBoatHeading);
GPS_STATE T_CHART_eGPSState(void);
// Contour following: the cache ids of the suitable layers in two 8-byte strings; 0 to 2 paths.
int T_CHART_nGetFTCPaths(char* CorvioPaths);
int T_CHART_vPrioritizeFTCPaths(U32 u32Base, S32 s32Overlay, char* FirstPath, char* SecondPath);
// Opens the layer with this cache id when it is not the current one.
void T_CHART_vSetCorvioPath(char* DQCorvioPath);
// Whether the overlay transparency menu item is registered for the main or the right pane.
BOOLEAN T_CHART_bSetTransparencyRegister(BOOLEAN bRegister, BOOLEAN bRight);
BOOLEAN T_CHART_bTransparencyRegistered(BOOLEAN bRight);
// The layer type a pane's overlay is drawn with: 1 (2 without depth colours) for a 2-D map over a
// layer of the satellite group, else 0. Chart task.
void T_CHART_vSetSatelliteLayer(U32 u32Base, S32 s32Overlay, BOOLEAN bRight);
// The layer selection of both panes, in memory and in its settings items, back to the first base
// layer, no overlay and an opaque overlay alpha; the panes' cache ids cleared. Chart task.
void T_CHART_vResetLayerIndices(void);
// A position moved by an offset back into the world: x wraps, y is clamped.
POINT T_CHART_ptWrapMM(S64 x, S64 y);
// Tests: the state of this module back to its start.
void T_CHART_GEOMETRY_vResetForTest(void);
