// Name alphabets and name drawing: every language's alphabet byte for byte, stepping at the ends
// and off the alphabet, the 16-bit stepping's choice of alphabet, the kind-word cycle, name
// widths with kind words, and names drawn whole or not at all.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "empty_database.h"
#include "g_truetype.h"
#include "golden.h"
#include "lsvc_fixture.h"
#include "t_nav_edit.h"
#include "text_env.h"

namespace {

// Width, drawing and 16-bit stepping all look at the current language, so each test starts with an
// empty database and English, and a test that switches to Korean or Japanese has English put back
// after it, even when an ASSERT ends it early.
class NavNames : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    // A function static runs the font set-up once per process and keeps its result, so setting up
    // the suite again checks the first result instead of loading the fonts twice.
    static const bool fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(fonts);
  }
  void SetUp() override { db_test::EmptyDatabase(), TEXT_vSetLanguage(LANGUAGE_ENGLISH); }
  void TearDown() override { TEXT_vSetLanguage(LANGUAGE_ENGLISH); }
  // Chosen anew at each call, so a test that changes the language between two measurements gets
  // the matching font each time. A pointer kept across the change could belong to the other kind
  // of language.
  static const FONT_DEF* Font() { return U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr; }
};

// "A-Z" is a run of consecutive codes, "0xC6" one byte, "0xA2-0xA9" a run of bytes.
std::string Expand(const char* spec)
{
  std::string out;
  // A token longer than two characters that starts with 0x is read as hex, any other gives its
  // first byte, so "0" stays the digit zero (48). The U8 cast keeps bytes above 127 positive,
  // which the run loop needs to count upwards.
  auto code = [](const std::string& t) { return t.size() > 2 && t[0] == '0' && t[1] == 'x' ? (int)strtol(t.c_str(), nullptr, 16) : (U8)t[0]; };
  std::string s(spec);
  size_t at = 0;
  // The last token has no comma after it: end becomes the size, at moves one past it and the loop
  // stops. A spec that is empty or ends in a comma would yield an empty token and so a zero byte;
  // none of the specs here does.
  while (at <= s.size()) {
    size_t end = s.find(',', at);
    if (end == std::string::npos) end = s.size();
    const std::string tok = s.substr(at, end - at);
    // The search starts at the second character, so a token that begins with a dash is not taken
    // for a run. In "0xA2-0xA9" the dash is at 4 and the two halves give 0xA2 and 0xA9, which is
    // eight bytes with both ends counted.
    const size_t dash = tok.find('-', 1);
    if (dash != std::string::npos) {
      for (int c = code(tok.substr(0, dash)); c <= code(tok.substr(dash + 1)); c++) out.push_back((char)c);
    } else {
      out.push_back((char)code(tok));
    }
    at = end + 1;
  }
  return out;
}

