// Sonar recording files (see the header).
#include "t_mmc_record.h"

#include <dirent.h>
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "h_database.h"
#include "h_fs.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_mmc_message.h"
#include "t_mmc_nbr.h"
#include "t_mmc_record_int.h"
#include "t_nav_marks.h"
#include "t_n_process_seam.h"
#include "t_nav_twr.h"
#include "t_view_review.h"
#include "u_mmc_buffer.h"
#include "u_wstring.h"

// Opens a numbered recording folder and its header on a card, appends each ping to the data file
// of the beam it is filed under with an index entry beside it, and completes or deletes the result
// at the end. Opening resets the counts and sets the folder path, whose first character then tells
// the save call whether a recording runs. Saving builds one record in a shared buffer, writes it
// and updates the counts that closing puts in the header. A failed record write ends in the same
// close, which rebuilds header and indexes from the data files. The shared statics have no lock
// here.
enum : U32 {
  LAST_RECORDING_NUMBER = 99999,
  FOLDER_ATTEMPTS = 21,
  MIN_FREE_KB = 200,   // a recording needs more than this at its start
  FULL_BELOW_KB = 201,  // and stops once less than this is left
  INDEX_CONTROL = 3,    // beam b indexes through the module's buffered control 3 + b
  BUFFERED_CONTROLS = 8,
  BEAM_COUNTDOWN = 8,
  PRIORITY_RAISE = 10,
  NAME_BYTES = 12,
  PATH_BYTES = 160,
};

// The header being built, in host order until it is written.
typedef struct {
  U8 u8WaterType, u8BatteryVoltage, bWaypointValid;
  U32 u32ModelNumber, u32Temperature, u32Pressure;
  U32 u32DateTime;
  S32 s32Lon, s32Lat;
  char sName[NAME_BYTES];
  U32 u32NumberOfPings, u32TotalTimeMs, u32PingSizeBytes, u32FirstPingPeriodMs, u32BeamMask;
} SR_HEADER;

static char s_sMMCRecordSonarPath[PATH_BYTES];  // empty: no recording runs
static char s_sThumbFileName[PATH_BYTES + 8];
static FILE* s_pMMCRecordThumbFile;
static SR_HEADER s_SRHeader;
static FILE* s_pMMCRecordSonarFile[SONAR_RECORD_BEAMS];
static FILE* s_pMMCRecordIndexFile[SONAR_RECORD_BEAMS];
static BUFFERED_IO_CONTROL s_sIOBufferControl[BUFFERED_CONTROLS];
static U32 s_u32SonarRecordingIndex, s_u32TimeStampStart, s_u32LastStamp, s_u32LastPingBytes, s_u32FirstPeriod;
// Record bytes of all beams together; index entries and the header are not counted. The card-full
// test sets this against the free space read once at the start.
static U64 s_u64RecordingSizeBytes;
static VOL_INFO s_vol;
static bool s_bVolKnown;
static U32 s_u32BeamPingCountDown[SONAR_RECORD_BEAMS];
static U32 s_u32LowBeamPinging = SONAR_RECORD_NO_BEAM;
static bool s_bRecordingComplete;
static bool s_bPingsLost;  // a write failed: pings counted may not have reached the card
static bool s_bInitInfoParms;  // the view's statistics start again at the next ping
static U32 s_u32PeriodCount, s_u32PeriodTotal, s_u32InfoLastTime, s_u32InfoLastBytes;
// Room for the largest record. s_u32BuildRecord limits the samples to the same bound, so its copy
// cannot run past the end.
static U8 s_aRecord[(U32)SONAR_PING_HEADER_BYTES + (U32)PING_SAMPLE_BUFFER_BYTES];

// ---- settings and bytes

static bool s_bU32(const char (&k)[5], U32* p)
{
  // Starts FALSE, so a fetch that leaves the flag alone counts as not valid; the other fetch
  // helpers do the same.
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(FCC(k), p, &bValid, nullptr) && bValid;
}
static bool s_bS32(const char (&k)[5], S32* p)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchS32(FCC(k), p, &bValid, nullptr) && bValid;
}
static bool s_bFloat(const char (&k)[5], F32* p)
{
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(FCC(k), p, &bValid, nullptr) && bValid;
}
static bool s_bOn(const char (&k)[5])
{
  U32 v = 0;
  return s_bU32(k, &v) && v != 0;
}
// A reading x scale + 0.5, truncated; 0 when it is not valid or below zero.
static U32 s_u32Rounded(const char (&k)[5], F32 scale)
{
  F32 f = 0;
  // With scale 10 a reading of 12.36 gives 123.6 + 0.5 = 124.1 and is stored as 124. The test
  // comes before the cast because a float of -1 or less has no defined conversion to an unsigned
  // type.
  return s_bFloat(k, &f) && f * scale + 0.5f > 0 ? (U32)(f * scale + 0.5f) : 0;
}

