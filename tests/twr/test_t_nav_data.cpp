// Compiled alone: its helpers have the names of another test file's of this folder.
// Card export and import of the navigation data and the record stream: the card images read
// back byte by byte, round trips into a new unit, hostile cards and streams, export failures.
#include <stdio.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <memory>
#include <set>

#include "h_memory.h"
#include "h_safefile.h"
#include "canvas.h"
#include "g_color.h"
#include "g_truetype.h"
#include "nav_data_fixture.h"
#include "small_medium.h"
#include "source_path.h"
#include "t_nav_group_data.h"
#include "t_nav_twr_list.h"
#include "t_messagebox.h"
#include "u_keyboard.h"
#include "version.h"

using namespace nav_data_test;

namespace {

std::unique_ptr<TRACK> MakeTrack(int points, S32 x0 = 5000)
{
  auto t = std::make_unique<TRACK>();
  memset(t.get(), 0, sizeof(TRACK));
  U_NAV_vClearTrack(&t->tHeader);
  for (int i = 0; i < points; i++) U_NAV_vAddTrackPoint(t.get(), POINT{x0 + 10 * i, 7000 - 3 * i}, (U16)(100 + i), FALSE);
  t->tHeader.u32DateTime = 0x5555;
  return t;
}

// One track, two waypoints (slots 2 and 5) and a route over them, all linked below the root.
void FillStore()
{
  WAYPOINT a = Record(NAV_STATUS_WAYPOINT, FALSE, "ALPHA", {100, 200});
  WAYPOINT b = Record(NAV_STATUS_WAYPOINT, FALSE, "BRAVO", {300, 400});
  *T_NAV_pGetWaypoint(2) = a, *T_NAV_pGetWaypoint(5) = b;
  T_NAV_NVRAM_vSaveWaypoint(&a, 2, TRUE), T_NAV_NVRAM_vSaveWaypoint(&b, 5, TRUE);
  ROUTE r = {};
  r.nCount = 2, r.u32DateTime = 0x77, r.anWaypoint[0] = 2, r.anWaypoint[1] = 5;
  strcpy(r.sName, "ROUTE A");
  T_NAV_vRouteStore(0, &r, TRUE);
  auto t = MakeTrack(40);
  ASSERT_EQ(0, T_NAV_nAddTrack(t.get(), 0x5555, "TRK", TRUE));
  MakeRoot({2, 5, 0x8800, (U16)(0x8000 | T_NAV_GROUP_DATA_u16Getu7UnitID())});
  T_NAV_TWR_vHashWaypoints();
}

class CardExport : public CardData {};

TEST_F(CardExport, RootOnlyImage)
{
  MakeRoot();
  H_DATABASE_bUpdateEverythingBoolean(FCC("CSNE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  const Bytes vwr = ReadBytes(Korvel() + "/DATA.VWR");
  ASSERT_EQ(108u, vwr.size());
  const Bytes head = {0x02, 0x03, 0x00, 0x24, 0x00, 0x00, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                      0x00, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x01, 0x00, 0x00, 0x48, 0x6F, 0x6D, 0x65, 0x00};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), vwr.begin()));
  Bytes body1 = {0x02, 0x03, 0x00, 0x24, 0x00, 0x01, 0x00, 0x00, 0x11, 0x00, 0xCF, 0xFF};
  body1.resize(36, 0xFF);
  Bytes anchor = {0x02, 0x03, 0x00, 0x24, 0x0B, 0xB7, 0x00, 0x00, 0x91, 0x00, 0xFF, 0xFF};
  anchor.resize(36, 0xFF);
  EXPECT_EQ(body1, Bytes(vwr.begin() + 36, vwr.begin() + 72));
  EXPECT_EQ(anchor, Bytes(vwr.begin() + 72, vwr.end()));
  EXPECT_TRUE(Exists(Korvel() + "/DATA.VIT"));
  EXPECT_EQ(0u, ReadBytes(Korvel() + "/DATA.VIT").size());
  EXPECT_EQ((std::vector<std::string>{"DATA.VIT", "DATA.VWR"}), Names(Korvel())) << "no track file, no file left half-written";
  ASSERT_FALSE(g_notes.empty());
  EXPECT_EQ("Nav data successfully exported to MMC/SD card.", g_notes.back());
  EXPECT_FALSE(Csne());
}

TEST_F(CardExport, WaypointRouteTrackAndTrailixRecords)
{
  WithoutTree();  // bare tables: the records alone
  WAYPOINT w = {};
  w.u8Status = NAV_STATUS_WAYPOINT, w.u8Icon = 3, w.u16Depth = 1234, w.u32DateTime = 0x01020304;
  w.pt = {1000000, -2};
  strcpy(w.sName, "WP001");
  *T_NAV_pGetWaypoint(2) = w;
  WAYPOINT temp = w;
  temp.u8Status = NAV_STATUS_TEMPORARY;
  *T_NAV_pGetWaypoint(3) = temp;
  ROUTE r = {};
  r.nCount = 3, r.bRtNotShared = 1, r.u32DateTime = 9, r.anWaypoint[0] = 2, r.anWaypoint[1] = 5, r.anWaypoint[2] = 7;
  T_NAV_vRouteStore(49, &r, TRUE);
  auto t = MakeTrack(30);
  ASSERT_EQ(0, T_NAV_nAddTrack(t.get(), 0x5555, "TRK", TRUE));
  TRAILIX x = {};
  x.tHeader.nCount = 2, x.tHeader.u32DateTime = 0x10, x.tHeader.u32ClosestTP = 7, x.tHeader.u64UID = 0x1122334455667788ull;
  x.aTrackPoints[0] = {1, 2}, x.aTrackPoints[1] = {-3, 4};
  ASSERT_EQ(0, T_NAV_u16TrailixAdd(&x));
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();

  const Bytes vwr = ReadBytes(Korvel() + "/DATA.VWR");
  ASSERT_EQ(36u + 136u, vwr.size()) << "the temporary waypoint stays out";
  const Bytes wp = {0x02, 0x03, 0x00, 0x24, 0x00, 0x02, 0x00, 0x00, 0x01, 0x03, 0x04, 0xD2, 0x01, 0x02, 0x03, 0x04, 0x00,
                    0x0F, 0x42, 0x40, 0xFF, 0xFF, 0xFF, 0xFE, 0x57, 0x50, 0x30, 0x30, 0x31, 0x00};
  EXPECT_TRUE(std::equal(wp.begin(), wp.end(), vwr.begin()));
  const Bytes rt = {0x03, 0x03, 0x00, 0x88, 0x00, 0x31, 0x00, 0x00, 0x80, 0x00, 0x00, 0x03};
  EXPECT_TRUE(std::equal(rt.begin(), rt.end(), vwr.begin() + 36));
  EXPECT_EQ(7u, Be16(vwr, 36 + 8 + 28 + 4)) << "route points big-endian";

  const Bytes vt = ReadBytes(Korvel() + "/000.VT");
  ASSERT_EQ(131080u, vt.size());
  EXPECT_EQ(1u, vt[0]);
  EXPECT_EQ(3u, vt[1]);
  EXPECT_EQ(0u, Be16(vt, 2));
  EXPECT_EQ(t->tHeader.u16Count, Be16(vt, 8));
  EXPECT_EQ((U32)t->tHeader.ptFirst.x, Be32(vt, 8 + 8));
  EXPECT_EQ((U32)(U16)t->aDeltas[1].s16Dx, Be16(vt, 8 + 60 + 6));

  const Bytes vit = ReadBytes(Korvel() + "/DATA.VIT");
  ASSERT_EQ(3080u, vit.size());
  EXPECT_EQ(4u, vit[0]);
  EXPECT_EQ(1u, vit[1]);
  EXPECT_EQ(3080u, Be16(vit, 2));
  EXPECT_EQ(2u, Be32(vit, 8));
  EXPECT_EQ(0x11223344u, Be32(vit, 8 + 64)) << "the UID as one big-endian 64-bit value";
  EXPECT_EQ(0u, Be32(vit, 8 + 80)) << "the closest point is not exported";
  EXPECT_EQ((U32)-3, Be32(vit, 8 + 256 + 8));
}

