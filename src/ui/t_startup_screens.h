// The start-up task's full-screen layers (splash, start-up options, chart disclaimer, ice-fishing
// note, transducer banner) and the system status page of the diagnostic state. They run in the
// view task and read the start-up task's state through the reader the task installs.
#pragma once

#include <time.h>

#include "t_startup.h"
#include "u_view.h"

// What the screens read of the start-up task, copied on each drawing.
typedef struct {
  SYSTEM_STATE eState;
  BOOLEAN bInMenu;
  S32 s32MenuLine;
  BOOLEAN bTransducerConnected;
  BOOLEAN bIceMode;
  const char* pcPersonalString;  // up to four lines separated by the byte 3
  int nDemoModeCounter;
  time_t tBurnInTimerStart;      // 0: not started
  BOOLEAN bSystemStarted;
  int eDisclaimerState;          // 0 not shown yet, 1 showing, 2 done
  BOOLEAN bDisplayFullSplashScreen;
  DB_TEXT_TABLE apMenuText[3];   // the three reachable start-up options
} STARTUP_SCREEN_STATE;

typedef void (*STARTUP_SCREEN_READER)(STARTUP_SCREEN_STATE* pState);
void T_STARTUP_SCREENS_vSetReader(STARTUP_SCREEN_READER pfnReader);

// What the system status page asks of the unit network, installed by the network at start-up
// (null members: static addressing, no address, none).
typedef struct {
  BOOLEAN (*pfIsDynamic)(void);
  BOOLEAN (*pfIsAddressReady)(void);
  BOOLEAN (*pfGetIPAddress)(char* pcIPAddress);  // dotted text, room for 16 characters
} STARTUP_SCREEN_NETWORK;
void T_STARTUP_SCREENS_vSetNetwork(const STARTUP_SCREEN_NETWORK* pNetwork);

void T_STARTUP_vDisplaySplashScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDisplayStartupMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDisplayDisclaimer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDisplayIceNotification(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDrawTransducerNotDetected(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);
void T_STARTUP_vDrawSelfTestView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// The burn-in running time " %02d:%02d:%02d " of the seconds since the start, held at 99:59:59.
void T_STARTUP_SCREENS_vFormatRunningTime(char* pBuffer, U32 u32Size, long lSeconds);
// Splits a personal text at the byte 3 into at most four lines of at most 63 bytes each;
// returns the number of lines.
U32 T_STARTUP_SCREENS_u32PersonalLines(const char* pcText, char aLines[4][64]);

// The serial number of the System status page: date code, identity and number ("-----" when the
// date code was never stored; a missing identity or number shows as 0).
void T_STARTUP_SCREENS_vFormatSerialNumber(char* out, U32 size);
