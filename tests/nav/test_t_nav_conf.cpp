// The nav options box: the queue shown oldest first and answered by right, left and EXIT, the
// keys and layer held exactly while a box is queued, removal by text, the ten-line limit, the
// drawn box with and without a title (reviewed pictures) and the message-box confirmation.
#include <string.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "cursor_fixture.h"
#include "g_truetype.h"
#include "golden.h"
#include "t_nav_conf.h"

using namespace nav_test;

namespace nav_conf_test {

std::vector<std::string> g_ran;
void LeftA(void) { g_ran.push_back("left A"); }
void RightA(void) { g_ran.push_back("right A"); }
void LeftB(void) { g_ran.push_back("left B"); }
void RightB(void) { g_ran.push_back("right B"); }

struct Asked {
  std::string statement;
  MESSAGEBOX_FUNCTION no, yes;
  BOOLEAN left;
  U32 timer;
};
std::vector<Asked> g_asked;
void CatchConfirm(const char* s, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes, BOOLEAN left, U32 timer)
{
  g_asked.push_back({s, no, yes, left, timer});
}

const char kFirst[] = "Replace the route?";
const char kSecond[] = "Keep the old one?";
const char kThird[] = "Third question";

class NavConf : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    static const bool fonts = G_TRUETYPE_bInit();  // before any box is wrapped
    ASSERT_TRUE(fonts);
    T_NAV_CONF_vReset(0);
    g_ran.clear();
    g_asked.clear();
    Ui();
  }
  void TearDown() override
  {
    T_NAV_CONF_vReset(0);
    T_NAV_CONF_vSetConfirmForTest(nullptr);
    CursorTest::TearDown();
  }
  static void Queue(const char* text, MESSAGEBOX_FUNCTION l, MESSAGEBOX_FUNCTION r, const char* title = "Route")
  {
    T_NAV_CONF_vShowOptions(title, nullptr, text, "No", "Yes", l, r);
  }
  static BOOLEAN Press(U32 key, CURSOR_POSITION c = CURSOR_ILLEGAL)
  {
    MSG_KEY_CHANGE m{};
    m.key = key;
    m.state = KEY_DOWN;
    m.count = 1;
    m.cursor = c;
    return T_NAV_CONF_bHandleKeys(&m);
  }
  // The layer and key registrations (+) and removals (-) mailed since the last look (the view
  // task's mail first).
  static std::string Screen()
  {
    std::string s;
    for (const UiMail& m : Ui()) {
      if (m.cmd == CMD_ID_REGISTER_LAYER) s += "+layer ";
      if (m.cmd == CMD_ID_UNREGISTER_LAYER) s += "-layer ";
      if (m.cmd == CMD_ID_REGISTER_FOR_KEYS) s += "+keys ";
      if (m.cmd == CMD_ID_UNREGISTER_FOR_KEYS) s += "-keys ";
    }
    return s;
  }
  static ::testing::AssertionResult Drawn(const char* golden)
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    T_NAV_CONF_vRender(c.bmp, nullptr);
    return GOLDEN_Matches(c.bmp, golden);
  }
};

TEST_F(NavConf, TwoBoxesAreAnsweredInTurnAndTheLastTakesTheKeysAndLayerAway)
{
  EXPECT_FALSE(Press(KEY_BIT_EXIT)) << "nothing queued: not consumed";
  Queue(kFirst, LeftA, RightA);
  Queue(kSecond, LeftB, RightB);
  EXPECT_EQ(Screen(), "+layer +keys +keys ") << "only the first box takes the screen";
  EXPECT_TRUE(Drawn("nav_conf_title"));

  EXPECT_TRUE(Press(KEY_BIT_CURSOR, CURSOR_EAST));
  EXPECT_EQ(g_ran, (std::vector<std::string>{"right A"}));
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 1u);
  EXPECT_EQ(Screen(), "");

  EXPECT_TRUE(Press(KEY_BIT_CURSOR, CURSOR_NORTH));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "up and down mean nothing";
  EXPECT_TRUE(Press(KEY_BIT_GOTO));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_FALSE(Press(KEY_BIT_MENU)) << "passed on";
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 1u);

  EXPECT_TRUE(Press(KEY_BIT_EXIT));
  EXPECT_EQ(g_ran, (std::vector<std::string>{"right A", "left B"}));
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 0u);
  EXPECT_EQ(Screen(), "-layer -keys ");
  EXPECT_FALSE(Press(KEY_BIT_EXIT));
}

TEST_F(NavConf, AChoiceWithoutAnActionClicks)
{
  Queue(kFirst, nullptr, nullptr);
  EXPECT_TRUE(Press(KEY_BIT_CURSOR, CURSOR_WEST));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 0u);
}

