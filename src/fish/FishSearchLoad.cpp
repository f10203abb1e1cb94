// Loading a lake: the package unpacked from the card into the working directory of internal
// storage, and the lake taken up from there (also at start, without the card).
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zlib.h>

#include <string>

#include "FishSearch.h"
#include "h_tick.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "u_utm.h"

namespace {

// Unpacks a lake package into the working directory and builds the engine's state from the files
// there. bLoadLake runs both halves: bUnpackPackage checks the package, replaces the old lake,
// inflates the cell records and writes lakeinfo.txt; vLoadLakeFromInternal then resets the engine
// and lets bTakeUpFromInternal read everything back. The take-up depends on nothing the unpacking
// left in memory, so it also works alone. Both entry points hold the recursive engine lock, which
// matters because vCopyFile borrows the result bitmap as its buffer.
const size_t kMaxDirName = 19;
const char* const kPackageFiles[] = {"grid.txt", "fish.xml", "preview.bmp", "preview.png"};

std::string s_work() { return HP_Path(CFishSearch::pcLakePathOnUnit); }

// A lake directory name names one directory inside its parent and nothing else.
bool s_bSafeName(const char* name)
{
  // The scan stops after 20 characters, so a name of 19 passes, one of 20 or more fails, and null
  // counts as empty.
  const size_t n = name ? strnlen(name, kMaxDirName + 1) : 0;
  // The name is pasted into paths that are created and deleted; a slash, "." or ".." would lead
  // out of the parent directory.
  return n > 0 && n <= kMaxDirName && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

// A real directory (not a link to one).
bool s_bRealDir(const std::string& path)
{
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Opens a real file (not a link) for reading.
FILE* s_openFile(const std::string& path)
{
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  FILE* f = fdopen(fd, "rb");
  // A failed fdopen does not close the descriptor, so it is closed here.
  if (!f) close(fd);
  return f;
}

// Creates or empties a file for writing, but only where HP_bMayWrite agrees; O_NOFOLLOW makes the
// open fail if the last path component is a link. Null tells the caller that nothing was opened.
FILE* s_createFile(const std::string& path)
{
  if (!HP_bMayWrite(path.c_str())) return nullptr;
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "wb");
  if (!f) close(fd);
  return f;
}

// Keeps every column and row of a lake inside the result bitmap, whose size is fixed.
bool s_bGridFits(S64 width, S64 height)
{
  return width >= 1 && width <= VUSK_MAX_COLUMNS && height >= 1 && height <= VUSK_MAX_ROWS;
}

// Bytes the working directory's file system may still take.
U64 s_freeBytes(const std::string& dir)
{
  struct statvfs v;
  // On failure the answer is 0, which as an output limit makes the decoder stop at its first byte.
  if (statvfs(dir.c_str(), &v) != 0) return 0;
  return (U64)v.f_bavail * v.f_frsize;
}

// Asks the file system for the size, so bytes still in the stream's buffer are not counted; a
// writer has to flush first. Returns -1 on failure.
long s_fileSize(FILE* f)
{
  struct stat st;
  return fstat(fileno(f), &st) == 0 ? (long)st.st_size : -1;
}

}  // namespace

// Follows links and accepts directories too; s_openFile is the stricter test when the file is
// really opened.
bool CFishSearch::bIfFileExist(const char* realPath)
{
  struct stat st;
  return stat(realPath, &st) == 0;
}

void CFishSearch::vResetLoadState() { vInitLakeData(); }

// m_u32Width and m_u32Height must be set before this call, as the right and top edges are derived
// from them: 1000 columns of 5 units put the right edge 5000 east of the left one. The geographic
// corners are then converted from the UTM ones in the grid's zone.
void CFishSearch::vSetCornersFromGrid(const CReadGridFile::Lake_Data& grid)
{
  m_s32CellSize = grid.s32CellSize;
  m_bUtmProjection = grid.bUtmProjection;
  m_s32UtmZone = grid.s32UtmZone;
  m_dUtmLeftBottomX = grid.dUtmXCenter;
  m_dUtmLeftBottomY = grid.dUtmYCenter;
  m_dUtmRightTopX = m_dUtmLeftBottomX + (double)m_u32Width * m_s32CellSize;
  m_dUtmRightTopY = m_dUtmLeftBottomY + (double)m_u32Height * m_s32CellSize;
  ConvertUTMtoLatLonDouble(m_dUtmLeftBottomX, m_dUtmLeftBottomY, &m_dLeftBottomLat, &m_dLeftBottomLong, m_s32UtmZone);
  ConvertUTMtoLatLonDouble(m_dUtmRightTopX, m_dUtmRightTopY, &m_dRightTopLat, &m_dRightTopLong, m_s32UtmZone);
}

// Inflates a zlib stream from the current position of source, so the caller has already read past
// the package header. The outer loop feeds input, the inner one drains output. Both files stay
// open and belong to the caller, and on failure the destination may hold part of the data.
int CFishSearch::s32DecodeLakeFile(FILE* source, FILE* destination, U64 maxOutput)
{
  z_stream strm;
  // Zeroed allocator fields make zlib use its default memory functions.
  memset(&strm, 0, sizeof strm);
  int ret = inflateInit(&strm);
  if (ret != Z_OK) return ret;
  U64 totalIn = 0, totalOut = 0;
  do {
    m_LoadingTimeinMs = (int)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - m_LoadingTimeStartinMs);
    strm.avail_in = (uInt)fread(in, 1, sizeof in, source);
    if (ferror(source)) {
      ret = Z_ERRNO;
      break;
    }
    totalIn += strm.avail_in;
    // A header size of 0 would divide by zero, so progress then stays where it is. A file longer
    // than the header says is held at 100.
    if (m_u64CompressedSize)
      m_LoadingPercentage =
          (int)(totalIn * 100 / m_u64CompressedSize > 100 ? 100 : totalIn * 100 / m_u64CompressedSize);
    if (strm.avail_in == 0) {  // the stream did not end
      ret = Z_DATA_ERROR;
      break;
    }
    strm.next_in = in;
    do {
      strm.avail_out = sizeof out;
      strm.next_out = out;
      ret = inflate(&strm, Z_NO_FLUSH);
      // No preset dictionary is available, so a stream that asks for one counts as bad data.
      if (ret == Z_NEED_DICT) ret = Z_DATA_ERROR;
      // Z_BUF_ERROR is left out on purpose of the loop: it only says that no progress was
      // possible, for instance when the last output filled the buffer exactly, and the outer loop
      // goes on with fresh input.
      if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) break;
      const size_t have = sizeof out - strm.avail_out;
      totalOut += have;
      // Tested before the write, so the destination never grows past maxOutput.
      if (totalOut > maxOutput) {  // more cells than the grid holds, or than the store takes
        ret = Z_DATA_ERROR;
        break;
      }
      if (fwrite(out, 1, have, destination) != have || ferror(destination)) {
        log_me("something wrong during write file");
        ret = Z_ERRNO;
        break;
      }
    } while (strm.avail_out == 0 && ret != Z_STREAM_END);
  } while (ret != Z_STREAM_END && ret != Z_DATA_ERROR && ret != Z_MEM_ERROR && ret != Z_STREAM_ERROR && ret != Z_ERRNO);
  inflateEnd(&strm);
  return ret == Z_STREAM_END ? Z_OK : ret == Z_ERRNO ? -1 : ret;
}

