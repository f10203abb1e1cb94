// Compiled alone: its helpers have the names of another test file's of this folder.
// Message boxes as other tasks meet them: boxes queued from the test, the page read back to
// see which box is shown, keys sent as the keyboard task would send them, and the answer
// functions seen running in the message-box task.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

#include "canvas.h"
#include "display_fixture.h"
#include "t_messagebox.h"
#include "u_wstring.h"

using namespace display_test;

namespace {

std::mutex g_answersLock;
std::vector<std::string> g_answers;

void Answer(const char* name)
{
  std::lock_guard<std::mutex> g(g_answersLock);
  g_answers.push_back(std::string(name) + (L_TASK_GetID(0) == MESSAGEBOXTASK ? "@mbox" : "@other"));
}

std::vector<std::string> Answers()
{
  std::lock_guard<std::mutex> g(g_answersLock);
  return g_answers;
}

void YesA() { Answer("yesA"); }
void NoA() { Answer("noA"); }
void YesB() { Answer("yesB"); }
void NoB() { Answer("noB"); }
// An answer that queues the next question from inside the message-box task.
void QueueFollowUp()
{
  T_MESSAGEBOX_vSetupConfMessageWithTitle("Follow-up question", nullptr, YesB, TRUE, 0);
  Answer("followUp");
}

std::atomic<U32> g_nowMs{5000};
U32 FakeNow(void) { return g_nowMs.load(); }

const char kShort[] = "Delete?";
const char kLong[] = "Delete every waypoint, route and track stored in this unit now?";

// Width of the widest drawn row across the middle of the screen: the shown box's width.
int BoxWidth(const Screen& s)
{
  int widest = 0;
  for (int y = 150; y <= 330; y += 4) widest = std::max(widest, s.drawnInRow(y));
  return widest;
}

// Rows with anything drawn (the bottom row holds the frame stamp): the shown box's height.
int BoxHeight(const Screen& s)
{
  int rows = 0;
  for (int y = 1; y < 480; y++) rows += s.drawnInRow(y) > 0;
  return rows;
}

bool s_messageBoxStarted = false;

// The view and message-box tasks start with the suite and end with it, the message-box task's
// layers taken off (the view code keeps them past its task): later suites start their own, and
// draw on those layers themselves.
class MessageBox : public ::testing::Test {
 protected:
  static void TearDownTestSuite()
  {
    if (!s_messageBoxStarted) return;
    s_messageBoxStarted = false;
    StopTasks({{MESSAGEBOXTASK, M_MESSAGEBOX, SEMA_MBOX_MESSAGEBOX, FCC("TMBX")}});
    StopViewTask({MESSAGEBOX_LAYER, SWEEP_NOTE_LAYER});
    DrainKeyMails();
  }
  void SetUp() override
  {
    if (!s_messageBoxStarted) s_messageBoxStarted = [] {
      StartServices();
      // An earlier suite of the same process may have taken the keyboard stand-in's key away.
      H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), kKeyboard, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
      StartViewTask();
      StartTask(MESSAGEBOXTASK, M_MESSAGEBOX, SEMA_MBOX_MESSAGEBOX, T_MESSAGEBOX_vMain, FCC("TMBX"));
      SendBare(M_MESSAGEBOX, CMD_ID_RUN_SYSTEM);
      return WaitFor([] { return T_VIEW_bIsLayerActive(MESSAGEBOX_LAYER) && T_VIEW_bIsLayerActive(SWEEP_NOTE_LAYER); });
    }();
    ASSERT_TRUE(s_messageBoxStarted);
    {
      std::lock_guard<std::mutex> g(g_answersLock);
      g_answers.clear();
    }
    DrainKeyMails();
    ClearClicks();
  }
  void TearDown() override
  {
    for (const char* t : {kShort, kLong, "Follow-up question", "Saved", "pane"}) T_MESSAGEBOX_vRemoveAllMatching(t);
    H_DATABASE_bUpdateValueU32(FCC("IBMU"), 0, P_NORMAL);
    T_MESSAGEBOX_vRemoveBaseMapUpdate();
    T_MESSAGEBOX_vSetClockForTest(nullptr);
    EXPECT_EQ(BoxWidth(Frame()), 0) << "a box was left on the screen";
  }