// An action may queue the next box: the answered one is already off the queue.
void QueueAnother(void) { T_NAV_CONF_vShowOptions(nullptr, nullptr, kThird, "No", "Yes", LeftB, RightB); }
TEST_F(NavConf, AnActionThatQueuesABoxKeepsTheScreen)
{
  Queue(kFirst, LeftA, QueueAnother);
  Screen();
  EXPECT_TRUE(Press(KEY_BIT_CURSOR, CURSOR_EAST));
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 1u);
  EXPECT_TRUE(Press(KEY_BIT_CURSOR, CURSOR_EAST));
  EXPECT_EQ(g_ran, (std::vector<std::string>{"right B"}));
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 0u);
}

TEST_F(NavConf, RemovingByTextKeepsTheOthersInOrder)
{
  // the pointer counts, not the words: a copy of the text is another box
  static const char kCopy[] = "Replace the route?";
  Queue(kFirst, LeftA, RightA);
  Queue(kSecond, LeftB, RightB);
  Queue(kCopy, LeftA, RightA);
  Queue(kThird, LeftB, RightB);
  Queue(kFirst, LeftA, RightA);
  Screen();
  T_NAV_CONF_vRemoveAllMatching(kFirst);
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 3u);
  EXPECT_EQ(Screen(), "") << "boxes remain";
  // the order left: second, copy, third
  EXPECT_TRUE(Press(KEY_BIT_CURSOR, CURSOR_EAST));
  EXPECT_TRUE(Press(KEY_BIT_CURSOR, CURSOR_WEST));
  EXPECT_TRUE(Press(KEY_BIT_EXIT));
  EXPECT_EQ(g_ran, (std::vector<std::string>{"right B", "left A", "left B"}));

  Queue(kFirst, LeftA, RightA);
  Queue(kFirst, LeftA, RightA);
  Screen();
  T_NAV_CONF_vRemoveAllMatching(kFirst);
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 0u);
  EXPECT_EQ(Screen(), "-layer -keys ");
}

TEST_F(NavConf, ABoxWithoutTitleStandsThirtySixPixelsLower)
{
  Queue(kFirst, LeftA, RightA, nullptr);
  EXPECT_TRUE(Drawn("nav_conf_plain"));
  // the frame's top row: with a title (nav_conf_title) it stands 18 pixels higher, and 18 lower
  // at the bottom, since the box is centred; find both tops from the drawn pictures
  auto top = [](const char* title) {
    T_NAV_CONF_vReset(0);
    Queue(kFirst, LeftA, RightA, title);
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    T_NAV_CONF_vRender(c.bmp, nullptr);
    int y = -1, bottom = -1;
    for (PIXEL r = 0; r < SCREEN_HEIGHT; r++)
      for (PIXEL x = 0; x < SCREEN_WIDTH; x++)
        if (c.at(x, r) != 0) {
          if (y < 0 || r > y) y = r;
          if (bottom < 0 || r < bottom) bottom = r;
        }
    return std::pair<int, int>(y, bottom);
  };
  const auto plain = top(nullptr), titled = top("Route");
  EXPECT_EQ(titled.first - plain.first, 18);
  EXPECT_EQ(plain.second - titled.second, 18);
  EXPECT_EQ((titled.first - titled.second) - (plain.first - plain.second), 36);
}

TEST_F(NavConf, ALongTextStopsAtTenLinesAndALongWordIsCutToTheLineBuffer)
{
  std::string many;
  for (int i = 0; i < 40; i++) many += "word" + std::to_string(i) + " and some more ";
  static std::string s_many;
  s_many = many;
  Queue(s_many.c_str(), LeftA, RightA);
  static std::string s_long(300, 'i');  // narrow letters: one line of more than 100 characters
  Queue(s_long.c_str(), LeftB, RightB);
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
  T_NAV_CONF_vRender(c.bmp, nullptr);  // the sanitizer checks the node and the buffer
  int rows = 0;
  for (PIXEL y = 0; y < SCREEN_HEIGHT; y++)
    for (PIXEL x = 0; x < SCREEN_WIDTH; x++)
      if (c.at(x, y) != 0) {
        rows++;
        break;
      }
  EXPECT_EQ(rows, 10 * 24 + 78) << "ten lines and the title row";
  EXPECT_TRUE(Press(KEY_BIT_EXIT));
  T_NAV_CONF_vRender(c.bmp, nullptr);
}

TEST_F(NavConf, SetupAsksTheMessageBoxTaskWithNoLeftAndYesRight)
{
  T_NAV_CONF_vSetConfirmForTest(CatchConfirm);
  T_NAV_CONF_vSetup(kFirst, RightA, LeftA);
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].statement, kFirst);
  EXPECT_EQ(g_asked[0].no, LeftA);
  EXPECT_EQ(g_asked[0].yes, RightA);
  EXPECT_TRUE(g_asked[0].left);
  EXPECT_EQ(g_asked[0].timer, 0u);
  EXPECT_EQ(T_NAV_CONF_u32CountForTest(), 0u) << "not the navigation screens' own queue";
}

}  // namespace nav_conf_test
