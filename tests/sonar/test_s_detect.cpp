// Transducer detection against the host's stand-in processor and analogue inputs.
#include <gtest/gtest.h>

#include "h_coproc.h"
#include "l_options.h"
#include "s_detect.h"
#include "sonar_fixture.h"

namespace {

class Detect : public ::testing::Test {
 protected:
  sonar_test::HostRoot root;
  // Readings, settings and results persist in the database between tests, so they are deleted
  // here; otherwise an earlier result such as DET1 could pass for a new one.
  void SetUp() override
  {
    L_OPTIONS_vReset();
    H_COPROC_vResetForTest();
    for (FOURCHARID id : {FCC("SSTS"), FCC("SSTD"), FCC("SICE"), FCC("SDET"), FCC("AD05"), FCC("AD02"), FCC("AD00"), FCC("DET1"), FCC("DET5")})
      H_DATABASE_vDeleteEntry((FOURCHARID)id);
  }
  void TearDown() override { H_COPROC_vResetForTest(); }
};

}  // namespace

TEST_F(Detect, ARingingTransducerPassesSixOfTenPings)
{
  EXPECT_TRUE(S_DETECT_bTransducerConnected());
  EXPECT_EQ(sonar_test::FetchU32(FCC("SDET")), 32u) << "the default margin is stored";
  // The shown value is on the same scale as the margin in SDET, so a return that passes is at
  // least 32.
  U32 shown = sonar_test::FetchU32(FCC("DET1"));
  EXPECT_GE(shown, 32u);
  EXPECT_LT(shown, 90u);
  EXPECT_NEAR(sonar_test::FetchU32(FCC("DET5")), shown, 2) << "the first five attempts are shown";
}

TEST_F(Detect, NoiseAloneIsNoTransducer)
{
  root.Scene("transducer=0 noise=20");
  EXPECT_FALSE(S_DETECT_bTransducerConnected());
  EXPECT_LT(sonar_test::FetchU32(FCC("DET1")), 3u);
}

TEST_F(Detect, ALargerRequiredMarginRefusesTheSameReturns)
{
  // The margin is scaled by 256 / 90 before it is compared, so the default 32 asks for about 91
  // and 60 asks for 170, more than this transducer's returns reach.
  H_DATABASE_bUpdateValueU32(FCC("SDET"), 60, P_NORMAL);  // 60 x 256 / 90 = 170 above the noise
  EXPECT_FALSE(S_DETECT_bTransducerConnected());
}

TEST_F(Detect, ATemperatureSensorBelowFullScaleCountsAsConnected)
{
  root.Scene("transducer=0");
  struct Case {
    unsigned raw;  // 12-bit reading; the item holds it shifted left by 4
    BOOLEAN connected;
  } cases[] = {{4047, TRUE}, {4048, FALSE}};
  for (const Case& c : cases) {
    // The processor state and the stored AD02 reading are both dropped for each row, so that the
    // new raw value is the one judged.
    H_COPROC_vResetForTest();
    H_DATABASE_vDeleteEntry(FCC("AD02"));
    root.WriteRaw12("/dev/ainput2", c.raw);
    EXPECT_EQ(S_DETECT_bTransducerConnected(), c.connected) << c.raw;
  }
}

TEST_F(Detect, ConfigurationAndTheFakeFlagAnswerWithoutPinging)
{
  H_DATABASE_bUpdateValueU32(FCC("SSTS"), 4, P_NORMAL);
  root.Scene("transducer=0");
  EXPECT_TRUE(S_DETECT_bTransducerConnected()) << "a chosen transducer that is not the default";
  // Detection by pinging stores DET1, so its absence shows that no ping was evaluated.
  EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("DET1"), nullptr, nullptr, nullptr));
  H_DATABASE_bUpdateValueU32(FCC("SSTS"), 1, P_NORMAL);
  root.Scene("transducer=1");
  // The flag wins even though the scene has a transducer: the answer is FALSE.
  opt_fake_transducer = TRUE;
  EXPECT_FALSE(S_DETECT_bTransducerConnected());
  EXPECT_EQ(root.Size("/dev/sonar1"), SONAR_FW_IMAGE_BYTES) << "the coprocessor is still brought up";
}

// A return cut short must fail the detection and not be judged on stale or partial data. The last
// case removes the device file altogether, after a reset so that it is opened afresh.
TEST_F(Detect, ShortOrMissingReturnsCountAsSilence)
{
  for (const char* scene : {"transducer=1 truncate=20", "transducer=1 truncate=45", "transducer=1 truncate=0"}) {
    H_COPROC_vResetForTest();
    root.Scene(scene);
    EXPECT_FALSE(S_DETECT_bTransducerConnected()) << scene;
  }
  H_COPROC_vResetForTest();
  unlink(root.Path("/dev/sonar2").c_str());
  EXPECT_FALSE(S_DETECT_bTransducerConnected());
}
