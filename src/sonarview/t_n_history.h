// The sonar views as other subsystems call them: the view predicates, the sonar palettes, the
// shown lower range, and the start of the sonar view model.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "u_wstring.h"
#include "u_view.h"

// View predicates. UNKNOWN_VIEW and UNKNOWN_SPLIT stand for the current view and pane.
BOOLEAN T_N_HISTORY_bIsMyCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIsSideImageView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIsDownImageView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIs2DZoomKeyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIs2DCheckKeyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit);
BOOLEAN T_N_HISTORY_bIsDownImageViewWithoutSplit(LAYER_ID eView);
BOOLEAN T_N_HISTORY_bIsSideImageViewWithoutSplit(LAYER_ID eView);
BOOLEAN T_N_HISTORY_bIs2DiewWithoutSplit(LAYER_ID eView);
BOOLEAN T_N_HISTORY_bInSideImageView(void);
BOOLEAN T_N_HISTORY_bInDownImageView(void);
// Wireless-probe data in that view (UNKNOWN_VIEW gives FALSE).
BOOLEAN T_N_HISTORY_bIsProbrixDataEnabled(LAYER_ID eView);
// For the current view: its split-position key and the pane of its imaging or 360 picture;
// both outputs are left alone in any other view.
void T_N_HISTORY_vGetCurrentViewInfo(U32* pu32Fcid, SPLIT_WINDOW_TYPE* peSplit);

// Palettes: the 2-D one ('SSPL') into colour entries 0..31, an imaging one into 200..231.
void T_N_HISTORY_vSet2DColorTable(U32 ePalette);
void T_N_HISTORY_vSetSonarColorTable(U32 u32Color, U32 u32Gamma);
// Rebuilds the side-looking (u32Table 0) or 360 (1) grey-scale tables.
BOOLEAN T_N_HISTORY_bCalculateSideScanvueGrayScaleTable(S32 s32Sensitivity, U8 u8Gamma, U8 u8Contrast, U32 u32Table);

// The lower range shown on the 2-D screen, in metres and in whole feet.
float T_N_HISTORY_fGetLowerRangeForDisplay(void);
U32 T_N_HISTORY_u32GetDisplayedLowerRangeInFeet(void);

// Title of the "Isolate Sweep Area" item of the 360 panes. The ping task and the sonar history
// both register and remove the item, and the menu task finds an item by its title table's
// address, so both use this one table.
extern const char* const Isolate_Sweep_Area[NUMBER_OF_LANGUAGES];

BOOLEAN T_N_HISTORY_bGetCompositeDIMode(void);
void T_N_HISTORY_vClearSIBuffer(void);
// Menu action "Reset Bottom Zoom".
void T_N_HISTORY_vResetBottomZoom(void);

// Sets up the beams, stores and history bitmaps (the sonar history task, at start).
void T_N_HISTORY_vInitSonarViewModel(void);
