// Compiled alone: its helpers have the names of another test file's of this folder.
// The group tree on the store: the root a fresh start writes (byte for byte), start-up checks
// and upgrades, links and their words, the garbage collection on crafted tables and damaged
// chains planted as flash files, the unit id, and the group-slot and route splits.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "t_nav_group_data.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_seam.h"
#include "t_nav_twr_track.h"
#include "group_fixture.h"

using namespace twr_test;

namespace {

const U16 NONE = 0xFFFF;

// Returns the whole file, which for a slot is an 8-byte header and the 28-byte image. A missing
// file gives an empty vector.
std::vector<U8> FileBytes(const char* dir, U32 index)
{
  std::ifstream in(FlashPath(dir, index), std::ios::binary);
  return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}

// Name and position both follow from n, so two calls with the same n make twins: equal content
// that will sit in different slots.
WAYPOINT Spot(int n, BOOLEAN notShared = FALSE, U32 status = NAV_STATUS_WAYPOINT)
{
  char name[12];
  snprintf(name, sizeof name, "W%d", n);
  return Record(status, notShared, name, POINT{n * 100, n});
}
// The store picks the slot. The new waypoint is in no group yet, so a collection may sweep it
// unless the test links it first.
U16 Add(int n, BOOLEAN notShared = FALSE, U32 status = NAV_STATUS_WAYPOINT)
{
  const WAYPOINT w = Spot(n, notShared, status);
  return T_NAV_nAddWaypoint(&w, TRUE);
}
// Links of a group's chain (through the anchor), in order; at most 3,000 bodies are followed.
std::vector<U16> Links(U16 group)
{
  std::vector<U16> out;
  U16 body = Slot(group).header.u16FirstBodyIndex;
  for (int n = 0; body != NONE && n < 3000; n++) {
    const GROUP_SLOT b = Slot(body);
    // A word that leads to anything but a body ends the walk. In a looped chain the same items are
    // gathered again and again, so a count of exactly one also shows that the chain has no loop.
    if (b.body.u8Status != NAV_STATUS_GROUP_BODY) break;
    for (U16 item : b.body.u16Item)
      if (item != NONE) out.push_back(item);
    body = b.body.u16NextIndex;
  }
  return out;
}
size_t Count(const std::vector<U16>& v, U16 x) { return (size_t)std::count(v.begin(), v.end(), x); }
void Collect() { T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(Root()); }

// A body as raw bytes into its slot and file, past every check: damaged data.
void RawBody(U32 slot, U8 first, U16 next, std::vector<U16> items)
{
  U8 b[28];
  memset(b, 0xFF, sizeof b);
  b[0] = first, b[1] = 0, b[2] = (U8)next, b[3] = (U8)(next >> 8);
  for (size_t i = 0; i < items.size() && i < 12; i++) b[4 + 2 * i] = (U8)items[i], b[5 + 2 * i] = (U8)(items[i] >> 8);
  WAYPOINT w;
  T_NAV_TWR_vWaypointFromImage(b, &w);
  *T_NAV_pGetWaypoint(slot) = w;
  // Table and file get the same record, so a restart that follows finds the damage whichever of
  // them it reads.
  T_NAV_NVRAM_vSaveWaypoint(&w, slot, FALSE);
}
// Changes only the first-body word at offset 12 and takes the rest from the present header. The
// link must name a group slot in use, as its record is the source of the image.
void RawHeader(U16 link, U16 first)
{
  U8 b[28];
  T_NAV_TWR_vWaypointToImage(T_NAV_pGetGroupSlot(link), b);
  b[12] = (U8)first, b[13] = (U8)(first >> 8);
  WAYPOINT w;
  T_NAV_TWR_vWaypointFromImage(b, &w);
  const U32 slot = (U32)T_NAV_TWR_s32GroupLinkSlot(link);
  *T_NAV_pGetWaypoint(slot) = w;
  T_NAV_NVRAM_vSaveWaypoint(&w, slot, FALSE);
}

// Starts with no files, no database entries and no tree, then checks each byte that start-up
// writes.
TEST_F(Groups, FreshDirectoryHoldsTheRootAndItsTwoBodies)
{
  EmptyFlash();
  EmptyDatabase();
  SetU32(FCC("CCST"), 3);
  WithoutTree();
  Upgrading(true);
  T_NAV_vInitTracksWaypointsRoutes();
  // Slot 0 is the root, slot 1 its shared body and slot 2999 the not-shared anchor.
  EXPECT_EQ((std::set<std::string>{"0", "1", "2999"}), Files("wpts"));
  // Eight header bytes, with the slot number in bytes 6 and 7, then the image. In the image the
  // parent at offset 8 is 0xFFFF, the first body at 12 is 0xC001, which is slot 1, and the name at
  // 16 is "Home".
  std::vector<U8> root = {0x10, 0x42, 0x02, 0x00, 0x02, 0x03, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0xC0, 0x00, 0x00, 0x48, 0x6F, 0x6D, 0x65, 0x00};
  root.resize(36, 0);
  EXPECT_EQ(root, FileBytes("wpts", 0));
  // Status 0x11 is a shared body. Its next word FF CF reads 0xCFFF, so the chain goes on to the
  // anchor, and all twelve items are empty.
  std::vector<U8> first = {0x10, 0x42, 0x02, 0x00, 0x02, 0x03, 0x01, 0x00, 0x11, 0x00, 0xFF, 0xCF};
  first.resize(36, 0xFF);
  EXPECT_EQ(first, FileBytes("wpts", 1));
  // The slot bytes B7 0B read 0x0BB7, which is 2999. The first image byte 0x91 is the body status
  // 0x11 with the not-shared bit 0x80, and the next word 0xFFFF ends the chain.
  std::vector<U8> anchor = {0x10, 0x42, 0x02, 0x00, 0x02, 0x03, 0xB7, 0x0B, 0x91, 0x00, 0xFF, 0xFF};
  anchor.resize(36, 0xFF);
  EXPECT_EQ(anchor, FileBytes("wpts", 2999));
  EXPECT_EQ(0xC000u, U32Item(FCC("SNDG")));
  EXPECT_EQ(1u, U32Item(FCC("CGRP")));
  // With nothing stored yet, the border between the shared and not-shared halves lies in the
  // middle of the 3,000 slots.
  EXPECT_EQ(1500, T_NAV_TWR_s32GetSeperateWaypointIndex());
  EXPECT_EQ(0xC000, T_NAV_GROUP_DATA_nGetDefaultGroup());
}

// Three restarts in a row, each building on what the one before left in the store.
TEST_F(Groups, StartUpCollectsRebuildsOnAnUpgradeAndFallsBackToTheRoot)
{
  // a root found: the collection runs and takes what no group links
  const U16 loose = Add(7);
  const U16 kept = Add(8);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), kept));
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_EQ(0xC000, Root());
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(loose)->u8Status);
  EXPECT_FALSE(FlashHas("wpts", loose));
  EXPECT_EQ(1u, Count(Links(Root()), kept));

  // an upgrade: every group slot erased, a new root, everything stored linked below it
  const U16 g = NewGroup("Old");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), g));
  ROUTE r = {};
  r.nCount = 1, r.u32DateTime = 9, r.anWaypoint[0] = kept;
  const U16 route = T_NAV_nAddRoute(&r);
  // A static object starts out zeroed, so only the point count has to be set.
  static TRACK track;
  track.tHeader.u16Count = 2;
  const U16 t = T_NAV_nAddTrack(&track, 77, "T", FALSE);
  ASSERT_NE(NONE, route);
  ASSERT_NE(NONE, t);
  // In no group, as the waypoint swept above was. An upgrade has to link it instead of dropping
  // it.
  const U16 unlinked = Add(9);
  Upgrading(true);
  T_NAV_vInitTracksWaypointsRoutes();
  const std::vector<U16> links = Links(Root());
  EXPECT_EQ(0u, Count(links, g));
  // Each kind has its own word: a waypoint is its bare index, a route adds 0x8800, and a track
  // adds 0x8000 and this unit's id.
  for (U16 item : {kept, unlinked, (U16)(0x8800 | route), (U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID() | t)})
    EXPECT_EQ(1u, Count(links, item)) << std::hex << item;
  S32 groups = 0;
  for (U32 s = 0; s < 3000; s++) groups += T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_GROUP_HEADER;
  EXPECT_EQ(1, groups) << "only the new root";

  // 'SNDG' naming no group falls back to the root
  Upgrading(false);
  // 0xC777 has the form of a group link and names slot 1911, which holds no group. Start-up has to
  // correct both the default group and the stored entry, and the setter refuses the same word.
  SetU32(FCC("SNDG"), 0xC777);
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_EQ(Root(), T_NAV_GROUP_DATA_nGetDefaultGroup());
  EXPECT_EQ((U32)Root(), U32Item(FCC("SNDG")));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bSetDefaultGroup(0xC777));
}

