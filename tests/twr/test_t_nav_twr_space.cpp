// Compiled alone: its helpers have the names of another test file's of this folder.
// Navigation data spaces: the buffer forms of the EX operations beside the store's, the group
// slots and root of a buffer, its collection when full, the content searches in the store's
// groups, and routes compared across a space.
#include "group_fixture.h"
#include "t_nav_data.h"
#include "t_nav_twr_image.h"
#include "t_nav_twr_route.h"
#include "t_nav_twr_space.h"
#include "t_nav_twr_track.h"
#include "t_nav_twr_trailix.h"

using namespace twr_test;

namespace {

// Stands for a failed add or search, for an empty item of a group body and for the end of a chain
// of bodies.
const U16 NONE = 0xFFFF;

// Name and position both follow from n, so different numbers differ in both and the same number
// gives equal content: Spot(2) is "W2" at (200, 2).
WAYPOINT Spot(int n, BOOLEAN notShared = FALSE)
{
  char name[12];
  snprintf(name, sizeof name, "W%d", n);
  return Record(NAV_STATUS_WAYPOINT, notShared, name, POINT{n * 100, n});
}

GROUP_SLOT Body(U16 next, std::vector<U16> items, BOOLEAN notShared = FALSE)
{
  GROUP_SLOT b = {};
  b.body.u8Status = NAV_STATUS_GROUP_BODY;
  b.body.bWpNotShared = notShared;
  b.body.u16NextIndex = next;
  // Unused items must be 0xFFFF: a 0 would be a link to waypoint slot 0.
  for (U32 i = 0; i < NAV_GROUP_LINKS; i++) b.body.u16Item[i] = i < items.size() ? items[i] : NONE;
  return b;
}

class Spaces : public Groups {
 protected:
  void SetUp() override
  {
    // The store is set up first and the buffer on top of it; TearDown goes the other way round.
    Groups::SetUp();
    T_NAV_vInitializeNavDataBuffer();
    s = T_NAV_nGetSelectNavDataSpace();
    ASSERT_NE(nullptr, s);
  }
  void TearDown() override
  {
    // One test frees the buffer itself, so this call may be the second one for the same buffer.
    T_NAV_vFreeNavDataBuffer();
    Groups::TearDown();
  }
  // The space's root "Home" in slot 0 whose first body (slot 1) holds the links and goes on at
  // the not-shared anchor body in slot 2999.
  void SpaceRoot(std::vector<U16> links, std::vector<U16> anchorLinks = {})
  {
    // A root is known by its parent 0xFFFF. The links 0xC000, 0xC001 and 0xCBB7 are 0xC000 plus
    // the slot number (0xBB7 = 2999), so slots 0, 1 and 2999 are taken after this call and what
    // they held is overwritten.
    GROUP_HEADER h = Header("Home");
    h.u8Icon = HOME1_ICON;
    h.u16ParentIndex = NONE;
    h.u16FirstBodyIndex = 0xC001;
    GROUP_SLOT g = {};
    g.header = h;
    ASSERT_TRUE(T_NAV_bSetGroupSlotEX(s, 0xC000, &g));
    GROUP_SLOT b = Body(NAV_LINK_ANCHOR, links), a = Body(NONE, anchorLinks, TRUE);
    ASSERT_TRUE(T_NAV_bSetGroupSlotEX(s, 0xC001, &b));
    // The anchor body is written by its slot link, because a buffer refuses a write addressed to
    // NAV_LINK_ANCHOR.
    ASSERT_TRUE(T_NAV_bSetGroupSlotEX(s, 0xCBB7, &a));
  }
  NAV_DATA_SPACE* s = nullptr;
};

TEST_F(Spaces, BufferFormsWorkOnTheBufferAlone)
{
  EXPECT_EQ(3000, s->u16WaypointCount);
  EXPECT_EQ(50, s->u16RouteCount);
  EXPECT_EQ(50, s->u16TrackCount);
  EXPECT_EQ(50, s->u16TrailixCount);
  // Kept to show at the end that none of the buffer operations changed the store's files.
  const auto filesBefore = Files("wpts");

  const WAYPOINT group = Record(NAV_STATUS_GROUP_HEADER);
  EXPECT_EQ(NONE, T_NAV_u16WaypointAddEX(s, &group, FALSE)) << "a buffer refuses a record of status 16";
  const WAYPOINT a = Spot(1), b = Spot(2);
  EXPECT_EQ(0, T_NAV_u16WaypointAddEX(s, &a, FALSE));
  EXPECT_EQ(1, T_NAV_nAddWaypointEX(s, &b, TRUE));
  EXPECT_TRUE(T_NAV_bWaypointCompare(&b, T_NAV_pGetWaypointEX(s, 1)));
  EXPECT_EQ(nullptr, T_NAV_pGetWaypointEX(s, 3000));
  EXPECT_EQ(1, T_NAV_TWR_u16FindWaypointEX(s, &b));
  EXPECT_TRUE(T_NAV_bWaypointsExistEX(s));
  EXPECT_TRUE(T_NAV_bDeleteWaypointEX(s, 0, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteWaypointEX(s, 0, FALSE)) << "a free slot";
  // Slot 0 was freed and slot 1 is still in use. The content equals that of slot 1, so the add
  // does not look for duplicates.
  EXPECT_EQ(0, T_NAV_u16WaypointAddEX(s, &b, FALSE)) << "the lowest free slot again";

  ROUTE r = {};
  r.nCount = 2, r.u32DateTime = 9, r.bRtNotShared = 1;
  EXPECT_EQ(0, T_NAV_nAddRouteEX(s, &r)) << "a buffer takes the lowest route whatever the kind";
  EXPECT_EQ(1, T_NAV_u16FindAvailableRouteEX(s, TRUE));
  EXPECT_TRUE(T_NAV_bDeleteRouteEX(s, 0, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteRouteEX(s, 0, FALSE));
  EXPECT_EQ(nullptr, T_NAV_pGetRouteEX(s, 50));

  TRACK* t = (TRACK*)calloc(1, sizeof(TRACK));
  t->tHeader.u16Count = 5;
  // With no name given the track is called after its place, the index plus one in two digits: 7
  // gives "08". The time comes from the argument, as the record's own is zero.
  EXPECT_EQ(7, T_NAV_nAddTrackEX(s, t, 42, nullptr, FALSE, 7)) << "kept at the store's index";
  EXPECT_STREQ("08", T_NAV_pGetTrackHeaderEX(s, 7)->sName);
  EXPECT_EQ(42u, T_NAV_pGetTrackHeaderEX(s, 7)->u32DateTime);
  EXPECT_EQ(3, T_NAV_nAddTrackEX(s, t, 42, "LAKE", FALSE, 3));
  EXPECT_STREQ("LAKE", T_NAV_pGetTrackHeaderEX(s, 3)->sName);
  // The buffer has 50 tracks, so 49 is the last index accepted.
  EXPECT_EQ(NONE, T_NAV_nAddTrackEX(s, t, 42, nullptr, FALSE, 50));
  free(t);
  EXPECT_TRUE(T_NAV_bGetTrackVisibilityEX(s, 49));
  EXPECT_FALSE(T_NAV_bGetTrackVisibilityEX(s, 50));

  TRAILIX_HEADER x = {};
  x.nCount = 3;
  // Unlike the waypoint calls, this one does not turn to the store for the null descriptor, and
  // the store's slot 0 stays empty.
  EXPECT_EQ(NONE, T_NAV_nAddTrailixHeaderEX(DEFAULT_NAV_DATA_SPACE, &x, FALSE)) << "the null descriptor refuses";
  EXPECT_EQ(0u, T_NAV_pGetTrailixHeader(0)->nCount);
  EXPECT_EQ(0, T_NAV_nAddTrailixHeaderEX(s, &x, FALSE));
  T_NAV_vDeleteTrailixEX(s, 0, FALSE);
  EXPECT_EQ(0u, T_NAV_pGetTrailixHeaderEX(s, 0)->nCount);

  EXPECT_EQ(filesBefore, Files("wpts")) << "a buffer writes no file";
  EXPECT_EQ(0u, Files("routes").size());
  T_NAV_vFreeNavDataBuffer();
  EXPECT_EQ(nullptr, T_NAV_nGetSelectNavDataSpace());
}

TEST_F(Spaces, TheNullDescriptorIsTheStore)
{
  const WAYPOINT a = Spot(1);
  const U16 i = T_NAV_u16WaypointAddEX(DEFAULT_NAV_DATA_SPACE, &a, FALSE);
  ASSERT_NE(NONE, i);
  EXPECT_EQ(T_NAV_pGetWaypoint(i), T_NAV_pGetWaypointEX(DEFAULT_NAV_DATA_SPACE, i));
  EXPECT_TRUE(FlashHas("wpts", i));
  EXPECT_TRUE(T_NAV_bDeleteWaypointEX(DEFAULT_NAV_DATA_SPACE, i, FALSE));
  EXPECT_FALSE(FlashHas("wpts", i));
  // The buffer is still as SetUp left it; the waypoint above went to the store.
  EXPECT_EQ(NONE, T_NAV_vGetRootGroupIDEx(s)) << "an empty buffer has no root";
  EXPECT_EQ(NONE, T_NAV_vGetRootGroupIDEx(DEFAULT_NAV_DATA_SPACE));
  EXPECT_EQ(T_NAV_bIsNotSharedLink(NAV_LINK_ANCHOR), T_NAV_bIsNotSharedLinkEX(DEFAULT_NAV_DATA_SPACE, NAV_LINK_ANCHOR));
}

TEST_F(Spaces, GroupSlotsAndTheRootOfABuffer)
{
  const WAYPOINT a = Spot(1);
  // Takes slot 0, so the group slot allocated next has to be slot 1, link 0xC001.
  T_NAV_u16WaypointAddEX(s, &a, FALSE);
  const U16 slot = T_NAV_nAllocGroupSlotEX(s, TRUE);
  EXPECT_EQ(0xC001, slot) << "the lowest free slot, whatever the kind";
  // An allocated slot is marked reserved until a header or body is written, so the next search for
  // a free slot passes over it. The write itself may not carry that status, as the refusal further
  // down shows.
  EXPECT_EQ(NAV_STATUS_GROUP_RESERVED, T_NAV_pGetGroupSlotEX(s, slot)->u8Status);
  EXPECT_EQ(nullptr, T_NAV_pGetGroupSlotEX(s, 0xC000)) << "a waypoint is no group slot";

  GROUP_SLOT g = {};
  g.header = Header("Home");
  g.header.u16ParentIndex = NONE;
  EXPECT_TRUE(T_NAV_bSetGroupSlotEX(s, slot, &g));
  // The root is found by its content, a header without a parent, and not by its slot: here it is
  // slot 1.
  EXPECT_EQ(slot, T_NAV_vGetRootGroupIDEx(s));
  EXPECT_EQ(T_NAV_pGetGroupSlotEX(s, slot), T_NAV_pGetRootGroupSlotEX(s));
  GROUP_SLOT back = {};
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, slot, &back));
  EXPECT_TRUE(T_NAV_bGroupCompare(&g.header, &back.header));

  const GROUP_SLOT body = Body(NONE, {0});
  EXPECT_FALSE(T_NAV_bSetGroupSlotEX(s, NAV_LINK_ANCHOR, &body)) << "no anchor in a buffer's writes";
  EXPECT_FALSE(T_NAV_bSetGroupSlotEX(s, 0x8801, &body)) << "not a group link";
  GROUP_SLOT reserved = body;
  reserved.body.u8Status = NAV_STATUS_GROUP_RESERVED;
  EXPECT_FALSE(T_NAV_bSetGroupSlotEX(s, 0xC002, &reserved));

  // The same header in the same slot, now with a parent; the root search must give up on it.
  g.header.u16ParentIndex = 0xC005;
  T_NAV_bSetGroupSlotEX(s, slot, &g);
  EXPECT_EQ(NONE, T_NAV_vGetRootGroupIDEx(s)) << "a header with a parent is no root";
  T_NAV_vFreeGroupSlotEX(s, slot);
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypointEX(s, 1)->u8Status);
  T_NAV_vFreeGroupSlotEX(s, 0xC000);
  EXPECT_EQ(NAV_STATUS_WAYPOINT, T_NAV_pGetWaypointEX(s, 0)->u8Status) << "only group slots are freed";
}

