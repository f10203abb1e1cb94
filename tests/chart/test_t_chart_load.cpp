// Chart loading and card slots: card kinds of slot 0, the vendor chart tables (best scales,
// port-services tables, a chart that fails while loading, a full picture pool), the selector
// and its reset, the saved layers and the GPS fix test.
#include <gtest/gtest.h>

#include <string.h>

#include <array>
#include <string>
#include <vector>

#include "bp_portservices.h"
#include "chart_cards.h"
#include "chart_fixture.h"
#include "gen_vendorchart.h"
#include "t_chart_load.h"
#include "t_chart_readb.h"
#include "u_chart_generic_brenmar.h"
#include "u_menu.h"
#include "u_wstring.h"
#include "vendor_files_fake.h"

using namespace chart_test;

namespace {

// Holds copies of the first string of each note, so the number and the order of the notes can be
// checked.
std::vector<std::string> g_loadNotes;

// The note call is the one entry supplied; loading has to work with the other two null.
const T_CHART_LOAD_NAV_CALLS kLoadNav = {
    .pfnResetEditState = nullptr,
    .pfnSetNavUINote = [](const char* const* t) { g_loadNotes.push_back(t[0]); },
    .pfnOnTarnvaleCardOpen = nullptr,
};

// A site table: "BPS1", count, record size 12, then qualifier, type, code, x, y.
std::vector<unsigned char> SiteTable(const std::vector<std::array<int, 4>>& sites)
{
  std::vector<unsigned char> b = {'B', 'P', 'S', '1'};
  PutLE(b, sites.size(), 2);
  PutLE(b, 12, 2);
  for (const auto& s : sites) {
    PutLE(b, (unsigned)s[0], 1);
    PutLE(b, 1, 1);
    PutLE(b, 0, 2);
    // A negative coordinate keeps its two's complement bits: -5 is written as FB FF FF FF.
    PutLE(b, (unsigned)s[1], 4);
    PutLE(b, (unsigned)s[2], 4);
  }
  return b;
}

// Fixture that gives each test an empty card directory, fake vendor file access and no port table
// address, and takes all of it away again afterwards.
class ChartLoad : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0");
    // The mount directory itself is made again, so the tests see an empty card rather than a
    // missing one.
    MakeBoardDir("/mnt/mmc0");
    T_CHART_vSetVendorFilesForTest(&g_fakeVendorFiles);
    T_CHART_LOAD_vSetNav(&kLoadNav);
    g_loadNotes.clear();
    g_portDirectoryAddress = 0;
    SetBool("CSD0", true);
  }
  void TearDown() override
  {
    T_CHART_vSetVendorFilesForTest(nullptr);
    T_CHART_LOAD_vSetNav(nullptr);
    g_portDirectoryAddress = 0;
    // The cache is reset and the card emptied before the final load, which therefore finds nothing
    // to keep.
    U_CHART_CACHE_vInit();
    RemoveBoardTree("/mnt/mmc0");
    MakeBoardDir("/mnt/mmc0");
    T_CHART_vLoadCharts(0);  // no chart stays loaded for the tests after these
    ChartTest::TearDown();
  }
};

