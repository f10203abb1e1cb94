/*
 * Opens the buzzer on demand, keeps it open while the pitch changes and closes it to stop; a
 * failed open is tried again at the next tone.
 */
#include "h_tone.h"

#include <unistd.h>

#include "hp_devices.h"
#include "l_options.h"

static int s_nHandle = -1;

// Descriptor 0 counts as a failed open: it is standard input.
static int s_nOpen(const char* device) {
  int fd = HP_DEV_nOpenBuzzer(device);
  if (fd == 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void H_TONE_vInit(void) {}

void H_TONE_vStartTone(F32 fFrequency) {
  if (s_nHandle < 0 && !opt_notone) {
    s_nHandle = s_nOpen("/dev/buzzer0");
    if (s_nHandle < 0) s_nHandle = s_nOpen("/dev/buzzer");
  }
  if (s_nHandle < 0) return;
  // Converting an out-of-range float is undefined, so large values are capped; zero, negative and
  // NaN frequencies stay 0.
  U32 u32Hz = 0;
  if (fFrequency >= 4294967295.0f)
    u32Hz = 0xFFFFFFFFu;
  else if (fFrequency > 0.0f)
    u32Hz = (U32)fFrequency;
  HP_DEV_bWriteBuzzer(s_nHandle, u32Hz);
}

void H_TONE_vStopTone(void) {
  if (s_nHandle < 0) return;
  HP_DEV_vCloseBuzzer(s_nHandle);
  s_nHandle = -1;
}