TEST_F(CardExport, FailuresLeaveThePreviousExport)
{
  MakeRoot();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  const Bytes before = ReadBytes(Korvel() + "/DATA.VWR");
  ASSERT_EQ(108u, before.size());
  Fill(2, 4, FALSE);

  // a file that cannot be made: a directory where the new "DATA.VIT" goes
  Shell("mkdir -p " + Korvel() + "/DATA.VIT~");
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  EXPECT_EQ("Export to MMC/SD card failed.", g_notes.back());
  EXPECT_EQ(before, ReadBytes(Korvel() + "/DATA.VWR"));
  EXPECT_FALSE(Exists(Korvel() + "/DATA.VWR~"));
  Shell("rmdir " + Korvel() + "/DATA.VIT~");

  // a card without room for the new files
  WriteBytes(CardDir() + "/.capacity", Bytes{'1', '0', '0', ' ', '0', '\n'});
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  EXPECT_EQ("Export to MMC/SD card failed.", g_notes.back());
  EXPECT_EQ(before, ReadBytes(Korvel() + "/DATA.VWR"));
  unlink((CardDir() + "/.capacity").c_str());

  // a write-protected card
  DD_SD_vUmount(0);
  InsertCard(true);
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  EXPECT_EQ("Export to MMC/SD card failed.", g_notes.back());
  EXPECT_EQ(before, ReadBytes(Korvel() + "/DATA.VWR"));
  EXPECT_FALSE(Csne());

  // a selection on the write-protected card
  T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
  EXPECT_EQ("Export to MMC/SD card failed.", g_notes.back());
  EXPECT_FALSE(Csne());

  // no card
  DD_SD_vUmount(0);
  SetCardPresent(false);
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  EXPECT_EQ("Export to MMC/SD card failed.", g_notes.back());
}

class CardImport : public CardData {};

TEST_F(CardImport, RoundTripIntoANewUnitAndAgain)
{
  FillStore();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  FreshUnit();
  EXPECT_EQ("Loaded 1 tracks, 2 waypoints and 1 routes.", Import());
  S32 count = 0;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) count += T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_WAYPOINT;
  EXPECT_EQ(2, count);
  const ROUTE* r = T_NAV_pGetRoute(0);
  ASSERT_EQ(2u, r->nCount);
  EXPECT_STREQ("ALPHA", T_NAV_pGetWaypoint(r->anWaypoint[0])->sName);
  EXPECT_STREQ("BRAVO", T_NAV_pGetWaypoint(r->anWaypoint[1])->sName);
  EXPECT_EQ(40, T_NAV_pGetTrackHeader(0)->u16Count);
  EXPECT_TRUE(FlashHas("tracks", 0));
  EXPECT_EQ("No new nav data found.", Import());
  count = 0;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) count += T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_WAYPOINT;
  EXPECT_EQ(2, count) << "nothing copied twice";
}

// The offer after a mount, drawn as the message-box layer draws its head box: none while a
// remount is pending ('CBMI' set).
TEST_F(CardImport, NoOfferWhileARemountIsPending)
{
  ASSERT_TRUE(G_TRUETYPE_bInit());
  COLOR_vResetTable();
  Canvas page(SCREEN_WIDTH, SCREEN_HEIGHT);
  auto offered = [&] {
    G_BMP_vSet(page.bmp, 0);
    T_MESSAGEBOX_vDrawMessageBoxLayer(page.bmp, nullptr);
    return !page.changed().empty();
  };
  ASSERT_FALSE(offered());
  SetU32(FCC("CBMI"), 1);
  T_NAV_DATA_vImportFromMMC(0);
  EXPECT_FALSE(offered());
  SetU32(FCC("CBMI"), 0);
  T_NAV_DATA_vImportFromMMC(0);
  EXPECT_TRUE(offered());
  T_MESSAGEBOX_vRemoveAllMatching("Upload Nav Data from SD card?");
  EXPECT_FALSE(offered());
}

TEST_F(CardImport, UngroupedCardAndNotes)
{
  Shell("mkdir -p " + Korvel());
  WriteBytes(Korvel() + "/DATA.VWR", Cat({SlotRecord(4, 1, "ONE"), SlotRecord(9, 3, "MOB"), RouteRecord(3, {4, 9})}));
  EXPECT_EQ("Loaded 0 tracks, 2 waypoints and 1 routes.", Import());
  EXPECT_EQ("No new nav data found.", Import());

  // only tracks
  FillStore();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  unlink((Korvel() + "/DATA.VWR").c_str());
  FreshUnit();
  EXPECT_EQ("Loaded 1 tracks.", Import());

  // a card track without a name takes the store's default name and is linked like any other
  FreshUnit();
  Bytes vt = ReadBytes(Korvel() + "/000.VT");
  std::fill(vt.begin() + 8 + 40, vt.begin() + 8 + 60, 0);
  WriteBytes(Korvel() + "/000.VT", vt);
  EXPECT_EQ("Loaded 1 tracks.", Import());
  EXPECT_STREQ("01", T_NAV_pGetTrackHeader(0)->sName);
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
  EXPECT_NE(0, T_NAV_pGetTrackHeader(0)->u16Count) << "kept by the collection";

  // links refused: the items stay, the note says memory ran out
  FreshUnit();
  WriteBytes(Korvel() + "/DATA.VWR", SlotRecord(4, 1, "ONE"));
  unlink((Korvel() + "/000.VT").c_str());
  g_linksFail = true;
  EXPECT_EQ("No new nav data found. Not enough memory to load all nav data.", Import());

  // refused because the group holds the item already: no failure
  FreshUnit();
  NAV_DATA_GROUP_CALLS groups = {};
  groups.pfnAddLink = AddLink;
  groups.pfnGroupHolds = [](U16, U16) -> BOOLEAN { return TRUE; };
  T_NAV_DATA_vRegisterGroupCalls(&groups);
  EXPECT_EQ("No new nav data found.", Import());
}

// Card group records in the card's form: a header (name, first body) and a body (next body,
// link words).
Bytes GroupRecord(U16 index, const char* name, U16 firstBody, U16 parent = 0xFFFF)
{
  Bytes r = SlotRecord(index, NAV_STATUS_GROUP_HEADER, "");
  std::fill(r.begin() + 10, r.end(), 0);
  PutBe16(r, 16, parent), PutBe16(r, 20, firstBody);
  strncpy((char*)&r[24], name, 12);
  return r;
}
Bytes BodyRecord(U16 index, U16 next, std::vector<U16> links)
{
  Bytes r = SlotRecord(index, NAV_STATUS_GROUP_BODY, "");
  r[9] = 0;
  PutBe16(r, 10, next);
  links.resize(12, 0xFFFF);
  for (size_t k = 0; k < 12; k++) PutBe16(r, 12 + 2 * k, links[k]);
  return r;
}

// Card groups that link each other, or one group twice, are each merged once: the import ends
// (it once recursed without end, on a card of 144 bytes found in the field) and adds each
// waypoint once and each group once.
TEST_F(CardImport, GroupsLinkedInALoopAreMergedOnce)
{
  const Bytes loop = ReadBytes(source_path::Source("tests/fixtures/card_group_loop/KORVEL/DATA.VWR"));
  ASSERT_EQ(144u, loop.size());
  struct Case {
    const char* what;
    Bytes vwr;
    const char* note;
    int groups;  // headers of the unit afterwards, its root included
  } cases[] = {
      {"the root's body links the root twice (the card found)", loop, "Loaded 0 tracks, 2 waypoints and 0 routes.", 1},
      {"a group links its parent, itself and a waypoint; the root links it twice",
       Cat({GroupRecord(0, "Home", 0xC001), BodyRecord(1, 0xCFFF, {0xC002, 0xC002}), GroupRecord(2, "LAKE", 0xC003, 0),
            BodyRecord(3, 0xCFFF, {0xC000, 0xC002, 4}), SlotRecord(4, 1, "ONE")}),
       "Loaded 0 tracks, 1 waypoints 0 routes and 1 groups.", 2},
      {"two groups link each other",
       Cat({GroupRecord(0, "Home", 0xC001), BodyRecord(1, 0xCFFF, {0xC002}), GroupRecord(2, "A", 0xC003, 0),
            BodyRecord(3, 0xCFFF, {0xC004, 6}), GroupRecord(4, "B", 0xC005, 2), BodyRecord(5, 0xCFFF, {0xC002, 7}),
            SlotRecord(6, 1, "SIX"), SlotRecord(7, 1, "SEVEN")}),
       "Loaded 0 tracks, 2 waypoints 0 routes and 2 groups.", 3},
  };
  for (const Case& c : cases) {
    FreshUnit();
    Shell("rm -rf " + Korvel() + " && mkdir -p " + Korvel());
    WriteBytes(Korvel() + "/DATA.VWR", c.vwr);
    EXPECT_EQ(c.note, Import()) << c.what;
    int groups = 0;
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) groups += T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_GROUP_HEADER;
    EXPECT_EQ(c.groups, groups) << c.what;
    EXPECT_EQ("No new nav data found.", Import()) << c.what << ": again";
  }
}

