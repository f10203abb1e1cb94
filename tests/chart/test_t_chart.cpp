// The chart task: its start-up and defaults, its wait list and timers, its mail, and the
// reaction to its settings items.
#include <math.h>
#include <unistd.h>

#include "g_color.h"
#include "chart_fakes.h"
#include "chart_fixture.h"
#include "empty_database.h"
#include "model.h"
#include "test_wait.h"
#include "temp_dir.h"

using namespace chart_test;

namespace {

// The mail comes from the H_MEMORY pool because its reader gives it back, as Drain does with
// H_MEMORY_vDumpMail. Sending only queues it; nothing reacts until Handle() runs.
void SendMail(CMD_ID cmd)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE));
  m->Cmd = cmd;
  L_MBOX_Send(M_CHART, &m->msghdr, 2, 0);
}

// Runs the chart task's start-up and its semaphore handler directly in the test thread, so a case
// decides when the task reacts and can look at its state between two steps.
class ChartTask : public ChartTest {
 protected:
  // The base set-up comes first because it empties the database and resets the module that
  // T_CHART_vInit then fills. The closing Handle() takes whatever mail the start-up left, so a
  // case's first Handle() answers that case's own changes.
  void SetUp() override
  {
    ChartTest::SetUp();
    InstallFakes();
    T_CHART_vInit();
    Handle();
  }
  // A changed settings item reaches the task as mail in M_CHART, so a case writes the item first
  // and calls this before it checks the effect.
  static void Handle() { T_CHART_vHandleSemaphore(SEMA_MBOX_CHART); }
  // True only when both states are marked. A false result therefore does not show that neither is,
  // which is why a case expecting no invalidation reads a flag directly.
  static bool SavedBitmapsInvalidated()
  {
    return T_CHART_pBitmapState(FALSE)->bInvalidateSavedBitmap && T_CHART_pBitmapState(TRUE)->bInvalidateSavedBitmap;
  }
  static void ClearSavedBitmaps()
  {
    T_CHART_pBitmapState(FALSE)->bInvalidateSavedBitmap = FALSE;
    T_CHART_pBitmapState(TRUE)->bInvalidateSavedBitmap = FALSE;
  }
  // A picture in the pool at scale 12; true while the pool still holds it.
  static CHART_IMAGE* Picture()
  {
    CHART_IMAGE* p = T_CHART_pGetUnusedChartImage();
    p->nChartScale = 12;
    return p;
  }
  // Relies on Picture() having taken image 0 from the fresh pool: while that picture is held, the
  // next unused image is another one. The check asks the pool for an image itself, so it belongs
  // at the end of a step. The argument is only tested for null.
  static bool PoolEmptied(CHART_IMAGE* p)
  {
    // after emptying, image 0 is the head of the unused list again
    return T_CHART_pGetUnusedChartImage() == T_CHART_pImage(0) && p != nullptr;
  }
};

using ChartStartUp = ChartTask;

// The expected values are doubles so that one table can hold every kind; ExpectDefaults casts them
// back to the item's type. The two columns differ only in lengths, for example 5.0 against 4.572,
// which is 15 × 0.3048.
struct DefaultCase {
  const char* key;
  char kind;  // u U32, s S32, b BOOLEAN, f float
  double international, domestic;
};
const DefaultCase kDefaults[] = {
    {"SCMB", 'u', 1, 1}, {"SCOE", 'b', 0, 0},         {"SCLG", 'b', 0, 0},         {"SCSS", 'b', 1, 1},
    {"SCDL", 'u', 3, 3}, {"SCSD", 'f', 5.0, 4.572},   {"SCOT", 'u', 0, 0},         {"SCON", 'u', 0, 0},
    {"SCSN", 'u', 1, 1}, {"SM10", 'f', 6.0, 6.096},   {"SX10", 'f', 9.0, 9.144},   {"SCRD", 'f', 6.0, 6.096},
    {"SCRQ", 'f', 9.0, 9.144}, {"SCHD", 'b', 1, 1},   {"SCHZ", 'f', 3.0, 3.048},   {"SCOZ", 'f', 3.0, 3.048},
    {"SCRZ", 'b', 1, 1}, {"SCLO", 'f', 0, 0},         {"SCCL", 'u', 1, 1},         {"SCOL", 'u', 1, 1},
    {"SCRL", 'u', 1, 1}, {"SCDC", 'u', 4, 4},         {"SCOC", 's', 4, 4},         {"SCRC", 's', 4, 4},
    {"IPCG", 'u', 0, 0}, {"CART", 'u', 0, 0},         {"CALT", 'u', 0, 0},         {"CLMB", 'u', 0, 0},
    {"CLMO", 's', -1, -1}, {"SCSL", 'u', 0, 0},       {"CLMR", 'b', 0, 0},         {"SCDT", 'b', 1, 1},
    {"SCTS", 'b', 0, 0}, {"SCYS", 'b', 0, 0},         {"SCSY", 'u', 0, 0},
};

