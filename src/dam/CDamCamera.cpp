// The terrain camera and its view frustum (see the header).
#include "CDamCamera.h"

#include <math.h>
#include <string.h>

#include "CDatasetMgr.h"
#include "DamAngle.h"

DamCamera gDamCamera;

// To the 64-scaled table scale, halves away from zero.
static S32 s_to64(F64 v)
{
  const F64 s = 64.0 * v;
  // 36.95 becomes 37.45 and then 37, and -36.95 becomes -37; zero takes the second branch and
  // still truncates to 0.
  return (S32)(s > 0 ? trunc(s + 1 - 0.5) : trunc(s - 0.5));
}

static S32 s_shift(S64 v, int k) { return DamFixed_Clamp32(v >> k); }

// The planes stay zero until DamCamera_SetViewDirection is called, and zero planes reject no box
// with a positive hx. In table units 43 is about 30 degrees; screenError 24 is 3 pixels in
// eighths.
void DamCamera_DamCamera(DamCamera* c)
{
  InitCosSinTables();
  memset(c, 0, sizeof *c);
  c->position[0] = 0, c->position[1] = 0, c->position[2] = 2000;
  c->viewDir[0] = 0, c->viewDir[1] = 64, c->viewDir[2] = 0;
  c->halfFovH = 43, c->halfFovV = 21;
  c->exaggeration = 64;
  c->screenError = 24;
  c->projDistance = 4800;
  c->lightDir[0] = 0.57735f, c->lightDir[1] = -0.57735f, c->lightDir[2] = 0.57735f;
  c->unused = 0.25f;
  c->w3dScale = 256;
}

// The planes depend on halfFovH and halfFovV as well as on the direction, so a change to either
// angle takes effect only after another call here. Moving the camera needs no rebuild, because the
// box test subtracts the position.
void DamCamera_SetViewDirection(DamCamera* c, F32 x, F32 y, F32 z)
{
  InitCosSinTables();
  const F32 len = sqrtf(x * x + y * y + z * z);
  if (len != 0 && len != 1) x /= len, y /= len, z /= len;
  const S32 d[3] = {s_to64(x), s_to64(y), s_to64(z)};
  F32 sx = y, sy = -x;
  if (x == 0 && y == 0) {
    sx = -1, sy = 0;
  } else {
    const F32 sl = sqrtf(sx * sx + sy * sy);
    if (sl != 1 && sl != 0) sx /= sl, sy /= sl;
  }
  const S32 r[3] = {s_to64(sx), s_to64(sy), 0};
  const S32 u[3] = {s_shift((S64)d[2] * r[1], 6), s_shift(-((S64)d[2] * r[0]), 6),
                    s_shift((S64)d[1] * r[0] - (S64)d[0] * r[1], 6)};
  memcpy(c->viewDir, d, sizeof d);
  const int h = c->halfFovH & 511, v = c->halfFovV & 511;
  const S64 sH = sinTable[h], cH = cosTable[h], sV = sinTable[v], cV = cosTable[v];
  for (int k = 0; k < 3; k++) {
    // Looking along +y, d is (0, 64, 0) and r is (64, 0, 0); with 43 table units the left normal
    // comes out near (-14, -8, 0), pointing out of the view.
    c->planes[0][k] = s_shift(-sH * d[k] - cH * r[k], 8);
    c->planes[1][k] = s_shift(-sH * d[k] + cH * r[k], 8);
    c->planes[2][k] = s_shift(-sV * d[k] + cV * u[k], 8);
    c->planes[3][k] = s_shift(-sV * d[k] - cV * u[k], 8);
  }
}

void DamCamera_SetLightDir(DamCamera* c, F32 x, F32 y, F32 z)
{
  c->lightDir[0] = x, c->lightDir[1] = y, c->lightDir[2] = z;
  const F64 len = sqrt((F64)(x * x + y * y + z * z));
  if (len == 0 || len == 1) return;
  const F32 k = (F32)(1.0 / len);
  for (F32& l : c->lightDir) l *= k;
}

