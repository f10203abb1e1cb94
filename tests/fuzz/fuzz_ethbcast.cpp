// libFuzzer target of task 57's reader of the gateway's datagrams: any bytes as one received
// datagram. With bit 0 of the first byte set the rest is made a well-formed datagram first (tags,
// length, version and CRC put right, the data id brought into range), so that the handling of
// values, sources, fuel and the GPS table is reached as well as the checks. The clock moves by
// the second byte's value in seconds, so that slots, GPS receivers and values age. Nothing may
// read or write out of bounds, and the lists and the store stay within their bounds.
#include <string.h>

#include <vector>

#include "datamgr.h"
#include "fuzz_support.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "nmea2k_seam.h"
#include "nmea2ksource.h"
#include "t_ethbcast.h"
#include "t_ethernet_calls.h"
#include "temp_dir.h"
#include "u_convert.h"
#include "u_crc16.h"

static U32 s_now = 1000;
static U32 s_clock(void) { return s_now; }
static U32 s_runs;

// The Ethernet task's calls into the gateway GPS table, as the unit installs them: a new
// gateway GPS goes through the Ethernet task's source list into the table.
static T_ETHERNET_CALLS s_ethernetCalls;

static void s_setUpGateway(void)
{
  fuzz_support::InitServices();
  HP_SetRoot(test_support::MakeTempDir("fuzz-ethbcast").c_str());
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  NMEA2K_vSetClockForTest(s_clock);
  s_ethernetCalls.pfnSelectNMEA2kGPS = NMEA2kSource_vSelectNMEA2kGPS;
  s_ethernetCalls.pfnAddGatewayGPS = T_ETHBCAST_vAddGPSinfo;
  s_ethernetCalls.pfnSwitchGatewayGPS = T_ETHBCAST_vSwtichGPS;
  s_ethernetCalls.pfnRestoreGatewayGPS = T_ETHBCAST_vRestoreDefault;
  T_ETHERNET_vSetCalls(&s_ethernetCalls);
  NMEA2kSource_bInit();
  T_ETHBCAST_vResetForTest(s_now);
}

static void s_makeWellFormed(std::vector<U8>& d)
{
  d.resize(ETHBCAST_DATAGRAM_BYTES);
  auto put32 = [&](size_t at, U32 v) {
    for (int i = 0; i < 4; i++) d[at + i] = (U8)(v >> (8 * i));
  };
  put32(0, ETHBCAST_START_TAG);
  d[6] = ETHBCAST_CRC_BYTES;
  d[7] = 0;
  d[8] = 1;
  const U32 id = (U32)(d[24] | d[25] << 8) % (DI_MAX + 1);
  put32(24, id);
  put32(92, ETHBCAST_END_TAG);
  U16 crc = 0;
  U_CRC16_vCrc16(&crc, d.data() + 6, ETHBCAST_CRC_BYTES, TRUE);
  d[4] = (U8)crc;
  d[5] = (U8)(crc >> 8);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = (s_setUpGateway(), true);
  (void)ready;
  if (size < 2) return 0;
  s_now += (U32)data[1] * 1000;
  std::vector<U8> d(data + 2, data + size);
  if (data[0] & 1) s_makeWellFormed(d);
  T_ETHBCAST_bHandleDatagram(d.data(), (U32)d.size());
  NMEA2kSource_bDataRefresh(0);
  for (U32 k = 0; k < NMEA2K_SOURCE_KINDS; k++)
    if (NMEA2kSource_u32GetSourceCount(k) > NMEA2K_MAX_SOURCES) __builtin_trap();
  if (T_ETHBCAST_u32GPSCount() > ETHBCAST_MAX_GPS) __builtin_trap();
  // Start afresh now and then, so that the store does not hold every value ever made.
  if (++s_runs % 4096 == 0) {
    NMEA2kSource_vRemoveAllSouceList();
    DataMgr_vRemoveAllData();
    NMEA2kSource_bInit();
    T_ETHBCAST_vResetForTest(s_now);
  }
  // The settings notifications no task reads.
  for (MBOX m = 1; m <= NUM_MBOXES; m++)
    while (RTXCMSG* mail = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(mail);
  return 0;
}