// Existence is checked first, because a missing item would otherwise show up as U32Item's filler
// value or as NaN. Kind 'b' has no branch of its own and is compared as a U32. The tolerance
// covers values such as 4.572 that a 32-bit float cannot hold exactly. A failed ASSERT leaves only
// this helper, and the calling test goes on.
void ExpectDefaults(bool domestic)
{
  for (const DefaultCase& c : kDefaults) {
    const double want = domestic ? c.domestic : c.international;
    ASSERT_TRUE(Exists(c.key)) << c.key;
    if (c.kind == 'f') EXPECT_NEAR(FloatItem(c.key), want, 1e-4) << c.key;
    else if (c.kind == 's') EXPECT_EQ(S32Item(c.key), (S32)want) << c.key;
    else EXPECT_EQ(U32Item(c.key), (U32)want) << c.key;
  }
}

TEST_F(ChartStartUp, PublishesItsMailboxAndTheDefaultsForBothModels)
{
  for (bool domestic : {false, true}) {
    SCOPED_TRACE(domestic ? "domestic" : "international");
    // SetUp has already started the task once, so each pass clears that start and its defaults
    // before it picks a model. The model item has to be in place before T_CHART_vInit, which
    // chooses the defaults by it.
    TearDown();
    EmptyDatabase();
    if (domestic) SetU32("SMDL", MODEL_DOMESTIC);
    ASSERT_EQ(MODEL_bDomesticModel() != FALSE, domestic);
    // a value restored from the settings files outranks the defaults
    H_DATABASE_bUpdateEverythingU32(FCC("SCDL"), 2, P_NVR, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    T_CHART_vInit();
    EXPECT_EQ(U32Item("TCRT"), (U32)M_CHART);
    EXPECT_EQ(U32Item("SCDL"), 2u) << "defaults are written at priority 15";
    // Puts SCDL back to the table's 3; the restored 2 has outlived the start-up and would fail the
    // comparison below.
    H_DATABASE_bUpdateEverythingU32(FCC("SCDL"), 3, P_NVR, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    ExpectDefaults(domestic);
    EXPECT_EQ(S32Item("CSL0"), -1);
    EXPECT_EQ(S32Item("CSL1"), -1);
    // the factory reset forces them
    H_DATABASE_bUpdateEverythingU32(FCC("SCMB"), 2, P_NVR, D_UNKNOWN, nullptr, DB_NEVER_STALE);
    // SCMB and SCSD now differ from their defaults at the priority that has just been shown to
    // outrank a default write, so the second comparison passes only if the reset overrides that
    // priority.
    H_DATABASE_bUpdateEverythingFloat(FCC("SCSD"), 1.0f, P_NVR, D_DEPTH, nullptr, DB_NEVER_STALE);
    SendMail(CMD_ID_RESET_POS);
    Handle();
    ExpectDefaults(domestic);
  }
}

TEST_F(ChartStartUp, WaitsOnItsFourSemaphoresAndTicksOnlyOnceTheSystemRuns)
{
  const std::vector<SEMA> expected = {31, 181, 230, 232};
  std::vector<SEMA> list;
  // A zero entry ends the list. The comparison below covers the order as well as the members.
  for (const SEMA* s = g_CHART_aWaitList; *s; s++) list.push_back(*s);
  EXPECT_EQ(list, expected);
  EXPECT_EQ(g_CHART.clkRedraw, nullptr) << "no render tick before the system runs";
  SendMail(CMD_ID_CHART_WAKE_UP);
  SendMail(CMD_ID_RUN_SYSTEM);
  // One call has to work through both messages, which the pending count of 0 then confirms.
  Handle();
  EXPECT_EQ(L_MBOX_u32Pending(M_CHART), 0u);
  ASSERT_NE(g_CHART.clkRedraw, nullptr);
  EXPECT_LE(L_TIMER_GetRemaining(g_CHART.clkRedraw), 400u);
  EXPECT_TRUE(test_support::Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_CHART_REDRAW) == -5; }));
  SendMail(CMD_ID_SHUTDOWN);
  Handle();
  EXPECT_EQ(g_CHART.clkRedraw, nullptr) << "stopped and released";
}

