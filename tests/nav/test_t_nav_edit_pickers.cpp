// The waypoint picker and the lake lists: opening (or not) by what there is, the sort row and
// the filters, moving, scrolling and wrapping, choosing with and without a confirmation, rows
// whose item has gone, the case-folding comparison, the high-definition suffix, the index
// buffer's bound, and the drawn popups.
#include <string.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "fish_lakelist_fake.h"
#include "lake_fixture.h"
#include "t_messagebox.h"
#include "t_nav_edit_int.h"

using namespace nav_test;

// The fishing-spot lake records, answered by the test in place of the fish-search library.
static std::vector<std::string>& g_qwLakes = nav_test::QwLakes();

namespace {

// Records each call of the callback in order, so a test can tell no choice, one choice and a
// repeated one apart, and see which index was passed. It is global because the callback is a plain
// function and cannot carry a pointer to the test.
std::vector<U32> g_chosen;
void Chosen(U32 u32Index) { g_chosen.push_back(u32Index); }
// The fixture removes message boxes by this text, so the words here and in TearDown must stay the
// same.
const ARRAY_OF_STRING_PTRS kGoThere = U_WSTRING_TEXT27("Go There?");

// Fixture for both kinds of list, which share one selection state reached through Sel(). A test
// fills waypoints or lakes, opens a list with Chosen as the callback, sends keys and then looks at
// that state, at g_chosen or at the drawn picture.
class NavEditPickers : public EditTest {
 protected:
  void SetUp() override
  {
    EditTest::SetUp();
    g_chosen.clear();
    g_qwLakes.clear();
    // Without this, a sort order stored earlier would decide how the waypoint list opens.
    H_DATABASE_vDeleteEntry(FCC("SNWS"));
  }
  void TearDown() override
  {
    T_MESSAGEBOX_vRemoveAllMatching("Go There?");
    // Takes an unanswered question away, so that it is not found by the next test. The lakes go
    // next, and the base class tears down last.
    T_NAV_EDIT_tTakeConfirmationForTest();
    g_qwLakes.clear();
    UnloadLakes();
    EditTest::TearDown();
  }
  // Returns the waypoint's index, the value the callback is expected to receive. Waypoints made
  // without a date all share 100, so tests that care about order by time pass their own.
  static U16 Named(const char* name, U32 date = 100, POINT p = kBoat)
  {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.pt = p;
    w.u32DateTime = date;
    strncpy(w.sName, name, sizeof w.sName);
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  // A reference to the picker's live state, so each check after a key sees the new position, order
  // and count without fetching it again.
  static NAV_WPT_SEL& Sel() { return *T_NAV_EDIT_pWptSel(); }
  static BOOLEAN OpenWaypoints(DB_TEXT_TABLE confirmation = nullptr)
  {
    const BOOLEAN b = T_NAV_EDIT_bSelectWaypointSetup(Chosen, confirmation, Select_Waypoint_To_Move_Cursor_To, TRUE);
    Ui();
    return b;
  }
  // The names in the list's order.
  static std::vector<std::string> Names()
  {
    std::vector<std::string> out;
    for (U32 i = 0; i < Sel().nCount; i++) out.push_back(Row(i));
    // The row goes through the sorted index table, so comparing Names() checks the filter, the
    // order and the text of the rows together.
    return out;
  }
  static std::string Row(U32 i)
  {
    char t[128];
    // The row text is made from the navigation data, so its lock is held for the call. The text is
    // copied into t and can be read after the lock is released.
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_EDIT_vWptSelRowText(Sel().au16SortedIndexes[i], t, sizeof t);
    L_MUTEX_Unlock(RES_NAV_DATA);
    return t;
  }
  static bool Blank()
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    Draw(c);
    return c.changed().empty();
  }
};

// ---- waypoint mode ----

TEST_F(NavEditPickers, NoWaypointsOpensNothingAndDrawsNothing)
{
  EXPECT_FALSE(OpenWaypoints());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Registrations(), (std::vector<std::string>{}));
  EXPECT_TRUE(Blank());
  // With no list open, even the exit key is not taken and remains for others.
  EXPECT_FALSE(Offer(KEY_BIT_EXIT));
}