static U8* s_pPutBE32(U8* p, U32 v)
{
  L_BYTES_vPut32BE(p, v);
  return p + 4;
}
// Returns the position behind the field, so calls chain: a 32-bit field takes five bytes, an 8-bit
// one two.
static U8* s_pTag32(U8* p, U8 tag, U32 v) { return *p = tag, s_pPutBE32(p + 1, v); }
static U8* s_pTag8(U8* p, U8 tag, U8 v) { return p[0] = tag, p[1] = v, p + 2; }

static std::string s_real(const char* board) { return HP_Path(board); }

// ---- the filed beam and the beams pinging

static bool s_bImagingTransducer(U8 t)
{
  static const U8 imaging[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
  for (U8 i : imaging)
    if (i == t) return true;
  return false;
}

// The result indexes the five-entry beam arrays, hence the range check at the end. Transducer 15
// files beam 0 under 2, transducer 28 files beam 4 under 3, and transducer 26 keeps beam 4. Other
// transducers keep their beam number, and a result of 5 or more becomes SONAR_RECORD_NO_BEAM.
U32 T_MMC_u32FiledBeam(U8 u8Transducer, BEAM beam)
{
  U32 b = beam;
  if (s_bImagingTransducer(u8Transducer)) {
    const bool bKeepsBeam4 = u8Transducer == 26 || u8Transducer == 31 || u8Transducer == 36 || u8Transducer == 37;
    if (u8Transducer == 15 && beam == 0) b = 2;
    else if (beam == 4 && !bKeepsBeam4) b = 3;
  }
  return b < (U32)SONAR_RECORD_BEAMS ? b : (U32)SONAR_RECORD_NO_BEAM;
}

U32 T_MMC_u32LowBeamPinging(void)
{
  U32 beams = 0;
  if (!s_bU32("CSBP", &beams)) return SONAR_RECORD_NO_BEAM;
  for (U32 b = 0; b < SONAR_RECORD_BEAMS; b++)
    if (beams & (1u << b)) return b;
  return SONAR_RECORD_NO_BEAM;
}

const char* T_MMC_pcRecordingFolder(void) { return s_sMMCRecordSonarPath; }

// ---- waypoint names

void T_MMC_vHandleWaypointLanguage(char* pDestination, const char* pSource)
{
  // The wide branch writes fewer than 12 bytes and relies on this fill for the rest.
  memset(pDestination, 0, NAME_BYTES);
  if (!U_WSTRING_bIsUnicodeLanguage()) {
    strncpy(pDestination, pSource, NAME_BYTES);
    return;
  }
  const int language = nCurrentLanguage();
  const bool bMarked = language == 23 || language == 24 || language == 25;
  // Only the first character and the last 3 or 4 fit in wide form. "R12345" becomes R2345 in ten
  // bytes without the two leading marker bytes, or R345 in ten bytes with them, so two zero bytes
  // remain either way. A shorter name is copied whole, starting at index 1 so that its first
  // character is not repeated.
  const size_t len = strlen(pSource), tail = bMarked ? 3 : 4;
  U8* out = (U8*)pDestination;
  if (bMarked) *out++ = 0xFD, *out++ = 0xFF;
  if (len == 0) return;
  *out++ = 0, *out++ = (U8)pSource[0];
  for (size_t i = len > tail + 1 ? len - tail : 1; i < len; i++) *out++ = 0, *out++ = (U8)pSource[i];
}

// ---- the header

// The settings half of the beam mask: CHIRP of the 2-D sonar and the imaging frequencies.
static U32 s_u32FrequencyCode(const char (&pNameKey)[5], U32 c1210, U32 cOther)
{
  // The named setting does not hold the frequency itself but the key of the value that does, so
  // two fetches are needed. If either fails, kHz is 0 and the result is cOther.
  U32 key = 0, kHz = 0;
  if (!s_bU32(pNameKey, &key) || !H_DATABASE_bFetchU32((FOURCHARID)key, &kHz, nullptr, nullptr)) kHz = 0;
  return kHz == 262 ? 1 : kHz == 812 ? 3 : kHz == 1210 ? c1210 : cOther;
}

// The low 16 bits stay clear for the beam bits that are ORed in later. With SCFE on and SCFT 10,
// the chirp part is 26, or 0x1A; 812 for YDIF with YCIE on gives 3 + 8 = 0xB; 1210 for YSIF with
// YCJE on gives 5. Together they make 0x5B1A0000.
U32 T_MMC_u32RecordSettingsBits(void)
{
  U32 mask = 0, chirp = 10;
  if (s_bOn("SCFE")) {
    if (!s_bU32("SCFT", &chirp)) chirp = 10;
    mask |= ((chirp + 16) & 0xFF) << 16;
  }
  const U32 di = s_u32FrequencyCode("YDIF", 4, 2) + (s_bOn("YCIE") ? 8 : 0);
  const U32 si = s_bOn("YCJE") ? s_u32FrequencyCode("YSIF", 5, 3) : s_u32FrequencyCode("YSIF", 4, 2);
  return mask | (di & 0xF) << 24 | (si & 0xF) << 28;
}

// The header being built with the given beam mask, written over the start of the header file
// and flushed: false when the bytes did not all go out.
static bool s_bPutHeader(U32 u32BeamMask)
{
  // The zero fill matters: bytes 16 to 19 are not set by any line below.
  U8 h[SONAR_RECORD_HEADER_BYTES] = {};
  const SR_HEADER& s = s_SRHeader;
  h[0] = SONAR_RECORD_VERSION, h[1] = s.u8WaterType, h[2] = s.u8BatteryVoltage, h[3] = s.bWaypointValid;
  s_pPutBE32(h + 4, s.u32ModelNumber);
  s_pPutBE32(h + 8, s.u32Temperature);
  s_pPutBE32(h + 12, s.u32Pressure);
  s_pPutBE32(h + 20, s.u32DateTime);  // the start waypoint: status, icon and depth stay 0
  s_pPutBE32(h + 24, (U32)s.s32Lon);
  s_pPutBE32(h + 28, (U32)s.s32Lat);
  memcpy(h + 32, s.sName, NAME_BYTES);
  s_pPutBE32(h + 44, s.u32NumberOfPings);
  s_pPutBE32(h + 48, s.u32TotalTimeMs);
  s_pPutBE32(h + 52, s.u32PingSizeBytes);
  s_pPutBE32(h + 56, s.u32FirstPingPeriodMs);
  s_pPutBE32(h + 60, u32BeamMask);
  // The file stays open for the whole recording, so the seek makes a second call replace the first
  // 64 bytes instead of adding more. The flush is part of the test because fwrite can succeed into
  // the stdio buffer while the write behind it fails.
  FILE* f = s_pMMCRecordThumbFile;
  return fseek(f, 0, SEEK_SET) == 0 && fwrite(h, 1, sizeof h, f) == sizeof h && fflush(f) == 0;
}

// ---- starting

static S32 s_s32CardOf(const char* board)
{
  return strncmp(board, "/mnt/mmc1", 9) == 0 ? 1 : strncmp(board, "/mnt/mmc0", 9) == 0 ? 0 : -1;
}

// The first recording folder that can be made: its number, 0 when none of the 21 could be.
static U32 s_u32MakeFolder(const char* pDir)
{
  // mkdir itself is the test for a free number, as it fails on a folder that exists. With 7 stored
  // in SFSR, 8 to 28 are tried; after 99999 the count begins again at 1. If all attempts fail, the
  // path is emptied so that no recording seems to run, and SFSR still moves on to 8, so the next
  // start begins at 9.
  U32 last = 0, first = 1;
  if (s_bU32("SFSR", &last)) first = last >= LAST_RECORDING_NUMBER ? 1 : last + 1;
  for (U32 n = first; n < first + FOLDER_ATTEMPTS; n++) {
    snprintf(s_sMMCRecordSonarPath, sizeof s_sMMCRecordSonarPath, "%s/R%05u", pDir, (unsigned)n);
    if (mkdir(s_real(s_sMMCRecordSonarPath).c_str(), 0777) == 0) {
      H_DATABASE_bUpdateValueU32(FCC("SFSR"), n, P_NORMAL);
      return n;
    }
  }
  s_sMMCRecordSonarPath[0] = 0;
  H_DATABASE_bUpdateValueU32(FCC("SFSR"), first, P_NORMAL);
  return 0;
}

static void s_vFillStartHeader(U32 number)
{
  s_SRHeader = SR_HEADER{};
  U32 water = 0;
  s_SRHeader.u8WaterType = s_bU32("YSWA", &water) ? (U8)water : 255;
  s_SRHeader.u8BatteryVoltage = (U8)s_u32Rounded("IVLT", 10.0f);
  // The single & makes both fetches run, so the longitude is filled in even when the latitude is
  // not valid. The flag needs both.
  s_SRHeader.bWaypointValid = s_bS32("ILAT", &s_SRHeader.s32Lat) & s_bS32("ILON", &s_SRHeader.s32Lon);
  s_bU32("SMDL", &s_SRHeader.u32ModelNumber);
  s_SRHeader.u32Temperature = s_u32Rounded("ITMP", 1.0f);
  s_SRHeader.u32Pressure = s_u32Rounded("IBAR", 1.0f);
  if (!s_bU32("IDTM", &s_SRHeader.u32DateTime)) s_SRHeader.u32DateTime = 0;
  snprintf(s_SRHeader.sName, sizeof s_SRHeader.sName, "R%05u.SON", (unsigned)number);
}

static void s_vTellViewTask(U32 number, S32 card)
{
  U32 box = 0;
  if (!s_bU32("TVUE", &box)) return;
  MSG_PING_VIEW_START* m = (MSG_PING_VIEW_START*)H_MEMORY_pvCalloc(1, sizeof *m);
  if (!m) return;
  m->header.Cmd = CMD_ID_PING_START;
  m->u32StartDateTime = s_SRHeader.u32DateTime;
  m->u32CardAvailableKB = s_vol.u32FreeKB;
  m->u32CardSizeKB = s_vol.u32TotalKB;
  m->u8DeviceNumber = (U8)(card < 0 ? 0 : card);
  snprintf(m->sFileName, sizeof m->sFileName, "R%05u", (unsigned)(number % 100000));
  // Once sent, the message is no longer touched here; it is freed only when the send fails.
  if (L_MBOX_Send((MBOX)box, &m->header.msghdr, 3, 0) != 0) H_MEMORY_vFree(m);
}

static void s_vMarkWaypoint(U32 number)
{
  // The two extra zero bytes keep the name terminated even if all 12 bytes are used, in wide form
  // too.
  char file[16], name[NAME_BYTES + 2] = {};
  snprintf(file, sizeof file, "R%05u", (unsigned)number);
  T_MMC_vHandleWaypointLanguage(name, file);
  T_NAV_vHandleNamedMarkWithIcon(name, WAYPOINT_RECORDING_ICON, nullptr, nullptr);
}

static void s_vResetCounts(void)
{
  s_u32SonarRecordingIndex = s_u32TimeStampStart = s_u32LastStamp = s_u32LastPingBytes = s_u32FirstPeriod = 0;
  s_u64RecordingSizeBytes = 0;
  memset(s_u32BeamPingCountDown, 0, sizeof s_u32BeamPingCountDown);
  s_u32LowBeamPinging = SONAR_RECORD_NO_BEAM;
  s_bRecordingComplete = s_bPingsLost = false;
}

// Once the folder exists, each failure goes through the close with TRUE, which deletes folder and
// header and empties the path. An unknown volume does not prevent a start: the space test is
// skipped and the view is told sizes of 0. The view message follows the header because it takes
// its start time from there.
BOOLEAN T_MMC_bOpenSonarMMCFiles(void)
{
  s_vResetCounts();
  static const char* const dirs[] = {"RECORD", nullptr};
  char* pDir = T_MMC_pcDeviceMakeDirectory(dirs, nullptr);
  if (!pDir) return FALSE;
  const U32 number = s_u32MakeFolder(pDir);
  const S32 card = s_s32CardOf(pDir);
  free(pDir);
  if (number == 0) return FALSE;
  snprintf(s_sThumbFileName, sizeof s_sThumbFileName, "%s.DAT", s_sMMCRecordSonarPath);
  s_pMMCRecordThumbFile = fopen(s_real(s_sThumbFileName).c_str(), "wbe");
  s_bVolKnown = card >= 0 && T_MMC_bGetVolumeInfoFromDeviceIndex(card, &s_vol);
  if (!s_pMMCRecordThumbFile || (s_bVolKnown && s_vol.u32FreeKB <= MIN_FREE_KB)) {
    T_MMC_vCloseSonarMMCFiles(TRUE);
    return FALSE;
  }
  if (!s_bVolKnown) s_vol = VOL_INFO{};
  s_vFillStartHeader(number);
  // The header goes to the card at once with no pings: a recording cut before its end keeps its
  // start and the header's room (which a card that fills could no longer give), and is completed
  // at the next start (T_MMC_vRepairCutRecordings).
  if (!s_bPutHeader(T_MMC_u32RecordSettingsBits())) {
    T_MMC_vCloseSonarMMCFiles(TRUE);
    return FALSE;
  }
  LS_sync();
  s_bInitInfoParms = true;
  s_vTellViewTask(number, card);
  s_vMarkWaypoint(number);
  return TRUE;
}

// ---- saving a ping

static void s_vStop(SAVE_STATUS eStatus)
{
  // Closes with FALSE, so the pings saved so far are kept. The close empties the path, and later
  // pings are then ignored.
  T_MMC_MESSAGE_vShow(eStatus);
  T_MMC_vCloseSonarMMCFiles(FALSE);
  H_DATABASE_bUpdateValueU32(FCC("CSRE"), FALSE, P_NORMAL);
}

static bool s_bOpenBeam(U32 b)
{
  // Files are made at a beam's first ping, so a silent beam leaves none. The data file alone marks
  // a beam as open; that holds because a failure here makes the caller stop the recording, which
  // closes a half-opened beam.
  if (s_pMMCRecordSonarFile[b]) return true;
  char tail[16];
  snprintf(tail, sizeof tail, "/B%03u.", (unsigned)b);
  const std::string base = s_real(s_sMMCRecordSonarPath) + tail;
  s_pMMCRecordSonarFile[b] = fopen((base + "SON").c_str(), "wbe");
  s_pMMCRecordIndexFile[b] = s_pMMCRecordSonarFile[b] ? fopen((base + "IDX").c_str(), "wbe") : nullptr;
  return s_pMMCRecordIndexFile[b] &&
         U_MMC_bBufferedIO(INITIALIZE_WRITE, &s_sIOBufferControl[INDEX_CONTROL + b], nullptr, 0, nullptr);
}

// The 72-byte header of a ping record and its samples, in the record buffer: its size.
static U32 s_u32BuildRecord(const PING_DESCRIPTOR* p, U32 beam, U32 stamp)
{
  U32 samples = p->u32NumberOfSamples < PING_SAMPLE_BUFFER_BYTES ? p->u32NumberOfSamples : PING_SAMPLE_BUFFER_BYTES;
  // A ping without sample data is still recorded, as a bare 72-byte header.
  if (!p->pu8RawSonarData) samples = 0;
  F32 heading = 0, speed = 0, depth = 0;
  const bool bHeading = s_bFloat("IHDG", &heading);
  s_bFloat("IHDC", &heading);
  U8* q = s_aRecord;
  // The fields must add up to the fixed 72 bytes, since the samples are copied to that offset: 4
  // for the start word, 11 x 5 for the 32-bit fields, 6 x 2 for the 8-bit ones and 1 for the
  // closing tag. The repair code reads a field's length from the top two bits of its tag and its
  // number from the low six: 0x95 is field 21 with four bytes, 0x50 field 16 with one.
  q[0] = 0xC0, q[1] = 0xDE, q[2] = 0xAB, q[3] = p->bSimulated ? 0x20 : 0x21;
  q = s_pTag32(q + 4, 0x80, s_u32SonarRecordingIndex);
  q = s_pTag32(q, 0x81, stamp);
  q = s_pTag32(q, 0x82, (U32)p->Location.s32LongitudeMM);
  q = s_pTag32(q, 0x83, (U32)p->Location.s32LatitudeMM);
  // The added 0x10000 keeps a valid reading of zero apart from the 0 that stands for no reading. A
  // heading of 90.5 is stored as 905 + 65536 = 66441.
  q = s_pTag32(q, 0x84, bHeading ? (U32)(S32)(heading * 10.0f) + 0x10000 : 0);
  q = s_pTag32(q, 0x85, s_bFloat("ISPD", &speed) ? (U32)(S32)(speed * 10.0f) + 0x10000 : 0);
  q = s_pTag32(q, 0x86, p->u32PPIPositionInfo);
  q = s_pTag32(q, 0x87, s_bFloat("IDEP", &depth) && depth > 0 ? (U32)(depth * 10.0f) : 0);
  q = s_pTag8(q, 0x50, (U8)beam);
  q = s_pTag8(q, 0x51, p->u8Transducer);
  q = s_pTag32(q, 0x92, p->u32TransmitFrequencyHertz);
  q = s_pTag8(q, 0x53, p->u8TransmitCycles);
  q = s_pTag8(q, 0x54, p->u8TransmitPower);
  q = s_pTag32(q, 0x95, p->u32SamplePeriodMicroSeconds);
  q = s_pTag8(q, 0x56, p->u8NoiseLevel);
  q = s_pTag8(q, 0x57, p->u8PeakNoiseLevel);
  q = s_pTag32(q, 0xA0, samples);
  *q = 0x21;
  if (samples) memcpy(s_aRecord + SONAR_PING_HEADER_BYTES, p->pu8RawSonarData, samples);
  return SONAR_PING_HEADER_BYTES + samples;
}

static U32 s_u32Stamp(U32 now)
{
  // Must run before the ping is counted, as the index tells the first and second ping apart. Pings
  // at 5000 and 5120 get stamps 0 and 120, and 120 becomes the first period. The unsigned
  // subtraction stays right across one wrap of the clock.
  if (s_u32SonarRecordingIndex == 0) {
    s_u32TimeStampStart = now;
    return 0;
  }
  const U32 stamp = now - s_u32TimeStampStart;
  if (s_u32SonarRecordingIndex == 1) s_u32FirstPeriod = stamp;
  return stamp;
}

static void s_vCountDown(U32 beam)
{
  // A beam counts as pinging until eight more pings have been saved since its own last one. If
  // beam 0 falls silent and only beam 2 goes on, beam 0 stays the reference for eight pings and
  // beam 2 takes over at the ninth. The current beam is refreshed after the search, so the very
  // first ping finds no reference beam.
  U32 low = SONAR_RECORD_NO_BEAM;
  for (U32 b = 0; b < SONAR_RECORD_BEAMS; b++) {
    if (s_u32BeamPingCountDown[b] == 0) continue;
    if (low == SONAR_RECORD_NO_BEAM) low = b;
    s_u32BeamPingCountDown[b]--;
  }
  s_u32LowBeamPinging = low;
  s_u32BeamPingCountDown[beam] = BEAM_COUNTDOWN;
}

// The recording's statistics for the recording view, and the card-full check for every saved
// ping but the first and those of the reference beam.
static void s_vUpdateViewParameters(U32 beam, U32 stamp)
{
  const U32 bytes = (U32)std::min<U64>(s_u64RecordingSizeBytes, 0xFFFFFFFFu);
  if (s_bInitInfoParms) {
    s_bInitInfoParms = false;
    s_u32PeriodCount = s_u32PeriodTotal = 0;
    s_u32InfoLastTime = stamp, s_u32InfoLastBytes = s_u32LastPingBytes;
    H_DATABASE_bUpdateValueU32(FCC("CRCP"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CRAV"), 0, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CRTS"), stamp, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CRPB"), s_u32LastPingBytes, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CRBS"), bytes, P_NORMAL);
    return;
  }
  if (beam == s_u32LowBeamPinging) {
    const U32 period = stamp > s_u32InfoLastTime ? stamp - s_u32InfoLastTime : s_u32InfoLastTime - stamp;
    s_u32PeriodTotal += period, s_u32PeriodCount++;
    H_DATABASE_bUpdateValueU32(FCC("CRCP"), period, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CRAV"), s_u32PeriodTotal / s_u32PeriodCount, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CRTS"), stamp, P_NORMAL);
    // Covers the records of all beams since the reference beam's last ping. If beams 0 and 2
    // alternate with 1096-byte records, this gives 2192.
    H_DATABASE_bUpdateValueU32(FCC("CRPB"), bytes - s_u32InfoLastBytes, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("CRBS"), bytes, P_NORMAL);
    s_u32InfoLastTime = stamp, s_u32InfoLastBytes = bytes;
    return;
  }
  H_DATABASE_bUpdateValueU32(FCC("CRBS"), bytes, P_NORMAL);
  // Free space is not read again; the bytes written are set against the figure from the start.
  // With 1000 KB free then, the test first holds at 800 KB written, as 1000 < 201 + 800.
  if (s_bVolKnown && (U64)s_vol.u32FreeKB < FULL_BELOW_KB + s_u64RecordingSizeBytes / 1024) {
    T_MMC_MESSAGE_vShow(MMC_FULL);
    T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
  }
}