  // Sends a key and waits for the message-box task to click for it.
  bool Key(U32 key, CURSOR_POSITION cursor, SEMA click)
  {
    ClearClicks();
    SendKey(M_MESSAGEBOX, key, KEY_DOWN, cursor);
    return Clicked(click);
  }
  bool AnswersBecome(size_t n)
  {
    return WaitFor([&] { return Answers().size() >= n; });
  }
};

}  // namespace

TEST_F(MessageBox, TwoQueuedBoxesAreShownOneAtATimeAndAnsweredInTheTask)
{
  T_MESSAGEBOX_vSetupConfMessageWithTitle(kShort, NoA, YesA, TRUE, 0);
  T_MESSAGEBOX_vSetupConfMessageWithTitle(kLong, NoB, YesB, TRUE, 0);
  Screen shown = Frame();
  EXPECT_GT(BoxWidth(shown), 100);
  int first = BoxHeight(shown);

  // the drawing took the keys: every key but mark and power for presses, the cursor with repeat
  std::vector<KeyMail> mails = KeyMails();
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_EQ(mails[0].keys, 0x1FF6Fu);
  EXPECT_EQ(mails[0].usage, REGISTER_DIALOG_BOX);
  EXPECT_EQ(mails[0].state, KEY_DOWN);
  EXPECT_EQ(mails[1].keys, (U32)KEY_BIT_CURSOR);
  EXPECT_TRUE(mails[1].repeat);
  EXPECT_EQ(mails[1].mailbox, M_MESSAGEBOX);

  // Yes on the first: its function runs in the message-box task, and the second box shows
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  ASSERT_TRUE(AnswersBecome(1));
  EXPECT_EQ(Answers()[0], "yesA@mbox");
  EXPECT_GT(BoxHeight(Frame()), first) << "the second box, of two lines, replaced the first";

  // EXIT answers the left-hand function of a plain confirmation
  SendKey(M_MESSAGEBOX, KEY_BIT_EXIT, KEY_DOWN);
  ASSERT_TRUE(AnswersBecome(2));
  EXPECT_EQ(Answers()[1], "noB@mbox");
  EXPECT_EQ(BoxWidth(Frame()), 0);
  bool gaveBack = false;
  for (const KeyMail& m : KeyMails())
    gaveBack |= m.cmd == CMD_ID_UNREGISTER_FOR_KEYS && m.keys == 0x1FFFEu && m.mailbox == M_MESSAGEBOX;
  EXPECT_TRUE(gaveBack);
}

