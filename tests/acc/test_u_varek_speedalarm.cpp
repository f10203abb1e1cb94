// The anchors' speed alarm with the millisecond counter stepped by the test: raises, clears,
// cancels and their hold-backs, the mail at the alarm task's mailbox, and the question box of
// each anchor generation against its reviewed pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "golden.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "u_acc_seam.h"
#include "u_convert.h"
#include "u_varek_speedalarm.h"

namespace {

// The fake time in milliseconds, read by the alarm code through AlarmNow. No set-up puts it back,
// so it carries over from test to test and the tests only add to it.
U32 g_alarmNow = 100000;
U32 AlarmNow() { return g_alarmNow; }
int g_retracts = 0;

// One alarm mail copied into plain fields, so that the message itself can be given back before
// anything is checked. A clear leaves text empty and tone null; tone is borrowed from the message,
// not owned.
struct AlarmMail {
  U32 cmd;
  S32 priority;
  std::string text;
  const TONE_BURST* tone;
};

// Empties the mailbox and returns what was in it, oldest first. Each message goes back through
// H_MEMORY_vDumpMail after its fields are copied. A second call with no speed in between returns
// an empty list, which is how the tests show that nothing was posted.
std::vector<AlarmMail> TakeAlarmMail()
{
  std::vector<AlarmMail> out;
  for (RTXCMSG* m = L_MBOX_Receive(M_ALARM); m; m = L_MBOX_Receive(M_ALARM)) {
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)m;
    AlarmMail x = {g->Cmd, -1, "", nullptr};
    if (g->Cmd == CMD_ID_SET_ALARM) {
      ALARM_SET_MESSAGE* a = (ALARM_SET_MESSAGE*)g;
      x.priority = a->Priority, x.text = a->pMessageString, x.tone = a->pInitialCustomTone;
    } else {
      x.priority = ((ALARM_CLEAR_MESSAGE*)g)->Priority;
    }
    out.push_back(x);
    H_MEMORY_vDumpMail(m);
  }
  return out;
}

U_ACC_BLUETOOTH_CALLS RetractCalls()
{
  U_ACC_BLUETOOTH_CALLS c{};
  // A lambda without captures converts to a plain function pointer; that is why the counter has to
  // be a global.
  c.pfnVarekSpeedAlarmRetract = [] { g_retracts++; };
  return c;
}
// Static storage keeps the table alive from the moment SetUp hands out its address until TearDown
// passes null.
const U_ACC_BLUETOOTH_CALLS kRetract = RetractCalls();

class AnchorSpeedAlarm : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    U_VAREK_SPEEDALARM_vSetClockForTest(AlarmNow);
  }
  void SetUp() override
  {
    // The value stored under TALR is the mailbox M_ALARM, the same one TakeAlarmMail reads.
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    U_VAREK_SPEEDALARM_vResetForTest();
    U_ACC_SEAM_vSetBluetoothCalls(&kRetract);
    // Drained last, after the reset, so that the mail counts of a test start at zero.
    TakeAlarmMail();
  }
  void TearDown() override
  {
    U_ACC_SEAM_vSetBluetoothCalls(nullptr);
    TakeAlarmMail();
    H_DATABASE_vDeleteEntry(FCC("TALR"));
  }
  // The set point defaults to 3.0 and the source to the local speed. Mind the order: speed comes
  // first here, while the function under test takes the source first.
  static void Speed(float v, float setPoint = 3.0f, VAREK_SPEED_SOURCE s = VAREK_SPEED_SOURCE_LOCAL_SPEED)
  {
    U_VAREK_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(s, v, setPoint);
  }
};

