// The radar's readout boxes along the bottom of the radar pane: on the left the gain box and the
// EBL/VRM 1 box, on the right the range box and the EBL/VRM 2 box, two on one side stacked. The
// radar view draws them, or the info layer through T_RADAR_vDrawReadoutInfoBox.
#pragma once

#include "g_bmp.h"
#include "l_types.h"

typedef enum : U32 { LEFT_READOUTBOX = 0, RIGHT_READOUTBOX = 1 } READOUT_BOX_POSITION;

// One box with its lower-left corner at (x, y), showing item key ('CRGN', 'CRRG', 'CRV1', 'CRV2').
void T_RADAR_vDrawUnderReadoutBox(BITMAP* pBitmap, S32 x, S32 y, BOOLEAN bTopBorder, FOURCHARID key, U32 u32Width,
                                  READOUT_BOX_POSITION ePosition);
void T_RADAR_vDrawUpperReadoutBox(BITMAP* pBitmap, S32 x, S32 y, BOOLEAN bTopBorder, FOURCHARID key, U32 u32Width,
                                  READOUT_BOX_POSITION ePosition);
// Box widths in pixels, never below 145.
U32 T_RADAR_vComputeRadarRangeWidth(void);
U32 T_RADAR_vComputeRingIntervalWidth(void);
U32 T_RADAR_vComputeVRMWidth(U32 u32Index);  // 0 marker 1, else marker 2

// Lays out and draws every box at height y (-1 means 0); the left column's height: 0, 44 or 88.
S32 T_RADAR_vDrawReadoutInfoBox(BITMAP* pBitmap, S32 x, S32 y);
S32 T_RADAR_vComputeLeftReadoutBoxWidth(void);
BOOLEAN T_RADAR_bGainBoxActive(void);
BOOLEAN T_RADAR_bEblVrm1BoxActive(void);
// The x of a split at a percentage of the view's width (beside the data boxes from their edge).
S32 T_RADAR_s32CalculateSplitPosition(S32 s32ViewWidth, S32 s32Percent);
// The info layer draws the boxes this frame: the radar view leaves them out once.
void T_RADAR_vSetReadoutBoxDrawing(void);
BOOLEAN T_RADAR_bTakeReadoutBoxDrawing(void);
void T_RADAR_vSetShowTopGrayBorder(void);
void T_RADAR_vClearShowTopGrayBorder(void);

// The number texts of the boxes (before the narrow digits are widened).
void T_RADAR_vFormatRange(char* pcOut, U32 u32Size, float fRange);
void T_RADAR_vFormatRingInterval(char* pcOut, U32 u32Size, float fInterval);
void T_RADAR_vFormatVrm(char* pcOut, U32 u32Size, float fVrm);
void T_RADAR_vFormatEbl(char* pcOut, U32 u32Size, float fEbl);
