// The autopilot's mail interface for every other task: the CORVIO_CMD sub-commands and the
// CMD_ID_CORVIO mail to the autopilot task (mailbox 70), and the senders that post it. The
// senders run in any task and only post mail; the autopilot task frees the mail and its block.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

// CORVIO_CMD: sub-commands of the mail, also the command words of the link.
enum : U32 {
  KX_CMD_NO_CMD_ID = 0, KX_CMD_GOTO_WAYPOINT = 1, KX_CMD_GOTO_TRAILIX = 2, KX_CMD_UPDATE_PLAYBACK = 3,
  KX_CMD_GOTO_ROUTE = 4, KX_CMD_SKIP_NEXT_ROUTEPT = 6, KX_CMD_START_FTC = 7, KX_CMD_EXTEND_FTC = 8,
  KX_CMD_OFFSET_FTC = 9, KX_CMD_GOTO_BACKTRACK = 10, KX_CMD_REVERSE_NAV = 11, KX_CMD_STOP_GOTO = 12,
  KX_CMD_START_RECORD = 13, KX_CMD_UPDATE_RECORD = 14, KX_CMD_STOP_ANCHORIX = 18, KX_CMD_ADJUST_AUTOPILOT = 25,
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
enum : U32 {
  KX_COMM_ANCHORIX_AT_TARGET = 0x100, KX_COMM_UNIFIED_ROUTE = 0x20000, KX_COMM_KEEP_ROUTE = 0x80000,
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

void U_CORVIO_vFollowBackTrack(U32 u32TrailixIndex);
void U_CORVIO_vDeleteAllTWR(void);
void U_CORVIO_vStopAnchorix(void);
void U_CORVIO_vDeleteWptsTrlxs(U32 nWaypoints, U16* paWayptIndexList, U32 nTrailixs, U16* paTrailixIndexList);
void U_CORVIO_vSendCommandNoParam(U32 eCmd);
BOOLEAN U_CORVIO_bRequestSwUpdate(U32 u32Model, U16 u16Port);
void U_CORVIO_vQuerySoftwareVersions(BOOLEAN bCtlr, BOOLEAN bRmt);
