// A block list that the objects of one decoded tile come from: each object and its shared count
// are one piece of a few large blocks instead of a block of their own (a cold chart frame builds
// thousands). Nothing is given back piece by piece; the blocks go when the last object made from
// them and the arena's own holder are gone, as every object's count keeps the arena.
#pragma once

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <mutex>

namespace TavLib {

class TavArena {
 public:
  // firstBlock: the bytes of the first block; later blocks grow from it.
  explicit TavArena(size_t firstBlock) : m_pieces(firstBlock) {}
  TavArena(const TavArena&) = delete;
  TavArena& operator=(const TavArena&) = delete;

  void* allocate(size_t bytes, size_t alignment)
  {
    // One tile is built on one thread; the lock keeps a later use from another sound.
    const std::lock_guard lock(m_mutex);
    return m_pieces.allocate(bytes, alignment);
  }

 private:
  std::mutex m_mutex;
  std::pmr::monotonic_buffer_resource m_pieces;
};

using TavArenaPtr = std::shared_ptr<TavArena>;

// The allocator of std::allocate_shared over an arena: the object's count holds a copy, and so
// the arena, until the object is destroyed and its piece handed back (to nothing).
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
  void deallocate(T*, size_t) noexcept {}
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
