// The network sources through their calls: offers refreshed or added, sorting, selection and
// its published items, the side-looking rules, the NMEA 2000 GPS, tab activity, this unit's
// offers and the first-boot choice; the calls above the network are recorders.
// Compiled alone: its helpers (Item, Set, Offer) have names other files of the folder use.
#include <gtest/gtest.h>

#include <string.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "h_database.h"
#include "hp_path.h"
#include "lsvc_fixture.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_sources.h"
#include "temp_dir.h"

namespace {

// SetUp stores LOCAL in 'SMAC', which makes it this unit's own id; PEER and OTHER must differ from
// it to stand for other units.
const U32 LOCAL = 0x123456, PEER = 0x00ABCD, OTHER = 0x00EF01;

// Recorders append here in call order, so a test can compare the whole log and also prove that
// nothing else was called.
std::vector<std::string> g_calls;
// SetUp does not put this back to 1000, so a test may only advance it relative to its current
// value.
U32 g_nowMs = 1000;
bool g_tempSensors[2] = {false, false};

BOOLEAN RecSwitchLocal(U16 kind)
{
  g_calls.push_back("local " + std::to_string(kind));
  return TRUE;
}
void RecSwitchNetwork(U16 kind, U32 transducer, U32 unit)
{
  g_calls.push_back("network " + std::to_string(kind) + " " + std::to_string(transducer) + " " + std::to_string(unit));
}
// The tables live in static maps, whose nodes do not move when other keys are added, so a returned
// pointer stays good after later calls. Each slot holds the same text, "X1" for transducer 1,
// whichever slot the caller reads.
const ARRAY_OF_STRING_PTRS* RecName(U32 t)
{
  static std::map<U32, std::string> texts;
  static std::map<U32, ARRAY_OF_STRING_PTRS> tables;
  texts[t] = "X" + std::to_string(t);
  for (auto& p : tables[t]) p = texts[t].c_str();
  return &tables[t];
}
// One static buffer serves all calls, so a result lasts only until the next call. The suffix shows
// the last argument: 3, 0, 0 gives "3/0b" and 30, 0 with a nonzero third argument gives "30/0t".
const char* RecFrequency(U32 value, U32 kind, U32 byTransducer)
{
  static std::string text;
  text = std::to_string(value) + "/" + std::to_string(kind) + (byTransducer ? "t" : "b");
  return text.c_str();
}
// Packs transducer and kind into one number, so an entry's value shows which pair was asked for:
// transducer 2 with kind k gives 0x20 + k.
U32 RecBeams(U32 t, U32 kind) { return t * 0x10 + kind; }
// A bit set with one bit per sonar kind, numbered like tabs 0 to 2. Transducer 5 gives 4,
// side-looking only; 2 gives 5, 2-D and side-looking without down-looking; 26 falls to the default
// 7 and has all three. The side-looking and first-boot tests rest on these values.
U32 RecSources(U32 t) { return t == 1 ? 1 : t == 2 ? 5 : t == 5 ? 4 : 7; }
void RecComposite(void) { g_calls.push_back("composite"); }
// The range check comes first, so a sensor number above 1 never indexes the array.
BOOLEAN RecTemp(U32 sensor) { return sensor < 2 && g_tempSensors[sensor]; }
void RecRegister(U32 device, U32 source) { g_calls.push_back("register " + std::to_string(device) + " " + std::to_string(source)); }
void RecUnregister(U32 device) { g_calls.push_back("unregister " + std::to_string(device)); }
U32 Now(void) { return g_nowMs; }

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// instead of the helper.
std::string FileText(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The initialisers go by position, so they must follow the member order of T_ETHERNET_CALLS; a
// member added in the middle shifts those behind it. The null slots have no recorder here.
const T_ETHERNET_CALLS kRecorders = {
    RecSwitchLocal, RecSwitchNetwork, nullptr, RecName, RecFrequency, RecBeams, RecSources, RecComposite, nullptr,
    RecTemp,        RecRegister,      RecUnregister, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,        nullptr,          nullptr,       nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,        nullptr,          nullptr,
};

// The array reference accepts only keys of four characters plus the terminator, checked when
// compiling. A missing or invalid item gives the fallback, which keeps it apart from a stored 0.
U32 Item(const char (&key)[5], U32 fallback = 0xDEADBEEF)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(FCC(key), &v, &valid, nullptr) && valid ? v : fallback;
}
void Set(const char (&key)[5], U32 v) { H_DATABASE_bUpdateValueU32(FCC(key), v, P_NORMAL); }

void Offer(const char* name, U32 model, U32 col3, U32 col4, U32 id, U32 type, const char* text = nullptr,
           BOOLEAN saved = FALSE)
{
  const NETSRC_OFFER o = {name, model, col3, col4, id, type, saved, FALSE, text};
  T_ETHERNET_vAddNetSource(&o);
}

// Takes a snapshot of pointers in list order. Adding an offer can change the order, so tests ask
// again after each change instead of keeping an index.
std::vector<const NETSOURCE_ITEM*> Entries(U32 tab)
{
  std::vector<const NETSOURCE_ITEM*> out;
  for (const NETSOURCE_ITEM* e = T_ETHERNET_pFirstEntry(tab); e; e = e->pNextItem) out.push_back(e);
  return out;
}

// at() throws when the list is shorter than expected, which fails the test instead of reading past
// the end. The cast is there because selecting takes a non-const entry.
NETSOURCE_ITEM* Entry(U32 tab, size_t i) { return (NETSOURCE_ITEM*)Entries(tab).at(i); }

// The source lists, tabs, call table and clock belong to the module and outlive a test, so the
// fixture resets them before each test and again afterwards.
class NetSources : public testing::Test {
 protected:
  std::string root;
  static void SetUpTestSuite() { lsvc_test::InitServiceLayer(); }
  void SetUp() override
  {
    root = test_support::MakeTempDir("net-sources");
    HP_SetRoot(root.c_str());
    H_DATABASE_vInit();
    T_ETHERNET_vSetCalls(&kRecorders);
    T_ETHERNET_vSetClockForTest(Now);
    T_ETHERNET_vRemoveAllNetSources();
    T_ETHERNET_vResetTabs();
    // Cleared after the lists and tabs are reset, so that calls made by the reset do not show up
    // in logs that are compared whole.
    g_calls.clear();
    g_tempSensors[0] = g_tempSensors[1] = false;
    Set("SMAC", LOCAL);
    // The unit name is packed four characters to an item, first character in the top byte: "UNIT"
    // here and " A" in 'SUN1' give "UNIT A", which the first-boot test expects as a source name.
    Set("SUN0", 'U' << 24 | 'N' << 16 | 'I' << 8 | 'T');
    Set("SUN1", ' ' << 24 | 'A' << 16);
    // Starts the selected ids at 0, which matches none of the test units and differs from the
    // 0xFFFFFFFF stored when a kind is turned off. The keys are pointers in this loop, so Set,
    // which wants a literal, does not fit.
    for (const char* key : {"SN2D", "SNDI", "SNSI", "S360", "SNT1", "SNT2", "SNT3", "SNT4", "SNGP"})
      H_DATABASE_bUpdateValueU32(FOURCC(key[0], key[1], key[2], key[3]), 0, P_NORMAL);
  }
  // The lists are emptied while the recorders are still installed; only then are the call table
  // and clock taken away.
  void TearDown() override
  {
    T_ETHERNET_vRemoveAllNetSources();
    T_ETHERNET_vSetCalls(nullptr);
    T_ETHERNET_vSetClockForTest(nullptr);
    test_support::RemoveTree(root);
  }
};

}  // namespace

