// The chart-select catalogue: the card scan, the metadata reader, cache ids, priority order,
// the merge of a second card's lakes and the queries over the three lists.
#include "u_chart_generic_catalogue.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <string>
#include <vector>

#include "h_fs.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "u_chart_data_nbr.h"
#include "u_chart_generic_int.h"

enum {
  META_TEXT_KEEP = 127,       // metadata texts keep at most this many bytes
  META_FILE_LIMIT = 1 << 20,  // a metadata file is a few hundred bytes; more is not read
  SETUP_BYTES = 24,
  LINE_CHARS = 256,
  UNKNOWN_TYPE_PRIORITY = 10000
};

typedef struct {
  char cLayerId[64];
  char cPath[LAYER_PATH_CHARS];
} INCOMPLETE_LAYERITEM;

typedef struct {
  char cLayerId[64];
  char cPath[LAYER_PATH_CHARS];
  char cVersion[64];
} DUPLICATE_LAYERITEM;

typedef struct {
  BOOLEAN bIsLoaded;
  U32 u32NumRecords;
  U32 u32NumGroups;
  LAYERITEM* pRecord;
} LAYERLIST;

typedef struct {
  const char* cLayerType;
  U32 u32Priority;
} CQPriorityItem;

static const CQPriorityItem CQPriorityList[24] = {
    {"AUX", 10}, {"AUX1", 11}, {"AUX2", 11}, {"AUX3", 11}, {"CT", 12},  {"CT1", 13},  {"CT2", 13},  {"CT3", 13},
    {"DQ", 2},   {"DQ1", 3},   {"DQ2", 3},   {"DQ3", 3},   {"IMG", 8},  {"IMG1", 9},  {"IMG2", 9},  {"IMG3", 9},
    {"BT", 6},   {"BT1", 7},   {"BT2", 7},   {"BT3", 7},   {"SI", 4},   {"SI1", 5},   {"SI2", 5},   {"SI3", 5},
};

static LAYERLIST s_AvailableLayers = {};
static std::vector<INCOMPLETE_LAYERITEM> s_PartialLayers;
static std::vector<DUPLICATE_LAYERITEM> s_DuplicateLayers;
static char s_cCacheID[2][4];
static U32 s_u32CacheID[2][2];

// ---- small helpers

// The display names of the layer types (the English column of the unit's table).
typedef struct {
  char acType[24];
  char acName[24];
} LAYER_NAME;

static void s_addNames(std::vector<LAYER_NAME>* pTable, const char* pcType, const char* pcName, int nFirst, int nLast)
{
  for (int i = nFirst; i <= nLast; i++) {
    LAYER_NAME n = {};
    snprintf(n.acType, sizeof n.acType, "%s%d", pcType, i);
    snprintf(n.acName, sizeof n.acName, "%s (%d)", pcName, i);
    pTable->push_back(n);
  }
}

static std::vector<LAYER_NAME> s_buildLayerNames(void)
{
  std::vector<LAYER_NAME> t;
  const auto one = [&t](const char* pcType, const char* pcName) {
    LAYER_NAME n = {};
    snprintf(n.acType, sizeof n.acType, "%s", pcType);
    snprintf(n.acName, sizeof n.acName, "%s", pcName);
    t.push_back(n);
  };
  one("2D", "2D Map"), one("3D", "3D Map"), one("DQ", "Depthora"), s_addNames(&t, "DQ", "Depthora", 1, 3);
  one("AER", "Aerial"), s_addNames(&t, "AER", "Aerial", 1940, 2050);
  one("AUX", "Aux"), s_addNames(&t, "AUX", "Aux", 1, 3), one("ATV TRAIL", "ATV Trails");
  one("BT", "Bottom Hardness"), s_addNames(&t, "BT", "Bottom Hardness", 1, 3), one("COMPOSITION", "Bottom Composition");
  one("CT", "Custom"), s_addNames(&t, "CT", "Custom", 1, 3), s_addNames(&t, "CUST", "Custom", 1, 20);
  one("DOWNIMAGE", "DI Image"), one("FISH LOCATIONS", "Fishing Spots"), one("HARDNESS", "Bottom Hardness");
  s_addNames(&t, "HIGHRES", "High-res", 1, 10), one("HIST TOPO", "Historical Topographic");
  one("IMG", "Image"), s_addNames(&t, "IMG", "Image", 1, 3), one("NOAA", "NOAA"), one("REGS", "Fishing Regulations");
  one("SHADED", "2D Shaded Relief"), one("SHORE IMAGE", "Shoreline Images"), one("SI", "SI Mosaic");
  s_addNames(&t, "SI", "SI Mosaic", 1, 3), one("SIDEIMAGE", "SI Mosaic"), one("SNOW TRAIL", "Snowmobile Trails");
  s_addNames(&t, "TEMP", "Water Temperature", 1, 3), one("TOPO", "Topographic"), one("TREES", "Flooded Timber");
  s_addNames(&t, "VEGETATION", "Vegetation", 1, 5), one("WATER CURRENT", "Currents");
  return t;
}

static const std::vector<LAYER_NAME> s_cDefaultLayerNames = s_buildLayerNames();

