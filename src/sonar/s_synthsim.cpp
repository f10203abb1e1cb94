// Playback of the recorded simulation files.
#include "s_synthsim.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "h_coproc.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "u_shutdown.h"

static const U32 FILE_BUFFER_BYTES = 16384;
static const U8 LAST_PLAIN_BEAM = 4, SWEEP_LEFT = 5, SWEEP_RIGHT = 6;

static FILE* s_pData;
static FILE* s_pIndex;
static long s_lDataSize;
static char s_acDataBuffer[FILE_BUFFER_BYTES];
static char s_acIndexBuffer[FILE_BUFFER_BYTES];
static BOOLEAN s_bFilled;
static BOOLEAN s_bReported;  // one report per run of unreadable calls

static U32 s_be32(const U8* p) { return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3]; }

static void s_fatal(int line, const char* text)
{
  ERROR_error(__FILE__, line, text);
  U_RESET_vReset(FALSE, FALSE);
}

static FILE* s_open(const char* boardPath, char* buffer)
{
  FILE* f = fopen(HP_Path(boardPath).c_str(), "rb");
  if (f) setvbuf(f, buffer, _IOFBF, FILE_BUFFER_BYTES);
  return f;
}

// Opens the pair of the model on first use; FALSE while either file is missing.
static BOOLEAN s_openFiles(void)
{
  const BOOLEAN ice = MODEL_bIceModel();
  if (!s_pData) {
    s_pData = s_open(ice ? "/usr/korvel/SONARSIM/2D_ICE.SON" : "/usr/korvel/SONARSIM/HDSI.SON", s_acDataBuffer);
    if (!s_pData) return FALSE;
    fseek(s_pData, 0, SEEK_END);
    s_lDataSize = ftell(s_pData);
    fseek(s_pData, 0, SEEK_SET);
  }
  if (!s_pIndex)
    s_pIndex = s_open(ice ? "/usr/korvel/SONARSIM/2D_ICE.IDX" : "/usr/korvel/SONARSIM/HDSI.IDX", s_acIndexBuffer);
  return s_pIndex != nullptr;
}

// The next record offset; at the end of the index or of the data both start again.
static BOOLEAN s_nextOffset(U32* pOffset)
{
  U8 b[4];
  if (fread(b, 1, 4, s_pIndex) < 4 || ftell(s_pData) >= s_lDataSize) {
    fseek(s_pIndex, 0, SEEK_SET);
    fseek(s_pData, 0, SEEK_SET);
    clearerr(s_pIndex);
    if (fread(b, 1, 4, s_pIndex) < 4) return FALSE;  // an empty index
  }
  *pOffset = s_be32(b);
  return TRUE;
}

static void s_livePosition(PING_DESCRIPTOR* p)
{
  S32 lat = 0, lon = 0;
  BOOLEAN latValid = FALSE, lonValid = FALSE;
  BOOLEAN haveLat = H_DATABASE_bFetchS32(FCC("ILAT"), &lat, &latValid, nullptr);
  BOOLEAN haveLon = H_DATABASE_bFetchS32(FCC("ILON"), &lon, &lonValid, nullptr);
  p->Location.s32LatitudeMM = lat;
  p->Location.s32LongitudeMM = lon;
  p->Location.bPositionValid = haveLat && haveLon && latValid && lonValid;
}

// One record at the data file's position; FALSE on a read error or a short record.
static BOOLEAN s_readRecord(PING_DESCRIPTOR* p)
{
  U8 h[SYNTHSIM_HEADER_BYTES];
  p->u32PPIPositionInfo = PPI_NOT_A_SWEEP_PING;
  if (fread(h, 1, 1, s_pData) < 1) return FALSE;
  BEAM beam = h[0];
  if (beam == SWEEP_LEFT || beam == SWEEP_RIGHT) {
    beam = beam == SWEEP_LEFT ? BEAM_SIDE_LEFT : BEAM_SIDE_RIGHT;
    p->u32PPIPositionInfo = 1;
  } else if (beam > LAST_PLAIN_BEAM) {
    s_fatal(__LINE__, "Invalid simulation Beam number");
  }
  if (fread(h + 1, 1, SYNTHSIM_HEADER_BYTES - 1, s_pData) < SYNTHSIM_HEADER_BYTES - 1) return FALSE;
  const U32 samples = s_be32(h + 15);
  if (samples > PING_SAMPLE_BUFFER_BYTES) s_fatal(__LINE__, "Invalid Simulation sample size");
  p->Beam = beam;
  p->u32TransmitFrequencyHertz = s_be32(h + 1);
  p->u8TransmitCycles = h[13];
  p->u8TransmitPower = h[14];
  p->u32NumberOfSamples = samples;
  p->u32SamplePeriodMicroSeconds = s_be32(h + 19);
  if (fread(p->pu8RawSonarData, 1, samples, s_pData) < samples) return FALSE;
  return !ferror(s_pData);
}

// ---- the built-in scene: a 72-second bottom profile ---------------------------------------

