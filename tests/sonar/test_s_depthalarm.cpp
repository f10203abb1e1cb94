// Depth and speed alarms as the alarm task sees them: the set and clear mail they post to the
// mailbox published under 'TALR', step by step through published depths and speeds.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "s_depthalarm.h"
#include "s_speedalarm.h"

namespace {

const MBOX kAlarmBox = M_ALARM;
// Time moves only when a test adds to this value, so the hold times can be crossed exactly and
// without waiting.
std::atomic<U32> g_nowMs{50000};
U32 Now() { return g_nowMs.load(); }

// A copy of what a test needs from a message, because the message itself is released before the
// test looks at it. The mail priority orders delivery, while the other priority names the alarm.
struct Mail {
  CMD_ID cmd;
  S32 priority;
  PRIORITY mailPriority;
  std::string text;
  ALARM_FUNCTION cancel;
};

class SonarAlarms : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    S_DEPTHALARM_vSetClockForTest(Now);
    S_SPEEDALARM_vSetClockForTest(Now);
  }
  void SetUp() override
  {
    // Published again before every test because one of them deletes the entry.
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), kAlarmBox, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    // Back to the armed state for both sources.
    for (DEPTH_SOURCE s : {DEPTH_SOURCE_LOCAL_DEPTH, DEPTH_SOURCE_REMOTE_DEPTH}) {
      // The alarm states outlive a test. A set point of 0 first ends an active alarm, then 100 m
      // against a set point of 1 m leaves the source cleared.
      S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(s, 100.0f, 0.0f);
      S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(s, 100.0f, 1.0f);
    }
    // This is longer than the 10 s quiet time that S_SPEEDALARM_bHandleKeys starts, so a hold left
    // by an earlier test has run out.
    g_nowMs += 20000;
    S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, 0.0f, 0.0f);
    S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_REMOTE_SPEED, 0.0f, 0.0f);
    // Throws away any clear messages the resetting above has posted, so a test sees only its own
    // mail.
    Take();
  }

  // Empties the mailbox and returns the messages in the order received. The text is copied into a
  // string and the callback saved before H_MEMORY_vDumpMail releases the message; nothing may be
  // read from it afterwards.
  static std::vector<Mail> Take()
  {
    std::vector<Mail> out;
    for (RTXCMSG* m = L_MBOX_Receive(kAlarmBox); m; m = L_MBOX_Receive(kAlarmBox)) {
      GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)m;
      Mail x = {g->Cmd, -1, m->MsgPriority, "", nullptr};
      if (g->Cmd == CMD_ID_SET_ALARM) {
        ALARM_SET_MESSAGE* a = (ALARM_SET_MESSAGE*)g;
        x.priority = a->Priority;
        x.text = a->pMessageString ? a->pMessageString : "";
        x.cancel = a->pFunctionAlarmCancel;
        EXPECT_NE(a->pInitialCustomTone, nullptr);
        EXPECT_NE(a->pReminderCustomTone, nullptr);
      } else if (g->Cmd == CMD_ID_CLEAR_ALARM) {
        x.priority = ((ALARM_CLEAR_MESSAGE*)g)->Priority;
      }
      out.push_back(x);
      H_MEMORY_vDumpMail(m);
    }
    return out;
  }

  static void Depth(float d, float sp = 3.0f, DEPTH_SOURCE s = DEPTH_SOURCE_LOCAL_DEPTH)
  {
    S_DEPTHALARM_vCompareNewDepthAgainstAlarmSetPoint(s, d, sp);
  }
};

// Depths are in metres. 2.9 is shallower than 3.0 and raises the alarm; 3.5 is deeper, but inside
// the 10 ft band that ends at 3.0 + 3.048 = 6.048, so it neither clears nor raises again. 6.1 lies
// beyond the band and needs no wait.
TEST_F(SonarAlarms, ShallowDepthRaisesOnceAndClearsWithHysteresis)
{
  Depth(2.9f);
  Depth(3.5f);
  Depth(3.5f);
  std::vector<Mail> m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].cmd, CMD_ID_SET_ALARM);
  EXPECT_EQ(m[0].priority, DEPTH_ALARM);
  EXPECT_EQ(m[0].text, "Depth Alarm");
  EXPECT_EQ(m[0].mailPriority, NORMAL_PRIORITY);
  Depth(6.1f);  // more than 10 ft below the set point: at once
  m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].cmd, CMD_ID_CLEAR_ALARM);
  EXPECT_EQ(m[0].priority, DEPTH_ALARM);

  Depth(2.0f);
  Take();
  g_nowMs += 4000;
  Depth(4.0f);  // within the band, within five seconds: kept
  EXPECT_TRUE(Take().empty());
  // Now 5.5 s have passed since the 2.0 reading but only 1.5 s since the first 4.0, so the five
  // seconds are not counted from entering the band.
  g_nowMs += 1500;
  Depth(4.0f);
  m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].cmd, CMD_ID_CLEAR_ALARM);
}

