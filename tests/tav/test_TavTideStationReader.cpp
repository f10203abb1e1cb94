// Tide stations: the station block and its records, stations built from them with their
// series, the reader's cache, and the heights and currents a station answers, against the
// harmonic sum the test-chart writer made the series from.
#include "TavTideStationReader.h"

#include <QBuffer>
#include <cmath>

#include "TavBlock.h"
#include "TavDictionaryReader.h"
#include "TavException.h"
#include "gen_tavchart_tides.h"
#include "tav_chart_fixture.h"
#include "tav_tide_fixture.h"

using namespace TavLib;
using namespace TavTest;
using namespace TavTide;
namespace G = GenTavChart;

namespace {

TavBlockPtr StationBlock(const QByteArray& data)
{
  return TavBlockPtr(new TavBlock(data, TavBlockId_TideStations, TavBlockFlags_None, 0));
}

// The station texts, and one series of each kind over 60 days from T0 - 30 days, made from the
// harmonics of one station: 6-minute heights, high and low waters, half-hourly currents and
// sun events.
struct Chart {
  G::Harmonics tide = G::PillarPoint();
  Int64 start = T0 - 30 * Day;
  Int64 end = T0 + 30 * Day;
  TavDictionaryPtr strings = TideDictionary({"9414131", "Pillar Point Harbor", "9414290"});
  TavDictionaryPtr series;

  Chart()
  {
    G::TideHeader h;
    h.start = start;
    G::TideHeader packed = h;
    packed.flags = G::Compressed;
    G::TideHeader extremes = h;
    extremes.intervalFactor = Min;
    G::CurrentHeader c;
    c.start = start;
    c.floodDirection = 45;
    c.ebbDirection = 225;
    G::EventHeader sun;
    sun.flags = 0x8;
    series = TideDictionary({G::IntervalSeriesOf(tide, h, int((end - start) / h.interval)),
                         G::IntervalSeriesOf(tide, packed, int((end - start) / h.interval)),
                         G::ExtremesSeriesOf(tide, extremes, end),
                         G::CurrentSeriesOf(tide, c, 30, int((end - start) / (30 * Min)), 5.0),
                         G::EventSeriesOf(sun, {T0 + 13 * Hour, T0 + 28 * Hour, T0 + 37 * Hour, -1}),
                         "broken series"});
  }

  static G::StationRecord Record(uint32_t interval, uint32_t extremes = G::NoIndex, uint32_t current = G::NoIndex)
  {
    G::StationRecord r;
    r.id = 0;
    r.name = 1;
    r.reference = 2;
    r.latitude = 37.5;
    r.longitude = -122.5;
    r.interval = interval;
    r.extremes = extremes;
    r.current = current;
    r.sun = 4;
    return r;
  }

  TavTideStationReaderPtr Reader(const G::Bytes& block) const
  {
    auto reader = TavTideStationReader::Create();
    reader->ReadStationBlock(StationBlock(Q(block)), strings, series);
    return reader;
  }
};

}  // namespace

TEST(TavTideStationReader, RecordsAtTheStrideOfTheFirst)
{
  const Chart chart;
  const G::Bytes record = G::StationRecordBytes(Chart::Record(0));
  auto reader = chart.Reader(record + record + record + G::Bytes(8, '\0'));
  EXPECT_TRUE(reader->CheckBlockId(TavBlockId_TideStations));
  EXPECT_FALSE(reader->CheckBlockId(TavBlockId_MoonPhaseTable));
  EXPECT_EQ(reader->Count(), 3);
  auto station = reader->ReadTideStation(2);
  EXPECT_EQ(station->id(), "9414131");
  EXPECT_EQ(station->name(), "Pillar Point Harbor");
  EXPECT_EQ(station->referenceID(), "9414290");
  EXPECT_DOUBLE_EQ(station->location().lat, 37.5);
  EXPECT_TRUE(station->TideIntervalPredictor());
  EXPECT_TRUE(station->SunPredictor());
  EXPECT_FALSE(station->TideCurrentPredictor());
  EXPECT_FALSE(station->datum());
  ExpectThrow<TavTideCurrentException>([&] { reader->ReadTideStation(-1); }, "Station index out of range.");
  ExpectThrow<TavTideCurrentException>([&] { reader->ReadTideStation(3, TavDateTime(T0), TavTimeSpan(0), TavTimeSpan(0)); },
                                       "Station index out of range.");

  // A stride of 56 cuts every record before its sun series; no reference leaves that text empty.
  G::StationRecord shortRecord = Chart::Record(0);
  shortRecord.structSize = 56;
  shortRecord.reference = G::NoIndex;
  const G::Bytes cut = G::StationRecordBytes(shortRecord).substr(0, 56);
  auto narrow = chart.Reader(cut + cut + cut);
  EXPECT_EQ(narrow->Count(), 3);
  EXPECT_FALSE(narrow->ReadTideStation(1)->SunPredictor());
  EXPECT_TRUE(narrow->ReadTideStation(1)->TideIntervalPredictor());
  EXPECT_TRUE(narrow->ReadTideStation(1)->referenceID().isEmpty());
}