TEST_F(MessageBox, ChoicesByKindOfBox)
{
  // swapped: Yes on the left, and EXIT is the caller's No
  T_MESSAGEBOX_vSetupConfMessageWithTitleSwapped(kShort, YesA, NoA, TRUE, 0);
  Frame();
  SendKey(M_MESSAGEBOX, KEY_BIT_EXIT, KEY_DOWN);
  ASSERT_TRUE(AnswersBecome(1));
  EXPECT_EQ(Answers()[0], "noA@mbox");

  // cancel only: the right-hand choice is refused and the box stays; the left one cancels
  T_MESSAGEBOX_vSetupConfMessageNoTitleWithCancel(kShort, NoB, 0);
  Frame();
  EXPECT_TRUE(Key(KEY_BIT_CURSOR, CURSOR_EAST, SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Key(KEY_BIT_ZOOM_IN, CURSOR_UP, SEMA_KEYCLICK_BAD));
  EXPECT_GT(BoxWidth(Frame()), 0);
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_WEST);
  ASSERT_TRUE(AnswersBecome(2));
  EXPECT_EQ(Answers()[1], "noB@mbox");

  // no left choice allowed and no function: the left key is refused
  T_MESSAGEBOX_vSetupConfMessageNoTitle(kShort, nullptr, nullptr, FALSE, 0);
  Frame();
  EXPECT_TRUE(Key(KEY_BIT_CURSOR, CURSOR_WEST, SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Key(KEY_BIT_CURSOR, CURSOR_EAST, SEMA_KEYCLICK_GOOD)) << "Yes without a function clicks";
  EXPECT_EQ(BoxWidth(Frame()), 0);
}

TEST_F(MessageBox, AnAnswerMayQueueTheNextBox)
{
  T_MESSAGEBOX_vSetupConfMessageWithTitle(kShort, nullptr, QueueFollowUp, TRUE, 0);
  Frame();
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  ASSERT_TRUE(AnswersBecome(1));
  EXPECT_GT(BoxWidth(Frame()), 0) << "the follow-up question shows";
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  ASSERT_TRUE(AnswersBecome(2));
  EXPECT_EQ(Answers()[1], "yesB@mbox");
}

// One drawing of a layer (the full boxes' by default) as the view task makes it: the rows it
// drew in (the shown boxes' height). A frame of the screen is two drawings, and would hide which
// one a box left in.
int DrawnHeight(DRAW_FUNCTION* pDraw = T_MESSAGEBOX_vDrawMessageBoxLayer)
{
  const COLOR bg = 0x1234;
  Canvas c(800, 480, bg);
  pDraw(c.bmp, nullptr);
  int rows = 0;
  for (PIXEL y = 0; y < 480; y++)
    for (PIXEL x = 0; x < 800; x++)
      if (c.at(x, y) != bg) {
        rows++;
        break;
      }
  return rows;
}

// The statements the queues hold, as the status reads them.
std::string Queued()
{
  std::string out;
  T_MESSAGEBOX_vVisit(
      [](void* ctx, int, const char* pStatement, INFO_ICON_TYPE, U32, MESSAGEBOX_FUNCTION, MESSAGEBOX_FUNCTION) {
        *(std::string*)ctx += std::string(pStatement ? pStatement : "") + "|";
      },
      &out);
  return out;
}

// A box's lifetime starts at its first drawing: one waiting behind another does not age. A box
// whose time is up is gone from the drawing that finds it so, and from the queues the status
// reads: the screen never keeps a box no longer queued (nothing else may redraw for long), and
// the next one shows in that same drawing.
TEST_F(MessageBox, TimersRunFromTheFirstDrawing)
{
  T_MESSAGEBOX_vSetClockForTest(FakeNow);
  T_MESSAGEBOX_vSetupConfMessageWithTitle(kShort, NoA, YesA, TRUE, 2);
  T_MESSAGEBOX_vSetupBasicMessage(kLong, 3);
  T_MESSAGEBOX_vSetupInfoMessage("Saved", 1);
  const int withNotice = DrawnHeight();
  g_nowMs += 1000;
  const int shortHeight = DrawnHeight();
  EXPECT_LT(shortHeight, withNotice) << "the notice went after its second";
  EXPECT_EQ(Queued(), std::string(kShort) + "|" + kLong + "|");
  g_nowMs += 999;
  EXPECT_EQ(DrawnHeight(), shortHeight) << "the first box for its two seconds";
  g_nowMs += 1;
  const int longHeight = DrawnHeight();
  EXPECT_GT(longHeight, 0);
  EXPECT_NE(longHeight, shortHeight) << "the second box shows in the drawing the first one left";
  EXPECT_EQ(Queued(), std::string(kLong) + "|");
  g_nowMs += 2999;
  EXPECT_EQ(DrawnHeight(), longHeight) << "its three seconds started at its own first drawing";
  g_nowMs += 1;
  EXPECT_EQ(DrawnHeight(), 0);
  EXPECT_EQ(Queued(), "");
  EXPECT_TRUE(Answers().empty()) << "a box that times out answers nothing";

  // Pane boxes the same.
  T_MESSAGEBOX_vSetupLocalBasicMessage("pane", 1, 0, SPLIT_FULL_WINDOW, 0);
  EXPECT_GT(DrawnHeight(T_MESSAGEBOX_vDrawLocalMessageBoxLayer), 0);
  g_nowMs += 1000;
  EXPECT_EQ(DrawnHeight(T_MESSAGEBOX_vDrawLocalMessageBoxLayer), 0);
  T_MESSAGEBOX_vSetClockForTest(nullptr);
}

TEST_F(MessageBox, RemovalByTextTakesEveryMatchAndKeepsTheOthersInOrder)
{
  // a basic box without a timer stays until it is removed, and takes no keys
  T_MESSAGEBOX_vSetupBasicMessage("Saved", 0);
  T_MESSAGEBOX_vSetupBasicMessage("Saved", 0);
  T_MESSAGEBOX_vSetupConfMessageWithTitle(kLong, NoB, YesB, TRUE, 0);
  int basic = BoxWidth(Frame());
  EXPECT_GT(basic, 0);
  EXPECT_GT(BoxWidth(Frame()), 0) << "still there at the next redraw";
  EXPECT_TRUE(KeyMails(100).empty());
  T_MESSAGEBOX_vRemoveAllMatching("Saved");
  EXPECT_GT(BoxWidth(Frame()), basic) << "both matching boxes went; the confirmation is next";
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  ASSERT_TRUE(AnswersBecome(1));
  EXPECT_EQ(Answers()[0], "yesB@mbox");
}

// A question removed by its text while a basic box waits behind it: the basic box takes no keys,
// so the question's keys go back to their owners.
TEST_F(MessageBox, AQuestionRemovedBeforeABasicBoxGivesItsKeysBack)
{
  T_MESSAGEBOX_vSetupConfMessageWithTitle(kLong, NoB, YesB, TRUE, 0);
  T_MESSAGEBOX_vSetupBasicMessage("Saved", 0);
  EXPECT_GT(BoxWidth(Frame()), 0);
  const std::vector<KeyMail> taken = KeyMails();
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.back().cmd, CMD_ID_REGISTER_FOR_KEYS) << "the question takes the keys";
  T_MESSAGEBOX_vRemoveAllMatching(kLong);
  EXPECT_GT(BoxWidth(Frame()), 0) << "the basic box shows";
  const std::vector<KeyMail> given = KeyMails();
  ASSERT_FALSE(given.empty()) << "the question's keys stay with the message-box task";
  EXPECT_EQ(given.back().cmd, CMD_ID_UNREGISTER_FOR_KEYS);
  EXPECT_EQ(given.back().keys & taken.back().keys, taken.back().keys);
}

