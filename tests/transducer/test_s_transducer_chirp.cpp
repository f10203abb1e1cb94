// CHIRP settings menus: the configuration sub-menu and its selectors, the slider pairs and
// limits of every transducer's spectrum sub-menus, and the local reset's band settings.
#include <gtest/gtest.h>

#include "l_sema.h"
#include "sonar_menu_model.h"
#include "s_transducer_beam.h"
#include "s_transducer_chirp.h"
#include "t_n_history_int.h"
#include "t_startup.h"

using namespace sonar_menu_test;
using Strings = std::vector<std::string>;

namespace {

// The menus are registered by module code whose state outlives a single test. SetUp therefore
// withdraws the configuration, reads the resulting mail and clears the model, so that a test does
// not count items left by the one before. The composite flag is a global that two tests below set
// to TRUE, so it has to be put back here.
struct ChirpMenus : MenuModel {
  void SetUp() override
  {
    MenuModel::SetUp();
    s_bCompositeDIMode = FALSE;
    vMenuChirpConfig(FALSE);
    Read();
    items.clear();
  }
  // Interference rejection off and every source CHIRP-capable: the configuration is offered.
  void Offer()
  {
    // The loop variable is a plain pointer. The cast gives back the array type of a four-letter
    // literal with its terminator, so each key in this list must be exactly four letters long.
    for (const char* k : {"SCHC", "SCIC", "SCJC"}) Set(*(const char(*)[5])k, 1);
    // Item 1 is interference rejection and its value 0 means off. The capability keys are set
    // before this call because it decides from them whether to offer the configuration.
    S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 0);
  }
};

TEST_F(ChirpMenus, NothingBeforeTheFirstInterferenceRejectionValueNorWhileItIsOn)
{
  for (const char* k : {"SCHC", "SCIC", "SCJC"}) Set(*(const char(*)[5])k, 1);
  vMenuChirpConfig(TRUE);  // start value 1: not offered yet
  EXPECT_TRUE(At("tab:Setup").empty());
  Offer();
  EXPECT_EQ(At("tab:Setup"), Strings{"CHIRP Configuration"});
  // The reset item stands alone here: the mode selectors have registrars this test does not call,
  // and no CHIRP mode key such as YCFE has been set to bring a spectrum entry.
  EXPECT_EQ(At("sub:CHIRP Configuration"), Strings{"Local CHIRP Configuration Reset"});
  S_TRANSDUCER_vUpdateICEMenus(1, FALSE, 3);  // rejection on: the whole tree goes
  EXPECT_TRUE(At("tab:Setup").empty());
  // The sub-menu is checked apart from the tab, since removing the tab entry alone would leave the
  // reset item registered beneath it.
  EXPECT_TRUE(At("sub:CHIRP Configuration").empty());
}

TEST_F(ChirpMenus, NotOfferedWithoutACapableSource)
{
  // This is the same call that Offer makes, but without the three capability keys, so their
  // absence is what withholds the menu.
  S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 0);
  EXPECT_TRUE(At("tab:Setup").empty());
}

