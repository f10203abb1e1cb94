// Sonar playback (see the header).
#include "t_mmc_playback.h"

#include <stdio.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <string>

#include "gp_navig.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_sema.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_mmc_message.h"
#include "t_mmc_record.h"
#include "t_n_history_redraw.h"
#include "t_nav_views.h"
#include "t_read_record_pingdata.h"
#include "t_view_review.h"
#include "u_datum.h"

// Plays a recording from one data file and one index file per beam, handing out at most one ping
// per call together with a delay. Opening only opens the files and raises a flag; the next read
// positions the beams. A read then picks the beam with the shortest wait, parses its record,
// publishes the boat's data and works out the wait for that beam's next ping. While a beam has a
// ping to come, its index stands between that entry's time stamp and its offset: positioning
// leaves it so and reading relies on it. The playback mode decides direction and pace.
enum : U32 {
  BEAMS = SONAR_RECORD_BEAMS,
  INDEX_ENTRY = SONAR_INDEX_ENTRY_BYTES,
  DEFAULT_BLANK_MS = 300,
  BLANK_ENTRY_OFFSET = 40,  // the sixth index entry's time stamp
  BEAM0_CAP_MS = 20000,
  MAX_GAP_MS = 2000,
  IDLE_DELAY_MS = 300,
  RETRY_DELAY_MS = 100,
  END_DELAY_MS = 50,
  ENDED_DELAY_MS = 10,
  FAST_SKIP_DELAY_MS = 5,
  DAMAGED_PER_CALL = 5,
  READ_ERRORS_PER_CALL = 10,
  FIELD_SAMPLES = 33,
  VALID_BIT = 0x10000,  // heading and speed: tenths in the low 16 bits
};

// Files and positions: the ping task reads while the view task opens and closes, so every use
// of them holds the lock. A seek is handed over by its time stamps first, then the flag.
static std::mutex s_lock;
static std::string sRootFilename;
// Both files of a beam are open or both pointers are null; the reading code tests only the index
// pointer.
static FILE* s_pMMCPlaybackSonarFile[BEAMS];
static FILE* s_pMMCPlaybackIndexFile[BEAMS];
// Size of the data file when it was opened; an index entry pointing at or past it pauses the
// playback.
static long s_lDataBytes[BEAMS];
// Time stamp of the entry the beam plays next, -1 when it has none.
static S32 s_s32NextBeamTimeMs[BEAMS];
// What is left to wait until the beam's next ping, counted down as other beams are played; -1
// takes the beam out of the choice, except beam 0.
static S32 s_s32DelayTillPing[BEAMS];
// Spacing of the blank pings of a beam that has run out of recorded ones.
static S32 s_s32BlankDelayTime[BEAMS];
// Set when there is nothing earlier to play. Only a new positioning or closing the files clears
// it, so forward play without a seek stays blank too.
static bool s_bBlankPingMode[BEAMS];
static bool s_bEndToReport[BEAMS];  // the beam's last ping was played; its end is reported next
// Pings still to be skipped before the next one is played in a fast mode.
static U32 s_u32BeamPingCount[BEAMS];
static S32 s_s32CurrentPlaybackBeam = -1;
static U32 s_u32PingTimeStamp, s_u32NextIndex, s_u32RevPingOffsetMs;
// Unsigned despite the prefix; a value that is negative as a signed number means that the beam has
// no position to seek to.
static std::atomic<U32> s_s32SeekPingTimeStamps[BEAMS];
static std::atomic<bool> s_bSeekPing{false};
// Set by opening: the next read positions the beams at their start and measures their blank
// spacing.
static bool s_bInitBeamTimeStamps;
static bool s_bInitInfoParms;
static bool s_bOpen;
// The source transducer as it was before the playback, put back on closing and used for pings that
// record transducer 0.
static U32 s_u32ConnectedTransducer;
static U32 seOldPlaybackMode = PLAYBACK_MODE_STOP;

// Statistics and the transducer published.
static U32 s_u32PeriodCount, s_u32PeriodTotal, s_u32LastTime, s_u32LastBytes;
static U32 s_u32LastRecordBytes;  // size of the ping record read last
static bool s_bTransducerReset = true;
static U32 s_u32LastTransducer, s_au32LastFrequency[BEAMS];
static bool s_abFrequencyKnown[BEAMS];  // cleared by a reset

// The end fill counts as backward because it runs from the last pings towards the earlier ones.
// The range tests depend on the order of the mode values.
static bool s_bBackward(U32 m) { return (m >= PLAYBACK_MODE_4XREVERSE && m <= PLAYBACK_MODE_REVERSE_SLOW) || m == PLAYBACK_MODE_END_FILL; }
static bool s_bForward(U32 m) { return m >= PLAYBACK_MODE_FORWARD_SLOW && m <= PLAYBACK_MODE_4XFORWARD; }
static bool s_bPaused(U32 m)
{
  return m == PLAYBACK_MODE_PAUSED || m == PLAYBACK_MODE_PAUSED_BEGIN || m == PLAYBACK_MODE_PAUSED_END;
}

