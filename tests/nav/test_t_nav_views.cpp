// Chart panes: the predicate table cell by cell (also with the current view or split), the pane
// tables, and the split-view registrations against the transducer sets, the system state, ice
// mode and the chart source.
#include "nav_fixture.h"
#include "nav_mail.h"
#include "t_nav_sonar_seam.h"
#include "t_nav_views.h"
#include "u_chart_generic.h"
#include "t_nav_views_nbr.h"
#include "t_view_nav_seam.h"

using namespace nav_test;
using nav_mail::Layers;

// The chart engine in use as the chart front end reports it (the least form says the in-house
// engine); each case sets it.
static void s_setChartSource(U32 u32Mode) { U_CHART_GENERIC_vSetChartSourceForTest((U_CHART_GENERIC_CHART_SOURCE_MODE)u32Mode); }

namespace {

// Expected answers for one view. 'A' means true in every split, 'L' only in the left split, 'R'
// only in the right, and '-' never. A cell's position must match the order of the array in Row(),
// because the two are compared as strings of '0' and '1'.
struct PredicateRow {
  LAYER_ID view;
  const char* cells;  // view, chart, cursor, main, bird's-eye, bird's-eye cursor, chart+chart, its left, instrument
};
// For example, "RARR-----" reads as 111100000 in the right split and 010000000 in the left or full
// one: the pane counts as a chart view whatever the split, but the view, cursor and main
// predicates hold only on the right.
const PredicateRow kTable[] = {
    {CHART_VIEW_PRIORITY, "AAAA-----"},
    {CHART_ICE_VIEW_PRIORITY, "AAAA-----"},
    {CHART_INSTRUMENT_VIEW_PRIORITY, "AAAA----A"},
    {BIRDS_EYE_VIEW_PRIORITY, "A---AA---"},
    {CHART_PLUS_CHART_VIEW_PRIORITY, "AAAR--AL-"},
    {CHART_PLUS_CHART_ICE_VIEW_PRIORITY, "AAAR--AL-"},
    {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, "AARRAL---"},
    {CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, "AARRLL--A"},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, "LALL-----"},
    {CHART_PLUS_2D_VIEW_PRIORITY, "RARR-----"},
    {CHART_PLUS_2D_ICE_VIEW_PRIORITY, "RARR-----"},
    {CHART_PLUS_FLASHER_ICE_VIEW_PRIORITY, "RRRR-----"},
    {CHART_PLUS_DOWNSCANVUE_VIEW_PRIORITY, "RARR-----"},
    {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, "RARR-----"},
    {SONAR_PPI_PLUS_CHART_VIEW_PRIORITY, "LLL---AL-"},
    {RADAR_PLUS_CHART_VIEW_PRIORITY, "LALL-----"},
    {CHART_PLUS_2D_PLUS_DOWNSCANVUE_VIEW_PRIORITY, "LLL---AL-"},
    {CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY, "LLL---AL-"},
    {CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY, "LLL---AL-"},
    {SONAR_VIEW_PRIORITY, "---------"},
    {RADAR_VIEW_PRIORITY, "---------"},
};

bool Expected(char cell, SPLIT_WINDOW_TYPE split)
{
  // A full window satisfies only 'A'; 'L' and 'R' each need their own half.
  return cell == 'A' || (cell == 'L' && split == SPLIT_LEFT_WINDOW) || (cell == 'R' && split == SPLIT_RIGHT_WINDOW);
}

// Sets the entries the predicates fall back on when they are given UNKNOWN_VIEW or UNKNOWN_SPLIT,
// or take no split at all.
void SetCurrent(LAYER_ID view, SPLIT_WINDOW_TYPE split)
{
  SetS32("CVEW", view);
  SetS32("CVAS", split);
}

// Every predicate for a view and split, as a cell row; the split-less ones see the current split.
std::string Row(LAYER_ID v, SPLIT_WINDOW_TYPE s)
{
  // Four of these calls take a split and five do not, so the caller must set the current split to
  // s first. Otherwise one row would mix the answers for two splits.
  const BOOLEAN r[9] = {T_NAV_bIsMyView(v, s),           T_NAV_bIsMyChartView(v),
                        T_NAV_bIsMyChartCursorView(v, s), T_NAV_bIsMyChartMainView(v, s),
                        T_NAV_bIsMyBirdsEyeView(v),       T_NAV_bIsMyBirdsEyeCursorView(v, s),
                        T_NAV_bIsMyChartPlusChartView(v), T_NAV_bIsMyChartPlusChartLeftView(v, s),
                        T_NAV_bIsMyInstrumentView(v)};
  std::string out;
  for (BOOLEAN b : r) out += b ? '1' : '0';
  return out;
}

