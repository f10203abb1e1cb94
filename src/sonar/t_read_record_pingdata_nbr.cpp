// Stand-in that is real code for now: the card module's recording reader (the cards subsystem
// owns it and replaces this file; its functions are weak stand-ins listed in src/standins.txt): plays a recording forward from the card that holds it, found by the start time
// of the recording being played ('CRST', the date and time in its header file). Weak, so that
// a test can supply its own reader.
#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "h_database.h"
#include "hp_path.h"
#include "l_utils.h"
#include "l_sema.h"
#include "gp_navig.h"
#include "t_nav_views.h"
#include "t_read_record_pingdata.h"
#include "t_view_review.h"
#include "u_datum.h"

#define LEAST_FORM __attribute__((weak))

enum {
  BEAMS = 5,
  CARD_SLOTS = 2,
  HEADER_FILE_BYTES = 64,
  HEADER_DATE_OFFSET = 20,
  PING_HEADER_BYTES = 72,
  INDEX_ENTRY_BYTES = 8,
  MAX_DELAY_MS = 2000,
  DAMAGED_PER_CALL = 5,
  IDLE_DELAY_MS = 300,
  RETRY_DELAY_MS = 100,
  SKIP_DELAY_MS = 5,
  FIELD_SAMPLES = 33,
  FIELD_VALID = 0x10000,  // heading and speed: tenths in the low 16 bits, valid above it
};

// The boat's state as the recording holds it for a ping.
typedef struct {
  BOOLEAN bLon, bLat;
  U32 u32Heading, u32Speed;
} RECORDED_BOAT;

typedef struct {
  FILE* pData;
  FILE* pIndex;
  BOOLEAN bNext;  // an index entry is waiting
  U32 u32NextTime, u32NextOffset;
  BOOLEAN bEndReported;
} PLAYBACK_BEAM;

static PLAYBACK_BEAM s_aBeam[BEAMS];
static std::string s_sFolder;  // board path of the recording folder, empty when none is open
static U32 s_u32OpenStart;
static U32 s_u32SkipCount, s_u32LastMode;
static U32 s_u32LastTransducer = 0xFFFFFFFF, s_u32LastFrequency[BEAMS];

static U32 s_be32(const U8* p) { return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3]; }

static void s_vClose(void)
{
  for (PLAYBACK_BEAM& b : s_aBeam) {
    if (b.pData) fclose(b.pData);
    if (b.pIndex) fclose(b.pIndex);
    b = PLAYBACK_BEAM{};
  }
  s_sFolder.clear();
}

static BOOLEAN s_bNextEntry(PLAYBACK_BEAM* b)
{
  U8 e[INDEX_ENTRY_BYTES];
  b->bNext = b->pIndex && fread(e, 1, sizeof e, b->pIndex) == sizeof e;
  if (b->bNext) b->u32NextTime = s_be32(e), b->u32NextOffset = s_be32(e + 4);
  return b->bNext;
}

static FILE* s_pOpen(const std::string& board) { return fopen(HP_Path(board.c_str()).c_str(), "rb"); }

// Opens every beam of the folder that has both its files, each at its first ping.
static BOOLEAN s_bOpenFolder(const std::string& folder)
{
  s_vClose();
  int beams = 0;
  for (int n = 0; n < BEAMS; n++) {
    char tail[16];
    snprintf(tail, sizeof tail, "/B%03d.", n);
    PLAYBACK_BEAM& b = s_aBeam[n];
    b.pData = s_pOpen(folder + tail + "SON");
    b.pIndex = s_pOpen(folder + tail + "IDX");
    if (!b.pData || !b.pIndex) {
      if (b.pData) fclose(b.pData);
      if (b.pIndex) fclose(b.pIndex);
      b = PLAYBACK_BEAM{};
      continue;
    }
    beams++;
    s_bNextEntry(&b);
  }
  if (beams > 0) s_sFolder = folder;
  s_u32LastTransducer = 0xFFFFFFFF;
  return beams > 0;
}

static BOOLEAN s_bRecordingName(const char* n)
{
  return strlen(n) == 10 && (n[0] == 'R' || n[0] == 'r') && strcasecmp(n + 6, ".DAT") == 0;
}