TEST_F(NetSources, TheSameOfferTwiceLeavesOneEntryAndATransducerChangeReplacesItInPlace)
{
  Offer("peer", 3, 1, 0x3, PEER, NETSRC_SONAR_2D);
  ASSERT_EQ(T_ETHERNET_u32EntryCount(0), 1u);
  // Kept so that later checks can compare addresses: an equal pointer proves the entry was
  // rewritten and not removed and added again.
  const NETSOURCE_ITEM* first = Entry(0, 0);
  Offer("peer", 3, 1, 0x3, PEER, NETSRC_SONAR_2D);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 1u);
  EXPECT_EQ(Entry(0, 0), first) << "no second entry";
  EXPECT_STREQ(first->col3Str, "X1");
  EXPECT_STREQ(first->col4Str, "3/0b");
  // The peer's new transducer overwrites its entry; another kind of the same unit is a new one.
  Offer("peer", 3, 30, 0x5, PEER, NETSRC_SONAR_2D);
  ASSERT_EQ(T_ETHERNET_u32EntryCount(0), 1u);
  EXPECT_EQ(Entry(0, 0), first);
  EXPECT_EQ(first->eCol3Val, 30u);
  EXPECT_STREQ(first->col4Str, "30/0t") << "2-D transducers 28..31 name their frequencies by transducer";
  // Goes to tab 1, so the count of tab 0 stays at one: an entry is matched within its own kind.
  Offer("peer", 3, 18, 0x100000, PEER, NETSRC_SONAR_DI);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 1u);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(1), 1u);
  // A lost offer seen again becomes available in place.
  T_ETHERNET_vDeleteNetSource(PEER, 30, NETSRC_SONAR_2D);
  // Deleting greys the entry but leaves it in the list, which is why first can still be read here.
  EXPECT_TRUE(first->bGrayed);
  Offer("peer", 3, 30, 0x5, PEER, NETSRC_SONAR_2D);
  EXPECT_FALSE(first->bGrayed);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 1u);
}

