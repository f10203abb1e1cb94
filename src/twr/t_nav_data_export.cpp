// Card export of the whole store, or of the items chosen in the navigation screens (copied into
// the selection space first), into "KORVEL" on a card: "DATA.VWR" (waypoint and group
// slots, then routes), one "%03d.VT" per stored track and "DATA.VIT" (Trailixs). The new files
// are written beside the old export under names of their own and replace it only when every
// one is written, flushed, synced and closed; any failure removes the new files and leaves the
// card's earlier export as it was.
#include <dirent.h>
#include <errno.h>
#include <sched.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hp_path.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_mmc_nbr.h"
#include "t_nav_data.h"
#include "t_nav_data_seam.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_image.h"
#include "u_wstring.h"

static const ARRAY_OF_STRING_PTRS s_txtExportFail = U_WSTRING_TEXT27("Export to MMC/SD card failed.");
static const ARRAY_OF_STRING_PTRS s_txtExportSuccess = U_WSTRING_TEXT27("Nav data successfully exported to MMC/SD card.");
static const char NEW_MARK[] = "~";  // suffix of a file being written

// One file of the export: its final name in the directory, its contents' writer and the data
// space it is written from (none: the store).
typedef struct EXPORT_FILE {
  std::string name;
  bool (*pfnWrite)(FILE* f, const struct EXPORT_FILE& e);
  U32 u32Index;
  U32 u32Size;
  NAV_DATA_SPACE* pSpace;
} EXPORT_FILE;

static bool s_put(FILE* f, const U8* p, size_t n) { return fwrite(p, 1, n, f) == n; }

static bool s_writeSlots(FILE* f, const EXPORT_FILE& e)
{
  T_NAV_DATA_vFillBufferInitSlots();
  U8 piece[NAV_DATA_SEGMENT];
  bool bOk = true;
  while (U32 n = T_NAV_DATA_u32FillSelectedBufferSegment(e.pSpace, piece)) bOk = bOk && s_put(f, piece, n);
  return bOk;
}

// The stored track of the index: a selection keeps each track at its store index.
static bool s_writeTrack(FILE* f, const EXPORT_FILE& e)
{
  std::vector<U8> r(NAV_DATA_TRACK_RECORD);
  const NAV_DATA_STRUCTURE_HEADER h = {NAV_DATA_TRACK, 3, 0, (U16)e.u32Index, 0};
  T_NAV_DATA_vPutHeader(r.data(), &h);
  sched_yield();
  TRACK* t = T_NAV_NVRAM_pLoadTrack((S32)e.u32Index);
  T_NAV_TWR_vTrackToImage(t, r.data() + NAV_DATA_HEADER);
  T_NAV_NVRAM_vReleaseTrack();
  T_NAV_DATA_vHostToBigEndian(r.data());
  const bool bOk = s_put(f, r.data(), r.size());
  sched_yield();
  return bOk;
}

// The stored Trailix a space entry names (store: the entry itself), none when it names none.
static const TRAILIX* s_exportedTrailix(NAV_DATA_SPACE* p, U32 u32Index)
{
  if (!p) return T_NAV_pGetTrailix(u32Index)->tHeader.nCount ? T_NAV_pGetTrailix(u32Index) : nullptr;
  const TRAILIX_HEADER* h = T_NAV_pGetTrailixHeaderEX(p, u32Index);
  const U16 id = h ? (U16)h->u32MMCToTrailixId : (U16)0xFFFF;
  if (!h || !h->nCount || id == 0xFFFF || id >= NAV_MAX_TRAILIX) return nullptr;
  return T_NAV_pGetTrailix(id);
}

static bool s_writeTrailixs(FILE* f, const EXPORT_FILE& e)
{
  U8 r[NAV_DATA_TRAILIX_RECORD];
  for (U16 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = s_exportedTrailix(e.pSpace, i);
    if (!t) continue;
    const NAV_DATA_STRUCTURE_HEADER h = {NAV_DATA_TRAILIX, 1, NAV_DATA_TRAILIX_RECORD, i, 0};
    T_NAV_DATA_vPutHeader(r, &h);
    T_NAV_TWR_vTrailixToImage(t, r + NAV_DATA_HEADER);
    T_NAV_DATA_vHostToBigEndian(r);
    if (!s_put(f, r, sizeof r)) {
      if (!e.pSpace) log_me("[%d]%s: FS_FWrite Error -1 ", __LINE__, __func__);
      return false;
    }
    sched_yield();
  }
  return true;
}

static bool s_exportedSlot(NAV_DATA_SPACE* p, U32 u32Slot)
{
  const WAYPOINT* w = p ? T_NAV_pGetWaypointEX(p, u32Slot) : T_NAV_pGetWaypoint(u32Slot);
  const U32 st = w ? (U32)w->u8Status : (U32)NAV_STATUS_FREE;
  return st == NAV_STATUS_WAYPOINT || st == NAV_STATUS_MOB || st == NAV_STATUS_GROUP_HEADER || st == NAV_STATUS_GROUP_BODY;
}

