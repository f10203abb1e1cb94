// Block lists that the chart engine's many small shared objects come from, so that each object
// and its shared count are one piece of a few large blocks instead of a block of their own (a
// cold chart frame builds thousands of features and geometries). Every object's count keeps its
// arena, so the blocks go only when the last object made from them and the arena's own holder
// are gone. Two kinds: a tile's, whose pieces go back all at once (the tile's geometries live
// and die together), and a pool, whose pieces go back to a free list for the next object (a
// chart's features, made and dropped by its feature cache all the time).
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>

namespace TavLib {

class TavArena {
 public:
  // Pieces given back only with the arena; blocks from firstBlock bytes, growing.
  static std::shared_ptr<TavArena> Monotonic(size_t firstBlock)
  {
    return std::make_shared<TavArena>(std::make_unique<std::pmr::monotonic_buffer_resource>(firstBlock));
  }
  // Pieces given back for reuse, pooled by size; the blocks stay until the arena goes.
  static std::shared_ptr<TavArena> Pooled()
  {
    return std::make_shared<TavArena>(std::make_unique<std::pmr::unsynchronized_pool_resource>());
  }

  explicit TavArena(std::unique_ptr<std::pmr::memory_resource> pieces) : m_pieces(std::move(pieces)) {}
  TavArena(const TavArena&) = delete;
  TavArena& operator=(const TavArena&) = delete;

  // Any thread: an object may be dropped on another thread than the one that made it.
  void* allocate(size_t bytes, size_t alignment)
  {
    const std::lock_guard lock(m_mutex);
    return m_pieces->allocate(bytes, alignment);
  }
  void deallocate(void* piece, size_t bytes, size_t alignment)
  {
    const std::lock_guard lock(m_mutex);
    m_pieces->deallocate(piece, bytes, alignment);
  }

 private:
  std::mutex m_mutex;
  std::unique_ptr<std::pmr::memory_resource> m_pieces;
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
