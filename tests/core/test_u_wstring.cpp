// Compiled alone: its cases' tables (Case) take the name of another file's type.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "h_database.h"
#include "u_wstring.h"
#include "wide_fixture.h"

namespace {

// Runs a test with Japanese as the current language, so that the string functions treat texts as
// big-endian 16-bit units. The language is shared by the whole process, so TearDown goes back to
// English; otherwise later tests that expect byte strings would run wide.
class WideLanguage : public ::testing::Test {
 protected:
  void SetUp() override {
    H_DATABASE_vInit();
    SetLanguage(LANGUAGE_JAPANESE);
    // A failed assertion here keeps the test body from running, since its expected values hold
    // just for a wide language.
    ASSERT_TRUE(U_WSTRING_bIsUnicodeLanguage());
  }
  void TearDown() override { SetLanguage(LANGUAGE_ENGLISH); }
};

TEST(CurrentLanguage, FollowsSlngWhenValidAndInRange) {
  H_DATABASE_vInit();
  EXPECT_EQ(nCurrentLanguage(), 0);  // absent
  struct Case {
    U32 slng;
    int language;
    BOOLEAN wide;
  };
  // 21 is the last narrow number and 22 the first wide one. 27 and 0xFFFFFFFF are out of range and
  // fall back to 0, which is narrow.
  const Case cases[] = {{16, 16, FALSE}, {21, 21, FALSE}, {22, 22, TRUE}, {26, 26, TRUE},
                        {27, 0, FALSE},  {0xFFFFFFFF, 0, FALSE}, {0, 0, FALSE}};
  for (const auto& c : cases) {
    SetLanguage(c.slng);
    EXPECT_EQ(nCurrentLanguage(), c.language) << c.slng;
    EXPECT_EQ(U_WSTRING_bIsUnicodeLanguage(), c.wide) << c.slng;
  }
  // a stale value counts as absent
  H_DATABASE_vInit();
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 23, P_NORMAL, D_UNKNOWN, nullptr, 1);
  // Moves the store's clock five seconds ahead, so the value written just before goes stale
  // without the test having to wait.
  H_DATABASE_vSetClockForTest([] { return time(nullptr) + 5; });
  EXPECT_EQ(nCurrentLanguage(), 0);
  H_DATABASE_vSetClockForTest(nullptr);
}

TEST(CurrentLanguage, FontSetsFollowTheScripts) {
  EXPECT_EQ(g_eFontSet[LANGUAGE_ENGLISH], FONT_SET_1);
  EXPECT_EQ(g_eFontSet[LANGUAGE_CZECH], FONT_SET_1);
  EXPECT_EQ(g_eFontSet[LANGUAGE_CROATIAN], FONT_SET_2);
  EXPECT_EQ(g_eFontSet[LANGUAGE_BULGARIAN], FONT_SET_2);
  EXPECT_EQ(g_eFontSet[LANGUAGE_ESTONIAN], FONT_SET_1);
  EXPECT_EQ(g_eFontSet[LANGUAGE_TURKISH], FONT_SET_1);
  EXPECT_EQ(g_eFontSet[LANGUAGE_JAPANESE], FONT_SET_3);
  EXPECT_EQ(g_eFontSet[LANGUAGE_KOREAN], FONT_SET_4);
  EXPECT_EQ(g_eFontSet[LANGUAGE_ENGLISH_UNICODE], FONT_SET_4);
}

