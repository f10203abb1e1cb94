// Shared depth data from the card: soundings other boats shared reach the card as zip
// packages, which are unpacked into a directory of web-mercator tile files (zoom 15, their
// soundings enciphered with AES-256 in CBC mode). The manager keeps a sorted inventory of the
// tiles present, reads the soundings of the tiles covering an area for the sounding store, and
// tells the chart where shared tiles lie so that the navigation task frames them.
#pragma once

#include <stdio.h>

#include "l_types.h"

enum { SOCIAL_INVENTORY_MAX = 50000, SOCIAL_CHUNK = 1200 };

typedef struct tag_SocialDataMng_Struct {
  BOOLEAN bUseSocialData;                // shared tiles take part in the current load
  S32 s32TileX_UL, s32TileY_UL;          // first column and row of the load area (zoom 15)
  S32 s32TileX_LR, s32TileY_LR;          // one past the last
  S32 s32SplitX, s32SplitY;              // columns and rows of the area
  S32 s32TilesThisArea;
  S32 s32NextTile;                       // counted row by row
  char cBasePath[256];                   // the card's shared-data directory "/mnt/mmc%d/dqsocial/"
  char cRootPath[256];                   // the card root "/mnt/mmc%d/"
  char cDqPath[256];                     // the card's live-mapping data directory "/mnt/mmc%d/dqdata/"
  double dLoadLatMin, dLoadLatMax, dLoadLongMin, dLoadLongMax;  // samples outside are dropped
  char cLoadTilePath[256];               // the tile being read
  FILE* fpLoadTileFile;                  // not used: tiles are read through the store's file calls
  U8 u8DecryptBuffer[SOCIAL_CHUNK];
  U8 u8IVBufferA[16], u8IVBufferB[16];   // the chaining vector and the saved cipher block
  S32 nSLcnt;                            // shoreline points taken
  BOOLEAN bHasInventory;
  U32 u32InventoryQK[SOCIAL_INVENTORY_MAX];  // quadkeys of the tiles present, ascending
  U32 u32InventoryEntries;
  char cHexKey[9];
  S32 s32ChartTileX_UL, s32ChartTileY_UL, s32ChartTileX_LR, s32ChartTileY_LR;
  S32 s32ChartSplitX, s32ChartSplitY, s32ChartTilesThisArea, s32ChartNextTile;
  S32 s32ChartEnumZoom;                  // zoom of the chart frames, 12 to 15
  BOOLEAN bHadPreviousTile;
  BOOLEAN bDisplaySocialFrames;          // frames may be shown (set when loading is prepared)
} SocialDataMng_Struct;

extern SocialDataMng_Struct SocialDataMng;

// The key file of the shared tiles, provisioned outside the program (32 key bytes, or 64
// hexadecimal digits); never logged.
#define SOCIAL_KEY_FILE "/etc/korvel/dqsocial.key"

// ---- data side (the sounding store)
// Unpacks the card's packages, then lists the tiles of the shared-data directory; their number.
S32 U_SOCIALDATAMNG_s32ScanSocialData(void);
// Forgets the inventory.
S32 U_SOCIALDATAMNG_s32ClearSocialData(void);
// TRUE when the shared-data directory opens and the key file gives a key (then taken).
BOOLEAN U_SOCIALDATAMNG_bHasDQSocialData(void);
// Starts the walk over the zoom-15 tiles covering the box; their number.
S32 U_SOCIALDATAMNG_s32EnumerateTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// Appends the soundings of the walk's next tile (bGetSL: its shoreline points) from
// *ps32AddIndex on, never past s32AddBufferSize; TRUE while tiles of the walk remain.
BOOLEAN U_SOCIALDATAMNG_bLoadNextTileFile(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT,
                                          S32* ps32AddIndex, S32 s32AddBufferSize, BOOLEAN bGetSL);

// ---- chart side (the navigation task)
BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void);
// Whether frames are drawn at this chart scale (1048576 / it is millimetres a pixel); picks
// their zoom.
BOOLEAN U_SOCIALDATAMNG_bDisplayChartTiles(S32 nPixelsPerMMM);
S32 U_SOCIALDATAMNG_s32EnumerateChartTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax);
// The next frame tile: 2 present (its box written), + 4 draw the left edge, + 8 the top edge,
// + 1 the last tile of the walk (also for an absent one, which writes no box).
U32 U_SOCIALDATAMNG_u32GetNextChartTile(double* pdLatMin, double* pdLatMax, double* pdLongMin, double* pdLongMax);

// ---- tile arithmetic (web mercator) and names
// The north-west corner of tile (x, y) at zoom z.
void U_SOCIALDATAMNG_XY2LatLong(S32 x, S32 y, S32 zoom, double* pdLat, double* pdLong);
// The tile column and row of a position at zoom z.
void U_SOCIALDATAMNG_LatLong2XY(double dLat, double dLong, S32 zoom, S32* px, S32* py);
// The quadkey of a tile key (x << 16) | y: the bits of x and y interleaved, x the higher.
U32 U_SOCIALDATAMNG_u32XY2QK(U32 u32Key);
// TRUE when a zoom-15 tile inside tile (kx, ky) of zoom 15 - nShift is in the inventory.
BOOLEAN U_SOCIALDATAMNG_bInventoryLookUpQK(S32 kx, S32 ky, S32 nShift);
// A package name: 12 characters, "dqs" and a digit first, "zip" last (any case).
BOOLEAN U_SOCIALDATAMNG_bIsPackageName(const char* pcName);
// A tile name a package may hold: "%04X%04X.dqs" (any case), nothing else.
BOOLEAN U_SOCIALDATAMNG_bIsTileName(const char* pcName);
// Unpacks one package of the shared-data directory into it, one tile at a time, and deletes it;
// the tiles written, or -1 when the package is refused: damaged, its tiles overlapping in the
// package or unpacking to more than 256 MiB or than the card has free (kept, and not read again
// until it changes; tiles checked whole before a bad one stay).
S32 U_SOCIALDATAMNG_s32UnzipAndWipe(const char* pcName);
