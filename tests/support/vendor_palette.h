// The vendor raster library's palette as the unit installs it (the system colour table from
// entry 148 on), and the pixel a vendor colour stands for.
#pragma once

#include "g_color.h"
#include "gp_gl.h"

inline void VENDOR_PALETTE_vInstall(void) { gr_SetColorPalette(&gCOLOR_pcolColorTable[148]); }

// A palette number, or GR_DIRECT_COLOUR + pixel.
inline COLOR VENDOR_PALETTE_color(U32 colour)
{
  return (colour & GR_DIRECT_COLOUR) ? (COLOR)(colour & 0xFFFF) : gCOLOR_pcolColorTable[148 + colour];
}
