// The nav data manager's edit window over a test window with one row of each kind: value steps
// and their wraps, the cursor through masks and past a name's end, the editor's close, Save,
// EXIT and "Save Changes?", the mutex around the window's functions, the breadcrumb track's
// hidden Color row, and the drawn window and editor against reviewed pictures.
#include <string.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "cursor_fixture.h"
#include "g_truetype.h"
#include "golden.h"
#include "l_mutex.h"
#include "t_messagebox.h"
#include "t_nav_group.h"
#include "t_nav_group_int.h"
#include "t_nav_group_menus.h"
#include "text_env.h"

using namespace nav_test;

namespace {

const ARRAY_OF_STRING_PTRS kName = U_WSTRING_TEXT27("Name"), kLatitude = U_WSTRING_TEXT27("Latitude"),
                           kIcon = U_WSTRING_TEXT27("Icon"), kCategory = U_WSTRING_TEXT27("Icon Category"),
                           kColor = U_WSTRING_TEXT27("Color"), kTrailixColor = U_WSTRING_TEXT27("Trailix Color"),
                           kIcons = U_WSTRING_TEXT27("Icons"), kVisible = U_WSTRING_TEXT27("Visibility"),
                           kStyle = U_WSTRING_TEXT27("Style"), kSave = U_WSTRING_TEXT27("Save"),
                           kTitle = U_WSTRING_TEXT27("Edit Waypoint"), kTrackTitle = U_WSTRING_TEXT27("Edit Track"),
                           kAll = U_WSTRING_TEXT27("All"), kFish = U_WSTRING_TEXT27("Fish"),
                           kAlerts = U_WSTRING_TEXT27("Alerts"), kCreated = U_WSTRING_TEXT27("Created 07/27/25");
// The category row stores an index into this list, so three names give values 0 to 2 and have to
// agree with the nDisplayList of 3 set in SetUp.
const char* const* const kCategories[] = {kAll, kFish, kAlerts};
const char* const* const kFooter[] = {kCreated, nullptr};
// Icon rows hold an index into such a list, not an icon number. The man-overboard icon sits at
// index 1, between the two others, so a step from 0 has to land on 2 and a step back from 2 on 0.
const U16 kIconList[] = {3, 30, 7};  // 30 is the man-overboard icon
const U16 kMobOnly[] = {30};

// What the callbacks below saw. The held flags are taken inside the callbacks because the mutex is
// free again once the key handler returns, so a test could not ask afterwards.
struct Calls {
  int update = 0, save = 0, cancel = 0, destroy = 0;
  bool heldInUpdate = false, heldInSave = false, heldInDestroy = false;
  bool refuse = false;
  std::string savedName;
};
Calls g_calls;
char g_name[24];

bool Held() { return L_MUTEX_GetOwnerTaskID(RES_NAV_DATA) != 0; }
BOOLEAN Update(POPUP_EDIT_WINDOW*)
{
  g_calls.update++, g_calls.heldInUpdate = Held();
  return g_calls.refuse ? FALSE : TRUE;
}
void Save(void*, U32)
{
  g_calls.save++, g_calls.heldInSave = Held();
  g_calls.savedName = g_name;
}
void Cancel(U32) { g_calls.cancel++; }
void Destroy(POPUP_WINDOW*) { g_calls.destroy++, g_calls.heldInDestroy = Held(); }

// Fixture with one open window whose rows point straight into g_name, lat and values. Tests press
// keys through the window's own handler and read the results in those buffers and in each row's
// highlight: -1 for a row without the cursor, 0 for the cursor with no editor open, n for an
// editor on character n, counted from 1.
class EditWindow : public CursorTest {
 protected:
  void SetUp() override
  {
    CursorTest::SetUp();
    T_NAV_GROUP_vResetForTest();
    static const bool fonts = G_TRUETYPE_bInit();
    ASSERT_TRUE(fonts);
    g_calls = Calls{};
    memset(values, 0, sizeof values);
    memset(g_name, 0, sizeof g_name);
    strcpy(g_name, "Bay");
    strcpy(lat, "N 45 30 000 ");
    // Three rows start on the last value of their range (icon 71, colour 15, Trailix colour 16),
    // so one step forward is already a wrap.
    values[0] = 71, values[1] = 0, values[2] = 15, values[3] = 16, values[4] = 0, values[5] = 1, values[6] = 1;
    // Tests address rows by position: 0 Name, 1 Latitude, 2 Icon, 3 Icon Category, 4 Color, 5
    // Trailix Color, 6 Icons, 7 Visibility, 8 Save. The zeroed entry at the end has a null name
    // and closes the table, since the window gets no row count.
    rows.assign({
        Row(kName, EDIT_TYPE_CHAR, 11, g_name, "CCCCCCCCCCC"),
        Row(kLatitude, EDIT_TYPE_CHAR, 12, lat, "S 79 59 999 "),
        Row(kIcon, EDIT_TYPE_ICON, 1, &values[0], "I"),
        Row(kCategory, EDIT_TYPE_STRING_LIST, 1, &values[1], "L"),
        Row(kColor, EDIT_TYPE_COLOR, 1, &values[2], "O"),
        Row(kTrailixColor, EDIT_TYPE_TRAILIXCOLOR, 1, &values[3], "R"),
        Row(kIcons, EDIT_TYPE_ICON_ARRAY, 1, &values[4], "A"),
        Row(kVisible, EDIT_TYPE_YESNO, 1, &values[5], "B"),
        Row(kSave, EDIT_TYPE_SAVE, 0, nullptr, ""),
        EDIT_FIELD{},
    });
    rows[3].ppTextList = kCategories, rows[3].nDisplayList = 3;
    rows[6].pu16IconList = kIconList, rows[6].nDisplayList = 3;
    Open(kTitle, 440);
    // The results are dropped: these calls use up clicks made while opening, so that later checks
    // hear only the keys a test presses.
    Clicked(SEMA_KEYCLICK_GOOD);
    Clicked(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override
  {
    // A test can end with the question still showing. The box and the mark flag live outside the
    // fixture, so they are cleared here before they can reach the next test.
    T_MESSAGEBOX_vRemoveAllMatching("Save Changes?");
    T_NAV_GROUP_vSetMarkFlag(FALSE);
    T_NAV_GROUP_vResetForTest();
    CursorTest::TearDown();
  }
  static EDIT_FIELD Row(const char* const* name, GROUP_MGR_EDIT_TYPE t, U16 len, char* value, const char* mask)
  {
    EDIT_FIELD f{};
    f.name = name, f.type = t, f.string_len = len, f.value_string = value, f.candidate_mask = mask;
    return f;
  }
  // Rebuilds the window from scratch around the current rows. It keeps a bare pointer to the
  // vector's storage, so after rows.assign, which may move that storage, Open has to be called
  // again before a key is pressed.
  void Open(const char* const* title, S32 height, const char* const* const* footer = nullptr)
  {
    win = POPUP_EDIT_WINDOW{};
    win.parent.strTitle = title;
    win.parent.ptAnchor = POINT{200, 20};
    win.parent.nWidth = 420, win.parent.nHeight = height;
    win.parent.ppStrFooter = footer;
    win.parent.pDestoryFunc = Destroy;
    win.pEditFields = rows.data();
    win.pUpdateDataFunc = Update, win.pSaveFunc = Save, win.pCancelFunc = Cancel;
    win.u32Index = 0xFFFF;
    T_NAV_GROUP_vEditWindowOpen(&win);
  }
  // Sends one key-down with a count of 1. The handler is expected to report the key as taken even
  // when it answers with the bad click, so rejected keys are recognised by the click and the
  // unchanged state.
  void Press(U32 key, CURSOR_POSITION c = CURSOR_ILLEGAL)
  {
    MSG_KEY_CHANGE m{};
    m.key = key, m.state = KEY_DOWN, m.count = 1, m.cursor = c;
    EXPECT_TRUE(T_NAV_GROUP_bEditWindowHandleKeys(&win.parent, &m));
  }
  void Right() { Press(KEY_BIT_CURSOR, CURSOR_EAST); }
  void Left() { Press(KEY_BIT_CURSOR, CURSOR_WEST); }
  void Up() { Press(KEY_BIT_CURSOR, CURSOR_NORTH); }
  void Down() { Press(KEY_BIT_CURSOR, CURSOR_SOUTH); }
  // Puts the cursor on a row without keys: no editor opens, no Update runs and the window's own
  // editor flag stays as it was.
  void Focus(int row)
  {
    for (EDIT_FIELD& f : rows) f.highlight = -1;
    rows[(size_t)row].highlight = 0;
  }
  ::testing::AssertionResult Drawn(const char* golden)
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    T_NAV_GROUP_vEditWindowDraw(&win.parent, c.bmp);
    return GOLDEN_Matches(c.bmp, golden);
  }

  std::vector<EDIT_FIELD> rows;
  POPUP_EDIT_WINDOW win{};
  char values[8];
  char lat[16];
};

TEST_F(EditWindow, OneValueAndListRowsWrap)
{
  EDIT_FIELD icons = Row(kIcons, EDIT_TYPE_ICON_ARRAY, 1, nullptr, "A");
  // A step is checked as from, direction, to. An out-of-range Yes/No such as 7 counts as set and
  // turns to 0, and kinds without a value to step, Save and static text, answer 255.
  struct Case {
    GROUP_MGR_EDIT_TYPE type;
    U16 from;
    bool forward;
    U16 to;
  } cases[] = {
      {EDIT_TYPE_ICON, 71, true, 0},         {EDIT_TYPE_ICON, 0, false, 71},       {EDIT_TYPE_TRAILIXCOLOR, 16, true, 0},
      {EDIT_TYPE_TRAILIXCOLOR, 0, false, 16}, {EDIT_TYPE_COLOR, 15, true, 0},       {EDIT_TYPE_TRACKSTYLE, 3, true, 0},
      {EDIT_TYPE_TRAILIXSTYLE, 1, true, 0},  {EDIT_TYPE_YESNO, 1, true, 0},        {EDIT_TYPE_YESNO, 7, false, 0},
      {EDIT_TYPE_SAVE, 3, true, 255},        {EDIT_TYPE_STATIC, 3, true, 255},
  };
  for (const Case& k : cases)
    EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(&icons, k.from, k.type, k.forward), k.to)
        << (char)k.type << " from " << k.from;
  // With no other icon to go to, the search for the next allowed icon has to end and give back the
  // index it began with.
  icons.pu16IconList = kMobOnly, icons.nDisplayList = 1;
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(&icons, 0, EDIT_TYPE_ICON_ARRAY, TRUE), 0) << "only the MOB icon: stays";
  icons.pu16IconList = kIconList, icons.nDisplayList = 3;
  U16 v = 0;
  for (int i = 0; i < 8; i++) {
    v = T_NAV_GROUP_cEditWindowStepValue(&icons, v, EDIT_TYPE_ICON_ARRAY, i % 2 ? TRUE : FALSE);
    EXPECT_NE(kIconList[v], 30) << "step " << i;
  }
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(&icons, 0, EDIT_TYPE_ICON_ARRAY, TRUE), 2);
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(&icons, 2, EDIT_TYPE_ICON_ARRAY, FALSE), 0);
}

