// The phrase vocabulary: five tables of 198 rows in ISO 8859-1, the choice of language, the
// groups reached by their bases, and rows outside the tables.
#include <gtest/gtest.h>
#include <string.h>

#include "xp_mlang.h"

namespace ch2_vocabulary_test {

// xp_GetLangString takes a row and no language, so the language chosen by xp_SetLanguage lasts
// from call to call. TearDown puts English back after each test, so none starts in a language that
// an earlier one left behind.
class Vocabulary : public ::testing::Test {
 protected:
  void TearDown() override { xp_SetLanguage(XP_LANG_ENGLISH); }
};

TEST_F(Vocabulary, EveryRowIsPresentAndShort)
{
  // The tables are indexed from 0 here while xp_GetLangString counts rows from 1, so the messages
  // print i + 1 to name the row as callers know it.
  for (const char* const* t : {xp_EnglishTable, xp_FrenchTable, xp_GermanTable, xp_ItalianTable, xp_SpanishTable})
    for (int i = 0; i < XP_PHRASE_ROWS; i++) {
      // A fatal assertion, because the strlen calls below would read through a null pointer.
      ASSERT_NE(nullptr, t[i]) << i + 1;
      EXPECT_GT(strlen(t[i]), 0u) << i + 1;
      // The length is in bytes without the terminating zero, and a text of exactly
      // XP_PHRASE_ROW_BYTES still passes.
      EXPECT_LE(strlen(t[i]), (size_t)XP_PHRASE_ROW_BYTES) << i + 1;
    }
}

TEST_F(Vocabulary, LanguagesAndRows)
{
  struct Row {
    // Plain numbers stand beside the named languages: 5 and 255 are expected to give English
    // words.
    SINT language;
    SINT row;
    // A literal is split where a letter from a to f follows an escape: "\xe9" "es:" keeps the e
    // out of the hexadecimal number, while "\xfcrzung" needs no split because r is no hex digit.
    const char* text;  // ISO 8859-1 bytes
  };
  const Row rows[] = {
      {0, 1, "."}, {5, 3, "light"}, {255, 8, "fixed light"}, {XP_LANG_FRENCH, 1, "."}, {XP_LANG_ITALIAN, 1, "."},
      {XP_LANG_FRENCH, 2, "Caract\xe9ristiques abr\xe9g\xe9" "es:"},
      {XP_LANG_GERMAN, 2, "Abk\xfcrzung:"},
      {XP_LANG_FRENCH, 11, "Voyant"}, {XP_LANG_ITALIAN, 11, "Miraglio"}, {XP_LANG_GERMAN, 11, "Toppzeichen"},
      {XP_LANG_GERMAN, 12, "-"}, {XP_LANG_ENGLISH, 15, "-"}, {XP_LANG_SPANISH, 15, "una"},
      {XP_LANG_SPANISH, 9, "tipo de se\xf1" "al de niebla"},
      // colours: COLOUR value plus the block base
      {XP_LANG_ENGLISH, XP_ROW_COLOUR_DAYMARK + 13, "pink"},
      {XP_LANG_GERMAN, XP_ROW_COLOUR_LIGHT + 1, "weissem"},
      {XP_LANG_GERMAN, XP_ROW_COLOUR_FIXED_LIGHT + 4, "gr\xfcnes"},
      {XP_LANG_GERMAN, XP_ROW_COLOUR_TOPMARK + 11, "oranges"},
      {XP_LANG_FRENCH, XP_ROW_COLOUR_BUOY + 2, "noire"},
      {XP_LANG_FRENCH, XP_ROW_COLOUR_TOPMARK + 2, "noir"},
      {XP_LANG_ITALIAN, XP_ROW_COLOUR_TOPMARK + 2, "nero"},
      {XP_LANG_ITALIAN, XP_ROW_COLOUR_BEACON + 2, "nera"},
      {XP_LANG_SPANISH, XP_ROW_COLOUR_TOPMARK + 13, "rosa"},
      {XP_LANG_SPANISH, XP_ROW_COLOUR_BUOY + 9, "\xe1mbar"},
      // light characteristics: up to 20 plus 92, above plus 88
      {XP_LANG_ENGLISH, XP_ROW_LITCHR + 2, "flashing"},
      {XP_LANG_FRENCH, XP_ROW_LITCHR + 2, "\xe0 \xe9" "clats"},
      {XP_LANG_GERMAN, XP_ROW_LITCHR + 2, "Blitzfeuer"},
      {XP_LANG_ITALIAN, XP_ROW_LITCHR + 2, "lampeggiante"},
      {XP_LANG_SPANISH, XP_ROW_LITCHR + 2, "de destellos"},
      {XP_LANG_ENGLISH, XP_ROW_LITCHR + 20, "group alternating"},
      {XP_LANG_ENGLISH, XP_ROW_LITCHR_HIGH + 29, "fixed and alternating flashing"},
      {XP_LANG_GERMAN, XP_ROW_LITCHR + 4, "Schnelles Funkelfeuer mit dauerndem schnellen F."},
      // fog signals, classes, directions, shapes
      {XP_LANG_ENGLISH, XP_ROW_CATFOG + 3, "a siren as"},
      {XP_LANG_GERMAN, XP_ROW_CATFOG + 3, "einer Sirene als"},
      {XP_LANG_FRENCH, XP_ROW_CATFOG + 3, "\xe0 sir\xe8" "ne"},
      {XP_LANG_ITALIAN, XP_ROW_CATFOG + 8, "afischio"},
      {XP_LANG_ENGLISH, XP_ROW_BUOY_CLASS + 11, "cardinal buoy"},
      {XP_LANG_FRENCH, XP_ROW_BUOY_CLASS + 11, "bou\xe9" "e cardinale"},
      {XP_LANG_ENGLISH, XP_ROW_BEACON_CLASS + 9, "special purpose beacon"},
      {XP_LANG_ITALIAN, XP_ROW_CATCAM + 1, "nord"},
      {XP_LANG_GERMAN, XP_ROW_CATCAM + 3, "S\xfc" "d"},
      {XP_LANG_ENGLISH, XP_ROW_BOYSHP + 1, "(nun, i.e.conical shape)"},
      {XP_LANG_ENGLISH, XP_ROW_BCNSHP + 7, "(buoyant)"},
      {XP_LANG_ENGLISH, XP_ROW_TOPSHP + 1, "; shape: cone, point up"},
      {XP_LANG_FRENCH, XP_ROW_TOPSHP + 1, "; forme: c\xf4ne, pointe en haut"},
      {XP_LANG_ENGLISH, XP_ROW_TOPSHP + 24, "triangle, point up"},
      {XP_LANG_FRENCH, XP_ROW_TOPSHP + 20, "rectangle horizontal"},
      {XP_LANG_ENGLISH, XP_ROW_TOPSHP + 33, "Other Info"},
      {XP_LANG_SPANISH, 198, "Vertical Soundings"},
      {XP_LANG_GERMAN, 143, "Dalben"},
      // outside the table: an empty word
      {XP_LANG_ENGLISH, 0, ""}, {XP_LANG_FRENCH, 199, ""}, {XP_LANG_GERMAN, -5, ""}, {XP_LANG_ITALIAN, 100000, ""},
  };
  for (const Row& r : rows) {
    // The same value is expected for every language number, 5 and 255 included, so the return does
    // not tell a caller whether the number was a known one.
    EXPECT_EQ(0x80000000u, xp_SetLanguage(r.language));
    // EXPECT_STREQ tells an empty string from a null pointer, so the rows outside the table, such
    // as 199 of 198, must give a real empty string.
    EXPECT_STREQ(r.text, xp_GetLangString(r.row)) << r.language << " row " << r.row;
  }
}

// This holds for English only: in French, colour 2 is "noire" for a buoy but "noir" for a topmark.
TEST_F(Vocabulary, EnglishColourBlocksAreOneList)
{
  xp_SetLanguage(XP_LANG_ENGLISH);
  for (SINT base : {XP_ROW_COLOUR_FIXED_LIGHT, XP_ROW_COLOUR_LIGHT, XP_ROW_COLOUR_BUOY, XP_ROW_COLOUR_BEACON, XP_ROW_COLOUR_TOPMARK,
                    XP_ROW_COLOUR_DAYMARK})
    for (SINT v = 1; v <= 13; v++) EXPECT_STREQ(xp_GetLangString(15 + v), xp_GetLangString(base + v)) << base << " " << v;
  // The loop only proves that the blocks agree with rows 16 to 28; these two lines pin the first
  // and last word of that list, v = 1 and v = 13.
  EXPECT_STREQ("white", xp_GetLangString(16));
  EXPECT_STREQ("pink", xp_GetLangString(28));
}

}  // namespace ch2_vocabulary_test
