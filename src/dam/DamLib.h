// The terrain library's flat interface: one dataset manager, camera, block cache, load buffer,
// texture-link file and height colour map behind plain functions that check tile numbers and the
// library's state, convert floating to fixed point and world, dataset and scene coordinates, and
// forward to the library's parts. The 3-D chart task is its one caller (calls serialised).
#pragma once

#include "CDamMesh.h"
#include "DamFixed.h"
#include "l_types.h"

// 256 RGB entries; a height level h (0..255) takes entry 255 - h.
extern U8 gHeightColorMap[768];
extern S32 gDamLibInitialized;

enum { DAM_NO_VALUE = 0x7FFFFFFF, DAM_PROFILE_GAP = 0x1000000 };

typedef struct {
  F64 west, south, east, north;
} DamRect;

// Library, data path and dataset.
int InitDamLib(U32 loadBufferSize, U8* loadBuffer, S32 blockCount, S32 blockSize, U8* blockMemory);
void ShutDownDamLib(void);
void SetDataPath(const char* path);
void GetDataPath(char* buffer);
int OpenDataset(const char* path);
void CloseDataset(void);
int DatasetIsOpen(void);
int ReadDatasetExtents(const char* path, DamRect* r);
void GetDatasetExtents(DamRect* r);
void GetDatasetOrigin(F64* x, F64* y);
void GetDatasetMinMaxZ(F64* min, F64* max);
F64 GetDatasetResolution(void);
int GetDatasetTileNum(void);
int GetTileNum(void);
int GetDatasetFormatInfo(int which);

// Coordinates, converted in place.
void WorldToDataset(F64* x, F64* y);
void DatasetToWorld(F64* x, F64* y);
void DatasetToW3D(F64* x, F64* y);
void W3DToDataset(F64* x, F64* y);
void WorldToW3D(F64* x, F64* y);
void W3DToWorld(F64* x, F64* y);

// Tiles. Modes: 0 world, 1 dataset.
int GetTileByPos(F64 x, F64 y, int mode);
int GetTilesInRect(const DamRect* r, int mode, int* tiles, int capacity);
int GetTilesInViewFrustum(F32 limit, int* tiles, int capacity);
int TileIsInViewFrustum(int tile, F32 limit);
int GetTileStatus(int tile);
int GetTileExtents(int tile, DamRect* r);
int GetTileExtents_Fix(int tile, damFixed* west, damFixed* south, damFixed* east, damFixed* north);
int GetTileMinMaxZ(int tile, F64* min, F64* max);
int GetTileMinMaxZ_Fix(int tile, damFixed* min, damFixed* max);
int GetTileGridSize(int tile);
F64 GetTileGridStep(int tile);
S32 GetTileDataSize(int tile);
int GetTileName(int tile, char* name17);
int GetTileFileName(int tile, char* path260);
int GetLoadedTiles(int* tiles, int capacity);

// Loading, blocks, refinement.
int LoadTile(int tile);
int ReleaseTile(int tile);
int GetTileStageNum(int tile);
int GetTileLoadedStages(int tile);
int LoadTileStage(int tile, int stage);
int ReleaseTileStage(int tile, int stage);
DamLoadBlockCallback SetLoadBlockCallback(DamLoadBlockCallback callback);
int GetLoadedBlocks(void);
int DiscardUnusedBlocks(int n);
int GetTileLoadedBlocks(int tile);
int GetTileBlocks(int tile);
int DiscardAllTileBlocks(int tile);
int RefineTileMesh(int tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget);
int RefineTileStrip(int tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget, const DamIndexDesc* indices);
int RefineTileMesh_Fix(int tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget);
int RefineTileStrip_Fix(int tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget, const DamIndexDesc* indices);

// Heights. GetZValue modes: 0 world, 1 dataset, 3 scene; 1 a height, 0 none there (the
// no-value marker stored), -1 another mode or no tile at the point (nothing stored).
int GetZValue(F64 x, F64 y, int mode, damFixed* height, damFixed* waterDepth, int* tile);
// m input points resampled to n; form 0 floats (the gap marker -99999.0), 2 16.16, else damFixed.
int GetZProfile(const F64* xs, const F64* ys, int m, int n, int form, S32* heights, F64* xsOut, F64* ysOut);
int GetContourLines(const DamRect* r, const DamTexture* grid, int a, int b, int c, void* lines, int capacity,
                    const DamTexture* heightImage);

// Camera.
void SetCameraPos(F32 x, F32 y, F32 z);
void SetCameraPos_Fix(damFixed x, damFixed y, damFixed z);
void GetCameraPos(F32* x, F32* y, F32* z);
void GetCameraPos_Fix(damFixed* x, damFixed* y, damFixed* z);
void SetCameraViewDirection(F32 x, F32 y, F32 z);
void GetCameraViewDirection(F32* x, F32* y, F32* z);
void SetScreenError(F32 e);
F32 GetScreenError(void);
void SetFieldOfViewParams(F32 horizontal, F32 vertical, S32 pixels);
void SetVerticalExageration(F32 e);
F32 GetVerticalExageration(void);
void SetLightDir(F32 x, F32 y, F32 z);

// Textures and texture links.
int GetTextureInfo(int tile, int type, DamTextureInfo* info);
int ReadTexture(int tile, int type, DamTexture* tex);
int GetHMapMinMax(int tile, F32* min, F32* max);
int TileHasInvalidPoints(int tile);
int GetValidityMap(int tile, DamTexture* target);
void* GetTileTexture(int tile);
int SetTileTexture(int tile, void* handle);
int LoadHeightMap(const char* path);
int SetHeightMap(int n, const F32* heights, const U8* colours);
int SetHeightMapBits(const U8* bits);
int OpenTextureLinkFile(const char* path);
void CloseTextureLinkFile(void);
int GetTextureLink(int tile, int level, char* name17, S32* left, S32* top, S32* width, S32* height);
