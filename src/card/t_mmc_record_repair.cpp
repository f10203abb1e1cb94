// Recordings that a cut or a full card left unfinished, made whole (see t_mmc_record.h).
#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "h_database.h"
#include "h_ping.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "t_mmc_record.h"
#include "t_mmc_record_int.h"
#include "u_mmc.h"

enum : U32 {
  ENTRY = SONAR_INDEX_ENTRY_BYTES,
  HEADER = SONAR_RECORD_HEADER_BYTES,
  MAX_TAGS = 64,  // the recorder's run of tagged fields is 17 long
  FIELD_PING = 0,
  FIELD_STAMP = 1,
  FIELD_SAMPLE_COUNT = 32,
  FIELD_SAMPLES = 33,
  HEADER_PINGS = 44,
  HEADER_BEAM_MASK = 60,
  SETTINGS_BITS = 0xFFFF0000u,
  NAME_DIGITS = 5,
};

typedef struct {
  U32 u32Stamp, u32Offset, u32Ping, u32Bytes;
} PING_AT;

// One beam's data file walked record by record beside its index.
typedef struct {
  std::string son, idx;  // real paths
  U32 u32Whole = 0;      // whole records
  U32 u32Indexed = 0;    // leading records the index holds as they are
  std::vector<PING_AT> tail;  // the records from u32Indexed on (stamp and offset)
  PING_AT lastIndexed = {};   // record u32Indexed - 1
  long lWholeEnd = 0;         // where the last whole record ends
  bool bTorn = false;         // the file ends inside a record
} BEAM_WALK;

// The recording's ping number 1, whose stamp is the first ping period.
typedef struct {
  bool bSeen;
  U32 u32Beam, u32Record, u32Stamp;
} SECOND_PING;

// The card task at a card's start and the recorder at a failed end may both mend.
static std::mutex s_lock;

