// libFuzzer target of the sounding logs and their index as a card may carry them: the input is
// checked as a log header (and its records walked), read as the index file, read as a dated
// log's box, loaded as a dated log (into arrays empty or nearly full) and edited by a deletion;
// every reader must refuse or accept it without reading or writing astray.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"
#include "u_datafilemng.h"

static std::string s_dir;

static void s_writeFile(const char* name, const uint8_t* p, size_t n)
{
  FILE* f = fopen((s_dir + "/" + name).c_str(), "wb");
  if (!f) abort();
  if (n && fwrite(p, 1, n, f) != n) abort();
  fclose(f);
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
  fuzz_support::InitServices();
  s_dir = fuzz_support::MakeRoot("dqlog") + "/usr/korvel/dqdata";
  U_DATAFILEMNG_vInit();
  return 0;
}

// Removes the dated logs a transfer made, so that every run finds a free name of its day.
static void s_removeDatedLogs(void)
{
  DIR* d = opendir(s_dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d))
    if (strstr(e->d_name, ".dqu") && strcmp(e->d_name, "21030500.dqu") != 0) remove((s_dir + "/" + e->d_name).c_str());
  closedir(d);
}

// The header check and the record walk over the bytes in memory.
static void s_walk(const uint8_t* data, size_t size)
{
  if (size < DQLOG_HEADER_SIZE) return;
  DQLOG_HEADER h;
  DQLOG_SUBHEADER sub;
  U_DQFORMAT_vGetHeader(data, &h);
  if (!U_DQFORMAT_bHeaderValid(&h)) return;
  const bool v11 = h.u32vers == DQLOG_VERSION_11;
  if (v11 && size < DQLOG_FIRST_RECORD_V11) return;
  if (v11) U_DQFORMAT_vGetSubHeader(data + DQLOG_HEADER_SIZE, &sub);
  DQLOG_LAYOUT layout;
  U_DQFORMAT_vLayout(&h, v11 ? &sub : nullptr, &layout);
  DQLOG_RECORD r;
  for (size_t at = (size_t)layout.s32FirstRecord; at + (size_t)layout.s32RecordSize <= size;
       at += (size_t)layout.s32RecordSize)
    U_DQFORMAT_vGetRecord(data + at, &layout, &r);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  s_walk(data, size);
  s_writeFile("index.dqi", data, size);
  if (U_DATAFILEMNG_bLoadIndex()) {
    if (DataFileMng_Index.s32IndexSize < 0 || DataFileMng_Index.s32IndexSize > DQINDEX_ENTRIES_MAX) abort();
    U_DATAFILEMNG_s32GetHash2TableIndex(0x3030303030303030ull);
  }
  s_writeFile("21030500.dqu", data, size);
  U_DATAFILEMNG_bLoadBBoxFromFile("21030500.dqu", 0);
  // a box around the seeds' soundings, over which the loader and the deletion work
  DataFileMng.dLoadLatMin = 57.79, DataFileMng.dLoadLatMax = 57.81;
  DataFileMng.dLoadLongMin = 11.59, DataFileMng.dLoadLongMax = 11.61;
  DataFileMng.s32AddIndex = size > 0 && (data[size - 1] & 1) ? DATAFILEMNG_ADD_MAX - 10 : 0;
  DataFileMng.s32AddDataSize = 0;
  U_DATAFILEMNG_bLoadAddDataFromFile("21030500.dqu");
  if (DataFileMng.s32AddIndex < 0 || DataFileMng.s32AddIndex > DATAFILEMNG_ADD_MAX) abort();
  U_DATAFILEMNG_vSetCursor(57.8, 11.6, 52.0);
  U_DATAFILEMNG_s32DeleteDataFromFile("21030500.dqu");
  // the same bytes as an active log left by a cut: carried on, recorded into, transferred
  s_writeFile("actvelog.dqu", data, size);
  if (U_DATAFILEMNG_bStartNewLog()) U_DATAFILEMNG_bAddPointToActiveLog(57.8, 11.6, 4.0f, 0.5f, 0.0f);
  U_DATAFILEMNG_bCheckTransferLog();
  s_removeDatedLogs();
  return 0;
}