namespace {
struct DepthPoint {
  U32 count;
  float depth, hardness, left, right;
};
}  // namespace

static const DepthPoint DepthData[] = {
    {0, 4.8f, 64, 0, 0},     {1100, 8.5f, 64, 1, -1},  {1400, 8.5f, 64, -1, 1}, {2300, 5.5f, 64, 0, 0},
    {2800, 3.0f, 64, 2, 2},  {2950, 3.2f, 64, 1, -1},  {3150, 3.5f, 255, 1, -1}, {3400, 3.5f, 255, 2, 2},
    {4000, 4.0f, 64, 0, 0},  {4350, 4.8f, 64, 1, -1},  {4600, 6.8f, 64, 0, 0},   {4850, 7.7f, 48, 1, -1},
    {5000, 8.5f, 32, 0, 0},  {5200, 8.3f, 32, 0, 0},   {5600, 8.7f, 32, 1, -1},  {5700, 8.6f, 32, 1, -1},
    {6000, 8.9f, 64, 0, 0},  {6350, 8.5f, 48, 0, 0},   {6500, 7.0f, 64, 1, -1},  {7200, 4.8f, 64, 0, 0},
};
static const U32 SCENE_COUNTS = 7200, SCENE_MS_PER_COUNT = 10;

static U32 s_u32PingCounter;
static TICKS s_sceneStamp;
static BOOLEAN s_bSceneStarted;

static float s_sideOffset(const DepthPoint& d, U8 u8Beam)
{
  if (u8Beam == BEAM_SIDE_LEFT) return d.left;
  if (u8Beam == BEAM_SIDE_RIGHT) return d.right;
  return 0;
}

float fGetCurrentDepthAndHardness(U32 u32Counter, U8 u8Beam, float* pfHardness, float* pfSlope)
{
  size_t i = 0;
  while (i + 1 < sizeof DepthData / sizeof DepthData[0] && DepthData[i].count < u32Counter) ++i;
  const DepthPoint& b = DepthData[i];
  const DepthPoint& a = DepthData[i ? i - 1 : 0];
  const float da = a.depth + s_sideOffset(a, u8Beam), db = b.depth + s_sideOffset(b, u8Beam);
  const float phi = b.count == a.count ? 0.0f : 3.14159f * (float)(u32Counter - a.count) / (float)(b.count - a.count);
  const float f = (1.0f - cosf(phi)) / 2.0f;
  if (pfHardness) *pfHardness = a.hardness + f * (b.hardness - a.hardness);
  if (pfSlope) *pfSlope = sinf(phi) * (da - db);
  return da + f * (db - da);
}

// One count per 10 ms since the scene started, wrapping into 1..7200.
static void s_advanceScene(void)
{
  static U32 s_u32SpareMs;
  if (!s_bSceneStarted) {
    L_TIMER_GetElapsed(&s_sceneStamp);
    s_bSceneStarted = TRUE;
  }
  const U32 ms = s_u32SpareMs + L_TIMER_GetElapsed(&s_sceneStamp);
  s_u32PingCounter += ms / SCENE_MS_PER_COUNT;
  s_u32SpareMs = ms % SCENE_MS_PER_COUNT;
  while (s_u32PingCounter > SCENE_COUNTS) s_u32PingCounter -= SCENE_COUNTS;
}

float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR* pPing)
{
  s_bFilled = FALSE;
  if (!pPing) {
    s_advanceScene();
    return fGetCurrentDepthAndHardness(s_u32PingCounter, BEAM_HIGH_FREQUENCY, nullptr, nullptr);
  }
  H_COPROC_vReadAdcInputs();
  if (!s_openFiles()) return 0;
  // A damaged file must not hold the ping task: after a bounded run of bad records the call
  // gives up and the cycle drops the ping.
  for (U32 tries = 0; tries <= SYNTHSIM_MAX_SKIPPED_RECORDS; ++tries) {
    U32 offset = 0;
    if (!s_nextOffset(&offset)) break;
    clearerr(s_pData);
    if (fseek(s_pData, (long)offset, SEEK_SET) != 0) continue;
    const BOOLEAN whole = s_readRecord(pPing);
    s_livePosition(pPing);
    pPing->bSimulated = FALSE;
    if (whole) {
      s_bFilled = TRUE;
      s_bReported = FALSE;
      return 0;
    }
  }
  pPing->Beam = BEAM_NONE;
  pPing->u32NumberOfSamples = 0;
  if (!s_bReported) {
    log_me("[%d]%s: simulation records unreadable, ping dropped", __LINE__, __func__);
    ERROR_error(__FILE__, __LINE__, "Simulation records unreadable");
    s_bReported = TRUE;
  }
  return 0;
}

BOOLEAN S_SYNTHSIM_bLastReturnFilled(void) { return s_bFilled; }

void S_SYNTHSIM_vResetForTest(void)
{
  if (s_pData) fclose(s_pData);
  if (s_pIndex) fclose(s_pIndex);
  s_pData = s_pIndex = nullptr;
  s_bFilled = FALSE;
  s_bReported = FALSE;
}
