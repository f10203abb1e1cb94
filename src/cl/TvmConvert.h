// World (UTM metres of the card's zone), image-pixel and tile-point conversions of the lake-map
// library, rectangle tests, the card's cell grids and the spare palette entries of a tile. The
// view and current-grid values below are the library's render state, set by whoever starts a
// render or an enumeration. Every conversion is formed in 64 bits where 32 would overflow and
// refuses (0, output untouched) a scale or size of 0 that it would divide by.
#pragma once

#include "tvmveltr.h"

extern double MetersPerPixel;
extern S32 MetersPerPixel_100000;
extern S32 QZImageCenter[2];
extern S32 QZImageCenterWorld[2];
extern S32 QZImageCenterWorld_100[2];
// Whole pixels the picture's centre lies east and north of QZImageCenterWorld (its anchor), where
// a render holds the centre to whole pixels of a fixed grid; 0 after TVMSetView.
extern S32 QZImageCenterShift[2];
extern MNMXCORL QZImageBounds;
extern S32 ImageWidth, ImageHeight;

extern S32 GridMinX, GridMinY, GridMaxX, GridMaxY, GridWidth, GridHeight, nGridCol, nGridRow;
extern GRIDDEF GridDefs[MAX_GRIDS];
extern S32 NumGrids;

extern S32 SameDepthFilter, DiffDepthFilter, SameDepthFilterBase, DiffDepthFilterBase;
extern S32 ShowContourLines, ShowDepthColors, HighlightDepth;

// The view globals of a picture of w x h pixels centred on (easting, northing) at scale.
void TVMSetView(int width, int height, int easting, int northing, double scale);

int TilePointToWorldPoint(S32 out[2], int tx, int ty, const MNMXCORL* cell);
int TilePointToImagePoint(S32 out[2], int tx, int ty, const MNMXCORL* cell);
int TilePointToWorldPoint2(double out[2], int px, int py, const IMAGETILE* tile);
int TilePointToImagePoint2(S32 out[2], int px, int py, const IMAGETILE* tile);
int TilePointToWorldPoint64(S32 out[2], int px, int py, const IMAGETILE* tile);
int WorldPoint64ToTilePoint(S32 out[2], S32 x64, S32 y64, const IMAGETILE* tile);
int WorldPointToTilePoint(S32 out[2], double x, double y, const IMAGETILE* tile);
int WorldPointToImagePoint(S32 out[2], S32 x, S32 y);
int WorldPointToScreenPoint(S32 out[2], S32 x, S32 y);
void ScreenPointToWorldPoint(double out[2], int sx, int sy);

int PointInBound(S32 x, S32 y, const MNMXCORL* r);
int BoundsInBound(const MNMXCORL* a, const MNMXCORL* b, int mode);
void InflateMnMxL(MNMXCORL* r, S32 d);

// Loads grid `index` (nothing, every value 0, for an index the card does not have).
void SetGridVals(int index);
S32 GridCellID(const S32 point[2]);
S32 GridCellRow(const S32 point[2]);
int GetGridBounds(S32 cell, MNMXCORL* r);
void GetGridPoint(S32 out[2], S32 cell);
// The label filter distances from their bases and the current MetersPerPixel.
void SetLabelFilters(void);

void SetShowContourLines(int value);
void SetShowDepthColors(int value);
void SetHighlightDepth(int value);

// Chooses the tile's two spare palette entries; returns its new colour count.
int GetLeastUsedPaletteEntry(IMAGETILE* tile);

inline S32 ClClampS32(long long v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFF ? -0x7FFFFFFF : (S32)v; }
// Rounds half away from zero, clamped to 32 bits.
S32 ClRoundS32(double v);