TEST_F(NavEditPickers, AStoredOrderAboveDistanceShowsWaypointsAndMovesToTime)
{
  Named("Alpha", 200);
  Named("Bravo", 300);
  // 5 is no valid order. The list falls back to order by name, but the stored key is overwritten
  // only when the user picks another order.
  SetU32("SNWS", 5);
  ASSERT_TRUE(OpenWaypoints());
  EXPECT_EQ(Sel().eSortBy, NAV_WPT_SORT_BY_WAYPOINTS);
  EXPECT_EQ(U32Item("SNWS"), 5u) << "the key itself is not changed";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Bravo"}));
  EXPECT_EQ(Sel().nPosition, -1);
  EXPECT_TRUE(Drawn("edit_waypoint_picker_sort"));
  Right();
  EXPECT_EQ(Sel().eSortBy, NAV_WPT_SORT_BY_TIME);
  EXPECT_EQ(U32Item("SNWS"), 1u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Bravo", "Alpha"})) << "newest first";
  Right();
  // Takes the click of the accepted step, so that the check after the next key concerns that key
  // alone. The same pattern is used throughout these tests.
  Clicked(SEMA_KEYCLICK_GOOD);
  Right();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "no order after Distance";
  Left();
  Left();
  Clicked(SEMA_KEYCLICK_GOOD);
  Left();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "no order before Name";
  // From a stored 3 a single Left arrives at Time, the same order it reaches from Distance.
  SetU32("SNWS", 3);
  Exit();
  ASSERT_TRUE(OpenWaypoints());
  Left();
  EXPECT_EQ(Sel().eSortBy, NAV_WPT_SORT_BY_TIME);
}

TEST_F(NavEditPickers, SixEntriesScrollBelowTheSortRowAndTheEndsRefuse)
{
  // Position -1 is the sort row and the entries are 0 to 5, seven rows in all. One Down reaches
  // entry 0 and five more reach entry 5, where the first visible row becomes 0.
  for (const char* n : {"A1", "A2", "A3", "A4", "A5", "A6"}) Named(n);
  ASSERT_TRUE(OpenWaypoints());
  EXPECT_TRUE(Up());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "no wrap in waypoint mode";
  Down();
  EXPECT_TRUE(Drawn("edit_waypoint_picker_scrolls"));
  for (int i = 0; i < 5; i++) Down();
  EXPECT_EQ(Sel().nPosition, 5);
  EXPECT_EQ(Sel().nTop, 0) << "the sixth entry scrolled the sort row away";
  Clicked(SEMA_KEYCLICK_GOOD);
  Down();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Clicked(SEMA_KEYCLICK_GOOD);
  // The argument is the repeat count of a held key. It still moves, from 5 to 4.
  Up(2);
  EXPECT_EQ(Sel().nPosition, 4);
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD)) << "a held key moves without a click";
  // Left changes the order only on the sort row; on an entry it is refused.
  Left();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
}

TEST_F(NavEditPickers, ExitNeverChoosesAndRightChoosesTheEntry)
{
  Named("Dock");
  const U16 reef = Named("Reef");
  ASSERT_TRUE(OpenWaypoints());
  Down();
  Exit();
  EXPECT_TRUE(g_chosen.empty());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  ASSERT_TRUE(OpenWaypoints());
  Down();
  Down();
  Right();
  // Two Downs from the sort row reach position 1, Reef by name. The callback gets the waypoint's
  // own index, not its position in the list.
  EXPECT_EQ(g_chosen, (std::vector<U32>{reef}));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE) << "closed before the callback ran";
}

