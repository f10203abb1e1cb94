// The Trailix under the cursor: the search, the hot list, the guard on the followed Trailix and
// the move/copy mode with its copy names.
#include "corvio_fixture.h"
#include "t_nav_settings.h"
#include "t_nav_trailix.h"

using namespace nav_test;

namespace {

// Plants small tracks in chosen store slots, runs the cursor actions on them and reads the result
// from the store, the working copy g_NAV_tMoveCopyTrlx and the menu mail. The store outlives a
// single case, so the fixture empties it before and after. Actions depend on earlier steps: a slot
// is chosen through T_NAV_vUpdateCursorTrailix or the ICIT item, then the move or copy menu is
// opened, and then the action runs.
class CursorTrailix : public CorvioTest {
 protected:
  void SetUp() override
  {
    CorvioTest::SetUp();
    // A count of 0 marks a slot as empty, so the points themselves need no clearing.
    for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) T_NAV_pGetTrailix(i)->tHeader.nCount = 0;
    // A leftover selection or copy number would change the outcome; the copy case expects SIID to
    // be exactly 2 after two copies.
    H_DATABASE_vDeleteEntry(FCC("ICIT"));
    H_DATABASE_vDeleteEntry(FCC("SIID"));
  }
  void TearDown() override
  {
    for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) T_NAV_pGetTrailix(i)->tHeader.nCount = 0;
    CorvioTest::TearDown();
  }
  // A shown Trailix of three points going north from a point, in slot i.
  static TRAILIX* Stored(U32 i, POINT from, const char* name)
  {
    TRAILIX* t = T_NAV_pGetTrailix(i);
    *t = TRAILIX{};
    t->tHeader.nCount = 3, t->tHeader.u32Visible = 1, t->tHeader.u32DateTime = 1, t->tHeader.u32DisplayedOnChart = 1;
    strncpy(t->tHeader.sName, name, NAV_NAME_SIZE);
    // The points lie at y, y + 20 and y + 40 in chart units, with x unchanged.
    for (U32 k = 0; k < 3; k++) t->aTrackPoints[k] = POINT{from.x, from.y + (S32)k * 20};
    return t;
  }
  // The entries of the hot list "Trailix" in the menu mail (read here: a hot list's mail has
  // no tab for the fixture's reader).
  static std::vector<std::string> HotEntries()
  {
    std::vector<std::string> out;
    // Runs until the mailbox is empty, so a call also discards the mail of earlier steps.
    while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_MENU)) {
      const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)g;
      if (g->Cmd == CMD_ID_REGISTER_MENU_ITEM && a->descriptor.control == M_ACTION_LIST &&
          std::string(a->descriptor.pMenuName[0]) == "Trailix") {
        // A later list replaces an earlier one, so the caller sees the menu as it was last
        // registered.
        out.clear();
        const M_ACTION_LIST_PARAMETERS& l = a->descriptor.parameters.actionList;
        for (U32 i = 0; i < l.numberChoices; i++) out.push_back(l.pActionListChoices[i][0]);
      }
      // Received mail belongs to the reader, so messages that do not match are freed here too.
      H_MEMORY_vDumpMail(&g->msghdr);
    }
    return out;
  }
};

TEST_F(CursorTrailix, SearchFindsNoneInBirdsEyeAndNeverUnderFiveMetres)
{
  Stored(2, POINT{kBoat.x + 4, kBoat.y}, "NEAR");
  PlaceCursor(kBoat);
  SetS32("ICPM", 1 << 30);  // 10485760 / 2^30 rounds to 0: the distance is 5
  EXPECT_EQ(T_NAV_nNearByCursorTrailix(), 2);
  // All three points move, since one left at 4 would keep part of the line within the distance of
  // 5.
  T_NAV_pGetTrailix(2)->aTrackPoints[0].x = kBoat.x + 6;
  T_NAV_pGetTrailix(2)->aTrackPoints[1].x = kBoat.x + 6;
  T_NAV_pGetTrailix(2)->aTrackPoints[2].x = kBoat.x + 6;
  EXPECT_EQ(T_NAV_nNearByCursorTrailix(), 0xFFFF);
  SetS32("ICPM", 1 << 16);
  SetS32("CVEW", BIRDS_EYE_VIEW_PRIORITY);
  EXPECT_EQ(T_NAV_nNearByCursorTrailix(), 0xFFFF);
}

TEST_F(CursorTrailix, FollowedTrailixHasNoMoveOrCopyAndRefusesEditAndDelete)
{
  SetBool("IPNE", true);
  TRAILIX* stored = Stored(1, North(100), "FOLLOWED");
  T_NAV_vUpdateCursorTrailix(1);
  EXPECT_EQ(HotEntries(), (std::vector<std::string>{"Edit", "Delete", "Navigate to Start", "Navigate to End", "Move", "Copy"}));
  TRAILIX* followed = (TRAILIX*)H_MEMORY_pvCalloc(1, sizeof(TRAILIX));
  *followed = *stored;
  Post(NAV_CORVIO_TRLX, NAV_IP_TRLX_NAV_STARTED, StartPayload(followed, TRAILIX_TYPE_REGULAR));
  // The same slot is selected again because the hot list is built on selection; now that it is
  // followed, Move and Copy drop out.
  T_NAV_vUpdateCursorTrailix(1);
  EXPECT_EQ(HotEntries(), (std::vector<std::string>{"Edit", "Delete", "Navigate to Start", "Navigate to End"}));
  std::string log = Logged([] { T_NAV_vEditCursorTrailix(); });
  EXPECT_TRUE(Has(log, "The selected data is in use and cannot be edited"));
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  log = Logged([] { T_NAV_vDeleteCursorTrailix(); });
  EXPECT_TRUE(Has(log, "This Trailix is in use and cannot be deleted"));
  EXPECT_EQ(T_NAV_pGetTrailix(1)->tHeader.nCount, 3u);
}

