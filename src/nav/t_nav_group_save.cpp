// Saving what the manager's edit windows changed: the name rule, the checks that turn the rows
// into a record, and the commits that write the record into the store and put the manager back
// on its list. A record of the other kind (shared or locked) is stored as a copy that takes the
// old item's place. Runs under RES_NAV_DATA (navigation task, or the message-box task's Yes).
#include <string.h>

#include "gp_navig.h"
#include "l_mutex.h"
#include "t_nav.h"
#include "t_nav_alarm.h"
#include "t_nav_group_data.h"
#include "t_nav_group_int.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_trailix.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_shared.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"
#include "u_nav.h"
#include "u_wstring.h"

// Converts the texts and settings of the edit rows into records and commits them to the store. The
// row functions only fill a caller's buffer; the commits then take RES_NAV_DATA, write the record
// and enter the current directory again, so the static helpers below them rely on that lock being
// held. For waypoints, routes and groups the index NAV_LINK_NONE means a new item, while tracks
// and trailix records can only be updated. The state in s_E links the steps: it holds the
// coordinate texts as first shown, which decide whether a row is parsed, and the backups that a
// later discard uses.
static const ARRAY_OF_STRING_PTRS s_txtInvalidLongitude = U_WSTRING_TEXT27("Invalid Longitude");
static const ARRAY_OF_STRING_PTRS s_txtSelectItems = U_WSTRING_TEXT27("Select items and save");
static const ARRAY_OF_STRING_PTRS s_txtSave = U_WSTRING_TEXT27("Save");

// NAV_LINK_NONE in the index fields means that nothing is kept. A zero there would be taken for an
// index by the discard code, which tests only against NAV_LINK_NONE.
static NAV_GROUP_EDIT_STATE s_E = {
    {}, NAV_LINK_NONE, NAV_LINK_NONE, NAV_LINK_NONE, NAV_LINK_NONE, 0, 0, "", "", F_DD_MM_MMM};

static NAV_GROUP_STATE& G(void) { return *T_NAV_GROUP_pState(); }

// The reorder and discard code works on this same object through the pointer, so a backup index
// set by a commit here is what a discard later acts on.
NAV_GROUP_EDIT_STATE* T_NAV_GROUP_pEditState(void) { return &s_E; }

void T_NAV_GROUP_vResetEditStateForTest(void)
{
  // Value initialisation leaves the indices at zero, so they must be set to NAV_LINK_NONE
  // afterwards.
  s_E = NAV_GROUP_EDIT_STATE{};
  s_E.u16RouteIndexBackupForEdit = s_E.u16RouteIndexBackupForDelete = s_E.u16GroupIndexBackupForDelete =
      s_E.u16NewAddedItemParentGroupID = NAV_LINK_NONE;
  s_E.ePositionFormat = F_DD_MM_MMM;
}

// ---- The name rule ----
static bool s_isBlankUnit(U16 c) { return c == 0x0020 || c == 0x3000; }

// Fills a fixed name field from a row: clears it, copies what fits, ends it with a terminator and
// cuts trailing blanks. A null row gives an empty name. The first character is kept even if it is
// blank, so "AB  " becomes "AB" but "   " becomes " ", the form that T_NAV_GROUP_bNameIsBlank
// looks for.
void T_NAV_GROUP_vNameFromRow(char* pField, U32 u32FieldSize, const char* pRow)
{
  const bool wide = U_WSTRING_bIsUnicodeLanguage();
  memset(pField, 0, u32FieldSize);
  if (!pRow) return;
  const U32 room = u32FieldSize - (wide ? 2 : 1);  // the name always ends within its field
  // The rows of the wide-text languages hold wide text already: copied, never guessed at (a
  // name that begins with a character above U+00FF would not look wide to a widening copy).
  if (wide) U_WSTRING_vw_strncpy(pField, pRow, room, TRUE);
  else U_WSTRING_vAscii2Unicode(pField, pRow, room, FALSE);
  if (!wide) {
    pField[u32FieldSize - 1] = 0;
    for (size_t n = strlen(pField); n > 1 && pField[n - 1] == ' '; n--) pField[n - 1] = 0;
    return;
  }
  // Wide text ends with a two-byte zero unit, so both last bytes are cleared.
  pField[u32FieldSize - 1] = pField[u32FieldSize - 2] = 0;
  // Counts whole units up to the zero unit. The bound keeps the last unit of the field out: a
  // 22-byte field yields at most 10.
  U32 units = 0;
  while ((units + 1) * 2 < u32FieldSize && (pField[2 * units] || pField[2 * units + 1])) units++;
  // Units are stored high byte first. The U8 casts keep a byte of 0x80 or more from being
  // sign-extended into the other half.
  auto unit = [&](U32 i) { return (U16)(((U8)pField[2 * i] << 8) | (U8)pField[2 * i + 1]); };
  // Trims the ordinary space and the full-width space U+3000 alike: the bytes 00 41 30 00 shrink
  // to the single unit 0x0041.
  for (; units > 1 && s_isBlankUnit(unit(units - 1)); units--) pField[2 * units - 2] = pField[2 * units - 1] = 0;
}