// A "KORVEL" that is a link off the card (absolute, or up and out of it) is neither read nor
// written: its waypoints are not imported and an export writes nothing there.
TEST_F(CardImport, AKorvelDirectoryLinkedOffTheCardIsNeitherReadNorWritten)
{
  char tmpl[] = "/tmp/ornax-twr-out-XXXXXX";
  const std::string outside = mkdtemp(tmpl);
  const Bytes vwr = Cat({SlotRecord(4, 1, "OFF1"), SlotRecord(5, 1, "OFF2")});
  for (const std::string& target : {outside, "../../../../../../../../../../../../../../../.." + outside}) {
    FreshUnit();
    Shell("rm -rf " + Korvel() + " " + outside + " && mkdir -p " + outside);
    WriteBytes(outside + "/DATA.VWR", vwr);
    ASSERT_EQ(0, symlink(target.c_str(), Korvel().c_str()));
    EXPECT_EQ("No new nav data found.", Import()) << target;
    EXPECT_EQ(0, T_NAV_TWR_nGetWaypointCount()) << target;
    FillStore();
    T_NAV_DATA_vExportAllTracksWaypointsRoutes();
    EXPECT_EQ(Names(outside), std::vector<std::string>{"DATA.VWR"}) << target;
    EXPECT_EQ(vwr, ReadBytes(outside + "/DATA.VWR")) << target;
    unlink(Korvel().c_str());
  }
  Shell("rm -rf " + outside);
}

TEST_F(CardImport, FullStore)
{
  Fill(0, NAV_WAYPOINTS_PER_TABLE - 1, FALSE);
  T_NAV_TWR_vStatisticWaypointStore(TRUE);
  Shell("mkdir -p " + Korvel());
  WriteBytes(Korvel() + "/DATA.VWR", Cat({SlotRecord(4, 1, "ONE"), SlotRecord(5, 1, "TWO")}));
  EXPECT_EQ("No new nav data found. Not enough memory to load all nav data.", Import());
  EXPECT_STREQ("SPOT", T_NAV_pGetWaypoint(4)->sName) << "nothing of the unit lost";
}

// A card of n waypoints (slots 1 to n, no groups), each its own name and place.
Bytes ManyWaypoints(int n, int card)
{
  Bytes all;
  for (int i = 0; i < n; i++) {
    char name[24];
    snprintf(name, sizeof name, "C%dW%03d", card % 10, i % 1000);
    const Bytes r = SlotRecord((U16)(i + 1), NAV_STATUS_WAYPOINT, name, 1000 + card * 100000 + 10 * i, 2000 + i);
    all.insert(all.end(), r.begin(), r.end());
  }
  return all;
}

// The store read back from flash and collected, as the next start does: its waypoints.
S32 WaypointsAfterARestart()
{
  T_NAV_vInitTracksWaypointsRoutes();
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection((U16)T_NAV_GROUP_DATA_nGetRootGroup());
  return T_NAV_TWR_nGetWaypointCount();
}

// The waypoints a note says were loaded, -1 for another note.
int LoadedWaypoints(const std::string& note)
{
  int n = -1;
  return sscanf(note.c_str(), "Loaded 0 tracks, %d waypoints and 0 routes.", &n) == 1 ? n : -1;
}

// An import onto a flash that fills stores what fits whole, each waypoint with the group link
// that holds it, and keeps room for the settings; the note says not everything was loaded, and
// the next start finds the old waypoints and the new ones counted. With no room left an import
// adds nothing. (A host root of 6 MB with 2 MB free once kept 68 of 2,746 waypoints: the rest
// were written without the group bodies linking them, and the start-up collected them.)
TEST_F(CardImport, AFillingFlashStoresWhatFitsWhole)
{
  SmallMedium flash(DataDir(), 1536);
  if (!flash.ok) GTEST_SKIP() << "no mount namespace of our own here";
  T_NAV_NVRAM_vInit();
  T_NAV_vInitTracksWaypointsRoutes();
  Shell("mkdir -p " + Korvel());
  WriteBytes(Korvel() + "/DATA.VWR", ManyWaypoints(20, 0));
  ASSERT_EQ("Loaded 0 tracks, 20 waypoints and 0 routes.", Import());
  ASSERT_EQ(20, WaypointsAfterARestart());
  WriteBytes(Korvel() + "/DATA.VWR", ManyWaypoints(500, 1));
  const std::string note = Import();
  const int loaded = LoadedWaypoints(note.substr(0, note.find('.') + 1));
  EXPECT_GT(loaded, 0) << note;
  EXPECT_LT(loaded, 500) << note;
  EXPECT_NE(note.find(" Not enough memory to load all nav data."), std::string::npos) << note;
  EXPECT_EQ(20 + loaded, T_NAV_TWR_nGetWaypointCount());
  struct statvfs v;
  ASSERT_EQ(0, statvfs(DataDir().c_str(), &v));
  EXPECT_GE((U64)v.f_bavail * v.f_frsize, 1000u * 1024) << "room for the settings";
  S32 stored = 20 + loaded;
  EXPECT_EQ(stored, WaypointsAfterARestart()) << "every waypoint stored is linked and kept";
  for (int card = 2; card < 5; card++) {  // more cards: what little room is left, then none
    WriteBytes(Korvel() + "/DATA.VWR", ManyWaypoints(500, card));
    const std::string more = Import();
    const int added = more.rfind("No new nav data found.", 0) == 0 ? 0 : LoadedWaypoints(more.substr(0, more.find('.') + 1));
    EXPECT_GE(added, 0) << more;
    EXPECT_LT(added, 5) << more;
    EXPECT_NE(more.find(" Not enough memory to load all nav data."), std::string::npos) << more;
    stored += added;
    EXPECT_EQ(stored, WaypointsAfterARestart()) << more;
  }
}

// The flash fills although the import found room (here the waypoint files lie on a medium of
// their own): the store keeps its files as they were, the import reads the store back from them
// and says nothing was loaded.
TEST_F(CardImport, AFlashThatFillsAnywayKeepsTheStoreItHad)
{
  Shell("mkdir -p " + Korvel());
  WriteBytes(Korvel() + "/DATA.VWR", ManyWaypoints(5, 0));
  ASSERT_EQ("Loaded 0 tracks, 5 waypoints and 0 routes.", Import());
  const std::map<std::string, Bytes> before = [] {
    std::map<std::string, Bytes> files;
    for (const std::string& n : Names(DataDir() + "/wpts")) files[n] = ReadBytes(DataDir() + "/wpts/" + n);
    return files;
  }();
  SmallMedium wpts(DataDir() + "/wpts", 64);
  if (!wpts.ok) GTEST_SKIP() << "no mount namespace of our own here";
  for (const auto& [name, bytes] : before) WriteBytes(DataDir() + "/wpts/" + name, bytes);
  WriteBytes(Korvel() + "/DATA.VWR", ManyWaypoints(100, 1));
  EXPECT_EQ("No new nav data found. Not enough memory to load all nav data.", Import());
  EXPECT_EQ(5, T_NAV_TWR_nGetWaypointCount()) << "the store as its files hold it";
  std::map<std::string, Bytes> after;
  for (const std::string& n : Names(DataDir() + "/wpts")) after[n] = ReadBytes(DataDir() + "/wpts/" + n);
  EXPECT_TRUE(before == after) << after.size() << " files, " << before.size() << " before";
  EXPECT_EQ(5, WaypointsAfterARestart());
}

TEST_F(CardImport, NoDirectory)
{
  EXPECT_EQ("No new nav data found.", Import());
}

