// The in-house engine's chart data: base-map and detail-map discovery, the version queries,
// the map-data update and the chart-information search.
#include "u_chart_generic_brenmar.h"

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "h_database.h"
#include "h_fs.h"
#include "hp_path.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_chart_data_seam.h"
#include "u_chart_generic.h"
#include "u_chart_generic_int.h"
#include "u_convert.h"
#include "u_nav.h"

enum { PATH_CHARS = 100, SEGMENTS = 99 };

static const char INTERNAL_DIR[] = "/usr/korvel/Brenmar/";
static const char SLOT0_DIR[] = "/mnt/mmc0/";
static const char SLOT1_DIR[] = "/mnt/mmc1/";
static const char UPDATE_DIR[] = "/mnt/mmc_ext4/";
// New files are staged here, beside the internal directory, so that neither a failed copy nor
// the removal of the old files can touch the other set.
static const char STAGING_DIR[] = "/usr/korvel/Brenmar.update/";

typedef struct {
  BOOLEAN bHas;
  TavMapDataInfo info;
  char acPath[PATH_CHARS];
  char acName[PATH_CHARS];
} MAP_PLACE;

static MAP_PLACE s_Internal, s_Slot1Basemap, s_Slot2Basemap, s_UpdateBasemap, s_Slot1Detail, s_Slot2Detail;
static std::atomic<S32> s32CurrentUpdatePercentage{0};

static const U_CHART_DATA_ENGINE s_linked = {
    s32CheckTavFile, rGetVersions, bProximitySearch, ClBeginEnumObjectsText, ClEnumNextObjectText, ClEndEnumObjectsText,
    ClTVMPilotInit,
};
static const U_CHART_DATA_ENGINE* s_pEngine = &s_linked;

void U_CHART_GENERIC_vSetDataEngineForTest(const U_CHART_DATA_ENGINE* pEngine) { s_pEngine = pEngine ? pEngine : &s_linked; }
const U_CHART_DATA_ENGINE* U_CHART_GENERIC_pDataEngine(void) { return s_pEngine; }

void U_CHART_GENERIC_vResetBrenmarDataForTest(void)
{
  for (MAP_PLACE* p : {&s_Internal, &s_Slot1Basemap, &s_Slot2Basemap, &s_UpdateBasemap, &s_Slot1Detail, &s_Slot2Detail})
    *p = MAP_PLACE{};
  s32CurrentUpdatePercentage.store(0);
}

// The render reads the flags through the front end's record.
static void s_publishMaps(void)
{
  U_CHART_BRENMAR_MAPS m = {};
  m.bHasInternalBasemap = s_Internal.bHas;
  m.bHasDetailmapInSlot1 = s_Slot1Detail.bHas;
  m.bHasDetailmapInSlot2 = s_Slot2Detail.bHas;
  snprintf(m.acSlot1DetailPath, sizeof m.acSlot1DetailPath, "%s", s_Slot1Detail.acPath);
  snprintf(m.acSlot2DetailPath, sizeof m.acSlot2DetailPath, "%s", s_Slot2Detail.acPath);
  U_CHART_GENERIC_vSetBrenmarMaps(&m);
}

// ---- discovery

static bool s_isDir(const char* pcA, const char* pcB) { return strcmp(pcA, pcB) == 0; }

static MAP_PLACE* s_basemapPlace(const char* pcDirectory)
{
  if (s_isDir(pcDirectory, SLOT0_DIR)) return &s_Slot1Basemap;
  if (s_isDir(pcDirectory, SLOT1_DIR)) return &s_Slot2Basemap;
  if (s_isDir(pcDirectory, UPDATE_DIR)) return &s_UpdateBasemap;
  return &s_Internal;
}

// ---- the paths an engine is given

bool U_CHART_GENERIC_bEnginePath(const char* pcBoardPath, std::string* pReal)
{
  *pReal = HP_Path(pcBoardPath);
  if (HP_bMayRead(pReal->c_str())) return true;
  log_me("[%d]%s: chart path %s leaves the host root: refused\n", __LINE__, __func__, pcBoardPath);
  return false;
}

