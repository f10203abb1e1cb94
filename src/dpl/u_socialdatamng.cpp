#include "u_socialdatamng.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <dirent.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "h_fs.h"
#include "l_bytes.h"
#include "l_utils.h"
#include "t_mmc_nbr.h"
#include "u_aes.h"
#include "u_dfmio.h"

SocialDataMng_Struct SocialDataMng;

namespace {

U32 s_au32SocialDataDecryptRkey[60];
int s_nRounds = 0;
U32 nSocialQKeyMask = 0;

// An entry unpacks to at most ENTRY_MAX, a whole package to at most PACKAGE_ROOM (and never to
// more than its card has free); its central directory is read whole up to DIRECTORY_MAX (65,535
// entries with the usual extra fields take about 5.4 MB).
const unsigned long ENTRY_MAX = 32UL << 20;
const U64 PACKAGE_ROOM = 256ULL << 20;
const size_t DIRECTORY_MAX = 8UL << 20;
const size_t CHUNK = 64UL << 10;

bool s_endsWith(const char* name, size_t len, const char* tail)
{
  const size_t n = strlen(tail);
  return len >= n && strncasecmp(name + len - n, tail, n) == 0;
}

bool s_join(char* out, const char* dir, const char* name) { return U_DFMIO_bJoin(out, dir, name, FALSE) == TRUE; }

BOOLEAN s_readWhole(const char* path, std::vector<U8>* out, long limit)
{
  int fd = U_DFMIO_iOpenRead(path);
  if (fd < 0) return FALSE;
  const long size = U_DFMIO_lSize(fd);
  BOOLEAN ok = FALSE;
  if (size >= 0 && size <= limit) {
    out->resize((size_t)size);
    ok = U_DFMIO_nRead(fd, out->data(), (size_t)size) == (size_t)size;
  }
  U_DFMIO_vClose(&fd);
  return ok;
}

// ---- zip packages

// A tile entry of a package, as its central directory gives it; limit is where the next entry
// (or the central directory) begins, which its data must not pass.
struct Entry {
  std::string name;
  U16 method;
  U32 crc, csize, usize, local;
  U64 limit;
};

enum Unpacked { UNPACKED, REFUSED, NOT_WRITTEN };

// The tile entries of the package open at fd, checked against each other before anything is
// unpacked: FALSE for a damaged package (truncated, enciphered, an unknown method, an entry too
// large) and for one whose entries overlap or unpack to more than room. Other entries are skipped.
BOOLEAN s_directory(int fd, U64 n, U64 room, std::vector<Entry>* tiles, const char* package)
{
  if (n < 22 || n > 0xFFFFFFFFu || n > (U64)LONG_MAX) return FALSE;  // offsets of 32 bits, read by long
  // The end record, searched back over a comment of at most 65535 bytes.
  const size_t tail = (size_t)std::min<U64>(n, 22 + 65535);
  std::vector<U8> t(tail);
  if (!U_DFMIO_bReadAt(fd, (long)(n - tail), t.data(), tail)) return FALSE;
  size_t end = tail;
  for (size_t i = tail - 22 + 1; i-- > 0;)
    if (L_BYTES_u32GetLE(&t[i]) == 0x06054b50) {
      end = i;
      break;
    }
  if (end == tail) return FALSE;
  const U64 endAt = n - tail + end;
  const U16 count = L_BYTES_u16GetLE(&t[end + 10]);
  const U32 cdSize = L_BYTES_u32GetLE(&t[end + 12]), cdOffset = L_BYTES_u32GetLE(&t[end + 16]);
  if ((U64)cdOffset + cdSize > endAt || cdSize > DIRECTORY_MAX) {
    log_me("[%d]%s: %s: central directory of %u bytes", __LINE__, __func__, package, (unsigned)cdSize);
    return FALSE;
  }
  std::vector<U8> z(cdSize);
  if (cdSize > 0 && !U_DFMIO_bReadAt(fd, (long)cdOffset, z.data(), cdSize)) return FALSE;
  size_t at = 0;
  U64 total = 0;
  for (U16 k = 0; k < count; k++) {
    if (at + 46 > z.size() || L_BYTES_u32GetLE(&z[at]) != 0x02014b50) return FALSE;
    const U16 flags = L_BYTES_u16GetLE(&z[at + 8]), method = L_BYTES_u16GetLE(&z[at + 10]);
    const U32 crc = L_BYTES_u32GetLE(&z[at + 16]), csize = L_BYTES_u32GetLE(&z[at + 20]), usize = L_BYTES_u32GetLE(&z[at + 24]);
    const U16 nameLen = L_BYTES_u16GetLE(&z[at + 28]), extraLen = L_BYTES_u16GetLE(&z[at + 30]), commentLen = L_BYTES_u16GetLE(&z[at + 32]);
    const U32 external = L_BYTES_u32GetLE(&z[at + 38]), local = L_BYTES_u32GetLE(&z[at + 42]);
    if (at + 46 + nameLen > z.size()) return FALSE;
    const std::string name((const char*)&z[at + 46], nameLen);
    at += 46 + (size_t)nameLen + extraLen + commentLen;
    const U32 mode = external >> 16;
    if (!U_SOCIALDATAMNG_bIsTileName(name.c_str()) || (mode & 0170000) == 0120000) {
      log_me("[%d]%s: %s: skipped entry %s", __LINE__, __func__, package, name.c_str());
      continue;
    }
    if (flags & 1) return FALSE;  // enciphered
    if (usize > ENTRY_MAX || csize == 0xFFFFFFFF || (method != 0 && method != 8) || (method == 0 && csize != usize))
      return FALSE;
    if ((U64)local + 30 + csize > cdOffset) return FALSE;
    total += usize;
    tiles->push_back(Entry{name, method, crc, csize, usize, local, cdOffset});
  }
  if (total > room) {
    log_me("[%d]%s: %s: %llu bytes unpacked, room for %llu", __LINE__, __func__, package, (unsigned long long)total,
           (unsigned long long)room);
    return FALSE;
  }
  // In the order of their data, each entry ends before the next begins.
  std::vector<Entry*> order;
  order.reserve(tiles->size());
  for (Entry& e : *tiles) order.push_back(&e);
  std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) { return a->local < b->local; });
  for (size_t i = 0; i + 1 < order.size(); i++) {
    if ((U64)order[i]->local + 30 + order[i]->csize > order[i + 1]->local) {
      log_me("[%d]%s: %s: entries overlap at %u", __LINE__, __func__, package, (unsigned)order[i + 1]->local);
      return FALSE;
    }
    order[i]->limit = order[i + 1]->local;
  }
  return TRUE;
}

