// "AIS List": opening by 'SAIS' and the table, the rows (two-line names, empty course and speed),
// the footer, following the highlighted vessel by MMSI through insertions and time-outs, the
// keys it keeps, and the cursor moved onto a vessel.
#include <string.h>

#include <string>
#include <vector>

#include "chart_metres.h"
#include "edit_fixture.h"
#include "t_nav_edit_int.h"
#include "t_nav_items.h"
#include "t_nmea_ais.h"

using namespace nav_test;

namespace {

// Fills the shared AIS table by hand, opens the list on it and then drives the list with keys,
// drawings and time-outs. The highlighted vessel is found by pressing Right, which writes that
// vessel's latitude to ICLT; the test vessels lie at different distances north, so the latitude
// tells which one it was. Right also closes the list, so a test opens it again before the next
// step. The table is shared data and is changed only with RES_AIS_DATA held.
const U32 kHeard = 1700000000;

ais_DeviceInfo Vessel(U32 mmsi, const char* name, POINT mm, U8 type = 70, bool course = true)
{
  ais_DeviceInfo d{};
  double lat = 0, lon = 0;
  // The table holds degrees while the tests place vessels in chart metres, so the position is
  // converted here and comes back with a rounding error; hence the tolerance of 1 in the checks.
  MMToDegrees(mm, &lat, &lon);
  aisTargetINFO& a = d.aisInfo;
  a.validTarget = TRUE;
  a.MMSI = mmsi;
  a.Latitude = lat, a.Longitude = lon;
  a.validityFlag[SHIPPOS_FLAG_INDEX] = TRUE;
  strncpy((char*)a.Name, name, AIS_NAME_CHARS);
  // An empty name is marked as not valid, which gives the list an unnamed vessel to draw.
  a.validityFlag[NAME_FLAG_INDEX] = name[0] != 0;
  a.ShipType = type;
  a.Cog = 123.4, a.Sog = 6.25;
  // Without a course both flags are cleared but 123.4 and 6.25 stay in the fields, so a list that
  // ignored the flags would show them.
  a.validityFlag[COG_FLAG_INDEX] = a.validityFlag[SOG_FLAG_INDEX] = course;
  a.TCPA = 12.7;
  d.ReceiveLastTime = (UT_TIMEOFS)kHeard;
  return d;
}

class NavEditAis : public EditTest {
 protected:
  void SetUp() override
  {
    EditTest::SetUp();
    SetBool("SAIS", true);
    Table({});
  }
  void TearDown() override
  {
    Table({});
    EditTest::TearDown();
  }
  static void Table(const std::vector<ais_DeviceInfo>& rows)
  {
    L_MUTEX_LockWait(RES_AIS_DATA);
    *g_NMEA_pAisTable = AISPOOL{};
    // The whole pool was cleared first, so a shorter table leaves no old vessel behind the new
    // rows.
    for (size_t i = 0; i < rows.size(); i++) g_NMEA_pAisTable->TargetStruct[i] = rows[i];
    g_NMEA_pAisTable->NumOfTargets = (UINT)rows.size();
    L_MUTEX_Unlock(RES_AIS_DATA);
  }
  // Row i has MMSI 366000100 + i and lies 500 * (i + 1) metres north: row 4 is 366000104 at 2500.
  // Row 2 has neither a name nor a course and speed.
  static std::vector<ais_DeviceInfo> Nine()
  {
    std::vector<ais_DeviceInfo> rows;
    const char* names[9] = {"TENLETTERS", "ELEVENCHARS", "", "NORTH STAR", "KESTREL", "ORE CARRIER ONE",
                            "PILOT", "TUG 7", "SEA LION"};
    const U8 types[9] = {70, 36, 0, 60, 52, 80, 50, 31, 35};
    for (int i = 0; i < 9; i++)
      rows.push_back(Vessel(366000100 + i, names[i], North(500.0 * (i + 1)), types[i], i != 2));
    return rows;
  }
  static bool Open()
  {
    const bool b = T_NAV_vAisTargetListSetup();
    Ui();
    return b;
  }
  static ::testing::AssertionResult ListDrawn(const char* golden)
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    T_NAV_vAisRenderTargetList(c.bmp, nullptr);
    return GOLDEN_Matches(c.bmp, golden);
  }
  // Draws on a canvas that is thrown away; only what drawing does to the highlight matters.
  static void Render()
  {
    Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
    T_NAV_vAisRenderTargetList(c.bmp, nullptr);
  }
  // Right on the highlighted vessel: the cursor's latitude in chart metres.
  static S32 CursorOnHighlighted()
  {
    // Removed first, so that a latitude from an earlier Right cannot pass for a new one.
    H_DATABASE_vDeleteEntry(FCC("ICLT"));
    EXPECT_TRUE(Right());
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
    return S32Item("ICLT");
  }
  // Times out one vessel. The rows behind it move up, so calling this again with 0 takes a new
  // first vessel each time.
  static void TimeOut(U32 index)
  {
    // All test vessels were heard at kHeard and are now equally old, but only the row checked
    // below is dropped.
    SetU32("IDTM", kHeard + 960);
    L_MUTEX_LockWait(RES_AIS_DATA);
    ais_DeviceInfo* row = nullptr;
    ASSERT_TRUE(T_NMEA_bScanAisPoints((S32)index, &row));
    EXPECT_TRUE(T_NMEA_bAisCheckTimeout(row, index));
    L_MUTEX_Unlock(RES_AIS_DATA);
  }
};

