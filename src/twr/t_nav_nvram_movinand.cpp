// Navigation files in internal flash (see the header).
#include "t_nav_nvram_movinand.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "h_database.h"
#include "h_safefile.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_later.h"
#include "t_startup.h"
#include "u_nav.h"

namespace {

struct Kind {
  const char* pDir;
  U8 u8Type, u8Version;
  U32 u32Limit;  // highest index
  size_t record;
};

const Kind WPTS = {"wpts", NAV_FILE_WAYPOINT, 3, NAV_WAYPOINTS_PER_TABLE - 1, NAV_WAYPOINT_IMAGE};
const Kind ROUTES = {"routes", NAV_FILE_ROUTE, 3, NAV_MAX_ROUTES - 1, NAV_ROUTE_IMAGE};
const Kind TRACKS = {"tracks", NAV_FILE_TRACK, 3, NAV_MAX_TRACKS - 1, NAV_TRACK_IMAGE};
const Kind TRAILIXS = {"trailixs", NAV_FILE_TRAILIX, 1, NAV_MAX_TRAILIX - 1, NAV_TRAILIX_IMAGE};
const char* const DIRS[] = {"wpts", "routes", "tracks", "trailixs", "cr_track"};

enum { BASE_RECORD = 10, DELTA_RECORD = 6, MAX_TRACK_POINTS = NAV_TRACK_DELTAS + 1 };
const S32 X_LIMIT = 20038300, X_WORLD = 40076600, Y_LIMIT = 15433198;

}  // namespace

static BOOLEAN s_bBulk;
static S32 s_currentTrackOffset;
static TRACK s_sTrack;
static const size_t FILE_MAX = (size_t)NAV_FILE_HEADER + (size_t)NAV_TRACK_IMAGE;
static U8 s_loadImage[FILE_MAX];
static U8 s_saveImage[FILE_MAX];

// ---- Paths and the state test ----
static std::string s_dir(const char* pDir) { return std::string(L_UTILS_cpGetPathnamePtr()) + "/" + pDir; }
static std::string s_file(const char* pDir, U32 u32Index) { return s_dir(pDir) + "/" + std::to_string(u32Index); }
static std::string s_trackFile(int n) { return s_dir("cr_track") + "/track." + std::to_string(n); }

static U32 s_state(BOOLEAN* pbKnown)
{
  U32 state = 0;
  BOOLEAN bValid = FALSE;
  *pbKnown = H_DATABASE_bFetchU32(FCC("CCST"), &state, &bValid, nullptr) && bValid;
  return state;
}

static BOOLEAN s_bMayChange(BOOLEAN bOverridePointOfSale)
{
  if (bOverridePointOfSale) return TRUE;
  BOOLEAN bKnown = FALSE;
  const U32 state = s_state(&bKnown);
  return bKnown && state != STATE_POINT_OF_SALE;
}
BOOLEAN T_NAV_NVRAM_bMayChange(BOOLEAN bOverridePointOfSale) { return s_bMayChange(bOverridePointOfSale); }

static BOOLEAN s_bNormalRun(void)
{
  BOOLEAN bKnown = FALSE;
  return s_state(&bKnown) == STATE_NORMAL_RUN && bKnown;
}

// ---- Saving and deleting objects ----
// A save writes a new file, syncs it and renames it over the old one: a power cut leaves the
// old or the new object (the rename reaches the disk with the next flush). A bulk holds its
// small images and writes its tracks' new files unsynced; its end writes the held ones, syncs
// the file system once, renames them all and syncs the directories it changed, so that many
// objects share one sync. Before its first rename it writes the switch's journal (what it will
// rename, swap and delete), removed once all is in place: a start that finds it carries the
// switch through, so that a power cut leaves the whole old store or the whole new one. An
// object whose file
// already holds its bytes is not written. A bulk's deletes wait for its end as well, and a bulk
// that cannot make all its new files (a full medium) puts none in place and deletes nothing:
// the store on the medium is then the one before the bulk, whole.
// A directory whose every file the bulk replaces (a fresh unit's) is swapped instead: its new
// files are made under their own names in the sibling "<dir>.new"; after the sync the old
// directory becomes "<dir>.old" and the new one takes its name. A power cut leaves the old
// directory (the unfinished new one is removed at start), or none and the complete new one
// (taken at start), or the new one; each file costs one create and write, no rename. A file
// the bulk saved unchanged goes along as a second link to it.
enum { BULK_HELD = 4096 };  // images up to this size wait in memory for the bulk's end
static std::map<std::string, std::vector<U8>> s_pending;  // path -> held image (empty: written)
static U8 s_compareImage[FILE_MAX + 1];
static const size_t N_SWAPPED = 4;      // DIRS[0..3] may be swapped; never "cr_track"
// By index, in DIRS[i]: the files a bulk found there at its first save in it, and the objects
// it saved unchanged (s_keptCount[i] of them).
static std::vector<bool> s_listed[N_SWAPPED], s_kept[N_SWAPPED];
static size_t s_keptCount[N_SWAPPED];
static U32 s_listedDirs;  // bit i: DIRS[i] listed in this bulk
// The images a bulk ended for a reload put in place, which the next scan takes instead of
// reading the files back; dropped by that scan and by any save, delete, erase or bulk.
static std::map<std::string, std::vector<U8>> s_written;
static BOOLEAN s_bKeepWritten;
// A save of this bulk could not be written: its end puts none of them in place. Then the last
// bulk's result, for its caller.
static BOOLEAN s_bBulkFailed, s_bLastBulkStored = TRUE;
static BOOLEAN s_bAbandoned;  // the bulk's opener ended it with nothing in place
// The files a bulk deletes, removed once its saves are in place (kept when it puts none).
static std::set<std::string> s_deletes;

static long s_readAt(int dirFd, const char* name, U8* p, size_t max, long* pSize);
static std::string s_newFile(const std::string& path) { return path + ".new"; }
static std::string s_swapNew(const std::string& dir) { return dir + ".new"; }
static std::string s_swapOld(const std::string& dir) { return dir + ".old"; }

static size_t s_dirIndex(const char* pDir)
{
  size_t i = 0;
  while (i < sizeof DIRS / sizeof DIRS[0] && strcmp(DIRS[i], pDir)) i++;
  return i;
}

// The index of the store directory at the end of a real path.
static size_t s_dirIndexOfPath(const std::string& path) { return s_dirIndex(path.c_str() + path.rfind('/') + 1); }

// The file holds exactly these bytes (a byte more is read to see that it ends there).
static BOOLEAN s_holds(const std::string& path, const U8* p, size_t len)
{
  return s_readAt(AT_FDCWD, path.c_str(), s_compareImage, len + 1, nullptr) == (long)len && !memcmp(s_compareImage, p, len);
}

