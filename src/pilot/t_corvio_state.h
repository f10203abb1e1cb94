// The autopilot's mode state: what the trolling motor is doing (navigation mode, leg, distances,
// recording, heading autopilot, lockouts), changed only by T_CORVIO_vStatusChange, and the
// motor's status-change and operation-status messages that drive it. Writers run in the
// autopilot task; the getters may be called from any task.
#pragma once

#include "corviotypes.h"
#include "gp_types.h"
#include "l_mbox.h"
#include "l_types.h"

// CORVIO_STATUS_CHANGE codes (status word: code in the upper 16 bits, parameter in the lower).
enum : U32 {
  CORVIO_STATUS_none = 0, CORVIO_STATUS_GOWAYPT = 1, CORVIO_STATUS_GOWAYPT_CANCEL = 2,
  CORVIO_STATUS_GOANCHORIX = 3, CORVIO_STATUS_ANCHORIX = 4, CORVIO_STATUS_ANCHORIX_SAVE = 5,
  /* CORVIO_STATUS_ANCHORIX_CANCEL 6 in t_corvio_int.h */ CORVIO_STATUS_TRAILIX_TO_START = 7,
  CORVIO_STATUS_TRAILIX_TO_END = 8, CORVIO_STATUS_TRAILIX_CANCEL = 9, CORVIO_STATUS_TRAILIX_REVERSE = 10,
  CORVIO_STATUS_ROUTE_TO_START = 11, CORVIO_STATUS_ROUTE_TO_END = 12, CORVIO_STATUS_ROUTE_REVERSE = 13,
  CORVIO_STATUS_ROUTEPT_ARRIVAL = 14, CORVIO_STATUS_SKIP_ROUTEPT = 15, CORVIO_STATUS_ROUTE_CANCEL = 16,
  CORVIO_STATUS_FTCONTOUR = 17, CORVIO_STATUS_FTCONTOUR_EXTEND = 18, CORVIO_STATUS_FTCONTOUR_REVERSE = 19,
  CORVIO_STATUS_FTCONTOUR_CANCEL = 20, CORVIO_STATUS_RECORDING = 21, CORVIO_STATUS_RECORD_UPDATE = 22,
  CORVIO_STATUS_AUTOPILOT = 23, CORVIO_STATUS_AUTOPILOT_RECORD = 24, CORVIO_STATUS_PROP_STATE = 25,
  CORVIO_STATUS_CRUISECONTROL = 26, /* DISCONNECTED 27 */ CORVIO_STATUS_TWR_ERASED = 28,
  CORVIO_STATUS_START_UPLOAD = 29, CORVIO_STATUS_STOP_UPLOAD = 30, CORVIO_STATUS_ANCHORIX_RESUME = 31,
  /* NAVIGATION_CANCELLED 32 */ CORVIO_STATUS_PROP_LOCKOUT = 33, CORVIO_STATUS_COMMAND_LOCKOUT = 34,
  /* MOTOR_STATE 35 */ CORVIO_STATUS_HISPEED_BYPASS = 36, CORVIO_STATUS_VAREK_DEPLOY = 37,
  CORVIO_STATUS_AP_CHANGED = 38, CORVIO_STATUS_MESSAGE_DISPLAY = 39, CORVIO_STATUS_last = 40,
};

// CORVIO_AUTO_MODES, mirrored in 'IPMD'.
enum : U32 {
  CORVIO_MANUAL_MODE = 0, CORVIO_TRAILIX_REV_MODE = 1, CORVIO_TRAILIX_FWD_MODE = 2, CORVIO_ANCHORIX_MODE = 3,
  CORVIO_RECORD_MODE = 4, CORVIO_GOTO_WAYPT_MODE = 5, CORVIO_GOTO_ANCHORIX_MODE = 6, CORVIO_ROUTE_FWD_MODE = 7,
  CORVIO_ROUTE_REV_MODE = 8, CORVIO_CONTOUR_MODE = 9, CORVIO_CIRCLE_MODE = 10,
};

