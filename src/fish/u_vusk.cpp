// The hot-spot cards' lake list (see the header).
#include "u_vusk.h"

#include <dirent.h>
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "h_fs.h"
#include "hp_path.h"
#include "l_utils.h"
#include "u_utm.h"

namespace {

// Loads the lake lists of one or both cards into a shared list and answers queries on it by index
// or name. A load reads the lines, pairs them with the sorted directories by position, then checks
// the pairs against the directories' grid origins and reassigns those that disagree; the mismatch
// items carry the data for that last step. The list is marked loaded after all this has succeeded.
// Public calls that touch the list hold one lock, while the private helpers rely on their caller
// holding it.
struct QWMismatchItem {
  U32 u32Index;
  char cLakeDir[VUSK_LAKE_DIR_SIZE];
  double dLat, dLon;
  BOOLEAN bMatched;
};

struct QWLakeList {
  BOOLEAN bIsLoaded = FALSE;
  std::vector<QWLakeListItem> records;
};

// Degrees, applied to latitude and longitude separately; in latitude this is about 0.1 m.
const double kSameCorner = 0.000001;
const size_t kBracketSpan = 40;

QWLakeList s_VUSKLakeList;
std::recursive_mutex s_lock;

std::string s_lakesDir(int slot) { return "/mnt/mmc" + std::to_string(slot) + "/lakes"; }

FILE* s_openReal(const std::string& real)
{
  // O_NOFOLLOW refuses a link as the last path component. The type is then checked on the open
  // descriptor, so the check and the reading concern the same file.
  const int fd = open(real.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  FILE* f = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "r") : nullptr;
  // A successful fdopen takes over the descriptor, so it is closed here just when no stream was
  // made.
  if (!f) close(fd);
  return f;
}

// The lines of a lake list that are lakes; FALSE when the list does not open.
bool s_readList(int slot, std::vector<QWLakeListItem>* items)
{
  FILE* f = s_openReal(HP_Path((s_lakesDir(slot) + "/lakelist.txt").c_str()));
  if (!f) return false;
  char* line = nullptr;
  size_t cap = 0;
  ssize_t n;
  while ((n = getline(&line, &cap, f)) >= 0) {
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
    QWLakeListItem item;
    // The length is taken after the line end is trimmed: 255 characters pass, 256 are skipped.
    if (n > VUSK_LIST_LINE_MAX || !U_VUSK_bParseLakeLine(line, &item)) continue;
    // Set after the parse, which zeroes the whole item first.
    snprintf(item.cPath, sizeof item.cPath, "%s", s_lakesDir(slot).c_str());
    items->push_back(item);
  }
  free(line);
  fclose(f);
  return true;
}

// The slot's lake directories in sorted order: real directories (no links) of names that fit.
bool s_listDirectories(int slot, std::vector<std::string>* names)
{
  const std::string real = HP_Path(s_lakesDir(slot).c_str());
  dirent** entries = nullptr;
  // The sorted order matters, since directories are paired with lines by position.
  const int n = scandir(real.c_str(), &entries, nullptr, alphasort);
  if (n < 0) return false;
  for (int i = 0; i < n; i++) {
    const char* name = entries[i]->d_name;
    struct stat st;
    // lstat does not follow links, so a link to a directory is left out. Names may have up to 19
    // bytes, which leaves room for the terminator.
    if (strcmp(name, ".") != 0 && strcmp(name, "..") != 0 && strlen(name) < VUSK_LAKE_DIR_SIZE &&
        lstat((real + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      names->push_back(name);
    free(entries[i]);
  }
  free(entries);
  return true;
}

// Line i gets directory i, counting just the lines that parsed. With three lakes and two
// directories the third keeps an empty cLakeDir, which s_gridOrigin later passes over.
bool s_loadSlot(int slot, std::vector<QWLakeListItem>* records)
{
  std::vector<std::string> dirs;
  if (!s_readList(slot, records) || !s_listDirectories(slot, &dirs)) return false;
  for (size_t i = 0; i < records->size() && i < dirs.size(); i++)
    snprintf((*records)[i].cLakeDir, VUSK_LAKE_DIR_SIZE, "%s", dirs[i].c_str());
  return true;
}

// Slot 1 joins slot 0: a lake already listed stays as slot 0 has it.
bool s_mergeSlot1(std::vector<QWLakeListItem>* records)
{
  std::vector<QWLakeListItem> lines;
  std::vector<std::string> dirs;
  if (!s_readList(1, &lines) || !s_listDirectories(1, &dirs)) return false;
  S32 lastFound = -1;
  for (size_t t = 0; t < lines.size(); t++) {
    QWLakeListItem& line = lines[t];
    const size_t len = strlen(line.cLakeName);
    S32 found = -1;
    // The search resumes after the last match, relying on both lists being in name order; a record
    // that compares greater ends it. The comparison covers the length of the slot 1 name, so a
    // longer slot 0 name that begins with it counts as the same lake.
    for (size_t i = (size_t)(lastFound + 1); i < records->size(); i++) {
      const int c = strncmp((*records)[i].cLakeName, line.cLakeName, len);
      if (c == 0) found = (S32)i;
      if (c >= 0) break;
    }
    if (found >= 0) {
      log_me("[%d]%s: found lake %s at index %d", __LINE__, __func__, line.cLakeName, found);
      lastFound = found;
      continue;
    }
    // Uses t, which also counts the lakes skipped as duplicates, so that a line keeps the
    // directory at its own position on the card.
    if (t < dirs.size()) snprintf(line.cLakeDir, sizeof line.cLakeDir, "%s", dirs[t].c_str());
    records->push_back(line);
  }
  return true;
}

// The origin of a lake directory's grid in degrees, read from its lines 3, 4 and 6.
bool s_gridOrigin(const QWLakeListItem& r, double* lat, double* lon)
{
  if (!r.cLakeDir[0]) return false;
  FILE* f = s_openReal(HP_Path((std::string(r.cPath) + "/" + r.cLakeDir + "/grid.txt").c_str()));
  if (!f) return false;
  char line[128], key[16];
  double easting = 0, northing = 0;
  int zone = 0;
  for (int number = 1; number <= 6 && fgets(line, sizeof line, f); number++) {
    if (number == 3) sscanf(line, "%15[^,],%lf", key, &easting);
    if (number == 4) sscanf(line, "%15[^,],%lf", key, &northing);
    // Skips past the second '=' and reads the integer there: "a=b=16" gives 16.
    if (number == 6) sscanf(line, "%*[^=]%*c%*[^=]%*c%d", &zone);
  }
  fclose(f);
  Vusk_vUTMtoLatLon(easting, northing, lat, lon, zone);
  return true;
}

bool s_sameCorner(double lat, double lon, const QWLakeListItem& r)
{
  return fabs(lat - r.dLat1) <= kSameCorner && fabs(lon - r.dLon1) <= kSameCorner;
}

// Directories paired with the wrong lines are given to the lines whose first corner is their
// grid origin.
void s_repairPairing(std::vector<QWLakeListItem>* records)
{
  std::vector<QWMismatchItem> mismatches;
  for (U32 i = 0; i < records->size(); i++) {
    double lat, lon;
    const QWLakeListItem& r = (*records)[i];
    if (!s_gridOrigin(r, &lat, &lon) || s_sameCorner(lat, lon, r)) continue;
    QWMismatchItem m = {i, {}, lat, lon, FALSE};
    memcpy(m.cLakeDir, r.cLakeDir, sizeof m.cLakeDir);
    mismatches.push_back(m);
  }
  log_me("[%d]%s: number of mismatches %d", __LINE__, __func__, (int)mismatches.size());
  for (const QWMismatchItem& j : mismatches) {
    QWLakeListItem& r = (*records)[j.u32Index];
    for (QWMismatchItem& k : mismatches) {
      // bMatched keeps one directory from being given to two lines.
      if (k.bMatched || !s_sameCorner(k.dLat, k.dLon, r)) continue;
      k.bMatched = TRUE;
      // Copies from the saved name, as the record that held it may already have been overwritten.
      memcpy(r.cLakeDir, k.cLakeDir, sizeof r.cLakeDir);
      break;
    }
  }
}

const QWLakeListItem* s_record(U32 index)
{
  // The flag is tested too, because a failed load can leave records behind.
  return s_VUSKLakeList.bIsLoaded && index < s_VUSKLakeList.records.size() ? &s_VUSKLakeList.records[index] : nullptr;
}

}  // namespace

// Needs a nonempty name before the first bar and eight numbers after it, longitude before
// latitude; text after the eighth is ignored. Spaces before the bar stay in the name. The initial
// memset supplies the name's terminator.
BOOLEAN U_VUSK_bParseLakeLine(const char* pLine, QWLakeListItem* p)
{
  memset(p, 0, sizeof *p);
  const char* bar = strchr(pLine, '|');
  if (!bar || bar == pLine) return FALSE;
  if (sscanf(bar, "| %lf | %lf | %lf | %lf | %lf | %lf | %lf | %lf", &p->dLon1, &p->dLat1, &p->dLon2, &p->dLat2,
             &p->dLon3, &p->dLat3, &p->dLon4, &p->dLat4) != 8)
    return FALSE;
  const size_t len = (size_t)(bar - pLine) < VUSK_LAKE_NAME_SIZE - 1 ? (size_t)(bar - pLine) : VUSK_LAKE_NAME_SIZE - 1;
  memcpy(p->cLakeName, pLine, len);  // a longer name is cut
  // Replaces brackets in the first 40 bytes: "[A]" becomes "-A-".
  for (size_t i = 0; i < len && i < kBracketSpan; i++)
    if (p->cLakeName[i] == '[' || p->cLakeName[i] == ']') p->cLakeName[i] = '-';
  return TRUE;
}

BOOLEAN U_VUSK_bIsQuarrowCard(U32 u32Slot)
{
  if (u32Slot > 1) return FALSE;
  return FS_GetFileAttributes((s_lakesDir((int)u32Slot) + "/lakelist.txt").c_str()) != FS_ATTR_MISSING;
}

BOOLEAN U_VUSK_bLoadLakeList(VUSK_CARD_LOCATION eLocation)
{
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  s_VUSKLakeList.bIsLoaded = FALSE;
  s_VUSKLakeList.records.clear();
  std::vector<QWLakeListItem>& records = s_VUSKLakeList.records;
  // The enum values 0 and 1 double as slot numbers.
  if (eLocation == MMC0 || eLocation == MMC1) {
    if (!s_loadSlot((int)eLocation, &records)) return FALSE;
  } else if (eLocation == BOTH) {
    // Slot 0 comes first because the merge compares slot 1's lines with it.
    if (!s_loadSlot(0, &records) || !s_mergeSlot1(&records)) return FALSE;
  } else {
    return FALSE;
  }
  s_repairPairing(&records);
  s_VUSKLakeList.bIsLoaded = TRUE;
  return TRUE;
}

BOOLEAN U_VUSK_bIsRecordValid(U32 u32Index)
{
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  return s_record(u32Index) ? TRUE : FALSE;
}

char* U_VUSK_pGetPath(U32 u32Index)
{
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  const QWLakeListItem* r = s_record(u32Index);
  return r ? (char*)r->cPath : nullptr;
}

char* U_VUSK_pGetLakeName(U32 u32Index)
{
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  const QWLakeListItem* r = s_record(u32Index);
  return r ? (char*)r->cLakeName : nullptr;
}

char* U_VUSK_pGetLakeDirectory(U32 u32Index)
{
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  const QWLakeListItem* r = s_record(u32Index);
  return r ? (char*)r->cLakeDir : nullptr;
}

U32 U_VUSK_u32NumberOfRecords(void)
{
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  return s_VUSKLakeList.bIsLoaded ? (U32)s_VUSKLakeList.records.size() : 0;
}

// Pass -1 to start at the first record, and the previous result to find the next match. An empty
// name matches the first record examined.
S32 U_VUSK_s32ExistingLakeIndex(const char* pName, S32 s32Start)
{
  std::lock_guard<std::recursive_mutex> guard(s_lock);
  if (!pName) return -1;
  const size_t len = strlen(pName);
  const std::vector<QWLakeListItem>& records = s_VUSKLakeList.records;
  // The 64-bit index keeps s32Start + 1 from overflowing at 2147483647.
  for (S64 i = (S64)s32Start + 1; i >= 0 && i < (S64)records.size(); i++) {
    const int c = strncmp(records[(size_t)i].cLakeName, pName, len);
    if (c == 0) return (S32)i;
    if (c > 0) return -1;
  }
  return -1;
}