// Ten digits, then space, hyphen, slash and plus. An alphabet built on this tail ends in '+',
// which is why a step back from its first character is expected to give '+'.
const char* const kTail = "0-9,0x20,0x2D,0x2F,0x2B";
struct Narrow {
  int lang;
  std::string spec;
};
// Holds languages 0 to 21, each once. English must stay the first entry, because the 16-bit check
// expands kNarrow[0] for its expected text. Entry 17 writes out its own ending (digits, space,
// plus, slash, hyphen) instead of using kTail, so its last character is '-' and a step on from a
// space gives '+'.
const std::vector<Narrow> kNarrow = {
    {0, std::string("A-Z,a-z,") + kTail},
    {1, std::string("A-Z,0xC6,0xD8,0xC5,a-z,0xE6,0xF8,0xE5,") + kTail},
    {9, std::string("A-Z,0xC6,0xD8,0xC5,a-z,0xE6,0xF8,0xE5,") + kTail},
    {2, std::string("A-Z,a-z,0xE0,0xE1,0xE2,0xE4,0xE8,0xE9,0xEA,0xED,0xEE,0xEF,0xF3,0xF4,0xF6,0xFA,0xFB,0xFC,") + kTail},
    {3, std::string("A-Z,0xC5,0xC4,0xD6,a-z,0xE5,0xE4,0xF6,") + kTail},
    {13, std::string("A-Z,0xC5,0xC4,0xD6,a-z,0xE5,0xE4,0xF6,") + kTail},
    {4, std::string("A-Z,a-z,0xC0,0xC2,0xC7,0xC8,0xC9,0xCA,0xCE,0xCF,0xD4,0xDB,0xE0,0xE2,0xE7,0xE8,0xE9,0xEA,0xEE,0xEF,0xF4,"
                    "0xFB,") + kTail},
    {5, std::string("A,0xC4,B-O,0xD6,P-U,0xDC,V-Z,a,0xE4,b-o,0xF6,p-s,0xDF,t,u,0xFC,v-z,") + kTail},
    {6, std::string("A,B,0x3B,0x40,E,Z,H,0x5C,I,K,0x60,M,N,0x7F,O,0x81,P,0x83,T,0x93,0x94,X,0x96,0x97,0x9F,0xA0,0xA2-0xA9,"
                    "0xAB-0xB1,0xB3-0xB9,") + kTail},
    {7, std::string("A,0xC1,B-E,0xC9,F-I,0xCD,J-O,0xD3,0xD6,P-U,0xDA,0xDC,V-Z,a,0xE1,b-e,0xE9,f-i,0xED,j-o,0xF3,0xF6,p-u,0xFA,"
                    "0xFC,v-z,") + kTail},
    {8, std::string("A-Z,a-z,0xC0,0xC8,0xC9,0xCC,0xCD,0xCE,0xD3,0xDA,0xE0,0xE8,0xE9,0xED,0xEE,0xF3,0xFA,") + kTail},
    {10, std::string("A,0x84,B,C,0x86,D,E,0x88,F-L,0x8A,M,N,0x8C,O,0xD3,P-S,0x8E,T-Z,0x90,0xD9,a,0x85,b,c,0x87,d,e,0x89,f-l,"
                     "0x8B,m,n,0x8D,o,0xF3,p-s,0x8F,t-z,0x91,0xDE,") + kTail},
    {11, std::string("A-Z,a-z,0xC0,0xC1,0xC2,0xC3,0xC7,0xC9,0xCA,0xCD,0xD3,0xD4,0xD5,0xDA,0xDC,0xE0,0xE1,0xE2,0xE3,0xE7,0xE9,"
                     "0xEA,0xED,0xF3,0xF4,0xF5,0xFA,0xFC,") + kTail},
    {12, std::string("A-Z,a-z,0xC1,0xC9,0xD1,0xD3,0xDA,0xE1,0xE9,0xF1,0xF3,0xFA,") + kTail},
    {14, std::string("A,0xC1,B-D,0xFE,E,0xC9,0xF9,F-H,0xCD,I-N,0xF7,O,0xD3,P-R,0xF2,S,0xF0,T,0xEC,U,0xDA,0xEB,V-Y,0x2A,Z,0x1F,"
                     "a,0xE1,b,c,0x1E,d,0x1C,e,0xE9,0x1B,f-h,0xED,i-n,0x19,o,0xF3,p-r,0x18,s,0x17,t,0x16,u,0xFA,0x15,v-y,"
                     "0x14,z,0x13,") + kTail},
    {15, std::string("A-C,0x24,0x86,D,0x5B,E-P,R,S,0x26,T-V,Z,0x3B,a-c,0x3C,0x87,d,0x5C,e-p,r,s,0x3E,t-v,z,0x40,") + kTail},
    {16, std::string("0x5D,0x5F,0x60,0x7C,0x7E,0x7F,0x81,0x82,0x83,0x92-0xA0,0xA2-0xA9,0xAB-0xB0,0xB2-0xB9,0xBB-0xBE,0xCB,0xD0,"
                     "0xD2,0xD5,0xD7,0xD9,0xDD,0xDE,0xEB,0xEC,0xF0,0xF2,0xF7,0xF9,") + kTail},
    {17, "0x5D,0x5F,0x60,0x7C,0x7E,0x7F,0x81,0x82,0x83,0x92-0xA0,0xA2,0xA3,0xA4,0xA6,0xA8,0xA9,0xAB-0xB0,0xB2-0xB9,0xBB-0xBE,"
         "0xCB,0xD0,0xD2,0xD5,0xD7,0xD9,0xDD,0xDE,0xEB,0xF0,0xF7,0xF9,0-9,0x20,0x2B,0x2F,0x2D"},
    {18, std::string("A-V,0xD5,W,0xC4,0xD6,0xDC,X-Z,a-v,0xF4,0xE4,0xF6,0xFC,x-z,") + kTail},
    {19, std::string("A,0x08,B-E,0x1D,F,G,0x09,H,I,0x26,J,K,0x0B,L,0x5D,M,N,0x0C,O,P,R,S,0xF0,T,U,0x5F,V,Z,0x1F,a,0x7E,b,c,"
                     "0x1E,d,e,0x80,f,g,0x92,h,i,0x95,j,k,0x03,l,0x04,m,n,0x05,o,p,r,s,0x17,t,u,0x06,v,z,0x13,") + kTail},
    {20, std::string("A,0x84,B-E,0x88,0x24,F-I,0x5B,Y,J-P,R,S,0xF0,T,U,0x7C,0x5F,V,Z,0x1F,a,0x85,b,c,0x1E,d,e,0x89,0x82,f-i,"
                     "0x02,y,j-p,r,s,0x17,t,u,0x07,0x06,v,z,0x13,") + kTail},
    {21, std::string("A-C,0xC7,D-G,0x0E,H,I,0x10,J-O,0xD6,P,R,S,0x12,T,U,0xDC,V,Y,Z,a-c,0xE7,d-g,0x0F,h,0x11,i-o,0xF6,p,r,s,"
                     "0x1A,t,u,0xFC,v,y,z,") + kTail},
};

