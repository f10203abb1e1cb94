// Lake-map colour scheme: depth colours, highlight, contour lines, lake-level offset, overlays,
// depth-label texts and the parameter file.
#include "lakecard_fixture.h"

using namespace cl_test;

namespace {

// Checks how a depth code or a plain colour turns into a display colour under the map's global
// settings. The fixture writes a small symbol file of known depths, loads it and puts shading,
// highlight and contour lines in a base state. The colour tests then change those globals and read
// the result straight from DepthColor or by sending a single pixel through ConvertVeltrColors. Two
// more tests cover depth texts in both units and the parameter file, whose values also land in
// globals.
const U32 GREEN = 0x08F300, BLACK = 0, KEY = 0xFF00FF;

class Colors : public Card {
 protected:
  void SetUp() override
  {
    Card::SetUp();
    // codes 100..110: contour lines at 0..10; 111: band 0..3; 112: band 10..20; 113: band 3..6
    dir = NewDir("colours");
    // Two little-endian 16-bit numbers, the first and last code, precede the depth pairs. The 14
    // pairs added below (11 lines, 3 bands) must match the range 100..113.
    std::vector<unsigned char> t = {100, 0, 113, 0};
    auto add = [&t](int a, int b) {
      t.push_back((unsigned char)a), t.push_back((unsigned char)(a >> 8));
      t.push_back((unsigned char)b), t.push_back((unsigned char)(b >> 8));
    };
    for (int k = 0; k <= 10; ++k) add(k, 0);
    add(0, 3);
    add(10, 20);
    add(3, 6);
    WriteFile(dir + "mnsymls2.bin", t);
    TVMSelectMap("mn");
    ASSERT_EQ(1, LoadQZSymList(dir.c_str()));
    ShowDepthColors = 1;
    DepthFactor = 1;
    HighlightDepth = HighlightDepthRange = 0;
    ShowContourLines = 0;
  }
  // The display colour of depth code `code` (0xRRGGBB).
  static U32 Of(int code)
  {
    // A depth code travels as blue 255 with code + 32768 split over green (high byte) and red (low
    // byte). Code 112 gives 32880, so green is 128 and red 112.
    CL_RGBQUAD q = {255, (U8)((code + 32768) >> 8), (U8)(code + 32768), 0};
    ConvertVeltrColors(1, &q);
    return (U32)q.rgbRed << 16 | (U32)q.rgbGreen << 8 | q.rgbBlue;
  }
  static U32 Plain(U8 r, U8 g, U8 b, U8 reserved = 0)
  {
    CL_RGBQUAD q = {b, g, r, reserved};
    ConvertVeltrColors(1, &q);
    return (U32)q.rgbRed << 16 | (U32)q.rgbGreen << 8 | q.rgbBlue;
  }
  std::string dir;
};

}  // namespace

TEST_F(Colors, DepthShading)
{
  EXPECT_EQ(0x8787FFu, DepthColor(10, 20, 0, 0, 1));  // blue 255, green and red 135
  EXPECT_EQ(0x8787FFu, Of(112));
  DepthFactor = 5;
  EXPECT_EQ(0xF3F3FFu, Of(112));
  DepthFactor = 1;
  EXPECT_EQ(0xB4B4FFu, DepthColor(10, 20, 0, 0, 0));  // shading off: the water colour
}

TEST_F(Colors, Highlight)
{
  EXPECT_EQ(GREEN, DepthColor(3, 6, 5, 1, 1));
  EXPECT_EQ(GREEN, DepthColor(3, 6, 5, 0, 1));
  EXPECT_EQ(GREEN, DepthColor(5, 5, 5, 0, 1));
  // Depth 5 lights 3..6, which it lies inside, and a line at exactly 5, but not a band that merely
  // starts there.
  EXPECT_NE(GREEN, DepthColor(5, 6, 5, 0, 1));
  EXPECT_NE(GREEN, DepthColor(3, 6, 5, 0, 0));  // without shading a single depth shows nothing
  EXPECT_NE(GREEN, DepthColor(5, 5, 5, 0, 0));
  EXPECT_EQ(GREEN, DepthColor(3, 6, 5, 1, 0));  // a range shows without shading
  HighlightDepth = 5;
  HighlightDepthRange = 1;
  EXPECT_EQ(GREEN, Of(113));
}

TEST_F(Colors, ContourLines)
{
  // Of the depths tested, setting 5 blackens the multiples of 4, setting 1 blackens 0 to 10
  // throughout, and 0 leaves a line in its shade.
  ShowContourLines = 5;
  for (int d : {0, 4, 8}) EXPECT_EQ(BLACK, Of(100 + d)) << d;
  for (int d : {1, 2, 3, 5, 6, 7, 9}) EXPECT_EQ(DepthColor(d, d, 0, 0, 1), Of(100 + d)) << d;
  ShowContourLines = 1;
  for (int d = 0; d <= 10; ++d) EXPECT_EQ(BLACK, Of(100 + d)) << d;
  ShowContourLines = 0;
  EXPECT_EQ(DepthColor(4, 4, 0, 0, 1), Of(104));
  ShowContourLines = 5;
  HighlightDepth = 7;
  EXPECT_EQ(GREEN, Of(107));  // the highlighted line
}

