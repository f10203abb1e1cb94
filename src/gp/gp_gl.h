// The vendor library's 16-bit raster graphics: a context over a caller-owned buffer of 32-bit
// words holding two pixels each (an even column in the low half), with a palette or direct
// colours, the four raster operations, a clip rectangle, a pen, line and fill patterns, a square
// brush, bitmaps and bitmap fonts; point rotation; and an even-odd polygon filler.
//
// Coordinates: every gr_ call takes y counted up from the bottom of the drawing area; the pen,
// the clip rectangle and every gf_ call count rows down from the top (row = height - 1 - y).
// Nothing allocates or blocks; a context belongs to one task. The palette, pattern, bitmap and
// font tables are process-wide, filled once at start-up and only read afterwards.
#pragma once

#include "gp_error.h"

// Results of the raster library (GP_SUCCESS and these; callers take any of 0x10000000 or more
// as no error).
constexpr ERRORCODE GR_CLIPPED = 0x10000401;      // done, but something lay outside the clip rectangle
constexpr ERRORCODE GR_XOR_BRUSH = 0x10000404;    // XOR selected while the brush is the tool (set anyway)
constexpr ERRORCODE GR_BRUSH_XOR = 0x10000405;    // the brush selected while XOR is in force (set anyway)
constexpr ERRORCODE GR_NOTHING_TO_DO = 0x10000407;  // polygon fill: empty size, no edges, nothing visible
constexpr ERRORCODE GR_CANCELLED = 1024;          // polygon fill stopped by the caller's cancel query
constexpr ERRORCODE GR_BAD_FONT = 1028;           // font slot outside 0 to 69, or no font there
constexpr ERRORCODE GR_BAD_PEN_SIZE = 1049;       // pen size below 1
constexpr ERRORCODE GR_BAD_DIRECTION = 1053;      // print direction outside 0 to 359, or rotated text measured
constexpr ERRORCODE GR_EDGES_FULL = 1054;         // polygon edge table full

enum { GR_MODE_REPLACE = 0, GR_MODE_AND = 8, GR_MODE_OR = 16, GR_MODE_XOR = 24 };
enum { GR_PATTERN_TYPES = 50, GR_BITMAP_TYPES = 100, GR_FONT_SLOTS = 70 };
// Line patterns of table 0 that have no bits of their own.
enum { GR_CROSSED_LINE = 254, GR_UNDULATED_LINE = 255 };
// A pattern index that selects no pattern in any table: lines solid, fills in the colour.
enum { GR_NO_PATTERN = 99 };

typedef UINT32 GL_COLOUR;  // a 16-bit pixel value; the library never interprets its bits
// A colour argument with this bit set is direct: its low 16 bits are the pixel. Without it, a
// palette entry.
constexpr UINT32 GR_DIRECT_COLOUR = 0x80000000u;
typedef SINT* VSCREENPTR;  // a pixel buffer seen as 32-bit words

typedef struct {
  SINT px, py;
} PIXELPOS;

typedef struct {
  SINT pw, ph;
} PIXELDIM;

typedef struct {
  SINT rowsize, nrows;  // words per row, rows
} SCREENDIM;

typedef enum { STD_PEN = 0, BRUSH = 1 } DRAWING_TOOL;
typedef enum { GC_VIRTUAL = 0, GC_PHYSICAL = 1 } GCSTATUS;

typedef UCHAR BMAPTYPE;
typedef UCHAR BMAPTABLENDX;
typedef UCHAR PTTRNTYPE;
typedef UCHAR PTTRNTABLENDX;
typedef UCHAR ZOOMFACTOR;
typedef UCHAR PRINTDIR;
typedef SINT FONTINDEX;

// A fixed-width bitmap font. The glyph table, read as bytes (values little-endian): 256 offsets
// of 32 bits, one per code from FirstChar; the word 0xFFFFFFFF; then records of BlockSize bytes,
// each a width byte and PixHeight rows of RowSize bytes, bottom row first, pixel j in bit j % 8
// of byte j / 8, a set bit ink. The first record (offset 1028) serves every code without a glyph.
typedef struct font_tag {
  char FontDescr[20];
  const UCHAR* TablePtr;
  SINT PixWidth, PixHeight;
  SINT BlockSize, RowSize;
  UCHAR FirstChar, LastChar;
  SINT Descender;
} FONT;

