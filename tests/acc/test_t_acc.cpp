// The accessory task: the list's order and rules, its mail, the diagnostic switch, the fatal
// second owner of its mailbox key, and the "Accessory Test" view against its reviewed pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "canvas.h"
#include "g_truetype.h"
#include "golden.h"
#include "h_database.h"
#include "h_memory.h"
#include "lsvc_fixture.h"
#include "t_acc.h"
#include "u_acc_seam.h"
#include "u_convert.h"
#include "u_wstring.h"

namespace {

// Checks the accessory task from the test's own thread: a case writes database items, calls the
// task's functions or posts mail and serves it at once, then takes a fresh snapshot of the list.
// Status is worked out when T_ACC_vUpdateAccessoryStatus runs, so an item has to be written before
// that call and the list read after it. The fixture deletes the keys below before each test
// because the database outlives a test; a key used by a new test belongs in this array, or its
// value reaches the next one. The picture tests reuse the fixture and add fonts and replaced
// Bluetooth and version calls.
const FOURCHARID kItems[] = {FCC("ITMP"), FCC("ISTW"), FCC("SNID"), FCC("IPFI"), FCC("GPSC"), FCC("IRDR"),
                             FCC("IMSS"), FCC("IPUF"), FCC("IBTR"), FCC("IBTT"), FCC("SICE"), FCC("CCST"),
                             FCC("SLNG"), FCC("SVAC"), FCC("CBTL"), FCC("CBTR"), FCC("SATL"), FCC("XA07"),
                             FCC("XB12"), FCC("XC03"), FCC("XD04")};

const char* const kSonde[27] = U_WSTRING_TEXT27("Sonde");
const char* const kSondeLower[27] = U_WSTRING_TEXT27("sonde");
const char* const kSpeedLower[27] = U_WSTRING_TEXT27("speed");

// The name goes into the item itself; the accessory bus tests depend on that, since a unit found
// in the database is listed under its item's name.
void Set(FOURCHARID k, U32 v, DB_TEXT_TABLE name = nullptr)
{
  H_DATABASE_bUpdateEverythingU32(k, v, P_NORMAL, D_UNKNOWN, name, DB_NEVER_STALE);
}
void SetFloat(FOURCHARID k, F32 v) { H_DATABASE_bUpdateEverythingFloat(k, v, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE); }

// The item is written first because the update call takes no argument and has to find the new
// language already stored.
void Language(U32 n)
{
  Set(FCC("SLNG"), n);
  U_WSTRING_vUpdateCurrentLanguage();
}

// A copy of one list entry, so it can still be compared after the task has rebuilt or renamed its
// own entries.
struct Row {
  std::string name;  // English text
  FOURCHARID key;
  bool connected;
  U8 unit;
};

// Follows the task's linked list in its order. A later status update does not show in the result;
// call it again to see one.
std::vector<Row> List()
{
  std::vector<Row> out;
  for (SUPPORTED_ACCESSORY* p = T_ACC_pGetAccoryList(); p; p = p->next)
    out.push_back({p->pAccessoryName[0], p->FourCharId, p->bConnected != FALSE, p->unitID});
  return out;
}
std::vector<std::string> Names()
{
  std::vector<std::string> out;
  for (const Row& r : List()) out.push_back(r.name);
  return out;
}
// The result points into the vector passed in. With a temporary, as in Find(List(),
// "GPS")->connected, it is valid until the end of that statement; to keep it, pass a named vector.
// The comparison respects case, so "Sonde" does not find "sonde", and a missing name gives
// nullptr.
const Row* Find(const std::vector<Row>& rows, const std::string& name)
{
  for (const Row& r : rows)
    if (r.name == name) return &r;
  return nullptr;
}

void Mail(CMD_ID cmd)
{
  // The larger message type is allocated for any command, so the cast two lines down stays within
  // the block.
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(MESSAGE_NEW_DATA));
  m->Cmd = cmd;
  if (cmd == CMD_ID_NEW_DATA) ((MESSAGE_NEW_DATA*)m)->FourCharId = FCC("SLNG");
  // Sending hands the block to the mailbox, so it is not released here. The next line serves the
  // mail at once, and its effects are visible when Mail returns.
  ASSERT_EQ(L_MBOX_Send(M_ACCESSORY, &m->msghdr, NORMAL_PRIORITY, 0), 0);
  T_ACC_vServeMailForTest();
}

// Globals, because the replaced calls are plain function pointers and their lambdas cannot
// capture. Nothing resets them between tests.
U16 g_version = 0, g_remote = 0;
int g_search = VAREK_NOT_FOUND;
U_ACC_BLUETOOTH_CALLS SearchCalls()
{
  U_ACC_BLUETOOTH_CALLS c{};
  c.pfnGetVarekSearchResult = [] { return g_search; };
  return c;
}
const U_ACC_BLUETOOTH_CALLS kSearch = SearchCalls();