bool U_CHART_GENERIC_bEngineDirectory(const char* pcBoardPath, std::string* pReal)
{
  if (!U_CHART_GENERIC_bEnginePath(pcBoardPath, pReal)) return false;
  KORVEL_DIR* d = FS_OpenDir(pcBoardPath);
  bool bInside = true;
  while (KORVEL_DIRENT* e = bInside && d ? FS_ReadDir(d) : nullptr) {
    char name[FS_NAME_MAX];
    FS_DirEnt2Name(e, name);
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
    std::string entry;
    const std::string board = std::string(pcBoardPath) + (pcBoardPath[strlen(pcBoardPath) - 1] == '/' ? "" : "/") + name;
    bInside = U_CHART_GENERIC_bEnginePath(board.c_str(), &entry);
  }
  if (d) FS_CloseDir(d);
  return bInside;
}

typedef struct {
  std::string base;  // the name without ".tav"
  std::string file;  // directory and name, the board path
  std::string real;  // the same as the engine opens it
} TAV_ENTRY;

// The ".tav" files of a directory in directory order; false when it cannot be listed. A name
// whose path does not fit the 100-character path field is skipped, never cut, and so is one
// that would lead off the unit's own files.
static bool s_tavFiles(const char* pcDirectory, std::vector<TAV_ENTRY>* pFiles)
{
  KORVEL_DIR* d = FS_OpenDir(pcDirectory);
  if (!d) return false;
  while (KORVEL_DIRENT* e = FS_ReadDir(d)) {
    char name[FS_NAME_MAX];
    FS_DirEnt2Name(e, name);
    const size_t n = strlen(name);
    if (e->attr == FS_ATTR_DIRECTORY || n < 4 || strcmp(name + n - 4, ".tav") != 0) continue;
    const std::string base(name, n - 4), file = std::string(pcDirectory) + name;
    std::string real;
    if (file.size() < PATH_CHARS && U_CHART_GENERIC_bEnginePath(file.c_str(), &real)) pFiles->push_back({base, file, real});
  }
  FS_CloseDir(d);
  return true;
}

static bool s_isBasemapName(const std::string& base) { return base.find("unifie") != std::string::npos; }

static bool s_isDetailPart(int nPart)
{
  return nPart != 590702 && nPart != 590703 && nPart != 590705 && nPart != BRENMAR_BASEMAP_PART;
}

static void s_record(MAP_PLACE* p, const TAV_ENTRY& e, const TavMapDataInfo& info, bool bName)
{
  p->bHas = TRUE;
  p->info = info;
  snprintf(p->acPath, sizeof p->acPath, "%s", e.file.c_str());
  if (bName) snprintf(p->acName, sizeof p->acName, "%s", e.base.c_str());
}

BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath(const char* pcDirectory)
{
  if (!pcDirectory) return FALSE;
  if (s_isDir(pcDirectory, SLOT0_DIR)) s_Slot1Basemap = MAP_PLACE{};
  if (s_isDir(pcDirectory, SLOT1_DIR)) s_Slot2Basemap = MAP_PLACE{};
  std::vector<TAV_ENTRY> files;
  if (!s_tavFiles(pcDirectory, &files)) return FALSE;
  BOOLEAN bValid = FALSE;
  for (const TAV_ENTRY& e : files) {
    if (!s_isBasemapName(e.base)) continue;
    TavMapDataInfo info = {};
    bValid = s_pEngine->s32CheckTavFile(e.real.c_str()) == 1 ? TRUE : FALSE;
    s_pEngine->rGetVersions(&info, e.real.c_str());
    if (!bValid || info.s32PartMajor != BRENMAR_BASEMAP_PART) continue;
    log_me("has valid tav base map %s, valid %d part %d\n", e.file.c_str(), (int)bValid, info.s32PartMajor);
    MAP_PLACE* p = s_basemapPlace(pcDirectory);
    s_record(p, e, info, p != &s_Internal);
    break;
  }
  if (s_basemapPlace(pcDirectory) == &s_Internal) s_publishMaps();
  return bValid;
}

BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BqChartDataInPath(const char* pcDirectory)
{
  std::vector<TAV_ENTRY> files;
  if (!pcDirectory || !s_tavFiles(pcDirectory, &files)) return FALSE;
  BOOLEAN bValid = FALSE;
  for (const TAV_ENTRY& e : files) {
    TavMapDataInfo info = {};
    bValid = s_pEngine->s32CheckTavFile(e.real.c_str()) == 1 ? TRUE : FALSE;
    s_pEngine->rGetVersions(&info, e.real.c_str());
    if (!bValid || !s_isDetailPart(info.s32PartMajor)) continue;
    log_me("has valid tav map %s, valid %d\n", e.file.c_str(), (int)bValid);
    if (s_isDir(pcDirectory, SLOT0_DIR)) s_record(&s_Slot1Detail, e, info, false);
    if (s_isDir(pcDirectory, SLOT1_DIR)) s_record(&s_Slot2Detail, e, info, false);
    break;
  }
  s_publishMaps();
  return bValid;
}

BOOLEAN U_CHART_GENERIC_bIsChartCardValid_BrenmarChartData(int nArgument)
{
  vInitQt(nArgument);
  U_CHART_GENERIC_bTakeAddMapData();
  s_Internal = s_Slot1Detail = s_Slot2Detail = MAP_PLACE{};
  U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath(INTERNAL_DIR);
  S32 s32Kind = -1;
  if (H_DATABASE_bFetchS32(FCC("CSL0"), &s32Kind, nullptr, nullptr)) H_DATABASE_bUpdateValueS32(FCC("CSL0"), s32Kind, P_NORMAL);
  return U_CHART_GENERIC_bHasBrenmarData();
}

// ---- predicates and numbers

static const MAP_PLACE* s_slotBasemap(const char* pcPath)
{
  if (pcPath && s_isDir(pcPath, SLOT0_DIR)) return &s_Slot1Basemap;
  if (pcPath && s_isDir(pcPath, SLOT1_DIR)) return &s_Slot2Basemap;
  return nullptr;
}

BOOLEAN U_CHART_GENERIC_bHasBrenmarData(void)
{
  return s_Internal.bHas || s_Slot1Detail.bHas || s_Slot2Detail.bHas ? TRUE : FALSE;
}

BOOLEAN U_CHART_GENERIC_bHasBrenmarBasemap(const char* pcPath)
{
  const MAP_PLACE* p = s_slotBasemap(pcPath);
  return p ? p->bHas : FALSE;
}

BOOLEAN U_CHART_GENERIC_bHasBrenmarMap(const char* pcPath)
{
  if (pcPath && s_isDir(pcPath, SLOT0_DIR)) return s_Slot1Detail.bHas;
  if (pcPath && s_isDir(pcPath, SLOT1_DIR)) return s_Slot2Detail.bHas;
  return FALSE;
}

U32 U_CHART_GENERIC_u32GetBrenmarDataBasemapPartNumber(const char* pcPath)
{
  const MAP_PLACE* p = s_slotBasemap(pcPath);
  return p ? (U32)p->info.s32PartMajor : 0;
}

U32 U_CHART_GENERIC_u32GetBrenmarDataBasemapVersionNumber(const char* pcPath)
{
  const MAP_PLACE* p = s_slotBasemap(pcPath);
  return p ? (U32)p->info.s32PartMinor : 0;
}

U32 U_CHART_GENERIC_u32GetBrenmarDataBasemapSoftwareNumber(const char* pcPath)
{
  const MAP_PLACE* p = s_slotBasemap(pcPath);
  return p ? (U32)p->info.s32BuildVersion1000 : 0;
}

U32 U_CHART_GENERIC_u32GetBrenmarDataCurrentPartNumber(void) { return (U32)s_Internal.info.s32PartMajor; }
U32 U_CHART_GENERIC_u32GetBrenmarDataCurrentVersionNumber(void) { return (U32)s_Internal.info.s32PartMinor; }
U32 U_CHART_GENERIC_u32GetBrenmarDataCurrentSoftwareNumber(void) { return (U32)s_Internal.info.s32BuildVersion1000; }
// Null without an internal base map, so that the status page shows its dashes.
const char* U_CHART_GENERIC_pcGetBrenmarDataCurrentSoftwareNumber(void)
{
  return s_Internal.bHas ? s_Internal.info.buildNumber : nullptr;
}
S32 U_CHART_GENERIC_s32GetBrenmarBaseMapPartNumber(void) { return BRENMAR_BASEMAP_PART; }
U32 U_CHART_GENERIC_u32InitBrenmarLibrary(void) { return 0; }

