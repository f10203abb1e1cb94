// The chart front end: the chart source and its transitions, the render dispatch with the
// point-of-sale picture, the lake-map scale adjustment and the card names of the slots.
// Compiled alone: its helper Count has the name of another file's of the folder.
#include <sys/stat.h>

#include <functional>

#include "chart_fakes.h"
#include "chart_fixture.h"
#include "t_startup.h"

using namespace chart_test;

namespace {

// Drives the chart front end through its public calls while fakes stand in for the chart
// libraries, then checks three traces: the source mode it reports, the database items it writes
// and the library calls logged as text in g_calls. Catalogue layers are added as records in
// g_layers, and a lake map is opened by the index of its record. The first group of tests covers
// how opening, closing and re-pointing move the source; the second adds a view to render with and
// covers the dispatch and the slots' card names. Records, log and the fakes' switches are globals,
// so a test clears the log just before the step it wants to measure.
class ChartSources : public ChartTest {
 protected:
  void SetUp() override
  {
    ChartTest::SetUp();
    InstallFakes();
    // With the item gone, its mere presence after a step proves that the step wrote it.
    H_DATABASE_vDeleteEntry(FCC("IPCS"));
  }
  // A catalogue layer on the card in slot 0; its "tvalemap" directory made when asked.
  static U32 AddLayer(const std::string& name, bool withDirectory, const char* id = "AAA")
  {
    const std::string board = "/mnt/mmc0/" + name;
    if (withDirectory) {
      // The record below is added with or without the directory, so a bare layer has a valid index
      // and its opening fails for want of the directory alone.
      HP_MakeDirsUnder(g_root, HP_Path((board + "/tvalemap").c_str()));
    }
    g_layers.push_back({board, id, LK_TARNVALE});
    return (U32)g_layers.size() - 1;
  }
  // There is no branch for CSM_BRENMARBASEMAP: that is the source in force after vResetForTest, so
  // the caller must reset first.
  static void SelectSource(U32 source)
  {
    if (source == CSM_NORMAL) U_CHART_GENERIC_vSetChartSourceVavudiziz();
    if (source == CSM_TARNVALE) U_CHART_GENERIC_vChartCardOpen(AddLayer("open", true), 1024, 768);
    // Selecting a source publishes IPCS and may log library calls itself, so both traces are wiped
    // last, leaving only what the tested step does.
    H_DATABASE_vDeleteEntry(FCC("IPCS"));
    g_calls.clear();
  }
};

TEST_F(ChartSources, OpeningAndClosingMoveTheSourceAndPublishIt)
{
  // One case captures this by reference, so it must outlive the loop that runs the cases.
  U_CHART_BRENMAR_MAPS maps = {};
  maps.bHasInternalBasemap = TRUE;
  // published tells whether IPCS must exist after act, which is not the same as the source having
  // changed: a failed lake opening from CSM_NORMAL ends at CSM_NORMAL and still publishes, while
  // closing the vendor source writes nothing.
  struct Case {
    const char* what;
    U32 from;
    std::function<void()> act;
    U32 source;
    bool published;
  } cases[] = {
      {"close the vendor source", CSM_NORMAL, [] { U_CHART_GENERIC_vChartCardClose(); }, CSM_NORMAL, false},
      {"close the in-house engine", CSM_BRENMARBASEMAP, [] { U_CHART_GENERIC_vChartCardClose(); }, CSM_BRENMARBASEMAP, true},
      {"close a lake map", CSM_TARNVALE, [] { U_CHART_GENERIC_vChartCardClose(); }, CSM_BRENMARBASEMAP, true},
      {"lake layer without tvalemap, from 4", CSM_BRENMARBASEMAP,
       [] { U_CHART_GENERIC_vChartCardOpen(AddLayer("bare4", false), 1024, 768); }, CSM_BRENMARBASEMAP, true},
      {"lake layer without tvalemap, from 0", CSM_NORMAL,
       [] { U_CHART_GENERIC_vChartCardOpen(AddLayer("bare0", false), 1024, 768); }, CSM_NORMAL, true},
      {"layer index past the records", CSM_BRENMARBASEMAP, [] { U_CHART_GENERIC_vChartCardOpen(57, 1024, 768); },
       CSM_BRENMARBASEMAP, true},
      {"lake layer that opens", CSM_BRENMARBASEMAP,
       [] { U_CHART_GENERIC_vChartCardOpen(AddLayer("lake", true), 1024, 768); }, CSM_TARNVALE, true},
      {"lake layer the library refuses", CSM_BRENMARBASEMAP,
       [] {
         // The layer has its directory, so the library's refusal is the one thing that can fail
         // this opening.
         g_createSucceeds = false;
         U_CHART_GENERIC_vChartCardOpen(AddLayer("bad", true), 1024, 768);
       },
       CSM_BRENMARBASEMAP, true},
      {"in-house engine without data", CSM_NORMAL, [] { U_CHART_GENERIC_vChartCardOpenBrenmar(0, 0, 0, FALSE); },
       CSM_NORMAL, true},
      {"in-house engine with a basemap", CSM_NORMAL,
       [&maps] {
         // The maps are the only difference from the case before, where the same opening call
         // falls back to CSM_NORMAL.
         U_CHART_GENERIC_vSetBrenmarMaps(&maps);
         U_CHART_GENERIC_vChartCardOpenBrenmar(0, 0, 0, FALSE);
       },
       CSM_BRENMARBASEMAP, true},
      {"vendor source", CSM_BRENMARBASEMAP, [] { U_CHART_GENERIC_vSetChartSourceVavudiziz(); }, CSM_NORMAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may leave a lake map open, so the front end, the pool and the fakes are set up again
    // before the next source is selected.
    U_CHART_GENERIC_vResetForTest();
    T_CHART_vInitPool();
    InstallFakes();
    SelectSource(c.from);
    c.act();
    EXPECT_EQ((U32)U_CHART_GENERIC_eGetChartSourceMode(), c.source);
    EXPECT_EQ(Exists("IPCS"), c.published);
    if (c.published) {
      EXPECT_EQ(U32Item("IPCS"), c.source);
    }
  }
}

TEST_F(ChartSources, ALakeMapTakesItsHeapFromThePoolAndGivesTheInstanceBackAtClose)
{
  SetS32("SNCS", 6);
  U_CHART_GENERIC_vChartCardOpen(AddLayer("lake", true, "QZA"), 1024, 768);
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartTarnvale());
  EXPECT_EQ(Find("ClSetHeap"), "ClSetHeap(5505024)");
  EXPECT_EQ(Find("ClCreateInstance"), "ClCreateInstance(/mnt/mmc0/lake)");
  // The two sizes add up to 6,291,456 bytes, as much as four pictures of 1024 by 768 at two bytes
  // a pixel (4 x 1,572,864).
  EXPECT_EQ(T_CHART_s32ImagesInService(), 16) << "5,505,024 + 786,432 bytes lent";
  EXPECT_EQ(S32Item("SNCS"), 7) << "a fine scale steps out by one";
  // The call is given no buffer size, so the array must have room for the name and its terminator.
  // What comes back is the layer's id, "QZA", not its directory.
  char path[9] = {};
  U_CHART_GENERIC_vGetCurrentPathName(path);
  EXPECT_STREQ(path, "QZA");
  g_calls.clear();
  U_CHART_GENERIC_vChartCardClose();
  // The whole log is compared, so the order counts too: the instance goes before the heap it was
  // given is released.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"ClDestroyInstance()", "ClReleaseHeap()"}));
  U_CHART_GENERIC_vGetCurrentPathName(path);
  EXPECT_STREQ(path, "");
}

TEST_F(ChartSources, RePointingNeedsALayerWithItsDirectory)
{
  // Re-pointing works on a lake map that is already open, hence this opening first. The two
  // refusals that follow must leave it usable, as the third call still succeeds on it.
  U_CHART_GENERIC_vChartCardOpen(AddLayer("lake", true), 1024, 768);
  EXPECT_FALSE(U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath(-1, 1024, 768));
  EXPECT_FALSE(U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath((S32)AddLayer("gone", false), 1024, 768));
  EXPECT_TRUE(U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath((S32)AddLayer("other", true, "BBB"), 1024, 768));
  EXPECT_EQ(Find("ClCreatePath"), "ClCreatePath(/mnt/mmc0/other)");
  char path[9] = {};
  U_CHART_GENERIC_vGetCurrentPathName(path);
  EXPECT_STREQ(path, "BBB");
}

TEST_F(ChartSources, ScaleAdjustmentIsOneUnlessALakeMapIsTheSource)
{
  NAV_VIEW_INFO nvi = {};
  nvi.nPixelsPerMMM = 1 << 20;
  EXPECT_EQ(U_CHART_GENERIC_fScaleAdjustment(&nvi), 1.0);
  EXPECT_EQ(U_CHART_GENERIC_fScaleAdjustment(nullptr), 1.0);
  U_CHART_GENERIC_vChartCardOpen(AddLayer("lake", true), 1024, 768);
  EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fScaleAdjustment(&nvi), 2.0) << "the fake's closest scale is half";
  // This has to follow the call with a view: null brings no scale of its own, so the 2.0 worked
  // out there is returned again.
  EXPECT_DOUBLE_EQ(U_CHART_GENERIC_fScaleAdjustment(nullptr), 2.0) << "the last ratio";
}

