// The thumbnail list (see the header).
#include "t_mmc_thumbnail.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "h_database.h"
#include "h_fs.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "t_mmc_message.h"
#include "t_mmc_playback.h"
#include "t_nav_twr.h"
#include "t_view_review.h"
#include "u_mmc.h"
#include "u_wstring.h"

// Keeps a sorted, doubly linked list of the snapshots and recordings on the cards, answers
// searches in it, loads their headers and pixels, and deletes their files. The list is built
// lazily: invalidating only clears a flag, and the next search or deletion scans the present cards
// again. Searches return copies of names and positions, not nodes, because a rebuild frees every
// node. The public list functions and the finders take the lock themselves, while the small list
// helpers rely on their caller holding it. The finders reach other layers through a table of calls
// registered at static initialisation.
enum : U32 {
  FILE_NAME_BYTES = 14,
  FILE_PATH_BYTES = 28,
  SNAPSHOT_HEADER_BYTES = 32,
  WAYPOINT_BYTES = 28,
};

// One .DAT file found on a card. The path ends in "/" so that path and name join directly, and
// positions count from 1. The date and point mean something only when bDateTimeValid is set.
typedef struct THUMB_NODE {
  THUMB_NODE* next;
  THUMB_NODE* prev;
  BOOLEAN bDateTimeValid;
  U32 u32DateTime;
  THUMBNAIL_TYPE eType;
  POINT pt;
  char cFileName[FILE_NAME_BYTES];
  char cFilePath[FILE_PATH_BYTES];
  U32 u32PositionInList;
} THUMB_NODE;

static const char* const s_apcDirectories[] = {"IMAGES", "SNAPSHOT", "RECORD"};
static const ARRAY_OF_STRING_PTRS s_txtNone = U_WSTRING_TEXT27("None");
// These words are also requests: T_MMC_vDelete compares its argument with them, so a changed text
// must change for its callers too.
static const char s_cAllImages[] = "all images";
static const char s_cAllRecordings[] = "all recordings";

// The view task reads the list while the card task rebuilds it and deletes from it: every use
// holds the lock, and a name that went between two calls is simply not found.
static std::recursive_mutex s_listLock;
// The count and positions are right only after s_renumber, and the whole list may be out of date
// while s_bThumbNailListValid is false.
static THUMB_NODE* s_tfnThumbNailListHead;
static U32 s_nThumbNailsInList;
static bool s_bThumbNailListValid;

// The preview of the snapshot at a waypoint, with its own buffer.
static THUMBNAIL_DATA_FILE s_previewData;
// s_findAtWaypoint returns a pointer to this one object, so its contents last only until the next
// call that finds a snapshot.
static THUMBNAIL_HEADER_TYPE s_preview;

// ---- bytes and files

// Reads at most max bytes of a board file: the count, -1 when it cannot be opened; *pSize (when
// given) the file's length.
static long s_readFile(const char* board, U8* pBuf, size_t max, long* pSize)
{
  FILE* f = fopen(HP_Path(board).c_str(), "rbe");
  if (f == nullptr) return -1;
  // A short file is no error here; callers compare the count with what they need.
  const long n = (long)fread(pBuf, 1, max, f);
  // The length is taken after the read, so a file longer than max can be told from one that fits
  // exactly.
  if (pSize != nullptr) *pSize = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
  fclose(f);
  return n;
}

// A WAYPOINT_V2 as the files hold it: status, icon, depth, date, position, name.
static void s_parseWaypoint(const U8* p, THUMB_WAYPOINT* w)
{
  // The first two bytes, status and icon, are not kept. All numbers are big-endian, whatever the
  // processor's own order.
  w->u16Depth = L_BYTES_u16GetBE(p + 2);
  w->u32DateTime = L_BYTES_u32GetBE(p + 4);
  w->pt.x = (S32)L_BYTES_u32GetBE(p + 8);
  w->pt.y = (S32)L_BYTES_u32GetBE(p + 12);
  memcpy(w->sName, p + 16, 12);
  // The 12 name bytes in the file may be filled completely, so the terminator is added here.
  w->sName[12] = 0;
}

