// Stored tracks and Trailixs in the store (see the header).
#include "t_nav_twr_track.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "t_nav_nvram_movinand.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_seam.h"
#include "u_wstring.h"

static const U16 NONE = 0xFFFF;

static void s_lock(void) { L_MUTEX_LockWait(RES_NAV_DATA); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_NAV_DATA); }

// ---- Display settings ----
static FOURCHARID s_item(char c, U32 u32Number) { return FOURCC('S', 'N', c, (char)('0' + u32Number)); }
static FOURCHARID s_visibleItem(U32 n) { return s_item('V', n / 32 + 1); }

static BOOLEAN s_fetch(FOURCHARID id, U32* pValue)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pValue, &bValid, nullptr) && bValid;
}
static void s_write(FOURCHARID id, U32 value) { H_DATABASE_bUpdateEverythingU32(id, value, P_NORMAL, D_UNKNOWN, nullptr, (U32)-1); }

BOOLEAN T_NAV_bGetTrackVisibility(U32 nIndex)
{
  if (nIndex >= NAV_MAX_TRACKS) return FALSE;
  U32 bits = 0;
  return !s_fetch(s_visibleItem(nIndex), &bits) || ((bits >> (nIndex % 32)) & 1);
}

void T_NAV_vSetTrackVisibility(U32 nIndex, BOOLEAN bVisible)
{
  if (nIndex >= NAV_MAX_TRACKS) return;
  U32 bits = 0xFFFFFFFFu;
  s_fetch(s_visibleItem(nIndex), &bits);
  const U32 bit = 1u << (nIndex % 32);
  s_write(s_visibleItem(nIndex), bVisible ? bits | bit : bits & ~bit);
}

static U32 s_nibble(char c, S32 nIndex, U32 u32Otherwise)
{
  U32 v = 0;
  if (nIndex < 0 || nIndex >= NAV_MAX_TRACKS || !s_fetch(s_item(c, (U32)nIndex / 8 + 1), &v)) return u32Otherwise;
  return (v >> (4 * (nIndex % 8))) & 0xF;
}

static BOOLEAN s_setNibble(char c, U32 nIndex, U32 u32Value)
{
  if (nIndex >= NAV_MAX_TRACKS) return FALSE;
  U32 v = 0;
  const FOURCHARID id = s_item(c, nIndex / 8 + 1);
  s_fetch(id, &v);
  const U32 shift = 4 * (nIndex % 8);
  s_write(id, (v & ~(0xFu << shift)) | (u32Value & 0xF) << shift);
  return TRUE;
}

U32 T_NAV_nGetTrackStyle(S32 nIndex) { return s_nibble('S', nIndex, 4); }
U32 T_NAV_nGetTrackColor(S32 nIndex) { return s_nibble('C', nIndex, 16); }
BOOLEAN T_NAV_bSetTrackStyle(U32 nIndex, U32 u32Style) { return s_setNibble('S', nIndex, u32Style); }
BOOLEAN T_NAV_bSetTrackColor(U32 nIndex, U32 u32Color) { return s_setNibble('C', nIndex, u32Color); }

// A new track's style, colour and visibility from the defaults 'SNDS', 'SNRC' and 'SNDV'.
static void s_defaults(U32 slot)
{
  U32 v = 0;
  if (s_fetch(FCC("SNDS"), &v)) T_NAV_bSetTrackStyle(slot, v);
  if (s_fetch(FCC("SNRC"), &v)) T_NAV_bSetTrackColor(slot, v == 16 ? (U32)(rand() % 15) : v);
  if (s_fetch(FCC("SNDV"), &v)) T_NAV_vSetTrackVisibility(slot, (v & 0xFF) != 0);
}

// ---- Stored tracks ----
static void s_name(char* pDest, const char* sName)
{
  U_WSTRING_vw_strncpy(pDest, sName, NAV_LONG_NAME_SIZE, FALSE);
  pDest[NAV_LONG_NAME_SIZE - 1] = 0;
}