// ---- map-data update

U32 U_CHART_GENERIC_u32InitUpdateMapdata(void)
{
  s32CurrentUpdatePercentage.store(0);
  s_UpdateBasemap = MAP_PLACE{};
  return 0;
}

U32 U_CHART_GENERIC_u32GetUpdateMapdataPercent(void) { return (U32)s32CurrentUpdatePercentage.load(); }

static std::string s_mapped(const std::string& boardPath) { return HP_Path(boardPath.c_str()); }

int U_CHART_GENERIC_DeleteAllChartFile(void)
{
  KORVEL_DIR* d = FS_OpenDir(INTERNAL_DIR);
  std::vector<std::string> doomed;
  while (KORVEL_DIRENT* e = d ? FS_ReadDir(d) : nullptr) {
    char name[FS_NAME_MAX];
    FS_DirEnt2Name(e, name);
    if (strstr(name, ".tav") || strstr(name, ".t0")) doomed.push_back(std::string(INTERNAL_DIR) + name);
  }
  if (d) FS_CloseDir(d);
  for (const std::string& f : doomed) {
    log_me("delete file %s\n", f.c_str());
    remove(s_mapped(f).c_str());
  }
  for (const char* base : {"qzbmwd", "qzbmus"}) {
    remove(s_mapped(std::string("/usr/korvel/") + base + ".tav").c_str());
    for (int i = 1; i <= SEGMENTS; i++) {
      char seg[64];
      snprintf(seg, sizeof seg, "/usr/korvel/%s.t%02d", base, i);
      if (remove(s_mapped(seg).c_str()) != 0) break;
    }
  }
  LS_sync();
  return 0;
}