// Names and model texts from the network are cut to their fields; a list keeps 64 entries and
// drops the offers beyond them.
TEST_F(NetSources, LongTextsAreCutToTheirFieldsAndAListKeepsSixtyFourEntries)
{
  // Both texts are longer than their fields: 40 characters are cut to 15 and 100 to 61.
  const std::string longName(40, 'n'), longModel(100, 'm');
  Offer(longName.c_str(), 3, 1, 1, PEER, NETSRC_SONAR_2D, longModel.c_str());
  ASSERT_EQ(T_ETHERNET_u32EntryCount(0), 1u);
  EXPECT_EQ(std::string(Entry(0, 0)->sourceName), longName.substr(0, 15));
  EXPECT_EQ(std::string(Entry(0, 0)->modelStr), longModel.substr(0, 61));
  Offer("%s%n%s", 3, 1, 1, OTHER, NETSRC_SONAR_2D, "%n%n");  // texts, not formats
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 2u);
  // Two entries are listed already, so 62 of these 70 units fit and the last 8 are dropped.
  for (U32 unit = 0x100; unit < 0x100 + 70; ++unit) Offer("unit", 3, 1, 1, unit, NETSRC_SONAR_2D);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 64u);
  // Refreshing needs no free place, so a full list must still accept it.
  Offer("peer", 3, 1, 1, PEER, NETSRC_SONAR_2D);  // one already listed is still refreshed
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 64u);
}

// The three ids differ, so none of the offers refreshes another. The name decides first: alpha
// with transducer 2 stands before bravo with 9, and only between the two bravos does 9 go ahead of
// 1.
TEST_F(NetSources, EntriesSortByNameAndEqualNamesPutTheLargerTransducerFirst)
{
  Offer("bravo", 3, 1, 1, PEER, NETSRC_SONAR_2D);
  Offer("alpha", 3, 2, 1, OTHER, NETSRC_SONAR_2D);
  Offer("bravo", 3, 9, 1, 0x777, NETSRC_SONAR_2D);
  std::vector<std::pair<std::string, U32>> order;
  for (const NETSOURCE_ITEM* e : Entries(0)) order.push_back({e->sourceName, e->eCol3Val});
  EXPECT_EQ(order, (std::vector<std::pair<std::string, U32>>{{"alpha", 2}, {"bravo", 9}, {"bravo", 1}}));
}

