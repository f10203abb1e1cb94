// The two anchor generations' control profiles (u_anchor_control_profile.h for the newer,
// u_varek_control_profile.h for the older), each as one table of the calls they share: a caller
// chooses the generation once and calls through its table.
#pragma once

#include "anchortypes.h"

typedef struct {
  void (*vCheckConnection)(void);
  void (*vStartSwUpdate)(int iFileSize);
  void (*vReInitSettings)(void);
  void (*vSetSoftwareVersion)(int nSoftwareVersion);
  char* (*pGetLeftName)(void);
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
} ANCHOR_PROFILE_CALLS;

// The newer generation's table for ANCHOR_SKARVO, the older one's for any other generation (as
// the rest of the unit treats an unknown one).
const ANCHOR_PROFILE_CALLS& U_ANCHOR_PROFILES_rFor(U32 u32Generation);