TEST_F(EditWindow, CharacterPositionsStepThroughTheirSets)
{
  // The name set is a ring in which blank sits between '9' and '-', so blank goes to '-' forward
  // and to '9' back. A zero byte steps as a blank does. A character outside the set enters at 'A',
  // while a hemisphere position leaves an unknown letter alone.
  struct Case {
    GROUP_MGR_EDIT_TYPE type;
    U16 from;
    bool forward;
    U16 to;
  } cases[] = {
      {EDIT_TYPE_07, '8', true, 'A'},  // outside its set: the alphabet's first letter
      {EDIT_TYPE_07, '7', true, '0'},  {EDIT_TYPE_00, '0', false, ' '}, {EDIT_TYPE_CHAR, ' ', true, '-'},
      {EDIT_TYPE_CHAR, ' ', false, '9'}, {EDIT_TYPE_CHAR, 0, true, '-'}, {EDIT_TYPE_CHAR, '+', true, 'A'},
      {EDIT_TYPE_NS, 'S', true, 'N'},  {EDIT_TYPE_NS, 'N', false, 'S'}, {EDIT_TYPE_EW, 'W', true, 'E'},
      {EDIT_TYPE_NS, 'Q', true, 'Q'},
  };
  for (const Case& k : cases)
    EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(nullptr, k.from, k.type, k.forward), k.to)
        << (char)k.type << " from " << k.from;
  TEXT_vSetLanguage(LANGUAGE_KOREAN);
  NarrowAfter narrow;
  // A mixed position steps through 0xFDD0 to 0xFDED, then 0xFDFF, and round to 0xFDD0 again, in
  // both directions.
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(nullptr, 0xFDD1, EDIT_TYPE_MIXED_CHAR, TRUE), 0xFDD3) << "0xFDD2 is skipped";
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(nullptr, 0xFDED, EDIT_TYPE_MIXED_CHAR, TRUE), 0xFDFF);
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(nullptr, 0xFDD0, EDIT_TYPE_MIXED_CHAR, FALSE), 0xFDFF);
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(nullptr, 0xFDFF, EDIT_TYPE_MIXED_CHAR, TRUE), 0xFDD0);
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(nullptr, 0xFDFF, EDIT_TYPE_MIXED_CHAR, FALSE), 0xFDED);
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(nullptr, 0x005A, EDIT_TYPE_CHAR_U, TRUE), 0x0061);
  EXPECT_EQ(T_NAV_GROUP_cEditWindowStepValue(nullptr, 0x0053, EDIT_TYPE_NS, TRUE), 0x004E);
}

