// Card import: the records of "KORVEL" on a card read into an import buffer (tables of the
// store's layouts), then merged into the store: what the unit lacks is added and linked below
// the matching group, what it has is only linked, and a note tells what was added. Only
// regular files directly inside "KORVEL" are read; a record that is not understood, a short
// one or one whose index lies outside its table ends the reading of its file.
#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_messagebox.h"
#include "t_mmc_nbr.h"
#include "t_nav_data.h"
#include "t_nav_data_groups.h"
#include "t_nav_data_seam.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_track.h"
#include "u_file.h"
#include "u_keyboard.h"
#include "u_wstring.h"

static const ARRAY_OF_STRING_PTRS s_txtConfirm = U_WSTRING_TEXT27("Upload Nav Data from SD card?");
static const ARRAY_OF_STRING_PTRS s_txtHome = U_WSTRING_TEXT27("Home");
static const ARRAY_OF_STRING_PTRS s_txtNothing = U_WSTRING_TEXT27("No new nav data found.");
static const ARRAY_OF_STRING_PTRS s_txtTracks = U_WSTRING_TEXT27("Loaded # tracks.");
static const ARRAY_OF_STRING_PTRS s_txtAll =
    U_WSTRING_TEXT27("Loaded # tracks, # waypoints, # routes, # groups and # trailixs");
static const ARRAY_OF_STRING_PTRS s_txtTrailixs = U_WSTRING_TEXT27("Loaded # tracks, # waypoints, # routes and # trailixs.");
static const ARRAY_OF_STRING_PTRS s_txtGroups = U_WSTRING_TEXT27("Loaded # tracks, # waypoints # routes and # groups.");
static const ARRAY_OF_STRING_PTRS s_txtRoutes = U_WSTRING_TEXT27("Loaded # tracks, # waypoints and # routes.");
static const ARRAY_OF_STRING_PTRS s_txtNoMemory = U_WSTRING_TEXT27("Not enough memory to load all nav data.");

static const U16 NONE = 0xFFFF;

// The import buffer: the card's slots, routes, track headers (with their files) and Trailix
// headers, and the maps from the card's indexes to the buffer's.
typedef struct {
  WAYPOINT aSlots[NAV_WAYPOINTS_PER_TABLE];
  ROUTE aRoutes[NAV_MAX_ROUTES];
  TRACK_HEADER aTracks[NAV_MAX_TRACKS];
  std::string asTrackFiles[NAV_MAX_TRACKS];
  TRAILIX_HEADER aTrailixs[NAV_MAX_TRAILIX];
  U16 au16SlotMap[NAV_WAYPOINTS_PER_TABLE];  // of the current "DATA.VWR"
  U16 au16RouteMap[NAV_MAX_ROUTES], au16TrackMap[NAV_MAX_TRACKS], au16TrailixMap[NAV_MAX_TRAILIX];
  bool bRootReplaced;
  bool abMerged[NAV_WAYPOINTS_PER_TABLE];  // card group headers the merge has entered
} IMPORT_BUFFER;

static IMPORT_BUFFER* s_pImport;
static S32 s_s32DeviceID;
static BOOLEAN s_bLoading;
static GROUP_MMC_DISPLAY_STRING s_eMMCLoadingString = MMC_STRING_INITIAL;
static U32 s_nGroups, s_nWaypoints, s_nRoutes, s_nTracks, s_nTrailixs;
static BOOLEAN s_bOutOfMemoryForLoading, s_bFull, s_bNoNavDataForImport, s_bNavDataImportFromHere;

// ---- Comparisons ----
BOOLEAN T_NAV_DATA_bTrackCompareEX(const TRACK_HEADER* a, const TRACK_HEADER* b)
{
  const POINT pa[4] = {a->ptFirst, a->ptLast, a->ptLowerLeft, a->ptUpperRight};
  const POINT pb[4] = {b->ptFirst, b->ptLast, b->ptLowerLeft, b->ptUpperRight};
  for (int i = 0; i < 4; i++)
    if (pa[i].x != pb[i].x || pa[i].y != pb[i].y) return FALSE;
  return a->u16Count == b->u16Count && a->u16FirstDelta == b->u16FirstDelta && a->u32DateTime == b->u32DateTime &&
         U_WSTRING_s32w_strncmp(a->sName, b->sName, 20) == 0;
}

BOOLEAN T_NAV_DATA_bTrailixCompareEX(const TRAILIX_HEADER* a, const TRAILIX_HEADER* b)
{
  return a->nCount == b->nCount && a->u32DateTime == b->u32DateTime && U_WSTRING_s32w_strncmp(a->sName, b->sName, 12) == 0;
}

