// NMEA 2000 source lists: the devices heard per kind, the chosen ones, liveness and loss.
#include "nmea2ksource.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "datamgr.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "nmea2k_menus.h"
#include "t_ethernet_sources.h"
#include "nmea2k_seam.h"
#include "t_ethbcast.h"

// Keeps one linked list of devices per kind of data and notes which entry serves instance 1 and
// which serves instance 2. An arriving item is turned into a kind by its data id, its block is
// found or appended by NMEA2kSource_bSaveSource, and the position and instance bits that come back
// go into NMEA2kSource_bUpdateData, which builds the store key from them. Readers go the other
// way, from a data id to the chosen position. NMEA2kSource_bInit has to run before a source can be
// saved. The list helpers take no lock themselves, so their callers hold SourceLock; the liveness
// flags and ticks are plain volatiles beside the lists.
const char g_acNMEA2kNoneSource[] = "KVR\nNone";

enum { NO_STAMP = 0xFFFFFFFFu, ALIVE_MS = 5000, LOST_MS = 60000, GATEWAY_SIGNATURE = ETHBCAST_HEARTBEAT };

namespace {
struct SourceInfo {
  // Not necessarily NUL-terminated: a text of 64 characters fills the array, so it is read with a
  // length limit.
  char info[NMEA2K_SOURCE_INFO_LEN];
  SourceInfo* pNext;
  SourceInfo* pPrev;
  // Both bits may be set on one entry, which then serves both instances.
  U8 u8SelectedSourceInstance;  // bit 0: instance 1, bit 1: instance 2
  // Index 0 belongs to instance 1 and index 1 to instance 2. A time is written while the entry is
  // chosen for that instance; 0 means it has not been heard in that role yet.
  U32 u32TimeStamp[2];          // NO_STAMP: never (the "None" entry)
};

struct SourceList {
  SourceInfo head;  // the circular list's anchor; not an entry
  // Counts the "None" entry too, and doubles as the position the next entry will get.
  U32 m_u32SourceCount;
  // 2 for engines and tanks, where the second device heard is chosen for instance 2 by itself; 0
  // elsewhere.
  U8 m_u8RequestedSources;
  // Holds the "list full" message to one until the list is emptied.
  BOOLEAN bFullLogged;
};
}  // namespace

static SourceList s_NMEADataSources[NMEA2K_SOURCE_KINDS];
static BOOLEAN m_bInited;
// Written as data arrives and cleared by the time-out poll, NMEA2kSource_bDataRefresh(0).
static volatile BOOLEAN m_bNMEA2kSourceValid;
static volatile BOOLEAN m_bNMEA2kGatewayConnected;
static volatile U32 m_bNMEA2kDataUpdatedTick;
static volatile U32 m_bNMEA2kHeartBeatUpdatedTick;
// The kept GPS choice. A first byte of 0 means none is kept, and NMEA2kSource_bGPSAvailable tests
// just that.
static char NMEA2kSelectedGPSSource[NMEA2K_SOURCE_INFO_LEN];
// TRUE arms the loss report: it is set while the chosen source is heard and cleared when its loss
// is reported. Instance 1 uses the kind as index, the second engine 11 and the second tank 12.
static BOOLEAN bIsSourceLostFirstTime[15];

// Second-instance items: a reader of one of these gets instance 2 of the item before it.
static const U32 ForInstance2[] = {
    DI_ENGINE1_OIL_PRESSURE, DI_ENGINE1_OIL_TEMPERATURE, DI_ENGINE1_RPM, DI_ENGINE_HOURS1,
    DI_COOLANT_TEMPERATURE1, DI_COOLANT_PRESSURE1, DI_BOOST_PRESSURE1, DI_ENGINE1_TEMPERATURE,
    DI_TRANSMISSION_GEAR1, DI_TRANSMISSION_OIL_PRESSURE1, DI_TRANSMISSION_OIL_TEMPERATURE1, DI_ENGINE_TRIM_ANGLE1,
    DI_ENGINE_LOAD_PERCENT1, DI_VOLTAGE_AT_THE_ENGINE1, DI_TANK_FUEL1_LEVEL, DI_FUEL_ECONOMY_MPG1,
    DI_FUEL_PRESSURE1, DI_FUEL_RATE_GAL_PER_HR1, DI_OIL_TANK_LEVEL1,
};

