// The radar data task (see the header): spoke mail into the store, the picture cycle, sector
// blanking, the clears that follow the radar's settings and the recordings. Everything runs in
// the task's thread except T_RADAR_DATA_bCopyRadarData, which the radar view task calls;
// RES_RADAR_DATA guards the store and the picture between them.
#include "t_radar_data.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "u_shutdown.h"
#include "u_view.h"

enum : U32 {
  PULSE_FIRST_MS = 500,
  PULSE_PERIOD_MS = 500,
  CHIRP_FIRST_MS = 100,
  CHIRP_PERIOD_MS = 250,
  PULSE_HEADER_BYTES = 44,  // the radar's packet header in front of the sweeps
  RANGE_RESTART_SPOKE = 125,
  RLE_ESCAPE = 0x5C,
};

// ---- Task state ----
static RADAR_RAW_DATA_STRUCT s_RadarRawData;
static RADAR_IMAGE_DATA_STRUCT s_RadarImage;
static BOOLEAN s_bCurrentlyInRadarView = FALSE;
static U32 s_u32RadarModelCode = 0;
static RADAR_STATE s_eRadarState = RADAR_STATE_NOT_PRESENT;
static BOOLEAN s_bTimedTransmissionOn = FALSE;
static U32 s_u32TransmitPauseTimeRemaining = 0;
static BOOLEAN s_bRangeChanged = FALSE;
static U32 s_u32SectorBlankStart = 0, s_u32SectorBlankEnd = 0;
static BOOLEAN s_bRadarDataReadyToggle = FALSE;
static BOOLEAN s_bRadarRecordingOn = FALSE;
static FILE* s_pRecordingFile = nullptr;
static U32 s_u32NextRadarRecordingNumber = 1;
static U32 s_u32Sweep = RADAR_CHIRP_SPOKES - 1;
static U32 s_u32LastSweep = 0;
static TIMER_INFO* s_pRadarDataTimer = nullptr;
static std::string s_recordingDirectory;

static const FOURCHARID s_followed[] = {FCC("CVEW"), FCC("CRSE"), FCC("CRRD"), FCC("CRXT"),
                                        FCC("SRMC"), FCC("CRTP"), FCC("SRMO"), FCC("CRRG")};

// ---- Small helpers ----
static void s_lock(void) { L_MUTEX_LockWait(RES_RADAR_DATA); }
static void s_unlock(void) { L_MUTEX_Unlock(RES_RADAR_DATA); }

static void s_fatal(const char* pcText)
{
  ERROR_error(__FILE__, __LINE__, pcText);
  U_RESET_vReset(FALSE, FALSE);
}

static U32 s_min(U32 a, U32 b) { return a < b ? a : b; }

// Written after the mutex is released: the view task copies when it hears of it.
static void s_toggleReady(void)
{
  s_bRadarDataReadyToggle = s_bRadarDataReadyToggle == FALSE ? TRUE : FALSE;
  H_DATABASE_bUpdateValueBoolean(FCC("CRDR"), s_bRadarDataReadyToggle, P_NORMAL);
}

// ---- The data timer ----
static void s_startTimer(U32 u32FirstMs, U32 u32PeriodMs)
{
  if (s_pRadarDataTimer) return;
  s_pRadarDataTimer = L_TIMER_Start(nullptr, u32FirstMs, u32PeriodMs, SEMA_TIMER_RADAR_DATA);
  if (!s_pRadarDataTimer) s_fatal("T_RADAR_DATA_vStart_Timer Data Display Timer- Out of timers");
}

static void s_stopTimer(void)
{
  if (!s_pRadarDataTimer) return;
  L_TIMER_Stop(s_pRadarDataTimer);
  L_TIMER_Release(s_pRadarDataTimer);
  s_pRadarDataTimer = nullptr;
  L_SEMA_SetPending(SEMA_TIMER_RADAR_DATA);  // an expiry already signalled makes no picture
}

