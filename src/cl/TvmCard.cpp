// Card set-up and grid definitions of the lake-map library, and the tile decompression.
#include "TvmCard.h"

#include <lzo/lzo1x.h>
#include <string.h>

#include "ClMalloc.h"
#include "TvmColors.h"
#include "TvmConvert.h"
#include "TvmFileIo.h"
#include "TvmTiles.h"
#include "l_utils.h"

// Opens a card and fills the state that the tile, colour and conversion code reads. TVMToQZInit
// runs the steps in order: setup.bin gives the zone, map prefix and hemisphere, the grid file
// gives the grids, and buffers, parameters and symbols follow only when both have been read. The
// decompression of a tile stands apart from this and starts the LZO library on demand.
S32 UTMZone;
S32 MaxDepthLayer = 7;
char MaxSubFileID = 'D';
S32 GridDefsValid[MAX_GRIDS];
S32 InitCalled;
S32 CurSubFileLev = -1;
static S32 s_hemisphere = 1;
static char s_cardName[13];
static bool s_haveLZOInit;
static const U32 METRIC_MARKER = 0x7F73E4C3u;

S32 TvmQz_lGetUtmZoneHemisphere(void) { return s_hemisphere; }

int InitLZO(void)
{
  if (!s_haveLZOInit) s_haveLZOInit = lzo_init() == LZO_E_OK;
  return s_haveLZOInit ? 1 : 0;
}

// A group starts with a signed count k: above 0 the next k bytes are copied, below 0 the next byte
// is repeated -k times, and 0 writes nothing but still takes two bytes. Input 3 a b c -4 d gives a
// b c d d d d, so the result is 7. A group that would overrun the input or dst returns 0, though
// earlier groups have then been written.
int DeCompressByteArray(const S8* src, int length, U8* dst, int capacity)
{
  int in = 0, out = 0;
  while (in < length) {
    const int k = src[in];
    if (k >= 1) {
      if (out + k > capacity || in + 1 + k > length) return 0;  // a literal group past the input fails
      memcpy(dst + out, src + in + 1, (size_t)k);
      out += k;
      in += 1 + k;
    } else {
      if (out - k > capacity) return 0;
      if (k < 0 && in + 1 >= length) return 0;
      if (k < 0) memset(dst + out, (U8)src[in + 1], (size_t)-k);
      out -= k;
      in += 2;
    }
  }
  return out;
}

int DecompressBinaryRecord(U8* dst, int capacity, const U8* src, int length)
{
  if (!dst || !src || capacity <= 0 || length <= 0 || !InitLZO()) return 0;
  // n goes in as the room in dst and comes back as the number of bytes written.
  lzo_uint n = (lzo_uint)capacity;
  if (lzo1x_decompress_safe(src, (lzo_uint)length, dst, &n, nullptr) != LZO_E_OK) return 0;
  return (int)n;
}

// The run-length data between the two stages goes to a work buffer of the same capacity as dst, so
// a tile whose intermediate form is larger than that is refused.
int DecompressTile(U8* dst, int capacity, const U8* src, int length)
{
  if (capacity <= 0) return 0;
  U8* work = (U8*)cl_malloc((unsigned)capacity);
  if (!work) return 0;
  int ok = 0;
  if (dst && src) {
    const int n = DecompressBinaryRecord(work, capacity, src, length);
    if (n > 0) ok = DeCompressByteArray((const S8*)work, n, dst, capacity) > 0 ? 1 : 0;
  }
  cl_free(work);
  return ok;
}

static bool s_refuse(const char* what)
{
  log_me("lake card refused: %s", what);
  return false;
}

static bool s_readSetup(void)
{
  char path[TVM_PATH_LEN];
  if (!TVMMakePath(path, TVMPath, "setup.bin")) return s_refuse("card path too long");
  FILE* f = db_fopen(path, "rb");
  if (!f) return false;
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  U8 b[29] = {};
  const bool ok = length >= 24 && fseek(f, 0, SEEK_SET) == 0 && fread(b, 1, length >= 29 ? 29 : (size_t)length, f) > 0;
  if (db_fclose(f) != 0 || !ok) return s_refuse("setup.bin unreadable");
  if (!memchr(b + 12, 0, 12)) return s_refuse("card name without a terminator");
  // A file of 28 bytes has the hemisphere at offset 24, one of 29 or more at offset 25; shorter
  // files keep 1.
  s_hemisphere = 1;
  if (length == 28) s_hemisphere = ClGetS32(b + 24);
  else if (length >= 29) s_hemisphere = ClGetS32(b + 25);
  UTMZone = ClGetS32(b);
  MaxDepthLayer = ClGetS32(b + 4);
  char prefix[3] = {(char)b[8], (char)b[9], 0};
  TVMSelectMap(prefix);
  MaxSubFileID = (char)b[10];
  memcpy(s_cardName, b + 12, 12);
  return true;
}

