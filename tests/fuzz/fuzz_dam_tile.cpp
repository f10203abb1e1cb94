// libFuzzer target of terrain tile records: any bytes as the record of tile 1 of a generated
// lake, loaded, its stages and every node record reachable read through the block cache, its
// textures decoded at full and quarter size, its validity map expanded.
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "CDatasetMgr.h"
#include "dam_fuzz_support.h"
#include "fuzz_support.h"
#include "gen_terrain.h"
#include "hp_path.h"

static bool s_open()
{
  std::string error;
  if (!gen_terrain::Write(HP_Path("/mnt/fz/CHARTS/"), {}, &error)) return false;
  if (!DatasetMgr_OpenDataset(&gDatasetMgr, "/mnt/fz/CHARTS/LAKE.DDS")) return false;
  snprintf(gDatasetMgr.dataPath, sizeof gDatasetMgr.dataPath, "/mnt/fz/CHARTS/3D/");
  return true;
}

// The lake and the cache are made once, before the first input: an input's time is its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::MakeRoot("dam-tile");
  if (!dam_fuzz::SetUpCache() || !s_open()) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  FILE* f = fopen(HP_Path("/mnt/fz/CHARTS/3D/T001.dam").c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  DatasetMgr* m = &gDatasetMgr;
  if (!DatasetMgr_LoadTile(m, 1)) return 0;
  DamTile* tile = DatasetMgr_Tile(m, 1);
  if (tile == nullptr) __builtin_trap();
  DatasetMgr_LoadTileStage(m, 1, 0);
  DatasetMgr_LoadTileStage(m, 1, 1);
  dam_fuzz::TileWalk{tile, 20000}.Run();
  static U8 px[128 * 128 * 3];
  for (int type = 0; type < 5; type++) {
    DamTextureInfo info;
    DamTile_GetTextureInfo(tile, type, &info);
    const int bpp = type == 1 || type == 2 ? 1 : 3;
    for (int side : {128, 32}) {
      DamTexture tex = {0, side, side, px, bpp};
      DamTile_ReadTexture(tile, type, &tex);
    }
  }
  F32 lo, hi;
  DamTile_GetHMapMinMax(tile, &lo, &hi);
  DamTexture map = {0, 64, 64, px, 2};
  DamTile_GetValidityMap(tile, &map);
  DamTile_IsValidPoint(tile, 3, 60);
  DatasetMgr_DiscardAllTileBlocks(m, 1);
  DatasetMgr_ReleaseTile(m, 1);
  if (gBlockCache.usedCount != 0) __builtin_trap();
  return 0;
}
