#include "l_options.h"

#include <cstring>

BOOLEAN task_disabled[NUM_TASKS];
U64 quit_seconds;
U32 debug_seconds;
U64 opt_sleeper = 1000;
U32 opt_fakekey = 0xFFFFFFFFu;
BOOLEAN opt_fake_transducer;
BOOLEAN opt_nolog;
BOOLEAN opt_noadc;
BOOLEAN opt_fsync;
BOOLEAN opt_nodisclaimer;
BOOLEAN opt_notone;
volatile BOOLEAN bStartupTaskInitialized;
const char model_string[] = "ORNAX7_CHIRP_GPS_ETH";

void L_OPTIONS_vReset(void)
{
  memset(task_disabled, 0, sizeof task_disabled);
  quit_seconds = 0;
  debug_seconds = 0;
  opt_sleeper = 1000;
  opt_fakekey = 0xFFFFFFFFu;
  opt_fake_transducer = FALSE;
  opt_nolog = FALSE;
  opt_noadc = FALSE;
  opt_fsync = FALSE;
  opt_nodisclaimer = FALSE;
  opt_notone = FALSE;
  bStartupTaskInitialized = FALSE;
}
