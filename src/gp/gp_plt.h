// The presentation's symbol and pattern tables and their registration with the raster library.
// Symbols are 16-colour pictures (value 7 transparent when the point drawer asks for it), rows
// padded to whole groups of eight pixels; each symbol table has a pivot table: per symbol the
// pixel (from the lower-left corner, y up) that is placed on the feature's position. The pixel
// data are the project's own, written by tools/gen_gptables.cpp.
#pragma once

#include "gp_gl.h"

// ---- symbol tables (registered under the numbers of plt_aSymbolTables)
extern const UCHAR Icon_Table_Lights[], Icon_Table_Small_Lights[], Icon_Table_Navaids[], Icon_Table_Point[],
    Icon_Table_SmallWRO[], Icon_Table_SMNavaids[], Icon_Table_TrackRoute[], Icon_Table_WRO[], OE_Icon_Table_WRO[],
    OE_Icon_Table_TrackRoute_CO[], OE_Icon_Table_Lights[], OE_Icon_Table_New_Lights[], OE_Icon_Table_Navaids_CO[],
    OE_Icon_Table_Point_CO[], Icon_Table_Panoromic[], Icon_Table_PSGII[], OE_Icon_Table_Panoromic[],
    OE_Icon_Table_PSGII[];

extern const PIXELPOS Pivot_Table_Lights[], Pivot_Table_Small_Lights[], Pivot_Table_Navaids[],
    Pivot_Table_Point_PLTK[], Pivot_Table_Point_ObjInfo[], Pivot_Table_SmallWRO[], Pivot_Table_SMNavaids[],
    Pivot_Table_TrackRoute[], Pivot_Table_WRO[], OE_Pivot_Table_WRO[], OE_Pivot_Table_TrackRoute_CO[],
    OE_Pivot_Table_Lights[], OE_Pivot_Table_New_Lights[], OE_Pivot_Table_Navaids_CO[], OE_Pivot_Table_Point_CO[],
    Pivot_Table_Panoromic[], Pivot_Table_PSGII[], OE_Pivot_Table_Panoromic[], OE_Pivot_Table_PSGII[];

// The point table's pivot set in use: Pivot_Table_Point_PLTK on the chart (set at installation),
// Pivot_Table_Point_ObjInfo in object-information lists.
extern const PIXELPOS* Pivot_Table_Point;
// The large tables as the presentation reaches them; installation points them at the _CO tables.
extern const UCHAR *OE_Icon_Table_Navaids, *OE_Icon_Table_Point, *OE_Icon_Table_TrackRoute;
extern const PIXELPOS *OE_Pivot_Table_Navaids, *OE_Pivot_Table_Point, *OE_Pivot_Table_TrackRoute;

// ---- pattern tables: one bit a pixel, rows of (width + 7) / 8 bytes, least significant bit first
extern const UCHAR PL_Pattern_Table8x8[16 * 8], PL_Pattern_Table16x16[], PL_Pattern_Table64x64[],
    PL_Pattern_Table104x104[], PL_Pattern_Table105x105[];

typedef struct {
  BMAPTYPE number;
  const UCHAR* data;
  SINT width, height, bytes, count;
  const PIXELPOS* pivots;
} PLT_SYMBOL_TABLE;

typedef struct {
  PTTRNTYPE number;
  const UCHAR* data;
  SINT width, height, bytes, count;
} PLT_PATTERN_TABLE;

enum { PLT_SYMBOL_TABLES = 18, PLT_PATTERN_TABLES = 5 };
// In registration order.
extern const PLT_SYMBOL_TABLE plt_aSymbolTables[PLT_SYMBOL_TABLES];
extern const PLT_PATTERN_TABLE plt_aPatternTables[PLT_PATTERN_TABLES];
// The bytes each generated table holds, in the same orders (the patterns from table 1 on).
extern const UINT32 plt_au32SymbolTableBytes[PLT_SYMBOL_TABLES];
extern const UINT32 plt_au32PatternTableBytes[PLT_PATTERN_TABLES - 1];

// Registers every symbol table, then the pattern tables; GP_SUCCESS, or the first error.
ERRORCODE plt_InstallPatternsAndBitmaps(void);
