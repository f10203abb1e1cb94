// The link task's calls into the autopilot's other modules (status and state, command front end,
// simulated navigation and motor, motor controls, configuration sync, data exchange, menus and
// the remote panel), and the message handlers its message map names.
#pragma once

#include "corviotypes.h"
#include "gmsg.h"
#include "gp_types.h"
#include "t_nav_twr.h"
#include "l_mbox.h"
#include "l_types.h"
#include "t_corvio_calls.h"

// ---- Status and state, command front end (built: t_corvio_state.cpp, t_corvio_cmd.cpp) ----
void T_CORVIO_vStatusChange(U32 eStatusEnum, U16 u16StatusParam);
void T_CORVIO_vSetDefaults(BOOLEAN bForceFactoryDefaults);
void T_CORVIO_vHandleCORVIOcmd(GENERIC_MESSAGE* pMsg);
// Recomputes whether navigation commands may be sent; TRUE when that changed.
BOOLEAN T_CORVIO_bCheckNavAllowed(void);
void T_CORVIO_vSetPropLockout(BOOLEAN b);
void T_CORVIO_vSetCmdLockout(BOOLEAN b);
// ---- Trailix exchange and recording ----
void T_CORVIO_vRecord(U32 u32Start);
void T_CORVIO_vRecordConfirmation(U32 ePostRecOption, BOOLEAN bStopRecord);
void T_CORVIO_vSaveRecording(void);
void T_CORVIO_vDiscardRecording(void);
// Fills the body (its point list allocated, the caller frees it); TRUE when every point converted.
BOOLEAN T_CORVIO_bTrailixToGmsg(GMSG_CRVO_U_TRAILIX* pBody, const TRAILIX* pTrailix, BOOLEAN bConvertFromMM);
// ---- Navigation modes ----
void T_CORVIO_vGotoWaypointIndex(U32 u32Index, U32 u32Flags);
void T_CORVIO_vGotoTrailixIndex(U32 u32Index, U32 u32Flags);
void T_CORVIO_vRunRoute(const ROUTE* pRoute, U32 u32StartPoint, U32 u32Flags);
// May take the record over (then *ppRecord is set to null).
void T_CORVIO_vStartFollowContourCmd(TRAILIX** ppRecord);
// Sends the contour to follow (the caller keeps the record).
void T_CORVIO_vStartFollowContourData(TRAILIX* pRecord);
void T_CORVIO_vUpdateFollowContour(TRAILIX* pRecord, U32 u32Flag);
void T_CORVIO_vCancelNavigation(void);
// The Mark menu's "Anchorix": the anchorix position marked as a waypoint.
void T_CORVIO_vMarkAnchorix(void);
// A route the motor started itself (its body, a GMSG_CRVO_U_ROUTE): TRUE when it runs.
BOOLEAN T_CORVIO_bProcessRouteFollow(const void* pRouteBody);
// ---- Navigation-task hooks ----
#include "u_nav_corvio.h"
// ---- Motor controls and confirmations ----
void T_CORVIO_vSendMessageBoxResponseSpeedClear(void);
void T_CORVIO_vSendMessageBoxResponseSpeedDeploy(void);
void T_CORVIO_vSendMessageBoxResponseFailClear(void);
void T_CORVIO_vSendMessageBoxResponseSpeed2Clear(void);
void T_CORVIO_vSendMessageBoxResponseSpeed2Deploy(void);
void T_CORVIO_vSendMessageBoxResponseFail2Clear(void);
void T_CORVIO_vCancelNavigationBySteering(void);
void T_CORVIO_vSetSteerContinue(BOOLEAN bOn, U32 eSteerCmd);
void T_CORVIO_vSetTrimContinue(BOOLEAN bOn);
// Whether the motor can trim further up or down.
BOOLEAN T_CORVIO_bTrimUp(void);
BOOLEAN T_CORVIO_bTrimDown(void);
BOOLEAN T_CORVIO_bSteerContinueHeld(U32* peSteerCmd);
BOOLEAN T_CORVIO_bTrimContinueHeld(void);
// ---- Navigation modes: the motor's mode requests mirrored into the navigation task (built:
// t_corvio_nav.cpp; the simulated motor calls them with the bodies it received) ----
BOOLEAN T_CORVIO_bProcessStartAnchorix(GMSG_CRVO_U_WAYPOINT* pBody);
BOOLEAN T_CORVIO_bProcessGoToAnchorix(GMSG_CRVO_U_WAYPOINT* pBody);
BOOLEAN T_CORVIO_bProcessGoToWaypoint(GMSG_CRVO_U_WAYPOINT* pBody);
BOOLEAN T_CORVIO_bProcessRouteAddGmsg(GMSG_CRVO_U_WAYPOINT* pBody);
BOOLEAN T_CORVIO_bProcessTrailixFollow(GMSG_CRVO_U_TRAILIX* pBody);
BOOLEAN T_CORVIO_bProcessContourFollow(GMSG_CRVO_U_TRAILIX* pBody);
BOOLEAN T_CORVIO_bProcessContourUpdate(GMSG_CRVO_U_TRAILIX* pBody);
// ---- Motor controls ----
void T_CORVIO_vSetAllUpTrimPos(U32 eShaft);
// ---- Configuration and data sync ----
void T_CORVIO_vCorvioConfigSync(void);
void T_CORVIO_vSetConfigItem(FOURCHARID key, U32 value);
void T_CORVIO_vStartAutoUpload(void);
void T_CORVIO_vEraseCorvioData(void);
void T_CORVIO_vMarkMultiple(void);
// ---- Menus and remote panel (built: t_corvio_menus.cpp, t_corvio_remote.cpp) ----
#include "t_corvio_menus.h"
#include "t_corvio_remote.h"

// ---- Message handlers of the later parts ----
// T_CORVIO_vPresetData is also called with no message (pMsgInfo null) for the next item of an upload.
#define T_CORVIO_NBR_HANDLER(name) BOOLEAN name(MBOX Mbox, GMSG_INFO* pMsgInfo, void*, void*)
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgStoreTrailix);
T_CORVIO_NBR_HANDLER(T_CORVIO_vPresetData);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgQueryTrailixs);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgGetTrailixData);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgFollowTrailix);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgFollowTrailixAck);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgRecordTrailix);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgUploadTrailix);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgDeleteTrailix);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgMarkMultiple);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgStoreWaypoint);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgGoToWaypoint);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgQueryWaypoints);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgGetWaypoints);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgStartAnchorix);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgGoToAnchorix);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgUploadWaypoint);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgGetWaypointData);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgDeleteWaypoint);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgUpdateWaypoint);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgFollowRoute);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgUpdateRoute);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgRouteAdd);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgFollowContour);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgUpdateContour);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgPatternMode);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgStatusChange);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgCommand);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgOpStatus);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgConfigItem);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgConfigList);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgNameChange);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgScreenshot);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgGpsData);
T_CORVIO_NBR_HANDLER(T_CORVIO_bGmsgHdgData);
