// Card task stand-in that is real code for now (the cards subsystem owns the card task and
// replaces this module; its functions are weak stand-ins listed in src/standins.txt): the
// thumbnail list, thumbnail and recording-header loads, deletions, screen dumps and the
// opening of a recording for playback, over the card directories of the host root.
#include "t_mmc_nbr.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "dd_sd.h"
#include "g_color.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "hp_png.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_utils.h"
#include "t_view_review.h"
#include "u_shutdown.h"

// Weak: a real definition linked anywhere replaces it (see src/standins.txt).
#define LEAST_FORM __attribute__((weak))

// One card file in the thumbnail list. The full board path in name is the key by which callers
// name an entry and by which s_indexOf and T_MMC_vDelete find it again.
typedef struct {
  THUMBNAIL_TYPE eType;
  U32 u32Date;  // 0 when the entry records no valid waypoint
  std::string name;
  std::string file;  // the name alone, for ordering
} THUMB_NODE;

static const char* const s_dirs[] = {"IMAGES", "SNAPSHOT", "RECORD"};
static const char* const s_txtNone = "None";
// Guards s_list and s_bListValid. The card flags are atomic instead, because T_MMC_vSetCardPresent
// and s_screenDump read or write them without this lock.
static std::mutex s_listLock;
static std::vector<THUMB_NODE> s_list;
// False means that the next query rescans the cards. Changes to the cards only clear this flag;
// the scan itself waits until somebody asks for an entry.
static bool s_bListValid = false;
static std::atomic<bool> s_bCardPresent[DD_SD_SLOTS];

// ---- files

static std::string s_cardRoot(int slot) { return "/mnt/mmc" + std::to_string(slot); }

static U32 s_be32(const U8* p) { return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3]; }
static U16 s_be16(const U8* p) { return (U16)(p[0] << 8 | p[1]); }

// Reads at most max bytes of a board file; the count read, -1 when it cannot be opened.
static long s_readFile(const std::string& board, U8* pBuf, size_t max, long* pSize)
{
  // Callers pass board paths such as "/mnt/mmc0/..."; HP_Path turns them into the real path under
  // the host root.
  FILE* f = fopen(HP_Path(board.c_str()).c_str(), "rb");
  if (f == nullptr) return -1;
  long n = (long)fread(pBuf, 1, max, f);
  // The size is the whole file's, not the count read, so a caller with a fixed buffer can also
  // notice a file that is too long. It stays unwritten when the file cannot be opened.
  if (pSize != nullptr) {
    fseek(f, 0, SEEK_END);
    *pSize = ftell(f);
  }
  fclose(f);
  return n;
}

// Reads the 28-byte big-endian waypoint block that both file kinds share: it starts at byte 4 of a
// thumbnail and at byte 16 of a recording header. Bytes 0 and 1 of the block are not used.
static void s_parseWaypoint(const U8* p, THUMB_WAYPOINT* w)
{
  w->u16Depth = s_be16(p + 2);
  w->u32DateTime = s_be32(p + 4);
  w->pt.x = (S32)s_be32(p + 8);
  w->pt.y = (S32)s_be32(p + 12);
  memcpy(w->sName, p + 16, 12);
  // The 12 name bytes in the file need not end in a zero, so the terminator is added here.
  w->sName[12] = 0;
}

// Needs a full header of RECORD_HEADER_BYTES. The waypoint block fills bytes 16 to 43, which is
// why the next field starts at 44.
static void s_parseRecordHeader(const U8* p, SONAR_RECORD_THUMB_HEADER* h)
{
  h->u8Version = p[0];
  h->u8WaterType = p[1];
  h->u8BatteryVoltage = p[2];
  h->bWaypointValid = p[3] != 0;
  h->u32ModelNumber = s_be32(p + 4);
  h->u32Temperature = s_be32(p + 8);
  h->u32Pressure = s_be32(p + 12);
  s_parseWaypoint(p + 16, &h->RecordingStartWaypoint);
  h->u32NumberOfPings = s_be32(p + 44);
  h->u32TotalTimeMs = s_be32(p + 48);
  h->u32PingSizeBytes = s_be32(p + 52);
  h->u32FirstPingPeriodMs = s_be32(p + 56);
  h->u32BeamMask = s_be32(p + 60);
}