TEST_F(EditWindow, MovingPastAShorterNameAppendsBlanksToStepFrom)
{
  Right();  // the editor opens on "B"
  EXPECT_EQ(rows[0].highlight, 1);
  EXPECT_TRUE(T_NAV_GROUP_bEditMenuChange());
  // "Bay" has three characters, so the third of these presses moves to position 4, past the end,
  // and a blank is stored there to give Up and Down something to step from.
  Right(), Right(), Right();
  EXPECT_EQ(rows[0].highlight, 4);
  EXPECT_STREQ(g_name, "Bay ");
  Up();
  EXPECT_STREQ(g_name, "Bay-");
  Right();
  EXPECT_STREQ(g_name, "Bay- ");
  Down();
  EXPECT_STREQ(g_name, "Bay-9");
  EXPECT_TRUE(win.bDirty);
  Left();
  EXPECT_EQ(rows[0].highlight, 4);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
}

TEST_F(EditWindow, LatitudeSkipsTheFixedPositions)
{
  Down();
  ASSERT_EQ(rows[1].highlight, 0);
  Right();
  EXPECT_EQ(rows[1].highlight, 1) << "the hemisphere letter";
  Up();
  EXPECT_EQ(lat[0], 'S');
  Right();
  EXPECT_EQ(rows[1].highlight, 3) << "the blank at 2 is skipped";
  // From 3 to 4, then over the blank at 5 to 6: positions count from 1 in "S 45 30 000 ".
  Right(), Right();
  EXPECT_EQ(rows[1].highlight, 6);
  Left();
  EXPECT_EQ(rows[1].highlight, 4) << "back over the blank";
}

