// Test support for wide texts: big-endian texts built from ASCII, the text held at a pointer,
// and the current language set through the settings store.
#pragma once

#include <string>

#include "h_database.h"
#include "u_wstring.h"

// Big-endian wide text with its zero unit.
inline std::string W(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    out += (char)(c >> 8);
    out += (char)(c & 0xFF);
  }
  out += std::string(2, '\0');
  return out;
}
inline std::string W(const char* ascii) {
  std::u16string s;
  for (const char* p = ascii; *p; ++p) s += (char16_t)(unsigned char)*p;
  return W(s);
}
// The wide text held at p, terminator included.
inline std::string Held(const char* p) {
  size_t n = 0;
  while (p[n] || p[n + 1]) n += 2;
  return std::string(p, n + 2);
}

inline void SetLanguage(U32 language) {
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), language, P_NORMAL);
  U_WSTRING_vUpdateCurrentLanguage();
}