// Recognises exactly one blank character followed by the terminator, so it depends on the trimming
// in T_NAV_GROUP_vNameFromRow; two blanks would not match. An empty name is not reported as blank.
BOOLEAN T_NAV_GROUP_bNameIsBlank(const char* pName)
{
  if (!U_WSTRING_bIsUnicodeLanguage()) return pName[0] == ' ' && pName[1] == 0;
  const U16 first = (U16)(((U8)pName[0] << 8) | (U8)pName[1]);
  return s_isBlankUnit(first) && pName[2] == 0 && pName[3] == 0;
}

// ---- Rows into records ----
static bool s_sameText(const char* a, const char* b)
{
  return U_WSTRING_s32w_strncmp(a, b, sizeof s_E.strOriginWpLat) == 0;
}

// One coordinate row: parsed in the format the rows were filled in; FALSE when unreadable.
static bool s_parse(DATA_TYPE eType, const char* pText, double* pd)
{
  return U_NAV_bParsePosition(eType, pText, pd, s_E.ePositionFormat, (U32)nCurrentLanguage()) != FALSE;
}

// Puts the rows into pWaypoint. The name, icon and hide flag are written before the checks, so
// they may have changed even when FALSE comes back; the coordinates are written only after each
// changed row has passed. The limits are inclusive: latitude 80 is accepted, 80.5 is not. s_E must
// still hold the texts and the position format the rows were filled with.
BOOLEAN T_NAV_GROUP_bWaypointFromRows(WAYPOINT* pWaypoint, const NAV_GROUP_WAYPOINT_ROWS* pRows)
{
  T_NAV_GROUP_vNameFromRow(pWaypoint->sName, sizeof pWaypoint->sName, pRows->pName);
  pWaypoint->u8Icon = pRows->u8Icon;
  pWaypoint->bHide = pRows->u8Visible == 0;
  if (T_NAV_GROUP_bNameIsBlank(pWaypoint->sName)) return FALSE;
  // A row left as it was shown is never parsed again: its coordinate stays bit for bit.
  const bool latChanged = !s_sameText(pRows->pLatitude, s_E.strOriginWpLat);
  const bool lonChanged = !s_sameText(pRows->pLongitude, s_E.strOriginWpLon);
  if (!latChanged && !lonChanged) return TRUE;
  POSITION pos = {};
  if (latChanged && (!s_parse(D_POSITION_LAT, pRows->pLatitude, &pos.lat) || pos.lat < -80.0 || pos.lat > 80.0))
    return FALSE;
  if (lonChanged && (!s_parse(D_POSITION_LON, pRows->pLongitude, &pos.lon) || pos.lon < -180.0 || pos.lon > 180.0)) {
    T_NAV_vSetNavUIError(s_txtInvalidLongitude);
    return FALSE;
  }
  POINT pt = {};
  nv_DegrToMeter(&pos, &pt);
  // The half that was not edited is still 0 in pos, so its converted value is not the waypoint's
  // and must not be copied. If only the latitude became 45, y is replaced and x stays. This holds
  // because y comes from the latitude alone and x from the longitude alone.
  if (latChanged) pWaypoint->pt.y = pt.y;
  if (lonChanged) pWaypoint->pt.x = pt.x;
  return TRUE;
}