// Hostile cards: the records before the bad one are imported, nothing of the unit is lost.
TEST_F(CardImport, HostileCards)
{
  WAYPOINT own = Record(NAV_STATUS_WAYPOINT, FALSE, "OWN", {1, 1});
  *T_NAV_pGetWaypoint(7) = own;
  T_NAV_NVRAM_vSaveWaypoint(&own, 7, TRUE);
  T_NAV_TWR_vHashWaypoints();
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetRootGroup(), 7));  // the collection keeps it
  Bytes cut = SlotRecord(5, 1, "CUT");
  cut.resize(20);
  Bytes badVersion = SlotRecord(5, 1, "V9");
  badVersion[1] = 9;
  struct Case {
    const char* what;
    Bytes vwr;
    int waypoints;  // of the card, imported
  } cases[] = {
      {"slot 3000", Cat({SlotRecord(1, 1, "A"), SlotRecord(3000, 1, "B"), SlotRecord(2, 1, "C")}), 1},
      {"slot 65535", Cat({SlotRecord(1, 1, "A"), SlotRecord(65535, 1, "B")}), 1},
      {"route 60", Cat({SlotRecord(1, 1, "A"), RouteRecord(60, {1}), SlotRecord(2, 1, "C")}), 1},
      {"falling indexes, one slot twice", Cat({SlotRecord(9, 1, "A"), SlotRecord(4, 1, "B"), SlotRecord(4, 1, "C")}), 3},
      {"cut last record", Cat({SlotRecord(1, 1, "A"), cut}), 1},
      {"version 9", Cat({SlotRecord(1, 1, "A"), badVersion}), 1},
      {"route of unmapped points without time", Cat({SlotRecord(1, 1, "A"), RouteRecord(2, {1, 77}, 0)}), 1},
  };
  for (const Case& c : cases) {
    Shell("rm -rf " + Korvel() + " && mkdir -p " + Korvel());
    WriteBytes(Korvel() + "/DATA.VWR", c.vwr);
    Import();
    int n = 0;
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) n += T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_WAYPOINT;
    EXPECT_EQ(c.waypoints + 1, n) << c.what;
    EXPECT_STREQ("OWN", T_NAV_pGetWaypoint(7)->sName) << c.what;
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++)
      if (s != 7 && T_NAV_pGetWaypoint(s)->u8Status == NAV_STATUS_WAYPOINT) T_NAV_bDeleteWaypoint(s, TRUE);
  }
}

TEST_F(CardImport, HostileTrackFiles)
{
  FillStore();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  const Bytes vt = ReadBytes(Korvel() + "/000.VT");
  unlink((Korvel() + "/DATA.VWR").c_str());
  Bytes shortVt(vt.begin(), vt.end() - 6);
  WriteBytes(Korvel() + "/000.VT", shortVt);
  Shell("mkdir -p " + Korvel() + "/X.VT && ln -s 000.VT " + Korvel() + "/Y.VT && ln -s /etc/passwd " + Korvel() + "/Z.VWR");
  // a huge, sparse "DATA.VWR": zeros are no record
  Shell("truncate -s 4G " + Korvel() + "/DATA.VWR");
  FreshUnit();
  EXPECT_EQ("No new nav data found.", Import());
  EXPECT_EQ(0, T_NAV_pGetTrackHeader(0)->u16Count);
  WriteBytes(Korvel() + "/000.VT", vt);
  EXPECT_EQ("Loaded 1 tracks.", Import()) << "the whole file is read; the symlink and the directory are not";
}

// A 1,999-delta track of version 2 arrives as version 3 in ring order with depth 0.
TEST_F(CardImport, OldTrackConverted)
{
  Bytes r(8 + 8040, 0);
  r[0] = 1, r[1] = 2, PutBe16(r, 2, 0);
  const size_t b = 8;
  PutBe16(r, b + 0, 3), PutBe16(r, b + 2, 1998), PutBe32(r, b + 4, 0x99);
  PutBe32(r, b + 8, 1000), PutBe32(r, b + 12, 2000);
  const S16 d[3][2] = {{10, -5}, {20, 30}, {-100, 1}};
  const size_t at[3] = {1998, 0, 1};  // the ring from its first delta
  // the writer converts the array entries below the count, the others stay in unit order
  for (int k = 0; k < 3; k++) {
    const size_t e = b + 24 + 4 * at[k];
    if (at[k] < 3) PutBe16(r, e, (U16)d[k][0]), PutBe16(r, e + 2, (U16)d[k][1]);
    else r[e] = (U8)d[k][0], r[e + 1] = (U8)(d[k][0] >> 8), r[e + 2] = (U8)d[k][1], r[e + 3] = (U8)(d[k][1] >> 8);
  }
  memcpy(&r[b + 8020], "OLD", 4);
  Shell("mkdir -p " + Korvel());
  WriteBytes(Korvel() + "/001.VT", r);
  EXPECT_EQ("Loaded 1 tracks.", Import());
  TRACK* t = T_NAV_NVRAM_pLoadTrack(0);
  EXPECT_EQ(3, t->tHeader.u16Count);
  EXPECT_EQ(0, t->tHeader.u16FirstDelta);
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(d[k][0], t->aDeltas[k].s16Dx);
    EXPECT_EQ(d[k][1], t->aDeltas[k].s16Dy);
    EXPECT_EQ(0, t->aDeltas[k].u16Depth);
  }
  EXPECT_EQ(930, t->tHeader.ptLowerLeft.x);
  EXPECT_EQ(1995, t->tHeader.ptLowerLeft.y);
  EXPECT_EQ(1030, t->tHeader.ptUpperRight.x);
  EXPECT_EQ(2026, t->tHeader.ptUpperRight.y);
  EXPECT_STREQ("OLD", t->tHeader.sName);
  T_NAV_NVRAM_vReleaseTrack();
}

TEST_F(CardImport, OldWaypointIconAndRoute)
{
  Bytes ax = SlotRecord(1, 1, "AX12", 1, 1, 2), other = SlotRecord(2, 1, "BX12", 2, 2, 2);
  ax[9] = other[9] = BAD_ICE_HOLE_ICON;
  Bytes v1(8 + 68, 0);
  v1[0] = 3, v1[1] = 1, PutBe16(v1, 2, 76), PutBe16(v1, 4, 0);
  PutBe32(v1, 8, 2), PutBe32(v1, 12, 0x44), PutBe16(v1, 16, 1), PutBe16(v1, 18, 2);
  memcpy(&v1[8 + 48], "OLDRT", 6);
  Shell("mkdir -p " + Korvel());
  WriteBytes(Korvel() + "/DATA.VWR", Cat({ax, other, v1}));
  EXPECT_EQ("Loaded 0 tracks, 2 waypoints and 1 routes.", Import());
  bool sawAx = false, sawOther = false;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(s);
    if (!strcmp(w->sName, "AX12")) {
      sawAx = true;
      EXPECT_EQ(CORVIO_ANCHORIX_ICON, w->u8Icon);
    }
    if (!strcmp(w->sName, "BX12")) {
      sawOther = true;
      EXPECT_EQ(BAD_ICE_HOLE_ICON, w->u8Icon);
    }
  }
  EXPECT_TRUE(sawAx && sawOther);
  EXPECT_STREQ("OLDRT", T_NAV_pGetRoute(0)->sName);
  EXPECT_EQ(2u, T_NAV_pGetRoute(0)->nCount);
}

