// Tide and current texts of the flat interface: the lines in every unit and the search's local
// time, today's highs and lows, slacks and maxima from crafted and harmonic series, the day
// curves, the result and station checks, and that no line leaves its buffer.
#include "TavSarnovaInterfaceTide.h"
#include "TavSarnovaInterface.h"

#include <QBuffer>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "TavDictionaryReader.h"
#include "TavFile.h"
#include "TavFileSourceFile.h"
#include "gen_tavchart_tides.h"
#include "tav_chart_fixture.h"
#include "tav_tide_fixture.h"

using namespace TavLib;
using TavTest::Q;
using namespace TavTide;
namespace G = GenTavChart;

namespace {

// A station of the given series: entry 0 the extremes or interval series, entry 1 currents.
TavTideStationPtr Station(const G::Bytes& tide, const G::Bytes& current, bool interval = false)
{
  TavTideStationStruct r;
  r.StructSize = 64;
  if (!tide.empty()) (interval ? r.IntervalPredictionsIndex : r.ExtremePredictionsIndex) = 0;
  if (!current.empty()) r.CurrentPredictionsIndex = 1;
  const TavDictionaryPtr texts = TideDictionary({tide.empty() ? "x" : tide, current.empty() ? "x" : current});
  return TavTideStationPtr(new TavTideStation(r, {}, texts));
}

// High and low waters from start: (minutes since the previous, height change in centimetres).
G::Bytes Extremes(Int64 start, const std::vector<std::pair<int16_t, int16_t>>& steps, int32_t startHeight = 10000)
{
  G::TideHeader h;
  h.encoding = 2;
  h.flags = 2;  // the first is a high water
  h.start = start;
  h.startHeight = startHeight;
  h.intervalFactor = int32_t(Min);
  return G::TideSeries(h, G::ExtremeSteps(steps));
}

// Currents from start: (minutes since the previous, speed in tenths of a knot, + flood).
G::Bytes Currents(Int64 start, const std::vector<std::pair<int16_t, int8_t>>& steps)
{
  G::CurrentHeader c;
  c.start = start;
  c.speedFactor = 10;
  c.intervalFactor = int32_t(Min);
  c.floodDirection = 90;
  c.ebbDirection = 270;
  return G::CurrentSeries(c, G::CurrentSteps(steps));
}

struct Lines {
  BRENMARINFO now{}, slack{}, list[BRENMAR_TIDE_MAX_LINES]{};
  BRENMAR_U32 count = 99;
  std::string Text(BRENMAR_U32 i) const { return list[i].cTemp; }
};

class TideTexts : public TavTest::ChartFixture {
 protected:
  void SetUp() override { Reset(0, T0 + 10 * Hour); }
  void TearDown() override { Reset(0, 0); }
  static void Reset(int shift, Int64 now)
  {
    vSetTideTextChartSet({});
    eSelectTideStation({}, shift);
    vSetTideTextGpsTime(now);
    vSetTideTextDepthUnit(1);
    vSetTideTextSpeedUnit(2);
  }
  static Lines Tide(TavTideStation& station, BRENMAR_BOOL expected = 1)
  {
    Lines l;
    l.count = 0;
    EXPECT_EQ(bGetTideStationTexts(station, &l.now, l.list, &l.count), expected);
    return l;
  }
  static Lines Current(TavTideStation& station, BRENMAR_BOOL expected = 1)
  {
    Lines l;
    l.count = 0;
    EXPECT_EQ(bGetCurrentStationTexts(station, &l.now, &l.slack, l.list, &l.count), expected);
    return l;
  }
  // A chart file of stations without series, and a set of it.
  TavFileWithBackgroundPtr ChartSetOfStations(int stations)
  {
    G::TiledOptions options;
    options.depth = 1;
    G::Chart chart = G::TiledChart(options);
    G::Block block = G::SourceChart().blocks[14];
    block.payload.clear();
    for (int i = 0; i < stations; ++i) block.payload += G::TideStationRecord(64, 0, 47.0 + i);
    chart.blocks.push_back(block);
    const TavFilePtr file = TavFile::Create(TavFileSourceFile::Create(Write(chart, "stations.tav")));
    EXPECT_EQ(file->GetTideStationCount(), stations);
    const TavFileWithBackgroundPtr set = TavFileWithBackground::Create();
    set->AddFile(file);
    return set;
  }
};

}  // namespace

