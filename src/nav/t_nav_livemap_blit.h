// Rotated raster blits of the live depth map onto a chart image: each rotates a one-byte raster
// about a centre, clips it to a screen rectangle, looks each cell up in a colour table, drops
// the transparent value and blends the rest into the RGB565 destination. 16.16 fixed point in
// the pixel loops; no lock: the caller owns the bitmap and the rasters for the call.
#pragma once

#include "g_image.h"
#include "t_nav_livemap_nbr.h"

// The depth raster (colour indexes) with the colour tables of T_NAV_vUpdateDPLNeonColorPaletteVector.
// Rotation 0.001 rad or less samples the nearest cell, otherwise bilinear.
void vPutRotatedDPL_V2(BITMAP* pDest, const IMAGE32* pImage32, double dRotateAngle, S32 s32ScreenClipXLeft,
                       S32 s32ScreenClipYBottom, S32 s32ScreenClipWidth, S32 s32ScreenClipHeight,
                       const DPL_OVERLAY* pDplOverlay);
// The bottom-hardness or vegetation raster (raw values), scaled by the overlay's dScale;
// bilinear only while the raster is magnified.
void vPutRotatedBT(BITMAP* pDest, const IMAGE32* pImage32, double dRotateAngle, S32 s32ScreenClipXLeft,
                   S32 s32ScreenClipYBottom, S32 s32ScreenClipWidth, S32 s32ScreenClipHeight,
                   const BT_OVERLAY* pBtOverlay);
// The older depth blit: the whole image about pptRotateCenter, placed at pptAnchor.
void vPutRotatedDPL(BITMAP* pDest, const IMAGE32* pImage32, const POINT* pptAnchor, const POINT* pptRotateCenter,
                    double dRotateAngle, S32 s32ScreenClipXLeft, S32 s32ScreenClipYBottom, S32 s32ScreenClipWidth,
                    S32 s32ScreenClipHeight);