TEST_F(NavEditAis, OpensOnlyWithAisOnAndATarget)
{
  EXPECT_FALSE(Open()) << "no target";
  Table(Nine());
  SetBool("SAIS", false);
  EXPECT_FALSE(Open());
  // Neither refused opening may have registered a layer or keys.
  EXPECT_EQ(Registrations(), (std::vector<std::string>{}));
  SetBool("SAIS", true);
  EXPECT_TRUE(Open());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_AIS_LIST);
}

TEST_F(NavEditAis, NineTargetsNamesOnOneOrTwoLinesAndTheDownArrowOnTheFirst)
{
  Table(Nine());
  ASSERT_TRUE(Open());
  EXPECT_TRUE(ListDrawn("edit_ais_list"));
  Canvas c(SCREEN_WIDTH, SCREEN_HEIGHT);
  Draw(c);
  EXPECT_TRUE(c.changed().empty()) << "the frame's draw function draws nothing for the list";
  // Eight steps lead from row 0 to row 8, the ninth vessel.
  for (int i = 0; i < 8; i++) Down();
  EXPECT_TRUE(ListDrawn("edit_ais_list_last")) << "scrolled by one, the up arrow only";
}

TEST_F(NavEditAis, EveryKeyButTheCursorAndExitIsKeptWithTheRejectedClick)
{
  Table(Nine());
  ASSERT_TRUE(Open());
  // View, menu and power are among them, which the frame passes on when a dialog does not consume
  // them; the list keeps them.
  for (U32 key : {KEY_BIT_VIEW, KEY_BIT_MENU, KEY_BIT_POWER, KEY_BIT_GOTO, KEY_BIT_INFO}) {
    EXPECT_TRUE(Offer(key)) << key;
    EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << key;
  }
  Up();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "above the first";
  Left();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD));
  for (int i = 0; i < 8; i++) Down();
  // Uses up the good click of the Downs, so that the one checked after Exit must come from Exit.
  Clicked(SEMA_KEYCLICK_GOOD);
  Down();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "below the last";
  Exit();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(NavEditAis, ANewTargetBeforeTheHighlightKeepsItOnTheSameVessel)
{
  std::vector<ais_DeviceInfo> rows = Nine();
  Table(rows);
  ASSERT_TRUE(Open());
  Down();
  Down();  // 366000102
  // Moves 366000102 from row 2 to row 3. A highlight tied to the row number would now be on
  // 366000101, at 1000 instead of 1500.
  rows.insert(rows.begin(), Vessel(366000999, "NEWCOMER", North(9000)));
  Table(rows);
  Render();
  EXPECT_NEAR(CursorOnHighlighted(), North(500.0 * 3).y, 1);
}

TEST_F(NavEditAis, ATimedOutHighlightMovesToTheNextAndTheLastToTheNewLast)
{
  Table(Nine());
  ASSERT_TRUE(Open());
  for (int i = 0; i < 4; i++) Down();  // 366000104, the fifth
  TimeOut(4);
  Render();
  // The vessel at 2500 is gone and the one at 3000 has moved into row 4.
  EXPECT_NEAR(CursorOnHighlighted(), North(500.0 * 6).y, 1) << "the vessel that took its place";
  ASSERT_TRUE(Open());
  // Row 7 is now the vessel at 4500; when it times out, the one at 4000 becomes the last.
  for (int i = 0; i < 7; i++) Down();  // the last of eight
  TimeOut(7);
  Render();
  EXPECT_NEAR(CursorOnHighlighted(), North(500.0 * 8).y, 1) << "the new last";
  ASSERT_TRUE(Open());
  TimeOut(0);  // the first: no vessel tracked, the highlight stays on row 0
  Render();
  EXPECT_NEAR(CursorOnHighlighted(), North(500.0 * 2).y, 1);
  EXPECT_TRUE(Open());
  // Three vessels went before this, so five of the remaining six leave one, and Down has nowhere
  // to go.
  for (int i = 0; i < 5; i++) TimeOut(0);
  Down();
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "one target left";
  TimeOut(0);
  Render();  // no rows
  Clicked(SEMA_KEYCLICK_GOOD);
  H_DATABASE_vDeleteEntry(FCC("ICLT"));
  EXPECT_TRUE(Right());
  EXPECT_FALSE(Exists("ICLT")) << "no vessel: the list only closes";
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
}

