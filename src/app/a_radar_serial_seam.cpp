// The accessory view's radar row names a chirp radar with its serial number: the radar server's
// answer, installed at start-up (a static registration, before the accessory task's first draw).
#include <string.h>

#include "u_acc_seam.h"
#include "u_radar_server_chirp.h"

namespace {

// The serial number's 16-byte text, cut to the caller's room with its terminator.
BOOLEAN s_radarSerial(char* pcSerial, U32 u32Size)
{
  U8 serial[16];
  if (u32Size == 0 || !U_RADAR_SERVER_CHIRP_bGetRadarInfo(serial)) return FALSE;
  const U32 n = u32Size - 1 < sizeof serial ? u32Size - 1 : (U32)sizeof serial;
  memcpy(pcSerial, serial, n);
  pcSerial[n] = 0;
  return TRUE;
}

[[maybe_unused]] const bool s_bInstalled = (U_ACC_SEAM_vSetRadarSerial(s_radarSerial), true);

}  // namespace
