// The chart information task (task 32, mailbox 33 under 'TCIN'): finds the nearest port, tide
// or current station or AIS target vessel and, for a port, opens its information, pilot book or
// panoramic photo. The "Chart Info" and "Port Info" menus post mail to it, so that the searches
// through the port-services tables run in this task.
#pragma once

#include "g_bmp.h"
#include "l_mbox.h"
#include "l_types.h"
#include "gp_navig.h"

typedef enum {
  INFO_MENU_NEAREST_PORT = 0, INFO_MENU_NEAREST_TIDE = 1, INFO_MENU_NEAREST_CURRENT = 2,
  INFO_MENU_NEAREST_VESSEL = 3
} INFO_MENU_SELECTION;

typedef enum { PORT_INFO_MENU_INFO = 0, PORT_INFO_MENU_PILOT_BOOK = 1, PORT_INFO_MENU_PANORAMIC_PHOTO = 2 } PORT_INFO_MENU_SELECTION;

typedef enum { INFO_REQUEST_INFO = 0, INFO_REQUEST_PILOT_BOOK = 1, INFO_REQUEST_PANORAMIC_PHOTO = 2 } INFO_REQUEST_TYPE;

typedef struct {
  GENERIC_MESSAGE header;
  U32 selection;
} MSG_CHART_INFO_MENU;

typedef struct {
  GENERIC_MESSAGE header;
  U32 selection;
} MSG_PORT_INFO_MENU;

typedef struct {
  GENERIC_MESSAGE header;
  POINT ptMM;
  POSITION pos;
  INFO_REQUEST_TYPE request_type;
  BOOLEAN bIsPortPos;
} MSG_CHART_INFO_REQUEST;

void T_CHART_INFO_vMain(void);
void T_CHART_INFO_vChartInfoNearestPort(void);
void T_CHART_INFO_vChartInfoNearestTide(void);
void T_CHART_INFO_vChartInfoNearestCurrent(void);
void T_CHART_INFO_vChartInfoNearestTargetVessel(void);
void T_CHART_INFO_vPortInfoInfo(void);
void T_CHART_INFO_vPortInfoPilotBook(void);
void T_CHART_INFO_vPortInfoPanoramicPhoto(void);
void T_CHART_INFO_vRequest(const POINT* pptMM, const POSITION* ppos);
void T_CHART_INFO_vRequestPilotBook(const POINT* pptMM, const POSITION* ppos);
void T_CHART_INFO_vRequestPanoramicPhoto(const POINT* pptMM, const POSITION* ppos, BOOLEAN bIsPortPos);
// Adds "Nearest Target Vessel" to the "Chart Info" menu (the navigation task's AIS menus).
void T_CHART_INFO_vAddNearestTargetVessel(void);
// The port, pilot book and photo at a point (chart metres without the map offset); runs in the
// calling task under its chart-read jump buffer.
void T_CHART_INFO_vHandlePortInfoMenu(const POINT* pptMM, const POSITION* ppos);
// Moves the cursor onto an AIS target near the point; FALSE when none or AIS is not shown.
BOOLEAN T_CHART_INFO_bHandleAisInfoMenu(const POINT* ptMM);

// Task steps, for the task loop and tests.
void T_CHART_INFO_vInit(void);
void T_CHART_INFO_vHandleMail(RTXCMSG* pMail);
// Chart-metre arithmetic of the map offset (east added to x, north to y).
POINT T_CHART_INFO_ptApplyOffset(POINT pt, S32 s32North, S32 s32East);
POINT T_CHART_INFO_ptRemoveOffset(POINT pt, S32 s32North, S32 s32East);