// In the lists from here to WindID the first id has a second job: NMEA2kSource_bIsSourceLost reads
// that item's stored value to confirm a loss. Reordering a list changes which item is tested.
static const U32 EngineID[] = {DI_ENGINE0_RPM,        DI_ENGINE0_OIL_PRESSURE, DI_ENGINE0_OIL_TEMPERATURE,
                               DI_COOLANT_TEMPERATURE, DI_COOLANT_PRESSURE,     DI_BOOST_PRESSURE,
                               DI_ENGINE0_TEMPERATURE, DI_ENGINE_TRIM_ANGLE,    DI_FUEL_RATE_GAL_PER_HR,
                               DI_ENGINE_HOURS,        DI_ENGINE_HOURS1,        DI_ENGINE_LOAD_PERCENT,
                               DI_VOLTAGE_AT_THE_ENGINE, DI_FUEL_PRESSURE};
// Not used to find a kind; it names the item tested when the second engine falls silent. TankID1
// does the same for the second tank.
static const U32 EngineID1[] = {DI_ENGINE1_RPM};
static const U32 TankID[] = {DI_TANK_FUEL0_LEVEL, DI_TOTAL_FUEL_LEVEL, DI_TOTAL_FUEL_CAPACITY, DI_OIL_TANK_LEVEL};
static const U32 TankID1[] = {DI_TANK_FUEL1_LEVEL};
static const U32 SpeedID[] = {DI_SPEED_THROUGH_WATER};
static const U32 DepthID[] = {DI_DEPTH, DI_DEPTH_BELOW_TRANSDUCER};
static const U32 AttitudeID[] = {DI_PITCH, DI_ROLL};
static const U32 HeadingID[] = {DI_HEADING_TRUE, DI_HEADING_MAGNETIC};
static const U32 TempAirID[] = {DI_AIR_TEMPERATURE_OUTSIDE, DI_DEW_POINT};
static const U32 TempWaterID[] = {DI_SEA_TEMPERATURE};
static const U32 HumidityID[] = {DI_HUMIDITY_OUTSIDE};
static const U32 PressureID[] = {DI_BAROMETRIC_PRESSURE};
// Serves the loss test alone, since the wind kind is recognised by an id range in
// NMEA2kSource_u32GetSourceType.
static const U32 WindID[] = {DI_APPARENT_WIND_SPEED};
static const U32 GPSID[] = {DI_SPEED_OVER_GROUND_GPS_SPEED, DI_COURSE_OVER_GROUND_TRUE, DI_COURSE_OVER_GROUND_MAGNETIC,
                            DI_CURRENT_LOCAL_TIME, DI_CURRENT_LOCAL_DATE, DI_UTC_TIME, DI_POSITION_1, DI_POSITION_2,
                            DI_ALTITUDE, DI_GPS_FIX_TYPE, DI_HORIZONTAL_DILUTION_OF_PRECISION};

template <size_t N>
static bool s_in(const U32 (&list)[N], U32 id)
{
  for (U32 v : list)
    if (v == id) return true;
  return false;
}

// Tied to a scope, so the early returns in the functions below release the lock as well.
struct SourceLock {
  SourceLock() { L_MUTEX_LockWait(RES_NMEASRC_MGR); }
  ~SourceLock() { L_MUTEX_Unlock(RES_NMEASRC_MGR); }
};

// ---- blocks: 64 bytes, text up to the first NUL within them --------------------------------

static size_t s_blockLen(const char* p) { return strnlen(p, NMEA2K_SOURCE_INFO_LEN); }

// Bytes after the first NUL are ignored, so leftovers there do not make two devices out of one.
// Two empty blocks are equal; a null pointer equals nothing.
BOOLEAN NMEA2kSource_bSameBlock(const char* a, const char* b)
{
  if (!a || !b) return FALSE;
  const size_t n = s_blockLen(a);
  return n == s_blockLen(b) && memcmp(a, b, n) == 0;
}

// pDest needs room for 64 bytes. The source may be shorter if it ends in a NUL: "KVR\nNone" gives
// 8 bytes of text and 56 of zero. A null source gives an empty block.
void NMEA2kSource_vCopyBlock(char* pDest, const char* pSource)
{
  const size_t n = pSource ? s_blockLen(pSource) : 0;
  if (n) memcpy(pDest, pSource, n);
  memset(pDest + n, 0, NMEA2K_SOURCE_INFO_LEN - n);
}

