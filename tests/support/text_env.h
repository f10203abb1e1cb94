// Set-up shared by the text tests: service-layer mutexes, the settings database (the language
// item) and the TrueType faces, once per test program (each test file of a program adds the
// environment; the first to run does the work).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "g_truetype.h"
#include "h_database.h"
#include "l_mutex.h"
#include "u_wstring.h"

class TextEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static bool done = false;
    if (done) return;
    done = true;
    MUTEX_Init();
    H_DATABASE_vInit();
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