TEST_F(TideTexts, LinesInEveryUnitAndTheSearchesLocalTime)
{
  eSelectTideStation({}, -18000);
  const TavDateTime at(T0 + 15 * Hour + 30 * Min);
  const TavHeight height(12340);  // 1.234 m
  struct Case {
    int depthUnit, speedUnit;
    const char *tide, *current;
  } cases[] = {
      {1, 2, "Now: 10:30 AM 1.23m", "Now: 10:30 AM 2.0kts 45 T"},
      {2, 0, "Now: 10:30 AM 0.67fa", "Now: 10:30 AM 2.3mph 45 T"},
      {0, 1, "Now: 10:30 AM 4.05ft", "Now: 10:30 AM 3.7kph 45 T"},
      {7, 9, "Now: 10:30 AM 4.05ft", "Now: 10:30 AM 2.0kts 45 T"},
  };
  for (const Case& c : cases) {
    vSetTideTextDepthUnit(c.depthUnit);
    vSetTideTextSpeedUnit(c.speedUnit);
    char tide[256] = {}, current[256] = {};
    EXPECT_EQ(s32FormatTidenow(tide, at, height), int(std::strlen(c.tide))) << c.tide;
    EXPECT_STREQ(tide, c.tide);
    EXPECT_EQ(s32FormatCurrentnow(current, at, 2.0f, 45), int(std::strlen(c.current))) << c.current;
    EXPECT_STREQ(current, c.current);
  }
  vSetTideTextDepthUnit(1);
  vSetTideTextSpeedUnit(2);
  char line[256] = {};
  s32FormatTideExtreme(line, at, height, 1);
  EXPECT_STREQ(line, "Low Tide: 10:30 AM 1.23m");
  line[0] = '\0';
  s32FormatTideExtreme(line, TavDateTime(T0 + 3 * Hour), height, 0);
  EXPECT_STREQ(line, "High Tide: 10:00 PM 1.23m") << "the day before, on the 12-hour clock";
  line[0] = '\0';
  s32FormatCurrentEbbFlood(line, at, 1.5f, 270, 1);
  EXPECT_STREQ(line, "Ebb Max: 10:30 AM 1.5kts 270 T");
  line[0] = '\0';
  s32FormatCurrentEbbFlood(line, at, 1.5f, 90, 0);
  EXPECT_STREQ(line, "Flood Max: 10:30 AM 1.5kts 90 T");
  line[0] = '\0';
  s32FormatCurrentSlack(line, TavDateTime(T0 + 6 * Hour + 5 * Min));
  EXPECT_EQ(s32FormatCurrentSlack(line, TavDateTime(T0 + 12 * Hour + 20 * Min)), 25);
  EXPECT_STREQ(line, "Slack:  01:05 AM 07:20 AM");
  for (int r : {s32FormatTidenow(nullptr, at, height), s32FormatTideExtreme(nullptr, at, height, 1),
                s32FormatCurrentnow(nullptr, at, 1, 1), s32FormatCurrentEbbFlood(nullptr, at, 1, 1, 1),
                s32FormatCurrentSlack(nullptr, at)})
    EXPECT_EQ(r, 0);
}

TEST_F(TideTexts, PartsAreCutToTenBytesAndLinesStayInTheirBuffer)
{
  eSelectTideStation({}, -18000);
  const TavDateTime at(T0 + 15 * Hour + 30 * Min);
  char line[256 + 8];
  std::memset(line, '#', sizeof line);
  line[0] = '\0';
  EXPECT_EQ(s32FormatTidenow(line, at, TavHeight()), 17);
  EXPECT_STREQ(line, "Now: 10:30 AM --m") << "no height";
  line[0] = '\0';
  s32FormatTidenow(line, at, TavHeight(2147483647));
  EXPECT_STREQ(line, "Now: 10:30 AM 214748.3") << "the highest height, cut to nine characters";
  line[0] = '\0';
  s32FormatCurrentnow(line, at, 1e9f, 0xFFFF);
  EXPECT_STREQ(line, "Now: 10:30 AM 10000000 65535 T") << "an implausible speed, cut";

  std::memset(line, 'x', 250);
  line[250] = '\0';
  EXPECT_EQ(s32FormatCurrentEbbFlood(line, at, 2.0f, 45, 1), 255);
  EXPECT_EQ(std::string(line + 250), "Ebb M");
  for (size_t i = 256; i < sizeof line; ++i) EXPECT_EQ(line[i], '#') << "byte " << i << " past the buffer";
  std::memset(line, 'x', 256);  // no terminator at all
  EXPECT_EQ(s32FormatCurrentSlack(line, at), 255);
  EXPECT_EQ(line[255], '\0');
}