// The block with its instance text taken out: up to the second comma, then from the next line
// feed on, so that one device reporting several instances is one source.
static void s_withoutInstance(char* pOut, const char* pIn)
{
  const size_t n = s_blockLen(pIn);
  size_t o = 0, i = 0;
  int commas = 0;
  for (; i < n; i++) {
    // Leaves before the second comma is written. "A,B,2\nC" becomes "A,B\nC"; a block with fewer
    // than two commas is copied whole, and without a line feed after the second comma the rest is
    // dropped.
    if (pIn[i] == ',' && ++commas == 2) break;
    pOut[o++] = pIn[i];
  }
  if (i < n) {
    while (i < n && pIn[i] != '\n') i++;
    for (; i < n; i++) pOut[o++] = pIn[i];
  }
  memset(pOut + o, 0, NMEA2K_SOURCE_INFO_LEN - o);
}

// ---- lists ---------------------------------------------------------------------------------

static bool s_hasNone(U32 kind) { return kind < e_NMEA2kSourceGPS; }

// In an empty list head.pPrev is the anchor itself, so the same four lines also set the anchor's
// pNext. Adding at the end keeps the positions of earlier entries, which their stored values are
// filed under.
static void s_append(SourceList& l, SourceInfo* e)
{
  e->pPrev = l.head.pPrev;
  e->pNext = &l.head;
  l.head.pPrev->pNext = e;
  l.head.pPrev = e;
}

// Null for an empty list, and also before the first init, when the zeroed anchor holds a null
// pNext.
static SourceInfo* s_first(SourceList& l) { return l.head.pNext == &l.head ? nullptr : l.head.pNext; }
static SourceInfo* s_next(SourceList& l, SourceInfo* e) { return e->pNext == &l.head ? nullptr : e->pNext; }

static void s_emptyList(SourceList& l)
{
  // A list that was never set up has no links to walk.
  if (!l.head.pNext) return;
  for (SourceInfo* e = s_first(l); e;) {
    // The successor is read first because e is gone after the free.
    SourceInfo* next = s_next(l, e);
    H_MEMORY_vFree(e);
    e = next;
  }
  l.head.pNext = l.head.pPrev = &l.head;
  l.m_u32SourceCount = 0;  // an emptied list counts no device
  l.bFullLogged = FALSE;
}

BOOLEAN NMEA2kSource_bInit(void)
{
  {
    SourceLock lock;
    for (U32 k = 0; k < NMEA2K_SOURCE_KINDS; k++) {
      SourceList& l = s_NMEADataSources[k];
      l.head.pNext = l.head.pPrev = &l.head;
      l.m_u32SourceCount = 0;
      l.m_u8RequestedSources = k <= e_NMEA2kSourceTank ? 2 : 0;
      l.bFullLogged = FALSE;
    }
    memset(NMEA2kSelectedGPSSource, 0, sizeof NMEA2kSelectedGPSSource);
    memset(bIsSourceLostFirstTime, 0, sizeof bIsSourceLostFirstTime);
    // A save that sees this flag early still waits for the lock, and so finds the "None" entries
    // in place.
    m_bInited = TRUE;
    // The GPS and satellite lists get no "None", so their first device stands at position 0
    // instead of 1.
    for (U32 k = 0; k < e_NMEA2kSourceGPS; k++) {
      SourceInfo* e = (SourceInfo*)H_MEMORY_pvMallocNoWait(sizeof(SourceInfo));
      if (!e) continue;
      NMEA2kSource_vCopyBlock(e->info, g_acNMEA2kNoneSource);
      e->u8SelectedSourceInstance = 0;
      // NO_STAMP is what marks the entry as "None": the search for a block passes over it,
      // choosing it leaves the stamp alone, and it is never reported lost.
      e->u32TimeStamp[0] = e->u32TimeStamp[1] = NO_STAMP;
      s_append(s_NMEADataSources[k], e);
      s_NMEADataSources[k].m_u32SourceCount++;
    }
  }
  // Called after the list lock is released, because that lock is not to be held together with the
  // store's.
  return DataMgr_bInit();
}