// Unpacks one entry to its file through the file's new-file name, in chunks: REFUSED when its data
// do not check (past its room, a bad stream, size or CRC), NOT_WRITTEN when the file cannot be written.
Unpacked s_unpackEntry(int fd, const Entry& e, const char* to)
{
  U8 head[30];
  if (!U_DFMIO_bReadAt(fd, (long)e.local, head, sizeof head) || L_BYTES_u32GetLE(head) != 0x04034b50) return REFUSED;
  const U64 data = (U64)e.local + 30 + L_BYTES_u16GetLE(head + 26) + L_BYTES_u16GetLE(head + 28);
  if (data + e.csize > e.limit || !U_DFMIO_bSeek(fd, (long)data)) return REFUSED;
  char tmp[256];
  if (!U_DFMIO_bNewName(tmp, to)) return NOT_WRITTEN;
  int out = U_DFMIO_iCreate(tmp);
  if (out < 0) return NOT_WRITTEN;
  std::vector<U8> in(CHUNK), buf(CHUNK);
  z_stream s = {};
  const bool inflating = e.method == 8;
  Unpacked result = inflating && inflateInit2(&s, -15) != Z_OK ? REFUSED : UNPACKED;
  uLong crc = crc32(0L, Z_NULL, 0);
  U64 left = e.csize, got = 0;
  int r = inflating ? Z_OK : Z_STREAM_END;
  while (result == UNPACKED && (left > 0 || (inflating && r != Z_STREAM_END))) {
    const size_t want = (size_t)std::min<U64>(left, CHUNK);
    if (want > 0 && U_DFMIO_nRead(fd, in.data(), want) != want) {
      result = REFUSED;
      break;
    }
    left -= want;
    if (!inflating) {
      crc = crc32(crc, in.data(), (uInt)want);
      got += want;
      if (!U_DFMIO_bWrite(out, in.data(), want)) result = NOT_WRITTEN;
      continue;
    }
    s.next_in = in.data();
    s.avail_in = (uInt)want;
    do {
      s.next_out = buf.data();
      s.avail_out = (uInt)buf.size();
      r = inflate(&s, left == 0 ? Z_FINISH : Z_NO_FLUSH);
      const size_t made = buf.size() - s.avail_out;
      got += made;
      if ((r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) || got > e.usize) {
        result = REFUSED;
      } else if (made > 0) {
        crc = crc32(crc, buf.data(), (uInt)made);
        if (!U_DFMIO_bWrite(out, buf.data(), made)) result = NOT_WRITTEN;
      }
    } while (result == UNPACKED && r != Z_STREAM_END && s.avail_out == 0);
    if (result == UNPACKED && left == 0 && r != Z_STREAM_END) result = REFUSED;  // the data end inside the stream
  }
  if (inflating) inflateEnd(&s);
  if (result == UNPACKED && (got != e.usize || crc != e.crc)) result = REFUSED;
  if (result == UNPACKED && !U_DFMIO_bSync(out)) result = NOT_WRITTEN;
  U_DFMIO_vClose(&out);
  if (result == UNPACKED && !U_DFMIO_bRenameOver(tmp, to)) result = NOT_WRITTEN;
  if (result != UNPACKED) U_DFMIO_vRemove(tmp);
  return result;
}