// Copies one file between the two directories of the current lake, using VuskResult as the buffer.
// It therefore needs the engine lock and destroys any result; the state reset that follows in a
// load clears the bitmap again. A missing or unreadable source is skipped silently, and the
// take-up later finds the file absent.
void CFishSearch::vCopyFile(const char* sourcePath, const char* targetPath, const char* fileName)
{
  const std::string source = HP_Path(sourcePath) + "/" + m_pcCurrentLakePathName + "/" + fileName;
  const std::string target = HP_Path(targetPath) + "/" + m_pcCurrentLakePathName + "/" + fileName;
  FILE* inFile = s_openFile(source);
  if (!inFile) return;
  const long size = s_fileSize(inFile);
  // VUSK_MAX_COPY equals the bitmap's size, 8192 / 8 * 10240 = 10485760 bytes, so the read below
  // cannot overrun it.
  if (size < 0 || size > VUSK_MAX_COPY) {
    fclose(inFile);
    return;
  }
  unsigned char* scratch = &VuskResult[0][0];
  const size_t got = fread(scratch, 1, (size_t)size, inFile);
  fclose(inFile);
  if (got != (size_t)size) return;
  // The target is created only once the source has been read whole.
  FILE* outFile = s_createFile(target);
  if (!outFile) return;
  if (fwrite(scratch, 1, got, outFile) != got) log_me("fish search: %s not copied whole", fileName);
  fclose(outFile);
}

