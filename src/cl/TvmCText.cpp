// Contour-text tiles of a lake-map card (see TvmCText.h).
#include "TvmCText.h"

#include <string.h>

#include "ClMalloc.h"
#include "TvmConvert.h"
#include "TvmFileIo.h"
#include "TvmLabels.h"
#include "TvmTiles.h"

// Walks the view one grid cell at a time and hands out each cell's label records as a heap copy.
// GetTVMCTextInit sets the view and grid, opens the cell file and gives the start position; the
// caller then passes that same walk array to GetTVMCTextTile until it returns null, and ends with
// GetTVMCTextTerminate. The open file, view bounds and grid values are shared state, so only one
// walk can run at a time.
CELLWALK FidIndexCT;

int GetTVMCTextInit(int width, int height, int easting, int northing, double m, S32 walk[2], char letter)
{
  GetTVMCTextTerminate();
  TVMSetView(width, height, easting, northing, m);
  char name[32], path[TVM_PATH_LEN];
  snprintf(name, sizeof name, "%sctext%c.bin", MapPrefix, letter);
  if (!TVMMakePath(path, TVMPath, name) || !TVMCellFileOpen(&FidIndexCT, path)) return 0;
  SetGridVals(FidIndexCT.grid);
  SetLabelFilters();
  if (!TextInImageInit()) {
    GetTVMCTextTerminate();
    return 0;
  }
  TextInImageClear();
  auto half = [](double v) { return (S64)(v > 2e9 ? 2e9 : v < -2e9 ? -2e9 : v); };
  const S64 hw = half(m * (width / 2)) + 1, hh = half(m * (height / 2)) + 1;
  QZImageBounds = {ClClampS32(easting - hw), ClClampS32(northing - hh), ClClampS32(easting + hw),
                   ClClampS32(northing + hh)};
  // The walk starts one grid width west of the view, on its southern edge, so SetGridVals must
  // have set GridWidth by now.
  FidIndexCT.walk[0] = (S64)QZImageBounds.xmn - GridWidth;
  FidIndexCT.walk[1] = QZImageBounds.ymn;
  walk[0] = ClClampS32(FidIndexCT.walk[0]);
  walk[1] = ClClampS32(FidIndexCT.walk[1]);
  return 1;
}

CTEXTTILE* GetTVMCTextTile(S32 walk[2])
{
  if (!FidIndexCT.file) return nullptr;
  FidIndexCT.walk[0] = walk[0];
  FidIndexCT.walk[1] = walk[1];
  SetLabelFilters();
  CELLDATA* d = TVMCellNext(&FidIndexCT, &QZImageBounds, TEXTREC_SIZE);
  walk[0] = ClClampS32(FidIndexCT.walk[0]);
  walk[1] = ClClampS32(FidIndexCT.walk[1]);
  if (!d) return nullptr;
  CTEXTTILE* t = (CTEXTTILE*)cl_malloc((unsigned)(sizeof(CTEXTTILE) + (size_t)d->length));
  // A failed allocation also returns null, with walk already updated.
  if (t) {
    t->iCellID = d->cell;
    t->cSubFile = currentSubFileID;
    t->nRecords = d->count;
    t->ptWalk[0] = walk[0];
    t->ptWalk[1] = walk[1];
    t->rcCell = d->rect;
    memcpy(t->records, d->records, (size_t)d->length);
  }
  TVMCellFree(d);
  return t;
}

void GetTVMCTextTerminate(void)
{
  TVMCellFileClose(&FidIndexCT);
  TextInImageFree();
}