TEST_F(ChartStartUp, AStrongerTCRTIsFatal)
{
  // The threadsafe style runs the test binary anew for the child instead of only forking, which
  // would carry over locks but not the threads holding them.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child points stdout at stderr, since EXPECT_EXIT matches its pattern against stderr. The
  // foreign TCRT is written at P_HIGHEST before the start-up, so the task cannot replace it with
  // its own mailbox.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        H_DATABASE_vInit();
        H_DATABASE_bUpdateEverythingU32(FCC("TCRT"), 99, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_STALE);
        T_CHART_vInit();
      },
      ::testing::ExitedWithCode(10), "error: Somebody else registered the Chart Task Mailbox in ");
}

using ChartItems = ChartTask;

TEST_F(ChartItems, OverlayTransparencyGivesTheAlphaWithoutReRendering)
{
  // The alphas fit 255 × (100 − percent) / 100 cut to a whole number: 50 gives 127.5, so 127. CALT
  // starts at its default of 0, so the case for 0 follows the one for 100 to make the write a real
  // change. CART acts on the TRUE side only.
  struct {
    const char* key;
    U32 percent;
    U8 alpha;
    BOOLEAN right;
  } cases[] = {{"CALT", 50, 127, FALSE}, {"CALT", 100, 0, FALSE}, {"CALT", 0, 255, FALSE}, {"CART", 100, 0, TRUE}};
  CHART_IMAGE* p = Picture();
  for (const auto& c : cases) {
    ClearSavedBitmaps();
    SetU32(c.key, c.percent);
    Handle();
    EXPECT_EQ(T_CHART_u8DepthoraAlpha(c.right), c.alpha) << c.key << " " << c.percent;
    EXPECT_FALSE(T_CHART_pBitmapState(FALSE)->bInvalidateSavedBitmap);
  }
  EXPECT_FALSE(PoolEmptied(p)) << "the pictures stay";
}

TEST_F(ChartItems, AScaleChangeInvalidatesTheSavedWindowsButKeepsThePool)
{
  CHART_IMAGE* p = Picture();
  ClearSavedBitmaps();
  L_SEMA_SetPending(SEMA_VIEW_UPDATE);
  // The held picture has scale 12 and the item moves to 14, yet the picture must stay in the pool;
  // only the saved windows are given up.
  SetS32("SNCS", 14);
  Handle();
  EXPECT_TRUE(SavedBitmapsInvalidated());
  EXPECT_EQ(L_SEMA_GetWaitingTaskID(SEMA_VIEW_UPDATE), -5) << "the view task is asked to redraw";
  EXPECT_FALSE(PoolEmptied(p));
  EXPECT_EQ(L_MUTEX_GetOwnerTaskID(RES_NAV_DATA), 0) << "the declutter rescan's lock is released";
}

TEST_F(ChartItems, ASettingOnTheCommonPathEmptiesThePoolAndCopiesTwins)
{
  CHART_IMAGE* p = Picture();
  ClearSavedBitmaps();
  // SCOC is signed and its twin SCDC is not, so −1 has no direct counterpart there. Both start at
  // 4, which makes the 0 below a visible result of the copy.
  SetS32("SCOC", -1);
  Handle();
  EXPECT_EQ(U32Item("SCDC"), 0u) << "-1 written as 0";
  EXPECT_TRUE(SavedBitmapsInvalidated());
  EXPECT_TRUE(PoolEmptied(p));
  // CSMR behaves as a request: set to true here, it reads FALSE again after the mail has been
  // handled.
  SetBool("CSMR", true);
  Handle();
  SetFloat("SCHZ", 2.5f);
  Handle();
  EXPECT_FLOAT_EQ(FloatItem("SCOZ"), 2.5f) << "the word copied as it stands";
  EXPECT_EQ(U32Item("CSMR"), (U32)FALSE);
  SetU32("SCCL", 0);
  Handle();
  EXPECT_EQ(U32Item("SCOL"), 0u);
}