// Packages refused already, by path, size, time and file: one is not read again until it changes.
std::set<std::string> s_refused;

std::string s_identity(int fd, const char* path)
{
  struct stat st;
  if (fstat(fd, &st) != 0) return std::string();
  char id[64];
  snprintf(id, sizeof id, "|%lld|%lld|%llu", (long long)st.st_size, (long long)st.st_mtime,
           (unsigned long long)st.st_ino);
  return path + std::string(id);
}

// The room a package of the shared-data directory may unpack to: PACKAGE_ROOM, or less when its
// card has less free.
U64 s_room(void)
{
  int slot = -1;
  VOL_INFO v;
  if (sscanf(SocialDataMng.cBasePath, "/mnt/mmc%d/", &slot) == 1 && T_MMC_bGetVolumeInfoFromDeviceIndex(slot, &v))
    return std::min<U64>(PACKAGE_ROOM, (U64)v.u32FreeKB * 1024);
  return PACKAGE_ROOM;
}

void s_moveFileToBase(const char* dir, const char* name)
{
  char from[256], to[256];
  if (!s_join(from, dir, name) || !s_join(to, SocialDataMng.cBasePath, name)) return;
  if (!U_DFMIO_bRenameOver(from, to)) log_me("[%d]%s: cannot move %s", __LINE__, __func__, name);
}

std::vector<std::string> s_packagesIn(const char* dir)
{
  std::vector<std::string> names;
  KORVEL_DIR* d = FS_OpenDir(dir);
  if (d == nullptr) return names;
  // Names first; only a package name is examined further.
  while (const dirent* e = readdir(d->pDir)) {
    if (!U_SOCIALDATAMNG_bIsPackageName(e->d_name)) continue;
    char path[256];
    if (s_join(path, dir, e->d_name) && FS_GetFileAttributes(path) == 0) names.push_back(e->d_name);
  }
  FS_CloseDir(d);
  std::sort(names.begin(), names.end());
  return names;
}

