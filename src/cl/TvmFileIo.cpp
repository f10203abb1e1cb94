// Card file access of the lake-map library (see the header). Every read through a slot seeks
// first, so a stream's own position is never relied on; a stream whose slot is taken from it
// (the table emptied, or cut to another file) is put back at its logical position and goes on
// as a plain stream.
#include "TvmFileIo.h"

#include <ctype.h>
#include <stdint.h>
#include <string.h>

#include "ClMalloc.h"
#include "h_fs.h"
#include "h_tick.h"
#include "hp_path.h"

// Serves reads of card files through a table of slots and one shared read buffer. db_fopen2 finds
// or makes the slot for a file's key and ties the stream to it; db_fread then looks the slot up
// and hands it to BufferedRead, which copies a remembered read or goes to the file and remembers
// the result. Remembered reads are not evicted singly: when the buffer or its index is full,
// everything is emptied and the reading file moves to slot 0. A slot number held across a read may
// therefore be stale and must be looked up again.
S32 READ_BUFFER_SIZE = 1048576;
char TVMPath[TVM_PATH_LEN];
char MapPrefix[4] = "mn";
S32 Dbug;

typedef struct {
  S32 FileNum, Offset, Length, NumRead, BufferLoc;
} READBUFINDEXREC;

enum { HASH_BUCKETS = 2048, MAX_STREAMS = 16 };

static U8* s_pReadBuffer;
static READBUFINDEXREC* s_pReadBufferIndex;
// Both the number of index entries in use and the position of the next free one;
// s_ReadBufferLength does the same for the bytes of the buffer.
static int s_nInBuffer;
static S32 s_ReadBufferLength;
// True until the first open after a release. It also goes false when the allocation fails, so that
// is not retried on each open.
static bool s_allocPending = true;
// A hash of the remembered reads by (slot, offset, length): a hit costs no scan of the index.
static S16 s_hashHead[HASH_BUCKETS];
// Runs parallel to s_pReadBufferIndex: the next entry in the same hash chain, or -1 at its end.
static S16 s_hashNext[TVM_READ_INDEX_ENTRIES];

static char s_OpenedFiles[TVM_MAX_FILES + 1][TVM_KEY_LEN];
static U32 s_NumOpenedFiles;
// The logical position of each slot; -1 marks a slot whose open failed.
static S32 s_FilePos[TVM_MAX_FILES + 1];
static S32 s_FileLength[TVM_MAX_FILES + 1];
static int s_CurrentOpenFile = -1;
static char s_openFile[TVM_PATH_LEN];
static TVM_FILE_STATS s_stats;

// A statistic counted on, held at the ends of its range: a unit that reads for long (or a card
// whose index sends the reader over the same bytes again and again) reaches 2 GiB read.
static void s_count(S32& c, S64 by)
{
  // The sum is formed in 64 bits before the clamp: 2147483000 plus 1000 is held at 2147483647
  // instead of wrapping negative.
  const S64 v = (S64)c + by;
  c = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (S32)v;
}

// The streams opened through the table and their slots.
static struct {
  FILE* file;
  int slot;
} s_streams[MAX_STREAMS];

static int s_slotOf(FILE* file)
{
  // Free entries hold a null file and, before first use, slot 0, so without this test a null
  // stream would seem to own slot 0.
  if (!file) return -1;
  for (auto& s : s_streams)
    if (s.file == file) return s.slot;
  return -1;
}

// The stream goes on without a slot, at the position its slot had.
static void s_unbind(int i)
{
  const int slot = s_streams[i].slot;
  if (slot >= 0 && s_FilePos[slot] >= 0) fseek(s_streams[i].file, s_FilePos[slot], SEEK_SET);
  s_streams[i].file = nullptr;
  s_streams[i].slot = -1;
}

static void s_unbindAllBut(FILE* keep)
{
  for (int i = 0; i < MAX_STREAMS; ++i)
    if (s_streams[i].file && s_streams[i].file != keep) s_unbind(i);
}

// Ties a stream to a slot, first releasing another stream that holds it, so that a slot has one
// stream at a time. With all entries taken the stream is not recorded and is read as a plain one.
static void s_bind(FILE* file, int slot)
{
  for (int i = 0; i < MAX_STREAMS; ++i)
    if (s_streams[i].file && s_streams[i].file != file && s_streams[i].slot == slot) s_unbind(i);
  for (auto& s : s_streams)
    if (s.file == file) {
      s.slot = slot;
      return;
    }
  for (auto& s : s_streams)
    if (!s.file) {
      s.file = file;
      s.slot = slot;
      return;
    }
}