TEST_F(ChirpMenus, TwoDSpectrumOfEachTransducer)
{
  Offer();
  Set("YCFE", 1);
  const struct {
    U32 id;
    // Each string gives title, key, lowest and highest value, and step: "YCML 75-95/1" is a slider
    // on YCML from 75 to 95 in steps of 1. The two ends of a band share the same limits, and the
    // order of the strings is part of the comparison.
    Strings sliders;
  } cases[] = {
      {26, {"Medium Start Frequency = YCML 75-95/1", "Medium End Frequency = YCMU 75-95/1",
            "High Start Frequency = YCHL 175-225/1", "High End Frequency = YCHU 175-225/1"}},
      {4, {"Low Start Frequency = YCLL 40-60/1", "Low End Frequency = YCLU 40-60/1",
           "High Start Frequency = YCHL 180-220/1", "High End Frequency = YCHU 180-220/1"}},
      {15, {"High Start Frequency = YCHL 185-225/1", "High End Frequency = YCHU 185-225/1",
            "High (455 kHz) Start Frequency = YCTL 440-490/1", "High (455 kHz) End Frequency = YCTU 440-490/1"}},
      {19, {"Low Start Frequency = YCLL 28-75/1", "Low End Frequency = YCLU 28-75/1"}},
      {20, {"Medium Start Frequency = YCML 75-155/1", "Medium End Frequency = YCMU 75-155/1"}},
      {21, {"High Start Frequency = YCHL 130-250/1", "High End Frequency = YCHU 130-250/1"}},
      {23, {"Low Start Frequency = YCLL 28-75/1", "Low End Frequency = YCLU 28-75/1",
            "Medium Start Frequency = YCML 75-155/1", "Medium End Frequency = YCMU 75-155/1"}},
      {27, {"15\xBA" " Start Frequency = YCF1 170-250/1", "15\xBA" " End Frequency = YCF2 170-250/1",
            "21\xBA" " Start Frequency = YCF3 130-210/1", "21\xBA" " End Frequency = YCF4 130-210/1",
            "15\xBA-21\xBA" " Start Frequency = YCF5 140-240/1",
            "15\xBA-21\xBA" " End Frequency = YCF6 140-240/1"}},
      {29, {"Full Start Frequency = YCF5 140-240/1", "Full End Frequency = YCF6 140-240/1"}},
      {7, {}},
  };
  for (const auto& c : cases) {
    // The update function takes no argument, so the transducer id reaches it through YST1, which
    // must be written first.
    Set("YST1", c.id);
    S_TRANSDUCER_vUpdateChirpFreqMenu();
    EXPECT_EQ(Sliders("2D CHIRP Frequency Spectrum"), c.sliders) << c.id;
    // The spectrum entry must come and go with its sliders. The menus are not cleared between
    // cases, so id 7, which has no sliders, also shows that those of id 29 before it are taken
    // back together with the entry.
    const bool listed = Item("sub:CHIRP Configuration", "2D CHIRP Frequency Spectrum") != nullptr;
    EXPECT_EQ(listed, !c.sliders.empty()) << c.id;
  }
  // The loop ended on id 7, which is empty anyway. Id 26 has four sliders, so an empty list now is
  // due to YCFE being 0.
  Set("YST1", 26);
  Set("YCFE", 0);
  S_TRANSDUCER_vUpdateChirpFreqMenu();
  EXPECT_TRUE(Sliders("2D CHIRP Frequency Spectrum").empty());
  EXPECT_EQ(Item("sub:CHIRP Configuration", "2D CHIRP Frequency Spectrum"), nullptr);
  // CHIRP is switched on again so that playback is the one remaining reason for an empty list.
  Set("YCFE", 1);
  Set("CCST", STATE_PLAYBACK);
  S_TRANSDUCER_vUpdateChirpFreqMenu();
  EXPECT_TRUE(Sliders("2D CHIRP Frequency Spectrum").empty());
}