// ---- Reading ----
// The buffer slot for a card index: the same when free, else the next free one; NONE when full.
static U16 s_freeSlot(U32 u32Wanted, bool (*pfnFree)(U32), U32 u32Size)
{
  for (U32 n = 0; n < u32Size; n++) {
    const U32 i = (u32Wanted + n) % u32Size;
    if (pfnFree(i)) return (U16)i;
  }
  return NONE;
}
static bool s_slotFree(U32 i) { return s_pImport->aSlots[i].u8Status == NAV_STATUS_FREE && !(i == 0 && s_pImport->bRootReplaced); }
static bool s_routeFree(U32 i) { return !s_pImport->aRoutes[i].nCount && !s_pImport->aRoutes[i].u32DateTime; }
static bool s_trackFree(U32 i) { return s_pImport->aTracks[i].u16Count == 0; }
static bool s_trailixFree(U32 i) { return s_pImport->aTrailixs[i].nCount == 0; }

// Room in flash for the files of an item and the group body its link may take: a medium that
// fills ends the import as a full store does, with what was added whole.
static bool s_hasRoom(U32 u32Files, U32 u32Bytes) { return T_NAV_NVRAM_bHasRoom(u32Files + 1, u32Bytes) != FALSE; }

static bool s_stop(const std::string& file, const char* pWhy)
{
  log_me("[%d]%s: %s: %s; the rest of the file is passed over", __LINE__, __func__, file.c_str(), pWhy);
  return false;
}

static bool s_takeSlot(const NAV_DATA_STRUCTURE_HEADER& h, const U8* body, const std::string& file)
{
  if (h.u16Index >= NAV_WAYPOINTS_PER_TABLE) return s_stop(file, "slot index outside the table");
  WAYPOINT w;
  T_NAV_TWR_vWaypointFromImage(body, &w);
  if (w.u8Status == NAV_STATUS_FREE || w.u8Status == NAV_STATUS_TEMPORARY) return true;
  const bool bGroup = w.u8Status == NAV_STATUS_GROUP_HEADER || w.u8Status == NAV_STATUS_GROUP_BODY;
  U16 slot;
  if (bGroup && !s_pImport->bRootReplaced) {
    slot = 0;  // the file's first group slot is the card's root
    s_pImport->bRootReplaced = true;
  } else {
    slot = s_freeSlot(h.u16Index, s_slotFree, NAV_WAYPOINTS_PER_TABLE);
    if (slot == NONE) return s_stop(file, "no free slot in the import buffer");
    s_bNavDataImportFromHere = TRUE;
  }
  s_pImport->aSlots[slot] = w;
  s_pImport->au16SlotMap[h.u16Index] = slot;
  return true;
}

static bool s_takeRoute(const NAV_DATA_STRUCTURE_HEADER& h, const U8* body, const std::string& file)
{
  if (h.u16Index >= NAV_MAX_ROUTES) return s_stop(file, "route index outside the table");
  ROUTE r;
  T_NAV_TWR_vRouteFromImage(body, &r);
  if (r.nCount > NAV_ROUTE_POINTS) r.nCount = NAV_ROUTE_POINTS;
  U32 mapped = 0;
  while (mapped < r.nCount) {
    const U16 p = r.anWaypoint[mapped];
    const U16 to = p < NAV_WAYPOINTS_PER_TABLE ? s_pImport->au16SlotMap[p] : NONE;
    if (to == NONE) break;
    r.anWaypoint[mapped++] = to;
  }
  if (mapped < r.nCount) {
    if (r.u32DateTime == 0) return true;  // a route with an unmapped point is kept only with a time
    r.nCount = mapped;                    // its points up to the first unmapped one
  }
  const U16 slot = s_freeSlot(h.u16Index, s_routeFree, NAV_MAX_ROUTES);
  if (slot == NONE) return s_stop(file, "no free route in the import buffer");
  if (!r.nCount && !r.u32DateTime) return true;
  s_pImport->aRoutes[slot] = r;
  s_pImport->au16RouteMap[h.u16Index] = slot;
  s_bNavDataImportFromHere = TRUE;
  return true;
}

static bool s_takeTrailix(const NAV_DATA_STRUCTURE_HEADER& h, const U8* body, const std::string& file)
{
  if (h.u16Index >= NAV_MAX_TRAILIX) return s_stop(file, "Trailix index outside the table");
  TRAILIX* t = (TRAILIX*)calloc(1, sizeof(TRAILIX));
  if (!t) return s_stop(file, "no memory");
  T_NAV_TWR_vTrailixFromImage(body, t);
  if (t->tHeader.nCount > NAV_TRAILIX_POINTS) t->tHeader.nCount = NAV_TRAILIX_POINTS;
  const U16 slot = t->tHeader.nCount ? s_freeSlot(h.u16Index, s_trailixFree, NAV_MAX_TRAILIX) : NONE;
  if (slot != NONE) {
    if (t->tHeader.u64UID == 0) T_NAV_TWR_pCalls()->pfnGenerateTrailixUID(t);
    U16 id = T_NAV_u16FindTrailix(t);
    t->tHeader.u32DisplayedOnChart = 0;
    if (id == NONE && s_hasRoom(1, NAV_TRAILIX_IMAGE)) {
      id = T_NAV_u16TrailixAdd(t);
      t->tHeader.u32DisplayedOnChart = 1;  // new: counted when linked
    }
    t->tHeader.u32MMCToTrailixId = id;
    s_pImport->aTrailixs[slot] = t->tHeader;
    s_pImport->au16TrailixMap[h.u16Index] = slot;
    s_bNavDataImportFromHere = TRUE;
  }
  free(t);
  return true;
}

