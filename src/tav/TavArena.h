// Block lists that the chart engine's many small shared objects come from, so that each object
// and its shared count are one piece of a few large blocks instead of a block of their own (a
// cold chart frame builds thousands of features and geometries). Every piece out holds its
// arena, so an object's count keeps it and the blocks go only when the last object made from
// them and the arena's own holders are gone. Two kinds: a tile's, whose pieces go back all at once (the tile's geometries live
// and die together), and a pool, whose pieces go back to a free list for the next object of the
// same size (a chart's features, made and dropped by its feature cache all the time).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace TavLib {

class TavArena {
 public:
  // Pieces given back only with the arena; blocks from firstBlock bytes, growing. Made from by
  // one thread at a time (a tile's load); given back from any.
  static std::shared_ptr<TavArena> Monotonic(size_t firstBlock) { return Held(new TavArena(firstBlock, false)); }
  // Pieces of the size first asked given back for reuse, from any thread; the blocks stay until
  // the arena goes (as many as the most pieces in use at once). Made from by one thread at a
  // time (a feature table's, under the table's lock).
  static std::shared_ptr<TavArena> Pooled(size_t firstBlock = 16384) { return Held(new TavArena(firstBlock, true)); }

  TavArena(const TavArena&) = delete;
  TavArena& operator=(const TavArena&) = delete;

  // The piece holds the arena until it is given back. Asked only by one that holds the arena.
  void* allocate(size_t bytes, size_t alignment)
  {
    void* piece = m_reuse ? take(bytes, alignment) : m_blocks.allocate(bytes, alignment);
    ++m_made;
    return piece;
  }
  // The arena goes with the piece when that was its last hold.
  void deallocate(void* piece, size_t bytes, size_t alignment) noexcept
  {
    if (m_reuse && alignment <= alignof(std::max_align_t) && bytes == m_pieceBytes) giveBack(piece);
    release();
  }

 private:
  struct Free {
    Free* next;
  };