// CORVIO_DISPLAY_MESSAGES: the motor's auto-deploy boxes.
enum : U32 {
  KX_NO_DSPMSG = 0, KX_DSP_AUTODEPLOY_SPD = 3, KX_DSP_AUTODEPLOY_FAIL = 4, KX_DSP_AUTODEPLOY_SPD2 = 16,
  KX_DSP_AUTODEPLOY_FAIL2 = 17, KX_LAST_DSPMSG = 18,
};


typedef struct {
  U32 eActiveMode;
  BOOLEAN bNavigationActive, bNavigationPaused, bAnchorixActive, bRouteActive, bPlayBackActive, bFTContourActive,
      bAutoPilotActive, bRecordActive, bHighSpeedBypassActive;
  U16 u16StatusParam;
  U32 u32ResumeHeading;
  U16 u16TrailixTargetIndex;
  U32 u32TotalDist, u32DistTraveled, u32DistRemaining, u32Bearing, u32PercentStored, u32ActiveStartTime;
  U16 u16LastSavedWaypt, u16TempWaypt;
  U8 u8AnchorixIconRestore, u8AnchorixStatusRestore;
  BOOLEAN bSaveAnchorix, bSaveWptAtCircle, bRegisterReverseNavigation, bFTCinitiator, bExtendInProgress;
  BOOLEAN bRouteIsTemporary, bRouteFromUnified, bInitiateRoute, bCancelRouteMenuPressed;
  U16 u16ActiveRouteNdx;
  BOOLEAN bPreloadActive, bMultiDeleteActive, bUploadActive;
  U32 u32ConfirmFlags, u32ConfirmIndex, u32ConfirmSubIndex, eRecordConfirmation;
} CORVIO_MODE_STATE;

// The mode state (autopilot task only; points and the name go through the setters below).
CORVIO_MODE_STATE* T_CORVIO_pMode(void);
// Leg points and the active name, each written and read whole.
typedef enum { LEG_ORIGIN, LEG_START, LEG_CURRENT, LEG_TARGET, LEG_END, LEG_FIRST, LEG_LAST, LEG_COUNT } CORVIO_LEG_POINT;
void T_CORVIO_vSetLegPoint(CORVIO_LEG_POINT e, POINT pt);
POINT T_CORVIO_tLegPoint(CORVIO_LEG_POINT e);
void T_CORVIO_vSetActiveStr(const char* pacName);

void T_CORVIO_vDisplayMessage(U32 eMessage);
// Posts the status that ends the current mode (the heading autopilot's end when it is on, else
// the cancel of the navigation mode; a recording ends only when not kept). TRUE when one was posted.
BOOLEAN T_CORVIO_bCancelActiveMode(BOOLEAN bKeepRecording);
void T_CORVIO_vCancelNavigationPause(void);
void T_CORVIO_vRegister_Cancel_Nav(BOOLEAN bActive);

// Getters (any task).
BOOLEAN T_CORVIO_bIsCorvioNavigating(void);
U32 T_CORVIO_u32GetTrailixTotalDistFt(void);
U32 T_CORVIO_u32GetTrailixTravelDistFt(void);
BOOLEAN T_CORVIO_bGetSaveAnchorix(void);
BOOLEAN T_CORVIO_bGetSaveWptAtCircle(void);
BOOLEAN T_CORVIO_bBackTrack(void);
// The active name: at most u32Size - 1 characters of its 12, always ended with NUL.
void T_CORVIO_vCopyActiveStr(char* pacDestStr, U32 u32Size);

// The senders' and getters' calls of other tasks into this module (T_CORVIO_vInit installs them).
void T_CORVIO_vInstallCalls(void);
struct U_CORVIO_CALLS;
void T_CORVIO_CMD_vKeys(U_CORVIO_CALLS* pCalls);
// The mode state as at the start (the link task's start calls it).
void T_CORVIO_vResetMode(void);