// A full buffer is collected from its root: what its groups link (the anchor body's not-shared
// items too) stays, the rest goes, and a damaged chain ends the walk.
TEST_F(Spaces, AFullBufferIsCollectedFromItsRoot)
{
  // Written straight into the buffer, as an add into a full one would start the collection this
  // test wants to watch.
  for (int n = 0; n < NAV_WAYPOINTS_PER_TABLE; n++) s->pWaypoint[n] = Spot(n);
  // Overwrites the waypoints in slots 0, 1 and 2999. The shared body links waypoint 5 and route 0
  // (0x8800), the anchor body waypoint 7.
  SpaceRoot({5, 0x8800}, {7});
  ROUTE r = {};
  r.nCount = 1, r.u32DateTime = 3, r.anWaypoint[0] = 9;
  // Two equal routes of which only route 0 is linked, so a route is kept for its link and not for
  // its content.
  s->pRoute[0] = r, s->pRoute[1] = r;
  s->pTrailixHeader[4].nCount = 2;
  const WAYPOINT extra = Spot(3001);
  // The add that finds the buffer full runs the collection but still fails; the caller has to try
  // again, as is done below.
  EXPECT_EQ(NONE, T_NAV_u16WaypointAddEX(s, &extra, FALSE));
  // 0 is the root, 1 and 2999 its bodies, 5 and 7 their items, and 9 is reached through route 0
  // only.
  for (U32 slot : {0u, 1u, 2999u, 5u, 7u, 9u}) EXPECT_NE(NAV_STATUS_FREE, s->pWaypoint[slot].u8Status) << slot;
  EXPECT_EQ(NAV_STATUS_FREE, s->pWaypoint[6].u8Status);
  EXPECT_EQ(1u, s->pRoute[0].nCount);
  EXPECT_EQ(0u, s->pRoute[1].nCount) << "a route no group links";
  EXPECT_EQ(0u, s->pTrailixHeader[4].nCount);
  // Slots 0 and 1 belong to the root, so 2 is the lowest slot set free.
  EXPECT_EQ(2, T_NAV_u16WaypointAddEX(s, &extra, FALSE)) << "room after the collection";

  // a body that names itself: the walk ends there, nothing loops
  const GROUP_SLOT self = Body(0xC001, {5});
  // Converted straight into the slot, so the damaged link gets there without passing through the
  // group write.
  T_NAV_TWR_vGroupToRecord(&self, &s->pWaypoint[1]);
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(s, 0xC000);
  // The items of the body that names itself are still marked before the walk stops, so waypoint 5
  // survives.
  EXPECT_NE(NAV_STATUS_FREE, s->pWaypoint[5].u8Status);
  // Nothing links this slot, so a collection would free it; that it stays proves none was run from
  // the body 0xC001.
  s->pWaypoint[2] = extra;
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(s, 0xC001);
  EXPECT_NE(NAV_STATUS_FREE, s->pWaypoint[2].u8Status) << "only the root starts a collection";
}