void U_SOCIALDATAMNG_vProcessZipFiles(void)
{
  const U8 attr = FS_GetFileAttributes(SocialDataMng.cBasePath);
  BOOLEAN bBase = attr != FS_ATTR_MISSING && (attr & FS_ATTR_DIRECTORY);
  for (const char* dir : {SocialDataMng.cRootPath, SocialDataMng.cDqPath}) {
    if (!dir[0]) continue;
    for (const std::string& name : s_packagesIn(dir)) {
      if (!bBase) bBase = U_DFMIO_bMakeDir(SocialDataMng.cBasePath);
      if (bBase) s_moveFileToBase(dir, name.c_str());
    }
  }
  if (!bBase) return;
  S32 files = 0;
  for (const std::string& name : s_packagesIn(SocialDataMng.cBasePath)) {
    const S32 n = U_SOCIALDATAMNG_s32UnzipAndWipe(name.c_str());
    if (n > 0) files += n;
  }
  log_me("[%d]%s: unzipped %d files", __LINE__, __func__, (int)files);
}

// ---- tiles

double s_pow2(S32 e) { return ldexp(1.0, e); }

void s_enumerate(S32 zoom, double dLatMin, double dLatMax, double dLongMin, double dLongMax, S32* xUL, S32* yUL,
                 S32* xLR, S32* yLR, S32* sx, S32* sy, S32* count)
{
  S32 x0, y0, x1, y1;
  U_SOCIALDATAMNG_LatLong2XY(dLatMax, dLongMin, zoom, &x0, &y0);
  U_SOCIALDATAMNG_LatLong2XY(dLatMin, dLongMax, zoom, &x1, &y1);
  *xUL = x0, *yUL = y0, *xLR = x1 + 1, *yLR = y1 + 1;
  *sx = *xLR - *xUL, *sy = *yLR - *yUL;
  *count = *sx > 0 && *sy > 0 ? *sx * *sy : 0;
}

BOOLEAN s_hexKey(const std::string& text, U8* key)
{
  std::string hex;
  for (char c : text)
    if (!isspace((unsigned char)c)) hex += c;
  if (hex.size() != 64) return FALSE;
  for (size_t i = 0; i < 32; i++) {
    char* end = nullptr;
    const std::string byte = hex.substr(2 * i, 2);
    key[i] = (U8)strtoul(byte.c_str(), &end, 16);
    if (end != byte.c_str() + 2) return FALSE;
  }
  return TRUE;
}

}  // namespace

// ---- names and arithmetic

BOOLEAN U_SOCIALDATAMNG_bIsPackageName(const char* pcName)
{
  if (pcName == nullptr || strlen(pcName) != 12) return FALSE;
  return strncasecmp(pcName, "dqs", 3) == 0 && pcName[3] >= '0' && pcName[3] <= '9' && s_endsWith(pcName, 12, "zip");
}

BOOLEAN U_SOCIALDATAMNG_bIsTileName(const char* pcName)
{
  if (pcName == nullptr || strlen(pcName) != 12 || strcasecmp(pcName + 8, ".dqs") != 0) return FALSE;
  for (int i = 0; i < 8; i++)
    if (!isxdigit((unsigned char)pcName[i])) return FALSE;
  return TRUE;
}

void U_SOCIALDATAMNG_XY2LatLong(S32 x, S32 y, S32 zoom, double* pdLat, double* pdLong)
{
  const double a = s_pow2(1 - zoom), b = exp((1.0 - a * y) * 2.0 * M_PI);
  if (pdLat) *pdLat = asin((b - 1.0) / (b + 1.0)) * 180.0 / M_PI;
  if (pdLong) *pdLong = (a * x - 1.0) * 180.0;
}

