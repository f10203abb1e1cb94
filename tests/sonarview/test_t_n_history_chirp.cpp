// CHIRP frequency ranges of the sonar history: a moved limit pushes its partner, the ice cone
// pairs stay within their bounds, interference rejection sets the flasher band, and the
// defaults of each transducer group land in the band items.
#include <gtest/gtest.h>

#include "sonarview_fixture.h"
#include "t_n_history_chirp.h"
#include "t_n_history_int.h"
#include "t_n_history_task.h"
#include "t_n_history_view.h"

namespace {

struct Chirp : ::testing::Test {
  void SetUp() override
  {
    sonarview_test::InitOnce();
    T_N_HISTORY_tTask.bTransducerChanged = FALSE;
    for (const char* k : {"YST1", "YST3", "SSCS", "YICR", "YCF1", "YCF2", "YCF5", "YCF6", "YC8L", "YCAL", "YCAU",
                          "YCEL", "SCHL", "SCHU", "YCFE"})
      H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
    Change("YICR", 0);
    Change("YICA", 0);
  }
  static void Set(const char (&k)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(k), v, P_NORMAL); }
  static void SetF(const char (&k)[5], float v) { H_DATABASE_bUpdateValueFloat(FCC(k), v, P_NORMAL); }
  static U32 Get(const char (&k)[5])
  {
    U32 v = 0xDEAD;
    H_DATABASE_bFetchU32(FCC(k), &v, nullptr, nullptr);
    return v;
  }
  static float GetF(const char (&k)[5])
  {
    float v = -1;
    H_DATABASE_bFetchFloat(FCC(k), &v, nullptr, nullptr);
    return v;
  }
  // The item written and its reaction run, as the history task gets it.
  static void Change(const char (&k)[5], U32 v)
  {
    Set(k, v);
    T_N_HISTORY_vChirpItemChanged(FCC(k), v);
  }
  static void ChangeF(const char (&k)[5], float v)
  {
    SetF(k, v);
    DB_DATA_TYPE d = {};
    d.fVal = v;
    T_N_HISTORY_vChirpItemChanged(FCC(k), d.u32Val);
  }
};

TEST_F(Chirp, MovedLimitPushesItsPartnerUnlessATransducerChangeRuns)
{
  Set("YCLL", 40);
  Change("YCLU", 30);
  EXPECT_EQ(Get("YCLL"), 30u);
  EXPECT_EQ(s_ChirpInfo.u32LowFreqUpperLimit, 30u);
  Change("YCLL", 50);  // the lower limit pushes the upper one
  EXPECT_EQ(Get("YCLU"), 50u);
  Change("YCLU", 60);  // in order: nothing pushed
  EXPECT_EQ(Get("YCLL"), 50u);

  T_N_HISTORY_tTask.bTransducerChanged = TRUE;
  Set("YCML", 90);
  Change("YCMU", 80);
  EXPECT_EQ(Get("YCML"), 90u);
}

TEST_F(Chirp, MegahertzPairIsMirroredInKilohertz)
{
  SetF("YC1L", 1.075f);
  ChangeF("YC1U", 1.0f);
  EXPECT_FLOAT_EQ(GetF("YC1L"), 1.0f);
  EXPECT_EQ(s_ChirpInfo.ImagingDI.u32Upper1200, 1000u);
  EXPECT_EQ(s_ChirpInfo.ImagingDI.u32Low1200, 1075u);
}

TEST_F(Chirp, SweepBandsFeedTheSideLookingItemsWhileTheSweepServesSideLooking)
{
  Set("YST3", 38);
  T_N_HISTORY_tTask.bTransducerChanged = TRUE;  // not looked at by the 360 bands
  Set("YM4L", 500);
  Change("YM4U", 450);
  EXPECT_EQ(Get("YM4L"), 450u);
  EXPECT_EQ(Get("YCEU"), 450u);
  EXPECT_EQ(Get("YCEL"), 450u);
  Set("YST3", 9);
  Change("YM4U", 470);
  EXPECT_EQ(Get("YCEU"), 450u);
}

TEST_F(Chirp, IceConePairsStayWithinTheirBounds)
{
  Change("YCF1", 260);
  EXPECT_EQ(Get("YCF1"), 250u);
  EXPECT_EQ(Get("YCF2"), 250u);
  Change("YCF2", 120);
  EXPECT_EQ(Get("YCF1"), 170u);
  EXPECT_EQ(Get("YCF2"), 170u);
  Set("YCF6", 200);
  Change("YCF5", 220);  // inside the bound: the upper limit follows
  EXPECT_EQ(Get("YCF6"), 220u);
}