// Writes the record and its index entry: false on any short write.
static bool s_bWriteRecord(U32 beam, U32 size, U32 stamp, U32 position)
{
  // The data goes out before its index entry, so a failed data write leaves no entry pointing at a
  // record that was never written.
  if (fwrite(s_aRecord, 1, size, s_pMMCRecordSonarFile[beam]) != size) return false;
  s_u64RecordingSizeBytes += size;
  U8 entry[SONAR_INDEX_ENTRY_BYTES];
  s_pPutBE32(s_pPutBE32(entry, stamp), position);
  return U_MMC_bBufferedIO(BUFFERED_WRITE, &s_sIOBufferControl[INDEX_CONTROL + beam], (char*)entry, sizeof entry,
                           s_pMMCRecordIndexFile[beam]) != FALSE;
}

static void s_vSave(PING_DESCRIPTOR* p, U32 beam)
{
  // Taken before the write, this is the offset of the record's first byte, which the index entry
  // stores.
  const long position = ftell(s_pMMCRecordSonarFile[beam]);
  const U32 stamp = s_u32Stamp(p->u32TimeStampMilliSeconds);
  const U32 size = s_u32BuildRecord(p, beam, stamp);
  // the index keeps 32-bit offsets: a data file that would pass them has reached its maximum length
  if (position < 0 || (U64)position + size > 0xFFFFFFFFull) {
    log_me("ECT ECT - errno=%d %s Beam=%d s_u32PingSizeBytes=%x u32CurrentFilePosition=%x\n", errno, strerror(errno),
           (int)beam, (unsigned)s_u32LastPingBytes, (unsigned)position);
    s_vStop(MMC_FILE_TOO_BIG);
    L_SEMA_Signal(SEMA_KEYCLICK_BAD);
    return;
  }
  // Counted only after the record is built, because the record carries this number and the first
  // ping is 0. It is counted before the write, so a failed write leaves the count too high;
  // s_bPingsLost then keeps it out of the header.
  s_u32SonarRecordingIndex++;
  s_SRHeader.u32BeamMask |= 1u << beam;
  s_u32LastStamp = stamp, s_u32LastPingBytes = size;
  if (!s_bWriteRecord(beam, size, stamp, (U32)position)) {
    s_bPingsLost = true;
    return s_vStop(MMC_WRITE_ERROR);
  }
  s_vCountDown(beam);
  s_vUpdateViewParameters(beam, stamp);
}

