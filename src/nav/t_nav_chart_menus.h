// The in-house vector chart's settings menus under "QZ Chart": "Chart Objects" (three tabs),
// "Depth Highlights", "Depth/Contours" with the palettes and their quick item, and "Safe Depth".
// Each item edits the key of the main pane's preset 'SCCS' at the time of registration. The
// setup calls take TRUE to register and FALSE to remove; the settings reactions call
// T_NAV_CHART_MENUS_bHandleChange so that dependent items follow their controlling item.
// Runs in the navigation task, or in the menu task for a preset restore.
#pragma once

#include "g_icon.h"
#include "h_database.h"
#include "l_types.h"
#include "u_menu.h"

// 'SCSL' and the map source in use (T_NAV_u32GetMapSource).
enum : U32 {
  NAV_MAP_SOURCE_AUTO = 0, NAV_MAP_SOURCE_BUILT_IN = 1, NAV_MAP_SOURCE_VECTOR = 4, NAV_MAP_SOURCE_LAKE = 5,
  NAV_MAP_SOURCE_VENDOR = 6, NAV_MAP_SOURCE_BASEMAP = 7
};

void T_NAV_vSetupChartObjectsMenu(BOOLEAN bEnable);
void T_NAV_vSetupDepthHighlightMenus(BOOLEAN bEnable);
// Colour, minimum and maximum of highlight 1 to 4.
void T_NAV_vShowDepthHighlightMenus(U32 u32Highlight);
void T_NAV_vSetupDepthContourLinesMenus(BOOLEAN bEnable);
void T_NAV_vShowContourLinesMenus(void);
void T_NAV_vShowDepthPaletteMenus(void);
void T_NAV_vSetupSafeDepthMenus(BOOLEAN bEnable);

// Whether the items below the "Depth Highlights" selector are offered (set by the chart source).
void T_NAV_vSetDepthHighlightOn(BOOLEAN bOn);
BOOLEAN T_NAV_bDepthHighlightOn(void);

// The reaction to a change of a controlling item of these menus ('SDH0', and for the current
// preset 'SYA', 'SYG', 'SYM', 'SYW', 'SCL', 'SDt', 'SDS', 'SDY', 'SH1'..'SH4', 'SHP');
// FALSE for any other key.
BOOLEAN T_NAV_CHART_MENUS_bHandleChange(FOURCHARID id, U32 u32Value);
// A changed limit of a preset's depth-range pair ('SDx'n/'SDw'n contours, 'SDX'n/'SDW'n palette,
// 'SM'mn/'SX'mn highlight m): the partner is kept a slider step beyond it. FALSE for other keys.
BOOLEAN T_NAV_CHART_MENUS_bKeepRangeApart(FOURCHARID id, F32 fValue);

// Shared with the source-dependent menus: the shallow-water and highlight-1 items and their limits.
// The check mark and the depth slider of the shallow-water highlight share their text, not their table.
extern const ARRAY_OF_STRING_PTRS T_NAV_txtShallowWaterHighlight, T_NAV_txtShallowWaterDepth, T_NAV_txtHighlight1, T_NAV_txtHighlight1Min,
    T_NAV_txtHighlight1Max, T_NAV_txtDepthColorPalette, T_NAV_txtOff, T_NAV_txtOn;
extern const MENU_LIMITS T_NAV_aSafetyDepthLimits[];
extern const DB_TEXT_TABLE T_NAV_apOffOn[2];
extern const U32 T_NAV_au32ZeroOne[2];

// The highlight, contour and palette swatches and the declutter icon.
#include "g_art.h"

// Tests: the highlight switch back to its start.
void T_NAV_CHART_MENUS_vResetForTest(void);