// ---- Store and picture ----
// (end - start - 1) mod 1024 sweeps from start on become 8; nothing when start equals end.
static void s_blankSector(void)
{
  if (s_u32SectorBlankStart == s_u32SectorBlankEnd) return;
  const U32 count = (s_u32SectorBlankEnd - s_u32SectorBlankStart - 1) % RADAR_PULSE_SWEEPS;
  s_lock();
  for (U32 i = 0; i < count; ++i)
    memset(s_RadarRawData.u8Data[(s_u32SectorBlankStart + i) % RADAR_PULSE_SWEEPS], RADAR_BLANKED_SAMPLE,
           RADAR_PULSE_SAMPLES);
  s_unlock();
}

// The picture and the chirp spokes, after a change of range, mode or a transmission pause.
static void s_clearPictureAndSpokes(void)
{
  s_lock();
  memset(&s_RadarImage.Data, 0, sizeof s_RadarImage.Data);
  memset(s_RadarRawData.u8ChirpData, 0, sizeof s_RadarRawData.u8ChirpData);
  s_unlock();
  s_toggleReady();
}

// The whole picture and store of both families, control buffer included; the next spoke mail
// starts the timer again.
static void s_clearAll(void)
{
  s_lock();
  memset(&s_RadarImage.Data, 0, sizeof s_RadarImage.Data);
  memset(&s_RadarRawData, 0, sizeof s_RadarRawData);
  s_unlock();
  s_blankSector();
  s_toggleReady();
  s_stopTimer();
}

// ---- Recording ----
static std::string s_recordingPath(const char* pcName)
{
  const std::string dir = s_recordingDirectory.empty() ? std::string(HP_DataDir()) : s_recordingDirectory;
  return dir + "/" + pcName;
}

static void s_closeRecording(void)
{
  if (s_pRecordingFile) fclose(s_pRecordingFile);
  s_pRecordingFile = nullptr;
}

// The open file, opening the next numbered one when none is; null when that open failed.
static FILE* s_recordingFile(const char* pcOpenedFormat, const char* pcFunction)
{
  if (s_pRecordingFile) return s_pRecordingFile;
  char name[32];
  snprintf(name, sizeof name, "RadarRecording%u", (unsigned)s_u32NextRadarRecordingNumber);
  ++s_u32NextRadarRecordingNumber;
  s_pRecordingFile = fopen(s_recordingPath(name).c_str(), "w");
  if (s_pRecordingFile) log_me(pcOpenedFormat, __LINE__, pcFunction, name);
  return s_pRecordingFile;
}

static bool s_writeTag(FILE* f, const char* pcFunction)
{
  if (fwrite("CRDR", 1, 4, f) == 4) return true;
  log_me("wdx %s CRDR write error", pcFunction);
  return false;
}

static void s_recordPulse(const MSG_RADAR_DATA* m)
{
  static const char* const fn = "T_RADAR_DATA_vRadarRecord";
  FILE* f = s_recordingFile("wdx [%d] %s Recording File %s opened\n", fn);
  if (!f || !s_writeTag(f, fn)) return;
  static U8 record[RADAR_DATA_RECORD_BYTES];
  U_RADAR_vWriteDataRecord(m, record);
  if (fwrite(record, 1, sizeof record, f) != sizeof record) log_me(" wdx %s MSG_RADAR_DATA write error", fn);
}

// The chirp message's 32-bit layout: the header's first 16 bytes zero, the command at 16.
static void s_writeChirpRecord(const MSG_RADAR_DATA_CHIRP* m, U8* r)
{
  memset(r, 0, RADAR_CHIRP_RECORD_BYTES);
  L_BYTES_vPut32LE(r + 16, CMD_ID_RADAR_DATA_CHIRP);
  const U32 fields[] = {m->u32SweepPosition, m->u32DataLen, m->u32SweepsPerRevolution, m->u32SweepsPerPacket,
                        m->u32RangeIdx,      m->u32Gain,    m->u32SamplesPerSweep};
  for (int i = 0; i < 7; ++i) L_BYTES_vPut32LE(r + 20 + 4 * i, fields[i]);
  r[48] = m->u8BitsPerSample;
  L_BYTES_vPut32LE(r + 52, m->u32SamplesForRange);
  r[56] = m->u8CompressionFormat;
  memcpy(r + 57, m->u8Data, QARVEL_MAX_DATA_LENGTH);
}

