// Compiled alone: its helpers have the names of another test file's of this folder.
// The navigation store: the slot layout of table 0 and its compaction, the waypoint
// operations with their hash, peer notices and flash writes, the iterators and bad indexes.
#include <future>

#include "t_menu_nav_seam.h"
#include "t_nav_twr_list.h"
#include "twr_fixture.h"
#include "u_crc16.h"
#include "u_wstring.h"

using namespace twr_test;

namespace {

// The tests use this one value in four roles: the result of a refused add or move, the start of a
// scan, the request that a peer add pick its own slot, and the content of an item whose waypoint
// was deleted.
const U16 NONE = NAV_NO_WAYPOINT;

// With no records the two bounds lie just outside the usable slots 0 to 2998, and the separator is
// their midpoint: (-1 + 2999) / 2 = 1499.
TEST_F(Store, EmptyTableSeparatesHalfway)
{
  EXPECT_EQ(-1, T_NAV_s16GetMaxShareWaypointIndex());
  EXPECT_EQ(2999, T_NAV_s16GetMinLockWaypointIndex());
  EXPECT_EQ(1499, T_NAV_TWR_s32GetSeperateWaypointIndex());
}

TEST_F(Store, SlotLayoutOfAdds)
{
  // Each layout is a lambda without captures, so it converts to a plain function pointer and runs
  // only after the store has been reset for its row.
  struct Case {
    const char* what;
    void (*layout)();
    U32 status;
    BOOLEAN notShared;
    U16 slot;
  } cases[] = {
      {"normal shared at the reserve below 1500", [] { Fill(0, 1493, FALSE), Fill(2500, 2500, TRUE), T_NAV_TWR_vSetLayoutForTest(1493, 2500, 1500); },
       NAV_STATUS_WAYPOINT, FALSE, NONE},
      {"man overboard uses the reserve", [] { Fill(0, 1493, FALSE), Fill(2500, 2500, TRUE), T_NAV_TWR_vSetLayoutForTest(1493, 2500, 1500); },
       NAV_STATUS_MOB, FALSE, 1494},
      {"not shared into an empty table", [] {}, NAV_STATUS_WAYPOINT, TRUE, 2998},
      {"shared into an empty table", [] {}, NAV_STATUS_TEMPORARY, FALSE, 0},
      {"not shared below a full top", [] { Fill(2990, 2998, TRUE), T_NAV_TWR_vStatisticWaypointStore(TRUE); }, NAV_STATUS_WAYPOINT, TRUE, 2989},
      {"disabled: shared from 1", [] { Fill(0, 0, FALSE, NAV_STATUS_GROUP_HEADER), T_NAV_TWR_bDisableShareLockSeperator(TRUE); },
       NAV_STATUS_WAYPOINT, FALSE, 1},
      {"disabled: not shared from 2998", [] { Fill(0, 0, FALSE, NAV_STATUS_GROUP_HEADER), T_NAV_TWR_bDisableShareLockSeperator(TRUE); },
       NAV_STATUS_WAYPOINT, TRUE, 2998},
      {"disabled: a free slot 0 is the root's", [] { T_NAV_TWR_bDisableShareLockSeperator(TRUE); }, NAV_STATUS_WAYPOINT, FALSE, NONE},
  };
  for (const Case& c : cases) {
    // The fixture runs this once per test, not once per row, so it is repeated here. Otherwise
    // records from one row would shift the slot expected in the next.
    SetUp();
    c.layout();
    const WAYPOINT w = Record(c.status, c.notShared);
    EXPECT_EQ(c.slot, T_NAV_nAddWaypoint(&w, FALSE)) << c.what;
    // Slot 2999 stays free whichever end the add fills from, which is why the highest slot
    // expected above is 2998.
    EXPECT_EQ(0u, T_NAV_pGetWaypoint(2999)->u8Status) << c.what;
    T_NAV_TWR_bDisableShareLockSeperator(FALSE);
  }
}

// Another task holds the mutex while the adds run, so they can return only if the status is
// checked before the lock is taken.
TEST_F(Store, BadStatusIsRefusedWithoutTheLock)
{
  std::atomic<bool> held{false}, release{false};
  ASSERT_EQ(0, lsvc_test::StartTask(60, [&] {
              L_MUTEX_LockWait(RES_NAV_DATA);
              held = true;
              while (!release) L_CLOCK_Sleep(1);
              L_MUTEX_Unlock(RES_NAV_DATA);
            }));
  ASSERT_TRUE(test_support::Eventually([&] { return held.load(); }));
  // The adds run on their own thread so that a blocked one shows up as a timeout below instead of
  // hanging the test body.
  auto adds = std::async(std::launch::async, [] {
    const WAYPOINT free = Record(NAV_STATUS_FREE), group = Record(NAV_STATUS_GROUP_HEADER);
    return T_NAV_nAddWaypoint(&free, FALSE) == NONE && T_NAV_nAddWaypoint(&group, FALSE) == NONE;
  });
  const bool bReturned = adds.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  // The release has to precede get(): if an add did wait for the mutex, get() would otherwise
  // never return.
  release = true;
  EXPECT_TRUE(bReturned) << "an add of status 0 or 16 waited for mutex 9";
  EXPECT_TRUE(adds.get());
  // The task refers to held and release by reference, so it must have ended before this function's
  // locals go away.
  EXPECT_TRUE(lsvc_test::WaitFinished(60));
}

TEST_F(Store, CompactionMovesTheLowestLockedRecordsAndRelinksRoutes)
{
  // Slots 1001 to 1004 are the only gap between the regions, too narrow for the nine free slots
  // the compaction leaves between them.
  Fill(0, 1000, FALSE);
  Fill(1005, 1100, TRUE);
  ROUTE* r = T_NAV_pGetRoute(0);
  *r = {};
  r->nCount = 4;
  r->u32DateTime = 1;
  const U16 points[] = {5, 1005, 1007, 1050};
  memcpy(r->anWaypoint, points, sizeof points);
  // The route must be filled before this call, which moves the records and rewrites the route's
  // points along with them. The pointer r stays usable afterwards because the route itself does
  // not move.
  T_NAV_TWR_vStatisticWaypointStore(FALSE);

  // The lowest not-shared record goes to the highest free slot first, so the order is reversed:
  // 1005 to 2998, 1006 to 2997, down to 1009 to 2994.
  for (U16 s = 1005; s <= 1009; s++) {
    EXPECT_EQ(0u, T_NAV_pGetWaypoint(s)->u8Status) << s;
    EXPECT_EQ(1u, T_NAV_pGetWaypoint(2998 - (s - 1005))->u8Status) << s;
    EXPECT_TRUE(T_NAV_pGetWaypoint(2998 - (s - 1005))->bWpNotShared) << s;
  }
  EXPECT_EQ(1, T_NAV_pGetWaypoint(1010)->u8Status);
  EXPECT_EQ(1000, T_NAV_s16GetMaxShareWaypointIndex());
  EXPECT_EQ(1010, T_NAV_s16GetMinLockWaypointIndex());  // the lowest not-shared record left
  // This is the condition that ends the moves: 1009 is not above 1000 + 9, so it still moves,
  // while 1010 is and stays.
  EXPECT_GT(T_NAV_s16GetMinLockWaypointIndex(), T_NAV_s16GetMaxShareWaypointIndex() + 9);
  // The separator follows the new bounds: (1000 + 1010) / 2 = 1005.
  EXPECT_EQ(1005, T_NAV_TWR_s32GetSeperateWaypointIndex());
  // Only points whose record moved change: 1005 becomes 2998 and 1007 becomes 2996, while 5 and
  // 1050 keep their slots.
  const U16 relinked[] = {5, 2998, 2996, 1050};
  for (int i = 0; i < 4; i++) EXPECT_EQ(relinked[i], r->anWaypoint[i]) << i;
  for (U16 s = 1005; s <= 1009; s++) {
    EXPECT_FALSE(FlashHas("wpts", s)) << s;
    EXPECT_TRUE(FlashHas("wpts", 2998 - (s - 1005))) << s;
  }
  // counts and hashes follow the moves
  const U16* hash = T_NAV_TWR_pu16GetWaypointsHash();
  EXPECT_EQ(0, hash[1005]);
  EXPECT_EQ(T_NAV_TWR_u16HashWaypoint(T_NAV_pGetWaypoint(2998)), hash[2998]);
}

// The single free slot between the regions is 11, which touches shared slot 10. It counts neither
// as a target for a move nor as room for a not-shared record.
TEST_F(Store, MoveNeedsAGapNextToTheOtherRegion)
{
  Fill(0, 10, FALSE);
  Fill(12, 2998, TRUE);
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  EXPECT_EQ(NONE, T_NAV_u16MoveWaypoint(12));
  EXPECT_EQ(1, T_NAV_pGetWaypoint(12)->u8Status);
  EXPECT_EQ(0, T_NAV_pGetWaypoint(11)->u8Status);
  EXPECT_EQ(NONE, T_NAV_u16MoveWaypoint(NONE));
  EXPECT_FALSE(T_NAV_bThereIsMoreRoomForWP(TRUE)) << "no free not-shared slot";
}

TEST_F(Store, AddHashesNotifiesAndWrites)
{
  SetU32(FCC("IDTM"), 123456);
  WAYPOINT w = Record(NAV_STATUS_WAYPOINT);
  // A zero time asks the add to stamp the record from the item set above, which the stored record
  // shows below.
  w.u32DateTime = 0;
  const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
  ASSERT_EQ(0, i);
  const WAYPOINT* stored = T_NAV_pGetWaypoint(i);
  EXPECT_EQ(123456u, stored->u32DateTime);
  U8 bytes[28];
  memcpy(bytes, stored, sizeof bytes);  // the record's image on a little-endian processor
  // The expected hash is computed from the stored record, not from w, because its 28 bytes include
  // the time stamped by the add. Hashing before the stamp would give another value.
  U16 crc = 0xABCD;
  U_CRC16_vCrc16(&crc, bytes, sizeof bytes, TRUE);
  EXPECT_EQ(crc, T_NAV_TWR_pu16GetWaypointsHash()[i]);
  EXPECT_EQ(crc, T_NAV_TWR_u16HashWaypoint(stored));
  EXPECT_TRUE(FlashHas("wpts", i));
  EXPECT_EQ(1u, Notices(NAV_NETWORK_OP_ADD));
  EXPECT_EQ(0x7FFFFFFF, T_NAV_TWR_pGetDeclutterWaypointTable(FALSE)[i]) << "a lone waypoint";
  EXPECT_EQ(3, T_NAV_u8GetWaypointIcon(i));
  EXPECT_EQ(0, T_NAV_u8GetWaypointIcon(NONE));
  EXPECT_TRUE(T_NAV_bWaypointsExist());

  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);  // bulk mode: no duplicate or declutter work per add
  // The same record is added twice, so j duplicates i. While the flag is set that goes unreported,
  // and clearing it makes the relation visible.
  const U16 j = T_NAV_nAddWaypoint(&w, FALSE);
  EXPECT_FALSE(T_NAV_TWR_bIsDuplicateWaypoint(j));
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(j)) << "the end of bulk mode rescans";
  EXPECT_EQ(i, T_NAV_TWR_nGetDuplicateWaypointIndex(j));
  EXPECT_EQ((Notice{0, 0, 3000, NAV_NETWORK_OP_EDIT}), g_notices.back()) << "one notice for the bulk add";
}

