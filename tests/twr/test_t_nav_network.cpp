// Compiled alone: its helpers have the names of another test file's of this folder.
// The peer waypoint tables: peers and their tables, the notices of this unit's changes and the
// slices peers send, with bad slices.
#include "t_nav_network.h"
#include "twr_fixture.h"

using namespace twr_test;

namespace {

const U32 kPeerA = 0x0A000003, kPeerB = 0x0A000004, kPeerC = 0x0A000005, kPeerD = 0x0A000006;
int g_refreshes;
void Refresh() { g_refreshes++; }

// Counts directory refreshes through a registered callback. The callback is a plain function, so
// the count lives in a file-level variable, and TearDown unregisters it so later tests do not
// reach it.
class Peers : public Store {
 protected:
  void SetUp() override
  {
    Store::SetUp();
    // Cleared after the base set-up and before registration, so a test starts counting from zero.
    g_refreshes = 0;
    T_NAV_NETWORK_vRegisterRefreshDirectory(Refresh);
  }
  void TearDown() override { T_NAV_NETWORK_vRegisterRefreshDirectory(nullptr); }
};

TEST_F(Peers, ThisUnitThreePeersAndANewcomer)
{
  for (U32 self : {0u, 0x7F000001u, kOwnAddress}) {
    EXPECT_EQ(0, T_NAV_NETWORK_nAddPeer(self));
    EXPECT_EQ(0, T_NAV_NETWORK_nGetPeer(self));
    EXPECT_EQ(-1, T_NAV_NETWORK_nDeletePeer(self));
  }
  EXPECT_EQ(-1, T_NAV_NETWORK_nGetPeer(kPeerA));
  EXPECT_EQ(1, T_NAV_NETWORK_nAddPeer(kPeerA));
  EXPECT_EQ(2, T_NAV_NETWORK_nAddPeer(kPeerB));
  EXPECT_EQ(3, T_NAV_NETWORK_nAddPeer(kPeerC));
  EXPECT_EQ(-1, T_NAV_NETWORK_nAddPeer(kPeerD)) << "a fourth peer";

  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT);
  EXPECT_TRUE(T_NAV_NETWORK_bSetWaypointData(kPeerB, 7, 1, &w, NAV_NETWORK_OP_ADD));
  // The maximum is one past the highest used slot: a record in slot 7 gives 8, and an empty table
  // gives 0.
  EXPECT_EQ(8, T_NAV_NETWORK_nGetMaxWaypointIndex(kPeerB));
  EXPECT_EQ(2, T_NAV_NETWORK_nAddPeer(kPeerB)) << "a known peer keeps its table";
  // A global index is table * 4096 + slot, though a table has 3000 slots. Table 2, slot 7 is 8199.
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(2 * 4096 + 7)->u8Status);
  WAYPOINT out[2] = {};
  // The fetch starts at slot 6, so the record stored in slot 7 arrives in out[1].
  EXPECT_TRUE(T_NAV_NETWORK_bFetchWaypointData(kPeerB, 6, 2, out));
  EXPECT_TRUE(T_NAV_bWaypointCompare(&w, &out[1]));
  // Slots 2999 and 3000 are asked for; one slot past the end refuses the whole fetch.
  EXPECT_FALSE(T_NAV_NETWORK_bFetchWaypointData(kPeerB, 2999, 2, out));
  EXPECT_FALSE(T_NAV_NETWORK_bFetchWaypointData(kPeerD, 0, 1, out));

  EXPECT_EQ(2, T_NAV_NETWORK_nDeletePeer(kPeerB));
  // The newcomer gets number 2, the one just freed, so a peer's number is valid only until that
  // peer is deleted.
  EXPECT_EQ(2, T_NAV_NETWORK_nAddPeer(kPeerD));
  EXPECT_EQ(0, T_NAV_NETWORK_nGetMaxWaypointIndex(kPeerD)) << "the newcomer finds an empty table";
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(2 * 4096 + 7)->u8Status);
  EXPECT_EQ(-1, T_NAV_NETWORK_nGetMaxWaypointIndex(kPeerB));
}