// The array reference of five characters admits only keys of four characters and their terminator,
// checked when compiling.
static void s_setU32(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
static U32 s_fetchU32(const char (&k)[5], U32 u32Default)
{
  U32 v = u32Default;
  return H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr) ? v : u32Default;
}

// One big-endian word of an index at its current position.
static bool s_bReadWord(FILE* f, U32* p)
{
  U8 b[4];
  // A short read is how the callers recognise the end of an index.
  if (f == nullptr || fread(b, 1, 4, f) != 4) return false;
  *p = L_BYTES_u32GetBE(b);
  return true;
}

// The check for a negative position lets callers step back past the first entry, or look for the
// last entry of an empty index, and simply get false.
static bool s_bReadWordAt(FILE* f, long at, U32* p) { return f && at >= 0 && fseek(f, at, SEEK_SET) == 0 && s_bReadWord(f, p); }

// ---- open and close

static void s_vCloseFiles(void)
{
  // Expects s_lock to be held. Clearing the pointers lets opening call it again after a close
  // without closing a file twice.
  for (U32 b = 0; b < BEAMS; b++) {
    if (s_pMMCPlaybackSonarFile[b]) fclose(s_pMMCPlaybackSonarFile[b]);
    if (s_pMMCPlaybackIndexFile[b]) fclose(s_pMMCPlaybackIndexFile[b]);
    s_pMMCPlaybackSonarFile[b] = s_pMMCPlaybackIndexFile[b] = nullptr;
    s_s32NextBeamTimeMs[b] = s_s32DelayTillPing[b] = -1;
    s_bBlankPingMode[b] = s_bEndToReport[b] = false;
  }
  s_s32CurrentPlaybackBeam = -1;
}

// The "e" opens the file close-on-exec, so a program started during playback does not inherit it
// and keep the card in use.
static FILE* s_pOpen(const std::string& board) { return fopen(HP_Path(board.c_str()).c_str(), "rbe"); }

// A 360 unit serves only its own source: its pings, interleaved in a recording with those of
// the transducer the recording was made with, say nothing of that transducer.
static bool s_bSweepUnit(U32 u32Transducer)
{
  return S_TRANSDUCER_u32GetElementBit(S_TRANSDUCER_u32GetSonarSources(u32Transducer), SONAR_SOURCE_360) != 0;
}

// Publishes the transducer and the beam's frequency only when they change, so it can be called for
// every ping. A reset forgets what was published, and the next ping then publishes again.
void T_MMC_vSetPlaybackTransducer(const PING_DESCRIPTOR* pPing, BOOLEAN bReset)
{
  if (bReset || pPing == nullptr) {
    s_bTransducerReset = true;
    for (bool& b : s_abFrequencyKnown) b = false;
    return;
  }
  // Beams 2 and 3 share one item and beam 4 has none.
  static const FOURCHARID keys[BEAMS] = {FCC("CPFL"), FCC("CPF2"), FCC("CPFS"), FCC("CPFS"), 0};
  const U32 beam = (U32)pPing->Beam;
  bool bFrequency = false;
  // Publishing the 360 unit's pings too would flip the transducer, and with it the sonar views
  // and menus, at every change between its pings and the others.
  if (!s_bSweepUnit(pPing->u8Transducer) && (s_bTransducerReset || pPing->u8Transducer != s_u32LastTransducer)) {
    s_bTransducerReset = false;
    s_u32LastTransducer = pPing->u8Transducer;
    const U32 t = pPing->u8Transducer == 0 ? s_u32ConnectedTransducer : pPing->u8Transducer;
    s_setU32("CPTS", t);
    s_setU32("SSTS", t);
    // A new transducer publishes the frequency even if it equals the last one of this beam.
    bFrequency = true;
  }
  if (beam >= BEAMS || keys[beam] == 0) return;
  if (!bFrequency && s_abFrequencyKnown[beam] && s_au32LastFrequency[beam] == pPing->u32TransmitFrequencyHertz) return;
  s_abFrequencyKnown[beam] = true;
  s_au32LastFrequency[beam] = pPing->u32TransmitFrequencyHertz;
  H_DATABASE_bUpdateValueU32(keys[beam], pPing->u32TransmitFrequencyHertz, P_NORMAL);
}