TEST_F(Store, DeletionClearsTheItemsThatNameTheWaypoint)
{
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT);
  const U16 i = T_NAV_nAddWaypoint(&w, FALSE);
  // The new waypoint is in slot 0 of an empty table, so a leftover 0 in this item would still name
  // a valid slot. Deletion therefore has to write the none value, not zero.
  SetU32(FCC("ICWP"), i);
  EXPECT_TRUE(T_NAV_bDeleteWaypoint(i, FALSE));
  EXPECT_EQ(NONE, U32Item(FCC("ICWP")));
  EXPECT_EQ(0, T_NAV_pGetWaypoint(i)->u8Status);
  EXPECT_EQ(0, T_NAV_TWR_pu16GetWaypointsHash()[i]);
  EXPECT_FALSE(FlashHas("wpts", i));
  // The result is one past the last used slot, so an empty table gives 0.
  EXPECT_EQ(0, T_NAV_TWR_nGetMaxUsedWaypointIndex(0));
  EXPECT_FALSE(T_NAV_bDeleteWaypoint(i, FALSE)) << "already free";
  EXPECT_FALSE(T_NAV_bWaypointsExist());
}

TEST_F(Store, TemporaryWaypointsReachPeersButNeverFlash)
{
  const WAYPOINT t = Record(NAV_STATUS_TEMPORARY);
  const U16 i = T_NAV_nAddWaypoint(&t, FALSE);
  EXPECT_EQ(1u, Notices(NAV_NETWORK_OP_ADD));
  // FALSE here does not mean that nothing happened: the delete notice still goes out to the peers,
  // as the next check shows.
  EXPECT_FALSE(T_NAV_bDeleteWaypoint(i, FALSE));
  EXPECT_EQ(1u, Notices(NAV_NETWORK_OP_DELETE));
  EXPECT_FALSE(FlashHas("wpts", i));

  // storing a temporary record makes it a normal one and writes its file
  const U16 j = T_NAV_nAddWaypoint(&t, FALSE);
  T_NAV_vSaveWaypoint(j, &t, FALSE, FALSE);
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(j)->u8Status);
  EXPECT_TRUE(FlashHas("wpts", j));
  EXPECT_EQ(1u, Notices(NAV_NETWORK_OP_EDIT));
  // The save turned j into a normal waypoint, so the delete meant for temporary ones refuses it,
  // while k, still temporary, is removed.
  EXPECT_FALSE(T_NAV_bDeleteTemporaryWaypoint(j));
  const U16 k = T_NAV_nAddWaypoint(&t, FALSE);
  EXPECT_TRUE(T_NAV_bDeleteTemporaryWaypoint(k));
  EXPECT_EQ(0, T_NAV_pGetWaypoint(k)->pt.x) << "all 28 bytes cleared";
}

