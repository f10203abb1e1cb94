// What a drawing benchmark did, reported beside its time: work that silently vanished (a clip
// or a ready rectangle never set, an empty frame) then shows as a count of zero rather than as
// a fast figure. The count is taken once outside the timed loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The pixels of a 16-bit page of n pixels that one more drawing changes, the page cleared to
// `clear` first (a copy's count needs a value its source does not hold).
template <typename Draw>
long BenchPixelsDrawn16(void* page, size_t n, Draw draw, uint16_t clear = 0)
{
  const std::vector<uint16_t> cleared(n, clear);
  memcpy(page, cleared.data(), 2 * n);
  draw();
  return BenchChangedPixels16(cleared.data(), page, n);
}

// The same for a picture of n 8-bit palette indices.
template <typename Draw>
long BenchPixelsDrawn8(void* page, size_t n, Draw draw, uint8_t clear = 0xFF)
{
  const std::vector<uint8_t> cleared(n, clear);
  memcpy(page, cleared.data(), n);
  draw();
  const auto* p = static_cast<const uint8_t*>(page);
  long changed = 0;
  for (size_t i = 0; i < n; i++) changed += p[i] != clear;
  return changed;
}