// Reads pairs of bytes, high byte first: 30 A2 gives 0x30A2 and 00 41 gives 0x0041. Only a pair of
// two zeros ends the text, since the high byte of a Latin letter is zero and strlen would stop
// there. The text must therefore end in two zero bytes at an even offset.
std::vector<U16> Units(const char* wide)
{
  std::vector<U16> u;
  for (const U8* p = (const U8*)wide; p[0] || p[1]; p += 2) u.push_back((U16)(p[0] << 8 | p[1]));
  return u;
}

// The 80 katakana stand in alphabet order, not code order: 46 plain ones, 20 voiced, 5 with the p
// sound, then 9 small ones. They cannot be built as runs and are listed in full. With the digits
// and the four signs the alphabet has 94 units.
std::vector<U16> JapaneseAlphabet()
{
  std::vector<U16> u = {0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7,
                        0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD,
                        0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
                        0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F2, 0x30F3, 0x30AC, 0x30AE,
                        0x30B0, 0x30B2, 0x30B4, 0x30B6, 0x30B8, 0x30BA, 0x30BC, 0x30BE, 0x30C0, 0x30C2, 0x30C5, 0x30C7,
                        0x30C9, 0x30D0, 0x30D3, 0x30D6, 0x30D9, 0x30DC, 0x30D1, 0x30D4, 0x30D7, 0x30DA, 0x30DD, 0x30A1,
                        0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7};
  for (U16 c = '0'; c <= '9'; c++) u.push_back(c);
  for (U16 c : {0x20, 0x2D, 0x2F, 0x2B}) u.push_back(c);
  return u;
}

