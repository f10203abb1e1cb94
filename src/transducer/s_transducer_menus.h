// The sonar menu registrars: each registers one group of sonar menu items with the menu task
// (TRUE) or removes the same group (FALSE). They only send mail and never wait; the form of an
// item (ice mode, super-user menus, transducer ids) is read when it is registered. Also the
// window lists the per-view (Swiftel) items are placed in. The tabs are the menu task's own
// tables (u_menu.h): it finds a tab by the address of its name.
#pragma once

#include "l_types.h"
#include "u_menu.h"
#include "u_view.h"

enum { NUM_2D_VIEWS = 26, NUM_SIDE_VIEWS = 11, NUM_DOWN_VIEWS = 11 };
extern const VIEW_AND_SPLIT All2DViews[NUM_2D_VIEWS];
extern const VIEW_AND_SPLIT AllSideViews[NUM_SIDE_VIEWS];
extern const VIEW_AND_SPLIT AllDownScanvueViews[NUM_DOWN_VIEWS];

extern const ARRAY_OF_STRING_PTRS& S_TRANSDUCER_TEXT_Sonar;  // the menu task's "Sonar" tab

void vMenuDownScanvueBeamWidth(BOOLEAN bEnable);
void vMenuDisplaySpectrumSelect(BOOLEAN bEnable);
void vMenuColorIntensityBar(BOOLEAN bEnable);
void vMenuZoomWidthWindow(BOOLEAN bEnable);
void vMenuFishId(BOOLEAN bEnable);
void vMenuMaxDI(BOOLEAN bEnable);
void vMenuNoiseFilter(BOOLEAN bEnable);
void vMenuFrequencyLabel(BOOLEAN bEnable);
void vMenuDebugDepthLine(BOOLEAN bEnable);
void vMenuTemperatureOverlay(BOOLEAN bEnable);
void vMenuWaterType(BOOLEAN bEnable);
void vMenuDepthLines(BOOLEAN bEnable);
void vMenuImagingAutoPingOff(BOOLEAN bEnable);
void vMenuFishSensitivity(BOOLEAN bEnable);
void vMenuLFFrequency(BOOLEAN bEnable);
void vMenu200kHzFrequency(BOOLEAN bEnable);
void vMenuDepthOffset(BOOLEAN bEnable);
void vMenuDepthAlarm(BOOLEAN bEnable);
void vMenuFishAlarm(BOOLEAN bEnable);
void vMenuSuperUserExtras(BOOLEAN bEnable);
void vMenuBottomView(BOOLEAN bEnable);
void vMenuSonarSimplified(BOOLEAN bEnable);
void vMenuInterferenceRejection(BOOLEAN bEnable);
void vMenuConeAngleSelect(BOOLEAN bEnable);
void vMenuFloorholdZoom(BOOLEAN bEnable);
void vMenu2DSonarColors(BOOLEAN bEnable);
void vMenuRTSWindow(BOOLEAN bEnable);
void vMenuSurfaceClutter(BOOLEAN bEnable);
void vMenuChartSpeed(BOOLEAN bEnable);
void vMenuSensitivity(BOOLEAN bEnable);
void vHandlResetBottomAndShowCursorMenu(BOOLEAN bEnable);
void vMenuSonarFlasherZoom(BOOLEAN bEnable);

// Item icons and palette thumbnails of the sonar menus.
extern const ICON Off_icon, LRMSfish_icon, LRMfish_icon, LRfish_icon, Floorhold_icon, sonarcolorpalette_icon,
    CSpd_icon, Sens_icon;
extern const ICON TwoD_Palette_Thumbnail_1, TwoD_Palette_Thumbnail_2, TwoD_Palette_Thumbnail_3,
    TwoD_Palette_Thumbnail_4, TwoD_Palette_Thumbnail_5, TwoD_Palette_Thumbnail_6, TwoD_Palette_Thumbnail_7,
    TwoD_Palette_Thumbnail_8, TwoD_Palette_Thumbnail_9, TwoD_Palette_Thumbnail_10, TwoD_Palette_Thumbnail_11,
    TwoD_Palette_Thumbnail_12, TwoD_Palette_Thumbnail_13, TwoD_Palette_Thumbnail_14, TwoD_Palette_Thumbnail_15,
    TwoD_Palette_Thumbnail_16, TwoD_Palette_Thumbnail_17, TwoD_Palette_Thumbnail_18, TwoD_Palette_Thumbnail_19;
extern const ICON Flasher_Palette_Thumbnail_1, Flasher_Palette_Thumbnail_2, Flasher_Palette_Thumbnail_3;
