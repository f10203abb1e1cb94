// The keyboard task as other tasks meet it: registrations by mail, raw key events into the
// keypad FIFO, and MSG_KEY_CHANGE mail, click and long-press semaphores coming out. The keypad
// clock is the test's, so repeat and long-press times are stepped, not waited for.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "keypad_fifo.h"
#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_keyboard.h"
#include "h_memory.h"
#include "t_keyboard.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_wstring.h"
#include "test_wait.h"

using namespace keypad_test;

namespace {
using test_support::Eventually;

const MBOX kMenuOwner = M_MENU;
const MBOX kDialogOwner = M_ALARM;

void Settle();
void MailSettle();
void Drain(MBOX mbox);

bool s_keyboardStarted = false;

void Start()
{
  if (!s_keyboardStarted) s_keyboardStarted = [] {
    Keypad();
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    // Registrations an earlier suite's tasks mailed to the keyboard stand-in are not this task's.
    Drain(M_KEYB);
    L_MBOX_DefineSema(M_KEYB, SEMA_MBOX_KEYB);
    lsvc_test::StartTask(KBDTASK, T_KEYBOARD_vMain);
    Eventually([] { return H_DATABASE_bFetchU32(FCC("TKBD"), nullptr, nullptr, nullptr) != FALSE; });
    // A key the task's poll reads back shows the reader thread and the polling are up (the
    // program must not end while they start); the task has seen its release before any test
    // presses it again.
    Keypad().Key(kSlotCode[S_MARK], false);
    Keypad().Key(kSlotCode[S_ZOOM_IN], true);
    bool up = WaitSlot(S_ZOOM_IN, true) && Eventually([] { return H_KEYBOARD_bIsDown(HKEY_ZOOM_IN) != FALSE; });
    Keypad().Key(kSlotCode[S_ZOOM_IN], false);
    return up && WaitSlot(S_ZOOM_IN, false) && Eventually([] { return H_KEYBOARD_bIsDown(HKEY_ZOOM_IN) == FALSE; });
  }();
  EXPECT_TRUE(s_keyboardStarted);
}

// The task Start started ends with the suite, and the owners' mail with it: later suites of the
// same process start their own. Each case takes its owners' mailbox keys and the mail it left
// unread (late repeats, the reset messages) away with it: the next case reads only its own.
class TKeyboard : public ::testing::Test {
 protected:
  // The owners' mailboxes stand for other tasks': mail an earlier suite left there is not this case's.
  void SetUp() override
  {
    for (MBOX box : {kMenuOwner, kDialogOwner}) Drain(box);
  }
  void TearDown() override
  {
    if (!s_keyboardStarted) return;
    MailSettle();
    Settle();
    for (FOURCHARID id : {FCC("TMNU"), FCC("TALR")}) H_DATABASE_vDeleteEntry(id);
    for (MBOX box : {kMenuOwner, kDialogOwner}) Drain(box);
  }
  static void TearDownTestSuite()
  {
    if (!s_keyboardStarted) return;
    s_keyboardStarted = false;
    display_test::StopTasks({{KBDTASK, M_KEYB, SEMA_MBOX_KEYB, FCC("TKBD")}});
    for (MBOX box : {kMenuOwner, kDialogOwner})
      while (RTXCMSG* m = L_MBOX_Receive(box)) H_MEMORY_vDumpMail(m);
  }
};

// Long enough for the keyboard task to poll a few times (every 25 ms), also on a loaded machine.
void Settle() { L_CLOCK_Sleep(100); }
// The task polls the keys only between mails: once it has taken the last one, it acts on it
// ahead of any key written after.
void MailSettle() { EXPECT_TRUE(Eventually([] { return L_MBOX_u32Pending(M_KEYB) == 0; })); }

void Register(MBOX mbox, U32 keys, KEY_STATE state, KEY_USAGE usage, BOOLEAN repeat = FALSE, BOOLEAN accelerate = FALSE,
              CURSOR_MODE mode = NOT_CURSOR_KEY)
{
  ASSERT_TRUE(U_KEYBOARD_bRegisterKeys(mbox, keys, state, repeat, accelerate, mode, usage));
  MailSettle();
}

void Unregister(MBOX mbox, U32 keys)
{
  ASSERT_TRUE(U_KEYBOARD_bUnregisterKeys(mbox, keys));
  MailSettle();
}

// The next mail of a mailbox, freed; Cmd CMD_ID_INVALID_ID when none came in time.
MSG_KEY_CHANGE Next(MBOX mbox, TICKS wait = 3000)
{
  MSG_KEY_CHANGE out = {};
  RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(mbox, wait);
  if (!mail) return out;
  if (((GENERIC_MESSAGE*)mail)->Cmd == CMD_ID_KEY_CHANGE)
    out = *(MSG_KEY_CHANGE*)mail;
  else
    out.header.Cmd = ((GENERIC_MESSAGE*)mail)->Cmd;
  H_MEMORY_vDumpMail(mail);
  return out;
}

bool Nothing(MBOX mbox) { return Next(mbox, 50).header.Cmd == CMD_ID_INVALID_ID; }

void Drain(MBOX mbox)
{
  while (RTXCMSG* mail = L_MBOX_Receive(mbox)) H_MEMORY_vDumpMail(mail);
}

void ExpectKey(MBOX mbox, U32 key, KEY_STATE state, U32 count = 0)
{
  MSG_KEY_CHANGE m = Next(mbox);
  ASSERT_EQ(m.header.Cmd, CMD_ID_KEY_CHANGE) << "no key mail for mailbox " << mbox;
  EXPECT_EQ(m.key, key);
  EXPECT_EQ(m.state, state);
  EXPECT_EQ(m.count, count);
  EXPECT_EQ(m.flag, 0u);
  EXPECT_EQ(m.header.msghdr.MsgPriority, EXTREMELY_HIGH_PRIORITY);
}

void Clear(SEMA sema) { L_SEMA_SetPending(sema); }
bool Signalled(SEMA sema, TICKS wait = 500) { return L_SEMA_WaitTicks(sema, wait) == 0; }

std::string ShutdownText()
{
  char buf[SHUTDOWN_MESSAGE_BUFFER_SIZE];
  if (!T_KEYBOARD_bGetShutdownMessage(buf)) return "";
  return buf;
}

// Waits until the keyboard task's poll has seen a key slot in the state wanted (the direction
// slots, which the task folds into one cursor, only get time for a few polls).
void Polled(int slot, bool down)
{
  static const HKEY_ID key[S_NORTH] = {HKEY_POWER, HKEY_MENU, HKEY_EXIT, HKEY_VIEW, HKEY_ZOOM_IN,
                                       HKEY_ZOOM_OUT, HKEY_MARK, HKEY_GOTO, HKEY_INFO};
  if (slot < S_NORTH) {
    EXPECT_TRUE(Eventually([&] { return (H_KEYBOARD_bIsDown(key[slot]) != FALSE) == down; })) << "slot " << slot;
  }
  // Two polls of the task after the change: the first may have begun before it.
  const U32 seen = T_KEYBOARD_u32Polls();
  EXPECT_TRUE(Eventually([&] { return T_KEYBOARD_u32Polls() - seen >= 2; })) << "the keyboard task stopped polling";
}

// Releases a key and lets a poll see it, so that a press after it is a new press.
void Up(int slot)
{
  Release(slot);
  Polled(slot, false);
}

// The release is polled before anything else happens: a direction key pressed in the same
// poll as another is released would be a change of direction, not a new press.
void Tap(int slot)
{
  Press(slot);
  Polled(slot, true);
  Release(slot);
  Polled(slot, false);
}

}  // namespace

