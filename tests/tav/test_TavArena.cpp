// The engine's arenas: a pool's pieces reused by size, pieces that outlive the arena's holders,
// and a pool given back to by several threads at once while they take turns to make from it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "TavArena.h"

using namespace TavLib;

TEST(TavArena, APoolHandsAGivenBackPieceOutAgainOnlyForItsOwnSize)
{
  const TavArenaPtr pool = TavArena::Pooled(1024);
  void* first = pool->allocate(64, 8);
  void* second = pool->allocate(64, 8);
  EXPECT_NE(first, second);
  pool->deallocate(first, 64, 8);
  void* other = pool->allocate(32, 8);  // another size: never a freed piece
  EXPECT_NE(other, first);
  void* again = pool->allocate(64, 8);
  EXPECT_EQ(again, first);
  for (void* piece : {second, again}) pool->deallocate(piece, 64, 8);
  pool->deallocate(other, 32, 8);
}

// Each piece holds its arena: the holders let go first, the last piece given back takes the
// arena with it (the sanitized build finds a block used after it went, or one never freed).
TEST(TavArena, PiecesKeepTheirArenaAfterItsHolders)
{
  for (const bool pooled : {true, false}) {
    SCOPED_TRACE(pooled);
    TavArenaPtr arena = pooled ? TavArena::Pooled(256) : TavArena::Monotonic(256);
    TavArena* kept = arena.get();
    std::vector<void*> pieces;
    for (int i = 0; i < 40; ++i) pieces.push_back(kept->allocate(48, 8));  // past the first block
    arena.reset();
    for (void* piece : pieces) std::memset(piece, 0x5A, 48);
    for (void* piece : pieces) kept->deallocate(piece, 48, 8);
  }
}

// Requests of several sizes and alignments, one larger than any block: each is aligned as
// asked and keeps its bytes while the others are written (the sanitized build finds one cut
// past its block's end).
TEST(TavArena, EveryRequestIsAlignedAndItsOwnAlsoPastTheLargestBlock)
{
  const TavArenaPtr arena = TavArena::Monotonic(1000);
  const std::vector<std::pair<size_t, size_t>> asked = {{24, 8}, {3, 1}, {200000, 16}, {40, 64}, {70000, 32},
                                                        {16, 16}, {65536, 8}, {8, 8}};
  std::vector<unsigned char*> given;
  for (size_t i = 0; i < asked.size(); ++i) {
    auto* at = static_cast<unsigned char*>(arena->allocate(asked[i].first, asked[i].second));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % asked[i].second, 0u) << i;
    std::memset(at, int(i + 1), asked[i].first);
    given.push_back(at);
  }
  for (size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(given[i][0], i + 1) << i;
    EXPECT_EQ(given[i][asked[i].first - 1], i + 1) << i;
  }
  for (size_t i = 0; i < asked.size(); ++i) arena->deallocate(given[i], asked[i].first, asked[i].second);
}

// Threads take pieces in turn (a feature table's lock) and give them back at once: no piece is
// out to two of them together.
TEST(TavArena, ThreadsTakingAndGivingBackTogetherNeverShareAPiece)
{
  const TavArenaPtr pool = TavArena::Pooled(4096);
  std::mutex makers;
  std::atomic<int> shared{0};
  std::vector<std::thread> threads;
  for (int t = 1; t <= 4; ++t)
    threads.emplace_back([&, t] {
      std::vector<std::uintptr_t*> mine;
      for (int round = 0; round < 2000; ++round) {
        for (int i = 0; i < 8; ++i) {
          const std::lock_guard<std::mutex> turn(makers);
          auto* piece = static_cast<std::uintptr_t*>(pool->allocate(32, 8));
          *piece = std::uintptr_t(t);
          mine.push_back(piece);
        }
        for (std::uintptr_t* piece : mine) {
          if (*piece != std::uintptr_t(t)) shared.fetch_add(1);
          pool->deallocate(piece, 32, 8);
        }
        mine.clear();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(shared.load(), 0);
}