BOOLEAN T_MMC_PLAYBACK_bOpenFile(BOOLEAN bOpen, const char* pName)
{
  std::lock_guard<std::mutex> g(s_lock);
  if (!bOpen) {
    // Only when a recording was open, since otherwise the remembered transducer was not taken from
    // the database for this playback.
    if (s_bOpen) s_setU32("SSTS", s_u32ConnectedTransducer);
    s_bOpen = false;
    T_MMC_vSetPlaybackTransducer(nullptr, TRUE);
    s_vCloseFiles();
    // The fill message has no time-out of its own and would stay up once no more pings are read;
    // the done status lets it expire.
    if (T_MMC_MESSAGE_eStatus() == BUSY_ENDFILL) T_MMC_MESSAGE_vSetStatus(BUSY_ENDFILL_DONE);
    return TRUE;
  }
  for (U32& c : s_u32BeamPingCount) c = 0;
  s_bInitInfoParms = true;
  if (pName == nullptr) return FALSE;
  s_vCloseFiles();
  sRootFilename = pName;
  // "S00001.DAT" becomes "S00001", whose beam 0 is then looked for as "S00001/B000.SON" and
  // "S00001/B000.IDX". A name without a dot is kept whole.
  sRootFilename = sRootFilename.substr(0, sRootFilename.find('.'));
  int beams = 0;
  for (U32 b = 0; b < BEAMS; b++) {
    char tail[16];
    snprintf(tail, sizeof tail, "/B%03u.", (unsigned)b);
    FILE* son = s_pOpen(sRootFilename + tail + "SON");
    FILE* idx = s_pOpen(sRootFilename + tail + "IDX");
    // A data file is of no use without its index and the other way round, so half a pair is closed
    // and the beam is left out.
    if (son == nullptr || idx == nullptr) {
      if (son) fclose(son);
      if (idx) fclose(idx);
      continue;
    }
    s_pMMCPlaybackSonarFile[b] = son;
    s_pMMCPlaybackIndexFile[b] = idx;
    s_lDataBytes[b] = fseek(son, 0, SEEK_END) == 0 ? ftell(son) : 0;
    beams++;
  }
  if (beams == 0) {
    log_me("[%d]%s: %s has no beam to play", __LINE__, __func__, pName);
    return FALSE;
  }
  // Opening a second recording over an open one must not fetch it again, because the item may by
  // then hold the first recording's transducer.
  if (!s_bOpen) s_u32ConnectedTransducer = s_fetchU32("SSTS", 0);
  s_bOpen = true;
  s_bInitBeamTimeStamps = true;
  // Drops a seek meant for the recording that was open before.
  s_bSeekPing.store(false);
  return TRUE;
}

// ---- positioning

// Positions every beam: at its start (no stamps), at the first entry at or after its stamp, or
// (bEnd) at its last entry with the beams' delays set to end together.
static void s_vSetFilePosition(const U32* pStamps, bool bEnd, U32 eMode)
{
  for (U32& c : s_u32BeamPingCount) c = 0;
  // After a jump, the difference to the last ping would give a false period, so the statistics
  // start again with the next ping.
  s_bInitInfoParms = true;
  S32 latest = -1;
  for (U32 b = 0; b < BEAMS; b++) {
    FILE* idx = s_pMMCPlaybackIndexFile[b];
    if (idx == nullptr) continue;
    s_s32NextBeamTimeMs[b] = s_s32DelayTillPing[b] = -1;
    s_bBlankPingMode[b] = s_bEndToReport[b] = false;
    if (s_bInitBeamTimeStamps) {
      U32 t0 = 0, t5 = 0;
      s_s32BlankDelayTime[b] = DEFAULT_BLANK_MS;
      // The mean of the beam's first five intervals: stamps of 1000 and 1600 give 120 ms. With
      // fewer than six entries the default of 300 ms stays. These reads move the index, so they
      // come before the positioning.
      if (s_bReadWordAt(idx, BLANK_ENTRY_OFFSET, &t5) && s_bReadWordAt(idx, 0, &t0) && t5 >= t0)
        s_s32BlankDelayTime[b] = (S32)((t5 - t0) / 5);
    }
    U32 t = 0;
    if (bEnd) {
      // An index shorter than one entry gives a negative position, and the beam stays at -1.
      if (fseek(idx, 0, SEEK_END) == 0 && s_bReadWordAt(idx, ftell(idx) - (long)INDEX_ENTRY, &t)) {
        s_s32NextBeamTimeMs[b] = (S32)t;
        if ((S32)t > latest) latest = (S32)t;
      }
      continue;
    }
    if (pStamps == nullptr) {
      // The stamp itself serves as the delay, so the beams start in the order in which they were
      // recorded.
      if (s_bReadWordAt(idx, 0, &t)) s_s32NextBeamTimeMs[b] = s_s32DelayTillPing[b] = (S32)t;
      // Nothing comes before the first entry, so playing backward from here gives blank pings.
      if (s_bBackward(eMode)) s_bBlankPingMode[b] = true;
      continue;
    }
    // The beam keeps its -1 and is not positioned.
    if ((S32)pStamps[b] < 0) continue;
    // Searches from the front and takes the first match, which relies on stamps that rise through
    // the index. When none is late enough, the beam stays at -1, as if it had ended.
    for (long at = 0; s_bReadWordAt(idx, at, &t); at += INDEX_ENTRY)
      if (t >= pStamps[b]) {
        s_s32NextBeamTimeMs[b] = (S32)t;
        // For a stamp of 5000 and an entry at 5120 the beam waits 120 ms.
        s_s32DelayTillPing[b] = (S32)(t - pStamps[b]);
        break;
      }
    if (s_bBackward(eMode) && pStamps[b] == 0) s_bBlankPingMode[b] = true;
  }
  if (!bEnd) return;
  // Needs a second pass because the latest stamp is known only after all beams are read. With the
  // latest at 90000, a beam ending at 89950 waits 50 ms, which keeps the beams aligned when played
  // backward.
  for (U32 b = 0; b < BEAMS; b++)
    if (s_pMMCPlaybackIndexFile[b] && s_s32NextBeamTimeMs[b] >= 0) s_s32DelayTillPing[b] = latest - s_s32NextBeamTimeMs[b];
}

