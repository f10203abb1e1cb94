// Card records of the lake-map library shared by its readers and by the live depth mapping:
// rectangles in UTM metres and palette entries as the card files and BMP files store them.
#pragma once

#include "l_types.h"

// An axis-aligned rectangle, edges included (for the scaled copies: left, top, right, bottom).
typedef struct {
  S32 xmn, ymn, xmx, ymx;
} MNMXCORL;

// A colour table entry of a BMP file or of a decoded depth tile.
typedef struct {
  U8 rgbBlue, rgbGreen, rgbRed, rgbReserved;
} CL_RGBQUAD;

enum { MAX_GRIDS = 18 };

// One grid of the card: extent and cell size in UTM metres, cells per row and rows, scale.
typedef struct {
  S32 GridID, GridMinX, GridMinY, GridMaxX, GridMaxY, GridWidth, GridHeight, nGridCol, nGridRow;
  double MetersPerPixel;
} GRIDDEF;

// The trailer of a depth tile file.
typedef struct {
  S32 TileWidth, TileHeight, NumPerIndexRec, NumIndexLevs, FirstIndexLoc, NumRecs;
} GRIDFILEHEADER;

// A cell block header and an index entry of the card's cell and tile files.
typedef struct {
  S32 ID, Length;
} IDLength;

typedef struct {
  S32 GridCellID, loc;
} GRIDINDEXREC;

// One decoded depth-image tile: pixels (x from the west, y from the south edge) and palette.
typedef struct {
  S32 iTileWidth, iTileHeight;
  S32 iSrcX, iSrcY, iSrcWidth, iSrcHeight;
  S32 iDstX, iDstY, iDstWidth, iDstHeight;
  S32 iCellID;
  S32 iLevel;
  char cSubFile;
  S32 iLastUse;
  MNMXCORL rcCell;
  MNMXCORL rcCell64;
  S32 ptWalk[2];
  S32 nColors;
  S32 aiSpare[2];
  CL_RGBQUAD palette[256];
  U8* pPixels;
} IMAGETILE;