// Adds a view that draws into the bitmap of pool image 0, which the view borrows and does not own.
// The base set-up runs first, so the pool is there to take the image from.
class ChartDispatch : public ChartSources {
 protected:
  NAV_VIEW_INFO nvi = {};
  void SetUp() override
  {
    ChartSources::SetUp();
    nvi.pBitmap = T_CHART_pImage(0)->pBitmap;
    nvi.nPixelsPerMMM = 1 << 20;
  }
};

TEST_F(ChartDispatch, PointOfSaleMailsTheDemonstrationPictureToTheCardTask)
{
  SetU32("CCST", STATE_POINT_OF_SALE);
  SetBool("IPCG", true);
  // TMMC holds the number of the mailbox that the picture request goes to; the second half of the
  // test deletes it.
  SetU32("TMMC", M_MMC);
  // Emptied first, so that the message received below can only come from this render.
  Drain(M_MMC);
  U_CHART_GENERIC_vSetChartSourceVavudiziz();  // any source
  S32 pct = 0;
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), CHART_RENDERED);
  EXPECT_EQ(pct, 100);
  RTXCMSG* m = L_MBOX_Receive(M_MMC);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(((GENERIC_MESSAGE*)m)->Cmd, CMD_ID_LOAD_TARNVALE_IMAGE);
  EXPECT_EQ(((MSG_LOAD_TARNVALE_IMAGE*)m)->pBitmap, nvi.pBitmap);
  H_MEMORY_vDumpMail(m);
  EXPECT_TRUE(U_CHART_GENERIC_bIsPOSMode());

  H_DATABASE_vDeleteEntry(FCC("TMMC"));
  // Put back to 0 so that the 100 must come from this call. A percentage of 100 therefore doesn't
  // prove a picture was drawn: it also comes with CHART_NOT_RENDERED, and callers need the return
  // value.
  pct = 0;
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), CHART_NOT_RENDERED);
  EXPECT_EQ(pct, 100);
  EXPECT_TRUE(Drain(M_MMC).empty());
}

