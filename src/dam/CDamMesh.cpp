// Mesh refinement and point queries over a tile's triangle trees (see the header).
#include "CDamMesh.h"

#include <math.h>
#include <string.h>

#include <initializer_list>

#include "CDamCamera.h"
#include "dam_int.h"

// The walk state here and the DamNode_sDamNodes stack are shared by refinements and queries, so
// one must finish before the next one starts.
S32 DamNode_sVertexCount;
S32 DamNode_sIdxCount;
IPoint3d DamNode_sVertexCache[3];
S32 DamNode_sVertexCacheDim;
S32 DamNode_sIdxCacheEnd;

namespace {

// One refinement request. Vertices, water levels and indices are written byte-wise: the float
// forms convert the same memory in place afterwards.
struct Request {
  DamTile* tile;
  U8* vertices;  // 12 bytes a vertex
  U16* norms;
  U8* water;     // 4 bytes a vertex
  bool indexed;
  S32* indices;
  S32 indexCapacity;
  // 0 refines as deep as the records go, a negative value refines whatever touches the frustum,
  // and a positive one also tests the distance.
  S32 screenError;
  S64 factor;
  S32 view[3];  // the viewer relative to the tile
};

struct Corner {
  S32 x, y;
  damFixed z;
  U16 norm;
  S32 water;
};

IPoint3d s_vertex(const Request& r, S32 i)
{
  IPoint3d v;
  memcpy(&v, r.vertices + 12 * (size_t)i, sizeof v);
  return v;
}

void s_append(Request& r, const Corner& c)
{
  // Grid units become eighths, so column 5 is stored as 40. The shift goes through U32 because
  // shifting a negative signed value left is undefined in older C++.
  const IPoint3d v = {(S32)((U32)c.x << 3), (S32)((U32)c.y << 3), c.z};
  const S32 i = DamNode_sVertexCount++;
  memcpy(r.vertices + 12 * (size_t)i, &v, sizeof v);
  if (r.norms != nullptr) r.norms[i] = c.norm;
  if (r.water != nullptr) memcpy(r.water + 4 * (size_t)i, &c.water, 4);
}

// A triangle a, b, c: its new vertices (3 in the list form), or 0 when the budget or the index
// slots do not allow it.
S32 s_emit(Request& r, const Corner& a, const Corner& b, const Corner& c, S32 budget)
{
  // At least four vertices must be left, although a triangle adds three at most: a budget of 6
  // yields one triangle, not two.
  if (budget <= 3) return 0;
  if (!r.indexed) {
    s_append(r, a), s_append(r, b), s_append(r, c);
    return 3;
  }
  if ((S64)r.indexCapacity - DamNode_sIdxCount <= 3) return 0;
  // Only the last three indices, which are the previous triangle, are searched for shared corners.
  // dim is fixed before the loop, so corners added for this triangle are not candidates.
  const S32 dim = DamNode_sIdxCount < 3 ? DamNode_sIdxCount : 3;
  S32 cached[3];
  for (S32 k = 0; k < dim; k++) {
    cached[k] = r.indices[DamNode_sIdxCount - 1 - k];
    DamNode_sVertexCache[k] = s_vertex(r, cached[k]);
  }
  DamNode_sVertexCacheDim = dim;
  DamNode_sIdxCacheEnd = DamNode_sIdxCount;
  S32 fresh = 0;
  for (const Corner* v : {&a, &b, &c}) {
    S32 index = -1;
    // Matches on plan position alone and in grid form, so the stored vertices must not be
    // converted until the whole walk is over. After indices 4, 5, 6, a triangle sharing 5 and 6
    // adds one vertex, writes three indices and returns 1.
    for (S32 k = 0; k < dim && index < 0; k++)
      if (DamNode_sVertexCache[k].x == (S32)((U32)v->x << 3) && DamNode_sVertexCache[k].y == (S32)((U32)v->y << 3))
        index = cached[k];
    if (index < 0) {
      index = DamNode_sVertexCount;
      s_append(r, *v);
      fresh++;
    }
    r.indices[DamNode_sIdxCount++] = index;
  }
  return fresh;
}

Corner s_apex(const DamNode* n) { return {n->ax, n->ay, n->az, n->aNorm, n->aWater}; }
Corner s_left(const DamNode* n) { return {n->lx, n->ly, n->lz, n->lNorm, n->lWater}; }
Corner s_right(const DamNode* n) { return {n->rx, n->ry, n->rz, n->rNorm, n->rWater}; }
Corner s_split(const DamNode* n) { return {n->sx, n->sy, n->splitZ, n->sNorm, n->splitWater}; }

// The half triangle of a child.
S32 s_half(Request& r, const DamNode* n, int child, S32 budget)
{
  // On an even level child 0 is the left half, on an odd level the right half; s_descend uses the
  // same rule and the two must agree. Each order keeps the winding of apex, left, right.
  const Corner a = s_apex(n), u = s_left(n), v = s_right(n), s = s_split(n);
  const bool even = (n->level & 1) == 0;
  if (child == 0) return even ? s_emit(r, u, s, a, budget) : s_emit(r, v, a, s, budget);
  return even ? s_emit(r, s, v, a, budget) : s_emit(r, s, a, u, budget);
}

// The loaded cache entry of a tile block, loading it when its entry is empty (through the
// tile's callback for refinement, directly for queries); none when it cannot be had.
DamBlockEntry* s_block(DamTile* tile, int block, bool direct)
{
  if (block < 0 || block >= tile->blockCount) return nullptr;
  DamBlockEntry* e = DamTile_LoadedEntry(tile, block);
  if (e == nullptr) {
    if (direct) {
      DamBlockEntry* slot = tile->slots[block] >= 0 ? DamBlock_Entry(tile->slots[block]) : nullptr;
      if (slot == nullptr || slot->state == DAM_BLOCK_EMPTY) DoLoadBlock(tile->tileIndex, block);
    } else {
      DamTile_LoadBlock(tile, block);
    }
    e = DamTile_LoadedEntry(tile, block);
    if (e == nullptr) return nullptr;
  }
  DamBlock_Touch(e);
  return e;
}

// Decodes child c of the node at depth into the next stack entry: true when it has a record
// that could be read and the stack has room for it.
bool s_child(DamTile* tile, int depth, int c, bool direct)
{
  if (depth + 1 >= DAM_NODE_STACK) return false;  // deeper than the stack: counts as missing
  const DamNode* n = &DamNode_sDamNodes[depth];
  if (n->level >= tile->levelCount) return false;  // below the tile's last level: likewise
  S16 block;
  S32 offset;
  if (n->childRec[c] >= 0) {
    block = n->recBlock, offset = n->childRec[c];
  } else if (n->extBlock[c] >= 0) {
    block = n->extBlock[c], offset = n->extOffset[c];
  } else {
    return false;
  }
  const DamBlockEntry* e = s_block(tile, block, direct);
  if (e == nullptr) return false;
  DamNode* child = &DamNode_sDamNodes[depth + 1];
  if (DamNode_InitBlockNode(child, n, c, e->data, e->length, offset, block) != 1) return false;
  if (block != n->recBlock) child->enteredBlock = block;
  return true;
}

bool s_isLeaf(const Request& r, const DamNode* n)
{
  if (r.screenError == 0) return false;
  const DamCamera& cam = gDamCamera;
  const S64 d[3] = {(S64)n->sx * n->gridStep - cam.refinePosition[0], (S64)n->sy * n->gridStep - cam.refinePosition[1],
                    (((S64)cam.exaggeration * n->splitZ) >> 3) - cam.refinePosition[2]};
  // Normals are about 16 long, so >> 4 gives a plain distance. A node wholly outside one plane
  // stays coarse but is still emitted, which leaves no hole in the tile.
  for (const S32* p : cam.planes)
    if (((p[0] * d[0] + p[1] * d[1] + p[2] * d[2]) >> 4) > n->radius) return true;
  if (r.screenError < 0) return false;
  const S64 dx = llabs((S64)n->sx * n->gridStep - r.view[0]);
  const S64 dy = llabs((S64)n->sy * n->gridStep - r.view[1]);
  const S64 dz = llabs((S64)n->splitZ - r.view[2]);
  // The distance within which the split is needed. The camera's start values make factor 64 x 4800
  // / 24 = 12800; with an error of 8 and a radius of 400, h is 400 + 12800 = 13200, so the node is
  // split while the viewer is nearer than that.
  const __int128 hs = (__int128)n->radius + (((__int128)r.factor * n->error) >> 3);
  const __int128 h = hs < 0 ? -hs : hs;
  const S64 most = dx > dy ? (dx > dz ? dx : dz) : (dy > dz ? dy : dz);
  if (most >= h) return true;
  return !((__int128)dx * dx + (__int128)dy * dy + (__int128)dz * dz < h * h);
}

// Whether a triangle could still be emitted: once it cannot, the rest of the walk would emit
// nothing, and records that share their children would make it take exponential time.
bool s_room(const Request& r, S32 budget)
{
  return budget > 3 && (!r.indexed || (S64)r.indexCapacity - DamNode_sIdxCount > 3);
}

S32 s_refine(Request& r, int depth, S32 budget)
{
  if (!s_room(r, budget)) return 0;
  const DamNode* n = &DamNode_sDamNodes[depth];
  if (s_isLeaf(r, n)) return s_emit(r, s_apex(n), s_left(n), s_right(n), budget);
  S32 total = 0;
  for (int c = 0; c < 2; c++) {
    // A child that is absent, unreadable or not loaded is replaced by this node's own half
    // triangle, so its area stays covered. n stays valid through the recursion because deeper
    // calls write only entries beyond depth.
    const S32 got = s_child(r.tile, depth, c, false) ? s_refine(r, depth + 1, budget) : s_half(r, n, c, budget);
    budget -= got, total += got;
  }
  return total;
}

// The tree's root decoded into stack entry 1 from its first block; false when that block
// cannot be had or its record read.
bool s_root(DamTree* tree, bool direct)
{
  if (tree->blockCount <= 0) return false;
  DamNode* root = &DamNode_sDamNodes[1];
  const DamBlockEntry* e = s_block(tree->tile, tree->firstBlock, direct);
  if (e == nullptr) return false;
  DamTree_SetupRoot(tree, root);
  tree->depth = 1;
  return DamNode_InitBlockNode(root, nullptr, 0, e->data, e->length, 0, (S16)tree->firstBlock) == 1;
}

S32 s_refineTree(Request& r, DamTree* tree, S32 budget)
{
  if (budget <= 0 || !s_root(tree, false)) return 0;
  return s_refine(r, 1, budget);
}

// Both trees, after the tile-level set-up; the vertices emitted.
S32 s_refineTile(Request& r, bool scene)
{
  // Set-up only, with a return value of 0: s_run walks the trees afterwards. The counters are
  // cleared once per tile, so the second tree continues the first one's vertex numbering and can
  // share its last triangle.
  DamTile* tile = r.tile;
  DamCamera& cam = gDamCamera;
  const S64 rx = (S64)cam.position[0] - tile->x0, ry = (S64)cam.position[1] - tile->y0;
  cam.refinePosition[0] = scene ? DamFixed_Clamp32((cam.w3dScale * rx) >> 8) : DamFixed_Clamp32(rx);
  cam.refinePosition[1] = scene ? DamFixed_Clamp32((cam.w3dScale * ry) >> 8) : DamFixed_Clamp32(ry);
  cam.refinePosition[2] = cam.position[2];
  for (int k = 0; k < 3; k++) r.view[k] = cam.refinePosition[k];
  const S64 ep = (S64)cam.exaggeration * cam.projDistance;
  r.factor = cam.screenError != 0 ? ep / cam.screenError : ep;
  r.screenError = cam.screenError;
  tile->lastUsedStage = -1;
  DamNode_sVertexCount = 0, DamNode_sIdxCount = 0, DamNode_sVertexCacheDim = 0;
  return 0;
}

struct Scale {
  S64 step, ox, oy;
};

Scale s_scale(const DamTile* tile)
{
  const DamCamera& cam = gDamCamera;
  Scale s = {tile->gridStep, tile->x0, tile->y0};
  if (cam.w3dScale != 256) {
    // The origin is counted in whole steps and rebuilt from the rounded step so that neighbouring
    // tiles still meet. With w3dScale 300 and gridStep 10 the step is 11; an x0 of 1000 gives
    // 1100, and 16 cells later 1276 is also where x0 = 1160 starts.
    s.step = ((S64)cam.w3dScale * tile->gridStep) >> 8;
    s.ox = tile->gridStep != 0 ? (tile->x0 / tile->gridStep) * s.step : 0;
    s.oy = tile->gridStep != 0 ? (tile->y0 / tile->gridStep) * s.step : 0;
  }
  return s;
}

S32 s_run(Request& r, S32 budget, bool scene)
{
  s_refineTile(r, scene);
  const S32 first = s_refineTree(r, &r.tile->trees[0], budget);
  const S32 second = s_refineTree(r, &r.tile->trees[1], budget - first);
  return first + second;
}

void s_waterDepths(const Request& r, S32 count, bool asFloat)
{
  if (r.water == nullptr) return;
  for (S32 i = 0; i < count; i++) {
    S32 level;
    memcpy(&level, r.water + 4 * (size_t)i, 4);
    const S64 depth = (S64)level - s_vertex(r, i).z;
    const S32 d = depth > 0 ? DamFixed_Clamp32(depth) : 0;
    if (asFloat) {
      const F32 f = (F32)d / 8.0f;
      memcpy(r.water + 4 * (size_t)i, &f, 4);
    } else {
      memcpy(r.water + 4 * (size_t)i, &d, 4);
    }
  }
}

Request s_request(DamTile* tile, void* vertices, void* water, const DamIndexDesc* idx)
{
  Request r = {};
  r.tile = tile;
  r.vertices = (U8*)vertices;
  r.water = (U8*)water;
  // A null cursor gives capacity 0, so no triangle is emitted and nothing is written through it.
  if (idx != nullptr) r.indexed = true, r.indices = idx->cursor, r.indexCapacity = idx->cursor != nullptr ? idx->capacity : 0;
  return r;
}

S32 s_float(DamTile* tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget, const DamIndexDesc* idx)
{
  if (tile == nullptr || vertices == nullptr || budget <= 0) return 0;
  Request r = s_request(tile, vertices, water, idx);
  if (normals != nullptr) {
    if (!DamTile_ResizeNormIdxBuffer(budget)) return 0;
    r.norms = DamTile_sNormIdxBuffer;
  }
  const S32 count = s_run(r, budget, true);
  s_waterDepths(r, count, true);
  const Scale sc = s_scale(tile);
  const S64 e = gDamCamera.exaggeration;
  // A tile of 17 grid points has 16 cells; its last column is stored as 128, and 128 x 0.125 / 16
  // = 1. A size of 1 would otherwise divide by zero.
  const F32 cells = (F32)(tile->gridSize > 1 ? tile->gridSize - 1 : 1);
  for (S32 i = 0; i < count; i++) {
    const IPoint3d v = s_vertex(r, i);
    if (uv != nullptr) uv[2 * i] = (F32)v.x * 0.125f / cells, uv[2 * i + 1] = (F32)v.y * 0.125f / cells;
    // Positions leave as whole units instead of eighths: step 80 and v.x 40 (column 5) add 80 x 40
    // >> 3 = 400, or 50.0. v is a copy, since f overwrites the same 12 bytes.
    const F32 f[3] = {(F32)(sc.ox + ((sc.step * v.x) >> 3)) / 8.0f, (F32)(sc.oy + ((sc.step * v.y) >> 3)) / 8.0f,
                      (F32)((e * v.z) >> 3) / 8.0f};
    memcpy(r.vertices + 12 * (size_t)i, f, sizeof f);
    if (normals != nullptr) memcpy(normals + 3 * (size_t)i, DamTile_sNormTable[r.norms[i]], 3 * sizeof(F32));
  }
  if (idx != nullptr && idx->count != nullptr) *idx->count = DamNode_sIdxCount;
  return count;
}

S32 s_fixed(DamTile* tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget, const DamIndexDesc* idx)
{
  if (tile == nullptr || vertices == nullptr || budget <= 0) return 0;
  Request r = s_request(tile, vertices, water, idx);
  const S32 count = s_run(r, budget, false);
  s_waterDepths(r, count, false);
  const Scale sc = s_scale(tile);
  const S64 e = gDamCamera.exaggeration;
  // Scales a tile of 2^(levelCount / 2) cells to 65536: with 16 levels k is 5, and the far edge at
  // 256 x 8 = 2048 shifts to 65536.
  const int k = 13 - (tile->levelCount >> 1);
  for (S32 i = 0; i < count; i++) {
    IPoint3d& v = vertices[i];
    // Texture coordinates must be taken first, because v is a reference and the lines below
    // replace its grid position.
    if (uv != nullptr) {
      S64 u = k >= 0 ? (S64)v.x << k : (S64)v.x >> -k, w = k >= 0 ? (S64)v.y << k : (S64)v.y >> -k;
      if (u > 65535) u--;
      if (w > 65535) w--;
      uv[2 * i] = DamFixed_Clamp32(u);
      uv[2 * i + 1] = DamFixed_Clamp32(idx == nullptr ? 65536 - w : w);
    }
    v.x = DamFixed_Clamp32(sc.ox + ((sc.step * v.x) >> 3));
    v.y = DamFixed_Clamp32(sc.oy + ((sc.step * v.y) >> 3));
    v.z = DamFixed_Clamp32((e * v.z) >> 3);
  }
  if (idx != nullptr && idx->count != nullptr) *idx->count = DamNode_sIdxCount;
  return count;
}

// The descent of a query from the node at depth: 1 answered.
int s_descend(DamTile* tile, int depth, S32 px, S32 py, DamFace* face)
{
  const DamNode* n = &DamNode_sDamNodes[depth];
  // Tells on which side of the line from the apex to the middle of left-right the point lies;
  // corners are scaled by 8 to match px and py. Apex (0, 0), left (4, 0), right (0, 4) and point
  // (24, 8) give 768 - 256, so side is 1, the left half; a point on the line counts as right.
  const __int128 lhs = (__int128)8 * ((S64)n->ly + n->ry - 2 * (S64)n->ay) * ((S64)px - 8 * (S64)n->ax);
  const __int128 rhs = (__int128)8 * ((S64)n->lx + n->rx - 2 * (S64)n->ax) * ((S64)py - 8 * (S64)n->ay);
  const int side = lhs - rhs > 0 ? 1 : 0;
  const int c = side != (n->level & 1) ? 0 : 1;
  const bool external = n->childRec[c] < 0 && n->extBlock[c] >= 0;
  // A child whose block cannot be had ends this level with 0. The caller one level up then answers
  // from its own half triangle, so the whole query fails here only when this happens at the root.
  if (external && s_block(tile, n->extBlock[c], true) == nullptr) return 0;
  if (s_child(tile, depth, c, true)) {
    const int rc = s_descend(tile, depth + 1, px, py, face);
    if (rc != 0) return rc;
  }
  const Corner s = s_split(n), a = s_apex(n), o = side == 1 ? s_left(n) : s_right(n);
  const Corner* t[3] = {&s, side == 1 ? &a : &o, side == 1 ? &o : &a};
  for (int k = 0; k < 3; k++) {
    face->x[k] = t[k]->x, face->y[k] = t[k]->y, face->z[k] = t[k]->z;
    face->norm[k] = t[k]->norm, face->water[k] = t[k]->water;
  }
  return 1;
}

}  // namespace

