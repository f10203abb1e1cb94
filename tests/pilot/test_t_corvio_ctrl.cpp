// The motor's direct controls: the commands the unit sends (their three words) for the
// auto-deploy answers, deploy, stow, pause and erase, the heading autopilot, the trim limits of
// each shaft, and the held keys' repeat timer as the timer service holds it.
#include <time.h>

#include "corvio_fixture.h"
#include "t_corvio_ctrl.h"
#include "t_corvio_int.h"
#include "t_corvio_state.h"
#include "u_corvio.h"
#include "u_kxcrypt.h"

namespace corvio_test {
namespace {

class CorvioControls : public CorvioLink {
 protected:
  void SetUp() override
  {
    CorvioLink::SetUp();
    FindMotor();
    static const U8 key[16] = {5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    U_KXCRYPT_vSetDataKey(key);  // commands go encrypted
    Drain(M_CORVIO);
    L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
    L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
    g_sent.clear();
  }
  void TearDown() override
  {
    T_CORVIO_vSetSteerContinue(FALSE, KX_STEER_NONE);
    T_CORVIO_vSetTrimContinue(FALSE);
    CorvioLink::TearDown();
  }
  static bool Clicked(SEMA s) { return L_SEMA_WaitTicks(s, 1) == 0; }
  static void ExpectRepeatTimer();
};

TEST_F(CorvioControls, TheAutoDeployAnswersNameTheirMessage)
{
  T_CORVIO_vSendMessageBoxResponseSpeedClear();
  T_CORVIO_vSendMessageBoxResponseSpeedDeploy();
  T_CORVIO_vSendMessageBoxResponseFailClear();
  T_CORVIO_vSendMessageBoxResponseSpeed2Clear();
  T_CORVIO_vSendMessageBoxResponseSpeed2Deploy();
  T_CORVIO_vSendMessageBoxResponseFail2Clear();
  EXPECT_EQ((std::vector<std::string>{"64 3 0", "65 3 0", "64 4 0", "64 16 0", "65 16 0", "64 17 0"}), SentCommands());
}

TEST_F(CorvioControls, TrimStopsAtTheShaftsLimits)
{
  struct Case {
    U32 shaft, position;
    BOOLEAN up, down;
  } cases[] = {
      {NG_SHAFT_45, 8, TRUE, TRUE}, {NG_SHAFT_45, 7, FALSE, TRUE}, {NG_SHAFT_72, 5, TRUE, TRUE},
      {NG_SHAFT_72, 4, FALSE, TRUE}, {NG_SHAFT_54, 6, FALSE, TRUE}, {NG_SHAFT_60, 6, TRUE, TRUE},
      {NG_SHAFT_60, 5, FALSE, TRUE}, {99, 5, FALSE, TRUE},           {NG_SHAFT_60, 50, TRUE, FALSE},
  };
  for (const Case& c : cases) {
    T_CORVIO_vSetAllUpTrimPos(c.shaft);
    T_CORVIO_pLink()->u32TrimPos = c.position;
    EXPECT_EQ(c.up, T_CORVIO_bTrimUp()) << c.shaft << " at " << c.position;
    EXPECT_EQ(c.down, T_CORVIO_bTrimDown()) << c.shaft << " at " << c.position;
  }
  T_CORVIO_vSetAllUpTrimPos(NG_SHAFT_45);
  EXPECT_EQ(15u, T_CORVIO_pLink()->u32LockoutTrimPos);
  // the key: refused at the limit with the bad click, nothing posted; sent a step lower
  Drain(M_CORVIO);
  T_CORVIO_pLink()->u32TrimPos = 7;
  U_CORVIO_vSendTrimUp();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(nullptr, L_MBOX_Receive(M_CORVIO)) << "no trim command posted";
  T_CORVIO_pLink()->u32TrimPos = 8;
  U_CORVIO_vSendTrimUp();
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_BAD));
  while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
    T_CORVIO_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
  EXPECT_EQ(std::vector<std::string>{"60 2 0"}, SentCommands());
}

// The repeat timer's first delay and period as the timer service holds them.
void CorvioControls::ExpectRepeatTimer()
{
  const TIMER_INFO* t = T_CORVIO_CTRL_pRepeatTimerForTest();
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(SEMA_TIMER_CORVIO_CONTINUE, t->Semaphore);
  EXPECT_EQ(TIMER_CYCLING, t->u8TimerState);
  EXPECT_EQ(250u, t->u32PeriodMs);
  EXPECT_LE(L_TIMER_GetRemaining(const_cast<TIMER_INFO*>(t)), 250u);
}

TEST_F(CorvioControls, AHeldSteerKeyRepeatsEvery250msUntilReleased)
{
  T_CORVIO_pMode()->bNavigationActive = TRUE;
  T_CORVIO_vSetSteerContinue(TRUE, KX_STEER_LEFT);
  ExpectRepeatTimer();
  U32 steer = 0;
  ASSERT_TRUE(T_CORVIO_bSteerContinueHeld(&steer));
  EXPECT_EQ((U32)KX_STEER_LEFT, steer);
  // the trim key shares the one timer, started again
  T_CORVIO_vSetTrimContinue(TRUE);
  ExpectRepeatTimer();
  T_CORVIO_vSetSteerContinue(FALSE, KX_STEER_NONE);
  EXPECT_EQ(nullptr, T_CORVIO_CTRL_pRepeatTimerForTest());
  EXPECT_FALSE(T_CORVIO_bSteerContinueHeld(&steer));
  EXPECT_TRUE(T_CORVIO_bTrimContinueHeld()) << "released keys stop the timer; the trim flag goes with its own release";
}

TEST_F(CorvioControls, TheAutopilotStartsOnTheCursorBearingAndAdjustsWhileRunning)
{
  H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), TRUE, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("ICBH"), 123.9f, P_NORMAL);
  T_CORVIO_vStartAutoPilot();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  T_CORVIO_pMode()->bAutoPilotActive = TRUE;
  H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), TRUE, P_NORMAL);
  EXPECT_TRUE(T_CORVIO_bStartAutoPilot());
  H_DATABASE_bUpdateValueBoolean(FCC("ICAC"), FALSE, P_NORMAL);
  T_CORVIO_vStartAutoPilot();
  T_CORVIO_pMode()->bAutoPilotActive = FALSE;
  T_CORVIO_vStartAutoPilot();
  EXPECT_EQ((std::vector<std::string>{"21 123 0", "25 123 0", "25 0 0", "20 0 0"}), SentCommands());
}

TEST_F(CorvioControls, DeployStowPauseAndEraseAreOneCommandEach)
{
  T_CORVIO_vDeployMotor();
  T_CORVIO_vStowMotor();
  T_CORVIO_vPauseMotor();
  T_CORVIO_vEraseCorvioData();
  EXPECT_EQ((std::vector<std::string>{"57 0 0", "56 0 0", "58 0 0", "27 0 0"}), SentCommands());
}

}  // namespace
}  // namespace corvio_test
