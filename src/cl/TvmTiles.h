// Depth-image tiles of the lake-map library: the walk over the tiles of one open sub-file that
// overlap the view, their decoding into tile records, the image tile buffer, and the pixel
// operations on a decoded tile. Tile records come from the library heap and belong to the caller.
#pragma once

#include <stdio.h>

#include "FollowTheContour.h"
#include "tvmveltr.h"

enum { IMAGE_TILE_HEADER = 1078, IMAGE_TILE_ENTRY = 67756, MAX_TILE_PIXELS = 65536 };

// The sub-file being walked (set by the render's set-up of a sub-file).
extern FILE* FidIndex;
extern GRIDFILEHEADER FileHeader;
extern S32 TilePoint[2];
extern char currentSubFileID;
extern S32 LevUsed;
// Jumps the walks made to a next present cell (counted for tests and the statistics).
extern S32 TVMWalkJumps;

// Checks a tile file's trailer against the file's length; false: the file gives no tile.
bool TVMTileHeaderValid(const GRIDFILEHEADER* h, long fileLength);
// While set, the walk passes over a present cell for which it answers true (the picture being
// drawn holds that cell's tile already).
extern bool (*TVMCellKept)(const MNMXCORL* cell);
// A cell's picture rectangle (x, y top-down, width, height) for a view's anchor, its centre's
// shift from it in whole pixels (east, north) and its scale, about the current view's picture
// centre, as the walk places its tile. A change of the shift alone moves every cell alike.
void TVMCellPlace(const MNMXCORL* cell, double easting, double northing, S32 shiftEast, S32 shiftNorth,
                  double metresPerPixel, S32 out[4]);
IMAGETILE* GetTVMImageTile(S32 walk[2], int level, FTC_CONTOUR* object, int* corruptTile);
void TVMFreeTile(IMAGETILE* tile);
// Between Begin and End the tiles GetTVMImageTile reads without an object are decoded once and
// kept (the last four); TVMFreeTile leaves them, End frees them.
void TVMTileMemoBegin(void);
void TVMTileMemoEnd(void);

int ImageTileBufferEntriesWanted(void);
void SetImageTileBufferEntriesWanted(int n);
void AllocateImageTileBuffer(int n);
void ClearImageTileBuffer(void);
void FreeImageTileBuffer(void);
void SetTVMImageMode(int mode);

// 1 with the pixel's palette entry and depth text for a depth band, 2 for a contour line, 0
// for no area; see the module.
int GetTileElevAtPoint(int x, int y, const IMAGETILE* tile, U8 colour[4], char* text);
U8* SetWidePoint(U8* pixels, int x, int y, U8 value, int width, const IMAGETILE* tile);
int IsPixelValue(int x, int y, U8 value, const IMAGETILE* tile);
int TilePointOnScreen(int x, int y, const IMAGETILE* tile);
int GetPaletteIndexForColor(U32 colour, const IMAGETILE* tile);

// ---- tiles of one cell and the contour walk of the follow-the-contour object

// The tile of one cell of grid `level`, from whichever sub-file holds it: *status 0 found, 1
// absent or corrupt, 2 no such grid. With useBuffer the tile comes from, or goes into, the
// five-slot buffer, which owns it; otherwise the caller frees it.
IMAGETILE* GetTVMImageTileFromScaleAndID(int level, int cell, FTC_CONTOUR* object, int* status, int useBuffer);
// The five-slot buffer: slot 0 is never replaced, the others by least recent use.
void ClearCorvioTileBuffer(void);
void AddTileToBuffer(IMAGETILE* tile);
IMAGETILE* GetTileFromBuffer(int level, int cell);

// Moves p to the next pixel of *colour around it (rings 1 to 5), into the adjoining tile when
// crossTiles and the object allow; 1 when found. In the object's track mode the first steps
// replay the stored steps of its direction.
int GetNextDepthPixel(int p[2], IMAGETILE** tile, FTC_CONTOUR* object, int step, int crossTiles, U8* colour);
int GoToNextPoint(const int p[2], int candidate[2], IMAGETILE** tile, FTC_CONTOUR* object, int crossTiles,
                  U8* colour);
// Wraps p into the tile next to *tile (one tile per axis at most) and loads it; 0 when p is in
// the tile, the grid has no such cell or the tile cannot be read.
int GetAdjoiningTile(int p[2], IMAGETILE** tile, FTC_CONTOUR* object);
// Repaints the neighbours (ring 1, with wide also ring 2) that carry colour with the tile's
// spare entry `spare`, across tile edges in the neighbour tile's own contour colour.
void SetSurroundingPixels(int x, int y, IMAGETILE* tile, FTC_CONTOUR* object, int wide, int spare, U8 colour);
// The object's first spare colour over doubled contour pixels along the north and east edges.
void FixTopAndRightEdge(IMAGETILE* tile, FTC_CONTOUR* object, U8 contourIndex, U8 value);
// Draws the object's picked contour or track into a freshly read tile (nothing without one).
void ProcessCorvioCrossingPoints(FTC_CONTOUR* object, IMAGETILE* tile);
// The index of the object's contour colour among the tile's colours, 255 when absent.
U8 TVMContourIndex(const IMAGETILE* tile, const FTC_CONTOUR* object);
// A tile pixel in 1/64 metre, rounded half away from zero.
CL_POINT TVMTilePoint64(const IMAGETILE* tile, int x, int y);
