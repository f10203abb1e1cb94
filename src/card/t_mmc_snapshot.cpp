// Screenshots and pictures (see the header).
#include "t_mmc_snapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "g_color.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_mmc_message.h"
#include "t_mmc_nbr.h"
#include "t_mmc_record.h"
#include "t_nav_marks.h"
#include "t_nav_twr.h"
#include "t_view_review.h"
#include "u_mmc_buffer.h"

// Turns a screen bitmap into a numbered PNG with a thumbnail file on the card, stores ready-made
// picture bytes, and decodes PNG or BMP pictures back into bitmaps. Saving picks a directory and a
// free number, then streams rows through deflate into IDAT chunks and on through a buffered
// control to the file; a failure removes what was written. Reading runs the other way: a reader
// function feeds inflate row by row, so card files and the built-in picture share one decoder.
// T_MMC_vPrepareCompressor must have sized zlib's pool before a screen is written. The pool, the
// controls and the row buffers are static, so two saves must not overlap, nor two decodes.
enum : U32 {
  SNAPSHOT_PNG_BYTES = SCREEN_WIDTH * SCREEN_HEIGHT * 3 + SCREEN_HEIGHT,  // 1,152,480
  THUMB_HEADER_BYTES = 32,
  NUMBERS = 100000,
  DEFLATE_LEVEL = 1,
  DEFLATE_WINDOW_BITS = 12,
  DEFLATE_MEMORY_LEVEL = 5,
  INFLATE_WINDOW_BITS = 15,
  REVIEW_BUFFER_BYTES = 4096,
  BMP_HEADER_BYTES = 54,
  POOL_ALIGN = sizeof(void*),  // zlib's state holds pointers
  PNG_CONTROL = 0,
  THUMB_CONTROL = 1,
  BACKGROUND_COLOR = 100,  // the chart background of the colour table
};

static const U8 s_PNG_signature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// One control per file, indexed by PNG_CONTROL and THUMB_CONTROL, because both files of a snapshot
// are open at the same time and each needs its own buffering state.
static BUFFERED_IO_CONTROL s_sIOBufferControl[2];
// Rows compressed so far. T_MMC_bWriteScreenPng advances it through its pnLines pointer and
// s_showProgress turns it into a percentage.
static volatile U32 s_numLineCnt;

// ---- compressor memory: a pool of what zlib asks for, handed out from its end downward

static std::vector<U8> s_pool;
static size_t s_poolTop;  // bytes still free below the last piece

// Rounds up to the next multiple of POOL_ALIGN: with 8-byte pointers 13 becomes (13 + 7) / 8 * 8 =
// 16. The counting and the handing out both use it, so the pool's size matches what is taken from
// it.
static size_t s_rounded(size_t n) { return (n + POOL_ALIGN - 1) / POOL_ALIGN * POOL_ALIGN; }

// Takes each piece from the top of what is left, so every piece starts on a POOL_ALIGN boundary as
// long as the pool's size is a multiple of it.
static voidpf T_MMC_pvCompressMalloc(voidpf, uInt items, uInt size)
{
  const size_t n = s_rounded((size_t)items * size);
  if (n > s_poolTop) {
    log_me("[%d]%s: Out of PNG compression memory", __LINE__, __func__);
    return Z_NULL;  // deflate fails and the snapshot with it
  }
  s_poolTop -= n;
  return s_pool.data() + s_poolTop;
}

// Pieces are not given back one by one; s_resetPool makes the whole pool available again before
// the next stream.
static void T_MMC_vCompressFree(voidpf, voidpf) {}

static size_t s_asked;
// Stands in for the pool allocator during the trial run: it serves zlib from the heap and adds up
// the rounded sizes in s_asked.
static voidpf s_countMalloc(voidpf, uInt items, uInt size)
{
  s_asked += s_rounded((size_t)items * size);
  return calloc(items, size);
}
static void s_countFree(voidpf, voidpf p) { free(p); }

