// The shared navigation data as a whole (see the header).
#include "t_nav_twr_shared.h"

#include <string.h>
#include <zlib.h>

#include "h_memory.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "t_nav_twr_int.h"
#include "t_nav_twr_later.h"

// Packs the stored waypoint, group and route records into fixed 28- and 128-byte records and back,
// and uses that form to checksum, send and receive the shared block. Incoming records are decoded
// straight into the live tables and then saved to their files, routes also to their backup copy,
// so that the three agree. Hashing the tables, storing a block, backup and restore take
// RES_NAV_DATA; the single-slot functions take no lock, which lets the block functions call them
// while holding it. One in-memory copy of the shared range lives from a backup to its restore.
static void s_lock(void) { L_MUTEX_LockWait(RES_NAV_DATA); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_NAV_DATA); }

// ---- Transfer form ----
// A slot holds a waypoint or a group record in the same 28 bytes; the fields' widths decide how
// its bytes 2 to 27 turn big-endian: a waypoint {U16, U32, S32, S32, name}, a group header
// {U16, U32, four U16, name}, a group body {U16, twelve U16}.
typedef enum { SLOT_WAYPOINT, SLOT_HEADER, SLOT_BODY } SLOT_KIND;
static SLOT_KIND s_kind(U32 u32Status)
{
  if (u32Status == NAV_STATUS_GROUP_HEADER) return SLOT_HEADER;
  if (u32Status == NAV_STATUS_GROUP_BODY) return SLOT_BODY;
  return SLOT_WAYPOINT;
}

// The slot's 26 bytes after the first two as little-endian words of the record's fields.
static void s_slotWords(const WAYPOINT* w, U32 au32[13])
{
  // The record is read through its waypoint fields whatever it holds; a group record lies in the
  // same bytes, so its U16 fields come out as the same words. Words 1 to 6 are the low and high
  // halves of the three 32-bit fields, words 7 to 12 the name.
  const U32 lo[] = {w->u16Depth, w->u32DateTime & 0xFFFF, w->u32DateTime >> 16, (U32)w->pt.x & 0xFFFF, (U32)w->pt.x >> 16,
                    (U32)w->pt.y & 0xFFFF, (U32)w->pt.y >> 16};
  for (U32 i = 0; i < 7; i++) au32[i] = lo[i];
  for (U32 i = 0; i < 6; i++) au32[7 + i] = (U8)w->sName[2 * i] | (U32)(U8)w->sName[2 * i + 1] << 8;
}

static void s_setSlotWords(WAYPOINT* w, const U32 au32[13])
{
  w->u16Depth = (U16)au32[0];
  w->u32DateTime = au32[1] | au32[2] << 16;
  w->pt.x = (S32)(au32[3] | au32[4] << 16);
  w->pt.y = (S32)(au32[5] | au32[6] << 16);
  for (U32 i = 0; i < 6; i++) {
    w->sName[2 * i] = (char)(au32[7 + i] & 0xFF);
    w->sName[2 * i + 1] = (char)(au32[7 + i] >> 8);
  }
}

// Which of the 13 words start a 32-bit field (the word after it is its high half), and which are
// name bytes kept as they are.
static BOOLEAN s_wide(SLOT_KIND k, U32 i) { return (k != SLOT_BODY && i == 1) || (k == SLOT_WAYPOINT && (i == 3 || i == 5)); }
static BOOLEAN s_text(SLOT_KIND k, U32 i) { return k != SLOT_BODY && i >= 7; }

void T_NAV_TWR_vSlotToTransfer(const WAYPOINT* w, U8 out[NAV_TRANSFER_SLOT])
{
  const SLOT_KIND k = s_kind(w->u8Status);
  U32 words[13];
  s_slotWords(w, words);
  // Status takes bits 0 to 5, bHide bit 6 and bWpNotShared bit 7: a status of 5, hidden and not
  // shared, gives 0x05 | 0x40 | 0x80 = 0xC5.
  out[0] = (U8)(w->u8Status | w->bHide << 6 | w->bWpNotShared << 7);
  out[1] = w->u8Icon;
  for (U32 i = 0; i < 13; i++) {
    U8* p = out + 2 + 2 * i;
    if (s_text(k, i)) {
      L_BYTES_vPut16LE(p, words[i]);
    } else if (s_wide(k, i)) {
      // Both halves go out as one number: 0x12345678 is held as words 0x5678 and 0x1234 and is
      // written 12 34 56 78. The extra i++ skips the high half, which would otherwise be written
      // over the low one.
      L_BYTES_vPut32BE(p, words[i] | words[i + 1] << 16);
      i++;
    } else {
      L_BYTES_vPut16BE(p, words[i]);
    }
  }
}