TEST_F(TKeyboard, HigherUsageGetsTheKeyWhateverTheOrderOfArrival)
{
  Start();
  for (bool dialogFirst : {false, true}) {
    if (dialogFirst) Register(kDialogOwner, KEY_BIT_MENU, KEY_CHANGE, REGISTER_DIALOG_BOX);
    Register(kMenuOwner, KEY_BIT_MENU, KEY_CHANGE, REGISTER_MENU);
    if (!dialogFirst) Register(kDialogOwner, KEY_BIT_MENU, KEY_CHANGE, REGISTER_DIALOG_BOX);
    Tap(S_MENU);
    ExpectKey(kDialogOwner, KEY_BIT_MENU, KEY_DOWN);
    ExpectKey(kDialogOwner, KEY_BIT_MENU, KEY_UP);
    EXPECT_TRUE(Nothing(kMenuOwner));
    // The lower registration stayed in place and gets the key back.
    Unregister(kDialogOwner, KEY_BIT_MENU);
    Tap(S_MENU);
    ExpectKey(kMenuOwner, KEY_BIT_MENU, KEY_DOWN);
    ExpectKey(kMenuOwner, KEY_BIT_MENU, KEY_UP);
    EXPECT_TRUE(Nothing(kDialogOwner));
    Unregister(kMenuOwner, KEY_BIT_MENU);
  }
}