TEST_F(ChartDispatch, PointOfSaleModeOnlyInTheShopState)
{
  // written is what IPCG must hold after asked was requested in state: TRUE needs both the request
  // and STATE_POINT_OF_SALE, so TRUE asked in STATE_NORMAL_RUN gives FALSE.
  struct {
    U32 state;
    BOOLEAN asked, written;
  } cases[] = {{STATE_POINT_OF_SALE, TRUE, TRUE}, {STATE_POINT_OF_SALE, FALSE, FALSE}, {STATE_NORMAL_RUN, TRUE, FALSE}};
  // The order matters: the first case leaves TRUE in the item, so the second shows that FALSE
  // overwrites it.
  for (const auto& c : cases) {
    SetU32("CCST", c.state);
    U_CHART_GENERIC_vSetPOSMode(c.asked);
    EXPECT_EQ(U32Item("IPCG"), (U32)c.written) << c.state;
    EXPECT_EQ(U_CHART_GENERIC_bIsPOSMode(), c.written) << c.state;
  }
}

TEST_F(ChartDispatch, EachSourceRendersWithItsEngine)
{
  S32 pct = 0;
  // No source has been selected yet, so this is the in-house engine left by the set-up.
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), 0u) << "in-house engine without chart data";
  EXPECT_EQ(Count("vRenderTavChart"), 0u);
  U_CHART_GENERIC_vSetChartSourceVavudiziz();
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), CHART_NOT_RENDERED);
  U_CHART_GENERIC_vChartCardOpen(AddLayer("lake", true), 1024, 768);
  pct = 0;
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), CHART_RENDERED);
  EXPECT_EQ(pct, 100);
  // The log has not been cleared since the start, so a count of one also shows that the two
  // earlier renders never reached the lake-map library.
  EXPECT_EQ(Count("ClRenderChart"), 1u);
}