void T_MMC_vSaveRawDataToMMC(PING_DESCRIPTOR* pPing)
{
  if (s_sMMCRecordSonarPath[0] == 0 || !pPing) return;
  const U32 beam = T_MMC_u32FiledBeam(pPing->u8Transducer, pPing->Beam);
  if (beam == SONAR_RECORD_NO_BEAM || !s_bOpenBeam(beam)) return s_vStop(MMC_WRITE_ERROR);
  const TASK task = L_TASK_GetID(pthread_self());
  const S32 priority = L_TASK_GetPriority(task);
  // The priority number is lowered by 10 during the write, 25 becoming 15, and put back afterwards
  // even if the save ended the recording. Numbers of 10 or less are left alone, so the result
  // stays above zero.
  const bool bRaise = task < NUM_TASKS + 1 && priority > (S32)PRIORITY_RAISE;
  if (bRaise) L_TASK_SetPriority(task, (PRIORITY)(priority - PRIORITY_RAISE));
  s_vSave(pPing, beam);
  if (bRaise) L_TASK_SetPriority(task, (PRIORITY)priority);
}

// ---- ending

static void s_vRemoveFolder(void)
{
  // The header lies beside the folder, not in it, and needs its own removal. The folder has to be
  // emptied first because rmdir refuses one that still holds files.
  remove(s_real(s_sThumbFileName).c_str());
  const std::string folder = s_real(s_sMMCRecordSonarPath);
  if (DIR* d = opendir(folder.c_str())) {
    while (struct dirent* e = readdir(d))
      if (e->d_name[0] != '.') remove((folder + "/" + e->d_name).c_str());
    closedir(d);
  }
  rmdir(folder.c_str());
  s_bRecordingComplete = false;
}

