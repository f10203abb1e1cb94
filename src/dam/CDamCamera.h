// The terrain library's camera: the viewer's position and view direction, the field of view and
// the four side planes of the view frustum in integer form (64-scaled table units), the vertical
// exaggeration, the screen-error tolerance, the projection distance and the light direction. It
// accepts or drops tiles and supertiles by their bounding boxes before any mesh is built.
#pragma once

#include "DamFixed.h"
#include "l_types.h"

typedef struct {
  damFixed position[3];
  S32 refinePosition[3];  // relative to the tile being refined, set by each refinement
  S32 viewDir[3];         // unit view direction x 64
  S32 halfFovH, halfFovV;  // table units (512 a turn)
  S32 planes[4][3];        // left, right, upper, lower: outward normals about 16 long
  damFixed exaggeration;
  damFixed screenError;  // pixels; 0 turns the screen-error test off
  damFixed projDistance;
  F32 lightDir[3];
  F32 unused;
  S32 w3dScale;  // dataset to scene coordinates x 256
} DamCamera;

extern DamCamera gDamCamera;

void DamCamera_DamCamera(DamCamera* c);
// Stores the direction (normalised) and rebuilds the four planes.
void DamCamera_SetViewDirection(DamCamera* c, F32 x, F32 y, F32 z);
// Stores the light direction, normalised unless its length is 0 or 1.
void DamCamera_SetLightDir(DamCamera* c, F32 x, F32 y, F32 z);
// The box of centre (damFixed, z already exaggerated) and half-extents hx, hy, hz: 1 inside the
// frustum (and, with a positive limit, within the limit's Manhattan distance), else 0.
int DamCamera_BoxIsInViewFrustum(const DamCamera* c, const IPoint3d* centre, S32 hx, S32 hy, S32 hz, S32 limit);
int DamCamera_TileIsInViewFrustum(const DamCamera* c, int tile, S32 limit);
int DamCamera_SuperTileIsInViewFrustum(const DamCamera* c, int supertile, S32 limit);
// The visible tiles of the open dataset (in supertile order when it has supertiles), at most
// capacity of them; the count listed.
int DamCamera_GetTilesInViewFrustum(const DamCamera* c, S32 limit, int* tiles, int capacity);
