// Settings database: source priorities, time-outs, notification, iteration and the unit texts.
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <set>
#include <vector>

#include "lsvc_fixture.h"
#include "h_database.h"
#include "h_memory.h"
#include "model.h"

namespace {

time_t g_now = 1000000;
time_t s_clock() { return g_now; }

const MBOX MB_A = M_DUMMY;
const MBOX MB_B = M_SPEED;

struct Mail {
  FOURCHARID id;
  U32 value;
  BOOLEAN bValid;
};

std::vector<Mail> Drain(MBOX mbox)
{
  std::vector<Mail> got;
  while (RTXCMSG* m = L_MBOX_Receive(mbox)) {
    const MESSAGE_NEW_DATA* n = (const MESSAGE_NEW_DATA*)m;
    EXPECT_EQ(CMD_ID_NEW_DATA, n->Header.Cmd);
    got.push_back({n->FourCharId, n->dbValue.u32Val, n->bValid});
    H_MEMORY_vDumpMail(m);
  }
  return got;
}

class Database : public ::testing::Test {
 protected:
  void SetUp() override
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    H_DATABASE_vSetClockForTest(s_clock);
    g_now = 1000000;
    Drain(MB_A);
    Drain(MB_B);
  }
  void TearDown() override { H_DATABASE_vSetClockForTest(NULL); }
};

// An item's form is the one it is made or first written in; a write or typed read of another
// form (float against integer or pointer) is a clash, kept once an item; signed and unsigned
// are one integer form; a generic write of D_UNKNOWN keeps the form, one of a float type gives it.
TEST_F(Database, EachItemHasOneFormAndAnotherIsAClash)
{
  H_DATABASE_bUpdateEverythingU32(FCC("ITAB"), 0, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);  // a table's default
  H_DATABASE_bUpdateValueFloat(FCC("ITAB"), 7.0f, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("ITAB"), 7.5f, P_NORMAL);  // the same clash again
  EXPECT_EQ(H_DATABASE_eForm(FCC("ITAB")), DF_UNSIGNED32) << "the form it was made in stays";

  H_DATABASE_bUpdateValueFloat(FCC("IFLT"), 7.0f, P_NORMAL);
  U32 bits = 0;
  H_DATABASE_bFetchU32(FCC("IFLT"), &bits, NULL, NULL);  // a float read as an integer
  EXPECT_EQ(H_DATABASE_eForm(FCC("IFLT")), DF_FLOAT);

  H_DATABASE_bUpdateValueU32(FCC("IINT"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueS32(FCC("IINT"), -1, P_NORMAL);
  H_DATABASE_bUpdateValueBoolean(FCC("IINT"), TRUE, P_NORMAL);
  S32 s = 0;
  H_DATABASE_bFetchS32(FCC("IINT"), &s, NULL, NULL);
  EXPECT_EQ(H_DATABASE_eForm(FCC("IINT")), DF_SIGNED32) << "a signed write makes it signed";

  DB_DATA_TYPE v = {};
  v.fVal = 2.5f;
  H_DATABASE_bUpdateEverything(FCC("IGEN"), v, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  EXPECT_EQ(H_DATABASE_eForm(FCC("IGEN")), DF_ERROR) << "D_UNKNOWN tells no form";
  H_DATABASE_bUpdateValueFloat(FCC("IGEN"), 3.0f, P_NORMAL);
  EXPECT_EQ(H_DATABASE_eForm(FCC("IGEN")), DF_FLOAT);
  H_DATABASE_bUpdateEverything(FCC("IDST"), v, P_NORMAL, D_DISTANCE, NULL, DB_NEVER_STALE);
  EXPECT_EQ(H_DATABASE_eForm(FCC("IDST")), DF_FLOAT) << "a float type";
  F32 f = 9.0f;
  H_DATABASE_vReadOrSetDefaultFloat(FCC("IDEF"), &f, P_NORMAL, NULL);
  H_DATABASE_vReadOrSetDefaultFloat(FCC("IDST"), &f, P_NORMAL, NULL);
  EXPECT_EQ(f, 2.5f) << "an existing item keeps its value";
  EXPECT_EQ(H_DATABASE_eForm(FCC("IDEF")), DF_FLOAT);

  DB_FORM_CLASH c[DB_FORM_CLASHES];
  ASSERT_EQ(H_DATABASE_u32FormClashes(c, DB_FORM_CLASHES), 2u);
  EXPECT_EQ(c[0].id, FCC("ITAB"));
  EXPECT_EQ(c[0].eForm, DF_UNSIGNED32);
  EXPECT_EQ(c[0].eOther, DF_FLOAT);
  EXPECT_FALSE(c[0].bRead);
  EXPECT_EQ(c[1].id, FCC("IFLT"));
  EXPECT_EQ(c[1].eOther, DF_UNSIGNED32);
  EXPECT_TRUE(c[1].bRead);
  H_DATABASE_vInit();
  EXPECT_EQ(H_DATABASE_u32FormClashes(c, DB_FORM_CLASHES), 0u) << "a new start";
}

TEST_F(Database, WeakerSourceRefusedWhileFreshAcceptedOnceStale)
{
  EXPECT_FALSE(H_DATABASE_bUpdateEverythingU32(FCC("YDPT"), 5, P_NORMAL, D_DEPTH, NULL, 10));
  g_now += 5;
  EXPECT_TRUE(H_DATABASE_bUpdateValueU32(FCC("YDPT"), 7, P_DEFAULT_SETTING));  // refused
  U32 v = 0;
  BOOLEAN valid = FALSE;
  EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("YDPT"), &v, &valid, NULL));
  EXPECT_EQ(5u, v);
  EXPECT_TRUE(valid);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("YDPT"), 5, P_DEFAULT_SETTING));  // same value: FALSE
  g_now += 6;                                                              // 11 s after the first
  EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("YDPT"), &v, &valid, NULL));
  EXPECT_FALSE(valid);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("YDPT"), 7, P_DEFAULT_SETTING));
  EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("YDPT"), &v, &valid, NULL));
  EXPECT_EQ(7u, v);
  EXPECT_TRUE(valid);
  // equal priority wins; a stronger one too
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("YDPT"), 8, P_DEFAULT_SETTING));
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("YDPT"), 9, P_HIGHEST));
}