// ---- statistics

static void s_vUpdateViewParameters(const PING_DESCRIPTOR* pPing, U32 eMode)
{
  const U32 reference = T_MMC_u32LowBeamPinging();
  const U32 bytes = s_u32NextIndex;
  // Backward, the offset turns the ping's own time into the time of the history column in view.
  const U32 time = s_u32PingTimeStamp + (s_bBackward(eMode) ? s_u32RevPingOffsetMs : 0);
  // The first ping after a positioning only sets the base for the differences; period and average
  // start at 0.
  if (pPing != nullptr && s_bInitInfoParms) {
    s_bInitInfoParms = false;
    s_u32PeriodCount = s_u32PeriodTotal = 0;
    s_u32LastTime = time, s_u32LastBytes = bytes;
    s_setU32("CRCP", 0);
    s_setU32("CRAV", 0);
    s_setU32("CRTS", time);
    s_setU32("CRPB", s_u32LastRecordBytes);
    s_setU32("CRBS", bytes);
    return;
  }
  if (pPing != nullptr && (U32)pPing->Beam == reference) {
    // Stamps fall when playing backward, so the smaller is taken from the larger.
    const U32 period = time > s_u32LastTime ? time - s_u32LastTime : s_u32LastTime - time;
    s_u32PeriodTotal += period, s_u32PeriodCount++;
    s_setU32("CRCP", period);
    s_setU32("CRAV", s_u32PeriodTotal / s_u32PeriodCount);
    s_setU32("CRTS", time);
    s_setU32("CRPB", bytes - s_u32LastBytes);
    s_setU32("CRBS", bytes);
    s_u32LastTime = time, s_u32LastBytes = bytes;
    return;
  }
  // Without a ping the time shown may move only in the direction of play, and not at all while
  // paused.
  if (pPing == nullptr) {
    const U32 shown = s_fetchU32("CRTS", time);
    if ((s_bBackward(eMode) && time < shown) || (s_bForward(eMode) && time > shown)) s_setU32("CRTS", time);
  }
  s_setU32("CRBS", bytes);
}

// ---- one record

typedef struct {
  bool bLon, bLat;
  U32 u32Heading, u32Speed;
} RECORDED_BOAT;

// The filing rule of the recorder undone.
static void s_vUnfileBeam(PING_DESCRIPTOR* p)
{
  // The rule needs both fields, so the parser applies it after either. With transducer 17 a right
  // side beam becomes the down-imaging beam while a left one stays as it is.
  const U32 t = p->u8Transducer;
  if (t == 15 && p->Beam == BEAM_SIDE_LEFT) p->Beam = BEAM_LOW_FREQUENCY;
  const bool bDownAsSide = t == 15 || t == 17 || t == 18 || t == 28 || t == 30 || t == 33 || t == 35;
  if (bDownAsSide && p->Beam == BEAM_SIDE_RIGHT) p->Beam = BEAM_DOWN_IMAGING;
}

static bool s_bStartWord(U32 w) { return w == 0xC0DEAB20 || w == 0xC0DEAB21 || w == 0xC0DEABC0 || w == 0xC0DEABC1; }

typedef enum { RECORD_OK, RECORD_BAD_START, RECORD_READ_ERROR } RECORD_RESULT;

