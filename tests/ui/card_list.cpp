// The card module's list in the ui tests, installed as the card module installs its own: the
// thumbnail list of the cards whose 'CSD0' / 'CSD1' read TRUE, thumbnail and recording-header
// loads, deletions and the opening of a recording for playback, over the card directories of
// the host root. The tests' card pump runs the loads and deletions on the card task's mail.
#include "t_mmc_nbr.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "dd_sd.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_utils.h"
#include "t_view_review.h"

typedef struct {
  THUMBNAIL_TYPE eType;
  U32 u32Date;  // 0 when the entry records no valid waypoint
  std::string name;
  std::string file;  // the name alone, for ordering
} THUMB_NODE;

static const char* const s_dirs[] = {"IMAGES", "SNAPSHOT", "RECORD"};
static const char* const s_txtNone = "None";
static std::mutex s_listLock;
static std::vector<THUMB_NODE> s_list;
static bool s_bListValid = false;

// ---- files

// A card is in the list while its slot reads 'CSD0' / 'CSD1' TRUE.
static bool s_bCardPresent(U8 slot)
{
  BOOLEAN b = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(slot == 0 ? FCC("CSD0") : FCC("CSD1"), &b, &bValid, nullptr) && bValid && b;
}

static std::string s_cardRoot(int slot) { return "/mnt/mmc" + std::to_string(slot); }

static U32 s_be32(const U8* p) { return (U32)p[0] << 24 | (U32)p[1] << 16 | (U32)p[2] << 8 | p[3]; }
static U16 s_be16(const U8* p) { return (U16)(p[0] << 8 | p[1]); }

// Reads at most max bytes of a board file; the count read, -1 when it cannot be opened.
static long s_readFile(const std::string& board, U8* pBuf, size_t max, long* pSize)
{
  FILE* f = fopen(HP_Path(board.c_str()).c_str(), "rb");
  if (f == nullptr) return -1;
  long n = (long)fread(pBuf, 1, max, f);
  if (pSize != nullptr) {
    fseek(f, 0, SEEK_END);
    *pSize = ftell(f);
  }
  fclose(f);
  return n;
}

static void s_parseWaypoint(const U8* p, THUMB_WAYPOINT* w)
{
  w->u16Depth = s_be16(p + 2);
  w->u32DateTime = s_be32(p + 4);
  w->pt.x = (S32)s_be32(p + 8);
  w->pt.y = (S32)s_be32(p + 12);
  memcpy(w->sName, p + 16, 12);
  w->sName[12] = 0;
}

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

static S32 s_cardOfName(const char* pName)
{
  static const char prefix[] = "/mnt/mmc";
  if (pName == nullptr || strncmp(pName, prefix, sizeof prefix - 1) != 0) return -1;
  char c = pName[sizeof prefix - 1];
  if (c < '0' || c >= '0' + DD_SD_SLOTS || pName[sizeof prefix] != '/') return -1;
  return c - '0';
}

static void s_cardFigures(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
{
  pSlot->u32CardSizeKB = pSlot->u32CardAvailableKB = 0;
  S32 slot = s_cardOfName(pName);
  struct statvfs v;
  if (slot < 0 || statvfs(HP_Path(s_cardRoot(slot).c_str()).c_str(), &v) != 0) return;
  pSlot->u32CardSizeKB = (U32)((U64)v.f_blocks * v.f_frsize / 1024);
  pSlot->u32CardAvailableKB = (U32)((U64)v.f_bavail * v.f_frsize / 1024);
}

// ---- the list

static bool s_isDatName(const char* n)
{
  size_t len = strlen(n);
  return len > 4 && strcasecmp(n + len - 4, ".DAT") == 0;
}

// The date of an entry's waypoint, 0 when none is valid; false when the file cannot be read.
static bool s_entryDate(const THUMB_NODE& node, U32* pDate)
{
  U8 buf[RECORD_HEADER_BYTES] = {};
  bool bRecording = node.eType == THUMBNAIL_RECORDING_TYPE;
  if (s_readFile(node.name, buf, bRecording ? RECORD_HEADER_BYTES : 32, nullptr) < 0) return false;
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
    n.eType = (e->d_name[0] == 'R' || e->d_name[0] == 'r') ? THUMBNAIL_RECORDING_TYPE : THUMBNAIL_IMAGE_TYPE;
    n.file = e->d_name;
    n.name = board + "/" + e->d_name;
    if (n.name.size() >= THUMB_NAME_CHARS || !s_entryDate(n, &n.u32Date)) continue;
    s_insert(n);
  }
  closedir(d);
}