TEST_F(Database, ChangeAndUpdateRegistrations)
{
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), MB_A, FALSE, FALSE, TRUE));
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), MB_A, TRUE, FALSE, FALSE));
  EXPECT_TRUE(H_DATABASE_bRegisterForDataWithConditions(FCC("SLNG"), MB_B, FALSE, FALSE, TRUE));
  // a registration alone does not make the item exist
  BOOLEAN valid = TRUE;
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("SLNG"), NULL, &valid, NULL));
  EXPECT_FALSE(valid);

  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 3, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 3, P_NORMAL);
  std::vector<Mail> a = Drain(MB_A), b = Drain(MB_B);
  ASSERT_EQ(1u, a.size());  // one registration, for changes only
  EXPECT_EQ((FOURCHARID)FCC("SLNG"), a[0].id);
  EXPECT_EQ(3u, a[0].value);
  EXPECT_TRUE(a[0].bValid);
  EXPECT_EQ(2u, b.size());  // every accepted write

  H_DATABASE_vUnregisterMailbox(FCC("SLNG"), MB_B);
  H_DATABASE_bUpdateValueU32Except(FCC("SLNG"), 4, P_NORMAL, MB_A);
  EXPECT_TRUE(Drain(MB_A).empty());
  EXPECT_TRUE(Drain(MB_B).empty());
  // nobody registered: no mail, FALSE
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("SXXX"), 1, P_NORMAL));
}

TEST_F(Database, DeletedItemIsAbsentAndComesBackAsAChange)
{
  H_DATABASE_bUpdateValueU32(FCC("CVEW"), 12, P_HIGHEST);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CVEW"), MB_A, TRUE, FALSE, FALSE);
  H_DATABASE_vDeleteEntry(FCC("CVEW"));
  U32 v = 99;
  BOOLEAN valid = TRUE;
  EXPECT_FALSE(H_DATABASE_bFetchU32(FCC("CVEW"), &v, &valid, NULL));
  EXPECT_EQ(99u, v);
  EXPECT_FALSE(valid);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("CVEW"), 12, P_UNOWNED));  // any source recreates it
  std::vector<Mail> a = Drain(MB_A);
  EXPECT_EQ(1u, a.size());
  EXPECT_TRUE(H_DATABASE_bFetchU32(FCC("CVEW"), &v, NULL, NULL));
}