// Copies one file whole; false when either side cannot be opened, the copy stops short, or
// the copy's size is not the source's.
static bool s_copyFile(const std::string& from, const std::string& to)
{
  const int in = open(s_mapped(from).c_str(), O_RDONLY);
  if (in < 0) return false;
  const int out = open(s_mapped(to).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  struct stat st = {};
  bool bOk = out >= 0 && fstat(in, &st) == 0 && S_ISREG(st.st_mode);
  off_t done = 0;
  while (bOk && done < st.st_size) {
    const ssize_t n = sendfile(out, in, &done, (size_t)(st.st_size - done));
    if (n <= 0) bOk = false;
  }
  struct stat copied = {};
  bOk = bOk && fsync(out) == 0 && fstat(out, &copied) == 0 && copied.st_size == st.st_size;
  log_me("in file %s, %d\n", from.c_str(), (int)st.st_size);
  log_me("out file %s, %d\n", to.c_str(), (int)copied.st_size);
  close(in);
  if (out >= 0 && close(out) != 0) bOk = false;
  return bOk;
}

// The update's files in order: N.tav, then N.t01 on while they exist.
static std::vector<std::string> s_updateFiles(const char* pcDirectory, const char* pcName)
{
  std::vector<std::string> names;
  const std::string dir(pcDirectory);
  if (FS_GetFileAttributes((dir + pcName + ".tav").c_str()) != FS_ATTR_MISSING) names.push_back(std::string(pcName) + ".tav");
  for (int i = 1; i <= SEGMENTS; i++) {
    char number[8];
    snprintf(number, sizeof number, ".t%02d", i % 100);
    const std::string seg = std::string(pcName) + number;
    if (FS_GetFileAttributes((dir + seg).c_str()) == FS_ATTR_MISSING) break;
    names.push_back(seg);
  }
  return names;
}

static void s_removeStaged(const std::vector<std::string>& names)
{
  for (const std::string& n : names) remove(s_mapped(std::string(STAGING_DIR) + n).c_str());
  rmdir(s_mapped(STAGING_DIR).c_str());
}

// Every file into the staging directory; the progress follows, short of 100.
static bool s_stage(const char* pcDirectory, const std::vector<std::string>& names)
{
  mkdir(s_mapped(STAGING_DIR).c_str(), 0755);
  const S32 p = 100 / (S32)names.size();
  for (size_t i = 0; i < names.size(); i++) {
    if (!s_copyFile(std::string(pcDirectory) + names[i], std::string(STAGING_DIR) + names[i])) return false;
    s32CurrentUpdatePercentage.store(std::min<S32>(p * (S32)(i + 1), 99));
  }
  return true;
}

int U_CHART_GENERIC_CopyAllChartFile(const char* pcDirectory)
{
  if (!pcDirectory || !s_isDir(pcDirectory, UPDATE_DIR) || !s_UpdateBasemap.bHas) return 0;
  const std::vector<std::string> names = s_updateFiles(pcDirectory, s_UpdateBasemap.acName);
  if (names.empty()) return 0;
  s32CurrentUpdatePercentage.store(0);
  mkdir(s_mapped(INTERNAL_DIR).c_str(), 0755);
  if (!s_stage(pcDirectory, names)) {
    log_me("[%d]%s: copy of %s failed, the internal base map stays", __LINE__, __func__, s_UpdateBasemap.acName);
    s_removeStaged(names);
    return -1;
  }
  U_CHART_GENERIC_DeleteAllChartFile();
  for (const std::string& n : names)
    rename(s_mapped(std::string(STAGING_DIR) + n).c_str(), s_mapped(std::string(INTERNAL_DIR) + n).c_str());
  s_removeStaged(names);
  LS_sync();
  s32CurrentUpdatePercentage.store(100);
  return 0;
}

U32 U_CHART_GENERIC_u32UpdateBrenmarEmbeddedData(const char* pcDirectory)
{
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  U_CHART_GENERIC_vSetUpdatingData(TRUE);
  U_CHART_GENERIC_bIsChartCardValid_BqChartBaseMapInPath(pcDirectory);
  if (s_UpdateBasemap.bHas) U_CHART_GENERIC_CopyAllChartFile(pcDirectory);
  U32 u32Selection = 0;
  H_DATABASE_bFetchU32(FCC("SCSL"), &u32Selection, nullptr, nullptr);
  H_DATABASE_bUpdateEverythingU32(FCC("SCSL"), u32Selection, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_CHART_GENERIC_vSetUpdatingData(FALSE);
  s_UpdateBasemap = MAP_PLACE{};
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  return 0;
}

// ---- chart information at a position

BOOLEAN U_CHART_GENERIC_bSearchRange(double dLatitude, double dLongitude, double* pdRadius, double* pdMetresPerPixel)
{
  S32 s32Density = 0;
  BOOLEAN bValid = FALSE;
  POINT pt = {};
  if (!H_DATABASE_bFetchS32(FCC("ICPM"), &s32Density, &bValid, nullptr) || !bValid || s32Density == 0) return FALSE;
  const POSITION pos{dLatitude, dLongitude};
  nv_DegrToMeter(&pos, &pt);
  const double e = U_NAV_u16ScalingMMPerKm(pt.y);
  *pdMetresPerPixel = 1024.0 / e * 1048576.0 / s32Density;
  *pdRadius = 1024.0 / e * 26214400.0 / s32Density;
  return TRUE;
}

static S32 s_s32Item(FOURCHARID id)
{
  S32 v = 0;
  H_DATABASE_bFetchS32(id, &v, nullptr, nullptr);
  return v;
}

BOOLEAN U_CHART_GENERIC_bBrenmarInfo(double dLatitude, double dLongitude)
{
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  double dRadius = 0, dMetres = 0;
  BOOLEAN b = FALSE;
  if (U_CHART_GENERIC_bSearchRange(dLatitude, dLongitude, &dRadius, &dMetres)) {
    const S32 zone = s_s32Item(FCC("SLTZ")), dst = s_s32Item(FCC("SDST"));
    const int shift = (int)(zone * 60 + (dst != 0 ? 3600 : 0));
    const UNIT_TYPE eDepth = H_DATABASE_CurrentUnits(D_DEPTH), eSpeed = H_DATABASE_CurrentUnits(D_SPEED);
    U_CHART_GENERIC_pBrenmar()->vSetDepthUnit(eDepth == U_FEET ? 0 : eDepth == U_FATHOMS ? 2 : 1);
    U_CHART_GENERIC_pBrenmar()->vSetSpeedUnit(eSpeed == U_KNOTS ? 2 : eSpeed == U_KPH ? 1 : 0);
    log_me("time shift base on setting, time zone %d, dts %d, total %d\n", (int)zone, (int)dst, shift);
    b = s_pEngine->bProximitySearch(dLatitude, dLongitude, dRadius, dMetres, shift);
  }
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  return b;
}

U32 U_CHART_GENERIC_u32GetTotalBrenmarItem(void) { return u32GetQueryResultCount(); }
BOOLEAN U_CHART_GENERIC_bBrenmarInfoFindTideStation(BOOLEAN* pbTide) { return bFindTideStation(pbTide); }
ICON* U_CHART_GENERIC_pGetBrenmarInfo(U32 u32Index, U32* pu32AttribCount, double* pdLatitude, double* pdLongitude)
{
  return pGetBrenmarInfoAtIndex(u32Index, pu32AttribCount, pdLatitude, pdLongitude);
}
char* U_CHART_GENERIC_pcBrenmarInfoAttrib(U32 u32Item, U32 u32Attribute, U32* pu32Length)
{
  return bGetBrenmarInfoAttrib(u32Item, u32Attribute, pu32Length);
}
char* U_CHART_GENERIC_pcBrenmarInfoName(U32 u32Item, U32* pu32Length) { return bGetBrenmarInfoName(u32Item, pu32Length); }
char* U_CHART_GENERIC_pcBrenmarInfoFeatureType(U32 u32Item, U32* pu32Length)
{
  return bGetBrenmarInfoFeatureType(u32Item, pu32Length);
}
char* U_CHART_GENERIC_pcBrenmarInfoDescription(U32 u32Item, U32* pu32Length)
{
  return bGetBrenmarInfoDescription(u32Item, pu32Length);
}
char* U_CHART_GENERIC_pcBrenmarInfoCredit(U32 u32Item, U32* pu32Length) { return bGetBrenmarInfoCredit(u32Item, pu32Length); }
BOOLEAN U_CHART_GENERIC_bBrenmarInfoCurrent(U32 u32Item, BRENMARINFO* pNow, BRENMARINFO* pSlack, BRENMARINFO* pEbbFlood,
                                            U32* pu32Count)
{
  return bGetBrenmarInfoCurrent(u32Item, pNow, pSlack, pEbbFlood, pu32Count);
}
BOOLEAN U_CHART_GENERIC_bBrenmarInfoTide(U32 u32Item, BRENMARINFO* pNow, BRENMARINFO* pHighLow, S32* ps32Count)
{
  BRENMAR_U32 count = ps32Count ? (BRENMAR_U32)*ps32Count : 0;
  const BOOLEAN b = bGetBrenmarInfoTide(u32Item, pNow, pHighLow, ps32Count ? &count : nullptr);
  if (ps32Count) *ps32Count = (S32)count;
  return b;
}
BOOLEAN U_CHART_GENERIC_bGetBrenmarTideInfo(int s32Start, int s32End, BRENMARTIDE* pTides, int* ps32Count)
{
  bGetBrenmarTideInfo(s32Start, s32End, pTides, ps32Count);
  return TRUE;
}
BOOLEAN U_CHART_GENERIC_bGetBrenmarCurrentInfo(U32, int s32Start, int s32End, BRENMARCURRENT* pCurrents, int* ps32Count)
{
  bGetBrenmarCurrentInfo(s32Start, s32End, pCurrents, ps32Count);
  return TRUE;
}
void U_CHART_GENERIC_vFreeBrenmarInfo(void) {}

// ---- the screens below this library read the base-map numbers through their seam

static const T_CHART_DATA_CALLS s_screenCalls = {
    U_CHART_GENERIC_u32GetBrenmarDataCurrentVersionNumber,
    U_CHART_GENERIC_u32GetUpdateMapdataPercent,
    U_CHART_GENERIC_pcGetBrenmarDataCurrentSoftwareNumber,
};
[[maybe_unused]] static const bool s_bInstalled = (T_CHART_DATA_SEAM_vSet(&s_screenCalls), true);

BOOLEAN U_CHART_GENERIC_bSetBrenmarGPSTimeInSec(U32 u32Seconds)
{
  L_MUTEX_LockWait(RES_CHART_GENERIC);
  const BOOLEAN b = U_CHART_GENERIC_pBrenmar()->bSetBrenmarGPSTimeInSec(u32Seconds);
  L_MUTEX_Unlock(RES_CHART_GENERIC);
  return b;
}