TEST_F(EditWindow, RightOnTheLastCharacterRunsUpdateAndClosesTheEditor)
{
  strcpy(g_name, "ABCDEFGHIJK");
  // The first press opens the editor on position 1 and the next ten reach 11, the row's full
  // length, where a further Right means done.
  for (int i = 0; i < 11; i++) Right();
  ASSERT_EQ(rows[0].highlight, 11);
  g_calls.refuse = true;
  Right();
  EXPECT_EQ(g_calls.update, 1);
  EXPECT_TRUE(g_calls.heldInUpdate);
  EXPECT_EQ(rows[0].highlight, 11) << "refused: the editor stays";
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Press(KEY_BIT_EXIT);
  EXPECT_EQ(rows[0].highlight, 11) << "EXIT with a refusing update keeps the editor";
  g_calls.refuse = false;
  Right();
  EXPECT_EQ(rows[0].highlight, 0);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "closed with the rejected click";
  EXPECT_TRUE(win.parent.bActive);
  Press(KEY_BIT_EXIT);  // only clears the editor flag
  EXPECT_FALSE(T_NAV_GROUP_bEditMenuChange());
  EXPECT_TRUE(win.parent.bActive);
  Press(KEY_BIT_EXIT);  // nothing changed: the window goes
  // The name was written straight into g_name, not typed, so the window is not dirty and EXIT
  // cancels without asking.
  EXPECT_FALSE(win.parent.bActive);
  EXPECT_EQ(g_calls.cancel, 1);
  EXPECT_EQ(g_calls.destroy, 1);
}