TEST_F(ChartLoad, CardKindsOfSlotZero)
{
  // Vendor charts win over a lake map on the same card. A lake list without its data file gives -1
  // even though setup.bin alone would give 4, and the aerial name counts only as a directory.
  struct Case {
    const char* what;
    std::vector<const char*> files, dirs;
    S32 kind;
  } cases[] = {
      {"nothing", {}, {}, -1},
      {"vendor charts beside a lake map", {"TvaleMap/setup.bin"}, {"vavudiziz/charts"}, 0},
      {"vendor charts spelt in capitals", {}, {"VAVUDIZIZ/CHARTS"}, 0},
      {"lake list without its data", {"TvaleMap/setup.bin", "lakes/lakelist.txt"}, {}, -1},
      {"lake list with its data", {"TvaleMap/setup.bin", "lakes/lakelist.txt", "lakes/tkqzqw.bin"}, {}, 5},
      {"zero-line grid", {"TvaleMap/setup.bin", "TvaleMap/dqgrddef.bin"}, {}, 2},
      {"aerial directory", {"TvaleMap/setup.bin"}, {"aer/Tvalemap"}, 6},
      {"aerial name as a file", {"TvaleMap/setup.bin", "aer/Tvalemap"}, {}, 4},
      {"plain lake map", {"TvaleMap/setup.bin"}, {}, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case starts from an empty card, since files left by the case before would change the
    // kind found.
    RemoveBoardTree("/mnt/mmc0");
    MakeBoardDir("/mnt/mmc0");
    // One zero byte is enough: the kind follows from which names exist, not from what the files
    // hold.
    for (const char* f : k.files) ASSERT_TRUE(WriteBoardFile(std::string("/mnt/mmc0/") + f, {0}));
    for (const char* d : k.dirs) MakeBoardDir(std::string("/mnt/mmc0/") + d);
    // A stale kind in the other slot, which the call has to replace with -1.
    SetS32("CSL1", 3);
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    EXPECT_EQ(k.kind, S32Item("CSL0"));
    EXPECT_EQ(-1, S32Item("CSL1"));
    EXPECT_EQ(TRUE, (BOOLEAN)U32Item("CSLR"));
    EXPECT_EQ(FALSE, (BOOLEAN)U32Item("CLMR", TRUE));
    // Kinds 2 to 6 count as legacy cards; -1 for no card and 0 for vendor charts do not.
    EXPECT_EQ(k.kind >= 2 && k.kind <= 6, T_CHART_bQZLegacyCardAvailable() == TRUE);
  }
}

TEST_F(ChartLoad, EachMapGetsItsBestScale)
{
  // Halving the first argument lowers the scale by one step, and type 0 comes out two steps below
  // type 2.
  EXPECT_EQ(17, T_CHART_s32BestChartScale(3704.54, 2));
  EXPECT_EQ(16, T_CHART_s32BestChartScale(3704.54 / 2, 2));
  EXPECT_EQ(15, T_CHART_s32BestChartScale(3704.54, 0));
  // The second map is four times the first with type 0: two steps up from 15 gives 17, the same
  // best scale as the first map.
  ASSERT_TRUE(WriteBoardFile(kCharts + "A.NV2", ChartFileBytes({{3704.54, 2}, {3704.54 * 4, 0}})));
  T_CHART_vLoadCharts(0);
  ASSERT_EQ(1u, T_CHART_u32LoadedCharts());
  const T_CHART_LOADED* c = T_CHART_pLoadedChart(0);
  EXPECT_EQ(17, c->pBestScale[0]);
  EXPECT_EQ(17, c->pBestScale[1]);
  EXPECT_TRUE(c->bRemovable);
  EXPECT_EQ(2, c->s32SelectType);
  EXPECT_EQ(1u, c->pResource->usCurrentlySelectedLanguage);  // "LL" and "EN"'s neighbours refused: "EN"
  EXPECT_TRUE(T_CHART_bVavudizizCardAvailable());
}

TEST_F(ChartLoad, AGeneratedCardsTextsLoadInTheUnitsLanguage)
{
  T_CHART_vSetVendorFilesForTest(nullptr);  // the vendor chart access itself
  const vendorchart::Bytes card = vendorchart::SampleCard();
  ASSERT_TRUE(WriteBoardFile(kCharts + "SAMPLE.NV2", std::vector<unsigned char>(card.begin(), card.end())));
  // The card holds two languages, so the expected value is an index into its own list. A language
  // it lacks falls back to index 0.
  const std::pair<U32, UINT16> rows[] = {{LANGUAGE_FRENCH, 1}, {0, 0}, {LANGUAGE_GERMAN, 0}};  // German: not on the card
  for (auto [language, selected] : rows) {
    SCOPED_TRACE(language);
    T_CHART_vLoadCharts(language);
    ASSERT_EQ(1u, T_CHART_u32LoadedCharts());
    const T_CHART_LOADED* c = T_CHART_pLoadedChart(0);
    EXPECT_EQ(3, c->pDirectory->iNumOfMaps);
    ASSERT_NE(nullptr, c->pResource);
    EXPECT_EQ(selected, c->pResource->usCurrentlySelectedLanguage);
    EXPECT_EQ(2, c->pResource->sLanguageDirectory.iNumOfLanguages);
    UCHAR text[64];
    // Goes in as the room in the buffer and comes back as the length of the text, which the
    // comparison below uses.
    UINT16 len = sizeof text;
    // A read error inside the vendor access jumps to this buffer instead of returning, so it must
    // be armed in this frame before the call. A jump lands in the else branch and fails the test.
    if (setjmp(*U_CHART_CACHE_pJumpBuffer()) == 0) {
      EXPECT_EQ(CH2_SUCCESS, ch2_GetResourceText(9, c->pResource, text, &len));
      // The expected French text is in wide characters and the English one in single bytes, so the
      // comparison is made on raw bytes.
      const vendorchart::Bytes want = selected ? vendorchart::Wide("Carte exemple") : vendorchart::Bytes{'S', 'a', 'm', 'p', 'l', 'e', ' ', 'c', 'h', 'a', 'r', 't'};
      EXPECT_EQ(want, vendorchart::Bytes(text, text + len));
    } else {
      ADD_FAILURE() << "read error";
    }
  }
}

// The second chart's port table lies past its file's end: the read jumps back, loading starts
// once more without that chart, and the first chart's port table is read.
TEST_F(ChartLoad, AReadErrorWhileLoadingLoadsAgainWithoutTheFailingChart)
{
  // One address serves for both charts. The good file is padded to 20,000 bytes and has its table
  // there; the bad one ends earlier.
  g_portDirectoryAddress = 20000;
  std::vector<unsigned char> good = ChartFileBytes({{1000, 0}});
  good.resize(20000);
  const std::vector<unsigned char> sites = SiteTable({{PORT, 100, 200}, {TIDE_STATION, -5, 7}});
  good.insert(good.end(), sites.begin(), sites.end());
  ASSERT_TRUE(WriteBoardFile(kCharts + "GOOD.NV2", good));
  ASSERT_TRUE(WriteBoardFile(kCharts + "BAD.NV2", ChartFileBytes({{1000, 0}})));
  // The counter runs on across loads, so the test compares it with its value before the load.
  const U32 before = T_CHART_LOAD_u32RestartsForTest();
  T_CHART_vLoadCharts(0);
  EXPECT_EQ(before + 1, T_CHART_LOAD_u32RestartsForTest());
  ASSERT_EQ(1u, T_CHART_u32LoadedCharts());
  char name[256];
  // The charts are told apart by the file name behind the device id, because the order of loading
  // is not fixed here.
  U_CHART_CACHE_bGetChartFilename((S32)T_CHART_pLoadedChart(0)->u32ChartDeviceId, name);
  EXPECT_STREQ("GOOD.NV2", name);
  int tables = 0;
  // Goes through every chart index and counts those that have a table: one table with two records
  // shows that nothing of the failed first attempt stayed behind.
  for (S32 i = 0; i < T_CHART_s32NumCharts(); i++)
    if (const BPTABLE* t = (const BPTABLE*)T_CHART_pBluePagesTable((U32)i, FALSE)) {
      tables++;
      EXPECT_EQ(2u, t->SiteDataTab.nrecords);
    }
  EXPECT_EQ(1, tables);
}

TEST_F(ChartLoad, ChartsThatNoLongerFitThePoolAreLeftOut)
{
  for (int i = 0; i < 6; i++) ASSERT_TRUE(WriteBoardFile(kCharts + "C" + std::to_string(i) + ".NV2", ChartFileBytes({{1000, 0}})));
  // Room for the lake-map heap, four pictures and about two charts' tables.
  const U32 keep = 8 * 1024 * 768 + 4 * CHART_IMAGE_BYTES + 2 * 62000 + 30000;
  // Takes everything but the kept amount from the pool. Beyond the heap and the pictures 2 * 62000
  // + 30000 = 154000 bytes remain, too little for the tables of six charts.
  T_CHART_pvMalloc(T_CHART_u32MallocBytesLeft() - keep);
  T_CHART_vLoadCharts(0);
  // The bounds are loose because the table size of a chart is only estimated; what matters is that
  // some charts load and others are left out.
  EXPECT_GE(T_CHART_u32LoadedCharts(), 1u);
  EXPECT_LE(T_CHART_u32LoadedCharts(), 3u);
  // Charts are dropped rather than allowed to eat into the room for the lake-map heap and the four
  // pictures.
  EXPECT_GE(T_CHART_u32MallocBytesLeft(), (U32)(8 * 1024 * 768 + 4 * CHART_IMAGE_BYTES));
}

TEST_F(ChartLoad, AGoneSelectionFallsBackToAutoWithANote)
{
  MakeBoardDir("/mnt/mmc0/VAVUDIZIZ/CHARTS");
  ASSERT_TRUE(WriteBoardFile(kCharts + "A.NV2", ChartFileBytes({{1000, 0}})));
  // The selection is held both in the database and in g_CHART. Both start at 5, and both must be
  // back at 0 after the set-up.
  SetU32("SCSL", 5);
  g_CHART.Plotvault = 5;
  T_CHART_vEstablishChartTypesInSlots(FALSE);
  // Establishing the slots leaves 'CSLR' TRUE; it is cleared so that the set-up starts with it
  // FALSE.
  SetBool("CSLR", false);
  T_CHART_vSetupCharts(0);
  EXPECT_EQ(0u, U32Item("SCSL"));
  EXPECT_EQ(0u, g_CHART.Plotvault);
  ASSERT_EQ(1u, g_loadNotes.size());
  EXPECT_EQ("Selected Chart Card not found. Switching to Auto Map Source", g_loadNotes[0]);
  DB_TEXT_TABLE names[CHART_MAP_SOURCES];
  U32 values[CHART_MAP_SOURCES];
  // Only the first n entries of the two arrays are filled, and they run in parallel. The value is
  // the source number, not the position: the third label has value 6. The lost selection, 5, is
  // not offered.
  const U32 n = T_CHART_u32MapSourceChoices(names, values);
  std::vector<std::string> labels;
  for (U32 i = 0; i < n; i++) labels.push_back(names[i][0]);
  EXPECT_EQ((std::vector<std::string>{"Auto", "Omnivel", "Vavudiziz", "Veltrane Basemap"}), labels);
  EXPECT_EQ((std::vector<U32>{0, 1, 6, 7}), std::vector<U32>(values, values + n));
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartVavudiziz());
}