TEST_F(AnchorSpeedAlarm, RaisesAtTheSetPointAndClearsBelowIt)
{
  Speed(3.0f);
  std::vector<AlarmMail> mail = TakeAlarmMail();
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].cmd, (U32)CMD_ID_SET_ALARM);
  EXPECT_EQ(mail[0].priority, VAREK_SPEED_ALARM);
  EXPECT_EQ(mail[0].text, "360 Sonar Speed Alarm has been reached.");
  ASSERT_NE(mail[0].tone, nullptr);
  EXPECT_EQ(mail[0].tone->u32NumPulses, 1u);
  // An alarm nobody cancelled clears 0.01 below the set point; the wider margin applies only after
  // a cancel.
  Speed(2.99f);
  mail = TakeAlarmMail();
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].cmd, (U32)CMD_ID_CLEAR_ALARM);
  // The remote speed raises an alarm of its own priority, so the two sources can be told apart at
  // the mailbox.
  Speed(3.5f, 3.0f, VAREK_SPEED_SOURCE_REMOTE_SPEED);
  mail = TakeAlarmMail();
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].priority, VAREK_REMOTE_SPEED_ALARM);
  // a set point of 0 posts one clear, then nothing
  Speed(3.5f, 0.0f, VAREK_SPEED_SOURCE_REMOTE_SPEED);
  // The first call has already cleared the alarm, so this repeat must add nothing: one mail for
  // two calls.
  Speed(3.5f, 0.0f, VAREK_SPEED_SOURCE_REMOTE_SPEED);
  mail = TakeAlarmMail();
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].cmd, (U32)CMD_ID_CLEAR_ALARM);
}

TEST_F(AnchorSpeedAlarm, ACancelHoldsUntilReArmedAndFiveSeconds)
{
  Speed(3.0f);
  U_VAREK_SPEEDALARM_vAlarmCancelledCallback();
  TakeAlarmMail();
  // 3.0 - 2.95 is 0.05, less than the 0.089408 needed, so the alarm stays cancelled and 3.1 is
  // ignored.
  Speed(2.95f), Speed(3.1f);  // a 0.05 dip does not re-arm
  EXPECT_TRUE(TakeAlarmMail().empty());
  Speed(2.9f);  // 0.1 below: armed again, silently (0.2 mph is 0.089408 m/s)
  EXPECT_EQ(U_VAREK_SPEEDALARM_eState(VAREK_SPEED_SOURCE_LOCAL_SPEED), SPEED_ALARM_CLEARED);
  Speed(3.1f);
  EXPECT_TRUE(TakeAlarmMail().empty());  // within 5 s of the cancel
  // The clock has stood still since the cancel, so this puts it one millisecond past the five
  // seconds.
  g_alarmNow += 5001;
  Speed(3.1f);
  EXPECT_EQ(TakeAlarmMail().size(), 1u);
  // clearing a cancelled alarm posts a clear
  U_VAREK_SPEEDALARM_vAlarmCancelledCallback();
  U_VAREK_SPEEDALARM_vClearSpeedAlarm(VAREK_SPEED_SOURCE_LOCAL_SPEED);
  std::vector<AlarmMail> mail = TakeAlarmMail();
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].cmd, (U32)CMD_ID_CLEAR_ALARM);
}

TEST_F(AnchorSpeedAlarm, YesRetractsAndHoldsTenSeconds)
{
  // Twenty seconds is longer than both the five and the ten second hold-back, so one begun at an
  // earlier clock reading has run out.
  g_alarmNow += 20000;
  Speed(3.0f);
  TakeAlarmMail();
  g_retracts = 0;
  // With a null argument the call takes the Yes path: the retract hook runs once, yet the result
  // is false.
  EXPECT_FALSE(U_VAREK_SPEEDALARM_bHandleKeys(nullptr));
  EXPECT_EQ(g_retracts, 1);
  // 9999 ms after the answer the alarm is still held; two more make 10001 and it is raised. The
  // speed is above the set point both times, so time alone decides.
  g_alarmNow += 9999;
  Speed(3.5f);
  EXPECT_TRUE(TakeAlarmMail().empty());
  g_alarmNow += 2;
  Speed(3.5f);
  EXPECT_EQ(TakeAlarmMail().size(), 1u);
}

TEST_F(AnchorSpeedAlarm, TheQuestionBoxOfEachGeneration)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  for (U32 generation : {2u, 1u}) {
    H_DATABASE_bUpdateEverythingU32(FCC("SATL"), generation, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    // A new canvas for each pass keeps the first box from showing through in the second picture.
    Canvas shot(800, 480, 0x2A8F);
    U_VAREK_SPEEDALARM_vRender(shot.bmp, nullptr);
    EXPECT_TRUE(GOLDEN_Matches(shot.bmp, generation == 2 ? "anchor_speed_alarm_skarvo" : "anchor_speed_alarm_varek"));
  }
  // TearDown deletes TALR but not this entry, so the test removes it itself.
  H_DATABASE_vDeleteEntry(FCC("SATL"));
}

}  // namespace
