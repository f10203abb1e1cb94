// Private helpers of the terrain library (see the header).
#include "dam_int.h"

#include "h_memory.h"
#include "hp_path.h"

FILE* DAM_Open(const char* path, const char* mode)
{
  if (path == nullptr || path[0] == 0) return nullptr;
  return fopen(HP_Path(path).c_str(), mode);
}

bool DAM_ReadAt(FILE* f, U64 offset, void* dst, size_t n)
{
  // Larger offsets would turn negative in a signed 64-bit off_t.
  if (f == nullptr || offset > (U64)INT64_MAX) return false;
  if (fseeko(f, (off_t)offset, SEEK_SET) != 0) return false;
  // A zero-length read succeeds once the seek has, with dst untouched.
  return n == 0 || fread(dst, 1, n, f) == n;
}

void* DAM_Alloc(size_t size)
{
  // Zero and oversized requests never reach the allocator.
  if (size == 0 || size > H_MEMORY_LARGEST_BLOCK) return nullptr;
  return H_MEMORY_pvMallocNoWait(size);
}

void DAM_Free(void* p) { H_MEMORY_vFree(p); }