TEST_F(Groups, AnUpgradeLinksEveryNotSharedWaypointAndTheTrailixs)
{
  std::vector<U16> saved;
  // Twenty not-shared waypoints are more than the anchor's twelve places, so the upgrade has to
  // add a further body to the not-shared run.
  for (int i = 0; i < 20; i++) saved.push_back(Add(100 + i, TRUE));
  TRAILIX tx = {};
  tx.tHeader.nCount = 3, tx.tHeader.u32DateTime = 5;
  strcpy(tx.tHeader.sName, "Loop");
  const U16 t1 = T_NAV_u16TrailixAdd(&tx);
  strcpy(tx.tHeader.sName, "Bay");
  const U16 t2 = T_NAV_u16TrailixAdd(&tx);
  ASSERT_NE(NONE, t2);
  Upgrading(true);
  T_NAV_vInitTracksWaypointsRoutes();
  // An item that the upgrade had left out of the tree would be swept here, so the checks below
  // cover both the link and the record.
  Collect();
  const std::vector<U16> links = Links(Root());
  for (U16 w : saved) {
    EXPECT_EQ(1u, Count(links, w)) << w;
    EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(w)->u8Status) << w;
  }
  EXPECT_EQ(1u, Count(links, (U16)(0x4C00 | t1)));
  EXPECT_EQ(1u, Count(links, (U16)(0x4C00 | t2)));
  EXPECT_EQ(3u, T_NAV_pGetTrailix(t1)->tHeader.nCount);
  EXPECT_EQ(3u, T_NAV_pGetTrailix(t2)->tHeader.nCount);
}