// The waypoint takes bytes 16 to 43, and the ping count follows at 44, the same place s_readEntry
// tests.
static void s_parseRecordHeader(const U8* p, SONAR_RECORD_THUMB_HEADER* h)
{
  h->u8Version = p[0];
  h->u8WaterType = p[1];
  h->u8BatteryVoltage = p[2];
  h->bWaypointValid = p[3] != 0;
  h->u32ModelNumber = L_BYTES_u32GetBE(p + 4);
  h->u32Temperature = L_BYTES_u32GetBE(p + 8);
  h->u32Pressure = L_BYTES_u32GetBE(p + 12);
  s_parseWaypoint(p + 16, &h->RecordingStartWaypoint);
  h->u32NumberOfPings = L_BYTES_u32GetBE(p + 44);
  h->u32TotalTimeMs = L_BYTES_u32GetBE(p + 48);
  h->u32PingSizeBytes = L_BYTES_u32GetBE(p + 52);
  h->u32FirstPingPeriodMs = L_BYTES_u32GetBE(p + 56);
  h->u32BeamMask = L_BYTES_u32GetBE(p + 60);
}

// "/mnt/mmc0/SNAPSHOT/S00001.DAT" gives 0. Anything without a valid slot digit followed directly
// by "/" gives -1.
S32 T_MMC_s32CardOfFullName(const char* pName)
{
  static const char prefix[] = "/mnt/mmc";
  if (pName == nullptr || strncmp(pName, prefix, sizeof prefix - 1) != 0) return -1;
  const char c = pName[sizeof prefix - 1];
  // The digit is tested first, so a name that ends right after the prefix is refused before the
  // character behind it is read.
  if (c < '0' || c >= '0' + DD_SD_SLOTS || pName[sizeof prefix] != '/') return -1;
  return c - '0';
}