typedef struct {
  FONTINDEX Ftyp;
  FONT* Fptr;
  PRINTDIR fntdir;
  ZOOMFACTOR zx, zy;
  UCHAR dimension;
  SINT dotflag;
} FONTATTRIB;

typedef struct {
  BMAPTYPE type;
  BMAPTABLENDX index;
  const UCHAR* ptr;
  PRINTDIR bmpdir;
  ZOOMFACTOR zx, zy;
  GL_COLOUR transpcolour;  // a raw 4-bit picture value, not resolved through the palette
} BITMAPATTRIB;

typedef struct {
  BOOL status;
  PTTRNTYPE type;
  PTTRNTABLENDX index;
  const UCHAR* ptr;  // the selected pattern; null when its table was never filled
  UCHAR curbyte, curbit;
  ZOOMFACTOR zx, zy, zycounter, zxcounter;
} PATTERNATTRIB;

typedef struct {
  VSCREENPTR vsptr;  // the caller's buffer; never allocated or freed here
  SINT npix;         // pixels per word, 2
  UINT32 nbytes;
  PIXELPOS cp;       // the pen, column and row
  UCHAR mode;
  GL_COLOUR colour;  // resolved to a pixel value
  PIXELDIM pixdim;
  SCREENDIM scrdim;
  PIXELPOS cliporig, cliplim;  // inclusive: left, top and right, bottom
  FONTATTRIB fntattrib;
  BITMAPATTRIB bmpattrib;
  PATTERNATTRIB ptrnattrib;
  GCSTATUS status;
  SINT transpflag;
  SINT PixelSize;
  DRAWING_TOOL DrTool;
  SINT PrintDir;  // degrees, 0 to 359
} GR_CONTEXT;
typedef GR_CONTEXT* GRCONTEXTPTR;

typedef struct gp_rotcontext_tag {
  DOUBLE AngleRad;   // normalised to -180 to 180 degrees
  DOUBLE AngleNorm;  // the remainder of the quadrant decomposition, -45 to 45 degrees
  SINT Quadrant;     // 1 to 4
  SINT CenterX, CenterY;
  SINT CurrX, CurrY, PrevRotX, PrevRotY, x, y, xrot, yrot;
  GRCONTEXTPTR pSrcGC;
  PIXELPOS RotAreaSrcOrg, RotAreaDestOrg;
  PIXELDIM RotAreaDim;
  SLONG IntSinAngle, IntCosAngle;  // times 1024, truncated
  SLONG IntShearX, IntShearY;
} GP_ROTCONTEXT;

// ---- Context, colours, clip and pen ----
ERRORCODE gr_InitGC(GRCONTEXTPTR gc, PIXELDIM size, VSCREENPTR buffer);
ERRORCODE gr_SetColorPalette(const UINT16* palette);
ERRORCODE gr_SetPaletteEntry(SINT entry, GL_COLOUR colour);  // does nothing
// A negative colour is direct (the sign bit cleared gives the pixel); else a palette entry.
ERRORCODE gr_SetColor(GRCONTEXTPTR gc, SINT colour);
GL_COLOUR gr_GetColor(GRCONTEXTPTR gc);
ERRORCODE gr_SetGMode(GRCONTEXTPTR gc, UCHAR mode);
ERRORCODE gr_SetDrawingTool(GRCONTEXTPTR gc, DRAWING_TOOL tool);
ERRORCODE gr_SetPixelSize(GRCONTEXTPTR gc, SINT n);
// x, y the lower-left corner; clamped to the drawing area (GR_CLIPPED when it had to be).
ERRORCODE gr_SetClipArea(GRCONTEXTPTR gc, SINT x, SINT y, SINT w, SINT h);
ERRORCODE gr_SetAbsPenPos(GRCONTEXTPTR gc, SINT x, SINT y);
ERRORCODE gr_SetRelPenPos(GRCONTEXTPTR gc, SINT dx, SINT dy);
ERRORCODE gr_GetLogicPosition(GRCONTEXTPTR gc, PIXELPOS* pos);
ERRORCODE gr_SetVideoGraphMode(GRCONTEXTPTR gc);
ERRORCODE gr_ResetVideoGraphMode(GRCONTEXTPTR gc);
ERRORCODE gr_SetTranspAttr(GRCONTEXTPTR gc, SINT flag, GL_COLOUR colour);
ERRORCODE gr_SetPixel(GRCONTEXTPTR gc, SINT x, SINT y);
void gf_PutPixel(GRCONTEXTPTR gc, SINT col, SINT row);  // no clipping
GL_COLOUR gf_GetPixel(GRCONTEXTPTR gc, SINT col, SINT row);
void gf_SetBit(VSCREENPTR word, SINT shift, GL_COLOUR colour, UCHAR mode);