// A root made before records are loaded, the loaded root taken from slot 0, and the whole tree
// rebuilt with everything linked once below a new root.
TEST_F(Groups, RootsForLoadingAndTheReload)
{
  ASSERT_TRUE(T_NAV_GROUP_DATA_bCreateRootGroupForLoading());
  const U16 loading = Root();
  // Slot 0 still holds the fixture's root, so the root for loading has to go elsewhere.
  ASSERT_NE(0xC000, loading);
  const GROUP_HEADER h = Slot(loading).header;
  EXPECT_EQ(NAV_STATUS_GROUP_HEADER, h.u8Status);
  EXPECT_EQ(NONE, h.u16FirstBodyIndex) << "no bodies";
  EXPECT_EQ(NONE, h.u16ParentIndex);
  EXPECT_STREQ("Home", h.sName);
  EXPECT_EQ(loading, T_NAV_GROUP_DATA_nGetDefaultGroup());
  EXPECT_EQ((U32)loading, U32Item(FCC("SNDG")));

  // the root in slot 0 is taken back as a group link, never as the plain word 0 (waypoint 0)
  EXPECT_TRUE(T_NAV_GROUP_DATA_bLoadRootGroup());
  EXPECT_EQ(0xC000, Root());
  EXPECT_EQ(0xC000, T_NAV_GROUP_DATA_nGetDefaultGroup());
  EXPECT_EQ(0xC000u, U32Item(FCC("SNDG")));
  const U16 sub = NewGroup("Sub");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), sub));
  // With its slot freed and a waypoint put there, slot 0 offers no root. The call then has to fail
  // and leave the current root word as it was.
  T_NAV_vFreeGroupSlot(0xC000);
  const WAYPOINT w0 = Spot(1);
  *T_NAV_pGetWaypoint(0) = w0;  // slot 0 a waypoint: no root to take
  EXPECT_FALSE(T_NAV_GROUP_DATA_bLoadRootGroup());
  EXPECT_EQ(0xC000, Root()) << "unchanged";

  // the reload: one header left, every item linked once and kept by the next collection
  std::vector<U16> items = {Add(20), Add(21, TRUE)};
  TRAILIX tx = {};
  tx.tHeader.nCount = 3, tx.tHeader.u32DateTime = 5;
  strcpy(tx.tHeader.sName, "Loop");
  items.push_back((U16)(0x4C00 | T_NAV_u16TrailixAdd(&tx)));
  // The default group is made one that the reload erases, which forces the fall back to the new
  // root.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(sub));
  T_NAV_GROUP_DATA_vReloadGroups();
  S32 headers = 0;
  for (U32 s = 0; s < 3000; s++) headers += T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_GROUP_HEADER;
  EXPECT_EQ(1, headers);
  EXPECT_EQ(Root(), T_NAV_GROUP_DATA_nGetDefaultGroup()) << "'SNDG' named an erased group";
  // The shared body comes first and its next word leads to the anchor, the same layout that a
  // fresh start writes.
  EXPECT_EQ(0xCFFF, Slot(Slot(Root()).header.u16FirstBodyIndex).body.u16NextIndex) << "the root's two runs";
  Collect();
  const std::vector<U16> links = Links(Root());
  for (U16 item : items) EXPECT_EQ(1u, Count(links, item)) << std::hex << item;
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(items[1])->u8Status);
  // The Trailix was the first one stored, so its index is 0.
  EXPECT_EQ(3u, T_NAV_pGetTrailix(0)->tHeader.nCount);
}

TEST_F(Groups, CollectionSweepsTheUnlinkedAndTellsTheAutopilot)
{
  // Each row gives the waypoint's status and the 'IPUF' flag, then whether the record stays and
  // whether it is put on the pending list. With the flag set, an ordinary waypoint is kept and
  // listed, while a MOB is swept unlisted. A temporary one stays without being listed.
  const struct {
    U32 status;
    bool autopilot, stays, listed;
  } cases[] = {
      {NAV_STATUS_WAYPOINT, false, false, false},
      {NAV_STATUS_TEMPORARY, false, true, false},
      {NAV_STATUS_MOB, false, false, false},
      {NAV_STATUS_WAYPOINT, true, true, true},
      {NAV_STATUS_MOB, true, false, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    H_DATABASE_bUpdateEverythingBoolean(FCC("IPUF"), c.autopilot, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    // The lists are set up anew once the flag has its value for this row, and before the waypoint
    // is added and collected.
    T_NAV_GROUP_vInitCorvioDeleteData();
    const U16 w = Add(++n, FALSE, c.status);
    ASSERT_NE(NONE, w);
    Collect();
    EXPECT_EQ(c.stays, T_NAV_pGetWaypoint(w)->u8Status == c.status) << n;
    // The list belongs to the group code and this is only a pointer into it. It must not be used
    // after the send below, which frees the lists.
    const U16* list = nullptr;
    const U16 listed = T_NAV_GROUP_u16PendingCorvioDeletes(&list, nullptr, nullptr);
    EXPECT_EQ(c.listed, std::find(list, list + listed, w) != list + listed) << n;
    T_NAV_GROUP_vSendNavDataBeingDeletedToCorvio();  // the least form logs and frees the lists
    EXPECT_EQ(0, T_NAV_GROUP_u16PendingCorvioDeletes(nullptr, nullptr, nullptr));
  }
}

// One tree with several kinds of damage, repaired by a single collection: a child with two
// parents, twins, a waypoint without a date and a route with a dead point.
TEST_F(Groups, CollectionRepairsLinksAndMergesTwins)
{
  const U16 parent1 = NewGroup("P1"), parent2 = NewGroup("P2"), child = NewGroup("C"), g = NewGroup("G");
  for (U16 x : {parent1, parent2, g}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), x));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent1, child));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent2, child)) << "a second parent is not refused by the add";
  // twins: two identical shared waypoints in g, named by a route; a shared and a not-shared twin
  const U16 a = Add(1), b = Add(1), c = Add(2), shared = Add(3), locked = Add(3, TRUE);
  U16 twins[] = {a, b, c};  // the list form links without the content check
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinks(g, twins, 3));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), shared));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), locked));
  ROUTE r = {};
  // The route names b at both ends. If the merge keeps a, both points have to be rewritten, or
  // they would name a freed slot.
  r.nCount = 3, r.u32DateTime = 4, r.anWaypoint[0] = b, r.anWaypoint[1] = c, r.anWaypoint[2] = b;
  const U16 route = T_NAV_nAddRoute(&r);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), (U16)(0x8800 | route)));
  // a dateless waypoint, and a route naming a free slot
  const U16 dateless = Add(4);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, dateless));
  // The date is cleared only after linking, so the collection meets a linked waypoint without one.
  // Being linked doesn't save it.
  T_NAV_pGetWaypoint(dateless)->u32DateTime = 0;
  ROUTE bad = {};
  // Slot 2500 is within the table but free, so the route has one point that leads nowhere.
  bad.nCount = 2, bad.u32DateTime = 4, bad.anWaypoint[0] = c, bad.anWaypoint[1] = 2500;
  const U16 badRoute = T_NAV_nAddRoute(&bad);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), (U16)(0x8800 | badRoute)));

  Collect();
  EXPECT_EQ(1u, Count(Links(parent1), child));
  EXPECT_EQ(0u, Count(Links(parent2), child)) << "the second parent loses the link";
  const std::vector<U16> inG = Links(g);
  EXPECT_EQ(1u, Count(inG, a) + Count(inG, b)) << "one twin, linked once";
  // Either twin may survive. The test finds out which one the group still links and checks the
  // route against that one.
  const U16 survivor = Count(inG, a) ? a : b, gone = survivor == a ? b : a;
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(gone)->u8Status);
  const ROUTE* kept = T_NAV_pGetRoute(route);
  EXPECT_EQ(survivor, kept->anWaypoint[0]);
  EXPECT_EQ(survivor, kept->anWaypoint[2]);
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(shared)->u8Status) << "the halves are compared apart";
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(locked)->u8Status);
  EXPECT_EQ(0u, Count(inG, dateless));
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(dateless)->u8Status);
  EXPECT_EQ(0u, Count(Links(Root()), (U16)(0x8800 | badRoute)));
  EXPECT_EQ(0u, T_NAV_pGetRoute(badRoute)->nCount) << "the unlinked route is swept";
  EXPECT_FALSE(FlashHas("routes", badRoute));
  // c is also a point of the swept route, but g links it as well, so it must outlive that route.
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(c)->u8Status);
}