TEST_F(TKeyboard, NewestOfEqualUsageWinsAndTheOlderGetsItsRepeatBack)
{
  Start();
  Register(kMenuOwner, KEY_BIT_ZOOM_IN, KEY_DOWN, REGISTER_VIEW, TRUE, TRUE);
  Register(kDialogOwner, KEY_BIT_ZOOM_IN, KEY_DOWN, REGISTER_VIEW);
  Press(S_ZOOM_IN);
  ExpectKey(kDialogOwner, KEY_BIT_ZOOM_IN, KEY_DOWN, 0);
  Advance(1000);
  EXPECT_TRUE(Nothing(kDialogOwner)) << "the newer registration does not repeat";
  Up(S_ZOOM_IN);
  EXPECT_TRUE(Nothing(kDialogOwner)) << "a KEY_DOWN registration gets no release";

  Unregister(kDialogOwner, KEY_BIT_ZOOM_IN);
  Press(S_ZOOM_IN);
  ExpectKey(kMenuOwner, KEY_BIT_ZOOM_IN, KEY_DOWN, 1);
  Advance(500);
  ExpectKey(kMenuOwner, KEY_BIT_ZOOM_IN, KEY_DOWN, 2);
  Advance(125);
  ExpectKey(kMenuOwner, KEY_BIT_ZOOM_IN, KEY_DOWN, 3);
  Up(S_ZOOM_IN);
  EXPECT_TRUE(Nothing(kMenuOwner));
  EXPECT_TRUE(Nothing(kDialogOwner));
  Unregister(kMenuOwner, KEY_BIT_ZOOM_IN);
}

// A press belongs to the mailbox that held the key when it went down. A box over the menu that
// takes the press and lets the key go while it is still held (an acknowledged alarm) passes
// neither the repeats nor the release to the menu; the menu has the key from its next press. A
// mailbox that registers the key again during the press keeps it.
TEST_F(TKeyboard, TheRestOfAPressStaysWithTheMailboxThatTookItsDown)
{
  Start();
  Register(kMenuOwner, KEY_BIT_CURSOR, KEY_CHANGE, REGISTER_MENU, TRUE, TRUE, CURSOR_4);
  Register(kDialogOwner, KEY_BIT_CURSOR, KEY_DOWN, REGISTER_ALARM, FALSE, FALSE, CURSOR_8);
  Press(S_EAST);
  ExpectKey(kDialogOwner, KEY_BIT_CURSOR, KEY_DOWN, 0);
  Unregister(kDialogOwner, KEY_BIT_CURSOR);
  Advance(1000);
  Settle();
  Up(S_EAST);
  EXPECT_TRUE(Nothing(kMenuOwner)) << "a repeat or the release of the box's press reached the menu";
  EXPECT_TRUE(Nothing(kDialogOwner));
  Press(S_EAST);
  ExpectKey(kMenuOwner, KEY_BIT_CURSOR, KEY_DOWN, 1);
  // The menu takes the key again for itself while it is held: its press goes on.
  Register(kMenuOwner, KEY_BIT_CURSOR, KEY_CHANGE, REGISTER_MENU, TRUE, TRUE, CURSOR_4);
  Advance(500);
  const MSG_KEY_CHANGE repeat = Next(kMenuOwner);
  EXPECT_EQ(repeat.header.Cmd, CMD_ID_KEY_CHANGE);
  EXPECT_EQ(repeat.state, KEY_DOWN) << "a repeat";
  Up(S_EAST);
  Drain(kMenuOwner);  // any further repeat
  Tap(S_EAST);
  ExpectKey(kMenuOwner, KEY_BIT_CURSOR, KEY_DOWN, 1);
  ExpectKey(kMenuOwner, KEY_BIT_CURSOR, KEY_UP, 1);
  Unregister(kMenuOwner, KEY_BIT_CURSOR);
  Unregister(kMenuOwner, KEY_BIT_CURSOR);
  Drain(kMenuOwner);
}