// ---- Lines ----
ERRORCODE gr_DrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT y);
ERRORCODE gr_DrawRelLine(GRCONTEXTPTR gc, SINT dx, SINT dy);
ERRORCODE gr_ClipAndDrawAbsLine(GRCONTEXTPTR gc, SINT x, SINT y, SINT clip);
ERRORCODE gf_DrawAbsLine(GRCONTEXTPTR gc, SINT col, SINT row);
ERRORCODE gf_DrawRelLine(GRCONTEXTPTR gc, SINT dcol, SINT drow);
ERRORCODE gf_DrawSolidLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT clip);
ERRORCODE gf_DrawPttrnLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, SINT clip);
ERRORCODE gf_DrawBrushLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1);
// Clips a segment in rows to the clip rectangle: draw-end and skip-start say how the clipped
// segment's ends are drawn.
ERRORCODE gf_ClipLine(GRCONTEXTPTR gc, SINT* x0, SINT* r0, SINT* x1, SINT* r1, BOOL* drawEnd, BOOL* skipStart);

// ---- Patterns ----
ERRORCODE gr_InitPattern(const UCHAR* data, PTTRNTYPE type, PIXELDIM size, SINT bytes);
ERRORCODE gr_SetPatternType(GRCONTEXTPTR gc, PTTRNTYPE type);
ERRORCODE gr_SetPatternIndex(GRCONTEXTPTR gc, PTTRNTABLENDX n);
ERRORCODE gr_SetPatternStatus(GRCONTEXTPTR gc, BOOL on);
ERRORCODE gr_SetPatternZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
ERRORCODE gr_ResetPattern(GRCONTEXTPTR gc);
void gf_ResetPattern(GRCONTEXTPTR gc);
SINT gf_CheckPattern(GRCONTEXTPTR gc);  // 1 draw, 0 skip; 1 with no pattern in force

// ---- Bitmaps: 16-colour pictures, two pixels a byte (the first in the high nibble), rows bottom
// first; value v is drawn in palette entry v. ----
// Fills table entry 'type' (row bytes = bytes / height) and, when gc is not null, selects it in
// the context (picture 0, zoom 1 x 1, direction 0).
ERRORCODE gr_InitBitmap(GRCONTEXTPTR gc, const UCHAR* data, BMAPTYPE type, PIXELDIM size, SINT bytes);
ERRORCODE gr_SetBitmapZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
// 0 upright, 1 a quarter turn clockwise, 2 half a turn, 3 a quarter turn anticlockwise; above 3 as 1.
ERRORCODE gr_SetBitmapDirection(GRCONTEXTPTR gc, PRINTDIR direction);
// Picture n of table 'type' with its lower-left corner (upright) at the pen; the pen stays.
// GR_CLIPPED when pixels lay outside the clip rectangle, or when the table was never filled
// (nothing drawn).
ERRORCODE gr_PrintBitmapWithType(GRCONTEXTPTR gc, BMAPTYPE type, BMAPTABLENDX n);
// The context's selected picture (type, index): any direction and zoom, and upright at 1 x 1.
ERRORCODE gf_PrintBitmap(GRCONTEXTPTR gc);
ERRORCODE gf_PrintFastBitmap(GRCONTEXTPTR gc);