// Closes the beam files: false when one of them did not take all it was given.
static bool s_bCloseBeams(void)
{
  bool bOk = true;
  for (U32 b = 0; b < SONAR_RECORD_BEAMS; b++) {
    // The close call stands before && bOk so that it runs even after an earlier failure. Its
    // result matters because fclose writes out what stdio still buffers.
    if (s_pMMCRecordSonarFile[b]) bOk = fclose(s_pMMCRecordSonarFile[b]) == 0 && bOk;
    if (s_pMMCRecordIndexFile[b] || s_sIOBufferControl[INDEX_CONTROL + b].pcBuffer)
      bOk = U_MMC_bBufferedIO(CLOSE_WRITE, &s_sIOBufferControl[INDEX_CONTROL + b], nullptr, 0, s_pMMCRecordIndexFile[b]) &&
            bOk;
    s_pMMCRecordSonarFile[b] = s_pMMCRecordIndexFile[b] = nullptr;
  }
  return bOk;
}

// The header of a recording that ends, over the one written at its start. A recording without
// a ping keeps an empty header; one whose pings did not all reach the card is left to be made
// from the files.
static void s_vCompleteHeader(void)
{
  s_bRecordingComplete = false;
  if (s_u32SonarRecordingIndex == 0) {
    if (ftruncate(fileno(s_pMMCRecordThumbFile), 0) != 0) log_me("[%d]%s: %s kept its start", __LINE__, __func__, s_sThumbFileName);
    return;
  }
  // Leaves the start header with its zero ping count and the recording marked incomplete, which
  // makes the close call the repair.
  if (s_bPingsLost) return;
  s_SRHeader.u32NumberOfPings = s_u32SonarRecordingIndex;
  s_SRHeader.u32TotalTimeMs = s_u32LastStamp;
  s_SRHeader.u32PingSizeBytes = s_u32LastPingBytes;
  s_SRHeader.u32FirstPingPeriodMs = s_u32FirstPeriod;
  s_bRecordingComplete = s_bPutHeader(s_SRHeader.u32BeamMask | T_MMC_u32RecordSettingsBits());
}