class AccessoryTask : public ::testing::Test {
 protected:
  // Runs once per suite, not per test, so items survive from one test to the next until SetUp
  // deletes them.
  static void SetUpTestSuite()
  {
    lsvc_test::InitServiceLayer();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
  }
  void SetUp() override
  {
    for (FOURCHARID k : kItems) H_DATABASE_vDeleteEntry(k);
    // Removed before the start below: a TAUX item naming another mailbox ends the process, as the
    // death test shows.
    H_DATABASE_vDeleteEntry(FCC("TAUX"));
    Language(0);
    T_ACC_vStartForTest();
  }
  void TearDown() override
  {
    U_ACC_SEAM_vSetBluetoothCalls(nullptr);
    U_ACC_SEAM_vSetCorvioVersions(nullptr, nullptr);
    // The language is put back before the mailbox is emptied, so that any mail this write causes
    // is drained too.
    Language(0);
    while (RTXCMSG* m = L_MBOX_Receive(M_ACCESSORY)) H_MEMORY_vDumpMail(m);
  }
};

TEST_F(AccessoryTask, BuiltInsAreSortedAndUnicodeListsSeven)
{
  EXPECT_EQ(Names(), (std::vector<std::string>{"360 Scanvue", "BT Varek", "Corvio", "GPS", "NMEA2K Gateway", "Radar",
                                               "Remote", "Speed", "Temperature"}));
  // IPUF stays set through the language change, so the unconnected Corvio further down is due to
  // the language and not to a missing item.
  Set(FCC("IPUF"), 1);
  T_ACC_vUpdateAccessoryStatus();
  EXPECT_TRUE(Find(List(), "Corvio")->connected);

  Language(LANGUAGE_JAPANESE);
  T_ACC_vInitSupportedAccessories();
  std::vector<Row> rows = List();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(Find(rows, "Remote"), nullptr);
  EXPECT_EQ(Find(rows, "BT Varek"), nullptr);
  T_ACC_vUpdateAccessoryStatus();
  EXPECT_FALSE(Find(List(), "Corvio")->connected);  // never connected in a Unicode language
}

TEST_F(AccessoryTask, FrozenLakeLeavesOutTheNetworkedAccessories)
{
  // Read while the list is built, hence the rebuild after it. Four of the nine built-ins drop out:
  // 360 Scanvue, Corvio, NMEA2K Gateway and Radar.
  Set(FCC("SICE"), TRUE);
  T_ACC_vInitSupportedAccessories();
  EXPECT_EQ(Names(), (std::vector<std::string>{"BT Varek", "GPS", "Remote", "Speed", "Temperature"}));
}

// Each case: items written in order, then the status of one entry (by its English name).
struct StatusCase {
  const char* what;
  std::vector<std::pair<FOURCHARID, U32>> items;
  const char* entry;
  bool connected;
};

TEST_F(AccessoryTask, StatusRules)
{
  // Zero means different things by key: ITMP counts as connected at 0, IRDR and IBTT do not. GPSC
  // at 5 connects and renames the GPS entry even with IPFI at 0, while 3 does neither.
  const StatusCase cases[] = {
      {"a missing item", {}, "Temperature", false},
      {"any value of a plain key", {{FCC("ITMP"), 0}}, "Temperature", true},
      {"radar 0", {{FCC("IRDR"), 0}}, "Radar", false},
      {"radar 1", {{FCC("IRDR"), 1}}, "Radar", true},
      {"gateway", {{FCC("SNID"), 9}}, "NMEA2K Gateway", true},
      {"anchor 0", {{FCC("IBTT"), 0}}, "BT Varek", false},
      {"GPS fix", {{FCC("IPFI"), 1}}, "GPS", true},
      {"GPS no fix", {{FCC("IPFI"), 0}, {FCC("GPSC"), 3}}, "GPS", false},
      {"heading sensor", {{FCC("IPFI"), 0}, {FCC("GPSC"), 5}}, "GPS + Heading Sensor", true},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (FOURCHARID k : kItems) H_DATABASE_vDeleteEntry(k);
    // The rebuild gives each case unconnected entries under their first names; deleting the items
    // alone would leave a renamed GPS entry behind.
    T_ACC_vInitSupportedAccessories();
    for (auto [k, v] : c.items) Set(k, v);
    T_ACC_vUpdateAccessoryStatus();
    const std::vector<Row> rows = List();
    const Row* r = Find(rows, c.entry);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->connected, c.connected);
  }
}

