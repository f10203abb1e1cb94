// The navigation task's own modules: the state they share and the steps the loop calls
// (t_nav.cpp loop and mail, t_nav_init.cpp start-up, t_nav_update.cpp once-a-second values,
// t_nav_sim.cpp boat simulator, t_nav_later.cpp the operations other parts of the task fill).
#pragma once

#include <atomic>

#include "h_database.h"
#include "l_sema.h"
#include "l_timer.h"
#include "t_nav.h"
#include "t_nav_nbr.h"
#include "gmsg.h"
#include "u_keyboard.h"
#include "u_view.h"

enum { NAV_NETWORK_PORT = 50816, NAV_NO_MOB = 0xFFFF };

// Loop and start-up.
extern std::atomic<bool> g_NAV_bRegistered;
extern void* g_NAV_pNetworkDestinations;
extern std::atomic<bool> g_NAV_bGPSDetected;
extern std::atomic<bool> g_NAV_bAISMenusRegistered;
extern std::atomic<bool> g_NAV_bUpdateHideStatus;
extern TIMER_INFO* g_NAV_pUpdateHideStatusTimer;
extern TIMER_INFO* g_NAV_pAutoZoomTimer;
extern std::atomic<bool> g_NAV_bInIceMode;
extern std::atomic<U32> g_NAV_u16MOBWaypoint;

// Chart snap after the cursor keys stop (the cursor-key handling sets them).
extern std::atomic<bool> g_NAV_bChartSnapEnable, g_NAV_bCursorMoveKeyDown, g_NAV_bCursorKeyBeep;
extern TIMER_INFO* g_NAV_pChartSnapTimer;
extern MSG_KEY_CHANGE g_NAV_lastCursorKeyChange;

// The current route and track, under RES_NAV_DATA.
extern ROUTE g_NAV_CurrentRoute;
extern TRACK_V3 g_NAV_CurrentTrack;
extern std::atomic<bool> g_NAV_bTrackEnable;

// Periodic update.
extern U32 g_NAV_nTrackTickCounter;
extern float g_NAV_fDistTraveled;
extern BOOLEAN g_NAV_bAddPowerOnGapPoint;
extern BOOLEAN g_NAV_bTrackingMemoryWarning, g_NAV_bTrackingMemoryWarningDisplayed;
extern U8 g_NAV_u8TrackingMemoryWarningTime;
extern BOOLEAN g_NAV_bRecalculate;
extern POINT g_NAV_ptRecalculateOrigin;
extern POINT g_NAV_ptOWT;
extern std::atomic<U32> g_NAV_u32TimeOWT, g_NAV_u32NavStartTime, g_NAV_u32ZoomKeyDownTime;
extern BOOLEAN g_NAV_bFTCNavOn;
extern S32 g_NAV_CurrentFTCType;
extern S32 g_NAV_nOffsetTrlxTimeout;
extern std::atomic<U32> g_NAV_eCurrentState;

// Simulator.
extern U32 g_NAV_u32IndexInAimpointList;
extern BOOLEAN g_NAV_bSimulatingSquare;

// The loop's steps.
void T_NAV_vInit(void);
// The overlays' pattern table (49) and symbol bitmaps in the vendor library; part of T_NAV_vInit.
void T_NAV_vInitVendorTables(void);
// The start-up copy of a live depth-map setting (transparencies held as opacities).
U32 T_NAV_u32DepthMapCache(const char* pKey);
void T_NAV_vRegisterNetworkOnce(void);
void T_NAV_vHandleSemaphore(SEMA sema);
void T_NAV_vHandleMail(RTXCMSG* pMail);
void T_NAV_vPeriodicUpdate(void);
// One simulator step; the position it moved the boat to.
void T_NAV_vSimulationStep(POINT* pPosition);
// Simulator, for tests: a millisecond clock in place of the service-layer one (null: back to
// it); the steering error of an aim and heading; the rudder and aim of the last step.
void T_NAV_SIM_vSetClockForTest(U32 (*pfnNowMs)(void));
double T_NAV_SIM_dSteeringError(double dAim, double dHeading);
void T_NAV_SIM_vSetAimForTest(U32 u32Corner, POINT ptAim);
float T_NAV_SIM_fRudderAngle(void);
POINT T_NAV_SIM_ptAim(void);
// The 0-terminated wait list.
extern const SEMA g_NAV_aWaitList[];

// Operations of the task's other parts, called here (t_nav_later.cpp).
void T_NAV_vHandleGPSDetected(void);
void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMessage);
void T_NAV_vSetDefaultSettings(BOOLEAN bForce);
void T_NAV_vHandleKeys(const MSG_KEY_CHANGE* pMessage);
void T_NAV_vHandleCursor(CURSOR_POSITION cursor, U32 u32Count, KEY_STATE state);
void T_NAV_vWipeNavFlash(void);
void T_NAV_vEndNavigationNow(void);
void T_NAV_vCreateMOBWaypoint(void);
void T_NAV_vStartMOBNavigation(void);
void T_NAV_vOnArrival(NAV_ARRIVAL_COMPLETE_FN pfnComplete);
void T_NAV_vTrackMemoryWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_NAV_vRegisterRunSystemMenus(void);
void T_NAV_vRegisterWipeMenu(void);

// Sends the navigation-data request {registerFlag, source 0} to a unit: as a request (reply
// expected) or as a message without reply; FALSE on failure.
BOOLEAN T_NAV_bSendRequestData(const GMSG_ADDRESS* pAddress, U32 u32RegisterFlag, BOOLEAN bRequest);
extern void (*g_NAV_pEndNavigationComplete)(void);
extern const GMSG_MAP_INFO* const g_NAV_pMsgMapInfo;
