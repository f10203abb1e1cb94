// Contour-text tiles of a lake-map card: the depth labels along the contour lines, one cell file
// per sub-file letter ("ctext%c.bin"), walked cell by cell over the view; each cell's label
// records come back as a tile from the library heap (freed by the caller with cl_free).
#pragma once

#include "TvmObjects.h"

typedef struct {
  S32 iCellID;
  char cSubFile;
  S32 nRecords;
  S32 ptWalk[2];
  MNMXCORL rcCell;
  U8 records[1];  // nRecords x TEXTREC_SIZE bytes (DecodeTextRec)
} CTEXTTILE;

extern CELLWALK FidIndexCT;

int GetTVMCTextInit(int width, int height, int easting, int northing, double metresPerPixel, S32 walk[2],
                    char letter);
CTEXTTILE* GetTVMCTextTile(S32 walk[2]);
void GetTVMCTextTerminate(void);