// The recording on either card whose header carries the start time: "/mnt/mmcN/RECORD/R%05d".
static BOOLEAN s_bFindRecording(U32 u32Start)
{
  for (int slot = 0; slot < CARD_SLOTS; slot++) {
    const std::string dir = "/mnt/mmc" + std::to_string(slot) + "/RECORD";
    DIR* d = opendir(HP_Path(dir.c_str()).c_str());
    if (!d) continue;
    std::string found;
    for (struct dirent* e; found.empty() && (e = readdir(d)) != nullptr;) {
      if (!s_bRecordingName(e->d_name)) continue;
      const std::string header = dir + "/" + e->d_name;
      FILE* f = s_pOpen(header);
      if (!f) continue;
      U8 h[HEADER_FILE_BYTES];
      const bool whole = fread(h, 1, sizeof h, f) == sizeof h;
      fclose(f);
      if (whole && s_be32(h + HEADER_DATE_OFFSET) == u32Start) found = header.substr(0, header.size() - 4);
    }
    closedir(d);
    if (!found.empty()) return s_bOpenFolder(found);
  }
  return FALSE;
}

static BOOLEAN s_bRecordingOpen(void)
{
  U32 start = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("CRST"), &start, &valid, nullptr)) return FALSE;
  if (!s_sFolder.empty() && start == s_u32OpenStart) return TRUE;
  // the search runs again on every read (a card may come later) but is reported once
  const BOOLEAN again = s_sFolder.empty() && start == s_u32OpenStart;
  s_u32OpenStart = start;
  s_vClose();
  if (s_bFindRecording(start)) return TRUE;
  if (!again) log_me("[%d]%s: no recording starting at %u on the cards", __LINE__, __func__, (unsigned)start);
  return FALSE;
}

// The beam whose next ping comes first (the lower beam on equal times), -1 when none waits.
static int s_iNextBeam(void)
{
  int best = -1;
  for (int n = 0; n < BEAMS; n++)
    if (s_aBeam[n].bNext && (best < 0 || s_aBeam[n].u32NextTime < s_aBeam[best].u32NextTime)) best = n;
  return best;
}

static int s_iEndedBeam(void)
{
  for (int n = 0; n < BEAMS; n++)
    if (s_aBeam[n].pIndex && !s_aBeam[n].bNext && !s_aBeam[n].bEndReported) return n;
  return -1;
}

// The filing of the imaging transducers undone.
static void s_vUnfileBeam(PING_DESCRIPTOR* p)
{
  const U32 t = p->u8Transducer;
  if (t == 15 && p->Beam == BEAM_SIDE_LEFT) p->Beam = BEAM_LOW_FREQUENCY;
  const bool downAsSide = t == 15 || t == 17 || t == 18 || t == 28 || t == 30 || t == 33 || t == 35;
  if (downAsSide && p->Beam == BEAM_SIDE_RIGHT) p->Beam = BEAM_DOWN_IMAGING;
}

static BOOLEAN s_bStartWord(U32 w) { return w == 0xC0DEAB20 || w == 0xC0DEAB21 || w == 0xC0DEABC0 || w == 0xC0DEABC1; }

// One tagged field: the two top bits of the tag give the value's length (0, 1, 4 or 8 bytes).
static BOOLEAN s_bField(FILE* f, U8* pu8Id, U32* pu32Value)
{
  static const U32 lengths[4] = {0, 1, 4, 8};
  int tag = fgetc(f);
  if (tag == EOF) return FALSE;
  U8 v[8] = {};
  const U32 n = lengths[(U32)tag >> 6];
  if (fread(v, 1, n, f) != n) return FALSE;
  *pu8Id = (U8)(tag & 0x3F);
  *pu32Value = n == 1 ? v[0] : n >= 4 ? s_be32(v) : 0;
  return TRUE;
}

static void s_vTakeField(PING_DESCRIPTOR* p, U8 id, U32 v, RECORDED_BOAT* pBoat)
{
  switch (id) {
    case 0: p->u32PingIndex = v; break;
    case 1: p->u32TimeStampMilliSeconds = v; break;
    case 2: p->Location.s32LongitudeMM = (S32)v, pBoat->bLon = TRUE; break;
    case 3: p->Location.s32LatitudeMM = (S32)v, pBoat->bLat = TRUE; break;
    case 4: pBoat->u32Heading = v; break;
    case 5: pBoat->u32Speed = v; break;
    case 6: p->u32PPIPositionInfo = v; break;
    case 16: p->Beam = (BEAM)v; break;
    case 17: p->u8Transducer = (U8)v; break;
    case 18: p->u32TransmitFrequencyHertz = v; break;
    case 19: p->u8TransmitCycles = (U8)v; break;
    case 20: p->u8TransmitPower = (U8)v; break;
    case 21: p->u32SamplePeriodMicroSeconds = v; break;
    case 22: p->u8NoiseLevel = (U8)v; break;
    case 23: p->u8PeakNoiseLevel = (U8)v; break;
    case 32: p->u32NumberOfSamples = v; break;
    default: break;  // the depth is read and dropped
  }
}