// Fills a stretch of the stack below the caller, as the calls that follow a return do.
__attribute__((noinline)) void ScribbleStack()
{
  // Volatile keeps the compiler from dropping writes that nothing reads, and noinline gives the
  // function a frame of its own where the returned call had its locals.
  volatile unsigned char scratch[8192];
  for (size_t i = 0; i < sizeof scratch; i++) scratch[i] = 0xA5;
}

// The menu keeps the choice lists of the "Map Source" selector, not a copy: they are still the
// choices after the call that registered them has returned.
TEST_F(ChartLoad, TheMapSourceListsOutliveTheirRegistration)
{
  SetU32("TMNU", M_MENU);
  Drain(M_MENU);
  T_CHART_vRegisterPlotvaultMenuItem();
  // Were the lists locals of the registering function, this would overwrite them before the mail
  // is read.
  ScribbleStack();
  DB_TEXT_TABLE names[CHART_MAP_SOURCES];
  U32 values[CHART_MAP_SOURCES];
  const U32 n = T_CHART_u32MapSourceChoices(names, values);
  bool bFound = false;
  while (RTXCMSG* r = L_MBOX_Receive(M_MENU)) {
    const MSG_ADD_MENU_ITEM* a = (const MSG_ADD_MENU_ITEM*)r;
    if (a->header.Cmd == CMD_ID_REGISTER_MENU_ITEM && std::string(a->descriptor.pMenuName[0]) == "Map Source") {
      bFound = true;
      const M_SELECTION_BOX_PARAMETERS& l = a->descriptor.parameters.selector;
      ASSERT_EQ(l.numberSelections, n);
      for (U32 i = 0; i < n; i++) {
        // For the texts the comparison is between table addresses, not strings. Reading the values
        // through the mail's pointer shows that the array behind it is still intact.
        EXPECT_EQ(l.pSelectionList[i], names[i]) << i;
        EXPECT_EQ(l.pSelectionValueArray[i], values[i]) << i;
      }
    }
    H_MEMORY_vDumpMail(r);
  }
  EXPECT_TRUE(bFound);
  H_DATABASE_vDeleteEntry(Id("TMNU"));
}