void CFishSearch::vCreateLakeDirectory()
{
  const std::string work = s_work();
  // The result of mkdir is ignored because the directory may exist already; the next line decides
  // whether it is usable.
  if (HP_bMayWrite(work.c_str())) mkdir(work.c_str(), 0777);
  if (!s_bRealDir(work)) return;
  const std::string lake = work + "/" + m_pcCurrentLakePathName;
  if (HP_bMayWrite(lake.c_str())) mkdir(lake.c_str(), 0777);
}

// Removes an entry of the working directory: a directory with the entries in it, anything
// else (a file, a link) itself; links are never followed.
static void s_removeEntry(const std::string& path)
{
  if (!HP_bMayWrite(path.c_str())) return;
  if (s_bRealDir(path)) {
    if (DIR* d = opendir(path.c_str())) {
      while (const dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        const std::string inner = path + "/" + e->d_name;
        log_me("[%d]%s: deleting %s", __LINE__, __func__, inner.c_str());
        // Goes one level deep: unlink reports EISDIR for a directory, and rmdir then removes it
        // only if it is empty.
        if (unlink(inner.c_str()) != 0 && errno == EISDIR) rmdir(inner.c_str());
      }
      closedir(d);
    }
    log_me("[%d]%s: deleting %s", __LINE__, __func__, path.c_str());
    rmdir(path.c_str());
    return;
  }
  unlink(path.c_str());
}

void CFishSearch::vDeleteOldLakeDirectory()
{
  const std::string work = s_work();
  if (!s_bRealDir(work)) return;
  DIR* d = opendir(work.c_str());
  if (!d) return;
  // Names are collected first and removed after closedir, so the directory does not change while
  // it is being read.
  std::string names;
  while (const dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
    names.append(e->d_name).push_back('\0');
  }
  closedir(d);
  // The names lie end to end, each closed by a zero byte: for "a" and "bc" the index goes 0, 2, 5,
  // and 5 is the end.
  for (size_t i = 0; i < names.size(); i += strlen(names.c_str() + i) + 1)
    s_removeEntry(work + "/" + (names.c_str() + i));
}

// Writes each field at a fixed offset: width 0, height 4, points 8, name 12 to 139, depth 140. The
// file therefore does not depend on the byte order or struct padding of the machine, and
// bReadLakeInfo must use the same offsets.
void CFishSearch::vWriteLakeInfo()
{
  U8 b[VUSK_LAKEINFO_SIZE] = {};
  L_BYTES_vPut32LE(b, (U32)m_singleLakeInfo.s32Width);
  L_BYTES_vPut32LE(b + 4, (U32)m_singleLakeInfo.s32Height);
  L_BYTES_vPut32LE(b + 8, (U32)m_singleLakeInfo.s32TotalPoints);
  memcpy(b + 12, m_singleLakeInfo.cLakeName, VUSK_NAME_SIZE);
  b[12 + VUSK_NAME_SIZE - 1] = 0;
  L_BYTES_vPut32LE(b + 140, (U32)m_singleLakeInfo.s32MaxDepth);
  FILE* f = s_createFile(s_work() + "/" + m_pcCurrentLakePathName + "/lakeinfo.txt");
  if (!f) return;
  if (fwrite(b, 1, sizeof b, f) != sizeof b) log_me("fish search: lakeinfo.txt not written whole");
  fclose(f);
}