TEST_F(AccessoryTask, ASpeedOfZeroKeepsTheSpeedSensorsStatus)
{
  SetFloat(FCC("ISTW"), 2.5f);
  T_ACC_vUpdateAccessoryStatus();
  EXPECT_TRUE(Find(List(), "Speed")->connected);
  // Zero neither connects nor disconnects: the entry keeps the status 2.5 gave it. Deleting the
  // item is what clears it.
  SetFloat(FCC("ISTW"), 0.0f);
  T_ACC_vUpdateAccessoryStatus();
  EXPECT_TRUE(Find(List(), "Speed")->connected);
  H_DATABASE_vDeleteEntry(FCC("ISTW"));
  T_ACC_vUpdateAccessoryStatus();
  EXPECT_FALSE(Find(List(), "Speed")->connected);
  // The fresh entry starts unconnected, and zero leaves it so, which shows that zero keeps a
  // status and does not set one.
  T_ACC_vInitSupportedAccessories();
  SetFloat(FCC("ISTW"), 0.0f);
  T_ACC_vUpdateAccessoryStatus();
  EXPECT_FALSE(Find(List(), "Speed")->connected);
}

TEST_F(AccessoryTask, TheHeadingSensorTurnsBackIntoTheGpsInPlace)
{
  Set(FCC("IPFI"), 1);
  Set(FCC("GPSC"), 5);
  T_ACC_vUpdateAccessoryStatus();
  std::vector<Row> rows = List();
  ASSERT_NE(Find(rows, "GPS + Heading Sensor"), nullptr);
  EXPECT_EQ(Find(rows, "GPS + Heading Sensor")->key, FCC("GPSC"));
  EXPECT_EQ(rows[3].name, "GPS + Heading Sensor");  // keeps its place until the next rebuild
  Set(FCC("GPSC"), 0);
  T_ACC_vUpdateAccessoryStatus();
  rows = List();
  ASSERT_NE(Find(rows, "GPS"), nullptr);
  EXPECT_EQ(Find(rows, "GPS")->key, FCC("IPFI"));
  EXPECT_TRUE(Find(rows, "GPS")->connected);
  // With both items at 0 the entry is not turned back: it is still found under the heading
  // sensor's name, unconnected.
  Set(FCC("GPSC"), 5);
  T_ACC_vUpdateAccessoryStatus();
  Set(FCC("GPSC"), 0);
  Set(FCC("IPFI"), 0);
  T_ACC_vUpdateAccessoryStatus();
  rows = List();
  EXPECT_FALSE(Find(rows, "GPS + Heading Sensor")->connected);
}

TEST_F(AccessoryTask, AccessoryBusUnitsComeWithResetPosition)
{
  Set(FCC("XA07"), 1, kSonde);
  Set(FCC("XB12"), 1, kSondeLower);  // the same name but for its first letter's case
  Set(FCC("XC03"), 1, nullptr);      // no name
  Set(FCC("XD04"), 1, kSpeedLower);  // a built-in's name
  Mail(CMD_ID_NEW_DATA);             // a language change lists the built-ins only
  EXPECT_EQ(List().size(), 9u);
  Mail(CMD_ID_RESET_POS);
  std::vector<Row> rows = List();
  // Nine built-ins plus one: the two sondes count once, the nameless unit is skipped, and "speed"
  // matches a built-in when case is ignored.
  ASSERT_EQ(rows.size(), 10u);
  // The one found first of the two in the settings' order is listed, with its unit number.
  const Row* r = Find(rows, "Sonde") ? Find(rows, "Sonde") : Find(rows, "sonde");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(Find(rows, "Sonde") == nullptr || Find(rows, "sonde") == nullptr);
  // The unit number is the decimal number in the key's last two characters: XA07 gives 7, XB12
  // gives 12.
  EXPECT_EQ(r->unit, r->key == FCC("XA07") ? 7 : 12);
  EXPECT_EQ(Find(rows, "speed"), nullptr);
  const std::string name = r->name;
  T_ACC_vUpdateAccessoryStatus();
  EXPECT_FALSE(Find(List(), name)->connected);  // nothing reports a unit online
  Set(FCC("CCST"), 6);
  T_ACC_vUpdateAccessoryStatus();
  EXPECT_TRUE(Find(List(), name)->connected);  // the point-of-sale state
}

