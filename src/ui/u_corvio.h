// The autopilot's interface for every other task: the CORVIO_CMD sub-commands, the
// CMD_ID_CORVIO mail to the autopilot task (mailbox 70) and the senders that post it, and the
// autopilot's state as other tasks read it. The senders run in any task and only post mail (the
// autopilot task frees the mail and its block); the steer and trim keys and the getters reach
// the autopilot task's module through the calls it installs at start (until then they do
// nothing and answer "none").
#pragma once

#include "gp_types.h"
#include "l_mbox.h"
#include "l_types.h"

// CORVIO_CMD: sub-commands of the mail, also the command words of the link.
enum : U32 {
  KX_CMD_NO_CMD_ID = 0, KX_CMD_GOTO_WAYPOINT = 1, KX_CMD_GOTO_TRAILIX = 2, KX_CMD_UPDATE_PLAYBACK = 3,
  KX_CMD_GOTO_ROUTE = 4, KX_CMD_SKIP_NEXT_ROUTEPT = 6, KX_CMD_START_FTC = 7, KX_CMD_EXTEND_FTC = 8,
  KX_CMD_OFFSET_FTC = 9, KX_CMD_GOTO_BACKTRACK = 10, KX_CMD_REVERSE_NAV = 11, KX_CMD_STOP_GOTO = 12,
  KX_CMD_START_RECORD = 13, KX_CMD_UPDATE_RECORD = 14, KX_CMD_START_ANCHORIX = 16, KX_CMD_STOP_ANCHORIX = 18,
  KX_CMD_START_AUTOPILOT = 20, KX_CMD_START_AP_HEADING = 21, KX_CMD_STOP_AUTOPILOT = 22, KX_CMD_ADJUST_AUTOPILOT = 25,
  KX_CMD_MARK_ANCHORIX = 29, KX_CMD_RESUME_NAV = 34,
  KX_CMD_PRESET_DATA = 26, KX_CMD_ERASE_TWR = 27, KX_CMD_DELETE_WAYPOINT = 31, KX_CMD_DELETE_TRAILIX = 32,
  KX_CMD_DELETE_DATA = 35, KX_CMD_UPDATE_SW = 37, KX_CMD_QUERY_SW = 38, KX_CMD_STOP_AUTOUPLOAD = 40,
  KX_CMD_SEND_CMD_NOPARAM = 44, KX_CMD_CLR_ROUTE_CONFIRM = 45, KX_CMD_UPDATE_WAYPOINT = 46,
  KX_CMD_UPDATE_AUTOPILOT = 47, KX_CMD_UPDATE_ANCHORIX = 48, KX_CMD_UNIFIED_NEXT_ROUTEPT = 50,
  KX_CMD_RECORD_CONFIRM = 53, KX_CMD_SEND_CMD_ONEPARAM = 54, KX_CMD_STOW_MOTOR = 56, KX_CMD_DEPLOY_MOTOR = 57,
  KX_CMD_PAUSE_STOWDEPLOY = 58, KX_CMD_STEER = 59, KX_CMD_TRIM = 60, KX_CMD_TOGGLE_HSB = 61,
  KX_CMD_ANCHORIX_BUMP = 62, KX_CMD_LAST_CMD_ID = 66,
};
enum : U32 { KX_STEER_NONE = 0, KX_STEER_LEFT = 1, KX_STEER_RIGHT = 2, KX_STEER_CONTINUE = 3, KX_STEER_STOP = 4 };
enum : U32 { KX_TRIM_NONE = 0, KX_TRIM_DOWN = 1, KX_TRIM_UP = 2, KX_TRIM_CONTINUE = 3, KX_TRIM_STOP = 4 };
enum : U32 { KX_BUMP_NOT = 0, KX_BUMP_FORWARD = 1, KX_BUMP_BACK = 2, KX_BUMP_LEFT = 3, KX_BUMP_RIGHT = 4 };
// KX_COMM flags of navigation requests and confirmations.
enum : U32 {
  KX_COMM_TO_START = 0x1, KX_COMM_BACKTRACK = 0x8, KX_COMM_FTC_START = 0x10, KX_COMM_FTC_EXTEND = 0x20,
  KX_COMM_FTC_OFFSET = 0x40, KX_COMM_FTC_REVERSE = 0x80, KX_COMM_ANCHORIX_AT_TARGET = 0x100,
  KX_COMM_NAV_PAUSE = 0x200, KX_COMM_RECORDING = 0x1000, KX_COMM_SYNC = 0x4000, KX_COMM_FROM_DISPLAY = 0x8000,
  KX_COMM_GOTO_REPLACE = 0x10000, KX_COMM_UNIFIED_ROUTE = 0x20000, KX_COMM_TEMP_ROUTE = 0x40000,
  KX_COMM_KEEP_ROUTE = 0x80000, KX_COMM_CIRCLE = 0x100000,
};