// A group of 30 waypoints (three bodies) whose last body names the second, planted in flash;
// the restart's collection cuts the loop, and nothing of the chain is lost.
TEST_F(Groups, ALoopedChainIsCutAndKeepsItsItems)
{
  const U16 g = NewGroup("Loop");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), g));
  std::vector<U16> items;
  // Thirty links fill bodies of 12, 12 and 6 items.
  for (int i = 0; i < 30; i++) {
    items.push_back(Add(10 + i));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, items.back()));
  }
  const U16 b1 = Slot(g).header.u16FirstBodyIndex, b2 = Slot(b1).body.u16NextIndex, b3 = Slot(b2).body.u16NextIndex;
  ASSERT_EQ(NONE, Slot(b3).body.u16NextIndex);
  // The raw write replaces the whole third body, so its own six items, 24 to 29, have to be
  // written back with it.
  std::vector<U16> last(items.begin() + 24, items.end());
  // The chain now runs b1, b2, b3 and back to b2. A walk without a guard would never reach an end.
  RawBody((U32)T_NAV_TWR_s32GroupLinkSlot(b3), 0x11, b2, last);
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_EQ(NONE, Slot(b3).body.u16NextIndex);
  // File byte 10 is the low byte of the next word, two bytes into the image after the 8-byte
  // header. 0xFF there shows that the repair reached flash and not only the table.
  EXPECT_EQ(0xFF, FileBytes("wpts", (U32)T_NAV_TWR_s32GroupLinkSlot(b3))[10]) << "the cut body was saved";
  const std::vector<U16> after = Links(g);
  for (U16 w : items) {
    EXPECT_EQ(1u, Count(after, w)) << w;
    EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(w)->u8Status) << w;
  }
}

// The shortest possible loop, a body whose next word is its own link. Each call below has to come
// back with an answer before the collection repairs anything.
TEST_F(Groups, ABodyNamingItselfStopsEveryWalk)
{
  const U16 g = NewGroup("Self"), sub = NewGroup("Sub");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), g));
  const U16 w = Add(1), outside = Add(2);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, sub));
  const U16 body = Slot(g).header.u16FirstBodyIndex;
  // All twelve places are taken, so a search for a free place can't end in this body and has to
  // follow the loop.
  std::vector<U16> full(12, w);
  full[1] = sub;
  for (size_t i = 2; i < 12; i++) full[i] = (U16)(0x4C00 | 40);  // links to a Trailix slot left free
  RawBody((U32)T_NAV_TWR_s32GroupLinkSlot(body), 0x11, body, full);
  // the sub-group's chain leads into the looped body too
  RawHeader(sub, body);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(w));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyGroup(outside));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(outside));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(g, outside)) << "a full body whose chain loops takes nothing";
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLink(g, outside));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bReplaceLink(g, outside, w));
  // The id passed is the one already in use, so no link changes; the call matters only because it
  // has to return.
  EXPECT_TRUE(T_NAV_GROUP_DATA_bChangeu7UnitID(T_NAV_GROUP_DATA_u16Getu7UnitID()));
  Collect();
  EXPECT_EQ(NONE, Slot(body).body.u16NextIndex) << "repaired";
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(w)->u8Status);
  // Deleting the group takes its sub-group along, though the sub-group's header was made to lead
  // into the same body.
  EXPECT_TRUE(T_NAV_GROUP_DATA_bDeleteGroup(g));
  EXPECT_EQ(nullptr, T_NAV_pGetGroupSlot(sub));
}