TEST_F(Database, RelinquishedItemIsReportedInvalidAndOpenToAnySource)
{
  H_DATABASE_bUpdateValueU32(FCC("IGPS"), 1, P_HIGHEST);
  H_DATABASE_bRegisterForDataWithConditions(FCC("IGPS"), MB_A, FALSE, TRUE, FALSE);
  H_DATABASE_vRelinquishOwnership(FCC("IGPS"));
  std::vector<Mail> a = Drain(MB_A);
  ASSERT_EQ(1u, a.size());
  EXPECT_FALSE(a[0].bValid);
  BOOLEAN valid = FALSE;
  EXPECT_TRUE(H_DATABASE_bFetch(FCC("IGPS"), NULL, &valid, NULL));
  EXPECT_TRUE(valid);  // never stale: readers still see it valid
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("IGPS"), 2, P_DEFAULT_SETTING));
}

TEST_F(Database, RelinquishingAMissingItemIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(H_DATABASE_vRelinquishOwnership(FCC("QQQQ")), ::testing::ExitedWithCode(10), "");
}

TEST_F(Database, StaleItemsGoInvalidOnceAndComeBackAsAChange)
{
  H_DATABASE_bUpdateEverythingFloat(FCC("ITMP"), 20.5f, P_NORMAL, D_TEMPERATURE, NULL, 10);
  H_DATABASE_bUpdateEverythingFloat(FCC("ISPD"), 1.0f, P_NORMAL, D_SPEED, NULL, DB_NEVER_STALE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("ITMP"), MB_A, TRUE, TRUE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("ISPD"), MB_A, TRUE, TRUE, FALSE);
  Drain(MB_A);
  g_now += 9;
  H_DATABASE_vSendAllInvalidData();
  EXPECT_TRUE(Drain(MB_A).empty());
  g_now += 2;
  H_DATABASE_vSendAllInvalidData();
  H_DATABASE_vSendAllInvalidData();
  std::vector<Mail> a = Drain(MB_A);
  ASSERT_EQ(1u, a.size());
  EXPECT_EQ((FOURCHARID)FCC("ITMP"), a[0].id);
  EXPECT_FALSE(a[0].bValid);
  H_DATABASE_bUpdateValueFloat(FCC("ITMP"), 20.5f, P_NORMAL);  // same value, but back from invalid
  a = Drain(MB_A);
  ASSERT_EQ(1u, a.size());
  EXPECT_TRUE(a[0].bValid);
}

TEST_F(Database, FetchIfValidWritesOnlyAValidValue)
{
  H_DATABASE_bUpdateEverythingU32(FCC("IONE"), 7, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingS32(FCC("ITWO"), -7, P_NORMAL, D_SIGNED32, NULL, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ITRE"), 2.5f, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("INAN"), NAN, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("IINF"), INFINITY, P_NORMAL, D_UNKNOWN, NULL, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("IOLD"), 9, P_NORMAL, D_UNKNOWN, NULL, 10);
  g_now += 11;
  U32 u = 1;
  S32 i = 1;
  F32 f = 1;
  EXPECT_TRUE(H_DATABASE_bFetchValidU32(FCC("IONE"), &u));
  EXPECT_EQ(7u, u);
  EXPECT_TRUE(H_DATABASE_bFetchValidS32(FCC("ITWO"), &i));
  EXPECT_EQ(-7, i);
  EXPECT_TRUE(H_DATABASE_bFetchValidFloat(FCC("ITRE"), &f));
  EXPECT_EQ(2.5f, f);
  // stale, missing, not finite: FALSE and the value untouched
  u = 1, i = 1, f = 1;
  EXPECT_FALSE(H_DATABASE_bFetchValidU32(FCC("IOLD"), &u));
  EXPECT_FALSE(H_DATABASE_bFetchValidS32(FCC("INON"), &i));
  EXPECT_FALSE(H_DATABASE_bFetchValidFloat(FCC("INAN"), &f));
  EXPECT_FALSE(H_DATABASE_bFetchValidFloat(FCC("IINF"), &f));
  EXPECT_EQ(1u, u);
  EXPECT_EQ(1, i);
  EXPECT_EQ(1.0f, f);
}

TEST_F(Database, ClockSetBackMakesItemsStale)
{
  H_DATABASE_bUpdateEverythingU32(FCC("YPOS"), 1, P_HIGHEST, D_UNSIGNED32, NULL, 3600);
  g_now -= 100;
  BOOLEAN valid = TRUE;
  H_DATABASE_bFetch(FCC("YPOS"), NULL, &valid, NULL);
  EXPECT_FALSE(valid);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("YPOS"), 2, P_UNOWNED));
}