TEST(TavTideStationReader, BadBlocksAndSeries)
{
  const Chart chart;
  G::StationRecord none = Chart::Record(0);
  for (int32_t size : {0, -64}) {
    none.structSize = size;
    EXPECT_EQ(chart.Reader(G::StationRecordBytes(none) + G::StationRecordBytes(none))->Count(), 0) << size;
  }
  ExpectThrow<TavTideCurrentException>([&] { chart.Reader(G::StationRecordBytes(Chart::Record(0)).substr(0, 63)); },
                                       "Error reading tide station struct.");
  // An entry that is no series, one past the dictionary: those predictors are missing.
  auto reader = chart.Reader(G::StationRecordBytes(Chart::Record(5, 99, 3)));
  auto station = reader->ReadTideStation(0);
  EXPECT_FALSE(station->TideIntervalPredictor());
  EXPECT_FALSE(station->TideExtremesPredictor());
  EXPECT_TRUE(station->TideCurrentPredictor());
  TavHeight delta, high, low;
  TavDateTime timeDelta;
  EXPECT_TRUE(station->GetTidePredictionValues(TavDateTime(T0), delta, timeDelta, high, low).IsInvalid());
  EXPECT_TRUE(station->GetTidePredictionRange(TavDateTime(T0), TavDateTime(T0 + Day), TavTimeSpan(6 * Min)).empty());
  std::vector<UInt16> directions;
  EXPECT_TRUE(station->GetCurrentPredictionRange(TavDateTime(T0 + Day), TavDateTime(T0), TavTimeSpan(Min), directions).empty());
  EXPECT_TRUE(station->GetCurrentPredictionRange(TavDateTime(T0), TavDateTime(T0 + Day), TavTimeSpan(0), directions).empty());

  // Through the file source: the reader takes the block whatever dictionaries it is given.
  auto fromSource = TavTideStationReader::Create();
  EXPECT_TRUE(fromSource->ProcessBlock(StationBlock(Q(G::StationRecordBytes(Chart::Record(0)))), 8, {}));
  EXPECT_EQ(fromSource->Count(), 1);
}

TEST(TavTideStationReader, CachedStationsServeTheWindowsTheyCover)
{
  const Chart chart;
  auto reader = chart.Reader(G::StationRecordBytes(Chart::Record(0)) + G::StationRecordBytes(Chart::Record(0)));
  const TavTimeSpan oneDay(Day);
  auto whole = reader->ReadTideStation(0);
  EXPECT_EQ(reader->ReadTideStation(0), whole);
  EXPECT_EQ(reader->ReadTideStation(0, TavDateTime(T0), oneDay, oneDay), whole) << "inside the whole series";
  EXPECT_NE(reader->ReadTideStation(0, TavDateTime(T0 + 29 * Day), oneDay, oneDay), whole);

  auto windowed = reader->ReadTideStation(1, TavDateTime(T0 - Day), oneDay, oneDay);
  EXPECT_LT(windowed->TideIntervalPredictor()->PredictionCount(), whole->TideIntervalPredictor()->PredictionCount());
  EXPECT_EQ(reader->ReadTideStation(1, TavDateTime(T0 + 9 * Day), oneDay, oneDay), windowed);
  EXPECT_NE(reader->ReadTideStation(1, TavDateTime(T0 + 29 * Day), oneDay, oneDay), windowed);
  EXPECT_EQ(stationMemorySize(whole), 92 + 136 + 2 * 3 + 144 + 14400);
}