// Checks the edges of each kind of link word: the last valid index, the first one past it, and
// words with stray bits.
TEST_F(Groups, LinkWords)
{
  // 0xCFFF is a special word for the anchor. Any other group word gives its low twelve bits as the
  // slot, so 0xCFFE would be 4094, past the last slot 2999.
  EXPECT_EQ(2999, T_NAV_TWR_s32GroupLinkSlot(0xCFFF));
  EXPECT_EQ(-1, T_NAV_TWR_s32GroupLinkSlot(0xCFFE)) << "slot 4094";
  EXPECT_EQ(-1, T_NAV_TWR_s32GroupLinkSlot(0xD005)) << "table bits: no slot";
  // Route indexes run from 0 to 49, so 49 is the last one accepted and 50 the first refused.
  EXPECT_EQ(49, T_NAV_TWR_s32RouteOfLink(0x8800 | 49));
  EXPECT_EQ(-1, T_NAV_TWR_s32RouteOfLink(0x8800 | 50));
  EXPECT_TRUE(T_NAV_TWR_bIsTrailixLink(0x4C00 | 49));
  EXPECT_FALSE(T_NAV_TWR_bIsTrailixLink(0x4E00));
  EXPECT_FALSE(T_NAV_TWR_bIsTrailixLink(0x4C00 | 50));
  const U16 w = Add(1);
  ROUTE r = {};
  r.nCount = 1, r.u32DateTime = 3, r.anWaypoint[0] = w;
  const U16 route = T_NAV_nAddRoute(&r);
  ASSERT_EQ(0, route);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsValidGroupNavData(0x8800));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(0x8800 | 50, w)) << "a malformed route target";
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(Root(), 0x8800 | 50));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(Root(), 0x4E00));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(Root(), 0x4C00 | 49)) << "no Trailix in slot 49";
  TRAILIX tx = {};
  tx.tHeader.nCount = 2, tx.tHeader.u32DateTime = 5;
  strcpy(tx.tHeader.sName, "T");
  // With a record now stored in slot 49, the word that was refused a moment ago becomes a valid
  // link.
  T_NAV_bSaveTrailix(49, &tx, FALSE);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), 0x4C00 | 49));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(Root(), 0x4C00 | 49)) << "already linked";
  // a track word of another unit stays in its body and protects nothing
  const U16 own = T_NAV_GROUP_DATA_u16Getu7UnitID(), other = own == 0x80 ? 0x100 : 0x80;
  static TRACK track;
  track.tHeader.u16Count = 2;
  const U16 t = T_NAV_nAddTrack(&track, 77, "T", FALSE);
  const U16 foreign = (U16)(0x8000 | other | t);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsValidGroupNavData(foreign));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), foreign));
  Collect();
  EXPECT_EQ(1u, Count(Links(Root()), foreign));
  // The foreign word has the same track index as this unit's track. If the collection ignored the
  // unit bits, it would keep the track.
  EXPECT_EQ(0, T_NAV_pGetTrackHeader(t)->u16Count) << "this unit's track is not protected by it";
}

TEST_F(Groups, BodiesComeAndGoWithTheirLinks)
{
  // the 13th link of a new group opens a second body
  const U16 g = NewGroup("G");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), g));
  EXPECT_EQ(Root(), Slot(g).header.u16ParentIndex);
  std::vector<U16> w;
  // Twelve links fill the first body, so the thirteenth, w[12], has to open a second one and
  // becomes its first item.
  for (int i = 0; i < 13; i++) {
    w.push_back(Add(i + 1));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, w.back()));
  }
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(g, w[3])) << "already there";
  const U16 first = Slot(g).header.u16FirstBodyIndex, second = Slot(first).body.u16NextIndex;
  ASSERT_NE(NONE, second);
  EXPECT_EQ(w[12], Slot(second).body.u16Item[0]);
  EXPECT_EQ(NONE, Slot(second).body.u16NextIndex);
  // removing a body's only link frees it and unhooks it
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLink(g, Add(99)));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, w[12]));
  EXPECT_EQ(NONE, Slot(first).body.u16NextIndex);
  EXPECT_EQ(nullptr, T_NAV_pGetGroupSlot(second));
  // The emptied body has to go from flash too, or its file would outlive the freed slot.
  EXPECT_FALSE(FlashHas("wpts", (U32)T_NAV_TWR_s32GroupLinkSlot(second)));
  // a shared item into a root with only the anchor body: a shared body first, next 0xCFFF
  RawHeader(Root(), 0xCFFF);
  const U16 s = Add(50);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), s));
  const U16 made = Slot(Root()).header.u16FirstBodyIndex;
  EXPECT_NE(0xCFFF, made);
  EXPECT_EQ(0xCFFF, Slot(made).body.u16NextIndex);
  EXPECT_EQ(s, Slot(made).body.u16Item[0]);
  // a list whose links are all present answers TRUE and is struck out
  U16 again[1] = {s};
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinks(Root(), again, 1));
  EXPECT_EQ(NONE, again[0]);
}

TEST_F(Groups, NotSharedRunGrowsPastTheAnchor)
{
  std::vector<U16> list;
  for (int i = 0; i < 30; i++) list.push_back(Add(200 + i, TRUE));
  // The call may strike words out of the array, so it gets a copy and the original serves for the
  // checks.
  std::vector<U16> copy = list;
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinks(Root(), copy.data(), (U32)copy.size()));
  const std::vector<U16> links = Links(Root());
  for (U16 w : list) EXPECT_EQ(1u, Count(links, w)) << w;
  EXPECT_EQ(1u, Slot(0xCFFF).body.bWpNotShared);
  // The anchor holds twelve of the thirty items, so the run has to go on in further bodies, which
  // must be marked not shared as well.
  const U16 next = Slot(0xCFFF).body.u16NextIndex;
  ASSERT_NE(NONE, next);
  EXPECT_EQ(1u, Slot(next).body.bWpNotShared);
  EXPECT_GT(T_NAV_TWR_s32GroupLinkSlot(next), 1500) << "from the not-shared end";
}