static bool s_takeTrack(const NAV_DATA_STRUCTURE_HEADER& h, const U8* body, const std::string& file)
{
  TRACK_HEADER th;
  T_NAV_TWR_vTrackHeaderFromImage(body, &th);
  const U16 slot = th.u16Count ? s_freeSlot(h.u16Index < NAV_MAX_TRACKS ? h.u16Index : 0, s_trackFree, NAV_MAX_TRACKS) : NONE;
  if (slot == NONE) return false;
  s_pImport->aTracks[slot] = th;
  s_pImport->asTrackFiles[slot] = file;
  if (h.u16Index < NAV_MAX_TRACKS) s_pImport->au16TrackMap[h.u16Index] = slot;
  s_bNavDataImportFromHere = TRUE;
  return false;  // only the first record of a track file is read
}

typedef bool (*TAKE_FN)(const NAV_DATA_STRUCTURE_HEADER&, const U8*, const std::string&);

// Reads record after record of a file with the taker of each kind the file may hold.
static void s_readFile(const std::string& path, U32 u32Size, const U8 (&allowed)[5])
{
  FILE* f = fopen(HP_Path(path.c_str()).c_str(), "rb");
  if (!f) {
    log_me("[%d]%s: %s cannot be opened", __LINE__, __func__, path.c_str());
    return;
  }
  static const TAKE_FN takers[5] = {nullptr, s_takeTrack, s_takeSlot, s_takeRoute, s_takeTrailix};
  for (;;) {
    U8 raw[NAV_DATA_HEADER];
    if (fread(raw, 1, sizeof raw, f) != sizeof raw) break;
    NAV_DATA_STRUCTURE_HEADER h = {};
    U8* body = raw[0] < 5 && allowed[raw[0]] ? T_NAV_DATA_pvReadItem(f, raw, u32Size, &h) : nullptr;
    if (!body) {
      s_stop(path, "a record of a kind, version or size not read, or cut short");
      break;
    }
    const bool bMore = takers[h.u8Type](h, body, path);
    free(body);
    if (!bMore) break;
  }
  fclose(f);
}