TEST_F(MessageBox, APaneBoxTakesTheCursorOnlyWhileItsPaneIsActive)
{
  H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_RIGHT_WINDOW, P_NORMAL);
  T_MESSAGEBOX_vSetupLocalConfMessageWithTitle("pane", NoA, YesA, TRUE, 0, 0, SPLIT_LEFT_WINDOW);
  EXPECT_GT(BoxWidth(Frame()), 0);
  EXPECT_TRUE(KeyMails(100).empty()) << "its pane is not the active one";
  H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_LEFT_WINDOW, P_NORMAL);
  Frame();
  std::vector<KeyMail> mails = KeyMails();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].keys, (U32)KEY_BIT_CURSOR);
  EXPECT_EQ(mails[0].usage, REGISTER_VIEW);
  EXPECT_TRUE(Key(KEY_BIT_CURSOR, CURSOR_NORTH, SEMA_KEYCLICK_BAD));
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_WEST);
  ASSERT_TRUE(AnswersBecome(1));
  EXPECT_EQ(Answers()[0], "noA@mbox");
  H_DATABASE_bUpdateValueS32(FCC("CVAS"), SPLIT_RIGHT_WINDOW, P_NORMAL);
}

TEST_F(MessageBox, BaseMapDialogFollowsTheUpdateState)
{
  H_DATABASE_bUpdateEverythingU32(FCC("IBMU"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_MESSAGEBOX_vSetupUpdateBaseMapDialog(2015, 3001, 2);
  auto ibmu = [] {
    U32 v = 99;
    H_DATABASE_bFetchU32(FCC("IBMU"), &v, nullptr, nullptr);
    return v;
  };
  auto ppos = [] {
    BOOLEAN b = FALSE;
    H_DATABASE_bFetchBoolean(FCC("PPOS"), &b, nullptr, nullptr);
    return b;
  };
  EXPECT_TRUE(ppos());
  Frame();
  EXPECT_TRUE(Key(KEY_BIT_CURSOR, CURSOR_EAST, SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(WaitFor([&] { return ibmu() == 1; })) << "replace confirmed";
  EXPECT_TRUE(Key(KEY_BIT_CURSOR, CURSOR_WEST, SEMA_KEYCLICK_GOOD));
  EXPECT_TRUE(WaitFor([&] { return ibmu() == 2; })) << "not aborted: the update runs";
  Frame();
  EXPECT_TRUE(Key(KEY_BIT_EXIT, CURSOR_UP, SEMA_KEYCLICK_BAD)) << "no key during the update";
  EXPECT_GT(BoxWidth(Frame()), 0);
  // a second dialog while one is handled is refused
  T_MESSAGEBOX_vSetupUpdateBaseMapDialog(1, 2, 0);
  H_DATABASE_bUpdateValueU32(FCC("IBMU"), 3, P_NORMAL);  // the chart task is done
  Frame();
  EXPECT_TRUE(WaitFor([&] { return ibmu() == 0 && !ppos(); }));
  EXPECT_EQ(BoxWidth(Frame()), 0);
}

// No phone is connected: the pop-up shows an empty message from "Unknown", is queued once,
// refuses the next-message key without two unread messages, and EXIT closes it.
TEST_F(MessageBox, PhoneMessagePopupIsQueuedOnce)
{
  T_MESSAGEBOX_vSetupBTMobileMessagePopup(1);
  T_MESSAGEBOX_vSetupBTMobileMessagePopup(1);
  EXPECT_GT(BoxWidth(Frame()), 0);
  EXPECT_TRUE(Key(KEY_BIT_CURSOR, CURSOR_EAST, SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Key(KEY_BIT_CURSOR, CURSOR_SOUTH, SEMA_KEYCLICK_BAD)) << "nothing to scroll";
  SendKey(M_MESSAGEBOX, KEY_BIT_EXIT, KEY_DOWN);
  EXPECT_TRUE(WaitFor([] { return BoxWidth(Frame()) == 0; })) << "one pop-up only";
}

TEST_F(MessageBox, InformationNoticeShowsOverTheScreenUntilRemoved)
{
  Screen before = Frame();
  T_MESSAGEBOX_vSetupInfoMessageWithIcon("Incoming call", ICON_INCOMING_PHONE_CALL, 0);
  Screen during = Frame();
  EXPECT_NE(before.px, during.px);
  T_MESSAGEBOX_vRemoveAllMatchingInfo("Incoming call");
  Screen after = Frame();
  before.px[799 + 800 * 479] = after.px[799 + 800 * 479];  // the frame stamp
  EXPECT_EQ(before.px, after.px);
}

// Statements longer than a box holds are cut, in narrow and in 16-bit languages: no read or
// write beyond either text (the sanitizers watch), and the box still shows and answers.
TEST_F(MessageBox, OversizeStatementsAreCut)
{
  std::string narrow(100000, 'W');
  for (size_t i = 7; i < narrow.size(); i += 8) narrow[i] = ' ';
  T_MESSAGEBOX_vSetupConfMessageWithTitle(narrow.c_str(), nullptr, YesA, TRUE, 0);
  T_MESSAGEBOX_vSetupBasicMessage(narrow.c_str(), 0);
  T_MESSAGEBOX_vSetupLocalBasicMessage(narrow.c_str(), 0, 0, SPLIT_FULL_WINDOW, 1);
  const char* lines[6] = {"one", narrow.c_str(), "three", narrow.c_str(), "five", "six"};
  T_MESSAGEBOX_vSetupVariableConfMessageWithFixedImage("Title", lines, 6, "No", "Yes", nullptr, YesB, nullptr, 0,
                                                       TRUE, TRUE);
  EXPECT_GT(BoxWidth(Frame()), 0);
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  ASSERT_TRUE(AnswersBecome(1));
  T_MESSAGEBOX_vRemoveAllMatching(std::string(narrow, 0, MESSAGEBOX_STATEMENT_MAX).c_str());
  Frame();
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  ASSERT_TRUE(AnswersBecome(2)) << "the image box with its six lines cut to five";
  EXPECT_EQ(Answers()[1], "yesB@mbox");

  // a 16-bit language: units high byte first, ended by a zero unit
  H_DATABASE_bUpdateEverythingU32(FCC("SLNG"), 22, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_WSTRING_vUpdateCurrentLanguage();
  std::vector<char> wide(20002, 0);
  for (size_t i = 0; i + 2 < wide.size(); i += 2) wide[i + 1] = (i % 16 == 14) ? ' ' : 'M';
  T_MESSAGEBOX_vSetupConfMessageWithTitle(wide.data(), nullptr, YesA, TRUE, 0);
  EXPECT_GT(BoxWidth(Frame()), 0);
  SendKey(M_MESSAGEBOX, KEY_BIT_CURSOR, KEY_DOWN, CURSOR_EAST);
  ASSERT_TRUE(AnswersBecome(3));
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 0, P_NORMAL);
  U_WSTRING_vUpdateCurrentLanguage();
}