// Ids that belong nowhere give 13, which equals NMEA2K_SOURCE_KINDS, so the callers' range check
// on the kind turns them away.
U32 NMEA2kSource_u32GetSourceType(U32 id)
{
  if (s_in(GPSID, id) || (id >= DI_GNSS_NUMBER_OF_SVS && id <= DI_WASS_SNR_32)) return e_NMEA2kSourceGPS;
  if (s_in(EngineID, id) || (id >= DI_CHECK_ENGINE && id <= DI_ENGIEN_SHUTTING_DOWN)) return e_NMEA2kSourceEngine;
  if (s_in(TankID, id)) return e_NMEA2kSourceTank;
  if (s_in(SpeedID, id)) return e_NMEA2kSourceSpeed;
  if (s_in(DepthID, id)) return e_NMEA2kSourceDepth;
  if (s_in(AttitudeID, id)) return e_NMEA2kSourceAttitude;
  if (s_in(HeadingID, id)) return e_NMEA2kSourceHeading;
  if (s_in(TempAirID, id)) return e_NMEA2kSourceTempAir;
  if (s_in(TempWaterID, id)) return e_NMEA2kSourceTempWater;
  if (s_in(HumidityID, id)) return e_NMEA2kSourceHumidity;
  if (s_in(PressureID, id)) return e_NMEA2kSourcePressure;
  if (id >= DI_APPARENT_WIND_SPEED && id <= 177) return e_NMEA2kSourceWind;
  return e_NMEA2kSourceNone;
}

U32 NMEA2kSource_u32GetSourceCount(U32 kind)
{
  return kind < NMEA2K_SOURCE_KINDS ? s_NMEADataSources[kind].m_u32SourceCount : 0;
}

// Takes "None" off the count: 3 entries are 2 devices. The test for 0 keeps an emptied list from
// wrapping round to a huge number.
static U32 s_devices(U32 kind)
{
  const U32 n = NMEA2kSource_u32GetSourceCount(kind);
  return n > 0 ? n - 1 : 0;
}
U32 NMEA2kSource_u32GetEngineCount(void) { return s_devices(e_NMEA2kSourceEngine); }
U32 NMEA2kSource_u32GetTankCount(void) { return s_devices(e_NMEA2kSourceTank); }

BOOLEAN NMEA2kSource_bIsSourceValid(void) { return m_bNMEA2kSourceValid; }
BOOLEAN NMEA2kSource_bIsNMEA2kGatewayConnected(void) { return m_bNMEA2kGatewayConnected; }

BOOLEAN NMEA2kSource_bDataRefresh(U32 u32Tick)
{
  if (u32Tick != 0) {
    m_bNMEA2kSourceValid = TRUE;
    m_bNMEA2kDataUpdatedTick = u32Tick;
    return TRUE;
  }
  const U32 now = NMEA2K_u32Now();
  // With data last seen at 10000 the flag holds at 15000 and falls at 15001.
  if (m_bNMEA2kDataUpdatedTick + ALIVE_MS < now) {
    m_bNMEA2kSourceValid = FALSE;
    // The heartbeat is looked at only once data has gone silent, so flowing data keeps the gateway
    // counted as connected even without heartbeats.
    if (m_bNMEA2kHeartBeatUpdatedTick + ALIVE_MS < now) m_bNMEA2kGatewayConnected = FALSE;
  }
  return TRUE;
}

// A heartbeat sets its own tick and leaves the data tick alone, so a gateway with nothing to
// report is connected while its data counts as timed out.
BOOLEAN NMEA2kSource_bCheckNMEA2KGateway(U32 dataId, U32 u32Value, const char*)
{
  if (dataId != DI_MAX || u32Value != GATEWAY_SIGNATURE) return FALSE;
  m_bNMEA2kGatewayConnected = TRUE;
  m_bNMEA2kHeartBeatUpdatedTick = NMEA2K_u32Now();
  return TRUE;
}

// Data flows: 'SNID' holds 1 and is valid.
static void s_markDataFlowing(void)
{
  const BOOLEAN wasValid = m_bNMEA2kSourceValid;
  m_bNMEA2kSourceValid = TRUE;
  U32 snid = 0;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchU32(FCC("SNID"), &snid, &valid, nullptr);
  // Written on the change to valid, or when the database does not already hold a valid non-zero
  // value, so a steady stream does not write it for every item.
  if (!wasValid || snid == 0 || !valid) H_DATABASE_bUpdateValueU32(FCC("SNID"), 1, P_NORMAL);
}

// An entry chosen for neither instance keeps its old times however often it is heard.
static void s_stamp(SourceInfo* e, U32 now)
{
  if (e->u8SelectedSourceInstance & 1) e->u32TimeStamp[0] = now;
  if (e->u8SelectedSourceInstance & 2) e->u32TimeStamp[1] = now;
}

