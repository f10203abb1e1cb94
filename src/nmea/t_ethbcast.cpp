// Task 57: the gateway's datagrams checked and stored, the gateway GPS table and choice, fuel
// totals and trip fuel; the simulation table is in t_ethbcast_sim.cpp. Reaches the Ethernet
// task below it directly (readiness, the network-source offers).
#include "t_ethbcast.h"

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "hp_udp.h"
#include "l_bytes.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet_sources.h"
#include "nmea2k_seam.h"
#include "nmea2ksource.h"
#include "t_ethbcast_int.h"
#include "t_ethernet.h"
#include "t_startup.h"
#include "u_crc16.h"
#include "u_dataid.h"
#include "u_nmea_adaptor.h"

// Receives the gateway's datagrams, checks them and hands each value to the source lists and the
// store, while fuel items also feed the tank, rate and trip figures. The task waits for a run
// state, then either stays in the receive loop or steps the simulation on a timer. A table of GPS
// receivers is filled by offers, kept current by position items, and searched for the best
// receiver whenever one appears or goes silent. The receiver picked there drives the position
// passed to the adaptor. Trip sums live here as floats and are written to the database in tenths,
// once the stored totals have been added.
enum { SLOT_STALE_MS = 5000, GPS_STALE_MS = 5000, TRIP_LOAD_AFTER_MS = 30000, RECEIVE_BYTES = 1024, NO_GPS = ETHBCAST_MAX_GPS };

namespace {
// One listed receiver. The slot goes back to the Ethernet task with each change of availability;
// the serial ranks receivers when the kept choice is not available.
struct GPS_INFOMATION {
  char name[NMEA2K_SOURCE_INFO_LEN];
  U32 u32serial;
  U8 u8slot;
  U32 u32LastUpdate;
  BOOLEAN bAvail;
};
// A tank or engine of the fuel totals, known by its block.
struct FuelSlot {
  // An empty name marks a free slot.
  char name[NMEA2K_SOURCE_INFO_LEN];
  float fCapacity;  // tanks only
  float fValue;     // a tank's level fraction, an engine's fuel rate per hour
  U32 u32RefreshTick;
};
}  // namespace

static GPS_INFOMATION s_GPSinfo[ETHBCAST_MAX_GPS];
static volatile U8 s_u8GPSNum;
// An index into s_GPSinfo; NO_GPS is one past the last row, so it must be tested before it is used
// as an index.
static volatile U8 s_u8SelectedGPS = NO_GPS;
// The receiver in use now, which may be an automatic pick and so differ from the kept choice in
// the source lists.
static char s_pSelectedGPSName[NMEA2K_SOURCE_INFO_LEN];
// Holds this start value until the receiver in use sends its first DI_POSITION_1 and
// DI_POSITION_2.
ETHBCAST_POSITION g_sEthbcastPosition = {26.3041, 78.47445};

static FuelSlot s_tanks[2], s_engines[2];
static float s_fFuelUsedTrip, s_fDistanceTraveledTrip;
// A refresh tick of 0 means that no interval for the trip sums has begun.
static U32 s_u32FuelTripRefreshTick, s_u32TaskStart;
static BOOLEAN s_bDistanceLoaded, s_bFuelLoaded;

static int32_t s_s32BroadcastSocket = -1;

// ---- datagrams -------------------------------------------------------------------------------

BOOLEAN T_ETHBCAST_bCheckDatagram(const U8* d, U32 n, ETH_SINGLE_DATA_ITEM_PACKET* pPacket)
{
  // Every field sits at a fixed offset up to byte 95: any other length is not one datagram.
  if (!d || n != ETHBCAST_DATAGRAM_BYTES) return FALSE;
  // The tags are the first and the last four bytes.
  if (L_BYTES_u32GetLE(d) != ETHBCAST_START_TAG || L_BYTES_u32GetLE(d + n - 4) != ETHBCAST_END_TAG) return FALSE;
  U16 crc = 0;
  // The sum leaves out the start tag (4), the sum itself (2) and the end tag (4), hence n - 10:
  // for 96 bytes it covers the 86 from 6 to 91.
  U_CRC16_vCrc16(&crc, d + 6, (U16)(n - 10), TRUE);
  if (crc != L_BYTES_u16GetLE(d + 4) || d[8] != 1 || L_BYTES_u16GetLE(d + 6) != ETHBCAST_CRC_BYTES) return FALSE;
  // DI_MAX itself has to pass, because the gateway heartbeat carries it as its id.
  if (L_BYTES_u32GetLE(d + 24) > DI_MAX) return FALSE;
  if (d[11] >= NUMBER_OF_DATA_TYPES) return FALSE;  // a value of no type the unit knows
  // Filled after the last check, so a refused datagram leaves the packet untouched. Null asks for
  // the check alone.
  if (pPacket) {
    pPacket->crc = L_BYTES_u16GetLE(d + 4);
    pPacket->len = L_BYTES_u16GetLE(d + 6);
    pPacket->version = d[8];
    pPacket->packetType = d[9];
    pPacket->sourceType = d[10];
    pPacket->dataType = d[11];
    pPacket->ip = L_BYTES_u32GetLE(d + 12);
    pPacket->sequence = L_BYTES_u32GetLE(d + 16);
    pPacket->value = L_BYTES_u32GetLE(d + 20);
    pPacket->dataId = L_BYTES_u32GetLE(d + 24);
    // Copied as it came: the text may fill all 64 bytes without a NUL.
    memcpy(pPacket->sourceInfo, d + 28, NMEA2K_SOURCE_INFO_LEN);
  }
  return TRUE;
}