// The record at the data file's position into the descriptor. A sample count the descriptor's
// buffer cannot hold, or more samples than the file has, makes the record damaged.
static RECORD_RESULT s_eParseRecord(FILE* f, PING_DESCRIPTOR* p, RECORDED_BOAT* pBoat)
{
  // The top two bits of a tag give the length of its value and the low six its field. Tag 0xA0 has
  // 2 on top, so four bytes follow, and field 32, the sample count. Tag 0x21 is field 33 without a
  // value. Unknown fields can be skipped because the length does not depend on the field.
  static const U32 lengths[4] = {0, 1, 4, 8};
  U8 w[8];
  if (fread(w, 1, 4, f) != 4) return RECORD_READ_ERROR;
  if (!s_bStartWord(L_BYTES_u32GetBE(w))) return RECORD_BAD_START;
  // Only this flag and the boat's values are reset here; a field the record lacks keeps what the
  // caller's descriptor held.
  p->bSimulated = FALSE;
  *pBoat = RECORDED_BOAT{};
  U32 samples = 0;
  for (;;) {
    const int tag = fgetc(f);
    if (tag == EOF) return RECORD_READ_ERROR;
    const U32 n = lengths[(U32)tag >> 6], id = (U32)tag & 0x3F;
    memset(w, 0, sizeof w);
    if (fread(w, 1, n, f) != n) return RECORD_READ_ERROR;
    // Of an eight-byte value only the first four bytes are used.
    const U32 v = n == 1 ? w[0] : n >= 4 ? L_BYTES_u32GetBE(w) : 0;
    switch (id) {
      case 0: p->u32PingIndex = v; break;
      case 1: p->u32TimeStampMilliSeconds = v; break;
      case 2: p->Location.s32LongitudeMM = (S32)v, pBoat->bLon = true; break;
      case 3: p->Location.s32LatitudeMM = (S32)v, pBoat->bLat = true; break;
      case 4: pBoat->u32Heading = v; break;
      case 5: pBoat->u32Speed = v; break;
      case 6: p->u32PPIPositionInfo = v; break;
      case 16: p->Beam = (BEAM)v, s_vUnfileBeam(p); break;
      case 17: p->u8Transducer = (U8)v, s_vUnfileBeam(p); break;
      case 18: p->u32TransmitFrequencyHertz = v; break;
      case 19: p->u8TransmitCycles = (U8)v; break;
      case 20: p->u8TransmitPower = (U8)v; break;
      case 21: p->u32SamplePeriodMicroSeconds = v; break;
      case 22: p->u8NoiseLevel = (U8)v; break;
      case 23: p->u8PeakNoiseLevel = (U8)v; break;
      case 32: samples = v; break;
      default: break;  // the depth (7) and unknown fields are passed over
    }
    // The samples follow this field directly, so the loop must stop here and not read them as
    // tags.
    if (id == FIELD_SAMPLES) break;
  }
  // One coordinate alone does not make a position.
  p->Location.bPositionValid = pBoat->bLon && pBoat->bLat ? TRUE : FALSE;
  // Checked before the read, because the count comes from the card and would otherwise run past
  // the sample buffer.
  if (samples > PING_SAMPLE_BUFFER_BYTES || (samples > 0 && p->pu8RawSonarData == nullptr)) return RECORD_READ_ERROR;
  if (samples > 0 && fread(p->pu8RawSonarData, 1, samples, f) != samples) return RECORD_READ_ERROR;
  p->u32NumberOfSamples = samples;
  return RECORD_OK;
}

static void s_vWriteFloat(const char (&k)[5], F32 v, DATA_TYPE type)
{
  // typed writes: the items may have been deleted after an earlier playback
  H_DATABASE_bUpdateEverythingFloat(FCC(k), v, P_NORMAL, type, nullptr, 0);
}

// The boat as the recording holds it at the ping.
static void s_vPublishBoat(const PING_DESCRIPTOR* p, const RECORDED_BOAT& boat)
{
  if (p->Location.bPositionValid) {
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), p->Location.s32LatitudeMM, P_NORMAL, D_POSITION_LAT_MM, nullptr, 0);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), p->Location.s32LongitudeMM, P_NORMAL, D_POSITION_LON_MM, nullptr, 0);
    const POINT m = {p->Location.s32LongitudeMM, p->Location.s32LatitudeMM};
    POSITION pos{};
    nv_MeterToDegr(&m, &pos);
    // Converted in double and narrowed only for the database; without a stored datum the position
    // is published unconverted.
    double lat = pos.lat, lon = pos.lon;
    U32 datum = 0;
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr)) WGS84_2_Datum(lat, lon, &lat, &lon, (DATUM_PLANE)datum);
    s_vWriteFloat("ILTD", (F32)lat, D_POSITION_LAT);
    s_vWriteFloat("ILND", (F32)lon, D_POSITION_LON);
  }
  // A value above 0xFFFF has a bit set beyond the 16 that hold the tenths, which marks it as
  // valid: 0x10384 leaves 900 and publishes 90.0. A missing field is 0 and publishes nothing.
  if (boat.u32Heading > 0xFFFF) s_vWriteFloat("IHDG", (F32)(boat.u32Heading & 0xFFFF) * 0.1f, D_HEADING);
  if (boat.u32Speed > 0xFFFF) {
    const F32 speed = (F32)(boat.u32Speed & 0xFFFF) * 0.1f;
    s_vWriteFloat("ISPD", speed, D_SPEED);
    s_vWriteFloat("ISOG", speed, D_SPEED);
  }
  const U32 start = s_fetchU32("CRST", 0);
  // The item holds the recording's start in seconds, so a ping at 65400 ms adds 65.
  H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), start + s_u32PingTimeStamp / 1000, P_NORMAL, D_DATETIME, nullptr, 0);
  if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || T_NAV_bIsMyBirdsEyeView(UNKNOWN_VIEW)) L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

// ---- reading

static U32 s_u32Idle(S32* ps32DelayMs, U32 u32Delay)
{
  *ps32DelayMs = (S32)u32Delay;
  return RECORD_READ_NONE;
}

static U32 s_u32Pause(S32* ps32DelayMs)
{
  // Goes through the database, so the reads pause from the moment the caller passes the new mode;
  // this call just returns no ping.
  s_setU32("CPSP", PLAYBACK_MODE_PAUSED);
  return s_u32Idle(ps32DelayMs, IDLE_DELAY_MS);
}

