// Tiled picture metadata (see the header).
#include "tpg_metadata.h"

#include <string.h>

#include "h_memory.h"
#include "hp_path.h"
#include "itl.h"
#include "l_bytes.h"

namespace {

// Holds a list of keyed values in memory and stores it as a section of a tiled picture file. The
// file header keeps the section's offset at byte 48, with 0 for no section; the section is a
// version, a count, 16-byte directory entries and then the values. TpgMetadata_Read checks that
// directory and loads each key, and TpgMetadata_Write lays it out again. The section owns its
// keys, which s_make builds and TpgKey_Release frees.
const char kVersion[4] = {'0', '1', '0', '0'};

// Gives null for a size of 0 as well as for one above the allocator's largest block, so callers
// must handle empty requests themselves.
void* s_alloc(U64 size) { return size == 0 || size > H_MEMORY_LARGEST_BLOCK ? nullptr : H_MEMORY_pvMalloc((size_t)size); }

U64 s_total(const TpgKey* k) { return (U64)k->elementSize * k->elementCount; }
// Values of up to 4 bytes sit in the key itself and longer ones in a block: 2 elements of 2 bytes
// stay inside, 3 need a block.
const U8* s_bytes(const TpgKey* k) { return s_total(k) > 4 ? k->value.block : k->value.bytes; }

// Fills the record; bytes come from the source or the file (when given). None on failure.
TpgKey* s_make(U32 key, U32 size, U32 count, const void* source, FILE* f, TpgKey* record)
{
  TpgKey* k = record != nullptr ? record : (TpgKey*)s_alloc(sizeof(TpgKey));
  if (k == nullptr) return nullptr;
  // Zeroing gives short values clean spare bytes and leaves block null until one is allocated.
  memset(k, 0, sizeof *k);
  k->key = key, k->elementSize = size, k->elementCount = count;
  const U64 total = s_total(k);
  U8* to = k->value.bytes;
  // With neither source nor file, a long value gets no block. The key is still made, but
  // TpgMetadata_GetValue and TpgMetadata_Write report an error for it.
  if (total > 4 && (source != nullptr || f != nullptr)) {
    k->value.block = (U8*)s_alloc(total);
    to = k->value.block;
  }
  bool ok = to != nullptr;
  if (ok && total > 0 && source != nullptr) memcpy(to, source, (size_t)total);
  if (ok && total > 0 && f != nullptr) ok = fread(to, 1, (size_t)total, f) == (size_t)total;
  if (!ok) {
    if (total > 4 && k->value.block != nullptr) H_MEMORY_vFree(k->value.block);
    if (record == nullptr) H_MEMORY_vFree(k);
    return nullptr;
  }
  return k;
}

int s_find(const TpgMetadataSection* s, U32 key)
{
  // The first match wins. TpgMetadata_AddValue does not look for duplicates, so a later key with
  // the same number stays hidden until the first is removed.
  for (int i = 0; i < s->count; i++)
    if (s->keys[i]->key == key) return i;
  return -1;
}

bool s_readHeader(FILE* f, U8* h) { return fseeko(f, 0, SEEK_SET) == 0 && fread(h, 1, TPG_HEADER_BYTES, f) == TPG_HEADER_BYTES; }

}  // namespace

TpgKey* TpgKey_New(U32 key, U32 elementSize, U32 elementCount, const void* source, TpgKey* record)
{
  return s_make(key, elementSize, elementCount, source, nullptr, record);
}

TpgKey* TpgKey_Load(U32 key, U32 elementSize, U32 elementCount, FILE* f, TpgKey* record)
{
  // Reads from the file's current position, so the caller must seek to the value first.
  return f != nullptr ? s_make(key, elementSize, elementCount, nullptr, f, record) : nullptr;
}

void TpgKey_Release(TpgKey* k, int flags)
{
  if (k == nullptr) return;
  // Flag 1 frees the value's block and flag 2 the key itself; keys in a section are released with
  // 3, which is both.
  if ((flags & 1) && s_total(k) > 4 && k->value.block != nullptr) H_MEMORY_vFree(k->value.block);
  // Cleared so that a later release of a kept record does not free the block twice.
  memset(&k->value, 0, sizeof k->value);
  if (flags & 2) H_MEMORY_vFree(k);
}

// Only clears and frees nothing, so a section that already holds keys must go through
// TpgMetadata_RemoveAllValues.
void TpgMetadata_InitMetadataSection(TpgMetadataSection* s) { memset(s, 0, sizeof *s); }

int TpgMetadata_RemoveAllValues(TpgMetadataSection* s)
{
  for (int i = 0; i < s->count && i < TPG_MAX_VALUES; i++) TpgKey_Release(s->keys[i], 3);
  TpgMetadata_InitMetadataSection(s);
  return TPG_OK;
}