TEST_F(NetSources, SelectingPublishesTheEntryAndPressingItAgainTurnsTheKindOff)
{
  Offer("peer-unit-name!!", 77, 1, 0x3, PEER, NETSRC_SONAR_2D, "Model Seventy-Seven");
  NETSOURCE_ITEM* e = Entry(0, 0);
  EXPECT_STREQ(e->sourceName, "peer-unit-name!") << "names keep 15 characters";
  ASSERT_TRUE(T_ETHERNET_bSelectNetSource(0, e, TRUE));
  EXPECT_EQ(Item("SN2D"), PEER);
  // Model 77 is 0x4D in the top byte and transducer 1 sits in the byte below, giving 0x4D010000.
  EXPECT_EQ(Item("S0NS"), (77u << 24) + (1u << 16) + 0);
  EXPECT_EQ(Item("S4NS"), 0x3u);
  EXPECT_EQ(Item("YST1"), 1u);
  EXPECT_EQ(Item("MST1"), 1u) << "device names from 74 on take the newer TVG";
  EXPECT_EQ(Item("SEN0"), (U32)('p' << 24 | 'e' << 16 | 'e' << 8 | 'r'));
  // With 0 as the fallback, the check holds for a stored 0 and for an item that was never written.
  EXPECT_EQ(Item("SEN3", 0), 0u);
  EXPECT_EQ(FileText(root + "/usr/korvel/networkTab/0"), "Model Seventy-Seven");
  // Comparing the whole log also proves that the local switch was not called for a peer's entry.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"network 0 1 " + std::to_string(PEER)}));
  // The last argument tells a key press from a selection by the program. Without a press, a
  // selected entry stays as it is and the call returns FALSE; with one, as below, it is turned
  // off.
  EXPECT_FALSE(T_ETHERNET_bSelectNetSource(0, e, FALSE)) << "selected already, not pressed";
  ASSERT_TRUE(T_ETHERNET_bSelectNetSource(0, e, TRUE));
  EXPECT_FALSE(e->bSelected);
  // Turning off stores 0xFFFFFFFF in the id and the packed source, but 0 in the beams and the
  // transducer.
  EXPECT_EQ(Item("SN2D"), 0xFFFFFFFFu);
  EXPECT_EQ(Item("S0NS"), 0xFFFFFFFFu);
  EXPECT_EQ(Item("S4NS"), 0u);
  EXPECT_EQ(Item("YST1"), 0u);
}

// RecSources gives 4 for transducer 5, so it has no down-looking bit, and 7 for transducer 26,
// which does. A derived down-looking entry therefore depends on which unit is selected for
// side-looking.
TEST_F(NetSources, ASideLookingTransducerWithoutDownLookingBeamsAddsADownLookingEntry)
{
  Set("SNSI", 0xFFFFFFFF);
  Set("SNDI", PEER);  // the down-looking choice names the same unit
  // Refused because 'SNSI' names no unit yet, although 'SNDI' already names this one.
  Offer("peer", 3, 5, 0x400, PEER, NETSRC_SONAR_DI);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(1), 0u) << "a derived DI offer of a unit not selected for SI";
  Offer("peer", 3, 5, 0x400, PEER, NETSRC_SONAR_SI);
  ASSERT_TRUE(T_ETHERNET_bSelectNetSource(2, Entry(2, 0), FALSE));
  EXPECT_EQ(Item("SNSI"), PEER);
  EXPECT_EQ(Item("YST3"), 5u);
  ASSERT_EQ(T_ETHERNET_u32EntryCount(1), 1u);
  EXPECT_EQ(Entry(1, 0)->eCol3Val, 5u);
  EXPECT_EQ(Entry(1, 0)->id, PEER);
  EXPECT_EQ(Item("YST2"), 5u) << "no DI in use: the derived one is taken";

  Offer("other", 3, 26, 0x400, OTHER, NETSRC_SONAR_SI);
  // "other" sorts before "peer" and takes index 0; asserting it keeps the next selection from
  // hitting the wrong entry.
  ASSERT_STREQ(Entry(2, 0)->sourceName, "other");
  ASSERT_TRUE(T_ETHERNET_bSelectNetSource(2, Entry(2, 0), FALSE));
  EXPECT_EQ(Item("YST3"), 26u);
  // The one entry counted is still the derived one of the peer, now greyed; selecting transducer
  // 26 added none.
  EXPECT_EQ(T_ETHERNET_u32EntryCount(1), 1u) << "transducer 26 has down-looking beams of its own";
  EXPECT_TRUE(Entry(1, 0)->bGrayed) << "the derived DI of the previous side-looking source ends";
  EXPECT_EQ(Item("YST2"), 0u);
}

