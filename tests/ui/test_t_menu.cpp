// The menu task as other tasks meet it: menus registered by mail from the test, driven with the
// key mail the keyboard task would send, and the settings the items write read back from the
// database. The keyboard task's mailbox 'TKBD' is the test's, so the key registrations the menu
// task makes can be counted. The key-timing clock is the test's: no test waits out a hold-off.
#include <gtest/gtest.h>

#include <string.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "t_menu.h"
#include "t_menu_seam.h"
#include "u_keyboard.h"
#include "u_menu.h"
#include "u_wstring.h"
#include "test_wait.h"

// The file's helpers in a namespace of their own: other test files of a batch have their names.
namespace menu_task_test {
namespace {

#define T27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
typedef const char* const TEXT[27];

static TEXT kTab = T27("Tab");
TEXT kNone = T27("None");
const MBOX kKeyboard = M_KEYB;  // the test's own, published as 'TKBD'
const MBOX kNavigation = M_NAV;
const LAYER_ID kView = SONAR_VIEW_PRIORITY;

std::atomic<U64> g_now{1000000};
U64 Now() { return g_now.load(); }
void PassHoldOff() { g_now += 600; }

// Net key registrations of the menu task per key bit, from the mail it sent to 'TKBD'.
std::map<U32, int> g_keys;

void CountKeyMail()
{
  while (RTXCMSG* mail = L_MBOX_Receive(kKeyboard)) {
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)mail;
    U32 keys = g->Cmd == CMD_ID_REGISTER_FOR_KEYS ? ((MSG_REGISTER_FOR_KEYS*)g)->keys
                                                  : ((MSG_UNREGISTER_FOR_KEYS*)g)->keys;
    int d = g->Cmd == CMD_ID_REGISTER_FOR_KEYS ? 1 : -1;
    for (U32 bit = KEY_BIT_VIEW; bit <= KEY_BIT_INFO; bit <<= 1)
      if (keys & bit) g_keys[bit] += d;
    H_MEMORY_vDumpMail(mail);
  }
}

// Net layer registrations of the menu task per layer, from the mail it sent to 'TVUE'.
std::map<int, int> g_layers;

void CountLayerMail()
{
  while (RTXCMSG* mail = L_MBOX_Receive(M_VIEW)) {
    GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)mail;
    if (g->Cmd == CMD_ID_REGISTER_LAYER) g_layers[((MSG_REGISTER_LAYER*)g)->layer]++;
    if (g->Cmd == CMD_ID_UNREGISTER_LAYER) g_layers[((MSG_UNREGISTER_LAYER*)g)->layer]--;
    H_MEMORY_vDumpMail(mail);
  }
}

// Every mail sent before it has been handled when it returns.
void Sync() { ASSERT_TRUE(U_MENU_bUnregisterSubMenuItemWait(kNone, kNone, SEMA_MBOX_STARTUP)); }

void Bare(CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
  m->Cmd = cmd;
  L_MBOX_Send(M_MENU, &m->msghdr, NORMAL_PRIORITY, 0);
  Sync();
}

void Key(U32 key, KEY_STATE state, CURSOR_POSITION cursor = CURSOR_UP, U32 count = 1)
{
  MSG_KEY_CHANGE* m = (MSG_KEY_CHANGE*)H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE));
  m->header.Cmd = CMD_ID_KEY_CHANGE;
  m->key = key;
  m->state = state;
  m->count = count;
  m->cursor = cursor;
  L_MBOX_Send(M_MENU, &m->header.msghdr, EXTREMELY_HIGH_PRIORITY, 0);
  Sync();
}

void Press(U32 key) { Key(key, KEY_DOWN); }
void Cursor(CURSOR_POSITION d, U32 count = 1) { Key(KEY_BIT_CURSOR, KEY_DOWN, d, count); }
void Release() { Key(KEY_BIT_CURSOR, KEY_UP, CURSOR_UP, 0); }
void Tap(CURSOR_POSITION d)
{
  Cursor(d);
  Release();
}

U32 Get(FOURCHARID id)
{
  U32 v = 0xDEADBEEF;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

void SetU(FOURCHARID id, U32 v, DATA_TYPE type = D_UNKNOWN)
{
  H_DATABASE_bUpdateEverythingU32(id, v, P_NORMAL, type, nullptr, DB_NEVER_STALE);
}

std::vector<DB_TEXT_TABLE> Rows()
{
  DB_TEXT_TABLE t[100];
  U32 n = T_MENU_u32GetActiveTitles(t, 100);
  return std::vector<DB_TEXT_TABLE>(t, t + n);
}

bool s_menuTaskStarted = false;

// A menu task of the case's own, over an empty database: the task starts with no menus, and the
// key and layer counts start with it.
void Start()
{
  if (!s_menuTaskStarted) s_menuTaskStarted = [] {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    g_keys.clear();
    g_layers.clear();
    T_MENU_vSetClockForTest(Now);
    SetU(FCC("TKBD"), kKeyboard, D_MAILBOX);
    SetU(FCC("TVUE"), M_VIEW, D_MAILBOX);
    SetU(FCC("CVEW"), kView);
    SetU(FCC("CVAS"), SPLIT_FULL_WINDOW);
    L_MBOX_DefineSema(M_MENU, SEMA_MBOX_MENU);
    lsvc_test::StartTask(MENUTASK, T_MENU_vMain);
    test_support::Eventually([] { return H_DATABASE_bFetchU32(FCC("TMNU"), nullptr, nullptr, nullptr) != FALSE; });
    Bare(CMD_ID_RUN_SYSTEM);
    U_MENU_bRegisterTab(kTab, ALARM_TAB_PRIORITY, nullptr, M_BASIC);
    Sync();
    return true;
  }();
  ASSERT_TRUE(s_menuTaskStarted);
  ASSERT_EQ(T_MENU_eActiveMenu(), NO_MENU);
}

// The menu task Start started ends with the case, with the menus, the settings and the mail the
// case left, and the language the case chose goes with the settings it wrote for it: the next
// case, or a later suite of the same process, starts over and draws in the first language.
class TMenu : public ::testing::Test {
 protected:
  void TearDown() override
  {
    if (!s_menuTaskStarted) return;
    s_menuTaskStarted = false;
    Sync();
    display_test::StopMenuTask();
    T_MENU_SEAM_vSetMessageBoxes(nullptr, nullptr);
    for (FOURCHARID id : {FCC("SLNG"), FCC("SLNS"), FCC("TVUE"), FCC("SUSR"), FCC("CUSR"), FCC("CCST")})
      H_DATABASE_vDeleteEntry(id);
    U_WSTRING_vUpdateCurrentLanguage();
    for (MBOX m : {kKeyboard, (MBOX)M_VIEW, kNavigation})
      while (RTXCMSG* mail = L_MBOX_Receive(m)) H_MEMORY_vDumpMail(mail);
  }
};

// Closes whatever is open and ends the exit-key grace period with a key that is not EXIT.
void CloseAll()
{
  U_MENU_vClearMenus();
  Sync();
  Press(KEY_BIT_VIEW);
  PassHoldOff();
}

// The main menu, opened on a view without a Swiftel menu, with the tab bar moved to the tab.
void OpenMainOnTab(DB_TEXT_TABLE tab)
{
  SetU(FCC("CVEW"), DEVELOPMENT_VIEW_PRIORITY);
  Press(KEY_BIT_MENU);
  SetU(FCC("CVEW"), kView);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_MENU);
  PassHoldOff();
  for (int i = 0; i < NUM_TAB_PRIORITIES && T_MENU_aGetActiveMenuTitle() != tab; i++) Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_aGetActiveMenuTitle(), tab);
}

