// The route editor: appending (the same waypoint twice in a row, the fifty-point limit), the
// small menu's moves and delete, the incomplete route's note and question, the confirmation
// answers, and stores into the first and last slots, with a reviewed picture.
#include <string.h>

#include <string>
#include <vector>

#include "edit_fixture.h"
#include "t_nav_conf.h"
#include "t_nav_edit_fields.h"
#include "t_nav_twr.h"
#include "t_nav_twr_route.h"

using namespace nav_test;

namespace rte_edit_test {

// The notes ("Invalid Longitude", ...) go to a mailbox of the test's own: an alarm task another
// suite of this program started may still be reading the alarm task's.
const MBOX kNoteBox = M_DUMMY;

const ARRAY_OF_STRING_PTRS kTitle = U_WSTRING_TEXT27("Edit Route");
std::vector<std::string> g_calls;
void Saved(U32 n) { g_calls.push_back("save " + std::to_string(n)); }
void Cancelled(U32 n) { g_calls.push_back("cancel " + std::to_string(n)); }
struct Asked {
  std::string text;
  MESSAGEBOX_FUNCTION no, yes;
  BOOLEAN left;
};
std::vector<Asked> g_asked;
void Catch(const char* s, MESSAGEBOX_FUNCTION no, MESSAGEBOX_FUNCTION yes, BOOLEAN left, U32)
{
  g_asked.push_back({s, no, yes, left});
}

class RouteEditor : public EditTest {
 protected:
  U16 a = 0, b = 0, c = 0;
  void SetUp() override
  {
    EditTest::SetUp();
    g_calls.clear();
    g_asked.clear();
    T_NAV_CONF_vSetConfirmForTest(Catch);
    T_NAV_EDIT_vSetAskForTest(Catch);
    SetU32("TALR", kNoteBox);
    H_DATABASE_vDeleteEntry(Id("SNWS"));
    a = Wpt("Alpha", 0);
    b = Wpt("Bravo", 100);
    c = Wpt("Charlie", 200);
    Drain(kNoteBox);
  }
  void TearDown() override
  {
    T_NAV_CONF_vSetConfirmForTest(nullptr);
    T_NAV_EDIT_vSetAskForTest(nullptr);
    EditTest::TearDown();
  }
  static U16 Wpt(const char* name, S32 dx)
  {
    WAYPOINT w = {};
    w.u8Status = NAV_STATUS_WAYPOINT;
    w.pt = POINT{kBoat.x + dx, kBoat.y};
    w.u32DateTime = 1753648200;
    strncpy(w.sName, name, sizeof w.sName);
    const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
    EXPECT_NE(i, 0xFFFF);
    return i;
  }
  static void Stored(U32 slot, const char* name, std::vector<U16> points)
  {
    ROUTE* r = T_NAV_pGetRoute(slot);
    *r = ROUTE{};
    r->u32DateTime = 300;
    strncpy(r->sName, name, sizeof r->sName);
    r->nCount = (U32)points.size();
    for (size_t i = 0; i < points.size(); i++) r->anWaypoint[i] = points[i];
  }
  static std::vector<U16> Points(U32 slot)
  {
    const ROUTE* r = T_NAV_pGetRoute(slot);
    return std::vector<U16>(r->anWaypoint, r->anWaypoint + r->nCount);
  }
  static void Open(U32 slot)
  {
    T_NAV_EDIT_vEditRouteSetup(slot, Saved, Cancelled, kTitle);
    ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE);
    Clicked(SEMA_KEYCLICK_GOOD);
    Clicked(SEMA_KEYCLICK_BAD);
  }
  static bool Good() { return Clicked(SEMA_KEYCLICK_GOOD) && !Clicked(SEMA_KEYCLICK_BAD); }
  static bool Bad() { return Clicked(SEMA_KEYCLICK_BAD); }
  // From the name row down to Save and Right.
  static void SaveRow()
  {
    Down();
    Down();
    Right();
  }
};