TEST_F(NavNames, EveryLanguageHasItsAlphabetByteForByte)
{
  for (const Narrow& n : kNarrow) {
    // The std::string made from the returned pointer ends at the first zero byte, so a missing,
    // extra or misplaced byte shows up as a difference in length or content.
    EXPECT_EQ(std::string(T_NAV_EDIT_pcAlphabet((U32)n.lang)), Expand(n.spec.c_str())) << "language " << n.lang;
  }
  // Both sides are plain char pointers, so EXPECT_EQ compares addresses here, not text. Two equal
  // copies would fail.
  EXPECT_EQ(T_NAV_EDIT_pcAlphabet(LANGUAGE_DANISH), T_NAV_EDIT_pcAlphabet(LANGUAGE_NORWEGIAN)) << "one shared text";
  EXPECT_EQ(T_NAV_EDIT_pcAlphabet(LANGUAGE_FINNISH), T_NAV_EDIT_pcAlphabet(LANGUAGE_SWEDISH)) << "one shared text";
  EXPECT_EQ(Units(T_NAV_EDIT_pcAlphabet(LANGUAGE_JAPANESE)), JapaneseAlphabet());
  std::vector<U16> english;
  for (char c : Expand(kNarrow[0].spec.c_str())) english.push_back((U8)c);
  for (U32 l = LANGUAGE_KOREAN; l <= LANGUAGE_ENGLISH_UNICODE; l++) {
    EXPECT_EQ(Units(T_NAV_EDIT_pcAlphabet(l)), english) << "language " << l;
    EXPECT_EQ(T_NAV_EDIT_pcAlphabet(l), T_NAV_EDIT_pcAlphabet(LANGUAGE_KOREAN)) << "one shared text";
  }
}

TEST_F(NavNames, StepsWrapAtTheEndsAndLeaveOffAlphabetCharactersAtTheFirstOrLast)
{
  // A character outside the alphabet, zero included, goes to the first character on a step forward
  // and to the last on a step back. Japanese '+' wraps to '0' because the katakana ahead of the
  // digits do not fit in a char; Korean uses the English letters and wraps to 'A'.
  struct Case {
    U32 lang;
    char c;
    bool next;
    char expected;
  } cases[] = {
      {LANGUAGE_ENGLISH, '+', true, 'A'},   {LANGUAGE_ENGLISH, 'A', false, '+'},  {LANGUAGE_ENGLISH, '_', true, 'A'},
      {LANGUAGE_ENGLISH, '_', false, '+'},  {LANGUAGE_ENGLISH, 0, true, 'A'},     {LANGUAGE_ENGLISH, 0, false, '+'},
      {LANGUAGE_ENGLISH, 'z', true, '0'},   {LANGUAGE_ENGLISH, ' ', false, '9'},  {LANGUAGE_BULGARIAN, ' ', true, '+'},
      {LANGUAGE_BULGARIAN, '-', true, ']'}, {LANGUAGE_GERMAN, 'A', true, '\xC4'}, {LANGUAGE_GERMAN, '\xC4', false, 'A'},
      {99, '+', true, 'A'},  // no such language: English
      // the 16-bit languages step through their characters below 256, never to a zero byte
      {LANGUAGE_JAPANESE, '+', true, '0'},  {LANGUAGE_KOREAN, '+', true, 'A'},
  };
  for (const Case& k : cases) {
    // English is current throughout, yet German still steps from 'A' to 0xC4: the 8-bit steps
    // follow the language passed in, unlike the 16-bit ones in the next test.
    const char got = k.next ? T_NAV_cNextCharInAlphabet(k.lang, k.c) : T_NAV_cPrevCharInAlphabet(k.lang, k.c);
    EXPECT_EQ(got, k.expected) << "language " << k.lang << " from " << (int)(U8)k.c << (k.next ? " next" : " previous");
  }
  // Forward steps from the first character visit every character once and come back.
  for (const Narrow& n : kNarrow) {
    const std::string a = Expand(n.spec.c_str());
    char c = a[0];
    // The count includes a.size(), so the last round expects a[0] and proves the wrap. Each step
    // knows only the character it starts from, so a byte listed twice in an alphabet would throw
    // the walk off.
    for (size_t i = 1; i <= a.size(); i++) {
      c = T_NAV_cNextCharInAlphabet((U32)n.lang, c);
      // ASSERT rather than EXPECT, because c feeds the next step and one wrong character would
      // make the rest of the walk fail as well.
      ASSERT_EQ(c, a[i % a.size()]) << "language " << n.lang << " step " << i;
      ASSERT_EQ(T_NAV_cPrevCharInAlphabet((U32)n.lang, c), a[i - 1]);
    }
  }
}