static void s_buildList(void)
{
  if (s_bListValid) return;
  s_list.clear();
  for (int slot = 0; slot < DD_SD_SLOTS; slot++)
    if (s_bCardPresent((U8)slot))
      for (const char* dir : s_dirs) s_scanDir(slot, dir);
  s_bListValid = true;
}

static THUMBNAIL_TYPE s_answer(size_t i, char* pName, U32* pu32Position)
{
  if (i >= s_list.size()) return THUMBNAIL_NONE;
  if (pName != nullptr) snprintf(pName, THUMB_NAME_CHARS, "%s", s_list[i].name.c_str());
  if (pu32Position != nullptr) *pu32Position = (U32)i + 1;
  return s_list[i].eType;
}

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

static THUMBNAIL_TYPE s_findEnd(BOOLEAN bLast, BOOLEAN bImagesOnly, char* pName, U32* pu32Position)
{
  std::lock_guard<std::mutex> g(s_listLock);
  s_buildList();
  for (size_t k = 0; k < s_list.size(); k++) {
    size_t i = bLast ? s_list.size() - 1 - k : k;
    if (s_matches(i, bImagesOnly)) return s_answer(i, pName, pu32Position);
  }
  return THUMBNAIL_NONE;
}

static THUMBNAIL_TYPE s_findStep(const char* pCurrent, BOOLEAN bBack, BOOLEAN bImagesOnly, char* pName,
                                 U32* pu32Position)
{
  std::lock_guard<std::mutex> g(s_listLock);
  s_buildList();
  if (pu32Position != nullptr) *pu32Position = 0;
  long i = s_indexOf(pCurrent);
  if (i < 0) return s_none(pName);
  const int step = bBack ? -1 : 1;
  for (i += step; i >= 0 && i < (long)s_list.size(); i += step)
    if (s_matches((size_t)i, bImagesOnly)) return s_answer((size_t)i, pName, pu32Position);
  return s_none(pName);
}

static U32 s_count(void)
{
  std::lock_guard<std::mutex> g(s_listLock);
  s_buildList();
  return (U32)s_list.size();
}

static THUMBNAIL_TYPE s_findLatest(char* pName, THUMBNAIL_TYPE eType, U32* pPos)
{
  if (eType != THUMBNAIL_IMAGE_TYPE && eType != THUMBNAIL_RECORDING_TYPE) return THUMBNAIL_NONE;
  U32 number = 0;
  H_DATABASE_bFetchU32(eType == THUMBNAIL_IMAGE_TYPE ? FCC("SFID") : FCC("SFSR"), &number, nullptr, nullptr);
  char file[16];
  snprintf(file, sizeof file, "%c%05u.DAT", eType == THUMBNAIL_IMAGE_TYPE ? 'S' : 'R', (unsigned)(number % 100000));
  std::lock_guard<std::mutex> g(s_listLock);
  s_buildList();
  for (size_t i = 0; i < s_list.size(); i++)
    if (s_list[i].file == file) return s_answer(i, pName, pPos);
  return THUMBNAIL_NONE;
}

// ---- loads

