// The navigation-data stream of the PC-connect transfer: the stored tracks, waypoint and group
// slots and routes as card records, handed out and taken in 1,024-byte pieces. An incoming
// stream is gathered aside and replaces the store's waypoints, groups, routes and tracks only
// when it ends on a whole record, every record can be placed as it stands, the store it makes
// holds together by the start's rules, and all of it can be stored; the Trailixs, which no
// stream carries, stay.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "l_bytes.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_nav_data.h"
#include "t_nav_data_groups.h"
#include "t_nav_group_data.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_track.h"
#include "u_nav.h"

typedef enum { FBS_DONE = 0, FBS_TRACKS = 1, FBS_WAYPOINTS = 2, FBS_ROUTES = 3, FBS_TRAILIXS = 4 } FILL_BUFFER_STATE;

static FILL_BUFFER_STATE s_eFillBufferState = FBS_DONE;
static S32 s_nFillIndex;
static U8* s_pu8FillBuffer;
static S32 s_nFillBufferPosition, s_nFillBufferLength;
static NAV_DATA_SPACE* s_pFillSpace;  // the space the slots and routes come from; none: the store

// ---- Outgoing ----
static void s_startFill(FILL_BUFFER_STATE eState)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  s_eFillBufferState = eState;
  s_nFillIndex = 0;
  free(s_pu8FillBuffer);
  s_pu8FillBuffer = (U8*)malloc(NAV_DATA_TRACK_RECORD);
  s_nFillBufferPosition = s_nFillBufferLength = 0;
}
void T_NAV_DATA_vFillBufferInit(void) { s_startFill(FBS_TRACKS); }
void T_NAV_DATA_vFillBufferInitSlots(void) { s_startFill(FBS_WAYPOINTS); }

static S32 s_header(U8 u8Type, U8 u8Version, U16 u16Size)
{
  const NAV_DATA_STRUCTURE_HEADER h = {u8Type, u8Version, u16Size, (U16)s_nFillIndex, 0};
  T_NAV_DATA_vPutHeader(s_pu8FillBuffer, &h);
  return u16Size ? (S32)u16Size : (S32)NAV_DATA_TRACK_RECORD;
}

static S32 s_track(void)
{
  if (T_NAV_pGetTrackHeader((U32)s_nFillIndex)->u16Count == 0) return 0;
  TRACK* t = T_NAV_NVRAM_pLoadTrack(s_nFillIndex);
  T_NAV_TWR_vTrackToImage(t, s_pu8FillBuffer + NAV_DATA_HEADER);
  T_NAV_NVRAM_vReleaseTrack();
  return s_header(NAV_DATA_TRACK, 3, 0);
}

static S32 s_slot(bool bNoGroups)
{
  const WAYPOINT* p = s_pFillSpace ? T_NAV_pGetWaypointEX(s_pFillSpace, (U32)s_nFillIndex)
                                   : T_NAV_TWR_pStoredWaypoint((U32)s_nFillIndex);
  if (!p) return 0;
  WAYPOINT w = *p;
  const U32 st = w.u8Status;
  const bool bWaypoint = st == NAV_STATUS_WAYPOINT || st == NAV_STATUS_MOB;
  if (!bWaypoint && (bNoGroups || (st != NAV_STATUS_GROUP_HEADER && st != NAV_STATUS_GROUP_BODY))) return 0;
  if (bNoGroups) {
    w.bHide = 0;
    if (w.u8Icon > 30) w.u8Icon = WAYPOINT1_ICON;
  }
  T_NAV_TWR_vWaypointToImage(&w, s_pu8FillBuffer + NAV_DATA_HEADER);
  return s_header(NAV_DATA_SLOT, 3, NAV_DATA_SLOT_RECORD);
}

static S32 s_route(void)
{
  const ROUTE* r = T_NAV_pGetRouteEX(s_pFillSpace, (U32)s_nFillIndex);
  if (!r || (r->nCount == 0 && r->u32DateTime == 0)) return 0;
  T_NAV_TWR_vRouteToImage(r, s_pu8FillBuffer + NAV_DATA_HEADER);
  return s_header(NAV_DATA_ROUTE, 3, NAV_DATA_ROUTE_RECORD);
}

