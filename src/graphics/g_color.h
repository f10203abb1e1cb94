// The 256-entry colour table every drawing routine names its colours by, its reloadable sections,
// the operating-state palettes and the autopilot colour indexes.
#pragma once

#include "g_bmp.h"

extern COLOR* gCOLOR_pcolColorTable;  // entry n = colour number n; points at one table for the run

typedef enum { PALETTE1 = 1, PALETTE2 = 2, PALETTE3 = 3, PALETTE4 = 4, DEFAULT_PALETTE = PALETTE1 } COLOR_PALETTE_ID;

// One entry that differs between the standard and the point-of-sale palette.
typedef struct tag_POS_COLOR_VARIATION {
  U32 u32Index;
  COLOR colorStandard;
  COLOR colorPOS;
} POS_COLOR_VARIATION;

typedef enum {
  IPCOLOR_BLACK,
  IPCOLOR_RED,
  IPCOLOR_GREEN,
  IPCOLOR_BROWN,
  IPCOLOR_BLUE,
  IPCOLOR_MAGENTA,
  IPCOLOR_CYAN,
  IPCOLOR_LIGHT_GRAY,
  IPCOLOR_DARK_GRAY,
  IPCOLOR_LIGHT_RED,
  IPCOLOR_LIGHT_GREEN,
  IPCOLOR_YELLOW,
  IPCOLOR_LIGHT_BLUE,
  IPCOLOR_LIGHT_MAGENTA,
  IPCOLOR_LIGHT_CYAN,
  IPCOLOR_WHITE,
  IPCOLOR_ORANGE,
  IPCOLOR_FUSCHIA,
  IPCOLOR_PINK,
  IPCOLOR_LIGHT_YELLOW,
  IPCOLOR_CUSTOM_APHEADING_LINE,
  IPCOLOR_FTC_OPTION1,
  IPCOLOR_FTC_OPTION2,
  IPCOLOR_BRIGHT_ORANGE,
  IPCOLOR_DARK_ORANGE,
  IPCOLOR_MAX
} IPCOLOR;

// Section operations; the caller keeps start + count within 256.
void COLOR_vSetColorTableSection(U32 u32Start, U32 u32Count, const COLOR* pcolSource);
void COLOR_vFetchColorTableSection(U32 u32Start, U32 u32Count, COLOR* pcolDest);
// Copies upwards from the lowest index (an overlapping copy to a higher index repeats elements).
void COLOR_vCopyColorTableSection(U32 u32Source, U32 u32Dest, U32 u32Count);
void COLOR_vSetStandardPalette(void);
void COLOR_vSetPOSPalette(void);
// Index 0..24; larger indexes give black.
COLOR COLOR_vGetCorvioColorDef(U32 u32Index);
// The data-box colours (entries 128..131) of a 'SPAL' palette.
const COLOR* COLOR_pcolDataBoxSet(U32 u32Palette);
// Puts the table back to its initial contents (start-up and tests).
void COLOR_vResetTable(void);
