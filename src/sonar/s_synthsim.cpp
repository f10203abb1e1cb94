// Playback of the recorded simulation files, and a built-in synthetic scene.
#include "s_synthsim.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "h_coproc.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "s_bottom.h"
#include "s_tvg.h"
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
  *pOffset = L_BYTES_u32GetBE(b);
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
  const U32 samples = L_BYTES_u32GetBE(h + 15);
  if (samples > PING_SAMPLE_BUFFER_BYTES) s_fatal(__LINE__, "Invalid Simulation sample size");
  p->Beam = beam;
  p->u32TransmitFrequencyHertz = L_BYTES_u32GetBE(h + 1);
  p->u8TransmitCycles = h[13];
  p->u8TransmitPower = h[14];
  p->u32NumberOfSamples = samples;
  p->u32SamplePeriodMicroSeconds = L_BYTES_u32GetBE(h + 19);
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

// ---- the built-in scene: the return of one ping ------------------------------------------

static const U32 THERMOCLINE_FROM_COUNT = 4500, THERMOCLINE_TO_COUNT = 7000;
static const float THERMOCLINE_TOP_M = 6.2f, THERMOCLINE_BOTTOM_M = 6.7f;
static const U32 THERMOCLINE_LEVELS = 32;  // random levels 0..31
static const U32 FISH_LIST_MOST = 5;       // a fish joins while the list holds at most this
static const U8 FISH_LIST_PEAK = 120;

static U32 s_u32SceneSeed = 1;
static U32 s_au32LastCount[BEAM_SIDE_RIGHT + 1];  // the scene count at each beam's last return

void S_SYNTHSIM_vSeedScene(U32 u32Seed) { s_u32SceneSeed = u32Seed; }

void S_SYNTHSIM_vSetSceneCountForTest(U32 u32Count)
{
  s_u32PingCounter = u32Count;
  for (U32& c : s_au32LastCount) c = u32Count;
}

// 0 .. u32Levels - 1, from a linear congruential generator of its own so a seed repeats a scene.
static U32 s_random(U32 u32Levels)
{
  s_u32SceneSeed = s_u32SceneSeed * 1103515245u + 12345u;
  return ((s_u32SceneSeed >> 16) & 0x7FFF) % u32Levels;
}

static BOOLEAN s_isSideBeam(BEAM b) { return b == BEAM_SIDE_LEFT || b == BEAM_SIDE_RIGHT; }

// The rounded sample index of a two-way range of fMetres.
static U32 s_sampleOf(const PING_DESCRIPTOR* p, float fMetres)
{
  return (U32)lroundf(fMetres * 2000000.0f / ((float)g_u32SpeedOfSoundInWater * (float)p->u32SamplePeriodMicroSeconds));
}

// Every write keeps the larger of the old and the new level, clipped to 0..255.
static void s_keepLarger(PING_DESCRIPTOR* p, U32 i, S32 level)
{
  if (i >= p->u32NumberOfSamples) return;
  const U8 v = (U8)(level < 0 ? 0 : level > 255 ? 255 : level);
  if (v > p->pu8RawSonarData[i]) p->pu8RawSonarData[i] = v;
}

// Echo i (1..3) of a bottom of this hardness: the beam's level less a loss that grows with i.
static S32 s_echoPeak(BEAM beam, float fHardness, S32 i)
{
  const S32 level = beam == BEAM_LOW_FREQUENCY ? 120 : 160;
  const S32 v = (S32)floorf(5100.0f - 20.0f * fHardness);
  const S32 k = v - (((v % 256) + 256) % 256) + 4608;
  return level - k * (i - 1) / 92;
}

// A linear ramp up to the peak, then a decay with noise until the level falls below 1/512.
static void s_echo(PING_DESCRIPTOR* p, U32 start, S32 peak, U32 ramp, float decay)
{
  U32 i = start;
  for (U32 j = 0; j < ramp && i < p->u32NumberOfSamples; ++j, ++i) s_keepLarger(p, i, peak * (S32)(j + 1) / (S32)ramp);
  for (float level = decay; level >= 1.0f / 512 && i < p->u32NumberOfSamples; level *= decay, ++i)
    s_keepLarger(p, i, (S32)((float)peak * level) + (S32)s_random(19) - 9);
}

// The bottom's echoes at 1, 2 and 3 times its sample index (side beams: two).
static void s_bottom(PING_DESCRIPTOR* p, float fDepth, float fHardness, float fSlope)
{
  const BEAM beam = p->Beam;
  const float k = beam == BEAM_LOW_FREQUENCY ? 7.8125e-6f : s_isSideBeam(beam) ? 1.25e-5f : 1.09375e-5f;
  const float decay =
      1.0f - (float)p->u32SamplePeriodMicroSeconds * k * fHardness * fmaxf(10.0f / fDepth, 1.0f);
  const U32 ramp = (U32)(7.0f * (1.0f + 0.6666667f * fabsf(fSlope)));
  const U32 index = s_sampleOf(p, fDepth);
  const S32 echoes = s_isSideBeam(beam) ? 2 : 3;
  for (S32 i = 1; i <= echoes; ++i) s_echo(p, index * (U32)i, s_echoPeak(beam, fHardness, i), ramp, decay);
}

// An arch rises over its first 5 samples, falls over its last 5 and fills only empty samples.
static void s_arch(PING_DESCRIPTOR* p, U32 top, U32 thickness, U32 peak)
{
  for (U32 j = 0; j < thickness && top + j < p->u32NumberOfSamples; ++j) {
    const U32 edge = j < thickness - 1 - j ? j : thickness - 1 - j;
    U8& s = p->pu8RawSonarData[top + j];
    if (s == 0) s = (U8)(peak * (edge < 5 ? edge : 5) / 5);
  }
}

