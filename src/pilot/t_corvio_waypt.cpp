// Waypoint exchange with the trolling motor (see the header).
#include "t_corvio_waypt.h"

#include <math.h>
#include <string.h>

#include <algorithm>

#include "gp_navig.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_corvio.h"
#include "t_corvio_config.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_state.h"
#include "t_nav_group.h"
#include "t_nav_route.h"
#include "t_nav_twr_list.h"
#include "u_nav.h"
#include "u_unicode.h"
#include "u_wstring.h"

// ---- Descriptors ----
static const G_DATA_TYPE* const s_nameMembers[] = {&DT_UNSIGNED16, nullptr};
// One name is twelve 16-bit units. The waypoint, list-entry and name-change descriptors below
// share this array type, so a change of its length changes all three bodies.
static const G_DATA_TYPE s_DT_NAME =
    G_DATATYPE_STANDARD(s_DT_NAME, G_DF_FIXED_ARRAY, G_DU_NONE, 0, sizeof(U16[12]), alignof(U16), s_nameMembers);

static const G_DATA_TYPE* const s_wayptMembers[] = {
    &DT_UNSIGNED32, &s_DT_NAME,   &DT_UNSIGNED32, &DT_UNSIGNED16, &DT_UNSIGNED8, &DT_UNSIGNED8, &DT_SIGNED32,
    &DT_SIGNED32,   &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_SIGNED32, &DT_SIGNED32,  nullptr};
const G_DATA_TYPE DT_CRVO_U_WAYPOINT = G_DATATYPE_STRUCT(DT_CRVO_U_WAYPOINT, GMSG_CRVO_U_WAYPOINT, s_wayptMembers);

// The descriptors follow the fields of GMSG_CORVIO_QUERY in order: range, sort order, type mask,
// then the two coordinates. A null pointer ends the list.
static const G_DATA_TYPE* const s_queryMembers[] = {&DT_UNSIGNED16, &DT_UNSIGNED8, &DT_UNSIGNED8,
                                                    &DT_SIGNED32,   &DT_SIGNED32,  nullptr};
const G_DATA_TYPE DT_CORVIO_QUERY = G_DATATYPE_STRUCT(DT_CORVIO_QUERY, GMSG_CORVIO_QUERY, s_queryMembers);

// Same order as the fields of QUERY_LIST_DATA: name, four 32-bit words, three 16-bit words, two
// bytes. A field added to the struct needs its descriptor at the same place here.
static const G_DATA_TYPE* const s_entryMembers[] = {
    &s_DT_NAME,     &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED16,
    &DT_UNSIGNED16, &DT_UNSIGNED16, &DT_UNSIGNED8,  &DT_UNSIGNED8,  nullptr};
const G_DATA_TYPE DT_CRVO_U_QUERY_DATA = G_DATATYPE_STRUCT(DT_CRVO_U_QUERY_DATA, QUERY_LIST_DATA, s_entryMembers);
static const G_DATA_TYPE* const s_listMembers[] = {&DT_CRVO_U_QUERY_DATA, nullptr};
const G_DATA_TYPE DT_CRVO_U_QUERY_LIST = G_DATATYPE_STANDARD(
    DT_CRVO_U_QUERY_LIST, G_DF_DYNAMIC_ARRAY, G_DU_NONE, 0, sizeof(G_DYNAMIC_ARRAY), alignof(G_DYNAMIC_ARRAY), s_listMembers);

static const G_DATA_TYPE* const s_nameChangeMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &s_DT_NAME, nullptr};
const G_DATA_TYPE DT_CRVO_U_NAME_CHANGE =
    G_DATATYPE_STRUCT(DT_CRVO_U_NAME_CHANGE, GMSG_CRVO_U_NAME_CHANGE, s_nameChangeMembers);