static void s_recordChirp(const MSG_RADAR_DATA_CHIRP* m)
{
  static const char* const fn = "T_RADAR_DATA_vChirpRadarRecord";
  FILE* f = s_recordingFile("wdx [%d] %s   Recording File %s opened\n", fn);
  if (!f) return;
  // A length past the data area is held to it: a record never carries bytes the mail has not.
  const U32 len = s_min(m->u32DataLen, QARVEL_MAX_DATA_LENGTH) + RADAR_CHIRP_HEAD_BYTES;
  log_me("wdx [%d] %s  sizeof(GENERIC_MESSAGE)=%d  sizeof(MSG_RADAR_DATA_CHIRP)=%d  QARVEL_MAX_DATA_LENGTH=%d "
         "u32Len=%d   MSG_SIZE_NO_DATA=%d   pLine->u32DataLen=%d \n",
         __LINE__, fn, 20, (int)RADAR_CHIRP_RECORD_BYTES, (int)QARVEL_MAX_DATA_LENGTH, (int)len,
         (int)RADAR_CHIRP_HEAD_BYTES, (int)m->u32DataLen);
  if (!s_writeTag(f, fn)) return;
  U8 head[4];
  L_BYTES_vPut32LE(head, len);
  if (fwrite(head, 1, 4, f) != 4) return (void)log_me(" wdx %s MSG_RADAR_DATA_CHIRP write error", fn);
  static U8 record[RADAR_CHIRP_RECORD_BYTES];
  s_writeChirpRecord(m, record);
  if (fwrite(record, 1, len, f) != len) log_me(" wdx %s MSG_RADAR_DATA_CHIRP write error", fn);
}

// ---- Pulse sweeps ----
// The packet's sweeps into the control buffer, one line each, the mutex held per sweep.
static void s_bufferSweeps(const MSG_RADAR_DATA* m)
{
  const U32 L = (m->u32DataLen - PULSE_HEADER_BYTES) / m->u32SweepsPerPacket;
  if (L == 0) return;  // sweeps of no bytes draw nothing
  const U32 n = s_min(L, RADAR_PULSE_LINE_BYTES), stride = L & ~3u;
  for (U32 j = 0; j < m->u32SweepsPerPacket; ++j) {
    s_lock();
    if (s_RadarRawData.s32Line <= (S32)RADAR_PULSE_SWEEPS - 1) {
      if (L > RADAR_PULSE_LINE_BYTES) log_me("wdx WARNING: received radar data larger than buffer, data will be clipped");
      CONTROL_BUF_LINE& line = s_RadarRawData.BufLine[s_RadarRawData.s32Line];
      line.s32BytesInLine = (S32)n;
      line.u32StepSize = m->u32Step;
      line.u32SweepPosition = (U32)(((U64)m->u32SweepPosition + j) % RADAR_PULSE_SWEEPS);
      line.u32RangeIdx = m->u32RangeIdx;
      memcpy(line.u8Data, m->u32Data + PULSE_HEADER_BYTES + j * stride, n);
      ++s_RadarRawData.s32Line;
    } else {
      log_me("wdx WARNING: Control buffer full, discarding data");
    }
    s_unlock();
  }
}

static void s_onPulse(const MSG_RADAR_DATA* m)
{
  if (!s_bCurrentlyInRadarView) return;
  // A length below the header would wrap the sweep length; one past the data area claims bytes
  // the mail has not.
  if (m->u32DataLen < PULSE_HEADER_BYTES || m->u32DataLen > RADAR_DATA_BYTES) {
    log_me("wdx radar packet of %u bytes dropped: not %u to %u", (unsigned)m->u32DataLen,
           (unsigned)PULSE_HEADER_BYTES, (unsigned)RADAR_DATA_BYTES);
    return;
  }
  s_startTimer(PULSE_FIRST_MS, PULSE_PERIOD_MS);
  if (m->u32SweepsPerPacket != 0) s_bufferSweeps(m);
  if (s_bRadarRecordingOn) s_recordPulse(m);
}

