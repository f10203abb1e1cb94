// The anchors' commands as the power-key panel sees them, installed by the Bluetooth task. Until
// installed a command does nothing and no single anchor is connected.
#pragma once

#include "l_types.h"

typedef struct {
  void (*pfnDeploy)(void);
  void (*pfnPause)(void);
  void (*pfnRetract)(void);
  BOOLEAN (*pfnSingleConnected)(void);
} DISPLAY_VAREK_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_DISPLAY_SEAM_vSetVarekCalls(const DISPLAY_VAREK_CALLS* pCalls);
void T_DISPLAY_SEAM_vVarekDeploy(void);
void T_DISPLAY_SEAM_vVarekPause(void);
void T_DISPLAY_SEAM_vVarekRetract(void);
BOOLEAN T_DISPLAY_SEAM_bSingleVarekConnected(void);
