// "Save As" of a waypoint, route or track (a copy under a new name in the current directory)
// and the default names of new items: WP001 (IC001 on ice), RT001 by the first free route slot,
// and the group-name counter. Runs under RES_NAV_DATA; the default names in any task.
#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_track.h"
#include "u_wstring.h"

// Copies a waypoint, route or track under a new name in two stages, and produces the default names
// of new items. The FromRow functions fill an edit buffer from the name row and the source item
// and return FALSE, with an error message set, when the name is unchanged. The commit functions
// then store the copy under RES_NAV_DATA and link it into the current group. The default-name
// functions return static buffers, so a later call of the same function overwrites the earlier
// text.
static const ARRAY_OF_STRING_PTRS s_txtNewName = U_WSTRING_TEXT27("You must specify a new name");

static char s_acDefaultWaypointName[2 * NAV_NAME_SIZE + 2];
static char s_acDefaultWaypointNameWide[2 * NAV_NAME_SIZE + 2];
static char s_acDefaultRouteName[44];

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

// ---- Default names ----
static S32 s_nextWaypointNumber(void)
{
  // Asking for a name already stores the raised number, before any waypoint exists: with a counter
  // of 7, the edit state keeps 7, SWID becomes 8 and the name carries 8.
  const S32 n = T_NAV_s32GetMaxWayPointCounter();
  T_NAV_GROUP_pEditState()->s32OldWaypointCount2Name = n;
  H_DATABASE_bUpdateEverythingS32(FCC("SWID"), n + 1, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
  return n + 1;
}

const char* T_NAV_GROUP_pGetDefaultWaypointName(void)
{
  BOOLEAN bIce = FALSE, bValid = FALSE;
  if (!H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, &bValid, nullptr)) bIce = FALSE;
  snprintf(s_acDefaultWaypointName, sizeof s_acDefaultWaypointName, bIce ? "IC%03d" : "WP%03d",
           (int)s_nextWaypointNumber());
  return s_acDefaultWaypointName;
}

const char* T_NAV_GROUP_pGetDefaultWaypointNameForUNICODE(void)
{
  memset(s_acDefaultWaypointNameWide, 0, sizeof s_acDefaultWaypointNameWide);
  // The limit of NAV_NAME_SIZE leaves room for widening in place: at most NAV_NAME_SIZE - 1
  // characters double in size, and the zeroed rest of the buffer ends the text.
  snprintf(s_acDefaultWaypointNameWide, NAV_NAME_SIZE, "%03d", (int)s_nextWaypointNumber());
  U_WSTRING_vReplaceNarrowWithWide(s_acDefaultWaypointNameWide);
  return s_acDefaultWaypointNameWide;
}

const char* T_NAV_GROUP_pGetDefaultRouteName(void)
{
  const U16 s = T_NAV_u16FindAvailableRoute(FALSE);
  // Without a free slot there is no name at all, so callers have to test for nullptr.
  if (s == NAV_LINK_NONE) return nullptr;
  memset(s_acDefaultRouteName, 0, sizeof s_acDefaultRouteName);
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  // Slots count from 0 and names from 1: slot 4 gives RT005, or RT05 in the wide-text languages.
  // The limit of 20 bytes lets the text double within the 44-byte buffer.
  snprintf(s_acDefaultRouteName, 20, wide ? "RT%02d" : "RT%03d", (int)s + 1);
  U_WSTRING_vReplaceNarrowWithWide(s_acDefaultRouteName);
  return s_acDefaultRouteName;
}

void T_NAV_GROUP_vUpdateGroupNameCounter(void)
{
  S32 m = 1;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(FCC("SGID"), &m, &bValid, nullptr)) m = 1;
  H_DATABASE_bUpdateEverythingS32(FCC("SGID"), m + 1, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1);
}

// ---- The rows of the Save As windows ----
static bool s_sameName(const char* a, const char* b, U32 u32Size) { return U_WSTRING_s32w_strncmp(a, b, u32Size) == 0; }

