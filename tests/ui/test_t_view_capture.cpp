// The review, capture and notices inside the running view task: the start registers the
// review view, the point-of-sale reset gives views their defaults back, and a long mark press
// freezes the screen, mails the dump to the card task and ends with the card task's release.
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "display_fixture.h"
#include <atomic>

#include "h_database.h"
#include "t_gauge_seam.h"
#include "t_view.h"
#include "t_view_review.h"

using display_test::WaitFor;

namespace {

BOOLEAN Fetch(FOURCHARID id)
{
  BOOLEAN b = FALSE;
  H_DATABASE_bFetchBoolean(id, &b, nullptr, nullptr);
  return b;
}

bool s_captureStarted = false;

void StartReview()
{
  if (!s_captureStarted) s_captureStarted = [] {
    display_test::StartServices();
    T_VIEW_REVIEW_vInstall();
    display_test::StartViewTask();
    H_DATABASE_bUpdateEverythingU32(FCC("TMMC"), M_MMC, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    display_test::SendBare(M_VIEW, CMD_ID_RUN_SYSTEM);
    return true;
  }();
}

// The review view the system start registered and the case's own view go, and the view task StartReview started ends
// with the suite: later suites start their own, over their own views.
class ViewCapture : public ::testing::Test {
 protected:
  static void TearDownTestSuite()
  {
    if (!s_captureStarted) return;
    s_captureStarted = false;
    display_test::StopViewTask({CAPTURE_REVIEW_VIEW_PRIORITY, COLOR_BOX_PRIORITY});
  }
};

std::atomic<int> g_gatewayMenus{0}, g_unitMenus{0}, g_slotDefaults{0};
void GatewayMenus(void) { g_gatewayMenus++; }
void UnitMenus(void) { g_unitMenus++; }
BOOLEAN SlotDefaults(void) { return (g_slotDefaults++, TRUE); }

}  // namespace

// Each new NMEA 2000 identity registers the gateway source menus and the unit selectors again,
// except in ice-fishing mode; a value seen before registers nothing.
TEST_F(ViewCapture, ANewNmea2kIdentityRegistersTheGatewayMenusAgainAndResetRestoresTheSlots)
{
  static T_GAUGE_CALLS calls = {};
  calls.pfnRegisterGatewayMenus = GatewayMenus;
  calls.pfnRegisterUnitMenus = UnitMenus;
  calls.pfnRestoreSlotsDefault = SlotDefaults;
  T_GAUGE_SEAM_vSetCalls(&calls);
  StartReview();
  // The review is registered after the first run has registered the menus for the start.
  ASSERT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CAPTURE_REVIEW_VIEW_PRIORITY) != FALSE; }));
  H_DATABASE_bUpdateEverythingBoolean(FCC("SICE"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  // The notices handed over as the view task hands them on (none of these values is written).
  const auto identity = [](U32 id) {
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = FCC("SNID");
    m.dbValue.u32Val = id;
    m.bValid = TRUE;
    T_VIEW_REVIEW_vHandleMail(&m.Header);
  };
  const int before = g_gatewayMenus;
  identity(5);
  EXPECT_EQ(before + 1, g_gatewayMenus.load());
  EXPECT_EQ(g_gatewayMenus.load(), g_unitMenus.load());
  identity(5);
  EXPECT_EQ(before + 1, g_gatewayMenus.load()) << "the same identity again";
  H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
  identity(6);
  EXPECT_EQ(before + 1, g_gatewayMenus.load()) << "registered in ice-fishing mode";
  H_DATABASE_bUpdateValueBoolean(FCC("SICE"), FALSE, P_NORMAL);
  identity(7);
  EXPECT_EQ(before + 2, g_gatewayMenus.load());
  // The point-of-sale reset gives the NMEA 2000 readout slots their defaults.
  const int slots = g_slotDefaults;
  display_test::SendBare(M_VIEW, CMD_ID_RESET_POS);
  EXPECT_TRUE(WaitFor([&] { return g_slotDefaults.load() == slots + 1; }));
  T_GAUGE_SEAM_vSetCalls(nullptr);
}

TEST_F(ViewCapture, RunSystemRegistersTheReviewAndResetGivesViewsTheirDefaults)
{
  StartReview();
  ASSERT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(CAPTURE_REVIEW_VIEW_PRIORITY) != FALSE; }));
  EXPECT_TRUE(Fetch(FCC("SVCR")));
  H_DATABASE_bUpdateEverythingBoolean(FCC("XTST"), FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  ASSERT_TRUE(U_VIEW_bRegisterLayer(display_test::Stamp, COLOR_BOX_PRIORITY, USED_BY_NONE, 0, FCC("XTST"), TRUE,
                                    nullptr, nullptr, nullptr));
  ASSERT_TRUE(WaitFor([] { return T_VIEW_bIsLayerActive(COLOR_BOX_PRIORITY) != FALSE; }));
  H_DATABASE_bUpdateValueBoolean(FCC("SVCR"), FALSE, P_NORMAL);
  H_DATABASE_bUpdateEverythingU32(FCC("CCST"), 9, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);  // in-line test
  display_test::SendBare(M_VIEW, CMD_ID_RESET_POS);
  EXPECT_TRUE(WaitFor([] { return Fetch(FCC("SVCR")) != FALSE; }));  // the review's own key, always
  L_CLOCK_Sleep(30);  // the same mail goes on to the views
  EXPECT_FALSE(Fetch(FCC("XTST")));
  H_DATABASE_bUpdateEverythingU32(FCC("CCST"), 3, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  display_test::SendBare(M_VIEW, CMD_ID_RESET_POS);
  EXPECT_TRUE(WaitFor([] { return Fetch(FCC("XTST")) != FALSE; }));
}

TEST_F(ViewCapture, LongMarkFreezesUntilTheCardTaskReleases)
{
  StartReview();
  while (RTXCMSG* m = L_MBOX_Receive(M_MMC)) H_MEMORY_vDumpMail(m);
  L_SEMA_Signal(SEMA_KEYBOARD_LONG_MARK);
  RTXCMSG* dump = L_MBOX_ReceiveWaitTicks(M_MMC, 300);
  ASSERT_NE(dump, nullptr);
  EXPECT_EQ(((GENERIC_MESSAGE*)dump)->Cmd, CMD_ID_SCREEN_DUMP);
  EXPECT_NE(((MSG_GET_SCREEN_DUMP*)dump)->pBitmap, nullptr);
  EXPECT_TRUE(T_VIEW_REVIEW_bFrozen());
  H_MEMORY_vDumpMail(dump);
  L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
  T_VIEW_vSnapshotSaveComplete();
  EXPECT_TRUE(WaitFor([] { return T_VIEW_REVIEW_bFrozen() == FALSE; }));
  display_test::Frame();  // redraws reach the screen again
}