// The entry of the block, or a new one at the end of the list; null when neither (a full list
// or memory). *pbAdded tells a new one.
static SourceInfo* s_findOrAdd(U32 kind, const char* block, U32* pPosition, BOOLEAN* pbAdded)
{
  // The caller holds SourceLock and passes a block already normalised to 64 bytes.
  SourceList& l = s_NMEADataSources[kind];
  const U32 now = NMEA2K_u32Now();
  U32 i = 0;
  for (SourceInfo* e = s_first(l); e; e = s_next(l, e), i++) {
    // The "None" entry stands for no device: a block that reads like it is not it.
    if (e->u32TimeStamp[0] == NO_STAMP || !NMEA2kSource_bSameBlock(e->info, block)) continue;
    *pPosition = i;
    s_stamp(e, now);
    return e;
  }
  // The limit counts "None" as well, so a list that starts with it keeps 255 devices. A 257th
  // position would not fit the low byte of the store key.
  if (l.m_u32SourceCount >= NMEA2K_MAX_SOURCES) {
    if (!l.bFullLogged) log_me("[%d]%s: list %u full, a further device is not kept", __LINE__, __func__, (unsigned)kind);
    l.bFullLogged = TRUE;
    return nullptr;
  }
  SourceInfo* e = (SourceInfo*)H_MEMORY_pvMallocNoWait(sizeof(SourceInfo));
  // Nothing has been changed yet, so the next item from the same device simply tries again.
  if (!e) return nullptr;
  memcpy(e->info, block, NMEA2K_SOURCE_INFO_LEN);
  *pPosition = l.m_u32SourceCount++;
  const U32 count = l.m_u32SourceCount;
  // In a list that starts with "None", the first device makes the count 2 and gets instance 1. The
  // second makes it 3 and gets instance 2 for engines and tanks (bit value 2), but nothing for the
  // other kinds. Later devices wait to be chosen.
  e->u8SelectedSourceInstance = count == 2 ? 1 : (count == 3 && l.m_u8RequestedSources == 2) ? 2 : 0;
  e->u32TimeStamp[0] = e->u32TimeStamp[1] = 0;
  // Comes after the bits are set, since they decide which of the two times is filled.
  s_stamp(e, now);
  s_append(l, e);
  *pbAdded = TRUE;
  return e;
}

// FALSE covers both a known source and a failure. The two differ in the outputs: a known source
// fills them, a failure leaves them untouched, so callers should preset them.
BOOLEAN NMEA2kSource_bSaveSource(U32 dataId, const char* pSourceInfo, U32* pu32Index, U8* pu8Selected)
{
  if (!m_bInited) {
    printf("Fatal error not init \n");
    return FALSE;
  }
  if (!pSourceInfo) {
    printf("Fatal error pSourceInfo is NULL \n");
    return FALSE;
  }
  // Done before the kind is known, so an item that belongs to no list still shows that data flows.
  s_markDataFlowing();
  const U32 kind = NMEA2kSource_u32GetSourceType(dataId);
  if (kind >= NMEA2K_SOURCE_KINDS) return FALSE;
  char block[NMEA2K_SOURCE_INFO_LEN];
  // Engines, tanks and GPS receivers keep the instance text, which makes each instance of one
  // device a source of its own. The other kinds drop it.
  if (kind <= e_NMEA2kSourceTank || kind == e_NMEA2kSourceGPS) NMEA2kSource_vCopyBlock(block, pSourceInfo);
  else s_withoutInstance(block, pSourceInfo);
  U32 position = 0;
  BOOLEAN bAdded = FALSE;
  {
    SourceLock lock;
    SourceInfo* e = s_findOrAdd(kind, block, &position, &bAdded);
    if (!e) return FALSE;
    if (pu32Index) *pu32Index = position;
    if (pu8Selected) *pu8Selected = e->u8SelectedSourceInstance;
    // The first GPS heard becomes the kept choice when there is none; later ones do not replace
    // it.
    if (bAdded && kind == e_NMEA2kSourceGPS && NMEA2kSelectedGPSSource[0] == 0)
      NMEA2kSource_vCopyBlock(NMEA2kSelectedGPSSource, block);
  }
  if (!bAdded) return FALSE;
  // Announced outside the list lock: the Ethernet task answers with calls that take it.
  BOOLEAN bSimulating = FALSE;
  H_DATABASE_bFetchBoolean(FCC("CSIM"), &bSimulating, nullptr, nullptr);
  // While 'CSIM' is set, a new GPS is listed but not offered to the Ethernet task.
  if (kind == e_NMEA2kSourceGPS && !bSimulating) {
    const NETSRC_OFFER offer = {block, NETSRC_MODEL_NMEA2K, dataId, position, position, NETSRC_GPS, TRUE, FALSE, nullptr};
    T_ETHERNET_vAddNetSource(&offer);
    T_ETHBCAST_vSwtichGPS();
  }
  return TRUE;
}