TEST_F(Database, AttributesOnCreationRefusalAndAcceptance)
{
  static const char* const name[27] = {"Depth"};
  DB_ATTRIBUTES at;
  // a refused write gives a blank item the attributes it carries
  H_DATABASE_bUpdateValueU32(FCC("YDEP"), 1, P_HIGHEST);
  EXPECT_TRUE(H_DATABASE_bUpdateEverythingU32(FCC("YDEP"), 2, P_NORMAL, D_DEPTH, name, 30));
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("YDEP"), NULL, NULL, &at));
  EXPECT_EQ(D_DEPTH, at.DataType);
  EXPECT_EQ(name, at.ppcText);
  EXPECT_EQ(30u, at.u32TimeOut);
  // an accepted write with time-out 0 keeps the stored time-out
  H_DATABASE_bUpdateEverythingU32(FCC("YDEP"), 3, P_HIGHEST, D_DISTANCE, NULL, 0);
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("YDEP"), NULL, NULL, &at));
  EXPECT_EQ(D_DISTANCE, at.DataType);
  EXPECT_EQ(30u, at.u32TimeOut);
  // created with a time-out of 0: none given, never stale
  H_DATABASE_bUpdateEverythingS32(FCC("JCSV"), 3, P_NORMAL, D_UNKNOWN, NULL, 0);
  BOOLEAN valid = FALSE;
  g_now += 1000;
  ASSERT_TRUE(H_DATABASE_bFetch(FCC("JCSV"), NULL, &valid, &at));
  EXPECT_TRUE(valid);
  EXPECT_EQ(DB_NEVER_STALE, at.u32TimeOut);

  DB_DATA_TYPE v = {};
  v.u32Val = 77;
  DB_ATTRIBUTES def = {D_UNITS, NULL, DB_NEVER_STALE};
  H_DATABASE_bRegisterForDataWithConditions(FCC("SUDP"), MB_A, TRUE, TRUE, TRUE);
  H_DATABASE_vReadOrSetDefault(FCC("SUDP"), &v, P_DEFAULT_SETTING, &def);
  EXPECT_TRUE(Drain(MB_A).empty());  // created without notification
  v.u32Val = 1;
  H_DATABASE_vReadOrSetDefault(FCC("SUDP"), &v, P_DEFAULT_SETTING, &def);
  EXPECT_EQ(77u, v.u32Val);
  EXPECT_FALSE(H_DATABASE_bUpdateValueU32(FCC("SUDP"), 11, P_NVR));  // P_NVR beats the default
}

TEST_F(Database, FetchNextWalksEveryItemOfALetterOnce)
{
  MULTI_FETCH_CONTROL_STRUCTURE c = {};
  c.cMatch = 's';
  EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&c));

  std::set<FOURCHARID> written;
  for (U32 i = 0; i < 600; i++) {
    FOURCHARID k = FOURCC('T', 'A' + i % 26, 'A' + i / 26 % 26, '0' + i % 10);
    written.insert(k);
    H_DATABASE_bUpdateValueU32(k, i, P_NORMAL);
  }
  H_DATABASE_bUpdateValueU32(FCC("SLNG"), 1, P_NORMAL);
  H_DATABASE_bRegisterForDataWithConditions(FCC("TZZZ"), MB_A, TRUE, TRUE, TRUE);  // absent
  H_DATABASE_vDeleteEntry(*written.begin());
  written.erase(written.begin());

  std::set<FOURCHARID> seen;
  c = {};
  c.cMatch = 'T';
  while (H_DATABASE_bFetchNextBeginningWith(&c)) {
    EXPECT_TRUE(seen.insert(c.id).second);
    EXPECT_TRUE(c.bValid);
  }
  EXPECT_EQ(written, seen);
  EXPECT_FALSE(H_DATABASE_bFetchNextBeginningWith(&c));
}

TEST_F(Database, SendAllItemsOfAMailbox)
{
  H_DATABASE_bUpdateValueU32(FCC("SAAA"), 1, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("SBBB"), 2, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("CAAA"), 3, P_NORMAL);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SBBB"), MB_A, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SCCC"), MB_A, TRUE, FALSE, FALSE);  // absent
  H_DATABASE_vSendMailboxAllRegisteredItems(MB_A);
  std::vector<Mail> a = Drain(MB_A);
  ASSERT_EQ(1u, a.size());
  EXPECT_EQ((FOURCHARID)FCC("SBBB"), a[0].id);
  H_DATABASE_vSendMailboxAllItemsBeginningWith('S', MB_B);
  EXPECT_EQ(2u, Drain(MB_B).size());
  H_DATABASE_vSendMailboxAllItemsBeginningWith(0, MB_B);
  EXPECT_EQ(3u, Drain(MB_B).size());
}