TEST_F(Chirp, SelectedConePairOfAnIceTransducerDrivesTheHighBand)
{
  Set("YST1", 29);
  Change("YICA", 2);
  Set("YCF2", 200);
  Change("YCF1", 210);
  EXPECT_EQ(Get("YCHL"), 210u);
  EXPECT_EQ(Get("YCHU"), 210u);  // the pushed partner too
  Set("YCHL", 1);
  Change("YCF3", 150);  // another cone: the high band stays
  EXPECT_EQ(Get("YCHL"), 1u);
}

TEST_F(Chirp, InterferenceRejectionSetsTheFlasherBand)
{
  Change("YICR", 3);
  EXPECT_EQ(Get("SCHL"), 220u);
  EXPECT_EQ(Get("SCHU"), 250u);
  EXPECT_EQ(Get("YCFE"), 1u);
  Set("SCF5", 150);
  Set("SCF6", 220);
  Change("YICR", 0);  // cone selection 0: the saved 15/21 degree pair
  EXPECT_EQ(Get("SCHL"), 150u);
  EXPECT_EQ(Get("SCHU"), 220u);
}

TEST_F(Chirp, ChirpBandSetsTheBeamSelection)
{
  Change("YCFE", 1);
  const struct {
    U32 mode, beams;
  } cases[] = {{11, 0}, {12, 0}, {17, 0}, {13, 1}, {14, 5}, {15, 5}, {16, 5}};
  for (auto c : cases) {
    Change("YCFT", c.mode);
    EXPECT_EQ(Get("YSSV"), c.beams) << c.mode;
    EXPECT_EQ(Get("SCMS"), c.mode);
  }
  Change("YCFE", 0);
  Set("SCMS", 0);
  Change("YCFT", 11);  // CHIRP off: the band is not remembered
  EXPECT_EQ(Get("SCMS"), 0u);
}

TEST_F(Chirp, DefaultsOfEachTransducerGroup)
{
  struct Case {
    U32 t;
    U32 hl, hu, tl, c4l, c8l;
    float c1l, c1u;
  };
  Set("YCF5", 140);
  Set("YCF6", 240);
  const Case cases[] = {
      {4, 180, 220, 440, 405, 780, 1.15f, 1.275f},   {15, 185, 225, 440, 405, 780, 1.15f, 1.275f},
      {20, 175, 225, 410, 405, 780, 1.15f, 1.275f},  {27, 140, 240, 0, 405, 780, 1.15f, 1.275f},
      {30, 140, 240, 0, 420, 800, 1.1f, 1.2f},       {36, 140, 240, 0, 420, 800, 1.075f, 1.175f},
      {37, 140, 240, 0, 420, 790, 1.075f, 1.175f},   {33, 140, 240, 0, 440, 1, 1.075f, 1.15f},
  };
  for (const Case& c : cases) {
    Set("YCTL", 0);
    Set("YC8L", 1);
    T_N_HISTORY_vResetChirpFrequencies(c.t);
    EXPECT_EQ(Get("YCHL"), c.hl) << c.t;
    EXPECT_EQ(Get("YCHU"), c.hu) << c.t;
    EXPECT_EQ(Get("YCTL"), c.tl) << c.t;
    EXPECT_EQ(Get("YC4L"), c.c4l) << c.t;
    EXPECT_EQ(Get("YC8L"), c.c8l) << c.t;
    EXPECT_FLOAT_EQ(GetF("YC1L"), c.c1l) << c.t;
    EXPECT_FLOAT_EQ(GetF("YC1U"), c.c1u) << c.t;
    EXPECT_EQ(Get("YICR"), 0u);
  }
  EXPECT_EQ(Get("YCFT"), 13u);
}

TEST_F(Chirp, SidePartOfTheDefaults)
{
  T_N_HISTORY_vResetChirpFrequencies(34);
  EXPECT_FLOAT_EQ(GetF("YCAL"), 1.075f);
  EXPECT_EQ(Get("YCEL"), 440u);
  T_N_HISTORY_vResetChirpFrequencies(31);
  EXPECT_FLOAT_EQ(GetF("YCAL"), 1.05f);
  EXPECT_EQ(Get("YCFU"), 840u);
  Set("YST3", 38);  // the sweep serves side-looking: its bands stay
  SetF("YCAL", 0.5f);
  T_N_HISTORY_vResetChirpFrequencies(1);
  EXPECT_FLOAT_EQ(GetF("YCAL"), 0.5f);
}

}  // namespace