// The beam to play next: the smallest delay (beam 0's counted at most 20000 ms, and as that
// when it has ended; the lower beam on equal delays); the others' delays move on by it.
static S32 s_s32ChooseBeam(void)
{
  S32 best = -1, bestDelay = 0;
  for (U32 b = 0; b < BEAMS; b++) {
    S32 d = s_s32DelayTillPing[b];
    // Because beam 0 stays in the choice after its end, it is picked once the others have run out.
    // Its index then has no further word, and that is what pauses a playback at the end of the
    // recording.
    if (b == 0 && (d < 0 || d > (S32)BEAM0_CAP_MS)) d = BEAM0_CAP_MS;
    if (d < 0) continue;
    if (best < 0 || d < bestDelay) best = (S32)b, bestDelay = d;
  }
  for (U32 b = 0; b < BEAMS; b++)
    if ((S32)b != best && s_s32DelayTillPing[b] >= 0) s_s32DelayTillPing[b] -= bestDelay;
  return best;
}

static S32 s_s32Scaled(S32 d, U32 eMode)
{
  // A wait of 100 ms becomes 200 in the slow modes, 50 at double and 25 at fourfold speed.
  switch (eMode) {
    case PLAYBACK_MODE_FORWARD_SLOW:
    case PLAYBACK_MODE_REVERSE_SLOW: return d * 2;
    case PLAYBACK_MODE_2XFORWARD:
    case PLAYBACK_MODE_2XREVERSE: return d / 2;
    case PLAYBACK_MODE_4XFORWARD:
    case PLAYBACK_MODE_4XREVERSE: return d / 4;
    default: return d;
  }
}

static U32 s_u32BlankPing(U32 b, PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 eMode)
{
  S32 d = s_s32DelayTillPing[b];
  // A wait of zero, a negative one or one of two seconds and more is replaced, so blank pings keep
  // a steady pace.
  if (d < 1 || d > 1999) d = RETRY_DELAY_MS;
  *ps32DelayMs = eMode == PLAYBACK_MODE_END_FILL ? (S32)FAST_SKIP_DELAY_MS : s_s32Scaled(d, eMode);
  // With a ping time of 0, the backward statistics show just the column time that s_u32ReadPing
  // put into the offset.
  s_u32PingTimeStamp = s_u32NextIndex = 0;
  s_vUpdateViewParameters(nullptr, eMode);
  s_s32DelayTillPing[b] = s_s32BlankDelayTime[b];
  pPing->Beam = (BEAM)b;
  return RECORD_READ_BLANK;
}

// In the fast modes one ping of every two (2x) or four (4x) that were transmitted is played.
static bool s_bSkipFast(U32 b, const PING_DESCRIPTOR* p, U32 eMode)
{
  const bool b2 = eMode == PLAYBACK_MODE_2XFORWARD || eMode == PLAYBACK_MODE_2XREVERSE;
  const bool b4 = eMode == PLAYBACK_MODE_4XFORWARD || eMode == PLAYBACK_MODE_4XREVERSE;
  // A ping without transmit cycles is played in the fast modes too and does not touch the count.
  if ((!b2 && !b4) || p->u8TransmitCycles == 0) return false;
  if (s_u32BeamPingCount[b] > 0) {
    s_u32BeamPingCount[b]--;
    return true;
  }
  // At fourfold speed one ping plays, the next three are skipped and the fifth plays.
  s_u32BeamPingCount[b] = b2 ? 1 : 3;
  return false;
}

