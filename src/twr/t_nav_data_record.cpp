// The card and stream records: byte order between the unit's little-endian images and the
// big-endian file form, field by field, and the conversion of older versions to the current.
#include <stdlib.h>
#include <string.h>

#include "l_bytes.h"
#include "t_nav_data.h"

// Turns card records between file and unit byte order in place, and rebuilds older tracks and
// routes in the version 3 layout. T_NAV_DATA_pvReadItem runs the whole path for one file: length
// check, read, swap to unit order, conversion. The swaps and the conversion work at fixed body
// offsets and take no buffer length, so T_NAV_DATA_u32BodyLength has to accept a record first. The
// conversion reads its counts in unit order and so comes after the swap.
static const S64 X_LIMIT = 20038300, X_WORLD = 40076600, Y_LIMIT = 15433198;

// Reversing a field's bytes turns unit order into file order and back.
static void s_swap(U8* p, U32 n)
{
  for (U32 i = 0; i < n / 2; i++) {
    const U8 t = p[i];
    p[i] = p[n - 1 - i];
    p[n - 1 - i] = t;
  }
}
static void s_swap16s(U8* p, U32 n) { for (U32 i = 0; i < n; i++) s_swap(p + 2 * i, 2); }
static void s_swap32s(U8* p, U32 n) { for (U32 i = 0; i < n; i++) s_swap(p + 4 * i, 4); }
static U32 s_min(U32 a, U32 b) { return a < b ? a : b; }

void T_NAV_DATA_vPutHeader(U8* p, const NAV_DATA_STRUCTURE_HEADER* h)
{
  p[0] = h->u8Type, p[1] = h->u8Version;
  L_BYTES_vPut16LE(p + 2, h->u16Size), L_BYTES_vPut16LE(p + 4, h->u16Index), L_BYTES_vPut16LE(p + 6, h->u16Reserved);
}

// Reads the size in file order, so it must run before T_NAV_DATA_vBigEndianToHost. A version 3
// track carries 0, as its 131072-byte body is more than 16 bits can express.
U32 T_NAV_DATA_u32FileRecordSize(const U8* p) { return L_BYTES_u16GetBE(p + 2); }

NAV_DATA_STRUCTURE_HEADER T_NAV_DATA_tGetHeader(const U8* p)
{
  return {p[0], p[1], (U16)L_BYTES_u16GetLE(p + 2), (U16)L_BYTES_u16GetLE(p + 4), (U16)L_BYTES_u16GetLE(p + 6)};
}

// ---- Bodies; bToFile: the counts are read before the swap, else after ----
static void s_slot(U8* b)
{
  // The status in the low six bits picks the layout. It lies in a single byte, which no swap
  // changes, so both directions share this code.
  switch (b[0] & 0x3F) {
    case NAV_STATUS_GROUP_HEADER: s_swap16s(b + 2, 1), s_swap32s(b + 4, 1), s_swap16s(b + 8, 4); break;
    case NAV_STATUS_GROUP_BODY: s_swap16s(b + 2, 13); break;
    default: s_swap16s(b + 2, 1), s_swap32s(b + 4, 3); break;
  }
}

static void s_trackV3(U8* b, bool bToFile)
{
  // The count is readable in unit order only, so incoming it is swapped first, outgoing last. Read
  // too early, a count of 300 (01 2C in the file) would come out as 11265. The cap keeps the swap
  // inside the delta table.
  if (!bToFile) s_swap16s(b, 1);
  const U32 n = s_min(L_BYTES_u16GetLE(b), NAV_TRACK_DELTAS);
  if (bToFile) s_swap16s(b, 1);
  s_swap16s(b + 2, 1), s_swap32s(b + 4, 9);
  s_swap16s(b + 60, 3 * n);
}

// TRACK_V1 and TRACK_V2 (file to unit only): pairs from offset 24.
static void s_trackOld(U8* b, U32 u32Capacity)
{
  s_swap16s(b, 2), s_swap32s(b + 4, 5);
  s_swap16s(b + 24, 2 * s_min(L_BYTES_u16GetLE(b), u32Capacity));
}

static void s_route(U8* b, bool bToFile, U32 u32PointsAt, U32 u32Capacity)
{
  if (!bToFile) s_swap32s(b, 1);
  // The top two bits of this word are not part of the count; left in, they would push n up to the
  // cap.
  const U32 n = s_min(L_BYTES_u32GetLE(b) & 0x3FFFFFFF, u32Capacity);
  if (bToFile) s_swap32s(b, 1);
  s_swap32s(b + 4, 1);
  s_swap16s(b + u32PointsAt, n);
}

static void s_trailix(U8* b, bool bToFile)
{
  if (!bToFile) s_swap32s(b, 1);
  const U32 n = s_min(L_BYTES_u32GetLE(b), NAV_TRAILIX_POINTS);
  if (bToFile) s_swap32s(b, 1);
  s_swap32s(b + 4, 1), s_swap32s(b + 28, 9), s_swap(b + 64, 8), s_swap32s(b + 72, 1);
  memset(b + 80, 0, 12);  // the closest point, distance and bearing are the unit's own
  s_swap32s(b + 256, 2 * n);
}