TEST_F(EditWindow, OneValueAndListRowsStepWithLeftAndRight)
{
  // A one-value row has to be entered first: the first Right opens it and changes nothing.
  Focus(2);
  Right();
  EXPECT_EQ(rows[2].highlight, 1) << "entered";
  Right();
  EXPECT_EQ((U8)values[0], 70) << "right steps back";
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  // Left steps forward, the reverse of Right: 70 to 71, then round to 0.
  Left(), Left();
  EXPECT_EQ((U8)values[0], 0) << "71 then 0";
  // A list row needs no entering: Left moves the value at once, 0 to 1, and the two Rights go 1 to
  // 0 and round to 2.
  Focus(3);
  Left();
  EXPECT_EQ(values[1], 1);
  Right(), Right();
  EXPECT_EQ(values[1], 2) << "the list wraps";
  Focus(8);
  Left();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "left on Save";
  Press(KEY_BIT_ZOOM_IN);
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Press(KEY_BIT_MARK);
  EXPECT_TRUE(win.parent.bActive) << "MARK without a mark picker does nothing";
  Focus(0);
  Up();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "no row above";
}

TEST_F(EditWindow, SaveRowRunsUpdateSaveAndDestroyUnderTheMutex)
{
  Focus(8);
  g_calls.refuse = true;
  Right();
  EXPECT_TRUE(win.parent.bActive);
  EXPECT_EQ(g_calls.save, 0);
  g_calls.refuse = false;
  Right();
  EXPECT_FALSE(win.parent.bActive);
  EXPECT_EQ(g_calls.save, 1);
  EXPECT_TRUE(g_calls.heldInUpdate && g_calls.heldInSave && g_calls.heldInDestroy);
  EXPECT_FALSE(Held()) << "released after";
  NAV_GROUP_VIEW v;
  T_NAV_GROUP_vGetView(&v);
  EXPECT_EQ(v.pPopup, nullptr);
}

TEST_F(EditWindow, SaveChangesYesSavesUnderTheShownNameAndKeepsTheCounter)
{
  // The stored counter is already at 8 for the new item, and 7 is the number to go back to if the
  // item is given up.
  SetS32("SWID", 8);
  T_NAV_GROUP_vEditWindowNewItem(NG_WAYPOINT, 7);
  Right(), Up();  // "Cay"
  Left();
  Press(KEY_BIT_EXIT);  // closes the editor
  Press(KEY_BIT_EXIT);  // dirty: asks
  EXPECT_TRUE(win.parent.bActive);
  S32 counter = 0;
  H_DATABASE_bFetchS32(FCC("SWID"), &counter, nullptr, nullptr);
  EXPECT_EQ(counter, 8) << "not given back while the answer is open";
  T_NAV_GROUP_vNavConfYes();
  EXPECT_FALSE(win.parent.bActive);
  EXPECT_EQ(g_calls.savedName, "Cay");
  H_DATABASE_bFetchS32(FCC("SWID"), &counter, nullptr, nullptr);
  EXPECT_EQ(counter, 8) << "saved under the counted name";
  T_NAV_GROUP_vNavConfYes();  // runs once
  EXPECT_EQ(g_calls.save, 1);
}

