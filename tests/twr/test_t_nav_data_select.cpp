// Compiled alone: its helpers have the names of another test file's of this folder.
// The selected export: the chosen items copied into a space of their own and written to the
// card, read back by a decoder of the card records that walks the exported group tree.
#include <memory>
#include <set>

#include "nav_data_fixture.h"
#include "t_nav_twr_space.h"

using namespace nav_data_test;

namespace {

// The all-ones word means no link: an empty item, the end of a chain, or a root's missing parent.
const U16 NONE = 0xFFFF;

// The tests fill this list and Choose hands it to the export. SetUp clears it and the counter
// below, as both outlive a single test.
std::vector<U16> g_chosen;
int g_browse = 0;
// Takes the place of the selection screen: the export calls it with a buffer of its own and reads
// the link words back from it. The list must fit SelectedExportIDs, since the copy has no limit
// here.
SELECT_EXPORT_DATA* Choose(SELECT_EXPORT_DATA* p)
{
  p->SelectedExportCount = (U16)g_chosen.size();
  for (size_t i = 0; i < g_chosen.size(); i++) p->SelectedExportIDs[i] = g_chosen[i];
  return p;
}

// "DATA.VWR" decoded: the 28-byte slot bodies by index and the route bodies by index.
struct Vwr {
  std::map<U32, Bytes> slots, routes;
  // Each record has an 8-byte header: the type in byte 0, the size at 2 and the index at 4, both
  // big-endian. The size counts the header, so a 28-byte slot body makes a record of 36 bytes.
  // Type 2 is a slot; any other type lands among the routes.
  explicit Vwr(const Bytes& b)
  {
    for (size_t at = 0; at + 8 <= b.size();) {
      const U32 size = Be16(b, at + 2), index = Be16(b, at + 4);
      (b[at] == 2 ? slots : routes)[index] = Bytes(b.begin() + (long)at + 8, b.begin() + (long)(at + size));
      at += size;
    }
  }
  // strnlen stops at the field's width, so a name that fills its field without a terminating zero
  // is still read correctly.
  static std::string Name(const Bytes& body, size_t at, size_t n) { return std::string((const char*)&body[at], strnlen((const char*)&body[at], n)); }
  // The items below a group header slot, as "W:name", "G:name{...}", "R:name(points)", "T:track",
  // "X:trailix", following the bodies (the anchor run too); a body met twice ends the walk.
  std::string Tree(U32 header, int depth = 0) const
  {
    const Bytes& h = slots.at(header);
    std::string out;
    std::set<U32> seen;
    // Offset 12 of a header is its first body. Groups that link each other would recurse without
    // end, so a group at depth 8 or more is shown as empty.
    for (U32 link = Be16(h, 12); link != 0xFFFF && depth < 8;) {
      // 0xCFFF is the anchor's own word. Its low twelve bits give 4095, which is no slot, so it
      // has to be mapped to 2999 by hand.
      const U32 slot = link == 0xCFFF ? 2999 : (link & 0x0FFF);
      // The walk stops at a repeated body, at an index the card doesn't hold, or at a slot whose
      // low six bits aren't 17, the status of a group body.
      if (!seen.insert(slot).second || !slots.count(slot) || (slots.at(slot)[0] & 0x3F) != 17) break;
      const Bytes& body = slots.at(slot);
      for (size_t k = 0; k < 12; k++) {
        // The twelve items start at offset 4 and end the body at 28. The masks tell the kinds
        // apart: 0x8804 is route 4, 0x8040 is track 0 with unit bits that are dropped, and 0x4C01
        // is Trailix 1. A word of no kind, such as 0x4E00, adds nothing to the text.
        const U32 w = Be16(body, 4 + 2 * k);
        if (w == 0xFFFF) continue;
        if ((w & 0xC000) == 0) out += "W:" + Name(slots.at(w), 16, 12) + " ";
        else if ((w & 0xC000) == 0xC000) out += "G:" + Name(slots.at(w & 0xFFF), 16, 12) + "{" + Tree(w & 0xFFF, depth + 1) + "} ";
        else if ((w & 0xC800) == 0x8800) out += "R:" + Route(w & 0x7FF) + " ";
        else if ((w & 0xC800) == 0x8000) out += "T:" + std::to_string(w & 0x3F) + " ";
        else if ((w & 0xCE00) == 0x4C00) out += "X:" + std::to_string(w & 0x1FF) + " ";
      }
      link = Be16(body, 2);
    }
    return out;
  }
  std::string Route(U32 index) const
  {
    const Bytes& r = routes.at(index);
    std::string out = Name(r, 8, 20) + "(";
    // The top two bits of the first word are no part of the count. The name takes offsets 8 to 27,
    // so the points start at 28, two bytes each. A point that isn't among the slots makes at()
    // throw and fails the test.
    for (U32 j = 0; j < (Be32(r, 0) & 0x3FFFFFFF); j++) out += Name(slots.at(Be16(r, 28 + 2 * j)), 16, 12) + (j + 1 < (Be32(r, 0) & 0x3FFFFFFF) ? "," : "");
    return out + ")";
  }
};

class SelectedExport : public CardData {
 protected:
  void SetUp() override
  {
    CardData::SetUp();
    g_chosen.clear(), g_browse = 0;
    NAV_DATA_CALLS calls = {};
    calls.pfnSetNavUINote = Note, calls.pfnSetNavUIRawNote = RawNote;
    calls.pfnExportSelectedDataItems = Choose;
    // The lambda captures nothing, which lets it convert to a plain function pointer; this works
    // because g_browse is a global.
    calls.pfnReturnToBrowseState = [] { g_browse++; };
    T_NAV_DATA_vRegisterCalls(&calls);
  }
  // Puts a record in a slot the test picks, so its index is known in advance. The table is written
  // directly, hence the separate save and the rebuilding of the hash.
  static U16 Waypoint(U32 slot, const char* name, U8 status = NAV_STATUS_WAYPOINT, BOOLEAN notShared = FALSE)
  {
    WAYPOINT w = Record(status, notShared, name, {(S32)slot * 10, 20});
    *T_NAV_pGetWaypoint(slot) = w;
    T_NAV_NVRAM_vSaveWaypoint(&w, slot, TRUE);
    T_NAV_TWR_vHashWaypoints();
    return (U16)slot;
  }
  static U16 Group(const char* name, U16 parent)
  {
    GROUP_HEADER h = {};
    h.u8Status = NAV_STATUS_GROUP_HEADER;
    h.u8Icon = 5, h.u32DateTime = 0x99, h.u16FirstBodyIndex = NONE;
    strncpy(h.sName, name, sizeof h.sName);
    const U16 g = T_NAV_GROUP_DATA_nNewGroup(&h);
    // The group is linked as soon as it exists, with no bodies yet. EXPECT is used because ASSERT
    // can't stand in a function that returns a value.
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(parent, g));
    return g;
  }
};