// A text cut to its field of size bytes, always terminated.
static void s_copy(char* pDest, size_t size, const char* pSource)
{
  if (size == 0) return;
  size_t n = 0;
  while (n + 1 < size && pSource[n]) n++;
  memcpy(pDest, pSource, n);
  pDest[n] = 0;
}

static double s_leDouble(const U8* p)
{
  const unsigned long long u = (unsigned long long)L_BYTES_u32GetLE(p) | (unsigned long long)L_BYTES_u32GetLE(p + 4) << 32;
  double d;
  memcpy(&d, &u, sizeof d);
  return d;
}

static bool s_exists(const std::string& boardPath) { return FS_GetFileAttributes(boardPath.c_str()) != FS_ATTR_MISSING; }
static bool s_isDirectory(const std::string& boardPath)
{
  return FS_GetFileAttributes(boardPath.c_str()) == FS_ATTR_DIRECTORY;
}

// The subdirectory names of a directory, in the byte order of their names (never the
// locale's), or in directory order; false when the directory cannot be listed.
static bool s_listDirectories(const std::string& dir, std::vector<std::string>* pNames, bool bSorted)
{
  KORVEL_DIR* d = FS_OpenDir(dir.c_str());
  if (!d) return false;
  while (KORVEL_DIRENT* e = FS_ReadDir(d)) {
    char name[FS_NAME_MAX];
    FS_DirEnt2Name(e, name);
    if (e->attr == FS_ATTR_DIRECTORY) pNames->push_back(name);
  }
  FS_CloseDir(d);
  if (bSorted) std::sort(pNames->begin(), pNames->end());
  return true;
}

// Line n (1 first) of a text file, with its line end, at most LINE_CHARS - 1 characters.
static bool s_readLine(const std::string& boardPath, int n, char* pcLine)
{
  FILE* f = fopen(HP_Path(boardPath.c_str()).c_str(), "r");
  if (!f) return false;
  bool bFound = false;
  for (int i = 1; i <= n && fgets(pcLine, LINE_CHARS, f); i++) bFound = i == n;
  fclose(f);
  return bFound;
}

static void s_stripLineEnd(char* pc)
{
  size_t n = strlen(pc);
  while (n > 0 && (pc[n - 1] == '\r' || pc[n - 1] == '\n')) pc[--n] = 0;
}

// ---- the metadata file

typedef struct {
  const U8* p;
  size_t size, at;
} META_CURSOR;

static bool s_take(META_CURSOR* c, size_t n, const U8** pp)
{
  if (n > c->size - c->at) return false;
  *pp = c->p + c->at;
  c->at += n;
  return true;
}

// One text field: its tag must name the field; the text (at most 127 bytes) into pcText.
static bool s_textField(META_CURSOR* c, U32 u32Field, char* pcText)
{
  const U8* p = nullptr;
  if (!s_take(c, 4, &p)) return false;
  const U32 tag = L_BYTES_u32GetLE(p);
  if (tag >> 16 != u32Field || !s_take(c, tag & 0xFFFF, &p)) return false;
  const size_t n = std::min<size_t>(tag & 0xFFFF, META_TEXT_KEEP);
  memcpy(pcText, p, n);
  pcText[n] = 0;
  return true;
}

static void s_versionText(const char* pcField, char* pcVersion, size_t size)
{
  int v = 0;
  if (!pcField[0]) {
    s_copy(pcVersion, size, "1.5");
    return;
  }
  if (sscanf(pcField, "V%d", &v) != 1 || v < 1) {
    s_copy(pcVersion, size, "1.0");
    return;
  }
  snprintf(pcVersion, size, "%.1f", v / 10.0);
}

typedef struct {
  char acField[9][META_TEXT_KEEP + 1];  // fields 1 to 8
  U32 u32GroupID, u32GroupDisplayType, u32Acres;
  S32 s32Priority;
  double dLon, dLat;
  bool bComplete;
} META_DATA;

// The fixed items after the text fields; false when the file ends before them.
static bool s_fixedItems(META_CURSOR* c, META_DATA* m)
{
  static const size_t s_sizes[9] = {4, 4, 4, 4, 4, 8, 8, 4, 4};
  const U8* v[9] = {};
  for (int i = 0; i < 9; i++) {
    const U8* tag = nullptr;
    if (!s_take(c, 4, &tag) || !s_take(c, s_sizes[i], &v[i])) return false;
  }
  m->u32GroupID = L_BYTES_u32GetLE(v[0]);
  m->u32GroupDisplayType = L_BYTES_u32GetLE(v[1]);
  m->s32Priority = (S32)L_BYTES_u32GetLE(v[2]);
  m->u32Acres = L_BYTES_u32GetLE(v[3]);
  m->dLon = s_leDouble(v[5]);
  m->dLat = s_leDouble(v[6]);
  return true;
}

// Reads the fields in order while each is as described; false when a required text field is
// missing or empty.
static bool s_parseMeta(META_CURSOR* c, META_DATA* m)
{
  const U8* p = nullptr;
  if (!s_take(c, 16, &p)) return false;  // two leading tag and value pairs
  for (U32 f = 1; f <= 8; f++)
    if (!s_textField(c, f, m->acField[f])) return false;
  for (int f : {2, 3, 4, 7, 8})
    if (!m->acField[f][0]) return false;
  char skipped[META_TEXT_KEEP + 1];
  for (U32 f = 9; f <= 19; f++)
    if (!s_textField(c, f, skipped)) return true;
  m->bComplete = s_fixedItems(c, m);
  return true;
}