// ---- Conversions ----
BOOLEAN T_CORVIO_bMeterToLink(POINT ptMM, S32* ps32X, S32* ps32Y)
{
  // Works on a local, so the outputs are written only on success. A longitude of -87.5 becomes
  // -525,000,000, and 180 degrees gives 1,080,000,000, which still fits an S32.
  POSITION pos = {};
  if (!gp_Accepted(nv_MeterToDegr(&ptMM, &pos))) return FALSE;
  *ps32X = (S32)(pos.lon * CORVIO_COORD_PER_DEGREE);  // the cast truncates toward zero
  *ps32Y = (S32)(pos.lat * CORVIO_COORD_PER_DEGREE);
  return TRUE;
}

BOOLEAN T_CORVIO_bLinkToMeter(S32 s32X, S32 s32Y, POINT* pptMM)
{
  // Latitude comes first in the initializer, hence Y before X. The casts keep the fraction that an
  // integer division would drop.
  const POSITION pos = {(DOUBLE)s32Y / CORVIO_COORD_PER_DEGREE, (DOUBLE)s32X / CORVIO_COORD_PER_DEGREE};
  POINT pt = {};
  if (!gp_Accepted(nv_DegrToMeter(&pos, &pt))) return FALSE;
  *pptMM = pt;
  return TRUE;
}

void T_CORVIO_vNameToLink(U16 auName[12], const char* psName)
{
  // Reads NAV_NAME_SIZE bytes whatever the length of the text, so psName must point to at least
  // that many. The extra zero byte ends a full name for the conversion.
  char name[NAV_NAME_SIZE + 1] = {};
  memcpy(name, psName, NAV_NAME_SIZE);  // a full stored name has no terminator
  UCHAR16 wide[NAV_NAME_SIZE + 1] = {};
  U_UNICODE_vFromQZ(wide, name, NAV_NAME_SIZE + 1, (U32)nCurrentLanguage());
  // Shorter names are padded with zeros from the cleared buffer; a name of full length goes out
  // without a terminator.
  memcpy(auName, wide, NAV_NAME_SIZE * sizeof(U16));
}

// The result has no terminator when the name fills all 12 bytes. A caller that needs a C string
// supplies a further zero byte, as T_CORVIO_bGmsgNameChange does.
void T_CORVIO_vNameFromLink(char asName[12], const U16 auName[12])
{
  UCHAR16 wide[NAV_NAME_SIZE + 1] = {};
  memcpy(wide, auName, NAV_NAME_SIZE * sizeof(U16));
  char name[NAV_NAME_SIZE + 1] = {};
  U_UNICODE_vToQZ(name, wide, NAV_NAME_SIZE + 1, (U32)nCurrentLanguage());
  memcpy(asName, name, NAV_NAME_SIZE);
}

BOOLEAN T_CORVIO_bWaypointToGmsg(GMSG_CRVO_U_WAYPOINT* pBody, const WAYPOINT* pWaypoint)
{
  memset(pBody, 0, sizeof *pBody);
  T_CORVIO_vNameToLink(pBody->uName, pWaypoint->sName);
  pBody->u32DateTime = pWaypoint->u32DateTime;
  pBody->u8icon = pWaypoint->u8Icon;
  pBody->u16depth = pWaypoint->u16Depth;
  // Only the low six bits travel: 0xC5 goes out as 0x05.
  pBody->u8status = pWaypoint->u8Status & 0x3F;
  S32 x = 0, y = 0;
  const BOOLEAN ok = T_CORVIO_bMeterToLink(pWaypoint->pt, &x, &y);
  if (ok) {
    pBody->s32coordX = x;
    pBody->s32coordY = y;
  }
  return ok;
}