// While the card is read and merged the navigation mailbox holds every key first, and gives
// them back at the end; the loading dots run one, two, three and round.
TEST_F(CardImport, KeysAreTakenForTheImport)
{
  H_DATABASE_bUpdateEverythingU32(FCC("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  FillStore();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  Import();
  std::vector<std::string> mail;
  while (GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)L_MBOX_Receive(M_KEYB)) {
    if (g->Cmd == CMD_ID_REGISTER_FOR_KEYS) {
      const MSG_REGISTER_FOR_KEYS* r = (const MSG_REGISTER_FOR_KEYS*)g;
      EXPECT_EQ(M_NAV, r->mailbox);
      EXPECT_EQ(REGISTER_SYSTEM_STATUS, r->usage);
      EXPECT_EQ(KEY_CHANGE, r->state);
      mail.push_back("take " + std::to_string(r->keys) + (r->repeat ? " repeat" : "") + " mode " + std::to_string(r->cursor_mode));
    } else if (g->Cmd == CMD_ID_UNREGISTER_FOR_KEYS) {
      EXPECT_EQ(M_NAV, ((const MSG_UNREGISTER_FOR_KEYS*)g)->mailbox);
      mail.push_back("give " + std::to_string(((const MSG_UNREGISTER_FOR_KEYS*)g)->keys));
    }
    H_MEMORY_vDumpMail(&g->msghdr);
  }
  H_DATABASE_vDeleteEntry(FCC("TKBD"));
  EXPECT_EQ((std::vector<std::string>{"take 131055 mode 3", "take 16 repeat mode 1", "give 131070"}), mail);
  EXPECT_FALSE(T_NAV_DATA_vGetMMCLoading());
  EXPECT_EQ(MMC_STRING_INITIAL, T_NAV_DATA_vDisplayMMCLoading()) << "no import: no dots";
}

class RecordStream : public CardData {
 protected:
  static Bytes StreamOut()
  {
    Bytes all;
    U8 piece[1024];
    T_NAV_DATA_vFillBufferInit();
    while (U32 n = T_NAV_DATA_u32FillBufferSegment(piece, nullptr)) {
      EXPECT_LE(n, 1024u);
      all.insert(all.end(), piece, piece + n);
    }
    return all;
  }
  // Streams the bytes in, the first piece of `first` bytes, then pieces of 1,024.
  static void StreamIn(const Bytes& all, size_t first)
  {
    T_NAV_DATA_vSaveBufferInit();
    size_t at = 0;
    while (at < all.size()) {
      const size_t n = std::min(at == 0 && first ? first : (size_t)1024, all.size() - at);
      U8 piece[1024] = {};
      memcpy(piece, &all[at], n);
      T_NAV_DATA_vSaveBufferSegment((U32)n, piece, nullptr);
      at += n;
    }
    T_NAV_DATA_vSaveBufferFree();
  }
  // The store's waypoint slots, routes and track headers as bytes.
  static Bytes Tables()
  {
    Bytes b;
    auto add = [&](const void* p, size_t n) { b.insert(b.end(), (const U8*)p, (const U8*)p + n); };
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) add(T_NAV_pGetWaypoint(s), sizeof(WAYPOINT));
    for (U32 i = 0; i < NAV_MAX_ROUTES; i++) add(T_NAV_pGetRoute(i), sizeof(ROUTE));
    for (U32 i = 0; i < NAV_MAX_TRACKS; i++) add(T_NAV_pGetTrackHeader(i), sizeof(TRACK_HEADER));
    return b;
  }
  // What the store holds: each used waypoint or group slot, route and track header with its index
  // (a start clears only the status of the slots it frees).
  static Bytes Held()
  {
    Bytes b;
    auto add = [&](U32 i, const void* p, size_t n) {
      b.push_back((U8)i), b.push_back((U8)(i >> 8));
      b.insert(b.end(), (const U8*)p, (const U8*)p + n);
    };
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++)
      if (T_NAV_pGetWaypoint(s)->u8Status != NAV_STATUS_FREE) add(s, T_NAV_pGetWaypoint(s), sizeof(WAYPOINT));
    for (U32 i = 0; i < NAV_MAX_ROUTES; i++)
      if (T_NAV_pGetRoute(i)->nCount || T_NAV_pGetRoute(i)->u32DateTime) add(i, T_NAV_pGetRoute(i), sizeof(ROUTE));
    for (U32 i = 0; i < NAV_MAX_TRACKS; i++)
      if (T_NAV_pGetTrackHeader(i)->u16Count) add(i, T_NAV_pGetTrackHeader(i), sizeof(TRACK_HEADER));
    return b;
  }
  static Bytes Fixture(const std::string& name) { return ReadBytes(source_path::Source("tests/fixtures/twr/" + name)); }
  // The bytes as lrzsz's sx sends a file of fewer than 1,024 bytes: 128-byte blocks, the last
  // filled with 0x1A; whether the stream replaced the store.
  static bool SentBySx(Bytes bytes)
  {
    bytes.resize((bytes.size() + 127) / 128 * 128, 0x1A);
    T_NAV_DATA_vSaveBufferInit();
    for (size_t at = 0; at < bytes.size(); at += 128) T_NAV_DATA_vSaveBufferSegment(128, &bytes[at], nullptr);
    T_NAV_DATA_vSaveBufferFree();
    return T_NAV_DATA_bSaveBufferStored() != FALSE;
  }
  static std::multiset<std::string> WaypointNames()
  {
    std::multiset<std::string> names;
    for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
      const WAYPOINT* w = T_NAV_pGetWaypoint(s);
      if (w->u8Status == NAV_STATUS_WAYPOINT || w->u8Status == NAV_STATUS_MOB) names.insert(std::string(w->sName, strnlen(w->sName, 12)));
    }
    return names;
  }
  static std::map<std::string, Bytes> Flash()
  {
    std::map<std::string, Bytes> files;
    for (const char* dir : {"wpts", "routes", "tracks", "trailixs"})
      for (const std::string& n : Names(DataDir() + "/" + dir)) files[std::string(dir) + "/" + n] = ReadBytes(DataDir() + "/" + dir + "/" + n);
    return files;
  }
};

TEST_F(RecordStream, RoundTripIsByteIdentical)
{
  FillStore();
  TRAILIX x = {};
  x.tHeader.nCount = 1, x.tHeader.u32DateTime = 3;
  strcpy(x.tHeader.sName, "TX");
  ASSERT_EQ(0, T_NAV_u16TrailixAdd(&x));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink((U16)T_NAV_GROUP_DATA_nGetRootGroup(), 0x4C00));
  T_NAV_vInitTracksWaypointsRoutes();
  const auto before = Flash();
  const Bytes all = StreamOut();
  EXPECT_EQ(131080u + 5 * 36 + 136, all.size());
  EXPECT_EQ(1u, all[0]);
  // the record after the track, split after 1 to 7 header bytes of a piece
  for (size_t k = 0; k <= 7; k++) {
    FreshUnit();
    T_NAV_u16TrailixAdd(&x);
    StreamIn(all, k ? 131080 % 1024 + k : 0);
    EXPECT_EQ(before, Flash()) << "split after " << k;
    const Bytes reloaded = Tables();  // the stream's reload took the images it had just written
    T_NAV_vInitTracksWaypointsRoutes();
    EXPECT_EQ(reloaded, Tables()) << "the same as reading the files back";
    EXPECT_EQ(1u, T_NAV_pGetTrailix(0)->tHeader.nCount) << "Trailixs stay";
  }
}

TEST_F(RecordStream, BadStreamsKeepTheStore)
{
  FillStore();
  T_NAV_vInitTracksWaypointsRoutes();
  const auto before = Flash();
  Bytes all = StreamOut();
  Bytes cut(all.begin(), all.end() - 10);
  StreamIn(cut, 0);
  EXPECT_EQ(before, Flash()) << "a stream that ends inside a record changes nothing";
  Bytes junk(3000, 0);
  junk[0] = 9;  // size 0, not a track: the rest of the piece is dropped
  StreamIn(Cat({junk, SlotRecord(11, 1, "NEW")}), 0);
  EXPECT_EQ(before, Flash()) << "no whole record";
  Bytes shortTrack(32, 0);  // an old track whose size claims 32 bytes
  shortTrack[0] = 1, shortTrack[1] = 1, shortTrack[3] = 32, shortTrack[9] = 0xFF;
  StreamIn(shortTrack, 0);
  EXPECT_EQ(before, Flash()) << "a record shorter than its kind is dropped";
  StreamIn(Cat({Bytes(1024, 0), SlotRecord(11, 1, "NEW")}), 1024);
  EXPECT_EQ(before, Flash()) << "a piece that reads as no record refuses the stream it is in";
  StreamIn(SlotRecord(11, 1, "NEW"), 0);
  EXPECT_STREQ("NEW", T_NAV_pGetWaypoint(11)->sName);
  EXPECT_EQ(NAV_STATUS_FREE, T_NAV_pGetWaypoint(2)->u8Status) << "the stream replaced the store's waypoints";
}

// A stream that arrived by a serial transfer ends in a block filled with 0x1A: the padding is
// no record and the store is replaced as for the stream alone. A stream that broke off keeps the
// store whatever it held.
TEST_F(RecordStream, TransferPaddingEndsTheStreamAndAnAbortKeepsTheStore)
{
  FillStore();
  T_NAV_vInitTracksWaypointsRoutes();
  const auto before = Flash();
  const Bytes all = StreamOut();
  Bytes padded = all;
  padded.resize((all.size() + 1023) / 1024 * 1024, 0x1A);
  ASSERT_GT(padded.size(), all.size() + 8);
  FreshUnit();
  StreamIn(padded, 0);
  EXPECT_EQ(before, Flash());

  const Bytes whole = SlotRecord(11, 1, "NEW");  // a whole record, then the line broke
  T_NAV_DATA_vSaveBufferInit();
  T_NAV_DATA_vSaveBufferSegment((U32)whole.size(), whole.data(), nullptr);
  T_NAV_DATA_vSaveBufferAbort();
  EXPECT_EQ(before, Flash());
}