TEST_F(TKeyboard, OneUnregistrationTakesOffOnlyTheNewestOfTwoFromOneMailbox)
{
  Start();
  Register(kMenuOwner, KEY_BIT_VIEW, KEY_CHANGE, REGISTER_VIEW);
  Register(kMenuOwner, KEY_BIT_VIEW, KEY_UP, REGISTER_VIEW);
  Press(S_VIEW);
  EXPECT_TRUE(Nothing(kMenuOwner)) << "a KEY_UP registration gets no press";
  Up(S_VIEW);
  ExpectKey(kMenuOwner, KEY_BIT_VIEW, KEY_UP);
  Unregister(kMenuOwner, KEY_BIT_VIEW);
  Tap(S_VIEW);
  ExpectKey(kMenuOwner, KEY_BIT_VIEW, KEY_DOWN);
  ExpectKey(kMenuOwner, KEY_BIT_VIEW, KEY_UP);
  Unregister(kMenuOwner, KEY_BIT_VIEW);
  Unregister(kMenuOwner, KEY_BIT_VIEW);  // nothing left to take off
  Clear(SEMA_KEYCLICK_BAD);
  Press(S_VIEW);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  Up(S_VIEW);
}

TEST_F(TKeyboard, PowerIsTakenOnlyAsTheSoleBitAndBitsAboveInfoAreIgnored)
{
  Start();
  Register(kMenuOwner, KEY_BIT_POWER | KEY_BIT_MENU, KEY_DOWN, REGISTER_CONTRAST);
  Register(kDialogOwner, 0x400 | 0x10000 | KEY_BIT_ZOOM_OUT, KEY_DOWN, REGISTER_BASIC);
  Clear(SEMA_KEYCLICK_BAD);
  Tap(S_POWER);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << "nobody owns the power key";
  EXPECT_TRUE(Nothing(kMenuOwner));
  Tap(S_MENU);
  ExpectKey(kMenuOwner, KEY_BIT_MENU, KEY_DOWN);
  Tap(S_ZOOM_OUT);
  ExpectKey(kDialogOwner, KEY_BIT_ZOOM_OUT, KEY_DOWN);

  Register(kMenuOwner, KEY_BIT_POWER, KEY_DOWN, REGISTER_CONTRAST);
  Tap(S_POWER);
  ExpectKey(kMenuOwner, KEY_BIT_POWER, KEY_DOWN);
  Unregister(kMenuOwner, KEY_BIT_POWER | KEY_BIT_MENU);
  Unregister(kDialogOwner, 0x1FFFE);
}