bool CFishSearch::bReadLakeInfo()
{
  FILE* f = s_openFile(s_work() + "/" + m_pcCurrentLakePathName + "/lakeinfo.txt");
  if (!f) return false;
  U8 b[VUSK_LAKEINFO_SIZE];
  const bool whole = fread(b, 1, sizeof b, f) == sizeof b;
  fclose(f);
  // A short file is refused before m_singleLakeInfo is touched.
  if (!whole) return false;
  m_singleLakeInfo.s32Width = (S32)L_BYTES_u32GetLE(b);
  m_singleLakeInfo.s32Height = (S32)L_BYTES_u32GetLE(b + 4);
  m_singleLakeInfo.s32TotalPoints = (S32)L_BYTES_u32GetLE(b + 8);
  memcpy(m_singleLakeInfo.cLakeName, b + 12, VUSK_NAME_SIZE);
  // The file may hold a name without an end mark, so one is forced here.
  m_singleLakeInfo.cLakeName[VUSK_NAME_SIZE - 1] = 0;
  m_singleLakeInfo.s32MaxDepth = (S32)L_BYTES_u32GetLE(b + 140);
  // A stored depth of 0, which bUnpackPackage writes when it found no cell deeper than 0, is taken
  // up as 999.
  if (m_singleLakeInfo.s32MaxDepth == 0) m_singleLakeInfo.s32MaxDepth = 999;
  return true;
}