TEST_F(SonarAlarms, ACancelledDepthAlarmStaysQuietUntilTheBottomIsDeeper)
{
  Depth(2.9f);
  std::vector<Mail> m = Take();
  ASSERT_EQ(m.size(), 1u);
  ASSERT_NE(m[0].cancel, nullptr);
  m[0].cancel();  // the user dismissed it in the alarm task
  EXPECT_EQ(S_DEPTHALARM_eState(DEPTH_SOURCE_LOCAL_DEPTH), DEPTH_ALARM_MANUALLY_CANCELLED);
  Depth(2.5f);
  // A depth equal to the set point is not deeper, so the alarm stays cancelled; 3.1 re-arms it at
  // once, with neither the band nor the five seconds applied.
  Depth(3.0f);
  EXPECT_TRUE(Take().empty());
  Depth(3.1f);  // re-armed without a message
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(S_DEPTHALARM_eState(DEPTH_SOURCE_LOCAL_DEPTH), DEPTH_ALARM_CLEARED);
  Depth(2.9f);
  m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].cmd, CMD_ID_SET_ALARM);

  Depth(2.9f, 0.0f);  // set point 0 while active: one clear
  // The alarm is already off, so the repeated set point of 0 must not post a second clear.
  Depth(2.9f, 0.0f);
  m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].cmd, CMD_ID_CLEAR_ALARM);
}

TEST_F(SonarAlarms, RemoteDepthAndAMissingAlarmTask)
{
  Depth(1.0f, 3.0f, DEPTH_SOURCE_REMOTE_DEPTH);
  std::vector<Mail> m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].priority, REMOTE_DEPTH_ALARM);
  EXPECT_EQ(m[0].text, "Remote Depth Alarm");
  // Each source has its own state, so the remote alarm leaves the local one untouched.
  EXPECT_EQ(S_DEPTHALARM_eState(DEPTH_SOURCE_LOCAL_DEPTH), DEPTH_ALARM_CLEARED);

  H_DATABASE_vDeleteEntry(FCC("TALR"));
  Depth(1.0f);  // the state moves on, but no mail is built
  EXPECT_EQ(S_DEPTHALARM_eState(DEPTH_SOURCE_LOCAL_DEPTH), DEPTH_ALARM_ACTIVE);
  EXPECT_TRUE(Take().empty());
}

TEST_F(SonarAlarms, SpeedAlarmAndItsHoldTimes)
{
  const float sp = 5.0f;
  // Reaching the set point exactly is enough to raise the speed alarm.
  S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, 5.0f, sp);
  std::vector<Mail> m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].priority, SPEED_ALARM);
  EXPECT_EQ(m[0].text, "360 Sonar Speed Alarm has been reached.");
  S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, 4.95f, sp);  // inside the band
  m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].cmd, CMD_ID_CLEAR_ALARM);
  EXPECT_EQ(m[0].mailPriority, HIGH_PRIORITY);

  // "Yes": nothing is raised for 10 s even above the set point.
  S_SPEEDALARM_bHandleKeys(nullptr);
  g_nowMs += 9000;
  S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, 9.0f, sp);
  EXPECT_TRUE(Take().empty());
  g_nowMs += 1500;
  S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, 9.0f, sp);
  m = Take();
  ASSERT_EQ(m.size(), 1u);

  // Cancelled: stays cancelled inside the band, re-arms below it.
  m[0].cancel();
  // The same 4.95 that cleared an active alarm above does not re-arm a cancelled one; the speed
  // has to fall below the band, and the re-arming posts no mail.
  S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, 4.95f, sp);
  EXPECT_EQ(S_SPEEDALARM_eState(SPEED_SOURCE_LOCAL_SPEED), SPEED_ALARM_MANUALLY_CANCELLED);
  S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE_LOCAL_SPEED, 4.0f, sp);
  EXPECT_EQ(S_SPEEDALARM_eState(SPEED_SOURCE_LOCAL_SPEED), SPEED_ALARM_CLEARED);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
