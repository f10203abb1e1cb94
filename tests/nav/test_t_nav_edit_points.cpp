// The point picker and its action fly-out: what each order lists with and without the
// autopilot, the fly-out's actions by the autopilot's protocol, the ends of an autopilot track
// chosen at once, EXIT and Left back to the picker, the stored order 6 without the autopilot,
// and the drawn picker and fly-out.
#include <string.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "t_messagebox.h"
#include "t_nav_edit_int.h"
#include "t_nav_items.h"

using namespace nav_test;

namespace {

// Copies of the points handed to the callback, in call order. SetUp empties the list, so its size
// is the number of callbacks in the running test.
std::vector<ST_POINT_TYPE_INDEX> g_picked;
void Picked(const ST_POINT_TYPE_INDEX* p) { g_picked.push_back(*p); }

class NavEditPoints : public EditTest {
 protected:
  void SetUp() override
  {
    EditTest::SetUp();
    g_picked.clear();
    // With no stored order the picker opens in its default one, and the test that expects "Bay"
    // first relies on that.
    H_DATABASE_vDeleteEntry(FCC("SNWS"));
    SetBool("IPNE", false);
    SetBool("IP30", false);
  }
  void TearDown() override
  {
    // Slot 2 of the track store belongs to no fixture object, so it is emptied here under the same
    // mutex that Points takes to fill it. Otherwise "Shore" would stay listed for whichever test
    // runs next.
    L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_pGetTrailix(2)->tHeader = TRAILIX_HEADER{};
    L_MUTEX_Unlock(RES_NAV_DATA);
    EditTest::TearDown();
  }
  static U16 Wpt(const char* name, POINT p = kBoat, U32 date = 100)
  {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.pt = p;
    w.u32DateTime = date;
    strncpy(w.sName, name, sizeof w.sName);
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  // A waypoint and a route over two more; an autopilot track in slot 2.
  static void Points()
  {
    // The name order differs from the others on purpose. By name the list is Bay, Dock, Reef,
    // while both the nearest (100, 900, 1500) and the newest (300, 200, 100) give Dock first, so a
    // first entry "Bay" can only come from sorting by name.
    Wpt("Dock", North(100), 300);
    const U16 a = Wpt("Bay", North(900), 200), b = Wpt("Reef", North(1500), 100);
    StoreRoute(1, "Run", {a, b});
    L_MUTEX_LockWait(RES_NAV_DATA);
    TRAILIX* t = T_NAV_pGetTrailix(2);
    t->tHeader = TRAILIX_HEADER{};
    t->tHeader.nCount = 2;
    t->tHeader.u32DateTime = 50;
    // Five bytes copy no terminator; the header zeroed just above supplies the blank rest of the
    // name.
    memcpy(t->tHeader.sName, "Shore", 5);
    t->aTrackPoints[0] = North(2000);
    t->aTrackPoints[1] = North(2500);
    L_MUTEX_Unlock(RES_NAV_DATA);
  }
  static BOOLEAN Open(bool startEnd = true)
  {
    const BOOLEAN b = T_NAV_EDIT_bSelectTWRPointSetup(Picked, nullptr, Select_Point_to_GoTo, TRUE, startEnd, TRUE);
    Ui();
    return b;
  }
  // The autopilot connected, of protocol version 3 or 2.
  static void Autopilot(bool version3)
  {
    // "IPNE" makes the autopilot count as connected and "IP30" alone tells version 3 from 2. SetUp
    // clears both, so a test that doesn't call this runs without an autopilot.
    SetBool("IPNE", true);
    SetBool("IP30", version3);
  }
};

TEST_F(NavEditPoints, AnEmptyListStillOpensAndReturnsFalse)
{
  EXPECT_FALSE(Open());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT);
  EXPECT_EQ(Registrations(), (std::vector<std::string>{}));  // taken by Open
  // There is no row to move to, so the key is answered with the bad click while the picker stays
  // open.
  Down();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  Exit();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditPoints, WithoutTheAutopilotWaypointsAndRouteEndsAreChosenAtOnce)
{
  Points();
  ASSERT_TRUE(Open());
  EXPECT_TRUE(Drawn("edit_point_picker"));
  Down();
  Right();  // the first entry by name: "Bay"
  ASSERT_EQ(g_picked.size(), 1u);
  EXPECT_EQ(g_picked[0].nType, (U32)TWR_POINT_TYPE_WPT);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE) << "no autopilot: no fly-out";
}

