// The store with the navigation library's calls installed: default waypoint names and 'SWID',
// the wide names of the Unicode languages, local copies of peer waypoints and Trailix ids.
#include "nav_fixture.h"
#include "t_nav_hotmenus.h"
#include "u_wstring.h"
#include "u_corvio_common.h"

using namespace nav_test;

namespace {

// Works on the store directly, without the navigation task's fixture. Every test begins with an
// empty database, English names, erased flash and freshly initialised tracks, waypoints and
// routes.
class NavStore : public ::testing::Test {
 protected:
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    UseOwnRoot();
  }
  void SetUp() override
  {
    EmptyDatabase();
    Language(LANGUAGE_ENGLISH);
    T_NAV_NVRAM_vErase();  // an empty store: nothing in flash from an earlier case
    // Comes last, so that the store is built from the emptied database and the erased flash.
    T_NAV_vInitTracksWaypointsRoutes();
  }
  // The Chinese test changes the current language, which must not reach the tests that run
  // afterwards.
  void TearDown() override { Language(LANGUAGE_ENGLISH); }
  static void Language(U32 lang)
  {
    SetU32("SLNG", lang);
    U_WSTRING_vUpdateCurrentLanguage();
  }
  static U16 Add(const char* name, U32 status = NAV_STATUS_WAYPOINT)
  {
    WAYPOINT w = {};
    w.u8Status = status;
    w.pt = {1000, 2000};
    strncpy(w.sName, name, sizeof w.sName);
    return T_NAV_nAddWaypoint(&w, FALSE);
  }
  // A name may fill all 12 bytes with no terminating zero, so the length is bounded.
  static std::string Name(U16 index) { return std::string(T_NAV_pGetWaypoint(index)->sName, strnlen(T_NAV_pGetWaypoint(index)->sName, 12)); }
};

TEST_F(NavStore, UnnamedWaypointsGetTheNextDefaultName)
{
  // A number in a stored name wins over 'SWID': WP123 leads to WP124 although 'SWID' is 5. Ice
  // mode changes only the prefix. Reef has no number, so 'SWID' 41 leads to WP042.
  const struct {
    S32 swid;
    const char* stored;
    bool ice;
    const char* named;
  } cases[] = {
      {5, "WP123", false, "WP124"},
      {5, "WP123", true, "IC124"},
      {41, "Reef", false, "WP042"},
      {0, "WP99999", false, "WP002"},  // above 9,999 counts as 1
  };
  for (const auto& c : cases) {
    // Starts each case with an empty store; a WP123 left from an earlier case would otherwise take
    // part in the numbering.
    SetUp();
    SetS32("SWID", c.swid);
    SetBool("SICE", c.ice);
    Add(c.stored);
    const U16 i = Add("");
    EXPECT_EQ(c.named, Name(i)) << c.stored;
    // Skips the two-letter prefix and reads the rest as decimal, 042 as 42. 'SWID' must hold the
    // number just given out.
    EXPECT_EQ(atoi(c.named + 2), S32Item("SWID")) << c.stored;
  }
}

// Three marks in a row on a fresh store seeded with 'SWID' 41.
TEST_F(NavStore, DefaultNamesCountOn)
{
  SetS32("SWID", 41);
  std::vector<std::string> names;
  for (int i = 0; i < 3; i++) names.push_back(Name(Add("")));
  EXPECT_EQ((std::vector<std::string>{"WP042", "WP043", "WP044"}), names);
  T_NAV_vCancelWaypointCounterIncrease();
  // The third mark left the counter at 44; cancelling takes back one step.
  EXPECT_EQ(43, S32Item("SWID"));
}

