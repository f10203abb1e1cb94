// Compiled alone: its helpers have the names of another test file's of this folder.
// The shared block: its transfer form byte for byte, the buffer and its CRC-32, a received
// block, and the backup.
#include <zlib.h>

#include "t_nav_twr_shared.h"
#include "t_nav_twr_group.h"
#include "twr_fixture.h"

using namespace twr_test;

namespace {

using Bytes = std::vector<U8>;

// The vector has exactly the size of one slot in transfer form and starts zeroed, so two results
// can be compared as a whole with EXPECT_EQ.
Bytes Transfer(const WAYPOINT& w)
{
  Bytes b(NAV_TRANSFER_SLOT);
  T_NAV_TWR_vSlotToTransfer(&w, b.data());
  return b;
}

class Shared : public Store {
 protected:
  // slots 0..n-1 shared waypoints, no shared route
  void SharedSlots(S32 n)
  {
    Fill(0, n - 1, FALSE);
    // The highest shared index is worked out by the statistic, not by filling the slots, so it has
    // to run before the buffer functions are tried.
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    ASSERT_EQ(n - 1, T_NAV_s16GetMaxShareWaypointIndex());
  }
};

TEST_F(Shared, TransferFormOfEachKindOfSlot)
{
  WAYPOINT w = Record(NAV_STATUS_WAYPOINT, TRUE, "SPOT", {0xC005, 200});
  w.bHide = 1;
  // Numbers go out high byte first: x = 0xC005 as 00 00 C0 05. The first byte packs the status
  // with two flag bits above it: 0xC1 here, 0xD0 for the header with the same flags, 0x11 for the
  // body with neither. The total is 16 bytes and 12 of name, 28.
  const Bytes waypoint = {0xC1, 3, 0x04, 0xD2, 0, 0, 0x03, 0x09, 0, 0, 0xC0, 0x05, 0, 0, 0, 200, 'S', 'P', 'O', 'T', 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(waypoint, Transfer(w));

  WAYPOINT header = w;  // parent 0xC005, first body 0xC007, the name as it stands
  header.u8Status = NAV_STATUS_GROUP_HEADER;
  // The header keeps two 16-bit links in the low halves of x and y. They are sent as separate
  // words, low half first, so 0xC005 becomes C0 05 00 00 and not 00 00 C0 05 as in a waypoint.
  header.pt = {0xC005, 0xC007};
  const Bytes h = Transfer(header);
  EXPECT_EQ((Bytes{0xD0, 3, 0x04, 0xD2, 0, 0, 0x03, 0x09, 0xC0, 0x05, 0, 0, 0xC0, 0x07, 0, 0, 'S', 'P'}), Bytes(h.begin(), h.begin() + 18));

  WAYPOINT body = {};
  body.u8Status = NAV_STATUS_GROUP_BODY;
  body.u16Depth = 0xFFFF;       // next body: none
  // The low half is item 0 and the high half item 1, each sent high byte first: 00 05, then 88 01.
  body.u32DateTime = 0x88010005;  // items 0 and 1: waypoint 5, route 1
  // Item k lies at byte 4 + 2k of the transfer form, so item 11 is at 26 and 27. In the record its
  // low byte comes first: 34 12 there, 12 34 in the transfer.
  body.sName[10] = 0x34, body.sName[11] = 0x12;  // item 11
  const Bytes b = Transfer(body);
  EXPECT_EQ((Bytes{0x11, 0, 0xFF, 0xFF, 0x00, 0x05, 0x88, 0x01}), Bytes(b.begin(), b.begin() + 8));
  EXPECT_EQ(0x12, b[26]);
  EXPECT_EQ(0x34, b[27]);

  for (const WAYPOINT& x : {w, header, body}) {
    // Zeroed first because the memcmp below covers the whole record: a byte the conversion does
    // not set would otherwise hold chance content.
    WAYPOINT back = {};
    T_NAV_TWR_vSlotFromTransfer(Transfer(x).data(), &back);
    EXPECT_EQ(Transfer(x), Transfer(back));
    EXPECT_EQ(0, memcmp(&x, &back, sizeof x));
  }

  ROUTE r = {};
  r.nCount = 2;
  r.bRtNotShared = 1;
  r.u32DateTime = 0x01020304;
  r.anWaypoint[0] = 0x1234;
  U8 rb[NAV_TRANSFER_ROUTE];
  T_NAV_TWR_vRouteToTransfer(&r, rb);
  // The sharing flag is the top bit of the first word and the count its low end; the time follows.
  // The points start at byte 28, so 50 of them end at 28 + 100 = 128, the size of a route in the
  // buffer.
  EXPECT_EQ((Bytes{0x80, 0, 0, 2, 1, 2, 3, 4}), Bytes(rb, rb + 8));
  EXPECT_EQ(0x12, rb[28]);
  ROUTE rback = {};
  T_NAV_TWR_vRouteFromTransfer(rb, &rback);
  EXPECT_EQ(0, memcmp(&r, &rback, sizeof r));
}

TEST_F(Shared, BufferOfFiveSlotsAndNoRoute)
{
  SharedSlots(5);
  // Room for the largest block: a 12-byte head, 3000 slots of 28 bytes and 50 routes of 128. The
  // 0xEE filling shows whether anything is written past the end returned.
  Bytes buffer(12 + 3000 * 28 + 50 * 128, 0xEE);
  const U8* end = T_NAV_pGetGroupNavData(buffer.data());
  // 12 + 5 * 28 = 152.
  ASSERT_EQ(152, end - buffer.data());
  EXPECT_EQ((Bytes{0, 5, 0, 0, 0, 0, 0, 0}), Bytes(buffer.begin() + 4, buffer.begin() + 12));
  // The CRC covers what follows the head, 5 * 28 = 140 bytes; the counts in bytes 4 to 11 are
  // outside it.
  const U32 crc = (U32)crc32(0L, buffer.data() + 12, 140);
  EXPECT_EQ((Bytes{(U8)(crc >> 24), (U8)(crc >> 16), (U8)(crc >> 8), (U8)crc}), Bytes(buffer.begin(), buffer.begin() + 4));
  EXPECT_EQ(Transfer(*T_NAV_pGetWaypoint(4)), Bytes(buffer.begin() + 12 + 4 * 28, buffer.begin() + 152));
  EXPECT_EQ(0xEE, buffer[152]);
  EXPECT_EQ(crc, T_NAV_u32HashAllSharedNavData());
  // This form takes the address of the first slot, behind the head, not the start of the buffer.
  EXPECT_EQ(crc, T_NAV_u32HashAllSharedNavDataInBuffer(buffer.data() + 12));
  EXPECT_EQ(end, T_NAV_pBufferSendSyncedGroupNavDataToMeshlane(buffer.data()));

  // a shared route follows the slots and is covered
  ROUTE* r = T_NAV_pGetRoute(0);
  r->nCount = 1;
  r->u32DateTime = 9;
  // The route was written straight into the store, so the statistic has to run before it counts as
  // shared and enters the buffer.
  T_NAV_TWR_vStatisticRouteStore(TRUE);
  end = T_NAV_pBufferSendSyncedGroupNavDataBack(buffer.data());
  ASSERT_EQ(152 + 128, end - buffer.data());
  EXPECT_EQ(1, buffer[7]);
  EXPECT_EQ((U32)crc32(0L, buffer.data() + 12, 140 + 128), T_NAV_u32HashAllSharedNavData());
  EXPECT_NE(T_NAV_u32HashAllSharedNavData(), T_NAV_u32HashAllNavData());
}

TEST_F(Shared, AReceivedBlockReplacesTheWholeSharedBlock)
{
  // Ten slots are in use and three arrive, so slots 3 to 9 would keep old waypoints if the block
  // were only written over.
  SharedSlots(10);
  Bytes records;
  for (const char* name : {"R0", "R1", "R2"}) {
    const Bytes b = Transfer(Record(NAV_STATUS_WAYPOINT, FALSE, name, {7, 8}));
    records.insert(records.end(), b.begin(), b.end());
  }
  T_NAV_vStoreAllSyncedGroupNavDataReceived(records.data(), 3, nullptr, 0);
  EXPECT_STREQ("R2", T_NAV_pGetWaypoint(2)->sName);
  EXPECT_EQ(7, T_NAV_pGetWaypoint(2)->pt.x);
  for (U32 s = 3; s <= 9; s++) {
    const WAYPOINT zero = {};
    EXPECT_EQ(0, memcmp(&zero, T_NAV_pGetWaypoint(s), sizeof zero)) << s;
  }
  // single slots in transfer form, and the deletion of one by its link
  const Bytes one = Transfer(Record(NAV_STATUS_WAYPOINT, FALSE, "ONE"));
  T_NAV_vSaveGpWpSlot(5, one.data());
  EXPECT_STREQ("ONE", T_NAV_pGetWaypoint(5)->sName);
  T_NAV_vDeleteGpWpSlot(5);
  EXPECT_EQ(0, T_NAV_pGetWaypoint(5)->u8Status);
}

TEST_F(Shared, BackupAndRestore)
{
  SharedSlots(3);
  ASSERT_TRUE(T_NAV_bBackupAllWaypointsRoutes());
  EXPECT_FALSE(T_NAV_bBackupAllWaypointsRoutes()) << "a second backup without a restore";
  // Changed in the store behind the backup's back, so the old name can come back only from the
  // copy.
  strcpy(T_NAV_pGetWaypoint(1)->sName, "CHANGED");
  EXPECT_TRUE(T_NAV_bRestoreAllWaypointsRoutes());
  EXPECT_STREQ("SPOT", T_NAV_pGetWaypoint(1)->sName);
  EXPECT_FALSE(T_NAV_bRestoreAllWaypointsRoutes()) << "the copy was used up";
  EXPECT_TRUE(T_NAV_bBackupAllWaypointsRoutes()) << "a new backup after the restore";
  EXPECT_TRUE(T_NAV_bRestoreAllWaypointsRoutes());
  // Old routes have the indices 0 to 49, like the store's own.
  EXPECT_TRUE(T_NAV_bStoreOldRoute(49));
  EXPECT_FALSE(T_NAV_bStoreOldRoute(50));
  EXPECT_EQ(nullptr, T_NAV_pGetOldRoute(50));
}

}  // namespace