TEST_F(NavEditPickers, AConfirmationTextAsksFirstAndThePickerStaysOpenUntilTheAnswer)
{
  const U16 dock = Named("Dock");
  ASSERT_TRUE(OpenWaypoints(kGoThere));
  Down();
  Right();
  // The question is held as a pair of functions, and the test answers by calling one of them, as
  // the message box would.
  const NAV_EDIT_CONFIRMATION box = T_NAV_EDIT_tTakeConfirmationForTest();
  ASSERT_EQ(box.pYes, T_NAV_vSWSelect);
  EXPECT_EQ(box.pNo, T_NAV_vSWCancel);
  EXPECT_TRUE(g_chosen.empty());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_WAYPOINT);
  box.pYes();
  EXPECT_EQ(g_chosen, (std::vector<U32>{dock}));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  ASSERT_TRUE(OpenWaypoints(kGoThere));
  Down();
  Right();
  // The answer No closes the picker as well, and the count stays at the one choice made before.
  T_NAV_vSWCancel();
  EXPECT_EQ(g_chosen.size(), 1u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditPickers, ARowWhoseWaypointWentIsEmptyAndCannotBeChosen)
{
  Named("Dock");
  const U16 gone = Named("Gone");
  ASSERT_TRUE(OpenWaypoints());
  // The waypoint is deleted while the list is open, under the lock for navigation data. The list
  // keeps its two rows, and the second now refers to an index with nothing behind it.
  L_MUTEX_LockWait(RES_NAV_DATA);
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(gone, TRUE));
  L_MUTEX_Unlock(RES_NAV_DATA);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dock", ""}));
  Down();
  Down();
  Clicked(SEMA_KEYCLICK_BAD);
  Right();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(g_chosen.empty());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_WAYPOINT);
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
  Draw(c);  // draws the empty row and no panel without failing
}

// ---- lake lists ----

TEST_F(NavEditPickers, CaseFoldingComparesUnsignedBytesAndOnlyFoldsAToZ)
{
  // Results are exactly -1, 0 or 1. Byte 0xC9 counts as 201 and sorts after 'z'; as a signed char
  // it would sort before. "[" (0x5B) comes before "a" (0x61), which holds only when letters fold
  // to lower case, since 'A' is 0x41. The literal "\xC9" "cole" is split because the c would
  // otherwise be read as another hex digit.
  struct Case {
    const char *a, *b;
    U32 n;  // 0: the unbounded form
    S32 want;
  } cases[] = {{"abcX", "ABCy", 3, 0},  {"abcX", "ABCy", 4, -1}, {"abc", "ABC", 0, 0},    {"lake Alpha", "Lake beta", 0, -1},
               {"\xC9" "cole", "zebra", 0, 1}, {"a", "b", 0, -1}, {"b", "a", 0, 1},        {"ab", "a", 0, 1},
               {"x", "y", 0, -1},       {"xa", "xb", 0, -1},      {"[", "a", 0, -1},       {"Q", "q", 1, 0}};
  for (const Case& k : cases) {
    const S32 got = k.n ? T_NAV_EDIT_s32StrncmpIgnoreCase(k.a, k.b, k.n) : T_NAV_EDIT_s32StrcmpIgnoreCase(k.a, k.b);
    EXPECT_EQ(got, k.want) << k.a << " " << k.b << " " << k.n;
  }
  // The first characters decide: 'a' against 'a' gives 0 although the texts differ later, and 'a'
  // against 'b' gives -1.
  EXPECT_EQ(T_NAV_EDIT_s32StrncmpIgnoreCase("ab", "ac", 0), 0) << "a length of 0 compares one character";
  EXPECT_EQ(T_NAV_EDIT_s32StrncmpIgnoreCase("ab", "bb", 0), -1);
}