TEST_F(NavEditPoints, TheFlyOutOfAVersionThreeAutopilotAndBackWithTheSamePoint)
{
  Points();
  Autopilot(true);
  ASSERT_TRUE(Open());
  Down();
  Down();  // the second entry
  // Clicked takes the pending click, so this call discards the one from the Downs and the next
  // check hears only what Right does.
  Clicked(SEMA_KEYCLICK_GOOD);
  Right();
  EXPECT_FALSE(Clicked(SEMA_KEYCLICK_GOOD)) << "the fly-out opens without a click";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT_ACTION);
  EXPECT_TRUE(g_picked.empty());
  // From the first action two steps reach the third and last one, so the Down after the picture is
  // refused.
  Down();
  Down();
  Clicked(SEMA_KEYCLICK_GOOD);
  EXPECT_TRUE(Drawn("edit_point_flyout"));
  Down();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "Circle is the last";
  Exit();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT);
  EXPECT_EQ(T_NAV_EDIT_eGetSavedState(), NAV_EDIT_NONE);
  Right();
  Left();  // back again, silently
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_SELECT_TWR_POINT);
  // Down and Up cancel out, but only if the list still has its highlight on the second entry after
  // two returns from the fly-out.
  Down();
  Up();
  Right();  // the same point as before the fly-outs
  Down();   // "Anchorix"
  // Empties the record of calls, so the count of one below belongs to this Right alone.
  T_NAV_CALLS_vClear();
  Right();
  EXPECT_EQ(CorvioCount("U_CORVIO_vGotoWaypoint"), 1u) << "position hold at the waypoint";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_TRUE(g_picked.empty()) << "the fly-out's action, not the picker's callback";
}

TEST_F(NavEditPoints, AVersionTwoAutopilotOffersTwoActions)
{
  Points();
  Autopilot(false);
  ASSERT_TRUE(Open());
  Down();
  Right();
  Down();
  Clicked(SEMA_KEYCLICK_GOOD);
  Down();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "Anchorix is the last";
  Up();
  Clicked(SEMA_KEYCLICK_GOOD);
  Up();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(Drawn("edit_point_flyout_two"));
  // The first EXIT goes from the fly-out to the picker, the second closes the picker.
  Exit();
  Exit();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE) << "EXIT in the picker closes everything";
}

TEST_F(NavEditPoints, AnAutopilotTracksStartIsChosenAtOnce)
{
  Points();
  Autopilot(true);
  SetU32("SNWS", NAV_WPT_SORT_BY_TRAILIXS);
  ASSERT_TRUE(Open());
  EXPECT_EQ(U32Item("SNWS"), 6u);
  // Though the autopilot is connected, a track's end skips the fly-out and goes straight to the
  // callback, with the store slot (2) as its index.
  Down();
  Right();
  ASSERT_EQ(g_picked.size(), 1u);
  EXPECT_EQ(g_picked[0].nType, (U32)TWR_POINT_TYPE_TRAILIX);
  EXPECT_EQ(g_picked[0].nIndex, 2u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditPoints, StoredOrderSixWithoutTheAutopilotOpensByRoutesAndKeepsTheKey)
{
  Points();
  SetU32("SNWS", NAV_WPT_SORT_BY_TRAILIXS);
  ASSERT_TRUE(Open());
  // Falling back to the routes affects only what is shown. The key keeps 6 until the user changes
  // the order, as the Left further down does.
  EXPECT_EQ(U32Item("SNWS"), 6u);
  Down();
  Right();
  ASSERT_EQ(g_picked.size(), 1u);
  EXPECT_EQ(g_picked[0].nType, (U32)TWR_POINT_TYPE_ROUTE);
  ASSERT_TRUE(Open());
  Clicked(SEMA_KEYCLICK_GOOD);
  Right();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "routes are the last order without the autopilot";
  Left();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(U32Item("SNWS"), (U32)NAV_WPT_SORT_BY_ANCHORIXS);
  // These steps end at Name at the latest; the good clicks they leave are then taken, so that the
  // last Left is judged alone.
  for (int i = 0; i < 4; i++) Left();
  Clicked(SEMA_KEYCLICK_GOOD);
  Left();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "nothing before Name";
}

TEST_F(NavEditPoints, AConfirmationTextAsksBeforeTheCallback)
{
  static const ARRAY_OF_STRING_PTRS kSure = U_WSTRING_TEXT27("Go There?");
  Points();
  ASSERT_TRUE(T_NAV_EDIT_bSelectTWRPointSetup(Picked, kSure, Select_Point_to_GoTo, TRUE, TRUE, TRUE));
  Down();
  Right();
  // Takes the pending question with its answer functions, so the test can answer Yes by calling
  // pYes itself. Until then nothing has reached the callback.
  const NAV_EDIT_CONFIRMATION box = T_NAV_EDIT_tTakeConfirmationForTest();
  ASSERT_EQ(box.pYes, T_NAV_vSelectTWRPoint);
  EXPECT_TRUE(g_picked.empty());
  box.pYes();
  EXPECT_EQ(g_picked.size(), 1u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  // Takes away the question by its text, so it can't remain for a later test.
  T_MESSAGEBOX_vRemoveAllMatching("Go There?");
}

}  // namespace