static void s_listFish(PING_DESCRIPTOR* p, U32 u32DepthInSamples, U8 u8Size)
{
  FISH_TARGET_LIST& list = p->SimulatedFishList;
  if (list.u8NumberOfTargets > FISH_LIST_MOST) return;
  FISH_TARGET& t = list.target[list.u8NumberOfTargets++];
  t = FISH_TARGET{};
  t.u32DepthInSamples = u32DepthInSamples;
  t.u8Size = u8Size;
  t.u8Peak = FISH_LIST_PEAK;
  t.beam = p->Beam;
  t.bIgnoreThisFish = FALSE;
  t.bIdPlusThisFish = p->Beam <= BEAM_HIGH_FREQUENCY;
  t.pPreviousInstance = nullptr;
}

void vSearchAndAddFish(PING_DESCRIPTOR* pPing, const SYNTHSIM_FISH* pTable, U32 u32Entries, U32 u32PreviousCount,
                       U32 u32Count)
{
  const BEAM beam = pPing->Beam;
  const float reach = beam == BEAM_LOW_FREQUENCY ? 30.0f : beam == BEAM_HIGH_FREQUENCY ? 20.0f : 10.0f;
  for (U32 e = 0; e < u32Entries; ++e) {
    const SYNTHSIM_FISH& f = pTable[e];
    const U32 r = (U32)(0.5f + reach * f.fDepthMetres);
    const U32 n = u32Count > f.u32Count ? u32Count - f.u32Count : f.u32Count - u32Count;
    if (r == 0 || n > r) continue;
    const float range = sqrtf(f.fDepthMetres * f.fDepthMetres + (0.02f * (float)n) * (0.02f * (float)n));
    U32 top = s_sampleOf(pPing, range);
    if (top > pPing->u32NumberOfSamples) top = pPing->u32NumberOfSamples;
    const U32 thickness = (U32)lroundf(((float)f.u8Size + 3.0f) * 116666.67f / (float)g_u32SpeedOfSoundInWater);
    s_arch(pPing, top, thickness, (r / 2 + (r - n) * 120) / r);
    if (u32PreviousCount < f.u32Count && u32Count >= f.u32Count) s_listFish(pPing, top, f.u8Size);
  }
}

// The scene's fish positions are not part of this system: its tables (36 fish at 200 kHz, 8 at
// 83 kHz, 7 under each side beam) stay empty, so the scene itself draws and lists no fish.
namespace {
struct FishTable {
  const SYNTHSIM_FISH* pFish;
  U32 u32Entries;
};
}  // namespace
static const FishTable FishData200kHz = {nullptr, 0}, FishData83kHz = {nullptr, 0}, FishData455kHzL = {nullptr, 0},
                       FishData455kHzR = {nullptr, 0};

static void s_fish(PING_DESCRIPTOR* p, U32 previous, U32 count)
{
  const FishTable* tables[2] = {nullptr, nullptr};
  switch (p->Beam) {
    case BEAM_LOW_FREQUENCY: tables[0] = &FishData200kHz, tables[1] = &FishData83kHz; break;
    case BEAM_HIGH_FREQUENCY: tables[0] = &FishData200kHz; break;
    case BEAM_SIDE_LEFT: tables[0] = &FishData455kHzL; break;
    default: tables[0] = &FishData455kHzR; break;
  }
  for (const FishTable* t : tables)
    if (t) vSearchAndAddFish(p, t->pFish, t->u32Entries, previous, count);
}

// A faint layer at 6.2 to 6.7 m under the 2-D beams while the scene crosses it, above the bottom.
static void s_thermocline(PING_DESCRIPTOR* p, U32 count, float fDepth)
{
  if (s_isSideBeam(p->Beam) || count < THERMOCLINE_FROM_COUNT || count > THERMOCLINE_TO_COUNT) return;
  const U32 bottom = s_sampleOf(p, fDepth);
  for (U32 i = s_sampleOf(p, THERMOCLINE_TOP_M); i <= s_sampleOf(p, THERMOCLINE_BOTTOM_M) && i < bottom; ++i)
    s_keepLarger(p, i, (S32)s_random(THERMOCLINE_LEVELS));
}

float fSynthesizeReturn(PING_DESCRIPTOR* pPing)
{
  const BEAM beam = pPing->Beam;
  if (beam > BEAM_SIDE_RIGHT) {
    s_fatal(__LINE__, "Invalid beam");
    return 0;
  }
  if (pPing->u32SamplePeriodMicroSeconds == 0) pPing->u32SamplePeriodMicroSeconds = SYNTHSIM_SCENE_PERIOD_US;
  pPing->u32NumberOfSamples = SYNTHSIM_SCENE_SAMPLES;
  memset(pPing->pu8RawSonarData, 0, SYNTHSIM_SCENE_SAMPLES);
  pPing->SimulatedFishList.bSimulatedFishList = TRUE;
  pPing->SimulatedFishList.u8NumberOfTargets = 0;
  const U32 count = s_u32PingCounter;
  float hardness = 0, slope = 0;
  const float depth = fGetCurrentDepthAndHardness(count, beam, &hardness, &slope);
  pPing->fDepthMetres = depth;
  s_bottom(pPing, depth, hardness, slope);
  s_fish(pPing, s_au32LastCount[beam], count);
  s_thermocline(pPing, count, depth);
  s_au32LastCount[beam] = count;
  S_TVG_ReverseTvgSonar(pPing, pPing->pu8RawSonarData, pPing->pu8RawSonarData);
  s_livePosition(pPing);
  pPing->bSimulated = TRUE;
  return depth;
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