// The position is converted last, so on FALSE the other fields are already overwritten. The
// callers here then drop the record.
BOOLEAN T_CORVIO_bGmsgToWaypoint(WAYPOINT* pWaypoint, const GMSG_CRVO_U_WAYPOINT* pBody)
{
  T_CORVIO_vNameFromLink(pWaypoint->sName, pBody->uName);
  pWaypoint->u32DateTime = pBody->u32DateTime;
  pWaypoint->u8Icon = pBody->u8icon;
  pWaypoint->u16Depth = pBody->u16depth;
  pWaypoint->u8Status = pBody->u8status & 0x3F;
  return T_CORVIO_bLinkToMeter(pBody->s32coordX, pBody->s32coordY, &pWaypoint->pt);
}

// Common base of the two public functions below. Both points must convert before anything is
// computed, and the outputs stay untouched on FALSE. The bearing comes first because the distance
// calculation takes it as input.
static BOOLEAN s_rangeBearing(POINT ptFrom, POINT ptTo, DOUBLE* pdMetres, DOUBLE* pdBearing)
{
  POSITION a = {}, b = {};
  if (!gp_Accepted(nv_MeterToDegr(&ptFrom, &a)) || !gp_Accepted(nv_MeterToDegr(&ptTo, &b))) return FALSE;
  DOUBLE bearing = 0, nm = 0;
  nv_RouteAngle(&ptFrom, &ptTo, &bearing);  // the same point gives 0
  nv_CalcDistance(&a, &b, bearing, &nm);
  *pdMetres = nm * 1852.0;
  *pdBearing = bearing;
  return TRUE;
}

BOOLEAN T_CORVIO_bRangeBearing(POINT ptFrom, POINT ptTo, U32* pu32Feet, U16* pu16Bearing)
{
  DOUBLE metres = 0, bearing = 0;
  if (!s_rangeBearing(ptFrom, ptTo, &metres, &bearing)) return FALSE;
  // Rounding can reach 360, which the modulo turns back to north: 359.6 gives 360 and then 0,
  // while 359.4 gives 359. Feet are truncated instead: 100 metres are 328.08 feet and give 328.
  const U32 whole = (U32)floor(bearing + 0.5);
  *pu16Bearing = (U16)(whole % 360);
  *pu32Feet = (U32)(metres / 0.3048);
  return TRUE;
}

BOOLEAN T_CORVIO_bDistanceMetres(POINT ptFrom, POINT ptTo, DOUBLE* pdMetres)
{
  DOUBLE bearing = 0;
  return s_rangeBearing(ptFrom, ptTo, pdMetres, &bearing);
}

// ---- Query slots ----
enum { QUERY_SLOTS = 7, QUERY_GROWTH = 60 };
// The result of one remote's last query. The count is the entries in use and the list size is the
// capacity in entries, so the count never exceeds the size. A new query resets the count and keeps
// the block.
typedef struct {
  U32 u32WayptCount;
  KX_WAYPT_ENTRY* pWayptList;
  U32 u32WayptListSize;
} RMT_QUERY_INFO;
// Remote ids 0 to 6 have a slot each, so one remote's query does not disturb the list another is
// paging through. Higher ids share slot 0.
static RMT_QUERY_INFO s_aRmtQuery[QUERY_SLOTS];

static RMT_QUERY_INFO* s_slotOf(const GMSG_INFO* pMsgInfo)
{
  const U8 id = T_CORVIO_u8TokenRemoteId(pMsgInfo->pMsgHeader->u64Token);
  return &s_aRmtQuery[id < QUERY_SLOTS ? id : 0];
}

void T_CORVIO_vFreeQuerySlots(void)
{
  for (RMT_QUERY_INFO& q : s_aRmtQuery) {
    H_MEMORY_vFree(q.pWayptList);
    // Clearing the slot leaves count and size both 0, so the next append allocates afresh instead
    // of using the freed block.
    q = {};
  }
}