TEST_F(NavNames, WideSteppingTakesTheEnglishAlphabetWhileEnglishIsCurrent)
{
  // Whatever number is passed, the step wraps between 'A' and '+' as in English. If the Japanese
  // alphabet were used, '+' would lead to 0x30A2.
  for (U32 passed : {0u, 5u, 22u, 23u}) {
    EXPECT_EQ(T_NAV_u16PrevWCharInAlphabet(passed, 0x0041), 0x002B) << "passed " << passed;
    EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(passed, 0x002B), 0x0041) << "passed " << passed;
  }
  TEXT_vSetLanguage(LANGUAGE_JAPANESE);
  EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(LANGUAGE_JAPANESE, 0x30A2), 0x30A4);
  EXPECT_EQ(T_NAV_u16PrevWCharInAlphabet(LANGUAGE_JAPANESE, 0x30A2), 0x002B);
  // 0x30F3 is the last of the 46 plain katakana, so this step crosses from one group to the next,
  // where the code goes down instead of up.
  EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(LANGUAGE_JAPANESE, 0x30F3), 0x30AC) << "then the voiced ones";
  EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(LANGUAGE_JAPANESE, 0x0041), 0x30A2) << "not in it";
  EXPECT_EQ(T_NAV_u16PrevWCharInAlphabet(LANGUAGE_JAPANESE, 0xFFFF), 0x002B) << "not in it";
  // With a language other than English current, the passed number counts again. German passed
  // while Korean is current steps from 'A' to 0xC4, where the English letters would give 'B'.
  TEXT_vSetLanguage(LANGUAGE_KOREAN);
  EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(LANGUAGE_KOREAN, 0x005A), 0x0061);
  // An 8-bit alphabet steps as 16-bit units below 256.
  EXPECT_EQ(T_NAV_u16NextWCharInAlphabet(LANGUAGE_GERMAN, 0x0041), 0x00C4);
  EXPECT_EQ(T_NAV_u16PrevWCharInAlphabet(LANGUAGE_GERMAN, 0x0041), 0x002B);
}

// The cycle is the 30 codes 0xFDD0 to 0xFDED plus 0xFDFF, which stands for no kind word. The gap
// between 0xFDED and 0xFDFF is jumped in both directions.
TEST_F(NavNames, TheKindSlotCyclesThroughThirtyOneValues)
{
  EXPECT_EQ(T_NAV_EDIT_u16NextChineseWaypoint(0xFDED), 0xFDFF);
  EXPECT_EQ(T_NAV_EDIT_u16NextChineseWaypoint(0xFDFF), 0xFDD0);
  EXPECT_EQ(T_NAV_EDIT_u16PrevChineseWaypoint(0xFDD0), 0xFDFF);
  EXPECT_EQ(T_NAV_EDIT_u16PrevChineseWaypoint(0xFDFF), 0xFDED);
  EXPECT_EQ(T_NAV_EDIT_u16NextChineseWaypoint(0xFDD4), 0xFDD5);
  EXPECT_EQ(T_NAV_EDIT_u16PrevChineseWaypoint(0xFDD4), 0xFDD3);
  // 0xFDEE and 0xFDFE are the two edges of the gap. An unknown code steps back to the last kind
  // word, 0xFDED, and not to 0xFDFF, although its index is that of the end entry.
  for (U16 unknown : {(U16)0x0041, (U16)0xFDEE, (U16)0xFDFE, (U16)0}) {
    EXPECT_EQ(T_NAV_EDIT_u16NextChineseWaypoint(unknown), 0xFDD0) << unknown;
    EXPECT_EQ(T_NAV_EDIT_u16PrevChineseWaypoint(unknown), 0xFDED) << unknown;
    EXPECT_EQ(T_NAV_EDIT_u8GetChineseWyptIndex(unknown), 30) << unknown;
  }
  U16 code = 0xFDFF;
  // 31 is prime and the first step leaves 0xFDFF, so coming back after 31 steps means that the
  // cycle has exactly 31 members; a shorter loop would end elsewhere.
  for (int i = 0; i < 31; i++) code = T_NAV_EDIT_u16NextChineseWaypoint(code);
  EXPECT_EQ(code, 0xFDFF);
  // The index is the distance from 0xFDD0: 0xFDE6 - 0xFDD0 = 0x16 = 22. The next line goes back
  // from 22 to the code, so both directions must agree.
  EXPECT_EQ(T_NAV_EDIT_u8GetChineseWyptIndex(0xFDE6), 22);
  EXPECT_EQ(T_NAV_EDIT_sGetChineseWyptType(22)->u16Id, 0xFDE6);
  EXPECT_EQ(T_NAV_EDIT_sGetChineseWyptType(30)->sName, nullptr);
  EXPECT_EQ(T_NAV_EDIT_sGetChineseWyptType(200)->u16Id, 0xFDFF) << "past the table: the end entry";
  EXPECT_STREQ((*T_NAV_EDIT_sGetChineseWyptType(0)->sName)[LANGUAGE_ENGLISH], "/Wypt_Airport");
}

