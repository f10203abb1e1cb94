// Block cache and load buffer of the terrain library (see the header).
#include "DamBlock.h"

#include <string.h>

#include "dam_int.h"

// Keeps a fixed set of equal memory blocks and the order in which they were last used.
// DamBlock_Take pops a free entry from an index stack, DamBlock_LinkFront puts it at the front of
// a doubly linked list, DamBlock_Touch moves it there again and DamBlock_GiveBack returns it to
// the stack. A taken entry has to be linked before it can be given back. BeginNewRefinement moves
// a marker to the front of the same list, so entries touched later stand before it and the others
// behind it.
DamBlockCache gBlockCache;
DamBlockEntry gNullBlock = {-1, nullptr, nullptr, nullptr, nullptr, -1, 0, DAM_BLOCK_NULL};
U8* gLoadBuffer;
U32 gLoadBufferSize;
S32 gOwnsLoadBuffer;

static void s_clearSpecial(DamBlockEntry* e)
{
  memset(e, 0, sizeof *e);
  e->index = -1;
  e->blockNumber = -1;
}

S64 InitBlockCache(S32 n, S32 s, U8* memory)
{
  DamBlockCache& c = gBlockCache;
  if (n <= 0 || s <= 0) return 0;
  const S64 bytes = (S64)n * s;
  bool owns = false;
  if (memory == nullptr) {
    memory = (U8*)DAM_Alloc((size_t)bytes);
    if (memory == nullptr) return 0;
    owns = true;
  }
  DamBlockEntry* entries = (DamBlockEntry*)DAM_Alloc((size_t)n * sizeof(DamBlockEntry));
  S32* freeIndices = (S32*)DAM_Alloc((size_t)n * sizeof(S32));
  // The global cache is not written until every allocation has succeeded; memory handed in by the
  // caller is not freed here.
  if (entries == nullptr || freeIndices == nullptr) {
    DAM_Free(entries);
    DAM_Free(freeIndices);
    if (owns) DAM_Free(memory);
    return 0;
  }
  memset(entries, 0, (size_t)n * sizeof(DamBlockEntry));
  for (S32 i = 0; i < n; i++) {
    freeIndices[i] = i;
    entries[i].index = i;
    // Entry i keeps this piece of memory for the life of the cache: with blocks of 1024 bytes,
    // entry 3 starts at byte 3072.
    entries[i].data = memory + (S64)i * s;
    entries[i].blockNumber = -1;
    entries[i].state = DAM_BLOCK_EMPTY;
  }
  c.memory = memory;
  c.ownsMemory = owns ? 1 : 0;
  c.entries = entries;
  c.freeIndices = freeIndices;
  c.entryCount = n;
  c.usedCount = 0;
  c.blockSize = s;
  c.linkedCount = 0;
  s_clearSpecial(&c.head);
  s_clearSpecial(&c.tail);
  s_clearSpecial(&c.marker);
  // With head and tail as fixed ends, a linked entry has two neighbours even when it is alone, so
  // linking and unlinking need no null checks.
  c.head.next = &c.tail;
  c.tail.prev = &c.head;
  return bytes;
}

void ReleaseBlockCache(void)
{
  DamBlockCache& c = gBlockCache;
  if (c.ownsMemory) DAM_Free(c.memory);
  DAM_Free(c.entries);
  DAM_Free(c.freeIndices);
  // The null entries pointer left by this is what DamBlock_Take, DamBlock_Entry and
  // BeginNewRefinement test for.
  memset(&c, 0, sizeof c);
}

int InitLoadBuffer(U32 size, U8* buffer)
{
  if (buffer != nullptr) {
    gLoadBuffer = buffer, gLoadBufferSize = size, gOwnsLoadBuffer = 0;
    return 1;
  }
  gLoadBuffer = (U8*)DAM_Alloc(size);
  gOwnsLoadBuffer = gLoadBuffer != nullptr ? 1 : 0;
  gLoadBufferSize = gLoadBuffer != nullptr ? size : 0;
  return gLoadBuffer != nullptr ? 1 : 0;
}

void ReleaseLoadBuffer(void)
{
  if (gOwnsLoadBuffer) DAM_Free(gLoadBuffer);
  gLoadBuffer = nullptr, gLoadBufferSize = 0, gOwnsLoadBuffer = 0;
}

// The cleared links mark the entry as unlinked, which DamBlock_Touch and DamBlock_GiveBack check
// before they touch its neighbours.
static void s_unlink(DamBlockEntry* e)
{
  e->prev->next = e->next;
  e->next->prev = e->prev;
  e->prev = e->next = nullptr;
}

static void s_linkBehindHead(DamBlockEntry* e)
{
  DamBlockCache& c = gBlockCache;
  e->prev = &c.head;
  e->next = c.head.next;
  c.head.next->prev = e;
  c.head.next = e;
}

void BeginNewRefinement(void)
{
  DamBlockCache& c = gBlockCache;
  if (c.entries == nullptr || c.head.next == &c.marker) return;
  // The marker has links from its first use on, so it is counted in linkedCount once and only
  // moved afterwards.
  if (c.marker.prev != nullptr && c.marker.next != nullptr) {
    s_unlink(&c.marker);
  } else {
    c.linkedCount++;
  }
  s_linkBehindHead(&c.marker);
}

DamBlockEntry* DamBlock_Take(void)
{
  DamBlockCache& c = gBlockCache;
  if (c.entries == nullptr || c.usedCount >= c.entryCount) return nullptr;
  return &c.entries[c.freeIndices[c.usedCount++]];
}

void DamBlock_LinkFront(DamBlockEntry* e)
{
  s_linkBehindHead(e);
  gBlockCache.linkedCount++;
}

void DamBlock_Touch(DamBlockEntry* e)
{
  // An unlinked entry is left alone, and one already in front need not move.
  if (e->prev == nullptr || e->next == nullptr || gBlockCache.head.next == e) return;
  s_unlink(e);
  s_linkBehindHead(e);
}

void DamBlock_GiveBack(DamBlockEntry* e)
{
  DamBlockCache& c = gBlockCache;
  if (c.usedCount <= 0 || e->prev == nullptr || e->next == nullptr) return;
  s_unlink(e);
  c.linkedCount--;
  // The stack hands back the latest return first: after taking 0, 1 and 2, giving back 1 stores it
  // in freeIndices[2], and the next DamBlock_Take returns entry 1.
  c.freeIndices[--c.usedCount] = e->index;
  e->tile = nullptr;
  e->blockNumber = -1;
  e->length = 0;
  e->state = DAM_BLOCK_EMPTY;
}

DamBlockEntry* DamBlock_Entry(S32 index)
{
  DamBlockCache& c = gBlockCache;
  return c.entries != nullptr && index >= 0 && index < c.entryCount ? &c.entries[index] : nullptr;
}