TEST(TavTideStation, HeightsFollowTheHarmonicSum)
{
  const Chart chart;
  for (uint32_t interval : {0u, 1u}) {
    SCOPED_TRACE(interval ? "compressed" : "plain");
    auto station = chart.Reader(G::StationRecordBytes(Chart::Record(interval)))->ReadTideStation(0);
    double worst = 0;
    for (Int64 t = T0 - 2 * Day + 7919; t < T0 + 2 * Day; t += 47 * Min + 13) {
      TavHeight delta, high, low;
      TavDateTime timeDelta;
      const TavHeight h = station->GetTidePredictionValues(TavDateTime(t), delta, timeDelta, high, low);
      worst = std::max(worst, std::fabs(h.Meters() - chart.tide.Height(t)));
      EXPECT_GE(h.value(), low.value());
      EXPECT_LE(h.value(), high.value());
      EXPECT_GT(timeDelta.msecSinceEpoch(), 0);
      EXPECT_LE(timeDelta.msecSinceEpoch(), 6 * Min);
    }
    EXPECT_LT(worst, 0.01);
  }
}

TEST(TavTideStation, SampleTimesAndMidpoints)
{
  const Chart chart;
  auto station = chart.Reader(G::StationRecordBytes(Chart::Record(0)))->ReadTideStation(0);
  auto series = station->TideIntervalPredictor();
  const auto a = series->GetFirstAfter(TavDateTime(T0));
  const auto b = series->GetNext();
  TavHeight delta, high, low;
  TavDateTime timeDelta;
  EXPECT_EQ(station->GetTidePredictionValues(a.GetDateTime(), delta, timeDelta, high, low), a.GetHeight());
  EXPECT_EQ(timeDelta.msecSinceEpoch(), 6 * Min);
  const TavHeight mid = station->GetTidePredictionValues(TavDateTime(T0 + 3 * Min), delta, timeDelta, high, low);
  EXPECT_NEAR(mid.value(), (a.GetHeight().value() + b.GetHeight().value()) / 2.0, 10);
  // Passed in valid, high and low are only widened.
  TavHeight wideHigh(400000), wideLow(-400000);
  station->GetTidePredictionValues(TavDateTime(T0), delta, timeDelta, wideHigh, wideLow);
  EXPECT_EQ(wideHigh.value(), 400000);
  EXPECT_EQ(wideLow.value(), -400000);

  const auto day = station->GetTidePredictionRange(TavDateTime(T0), TavDateTime(T0 + Day), TavTimeSpan(6 * Min));
  ASSERT_EQ(day.size(), 241u);
  auto s = series->GetFirstAfter(TavDateTime(T0));
  for (size_t k = 0; k < day.size(); ++k, s = series->GetNext()) {
    TavHeight previous = s.GetHeight();
    if (k > 0 && k + 1 < day.size() && (day[k - 1] == previous)) continue;  // inside a run of equal heights
    EXPECT_EQ(day[k].value(), s.GetHeight().value()) << k;
  }
}

TEST(TavTideStation, HighAndLowWatersAtTheTurnsOfTheSum)
{
  const Chart chart;
  auto station = chart.Reader(G::StationRecordBytes(Chart::Record(G::NoIndex, 2)))->ReadTideStation(0);
  auto extremes = station->TideExtremesPredictor();
  ASSERT_TRUE(extremes);
  const auto turns = G::Turns(chart.tide, chart.start, chart.end);
  ASSERT_GT(turns.size(), 200u);
  auto e = extremes->GetFirst();
  for (size_t k = 0; k < turns.size(); ++k, e = extremes->GetNext()) {
    ASSERT_TRUE(e.IsValid()) << k;
    EXPECT_LE(std::abs(e.GetDateTime().msecSinceEpoch() - turns[k].first), Min) << k;
    EXPECT_NEAR(e.GetHeight().Meters(), turns[k].second, 0.001) << k;
    EXPECT_EQ(e.IsHigh(), chart.tide.Rate(turns[k].first - Min) > 0) << k;
  }
  // Without an interval series the station's curve runs through the high and low waters.
  int direction = 2;
  const TavHeight h = station->GetTideHeightAndDirection(TavDateTime(T0 + 3 * Hour), direction);
  EXPECT_NEAR(h.Meters(), chart.tide.Height(T0 + 3 * Hour), 0.25);
  EXPECT_NE(direction, 2);
  EXPECT_GE(station->GetTidePredictionRange(TavDateTime(T0), TavDateTime(T0 + Day), TavTimeSpan(Hour)).size(), 20u);
}

