// libFuzzer target of the lake-map cell files: any bytes as "pnts.bin" (walked for symbols,
// chart texts and extended texts), as the city and lake name files, as "text.bin" and as a
// contour-text file of the generated card. The heap must be whole again after each run.
#include <stdio.h>

#include <string>
#include <vector>

#include "ChartLibInt.h"
#include "ClMalloc.h"
#include "TvmCText.h"
#include "TvmCard.h"
#include "TvmFileIo.h"
#include "TvmConvert.h"
#include "TvmObjects.h"
#include "TvmRender.h"
#include "fuzz_support.h"
#include "gen_lakecard.h"
#include "hp_path.h"

static std::vector<unsigned char> s_cellsHeap(8u << 20);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const std::string root = fuzz_support::MakeRoot("cl-cells");
  static const bool heap = ClSetHeap(s_cellsHeap.data(), (unsigned)s_cellsHeap.size()) == 1;
  static const char* board = "/mnt/fz/TvaleMap/";
  static const bool card = lakecard::Write(HP_Path(board), {}, nullptr);
  if (!heap || !card) __builtin_trap();
  static ClInstance inst;
  snprintf(inst.szPath, sizeof inst.szPath, "%s", board);
  char name[16];
  static const bool opened = TVMToQZInit(&inst, name) != 0;
  if (!opened) __builtin_trap();
  InitReadBuffer(1);  // the read buffer of the card's open is let go first
  const int free = ClFreeMemorySize();
  for (const char* file : {"mnpnts.bin", "mncities.bin", "mntext.bin", "mnctextA.bin"}) {
    const std::string path = HP_Path((std::string(board) + file).c_str());  // HP_Path drops a trailing slash
    const std::string keep = path + ".keep";
    rename(path.c_str(), keep.c_str());
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) continue;
    fwrite(data, 1, size, f);
    fclose(f);
    InitReadBuffer(1);
    TVMSetImageBounds(1000, 1000, lakecard::kLakeE, lakecard::kLakeN, 1);
    MinPopulation = 0;
    MaxNamesPerTile = 5;
    WantExtendedText = 1;
    for (int type : {-3, 4, 11}) {
      OBJENUMREC* e;
      if (!TVMBeginEnumObjects(lakecard::kLakeE, lakecard::kLakeN, 600, 1, type, &e)) continue;
      CHARTOBJREC* o;
      for (int n = 0; n < 1000 && (type == 11 ? TVMEnumNextName(e, &o) : TVMEnumNextObject(e, &o)); ++n) cl_free(o);
      TVMEndEnumObjects(e);
    }
    S32 walk[2];
    if (GetTVMCTextInit(1000, 1000, lakecard::kLakeE, lakecard::kLakeN, 1, walk, 'A'))
      for (int n = 0; n < 1000; ++n) {
        CTEXTTILE* t = GetTVMCTextTile(walk);
        if (!t) break;
        cl_free(t);
      }
    GetTVMCTextTerminate();
    rename(keep.c_str(), path.c_str());
  }
  InitReadBuffer(1);
  if (ClFreeMemorySize() != free) __builtin_trap();
  return 0;
}
