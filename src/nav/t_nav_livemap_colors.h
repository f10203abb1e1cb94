// Colours and text of the live depth map: the lookup tables the depth blit reads per pixel,
// the colour bar in the corner of a chart pane and the depth labels of the label grid.
#pragma once

#include "g_icon.h"
#include "t_nav_livemap_nbr.h"
#include "t_nav_view.h"

// The depth map's colours as the blits read them: the map's opacity in 256ths (0..256), the
// RGB565 of each entry and its components already multiplied by the entry's own alpha.
typedef struct {
  U16 u16Transparency;
  COLOR aLookup[DPL_PALETTE_SIZE];
  U8 aRed[DPL_PALETTE_SIZE], aGreen[DPL_PALETTE_SIZE], aBlue[DPL_PALETTE_SIZE];
} DPL_NEON_TABLES;

// Once a frame, before the depth blit. A count outside 1..31 is taken as 32; entries past it
// keep their RGB565 and draw no component.
void T_NAV_vUpdateDPLNeonColorPaletteVector(const Union_CLR* pDPLPalette, S32 s32ValidColorNum);
const DPL_NEON_TABLES* T_NAV_pDPLNeonTables(void);

// The colour bar of a pane (its bitmap is pNVI->pBitmap), in the view task.
void T_NAV_vRenderDPLColorBar(NAV_VIEW_INFO* pNVI, S32 bRightPane);
// The grid's depth labels, upright, thinned by dScale (screen pixels per 1024-grid cell).
void T_NAV_vRenderDPLLabel(NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, DPL_OVERLAY* pDplOverlay, S32 ChartRelativeCenterX,
                           S32 ChartRelativeCenterY, S32 s32ScreenClipXLeft, S32 s32ScreenClipYBottom,
                           S32 s32ScreenClipWidth, S32 s32ScreenClipHeight, double dScale);

// The bar pictures of the hardness and vegetation palettes 1..6 and 1..7.
extern const ICON* const g_DPL_Hardness_Palette[6];
extern const ICON* const g_DPL_Vegetaion_Palette[7];
// The bar picture of a kind (1 depth, 2 hardness, 3 vegetation) for the current palettes; a
// palette without a picture, or another kind, shows Depthora_Range_ColorBar.
const ICON* T_NAV_pDPLColorBarPicture(U32 u32Kind);