TEST_F(NavEditPickers, TheLakeMapListOpensOnTheFirstRangeWithLakesAndFiltersBySortRow)
{
  // 36 characters is the longest name that still gets the suffix, so the two names lie on either
  // side of that limit. Both fall under A - F.
  const std::string hd36(36, 'a'), hd37 = "b" + std::string(36, 'b');
  std::vector<Lake> lakes;
  // "lake Beta" is the only name from G to L, so finding it there also shows that the ranges
  // ignore case.
  for (const char* n : {"Mud Lake", "lake Beta", "Rice Lake", "Zebra Pond", "\xC9tang", "9 Mile"}) lakes.push_back(Lake{n});
  LoadLakes(lakes);
  ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(Chosen, nullptr, Select_Lake_to_Move_Cursor_To));
  EXPECT_EQ(Sel().eSortByLakeList, NAV_LAKELIST_SORT_BY_G_L) << "no lake under A - F";
  lakes.clear();
  for (const char* n : {"Rice Lake", "Mud Lake", "Zebra Pond", "\xC9tang", "9 Mile"}) lakes.push_back(Lake{n});
  Lake a36{hd36}, a37{hd37};
  a36.hiDef = a37.hiDef = true;
  lakes.push_back(a37);
  LoadLakes(lakes);
  Exit();
  ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(Chosen, nullptr, Select_Lake_to_Move_Cursor_To));
  EXPECT_EQ(Sel().eSortByLakeList, NAV_LAKELIST_SORT_BY_A_F) << "the 37-character lake";
  EXPECT_EQ(Names(), (std::vector<std::string>{hd37})) << "no suffix past 36 characters";
  // Without the 37-character lake, A - F and G - L are both empty, so the list opens two ranges
  // further on.
  lakes.pop_back();
  LoadLakes(lakes);
  Exit();
  ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(Chosen, nullptr, Select_Lake_to_Move_Cursor_To));
  EXPECT_EQ(Sel().eSortByLakeList, NAV_LAKELIST_SORT_BY_M_R) << "every name from M on";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Mud Lake", "Rice Lake"}));
  Right();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Zebra Pond"})) << "the accented name is under no range";
  lakes.push_back(a36);
  lakes.push_back(a37);
  // The lakes change while the list is open, and the three Lefts from S - Z back to A - F build
  // the rows anew from the new records.
  LoadLakes(lakes);
  Left();
  Left();
  Left();
  EXPECT_EQ(Names(), (std::vector<std::string>{hd36 + " (HD)", hd37}));
  Clicked(SEMA_KEYCLICK_GOOD);
  for (int i = 0; i < 4; i++) Right();
  EXPECT_EQ(Sel().eSortByLakeList, NAV_LAKELIST_SORT_BY_HI_DEF);
  EXPECT_EQ(Names(), (std::vector<std::string>{hd36, hd37})) << "no suffix under Hi-Def";
  Clicked(SEMA_KEYCLICK_GOOD);
  Right();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "Hi-Def is the last filter";
}

TEST_F(NavEditPickers, LakeModesWrapAndChooseARecordIndex)
{
  // The records are not in name order: Cedar is 0, Alder 1 and Birch 2. Position 1 in the sorted
  // list is Birch, so a callback given the position would report 1 instead of 2.
  std::vector<Lake> lakes;
  for (const char* n : {"Cedar", "Alder", "Birch"}) lakes.push_back(Lake{n});
  lakes[2].county = "Pine";
  lakes[2].hiDef = true;
  LoadLakes(lakes);
  ASSERT_TRUE(T_NAV_EDIT_bSelectLakeListSetup(Chosen, nullptr, Select_Lake_to_Move_Cursor_To));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alder", "Birch (HD)", "Cedar"}));
  Up();
  EXPECT_EQ(Sel().nPosition, 2) << "from the sort row to the last lake";
  Down();
  EXPECT_EQ(Sel().nPosition, -1) << "and back";
  Down();
  Down();
  EXPECT_TRUE(Drawn("edit_lake_picker"));
  Right();
  EXPECT_EQ(g_chosen, (std::vector<U32>{2})) << "the record index of Birch";
  POINT p = {1, 2};
  S32 scale = -1;
  // There are three records, so 7 is out of range. The start values 1, 2 and -1 make it visible
  // that nothing is written.
  T_NAV_vCopyLakeListPoint(7, &p, &scale);
  EXPECT_EQ(p.x, 1) << "an invalid record changes nothing";
  EXPECT_EQ(scale, -1);
  T_NAV_vCopyLakeListPoint(2, &p, &scale);
  EXPECT_GE(scale, 8);
}

