// The info task: its defaults against stored choices, factory reset and ice-fishing mode, the
// info palette, the one-second cycle, the reactions to settings before and after the system
// runs, and the task itself publishing its mailbox.
#include <gtest/gtest.h>

#include "lsvc_fixture.h"
#include "g_color.h"
#include "h_database.h"
#include "t_info.h"
#include "t_info_seam.h"
#include "t_info_nbr.h"
#include "text_env.h"
#include "u_convert.h"
#include "test_wait.h"

static ::testing::Environment* const s_tInfoEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

class InfoTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
  }
  static U32 Value(FOURCHARID key)
  {
    U32 v = 0xDEADBEEF;
    H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
    return v;
  }
  static void Mail(CMD_ID cmd)
  {
    GENERIC_MESSAGE m = {};
    m.Cmd = cmd;
    T_INFO_vHandleMail(&m);
  }
  static void NewData(FOURCHARID key, U32 value)
  {
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = key;
    m.dbValue.u32Val = value;
    m.bValid = TRUE;
    T_INFO_vHandleMail((GENERIC_MESSAGE*)&m);
  }
};

}  // namespace

TEST_F(InfoTask, StartUpDefaultsLeaveStoredChoicesAndResetOverwritesThem)
{
  H_DATABASE_bUpdateEverythingU32(FCC("SIS2"), FCC("BSPD"), P_NVR, D_FCID, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SDBO"), DATA_BOXES_ON, P_NVR, D_FCID, nullptr, DB_NEVER_STALE);
  T_INFO_vSetDefaultSettings(FALSE);
  EXPECT_EQ(Value(FCC("SIS2")), (U32)FCC("BSPD"));
  EXPECT_EQ(Value(FCC("SDBO")), (U32)DATA_BOXES_ON);
  EXPECT_EQ(Value(FCC("SIS1")), (U32)FCC("BDEP"));
  EXPECT_EQ(Value(FCC("SC53")), (U32)FCC("QCTD"));
  EXPECT_EQ(Value(FCC("SFMT")), (U32)SMALL_TENTHS);
  Mail(CMD_ID_RESET_POS);  // in any state
  EXPECT_EQ(Value(FCC("SIS2")), (U32)FCC("BTMP"));
  EXPECT_EQ(Value(FCC("SDBO")), (U32)DATA_BOXES_OVERLAY);
  // ice fishing has its own column
  H_DATABASE_bUpdateEverythingBoolean(FCC("SICE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_INFO_vSetDefaultSettings(TRUE);
  const std::pair<FOURCHARID, FOURCHARID> ice[] = {{FCC("SIS1"), FCC("BDEP")}, {FCC("SIS2"), FCC("BTMO")}, {FCC("SIS3"), FCC("BBAT")}, {FCC("SIS4"), FCC("BVLT")},
                                                   {FCC("SIS5"), FCC("BPOS")}, {FCC("SC51"), FCC("BHDG")}, {FCC("SC54"), FCC("QTSP")}};
  for (auto& [key, want] : ice) EXPECT_EQ(Value(key), (U32)want) << key;
  DB_ATTRIBUTES a = {};
  H_DATABASE_bFetch(FCC("SIS3"), nullptr, nullptr, &a);
  EXPECT_EQ(a.DataType, D_FCID);
}

TEST_F(InfoTask, PaletteFollowsTheDisplayPalette)
{
  struct Case {
    U32 palette;
    COLOR c128, c131;
    BOOLEAN inverted;
  };
  for (const Case& c : {Case{2, 0x2815, 0xFFFF, TRUE}, Case{3, 0x0000, 0xFFFF, TRUE}, Case{0, 0xFFFF, 0x0000, FALSE},
                        Case{1, 0xFFFF, 0x0000, FALSE}, Case{7, 0xFFFF, 0x0000, FALSE}}) {
    T_INFO_vSetInfoPalette(c.palette);
    EXPECT_EQ(gCOLOR_pcolColorTable[128], c.c128) << c.palette;
    EXPECT_EQ(gCOLOR_pcolColorTable[131], c.c131) << c.palette;
    EXPECT_EQ(T_INFO_bUseInvertedXTEBoatIcon(), c.inverted) << c.palette;
  }
  T_INFO_vSetInfoPalette(2);
  EXPECT_EQ(gCOLOR_pcolColorTable[129], 0x7BFF);
  EXPECT_EQ(gCOLOR_pcolColorTable[130], 0x8410);
  T_INFO_vSetInfoPalette(0);
}

TEST_F(InfoTask, SecondCycleTurnsThePropellerAndBlinks)
{
  T_INFO_vResetPropeller();
  const BOOLEAN before = T_INFO_bBlinkState();
  const ICON* frames[4];
  frames[0] = T_INFO_pPropellerIcon();
  for (int i = 1; i < 4; i++) {
    T_INFO_vOnTimer();
    frames[i] = T_INFO_pPropellerIcon();
    EXPECT_EQ(T_INFO_bBlinkState(), (BOOLEAN)((before + i) % 2)) << i;
  }
  EXPECT_EQ(frames[0], &CorvioNav_prop_A_icon);
  EXPECT_EQ(frames[1], &CorvioNav_prop_C_icon);
  EXPECT_EQ(frames[2], &CorvioNav_prop_B_icon);
  EXPECT_EQ(frames[3], &CorvioNav_prop_A_icon);
  EXPECT_EQ(T_INFO_u8ConvertAlphaVector(0x1234ABCD), 0xCD);
}

// Before the system runs, settings news and item updates are dropped.
TEST_F(InfoTask, NothingHappensBeforeTheSystemRuns)
{
  ASSERT_FALSE(T_INFO_bSystemRunning());
  T_INFO_vSetDefaultSettings(FALSE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SICE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  NewData(FCC("SICE"), TRUE);
  EXPECT_EQ(Value(FCC("SIS2")), (U32)FCC("BTMP"));  // not the ice default
  NewData(FCC("OBCL"), 1);
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("BCRB"), nullptr, nullptr, nullptr));
  T_INFO_vOnInfoboxUpdate();
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("BBAT"), nullptr, nullptr, nullptr));  // no rebuild
}

