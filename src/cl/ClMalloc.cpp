// The lake-map library's heap. A block header is one unit on every host: the 32-bit link to the
// next free block and the 32-bit size in units, header included. A link is the block's distance
// from one unit before the heap start, so 0 is a null link and a link into the heap is at least
// one unit; the list's fixed node sits outside the heap and is named by the highest link.
#include "ClMalloc.h"

#include <string.h>
#include <unistd.h>

#include "l_utils.h"
#include "u_shutdown.h"

enum : U32 { LINK_NULL = 0, LINK_BASE = 0xFFFFFFFFu };
// ClFreeMemorySize is an int of bytes: a larger block is used up to this size.
static const U32 MAX_HEAP_BYTES = 0x7FFFFFF8u;

static U8* s_heap;             // the caller's block, NULL when no heap is set
static U32 s_heapBytes;        // its length as used
static U32 s_heapSize;         // in units
static U32 s_allocUnits;       // handed out, headers included
static U32 s_base[2] = {LINK_BASE, 0};
static U32 s_freep = LINK_NULL;  // the rover; null until the list is first used
static bool s_dumpPause = true;

static U32* s_header(U32 link) { return link == LINK_BASE ? s_base : (U32*)(s_heap - CL_HEAP_UNIT + link); }

static U32 s_get(U32 link, int field)
{
  U32 v;
  memcpy(&v, (U8*)s_header(link) + 4 * field, 4);
  return v;
}

static void s_set(U32 link, int field, U32 v) { memcpy((U8*)s_header(link) + 4 * field, &v, 4); }
static U32 s_next(U32 link) { return s_get(link, 0); }
static U32 s_size(U32 link) { return s_get(link, 1); }

// A link whose whole header lies inside the heap (or the fixed node).
static bool s_inHeap(U32 link)
{
  return link == LINK_BASE || (link >= CL_HEAP_UNIT && (U64)link <= (U64)s_heapBytes);
}

static void* s_address(U32 link) { return (void*)s_header(link); }

static void s_resetList(void)
{
  s_base[0] = LINK_BASE;
  s_base[1] = 0;
  s_freep = LINK_BASE;
}

[[noreturn]] static void s_fatal(int line, const char* text, bool dump)
{
  if (dump) ClDumpFreeList();
  ERROR_error("ClMalloc", line, text);
  U_RESET_vReset(FALSE, FALSE);
}

// The next link of a node met while walking the list; a null or stray link is fatal.
static U32 s_walkNext(U32 link)
{
  U32 next = s_next(link);
  if (next == LINK_NULL) s_fatal(610, "null ptr in free list", true);
  if (!s_inHeap(next)) s_fatal(633, "invalid ptr free list", true);
  return next;
}

static unsigned s_generation = 1;

unsigned ClHeapGeneration(void) { return s_generation; }

int ClSetHeap(void* memory, unsigned bytes)
{
  if (!memory || bytes <= 15 || s_heap) return 0;
  ++s_generation;
  if (bytes > MAX_HEAP_BYTES) bytes = MAX_HEAP_BYTES;
  s_heap = (U8*)memory;
  s_heapBytes = bytes;
  s_heapSize = bytes / CL_HEAP_UNIT;
  s_set(CL_HEAP_UNIT, 1, s_heapSize);
  s_allocUnits = s_heapSize;  // the block goes on the list as if it had been handed out
  cl_free(s_heap + CL_HEAP_UNIT);
  s_allocUnits = 0;
  return 1;
}

int ClReleaseHeap(void** memory)
{
  if (memory) *memory = s_heap;
  ++s_generation;
  s_heap = nullptr;
  s_heapBytes = 0;
  s_heapSize = 0;
  s_allocUnits = 0;
  s_resetList();
  return 1;
}

void* cl_malloc(unsigned bytes)
{
  if (!s_heap) s_fatal(574, "Heap ptr is NULL", false);
  if (bytes == 0) s_fatal(582, "request 0 bytes", false);
  const U64 units = ((U64)bytes + 7) / CL_HEAP_UNIT + 1;
  if (units > s_heapSize) return nullptr;
  if (s_freep == LINK_NULL) s_resetList();
  U32 prev = s_freep;
  for (U32 p = s_walkNext(prev);; prev = p, p = s_walkNext(p)) {
    const U32 size = s_size(p);
    if (size >= units) {
      if (size == units) {
        s_set(prev, 0, s_next(p));
      } else {
        // the block keeps its head and gives away its tail, which must lie in the heap whole
        const U64 carved = (U64)p + (U64)(size - units) * CL_HEAP_UNIT;
        if (p == LINK_BASE || carved < CL_HEAP_UNIT || carved + (units - 1) * CL_HEAP_UNIT > s_heapBytes)
          s_fatal(633, "invalid ptr free list", true);
        s_set(p, 1, size - (U32)units);
        p = (U32)carved;
        s_set(p, 1, (U32)units);
      }
      s_freep = prev;
      s_allocUnits += (U32)units;
      return (U8*)s_address(p) + CL_HEAP_UNIT;
    }
    if (p == s_freep) s_fatal(661, "wrapped around free list", true);
  }
}