// ---- Bitmap fonts and text ----
// The six built-in fonts (slots 0 to 5 at start-up): 0, or 1 for a null record.
SINT fnt_INIT_Vavudiziz06x09(FONT* font);
SINT fnt_INIT_Vavudiziz06x11(FONT* font);
SINT fnt_INIT_Vavudiziz09x15(FONT* font);
SINT fnt_INIT_Vavudiziz12x17_OldEy(FONT* font);
SINT fnt_INIT_Vavudiziz12x21_OldEy(FONT* font);
SINT fnt_INIT_Vavudiziz18x29_OldEy(FONT* font);
ERRORCODE gr_AddFont(FONT* font, SINT slot);
ERRORCODE gr_SetFontType(GRCONTEXTPTR gc, SINT slot);
ERRORCODE gr_SetFontZoom(GRCONTEXTPTR gc, ZOOMFACTOR zx, ZOOMFACTOR zy);
// Glyph direction: 0 upright, 1 upright stepping down, 2 turned a quarter anticlockwise, 3 clockwise.
ERRORCODE gr_SetFontDirection(GRCONTEXTPTR gc, PRINTDIR direction);
// The line along which upright glyphs are placed, degrees anticlockwise, 0 to 359.
ERRORCODE gr_SetPrintingDirection(GRCONTEXTPTR gc, SINT degrees);
// Of the font in a slot; 0 for an empty slot or one outside 0 to 69.
SINT gr_GetFontWidth(SINT slot);
SINT gr_GetFontHeight(SINT slot);
SINT gr_GetFontDescender(SINT slot);
// Prints at the pen (the lower-left pixel of the first cell) and advances it. GR_BAD_FONT with
// no font selected; GR_CLIPPED when pixels lay outside the clip rectangle.
ERRORCODE gr_PrintString(GRCONTEXTPTR gc, const char* text);
ERRORCODE gr_StringPixelDim(GRCONTEXTPTR gc, const char* text, PIXELDIM* dim);
// Pixel length of a text of kind 's' or 'S' (NUL-terminated) or 'l' or 'L' (a length byte
// first); -1 for any other kind.
SINT gr_GetPStrLen(GRCONTEXTPTR gc, const char* text, char kind);
SINT gf_GetPStrLen(GRCONTEXTPTR gc, const FONT* font, const char* text, char kind);
// One glyph at the pen; the pen advances.
ERRORCODE gf_PrintChar(GRCONTEXTPTR gc, UCHAR code);
ERRORCODE gf_PrintFastChar(GRCONTEXTPTR gc, UCHAR code);
// The pen moved from one cell of w by h pixels to the next along the printing direction.
void gf_ComputeNewCurPosInHorMode(GRCONTEXTPTR gc, SINT w, SINT h);

// ---- Rotation ----
ERRORCODE gr_ResetRotationContext(GP_ROTCONTEXT* rot);
ERRORCODE gr_SetRotationAngle(GP_ROTCONTEXT* rot, DOUBLE degrees);
ERRORCODE gr_StepRotationAngle(GP_ROTCONTEXT* rot, DOUBLE step);
ERRORCODE gr_SetCenterOfRotation(GP_ROTCONTEXT* rot, SINT x, SINT y);
ERRORCODE gr_SetRotationAreaSource(GP_ROTCONTEXT* rot, GRCONTEXTPTR source);
ERRORCODE gr_SetRotationAreaSrcOrg(GP_ROTCONTEXT* rot, PIXELPOS org);
ERRORCODE gr_SetRotationAreaDestOrg(GP_ROTCONTEXT* rot, PIXELPOS org);
ERRORCODE gr_SetRotationAreaDim(GP_ROTCONTEXT* rot, PIXELDIM dim);
// Back to the upright frame (by minus the angle), and by the angle.
ERRORCODE gr_PutStraightPoint(const GP_ROTCONTEXT* rot, SINT x, SINT y, SINT* outX, SINT* outY);
ERRORCODE gr_RotatePoint(const GP_ROTCONTEXT* rot, SINT x, SINT y, SINT* outX, SINT* outY);

// ---- Low-level primitives (rows from the top; gf_ calls do not clip to the clip rectangle,
// their callers do; they never write outside the buffer) ----
void gf_HorLine(GRCONTEXTPTR gc, SINT col, SINT row, SINT n);
void gf_VertLine(GRCONTEXTPTR gc, SINT col, SINT row, SINT n);
void gf_HorLineWithPattern(GRCONTEXTPTR gc, SINT col, SINT row, SINT n);
ERRORCODE gr_DrawRectangle(GRCONTEXTPTR gc, SINT x, SINT y, SINT w, SINT h);
void gf_DrawRectangle(GRCONTEXTPTR gc, SINT left, SINT top, SINT dx, SINT drow);
ERRORCODE gr_SmartDrawLine(GRCONTEXTPTR gc, SINT clip, SINT x0, SINT y0, SINT x1, SINT y1);
ERRORCODE gf_DrawCrossLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1, BOOL gaps);
ERRORCODE gf_DrawUndulatedLine(GRCONTEXTPTR gc, SINT x0, SINT r0, SINT x1, SINT r1);
// An arc round the pen moved by (dx, dy), anticlockwise from a0 to a1 (radians) in 1.8-degree chords.
ERRORCODE gr_DrawArc(GRCONTEXTPTR gc, SINT dx, SINT dy, DOUBLE a0, DOUBLE a1, SINT radius);