void T_RADAR_DATA_vGenerateRadarImageData(void)
{
  s_lock();
  for (S32 i = 0; i < s_RadarRawData.s32Line && i < (S32)RADAR_PULSE_SWEEPS; ++i) {
    const CONTROL_BUF_LINE& line = s_RadarRawData.BufLine[i];
    U8* sweep = s_RadarRawData.u8Data[line.u32SweepPosition % RADAR_PULSE_SWEEPS];
    const S32 bytes = line.s32BytesInLine < (S32)RADAR_PULSE_SAMPLES / 2 ? line.s32BytesInLine
                                                                      : (S32)RADAR_PULSE_SAMPLES / 2;
    for (S32 b = 0; b < bytes; ++b) {
      sweep[2 * b] = (U8)(line.u8Data[b] >> 4);
      sweep[2 * b + 1] = (U8)(line.u8Data[b] & 0x0F);
    }
  }
  s_RadarRawData.s32Line = 0;
  s_unlock();
}

// ---- Chirp spokes ----
// Run-length data from src (avail bytes) into the spoke: 0x5C, count, value is a run that never
// passes sample 255; any other byte is one sample. An escape cut short by the data's end stops.
static void s_decodeRuns(const U8* src, U32 avail, U32 size, U8* spoke)
{
  U32 s = 0, d = 0;
  while (s < avail && d < size) {
    if (src[s] != RLE_ESCAPE) {
      spoke[d++] = src[s++];
      continue;
    }
    if (avail - s < 3) break;
    const U32 n = src[s + 1];
    for (U32 e = 0; e < n && d + e < RADAR_CHIRP_SAMPLES; ++e) spoke[d + e] = src[s + 2];
    d += n;
    s += 3;
  }
}

// Spoke i of the mail into spoke p of the store; FALSE when its data begin past the mail's.
static bool s_storeSpoke(const MSG_RADAR_DATA_CHIRP* m, U32 i, U32 p, U32 size)
{
  const U32 limit = s_min(m->u32DataLen, QARVEL_MAX_DATA_LENGTH);
  const U64 offset = (U64)i * m->u32SamplesPerSweep;
  if (offset >= limit) return false;
  const U32 avail = limit - (U32)offset;
  s_lock();
  if (m->u32SamplesPerSweep > RADAR_CHIRP_SAMPLES)
    log_me("wdx WARNING: received radar data larger than buffer, data will be clipped");
  s_RadarRawData.u32SpokesPerRev = m->u32SweepsPerRevolution;
  U8* spoke = s_RadarRawData.u8ChirpData[p];
  memset(spoke, 0, RADAR_CHIRP_SAMPLES);
  if (m->u8CompressionFormat == 0) memcpy(spoke, m->u8Data + offset, s_min(size, avail));
  else s_decodeRuns(m->u8Data + offset, avail, size, spoke);
  s_RadarRawData.u32RangeIdx = m->u32RangeIdx;
  s_RadarRawData.u8BitsPerSample = m->u8BitsPerSample;
  s_RadarRawData.u32SamplesForRange = m->u32SamplesForRange;
  s_RadarRawData.s32BytesInLine = (S32)size;
  s_unlock();
  return true;
}

static void s_onChirp(const MSG_RADAR_DATA_CHIRP* m)
{
  if (!s_bCurrentlyInRadarView) return;
  s_startTimer(CHIRP_FIRST_MS, CHIRP_PERIOD_MS);
  if (s_bRadarRecordingOn) s_recordChirp(m);
  if (s_bRangeChanged) {
    if (m->u32SweepPosition != RANGE_RESTART_SPOKE) return;
    s_bRangeChanged = FALSE;
  }
  if (m->u32SweepsPerPacket == 0) {
    s_u32Sweep = 0;
    return;
  }
  const U32 size = s_min(m->u32SamplesPerSweep, RADAR_CHIRP_SAMPLES);
  // Spokes without samples all start at the first byte: more than one scan of them only repeats.
  const U32 count = m->u32SamplesPerSweep == 0 ? s_min(m->u32SweepsPerPacket, RADAR_CHIRP_SPOKES)
                                               : m->u32SweepsPerPacket;
  for (U32 i = 0; i < count; ++i) {
    const U32 p = (U32)(((U64)m->u32SweepPosition + i) % RADAR_CHIRP_SPOKES);
    if (!s_storeSpoke(m, i, p, size)) break;  // this spoke and every later one lie past the data
    s_u32Sweep = p;
  }
}