TEST_F(ChirpMenus, DownLookingSpectrumAndTheWideLimits)
{
  Offer();
  Set("YCIE", 1);
  const struct {
    U32 id;
    Strings sliders;
  } cases[] = {
      {15, {"455 kHz DI Start Frequency = YC4L 400-535/1", "455 kHz DI End Frequency = YC4U 400-535/1",
            "800 kHz DI Start Frequency = YC8L 780-860/1", "800 kHz DI End Frequency = YC8U 780-860/1"}},
      {33, {"455 kHz DI Start Frequency = YC4L 400-535/1", "455 kHz DI End Frequency = YC4U 400-535/1",
            "ZORB DI Start Frequency = YC1L 1-1.3/0.001", "ZORB DI End Frequency = YC1U 1-1.3/0.001"}},
      {26, {"455 kHz DI Start Frequency = YC4L 400-535/1", "455 kHz DI End Frequency = YC4U 400-535/1",
            "800 kHz DI Start Frequency = YC8L 780-860/1", "800 kHz DI End Frequency = YC8U 780-860/1",
            "ZORB DI Start Frequency = YC1L 1-1.3/0.001", "ZORB DI End Frequency = YC1U 1-1.3/0.001"}},
      {9, {}},
  };
  for (const auto& c : cases) {
    // Here the id is passed in directly, unlike the 2-D update, and YCIE is the key that switches
    // the source's CHIRP on.
    S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(c.id);
    EXPECT_EQ(Sliders("DI CHIRP Frequency Spectrum"), c.sliders) << c.id;
  }
  // SMSU set to 1 selects the wide limits while the steps stay as they were. For id 26 the 455 kHz
  // range grows from 400-535 to 400-600, the 800 kHz range from 780-860 to 700-900, and the ZORB
  // range from 1-1.3 to 0.8-2.
  Set("SMSU", 1);
  S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(26);
  EXPECT_EQ(Slider(Item("sub:DI CHIRP Frequency Spectrum", "455 kHz DI End Frequency")), "YC4U 400-600/1");
  EXPECT_EQ(Slider(Item("sub:DI CHIRP Frequency Spectrum", "800 kHz DI End Frequency")), "YC8U 700-900/1");
  EXPECT_EQ(Slider(Item("sub:DI CHIRP Frequency Spectrum", "ZORB DI End Frequency")), "YC1U 0.8-2/0.001");
  Set("YCIE", 0);  // CHIRP off for the source: the sub-menu goes
  S_TRANSDUCER_vUpdateChirpImagingDIFreqMenu(26);
  EXPECT_TRUE(Sliders("DI CHIRP Frequency Spectrum").empty());
}

TEST_F(ChirpMenus, SideLookingSpectrumPlainAndComposite)
{
  Offer();
  Set("YCJE", 1);
  S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(34);
  EXPECT_EQ(At("sub:SI CHIRP Frequency Spectrum"),
            (Strings{"455 kHz SI Start Frequency", "455 kHz SI End Frequency"}));
  // Id 36 gives three start and end pairs where id 34 gave one.
  S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(36);
  EXPECT_EQ(At("sub:SI CHIRP Frequency Spectrum").size(), 6u);
  // In composite mode the same id 34 moves to the "Imaging" sub-menu, with keys such as YCEL, and
  // gains a ZORB pair. The plain SI sub-menu must be emptied, or the source would be offered in
  // two places.
  s_bCompositeDIMode = TRUE;
  S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(34);
  EXPECT_TRUE(At("sub:SI CHIRP Frequency Spectrum").empty());
  EXPECT_EQ(Sliders("Imaging CHIRP Frequency Spectrum"),
            (Strings{"455 kHz Imaging Start Frequency = YCEL 400-535/1", "455 kHz Imaging End Frequency = YCEU 400-535/1",
                     "ZORB SI Start Frequency = YCAL 1-1.3/0.001", "ZORB SI End Frequency = YCAU 1-1.3/0.001"}));
  EXPECT_NE(Item("sub:CHIRP Configuration", "Imaging CHIRP Frequency Spectrum"), nullptr);
  S_TRANSDUCER_vUpdateChirpImagingSIFreqMenu(38);  // the 360 unit as side-looking source: no sliders
  EXPECT_TRUE(At("sub:Imaging CHIRP Frequency Spectrum").empty());
}

TEST_F(ChirpMenus, SweepSpectrum)
{
  // This test neither calls Offer nor sets a mode key, and the sweep sliders are still expected in
  // their sub-menu.
  S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(38);
  EXPECT_EQ(Sliders("360 CHIRP Frequency Spectrum"),
            (Strings{"455 kHz 360 Start Frequency = YM4L 405-535/1", "455 kHz 360 End Frequency = YM4U 405-535/1",
                     "ZORB 360 Start Frequency = YM1L 1-1.3/0.001", "ZORB 360 End Frequency = YM1U 1-1.3/0.001"}));
  Set("SMSU", 1);
  // Id 39 has just the 455 kHz pair, so this step shows both the wide limits and the removal of
  // the ZORB pair that id 38 registered.
  S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(39);
  EXPECT_EQ(Sliders("360 CHIRP Frequency Spectrum"),
            (Strings{"455 kHz 360 Start Frequency = YM4L 400-600/1", "455 kHz 360 End Frequency = YM4U 400-600/1"}));
  S_TRANSDUCER_vUpdateChirpImaging360FreqMenu(16);
  EXPECT_TRUE(At("sub:360 CHIRP Frequency Spectrum").empty());
}