TEST_F(NavNames, KoreanNamesMeasureTheirKindWordOrTwoPixels)
{
  TEXT_vSetLanguage(LANGUAGE_KOREAN);
  // In a Korean name the first unit is the kind slot, whatever it holds. The four texts separate
  // the parts: the name without a slot, with a kind code, with a letter in the slot, and the
  // Korean word for airport that 0xFDD0 stands for.
  const std::string rest = TEXT_Wide({'B', 'a', 'y'}), kinded = TEXT_Wide({0xFDD0, 'B', 'a', 'y'}),
                    plain = TEXT_Wide({'X', 'B', 'a', 'y'}), airport = TEXT_Wide({0xACF5, 0xD56D});
  const U32 restWidth = G_STRING_u32GetWidth(Font(), rest.c_str());
  // With a width of 0 for the rest, the sums below could hold without the name being measured at
  // all.
  ASSERT_GT(restWidth, 0u);
  EXPECT_EQ(T_NAV_EDIT_u32GetWidthChineseWypt(Font(), 0xFDD0), G_STRING_u32GetWidth(Font(), airport.c_str()));
  EXPECT_EQ(T_NAV_EDIT_u32GetWidthChineseWypt(Font(), 0x0058), 2u);
  EXPECT_EQ(T_NAV_EDIT_u32GetWidthWaypointName(Font(), plain.c_str()), 2 + restWidth) << "the X counts 2";
  EXPECT_EQ(T_NAV_EDIT_u32GetWidthWaypointName(Font(), kinded.c_str()),
            G_STRING_u32GetWidth(Font(), airport.c_str()) + restWidth);
  // Japanese has no kind slot, so the same text now counts its X at full letter width. Font() is
  // called again after the change and follows it.
  TEXT_vSetLanguage(LANGUAGE_JAPANESE);
  EXPECT_EQ(T_NAV_EDIT_u32GetWidthWaypointName(Font(), plain.c_str()), G_STRING_u32GetWidth(Font(), plain.c_str()));
  TEXT_vSetLanguage(LANGUAGE_ENGLISH);
  EXPECT_EQ(T_NAV_EDIT_u32GetWidthWaypointName(Font(), "XBay"), G_STRING_u32GetWidth(Font(), "XBay"));
}

TEST_F(NavNames, ANameIsDrawnWholeOrNotAtAll)
{
  for (U32 lang : {(U32)LANGUAGE_ENGLISH, (U32)LANGUAGE_KOREAN}) {
    TEXT_vSetLanguage(lang);
    const std::string wide = TEXT_Wide({'M', 'a', 'r', 'k', 'e', 'r', ' ', '1', '2'});
    // The measuring routine reads the form that belongs to the current language, 8-bit for English
    // and 16-bit for Korean, so the test has to hand it the right one.
    const U32 w = T_NAV_EDIT_u32GetWidthWaypointName(Font(), lang == LANGUAGE_ENGLISH ? "Marker 12" : wide.c_str());
    ASSERT_GT(w, 20u);
    // The canvas is 200 wide, so its last column is 199. For a width of 70 the name is drawn at x
    // = 129, as 129 + 70 = 199, and left out at x = 130.
    struct Case {
      POINT at;
      bool drawn;
    } cases[] = {
        {{10, 20}, true},
        {{(S32)(199 - w), 20}, true},     // ends on the right edge
        {{(S32)(199 - w + 1), 20}, false},  // one pixel more would pass it
        {{-1, 20}, false},                // anchor left of the clip
        {{10, 60}, false},                // above the top (y + 3 counts)
        {{10, -5}, false},                // below the bottom
    };
    for (const Case& k : cases) {
      // A new canvas for each case, so that changed() speaks of this one call only.
      Canvas c(200, 64);
      // The routine moves the point it is given, so it gets a copy and k.at stays as the
      // reference. The y check below holds for the names left out as well: y goes up by 3 either
      // way.
      POINT at = k.at;
      // an 8-bit constant in a 16-bit language: widened into a buffer of the routine's own
      T_NAV_EDIT_vRenderWyptRteTrkName(c.bmp, 0xFFFF, &at, Font(), "Marker 12");
      EXPECT_EQ(!c.changed().empty(), k.drawn) << "language " << lang << " at " << k.at.x << "," << k.at.y;
      EXPECT_EQ(at.y, k.at.y + 3);
    }
  }
}