void T_MMC_vLoadThumbnail(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
{
  if (pName == nullptr || pSlot == nullptr || pSlot->snapshot == nullptr) return;
  std::vector<U8> buf(THUMB_FILE_BYTES, 0);
  long size = 0;
  long n = s_readFile(pName, buf.data(), buf.size(), &size);
  // a short, long or missing file is marked and never opened full screen
  if (n < 0 || size != THUMB_FILE_BYTES) pSlot->bWrongSizeThumbnail = TRUE;
  if (n >= 32) {
    THUMBNAIL_FILE_HEADER* h = &pSlot->snapshot->Header;
    h->Version = buf[0];
    h->WaypointValid = buf[1] != 0;
    h->Priority = buf[2];
    s_parseWaypoint(buf.data() + 4, &h->Image_Waypoint);
  }
  for (long i = 0; n > 0 && i < THUMB_PIXELS && 32 + 2 * i + 1 < n; i++)
    pSlot->snapshot->ImageData[i] = s_be16(buf.data() + 32 + 2 * i);
  s_cardFigures(pName, pSlot);
}

void T_MMC_vLoadRecording(const char* pName, THUMBNAIL_HEADER_TYPE* pSlot)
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
  const std::string real = HP_Path(board.c_str());
  if (HP_bMayWrite(real.c_str())) unlink(real.c_str());
}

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
  if (n.eType == THUMBNAIL_IMAGE_TYPE) {
    s_unlink(s_withExtension(n.name, "PNG"));
    s_unlink(s_withExtension(n.name, "BMP"));
  } else {
    s_deleteFolder(s_withExtension(n.name, ""));
  }
}

void T_MMC_vDelete(const char* pName)
{
  bool bAll = false;
  {
    std::lock_guard<std::mutex> g(s_listLock);
    s_buildList();
    THUMBNAIL_TYPE eAll = strcmp(pName, "all images") == 0       ? THUMBNAIL_IMAGE_TYPE
                          : strcmp(pName, "all recordings") == 0 ? THUMBNAIL_RECORDING_TYPE
                                                                 : THUMBNAIL_NONE;
    bAll = eAll != THUMBNAIL_NONE;
    for (auto it = s_list.begin(); it != s_list.end();) {
      if ((bAll && it->eType == eAll) || (!bAll && it->name == pName)) {
        s_deleteNode(*it);
        it = s_list.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (bAll) T_VIEW_vDeleteAllComplete();
  else T_VIEW_vDeleteComplete();
}

// ---- playback

static long s_fileSize(const std::string& board)
{
  struct stat st;
  return stat(HP_Path(board.c_str()).c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (long)st.st_size : -1;
}

// A beam plays when its data file holds pings and its index is whole 8-byte entries.
static bool s_beamPlays(const std::string& folder, int beam)
{
  char tail[16];
  snprintf(tail, sizeof tail, "/B%03d.", beam);
  long data = s_fileSize(folder + tail + "SON");
  long index = s_fileSize(folder + tail + "IDX");
  return data > 0 && index > 0 && index % 8 == 0;
}

static BOOLEAN s_openPlayback(BOOLEAN bOpen, const char* pName)
{
  if (!bOpen || pName == nullptr) return bOpen ? FALSE : TRUE;
  std::string folder = pName;
  folder = folder.substr(0, folder.find('.'));
  int beams = 0;
  for (int b = 0; b < 5; b++) beams += s_beamPlays(folder, b) ? 1 : 0;
  if (beams == 0) log_me("[%d]%s: %s has no playable beam", __LINE__, __func__, pName);
  return beams > 0 ? TRUE : FALSE;
}

void T_MMC_vInvalidateThumbNailList(void)
{
  std::lock_guard<std::mutex> g(s_listLock);
  s_bListValid = false;
}

static const MMC_REVIEW_CALLS s_calls = {s_count, s_findEnd, s_findStep, s_findLatest, nullptr, s_openPlayback,
                                         s_cardOfName};
[[maybe_unused]] static const bool s_bInstalled = (T_MMC_vInstallReviewCalls(&s_calls), true);
