// 360 sweep settings of the ping task: isolate and quick sweep values, the sweep mode and the
// shown rotation, the "Isolate Sweep Area" item, the stored-only keys and their bad values.
// Compiled alone: its cases' tables (Case) take the name of another file's type.
#include <gtest/gtest.h>

#include "l_mbox.h"
#include "ping_fixture.h"
#include "t_n_ping_360.h"
#include "t_n_ping_int.h"
#include "u_menu.h"
#include "u_ping.h"

using ping_test::Set;
using sonar_test::FetchU32;

namespace {

// These tests feed single settings to the ping task's handler in the test's own thread and then
// read its file-level variables, the database items it writes back and the mail it sends to the
// menu. No task runs, so each result can be checked as soon as the call returns.
class Sweep360 : public ::testing::Test {
 protected:
  ping_test::Root root;
  void SetUp() override
  {
    U_PING_vSetSystemState(STATE_NORMAL_RUN);
    // Menu registrations land in M_MENU through this entry. Mail left by an earlier test is
    // drained next, because the cases count messages exactly.
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    MenuMail();
  }
  void TearDown() override { H_DATABASE_vDeleteEntry(FCC("TMNU")); }
  // Writes only the database item and does not call the handler, so it prepares values the handler
  // will look up itself.
  static void Put(FOURCHARID k, U32 v) { H_DATABASE_bUpdateValueU32(k, v, P_NORMAL); }
  // Fills the signed member of the value, so that -1 arrives as a negative number. The message
  // lives on the stack and goes straight to the handler, not through a mailbox.
  static void SetS32(FOURCHARID id, S32 value)
  {
    MESSAGE_NEW_DATA m{};
    m.FourCharId = id;
    m.dbValue.s32Val = value;
    m.bValid = TRUE;
    vHandleNewData(&m);
  }
  struct Mail {
    U32 cmd;
    LAYER_ID view;
    SPLIT_WINDOW_TYPE split;
  };
  // Empties the menu mailbox and returns its messages in order of arrival. Adding and removing use
  // different message layouts, so the command decides the cast. Any other command is kept with an
  // unknown view, so that unexpected mail still shows in the size checks.
  static std::vector<Mail> MenuMail()
  {
    std::vector<Mail> out;
    while (RTXCMSG* m = L_MBOX_Receive(M_MENU)) {
      const U32 cmd = ((GENERIC_MESSAGE*)m)->Cmd;
      if (cmd == CMD_ID_REGISTER_MENU_ITEM)
        out.push_back({cmd, ((MSG_ADD_MENU_ITEM*)m)->view, ((MSG_ADD_MENU_ITEM*)m)->splitType});
      else if (cmd == CMD_ID_UNREGISTER_MENU_ITEM)
        out.push_back({cmd, ((MSG_REMOVE_MENU*)m)->view, ((MSG_REMOVE_MENU*)m)->splitType});
      else
        out.push_back({cmd, UNKNOWN_VIEW, SPLIT_FULL_WINDOW});
      // Freed only after its fields have been copied out.
      H_MEMORY_vDumpMail(m);
    }
    return out;
  }
};

TEST_F(Sweep360, IsolateSweepTakesTheOvershootIntoAccount)
{
  // The start gains 55 and wraps at 3200: 3180 + 55 = 3235 gives 35. The range gains 110, 55 for
  // each side, after being capped at 3200. The largest U32 shows that the reduction comes before
  // the addition: it leaves 895, so 950, where adding first would overflow to 54.
  struct Case {
    U32 start, startModel, range, rangeModel;
  } cases[] = {{3180, 35, 400, 510}, {0, 55, 0, 110}, {3145, 0, 3200, 3310}, {0xFFFFFFFF, 950, 0xFFFFFFFF, 3310}};
  for (const Case& c : cases) {
    Set(FCC("YISS"), c.start);
    Set(FCC("YISR"), c.range);
    EXPECT_EQ(s_u32IsoPartialSweepStart, c.startModel) << c.start;
    EXPECT_EQ(s_u32IsoPartialSweepRange, c.rangeModel) << c.range;
  }
  Set(FCC("YISO"), 1);
  EXPECT_TRUE(s_bInIsolateSweep);
  Set(FCC("YISO"), 0);
  EXPECT_FALSE(s_bInIsolateSweep);
}

TEST_F(Sweep360, QuickSweepFlags)
{
  // Zero already counts as a position being set; -1 is the value that means none.
  SetS32(FCC("YQSS"), 0);
  EXPECT_TRUE(s_bSettingQuickSweep);
  SetS32(FCC("YQSS"), -1);
  EXPECT_FALSE(s_bSettingQuickSweep);
  SetS32(FCC("YQSS"), 5);
  Set(FCC("YQSO"), 1);
  EXPECT_TRUE(s_bInQuickSweep);
  EXPECT_FALSE(s_bSettingQuickSweep) << "a quick sweep switched on or off ends its setting";
}

TEST_F(Sweep360, SweepModeSetsTheShownRotation)
{
  struct Case {
    U32 mss, mode, modeAfter, rotation;
  } cases[] = {
      {38, 0, 1, TRUE},   // a 360 other than 16 cannot stand still: written back as 1
      {38, 2, 2, FALSE},  // stopped
      {16, 0, 0, TRUE},
      {0, 3, 3, TRUE},
  };
  for (const Case& c : cases) {
    Put(FCC("YST4"), c.mss);
    // Starts from the opposite of the expected value, so a handler that writes nothing fails the
    // check.
    H_DATABASE_bUpdateValueBoolean(FCC("Y36R"), !c.rotation, P_NORMAL);
    Set(FCC("YSPL"), c.mode);
    EXPECT_EQ(s_u32SweepMode, c.modeAfter) << c.mss << "/" << c.mode;
    EXPECT_EQ(FetchU32(FCC("YSPL")), c.modeAfter) << c.mss << "/" << c.mode;
    EXPECT_EQ(FetchU32(FCC("Y36R")), c.rotation) << c.mss << "/" << c.mode;
  }
  // The last case left the mode at 3, so the 2 sent here must not replace it.
  U_PING_vSetSystemState(STATE_POINT_OF_SALE);
  Set(FCC("YSPL"), 2);
  EXPECT_EQ(s_u32SweepMode, 3u) << "ignored in point of sale";
}

TEST_F(Sweep360, IsolateSweepItemInTheSix360Panes)
{
  Set(FCC("SSPM"), 1);
  const std::vector<Mail> added = MenuMail();
  const LAYER_ID views[] = {SONAR_PPI_DISPLAY_VIEW_PRIORITY,      SONAR_PPI_PLUS_2D_VIEW_PRIORITY,
                            SONAR_PPI_PLUS_CHART_VIEW_PRIORITY,   SONAR_PPI_PLUS_DI_VIEW_PRIORITY,
                            SONAR_PPI_PLUS_2D_PLUS_DI_VIEW_PRIORITY, SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY};
  ASSERT_EQ(added.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(added[i].cmd, (U32)CMD_ID_REGISTER_MENU_ITEM);
    EXPECT_EQ(added[i].view, views[i]);
    // The first and last panes show the 360 alone and take the full window; the four combined ones
    // register for the right window.
    EXPECT_EQ(added[i].split, i == 0 || i == 5 ? SPLIT_FULL_WINDOW : SPLIT_RIGHT_WINDOW) << i;
  }
  EXPECT_EQ(s_u32Zorb360Mode, 1u);

  // A quick sweep is under way on a shown 360, so the stop below has something to end.
  Put(FCC("YQSO"), 1);
  H_DATABASE_bUpdateValueS32(FCC("YQSS"), 7, P_NORMAL);
  Put(FCC("YST4"), 16);
  Put(FCC("YST3"), 16);
  Set(FCC("Y36R"), FALSE);  // the shown 360 stops: the item goes and any sweep ends
  EXPECT_EQ(FetchU32(FCC("YSPL")), 2u);
  EXPECT_EQ(FetchU32(FCC("YQSO")), 0u);
  // This is the signed -1, no quick sweep being set, read back as unsigned.
  EXPECT_EQ(FetchU32(FCC("YQSS")), 0xFFFFFFFFu);
  EXPECT_EQ(FetchU32(FCC("YISO")), 0u);
  std::vector<Mail> removed = MenuMail();
  ASSERT_EQ(removed.size(), 6u);
  EXPECT_EQ(removed[5].cmd, (U32)CMD_ID_UNREGISTER_MENU_ITEM);
  EXPECT_EQ(removed[5].view, SONAR_PPI_DISPLAY_HALF_VIEW_PRIORITY);

  Put(FCC("YST4"), 0);
  Set(FCC("Y36R"), TRUE);
  EXPECT_TRUE(MenuMail().empty()) << "no 360 shown: nothing to do";
}

TEST_F(Sweep360, StoredValuesAndTheirBadForms)
{
  Set(FCC("YBMT"), 1);
  EXPECT_TRUE(s_bPodIsBowMounted);
  Set(FCC("YBMT"), 255);  // what a unit shows while it holds no valid mounting
  EXPECT_TRUE(s_bPodIsBowMounted);
  Set(FCC("YBMT"), 0);
  EXPECT_FALSE(s_bPodIsBowMounted);

  // Values too wide for their variable saturate. Cutting to the low bits would turn 70000 into
  // 4464, and the 256 and 65536 below into 0, which looks like a valid setting.
  Set(FCC("SM92"), 120);
  EXPECT_EQ(s_u16MotorSpeed, 120);
  Set(FCC("SM92"), 70000);
  EXPECT_EQ(s_u16MotorSpeed, 0xFFFF) << "too wide: the largest, not the low bits";
  Set(FCC("SM93"), 256);
  EXPECT_EQ(s_u8MicroStepFactor, 0xFF);
  Set(FCC("SM95"), 65536);
  EXPECT_EQ(s_u16MotorDelay, 0xFFFF);

  Set(FCC("MSSS"), 2);
  EXPECT_TRUE(U_PING_bGetMSSDeployState());
  Set(FCC("YMSS"), 1);
  EXPECT_FALSE(U_PING_bGetMSSDeployState());
  EXPECT_EQ(s_u32MSSState, 1u);

  ping_test::SetFloat(FCC("YMSD"), 12.5f);
  EXPECT_FLOAT_EQ(ping_test::FetchFloat(FCC("SMDD")), 12.5f);
}

TEST_F(Sweep360, RetractOfABowMountedPodStopsIt)
{
  // Deployed first, so the cleared state afterwards can only come from the retract. The pending
  // request in YMRR must be cleared as well.
  Set(FCC("MSSS"), 2);
  Set(FCC("YBMT"), 1);
  H_DATABASE_bUpdateValueBoolean(FCC("YMRR"), TRUE, P_NORMAL);
  T_N_PING_vRetract();
  EXPECT_FALSE(U_PING_bGetMSSDeployState());
  EXPECT_EQ(FetchU32(FCC("YMSS")), 1u);
  EXPECT_EQ(FetchU32(FCC("YMRR")), (U32)FALSE);
}

TEST_F(Sweep360, NetworkSweepAndSideLooking360)
{
  Put(FCC("YST4"), 38);
  Set(FCC("ENPM"), 1u << SONAR_SOURCE_360);
  EXPECT_TRUE(s_bUsingNetworkZorb360);
  Set(FCC("ENPM"), 0);
  EXPECT_FALSE(s_bUsingNetworkZorb360);
  // The side-looking transducer counts as a 360 for the same two values, 16 and 38, that the sweep
  // tests use for YST4; 26 and 0 do not.
  for (auto [yst3, is360] : {std::pair{16u, true}, {38u, true}, {26u, false}, {0u, false}}) {
    Put(FCC("YST3"), yst3);
    EXPECT_EQ(T_N_PING_bMSSSI(), is360) << yst3;
  }
}

}  // namespace
