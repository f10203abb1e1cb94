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
IMAGETILE* GetTVMImageTile(S32 walk[2], int level, FTC_CONTOUR* object, int* corruptTile);
void TVMFreeTile(IMAGETILE* tile);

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

// The tile records' use of a selection object: nothing is drawn without one.
void ProcessCorvioCrossingPoints(FTC_CONTOUR* object, IMAGETILE* tile);