static void s_readDirectory(const std::string& dir)
{
  const std::string real = HP_Path(dir.c_str());
  DIR* d = opendir(real.c_str());
  if (!d) {
    s_bNoNavDataForImport = TRUE;
    return;
  }
  static const U8 vt[5] = {0, 1, 0, 0, 0}, vwr[5] = {0, 0, 1, 1, 0}, vit[5] = {0, 0, 0, 0, 1};
  bool bLocked = false;
  while (struct dirent* e = readdir(d)) {
    const char* n = e->d_name;
    const bool bVt = U_FILE_bCheckExtension(n, "VT"), bVwr = U_FILE_bCheckExtension(n, "VWR"),
               bVit = U_FILE_bCheckExtension(n, "VIT");
    if (!bVt && !bVwr && !bVit) continue;
    struct stat st;
    if (lstat((real + "/" + n).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
      log_me("[%d]%s: %s/%s is no regular file; passed over", __LINE__, __func__, dir.c_str(), n);
      continue;
    }
    if (!bLocked) {
      T_NAV_DATA_vShowMessage(FALSE, TRUE);
      L_MUTEX_LockWait(RES_NAV_DATA);
      bLocked = true;
    }
    const U32 size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : (U32)st.st_size;
    if (bVwr) memset(s_pImport->au16SlotMap, 0xFF, sizeof s_pImport->au16SlotMap);
    s_readFile(dir + "/" + n, size, bVt ? vt : bVwr ? vwr : vit);
  }
  closedir(d);
  if (bLocked) {
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_DATA_vShowMessage(FALSE, FALSE);
  }
  if (!s_bNavDataImportFromHere) s_bNoNavDataForImport = TRUE;
}

// ---- Merging ----
static const NAV_DATA_GROUP_CALLS* G(void) { return T_NAV_DATA_pGroupCalls(); }

static void s_link(U16 u16Group, U16 u16Link, U32* pu32Counter, bool bLogFailure)
{
  if (G()->pfnAddLink(u16Group, u16Link)) {
    if (pu32Counter) (*pu32Counter)++;
  } else if (!G()->pfnGroupHolds(u16Group, u16Link)) {  // refused as already held: no failure
    s_bOutOfMemoryForLoading = TRUE;
    if (bLogFailure) log_me("[%d]%s: Add Link FAILED", __LINE__, __func__);
  }
}

// A unit copy of buffer waypoint slot: the unit index, NONE (and the merge ended) when full.
static U16 s_addWaypoint(const WAYPOINT* c)
{
  WAYPOINT w = *c;
  w.u8Status = c->u8Status == NAV_STATUS_MOB ? NAV_STATUS_MOB : NAV_STATUS_WAYPOINT;
  const U16 i = s_hasRoom(1, NAV_WAYPOINT_IMAGE) ? T_NAV_u16WaypointAdd(&w, TRUE, FALSE) : NONE;
  if (i == NONE) s_bOutOfMemoryForLoading = s_bFull = TRUE;
  return i;
}

static bool s_isWaypoint(const WAYPOINT* w) { return w->u8Status == NAV_STATUS_WAYPOINT || w->u8Status == NAV_STATUS_MOB; }

// The unit waypoint equal to a buffer one (linked, not counted) or a new copy (counted).
static U16 s_unitWaypoint(const WAYPOINT* c, bool* pbNew)
{
  WAYPOINT w = *c;
  w.u8Status = c->u8Status == NAV_STATUS_MOB ? NAV_STATUS_MOB : NAV_STATUS_WAYPOINT;
  const U16 found = T_NAV_TWR_pCalls()->pfnFindWaypoint(&w);
  *pbNew = found == NONE;
  return found != NONE ? found : s_addWaypoint(c);
}

// A unit route of equal name, time, count and points (waypoints compared by content).
static U16 s_findRoute(const ROUTE* c)
{
  for (U16 i = 0; i < NAV_MAX_ROUTES; i++) {
    const ROUTE* r = T_NAV_pGetRoute(i);
    if (r->nCount != c->nCount || r->u32DateTime != c->u32DateTime || U_WSTRING_s32w_strncmp(r->sName, c->sName, 20) != 0)
      continue;
    U32 j = 0;
    while (j < c->nCount && T_NAV_bWaypointCompare(T_NAV_pGetWaypoint(r->anWaypoint[j]), &s_pImport->aSlots[c->anWaypoint[j]])) j++;
    if (j == c->nCount) return i;
  }
  return NONE;
}

static void s_mergeRoute(U32 u32Route, U16 u16Group)
{
  const ROUTE* c = &s_pImport->aRoutes[u32Route];
  if (c->u32DateTime == 0 || G()->pfnFindInGroup(FIND_ROUTE_IN_GROUP, c, u16Group) != NONE) return;
  const U16 same = s_findRoute(c);
  if (same != NONE) {
    s_link(u16Group, (U16)(0x8800 | same), nullptr, false);
    return;
  }
  ROUTE r = {};
  r.bRtNotShared = c->bRtNotShared, r.bHide = c->bHide, r.nCount = c->nCount, r.u32DateTime = c->u32DateTime;
  memcpy(r.sName, c->sName, sizeof r.sName);
  memset(r.anWaypoint, 0xFF, sizeof r.anWaypoint);
  const U16 slot = s_hasRoom(1, NAV_ROUTE_IMAGE) ? T_NAV_u16FindAvailableRoute(r.bRtNotShared) : NONE;
  if (slot == NONE) {
    s_bOutOfMemoryForLoading = s_bFull = TRUE;
    return;
  }
  T_NAV_vRouteStore(slot, &r, TRUE);
  const U16 link = (U16)(0x8800 | slot);
  const U32 before = s_nRoutes;
  s_link(u16Group, link, &s_nRoutes, false);
  if (s_nRoutes == before) return;
  U32 placed = 0;
  U16 lastPoint = NONE;
  for (U32 j = 0; j < c->nCount && !s_bFull; j++) {
    const WAYPOINT* w = &s_pImport->aSlots[c->anWaypoint[j]];
    if (!s_isWaypoint(w)) continue;
    bool bNew = false;
    const U16 wp = s_unitWaypoint(w, &bNew);
    if (wp == NONE) break;
    s_nWaypoints += bNew;
    G()->pfnRouteAddLinkOnline(link, wp, c->nCount, &placed, &lastPoint);
  }
  // points left out (no waypoint on the card, a full store) leave no place naming nothing
  ROUTE stored = *T_NAV_pGetRoute(slot);
  if (stored.nCount > placed) {
    stored.nCount = placed;
    T_NAV_vRouteStore(slot, &stored, TRUE);
  }
}

static void s_mergeTrack(U32 u32Track, U16 u16Group)
{
  const TRACK_HEADER* c = &s_pImport->aTracks[u32Track];
  if (!c->u16Count || !c->u32DateTime || G()->pfnFindInGroup(FIND_TRACK_IN_GROUP, c, u16Group) != NONE) return;
  U8* image = (U8*)malloc(NAV_DATA_TRACK_RECORD);
  TRACK* t = (TRACK*)malloc(sizeof(TRACK));
  FILE* f = image && t ? fopen(HP_Path(s_pImport->asTrackFiles[u32Track].c_str()).c_str(), "rb") : nullptr;
  if (!image || !t) s_bOutOfMemoryForLoading = TRUE;
  bool bRead = false;
  if (f) {
    NAV_DATA_STRUCTURE_HEADER h;
    U8* body = fread(image, 1, NAV_DATA_HEADER, f) == NAV_DATA_HEADER ? T_NAV_DATA_pvReadItem(f, image, 0xFFFFFFFFu, &h) : nullptr;
    if (!body) {
      fseek(f, 0, SEEK_END);
      const long size = ftell(f);
      fseek(f, NAV_DATA_HEADER, SEEK_SET);
      body = size > 0 ? T_NAV_DATA_pvReadItem(f, image, (U32)size, &h) : nullptr;
    }
    if (body) T_NAV_TWR_vTrackFromImage(body, t), bRead = T_NAV_DATA_bTrackCompareEX(&t->tHeader, c);
    free(body);
    fclose(f);
  }
  if (bRead && !s_hasRoom(1, NAV_TRACK_IMAGE)) {
    s_bOutOfMemoryForLoading = s_bFull = TRUE;
  } else if (bRead) {
    // a track without a name could be linked nowhere (and the next collection would delete
    // it): it takes the store's default name
    const bool bNamed = U_WSTRING_u32w_strlen(c->sName, FALSE) > 0;
    const U16 i = T_NAV_nAddTrack(t, c->u32DateTime, bNamed ? c->sName : nullptr, FALSE);
    if (i >= NAV_MAX_TRACKS) s_bOutOfMemoryForLoading = s_bFull = TRUE;
    else s_link(u16Group, (U16)(0x8000 | G()->pfnUnitID() | i), &s_nTracks, false);
  } else if (f || (image && t)) {
    log_me("[%d]%s: track %u: its card file is gone or changed; passed over", __LINE__, __func__, (unsigned)u32Track);
  }
  free(image);
  free(t);
}

static void s_mergeTrailix(U32 u32Trailix, U16 u16Group, bool bLog)
{
  TRAILIX_HEADER* c = &s_pImport->aTrailixs[u32Trailix];
  if (!c->nCount || !c->u32DateTime) return;
  const U16 id = (U16)c->u32MMCToTrailixId;
  if (id == NONE) {
    s_bOutOfMemoryForLoading = s_bFull = TRUE;
    return;
  }
  if (G()->pfnFindInGroup(FIND_TRAILIX_IN_GROUP, c, u16Group) != NONE) return;
  // counted only when it was new to the unit (stored while reading)
  U32 ignored = 0;
  s_link(u16Group, id < NAV_MAX_TRAILIX ? (U16)(0x4C00 | id) : NONE, c->u32DisplayedOnChart ? &s_nTrailixs : &ignored, bLog);
  c->u32DisplayedOnChart = 0;
}

static void s_mergeWaypointSlot(U32 u32Slot, U16 u16Group)
{
  const WAYPOINT* c = &s_pImport->aSlots[u32Slot];
  if (!s_isWaypoint(c)) return;
  bool bNew = false;
  const U16 wp = s_unitWaypoint(c, &bNew);
  if (wp != NONE) s_link(u16Group, wp, bNew ? &s_nWaypoints : nullptr, false);
}

static void s_mergeUngrouped(U16 u16Group)
{
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE && !s_bFull; s++) {
    const WAYPOINT* c = &s_pImport->aSlots[s];
    if (!s_isWaypoint(c) || G()->pfnFindInGroup(FIND_WAYPOINT_IN_GROUP, c, u16Group) != NONE) continue;
    const U16 wp = s_addWaypoint(c);
    if (wp != NONE) s_link(u16Group, wp, &s_nWaypoints, false);
  }
  for (U32 i = 0; i < NAV_MAX_ROUTES && !s_bFull; i++) s_mergeRoute(i, u16Group);
  for (U32 i = 0; i < NAV_MAX_TRACKS && !s_bFull; i++) s_mergeTrack(i, u16Group);
  for (U32 i = 0; i < NAV_MAX_TRAILIX && !s_bFull; i++) s_mergeTrailix(i, u16Group, true);
}