// The Swiftel menu of the test's view with the highlight on the item titled title.
void OpenSwiftelOn(DB_TEXT_TABLE title)
{
  SetU(FCC("CVEW"), kView);
  Press(KEY_BIT_MENU);
  ASSERT_EQ(T_MENU_eActiveMenu(), SWIFTEL_MENU);
  for (int i = 0; i < 20 && T_MENU_pGetHighlightedTitle() != title; i++) Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), title);
}

}  // namespace

// ---- registration and order

TEST_F(TMenu, ItemsStandByPriorityAndASecondRegistrationOfATitleReplacesInPlace)
{
  Start();
  static TEXT a = T27("p5"), b = T27("p3"), c = T27("none"), d = T27("p4"), e = T27("p3 newer"), f = T27("none2");
  static const U32 values[] = {0, 1};
  static const DB_TEXT_TABLE choices[] = {kNone, kNone};
  static TEXT tab = T27("Order");
  U_MENU_bRegisterTab(tab, SONAR_TAB_PRIORITY, nullptr, M_BASIC);
  struct { DB_TEXT_TABLE title; MENU_PRIORITY prio; } order[] = {
      {a, MENU_PRIORITY_5}, {b, MENU_PRIORITY_3}, {c, NO_PRIORITY}, {d, MENU_PRIORITY_4}, {e, MENU_PRIORITY_3},
      {f, NO_PRIORITY}};
  for (auto& o : order) U_MENU_bRegisterMainSelectorMenu(o.title, tab, o.prio, FCC("TORD"), 2, choices, values, M_BASIC);
  // Same title, other priority: the content changes, the place does not.
  U_MENU_bRegisterMainSelectorMenu(a, tab, MENU_PRIORITY_0, FCC("TOR2"), 2, choices, values, M_BASIC);
  // A removal naming another table with the same words removes nothing.
  static TEXT aCopy = T27("p5");
  U_MENU_bUnregisterMainMenuItem(aCopy, tab);
  Sync();
  OpenMainOnTab(tab);
  std::vector<DB_TEXT_TABLE> want = {b, e, d, a, c, f};
  EXPECT_EQ(Rows(), want);
  U_MENU_bUnregisterMainMenuItem(d, tab);
  Sync();
  want = {b, e, a, c, f};
  EXPECT_EQ(Rows(), want);
  CloseAll();
}

TEST_F(TMenu, SwiftelMenusTakeViewItemsAndAllViewsItems)
{
  Start();
  static TEXT own = T27("own"), all = T27("all"), other = T27("other side");
  const LAYER_ID view = CHART_VIEW_PRIORITY;
  // Before any Swiftel menu exists an all-views item reaches none.
  U_MENU_bRegisterHotActionMenu(all, nullptr, MENU_PRIORITY_1, nullptr, FALSE, M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
  U_MENU_bRegisterHotActionMenu(own, nullptr, MENU_PRIORITY_2, nullptr, FALSE, M_BASIC, view, SPLIT_FULL_WINDOW);
  U_MENU_bRegisterHotActionMenu(other, nullptr, MENU_PRIORITY_3, nullptr, FALSE, M_BASIC, view, SPLIT_LEFT_WINDOW);
  U_MENU_vActivateSpecifiedHotMenu(view);
  Sync();
  ASSERT_EQ(T_MENU_eActiveMenu(), SWIFTEL_MENU);
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{own});
  // Registered while Swiftel menus exist, it reaches them and those set up later.
  U_MENU_bRegisterHotActionMenu(all, nullptr, MENU_PRIORITY_1, nullptr, FALSE, M_BASIC, USED_BY_ALL, SPLIT_FULL_WINDOW);
  Sync();
  EXPECT_EQ(Rows(), (std::vector<DB_TEXT_TABLE>{all, own}));
  U_MENU_bRegisterSwiftelMenu(RADAR_VIEW_PRIORITY, SPLIT_FULL_WINDOW);
  U_MENU_vActivateSpecifiedHotMenu(RADAR_VIEW_PRIORITY);
  Sync();
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{all});
  U_MENU_bUnregisterHotMenuItem(all, USED_BY_ALL, SPLIT_FULL_WINDOW);
  Sync();
  EXPECT_TRUE(Rows().empty());
  CloseAll();
}

// ---- values written through the keys

TEST_F(TMenu, SliderStepsInDisplayUnitsAndWritesOnRelease)
{
  Start();
  static TEXT title = T27("Gain");
  static const MENU_LIMITS limits[] = {{U_NONE, 0.0f, 30.0f, 1.0f}};
  SetU(FCC("TSLD"), 5);
  U_MENU_bRegisterHotSliderMenu(title, nullptr, MENU_SENSITIVITY, FCC("TSLD"), limits, nullptr, nullptr, nullptr, M_BASIC,
                                kView, SPLIT_FULL_WINDOW);
  Sync();
  OpenSwiftelOn(title);
  EXPECT_EQ(Get(FCC("CMNU")), (U32)SWIFTEL_MENU);
  Cursor(CURSOR_EAST);  // within the hold-off after the menu opened: ignored
  Release();
  EXPECT_EQ(Get(FCC("TSLD")), 5u);
  PassHoldOff();
  Cursor(CURSOR_EAST);
  EXPECT_EQ(Get(FCC("TSLD")), 5u) << "a slider writes when the key is released";
  Release();
  EXPECT_EQ(Get(FCC("TSLD")), 6u);
  // Held: the first 19 repeats step by one, the 25th by six.
  Cursor(CURSOR_EAST, 1);
  Cursor(CURSOR_EAST, 25);
  Release();
  EXPECT_EQ(Get(FCC("TSLD")), 13u);
  // One below the maximum with a big step count: the maximum, then the limit holds.
  SetU(FCC("TSLD"), 29);
  CloseAll();
  OpenSwiftelOn(title);
  PassHoldOff();
  Cursor(CURSOR_EAST, 24);
  Release();
  EXPECT_EQ(Get(FCC("TSLD")), 30u);
  Tap(CURSOR_EAST);
  EXPECT_EQ(Get(FCC("TSLD")), 30u);
  Tap(CURSOR_WEST);
  EXPECT_EQ(Get(FCC("TSLD")), 29u);
  CloseAll();
}