// ---- fuel ------------------------------------------------------------------------------------

// The slot holding the block, else the first empty one, which takes it: it gets the value and
// is refreshed; other slots not refreshed for 5 s are emptied. Null when no slot matched or was
// free.
static FuelSlot* s_refreshSlot(FuelSlot (&slots)[2], const char* block, float value, U32 now)
{
  FuelSlot* hit = nullptr;
  // Both slots are searched for the block before a free one is taken. In a single pass, a device
  // held in the second slot would be entered again in an empty first one.
  for (FuelSlot& s : slots)
    if (!hit && s.name[0] && NMEA2kSource_bSameBlock(s.name, block)) hit = &s;
  for (FuelSlot& s : slots)
    if (!hit && !s.name[0]) {
      NMEA2kSource_vCopyBlock(s.name, block);
      hit = &s;
    }
  for (FuelSlot& s : slots) {
    if (hit == &s) {
      s.fValue = value;
      s.u32RefreshTick = now;
    } else if (s.name[0] && now - s.u32RefreshTick > SLOT_STALE_MS) {
      s = FuelSlot{};
    }
  }
  return hit;
}

static void s_tankTotals(const char* block, float level, U32 now)
{
  const FuelSlot* hit = s_refreshSlot(s_tanks, block, level, now);
  float capacity = 0, weighted = 0;
  for (const FuelSlot& s : s_tanks)
    if (s.name[0]) {
      // Levels are weighted by size: 100 at 0.5 and 300 at 0.25 give 125 / 400 = 0.3125. A tank
      // whose capacity is not known yet adds nothing to either sum.
      capacity += s.fCapacity;
      weighted += s.fCapacity * s.fValue;
    }
  // Returns after the slots were aged; an item that found no slot publishes nothing.
  if (!hit) return;
  if (s_u32FuelTripRefreshTick == 0) s_u32FuelTripRefreshTick = now;
  // Without a known capacity the level has no value: 'FCTF' keeps what it held.
  if (capacity != 0) H_DATABASE_bUpdateValueFloat(FCC("FCTF"), weighted / capacity, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("FCTC"), capacity, P_NORMAL);
}

// Fills a slot that a level item has already opened; a capacity that comes earlier is dropped. The
// new figure reaches 'FCTC' with the next level.
static void s_tankCapacity(const char* block, float capacity)
{
  for (FuelSlot& s : s_tanks)
    if (s.name[0] && NMEA2kSource_bSameBlock(s.name, block)) s.fCapacity = capacity;
}

// The stored trip distance and fuel are added once, with the first computation more than 30 s
// after the task began (the settings files are read by then).
static void s_loadDistance(U32 now)
{
  U32 stored = 0;
  BOOLEAN valid = FALSE;
  if (s_bDistanceLoaded || now - s_u32TaskStart <= TRIP_LOAD_AFTER_MS) return;
  // An item not valid yet leaves the flag clear, so the next computation tries again.
  if (!H_DATABASE_bFetchU32(FCC("SFDT"), &stored, &valid, nullptr) || !valid) return;
  printf("===========Loading SFDT %f\n", stored * 0.1);
  // Added, not assigned, so the distance covered since the start is kept: a stored 1234 adds
  // 123.4.
  s_fDistanceTraveledTrip += stored * 0.1f;
  s_bDistanceLoaded = TRUE;
}

