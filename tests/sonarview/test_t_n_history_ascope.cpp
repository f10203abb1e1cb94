// Real-time strip and frequency labels: the mono A-scope's bar lengths (and the test view's
// scale), the colour A-scope's centred bars and empty rows on dark and white palettes, the 2-D
// label text by beam selection, transducer, CHIRP band and playback, the imaging label text,
// and a label that does not fit before the depth scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "sonarview_fixture.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"
#include "t_startup.h"
#include "u_wstring.h"

using namespace sonarview_test;

namespace {

const COLOR STRIP = 0x1234;

struct SonarStrip : ::testing::Test {
  static void SetUpTestSuite()
  {
    InitOnce();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    COLOR_vResetTable();
  }
  void SetUp() override
  {
    T_N_HISTORY_tTask.bSelectTvgView = FALSE;
    SetU32("CCST", STATE_NORMAL_RUN);
    T_N_HISTORY_tTask.u32MaxDI = 1;
    T_N_HISTORY_tTask.bZorbImagingCapable = FALSE;
    s_ChirpInfo = HISTORY_CHIRP_INFO{};
    s_ChirpInfo.u32ChirpType = CHIRP_TYPE_NONE;
    s_bFrequencyLabelOn = TRUE;
    s_bImagingSIChirpable = s_bImagingDIChirpable = FALSE;
    s_bIceMode = FALSE;
    for (FOURCHARID k : {FCC("SICS"), FCC("YSSV"), FCC("SSSV"), FCC("YST1"), FCC("YICA"), FCC("CCLO"), FCC("YICR")})
      H_DATABASE_vDeleteEntry(k);
    SetU32("SSF1", 1210);
    SetU32("SSF3", 262);
    SetU32("SSF4", 462);
    SetU32("SSF5", 812);
    Palette(8);
  }
  static void Palette(U32 sspl)
  {
    SetU32("SSPL", sspl);
    T_N_HISTORY_vSet2DColorTable(0);
  }
  // Palette index i for sample 8 i, colour c.
  static void Table(COLOR c)
  {
    static S32 index[256];
    for (int v = 0; v < 256; v++) {
      index[v] = v / 8;
      StandardBeamGrayScaleTable.acColor[v] = c;
    }
    StandardBeamGrayScaleTable.ps32IndexTable = index;
    StandardBeamGrayScaleTable.ePostProcessMode = POST_PROCESS_NONE;
  }
  static std::string Label2D(U32 type, BOOLEAN units = TRUE)
  {
    char s[FREQUENCY_TEXT_SIZE];
    T_N_HISTORY_vGet2DFreqencyString(s, type, units);
    return s;
  }
  static BOOLEAN Shown()
  {
    BOOLEAN v = 2;
    H_DATABASE_bFetchBoolean(FCC("CCLO"), &v, nullptr, nullptr);
    return v;
  }
};

// Last x of row y drawn in colour c from x0, or x0 - 1 when none.
PIXEL End(const Canvas& k, PIXEL x0, PIXEL y, COLOR c)
{
  PIXEL x = x0 - 1;
  while (x + 1 < k.bmp->pixels_wide && k.at(x + 1, y) == c) x++;
  return x;
}

TEST_F(SonarStrip, MonoAScopeBarLengths)
{
  struct Case {
    BOOLEAN tvg;
    U8 sample;
    PIXEL end;  // last pixel of the bar, strip at 600, width 100
  } cases[] = {{FALSE, 128, 650}, {FALSE, 255, 699}, {FALSE, 0, 599}, {TRUE, 90, 649}, {TRUE, 180, 699},
                   {TRUE, 255, 741}};  // the test view's samples above 180 reach past the strip
  for (const Case& k : cases) {
    T_N_HISTORY_tTask.bSelectTvgView = k.tvg;
    std::vector<U8> data(480, 0);
    data[479 - 200] = k.sample;  // row 200
    Canvas c(800, 480, STRIP);
    vDrawMonoAScopeRTS(c.bmp, data.data(), 600, 100);
    EXPECT_EQ(End(c, 600, 200, colorSonar(35)), k.end) << (int)k.sample << " tvg " << (int)k.tvg;
    EXPECT_EQ(c.at(620, 100), BackGroundColor);  // sample 0: background only
    EXPECT_EQ(c.at(599, 200), STRIP);
  }
  T_N_HISTORY_tTask.bSelectTvgView = FALSE;
  Palette(1);  // white background: a black line
  std::vector<U8> data(480, 128);
  Canvas c(800, 480, STRIP);
  vDrawMonoAScopeRTS(c.bmp, data.data(), 0, 100);
  EXPECT_EQ(End(c, 0, 10, colorSonar(32)), 50);
}

TEST_F(SonarStrip, ColourAScopeBarsAreCentred)
{
  Table(0x07E0);
  std::vector<U8> data(480, 0);
  data[479 - 300] = 255;     // index 31: the whole strip
  data[479 - 200] = 15 * 8;  // index 15: 128 of 256, half the strip, centred
  Canvas c(800, 480, STRIP);
  vDrawColorAScopeRTS(c.bmp, data.data(), 700, 100, 0);
  EXPECT_EQ(End(c, 700, 300, 0x07E0), 799);
  EXPECT_EQ(c.at(724, 200), BackGroundColor);
  EXPECT_EQ(End(c, 725, 200, 0x07E0), 774);
  EXPECT_EQ(c.at(775, 200), BackGroundColor);
  // Index 0 of a colour other than black is white across the strip, black is background.
  EXPECT_EQ(End(c, 700, 100, colorSonar(35)), 799);
  Table(0x0000);
  vDrawColorAScopeRTS(c.bmp, data.data(), 700, 100, 0);
  EXPECT_EQ(End(c, 700, 100, BackGroundColor), 799);
}

TEST_F(SonarStrip, TwoDLabelByBeamSelectionAndTransducer)
{
  struct Case {
    U32 selection, transducer, cone;
    bool playback;
    const char* text;
  } cases[] = {
      {0, 19, 0, false, "50 kHz"},     {5, 19, 0, false, "83/200 kHz"}, {0, 15, 0, false, "455 kHz"},
      {0, 1, 0, false, "83 kHz"},      {1, 1, 0, false, "200 kHz"},     {1, 28, 0, false, "210 kHz"},
      {1, 28, 1, false, "170 kHz"},    {5, 33, 1, false, "83/170 kHz"}, {5, 4, 0, false, "50/200 kHz"},
      {2, 1, 0, false, "455 kHz"},     {5, 27, 0, true, "83/200 kHz"},  {1, 28, 1, true, "200 kHz"},
      {3, 1, 0, true, "455 kHz"},      {2, 1, 0, true, ""},             {3, 1, 0, false, ""},
  };
  for (const Case& k : cases) {
    SetU32("CCST", k.playback ? STATE_PLAYBACK : STATE_NORMAL_RUN);
    SetU32(k.playback ? "SSSV" : "YSSV", k.selection);
    SetU32("YST1", k.transducer);
    SetU32("YICA", k.cone);
    EXPECT_EQ(Label2D(CHIRP_TYPE_NONE), k.text) << k.selection << " " << k.transducer << " " << k.playback;
  }
  EXPECT_FALSE(Shown());  // the last case names no frequency
}

TEST_F(SonarStrip, TwoDChirpLabels)
{
  HISTORY_CHIRP_INFO& c = s_ChirpInfo;
  c.bSourceChirpOn = TRUE;
  c.u32LowFreqLowLimit = 28, c.u32LowFreqUpperLimit = 75;
  c.u32MedFreqLowLimit = 75, c.u32MedFreqUpperLimit = 155;
  c.u32HighFreqLowLimit = 150, c.u32HighFreqUpperLimit = 240;
  c.u32High455FreqLowLimit = 420, c.u32High455FreqUpperLimit = 520;
  EXPECT_EQ(Label2D(CHIRP_TYPE_LOW_MEDIUM), "28-75 kHz/75-155 kHz");
  EXPECT_EQ(Label2D(CHIRP_TYPE_LOW_HIGH), "28-75 kHz/150-240 kHz");
  EXPECT_EQ(Label2D(CHIRP_TYPE_LOW_HIGH, FALSE), "28-75/150-240");
  EXPECT_EQ(Label2D(CHIRP_TYPE_HIGH_455), "420-520 kHz");
  EXPECT_EQ(Label2D(9), "");
  SetU32("CCST", STATE_PLAYBACK);
  EXPECT_EQ(Label2D(CHIRP_TYPE_MEDIUM_HIGH), "MEDIUM / HIGH");
  EXPECT_EQ(Label2D(CHIRP_TYPE_HIGH_455), "HIGH (455 kHz)");
  // CHIRP off at the source: the frequencies again.
  c.bSourceChirpOn = FALSE;
  SetU32("SSSV", 0);
  EXPECT_EQ(Label2D(CHIRP_TYPE_LOW), "83 kHz");
}

TEST_F(SonarStrip, LabelMustEndTenPixelsBeforeTheScale)
{
  const std::string text = Label2D(CHIRP_TYPE_NONE);
  const U32 w = G_STRING_u32GetWidth(pSonarFont(17), text.c_str());
  Canvas c(800, 480, STRIP);
  T_N_HISTORY_vDrawSonar2DFreqency(c.bmp, 0, 0, w + 9, CHIRP_TYPE_NONE);
  EXPECT_EQ(c.count(STRIP), 800 * 480);
  EXPECT_FALSE(Shown());
  T_N_HISTORY_vDrawSonar2DFreqency(c.bmp, 0, 0, w + 10, CHIRP_TYPE_NONE);
  EXPECT_NE(c.at(1, 1), STRIP);
  EXPECT_TRUE(Shown());
  // Declutter in an ice view with a 2-D pane, or the label setting off: nothing, 'CCLO' kept.
  Canvas d(800, 480, STRIP);
  SetU32("SICS", 1);
  SetView(SONAR_ICE_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  T_N_HISTORY_vDrawSonar2DFreqency(d.bmp, 0, 0, 700, CHIRP_TYPE_NONE);
  SetView(SONAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  s_bFrequencyLabelOn = FALSE;
  T_N_HISTORY_vDrawSonar2DFreqency(d.bmp, 0, 0, 700, CHIRP_TYPE_NONE);
  EXPECT_EQ(d.count(STRIP), 800 * 480);
  EXPECT_TRUE(Shown());
}

TEST_F(SonarStrip, ImagingLabels)
{
  s_ChirpInfo.ImagingSI = {250, 270, 420, 520, 790, 850, 1150, 1250, TRUE};
  s_ChirpInfo.Imaging360 = {0, 0, 440, 480, 0, 0, 0, 0, TRUE};
  struct Case {
    NET_SOURCE_TYPE source;
    const char* frequencyKey;  // 'YSIF' / 'YDIF' / 'YMIF' value
    U32 transducer;
    bool chirpable, playback, zorb;
    U32 maxDI;
    const char* text;
  } cases[] = {
      {SONAR_SOURCE_SI, "SSF4", 5, false, false, false, 1, "455 kHz"},
      {SONAR_SOURCE_SI, "SSF1", 5, false, false, false, 1, "Not Supported"},
      {SONAR_SOURCE_SI, "SSF1", 5, false, false, true, 1, "1.200 MHz"},
      {SONAR_SOURCE_SI, "SSF4", 5, true, false, false, 1, "420-520 kHz"},
      {SONAR_SOURCE_SI, "SSF1", 5, true, false, true, 1, "1.150-1.250 MHz"},
      {SONAR_SOURCE_SI, "SSF5", 30, false, false, false, 0, "790-850 kHz"},
      {SONAR_SOURCE_SI, "SSF4", 30, false, false, false, 0, "400-500 kHz"},
      {SONAR_SOURCE_360, "SSF4", 38, false, false, false, 1, "440-480 kHz"},
      {SONAR_SOURCE_360, "SSF3", 38, false, false, false, 1, "0-0 kHz"},
      {SONAR_SOURCE_SI, "SSF5", 5, true, true, false, 1, "800 kHz CHIRP"},
  };
  for (const Case& k : cases) {
    SetU32("YSIF", Key(k.frequencyKey));
    SetU32("SSIF", Key(k.frequencyKey));
    SetU32("YMIF", Key(k.frequencyKey));
    SetU32(k.source == SONAR_SOURCE_360 ? "YST4" : "YST3", k.transducer);
    SetU32("SCJE", 1);
    s_bImagingSIChirpable = k.chirpable;
    SetU32("CCST", k.playback ? STATE_PLAYBACK : STATE_NORMAL_RUN);
    T_N_HISTORY_tTask.bZorbImagingCapable = k.zorb;
    T_N_HISTORY_tTask.u32MaxDI = k.maxDI;
    char s[FREQUENCY_TEXT_SIZE];
    T_N_HISTORY_vGetImagingFreqencyString(s, k.source);
    EXPECT_STREQ(s, k.text) << k.frequencyKey << " " << k.transducer;
  }
}

// The 16-bit languages: the labels are wide through and through, unit words included.
TEST_F(SonarStrip, LabelsInASixteenBitLanguage)
{
  // The text of a wide label; '?' for a unit outside the 8-bit range.
  auto narrow = [](const char* w) {
    std::string out;
    for (size_t i = 0; (w[i] || w[i + 1]) && i < FREQUENCY_TEXT_SIZE; i += 2)
      out += w[i] ? '?' : w[i + 1];
    return out;
  };
  SetU32("SLNG", 22);
  U_WSTRING_vUpdateCurrentLanguage();
  HISTORY_CHIRP_INFO& c = s_ChirpInfo;
  c.bSourceChirpOn = TRUE;
  c.u32LowFreqLowLimit = 28, c.u32LowFreqUpperLimit = 75;
  c.u32HighFreqLowLimit = 175, c.u32HighFreqUpperLimit = 225;
  char s[FREQUENCY_TEXT_SIZE];
  T_N_HISTORY_vGet2DFreqencyString(s, CHIRP_TYPE_HIGH, TRUE);
  EXPECT_EQ(narrow(s), "175-225 kHz");
  T_N_HISTORY_vGet2DFreqencyString(s, CHIRP_TYPE_LOW_HIGH, TRUE);
  EXPECT_EQ(narrow(s), "28-75 kHz/175-225 kHz");
  SetU32("CCST", STATE_PLAYBACK);
  T_N_HISTORY_vGet2DFreqencyString(s, CHIRP_TYPE_HIGH_455, TRUE);
  EXPECT_EQ(narrow(s), "HIGH (455 kHz)");

  SetU32("YSIF", Key("SSF5"));
  SetU32("SSIF", Key("SSF5"));
  SetU32("YST3", 5);
  SetU32("SCJE", 1);
  s_bImagingSIChirpable = TRUE;
  T_N_HISTORY_vGetImagingFreqencyString(s, SONAR_SOURCE_SI);
  EXPECT_EQ(narrow(s), "800 kHz CHIRP");
  SetU32("SSIF", Key("SSF1"));
  T_N_HISTORY_vGetImagingFreqencyString(s, SONAR_SOURCE_SI);
  EXPECT_EQ(narrow(s), "Not Supported") << "no CHIRP word after it";
  SetU32("SLNG", 0);
  U_WSTRING_vUpdateCurrentLanguage();
}

}  // namespace