static bool s_readMeta(const char* pcBoardPath, META_DATA* m)
{
  *m = META_DATA{};
  FILE* f = fopen(HP_Path(pcBoardPath).c_str(), "rb");
  if (!f) return false;
  std::vector<U8> bytes(4096);
  size_t n = 0;
  while (n < META_FILE_LIMIT) {
    if (n == bytes.size()) bytes.resize(std::min<size_t>(bytes.size() * 2, META_FILE_LIMIT));
    const size_t got = fread(bytes.data() + n, 1, bytes.size() - n, f);
    if (got == 0) break;
    n += got;
  }
  fclose(f);
  META_CURSOR c = {bytes.data(), n, 0};
  return s_parseMeta(&c, m);
}

static void s_fillRecord(LAYERITEM* r, const META_DATA* m)
{
  char lake[64] = {}, county[32] = {}, state[32] = {};
  sscanf(m->acField[2], "%63[^,],%31[^,],%31[^\n]", lake, county, state);
  s_copy(r->cLakeName, sizeof r->cLakeName, lake);
  s_copy(r->cCountyName, sizeof r->cCountyName, county);
  s_copy(r->cStateName, sizeof r->cStateName, state);
  s_copy(r->cLayerDescriptor, sizeof r->cLayerDescriptor, m->acField[3]);
  s_copy(r->cLayerType, sizeof r->cLayerType, m->acField[4]);
  s_versionText(m->acField[6], r->cVersion, sizeof r->cVersion);
  s_copy(r->cLayerId, sizeof r->cLayerId, m->acField[7]);
  s_copy(r->cGroupLakeId, sizeof r->cGroupLakeId, m->acField[8]);
  r->u32GroupID = m->u32GroupID;
  r->u32GroupDisplayType = m->u32GroupDisplayType;
  r->s32Priority = m->s32Priority;
  r->u32Acres = m->u32Acres;
  r->dLon = m->dLon;
  r->dLat = m->dLat;
}

BOOLEAN U_CHART_GENERIC_bReadMetaData(const char* pcFileName, U32 u32Index, BOOLEAN* bValidLake, BOOLEAN bWrite,
                                      char* pGroupLakeID, char* pMapVersion)
{
  META_DATA m;
  if (bValidLake) *bValidLake = FALSE;
  if (!s_readMeta(pcFileName, &m)) return FALSE;
  if (!bWrite) {
    if (pGroupLakeID) s_copy(pGroupLakeID, 20, m.acField[8]);
    if (pMapVersion) s_versionText(m.acField[6], pMapVersion, 64);
    return TRUE;
  }
  if (u32Index >= s_AvailableLayers.u32NumRecords) return FALSE;
  s_fillRecord(&s_AvailableLayers.pRecord[u32Index], &m);
  if (bValidLake) *bValidLake = m.bComplete ? TRUE : FALSE;
  return TRUE;
}

// ---- the record array

static LAYERITEM* s_rec(U32 i) { return &s_AvailableLayers.pRecord[i]; }

// Makes room for one record at index i (the tail moves up); false when memory ran out.
static bool s_insertRecord(U32 i, const LAYERITEM* pItem)
{
  LAYERLIST& l = s_AvailableLayers;
  void* p = H_MEMORY_pvRealloc(l.pRecord, (l.u32NumRecords + 1) * sizeof(LAYERITEM));
  if (!p) return false;
  l.pRecord = (LAYERITEM*)p;
  memmove(&l.pRecord[i + 1], &l.pRecord[i], (l.u32NumRecords - i) * sizeof(LAYERITEM));
  l.pRecord[i] = *pItem;
  l.u32NumRecords++;
  return true;
}

static void s_resetCacheIDs(void)
{
  for (int slot = 0; slot < 2; slot++) {
    s_cCacheID[slot][0] = (char)('0' + slot);
    s_cCacheID[slot][1] = s_cCacheID[slot][2] = 'A';
    s_cCacheID[slot][3] = 0;
    s_u32CacheID[slot][0] = s_u32CacheID[slot][1] = 'A';
  }
}

// The slot's current id into the record, then the two letters advance as a base-26 counter
// that stops once the first letter has reached Z.
static void U_CHART_GENERIC_vSetCacheID(U32 u32Index, U32 u32Slot)
{
  memcpy(s_rec(u32Index)->cCacheID, s_cCacheID[u32Slot], sizeof s_cCacheID[u32Slot]);
  U32* ab = s_u32CacheID[u32Slot];
  if (ab[0] >= 'Z') return;
  if (++ab[1] > 'Z') {
    ab[1] = 'A';
    ab[0]++;
  }
  s_cCacheID[u32Slot][1] = (char)ab[0];
  s_cCacheID[u32Slot][2] = (char)ab[1];
}

