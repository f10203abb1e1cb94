// A small table for the gauge pages, keyed by a number below a fixed bound (a data id, an alarm
// number, a data type): one array slot per key gives every lookup in one step, and the entries
// also form a list in the order they were added, which walks follow. Entries and the table come
// from the program allocator; a new entry starts zero-filled. Values are plain data (pointers,
// numbers, function pointers).
#pragma once

#include <cstring>
#include <new>
#include <type_traits>

#include "h_memory.h"
#include "l_types.h"

template <typename K, typename V>
struct N2K_MAP_NODE {
  K first;
  V second;
  N2K_MAP_NODE* pNext;  // the next entry in the order of addition
};

template <typename K, typename V, unsigned BOUND = 333>
class CN2kMap {
  static_assert(std::is_trivially_copyable<V>::value && std::is_trivially_copyable<K>::value,
                "the table keeps plain data");

 public:
  typedef N2K_MAP_NODE<K, V> node;

  CN2kMap() = default;
  CN2kMap(const CN2kMap&) = delete;
  CN2kMap& operator=(const CN2kMap&) = delete;
  ~CN2kMap() { clear(); }

  static void* operator new(size_t size) { return s_pvZeroed(size); }
  static void operator delete(void* p) { H_MEMORY_vFree(p); }

  // The value of the key, a new zero entry at the end of the order when it has none. A key at
  // or above the bound is never stored: it gets a scratch value that is zeroed on each call.
  V& operator[](K key)
  {
    if (!s_bInRange(key)) {
      memset((void*)&m_scratch, 0, sizeof m_scratch);
      return m_scratch;
    }
    node*& slot = pArray[(unsigned)key];
    if (slot == nullptr) {
      slot = (node*)s_pvZeroed(sizeof(node));
      slot->first = key;
      if (pEnd) pEnd->pNext = slot;
      else pHead = slot;
      pEnd = slot;
      count++;
    }
    return slot->second;
  }
  node* find(K key) const { return s_bInRange(key) ? pArray[(unsigned)key] : nullptr; }
  node* begin() { return pCurrent = pHead; }
  node* end() const { return nullptr; }
  // The entry after the cursor (the walk begun by begin).
  node* next() { return pCurrent = pCurrent ? pCurrent->pNext : nullptr; }
  BOOLEAN erase(K key)
  {
    node* p = find(key);
    if (p == nullptr) return FALSE;
    node* before = nullptr;
    for (node* q = pHead; q != p; q = q->pNext) before = q;
    if (before) before->pNext = p->pNext;
    else pHead = p->pNext;
    if (pEnd == p) pEnd = before;
    if (pCurrent == p) pCurrent = p->pNext;
    pArray[(unsigned)key] = nullptr;
    H_MEMORY_vFree(p);
    count--;
    return TRUE;
  }
  void clear()
  {
    for (node* p = pHead; p != nullptr;) {
      node* n = p->pNext;
      pArray[(unsigned)p->first] = nullptr;
      H_MEMORY_vFree(p);
      p = n;
    }
    pHead = pEnd = pCurrent = nullptr;
    count = 0;
  }
  BOOLEAN empty() const { return count == 0; }
  U32 size() const { return count; }

 private:
  static bool s_bInRange(K key) { return (unsigned long long)key < BOUND; }
  static void* s_pvZeroed(size_t size)
  {
    void* p = H_MEMORY_pvMalloc(size);
    memset(p, 0, size);
    return p;
  }

  node* pArray[BOUND] = {};
  node* pHead = nullptr;
  node* pEnd = nullptr;
  node* pCurrent = nullptr;
  U32 count = 0;
  V m_scratch{};
};