// The ping record at the beam's next offset; FALSE for a damaged or cut record.
static BOOLEAN s_bReadRecord(PLAYBACK_BEAM* b, PING_DESCRIPTOR* p, RECORDED_BOAT* pBoat)
{
  FILE* f = b->pData;
  U8 w[4];
  if (fseek(f, (long)b->u32NextOffset, SEEK_SET) != 0 || fread(w, 1, 4, f) != 4 || !s_bStartWord(s_be32(w)))
    return FALSE;
  p->bSimulated = FALSE;
  *pBoat = RECORDED_BOAT{};
  U8 id = 0;
  U32 v = 0;
  do {
    if (!s_bField(f, &id, &v)) return FALSE;
    s_vTakeField(p, id, v, pBoat);
  } while (id != FIELD_SAMPLES);
  p->Location.bPositionValid = pBoat->bLon && pBoat->bLat;
  s_vUnfileBeam(p);
  if (p->u32NumberOfSamples > PING_SAMPLE_BUFFER_BYTES) p->u32NumberOfSamples = PING_SAMPLE_BUFFER_BYTES;
  return fread(p->pu8RawSonarData, 1, p->u32NumberOfSamples, f) == p->u32NumberOfSamples;
}

// The recorded transducer and the beam's transmit frequency, published when they change.
static void s_vPublishTransducer(const PING_DESCRIPTOR* p)
{
  if (p->u8Transducer != s_u32LastTransducer) {
    s_u32LastTransducer = p->u8Transducer;
    H_DATABASE_bUpdateValueU32(FCC("CPTS"), p->u8Transducer, P_NORMAL);
    for (U32& f : s_u32LastFrequency) f = 0;
  }
  static const FOURCHARID keys[BEAMS] = {FCC("CPFL"), FCC("CPF2"), FCC("CPFS"), FCC("CPFS"), 0};
  const U32 beam = (U32)p->Beam;
  if (beam >= BEAMS || keys[beam] == 0 || s_u32LastFrequency[beam] == p->u32TransmitFrequencyHertz) return;
  s_u32LastFrequency[beam] = p->u32TransmitFrequencyHertz;
  H_DATABASE_bUpdateValueU32(keys[beam], p->u32TransmitFrequencyHertz, P_NORMAL);
}

// The boat as it was at the ping: its position, heading, speed and the time of day, so that the
// charts and readouts follow the recording.
static void s_vPublishBoat(const PING_DESCRIPTOR* p, const RECORDED_BOAT& boat)
{
  // typed writes: the items may have been deleted after an earlier playback
  const auto write = [](FOURCHARID key, F32 v, DATA_TYPE type) {
    H_DATABASE_bUpdateEverythingFloat(key, v, P_NORMAL, type, nullptr, 0);
  };
  if (p->Location.bPositionValid) {
    H_DATABASE_bUpdateEverythingS32(FCC("ILAT"), p->Location.s32LatitudeMM, P_NORMAL, D_POSITION_LAT_MM, nullptr, 0);
    H_DATABASE_bUpdateEverythingS32(FCC("ILON"), p->Location.s32LongitudeMM, P_NORMAL, D_POSITION_LON_MM, nullptr, 0);
    const POINT m = {p->Location.s32LongitudeMM, p->Location.s32LatitudeMM};
    POSITION pos{};
    nv_MeterToDegr(&m, &pos);
    double lat = pos.lat, lon = pos.lon;
    U32 datum = 0;
    if (H_DATABASE_bFetchU32(FCC("SDTM"), &datum, nullptr, nullptr)) WGS84_2_Datum(lat, lon, &lat, &lon, (DATUM_PLANE)datum);
    write(FCC("ILTD"), (F32)lat, D_POSITION_LAT);
    write(FCC("ILND"), (F32)lon, D_POSITION_LON);
  }
  if (boat.u32Heading > 0xFFFF) write(FCC("IHDG"), (F32)(boat.u32Heading & 0xFFFF) * 0.1f, D_HEADING);
  if (boat.u32Speed > 0xFFFF) {
    const F32 speed = (F32)(boat.u32Speed & 0xFFFF) * 0.1f;
    write(FCC("ISPD"), speed, D_SPEED);
    write(FCC("ISOG"), speed, D_SPEED);
  }
  U32 start = 0;
  if (H_DATABASE_bFetchU32(FCC("CRST"), &start, nullptr, nullptr))
    H_DATABASE_bUpdateEverythingU32(FCC("IDTM"), start + p->u32TimeStampMilliSeconds / 1000, P_NORMAL, D_DATETIME,
                                    nullptr, 0);
  if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || T_NAV_bIsMyBirdsEyeView(UNKNOWN_VIEW)) L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