// A heading brought into [0, 360) (359.9 and above count as 0); other values as they came.
static float s_heading(float f)
{
  if (!isfinite(f)) return f;
  // fmodf keeps the sign, so -370 becomes -10 and the next line makes it 350; 725 becomes 5.
  f = fmodf(f, 360.0f);
  if (f < 0) f += 360.0f;
  // The test for 360 is needed as well: a tiny negative value plus 360 rounds to exactly 360.0f.
  if (f >= 360.0f || f > 359.9f) f = 0.0f;
  return f;
}

BOOLEAN NMEA2kSource_bUpdateData(U32 u32SourceIndex, U8 u8SelectedInstance, U32 dataId, DATA_TYPE eType,
                                 U32 u32RawData)
{
  // An instance mask of 0 is the normal case of a device nobody has chosen; its values are not
  // stored.
  if (!(u8SelectedInstance & 3) || dataId >= NUMBER_OF_DATA_IDS) return FALSE;
  DB_DATA_TYPE v;
  v.RawData = u32RawData;
  if (GUI_bDataAdjustOffset(dataId)) {
    const float* pOffsets = GUI_pGetDataOffsetArray();
    if (pOffsets) v.fVal += pOffsets[dataId];
  }
  // Runs after the offset so that the sum wraps: 355 with an offset of 10 is stored as 5.
  if (dataId == DI_HEADING_TRUE || dataId == DI_HEADING_MAGNETIC) v.fVal = s_heading(v.fVal);
  BOOLEAN bAll = TRUE;
  // The instance numbers 1 and 2 are also their own bit masks; a third instance would need a shift
  // here. The save stands before bAll in the expression, so a failure for instance 1 does not skip
  // instance 2.
  for (U32 instance = 1; instance <= 2; instance++)
    if (u8SelectedInstance & instance)
      bAll = DataMgr_bSaveData(DataMgr_u32Key(dataId, instance, u32SourceIndex), eType, &v) && bAll;
  return bAll;
}

BOOLEAN NMEA2kSource_bSetSelectedSource(U32 kind, U8 u8Instance, U32 u32Index)
{
  // An instance of 3 has to be refused, because the number is used directly as the bit mask and
  // would address both instances.
  if (kind >= NMEA2K_SOURCE_KINDS || (u8Instance != 1 && u8Instance != 2)) return FALSE;
  SourceList& l = s_NMEADataSources[kind];
  if (u32Index >= l.m_u32SourceCount) return FALSE;
  const U8 bit = u8Instance;
  const U32 now = NMEA2K_u32Now();
  SourceLock lock;
  U32 i = 0;
  for (SourceInfo* e = s_first(l); e; e = s_next(l, e), i++) {
    if (i == u32Index) {
      e->u8SelectedSourceInstance |= bit;
      // Restarts the silence count, so a source chosen after a long pause gets the full 60 s
      // before it can be called lost.
      if (e->u32TimeStamp[u8Instance - 1] != NO_STAMP) e->u32TimeStamp[u8Instance - 1] = now;
    } else {
      // Taking the bit from the other entries leaves one holder per instance. The bit of the other
      // instance is not touched.
      e->u8SelectedSourceInstance &= (U8)~bit;
    }
  }
  return TRUE;
}

// Position of the first entry carrying the bit, or the count.
static U32 s_selected(SourceList& l, U8 bit)
{
  U32 i = 0;
  for (SourceInfo* e = s_first(l); e; e = s_next(l, e), i++)
    if (e->u8SelectedSourceInstance & bit) return i;
  return l.m_u32SourceCount;
}

U32 NMEA2kSource_u32GetSourceIndex(U32 kind, U8 u8Instance)
{
  if (kind >= NMEA2K_SOURCE_KINDS || (u8Instance != 1 && u8Instance != 2)) return 0;
  SourceList& l = s_NMEADataSources[kind];
  if (l.m_u32SourceCount == 0) return 0;
  SourceLock lock;
  return s_selected(l, u8Instance);
}

