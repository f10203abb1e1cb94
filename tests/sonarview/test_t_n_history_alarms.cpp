// Sonar alarms and notices: the alarm mail the history task's reactions send to the alarm
// task's mailbox, the writes they make, and the accessory selector in the menu mail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "h_memory.h"
#include "sonarview_fixture.h"
#include "t_n_history_alarms.h"
#include "t_n_history_task.h"
#include "u_menu.h"

namespace {

// A copy of what the tests check in an alarm mail. The texts are held as strings because Take
// frees the mail itself before it returns.
struct Mail {
  U32 cmd;
  int priority;
  std::string text, right;
  ALARM_FUNCTION rightAction;
  // Compares only command and priority, so comparing two lists checks which mails came and in what
  // order; texts and the right-key action need checks of their own.
  bool operator==(const Mail& o) const { return cmd == o.cmd && priority == o.priority; }
};

struct Alarms : ::testing::Test {
  void SetUp() override
  {
    sonarview_test::InitOnce();
    T_N_HISTORY_vResetAlarmsForTest();
    for (const char* k : {"YMSE", "YMSS", "YMRR"}) {
      // Deleted and created anew so that each item starts at 7 whatever an earlier case wrote. A 7
      // read back later means the reaction left the item alone.
      H_DATABASE_vDeleteEntry(FOURCC(k[0], k[1], k[2], k[3]));
      H_DATABASE_bUpdateEverythingU32(FOURCC(k[0], k[1], k[2], k[3]), 7, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                      DB_NEVER_STALE);
    }
    // Names M_MENU as the menu task's mailbox, the one Menus reads, so the selector's
    // registrations can be counted.
    H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    // Both results are thrown away: the calls empty the two mailboxes, so a test counts only the
    // mail it causes.
    Take();
    Menus();
  }
  void TearDown() override { H_DATABASE_vDeleteEntry(FCC("TMNU")); }

  // The alarm mail sent since the last call.
  static std::vector<Mail> Take()
  {
    std::vector<Mail> v;
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_ALARM)) {
      Mail m{g->Cmd, 0, "", "", nullptr};
      // A clear mail is read for its priority only; both kinds of set mail, normal and extended,
      // take the other branch.
      if (g->Cmd == CMD_ID_CLEAR_ALARM) {
        m.priority = ((ALARM_CLEAR_MESSAGE*)g)->Priority;
      } else {
        auto* s = (ALARM_SET_MESSAGE*)g;
        m.priority = s->Priority;
        m.text = s->pMessageString ? s->pMessageString : "";
        m.right = s->pRightChoice ? s->pRightChoice : "";
        m.rightAction = s->pFunctionCbRightKeyAction;
        // Checked here for every set mail a test takes: the two tones, and that no left choice,
        // left-key action or cancel function is given.
        EXPECT_EQ(s->InitialToneID, TONE_ALARM_ALERT);
        EXPECT_EQ(s->ReminderToneID, TONE_USE_CUSTOM);
        EXPECT_FALSE(s->pLeftChoice || s->pFunctionCbLeftKeyAction || s->pFunctionAlarmCancel);
      }
      v.push_back(m);
      H_MEMORY_vFree(g);
    }
    return v;
  }
  // Net count of "Virtual Remote" registrations in the menu mail since the last call.
  static int Menus()
  {
    // A registration adds one and a removal takes one away, so both within one interval cancel out
    // to 0. Other menu mail is released uncounted.
    int n = 0;
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM &&
          std::string(((MSG_ADD_MENU_ITEM*)g)->descriptor.pMenuName[0]) == "Virtual Remote")
        n++;
      if (g->Cmd == CMD_ID_UNREGISTER_MENU_ITEM && std::string(((MSG_REMOVE_MENU*)g)->pMenuName[0]) == "Virtual Remote")
        n--;
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return n;
  }
  static U32 Get(const char (&key)[5])
  {
    U32 v = 0;
    H_DATABASE_bFetchU32(FCC(key), &v, nullptr, nullptr);
    return v;
  }
};

// The texts stay empty because the comparison ignores them.
const Mail kSet1{CMD_ID_SET_ALARM, MAINTENANCE_ALARM1, "", "", nullptr};
const Mail kSet2{CMD_ID_SET_EXT_ALARM, MAINTENANCE_ALARM2, "", "", nullptr};

// The steps share the alarm state, so their order matters. The first alarm comes once at 5000 and
// not again for the same count. The second comes at 5750 and repeats at 5751 because nobody has
// acknowledged it; after the acknowledgement before 5752, later counts stay silent.
TEST_F(Alarms, MaintenanceAlarmsFollowTheDeploymentCount)
{
  struct Step {
    U32 count;
    bool acknowledgeBefore;
    std::vector<Mail> expected;
  } steps[] = {
      {4999, false, {}},     {5000, false, {kSet1}}, {5000, false, {}}, {5749, false, {}},
      {5750, false, {kSet2}}, {5751, false, {kSet2}}, {5752, true, {}},  {6000, false, {}},
  };
  for (const Step& s : steps) {
    if (s.acknowledgeBefore) T_N_HISTORY_vMaintenanceWarningAcknowledged();
    T_N_HISTORY_vNoticeItemChanged(FCC("YMSM"), s.count);
    EXPECT_EQ(Take(), s.expected) << s.count;
  }
}