TEST_F(TKeyboard, EveryKeyButPowerWithTheWideMask)
{
  Start();
  Register(kMenuOwner, 0x1FFFE, KEY_DOWN, REGISTER_BASIC, FALSE, FALSE, CURSOR_8);
  struct Case {
    int slot;
    U32 bit;
  } cases[] = {{S_MENU, KEY_BIT_MENU}, {S_VIEW, KEY_BIT_VIEW}, {S_INFO, KEY_BIT_INFO}, {S_SOUTH, KEY_BIT_CURSOR}};
  for (const Case& c : cases) {
    Tap(c.slot);
    ExpectKey(kMenuOwner, c.bit, KEY_DOWN);
  }
  Press(S_NORTH);
  Press(S_WEST);
  MSG_KEY_CHANGE m = Next(kMenuOwner);
  EXPECT_EQ(m.key, (U32)KEY_BIT_CURSOR);
  EXPECT_TRUE(m.cursor == CURSOR_NORTH || m.cursor == CURSOR_NORTH_WEST) << m.cursor;
  Up(S_NORTH);
  Up(S_WEST);
  Clear(SEMA_KEYCLICK_BAD);
  Tap(S_POWER);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  Unregister(kMenuOwner, 0x1FFFE);
  Drain(kMenuOwner);
}

TEST_F(TKeyboard, InformationKeyWhileAnAnchorIsConnected)
{
  Start();
  H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), TRUE, P_NORMAL);
  // Nobody owns it: the press is silent, a short press clicks bad on release.
  Clear(SEMA_KEYCLICK_BAD);
  Press(S_INFO);
  EXPECT_FALSE(Signalled(SEMA_KEYCLICK_BAD, 50));
  Up(S_INFO);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));

  // A KEY_CHANGE owner gets nothing on the press and two releases after a short press.
  Register(kMenuOwner, KEY_BIT_INFO, KEY_CHANGE, REGISTER_BASIC);
  Tap(S_INFO);
  ExpectKey(kMenuOwner, KEY_BIT_INFO, KEY_UP);
  ExpectKey(kMenuOwner, KEY_BIT_INFO, KEY_UP);
  EXPECT_TRUE(Nothing(kMenuOwner));

  // A long press is signalled and its release is not delivered.
  Clear(SEMA_KEYBOARD_LONG_INFO);
  Press(S_INFO);
  Settle();
  Advance(1499);
  EXPECT_TRUE(Signalled(SEMA_KEYBOARD_LONG_INFO));
  Up(S_INFO);
  EXPECT_TRUE(Nothing(kMenuOwner));
  Unregister(kMenuOwner, KEY_BIT_INFO);
  H_DATABASE_bUpdateValueBoolean(FCC("IBTT"), FALSE, P_NORMAL);

  // Without an anchor the information key has no long press and its press is delivered.
  Register(kMenuOwner, KEY_BIT_INFO, KEY_DOWN, REGISTER_BASIC);
  Press(S_INFO);
  ExpectKey(kMenuOwner, KEY_BIT_INFO, KEY_DOWN);
  Advance(3000);
  EXPECT_FALSE(Signalled(SEMA_KEYBOARD_LONG_INFO, 50));
  Up(S_INFO);
  Unregister(kMenuOwner, KEY_BIT_INFO);
}

// The go-to key repeats here without acceleration: its repeats must not restart the timing.
TEST_F(TKeyboard, LongPressIsSignalledOncePerPress)
{
  Start();
  Register(kMenuOwner, KEY_BIT_GOTO, KEY_DOWN, REGISTER_BASIC, TRUE, FALSE);
  struct Case {
    int slot;
    SEMA sema;
    int presses;
  } cases[] = {{S_GOTO, SEMA_KEYBOARD_LONG_GOTO, 2}, {S_MARK, SEMA_KEYBOARD_LONG_MARK, 1}};
  for (const Case& c : cases) {
    for (int press = 0; press < c.presses; press++) {
      Clear(c.sema);
      Press(c.slot);
      Settle();
      // The go-to key repeats a dozen times while it catches up with this step.
      Advance(1499);
      EXPECT_FALSE(Signalled(c.sema, 50)) << "not before 1.5 s";
      Advance(1);
      EXPECT_TRUE(Signalled(c.sema)) << "slot " << c.slot << " press " << press;
      Advance(5000);
      EXPECT_FALSE(Signalled(c.sema, 50)) << "only once while held";
      Up(c.slot);
      Settle();
    }
  }
  Unregister(kMenuOwner, KEY_BIT_GOTO);
  Drain(kMenuOwner);
}