static void s_forget(FILE* file)
{
  for (auto& s : s_streams)
    if (s.file == file) {
      s.file = nullptr;
      s.slot = -1;
    }
}

static unsigned s_hash(S32 slot, S32 offset, S32 length)
{
  // The mask keeps the result in 0 to 2047 and works only while HASH_BUCKETS is a power of two.
  U32 h = (U32)slot * 0x9E3779B1u ^ (U32)offset * 0x85EBCA77u ^ (U32)length * 0xC2B2AE3Du;
  return (h ^ (h >> 15)) & (HASH_BUCKETS - 1);
}

static void s_emptyBuffer(void)
{
  s_nInBuffer = 0;
  s_ReadBufferLength = 0;
  // Bytes of 0xFF make each 16-bit head -1, the end of a chain. s_hashNext needs no clearing, as
  // an entry's link is written before the entry can be reached.
  memset(s_hashHead, 0xFF, sizeof s_hashHead);
}

static void s_freeBuffer(void)
{
  if (s_pReadBufferIndex) cl_free(s_pReadBufferIndex);
  if (s_pReadBuffer) cl_free(s_pReadBuffer);
  s_pReadBufferIndex = nullptr;
  s_pReadBuffer = nullptr;
}

void InitReadBuffer(int release)
{
  if (release) {
    s_freeBuffer();
    s_allocPending = true;
    s_unbindAllBut(nullptr);
    s_NumOpenedFiles = 0;
    s_emptyBuffer();
    return;
  }
  if (!s_allocPending) return;
  s_allocPending = false;
  s_emptyBuffer();
  if (READ_BUFFER_SIZE == 0) return;
  if (READ_BUFFER_SIZE > 0) {
    s_pReadBufferIndex = (READBUFINDEXREC*)cl_malloc(TVM_READ_INDEX_ENTRIES * sizeof(READBUFINDEXREC));
    if (s_pReadBufferIndex) s_pReadBuffer = (U8*)cl_malloc((unsigned)READ_BUFFER_SIZE);
  }
  // A negative size allocates nothing and ends here too. Setting the size to 0 makes later opens
  // and reads take the unbuffered path.
  if (!s_pReadBufferIndex || !s_pReadBuffer) {
    s_freeBuffer();
    READ_BUFFER_SIZE = 0;
  }
}

void TVMEmptyReadBuffer(void)
{
  s_emptyBuffer();
  s_unbindAllBut(nullptr);
  s_NumOpenedFiles = 0;
}

// The key: from the last separator on, without the extension, 9 characters, lower-cased.
static void s_key(const char* path, char key[TVM_KEY_LEN])
{
  // The separator stays in the key, and a forward slash counts only in a path without a backslash.
  const char* tail = strrchr(path, '\\');
  if (!tail) tail = strrchr(path, '/');
  if (!tail) tail = path;
  size_t n = strlen(tail);
  const char* dot = strrchr(tail, '.');
  if (dot) n = (size_t)(dot - tail);
  // For "maps/LakeMap123.bin" the tail without extension is "/LakeMap123", 11 characters, and the
  // key becomes "/lakemap1". Paths that agree in these 9 characters share a slot.
  if (n > TVM_KEY_LEN - 1) n = TVM_KEY_LEN - 1;
  // Keys are compared over their full length with memcmp, so the unused bytes must be zero.
  memset(key, 0, TVM_KEY_LEN);
  for (size_t i = 0; i < n; ++i) key[i] = (char)tolower((unsigned char)tail[i]);
}

// Marked entries stay in their hash chains and keep their bytes until the buffer is next emptied;
// s_lookup passes over them because it is asked for slots from 0 up.
static void s_invalidateSlot(int slot)
{
  for (int i = 0; i < s_nInBuffer; ++i)
    if (s_pReadBufferIndex[i].FileNum == slot) s_pReadBufferIndex[i].FileNum = -1;
}