// A mailbox nobody drains must not stall writers once its mail has used up the allocator:
// the notifications that cannot be had are dropped.
TEST_F(Database, UndrainedMailboxDoesNotBlockWriters)
{
  H_DATABASE_bRegisterForDataWithConditions(FCC("YSLO"), MB_A, FALSE, FALSE, TRUE);
  const U32 writes = 9000;  // more mail than all partitions hold
  for (U32 i = 0; i < writes; i++) H_DATABASE_bUpdateValueU32(FCC("YSLO"), i, P_NORMAL);
  size_t delivered = Drain(MB_A).size();
  EXPECT_LT(delivered, writes);
  EXPECT_GT(delivered, 4000u);
  H_DATABASE_bUpdateValueU32(FCC("YSLO"), 1, P_NORMAL);  // the allocator is usable again
  EXPECT_EQ(1u, Drain(MB_A).size());
}

// A store started again gives its items' and registrations' blocks back: the test programs
// start it once per case, and the pool is the unit's one heap. Each round probes that room
// is left before it fills more, so a leak fails here instead of waiting for memory for ever.
// More keys than the look-up keeps found nodes for, many sharing a bucket (they differ in their
// last characters): each fetch, in any order and again, gives its own item, a deleted one none,
// and after the store starts again no key finds an item of before.
TEST_F(Database, EveryKeyFindsItsOwnItemAmongManyThatShareBucketsAndSlots)
{
  std::vector<FOURCHARID> keys;
  for (char a : {'Q', 'R', 'S'})
    for (int b = 0; b < 26; b++)
      for (int c = 0; c < 20; c++) keys.push_back(FOURCC('Z', a, 'a' + b, '0' + c));  // 1,560 keys
  for (size_t i = 0; i < keys.size(); i++) H_DATABASE_bUpdateValueU32(keys[i], (U32)i, P_NORMAL);
  H_DATABASE_vDeleteEntry(keys[7]);
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); i++) order[i] = (i * 7919) % order.size();
  for (int pass = 0; pass < 2; pass++)
    for (size_t i : order) {
      U32 v = 0xFFFFFFFF;
      const BOOLEAN found = H_DATABASE_bFetchU32(keys[i], &v, NULL, NULL);
      if (i == 7) {
        EXPECT_FALSE(found);
        continue;
      }
      ASSERT_TRUE(found) << i;
      ASSERT_EQ(v, (U32)i) << i;
    }
  H_DATABASE_vInit();
  H_DATABASE_bUpdateValueU32(keys[3], 42, P_NORMAL);
  for (size_t i : order) {
    U32 v = 0;
    EXPECT_EQ(H_DATABASE_bFetchU32(keys[i], &v, NULL, NULL), i == 3 ? TRUE : FALSE) << i;
    if (i == 3) {
      EXPECT_EQ(v, 42u);
    }
  }
}

TEST_F(Database, StartingAgainGivesTheItemsBlocksBack)
{
  for (int round = 0; round < 200; round++) {
    void* probe[40];
    for (void*& p : probe) p = H_MEMORY_pvMallocNoWait(96);
    const bool room = std::all_of(std::begin(probe), std::end(probe), [](void* p) { return p != nullptr; });
    for (void* p : probe)
      if (p) H_MEMORY_vFree(p);
    ASSERT_TRUE(room) << "round " << round;
    for (U32 k = 0; k < 15; k++) {
      H_DATABASE_bUpdateValueU32(FCC("TAAA") + (k << 24), k, P_NORMAL);
      H_DATABASE_bRegisterForDataWithConditions(FCC("TBBB") + (k << 24), MB_A, TRUE, FALSE, FALSE);
    }
    H_DATABASE_vInit();
  }
  EXPECT_FALSE(H_DATABASE_bFetch(FCC("TAAA"), NULL, NULL, NULL));
}