TEST_F(NavEditPickers, TheFishingSpotListHasNoHiDefAndAnEmptyListOpensNothing)
{
  EXPECT_FALSE(T_NAV_EDIT_bSelectQWLakeListSetup(Chosen, nullptr, Select_Lake));
  EXPECT_EQ(Registrations(), (std::vector<std::string>{}));
  // All three names start with S or T, so the list opens on its last range, and one Left leads to
  // the empty M - R.
  g_qwLakes = {"Sand Lake", "Swan Lake", "Tern Pond"};
  ASSERT_TRUE(T_NAV_EDIT_bSelectQWLakeListSetup(Chosen, nullptr, Select_Lake));
  EXPECT_EQ(Sel().eSortByLakeList, NAV_LAKELIST_SORT_BY_S_Z);
  Clicked(SEMA_KEYCLICK_GOOD);
  Right();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "S - Z is the fishing-spot list's last filter";
  Left();
  EXPECT_EQ(Sel().nCount, 0u);
  Up();
  Down();
  EXPECT_EQ(Sel().nPosition, -1) << "an empty filter keeps the sort row";
  Right();
  EXPECT_EQ(Sel().nCount, 3u);
  Down();
  Right();
  // Sand Lake is the first row and also the first record, hence 0.
  EXPECT_EQ(g_chosen, (std::vector<U32>{0}));
}

TEST_F(NavEditPickers, MoreLakesThanTheIndexBufferAreNotListed)
{
  // The index buffer holds 12000 entries, so 5 of these 12005 lakes are left out. Each name starts
  // with L, so all of them compete for the same range, and Up from the sort row lands on the last
  // entry kept, 11999.
  for (int i = 0; i < 12005; i++) g_qwLakes.push_back("Lake " + std::to_string(i));
  ASSERT_TRUE(T_NAV_EDIT_bSelectQWLakeListSetup(Chosen, nullptr, Select_Lake));
  EXPECT_EQ(Sel().eSortByLakeList, NAV_LAKELIST_SORT_BY_G_L);
  EXPECT_EQ(Sel().nCount, 12000u);
  Up();
  EXPECT_EQ(Sel().nPosition, 11999);
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
  Draw(c);
}

TEST_F(NavEditPickers, ALongNameWidensThePopupAndTheRememberedWidth)
{
  g_qwLakes = {"Short", "Sandy Point And The Long Shore Lake Of The North"};
  ASSERT_TRUE(T_NAV_EDIT_bSelectQWLakeListSetup(Chosen, nullptr, Select_Lake));
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
  // The width is worked out while drawing, so the list must be drawn before u32GotoMenuWidth is
  // read.
  Draw(c);
  // The name has 48 characters and the list shows the first 40. Index 1 is the record's place in
  // g_qwLakes, not its row.
  const std::string shown = std::string(g_qwLakes[1], 0, 40);
  const S32 text = (S32)G_TRUETYPE_M_u32GetWidth(shown.c_str(), myriad_pro_size17_font_def_ptr);
  EXPECT_EQ((S32)u32GotoMenuWidth, text + 40 - 1) << "40 characters at most, and 40 pixels";
  g_qwLakes = {"Short", "Swan"};
  Exit();
  ASSERT_TRUE(T_NAV_EDIT_bSelectQWLakeListSetup(Chosen, nullptr, Select_Lake));
  // The second drawing takes the width back to 268, so it follows the names now listed and is not
  // the widest seen so far.
  Draw(c);
  EXPECT_EQ(u32GotoMenuWidth, 268u) << "short names: the least width again";
  g_qwLakes = {"Short", "Sandy Point And The Long Shore Lake Of The North"};
  Exit();
  ASSERT_TRUE(T_NAV_EDIT_bSelectQWLakeListSetup(Chosen, nullptr, Select_Lake));
  // By name "Sandy" comes before "Short", so one Down selects the long name for the picture.
  Down();
  EXPECT_TRUE(Drawn("edit_lake_picker_wide"));
}

}  // namespace