// Moves the record back within its group to keep ascending priority (equal ones in arrival
// order).
static void U_CHART_GENERIC_vReprioritizeLayerList(U32 u32Index)
{
  if (u32Index == 0 || s_rec(u32Index)->s32Priority >= s_rec(u32Index - 1)->s32Priority) return;
  const LAYERITEM item = *s_rec(u32Index);
  U32 j = u32Index;
  while (j > 0 && s_rec(j - 1)->u32Grouping == item.u32Grouping && s_rec(j - 1)->s32Priority > item.s32Priority) j--;
  memmove(s_rec(j + 1), s_rec(j), (u32Index - j) * sizeof(LAYERITEM));
  *s_rec(j) = item;
}

// ---- layer directories

typedef struct {
  U32 u32Slot;
  U32 u32Grouping;
  bool bValid;    // the last metadata read completed
  bool bNewLake;  // the last layer of a merged slot was a new lake
} SCAN_STATE;

static std::string s_metaPath(const std::string& d, const char* pcPrefix)
{
  return d + "/" + pcPrefix[0] + pcPrefix[1] + "mdata.bin";
}

// A partial download: a partial record when the first line has text; true when "partial.txt"
// exists at all.
static bool s_partial(const std::string& d)
{
  const std::string file = d + "/partial.txt";
  if (!s_exists(file)) return false;
  char line[LINE_CHARS];
  if (s_readLine(file, 1, line) && line[0] && d.size() + 1 < LAYER_PATH_CHARS) {
    INCOMPLETE_LAYERITEM p = {};
    s_copy(p.cLayerId, sizeof p.cLayerId, line);
    snprintf(p.cPath, sizeof p.cPath, "%s/", d.c_str());
    s_PartialLayers.push_back(p);
    log_me("[%d]%s: %d cPath %s", __LINE__, __func__, (int)s_PartialLayers.size() - 1, p.cPath);
  }
  return true;
}

// The metadata and info files of a layer directory, when the directory gives a layer.
static bool s_layerFiles(const std::string& d, std::string* pMeta, std::string* pInfo)
{
  if (s_partial(d)) return false;
  char prefix[2];
  if (!U_CHART_GENERIC_pGetPrefix((d + "/setup.bin").c_str(), prefix)) return false;
  *pMeta = s_metaPath(d, prefix);
  *pInfo = d + "/" + prefix[0] + prefix[1] + "minfo.txt";
  return s_exists(*pMeta);
}

// A record of a chart-select layer from its metadata; false when the layer is to be skipped.
static bool s_layerRecord(const std::string& meta, const std::string& dir, SCAN_STATE* s, LAYERITEM* r)
{
  META_DATA m;
  *r = LAYERITEM{};
  if (dir.size() + 1 >= LAYER_PATH_CHARS) return false;  // a cut path would name another directory
  if (!s_readMeta(meta.c_str(), &m)) return false;
  s->bValid = m.bComplete;
  s_fillRecord(r, &m);
  if (!r->cLayerDescriptor[0]) s_copy(r->cLayerDescriptor, sizeof r->cLayerDescriptor, U_CHART_GENERIC_pcFindLayerDescriptor(r->cLayerType));
  snprintf(r->cPath, sizeof r->cPath, "%s/", dir.c_str());
  r->eCardType = LK_PLOTVAULT;
  r->u32Grouping = s->u32Grouping;
  return true;
}

static void s_placeRecord(U32 i, const LAYERITEM* r, U32 u32Slot)
{
  if (!s_insertRecord(i, r)) return;
  U_CHART_GENERIC_vSetCacheID(i, u32Slot);
  U_CHART_GENERIC_vReprioritizeLayerList(i);
}

static void s_appendLayer(const std::string& meta, const std::string& dir, SCAN_STATE* s)
{
  LAYERITEM r;
  if (!s_layerRecord(meta, dir, s, &r)) return;
  s_placeRecord(s_AvailableLayers.u32NumRecords, &r, s->u32Slot);
}

// Looks for a lake of the catalogue with the same name and group lake id (see the header of
// U_CHART_GENERIC_vSetupPlotvault's merge): the found layer's index for a repeated type (and a
// duplicate record), else the index at which a new layer joins the lake, -1 for a new lake.
static S32 U_CHART_GENERIC_s32FindExistingLayerIndex(const char* pcLake, const char* pcType, const char* pcGroupLakeId,
                                                     const char* pcVersion, BOOLEAN* bNewLake, BOOLEAN* bNewLayer,
                                                     S32* ps32Grouping)
{
  *ps32Grouping = -1;
  *bNewLake = *bNewLayer = TRUE;
  const LAYERLIST& l = s_AvailableLayers;
  if (l.u32NumRecords == 0) return -1;
  // the first record of every group in one pass (0 for a group without one)
  std::vector<U32> firsts(l.u32NumGroups + 2, LAYER_NO_RECORD);
  for (U32 i = l.u32NumRecords; i-- > 0;)
    if (s_rec(i)->u32Grouping < firsts.size()) firsts[s_rec(i)->u32Grouping] = i;
  for (U32& f : firsts) f = f == LAYER_NO_RECORD ? 0 : f;
  for (U32 g = 0; g <= l.u32NumGroups; g++) {
    const U32 first = firsts[g];
    const LAYERITEM* r = s_rec(first);
    if (strcmp(r->cLakeName, pcLake) != 0 || strcmp(r->cGroupLakeId, pcGroupLakeId) != 0) continue;
    *bNewLake = FALSE;
    *ps32Grouping = (S32)g;
    U32 end = l.u32NumRecords;
    if (g + 1 < l.u32NumGroups) end = firsts[g + 1];
    if (end < first) return (S32)first;
    for (U32 i = first; i < end; i++) {
      if (strcmp(s_rec(i)->cLayerType, pcType) != 0) continue;
      *bNewLayer = FALSE;
      DUPLICATE_LAYERITEM d = {};
      s_copy(d.cLayerId, sizeof d.cLayerId, s_rec(i)->cLayerId);
      s_copy(d.cPath, sizeof d.cPath, s_rec(i)->cPath);
      s_copy(d.cVersion, sizeof d.cVersion, pcVersion);
      s_DuplicateLayers.push_back(d);
      return (S32)i;
    }
    log_me("[%d]%s: *bNewLake = %d, add new lake %s %s", __LINE__, __func__, (int)*bNewLake, pcLake, pcType);
    return (S32)end;
  }
  log_me("[%d]%s: *bNewLake = %d, add new lake %s %s", __LINE__, __func__, (int)*bNewLake, pcLake, pcType);
  return -1;
}

