// Beam, frequency and sensitivity menus: the 2-D display frequency or CHIRP band of each
// transducer (with the band forced into the offered set), the sensitivity sliders, the
// imaging display frequencies and the ice-mode hot menus.
#include <gtest/gtest.h>

#include <algorithm>

#include "sonar_menu_model.h"
#include "s_transducer.h"
#include "s_transducer_beam.h"
#include "s_transducer_chirp.h"
#include "s_transducer_enable.h"
#include "s_transducer_imaging.h"
#include "s_transducer_menus.h"
#include "t_n_history_int.h"
#include "t_startup.h"

using namespace sonar_menu_test;
using Strings = std::vector<std::string>;
using U32s = std::vector<U32>;

namespace {

struct BeamMenus : MenuModel {
  void SetUp() override
  {
    MenuModel::SetUp();
    s_bCompositeDIMode = FALSE;
  }
};

TEST_F(BeamMenus, ChirpBandOfEachTransducer)
{
  Set("YCFE", 1);
  const struct {
    U32 id, band, forced;
    U32s choices;  // of "2D CHIRP Display Frequency"; empty: no selector
  } cases[] = {
      {1, 11, 13, {12, 13, 16}}, {26, 16, 16, {12, 13, 16}}, {4, 11, 11, {11, 13, 15}}, {22, 12, 13, {11, 13, 15}},
      {15, 17, 17, {13, 17}},    {15, 12, 13, {13, 17}},     {23, 13, 12, {11, 12, 14}}, {19, 13, 11, {}},
      {20, 13, 12, {}},          {21, 11, 13, {}},           {29, 11, 13, {}},           {7, 11, 11, {}},
  };
  for (const auto& c : cases) {
    Set("YCFT", c.band);
    S_TRANSDUCER_vUpdateBeamSelect(c.id);
    EXPECT_EQ(Get("YCFT"), c.forced) << c.id;
    EXPECT_EQ(Values(Item("tab:Sonar", "2D CHIRP Display Frequency")), c.choices) << c.id;
    EXPECT_EQ(Item("tab:Sonar", "2D Display Frequency"), nullptr);
  }
  Set("YCFT", 10);  // no band: the remembered one comes back before the check
  Set("SCMS", 16);
  S_TRANSDUCER_vUpdateBeamSelect(1);
  EXPECT_EQ(Get("YCFT"), 16u);
}

TEST_F(BeamMenus, PlainDisplayFrequencyOfEachTransducer)
{
  const struct {
    U32 id, slot;
    U32s choices;
    const char* first;
  } cases[] = {
      {1, 1, {0, 1, 5}, "83 kHz"},  {4, 4, {0, 1, 5}, "50 kHz"}, {15, 15, {1, 0}, "200 kHz"},
      {15, 17, {0, 1}, "83 kHz"},   {15, 18, {0, 1}, "50 kHz"},  {20, 20, {}, nullptr},
  };
  for (const auto& c : cases) {
    Set("YST1", c.slot);
    Set("SCFT", 13);
    S_TRANSDUCER_vUpdateBeamSelect(c.id);
    const MENU_DESCRIPTOR* d = Item("tab:Sonar", "2D Display Frequency");
    EXPECT_EQ(Values(d), c.choices) << c.id << "/" << c.slot;
    if (c.first) {
      EXPECT_STREQ(d->parameters.selector.pSelectionList[0][0], c.first);
    }
    EXPECT_EQ(Get("SCFT"), 10u);
  }
}

TEST_F(BeamMenus, OneLowOrMediumSensitivitySliderAtATime)
{
  vMenu83kHzSensitivity(TRUE);
  EXPECT_EQ(Slider(Item("tab:Sonar", "83kHz Sensitivity")), "SSS8 -10-10/1");
  vMenu50kHzSensitivity(TRUE);
  EXPECT_EQ(At("tab:Sonar"), Strings{"50kHz Sensitivity"});
  Set("SICE", 1);
  Set("YCFE", 1);
  vMenu83kHzSensitivity(TRUE);
  EXPECT_EQ(At("tab:Sonar"), Strings{"Medium Gain Offset"});
  vMenu455kHzSensitivity(TRUE);
  EXPECT_NE(Item("tab:Sonar", "High (455 kHz) Sensitivity Offset"), nullptr);
  Set("YCFE", 0);
  vMenu455kHzSensitivity(TRUE);
  EXPECT_EQ(Item("tab:Sonar", "High (455 kHz) Sensitivity Offset"), nullptr);
  EXPECT_NE(Item("tab:Sonar", "455kHz Sensitivity"), nullptr);
  vMenu83kHzSensitivity(FALSE);
  vMenu455kHzSensitivity(FALSE);
  EXPECT_TRUE(At("tab:Sonar").empty());
}

TEST_F(BeamMenus, ImagingDisplayFrequencies)
{
  vMenuDIFrequency(33);  // CHIRP list whether or not CHIRP is on
  const MENU_DESCRIPTOR* d = Item("tab:Sonar", "DI CHIRP Display Frequency");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(Values(d), (U32s{FCC("SSF4"), FCC("SSF1")}));
  EXPECT_STREQ(d->parameters.selector.pSelectionList[1][0], "ZORB CHIRP");

  vMenuDIFrequency(26);
  EXPECT_EQ(Values(Item("tab:Sonar", "DI Display Frequency")), (U32s{FCC("SSF4"), FCC("SSF5"), FCC("SSF1")}));
  EXPECT_EQ(Item("tab:Sonar", "DI CHIRP Display Frequency"), nullptr);

  vMenuSIFrequency(34);
  EXPECT_EQ(Item("tab:Sonar", "SI Display Frequency")->parameters.selector.FourCharId, FCC("YSIF"));
  s_bCompositeDIMode = TRUE;
  Set("SCJC", 1);
  Set("YCJE", 1);
  vMenuSIFrequency(34);
  EXPECT_EQ(Item("tab:Sonar", "SI Display Frequency"), nullptr);
  d = Item("tab:Sonar", "Imaging CHIRP Display Frequency");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->parameters.selector.FourCharId, FCC("YSIF"));