int DamCamera_BoxIsInViewFrustum(const DamCamera* c, const IPoint3d* centre, S32 hx, S32 hy, S32 hz, S32 limit)
{
  if (hx == 0 || hy == 0) return 0;
  // Formed wide: card bounds can make the margin exceed 64 bits.
  const __int128 b = ((__int128)hx + (__int128)128 * (((S64)hz * hz) / hx)) * 91;
  // 16 times the box radius, to match normals about 16 long. A flat box with hx 80 gives b = 7280
  // and r = 1820, or 16 x 113.75, just over its half diagonal of 113.1; hy is taken to equal hx.
  const __int128 r = b >> 2;
  const S64 d[3] = {(S64)centre->x - c->position[0], (S64)centre->y - c->position[1], (S64)centre->z - c->position[2]};
  for (const S32* p : c->planes)
    if (p[0] * d[0] + p[1] * d[1] + p[2] * d[2] > r) return 0;
  // The four planes set no far bound, so limit does: b >> 6 is the radius again (113 for the box
  // above), and the distance is measured to the near side.
  if (limit > 0) return (__int128)(llabs(d[0]) + llabs(d[1]) + llabs(d[2])) - (b >> 6) <= limit;
  return 1;
}

static int s_fixInView(const DamCamera* c, const TileInfoFix& f, S32 limit)
{
  const S64 e = c->exaggeration;
  const IPoint3d centre = {(S32)(((S64)f.x0 + f.x1) >> 1), (S32)(((S64)f.y0 + f.y1) >> 1),
                           DamFixed_Clamp32((e * ((S64)f.zMin + f.zMax)) >> 4)};
  // hz goes in as a sixteenth of the exaggerated half height: >> 8 here against >> 4 for the
  // centre. Passing the full half height would inflate the radius.
  return DamCamera_BoxIsInViewFrustum(c, &centre, DamFixed_Clamp32(((S64)f.x1 - f.x0) >> 1),
                                      DamFixed_Clamp32(((S64)f.y1 - f.y0) >> 1),
                                      DamFixed_Clamp32((e * ((S64)f.zMax - f.zMin)) >> 8), limit);
}

int DamCamera_TileIsInViewFrustum(const DamCamera* c, int tile, S32 limit)
{
  DatasetMgr* m = &gDatasetMgr;
  if (tile < 0 || tile >= m->tileCount) return 0;
  if (!m->tilesFix[tile].initialised) DatasetMgr_InitTileInfoFix(m, tile);
  return s_fixInView(c, m->tilesFix[tile], limit);
}

int DamCamera_SuperTileIsInViewFrustum(const DamCamera* c, int supertile, S32 limit)
{
  DatasetMgr* m = &gDatasetMgr;
  if (supertile < 0 || supertile >= m->supertileCount) return 0;
  if (!m->supertilesFix[supertile].initialised) DatasetMgr_InitSupertileInfoFix(m, supertile);
  return s_fixInView(c, m->supertilesFix[supertile], limit);
}

int DamCamera_GetTilesInViewFrustum(const DamCamera* c, S32 limit, int* tiles, int capacity)
{
  const DatasetMgr* m = &gDatasetMgr;
  int n = 0;
  if (capacity <= 0) return 0;
  if (m->supertileCount > 0) {
    for (int s = 0; s < m->supertileCount && n < capacity; s++) {
      const SupertileInfo& st = m->supertiles[s];
      // A rejected supertile drops its tiles untested, which is right only while its box encloses
      // theirs.
      if (st.tileCount == 0 || !DamCamera_SuperTileIsInViewFrustum(c, s, limit)) continue;
      const int first = st.tileStart + st.tileBase;
      for (int j = 0; j < st.tileCount && n < capacity; j++)
        if (DamCamera_TileIsInViewFrustum(c, first + j, limit)) tiles[n++] = first + j;
    }
    return n;
  }
  for (int t = 0; t < m->tileCount && n < capacity; t++)
    if (DamCamera_TileIsInViewFrustum(c, t, limit)) tiles[n++] = t;
  return n;
}