TEST_F(TKeyboard, PowerKeyCountdownShownAndRemovedOnRelease)
{
  Start();
  Press(S_POWER);
  Settle();
  EXPECT_EQ(ShutdownText(), "");
  Clear(SEMA_VIEW_UPDATE);
  Advance(1000);
  EXPECT_TRUE(Eventually([] { return ShutdownText() == "Shutdown in 2 seconds"; })) << ShutdownText();
  EXPECT_TRUE(Signalled(SEMA_VIEW_UPDATE)) << "the countdown is drawn at once";
  Advance(1000);
  EXPECT_TRUE(Eventually([] { return ShutdownText() == "Shutdown in 1 seconds"; })) << ShutdownText();
  Up(S_POWER);
  EXPECT_TRUE(Eventually([] { return ShutdownText().empty(); }));
  // A new press starts the countdown again from the beginning.
  Press(S_POWER);
  Settle();
  Advance(999);
  Settle();
  EXPECT_EQ(ShutdownText(), "");
  Advance(1);
  EXPECT_TRUE(Eventually([] { return ShutdownText() == "Shutdown in 2 seconds"; }));
  Up(S_POWER);
  EXPECT_TRUE(Eventually([] { return ShutdownText().empty(); }));
}

TEST_F(TKeyboard, CountdownTextInAWideLanguage)
{
  Start();
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_JAPANESE, P_NORMAL);
  U_WSTRING_vUpdateCurrentLanguage();
  Press(S_POWER);
  Settle();
  Advance(1000);
  char buf[SHUTDOWN_MESSAGE_BUFFER_SIZE];
  EXPECT_TRUE(Eventually([&] { return T_KEYBOARD_bGetShutdownMessage(buf) == TRUE; }));
  const char* want = "Shutdown in 2 seconds";
  for (size_t i = 0; i <= strlen(want); i++) {
    EXPECT_EQ(buf[2 * i], 0) << i;
    EXPECT_EQ(buf[2 * i + 1], want[i]) << i;
  }
  Up(S_POWER);
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_ENGLISH, P_NORMAL);
  U_WSTRING_vUpdateCurrentLanguage();
}

TEST_F(TKeyboard, PowerHeldPastThreeSecondsPowersOffAfterTheRelease)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Start();
        Press(S_POWER);
        Settle();
        for (const char* text : {"Shutdown in 2 seconds", "Shutdown in 1 seconds", "Shutting Down..."}) {
          Advance(1000);
          if (!Eventually([&] { return ShutdownText() == text; })) _exit(3);
        }
        Up(S_POWER);
        L_CLOCK_Sleep(120000);  // a deadline: the task ends the process long before
        _exit(4);
      },
      ::testing::ExitedWithCode(10), "");
}

TEST_F(TKeyboard, FactoryDefaultsTellEveryOtherTaskAndClickGood)
{
  Start();
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), kMenuOwner, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("TALR"), kDialogOwner, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  struct Case {
    BOOLEAN ice;
    U32 backlight;
  } cases[] = {{FALSE, 10}, {TRUE, 7}};
  for (const Case& c : cases) {
    Drain(kMenuOwner);
    Drain(kDialogOwner);
    H_DATABASE_bUpdateValueBoolean(FCC("SICE"), c.ice, P_NORMAL);
    H_DATABASE_bUpdateValueBoolean(FCC("SRDF"), FALSE, P_NORMAL);
    Clear(SEMA_KEYCLICK_GOOD);
    T_KEYBOARD_vRestoreFactoryDefaults();
    EXPECT_EQ(Next(kMenuOwner).header.Cmd, CMD_ID_RESET_POS);
    EXPECT_EQ(Next(kDialogOwner).header.Cmd, CMD_ID_RESET_POS);
    EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr) << "the keyboard task does not tell itself";
    U32 backlight = 0;
    BOOLEAN rdf = FALSE, dbv = FALSE;
    H_DATABASE_bFetchU32(FCC("SBAK"), &backlight, nullptr, nullptr);
    H_DATABASE_bFetchBoolean(FCC("SRDF"), &rdf, nullptr, nullptr);
    H_DATABASE_bFetchBoolean(FCC("SDBV"), &dbv, nullptr, nullptr);
    EXPECT_EQ(backlight, c.backlight);
    EXPECT_TRUE(rdf);
    EXPECT_TRUE(dbv);
    EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  }
}