static void s_cardFigures(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
{
  // Cleared first, so a name outside the card directories or a failing statvfs leaves both figures
  // at 0.
  pSlot->u32CardSizeKB = pSlot->u32CardAvailableKB = 0;
  S32 slot = T_MMC_s32CardOfName(pName);
  struct statvfs v;
  if (slot < 0 || statvfs(HP_Path(s_cardRoot(slot).c_str()).c_str(), &v) != 0) return;
  // The product is formed in 64 bits, since a card's byte count soon exceeds 32: 2,000,000 blocks
  // of 4096 bytes are 8,192,000,000 bytes, stored as 8,000,000 kB.
  pSlot->u32CardSizeKB = (U32)((U64)v.f_blocks * v.f_frsize / 1024);
  pSlot->u32CardAvailableKB = (U32)((U64)v.f_bavail * v.f_frsize / 1024);
}

// ---- the list

static bool s_isDatName(const char* n)
{
  size_t len = strlen(n);
  // A bare ".DAT" is refused; at least one character must stand before the extension.
  return len > 4 && strcasecmp(n + len - 4, ".DAT") == 0;
}

// The date of an entry's waypoint, 0 when none is valid; false when the file cannot be read.
static bool s_entryDate(const THUMB_NODE& node, U32* pDate)
{
  // Zero-filled, so a file shorter than its header reads as one without a valid waypoint and still
  // gets into the list, undated.
  U8 buf[RECORD_HEADER_BYTES] = {};
  bool bRecording = node.eType == THUMBNAIL_RECORDING_TYPE;
  if (s_readFile(node.name, buf, bRecording ? RECORD_HEADER_BYTES : 32, nullptr) < 0) return false;
  // The date is the second field of the waypoint block, 4 bytes in: byte 16 + 4 = 20 of a
  // recording and 4 + 4 = 8 of a thumbnail. The valid flags are byte 3 and byte 1.
  bool bValid = bRecording ? buf[3] != 0 : buf[1] != 0;
  *pDate = bValid ? s_be32(buf + (bRecording ? 20 : 8)) : 0;
  return true;
}

// Dated entries newest first, then the others by file name.
static void s_insert(const THUMB_NODE& n)
{
  auto at = s_list.begin();
  while (at != s_list.end() && at->u32Date > n.u32Date) ++at;
  if (at == s_list.end() || at->u32Date == 0)
    while (at != s_list.end() && at->file < n.file) ++at;
  s_list.insert(at, n);
}

static void s_scanDir(int slot, const char* dir)
{
  std::string board = s_cardRoot(slot) + "/" + dir;
  DIR* d = opendir(HP_Path(board.c_str()).c_str());
  if (d == nullptr) return;
  while (struct dirent* e = readdir(d)) {
    if (!s_isDatName(e->d_name)) continue;
    THUMB_NODE n;
    // The kind is decided by the first letter alone, whatever the directory: "R00012.DAT" is a
    // recording, any other .DAT file an image.
    n.eType = (e->d_name[0] == 'R' || e->d_name[0] == 'r') ? THUMBNAIL_RECORDING_TYPE : THUMBNAIL_IMAGE_TYPE;
    n.file = e->d_name;
    n.name = board + "/" + e->d_name;
    // A path that would not fit a caller's name buffer is left out. A cut name would not be found
    // again when the caller passes it back to step on or to delete.
    if (n.name.size() >= THUMB_NAME_CHARS || !s_entryDate(n, &n.u32Date)) continue;
    s_insert(n);
  }
  closedir(d);
}

// Call with s_listLock held. It scans the present cards only when the list is marked invalid, so
// repeated queries cost no card access.
static void s_buildList(void)
{
  if (s_bListValid) return;
  s_list.clear();
  for (int slot = 0; slot < DD_SD_SLOTS; slot++)
    if (s_bCardPresent[slot].load())
      for (const char* dir : s_dirs) s_scanDir(slot, dir);
  s_bListValid = true;
}

// Copies entry i out; pName must hold THUMB_NAME_CHARS characters. Positions count from 1, which
// leaves 0 free for "no position". Either pointer may be null.
static THUMBNAIL_TYPE s_answer(size_t i, char* pName, U32* pu32Position)
{
  if (i >= s_list.size()) return THUMBNAIL_NONE;
  if (pName != nullptr) snprintf(pName, THUMB_NAME_CHARS, "%s", s_list[i].name.c_str());
  if (pu32Position != nullptr) *pu32Position = (U32)i + 1;
  return s_list[i].eType;
}

// The answer of a step that finds no neighbour: the name buffer receives the text "None" so that
// it never keeps the previous name.
static THUMBNAIL_TYPE s_none(char* pName)
{
  if (pName != nullptr) snprintf(pName, THUMB_NAME_CHARS, "%s", s_txtNone);
  return THUMBNAIL_NONE;
}

static long s_indexOf(const char* pCurrent)
{
  for (size_t i = 0; pCurrent != nullptr && i < s_list.size(); i++)
    if (s_list[i].name == pCurrent) return (long)i;
  return -1;
}

static bool s_matches(size_t i, bool bImagesOnly) { return !bImagesOnly || s_list[i].eType == THUMBNAIL_IMAGE_TYPE; }

// Walks from the chosen end to the first entry that passes the filter. When nothing matches, name
// and position stay as the caller left them, unlike in s_findStep.
static THUMBNAIL_TYPE s_findEnd(bool bLast, bool bImagesOnly, char* pName, U32* pu32Position)
{
  std::lock_guard<std::mutex> g(s_listLock);
  s_buildList();
  for (size_t k = 0; k < s_list.size(); k++) {
    size_t i = bLast ? s_list.size() - 1 - k : k;
    if (s_matches(i, bImagesOnly)) return s_answer(i, pName, pu32Position);
  }
  return THUMBNAIL_NONE;
}

// Moves from pCurrent in the given direction, passing over recordings when only images are wanted.
// There is no wrap-around: stepping past either end, or from a name no longer listed, gives "None"
// and position 0.
static THUMBNAIL_TYPE s_findStep(const char* pCurrent, int step, bool bImagesOnly, char* pName, U32* pu32Position)
{
  std::lock_guard<std::mutex> g(s_listLock);
  s_buildList();
  if (pu32Position != nullptr) *pu32Position = 0;
  // pCurrent is last read here, before anything is written to pName, so a caller may pass the same
  // buffer for both.
  long i = s_indexOf(pCurrent);
  if (i < 0) return s_none(pName);
  for (i += step; i >= 0 && i < (long)s_list.size(); i += step)
    if (s_matches((size_t)i, bImagesOnly)) return s_answer((size_t)i, pName, pu32Position);
  return s_none(pName);
}

LEAST_FORM U32 T_MMC_u32ThumbNailsInList(void)
{
  std::lock_guard<std::mutex> g(s_listLock);
  s_buildList();
  return (U32)s_list.size();
}

LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* pName, U32* pPos) { return s_findEnd(false, false, pName, pPos); }
LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* pName, U32* pPos) { return s_findEnd(true, false, pName, pPos); }
LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* pName, U32* pPos) { return s_findEnd(false, true, pName, pPos); }
LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* pName, U32* pPos) { return s_findEnd(true, true, pName, pPos); }

LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* pCurrent, char* pName, U32* pPos)
{
  return s_findStep(pCurrent, 1, false, pName, pPos);
}
LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* pCurrent, char* pName, U32* pPos)
{
  return s_findStep(pCurrent, -1, false, pName, pPos);
}
LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* pCurrent, char* pName, U32* pPos)
{
  return s_findStep(pCurrent, 1, true, pName, pPos);
}
LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* pCurrent, char* pName, U32* pPos)
{
  return s_findStep(pCurrent, -1, true, pName, pPos);
}

// The entry of the newest file of that type: the number in 'SFID' (snapshots) or 'SFSR'.
LEAST_FORM THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* pName, THUMBNAIL_TYPE eType, U32* pPos)
{
  // Other types have no number item to look up, so they end here before the choice between the two
  // items below.
  if (eType != THUMBNAIL_IMAGE_TYPE && eType != THUMBNAIL_RECORDING_TYPE) return THUMBNAIL_NONE;
  U32 number = 0;
  H_DATABASE_bFetchU32(eType == THUMBNAIL_IMAGE_TYPE ? FCC("SFID") : FCC("SFSR"), &number, nullptr, nullptr);
  char file[16];
  // The number is shown with five digits, as s_screenDump names its files: 42 gives "S00042.DAT".
  // The remainder keeps the name to that width. Should both cards hold the name, the entry nearer
  // the head of the list wins.
  snprintf(file, sizeof file, "%c%05u.DAT", eType == THUMBNAIL_IMAGE_TYPE ? 'S' : 'R', (unsigned)(number % 100000));
  std::lock_guard<std::mutex> g(s_listLock);
  s_buildList();
  for (size_t i = 0; i < s_list.size(); i++)
    if (s_list[i].file == file) return s_answer(i, pName, pPos);
  return THUMBNAIL_NONE;
}

// ---- loads