TEST_F(SelectedExport, NothingChosenIsTheRootAlone)
{
  MakeRoot();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  const Bytes all = ReadBytes(Korvel() + "/DATA.VWR");
  Waypoint(4, "LEFTOUT");
  // The flag is set beforehand so that the check below proves the export clears it.
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSNE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
  EXPECT_EQ(all, ReadBytes(Korvel() + "/DATA.VWR")) << "the space's root, shared body and anchor as the store lays them out";
  EXPECT_EQ(0u, ReadBytes(Korvel() + "/DATA.VIT").size());
  EXPECT_EQ("Nav data successfully exported to MMC/SD card.", g_notes.back());
  EXPECT_FALSE(Csne());
  EXPECT_EQ(1, g_browse);
  EXPECT_EQ(nullptr, T_NAV_nGetSelectNavDataSpace()) << "the space is freed";
}

// Waypoints, a group holding a sub-group that links it back, a route whose point is also
// chosen, a track and a Trailix: copied as shared items below the space's root.
TEST_F(SelectedExport, ChosenItemsBelowTheSpacesRoot)
{
  const U16 root = (U16)T_NAV_GROUP_DATA_nGetRootGroup();
  const U16 a = Waypoint(20, "ALPHA"), b = Waypoint(21, "BRAVO", NAV_STATUS_MOB, TRUE), c = Waypoint(22, "CHARLIE");
  // Slot 23 is a route point below, but its temporary status keeps it off the card.
  Waypoint(23, "TEMP", NAV_STATUS_TEMPORARY);
  Waypoint(24, "UNCHOSEN");
  const U16 g1 = Group("G1", root), g2 = Group("G2", g1);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g1, c));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g2, a));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g2, g1)) << "a loop of groups";
  ROUTE r = {};
  r.nCount = 3, r.u32DateTime = 0x77, r.anWaypoint[0] = a, r.anWaypoint[1] = 23, r.anWaypoint[2] = c;
  strcpy(r.sName, "RT");
  T_NAV_vRouteStore(4, &r, TRUE);
  TRACK* t = (TRACK*)calloc(1, sizeof(TRACK));
  U_NAV_vClearTrack(&t->tHeader);
  for (int i = 0; i < 20; i++) U_NAV_vAddTrackPoint(t, POINT{5000 + 10 * i, 7000}, 100, FALSE);
  ASSERT_EQ(0, T_NAV_nAddTrack(t, 0x5555, "TRK", TRUE));
  free(t);
  TRAILIX x = {};
  x.tHeader.nCount = 2, x.tHeader.u32DateTime = 0x10;
  strcpy(x.tHeader.sName, "TX1");
  x.aTrackPoints[0] = {1, 2}, x.aTrackPoints[1] = {-3, 4};
  ASSERT_EQ(0, T_NAV_u16TrailixAdd(&x));
  // The second Trailix differs in date and count, so the exported record shows which of the two
  // was taken.
  x.tHeader.u32DateTime = 0x11, x.tHeader.nCount = 1;
  ASSERT_EQ(1, T_NAV_u16TrailixAdd(&x));
  const U16 unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
  // Six good words come first, then three to be passed over: route 50, beyond the last index 49, a
  // track of unit 0x0400, and 0x4E00, which is no Trailix word. CHARLIE isn't chosen itself and
  // comes along through G1 and the route.
  g_chosen = {a, b, g1, (U16)(0x8800 | 4), (U16)(0x8000 | unit | 0), 0x4C01, 0x8800 | 50, (U16)(0x8000 | 0x0400 | 3), 0x4E00};

  T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
  EXPECT_EQ("Nav data successfully exported to MMC/SD card.", g_notes.back());
  const Vwr v(ReadBytes(Korvel() + "/DATA.VWR"));
  ASSERT_TRUE(v.slots.count(0));
  EXPECT_EQ(Bytes({0x10, 0x01}), Bytes(v.slots.at(0).begin(), v.slots.at(0).begin() + 2));
  EXPECT_EQ(0xFFFFu, Be16(v.slots.at(0), 8)) << "the root has no parent";
  EXPECT_EQ(0x91u, v.slots.at(2999)[0]) << "the not-shared anchor";
  // Indexes are those of the space: stored Trailix 1 is written as X:0. ALPHA is listed twice
  // because both the root and G2 link it.
  EXPECT_EQ("W:ALPHA W:BRAVO G:G1{G:G2{W:ALPHA } W:CHARLIE } R:RT(ALPHA,CHARLIE) T:0 X:0 ", v.Tree(0))
      << "the temporary point is left out of the route, the loop copied once, malformed and foreign words passed over";
  for (const auto& [slot, body] : v.slots) {
    EXPECT_EQ(slot == 2999 ? 0x80 : 0, body[0] & 0x80) << "slot " << slot << ": a selection is shared but for the anchor";
    // BRAVO went in as a not-shared MOB. It keeps its status on the card but loses the not-shared
    // bit, 0x80.
    if ((body[0] & 0x3F) == 3) {
      EXPECT_EQ("BRAVO", Vwr::Name(body, 16, 12));
    }
    EXPECT_NE("UNCHOSEN", Vwr::Name(body, 16, 12));
  }
  EXPECT_EQ(0x77u, Be32(v.routes.begin()->second, 4));
  const Bytes vt = ReadBytes(Korvel() + "/000.VT");
  ASSERT_EQ(131080u, vt.size()) << "the track's body from flash";
  EXPECT_EQ(20u, Be16(vt, 8));
  const Bytes vit = ReadBytes(Korvel() + "/DATA.VIT");
  ASSERT_EQ(3080u, vit.size()) << "only the chosen Trailix";
  EXPECT_EQ(0u, Be16(vit, 4)) << "its index in the space";
  EXPECT_EQ(1u, Be32(vit, 8)) << "the body of stored Trailix 1";
  EXPECT_EQ(0x11u, Be32(vit, 12));
  EXPECT_EQ(1, g_browse);

  // and the card brings them into a new unit
  FreshUnit();
  // The three waypoints are ALPHA, BRAVO and CHARLIE, and the two groups G1 and G2; the root isn't
  // counted.
  EXPECT_EQ("Loaded 1 tracks, 3 waypoints, 1 routes, 2 groups and 1 trailixs", Import());
}

// A valid selection with no card: the note reports the failure, yet the space is freed and the
// browse state restored as after a success.
TEST_F(SelectedExport, Failures)
{
  MakeRoot();
  g_chosen = {Waypoint(4, "ONE")};
  DD_SD_vUmount(0);
  SetCardPresent(false);
  T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
  EXPECT_EQ("Export to MMC/SD card failed.", g_notes.back());
  EXPECT_FALSE(Csne());
  EXPECT_EQ(nullptr, T_NAV_nGetSelectNavDataSpace());
  EXPECT_EQ(1, g_browse);
}

}  // namespace