  Set("CCST", STATE_PLAYBACK);
  vMenuSIFrequency(34);
  vMenuDIFrequency(26);
  vMenu360Frequency(38);
  EXPECT_TRUE(At("tab:Sonar").empty());
  Set("CCST", 0);
  vMenu360Frequency(38);
  EXPECT_EQ(Item("tab:Sonar", "360 CHIRP Display Frequency")->parameters.selector.FourCharId, FCC("YMIF"));
}

// The "Sonar" tab items that more than one module registers are one item: a second registration
// replaces the first and one removal takes it, whichever module sends it.
TEST_F(BeamMenus, ItemsOfSeveralRegistrarsAreOneItem)
{
  const auto count = [&](const std::string& title) {
    const Strings at = At("tab:Sonar");
    return std::count(at.begin(), at.end(), title);
  };
  Set("YST4", 38);
  S_TRANSDUCER_vEnable(TRUE);  // the tab opens with the 360 frequency of the sweep slot
  vMenu360Frequency(38);
  EXPECT_EQ(count("360 CHIRP Display Frequency"), 1);
  vMenu360Frequency(0);
  EXPECT_EQ(count("360 CHIRP Display Frequency"), 0);

  Set("SDIP", 0);
  S_TRANSDUCER_vCrossCheckDigitalDepthSource(0);
  vDigitalDepthSelectMenu(TRUE);
  EXPECT_EQ(count("Digital Depth Source"), 1);
  vDigitalDepthSelectMenu(FALSE);
  EXPECT_EQ(count("Digital Depth Source"), 0);
  S_TRANSDUCER_vEnable(FALSE);
}

TEST_F(BeamMenus, IceTransducerHotMenus)
{
  Set("YST1", TRANSDUCER_ICE);
  Set("YCFE", 1);
  S_TRANSDUCER_vUpdateBeamSelect(TRANSDUCER_ICE);
  const std::string full = "hot:" + std::to_string(SONAR_VIEW_PRIORITY) + "/" + std::to_string(SPLIT_FULL_WINDOW);
  EXPECT_EQ(Values(Item(full, "Cone Angle")), (U32s{0, 1, 2}));
  // One byte for the degree sign, as the narrow fonts and the 16-bit form read it.
  EXPECT_STREQ(Item(full, "Cone Angle")->parameters.selector.pSelectionList[0][0], "15\xBA-21\xBA");
  const char* wide = Item(full, "Cone Angle")->parameters.selector.pSelectionList[0][FIRST_UNICODE_LANGUAGE];
  EXPECT_EQ(wide[4], 0);
  EXPECT_EQ((unsigned char)wide[5], 0xBAu) << "U+00BA after \"15\"";
  EXPECT_EQ((unsigned char)wide[7], '-');
  EXPECT_EQ(Values(Item(full, "CHIRP IR")).size(), 7u);
  Set("YCFE", 0);
  S_TRANSDUCER_vUpdateBeamSelect(TRANSDUCER_ICE);
  EXPECT_EQ(Item(full, "CHIRP IR"), nullptr);
  S_TRANSDUCER_vUpdateICEMenus(0, FALSE, 0);
  EXPECT_EQ(Item(full, "Cone Angle"), nullptr);
}

TEST_F(BeamMenus, RejectionOnRemovesTheConfigurationAndLeavesTheSpectrum)
{
  Set("SCHC", 1);
  Set("YCFE", 1);
  Set("YST1", 26);
  S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 0);
  EXPECT_EQ(At("tab:Setup"), Strings{"CHIRP Configuration"});
  EXPECT_EQ(At("sub:2D CHIRP Frequency Spectrum").size(), 4u);
  Set("YST1", 4);  // a rebuild would now give the low pairs
  S_TRANSDUCER_vUpdateICEMenus(1, FALSE, 2);
  EXPECT_TRUE(At("tab:Setup").empty());
  Set("YCFE", 0);
  S_TRANSDUCER_vUpdateICEMenus(2, TRUE, 0);  // any other item rebuilds the 2-D spectrum
  EXPECT_TRUE(At("sub:2D CHIRP Frequency Spectrum").empty());
}

TEST_F(BeamMenus, LowFrequencyBeam)
{
  vSetLFBeam50kHz(TRUE);
  EXPECT_EQ(Get("CSFL"), 50u);
  vSetLFBeam83kHz(FALSE);
  EXPECT_EQ(Get("CSFL"), 50u);
  vSetLFBeam83kHz(TRUE);
  EXPECT_EQ(Get("CSFL"), 83u);
}

}  // namespace