int DamTile_RefineTileMesh(DamTile* tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget)
{
  return s_float(tile, vertices, normals, water, uv, budget, nullptr);
}

int DamTile_RefineTileStrip(DamTile* tile, F32* vertices, F32* normals, F32* water, F32* uv, S32 budget,
                            const DamIndexDesc* indices)
{
  // Without this test a null descriptor would select the list form.
  return indices != nullptr ? s_float(tile, vertices, normals, water, uv, budget, indices) : 0;
}

int DamTile_RefineTileMesh_Fix(DamTile* tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget)
{
  return s_fixed(tile, vertices, water, uv, budget, nullptr);
}

int DamTile_RefineTileStrip_Fix(DamTile* tile, IPoint3d* vertices, S32* water, S32* uv, S32 budget,
                                const DamIndexDesc* indices)
{
  return indices != nullptr ? s_fixed(tile, vertices, water, uv, budget, indices) : 0;
}

int DamNode_Contains(const DamNode* n, S32 px, S32 py)
{
  // Corners run counter-clockwise in plan, so all three cross products are zero or less inside.
  // Edges count as inside, and a point on an edge shared by two triangles belongs to both.
  const S64 x = px, y = py;
  const __int128 e1 = (__int128)((S64)n->ly - n->ay) * (x - 8 * (S64)n->ax) - (__int128)((S64)n->lx - n->ax) * (y - 8 * (S64)n->ay);
  const __int128 e2 = (__int128)((S64)n->ry - n->ly) * (x - 8 * (S64)n->lx) - (__int128)((S64)n->rx - n->lx) * (y - 8 * (S64)n->ly);
  const __int128 e3 = (__int128)(x - 8 * (S64)n->rx) * ((S64)n->ay - n->ry) - (__int128)((S64)n->ax - n->rx) * (y - 8 * (S64)n->ry);
  return e1 <= 0 && e2 <= 0 && e3 <= 0;
}