// A route can be the target of a link too. Its points are ordered and may repeat, but not directly
// one after the other.
TEST_F(Groups, RoutePointsAsLinks)
{
  ROUTE r = {};
  r.u32DateTime = 3;
  const U16 route = T_NAV_nAddRoute(&r);
  const U16 target = (U16)(0x8800 | route);
  const U16 a = Add(1), b = Add(2);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(target, a));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(target, a)) << "equal to the last point";
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(target, b));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(target, a)) << "again later";
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(target, 0xC000)) << "a group record is no point";
  // The route holds a, b, a at this point. Odd places get b and even ones a, so no two neighbours
  // are equal, and the 47 further points bring it to 50.
  for (int i = 3; i < 50; i++) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(target, i % 2 ? b : a)) << i;
  EXPECT_EQ(50u, T_NAV_pGetRoute(route)->nCount);
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(target, Add(3))) << "a route of 50 points is full";
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(target, b));
  EXPECT_EQ(49u, T_NAV_pGetRoute(route)->nCount);
  // Removing b takes out only its first occurrence, at place 1, and the later points move down.
  // That leaves 49 points, with the a from place 2 now at place 1.
  EXPECT_EQ(a, T_NAV_pGetRoute(route)->anWaypoint[1]);
}

// A route rebuilt point by point as the card import does: places kept by the caller, a twin
// of the point before left out with the count one less, a not-shared point copied to the
// route's kind, a word that is no waypoint refused with a note.
TEST_F(Groups, RouteRebuiltPointByPoint)
{
  // Static, so that the lambda below can reach it without a capture; a lambda with a capture
  // wouldn't convert to a function pointer.
  static std::vector<std::string> notes;
  notes.clear();
  NAV_TWR_CALLS calls = {};
  calls.pfnSetNavUIRawNoteWithTimeout = [](const char* p, U32 ticks) { notes.push_back(std::string(p) + "/" + std::to_string(ticks)); };
  T_NAV_TWR_vRegisterCalls(&calls);
  ROUTE r = {};
  // The count states the four points to come while every place is still empty. Each point left out
  // then lowers the count.
  r.u32DateTime = 3, r.nCount = 4;
  memset(r.anWaypoint, 0xFF, sizeof r.anWaypoint);
  const U16 route = T_NAV_nAddRoute(&r);
  const U16 target = (U16)(0x8800 | route);
  const U16 a = Add(1), twin = Add(1), b = Add(2), locked = Add(3, TRUE);
  // The place and the last point live here and carry over from call to call. a goes to place 0.
  // The twin is refused, so the count drops from 4 to 3 and the place stays 1. b goes to place 1
  // and the copy of locked to place 2, which leaves place and count both at 3.
  U32 place = 0;
  U16 last = 0xFFFF;
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(target, a, 4, &place, &last));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(target, twin, 4, &place, &last)) << "equal to the point before";
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(target, b, 4, &place, &last));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(target, locked, 4, &place, &last));
  // The word of a group record is refused with a note, and the count of 3 stays as it is.
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkOnline(target, 0xC000, 4, &place, &last));
  EXPECT_EQ(std::vector<std::string>{"CANNOT ADD this data!/2"}, notes);
  // Takes the test's callback out again, so that later tests don't add to its list.
  T_NAV_TWR_vRegisterCalls(nullptr);
  const ROUTE* got = T_NAV_pGetRoute(route);
  ASSERT_EQ(3u, got->nCount);
  EXPECT_EQ(3u, place);
  EXPECT_EQ(a, got->anWaypoint[0]);
  EXPECT_EQ(b, got->anWaypoint[1]);
  EXPECT_NE(locked, got->anWaypoint[2]) << "a shared copy of the not-shared point";
  EXPECT_EQ(0, T_NAV_pGetWaypoint(got->anWaypoint[2])->bWpNotShared);
  EXPECT_STREQ(T_NAV_pGetWaypoint(locked)->sName, T_NAV_pGetWaypoint(got->anWaypoint[2])->sName);
  EXPECT_TRUE(FlashHas("routes", route));
}

// A group refuses an item of the same content as one it holds, not only the same item.
TEST_F(Groups, AGroupRefusesATwinOfItsItem)
{
  const U16 group = NewGroup("G");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), group));
  // twin has the content of a but a slot of its own, so comparing the link words alone would not
  // find the match.
  const U16 a = Add(1), twin = Add(1), other = Add(2);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, a));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLink(group, twin));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, other));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), twin)) << "another group takes it";
}

TEST_F(Groups, AHiddenGroupHidesItsWaypointsUnlessAVisibleOneLinksThem)
{
  // Only H carries the hide flag. S isn't hidden itself, but is reached only through H.
  const U16 hidden = NewGroup("H", FALSE, TRUE), sub = NewGroup("S"), shown = NewGroup("V");
  for (U16 x : {hidden, shown}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), x));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(hidden, sub));
  const U16 inHidden = Add(1), inSub = Add(2), both = Add(3);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(hidden, inHidden));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(sub, inSub));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(hidden, both));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(shown, both));
  // Plain membership doesn't depend on the flag: all three count as being in a group.
  for (U16 w : {inHidden, inSub, both}) EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(w)) << w;
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(inHidden));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(inSub));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(both));
  // shown again: the answer follows the change at once
  GROUP_HEADER h = Slot(hidden).header;
  h.bHide = 0;
  ASSERT_TRUE(T_NAV_GROUP_DATA_bModifyGroup(hidden, &h));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(inSub));
}