U32 NMEA2kSource_u32GetSourceInfo(U32 kind, U8, char (*pInfo)[NMEA2K_SOURCE_INFO_LEN])
{
  if (kind >= NMEA2K_SOURCE_KINDS || !pInfo) return 0;
  SourceList& l = s_NMEADataSources[kind];
  SourceLock lock;
  U32 i = 0;
  // Row i is the entry at position i, so a row number can be passed on as a source index. The copy
  // is made under one lock and shows the list at a single moment.
  for (SourceInfo* e = s_first(l); e && i < NMEA2K_MAX_SOURCES; e = s_next(l, e)) memcpy(pInfo[i++], e->info, NMEA2K_SOURCE_INFO_LEN);
  return i;
}

BOOLEAN NMEA2kSource_bGetCurSelectedSource(U32 dataId, U32* pu32Index, U8* pu8Instance)
{
  U8 instance = 1;
  U32 kindId = dataId;
  if (s_in(ForInstance2, dataId)) {
    instance = 2;
    // Relies on each id in ForInstance2 coming directly after its first-instance id in the
    // enumeration; an id inserted between the two would select the wrong kind.
    kindId = dataId - 1;
  }
  const U32 kind = NMEA2kSource_u32GetSourceType(kindId);
  if (kind >= NMEA2K_SOURCE_KINDS) return FALSE;
  SourceList& l = s_NMEADataSources[kind];
  // A list holding nothing but "None" has no source to offer.
  if (l.m_u32SourceCount <= (s_hasNone(kind) ? 1u : 0u)) return FALSE;
  SourceLock lock;
  const U32 position = s_selected(l, instance);
  if (position >= l.m_u32SourceCount) return FALSE;
  if (pu32Index) *pu32Index = position;
  if (pu8Instance) *pu8Instance = instance;
  return TRUE;
}

// ---- source loss -----------------------------------------------------------------------------

static const U32* s_firstItemOf(U32 kind, U8 instance)
{
  // Indexed by kind, so the order must follow E_SOURCE_TYPE from engine (0) to wind (10).
  static const U32* const first[] = {EngineID, TankID, SpeedID, DepthID, AttitudeID, HeadingID,
                                     TempAirID, TempWaterID, HumidityID, PressureID, WindID};
  if (instance == 2 && kind == e_NMEA2kSourceEngine) return EngineID1;
  if (instance == 2 && kind == e_NMEA2kSourceTank) return TankID1;
  return kind <= e_NMEA2kSourceWind ? first[kind] : nullptr;
}

static U32 s_sourceAlarm(U32 kind, U8 instance)
{
  // The first-instance alarms lie in the order of the kinds, starting at the engine's.
  if (instance == 1) return N2K_ALARM_SOURCE_ENGINE + kind;
  return kind == e_NMEA2kSourceEngine ? N2K_ALARM_SOURCE_ENGINE2 : N2K_ALARM_SOURCE_TANK2;
}

BOOLEAN NMEA2kSource_bIsSourceLost(U32 kind, U8 u8Instance, U32 now)
{
  if ((u8Instance != 1 && u8Instance != 2) || kind >= NMEA2K_SOURCE_KINDS) return FALSE;
  SourceList& l = s_NMEADataSources[kind];
  U32 stamp = 0;
  {
    // Held just long enough to read the time; the alarm call and the store access below run
    // without it.
    SourceLock lock;
    SourceInfo* e = nullptr;
    for (SourceInfo* p = s_first(l); p; p = s_next(l, p))
      if (p->u8SelectedSourceInstance & u8Instance) {
        e = p;
        break;
      }
    if (!e) return FALSE;
    stamp = e->u32TimeStamp[u8Instance - 1];
  }
  // No verdict for "None", for a source not yet heard in this role, or for a time not older than
  // now. The last can happen when another task stamps after the caller took its tick, and the
  // subtraction below would then wrap.
  if (stamp == NO_STAMP || stamp == 0 || stamp >= now) return FALSE;
  BOOLEAN& flag = bIsSourceLostFirstTime[u8Instance == 1 ? kind : kind == e_NMEA2kSourceEngine ? 11 : 12];
  const U32 age = now - stamp;
  // A source last heard at 10000 still counts as present at 70000, an age of 60000. From 70001 on
  // it can be lost.
  if (age <= LOST_MS) {
    if (flag) return FALSE;
    if (age <= DATAMGR_STALE_MS) NMEA2K_SEAM_bClearAlarm(M_ALARM, 2, s_sourceAlarm(kind, u8Instance));
    flag = TRUE;
    return FALSE;
  }
  // Not armed: the loss was already reported, or the source was never seen alive since init.
  if (!flag) return FALSE;
  const U32* pItems = s_firstItemOf(kind, u8Instance);
  if (!pItems) {
    printf("pDataIDArray is NULL !!!\n");
    flag = FALSE;
    return TRUE;
  }
  DB_DATA_TYPE v;
  // Silence alone is not enough. While the kind's first item still reads something other than
  // 0xFFFFFFFF the report stays armed, and a later call decides.
  if (!DataMgr_bGetData(pItems[0], &v, nullptr)) printf("Invalid DataId !!!! \n");
  else if (v.RawData != 0xFFFFFFFFu) return FALSE;
  flag = FALSE;
  return TRUE;
}