int TpgMetadata_ReleaseMetadataSection(TpgMetadataSection* s) { return TpgMetadata_RemoveAllValues(s); }

int TpgMetadata_AddValue(TpgMetadataSection* s, U32 key, U32 elementSize, U32 elementCount, const void* source)
{
  if (s->count >= TPG_MAX_VALUES) return TPG_ERR_KEY;
  TpgKey* k = TpgKey_New(key, elementSize, elementCount, source, nullptr);
  if (k == nullptr) return TPG_ERR_MEMORY;
  // The count grows only once the key exists, so a failed add leaves the section as it was.
  s->keys[s->count++] = k;
  return TPG_OK;
}

int TpgMetadata_RemoveValue(TpgMetadataSection* s, U32 key)
{
  const int i = s_find(s, key);
  if (i < 0) return TPG_ERR_KEY;
  TpgKey_Release(s->keys[i], 3);
  // Closes the gap and keeps the order: with 5 keys, removing index 1 moves 3 pointers down.
  memmove(&s->keys[i], &s->keys[i + 1], sizeof s->keys[0] * (size_t)(s->count - i - 1));
  s->keys[--s->count] = nullptr;
  return TPG_OK;
}

int TpgMetadata_GetKeyCount(const TpgMetadataSection* s) { return s->count; }

int TpgMetadata_GetKeyInfo(const TpgMetadataSection* s, U32 key, int* elementSize, int* elementCount)
{
  const int i = s_find(s, key);
  if (i < 0) return TPG_ERR_KEY;
  *elementSize = (int)s->keys[i]->elementSize, *elementCount = (int)s->keys[i]->elementCount;
  return TPG_OK;
}

int TpgMetadata_GetValue(const TpgMetadataSection* s, U32 key, U32 first, U32 count, void* dest)
{
  const int i = s_find(s, key);
  if (i < 0) return TPG_ERR_KEY;
  const TpgKey* k = s->keys[i];
  // Added in 64 bits so that a large first cannot wrap past the test. dest must have room for
  // count x elementSize bytes.
  if ((U64)first + count > k->elementCount) return TPG_ERR_KEY;
  const U8* b = s_bytes(k);
  if (b == nullptr) return TPG_ERR_KEY;
  memcpy(dest, b + (U64)first * k->elementSize, (size_t)((U64)count * k->elementSize));
  return TPG_OK;
}

int TpgMetadata_Write(FILE* f, const TpgMetadataSection* s)
{
  U8 h[TPG_HEADER_BYTES];
  if (!s_readHeader(f, h)) return TPG_ERR_MEMORY;
  U64 offset = L_BYTES_u32GetLE(h + 48);
  // Without a section the new one goes at the end of the file. An existing one is overwritten at
  // its old offset, and the file is not shortened if the new one is smaller.
  const bool append = offset == 0;
  if (append) {
    if (fseeko(f, 0, SEEK_END) != 0) return TPG_ERR_MEMORY;
    offset = (U64)ftello(f);
    if (offset > 0xFFFFFFFFu) return TPG_ERR_MEMORY;
  }
  const U32 n = (U32)s->count;
  // Room for at least one entry, since s_alloc gives null for 0 bytes.
  U8* dir = (U8*)s_alloc(16 * (U64)(n > 0 ? n : 1));
  if (dir == nullptr) return TPG_ERR_MEMORY;
  memset(dir, 0, 16 * (size_t)(n > 0 ? n : 1));
  U8 head[8];
  memcpy(head, kVersion, 4);
  L_BYTES_vPut32LE(head + 4, n);
  // The zeroed directory reserves its space so that the values can follow in one pass. The filled
  // one replaces it below.
  bool ok = fseeko(f, (off_t)offset, SEEK_SET) == 0 && fwrite(head, 1, 8, f) == 8 &&
            (n == 0 || fwrite(dir, 1, 16 * (size_t)n, f) == 16 * (size_t)n);
  // Value offsets count from the start of the section: with 2 keys the first value is at 8 + 32 =
  // 40, and after 12 bytes the next is at 52.
  U64 at = 8 + 16 * (U64)n;
  for (U32 i = 0; ok && i < n; i++) {
    const TpgKey* k = s->keys[i];
    const U64 total = s_total(k);
    L_BYTES_vPut32LE(dir + 16 * i, k->key), L_BYTES_vPut32LE(dir + 16 * i + 4, k->elementSize);
    L_BYTES_vPut32LE(dir + 16 * i + 8, (U32)at), L_BYTES_vPut32LE(dir + 16 * i + 12, k->elementCount);
    const U8* b = s_bytes(k);
    ok = total == 0 || (b != nullptr && fwrite(b, 1, (size_t)total, f) == (size_t)total);
    at += total;
  }
  ok = ok && (n == 0 || (fseeko(f, (off_t)(offset + 8), SEEK_SET) == 0 && fwrite(dir, 1, 16 * (size_t)n, f) == 16 * (size_t)n));
  H_MEMORY_vFree(dir);
  // The header is changed last, so if writing the section fails a file without one still reads as
  // having none.
  if (ok && append) {
    L_BYTES_vPut32LE(h + 48, (U32)offset);
    ok = fseeko(f, 0, SEEK_SET) == 0 && fwrite(h, 1, TPG_HEADER_BYTES, f) == TPG_HEADER_BYTES;
  }
  // fflush stands first so that it runs even after an earlier failure.
  ok = fflush(f) == 0 && ok;
  return ok ? TPG_OK : TPG_ERR_MEMORY;
}

