// Sonar coprocessor device: firmware download, transmit orders, return blocks, analogue inputs.
#include "h_coproc.h"

#include <stdio.h>
#include <unistd.h>

#include "h_cache.h"
#include "h_database.h"
#include "h_tick.h"
#include "hp_sonar.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "l_options.h"
#include "l_utils.h"
#include "s_bottom.h"
#include "s_coproc.h"
#include "u_shutdown.h"

static const U32 ADC_PERIOD_MS = 500;
static const U32 ADC_TIME_OUT = 4000;
static const int NUM_ADC = 3;
static const char* const s_adcDevices[NUM_ADC] = {"/dev/ainput0", "/dev/ainput1", "/dev/ainput2"};

U8* gpu8NonCachedDataBlock;

static int s_iDigitalSonarFileHandle;
static int s_aiAdcFileHandles[NUM_ADC];
static U32 s_u32SampleSize;
static U16 s_u16NoiseSampleSize;
static U32 s_u32LastAdcTime;
static U16 s_au16Adc[NUM_ADC];  // battery, external temperature, transducer temperature

static void s_downloadFirmware(int fd)
{
  ssize_t n = HP_SONAR_nWrite(fd, au8SonarCoprocessorFwUpdateImage, SONAR_FW_IMAGE_BYTES);
  if (n == SONAR_FW_IMAGE_BYTES) printf("Downloaded to Blackfin all %d bytes\n", SONAR_FW_IMAGE_BYTES);
  else printf("Downloaded to Blackfin %d of %d bytes only\n", (int)n, SONAR_FW_IMAGE_BYTES);
  fflush(stdout);
}