TEST(DatabaseTypes, StorageFormats)
{
  struct Case {
    DATA_TYPE type;
    DATA_FORMAT format;
  } cases[] = {
      {D_UNKNOWN, DF_UNSIGNED32},    {D_MAILBOX, DF_UNSIGNED32},  {D_FREQUENCY, DF_UNSIGNED32},
      {D_UNITS, DF_ENUMERATED},      {D_POINTER, DF_VOID_POINTER}, {D_PERCENT, DF_SIGNED32},
      {D_POSITION_LAT_MM, DF_SIGNED32}, {D_ELEVATION_ANGLE, DF_SIGNED32},
      {D_TEMPERATURE, DF_FLOAT},     {D_DEPTH, DF_FLOAT},         {D_DISTANCE_SHORT, DF_FLOAT},
      {D_POSITION_LAT, DF_FLOAT},    {D_FUEL_ECON, DF_FLOAT},
  };
  for (const Case& c : cases) EXPECT_EQ(c.format, H_DATABASE_DataType(c.type)) << c.type;
}

TEST(DatabaseTypes, InvalidDataTypeIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  lsvc_test::InitServiceLayer();
  EXPECT_EXIT(H_DATABASE_DataType(D_RPM), ::testing::ExitedWithCode(10), "");
  EXPECT_EXIT(H_DATABASE_DataType(D_WAYPOINT), ::testing::ExitedWithCode(10), "");
}

TEST_F(Database, CurrentUnitsAndTheirTexts)
{
  EXPECT_EQ(U_NONE, H_DATABASE_CurrentUnits(D_TEMPERATURE));
  EXPECT_EQ(U_VOLTS, H_DATABASE_CurrentUnits(D_VOLTAGE));
  EXPECT_EQ(U_NONE, H_DATABASE_CurrentUnits(D_MAILBOX));
  H_DATABASE_bUpdateValueU32(FCC("SUTE"), U_FAHRENHEIT, P_NORMAL);
  H_DATABASE_bUpdateValueU32(FCC("YUDP"), U_FATHOMS, P_NORMAL);
  EXPECT_EQ(U_FAHRENHEIT, H_DATABASE_CurrentUnits(D_TEMPERATURE));
  EXPECT_EQ(U_FAHRENHEIT, H_DATABASE_CurrentUnits(D_TEMPERATURE_OFFSET));
  EXPECT_EQ(U_FATHOMS, H_DATABASE_CurrentUnits(D_DEPTH));

  EXPECT_STREQ("fthm", H_DATABASE_pcUnitsString(U_FATHOMS, 0));
  EXPECT_STREQ("U.S. Gallons", H_DATABASE_pcUnitsString(U_UKGALLONS, 5));
  EXPECT_STREQ("\xB0" "F", H_DATABASE_pcUnitsString(U_FAHRENHEIT, 0));
  EXPECT_STREQ("", H_DATABASE_pcUnitsString(U_AMPERES, 0));
  const char* wide = H_DATABASE_pcUnitsString(U_KNOTS, 22);  // high byte first, zero unit
  const char expect[] = {0, 'k', 0, 't', 0, 's', 0, 0};
  EXPECT_EQ(0, memcmp(expect, wide, sizeof expect));
}

// A unit without an abbreviation (minutes, the fuel units, a number out of range) shows none:
// a readout or menu row in such a unit must not reset the unit.
TEST_F(Database, UnitWithoutAbbreviationGivesTheEmptyText)
{
  EXPECT_STREQ("", H_DATABASE_pcUnitsString(U_MINUTES, 0));
  EXPECT_STREQ("", H_DATABASE_pcUnitsString(U_KM_PER_LITER, 3));
  EXPECT_STREQ("", H_DATABASE_pcUnitsString((UNIT_TYPE)200, 0));
}

TEST_F(Database, CheckForValidUnitsReplacesAForbiddenChoiceOnDomesticModels)
{
  static const UNIT_TYPE depth[] = {U_FEET, U_FATHOMS};
  struct Case {
    U32 model;
    U32 before, after;
  } cases[] = {
      {MODEL_DOMESTIC, U_METRES, U_FEET},
      {MODEL_DOMESTIC, U_FATHOMS, U_FATHOMS},
      {MODEL_DEFAULT, U_METRES, U_METRES},  // international: any unit stays
  };
  for (const Case& c : cases) {
    H_DATABASE_bUpdateValueU32(FCC("SMDL"), c.model, P_NORMAL);
    H_DATABASE_bUpdateValueU32(FCC("YUDP"), c.before, P_NORMAL);
    H_DATABASE_vCheckForValidUnits(FCC("YUDP"), depth, 2, U_FEET);
    U32 v = 0;
    H_DATABASE_bFetchU32(FCC("YUDP"), &v, NULL, NULL);
    EXPECT_EQ(c.after, v) << c.model << " " << c.before;
  }
}

}  // namespace