// A key already in the table keeps its slot and its remembered reads, so a file closed and opened
// again can still be served from memory.
FILE* db_fopen2(const char* path, const char* mode)
{
  InitReadBuffer(0);
  if (READ_BUFFER_SIZE == 0) return db_fopen(path, mode);
  char key[TVM_KEY_LEN];
  s_key(path, key);
  int slot = -1;
  for (U32 i = 0; i < s_NumOpenedFiles; ++i)
    if (memcmp(s_OpenedFiles[i], key, TVM_KEY_LEN) == 0) {
      slot = (int)i;
      break;
    }
  // With the table full, the new file takes slot 0. The remembered reads have to go as well, since
  // their slot numbers would now point at other files.
  if (slot < 0 && s_NumOpenedFiles >= TVM_MAX_FILES) {
    s_emptyBuffer();
    s_unbindAllBut(nullptr);
    slot = 0;
    s_NumOpenedFiles = 1;
  } else if (slot < 0) {
    slot = (int)s_NumOpenedFiles++;
    s_invalidateSlot(slot);
  }
  memcpy(s_OpenedFiles[slot], key, TVM_KEY_LEN);
  s_CurrentOpenFile = slot;
  FILE* f = db_fopen(path, mode);
  if (!f) {
    s_FilePos[slot] = -1;
    s_CurrentOpenFile = -1;
    return nullptr;
  }
  // The length is measured once here and later serves SEEK_END and TVMFileLength. Positions are
  // 32-bit, so a longer file is refused.
  long end = -1;
  if (fseek(f, 0, SEEK_END) == 0) end = ftell(f);
  if (end < 0 || end > 0x7FFFFFFF || fseek(f, 0, SEEK_SET) != 0) {
    s_FilePos[slot] = -1;
    db_fclose(f);
    return nullptr;
  }
  s_FilePos[slot] = 0;
  s_FileLength[slot] = (S32)end;
  s_bind(f, slot);
  return f;
}

// Only an exact match counts: with 50 bytes remembered at offset 100, a request for 20 bytes at
// offset 100 misses and is read from the file.
static READBUFINDEXREC* s_lookup(int slot, S32 offset, S32 length)
{
  for (S16 i = s_hashHead[s_hash(slot, offset, length)]; i >= 0; i = s_hashNext[i]) {
    READBUFINDEXREC* e = &s_pReadBufferIndex[i];
    if (e->FileNum == slot && e->Offset == offset && e->Length == length) return e;
  }
  return nullptr;
}

// The buffer is emptied whole and the table cut to the reading file, which becomes slot 0.
static int s_flushKeeping(FILE* file, int slot)
{
  // The entries carry the old slot numbers, so they cannot outlive the move to slot 0.
  s_emptyBuffer();
  if (slot != 0) {
    memcpy(s_OpenedFiles[0], s_OpenedFiles[slot], TVM_KEY_LEN);
    s_FileLength[0] = s_FileLength[slot];
    s_FilePos[0] = s_FilePos[slot];
  }
  s_unbindAllBut(file);
  s_bind(file, 0);
  s_NumOpenedFiles = 1;
  s_CurrentOpenFile = 0;
  return 0;
}

// A read too large to keep: straight from the file at the slot's position.
static int s_readUnkept(FILE* file, int slot, int length, void* buffer)
{
  if (fseek(file, s_FilePos[slot], SEEK_SET) != 0) return -1;
  const int n = (int)fread(buffer, 1, (size_t)length, file);
  if (n > 0) s_FilePos[slot] += n;
  return n;
}

int BufferedRead(FILE* file, int slot, int length, void* buffer)
{
  if (length <= 0) return 0;
  if (READ_BUFFER_SIZE == 0 || slot < 0 || !s_pReadBuffer) return (int)fread(buffer, 1, (size_t)length, file);
  if (s_FilePos[slot] < 0) return 0;
  // A read below this limit is sure to fit once the buffer has been emptied, which the code after
  // the flush relies on.
  if (length >= READ_BUFFER_SIZE) return s_readUnkept(file, slot, length, buffer);
  if (READBUFINDEXREC* hit = s_lookup(slot, s_FilePos[slot], length)) {
    // NumRead can be smaller than the length asked for: a 100-byte read starting 30 bytes before
    // the end was remembered with 30, and a hit returns 30 again.
    memcpy(buffer, s_pReadBuffer + hit->BufferLoc, (size_t)hit->NumRead);
    s_FilePos[slot] += hit->NumRead;
    return hit->NumRead;
  }
  // With a buffer of 1048576 bytes and 1048000 in use, a 600-byte read would reach 1048600 and
  // triggers the flush. The slot must be taken from the result, as the file's position now stands
  // in slot 0.
  if (s_nInBuffer >= TVM_READ_INDEX_ENTRIES || s_ReadBufferLength + length >= READ_BUFFER_SIZE)
    slot = s_flushKeeping(file, slot);
  const S32 pos = s_FilePos[slot];
  if (fseek(file, pos, SEEK_SET) != 0) return -1;
  const int n = (int)fread(buffer, 1, (size_t)length, file);
  // Failed reads and reads at the end of the file are not remembered.
  if (n <= 0) return n;
  READBUFINDEXREC* e = &s_pReadBufferIndex[s_nInBuffer];
  *e = {slot, pos, length, n, s_ReadBufferLength};
  const unsigned h = s_hash(slot, pos, length);
  // The new entry goes to the front of its chain; its link must be set before the head is
  // overwritten.
  s_hashNext[s_nInBuffer] = s_hashHead[h];
  s_hashHead[h] = (S16)s_nInBuffer++;
  s_count(s_stats.actualRead, n);
  memcpy(s_pReadBuffer + s_ReadBufferLength, buffer, (size_t)n);
  s_ReadBufferLength += n;
  s_FilePos[slot] += n;
  return n;
}