TEST_F(Peers, NoticesOfThisUnitsChanges)
{
  T_NAV_NETWORK_nAddPeer(kPeerA);
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT);
  // This call and the next two must give no notice: a range running past slot 2999, a null record,
  // and table number 4, beyond the three peer tables.
  T_NAV_NETWORK_vAddWaypoint(2999, 2, &w);
  T_NAV_NETWORK_vEditWaypoint(0, 1, nullptr, 0);
  T_NAV_NETWORK_vEditWaypoint(0, 1, &w, 4);
  // The last argument is the table number; table 1 belongs to kPeerA, whose address the notice
  // carries.
  T_NAV_NETWORK_vDeleteWaypoint(2999, 1, 1);
  T_NAV_NETWORK_vEditWaypoint(5, 2, &w, 1);
  EXPECT_EQ((std::vector<Notice>{{kPeerA, 2999, 1, NAV_NETWORK_OP_DELETE}, {kPeerA, 5, 2, NAV_NETWORK_OP_EDIT}}), g_notices);

  // fifty adds in bulk mode: one edit notice of the whole table when it ends
  g_notices.clear();
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  for (int i = 0; i < 50; i++) T_NAV_nAddWaypoint(&w, TRUE);
  EXPECT_TRUE(g_notices.empty());
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
  EXPECT_EQ((std::vector<Notice>{{0, 0, 3000, NAV_NETWORK_OP_EDIT}}), g_notices);
  T_NAV_NETWORK_vMultiWaypointTransfer();
  EXPECT_EQ(1u, g_notices.size()) << "nothing held back any more";
}

TEST_F(Peers, ReceivedSlices)
{
  T_NAV_NETWORK_nAddPeer(kPeerA);
  WAYPOINT slice[4] = {Record(NAV_STATUS_WAYPOINT, FALSE, "A"), Record(NAV_STATUS_GROUP_HEADER, FALSE, "G"),
                       Record(NAV_STATUS_MOB, FALSE, "M"), Record(NAV_STATUS_TEMPORARY, FALSE, "T")};
  EXPECT_TRUE(T_NAV_NETWORK_bSetWaypointData(kPeerA, 10, 4, slice, NAV_NETWORK_OP_ADD));
  // kPeerA is the first peer added here, so its table is 1 and its slots start at 4096.
  const auto status = [](U32 slot) { return T_NAV_pGetWaypoint(4096 + slot)->u8Status; };
  EXPECT_EQ((std::vector<U32>{1, 0, 3, 2}), (std::vector<U32>{status(10), status(11), status(12), status(13)}))
      << "a record of another status is skipped";
  // Four records arrive in one slice, yet the directory is refreshed once.
  EXPECT_EQ(1, g_refreshes);
  EXPECT_TRUE(g_notices.empty()) << "a peer's slice is not announced";

  // an edit whose second record is free deletes that slot
  WAYPOINT edit[2] = {Record(NAV_STATUS_WAYPOINT, FALSE, "B"), {}};
  // The zeroed second record has the free status, so slot 12 changes from MOB to waypoint while
  // slot 13 is emptied.
  EXPECT_TRUE(T_NAV_NETWORK_bSetWaypointData(kPeerA, 12, 2, edit, NAV_NETWORK_OP_EDIT));
  EXPECT_EQ(NAV_STATUS_WAYPOINT, status(12));
  EXPECT_EQ(NAV_STATUS_FREE, status(13));
  EXPECT_TRUE(T_NAV_NETWORK_bSetWaypointData(kPeerA, 10, 1, nullptr, NAV_NETWORK_OP_DELETE));
  EXPECT_EQ(NAV_STATUS_FREE, status(10));
  EXPECT_TRUE(T_NAV_NETWORK_bSetWaypointData(kPeerA, 0, 0, nullptr, NAV_NETWORK_OP_ADD)) << "an empty slice";

  struct Bad {
    const char* what;
    U32 address;
    U16 start, count;
    // Held as a plain number so that the table can carry 7, cast to the enum at the call.
    U32 op;
  } bad[] = {{"unknown sender", kPeerD, 0, 1, NAV_NETWORK_OP_ADD},
             {"past slot 2999", kPeerA, 2999, 2, NAV_NETWORK_OP_ADD},
             {"16-bit wrap", kPeerA, 0xFFFF, 2, NAV_NETWORK_OP_DELETE},
             {"unknown operation", kPeerA, 0, 1, 7}};
  for (const Bad& b : bad) {
    // Reset per case, because a refused slice still triggers one refresh.
    g_refreshes = 0;
    EXPECT_FALSE(T_NAV_NETWORK_bSetWaypointData(b.address, b.start, b.count, slice, (NAV_NETWORK_OP)b.op)) << b.what;
    EXPECT_EQ(1, g_refreshes) << b.what;
  }
  // Slot 2999 is itself valid; finding it free shows that the overlong slice was refused before
  // its first record was stored.
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(4096 + 2999)->u8Status);
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(4096 + 0)->u8Status);
  EXPECT_EQ(NAV_STATUS_WAYPOINT, status(12)) << "the refused delete from 0xFFFF wrapped to nothing";

  // this unit's own address names table 0, which peers never write
  const WAYPOINT before = *T_NAV_pGetWaypoint(0);
  // The call reports success although nothing is stored, so the bytes of slot 0 are compared as
  // well.
  EXPECT_TRUE(T_NAV_NETWORK_bSetWaypointData(0x7F000001, 0, 1, slice, NAV_NETWORK_OP_ADD));
  EXPECT_EQ(0, memcmp(&before, T_NAV_pGetWaypoint(0), sizeof before));
}

}  // namespace
