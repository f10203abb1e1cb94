// Counts the heap allocations of a benchmark program: operator new is replaced for the whole
// program, so only the program's one source file includes this. g_news is the number of
// allocations made so far; a benchmark reads it before and after its loop.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

static std::atomic<long> g_news{0};

void* operator new(std::size_t n)
{
  g_news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow form too (the standard library's temporary buffers use it), so that every
// allocation the deletes below free came from malloc.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
  g_news.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
// The replaced operator new takes its memory from malloc: free is its match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