TEST_F(ChirpMenus, ModeSelectorsFollowCapabilityTransducerAndComposite)
{
  Offer();
  Set("YST2", 26);
  Set("YST3", 9);
  vMenuImagingChirpSelect(TRUE);
  vMenuChirpSelect(TRUE);
  // The imaging selectors were registered first, yet the 2-D one is expected at the top: the list
  // follows the items' places in the menu, not the order of the calls.
  EXPECT_EQ(At("sub:CHIRP Configuration"), (Strings{"2D CHIRP Mode", "DI CHIRP Mode", "SI CHIRP Mode",
                                                    "Local CHIRP Configuration Reset"}));
  EXPECT_EQ(Values(Item("sub:CHIRP Configuration", "2D CHIRP Mode")), (std::vector<U32>{0, 1}));
  EXPECT_EQ(Item("sub:CHIRP Configuration", "SI CHIRP Mode")->parameters.selector.FourCharId, FCC("YCJE"));
  EXPECT_TRUE(S_TRANSDUCER_bChirpSelectRegistered());
  Set("YST3", 17);  // no SI CHIRP
  // Capability is checked anew at each registration. With SCHC at 0, calling vMenuChirpSelect with
  // TRUE takes the earlier 2-D selector away instead of renewing it.
  Set("SCHC", 0);
  vMenuImagingChirpSelect(TRUE);
  vMenuChirpSelect(TRUE);
  EXPECT_EQ(At("sub:CHIRP Configuration"), (Strings{"DI CHIRP Mode", "Local CHIRP Configuration Reset"}));
  // The query speaks for the 2-D selector alone: it is FALSE here although "DI CHIRP Mode" is
  // still listed.
  EXPECT_FALSE(S_TRANSDUCER_bChirpSelectRegistered());
  // Composite mode puts one "Imaging CHIRP Mode" in place of the DI selector, even though
  // transducer 17 has no SI CHIRP.
  s_bCompositeDIMode = TRUE;
  vMenuImagingChirpSelect(TRUE);
  EXPECT_EQ(At("sub:CHIRP Configuration"), (Strings{"Imaging CHIRP Mode", "Local CHIRP Configuration Reset"}));
}

TEST_F(ChirpMenus, TwoDModeComesBackWhenTheConfigurationIsOfferedAgain)
{
  Offer();
  vMenuChirpSelect(TRUE);
  ASSERT_NE(Item("sub:CHIRP Configuration", "2D CHIRP Mode"), nullptr);
  S_TRANSDUCER_vUpdateICEMenus(1, FALSE, 4);
  // The registered state has to fall with the tree. If it stayed TRUE it would no longer match the
  // menu, from which the selector has gone.
  EXPECT_FALSE(S_TRANSDUCER_bChirpSelectRegistered());
  S_TRANSDUCER_vUpdateICEMenus(1, TRUE, 0);
  S_TRANSDUCER_vUpdateBeamSelect(1);  // the 2-D source can CHIRP: the selector is registered again
  EXPECT_NE(Item("sub:CHIRP Configuration", "2D CHIRP Mode"), nullptr);
}

