// Playback of the recorded simulation files.
#include "s_synthsim.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "h_coproc.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_utils.h"
#include "model.h"
#include "u_shutdown.h"

static const U32 FILE_BUFFER_BYTES = 16384;
static const U8 LAST_PLAIN_BEAM = 4, SWEEP_LEFT = 5, SWEEP_RIGHT = 6;
static const float SCENE_BOTTOM_METRES = 4.8f;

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

float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR* pPing)
{
  s_bFilled = FALSE;
  if (!pPing) return SCENE_BOTTOM_METRES;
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