TEST_F(NetSources, ModelTextsAndTabsFollowTheOffers)
{
  Offer("peer", 90, 1, 1, PEER, NETSRC_SONAR_2D);
  // No model text came with the offer and 90 lies beyond the known numbers, so the text falls back
  // while the number itself is kept. The two calls below show the limit: 80 has a name, 81 has
  // none.
  EXPECT_STREQ(Entry(0, 0)->modelStr, "Unknown");
  EXPECT_EQ(Entry(0, 0)->eModel, 90u);
  EXPECT_STREQ(T_ETHERNET_vGetModelFromEnum(81), "Unknown");
  EXPECT_STREQ(T_ETHERNET_vGetModelFromEnum(80), "Unit 80");
  EXPECT_TRUE(T_ETHERNET_bTabActive(0));
  // GPS: hidden without entries; an active GPS tab falls back to Status when its last goes.
  EXPECT_FALSE(T_ETHERNET_bTabActive(NETSRC_GPS_TAB));
  Offer("peer", 3, 0, 2, PEER, NETSRC_GPS);
  EXPECT_TRUE(T_ETHERNET_bTabActive(NETSRC_GPS_TAB));
  T_ETHERNET_vSetActiveTab(NETSRC_GPS_TAB);
  T_ETHERNET_vRemoveAllNetSources();
  // The list is emptied first and the tabs are brought up to date by this call, which then finds
  // no GPS entry and leaves the hidden tab.
  T_ETHERNET_vUpdateNetworkSourceTabs(NETSRC_GPS);
  EXPECT_FALSE(T_ETHERNET_bTabActive(NETSRC_GPS_TAB));
  EXPECT_EQ(T_ETHERNET_u32ActiveTab(), (U32)NETSRC_STATUS_TAB);
  // Temperature: one tab per offer, up to four, and 'ITMC' with them.
  for (U32 i = 0; i < 5; ++i) Offer("t", 3, 0, 0, 0x100 + i, NETSRC_TEMP);
  // Five offers were made, but only tabs 4 to 7 exist for them, so the fifth is not counted.
  EXPECT_EQ(Item("ITMC"), 4u);
  for (U32 tab = 4; tab < 8; ++tab) EXPECT_TRUE(T_ETHERNET_bTabActive(tab)) << tab;
  // The top two bits of the id hold the position, 0 to 3, enough for the four tabs: tab 5 is the
  // second and reads 1.
  EXPECT_EQ(Entry(5, 0)->id >> 30, 1u) << "each temperature tab's copy carries its position";
}

TEST_F(NetSources, AnNmea2000GpsIsTakenApartAndItsChoiceStoredByteForByte)
{
  // Three parts separated by line feeds: the second becomes the model text and the third the
  // source name. The first is not shown in those fields but is stored on selection.
  char info[64] = "Gateway\nGPS 19x\n123456 more";
  Offer(info, NETSRC_MODEL_NMEA2K, 5, 2, 0, NETSRC_GPS);
  ASSERT_EQ(T_ETHERNET_u32EntryCount(NETSRC_GPS_TAB), 1u);
  NETSOURCE_ITEM* e = Entry(NETSRC_GPS_TAB, 0);
  EXPECT_STREQ(e->modelStr, "GPS 19x");
  EXPECT_STREQ(e->sourceName, "123456 more");
  EXPECT_STREQ(e->col3Str, "NMEA2K");
  Set("SNGP", 0x4242);
  ASSERT_TRUE(T_ETHERNET_bSelectNetSource(NETSRC_GPS_TAB, e, TRUE));
  // The first character is in the lowest byte here, unlike 'SEN0', where it is in the highest.
  EXPECT_EQ(Item("SNN0"), (U32)('G' | 'a' << 8 | 't' << 16 | 'e' << 24));
  EXPECT_EQ(Item("SNNG"), 0u);
  EXPECT_EQ(Item("SGPD"), (U32)TRUE);
  EXPECT_EQ(Item("SGPP"), 11u);
  EXPECT_EQ(Item("SNGP"), 0x4242u) << "the selected id stays";
  EXPECT_EQ(Item("SDNG"), 0xFF00020Bu);
  // Texts that do not end within 64 characters, lack a line feed or have no model part are dropped.
  char full[64];
  // The buffer is filled to its last byte with no terminator, while both line feeds are in place,
  // so only the missing end can be the reason for dropping it.
  memset(full, 'x', sizeof full);
  full[3] = full[9] = '\n';
  Offer(full, NETSRC_MODEL_NMEA2K, 5, 2, 0, NETSRC_GPS);
  for (const char* bad : {"Gateway\nno second line feed", "Gateway\n\nserial"}) {
    char copy[64] = {};
    strcpy(copy, bad);
    Offer(copy, NETSRC_MODEL_NMEA2K, 5, 2, 0, NETSRC_GPS);
  }
  EXPECT_EQ(T_ETHERNET_u32EntryCount(NETSRC_GPS_TAB), 1u);
}

