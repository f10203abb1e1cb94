// The battery task: volts and percentage of raw samples, the filter that powers the unit off,
// the low-battery alarm and the high-voltage warning.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <math.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_battery.h"
#include "u_alarm.h"

namespace {

struct Mail {
  CMD_ID cmd;
  S32 priority;  // alarm number; -1 for other mail
};

// SetUp gives each test a re-initialised database, drained mailboxes and a freshly set-up task.
// The helpers hand mail straight to T_BATTERY_vHandleMail on the test's own thread, so results can
// be read as soon as a helper returns.
class Battery : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    H_DATABASE_vInit();
    // Mail left by an earlier test is discarded first, because the tests count messages.
    Drain(M_ALARM);
    Drain(M_KEYB);
    // The time-out of 3 given here is the one that the published voltage doubles to 6.
    H_DATABASE_bUpdateEverythingU32(FCC("AD05"), 0, P_NORMAL, D_UNKNOWN, nullptr, 3);
    H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    T_BATTERY_vSetup();
  }
  static std::vector<Mail> Drain(MBOX mbox)
  {
    std::vector<Mail> out;
    for (RTXCMSG* m = L_MBOX_Receive(mbox); m; m = L_MBOX_Receive(mbox)) {
      // The command and priority are copied out before the mail is disposed of. Priority is read
      // for the two alarm commands alone, as other mail does not have that layout.
      auto* g = (GENERIC_MESSAGE*)m;
      S32 prio = -1;
      if (g->Cmd == CMD_ID_SET_ALARM) prio = ((ALARM_SET_MESSAGE*)g)->Priority;
      if (g->Cmd == CMD_ID_CLEAR_ALARM) prio = ((ALARM_CLEAR_MESSAGE*)g)->Priority;
      out.push_back({g->Cmd, prio});
      H_MEMORY_vDumpMail(m);
    }
    return out;
  }
  static void Send(FOURCHARID key, DB_DATA_TYPE v, BOOLEAN valid = TRUE)
  {
    MESSAGE_NEW_DATA m = {};
    m.Header.Cmd = CMD_ID_NEW_DATA;
    m.FourCharId = key;
    m.dbValue = v;
    m.bValid = valid;
    T_BATTERY_vHandleMail(&m.Header);
  }
  // A raw sample that gives exactly `volts` (the formula's 0.01 V steps).
  static U32 RawFor(double volts)
  {
    // Rounding matters: a product such as 11.49 * 100 may land just below the whole number, and a
    // plain cast would lose a hundredth.
    const U32 hundredths = (U32)lround(volts * 100);
    // Inverts (raw / 64 * 227 + 7147) / 100, rounding the step up. For 12.2 V: (122000 - 7147 +
    // 226) / 227 = 506, and 506 * 227 + 7147 = 122009, which reads back as 1220 hundredths. One
    // step is 2.27 hundredths, so some voltages cannot be hit: 13.0 comes back as 13.01.
    return ((hundredths * 100 - 7147 + 226) / 227) * 64;
  }
  static void Sample(double volts)
  {
    DB_DATA_TYPE v = {};
    v.u32Val = RawFor(volts);
    Send(FCC("AD05"), v);
  }
  static void SetPoint(F32 f)
  {
    DB_DATA_TYPE v = {};
    v.fVal = f;
    Send(FCC("SLBV"), v);
  }
  static F32 Float(FOURCHARID key)
  {
    // NaN equals nothing, so a fetch that leaves it in place fails whatever value the test
    // expects.
    F32 f = NAN;
    H_DATABASE_bFetchFloat(key, &f, nullptr, nullptr);
    return f;
  }
  static S32 Percent()
  {
    S32 p = -99;
    H_DATABASE_bFetchS32(FCC("IBAT"), &p, nullptr, nullptr);
    return p;
  }
};

TEST_F(Battery, RawSamplesGiveVoltsInHundredthsAndPercentages)
{
  // 31808 / 64 = 497, and 497 * 227 + 7147 = 119966, truncated to 1199 hundredths.
  EXPECT_FLOAT_EQ(T_BATTERY_fVolts(31808), 11.99f);
  EXPECT_FLOAT_EQ(T_BATTERY_fVolts(65535), 23.93f);
  EXPECT_FLOAT_EQ(T_BATTERY_fVolts(2168 << 4), 13.01f);
  struct Case {
    F32 volts;
    S8 percent;
  } cases[] = {{11.00f, 4}, {10.49f, 0}, {10.5f, 0}, {12.36f, 100}, {12.35f, 100}, {11.60f, 10}, {11.70f, 25}, {12.30f, 95}};
  for (const Case& c : cases) EXPECT_EQ(T_BATTERY_s8Percentage(c.volts), c.percent) << c.volts;
  for (double v : {7.0, 11.49, 11.61, 12.2, 18.01, 17.98}) EXPECT_FLOAT_EQ(T_BATTERY_fVolts(RawFor(v)), (F32)v);
}

TEST_F(Battery, SamplePublishesVoltageWithTwiceTheRawTimeOut)
{
  Sample(12.2);
  DB_ATTRIBUTES a = {};
  F32 v = 0;
  ASSERT_TRUE(H_DATABASE_bFetchFloat(FCC("IVLT"), &v, nullptr, &a));
  EXPECT_FLOAT_EQ(v, 12.2f);
  EXPECT_EQ(a.u32TimeOut, 6u);
  EXPECT_EQ(a.DataType, D_VOLTAGE);
  U32 src = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("BVLT"), &src, nullptr, nullptr));
  EXPECT_EQ(src, (U32)FCC("IVLT"));
  EXPECT_TRUE(Drain(M_ALARM).empty());
}