static U16 s_mapped(U16 u16CardSlot) { return u16CardSlot < NAV_WAYPOINTS_PER_TABLE ? s_pImport->au16SlotMap[u16CardSlot] : NONE; }

static void s_mergeGroup(U16 u16CardHeader, U16 u16Group, U32 u32Depth);

static void s_mergeSubGroup(U16 u16CardHeader, U16 u16Group, U32 u32Depth)
{
  const WAYPOINT* c = &s_pImport->aSlots[u16CardHeader];
  if (c->u8Status != NAV_STATUS_GROUP_HEADER) return;
  // A card group is merged once: a card whose groups link each other (or one group twice)
  // would otherwise be walked again for every path to it.
  if (s_pImport->abMerged[u16CardHeader]) {
    log_me("[%d]%s: card group %u is linked again; passed over", __LINE__, __func__, (unsigned)u16CardHeader);
    return;
  }
  U16 unit = G()->pfnFindInGroup(FIND_GROUPHEADER_IN_GROUP, c, u16Group);
  if (unit == NONE) {
    U8 image[NAV_WAYPOINT_IMAGE];
    T_NAV_TWR_vWaypointToImage(c, image);
    image[2] = image[3] = 0;                   // depth
    L_BYTES_vPut16LE(image + 8, u16Group);     // parent
    image[12] = image[13] = 0xFF;              // no body yet
    WAYPOINT h;
    T_NAV_TWR_vWaypointFromImage(image, &h);
    unit = s_hasRoom(2, NAV_WAYPOINT_IMAGE) ? G()->pfnNewGroup(&h) : NONE;  // its header and first body
    if (unit == NONE) {
      s_bOutOfMemoryForLoading = s_bFull = TRUE;
      return;
    }
    s_link(u16Group, (U16)(0xC000 | unit), &s_nGroups, false);
  }
  s_mergeGroup(u16CardHeader, unit, u32Depth + 1);
}