void T_NAV_TWR_vSlotFromTransfer(const U8 in[NAV_TRANSFER_SLOT], WAYPOINT* w)
{
  // The flags in bits 6 and 7 are masked off before the layout is chosen; with them left in, a
  // hidden group header would be decoded as a waypoint and its U16 fields would change places in
  // pairs.
  const SLOT_KIND k = s_kind(in[0] & 0x3F);
  U32 words[13];
  for (U32 i = 0; i < 13; i++) {
    const U8* p = in + 2 + 2 * i;
    if (s_text(k, i)) {
      words[i] = L_BYTES_u16GetLE(p);
    } else if (s_wide(k, i)) {
      const U32 v = L_BYTES_u32GetBE(p);
      words[i] = v & 0xFFFF, words[i + 1] = v >> 16;
      i++;
    } else {
      words[i] = L_BYTES_u16GetBE(p);
    }
  }
  w->u8Status = in[0] & 0x3F;
  w->bHide = (in[0] >> 6) & 1;
  w->bWpNotShared = in[0] >> 7;
  w->u8Icon = in[1];
  s_setSlotWords(w, words);
}

void T_NAV_TWR_vRouteToTransfer(const ROUTE* r, U8 out[NAV_TRANSFER_ROUTE])
{
  // nCount fills bits 0 to 29, bHide bit 30 and bRtNotShared bit 31, so a hidden, shared route of
  // 3 points starts with 0x40000003.
  L_BYTES_vPut32BE(out, r->nCount | (U32)r->bHide << 30 | (U32)r->bRtNotShared << 31);
  L_BYTES_vPut32BE(out + 4, r->u32DateTime);
  memcpy(out + 8, r->sName, sizeof r->sName);
  for (U32 i = 0; i < NAV_ROUTE_POINTS; i++) L_BYTES_vPut16BE(out + 28 + 2 * i, r->anWaypoint[i]);
}

void T_NAV_TWR_vRouteFromTransfer(const U8 in[NAV_TRANSFER_ROUTE], ROUTE* r)
{
  const U32 word = L_BYTES_u32GetBE(in);
  r->nCount = word & 0x3FFFFFFF;
  r->bHide = (word >> 30) & 1;
  r->bRtNotShared = word >> 31;
  r->u32DateTime = L_BYTES_u32GetBE(in + 4);
  memcpy(r->sName, in + 8, sizeof r->sName);
  for (U32 i = 0; i < NAV_ROUTE_POINTS; i++) r->anWaypoint[i] = (U16)L_BYTES_u16GetBE(in + 28 + 2 * i);
}

// ---- The block ----
static U32 s_sharedSlots(void) { return (U32)(T_NAV_s16GetMaxShareWaypointIndex() + 1); }
static U32 s_sharedRoutes(void)
{
  const S16 top = T_NAV_s16GetMaxShareRouteIndex();
  return top < 0 ? 0 : (U32)top + 1;
}

// Slots and routes 0.. in transfer form one after the other; the end.
static U8* s_writeRecords(U8* p, U32 nSlots, U32 nRoutes)
{
  for (U32 i = 0; i < nSlots && i < NAV_WAYPOINTS_PER_TABLE; i++, p += NAV_TRANSFER_SLOT)
    T_NAV_TWR_vSlotToTransfer(T_NAV_TWR_pStoredWaypoint(i), p);
  for (U32 i = 0; i < nRoutes && i < NAV_MAX_ROUTES; i++, p += NAV_TRANSFER_ROUTE) T_NAV_TWR_vRouteToTransfer(T_NAV_pGetRoute(i), p);
  return p;
}

// Room for both full tables: 3,000 x 28 + 50 x 128 = 90,400 bytes. There is one such buffer, so it
// is filled and read only under the lock, in s_hash.
static U8 s_staging[(U32)NAV_WAYPOINTS_PER_TABLE * NAV_TRANSFER_SLOT + (U32)NAV_MAX_ROUTES * NAV_TRANSFER_ROUTE];

static U32 s_crc(const U8* p, size_t n) { return (U32)crc32(0L, p, (uInt)n); }