// Steps 2 to 11 of a load from the card; FALSE leaves no working copy of the new lake.
bool CFishSearch::bUnpackPackage(const char* cardLakesPath, const char* lakeDirectory)
{
  const std::string cardDir = HP_Path(cardLakesPath) + "/" + lakeDirectory;
  if (!s_bRealDir(cardDir)) return false;
  FILE* package = s_openFile(cardDir + "/data.qw");
  if (!package) return false;
  U8 h[12];
  if (fread(h, 1, sizeof h, package) != sizeof h) {
    fclose(package);
    return false;
  }
  // The sizes are signed 16-bit values, so 0x8000 and above turn negative and fail the grid check
  // below.
  const COutputHeader header = {L_BYTES_u32GetLE(h), L_BYTES_u32GetLE(h + 4), (S16)L_BYTES_u16GetLE(h + 8), (S16)L_BYTES_u16GetLE(h + 10)};
  CReadGridFile::Lake_Data grid;
  CReadGridFile reader;
  // Header and grid must agree before anything is deleted; a package refused here leaves the
  // previous lake's files in the working directory.
  if (!s_bGridFits(header.width, header.height) ||
      !reader.bGetLakeDataFromGrid((cardDir + "/grid.txt").c_str(), grid) || grid.iNumberRows != header.height ||
      grid.iNumberCols != header.width) {
    fclose(package);
    return false;
  }
  m_u32Width = (U32)header.width, m_u32Height = (U32)header.height;
  vSetCornersFromGrid(grid);

  // The old lake goes first, which frees its space before the free bytes are measured and leaves
  // one directory for the take-up, which accepts the first it finds.
  vDeleteOldLakeDirectory();
  vCreateLakeDirectory();
  const std::string decPath = s_work() + "/" + lakeDirectory + "/" + lakeDirectory + ".dec";
  FILE* dec = s_createFile(decPath);
  if (!dec) {
    fclose(package);
    vDeleteOldLakeDirectory();
    return false;
  }
  m_u64CompressedSize = header.compress_filesize;
  // The output limit is the smaller of 32 bytes per grid cell and the free space: a 1000 by 800
  // grid allows at most 25,600,000 bytes.
  const U64 cellBound = (U64)m_u32Width * m_u32Height * 32, free = s_freeBytes(s_work());
  const int decoded = s32DecodeLakeFile(package, dec, cellBound < free ? cellBound : free);
  // The flush moves the last bytes to the file before its size is taken, and brings out a write
  // error such as full storage.
  const bool flushed = fflush(dec) == 0;
  const long size = s_fileSize(dec);
  fclose(dec);
  fclose(package);
  if (decoded != 0 || !flushed || size < 0) {
    log_me("fish search: the package of %s does not unpack (%d)", lakeDirectory, decoded);
    vDeleteOldLakeDirectory();
    return false;
  }
  m_u32TotalPoints = (U32)(size / VUSK_RECORD_SIZE);

  // The search starts at 0, so a lake without positive depths, or a file that cannot be reopened,
  // gives 0.
  S32 maxDepth = 0;
  if (FILE* f = s_openFile(decPath)) {
    CVuskRecordWalker walker(f);
    CVuskData cell;
    U64 index;
    while (walker.bNext(&cell, &index))
      if (cell.depth > maxDepth) maxDepth = cell.depth;
    fclose(f);
  }
  m_s32MaxDepth = maxDepth;
  log_me("max depth of this lake: %d", maxDepth);
  for (const char* file : kPackageFiles) vCopyFile(cardLakesPath, pcLakePathOnUnit, file);

  m_singleLakeInfo = {};
  m_singleLakeInfo.s32Width = (S32)m_u32Width;
  m_singleLakeInfo.s32Height = (S32)m_u32Height;
  m_singleLakeInfo.s32TotalPoints = (S32)m_u32TotalPoints.load();
  m_singleLakeInfo.s32MaxDepth = maxDepth;
  {
    // Status queries copy this name from other tasks without the engine lock, so the name mutex
    // guards it.
    std::lock_guard<std::mutex> guard(m_nameLock);
    memcpy(m_singleLakeInfo.cLakeName, m_pcCurrentLakeName, VUSK_NAME_SIZE);
  }
  vWriteLakeInfo();
  return true;
}

bool CFishSearch::bLoadLake(const char* cardLakesPath, const char* lakeDirectory, const char* displayName)
{
  auto guard = lock();
  m_LoadingTimeStartinMs = H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
  // The reset comes before the arguments are checked, so a refused call also leaves the engine
  // without a lake. It does not touch the start time taken above.
  vResetLoadState();
  m_s32VuskSearchSeqNo++;
  log_me("bLoadLake %s, %s, %s", cardLakesPath ? cardLakesPath : "", lakeDirectory ? lakeDirectory : "",
         displayName ? displayName : "");
  if (!cardLakesPath || !s_bSafeName(lakeDirectory)) return false;
  // Must be set before unpacking, because the directory, copy and lakeinfo steps build their paths
  // from it.
  snprintf(m_pcCurrentLakePathName, sizeof m_pcCurrentLakePathName, "%s", lakeDirectory);
  vSetName(displayName);
  if (!bUnpackPackage(cardLakesPath, lakeDirectory)) {
    vResetLoadState();
    return false;
  }
  vLoadLakeFromInternal();
  // The take-up has reset the loading time, so the total since the start is stored again here.
  m_LoadingTimeinMs = (int)(H_TICK_u32ReadFreeRunningTimerInMilliSeconds() - m_LoadingTimeStartinMs);
  log_me("decompress finished, used time %d", m_LoadingTimeinMs.load());
  return true;
}