TEST_F(Store, ScanRunsThroughTheTablesInUse)
{
  Fill(0, 2, FALSE);
  for (U32 s = 0; s < 5; s++) {
    const WAYPOINT w = Record(NAV_STATUS_WAYPOINT);
    // A global index carries the table number above the low 12 bits and the slot within them:
    // table 2, slot 3 is 0x2003.
    EXPECT_EQ(0x2000 + s, T_NAV_TWR_nAddNetworkWaypoint(NONE, &w, 2));
  }
  std::vector<S32> seen;
  S32 index = NONE;
  WAYPOINT* w = nullptr;
  // The index is both input and output: it starts at the none value, and each call continues from
  // the one it returned before.
  while (T_NAV_bScanWaypoints(&index, &w, FALSE)) {
    seen.push_back(index);
    EXPECT_EQ(T_NAV_pGetWaypoint((U32)index), w);
  }
  // The scan goes from the last used slot of table 0 straight to table 2, since table 1 is empty.
  EXPECT_EQ((std::vector<S32>{0, 1, 2, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004}), seen);
  index = NONE;
  // With TRUE the scan passes over table 0, so the first hit is the peer record at 0x2000 although
  // slot 0 is in use.
  ASSERT_TRUE(T_NAV_bScanWaypoints(&index, &w, TRUE));
  EXPECT_EQ(0x2000, index);
  EXPECT_TRUE(T_NAV_TWR_bDeleteNetworkWaypoint(4, 2));
  // Slots 0 to 3 remain after slot 4 is deleted, and one past the last of them is 4.
  EXPECT_EQ(4, T_NAV_TWR_nGetMaxUsedWaypointIndex(2));
  EXPECT_FALSE(T_NAV_TWR_bDeleteNetworkWaypoint(4, 0)) << "table 0 is not a peer's";
}