TEST_F(TMenu, ValueStepsSnapFloatsToTheGridAndClampIntegers)
{
  struct Case {
    DATA_FORMAT format;
    double start, min, max, step;
    U32 k;
    bool up;
    double want;
    BOOLEAN moved;
  } cases[] = {
      {DF_FLOAT, 3.7, 0, 10, 0.5, 1, true, 4.0, TRUE},   {DF_FLOAT, 3.7, 0, 10, 0.5, 1, false, 3.0, TRUE},
      {DF_FLOAT, 10, 0, 10, 0.5, 1, true, 10, FALSE},    {DF_FLOAT, 9.5, 0, 10, 0.5, 5, true, 10, TRUE},
      {DF_UNSIGNED32, 3, 2, 10, 4, 1, false, 2, TRUE},   {DF_UNSIGNED32, 2, 2, 10, 4, 1, false, 2, FALSE},
      {DF_UNSIGNED32, 1, 0, 10, 4, 1, false, 0, TRUE},   {DF_SIGNED32, -3, -5, 5, 2, 3, false, -5, TRUE},
      {DF_SIGNED32, 4, -5, 5, 2, 1, true, 5, TRUE},
  };
  auto word = [](DATA_FORMAT f, double d) {
    DB_DATA_TYPE v = {};
    if (f == DF_FLOAT) v.fVal = (F32)d;
    else if (f == DF_SIGNED32) v.s32Val = (S32)d;
    else v.u32Val = (U32)d;
    return v;
  };
  for (const Case& c : cases) {
    DB_DATA_TYPE units = word(c.format, c.start), value = {};
    DATA_TYPE type = c.format == DF_FLOAT ? D_FLOAT : c.format == DF_SIGNED32 ? D_SIGNED32 : D_UNKNOWN;
    BOOLEAN moved = c.up ? T_MENU_bIncrementValue(type, &value, &units, c.format, U_NONE, word(c.format, c.max),
                                                  word(c.format, c.step), c.k)
                         : T_MENU_bDecrementValue(type, &value, &units, c.format, U_NONE, word(c.format, c.min),
                                                  word(c.format, c.max), word(c.format, c.step), c.k);
    EXPECT_EQ(moved, c.moved) << c.start;
    EXPECT_EQ(units.RawData, word(c.format, c.want).RawData) << c.start << (c.up ? " up" : " down");
    EXPECT_EQ(value.RawData, word(c.format, c.want).RawData) << "internal value";
  }
}

TEST_F(TMenu, SelectorsWriteAtOnceAndKeepTheUpperBitsOfTwoBitKeys)
{
  Start();
  static TEXT tab = T27("Selectors"), sel = T27("Choice"), sn = T27("Beam");
  static const U32 values[] = {10, 20, 30};
  static const U32 bits[] = {0, 1, 2};
  static const DB_TEXT_TABLE choices[] = {kNone, kNone, kNone};
  SetU(FCC("TSEL"), 20);
  SetU(FCC("SN03"), 0x1D);
  U_MENU_bRegisterTab(tab, SIDEVIEW_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainSelectorMenu(sel, tab, MENU_PRIORITY_1, FCC("TSEL"), 3, choices, values, M_BASIC);
  U_MENU_bRegisterMainSelectorMenu(sn, tab, MENU_PRIORITY_2, FCC("SN03"), 3, choices, bits, M_BASIC);
  Sync();
  OpenMainOnTab(tab);
  EXPECT_FALSE(T_MENU_bHighlightShown()) << "the tab bar holds the keys: no row drawn highlighted";
  Tap(CURSOR_SOUTH);  // from the tab bar into the list
  EXPECT_TRUE(T_MENU_bHighlightShown());
  EXPECT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)sel);
  PassHoldOff();
  Cursor(CURSOR_EAST);
  EXPECT_EQ(Get(FCC("TSEL")), 30u) << "a selector writes at once";
  Release();
  Tap(CURSOR_EAST);  // at the last choice: no wrap-round outside a looping menu
  EXPECT_EQ(Get(FCC("TSEL")), 30u);
  Tap(CURSOR_WEST);
  Tap(CURSOR_WEST);
  Tap(CURSOR_WEST);  // never wraps to the west
  EXPECT_EQ(Get(FCC("TSEL")), 10u);
  Tap(CURSOR_SOUTH);
  PassHoldOff();
  Tap(CURSOR_EAST);  // shown as choice 1 (low bits 01); choice 2 has value 2
  EXPECT_EQ(Get(FCC("SN03")), 0x1Eu);
  Tap(CURSOR_SOUTH);  // from the last row back to the tab bar
  EXPECT_FALSE(T_MENU_bHighlightShown());
  CloseAll();
}

TEST_F(TMenu, ActionWithConfirmationRunsOnTheSecondEastOnly)
{
  Start();
  static std::atomic<int> runs{0};  // its handler takes no capture
  runs = 0;
  static TEXT title = T27("Reset");
  U_MENU_bRegisterHotActionMenu(title, nullptr, MENU_PRIORITY_9, [] { runs++; }, TRUE, M_BASIC, kView,
                                SPLIT_FULL_WINDOW);
  Sync();
  OpenSwiftelOn(title);
  char box[64] = "x";
  EXPECT_FALSE(T_MENU_bConfirmShown(box, sizeof box));
  PassHoldOff();
  Tap(CURSOR_EAST);
  EXPECT_EQ(runs.load(), 0);
  ASSERT_TRUE(T_MENU_bConfirmShown(box, sizeof box));  // the box as the host's status lists it
  EXPECT_STREQ(box, "Confirm: Reset");
  Tap(CURSOR_WEST);  // withdraws
  EXPECT_FALSE(T_MENU_bConfirmShown(box, sizeof box));
  Tap(CURSOR_EAST);
  EXPECT_EQ(runs.load(), 0);
  Press(KEY_BIT_EXIT);  // withdraws, menu stays
  EXPECT_EQ(T_MENU_eActiveMenu(), SWIFTEL_MENU);
  Tap(CURSOR_EAST);
  Tap(CURSOR_EAST);
  EXPECT_EQ(runs.load(), 1);
  CloseAll();
}

TEST_F(TMenu, LeftRightActionRunsThePressedSidesPressAndItsRelease)
{
  Start();
  static std::atomic<int> rightPress{0}, rightRelease{0}, leftRelease{0};
  rightPress = rightRelease = leftRelease = 0;
  static TEXT tab = T27("Sides"), sub = T27("Sides Sub"), toSub = T27("to Sides Sub"), item = T27("Zoom");
  static TEXT out = T27("Out"), in = T27("In");
  static const DB_TEXT_TABLE subs[] = {sub};
  U_MENU_bRegisterTab(tab, DATA_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainSubMenu(toSub, tab, MENU_PRIORITY_0, subs, subs, nullptr, 1, M_BASIC);
  // The left side has a release but no press.
  U_MENU_bRegisterSubMenuLeftRightActionMenu(item, sub, nullptr, out, nullptr, [] { leftRelease++; }, in,
                                             [] { rightPress++; }, [] { rightRelease++; }, MENU_PRIORITY_0, M_BASIC);
  Sync();
  OpenMainOnTab(tab);
  Tap(CURSOR_SOUTH);
  PassHoldOff();
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_aGetActiveMenuTitle(), (DB_TEXT_TABLE)sub);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)item);
  PassHoldOff();
  Cursor(CURSOR_EAST);
  EXPECT_EQ(rightPress.load(), 1);
  EXPECT_EQ(rightRelease.load(), 0);
  Release();
  EXPECT_EQ(rightRelease.load(), 1);
  // A side without a press starts nothing, so its release is not called either.
  Tap(CURSOR_WEST);
  EXPECT_EQ(leftRelease.load(), 0);
  EXPECT_EQ(rightPress.load(), 1);
  EXPECT_EQ(rightRelease.load(), 1);
  CloseAll();
}

// ---- menus, levels and user modes