static void s_loadFuel(U32 now)
{
  if (s_bFuelLoaded) return;
  U32 stored = 0;
  BOOLEAN valid = FALSE;
  if (now - s_u32TaskStart > TRIP_LOAD_AFTER_MS && H_DATABASE_bFetchU32(FCC("SFUT"), &stored, &valid, nullptr) && valid) {
    printf("============Loading SFUT %u, u32Tick %u, start %u\n", (unsigned)stored, (unsigned)now, (unsigned)s_u32TaskStart);
    s_fFuelUsedTrip += stored * 0.1f;
    s_bFuelLoaded = TRUE;
  } else {
    printf("&&&&&&Loading SFUT %u, u32Tick %u, start %u\n", (unsigned)stored, (unsigned)now, (unsigned)s_u32TaskStart);
  }
}

// Tenths in a U32, as the settings keep them.
static U32 s_u32Tenths(float f)
{
  // Tenths are cut, not rounded: 12.34 gives 123. The negated test also sends NaN to 0, and the
  // cap avoids converting a number that does not fit a U32.
  const double d = (double)f * 10.0;
  if (!(d > 0)) return 0;
  return d >= 4294967295.0 ? 0xFFFFFFFFu : (U32)d;
}

static void s_fuelRate(const char* block, float rate, U32 now)
{
  // With both slots taken by other engines, the rate enters neither the total nor the trip.
  if (!s_refreshSlot(s_engines, block, rate, now)) return;
  float total = 0;
  for (const FuelSlot& s : s_engines)
    if (s.name[0]) total += s.fValue;
  printf("Get DI_FUEL_RATE%f\n", total);
  H_DATABASE_bUpdateValueFloat(FCC("FCFR"), total, P_NORMAL);
  // The first rate has no earlier moment to measure from; it just starts the interval.
  if (s_u32FuelTripRefreshTick == 0) {
    s_u32FuelTripRefreshTick = now;
    return;
  }
  // The interval runs from the last rate of either engine and is multiplied by the total of both,
  // so two engines reporting in turn do not count the same time twice.
  const U32 dt = now - s_u32FuelTripRefreshTick;
  // The factor is 1 / 3,600,000, the milliseconds in an hour: 36 per hour over 1000 ms adds 0.01.
  const float increment = total * 2.7777778e-7f * (float)dt;
  float sog = 0;
  H_DATABASE_bFetchFloat(FCC("ISOG"), &sog, nullptr, nullptr);
  s_loadDistance(now);
  if (sog > 0) s_fDistanceTraveledTrip += sog * 0.001f * (float)dt * 3.6f;
  s_loadFuel(now);
  s_fFuelUsedTrip += increment;
  // Held back until the stored total has been added; otherwise the small sum since the start would
  // overwrite it. The same holds for 'SFUT' below.
  if (s_bDistanceLoaded) H_DATABASE_bUpdateValueU32(FCC("SFDT"), s_u32Tenths(s_fDistanceTraveledTrip), P_NORMAL);
  if (s_bFuelLoaded) H_DATABASE_bUpdateValueU32(FCC("SFUT"), s_u32Tenths(s_fFuelUsedTrip), P_NORMAL);
  printf("Get Fuel Used - %f, Distance Traveled %f\n", s_fFuelUsedTrip, s_fDistanceTraveledTrip);
  s_u32FuelTripRefreshTick = now;
}