// The lock spans the packing and the CRC: it keeps the tables still and keeps a second caller from
// refilling s_staging before the sum is taken.
static U32 s_hash(U32 nSlots, U32 nRoutes)
{
  s_lock();
  const U8* end = s_writeRecords(s_staging, nSlots, nRoutes);
  const U32 crc = s_crc(s_staging, (size_t)(end - s_staging));
  s_unlock();
  return crc;
}

U32 T_NAV_u32HashAllSharedNavData(void) { return s_hash(s_sharedSlots(), s_sharedRoutes()); }
U32 T_NAV_u32HashAllNavData(void) { return s_hash(NAV_WAYPOINTS_PER_TABLE, NAV_MAX_ROUTES); }

// pu8Records points at the first slot record, past any 12-byte header. The length comes from this
// unit's counts, so the buffer must hold that much: 10 slots and 2 routes read 280 + 256 = 536
// bytes.
U32 T_NAV_u32HashAllSharedNavDataInBuffer(const U8* pu8Records)
{
  if (!pu8Records) return 0;
  return s_crc(pu8Records, s_sharedSlots() * NAV_TRANSFER_SLOT + s_sharedRoutes() * NAV_TRANSFER_ROUTE);
}

// The CRC is put in last because it is taken over the finished records. The header lies outside
// it, so the value equals T_NAV_u32HashAllSharedNavData for the same data. With 10 slots and 2
// routes the returned end is 12 + 280 + 256 = 548 bytes in.
U8* T_NAV_pGetGroupNavData(U8* pu8Buffer)
{
  if (!pu8Buffer) return nullptr;
  const U32 nSlots = s_sharedSlots(), nRoutes = s_sharedRoutes();
  L_BYTES_vPut16BE(pu8Buffer + 4, nSlots);
  L_BYTES_vPut16BE(pu8Buffer + 6, nRoutes);
  L_BYTES_vPut32BE(pu8Buffer + 8, 0);
  U8* end = s_writeRecords(pu8Buffer + NAV_GROUP_DATA_HEADER, nSlots, nRoutes);
  L_BYTES_vPut32BE(pu8Buffer, s_crc(pu8Buffer + NAV_GROUP_DATA_HEADER, (size_t)(end - pu8Buffer - NAV_GROUP_DATA_HEADER)));
  return end;
}

static U8* s_lockedFill(U8* pu8Buffer)
{
  s_lock();
  U8* end = T_NAV_pGetGroupNavData(pu8Buffer);
  s_unlock();
  return end;
}
U8* T_NAV_pBufferSendSyncedGroupNavDataBack(U8* pu8Buffer) { return s_lockedFill(pu8Buffer); }
U8* T_NAV_pBufferSendSyncedGroupNavDataToMeshlane(U8* pu8Buffer) { return s_lockedFill(pu8Buffer); }

// ---- Single slots ----
static void (*s_pfnRemoveFromCurrentRoute)(U16 u16Deleted);
void T_NAV_TWR_vRegisterCurrentRouteRemoval(void (*pfnRemove)(U16 u16Deleted)) { s_pfnRemoveFromCurrentRoute = pfnRemove; }

void T_NAV_vSaveGpWpSlot(U16 u16Index, const U8* pu8Record)
{
  WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(u16Index);
  if (!w || !pu8Record) return;
  T_NAV_TWR_vSlotFromTransfer(pu8Record, w);
  T_NAV_NVRAM_vSaveWaypoint(w, u16Index, FALSE);
}

// T_NAV_pGetOldRoute hands out the backup copy, so it is renewed together with the table entry and
// the file; otherwise it would still show the replaced route.
void T_NAV_vSaveRouteSlot(U16 u16Index, const U8* pu8Route)
{
  ROUTE* r = u16Index < NAV_MAX_ROUTES ? T_NAV_pGetRoute(u16Index) : nullptr;
  if (!r || !pu8Route) return;
  T_NAV_TWR_vRouteFromTransfer(pu8Route, r);
  T_NAV_NVRAM_vSaveRoute(r, u16Index, FALSE);
  *T_NAV_TWR_pGetRouteBackup(u16Index) = *r;
}