// ---- Polygon fill: edges scan-converted into a one-bit coverage mask, painted into a context;
// a second mask can collect what no area covered. ----
typedef enum {
  GL_POLYFILL_SKIP = 0,     // the area lies wholly outside: nothing is added
  GL_POLYFILL_NOCLIP = 1,   // wholly inside the given box
  GL_POLYFILL_CLIPPED = 2,  // partly inside: spans clipped
  GL_POLYFILL_USECLIP = 3,  // no box given: spans clipped and the box grown while scanning
} GL_POLYFILL_STATUS;

typedef struct gl_boundingbox_tag {
  SINT xmin, ymin, xmax, ymax;  // inclusive; rows from the top
} GL_BOUNDINGBOX;

typedef struct gl_polyfillctx_tag {
  VSCREENPTR vsptr;  // the caller's mask, one bit a pixel: row r from word r * rowsize, bit x % 32 of word x / 32
  SINT npix;         // pixels per word, 32
  UINT32 nbytes;
  PIXELDIM pixdim;
  GL_BOUNDINGBOX scrbox;   // (0, 0, width - 1, height - 1)
  SCREENDIM scrdim;        // rowsize (width + 31) / 32
  GL_BOUNDINGBOX clipbox;  // where the mask may hold set bits; all -1 when it is known clear
} GL_POLYFILLCTX;

enum { GL_MAX_EDGES = 65536 };

// The edges: first row, the row where the edge ends (not scanned), x at the current row and its
// change per row, both fixed point with 10 fraction bits. x and the slope are 64-bit so that any
// 32-bit vertex gives an exact edge.
typedef struct gl_edgestable_tag {
  SINT ymin[GL_MAX_EDGES];
  SINT ymax[GL_MAX_EDGES];
  S64 xval[GL_MAX_EDGES];
  S64 invslope[GL_MAX_EDGES];
} GL_EDGESTABLE;

typedef struct gl_polyfill_tag {
  GL_POLYFILLCTX polyctx;
  GL_EDGESTABLE edgestable;
  SINT gtblnoedges;     // edges in the global table
  SINT gtblfirstentry;  // the first global edge not yet active
  SINT atblnoedges;     // active edges, in the first slots of the same arrays
  GL_POLYFILL_STATUS status;
  VSCREENPTR inversefillmask;  // the caller's, same geometry as the mask; null: none. Init leaves it.
} GL_POLYFILL;
typedef GL_POLYFILL* GL_POLYFILL_PTR;

// Asked during the long stages: non-zero stops the work (GR_CANCELLED). May be null.
typedef SINT (*GL_CANCELQUERY)(void);

ERRORCODE gr_PolyFillInit(GL_POLYFILL_PTR fill, PIXELDIM size, VSCREENPTR mask);
// Begins an area: box (rows, inclusive) or null; flag 1 clears what the previous area left.
ERRORCODE gr_PolyFillStart(GL_POLYFILL_PTR fill, const GL_BOUNDINGBOX* box, SINT clear);
// One ring (y from the bottom); not closed here: the caller repeats the first point.
ERRORCODE gr_PolyFillAddVertices(GL_POLYFILL_PTR fill, const POINT* points, SINT n);
ERRORCODE gr_PolyFillProcess(GL_POLYFILL_PTR fill, GL_CANCELQUERY cancel);
// colour: a palette entry or GR_DIRECT_COLOUR + pixel; the context's colour is kept.
ERRORCODE gr_PolyFillDraw(GL_POLYFILL_PTR fill, GRCONTEXTPTR gc, SINT colour, GL_CANCELQUERY cancel);
ERRORCODE gr_PolyFillClearInverseMask(GL_POLYFILL_PTR fill);
ERRORCODE gr_PolyFillAddToInverseMask(GL_POLYFILL_PTR fill);
ERRORCODE gr_PolyFillDrawInverseMask(GL_POLYFILL_PTR fill, GRCONTEXTPTR gc, SINT colour, GL_CANCELQUERY cancel);
