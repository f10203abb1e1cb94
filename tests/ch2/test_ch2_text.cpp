// Chart texts: the language directory and the choice of a language, the index of a language's
// text blocks, lookups through it and record by record, the fall-back to the first language,
// and damaged blocks and directories.
#include <gtest/gtest.h>

#include <string>

#include "ch2_reader.h"

namespace ch2_text_test {

using namespace ch2_test;
using namespace vendorchart;

const SINT CHART = 11;

// One context at a time (40 KB): kept outside the test bodies.
RESOURCECONTEXT2 g_r;

ERRORCODE Load(const Bytes& file, const char* language = "EN")
{
  Use({{CHART, file}});
  g_r = RESOURCECONTEXT2{};
  g_r.iChartDeviceId = CHART;
  SINT n = 0;
  const ERRORCODE e = ch2_LoadLanguageDirectory(CHART, &g_r, &n);
  if (e != CH2_SUCCESS) return e;
  ch2_SetLanguage(language, &g_r);
  return ch2_LoadTextResourceTable(&g_r);
}

std::pair<ERRORCODE, std::string> Text(UINT16 id, UINT16 size = 200)
{
  UCHAR buf[256] = {};
  UINT16 len = size;
  const ERRORCODE e = ch2_GetResourceText(id, &g_r, buf, &len);
  return {e, std::string((const char*)buf, e == CH2_SUCCESS ? len : 0)};
}

std::string WideText(const std::string& s)
{
  const Bytes b = Wide(s);
  return std::string(b.begin(), b.end());
}

TEST(ChartTexts, TheSampleCardsLanguagesAndTexts)
{
  ASSERT_EQ(CH2_SUCCESS, Load(SampleCard()));
  EXPECT_EQ(2, g_r.sLanguageDirectory.iNumOfLanguages);
  char code[2];
  ch2_GetLanguage(code, &g_r);
  EXPECT_EQ("EN", std::string(code, 2));
  struct Row {
    UINT16 id;
    UINT16 size;
    ERRORCODE result;
    std::string text;
  };
  const Row english[] = {
      {8, 200, CH2_WARN_RESERVED_TEXT_ID, ""},
      {9, 200, CH2_SUCCESS, "Sample chart"},
      {10, 200, CH2_SUCCESS, "Harbour light"},
      {12, 16, CH2_SUCCESS, "A text of forty "},
      {120, 200, CH2_WARN_TEXT_NOT_FOUND, ""},  // the block [100, 199] ends at 150
      {150, 200, CH2_SUCCESS, "one fifty"},
      {199, 200, CH2_SUCCESS, "one ninety-nine"},
      {300, 200, CH2_WARN_TEXT_NOT_FOUND, ""},  // past the index: record by record
  };
  for (const Row& r : english) EXPECT_EQ(std::make_pair(r.result, r.text), Text(r.id, r.size)) << r.id;
  UCHAR b[4] = {9, 9, 9, 9};
  UINT16 len = 4;
  EXPECT_EQ(CH2_WARN_RESERVED_TEXT_ID, ch2_GetResourceText(8, &g_r, b, &len));
  EXPECT_EQ(0, b[0]);
  // French: 16-bit texts, low byte first; ids it lacks come from English
  EXPECT_EQ(CH2_SUCCESS, ch2_SetLanguage("FR", &g_r));
  EXPECT_EQ(1, g_r.usCurrentlySelectedLanguage);
  EXPECT_EQ(CH2_WARN_LANGUAGE_NOT_FOUND, ch2_SetLanguage("DE", &g_r));
  EXPECT_EQ(1, g_r.usCurrentlySelectedLanguage);
  ASSERT_EQ(CH2_SUCCESS, ch2_LoadTextResourceTable(&g_r));
  const Row french[] = {
      {9, 200, CH2_SUCCESS, WideText("Carte exemple")},
      {10, 10, CH2_SUCCESS, WideText("Feu d")},  // 10 bytes: 5 characters
      {150, 200, CH2_SUCCESS, "one fifty"},
      {120, 200, CH2_WARN_TEXT_NOT_FOUND, ""},
  };
  for (const Row& r : french) EXPECT_EQ(std::make_pair(r.result, r.text), Text(r.id, r.size)) << r.id;
  g_r.usCurrentlySelectedLanguage = 2;
  EXPECT_EQ(CH2_ERR_LANGUAGE_INDEX, ch2_LoadTextResourceTable(&g_r));
}

TEST(ChartTexts, AFullIndexAndALongDirectory)
{
  EXPECT_EQ(CH2_WARN_TEXT_TABLE_FULL, Load(BrokenCard("blocks5001")));
  EXPECT_EQ(5000, g_r.sTextResourceTable.iNumOfEntries);
  const std::pair<UINT16, std::string> rows[] = {
      {9, "Sample chart"}, {150, "one fifty"}, {1000, "block 0"}, {10996, "block 4998"}, {11000, "block 5000"}};
  for (const auto& [id, text] : rows) EXPECT_EQ(std::make_pair((ERRORCODE)CH2_SUCCESS, text), Text(id)) << id;
  EXPECT_EQ(CH2_WARN_TEXT_NOT_FOUND, Text(11001).first);
  ASSERT_EQ(CH2_SUCCESS, Load(BrokenCard("lang11")));
  EXPECT_EQ(10, g_r.sLanguageDirectory.iNumOfLanguages);
  EXPECT_EQ(CH2_SUCCESS, ch2_SetLanguage("FI", &g_r));
  EXPECT_EQ(CH2_WARN_LANGUAGE_NOT_FOUND, ch2_SetLanguage("PT", &g_r));  // the eleventh
  EXPECT_EQ(9, g_r.usCurrentlySelectedLanguage);
  EXPECT_EQ(CH2_WARN_CHART_ABSENT, Load(BrokenCard("nosig")));
}

// A file of a language directory (its body as given) and one text chain of the blocks.
Bytes TextFile(const std::vector<Bytes>& blocks, const Bytes& directory = {})
{
  File f;
  f.Signature();
  const uint32_t dir = f.Record(5, directory.empty() ? LanguageDirectoryBody({{"EN", 0, 0}}) : directory);
  f.Link(0xFFFFFFFF);
  const uint32_t first = f.Here();
  for (const Bytes& b : blocks) f.Record(48, b);
  f.Record(0, B32(0xFFFFFFFF));
  if (directory.empty()) f.Patch32(f.Body(dir) + 3, first);
  return f.bytes;
}

TEST(ChartTexts, DamagedBlocksEndTheirSearchInsideTheRecord)
{
  const auto t = [](const char* s) { return Bytes(s, s + strlen(s)); };
  // an entry whose length reaches past the body, then one out of order
  Bytes past = TextBlockBody(20, 30, {{20, t("ok")}});
  past = Cat({past, B16(25), B16(200), t("short")});
  const Bytes disorder = TextBlockBody(40, 50, {{45, t("b")}, {41, t("a")}, {48, t("c")}});
  const Bytes file = TextFile({past, disorder});
  for (bool indexed : {true, false}) {
    SCOPED_TRACE(indexed);
    ASSERT_EQ(CH2_SUCCESS, Load(file));
    if (!indexed) g_r.sTextResourceTable.iNumOfEntries = 0;
    EXPECT_EQ(std::make_pair((ERRORCODE)CH2_SUCCESS, std::string("ok")), Text(20));
    g_files.reads.clear();
    EXPECT_EQ(CH2_WARN_TEXT_NOT_FOUND, Text(25).first);
    EXPECT_FALSE(ReadOutside(0, (UINT32)file.size()));
    EXPECT_EQ(CH2_WARN_TEXT_NOT_FOUND, Text(48).first);
  }
  // a directory of 9 bytes holds one whole entry
  Bytes nine = Cat({LanguageDirectoryBody({{"EN", 0, 0}}), B8('F'), B8('R')});
  Use({{CHART, TextFile({}, nine)}});
  SINT n = -1;
  EXPECT_EQ(CH2_SUCCESS, ch2_LoadLanguageDirectory(CHART, &g_r, &n));
  EXPECT_EQ(1, n);
}

}  // namespace ch2_text_test