TEST(TavTideStation, CurrentsTurnThroughTheInsertedSlack)
{
  const Chart chart;
  auto station = chart.Reader(G::StationRecordBytes(Chart::Record(G::NoIndex, G::NoIndex, 3)))->ReadTideStation(0);
  std::vector<UInt16> directions;
  const auto speeds = station->GetCurrentPredictionRange(TavDateTime(T0), TavDateTime(T0 + Day), TavTimeSpan(Min), directions);
  ASSERT_EQ(speeds.size(), size_t(Day / Min + 1));
  ASSERT_EQ(directions.size(), speeds.size());
  int switches = 0;
  for (size_t k = 1; k < speeds.size(); ++k) {
    EXPECT_NE(directions[k], 0xFFFF);
    EXPECT_GE(speeds[k], 0.0f);
    if (directions[k] != directions[k - 1]) {
      ++switches;
      EXPECT_LT(std::min(speeds[k], speeds[k - 1]), 0.05f) << "the direction turns at slack, minute " << k;
    }
  }
  EXPECT_GE(switches, 3);

  // Between a flood sample and the slack after it: a speed between the two, the flood's direction.
  auto series = station->TideCurrentPredictor();
  auto p = series->GetFirstAfter(TavDateTime(T0));
  while (!series->GetNext().IsSlack()) {
  }
  const auto slack = series->GetFirstAfter(TavDateTime(series->GetPrevious().GetDateTime().msecSinceEpoch()));
  ASSERT_TRUE(slack.IsSlack());
  const auto before = series->GetPrevious();
  float knots = -1, high = -1;
  UInt16 direction = 0;
  const Int64 t = (before.GetDateTime().msecSinceEpoch() + slack.GetDateTime().msecSinceEpoch()) / 2;
  const auto next = station->GetCurrentPredictionValues(TavDateTime(t), knots, high, direction);
  EXPECT_TRUE(next.IsSlack());
  EXPECT_GT(knots, 0.0f);
  EXPECT_LT(knots, before.GetKnots());
  EXPECT_GE(high, before.GetKnots());
  EXPECT_EQ(direction, series->GetDirection(before));
  EXPECT_EQ(station->GetCurrentSpeedAndDirection(TavDateTime(t), direction), 0.0f);
  EXPECT_EQ(direction, series->GetDirection(before));
}

TEST(TavTideStation, RisingWhileFasterThanTheDaysRangeOverADay)
{
  const Chart chart;
  auto station = chart.Reader(G::StationRecordBytes(Chart::Record(0)))->ReadTideStation(0);
  int checked = 0;
  for (Int64 t = T0; t < T0 + 2 * Day; t += 7 * Min + 11) {
    const double rate = chart.tide.Rate(t);  // metres per hour; the day's range is about 2 m
    if (std::fabs(rate) > 0.02 && std::fabs(rate) < 0.25) continue;
    int direction = 2;
    station->GetTideHeightAndDirection(TavDateTime(t), direction);
    EXPECT_EQ(direction, rate >= 0.25 ? 1 : rate <= -0.25 ? -1 : 0) << (t - T0) / Min << " min, " << rate << " m/h";
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(TavTideStation, CompressedSeriesDecodeAsPlainOnes)
{
  const Chart chart;
  G::TideHeader h;
  h.start = chart.start;
  h.intervalFactor = Min;
  G::TideHeader hp = h;
  hp.flags = G::Compressed;
  G::CurrentHeader c;
  c.start = chart.start;
  G::CurrentHeader cp = c;
  cp.flags = G::Compressed;
  auto e = TavTideExtremesPredictor::Create(Q(G::ExtremesSeriesOf(chart.tide, h, chart.end)));
  auto ep = TavTideExtremesPredictor::Create(Q(G::ExtremesSeriesOf(chart.tide, hp, chart.end)));
  auto k = TavTideCurrentPredictor::Create(Q(G::CurrentSeriesOf(chart.tide, c, 30, 2000, 5.0)));
  auto kp = TavTideCurrentPredictor::Create(Q(G::CurrentSeriesOf(chart.tide, cp, 30, 2000, 5.0)));
  ASSERT_EQ(ep->PredictionCount(), e->PredictionCount());
  ASSERT_EQ(kp->PredictionCount(), 2000);
  for (auto a = e->GetFirst(), b = ep->GetFirst(); a.IsValid() || b.IsValid(); a = e->GetNext(), b = ep->GetNext()) {
    ASSERT_EQ(a.GetDateTime(), b.GetDateTime());
    ASSERT_EQ(a.GetHeight(), b.GetHeight());
  }
  for (auto a = k->GetFirst(), b = kp->GetFirst(); a.IsValid() || b.IsValid(); a = k->GetNext(), b = kp->GetNext()) {
    ASSERT_EQ(a.GetDateTime(), b.GetDateTime());
    ASSERT_EQ(a.GetFlags(), b.GetFlags());
    ASSERT_EQ(a.GetSpeed(), b.GetSpeed());
  }
}