TEST_F(Groups, UnitIdAndItsTrackLinks)
{
  // The id is ((SMDL * 2^32 + SENU) % 31 + 1) * 64. For SENU 30 that is 31 * 64 = 0x07C0, and for
  // 33 the remainder 2 gives 3 * 64 = 0x00C0. For SMDL 1, 2^32 leaves 4, so the id is 5 * 64 =
  // 0x0140.
  const struct {
    U32 smdl, senu;
    U16 id;
  } cases[] = {{0, 0, 0x0040}, {0, 30, 0x07C0}, {0, 31 + 2, 0x00C0}, {1, 0, (U16)((((1ull << 32) % 31) + 1) * 64)}};
  for (const auto& c : cases) {
    // A stored id would be taken over, so it is removed to have each case worked out from the two
    // numbers.
    H_DATABASE_vDeleteEntry(FCC("SUID"));
    SetU32(FCC("SMDL"), c.smdl);
    SetU32(FCC("SENU"), c.senu);
    T_NAV_GROUP_DATA_vInitUnitID();
    EXPECT_EQ(c.id, T_NAV_GROUP_DATA_u16Getu7UnitID()) << c.senu;
    EXPECT_EQ(c.id, U32Item(FCC("SUID")));
  }
  // Ids are multiples of 64, so 0x0041 with its lowest bit set can't be one and has to be
  // replaced.
  SetU32(FCC("SUID"), 0x0041);  // not an id this unit could have made
  T_NAV_GROUP_DATA_vInitUnitID();
  EXPECT_EQ(0x0140, T_NAV_GROUP_DATA_u16Getu7UnitID()) << "worked out again from 'SMDL' 1";
  // a new id rewrites only the links of the old one
  static TRACK track;
  track.tHeader.u16Count = 2;
  const U16 t = T_NAV_nAddTrack(&track, 77, "T", FALSE);
  const U16 old = T_NAV_GROUP_DATA_u16Getu7UnitID(), other = old == 0x80 ? 0x100 : 0x80;
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), (U16)(0x8000 | old | t)));
  // Both words name the same track index and differ only in the unit bits, so the rewrite has to
  // compare those bits and not just the index.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), (U16)(0x8000 | other | t)));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bChangeu7UnitID(0x0400));
  const std::vector<U16> links = Links(Root());
  EXPECT_EQ(1u, Count(links, (U16)(0x8000 | 0x0400 | t)));
  EXPECT_EQ(1u, Count(links, (U16)(0x8000 | other | t)));
  EXPECT_EQ(0u, Count(links, (U16)(0x8000 | old | t)));
  EXPECT_EQ(0x0400u, U32Item(FCC("SUID")));
}

// A group slot is reserved first and written later. A refused write has to leave the reservation
// in the table and nothing in flash.
TEST_F(Groups, GroupSlotWritesAreChecked)
{
  const U16 link = T_NAV_nAllocGroupSlot(FALSE);
  ASSERT_NE(NONE, link);
  EXPECT_EQ(NAV_STATUS_GROUP_RESERVED, T_NAV_pGetGroupSlot(link)->u8Status);
  GROUP_SLOT b = {};
  b.body.u8Status = NAV_STATUS_GROUP_BODY;
  b.body.u16NextIndex = link;
  EXPECT_FALSE(T_NAV_bSetGroupSlot(link, &b)) << "a body naming itself";
  b.body.u16NextIndex = NONE;
  // 63 is the status of a reserved slot. It marks a slot in the table and is not accepted as the
  // content of a record.
  b.body.u8Status = NAV_STATUS_GROUP_RESERVED;
  EXPECT_FALSE(T_NAV_bSetGroupSlot(link, &b)) << "status 63";
  EXPECT_FALSE(FlashHas("wpts", (U32)T_NAV_TWR_s32GroupLinkSlot(link)));
  EXPECT_EQ(NAV_STATUS_GROUP_RESERVED, T_NAV_pGetGroupSlot(link)->u8Status);
  Collect();
  EXPECT_EQ(nullptr, T_NAV_pGetGroupSlot(link)) << "a reserved slot nobody wrote is freed";
  // the separator off: a shared slot is never slot 0
  WithoutTree();
  T_NAV_TWR_bDisableShareLockSeperator(TRUE);
  EXPECT_EQ(NONE, T_NAV_nAllocGroupSlot(FALSE));
  EXPECT_EQ(NONE, T_NAV_nAllocGroupSlot(TRUE)) << "nor 2999";
  // The switch acts beyond this test, so it has to be turned back before the next one runs.
  T_NAV_TWR_bDisableShareLockSeperator(FALSE);
}

TEST_F(Groups, RouteStatisticsPutTheNotSharedRoutesAtTheTop)
{
  for (U32 i = 0; i < 26; i++) {
    ROUTE r = {};
    // Routes 20 to 25 are the not-shared ones. Each date is 100 plus the first index, so a route
    // can be recognised after it has moved.
    r.nCount = 1, r.u32DateTime = 100 + i, r.bRtNotShared = i >= 20;
    r.anWaypoint[0] = Add((int)i + 1, r.bRtNotShared);
    T_NAV_vRouteStore(i, &r, FALSE);
  }
  // Only route 20 is linked, which makes it the one to show that a link is rewritten when its
  // route moves.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), 0x8800 | 20));
  T_NAV_TWR_vStatisticRouteStore(FALSE);
  for (U32 i = 0; i < 20; i++) EXPECT_EQ(100 + i, T_NAV_pGetRoute(i)->u32DateTime) << i;
  EXPECT_EQ(120u, T_NAV_pGetRoute(49)->u32DateTime) << "the lowest went to the top";
  EXPECT_EQ(1u, Count(Links(Root()), 0x8800 | 49)) << "its link followed it";
  EXPECT_EQ(0u, Count(Links(Root()), 0x8800 | 20));
  // The indexes between the two runs, 20 to 43, have to be free afterwards.
  for (U32 i = 20; i < 44; i++) EXPECT_EQ(0u, T_NAV_pGetRoute(i)->nCount) << i;
  std::set<U32> top;
  for (U32 i = 44; i < 50; i++) {
    EXPECT_TRUE(T_NAV_pGetRoute(i)->bRtNotShared) << i;
    top.insert(T_NAV_pGetRoute(i)->u32DateTime);
  }
  // Six different dates in the six top places: no route was lost or copied twice.
  EXPECT_EQ(6u, top.size());
  EXPECT_EQ(19, T_NAV_s16GetMaxShareRouteIndex());
  EXPECT_EQ(44, T_NAV_s16GetMinLockRouteIndex());
  // The border lies halfway between the last shared route and the first not-shared one: (19 + 44)
  // / 2 = 31.
  EXPECT_EQ((19 + 44) / 2, T_NAV_TWR_s32GetSeperateRouteIndex());
}

}  // namespace