// Steps 2 to 8 of a take-up; FALSE leaves the engine without a lake.
bool CFishSearch::bTakeUpFromInternal()
{
  const std::string work = s_work();
  DIR* d = s_bRealDir(work) ? opendir(work.c_str()) : nullptr;
  if (!d) return false;
  bool found = false;
  while (const dirent* e = readdir(d)) {
    if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0 || !s_bSafeName(e->d_name)) continue;
    if (!s_bRealDir(work + "/" + e->d_name)) continue;  // a stray file is no lake
    // The name was checked to be at most 19 characters, so the precision cuts nothing off.
    snprintf(m_pcCurrentLakePathName, sizeof m_pcCurrentLakePathName, "%.19s", e->d_name);
    found = true;
    break;
  }
  closedir(d);
  if (!found) return false;
  const std::string lake = work + "/" + m_pcCurrentLakePathName + "/";
  const std::string paths[6] = {lake + "grid.txt",    lake + m_pcCurrentLakePathName + ".dec",
                                lake + "fish.xml",    lake + "preview.bmp",
                                lake + "preview.png", lake + "lakeinfo.txt"};
  bool complete = true;
  for (const std::string& p : paths) complete = complete && bIfFileExist(p.c_str());
  if (!complete) {
    log_me("some file is missing");
    for (const std::string& p : paths) log_me("files %s", p.c_str());
    return false;
  }
  const bool info = bReadLakeInfo();
  CReadGridFile::Lake_Data grid;
  CReadGridFile reader;
  const bool gridRead = reader.bGetLakeDataFromGrid(paths[0].c_str(), grid);
  // Only the flag records a bad preview; the lake is still taken up without it.
  m_bPreviewBitmapLoaded = bLoadBmpFile(paths[3].c_str());
  log_me("width height %d, %d, %d, %d ", grid.iNumberRows, m_singleLakeInfo.s32Height, grid.iNumberCols,
         m_singleLakeInfo.s32Width);
  // The stored sizes are compared with the grid again, since this data comes from storage and may
  // not follow directly on an unpacking.
  if (!info || !gridRead || grid.iNumberRows != m_singleLakeInfo.s32Height ||
      grid.iNumberCols != m_singleLakeInfo.s32Width || !s_bGridFits(grid.iNumberCols, grid.iNumberRows))
    return false;
  FILE* dec = s_openFile(paths[1]);
  if (!dec) return false;
  const long size = s_fileSize(dec);
  fclose(dec);
  m_s32MaxDepth = m_singleLakeInfo.s32MaxDepth;
  m_u32TotalPoints = (U32)m_singleLakeInfo.s32TotalPoints;
  // The record count must match the size of the cell file; a file cut short by one or more records
  // is refused here.
  if (size < 0 || m_singleLakeInfo.s32TotalPoints != size / VUSK_RECORD_SIZE) {
    log_me("%s file might broken", paths[1].c_str());
    return false;
  }
  bParseXmlFile(paths[2].c_str());
  // The display name comes from lakeinfo.txt, since the reset before the take-up has emptied the
  // one in memory.
  vSetName(m_singleLakeInfo.cLakeName);
  m_u32Height = (U32)grid.iNumberRows, m_u32Width = (U32)grid.iNumberCols;
  vSetCornersFromGrid(grid);
  return true;
}

void CFishSearch::vLoadLakeFromInternal()
{
  auto guard = lock();
  log_me("************************ start loading lake from internal");
  vResetLoadState();
  if (!bTakeUpFromInternal()) {
    vResetLoadState();
    return;
  }
  // Set only after the take-up has filled all lake fields, because other tasks read this flag
  // without the lock.
  m_bLakeLoaded = true;
  m_LoadingPercentage = 100;
  // The reset has zeroed the time, so a take-up on its own reports this fixed value; within
  // bLoadLake the measured time replaces it.
  if (m_LoadingTimeinMs == 0) m_LoadingTimeinMs = 101;
  log_me("****************Lake %s was loaded, total points %u, max depth %d!********************",
         m_singleLakeInfo.cLakeName, m_u32TotalPoints.load(), m_s32MaxDepth.load());
  // Takes the engine lock a second time in the same task, which the recursive mutex allows, and
  // raises the sequence number so that numbers from before the load no longer match.
  vClearSearchResult();
}
