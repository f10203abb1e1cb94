// libFuzzer target of what the motor keeps in step with the unit: the input is a run of
// messages, each a selector byte (configuration item, configuration list, GPS fix, heading,
// circle pattern, screen-picture step), a length byte and that many body bytes, rebuilt with the
// message map's descriptor and handed to the autopilot task's handler as the unit network would,
// so that a picture transfer runs across messages. Pictures mailed to the card task are taken
// and freed. Nothing may read or write out of bounds, and nothing may be left allocated.
#include <stdint.h>

#include <vector>

#include "corvio_fuzz.h"
#include "t_corvio_config.h"
#include "t_corvio_int.h"
#include "t_mmc_nbr.h"
#include "u_convert.h"

using namespace corvio_fuzz;


static void s_setUpSync(void)
{
  InitServices("fuzz-corvio-sync");
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  Start<false>();
  Register<false>();
  DrainAllMail();
  T_CORVIO_pLink()->bNavEnabled = T_CORVIO_pLink()->bNavAllowed = TRUE;  // the pattern is heard
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool s_ready = (s_setUpSync(), true);
  (void)s_ready;
  static const GMSG_ID_TYPE ids[] = {GMSG_ID_CORVIO_CONFIG_ITEM, GMSG_ID_CORVIO_CONFIG_LIST, GMSG_ID_CRVO_GPS_DATA,
                                     GMSG_ID_CRVO_HDG_DATA,      GMSG_ID_CRVO_PATTERN_MODE,  GMSG_ID_CORVIO_SCREENSHOT};
  size_t at = 0;
  while (at + 2 <= size) {
    const GMSG_ID_TYPE id = ids[data[at] % (sizeof ids / sizeof ids[0])];
    const size_t n = data[at + 1] <= size - at - 2 ? data[at + 1] : size - at - 2;
    std::vector<U8> body(data + at + 2, data + at + 2 + n);
    at += 2 + n;
    Deliver<false>(id, kMotor, 0, body);
    DrainAllMail();
  }
  T_CORVIO_CONFIG_vResetForTest();  // an unfinished picture is not kept past the input
  T_CORVIO_CALLS_Take();
  return 0;
}