void T_MMC_vCloseSonarMMCFiles(BOOLEAN bRemove)
{
  // The beam files close first because a late write error shows only here, and it decides whether
  // the counts may go into the header. The header file is closed before the repair, which opens
  // the same files by name.
  if (!s_bCloseBeams()) s_bPingsLost = true;
  if (s_pMMCRecordThumbFile) {
    if (!bRemove) s_vCompleteHeader();
    fclose(s_pMMCRecordThumbFile);
    s_pMMCRecordThumbFile = nullptr;
    // a failed write leaves counts the card does not hold (a full card, say): the header and
    // the indexes are made from the ping records that reached it
    if (!bRemove && s_u32SonarRecordingIndex > 0 && !s_bRecordingComplete)
      s_bRecordingComplete = T_MMC_bRepairRecording(s_sMMCRecordSonarPath) != FALSE;
  }
  if (bRemove && s_sMMCRecordSonarPath[0]) s_vRemoveFolder();
  // Cleared only now, since both the repair and the removal need the path.
  s_sMMCRecordSonarPath[0] = 0;
  if (!bRemove && s_bRecordingComplete) {
    s_bRecordingComplete = false;
    T_MMC_vInvalidateThumbNailList();
    T_VIEW_vRecordingSaveComplete();
  }
  LS_sync();
}

static const N_PROCESS_RECORDER s_recorder = {T_MMC_bOpenSonarMMCFiles, T_MMC_vSaveRawDataToMMC,
                                              T_MMC_vCloseSonarMMCFiles, T_MMC_vDrawErrorMessage};
// The initializer runs during static initialization and hands over the table's address, so the
// table has to be static as well.
[[maybe_unused]] static const bool s_bRecorderInstalled = (T_N_PROCESS_vSetRecorder(&s_recorder), true);
