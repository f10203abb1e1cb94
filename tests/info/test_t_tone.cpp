// The tone task, stepped in the test's thread: each wake-up the task's timer would give is
// handed to it in turn, so what the buzzer journal shows (pitches) and the times the task armed
// (tone and silence lengths) are checked exactly, without waiting for them.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_devices.h"
#include "hp_path.h"
#include "l_options.h"
#include "t_tone.h"
#include "temp_dir.h"

namespace {

struct Step {
  unsigned hz;
  TICKS on;
  TICKS off;  // silence until the next tone or the end
  bool operator==(const Step& o) const { return hz == o.hz && on == o.on && off == o.off; }
};

std::ostream& operator<<(std::ostream& os, const Step& s) { return os << "{" << s.hz << "," << s.on << "," << s.off << "}"; }

std::vector<unsigned> Journal()
{
  std::ifstream in(HP_Path("/dev/buzzer0"));
  std::vector<unsigned> hz;
  long long ms;
  unsigned f;
  while (in >> ms >> f) hz.push_back(f);
  return hz;
}

class ToneTask : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    s_root = test_support::MakeTempDir("ornax-ttone");
    ASSERT_FALSE(s_root.empty());
    HP_SetRoot(s_root.c_str());
    HP_DEVICES_vCreateDefaults(s_root.c_str());
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    T_TONE_vSetup();
  }
  static void TearDownTestSuite()
  {
    std::string cmd = "rm -rf '" + s_root + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }
  void SetUp() override
  {
    opt_notone = FALSE;
    Finish();
    SetU32(FCC("STMD"), TONE_MODE_ALL);
    SetU32(FCC("STON"), 2);
    H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), TRUE, P_NORMAL);
    Mail();
    Finish();
    truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  }

  static void SetU32(FOURCHARID id, U32 v) { H_DATABASE_bUpdateValueU32(id, v, P_NORMAL); }
  // A change notification as the database mails it.
  static void NewData(FOURCHARID id, U32 v)
  {
    MESSAGE_NEW_DATA* m = (MESSAGE_NEW_DATA*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->Header.Cmd = CMD_ID_NEW_DATA;
    m->FourCharId = id;
    m->dbValue.u32Val = v;
    m->bValid = TRUE;
    ASSERT_EQ(L_MBOX_Send(M_TONE, &m->Header.msghdr, NORMAL_PRIORITY, 0), 0);
  }
  static void Mail() { T_TONE_vHandleEvent(SEMA_MBOX_TONE); }

  static void Play(TONE_SEQUENCE id, const TONE_BURST* custom, BOOLEAN alarm)
  {
    MSG_PLAY_TONE* m = (MSG_PLAY_TONE*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->header.Cmd = CMD_ID_PLAY_TONE;
    m->StandardToneID = id;
    m->pCustomTone = custom;
    m->bAlarmTone = alarm;
    ASSERT_EQ(L_MBOX_Send(M_TONE, &m->header.msghdr, NORMAL_PRIORITY, 0), 0);
    Mail();
  }

  // Steps the pulse timer to the end of the pattern; returns the tones with their lengths.
  static std::vector<Step> Finish()
  {
    std::vector<Step> steps;
    for (int guard = 0; guard < 1000; guard++) {
      SEMA sema = 0;
      TICKS t = T_TONE_ticksArmed(&sema);
      if (sema == 0) break;
      if (sema == SEMA_TIMER_TONE1)
        steps.push_back({0, t, 0});
      else if (!steps.empty())
        steps.back().off += t;
      T_TONE_vHandleEvent(sema);
    }
    std::vector<unsigned> hz = Journal();
    // Every tone is a pitch line followed by the silencing line.
    for (size_t i = 0; i < steps.size() && 2 * i < hz.size(); i++) steps[i].hz = hz[2 * i];
    return steps;
  }

  static inline std::string s_root;
};

TEST_F(ToneTask, StandardPatternsAtTheMediumPitch)
{
  struct Case {
    TONE_SEQUENCE id;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {TONE_TEST, {{1575, 100, 1}, {650, 200, 100}, {2500, 100, 1001}, {1575, 100, 1}, {650, 200, 100}, {2500, 100, 1}}},
      {TONE_START, {{1000, 50, 1}}},
      {TONE_KEYCLICK_GOOD, {{1010, 70, 1}}},
      {TONE_KEYCLICK_BAD, {{1010, 70, 1}, {990, 110, 1}}},
      {TONE_LARGE_FISH, {{2090, 40, 20}, {2090, 40, 20}, {2090, 40, 20}, {2090, 40, 20}}},
      {TONE_MEDIUM_FISH, {{1390, 40, 20}, {1390, 40, 20}}},
      {TONE_SMALL_FISH, {{1390, 40, 20}, {1390, 40, 20}}},
      {TONE_GENERAL_ALERT, {{2070, 150, 50}, {2070, 150, 50}, {2070, 150, 50}}},
      {TONE_ALARM_ALERT, {{2070, 150, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    truncate(HP_Path("/dev/buzzer0").c_str(), 0);
    Play(c.id, nullptr, TRUE);
    EXPECT_EQ(Finish(), c.steps);
    EXPECT_EQ(Journal().size(), 2 * c.steps.size());
  }
}

TEST_F(ToneTask, PitchSettingPicksTheFrequencyAndIsClamped)
{
  SetU32(FCC("STON"), 1);  // a new pitch plays the test tone
  Mail();
  std::vector<Step> high = Finish();
  ASSERT_EQ(high.size(), 6u);
  EXPECT_EQ(high[0].hz, 2575u);
  EXPECT_EQ(high[2].hz, 3500u);

  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  SetU32(FCC("STON"), 5);  // stored as 3, which comes back as a change
  Mail();
  U32 v = 0;
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("STON"), &v, nullptr, nullptr));
  EXPECT_EQ(v, 3u);
  Mail();
  std::vector<Step> low = Finish();
  ASSERT_EQ(low.size(), 6u);
  EXPECT_EQ(low[0].hz, 875u);
  EXPECT_EQ(low[1].hz, 250u);

  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  SetU32(FCC("STON"), 0);
  Mail();
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("STON"), &v, nullptr, nullptr));
  EXPECT_EQ(v, 1u);
  Mail();
  EXPECT_EQ(Finish().size(), 6u);

  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  NewData(FCC("STON"), 1);  // the same pitch again: silent
  Mail();
  EXPECT_FALSE(T_TONE_bPlaying());
  EXPECT_TRUE(Journal().empty());
}