TEST(NarrowLanguage, FunctionsAreTheByteStringCalls) {
  H_DATABASE_vInit();
  SetLanguage(LANGUAGE_ENGLISH);
  EXPECT_EQ(U_WSTRING_u32w_strlen("AB", FALSE), 2u);
  // The bytes are 00 41 00 42 00 00: a byte count would stop at once and give 0, while the wide
  // count gives 4.
  EXPECT_EQ(U_WSTRING_u32w_strlen(W("AB").c_str(), TRUE), 4u);  // forced wide
  // The x filler shows whether a terminator was written: after two bytes of "abc" the third is
  // still x.
  char buf[16] = "xxxxxxxxxxxxxx";
  U_WSTRING_vw_strncpy(buf, "abc", 2, FALSE);
  EXPECT_EQ(std::string(buf, 3), "abx");  // strncpy: no terminator
  // A bound of 0 means no limit, so this copies the terminator as well, which the concatenation
  // below needs to find the end of the text.
  U_WSTRING_vw_strncpy(buf, "abc", 0, FALSE);
  U_WSTRING_vw_strncat(buf, "def", 2, FALSE);
  EXPECT_STREQ(buf, "abcde");
  EXPECT_LT(U_WSTRING_s32w_strncmp("abc", "abd", 0), 0);
  EXPECT_EQ(U_WSTRING_s32w_strncmp("abc", "abd", 2), 0);
  EXPECT_STREQ(U_WSTRING_pw_strchr("hello", 'l'), "llo");
  EXPECT_STREQ(U_WSTRING_pw_strstr("hello", "ll"), "llo");
  U_WSTRING_vAscii2Unicode(buf, "xyz", 0, FALSE);
  EXPECT_STREQ(buf, "xyz");
  char text[8] = "abc";
  U_WSTRING_vReplaceNarrowWithWide(text);
  EXPECT_STREQ(text, "abc");
  EXPECT_TRUE(U_WSTRING_bIsStringNull(""));
  EXPECT_FALSE(U_WSTRING_bIsStringNull("a"));
}

TEST_F(WideLanguage, LengthAndCopyCountBytes) {
  EXPECT_EQ(U_WSTRING_u32w_strlen(W("AB").c_str(), FALSE), 4u);
  const std::string src = W("ABC");  // 6 bytes
  struct Case {
    // In bytes, with 0 for no limit. An even bound that the text fills is copied without a
    // terminator; an odd one is rounded down to whole units and a zero unit follows, so 7 copies 6
    // bytes and puts zeros at 6 and 7.
    U32 bound;
    std::string expected;  // the destination's first 8 bytes
  };
  // The lengths are passed explicitly because a std::string built from the bare literal would end
  // at its first zero byte.
  const Case cases[] = {
      {0, W("ABC")},
      {5, std::string("\0A\0B\0\0\x7f\x7f", 8)},  // 4 bytes copied, terminator at 4 and 5
      {4, std::string("\0A\0B\x7f\x7f\x7f\x7f", 8)},  // exactly M: no terminator
      {6, std::string("\0A\0B\0C\x7f\x7f", 8)},
      {7, std::string("\0A\0B\0C\0\0", 8)},
      {1, std::string("\0\0\x7f\x7f\x7f\x7f\x7f\x7f", 8)},
  };
  for (const auto& c : cases) {
    char buf[8];
    // Bytes still 0x7f afterwards are ones the copy did not touch, which tells a missing
    // terminator from a written one.
    memset(buf, 0x7f, sizeof buf);
    U_WSTRING_vw_strncpy(buf, src.c_str(), c.bound, FALSE);
    EXPECT_EQ(std::string(buf, 8), c.expected) << "bound " << c.bound;
  }
}

TEST_F(WideLanguage, ConcatenationAppendsAfterTheWideEnd) {
  char buf[32] = {};
  // Six bytes are two units and the zero unit. The end must be searched for by units, because the
  // very first byte is already zero.
  memcpy(buf, W("AB").data(), 6);
  U_WSTRING_vw_strncat(buf, W("CDE").c_str(), 0, FALSE);
  EXPECT_EQ(Held(buf), W("ABCDE"));
  U_WSTRING_vw_strncat(buf, W("XYZ").c_str(), 3, FALSE);  // 2 bytes appended, terminated
  EXPECT_EQ(Held(buf), W("ABCDEX"));
}