void T_NAV_GROUP_vRouteFromRows(ROUTE* pRoute, const char* pName, U8 u8Visible)
{
  T_NAV_GROUP_vNameFromRow(pRoute->sName, sizeof pRoute->sName, pName);
  // The row says visible and the record says hidden, so the value is inverted: 0 sets bHide.
  pRoute->bHide = u8Visible == 0;
}

void T_NAV_GROUP_vGroupFromRows(GROUP_HEADER* pGroup, const char* pName, U8 u8Visible)
{
  T_NAV_GROUP_vNameFromRow(pGroup->sName, sizeof pGroup->sName, pName);
  pGroup->bHide = u8Visible == 0;
}

void T_NAV_GROUP_vTrackFromRows(TRACK_INFO* pTrack, const char* pName, U8 u8Visible, U8 u8Style, U8 u8Color)
{
  T_NAV_GROUP_vNameFromRow(pTrack->trackHeader.sName, sizeof pTrack->trackHeader.sName, pName);
  // Tracks store visibility itself, so unlike bHide in the waypoint, route and group records the
  // value is not inverted.
  pTrack->u8TrackVisible = u8Visible;
  pTrack->u8TrackStyle = u8Style;
  pTrack->u8TrackColor = u8Color;
}

// For callers whose row is 8-bit text in every language. T_NAV_GROUP_vNameFromRow expects wide
// rows in the wide-text languages, so the text is widened first and then goes through the same
// trimming.
void T_NAV_GROUP_vNameFromNarrowRow(char* pField, U32 u32FieldSize, const char* pRow)
{
  if (U_WSTRING_bIsUnicodeLanguage()) {
    // Room for 24 two-byte characters and a terminator, 50 bytes in all; the copy may use 48 of
    // them, so the last unit stays zero.
    char wide[2 * 24 + 2] = {};
    U_WSTRING_vAscii2Unicode(wide, pRow ? pRow : "", sizeof wide - 2, TRUE);
    return T_NAV_GROUP_vNameFromRow(pField, u32FieldSize, wide);
  }
  T_NAV_GROUP_vNameFromRow(pField, u32FieldSize, pRow);
}

// An autopilot track's name stays 8-bit text in every language.
static void s_narrowName(char* pField, U32 u32FieldSize, const char* pRow)
{
  memset(pField, 0, u32FieldSize);
  // strncpy writes no terminator when the row fills the room; the last byte is zero only because
  // of the memset before it.
  if (pRow) strncpy(pField, pRow, u32FieldSize - 1);
  for (size_t n = strlen(pField); n > 1 && pField[n - 1] == ' '; n--) pField[n - 1] = 0;
}

void T_NAV_GROUP_vTrailixFromRows(TRAILIX_INFO* pTrailix, const char* pName, U8 u8Visible, U8 u8Style, U8 u8Color)
{
  s_narrowName(pTrailix->TrailixHeader.sName, sizeof pTrailix->TrailixHeader.sName, pName);
  pTrailix->u8TrailixVisible = u8Visible;
  pTrailix->u8TrailixStyle = u8Style;
  pTrailix->u8TrailixColor = u8Color;
}

// ---- Commits ----
void T_NAV_GROUP_vReenterCurrent(U16 u16Highlight)
{
  // A current directory that is neither a group nor a route is left alone, without any report to
  // the caller.
  const U16 cur = G().u16CurrentGroupID;
  const NG_KIND k = T_NAV_GROUP_eKind(cur);
  if (k == NG_GROUP) T_NAV_GROUP_bEnterGroup(cur, u16Highlight);
  else if (k == NG_ROUTE) T_NAV_GROUP_bEnterRoute(cur, u16Highlight);
}

// The MOB mark survives a save into a new record; every other status becomes a plain waypoint.
static U8 s_keptStatus(U8 u8Status) { return u8Status == NAV_STATUS_MOB ? NAV_STATUS_MOB : NAV_STATUS_WAYPOINT; }

