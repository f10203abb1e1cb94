// Least forms of the Ethernet task's calls that the NMEA 2000 sources and task 57 make.
#include "nmea2k_nbr.h"

#include <string.h>

#include "nmea2ksource.h"
#include "t_ethbcast.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// No network-source tabs yet: of an offer only what task 57 needs is kept, the gateway GPS
// (modelName 255 with a data id, not a remote GPS) going into its GPS table with the serial
// number the block's third line begins with.
LEAST_FORM void T_ETHERNET_vAddNetSource(const char* name, U32 modelName, U32 col3Val, U32 col4Val, U32, U32 eType,
                                         BOOLEAN, BOOLEAN, const char*)
{
  if (!name || modelName != 255 || col3Val == 0 || eType == 11) return;
  const size_t n = strnlen(name, NMEA2K_SOURCE_INFO_LEN);
  const char* first = (const char*)memchr(name, '\n', n);
  const char* second = first ? (const char*)memchr(first + 1, '\n', n - (size_t)(first + 1 - name)) : nullptr;
  if (!second) return;
  U32 serial = 0;
  for (const char* p = second + 1; p < name + n && *p >= '0' && *p <= '9'; p++) serial = serial * 10 + (U32)(*p - '0');
  T_ETHBCAST_vAddGPSinfo(name, serial, (U8)col4Val);
}

LEAST_FORM void T_ETHERNET_vHandleNMEA2kNetSourceStatus(BOOLEAN, U8) {}
