// Data-box choices: the sorted lists the readout menus offer, their merge, the withdrawal in the
// NMEA 2000 views, the validity tests of selections and the box requests of the sensor tasks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "t_info.h"
#include "text_env.h"
#include "u_info.h"

// Stores small sets of box items and checks which of them the choice lists, the selection tests
// and the box requests accept. A box item's key starts with 'B' or 'Q', its value is the key of a
// live item and its text table is the name offered. Every test starts from a newly initialised
// database. T_INFO_vUpdateInfoboxChoices has to run after a change of items, view or mode, since
// T_INFO_u32ReadoutChoices hands out the lists it prepared.
static ::testing::Environment* const s_tInfoChoicesEnv = ::testing::AddGlobalTestEnvironment(new TextEnvironment);

namespace {

#define TEXT27(s) {s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s}
// Entries 0 and 5 hold the names that matter. A sort by language 5 must swap the two items: Depth
// comes before Speed, but Tiefe after Fahrt.
const char* const kDepth[27] = {"Depth", "d", "d", "d", "d", "Tiefe", "d", "d", "d", "d", "d", "d", "d",
                                "d",     "d", "d", "d", "d", "d",     "d", "d", "d", "d", "d", "d", "d", "d"};
const char* const kSpeed[27] = {"Speed", "s", "s", "s", "s", "Fahrt", "s", "s", "s", "s", "s", "s", "s",
                                "s",     "s", "s", "s", "s", "s",     "s", "s", "s", "s", "s", "s", "s", "s"};
const char* const kAltitude[27] = TEXT27("Altitude");
const char* const kTempA[27] = TEXT27("Temperature A");
const char* const kTempB[27] = TEXT27("Temperature B");
const char* const kBearing[27] = TEXT27("Bearing");
const char* const kXte[27] = TEXT27("XTE");
const char* const kDepthQ[27] = TEXT27("Depth");

void Box(FOURCHARID key, FOURCHARID live, DB_TEXT_TABLE name)
{
  H_DATABASE_bUpdateEverythingU32(key, live, P_NORMAL, D_FCID, name, DB_NEVER_STALE);
}

void Live(FOURCHARID key, F32 v = 1, U32 timeout = DB_NEVER_STALE)
{
  H_DATABASE_bUpdateEverythingFloat(key, v, P_NORMAL, D_DEPTH, nullptr, timeout);
}

// Copies the texts, so lists compare by content and not by pointer. n must be the count the fetch
// returned, as entries beyond it may be unset.
std::vector<std::string> Names(const DB_TEXT_TABLE* names, U32 n, U32 lang = 0)
{
  std::vector<std::string> out;
  for (U32 i = 0; i < n; i++) out.push_back(names[i][lang]);
  return out;
}

// Starts from a value that is neither 0 nor a key used here, so a fetch that writes nothing cannot
// pass for "Off".
U32 Value(FOURCHARID key)
{
  U32 v = 0xDEADBEEF;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

class Choices : public ::testing::Test {
 protected:
  void SetUp() override { H_DATABASE_vInit(); }
};

}  // namespace

TEST_F(Choices, ListSortsNamedItemsWithOffInItsPlace)
{
  Box(FCC("BDEP"), FCC("IDEP"), kDepth);
  Box(FCC("BSPD"), FCC("ISPD"), kSpeed);
  Box(FCC("BALT"), FCC("IALT"), kAltitude);
  Box(FCC("BNON"), FCC("INON"), nullptr);  // without a name: never offered
  Box(FCC("QBRG"), FCC("IBRG"), kBearing);
  DB_TEXT_TABLE names[INFO_BOX_CHOICES];
  U32 values[INFO_BOX_CHOICES];
  const U32 n = vFetchAllBeginningWith('B', names, values, 0);
  EXPECT_EQ(Names(names, n), (std::vector<std::string>{"Altitude", "Depth", "Off", "Speed"}));
  // No item was stored for "Off": the fetch adds it with value 0 and sorts it by name like the
  // others, here to index 2.
  EXPECT_EQ(values[2], 0u);
  EXPECT_EQ(values[1], (U32)FCC("BDEP"));
  // another language sorts by its own names
  const U32 m = vFetchAllBeginningWith('B', names, values, 5);
  EXPECT_EQ(Names(names, m, 5), (std::vector<std::string>{"Altitude", "Fahrt", "Off", "Tiefe"}));
}

// Both names begin with the ten characters "Temperatur" and differ only at the thirteenth, so the
// sort sees a tie and must leave them as the database delivers them.
TEST_F(Choices, EqualFirstTenCharactersKeepTheDatabaseOrder)
{
  Box(FCC("BTMA"), FCC("ITMP"), kTempA);
  Box(FCC("BTMB"), FCC("ITMS"), kTempB);
  std::vector<FOURCHARID> order;
  MULTI_FETCH_CONTROL_STRUCTURE c = {};
  c.cMatch = 'B';
  while (H_DATABASE_bFetchNextBeginningWith(&c)) order.push_back(c.id);
  DB_TEXT_TABLE names[INFO_BOX_CHOICES];
  U32 values[INFO_BOX_CHOICES];
  // Stops on a wrong count, as entries 1 and 2 could otherwise be read unset. Entry 0 is "Off".
  ASSERT_EQ(vFetchAllBeginningWith('B', names, values, 0), 3u);
  EXPECT_EQ(values[1], (U32)order[0]);
  EXPECT_EQ(values[2], (U32)order[1]);
}

TEST_F(Choices, MoreThan99NamedItemsAreNotAllOffered)
{
  // Static, because the database is given bare pointers into these texts and tables, which must
  // not dangle once the test body ends.
  static std::vector<std::string> text;
  static std::vector<std::vector<const char*>> tables;
  text.clear(), tables.clear();
  // Without the reserve a growing vector would move its strings, and c_str() pointers already put
  // into tables could dangle.
  text.reserve(130), tables.reserve(130);
  for (int i = 0; i < 130; i++) {
    text.push_back("Item " + std::to_string(1000 + i));
    tables.emplace_back(27, text.back().c_str());
  }
  // Two letters count in base 26, which keeps the 130 keys distinct: i = 129 gives 'E' and 'Z',
  // hence BEZX.
  for (int i = 0; i < 130; i++) Box(FOURCC('B', 'A' + i / 26, 'A' + i % 26, 'X'), FCC("IDEP"), tables[i].data());
  DB_TEXT_TABLE names[INFO_BOX_CHOICES];
  U32 values[INFO_BOX_CHOICES];
  EXPECT_EQ(vFetchAllBeginningWith('B', names, values, 0), (U32)INFO_BOX_CHOICES);
}

TEST_F(Choices, MergedNavigationListAndNmea2000Withdrawal)
{
  Box(FCC("BDEP"), FCC("IDEP"), kDepth);
  Box(FCC("BSPD"), FCC("ISPD"), kSpeed);
  Box(FCC("QBRG"), FCC("IBRG"), kBearing);
  Box(FCC("QXTE"), FCC("IXTE"), kXte);
  Box(FCC("QDEP"), FCC("IDEP"), kDepthQ);  // same name as a 'B' item
  T_INFO_vUpdateInfoboxChoices(FALSE);
  const DB_TEXT_TABLE* names = nullptr;
  const U32* values = nullptr;
  // TRUE asks for the merged 'B' and 'Q' list, FALSE for the 'B' list alone. The pointers then
  // refer to lists that the caller does not own.
  const U32 n = T_INFO_u32ReadoutChoices(TRUE, &names, &values);
  EXPECT_EQ(Names(names, n), (std::vector<std::string>{"Bearing", "Depth", "Depth", "Off", "Speed", "XTE"}));
  EXPECT_EQ(values[1], (U32)FCC("BDEP"));  // the 'B' entry stands before the 'Q' one of equal name
  int offs = 0;
  for (U32 i = 0; i < n; i++) offs += values[i] == 0;
  EXPECT_EQ(offs, 1);
  const U32 b = T_INFO_u32ReadoutChoices(FALSE, &names, &values);
  EXPECT_EQ(b, 3u);  // Depth, Off, Speed: the battery box is unnamed outside ice fishing
  // an NMEA 2000 gauge view withdraws the selectors; another view brings them back
  H_DATABASE_bUpdateEverythingU32(FCC("CVEW"), NMEA2K_GAGUE_VIEW, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_INFO_vUpdateInfoboxChoices(FALSE);
  // The second update in the same view must keep the withdrawal, not undo it.
  T_INFO_vUpdateInfoboxChoices(FALSE);
  EXPECT_TRUE(T_INFO_bReadoutMenusWithdrawn());
  EXPECT_EQ(T_INFO_u32ReadoutChoices(FALSE, nullptr, nullptr), 0u);
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), SONAR_VIEW_PRIORITY, P_NORMAL);
  T_INFO_vUpdateInfoboxChoices(FALSE);
  EXPECT_FALSE(T_INFO_bReadoutMenusWithdrawn());
  EXPECT_EQ(T_INFO_u32ReadoutChoices(TRUE, nullptr, nullptr), n);
}