static bool s_tileFileExists(int grid)
{
  char name[32], path[TVM_PATH_LEN];
  snprintf(name, sizeof name, "%s%ldA.bin", MapPrefix, (long)GridDefs[grid].GridID);
  if (!TVMMakePath(path, TVMPath, name)) return false;
  FILE* f = db_fopen(path, "rb");
  if (!f) return false;
  db_fclose(f);
  return true;
}

static bool s_readGrids(void)
{
  char name[32], path[TVM_PATH_LEN];
  snprintf(name, sizeof name, "%sgrddef.bin", MapPrefix);
  if (!TVMMakePath(path, TVMPath, name)) return s_refuse("card path too long");
  FILE* f = db_fopen(path, "rb");
  if (!f) return false;
  long length = -1;
  if (fseek(f, 0, SEEK_END) == 0) length = ftell(f);
  U8 head[4];
  bool ok = length >= 4 && fseek(f, 0, SEEK_SET) == 0 && fread(head, 1, 4, f) == 4;
  const S32 n = ok ? ClGetS32(head) : 0;
  // A record takes 44 bytes, nine 32-bit values and a double, after the 4-byte count: 3 grids need
  // 4 + 132 = 136 bytes.
  if (ok && (n < 1 || n > MAX_GRIDS || 4 + 44 * (long)n > length)) ok = s_refuse("grid count");
  NumGrids = 0;
  for (S32 j = 0; ok && j < n; ++j) {
    U8 r[44];
    if (fread(r, 1, 44, f) != 44) {
      ok = false;
      break;
    }
    GRIDDEF& g = GridDefs[j];
    g = {ClGetS32(r), ClGetS32(r + 4), ClGetS32(r + 8), ClGetS32(r + 12), ClGetS32(r + 16), ClGetS32(r + 20),
         ClGetS32(r + 24), ClGetS32(r + 28), ClGetS32(r + 32), ClGetF64(r + 36)};
    // Cell arithmetic later divides by the width, height and column count; !(x > 0) also refuses a
    // NaN scale.
    if (g.GridWidth <= 0 || g.GridHeight <= 0 || g.nGridCol <= 0 || g.nGridRow <= 0 || !(g.MetersPerPixel > 0))
      ok = s_refuse("grid of no size");
  }
  if (ok) {
    NumGrids = n;
    for (S32 j = 0; j < n; ++j) {
      const bool exists = s_tileFileExists(j);
      // a grid with files is valid whatever the card opened before said
      GridDefsValid[j] = exists ? 1 : 0;
    }
    // The marker may stand in either of the two 32-bit words after the last record; a file without
    // those 8 bytes counts as not metric. TVMDepthLabelText reads its values by this flag.
    isMetricEncoded = 0;
    U8 m[8] = {};
    if (fread(m, 1, 8, f) == 8 && ((U32)ClGetS32(m) == METRIC_MARKER || (U32)ClGetS32(m + 4) == METRIC_MARKER))
      isMetricEncoded = 1;
  }
  if (db_fclose(f) != 0) ok = false;
  if (!ok) NumGrids = 0;
  return ok;
}

int TVMToQZInit(ClInstance* instance, char* cardName)
{
  InitCalled = 1;
  CurSubFileLev = -1;
  InitReadBuffer(1);
  snprintf(TVMPath, sizeof TVMPath, "%s", instance ? instance->szPath : "");
  if (!s_readSetup()) return 0;
  if (cardName) memcpy(cardName, s_cardName, 12);
  if (!s_readGrids()) return 0;
  AllocateImageTileBuffer(ImageTileBufferEntriesWanted());
  ClearImageTileBuffer();
  LoadQZParms(TVMPath);
  LoadQZSymList(TVMPath);
  return UTMZone;
}