// The plane through three values over the face's plan corners at P (grid units); false for a
// face of zero plan area.
static bool s_plane(const DamFace* f, const F32 v[3], F32 px, F32 py, F32* out)
{
  const F32 x0 = (F32)f->x[0], y0 = (F32)f->y[0];
  const F32 ax = (F32)f->x[1] - x0, ay = (F32)f->y[1] - y0, bx = (F32)f->x[2] - x0, by = (F32)f->y[2] - y0;
  const F32 det = ax * by - ay * bx;
  if (det == 0) return false;
  const F32 qx = px - x0, qy = py - y0;
  const F32 s = (qx * by - qy * bx) / det, t = (ax * qy - ay * qx) / det;
  *out = v[0] + s * (v[1] - v[0]) + t * (v[2] - v[0]);
  return true;
}

damFixed DamNode_GetFaceValue(const DamFace* face, S32 px, S32 py, damFixed* waterDepth)
{
  const F32 x = (F32)px / 8.0f, y = (F32)py / 8.0f;
  const F32 z[3] = {(F32)face->z[0] / 8.0f, (F32)face->z[1] / 8.0f, (F32)face->z[2] / 8.0f};
  F32 h;
  if (!s_plane(face, z, x, y, &h)) {
    // A face without plan area reports height 0 and depth 0, which a caller cannot tell from real
    // zeros.
    if (waterDepth != nullptr) *waterDepth = 0;
    return 0;
  }
  const damFixed height = DamFixed_FromFloat(h);
  if (waterDepth != nullptr) {
    F32 level = (F32)face->water[0];
    if (face->water[0] != face->water[1] || face->water[1] != face->water[2]) {
      const F32 w[3] = {(F32)face->water[0], (F32)face->water[1], (F32)face->water[2]};
      s_plane(face, w, x, y, &level);
    }
    const F64 depth = (F64)level - height;
    *waterDepth = depth > 0 ? DamFixed_Clamp32((S64)depth) : 0;
  }
  return height;
}