// Two layer records with cache ids "AA01" and "BB02"; a saved overlay naming a stale id.
const char* const kIds[] = {"AA01", "BB02"};
// The type and id entries check the index themselves: past the two records they give -1 and null,
// so a saved index that is too high finds no match.
const U_CHART_CATALOGUE kCatalogue = {
    .bLoaded = []() -> BOOLEAN { return TRUE; },
    .u32NumOfRecords = []() -> U32 { return 2; },
    .pcLayerPath = [](U32) -> const char* { return "/mnt/mmc0/layer/"; },
    .pcCacheID = [](U32 i) -> const char* { return i < 2 ? kIds[i] : nullptr; },
    .eCardType = [](U32 i) -> S32 { return i < 2 ? 4 : -1; },
};

// The set-up finds the internal base map: with no card the in-house engine draws it, with or
// without the vendor world chart; without the base map the vendor library does.
TEST_F(ChartLoad, AnInternalBaseMapSelectsTheInHouseEngine)
{
  // Stands in for the in-house engine and knows the base map by its path alone, so a file of one
  // byte will do. It is static because the engine stays registered through a pointer until it is
  // set back to null.
  static const U_CHART_DATA_ENGINE s_engine = {
      [](const char* f) -> S32 { return strstr(f, "/Brenmar/unified-basemap-r1.tav") ? 1 : 0; },
      [](TavMapDataInfo* p, const char* f) { *p = TavMapDataInfo{strstr(f, "unified") ? 590843 : 0, 1, 1000, {}}; },
      nullptr, nullptr, nullptr, nullptr, nullptr};
  U_CHART_GENERIC_vSetDataEngineForTest(&s_engine);
  // Follows the change of engine, so that nothing found through the previous one is carried into
  // the cases.
  U_CHART_GENERIC_vResetBrenmarDataForTest();
  RemoveBoardTree("/usr/korvel/Brenmar");
  RemoveBoardTree("/usr/korvel/VAVUDIZIZ");
  const std::string world = "/usr/korvel/VAVUDIZIZ/CHARTS/world.nv2";
  const struct {
    const char* what;
    bool bBaseMap, bWorld, bInHouse;
  } cases[] = {
      {"base map and world chart", true, true, true},
      {"base map alone", true, false, true},
      {"world chart alone", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both trees are cleared for each case, because the world chart of the first would otherwise
    // still be there in the second.
    RemoveBoardTree("/usr/korvel/Brenmar");
    RemoveBoardTree("/usr/korvel/VAVUDIZIZ");
    if (c.bBaseMap) {
      ASSERT_TRUE(WriteBoardFile("/usr/korvel/Brenmar/unified-basemap-r1.tav", {0}));
    }
    if (c.bWorld) {
      ASSERT_TRUE(WriteBoardFile(world, ChartFileBytes({{3704.54, 2}})));
    }
    T_CHART_vEstablishChartTypesInSlots(FALSE);
    SetBool("CSLR", false);
    U_CHART_CACHE_vCloseAllChartFiles();
    // Files are closed and memory is given back before each set-up, so no chart of the case before
    // stays open or loaded.
    T_CHART_vFreeAll();
    T_CHART_vSetupCharts(0);
    // The last case comes after two with the base map and without a reset in between, so the
    // set-up must look for the file again and not trust its earlier result.
    EXPECT_EQ(c.bBaseMap, U_CHART_GENERIC_bHasBrenmarData() == TRUE);
    EXPECT_EQ(c.bInHouse, U_CHART_GENERIC_bIsChartBrenmar() == TRUE);
    EXPECT_EQ(!c.bInHouse, U_CHART_GENERIC_bIsChartVavudiziz() == TRUE);
    // The engine in use is also published in 'IPCS': 4 for the in-house one and 0 for the vendor
    // library.
    EXPECT_EQ(c.bInHouse ? 4u : 0u, U32Item("IPCS"));
  }
  RemoveBoardTree("/usr/korvel/Brenmar");
  RemoveBoardTree("/usr/korvel/VAVUDIZIZ");
  U_CHART_CACHE_vCloseAllChartFiles();
  T_CHART_vFreeAll();
  // Set back to null before the static engine could be used by other tests, and the findings made
  // through it are cleared after that.
  U_CHART_GENERIC_vSetDataEngineForTest(nullptr);
  U_CHART_GENERIC_vResetBrenmarDataForTest();
}

TEST_F(ChartLoad, AStaleSavedOverlayIsDroppedAndTheBaseKept)
{
  U_CHART_GENERIC_vSetEnginesForTest(nullptr, nullptr, &kCatalogue);
  MakeBoardDir("/mnt/mmc0/layer/tvalemap");
  // The database is given pointers to these arrays, so they are static and stay valid after the
  // test has returned.
  static char base[] = "BB02", overlay[] = "ZZ99";
  // The saved base is index 1 with id "BB02" and type 4, which agrees with record 1 of the
  // catalogue. The overlay's index 0 is in range too, but record 0 is "AA01" and not "ZZ99", so
  // the id decides.
  SetS32("SCB1", 1);
  SetS32("SCB2", 4);
  H_DATABASE_bUpdateEverythingVoidPointer(Id("SCB3"), base, P_NORMAL, D_POINTER, nullptr, DB_NEVER_STALE);
  SetS32("SCO1", 0);
  SetS32("SCO2", 4);
  H_DATABASE_bUpdateEverythingVoidPointer(Id("SCO3"), overlay, P_NORMAL, D_POINTER, nullptr, DB_NEVER_STALE);
  // Starts as a valid index, so that -1 afterwards shows that the set-up dropped it.
  g_CHART.s32OverlayLayerIndex = 0;
  SetBool("CSLR", false);
  T_CHART_vSetupCharts(0);
  EXPECT_EQ(1u, g_CHART.u32BaseLayerIndex);
  EXPECT_EQ(1u, g_CHART.u32BaseLayerIndexR);
  EXPECT_EQ(-1, g_CHART.s32OverlayLayerIndex);
}

TEST_F(ChartLoad, NoFixWhenTheFixItemSaysSoOrAPositionIsMissing)
{
  EXPECT_FALSE(T_CHART_bGPSNoFix());  // no fix item at all
  SetU32("IPFI", 0);
  EXPECT_TRUE(T_CHART_bGPSNoFix());
  // A good fix item alone is not enough: latitude, longitude and heading must exist as well. The
  // answer stays TRUE until the heading, the last of the three, is set below.
  SetU32("IPFI", 1);
  EXPECT_TRUE(T_CHART_bGPSNoFix());
  SetFloat("ILAT", 45);
  SetFloat("ILON", 9);
  EXPECT_TRUE(T_CHART_bGPSNoFix());
  SetFloat("IHDG", 90);
  EXPECT_FALSE(T_CHART_bGPSNoFix());
}

TEST_F(ChartLoad, ReloadMakesTheChartsAvailableAgain)
{
  ASSERT_TRUE(WriteBoardFile(kCharts + "A.NV2", ChartFileBytes({{1000, 0}})));
  T_CHART_vReloadCharts();
  EXPECT_TRUE(T_CHART_bChartsAreLoaded());
  EXPECT_EQ(1u, T_CHART_u32LoadedCharts());
  EXPECT_EQ(FALSE, (BOOLEAN)U32Item("IPEN"));
  // The chart is deleted while it is loaded; the second reload must go by what is on the card now
  // and end with none.
  RemoveBoardTree("/mnt/mmc0/VAVUDIZIZ");
  T_CHART_vReloadCharts();
  EXPECT_EQ(0u, T_CHART_u32LoadedCharts());
}

}  // namespace
