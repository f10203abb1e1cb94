// The trolling-motor autopilot's mail to the navigation task (CMD_ID_NAV_CORVIO): contour
// following started, extended, offset, reversed or ended; an autopilot Trailix navigated or
// recorded point by point; the new-heading menu. The task keeps the followed or recorded
// Trailix (g_NAV_tNavTrlxData, one record at a time) and the temporary waypoint where the leg to
// it begins. Commands run in the navigation task; the heading menu's actions in the menu task.
#pragma once

#include "h_database.h"
#include "l_mbox.h"
#include "l_types.h"
#include "t_nav_nbr.h"
#include "t_nav_twr_trailix.h"  // T_NAV_CORVIO_vCalculateLLURPoints

typedef enum { NAV_CORVIO_FTC = 1, NAV_CORVIO_TRLX = 2, NAV_CORVIO_MENU = 3 } NAV_CORVIO_CMD;

typedef enum {
  NAV_IP_FTC_START_1 = 1,
  NAV_IP_FTC_START_2 = 2,
  NAV_IP_FTC_EXTEND = 3,
  NAV_IP_FTC_REVERSE = 4,
  NAV_IP_FTC_OFFSET = 5,  // never sent; ignored
  NAV_IP_FTC_END = 6,
  NAV_IP_FTC_NOTIFY_START = 7,  // payload: the motor's path as a TRAILIX record
  NAV_IP_FTC_NOTIFY_EXTEND = 8,
  NAV_IP_FTC_NOTIFY_NEW_OFFSET = 9,
  NAV_IP_FTC_NOTIFY_REVERSE = 10,
  NAV_IP_FTC_NOTIFY_END = 11
} NAV_IP_FTC_CMD;

typedef enum {
  NAV_IP_TRLX_NAV_STARTED = 0,   // TRLX_NAV_START_MSG
  NAV_IP_TRLX_NAV_REVERSED = 1,  // TRLX_NAV_START_MSG without a track
  NAV_IP_TRLX_NAV_ENDED = 2,
  NAV_IP_TRLX_REC_STARTED = 3,  // POINT
  NAV_IP_TRLX_REC_ADD_POINT = 4,  // POINT
  NAV_IP_TRLX_REC_ENDED = 5,
  NAV_IP_TRLX_REC_SYNC = 6  // TRLX_NAV_START_MSG
} NAV_IP_TRLX_CMD;

typedef enum { NAV_IP_MENU_SHOW_AP_OFFSET = 0 } NAV_IP_MENU_CMD;

// The mail; pData is allocated by the sender with H_MEMORY_pvMalloc and freed by the task on
// every path, the mail itself by the task's loop.
typedef struct tag_NAV_CORVIO_DATA_MSG {
  GENERIC_MESSAGE msg;
  int eIpCmd;
  int eIpSubCmd;
  void* pData;
} NAV_CORVIO_DATA_MSG;

// pTrailix: a 3072-byte record whose ownership passes to the task.
typedef struct tag_TRLX_NAV_START_MSG {
  TRAILIX* pTrailix;
  BOOLEAN bToStart;
  U16 nClosestTP;
  S32 eTrlxType;
} TRLX_NAV_START_MSG;

void T_NAV_CORVIO_vExecuteCorvioCmd(NAV_CORVIO_DATA_MSG* pMessage);
void T_NAV_CORVIO_vOnSetNewAPHeading(void);
void T_NAV_CORVIO_vOnNewAPHeadingMenuExit(void);
// The local waypoint exactly at the position, else a new temporary one; 0xFFFF when none can be.
U16 T_NAV_CORVIO_u16GetOrCreateWaypointIdAtPos(const POINT* ptPosMM);
// The chart task reloaded the charts (a lake-map card opened): the lake-map contour is dropped.
void T_NAV_CORVIO_vOnTarnvaleCardOpen(void);
// The recorded Trailix for the autopilot task; NULL when none.
TRAILIX* T_NAV_CORVIO_vGetRecordedTrlx(void);
// The followed Trailix record is freed and dropped and its temporary start waypoint deleted
// (under RES_NAV_DATA).
void T_NAV_CORVIO_vClearNavTrailix(void);
// The new-heading line is shown (the heading menu is open).
BOOLEAN T_NAV_CORVIO_bDisplayNewHeadingLine(void);
// The settings the autopilot modes follow ('IPFO', 'IPOT', 'SPCR', 'SPCN'); FALSE for any other.
BOOLEAN T_NAV_CORVIO_bHandleNewData(const MESSAGE_NEW_DATA* pMessage);
// Tests: the followed Trailix dropped and every flag of this module back to its start value.
void T_NAV_CORVIO_vResetForTest(void);
