// libFuzzer target of terrain meshes: a kind byte, then either the record of tile 1 of a
// generated lake (refined in the four output forms, fully and from a camera over it, queried at
// points, along a tile profile and a dataset profile) or a texture-link file (opened, its
// entries read at every level).
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "CDamCamera.h"
#include "CDamMesh.h"
#include "DamTxtLink.h"
#include "dam_fuzz_support.h"
#include "fuzz_support.h"
#include "gen_terrain.h"
#include "hp_path.h"

// Runs once; the dataset then stays open for the whole process, so each input changes only the
// record of tile 1 and never the descriptor.
static bool s_openRefine()
{
  std::string error;
  if (!gen_terrain::Write(HP_Path("/mnt/fz/CHARTS/"), {}, &error)) return false;
  if (!DatasetMgr_OpenDataset(&gDatasetMgr, "/mnt/fz/CHARTS/LAKE.DDS")) return false;
  snprintf(gDatasetMgr.dataPath, sizeof gDatasetMgr.dataPath, "/mnt/fz/CHARTS/3D/");
  return true;
}

// Replaces the whole file on each call, so nothing of a longer earlier input remains; a size of 0
// leaves an empty file.
static bool s_write(const char* board, const uint8_t* data, size_t size)
{
  FILE* f = fopen(HP_Path(board).c_str(), "wb");
  if (!f) return false;
  fwrite(data, 1, size, f);
  fclose(f);
  return true;
}

static void s_refine(DamTile* tile)
{
  enum { BUDGET = 4000 };
  // Sized by vertex budget: 4000 vertices need 12000 floats for positions, 12000 for normals, 4000
  // for water and 8000 for uv. Being static, they keep their contents between inputs.
  static std::vector<F32> verts(3 * BUDGET), normals(3 * BUDGET), water(BUDGET), uv(2 * BUDGET);
  static std::vector<IPoint3d> fix(BUDGET);
  static std::vector<S32> fwater(BUDGET), fuv(2 * BUDGET), idx(3 * BUDGET);
  S32 count = 0;
  const DamIndexDesc d = {idx.data(), (S32)idx.size(), &count};
  // View 0 sets the screen error to 0 for full refinement; view 1 keeps the constructor's error
  // and looks diagonally down from above the tile's origin.
  for (int view = 0; view < 2; view++) {
    DamCamera_DamCamera(&gDamCamera);
    if (view == 0) {
      gDamCamera.screenError = 0;
    } else {
      gDamCamera.position[0] = tile->x0, gDamCamera.position[1] = tile->y0, gDamCamera.position[2] = 8 * 50;
      DamCamera_SetViewDirection(&gDamCamera, 1, 1, -0.5f);
    }
    const int a = DamTile_RefineTileMesh(tile, verts.data(), normals.data(), water.data(), uv.data(), BUDGET);
    const int b = DamTile_RefineTileStrip(tile, verts.data(), normals.data(), water.data(), uv.data(), BUDGET, &d);
    if (a > BUDGET || b > BUDGET || count > (S32)idx.size()) __builtin_trap();
    // Each strip index must name one of the b vertices just returned. This has to run before the
    // fixed-point strip call, which is handed the same index buffer and count through d.
    for (S32 i = 0; i < count; i++)
      if (idx[(size_t)i] < 0 || idx[(size_t)i] >= b) __builtin_trap();
    const int c = DamTile_RefineTileMesh_Fix(tile, fix.data(), fwater.data(), fuv.data(), BUDGET);
    const int e = DamTile_RefineTileStrip_Fix(tile, fix.data(), fwater.data(), fuv.data(), BUDGET, &d);
    if (c > BUDGET || e > BUDGET) __builtin_trap();
  }
}

static void s_query(DamTile* tile)
{
  damFixed h, w;
  F32 n[3], face[16];
  for (int k = 0; k < 40; k++) {
    // Subtracting 8 after the remainder lets points fall outside the tile: k = 0 asks at (-8, -8),
    // while k = 6 gives 582 % 528 - 8 = 46 and 366 - 8 = 358.
    const S32 x = (k * 97) % (64 * 8 + 16) - 8, y = (k * 61) % (64 * 8 + 16) - 8;
    DamTile_GetMeshValue(tile, x, y, 3, &h, &w, n);
    DamTile_GetFace2D(tile, x, y, face);
  }
  const F32 x0 = tile->x0 / 8.0f, y0 = tile->y0 / 8.0f;
  const F32 xs[4] = {x0 + 1, x0 + 300, x0 + 700, x0 + 50}, ys[4] = {y0 + 2, y0 + 200, y0 + 40, y0 + 500};
  S32 heights[4];
  int i = 0;
  DamTile_GetZProfile(tile, xs, ys, 4, heights, &i);
  if (i < 0 || i > 4) __builtin_trap();
  DatasetMgr_GetZProfile(&gDatasetMgr, xs, ys, 4, heights);
}

// The lake and the cache are made once, before the first input: an input's time is its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::MakeRoot("dam-refine");
  if (!dam_fuzz::SetUpCache() || !s_openRefine()) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  if (data[0] & 1) {
    if (!s_write("/mnt/fz/links.d2t", data + 1, size - 1)) return 0;
    TxlMgr m = {};
    if (DamTxl_OpenTxlMgr(&m, "/mnt/fz/links.d2t", 0)) {
      if (m.levelCount < 1 || m.levelCount > DAM_TXL_MAX_LEVELS) __builtin_trap();
      TxlEntry e;
      // Indices -1 and entriesPerLevel lie just outside a level, and levels run to 6 whatever
      // levelCount says, so refusals are exercised too.
      for (int l = 0; l <= 6; l++)
        for (int k : {-1, 0, 1, 31, m.entriesPerLevel - 1, m.entriesPerLevel}) DamTxl_GetEntry(&m, l, k, &e);
    }
    // Also reached when the open failed, which is why m starts zeroed.
    DamTxl_CloseTxlMgr(&m);
    return 0;
  }
  if (!s_write("/mnt/fz/CHARTS/3D/T001.dam", data + 1, size - 1)) return 0;
  DatasetMgr* m = &gDatasetMgr;
  if (!DatasetMgr_LoadTile(m, 1)) return 0;
  DamTile* tile = DatasetMgr_Tile(m, 1);
  if (tile == nullptr) __builtin_trap();
  s_refine(tile);
  s_query(tile);
  DatasetMgr_DiscardAllTileBlocks(m, 1);
  DatasetMgr_ReleaseTile(m, 1);
  // With tile 1 discarded and released, a block still in use would be a leak carried into the next
  // input.
  if (gBlockCache.usedCount != 0) __builtin_trap();
  return 0;
}