static void s_mergeLink(U16 w, U16 u16Group, U32 u32Depth)
{
  if ((w & 0xC000) == 0xC000 && (w & 0x3FFF) < NAV_WAYPOINTS_PER_TABLE) {
    const U16 slot = s_mapped(w & 0x3FFF);
    if (slot != NONE) s_mergeSubGroup(slot, u16Group, u32Depth);
  } else if ((w & 0xC800) == 0x8800 && (w & 0x7FF) < NAV_MAX_ROUTES) {
    const U16 r = s_pImport->au16RouteMap[w & 0x7FF];
    if (r != NONE) s_mergeRoute(r, u16Group);
  } else if ((w & 0xC800) == 0x8000 && (w & 0x3F) < NAV_MAX_TRACKS) {
    const U16 t = s_pImport->au16TrackMap[w & 0x3F];
    if (t != NONE) s_mergeTrack(t, u16Group);
  } else if ((w & 0xCE00) == 0x4C00 && (w & 0x1FF) < NAV_MAX_TRAILIX) {
    const U16 x = s_pImport->au16TrailixMap[w & 0x1FF];
    if (x == NONE || !s_pImport->aTrailixs[x].nCount || !s_pImport->aTrailixs[x].u32DateTime)
      log_me("[%d]%s: Trailix was not found in the MMC buffer", __LINE__, __func__);
    else s_mergeTrailix(x, u16Group, false);
  } else if ((w & 0xC000) == 0 && (w & 0x3FFF) < NAV_WAYPOINTS_PER_TABLE) {
    const U16 slot = s_mapped(w);
    if (slot != NONE) s_mergeWaypointSlot(slot, u16Group);
  }
}

// A body index as a group link word (0xC000 and the slot) or a plain slot; 0xFFFF (or the
// slot 0xFFF) ends the chain.
static U16 s_bodySlot(U16 w) { return (w & 0xC000) == 0xC000 ? (U16)(w & 0x0FFF) : w; }

// The card group's bodies walked along their chain, each link word merged into the unit group.
static void s_mergeGroup(U16 u16CardHeader, U16 u16Group, U32 u32Depth)
{
  if (u32Depth > 64) return;  // a card nested deeper than any unit makes
  s_pImport->abMerged[u16CardHeader] = true;
  U8 image[NAV_WAYPOINT_IMAGE];
  T_NAV_TWR_vWaypointToImage(&s_pImport->aSlots[u16CardHeader], image);
  U16 next = L_BYTES_u16GetLE(image + 12);
  for (U32 bodies = 0; bodies < NAV_WAYPOINTS_PER_TABLE && !s_bFull; bodies++) {
    const U16 slot = s_mapped(s_bodySlot(next));
    if (slot == NONE || s_pImport->aSlots[slot].u8Status != NAV_STATUS_GROUP_BODY) break;
    U8 body[NAV_WAYPOINT_IMAGE];
    T_NAV_TWR_vWaypointToImage(&s_pImport->aSlots[slot], body);
    next = L_BYTES_u16GetLE(body + 2);
    for (U32 k = 0; k < 12 && !s_bFull; k++) s_mergeLink(L_BYTES_u16GetLE(body + 4 + 2 * k), u16Group, u32Depth);
  }
}

