// Set-up shared by the text tests: service-layer mutexes, the settings database (the language
// item) and the TrueType faces, once per test program (each test file of a program adds the
// environment; the first to run does the work). The faces are set up over a heap that holds
// stale bytes (blocks of every small size filled and freed), as the unit's heap does after
// start-up, so that state the text routines leave undefined shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "g_truetype.h"
#include "h_database.h"
#include "l_mutex.h"
#include "u_wstring.h"

static inline void TEXT_vDirtyHeap() {
  std::vector<void*> blocks;
  for (size_t size = 16; size <= 4096; size += 16)
    for (int i = 0; i < 8; i++) {
      void* p = std::malloc(size);
      std::memset(p, 0xA5, size);
      blocks.push_back(p);
    }
  for (void* p : blocks) std::free(p);
}

class TextEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static bool done = false;
    if (done) return;
    done = true;
    MUTEX_Init();
    H_DATABASE_vInit();
    TEXT_vDirtyHeap();
    ASSERT_TRUE(G_TRUETYPE_bInit());
  }
};

// Selects a language through the settings item, as the menu task does.
static inline void TEXT_vSetLanguage(U32 language) {
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), language, 2, D_UNSIGNED32, nullptr, 0xFFFFFFFF);
  U_WSTRING_vUpdateCurrentLanguage();
}

// A 16-bit big-endian string of the given code units, with its zero unit.
static inline std::string TEXT_Wide(std::vector<U16> units) {
  std::string s;
  for (U16 u : units) s.push_back((char)(u >> 8)), s.push_back((char)(u & 0xFF));
  s.push_back(0), s.push_back(0);
  return s;
}

// Guard that puts the narrow default language back.
struct NarrowAfter {
  ~NarrowAfter() { TEXT_vSetLanguage(0); }
};