TEST_F(NavStore, ChineseNamesKeepTheirMarkWithinTwelveBytes)
{
  Language(LANGUAGE_CHINESE_SIMPLIFIED);
  // Six two-byte characters, high byte first, fill the field completely and leave no room for the
  // mark.
  const char six[12] = {0, 'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F'};
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  memcpy(w.sName, six, sizeof six);
  U16 first = 0;  // the lowest free slot, past the root group's records
  while (T_NAV_pGetWaypoint(first)->u8Status != NAV_STATUS_FREE) first++;
  // A copy of the neighbouring record, compared after the add to catch a name written past its 12
  // bytes.
  const WAYPOINT next = *T_NAV_pGetWaypoint(first + 1u);
  const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
  ASSERT_NE(NAV_NO_WAYPOINT, i);
  // The mark takes two bytes, so the last character, F, drops out.
  const char marked[12] = {(char)0xFD, (char)0xFF, 0, 'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E'};
  EXPECT_EQ(0, memcmp(marked, T_NAV_pGetWaypoint(i)->sName, 12));
  // Confirms that the new waypoint took the slot expected, without which the neighbour check below
  // would look at the wrong record.
  ASSERT_EQ(first, i);
  EXPECT_EQ(0, memcmp(&next, T_NAV_pGetWaypoint(first + 1u), sizeof next)) << "the following slot is unchanged";
  // an unnamed one: the wide default number behind the mark
  SetS32("SWID", 6);
  const U16 j = Add("");
  // 'SWID' 6 gives 007: the mark and three two-byte digits make 8 bytes, with no letters in front.
  const char number[8] = {(char)0xFD, (char)0xFF, 0, '0', 0, '0', 0, '7'};
  EXPECT_EQ(0, memcmp(number, T_NAV_pGetWaypoint(j)->sName, 8));
}

TEST_F(NavStore, PeerWaypointsAreCopiedOnce)
{
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT;
  w.pt = {5, 6};
  strcpy(w.sName, "PEER");
  const U16 peer = T_NAV_TWR_nAddNetworkWaypoint(NAV_NO_WAYPOINT, &w, 1);
  // Peer waypoints get indexes from 0x1000, apart from the local ones, which the next check
  // expects below 3000.
  ASSERT_EQ(0x1000, peer);
  const U16 local = T_NAV_TWR_u16CopyLocal(peer);
  ASSERT_LT(local, 3000);
  EXPECT_EQ(local, T_NAV_TWR_u16CopyLocal(peer)) << "found, not added again";
  EXPECT_EQ(local, T_NAV_GROUP_u16FindWaypoint(&w));
  // An index that is already local comes back unchanged.
  EXPECT_EQ(local, T_NAV_TWR_u16CopyLocal(local));
  const U16 temp = T_NAV_TWR_u16MakeLocal(peer);
  EXPECT_EQ(local, temp) << "an equal stored one serves";
}

TEST_F(NavStore, DeletingTheTargetWaypointRemovesItsRings)
{
  T_NAV_HOTMENU_vResetForTest();
  const U16 i = Add("RINGS");
  T_NAV_vUpdateCursorToWaypointMenuRegistration();  // as the task does on the new 'CLWC'
  EXPECT_TRUE(T_NAV_bCursorToWaypointMenuCreated());
  // Rings and grid both point at the same waypoint, so the test can show which of them the
  // deletion clears.
  SetU32("ITWP", i);
  SetU32("IGWP", i);
  T_NAV_CALLS_vClear();
  EXPECT_TRUE(T_NAV_bDeleteWaypoint(i, FALSE));
  EXPECT_EQ(NAV_NO_WAYPOINT, U32Item("ITWP"));
  EXPECT_EQ((U32)i, U32Item("IGWP")) << "the rings first: the grid stays";
  EXPECT_FALSE(T_NAV_bCursorToWaypointMenuCreated()) << "the last one takes it away";
}

TEST_F(NavStore, TrailixIdCarriesItsType)
{
  TRAILIX t = {};
  t.tHeader.nCount = 10;
  t.tHeader.u32DateTime = 1700000000;
  strcpy(t.tHeader.sName, "Trail");
  U_CORVIO_COMMON_vGenerateTrailixUID(&t);
  const U64 first = t.tHeader.u64UID;
  // The type sits in bits 44 to 47 and nothing lies above them, so the id fits in 48 bits.
  EXPECT_EQ((U64)TWR_TYPE_TRAILIX, (first >> 44) & 0xF);
  EXPECT_EQ(0u, first >> 48);
  // The same header must give the same id again, while one more point, 11 for 10, must change it.
  U_CORVIO_COMMON_vGenerateTrailixUID(&t);
  EXPECT_EQ(first, t.tHeader.u64UID);
  t.tHeader.nCount = 11;
  U_CORVIO_COMMON_vGenerateTrailixUID(&t);
  EXPECT_NE(first, t.tHeader.u64UID);
}

}  // namespace
