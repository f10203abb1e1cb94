// The colour table, its sections, palettes and the autopilot colours.
#include <gtest/gtest.h>

#include <vector>

#include "g_color.h"

// Checks the global 256-entry colour table that the section and palette routines modify in place.
// Because it is shared, the fixture resets it before and after each test, so no test sees
// another's changes. Sections are given by start index and length, and the data box sets are
// loaded through the same section call.
class ColorTable : public ::testing::Test {
 protected:
  void SetUp() override { COLOR_vResetTable(); }
  void TearDown() override { COLOR_vResetTable(); }
};

TEST_F(ColorTable, InitialContentsSpotChecks) {
  struct Case { int index; COLOR value; } cases[] = {
      {0, 0xFFFF}, {1, 0xA618}, {31, 0x2718}, {64, 0xFDC4}, {80, 0x0000}, {95, 0x8618}, {97, 0x4410},
      {166, 0x2308}, {237, 0x5ACB}, {240, 0xFF12}, {255, 0xFFFF}};
  for (const Case& c : cases) EXPECT_EQ(gCOLOR_pcolColorTable[c.index], c.value) << c.index;
}

TEST_F(ColorTable, SectionsCopyExactly) {
  const COLOR src[4] = {1, 2, 3, 4};
  std::vector<COLOR> before(gCOLOR_pcolColorTable, gCOLOR_pcolColorTable + 256);
  COLOR_vSetColorTableSection(128, 0, src);
  // Length 0 must leave the whole table as it was, so all 256 entries are compared.
  EXPECT_EQ(std::vector<COLOR>(gCOLOR_pcolColorTable, gCOLOR_pcolColorTable + 256), before);
  COLOR_vSetColorTableSection(128, 4, src);
  COLOR out[4];
  COLOR_vFetchColorTableSection(128, 4, out);
  EXPECT_EQ(std::vector<COLOR>(out, out + 4), std::vector<COLOR>(src, src + 4));
  EXPECT_EQ(gCOLOR_pcolColorTable[132], before[132]);
  COLOR_vCopyColorTableSection(128, 129, 3);  // overlapping upwards repeats the first element
  EXPECT_EQ(gCOLOR_pcolColorTable[129], 1);
  // The copy runs upwards one element at a time: 129 takes the 1 from 128, then 130 and 131 take
  // the value just written. An overlap-proof copy would leave 3 in 131.
  EXPECT_EQ(gCOLOR_pcolColorTable[131], 1);
}

TEST_F(ColorTable, OperatingStatePalettesAgree) {
  // Spoils one entry first, so the test shows that the palette calls write it back.
  gCOLOR_pcolColorTable[166] = 0x1111;
  COLOR_vSetPOSPalette();
  std::vector<COLOR> pos(gCOLOR_pcolColorTable, gCOLOR_pcolColorTable + 256);
  COLOR_vSetStandardPalette();
  EXPECT_EQ(std::vector<COLOR>(gCOLOR_pcolColorTable, gCOLOR_pcolColorTable + 256), pos);
  EXPECT_EQ(gCOLOR_pcolColorTable[166], 0x2308);
}

TEST_F(ColorTable, AutopilotColoursAndDataBoxSets) {
  EXPECT_EQ(COLOR_vGetCorvioColorDef(IPCOLOR_CUSTOM_APHEADING_LINE), 0xD23A);
  EXPECT_EQ(COLOR_vGetCorvioColorDef(24), 0xB2E0);
  EXPECT_EQ(COLOR_vGetCorvioColorDef(25), 0x0000);
  // Index 25 and the largest 32-bit index both yield 0 instead of a table colour.
  EXPECT_EQ(COLOR_vGetCorvioColorDef(0xFFFFFFFF), 0x0000);
  struct Case { U32 palette; COLOR first, second; } cases[] = {
      {1, 0xFFFF, 0xA510}, {2, 0x2815, 0x7BFF}, {3, 0x0000, 0x5AF5}, {4, 0xFFFF, 0xA510}};
  for (const Case& c : cases) {
    COLOR_vSetColorTableSection(128, 4, COLOR_pcolDataBoxSet(c.palette));
    EXPECT_EQ(gCOLOR_pcolColorTable[128], c.first);
    EXPECT_EQ(gCOLOR_pcolColorTable[129], c.second);
  }
}