static void s_openDataDevice(void)
{
  int fd = HP_SONAR_nOpen("/dev/sonar1");
  if (fd <= 0) {
    ERROR_error(__FILE__, __LINE__, "No bfin coprocessor device present\n");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_downloadFirmware(fd);
  HP_SONAR_vClose(fd);
  s_iDigitalSonarFileHandle = HP_SONAR_nOpen("/dev/sonar2");
}

static void s_openAdcInputs(void)
{
  for (int i = 0; i < NUM_ADC; ++i)
    if (s_aiAdcFileHandles[i] < 1) s_aiAdcFileHandles[i] = HP_SONAR_nOpenAdc(s_adcDevices[i]);
  for (int i = 0; i < NUM_ADC; ++i) {
    if (s_aiAdcFileHandles[i] >= 1) continue;
    log_me("%s(): Could not open adc input dev files, disabling adc input\n", "H_COPROC_vInitialize");
    opt_noadc = TRUE;
  }
}

// The host's stand-in processor times its echoes with the speed the unit converts with.
static unsigned s_speedOfSoundMps(void) { return g_u32SpeedOfSoundInWater; }

void H_COPROC_vInitialize(void)
{
  HP_SONAR_vRegisterSpeedOfSound(s_speedOfSoundMps);
  L_MUTEX_LockWait(RES_COPROC_INIT);
  if (!gpu8NonCachedDataBlock) gpu8NonCachedDataBlock = (U8*)H_MMU_pu32AllocateNonCachedArea(COPROC_TRANSFER_BYTES);
  if (s_iDigitalSonarFileHandle <= 0) s_openDataDevice();
  s_openAdcInputs();
  L_MUTEX_Unlock(RES_COPROC_INIT);
}

void H_COPROC_vLoadBlackfin(void)
{
  int fd = HP_SONAR_nOpen("/dev/sonar1");
  if (fd <= 0) return;
  s_downloadFirmware(fd);
  HP_SONAR_vClose(fd);
}

// The next block's size: header, echo, the largest noise count seen since start and the
// largest sample count of this order. It never exceeds the transfer buffer, whatever the
// order asks for: a larger read would run past it.
static void s_noteReceiveSize(const U8* pau8Order)
{
  U32 n = pau8Order[MTX_COUNT];
  if (n > MULTI_TX_SEQUENCES) n = MULTI_TX_SEQUENCES;
  U32 samples = 0;
  U16 noise = s_u16NoiseSampleSize;
  for (U32 i = 0; i < n; ++i) {
    const U8* seq = pau8Order + i * TX_SEQUENCE_BYTES;
    U32 s = L_BYTES_u32GetLE(seq + TXS_SAMPLES);
    U16 z = L_BYTES_u16GetLE(seq + TXS_NOISE);
    if (s > samples) samples = s;
    if (z > noise) noise = z;
  }
  s_u16NoiseSampleSize = noise;
  U64 size = (U64)COPROC_BLOCK_DATA_OFFSET + samples + noise;
  s_u32SampleSize = size > COPROC_TRANSFER_BYTES ? (U32)COPROC_TRANSFER_BYTES : (U32)size;
}

// The analogue inputs are read on every receive, also when no block came back (no coprocessor,
// or one that does not answer): the battery and temperature tasks and the low-voltage power-off
// depend on them. The read is limited to one every ADC_PERIOD_MS.
S32 H_COPROC_s32Transfer(U8* pau8Data, U32, COPROC_DATA_DIRECTION eDirection)
{
  if (eDirection == RECEIVE_FROM_COPROC) H_COPROC_vReadAdcInputs();
  if (s_iDigitalSonarFileHandle <= 0 || !pau8Data) return -1;
  if (eDirection == SEND_TO_COPROC) {
    if (pau8Data[MTX_COUNT] != 0) s_noteReceiveSize(pau8Data);
    HP_SONAR_nWrite(s_iDigitalSonarFileHandle, pau8Data, MULTI_TX_BYTES);
    return -1;
  }
  if (eDirection != RECEIVE_FROM_COPROC) return -1;
  return (S32)HP_SONAR_nRead(s_iDigitalSonarFileHandle, pau8Data, s_u32SampleSize);
}

BOOLEAN H_COPROC_bCoprocessorReady(void) { return s_iDigitalSonarFileHandle > 0; }

void H_COPROC_vReadAdcInputs(void)
{
  U32 now = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  if (opt_noadc) return;
  if (s_u32LastAdcTime != 0 && H_TICK_u32ElapsedTime(s_u32LastAdcTime, now) < ADC_PERIOD_MS) return;
  for (int i = 0; i < NUM_ADC; ++i) {
    U8 raw[2];
    // A failed read, or an input never opened, keeps the previous reading.
    if (s_aiAdcFileHandles[i] >= 1 && HP_SONAR_nReadAdc(s_aiAdcFileHandles[i], raw, 2) == 2)
      s_au16Adc[i] = L_BYTES_u16GetLE(raw);
  }
  H_DATABASE_bUpdateEverythingU32(FCC("AD05"), (U32)s_au16Adc[0] << 4, P_NORMAL, D_UNKNOWN, nullptr, ADC_TIME_OUT);
  H_DATABASE_bUpdateEverythingU32(FCC("AD02"), (U32)s_au16Adc[2] << 4, P_NORMAL, D_UNKNOWN, nullptr, ADC_TIME_OUT);
  H_DATABASE_bUpdateEverythingU32(FCC("AD00"), (U32)s_au16Adc[1] << 4, P_NORMAL, D_UNKNOWN, nullptr, ADC_TIME_OUT);
  s_u32LastAdcTime = now;
}

void H_COPROC_vSimulate(BOOLEAN) {}

void H_COPROC_vRefresh(void) {}

U32 H_COPROC_u32ReceiveSizeForTest(void) { return s_u32SampleSize; }

void H_COPROC_vResetForTest(void)
{
  if (s_iDigitalSonarFileHandle > 0) HP_SONAR_vClose(s_iDigitalSonarFileHandle);
  for (int& fd : s_aiAdcFileHandles) {
    if (fd > 0) close(fd);
    fd = 0;
  }
  s_iDigitalSonarFileHandle = 0;
  s_u32SampleSize = 0;
  s_u16NoiseSampleSize = 0;
  s_u32LastAdcTime = 0;
}
