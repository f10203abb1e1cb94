// The list of the presentation's symbol and pattern tables, the line patterns of table 0, and
// their registration at start-up.
#include "gp_plt.h"

// Line patterns (dash styles), eight bytes each, least significant bit first along the line.
const UCHAR PL_Pattern_Table8x8[16 * 8] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // solid
    0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,  // every second pixel
    0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,  // one pixel in four
    0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC,  // two on, two off
    0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8, 0xF8,  // five on, three off
    0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // four on, sixty off
    0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // two on, sixty-two off
    0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // one on, sixty-three off
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // nothing
    0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,  // one on, fifteen off
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,  // one pixel in eight
    0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88,  // one pixel in four
    0xA8, 0xA8, 0xA8, 0xA8, 0xA8, 0xA8, 0xA8, 0xA8,  // three dots in eight
    0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11,  // diagonal hatch as a fill
    0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA,  // checkerboard as a fill
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // nothing
};

const PIXELPOS* Pivot_Table_Point = Pivot_Table_Point_PLTK;
const UCHAR *OE_Icon_Table_Navaids, *OE_Icon_Table_Point, *OE_Icon_Table_TrackRoute;
const PIXELPOS *OE_Pivot_Table_Navaids, *OE_Pivot_Table_Point, *OE_Pivot_Table_TrackRoute;

const PLT_SYMBOL_TABLE plt_aSymbolTables[PLT_SYMBOL_TABLES] = {
    {57, Icon_Table_Lights, 18, 18, 216, 14, Pivot_Table_Lights},
    {64, Icon_Table_Small_Lights, 21, 33, 396, 25, Pivot_Table_Small_Lights},
    {53, Icon_Table_Navaids, 32, 28, 448, 179, Pivot_Table_Navaids},
    {55, Icon_Table_Point, 29, 33, 528, 54, Pivot_Table_Point_PLTK},
    {56, Icon_Table_SmallWRO, 14, 12, 96, 12, Pivot_Table_SmallWRO},
    {60, Icon_Table_SMNavaids, 24, 15, 180, 156, Pivot_Table_SMNavaids},
    {59, Icon_Table_TrackRoute, 30, 29, 464, 26, Pivot_Table_TrackRoute},
    {58, Icon_Table_WRO, 28, 21, 336, 13, Pivot_Table_WRO},
    {61, OE_Icon_Table_WRO, 44, 36, 864, 13, OE_Pivot_Table_WRO},
    {62, OE_Icon_Table_TrackRoute_CO, 52, 52, 1456, 26, OE_Pivot_Table_TrackRoute_CO},
    {51, OE_Icon_Table_Lights, 36, 34, 680, 14, OE_Pivot_Table_Lights},
    {63, OE_Icon_Table_New_Lights, 36, 59, 1180, 6, OE_Pivot_Table_New_Lights},
    {52, OE_Icon_Table_Navaids_CO, 54, 54, 1512, 179, OE_Pivot_Table_Navaids_CO},
    {50, OE_Icon_Table_Point_CO, 58, 62, 1984, 54, OE_Pivot_Table_Point_CO},
    {65, Icon_Table_Panoromic, 23, 23, 276, 16, Pivot_Table_Panoromic},
    {67, Icon_Table_PSGII, 20, 20, 240, 29, Pivot_Table_PSGII},
    {66, OE_Icon_Table_Panoromic, 46, 46, 1104, 16, OE_Pivot_Table_Panoromic},
    {68, OE_Icon_Table_PSGII, 34, 34, 680, 29, OE_Pivot_Table_PSGII},
};

const PLT_PATTERN_TABLE plt_aPatternTables[PLT_PATTERN_TABLES] = {
    {0, PL_Pattern_Table8x8, 8, 8, 8, 16},
    {1, PL_Pattern_Table16x16, 16, 16, 32, 12},
    {3, PL_Pattern_Table64x64, 64, 64, 512, 3},
    {4, PL_Pattern_Table104x104, 104, 104, 1352, 3},
    {5, PL_Pattern_Table105x105, 105, 105, 1470, 34},
};

ERRORCODE plt_InstallPatternsAndBitmaps(void)
{
  GR_CONTEXT scratch{};
  for (const PLT_SYMBOL_TABLE& t : plt_aSymbolTables) {
    if (t.number == 55) Pivot_Table_Point = Pivot_Table_Point_PLTK;
    const ERRORCODE r = gr_InitBitmap(&scratch, t.data, t.number, PIXELDIM{t.width, t.height}, t.bytes);
    if (r != GP_SUCCESS) return r;
  }
  OE_Icon_Table_Navaids = OE_Icon_Table_Navaids_CO, OE_Pivot_Table_Navaids = OE_Pivot_Table_Navaids_CO;
  OE_Icon_Table_Point = OE_Icon_Table_Point_CO, OE_Pivot_Table_Point = OE_Pivot_Table_Point_CO;
  OE_Icon_Table_TrackRoute = OE_Icon_Table_TrackRoute_CO, OE_Pivot_Table_TrackRoute = OE_Pivot_Table_TrackRoute_CO;
  for (const PLT_PATTERN_TABLE& t : plt_aPatternTables) {
    const ERRORCODE r = gr_InitPattern(t.data, t.number, PIXELDIM{t.width, t.height}, t.bytes);
    if (r != GP_SUCCESS) return r;
  }
  return GP_SUCCESS;
}