// The files of an export from the space (none: the store) and their sizes.
static std::vector<EXPORT_FILE> s_plan(NAV_DATA_SPACE* p)
{
  U32 vwr = 0, vit = 0;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) vwr += s_exportedSlot(p, s) ? NAV_DATA_SLOT_RECORD : 0;
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    const ROUTE* r = T_NAV_pGetRouteEX(p, i);
    vwr += r && (r->nCount || r->u32DateTime) ? NAV_DATA_ROUTE_RECORD : 0;
  }
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) vit += s_exportedTrailix(p, i) ? NAV_DATA_TRAILIX_RECORD : 0;
  std::vector<EXPORT_FILE> files = {{"DATA.VWR", s_writeSlots, 0, vwr, p}};
  for (U32 i = 0; i < NAV_MAX_TRACKS; i++) {
    const TRACK_HEADER* h = T_NAV_pGetTrackHeaderEX(p, i);
    if (!h || h->u16Count == 0 || T_NAV_pGetTrackHeader(i)->u16Count == 0) continue;
    char name[16];
    snprintf(name, sizeof name, "%03u.VT", (unsigned)i);
    files.push_back({name, s_writeTrack, i, NAV_DATA_TRACK_RECORD, p});
  }
  files.push_back({"DATA.VIT", s_writeTrailixs, 0, vit, p});
  return files;
}

// Writes one file under its new name; false on any failed open, write, flush, sync or close.
static bool s_writeFile(const std::string& dir, const EXPORT_FILE& e)
{
  const std::string path = HP_Path((dir + "/" + e.name + NEW_MARK).c_str());
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) {
    log_me("[%d]%s: cannot make %s: %s", __LINE__, __func__, path.c_str(), strerror(errno));
    return false;
  }
  bool bOk = e.pfnWrite(f, e);
  bOk = fflush(f) == 0 && bOk;
  bOk = fsync(fileno(f)) == 0 && bOk;
  bOk = fclose(f) == 0 && bOk;
  if (!bOk) log_me("[%d]%s: writing %s failed: %s", __LINE__, __func__, path.c_str(), strerror(errno));
  return bOk;
}

// Every entry of the directory not beginning with "." whose name is not among the new ones.
static void s_removeOld(const std::string& dir, const std::vector<EXPORT_FILE>& files)
{
  const std::string real = HP_Path(dir.c_str());
  DIR* d = opendir(real.c_str());
  if (!d) return;
  std::vector<std::string> gone;
  while (struct dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n[0] == '.' || (n.size() > 1 && n.back() == NEW_MARK[0])) continue;
    gone.push_back(n);
  }
  closedir(d);
  (void)files;
  for (const std::string& n : gone) unlink((real + "/" + n).c_str());
}

static void s_removeNew(const std::string& dir, const std::vector<EXPORT_FILE>& files)
{
  for (const EXPORT_FILE& e : files) unlink(HP_Path((dir + "/" + e.name + NEW_MARK).c_str()).c_str());
}

static bool s_syncDir(const std::string& dir)
{
  DIR* d = opendir(HP_Path(dir.c_str()).c_str());
  if (!d) return false;
  const bool bOk = fsync(dirfd(d)) == 0;
  closedir(d);
  return bOk;
}

// The new files in place of the old export: false when a rename fails.
static bool s_commit(const std::string& dir, const std::vector<EXPORT_FILE>& files)
{
  if (!s_syncDir(dir)) return false;
  s_removeOld(dir, files);
  bool bOk = true;
  for (const EXPORT_FILE& e : files) {
    const std::string from = HP_Path((dir + "/" + e.name + NEW_MARK).c_str());
    bOk = rename(from.c_str(), HP_Path((dir + "/" + e.name).c_str()).c_str()) == 0 && bOk;
  }
  return s_syncDir(dir) && bOk;
}

static void s_end(bool bOk)
{
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSNE"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_NAV_DATA_pCalls()->pfnSetNavUINote(bOk ? s_txtExportSuccess : s_txtExportFail);
}

// The export of the files planned, under RES_NAV_DATA (held by the caller).
static void s_export(const std::vector<EXPORT_FILE>& files)
{
  std::vector<U32> sizes;
  for (const EXPORT_FILE& e : files) sizes.push_back(e.u32Size ? e.u32Size : 1);
  sizes.push_back(0);
  const char* dirs[] = {"KORVEL", nullptr};
  char* pDir = T_MMC_pcDeviceMakeDirectory(dirs, sizes.data());
  if (!pDir) {
    s_end(false);
    return;
  }
  const std::string dir = pDir;
  free(pDir);
  T_NAV_DATA_vShowMessage(TRUE, TRUE);
  bool bOk = true;
  for (const EXPORT_FILE& e : files) bOk = bOk && s_writeFile(dir, e);
  bOk = bOk && s_commit(dir, files);
  if (!bOk) s_removeNew(dir, files);
  T_NAV_DATA_vShowMessage(TRUE, FALSE);
  s_end(bOk);
}

void T_NAV_DATA_vExportAllTracksWaypointsRoutes(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_export(s_plan(DEFAULT_NAV_DATA_SPACE));
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// The chosen items are first copied into the selection space, whose slots, routes, track
// indexes and Trailix entries are then written as the whole store's are.
void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_vInitializeNavDataBuffer();
  NAV_DATA_SPACE* p = T_NAV_nGetSelectNavDataSpace();
  if (p) T_NAV_DATA_vCopySelectedBufferSegment(p);
  T_NAV_DATA_pCalls()->pfnReturnToBrowseState();
  if (p && p->u16WaypointCount) {
    s_export(s_plan(p));
  } else {
    log_me("[%d]%s: no memory for the selection", __LINE__, __func__);
    s_end(false);
  }
  T_NAV_vFreeNavDataBuffer();
  L_MUTEX_Unlock(RES_NAV_DATA);
}