// A card the library cannot open takes the instance with it: the front end drops its handle, no
// render or call uses it again, and the lake map is closed until it is opened anew.
TEST_F(ChartDispatch, ACardThatDoesNotOpenOnRePointingClosesTheLakeMap)
{
  U_CHART_GENERIC_vChartCardOpen(AddLayer("lake", true), 1024, 768);
  // Zero makes the fake refuse the path; the 15 further down lets it succeed again.
  g_createPathZone = 0;
  g_calls.clear();
  EXPECT_FALSE(U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath((S32)AddLayer("broken", true, "BRK"), 1024, 768));
  EXPECT_EQ(Count("ClCreatePath"), 1u);
  char path[9] = {};
  U_CHART_GENERIC_vGetCurrentPathName(path);
  EXPECT_STREQ(path, "");
  S32 pct = 0;
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), CHART_NOT_RENDERED);
  // This layer has its directory and would be accepted on an open map, so the refusal comes from
  // the handle dropped after the failure.
  EXPECT_FALSE(U_CHART_GENERIC_vChartCardOpen_TarnvaleDualMMCPath((S32)AddLayer("other", true, "BBB"), 1024, 768));
  EXPECT_EQ(Count("ClCreatePath"), 1u) << "no handle to re-point";
  EXPECT_EQ(Count("ClRenderChart"), 0u);
  g_calls.clear();
  U_CHART_GENERIC_vChartCardClose();
  // Destroying it here would free the same instance twice.
  EXPECT_EQ(Count("ClDestroyInstance"), 0u) << "the library freed it";
  g_createPathZone = 15;
  U_CHART_GENERIC_vChartCardOpen(AddLayer("again", true), 1024, 768);
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartTarnvale());
  EXPECT_EQ(U_CHART_GENERIC_vRenderChart(&nvi, FALSE, &pct), CHART_RENDERED);
  EXPECT_EQ(Count("ClRenderChart"), 1u);
}

TEST_F(ChartDispatch, CardKindsOfTheSlots)
{
  // CSL0 and CSL1 hold the kind of card in slots 0 and 1.
  SetS32("CSL0", LK_PLOTVAULT);
  SetS32("CSL1", LK_VAVUDIZIZ);
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardValid(0));
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid(1)) << "the vendor kind";
  EXPECT_STREQ(U_CHART_GENERIC_pcChartCardName(0), "Plotvault");
  EXPECT_STREQ(U_CHART_GENERIC_pcChartCardName(1), "");
  // A slot past the two gives null, where a vendor card gives an empty string, so callers must
  // test for null before reading the name.
  EXPECT_EQ(U_CHART_GENERIC_pcChartCardName(2), nullptr);
  SetS32("CSL1", -1);
  EXPECT_FALSE(U_CHART_GENERIC_bIsChartCardValid(1));
}

TEST_F(ChartDispatch, LakeCardNamesComeFromItsInfoFileOrTheLibrary)
{
  const std::string dir = HP_Path("/mnt/mmc1/TvaleMap");
  HP_MakeDirsUnder(g_root, dir);
  // The letters QZ return in the name of the info file below, QZminfo.txt, so the two must be
  // changed together.
  U8 setup[24] = {33, 0, 0, 0, 5, 0, 0, 0, 'Q', 'Z', 0, 0};
  FILE* f = fopen((dir + "/setup.bin").c_str(), "wb");
  fwrite(setup, 1, sizeof setup, f);
  fclose(f);
  SetS32("CSL1", LK_TARNVALE_PLUS);
  // No info file exists yet, so the name has to come from the library.
  EXPECT_STREQ(U_CHART_GENERIC_pcChartCardName(1), "LakeCardNameL") << "the library's name, cut to 13";
  f = fopen((dir + "/QZminfo.txt").c_str(), "w");
  // The name is the sixth line. Its first 13 characters, counting the space, are "Lake Minneton".
  fputs("1\n2\n3\n4\n5\nLake Minnetonka North\n", f);
  fclose(f);
  EXPECT_STREQ(U_CHART_GENERIC_pcChartCardName(1), "Lake Minneton");
  f = fopen((dir + "/QZminfo.txt").c_str(), "w");
  // The carriage return must go as well as the line feed. The new name also shows that the file is
  // read again at the next call, not remembered.
  fputs("1\n2\n3\n4\n5\nShort\r\n", f);
  fclose(f);
  EXPECT_STREQ(U_CHART_GENERIC_pcChartCardName(1), "Short");
}

}  // namespace