static long s_size(const std::string& real)
{
  struct stat st;
  return stat(real.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

static std::string s_beamFile(const std::string& folder, U32 b, const char* ext)
{
  char tail[16];
  snprintf(tail, sizeof tail, "/B%03u.%s", (unsigned)b, ext);
  return folder + tail;
}

// ---- the ping records

typedef enum { WALK_RECORD, WALK_END, WALK_TORN, WALK_DAMAGED } WALK_STEP;

static bool s_bStartWord(U32 w) { return w == 0xC0DEAB20 || w == 0xC0DEAB21 || w == 0xC0DEABC0 || w == 0xC0DEABC1; }

// The record at the file's position `at` (the file of `size` bytes): its place, ping number,
// stamp and size. A record the file ends inside is torn; one the player would not take
// (no start word, more samples than a ping holds, past the index's 32-bit offsets) damaged.
static WALK_STEP s_eRecordAt(FILE* f, long size, long at, PING_AT* p)
{
  static const U32 lengths[4] = {0, 1, 4, 8};
  if (at >= size) return WALK_END;
  U8 w[8];
  if (fseek(f, at, SEEK_SET) != 0 || fread(w, 1, 4, f) != 4) return WALK_TORN;
  if (!s_bStartWord(L_BYTES_u32GetBE(w)) || (unsigned long)at > 0xFFFFFFFFul) return WALK_DAMAGED;
  *p = PING_AT{};
  long pos = at + 4;
  U32 samples = 0;
  for (U32 tags = 0;; tags++) {
    const int tag = fgetc(f);
    if (tag == EOF) return WALK_TORN;
    if (tags == MAX_TAGS) return WALK_DAMAGED;
    const U32 n = lengths[(U32)tag >> 6], id = (U32)tag & 0x3F;
    memset(w, 0, sizeof w);
    if (fread(w, 1, n, f) != n) return WALK_TORN;
    pos += 1 + (long)n;
    const U32 v = n == 1 ? w[0] : n >= 4 ? L_BYTES_u32GetBE(w) : 0;
    if (id == FIELD_PING) p->u32Ping = v;
    else if (id == FIELD_STAMP) p->u32Stamp = v;
    else if (id == FIELD_SAMPLE_COUNT) samples = v;
    else if (id == FIELD_SAMPLES) break;
  }
  if (samples > PING_SAMPLE_BUFFER_BYTES) return WALK_DAMAGED;
  if (pos + (long)samples > size) return WALK_TORN;
  p->u32Offset = (U32)at;
  p->u32Bytes = (U32)(pos + (long)samples - at);
  return WALK_RECORD;
}

// The beam's whole records, and how many of them its index already holds as they are.
static void s_vWalk(U32 b, BEAM_WALK* w, SECOND_PING* pSecond)
{
  FILE* son = fopen(w->son.c_str(), "rbe");
  if (son == nullptr) return;
  FILE* idx = fopen(w->idx.c_str(), "rbe");
  const long size = s_size(w->son);
  bool bSame = idx != nullptr;
  PING_AT p;
  WALK_STEP e;
  for (long at = 0; (e = s_eRecordAt(son, size, at, &p)) == WALK_RECORD; at += (long)p.u32Bytes) {
    if (p.u32Ping == 1 && !pSecond->bSeen) *pSecond = SECOND_PING{true, b, w->u32Whole, p.u32Stamp};
    w->u32Whole++;
    w->lWholeEnd = at + (long)p.u32Bytes;
    U8 entry[ENTRY];
    bSame = bSame && fread(entry, 1, ENTRY, idx) == ENTRY && L_BYTES_u32GetBE(entry) == p.u32Stamp && L_BYTES_u32GetBE(entry + 4) == p.u32Offset;
    if (bSame) w->u32Indexed++, w->lastIndexed = p;
    else w->tail.push_back(p);
  }
  w->bTorn = e == WALK_TORN;
  if (idx) fclose(idx);
  fclose(son);
}

// ---- the index

static void s_vEntry(U8* e, const PING_AT& p) { L_BYTES_vPut32BE(e, p.u32Stamp), L_BYTES_vPut32BE(e + 4, p.u32Offset); }

// How many leading entries of the index hold the walk's first `count` records, from entry
// `from` on (those before it are known to).
static U32 s_u32Held(const BEAM_WALK& w, U32 from, U32 count)
{
  FILE* f = fopen(w.idx.c_str(), "rbe");
  U32 held = from;
  U8 e[ENTRY], want[ENTRY];
  if (f && fseek(f, (long)from * (long)ENTRY, SEEK_SET) == 0)
    for (; held < count && fread(e, 1, ENTRY, f) == ENTRY; held++) {
      s_vEntry(want, w.tail[held - w.u32Indexed]);
      if (memcmp(e, want, ENTRY) != 0) break;
    }
  if (f) fclose(f);
  return held;
}

// The entries of records `from` to `count` - 1 written and the index cut behind them: how many
// leading entries it then holds as they should be (fewer when the card has no room left).
static U32 s_u32PutIndex(const BEAM_WALK& w, U32 from, U32 count)
{
  FILE* f = fopen(w.idx.c_str(), "r+be");
  if (f == nullptr) f = fopen(w.idx.c_str(), "wbe");
  bool bOk = f != nullptr && fseek(f, (long)from * (long)ENTRY, SEEK_SET) == 0;
  for (U32 i = from; bOk && i < count; i++) {
    U8 e[ENTRY];
    s_vEntry(e, w.tail[i - w.u32Indexed]);
    bOk = fwrite(e, 1, ENTRY, f) == ENTRY;
  }
  bOk = bOk && fflush(f) == 0 && ftruncate(fileno(f), (off_t)count * ENTRY) == 0;
  if (f) bOk = fclose(f) == 0 && bOk;
  if (bOk) return count;
  const U32 held = s_u32Held(w, from, count);
  if (truncate(w.idx.c_str(), (off_t)held * ENTRY) != 0) log_me("[%d]%s: %s not cut", __LINE__, __func__, w.idx.c_str());
  return held;
}

static void s_vCutData(const BEAM_WALK& w, long at)
{
  if (truncate(w.son.c_str(), (off_t)at) != 0) log_me("[%d]%s: %s not cut at %ld", __LINE__, __func__, w.son.c_str(), at);
}

// The beam's index made to hold every whole record: the records kept. A torn record goes
// first; while the card has no room for the index, the beam's last record gives its own.
static U32 s_u32MendBeam(const BEAM_WALK& w)
{
  if (w.bTorn) s_vCutData(w, w.lWholeEnd);
  U32 kept = w.u32Whole;
  const long indexBytes = s_size(w.idx);
  if (kept == w.u32Indexed && (indexBytes == (long)kept * (long)ENTRY || (kept == 0 && indexBytes < 0))) return kept;
  U32 held = s_u32PutIndex(w, w.u32Indexed, kept);
  while (held < kept) {
    kept--;
    s_vCutData(w, (long)w.tail[kept - w.u32Indexed].u32Offset);
    held = s_u32PutIndex(w, held, kept);
  }
  if (kept < w.u32Whole) log_me("[%d]%s: %s: the last %u records gave their room to the index", __LINE__, __func__, w.son.c_str(), (unsigned)(w.u32Whole - kept));
  return kept;
}

// ---- the header

static bool s_bReadHeader(const std::string& real, U8* h)
{
  FILE* f = fopen(real.c_str(), "rbe");
  const bool bOk = f && fread(h, 1, HEADER, f) == HEADER;
  if (f) fclose(f);
  return bOk;
}

// The start of a header whose own never reached the card: what the recording still tells
// (its name, the unit's model); the start's place and time are not known.
static void s_vNewStart(U8* h, const char* pNumber)
{
  memset(h, 0, HEADER);
  h[0] = SONAR_RECORD_VERSION;
  h[1] = 255;  // water type not known
  U32 model = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(FCC("SMDL"), &model, &bValid, nullptr) && bValid) L_BYTES_vPut32BE(h + 4, model);
  snprintf((char*)h + 32, 12, "R%.5s.SON", pNumber);
  L_BYTES_vPut32BE(h + HEADER_BEAM_MASK, T_MMC_u32RecordSettingsBits());
}

// The counts of the records kept, as the recorder writes them when a recording ends.
static void s_vPutCounts(U8* h, const std::vector<BEAM_WALK>& walks, const U32* kept, const SECOND_PING& second)
{
  U32 pings = 0, beams = 0;
  PING_AT last = {};
  for (U32 b = 0; b < walks.size(); b++) {
    if (kept[b] == 0) continue;
    pings += kept[b], beams |= 1u << b;
    const BEAM_WALK& w = walks[b];
    const U32 at = kept[b] > w.u32Indexed ? w.tail[kept[b] - 1 - w.u32Indexed].u32Offset : w.lastIndexed.u32Offset;
    PING_AT p = {};
    FILE* f = fopen(w.son.c_str(), "rbe");
    if (f && s_eRecordAt(f, s_size(w.son), (long)at, &p) == WALK_RECORD && (last.u32Bytes == 0 || p.u32Ping > last.u32Ping))
      last = p;
    if (f) fclose(f);
  }
  L_BYTES_vPut32BE(h + HEADER_PINGS, pings);
  L_BYTES_vPut32BE(h + 48, last.u32Stamp);
  L_BYTES_vPut32BE(h + 52, last.u32Bytes);
  L_BYTES_vPut32BE(h + 56, second.bSeen && second.u32Record < kept[second.u32Beam] ? second.u32Stamp : 0);
  L_BYTES_vPut32BE(h + HEADER_BEAM_MASK, (L_BYTES_u32GetBE(h + HEADER_BEAM_MASK) & SETTINGS_BITS) | beams);
}

static bool s_bWriteHeader(const std::string& real, const U8* h)
{
  FILE* f = fopen(real.c_str(), "r+be");
  if (f == nullptr) f = fopen(real.c_str(), "wbe");
  bool bOk = f && fwrite(h, 1, HEADER, f) == HEADER && fflush(f) == 0 && ftruncate(fileno(f), HEADER) == 0;
  if (f) bOk = fclose(f) == 0 && bOk;
  return bOk;
}

// ---- a recording of nothing

// The folder holds only beam files (what the recorder makes there).
static bool s_bOnlyBeamFiles(const std::string& folder)
{
  DIR* d = opendir(folder.c_str());
  if (d == nullptr) return false;
  bool bOnly = true;
  while (struct dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (strcmp(n, ".") == 0 || strcmp(n, "..") == 0) continue;
    bOnly = bOnly && strlen(n) == 8 && strncmp(n, "B00", 3) == 0 && n[3] >= '0' && n[3] <= '4' &&
            (strcmp(n + 4, ".SON") == 0 || strcmp(n + 4, ".IDX") == 0);
  }
  closedir(d);
  return bOnly;
}

static void s_vRemove(const std::string& folder, const std::string& header)
{
  if (!HP_bMayWrite(folder.c_str()) || !HP_bMayWrite(header.c_str())) return;
  for (U32 b = 0; b < SONAR_RECORD_BEAMS; b++) {
    unlink(s_beamFile(folder, b, "SON").c_str());
    unlink(s_beamFile(folder, b, "IDX").c_str());
  }
  rmdir(folder.c_str());
  unlink(header.c_str());
}

// ---- a recording

static BOOLEAN s_bRepair(const std::string& board)
{
  const std::string folder = HP_Path(board.c_str()), header = HP_Path((board + ".DAT").c_str());
  std::vector<BEAM_WALK> walks(SONAR_RECORD_BEAMS);
  SECOND_PING second = {};
  U32 kept[SONAR_RECORD_BEAMS] = {}, pings = 0;
  for (U32 b = 0; b < SONAR_RECORD_BEAMS; b++) {
    walks[b].son = s_beamFile(folder, b, "SON"), walks[b].idx = s_beamFile(folder, b, "IDX");
    s_vWalk(b, &walks[b], &second);
    pings += walks[b].u32Whole;
  }
  U8 h[HEADER], was[HEADER] = {};
  const bool bStart = s_bReadHeader(header, was);
  if (pings == 0) {
    // What the recorder leaves of a recording cut or stopped before its first ping goes;
    // anything else is left as it is.
    const bool bRemove = (!bStart || L_BYTES_u32GetBE(was + HEADER_PINGS) == 0) && s_bOnlyBeamFiles(folder);
    if (bRemove) s_vRemove(folder, header);
    log_me("[%d]%s: %s holds no ping%s", __LINE__, __func__, board.c_str(), bRemove ? ": removed" : "");
    return FALSE;
  }
  pings = 0;
  for (U32 b = 0; b < SONAR_RECORD_BEAMS; b++) pings += kept[b] = s_u32MendBeam(walks[b]);
  if (bStart) memcpy(h, was, HEADER);
  else s_vNewStart(h, board.c_str() + board.size() - NAME_DIGITS);
  s_vPutCounts(h, walks, kept, second);
  if (bStart && memcmp(h, was, HEADER) == 0) return TRUE;
  const bool bOk = s_bWriteHeader(header, h);
  log_me("[%d]%s: %s: %u pings, header %s", __LINE__, __func__, board.c_str(), (unsigned)pings, bOk ? "completed" : "not written");
  return bOk ? TRUE : FALSE;
}

BOOLEAN T_MMC_bRepairRecording(const char* pFolder)
{
  if (pFolder == nullptr || strlen(pFolder) <= NAME_DIGITS) return FALSE;
  std::lock_guard<std::mutex> g(s_lock);
  return s_bRepair(pFolder);
}

// The header describes what the folder holds: whole, with pings, as many as the indexes hold.
static bool s_bWhole(const std::string& board)
{
  U8 h[HEADER];
  if (!s_bReadHeader(HP_Path((board + ".DAT").c_str()), h) || L_BYTES_u32GetBE(h + HEADER_PINGS) == 0) return false;
  const std::string folder = HP_Path(board.c_str());
  U64 entries = 0;
  for (U32 b = 0; b < SONAR_RECORD_BEAMS; b++) {
    const long n = s_size(s_beamFile(folder, b, "IDX"));
    if (n < 0) continue;
    if (n % (long)ENTRY != 0) return false;
    entries += (U64)n / ENTRY;
  }
  return entries == L_BYTES_u32GetBE(h + HEADER_PINGS);
}

// A recording's folder: "R" and five digits, a folder of the card itself (no link).
static bool s_bRecordingFolder(const std::string& dir, const char* pName)
{
  if (strlen(pName) != 1 + NAME_DIGITS || pName[0] != 'R') return false;
  for (U32 i = 1; i <= NAME_DIGITS; i++)
    if (pName[i] < '0' || pName[i] > '9') return false;
  struct stat st;
  return lstat((dir + "/" + pName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void T_MMC_vRepairCutRecordings(int nSlot)
{
  const std::string board = std::string(U_MMC_pcDeviceRoot(nSlot)) + "RECORD";
  const std::string dir = HP_Path(board.c_str());
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> cut;
  while (struct dirent* e = readdir(d)) {
    const std::string folder = board + "/" + e->d_name;
    if (s_bRecordingFolder(dir, e->d_name) && folder != T_MMC_pcRecordingFolder() && !s_bWhole(folder)) cut.push_back(folder);
  }
  closedir(d);
  for (const std::string& folder : cut) T_MMC_bRepairRecording(folder.c_str());
}