// ---- Sector blank mail ----
static void s_onSectorBlank(const MSG_SECTOR_BLANK_DATA* m)
{
  s_u32SectorBlankStart = m->u32SectorBlankStart;
  s_u32SectorBlankEnd = m->u32SectorBlankEnd;
  s_blankSector();
}

// ---- Pictures ----
void T_RADAR_DATA_vPrepareImageLayout(void) { T_RADAR_DATA_vBuildPulsePicture(&s_RadarRawData, &s_RadarImage); }

void T_RADAR_DATA_vPrepareChirpImageLayout(void)
{
  T_RADAR_DATA_vBuildChirpPicture(&s_RadarRawData, s_u32LastSweep, s_u32Sweep, &s_RadarImage);
}

U8 T_RADAR_DATA_u8BilinearFilter(float fRadius, float fSector)
{
  const U32 X = fRadius > 0.0f ? (fRadius < 4080.0f ? (U32)fRadius : 4080u) : 0u;
  const U32 Y = fSector > 0.0f ? (fSector < 3999.0f ? (U32)fSector : 3999u) : 0u;
  return T_RADAR_DATA_u8Bilinear(s_RadarRawData.u8ChirpData, X, Y);
}

void T_RADAR_DATA_vPictureCycle(void)
{
  if (U_RADAR_SERVER_bIsKorvanRadar(s_u32RadarModelCode)) {
    s_lock();
    T_RADAR_DATA_vGenerateRadarImageData();
    if (s_eRadarState == RADAR_STATE_ACTIVE) s_blankSector();
    T_RADAR_DATA_vPrepareImageLayout();
    s_unlock();
  }
  if (U_RADAR_SERVER_CHIRP_bIsQarvelRadar(s_u32RadarModelCode)) {
    s_lock();
    T_RADAR_DATA_vPrepareChirpImageLayout();
    s_RadarImage.u32SamplesForRange = s_RadarRawData.u32SamplesForRange;
    s_unlock();
    s_u32LastSweep = s_u32Sweep;
  }
  s_toggleReady();
}

BOOLEAN T_RADAR_DATA_bCopyRadarData(RADAR_IMAGE_DATA_STRUCT* pDataDestination)
{
  s_lock();
  memcpy(pDataDestination, &s_RadarImage, sizeof s_RadarImage);
  s_unlock();
  return TRUE;
}

// ---- Settings ----
// The chirp radar's mode in the pulse radar's states.
static RADAR_STATE s_stateOfChirpMode(U32 u32Mode)
{
  switch (u32Mode) {
    case 0: return RADAR_STATE_READY;                                   // standby
    case 1: case 4: return RADAR_STATE_ACTIVE;                         // transmitting, timed transmission
    case 3: return RADAR_STATE_NOT_PRESENT;                            // powered down
    case 5: case 7: case 10: return RADAR_STATE_STANDBY;               // sleep, stalled, self-test failed
    default: return (RADAR_STATE)u32Mode;
  }
}

static bool s_showsNoEchoes(RADAR_STATE e)
{
  switch (e) {
    case RADAR_STATE_NOT_PRESENT: case RADAR_STATE_WARMING_UP: case RADAR_STATE_STANDBY:
    case RADAR_STATE_MANUAL_TUNE: return true;
    case RADAR_STATE_READY: return !s_bTimedTransmissionOn;  // a timed-transmission standby keeps it
    default: return false;
  }
}

static void s_onRadarState(U32 v)
{
  const RADAR_STATE e = U_RADAR_SERVER_CHIRP_bIsQarvelRadar(s_u32RadarModelCode) ? s_stateOfChirpMode(v) : (RADAR_STATE)v;
  if (s_showsNoEchoes(e)) s_clearAll();
  s_eRadarState = e;
}

static void s_onView(U32 v)
{
  s_bCurrentlyInRadarView = v == RADAR_VIEW_PRIORITY || v == RADAR_PLUS_CHART_VIEW_PRIORITY ? TRUE : FALSE;
  if (!s_bCurrentlyInRadarView) s_stopTimer();
}