void T_NAV_DATA_vHostToBigEndian(U8* r)
{
  U8* b = r + NAV_DATA_HEADER;
  s_swap16s(r + 2, 2);
  switch (r[0]) {
    case NAV_DATA_TRACK: s_trackV3(b, true); break;
    case NAV_DATA_SLOT: s_slot(b); break;
    case NAV_DATA_ROUTE: s_route(b, true, 28, NAV_ROUTE_POINTS); break;
    case NAV_DATA_TRAILIX: s_trailix(b, true); break;
    default: break;
  }
}

// A type byte of 0 on return marks a record that was not understood, its body left in file order;
// s_keepRecord tests for it.
void T_NAV_DATA_vBigEndianToHost(U8* h, U8* b)
{
  s_swap16s(h + 2, 2);
  const U8 v = h[1];
  switch (h[0]) {
    case NAV_DATA_TRACK:
      if (v <= 1) s_trackOld(b, NAV_DATA_TRACK_V1_DELTAS);
      else if (v == 2) s_trackOld(b, NAV_DATA_TRACK_V2_DELTAS);
      else if (v == 3) s_trackV3(b, false);
      else h[0] = 0;
      break;
    case NAV_DATA_SLOT:
      if (v <= 3 || (b[0] & 0x3F) == NAV_STATUS_GROUP_HEADER || (b[0] & 0x3F) == NAV_STATUS_GROUP_BODY) s_slot(b);
      else h[0] = 0;
      break;
    case NAV_DATA_ROUTE:
      if (v <= 2) s_route(b, false, 8, NAV_DATA_ROUTE_V1_POINTS);
      else if (v == 3) s_route(b, false, 28, NAV_ROUTE_POINTS);
      else h[0] = 0;
      break;
    case NAV_DATA_TRAILIX: s_trailix(b, false); break;
    default: h[0] = 0; break;
  }
}

// ---- Older versions ----
static S32 s_wrapX(S64 x) { return (S32)(x >= X_LIMIT + 1 ? x - X_WORLD : x < -X_LIMIT ? x + X_WORLD : x); }
// y stops at its limit where x goes round: 20038301 becomes -20038299 in x, but 15433200 becomes
// 15433198 in y.
static S32 s_clampY(S64 y) { return (S32)(y > Y_LIMIT ? Y_LIMIT : y < -Y_LIMIT ? -Y_LIMIT : y); }

// A 699- or 1,999-pair ring (unit order) into a current track image: deltas in ring order
// from the old first delta, depths 0, the box over the walked points.
static void s_convertOldTrack(const U8* in, U32 u32Capacity, U32 u32NameAt, U8* out)
{
  // The zeros stay where nothing is copied: the first-delta index at offset 2, as the ring is
  // unrolled from entry 0, and the depth ending each 6-byte entry.
  memset(out, 0, 131072);
  const U32 count = L_BYTES_u16GetLE(in);
  memcpy(out, in, 2);                 // u16Count
  memcpy(out + 4, in + 4, 20);        // time, ptFirst, ptLast
  memcpy(out + 40, in + u32NameAt, 20);
  S32 x = (S32)L_BYTES_u32GetLE(in + 8), y = (S32)L_BYTES_u32GetLE(in + 12);
  S32 minX = x, minY = y, maxX = x, maxY = y;
  const U32 n = s_min(count, u32Capacity);
  // With 699 pairs, a first delta of 698 and a count of 3, pairs 698, 0 and 1 become entries 0, 1
  // and 2. The remainder keeps the start inside the ring.
  U32 at = L_BYTES_u16GetLE(in + 2) % u32Capacity;
  for (U32 k = 0; k < n; k++, at = (at + 1) % u32Capacity) {
    const U8* pair = in + 24 + 4 * at;
    U8* e = out + 60 + 6 * k;
    memcpy(e, pair, 4);
    x = s_wrapX((S64)x + (S16)L_BYTES_u16GetLE(pair));
    y = s_clampY((S64)y + (S16)L_BYTES_u16GetLE(pair + 2));
    minX = x < minX ? x : minX, minY = y < minY ? y : minY;
    maxX = x > maxX ? x : maxX, maxY = y > maxY ? y : maxY;
  }
  L_BYTES_vPut32LE(out + 24, (U32)minX), L_BYTES_vPut32LE(out + 28, (U32)minY);
  L_BYTES_vPut32LE(out + 32, (U32)maxX), L_BYTES_vPut32LE(out + 36, (U32)maxY);
}