void U_SOCIALDATAMNG_LatLong2XY(double dLat, double dLong, S32 zoom, S32* px, S32* py)
{
  const double a = s_pow2(zoom - 1), s = sin(dLat * M_PI / 180.0);
  const double m = log((1.0 + s) / (1.0 - s));
  // floor: a box reaching west past -180 starts at column -1, the last column of the turn before
  if (px) *px = (S32)floor(a * (1.0 + dLong / 180.0));
  if (py) *py = (S32)floor((1.0 - m / (2.0 * M_PI)) * a);
}

U32 U_SOCIALDATAMNG_u32XY2QK(U32 u32Key)
{
  const U32 x = u32Key >> 16, y = u32Key & 0xFFFF;
  U32 q = 0;
  for (int k = 15; k >= 0; k--) q |= (((x >> k) & 1) * 2 + ((y >> k) & 1)) << (2 * k);
  return q;
}

BOOLEAN U_SOCIALDATAMNG_bInventoryLookUpQK(S32 kx, S32 ky, S32 nShift)
{
  if (nShift < 0 || nShift > 15) return FALSE;
  const U32 key = ((U32)(kx << nShift) << 16) | ((U32)(ky << nShift) & 0xFFFF);
  const U32 q = U_SOCIALDATAMNG_u32XY2QK(key);
  nSocialQKeyMask = 2 * nShift >= 32 ? 0 : 0xFFFFFFFFu << (2 * nShift);
  const U32* first = SocialDataMng.u32InventoryQK;
  const U32* last = first + std::min<U32>(SocialDataMng.u32InventoryEntries, SOCIAL_INVENTORY_MAX);
  const U32* at = std::lower_bound(first, last, q);
  return at != last && (*at & nSocialQKeyMask) == q;
}

// ---- packages

S32 U_SOCIALDATAMNG_s32UnzipAndWipe(const char* pcName)
{
  char path[256];
  if (pcName == nullptr || !s_join(path, SocialDataMng.cBasePath, pcName)) return -1;
  int fd = U_DFMIO_iOpenRead(path);
  if (fd < 0) return -1;
  const std::string id = s_identity(fd, path);
  if (s_refused.count(id)) {
    U_DFMIO_vClose(&fd);
    return -1;
  }
  std::vector<Entry> tiles;
  const long size = U_DFMIO_lSize(fd);
  BOOLEAN ok = size >= 0 && s_directory(fd, (U64)size, s_room(), &tiles, pcName);
  S32 written = 0;
  for (size_t i = 0; ok && i < tiles.size(); i++) {
    char to[256];
    const Unpacked u = s_join(to, SocialDataMng.cBasePath, tiles[i].name.c_str()) ? s_unpackEntry(fd, tiles[i], to) : NOT_WRITTEN;
    if (u == UNPACKED) written++;
    else if (u == NOT_WRITTEN) log_me("[%d]%s: %s: cannot write %s", __LINE__, __func__, pcName, tiles[i].name.c_str());
    else ok = FALSE;
  }
  U_DFMIO_vClose(&fd);
  if (!ok) {
    log_me("[%d]%s: %s is refused, kept and not read again", __LINE__, __func__, pcName);
    if (!id.empty()) {
      if (s_refused.size() >= 1024) s_refused.clear();
      s_refused.insert(id);
    }
    return -1;
  }
  if (written == (S32)tiles.size()) U_DFMIO_vRemove(path);
  return written;
}

// ---- data side

S32 U_SOCIALDATAMNG_s32ClearSocialData(void)
{
  SocialDataMng.bHasInventory = FALSE;
  SocialDataMng.u32InventoryEntries = 0;
  return 0;
}