TEST_F(TideTexts, HighsAndLowsOfToday)
{
  // Highs and lows 2 hours apart from 23:00 the day before: seven within today.
  std::vector<std::pair<int16_t, int16_t>> steps = {{0, 0}};
  for (int i = 0; i < 14; ++i) steps.push_back({120, int16_t(i % 2 ? 1000 : -1000)});
  TavTideStationPtr station = Station(Extremes(T0 - Hour, steps), {});
  Lines l = Tide(*station);
  EXPECT_EQ(std::string(l.now.cTemp).rfind("Now: 10:00 AM ", 0), 0u) << l.now.cTemp;
  EXPECT_EQ(l.now.s32InfoLength, int(std::strlen(l.now.cTemp)));
  ASSERT_EQ(l.count, 6u) << "at most six lines";
  EXPECT_EQ(l.Text(0), "Low Tide: 01:00 AM 0.00m");
  EXPECT_EQ(l.Text(1), "High Tide: 03:00 AM 1.00m");
  EXPECT_EQ(l.Text(5), "High Tide: 11:00 AM 1.00m");

  // Equal heights read high; the last of the series is weighed against the height now (06:00).
  Reset(0, T0 + 6 * Hour);
  station = Station(Extremes(T0 - Hour, {{0, 0}, {120, -1000}, {120, 0}, {120, 1000}, {120, -300}}), {});
  l = Tide(*station);
  ASSERT_EQ(l.count, 4u);
  EXPECT_EQ(l.Text(0), "High Tide: 01:00 AM 0.00m") << "equal to the next";
  EXPECT_EQ(l.Text(1), "Low Tide: 03:00 AM 0.00m");
  EXPECT_EQ(l.Text(2), "High Tide: 05:00 AM 1.00m");
  EXPECT_EQ(l.Text(3), "Low Tide: 07:00 AM 0.70m") << "below the height now, the series ended";
  Reset(0, T0 + 10 * Hour);

  // A next extreme exactly a day after the start of today is listed; a first one is not.
  station = Station(Extremes(T0 - Hour, {{0, 0}, {1000, 500}, {500, -500}, {1000, 500}}), {});
  l = Tide(*station);
  EXPECT_EQ(l.count, 2u) << "15:40, then 00:00 the next day (exactly one day on)";
  station = Station(Extremes(T0 - Hour, {{0, 0}, {1500, 500}, {100, -500}}), {});
  l = Tide(*station, 0);
  EXPECT_EQ(l.count, 0u);
  EXPECT_GT(l.now.s32InfoLength, 0) << "the Now line stays";
  l = Tide(*Station({}, Currents(T0, {{0, 10}, {60, 20}})), 0);
  EXPECT_EQ(l.count, 0u) << "no high and low waters";
  EXPECT_EQ(std::string(l.now.cTemp).rfind("Now: ", 0), 0u);
}

TEST_F(TideTexts, TodayStartsAtLocalMidnight)
{
  Reset(3600, T0 + 23 * Hour + 30 * Min);
  TavTideStationPtr station = Station(Extremes(T0 + 22 * Hour + 50 * Min, {{0, 0}, {20, -500}, {300, 500}, {300, -500}}), {});
  Lines l = Tide(*station);
  ASSERT_GE(l.count, 1u);
  EXPECT_EQ(l.Text(0), "Low Tide: 12:10 AM 0.50m") << "23:10 UTC: after 23:00 UTC, the local midnight";
}

TEST_F(TideTexts, SlacksAndMaximaOfToday)
{
  TavTideStationPtr station = Station({}, Currents(T0 - Hour, {{0, 20}, {125, 0}, {135, -15}, {240, 0}, {160, 12}}));
  Lines l = Current(*station);
  EXPECT_STREQ(l.slack.cTemp, "Slack:  01:05 AM 07:20 AM");
  EXPECT_EQ(l.slack.s32InfoLength, 25);
  ASSERT_EQ(l.count, 2u);
  EXPECT_EQ(l.Text(0), "Ebb Max: 03:20 AM 1.5kts 270 T");
  EXPECT_EQ(l.Text(1), "Flood Max: 10:00 AM 1.2kts 90 T");
  EXPECT_EQ(std::string(l.now.cTemp).rfind("Now: 10:00 AM ", 0), 0u) << l.now.cTemp;

  station = Station({}, Currents(T0 - Hour, {{0, 0}, {90, 20}, {60, 0}, {60, -10}}));
  l = Current(*station);
  ASSERT_EQ(l.count, 2u);
  EXPECT_EQ(l.Text(0), "Flood Max: 12:30 AM 2.0kts 90 T");
  EXPECT_EQ(l.Text(1), "Ebb Max: 02:30 AM 1.0kts 270 T");
  EXPECT_STREQ(l.slack.cTemp, "Slack:  01:30 AM");

  // Alternating floods and ebbs every half hour: six predictions, six lines at most.
  std::vector<std::pair<int16_t, int8_t>> steps = {{0, 10}};
  for (int i = 0; i < 20; ++i) steps.push_back({30, int8_t(i % 2 ? 10 : -10)});
  l = Current(*Station({}, Currents(T0 - Hour, steps)));
  EXPECT_LE(l.count, 6u);
  EXPECT_GT(l.slack.s32InfoLength, 0) << "slacks inserted at the turns";

  l = Current(*Station({}, Currents(T0 + Day, {{0, 10}, {60, 20}})), 0);
  EXPECT_EQ(l.count, 0u) << "nothing today";
  l = Current(*Station(Extremes(T0, {{0, 0}, {60, 10}}), {}), 0);
  EXPECT_EQ(l.slack.s32InfoLength, 0);
}