BOOLEAN T_NAV_GROUP_bSaveAsWaypointFromRow(WAYPOINT* pBuffer, U16 u16Source, const char* pName)
{
  if (!pBuffer) return TRUE;
  T_NAV_GROUP_vNameFromRow(pBuffer->sName, sizeof pBuffer->sName, pName);
  const WAYPOINT* src = T_NAV_GROUP_bIsLocalWaypointLink(u16Source) ? T_NAV_GROUP_pWaypoint(u16Source) : nullptr;
  // A missing source is not refused here; the buffer then holds just the name, and the commit
  // looks the source up again and does nothing without it.
  if (!src) return TRUE;
  if (s_sameName(pBuffer->sName, src->sName, sizeof src->sName)) {
    T_NAV_vSetNavUIError(s_txtNewName);
    return FALSE;
  }
  // MOB is the one status that is kept; every other one becomes an ordinary waypoint in the
  // buffer. The commit takes only the name from this buffer.
  pBuffer->u8Status = src->u8Status == NAV_STATUS_MOB ? NAV_STATUS_MOB : NAV_STATUS_WAYPOINT;
  pBuffer->bHide = src->bHide;
  pBuffer->bWpNotShared = src->bWpNotShared;
  pBuffer->u8Icon = src->u8Icon;
  pBuffer->u16Depth = src->u16Depth;
  pBuffer->u32DateTime = src->u32DateTime;
  pBuffer->pt = src->pt;
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bSaveAsRouteFromRow(ROUTE* pBuffer, U16 u16Source, const char* pName)
{
  if (!pBuffer) return TRUE;
  T_NAV_GROUP_vNameFromRow(pBuffer->sName, sizeof pBuffer->sName, pName);
  const ROUTE* src = T_NAV_GROUP_pRoute(u16Source);
  if (!src) return TRUE;
  if (s_sameName(pBuffer->sName, src->sName, sizeof src->sName)) {
    T_NAV_vSetNavUIError(s_txtNewName);
    return FALSE;
  }
  // The route commit builds its record from this buffer, not from the stored route, so whatever
  // the copy is to keep must be filled in here. An oversized nCount passes and is cut at the
  // commit.
  pBuffer->nCount = src->nCount;
  pBuffer->bHide = src->bHide;
  pBuffer->bRtNotShared = src->bRtNotShared;
  pBuffer->u32DateTime = src->u32DateTime;
  memcpy(pBuffer->anWaypoint, src->anWaypoint, sizeof pBuffer->anWaypoint);
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bSaveAsTrackFromRow(TRACK_HEADER* pBuffer, U16 u16Source, const char* pName)
{
  if (!pBuffer) return TRUE;
  T_NAV_GROUP_vNameFromNarrowRow(pBuffer->sName, sizeof pBuffer->sName, pName);  // the row is 8-bit text
  const TRACK_HEADER* src = T_NAV_GROUP_pTrack(u16Source);
  // Only the name is put into the buffer, since s_copyTrack takes the rest from the stored track.
  if (src && s_sameName(pBuffer->sName, src->sName, sizeof src->sName)) {
    T_NAV_vSetNavUIError(s_txtNewName);
    return FALSE;
  }
  return TRUE;
}

// ---- Commits ----
void T_NAV_GROUP_vWaypointSaveAs(void* pData, U32 u32Index)
{
  const U16 nIndex = (U16)u32Index;
  const WAYPOINT* buf = static_cast<const WAYPOINT*>(pData);
  L_MUTEX_LockWait(RES_NAV_DATA);
  // Looked up after the lock is taken, because the record is read through this pointer.
  const WAYPOINT* src = T_NAV_GROUP_bIsLocalWaypointLink(nIndex) ? T_NAV_GROUP_pWaypoint(nIndex) : nullptr;
  if (buf && src) {
    WAYPOINT copy = *src;  // the stored record: only the name is new
    memcpy(copy.sName, buf->sName, sizeof copy.sName);
    const U16 added = T_NAV_nAddWaypoint(&copy, FALSE);
    if (added != NAV_NO_WAYPOINT) T_NAV_GROUP_DATA_bAddLink(G().u16CurrentGroupID, added);
    T_NAV_GROUP_vReenterCurrent(added);
    if (G().eInputState != STATE_SLEEP) G().eInputState = STATE_ITEM_LIST;
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vSaveAsRouteHeader(void* pData, U32 u32Index)
{
  const U16 nIndex = (U16)u32Index;
  const ROUTE* buf = static_cast<const ROUTE*>(pData);
  if (!buf || T_NAV_GROUP_eKind(nIndex) != NG_ROUTE) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_bStoreOldRoute(nIndex & 0x37FF);
  ROUTE r = {};
  r.nCount = buf->nCount > NAV_ROUTE_POINTS ? (U32)NAV_ROUTE_POINTS : buf->nCount;
  r.bHide = buf->bHide;
  r.bRtNotShared = buf->bRtNotShared;
  r.u32DateTime = buf->u32DateTime;
  memcpy(r.sName, buf->sName, sizeof r.sName);
  memcpy(r.anWaypoint, buf->anWaypoint, sizeof r.anWaypoint);
  T_NAV_vActivateUpdateHideStatus();
  const U16 index = T_NAV_nAddRoute(&r);
  const U16 link = index == NAV_LINK_NONE ? (U16)NAV_LINK_NONE : (U16)(index | NAV_LINK_ROUTE);
  if (index != NAV_LINK_NONE) {
    T_NAV_GROUP_DATA_bAddLink(G().u16CurrentGroupID, link);
    T_NAV_bSaveRoute(index, &r, FALSE);
  }
  NAV_GROUP_EDIT_STATE* e = T_NAV_GROUP_pEditState();
  // The edit backup now describes the new route, or has NAV_LINK_NONE as its index when adding
  // failed.
  e->RouteBackupForEdit = *buf;
  e->u16RouteIndexBackupForEdit = link;
  T_NAV_GROUP_vReenterCurrent(link);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// The source track copied under the buffer's name into a new slot with its appearance; the new
// link word, 0xFFFF when nothing was stored.
static U16 s_copyTrack(U32 u32Source, const TRACK_HEADER* pBuffer, TRACK* pWork)
{
  // Each load is paired with a release, even when it returned nothing. The track is copied into
  // pWork first, so src is not needed after the release.
  TRACK* src = T_NAV_NVRAM_pLoadTrack((S32)u32Source);
  if (!src) {
    T_NAV_NVRAM_vReleaseTrack();
    return NAV_LINK_NONE;
  }
  memcpy(pWork, src, sizeof *pWork);
  memset(pWork->tHeader.sName, 0, sizeof pWork->tHeader.sName);
  memcpy(pWork->tHeader.sName, pBuffer->sName, sizeof pWork->tHeader.sName);
  const U16 index = T_NAV_nAddTrack(pWork, pWork->tHeader.u32DateTime, pWork->tHeader.sName, FALSE);
  T_NAV_NVRAM_vReleaseTrack();
  if (index == NAV_LINK_NONE || index >= NAV_MAX_TRACKS) return NAV_LINK_NONE;
  // Visibility, style and colour are kept by slot number and reached through separate calls, so
  // they are carried over from the source slot one by one.
  T_NAV_vSetTrackVisibility(index, T_NAV_bGetTrackVisibility(u32Source));
  T_NAV_bSetTrackStyle(index, T_NAV_nGetTrackStyle((S32)u32Source));
  T_NAV_bSetTrackColor(index, T_NAV_nGetTrackColor((S32)u32Source));
  return (U16)(NAV_LINK_TRACK | T_NAV_GROUP_DATA_u16Getu7UnitID() | index);
}

void T_NAV_GROUP_vDoSaveAsTrack(void* pData, U32 u32Index)
{
  const U16 nIndex = (U16)u32Index;
  const TRACK_HEADER* buf = static_cast<const TRACK_HEADER*>(pData);
  if (!buf || T_NAV_GROUP_eKind(nIndex) != NG_TRACK) return;
  // Allocated before the lock is taken, so the return on failure has nothing to unlock.
  TRACK* work = static_cast<TRACK*>(H_MEMORY_pvMalloc(sizeof(TRACK)));
  if (!work) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  // Read before the link is added: on success the highlight goes back to this item, whereas the
  // waypoint and route commits pass the new link instead.
  const U16 highlighted = T_NAV_GROUP_u16Highlighted();
  const U16 link = s_copyTrack(nIndex & 0x3F, buf, work);
  if (link != NAV_LINK_NONE) {
    T_NAV_GROUP_DATA_bAddLink(G().u16CurrentGroupID, link);
    T_NAV_GROUP_vReenterCurrent(highlighted);
  }
  H_MEMORY_vFree(work);
  L_MUTEX_Unlock(RES_NAV_DATA);
}