void T_ETHBCAST_vResetTripFuel(void)
{
  // Sums and database items are cleared together. The sums alone would be followed by a later load
  // of the old totals, the items alone by the next rate writing the old sums back.
  s_fFuelUsedTrip = 0;
  s_fDistanceTraveledTrip = 0;
  H_DATABASE_bUpdateValueU32(FCC("SFUT"), 0, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SFDT"), 0, P_NORMAL);
}

// ---- the gateway GPS table -------------------------------------------------------------------

void T_ETHBCAST_vAddGPSinfo(const char* name, U32 u32Serial, U8 u8Slot)
{
  // The table holds ten; a further receiver is not listed, nor one listed already (an offer
  // may be announced again).
  if (!name || s_u8GPSNum >= ETHBCAST_MAX_GPS) return;
  for (U8 i = 0; i < s_u8GPSNum; i++)
    if (NMEA2kSource_bSameBlock(s_GPSinfo[i].name, name)) return;
  GPS_INFOMATION& g = s_GPSinfo[s_u8GPSNum];
  NMEA2kSource_vCopyBlock(g.name, name);
  g.u32serial = u32Serial;
  g.u8slot = u8Slot;
  g.bAvail = TRUE;
  g.u32LastUpdate = NMEA2K_u32Now();
  // Raised last, so that a loop bounded by the count does not reach a row still being filled.
  s_u8GPSNum = (U8)(s_u8GPSNum + 1);
}

void T_ETHBCAST_vSwtichGPS(void)
{
  const U8 n = s_u8GPSNum;
  if (n == 0) return;
  U8 found = NO_GPS;
  for (U8 i = 0; i < n && i < ETHBCAST_MAX_GPS; i++) {
    const GPS_INFOMATION& g = s_GPSinfo[i];
    if (!g.bAvail) continue;
    // The kept choice wins at once, whatever its serial, as long as it is available and the
    // adaptor is set to an NMEA 2000 GPS.
    if (NMEA2kSource_bIsSelectedNMEA2kGPS(DI_POSITION_1, g.name) && U_NMEA_Adaptor_bNMEA2kGPSSelected()) {
      found = i;
      break;
    }
    // Otherwise the highest serial wins, and the earlier row on a tie: serials 5, 9, 9 pick index
    // 1. NO_GPS is tested first, since it is no valid row.
    if (found == NO_GPS || g.u32serial > s_GPSinfo[found].u32serial) found = i;
  }
  // With no receiver available the last one stays selected, and an unchanged pick does no further
  // work.
  if (found == NO_GPS || found == s_u8SelectedGPS) return;
  s_u8SelectedGPS = found;
  NMEA2kSource_vCopyBlock(s_pSelectedGPSName, s_GPSinfo[found].name);
  // Gives the receiver instance 1 in the source list, without which its values would not be
  // stored.
  NMEA2kSource_vSelectNMEA2kGPS(s_pSelectedGPSName, FALSE);
}

BOOLEAN T_ETHBCAST_bFetctNMEA2kPosition(float* pfLat, float* pfLon)
{
  if (!NMEA2kSource_bGPSAvailable()) return FALSE;
  if (pfLat) *pfLat = (float)g_sEthbcastPosition.lat;
  if (pfLon) *pfLon = (float)g_sEthbcastPosition.lon;
  return TRUE;
}

void T_ETHBCAST_vRestoreDefault(void)
{
  // The rows keep their contents, but a count of 0 puts them out of reach until
  // T_ETHBCAST_vAddGPSinfo writes them anew.
  s_u8GPSNum = 0;
  s_u8SelectedGPS = NO_GPS;
  memset(s_pSelectedGPSName, 0, sizeof s_pSelectedGPSName);
}

U32 T_ETHBCAST_u32GPSCount(void) { return s_u8GPSNum; }
U32 T_ETHBCAST_u32SelectedGPS(void) { return s_u8SelectedGPS; }

// The chosen NMEA 2000 GPS drives the position path: 'SGPP' follows its availability.
static void s_gpsSourceItem(const char* name, U32 id)
{
  if (NMEA2kSource_bIsSelectedNMEA2kGPS(DI_POSITION_1, name) && U_NMEA_Adaptor_bNMEA2kGPSSelected())
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), id, P_NORMAL);
}

// Runs for DI_POSITION_1 items, so a silent receiver is noticed when some source sends a position.
static void s_gpsHeard(const char* block, U32 now)
{
  for (U8 i = 0; i < s_u8GPSNum && i < ETHBCAST_MAX_GPS; i++) {
    GPS_INFOMATION& g = s_GPSinfo[i];
    if (!NMEA2kSource_bSameBlock(g.name, block)) continue;
    g.u32LastUpdate = now;
    // The calls below are for a receiver coming back; one that was available has just its time
    // renewed.
    if (g.bAvail) continue;
    g.bAvail = TRUE;
    T_ETHERNET_vHandleNMEA2kNetSourceStatus(TRUE, g.u8slot);
    s_gpsSourceItem(g.name, 11);  // ID_NMEA2K_GPS
    T_ETHBCAST_vSwtichGPS();
  }
  // Follows the renewal above, so the receiver just heard cannot be dropped. An age of 5000
  // passes, 5001 does not.
  for (U8 i = 0; i < s_u8GPSNum && i < ETHBCAST_MAX_GPS; i++) {
    GPS_INFOMATION& g = s_GPSinfo[i];
    if (!g.bAvail || now - g.u32LastUpdate <= GPS_STALE_MS) continue;
    // Cleared before T_ETHBCAST_vSwtichGPS runs, or the silent receiver could be picked again.
    g.bAvail = FALSE;
    T_ETHERNET_vHandleNMEA2kNetSourceStatus(FALSE, g.u8slot);
    s_gpsSourceItem(g.name, 14);  // ID_AUTO_SELECT
    T_ETHBCAST_vSwtichGPS();
  }
}