// A layer of the second card: skipped when the first card has it, else a new lake or a new
// layer of a known lake.
static void s_mergeLayer(const std::string& meta, const std::string& info, const std::string& dir, SCAN_STATE* s,
                         BOOLEAN* pbCS)
{
  char line1[LINE_CHARS], line3[LINE_CHARS], lake[64] = {}, county[32] = {}, state[32] = {};
  if (!s_readLine(info, 1, line1) || !s_readLine(info, 3, line3)) return;
  *pbCS = TRUE;
  sscanf(line1, "%63[^,],%31[^,],%31s", lake, county, state);
  s_stripLineEnd(line3);
  char groupLakeId[20] = {}, version[64] = {};
  if (!U_CHART_GENERIC_bReadMetaData(meta.c_str(), 0, nullptr, FALSE, groupLakeId, version)) return;
  BOOLEAN bNewLake = TRUE, bNewLayer = TRUE;
  S32 grouping = -1;
  const S32 at = U_CHART_GENERIC_s32FindExistingLayerIndex(lake, line3, groupLakeId, version, &bNewLake, &bNewLayer, &grouping);
  if (at >= 0 && !bNewLayer) {
    log_me("[%d]%s: found dupe at index %d, lake is %s, layer %s", __LINE__, __func__, (int)at, lake, line3);
    s->bNewLake = false;
    return;
  }
  SCAN_STATE layer = *s;
  if (!bNewLake) layer.u32Grouping = (U32)grouping;
  LAYERITEM r;
  if (!s_layerRecord(meta, dir, &layer, &r)) return;
  s->bValid = layer.bValid;
  s->bNewLake = bNewLake != FALSE;
  s_placeRecord(bNewLake ? s_AvailableLayers.u32NumRecords : (U32)at, &r, s->u32Slot);
  log_me("[%d]%s: [%u] %s %s %.4s", __LINE__, __func__, (unsigned)at, r.cLakeName, r.cLayerType, r.cCacheID);
}

// The layer directories of a lake directory: its own "tvalemap", then those of its
// subdirectories in name order.
static void s_scanLake(const std::string& lake, SCAN_STATE* s, bool bMerge, BOOLEAN* pbCS)
{
  std::vector<std::string> dirs = {lake};
  std::vector<std::string> subs;
  s_listDirectories(lake, &subs, true);
  for (const std::string& sub : subs)
    if (sub != "tvalemap") dirs.push_back(lake + "/" + sub);
  for (const std::string& dir : dirs) {
    std::string meta, info;
    if (!s_layerFiles(dir + "/tvalemap", &meta, &info)) continue;
    if (bMerge) {
      s_mergeLayer(meta, info, dir, s, pbCS);
    } else {
      const U32 before = s_AvailableLayers.u32NumRecords;
      s_appendLayer(meta, dir, s);
      if (s_AvailableLayers.u32NumRecords > before) *pbCS = TRUE;
    }
  }
}

// One slot root; false when it cannot be listed.
static bool s_scanSlot(U32 u32Slot, bool bMerge, BOOLEAN* pbCS, BOOLEAN* pbSS)
{
  char root[16];
  snprintf(root, sizeof root, "/mnt/mmc%u", (unsigned)u32Slot);
  std::vector<std::string> names;
  if (!s_listDirectories(root, &names, true)) return false;
  SCAN_STATE s = {u32Slot, s_AvailableLayers.u32NumGroups, false, false};
  for (const std::string& name : names) {
    if (name == "lakes") {
      if (T_CHART_FISH_bIsQuarrowCard(u32Slot)) *pbSS = TRUE;
      continue;
    }
    s.bValid = s.bNewLake = false;
    s_scanLake(std::string(root) + "/" + name, &s, bMerge, pbCS);
    if (s.bValid && (!bMerge || s.bNewLake)) {
      if (bMerge) log_me("[%d]%s: lake++", __LINE__, __func__);
      s.u32Grouping++;
    }
    s_AvailableLayers.u32NumGroups = s.u32Grouping;
  }
  return true;
}