LEAST_FORM void T_MMC_vCleanupDatabaseAfterPlayback(void)
{
  for (FOURCHARID k : {FCC("ILAT"), FCC("ILON"), FCC("ILTD"), FCC("ILND"), FCC("IHDG"), FCC("IDTM"), FCC("ISOG"),
                       FCC("ISPD")})
    H_DATABASE_vDeleteEntry(k);
}

static S32 s_s32Paced(U32 u32GapMs, U32 u32Mode, U32 u32Start)
{
  S32 d = (S32)(u32GapMs > MAX_DELAY_MS ? (U32)MAX_DELAY_MS : u32GapMs);
  if (u32Mode == PLAYBACK_MODE_FORWARD_SLOW) d *= 2;
  else if (u32Mode == PLAYBACK_MODE_2XFORWARD) d /= 2;
  else if (u32Mode == PLAYBACK_MODE_4XFORWARD) d /= 4;
  d -= (S32)(T_N_PING_u32PlaybackNowMs() - u32Start);
  return d < 0 ? 0 : d;
}

// Fast modes play one ping of every two (2x) or four (4x) that were transmitted.
static BOOLEAN s_bSkipped(const PING_DESCRIPTOR* p, U32 u32Mode)
{
  const U32 every = u32Mode == PLAYBACK_MODE_2XFORWARD ? 2 : u32Mode == PLAYBACK_MODE_4XFORWARD ? 4 : 1;
  if (every == 1 || p->u8TransmitCycles == 0) return FALSE;
  return s_u32SkipCount++ % every != 0;
}

static U32 s_u32Idle(S32* ps32DelayMs, S32 s32Delay)
{
  *ps32DelayMs = s32Delay;
  return RECORD_READ_NONE;
}

static U32 s_u32ReadForward(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 u32Mode, U32 u32Start)
{
  for (int damaged = 0; damaged <= DAMAGED_PER_CALL; damaged++) {
    const int n = s_iNextBeam();
    if (n < 0) {
      const int ended = s_iEndedBeam();
      if (ended < 0) {
        H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED, P_NORMAL);
        return s_u32Idle(ps32DelayMs, IDLE_DELAY_MS);
      }
      s_aBeam[ended].bEndReported = TRUE;
      pPing->Beam = (BEAM)ended;
      *ps32DelayMs = 10;
      return RECORD_READ_BEAM_ENDED;
    }
    PLAYBACK_BEAM* b = &s_aBeam[n];
    const U32 offset = b->u32NextOffset, time = b->u32NextTime;
    RECORDED_BOAT boat;
    const BOOLEAN whole = s_bReadRecord(b, pPing, &boat);
    s_bNextEntry(b);
    if (!whole) {
      log_me("[%d]%s: damaged ping record at %u of beam %d in %s", __LINE__, __func__, (unsigned)offset, n,
             s_sFolder.c_str());
      continue;
    }
    if (s_bSkipped(pPing, u32Mode)) return s_u32Idle(ps32DelayMs, SKIP_DELAY_MS);
    s_vPublishTransducer(pPing);
    s_vPublishBoat(pPing, boat);
    const int next = s_iNextBeam();
    const U32 gap = next >= 0 && s_aBeam[next].u32NextTime > time ? s_aBeam[next].u32NextTime - time : 0;
    *ps32DelayMs = s_s32Paced(gap, u32Mode, u32Start);
    return RECORD_READ_PING;
  }
  return s_u32Idle(ps32DelayMs, RETRY_DELAY_MS);
}

LEAST_FORM U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, U32 ePlaybackMode, BOOLEAN* pbSeek)
{
  const U32 start = T_N_PING_u32PlaybackNowMs();
  if (pbSeek) *pbSeek = FALSE;  // the least form does not seek
  if (ePlaybackMode != s_u32LastMode) s_u32SkipCount = 0, s_u32LastMode = ePlaybackMode;
  if (!s_bRecordingOpen()) return s_u32Idle(ps32DelayMs, IDLE_DELAY_MS);
  if (ePlaybackMode == PLAYBACK_MODE_BEGIN) {
    s_bOpenFolder(std::string(s_sFolder));
    H_DATABASE_bUpdateValueU32(FCC("CPSP"), PLAYBACK_MODE_PAUSED_BEGIN, P_NORMAL);
    return s_u32Idle(ps32DelayMs, IDLE_DELAY_MS);
  }
  const BOOLEAN forward = ePlaybackMode >= PLAYBACK_MODE_FORWARD_SLOW && ePlaybackMode <= PLAYBACK_MODE_4XFORWARD;
  if (!forward) return s_u32Idle(ps32DelayMs, IDLE_DELAY_MS);  // the least form plays forward only
  pPing->bReversePing = FALSE;
  return s_u32ReadForward(pPing, ps32DelayMs, ePlaybackMode, start);
}