S32 U_SOCIALDATAMNG_s32ScanSocialData(void)
{
  U_SOCIALDATAMNG_vProcessZipFiles();
  SocialDataMng.bHasInventory = TRUE;
  SocialDataMng.u32InventoryEntries = 0;
  KORVEL_DIR* d = FS_OpenDir(SocialDataMng.cBasePath);
  if (d == nullptr) {
    log_me("[%d]%s: scan, no social data", __LINE__, __func__);
    return 0;
  }
  U32 n = 0;
  // Names alone: the plain directory read, without examining every entry.
  while (const dirent* e = readdir(d->pDir)) {
    const char* name = e->d_name;
    const size_t len = strlen(name);
    if (len < 5 || len > 128 || !s_endsWith(name, len, "dqs")) continue;
    U32 key = 0;
    if (len >= 12) {
      memcpy(SocialDataMng.cHexKey, name + len - 12, 8);
      SocialDataMng.cHexKey[8] = 0;
      key = (U32)strtoul(SocialDataMng.cHexKey, nullptr, 16);
    }
    SocialDataMng.u32InventoryQK[n++] = U_SOCIALDATAMNG_u32XY2QK(key);
    if (n >= SOCIAL_INVENTORY_MAX) break;
  }
  FS_CloseDir(d);
  std::sort(SocialDataMng.u32InventoryQK, SocialDataMng.u32InventoryQK + n);
  SocialDataMng.u32InventoryEntries = n;
  return (S32)n;
}

BOOLEAN U_SOCIALDATAMNG_bHasDQSocialData(void)
{
  KORVEL_DIR* d = FS_OpenDir(SocialDataMng.cBasePath);
  if (d == nullptr) {
    log_me("[%d]%s: no social data", __LINE__, __func__);
    return FALSE;
  }
  FS_CloseDir(d);
  std::vector<U8> bytes;
  U8 key[32];
  BOOLEAN bKey = s_readWhole(SOCIAL_KEY_FILE, &bytes, 256);
  if (bKey && bytes.size() == 32) memcpy(key, bytes.data(), 32);
  else bKey = bKey && s_hexKey(std::string(bytes.begin(), bytes.end()), key);
  if (!bKey) {
    log_me("[%d]%s: no key for the social data", __LINE__, __func__);
    return FALSE;
  }
  log_me("[%d]%s: has social data", __LINE__, __func__);
  s_nRounds = U_AES_nSetupDecrypt(s_au32SocialDataDecryptRkey, key, 256);
  memset(key, 0, sizeof key);
  return s_nRounds != 0;
}

S32 U_SOCIALDATAMNG_s32EnumerateTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax)
{
  SocialDataMng_Struct& m = SocialDataMng;
  s_enumerate(15, dLatMin, dLatMax, dLongMin, dLongMax, &m.s32TileX_UL, &m.s32TileY_UL, &m.s32TileX_LR,
              &m.s32TileY_LR, &m.s32SplitX, &m.s32SplitY, &m.s32TilesThisArea);
  m.s32NextTile = 0;
  m.dLoadLatMin = dLatMin, m.dLoadLatMax = dLatMax, m.dLoadLongMin = dLongMin, m.dLoadLongMax = dLongMax;
  log_me("[%d]%s: num social tiles: %d, x=%d-%d, y=%d-%d", __LINE__, __func__, (int)m.s32TilesThisArea,
         (int)m.s32TileX_UL, (int)m.s32TileX_LR, (int)m.s32TileY_UL, (int)m.s32TileY_LR);
  return m.s32TilesThisArea;
}