static void s_logRecords(void)
{
  for (U32 i = 0; i < s_AvailableLayers.u32NumRecords; i++) {
    const LAYERITEM* r = s_rec(i);
    log_me("[%d]%s: [%u] group %u prio %d %.4s %s %s %s %s", __LINE__, __func__, (unsigned)i, (unsigned)r->u32Grouping,
           (int)r->s32Priority, r->cCacheID, r->cLakeName, r->cLayerType, r->cVersion, r->cPath);
  }
  for (size_t i = 0; i < s_PartialLayers.size(); i++)
    log_me("[%d]%s: partial [%u] %s %s", __LINE__, __func__, (unsigned)i, s_PartialLayers[i].cLayerId,
           s_PartialLayers[i].cPath);
}

static void s_reset(void)
{
  s_resetCacheIDs();
  LAYERLIST& l = s_AvailableLayers;
  H_MEMORY_vFree(l.pRecord);
  l = LAYERLIST{};
  s_PartialLayers.clear();
  s_DuplicateLayers.clear();
}

void U_CHART_GENERIC_vSetupPlotvault(U32 u32Device0, U32 u32Device1, BOOLEAN* bCS0, BOOLEAN* bCS1, BOOLEAN* bSS0,
                                     BOOLEAN* bSS1)
{
  s_reset();
  *bCS0 = *bCS1 = *bSS0 = *bSS1 = FALSE;
  LAYERLIST& l = s_AvailableLayers;
  bool bSlot0Scanned = false;
  if (u32Device0 && u32Device1) {
    if (!s_scanSlot(0, false, bCS0, bSS0)) return;
    bSlot0Scanned = true;
    if (l.u32NumRecords > 0) {
      l.bIsLoaded = TRUE;
      s_scanSlot(1, true, bCS1, bSS1);
      log_me("[%d]%s: number of entries = %d, number of lakes = %d\n", __LINE__, __func__, (int)l.u32NumRecords,
             (int)l.u32NumGroups);
    }
  }
  // one slot alone; with both flagged and nothing on card 1, card 2 is still read
  if (l.u32NumRecords == 0 && (u32Device0 || u32Device1)) {
    const U32 slot = u32Device0 && !bSlot0Scanned ? 0 : 1;
    if (slot == 1 && !u32Device1) return;
    if (!s_scanSlot(slot, false, slot == 0 ? bCS0 : bCS1, slot == 0 ? bSS0 : bSS1)) return;
    l.bIsLoaded = l.u32NumRecords > 0 ? TRUE : FALSE;
    log_me("[%d]%s: number of entries = %d, number of lakes = %d\n", __LINE__, __func__, (int)l.u32NumRecords,
           (int)l.u32NumGroups);
  }
  s_logRecords();
}

// ---- other cards

static U32 s_priorityOf(const char* pcType)
{
  for (const CQPriorityItem& p : CQPriorityList)
    if (strcasecmp(p.cLayerType, pcType) == 0) return p.u32Priority;
  return UNKNOWN_TYPE_PRIORITY;
}

static void s_setKind(LAYERITEM* r, const char* pcKind)
{
  s_copy(r->cLayerType, sizeof r->cLayerType, pcKind);
  s_copy(r->cLayerId, sizeof r->cLayerId, pcKind);
  s_copy(r->cVersion, sizeof r->cVersion, pcKind);
  s_copy(r->cCountyName, sizeof r->cCountyName, pcKind);
  s_copy(r->cStateName, sizeof r->cStateName, pcKind);
}

static LAYERITEM s_cardRecord(const char* pcName, LK_MAP_CARD_TYPE eCard, U32 u32Grouping)
{
  LAYERITEM r = {};
  s_copy(r.cLakeName, sizeof r.cLakeName, pcName);
  s_copy(r.cGroupLakeId, sizeof r.cGroupLakeId, pcName);
  r.eCardType = eCard;
  r.u32Grouping = u32Grouping;
  return r;
}

static void s_aerial(LAYERITEM* r)
{
  s_setKind(r, "AER");
  s_copy(r->cLayerDescriptor, sizeof r->cLayerDescriptor, "Aerial");
  r->s32Priority = 5;
  r->u32GroupDisplayType = 2;
}

static void s_addCoastrimLayers(const char* pcName, U32 u32Slot, U32 u32Grouping)
{
  char root[16];
  snprintf(root, sizeof root, "/mnt/mmc%u", (unsigned)u32Slot);
  std::vector<std::string> names;
  s_listDirectories(root, &names, false);
  for (const std::string& e : names) {
    const std::string dir = std::string(root) + "/" + e;
    if (e == "tvalemap" || !s_isDirectory(dir + "/tvalemap") || dir.size() + 1 >= LAYER_PATH_CHARS) continue;
    LAYERITEM r = s_cardRecord(pcName, LK_COASTRIMS, u32Grouping);
    s_setKind(&r, e.c_str());
    s_copy(r.cLayerDescriptor, sizeof r.cLayerDescriptor, U_CHART_GENERIC_pcFindLayerDescriptor(e.c_str()));
    snprintf(r.cPath, sizeof r.cPath, "%s/", dir.c_str());
    r.u32GroupDisplayType = 1;
    r.s32Priority = (S32)s_priorityOf(e.c_str());
    s_placeRecord(s_AvailableLayers.u32NumRecords, &r, u32Slot);
  }
}