TEST_F(ChirpMenus, LocalResetWritesTheFactoryBands)
{
  // SICR and SICA matter for the ice transducers: id 27 gets a high band of 220-250 with SICR 3,
  // but 180-240 with SICR 0 and SICA 2. For ids 15, 4 and 1 the expected high band is the full
  // slider range, for example 180-220 for id 4.
  const struct {
    U32 id, sicr, sica;
    U32 schl, schu, sctl, sc4l, sc8l, scel, scfl;
    float sc1l, sc1u, scal, scau;
  } cases[] = {
      {27, 3, 0, 220, 250, 410, 420, 790, 420, 790, 1.15f, 1.275f, 1.15f, 1.275f},
      {27, 0, 2, 180, 240, 410, 420, 790, 420, 790, 1.15f, 1.275f, 1.15f, 1.275f},
      {29, 3, 1, 140, 200, 410, 420, 790, 420, 790, 1.15f, 1.275f, 1.15f, 1.275f},
      {37, 0, 0, 150, 220, 410, 420, 790, 400, 790, 1.075f, 1.175f, 1.025f, 1.125f},
      {36, 0, 0, 150, 220, 410, 420, 800, 405, 780, 1.1f, 1.2f, 1.05f, 1.175f},
      {33, 0, 0, 150, 220, 410, 440, 790, 420, 790, 1.075f, 1.15f, 1.15f, 1.275f},
      {34, 0, 0, 150, 220, 410, 420, 790, 440, 790, 1.15f, 1.275f, 1.075f, 1.15f},
      {15, 0, 0, 185, 225, 440, 420, 790, 420, 790, 1.15f, 1.275f, 1.15f, 1.275f},
      {4, 0, 0, 180, 220, 440, 420, 790, 420, 790, 1.15f, 1.275f, 1.15f, 1.275f},
      {1, 0, 0, 175, 225, 440, 420, 790, 420, 790, 1.15f, 1.275f, 1.15f, 1.275f},
  };
  for (const auto& c : cases) {
    Set("SSTS", c.id);
    Set("SICR", c.sicr);
    Set("SICA", c.sica);
    // YCFE starts at 0 in each case, so a 1 found afterwards was written by the reset and not left
    // by the previous case.
    Set("YCFE", 0);
    // The semaphore is made pending before the reset, so the wait at the end of the case cannot be
    // satisfied by an earlier key click.
    L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    S_TRANSDUCER_vChirpConfigReset();
    EXPECT_EQ(Get("SCHL"), c.schl) << c.id;
    EXPECT_EQ(Get("SCHU"), c.schu) << c.id;
    EXPECT_EQ(Get("SCTL"), c.sctl) << c.id;
    EXPECT_EQ(Get("SC4L"), c.sc4l) << c.id;
    EXPECT_EQ(Get("SC8L"), c.sc8l) << c.id;
    EXPECT_EQ(Get("SCEL"), c.scel) << c.id;
    EXPECT_EQ(Get("SCFL"), c.scfl) << c.id;
    EXPECT_FLOAT_EQ(GetF("SC1L"), c.sc1l) << c.id;
    EXPECT_FLOAT_EQ(GetF("SC1U"), c.sc1u) << c.id;
    EXPECT_FLOAT_EQ(GetF("SCAL"), c.scal) << c.id;
    EXPECT_FLOAT_EQ(GetF("SCAU"), c.scau) << c.id;
    // The reset switches YCFE on for id 27 with a nonzero SICR. Id 29 also runs with SICR 3 but
    // must leave it at 0.
    EXPECT_EQ(Get("YCFE"), c.id == 27 && c.sicr != 0 ? 1u : 0u) << c.id;
    for (const char* k : {"SCFE", "SCIE", "SCJE"}) EXPECT_EQ(Get(*(const char(*)[5])k), 1u) << k;
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 1), 0) << "the key click sounds";
  }
  // These bands are checked once, after the last case, so they hold for id 1 and say nothing about
  // the other ids.
  EXPECT_EQ(Get("SCLL"), 40u);
  EXPECT_EQ(Get("SCMU"), 95u);
  EXPECT_EQ(Get("SC2U"), 300u);
  EXPECT_EQ(Get("SCBL"), 210u);
}

}  // namespace