LEAST_FORM void T_MMC_vLoadThumbnail(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
{
  // The slot's snapshot buffer belongs to the caller and must be attached before the load; without
  // it nothing is read.
  if (pName == nullptr || pSlot == nullptr || pSlot->snapshot == nullptr) return;
  std::vector<U8> buf(THUMB_FILE_BYTES, 0);
  long size = 0;
  long n = s_readFile(pName, buf.data(), buf.size(), &size);
  // a short, long or missing file is marked and never opened full screen
  if (n < 0 || size != THUMB_FILE_BYTES) pSlot->bWrongSizeThumbnail = TRUE;
  // The header is taken over only when all its 32 bytes were read. A file that has the header but
  // lacks pixels is thus still described, though marked as the wrong size.
  if (n >= 32) {
    THUMBNAIL_FILE_HEADER* h = &pSlot->snapshot->Header;
    h->Version = buf[0];
    h->WaypointValid = buf[1] != 0;
    h->Priority = buf[2];
    s_parseWaypoint(buf.data() + 4, &h->Image_Waypoint);
  }
  // Stops at the last whole pixel that was read: with n = 35 only the pixel in bytes 32 and 33 is
  // copied and the odd byte 34 is dropped. Pixels beyond that keep their old contents in the slot.
  for (long i = 0; n > 0 && i < THUMB_PIXELS && 32 + 2 * i + 1 < n; i++)
    pSlot->snapshot->ImageData[i] = s_be16(buf.data() + 32 + 2 * i);
  s_cardFigures(pName, pSlot);
}

LEAST_FORM void T_MMC_vLoadRecording(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
{
  if (pName == nullptr || pSlot == nullptr || pSlot->recording == nullptr) return;
  U8 buf[RECORD_HEADER_BYTES] = {};
  long size = 0;
  long n = s_readFile(pName, buf, sizeof buf, &size);
  // a short header reads as a recording without pings
  if (n == RECORD_HEADER_BYTES) s_parseRecordHeader(buf, pSlot->recording);
  else pSlot->bWrongSizeThumbnail = TRUE;
  s_cardFigures(pName, pSlot);
}

// ---- deletions

static void s_unlink(const std::string& board)
{
  // The permission test is made on the mapped path, the one that unlink receives. Failure is not
  // reported, as callers also name files that may not exist.
  const std::string real = HP_Path(board.c_str());
  if (HP_bMayWrite(real.c_str())) unlink(real.c_str());
}

// Replaces what follows the last dot; an empty extension removes the dot too. "R00012.DAT" becomes
// "R00012.PNG" with "PNG" and "R00012" with "".
static std::string s_withExtension(const std::string& name, const char* ext)
{
  size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + (ext[0] ? "." : "") + ext;
}

static void s_deleteFolder(const std::string& board)
{
  std::string real = HP_Path(board.c_str());
  if (DIR* d = opendir(real.c_str())) {
    while (struct dirent* e = readdir(d))
      if (e->d_name[0] != '.') unlink((real + "/" + e->d_name).c_str());
    closedir(d);
  }
  rmdir(real.c_str());
}

static void s_deleteNode(const THUMB_NODE& n)
{
  s_unlink(n.name);
  // An image goes together with the full-size picture of the same name, in either format. A
  // recording goes with the folder named like it without extension, where T_MMC_bOpenPlaybackFile
  // looks for the beams.
  if (n.eType == THUMBNAIL_IMAGE_TYPE) {
    s_unlink(s_withExtension(n.name, "PNG"));
    s_unlink(s_withExtension(n.name, "BMP"));
  } else {
    s_deleteFolder(s_withExtension(n.name, ""));
  }
}

LEAST_FORM void T_MMC_vDelete(const char* pName)
{
  bool bAll = false;
  {
    std::lock_guard<std::mutex> g(s_listLock);
    s_buildList();
    // Two fixed texts stand for a whole kind; any other text must equal an entry's full path
    // exactly. pName must not be null.
    THUMBNAIL_TYPE eAll = strcmp(pName, "all images") == 0       ? THUMBNAIL_IMAGE_TYPE
                          : strcmp(pName, "all recordings") == 0 ? THUMBNAIL_RECORDING_TYPE
                                                                 : THUMBNAIL_NONE;
    bAll = eAll != THUMBNAIL_NONE;
    for (auto it = s_list.begin(); it != s_list.end();) {
      if ((bAll && it->eType == eAll) || (!bAll && it->name == pName)) {
        s_deleteNode(*it);
        // erase returns the entry after the removed one, so the iterator is advanced only in the
        // other branch.
        it = s_list.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Called after the inner block has released s_listLock. The mutex is not recursive, so a
  // completion function that asked for a thumbnail in this thread would otherwise block.
  if (bAll) T_VIEW_vDeleteAllComplete();
  else T_VIEW_vDeleteComplete();
}

// ---- playback

LEAST_FORM S32 T_MMC_s32CardOfName(const char* pName)
{
  static const char prefix[] = "/mnt/mmc";
  // "/mnt/mmc1/RECORD/R00012.DAT" gives 1. The slash after the digit is required, so
  // "/mnt/mmc10/x" is refused; a name that ends at the prefix fails on the digit test before the
  // next character is read.
  if (pName == nullptr || strncmp(pName, prefix, sizeof prefix - 1) != 0) return -1;
  char c = pName[sizeof prefix - 1];
  if (c < '0' || c >= '0' + DD_SD_SLOTS || pName[sizeof prefix] != '/') return -1;
  return c - '0';
}

static long s_fileSize(const std::string& board)
{
  struct stat st;
  // A missing file and anything that is not a regular file both give -1, which the "greater than
  // 0" tests of s_beamPlays reject along with empty files.
  return stat(HP_Path(board.c_str()).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (long)st.st_size : -1;
}

// A beam plays when its data file holds pings and its index is whole 8-byte entries.
static bool s_beamPlays(const std::string& folder, int beam)
{
  char tail[16];
  // Beam 2 of folder ".../R00012" is the pair "B002.SON" and "B002.IDX". An index of 24 bytes
  // holds three entries and passes; one of 20 bytes does not.
  snprintf(tail, sizeof tail, "/B%03d.", beam);
  long data = s_fileSize(folder + tail + "SON");
  long index = s_fileSize(folder + tail + "IDX");
  return data > 0 && index > 0 && index % 8 == 0;
}

LEAST_FORM BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpen, const char* pName)
{
  // Closing always succeeds, since no file is kept open between calls. Opening without a name
  // fails.
  if (!bOpen || pName == nullptr) return bOpen ? FALSE : TRUE;
  std::string folder = pName;
  folder = folder.substr(0, folder.find('.'));
  int beams = 0;
  // Tries beams 0 to 4; one playable beam is enough for the recording to open.
  for (int b = 0; b < 5; b++) beams += s_beamPlays(folder, b) ? 1 : 0;
  if (beams == 0) log_me("[%d]%s: %s has no playable beam", __LINE__, __func__, pName);
  return beams > 0 ? TRUE : FALSE;
}

// ---- snapshots

static std::string s_snapshotDir(int slot)
{
  std::string images = s_cardRoot(slot) + "/IMAGES";
  struct stat st;
  // An existing IMAGES directory is preferred. Otherwise SNAPSHOT is used and created on demand;
  // the result of mkdir is ignored because it also fails when the directory is already there.
  if (stat(HP_Path(images.c_str()).c_str(), &st) == 0) return images;
  std::string snap = s_cardRoot(slot) + "/SNAPSHOT";
  const std::string real = HP_Path(snap.c_str());
  if (HP_bMayWrite(real.c_str())) mkdir(real.c_str(), 0777);
  return snap;
}

// Only the pointer is kept, so the registered table must live as long as snapshots can be taken.
// Each function in it may be null and is tested before its call.
static std::atomic<const MMC_SNAPSHOT_CALLS*> s_pSnapshotCalls{nullptr};

void T_MMC_vRegisterSnapshotCalls(const MMC_SNAPSHOT_CALLS* pCalls) { s_pSnapshotCalls.store(pCalls); }

static void s_put32(U8* p, U32 v) { p[0] = (U8)(v >> 24), p[1] = (U8)(v >> 16), p[2] = (U8)(v >> 8), p[3] = (U8)v; }

// The thumbnail's header: the depth and time of the snapshot, and the waypoint marked for it.
static void s_thumbnailHeader(U8* h, const POINT* pMark)
{
  F32 depth = 0;
  BOOLEAN valid = FALSE;
  if (H_DATABASE_bFetchFloat(FCC("IDEP"), &depth, &valid, nullptr) && valid && depth > 0) {
    // Rounded to whole centimetres and held to 16 bits: 3.456 becomes 346, stored as 0x01 0x5A.
    // Depths from 655.35 up are stored as 0xFFFF.
    const U32 cm = std::min<U32>((U32)(depth * 100.0f + 0.5f), 0xFFFF);
    h[6] = (U8)(cm >> 8), h[7] = (U8)cm;
  }
  U32 when = 0;
  if (H_DATABASE_bFetchU32(FCC("IDTM"), &when, &valid, nullptr) && valid) s_put32(h + 8, when);
  if (pMark) {
    // Without this flag s_entryDate treats the snapshot as undated, even though the time has been
    // written at byte 8.
    h[1] = 1;
    s_put32(h + 12, (U32)pMark->x);
    s_put32(h + 16, (U32)pMark->y);
  }
}

static bool s_writeThumbnail(const std::string& board, const BITMAP* b, const POINT* pMark)
{
  std::vector<U8> out(THUMB_FILE_BYTES, 0);
  s_thumbnailHeader(out.data(), pMark);
  const U16* px = (const U16*)b->pBuffer;
  U32 stride = b->__u32PixelWidthOfBuffer;
  // every fourth row from the bottom, every fourth column
  for (int r = 0; r < THUMB_HEIGHT; r++)
    for (int c = 0; c < THUMB_WIDTH; c++) {
      // Row 0 of the thumbnail is screen row 479 and row 1 is 475, so the picture is stored bottom
      // row first. The stride is the buffer's width in pixels, which may exceed the visible width.
      U16 v = px[(U32)(479 - 4 * r) * stride + (U32)(4 * c)];
      out[32 + 2 * (r * THUMB_WIDTH + c)] = (U8)(v >> 8);
      out[33 + 2 * (r * THUMB_WIDTH + c)] = (U8)v;
    }
  const std::string real = HP_Path(board.c_str());
  FILE* f = HP_bMayWrite(real.c_str()) ? fopen(real.c_str(), "wb") : nullptr;
  if (f == nullptr) return false;
  bool bOk = fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose comes first in the test so that the file is closed in any case. Its result counts
  // because buffered bytes may reach the card only then.
  return fclose(f) == 0 && bOk;
}

static void s_screenDump(const BITMAP* b)
{
  // Loaded once, so that the whole dump uses one table even if another is registered meanwhile.
  const MMC_SNAPSHOT_CALLS* calls = s_pSnapshotCalls.load();
  if (calls && calls->pfnShowSaving) calls->pfnShowSaving("", 0);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  // The first slot with a card is taken; slot 1 serves only when slot 0 has none.
  int slot = s_bCardPresent[0].load() ? 0 : s_bCardPresent[1].load() ? 1 : -1;
  if (slot >= 0 && b != nullptr && b->pBuffer != nullptr) {
    U32 number = 0;
    H_DATABASE_bFetchU32(FCC("SFID"), &number, nullptr, nullptr);
    // Numbers run from 1 to 99999 and then start again at 1; 0 is passed over. The number is
    // stored before the files are written, so a save that fails still uses it up.
    number = (number + 1) % 100000;
    if (number == 0) number = 1;
    H_DATABASE_bUpdateValueU32(FCC("SFID"), number, P_NORMAL);
    U32 waypoint = 0;
    POINT mark = {};
    // The mark function is the last term, so no waypoint is made unless the item is set and the
    // function exists. If it refuses, the thumbnail is written without a position.
    const bool bMarked = H_DATABASE_bFetchU32(FCC("SCSC"), &waypoint, nullptr, nullptr) && waypoint != 0 && calls &&
                         calls->pfnMarkSnapshot && calls->pfnMarkSnapshot(number, &mark);
    char file[16];
    snprintf(file, sizeof file, "S%05u.", (unsigned)number);
    const std::string shown = std::string(file) + "PNG";
    if (calls && calls->pfnShowSaving) calls->pfnShowSaving(shown.c_str(), 0);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    std::string base = s_snapshotDir(slot) + "/" + file;
    // the card's files, never a place a link on the card leads to (the path map refuses those)
    const std::string png = HP_Path((base + "PNG").c_str());
    // The thumbnail is written only after the picture has succeeded, and a failure of either
    // removes both. The list is built from .DAT files, so an entry left without its picture could
    // not be shown.
    bool bOk = HP_bMayWrite(png.c_str()) &&
               HP_PNG_bWriteRGB565(png, (const uint16_t*)b->pBuffer, 800, 480, b->__u32PixelWidthOfBuffer * 2) &&
               s_writeThumbnail(base + "DAT", b, bMarked ? &mark : nullptr);
    if (!bOk) s_unlink(base + "PNG"), s_unlink(base + "DAT");
    if (calls && calls->pfnShowSaved) calls->pfnShowSaved(bOk ? TRUE : FALSE, shown.c_str());
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    std::lock_guard<std::mutex> g(s_listLock);
    s_bListValid = false;
  } else {
    {
      // The lock is held only for the flag and is released before the registered function runs,
      // which may itself query the list.
      std::lock_guard<std::mutex> g(s_listLock);
      s_bListValid = false;
    }
    if (calls && calls->pfnNoCard) calls->pfnNoCard();
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
  // Signalled on both paths and only after the last read of the bitmap; from here on its owner may
  // reuse it, so b must not be touched below.
  L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
  T_VIEW_vSnapshotSaveComplete();
}

// ---- the task

LEAST_FORM void T_MMC_vSetCardPresent(U8 u8Slot, BOOLEAN bPresent)
{
  if (u8Slot >= DD_SD_SLOTS) return;
  // The presence flag is stored before the list is invalidated. In the other order a query in
  // between could rebuild the list from the old flag and mark it valid again.
  s_bCardPresent[u8Slot].store(bPresent != FALSE);
  {
    std::lock_guard<std::mutex> g(s_listLock);
    s_bListValid = false;
  }
  H_DATABASE_bUpdateEverythingBoolean(u8Slot == 0 ? FCC("CSD0") : FCC("CSD1"), bPresent, P_NORMAL, D_UNKNOWN,
                                      nullptr, DB_NEVER_STALE);
}

static MMC_NAV_DATA_CALLS s_navData;

// The table is copied, so the caller's need not outlive the call; null clears all the functions.
void T_MMC_vRegisterNavDataCalls(const MMC_NAV_DATA_CALLS* pCalls) { s_navData = pCalls ? *pCalls : MMC_NAV_DATA_CALLS{}; }

static void s_export(void (*pfnExport)(void))
{
  if (!pfnExport) return;
  // The item is set before the export function runs, and left alone when no function is
  // registered.
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSNE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  pfnExport();
}

// A card carries navigation data to import when its "KORVEL" directory holds a file ending in
// ".VT", ".VWR" or ".VIT" (any case).
static bool s_bHasNavData(U8 slot)
{
  DIR* d = opendir(HP_Path((s_cardRoot(slot) + "/KORVEL").c_str()).c_str());
  if (!d) return false;
  bool bFound = false;
  while (struct dirent* e = readdir(d)) {
    // Only the text from the last dot counts, so "A.VT.BAK" is no match.
    const char* dot = strrchr(e->d_name, '.');
    if (dot && (strcasecmp(dot, ".VT") == 0 || strcasecmp(dot, ".VWR") == 0 || strcasecmp(dot, ".VIT") == 0)) bFound = true;
  }
  closedir(d);
  return bFound;
}

// bFirstScan: the scan at the task's start, whose cards are not offered for import.
static void s_checkCards(bool bFirstScan = false)
{
  for (U8 slot = 0; slot < DD_SD_SLOTS; slot++) {
    bool bInSlot = DD_SD_bIsCardPresent(slot) != FALSE;
    // Only a difference from the recorded state is acted on. A card that is in the slot but fails
    // to initialise stays recorded as absent, so it is tried again at every later check.
    if (bInSlot == s_bCardPresent[slot].load()) continue;
    bool bPresent = bInSlot && DD_SD_bInitCard(slot);
    if (!bInSlot) DD_SD_vUmount(slot);
    T_MMC_vSetCardPresent(slot, bPresent ? TRUE : FALSE);
    // Comes after T_MMC_vSetCardPresent, so the import function already finds the card recorded as
    // present.
    if (bPresent && !bFirstScan && s_navData.pfnImport && s_bHasNavData(slot)) s_navData.pfnImport(slot);
  }
}

// An 800 x 480 8-bit RGB PNG of the unit into the bitmap, top row first; false for any other.
static bool s_decodePng(const std::vector<U8>& f, BITMAP* b)
{
  static const U8 sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 33 bytes are the 8-byte signature and the complete IHDR chunk of 4 + 4 + 13 + 4 bytes. The
  // fixed offsets below therefore stay inside the file, and the chunk walk can start at 33.
  if (f.size() < 33 || memcmp(f.data(), sig, 8) != 0 || memcmp(f.data() + 12, "IHDR", 4) != 0) return false;
  if (s_be32(f.data() + 16) != 800 || s_be32(f.data() + 20) != 480 || f[24] != 8 || f[25] != 2) return false;
  std::vector<U8> z;
  for (size_t at = 33; at + 12 <= f.size();) {
    U32 len = s_be32(f.data() + at);
    // The loop condition guarantees at + 12 <= size, so the subtraction cannot wrap. A chunk that
    // claims more than the rest of the file ends the decoding.
    if (len > f.size() - at - 12) return false;
    // One compressed stream may be split over several IDAT chunks, so their data are joined before
    // uncompress sees them. Other chunks are skipped.
    if (memcmp(f.data() + at + 4, "IDAT", 4) == 0) z.insert(z.end(), f.begin() + (long)at + 8, f.begin() + (long)(at + 8 + len));
    at += 12 + len;
  }
  // Each row is one filter byte and 2400 colour bytes, 2401 in all.
  const size_t row = 1 + 800 * 3;
  std::vector<U8> raw(row * 480);
  uLongf n = (uLongf)raw.size();
  // n goes in as the room available and comes back as the length produced; it must match exactly.
  // The bitmap is first written after this test, so a rejected file leaves it unchanged.
  if (uncompress(raw.data(), &n, z.data(), (uLong)z.size()) != Z_OK || n != raw.size()) return false;
  U16* px = (U16*)b->pBuffer;
  for (size_t y = 0; y < 480; y++) {
    U8* r = raw.data() + y * row;
    // Filter 1 stores each byte as the difference from the same colour of the pixel to the left, 3
    // bytes back. The sum starts at byte 4 because the first pixel, bytes 1 to 3, has no left
    // neighbour.
    if (r[0] == 1)
      for (size_t i = 4; i < row; i++) r[i] = (U8)(r[i] + r[i - 3]);
    for (size_t x = 0; x < 800; x++) {
      const U8* p = r + 1 + 3 * x;
      // Packs to 5, 6 and 5 bits: red 255, green 128, blue 64 gives 0xF800 | 0x0400 | 0x0008 =
      // 0xFC08.
      px[y * b->__u32PixelWidthOfBuffer + x] = (U16)(((p[0] & 0xF8) << 8) | ((p[1] & 0xFC) << 3) | (p[2] >> 3));
    }
  }
  return true;
}

static void s_loadBitmap(MSG_LOAD_BITMAP* m)
{
  // The sender's counter is read at the time of loading, so requests overtaken while they waited
  // in the mailbox are dropped. A null counter means that the request always counts.
  bool bLatest = m->pu32LatestRequestID == nullptr || *m->pu32LatestRequestID == m->u32RequestID;
  // a request that is no longer the latest may name a page the review has given back
  if (bLatest && m->pBitmap != nullptr && m->pBitmap->pBuffer != nullptr && m->pFileName != nullptr) {
    // a level-1 picture of a busy screen can be larger than its raw pixels
    std::vector<U8> f(4 << 20);
    long n = s_readFile(m->pFileName, f.data(), f.size(), nullptr);
    f.resize(n > 0 ? (size_t)n : 0);
    if (!s_decodePng(f, m->pBitmap)) log_me("[%d]%s: %s is no snapshot picture", __LINE__, __func__, m->pFileName);
  }
  // The mail carries ownership of the name, so it is freed for dropped requests too.
  H_MEMORY_vFree(m->pFileName);
}

// The demonstration picture's placeholder: a frame and a cross of the navigation black over the chart
// background, so that a shop unit shows a filled chart window.
static void s_loadTarnvaleImage(const MSG_LOAD_TARNVALE_IMAGE* m)
{
  BITMAP* b = m->pBitmap;
  if (!b || !b->pBuffer || b->pixels_wide <= 0 || b->pixels_high <= 0) return;
  // The background fills the whole bitmap, so it has to come before the lines.
  G_BMP_vSet(b, gCOLOR_pcolColorTable[100]);
  const COLOR ink = gCOLOR_pcolColorTable[98];  // the navigation black, white on the black palette
  U16* px = (U16*)b->pBuffer;
  const S32 w = b->pixels_wide, h = b->pixels_high, stride = (S32)b->__u32PixelWidthOfBuffer;
  for (S32 x = 0; x < w; x++) px[x] = px[(h - 1) * stride + x] = px[(h / 2) * stride + x] = ink;
  for (S32 y = 0; y < h; y++) px[y * stride] = px[y * stride + w - 1] = px[y * stride + w / 2] = ink;
}

LEAST_FORM BOOLEAN T_MMC_bRemountForMapUpdate(U32 u32Slot)
{
  char what[64];
  snprintf(what, sizeof what, "T_MMC_bRemountForMapUpdate %u", u32Slot);
  // Nothing is mounted here: the call is noted in the journal and accepted for any slot that
  // exists.
  HP_Journal("journal", what);
  return u32Slot < DD_SD_SLOTS ? TRUE : FALSE;
}

LEAST_FORM BOOLEAN T_MMC_bIsCardWriteable(U32 u32Device)
{
  // The range test must stand first, as the slot number indexes the flags. After the card and its
  // hardware switch, the directory itself must also be writable.
  if (u32Device >= DD_SD_SLOTS || !s_bCardPresent[u32Device].load() || !DD_SD_bIsHardwareWriteEnabled((U8)u32Device))
    return FALSE;
  return access(HP_Path(s_cardRoot((int)u32Device).c_str()).c_str(), W_OK) == 0 ? TRUE : FALSE;
}

static std::atomic<void (*)(void)> s_pfnKeyChange{nullptr};
LEAST_FORM void T_MMC_vRegisterKeyChange(void (*pfnKeyChange)(void)) { s_pfnKeyChange.store(pfnKeyChange); }

LEAST_FORM void T_MMC_vInvalidateThumbNailList(void)
{
  std::lock_guard<std::mutex> g(s_listLock);
  s_bListValid = false;
}

// Runs one mail to completion in the caller's thread. The mail block stays the caller's, but the
// file names that load mails point to are freed on the way.
LEAST_FORM void T_MMC_vHandleMail(GENERIC_MESSAGE* g)
{
  switch (g->Cmd) {
    case CMD_ID_KEY_CHANGE:
      if (void (*pfn)(void) = s_pfnKeyChange.load()) pfn();
      break;
    case CMD_ID_LOAD_THUMBNAIL:
    case CMD_ID_LOAD_RECORDING: {
      // Both load commands are read through this one layout, so a recording mail must carry its
      // file name and destination in the same places.
      MSG_LOAD_THUMBNAIL* m = (MSG_LOAD_THUMBNAIL*)g;
      if (g->Cmd == CMD_ID_LOAD_THUMBNAIL) T_MMC_vLoadThumbnail(m->pFilename, m->pThumbnailDestination);
      else T_MMC_vLoadRecording(m->pFilename, m->pThumbnailDestination);
      H_MEMORY_vFree(m->pFilename);
      L_SEMA_Signal(SEMA_VIEW_UPDATE);
      break;
    }
    case CMD_ID_LOAD_BMP: s_loadBitmap((MSG_LOAD_BITMAP*)g); L_SEMA_Signal(SEMA_VIEW_UPDATE); break;
    case CMD_ID_DELETE_IMAGE: T_MMC_vDelete(((MSG_DELETE_IMAGE*)g)->FileName); L_SEMA_Signal(SEMA_VIEW_UPDATE); break;
    // No signal follows here, unlike for the other loads and deletions, because s_screenDump
    // signals the view itself after each stage.
    case CMD_ID_SCREEN_DUMP: s_screenDump(((MSG_GET_SCREEN_DUMP*)g)->pBitmap); break;
    case CMD_ID_EXPORT_NAV_DATA: s_export(s_navData.pfnExportAll); break;
    case CMD_ID_EXPORT_SELECTED_NAV_DATA: s_export(s_navData.pfnExportSelected); break;
    case CMD_ID_LOAD_TARNVALE_IMAGE: s_loadTarnvaleImage((MSG_LOAD_TARNVALE_IMAGE*)g); L_SEMA_Signal(SEMA_VIEW_UPDATE); break;
    default: break;
  }
}

LEAST_FORM void T_MMC_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  // A true result means that the item was already registered by another owner, and the unit is
  // reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TMMC"), M_MMC, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the MMC Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
  T_VIEW_REVIEW_vInstall();
  // Fills in the cards before the first mail is handled, so early thumbnail queries already find
  // them.
  s_checkCards(true);
  // The list of semaphores ends with 0.
  static const SEMA waits[] = {SEMA_MBOX_MMC, SEMA_TIMER_MMC, 0};
  for (;;) {
    SEMA fired = L_SEMA_WaitMultiple(waits);
    if (fired == SEMA_TIMER_MMC) s_checkCards();
    if (fired != SEMA_MBOX_MMC) continue;
    // One signal may stand for several mails, so the mailbox is emptied before waiting again. Card
    // checks and mails share this thread and never overlap.
    while (RTXCMSG* mail = L_MBOX_Receive(M_MMC)) {
      T_MMC_vHandleMail((GENERIC_MESSAGE*)mail);
      H_MEMORY_vDumpMail(mail);
    }
  }
}

// ---- the cards of the slots

LEAST_FORM int T_MMC_vFindMMCSlot(int nDeviceIndex) { return nDeviceIndex == 1 ? 1 : 0; }

LEAST_FORM CARD_PRESENT T_MMC_eReadMMCCardType(int nSlot)
{
  return nSlot == 0 || nSlot == 1 ? DD_SD_eReadCardType((U8)nSlot) : NO_CARD_PRESENT;
}

// Total and free kB of a slot's card: its ".capacity" ("total_kB free_kB") when it has one, else
// the file system's.
static bool s_cardKB(int slot, U64* pu64Total, U64* pu64Free)
{
  if (slot != 0 && slot != 1) return false;
  const std::string root = HP_Path(s_cardRoot(slot).c_str());
  // When the file exists it decides alone: one that does not hold two numbers makes the call fail
  // and does not fall back to the file system.
  if (FILE* f = fopen((root + "/.capacity").c_str(), "r")) {
    unsigned long long total = 0, free = 0;
    const bool bOk = fscanf(f, "%llu %llu", &total, &free) == 2;
    fclose(f);
    *pu64Total = total, *pu64Free = free;
    return bOk;
  }
  struct statvfs v;
  if (statvfs(root.c_str(), &v) != 0) return false;
  *pu64Total = (U64)v.f_blocks * v.f_frsize / 1024;
  *pu64Free = (U64)v.f_bavail * v.f_frsize / 1024;
  return true;
}

static bool s_freeKB(int slot, U64* pu64Free)
{
  U64 total = 0;
  return s_cardKB(slot, &total, pu64Free);
}

LEAST_FORM BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(int nSlot, VOL_INFO* pInfo)
{
  *pInfo = VOL_INFO{};
  U64 total = 0, free = 0;
  if (!s_cardKB(nSlot, &total, &free)) return FALSE;
  // Larger figures are held at the 32-bit limit instead of wrapping to a small number.
  pInfo->u32TotalKB = (U32)std::min<U64>(total, 0xFFFFFFFFu);
  pInfo->u32FreeKB = (U32)std::min<U64>(free, 0xFFFFFFFFu);
  return TRUE;
}

LEAST_FORM char* T_MMC_pcDeviceMakeDirectory(const char* const* ppDirs, const U32* pu32Sizes)
{
  U64 need = 0;
  // The sizes are in bytes and end with a 0. Each is rounded up to whole kB on its own: 1 and 1024
  // count as 1, 1025 as 2.
  for (const U32* p = pu32Sizes; p && *p; p++) need += (*p + 1023) / 1024;
  for (int slot = 0; slot < DD_SD_SLOTS && ppDirs && ppDirs[0]; slot++) {
    U64 free = 0;
    if (!s_bCardPresent[slot].load() || !DD_SD_bIsHardwareWriteEnabled((U8)slot) || !s_freeKB(slot, &free) || free < need)
      continue;
    // Names are tried in order, ending with a null pointer, and the first that exists or can be
    // created is taken. If none works, the next slot is tried.
    for (const char* const* d = ppDirs; *d; d++) {
      // Only plain names are accepted, so the directory always lies directly in the card's root.
      if (strchr(*d, '/') || strcmp(*d, "..") == 0 || strcmp(*d, ".") == 0) continue;
      const std::string board = s_cardRoot(slot) + "/" + *d;
      const std::string real = HP_Path(board.c_str());
      struct stat st;
      // lstat does not follow links, so a link to a directory is not accepted; mkdir then fails
      // because the name is taken. The board path returned is a strdup copy that the caller must
      // free.
      if ((lstat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) || mkdir(real.c_str(), 0755) == 0)
        return strdup(board.c_str());
    }
  }
  return nullptr;
}
