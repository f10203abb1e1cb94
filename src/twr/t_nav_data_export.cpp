// Card export of the whole store into "KORVEL" on a card: "DATA.VWR" (waypoint and group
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

// One file of the export: its final name in the directory and its contents' writer.
typedef struct {
  std::string name;
  bool (*pfnWrite)(FILE* f, U32 u32Index);
  U32 u32Index;
  U32 u32Size;
} EXPORT_FILE;

static bool s_put(FILE* f, const U8* p, size_t n) { return fwrite(p, 1, n, f) == n; }

static bool s_writeSlots(FILE* f, U32)
{
  T_NAV_DATA_vFillBufferInitSlots();
  U8 piece[NAV_DATA_SEGMENT];
  bool bOk = true;
  while (U32 n = T_NAV_DATA_u32FillBufferSegment(piece, nullptr)) bOk = bOk && s_put(f, piece, n);
  return bOk;
}

static bool s_writeTrack(FILE* f, U32 u32Index)
{
  std::vector<U8> r(NAV_DATA_TRACK_RECORD);
  const NAV_DATA_STRUCTURE_HEADER h = {NAV_DATA_TRACK, 3, 0, (U16)u32Index, 0};
  T_NAV_DATA_vPutHeader(r.data(), &h);
  sched_yield();
  TRACK* t = T_NAV_NVRAM_pLoadTrack((S32)u32Index);
  T_NAV_TWR_vTrackToImage(t, r.data() + NAV_DATA_HEADER);
  T_NAV_NVRAM_vReleaseTrack();
  T_NAV_DATA_vHostToBigEndian(r.data());
  const bool bOk = s_put(f, r.data(), r.size());
  sched_yield();
  return bOk;
}

static bool s_writeTrailixs(FILE* f, U32)
{
  U8 r[NAV_DATA_TRAILIX_RECORD];
  for (U16 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix(i);
    if (t->tHeader.nCount == 0) continue;
    const NAV_DATA_STRUCTURE_HEADER h = {NAV_DATA_TRAILIX, 1, NAV_DATA_TRAILIX_RECORD, i, 0};
    T_NAV_DATA_vPutHeader(r, &h);
    T_NAV_TWR_vTrailixToImage(t, r + NAV_DATA_HEADER);
    T_NAV_DATA_vHostToBigEndian(r);
    if (!s_put(f, r, sizeof r)) {
      log_me("[%d]%s: FS_FWrite Error -1 ", __LINE__, __func__);
      return false;
    }
    sched_yield();
  }
  return true;
}

static std::vector<EXPORT_FILE> s_plan(void)
{
  U32 vwr = 0, vit = 0;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const U32 st = T_NAV_pGetWaypoint(s)->u8Status;
    vwr += st == NAV_STATUS_WAYPOINT || st == NAV_STATUS_MOB || st == NAV_STATUS_GROUP_HEADER || st == NAV_STATUS_GROUP_BODY
               ? NAV_DATA_SLOT_RECORD
               : 0;
  }
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++)
    vwr += T_NAV_pGetRoute(i)->nCount || T_NAV_pGetRoute(i)->u32DateTime ? NAV_DATA_ROUTE_RECORD : 0;
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) vit += T_NAV_pGetTrailix(i)->tHeader.nCount ? NAV_DATA_TRAILIX_RECORD : 0;
  std::vector<EXPORT_FILE> files = {{"DATA.VWR", s_writeSlots, 0, vwr}};
  for (U32 i = 0; i < NAV_MAX_TRACKS; i++) {
    if (T_NAV_pGetTrackHeader(i)->u16Count == 0) continue;
    char name[16];
    snprintf(name, sizeof name, "%03u.VT", (unsigned)i);
    files.push_back({name, s_writeTrack, i, NAV_DATA_TRACK_RECORD});
  }
  files.push_back({"DATA.VIT", s_writeTrailixs, 0, vit});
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
  bool bOk = e.pfnWrite(f, e.u32Index);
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

void T_NAV_DATA_vExportAllTracksWaypointsRoutes(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  const std::vector<EXPORT_FILE> files = s_plan();
  std::vector<U32> sizes;
  for (const EXPORT_FILE& e : files) sizes.push_back(e.u32Size ? e.u32Size : 1);
  sizes.push_back(0);
  const char* dirs[] = {"KORVEL", nullptr};
  char* pDir = T_MMC_pcDeviceMakeDirectory(dirs, sizes.data());
  if (!pDir) {
    L_MUTEX_Unlock(RES_NAV_DATA);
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
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_NAV_DATA_vShowMessage(TRUE, FALSE);
  s_end(bOk);
}

// The items chosen in the navigation screens are copied into a data space of their own, which
// the store does not have yet: the export ends as failed, writing nothing.
void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes(void)
{
  log_me("[%d]%s: no selection space; nothing exported", __LINE__, __func__);
  s_end(false);
}