TEST_F(RouteEditor, TheSameWaypointTwiceInARowIsRefused)
{
  Open(0);
  Down();   // waypoints row
  Right();  // an empty route: the list of all waypoints
  Right();  // append Alpha
  EXPECT_TRUE(Good());
  Left();  // back to all waypoints
  Right();
  EXPECT_TRUE(Bad()) << "Alpha again";
  Down();
  Right();  // Bravo
  Left();
  Up();
  Right();  // Alpha after Bravo
  EXPECT_TRUE(Good());
  EXPECT_TRUE(Drawn("edit_route"));
  Exit();  // the waypoints row
  Down();
  Right();  // Save
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Points(0), (std::vector<U16>{a, b, a}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"save 0"}));
}

TEST_F(RouteEditor, AFullRouteTakesNoMore)
{
  std::vector<U16> full;
  for (int i = 0; i < 50; i++) full.push_back(i % 2 ? a : b);
  Stored(7, "Full", full);
  Open(7);
  Down();
  Right();  // the route's list
  Left();   // all waypoints
  Down();
  Down();
  Right();  // Charlie: a fifty-first
  EXPECT_TRUE(Bad());
  EXPECT_EQ(Points(7).size(), 50u);
}

TEST_F(RouteEditor, MovingTheSecondWaypointUpMakesItFirstAndTheMenuGoesToDown)
{
  Stored(3, "Pair", {a, b});
  Open(3);
  Down();
  Right();  // the route's list on Alpha
  Down();   // Bravo
  Right();  // the menu on "Up"
  Right();  // Bravo first
  EXPECT_TRUE(Drawn("edit_route_menu_down")) << "the highlight on Bravo, the menu on Down";
  Up();
  EXPECT_TRUE(Bad()) << "no Up for the first waypoint";
  Left();  // the menu closes
  Exit();  // the waypoints row
  Down();
  Right();
  EXPECT_EQ(Points(3), (std::vector<U16>{b, a}));
}

TEST_F(RouteEditor, DeletingTheOnlyWaypointReturnsToAllWaypoints)
{
  Stored(4, "One", {c});
  Open(4);
  Down();
  Right();
  Right();  // the menu: only "Delete"
  Right();
  EXPECT_TRUE(Good());
  Down();
  EXPECT_TRUE(Good()) << "moving in the list of all waypoints";
  EXPECT_EQ(Points(4), (std::vector<U16>{c})) << "stored only on save";
}

TEST_F(RouteEditor, AnIncompleteRouteIsNeverStored)
{
  Stored(5, "One", {c});
  Open(5);
  Right();
  Up();  // the name changes
  Exit();
  Down();
  Down();
  Right();  // Save
  EXPECT_TRUE(Bad());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE);
  std::vector<std::string> notes;
  while (RTXCMSG* r = L_MBOX_Receive(kNoteBox)) {
    const GENERIC_MESSAGE* g = (const GENERIC_MESSAGE*)r;
    if (g->Cmd == CMD_ID_SET_ALARM) notes.push_back(((const ALARM_SET_MESSAGE*)g)->pMessageString);
    H_MEMORY_vFree(r);
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"Can't Save Incomplete Route"}));

  Up();
  Up();
  Exit();  // on the name row
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].text, "Discard Incomplete Route?");
  EXPECT_FALSE(g_asked[0].left) << "no second choice";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_ROUTE);
  g_asked[0].yes();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cancel 5"}));
  char name[21] = {};
  memcpy(name, T_NAV_pGetRoute(5)->sName, 20);
  EXPECT_STREQ(name, "One");
}

TEST_F(RouteEditor, TheLastSlotIsStoredThroughTheAnswerOfSaveChanges)
{
  Open(49);
  Down();
  Right();
  Right();  // Alpha
  Left();
  Down();
  Right();  // Bravo
  Exit();
  Exit();
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].text, "Save Changes?");
  EXPECT_EQ(g_asked[0].yes, T_NAV_vERSave);
  EXPECT_EQ(g_asked[0].no, T_NAV_vERCancel);
  g_asked[0].yes();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Points(49), (std::vector<U16>{a, b}));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"save 49"}));

  Registrations();
  T_NAV_EDIT_vEditRouteSetup(50, Saved, Cancelled, kTitle);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_TRUE(Registrations().empty());
}

TEST_F(RouteEditor, AnUnchangedRouteClosesOnExitAndOnSave)
{
  Stored(2, "Two", {a, b});
  Open(2);
  Exit();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  Open(2);
  SaveRow();
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cancel 2", "cancel 2"}));
  EXPECT_TRUE(g_asked.empty());
}

}  // namespace rte_edit_test