static BOOLEAN s_append(RMT_QUERY_INFO* q, const KX_WAYPT_ENTRY& e)
{
  // Grows in steps of 60: the first entry allocates 60, the 61st raises the capacity to 120.
  // Pointer and size change only after success, so a failed growth leaves the slot with the
  // entries it had.
  if (q->u32WayptCount == q->u32WayptListSize) {
    void* grown = H_MEMORY_pvRealloc(q->pWayptList, (q->u32WayptListSize + QUERY_GROWTH) * sizeof(KX_WAYPT_ENTRY));
    if (!grown) return FALSE;
    q->pWayptList = (KX_WAYPT_ENTRY*)grown;
    q->u32WayptListSize += QUERY_GROWTH;
  }
  q->pWayptList[q->u32WayptCount++] = e;
  return TRUE;
}

int T_CORVIO_nCompareWayptsByDist(const KX_WAYPT_ENTRY* a, const KX_WAYPT_ENTRY* b)
{
  return (int)a->u16Distance - (int)b->u16Distance;
}

int T_CORVIO_nCompareWayptsByName(const KX_WAYPT_ENTRY* a, const KX_WAYPT_ENTRY* b)
{
  const WAYPOINT* wa = T_NAV_pGetWaypoint(a->u16Index);
  const WAYPOINT* wb = T_NAV_pGetWaypoint(b->u16Index);
  // An index without a record sorts before one that has a record; two without are equal.
  if (!wa || !wb) return (wa ? 1 : 0) - (wb ? 1 : 0);
  U16 na[12], nb[12];
  T_CORVIO_vNameToLink(na, wa->sName);
  T_CORVIO_vNameToLink(nb, wb->sName);
  for (int i = 0; i < 12; i++) {
    // Compares the 16-bit units by value. "AB" sorts before "ABC", because its terminating 0 meets
    // the "C".
    if (na[i] != nb[i]) return (int)na[i] - (int)nb[i];
    if (na[i] == 0) break;
  }
  return 0;
}

int T_CORVIO_nCompareWayptsByTime(const KX_WAYPT_ENTRY* a, const KX_WAYPT_ENTRY* b)
{
  const WAYPOINT* wa = T_NAV_pGetWaypoint(a->u16Index);
  const WAYPOINT* wb = T_NAV_pGetWaypoint(b->u16Index);
  const U32 ta = wa ? wa->u32DateTime : 0, tb = wb ? wb->u32DateTime : 0;
  // Compared rather than subtracted, as the difference of two U32 times may not fit an int. A
  // missing record counts as time 0 and so falls to the end.
  return ta > tb ? -1 : ta < tb ? 1 : 0;  // newest first
}

// The name sort on the names converted once (a full store sorts in a few milliseconds), in the
// order T_CORVIO_nCompareWayptsByName gives.
static void s_sortByName(RMT_QUERY_INFO* q)
{
  // The entry travels with its key, so after the sort the entries can be copied straight back into
  // the slot.
  struct Keyed {
    KX_WAYPT_ENTRY e;
    U16 name[12];
  };
  Keyed* keyed = (Keyed*)H_MEMORY_pvCalloc(q->u32WayptCount, sizeof(Keyed));
  if (!keyed) return;  // left in store order
  for (U32 i = 0; i < q->u32WayptCount; i++) {
    keyed[i].e = q->pWayptList[i];
    // Without a record the name stays zeroed, which places the entry ahead of all named ones.
    if (const WAYPOINT* w = T_NAV_pGetWaypoint(keyed[i].e.u16Index)) T_CORVIO_vNameToLink(keyed[i].name, w->sName);
  }
  std::stable_sort(keyed, keyed + q->u32WayptCount, [](const Keyed& a, const Keyed& b) {
    for (int i = 0; i < 12; i++) {
      if (a.name[i] != b.name[i]) return a.name[i] < b.name[i];
      if (a.name[i] == 0) break;
    }
    return false;
  });
  for (U32 i = 0; i < q->u32WayptCount; i++) q->pWayptList[i] = keyed[i].e;
  H_MEMORY_vFree(keyed);
}