BOOLEAN U_SOCIALDATAMNG_bLoadNextTileFile(double* pdAddLat, double* pdAddLong, float* pfAddDpt, float* pfAddBT,
                                          S32* ps32AddIndex, S32 s32AddBufferSize, BOOLEAN bGetSL)
{
  SocialDataMng_Struct& m = SocialDataMng;
  S32 index = ps32AddIndex ? *ps32AddIndex : 0;
  const S32 n = m.s32NextTile;
  if (m.s32SplitX > 0 && n < m.s32TilesThisArea && ps32AddIndex && pdAddLat && pdAddLong && pfAddDpt && pfAddBT) {
    const S32 x = m.s32TileX_UL + n % m.s32SplitX, y = m.s32TileY_UL + n / m.s32SplitX;
    char tile[16];
    // A box across the date line numbers its columns on past the last; the file is the column's
    // within the turn, and its soundings keep the box's side of the line.
    snprintf(tile, sizeof tile, "%04X%04X.dqs", (unsigned)x & ((1u << 15) - 1), (unsigned)y & 0xFFFF);
    if (!s_join(m.cLoadTilePath, m.cBasePath, tile)) m.cLoadTilePath[0] = 0;
    log_me(bGetSL ? "[%d]%s: SL cLoadTilePath %s, %d, %d" : "[%d]%s: DD cLoadTilePath %s, %d, %d", __LINE__, __func__,
           m.cLoadTilePath, (int)x, (int)y);
    int fd = U_DFMIO_iOpenRead(m.cLoadTilePath);
    U8 head[8];
    if (fd < 0) {
      log_me("[%d]%s: file does not exist", __LINE__, __func__);
    } else if (U_DFMIO_nRead(fd, head, 4) < 4) {
      log_me("[%d]%s: file opened, got no data", __LINE__, __func__);
    } else if (L_BYTES_u32GetLE(head) == 20 && U_DFMIO_nRead(fd, head + 4, 4) == 4) {
      double north, west, south, east;
      U_SOCIALDATAMNG_XY2LatLong(x, y, 15, &north, &west);
      U_SOCIALDATAMNG_XY2LatLong(x + 1, y + 1, 15, &south, &east);
      const double latStep = (north - south) / 65535.0, longStep = (east - west) / 65535.0;
      memset(m.u8IVBufferA, 0, 16);
      // The sample count is held to what the file can hold.
      const long payload = U_DFMIO_lSize(fd) - 8;
      U32 remaining = 0, room = payload > 24 ? (U32)((payload - 24) / 6) : 0;
      float scale = 0;
      BOOLEAN first = TRUE;
      size_t got;
      while ((got = U_DFMIO_nRead(fd, m.u8DecryptBuffer, SOCIAL_CHUNK)) > 0) {
        for (size_t b = 0; b + 16 <= got; b += 16) {
          U8* block = m.u8DecryptBuffer + b;
          memcpy(m.u8IVBufferB, block, 16);
          U_AES_vDecrypt(s_au32SocialDataDecryptRkey, s_nRounds, block, block);
          for (int i = 0; i < 16; i++) block[i] ^= m.u8IVBufferA[i];
          memcpy(m.u8IVBufferA, m.u8IVBufferB, 16);
        }
        size_t start = 0;
        U32 inChunk = (U32)(got / 6);
        if (first) {
          if (got < 24) break;
          remaining = std::min(L_BYTES_u32GetLE(m.u8DecryptBuffer + 16), room);
          memcpy(&scale, m.u8DecryptBuffer + 20, 4);
          start = 24;
          inChunk = inChunk >= 4 ? inChunk - 4 : 0;
          first = FALSE;
        }
        const U32 take = std::min(inChunk, remaining);
        remaining -= take;
        if (index >= s32AddBufferSize) continue;
        for (U32 k = 0; k < take; k++) {
          const U8* s = m.u8DecryptBuffer + start + 6 * k;
          const double lat = south + L_BYTES_u16GetLE(s) * latStep, lon = west + L_BYTES_u16GetLE(s + 2) * longStep;
          const float depth = scale * (float)(S16)L_BYTES_u16GetLE(s + 4);
          if (lat < m.dLoadLatMin || lat > m.dLoadLatMax || lon < m.dLoadLongMin || lon > m.dLoadLongMax) continue;
          if (bGetSL ? !(depth > -1.0f && depth < 0.1f) : !(depth > 0.1f)) continue;
          if (bGetSL) m.nSLcnt++;
          pdAddLat[index] = lat, pdAddLong[index] = lon, pfAddDpt[index] = depth, pfAddBT[index] = -1.0f;
          if (++index >= s32AddBufferSize) {
            log_me("[%d]%s: loading social data, buffer ran out of space, addindex = %d\n", __LINE__, __func__,
                   (int)index);
            break;
          }
        }
      }
    }
    if (fd >= 0) U_DFMIO_vClose(&fd);
  }
  if (ps32AddIndex) *ps32AddIndex = index;
  m.s32NextTile = n + 1;
  return m.s32NextTile < m.s32TilesThisArea;
}