TEST_F(WideLanguage, CompareGivesTheFirstUnitDifference) {
  struct Case {
    std::string a, b;
    U32 bound;
    S32 expected;
  };
  // The exact difference is expected, not just its sign: "A" against "AB" compares the zero unit
  // with 0x42 and gives -0x42. A bound of 6 reaches the third units, C and D, and gives -1.
  const Case cases[] = {
      {W("A"), W("AB"), 0, 0 - 0x42},
      {W("AB"), W("A"), 0, 0x42},
      {W("AB"), W("AB"), 0, 0},
      {W("ABC"), W("ABD"), 4, 0},  // bound stops before the difference
      {W("ABC"), W("ABD"), 5, 0},  // odd bound rounds down
      {W("ABC"), W("ABD"), 6, -1},
      {W(u"\uFF21"), W("A"), 0, 0xFF21 - 0x41},  // units compared unsigned
      {W(""), W(""), 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(U_WSTRING_s32w_strncmp(c.a.c_str(), c.b.c_str(), c.bound), c.expected);
}

TEST_F(WideLanguage, SearchFindsWholeUnits) {
  const std::string abc = W("ABC");
  EXPECT_EQ(U_WSTRING_pw_strchr(abc.c_str(), 'B'), abc.c_str() + 2);
  EXPECT_EQ(U_WSTRING_pw_strchr(abc.c_str(), 0x10043), abc.c_str() + 4);  // low 16 bits
  // Searching for zero finds the terminator, as strchr does: three units put it at byte 6.
  EXPECT_EQ(U_WSTRING_pw_strchr(abc.c_str(), 0), abc.c_str() + 6);
  EXPECT_EQ(U_WSTRING_pw_strchr(abc.c_str(), 'Z'), nullptr);
  // "A" (0x0041) must not match the byte pair spanning two units (0x4100)
  const std::string odd = W(u"\u4100");
  // The bytes are 41 00 00 00, so a search that read the low byte first would wrongly match at the
  // start.
  EXPECT_EQ(U_WSTRING_pw_strchr(odd.c_str(), 0x41), nullptr);

  EXPECT_EQ(U_WSTRING_pw_strstr(abc.c_str(), W("BC").c_str()), abc.c_str() + 2);
  EXPECT_EQ(U_WSTRING_pw_strstr(abc.c_str(), W("ABC").c_str()), abc.c_str());
  EXPECT_EQ(U_WSTRING_pw_strstr(abc.c_str(), W("").c_str()), abc.c_str());
  EXPECT_EQ(U_WSTRING_pw_strstr(abc.c_str(), W("ABCD").c_str()), nullptr);
  EXPECT_EQ(U_WSTRING_pw_strstr(abc.c_str(), W("CB").c_str()), nullptr);
  // a match only at an odd byte offset is no match
  const std::string spans = W(u"\u0041\u4243");  // bytes 00 41 42 43
  EXPECT_EQ(U_WSTRING_pw_strstr(spans.c_str(), W(u"\u4142").c_str()), nullptr);
}

TEST_F(WideLanguage, NarrowToWide) {
  struct Case {
    std::string source;
    U32 bound;
    std::string expected;  // first 8 bytes of the destination
  };
  // The bound counts destination bytes, two for each character, and 5 is rounded down to 4. "A"
  // under a bound of 4 leaves room for its zero unit, while "ABC" does not. In the rows marked as
  // already wide, widening would have turned 30 A2 into 00 30 00 A2.
  const Case cases[] = {
      {std::string("AB\0", 3), 0, std::string("\0A\0B\0\0\x7f\x7f", 8)},
      {std::string("ABC\0", 4), 4, std::string("\0A\0B\x7f\x7f\x7f\x7f", 8)},  // 2 characters, no terminator
      {std::string("ABC\0", 4), 5, std::string("\0A\0B\x7f\x7f\x7f\x7f", 8)},
      {std::string("A\0", 2), 4, std::string("\0A\0\0\x7f\x7f\x7f\x7f", 8)},
      // already wide: copied as a wide string
      {std::string("\0\0", 2), 0, std::string("\0\0\x7f\x7f\x7f\x7f\x7f\x7f", 8)},
      {std::string("\0A\0B\0\0", 6), 0, std::string("\0A\0B\0\0\x7f\x7f", 8)},
      {std::string("\x30\xA2\0\0", 4), 0, std::string("\x30\xA2\0\0\x7f\x7f\x7f\x7f", 8)},
      {std::string("\xFF\x21\0\0", 4), 0, std::string("\xFF\x21\0\0\x7f\x7f\x7f\x7f", 8)},
  };
  for (const auto& c : cases) {
    char buf[8];
    memset(buf, 0x7f, sizeof buf);
    U_WSTRING_vAscii2Unicode(buf, c.source.data(), c.bound, FALSE);
    EXPECT_EQ(std::string(buf, 8), c.expected);
  }
  char buf[32] = {};
  U_WSTRING_vAscii2Unicode(buf, "Hi", 0, FALSE);
  // The appended text is narrow: it is widened and joined at the wide end of the first.
  U_WSTRING_vAscii2UnicodeCat(buf, " there", 0);
  EXPECT_EQ(Held(buf), W("Hi there"));
}

TEST_F(WideLanguage, WideToNarrowMapsEachUnit) {
  struct Case {
    std::u16string source;
    U32 bound;
    const char* expected;
  };
  // Full-width forms lie 0xFEE0 above ASCII, so U+FF21 becomes 0x41, and U+FF5F, just past the
  // last of them, becomes an underscore. The first row's five units give four characters, so a
  // unit need not produce one.
  const Case cases[] = {
      {u"\uFF21\u3000\u00FF\uFDD0b", 0, "A _b"},
      {u"\u00E9\u00FE\u4E2D", 0, "\xE9\xFE_"},
      {u"\uFF01\uFF5E\uFF5F", 0, "!~_"},
      {u"ABCDE", 4, "AB"},  // at most ceil(3 / 2) characters, then the terminator
      {u"ABCDE", 5, "AB"},
      {u"ABCDE", 6, "ABC"},
      {u"ABCDE", 2, "A"},
      {u"ABCDE", 1, ""},  // a one-byte destination holds only the terminator
  };
  for (const auto& c : cases) {
    char out[16];
    memset(out, 0x7f, sizeof out);
    U_WSTRING_vUnicode2Ascii(out, W(c.source).c_str(), c.bound, FALSE);
    EXPECT_STREQ(out, c.expected);
    // A bound of 0 sets no limit, so there is no size to check. Otherwise the terminator must fit
    // too: with 4, "AB" takes 3 bytes.
    if (c.bound >= 1) {
      EXPECT_LE(strlen(out) + 1, c.bound);
    }
  }
  // a source that does not look wide is copied as narrow text
  char out[16];
  U_WSTRING_vUnicode2Ascii(out, "plain", 0, FALSE);
  EXPECT_STREQ(out, "plain");
}

TEST_F(WideLanguage, ReplaceNarrowWithWideWidensInPlace) {
  // The buffer must have room for growth: eight characters become 18 bytes with the zero unit.
  char text[64] = "Depth 12";
  U_WSTRING_vReplaceNarrowWithWide(text);
  EXPECT_EQ(Held(text), W("Depth 12"));
  // a text that is already wide stays as it was
  U_WSTRING_vReplaceNarrowWithWide(text);
  EXPECT_EQ(Held(text), W("Depth 12"));
  U_WSTRING_vReplaceNarrowWithWide(nullptr);
  EXPECT_TRUE(U_WSTRING_bIsStringNull(W("").c_str()));
  // The first byte of a wide "A" is zero, so testing one byte would take it for an empty text.
  EXPECT_FALSE(U_WSTRING_bIsStringNull(W("A").c_str()));
}

TEST(WideCharEqual, MatchesTheFullWidthForm) {
  EXPECT_TRUE(U_WSTRING_bIsCharEqual(0x0041, 'A'));
  EXPECT_TRUE(U_WSTRING_bIsCharEqual(0xFF21, 'A'));
  EXPECT_FALSE(U_WSTRING_bIsCharEqual(0xFF22, 'A'));
  EXPECT_FALSE(U_WSTRING_bIsCharEqual(0x0061, 'A'));
}

// With fixed set, an argument covers as many template units as it has itself: "2.3" over "#.###"
// leaves "##". Otherwise it replaces one '#'. With brace set, the placeholder runs through the
// closing brace, or to the end of the text if there is none.
struct TemplateCase {
  std::u16string tmpl;
  std::vector<std::u16string> args;
  BOOLEAN fixed, brace;
  std::u16string expected;
};

std::string Substitute(const TemplateCase& c) {
  std::vector<std::string> wide;
  for (const auto& a : c.args) wide.push_back(W(a));
  std::vector<const char*> ptrs;
  // Pointers are taken only once the vector is complete, because growing it moves the strings and
  // could leave earlier pointers dangling.
  for (const auto& a : wide) ptrs.push_back(a.c_str());
  char out[256];
  memset(out, 0x7f, sizeof out);
  U_WSTRING_vReplaceCrossHatchWithWString(W(c.tmpl).c_str(), out, ptrs.data(), (int)ptrs.size(),
                                          c.fixed, c.brace);
  return Held(out);
}

TEST(WideCrossHatch, PlaceholdersTakeTheArgumentsInOrder) {
  const TemplateCase cases[] = {
      {u"Shutdown in {#} seconds", {u"5"}, FALSE, TRUE, u"Shutdown in 5 seconds"},
      {u"Version #.###", {u"2.320"}, TRUE, FALSE, u"Version 2.320"},
      {u"Version #.### ok", {u"2.3"}, TRUE, FALSE, u"Version 2.3## ok"},
      {u"# of #", {u"3", u"7"}, FALSE, FALSE, u"3 of 7"},
      {u"# of #", {u"3"}, FALSE, FALSE, u"3 of #"},  // arguments used up: rest copied
      {u"none here", {u"x"}, FALSE, FALSE, u"none here"},
      {u"{\uFF03} and \uFF5Bx\uFF5D!", {u"a", u"b"}, FALSE, TRUE, u"a and b!"},
      {u"a # b} c", {u"X"}, FALSE, TRUE, u"a X c"},  // bare '#' swallows up to the brace
      {u"open {# never closed", {u"X"}, FALSE, TRUE, u"open X"},
      {u"[#]", {u""}, TRUE, FALSE, u"[]"},   // empty argument replaces the placeholder only
      {u"[#]", {u"long"}, TRUE, FALSE, u"[long"},  // never consumes the terminator
      {u"#", {}, FALSE, FALSE, u"#"},
  };
  for (const auto& c : cases) EXPECT_EQ(Substitute(c), W(c.expected)) << std::string(W(c.tmpl));
}

TEST_F(WideLanguage, NarrowArgumentsAreWidenedAndBounded) {
  const std::string tmpl = W("[#][#]");
  // The second argument has twenty characters, enough to pass the limit of fifteen.
  const char* args[] = {"12", "0123456789ABCDEFGHIJ"};
  char out[128];
  U_WSTRING_vReplaceCrossHatchWithNString(tmpl.c_str(), out, args, 2, FALSE, FALSE);
  EXPECT_EQ(Held(out), W("[12][0123456789ABCDE]"));  // cut to 15 characters

  const std::string many = W("###########");
  // One more argument than the ten that are used, so the eleventh '#' stays in the output.
  const char* eleven[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
  U_WSTRING_vReplaceCrossHatchWithNString(many.c_str(), out, eleven, 11, FALSE, FALSE);
  EXPECT_EQ(Held(out), W("abcdefghij#"));

  const char* empty[] = {""};
  U_WSTRING_vReplaceCrossHatchWithNString(W("<#>").c_str(), out, empty, 1, FALSE, FALSE);
  EXPECT_EQ(Held(out), W("<>"));
}

}  // namespace
