// The date and time screen through its key handler: selection moves, value steps and wraps, the
// "Save Changes?" question, and the clock request that a save journals on the host (the PC's
// clock is never set).
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "u_datetime.h"
#include "test_wait.h"
#include "temp_dir.h"

namespace {
using test_support::TakeSignal;

class DateTime : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    s_root = test_support::MakeTempDir("ornax-udatetime");
    ASSERT_FALSE(s_root.empty());
    HP_SetRoot(s_root.c_str());
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
    H_DATABASE_bUpdateEverythingU32(FCC("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  }
  static void TearDownTestSuite()
  {
    test_support::RemoveTree(s_root);
  }
  void SetUp() override
  {
    U_DATETIME_vDateTimeSetup();
    Drain();
    TakeSignal(SEMA_KEYCLICK_GOOD);
    TakeSignal(SEMA_KEYCLICK_BAD);
  }

  // Every test leaves the screen closed, by the keys a user would press.
  void TearDown() override
  {
    if (U_DATETIME_sControl().bDateTimeChanged) {
      Cur(CURSOR_NORTH);  // off "Save", where EXIT with the question up is refused
      Key(KEY_BIT_EXIT);
      Cur(CURSOR_WEST);
    } else {
      Key(KEY_BIT_EXIT);
    }
    Drain();
  }

  // Closings counted by the layer removals they mail.
  static int Drain()
  {
    int closed = 0;
    for (MBOX m : {M_KEYB, M_VIEW})
      for (RTXCMSG* r = L_MBOX_Receive(m); r; r = L_MBOX_Receive(m)) {
        closed += ((GENERIC_MESSAGE*)r)->Cmd == CMD_ID_UNREGISTER_LAYER;
        H_MEMORY_vDumpMail(r);
      }
    return closed;
  }

  // One key; returns 'g' for a good click, 'b' for a bad one, '-' for none.
  static char Key(U32 key, CURSOR_POSITION dir = CURSOR_ILLEGAL)
  {
    MSG_KEY_CHANGE m = {};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = key;
    m.state = KEY_DOWN;
    m.cursor = dir;
    U_DATETIME_bHandleKeys(&m);
    bool g = TakeSignal(SEMA_KEYCLICK_GOOD), b = TakeSignal(SEMA_KEYCLICK_BAD);
    return g ? 'g' : b ? 'b' : '-';
  }
  static char Cur(CURSOR_POSITION dir) { return Key(KEY_BIT_CURSOR, dir); }

  static std::string Journal()
  {
    std::ifstream in(s_root + "/tmp/host-commands.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  static inline std::string s_root;
};

TEST_F(DateTime, OpensAtTimeWithZerosAndStepsWrap)
{
  EXPECT_EQ(U_DATETIME_sControl().eMenuState, EDIT_TIME);
  U32 v[6];
  U_DATETIME_vValues(v);
  for (U32 x : v) EXPECT_EQ(x, 0u);
  EXPECT_EQ(Cur(CURSOR_NORTH), 'b');  // nothing above "Time"
  EXPECT_EQ(Cur(CURSOR_EAST), 'g');   // hours
  EXPECT_EQ(Cur(CURSOR_SOUTH), 'g');  // 0 down to 23
  U_DATETIME_vValues(v);
  EXPECT_EQ(v[0], 23u);
  EXPECT_EQ(Cur(CURSOR_NORTH), 'g');  // 23 up to 0
  U_DATETIME_vValues(v);
  EXPECT_EQ(v[0], 0u);
  Cur(CURSOR_EAST);
  Cur(CURSOR_EAST);
  EXPECT_EQ(Cur(CURSOR_EAST), 'g');  // seconds on to "Date"
  EXPECT_EQ(U_DATETIME_sControl().eMenuState, EDIT_DATE);
  EXPECT_EQ(Cur(CURSOR_WEST), 'b');
  Cur(CURSOR_EAST);                   // month
  EXPECT_EQ(Cur(CURSOR_SOUTH), 'g');  // from its opening 0 down to 12
  U_DATETIME_vValues(v);
  EXPECT_EQ(v[3], 12u);
  Cur(CURSOR_EAST);                   // day
  Cur(CURSOR_NORTH);                  // 0 up to 1
  U_DATETIME_vValues(v);
  EXPECT_EQ(v[4], 1u);
  EXPECT_EQ(Cur(CURSOR_SOUTH_EAST), 'b');
  EXPECT_EQ(Key(KEY_BIT_MENU), 'b');
}

TEST_F(DateTime, ExitCloseQuestionAndDiscard)
{
  EXPECT_EQ(Key(KEY_BIT_EXIT), '-');  // nothing changed: closes silently
  EXPECT_EQ(Drain(), 1);
  U_DATETIME_vDateTimeSetup();
  Drain();
  Cur(CURSOR_SOUTH);  // "Date"
  Cur(CURSOR_SOUTH);  // "Save"
  EXPECT_EQ(Cur(CURSOR_EAST), 'b');  // nothing to save: stays open
  EXPECT_EQ(Drain(), 0);
  Cur(CURSOR_NORTH);
  Cur(CURSOR_EAST);   // month
  Cur(CURSOR_NORTH);  // changed
  Cur(CURSOR_EAST);
  Cur(CURSOR_EAST);
  Cur(CURSOR_EAST);   // "Save"
  EXPECT_EQ(Key(KEY_BIT_EXIT), 'g');
  EXPECT_TRUE(U_DATETIME_sControl().bConfirm);
  EXPECT_EQ(Key(KEY_BIT_EXIT), 'b');  // the question stays
  EXPECT_EQ(Cur(CURSOR_WEST), 'g');   // "No": closed, nothing saved
  EXPECT_EQ(Drain(), 1);
  EXPECT_FALSE(U_DATETIME_sControl().bConfirm);
  EXPECT_FALSE(U_DATETIME_sControl().bDateTimeChanged);
}

TEST_F(DateTime, SavingNormalisesTheDateAndRecordsTheClockRequest)
{
  // 10:20:30 on 31/02 of a non-leap year: the conversion rolls it into 3 March. Each run takes
  // another year, as a value within an hour of the last one set is not requested again.
  static int s_run = 0;
  int year = 21 + 4 * (s_run++ % 4) + 1;
  auto set = [](int steps) {
    for (int i = 0; i < steps; i++) Cur(CURSOR_NORTH);
  };
  Cur(CURSOR_EAST);
  set(10);
  Cur(CURSOR_EAST);
  set(20);
  Cur(CURSOR_EAST);
  set(30);
  Cur(CURSOR_EAST);  // "Date"
  Cur(CURSOR_EAST);
  set(2);
  Cur(CURSOR_EAST);
  set(31);
  Cur(CURSOR_EAST);
  set(year);
  EXPECT_EQ(Cur(CURSOR_EAST), 'g');  // year on to "Save"
  EXPECT_EQ(Cur(CURSOR_EAST), 'g');  // saves
  EXPECT_EQ(Drain(), 1);
  std::string want = "date -u -s 20" + std::to_string(year) + ".03.03-10:20:30";
  EXPECT_NE(Journal().find(want), std::string::npos) << Journal();
}

}  // namespace