// Steps 8 to 14 for the current beam: its ping read, published and paced.
static U32 s_u32ReadBeam(U32 b, PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 eMode, U32 u32Start)
{
  FILE* idx = s_pMMCPlaybackIndexFile[b];
  FILE* son = s_pMMCPlaybackSonarFile[b];
  const bool bBack = s_bBackward(eMode);
  U32 badStarts = 0, readErrors = 0;
  for (;;) {
    U32 offset = 0;
    // False at the end of the index, which is where a beam that has ended stands.
    if (!s_bReadWord(idx, &offset)) return s_u32Pause(ps32DelayMs);
    if ((long)offset >= s_lDataBytes[b] || fseek(son, (long)offset, SEEK_SET) != 0) return s_u32Pause(ps32DelayMs);
    s_u32NextIndex = offset;
    // Saved first, because the code below overwrites it with the wait for the ping after this one.
    const S32 kept = s_s32DelayTillPing[b];
    U32 next = 0;
    bool bEnded = false;
    if (bBack) {
      // Reading the offset left the index behind the current entry, so two entries back is the
      // start of the previous one. At the first entry this is negative: its ping still plays, and
      // blank ones follow.
      const long at = ftell(idx) - 2 * (long)INDEX_ENTRY;
      if (at >= 0 && s_bReadWordAt(idx, at, &next)) {
        s_s32NextBeamTimeMs[b] = (S32)next;
        s_s32DelayTillPing[b] = (S32)(s_u32PingTimeStamp > next ? s_u32PingTimeStamp - next : next - s_u32PingTimeStamp);
      } else {
        s_bBlankPingMode[b] = true;
        s_s32DelayTillPing[b] = s_s32BlankDelayTime[b];
      }
    } else if (s_bReadWord(idx, &next)) {
      s_s32NextBeamTimeMs[b] = (S32)next;
      // A stamp that does not rise gives no wait instead of a wrapped, huge one.
      s_s32DelayTillPing[b] = (S32)(next > s_u32PingTimeStamp ? next - s_u32PingTimeStamp : 0);
    } else {
      bEnded = true;
      s_s32DelayTillPing[b] = -1;
    }
    RECORDED_BOAT boat;
    const RECORD_RESULT r = s_eParseRecord(son, pPing, &boat);
    if (r == RECORD_OK) {
      const long end = ftell(son);
      s_u32LastRecordBytes = end > (long)offset ? (U32)(end - (long)offset) : 0;
      if (bEnded) s_bEndToReport[b] = true;  // this ping plays; the beam's end is reported next
      // Decided after parsing, because the transmit cycles stand in the record. The index has
      // already moved on, so the skipped ping is not read again.
      if (s_bSkipFast(b, pPing, eMode)) return s_u32Idle(ps32DelayMs, FAST_SKIP_DELAY_MS);
      // The fill runs at a fixed short delay and publishes neither boat nor transducer, so the
      // position shown does not race through the recording.
      if (eMode == PLAYBACK_MODE_END_FILL) {
        *ps32DelayMs = FAST_SKIP_DELAY_MS;
        return RECORD_READ_PING;
      }
      T_MMC_vSetPlaybackTransducer(pPing, FALSE);
      s_vPublishBoat(pPing, boat);
      // The gap is capped before scaling: 5000 ms recorded count as 2000, which is 500 at fourfold
      // and 4000 at slow speed.
      S32 d = s_s32Scaled(kept < 0 ? 0 : kept > (S32)MAX_GAP_MS ? (S32)MAX_GAP_MS : kept, eMode);
      // Takes off the time this call has used: a wait of 120 ms after 15 ms of work returns 105.
      d -= (S32)(T_N_PING_u32PlaybackNowMs() - u32Start);
      *ps32DelayMs = d < 0 ? 0 : d;
      s_vUpdateViewParameters(pPing, eMode);
      return RECORD_READ_PING;
    }
    log_me("[%d]%s: damaged ping record at %u of beam %u in %s", __LINE__, __func__, (unsigned)offset, (unsigned)b,
           sRootFilename.c_str());
    // There is no entry left to try, so the end is reported at once instead of after a played
    // ping.
    if (bEnded) {
      pPing->Beam = (BEAM)b;
      *ps32DelayMs = ENDED_DELAY_MS;
      return RECORD_READ_BEAM_ENDED;
    }
    if (s_bBlankPingMode[b]) return s_u32Idle(ps32DelayMs, RETRY_DELAY_MS);
    // Five bad starts and ten read errors are passed over in one call; one more of either returns,
    // which bounds the time the lock is held. The next call goes on with the following entry.
    if (r == RECORD_BAD_START ? ++badStarts > DAMAGED_PER_CALL : ++readErrors > READ_ERRORS_PER_CALL)
      return s_u32Idle(ps32DelayMs, RETRY_DELAY_MS);
    s_u32PingTimeStamp = next;  // the next entry stands in for the damaged one
  }
}