void U_CHART_GENERIC_vAddCard(LK_MAP_CARD_TYPE eCard, U32 u32Slot)
{
  if (u32Slot > 1) return;
  const char* pcCard = U_CHART_GENERIC_pcChartCardName(u32Slot);
  char name[16];
  s_copy(name, sizeof name, pcCard ? pcCard : "");
  LAYERLIST& l = s_AvailableLayers;
  log_me("[%d]%s: card %s kind %d slot %u records %u", __LINE__, __func__, name, (int)eCard, (unsigned)u32Slot,
         (unsigned)l.u32NumRecords);
  const U32 g = l.u32NumGroups;
  LAYERITEM r = s_cardRecord(name, eCard, g);
  snprintf(r.cPath, sizeof r.cPath, "/mnt/mmc%u/", (unsigned)u32Slot);
  if (eCard == LK_SATVIEW) {
    s_aerial(&r);
  } else {
    s_setKind(&r, "2D");
    s_copy(r.cLayerDescriptor, sizeof r.cLayerDescriptor, "2D Map");
    r.s32Priority = 1;
    r.u32GroupDisplayType = 1;
  }
  s_placeRecord(l.u32NumRecords, &r, u32Slot);
  if (eCard == LK_TARNVALE_PLUS) {
    LAYERITEM a = s_cardRecord(name, eCard, g);
    snprintf(a.cLakeName, sizeof a.cLakeName, "%s+", name);
    s_aerial(&a);
    snprintf(a.cPath, sizeof a.cPath, "/mnt/mmc%u/aer/", (unsigned)u32Slot);
    s_placeRecord(l.u32NumRecords, &a, u32Slot);
  }
  if (eCard == LK_COASTRIMS) s_addCoastrimLayers(name, u32Slot, g);
  l.u32NumGroups++;
  l.bIsLoaded = TRUE;
  s_logRecords();
}

// ---- queries

static bool s_inRange(U32 i) { return s_AvailableLayers.bIsLoaded && i < s_AvailableLayers.u32NumRecords; }

const LAYERITEM* U_CHART_GENERIC_pGetLayerRecord(U32 u32Index) { return s_inRange(u32Index) ? s_rec(u32Index) : nullptr; }
BOOLEAN U_CHART_GENERIC_bIsPlotvaultLoaded(void) { return s_AvailableLayers.bIsLoaded; }
U32 U_CHART_GENERIC_u32NumOfRecords(void) { return s_AvailableLayers.bIsLoaded ? s_AvailableLayers.u32NumRecords : 0; }
U32 U_CHART_GENERIC_u32GetPlotvaultGroups(void) { return s_AvailableLayers.bIsLoaded ? s_AvailableLayers.u32NumGroups : 0; }

U32 U_CHART_GENERIC_u32NumberLayers(U32 u32Grouping)
{
  U32 n = 0;
  for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
    if (s_rec(i)->u32Grouping == u32Grouping) n++;
  return n;
}

// The wide form of a narrow text, cut to nChars characters.
static void s_wide(char* pDest, const char* pcSource, U32 u32Chars)
{
  char narrow[130];
  snprintf(narrow, sizeof narrow, "%.*s", (int)u32Chars, pcSource);
  memset(pDest, 0, 2 * (u32Chars + 1));
  for (U32 i = 0; narrow[i]; i++) pDest[2 * i + 1] = narrow[i];
}

BOOLEAN U_CHART_GENERIC_vGetPlotvaultLayers(LAYERINFONODE* pOut, U32 u32Grouping, U32 u32Capacity)
{
  if (!s_AvailableLayers.bIsLoaded) return FALSE;
  U32 n = 0;
  for (U32 i = 0; i < s_AvailableLayers.u32NumRecords && n < u32Capacity; i++) {
    const LAYERITEM* r = s_rec(i);
    if (r->u32Grouping != u32Grouping) continue;
    LAYERINFONODE& node = pOut[n++];
    node.u32Index = i;
    node.s32GroupIndex = (S32)r->u32Grouping;
    s_wide(node.cLakeName, r->cLakeName, 31);
    s_wide(node.cLayerName, r->cLayerType, 7);
    s_wide(node.cLayerDescriptor, r->cLayerDescriptor, 63);
  }
  return TRUE;
}

U32 U_CHART_GENERIC_u32FirstLayerOfType(LK_MAP_CARD_TYPE eCard)
{
  for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
    if (s_rec(i)->eCardType == eCard) return i;
  return 0;
}

U32 U_CHART_GENERIC_u32FirstLayerOfGroup(U32 u32Grouping)
{
  for (U32 i = 0; i < s_AvailableLayers.u32NumRecords; i++)
    if (s_rec(i)->u32Grouping == u32Grouping) return i;
  return 0;
}

