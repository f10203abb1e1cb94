// What the remote task's thread and its reader thread share.
#pragma once

#include <atomic>

#include "l_types.h"
#include "t_btremote.h"
#include "u_view.h"

namespace btremote {

// Set by the task: no button records are mailed while either holds.
extern std::atomic<bool> g_bPollingTestMode;
extern std::atomic<bool> g_bSyncComplete;
// Consecutive "battery: error" lines; the task resets it when the test mode goes on.
extern std::atomic<S32> g_s32PollingRetryCount;

// The read end of the daemon's event pipe (-1 before it started), for the reader thread.
const int* piDaemonEvents(void);
// Writes one command ("pair", "scan", "noscan", "poll", "notify", "quit") to the daemon; nothing
// when it did not start.
void vSendCommand(const char* pcCommand);

// The task's state. The task thread owns it; the view task reads the data-bar words and the
// menu task the mirrors the check callbacks need (single words).
struct RemoteTask {
  BT_OP_MODE eBtOpMode = BT_OP_MODE_NOT_PRESENT;
  bool bRemoteConnected = false;
  REMOTE_KEY eKey = REMOTE_KEY_NONE;
  REMOTE_KEY eLastKey = REMOTE_KEY_NONE;
  U32 u32KeyPressTimestamp = 0;
  bool bLastKeyPressAndHold = false;
  bool bDoubleKeyPress = false;
  std::atomic<bool> bDataBarDisplayOn{false};
  std::atomic<U32> u32DataBarPage{1};
  std::atomic<U32> u32BatteryStatus{0};
  bool bSyncMessage = false;
  bool bScanEnabled = false;
  bool bDongleConnectedMenuSetup = false;
  bool bRemotePairedMenuSetup = false;
  // Mirrors of other subsystems' items.
  LAYER_ID eCurrentView = NO_VIEW_PRIORITY;
  SPLIT_WINDOW_TYPE eActiveSplit = SPLIT_RIGHT_WINDOW;
  bool bInIceMode = false;
  bool bBowMounted = false;
  U32 u32Deployed = 0;  // the 360 state 'YMSS'
  U32 u32Current2DTransducer = 0, u32CurrentDITransducer = 0, u32CurrentSITransducer = 0;
  bool bChirpOn = false, bImagingDIChirpOn = false, bImagingSIChirpOn = false;
  U32 u32ChartSource = 0;  // 'IPCS'
  bool bSummitCardEnabled = false;
  bool bCorvioConnected = false, bCorvioEverConnected = false;
  bool bRadarTransmitting = false, bRadarTimedTransmitting = false;
  bool bIsKorvanRadar = false, bIsQarvelRadar = false;
};
extern RemoteTask g_remote;

// The timers of the task: the button timer (1000 ms, not restarted while it runs) and the
// confirmation timer (2000 ms, restarted).
void vStartTimer(SEMA nSema);
void vCancelTimer(SEMA nSema);
// The data bar off (layer and captured keys gone) when it is shown.
void vHideDataBar(void);
// The keys the data bar and the sync dialog take for mailbox 71, and their release.
void vCaptureKeys(void);
void vReleaseKeys(void);

// The assignment items in the order the defaults are written, and each one's default.
struct Assignment {
  FOURCHARID fcid;
  U32 u32Default;
  U32 u32FirstEntry;  // first index of its run in the menu map
  U32 u32Count;       // length of the run
};
const Assignment* pAssignment(FOURCHARID fcid);
// The key of the "SI Side" action, by the view and the split in focus.
void vChooseSiSideKey(void);
// Rebuilds the slots from one item's stored value (a value outside its run becomes the
// item's default, logged) and marks its choice in the menu map.
void vApplyStored(FOURCHARID fcid);
// Moves an item whose stored value names a withheld choice to `to` (as a pick in the menu).
void vReplaceChoice(FOURCHARID fcid, U32 from, U32 to);
// Loads the radar kind and its timed-transmit state from the model code 'SRMC'.
void vLoadRadarKind(void);

// The 2-D display-frequency, ice CHIRP IR and cone-angle entries follow the transducer.
void vUpdateSonarTables(void);
// Name of action `pos` of a view's Menu table (the texts of the menus follow the tables).
DB_TEXT_TABLE pMenuActionName(REMOTE_KEY_VIEW eView, U32 pos, bool bIce);

// Per-view menus (TRUE registers, FALSE unregisters).
void vSetupSonar2DMenu(BOOLEAN bEnable);
void vSetupSonarDIMenu(BOOLEAN bEnable);
void vSetupSonarSIMenu(BOOLEAN bEnable);
void vSetupSonar360Menu(BOOLEAN bEnable);
void vSetupChartVeltraneMenu(BOOLEAN bEnable);
void vSetupChartVavudizizMenu(BOOLEAN bEnable);
void vSetupRadarMenu(BOOLEAN bEnable);
void vSetupOptionsMenu(BOOLEAN bEnable);

// ---- key actions

// Choice kinds: the centred control registered for an action no menu item offers.
enum {
  MENU_CHOICES_NONE = 0, MENU_CHOICES_BOOLEAN = 1, MENU_CHOICES_360DEPLOY = 2, MENU_CHOICES_CHART_SUMMIT = 3,
  MENU_CHOICES_360RANGE = 4, MENU_CHOICES_CONTRAST = 5, MENU_CHOICES_SHARPNESS = 6, MENU_CHOICES_CONTOUR = 7,
  MENU_CHOICES_NOISEFILTER = 8, MENU_CHOICES_WPT_PROXIMITY_FLAG = 9, MENU_CHOICES_SISIDE = 10,
  MENU_CHOICES_DICOLOR = 11, MENU_CHOICES_DIFREQ = 12, MENU_CHOICES_SIFREQ = 13, MENU_CHOICES_CHART_SPEED = 14,
  MENU_CHOICES_360DISPLAY = 15, MENU_CHOICES_RADAR_GAIN = 16, MENU_CHOICES_RADAR_COLORS = 17,
  MENU_CHOICES_RADAR_RANGE = 18
};

enum { REMOTE_MENU_MAP_SIZE = 167 };

// Deleted when a new remote is synced and when the assignments are reset.
#define REMOTE_CONFIG_FILE "/usr/korvel/bluetooth.cfg"

}  // namespace btremote