// The distance sort keeps store order among equal distances, the other sorts too.
static void s_sort(RMT_QUERY_INFO* q, U8 u8SortOrder)
{
  if (u8SortOrder == CORVIO_SORT_NAME) {
    s_sortByName(q);
    return;
  }
  int (*cmp)(const KX_WAYPT_ENTRY*, const KX_WAYPT_ENTRY*) =
      u8SortOrder == CORVIO_SORT_NAME          ? T_CORVIO_nCompareWayptsByName
      : u8SortOrder == CORVIO_SORT_CREATE_TIME ? T_CORVIO_nCompareWayptsByTime
                                               : T_CORVIO_nCompareWayptsByDist;
  // stable_sort needs a strict less-than, so only a negative result counts as "before". Sort
  // orders other than name and creation time, CORVIO_SORT_none included, use the distance.
  std::stable_sort(q->pWayptList, q->pWayptList + q->u32WayptCount,
                   [cmp](const KX_WAYPT_ENTRY& a, const KX_WAYPT_ENTRY& b) { return cmp(&a, &b) < 0; });
}

// Fills the remote's slot and replies with the number found only. The entries are fetched
// afterwards, page by page, through T_CORVIO_bGmsgGetWaypoints, which reads the same slot.
BOOLEAN T_CORVIO_bGmsgQueryWaypoints(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_QUERY* pQuery = (const GMSG_CORVIO_QUERY*)pMsgInfo->pStructMsg;
  RMT_QUERY_INFO* q = s_slotOf(pMsgInfo);
  // Held through the scan and the sort, since the name and time sorts look the records up again by
  // index.
  L_MUTEX_LockWait(RES_NAV_DATA);
  // Reset before the body is checked, so a missing body or a position that does not convert
  // replies 0 and not the previous result.
  q->u32WayptCount = 0;
  POINT from = {};
  if (pQuery && T_CORVIO_bLinkToMeter(pQuery->s32coordX, pQuery->s32coordY, &from)) {
    // The product needs 64 bits: a range of 60000 with a scale of 40000 gives 2,400,000,000,
    // beyond an S32, and 2,343,750 after the division.
    const S32 limit = (S32)(((S64)pQuery->u16range * U_NAV_u16ScalingMMPerKm(from.y)) / 1024);
    S32 index = 0xFFFF;
    WAYPOINT* w = nullptr;
    while (T_NAV_bScanWaypoints(&index, &w, FALSE)) {
      if (NAV_WAYPOINT_TABLE(index) != 0 || w->u8Status != NAV_STATUS_WAYPOINT) continue;
      const U8 kind = w->u8Icon == CORVIO_ANCHORIX_ICON ? CORVIO_QUERY_ANCHORIX : CORVIO_QUERY_OTHERS;
      // Each waypoint is of exactly one kind, so a mask of 3 takes both kinds and a mask of 0
      // finds nothing.
      if (!(pQuery->u8typeMask & kind)) continue;
      const POINT d = {w->pt.x - from.x, w->pt.y - from.y};
      // This test on chart metres comes first, so range and bearing are worked out only for
      // waypoints within the limit.
      if (!U_NAV_bDistanceLessThanOrEqual(d, limit)) continue;
      KX_WAYPT_ENTRY e = {(U16)index, 0, 0};
      U32 feet = 0;
      if (!T_CORVIO_bRangeBearing(from, w->pt, &feet, &e.u16Bearing)) continue;
      e.u16Distance = (U16)feet;  // the low 16 bits travel
      // When the slot cannot grow, the scan ends and the entries gathered so far are sorted and
      // counted.
      if (!s_append(q, e)) break;
    }
    s_sort(q, pQuery->u8SortOrder);
  }
  U32 found = q->u32WayptCount;
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_WAYPOINT_INFO, &DT_UNSIGNED32, &found);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgGetWaypoints(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  // The high 16 bits are the first position, the low 16 bits the most entries wanted. 0x0014000A
  // asks for 10 from position 20; with 25 found, 5 are sent. A request without a body gives an
  // empty list.
  const U32 request = pMsgInfo->pStructMsg ? *(const U32*)pMsgInfo->pStructMsg : 0;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const RMT_QUERY_INFO* q = s_slotOf(pMsgInfo);
  // Limited to the count, or the unsigned subtraction in the next line would wrap for a start
  // beyond the end.
  const U32 first = std::min<U32>(request >> 16, q->u32WayptCount);
  U32 n = std::min<U32>(q->u32WayptCount - first, request & 0xFFFF);
  QUERY_LIST_DATA* entries = n ? (QUERY_LIST_DATA*)H_MEMORY_pvCalloc(n, sizeof(QUERY_LIST_DATA)) : nullptr;
  // Keeps the count in step with the null pointer, so a failed allocation still gets a reply, with
  // an empty list.
  if (!entries) n = 0;
  for (U32 i = 0; i < n; i++) {
    const KX_WAYPT_ENTRY& e = q->pWayptList[first + i];
    QUERY_LIST_DATA& d = entries[i];
    // A waypoint that no longer has a record keeps its place in the page, with an empty name and
    // zero times, so later positions do not shift.
    if (const WAYPOINT* w = T_NAV_pGetWaypoint(e.u16Index)) {
      T_CORVIO_vNameToLink(d.uName, w->sName);
      d.u32CreationTime = d.u32LastUsed = w->u32DateTime;
    }
    d.u16Distance = e.u16Distance;
    d.u16Bearing = e.u16Bearing;
    d.u16Index = e.u16Index;
  }
  G_DYNAMIC_ARRAY list = {(int)n, entries};
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CRVO_U_WAYPOINT_LIST, &DT_CRVO_U_QUERY_LIST, &list);
  H_MEMORY_vFree(entries);
  L_MUTEX_Unlock(RES_NAV_DATA);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgGetWaypointData(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  // The waypoint is chosen by the index in the token; the body holds only the flags that are
  // echoed in the reply.
  const U16 index = T_CORVIO_u16TokenIndex(pMsgInfo->pMsgHeader->u64Token);
  GMSG_CRVO_U_WAYPOINT body = {};
  L_MUTEX_LockWait(RES_NAV_DATA);
  const WAYPOINT* w = T_NAV_pGetWaypoint(index);
  if (w && w->u8Status != NAV_STATUS_FREE && w->u8Status < NAV_STATUS_GROUP_HEADER) {
    T_CORVIO_bWaypointToGmsg(&body, w);  // a position that does not convert stays 0
    body.u32commFlags = pMsgInfo->pStructMsg ? *(const U32*)pMsgInfo->pStructMsg : 0;
  } else {
    // Icon 255 with all other fields 0 tells the motor that the index holds no waypoint. Free
    // records and those from NAV_STATUS_GROUP_HEADER up count as none.
    body.u8icon = 255;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CRVO_U_GOTO_WAYPOINT, &DT_CRVO_U_WAYPOINT, &body);
  return TRUE;
}