U16 T_NAV_nAddTrack(const TRACK* pTrack, U32 u32DateTime, const char* sName, BOOLEAN bOverridePointOfSale)
{
  if (!pTrack) return NONE;
  s_lock();
  U32 slot = 0;
  while (slot < NAV_MAX_TRACKS && T_NAV_pGetTrackHeader(slot)->u16Count) slot++;
  if (slot == NAV_MAX_TRACKS) {
    s_unlock();
    return NONE;
  }
  static TRACK copy;  // a track is too large for a task's stack
  copy = *pTrack;
  copy.tHeader.u32DateTime = u32DateTime;
  memset(copy.tHeader.sName, 0, sizeof copy.tHeader.sName);
  if (sName)
    s_name(copy.tHeader.sName, sName);
  else
    snprintf(copy.tHeader.sName, sizeof copy.tHeader.sName, "%02u", (unsigned)(slot + 1));
  *T_NAV_pGetTrackHeader(slot) = copy.tHeader;
  T_NAV_NVRAM_vSaveTrack(&copy, slot, bOverridePointOfSale);
  s_defaults(slot);
  s_unlock();
  return (U16)slot;
}

void T_NAV_vRenameTrack(U32 nIndex, const char* sName)
{
  if (nIndex >= NAV_MAX_TRACKS || !sName) return;
  s_lock();
  TRACK* t = T_NAV_NVRAM_pLoadTrack((S32)nIndex);
  s_name(t->tHeader.sName, sName);
  *T_NAV_pGetTrackHeader(nIndex) = t->tHeader;
  T_NAV_NVRAM_vSaveTrack(t, nIndex, FALSE);
  T_NAV_NVRAM_vReleaseTrack();
  s_unlock();
}

void T_NAV_vDeleteTrack(U32 nIndex, BOOLEAN bOverridePointOfSale)
{
  if (nIndex >= NAV_MAX_TRACKS) return;
  s_lock();
  TRACK_HEADER* h = T_NAV_pGetTrackHeader(nIndex);
  if (h->u16Count) T_NAV_NVRAM_vDeleteTrack(nIndex, bOverridePointOfSale);
  memset(h, 0, sizeof *h);
  T_NAV_vSetTrackVisibility(nIndex, TRUE);
  s_unlock();
}

void T_NAV_vCopyTrackInfo(U32 nIndex, char* sName, U32 nLimit, U16* pu16Count, U32* pu32DateTime)
{
  if (nIndex >= NAV_MAX_TRACKS) return;
  s_lock();
  const TRACK_HEADER* h = T_NAV_pGetTrackHeader(nIndex);
  if (sName && nLimit) {
    U_WSTRING_vw_strncpy(sName, h->sName, nLimit, FALSE);
    sName[nLimit - 1] = 0;
  }
  if (pu16Count) *pu16Count = h->u16Count;
  if (pu32DateTime) *pu32DateTime = h->u32DateTime;
  s_unlock();
}

// ---- Tracks in a view ----
static const S64 HALF_WORLD = 20038300, WORLD = 40076600;

static S64 s_wrapX(S64 d) { return d > HALF_WORLD ? d - WORLD : d < -HALF_WORLD ? d + WORLD : d; }

static BOOLEAN s_meets(const TRACK_HEADER* h, const POINT* c, S64 limit)
{
  return s_wrapX((S64)h->ptLowerLeft.x - c->x) <= limit && (S64)h->ptLowerLeft.y - c->y <= limit &&
         s_wrapX((S64)h->ptUpperRight.x - c->x) >= -limit && (S64)h->ptUpperRight.y - c->y >= -limit;
}

BOOLEAN T_NAV_bScanVisibleTracks(POINT* pptCenterMM, S32 nMMClipLimit, S32* pnIndex, TRACK_HEADER** ppTrackHeader)
{
  if (!pptCenterMM || !pnIndex || !ppTrackHeader) return FALSE;
  for (S32 n = *pnIndex < -1 ? 0 : *pnIndex + 1; n < NAV_MAX_TRACKS; n++) {
    *pnIndex = n;
    TRACK_HEADER* h = T_NAV_pGetTrackHeader((U32)n);
    // a free slot's zeroed box would meet every view about (0, 0)
    if (!h->u16Count || !T_NAV_bGetTrackVisibility((U32)n) || !s_meets(h, pptCenterMM, nMMClipLimit)) continue;
    *ppTrackHeader = h;
    return TRUE;
  }
  *pnIndex = NAV_MAX_TRACKS;
  return FALSE;
}

