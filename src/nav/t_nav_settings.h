// The navigation task's reactions to the settings it follows: the copies its drawing needs (live
// depth-map overlay, depth unit, system state, ice mode), the chart keys and cursor as the view
// changes, the combination views as sonar sources change, and the system-state changes.
#pragma once

#include "h_database.h"

// The copies kept here, read by the drawing code without a lock; transparencies are stored as
// opacities (100 - the menu's percentage).
typedef struct {
  U32 u32DPLColorPalette, u32DPLHighLightDepthColor, u32DPLShallowDepthColor, u32DPLContourColor;
  BOOLEAN bDPLDepthShading;
  U32 u32DPLTransparency;
  F32 fDPLMinRange, fDPLMaxRange;
  U32 u32DPLContourIntervalIndex;
  U32 u32DPLUseShoreLine;
  U32 u32DPLColorBar;
  BOOLEAN bDPLContourLinesOn, bBottomLayer, bDepthoraShowBoundaryMain, bDepthoraShowBoundaryRight;
  U32 u32BTBHColorPalette, u32BTBHMinRange, u32BTBHMaxRange, u32BTBHTransparency;
  U32 u32BTVegColorPalette, u32BTVegMinRange, u32BTVegMaxRange, u32BTVegTransparency;
  U32 u32BottomGain, u32TKDepthColors, u32TKContourIntervalIndex;
  U32 u32DPLRightPaneColorBar, u32DPLRightPaneContourColor;
  BOOLEAN bDPLRightPaneDepthShading, bDPLRightPaneContourLinesOn, bShowDPLRightPaneData, bRighPaneBottomLayer;
  U32 u32DPLRightPaneTransparency, u32DPLRightPaneContourIntervalIndex;
  U32 u32BTRightPaneBHTransparency, u32BTRightPaneVegTransparency;
  BOOLEAN bDPLSettingUpdated;  // the live map must be rebuilt
  U32 u32CurrentDepthUnit, u32CurrentLanguage, eCurrentMenu, eCurrentState, eLastState;
  BOOLEAN bHeadingLine, bCorvioVer3, bWaterOfsetCheck, bKeysRegistered;
  U32 u32ElementsLPM, u32ElementsNPM;  // 'ELPM', 'ENPM'
  F32 fTKWaterLevelOffset;
} NAV_SETTINGS;

// Runs in the navigation task on CMD_ID_NEW_DATA (the caller frees the mail). A key it does not
// follow, or a value outside what the key can hold, changes nothing.
void T_NAV_vHandleNewData(const MESSAGE_NEW_DATA* pMessage);
const NAV_SETTINGS* T_NAV_pSettings(void);
// The live map's copies taken from the stored items at start: a mail brings only a change.
void T_NAV_SETTINGS_vLoadLiveMap(void);
// The live map's change mark: set by the live-map menus and actions, cleared by the overlay.
void T_NAV_SETTINGS_vSetDPLSettingUpdated(BOOLEAN bUpdated);
// Tests: every copy back to its start value; and the message box and the keyboard's cursor-key
// mode replaced by recorders (null: the real ones again).
void T_NAV_SETTINGS_vResetForTest(void);
typedef void (*NAV_BASIC_MESSAGE_FN)(const char* pStatement, U32 u32Seconds);
typedef void (*NAV_CURSOR_MODE_FN)(U32 u32Mode);
void T_NAV_SETTINGS_vSetOutputsForTest(NAV_BASIC_MESSAGE_FN pfnMessage, NAV_CURSOR_MODE_FN pfnCursorMode);