// Without a release, cuts the table to keptSlot, which becomes slot 0 with its key, length,
// position and stream. A slot outside the table empties the table instead.
int ClearReadBuffer(int release, int keptSlot)
{
  if (release) {
    InitReadBuffer(1);
    return 0;
  }
  s_emptyBuffer();
  if (keptSlot < 0 || s_NumOpenedFiles == 0 || (U32)keptSlot >= s_NumOpenedFiles) {
    s_unbindAllBut(nullptr);
    s_NumOpenedFiles = 0;
    return 0;
  }
  FILE* keep = nullptr;
  for (auto& s : s_streams)
    if (s.file && s.slot == keptSlot) keep = s.file;
  if (keptSlot != 0) {
    memcpy(s_OpenedFiles[0], s_OpenedFiles[keptSlot], TVM_KEY_LEN);
    s_FileLength[0] = s_FileLength[keptSlot];
    s_FilePos[0] = s_FilePos[keptSlot];
  }
  s_unbindAllBut(keep);
  if (keep) s_bind(keep, 0);
  if (s_CurrentOpenFile == keptSlot) s_CurrentOpenFile = 0;
  s_NumOpenedFiles = 1;
  return 0;
}

void SortFileTimes(void)
{
  // Places left over keep the slot count, which is no valid slot. The fill must come first because
  // FileNotInOrd reads this array. Three files with times 5, 9 and 2 give 1, 0, 2 and then five
  // times 3; on a tie the lower slot comes first.
  for (int& o : s_stats.ord) o = (int)s_NumOpenedFiles;
  for (int place = 0; place < 8; ++place) {
    int best = -1;
    for (int slot = 0; slot < (int)s_NumOpenedFiles; ++slot) {
      if (!FileNotInOrd(slot) || s_stats.filetim[slot] <= -1) continue;
      if (best < 0 || s_stats.filetim[slot] > s_stats.filetim[best]) best = slot;
    }
    if (best >= 0) s_stats.ord[place] = best;
  }
}

int FileNotInOrd(int slot)
{
  for (int o : s_stats.ord)
    if (o == slot) return 0;
  return 1;
}

// Reports only whether any byte arrived, not how many. Unbuffered, it reads at the stream's own
// position and leaves the slot and the statistics alone.
int db_fread2(void* buffer, int tag, int length, FILE* file, int buffered)
{
  if (buffered) return db_fread(buffer, tag, length, file) > 0 ? 1 : 0;
  return length > 0 && fread(buffer, 1, (size_t)length, file) > 0 ? 1 : 0;
}

U32 GetClockTicks(void) { return Dbug ? H_TICK_u32ReadFreeRunningTimerInMilliSeconds() : 0; }
void* tk_malloc(unsigned size) { return cl_malloc(size); }
void TVMTrace(const char*) {}
void TVMErrorTrace(const char*) {}

void TVMSelectMap(const char* prefix)
{
  // Clearing all four bytes and copying at most three keeps the prefix terminated.
  memset(MapPrefix, 0, sizeof MapPrefix);
  strncpy(MapPrefix, prefix, sizeof MapPrefix - 1);
}

int TVMMakePath(char* out, const char* directory, const char* name)
{
  // No separator is added between the parts. At most 127 characters fit beside the terminator; a
  // longer path is emptied, not cut.
  const int n = snprintf(out, TVM_PATH_LEN, "%s%s", directory, name);
  if (n < 0 || n >= TVM_PATH_LEN) {
    out[0] = 0;
    return 0;
  }
  return 1;
}

int TVMGetCardName(const char* directory, char* name, int size)
{
  if (name && size > 0) name[0] = 0;
  char path[TVM_PATH_LEN];
  if (!TVMMakePath(path, directory, "setup.bin")) return 0;
  FILE* f = db_fopen(path, "rb");
  if (!f) return 0;
  U8 setup[24];
  const bool read = fread(setup, 1, sizeof setup, f) == sizeof setup;
  db_fclose(f);
  if (!read) return 0;
  if (name && size > 0) {
    // the name field holds 12 bytes and need not end in a terminator
    size_t n = strnlen((const char*)setup + 12, 12);
    if (n > (size_t)size - 1) n = (size_t)size - 1;
    memcpy(name, setup + 12, n);
    name[n] = 0;
  }
  return 1;
}