// The texts of a harmonic station, against the sum they were made from, under any zone.
TEST_F(TideTexts, HarmonicStationUnderAnyTimeZone)
{
  const G::Harmonics tide = G::PillarPoint();
  G::TideHeader h;
  h.start = T0 - 5 * Day;
  G::TideHeader e = h;
  e.intervalFactor = int32_t(Min);
  const G::Bytes extremes = G::ExtremesSeriesOf(tide, e, T0 + 5 * Day);
  TavTideStationPtr station = Station(extremes, {});
  const Int64 now = T0 + 15 * Hour + 30 * Min;
  Reset(-25200, now);
  const Lines utc = Tide(*station);
  const Int64 start = now - ((now - 25200000) % Day);
  std::vector<std::pair<int64_t, double>> turns;
  for (const auto& t : G::Turns(tide, start, start + Day + 1)) turns.push_back(t);
  ASSERT_GE(turns.size(), 3u);
  EXPECT_EQ(utc.count, std::min<size_t>(turns.size(), 6));
  for (BRENMAR_U32 i = 0; i < utc.count && i < turns.size(); ++i) {
    const bool low = i + 1 < turns.size() ? turns[i].second < turns[i + 1].second : turns[i].second < turns[i - 1].second;
    EXPECT_EQ(utc.Text(i).rfind(low ? "Low Tide: " : "High Tide: ", 0), 0u) << utc.Text(i);
    const double metres = std::stod(utc.Text(i).substr(utc.Text(i).rfind(' ')));
    EXPECT_NEAR(metres, turns[i].second, 0.011) << utc.Text(i);
  }

  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "Pacific/Chatham", 1);
  tzset();
  const Lines chatham = Tide(*Station(extremes, {}));
  old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  tzset();
  EXPECT_STREQ(chatham.now.cTemp, utc.now.cTemp);
  ASSERT_EQ(chatham.count, utc.count);
  for (BRENMAR_U32 i = 0; i < utc.count; ++i) EXPECT_EQ(chatham.Text(i), utc.Text(i));
}

TEST_F(TideTexts, DayCurvesOfTheChosenStation)
{
  BRENMARTIDE tides[500];
  BRENMARCURRENT currents[500];
  int count = -7;
  EXPECT_FALSE(bGetBrenmarTideInfo(int(T0 / 1000), 0, tides, &count));
  EXPECT_FALSE(bGetBrenmarCurrentInfo(int(T0 / 1000), 0, currents, &count));
  EXPECT_EQ(count, -7) << "no chosen station: the count is not written";

  const G::Harmonics tide = G::PillarPoint();
  G::TideHeader h;
  h.start = T0 - Day;
  G::CurrentHeader c;
  c.start = T0 - Day;
  c.floodDirection = 45;
  c.ebbDirection = 225;
  vSetChosenTideStation(Station(G::IntervalSeriesOf(tide, h, 3 * 240), G::CurrentSeriesOf(tide, c, 30, 3 * 48, 5.0), true),
                        TavFeatureTypes_TideCurrentStation, 0, 0);
  ASSERT_TRUE(bGetBrenmarTideInfo(int(T0 / 1000), int((T0 + 7 * Day) / 1000), tides, &count));
  EXPECT_EQ(count, 241) << "one day whatever the end";
  for (int i : {0, 77, 240}) EXPECT_NEAR(tides[i].fTideHight, tide.Height(T0 + i * 6 * Min), 0.01) << i;
  ASSERT_TRUE(bGetBrenmarCurrentInfo(int(T0 / 1000), 0, currents, &count));
  EXPECT_EQ(count, 241);
  for (int i = 0; i < count; ++i) {
    const float d = currents[i].fCurrentDirection;
    EXPECT_TRUE(d == 45 || d == 225 || d == 65535) << i << " " << d;
  }
}