  TavArena(size_t firstBlock, bool reuse) : m_blocks(firstBlock), m_reuse(reuse) {}
  ~TavArena() = default;
  // The holders' shared pointers are one hold between them: their count is the arena's own.
  static std::shared_ptr<TavArena> Held(TavArena* arena)
  {
    return std::shared_ptr<TavArena>(arena, [](TavArena* a) { a->releaseHolders(); });
  }
  void releaseHolders() noexcept
  {
    // the pieces made join the count as the holders' bias leaves it
    const std::int64_t change = std::int64_t(m_made) - HoldersBias;
    if (m_holds.fetch_add(change, std::memory_order_acq_rel) + change == 0) delete this;
  }
  void release() noexcept
  {
    if (m_holds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  // A pool's piece, by its one maker at a time: the maker's own free list, refilled with all
  // the pieces given back since it ran dry.
  void* take(size_t bytes, size_t alignment)
  {
    if (m_pieceBytes == 0) m_pieceBytes = bytes;
    if (bytes == m_pieceBytes && alignment <= alignof(std::max_align_t)) {
      if (m_free == nullptr) m_free = m_givenBack.exchange(nullptr, std::memory_order_acquire);
      if (Free* piece = m_free) {
        m_free = piece->next;
        return piece;
      }
      return m_blocks.allocate(std::max(bytes, sizeof(Free)), alignof(std::max_align_t));
    }
    return m_blocks.allocate(bytes, alignment);  // another size: given back with the arena
  }
  // A pool's piece onto the given-back list, from any thread without a lock: the only one that
  // takes from the list takes it whole, so a piece is never popped under a push that read it.
  void giveBack(void* piece) noexcept
  {
    Free* free = new (piece) Free{m_givenBack.load(std::memory_order_relaxed)};
    while (!m_givenBack.compare_exchange_weak(free->next, free, std::memory_order_release, std::memory_order_relaxed)) {
    }
  }

  // The blocks the arena's allocations are cut from, in turn, all given back with the arena. A
  // block is twice the one before up to MostBlockBytes (a larger request has a block to itself):
  // below the allocator's 128 KB mapping threshold, a cold frame's blocks come from the heap the
  // frame before gave back, where blocks growing past it were mapped afresh and their every
  // page faulted in, each frame.
  class Blocks {
   public:
    explicit Blocks(size_t firstBlock) : m_nextBytes(std::clamp(firstBlock, LeastBlockBytes, MostBlockBytes)) {}
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    ~Blocks()
    {
      while (m_last != nullptr) {
        Header* before = m_last->before;
        ::operator delete(m_last);
        m_last = before;
      }
    }
    void* allocate(size_t bytes, size_t alignment)
    {
      void* at = m_free;
      if (m_free == nullptr || std::align(alignment, bytes, at, m_room) == nullptr) {
        grow(bytes + alignment);
        at = m_free;
        std::align(alignment, bytes, at, m_room);
      }
      m_free = static_cast<char*>(at) + bytes;
      m_room -= bytes;
      return at;
    }

   private:
    struct alignas(alignof(std::max_align_t)) Header {
      Header* before;
    };
    static constexpr size_t LeastBlockBytes = 1024;
    static constexpr size_t MostBlockBytes = 64 * 1024;
    void grow(size_t least)
    {
      const size_t bytes = std::max(m_nextBytes, least + sizeof(Header));
      Header* block = static_cast<Header*>(::operator new(bytes));
      block->before = m_last;
      m_last = block;
      m_free = block + 1;
      m_room = bytes - sizeof(Header);
      m_nextBytes = std::min(2 * m_nextBytes, MostBlockBytes);
    }
    Header* m_last = nullptr;
    void* m_free = nullptr;
    size_t m_room = 0;
    size_t m_nextBytes;
  };

  // The pieces are made by one thread at a time, counted plainly, and join the shared count
  // only when the holders let go (an atomic operation a piece made was one of a geometry's
  // few); until then the count stands at the holders' bias less the pieces given back, which no
  // arena makes as many as.
  static constexpr std::int64_t HoldersBias = std::int64_t(1) << 62;
  std::atomic<std::int64_t> m_holds{HoldersBias};
  size_t m_made = 0;
  Blocks m_blocks;
  const bool m_reuse;
  // A pool's: its piece size, set by the first piece made, and its maker's free list; the
  // pieces given back since, pushed from any thread.
  size_t m_pieceBytes = 0;
  Free* m_free = nullptr;
  std::atomic<Free*> m_givenBack{nullptr};
};

using TavArenaPtr = std::shared_ptr<TavArena>;

// The shared count that allocate_shared makes in front of an object from an arena (the standard
// library keeps it in the 16 bytes before the object): asked for ahead of a touch of the count.
inline void PrefetchSharedCount(const void* object) { __builtin_prefetch(static_cast<const char*>(object) - 16); }

// The allocator of std::allocate_shared over an arena. It only names the arena: the piece it
// allocates (the object with its count) holds the arena until it is handed back, so the copies
// the standard library makes of the allocator in each make cost no count of their own.
template <typename T>
class TavArenaAllocator {
 public:
  using value_type = T;

  explicit TavArenaAllocator(const TavArenaPtr& arena) : m_arena(arena.get()) {}
  template <typename U>
  TavArenaAllocator(const TavArenaAllocator<U>& other) : m_arena(other.arena())
  {
  }

  T* allocate(size_t n) { return static_cast<T*>(m_arena->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* piece, size_t n) noexcept { m_arena->deallocate(piece, n * sizeof(T), alignof(T)); }
  TavArena* arena() const { return m_arena; }

  template <typename U>
  friend bool operator==(const TavArenaAllocator& a, const TavArenaAllocator<U>& b)
  {
    return a.m_arena == b.arena();
  }

 private:
  TavArena* m_arena;
};

// A shared T made in the arena, or on the heap without one.
template <typename T, typename... Args>
std::shared_ptr<T> TavMakeShared(const TavArenaPtr& arena, Args&&... args)
{
  if (!arena) return std::make_shared<T>(std::forward<Args>(args)...);
  return std::allocate_shared<T>(TavArenaAllocator<T>(arena), std::forward<Args>(args)...);
}

}  // namespace TavLib