static void s_addNewWaypoint(const WAYPOINT* pBuffer)
{
  WAYPOINT w = *pBuffer;
  w.u8Status = s_keptStatus(pBuffer->u8Status);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
  const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
  // Switched off again before the result is tested, so that the early return for a failed add
  // cannot leave the update enabled.
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
  if (index == NAV_NO_WAYPOINT) return;
  T_NAV_GROUP_DATA_bAddLink(G().u16CurrentGroupID, index);
  T_NAV_GROUP_vReenterCurrent(index);
}

// The buffer of the other kind: a new waypoint takes the old one's place in the directory.
static U16 s_replaceWaypoint(U16 u16Old, const WAYPOINT* pBuffer)
{
  WAYPOINT w = *pBuffer;
  w.u8Status = s_keptStatus(pBuffer->u8Status);
  const U16 index = T_NAV_nAddWaypoint(&w, FALSE);
  // When no new waypoint can be stored, the old one stays linked and its index goes back to the
  // caller to be shown.
  if (index == NAV_NO_WAYPOINT) return u16Old;
  const U16 dir = G().u16CurrentGroupID;
  // The new link goes in before the old one comes out, and the old one stays if the add fails, so
  // the directory does not lose the item.
  if (T_NAV_GROUP_DATA_bAddLink(dir, index)) T_NAV_GROUP_DATA_bRemoveLink(dir, u16Old);
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
  return index;
}

