// Compiled alone: its cases' tables (Case) take the name of another file's type.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "u_unicode.h"
#include "u_wstring.h"

namespace {

// The buffer is filled with 0x7777 first, so the returned string ends at the zero unit the
// conversion wrote and not at a zero that happened to be there.
std::u16string FromQZ(const char* qz, int maxLen, U32 language) {
  UCHAR16 out[64];
  for (auto& u : out) u = 0x7777;
  U_UNICODE_vFromQZ(out, qz, maxLen, language);
  return std::u16string((const char16_t*)out);
}

std::string ToQZ(const std::u16string& s, int maxLen, U32 language) {
  char out[64];
  memset(out, 0x7f, sizeof out);
  U_UNICODE_vToQZ(out, (const UCHAR16*)s.c_str(), maxLen, language);
  return out;
}

TEST(QzCodePage, NarrowToUnicode) {
  struct Case {
    const char* qz;
    // Counts the terminator too: with 4, "ABCDEF" gives "ABC" and a zero unit, and with 1 just the
    // zero unit is left.
    int maxLen;
    U32 language;
    std::u16string expected;
  };
  const Case cases[] = {
      {"Caf\xE9", 20, LANGUAGE_FRENCH, u"Caf\u00E9"},
      {"\x80", 20, LANGUAGE_GERMAN, u"\u20AC"},
      {"\xCF\xF0\xE8", 20, LANGUAGE_RUSSIAN, u"\u041F\u0440\u0438"},
      {"\x8A\x9E", 20, LANGUAGE_CROATIAN, u"\u0160\u0107"},
      {"\x01x\x81", 20, LANGUAGE_ENGLISH, u".x."},  // bytes the page lacks
      {"ABCDEF", 4, LANGUAGE_ENGLISH, u"ABC"},
      {"ABC", 1, LANGUAGE_ENGLISH, u""},
      {"", 20, LANGUAGE_ENGLISH, u""},
      {"ABC", 20, LANGUAGE_JAPANESE, u""},
      {"ABC", 20, LANGUAGE_KOREAN, u""},
      {"ABC", 20, 27, u""},
  };
  for (const auto& c : cases) EXPECT_EQ(FromQZ(c.qz, c.maxLen, c.language), c.expected) << c.qz;
}

TEST(QzCodePage, UnicodeToNarrow) {
  struct Case {
    std::u16string text;
    int maxLen;
    U32 language;
    std::string expected;
  };
  // The literal "\x8F" "ep" is split because the hex escape would otherwise take the e as another
  // digit. A bound of 12 leaves eleven characters and the terminator, so the sixteen letters stop
  // at K.
  const Case cases[] = {
      {u"Caf\u00E9", 12, LANGUAGE_FRENCH, "Caf\xE9"},
      {u"\u041F\u0440\u0438", 12, LANGUAGE_BULGARIAN, "\xCF\xF0\xE8"},
      {u"\u010Cep", 12, LANGUAGE_CROATIAN, "\x8F" "ep"},
      {u"A\u041FB", 12, LANGUAGE_ENGLISH, "AB"},  // Cyrillic dropped in font set 1
      {u"\u4E2D\u6587", 12, LANGUAGE_ENGLISH, "U-ERR"},  // nothing could be written
      {u"ABCDEFGHIJKLMNOP", 12, LANGUAGE_ENGLISH, "ABCDEFGHIJK"},
      {u"ABC", 1, LANGUAGE_ENGLISH, "U-ERR"},
      {u"", 12, LANGUAGE_ENGLISH, "U-ERR"},
      {u"ABC", 12, LANGUAGE_JAPANESE, "U-ERR"},
      {u"ABC", 12, 99, "U-ERR"},
  };
  for (const auto& c : cases) EXPECT_EQ(ToQZ(c.text, c.maxLen, c.language), c.expected);
}

TEST(QzCodePage, EveryCodedByteRoundTrips) {
  for (U32 language : {(U32)LANGUAGE_ENGLISH, (U32)LANGUAGE_RUSSIAN}) {
    // An int counter can pass 0xFF and end the loop; an unsigned char would wrap to 0 and start
    // again.
    for (int b = 0x20; b <= 0xFF; ++b) {
      char qz[2] = {(char)b, 0};
      std::u16string u = FromQZ(qz, 2, language);
      ASSERT_EQ(u.size(), 1u);
      // A byte other than 0x2E that gives a full stop has no code in the page, so converting back
      // could not restore it.
      if (u[0] == u'.' && b != '.') continue;  // byte not in this page
      EXPECT_EQ(ToQZ(u, 2, language), std::string(qz)) << language << " byte " << b;
    }
  }
}

}  // namespace