void DamNode_GetFaceNormal(const DamFace* face, S32 px, S32 py, F32* normal)
{
  // Doubled-area weights of P in a projection of the face (plan, then y-z, then x-z).
  const F64 p[3] = {(F64)px / 8.0, (F64)py / 8.0, 0};
  F64 c[3][3];
  for (int k = 0; k < 3; k++) c[k][0] = face->x[k], c[k][1] = face->y[k], c[k][2] = (F64)face->z[k] / 8.0;
  static const int kAxes[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  // The first projection with area wins, so a face that stands upright is still handled. When all
  // three areas are zero, normal is left unwritten.
  for (const auto& ax : kAxes) {
    const int i = ax[0], j = ax[1];
    const F64 area = (c[1][i] - c[0][i]) * (c[2][j] - c[0][j]) - (c[1][j] - c[0][j]) * (c[2][i] - c[0][i]);
    if (area == 0) continue;
    const F64 qi = i == 2 ? 0 : p[i], qj = j == 2 ? 0 : p[j];
    const F64 wl = (qi - c[0][i]) * (c[2][j] - c[0][j]) - (qj - c[0][j]) * (c[2][i] - c[0][i]);
    const F64 wr = (c[1][i] - c[0][i]) * (qj - c[0][j]) - (c[1][j] - c[0][j]) * (qi - c[0][i]);
    const F64 w[3] = {area - wl - wr, wl, wr};
    F32 n[3] = {0, 0, 0};
    for (int k = 0; k < 3; k++)
      for (int d = 0; d < 3; d++) n[d] += (F32)w[k] * DamTile_sNormTable[face->norm[k]][d];
    const F32 len = sqrtf(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int d = 0; d < 3; d++) normal[d] = len != 0 && len != 1 ? n[d] / len : n[d];
    return;
  }
}

int DamTree_GetMeshValue(DamTree* tree, S32 x, S32 y, damFixed* height, damFixed* waterDepth, F32* normal,
                         DamFace* face)
{
  // Outputs are written only on success; a return of 0 leaves them as they were.
  if (tree == nullptr || tree->tile == nullptr || !s_root(tree, true)) return 0;
  if (!DamNode_Contains(&DamNode_sDamNodes[1], x, y)) return 0;
  DamFace f;
  if (s_descend(tree->tile, 1, x, y, &f) != 1) return 0;
  const damFixed h = DamNode_GetFaceValue(&f, x, y, waterDepth);
  if (height != nullptr) *height = h;
  if (normal != nullptr) DamNode_GetFaceNormal(&f, x, y, normal);
  if (face != nullptr) *face = f;
  return 1;
}

// A point of mode 1 to 3 in grid x 8; false for other modes.
static bool s_toGrid(const DamTile* tile, S32 x, S32 y, int mode, S32* gx, S32* gy)
{
  S64 u = x, v = y;
  if (mode == 1) u -= tile->x0, v -= tile->y0;
  if (mode == 1 || mode == 2) {
    // For mode 1 with x0 1000 and gridStep 80, x 1400 becomes 400 x 8 / 80 = 40, column 5.
    // Division truncates towards zero, so points less than an eighth of a cell before the edge
    // land on it.
    if (tile->gridStep >= 1) u = u * 8 / tile->gridStep, v = v * 8 / tile->gridStep;
  } else if (mode != 3) {
    return false;
  }
  *gx = DamFixed_Clamp32(u), *gy = DamFixed_Clamp32(v);
  return true;
}

int DamTile_GetMeshValue(DamTile* tile, S32 x, S32 y, int mode, damFixed* height, damFixed* waterDepth, F32* normal)
{
  S32 gx, gy;
  if (tile == nullptr || !s_toGrid(tile, x, y, mode, &gx, &gy)) return 0;
  return DamTree_GetMeshValue(&tile->trees[0], gx, gy, height, waterDepth, normal, nullptr) ||
         DamTree_GetMeshValue(&tile->trees[1], gx, gy, height, waterDepth, normal, nullptr);
}

void DamTile_GetZProfile(DamTile* tile, const F32* xs, const F32* ys, int n, S32* heights, int* index)
{
  int i = *index, tree = 0;
  bool otherFailed = false;
  while (i < n) {
    S32 gx, gy;
    s_toGrid(tile, DamFixed_FromFloat(xs[i]), DamFixed_FromFloat(ys[i]), 1, &gx, &gy);
    damFixed h = 0;
    // The tree that answered is tried first for the next point, and a miss switches to the other.
    // Two misses in a row mean that the point is off this tile or cannot be read, and *index then
    // names it for the caller.
    if (DamTree_GetMeshValue(&tile->trees[tree], gx, gy, &h, nullptr, nullptr, nullptr)) {
      heights[i++] = h;
      otherFailed = false;
    } else if (otherFailed) {
      break;
    } else {
      otherFailed = true;
      tree ^= 1;
    }
  }
  *index = i;
}

int DamTile_GetFace2D(DamTile* tile, S32 x, S32 y, F32* out)
{
  DamFace f;
  // x and y go in unconverted, so they must already be grid units x 8.
  if (!DamTree_GetMeshValue(&tile->trees[0], x, y, nullptr, nullptr, nullptr, &f) &&
      !DamTree_GetMeshValue(&tile->trees[1], x, y, nullptr, nullptr, nullptr, &f))
    return 0;
  F32 minX = (F32)f.x[0], minY = (F32)f.y[0], maxX = minX, maxY = minY;
  for (int k = 0; k < 3; k++) {
    out[2 * k] = (F32)f.x[k], out[2 * k + 1] = (F32)f.y[k];
    const int j = (k + 1) % 3;
    // out holds the corners in 0 to 5, the edges from corner k to the next in 6 to 11 (the last
    // returns to corner 0) and the bounding box in 12 to 15.
    out[6 + 2 * k] = (F32)((S64)f.x[j] - f.x[k]), out[7 + 2 * k] = (F32)((S64)f.y[j] - f.y[k]);
    minX = fminf(minX, (F32)f.x[k]), minY = fminf(minY, (F32)f.y[k]);
    maxX = fmaxf(maxX, (F32)f.x[k]), maxY = fmaxf(maxY, (F32)f.y[k]);
  }
  out[12] = minX, out[13] = minY, out[14] = maxX, out[15] = maxY;
  return 1;
}

int DatasetMgr_GetZProfile(DatasetMgr* m, const F32* xs, const F32* ys, int n, S32* heights)
{
  enum { WINDOW = 64 };
  int window[WINDOW], held = 0, rc = 1;
  for (int i = 0; i < n;) {
    const int t = DatasetMgr_FindTileByPos(m, (F64)xs[i], (F64)ys[i]);
    if (t < 0) {
      heights[i++] = 0;
      continue;
    }
    // Tiles already loaded are left alone; those loaded here are recorded in window and released,
    // the oldest first once 64 are held.
    if (DatasetMgr_Tile(m, t) == nullptr) {
      if (!DatasetMgr_LoadTile(m, t)) {
        // The heights from i on stay unwritten, but the tiles held so far are still released
        // below.
        rc = 0;
        break;
      }
      if (held == WINDOW) {
        DatasetMgr_ReleaseTile(m, window[0]);
        memmove(window, window + 1, sizeof window[0] * (WINDOW - 1));
        held--;
      }
      window[held++] = t;
    }
    const int before = i;
    DamTile_GetZProfile(DatasetMgr_Tile(m, t), xs, ys, n, heights, &i);
    // No height was found, so this point gets 0 and the loop moves on; without this the same tile
    // would be tried for ever.
    if (i == before) heights[i++] = 0;
  }
  for (int k = 0; k < held; k++) DatasetMgr_ReleaseTile(m, window[k]);
  return rc;
}