// A link names a waypoint (table in bits 12-13) or a group slot (0xC000 | slot) of table 0.
void T_NAV_vDeleteGpWpSlot(U16 u16Link)
{
  const BOOLEAN bWaypoint = (u16Link & 0xC000) == 0;
  // A waypoint link is used whole, table bits included. 0xC005 is slot 5; 0xCFFF stands for the
  // last slot, 2999, as its low 12 bits would give 4095, past the table.
  const U32 index = bWaypoint ? u16Link : u16Link == 0xCFFF ? NAV_WAYPOINTS_PER_TABLE - 1 : (u16Link & 0x0FFFu);
  WAYPOINT* w = T_NAV_TWR_pStoredWaypoint(index);
  if (!w) return;
  // The callback runs before the record is zeroed, so the waypoint is still in the store while the
  // route is being changed. Group links skip it.
  if (bWaypoint && NAV_WAYPOINT_SLOT(index) < NAV_WAYPOINTS_PER_TABLE && s_pfnRemoveFromCurrentRoute)
    s_pfnRemoveFromCurrentRoute(u16Link);
  memset(w, 0, sizeof *w);
  if (T_NAV_TWR_bIsLocalWaypoint(index)) T_NAV_NVRAM_vDeleteWaypoint(index, FALSE);
}

void T_NAV_vDeleteRouteSlot(U16 u16Index)
{
  if (u16Index >= NAV_MAX_ROUTES) return;
  memset(T_NAV_pGetRoute(u16Index), 0, sizeof(ROUTE));
  memset(T_NAV_TWR_pGetRouteBackup(u16Index), 0, sizeof(ROUTE));
  T_NAV_NVRAM_vDeleteRoute(u16Index, FALSE);
}

// Slots nFrom .. the highest shared slot zeroed with their files; the same for routes.
static void s_clearSharedFrom(U32 nSlotsFrom, U32 nRoutesFrom)
{
  for (U32 i = nSlotsFrom; i < s_sharedSlots() && i < NAV_WAYPOINTS_PER_TABLE; i++) {
    memset(T_NAV_TWR_pStoredWaypoint(i), 0, sizeof(WAYPOINT));
    T_NAV_NVRAM_vDeleteWaypoint(i, FALSE);
  }
  for (U32 i = nRoutesFrom; i < s_sharedRoutes(); i++) T_NAV_vDeleteRouteSlot((U16)i);
}

void T_NAV_vStoreAllSyncedGroupNavDataReceived(const U8* pu8Waypoints, U16 u16WaypointCount, const U8* pu8Routes,
                                               U16 u16RouteCount)
{
  if (!pu8Waypoints) u16WaypointCount = 0;
  if (!pu8Routes) u16RouteCount = 0;
  const U32 nSlots = u16WaypointCount < NAV_WAYPOINTS_PER_TABLE ? u16WaypointCount : (U32)NAV_WAYPOINTS_PER_TABLE;
  const U32 nRoutes = u16RouteCount < NAV_MAX_ROUTES ? u16RouteCount : (U32)NAV_MAX_ROUTES;
  s_lock();
  // The new records can move the highest shared slot too, so both limits are read before anything
  // is written. With 10 shared slots and 7 received, 0 to 6 are overwritten and 7 to 9 zeroed.
  const U32 sharedSlots = s_sharedSlots(), sharedRoutes = s_sharedRoutes();  // before the routes change
  for (U32 i = 0; i < nSlots; i++) T_NAV_vSaveGpWpSlot((U16)i, pu8Waypoints + i * NAV_TRANSFER_SLOT);
  for (U32 i = nSlots; i < sharedSlots && i < NAV_WAYPOINTS_PER_TABLE; i++) {
    memset(T_NAV_TWR_pStoredWaypoint(i), 0, sizeof(WAYPOINT));
    T_NAV_NVRAM_vDeleteWaypoint(i, FALSE);
  }
  for (U32 i = 0; i < nRoutes; i++) T_NAV_vSaveRouteSlot((U16)i, pu8Routes + i * NAV_TRANSFER_ROUTE);
  for (U32 i = nRoutes; i < sharedRoutes; i++) T_NAV_vDeleteRouteSlot((U16)i);
  s_unlock();
}

// ---- Backup ----
static BOOLEAN s_bWaypointsRoutesBackuped;
static WAYPOINT* s_pWaypointsBackup;
static ROUTE* s_pRoutesBackup;
static U16 s_cntWaypointsBackup, s_cntRoutesBackup;