// Commits the waypoint buffer: NAV_LINK_NONE adds a new one to the current directory, any other
// index updates the stored one. The buffer must be writable, since its depth and date are
// overwritten with the stored values. If the index has no stored waypoint nothing is written, but
// the manager still goes back to its list.
void T_NAV_GROUP_vSaveWaypoint(void* pData, U32 u32Index)
{
  const U16 nIndex = (U16)u32Index;
  WAYPOINT* buf = static_cast<WAYPOINT*>(pData);
  // The shown texts belong to the edit that ends here and are dropped even for a null buffer. They
  // must be filled again before T_NAV_GROUP_bWaypointFromRows next compares rows with them.
  memset(s_E.strOriginWpLat, 0, sizeof s_E.strOriginWpLat);
  memset(s_E.strOriginWpLon, 0, sizeof s_E.strOriginWpLon);
  if (!buf) return;
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (nIndex == NAV_LINK_NONE) {
    s_addNewWaypoint(buf);
  } else if (const WAYPOINT* stored = T_NAV_GROUP_pWaypoint(nIndex)) {
    buf->u16Depth = stored->u16Depth;  // never changed by an edit
    buf->u32DateTime = stored->u32DateTime;
    U16 shown = nIndex;
    if (buf->bWpNotShared != stored->bWpNotShared && T_NAV_TWR_bIsLocalWaypoint(nIndex)) {
      shown = s_replaceWaypoint(nIndex, buf);
    } else {
      // Starts from the stored record and replaces only what the window can edit, so the other
      // fields, the status among them, keep their stored values.
      WAYPOINT w = *stored;
      w.pt = buf->pt;
      w.bHide = buf->bHide;
      w.bWpNotShared = buf->bWpNotShared;
      w.u8Icon = buf->u8Icon;
      memcpy(w.sName, buf->sName, sizeof w.sName);
      T_NAV_vSaveWaypoint(nIndex, &w, FALSE, FALSE);
    }
    T_NAV_GROUP_vReenterCurrent(shown);
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
  // A sleeping manager must not be woken by the save, so only the other input states go back to
  // the list.
  if (G().eInputState != STATE_SLEEP) G().eInputState = STATE_ITEM_LIST;
  T_NAV_vActivateUpdateHideStatus();
}

// "Select items and save" and "Save <name>": the edit of a new route or group begins.
static void s_beginPicking(U16 u16Item)
{
  NAV_GROUP_STATE& g = G();
  memset(g.strInstructionText, 0, sizeof g.strInstructionText);
  T_NAV_GROUP_vCat(g.strInstructionText, sizeof g.strInstructionText, T_NAV_GROUP_pText(s_txtSelectItems));
  char name[48];
  T_NAV_GROUP_vItemName(u16Item, name, sizeof name);
  memset(g.strLowSelectionBarText, 0, sizeof g.strLowSelectionBarText);
  T_NAV_GROUP_vCat(g.strLowSelectionBarText, sizeof g.strLowSelectionBarText, T_NAV_GROUP_pText(s_txtSave));
  T_NAV_GROUP_vCatAscii(g.strLowSelectionBarText, sizeof g.strLowSelectionBarText, " ");
  T_NAV_GROUP_vCat(g.strLowSelectionBarText, sizeof g.strLowSelectionBarText, name);
  // Later picks and their undo work on this item. The mode is not set here: s_newRoute and
  // s_newGroup each set their own after this call.
  g.u16CurrentEditGroupID = u16Item;
  g.eInputState = STATE_ITEM_LIST;
}

static void s_newRoute(const ROUTE* pBuffer)
{
  ROUTE r = *pBuffer;
  // Caps the count at the size of the waypoint array before the route reaches the store.
  if (r.nCount > NAV_ROUTE_POINTS) r.nCount = NAV_ROUTE_POINTS;
  T_NAV_vActivateUpdateHideStatus();
  const U16 index = T_NAV_nAddRoute(&r);
  if (index == NAV_LINK_NONE) return;
  // The store returns a bare route number; the directory and the backups need it with the route
  // bits added.
  const U16 link = (U16)(index | NAV_LINK_ROUTE), dir = G().u16CurrentGroupID;
  T_NAV_GROUP_DATA_bAddLink(dir, link);
  // Kept so that "Exit and Discard?" can unlink the new route from this directory and delete it.
  // When the add failed, the return above leaves these fields untouched.
  s_E.u16RouteIndexBackupForDelete = link;
  s_E.u16NewAddedItemParentGroupID = dir;
  T_NAV_GROUP_vReenterCurrent(link);
  s_beginPicking(link);
  G().eMode = MODE_EDIT_ROUTE;
}

// Writes the buffer over route nIndex and returns the link to show afterwards: the same one, that
// of a copy when the sharing flag changed, or NAV_LINK_NONE when there is no such route.
static U16 s_saveExistingRoute(const ROUTE* pBuffer, U16 nIndex)
{
  const ROUTE* stored = T_NAV_GROUP_pRoute(nIndex);
  if (!stored) return NAV_LINK_NONE;
  const U32 n = nIndex & 0x37FF;
  // Called while the store still holds the route as it was, ahead of both ways of saving.
  T_NAV_bStoreOldRoute(n);
  if (stored->bRtNotShared == pBuffer->bRtNotShared) {
    ROUTE r = *stored;
    memcpy(r.sName, pBuffer->sName, sizeof r.sName);
    r.nCount = pBuffer->nCount > NAV_ROUTE_POINTS ? (U32)NAV_ROUTE_POINTS : pBuffer->nCount;
    r.bHide = pBuffer->bHide;
    memcpy(r.anWaypoint, pBuffer->anWaypoint, sizeof r.anWaypoint);
    T_NAV_bSaveRoute(n, &r, FALSE);
    return nIndex;
  }
  const U16 copy = T_NAV_GROUP_u16CopyRouteContent(pBuffer);
  const U16 dir = G().u16CurrentGroupID;
  // The old link is removed only if the copy exists and could be linked. Without a copy, nIndex
  // stays in the directory and is returned.
  if (T_NAV_GROUP_pRoute(copy) && T_NAV_GROUP_DATA_bAddLink(dir, copy)) T_NAV_GROUP_DATA_bRemoveLink(dir, nIndex);
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
  return T_NAV_GROUP_pRoute(copy) ? copy : nIndex;
}

void T_NAV_GROUP_vSaveRouteHeader(void* pData, U32 u32Index)
{
  const U16 nIndex = (U16)u32Index;
  const ROUTE* buf = static_cast<const ROUTE*>(pData);
  if (!buf) return;
  // A blank name cancels the save: nothing is stored, and the list is shown again.
  if (T_NAV_GROUP_bNameIsBlank(buf->sName)) {
    G().eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vRefreshDirectory();
      return;
  }
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (nIndex == NAV_LINK_NONE) {
    s_newRoute(buf);
  } else if (T_NAV_GROUP_eKind(nIndex) == NG_ROUTE) {
    const U16 route = s_saveExistingRoute(buf, nIndex);
    if (route != NAV_LINK_NONE) {
      // The backup is the route as just saved, so a later discard returns to this content and not
      // to what was there before. As the index is set too, entering the reorder mode for this
      // route does not replace the backup.
      s_E.RouteBackupForEdit = *buf;
      s_E.u16RouteIndexBackupForEdit = route;
      T_NAV_GROUP_vReenterCurrent(route);
      T_NAV_GROUP_vSwitchToBrowseMode();
      G().u16CurrentEditGroupID = route;
      G().eInputState = STATE_ITEM_LIST;
    }
  }
  L_MUTEX_Unlock(RES_NAV_DATA);
}

static void s_newGroup(const GROUP_HEADER* pBuffer)
{
  // Built from zero, so only the fields named here come from the buffer. The status is forced to
  // that of a group header, and NAV_LINK_NONE as first body index makes the group start empty.
  GROUP_HEADER h = {};
  h.u8Status = NAV_STATUS_GROUP_HEADER;
  h.bHide = pBuffer->bHide;
  h.bWpNotShared = pBuffer->bWpNotShared;
  h.u8Icon = pBuffer->u8Icon;
  h.u32DateTime = pBuffer->u32DateTime;
  memcpy(h.sName, pBuffer->sName, sizeof h.sName);
  const U16 dir = G().u16CurrentGroupID;
  h.u16ParentIndex = dir;
  h.u16FirstBodyIndex = NAV_LINK_NONE;
  const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
  if (g == NAV_LINK_NONE) return;
  T_NAV_GROUP_DATA_bAddLink(dir, g);
  T_NAV_GROUP_vReenterCurrent(g);
  s_beginPicking(g);
  // Marks the group as created by this edit, which lets a discard take it out of its parent. The
  // undo list starts empty, so it will hold only changes made after this point; the link to the
  // parent is not among them.
  s_E.u16GroupIndexBackupForDelete = g;
  G().u32GroupEditUndoListCount = 0;
  G().eMode = MODE_EDIT_GROUP;
  T_NAV_vActivateUpdateHideStatus();
}

static void s_saveExistingGroup(const GROUP_HEADER* pBuffer, U16 nIndex)
{
  const GROUP_HEADER* stored = T_NAV_GROUP_pHeader(nIndex);
  if (!stored) return;
  GROUP_HEADER h = *stored;
  memcpy(h.sName, pBuffer->sName, sizeof h.sName);
  h.bHide = pBuffer->bHide;
  U16 shown = nIndex;
  if (stored->bWpNotShared == pBuffer->bWpNotShared) {
    T_NAV_GROUP_DATA_bModifyGroup(nIndex, &h);
  } else {
    // Asked before the copy replaces the group, because the default is known by index and has to
    // move to the copy's index.
    const bool wasDefault = (U16)T_NAV_GROUP_DATA_nGetDefaultGroup() == nIndex;
    const U16 copy = T_NAV_GROUP_u16CopySelectedGroupContent(nIndex, stored->u16ParentIndex, pBuffer->bWpNotShared);
    if (copy != NAV_LINK_NONE) {
      if (wasDefault) T_NAV_GROUP_DATA_bSetDefaultGroup(copy);
      T_NAV_GROUP_DATA_bRemoveLink(G().u16CurrentGroupID, nIndex);
      shown = copy;
    }
  }
  T_NAV_GROUP_vReenterCurrent(shown);
  T_NAV_GROUP_vSwitchToBrowseMode();
  G().u16CurrentEditGroupID = shown;
  G().u32GroupEditUndoListCount = 0;
  G().eInputState = STATE_ITEM_LIST;
  T_NAV_vActivateUpdateHideStatus();
}

void T_NAV_GROUP_vSaveGroupHeader(void* pData, U32 u32Index)
{
  const U16 nIndex = (U16)u32Index;
  const GROUP_HEADER* buf = static_cast<const GROUP_HEADER*>(pData);
  if (!buf) return;
  if (buf->sName[0] && T_NAV_GROUP_bNameIsBlank(buf->sName)) {
    G().u32GroupEditUndoListCount = 0;
    G().eInputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vRefreshDirectory();
      return;
  }
  L_MUTEX_LockWait(RES_NAV_DATA);
  if (nIndex == NAV_LINK_NONE) s_newGroup(buf);
  else s_saveExistingGroup(buf, nIndex);
  L_MUTEX_Unlock(RES_NAV_DATA);
}

// Writes only those track settings that differ from the current ones. A null buffer or an index
// that is not a track is ignored without a click or message.
void T_NAV_GROUP_vSaveTrack(void* pData, U32 u32Index)
{
  const U16 nIndex = (U16)u32Index;
  const TRACK_INFO* buf = static_cast<const TRACK_INFO*>(pData);
  if (!buf || T_NAV_GROUP_eKind(nIndex) != NG_TRACK) return;
  // The low six bits are the track number, 0 to 63.
  const U32 n = nIndex & 0x3F;
  L_MUTEX_LockWait(RES_NAV_DATA);
  const TRACK_HEADER* h = T_NAV_GROUP_pTrack(nIndex);
  if (h && U_WSTRING_s32w_strncmp(h->sName, buf->trackHeader.sName, sizeof h->sName) != 0)
    T_NAV_vRenameTrack(n, buf->trackHeader.sName);
  // Both sides are reduced to true or false first, so 1 and 2 both count as visible and cause no
  // needless write.
  if ((T_NAV_bGetTrackVisibility(n) != FALSE) != (buf->u8TrackVisible != 0))
    T_NAV_vSetTrackVisibility(n, buf->u8TrackVisible != 0);
  if (T_NAV_nGetTrackStyle((S32)n) != buf->u8TrackStyle) T_NAV_bSetTrackStyle(n, buf->u8TrackStyle);
  if (T_NAV_nGetTrackColor((S32)n) != buf->u8TrackColor) T_NAV_bSetTrackColor(n, buf->u8TrackColor);
  T_NAV_GROUP_vReenterCurrent(T_NAV_GROUP_u16Highlighted());
  L_MUTEX_Unlock(RES_NAV_DATA);
}

void T_NAV_GROUP_vSaveTrailix(void* pData, U32 u32Index)
{
  const U16 nIndex = (U16)u32Index;
  const TRAILIX_INFO* buf = static_cast<const TRAILIX_INFO*>(pData);
  // Six bits can hold numbers up to 63, so the number is also checked against NAV_MAX_TRAILIX
  // before it is used.
  if (!buf || T_NAV_GROUP_eKind(nIndex) != NG_TRAILIX || (nIndex & 0x3F) >= NAV_MAX_TRAILIX) return;
  const U32 n = nIndex & 0x3F;
  L_MUTEX_LockWait(RES_NAV_DATA);
  T_NAV_vRenameTrailix(n, buf->TrailixHeader.sName);
  T_NAV_vSetTrailixVisibility(n, buf->u8TrailixVisible != 0);
  T_NAV_bSetTrailixStyle(n, buf->u8TrailixStyle);
  T_NAV_bSetTrailixColor(n, buf->u8TrailixColor);
  // Fetched after the four setters, so that the record saved to NVRAM includes their changes.
  if (const TRAILIX* t = T_NAV_pGetTrailix(n)) T_NAV_NVRAM_vSaveTrailix(t, n, FALSE);
  // Only hiding the trailix that is now the cursor's changes the cursor trailix; hiding another
  // one leaves it alone.
  if (!buf->u8TrailixVisible && T_NAV_nCursorTrailix() == n) T_NAV_vUpdateCursorTrailix(0xFFFF);
  T_NAV_GROUP_vReenterCurrent(T_NAV_GROUP_u16Highlighted());
  L_MUTEX_Unlock(RES_NAV_DATA);
}