S32 T_NAV_DATA_nConvertRecord(NAV_DATA_STRUCTURE_HEADER* pOut, U8* out, const U8* r)
{
  const NAV_DATA_STRUCTURE_HEADER h = T_NAV_DATA_tGetHeader(r);
  const U8* in = r + NAV_DATA_HEADER;
  U16 size = 0;
  U8 version = 3;
  switch (h.u8Type) {
    case NAV_DATA_SLOT: memcpy(out, in, 28), size = NAV_DATA_SLOT_RECORD; break;
    case NAV_DATA_ROUTE:
      size = NAV_DATA_ROUTE_RECORD;
      if (h.u8Version >= 3) {
        memcpy(out, in, 128);
        break;
      }
      // The top two bits are kept from out, not taken from the record, so out must hold defined
      // bytes on entry; T_NAV_DATA_pvReadItem passes zeroed memory and gets them as 0.
      L_BYTES_vPut32LE(out, (L_BYTES_u32GetLE(out) & 0xC0000000u) | (L_BYTES_u32GetLE(in) & 0x3FFFFFFF));
      memcpy(out + 4, in + 4, 4);
      memcpy(out + 8, in + 48, 20);
      memcpy(out + 28, in + 8, 2 * NAV_DATA_ROUTE_V1_POINTS);
      memset(out + 28 + 2 * NAV_DATA_ROUTE_V1_POINTS, 0, 2 * ((U32)NAV_ROUTE_POINTS - NAV_DATA_ROUTE_V1_POINTS));
      break;
    case NAV_DATA_TRACK:
      if (h.u8Version <= 1) s_convertOldTrack(in, NAV_DATA_TRACK_V1_DELTAS, 2820, out);
      else if (h.u8Version == 2) s_convertOldTrack(in, NAV_DATA_TRACK_V2_DELTAS, 8020, out);
      else memcpy(out, in, 131072);
      break;
    default: version = 0; break;
  }
  // A track leaves size at 0, so a result of 0 does not by itself mean failure; an unknown kind
  // shows as type 0 in pOut.
  if (pOut) *pOut = {version ? h.u8Type : (U8)0, version, size, h.u16Index, h.u16Reserved};
  return size;
}

U32 T_NAV_DATA_u32BodyLength(U8 t, U8 v, U32 u32Size)
{
  const U32 body = u32Size >= NAV_DATA_HEADER ? u32Size - NAV_DATA_HEADER : 0;
  U32 want = 0;
  if (t == NAV_DATA_TRACK && v <= 1) want = NAV_DATA_TRACK_V1_BODY;
  else if (t == NAV_DATA_TRACK && v == 2) want = NAV_DATA_TRACK_V2_BODY;
  else if (t == NAV_DATA_TRACK && v == 3) want = 131072;
  else if (t == NAV_DATA_SLOT && (v == 2 || v == 3)) want = 28;
  else if (t == NAV_DATA_ROUTE && v <= 2) want = NAV_DATA_ROUTE_V1_BODY;
  else if (t == NAV_DATA_ROUTE && v == 3) want = 128;
  else if (t == NAV_DATA_TRAILIX && v == 1) want = 3072;
  // Only an exact match counts: a version 3 slot of 36 bytes with its header gives 28, one of 40
  // gives 0.
  return want == body ? want : 0;
}

// f must stand just behind the header that pRaw holds. The caller frees the returned block; null
// means a length that does not fit, a short read or no memory, and pHeader may have been filled
// even then.
U8* T_NAV_DATA_pvReadItem(FILE* f, const U8* pRaw, U32 u32FileSize, NAV_DATA_STRUCTURE_HEADER* pHeader)
{
  U8 h[NAV_DATA_HEADER];
  memcpy(h, pRaw, sizeof h);
  const U32 size = T_NAV_DATA_u32FileRecordSize(h);
  const U32 n = T_NAV_DATA_u32BodyLength(h[0], h[1], size ? size : u32FileSize);
  if (n == 0) return nullptr;
  U8* body = (U8*)malloc(n);
  if (!body) return nullptr;
  if (fread(body, 1, n, f) != n) {
    free(body);
    return nullptr;
  }
  T_NAV_DATA_vBigEndianToHost(h, body);
  // Slots of versions 2 and 3 share one layout, so raising the number is enough and no conversion
  // follows.
  if (h[0] == NAV_DATA_SLOT && h[1] == 2) {
    h[1] = 3;
    if (body[1] == BAD_ICE_HOLE_ICON && memcmp(body + 16, "AX", 2) == 0) body[1] = CORVIO_ANCHORIX_ICON;
  }
  *pHeader = T_NAV_DATA_tGetHeader(h);
  if ((h[0] != NAV_DATA_TRACK && h[0] != NAV_DATA_ROUTE) || h[1] == 3) return body;
  // an older track or route: its current form
  U8* out = (U8*)calloc(1, h[0] == NAV_DATA_TRACK ? 131072 : 128);
  U8* r = (U8*)malloc(NAV_DATA_HEADER + n);
  if (out && r) {
    memcpy(r, h, NAV_DATA_HEADER), memcpy(r + NAV_DATA_HEADER, body, n);
    T_NAV_DATA_nConvertRecord(pHeader, out, r);
  } else {
    free(out), out = nullptr;
  }
  free(r);
  free(body);
  return out;
}