TEST_F(TMenu, SubMenusNestFourDeepAndADeeperOneIsRefused)
{
  Start();
  static TEXT tab = T27("Deep"), s1 = T27("S1"), s2 = T27("S2"), s3 = T27("S3"), s4 = T27("S4"), s5 = T27("S5");
  static TEXT i0 = T27("to S1"), i1 = T27("to S2"), i2 = T27("to S3"), i3 = T27("to S4"), i4 = T27("to S5"), leaf = T27("leaf");
  static const DB_TEXT_TABLE n1[] = {s1}, n2[] = {s2}, n3[] = {s3}, n4[] = {s4}, n5[] = {s5};
  U_MENU_bRegisterTab(tab, SONAR_3D_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainSubMenu(i0, tab, MENU_PRIORITY_0, n1, n1, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSubMenu(i1, s1, nullptr, MENU_PRIORITY_0, n2, n2, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSubMenu(i2, s2, nullptr, MENU_PRIORITY_0, n3, n3, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSubMenu(i3, s3, nullptr, MENU_PRIORITY_0, n4, n4, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSubMenu(i4, s4, nullptr, MENU_PRIORITY_0, n5, n5, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(leaf, s5, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  Sync();
  OpenMainOnTab(tab);
  Tap(CURSOR_SOUTH);
  const ACTIVE_MENU levels[] = {MAIN_SUB_MENU, MAIN_SUB_MENU_1, MAIN_SUB_MENU_2, MAIN_SUB_MENU_3};
  for (ACTIVE_MENU want : levels) {
    PassHoldOff();
    Tap(CURSOR_EAST);
    EXPECT_EQ(T_MENU_eActiveMenu(), want);
  }
  EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (DB_TEXT_TABLE)s4);
  PassHoldOff();
  Tap(CURSOR_EAST);  // a fifth level does not fit
  EXPECT_EQ(T_MENU_eActiveMenu(), MAIN_SUB_MENU_3);
  EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (DB_TEXT_TABLE)s4);
  Press(KEY_BIT_EXIT);
  EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (DB_TEXT_TABLE)s3);
  Press(KEY_BIT_MENU);  // MENU in a main sub-menu closes everything
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
  CloseAll();
}

// Rows that come and go above the highlight while a sub-menu is open (an accessory's menu
// rebuilt as its state changes) leave the highlight on its item; the item itself going leaves
// it on its row, now the next item's.
TEST_F(TMenu, AnOpenSubMenuRebuiltKeepsTheHighlightOnItsItem)
{
  Start();
  static TEXT tab = T27("Keep"), sub = T27("Rows"), one = T27("one"), two = T27("two"), three = T27("three"),
              four = T27("four");
  static const DB_TEXT_TABLE names[] = {sub};
  U_MENU_bRegisterTab(tab, NAV_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainSubMenu(sub, tab, MENU_PRIORITY_0, names, names, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(two, sub, nullptr, MENU_PRIORITY_2, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(three, sub, nullptr, MENU_PRIORITY_3, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(four, sub, nullptr, MENU_PRIORITY_4, nullptr, FALSE, M_BASIC);
  Sync();
  OpenMainOnTab(tab);
  Tap(CURSOR_SOUTH);
  PassHoldOff();
  Tap(CURSOR_EAST);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_SUB_MENU);
  Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)three);

  U_MENU_bRegisterSubMenuActionMenu(one, sub, nullptr, MENU_PRIORITY_1, nullptr, FALSE, M_BASIC);
  Sync();
  ASSERT_EQ(Rows(), (std::vector<DB_TEXT_TABLE>{one, two, three, four}));
  EXPECT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)three) << "a row added above";
  U_MENU_bUnregisterSubMenuItem(sub, one);
  U_MENU_bUnregisterSubMenuItem(sub, two);
  Sync();
  EXPECT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)three) << "rows gone above";
  EXPECT_EQ(T_MENU_u32GetCurrentIndex(), 0u);
  U_MENU_bRegisterSubMenuActionMenu(two, sub, nullptr, MENU_PRIORITY_2, nullptr, FALSE, M_BASIC);
  Sync();
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)three);
  U_MENU_bUnregisterSubMenuItem(sub, three);
  Sync();
  EXPECT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)four) << "the item gone: its row";
  CloseAll();
}

// An accessory rebuilds its sub-menu as its state changes: items taken away and registered
// again, one state's item replaced by the next's. The highlighted item taken away leaves the
// highlight on its row until a key moves it: what comes to that row takes it, and the item
// registered again takes it back.
TEST_F(TMenu, AnOpenSubMenuRebuiltThroughItsItemsGoingKeepsTheHighlightOnItsRowTillTheItemComesBack)
{
  Start();
  static TEXT tab = T27("Rebuilt"), sub = T27("Anchor"), up = T27("Up"), pause = T27("Pause"), down = T27("Down"),
              mode = T27("Mode"), speed = T27("Speed");
  static const DB_TEXT_TABLE names[] = {sub};
  struct Item {
    DB_TEXT_TABLE title;
    MENU_PRIORITY prio;
  };
  static const Item kAll[] = {{up, MENU_PRIORITY_1}, {pause, MENU_PRIORITY_2}, {down, MENU_PRIORITY_3},
                              {mode, MENU_PRIORITY_4}, {speed, MENU_PRIORITY_5}};
  const auto add = [](DB_TEXT_TABLE t) {
    for (const Item& i : kAll)
      if (i.title == t) U_MENU_bRegisterSubMenuActionMenu(t, sub, nullptr, i.prio, nullptr, FALSE, M_BASIC);
  };
  const auto remove = [](DB_TEXT_TABLE t) { U_MENU_bUnregisterSubMenuItem(sub, t); };
  const auto title = [](DB_TEXT_TABLE t) { return std::string(t ? t[0] : "(none)"); };
  U_MENU_bRegisterTab(tab, NAV_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainSubMenu(sub, tab, MENU_PRIORITY_0, names, names, nullptr, 1, M_BASIC);
  OpenMainOnTab(tab);
  Tap(CURSOR_SOUTH);
  PassHoldOff();

  struct Step {
    std::vector<DB_TEXT_TABLE> gone, come;
  };
  struct Case {
    const char* what;
    std::vector<DB_TEXT_TABLE> start;
    DB_TEXT_TABLE highlighted;
    std::vector<Step> steps;
    std::vector<DB_TEXT_TABLE> highlights;  // after each step
  } cases[] = {
      {"every item taken away and registered again", {up, down, mode, speed}, down,
       {{{up, down, mode, speed}, {up, down, mode, speed}}}, {down}},
      {"the item replaced by the next state's at its row, then back", {up, down, mode, speed}, down,
       {{{down}, {pause}}, {{pause}, {down}}}, {pause, down}},
      {"the next state's item above takes the row, the item back takes it again", {down, mode, speed}, down,
       {{{down}, {up, pause}}, {{pause}, {down}}}, {up, down}},
      {"the rows cleared, then the item and those above it back", {up, down, mode}, down,
       {{{up, down, mode}, {}}, {{}, {up, down, mode}}}, {nullptr, down}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const Item& i : kAll) remove(i.title);
    for (DB_TEXT_TABLE t : c.start) add(t);
    Sync();
    Tap(CURSOR_EAST);
    ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_SUB_MENU);
    for (int i = 0; i < 8 && T_MENU_pGetHighlightedTitle() != c.highlighted; i++) Tap(CURSOR_SOUTH);
    ASSERT_EQ(T_MENU_pGetHighlightedTitle(), c.highlighted);
    for (size_t s = 0; s < c.steps.size(); s++) {
      for (DB_TEXT_TABLE t : c.steps[s].gone) remove(t);
      for (DB_TEXT_TABLE t : c.steps[s].come) add(t);
      Sync();
      EXPECT_EQ(title(T_MENU_pGetHighlightedTitle()), title(c.highlights[s])) << "step " << s;
    }
    Press(KEY_BIT_EXIT);
    ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_MENU);
    PassHoldOff();
  }

  // a key ends the hold: the highlight stays where the key put it when the item comes back
  for (DB_TEXT_TABLE t : {up, down, mode, speed}) add(t);
  Sync();
  Tap(CURSOR_EAST);
  Tap(CURSOR_SOUTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)down);
  remove(down);
  Sync();
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)mode);
  Tap(CURSOR_SOUTH);
  Tap(CURSOR_NORTH);
  ASSERT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)mode);
  add(down);
  Sync();
  EXPECT_EQ(T_MENU_pGetHighlightedTitle(), (DB_TEXT_TABLE)mode) << "moved by a key since the item went";
  CloseAll();
}

