// The two anchor generations' control profiles (u_anchor_control_profile.h for the newer,
// u_varek_control_profile.h for the older) and message layers (u_bluetooth_anchor.h,
// u_bluetooth_varek.h), each as one table of the calls they share: a caller chooses the
// generation once and calls through its table.
#pragma once

#include "anchortypes.h"

typedef struct {
  void (*vInit)(const char* cAddr, int iSocket, int iPort);
  varekAddress* (*pGetAddress)(void);
  int (*nGetSocket)(void);
  U16 (*u16GetControllerVersion)(void);
  void (*vCheckConnection)(void);
  void (*vStartSwUpdate)(int iFileSize);
  void (*vReInitSettings)(void);
  void (*vSetSoftwareVersion)(int nSoftwareVersion);
  char* (*pGetLeftName)(void);
  char* (*pGetRightName)(void);
  BOOLEAN (*bGetDeviceInfo)(void);
  BOOLEAN (*bSetMode)(varekModeType eMode);
  BOOLEAN (*bSetLeds)(varekLedType eLedType, varekIntensityType eLedIntensity);
  BOOLEAN (*bSetAccessoryPower)(varekTargetType eTarget, varekPowerType eAccessoryPower);
  BOOLEAN (*bDeploy)(varekTargetType eTarget);
  BOOLEAN (*bRetract)(varekTargetType eTarget);
  BOOLEAN (*bPause)(varekTargetType eTarget);
  BOOLEAN (*bSetManualMode)(varekTargetType eTarget, BOOLEAN bEnable);
  BOOLEAN (*bReverseDesignation)(void);
  BOOLEAN (*bForgetDevice)(BD_ADDR_t tBdMacAddress);
  // the message layer: where a received text ends, the text read and carried out, the link's
  // port closed, the tick
  BOOLEAN (*bCompleteMessage)(const U8* pu8Data, int nDataSize, int* pnStartIndex, int* pnMessageSize);
  int (*nParseMessage)(const varekAddress* pSrcAddress, const U8* pu8Data, int nDataSize, varekMessage* pMsg);
  int (*nExecuteMessage)(varekMessage* pMsg);
  int (*nDisconnectPort)(const varekAddress* pDestAddress, int nPort, varekDeviceInfoCallback pfCallback, void* pParam);
  void (*vTimerTick)(void);
} ANCHOR_PROFILE_CALLS;

// The one test of the generation: ANCHOR_SKARVO is the newer, any other (ANCHOR_VAREK, an
// unknown or unreadable 'SATL') the older.
bool U_ANCHOR_PROFILES_bNewer(U32 u32Generation);
// The same of the generation fitted ('SATL').
bool U_ANCHOR_PROFILES_bNewerFitted(void);
// The generation's table, and the fitted generation's.
const ANCHOR_PROFILE_CALLS& U_ANCHOR_PROFILES_rFor(U32 u32Generation);
const ANCHOR_PROFILE_CALLS& U_ANCHOR_PROFILES_rFitted(void);