TEST_F(Spaces, ContentSearchesInTheStoresGroups)
{
  const WAYPOINT w = Spot(4);
  const U16 wp = T_NAV_nAddWaypoint(&w, TRUE);
  ROUTE r = {};
  r.nCount = 1, r.u32DateTime = 8, r.anWaypoint[0] = wp;
  strcpy(r.sName, "RT");
  const U16 route = T_NAV_u16RouteAdd(&r);
  TRACK* t = (TRACK*)calloc(1, sizeof(TRACK));
  t->tHeader.u16Count = 2, t->tHeader.ptFirst = {1, 2};
  const U16 track = T_NAV_nAddTrack(t, 77, "T1", FALSE);
  free(t);
  TRAILIX x = {};
  x.tHeader.nCount = 2, x.tHeader.u32DateTime = 6;
  strcpy(x.tHeader.sName, "TX1");
  const U16 trailix = T_NAV_u16TrailixAdd(&x);
  ASSERT_TRUE(wp != NONE && route != NONE && track != NONE && trailix != NONE);
  const U16 sub = NewGroup("SUB");
  const U16 group = NewGroup("G");
  // A track link carries a unit id beside the index. Changing one bit of it gives a link to the
  // same index on another unit.
  const U16 unit = T_NAV_GROUP_DATA_u16Getu7UnitID(), other = (U16)(unit ^ 0x0040);
  for (U16 link : {wp, (U16)(0x8800 | route), (U16)(0x4C00 | trailix), sub})
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, link)) << link;
  // Four links go into items 0 to 3, so item 11 is free. It is filled by hand because the link is
  // to look like one brought in from outside.
  GROUP_SLOT first = Slot(Slot(group).header.u16FirstBodyIndex);
  first.body.u16Item[11] = (U16)(0x8000 | other | track);  // as a peer's card would bring it
  ASSERT_TRUE(T_NAV_bSetGroupSlot(Slot(group).header.u16FirstBodyIndex, &first));

  WAYPOINT subRecord = *T_NAV_pGetGroupSlot(sub);
  TRACK_HEADER trackCopy = *T_NAV_pGetTrackHeader(track);
  const struct {
    COMPARE_STYLE style;
    const void* item;
    U16 expected;
  } cases[] = {
      {FIND_WAYPOINT_IN_GROUP, &w, wp},
      {FIND_ROUTE_IN_GROUP, T_NAV_pGetRoute(route), (U16)(0x8800 | route)},
      {FIND_TRACK_IN_GROUP, &trackCopy, NONE},  // linked with another unit's id
      {FIND_TRAILIX_IN_GROUP, &T_NAV_pGetTrailix(trailix)->tHeader, (U16)(0x4C00 | trailix)},
      {FIND_GROUPHEADER_IN_GROUP, &subRecord, sub},
      {FIND_ROUTE_IN_GROUP, &w, NONE},  // kinds are not mixed
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, T_NAV_u16FindInGroup(c.style, c.item, group)) << c.style;

  // The same track under this unit's own id: now it is found, although the other unit's link is
  // still in the group.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, (U16)(0x8000 | unit | track)));
  EXPECT_EQ((U16)(0x8000 | unit | track), T_NAV_u16FindInGroup(FIND_TRACK_IN_GROUP, &trackCopy, group));
  // An equal record in a slot of its own, not linked anywhere. The check has to match it by
  // content, as its link differs from the one in the group.
  TRAILIX twin = x;
  const U16 twinIndex = T_NAV_u16TrailixAdd(&twin);
  EXPECT_TRUE(T_NAV_bHasSameContentLinkInTargetGroup(group, (U16)(0x4C00 | twinIndex))) << "an equal Trailix is held";
  const WAYPOINT far = Spot(5);
  EXPECT_FALSE(T_NAV_bHasSameContentLinkInTargetGroup(group, T_NAV_nAddWaypoint(&far, TRUE)));
  EXPECT_EQ(NONE, T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, &w, 0x8801)) << "no group";

  // the group's first body names itself: nothing is found
  const U16 body = Slot(group).header.u16FirstBodyIndex;
  WAYPOINT* raw = T_NAV_pGetGroupSlot(body);
  U8 image[NAV_WAYPOINT_IMAGE];
  T_NAV_TWR_vWaypointToImage(raw, image);
  // The image holds the next-body link in bytes 2 and 3, low byte first: 0xC005 would be 05 C0.
  image[2] = (U8)body, image[3] = (U8)(body >> 8);
  T_NAV_TWR_vWaypointFromImage(image, raw);
  // The waypoint is an item of this very body and was found there before, so a damaged chain voids
  // the whole search, hits included. The collection differs: it keeps the items it has read.
  EXPECT_EQ(NONE, T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, &w, group));
}

