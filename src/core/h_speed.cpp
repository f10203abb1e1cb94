// Paddle-wheel pulses to speed through the water.
#include "h_speed.h"

#include <unistd.h>

#include "h_tick.h"
#include "hp_devices.h"
#include "l_utils.h"
#include "u_convert.h"
#include "u_shutdown.h"

#define PADDLEWHEEL_DEVICE "/dev/paddlewheel"

// Knots per 10 Hz of pulse rate, by 10 Hz band of the rate (the last band from 100 Hz up).
static const float SpeedConvFactor[11] = {2.2063894f, 2.0027227f, 1.7651114f, 1.6293337f,
                                          1.7007420f, 1.8330004f, 1.8669449f, 1.8669449f,
                                          1.9008893f, 1.9348012f, 1.9188033f};
// Highest index of SpeedConvFactor; faster rates share its factor.
static const int LAST_BAND = 10;
static const double MAX_PLAUSIBLE_SPEED = 50.0;

static int s_nPulseFd = -1;
static BOOLEAN s_bHaveCount = FALSE;
static U32 s_u32LastCount = 0;

static BOOLEAN s_bStarted = FALSE;
static U32 s_u32LastMs = 0;
static BOOLEAN s_bFound = FALSE;
static U32 (*s_pfnNowMs)(void) = NULL;

static U32 s_u32NowMs(void) { return s_pfnNowMs ? s_pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

void DD_SPEED_vInit(void) {
  s_nPulseFd = HP_DEV_nOpenPulseCounter(PADDLEWHEEL_DEVICE);
  s_bHaveCount = FALSE;
  if (s_nPulseFd < 0) {
    ERROR_error(__FILE__, __LINE__, "DD_SPEED_vInit open?");
    U_RESET_vReset(FALSE, FALSE);
  }
}

U32 DD_SPEED_u32GetPulses(void) {
  U32 u32Count = 0;
  // A failed read leaves the baseline alone, so its pulses turn up in the next good reading.
  if (!HP_DEV_bReadPulseCount(s_nPulseFd, &u32Count)) return 0;
  // Unsigned subtraction carries over the wrap: from 0xFFFFFFFE to 3 is 5 pulses.
  U32 u32Pulses = s_bHaveCount ? u32Count - s_u32LastCount : 0;  // the count wraps at 2^32
  s_u32LastCount = u32Count;
  s_bHaveCount = TRUE;
  return u32Pulses;
}

void H_SPEED_vInit(void) { DD_SPEED_vInit(); }

static double s_dKnotsFromRate(double dHz) {
  // Uses the whole hertz: 1..10 fall in band 0, 11..20 in band 1, and 101 upwards in band 10. At
  // 55 Hz the band is 5, giving 55 x 1.8330004 x 0.1, about 10.08 knots.
  int band = ((int)dHz - 1) / 10;
  if (band > LAST_BAND) band = LAST_BAND;
  if (band < 0) band = 0;
  return dHz * (double)SpeedConvFactor[band] * 0.1;
}

BOOLEAN H_SPEED_bGetSpeed(F32* pfData) {
  U32 now = s_u32NowMs();
  // The first call leaves *pfData unwritten, as there is no interval yet to compute a rate from.
  if (!s_bStarted) {
    s_bStarted = TRUE;
    s_u32LastMs = now;
    DD_SPEED_u32GetPulses();  // baseline
    return s_bFound;
  }
  U32 t = H_TICK_u32ElapsedTime(s_u32LastMs, now);
  // Returning here also avoids a division by zero below.
  if (t == 0) return FALSE;  // the pulses stay counted for the next call
  s_u32LastMs = now;
  U32 pulses = DD_SPEED_u32GetPulses();
  if (pulses == 0) {
    *pfData = 0.0f;
    return s_bFound;
  }
  // Milliseconds become seconds: 20 pulses in 500 ms are 40 Hz.
  double dHz = (double)pulses / ((double)t * 0.001);
  double dSpeed = dConvertToInternal(s_dKnotsFromRate(dHz), D_SPEED, U_KNOTS);
  *pfData = (F32)dSpeed;
  // An implausible speed is still written to *pfData; only the result tells the caller, and it
  // holds through later calls without pulses.
  s_bFound = dSpeed <= MAX_PLAUSIBLE_SPEED ? TRUE : FALSE;
  return s_bFound;
}

void H_SPEED_vSetClockForTest(U32 (*pfnNowMs)(void)) { s_pfnNowMs = pfnNowMs; }

void H_SPEED_vResetForTest(void) {
  // An injected test clock stays in place.
  if (s_nPulseFd >= 0) close(s_nPulseFd);
  s_nPulseFd = -1;
  s_bHaveCount = FALSE;
  s_bStarted = FALSE;
  s_bFound = FALSE;
}