static void s_freeBackup(void)
{
  H_MEMORY_vFree(s_pWaypointsBackup);
  H_MEMORY_vFree(s_pRoutesBackup);
  s_pWaypointsBackup = nullptr;
  s_pRoutesBackup = nullptr;
  s_bWaypointsRoutesBackuped = FALSE;
}

// A second call keeps the first copy and returns FALSE. FALSE also comes back when memory runs
// out, and then no backup is held.
BOOLEAN T_NAV_bBackupAllWaypointsRoutes(void)
{
  s_lock();
  BOOLEAN bDone = FALSE;
  if (!s_bWaypointsRoutesBackuped) {
    s_cntWaypointsBackup = (U16)s_sharedSlots();
    s_cntRoutesBackup = (U16)s_sharedRoutes();
    // The extra entry keeps the request above zero when nothing is shared, so a null result means
    // lack of memory and not an empty table.
    s_pWaypointsBackup = (WAYPOINT*)H_MEMORY_pvCalloc(s_cntWaypointsBackup + 1u, sizeof(WAYPOINT));
    s_pRoutesBackup = (ROUTE*)H_MEMORY_pvCalloc(s_cntRoutesBackup + 1u, sizeof(ROUTE));
    if (!s_pWaypointsBackup || !s_pRoutesBackup) {
      s_freeBackup();
    } else {
      for (U32 i = 0; i < s_cntWaypointsBackup; i++) s_pWaypointsBackup[i] = *T_NAV_TWR_pStoredWaypoint(i);
      for (U32 i = 0; i < s_cntRoutesBackup; i++) s_pRoutesBackup[i] = *T_NAV_pGetRoute(i);
      s_bWaypointsRoutesBackuped = bDone = TRUE;
    }
  }
  s_unlock();
  return bDone;
}

// The copy goes back and its buffers are freed.
BOOLEAN T_NAV_bRestoreAllWaypointsRoutes(void)
{
  s_lock();
  const BOOLEAN bHeld = s_bWaypointsRoutesBackuped;
  if (bHeld) {
    for (U32 i = 0; i < s_cntWaypointsBackup; i++) {
      *T_NAV_TWR_pStoredWaypoint(i) = s_pWaypointsBackup[i];
      T_NAV_NVRAM_vSaveWaypoint(&s_pWaypointsBackup[i], i, FALSE);
    }
    // Read before any route goes back, because the restored routes can change the highest shared
    // one. With 5 routes in the backup and 7 shared now, routes 5 and 6 are deleted below. Passed
    // on as the start of the route range, it makes s_clearSharedFrom clear slots only.
    const U32 sharedRoutes = s_sharedRoutes();
    s_clearSharedFrom(s_cntWaypointsBackup, sharedRoutes);
    for (U32 i = 0; i < s_cntRoutesBackup; i++) {
      *T_NAV_pGetRoute(i) = s_pRoutesBackup[i];
      T_NAV_NVRAM_vSaveRoute(&s_pRoutesBackup[i], (U16)i, FALSE);
      *T_NAV_TWR_pGetRouteBackup(i) = s_pRoutesBackup[i];
    }
    for (U32 i = s_cntRoutesBackup; i < sharedRoutes; i++) T_NAV_vDeleteRouteSlot((U16)i);
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    s_freeBackup();
  }
  s_unlock();
  return bHeld;
}

void T_NAV_vSolidStoreAllWaypointsRoutes(void)
{
  s_lock();
  for (U32 i = 0; i < NAV_WAYPOINTS_PER_TABLE; i++) T_NAV_NVRAM_vSaveWaypoint(T_NAV_TWR_pStoredWaypoint(i), i, FALSE);
  for (U32 i = 0; i < NAV_MAX_ROUTES; i++) {
    T_NAV_NVRAM_vSaveRoute(T_NAV_pGetRoute(i), (U16)i, FALSE);
    *T_NAV_TWR_pGetRouteBackup(i) = *T_NAV_pGetRoute(i);
  }
  s_unlock();
}

// Copies nothing; it tells whether the index lies in the table. The old-route copies are renewed
// where routes are saved, as in T_NAV_vSaveRouteSlot.
BOOLEAN T_NAV_bStoreOldRoute(U32 nIndex) { return nIndex < NAV_MAX_ROUTES; }
ROUTE* T_NAV_pGetOldRoute(U32 nIndex) { return T_NAV_TWR_pGetRouteBackup(nIndex); }
