// libFuzzer target of the 3-D chart directory: the input is cut into a data set descriptor and
// its texture-link file on the card in slot 0, beside a generated lake on the card in slot 1.
// Both cards are scanned as the 3-D task does when cards change; each data set listed is then
// chosen by view centres inside and on its bounds, opened with its texture links, and its tile
// table read. The directory must stay within its 64 entries and 127-byte paths, the tile table
// within its rows, and nothing may read outside a buffer or leak.
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "gen_terrain.h"
#include "h_database.h"
#include "hp_path.h"
#include "t_chart_3d_int.h"

namespace {

const char* const kCharts0 = "/mnt/mmc0/VAVUDIZIZ/CHARTS/";
const char* const kCharts1 = "/mnt/mmc1/VAVUDIZIZ/CHARTS/";

void s_write(const std::string& board, const uint8_t* p, size_t n)
{
  FILE* f = fopen(HP_Path(board.c_str()).c_str(), "wb");
  if (!f) abort();
  if (n && fwrite(p, 1, n, f) != n) abort();
  fclose(f);
}

// The view centres tried for a listed data set: its middle, a corner, just inside its south-west
// corner and one beyond its east side.
void s_choose(const CHART_3D_DIR_ENTRY* e)
{
  const BOX_BOUNDS& b = e->sChartBounds;
  const POINT points[] = {{(S32)(((S64)b.s32West + b.s32East) / 2), (S32)(((S64)b.s32South + b.s32North) / 2)},
                          {b.s32West, b.s32South},
                          {(S32)((S64)b.s32West + ((S64)b.s32East > b.s32West ? 1 : 0)),
                           (S32)((S64)b.s32South + ((S64)b.s32North > b.s32South ? 1 : 0))},
                          {b.s32East, b.s32North}};
  for (const POINT& p : points) {
    NAV_VIEW_INFO v = {};
    v.ptOffsetCenterMM = p;
    T_CHART_3D_pGetCurrentChart(&v);
    BOX_BOUNDS* tiles = nullptr;
    int n = -1;
    T_CHART_3D_vGetTilesInCurrentDataset(&tiles, &n);
    if (n < 0 || n > CHART3D_DATASET_TILES || (n > 0 && tiles == nullptr)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  fuzz_support::MakeRoot("chart3d-dir");
  H_DATABASE_vInit();
  std::filesystem::create_directories(HP_Path(kCharts0));
  std::string error;
  if (!gen_terrain::Write(HP_Path(kCharts1), {}, &error)) abort();
  T_CHART_3D_vInitState();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 2 || size > (1u << 20)) return 0;
  // the first two bytes: the descriptor's length; the rest after it: the texture links
  size_t nDds = (size_t)data[0] | (size_t)data[1] << 8;
  if (nDds > size - 2) nDds = size - 2;
  s_write(std::string(kCharts0) + "FZ.DDS", data + 2, nDds);
  s_write(std::string(kCharts0) + "FZ.D2T", data + 2 + nDds, size - 2 - nDds);
  T_CHART_3D_vSetup3dCharts();
  const U32 n = T_CHART_3D_u32Num3dCharts();
  if (n > CHART3D_MAX_CHARTS) abort();
  for (U32 i = 0; i < n; i++) {
    const CHART_3D_DIR_ENTRY* e = T_CHART_3D_pDirEntry(i);
    if (e == nullptr || e->filename == nullptr || strlen(e->filename) >= CHART3D_NAME_BYTES) abort();
    s_choose(e);
  }
  T_CHART_3D_vCloseCurrentChart();
  return 0;
}