// The total and free kB of the card holding the name, 0 when they cannot be read.
static void s_cardFigures(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
{
  VOL_INFO v = {};
  const S32 slot = T_MMC_s32CardOfFullName(pName);
  // Cleared again on failure, so figures that a failed query may have left behind are not shown.
  if (slot < 0 || !T_MMC_bGetVolumeInfoFromDeviceName(U_MMC_pcDeviceRoot(slot), &v)) v = VOL_INFO{};
  pSlot->u32CardSizeKB = v.u32TotalKB;
  pSlot->u32CardAvailableKB = v.u32FreeKB;
}

// ---- the list

static void s_fullName(const THUMB_NODE* n, char* pOut, size_t size) { snprintf(pOut, size, "%s%s", n->cFilePath, n->cFileName); }

// Leaves the valid flag alone; T_MMC_vBuildThumbNailList sets it once the list is filled again.
static void s_freeAll(void)
{
  for (THUMB_NODE* n = s_tfnThumbNailListHead; n != nullptr;) {
    THUMB_NODE* next = n->next;
    delete n;
    n = next;
  }
  s_tfnThumbNailListHead = nullptr;
  s_nThumbNailsInList = 0;
}

// Walks the whole list, so one call is enough after a batch of insertions or removals.
static void s_renumber(void)
{
  U32 i = 0;
  for (THUMB_NODE* n = s_tfnThumbNailListHead; n != nullptr; n = n->next) n->u32PositionInList = ++i;
  s_nThumbNailsInList = i;
}

// Links n before at, or behind last when at is null; with both null n becomes the first entry.
// Count and positions are left to s_renumber.
static void s_insertBefore(THUMB_NODE* at, THUMB_NODE* n, THUMB_NODE* last)
{
  if (at == nullptr) {  // appended
    n->prev = last;
    n->next = nullptr;
    if (last) last->next = n;
    else s_tfnThumbNailListHead = n;
    return;
  }
  n->next = at;
  n->prev = at->prev;
  if (at->prev) at->prev->next = n;
  else s_tfnThumbNailListHead = n;
  at->prev = n;
}

// Dated entries newest first; the undated ones after them in ascending name order.
static void s_insert(THUMB_NODE* n)
{
  // An undated entry searches with date 0 and so runs past the dated ones. Among equal dates the
  // entry inserted later comes first, because the search stops at the first date that is not
  // newer.
  const U32 d = n->bDateTimeValid ? n->u32DateTime : 0;
  THUMB_NODE *at = s_tfnThumbNailListHead, *last = nullptr;
  while (at != nullptr && at->bDateTimeValid && at->u32DateTime > d) last = at, at = at->next;
  // The place is found unless an undated entry has reached the undated part. With dates 300 and
  // 200 followed by "S00002.DAT", a date of 250 goes between the first two, while an undated
  // "S00001.DAT" passes both and lands just before "S00002.DAT".
  if (at == nullptr || at->bDateTimeValid || n->bDateTimeValid) return s_insertBefore(at, n, last);
  while (at != nullptr && strcmp(at->cFileName, n->cFileName) < 0) last = at, at = at->next;
  s_insertBefore(at, n, last);
}

static bool s_isDatName(const char* n)
{
  // At least one character must stand before the extension, so a file named just ".DAT" is not
  // listed.
  const size_t len = strlen(n);
  return len > 4 && strcasecmp(n + len - 4, ".DAT") == 0;
}

// The node's type, date and position from its file: false when the file cannot be read.
static bool s_readEntry(THUMB_NODE* n)
{
  char name[THUMB_NAME_CHARS];
  s_fullName(n, name, sizeof name);
  U8 buf[RECORD_HEADER_BYTES] = {};
  // The first letter of the name decides the kind, and with it the header length and the offsets
  // used below.
  const bool bRecording = n->cFileName[0] == 'R' || n->cFileName[0] == 'r';
  const size_t want = bRecording ? (size_t)RECORD_HEADER_BYTES : (size_t)SNAPSHOT_HEADER_BYTES;
  if (s_readFile(name, buf, want, nullptr) != (long)want) return false;
  // a header counts its pings only once its recording has ended: one of none is a recording
  // under way, or one cut before its first ping, not a recording to review
  if (bRecording && L_BYTES_u32GetBE(buf + 44) == 0) return false;
  n->eType = bRecording ? THUMBNAIL_RECORDING_TYPE : THUMBNAIL_IMAGE_TYPE;
  const U8* wp = buf + (bRecording ? 16 : 4);
  // The flag is byte 3 in a recording and byte 1 in a snapshot. Without it the node keeps its
  // zeroed date and sorts with the undated entries.
  if (bRecording ? buf[3] != 0 : buf[1] != 0) {
    n->bDateTimeValid = TRUE;
    n->u32DateTime = L_BYTES_u32GetBE(wp + 4);
    n->pt.x = (S32)L_BYTES_u32GetBE(wp + 8);
    n->pt.y = (S32)L_BYTES_u32GetBE(wp + 12);
  }
  return true;
}

static void s_scanDirectory(int slot, const char* dir)
{
  char board[FILE_PATH_BYTES];
  // One byte is kept free besides the terminator, for the "/" added below: at most 26 characters,
  // the slash and the zero fill the 28 bytes.
  if (snprintf(board, sizeof board, "%s%s", U_MMC_pcDeviceRoot(slot), dir) >= (int)sizeof board - 1) return;
  KORVEL_DIR* d = FS_OpenDir(board);
  if (d == nullptr) return;
  while (KORVEL_DIRENT* e = FS_ReadDir(d)) {
    char name[FS_NAME_MAX];
    FS_DirEnt2Name(e, name);
    // A name must fit cFileName with its terminator, so 13 characters are the limit; "S00042.DAT"
    // has 10.
    if (e->attr == FS_ATTR_DIRECTORY || !s_isDatName(name) || strlen(name) >= FILE_NAME_BYTES) continue;
    // The braces zero the node, which also terminates cFilePath after the copied bytes. The node
    // belongs to this loop until s_insert links it into the list.
    THUMB_NODE* n = new THUMB_NODE{};
    memcpy(n->cFileName, name, strlen(name) + 1);
    const size_t dirLen = strlen(board);
    memcpy(n->cFilePath, board, dirLen);
    n->cFilePath[dirLen] = '/';
    if (!s_readEntry(n)) {
      delete n;
      continue;
    }
    s_insert(n);
  }
  FS_CloseDir(d);
}

// Replaces the whole list, so no node pointer may be kept across a call. Slots without a card add
// nothing.
void T_MMC_vBuildThumbNailList(void)
{
  std::lock_guard<std::recursive_mutex> g(s_listLock);
  s_freeAll();
  for (int slot = 0; slot < DD_SD_SLOTS; slot++)
    if (U_MMC_u8CardFlags(slot) & CARD_PRESENT_BIT)
      for (const char* dir : s_apcDirectories) s_scanDirectory(slot, dir);
  s_renumber();
  s_bThumbNailListValid = true;
}

// Frees nothing, so it is cheap to call after each change on the card; the scan waits until
// somebody needs the list.
void T_MMC_vInvalidateThumbNailList(void)
{
  std::lock_guard<std::recursive_mutex> g(s_listLock);
  s_bThumbNailListValid = false;
}

static void s_buildWhenInvalid(void)
{
  // Called with the lock held. The build takes the same lock again, which is why the mutex is
  // recursive.
  if (!s_bThumbNailListValid) T_MMC_vBuildThumbNailList();
}

// ---- finders (under the lock)

static THUMBNAIL_TYPE s_answer(const THUMB_NODE* n, char* pName, U32* pu32Position)
{
  // The caller's buffer must have room for THUMB_NAME_CHARS characters. Either output pointer may
  // be null.
  if (pName != nullptr) s_fullName(n, pName, THUMB_NAME_CHARS);
  if (pu32Position != nullptr) *pu32Position = n->u32PositionInList;
  return n->eType;
}

static THUMBNAIL_TYPE s_none(char* pName)
{
  if (pName != nullptr) U_WSTRING_vw_strncpy(pName, s_txtNone[nCurrentLanguage()], THUMB_NAME_CHARS - 2, FALSE);
  return THUMBNAIL_NONE;
}

// Compares complete names including the card, so files of the same name on two cards stay
// distinct. A null name finds nothing.
static THUMB_NODE* s_find(const char* pFullName)
{
  char name[THUMB_NAME_CHARS];
  for (THUMB_NODE* n = s_tfnThumbNailListHead; pFullName != nullptr && n != nullptr; n = n->next) {
    s_fullName(n, name, sizeof name);
    if (strcmp(name, pFullName) == 0) return n;
  }
  return nullptr;
}

static THUMB_NODE* s_last(void)
{
  THUMB_NODE* n = s_tfnThumbNailListHead;
  while (n != nullptr && n->next != nullptr) n = n->next;
  return n;
}

static bool s_matches(const THUMB_NODE* n, BOOLEAN bImagesOnly) { return !bImagesOnly || n->eType == THUMBNAIL_IMAGE_TYPE; }

static U32 s_count(void)
{
  std::lock_guard<std::recursive_mutex> g(s_listLock);
  s_buildWhenInvalid();
  return s_nThumbNailsInList;
}

// Starts at the chosen end and moves inward until an entry passes the filter. When none does, the
// output arguments are left untouched, unlike in s_findStep.
static THUMBNAIL_TYPE s_findEnd(BOOLEAN bLast, BOOLEAN bImagesOnly, char* pName, U32* pu32Position)
{
  std::lock_guard<std::recursive_mutex> g(s_listLock);
  s_buildWhenInvalid();
  for (THUMB_NODE* n = bLast ? s_last() : s_tfnThumbNailListHead; n != nullptr; n = bLast ? n->prev : n->next)
    if (s_matches(n, bImagesOnly)) return s_answer(n, pName, pu32Position);
  return THUMBNAIL_NONE;
}

static THUMBNAIL_TYPE s_findStep(const char* pCurrent, BOOLEAN bBack, BOOLEAN bImagesOnly, char* pName,
                                 U32* pu32Position)
{
  std::lock_guard<std::recursive_mutex> g(s_listLock);
  s_buildWhenInvalid();
  // Position 0 stands for no entry, since real positions begin at 1.
  if (pu32Position != nullptr) *pu32Position = 0;
  // A current entry that has been deleted meanwhile gives no neighbour, and the answer is the text
  // for none.
  const THUMB_NODE* at = s_find(pCurrent);
  for (const THUMB_NODE* n = at ? (bBack ? at->prev : at->next) : nullptr; n != nullptr; n = bBack ? n->prev : n->next)
    if (s_matches(n, bImagesOnly)) return s_answer(n, pName, pu32Position);
  return s_none(pName);
}

static THUMBNAIL_TYPE s_findLatest(char* pName, THUMBNAIL_TYPE eType, U32* pu32Position)
{
  if (eType != THUMBNAIL_IMAGE_TYPE && eType != THUMBNAIL_RECORDING_TYPE) return THUMBNAIL_NONE;
  U32 number = 0;
  H_DATABASE_bFetchU32(eType == THUMBNAIL_IMAGE_TYPE ? FCC("SFID") : FCC("SFSR"), &number, nullptr, nullptr);
  char file[FILE_NAME_BYTES + 8];
  // Rebuilds the file name from the last number stored in the database: 42 gives "S00042.DAT" for
  // an image and "R00042.DAT" for a recording.
  snprintf(file, sizeof file, "%c%05u.DAT", eType == THUMBNAIL_IMAGE_TYPE ? 'S' : 'R', (unsigned)number);
  std::lock_guard<std::recursive_mutex> g(s_listLock);
  s_buildWhenInvalid();
  for (THUMB_NODE* n = s_tfnThumbNailListHead; n != nullptr; n = n->next)
    if (strcmp(n->cFileName, file) == 0) return s_answer(n, pName, pu32Position);
  return THUMBNAIL_NONE;
}

static const THUMBNAIL_HEADER_TYPE* s_findAtWaypoint(U32 u32Waypoint)
{
  const WAYPOINT* w = T_NAV_pGetWaypoint(u32Waypoint);
  if (w == nullptr) return nullptr;
  // Copied so that the search below works with a fixed position and does not go back to the
  // waypoint.
  const POINT pt = w->pt;
  char name[THUMB_NAME_CHARS] = "";
  {
    // The lock covers only the search. The file is read after it is released, so slow card access
    // does not hold up other users of the list.
    std::lock_guard<std::recursive_mutex> g(s_listLock);
    s_buildWhenInvalid();
    for (THUMB_NODE* n = s_tfnThumbNailListHead; n != nullptr && name[0] == 0; n = n->next)
      if (n->eType == THUMBNAIL_IMAGE_TYPE && n->pt.x == pt.x && n->pt.y == pt.y) s_fullName(n, name, sizeof name);
  }
  if (name[0] == 0) return nullptr;
  s_preview = THUMBNAIL_HEADER_TYPE{};
  s_preview.eType = THUMBNAIL_IMAGE_TYPE;
  s_preview.snapshot = &s_previewData;
  T_MMC_vLoadThumbnail(name, &s_preview);
  snprintf(s_preview.sName, sizeof s_preview.sName, "%s", name);
  return &s_preview;
}

// ---- loads (card task)

void T_MMC_vLoadThumbnail(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
{
  // The slot must bring its own pixel buffer in snapshot; nothing is allocated for it here.
  if (pName == nullptr || pSlot == nullptr || pSlot->snapshot == nullptr) return;
  // the card task and the navigation task (the preview at a waypoint) both load
  std::vector<U8> buffer(THUMB_FILE_BYTES);
  U8* buf = buffer.data();
  long size = 0;
  const long n = s_readFile(pName, buf, buffer.size(), &size);
  // a missing, short or long file is marked (and never opened full screen); the buffer keeps
  // what was read
  if (n < 0 || size != (long)THUMB_FILE_BYTES) pSlot->bWrongSizeThumbnail = TRUE;
  // The header is taken over only when all 32 bytes were read, so a shorter file leaves the old
  // header fields in place.
  if (n >= (long)SNAPSHOT_HEADER_BYTES) {
    THUMBNAIL_FILE_HEADER* h = &pSlot->snapshot->Header;
    h->Version = buf[0];
    h->WaypointValid = buf[1] != 0;
    h->Priority = buf[2];
    s_parseWaypoint(buf + 4, &h->Image_Waypoint);
  }
  // Stops at the last whole pixel that was read: a file of 1,000 bytes fills (1,000 - 32) / 2 =
  // 484 pixels. The comparison is signed, so a count of -1 for an unreadable file copies none.
  for (long i = 0; i < (long)THUMB_PIXELS && (long)SNAPSHOT_HEADER_BYTES + 2 * i + 1 < n; i++)
    pSlot->snapshot->ImageData[i] = L_BYTES_u16GetBE(buf + SNAPSHOT_HEADER_BYTES + 2 * i);
  s_cardFigures(pName, pSlot);
}

void T_MMC_vLoadRecording(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
{
  if (pSlot == nullptr) return;
  // Without a buffer for the header only the card's figures are filled in.
  if (pName != nullptr && pSlot->recording != nullptr) {
    U8 buf[RECORD_HEADER_BYTES] = {};
    // a header too short to be whole reads as marked, its fields left as they were
    if (s_readFile(pName, buf, sizeof buf, nullptr) == (long)RECORD_HEADER_BYTES) s_parseRecordHeader(buf, pSlot->recording);
    else pSlot->bWrongSizeThumbnail = TRUE;
  }
  s_cardFigures(pName, pSlot);
}

// ---- deletion (card task)

static void s_remove(const std::string& board)
{
  // The permission check needs the real path, while FS_Remove takes the board name.
  if (HP_bMayWrite(HP_Path(board.c_str()).c_str())) FS_Remove(board.c_str());
}

static std::string s_withExtension(const char* pName, const char* pExt)
{
  std::string s = pName;
  const size_t dot = s.rfind('.');
  return (dot == std::string::npos ? s : s.substr(0, dot)) + "." + pExt;
}

// A recording's folder (its full name cut at the first "."): every entry but the hidden ones,
// then the folder.
static void s_removeFolder(const char* pFullName)
{
  // "/mnt/mmc0/RECORD/R00007.DAT" becomes "/mnt/mmc0/RECORD/R00007", the folder named after the
  // recording.
  std::string folder = pFullName;
  folder = folder.substr(0, folder.find('.'));
  const std::string real = HP_Path(folder.c_str());
  if (KORVEL_DIR* d = FS_OpenDir(folder.c_str())) {
    while (KORVEL_DIRENT* e = FS_ReadDir(d)) {
      char name[FS_NAME_MAX];
      FS_DirEnt2Name(e, name);
      // Skips "." and ".." along with other hidden names. rmdir removes only an empty folder, so
      // one that still holds a hidden file stays.
      if (name[0] != '.') s_remove(folder + "/" + name);
    }
    FS_CloseDir(d);
  }
  if (HP_bMayWrite(real.c_str())) rmdir(real.c_str());
}

// The files of a node; a snapshot tells whether it had a ".BMP" picture.
static bool s_removeFiles(const THUMB_NODE* n)
{
  char name[THUMB_NAME_CHARS];
  s_fullName(n, name, sizeof name);
  s_remove(name);
  // A recording consists of its .DAT file and its folder; a snapshot has a PNG or BMP beside the
  // .DAT instead.
  if (n->eType != THUMBNAIL_IMAGE_TYPE) {
    s_removeFolder(name);
    return false;
  }
  s_remove(s_withExtension(name, "PNG"));
  const std::string bmp = s_withExtension(name, "BMP");
  // Must be asked before the removal on the next line, or the answer would always be no.
  const bool bBmp = FS_GetFileAttributes(bmp.c_str()) != FS_ATTR_MISSING;
  s_remove(bmp);
  return bBmp;
}

// Frees the node as well, so a caller walking the list must fetch next beforehand and call
// s_renumber afterwards.
static void s_unlink(THUMB_NODE* n)
{
  if (n->prev) n->prev->next = n->next;
  else s_tfnThumbNailListHead = n->next;
  if (n->next) n->next->prev = n->prev;
  delete n;
}

static void s_deleteAll(THUMBNAIL_TYPE eType)
{
  T_MMC_MESSAGE_vShowFile(DELETING, eType == THUMBNAIL_IMAGE_TYPE ? s_cAllImages : s_cAllRecordings, 0);
  for (THUMB_NODE* n = s_tfnThumbNailListHead; n != nullptr;) {
    // Saved first, because s_unlink frees n.
    THUMB_NODE* next = n->next;
    if (n->eType == eType) {
      s_removeFiles(n);
      s_unlink(n);
    }
    n = next;
  }
  s_renumber();
}

void T_MMC_vDelete(const char* pName)
{
  if (pName == nullptr) return;
  T_MMC_MESSAGE_vShowFile(DELETING, "", 0);
  bool bAll = false;
  {
    // Held through the removal of the files, so no finder can hand out a name whose files are half
    // gone.
    std::lock_guard<std::recursive_mutex> g(s_listLock);
    s_buildWhenInvalid();
    if (strcmp(pName, s_cAllImages) == 0 || strcmp(pName, s_cAllRecordings) == 0) {
      bAll = true;
      s_deleteAll(strcmp(pName, s_cAllImages) == 0 ? THUMBNAIL_IMAGE_TYPE : THUMBNAIL_RECORDING_TYPE);
    } else if (THUMB_NODE* n = s_find(pName)) {
      const bool bImage = n->eType == THUMBNAIL_IMAGE_TYPE;
      std::string shown = s_withExtension(n->cFileName, bImage ? "PNG" : "SON");
      T_MMC_MESSAGE_vShowFile(DELETING, shown.c_str(), 0);
      // s_removeFiles leaves the node itself alone, so its name can still be used here; it is
      // freed by s_unlink below.
      if (s_removeFiles(n)) shown = s_withExtension(n->cFileName, "BMP");
      T_MMC_MESSAGE_vShowFile(DELETING, shown.c_str(), 0);
      s_unlink(n);
      s_renumber();
    }
  }
  // Called after the lock is released and whether or not the name was found, so each non-null
  // request gets a completion call.
  if (bAll) T_VIEW_vDeleteAllComplete();
  else T_VIEW_vDeleteComplete();
  T_MMC_MESSAGE_vSetStatus(DELETED);
}

// ---- installed for the layers below

static const MMC_REVIEW_CALLS s_calls = {s_count,          s_findEnd,          s_findStep,
                                         s_findLatest,     s_findAtWaypoint,   T_MMC_PLAYBACK_bOpenFile,
                                         T_MMC_s32CardOfFullName};
// The comma expression registers the table while static objects are initialised. Nothing reads the
// variable afterwards, hence the attribute.
[[maybe_unused]] static const bool s_bInstalled = (T_MMC_vInstallReviewCalls(&s_calls), true);