TEST_F(AccessoryTask, TheDiagnosticStateShowsTheViewUntilShutdown)
{
  // Preset to TRUE so that the FALSE expected below must come from the fetch.
  BOOLEAN b = TRUE;
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(FCC("SVAC"), &b, nullptr, nullptr));
  EXPECT_FALSE(b);
  Set(FCC("CCST"), 5);
  Mail(CMD_ID_RUN_SYSTEM);
  H_DATABASE_bFetchBoolean(FCC("SVAC"), &b, nullptr, nullptr);
  EXPECT_FALSE(b);
  Set(FCC("CCST"), 7);
  Mail(CMD_ID_RUN_SYSTEM);
  H_DATABASE_bFetchBoolean(FCC("SVAC"), &b, nullptr, nullptr);
  EXPECT_TRUE(b);
  Mail(CMD_ID_SHUTDOWN);
  H_DATABASE_bFetchBoolean(FCC("SVAC"), &b, nullptr, nullptr);
  EXPECT_FALSE(b);
  // After shutdown a language change no longer rebuilds; a reset of the position still does.
  Set(FCC("XA07"), 1, kSonde);
  Mail(CMD_ID_RUN_SYSTEM);
  EXPECT_EQ(List().size(), 9u);
  Mail(CMD_ID_RESET_POS);
  EXPECT_EQ(List().size(), 10u);
}

TEST_F(AccessoryTask, ARebuildKeepsTheReplacedListReadable)
{
  // A reader may be part way through the list when mail replaces it, so the old entries have to
  // outlive the rebuild.
  SUPPORTED_ACCESSORY* old = T_ACC_pGetAccoryList();
  Mail(CMD_ID_NEW_DATA);
  ASSERT_NE(T_ACC_pGetAccoryList(), old);
  size_t n = 0;
  for (SUPPORTED_ACCESSORY* p = old; p; p = p->next) n++;  // the sanitizer would see a freed entry
  EXPECT_EQ(n, 9u);
}

TEST(AccessoryTaskFatal, AnotherOwnerOfItsMailboxKeyIsFatal)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child sends its standard output to standard error, the stream a death test matches. Exit
  // code 4 is reached if the start returns, and fails the test because 10 is expected.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        lsvc_test::InitServiceLayer();
        H_DATABASE_vInit();
        H_DATABASE_bUpdateEverythingU32(FCC("TAUX"), M_MENU, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_STALE);
        T_ACC_vStartForTest();
        _exit(4);
      },
      ::testing::ExitedWithCode(10), "Somebody else registered the Accessory Communications Task Maibox");
}

// ---- the view against its reviewed pictures

class InventoryView : public AccessoryTask {
 protected:
  void SetUp() override
  {
    // The base part comes first, since it cleans the database and starts the task; the inherited
    // TearDown removes the calls installed here.
    AccessoryTask::SetUp();
    ASSERT_TRUE(G_TRUETYPE_bInit());
    U_ACC_SEAM_vSetBluetoothCalls(&kSearch);
    U_ACC_SEAM_vSetCorvioVersions([] { return g_version; }, [] { return g_remote; });
  }
  static ::testing::AssertionResult Shot(const char* name)
  {
    // The canvas starts in a set colour, so pixels the view leaves unpainted are part of the
    // comparison too.
    Canvas shot(800, 480, 0x2A8F);
    T_ACC_vDrawInventoryView(shot.bmp, nullptr);
    return GOLDEN_Matches(shot.bmp, name);
  }
};

TEST_F(InventoryView, VersionsAndAPair)
{
  Set(FCC("ITMP"), 1);
  Set(FCC("IPFI"), 1);
  Set(FCC("GPSC"), 5);
  Set(FCC("IPUF"), 1);
  Set(FCC("IBTT"), 1);
  Set(FCC("CBTL"), 3);
  Set(FCC("CBTR"), 8);  // not available
  SetFloat(FCC("ISTW"), 0.0f);
  g_version = 1234, g_remote = 3001, g_search = PAIRED_VAREKS;
  EXPECT_TRUE(Shot("acc_inventory_pair"));  // "Corvio BT v1.234", the pair's rows, right UNCONNECTED
  // The items stay as they were; just the two globals differ from the first picture. Remote
  // version 3001 gave the "BT" title, 3000 does not.
  g_remote = 3000, g_search = SINGLE_VAREK;
  EXPECT_TRUE(Shot("acc_inventory_single"));  // "Corvio v1.234", one anchor row
}

TEST_F(InventoryView, FrozenLakeClosesUpTheRows)
{
  Set(FCC("SICE"), TRUE);
  // Both anchor items are set, so rows missing from the picture are left out by the frozen lake
  // state and not for lack of data.
  Set(FCC("IBTT"), 1);
  Set(FCC("IBTR"), 1);
  Set(FCC("ITMP"), 1);
  T_ACC_vInitSupportedAccessories();
  EXPECT_TRUE(Shot("acc_inventory_frozen_lake"));  // Speed, GPS and Temperature only
}

}  // namespace