TEST_F(TideTexts, ResultsStationsAndTheirFiles)
{
  const TavFileWithBackgroundPtr set = ChartSetOfStations(2);
  vSetTideTextChartSet(set);
  int fileIndex = -1;
  EXPECT_FALSE(pFindTideStation(set, 0, &fileIndex).isNull()) << "the first station of a file is reachable";
  EXPECT_EQ(fileIndex, 0);
  EXPECT_TRUE(pFindTideStation(set, 2, nullptr).isNull());
  EXPECT_TRUE(pFindTideStation(set, -1, nullptr).isNull());
  EXPECT_TRUE(pFindTideStation({}, 0, nullptr).isNull());

  EXPECT_EQ(eSelectTideStation({{TavFeatureTypes_TideStation, 0}, {TavFeatureTypes_CurrentStation, 1}}, 0),
            TavFeatureTypes_CurrentStation)
      << "the later of two stations";
  EXPECT_EQ(eSelectTideStation({{TavFeatureTypes_TideStation, 0}, {TavFeatureTypes_CurrentStation, 5}}, 0),
            TavFeatureTypes_TideStation)
      << "a station no file holds selects nothing";
  EXPECT_EQ(eSelectTideStation({{TavFeatureTypes_General, 0}}, 0), TavFeatureTypes_Unknown);
  EXPECT_TRUE(pGetChosenTideStation().isNull());

  eSelectTideStation({{TavFeatureTypes_TideStation, 0}, {TavFeatureTypes_CurrentStation, 1},
                      {TavFeatureTypes_TideCurrentStation, 0}, {TavFeatureTypes_TideStation, 3}},
                     0);
  Lines l;
  struct Case {
    BRENMAR_U32 index;
    bool tide;
    BRENMAR_BOOL result;
    bool nowLine;
  } cases[] = {
      {0, true, 0, true},    // found at index 0; its series are missing
      {1, true, 1, false},    // a current station asked for tide texts
      {0, false, 1, false},   // a tide station asked for current texts
      {1, false, 0, true},   // found; no current series
      {2, true, 1, false},    // type 9 serves neither
      {3, true, 0, false},   // no file holds station 3
      {4, true, 1, false},    // past the results
      {99, false, 1, false},  // past the results
  };
  for (const Case& c : cases) {
    l.count = 99;
    l.now.s32InfoLength = 99;
    const BRENMAR_BOOL r = c.tide ? bGetBrenmarInfoTide(c.index, &l.now, l.list, &l.count)
                             : bGetBrenmarInfoCurrent(c.index, &l.now, &l.slack, l.list, &l.count);
    EXPECT_EQ(r, c.result) << c.index << (c.tide ? " tide" : " current");
    EXPECT_EQ(l.count, 0u) << c.index;
    EXPECT_EQ(l.now.s32InfoLength > 0, c.nowLine) << c.index << " " << l.now.cTemp;
  }
  EXPECT_FALSE(bGetBrenmarInfoTide(0, nullptr, l.list, &l.count));

  // The day series reload the chosen station from its file for the day.
  eSelectTideStation({{TavFeatureTypes_TideStation, 1}}, 0);
  const TavTideStationPtr chosen = pGetChosenTideStation();
  ASSERT_FALSE(chosen.isNull());
  BRENMARTIDE tides[500];
  int count = -1;
  EXPECT_TRUE(bGetBrenmarTideInfo(int(T0 / 1000), 0, tides, &count));
  EXPECT_EQ(count, 0) << "a station without series";
  EXPECT_FALSE(pGetChosenTideStation().isNull()) << "reloaded from its file";
}

TEST_F(TideTexts, TheInterfacesUnitSettersReachTheTexts)
{
  eSelectTideStation({}, 0);
  const TavDateTime at(T0 + 15 * Hour + 30 * Min);
  vSetDepthUnit(Tav_Fathom);
  vSetSpeedUnit(Tav_MilesPerHour);
  char tide[256] = {}, current[256] = {};
  s32FormatTidenow(tide, at, TavHeight(12340));
  s32FormatCurrentnow(current, at, 2.0f, 45);
  EXPECT_STREQ(tide, "Now: 03:30 PM 0.67fa");
  EXPECT_STREQ(current, "Now: 03:30 PM 2.3mph 45 T");
  vSetDepthUnit(Tav_Meter);
  vSetSpeedUnit(Tav_Knots);
}
