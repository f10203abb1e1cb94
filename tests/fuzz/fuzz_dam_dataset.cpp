// libFuzzer target of terrain dataset descriptors: any bytes as a descriptor beside the tiles and
// supertiles of a generated lake, opened, asked for its bounds, tiles by position and rectangle
// and level offsets; up to three tiles found are loaded with their first stage and a texture.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "CDatasetMgr.h"
#include "dam_fuzz_support.h"
#include "fuzz_support.h"
#include "gen_terrain.h"
#include "hp_path.h"

static bool s_made()
{
  const std::string charts = HP_Path("/mnt/fz/CHARTS/");
  std::string error;
  gen_terrain::Options st;
  st.supertiles = true, st.name = "ST";
  return gen_terrain::Write(charts, {}, &error) && gen_terrain::Write(charts, st, &error);
}

// The lakes and the cache are made once, before the first input: an input's time is its own.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::MakeRoot("dam-dataset");
  if (!s_made() || !dam_fuzz::SetUpCache()) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  const char* path = "/mnt/fz/CHARTS/FUZZ.DDS";
  FILE* f = fopen(HP_Path(path).c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  DatasetMgr* m = &gDatasetMgr;
  DatasetBounds bounds;
  DatasetMgr_ReadDatasetBounds(m, path, &bounds);
  if (!DatasetMgr_OpenDataset(m, path)) return 0;
  snprintf(m->dataPath, sizeof m->dataPath, "/mnt/fz/CHARTS/3D/");
  int tiles[64], found = 0;
  const double points[][2] = {{0, 0}, {600, 300}, {2047.5, 1024}, {-1e12, 5}, {NAN, 0}, {1e300, -1e300}};
  for (const auto& p : points) {
    const int t = DatasetMgr_FindTileByPos(m, p[0], p[1]);
    if (t >= 0 && found < 64) tiles[found++] = t;
  }
  const DatasetBounds rects[] = {{0, 0, -1e9, -1e9, 1e9, 1e9}, {0, 0, 100, 100, 900, 700}, {0, 0, NAN, 0, 1, 1}};
  for (const DatasetBounds& r : rects) {
    int in[64];
    const int n = DatasetMgr_GetTilesInRect(m, &r, in, 64);
    for (int i = 0; i < n && found < 64; i++) tiles[found++] = in[i];
  }
  for (int i = 0; i < m->tileCount && i < 64; i++) {
    DatasetMgr_LevelOffset(m, i);
    DatasetMgr_GetTileSuperTileId(m, i);
  }
  for (int i = 0; i < found && i < 3; i++) {
    const int t = tiles[i];
    if (!DatasetMgr_LoadTile(m, t)) continue;
    DatasetMgr_LoadTileStage(m, t, 0);
    DatasetMgr_GetTileLoadedBlocks(m, t);
    DatasetMgr_GetTileLoadedSize(m, t);
    DamTile* tile = DatasetMgr_Tile(m, t);
    if (tile != nullptr) {
      static U8 px[32 * 32 * 3];
      DamTexture tex = {0, 32, 32, px, 3};
      DamTile_ReadTexture(tile, DAM_TEX_RGB, &tex);
      DamTile_IsValidPoint(tile, 10, 10);
    }
    DatasetMgr_ReleaseTile(m, t);
  }
  DatasetMgr_GetContourLines(m, &rects[1], nullptr, 0, 0, 0, nullptr, 0, nullptr);
  DatasetMgr_CloseDataset(m);
  return 0;
}