// ---- one datagram ----------------------------------------------------------------------------

static void s_value(const ETH_SINGLE_DATA_ITEM_PACKET& p)
{
  // Preset because a failed save leaves both untouched; selected at 0 then makes
  // NMEA2kSource_bUpdateData store nothing.
  U32 position = 0;
  U8 selected = 0;
  // A new gateway GPS is chosen only after it was added (its list has no "None" to follow):
  // its selection is read again so that its first value is kept too.
  if (NMEA2kSource_bSaveSource(p.dataId, p.sourceInfo, &position, &selected) && selected == 0 &&
      NMEA2kSource_u32GetSourceType(p.dataId) == e_NMEA2kSourceGPS)
    NMEA2kSource_bSaveSource(p.dataId, p.sourceInfo, &position, &selected);
  NMEA2kSource_bUpdateData(position, selected, p.dataId, (DATA_TYPE)p.dataType, p.value);
}

BOOLEAN T_ETHBCAST_bHandleDatagram(const U8* pu8Data, U32 u32Length)
{
  ETH_SINGLE_DATA_ITEM_PACKET p;
  if (!T_ETHBCAST_bCheckDatagram(pu8Data, u32Length, &p)) return FALSE;
  // A heartbeat ends here and so does not count as arriving data.
  if (NMEA2kSource_bCheckNMEA2KGateway(p.dataId, p.value, p.sourceInfo)) return TRUE;
  const U32 now = NMEA2K_u32Now();
  DB_DATA_TYPE v;
  // The raw bits are read through the union as a float; that reading is used just for the fuel and
  // position ids.
  v.RawData = p.value;
  // Fuel figures that are not a number of litres would stay in the trip sums for good.
  const BOOLEAN bFuelFigure = isfinite(v.fVal) && v.fVal >= 0;
  // Tank levels and capacities end in the fuel totals and are not saved as sources, while a fuel
  // rate takes both ways.
  if (p.dataId == DI_TOTAL_FUEL_LEVEL) {
    if (bFuelFigure) s_tankTotals(p.sourceInfo, v.fVal, now);
  } else if (p.dataId == DI_TOTAL_FUEL_CAPACITY) {
    if (bFuelFigure) s_tankCapacity(p.sourceInfo, v.fVal);
  } else {
    if (p.dataId == DI_FUEL_RATE_GAL_PER_HR && bFuelFigure) s_fuelRate(p.sourceInfo, v.fVal, now);
    s_value(p);
  }
  // Values of the receiver in use go to the adaptor as well as to the store; other receivers do
  // not reach the position path.
  if (s_pSelectedGPSName[0] && NMEA2kSource_bSameBlock(p.sourceInfo, s_pSelectedGPSName)) {
    if (p.dataId == DI_POSITION_1) g_sEthbcastPosition.lat = v.fVal;
    if (p.dataId == DI_POSITION_2) g_sEthbcastPosition.lon = v.fVal;
    U_NMEA_Adaptor_vDataAdapt(FALSE, p.dataId, 0, &p.value, (DATA_TYPE)p.dataType, p.sourceInfo);
  }
  // Comes after the heartbeat return, so it marks real data items, including those no list keeps.
  NMEA2kSource_bDataRefresh(now);
  if (p.dataId == DI_POSITION_1) s_gpsHeard(p.sourceInfo, now);
  return TRUE;
}

// ---- sending ---------------------------------------------------------------------------------

BOOLEAN T_ETHBCAST_bBroadcastData(void* pData, U32 u32Length, U16 u16Port)
{
  // The socket is -1 before the address is ready and between two rounds of s_receive, so sending
  // is refused then.
  if (!pData || u32Length == 0 || s_s32BroadcastSocket < 0) return FALSE;
  return HP_UDP_bSend(s_s32BroadcastSocket, 0xFFFFFFFFu, u16Port, (const uint8_t*)pData, u32Length) ? TRUE : FALSE;
}

BOOLEAN T_ETHERNET_bBroadcastSingleDataItem(U32, U32, void*, U32, const char*) { return FALSE; }

// ---- the task --------------------------------------------------------------------------------