int TpgMetadata_Read(FILE* f, TpgMetadataSection* s)
{
  // Keys already held are forgotten, not freed, so release a used section before reading into it.
  TpgMetadata_InitMetadataSection(s);
  U8 h[TPG_HEADER_BYTES];
  if (!s_readHeader(f, h)) return TPG_ERR_SHORT;
  const U64 offset = L_BYTES_u32GetLE(h + 48);
  // A file without a section is not an error; the result is simply empty.
  if (offset == 0) return TPG_OK;
  if (fseeko(f, 0, SEEK_END) != 0) return TPG_ERR_SHORT;
  const U64 length = (U64)ftello(f);
  if (length < offset + 8) return TPG_ERR_SHORT;
  const U64 bytes = length - offset;  // of the section
  U8 head[8];
  if (fseeko(f, (off_t)offset, SEEK_SET) != 0 || fread(head, 1, 8, f) != 8) return TPG_ERR_SHORT;
  // Only versions that sort below 0100 are refused: 0099 fails, while 0200 is read with this same
  // layout.
  if (memcmp(head, kVersion, 4) < 0) return TPG_ERR_VERSION;
  const U32 n = L_BYTES_u32GetLE(head + 4);
  if (n > TPG_MAX_VALUES || 8 + 16 * (U64)n > bytes) return TPG_ERR_SHORT;
  if (n == 0) return TPG_OK;
  U8* dir = (U8*)s_alloc(16 * (U64)n);
  if (dir == nullptr) return TPG_ERR_MEMORY;
  int rc = fread(dir, 1, 16 * (size_t)n, f) == 16 * (size_t)n ? TPG_OK : TPG_ERR_SHORT;
  for (U32 i = 0; rc == TPG_OK && i < n; i++) {
    const U8* e = dir + 16 * i;
    const U32 size = L_BYTES_u32GetLE(e + 4), at = L_BYTES_u32GetLE(e + 8), count = L_BYTES_u32GetLE(e + 12);
    // The first test bounds the product by the section's size, so the sum in the second cannot
    // wrap around 64 bits.
    if ((U64)size * count > bytes || (U64)at + (U64)size * count > bytes) {
      rc = TPG_ERR_SHORT;
      break;
    }
    // Offsets are relative to the section. A failed seek or a short read ends as TPG_ERR_MEMORY,
    // just like a failed allocation.
    TpgKey* k = fseeko(f, (off_t)(offset + at), SEEK_SET) == 0 ? TpgKey_Load(L_BYTES_u32GetLE(e), size, count, f, nullptr) : nullptr;
    if (k == nullptr) {
      rc = TPG_ERR_MEMORY;
      break;
    }
    s->keys[s->count++] = k;
  }
  H_MEMORY_vFree(dir);
  // Keys loaded before the failure are released, so the caller gets either the whole section or an
  // empty one.
  if (rc != TPG_OK) TpgMetadata_RemoveAllValues(s);
  return rc;
}

int TpgMetadata_GetImageInfo(const char* fileName, int* width, int* height, int* tileSize)
{
  if (fileName == nullptr || fileName[0] == 0) return TPG_ERR_OPEN;
  FILE* f = fopen(HP_Path(fileName).c_str(), "rb");
  if (f == nullptr) return TPG_ERR_OPEN;
  U8 h[TPG_HEADER_BYTES];
  const bool ok = fread(h, 1, sizeof h, f) == sizeof h;
  fclose(f);
  // The outputs are written only after a full header has been read. The sizes are passed on as
  // stored, with no range check.
  if (!ok) return TPG_ERR_HEADER;
  *width = (int)L_BYTES_u32GetLE(h + 20), *height = (int)L_BYTES_u32GetLE(h + 24), *tileSize = (int)L_BYTES_u32GetLE(h + 8);
  return TPG_OK;
}