// One record of a stream stored at its index: the slot's file and the table's highest used
// index, a track shown again; an index outside its table stores nothing.
TEST_F(RecordStream, OneRecordStoredAtItsIndex)
{
  WithoutTree();
  U8 slot[NAV_DATA_SLOT_RECORD];
  const NAV_DATA_STRUCTURE_HEADER hs = {NAV_DATA_SLOT, 3, NAV_DATA_SLOT_RECORD, 7, 0};
  T_NAV_DATA_vPutHeader(slot, &hs);
  const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, "SEVEN");
  T_NAV_TWR_vWaypointToImage(&w, slot + NAV_DATA_HEADER);
  T_NAV_vConvertAndSaveItem(slot);
  EXPECT_STREQ("SEVEN", T_NAV_pGetWaypoint(7)->sName);
  EXPECT_TRUE(FlashHas("wpts", 7));
  EXPECT_LE(8, T_NAV_TWR_nGetMaxUsedWaypointIndex(0));

  auto t = MakeTrack(12);
  std::vector<U8> track(NAV_DATA_TRACK_RECORD);
  const NAV_DATA_STRUCTURE_HEADER ht = {NAV_DATA_TRACK, 3, 0, 3, 0};
  T_NAV_DATA_vPutHeader(track.data(), &ht);
  T_NAV_TWR_vTrackToImage(t.get(), track.data() + NAV_DATA_HEADER);
  T_NAV_vSetTrackVisibility(3, FALSE);
  T_NAV_vConvertAndSaveItem(track.data());
  EXPECT_EQ(12, T_NAV_pGetTrackHeader(3)->u16Count);
  EXPECT_TRUE(FlashHas("tracks", 3));
  EXPECT_TRUE(T_NAV_bGetTrackVisibility(3));

  const NAV_DATA_STRUCTURE_HEADER outside = {NAV_DATA_SLOT, 3, NAV_DATA_SLOT_RECORD, 3000, 0};
  T_NAV_DATA_vPutHeader(slot, &outside);
  T_NAV_vConvertAndSaveItem(slot);
  EXPECT_EQ(std::set<std::string>{"7"}, [] {
    std::set<std::string> names;
    for (const std::string& n : Names(DataDir() + "/wpts")) names.insert(n);
    return names;
  }());
}

TEST_F(RecordStream, NoGroupFormClearsHideAndHighIcons)
{
  WAYPOINT w = Record(NAV_STATUS_WAYPOINT);
  w.u8Icon = 31, w.bHide = 1;
  *T_NAV_pGetWaypoint(4) = w;
  MakeRoot();
  T_NAV_DATA_vFillBufferInit();
  Bytes all;
  U8 piece[1024];
  while (U32 n = T_NAV_DATA_u32FillNoGroupBufferSegment(piece, nullptr)) all.insert(all.end(), piece, piece + n);
  ASSERT_EQ(36u, all.size()) << "only waypoints";
  EXPECT_EQ(1u, all[8]) << "hide bit cleared";
  EXPECT_EQ(0u, all[9]) << "icon 0";
}

// The unit's own export of two waypoints cut inside a record (at 140 bytes, four bytes into the
// second waypoint; at 20, inside the root's header), as sx sends it: the 0x1A that fills the last
// block completes the cut record, which is no record; the stream is refused and the store of
// three waypoints stays, files and tables. The same for a grouped 1,500-waypoint export cut so
// into the grouped store. A stream of whole records without the export's closing record (the
// root's not-shared body in slot 2,999) is refused by the tree it names; a stream that has no
// groups has no closing record and is taken.
TEST_F(RecordStream, AStreamCutInsideARecordIsRefusedWhole)
{
  const Bytes three = Fixture("navdata-three-waypoints.dat");
  ASSERT_EQ(216u, three.size());
  FreshUnit();
  ASSERT_TRUE(SentBySx(three));
  ASSERT_EQ((std::multiset<std::string>{"WP001", "WP002", "WP003"}), WaypointNames());
  auto files = Flash();
  Bytes tables = Held();
  for (const char* cut : {"navdata-cut-140.dat", "navdata-cut-20.dat"}) {
    EXPECT_FALSE(SentBySx(Fixture(cut))) << cut;
    EXPECT_TRUE(files == Flash()) << cut;
    EXPECT_TRUE(tables == Held()) << cut;
  }
  EXPECT_FALSE(SentBySx(Bytes(three.begin(), three.end() - 36))) << "no closing record: the root's chain names it";
  EXPECT_TRUE(files == Flash());
  Bytes waypoints;
  for (size_t at = 0; at < three.size(); at += 36)
    if (three[at + 8] == NAV_STATUS_WAYPOINT) waypoints.insert(waypoints.end(), three.begin() + (long)at, three.begin() + (long)at + 36);
  ASSERT_EQ(3u * 36, waypoints.size());
  EXPECT_TRUE(SentBySx(waypoints)) << "no groups, no closing record";
  EXPECT_EQ((std::multiset<std::string>{"WP001", "WP002", "WP003"}), WaypointNames());

  const Bytes grouped = Fixture("navdata-1500-waypoints.bin");
  const std::string store = source_path::Source("tests/fixtures/twr/grouped-store/wpts");
  EmptyFlash();
  for (const std::string& n : Names(store)) WriteBytes(DataDir() + "/wpts/" + n, ReadBytes(store + "/" + n));
  T_NAV_vInitTracksWaypointsRoutes();
  files = Flash(), tables = Held();
  for (size_t cut : {140u, 20u}) {
    EXPECT_FALSE(SentBySx(Bytes(grouped.begin(), grouped.begin() + (long)cut))) << cut;
    EXPECT_TRUE(files == Flash()) << cut;
    EXPECT_TRUE(tables == Held()) << cut;
  }
  EXPECT_EQ((std::multiset<std::string>{"ALPHA", "BRAVO"}), WaypointNames());
}

// A PC's import into the store seed.bin makes (six waypoints, two routes, a 300-point track) of
// the store's own export (v01) with one damage each, the real bytes: taken whole, or refused
// whole with the files and tables as they were; either way the next start loads the store the
// import left. The damages: a waypoint's kind or version flipped or unknown, a track whose count
// exceeds its points, a route naming waypoints the stream does not hold, two records of one
// index, 5,000 waypoints, routes only, a waypoint at index 3,000, a group header whose first body
// names nothing, one more slot holding a waypoint of the route being navigated (status 2), which
// a store never holds.
TEST_F(RecordStream, APcStreamIsTakenWholeOrRefusedWholeAndTheNextStartLoadsWhatItLeft)
{
  const struct {
    const char* file;
    bool taken;
  } cases[] = {
      {"v01_ref.bin", true},
      {"v02_flipbit_kind_slot3.bin", false},
      {"v10_flipbit_body_track_count.bin", false},
      {"v13_kind_unknown_slot3.bin", false},
      {"v14_version_unknown_slot3.bin", false},
      {"v15_route_names_missing_wps.bin", false},
      {"v17_duplicate_slot_index.bin", false},
      {"v18_duplicate_route_index.bin", false},
      {"v20_5000_waypoints.bin", false},
      {"v21_only_routes.bin", false},
      {"v27_slot_index_3000.bin", false},
      {"v31_group_header_firstbody_bad.bin", false},
      {"v32_slot10_status_temporary.bin", false},
  };
  const Bytes seed = Fixture("navdata/seed.bin");
  FreshUnit();
  StreamIn(seed, 0);
  ASSERT_TRUE(T_NAV_DATA_bSaveBufferStored());
  const Bytes seeded = Held();
  StreamIn(StreamOut(), 0);
  EXPECT_TRUE(T_NAV_DATA_bSaveBufferStored());
  EXPECT_TRUE(seeded == Held()) << "this unit's own export changes nothing";
  for (const auto& c : cases) {
    FreshUnit();
    StreamIn(seed, 0);
    ASSERT_TRUE(T_NAV_DATA_bSaveBufferStored());
    ASSERT_EQ(6u, WaypointNames().size());
    const auto files = Flash();
    const Bytes tables = Held();
    StreamIn(Fixture(std::string("navdata/") + c.file), 0);
    EXPECT_EQ(c.taken, T_NAV_DATA_bSaveBufferStored() != FALSE) << c.file;
    const Bytes imported = Held();
    if (!c.taken) {
      EXPECT_TRUE(files == Flash()) << c.file << ": the files as they were";
      EXPECT_TRUE(tables == imported) << c.file << ": the tables as they were";
    }
    T_NAV_vInitTracksWaypointsRoutes();
    EXPECT_TRUE(imported == Held()) << c.file << ": the next start loads what the import left";
    U32 routes = 0, tracks = 0;
    U16 index[NAV_MAX_ROUTES];
    T_NAV_vGetRoutes(&routes, index);
    T_NAV_vGetTracks(&tracks, index);
    EXPECT_EQ(6u, WaypointNames().size()) << c.file;
    EXPECT_EQ(2u, routes) << c.file;
    EXPECT_EQ(1u, tracks) << c.file;
  }
}

