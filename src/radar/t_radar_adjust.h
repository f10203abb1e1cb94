// The two angle edits of the radar pane, in the edit pattern of the range markers
// (t_radar_markers.h): sector blanking of the pulse radar ('SRSB' .. 'SRSE', clockwise, in 1/1024
// of a turn from the heading line; 0 and 0 no sector) and the heading-line adjustment ('SRHA';
// 1/1024 of a turn, 0 .. 1024, for the pulse radar, tenths of a degree, -1795 .. 1800, for the
// chirp radar), sent live in 'CRHA' while it is adjusted. The radar applies both.
#pragma once

#include "g_bmp.h"
#include "g_icon.h"
#include "h_database.h"
#include "u_keyboard.h"

// Menu actions ("Sector Blanking", "Clear Blank Sector", "Adjust Heading Line").
void T_RADAR_vHandleSectorBlanking(void);
void T_RADAR_vHandleClearSectorBlanking(void);
void T_RADAR_vHandleAdjustHeadingLine(void);

// The keys of an edit in progress; FALSE (nothing done) while that edit is not.
BOOLEAN T_RADAR_bHandleHeadingLineAdjustmentKeys(const MSG_KEY_CHANGE* pKey);
BOOLEAN T_RADAR_bHandleSectorBlankingKeys(const MSG_KEY_CHANGE* pKey);

// The overlay of the edit in progress: the sector's edges, or the fixed and the adjusted heading
// line; FALSE when neither edit is in progress.
BOOLEAN T_RADAR_bDrawAdjustOverlay(BITMAP* pBitmap);

// The key-hint box of the angle edits at the screen's lower right: INFO "Set Angle", the cursor
// key's east and west "Adjust Angle".
void T_RADAR_vDrawOverlayCursorActionBox(BITMAP* pBitmap);
// A key-hint box at the screen's lower right, y from u32Bottom to the top of the screen: one row
// a key, from the bottom up, each its picture at x + 3 and its text at x + 53 (31 pixels a row);
// as wide as the widest text + 66, at least 156; framed (the angle edits' box) or plain.
typedef struct {
  const ICON* pIcon;
  S32 s32IconY, s32TextY;
  DB_TEXT_TABLE pText;
} RADAR_KEY_HINT;
void T_RADAR_vDrawKeyHintBox(BITMAP* pBitmap, const RADAR_KEY_HINT* pRows, U32 u32Rows, S32 s32Bottom, BOOLEAN bFramed);

// The whole number of 1/1024 turns in the bearing of offset (dx, dy) (y up) from the centre,
// clockwise from the top: 0, 256, 512 and 768 on the axes.
U32 T_RADAR_u32BearingIndex(S32 dx, S32 dy);