TEST_F(EditWindow, SaveChangesNoGivesTheCounterBack)
{
  SetS32("SWID", 8);
  T_NAV_GROUP_vEditWindowNewItem(NG_WAYPOINT, 7);
  // Toggling Visibility from 1 to 0 makes the window dirty with no character editor open, so a
  // single EXIT already asks.
  Focus(7);
  Left();
  Press(KEY_BIT_EXIT);
  T_NAV_GROUP_vNavConfNo();
  EXPECT_FALSE(win.parent.bActive);
  EXPECT_EQ(g_calls.save, 0);
  EXPECT_EQ(g_calls.cancel, 1);
  S32 counter = 0;
  H_DATABASE_bFetchS32(FCC("SWID"), &counter, nullptr, nullptr);
  EXPECT_EQ(counter, 7);
}

TEST_F(EditWindow, MarkSavesWhileAMarkPickerIsOpen)
{
  // The flag is set before MARK is pressed; without it the key does nothing. Saving also has to
  // clear it, or the next window would still take MARK as Save.
  T_NAV_GROUP_vSetMarkFlag(TRUE);
  Press(KEY_BIT_MARK);
  EXPECT_FALSE(win.parent.bActive);
  EXPECT_EQ(g_calls.save, 1);
  EXPECT_FALSE(T_NAV_GROUP_bMarkFlag());
}

TEST_F(EditWindow, BreadcrumbsHideTheColorRowOfATrack)
{
  char style[2] = {1, 0}, colour[2] = {4, 0}, visible[2] = {1, 0};
  rows.assign({Row(kName, EDIT_TYPE_CHAR, 11, g_name, "CCCCCCCCCCC"), Row(kStyle, EDIT_TYPE_TRACKSTYLE, 1, style, "T"),
               Row(kVisible, EDIT_TYPE_YESNO, 1, visible, "B"), Row(kColor, EDIT_TYPE_COLOR, 1, colour, "O"),
               Row(kSave, EDIT_TYPE_SAVE, 0, nullptr, ""), EDIT_FIELD{}});
  Open(kTrackTitle, 5 * 54 + 40 + 39);
  Focus(1);
  Right();
  EXPECT_EQ(style[0], 0);
  EXPECT_TRUE(rows[3].bInactive);
  Down(), Down();
  EXPECT_EQ(rows[4].highlight, 0) << "the cursor skips the hidden row";
  EXPECT_TRUE(Drawn("editwin_track_breadcrumbs"));
  Focus(1);
  Left();
  EXPECT_FALSE(rows[3].bInactive);
  // An autopilot track's style never hides its colour.
  rows[1].type = EDIT_TYPE_TRAILIXSTYLE, rows[1].candidate_mask = "P";
  // The row was changed in place, and the open window sees it because it points at this same
  // storage.
  Right(), Right();
  EXPECT_FALSE(rows[3].bInactive);
}

TEST_F(EditWindow, DrawnRowsAndTheNameEditor)
{
  Open(kTitle, 440, kFooter);
  Focus(3);
  EXPECT_TRUE(Drawn("editwin_rows"));
  Focus(0);
  memcpy(g_name + 4, "Stale", 6);  // bytes past the end are not shown
  Right(), Right();
  EXPECT_TRUE(Drawn("editwin_name_editor"));
  EXPECT_TRUE(T_NAV_GROUP_bEditMenuChange());
}

}  // namespace