TEST_F(Spaces, RoutesComparedAcrossASpace)
{
  const WAYPOINT a = Spot(1), b = Spot(2);
  const U16 ia = T_NAV_nAddWaypoint(&a, TRUE), ib = T_NAV_nAddWaypoint(&b, TRUE);
  ROUTE mine = {};
  mine.nCount = 3, mine.u32DateTime = 4, mine.anWaypoint[0] = ia, mine.anWaypoint[1] = ib, mine.anWaypoint[2] = NONE;
  strcpy(mine.sName, "R");
  // The same records under other numbers: the routes' index words differ while the points they
  // lead to are equal.
  s->pWaypoint[10] = *T_NAV_pGetWaypoint(ia), s->pWaypoint[11] = *T_NAV_pGetWaypoint(ib);
  ROUTE theirs = mine;
  // Point 2 stays 0xFFFF in both routes and counts as equal.
  theirs.anWaypoint[0] = 10, theirs.anWaypoint[1] = 11, theirs.bRtNotShared = 1;
  EXPECT_TRUE(T_NAV_bCompareRoutesEX(&mine, &theirs, s)) << "points compared by their records, sharing ignored";
  EXPECT_FALSE(T_NAV_bCompareRoutesEX(&mine, &theirs, DEFAULT_NAV_DATA_SPACE)) << "the store compares the words";
  ROUTE other = theirs;
  // Index 10 is valid but leads to W1, where the first route has W2.
  other.anWaypoint[1] = 10;
  EXPECT_FALSE(T_NAV_bCompareRoutesEX(&mine, &other, s));
  other = theirs, other.anWaypoint[2] = 12;
  EXPECT_FALSE(T_NAV_bCompareRoutesEX(&mine, &other, s)) << "0xFFFF matches only 0xFFFF";
  // The space has 3000 waypoints, so this index must be refused before it is used to read one.
  other = theirs, other.anWaypoint[1] = 3000;
  EXPECT_FALSE(T_NAV_bCompareRoutesEX(&mine, &other, s)) << "beyond the space";

  const U16 stored = T_NAV_u16RouteAdd(&mine);
  // A route from the buffer is looked up in the store: its points are read from the space s, those
  // of the stored routes from the store.
  EXPECT_EQ(stored, T_NAV_u16FindRouteEx(&theirs, s));
  const U16 group = NewGroup("G");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(group, (U16)(0x8800 | stored)));
  EXPECT_TRUE(T_NAV_bFindRouteInGroup(&theirs, s, group));
  EXPECT_FALSE(T_NAV_bFindRouteInGroup(&other, s, group));

  // the current route starts at the boat: the stored route is it without that point
  ROUTE current = {};
  // Point 0 is the boat, and its index 77 is not compared. Points 1 and 2 meet points 0 and 1 of
  // the plain route, so the lengths 3 and 2 belong together.
  current.nCount = 3, current.anWaypoint[0] = 77, current.anWaypoint[1] = ia, current.anWaypoint[2] = ib;
  strcpy(current.sName, "R");
  ROUTE plain = mine;
  plain.nCount = 2;
  EXPECT_TRUE(T_NAV_bCompareRoutes1(&current, &plain));
  // The order of the arguments matters: the first one is the route that starts at the boat.
  EXPECT_FALSE(T_NAV_bCompareRoutes1(&plain, &current));
}