namespace {

// A compaction moves a not-shared waypoint out of the shared end: its group link follows, so
// the next collection keeps it.
TEST_F(Groups, CompactionCarriesTheGroupLinksAlong)
{
  *T_NAV_pGetWaypoint(10) = Spot(5, TRUE);
  // The waypoint was written straight into slot 10, in the shared end, so the hash is rebuilt
  // before anything searches for it.
  T_NAV_TWR_vHashWaypoints();
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(Root(), 10));
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  ASSERT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(10)->u8Status) << "moved";
  const std::vector<U16> links = Links(Root());
  EXPECT_EQ(0u, Count(links, 10));
  U16 moved = NONE;
  // Only a bare waypoint word is below 3000. The test keeps other kinds of link from being used as
  // a slot index.
  for (U16 w : links)
    if (w < 3000 && strcmp(T_NAV_pGetWaypoint(w)->sName, "W5") == 0) moved = w;
  ASSERT_NE(NONE, moved);
  Collect();
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypoint(moved)->u8Status);
}

}  // namespace

namespace {

// Random group records of every kind, with link words that mostly name group slots, planted in
// the low and high ends of the table: every walk ends, the collection leaves a tree that a
// second collection no longer changes, and every chain left is free of loops.
TEST_F(Groups, RandomGroupRecordsNeverHangAWalk)
{
  // The seed is fixed, so a failure comes back with the same records on the next run.
  unsigned seed = 12345;
  // The comma steps the seed first and then yields its bits 8 to 23. The lowest bits of such a
  // generator repeat after a short cycle and are left out.
  auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFF; };
  // Two of the six cases name group slots, in the low end or among the last forty, so that chains
  // and loops are frequent. The others give waypoint words, empty places, route words of which 50
  // to 59 are malformed, and plain noise.
  auto word = [&](U32 slots) -> U16 {
    switch (rnd() % 6) {
      case 0: return (U16)(0xC000 | (rnd() % slots));
      case 1: return (U16)(0xC000 | (2999 - rnd() % 40));
      case 2: return (U16)(rnd() % slots);
      case 3: return 0xFFFF;
      case 4: return (U16)(0x8800 | (rnd() % 60));
      default: return (U16)rnd();
    }
  };
  for (int round = 0; round < 6; round++) {
    const U32 slots = 60;
    // Runs over slots 2 to 59 and then jumps to 2960 to 2999. The root in slot 0 stays intact,
    // while the anchor in 2999 is overwritten too.
    for (U32 i = 2; i < 3000; i = i + 1 == slots ? 2960 : i + 1) {
      U8 b[28];
      // Among these are a header, a shared and a not-shared body, a reserved slot, and 0x50, whose
      // low six bits are again those of a header.
      const U8 kinds[] = {0x10, 0x11, 0x91, 0x3F, 0x01, 0x00, 0x50};
      b[0] = kinds[rnd() % sizeof kinds];
      b[1] = (U8)rnd();
      for (U32 k = 2; k < 28; k += 2) {
        const U16 v = word(slots);
        b[k] = (U8)v, b[k + 1] = (U8)(v >> 8);
      }
      WAYPOINT w;
      T_NAV_TWR_vWaypointFromImage(b, &w);
      *T_NAV_pGetWaypoint(i) = w;
    }
    // The root's own body gets random links as well. Its third item is sure to name one of slots 2
    // to 51, so part of the random records can hang below the root.
    RawBody(1, 0x11, word(slots), {word(slots), word(slots), (U16)(0xC000 | (2 + rnd() % 50))});
    T_NAV_TWR_vHashWaypoints();
    const U16 probe = (U16)(rnd() % slots);
    T_NAV_GROUP_DATA_bIsInAnyGroup(probe);
    T_NAV_GROUP_DATA_bIsInAnyVisibleGroup(probe);
    // Tries to link the root below a random group, which would close a loop through the top of the
    // tree. The answers of these calls aren't checked, because the slots may hold anything; they
    // only have to return.
    T_NAV_GROUP_DATA_bAddLink((U16)(0xC000 | (2 + rnd() % 50)), 0xC000);
    T_NAV_GROUP_DATA_bRemoveLink((U16)(0xC000 | (2 + rnd() % 50)), probe);
    T_NAV_GROUP_DATA_bReplaceLink((U16)(0xC000 | (2 + rnd() % 50)), probe, 0xFFFF);
    T_NAV_GROUP_DATA_bChangeu7UnitID(T_NAV_GROUP_DATA_u16Getu7UnitID());
    Collect();
    // A copy of all 3,000 slots after the first collection. The second one must not change a byte,
    // so one pass has to finish the whole repair.
    std::vector<WAYPOINT> after(3000);
    for (U32 s = 0; s < 3000; s++) after[s] = *T_NAV_pGetWaypoint(s);
    Collect();
    for (U32 s = 0; s < 3000; s++) ASSERT_EQ(0, memcmp(&after[s], T_NAV_pGetWaypoint(s), sizeof(WAYPOINT))) << round << " " << s;
    // Deletes on the collected tree, where the slot drawn may or may not still hold a group.
    T_NAV_GROUP_DATA_bDeleteGroup((U16)(0xC000 | (2 + rnd() % 50)));
    // the root and its two bodies come back for the next round
    WithoutTree();
    Upgrading(false);
    T_NAV_vInitTracksWaypointsRoutes();
  }
}

}  // namespace