// The next record into the buffer: its length, 0 at the end of the stream.
static S32 s_nextRecord(bool bNoGroups)
{
  while (s_eFillBufferState != FBS_DONE) {
    const S32 last = s_eFillBufferState == FBS_WAYPOINTS ? NAV_WAYPOINTS_PER_TABLE - 1 : 49;
    if (s_nFillIndex > last) {
      s_eFillBufferState = s_eFillBufferState == FBS_TRACKS ? FBS_WAYPOINTS
                           : s_eFillBufferState == FBS_WAYPOINTS ? FBS_ROUTES : FBS_DONE;
      s_nFillIndex = 0;
      continue;
    }
    S32 n = s_eFillBufferState == FBS_TRACKS ? s_track() : s_eFillBufferState == FBS_WAYPOINTS ? s_slot(bNoGroups) : s_route();
    if (n) T_NAV_DATA_vHostToBigEndian(s_pu8FillBuffer);
    s_nFillIndex++;
    if (n) return n;
  }
  return 0;
}

static U32 s_fill(U8* pOut, bool bNoGroups, NAV_DATA_SPACE* pSpace)
{
  if (!s_pu8FillBuffer) return 0;
  s_pFillSpace = pSpace;
  U32 placed = 0;
  while (placed < NAV_DATA_SEGMENT) {
    if (s_nFillBufferPosition >= s_nFillBufferLength) {
      s_nFillBufferLength = s_nextRecord(bNoGroups);
      s_nFillBufferPosition = 0;
      if (s_nFillBufferLength == 0) break;
    }
    U32 n = (U32)(s_nFillBufferLength - s_nFillBufferPosition);
    if (n > NAV_DATA_SEGMENT - placed) n = NAV_DATA_SEGMENT - placed;
    memcpy(pOut + placed, s_pu8FillBuffer + s_nFillBufferPosition, n);
    s_nFillBufferPosition += (S32)n;
    placed += n;
  }
  s_pFillSpace = nullptr;
  if (placed == 0) {
    free(s_pu8FillBuffer);
    s_pu8FillBuffer = nullptr;
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  return placed;
}

U32 T_NAV_DATA_u32FillBufferSegment(U8* pu8Buffer, void*) { return s_fill(pu8Buffer, false, nullptr); }
U32 T_NAV_DATA_u32FillNoGroupBufferSegment(U8* pu8Buffer, void*) { return s_fill(pu8Buffer, true, nullptr); }
// Only the slots and routes of a space: a stream of it starts at the slots.
U32 T_NAV_DATA_u32FillSelectedBufferSegment(NAV_DATA_SPACE* pData, U8* pu8Buffer)
{
  if (s_eFillBufferState == FBS_TRACKS) s_eFillBufferState = FBS_WAYPOINTS;
  return s_fill(pu8Buffer, false, pData);
}

// ---- Storing one record ----
// Peers are not told and the duplicate and declutter values wait for the end of bulk mode.
void T_NAV_vConvertAndSaveItem(const U8* pu8Record)
{
  NAV_DATA_STRUCTURE_HEADER h;
  const NAV_DATA_STRUCTURE_HEADER in = T_NAV_DATA_tGetHeader(pu8Record);
  std::vector<U8> body(in.u8Type == NAV_DATA_TRACK ? 131072 : 128);
  T_NAV_DATA_nConvertRecord(&h, body.data(), pu8Record);
  const U32 i = h.u16Index;
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (h.u8Type == NAV_DATA_SLOT && i < NAV_WAYPOINTS_PER_TABLE) {
    WAYPOINT w;
    T_NAV_TWR_vWaypointFromImage(body.data(), &w);
    if (w.u8Status != NAV_STATUS_TEMPORARY && w.u8Status != NAV_STATUS_FREE) T_NAV_TWR_vStoreTransferredSlot(i, &w);
  } else if (h.u8Type == NAV_DATA_ROUTE && i < NAV_MAX_ROUTES) {
    ROUTE r;
    T_NAV_TWR_vRouteFromImage(body.data(), &r);
    if (r.nCount > NAV_ROUTE_POINTS) r.nCount = NAV_ROUTE_POINTS;
    T_NAV_vRouteStore(i, &r, TRUE);
  } else if (h.u8Type == NAV_DATA_TRACK && i < NAV_MAX_TRACKS) {
    if (TRACK* t = (TRACK*)malloc(sizeof(TRACK))) {
      T_NAV_TWR_vTrackFromImage(body.data(), t);
      if (t->tHeader.u16Count > NAV_TRACK_DELTAS) t->tHeader.u16Count = NAV_TRACK_DELTAS;
      t->tHeader.u16FirstDelta = (U16)(t->tHeader.u16FirstDelta % NAV_TRACK_DELTAS);
      *T_NAV_pGetTrackHeader(i) = t->tHeader;
      T_NAV_NVRAM_vSaveTrack(t, i, TRUE);
      T_NAV_vSetTrackVisibility(i, TRUE);
      free(t);
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// ---- Incoming ----
// An import is taken whole or not at all: a stream that breaks off, ends inside a record, holds
// a record the store would not place as it stands, or whose store the next start would not load
// as the import leaves it, is refused, and the store stays as it was.
static const U8 PAD = 0x1A;  // a serial transfer fills its last block with it

static std::vector<std::vector<U8>>* s_pRecords;  // gathered whole records
static std::vector<U8> s_current;                 // the record being gathered
static U32 s_u32Expecting;                        // its length, 0 while its header is incomplete
static const char* s_pcRefused;                   // why the stream cannot be taken, or none
static bool s_bPadding;                           // the transfer's padding began: the stream is over
static U32 s_u32Received, s_u32PadRun, s_u32LastEnd;  // bytes in all, the 0x1A run ending them, the last whole record's end

void T_NAV_DATA_vSaveBufferInit(void)
{
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  delete s_pRecords;
  s_pRecords = new std::vector<std::vector<U8>>;
  s_current.clear();
  s_u32Expecting = 0;
  s_pcRefused = nullptr;
  s_bPadding = false;
  s_u32Received = s_u32PadRun = s_u32LastEnd = 0;
}

static void s_refuse(const char* pWhy)
{
  if (!s_pcRefused) s_pcRefused = pWhy;
}

// The length a complete header gives, 0 for one of unknown length.
static U32 s_length(const U8* h)
{
  const U32 size = T_NAV_DATA_u32FileRecordSize(h);
  if (size == 0) return h[0] == NAV_DATA_TRACK && h[1] == 3 ? NAV_DATA_TRACK_RECORD : 0;
  return size >= NAV_DATA_HEADER ? size : 0;
}

static bool s_allPadding(const U8* p, U32 n)
{
  for (U32 i = 0; i < n; i++)
    if (p[i] != PAD) return false;
  return true;
}

// A header of padding ends the stream: what follows it must be padding too.
static void s_startPadding(const U8* pRest, U32 n)
{
  s_bPadding = true;
  s_current.clear();
  if (!s_allPadding(pRest, n)) s_refuse("bytes after the transfer's padding");
}

// The whole record gathered: kept in unit order when its kind and version give its length.
static void s_keepRecord(void)
{
  if (!T_NAV_DATA_u32BodyLength(s_current[0], s_current[1], s_u32Expecting)) {
    log_me("[%d]%s: a record of kind %u, version %u and %u bytes is not read", __LINE__, __func__, (unsigned)s_current[0],
           (unsigned)s_current[1], (unsigned)s_u32Expecting);
    s_refuse("a record of a kind, version or size not read");
  } else {
    T_NAV_DATA_vBigEndianToHost(s_current.data(), s_current.data() + NAV_DATA_HEADER);
    if (s_current[0]) s_pRecords->push_back(std::move(s_current));
    else s_refuse("a record of a kind or version not understood");
  }
  s_current.clear();
  s_u32Expecting = 0;
}

void T_NAV_DATA_vSaveBufferSegment(U32 u32Count, const U8* p, void*)
{
  if (!s_pRecords) return;
  const U32 n = u32Count < NAV_DATA_SEGMENT ? u32Count : NAV_DATA_SEGMENT;
  const U32 base = s_u32Received;
  s_u32Received += n;
  for (U32 i = 0; i < n; i++) s_u32PadRun = p[i] == PAD ? s_u32PadRun + 1 : 0;
  if (s_bPadding) {
    if (!s_allPadding(p, n)) s_refuse("bytes after the transfer's padding");
    return;
  }
  for (U32 at = 0; at < n && !s_pcRefused;) {
    const U32 want = s_u32Expecting ? s_u32Expecting : NAV_DATA_HEADER;
    U32 take = want - (U32)s_current.size();
    if (take > n - at) take = n - at;
    s_current.insert(s_current.end(), p + at, p + at + take);
    at += take;
    if (!s_u32Expecting && s_current.size() == NAV_DATA_HEADER) {
      if (s_allPadding(s_current.data(), NAV_DATA_HEADER)) return s_startPadding(p + at, n - at);
      s_u32Expecting = s_length(s_current.data());
      if (!s_u32Expecting) return s_refuse("a record header of no known length");
      s_current.reserve(s_u32Expecting);  // a track's 131 KB gathered without regrowing
    }
    if (s_u32Expecting && s_current.size() == s_u32Expecting) {
      s_keepRecord();
      s_u32LastEnd = base + at;
    }
  }
}

// Why the records cannot be placed as they stand, or none: each of a kind the stream carries (a
// track, a slot, a route), at an index inside its table and the only one of its kind there; a
// slot of a waypoint or a group; a track or route with no more points than its version holds
// and with something in it.
static const char* s_unplaceable(const std::vector<std::vector<U8>>& records)
{
  std::vector<bool> seen[4] = {{}, std::vector<bool>(NAV_MAX_TRACKS), std::vector<bool>(NAV_WAYPOINTS_PER_TABLE),
                               std::vector<bool>(NAV_MAX_ROUTES)};
  for (const std::vector<U8>& r : records) {
    const NAV_DATA_STRUCTURE_HEADER h = T_NAV_DATA_tGetHeader(r.data());
    const U8* b = r.data() + NAV_DATA_HEADER;
    if (h.u8Type != NAV_DATA_TRACK && h.u8Type != NAV_DATA_SLOT && h.u8Type != NAV_DATA_ROUTE)
      return "a record of a kind the stream does not carry";
    if (h.u16Index >= seen[h.u8Type].size()) return "a record's index past its table";
    if (seen[h.u8Type][h.u16Index]) return "two records of one kind at one index";
    seen[h.u8Type][h.u16Index] = true;
    if (h.u8Type == NAV_DATA_SLOT) {
      const U32 status = b[0] & 0x3F;
      if (status != NAV_STATUS_WAYPOINT && status != NAV_STATUS_MOB && status != NAV_STATUS_GROUP_HEADER &&
          status != NAV_STATUS_GROUP_BODY)
        return "a slot that holds neither a waypoint nor a group";
    } else if (h.u8Type == NAV_DATA_TRACK) {
      const U32 room = h.u8Version <= 1 ? NAV_DATA_TRACK_V1_DELTAS : h.u8Version == 2 ? NAV_DATA_TRACK_V2_DELTAS : (U32)NAV_TRACK_DELTAS;
      const U32 count = L_BYTES_u16GetLE(b), first = L_BYTES_u16GetLE(b + 2);
      if (count == 0 || count > room || first >= room) return "a track whose count or first point lies past its points";
    } else {
      const U32 room = h.u8Version <= 2 ? NAV_DATA_ROUTE_V1_POINTS : (U32)NAV_ROUTE_POINTS;
      const U32 count = L_BYTES_u32GetLE(b) & 0x3FFFFFFF;
      if (count > room) return "a route whose count lies past its points";
      if (count == 0 && L_BYTES_u32GetLE(b + 4) == 0) return "a route with neither points nor a time";
    }
  }
  return nullptr;
}

// The tracks a stream carries are stored as this unit's, and a stream another unit exported links
// them by that unit's id: such links take this unit's id, one link to a track (the place of a
// second one emptied), so that the settling finds each track linked and links none again. A
// track the stream already links by this unit's id keeps its links as they are, as do links to
// tracks the stream does not carry (other units' own).
static void s_ownTrackLinks(std::vector<std::vector<U8>>& records, const std::vector<bool>& carried)
{
  const U16 own = T_NAV_GROUP_DATA_u16Getu7UnitID();
  auto bodyWords = [](std::vector<U8>& r) -> U8* {
    const NAV_DATA_STRUCTURE_HEADER h = T_NAV_DATA_tGetHeader(r.data());
    U8* b = r.data() + NAV_DATA_HEADER;
    return h.u8Type == NAV_DATA_SLOT && (b[0] & 0x3F) == NAV_STATUS_GROUP_BODY ? b + offsetof(GROUP_BODY, u16Item) : nullptr;
  };
  std::vector<bool> ownLinked(NAV_MAX_TRACKS), relinked(NAV_MAX_TRACKS);
  for (std::vector<U8>& r : records)
    if (const U8* w = bodyWords(r))
      for (U32 k = 0; k < NAV_GROUP_LINKS; k++) {
        const U16 word = L_BYTES_u16GetLE(w + 2 * k);
        if (T_NAV_TWR_bIsTrackFormLink(word) && (word & NAV_UNIT_ID_MASK) == own) ownLinked[word & 0x3F] = true;
      }
  for (std::vector<U8>& r : records)
    if (U8* w = bodyWords(r))
      for (U32 k = 0; k < NAV_GROUP_LINKS; k++) {
        const U16 word = L_BYTES_u16GetLE(w + 2 * k);
        const U32 t = word & 0x3F;
        if (!T_NAV_TWR_bIsTrackFormLink(word) || (word & NAV_UNIT_ID_MASK) == own || !carried[t] || ownLinked[t]) continue;
        L_BYTES_vPut16LE(w + 2 * k, relinked[t] ? (U16)NAV_LINK_NONE : (U16)(NAV_LINK_TRACK | own | t));
        relinked[t] = true;
      }
}

// The store's waypoint slots, routes and tracks made those of the gathered records, and the tree
// found or rebuilt as at start, with a Trailix it does not link below the root: all of it one
// bulk, put in place whole or not at all. A file the records refill is replaced in place; only
// the others are deleted. Before the switch the new store is collected once more as the next
// start will collect it: a record that collection (or the settling) would drop, a link naming
// nothing, a route naming a waypoint the stream does not hold, a group its tree does not reach,
// refuses the import. The store is then read back. The import is marked unfinished throughout,
// so that a start after a cut keeps what the tree does not reach yet. FALSE (the store as it
// was) when the import was refused or could not all be written.
static bool s_replace(std::vector<std::vector<U8>>& records)
{
  if (!T_NAV_NVRAM_bSetImportUnfinished(TRUE)) {
    log_me("[%d]%s: the import cannot be marked on the medium; the store is kept", __LINE__, __func__);
    return false;
  }
  T_NAV_NVRAM_vSetBulkSave(TRUE);
  std::vector<bool> used(NAV_WAYPOINTS_PER_TABLE), route(NAV_MAX_ROUTES), track(NAV_MAX_TRACKS);
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    used[s] = T_NAV_TWR_pStoredWaypoint(s)->u8Status != NAV_STATUS_FREE;
    memset(T_NAV_TWR_pStoredWaypoint(s), 0, sizeof(WAYPOINT));
  }
  for (const std::vector<U8>& r : records) {
    const NAV_DATA_STRUCTURE_HEADER h = T_NAV_DATA_tGetHeader(r.data());
    if (h.u8Type == NAV_DATA_ROUTE) route[h.u16Index] = true;
    if (h.u8Type == NAV_DATA_TRACK) track[h.u16Index] = true;
  }
  s_ownTrackLinks(records, track);
  for (const std::vector<U8>& r : records) T_NAV_vConvertAndSaveItem(r.data());
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++)
    if (used[s] && T_NAV_TWR_pStoredWaypoint(s)->u8Status == NAV_STATUS_FREE) T_NAV_NVRAM_vDeleteWaypoint(s, TRUE);
  // a route or track the records leave out goes (its file, when the store held one), and the
  // tree is settled on the new tables alone
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    ROUTE* r = T_NAV_pGetRoute(i);
    if (route[i]) continue;
    if (r->nCount || r->u32DateTime) T_NAV_NVRAM_vDeleteRoute(i, TRUE);
    memset(r, 0, sizeof(ROUTE));
  }
  for (U32 i = 0; i < NAV_MAX_TRACKS; i++) {
    if (track[i]) continue;
    if (T_NAV_pGetTrackHeader(i)->u16Count) T_NAV_NVRAM_vDeleteTrack(i, TRUE);
    U_NAV_vClearTrack(T_NAV_pGetTrackHeader(i));
  }
  T_NAV_GROUP_DATA_vStartDropCount(FALSE);
  T_NAV_TWR_vSettleTables();
  T_NAV_DATA_vLinkStrayTrailixs();
  U32 dropped = T_NAV_GROUP_DATA_u32EndDropCount();
  T_NAV_GROUP_DATA_vStartDropCount(TRUE);
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
  dropped += T_NAV_GROUP_DATA_u32EndDropCount();
  // the settling builds the start's tree for a stream without groups; where its waypoints leave
  // no slot for the root, the next start would find none either
  const bool rooted = T_NAV_GROUP_DATA_nGetRootGroup() != NAV_LINK_NONE;
  if (!rooted) {
    log_me("[%d]%s: the stream's waypoints leave no slot for the group tree; refused", __LINE__, __func__);
    T_NAV_NVRAM_vAbandonBulk();
  } else if (dropped) {
    log_me("[%d]%s: the stream's store does not hold together (%u records or links a start would drop); refused",
           __LINE__, __func__, (unsigned)dropped);
    T_NAV_NVRAM_vAbandonBulk();
  } else {
    T_NAV_NVRAM_vEndBulkForReload();
  }
  const bool stored = !dropped && rooted && T_NAV_NVRAM_bLastBulkStored() != FALSE;
  T_NAV_vReloadTracksWaypointsRoutes();  // the new store, or the old one the medium kept; clears the mark
  return stored;
}

static bool s_bStored;  // the last incoming stream replaced the store

// Why the gathered stream is refused before anything is placed, or none. A record that ends in
// the padding that closes the transfer is one the padding completed: the stream was cut inside it.
static const char* s_refusal(bool bWhole)
{
  if (!bWhole) return "the transfer broke off";
  if (s_pcRefused) return s_pcRefused;
  // a last block's padding shorter than a header ends the stream as a whole header of it does
  if (!s_current.empty() && (s_u32Expecting || !s_allPadding(s_current.data(), (U32)s_current.size())))
    return "the stream ended inside a record";
  if (s_pRecords->empty()) return "no whole record";
  if (s_u32PadRun && s_u32LastEnd > s_u32Received - s_u32PadRun) return "its last record was completed by the transfer's padding";
  return s_unplaceable(*s_pRecords);
}

static void s_endImport(bool bWhole)
{
  if (!s_pRecords) return;
  s_bStored = false;
  const char* why = s_refusal(bWhole);
  if (!why) s_bStored = s_replace(*s_pRecords);
  else if (bWhole) log_me("[%d]%s: the stream is refused (%s); the store is kept", __LINE__, __func__, why);
  delete s_pRecords;
  s_pRecords = nullptr;
  s_current.clear();
  s_current.shrink_to_fit();
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

BOOLEAN T_NAV_DATA_bSaveBufferStored(void) { return s_bStored ? TRUE : FALSE; }
void T_NAV_DATA_vSaveBufferFree(void) { s_endImport(true); }
void T_NAV_DATA_vSaveBufferAbort(void) { s_endImport(false); }