TEST_F(TKeyboard, SystemStartPutsRestoreDefaultsIntoTheSetupTab)
{
  Start();
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), kMenuOwner, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  Drain(kMenuOwner);
  GENERIC_MESSAGE* run = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof *run);
  memset(run, 0, sizeof *run);
  run->Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_Send(M_KEYB, &run->msghdr, NORMAL_PRIORITY, 0), 0);
  RTXCMSG* mail = L_MBOX_ReceiveWaitTicks(kMenuOwner, 1000);
  ASSERT_NE(mail, nullptr);
  MSG_ADD_MENU_ITEM* item = (MSG_ADD_MENU_ITEM*)mail;
  EXPECT_EQ(item->header.Cmd, CMD_ID_REGISTER_MENU_ITEM);
  EXPECT_EQ(item->pTabName, (DB_TEXT_TABLE)::Setup) << "tabs are known by the address of their name";
  EXPECT_STREQ(item->descriptor.pMenuName[LANGUAGE_ENGLISH], "Restore Defaults");
  EXPECT_EQ(item->descriptor.menuPriority, MENU_RESTORE_FACTORY_DEFAULTS);
  EXPECT_EQ(item->descriptor.control, M_ACTION);
  EXPECT_EQ(item->descriptor.parameters.action.pt2Function, &T_KEYBOARD_vRestoreFactoryDefaults);
  EXPECT_TRUE(item->descriptor.parameters.action.confirm);
  H_MEMORY_vDumpMail(mail);
}

TEST_F(TKeyboard, ModelChangeSendsTheResetMessages)
{
  Start();
  H_DATABASE_bUpdateEverythingU32(FCC("TMNU"), kMenuOwner, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  Drain(kMenuOwner);
  H_DATABASE_bUpdateValueU32(FCC("SMDL"), 1234, P_NORMAL);
  EXPECT_EQ(Next(kMenuOwner).header.Cmd, CMD_ID_RESET_POS);
}

TEST_F(TKeyboard, InitiateShutdownWithBothOrNeitherFlagDoesNothing)
{
  Start();
  for (int flags = 0; flags < 2; flags++) {
    MSG_INITIATE_SHUTDOWN* m = (MSG_INITIATE_SHUTDOWN*)H_MEMORY_pvMalloc(sizeof *m);
    memset(m, 0, sizeof *m);
    m->header.Cmd = CMD_ID_INITIATE_SHUTDOWN;
    m->bReset = m->bPowerOff = flags ? TRUE : FALSE;
    ASSERT_EQ(L_MBOX_Send(M_KEYB, &m->header.msghdr, NORMAL_PRIORITY, 0), 0);
  }
  Register(kMenuOwner, KEY_BIT_EXIT, KEY_DOWN, REGISTER_BASIC);
  Tap(S_EXIT);
  ExpectKey(kMenuOwner, KEY_BIT_EXIT, KEY_DOWN);
  Unregister(kMenuOwner, KEY_BIT_EXIT);
}

TEST_F(TKeyboard, AnotherOwnerOfItsMailboxKeyIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the log goes to standard output
        Keypad();
        lsvc_test::InitServiceLayer();
        H_DATABASE_vInit();
        H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_MENU, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_STALE);
        lsvc_test::StartTask(KBDTASK, T_KEYBOARD_vMain);
        L_CLOCK_Sleep(120000);  // a deadline: the task ends the process long before
        _exit(4);
      },
      ::testing::ExitedWithCode(10), "Somebody else registered the Keyboard Task Maibox");
}