U32 U_CHART_GENERIC_u32GetGroupingFromIndex(U32 u32Index) { return s_inRange(u32Index) ? s_rec(u32Index)->u32Grouping : 0; }
U32 U_CHART_GENERIC_u32GetGroupDisplayIDFromIndex(U32 u32Index)
{
  return s_inRange(u32Index) ? s_rec(u32Index)->u32GroupDisplayType : 1;
}
S32 U_CHART_GENERIC_eGetCardTypeFromIndex(U32 u32Index) { return s_inRange(u32Index) ? s_rec(u32Index)->eCardType : -1; }
const char* U_CHART_GENERIC_pGetLayerID(U32 u32Index) { return s_inRange(u32Index) ? s_rec(u32Index)->cLayerType : nullptr; }
const char* U_CHART_GENERIC_pcLayerDirectory(U32 u32Index) { return s_inRange(u32Index) ? s_rec(u32Index)->cPath : nullptr; }
const char* U_CHART_GENERIC_pcLayerCacheID(U32 u32Index) { return s_inRange(u32Index) ? s_rec(u32Index)->cCacheID : nullptr; }
const char* U_CHART_GENERIC_pGetLayerPath(S32 s32Index) { return U_CHART_GENERIC_pcValidLayerPath(s32Index); }
BOOLEAN U_CHART_GENERIC_bChartValid(S32 s32Index) { return U_CHART_GENERIC_pcValidLayerPath(s32Index) ? TRUE : FALSE; }

const char* U_CHART_GENERIC_pGetProductLayerID(S32 s32Index)
{
  if (!U_CHART_GENERIC_bChartValid(s32Index) || s_rec((U32)s32Index)->eCardType != LK_PLOTVAULT) return nullptr;
  return s_rec((U32)s32Index)->cLayerId;
}

const char* U_CHART_GENERIC_pGetProductLayerVersion(S32 s32Index)
{
  if (!U_CHART_GENERIC_bChartValid(s32Index) || s_rec((U32)s32Index)->eCardType != LK_PLOTVAULT) return nullptr;
  return s_rec((U32)s32Index)->cVersion;
}

U32 U_CHART_GENERIC_u32IndexFromCacheID(const char* pcCacheID)
{
  const U32 n = U_CHART_GENERIC_u32NumOfRecords();
  for (U32 i = 0; pcCacheID && i < n; i++)
    if (strncmp(s_rec(i)->cCacheID, pcCacheID, sizeof s_rec(i)->cCacheID) == 0) return i;
  return n;
}

S32 U_CHART_GENERIC_s32GetIndexFromProductLayerID(const char* pcLayerId)
{
  const U32 n = U_CHART_GENERIC_u32NumOfRecords();
  for (U32 i = 0; pcLayerId && i < n; i++)
    if (strcmp(s_rec(i)->cLayerId, pcLayerId) == 0) return (S32)i;
  return (S32)n;
}

const char* U_CHART_GENERIC_pGetGroupLakeID(U32 u32Grouping)
{
  for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
    if (s_rec(i)->u32Grouping == u32Grouping) return s_rec(i)->cGroupLakeId;
  return nullptr;
}

const char* U_CHART_GENERIC_pGetPlotvaultLakeName(U32 u32Grouping)
{
  const char* pc = nullptr;
  for (U32 i = 0; i < U_CHART_GENERIC_u32NumOfRecords(); i++)
    if (s_rec(i)->u32Grouping == u32Grouping) pc = s_rec(i)->cLakeName;
  return pc;
}

const char* U_CHART_GENERIC_pcFindLayerDescriptor(const char* pcType)
{
  for (const LAYER_NAME& n : s_cDefaultLayerNames)
    if (strcasecmp(n.acType, pcType) == 0) return n.acName;
  return pcType;
}

BOOLEAN U_CHART_GENERIC_pGetPrefix(const char* pcSetupFile, char* pcPrefix)
{
  FILE* f = fopen(HP_Path(pcSetupFile).c_str(), "rb");
  if (!f) return FALSE;
  U8 setup[SETUP_BYTES];
  const size_t n = fread(setup, 1, sizeof setup, f);
  fclose(f);
  if (n < sizeof setup) return FALSE;
  pcPrefix[0] = (char)setup[8];  // after iUTMZone and iMaxDepthLayer
  pcPrefix[1] = (char)setup[9];
  return TRUE;
}

U32 U_CHART_GENERIC_u32NumOfPartialRecords(void) { return (U32)s_PartialLayers.size(); }
const char* U_CHART_GENERIC_pGetPartialProductLayerID(U32 u32Index)
{
  return u32Index < s_PartialLayers.size() ? s_PartialLayers[u32Index].cLayerId : nullptr;
}

const char* U_CHART_GENERIC_pGetPartialLayerPath(const char* pcLayerId)
{
  for (const INCOMPLETE_LAYERITEM& p : s_PartialLayers)
    if (pcLayerId && strncmp(p.cLayerId, pcLayerId, strlen(pcLayerId)) == 0) return p.cPath;
  return nullptr;
}

U32 U_CHART_GENERIC_u32NumOfDuplicateRecords(void) { return (U32)s_DuplicateLayers.size(); }
const char* U_CHART_GENERIC_pGetDuplicateProductLayerID(U32 u32Index)
{
  return u32Index < s_DuplicateLayers.size() ? s_DuplicateLayers[u32Index].cLayerId : nullptr;
}
const char* U_CHART_GENERIC_pGetDuplicateProductLayerVersion(U32 u32Index)
{
  return u32Index < s_DuplicateLayers.size() ? s_DuplicateLayers[u32Index].cVersion : nullptr;
}