TEST_F(Colors, LakeLevelOffsetMakesDryGround)
{
  const U32 dry = (U32)DepthOffsetColor.rgbRed << 16 | (U32)DepthOffsetColor.rgbGreen << 8 | DepthOffsetColor.rgbBlue;
  // The offset shifts depths before a colour is chosen: band 0..3 becomes -4..-1 and the line at 2
  // becomes -2, so both lie above the water.
  DepthOffset = -4;
  EXPECT_EQ(dry, Of(111));  // band 0..3
  EXPECT_EQ(dry, Of(102));  // line at 2
  ShowContourLines = 5;
  EXPECT_EQ(dry, Of(102));
  EXPECT_EQ(BLACK, Of(108));  // 8 - 4 = 4
  // SetUp in this class resets neither the offset nor the hazard switch, so the test restores both
  // itself.
  DepthOffset = 0;
  ShowHazardAreas = 1;
  HazardDepth = 4;
  const U32 hazard = (U32)HazardDepthColor.rgbRed << 16 | (U32)HazardDepthColor.rgbGreen << 8 | HazardDepthColor.rgbBlue;
  EXPECT_EQ(hazard, Of(111));
  EXPECT_NE(hazard, Of(112));
  ShowHazardAreas = 0;
}

TEST_F(Colors, OverlayOfLayerTypeTwo)
{
  g_bRenderingOverlay = 1;
  g_eLayerType = 2;
  EXPECT_EQ(KEY, Of(112));
  EXPECT_EQ(KEY, Of(104));
  EXPECT_EQ(KEY, Plain(220, 200, 150));
  EXPECT_EQ(0xFF7C52u, Plain(255, 124, 82));  // (82, 124, 255) is kept
  EXPECT_EQ(KEY, Plain(255, 255, 255));
  EXPECT_EQ(KEY, Plain(10, 10, 10, 1));
  DepthOffset = -4;
  EXPECT_EQ(KEY, Of(111));
  DepthOffset = 0;
  HighlightDepth = 5;
  HighlightDepthRange = 1;
  EXPECT_EQ(GREEN, Of(113));  // the highlight stays visible in overlays
  // Type 1 works the other way round: the depth band keeps its shade while the plain colour is
  // keyed out.
  g_eLayerType = 1;
  HighlightDepth = 0;
  EXPECT_EQ(DepthColor(10, 20, 0, 0, 1), Of(112));
  EXPECT_EQ(KEY, Plain(220, 200, 150));
  g_eLayerType = 3;
  EXPECT_EQ(0xDCC896u, Plain(220, 200, 150));
  g_bRenderingOverlay = 0;
  g_eLayerType = 0;
  EXPECT_EQ(0xDCC896u, Plain(220, 200, 150));
}

TEST(TvmLabelText, Units)
{
  char t[16];
  isMetricEncoded = 1;
  g_eUnitType = 1;
  // A metric card counts quarter metres: 10 is 2.5 m, and 12 is 3 m or 9.84 ft, shown as 9.8.
  // Otherwise the number is in feet, so 33 is 10.06 m and shows as 10.1.
  TVMDepthLabelText(10, t, sizeof t);
  EXPECT_STREQ("2.5", t);
  TVMDepthLabelText(12, t, sizeof t);
  EXPECT_STREQ("3", t);
  TVMDepthLabelText(13, t, sizeof t);
  EXPECT_STREQ("3.25", t);
  g_eUnitType = 0;
  TVMDepthLabelText(12, t, sizeof t);
  EXPECT_STREQ("9.8", t);
  isMetricEncoded = 0;
  g_eUnitType = 1;
  TVMDepthLabelText(33, t, sizeof t);
  EXPECT_STREQ("10.1", t);
  TVMDepthLabelText(10, t, sizeof t);
  EXPECT_STREQ("3", t);
  g_eUnitType = 0;
  TVMDepthLabelText(17, t, sizeof t);
  EXPECT_STREQ("17", t);
}

TEST_F(Card, ParameterFileKeys)
{
  const std::string dir = NewDir("parms");
  WriteText(dir + "QZParm.txt", "CITYTS=18\nHDC=1 2 3\nCHARTTC=0x10 0x20 0x30\n");
  EXPECT_EQ(1, LoadQZParms(dir.c_str()));
  EXPECT_EQ(18, CityTextSize);
  // The first number of the triple is blue; likewise the first number of CHARTTC ends up in the
  // low byte of 0x302010.
  EXPECT_EQ(1, HazardDepthColor.rgbBlue);
  EXPECT_EQ(3, HazardDepthColor.rgbRed);
  EXPECT_EQ(0x302010, ChartTextColor);
  WriteText(dir + "QZParm.txt", "LAKETS=9\n");
  EXPECT_EQ(1, LoadQZParms(dir.c_str()));
  EXPECT_EQ(18, CityTextSize);  // a missing key keeps its value
  EXPECT_EQ(9, LakeTextSize);
  std::filesystem::remove(Real(dir + "QZParm.txt"));
  EXPECT_EQ(0, LoadQZParms(dir.c_str()));
}