static U32 s_u32ReadPing(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 eMode, BOOLEAN* pbSeek)
{
  // Held for the whole read, so the view task cannot close the files in the middle of a record.
  std::lock_guard<std::mutex> g(s_lock);
  if (eMode != seOldPlaybackMode) {
    seOldPlaybackMode = eMode;
    // A count left from another speed would skip pings in the new mode.
    for (U32& c : s_u32BeamPingCount) c = 0;
  }
  if (T_MMC_MESSAGE_eStatus() == BUSY_ENDFILL && eMode != PLAYBACK_MODE_END_FILL) T_MMC_MESSAGE_vSetStatus(BUSY_ENDFILL_DONE);
  const U32 start = T_N_PING_u32PlaybackNowMs();
  if (!s_bOpen) return s_u32Idle(ps32DelayMs, IDLE_DELAY_MS);
  if (s_bInitBeamTimeStamps) {
    s_vSetFilePosition(nullptr, false, eMode);
    s_bInitBeamTimeStamps = false;
  }
  if (s_bSeekPing.load()) {
    U32 stamps[BEAMS];
    for (U32 b = 0; b < BEAMS; b++) stamps[b] = s_s32SeekPingTimeStamps[b].load();
    s_bSeekPing.store(false);
    s_vSetFilePosition(stamps, false, eMode);
    if (pbSeek) *pbSeek = FALSE;
  } else if (pbSeek && *pbSeek) {
    // The caller waits for a seek whose stamps have not arrived yet; playing on would hand out
    // pings from the old position.
    return s_u32Idle(ps32DelayMs, RETRY_DELAY_MS);
  }
  for (U32 b = 0; b < BEAMS; b++)
    if (s_bEndToReport[b]) {
      s_bEndToReport[b] = false;
      pPing->Beam = (BEAM)b;
      *ps32DelayMs = ENDED_DELAY_MS;
      return RECORD_READ_BEAM_ENDED;
    }
  if (eMode == PLAYBACK_MODE_BEGIN || eMode == PLAYBACK_MODE_END) {
    s_vSetFilePosition(nullptr, eMode == PLAYBACK_MODE_END, eMode);
    // a playback that starts at its beginning or end has no current beam yet: the first one
    for (U32 b = 0; s_s32CurrentPlaybackBeam < 0 && b < BEAMS; b++)
      if (s_pMMCPlaybackIndexFile[b]) s_s32CurrentPlaybackBeam = (S32)b;
  } else if (!s_bPaused(eMode)) {
    s_s32CurrentPlaybackBeam = s_s32ChooseBeam();
  }
  const S32 beam = s_s32CurrentPlaybackBeam;
  if (beam < 0 || s_pMMCPlaybackIndexFile[beam] == nullptr) return s_u32Idle(ps32DelayMs, RETRY_DELAY_MS);
  const U32 b = (U32)beam;
  s_u32RevPingOffsetMs = 0;
  if (s_bBackward(eMode)) {
    U32 columns[BEAMS] = {};
    T_N_HISTORY_vLookupColumnPingTimeStamps(TRUE, columns);
    // Column time less ping time: a column at 42000 and a next ping at 40000 give 2000. Blank
    // pings have time 0, so the whole column time is the offset.
    s_u32RevPingOffsetMs = s_bBlankPingMode[b] ? columns[b] : columns[b] - (U32)s_s32NextBeamTimeMs[b];
  }
  s_u32PingTimeStamp = (U32)s_s32NextBeamTimeMs[b];
  // Paused, begin and end modes go on to the code below even when the beam is blank.
  if (s_bBlankPingMode[b] && (s_bBackward(eMode) || s_bForward(eMode))) return s_u32BlankPing(b, pPing, ps32DelayMs, eMode);
  switch (eMode) {
    case PLAYBACK_MODE_BEGIN:
      T_N_HISTORY_vPrepareForPlayback();
      s_setU32("CPSP", PLAYBACK_MODE_PAUSED_BEGIN);
      // Makes the first ping played publish transducer and frequencies again.
      T_MMC_vSetPlaybackTransducer(nullptr, TRUE);
      s_vUpdateViewParameters(nullptr, eMode);
      return s_u32Idle(ps32DelayMs, IDLE_DELAY_MS);
    case PLAYBACK_MODE_END:
      // The beams already stand at their last entries, so the reads in the new mode fill the
      // history backward from there.
      s_setU32("CPSP", PLAYBACK_MODE_END_FILL);
      if (!T_MMC_MESSAGE_bShown()) T_MMC_MESSAGE_vShow(BUSY_ENDFILL);
      s_vUpdateViewParameters(nullptr, eMode);
      return s_u32Idle(ps32DelayMs, END_DELAY_MS);
    default: break;
  }
  if (!s_bBackward(eMode) && !s_bForward(eMode)) {  // paused, stopped, recording
    s_vUpdateViewParameters(nullptr, eMode);
    return s_u32Idle(ps32DelayMs, IDLE_DELAY_MS);
  }
  pPing->bReversePing = s_bBackward(eMode) ? TRUE : FALSE;
  return s_u32ReadBeam(b, pPing, ps32DelayMs, eMode, start);
}

static void s_vCleanupDatabase(void)
{
  // These are the eight items s_vPublishBoat writes; an item added there has to be added here, or
  // its recorded value outlives the playback.
  for (FOURCHARID k : {FCC("ILAT"), FCC("ILON"), FCC("ILTD"), FCC("ILND"), FCC("IHDG"), FCC("IDTM"), FCC("ISOG"),
                       FCC("ISPD")})
    H_DATABASE_vDeleteEntry(k);
}

// Takes no lock, so the view task does not wait for a read in progress. The flag goes up last, and
// a reader that sees it also sees the stamps.
static void s_vSeekPings(U32 au32TimeStamps[5])
{
  for (U32 b = 0; b < BEAMS; b++) s_s32SeekPingTimeStamps[b].store(au32TimeStamps[b]);
  s_bSeekPing.store(true);
}

static void s_vSetEndFillDone(void)
{
  if (T_MMC_MESSAGE_eStatus() == BUSY_ENDFILL) T_MMC_MESSAGE_vSetStatus(BUSY_ENDFILL_DONE);
}

// The functions stand in the order of the structure's members.
static const MMC_PLAYBACK_CALLS s_calls = {s_u32ReadPing, s_vCleanupDatabase, s_vSeekPings, s_vSetEndFillDone};
// The comma expression runs the installation while static objects are initialised, before main,
// and gives the variable its value. The table is static, so the pointer handed over stays valid.
[[maybe_unused]] static const bool s_bInstalled = (T_MMC_vInstallPlaybackCalls(&s_calls), true);
