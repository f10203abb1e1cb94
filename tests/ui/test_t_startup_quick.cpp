// The start-up task's menu items: the languages each model and mode offer, and the quick
// set-up menu a factory reset opens, listed by the running menu task.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display_fixture.h"
#include "lsvc_fixture.h"
#include "h_database.h"
#include "model.h"
#include "t_menu.h"
#include "t_startup_quick.h"
#include "u_menu.h"
#include "u_wstring.h"
#include "test_wait.h"

// The file's helpers in a namespace of their own: other test files of a batch have their names.
namespace startup_quick_test {
namespace {

void SetU(FOURCHARID id, U32 v, DATA_TYPE type = D_UNKNOWN)
{
  H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

typedef const char* const TEXT[27];
TEXT kNone = {"None", "None", "None", "None", "None", "None", "None", "None", "None",
              "None", "None", "None", "None", "None", "None", "None", "None", "None",
              "None", "None", "None", "None", "None", "None", "None", "None", "None"};

bool s_quickMenuStarted = false;

void StartMenuTask()
{
  if (!s_quickMenuStarted) s_quickMenuStarted = [] {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    SetU(FCC("TKBD"), M_KEYB, D_MAILBOX);
    SetU(FCC("TVUE"), M_VIEW, D_MAILBOX);
    L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU);
    lsvc_test::StartTask(MENUTASK, T_MENU_vMain);
    return test_support::Eventually([] { return H_DATABASE_bFetchU32(FCC("TMNU"), nullptr, nullptr, nullptr) != 0; });
  }();
  ASSERT_TRUE(s_quickMenuStarted);
}

// Every mail sent before it has been handled when it returns.
void Sync() { ASSERT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kNone, kNone, SEMA_MBOX_STARTUP)); }

// The menu task StartMenuTask started ends with the suite, its settings and the mail to the
// mailboxes it was given with it: later suites of the same process start their own.
class StartupQuickMenu : public ::testing::Test {
 protected:
  static void TearDownTestSuite()
  {
    if (!s_quickMenuStarted) return;
    s_quickMenuStarted = false;
    Sync();
    display_test::StopMenuTask();
    for (FOURCHARID id : {FCC("TVUE"), FCC("SLNS")}) H_DATABASE_vDeleteEntry(id);
    for (MBOX box : {M_KEYB, M_VIEW})
      while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
  }
};

// The English titles of the rows of the open menu.
std::vector<std::string> Rows()
{
  DB_TEXT_TABLE t[20];
  const U32 n = T_MENU_u32GetActiveTitles(t, 20);
  std::vector<std::string> rows;
  for (U32 i = 0; i < n; i++) rows.push_back(t[i][LANGUAGE_ENGLISH]);
  return rows;
}

}  // namespace

TEST(StartupLanguages, EachModelAndModeOffersItsOwnList)
{
  H_DATABASE_vInit();
  struct Case {
    U32 slns, model;  // model 0: none registered, the international default
    U32 language;
    bool offered;
  } cases[] = {
      {0, 0, LANGUAGE_GERMAN, true},           {0, 0, LANGUAGE_TURKISH, true},
      {0, 0, LANGUAGE_ENGLISH_UNICODE, true},  {0, 0, LANGUAGE_JAPANESE, false},
      {1, 0, LANGUAGE_JAPANESE, true},         {1, 0, LANGUAGE_ENGLISH, true},
      {1, 0, LANGUAGE_GERMAN, false},          {0, MODEL_DOMESTIC, LANGUAGE_ENGLISH, true},
      {0, MODEL_DOMESTIC, LANGUAGE_SPANISH, true}, {0, MODEL_DOMESTIC, LANGUAGE_GERMAN, false},
      {0, 0, NUMBER_OF_LANGUAGES, false},
  };
  for (const Case& c : cases) {
    SetU(FCC("SLNS"), c.slns);
    SetU(FCC("SMDL"), c.model ? c.model : (U32)MODEL_DEFAULT);
    EXPECT_EQ(T_STARTUP_bIsModelLanguage(c.language) != FALSE, c.offered)
        << "SLNS " << c.slns << " model " << c.model << " language " << c.language;
  }
  const U32* values = nullptr;
  SetU(FCC("SLNS"), 0);
  SetU(FCC("SMDL"), MODEL_DEFAULT);
  EXPECT_EQ(T_STARTUP_u32ModelLanguages(&values), 23u);
  SetU(FCC("SLNS"), 1);
  EXPECT_EQ(T_STARTUP_u32ModelLanguages(&values), 6u);
}

TEST_F(StartupQuickMenu, AFactoryResetOpensTheQuickItemsAndTheIceModeAddsTheClock)
{
  StartMenuTask();
  SetU(FCC("SLNS"), 0);
  T_STARTUP_vRegisterQuickItems(FALSE);
  Sync();
  T_MENU_vActivateQuickMenu();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Language", "Water Type", "Connected Transducer"}));
  U_MENU_vClearMenus();
  Sync();

  T_STARTUP_vRegisterQuickItems(TRUE);
  Sync();
  T_MENU_vActivateQuickMenu();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Language", "Local Time Zone", "Daylight Saving Time", "Water Type",
                                              "Connected Transducer"}));
  U_MENU_vClearMenus();
  Sync();
}

}  // namespace startup_quick_test
