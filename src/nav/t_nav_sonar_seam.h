// Calls of the navigation task into the sonar chain above it: the sonar panes of the
// chart-plus-sonar split views, the transducer of the side-looking source and the element bits of
// a sonar element word. The sonar chain installs them at start-up (a static registration in its
// own library); until then a sonar pane draws nothing, no side-looking transducer is selected and
// no element is present and no pane has a sonar cursor.
#pragma once

#include "u_view.h"

typedef struct {
  DRAW_FUNCTION* pfnSonarSplit;               // 2-D sonar half
  DRAW_FUNCTION* pfnCircularFlasher;          // flasher half
  DRAW_FUNCTION* pfnSidescanSonarSplit;       // side-looking beside 2-D
  DRAW_FUNCTION* pfnDownScanvueSonarSplit;    // down-looking beside 2-D
  DRAW_FUNCTION* pfnVerticalScrollView;       // side-looking half
  DRAW_FUNCTION* pfnDownScanvueSplit;         // down-looking half
  DRAW_FUNCTION* pfnSidescanDownScanvueSplit; // side- and down-looking half
  DRAW_FUNCTION* pfnPPIDisplay;               // 360-degree sonar half
  U8 (*pfnCurrentSITransducer)(void);
  U32 (*pfnGetElementBit)(U32 u32Elements, U32 u32Source);  // sources 0 2-D, 1 DI, 2 SI, 3 360
  BOOLEAN (*pfnIsMyCursorView)(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);  // a sonar pane with its cursor
} NAV_SONAR_CALLS;

// The table stays the caller's; null takes it away, a null member keeps that call's least form.
void T_NAV_vRegisterSonarCalls(const NAV_SONAR_CALLS* pCalls);
// The calls in force, every member set.
NAV_SONAR_CALLS T_NAV_tSonarCalls(void);