TEST_F(Choices, BatteryBoxIsOfferedInIceFishingOnly)
{
  T_INFO_vUpdateInfoboxChoices(FALSE);
  DB_ATTRIBUTES a = {};
  // The update itself creates the battery item, since no Box call does. Outside ice fishing it
  // exists with its value but with a null name, which keeps it off the list.
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("BBAT"), nullptr, nullptr, &a));
  EXPECT_EQ(a.ppcText, nullptr);
  EXPECT_EQ(Value(FCC("BBAT")), (U32)FCC("IBAT"));
  H_DATABASE_bUpdateEverythingBoolean(FCC("SICE"), TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  T_INFO_vUpdateInfoboxChoices(FALSE);
  const DB_TEXT_TABLE* names = nullptr;
  const U32 n = T_INFO_u32ReadoutChoices(FALSE, &names, nullptr);
  EXPECT_EQ(Names(names, n), (std::vector<std::string>{"Battery", "Off"}));
}

TEST_F(Choices, ValidityOfSelections)
{
  Live(FCC("IDEP"), 3, 1);
  Box(FCC("BDEP"), FCC("IDEP"), kDepth);
  // SIS1 names BDEP, which in turn names the live IDEP. The other four selections each break the
  // first step in a different way.
  H_DATABASE_bUpdateEverythingU32(FCC("SIS1"), FCC("BDEP"), P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SIS2"), 0, P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SIS3"), FCC("BDEP"), P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SIS4"), FCC("BNON"), P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
  EXPECT_TRUE(T_INFO_bFCIDIsValidSelection(FCC("SIS1")));
  EXPECT_FALSE(T_INFO_bFCIDIsValidSelection(FCC("SIS2")));  // "Off"
  EXPECT_FALSE(T_INFO_bFCIDIsValidSelection(FCC("SIS3")));  // not a selection item
  EXPECT_FALSE(T_INFO_bFCIDIsValidSelection(FCC("SIS4")));  // names a missing item
  EXPECT_FALSE(T_INFO_bFCIDIsValidSelection(FCC("SIS5")));  // missing
  EXPECT_TRUE(T_INFO_bFCIDIsValidBoxSelection(0));
  // Box indexes run from 0 to 4 here, so -1 and 5 are the nearest values outside.
  EXPECT_FALSE(T_INFO_bFCIDIsValidBoxSelection(-1));
  EXPECT_FALSE(T_INFO_bFCIDIsValidBoxSelection(5));
  // while navigating the navigation set is in force
  H_DATABASE_bUpdateEverythingU32(FCC("INIP"), 1, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  EXPECT_FALSE(T_INFO_bFCIDIsValidBoxSelection(0));
  EXPECT_EQ(T_INFO_pSelectionSetInForce(), fcidSelectionNavigation);
  EXPECT_TRUE(T_INFO_bFCIDNonZero(FCC("INIP")));
  EXPECT_FALSE(T_INFO_bFCIDNonZero(FCC("SIS2")));
  EXPECT_FALSE(T_INFO_bFCIDNonZero(FCC("NONE")));
}

TEST_F(Choices, BoxRequestsTakeOnlyFreeBoxes)
{
  const FOURCHARID used[] = {FCC("BDEP"), 0, FCC("BPOS"), FCC("BTMO"), FCC("BSPD")};
  for (int k = 0; k < 5; k++)
    H_DATABASE_bUpdateEverythingU32(fcidSelectionSonar[k], used[k], P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
  // Box numbers count from 1 to 5 here, unlike the index of fcidSelectionSonar, so 0 and 6 are
  // refused.
  EXPECT_FALSE(U_INFO_bSelectBox(FCC("BTMP"), 0));
  EXPECT_FALSE(U_INFO_bSelectBox(FCC("BTMP"), 6));
  EXPECT_TRUE(U_INFO_bSelectBox(FCC("BTMP"), 4));  // 4 and 5 used: wraps round to box 2
  EXPECT_EQ(Value(FCC("SIS2")), (U32)FCC("BTMP"));
  EXPECT_TRUE(U_INFO_bSelectBox(FCC("BTMP"), 1));  // already shown: nothing changes
  EXPECT_FALSE(U_INFO_bSelectBox(FCC("BVLT"), 1));  // every box used: no user choice is displaced
  for (int k = 0; k < 5; k++) EXPECT_NE(Value(fcidSelectionSonar[k]), (U32)FCC("BVLT"));
  H_DATABASE_vDeleteEntry(FCC("SIS2"));
  EXPECT_FALSE(U_INFO_bSelectBox(FCC("BVLT"), 2));  // a missing selection is not free
}

TEST_F(Choices, SixthRememberedRequestIsRefusedAndReplayKeepsOrder)
{
  for (FOURCHARID key : fcidSelectionSonar)
    H_DATABASE_bUpdateEverythingU32(key, 0, P_NORMAL, D_FCID, nullptr, DB_NEVER_STALE);
  const FOURCHARID items[] = {FCC("BTMP"), FCC("BSPD"), FCC("BDEP"), FCC("BVLT"), FCC("BPOS")};
  // Every request asks for box 1. Once that is taken the search moves on, so items[k] lands in box
  // k + 1.
  for (int i = 0; i < 5; i++) EXPECT_TRUE(U_INFO_bDisplayInInfoBox(items[i], 1));
  EXPECT_FALSE(U_INFO_bDisplayInInfoBox(FCC("BTIM"), 1));
  for (FOURCHARID key : fcidSelectionSonar) EXPECT_NE(Value(key), (U32)FCC("BTIM"));
  // Empties the boxes but not the remembered requests, from which the replay fills them again in
  // the order they were made.
  for (FOURCHARID key : fcidSelectionSonar) H_DATABASE_bUpdateValueU32(key, 0, P_NORMAL);
  U_INFO_vReinitializeInfoBoxes();
  for (int k = 0; k < 5; k++) EXPECT_EQ(Value(fcidSelectionSonar[k]), (U32)items[k]);
}
