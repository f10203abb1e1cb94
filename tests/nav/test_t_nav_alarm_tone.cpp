// The off-course alarm heard: the navigation alarm's mail reaches the alarm task (in its own
// thread, at its mailbox under 'TALR'), which asks the tone task for the alarm's first tone; the
// tone task, stepped in the test's thread, puts it in the buzzer journal as 150 ms of tone, a
// 50 ms pause and 400 ms of tone.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "hp_devices.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_alarm.h"
#include "t_nav_alarm.h"
#include "t_startup.h"
#include "t_tone.h"
#include "test_wait.h"
#include "temp_dir.h"

namespace {

using test_support::Eventually;

struct Tone {
  unsigned hz;
  TICKS on, off;  // the tone, then the silence until the next or the end
};

std::vector<unsigned> Journal()
{
  std::ifstream in(HP_Path("/dev/buzzer0"));
  std::vector<unsigned> hz;
  long long ms;
  unsigned f;
  while (in >> ms >> f) hz.push_back(f);
  return hz;
}

class NavAlarmTone : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    s_root = test_support::MakeTempDir("ornax-navtone");
    ASSERT_FALSE(s_root.empty());
    HP_SetRoot(s_root.c_str());
    HP_DEVICES_vCreateDefaults(s_root.c_str());
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    L_MBOX_DefineSema(M_ALARM, SEMA_MBOX_ALARM);
    // the tone task's mailbox is the test's; the keyboard, view and menu mail is left unread
    const std::pair<FOURCHARID, MBOX> boxes[] = {{FCC("TTON"), M_TONE}, {FCC("TKBD"), M_KEYB}, {FCC("TVUE"), M_VIEW},
                                                 {FCC("TMNU"), M_MENU}};
    for (const auto& [key, box] : boxes)
      H_DATABASE_bUpdateEverythingU32(key, (U32)box, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateValueU32(FCC("CCST"), STATE_NORMAL_RUN, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STMD"), TONE_MODE_ALL, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("STON"), 2, P_NORMAL);
    T_TONE_vSetup();
    ASSERT_EQ(lsvc_test::StartTask(ALARMTASK, T_ALARM_vMain), 0);
    ASSERT_TRUE(Eventually([] { return H_DATABASE_bFetchU32(FCC("TALR"), nullptr, nullptr, nullptr); }));
  }
  static void TearDownTestSuite()
  {
    // The alarm task would take the alarm mail that later suites of this process read.
    EXPECT_TRUE(lsvc_test::EndTask(ALARMTASK, SEMA_MBOX_ALARM));
    while (RTXCMSG* m = L_MBOX_Receive(M_ALARM)) H_MEMORY_vDumpMail(m);
    H_DATABASE_vDeleteEntry(FCC("TALR"));
    test_support::RemoveTree(s_root);
  }

  // Returns once the alarm task has handled every mail sent before.
  static void Barrier()
  {
    GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
    m->Cmd = CMD_ID_USER_TEST;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_ALARM, &m->msghdr, NORMAL_PRIORITY, SEMA_USER_TEST, 5000), 0);
    H_MEMORY_vFree(m);
  }

  // The tone task takes its mail and is stepped through the pattern; the tones it armed.
  static std::vector<Tone> Play()
  {
    T_TONE_vHandleEvent(SEMA_MBOX_TONE);
    std::vector<Tone> tones;
    for (int guard = 0; guard < 100; guard++) {
      SEMA sema = 0;
      const TICKS t = T_TONE_ticksArmed(&sema);
      if (sema == 0) break;
      if (sema == SEMA_TIMER_TONE1) tones.push_back({0, t, 0});
      else if (!tones.empty()) tones.back().off += t;
      T_TONE_vHandleEvent(sema);
    }
    const std::vector<unsigned> hz = Journal();
    for (size_t i = 0; i < tones.size() && 2 * i < hz.size(); i++) tones[i].hz = hz[2 * i];
    return tones;
  }

  static inline std::string s_root;
};

TEST_F(NavAlarmTone, OffCourseSoundsItsTwoPulsesInTheBuzzerJournal)
{
  T_NAV_ALARM_vInit();
  truncate(HP_Path("/dev/buzzer0").c_str(), 0);
  for (int i = 0; i < 5; i++) T_NAV_vUpdateAlarms(TRUE, FALSE, FALSE, FALSE, nullptr);
  Barrier();
  const std::vector<Tone> tones = Play();
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_EQ(tones[0].on, 150u);
  EXPECT_EQ(tones[0].off, 50u);
  EXPECT_EQ(tones[1].on, 400u);
  const std::vector<unsigned> hz = Journal();
  ASSERT_EQ(hz.size(), 4u) << "each tone and its silencing";
  EXPECT_NE(hz[0], 0u);
  EXPECT_EQ(hz[1], 0u);
  EXPECT_EQ(hz[2], hz[0]) << "one pitch";
  EXPECT_EQ(hz[3], 0u);
  T_NAV_vUpdateAlarms(FALSE, FALSE, FALSE, FALSE, nullptr);
  Barrier();
  EXPECT_EQ(T_ALARM_u32ActiveAlarms(), 0u) << "the condition gone, the alarm cleared";
}

}  // namespace