TEST_F(Alarms, MaintenanceTextsAndTheOKChoice)
{
  T_N_HISTORY_vNoticeItemChanged(FCC("YMSM"), 5000);
  std::vector<Mail> m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].text,
            "The RK 360 unit is due for maintenance.  Please refer to your owner's manual for details.");
  EXPECT_TRUE(m[0].right.empty());
  T_N_HISTORY_vNoticeItemChanged(FCC("YMSM"), 5750);
  m = Take();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].right, "OK");
  // The OK callback is what silences the repeat.
  ASSERT_TRUE(m[0].rightAction);
  // Runs the action carried in the mail instead of calling the acknowledge function directly,
  // which shows that the two are connected: 5751 would otherwise raise the alarm again.
  m[0].rightAction();
  T_N_HISTORY_vNoticeItemChanged(FCC("YMSM"), 5751);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Alarms, DeploymentResults)
{
  const Mail setDeploy{CMD_ID_SET_ALARM, DEPLOYMENT_ALARM, "", "", nullptr};
  const Mail clearRetract{CMD_ID_CLEAR_ALARM, RETRACTION_ALARM, "", "", nullptr};
  const Mail setRetract{CMD_ID_SET_ALARM, RETRACTION_ALARM, "", "", nullptr};
  struct Case {
    U32 result;
    std::vector<Mail> expected;
    // Results 1 to 3 set YMSE back to 0. Result 2 also writes 1 to YMSS, result 3 leaves YMSS at
    // 7, and both put YMRR to 0. Result 4 causes no mail and no write, so all three stay at 7.
    U32 ymse, ymss, ymrr;  // after the reaction
  } cases[] = {
      {1, {setDeploy}, 0, 7, 7},
      {2, {clearRetract}, 0, 1, 0},
      {3, {clearRetract, setRetract}, 0, 7, 0},  // cleared first, so it shows anew
      {4, {}, 7, 7, 7},
  };
  for (const Case& c : cases) {
    // Run again for each case, since the items must be back at 7 and the mailboxes empty before
    // the next result.
    SetUp();
    T_N_HISTORY_vNoticeItemChanged(FCC("YMSE"), c.result);
    const std::vector<Mail> got = Take();
    EXPECT_EQ(got, c.expected) << c.result;
    EXPECT_EQ(Get("YMSE"), c.ymse) << c.result;
    EXPECT_EQ(Get("YMSS"), c.ymss) << c.result;
    EXPECT_EQ(Get("YMRR"), c.ymrr) << c.result;
  }
  T_N_HISTORY_vNoticeItemChanged(FCC("YMSE"), 1);
  EXPECT_EQ(Take()[0].text, "360 sonar deployed partially.  Please retract and re-deploy to reach requested depth.");
  // The timers of the history task: the retract timer's expiry and the 5 s deployment message.
  T_N_HISTORY_vRaiseRetractionAlarm();
  T_N_HISTORY_vClearDeploymentAlarm();
  const std::vector<Mail> timers = Take();
  EXPECT_EQ(timers, (std::vector<Mail>{setRetract, {CMD_ID_CLEAR_ALARM, DEPLOYMENT_ALARM, "", "", nullptr}}));
  EXPECT_EQ(timers[0].text, "The 360 unit has not fully retracted. Check for obstructions and retract again.");
}

// The selector is present only while both items are non-zero, and mail is sent only when that
// changes. SOFC at 1 alone does nothing, IPUF at 1 then adds it, and either item going to 0
// removes it. SOFC at 2 counts as present just as 1 does.
TEST_F(Alarms, VirtualRemoteSelectorNeedsBothAccessories)
{
  struct Step {
    const char* key;
    U32 value;
    int selectorChange;
  } steps[] = {
      {"SOFC", 1, 0}, {"SOFC", 1, 0}, {"IPUF", 1, +1}, {"IPUF", 1, 0},  // added once
      {"SOFC", 0, -1}, {"SOFC", 0, 0}, {"SOFC", 2, +1}, {"IPUF", 0, -1}, {"IPUF", 0, 0},
  };
  // The running sum of the changes must stay at 0 or 1: a 2 would mean a second registration, a -1
  // a removal of something not there.
  int present = 0;
  for (const Step& s : steps) {
    T_N_HISTORY_vNoticeItemChanged(FOURCC(s.key[0], s.key[1], s.key[2], s.key[3]), s.value);
    const int change = Menus();
    EXPECT_EQ(change, s.selectorChange) << s.key << "=" << s.value;
    present += change;
    EXPECT_TRUE(present == 0 || present == 1);
  }
}

}  // namespace