std::string ExpectedRow(const char* cells, SPLIT_WINDOW_TYPE s)
{
  std::string out;
  // The loop runs to the end of the string, so a table row without exactly nine cells gives a
  // result of another length and fails the comparison.
  for (int i = 0; cells[i]; i++) out += Expected(cells[i], s) ? '1' : '0';
  return out;
}

using ChartPanes = NavTask;

TEST_F(ChartPanes, EveryPredicateCellInEverySplit)
{
  for (const PredicateRow& row : kTable) {
    for (SPLIT_WINDOW_TYPE s : {SPLIT_FULL_WINDOW, SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) {
      SetCurrent(NO_VIEW_PRIORITY, s);  // the split-less predicates use the current split
      EXPECT_EQ(Row(row.view, s), ExpectedRow(row.cells, s)) << "view " << row.view << " split " << s;
    }
  }
}

// Each row is checked twice: first the view comes from the current state and the split from the
// argument, then the other way round. Both must give the same cells as passing the two values
// outright.
TEST_F(ChartPanes, MinusThreeStandsForTheCurrentViewOrSplit)
{
  for (const PredicateRow& row : kTable) {
    for (SPLIT_WINDOW_TYPE s : {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW}) {
      SetCurrent(row.view, s);
      EXPECT_EQ(Row(UNKNOWN_VIEW, s), ExpectedRow(row.cells, s)) << "current view " << row.view;
      // Clearing the current view leaves the argument as the only source of the view, while the
      // split now comes from the current state.
      SetCurrent(NO_VIEW_PRIORITY, s);
      EXPECT_EQ(Row(row.view, UNKNOWN_SPLIT), ExpectedRow(row.cells, s)) << "current split " << s;
    }
  }
  // The lower libraries see the same answers through their seam.
  SetCurrent(CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, SPLIT_LEFT_WINDOW);
  // The expected values are the cells "AARRLL--A" of this view: 110011001 on the left, then
  // 111100001 once the split changes to the right.
  EXPECT_TRUE(T_VIEW_SEAM_bIsMyBirdsEyeView(UNKNOWN_VIEW));
  EXPECT_FALSE(T_VIEW_SEAM_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
  EXPECT_TRUE(T_VIEW_SEAM_bIsMyBirdsEyeCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
  EXPECT_TRUE(T_VIEW_SEAM_bIsMyInstrumentView(UNKNOWN_VIEW));
  SetCurrent(CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  EXPECT_FALSE(T_VIEW_SEAM_bIsMyBirdsEyeView(UNKNOWN_VIEW)) << "view 51 is bird's-eye only on its left";
  EXPECT_TRUE(T_VIEW_SEAM_bIsMyChartView(UNKNOWN_VIEW));
}

// Writes each pane as its view number, followed by L or R for a half and by nothing for a full
// window, so that a failed comparison shows readable lists.
std::vector<std::string> Panes(const VIEW_AND_SPLIT* p, size_t n)
{
  std::vector<std::string> out;
  for (size_t i = 0; i < n; i++)
    out.push_back(std::to_string(p[i].eView) + (p[i].eSplit == SPLIT_FULL_WINDOW ? "" : p[i].eSplit == SPLIT_LEFT_WINDOW ? "L" : "R"));
  return out;
}

TEST_F(ChartPanes, PaneTablesInOrder)
{
  const std::vector<std::string> nav = {"43", "79", "47", "44", "51L", "51R", "55R", "81R", "61L", "62L", "56R", "58R",
                                        "50L", "50R", "49R", "49L", "82R", "82L", "53L", "60L", "59L", "80R", "64L"};
  // The same panes as above without 47, 50L and 51L, and with 80R moved up behind 81R. The
  // comparison covers the order too, so a reordered table fails.
  const std::vector<std::string> chart = {"43", "79", "44", "51R", "55R", "81R", "80R", "61L", "62L", "56R",
                                          "58R", "50R", "49R", "49L", "82R", "82L", "53L", "60L", "59L", "64L"};
  EXPECT_EQ(Panes(T_NAV_aNavViews, NAV_VIEWS_COUNT), nav);
  EXPECT_EQ(Panes(T_NAV_aChartViews, NAV_CHART_VIEWS_COUNT), chart);
}

// ---- registrations ----

void DrawSideLooking(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}
// Only the fifth call is filled in. It is the draw function that the left pane of view 58 must
// carry in its registration.
const NAV_SONAR_CALLS kSonar = {nullptr, nullptr, nullptr, nullptr, DrawSideLooking, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr};

// Starts each case from reset view state, chart source 0 and an empty recorder, so the layers a
// case sees come from its own calls.
class SplitViews : public NavTask {
 protected:
  nav_mail::Recorder mail;
  void SetUp() override
  {
    NavTask::SetUp();
    T_NAV_VIEWS_vResetForTest();
    T_NAV_vRegisterSonarCalls(&kSonar);
    s_setChartSource(0);
    mail.Start();
    // Discards whatever was posted up to here, which would otherwise show up in the first check of
    // a case.
    mail.Drain();
  }
  // Undoes SetUp in reverse order, with the base fixture last.
  void TearDown() override
  {
    mail.Stop();
    T_NAV_vRegisterSonarCalls(nullptr);
    NavTask::TearDown();
  }
  // Empties the recorder and keeps only the register commands. A case that also wants the
  // unregister commands of the same call must drain once and filter that list twice.
  std::vector<std::string> Registered() { return Layers(mail.Drain(), CMD_ID_REGISTER_LAYER); }
  // Call this before the enable functions: they look at the other transducers as well when
  // choosing the combined views. With a 2D source of 5, enabling SI also brings view 62.
  void Sources(U32 t2D, U32 tDI, U32 tSI)
  {
    SetU32("YST1", t2D);
    SetU32("YST2", tDI);
    SetU32("YST3", tSI);
  }
};

// With SI transducer 5 and DI 15, the SI call registers view 64 itself, as the ice mode case
// shows. With 38 it registers view 58 alone, and 64 has to wait for the DI call.
TEST_F(SplitViews, SideLookingTransducer38GetsView64OnlyFromTheDownLookingCall)
{
  Sources(0, 15, 38);
  T_NAV_vEnableSonarSIDisplays(TRUE, 38);
  EXPECT_EQ(Registered(), (std::vector<std::string>{"58L", "58R"}));
  EXPECT_FALSE(T_NAV_bSplitViewRegistered(CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY));
  T_NAV_vEnableSonarDIDisplays(TRUE, 15);
  EXPECT_EQ(Registered(), (std::vector<std::string>{"56L", "56R", "61L", "61R", "64L", "64R"}));
  EXPECT_TRUE(T_NAV_bSplitViewRegistered(CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY));
}

TEST_F(SplitViews, TheSideLookingPaneDrawsWithTheSonarChainsFunction)
{
  Sources(0, 0, 5);
  T_NAV_vEnableSonarSIDisplays(TRUE, 5);
  const std::vector<nav_mail::ViewMail> v = nav_mail::Views(mail.Drain());
  // With no 2D or DI source only view 58 is registered, one mail for each half. The left half
  // comes first and is the sonar pane; the right half is the chart.
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].draw, &DrawSideLooking);
  EXPECT_EQ(v[1].draw, &T_CHART_vDrawChartView);
  EXPECT_EQ(v[0].key, FCC("SVCS"));
  EXPECT_EQ(v[0].splitKey, FCC("SZCS"));
  EXPECT_TRUE(v[0].bDefault);
}

TEST_F(SplitViews, DisablingInSimulationOrShopStateLeavesTheViews)
{
  Sources(5, 15, 5);
  T_NAV_vEnableSonarSIDisplays(TRUE, 5);
  T_NAV_vEnableSonarDIDisplays(TRUE, 15);
  // Removes the registrations, so that the empty checks below see only what the disable calls
  // post.
  mail.Drain();
  for (U32 state : {STATE_SIMULATION, STATE_POINT_OF_SALE}) {
    SetU32("CCST", state);
    T_NAV_vEnableSonarSIDisplays(FALSE, 5);
    T_NAV_vEnableSonarDIDisplays(FALSE, 15);
    EXPECT_TRUE(mail.Drain().empty()) << "state " << state;
  }
  SetU32("CCST", STATE_NORMAL_RUN);
  T_NAV_vEnableSonarSIDisplays(FALSE, 5);
  // The same call that did nothing in the other two states now removes every view with an SI part.
  // Views 56 and 61 stay, since only SI is disabled here.
  EXPECT_EQ(Layers(mail.Drain(), CMD_ID_UNREGISTER_LAYER),
            (std::vector<std::string>{"58L", "58R", "62L", "62R", "64L", "64R"}));
  EXPECT_FALSE(T_NAV_bSplitViewRegistered(CHART_PLUS_SIDESCAN_VIEW_PRIORITY));
}

TEST_F(SplitViews, IceModeRemovesTheSideViewsAndLeavingItBringsThemBack)
{
  Sources(5, 15, 5);
  T_NAV_vEnableSonarSIDisplays(TRUE, 5);
  EXPECT_EQ(Registered(), (std::vector<std::string>{"58L", "58R", "62L", "62R", "64L", "64R"}));
  g_NAV_bInIceMode.store(true);
  // Changing the flag posts nothing by itself. The next enable call reads it, and in ice mode even
  // a call with TRUE unregisters the views.
  T_NAV_vEnableSonarSIDisplays(TRUE, 5);
  EXPECT_EQ(Layers(mail.Drain(), CMD_ID_UNREGISTER_LAYER),
            (std::vector<std::string>{"58L", "58R", "62L", "62R", "64L", "64R"}));
  for (LAYER_ID v : {CHART_PLUS_SIDESCAN_VIEW_PRIORITY, CHART_PLUS_2D_PLUS_SIDESCAN_VIEW_PRIORITY,
                     CHART_ON_LEFT_PLUS_SI_DI_ON_RIGHT_VIEW_PRIORITY})
    EXPECT_FALSE(T_NAV_bSplitViewRegistered(v)) << v;
  g_NAV_bInIceMode.store(false);
  T_NAV_vEnableSonarSIDisplays(TRUE, 5);
  EXPECT_EQ(Registered(), (std::vector<std::string>{"58L", "58R", "62L", "62R", "64L", "64R"}));
}

TEST_F(SplitViews, RepeatedCallsChangeNothing)
{
  Sources(5, 15, 5);
  T_NAV_vEnableSonar2DDisplays(TRUE, 5);
  const std::vector<nav_mail::Mail> first = mail.Drain();
  // The combined views 62 and 61 come with the 2D call alone: their SI and DI sources are set,
  // though neither enable function has been called.
  EXPECT_EQ(Layers(first, CMD_ID_REGISTER_LAYER), (std::vector<std::string>{"55L", "55R", "62L", "62R", "61L", "61R"}));
  T_NAV_vEnableSonar2DDisplays(TRUE, 5);
  T_NAV_vEnableSonar360Displays(TRUE);
  // Drops the mail of the first 360 call, so the next check sees only its repeat.
  mail.Drain();
  T_NAV_vEnableSonar360Displays(TRUE);
  EXPECT_TRUE(mail.Drain().empty());
  // Disabling passes transducer 0, yet it removes the same views that enabling with 5 registered,
  // in the same order.
  T_NAV_vEnableSonar2DDisplays(FALSE, 0);
  EXPECT_EQ(Layers(mail.Drain(), CMD_ID_UNREGISTER_LAYER),
            (std::vector<std::string>{"55L", "55R", "62L", "62R", "61L", "61R"}));
  T_NAV_vEnableSonar2DDisplays(FALSE, 0);
  EXPECT_TRUE(mail.Drain().empty());
}

TEST_F(SplitViews, IceModeGivesThe2DIceViewAndTheFlasher)
{
  g_NAV_bInIceMode.store(true);
  T_NAV_vEnableSonar2DDisplays(TRUE, 5);
  // Views 81 and 80 take the place of 55, which the same call registers outside ice mode.
  EXPECT_EQ(Registered(), (std::vector<std::string>{"81L", "81R", "80L", "80R"}));
  T_NAV_vEnableSonar360Displays(TRUE);
  EXPECT_TRUE(Registered().empty()) << "no 360 view in ice mode";
}

TEST_F(SplitViews, TheChartSourceDecidesTheBirdsEyeViews)
{
  // The instrument view has an info layer of its own, listed by its plain number. It is registered
  // after 51L and 51R but unregistered before them.
  const std::string kInfo51 = std::to_string(INFO_CHART_PLUS_BIRDS_EYE_INSTRUMENT_LAYER);
  s_setChartSource(1);
  SetU32("IPCS", 1);
  T_NAV_vRefreshBirdEyesViews();
  std::vector<nav_mail::Mail> m = mail.Drain();
  EXPECT_EQ(Layers(m, CMD_ID_REGISTER_LAYER), (std::vector<std::string>{"47"}));
  // The unregister commands go out although this case has not registered these views.
  EXPECT_EQ(Layers(m, CMD_ID_UNREGISTER_LAYER), (std::vector<std::string>{"50L", "50R", kInfo51, "51L", "51R"}));

  SetU32("IPCS", 0);
  T_NAV_vRefreshBirdEyesViews();
  // View 47 is registered again although it was already there: unlike the enable calls, the
  // refresh repeats its mail.
  EXPECT_EQ(Registered(), (std::vector<std::string>{"47", "50L", "50R", "51L", "51R", kInfo51}));

  s_setChartSource(4);  // the in-house engine: no bird's-eye view at all
  T_NAV_vRefreshBirdEyesViews();
  m = mail.Drain();
  EXPECT_TRUE(Layers(m, CMD_ID_REGISTER_LAYER).empty());
  EXPECT_EQ(Layers(m, CMD_ID_UNREGISTER_LAYER), (std::vector<std::string>{"47", "50L", "50R", kInfo51, "51L", "51R"}));
}

// A source that is set, such as 6, is returned unchanged; zero gives 7.
TEST_F(SplitViews, MapSourceFallsBackToTheBaseMapWithoutCards)
{
  SetU32("SCSL", 6);
  EXPECT_EQ(T_NAV_u32GetMapSource(), 6u);
  SetU32("SCSL", 0);
  EXPECT_EQ(T_NAV_u32GetMapSource(), 7u);
}

}  // namespace