FILE* db_fopen(const char* path, const char* mode)
{
  const U32 t0 = GetClockTicks();
  FILE* f = fopen(HP_Path(path).c_str(), mode);
  if (f) {
    s_stats.nOpenFiles++;
    snprintf(s_openFile, sizeof s_openFile, "%s", path);
  }
  // Counts attempts, failed ones included, while nOpenFiles counts successful opens only.
  s_count(s_stats.numopen, 1);
  const S32 elapsed = (S32)(GetClockTicks() - t0);
  if (elapsed > s_stats.maxopentime) s_stats.maxopentime = elapsed;
  return f;
}

long db_ftell(FILE* file)
{
  const int slot = s_slotOf(file);
  return slot >= 0 ? s_FilePos[slot] : ftell(file);
}

// For a stream with a slot only the logical position changes; the file itself is positioned when a
// read next needs it.
int db_fseek(FILE* file, long offset, int whence)
{
  const int slot = s_slotOf(file);
  if (slot >= 0) {
    const long base = whence == SEEK_SET ? 0 : whence == SEEK_END ? s_FileLength[slot] : -1;
    if (base < 0) return 0;
    const long pos = base + offset;
    if (pos < 0) return -1;  // a position before the start fails as fseek does
    s_FilePos[slot] = pos > 0x7FFFFFFF ? 0x7FFFFFFF : (S32)pos;
    return 0;
  }
  const U32 t0 = GetClockTicks();
  const int rc = fseek(file, offset, whence);
  s_count(s_stats.numseek, 1);
  const S32 elapsed = (S32)(GetClockTicks() - t0);
  if (elapsed > s_stats.maxseektime) s_stats.maxseektime = elapsed;
  return rc;
}

int db_fread(void* buffer, int tag, int length, FILE* file)
{
  if (tag < 0 || tag >= TVM_READ_TAGS) tag = 0;
  s_count(s_stats.readloc[tag], 1);
  const U32 t0 = GetClockTicks();
  const int slot = s_slotOf(file);
  const int n = BufferedRead(file, slot, length, buffer);
  const int after = s_slotOf(file);  // a flush moves the file to slot 0
  const S32 elapsed = (S32)(GetClockTicks() - t0);
  s_count(s_stats.numreads, 1);
  // Counts the bytes asked for; actualRead counts those fetched from the file to fill the buffer.
  s_count(s_stats.totread, length);
  s_count(s_stats.totreadtime, elapsed);
  s_count(s_stats.readtim[tag], elapsed);
  if (after >= 0) {
    s_count(s_stats.filecnt[after], length);
    s_count(s_stats.filetim[after], elapsed);
  }
  return n;
}

int db_fclose(FILE* file)
{
  s_stats.nOpenFiles--;
  s_openFile[0] = 0;
  s_CurrentOpenFile = -1;
  // Must come before the close: the library may give the same FILE address to a later open, and a
  // stale entry would hand that stream this slot. The key and remembered reads stay.
  s_forget(file);
  return LS_fclose(file);
}

long TVMFileLength(FILE* file)
{
  const int slot = s_slotOf(file);
  return slot >= 0 ? s_FileLength[slot] : -1;
}

const TVM_FILE_STATS* TVMFileStats(void) { return &s_stats; }
void TVMResetFileStats(void)
{
  // The open count survives the reset because streams still open will be counted down when they
  // close.
  const S32 actual = s_stats.actualRead;
  const S32 open = s_stats.nOpenFiles;
  memset(&s_stats, 0, sizeof s_stats);
  s_stats.actualRead = actual;
  s_stats.nOpenFiles = open;
}
U32 TVMNumOpenedFiles(void) { return s_NumOpenedFiles; }
int TVMCurrentOpenFile(void) { return s_CurrentOpenFile; }
// Cutting the table does not clear the keys, so a slot at or above TVMNumOpenedFiles can still
// show an old one.
const char* TVMOpenedFileName(int slot) { return slot >= 0 && slot <= TVM_MAX_FILES ? s_OpenedFiles[slot] : ""; }
S32 TVMFilePos(int slot) { return slot >= 0 && slot <= TVM_MAX_FILES ? s_FilePos[slot] : -1; }
int TVMReadBufferEntries(void) { return s_nInBuffer; }