TEST_F(TMenu, UserModeDecidesWhichItemsAreListed)
{
  Start();
  static TEXT tab = T27("Levels"), basic = T27("basic"), adv = T27("advanced"), excl = T27("basic only");
  U_MENU_bRegisterTab(tab, NAV_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainActionMenu(basic, tab, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterMainActionMenu(adv, tab, MENU_PRIORITY_1, nullptr, FALSE, M_ADVANCED);
  U_MENU_bRegisterMainActionMenu(excl, tab, MENU_PRIORITY_2, nullptr, FALSE, M_EXCLUSIVE_BASIC);
  Sync();
  OpenMainOnTab(tab);
  EXPECT_EQ(Rows(), (std::vector<DB_TEXT_TABLE>{basic, excl}));
  H_DATABASE_bUpdateValueU32(FCC("CUSR"), M_ADVANCED, P_NORMAL);
  Sync();
  EXPECT_EQ(Rows(), (std::vector<DB_TEXT_TABLE>{basic, adv}));
  H_DATABASE_bUpdateValueU32(FCC("CUSR"), M_BASIC, P_NORMAL);
  CloseAll();
}

// ---- bad registrations

TEST_F(TMenu, RegistrationsThatCannotBePlacedAreDropped)
{
  Start();
  static TEXT unknown = T27("unknown"), item = T27("item"), tab = T27("Full");
  static const MENU_LIMITS limits[] = {{U_NONE, 0.0f, 1.0f, 1.0f}};
  U_MENU_bRegisterMainActionMenu(item, unknown, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterSubMenuSliderMenu(item, unknown, nullptr, MENU_PRIORITY_0, FCC("TBAD"), limits, nullptr, nullptr,
                                    nullptr, M_BASIC);
  U_MENU_bRegisterInfoActionMenu(item, unknown, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterTabMenuActionMenu(item, unknown, unknown, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  for (S32 slot : {99, -1}) {
    MSG_ADD_MENU_TAB* t = (MSG_ADD_MENU_TAB*)H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_MENU_TAB));
    t->header.Cmd = CMD_ID_REGISTER_MENU_TAB;
    t->pTabName = unknown;
    memcpy(&t->priority, &slot, sizeof slot);  // a word no enumerator names
    L_MBOX_Send(M_MENU, &t->header.msghdr, NORMAL_PRIORITY, 0);
  }
  // A tabbed menu of seven tabs does not fit the six of a tabbed menu.
  static const DB_TEXT_TABLE seven[] = {kNone, kNone, kNone, kNone, kNone, kNone, kNone};
  static BOOLEAN on[7] = {TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, TRUE};
  U_MENU_bRegisterTab(tab, CHART_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainTabMenu(item, tab, MENU_PRIORITY_0, seven, 7, nullptr, nullptr, nullptr, on, M_BASIC);
  // An unknown control and a key of a type no control steps.
  SetU(FCC("TPOS"), 0, D_POSITION);
  U_MENU_bRegisterMainSliderMenu(unknown, tab, MENU_PRIORITY_1, FCC("TPOS"), limits, nullptr, nullptr, nullptr, M_BASIC);
  MSG_ADD_MENU_ITEM* bad = (MSG_ADD_MENU_ITEM*)H_MEMORY_pvCalloc(1, sizeof(MSG_ADD_MENU_ITEM));
  bad->header.Cmd = CMD_ID_REGISTER_MENU_ITEM;
  bad->pTabName = tab;
  bad->descriptor.pMenuName = kNone;
  const S32 control = 99;
  memcpy(&bad->descriptor.control, &control, sizeof control);
  L_MBOX_Send(M_MENU, &bad->header.msghdr, NORMAL_PRIORITY, 0);
  // Ninety items: the open menu lists the first eighty.
  static TEXT many[90] = {};
  static const char* manyText[90][27];
  for (int i = 0; i < 90; i++) {
    for (auto& s : manyText[i]) s = "row";
    U_MENU_bRegisterMainActionMenu((DB_TEXT_TABLE)manyText[i], tab, MENU_PRIORITY_2, nullptr, FALSE, M_BASIC);
  }
  (void)many;
  Sync();
  OpenMainOnTab(tab);
  std::vector<DB_TEXT_TABLE> rows = Rows();
  ASSERT_EQ(rows.size(), 80u);
  EXPECT_EQ(rows[0], (DB_TEXT_TABLE)unknown) << "the slider bound to an unsteppable key is listed, inert";
  Tap(CURSOR_NORTH);  // from the tab bar onto the last listed row, inside the eighty
  EXPECT_EQ(T_MENU_u32GetCurrentIndex(), 79u);
  CloseAll();
  // An info menu that is not registered opens nothing.
  const DB_TEXT_TABLE active[] = {item};
  U_MENU_ActivateInfoMenu(unknown, active, 1, FALSE, nullptr);
  Sync();
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
}

TEST_F(TMenu, ItemsRegisteredBeforeTheirMenuWaitForIt)
{
  Start();
  static TEXT tab = T27("Later"), early = T27("early"), gone = T27("taken back"), sub = T27("Later Sub");
  static TEXT toSub = T27("to Later Sub"), inSub = T27("in the sub-menu"), pane = T27("left pane item");
  static const DB_TEXT_TABLE subs[] = {sub};
  const U32 droppedBefore = T_MENU_u32DroppedRegistrations();
  // Into a tab, a sub-menu and a pane's Swiftel menu, each before its menu; one is taken back.
  U_MENU_bRegisterMainActionMenu(early, tab, MENU_PRIORITY_1, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterMainActionMenu(gone, tab, MENU_PRIORITY_2, nullptr, FALSE, M_BASIC);
  U_MENU_bUnregisterMainMenuItem(gone, tab);
  U_MENU_bRegisterSubMenuActionMenu(inSub, sub, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  const LAYER_ID view = SONAR_DUAL_BEAM_VIEW_PRIORITY;
  U_MENU_bRegisterSwiftelMenu(view, SPLIT_RIGHT_WINDOW);
  U_MENU_bRegisterHotActionMenu(pane, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC, view, SPLIT_LEFT_WINDOW);
  Sync();
  DB_TEXT_TABLE titles[4];
  EXPECT_EQ(T_MENU_u32GetTabTitles(tab, titles, 4), 0u);
  // The tab comes, with an item that opens the sub-menu: everything waiting is placed.
  U_MENU_bRegisterTab(tab, SUMMIT_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainSubMenu(toSub, tab, MENU_PRIORITY_0, subs, subs, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSwiftelMenu(view, SPLIT_LEFT_WINDOW);
  Sync();
  OpenMainOnTab(tab);
  EXPECT_EQ(Rows(), (std::vector<DB_TEXT_TABLE>{toSub, early}));
  Tap(CURSOR_SOUTH);
  PassHoldOff();
  Tap(CURSOR_EAST);
  EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (DB_TEXT_TABLE)sub);
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{inSub});
  CloseAll();
  SetU(FCC("CVAS"), SPLIT_LEFT_WINDOW);
  U_MENU_vActivateSpecifiedHotMenu(view);
  Sync();
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{pane});
  SetU(FCC("CVAS"), SPLIT_FULL_WINDOW);
  CloseAll();
  EXPECT_EQ(T_MENU_u32DroppedRegistrations(), droppedBefore);
}

// Each way a menu comes places what waits for it: an info menu or a sub-menu registered by mail,
// a tabbed menu's tab made by its item, a sub-menu made by an item that itself waited for its
// tab, and a tab the basic mode hides that the advanced mode shows.
TEST_F(TMenu, AWaitingItemIsPlacedByEachWayItsMenuComes)
{
  Start();
  static TEXT info = T27("Info Later"), inInfo = T27("in the info menu"), sub = T27("Sub Later"),
              inSub = T27("in the mailed sub-menu"), tab = T27("Ways"),
              rigs = T27("Rigs Later"), rigTab = T27("Rig Tab"), inRig = T27("in the rig tab"),
              chainTab = T27("Chain"), toChain = T27("to Chain Sub"), chainSub = T27("Chain Sub"),
              inChain = T27("in the chain sub-menu"), hidden = T27("Expert"), inHidden = T27("expert item");
  static const DB_TEXT_TABLE chainSubs[] = {chainSub}, rigTabs[] = {rigTab};
  static BOOLEAN rigShown[1] = {TRUE};
  const U32 droppedBefore = T_MENU_u32DroppedRegistrations();
  U_MENU_bRegisterInfoActionMenu(inInfo, info, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(inSub, sub, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterTabMenuActionMenu(inRig, rigs, rigTab, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterSubMenuActionMenu(inChain, chainSub, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterMainSubMenu(toChain, chainTab, MENU_PRIORITY_0, chainSubs, chainSubs, nullptr, 1, M_BASIC);
  Sync();
  Press(KEY_BIT_VIEW);  // mail that brings no menu
  PassHoldOff();
  // The info menu by mail.
  U_MENU_bRegisterInfoMenu(info);
  static const DB_TEXT_TABLE shown[] = {inInfo};
  U_MENU_ActivateInfoMenu(info, shown, 1, FALSE, nullptr);
  Sync();
  ASSERT_EQ(T_MENU_eActiveMenu(), INFO_MENU);
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{inInfo});
  CloseAll();
  // The sub-menu by mail, with no item that opens it yet: a jump into it lists its item.
  U_MENU_bRegisterSubMenu(sub, MENU_PRIORITY_0, nullptr, M_BASIC);
  Sync();
  T_MENU_vSetJumpReady(TRUE);
  T_MENU_vJumpIntoSubMenu(sub, FALSE);
  EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (DB_TEXT_TABLE)sub);
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{inSub});
  CloseAll();
  // The tabbed menu's tab by the tabbed menu's item, in a tab that came before it.
  U_MENU_bRegisterTab(tab, SUMMIT_TAB_PRIORITY, nullptr, M_BASIC);
  Sync();
  U_MENU_bRegisterMainTabMenu(rigs, tab, MENU_PRIORITY_1, rigTabs, 1, nullptr, nullptr, nullptr, rigShown, M_BASIC);
  Sync();
  OpenMainOnTab(tab);
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{rigs});
  Tap(CURSOR_SOUTH);
  PassHoldOff();
  Tap(CURSOR_EAST);
  EXPECT_EQ(T_MENU_eActiveMenu(), MAIN_TAB_MENU);
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{inRig});
  CloseAll();
  // The chain: the tab places the waiting item that opens the sub-menu, which places the item
  // that waits in it.
  U_MENU_bRegisterTab(chainTab, CHART_TAB_PRIORITY, nullptr, M_BASIC);
  Sync();
  OpenMainOnTab(chainTab);
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{toChain});
  Tap(CURSOR_SOUTH);
  PassHoldOff();
  Tap(CURSOR_EAST);
  EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (DB_TEXT_TABLE)chainSub);
  EXPECT_EQ(Rows(), std::vector<DB_TEXT_TABLE>{inChain});
  CloseAll();
  // An advanced tab past every basic one, registered while the main menu is open in the basic
  // mode: its item waits until the advanced mode shows the tab.
  OpenMainOnTab(tab);
  U_MENU_bRegisterTab(hidden, FOURTEENTH_TAB_PRIORITY, nullptr, M_ADVANCED);
  Sync();
  U_MENU_bRegisterMainActionMenu(inHidden, hidden, MENU_PRIORITY_0, nullptr, FALSE, M_ADVANCED);
  Sync();
  Tap(CURSOR_EAST);
  DB_TEXT_TABLE titles[4];
  EXPECT_EQ(T_MENU_u32GetTabTitles(hidden, titles, 4), 0u);
  H_DATABASE_bUpdateValueU32(FCC("CUSR"), M_ADVANCED, P_NORMAL);
  Sync();
  ASSERT_EQ(T_MENU_u32GetTabTitles(hidden, titles, 4), 1u);
  EXPECT_EQ(titles[0], (DB_TEXT_TABLE)inHidden);
  H_DATABASE_bUpdateValueU32(FCC("CUSR"), M_BASIC, P_NORMAL);
  CloseAll();
  EXPECT_EQ(T_MENU_u32DroppedRegistrations(), droppedBefore);
}

// A registration of an item that waits replaces it there, however often it comes, and takes no
// second slot of the 200.
TEST_F(TMenu, AnItemRegisteredAgainWhileItWaitsKeepsOneSlot)
{
  Start();
  static TEXT tab = T27("Again"), item = T27("again and again"), other = T27("waits beside it");
  const U32 droppedBefore = T_MENU_u32DroppedRegistrations();
  U_MENU_bRegisterMainActionMenu(other, tab, MENU_PRIORITY_2, nullptr, FALSE, M_BASIC);
  for (int i = 0; i < 250; i++) U_MENU_bRegisterMainActionMenu(item, tab, MENU_PRIORITY_1, nullptr, FALSE, M_BASIC);
  Sync();
  EXPECT_EQ(T_MENU_u32DroppedRegistrations(), droppedBefore);
  U_MENU_bRegisterTab(tab, SUMMIT_TAB_PRIORITY, nullptr, M_BASIC);
  Sync();
  OpenMainOnTab(tab);
  EXPECT_EQ(Rows(), (std::vector<DB_TEXT_TABLE>{item, other}));
  CloseAll();
}

TEST_F(TMenu, SubMenuTableHoldsOneHundredAndDropsTheRest)
{
  Start();
  static const char* names[101][27];
  for (auto& n : names)
    for (auto& s : n) s = "sub";
  for (auto& n : names) U_MENU_bRegisterSubMenu((DB_TEXT_TABLE)n, NO_PRIORITY, nullptr, M_BASIC);
  static TEXT item = T27("in the 101st");
  U_MENU_bRegisterSubMenuActionMenu(item, (DB_TEXT_TABLE)names[100], nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  // An item whose sub-menus cannot be registered is dropped whole.
  static const DB_TEXT_TABLE one[] = {(DB_TEXT_TABLE)names[100]};
  static TEXT tab = T27("SubFull");
  U_MENU_bRegisterTab(tab, QZ_CARTOGRAPHY_TAB_PRIORITY, nullptr, M_BASIC);
  U_MENU_bRegisterMainSubMenu(item, tab, MENU_PRIORITY_0, one, one, nullptr, 1, M_BASIC);
  Sync();
  OpenMainOnTab(tab);
  EXPECT_TRUE(Rows().empty());
  CloseAll();
}

// ---- key registrations stay balanced

TEST_F(TMenu, KeyRegistrationsAreGivenBackAsOftenAsTaken)
{
  Start();
  static TEXT item = T27("held");
  U_MENU_bRegisterHotActionMenu(item, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC, kView, SPLIT_FULL_WINDOW);
  Sync();
  CountKeyMail();
  CountLayerMail();
  std::map<U32, int> before = g_keys;
  OpenSwiftelOn(item);
  Press(KEY_BIT_MENU);  // on to the main menu
  U_MENU_vActivateSpecifiedHotMenu(kView);  // opened again over it, twice
  U_MENU_vActivateSpecifiedHotMenu(kView);
  Sync();
  CountKeyMail();
  EXPECT_EQ(g_keys[KEY_BIT_MARK] - before[KEY_BIT_MARK], 1) << "one registration while a menu is open";
  EXPECT_EQ(g_keys[KEY_BIT_CURSOR] - before[KEY_BIT_CURSOR], 1);
  U_MENU_vClearMenus();
  Sync();
  CountKeyMail();
  EXPECT_EQ(g_keys[KEY_BIT_MARK], before[KEY_BIT_MARK]);
  EXPECT_EQ(g_keys[KEY_BIT_EXIT] - before[KEY_BIT_EXIT], 1) << "EXIT is kept for the grace period";
  Press(KEY_BIT_EXIT);  // swallowed: nothing opens, nothing is given back
  CountKeyMail();
  EXPECT_EQ(g_keys[KEY_BIT_EXIT] - before[KEY_BIT_EXIT], 1);
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
  Press(KEY_BIT_VIEW);  // any other key ends the grace period at once
  CountKeyMail();
  for (U32 bit = KEY_BIT_VIEW; bit <= KEY_BIT_INFO; bit <<= 1)
    EXPECT_EQ(g_keys[bit], before[bit]) << "key bit " << bit;
  EXPECT_EQ(g_keys[KEY_BIT_MENU], 1) << "the MENU key stays with the menu task";
  CountLayerMail();
  for (auto& [layer, n] : g_layers) EXPECT_EQ(n, 0) << "layer " << layer << " left registered";
  EXPECT_TRUE(g_layers.count(SWIFTEL_MENU_LAYER) && g_layers.count(MAIN_MENU_LAYER));
  PassHoldOff();
}

// The view selection with nothing it may list (views register there as they are built; only
// the view texts are listed) opens nothing and so takes no keys: VIEW and EXIT stay with the
// views.
TEST_F(TMenu, ASwiftelMenuOpenedByMailWithNothingToListTakesNoKeys)
{
  Start();
  static TEXT notAView = T27("not a view");
  U_MENU_bRegisterHotActionMenu(notAView, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC,
                                VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
  Sync();
  CountKeyMail();
  std::map<U32, int> before = g_keys;
  for (LAYER_ID view : {VIRTUAL_DISPLAY_VIEW_LAYER, DEVELOPMENT_VIEW_PRIORITY}) {  // unlisted, none at all
    U_MENU_vActivateSpecifiedHotMenu(view);
    Sync();
    CountKeyMail();
    EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU) << view;
    for (U32 bit = KEY_BIT_VIEW; bit <= KEY_BIT_INFO; bit <<= 1) EXPECT_EQ(g_keys[bit], before[bit]) << bit;
  }
  // Over an open menu it closes that one: its keys go back and no menu is left holding them.
  SetU(FCC("CVEW"), DEVELOPMENT_VIEW_PRIORITY);
  Press(KEY_BIT_MENU);
  SetU(FCC("CVEW"), kView);
  ASSERT_EQ(T_MENU_eActiveMenu(), MAIN_MENU);
  U_MENU_vActivateSpecifiedHotMenu(VIRTUAL_DISPLAY_VIEW_LAYER);
  Sync();
  CountKeyMail();
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
  for (U32 bit = KEY_BIT_VIEW; bit <= KEY_BIT_INFO; bit <<= 1) EXPECT_EQ(g_keys[bit], before[bit]) << bit;
  U_MENU_bUnregisterHotMenuItem(notAView, VIRTUAL_DISPLAY_VIEW_LAYER, SPLIT_FULL_WINDOW);
  CloseAll();
}

TEST_F(TMenu, QuickSetUpMenuListsEveryLevelAndExitGivesItsKeysBack)
{
  Start();
  static TEXT a = T27("quick a"), b = T27("quick b");
  static const MENU_LIMITS limits[] = {{U_NONE, 0.0f, 5.0f, 1.0f}};
  U_MENU_bRegisterQuickSliderMenu(b, MENU_PRIORITY_2, FCC("TQK1"), limits, nullptr, nullptr, nullptr, M_SUPER_USER);
  U_MENU_bRegisterQuickSliderMenu(a, MENU_PRIORITY_1, FCC("TQK2"), limits, nullptr, nullptr, nullptr, M_BASIC);
  Sync();
  CountKeyMail();
  std::map<U32, int> before = g_keys;
  T_MENU_vActivateQuickMenu();
  EXPECT_EQ(T_MENU_eActiveMenu(), QUICK_SETUP_MENU);
  EXPECT_EQ(Get(FCC("CMNU")), (U32)QUICK_SETUP_MENU);
  EXPECT_EQ(Rows(), (std::vector<DB_TEXT_TABLE>{a, b}));
  Press(KEY_BIT_EXIT);
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
  CountKeyMail();
  for (U32 bit = KEY_BIT_VIEW; bit <= KEY_BIT_INFO; bit <<= 1)
    EXPECT_EQ(g_keys[bit], before[bit]) << "key bit " << bit;
  CloseAll();
}

TEST_F(TMenu, AFifthFloatingMenuTakesTheFourthSlotAndItsKeysCallItsHandlers)
{
  Start();
  static TEXT f1 = T27("F1"), f2 = T27("F2"), f3 = T27("F3"), f4 = T27("F4"), f5 = T27("F5"), item = T27("go");
  static std::atomic<int> gotos{0}, exits{0};
  gotos = exits = 0;
  for (DB_TEXT_TABLE f : {f1, f2, f3, f4}) U_MENU_bRegisterFloatingMenu(f, nullptr, nullptr, FALSE, nullptr);
  U_MENU_bRegisterFloatingActionMenu(f4, item, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_bRegisterFloatingMenu(f5, [] { gotos++; }, [] { exits++; }, FALSE, nullptr);
  U_MENU_bRegisterFloatingActionMenu(f5, item, nullptr, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  U_MENU_ActivateFloatingMenu(f4);  // no longer registered
  Sync();
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
  U_MENU_ActivateFloatingMenu(f5);
  Sync();
  ASSERT_EQ(T_MENU_eActiveMenu(), FLOATING_MENU);
  EXPECT_EQ(Get(FCC("CMNU")), (U32)FLOATING_MENU);
  Press(KEY_BIT_GOTO);
  EXPECT_EQ(gotos.load(), 1);
  Press(KEY_BIT_EXIT);
  EXPECT_EQ(exits.load(), 1);
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
  CloseAll();
}

TEST_F(TMenu, InfoMenuListsTheItemsNamedWhenItOpens)
{
  Start();
  static TEXT info = T27("Waypoint"), a = T27("a"), b = T27("b"), c = T27("c");
  U_MENU_bRegisterInfoMenu(info);
  for (DB_TEXT_TABLE t : {a, b, c}) U_MENU_bRegisterInfoActionMenu(t, info, MENU_PRIORITY_0, nullptr, FALSE, M_BASIC);
  static const DB_TEXT_TABLE shown[] = {a, c};
  U_MENU_ActivateInfoMenu(info, shown, 2, TRUE, "Alt");
  Sync();
  ASSERT_EQ(T_MENU_eActiveMenu(), INFO_MENU);
  // Equal priorities: each later item goes directly after the head (a c b), b is not named.
  EXPECT_EQ(Rows(), (std::vector<DB_TEXT_TABLE>{a, c}));
  Press(KEY_BIT_INFO);
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
  CloseAll();
}

TEST_F(TMenu, SingleCentredSelectorOpensAtOnceAndLoopsWhenAsked)
{
  Start();
  static TEXT title = T27("Loop");
  static const U32 values[] = {1, 2, 3};
  static const DB_TEXT_TABLE choices[] = {kNone, kNone, kNone};
  SetU(FCC("TLOP"), 3);
  U_MENU_bRegisterSingleCenteredMenuSelectorMenu(title, FCC("TLOP"), 3, choices, values, TRUE, TRUE);
  Sync();
  ASSERT_EQ(T_MENU_eActiveMenu(), SINGLE_CENTERED_MENU);
  EXPECT_EQ(T_MENU_aGetActiveMenuTitle(), (DB_TEXT_TABLE)title);
  PassHoldOff();
  Tap(CURSOR_EAST);
  EXPECT_EQ(Get(FCC("TLOP")), 1u) << "past the last choice it starts again";
  T_MENU_vDoRemoveSingleCenteredMenu();
  EXPECT_EQ(T_MENU_eActiveMenu(), NO_MENU);
  CloseAll();
}

TEST_F(TMenu, UserModeIsSavedAtShutdownAndBasicInPointOfSale)
{
  Start();
  H_DATABASE_bUpdateValueU32(FCC("CUSR"), M_ADVANCED, P_NORMAL);
  Bare(CMD_ID_SHUTDOWN);
  EXPECT_EQ(Get(FCC("SUSR")), (U32)M_ADVANCED);
  Bare(CMD_ID_RUN_SYSTEM);
  EXPECT_EQ(Get(FCC("CUSR")), (U32)M_ADVANCED);
  SetU(FCC("CCST"), 6);  // point of sale
  Bare(CMD_ID_RUN_SYSTEM);
  EXPECT_EQ(Get(FCC("CUSR")), (U32)M_BASIC);
  SetU(FCC("CCST"), 3);
  CloseAll();
}

// ---- the language-mode change

namespace {
struct Question {
  std::string title, text;
  MENU_FUNCTION pNo = nullptr, pYes = nullptr;
  int asked = 0;
};
Question g_q;
// The question comes in the form of the language being chosen: 16-bit for the Unicode ones.
std::string Narrow(const char* p)
{
  std::string s;
  if (p == nullptr) return s;
  if (p[0] != 0) return p;
  for (; p[0] != 0 || p[1] != 0; p += 2) s += p[1];
  return s;
}
void Ask(const char* pTitle, const char* pStatement, MENU_FUNCTION pNo, MENU_FUNCTION pYes)
{
  g_q.title = Narrow(pTitle);
  g_q.text = Narrow(pStatement);
  g_q.pNo = pNo;
  g_q.pYes = pYes;
  g_q.asked++;
}
bool WipeMail()
{
  bool seen = false;
  while (RTXCMSG* mail = L_MBOX_Receive(kNavigation)) {
    seen = seen || ((GENERIC_MESSAGE*)mail)->Cmd == CMD_ID_NAV_WIPE_FLASH;
    H_MEMORY_vDumpMail(mail);
  }
  return seen;
}
}  // namespace

TEST_F(TMenu, LanguageModeWarningCancelsToThePreviousLanguageAndExitNeverWipes)
{
  Start();
  T_MENU_SEAM_vSetMessageBoxes(Ask, nullptr);
  SetU(FCC("TNAV"), kNavigation, D_MAILBOX);
  SetU(FCC("SLNS"), 0);
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_GERMAN, P_NORMAL);
  Sync();
  g_q = Question{};
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_ENGLISH_UNICODE, P_NORMAL);
  Sync();
  ASSERT_EQ(g_q.asked, 1);
  EXPECT_EQ(g_q.title, "Asian Mode");
  EXPECT_EQ(g_q.text.rfind("WARNING: Changing language mode will delete all waypoints", 0), 0u);
  // EXIT and "No" answer pNo: it must be the cancelling answer.
  EXPECT_EQ(g_q.pNo, &T_MENU_vCancelLanguageModeChange);
  EXPECT_EQ(g_q.pYes, &T_MENU_vConfirmLanguageModeChange);
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_FRENCH, P_NORMAL);  // a second change asks nothing
  Sync();
  EXPECT_EQ(g_q.asked, 1);
  g_q.pNo();
  Sync();
  EXPECT_EQ(Get(FCC("SLNG")), (U32)LANGUAGE_GERMAN) << "the language in force before the change";
  g_q.pYes();  // a late confirmation of an answered question does nothing
  Sync();
  EXPECT_EQ(Get(FCC("SLNS")), 0u);
  EXPECT_FALSE(WipeMail());

  H_DATABASE_bUpdateValueU32(FCC("SLNG"), LANGUAGE_ENGLISH_UNICODE, P_NORMAL);
  Sync();
  ASSERT_EQ(g_q.asked, 2);
  g_q.pYes();
  Sync();
  EXPECT_EQ(Get(FCC("SLNS")), 1u);
  EXPECT_EQ(Get(FCC("SRDF")), 1u);
  EXPECT_EQ(Get(FCC("SSRD")), 1u);
  EXPECT_EQ(Get(FCC("SDBV")), 1u);
  EXPECT_TRUE(WipeMail());
  g_q.pNo();  // the answer is taken once
  g_q.pYes();
  Sync();
  EXPECT_EQ(Get(FCC("SLNS")), 1u);
  EXPECT_FALSE(WipeMail());
}

}  // namespace menu_task_test

#undef T27