// The link words of every group body that name track 0, of any unit.
std::vector<U16> TrackZeroLinks()
{
  std::vector<U16> links;
  for (U32 s = 0; s < NAV_WAYPOINTS_PER_TABLE; s++) {
    const WAYPOINT* w = T_NAV_pGetWaypoint(s);
    if ((w->u8Status & 0x3F) != NAV_STATUS_GROUP_BODY) continue;
    U8 image[NAV_WAYPOINT_IMAGE];
    T_NAV_TWR_vWaypointToImage(w, image);
    for (size_t k = 0; k < 12; k++) {
      const U16 word = (U16)(image[4 + 2 * k] | image[5 + 2 * k] << 8);
      if ((word & 0xC800) == 0x8000 && (word & 0x3F) == 0) links.push_back(word);
    }
  }
  return links;
}

// seed.bin is another unit's export (its track linked by that unit's id, 0x0540): the track it
// carries is stored as this unit's and linked once, by this unit's id, after the import, after
// the import of this unit's own export of it and after the next start.
TEST_F(RecordStream, AnotherUnitsTrackIsLinkedOnceByThisUnitsId)
{
  FreshUnit();
  const U16 own = T_NAV_GROUP_DATA_u16Getu7UnitID();
  if (own == 0x0540) {
    ASSERT_TRUE(T_NAV_GROUP_DATA_bChangeu7UnitID(0x0080));
  }
  const U16 id = T_NAV_GROUP_DATA_u16Getu7UnitID();
  StreamIn(Fixture("navdata/seed.bin"), 0);
  ASSERT_TRUE(T_NAV_DATA_bSaveBufferStored());
  EXPECT_EQ(std::vector<U16>{(U16)(0x8000 | id)}, TrackZeroLinks()) << "after the import";
  StreamIn(StreamOut(), 0);
  ASSERT_TRUE(T_NAV_DATA_bSaveBufferStored());
  EXPECT_EQ(std::vector<U16>{(U16)(0x8000 | id)}, TrackZeroLinks()) << "after its own export";
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_EQ(std::vector<U16>{(U16)(0x8000 | id)}, TrackZeroLinks()) << "after the next start";
  EXPECT_EQ(300, T_NAV_pGetTrackHeader(0)->u16Count);
  if (id != own) T_NAV_GROUP_DATA_bChangeu7UnitID(own);
}

// A stream of waypoints and no group records is given the tree the start builds, the root
// linking them all, or refused whole when it leaves no room for it (as 2,800 to 2,999 waypoints
// leave too few slots for the root's bodies): 3,000 waypoints leave no slot for the root at all
// (nor would the next start find one), and are refused with the store kept too.
TEST_F(RecordStream, AStreamWithoutGroupsIsGivenTheStartsTreeOrRefusedWithoutRoomForIt)
{
  const int WAYPOINTS_WITH_ROOT = 2700;  // and 225 bodies of twelve links
  auto waypoints = [](U16 n) {
    Bytes all;
    for (U16 i = 0; i < n; i++) {
      char name[12];
      snprintf(name, sizeof name, "W%u", (unsigned)i);
      const Bytes r = SlotRecord(i, NAV_STATUS_WAYPOINT, name, 1000 + 10 * i);
      all.insert(all.end(), r.begin(), r.end());
    }
    return all;
  };
  FreshUnit();
  StreamIn(Cat({SlotRecord(5, NAV_STATUS_WAYPOINT, "KEPT")}), 0);
  ASSERT_TRUE(T_NAV_DATA_bSaveBufferStored());
  const auto files = Flash();
  const Bytes tables = Held();
  StreamIn(waypoints(3000), 0);
  EXPECT_FALSE(T_NAV_DATA_bSaveBufferStored());
  EXPECT_TRUE(files == Flash()) << "the files as they were";
  EXPECT_TRUE(tables == Held()) << "the tables as they were";
  EXPECT_EQ(1, T_NAV_TWR_nGetGroupVisibleCount());

  StreamIn(waypoints(WAYPOINTS_WITH_ROOT), 0);
  ASSERT_TRUE(T_NAV_DATA_bSaveBufferStored());
  for (const bool restarted : {false, true}) {
    EXPECT_EQ(WAYPOINTS_WITH_ROOT, T_NAV_TWR_nGetWaypointCount()) << restarted;
    EXPECT_EQ(1, T_NAV_TWR_nGetGroupVisibleCount()) << restarted;
    EXPECT_NE(NAV_LINK_NONE, (U16)T_NAV_GROUP_DATA_nGetRootGroup()) << restarted;
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(0)) << restarted;
    T_NAV_vInitTracksWaypointsRoutes();
  }
}

// A group header or body slot record of the card form.
Bytes GroupRecord(U16 index, U8 status, std::vector<U16> words, const char* name = "")
{
  Bytes r(36, 0);
  r[0] = 2, r[1] = 3, PutBe16(r, 2, 36), PutBe16(r, 4, index);
  r[8] = status;
  if (status == NAV_STATUS_GROUP_HEADER) {  // parent, first body
    PutBe16(r, 16, words.at(0)), PutBe16(r, 20, words.at(1));
    strncpy((char*)&r[24], name, 12);
  } else {  // next body, then the places
    std::fill(r.begin() + 10, r.end(), 0xFF);
    for (size_t k = 0; k < words.size(); k++) PutBe16(r, 10 + 2 * k, words[k]);
  }
  return r;
}

// On the first run after an upgrade to grouped management the start rebuilds the tree of the
// store it loads; a grouped stream imported later in that run (a root linking a group "SUB" and a
// waypoint, "SUB" linking another) keeps its own tree, as in any other run. (The import's settling
// rebuilt it too, and the check then refused every grouped stream.)
TEST_F(RecordStream, AGroupedImportInTheRunOfAnUpgradeKeepsItsTree)
{
  const Bytes stream = Cat({GroupRecord(0, NAV_STATUS_GROUP_HEADER, {0xFFFF, 0xC001}, "Home"),
                            GroupRecord(1, NAV_STATUS_GROUP_BODY, {0xCFFF, 0xC003, 5}),
                            GroupRecord(3, NAV_STATUS_GROUP_HEADER, {0xC000, 0xC004}, "SUB"),
                            GroupRecord(4, NAV_STATUS_GROUP_BODY, {0xFFFF, 6}), GroupRecord(2999, 0x91, {0xFFFF}),
                            SlotRecord(5, NAV_STATUS_WAYPOINT, "ALPHA"), SlotRecord(6, NAV_STATUS_WAYPOINT, "BRAVO", 3000)});
  FreshUnit();
  ASSERT_TRUE(SentBySx(stream));
  const Bytes held = Held();
  ASSERT_EQ(NAV_STATUS_GROUP_HEADER, T_NAV_pGetWaypoint(3)->u8Status);
  H_DATABASE_vDeleteEntry(FCC("SFVR"));
  VERSION_bDetectVersionChange();
  ASSERT_TRUE(VERSION_bIsUpgradingToGroupedWaypointManagement());
  FreshUnit();  // the start: its tree rebuilt
  EXPECT_TRUE(SentBySx(stream));
  EXPECT_TRUE(held == Held()) << "the stream's tree, as in a run without the upgrade";
  EXPECT_STREQ("SUB", T_NAV_pGetWaypoint(3)->sName);
  SetU32(FCC("SFVR"), VERSION_NUMBER), SetU32(FCC("SAGS"), 1), SetU32(FCC("SAGE"), 1);
  VERSION_bDetectVersionChange();
  EXPECT_FALSE(VERSION_bIsUpgradingToGroupedWaypointManagement());
}