// CMD_ID_CORVIO mail.
typedef struct {
  GENERIC_MESSAGE msg;
  U32 eCorvioCmd;  // CORVIO_CMD
  U32 u32flags;
  U32 u32ItemIndex;
  U32 u32SubIndex;
  void* pMsgData;  // owned (H_MEMORY block) or null; freed by the autopilot task unless a handler takes it
} CORVIO_DATA_MSG;

// The data block of KX_CMD_PRESET_DATA and KX_CMD_DELETE_DATA; the lists belong to it.
typedef struct {
  U16 nWayptCount, nWayptSent;
  U16* paWayptList;
  U16 nTrlxCount, nTrlxSent;
  U16* paTrlxList;
} KX_MULTIPOINT_DATA;

// Posts one mail; FALSE (and pMsgData freed) when no mail could be had.
BOOLEAN U_CORVIO_bPost(U32 eCmd, U32 u32Flags, U32 u32ItemIndex, U32 u32SubIndex, void* pMsgData);

void U_CORVIO_vGotoWaypoint(U32 u32WayptIndex, BOOLEAN bAnchorix);
void U_CORVIO_vFollowTrailix(U32 u32TrailixIndex, BOOLEAN bToStart);
void U_CORVIO_vFollowBackTrack(U32 u32TrailixIndex);
void U_CORVIO_vFollowRoute(U32 u32RouteIndex, BOOLEAN bToStart);
void U_CORVIO_vFollowRouteFromPt(U32 u32RouteIndex, U32 u32PointIndex, BOOLEAN bToStart);
void U_CORVIO_vSkipNextRoutePt(void);
void U_CORVIO_vReverseRoute(void);
void U_CORVIO_vStopGoto(void);
void U_CORVIO_vRecord(BOOLEAN bStart);
void U_CORVIO_vAdjustAutoPilot(U32 u32NewHeading);
// Both lists pass into the mail's block (H_MEMORY blocks).
void U_CORVIO_vExportToCorvio(U32 nWaypoints, U16* paWayptIndexList, U32 nTrailixs, U16* paTrailixIndexList);
void U_CORVIO_vSendCommandOneParam(U32 eCmd, U32 u32Param);
void U_CORVIO_vStowMotor(void);
void U_CORVIO_vDeployMotor(void);
void U_CORVIO_vPauseMotor(void);
void U_CORVIO_vSendHighSpeedBypassSetting(void);
void U_CORVIO_vSendJogLeft(void);
void U_CORVIO_vSendJogRight(void);
void U_CORVIO_vSendJogForward(void);
void U_CORVIO_vSendJogBack(void);
void U_CORVIO_vSendSteerContinue(U32 eSteerCmd);
void U_CORVIO_vSendTrimContinue(void);
// Through the installed calls: steering cancels a running navigation and starts the steer
// repeat, trimming checks whether the motor can trim further.
void U_CORVIO_vSendSteerLeft(void);
void U_CORVIO_vSendSteerRight(void);
void U_CORVIO_vSendSteerStop(void);
void U_CORVIO_vSendTrimUp(void);
void U_CORVIO_vSendTrimDown(void);
void U_CORVIO_vSendTrimStop(void);
void U_CORVIO_vDeleteAllTWR(void);
void U_CORVIO_vStopAnchorix(void);
void U_CORVIO_vDeleteWptsTrlxs(U32 nWaypoints, U16* paWayptIndexList, U32 nTrailixs, U16* paTrailixIndexList);
void U_CORVIO_vSendCommandNoParam(U32 eCmd);
BOOLEAN U_CORVIO_bRequestSwUpdate(U32 u32Model, U16 u16Port);
void U_CORVIO_vQuerySoftwareVersions(BOOLEAN bCtlr, BOOLEAN bRmt);
// Posts nothing: the active name becomes the text (at most 12 characters).
void U_CORVIO_vUpdateContourStr(const char* pacNewName);