TEST_F(NavNames, AnEightBitNameIsCutToItsTwentyByteCopy)
{
  // A 12-byte field with no end of its own, followed by more bytes of the record.
  struct {
    // Two char arrays have no padding between them, so next begins right after the twelfth letter.
    // The zero at its end closes the text within the record.
    char name[12];
    char next[20];
  } record;
  memcpy(record.name, "ABCDEFGHIJKL", 12);
  memset(record.next, 'W', sizeof record.next - 1);
  record.next[sizeof record.next - 1] = 0;
  // At 800 pixels, 19 characters have room. On a narrow canvas the whole-or-nothing rule could
  // leave both pictures empty, and they would match without showing anything.
  Canvas whole(800, 40), cut(800, 40);
  POINT a{2, 10}, b{2, 10};
  // The 20-byte copy holds 19 characters and a zero: the 12 letters and the first 7 of the 19 W's.
  // This constant spells out exactly that text.
  T_NAV_EDIT_vRenderWyptRteTrkName(whole.bmp, 0xFFFF, &a, Font(), "ABCDEFGHIJKLWWWWWWW");
  T_NAV_EDIT_vRenderWyptRteTrkName(cut.bmp, 0xFFFF, &b, Font(), record.name);
  EXPECT_EQ(whole.changed(), cut.changed()) << "19 characters drawn";
}

TEST_F(NavNames, KoreanAndChineseNamesWithKindWords)
{
  struct Case {
    U32 lang;
    std::vector<U16> name;
    const char* golden;
  } cases[] = {
      {LANGUAGE_KOREAN, {0xFDDC, ' ', '1', '2'}, "name_korean_fish"},
      {LANGUAGE_CHINESE_SIMPLIFIED, {0xFDD1, 'B', 'a', 'y'}, "name_chinese_anchor"},
  };
  for (const Case& k : cases) {
    TEXT_vSetLanguage(k.lang);
    const std::string name = TEXT_Wide(k.name);
    Canvas c(160, 32);
    POINT at{4, 6};
    T_NAV_EDIT_vRenderWyptRteTrkName(c.bmp, 0xFFFF, &at, Font(), name.c_str());
    // The point ends more than 20 pixels to the right of where it began, so the caller can go on
    // drawing after the name.
    EXPECT_GT(at.x, 4 + 20) << "drawn and advanced";
    EXPECT_TRUE(GOLDEN_Matches(c.bmp, k.golden));
    // the kind word alone, as the editor draws it
    Canvas word(160, 32);
    POINT w{4, 6};
    T_NAV_EDIT_vPutChineseWypt(word.bmp, 0xFFFF, &w, Font(), k.name[0]);
    EXPECT_FALSE(word.changed().empty());
    POINT u{4, 6};
    // 0xFDFF has no word but still moves x from 4 to 6, the same two pixels the width routine
    // counts for an empty slot, so measuring and drawing stay in step.
    T_NAV_EDIT_vPutChineseWypt(word.bmp, 0xFFFF, &u, Font(), 0xFDFF);
    EXPECT_EQ(u.x, 6) << "no word: two pixels on";
  }
}

}  // namespace
