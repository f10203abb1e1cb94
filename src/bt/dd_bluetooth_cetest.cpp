// Radio test: the radio transmits or receives continuously for certification, through the
// test scripts of the unit's software image. The driver keeps no test state: a second start
// runs the scripts again.
#include <stddef.h>

#include "dd_bluetooth_int.h"
#include "hp_path.h"

#define DD_BT_CE_SCRIPT(name) "/usr/korvel/sbin/" name

// A script under /bin/sh in a child the driver does not wait for: its pid, or negative.
static int s_start(const char* const argv[])
{
  return HP_RunProgram(argv, false, nullptr);
}

int DD_Bluetooth_vRunContinuousTxTest(const char* power, const char* modulation, const char* pattern,
                                      const char* channel)
{
  DD_BT_vLog("Running CE Test Setup...\n\n");
  static const char* const setup[] = {"/bin/sh", DD_BT_CE_SCRIPT("SetupCETest.sh"), nullptr};
  const int pid = s_start(setup);
  if (pid < 0) {
    DD_BT_vLog("Running CE Test Setup...failure...\n\n");
    return pid;
  }
  DD_BT_vLog("Running CE Test...\n\n");
  const char* const run[] = {"/bin/sh", DD_BT_CE_SCRIPT("RunCETest.sh"), modulation, pattern, channel, power, nullptr};
  return s_start(run);
}

int DD_Bluetooth_vRunContinuousRxTest(void)
{
  DD_BT_vLog("Running CE Test...\n\n");
  static const char* const run[] = {"/bin/sh", DD_BT_CE_SCRIPT("RunCERxTest.sh"), "0x00", nullptr};
  return s_start(run);
}

int DD_Bluetooth_vStopContinuousTxTest(void)
{
  static const char* const stop[] = {"/bin/sh", DD_BT_CE_SCRIPT("StopCETest.sh"), nullptr};
  return s_start(stop);
}