// The node after which blk belongs; LINK_NULL when blk is itself a node (already free).
static U32 s_findPlace(U32 blk)
{
  U32 q = s_freep;
  for (U64 steps = 0;; ++steps) {
    if (q == blk) return LINK_NULL;
    const U32 next = s_walkNext(q);
    if (q < blk && blk < next) return q;
    if (q >= next && (blk > q || blk < next)) return q;
    if (steps > (U64)s_heapSize + 2) s_fatal(633, "invalid ptr free list", true);
    q = next;
  }
}

void cl_free(void* p)
{
  if (!s_heap) s_fatal(700, "Heap ptr is NULL", false);
  if (!p) s_fatal(707, "ptr is NULL", false);
  const uintptr_t at = (uintptr_t)p, start = (uintptr_t)s_heap;
  if (at < start + CL_HEAP_UNIT || at - start > s_heapBytes) s_fatal(709, "ptr not in heap", false);
  const U64 off = at - start;
  const U32 blk = (U32)off;  // the link of the header one unit before p
  if (s_freep == LINK_NULL) s_resetList();
  const U32 q = s_findPlace(blk);
  if (q == LINK_NULL) return;  // already free: the count stays as it was
  s_allocUnits -= s_size(blk);
  const U32 upper = s_next(q);
  if ((U64)blk + (U64)s_size(blk) * CL_HEAP_UNIT == upper) {
    s_set(blk, 1, s_size(blk) + s_size(upper));
    s_set(blk, 0, s_next(upper));
  } else {
    s_set(blk, 0, upper);
  }
  s_freep = q;
  if (q != LINK_BASE && (U64)q + (U64)s_size(q) * CL_HEAP_UNIT == blk) {
    s_set(q, 1, s_size(q) + s_size(blk));
    s_set(q, 0, s_next(blk));
  } else {
    s_set(q, 0, blk);
  }
}

int cl_chkmalloc(unsigned bytes) { return ((U64)bytes + 7) / CL_HEAP_UNIT + 1 <= s_heapSize ? 1 : 0; }

int ClFreeMemorySize(void) { return ((int)s_heapSize - (int)s_allocUnits - 1) * CL_HEAP_UNIT; }

static void s_dumpNode(long index, U32 n)
{
  const U32 size = s_size(n);
  U8* start = (U8*)s_address(n);
  U8* last = size ? start + (U64)size * CL_HEAP_UNIT - 1 : start;
  log_me("Index:%ld \tStart:%p \tLast:%ld \tsize:%ld \tbytes:%ld \tNext:%p", index, (void*)start,
         (long)(uintptr_t)last, (long)size, (long)size * CL_HEAP_UNIT,
         s_next(n) == LINK_NULL ? nullptr : s_address(s_next(n)));
}

void ClDumpFreeList(void)
{
  if (s_freep == LINK_NULL) s_resetList();
  if (!s_heap) log_me("Heap does not exist.");
  log_me("Header Size: %ld", (long)CL_HEAP_UNIT);
  log_me("Heap Size: %ld units\t%ld bytes", (long)s_heapSize, (long)s_heapSize * CL_HEAP_UNIT);
  log_me("Heap Start: %p", (void*)s_heap);
  log_me("Heap End: %p", (void*)(s_heapSize ? s_heap + (U64)s_heapSize * CL_HEAP_UNIT - 1 : s_heap));
  const U32 searchStart = s_next(s_freep);
  log_me("cl_malloc Search Start:\t%p", searchStart == LINK_NULL ? nullptr : s_address(searchStart));
  log_me("cl_malloc Search End:\t%p", s_address(s_freep));
  log_me("Free List\n----------\n");
  U32 n = LINK_BASE;
  for (long index = 1; index <= (long)s_heapSize + 2; ++index) {
    s_dumpNode(index, n);
    const U32 next = s_next(n);
    if (next == LINK_BASE) break;
    if (next == LINK_NULL) {
      log_me("Free list pointer is NULL");
      break;
    }
    if (!s_inHeap(next)) {
      log_me("Free list pointer is INVALID - %p", (void*)(s_heap - CL_HEAP_UNIT + next));
      break;
    }
    n = next;
  }
  if (s_dumpPause) sleep(2);
}

unsigned ClHeapSizeUnitsForTest(void) { return s_heapSize; }

int ClFreeListForTest(U32* offsets, U32* units, int max)
{
  if (!s_heap || s_freep == LINK_NULL) return 0;
  int n = 0;
  for (U32 p = s_next(LINK_BASE); p != LINK_BASE && p != LINK_NULL && s_inHeap(p) && n < max; p = s_next(p)) {
    offsets[n] = p - CL_HEAP_UNIT;
    units[n++] = s_size(p);
  }
  return n;
}

void ClSetDumpPauseForTest(int on) { s_dumpPause = on != 0; }