TEST_F(ChartItems, PaletteThreeLoadsTheBlackBackgroundSections)
{
  SetU32("SPAL", 0);
  Handle();
  // Both entries are noted under palette 0 and compared again under palette 1, so the test also
  // proves that leaving palette 3 undoes the exchange.
  const COLOR white96 = gCOLOR_pcolColorTable[96], white148 = gCOLOR_pcolColorTable[148];
  EXPECT_EQ(white96, 0xFFFF);
  SetU32("SPAL", 3);
  Handle();
  EXPECT_EQ(gCOLOR_pcolColorTable[96], 0x0000) << "white and black change places";
  EXPECT_EQ(gCOLOR_pcolColorTable[148], 0xFFFF);
  EXPECT_EQ(gCOLOR_pcolColorTable[166], 0x2308) << "other colours stay";
  EXPECT_TRUE(SavedBitmapsInvalidated());
  SetU32("SPAL", 1);
  Handle();
  EXPECT_EQ(gCOLOR_pcolColorTable[96], white96);
  EXPECT_EQ(gCOLOR_pcolColorTable[148], white148);
}

TEST_F(ChartItems, AutoZoomSwitchingClearsTheManualZoomItems)
{
  for (bool on : {true, false}) {
    // Filled anew in each pass, because the pass before has cleared them; otherwise switching off
    // would be tested on items that are already 0.
    for (const char* k : {"KZMC", "KZLC", "KTMC", "KTLC"}) SetU32(k, 5);
    SetFloat("KSMC", 3.0f);
    SetFloat("KSLC", 3.0f);
    SetBool("SAZM", on);
    Handle();
    for (const char* k : {"KZMC", "KZLC", "KTMC", "KTLC"}) EXPECT_EQ(U32Item(k), 0u) << k << " " << on;
    EXPECT_EQ(FloatItem("KSMC"), 0.0f);
    EXPECT_EQ(FloatItem("KSLC"), 0.0f);
  }
}

TEST_F(ChartItems, AHandZoomHoldsAutoZoomOffForTwentyTicks)
{
  SetU32("KZMC", 1);
  SetU32("KTMC", 0);
  SetU32("KZLC", 0);
  g_CHART.bUpdateAutoZoomScale.store(false);
  // Ticks 1 to 19 only count up in KTMC and leave the hand zoom alone. The 20th, after the loop,
  // clears KZMC and the count and raises the flag, which was lowered above so that the change
  // shows.
  for (int i = 1; i < 20; i++) {
    T_CHART_vHandleSemaphore(SEMA_CHART_AUTOZOOM_CHECK);
    ASSERT_EQ(U32Item("KTMC"), (U32)i);
    ASSERT_EQ(U32Item("KZMC"), 1u);
  }
  EXPECT_FALSE(g_CHART.bUpdateAutoZoomScale.load());
  T_CHART_vHandleSemaphore(SEMA_CHART_AUTOZOOM_CHECK);
  EXPECT_EQ(U32Item("KZMC"), 0u);
  EXPECT_EQ(U32Item("KTMC"), 0u);
  EXPECT_TRUE(g_CHART.bUpdateAutoZoomScale.load());
  EXPECT_EQ(U32Item("KZLC"), 0u) << "the left pane was not zoomed by hand";
}

TEST_F(ChartItems, DeclutterRunsForItsOneShotAndAZoomEndsIt)
{
  CHART_IMAGE* p = Picture();
  T_CHART_vChartDeclutter();
  EXPECT_TRUE(g_CHART.bChartDeclutterEnable.load());
  ASSERT_NE(g_CHART.clkChartDeclutter, nullptr);
  EXPECT_GT(L_TIMER_GetRemaining(g_CHART.clkChartDeclutter), 9000u);
  // Handling the semaphore by hand stands in for the timer running out, so the case need not wait
  // for it.
  T_CHART_vHandleSemaphore(SEMA_CHART_CHART_DECLUTTER);
  EXPECT_FALSE(g_CHART.bChartDeclutterEnable.load());
  EXPECT_TRUE(PoolEmptied(p));
  T_CHART_vChartDeclutter();
  T_CHART_vChartDeclutterHandleZoom();
  EXPECT_FALSE(g_CHART.bChartDeclutterEnable.load());
}

