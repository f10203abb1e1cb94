// The menus of the rotating 360-degree sweep transducer: the hot items of every window that
// shows the sweep, the deploy and retract actions, the "Accessories" sub-menu of the 360
// settings and the motor test items.
#pragma once

#include "l_types.h"
#include "s_transducer_menus.h"

// Registers the items while a 360 transducer id ('YST4') is set, whatever bEnable says.
void vMenuPPIDisplay(BOOLEAN bEnable);
void vMenuPPIScanGrayscaleAdjust(BOOLEAN bEnable, MENU_PRIORITY eMenu, LAYER_ID eLayerId, SPLIT_WINDOW_TYPE eSplit);
void vMenuSweepingSonarSettings(BOOLEAN bEnable);
// The bow-mounted pod's offset in place of the deploy items (bEnable is not used).
void vMenuBowMounted360Offset(BOOLEAN bEnable);
void S_MSS_vMotorTestMenus(void);
void S_TRANSDUCER_vMenuPPINonPlaybackItems(BOOLEAN bEnable);

extern const ICON UpDepthRange_icon, n360Speed_icon, Display_icon;
extern const ICON Palette_Thumbnail_1_360, Palette_Thumbnail_2_360, Palette_Thumbnail_3_360, Palette_Thumbnail_4_360,
    Palette_Thumbnail_5_360, Palette_Thumbnail_6_360, Palette_Thumbnail_7_360, Palette_Thumbnail_8_360,
    Palette_Thumbnail_9_360, Palette_Thumbnail_10_360, Palette_Thumbnail_11_360, Palette_Thumbnail_12_360;