TEST_F(ToneTask, SoundModesGateRequestsClicksAndFish)
{
  SetU32(FCC("STMD"), TONE_MODE_ALARMS_ONLY);
  Mail();
  Play(TONE_GENERAL_ALERT, nullptr, FALSE);  // not an alarm: dropped
  EXPECT_FALSE(T_TONE_bPlaying());
  T_TONE_vHandleEvent(SEMA_KEYCLICK_GOOD);
  EXPECT_FALSE(T_TONE_bPlaying());
  T_TONE_vHandleEvent(SEMA_FISH_ALARM_SMALL);
  EXPECT_EQ(Finish().size(), 2u);
  Play(TONE_ALARM_ALERT, nullptr, TRUE);
  EXPECT_EQ(Finish().size(), 1u);

  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  SetU32(FCC("STMD"), TONE_MODE_SILENT);
  Mail();
  Play(TONE_ALARM_ALERT, nullptr, TRUE);
  T_TONE_vHandleEvent(SEMA_FISH_ALARM_LARGE);
  T_TONE_vHandleEvent(SEMA_KEYCLICK_BAD);
  EXPECT_FALSE(T_TONE_bPlaying());
  SetU32(FCC("STON"), 3);  // settings are still taken, but the test tone stays silent
  Mail();
  EXPECT_FALSE(T_TONE_bPlaying());
  EXPECT_TRUE(Journal().empty());

  SetU32(FCC("STMD"), TONE_MODE_ALL);
  Mail();
  H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), FALSE, P_NORMAL);
  Mail();
  T_TONE_vHandleEvent(SEMA_KEYCLICK_GOOD);
  EXPECT_FALSE(T_TONE_bPlaying());
}