TEST_F(ChartItems, ReRenderAllAndRequestsDuringADetailedPass)
{
  ClearSavedBitmaps();
  T_CHART_vReRenderAll();
  EXPECT_TRUE(SavedBitmapsInvalidated());
  EXPECT_TRUE(g_CHART.bInvalidateChartImages.load());
  struct {
    const char* key;
    S32 value;
  // each a change of its item: the reloads have reset the layer items
  } changes[] = {{"CSL0", 4}, {"CSL1", 4}, {"CLMB", 3}, {"CLMO", 2}, {"CLRO", 1}, {"SCLG", 1}};
  for (const auto& c : changes) {
    // Lowered before each change, so that every item has to raise the abort by itself and cannot
    // pass on the one before.
    g_CHART.bAbortDetailedRender.store(false);
    SetS32(c.key, c.value);
    T_CHART_vHandleMail(TRUE);
    EXPECT_TRUE(T_CHART_bAbortDetailedRender()) << c.key;
  }
  g_CHART.bAbortDetailedRender.store(false);
  SetU32("CALT", 30);
  T_CHART_vHandleMail(TRUE);
  EXPECT_FALSE(T_CHART_bAbortDetailedRender()) << "no new picture needed";
}

TEST_F(ChartItems, LayerIndicesPastTheRecordsFallBack)
{
  // A base index without a record is first kept as it is, with a null cache id beside it, so users
  // of pBaseCacheID must expect null. The overlay index below drops to −1 instead.
  SetU32("CLMB", 9);  // no records
  Handle();
  EXPECT_EQ(g_CHART.u32BaseLayerIndex, 9u);
  EXPECT_EQ(g_CHART.pBaseCacheID, nullptr);
  SetS32("CLMO", 3);
  Handle();
  EXPECT_EQ(g_CHART.s32OverlayLayerIndex, -1) << "an overlay without a cache id";
  SetS32("CLMO", -1);
  Handle();
  EXPECT_EQ(U32Item("CLMB"), 0u) << "no records: the base goes back to 0";
}

}  // namespace

namespace {

// Ends the chart task once it idles on its mailbox and takes away what it left: its settings
// registrations (a later write would still mail M_CHART), its mail, its mailbox's key and binding,
// and its timers. Left running, it read the mail later suites' cases read themselves, and
// answered their items in its own thread (a setting changed under a case dropped the saved
// pictures its next frame was to copy back).
void StopChartTask()
{
  // The order matters: once the thread has ended nobody else reads M_CHART, and once the
  // registrations are gone no settings write adds to it, so the drain leaves it empty. EXPECT
  // rather than ASSERT lets the rest of the clean-up run even if ending the task fails.
  EXPECT_TRUE(lsvc_test::EndTask(CHARTTASK, SEMA_MBOX_CHART));
  db_test::UnregisterMailboxes({M_CHART});
  L_MBOX_DefineSema(M_CHART, 0);
  Drain(M_CHART);
  H_DATABASE_vDeleteEntry(FCC("TCRT"));
  T_CHART_vResetForTest();
}

// The real task in its thread: the start-up line, its mailbox published, then it waits on its
// list and answers mail; it is ended at the close, as the suites after it read M_CHART themselves.
TEST(ChartTaskThread, LogsItsThreadAndWaits)
{
  // This is a plain TEST without the fixture, so it has to prepare the service layer, the folder
  // tree and the database itself.
  lsvc_test::InitServiceLayer();
  HP_SetRootWithTree(test_support::MakeTempDir("chart-task").c_str());
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  L_MBOX_DefineSema(M_CHART, SEMA_MBOX_CHART);  // as Main binds it
  testing::internal::CaptureStdout();
  ASSERT_EQ(0, lsvc_test::StartTask(CHARTTASK, T_CHART_vMain));
  // The outcomes are kept and checked only after the capture has ended, so that failure messages
  // are not swallowed by it and no failed wait returns before StopChartTask.
  const bool published = test_support::Eventually([] { return U32Item("TCRT", 0) == (U32)M_CHART; });
  const bool waiting = test_support::Eventually([] { return L_SEMA_GetWaitingTaskID(SEMA_MBOX_CHART) == CHARTTASK; });
  SetU32("CALT", 100);
  const bool handled = test_support::Eventually([] { return T_CHART_u8DepthoraAlpha(FALSE) == 0; });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(published);
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(handled);
  EXPECT_NE(out.find("T_CHART_vMain: LWP ID "), std::string::npos);
  StopChartTask();
}

}  // namespace