// ---- Store, upload, update, delete ----
BOOLEAN T_CORVIO_bSaveGmsgWaypoint(GMSG_CRVO_U_WAYPOINT* pBody, BOOLEAN bNewWaypt)
{
  WAYPOINT w = {};
  if (!T_CORVIO_bGmsgToWaypoint(&w, pBody)) return FALSE;
  // A status whose two lowest bits are both 0 is stored as temporary: 0x04 becomes
  // NAV_STATUS_TEMPORARY, while 0xC1 is stored as 0x01.
  w.u8Status = (pBody->u8status & 0x03) ? (pBody->u8status & 0x3F) : NAV_STATUS_TEMPORARY;
  if (bNewWaypt) {
    F32 depth = 0;
    BOOLEAN valid = FALSE;
    w.u16Depth = 0;
    // The body's depth is already dropped, so without a valid positive reading it stays 0. The
    // value is scaled by 100, rounded and capped: 3.2 gives 320, 700 gives 65535.
    if (H_DATABASE_bFetchFloat(FCC("IDEP"), &depth, &valid, nullptr) && valid && depth > 0)
      w.u16Depth = (U16)std::min(65535.0, floor(depth * 100.0 + 0.5));
  }
  CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  // Cleared before the search, so it names a waypoint only when this call stored one.
  // T_CORVIO_bGmsgUploadWaypoint relies on that for its count.
  s->u16TempWaypt = NAV_NO_WAYPOINT;
  const U16 existing = T_NAV_nFindWaypointAtPosition(w.pt, FALSE);
  s->u16LastSavedWaypt = existing;
  // A match counts as success and the existing record is left as it is; its index is still
  // remembered as the target of a later update.
  if (existing != NAV_NO_WAYPOINT) return TRUE;
  const U16 index = T_NAV_u16SaveWaypointFromCorvio(&w);
  s->u16LastSavedWaypt = s->u16TempWaypt = index;
  return index != NAV_NO_WAYPOINT;
}