TEST_F(NetSources, ThisUnitsOfferIsTakenAtOnceOnFirstBootAndAPeersTwoSecondsLater)
{
  // 31 sets five bits, one per kind still waiting for its first choice; taking a source clears the
  // bit of its kind.
  Set("SSFB", 31);
  Set("SN2D", 0xFFFFFFFF);
  Set("SSEN", 1);
  Set("ITXD", 1);
  Set("SSTS", 2);  // 2-D and SI: a DI offer with the SI beams too
  T_ETHERNET_vSetupLocalSonarSources();
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 1u);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(1), 1u);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(2), 1u);
  // Transducer 2 has no down-looking bit in RecSources, so its down-looking offer carries the
  // beams asked for with the side-looking kind.
  EXPECT_EQ(Entry(1, 0)->eCol4Val, RecBeams(2, NETSRC_SONAR_SI));
  EXPECT_STREQ(Entry(0, 0)->sourceName, "UNIT A");
  EXPECT_EQ(Item("SN2D"), LOCAL);
  EXPECT_EQ(Item("SSFB") & 1, 0u);

  // A peer's DI offer: taken 2 s later, unless a choice was stored meanwhile.
  Set("SNSI", 0xFFFFFFFF);
  // The 0 does not count as a stored choice: the peer's offer is still taken below.
  Set("SNDI", 0);
  Set("SSFB", 31);
  T_ETHERNET_vRemoveAllNetSources();
  Offer("peer", 3, 18, 0x100000, PEER, NETSRC_SONAR_DI);
  Offer("peer", 3, 5, 0x400, PEER, NETSRC_SONAR_SI);
  Set("SNSI", 0x999);  // the user chose meanwhile
  // TRUE means a choice is still waiting for its time; once the two seconds are over and the kinds
  // are settled, the call returns FALSE.
  EXPECT_TRUE(T_ETHERNET_bCheckDetectTimeouts());
  g_nowMs += 2000;
  EXPECT_FALSE(T_ETHERNET_bCheckDetectTimeouts());
  EXPECT_EQ(Item("SNDI"), PEER);
  EXPECT_TRUE(Entry(1, 0)->bSelected);
  EXPECT_FALSE(Entry(2, 0)->bSelected);
  // Bits 1 and 2 are cleared, leaving 25. The side-looking bit goes too, although the user's own
  // choice was kept and no entry selected.
  EXPECT_EQ(Item("SSFB"), 31u & ~6u);
}

TEST_F(NetSources, WithoutAnIdentityThereAreNoLocalOffersAndTemperatureSlotsShowBothSensors)
{
  // Everything else a local offer needs is set, so the zero 'SMAC' alone explains the empty lists.
  Set("SSEN", 1);
  Set("ITXD", 1);
  Set("SSTS", 1);
  Set("SMAC", 0);
  T_ETHERNET_vSetupLocalSonarSources();
  g_tempSensors[0] = g_tempSensors[1] = true;
  T_ETHERNET_vSetupLocalTempSources();
  EXPECT_EQ(T_ETHERNET_u32EntryCount(0), 0u);
  EXPECT_EQ(T_ETHERNET_u32EntryCount(4), 0u);
  Set("SMAC", LOCAL);
  for (FOURCHARID key : {FCC("SNT1"), FCC("ST1D"), FCC("SNT2"), FCC("ST2D")})
    H_DATABASE_bUpdateValueU32(key, 0xFFFFFFFF, P_NORMAL);
  T_ETHERNET_vSetupLocalTempSources();
  EXPECT_EQ(Item("ITMC"), 2u);
  // The mask removes the two position bits, leaving the plain id; the last two checks read those
  // bits, 0 for slot 1 and 1 for slot 2.
  EXPECT_EQ(Item("SNT1") & 0x3FFFFFFF, LOCAL) << "slot 1: the transducer sensor";
  EXPECT_EQ(Item("SNT2") & 0x3FFFFFFF, LOCAL | NETSRC_SECOND_ID) << "slot 2: the auxiliary sensor";
  EXPECT_EQ(Item("SNT1") >> 30, 0u);
  EXPECT_EQ(Item("SNT2") >> 30, 1u);
}