namespace {

TEST_F(ChartItems, ABaseLayerWithItsCardIsShownInBothPanes)
{
  HP_MakeDirsUnder(g_root, HP_Path("/mnt/mmc1/lake/tvalemap"));
  // The position in g_layers is the index CLMB selects: 0 is the card without a tvalemap
  // directory, 1 the one for which it was made above.
  g_layers.push_back({"/mnt/mmc1/nolake", "NOA", LK_TARNVALE});
  g_layers.push_back({"/mnt/mmc1/lake", "QZB", LK_TARNVALE});
  U_CHART_GENERIC_vChartCardOpen(1, 1024, 768);  // the lake map open, as the card's insertion leaves it
  SetU32("CLMB", 1);
  Handle();
  EXPECT_EQ(Find("ClCreatePath"), "ClCreatePath(/mnt/mmc1/lake)");
  ASSERT_NE(g_CHART.pBaseCacheID, nullptr);
  EXPECT_STREQ(g_CHART.pBaseCacheID, "QZB");
  EXPECT_EQ(g_CHART.u32BaseLayerIndexR, 1u);
  // Compares pointers, not text: both panes share one cache id string.
  EXPECT_EQ(g_CHART.pBaseCacheIDR, g_CHART.pBaseCacheID);
  SetU32("CLMB", 0);  // its card has no lake-map directory
  Handle();
  EXPECT_EQ(g_CHART.u32BaseLayerIndex, 0u);
  EXPECT_EQ(g_CHART.u32BaseLayerIndexR, 1u) << "the failed layer is not handed to the right pane";
}

}  // namespace

namespace {

// The shared fetch of the chart modules: a value only from an item that exists and is valid
// (a float also finite); the caller's default stays otherwise.
time_t g_now = 1000;

TEST_F(ChartTest, ValidItemFetchesKeepTheDefaultUnlessTheItemIsValid)
{
  // The clock is a plain function pointer, so the lambda cannot capture and the time lives in
  // g_now.
  H_DATABASE_vSetClockForTest([]() -> time_t { return g_now; });
  H_DATABASE_bUpdateEverythingS32(Id("STAL"), 5, P_NORMAL, D_SIGNED32, nullptr, 1);
  g_now += 2;  // stale after its one second
  SetS32("GOOD", -7);
  // This item and the next exist and are fresh; the float fetch must refuse them only because they
  // are not finite.
  SetFloat("FNAN", NAN);
  SetFloat("FINF", INFINITY);
  SetFloat("FOK ", 2.5f);
  struct Case {
    const char* key;
    bool valid;
    S32 s32;
  } cases[] = {{"NONE", false, 99}, {"STAL", false, 99}, {"GOOD", true, -7}};
  for (const Case& c : cases) {
    // 99 is the caller's default, which a refused fetch must leave untouched. For GOOD the
    // unsigned fetch returns the same 32 bits, so −7 reads as 4294967289.
    S32 s = 99;
    U32 u = 99;
    EXPECT_EQ(T_CHART_bValidS32(c.key, &s) != FALSE, c.valid) << c.key;
    EXPECT_EQ(s, c.s32) << c.key;
    EXPECT_EQ(T_CHART_bValidU32(c.key, &u) != FALSE, c.valid) << c.key;
    EXPECT_EQ(u, (U32)c.s32) << c.key;
    EXPECT_EQ(T_CHART_bValid(c.key) != FALSE, c.valid) << c.key;
  }
  for (const char* k : {"NONE", "STAL", "FNAN", "FINF"}) {
    F32 f = 1.0f;
    EXPECT_FALSE(T_CHART_bValidFloat(k, &f)) << k;
    EXPECT_EQ(f, 1.0f) << k;
  }
  F32 f = 0;
  EXPECT_TRUE(T_CHART_bValidFloat("FOK ", &f));
  EXPECT_EQ(f, 2.5f);
  // Any non-zero value counts as on, even the negative −7.
  EXPECT_TRUE(T_CHART_bOn("GOOD"));
  SetS32("GOOD", 0);
  EXPECT_FALSE(T_CHART_bOn("GOOD"));
  // The fixture's TearDown does not restore the clock, so the case does it; later cases would
  // otherwise judge staleness by the frozen g_now.
  H_DATABASE_vSetClockForTest(nullptr);
}

}  // namespace
