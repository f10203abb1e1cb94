// The handheld Bluetooth remote's task: the records its reader mails to mailbox 71 from the
// remote daemon's event lines, and the enumerations they carry.
#pragma once

#include "g_bmp.h"
#include "l_mbox.h"
#include "l_types.h"
#include "u_view.h"

typedef enum {
  BLUETOOTH_TYPE_NONE = 0,
  BLUETOOTH_TYPE_BUTTON = 1,
  BLUETOOTH_TYPE_STATUS = 2,
  BLUETOOTH_TYPE_ACK = 3,
  BLUETOOTH_TYPE_HB = 4,
  BLUETOOTH_TYPE_HELLO = 5,
  BLUETOOTH_TYPE_SET_MODE = 6,
  BLUETOOTH_TYPE_BAUDRATE = 7,
  BLUETOOTH_TYPE_POLLINGRATE = 8,
  BLUETOOTH_TYPE_CHECKSUM = 9
} REMOTE_MSG_TYPE;

// The key number is also the button's position in the daemon's "buttons" line.
typedef enum {
  REMOTE_KEY_NONE = -2,
  REMOTE_KEY_WAITING_FOR_RELEASE = -1,
  REMOTE_KEY_MARK = 0,
  REMOTE_KEY_MINUS = 1,
  REMOTE_KEY_PLUS = 2,
  REMOTE_KEY_MENU = 3,
  REMOTE_KEY_DATA_BOX = 4,
  REMOTE_KEY_VIEW1 = 5,
  REMOTE_KEY_VIEW2 = 6,
  REMOTE_KEY_COUNT = 7
} REMOTE_KEY;

typedef enum { REMOTE_KEY_RELEASE = 0, REMOTE_KEY_PRESS = 1 } REMOTE_KEY_STATE;

typedef enum {
  REMOTE_STATUS_TYPE_NONE = 0,
  REMOTE_STATUS_TYPE_OP_MODE = 1,
  REMOTE_STATUS_TYPE_BATTERY = 2,
  REMOTE_STATUS_TYPE_ID_PAIRED = 3,
  REMOTE_STATUS_TYPE_DONGLE_VERSION = 4,
  REMOTE_STATUS_TYPE_REMOTE_VERSION = 5,
  REMOTE_STATUS_TYPE_DONGLE_SERIAL = 6,
  REMOTE_STATUS_TYPE_REMOTE_SERIAL = 7
} REMOTE_STATUS_TYPE;

typedef enum {
  REMOTE_MODE_NONE = 0,
  REMOTE_MODE_FACTORY_TEST = 1,
  REMOTE_MODE_NORMAL_OPERATION = 2,
  REMOTE_MODE_DEBUG = 3,
  REMOTE_MODE_PAIRING = 4,
  REMOTE_MODE_RESET = 5,
  REMOTE_MODE_FACTORY_RESET = 6,
  REMOTE_MODE_REPROGRAMMING = 16
} REMOTE_SET_MODE;

// The remote's operating mode as the daemon reports it.
typedef enum {
  BT_OP_MODE_NOT_PRESENT = -1,
  BT_OP_MODE_FACTORY = 0,
  BT_OP_MODE_DEBUG = 1,
  BT_OP_MODE_PAIRING = 2,
  BT_OP_MODE_NOT_PAIRED = 3,
  BT_OP_MODE_SCANNING = 4,
  BT_OP_MODE_NORMAL = 5,
  BT_OP_MODE_IDLE = 6
} BT_OP_MODE;

// Every record has the command CMD_ID_BLUETOOTH_REMOTE_RX; the receiver frees it.
typedef struct {
  GENERIC_MESSAGE GenericMessage;
  REMOTE_MSG_TYPE eMsgtype;  // BLUETOOTH_TYPE_BUTTON
  REMOTE_KEY eRemoteKey;
  REMOTE_KEY_STATE eRemoteKeyState;
  U32 u32Timestamp;  // free-running milliseconds when the line was parsed
} MSG_BLUETOOTH_REMOTE_BUTTON;

typedef struct {
  GENERIC_MESSAGE GenericMessage;
  REMOTE_MSG_TYPE eMsgtype;  // BLUETOOTH_TYPE_STATUS
  REMOTE_STATUS_TYPE eStatusType;
  U8 au8Status[8];  // the operating mode: two ASCII hexadecimal digits, high first
} MSG_BLUETOOTH_REMOTE_STATUS;