// ---- removal ---------------------------------------------------------------------------------

void NMEA2kSource_vRemoveEngineSourceList(void)
{
  SourceLock lock;
  s_emptyList(s_NMEADataSources[e_NMEA2kSourceEngine]);
}

void NMEA2kSource_vRemoveTankSourceList(void)
{
  SourceLock lock;
  s_emptyList(s_NMEADataSources[e_NMEA2kSourceTank]);
}

void NMEA2kSource_vRemoveAllSouceList(void)
{
  SourceLock lock;
  // One lock spans the lists, so no reader finds some emptied and others not. The kept GPS choice
  // stays; NMEA2kSource_bInit is what clears it.
  for (SourceList& l : s_NMEADataSources) s_emptyList(l);
}

void NMEA2kSource_vDumpEngineList(void) { printf("===Dumy Engin ===\n"); }
void NMEA2kSource_vDumpTankList(void) { printf("===Dumy Tank ===\n"); }

// ---- the gateway GPS -------------------------------------------------------------------------

void NMEA2kSource_vSelectNMEA2kGPS(const char* pSourceInfo, BOOLEAN bSave)
{
  if (!pSourceInfo || !m_bInited) return;
  SourceList& l = s_NMEADataSources[e_NMEA2kSourceGPS];
  const U32 now = NMEA2K_u32Now();
  SourceLock lock;
  SourceInfo* found = nullptr;
  // Searches before anything is cleared, so an unknown block leaves the present choice as it was.
  for (SourceInfo* e = s_first(l); e && !found; e = s_next(l, e))
    if (NMEA2kSource_bSameBlock(e->info, pSourceInfo)) found = e;
  if (!found) {
    printf("Didn't find NMEA2k GPS!\n");
    return;
  }
  for (SourceInfo* e = s_first(l); e; e = s_next(l, e)) e->u8SelectedSourceInstance &= (U8)~1u;
  found->u8SelectedSourceInstance |= 1;
  if (found->u32TimeStamp[0] != NO_STAMP) found->u32TimeStamp[0] = now;
  // T_ETHBCAST_vSwtichGPS passes FALSE: its automatic pick feeds the store without replacing the
  // kept choice.
  if (bSave) NMEA2kSource_vCopyBlock(NMEA2kSelectedGPSSource, pSourceInfo);
}

// Compares with the kept name, not with the instance bit, so a receiver picked automatically in
// its place does not count as selected.
BOOLEAN NMEA2kSource_bIsSelectedNMEA2kGPS(U32 dataId, const char* pSourceInfo)
{
  return NMEA2kSource_u32GetSourceType(dataId) == e_NMEA2kSourceGPS && NMEA2kSelectedGPSSource[0] != 0 &&
         NMEA2kSource_bSameBlock(NMEA2kSelectedGPSSource, pSourceInfo);
}

BOOLEAN NMEA2kSource_bGPSAvailable(void) { return NMEA2kSelectedGPSSource[0] != 0; }

void NMEA2kSource_vRefreshNMEA2kGPS(void)
{
  // 256 blocks of 64 bytes are 16 KB, kept off the stack. Being shared, the buffer allows one
  // caller at a time.
  static char blocks[NMEA2K_MAX_SOURCES][NMEA2K_SOURCE_INFO_LEN];
  // The blocks are copied out first so that the offers below are made without the list lock.
  const U32 n = NMEA2kSource_u32GetSourceInfo(e_NMEA2kSourceGPS, 1, blocks);
  for (U32 i = 0; i < n; i++) {
    const NETSRC_OFFER offer = {blocks[i], NETSRC_MODEL_NMEA2K, DI_POSITION_1, 0, i, NETSRC_GPS, TRUE, FALSE, nullptr};
    T_ETHERNET_vAddNetSource(&offer);
  }
}