// The card's root: the group header without parent named "Home" in this unit's language.
static U16 s_cardRoot(void)
{
  for (U16 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const WAYPOINT* w = &s_pImport->aSlots[s];
    U8 image[NAV_WAYPOINT_IMAGE];
    T_NAV_TWR_vWaypointToImage(w, image);
    if (w->u8Status == NAV_STATUS_GROUP_HEADER && image[8] == 0xFF && image[9] == 0xFF &&
        U_WSTRING_s32w_strncmp(w->sName, s_txtHome[nCurrentLanguage()], NAV_NAME_SIZE) == 0)
      return s;
  }
  return NONE;
}

// Pieces of a text at its "#" marks printed with the counts between them; only the text
// before the first mark when the marks do not match the counts.
static void s_compose(const char* pText, const U32* pCounts, int nCounts, char* pOut, size_t nOut)
{
  char text[256];
  char* pieces[8];
  snprintf(text, sizeof text, "%s", pText);
  const int n = T_NAV_DATA_nSplitString(text, pieces, (int)strlen(text), 8);
  if (n != nCounts + 1) {
    snprintf(pOut, nOut, "%s", pieces[0]);
    return;
  }
  size_t at = 0;
  for (int i = 0; i < n && at < nOut; i++) {
    at += (size_t)snprintf(pOut + at, nOut - at, "%s", pieces[i]);
    if (i < nCounts && at < nOut) at += (size_t)snprintf(pOut + at, nOut - at, "%u", (unsigned)pCounts[i]);
  }
}

static void s_note(char* pOut, size_t nOut)
{
  const int lang = nCurrentLanguage();
  const U32 T = s_nTracks, W = s_nWaypoints, R = s_nRoutes, Gr = s_nGroups, X = s_nTrailixs;
  DB_TEXT_TABLE text = s_txtNothing;
  U32 counts[5] = {T, W, R, 0, 0};
  int n = 0;
  if (T && !W && !R && !Gr && !X) text = s_txtTracks, n = 1;
  else if (X && Gr) text = s_txtAll, n = 5, counts[3] = Gr, counts[4] = X;
  else if (X) text = s_txtTrailixs, n = 4, counts[3] = X;
  else if (Gr) text = s_txtGroups, n = 4, counts[3] = Gr;
  else if (W || R || T) text = s_txtRoutes, n = 3;
  if (U_WSTRING_bIsUnicodeLanguage()) {
    char args[5][16];
    const char* pArgs[5];
    for (int i = 0; i < 5; i++) snprintf(args[i], 8, "%u", (unsigned)counts[i]), pArgs[i] = args[i];
    U_WSTRING_vReplaceCrossHatchWithNString(text[lang], pOut, pArgs, n, FALSE, FALSE);
  } else {
    s_compose(text[lang], counts, n, pOut, nOut);
  }
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  const U32 len = U_WSTRING_u32w_strlen(pOut, bWide);
  if (s_bOutOfMemoryForLoading && len < 254) {
    static const char wideBlank[4] = {0, ' ', 0, 0};
    U_WSTRING_vw_strncat(pOut, bWide ? wideBlank : " ", 0, bWide);
    U_WSTRING_vw_strncat(pOut, s_txtNoMemory[lang], bWide ? 2 * (253 - len) : 253 - len, bWide);
  }
}

// The flash took none of the merge (its medium filled regardless of the room asked for): the
// store is read back as it lies there, so that no later save writes a link to an item that is
// not stored, and the note tells that nothing was loaded.
static void s_forgetMerge(void)
{
  log_me("[%d]%s: the import could not be stored; the store is read back from flash", __LINE__, __func__);
  T_NAV_vInitTracksWaypointsRoutes();
  T_NAV_DATA_vLinkStrayTrailixs();
  s_nGroups = s_nWaypoints = s_nRoutes = s_nTracks = s_nTrailixs = 0;
  s_bOutOfMemoryForLoading = TRUE;
}

