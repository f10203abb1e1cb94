// The menus of the side-looking (SI) and down-looking (DI) imaging windows: side shown, SI
// range and pane offsets, sensitivity, contrast and enhance, palettes and dynamic contrast, SI
// orientation, the super-user frequency adjustments and the digital-depth element.
#pragma once

#include "g_icon.h"
#include "l_types.h"
#include "u_menu.h"

void vMenuSideView(BOOLEAN bEnable);
void vMenuSideScanGrayscaleAdjustAllSideViews(BOOLEAN bEnable);
// The form follows the SI transducer 'YST3'; the offsets follow 'YSSR' (called again when it changes).
void vMenuSideScanRange(BOOLEAN bEnable);
void vMenuSideScanRangeOffset(BOOLEAN bEnable);
// The SI and DI palette, orientation and frequency items built for one transducer id.
void vMenuSideScanSettingsAll(BOOLEAN bEnable, U32 u32Transducer);
void vMenuSideScanSettingsNormal(BOOLEAN bEnable);
void vMenuSideScanSettingsCompact(BOOLEAN bEnable);
void vMenuSideScanSettingsHiDef(BOOLEAN bEnable);
void vMenuSideScanSettingsZorb(BOOLEAN bEnable);
void vMenuSideScanSettingsZorbXR(BOOLEAN bEnable);
void vMenuSideScanSettingsZorb500kHz(BOOLEAN bEnable);
void vMenuSideScanSettingsIntZorbXR(BOOLEAN bEnable);
void vMenuSideScanSettingsHWZorb(BOOLEAN bEnable);
void vMenuDISettings(BOOLEAN bEnable);
void vDigitalDepthSelectMenu(BOOLEAN bEnable);

// The tab of the super-user imaging adjustments.
extern const ARRAY_OF_STRING_PTRS S_TRANSDUCER_TEXT_SideView;

extern const ICON side_view, SI_enhance_icon;
extern const ICON SI_Palette_Thumbnail_1, SI_Palette_Thumbnail_2, SI_Palette_Thumbnail_3, SI_Palette_Thumbnail_4,
    SI_Palette_Thumbnail_5, SI_Palette_Thumbnail_6, SI_Palette_Thumbnail_7, SI_Palette_Thumbnail_8,
    SI_Palette_Thumbnail_9, SI_Palette_Thumbnail_10, SI_Palette_Thumbnail_11, SI_Palette_Thumbnail_12;
extern const ICON DI_Palette_Thumbnail_1, DI_Palette_Thumbnail_2, DI_Palette_Thumbnail_3, DI_Palette_Thumbnail_4,
    DI_Palette_Thumbnail_5, DI_Palette_Thumbnail_6, DI_Palette_Thumbnail_7, DI_Palette_Thumbnail_8,
    DI_Palette_Thumbnail_9, DI_Palette_Thumbnail_10, DI_Palette_Thumbnail_11, DI_Palette_Thumbnail_12;
