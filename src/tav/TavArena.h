// Block lists that the chart engine's many small shared objects come from, so that each object
// and its shared count are one piece of a few large blocks instead of a block of their own (a
// cold chart frame builds thousands of features and geometries). Every object's count keeps its
// arena, so the blocks go only when the last object made from them and the arena's own holder
// are gone. Two kinds: a tile's, whose pieces go back all at once (the tile's geometries live
// and die together), and a pool, whose pieces go back to a free list for the next object of the
// same size (a chart's features, made and dropped by its feature cache all the time).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <new>

namespace TavLib {

class TavArena {
 public:
  // Pieces given back only with the arena; blocks from firstBlock bytes, growing. Made from by
  // one thread at a time (a tile's load); given back from any.
  static std::shared_ptr<TavArena> Monotonic(size_t firstBlock) { return std::make_shared<TavArena>(firstBlock, false); }
  // Pieces of the size first asked given back for reuse, from any thread; the blocks stay until
  // the arena goes (as many as the most pieces in use at once). Made from by any thread.
  static std::shared_ptr<TavArena> Pooled(size_t firstBlock = 16384)
  {
    return std::make_shared<TavArena>(firstBlock, true);
  }

  TavArena(size_t firstBlock, bool reuse) : m_blocks(firstBlock), m_reuse(reuse) {}
  TavArena(const TavArena&) = delete;
  TavArena& operator=(const TavArena&) = delete;

  void* allocate(size_t bytes, size_t alignment)
  {
    if (!m_reuse) return m_blocks.allocate(bytes, alignment);
    const std::lock_guard lock(m_mutex);
    if (m_pieceBytes == 0) m_pieceBytes = bytes;
    if (bytes == m_pieceBytes && alignment <= alignof(std::max_align_t)) {
      if (Free* piece = m_free) {
        m_free = piece->next;
        return piece;
      }
      return m_blocks.allocate(std::max(bytes, sizeof(Free)), alignof(std::max_align_t));
    }
    return m_blocks.allocate(bytes, alignment);  // another size: given back with the arena
  }
  void deallocate(void* piece, size_t bytes, size_t alignment) noexcept
  {
    if (!m_reuse || alignment > alignof(std::max_align_t)) return;
    const std::lock_guard lock(m_mutex);
    if (bytes == m_pieceBytes) m_free = new (piece) Free{m_free};
  }

 private:
  struct Free {
    Free* next;
  };
  std::pmr::monotonic_buffer_resource m_blocks;
  const bool m_reuse;
  std::mutex m_mutex;  // the pool's free list and blocks
  size_t m_pieceBytes = 0;
  Free* m_free = nullptr;
};

using TavArenaPtr = std::shared_ptr<TavArena>;

// The allocator of std::allocate_shared over an arena: the object's count holds a copy, and so
// the arena, until the object is destroyed and its piece handed back.
template <typename T>
class TavArenaAllocator {
 public:
  using value_type = T;

  explicit TavArenaAllocator(TavArenaPtr arena) : m_arena(std::move(arena)) {}
  template <typename U>
  TavArenaAllocator(const TavArenaAllocator<U>& other) : m_arena(other.arena())
  {
  }

  T* allocate(size_t n) { return static_cast<T*>(m_arena->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* piece, size_t n) noexcept { m_arena->deallocate(piece, n * sizeof(T), alignof(T)); }
  const TavArenaPtr& arena() const { return m_arena; }

  template <typename U>
  friend bool operator==(const TavArenaAllocator& a, const TavArenaAllocator<U>& b)
  {
    return a.m_arena == b.arena();
  }

 private:
  TavArenaPtr m_arena;
};

// A shared T made in the arena, or on the heap without one.
template <typename T, typename... Args>
std::shared_ptr<T> TavMakeShared(const TavArenaPtr& arena, Args&&... args)
{
  if (!arena) return std::make_shared<T>(std::forward<Args>(args)...);
  return std::allocate_shared<T>(TavArenaAllocator<T>(arena), std::forward<Args>(args)...);
}

}  // namespace TavLib