// One assignable action: a function (bAction) or a setting stepped through the menu task
// (fcid; a setting without one is not supported on this unit).
typedef struct {
  BOOLEAN bAction;
  void (*pfn)(void);
  FOURCHARID fcid;
  VISUAL_CONFIRMATION_TYPE eConf;
  DB_TEXT_TABLE pString;              // the action's name, also the menu item it drives
  DB_TEXT_TABLE pLocationMenuString;  // the menu tab the menu task finds the item in
  U32 u32AddMenuIndex;                // choice kind
} REMOTE_KEY_ACTION;

// Registers the centred control of the action's choice kind.
void T_BTREMOTE_vAddUnhandledMenu(REMOTE_KEY_ACTION* pAction, BOOLEAN bDisplayMenu, BOOLEAN bLoopValues);

namespace btremote {

struct ActionTable {
  REMOTE_KEY_ACTION* p = nullptr;
  U32 n = 0;
};

namespace tables {
ActionTable Sonar2DPlusMinus();
ActionTable Sonar2DMenu();
ActionTable IceSonar2DPlusMinus();
ActionTable IceFlasherPlusMinus();
ActionTable IceSonar2DMenu();
ActionTable IceFlasherMenu();
ActionTable SonarDIPlusMinus();
ActionTable SonarDIMenu();
ActionTable SonarSIPlusMinus();
ActionTable SonarSIMenu();
ActionTable Sonar360PlusMinus();
ActionTable Sonar360Menu();
ActionTable Sonar360BowMountMenu();
ActionTable ChartVelPlusMinus();
ActionTable ChartVelMenu();
ActionTable ChartNavPlusMinus();
ActionTable ChartNavMenu();
ActionTable RadarPlusMinus();
ActionTable RadarChirpPlusMinus();
ActionTable RadarMenu();
ActionTable RadarChirpMenu();
ActionTable MarkHold();
ActionTable IceMark();
ActionTable IceMarkHold();
}  // namespace tables

// The table of the view's keys (none: the view has no actions, as a radar of unknown kind).
ActionTable tPlusMinus(REMOTE_KEY_VIEW eView);
ActionTable tMenu(REMOTE_KEY_VIEW eView);
ActionTable tMarkHold(void);
// Word u32Word of the view's slot row.
U32 u32Slot(REMOTE_KEY_VIEW eView, U32 u32Word);
enum { SLOT_ICE_MARK = 0, SLOT_PLUS_MINUS = 2, SLOT_MENU = 3, SLOT_MARK_HOLD = 7, SLOT_MENU_HOLD = 10 };
// A centred control or a box is on screen.
bool bConfirmationShown(void);
// The "Remote Syncing is Complete" box.
void vDrawSyncComplete(BITMAP* pBitmap);

// The action functions of the tables.
void vMOB(void);
void vCircleAtVessel(void);
void vRadarTransmission(void);
void vRadarTimedTransmission(void);
void vSonarZoom(void);
void vChartZoom(void);
void vPowerOff(void);
void v360DeployRetract(void);
void vWaypoint(void);
void vDepthoraLive(void);
void vAnchorix(void);
void vToggleRecording(void);
void vChartDeclutter(void);

// The task as before its start (tests): timers stopped, confirmation cleared, menus forgotten.
void vResetForTest(void);
void vForgetMenus(void);

// All buttons up again, as at start (the reader's own record of the last "buttons" line).
void vResetReaderState(void);

}  // namespace btremote