// A PC's stream of 1,500 waypoints (the bytes a serial transfer brought, padding and all) into
// a unit holding two: a power cut anywhere in the replacement, its renames above all, leaves the
// old store or the new one whole at the next start, never a mix. A file the stream does not
// replace (one of a kind the scan leaves alone) keeps the waypoints' directory from being
// swapped whole, so its files are renamed one by one.
TEST_F(RecordStream, APowerCutLeavesTheOldStoreOrTheNewOneWhole)
{
  const Bytes stream = ReadBytes(source_path::Source("tests/fixtures/twr/navdata-1500-waypoints.bin"));
  ASSERT_EQ(59392u, stream.size());
  auto setup = [] {
    FreshUnit();
    for (const auto& [slot, name] : {std::pair{5u, "ALPHA"}, std::pair{6u, "BRAVO"}}) {
      const WAYPOINT w = Record(NAV_STATUS_WAYPOINT, FALSE, name);
      ASSERT_TRUE(T_NAV_TWR_bSaveWaypoint(slot, &w, FALSE));
    }
    WriteBytes(DataDir() + "/wpts/2990", Bytes{0x10, 0x42, 0x02, 0x00, 0x03, 0x03, 0xAE, 0x0B});  // a route's header
  };
  auto restarted = [] {
    T_NAV_NVRAM_vInit();
    std::vector<TRACK_HEADER> tracks(NAV_MAX_TRACKS);
    std::vector<WAYPOINT> waypoints(NAV_WAYPOINTS_PER_TABLE);
    std::vector<ROUTE> routes(NAV_MAX_ROUTES);
    S32 maxUsed = 0;
    T_NAV_NVRAM_vScan(tracks.data(), waypoints.data(), &maxUsed, routes.data());  // drops unfinished new files
    return Flash();
  };
  setup();
  const auto before = Flash();
  ASSERT_TRUE(before.count("wpts/5") && before.count("wpts/6"));
  H_SAFEFILE_lCutPowerAfterForTest(1L << 40);
  StreamIn(stream, 0);
  const long total = (1L << 40) - H_SAFEFILE_lCutPowerAfterForTest(-1);
  const auto after = restarted();
  ASSERT_GE(after.size(), 1500u);
  ASSERT_FALSE(after.count("wpts/5") && after.count("wpts/6") && after.at("wpts/5") == before.at("wpts/5"));
  // evenly, and closely through the renames and deletes at the end (one operation each)
  std::set<long> cuts;
  for (long n = 0; n <= total; n += total / 10 + 1) cuts.insert(n);
  for (long n = total - 4000; n <= total; n += 200) cuts.insert(n);
  for (long n = total - 10; n <= total; n++) cuts.insert(n);
  int sawOld = 0, sawNew = 0;
  for (long n : cuts) {
    setup();
    H_SAFEFILE_lCutPowerAfterForTest(n);
    StreamIn(stream, 0);
    H_SAFEFILE_lCutPowerAfterForTest(-1);
    const auto seen = restarted();
    ASSERT_TRUE(seen == before || seen == after) << "power cut after " << n << " of " << total << ": " << seen.size() << " files";
    (seen == after ? sawNew : sawOld)++;
  }
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
}

// The store of a unit whose group "Home" links ALPHA and BRAVO (the four slot files a unit
// wrote), then a PC's stream of 1,500 waypoints: in groups, and the same waypoints without them
// and a route, whose tree the import builds. A power cut at any step of the replacement, the
// group bodies and every step after the switch among them, leaves at the next whole start the
// old store or the new one whole: every slot (waypoints, the group headers and bodies with their
// links), route and track, never a mix. (A tree built after the switch once lost all but 900
// waypoints; a tree settled after the switch leaves a tree that the start's rescue of an
// unfinished import pieces together, with the route before the waypoints it did not reach.)
TEST_F(RecordStream, APowerCutInAGroupedStoreLeavesTheOldWaypointsOrTheNewOnes)
{
  const Bytes grouped = ReadBytes(source_path::Source("tests/fixtures/twr/navdata-1500-waypoints.bin"));
  Bytes ungrouped;
  for (size_t at = 0; at + 36 <= grouped.size() && grouped[at] == NAV_DATA_SLOT; at += 36)
    if ((grouped[at + 8] & 0x3F) != NAV_STATUS_GROUP_HEADER && (grouped[at + 8] & 0x3F) != NAV_STATUS_GROUP_BODY)
      ungrouped.insert(ungrouped.end(), grouped.begin() + (long)at, grouped.begin() + (long)at + 36);
  ASSERT_EQ(1500u * 36, ungrouped.size());
  const Bytes route = RouteRecord(0, {(U16)Be16(ungrouped, 4), (U16)Be16(ungrouped, 40), (U16)Be16(ungrouped, 76)});
  ungrouped.insert(ungrouped.end(), route.begin(), route.end());  // the tree links it after the waypoints
  const std::string store = source_path::Source("tests/fixtures/twr/grouped-store/wpts");
  auto setup = [&] {
    EmptyFlash();
    for (const std::string& n : Names(store)) WriteBytes(DataDir() + "/wpts/" + n, ReadBytes(store + "/" + n));
    T_NAV_vInitTracksWaypointsRoutes();
  };
  // the next start: the whole store it holds
  auto restarted = [] {
    T_NAV_vInitTracksWaypointsRoutes();
    EXPECT_FALSE(T_NAV_NVRAM_bImportUnfinished());
    return Held();
  };
  setup();
  const auto before = restarted();
  ASSERT_EQ((std::multiset<std::string>{"ALPHA", "BRAVO"}), WaypointNames());
  for (const Bytes* stream : {(const Bytes*)&grouped, (const Bytes*)&ungrouped}) {
    const char* kind = stream == &grouped ? "grouped" : "ungrouped";
    setup();
    H_SAFEFILE_lCutPowerAfterForTest(1L << 40);
    StreamIn(*stream, 0);
    const long total = (1L << 40) - H_SAFEFILE_lCutPowerAfterForTest(-1);
    EXPECT_TRUE(T_NAV_DATA_bSaveBufferStored());
    const auto after = restarted();
    ASSERT_EQ(1500u, WaypointNames().size()) << kind;
    // evenly, then closely through the end of the saves, and every step of the switch and after
    // (its journal, the swap, the removals and the mark: the last 40 units or so)
    std::set<long> cuts;
    for (long n = 0; n <= total; n += total / 10 + 1) cuts.insert(n);
    for (long n = total - 4000; n <= total; n += 250) cuts.insert(n);
    for (long n = total - 60; n <= total; n++) cuts.insert(n);
    int sawOld = 0, sawNew = 0;
    for (long n : cuts) {
      setup();
      H_SAFEFILE_lCutPowerAfterForTest(n);
      StreamIn(*stream, 0);
      H_SAFEFILE_lCutPowerAfterForTest(-1);
      const auto seen = restarted();
      ASSERT_TRUE(seen == before || seen == after) << kind << ": power cut after " << n << " of " << total << ": "
                                                   << WaypointNames().size() << " waypoints";
      (seen == after ? sawNew : sawOld)++;
    }
    EXPECT_GT(sawOld, 0) << kind;
    EXPECT_GT(sawNew, 0) << kind;
  }
}

// The same stream onto a flash too small for it: the import says it was not stored, the files
// are those of before, and the next start holds ALPHA and BRAVO in their group. (The group's body
// was once rewritten with no links after a failed import, and the start deleted both.)
TEST_F(RecordStream, AFullFlashKeepsTheGroupedStoreAndSaysTheImportFailed)
{
  const Bytes stream = ReadBytes(source_path::Source("tests/fixtures/twr/navdata-1500-waypoints.bin"));
  const std::string store = source_path::Source("tests/fixtures/twr/grouped-store/wpts");
  SmallMedium flash(DataDir(), 512);
  if (!flash.ok) GTEST_SKIP() << "no mount namespace of our own here";
  EmptyFlash();
  for (const std::string& n : Names(store)) WriteBytes(DataDir() + "/wpts/" + n, ReadBytes(store + "/" + n));
  T_NAV_vInitTracksWaypointsRoutes();
  const auto before = Flash();
  ASSERT_EQ(4u, before.size());
  StreamIn(stream, 0);
  EXPECT_FALSE(T_NAV_DATA_bSaveBufferStored());
  EXPECT_TRUE(before == Flash()) << Flash().size() << " files";
  EXPECT_FALSE(T_NAV_NVRAM_bImportUnfinished());
  T_NAV_vInitTracksWaypointsRoutes();
  EXPECT_STREQ("ALPHA", T_NAV_pGetWaypoint(2)->sName);
  EXPECT_STREQ("BRAVO", T_NAV_pGetWaypoint(3)->sName);
  EXPECT_EQ(2, T_NAV_TWR_nGetWaypointCount());
  EXPECT_TRUE(before == Flash());
}

TEST(NavDataText, SplitString)
{
  char text[] = "Loaded # tracks.";
  char* pieces[4];
  EXPECT_EQ(2, T_NAV_DATA_nSplitString(text, pieces, 100, 4));
  EXPECT_STREQ("Loaded ", pieces[0]);
  EXPECT_STREQ(" tracks.", pieces[1]);
  char empty[] = "";
  EXPECT_EQ(1, T_NAV_DATA_nSplitString(empty, pieces, 100, 4));
}

}  // namespace