typedef struct {
  GENERIC_MESSAGE GenericMessage;
  REMOTE_MSG_TYPE eMsgtype;  // BLUETOOTH_TYPE_HB: u8Value is the battery charge in percent
  U8 u8Value;
} MSG_BLUETOOTH_REMOTE_GENERIC;

// What the remote takes for the view in focus.
typedef enum {
  REMOTE_VIEW_INVALID = -1,
  REMOTE_VIEW_SONAR_2D = 0,
  REMOTE_VIEW_SONAR_DI = 1,   // down-looking imaging
  REMOTE_VIEW_SONAR_SI = 2,   // side-looking imaging
  REMOTE_VIEW_SONAR_360 = 3,
  REMOTE_VIEW_CHART_NAV = 4,  // chart of the outside vendor's library
  REMOTE_VIEW_CHART_VEL = 5,  // chart of the lake-map library or the in-house engine
  REMOTE_VIEW_RADAR = 6,
  REMOTE_VIEW_FLASHER = 7,    // ice-fishing flasher
  REMOTE_VIEW_COUNT = 8
} REMOTE_KEY_VIEW;

// How a key action's change is shown: the item's centred control, or a small box.
typedef enum { VISUAL_CONF_NONE = 0, VISUAL_CONF_MENU = 1, VISUAL_CONF_MESSAGEBOX = 2 } VISUAL_CONFIRMATION_TYPE;

// The task (task 63, mailbox 71 published under 'TBTR').
void T_BTREMOTE_vMain(void);
// The start-up steps of the task before its loop, and one pass of the loop for the semaphore
// that woke it (the tests drive the task through these).
void T_BTREMOTE_vStart(void);
void T_BTREMOTE_vDispatch(SEMA nSema);

// TRUE when 'IBTS' exists, is valid and is not 0.
BOOLEAN T_BTREMOTE_bScanEnabled(void);

// The autopilot hands over its "Anchorix" action for the Mark hold; until then that assignment
// gives the bad-key click.
void T_BTREMOTE_vSetAnchorixCall(void (*pfnAnchorix)(void));

// The key actions of the view in focus.
REMOTE_KEY_VIEW T_BTREMOTE_eActiveView(void);
void T_BTREMOTE_vKeyPlusMinus(REMOTE_KEY_STATE eKeyState);
void T_BTREMOTE_vKeyMenu(REMOTE_KEY_VIEW eView, U32 u32Option);
void T_BTREMOTE_vKeyMark(U32 u32Option);
// An assignment item ('SK01'..'SK94') and its value into the key slots; other keys are ignored.
void T_BTREMOTE_vSetSelected(FOURCHARID fcid, U32 u32Value);
// The check items of the "Wireless Remote" menus; the context is the choice's map index.
BOOLEAN T_BTREMOTE_bSelect(U32 u32Context);
BOOLEAN T_BTREMOTE_bIsSelected(U32 u32Context);
// The assignments' defaults: factory (priority 2, the remote's file deleted) or at start-up
// (priority 15, so stored assignments stay), then the slots rebuilt from the items.
void T_BTREMOTE_vSetDefaults(BOOLEAN bSetFactoryDefaults);
void T_BTREMOTE_vClearVisualConfirmation(void);

// Drawing of the layers INFO_BT_CONF_LAYER (the confirmation box, the sync dialog) and
// INFO_BT_REMOTE_LAYER (the full-screen data bar).
void T_BTREMOTE_vRenderMessageBox(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_BTREMOTE_vRenderSyncMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_BTREMOTE_vDrawRemoteInfoLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// The "Wireless Remote" menu: the assignment menus with the remote in normal operation, else
// only "Sync New Remote".
void T_BTREMOTE_vSetupAccessoryMenu(BOOLEAN bEnable);
void T_BTREMOTE_vSyncNewRemote(void);
void T_BTREMOTE_vHandleBtOpMode(BT_OP_MODE eBtOpMode);

// Writes 'IBTS' (an accessory scan runs) with bEnable at priority 2.
void T_BTREMOTE_vScanEnable(BOOLEAN bEnable);

// Starts the remote daemon (once): TRUE when it runs.
BOOLEAN T_BTREMOTE_bLaunchRemoteProcess(void);
// The reader thread of the daemon's event pipe (pFd points at its read end): parses the lines
// into the records above for mailbox 71 and writes 'IBRK', 'IBRB' (when they exist), 'SBR1'
// and 'SBR2'. It ends, logged, at the end of the pipe or on a read error.
void* T_BTREMOTE_pvRemoteProcessReadThread(void* pFd);
// One event line without its newline, as the reader handles it.
void T_BTREMOTE_vHandleEventLine(const char* pcLine);