// A key between a change of the table and the list's next drawing acts on the vessel the list
// follows, as that drawing would show it: a time-out of the highlighted last, of a vessel before
// the highlighted one, a newcomer before it.
TEST_F(NavEditAis, AKeyBeforeTheNextDrawingFollowsTheHighlightedVessel)
{
  std::vector<ais_DeviceInfo> rows = Nine();
  Table(rows);
  ASSERT_TRUE(Open());
  for (int i = 0; i < 8; i++) Down();  // the last, 366000108
  // No Render follows: the key itself has to find that its vessel is gone.
  TimeOut(8);
  EXPECT_NEAR(CursorOnHighlighted(), North(500.0 * 8).y, 1) << "the new last";
  ASSERT_TRUE(Open());
  Down();
  Down();  // 366000102
  TimeOut(0);
  EXPECT_NEAR(CursorOnHighlighted(), North(500.0 * 3).y, 1) << "the same vessel, a row higher";
  // Brings back all nine vessels after the two time-outs.
  Table(rows);
  ASSERT_TRUE(Open());
  Down();
  Down();  // 366000102
  rows.insert(rows.begin(), Vessel(366000999, "NEWCOMER", North(9000)));
  Table(rows);
  // The newcomer has moved 366000102 to row 3, so Down leads to row 4, at 2000. Counting from the
  // old row 2 would end on 366000102 itself, at 1500.
  Down();
  EXPECT_NEAR(CursorOnHighlighted(), North(500.0 * 4).y, 1) << "Down from the same vessel, a row lower";
}

TEST_F(NavEditAis, RightWritesTheCursorItemsOrRejectsWithoutAPosition)
{
  std::vector<ais_DeviceInfo> rows = Nine();
  // The second vessel keeps its coordinates but they are marked as not valid, so Right has to go
  // by the flag.
  rows[1].aisInfo.validityFlag[SHIPPOS_FLAG_INDEX] = FALSE;
  Table(rows);
  SetFloat("IHDG", 30.0f);
  // The two headings differ, so the value in ICHD shows which one was used.
  SetFloat("IHDC", 45.0f);
  SetBool("ICAC", false);
  ASSERT_TRUE(Open());
  // Removed so that the items read below can only have been written by this Right.
  for (const char* k : {"ICLT", "ICLN", "ICHD", "ICTD", "ICND"}) H_DATABASE_vDeleteEntry(Id(k));
  Clicked(SEMA_KEYCLICK_GOOD);
  EXPECT_TRUE(Right());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_GOOD));
  const POINT at = North(500);
  EXPECT_NEAR(S32Item("ICLT"), at.y, 1);
  EXPECT_NEAR(S32Item("ICLN"), at.x, 1);
  EXPECT_FLOAT_EQ(Float("ICHD"), 45.0f) << "the GPS heading wins";
  double lat = 0, lon = 0;
  MMToDegrees(at, &lat, &lon);
  // The same position is written twice: in chart metres to ICLT and ICLN, and in degrees to ICTD
  // and ICND.
  EXPECT_NEAR(Float("ICTD"), lat, 1e-4);
  EXPECT_NEAR(Float("ICND"), lon, 1e-4);
  EXPECT_TRUE(T_NAV_ITEM_bTrue("ICAC"));
  // Set back to false, so that finding it true at the end is the work of the second Right.
  SetBool("ICAC", false);
  ASSERT_TRUE(Open());
  Down();
  Clicked(SEMA_KEYCLICK_GOOD);
  H_DATABASE_vDeleteEntry(FCC("ICLT"));
  EXPECT_TRUE(Right());
  EXPECT_TRUE(Clicked(SEMA_KEYCLICK_BAD)) << "no valid position";
  EXPECT_FALSE(Exists("ICLT"));
  EXPECT_TRUE(T_NAV_ITEM_bTrue("ICAC")) << "the cursor is active all the same";
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

}  // namespace