TEST_F(CursorTrailix, TwoCopiesInARowGetTwoRisingNames)
{
  Stored(0, North(100), "SOURCE");
  SetU32("ICIT", 0);
  std::vector<std::string> names;
  // Both rounds go through selection, copy menu and copy, so the second name must rise without any
  // reset between them.
  for (int n = 0; n < 2; n++) {
    T_NAV_vUpdateCursorTrailix(0);
    T_NAV_vShowCopyCursorTrailixMenu();
    T_NAV_vCopyCursorTrailix();
    // Called for its draining alone; the entries are not used.
    HotEntries();
  }
  // The source keeps slot 0 and the copies take the next free slots, 1 and 2. Six characters are
  // compared, the full length of a name such as TX0002.
  for (U32 i = 1; i < 3; i++) names.push_back(std::string(T_NAV_pGetTrailix(i)->tHeader.sName, 6));
  EXPECT_EQ(names, (std::vector<std::string>{"TX0002", "TX0003"}));
  EXPECT_EQ(U32Item("SIID"), 2u);
}

TEST_F(CursorTrailix, LeavingTheMoveMenuRestoresTheSlidersAndHidesTheCopy)
{
  Stored(0, North(100), "SOURCE");
  SetU32("ICIT", 0);
  T_NAV_vShowMoveCursorTrailixMenu();
  EXPECT_EQ(FloatingItems(Ui(), "Move Trailix"), (std::vector<std::string>{"Direction", "Distance", "Move Trailix"}));
  EXPECT_EQ(g_NAV_tMoveCopyTrlx.tHeader.nCount, 3u);
  // Both values differ from what the reset should leave, 0 degrees and a distance of 3, so an
  // untouched slider would show.
  SetFloat("IPID", 45.0f);
  SetFloat("IPIO", 20.0f);
  g_NAV_tMoveCopyTrlx.tHeader.u32Visible = 1;
  T_NAV_vResetMoveCopyTrailix();
  EXPECT_EQ(Float("IPID"), 0.0f);
  EXPECT_EQ(Float("IPIO"), 3.0f);
  EXPECT_EQ(g_NAV_tMoveCopyTrlx.tHeader.nCount, 0u);
  EXPECT_EQ(g_NAV_tMoveCopyTrlx.tHeader.u32Visible, 0u);
}

// The sliders' changes reach the task by mail: each moves the copy from the source (not from the
// last preview), and "Move" stores the moved copy under the source's name in its place.
TEST_F(CursorTrailix, SliderChangesMoveTheWorkingCopyAndMoveStoresIt)
{
  const POINT from = North(100);
  Stored(0, from, "SOURCE");
  SetU32("ICIT", 0);
  T_NAV_vShowMoveCursorTrailixMenu();
  // Both items are stored before the one message for IPIO is handled, so the direction has to be
  // read from the database.
  const auto slide = [](float degrees, float metres) {
    SetFloat("IPID", degrees);
    SetFloat("IPIO", metres);
    MESSAGE_NEW_DATA m = {};
    m.FourCharId = FCC("IPIO");
    m.dbValue.fVal = metres;
    m.bValid = TRUE;
    T_NAV_vHandleNewData(&m);
  };
  // The expected points are rebuilt from the source position, with one chart unit allowed for
  // rounding.
  const auto expectAt = [&](const TRAILIX& t, double north, double east) {
    for (U32 k = 0; k < 3; k++) {
      const POINT want = Offset(POINT{from.x, from.y + (S32)k * 20}, north, east);
      EXPECT_NEAR(t.aTrackPoints[k].x, want.x, 1) << k;
      EXPECT_NEAR(t.aTrackPoints[k].y, want.y, 1) << k;
    }
  };
  slide(90.0f, 20.0f);
  expectAt(g_NAV_tMoveCopyTrlx, 0, 20);
  // 10 m at 180 degrees gives 10 m south and 0 east of the source. Had the move started from the
  // last preview, the copy would still be 20 m east.
  slide(-180.0f, 10.0f);
  expectAt(g_NAV_tMoveCopyTrlx, -10, 0);
  // The points run north, so the first one is also the bottom of the box.
  EXPECT_EQ(g_NAV_tMoveCopyTrlx.tHeader.ptLowerLeft.y, g_NAV_tMoveCopyTrlx.aTrackPoints[0].y) << "its box follows";
  expectAt(*T_NAV_pGetTrailix(0), 0, 0);  // the source stays until the action

  T_NAV_vMoveCursorTrailix();
  const TRAILIX* moved = nullptr;
  // The whole store is searched because the moved track need not sit in its old slot; a second
  // filled slot would mean the source was left behind.
  for (U32 i = 0; i < NAV_MAX_TRAILIX; i++) {
    const TRAILIX* t = T_NAV_pGetTrailix(i);
    if (t->tHeader.nCount != 0) {
      EXPECT_EQ(moved, nullptr) << "one Trailix left";
      moved = t;
    }
  }
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(std::string(moved->tHeader.sName, 6), "SOURCE");
  expectAt(*moved, -10, 0);
  slide(90.0f, 50.0f);  // the mode is over: nothing follows the sliders
  EXPECT_EQ(g_NAV_tMoveCopyTrlx.tHeader.nCount, 0u);
  expectAt(*moved, -10, 0);
}

}  // namespace
