// Inside the autopilot library only: the link state the link task's modules share, and their
// helpers. Only task 62 writes it; other tasks read single words through t_corvio.h.
#pragma once

#include "corviotypes.h"
#include "gmsg.h"
#include "h_database.h"
#include "l_types.h"
#include "u_corvio.h"

enum : U32 {
  NG_STOWED = 1, NG_DEPLOYING = 2, NG_DEPLOYED = 3, NG_STOWING = 4,
  KX_MT_VESPRIL = 3,
  CORVIO_STATUS_ANCHORIX_CANCEL = 6, CORVIO_STATUS_DISCONNECTED = 27,
  CORVIO_STATUS_NAVIGATION_CANCELLED = 32, CORVIO_STATUS_MOTOR_STATE = 35,
  STATE_SIMULATION_CORVIO = 4, STATE_POINT_OF_SALE_CORVIO = 6,
};

typedef struct {
  BOOLEAN bServiceRegistered;
  U32 u32RegisteredIP;           // octet order, as the interface gives it
  GMSG_ADDRESS sCorvioAddress;   // the motor's address and the port it registered
  BOOLEAN bHaveCorvioAddress;    // a motor has registered since the start
  U32 u32AuthenticatedAddress;   // the address the motor's authentication came from; 0 none yet
  BOOLEAN bStartUp, bUnitFound, bPreviouslyFound, bFirstTimeFound, bSimulatedCorvio;
  U32 u32TimeoutCounter;
  BOOLEAN bCorvioCompassData;
  U32 u32HeadingTimeout;
  BOOLEAN bNavEnabled, bNavAllowed, bNavSyncRequested, bInCmdLockout, bInPropLockout;
  U32 eMotorType, eMotorState, u32SupportedFeatures, u32CorvioVersion;
  BOOLEAN bCorvioGpsSharing;
  U32 eCorvioGpsPriority;
  U16 u16CorvioSwVersion, u16RemoteSwVersion;
  U32 u32SystemState, eArrivalMode;
  BOOLEAN bAutoPropOn, bCruiseControlActive;
  U32 u32CruiseControlTargetSpeed;  // tenths of a mile per hour
  U8 u8PropThrust;
  S32 s32MotorHeading;
  BOOLEAN bCursorActive, bMarkAnchorixMenu, bRegisterBackTrack, bBacktrackAllowed;
  U32 u32GpsFix;
  U32 u32TrimPos, u32TrimBeforeStow, u32AllUpTrimPos, u32LockoutTrimPos;
  U32 u32SimStateTicks;
  U32 u32DroppedStrangers;  // messages refused from other hosts (the log line is thinned)
  BOOLEAN bRegistering;      // a motor registered and is not yet found: no other may register
} CORVIO_LINK;

CORVIO_LINK* T_CORVIO_pLink(void);

// Writes an item without hearing it back as a change (the float form only for a followed item:
// its registration is taken off around the write and put back).
void T_CORVIO_vWriteOwnU32(FOURCHARID key, U32 value);
void T_CORVIO_vWriteOwnFloat(FOURCHARID key, F32 value);
// A reply to a received request: to its sender, with its token (nothing with the simulated motor).
void T_CORVIO_vReply(const GMSG_INFO* pRequest, GMSG_ID_TYPE eMsgID, const G_DATA_TYPE* pDataType, void* pMsg);
// The sender of a received message: the address its connection really comes from (when known)
// with the port its header names.
GMSG_ADDRESS T_CORVIO_sSenderOf(const GMSG_INFO* pMsgInfo);
// The "Corvio Settings" menu with its selectors, and the removal of "Auto upload Data".
void T_CORVIO_vRegisterSettingsMenu(void);
// The one title table of "Corvio Settings" (the menu task knows a sub-menu by its table).
DB_TEXT_TABLE T_CORVIO_pSettingsMenuName(void);
// "Arrival Mode" in "Corvio Settings" again, by 'STIF' and 'SANT' (t_corvio_menus.cpp).
void T_CORVIO_vRegisterArrivalMode(void);
void T_CORVIO_vRemoveAutoUploadMenu(void);
// "Corvio Navigation" and "Corvio Settings" off the menus again, by the tables they were registered
// with (a factory reset of a unit whose motor is gone).
void T_CORVIO_vUnregisterSettingsMenu(void);
// The network GPS source entry "Corvio Link".
void T_CORVIO_vAddGpsSource(void);
// 'IPPL' from the two lockouts, and the navigation check.
void T_CORVIO_vApplyLockouts(void);
// What a command from the motor (or the simulated motor's own) does on the unit: skip a route
// point, end an upload, the route-end choice, the next point of a route built by the motor, the
// recording question. No acknowledgement.
void T_CORVIO_vMotorCommand(const GMSG_CORVIO_CMD* pCmd);
// The propeller on or off, and the thrust (0 to 20, also kept as the link's thrust), as commands.
void T_CORVIO_vSetPropState(BOOLEAN bOn);
void T_CORVIO_vSetPropThrust(U8 u8Thrust);

// Settings changes (t_corvio_settings.cpp).
void T_CORVIO_vHandleNewData(FOURCHARID key, DB_DATA_TYPE value);
// The followed items registered at start.
void T_CORVIO_vRegisterFollowedItems(void);
// The multi-item block of a preset, delete or upload (autopilot task); setting one releases the
// one before.
KX_MULTIPOINT_DATA* T_CORVIO_pMultiPointData(void);
void T_CORVIO_vSetMultiPointData(KX_MULTIPOINT_DATA* p);
// The record's items not yet handled deleted from the unit's store, nothing sent to the motor.
void T_CORVIO_vDeleteMultipleHere(KX_MULTIPOINT_DATA* d);
