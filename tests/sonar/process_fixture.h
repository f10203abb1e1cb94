// Synthetic sonar returns for the processing tests: a ping of pseudo-random noise with one flat
// bottom echo, held in buffers laid out as the ping task lends them (raw then gained).
#pragma once

#include <string.h>

#include <vector>

#include "h_database.h"
#include "h_ping.h"
#include "l_timer.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "s_bottom.h"
#include "sonar_fixture.h"
#include "t_n_process.h"
#include "u_convert.h"

namespace process_test {

struct SyntheticPing {
  std::vector<U8> buffer = std::vector<U8>(2 * PING_SAMPLE_BUFFER_BYTES, 0);
  PING_DESCRIPTOR d = {};
  SyntheticPing()
  {
    d.pu8RawSonarData = buffer.data();
    d.pu8TvgdData = buffer.data() + PING_SAMPLE_BUFFER_BYTES;
    d.u32SamplePeriodMicroSeconds = 26;
    d.u8TransmitCycles = 8;
    d.bIsLocal = TRUE;
    d.u32PPIPositionInfo = PPI_NOT_A_SWEEP_PING;
  }
};

inline float MetresPerSample(U32 period = 26) { return (float)period * (float)g_u32SpeedOfSoundInWater * 0.0000005f; }
inline U32 SampleOfDepth(float metres, U32 period = 26) { return (U32)(metres / MetresPerSample(period) + 0.5f); }

// Noise uniform in 0..noise, an echo of `level` over `length` samples from the bottom sample;
// the same bytes go to the raw and the gained buffer (callers that run the gain overwrite the
// gained one).
inline void Fill(SyntheticPing& p, U32 n, U32 bottomSample, U8 noise, U8 level = 220, U32 length = 40, U32 seed = 1)
{
  p.d.u32NumberOfSamples = n;
  U32 x = seed * 2654435761u + 12345;
  for (U32 i = 0; i < n; i++) {
    x = x * 1103515245u + 12345u;
    U8 v = noise ? (U8)((x >> 16) % (noise + 1u)) : 0;
    if (i >= bottomSample && i < bottomSample + length) v = level;
    p.d.pu8RawSonarData[i] = v;
    p.d.pu8TvgdData[i] = v;
  }
}

// What the processing task needs before it starts: the unit's conversions, its mailbox and the
// ping descriptor pool's queue it returns descriptors to.
inline void DefineProcessTaskPlumbing()
{
  sonar_test::InitOnce();
  U_CONVERT_vInitialiseConversionUtility();
  L_MBOX_DefineSema(M_PROCESS, SEMA_MBOX_PROCESS);
  L_QUEUE_Define(Q_PING, sizeof(PING_DESCRIPTOR*), PING_DESCRIPTORS, nullptr, 0);
}

// Starts the processing task and waits until it has registered its settings ('SDDS' is the last
// item it writes); false when it did not within two seconds.
inline bool StartProcessTask()
{
  lsvc_test::StartTask(PROCESSTASK, T_N_PROCESS_vMain);
  for (int i = 0; i < 400; i++) {
    if (H_DATABASE_bFetchU32(FCC("SDDS"), nullptr, nullptr, nullptr)) return true;
    L_CLOCK_Sleep(5);
  }
  return false;
}

}  // namespace process_test