TEST_F(ToneTask, ClicksNeverInterruptAndAlarmsCutClicksShort)
{
  Play(TONE_ALARM_ALERT, nullptr, TRUE);
  T_TONE_vHandleEvent(SEMA_KEYCLICK_GOOD);  // dropped, not queued
  EXPECT_EQ(Finish(), (std::vector<Step>{{2070, 150, 50}}));

  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  T_TONE_vHandleEvent(SEMA_KEYCLICK_BAD);
  Play(TONE_ALARM_ALERT, nullptr, TRUE);  // replaces the click at once
  Finish();
  EXPECT_EQ(Journal(), (std::vector<unsigned>{1010, 2070, 0}));

  // a refusal right after an accepted key (a menu that closes, then its action refused): the
  // rejected click finds the accepted one playing and is dropped
  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  T_TONE_vHandleEvent(SEMA_KEYCLICK_GOOD);
  T_TONE_vHandleEvent(SEMA_KEYCLICK_BAD);
  EXPECT_EQ(Finish(), (std::vector<Step>{{1010, 70, 1}}));
}

TEST_F(ToneTask, CustomPatternsAndTheEmptyRequest)
{
  TONE_BURST custom = {};
  custom.u32NumPulses = 1;
  custom.s32RepeatCount = 1;
  custom.tone[0] = {{3000, 2000, 1000}, 400, 1500};
  Play(TONE_USE_CUSTOM, &custom, TRUE);
  EXPECT_EQ(Finish(), (std::vector<Step>{{2000, 400, 1500}}));

  // Malformed custom patterns: more pulses than it holds, no repeats.
  TONE_BURST bad = custom;
  bad.u32NumPulses = 99;
  bad.s32RepeatCount = 0;
  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  Play((TONE_SEQUENCE)42, &bad, TRUE);
  EXPECT_EQ(Finish().size(), 5u);

  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  Play(TONE_GENERAL_ALERT, nullptr, TRUE);
  Play(TONE_USE_CUSTOM, nullptr, TRUE);  // names no pattern: silence
  EXPECT_FALSE(T_TONE_bPlaying());
  EXPECT_EQ(Journal(), (std::vector<unsigned>{2070, 0}));
}

TEST_F(ToneTask, NotoneKeepsTheBuzzerClosedButTheTimingRuns)
{
  opt_notone = TRUE;
  Play(TONE_KEYCLICK_BAD, nullptr, TRUE);
  std::vector<Step> steps = Finish();
  EXPECT_EQ(steps.size(), 2u);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(ToneTask, IceModeSetsAlarmsOnlyAndSavesTheSettings)
{
  L_SEMA_SetPending(SEMA_NVRAM_UPDATE);
  H_DATABASE_bUpdateValueBoolean(FCC("SICE"), TRUE, P_NORMAL);
  Mail();
  U32 mode = 99;
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("STMD"), &mode, nullptr, nullptr));
  EXPECT_EQ(mode, (U32)TONE_MODE_ALARMS_ONLY);
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_NVRAM_UPDATE), -lsSEMA_DONE);
  Mail();
  H_DATABASE_bUpdateValueBoolean(FCC("SICE"), FALSE, P_NORMAL);
  Mail();
  ASSERT_TRUE(H_DATABASE_bFetchU32(FCC("STMD"), &mode, nullptr, nullptr));
  EXPECT_EQ(mode, (U32)TONE_MODE_ALL);
}

TEST(ToneLength, StandardAndCustomPatterns)
{
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_TEST, nullptr), 3000u);
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_ALARM_ALERT, nullptr), 200u);
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_KEYCLICK_BAD, nullptr), 190u);
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_LARGE_FISH, nullptr), 240u);
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_GENERAL_ALERT, nullptr), 600u);
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_USE_CUSTOM, nullptr), 0u);
  TONE_BURST custom = {};
  custom.u32NumPulses = 1;
  custom.s32RepeatCount = 1;
  custom.tone[0] = {{1, 1, 1}, 400, 1500};
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_USE_CUSTOM, &custom), 1900u);
  EXPECT_EQ(T_TONE_u32CalculateToneLength(TONE_TEST, &custom), 3000u);  // a standard id wins
}

}  // namespace
