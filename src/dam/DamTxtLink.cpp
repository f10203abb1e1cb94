// The texture-link index file (see the header).
#include "DamTxtLink.h"

#include <string.h>

#include "dam_int.h"
#include "l_bytes.h"

// Builds and serves a small binary index: a 28-byte little-endian header with two counts and five
// table offsets, then one table of 32-byte entries per level. Creating and resizing take a path
// and close the file before returning. Opening instead keeps the file and a copy of its header in
// a TxlMgr, and entry reads and updates find their place from that copy. An open record therefore
// does not notice a resize until it is opened again, and updates need it opened in mode 1.
TxlMgr gTxtLinkMgr;

static void s_header(U8* b, S32 levels, S32 entries, const S32* offsets)
{
  L_BYTES_vPut32LE(b, levels);
  L_BYTES_vPut32LE(b + 4, entries);
  for (int l = 0; l < DAM_TXL_MAX_LEVELS; l++) L_BYTES_vPut32LE(b + 8 + 4 * l, offsets[l]);
}

// The offset of level l (1-based) in a file written by this module.
static S64 s_tableAt(S32 level, S32 entries) { return DAM_TXL_HEADER + (S64)(level - 1) * entries * DAM_TXL_ENTRY; }

// The level bound also guards the five-slot offset arrays that later loops index by level.
static bool s_countsFit(S32 levels, S32 entries) { return levels >= 1 && levels <= DAM_TXL_MAX_LEVELS && entries >= 0; }

int DamTxl_CreateIndexFile(const char* path, S32 levels, S32 entries)
{
  // Offsets are 32-bit fields: the whole file must stay below 2 GiB.
  if (!s_countsFit(levels, entries) || s_tableAt(levels + 1, entries) > 0x7FFFFFFF) return 0;
  FILE* f = DAM_Open(path, "wb");
  if (f == nullptr) return 0;
  S32 offsets[DAM_TXL_MAX_LEVELS] = {};
  // With 2 levels of 100 entries the tables start at 28 and 28 + 3200 = 3228; level 3 would start
  // at 6428, which is the file's length.
  for (int l = 1; l <= levels; l++) offsets[l - 1] = (S32)s_tableAt(l, entries);
  U8 b[DAM_TXL_HEADER];
  s_header(b, levels, entries, offsets);
  bool ok = fwrite(b, 1, sizeof b, f) == sizeof b;
  static const U8 zero[DAM_TXL_ENTRY] = {};
  for (S64 i = 0; ok && i < (S64)levels * entries; i++) ok = fwrite(zero, 1, sizeof zero, f) == sizeof zero;
  // The file is closed even after a failed write, and the close counts too, because buffered bytes
  // may only fail there.
  ok = fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}

static bool s_readHeader(FILE* f, S32* levels, S32* entries, S32* offsets)
{
  U8 b[DAM_TXL_HEADER];
  if (!DAM_ReadAt(f, 0, b, sizeof b)) return false;
  *levels = DAM_s32(b), *entries = DAM_s32(b + 4);
  for (int l = 0; l < DAM_TXL_MAX_LEVELS; l++) offsets[l] = DAM_s32(b + 8 + 4 * l);
  return s_countsFit(*levels, *entries);
}

int DamTxl_ResizeResolutionCount(const char* path, S32 levels)
{
  if (levels < 1 || levels > DAM_TXL_MAX_LEVELS) return 0;
  FILE* f = DAM_Open(path, "rb+");
  if (f == nullptr) return 0;
  S32 old = 0, entries = 0, offsets[DAM_TXL_MAX_LEVELS];
  int rc = 0;
  if (!s_readHeader(f, &old, &entries, offsets)) {
    rc = 0;
  } else if (old >= levels) {
    rc = 1;
  } else if (s_tableAt(levels + 1, entries) <= 0x7FFFFFFF && fseeko(f, (off_t)s_tableAt(levels + 1, entries), SEEK_SET) == 0) {
    // Only the added levels get computed offsets; those read from the header are written back
    // unchanged.
    for (int l = old + 1; l <= levels; l++) offsets[l - 1] = (S32)s_tableAt(l, entries);
    U8 b[DAM_TXL_HEADER];
    s_header(b, levels, entries, offsets);
    rc = fseeko(f, 0, SEEK_SET) == 0 && fwrite(b, 1, sizeof b, f) == sizeof b;
  }
  if (fclose(f) != 0) rc = 0;
  return rc;
}

void DamTxl_CloseTxlMgr(TxlMgr* m)
{
  if (m->file != nullptr) fclose(m->file);
  m->file = nullptr;
}

int DamTxl_OpenTxlMgr(TxlMgr* m, const char* path, int mode)
{
  // The previous file is closed before the mode is checked, so a refused call still ends the
  // earlier session.
  DamTxl_CloseTxlMgr(m);
  m->levelCount = 0;
  if (mode != 0 && mode != 1) return 0;
  FILE* f = DAM_Open(path, mode == 0 ? "rb" : "rb+");
  if (f == nullptr) return 0;
  S32 levels, entries, offsets[DAM_TXL_MAX_LEVELS];
  if (!s_readHeader(f, &levels, &entries, offsets)) {
    fclose(f);
    return 0;
  }
  m->levelCount = levels, m->entriesPerLevel = entries;
  memcpy(m->levelOffset, offsets, sizeof offsets);
  m->file = f;
  return 1;
}

// Where entry e of level l lies; false outside the record's levels and entries.
static bool s_entryAt(const TxlMgr* m, S32 level, S32 entry, U64* at)
{
  if (m->file == nullptr || level < 1 || level > m->levelCount || entry < 0 || entry >= m->entriesPerLevel) return false;
  // Level 2 at offset 3228 puts entry 3 at 3228 + 96 = 3324.
  const S64 offset = (S64)(U32)m->levelOffset[level - 1] + (S64)entry * DAM_TXL_ENTRY;
  *at = (U64)offset;
  return true;
}

int DamTxl_GetEntry(TxlMgr* m, S32 level, S32 entry, TxlEntry* out)
{
  U64 at;
  U8 b[DAM_TXL_ENTRY];
  if (!s_entryAt(m, level, entry, &at) || !DAM_ReadAt(m->file, at, b, sizeof b)) return 0;
  memcpy(out->photoName, b, 16);
  out->left = DAM_s32(b + 16), out->top = DAM_s32(b + 20), out->width = DAM_s32(b + 24), out->height = DAM_s32(b + 28);
  return 1;
}

int DamTxl_UpdateEntry(TxlMgr* m, S32 level, S32 entry, const TxlEntry* in)
{
  U64 at;
  // The seek also separates this write from an earlier read, which C requires on an update stream.
  if (!s_entryAt(m, level, entry, &at) || fseeko(m->file, (off_t)at, SEEK_SET) != 0) return 0;
  U8 b[DAM_TXL_ENTRY];
  memcpy(b, in->photoName, 16);
  L_BYTES_vPut32LE(b + 16, in->left), L_BYTES_vPut32LE(b + 20, in->top), L_BYTES_vPut32LE(b + 24, in->width), L_BYTES_vPut32LE(b + 28, in->height);
  // Flushing exposes a write error now and lets a read follow on the same stream.
  const bool ok = fwrite(b, 1, sizeof b, m->file) == sizeof b && fflush(m->file) == 0;
  return ok ? 1 : 0;
}