static void s_merge(void)
{
  s_nGroups = s_nWaypoints = s_nRoutes = s_nTracks = s_nTrailixs = 0;
  s_bOutOfMemoryForLoading = s_bFull = FALSE;
  char note[600] = {};
  if (s_bNoNavDataForImport) {
    s_bNoNavDataForImport = FALSE;
    snprintf(note, sizeof note, "%s", s_txtNothing[nCurrentLanguage()]);
    if (U_WSTRING_bIsUnicodeLanguage()) U_WSTRING_vw_strncpy(note, s_txtNothing[nCurrentLanguage()], 255, TRUE);
  } else {
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_NVRAM_vSetBulkSave(TRUE);  // the many saves of a merge share one sync
    const U16 unitRoot = G()->pfnRootGroup();
    const U16 cardRoot = s_cardRoot();
    if (cardRoot != NONE) s_mergeGroup(cardRoot, unitRoot, 0);
    else s_mergeUngrouped(unitRoot);
    G()->pfnCollectGarbage();
    T_NAV_NVRAM_vSetBulkSave(FALSE);
    if (!T_NAV_NVRAM_bLastBulkStored()) s_forgetMerge();
    L_MUTEX_Unlock(RES_NAV_DATA);
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    s_note(note, sizeof note);
  }
  T_NAV_DATA_pCalls()->pfnSetNavUIRawNote(note);
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
}

int T_NAV_DATA_nSplitString(char* pText, char** ppPieces, int nMaxMessage, int nMaxStrings)
{
  ppPieces[0] = pText;
  if (nMaxStrings <= 1 || nMaxMessage <= 0 || !pText[0]) return 1;
  int n = 1;
  for (int i = 0; i < nMaxMessage && pText[i] && n < nMaxStrings; i++)
    if (pText[i] == '#') {
      pText[i] = 0;
      ppPieces[n++] = pText + i + 1;
    }
  return n;
}

// For the whole import the navigation mailbox takes every key first, so that no screen acts
// on a key meanwhile.
static void s_takeKeys(void)
{
  U_KEYBOARD_bRegisterKeys(M_NAV, 0x1FFEF, KEY_CHANGE, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_SYSTEM_STATUS);
  U_KEYBOARD_bRegisterKeys(M_NAV, KEY_BIT_CURSOR, KEY_CHANGE, TRUE, TRUE, CURSOR_4, REGISTER_SYSTEM_STATUS);
}

void T_NAV_DATA_vStopDisplayMMCLoading(void)
{
  s_eMMCLoadingString = MMC_STRING_INITIAL;
  U_KEYBOARD_bUnregisterKeys(M_NAV, 0x1FFFE);
}

GROUP_MMC_DISPLAY_STRING T_NAV_DATA_vDisplayMMCLoading(void)
{
  switch (s_eMMCLoadingString) {
    case MMC_STRING_ONE_DOT: s_eMMCLoadingString = MMC_STRING_TWO_DOTS; break;
    case MMC_STRING_TWO_DOTS: s_eMMCLoadingString = MMC_STRING_THREE_DOTS; break;
    case MMC_STRING_THREE_DOTS: s_eMMCLoadingString = MMC_STRING_ONE_DOT; break;
    default: break;
  }
  return s_eMMCLoadingString;
}

void T_NAV_DATA_vDoImportFromMMC(void)
{
  char* root = U_FILE_psCreateDeviceName("mmc", (int)s_s32DeviceID);
  const std::string dir = std::string(root) + "KORVEL";
  H_MEMORY_vFree(root);
  BOOLEAN bShare = FALSE, bValid = FALSE;
  const bool bBulkAfter = H_DATABASE_bFetchBoolean(FCC("SEND"), &bShare, &bValid, nullptr) && bValid && bShare;
  if (bBulkAfter) T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  s_pImport = new IMPORT_BUFFER();
  memset(s_pImport->au16SlotMap, 0xFF, sizeof s_pImport->au16SlotMap);
  memset(s_pImport->au16RouteMap, 0xFF, sizeof s_pImport->au16RouteMap);
  memset(s_pImport->au16TrackMap, 0xFF, sizeof s_pImport->au16TrackMap);
  memset(s_pImport->au16TrailixMap, 0xFF, sizeof s_pImport->au16TrailixMap);
  s_bNavDataImportFromHere = s_bNoNavDataForImport = FALSE;
  s_bLoading = TRUE;
  s_takeKeys();
  s_eMMCLoadingString = MMC_STRING_ONE_DOT;
  s_readDirectory(dir);
  if (bBulkAfter) T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  s_merge();
  delete s_pImport;
  s_pImport = nullptr;
  s_bLoading = FALSE;
  T_NAV_DATA_pCalls()->pfnRefreshDirectory();
  T_NAV_DATA_vStopDisplayMMCLoading();
  T_NAV_DATA_pCalls()->pfnActivateUpdateHideStatus();
}

void T_NAV_DATA_vImportFromMMC(int nDevice)
{
  U32 remount = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(FCC("CBMI"), &remount, &bValid, nullptr) && bValid && remount != 0) return;
  s_s32DeviceID = nDevice;
  T_MESSAGEBOX_vSetupConfMessageWithTitle(s_txtConfirm[nCurrentLanguage()], nullptr, T_NAV_DATA_vDoImportFromMMC, TRUE, 0);
}

BOOLEAN T_NAV_DATA_vGetMMCLoading(void) { return s_bLoading; }