// ---- chart side

BOOLEAN U_SOCIALDATAMNG_bHasSocialData(void) { return SocialDataMng.u32InventoryEntries != 0; }

BOOLEAN U_SOCIALDATAMNG_bDisplayChartTiles(S32 nPixelsPerMMM)
{
  SocialDataMng_Struct& m = SocialDataMng;
  if (!m.bDisplaySocialFrames || m.u32InventoryEntries == 0 || nPixelsPerMMM <= 0) return FALSE;
  const double s = 1048576.0 / nPixelsPerMMM;
  if (s < 3 || s > 800) return FALSE;
  m.s32ChartEnumZoom = s < 40 ? 15 : s < 80 ? 14 : s < 160 ? 13 : 12;
  return TRUE;
}

S32 U_SOCIALDATAMNG_s32EnumerateChartTiles(double dLatMin, double dLatMax, double dLongMin, double dLongMax)
{
  SocialDataMng_Struct& m = SocialDataMng;
  if (m.s32ChartEnumZoom < 12 || m.s32ChartEnumZoom > 15) m.s32ChartEnumZoom = 15;
  s_enumerate(m.s32ChartEnumZoom, dLatMin, dLatMax, dLongMin, dLongMax, &m.s32ChartTileX_UL, &m.s32ChartTileY_UL,
              &m.s32ChartTileX_LR, &m.s32ChartTileY_LR, &m.s32ChartSplitX, &m.s32ChartSplitY,
              &m.s32ChartTilesThisArea);
  m.s32ChartNextTile = 0;
  m.bHadPreviousTile = FALSE;
  return m.s32ChartTilesThisArea;
}

U32 U_SOCIALDATAMNG_u32GetNextChartTile(double* pdLatMin, double* pdLatMax, double* pdLongMin, double* pdLongMax)
{
  SocialDataMng_Struct& m = SocialDataMng;
  if (m.s32ChartSplitX <= 0 || m.s32ChartNextTile >= m.s32ChartTilesThisArea) return 1;
  const S32 n = m.s32ChartNextTile++;
  const BOOLEAN last = m.s32ChartNextTile >= m.s32ChartTilesThisArea;
  const S32 x = m.s32ChartTileX_UL + n % m.s32ChartSplitX, y = m.s32ChartTileY_UL + n / m.s32ChartSplitX;
  const S32 shift = 15 - m.s32ChartEnumZoom;
  if (!U_SOCIALDATAMNG_bInventoryLookUpQK(x, y, shift)) {
    m.bHadPreviousTile = FALSE;
    return last ? 1 : 0;
  }
  U32 code = 2 + 8;
  if (!(x > m.s32ChartTileX_UL && m.bHadPreviousTile)) code += 4;
  m.bHadPreviousTile = TRUE;
  if (y > m.s32ChartTileY_UL && U_SOCIALDATAMNG_bInventoryLookUpQK(x, y - 1, shift)) code -= 8;
  double north, west, south, east;
  U_SOCIALDATAMNG_XY2LatLong(x, y, m.s32ChartEnumZoom, &north, &west);
  U_SOCIALDATAMNG_XY2LatLong(x + 1, y + 1, m.s32ChartEnumZoom, &south, &east);
  if (pdLatMax) *pdLatMax = north;
  if (pdLongMin) *pdLongMin = west;
  if (pdLatMin) *pdLatMin = south;
  if (pdLongMax) *pdLongMax = east;
  return last ? code + 1 : code;
}