namespace {

const ARRAY_OF_STRING_PTRS kIconCategory = U_WSTRING_TEXT27("Icon Category"), kIconRow = U_WSTRING_TEXT27("Icon");

TEST_F(EditWindow, IconCategoriesNarrowTheIconRow)
{
  // The icon index starts at 5 so that its return to 0 on a category change can be seen.
  char category[2] = {0, 0}, icon[2] = {5, 0};
  rows.assign({Row(kIconCategory, EDIT_TYPE_STRING_LIST, 1, category, "L"), Row(kIconRow, EDIT_TYPE_ICON_ARRAY, 1, icon, "A"),
               Row(kSave, EDIT_TYPE_SAVE, 0, nullptr, ""), EDIT_FIELD{}});
  rows[0].ppTextList = T_NAV_GROUP_ppIconCategoryNames(), rows[0].nDisplayList = ICONCATEGORY_COUNT;
  rows[0].pHookDataFunc = T_NAV_GROUP_vEditIconCategoryChange;
  rows[1].pu16IconList = T_NAV_GROUP_pIconCategoryList(ICONCATEGORY_DEFAULT)->pu16Icons;
  rows[1].nDisplayList = T_NAV_GROUP_pIconCategoryList(ICONCATEGORY_DEFAULT)->u16Count;
  Open(kTitle, 202);
  EXPECT_EQ(rows[1].nDisplayList, 83);
  Left(), Left();  // "Fish"
  ASSERT_EQ(category[0], ICONCATEGORY_FISH);
  EXPECT_EQ(rows[1].pu16IconList[(U8)icon[0]], FISH1_ICON) << "a new category starts on its first icon";
  Down();
  Left();
  EXPECT_EQ(rows[1].pu16IconList[(U8)icon[0]], BASS_ICON);
  icon[0] = 8;
  ASSERT_EQ(rows[1].pu16IconList[8], LOBSTER_ICON);
  Left();
  EXPECT_EQ(rows[1].pu16IconList[(U8)icon[0]], FISH1_ICON) << "wraps";
  // Moves off index 0 first, so the restart after the next category change is not met by chance.
  Left();
  Up();
  for (int i = 0; i < 4; i++) Left();  // "Alerts"
  ASSERT_EQ(category[0], ICONCATEGORY_ALERTS);
  EXPECT_EQ(icon[0], 0) << "restarted even from an icon both lists hold";
  Down();
  icon[0] = 3;
  ASSERT_EQ(rows[1].pu16IconList[3], NO_HORN_ICON);
  Left();
  EXPECT_EQ(rows[1].pu16IconList[(U8)icon[0]], RESTRICTED_AREA_ICON) << "the MOB icon is skipped";
  // A category outside the table changes nothing.
  const U16* list = rows[1].pu16IconList;
  category[0] = 9, icon[0] = 2;
  T_NAV_GROUP_vEditIconCategoryChange(&win);
  EXPECT_EQ(rows[1].pu16IconList, list);
  EXPECT_EQ(icon[0], 2);
  struct Count {
    ICONCATEGORY_MENU c;
    U16 n;
  } counts[] = {{ICONCATEGORY_ENVIRONMENT, 16}, {ICONCATEGORY_FISH, 9},     {ICONCATEGORY_RECREATION, 7},
                {ICONCATEGORY_NAVIGATION, 17},  {ICONCATEGORY_SUPPLIES, 5}, {ICONCATEGORY_ALERTS, 6},
                {ICONCATEGORY_GEOMETRY, 7},     {ICONCATEGORY_ICE, 16}};
  for (const Count& k : counts) EXPECT_EQ(T_NAV_GROUP_pIconCategoryList(k.c)->u16Count, k.n) << k.c;
  EXPECT_EQ(T_NAV_GROUP_pIconCategoryList(9), nullptr);
  EXPECT_EQ(T_NAV_GROUP_pMobIconList()->pu16Icons[0], MOB_ICON);
}

TEST_F(EditWindow, TrackStyleHooksHideOrShowTheColorRow)
{
  char style[2] = {0, 0}, colour[2] = {4, 0};
  rows.assign({Row(kName, EDIT_TYPE_CHAR, 11, g_name, "CCCCCCCCCCC"), Row(kVisible, EDIT_TYPE_YESNO, 1, &values[5], "B"),
               Row(kStyle, EDIT_TYPE_TRACKSTYLE, 1, style, "T"), Row(kColor, EDIT_TYPE_COLOR, 1, colour, "O"),
               Row(kSave, EDIT_TYPE_SAVE, 0, nullptr, ""), EDIT_FIELD{}});
  Open(kTrackTitle, 300);
  // Style 0 is breadcrumbs; 7 is outside the styles and has to be treated like 0. Styles 1 to 3
  // keep the colour.
  for (U8 s : {0, 1, 2, 3, 7}) {
    style[0] = (char)s;
    T_NAV_GROUP_vEditTrackStyleChange(&win);
    EXPECT_EQ(rows[3].bInactive, s == 0 || s == 7) << (int)s;
  }
  // The loop leaves style 7 and a hidden Color row, so this hook has to bring the row back, not
  // just leave it alone.
  T_NAV_GROUP_vEditTrailixStyleChange(&win);
  EXPECT_FALSE(rows[3].bInactive);
}

}  // namespace