// ---- Trailixs ----
U16 T_NAV_u16FindAvailableTrailix(void)
{
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++)
    if (!T_NAV_pGetTrailix(i)->tHeader.nCount) return (U16)i;
  return NONE;
}

U16 T_NAV_u16TrailixAdd(const TRAILIX* pTrailix)
{
  if (!pTrailix) return NONE;
  s_lock();
  const U16 slot = T_NAV_u16FindAvailableTrailix();
  if (slot != NONE) {
    TRAILIX* t = T_NAV_pGetTrailix(slot);
    *t = *pTrailix;
    if (!t->tHeader.u32DateTime) t->tHeader.u32DateTime = T_NAV_TWR_u32Now();
    T_NAV_TWR_vWidenName(t->tHeader.sName, NAV_NAME_SIZE);
    if (t->tHeader.nCount) {
      T_NAV_NVRAM_vSaveTrailix(t, slot, FALSE);
      T_NAV_TWR_vCountTrailix(slot, 1);
      T_NAV_TWR_pCalls()->pfnUpdateCursorToWaypointMenuRegistration();
    }
  }
  s_unlock();
  return slot;
}

void T_NAV_vTrailixStore(U32 nIndex, const TRAILIX* pTrailix, BOOLEAN bOverridePointOfSale)
{
  if (nIndex >= NAV_MAX_TRAILIX || !pTrailix) return;
  TRAILIX* t = T_NAV_pGetTrailix(nIndex);
  if (!t->tHeader.nCount) T_NAV_TWR_vCountTrailix(nIndex, 1);
  *t = *pTrailix;
  if (t->tHeader.nCount) T_NAV_NVRAM_vSaveTrailix(t, nIndex, bOverridePointOfSale);
}

BOOLEAN T_NAV_bSaveTrailix(U32 nIndex, const TRAILIX* pTrailix, BOOLEAN bOverridePointOfSale)
{
  if (nIndex >= NAV_MAX_TRAILIX) return FALSE;
  s_lock();
  T_NAV_vTrailixStore(nIndex, pTrailix, bOverridePointOfSale);
  s_unlock();
  return TRUE;
}

BOOLEAN T_NAV_bDeleteTrailix(U32 nIndex, BOOLEAN bOverridePointOfSale)
{
  BOOLEAN bDeleted = FALSE;
  if (nIndex < NAV_MAX_TRAILIX) {
    s_lock();
    TRAILIX* t = T_NAV_pGetTrailix(nIndex);
    if (t->tHeader.nCount) {
      T_NAV_TWR_vCountTrailix(nIndex, -1);
      T_NAV_NVRAM_vDeleteTrailix(nIndex, bOverridePointOfSale);
      t->tHeader.nCount = 0;
      bDeleted = TRUE;
    }
    s_unlock();
  }
  T_NAV_TWR_pCalls()->pfnUpdateCursorToWaypointMenuRegistration();
  return bDeleted;
}

BOOLEAN T_NAV_bCompareTrailixs(const TRAILIX* a, const TRAILIX* b)
{
  const U32 n = a->tHeader.nCount;
  return n == b->tHeader.nCount && a->tHeader.u32DateTime == b->tHeader.u32DateTime &&
         strncmp(a->tHeader.sName, b->tHeader.sName, NAV_NAME_SIZE) == 0 && n <= NAV_TRAILIX_POINTS &&
         memcmp(a->aTrackPoints, b->aTrackPoints, n * sizeof(POINT)) == 0;
}

U16 T_NAV_u16FindTrailix(const TRAILIX* pTrailix)
{
  for (U32 i = 0; pTrailix && i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix(i);
    if (t->tHeader.nCount && T_NAV_bCompareTrailixs(t, pTrailix)) return (U16)i;
  }
  return NONE;
}

U16 T_NAV_u16FindTrailixByUid(U64 u64Uid)
{
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix(i);
    if (t->tHeader.nCount && t->tHeader.u64UID == u64Uid) return (U16)i;
  }
  return NONE;
}
