// What a drawing benchmark did, reported beside its time: work that silently vanished (a clip
// or a ready rectangle never set, an empty frame) then shows as a count of zero rather than as
// a fast figure. The count is taken once outside the timed loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The 16-bit pixels of a picture of n pixels that differ from the same picture before the drawing.
inline long BenchChangedPixels16(const void* before, const void* after, size_t n)
{
  const auto* a = static_cast<const unsigned char*>(before);
  const auto* b = static_cast<const unsigned char*>(after);
  long changed = 0;
  for (size_t i = 0; i < n; i++) {
    uint16_t x, y;
    memcpy(&x, a + 2 * i, 2), memcpy(&y, b + 2 * i, 2);
    changed += x != y;
  }
  return changed;
}

// The same for 32-bit pixels.
inline long BenchChangedPixels32(const void* before, const void* after, size_t n)
{
  const auto* a = static_cast<const unsigned char*>(before);
  const auto* b = static_cast<const unsigned char*>(after);
  long changed = 0;
  for (size_t i = 0; i < n; i++) changed += memcmp(a + 4 * i, b + 4 * i, 4) != 0;
  return changed;
}
