// Switching the sonar menus and views as sets by transducer and sonar source: six constant
// event tables map a transducer id (and, for the combined views, a set of sonar sources) to
// the registrars that add or remove one group of menu items or view layers, and the enable
// operations walk them. Also the "Sonar" tab, the Swiftel menus of the sonar views, the
// transducer selection menu, the digital-depth and DI-pings cross-checks and the
// "360 Pinging" hot menus. No task and no lock: everything runs in the caller's task (the
// sonar history task) and reaches the menu and view tasks by mail.
#pragma once

#include "l_types.h"

// A registrar: TRUE registers its group, FALSE removes it.
typedef void (*PVFUNC)(BOOLEAN bEnable);

typedef struct {
  U8 u8TransducerId;  // or TRANSDUCER_ANY
  PVFUNC pvfEnableDisable;
} TRANSDUCER_EVENT;

typedef struct {
  U8 u8TransducerId;  // or TRANSDUCER_ANY
  U32 u32SonarSources;  // sources that must all be present; 0xFFFFFFFF: all four
  PVFUNC pvfEnableDisable;
} SONAR_SOURCE_EVENT;

void S_TRANSDUCER_vEnable(BOOLEAN bTransducerConnected);
void S_TRANSDUCER_v2DEnable(U32 u32Transducer);
// u32Source SONAR_SOURCE_DI or SONAR_SOURCE_SI; SONAR_SOURCE_2D enables the any-transducer
// composite rows only.
void S_TRANSDUCER_vImagingEnable(U32 u32Transducer, U32 u32Source);
void S_TRANSDUCER_v360ScanvueEnable(U32 u32Transducer);
void S_TRANSDUCER_vCompositeEnable(U32 u32Transducer, U32 u32SonarSources);
void S_TRANSDUCER_vComposite360Enable(U32 u32Transducer, U32 u32SonarSources);
void S_TRANSDUCER_vCrossCheckDigitalDepthSource(U32 u32DIPings);
void S_TRANSDUCER_vCrossCheckDIPingsSource(U32 u32DigitalDepthSource);
void S_TRANSDUCER_vRegisterZorb360PingMenuSI(U32 u32Transducer);
void S_TRANSDUCER_vRegisterZorb360PingMenuPPI(U32 u32Transducer);
void vTransducerSelectMenu(BOOLEAN bEnable);
void vDIPingsMenu(BOOLEAN bEnable);

// Tests only: every registrar call of the enable operations goes to pfnHook instead (null:
// the registrars are called).
void S_TRANSDUCER_vSetRegistrarHookForTest(void (*pfnHook)(PVFUNC pvf, BOOLEAN bEnable));
