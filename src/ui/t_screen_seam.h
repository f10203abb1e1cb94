// Calls of the screen tasks into the subsystems above them: the readouts (data boxes), the
// sonar chain and the sonar views. Each of those installs its call here at start-up (a static
// registration in its own library); until it is installed the call answers as if its
// subsystem were absent: no data-box column, no transducer, no side imaging view.
#pragma once

#include "l_types.h"
#include "u_wstring.h"

typedef U32 (*SCREEN_ORIGIN_FN)(void);
typedef BOOLEAN (*SCREEN_QUERY_FN)(void);
typedef void (*SCREEN_ACTION_FN)(void);
typedef const ARRAY_OF_STRING_PTRS* (*SCREEN_NAME_FN)(U32 u32Id);

// Readouts: the left edge of the screen's free area, right of the data boxes (0: none shown).
void T_SCREEN_SEAM_vSetReadoutOrigin(SCREEN_ORIGIN_FN pfnXOrigin);
U32 T_SCREEN_SEAM_u32ReadoutOrigin(void);

// Sonar chain: whether a transducer answers, and the start of the sonar devices with the
// first drawing of the start-up screen.
void T_SCREEN_SEAM_vSetSonar(SCREEN_QUERY_FN pfnTransducerConnected, SCREEN_ACTION_FN pfnStartDevices);
BOOLEAN T_SCREEN_SEAM_bTransducerConnected(void);
void T_SCREEN_SEAM_vStartSonarDevices(void);

// Sonar views: TRUE when the current view shows side imaging.
void T_SCREEN_SEAM_vSetSideImageView(SCREEN_QUERY_FN pfnInSideImageView);
BOOLEAN T_SCREEN_SEAM_bInSideImageView(void);

// Chart front end: the point-of-sale demonstration map mode ('IPCG'). Until the chart library
// installs its call, 'IPCG' is written here: the value only in the shop state, else FALSE.
typedef void (*SCREEN_POS_MODE_FN)(BOOLEAN bPOSMode);
void T_SCREEN_SEAM_vSetPOSMode(SCREEN_POS_MODE_FN pfnSetPOSMode);
void T_SCREEN_SEAM_vChartPOSMode(BOOLEAN bPOSMode);

// Transducer catalogue: the name table of a transducer id, null for an id it does not know.
void T_SCREEN_SEAM_vSetTransducerNames(SCREEN_NAME_FN pfnName);
const ARRAY_OF_STRING_PTRS* T_SCREEN_SEAM_pasTransducerName(U32 u32Id);
