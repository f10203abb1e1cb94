// The navigation data boxes: position, time and date, time alone, sunrise and sunset, the moon
// phases, and the two- and three-row boxes of cross-track error, distance, time to go, arrival
// and course and speed made good with the name of what the navigation or the autopilot heads
// for. Each renderer draws one 158 x 94 box with its lower-left corner at the anchor.
#pragma once

#include <time.h>

#include "g_bmp.h"
#include "t_info.h"
#include "u_view.h"

// The data-box renderers (INFO_BOX_RENDERING_FUNCTION); only "Waypoint/TTG" reads the direction.
void IBRF_vRenderPositionInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderTimeDateInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderSunriseSunsetInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderMoonPhaseInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderTimeOnlyInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderCrossTrackOverErrorDistanceToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection,
                                                        U32 u32Lang);
void IBRF_vRenderTimeToGoOverSpeedInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderWayPointOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection,
                                             U32 u32Lang);
void IBRF_vRenderDistanceTraveledOverElapsedTimeInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection,
                                                        U32 u32Lang);
void IBRF_vRenderDistanceToGoOverTimeToGoInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection,
                                                 U32 u32Lang);
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalInfoBox(BITMAP* pBitmap, POINT* pptAnchor,
                                                             VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderDistanceToGoOverTimeToGoFinalInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection,
                                                      U32 u32Lang);
void IBRF_vRenderDistanceToGoOverEstimatedTimeArrivalFinalInfoBox(BITMAP* pBitmap, POINT* pptAnchor,
                                                                  VIB_DIRECTION eDirection, U32 u32Lang);
void IBRF_vRenderCourseMadeGoodOverSpeedMadeGoodInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection,
                                                        U32 u32Lang);
void IBRF_vRenderCurrentTrackOverCourseMadeGoodInfoBox(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection,
                                                       U32 u32Lang);

// The time of day in large digits, centred in a panel of u32Width (the sonar views' panel).
void IBRF_vRenderTimeOnlyZorbInfoBox(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, U32 u32Width, U32 u32Height);
// The AM/PM marker of the hour into a 20-byte buffer; empty in 24-hour format or without one.
void IBRF_vAddAmPm(char* pUnitString, const struct tm* pLocalTime);
// The name (at most 12 characters, into 13 bytes or more) of what the navigation or the
// autopilot heads for, and when asked its waypoint icon number (left alone without a waypoint).
void T_NAV_INFOBOX_vGetCorvioActiveStr(char* pacStr, U8* pu8WayPtIcon, BOOLEAN bFinal);

// The texts of "Sunrise/Sunset": the times in the unit's zone and their AM/PM markers (20 bytes
// each); FALSE without a position, a time or a sunrise there that day.
BOOLEAN T_NAV_INFOBOX_bSunTexts(char* pacRise, char* pacRiseMarker, char* pacSet, char* pacSetMarker, U32 u32Size);

// The months and days of "Moon Phase" in its quadrants' order: new moon, first quarter, full
// moon, third quarter; FALSE when the sun box would be empty.
BOOLEAN T_NAV_INFOBOX_bMoonDates(U32 au32MonthDay[8]);

// The two-row box: drawn only while a navigation or the autopilot runs.
void T_NAV_INFOBOX_vRenderDualInfoBox2(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, FOURCHARID fcidUpper,
                                       FOURCHARID fcidLower);
// The three-row box: a reading, the middle label and name (icon beside), a reading.
void IBRF_vRender3RowWaypointInfoBox955(BITMAP* pBitmap, POINT* pptAnchor, U32 u32Lang, const char* pcLabel,
                                        const char* pcName, BOOLEAN bShowWaypointIcon, FOURCHARID TopFcid,
                                        FOURCHARID BottomFcid, U8 u8Icon);

// Draw function of the bird's-eye view's data-box layer.
DRAW_FUNCTION T_NAV_INFOBOX_vDrawInfoLayer_Instrumentation_BigDigitsViews;
