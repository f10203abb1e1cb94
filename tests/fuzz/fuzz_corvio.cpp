// libFuzzer target of the autopilot link task's received bodies: the first byte chooses the
// message (registration, status report, extended status, motor initialisation, configuration
// list, software version, authentication, command, an encrypted Trailix, a status change, an
// operation status), the second whether it comes from the registered motor's address; the rest
// is the body, rebuilt with the map's descriptor and handed to the task's handler as the unit
// network would. The task's mail and every answer it composes are run too, and the mail it
// sends other tasks is taken. Nothing may read or write out of bounds.
#include <stdint.h>

#include <vector>

#include "corvio_fuzz.h"
#include "u_kxcrypt.h"

using namespace corvio_fuzz;

static void s_setUp(void)
{
  InitServices("fuzz-corvio");
  H_DATABASE_vInit();
  Start<false>();
  static const U8 key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  U_KXCRYPT_vSetDataKey(key);
  DrainAllMail();
  Register<false>();
  DrainAllMail();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool s_ready = (s_setUp(), true);
  (void)s_ready;
  static const GMSG_ID_TYPE ids[] = {GMSG_ID_CORVIO_REGISTER,    GMSG_ID_CORVIO_STATUS_REPORT,
                                     GMSG_ID_CORVIO_EXT_STATUS,  GMSG_ID_CRVO_MOTORINIT_ACK,
                                     GMSG_ID_CORVIO_CONFIG_LIST, GMSG_ID_CORVIO_SWUPDATE,
                                     GMSG_ID_CORVIO_AUTH,        GMSG_ID_CORVIO_COMMAND,
                                     GMSG_ID_CRVO_U_STORE_TRAILIX, GMSG_ID_CORVIO_STATUS_CHANGE,
                                     GMSG_ID_CORVIO_OPERATION_STATUS};
  if (size < 2) return 0;
  std::vector<U8> body(data + 2, data + size);
  Deliver<false>(ids[data[0] % (sizeof ids / sizeof ids[0])], data[1] & 1 ? kStranger : kMotor, 0, body);
  DrainAllMail();
  if (data[0] & 0x80) {
    T_CORVIO_vTick();
    DrainAllMail();
  }
  T_CORVIO_CALLS_Take();
  return 0;
}