TEST_F(Store, BadIndexesAndPeerRecordsGiveNone)
{
  const WAYPOINT bad[] = {Record(NAV_STATUS_FREE), Record(4), Record(NAV_STATUS_GROUP_BODY)};
  for (const WAYPOINT& w : bad) EXPECT_EQ(NONE, T_NAV_TWR_nAddNetworkWaypoint(NONE, &w, 1)) << (int)w.u8Status;
  const WAYPOINT good = Record(NAV_STATUS_WAYPOINT);
  // Each call breaks one limit: slot 3000 is the first past the end, table 4 is past the last peer
  // table, and table 0 is the own store, which peer adds may not write.
  EXPECT_EQ(NONE, T_NAV_TWR_nAddNetworkWaypoint(3000, &good, 1));
  EXPECT_EQ(NONE, T_NAV_TWR_nAddNetworkWaypoint(NONE, &good, 4));
  EXPECT_EQ(NONE, T_NAV_TWR_nAddNetworkWaypoint(NONE, &good, 0));
  EXPECT_EQ(nullptr, T_NAV_TWR_pGetNetworkWaypoint(3000, 1));
  // 4095 is the largest slot that fits in 12 bits, so this index decodes cleanly and only the
  // range check against 3000 rejects it.
  EXPECT_EQ(nullptr, T_NAV_TWR_pGetNetworkWaypoint(4095, 0));
  EXPECT_EQ(nullptr, T_NAV_TWR_pGetNetworkWaypoint(5, 4));
  EXPECT_EQ(T_NAV_pGetWaypoint(0x1005), T_NAV_TWR_pGetNetworkWaypoint(5, 1));
  EXPECT_EQ(nullptr, T_NAV_pGetWaypoint(NONE));
  EXPECT_EQ(nullptr, T_NAV_pGetWaypoint(3000));
  EXPECT_EQ(nullptr, T_NAV_pGetWaypoint(0x4001));
  EXPECT_EQ(nullptr, T_NAV_pGetRoute(50));
  EXPECT_EQ(nullptr, T_NAV_pGetTrailix(50));
  EXPECT_EQ(nullptr, T_NAV_pGetTrackHeader(50));
  // A bad index leaves the output as it was, so a caller must set the point beforehand or check
  // the index itself.
  POINT p = {7, 7};
  T_NAV_vCopyWaypointPoint(3000, &p);
  EXPECT_EQ(7, p.x);
  EXPECT_FALSE(T_NAV_bDeleteWaypoint(3000, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteTemporaryWaypoint(NONE));
}

TEST_F(Store, FullNamesStayWithinTheirTwelveBytes)
{
  Fill(0, 1, FALSE);
  memcpy(T_NAV_pGetWaypoint(0)->sName, "ABCDEFGHIJKL", 12);  // no terminator
  memcpy(T_NAV_pGetWaypoint(1)->sName, "XYZ", 4);
  char name[20];
  // The filler makes a missing terminator visible: without one, '#' characters would follow the
  // twelve letters of the name.
  memset(name, '#', sizeof name);
  T_NAV_vCopyWaypointName(0, name, sizeof name);
  EXPECT_STREQ("ABCDEFGHIJKL", name);
  // The size includes the terminator, so 5 bytes give four letters.
  T_NAV_vCopyWaypointName(0, name, 5);
  EXPECT_STREQ("ABCD", name);
  WAYPOINT a = *T_NAV_pGetWaypoint(0), b = a;
  b.u8Status = NAV_STATUS_MOB;
  EXPECT_TRUE(T_NAV_bWaypointCompare(&a, &b)) << "the status is not compared";
  b.sName[11] = 'Z';
  EXPECT_FALSE(T_NAV_bWaypointCompare(&a, &b));

  // a Unicode language widens stored narrow names within their fields
  T_NAV_pGetWaypoint(1)->u8Status = NAV_STATUS_FREE;  // a free slot keeps its narrow name
  SetU32(FCC("SLNG"), LANGUAGE_JAPANESE);
  U_WSTRING_vUpdateCurrentLanguage();
  // The copy is taken before slot 0 is fetched again, so a wide name running over its field into
  // this slot would show as a difference.
  const WAYPOINT next = *T_NAV_pGetWaypoint(1);
  ROUTE* r = T_NAV_pGetRoute(0);
  memcpy(r->sName, "ABCDEFGHIJKLMNOPQRST", 20);
  r->anWaypoint[0] = 7;
  // Wide characters are stored high byte first, two bytes each, so the 12-byte field keeps only
  // six of the twelve letters and has no terminator.
  const char wide[12] = {0, 'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F'};
  EXPECT_EQ(0, memcmp(wide, T_NAV_pGetWaypoint(0)->sName, 12));
  EXPECT_EQ(0, memcmp(&next, T_NAV_pGetWaypoint(1), sizeof next)) << "the next slot is untouched";
  EXPECT_EQ(7, T_NAV_pGetRoute(0)->anWaypoint[0]) << "the route points are untouched";
  // The language is global state; left on Japanese, it would make names wide for whatever runs
  // next in this process.
  SetU32(FCC("SLNG"), LANGUAGE_ENGLISH);
  U_WSTRING_vUpdateCurrentLanguage();
}

// The menus' route and Trailix rows read their names from the store through the menu seam.
TEST_F(Store, MenuRowsGetRouteAndTrailixNames)
{
  memcpy(T_NAV_pGetRoute(3)->sName, "ABCDEFGHIJKLMNOPQRST", 20);  // full: no terminator
  T_NAV_pGetRoute(3)->nCount = 2;
  TRAILIX* t = T_NAV_pGetTrailix(2);
  t->tHeader.nCount = 4;
  memcpy(t->tHeader.sName, "TX0007", 7);
  char name[32];
  memset(name, '#', sizeof name);
  T_MENU_SEAM_vCopyRouteName(3, name, sizeof name);
  EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", name);
  T_MENU_SEAM_vCopyRouteName(3, name, 5);
  EXPECT_STREQ("ABCD", name);
  T_MENU_SEAM_vCopyTrailixName(2, name, sizeof name);
  EXPECT_STREQ("TX0007", name);
  // The values are the first index past the end, the 16-bit none value, and a 32-bit value that
  // would become that same none value if cut to 16 bits.
  for (U32 bad : {50u, 0xFFFFu, 0xFFFFFFFFu}) {
    memset(name, '#', sizeof name);
    T_MENU_SEAM_vCopyRouteName(bad, name, sizeof name);
    EXPECT_STREQ("", name) << bad;
    // The buffer is refilled before the second call, since the empty string left by the route call
    // would otherwise satisfy the Trailix check too.
    memset(name, '#', sizeof name);
    T_MENU_SEAM_vCopyTrailixName(bad, name, sizeof name);
    EXPECT_STREQ("", name) << bad;
  }
  // a Unicode language gets the Trailix name wide, as the other names
  SetU32(FCC("SLNG"), LANGUAGE_JAPANESE);
  U_WSTRING_vUpdateCurrentLanguage();
  T_MENU_SEAM_vCopyTrailixName(2, name, sizeof name);
  // Six characters and a two-byte terminator make 14 bytes. They are compared as memory because a
  // string compare would stop at the leading zero byte.
  const char wide[14] = {0, 'T', 0, 'X', 0, '0', 0, '0', 0, '0', 0, '7', 0, 0};
  EXPECT_EQ(0, memcmp(wide, name, sizeof wide));
  SetU32(FCC("SLNG"), LANGUAGE_ENGLISH);
  U_WSTRING_vUpdateCurrentLanguage();
}

}  // namespace