TEST_F(Battery, PercentageFallsAtOnceAndRisesOnlyByThree)
{
  // 50 % is 11.95 V and each 0.01 V above it 1 %; the sums are truncated as formed in floats
  struct Step {
    double volts;
    S32 shown;
  } steps[] = {{11.95, 50}, {11.97, 50}, {11.99, 53}, {11.90, 44}, {11.92, 47},
               {12.38, 100}, {12.35, 100}, {12.29, 93}};
  // The steps share one history, so their order matters: 11.97 V is less than 3 above the shown 50
  // and is held back, 11.90 drops to 44 at once, and 11.92 then gives 47, a rise of exactly 3,
  // which is shown.
  for (const Step& s : steps) {
    Sample(s.volts);
    EXPECT_EQ(Percent(), s.shown) << s.volts;
  }
}

TEST_F(Battery, LowVoltageAlarmRaisedOnceRearmedAboveAndWithdrawnWhenOff)
{
  SetPoint(11.5f);
  Sample(11.49);
  Sample(11.40);
  auto mail = Drain(M_ALARM);
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].cmd, CMD_ID_SET_ALARM);
  EXPECT_EQ(mail[0].priority, LOW_BATTERY_ALARM);
  Sample(11.61);  // re-armed, not withdrawn
  EXPECT_TRUE(Drain(M_ALARM).empty());
  Sample(11.49);
  EXPECT_EQ(Drain(M_ALARM).size(), 1u);
  // Moving the set point withdraws the alarm by itself; no new sample is needed.
  SetPoint(8.0f);
  mail = Drain(M_ALARM);
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].cmd, CMD_ID_CLEAR_ALARM);
  Sample(7.0);  // off: no alarm however low
  for (const Mail& m : Drain(M_ALARM)) EXPECT_NE(m.priority, LOW_BATTERY_ALARM);
}

TEST_F(Battery, HighInputVoltageWarningFollowsEighteenVolts)
{
  // 18.01 and 17.98 V are neighbouring raw steps on either side of the limit. The 18.5 V sample
  // between them must not repeat the warning.
  Sample(18.01);
  Sample(18.5);
  Sample(17.98);
  auto mail = Drain(M_ALARM);
  ASSERT_EQ(mail.size(), 2u);
  EXPECT_EQ(mail[0].cmd, CMD_ID_SET_ALARM);
  EXPECT_EQ(mail[0].priority, VOLTAGE_HIGH_WARNING);
  EXPECT_EQ(mail[1].cmd, CMD_ID_CLEAR_ALARM);
  EXPECT_EQ(mail[1].priority, VOLTAGE_HIGH_WARNING);
}

TEST_F(Battery, SteadySevenVoltsPowersOffAtTheTwentyThirdSampleOnly)
{
  for (int i = 1; i <= 22; ++i) {
    Sample(7.0);
    ASSERT_TRUE(Drain(M_KEYB).empty()) << i;
  }
  Sample(7.0);
  auto mail = Drain(M_KEYB);
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].cmd, CMD_ID_SHUTDOWN);
  EXPECT_FLOAT_EQ(Float(FCC("IVLT")), 7.0f);  // that sample is still published
  Sample(12.2);  // after the request the task handles nothing more
  EXPECT_FLOAT_EQ(Float(FCC("IVLT")), 7.0f);
  EXPECT_TRUE(Drain(M_KEYB).empty());
}

TEST_F(Battery, LostSampleChangesNothing)
{
  Sample(12.2);
  DB_DATA_TYPE v = {};
  // Taken as a real sample, 0 would publish 7147 / 100 = 71 hundredths, or 0.71 V.
  v.u32Val = 0;
  Send(FCC("AD05"), v, FALSE);
  EXPECT_FLOAT_EQ(Float(FCC("IVLT")), 12.2f);
  EXPECT_TRUE(Drain(M_KEYB).empty());
}

}  // namespace

TEST_F(Battery, VoltageIsPublishedWithNoAlarmTaskAndAlarmsReachOneThatStartsLater)
{
  H_DATABASE_vDeleteEntry(FCC("TALR"));
  // Set-up runs on its own thread so that a wait for the missing alarm task shows up as a time-out
  // instead of hanging the test.
  auto setup = std::async(std::launch::async, [] { T_BATTERY_vSetup(); });
  const bool returned = setup.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  // Publishing the mailbox releases a waiting set-up. Without it the failed assertion below would
  // leave the test, and the future's destructor would block until the thread ended.
  if (!returned) H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  ASSERT_TRUE(returned) << "set-up waits for the alarm task";
  Sample(13.0);
  // The tolerance is needed because 13.0 V falls between two raw steps and reads 13.01.
  EXPECT_NEAR(Float(FCC("IVLT")), 13.0f, 0.02f);
  H_DATABASE_bUpdateEverythingU32(FCC("TALR"), M_ALARM, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  Sample(18.01);  // the high input voltage warning
  Sample(18.5);
  EXPECT_FALSE(Drain(M_ALARM).empty());
}