static BOOLEAN s_bRunning(U32 state)
{
  return state == STATE_NORMAL_RUN || state == STATE_UPDATING_CODE || state == STATE_SIMULATION ||
         state == STATE_POINT_OF_SALE;
}

static U32 s_waitForRunState(void)
{
  for (;;) {
    U32 state = 0;
    BOOLEAN valid = FALSE;
    if (H_DATABASE_bFetchU32(FCC("CCST"), &state, &valid, nullptr) && valid && s_bRunning(state)) return state;
    L_CLOCK_Sleep(500);
  }
}

static void s_waitForAddress(void)
{
  while (!T_ETHERNET_bIsAddressReady()) L_CLOCK_Sleep(500);
  L_CLOCK_Sleep(500);
  // Asked again because the address may have gone during the pause; the socket then stays closed
  // until the next round.
  if (T_ETHERNET_bIsAddressReady() && s_s32BroadcastSocket < 0) s_s32BroadcastSocket = HP_UDP_s32Open(0, 0);
}

static void s_receive(void)
{
  // Never returns. Each round opens the sockets, reads until an error, closes them and starts
  // over.
  for (;;) {
    // Fuel slots start empty each round, while the trip sums carry on.
    s_tanks[0] = s_tanks[1] = FuelSlot{};
    s_engines[0] = s_engines[1] = FuelSlot{};
    s_waitForAddress();
    const int32_t s = HP_UDP_s32Open(0, ETHBCAST_PORT);
    // Larger than a datagram, so one that is too long shows its length and is refused, not cut to
    // fit.
    static U8 buffer[RECEIVE_BYTES];
    // A socket that failed to open skips the reading and goes straight to the clean-up and the
    // pause.
    int32_t n = s < 0 ? -1 : 0;
    while (n >= 0) {
      n = HP_UDP_s32Receive(s, buffer, sizeof buffer, nullptr, nullptr, 1000);
      if (n > 0) T_ETHBCAST_bHandleDatagram(buffer, (U32)n);
    }
    log_me("wrong packet got:%d\r\n", (int)n);
    if (s >= 0) HP_UDP_vClose(s);
    if (s_s32BroadcastSocket >= 0) HP_UDP_vClose(s_s32BroadcastSocket);
    // Reset so that T_ETHBCAST_bBroadcastData refuses and s_waitForAddress opens a new socket.
    s_s32BroadcastSocket = -1;
    // Keeps a lasting failure from turning the loop into a busy one.
    L_CLOCK_Sleep(500);
  }
}

void T_ETHBCAST_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  TIMER_INFO* timer = L_TIMER_Allocate();
  g_sEthbcastPosition = {26.3041, 78.47445};
  // Read once: a later change between normal run and simulation is not followed by this task.
  const U32 state = s_waitForRunState();
  const BOOLEAN bSimulate = state == STATE_SIMULATION || state == STATE_POINT_OF_SALE;
  // Set before the first item is handled, because NMEA2kSource_bSaveSource reads it to decide
  // whether a GPS is offered.
  H_DATABASE_bUpdateValueBoolean(FCC("CSIM"), bSimulate, P_NORMAL);
  // Taken after the wait, so the 30 s before the trip totals are loaded count from the run state.
  s_u32TaskStart = NMEA2K_u32Now();
  H_DATABASE_bUpdateValueFloat(FCC("FCTC"), 0.0f, P_NORMAL);
  // s_receive does not come back, so the timer loop below belongs to the simulation states alone.
  if (!bSimulate) s_receive();
  if (timer) L_TIMER_Start(timer, 100, 100, SEMA_SIMULATION_TIMER);
  for (;;) {
    L_SEMA_Wait(SEMA_SIMULATION_TIMER);
    T_ETHBCAST_vSimulationStep();
  }
}

// The start tick is a parameter so that a test can place itself on either side of the 30 s load
// delay without waiting.
void T_ETHBCAST_vResetForTest(U32 u32TaskStart)
{
  T_ETHBCAST_vRestoreDefault();
  memset(s_GPSinfo, 0, sizeof s_GPSinfo);
  s_tanks[0] = s_tanks[1] = FuelSlot{};
  s_engines[0] = s_engines[1] = FuelSlot{};
  s_fFuelUsedTrip = s_fDistanceTraveledTrip = 0;
  s_u32FuelTripRefreshTick = 0;
  s_u32TaskStart = u32TaskStart;
  s_bDistanceLoaded = s_bFuelLoaded = FALSE;
  g_sEthbcastPosition = {26.3041, 78.47445};
  T_SIMULATION_vClearIDMAP();
}