void T_MMC_vPrepareCompressor(void)
{
  // A pool that already has its size is kept, so a repeated call costs nothing and does not move
  // memory a stream may be using.
  if (!s_pool.empty()) return;
  z_stream z = {};
  z.zalloc = s_countMalloc;
  z.zfree = s_countFree;
  s_asked = 0;
  // These parameters must stay the same as in T_MMC_bWriteScreenPng, since zlib's memory need
  // follows from the window bits and memory level. A larger setting there alone would exhaust the
  // pool.
  if (deflateInit2(&z, DEFLATE_LEVEL, Z_DEFLATED, DEFLATE_WINDOW_BITS, DEFLATE_MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
    log_me("[%d]%s: deflate cannot start", __LINE__, __func__);
    return;
  }
  deflateEnd(&z);
  // Deflate asks for all its memory during initialisation, so the sum counted there is enough for
  // a whole picture.
  s_pool.assign(s_asked, 0);
}

size_t T_MMC_numCompressorPoolBytes(void) { return s_pool.size(); }

// Must run before each deflateInit2 that uses the pool. With an unsized pool the top becomes 0,
// the first request fails and no PNG is written.
static void s_resetPool(void) { s_poolTop = s_pool.size(); }

// ---- writing

static bool s_write(int control, FS_FILE* f, const void* p, size_t n)
{
  return U_MMC_bBufferedIO(BUFFERED_WRITE, &s_sIOBufferControl[control], (char*)p, (int)n, f) != FALSE;
}

// Builds a PNG chunk: big-endian length, four type letters, data, CRC. An empty chunk such as IEND
// is 12 bytes long, with length 0.
static bool s_chunk(FS_FILE* f, const char* type, const U8* data, U32 n)
{
  U8 head[8];
  L_BYTES_vPut32BE(head, n);
  memcpy(head + 4, type, 4);
  // The CRC covers the type letters and the data but not the length, as the PNG format requires.
  uLong crc = crc32(0, head + 4, 4);
  // Without the test, an empty chunk would pass a null pointer, for which crc32 returns its
  // starting value and so loses the CRC of the type.
  if (n) crc = crc32(crc, data, n);
  U8 tail[4];
  L_BYTES_vPut32BE(tail, (U32)crc);
  return s_write(PNG_CONTROL, f, head, 8) && (n == 0 || s_write(PNG_CONTROL, f, data, n)) && s_write(PNG_CONTROL, f, tail, 4);
}

BOOLEAN T_MMC_bWritePngIDATSection(FS_FILE* pFile, char* pu8Buffer, U32 u32Length)
{
  return s_chunk(pFile, "IDAT", (const U8*)pu8Buffer, u32Length) ? TRUE : FALSE;
}

// Rows are stepped by the buffer's width, not the visible width, since a buffer row may hold more
// pixels than are shown.
static const U16* s_row(const BITMAP* b, U32 y) { return (const U16*)b->pBuffer + (size_t)y * b->__u32PixelWidthOfBuffer; }

BOOLEAN T_MMC_bWriteScreenPng(FS_FILE* pFile, const BITMAP* b, volatile U32* pnLines)
{
  // Collects compressed bytes across rows, so each IDAT chunk except possibly the last holds
  // exactly PNG_IDAT_BYTES.
  static U8 out[PNG_IDAT_BYTES];
  static U8 row[PNG_ROW_BYTES];
  U8 ihdr[13] = {};
  L_BYTES_vPut32BE(ihdr, SCREEN_WIDTH);
  L_BYTES_vPut32BE(ihdr + 4, SCREEN_HEIGHT);
  // Eight bits a channel and colour type 2 (RGB). The remaining zero bytes select deflate, the
  // standard filter set and no interlacing, which is also what T_MMC_bDecodePng expects.
  ihdr[8] = 8, ihdr[9] = 2;
  if (!s_write(PNG_CONTROL, pFile, s_PNG_signature, sizeof s_PNG_signature) || !s_chunk(pFile, "IHDR", ihdr, sizeof ihdr))
    return FALSE;
  s_resetPool();
  z_stream z = {};
  z.zalloc = T_MMC_pvCompressMalloc;
  z.zfree = T_MMC_vCompressFree;
  if (deflateInit2(&z, DEFLATE_LEVEL, Z_DEFLATED, DEFLATE_WINDOW_BITS, DEFLATE_MEMORY_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
    return FALSE;
  bool bOk = true;
  z.next_out = out, z.avail_out = sizeof out;
  for (U32 y = 0; y < SCREEN_HEIGHT && bOk; y++) {
    const U16* px = s_row(b, y);
    // Each row starts with its filter type; 0 stores the pixels unfiltered.
    row[0] = 0;
    for (U32 x = 0; x < SCREEN_WIDTH; x++) {
      const U16 v = px[x];
      // The 5- and 6-bit channels move to the top of their bytes with zeros below, so 0xFFFF
      // becomes 248, 252, 248. s_putRow drops those low bits again, so a saved pixel loads back as
      // the same RGB565 value.
      row[1 + 3 * x] = (U8)((v >> 11) << 3);
      row[2 + 3 * x] = (U8)(((v >> 5) & 0x3F) << 2);
      row[3 + 3 * x] = (U8)((v & 0x1F) << 3);
    }
    z.next_in = row, z.avail_in = sizeof row;
    // One row can fill the output buffer in the middle, so deflate is called until the row is
    // consumed, and a full buffer is written and emptied before the next call.
    while (bOk && z.avail_in > 0) {
      bOk = deflate(&z, Z_NO_FLUSH) == Z_OK;
      if (bOk && z.avail_out == 0) {
        bOk = T_MMC_bWritePngIDATSection(pFile, (char*)out, sizeof out) != FALSE;
        z.next_out = out, z.avail_out = sizeof out;
      }
    }
    if (pnLines) *pnLines = y + 1;
  }
  // Flushes what deflate still holds. A full buffer is written and the loop goes on; at the end of
  // the stream a partly filled one is written, and an empty one is skipped so that no zero-length
  // IDAT appears.
  for (int r = Z_OK; bOk && r != Z_STREAM_END;) {
    r = deflate(&z, Z_FINISH);
    bOk = r == Z_OK || r == Z_STREAM_END || r == Z_BUF_ERROR;
    const U32 n = (U32)(sizeof out - z.avail_out);
    if (bOk && (z.avail_out == 0 || (r == Z_STREAM_END && n > 0))) {
      bOk = T_MMC_bWritePngIDATSection(pFile, (char*)out, n) != FALSE;
      z.next_out = out, z.avail_out = sizeof out;
    }
  }
  deflateEnd(&z);
  return bOk && s_chunk(pFile, "IEND", nullptr, 0) ? TRUE : FALSE;
}

// Writes a 32-byte header and then the pixels as big-endian RGB565. The offsets must match
// T_MMC_vLoadThumbnail, which reads the waypoint from byte 4: depth at 6, date at 8, position at
// 12 and 16.
static bool s_writeThumbnail(FS_FILE* f, const BITMAP* b, const POINT* pMark)
{
  U8 h[THUMB_HEADER_BYTES] = {};
  F32 depth = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchFloat(FCC("IDEP"), &depth, &bValid, nullptr) && bValid && depth > 0) {
    // Rounded to hundredths and capped to fit 16 bits: 3.2 is stored as 320, and 700 as 65535.
    const U32 cm = std::min<U32>((U32)(depth * 100.0f + 0.5f), 0xFFFF);
    L_BYTES_vPut16BE(h + 6, cm);
  }
  U32 when = 0;
  if (H_DATABASE_bFetchU32(FCC("IDTM"), &when, &bValid, nullptr) && bValid) L_BYTES_vPut32BE(h + 8, when);
  if (pMark) {
    // Byte 1 says that the waypoint is valid. The thumbnail list takes the date and position only
    // when it is set, though the date is written even without a mark.
    h[1] = 1;
    L_BYTES_vPut32BE(h + 12, (U32)pMark->x);
    L_BYTES_vPut32BE(h + 16, (U32)pMark->y);
  }
  if (!s_write(THUMB_CONTROL, f, h, sizeof h)) return false;
  U8 line[THUMB_WIDTH * 2];
  // every fourth row from the bottom, every fourth column
  for (U32 r = 0; r < THUMB_HEIGHT; r++) {
    // The rows run 479, 475 and so on down to 3, and the columns 0, 4 up to 796, which gives 200 x
    // 120 pixels.
    const U16* px = s_row(b, SCREEN_HEIGHT - 1 - 4 * r);
    for (U32 c = 0; c < THUMB_WIDTH; c++) L_BYTES_vPut16BE(line + 2 * c, px[4 * c]);
    if (!s_write(THUMB_CONTROL, f, line, sizeof line)) return false;
  }
  return true;
}

// ---- numbers

// The next free number after 'SFID' in the directory, 0 when none is or the directory cannot be read.
static U32 s_freeNumber(const std::string& dir)
{
  S32 last = 0;
  BOOLEAN bValid = FALSE;
  U32 n = 1;
  // The search starts one past the last number used: after 41 it tries 42 first. Without a valid
  // stored value it starts at 1 and stores 1.
  if (H_DATABASE_bFetchS32(FCC("SFID"), &last, &bValid, nullptr) && bValid) n = (U32)(last + 1);
  else H_DATABASE_bUpdateValueS32(FCC("SFID"), 1, P_NORMAL);
  std::vector<std::string> names;
  // The names are read once, so the tries below compare in memory instead of going to the card for
  // each number.
  DIR* d = opendir(HP_Path(dir.c_str()).c_str());
  if (d == nullptr) return 0;
  while (struct dirent* e = readdir(d)) names.push_back(e->d_name);
  closedir(d);
  for (U32 tries = 0; tries < NUMBERS; tries++, n++) {
    // Wraps from 99999 back to 1, because 0 is this function's answer for failure.
    n %= NUMBERS;
    if (n == 0) n = 1;
    char stem[16];
    snprintf(stem, sizeof stem, "S%05u", (unsigned)n);
    bool bTaken = false;
    // Only the six characters of the stem are compared, in either letter case, so "s00042.bmp"
    // also makes 42 taken, whatever its extension.
    for (const std::string& name : names) bTaken = bTaken || strncasecmp(name.c_str(), stem, 6) == 0;
    if (!bTaken) return n;
  }
  return 0;
}

// Opens a board path for writing, or gives null when HP_bMayWrite refuses the real path or the
// open fails. The close-on-exec flag keeps a program started later from inheriting the file.
static FS_FILE* s_create(const std::string& board)
{
  const std::string real = HP_Path(board.c_str());
  FS_FILE* f = HP_bMayWrite(real.c_str()) ? fopen(real.c_str(), "wb") : nullptr;
  if (f) fcntl(fileno(f), F_SETFD, FD_CLOEXEC);
  return f;
}

static void s_remove(const std::string& board)
{
  const std::string real = HP_Path(board.c_str());
  if (HP_bMayWrite(real.c_str())) unlink(real.c_str());
}

static void s_showProgress(const char* pFile) { T_MMC_MESSAGE_vShowFile(BUSY, pFile, s_numLineCnt * 100 / SCREEN_HEIGHT); }

// ---- snapshot

static void s_finish(void)
{
  if (!T_MMC_MESSAGE_bShown()) T_MMC_MESSAGE_vShow(T_MMC_MESSAGE_eStatus());
  L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
  T_VIEW_vSnapshotSaveComplete();
}

// Without a place for the picture an ordinary mark is still set, and s_finish still hands the
// bitmap back.
static void s_noCard(void)
{
  T_MMC_vInvalidateThumbNailList();
  T_NAV_vHandleMark();
  T_MMC_MESSAGE_vShow(NO_MMC);
  s_finish();
}

// Every path ends in s_finish, which signals the release of the bitmap, so b must not be touched
// after that call.
void T_MMC_vSaveScreenDump(BITMAP* b)
{
  T_MMC_MESSAGE_vShowFile(BUSY, "", 0);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  if (b == nullptr || b->pBuffer == nullptr || b->pixels_wide < SCREEN_WIDTH || b->pixels_high < SCREEN_HEIGHT) {
    log_me("[%d]%s: no screen to save", __LINE__, __func__);
    T_MMC_MESSAGE_vShowFile(FAILURE, "", 0);
    s_finish();
    return;
  }
  // The space needed for the two files. For 800 x 480 the second figure is 200 * 120 * 2 + 32 =
  // 48,032 bytes. The 0 ends the list.
  const U32 sizes[] = {SNAPSHOT_PNG_BYTES,
                       (U32)(((b->pixels_wide + 3) / 4) * ((b->pixels_high + 3) / 4) * 2 + THUMB_HEADER_BYTES), 0};
  static const char* const dirs[] = {"SNAPSHOT", "IMAGES", nullptr};
  s_numLineCnt = 0;
  // The returned name belongs to this function and is freed on both paths.
  char* dir = T_MMC_pcDeviceMakeDirectory(dirs, sizes);
  const U32 number = dir ? s_freeNumber(dir) : 0;
  if (number == 0) {
    log_me("[%d]%s: no card or no free number for a snapshot (%s)", __LINE__, __func__, dir ? dir : "no card");
    free(dir);
    s_noCard();
    return;
  }
  // Stored before anything is written, so the next search starts after this number even if the
  // save fails.
  H_DATABASE_bUpdateValueS32(FCC("SFID"), (S32)number, P_NORMAL);
  char stem[16];
  snprintf(stem, sizeof stem, "S%05u", (unsigned)(number % NUMBERS));
  POINT mark = {};
  BOOLEAN bMarked = FALSE;
  U32 scsc = 0;
  // A named waypoint is placed only when "SCSC" is nonzero. Its position then goes into the
  // thumbnail header, where s_findAtWaypoint can match it.
  if (H_DATABASE_bFetchU32(FCC("SCSC"), &scsc, nullptr, nullptr) && scsc != 0) {
    char name[16] = {};
    T_MMC_vHandleWaypointLanguage(name, stem);
    T_NAV_vHandleNamedMarkWithIcon(name, WAYPOINT_SNAPSHOT_ICON, &mark, &bMarked);
  }
  const std::string base = std::string(dir) + "/" + stem;
  free(dir);
  const std::string shown = std::string(stem) + ".PNG";
  s_showProgress(shown.c_str());
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  FS_FILE* png = s_create(base + ".PNG");
  FS_FILE* thumb = png ? s_create(base + ".DAT") : nullptr;
  bool bOk = png && thumb;
  if (bOk) {
    U_MMC_bBufferedIO(INITIALIZE_WRITE, &s_sIOBufferControl[PNG_CONTROL], nullptr, 0, nullptr);
    U_MMC_bBufferedIO(INITIALIZE_WRITE, &s_sIOBufferControl[THUMB_CONTROL], nullptr, 0, nullptr);
    // The thumbnail is started only after the complete PNG succeeded.
    bOk = T_MMC_bWriteScreenPng(png, b, &s_numLineCnt) && s_writeThumbnail(thumb, b, bMarked ? &mark : nullptr);
  }
  // The close stands to the left of && so that it also runs after a failed write, and a failed
  // close counts as a failed save.
  if (png) bOk = U_MMC_bBufferedIO(CLOSE_WRITE, &s_sIOBufferControl[PNG_CONTROL], nullptr, 0, png) && bOk;
  if (thumb) bOk = U_MMC_bBufferedIO(CLOSE_WRITE, &s_sIOBufferControl[THUMB_CONTROL], nullptr, 0, thumb) && bOk;
  log_me("[%d]%s: %s %s", __LINE__, __func__, base.c_str(), bOk ? "saved" : "not saved");
  if (!bOk) {
    // Half a pair is of no use: the list is built from the .DAT and the review shows the picture,
    // so both names go.
    s_remove(base + ".PNG");
    s_remove(base + ".DAT");
  }
  T_MMC_MESSAGE_vShowFile(bOk ? SUCCESS : FAILURE, shown.c_str(), 100);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  // Makes the next use of the list read the card again and find the new snapshot.
  T_MMC_vInvalidateThumbNailList();
  s_finish();
}

// ---- the autopilot's pictures

void T_MMC_vSaveCorvioScreenshot(U32 u32Length, U8* pData)
{
  T_MMC_MESSAGE_vShowFile(BUSY, "", 0);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  const U32 sizes[] = {u32Length, 0};
  static const char* const dirs[] = {"CORVIO", nullptr};
  char* dir = pData && u32Length ? T_MMC_pcDeviceMakeDirectory(dirs, sizes) : nullptr;
  // Shares the "SFID" counter with the snapshots, so the numbers of both kinds advance in one
  // sequence, although the taken names are looked up in "CORVIO" alone.
  const U32 number = dir ? s_freeNumber(dir) : 0;
  if (number == 0) {
    free(dir);
    H_MEMORY_vFree(pData);
    T_MMC_MESSAGE_vShow(NO_MMC);
    L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return;
  }
  H_DATABASE_bUpdateValueS32(FCC("SFID"), (S32)number, P_NORMAL);
  char stem[16];
  snprintf(stem, sizeof stem, "S%05u.PNG", (unsigned)(number % NUMBERS));
  const std::string board = std::string(dir) + "/" + stem;
  free(dir);
  // A local control keeps this write apart from the two used by the snapshot writer.
  BUFFERED_IO_CONTROL c = {};
  FS_FILE* f = s_create(board);
  bool bOk = f && U_MMC_bBufferedIO(INITIALIZE_WRITE, &c, nullptr, 0, nullptr) &&
             U_MMC_bBufferedIO(BUFFERED_WRITE, &c, (char*)pData, (int)u32Length, f);
  if (f) bOk = U_MMC_bBufferedIO(CLOSE_WRITE, &c, nullptr, 0, f) && bOk;
  if (!bOk) s_remove(board);
  T_MMC_MESSAGE_vShowFile(bOk ? SUCCESS : FAILURE, stem, 100);
  L_SEMA_Signal(SEMA_VIEW_UPDATE);
  H_MEMORY_vFree(pData);
}

// ---- reading

static bool s_readAll(int (*pfnRead)(void*, U8*, int), void* ctx, U8* p, int n) { return pfnRead(ctx, p, n) == n; }

// Picks whichever of left, above and upper left lies nearest to a + b - c, ties going in that
// order. For 50, 60 and 50 the estimate is 60, so the one above, 60, is returned.
static U8 s_paeth(int a, int b, int c)
{
  const int p = a + b - c, pa = abs(p - a), pb = abs(p - b), pc = abs(p - c);
  return (U8)(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter (the five types of the PNG standard, three bytes a pixel) against the
// row above it (zeros above the first): false for an unknown type.
static bool s_unfilter(U8* row, const U8* above)
{
  U8* x = row + 1;
  const U8* up = above + 1;
  const int n = PNG_ROW_BYTES - 1;
  switch (row[0]) {
    case 0: return true;
    case 1:
      // Works in place from left to right, because each byte needs its already restored left
      // neighbour. The first pixel has none, which counts as zero, so it stays as stored.
      for (int i = 3; i < n; i++) x[i] = (U8)(x[i] + x[i - 3]);
      return true;
    case 2:
      for (int i = 0; i < n; i++) x[i] = (U8)(x[i] + up[i]);
      return true;
    case 3:
      // The sum is formed as an int before halving: 200 and 100 give 150, where an 8-bit sum would
      // wrap to 44 and give 22.
      for (int i = 0; i < n; i++) x[i] = (U8)(x[i] + (((i >= 3 ? x[i - 3] : 0) + up[i]) >> 1));
      return true;
    case 4:
      for (int i = 0; i < n; i++) x[i] = (U8)(x[i] + s_paeth(i >= 3 ? x[i - 3] : 0, up[i], i >= 3 ? up[i - 3] : 0));
      return true;
    default: return false;
  }
}

static void s_putRow(BITMAP* b, S32 left, S32 y, const U8* row)
{
  // Rows and columns outside the visible area or the buffer are dropped, so callers may pass an
  // offset that is negative or lets the picture overhang.
  if (y < 0 || y >= b->pixels_high || (U32)y >= b->__u32PixelHeightOfBuffer) return;
  U16* px = (U16*)b->pBuffer + (size_t)y * b->__u32PixelWidthOfBuffer;
  for (S32 i = 0; i < SCREEN_WIDTH; i++) {
    const S32 x = left + i;
    if (x < 0 || x >= b->pixels_wide || (U32)x >= b->__u32PixelWidthOfBuffer) continue;
    const U8* p = row + 1 + 3 * i;
    // Packs three bytes into RGB565: 255, 128, 8 gives 0xF800 | 0x0400 | 0x0001 = 0xFC01.
    px[x] = (U16)(((p[0] & 0xF8) << 8) | ((p[1] & 0xFC) << 3) | (p[2] >> 3));
  }
}

BOOLEAN T_MMC_bDecodePng(int (*pfnRead)(void*, U8*, int), void* ctx, BITMAP* b, S32 s32Left, S32 s32Top)
{
  // Signature, chunk length and type, the 13 bytes of IHDR and its CRC, read in one piece. A size
  // other than the screen's, another pixel format or interlacing is refused before the bitmap is
  // touched.
  U8 head[8 + 8 + 13 + 4];
  if (!s_readAll(pfnRead, ctx, head, sizeof head) || memcmp(head, s_PNG_signature, 8) != 0 || L_BYTES_u32GetBE(head + 8) != 13 ||
      memcmp(head + 12, "IHDR", 4) != 0 || L_BYTES_u32GetBE(head + 16) != SCREEN_WIDTH || L_BYTES_u32GetBE(head + 20) != SCREEN_HEIGHT ||
      head[24] != 8 || head[25] != 2 || head[28] != 0)
    return FALSE;
  static U8 in[PNG_IDAT_BYTES];
  static U8 rows[2][PNG_ROW_BYTES];
  // The two buffers take turns as current row and row above. Zeroing them gives the first row the
  // all-zero predecessor that the filters assume.
  memset(rows, 0, sizeof rows);
  z_stream z = {};
  if (inflateInit2(&z, INFLATE_WINDOW_BITS) != Z_OK) return FALSE;
  U32 y = 0, cur = 0;
  size_t filled = 0;
  bool bOk = true, bEnd = false;
  while (bOk && !bEnd) {
    U8 ch[8];
    // Running out of data here leaves bOk set, but the row count at the end still turns a short
    // picture into FALSE.
    if (!s_readAll(pfnRead, ctx, ch, 8)) break;
    U32 len = L_BYTES_u32GetBE(ch);
    if (len > 0x7FFFFFFFu) break;
    if (memcmp(ch + 4, "IEND", 4) == 0) break;
    const bool bData = memcmp(ch + 4, "IDAT", 4) == 0;
    // Chunks of other types are read and dropped, since the reader cannot seek. A chunk of 40,000
    // bytes goes in pieces of 16,384, 16,384 and 7,232.
    while (bOk && len > 0) {
      const int piece = (int)std::min<U32>(len, sizeof in);
      if (!s_readAll(pfnRead, ctx, in, piece)) {
        bOk = false;
        break;
      }
      len -= (U32)piece;
      if (!bData || bEnd) continue;
      z.next_in = in, z.avail_in = (uInt)piece;
      while (bOk && z.avail_in > 0 && !bEnd) {
        // Output is limited to the rest of the current row, so inflate stops at each row's end.
        // filled carries a partial row over to the next piece or the next IDAT chunk.
        z.next_out = rows[cur] + filled, z.avail_out = (uInt)(PNG_ROW_BYTES - filled);
        const int r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END) bOk = false;
        filled = PNG_ROW_BYTES - z.avail_out;
        if (bOk && filled == PNG_ROW_BYTES) {
          if (!s_unfilter(rows[cur], rows[cur ^ 1])) bOk = false;
          else s_putRow(b, s32Left, s32Top + (S32)y, rows[cur]);
          // The row just restored becomes the row above for the next one, which is why it must be
          // unfiltered before the swap.
          cur ^= 1, filled = 0;
          if (++y == SCREEN_HEIGHT) bEnd = true;
        }
        if (r == Z_STREAM_END) bEnd = true;
      }
    }
    U8 crc[4];
    if (bOk && !s_readAll(pfnRead, ctx, crc, 4)) bOk = false;  // chunk CRCs are not checked
  }
  inflateEnd(&z);
  return bOk && y == SCREEN_HEIGHT ? TRUE : FALSE;
}

static int s_readControl(void* ctx, U8* p, int n) { return U_MMC_nBufferedRead(p, n, (BUFFERED_IO_CONTROL*)ctx); }

static bool s_readBmp(const std::string& board, BITMAP* b)
{
  const S32 w = b->pixels_wide_full_screen > 0 ? b->pixels_wide_full_screen : b->pixels_wide;
  const S32 h = b->pixels_high_full_screen > 0 ? b->pixels_high_full_screen : b->pixels_high;
  // BMP rows are padded to a multiple of four bytes: 800 pixels need 2,400, while 801 would need
  // 2,403 and take 2,404.
  const U32 rowBytes = ((U32)w * 3 + 3) & ~3u;
  const std::string real = HP_Path(board.c_str());
  FILE* f = HP_bMayRead(real.c_str()) ? fopen(real.c_str(), "rb") : nullptr;
  if (f == nullptr) return false;
  // The header's fields are not read; the exact length is the test. For 800 x 480 it is 480 *
  // 2,400 + 54 = 1,152,054 bytes.
  bool bOk = fseek(f, 0, SEEK_END) == 0 && ftell(f) == (long)((U64)h * rowBytes + BMP_HEADER_BYTES) &&
             fseek(f, BMP_HEADER_BYTES, SEEK_SET) == 0;
  std::vector<U8> row(rowBytes);
  for (S32 r = 0; bOk && r < h; r++) {
    bOk = fread(row.data(), 1, rowBytes, f) == rowBytes;
    const S32 y = h - 1 - r;  // stored from the bottom up
    // A row below the visible area has still been read, so the file position stays in step with r.
    if (!bOk || y >= b->pixels_high || (U32)y >= b->__u32PixelHeightOfBuffer) continue;
    U16* px = (U16*)b->pBuffer + (size_t)y * b->__u32PixelWidthOfBuffer;
    for (S32 x = 0; x < w && x < b->pixels_wide; x++) {
      const U8 blue = row[3 * x], green = row[3 * x + 1], red = row[3 * x + 2];
      px[x] = (U16)(((green >> 2) << 5) | (blue >> 3) | ((red >> 3) << 11));
    }
  }
  fclose(f);
  return bOk;
}

// Only a dot after the last slash starts an extension: "A.B/S00001" becomes "A.B/S00001.BMP" and
// keeps its folder name.
static std::string s_withExtension(const std::string& name, const char* ext)
{
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  return (dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name : name.substr(0, dot)) + "." + ext;
}

// Owns pFileName and frees it on every path. The request number is compared once, before the
// bitmap is written to.
void T_MMC_vReadBMP16(char* pFileName, BITMAP* b, U32 u32RequestID, U32* pu32LatestRequestID)
{
  T_MMC_MESSAGE_vSetStatus(BUSY);
  if ((pu32LatestRequestID && *pu32LatestRequestID != u32RequestID) || pFileName == nullptr || b == nullptr ||
      b->pBuffer == nullptr) {
    // a request that is no longer the latest may name a page the review has given back
    T_MMC_MESSAGE_vSetStatus(pFileName && b && b->pBuffer ? SUCCESS : FAILURE);
    H_MEMORY_vFree(pFileName);
    return;
  }
  G_BMP_vSet(b, gCOLOR_pcolColorTable[BACKGROUND_COLOR]);
  static char buffer[REVIEW_BUFFER_BYTES];
  bool bOk = false;
  // The BMP is tried only when the named file cannot be opened. A PNG that opens but does not
  // decode ends in FAILURE.
  if (BUFFERED_IO_CONTROL* c = U_MMC_psBufferedOpen(pFileName, "rb", buffer, sizeof buffer)) {
    bOk = T_MMC_bDecodePng(s_readControl, c, b, 0, 0) != FALSE;
    U_MMC_nBufferedClose(c);
  } else {
    bOk = s_readBmp(s_withExtension(pFileName, "BMP"), b);
  }
  if (!bOk) log_me("[%d]%s: %s is no snapshot picture", __LINE__, __func__, pFileName);
  T_MMC_MESSAGE_vSetStatus(bOk ? SUCCESS : FAILURE);
  H_MEMORY_vFree(pFileName);
}

// ---- the built-in lake-map picture

#include "u_mmc_tarnvale_image.inc"

int U_MMC_nTarnvaleImageSize(void) { return (int)sizeof s_u8TarnvaleImage_code; }

int U_MMC_nTarnvaleImageRead(char* pBuffer, int nSize, int* nCurrentPos)
{
  const int size = U_MMC_nTarnvaleImageSize();
  // At the end of the picture the answer is 0, which s_readAll takes as a short read, so the
  // decoder stops.
  if (pBuffer == nullptr || nCurrentPos == nullptr || nSize <= 0 || *nCurrentPos < 0 || *nCurrentPos >= size) return 0;
  const int n = std::min(nSize, size - *nCurrentPos);
  memcpy(pBuffer, s_u8TarnvaleImage_code + *nCurrentPos, (size_t)n);
  *nCurrentPos += n;
  return n;
}

static int s_readBuiltIn(void* ctx, U8* p, int n) { return U_MMC_nTarnvaleImageRead((char*)p, n, (int*)ctx); }

void T_MMC_vReadTarnvaleBMP(BITMAP* b)
{
  T_MMC_MESSAGE_vSetStatus(BUSY);
  if (b == nullptr || b->pBuffer == nullptr || b->pixels_wide <= 0 || b->pixels_high <= 0) {
    T_MMC_MESSAGE_vSetStatus(FAILURE);
    return;
  }
  G_BMP_vSet(b, gCOLOR_pcolColorTable[BACKGROUND_COLOR]);
  // A bitmap 1,024 wide puts the picture 35 pixels in, and one 800 wide at 0. A narrower one gives
  // a negative offset, and s_putRow cuts off the left side.
  const S32 left = std::min<S32>(b->pixels_wide - SCREEN_WIDTH, 35);
  // From 624 rows up the picture stays 144 rows above the bottom: 768 rows give a top of 768 - 480
  // - 144 = 144. With fewer rows the top comes out as 0.
  const S32 fromBottom = b->pixels_high > 623 ? 144 : b->pixels_high - SCREEN_HEIGHT;
  int at = 0;
  const bool bOk = T_MMC_bDecodePng(s_readBuiltIn, &at, b, left, b->pixels_high - SCREEN_HEIGHT - fromBottom) != FALSE;
  T_MMC_MESSAGE_vSetStatus(bOk ? SUCCESS : FAILURE);
}