static bool s_isRegular(int dirFd, const dirent* e)
{
  struct stat st;
  if (e->d_type != DT_UNKNOWN) return e->d_type == DT_REG;
  return fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Removes the entries of dir and dir itself: its regular files by name in it once the
// directory is guarded, anything else through the guard of its own path.
static void s_removeDir(const std::string& dir)
{
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const bool may = HP_bMayWrite(dir.c_str());
  while (const dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    if (!s_isRegular(dirfd(d), e))
      H_SAFEFILE_vUnlink((dir + "/" + e->d_name).c_str());
    else if (may && H_SAFEFILE_bSpend(1))
      unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
  if (may && H_SAFEFILE_bSpend(1)) rmdir(dir.c_str());
}

static bool s_bit(const std::vector<bool>& v, U32 n) { return n < v.size() && v[n]; }
static void s_setBit(std::vector<bool>& v, U32 n)
{
  if (n >= v.size()) v.resize(n + 1);
  v[n] = true;
}

// The index an object file's name gives ("17"), -1 for any other name.
static long s_indexOf(const char* name)
{
  char* end = nullptr;
  const unsigned long v = strtoul(name, &end, 10);
  const bool digits = name[0] >= '0' && name[0] <= '9' && !*end && (name[0] != '0' || !name[1]);
  return digits && v <= 0xFFFF ? (long)v : -1;
}

// A bulk's first save in a directory lists it: an index not there has no file to compare with.
static bool s_mayExist(size_t i, U32 u32Index)
{
  if (i >= N_SWAPPED) return true;
  if (!(s_listedDirs & 1u << i)) {
    s_listedDirs |= 1u << i;
    s_listed[i].clear();
    if (DIR* d = opendir(s_dir(DIRS[i]).c_str())) {
      while (const dirent* e = readdir(d))
        if (const long n = s_indexOf(e->d_name); n >= 0) s_setBit(s_listed[i], (U32)n);
      closedir(d);
    }
  }
  return s_bit(s_listed[i], u32Index);
}

static void s_keep(size_t i, U32 u32Index, bool bKept)
{
  if (i >= N_SWAPPED || s_bit(s_kept[i], u32Index) == bKept) return;
  if (bKept) s_setBit(s_kept[i], u32Index);
  else s_kept[i][u32Index] = false;
  s_keptCount[i] += bKept ? 1 : (size_t)-1;
}

static void s_forgetBulkDirs(void)
{
  for (size_t i = 0; i < N_SWAPPED; i++) s_listed[i].clear(), s_kept[i].clear(), s_keptCount[i] = 0;
  s_listedDirs = 0;
}

// A directory the host guard lets the store write in, opened for the *at calls; -1 otherwise.
static int s_openDir(const std::string& dir)
{
  if (!HP_bMayWrite(dir.c_str())) return -1;
  return open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A file of that directory made under the given name and written unsynced; FALSE (and none
// left) when it could not be. A link in its place is not followed.
static BOOLEAN s_writeAt(int dirFd, const char* name, const U8* p, size_t len)
{
  if (!H_SAFEFILE_bSpend(1)) return FALSE;
  const int fd = openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, H_SAFEFILE_FILE_MODE);
  if (fd < 0) return FALSE;
  const BOOLEAN ok = H_SAFEFILE_bWriteAll(fd, p, len);
  close(fd);
  if (!ok && !H_SAFEFILE_bPowerIsCut()) unlinkat(dirFd, name, 0);
  return ok;
}

static BOOLEAN s_writeNew(const std::string& path, const U8* p, size_t len)
{
  const size_t slash = path.rfind('/');
  const int dirFd = s_openDir(path.substr(0, slash));
  if (dirFd < 0) return FALSE;
  const BOOLEAN ok = s_writeAt(dirFd, s_newFile(path.substr(slash + 1)).c_str(), p, len);
  close(dirFd);
  return ok;
}

static U32 s_bulkDirs;  // bit i: the bulk renamed or removed something in DIRS[i]

static void s_touch(const char* pDir)
{
  const size_t i = s_dirIndex(pDir);
  if (i < sizeof DIRS / sizeof DIRS[0]) s_bulkDirs |= 1u << i;
}

static void s_bulkSave(const char* pDir, U32 u32Index, const std::string& path, const U8* p, size_t len)
{
  s_deletes.erase(path);  // saved again after a delete: it stands
  auto at = s_pending.find(path);
  const size_t i = s_dirIndex(pDir);
  const bool bSame = at == s_pending.end() && s_mayExist(i, u32Index) && s_holds(path, p, len);
  s_keep(i, u32Index, bSame);
  if (bSame) return;
  s_touch(pDir);
  if (len <= BULK_HELD) {
    s_pending[path].assign(p, p + len);
  } else if (s_writeNew(path, p, len)) {
    s_pending[path].clear();
  } else {
    if (at != s_pending.end()) s_pending.erase(at);  // its earlier new file is gone
    s_bBulkFailed = TRUE;
  }
}

static void s_syncFileSystem(void)
{
  if (!H_SAFEFILE_bSpend(1)) return;
  const int fd = open(L_UTILS_cpGetPathnamePtr(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  syncfs(fd);
  close(fd);
}

static BOOLEAN s_renameBetween(int fromDir, const char* fromName, int toDir, const char* toName)
{
  return H_SAFEFILE_bSpend(1) && renameat(fromDir, fromName, toDir, toName) == 0;
}

enum Saved { NOT_SAVED, REPLACED, KEPT };

// What the bulk does with a name of dir: replaces it (a held or written object, or the new
// file of a written one), keeps it (saved unchanged), or nothing.
static Saved s_saved(size_t i, const std::string& dir, const char* name)
{
  std::string path = dir + "/" + name;
  if (s_pending.count(path) || s_deletes.count(path)) return REPLACED;  // a deleted one is not carried over
  if (const long n = s_indexOf(name); n >= 0 && s_bit(s_kept[i], (U32)n)) return KEPT;
  if (!H_SAFEFILE_bIsNewFileName(name)) return NOT_SAVED;
  path.resize(path.size() - strlen(".new"));
  const auto at = s_pending.find(path);
  return at != s_pending.end() && at->second.empty() ? REPLACED : NOT_SAVED;
}

// dir (a directory, not a link) holds only regular files the bulk saved, and no more of them
// unchanged than replaced: a swap links each unchanged one, where a rename of the few
// replaced ones would cost less.
static bool s_bulkReplacesAll(size_t i, const std::string& dir)
{
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    if (fd >= 0) close(fd);
    return false;
  }
  bool all = true;
  size_t counts[3] = {};
  for (const dirent* e; all && (e = readdir(d));) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    const Saved saved = s_isRegular(fd, e) ? s_saved(i, dir, e->d_name) : NOT_SAVED;
    counts[saved]++;
    all = saved != NOT_SAVED;
  }
  closedir(d);
  return all && counts[KEPT] <= counts[REPLACED];
}

static size_t s_pendingIn(const std::string& dir)
{
  const std::string prefix = dir + "/";
  size_t n = 0;
  for (auto at = s_pending.lower_bound(prefix); at != s_pending.end() && !at->first.compare(0, prefix.size(), prefix); ++at) n++;
  return n;
}

// "<dir>.new" made empty and opened when the bulk may swap dir; -1 otherwise.
static int s_openSwapDir(const std::string& dir)
{
  const size_t i = s_dirIndexOfPath(dir);
  if (i >= N_SWAPPED || s_keptCount[i] > s_pendingIn(dir) || !s_bulkReplacesAll(i, dir)) return -1;
  const std::string fresh = s_swapNew(dir);
  s_removeDir(fresh);  // left by a bulk the power cut short
  s_removeDir(s_swapOld(dir));
  if (!HP_bMayWrite(fresh.c_str()) || !H_SAFEFILE_bSpend(1) || mkdir(fresh.c_str(), H_SAFEFILE_DIR_MODE) != 0) return -1;
  return open(fresh.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The old directory set aside and the new one put in its place; FALSE (the old one in place,
// unless the power is gone) when either rename fails.
static bool s_swapIn(const std::string& dir)
{
  const std::string fresh = s_swapNew(dir), old = s_swapOld(dir);
  if (!H_SAFEFILE_bRename(dir.c_str(), old.c_str())) return false;
  if (H_SAFEFILE_bRename(fresh.c_str(), dir.c_str())) return true;
  H_SAFEFILE_bRename(old.c_str(), dir.c_str());  // failing that, the next start takes the new one
  return false;
}

// The held images of the files in place kept for the reload's scan (a written track's is not held).
static void s_keepWritten(const std::vector<std::string>& placed)
{
  for (const std::string& path : placed) {
    auto node = s_pending.extract(path);
    if (node && !node.mapped().empty()) s_written.insert(std::move(node));
  }
}

namespace {
// One directory of a bulk's end: opened (and guarded) once for all its files.
struct BulkDir {
  std::string path;
  int fd, swapFd;                  // swapFd: "<path>.new" when the directory is swapped, else -1
  bool whole;                      // every new file of a swapped directory was made
  std::vector<std::string> ready;  // names whose new file is complete
};
}  // namespace

// The new file of one held or written object made: in the swap directory under its own name,
// else beside its name.
static void s_makeNew(BulkDir& d, const std::string& name, const std::vector<U8>& image)
{
  bool ok = d.fd >= 0;
  if (ok && d.swapFd >= 0)
    ok = image.empty() ? s_renameBetween(d.fd, s_newFile(name).c_str(), d.swapFd, name.c_str())
                       : s_writeAt(d.swapFd, name.c_str(), image.data(), image.size());
  else if (ok && !image.empty())
    ok = s_writeAt(d.fd, s_newFile(name).c_str(), image.data(), image.size());
  if (ok) d.ready.push_back(name);
  d.whole = d.whole && ok;
}

// The files of dir the bulk saved unchanged linked into the swap directory.
static void s_linkKept(BulkDir& d)
{
  const std::vector<bool>& kept = s_kept[s_dirIndexOfPath(d.path)];
  for (U32 n = 0; d.whole && n < kept.size(); n++) {
    if (!kept[n]) continue;
    const std::string name = std::to_string(n);
    d.whole = H_SAFEFILE_bSpend(1) && linkat(d.fd, name.c_str(), d.swapFd, name.c_str(), 0) == 0;
  }
}

// The complete new files put in place: the swap, or each renamed over its name. The paths
// in place are added to *pPlaced; *pbAll is cleared when one could not be put in place.
static bool s_putInPlace(BulkDir& d, std::vector<std::string>* pPlaced, bool* pbAll)
{
  const bool swapped = d.swapFd >= 0 && d.whole && s_swapIn(d.path);
  for (const std::string& name : d.ready) {
    const bool ok = swapped || (d.swapFd >= 0 ? s_renameBetween(d.swapFd, name.c_str(), d.fd, name.c_str())
                                              : H_SAFEFILE_bRenameAt(d.fd, s_newFile(name).c_str(), name.c_str()));
    if (ok) pPlaced->push_back(d.path + "/" + name);
    *pbAll = *pbAll && ok;
  }
  if (d.swapFd >= 0) close(d.swapFd);
  if (d.fd >= 0) close(d.fd);
  if (d.swapFd >= 0 && !swapped) s_removeDir(s_swapNew(d.path));
  return swapped;
}

// A bulk whose new files are not all made (a full medium, a refused directory) puts none in
// place: every object stays the old one, and no link of a group can name an object left
// unsaved (the start-up would collect what nothing links, or lose what a torn chain of bodies
// no longer reaches). The new files it made go.
static void s_abandon(std::vector<BulkDir>& dirs)
{
  const int error = errno;  // of the write, link or directory that failed last
  for (BulkDir& d : dirs) {
    if (d.swapFd >= 0) close(d.swapFd), s_removeDir(s_swapNew(d.path));
    if (d.fd < 0) continue;
    for (const std::string& name : d.ready) unlinkat(d.fd, s_newFile(name).c_str(), 0);
    close(d.fd);
  }
  for (const auto& [path, image] : s_pending)
    if (image.empty()) H_SAFEFILE_vUnlink(s_newFile(path).c_str());  // a track written during the bulk
  if (s_bAbandoned)
    log_me("[%d]%s: %u saves abandoned; the store keeps its files as they were", __LINE__, __func__, (unsigned)s_pending.size());
  else
    log_me("[%d]%s: %u saves could not all be written (%s); the store keeps its files as they were", __LINE__, __func__,
           (unsigned)s_pending.size(), strerror(error));
  s_pending.clear();
  s_deletes.clear();
  s_forgetBulkDirs();
  s_bulkDirs = 0;
}

// ---- The switch's journal ----
// A text file beside the store's directories, one step a line: "S wpts" (the complete
// "wpts.new" takes the directory's place), "R wpts/17" ("wpts/17.new" renamed over
// "wpts/17"), "D routes/3" (removed); the last line "end". Written whole (new file, sync,
// rename) after the sync of the new files, so that a journal found at start is complete and
// every new file it names is on the medium.
static const char JOURNAL_HEAD[] = "nav-switch 1";
static std::string s_journalPath(void) { return std::string(L_UTILS_cpGetPathnamePtr()) + "/nav_switch.journal"; }
static std::string s_relative(const std::string& path) { return path.substr(strlen(L_UTILS_cpGetPathnamePtr()) + 1); }

static bool s_writeJournal(const std::vector<BulkDir>& dirs)
{
  std::string text = std::string(JOURNAL_HEAD) + "\n";
  for (const BulkDir& d : dirs) {
    if (d.swapFd >= 0) text += "S " + s_relative(d.path) + "\n";
    else
      for (const std::string& name : d.ready) text += "R " + s_relative(d.path) + "/" + name + "\n";
  }
  for (const std::string& path : s_deletes) text += "D " + s_relative(path) + "\n";
  text += "end\n";
  return H_SAFEFILE_bReplace(s_journalPath().c_str(), (const U8*)text.data(), text.size(), TRUE);
}

static void s_dropJournal(void)
{
  H_SAFEFILE_vUnlink(s_journalPath().c_str());
  H_SAFEFILE_vSyncDir(L_UTILS_cpGetPathnamePtr());
}

// A journal line's store path ("wpts" or "wpts/17"): a directory of the bulk's and an
// object's name in it, nothing else (no other file is ever touched by a damaged journal).
static bool s_journalPathIsStore(const std::string& rel, bool bDir)
{
  const size_t slash = rel.find('/');
  const std::string dir = rel.substr(0, slash);
  if (s_dirIndex(dir.c_str()) >= N_SWAPPED) return false;
  return bDir ? slash == std::string::npos : slash != std::string::npos && s_indexOf(rel.c_str() + slash + 1) >= 0;
}

// The object files of a swap directory renamed into the directory.
static void s_moveEach(const std::string& fresh, const std::string& dir)
{
  const int toFd = s_openDir(dir);
  DIR* d = toFd >= 0 ? opendir(fresh.c_str()) : nullptr;
  while (const dirent* e = d ? readdir(d) : nullptr)
    if (s_indexOf(e->d_name) >= 0 && s_isRegular(dirfd(d), e)) s_renameBetween(dirfd(d), e->d_name, toFd, e->d_name);
  if (d) closedir(d);
  if (toFd >= 0) close(toFd);
}

// One step of a journal, done again at start: each is harmless when already done.
static void s_redoStep(char op, const std::string& rel, U32* pDirs)
{
  const std::string path = std::string(L_UTILS_cpGetPathnamePtr()) + "/" + rel;
  struct stat st;
  if (op == 'S') {
    const std::string fresh = s_swapNew(path), old = s_swapOld(path);
    if (lstat(fresh.c_str(), &st) != 0) return;  // swapped already
    const bool aside = lstat(path.c_str(), &st) != 0 || H_SAFEFILE_bRename(path.c_str(), old.c_str());
    if (aside && H_SAFEFILE_bRename(fresh.c_str(), path.c_str())) return;
    if (aside) H_SAFEFILE_bRename(old.c_str(), path.c_str());
    s_moveEach(fresh, path);  // the swap could not be made: its files go one by one, as the bulk did
    return;
  }
  *pDirs |= 1u << s_dirIndex(rel.substr(0, rel.find('/')).c_str());
  if (op == 'R' && lstat(s_newFile(path).c_str(), &st) == 0) H_SAFEFILE_bRename(s_newFile(path).c_str(), path.c_str());
  if (op == 'D') H_SAFEFILE_vUnlink(path.c_str());
}

// A switch the power cut short carried through; a journal without its end line is ignored
// (then the switch had not begun: the new files go as unfinished ones).
static void s_finishSwitch(void)
{
  FILE* f = fopen(s_journalPath().c_str(), "r");
  if (!f) return;
  std::vector<std::pair<char, std::string>> steps;
  char line[64];
  bool head = false, end = false;
  while (!end && fgets(line, sizeof line, f)) {
    line[strcspn(line, "\n")] = '\0';
    if (!head) head = !strcmp(line, JOURNAL_HEAD);
    else if (!strcmp(line, "end")) end = true;
    else if ((line[0] == 'S' || line[0] == 'R' || line[0] == 'D') && line[1] == ' ' &&
             s_journalPathIsStore(line + 2, line[0] == 'S'))
      steps.emplace_back(line[0], line + 2);
  }
  fclose(f);
  U32 dirs = 0;
  if (head && end) {
    log_me("[%d]%s: a switch of %u steps the power cut short is carried through", __LINE__, __func__, (unsigned)steps.size());
    for (const auto& [op, rel] : steps) s_redoStep(op, rel, &dirs);
    H_SAFEFILE_vSyncDir(L_UTILS_cpGetPathnamePtr());
    for (size_t i = 0; i < N_SWAPPED; i++)
      if (dirs & 1u << i) H_SAFEFILE_vSyncDir(s_dir(DIRS[i]).c_str());
  }
  s_dropJournal();
}

static void s_endBulk(void)
{
  std::vector<BulkDir> dirs;  // the held paths are sorted, so each directory's names follow each other
  bool any = false, whole = !s_bBulkFailed;
  s_bBulkFailed = FALSE;
  for (auto at = s_pending.begin(); whole && at != s_pending.end(); ++at) {
    const std::string& path = at->first;
    const size_t slash = path.rfind('/');
    if (dirs.empty() || path.compare(0, slash, dirs.back().path) != 0) {
      const std::string dir = path.substr(0, slash);
      const int fd = s_openDir(dir);
      dirs.push_back(BulkDir{dir, fd, fd >= 0 ? s_openSwapDir(dir) : -1, true, {}});
    }
    s_makeNew(dirs.back(), path.substr(slash + 1), at->second);
    whole = dirs.back().whole;
    any = any || !dirs.back().ready.empty();
  }
  for (BulkDir& d : dirs)
    if (whole && d.swapFd >= 0) s_linkKept(d), whole = d.whole;
  s_bLastBulkStored = whole ? TRUE : FALSE;
  if (!whole) return s_abandon(dirs);
  if (any) s_syncFileSystem();
  const bool journal = any || !s_deletes.empty();
  if (journal && !s_writeJournal(dirs)) {
    s_bLastBulkStored = FALSE;
    return s_abandon(dirs);
  }
  std::vector<std::string> swapped, placed;
  bool all = true;
  for (BulkDir& d : dirs)
    if (s_putInPlace(d, &placed, &all)) swapped.push_back(d.path);
  if (!all) {  // a rename failed after the sync (rare): the caller is told, and nothing more is deleted
    log_me("[%d]%s: not every save could be put in place", __LINE__, __func__);
    s_bLastBulkStored = FALSE;
    s_deletes.clear();
  }
  if (s_bKeepWritten) s_keepWritten(placed);
  s_pending.clear();
  s_forgetBulkDirs();
  if (!swapped.empty()) H_SAFEFILE_vSyncDir(L_UTILS_cpGetPathnamePtr());  // the swaps, before the old files go
  for (const std::string& dir : swapped) {
    s_removeDir(s_swapOld(dir));
    s_bulkDirs &= ~(1u << s_dirIndexOfPath(dir));  // its entries came with the sync
  }
  for (const std::string& path : s_deletes) H_SAFEFILE_vUnlink(path.c_str());  // none left in a swapped one
  s_deletes.clear();
  for (size_t i = 0; i < sizeof DIRS / sizeof DIRS[0]; i++)
    if (s_bulkDirs & 1u << i) H_SAFEFILE_vSyncDir(s_dir(DIRS[i]).c_str());  // the renames and removals
  s_bulkDirs = 0;
  if (journal) s_dropJournal();  // a rename that failed is not tried again over a later save
}

// The file a track load reads: during a bulk a track saved in it is read from its new file.
static std::string s_current(const std::string& path)
{
  if (s_deletes.count(path)) return std::string();  // deleted: no file
  const auto at = s_pending.find(path);
  return at != s_pending.end() && at->second.empty() ? s_newFile(path) : path;
}

// FALSE when the record could not be stored (its index is past the kind's, or the medium would
// not take the file); TRUE when it is stored, holds already, waits in a bulk, or the unit keeps
// no changes (point of sale).
static BOOLEAN s_save(const Kind& k, U32 u32Index, BOOLEAN bOverridePointOfSale, void (*pfnImage)(const void*, U8*),
                      const void* pRecord)
{
  s_written.clear();
  if (u32Index > k.u32Limit) return FALSE;
  if (!s_bMayChange(bOverridePointOfSale)) return TRUE;
  L_BYTES_vPut32LE(s_saveImage, NAV_FILE_MARK);
  s_saveImage[4] = k.u8Type;
  s_saveImage[5] = k.u8Version;
  L_BYTES_vPut16LE(s_saveImage + 6, u32Index);
  pfnImage(pRecord, s_saveImage + NAV_FILE_HEADER);
  const std::string path = s_file(k.pDir, u32Index);
  const size_t len = NAV_FILE_HEADER + k.record;
  if (s_bBulk) {
    s_bulkSave(k.pDir, u32Index, path, s_saveImage, len);
    return TRUE;
  }
  return s_holds(path, s_saveImage, len) || H_SAFEFILE_bReplace(path.c_str(), s_saveImage, len, FALSE);
}

static void s_delete(const Kind& k, U32 u32Index, BOOLEAN bOverridePointOfSale)
{
  s_written.clear();
  if (!s_bMayChange(bOverridePointOfSale)) return;
  const std::string path = s_file(k.pDir, u32Index);
  auto at = s_pending.find(path);
  if (at != s_pending.end()) {
    if (at->second.empty()) H_SAFEFILE_vUnlink(s_newFile(path).c_str());
    s_pending.erase(at);
  }
  s_keep(s_dirIndex(k.pDir), u32Index, false);
  if (s_bBulk) {
    s_deletes.insert(path);
    s_touch(k.pDir);
    return;
  }
  H_SAFEFILE_vUnlink(path.c_str());
  H_SAFEFILE_vSyncDir(s_dir(k.pDir).c_str());
}

BOOLEAN T_NAV_NVRAM_bSaveWaypoint(const WAYPOINT* pWaypoint, U32 u32Index, BOOLEAN bOverridePointOfSale)
{
  return s_save(WPTS, u32Index, bOverridePointOfSale,
                [](const void* r, U8* p) { T_NAV_TWR_vWaypointToImage((const WAYPOINT*)r, p); }, pWaypoint);
}
void T_NAV_NVRAM_vSaveWaypoint(const WAYPOINT* pWaypoint, U32 u32Index, BOOLEAN bOverridePointOfSale)
{
  T_NAV_NVRAM_bSaveWaypoint(pWaypoint, u32Index, bOverridePointOfSale);
}
void T_NAV_NVRAM_vSaveRoute(const ROUTE* pRoute, U32 u32Index, BOOLEAN bOverridePointOfSale)
{
  s_save(ROUTES, u32Index, bOverridePointOfSale, [](const void* r, U8* p) { T_NAV_TWR_vRouteToImage((const ROUTE*)r, p); },
         pRoute);
}
void T_NAV_NVRAM_vSaveTrack(const TRACK* pTrack, U32 u32Index, BOOLEAN bOverridePointOfSale)
{
  s_save(TRACKS, u32Index, bOverridePointOfSale, [](const void* r, U8* p) { T_NAV_TWR_vTrackToImage((const TRACK*)r, p); },
         pTrack);
}
void T_NAV_NVRAM_vSaveTrailix(const TRAILIX* pTrailix, U32 u32Index, BOOLEAN bOverridePointOfSale)
{
  s_save(TRAILIXS, u32Index, bOverridePointOfSale,
         [](const void* r, U8* p) { T_NAV_TWR_vTrailixToImage((const TRAILIX*)r, p); }, pTrailix);
}
void T_NAV_NVRAM_vDeleteWaypoint(U32 u32Index, BOOLEAN bOverride) { s_delete(WPTS, u32Index, bOverride); }
void T_NAV_NVRAM_vDeleteRoute(U32 u32Index, BOOLEAN bOverride) { s_delete(ROUTES, u32Index, bOverride); }
void T_NAV_NVRAM_vDeleteTrack(U32 u32Index, BOOLEAN bOverride) { s_delete(TRACKS, u32Index, bOverride); }
void T_NAV_NVRAM_vDeleteTrailix(U32 u32Index, BOOLEAN bOverride) { s_delete(TRAILIXS, u32Index, bOverride); }

void T_NAV_NVRAM_vSetBulkSave(BOOLEAN bBulk)
{
  const BOOLEAN bWas = s_bBulk;
  s_bBulk = bBulk ? TRUE : FALSE;
  s_written.clear();
  if (bWas && !s_bBulk) s_endBulk();
}

BOOLEAN T_NAV_NVRAM_bBulkSave(void) { return s_bBulk; }
BOOLEAN T_NAV_NVRAM_bLastBulkStored(void) { return s_bLastBulkStored; }

// ---- The unfinished import's mark ----
static std::string s_importMarkPath(void) { return std::string(L_UTILS_cpGetPathnamePtr()) + "/nav_import.unfinished"; }

BOOLEAN T_NAV_NVRAM_bSetImportUnfinished(BOOLEAN bUnfinished)
{
  const std::string path = s_importMarkPath();
  if (!bUnfinished) {
    if (!T_NAV_NVRAM_bImportUnfinished()) return TRUE;
    H_SAFEFILE_vUnlink(path.c_str());
    H_SAFEFILE_vSyncDir(L_UTILS_cpGetPathnamePtr());
    return !T_NAV_NVRAM_bImportUnfinished();
  }
  static const U8 MARK[] = "import\n";
  return H_SAFEFILE_bReplace(path.c_str(), MARK, sizeof MARK - 1, TRUE);
}

BOOLEAN T_NAV_NVRAM_bImportUnfinished(void)
{
  struct stat st;
  return lstat(s_importMarkPath().c_str(), &st) == 0 ? TRUE : FALSE;
}

// ---- Room on the medium ----
// The store fills the medium no further than leaves the rest of the unit room to write: the
// settings are written whole beside the old files at every stop (about 200 kB), the current
// track grows, and on the host the status answers and the screen image share the medium.
enum { ROOM_KEPT = 1024 * 1024, FILES_KEPT = 64 };

// Bytes a file of len bytes takes on a medium of that block size.
static U64 s_blocks(U64 len, U64 block) { return (len / block + (len % block != 0 || len == 0)) * block; }

BOOLEAN T_NAV_NVRAM_bHasRoom(U32 u32Files, U32 u32BytesEach)
{
  struct statvfs v;
  if (statvfs(L_UTILS_cpGetPathnamePtr(), &v) != 0) return TRUE;  // the medium does not say: the saves will
  const U64 block = v.f_frsize ? v.f_frsize : 4096;
  const U64 held = s_pending.size();  // each waits in memory and takes a file, its image at most BULK_HELD
  const U64 need = (held * s_blocks(BULK_HELD, block) + u32Files * s_blocks(NAV_FILE_HEADER + (U64)u32BytesEach, block)) +
                   ROOM_KEPT;
  const bool bInodes = v.f_files == 0 || (U64)v.f_favail >= held + u32Files + FILES_KEPT;
  return bInodes && (U64)v.f_bavail * block >= need ? TRUE : FALSE;
}

void T_NAV_NVRAM_vAbandonBulk(void)
{
  if (!s_bBulk) return;
  s_bBulkFailed = s_bAbandoned = TRUE;
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  s_bAbandoned = FALSE;
}

void T_NAV_NVRAM_vEndBulkForReload(void)
{
  s_bKeepWritten = TRUE;
  T_NAV_NVRAM_vSetBulkSave(FALSE);
  s_bKeepWritten = FALSE;
}

// ---- Directories ----
// A swap the power cut short: a missing directory means it stopped between its renames, after
// the sync, so the complete new directory takes the name (or, without one, the old); any other
// new directory is unfinished and goes, and so does a set-aside old one.
static void s_finishSwap(const std::string& dir)
{
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0 && !H_SAFEFILE_bRename(s_swapNew(dir).c_str(), dir.c_str()))
    H_SAFEFILE_bRename(s_swapOld(dir).c_str(), dir.c_str());
  s_removeDir(s_swapNew(dir));
  s_removeDir(s_swapOld(dir));
}

void T_NAV_NVRAM_vInit(void)
{
  const std::string base = L_UTILS_cpGetPathnamePtr();
  if (HP_bMayWrite(base.c_str())) mkdir(base.c_str(), H_SAFEFILE_DIR_MODE);
  s_finishSwitch();
  for (const char* pDir : DIRS) {
    const std::string dir = s_dir(pDir);
    if (s_dirIndex(pDir) < N_SWAPPED) s_finishSwap(dir);
    DIR* d = opendir(dir.c_str());
    if (d) {
      closedir(d);
      continue;
    }
    if (HP_bMayWrite(dir.c_str()) && H_SAFEFILE_bSpend(1)) mkdir(dir.c_str(), H_SAFEFILE_DIR_MODE);
  }
}

void T_NAV_NVRAM_vErase(void)
{
  s_pending.clear();  // nothing a bulk held comes back after the erase
  s_deletes.clear();
  s_bBulkFailed = FALSE;
  s_written.clear();
  s_forgetBulkDirs();
  H_SAFEFILE_vUnlink(s_journalPath().c_str());  // no start carries an erased store's switch through
  H_SAFEFILE_vUnlink(s_importMarkPath().c_str());
  for (const char* pDir : DIRS) {
    s_removeDir(s_swapNew(s_dir(pDir)));  // first: a start must not take a new directory for the erased one
    s_removeDir(s_swapOld(s_dir(pDir)));
    s_removeDir(s_dir(pDir));
  }
  H_SAFEFILE_vSyncDir(L_UTILS_cpGetPathnamePtr());
  s_currentTrackOffset = 0;
}

// ---- Loading ----
// Reads up to max bytes of a file (a name in an open directory, or a path with AT_FDCWD): the
// count, -1 when it cannot be opened; *pSize its length (when asked).
static long s_readAt(int dirFd, const char* name, U8* p, size_t max, long* pSize)
{
  const int fd = openat(dirFd, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (pSize) *pSize = fstat(fd, &st) == 0 ? (long)st.st_size : 0;
  size_t got = 0;
  while (got < max) {
    const ssize_t n = read(fd, p + got, max - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  return (long)got;
}

// A file of a scan read into s_loadImage, or taken from the image the bulk just wrote to it.
static long s_readScanned(int dirFd, const std::string& path, const char* name, size_t max, long* pSize)
{
  const auto at = s_written.empty() ? s_written.end() : s_written.find(path);
  if (at == s_written.end()) return s_readAt(dirFd, name, s_loadImage, max, pSize);
  const size_t got = at->second.size() < max ? at->second.size() : max;
  memcpy(s_loadImage, at->second.data(), got);
  if (pSize) *pSize = (long)at->second.size();
  return (long)got;
}

static void s_drop(const std::string& path, const char* pWhy)
{
  log_me("[%d]%s: %s %s, removed", __LINE__, "T_NAV_NVRAM_vScanData", path.c_str(), pWhy);
  H_SAFEFILE_vUnlink(path.c_str());
}

typedef void (*LOAD_FN)(void* pTable, U32 u32Index, U8 u8Version, const U8* pRecord, S32* ps32Out);

// One file of a directory: the record goes to the slot its header names.
static void s_scanFile(const Kind& k, int dirFd, const std::string& dir, const char* name, void* pTable, S32* ps32Out,
                       LOAD_FN pfnLoad)
{
  const bool track = k.u8Type == NAV_FILE_TRACK;  // only its header is read: its length is asked
  const size_t want = NAV_FILE_HEADER + (track ? (size_t)NAV_TRACK_HEADER_IMAGE : k.record);
  const std::string path = dir + "/" + name;
  long size = 0;
  const long got = s_readScanned(dirFd, path, name, want, track ? &size : nullptr);
  if (!track) size = got;
  if (got < 0) return;
  if (got < NAV_FILE_HEADER) return s_drop(path, "has no header");
  if (L_BYTES_u32GetLE(s_loadImage) != NAV_FILE_MARK) return s_drop(path, "has a wrong format mark");
  if (s_loadImage[4] != k.u8Type) return;  // a foreign kind stays in place, unread
  const U32 u32Index = L_BYTES_u16GetLE(s_loadImage + 6);
  if (u32Index > k.u32Limit) return s_drop(path, "has an index out of range");
  if ((size_t)size < NAV_FILE_HEADER + k.record) return s_drop(path, "is short");
  pfnLoad(pTable, u32Index, s_loadImage[5], s_loadImage + NAV_FILE_HEADER, ps32Out);
}

static void s_raise(S32* ps32Out, U32 u32Index)
{
  if (ps32Out && *ps32Out < (S32)u32Index + 1) *ps32Out = (S32)u32Index + 1;
}

static void s_scanData(const Kind& k, void* pTable, S32* ps32Out, LOAD_FN pfnLoad)
{
  const std::string dir = s_dir(k.pDir);
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = readdir(d)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    if (H_SAFEFILE_bIsNewFileName(e->d_name))
      H_SAFEFILE_vUnlink((dir + "/" + e->d_name).c_str());  // a save the power cut short: the old file stands
    else
      s_scanFile(k, dirfd(d), dir, e->d_name, pTable, ps32Out, pfnLoad);
  }
  closedir(d);
}

static void s_loadWaypoint(void* pTable, U32 u32Index, U8 u8Version, const U8* pRecord, S32* ps32Out)
{
  WAYPOINT* w = (WAYPOINT*)pTable + u32Index;
  T_NAV_TWR_vWaypointFromImage(pRecord, w);
  s_raise(ps32Out, u32Index);
  T_NAV_DATA_vFixBadAnchorixIcon((U16)u32Index, u8Version, w);
}

static void s_loadRoute(void* pTable, U32 u32Index, U8, const U8* pRecord, S32*)
{
  ROUTE* r = (ROUTE*)pTable + u32Index;
  T_NAV_TWR_vRouteFromImage(pRecord, r);
  if (r->nCount > NAV_ROUTE_POINTS) r->nCount = NAV_ROUTE_POINTS;
}

// Keeps a track's counts inside its ring.
static void s_boundTrack(TRACK_HEADER* h)
{
  if (h->u16Count > MAX_TRACK_POINTS) h->u16Count = MAX_TRACK_POINTS;
  h->u16FirstDelta = (U16)(h->u16FirstDelta % NAV_TRACK_DELTAS);
}

static void s_loadTrackHeader(void* pTable, U32 u32Index, U8, const U8* pRecord, S32*)
{
  TRACK_HEADER* h = (TRACK_HEADER*)pTable + u32Index;
  T_NAV_TWR_vTrackHeaderFromImage(pRecord, h);
  s_boundTrack(h);
}

static void s_loadTrailix(void* pTable, U32 u32Index, U8, const U8* pRecord, S32* ps32Out)
{
  TRAILIX* t = (TRAILIX*)pTable + u32Index;
  T_NAV_TWR_vTrailixFromImage(pRecord, t);
  if (t->tHeader.nCount > NAV_TRAILIX_POINTS) t->tHeader.nCount = NAV_TRAILIX_POINTS;
  s_raise(ps32Out, u32Index);
}

void T_NAV_NVRAM_vScan(TRACK_HEADER* pTrackHeaders, WAYPOINT* pWaypoints, S32* pnMaxUsedWaypointIndex, ROUTE* pRoutes)
{
  s_scanData(WPTS, pWaypoints, pnMaxUsedWaypointIndex, s_loadWaypoint);
  s_scanData(ROUTES, pRoutes, nullptr, s_loadRoute);
  s_scanData(TRACKS, pTrackHeaders, nullptr, s_loadTrackHeader);
  s_written.clear();
}

void T_NAV_NVRAM_vScanTrailix(TRAILIX* pTrailixs, S32* pnMaxUsedTrailixIndex)
{
  s_scanData(TRAILIXS, pTrailixs, pnMaxUsedTrailixIndex, s_loadTrailix);
}

TRACK* T_NAV_NVRAM_pLoadTrack(S32 nIndex)
{
  L_MUTEX_LockWait(RES_STATIC_TRACK);
  const long got = nIndex >= 0 ? s_readAt(AT_FDCWD, s_current(s_file(TRACKS.pDir, (U32)nIndex)).c_str(), s_loadImage,
                                          sizeof s_loadImage, nullptr)
                               : -1;
  if (got == (long)sizeof s_loadImage) {
    T_NAV_TWR_vTrackFromImage(s_loadImage + NAV_FILE_HEADER, &s_sTrack);
    s_boundTrack(&s_sTrack.tHeader);
  } else {
    U_NAV_vClearTrack(&s_sTrack.tHeader);  // missing or short: an empty track
  }
  return &s_sTrack;
}

void T_NAV_NVRAM_vReleaseTrack(void) { L_MUTEX_Unlock(RES_STATIC_TRACK); }

// ---- Current track ----
static S32 s_wrapX(S64 x) { return (S32)(x > X_LIMIT ? x - X_WORLD : x < -X_LIMIT ? x + X_WORLD : x); }
static S32 s_clampY(S64 y) { return (S32)(y > Y_LIMIT ? Y_LIMIT : y < -Y_LIMIT ? -Y_LIMIT : y); }
static U16 s_ring(U32 i) { return (U16)(i % NAV_TRACK_DELTAS); }

static U8* s_putDelta(U8* p, S32 x, S32 y, U32 u32Depth)
{
  L_BYTES_vPut16LE(p, (U32)x), L_BYTES_vPut16LE(p + 2, (U32)y), L_BYTES_vPut16LE(p + 4, u32Depth);
  return p + DELTA_RECORD;
}

// The absolute position of the point whose step sits at ring slot p: ptLast less every newer step.
static POINT s_pointAt(const TRACK* t, U16 p, U16 nLast)
{
  POINT pt = t->tHeader.ptLast;
  if (nLast == 0xFFFF) return pt;
  const U32 k = (U32)(nLast + NAV_TRACK_DELTAS - p) % NAV_TRACK_DELTAS;
  for (U32 j = 1; j <= k; j++) {
    U16 s = s_ring(p + j);
    if (j + 2 <= k && U_NAV_bTrackDeltaIsGapPoint(t, s)) {
      j += 2;
      s = s_ring(p + j);
    }
    pt.x = s_wrapX((S64)pt.x - t->aDeltas[s].s16Dx);
    pt.y = s_clampY((S64)pt.y - t->aDeltas[s].s16Dy);
  }
  return pt;
}

// The records of one append: a base (and the gap flag records) for a new file, else the steps.
static size_t s_appendImage(const TRACK* t, U16 n, U16 nLast, BOOLEAN bGap, U8* out)
{
  U8* p = out;
  if (s_currentTrackOffset != 0) {
    for (U32 j = 0; j < (bGap ? 3u : 1u); j++) {
      const TRACK_DELTA& d = t->aDeltas[s_ring(n + j)];
      p = s_putDelta(p, d.s16Dx, d.s16Dy, d.u16Depth);
    }
    return (size_t)(p - out);
  }
  const U16 at = bGap ? s_ring(n + 2u) : n;
  const POINT base = s_pointAt(t, at, nLast);
  const U32 depth = nLast == 0xFFFF ? 0 : t->aDeltas[at].u16Depth;
  L_BYTES_vPut32LE(p, (U32)base.x), L_BYTES_vPut32LE(p + 4, (U32)base.y), L_BYTES_vPut16LE(p + 8, depth);
  p += BASE_RECORD;
  if (bGap) {
    p = s_putDelta(p, 0x7FFF, 0x7FFF, depth);
    p = s_putDelta(p, 0x8000, 0x8000, depth);
    p = s_putDelta(p, 1, 1, depth);
  }
  return (size_t)(p - out);
}

// "track.2" open for appending at s_currentTrackOffset: bytes past it (a torn record, or a
// file the offset does not know) are cut off first.
static int s_openTrack2(void)
{
  const std::string path = s_trackFile(2);
  if (!HP_bMayWrite(path.c_str()) || !H_SAFEFILE_bSpend(1)) return -1;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, H_SAFEFILE_FILE_MODE);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || (st.st_size != s_currentTrackOffset && ftruncate(fd, s_currentTrackOffset) != 0) ||
      lseek(fd, s_currentTrackOffset, SEEK_SET) < 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void T_NAV_NVRAM_vAddCurrentTrackPoint(const TRACK* pTrack, U16 nDeltaIndex, const U16 nLastDeltaIndex, BOOLEAN bGapPoint)
{
  if (s_currentTrackOffset > NAV_CURRENT_TRACK_ROLL) {
    H_SAFEFILE_bRename(s_trackFile(2).c_str(), s_trackFile(1).c_str());  // one step: never two partial files
    H_SAFEFILE_vSyncDir(s_dir("cr_track").c_str());
    s_currentTrackOffset = 0;
  }
  const int fd = s_openTrack2();
  if (fd < 0) return;
  U8 image[BASE_RECORD + 3 * DELTA_RECORD];
  const BOOLEAN bNew = s_currentTrackOffset == 0;
  const size_t len = s_appendImage(pTrack, s_ring(nDeltaIndex), nLastDeltaIndex, bGapPoint, image);
  BOOLEAN ok = H_SAFEFILE_bWriteAll(fd, image, len);
  if (ok && bNew) ok = H_SAFEFILE_bSpend(1) && fsync(fd) == 0;
  close(fd);
  if (bNew && ok) H_SAFEFILE_vSyncDir(s_dir("cr_track").c_str());
  if (ok) s_currentTrackOffset += (S32)len;
}

namespace {
// One record of a current-track file.
struct Rec {
  S32 x, y;
  U16 depth;
};
}  // namespace

static Rec s_rec(const U8* p) { return Rec{(S16)L_BYTES_u16GetLE(p), (S16)L_BYTES_u16GetLE(p + 2), (U16)L_BYTES_u16GetLE(p + 4)}; }
static bool s_is(const Rec& r, S32 v) { return r.x == v && r.y == v; }

static void s_add(TRACK* t, POINT pt, U16 depth, BOOLEAN bGap) { U_NAV_vAddTrackPoint(t, pt, depth, bGap); }

// Replays the records after the base: the byte count of the whole records.
static void s_replay(TRACK* t, const U8* p, long nRecords, POINT pt, U16 baseDepth)
{
  long i = 0;
  BOOLEAN bBaseGap = FALSE;
  if (nRecords >= 3 && s_is(s_rec(p), 0x7FFF) && s_is(s_rec(p + 6), -0x8000) && s_is(s_rec(p + 12), 1)) {
    bBaseGap = TRUE;
    i = 3;
  }
  s_add(t, pt, baseDepth, bBaseGap);
  while (i < nRecords) {
    const Rec r = s_rec(p + DELTA_RECORD * i);
    BOOLEAN bGap = FALSE;
    Rec step = r;
    if (s_is(r, 0x7FFF) && i + 2 < nRecords && s_is(s_rec(p + DELTA_RECORD * (i + 1)), -0x8000)) {
      bGap = TRUE;
      step = s_rec(p + DELTA_RECORD * (i + 2));
      i += 2;
    }
    pt = POINT{s_wrapX((S64)pt.x + step.x), s_clampY((S64)pt.y + step.y)};
    s_add(t, pt, step.depth, bGap);
    i++;
  }
}

static std::vector<U8> s_whole(const std::string& path)
{
  std::vector<U8> bytes;
  long size = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st;
  if (fstat(fd, &st) == 0) size = (long)st.st_size;
  bytes.resize((size_t)size);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  bytes.resize(got);
  return bytes;
}

// Replays one file into the track: its length in whole records, 0 when it holds no base.
static S32 s_scanCurrentTrackFile(TRACK* t, const std::string& path)
{
  const std::vector<U8> b = s_whole(path);
  if (b.size() < BASE_RECORD) return 0;
  const S32 x = (S32)L_BYTES_u32GetLE(b.data()), y = (S32)L_BYTES_u32GetLE(b.data() + 4);
  const bool gapFirst = L_BYTES_u32GetLE(b.data()) == 0x7FFF7FFFu && L_BYTES_u16GetLE(b.data() + 6) == 0x8000 && L_BYTES_u16GetLE(b.data() + 8) == 0x8000;
  if (gapFirst || x < -X_LIMIT || x > X_LIMIT || y < -Y_LIMIT || y > Y_LIMIT) {
    log_me("[%d]%s: %s has no valid base, removed", __LINE__, "T_NAV_NVRAM_vScanCurrentTrackFile", path.c_str());
    H_SAFEFILE_vUnlink(path.c_str());
    return 0;
  }
  const long nRecords = (long)(b.size() - BASE_RECORD) / DELTA_RECORD;
  s_replay(t, b.data() + BASE_RECORD, nRecords, POINT{x, y}, (U16)L_BYTES_u16GetLE(b.data() + 8));
  return (S32)(BASE_RECORD + DELTA_RECORD * nRecords);
}

void T_NAV_NVRAM_vScanCurrentTrack(TRACK* pTrack)
{
  if (!s_bNormalRun()) return;
  U_NAV_vClearTrack(&pTrack->tHeader);
  s_scanCurrentTrackFile(pTrack, s_trackFile(1));
  s_currentTrackOffset = s_scanCurrentTrackFile(pTrack, s_trackFile(2));
}

void T_NAV_NVRAM_vEraseCurrentTrack(void)
{
  if (!s_bNormalRun()) return;
  H_SAFEFILE_vUnlink(s_trackFile(1).c_str());
  H_SAFEFILE_vUnlink(s_trackFile(2).c_str());
  H_SAFEFILE_vSyncDir(s_dir("cr_track").c_str());
  s_currentTrackOffset = 0;
}

void T_NAV_NVRAM_vResetForTest(void) { s_currentTrackOffset = 0; }