TEST_F(InfoTask, RunningTaskFollowsItsSettings)
{
  Mail(CMD_ID_RUN_SYSTEM);
  ASSERT_TRUE(T_INFO_bSystemRunning());
  EXPECT_TRUE(H_DATABASE_bFetch(FCC("BBAT"), nullptr, nullptr, nullptr));  // the choices were built
  Mail(CMD_ID_RUN_SYSTEM);                                              // a second one does nothing more
  EXPECT_TRUE(T_INFO_bSystemRunning());

  NewData(FCC("SDBO"), DATA_BOXES_ON);
  EXPECT_EQ(T_INFO_eDataBoxOption(), DATA_BOXES_ON);
  NewData(FCC("CCLO"), 0x101);  // low byte only
  EXPECT_EQ(T_INFO_bChirpLabelOn(), TRUE);
  NewData(FCC("SPAL"), 3);
  EXPECT_EQ(gCOLOR_pcolColorTable[128], 0x0000);
  NewData(FCC("SPAL"), 0);

  // the line-out box is the Bluetooth task's: nothing to publish until it installs its box;
  // then it is published when the downrigger activity changes, not on a repeat
  H_DATABASE_vDeleteEntry(FCC("BCRB"));
  NewData(FCC("OBCL"), 1);
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("BCRB"), nullptr, nullptr, nullptr));
  NewData(FCC("OBCL"), 0);
  T_INFO_SEAM_vSetLineOutBox([](BITMAP*, POINT*, int, U32) {});
  NewData(FCC("OBCL"), 1);
  EXPECT_TRUE(H_DATABASE_bFetch(FCC("BCRB"), nullptr, nullptr, nullptr));
  H_DATABASE_vDeleteEntry(FCC("BCRB"));
  NewData(FCC("OBCR"), 1);
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("BCRB"), nullptr, nullptr, nullptr));
  NewData(FCC("OBCR"), 0);
  EXPECT_TRUE(H_DATABASE_bFetch(FCC("BCRB"), nullptr, nullptr, nullptr));

  // the phone data box is the Bluetooth task's: nothing to publish until it installs its box
  H_DATABASE_vDeleteEntry(FCC("BBTM"));
  NewData(FCC("SBMO"), TRUE);
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("BBTM"), nullptr, nullptr, nullptr));
  T_INFO_SEAM_vSetPhoneBox([](BITMAP*, POINT*, int, U32) {});
  NewData(FCC("SBMO"), TRUE);
  DB_ATTRIBUTES a = {};
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("BBTM"), nullptr, nullptr, &a));
  EXPECT_EQ(a.DataType, D_POINTER);
  ASSERT_NE(a.ppcText, nullptr);
  EXPECT_STREQ(a.ppcText[0], "Phone Bluetooth");

  // an ice-fishing change writes the ice defaults over the user's choices
  H_DATABASE_bUpdateValueU32(FCC("SIS2"), FCC("BSPD"), P_NORMAL);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SICE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  NewData(FCC("SICE"), TRUE);
  EXPECT_EQ(Value(FCC("SIS2")), (U32)FCC("BTMO"));
  Mail(CMD_ID_SHUTDOWN);  // disposed of like any other command
}

TEST_F(InfoTask, TaskPublishesItsMailboxAndTimerItems)
{
  L_MBOX_DefineSema(M_INFO, SEMA_MBOX_INFO);
  ASSERT_EQ(lsvc_test::StartTask(INFOTASK, T_INFO_vMain), 0);
  test_support::Eventually([] { return H_DATABASE_bFetch(FCC("BTAW"), nullptr, nullptr, nullptr) != FALSE; });
  EXPECT_EQ(Value(FCC("TINF")), (U32)M_INFO);
  EXPECT_EQ(Value(FCC("BTAW")), (U32)FCC("ITAW"));
  EXPECT_EQ(Value(FCC("ITAW")), 0u);
  EXPECT_EQ(Value(FCC("SIS1")), (U32)FCC("BDEP"));
}