static void s_onNewData(const MESSAGE_NEW_DATA* d)
{
  const U32 v = d->dbValue.u32Val;
  switch (d->FourCharId) {
    case FCC("SRMO"):
    case FCC("CRRG"):
      s_clearPictureAndSpokes();
      s_bRangeChanged = TRUE;
      break;
    case FCC("CRTP"):
      if (s_u32TransmitPauseTimeRemaining == 0 && v != 0) s_clearPictureAndSpokes();
      s_u32TransmitPauseTimeRemaining = v;
      break;
    case FCC("CRXT"): s_bTimedTransmissionOn = (v & 0xFF) == 1 ? TRUE : FALSE; break;
    case FCC("CVEW"): s_onView(v); break;
    case FCC("CRRD"):
      s_bRadarRecordingOn = (v & 0xFF) == 1 ? TRUE : FALSE;
      if (!s_bRadarRecordingOn) s_closeRecording();
      break;
    case FCC("SRMC"):
      if (v != 0) s_u32RadarModelCode = v;
      else log_me("wdx [%d] %s model code 0 breaking\n", __LINE__, "T_RADAR_DATA_vHandleNewData");
      break;
    case FCC("CRSE"): s_onRadarState(v); break;
    default: break;
  }
}

// ---- Mail ----
void T_RADAR_DATA_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN:
      s_closeRecording();
      s_stopTimer();
      break;
    case CMD_ID_NEW_DATA: s_onNewData((const MESSAGE_NEW_DATA*)pMail); break;
    case CMD_ID_RADAR_DATA: s_onPulse((const MSG_RADAR_DATA*)pMail); break;
    case CMD_ID_RADAR_DATA_CHIRP: s_onChirp((const MSG_RADAR_DATA_CHIRP*)pMail); break;
    case CMD_ID_SECTOR_BLANK_DATA: s_onSectorBlank((const MSG_SECTOR_BLANK_DATA*)pMail); break;
    default: break;  // the run-system command among them: nothing here depends on it
  }
}

void T_RADAR_DATA_vStart(void)
{
  if (H_DATABASE_bUpdateEverythingU32(FCC("TRDD"), M_RADAR_DATA, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE))
    s_fatal("Somebody else registered the Radar Task Maibox");
  for (FOURCHARID k : s_followed) H_DATABASE_bRegisterForDataWithConditions(k, M_RADAR_DATA, TRUE, FALSE, FALSE);
  s_lock();
  memset(&s_RadarRawData, 0, sizeof s_RadarRawData);
  s_unlock();
  s_blankSector();
  s_lock();
  memset(&s_RadarImage, 0, sizeof s_RadarImage);
  s_unlock();
  H_DATABASE_bUpdateValueBoolean(FCC("CRDR"), s_bRadarDataReadyToggle, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("CRRD"), s_bRadarRecordingOn, P_NORMAL);
  H_DATABASE_bFetchU32(FCC("SRMC"), &s_u32RadarModelCode, nullptr, nullptr);
}

static void s_drain(void)
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_RADAR_DATA)) {
    T_RADAR_DATA_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}

void T_RADAR_DATA_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  L_MBOX_DefineSema(M_RADAR_DATA, SEMA_MBOX_RADAR_DATA);
  T_RADAR_DATA_vStart();
  static const SEMA waits[] = {SEMA_MBOX_RADAR_DATA, SEMA_TIMER_RADAR_DATA, 0};
  s_drain();  // mail that came before the binding raised no signal
  for (;;) {
    if (L_SEMA_WaitMultiple(waits) == SEMA_MBOX_RADAR_DATA) s_drain();
    else T_RADAR_DATA_vPictureCycle();
  }
}

// ---- Seams of the tests ----
BOOLEAN T_RADAR_DATA_bTimerRunning(void) { return s_pRadarDataTimer ? TRUE : FALSE; }
void T_RADAR_DATA_vSetRecordingDirectory(const char* pcDirectory) { s_recordingDirectory = pcDirectory ? pcDirectory : ""; }
const RADAR_RAW_DATA_STRUCT* T_RADAR_DATA_pStoreForTest(void) { return &s_RadarRawData; }
U32 T_RADAR_DATA_u32SweepForTest(void) { return s_u32Sweep; }
U32 T_RADAR_DATA_u32LastSweepForTest(void) { return s_u32LastSweep; }