static BOOLEAN s_storeAndAck(GMSG_INFO* pMsgInfo, BOOLEAN bNew, GMSG_ID_TYPE eAck)
{
  // The request's body doubles as the reply: only its flags are replaced by the status. Without a
  // body no reply is sent.
  GMSG_CRVO_U_WAYPOINT* pBody = (GMSG_CRVO_U_WAYPOINT*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  pBody->u32commFlags = T_CORVIO_bSaveGmsgWaypoint(pBody, bNew) ? KX_STATUS_SUCCESS : KX_STATUS_FAIL;
  T_CORVIO_vReply(pMsgInfo, eAck, &DT_CRVO_U_WAYPOINT, pBody);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgStoreWaypoint(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  return s_storeAndAck(pMsgInfo, TRUE, GMSG_ID_CRVO_U_STORE_WP_ACK);
}

BOOLEAN T_CORVIO_bGmsgUploadWaypoint(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  s_storeAndAck(pMsgInfo, FALSE, GMSG_ID_CORVIO_UPLOAD_WP_ACK);
  // the upload's bookkeeping: a waypoint stored now (its index is the temporary one), or none
  const GMSG_CRVO_U_WAYPOINT* pBody = (const GMSG_CRVO_U_WAYPOINT*)pMsgInfo->pStructMsg;
  // Must follow s_storeAndAck, which leaves the status in the body's flags.
  if (pBody) T_CORVIO_vUploadCounted(FALSE, pBody->u32commFlags == KX_STATUS_SUCCESS, T_CORVIO_pMode()->u16TempWaypt);
  return TRUE;
}

// Changes the waypoint last saved or matched by T_CORVIO_bSaveGmsgWaypoint; the body does not say
// which one is meant. Fails unless navigation is active or paused, the position converts and the
// target still holds a waypoint.
static U32 s_updateTarget(const GMSG_CRVO_U_WAYPOINT* pBody)
{
  const CORVIO_MODE_STATE* s = T_CORVIO_pMode();
  if (!s->bNavigationActive && !s->bNavigationPaused) return KX_STATUS_FAIL;
  WAYPOINT rec = {};
  if (!T_CORVIO_bGmsgToWaypoint(&rec, pBody)) return KX_STATUS_FAIL;
  const U16 target = s->u16LastSavedWaypt;
  WAYPOINT stored = {};
  if (target == NAV_NO_WAYPOINT || !T_NAV_pGetWaypoint(target)) return KX_STATUS_FAIL;
  T_NAV_vCopyWaypoint(target, &stored);
  if (stored.u8Status == NAV_STATUS_FREE || stored.u8Status >= NAV_STATUS_GROUP_HEADER) return KX_STATUS_FAIL;
  if (s->bRouteIsTemporary || (pBody->u8status & 0x3F) == NAV_STATUS_TEMPORARY) {
    L_MUTEX_LockWait(RES_NAV_DATA);
    if (WAYPOINT* p = T_NAV_pGetWaypoint(target)) {
      p->u8Status = NAV_STATUS_TEMPORARY;
      p->u8Icon = rec.u8Icon;
      p->u32DateTime = rec.u32DateTime;
      p->pt = rec.pt;
      // Takes the whole record back, so the go-to update below also gets the fields that were not
      // changed here, such as the stored name.
      rec = *p;
    }
    L_MUTEX_Unlock(RES_NAV_DATA);
  } else {
    // The exact name "Point" counts as no name, and the stored one is kept. "Point 7" differs and
    // replaces it.
    if (strncmp(rec.sName, "Point", NAV_NAME_SIZE) == 0) memcpy(rec.sName, stored.sName, NAV_NAME_SIZE);
    // The body does not carry these two flags, so without the copies the save would write them as
    // 0.
    rec.bHide = stored.bHide;
    rec.bWpNotShared = stored.bWpNotShared;
    rec.u8Status = stored.u8Status;
    rec.u32DateTime = stored.u32DateTime;
    T_NAV_vSaveWaypoint(target, &rec, FALSE, FALSE);
    T_NAV_GROUP_vSetWaypointVisible(target);
    T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetDefaultGroup(), target);
    T_NAV_GROUP_vSetCurrentHighlight(target > 2999 ? 0xFFFF : target);
  }
  T_NAV_bUpdateCurrentGoToWayPt(&rec, target);
  return KX_STATUS_SUCCESS;
}

BOOLEAN T_CORVIO_bGmsgUpdateWaypoint(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  GMSG_CRVO_U_WAYPOINT* pBody = (GMSG_CRVO_U_WAYPOINT*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  pBody->u32commFlags = s_updateTarget(pBody);
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CRVO_UPDATE_WAYPOINT_ACK, &DT_CRVO_U_WAYPOINT, pBody);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgDeleteWaypoint(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  GMSG_CRVO_U_WAYPOINT* pBody = (GMSG_CRVO_U_WAYPOINT*)pMsgInfo->pStructMsg;
  if (!pBody) return TRUE;
  WAYPOINT rec = {};
  if (T_CORVIO_bGmsgToWaypoint(&rec, pBody)) {
    const U16 index = T_NAV_GROUP_u16FindWaypoint(&rec);
    if (index != NAV_NO_WAYPOINT) T_NAV_bDeleteWaypoint(index, FALSE);
  }
  // Acknowledged as success even when the position did not convert or no waypoint matched.
  pBody->u32commFlags = KX_STATUS_SUCCESS;
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_DELETE_WAYPT_ACK, &DT_CRVO_U_WAYPOINT, pBody);
  return TRUE;
}

// A waypoint deleted on the unit: the motor deletes its copy too. Its position must convert, or
// the motor could not match the body to its waypoint: then nothing is sent.
void T_CORVIO_vSendDeleteWaypoint(const WAYPOINT* pWaypoint)
{
  GMSG_CRVO_U_WAYPOINT body = {};
  if (T_CORVIO_bWaypointToGmsg(&body, pWaypoint))
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_U_DELETE_WAYPOINT, &DT_CRVO_U_WAYPOINT, &body);
}

BOOLEAN T_CORVIO_bGmsgNameChange(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  if (const GMSG_CRVO_U_NAME_CHANGE* pBody = (const GMSG_CRVO_U_NAME_CHANGE*)pMsgInfo->pStructMsg) {
    // One byte longer than a name, so that a name of full length is still terminated.
    char name[NAV_NAME_SIZE + 1] = {};
    T_CORVIO_vNameFromLink(name, pBody->uName);
    T_CORVIO_vSetActiveStr(name);
  }
  U32 one = 1;
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_ACK, &DT_UNSIGNED32, &one);
  return TRUE;
}