// The group tree of a buffer: bodies appended when full (after the anchor too), a root without
// a shared body given one, route points refused twice or past 50, emptied bodies unhooked,
// deletion of a group and its sub-groups; the null space works on the store.
TEST_F(Spaces, GroupOperationsOnABuffer)
{
  // Slots 0, 1 and 2999 are taken by the root and its two bodies, which leaves 2 for the new
  // group.
  SpaceRoot({}, {});
  GROUP_HEADER h = Header("G");
  h.u16ParentIndex = 0xC000;
  const U16 g = T_NAV_GROUP_DATA_nNewGroupEX(s, &h);
  ASSERT_EQ(0xC002, g) << "the lowest free slot of the buffer";
  // The header's parent index alone does not put the group into the root's items; that takes this
  // link.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(s, 0xC000, g));
  std::vector<U16> wps;
  // A body holds 12 items, so the 13th link, wps[12], is item 0 of a second body.
  for (int i = 0; i < 13; i++) {
    const WAYPOINT w = Spot(i);
    wps.push_back(T_NAV_nAddWaypointEX(s, &w, TRUE));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(s, g, wps.back())) << i;
  }
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(s, g, wps[3])) << "held already";
  GROUP_SLOT head, first, second;
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, g, &head));
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, head.header.u16FirstBodyIndex, &first));
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, first.body.u16NextIndex, &second)) << "the 13th link opens a second body";
  EXPECT_EQ(wps[12], second.body.u16Item[0]);
  EXPECT_EQ(NONE, second.body.u16NextIndex);

  // the not-shared anchor run: a full anchor gets a body hooked after it
  for (int i = 0; i < 13; i++) {
    // The waypoints are not shared, so they go to the anchor run and not to the root's shared
    // body; the 13th finds the anchor full.
    const WAYPOINT w = Spot(100 + i, TRUE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(s, 0xC000, T_NAV_nAddWaypointEX(s, &w, TRUE))) << i;
  }
  GROUP_SLOT anchor, after;
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, NAV_LINK_ANCHOR, &anchor));
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, anchor.body.u16NextIndex, &after));
  // The new body must be of the kind of the run it is hooked into, not shared.
  EXPECT_EQ(1, after.body.bWpNotShared);

  // removing the only link of the second body unhooks and frees it
  const U16 secondLink = first.body.u16NextIndex;
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(s, g, wps[12]));
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, head.header.u16FirstBodyIndex, &first));
  EXPECT_EQ(NONE, first.body.u16NextIndex);
  EXPECT_EQ(nullptr, T_NAV_pGetGroupSlotEX(s, secondLink));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLinkEX(s, g, wps[12])) << "not held";
  // wps[12] was just removed, so this does not put it into the group twice. The new link takes the
  // place of the old one, item 0.
  EXPECT_TRUE(T_NAV_GROUP_DATA_bReplaceLinkEX(s, g, wps[0], wps[12]));
  // The comma expression first reads the body again and then yields its item 0; without the read
  // it would be the copy from before the change.
  EXPECT_EQ(wps[12], (T_NAV_bReadGroupSlotEX(s, head.header.u16FirstBodyIndex, &first), first.body.u16Item[0]));

  // route points
  ROUTE r = {};
  r.u32DateTime = 3;
  const U16 route = (U16)(0x8800 | T_NAV_nAddRouteEX(s, &r));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(s, route, wps[1]));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(s, route, wps[1])) << "the route holds it";
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(s, route, 0xC000)) << "not a waypoint";
  // The buffer has routes 0 to 49, so this link leads to none.
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(s, 0x8800 | 50, wps[2]));
  // The mask takes the kind bits off the link and leaves the route's index.
  ROUTE* pr = T_NAV_pGetRouteEX(s, route & 0x7FF);
  // Set by hand to reach the limit without 50 waypoints. Going back to 1 leaves wps[1] as the only
  // point.
  pr->nCount = NAV_ROUTE_POINTS;
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(s, route, wps[2])) << "full";
  pr->nCount = 1;
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(s, route, wps[2]));
  // The points behind the removed one move up: {wps[1], wps[2]} becomes {wps[2]} and the count 1.
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(s, route, wps[1]));
  EXPECT_EQ(1u, pr->nCount);
  EXPECT_EQ(wps[2], pr->anWaypoint[0]);

  // deleting frees the group's header and its sub-group's, a loop between them included
  GROUP_HEADER sub = Header("S");
  const U16 sg = T_NAV_GROUP_DATA_nNewGroupEX(s, &sub);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(s, g, sg));
  // The two groups now hold each other, so a deletion that simply followed the sub-groups would
  // never end.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(s, sg, g));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bDeleteGroupEX(s, g));
  EXPECT_EQ(nullptr, T_NAV_pGetGroupSlotEX(s, g));
  EXPECT_EQ(nullptr, T_NAV_pGetGroupSlotEX(s, sg));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bDeleteGroupEX(s, g));
  EXPECT_NE(nullptr, T_NAV_pGetGroupSlotEX(s, 0xC000)) << "the root stays";

  // the null space: the store's tree
  const U16 storeGroup = T_NAV_GROUP_DATA_nNewGroupEX(DEFAULT_NAV_DATA_SPACE, &h);
  ASSERT_NE(NONE, storeGroup);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(DEFAULT_NAV_DATA_SPACE, Root(), storeGroup));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(storeGroup));
  // The low 12 bits of the link are the slot number, which is also the number of the file. Unlike
  // the buffer, the store writes the group out.
  EXPECT_TRUE(FlashHas("wpts", storeGroup & 0xFFF));
}

// A buffer root with only the anchor body gets a shared body before a shared item.
TEST_F(Spaces, BufferRootWithoutSharedBody)
{
  SpaceRoot({});
  GROUP_SLOT g;
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, 0xC000, &g));
  // The root is pointed at the anchor before its shared body is freed, so its chain never leads to
  // a free slot.
  g.header.u16FirstBodyIndex = NAV_LINK_ANCHOR;
  ASSERT_TRUE(T_NAV_bSetGroupSlotEX(s, 0xC000, &g));
  T_NAV_vFreeGroupSlotEX(s, 0xC001);
  const WAYPOINT w = Spot(1);
  const U16 wp = T_NAV_nAddWaypointEX(s, &w, TRUE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(s, 0xC000, wp));
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, 0xC000, &g));
  GROUP_SLOT b;
  ASSERT_TRUE(T_NAV_bReadGroupSlotEX(s, g.header.u16FirstBodyIndex, &b));
  // The new body goes in front of the anchor, so shared items stay ahead of the not-shared run.
  EXPECT_EQ(NAV_LINK_ANCHOR, b.body.u16NextIndex);
  EXPECT_EQ(wp, b.body.u16Item[0]);
}

}  // namespace
