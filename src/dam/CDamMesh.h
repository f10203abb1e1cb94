// View-dependent refinement of a tile's two triangle trees against the camera, in four output
// forms (triangle list or indexed vertices, floating or fixed point), and the point queries over
// the same trees: height, water depth, normal and triangle at a point, heights along a profile,
// the plan-view triangle at a point. One request at a time (the walks share the node stack).
#pragma once

#include "CDamNode.h"
#include "CDatasetMgr.h"
#include "CDamTree.h"
#include "l_types.h"

// Where an indexed refinement writes its indices and stores their count.
typedef struct {
  S32* cursor;  // indices written from here on
  S32 capacity;
  S32* count;   // the index count stored at the end (none: not stored)
} DamIndexDesc;

// A triangle of a query's answer: grid positions, damFixed heights, normal indices and water levels.
typedef struct {
  S32 x[3], y[3];
  damFixed z[3];
  U16 norm[3];
  S32 water[3];
} DamFace;

extern S32 DamNode_sVertexCount;
extern S32 DamNode_sIdxCount;
extern IPoint3d DamNode_sVertexCache[3];
extern S32 DamNode_sVertexCacheDim;
extern S32 DamNode_sIdxCacheEnd;

// Floating-point forms: vertices 3 floats each (dataset metres, z exaggerated), normals 3 floats,
// water depths 1 float and texture coordinates 2 floats a vertex (each output optional). The
// vertices emitted (3 a triangle in the list form). Budget: the vertex capacity.
int DamTile_RefineTileMesh(DamTile* tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget);
int DamTile_RefineTileStrip(DamTile* tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget,
                            const DamIndexDesc* indices);
// Fixed-point forms: vertices as damFixed points, water depths damFixed, texture coordinates in
// 1/65536 (v counting down from 65536 in the list form, up from 0 in the indexed form).
int DamTile_RefineTileMesh_Fix(DamTile* tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget);
int DamTile_RefineTileStrip_Fix(DamTile* tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget,
                                const DamIndexDesc* indices);

// Point queries. Modes: 1 dataset coordinates, 2 offsets from the tile's lower corner (both
// damFixed), 3 grid x 8. 1 answered, 0 not (any other mode, a point outside both trees, a block
// that cannot be loaded).
int DamTile_GetMeshValue(DamTile* tile, S32 x, S32 y, int mode, damFixed* height, damFixed* waterDepth, F32* normal);
int DamTree_GetMeshValue(DamTree* tree, S32 x, S32 y, damFixed* height, damFixed* waterDepth, F32* normal,
                         DamFace* face);
int DamNode_Contains(const DamNode* node, S32 px, S32 py);
damFixed DamNode_GetFaceValue(const DamFace* face, S32 px, S32 py, damFixed* waterDepth);
void DamNode_GetFaceNormal(const DamFace* face, S32 px, S32 py, F32* normal);
// Heights (damFixed) of the points from *index on that the tile's trees answer, consecutive;
// *index is left at the first point not answered (or n).
void DamTile_GetZProfile(DamTile* tile, const F32* xs, const F32* ys, int n, S32* heights, int* index);
// The plan-view triangle at (x, y) (grid x 8): 16 floats (corners, edge vectors, bounds); 1 or 0.
int DamTile_GetFace2D(DamTile* tile, S32 x, S32 y, F32* out);
// Heights along a dataset profile of n samples, loading up to 64 tiles of its own and releasing
// them afterwards: 1, or 0 when a tile on the way cannot be loaded (heights after it unwritten).
int DatasetMgr_GetZProfile(DatasetMgr* m, const F32* xs, const F32* ys, int n, S32* heights);