// ---- The autopilot's state (any task; each reads one value whole) ----
BOOLEAN T_CORVIO_bIsAutoPilotNavigating(void);
BOOLEAN T_CORVIO_bIsNavigationPaused(void);
BOOLEAN T_CORVIO_bIsAnchorixActive(void);
BOOLEAN T_CORVIO_bIsTrailixRecordActive(void);
U16 T_CORVIO_u16GetAnchorixIndex(void);
// At most u32Size - 1 characters of the active name, always ended with NUL.
void T_CORVIO_vGetActiveStr(char* pacDestStr, U32 u32Size);
void T_CORVIO_vGetTrailixCurrentPt(POINT* ptDestPt);
void T_CORVIO_vGetTrailixOriginPt(POINT* ptDestPt);
void T_CORVIO_vGetTrailixTargetPt(POINT* ptDestPt);
void T_CORVIO_vGetTrailixEndPt(POINT* ptDestPt);
// The index of the point of the followed path the motor steers to.
U32 T_CORVIO_vGetTrailixTargetIndex(void);
U32 T_CORVIO_u32GetCorvioBearingDeg(void);
U32 T_CORVIO_u32GetCorvioRemainDistFt(void);
U16 T_CORVIO_u16GetVersion(void);
U16 T_CORVIO_u16GetRemoteSwVersion(void);
// The IPv4 address (network order) of the motor linked on the network, found and authenticated
// from that address; 0 when none (also while the simulated motor stands in).
U32 T_CORVIO_u32GetLinkedMotorAddress(void);

// The calls the autopilot task's module installs at start (any member may be null).
typedef struct U_CORVIO_CALLS {
  void (*pfSteer)(U32 eSteerCmd);  // KX_STEER_LEFT, KX_STEER_RIGHT or KX_STEER_STOP
  void (*pfTrim)(U32 eTrimCmd);    // KX_TRIM_UP, KX_TRIM_DOWN or KX_TRIM_STOP
  BOOLEAN (*pfFlag)(U32 eFlag);  // U_CORVIO_FLAG
  U32 (*pfValue)(U32 eValue);    // U_CORVIO_VALUE
  POINT (*pfPoint)(U32 ePoint);  // U_CORVIO_POINT
  void (*pfActiveStr)(char* pacDestStr, U32 u32Size);
  void (*pfSetActiveStr)(const char* pacName);
  void (*pfSendPatternModeData)(void);
} U_CORVIO_CALLS;
enum : U32 { U_CORVIO_AUTOPILOT, U_CORVIO_PAUSED, U_CORVIO_ANCHORIX, U_CORVIO_RECORDING };
enum : U32 {
  U_CORVIO_ANCHORIX_INDEX, U_CORVIO_TARGET_INDEX, U_CORVIO_BEARING, U_CORVIO_REMAINING, U_CORVIO_VERSION,
  U_CORVIO_REMOTE_VERSION, U_CORVIO_LINKED_ADDRESS,
};
enum : U32 { U_CORVIO_CURRENT_PT, U_CORVIO_END_PT, U_CORVIO_ORIGIN_PT, U_CORVIO_TARGET_PT };
// The navigated circle pattern's parameters (T_NAV_bPatternModeParams) sent to the motor.
void U_CORVIO_vSendPatternModeData(void);
// The table is kept (not copied); null takes it away.
void U_CORVIO_vInstallCalls(const U_CORVIO_CALLS* pCalls);
