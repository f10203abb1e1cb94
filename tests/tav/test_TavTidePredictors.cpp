// The tide height, high/low water and current series decoders, over series written byte by
// byte with the test-chart writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "TavException.h"
#include "TavTideCurrentPredictor.h"
#include "TavTideExtremesPredictor.h"
#include "TavTideIntervalPredictor.h"
#include "gen_tavchart_tides.h"
#include "tav_chart_fixture.h"
#include "tav_tide_fixture.h"

using namespace TavLib;
using namespace TavTest;
using namespace TavTide;
namespace G = GenTavChart;

namespace {

// Each step is a change from the sample before, multiplied by the height factor: 0, 5, -3 and 2
// with factor 10 give 10000, 10050, 10020 and 10040, six minutes apart. INT32_MIN as the datum
// offset stands for no offset.
QByteArray IntervalSeries(Int32 mllw = INT32_MIN, UInt32 flags = 0)
{
  G::TideHeader h;
  h.start = T0;
  h.startHeight = 10000;
  h.heightFactor = 10;
  h.interval = 6 * Min;
  h.mllwDatumOffset = mllw;
  h.flags = flags;
  return Q(G::TideSeries(h, G::IntervalSteps({0, 5, -3, 2})));
}

// Each pair is the minutes since the sample before and a signed speed. The speed factor divides,
// unlike the height factor: 25 gives 2.5 knots. Positive speeds are flood towards 90 degrees,
// negative ones ebb towards 270.
QByteArray CurrentSeries(const std::vector<std::pair<int16_t, int8_t>>& steps, UInt32 flags = 0)
{
  G::CurrentHeader h;
  h.start = T0;
  h.speedFactor = 10;
  h.intervalFactor = Min;
  h.floodDirection = 90;
  h.ebbDirection = 270;
  h.flags = flags;
  return Q(G::CurrentSeries(h, G::CurrentSteps(steps)));
}

// Times are compared in milliseconds since the epoch; an invalid prediction gives 0, which the
// tables below use for "not found".
Int64 Ms(const TavTidePrediction& p) { return p.GetDateTime().msecSinceEpoch(); }

}  // namespace

TEST(TavTideIntervalPredictor, WalksTheStepsOfTheSeries)
{
  auto p = TavTideIntervalPredictor::Create(IntervalSeries());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->PredictionCount(), 4);
  // The last time is one interval past the fourth sample: 4 * 6 = 24 minutes, not 18.
  EXPECT_EQ(p->LastPredictionDateTime().msecSinceEpoch(), T0 + 24 * Min);
  EXPECT_EQ(p->GetFirst().GetHeight().value(), 10000);
  const auto a = p->GetNext();
  EXPECT_EQ(a.GetHeight().value(), 10050);
  EXPECT_EQ(Ms(a), T0 + 6 * Min);
  const auto b = p->GetNext();
  EXPECT_EQ(b.GetHeight().value(), 10020);
  EXPECT_EQ(Ms(b), T0 + 12 * Min);
  // The walk hands out three of the four counted samples: the one at 18 minutes is never returned.
  const auto c = p->GetNext();
  EXPECT_FALSE(c.IsValid());
  EXPECT_TRUE(c.GetHeight().IsInvalid());
  EXPECT_EQ(Ms(c), 0);
  // Running off the end does not move the position: it stays on 10020, so the step back gives
  // 10050, not 10020 again.
  EXPECT_EQ(p->GetPrevious().GetHeight().value(), 10050);
}

// The offset is added to the running height, not to each step: 10000 + 2500 = 12500, then 12500 +
// 5 * 10 = 12550.
TEST(TavTideIntervalPredictor, DatumOffsetRaisesEveryHeightUnlessInvalid)
{
  auto p = TavTideIntervalPredictor::Create(IntervalSeries(2500));
  EXPECT_EQ(p->GetFirst().GetHeight().value(), 12500);
  EXPECT_EQ(p->GetNext().GetHeight().value(), 12550);
  EXPECT_EQ(TavTideIntervalPredictor::Create(IntervalSeries(INT32_MIN))->GetFirst().GetHeight().value(), 10000);
}

// A time before the series gives the first sample, and an exact time gives its own sample. One
// millisecond past 12 minutes finds nothing, since the search ends where the walk does.
TEST(TavTideIntervalPredictor, FirstAfterFindsTheSampleAtOrAfter)
{
  struct Case {
    Int64 when;
    bool valid;
    Int64 at;
  } cases[] = {{T0 + 1, true, T0 + 6 * Min},  {T0 + 6 * Min, true, T0 + 6 * Min}, {T0 + 12 * Min, true, T0 + 12 * Min},
               {T0 + 12 * Min + 1, false, 0}, {T0 + 10 * 24 * 3600000LL, false, 0}, {T0 - 3600000, true, T0}};
  // One predictor serves all the cases, so the last one, before the start, also shows that a
  // search which ran past the end does not spoil the next.
  auto p = TavTideIntervalPredictor::Create(IntervalSeries());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when - T0);
    const auto s = p->GetFirstAfter(TavDateTime(c.when));
    EXPECT_EQ(s.IsValid(), c.valid);
    EXPECT_EQ(Ms(s), c.at);
  }
}

TEST(TavTideIntervalPredictor, CompressedAndWindowedSeriesGiveTheSameSamples)
{
  G::Harmonics tide = G::PillarPoint();
  G::TideHeader h;
  h.start = T0;
  const QByteArray plain = Q(G::IntervalSeriesOf(tide, h, 2000));
  h.flags = G::Compressed;
  const QByteArray packed = Q(G::IntervalSeriesOf(tide, h, 2000));
  // Without this the test could pass on a series the writer had left uncompressed, and the
  // unpacking would go untested.
  ASSERT_LT(packed.size(), plain.size());
  auto whole = TavTideIntervalPredictor::Create(plain);
  auto unpacked = TavTideIntervalPredictor::Create(packed);
  ASSERT_EQ(unpacked->PredictionCount(), 2000);
  const TavDateTime at(T0 + 100 * 6 * Min + 17);
  // The window reaches one hour to each side of a time 17 ms past a sample, so its bounds fall
  // between samples.
  auto window = TavTideIntervalPredictor::Create(plain, at, TavTimeSpan(3600000), TavTimeSpan(3600000));
  EXPECT_LT(window->PredictionCount(), 150);
  auto w = window->GetFirst();
  // Puts the whole series on the window's first sample, so that both can then be stepped together.
  auto s = whole->GetFirstAfter(w.GetDateTime());
  EXPECT_EQ(Ms(s), Ms(w));
  for (int k = 0; k < 1900 && s.IsValid(); ++k, s = whole->GetNext()) {
    // The unpacked series is searched by the exact time of each sample instead of stepped, which
    // also checks that a search at a sample's time returns that sample.
    const auto u = unpacked->GetFirstAfter(s.GetDateTime());
    EXPECT_EQ(u.GetHeight().value(), s.GetHeight().value());
    // The window ends long before the whole series; from there on only the unpacked series is
    // still compared.
    if (w.IsValid()) {
      EXPECT_EQ(Ms(w), Ms(s));
      EXPECT_EQ(w.GetHeight().value(), s.GetHeight().value());
      w = window->GetNext();
    }
  }
}

TEST(TavTideExtremesPredictor, HighsAndLowsAlternateFromTheFirst)
{
  G::TideHeader h;
  h.encoding = 2;
  h.start = T0;
  h.startHeight = 20000;
  h.intervalFactor = Min;
  const G::Bytes steps = G::ExtremeSteps({{0, 0}, {370, -1500}, {380, 1400}});
  for (bool firstHigh : {true, false}) {
    // Flag 2 makes the first sample a high, flag 4 a low, and the kinds alternate from there. The
    // heights have no say: with flag 4 the fall from 20000 to 5000 still ends in a sample that is
    // not low.
    h.flags = firstHigh ? 2 : 4;
    auto p = TavTideExtremesPredictor::Create(Q(G::TideSeries(h, steps)));
    EXPECT_EQ(p->GetFirst().IsHigh(), firstHigh);
    const auto low = p->GetNext();
    EXPECT_EQ(low.IsLow(), firstHigh);
    EXPECT_EQ(low.GetHeight().value(), 5000);
    EXPECT_EQ(Ms(low), T0 + 370 * Min);
    // Intervals add up: 370 + 380 = 750 minutes.
    EXPECT_EQ(Ms(p->GetNext()), T0 + 750 * Min);
    EXPECT_FALSE(p->GetNext().IsValid());
    EXPECT_EQ(p->LastPredictionDateTime().msecSinceEpoch(), T0 + 750 * Min);
    EXPECT_EQ(Ms(p->GetFirstAfter(TavDateTime(T0 + 1))), T0 + 370 * Min);
    EXPECT_FALSE(p->GetFirstAfter(TavDateTime(T0 + 371 * Min)).IsValid()) << "the last sample is never found";
  }
  // With a single sample the first is also the last, so even a time before it finds nothing.
  auto one = TavTideExtremesPredictor::Create(Q(G::TideSeries(h, G::ExtremeSteps({{0, 0}}))));
  EXPECT_FALSE(one->GetFirstAfter(TavDateTime(T0 - 1)).IsValid());
}

// A speed of 0 and the value 63 both mean slack, with no knots and the direction 0xFFFF. Only
// positive 63 is special: -63 is an ordinary ebb of 6.3 knots.
TEST(TavTideCurrentPredictor, SpeedsGiveFloodEbbAndSlack)
{
  struct Case {
    int8_t speed;
    bool slack, ebb;
    float knots;
    UInt16 direction;
  } cases[] = {{0, true, false, 0, 0xFFFF}, {63, true, false, 0, 0xFFFF}, {-63, false, true, 6.3f, 270}, {25, false, false, 2.5f, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.speed));
    auto p = TavTideCurrentPredictor::Create(CurrentSeries({{0, c.speed}}));
    const auto s = p->GetFirst();
    EXPECT_EQ(s.IsSlack(), c.slack);
    EXPECT_EQ(s.IsEbb(), c.ebb);
    EXPECT_FLOAT_EQ(s.GetKnots(), c.knots);
    EXPECT_EQ(p->GetDirection(s), c.direction);
  }
}

// The slack is placed where a straight line between the two speeds crosses zero: from 20 to -10
// over 30 minutes, that is 30 * 20 / (20 + 10) = 20 minutes after the flood.
TEST(TavTideCurrentPredictor, ATurnWithoutSlackGetsOneInsertedOnce)
{
  auto p = TavTideCurrentPredictor::Create(CurrentSeries({{0, 20}, {30, -10}}));
  // Slacks are inserted as the walk reaches the turn, not on creation, so the count is 2 here and
  // 3 afterwards. The second walk must find the slack already there and not add another.
  EXPECT_EQ(p->PredictionCount(), 2);
  for (int walk = 0; walk < 2; ++walk) {
    SCOPED_TRACE(walk);
    EXPECT_TRUE(p->GetFirst().IsFlood());
    const auto slack = p->GetNext();
    EXPECT_TRUE(slack.IsSlack());
    EXPECT_EQ(Ms(slack), T0 + 20 * Min);
    const auto ebb = p->GetNext();
    EXPECT_TRUE(ebb.IsEbb());
    EXPECT_FLOAT_EQ(ebb.GetKnots(), 1.0f);
    EXPECT_EQ(Ms(ebb), T0 + 30 * Min);
    EXPECT_FALSE(p->GetNext().IsValid());
    EXPECT_EQ(p->PredictionCount(), 3);
  }
  // The crossing is at 41 * 40 / (40 + 1) = 40 minutes, which leaves a single minute for the ebb.
  auto fresh = TavTideCurrentPredictor::Create(CurrentSeries({{0, 40}, {41, -1}}));
  fresh->GetFirst();
  EXPECT_EQ(Ms(fresh->GetNext()), T0 + 40 * Min);
  EXPECT_EQ(Ms(fresh->GetNext()), T0 + 40 * Min) << "the rounding leaves the ebb at the slack";
}

// Unlike the interval series, the search is strictly after the given time: 30 minutes gives the
// sample at 60. A time before the series finds nothing. The order of the calls matters, as the
// search at 10 minutes has to go back from 90.
TEST(TavTideCurrentPredictor, FirstAfterWalksFromThePositionBothWays)
{
  auto p = TavTideCurrentPredictor::Create(CurrentSeries({{0, 10}, {30, 20}, {30, 10}, {30, 5}}));
  EXPECT_FALSE(p->GetFirstAfter(TavDateTime(T0 - 1)).IsValid());
  EXPECT_EQ(Ms(p->GetFirstAfter(TavDateTime(T0 + 70 * Min))), T0 + 90 * Min);
  EXPECT_EQ(Ms(p->GetFirstAfter(TavDateTime(T0 + 10 * Min))), T0 + 30 * Min);
  EXPECT_EQ(Ms(p->GetFirstAfter(TavDateTime(T0 + 30 * Min))), T0 + 60 * Min);
  EXPECT_FALSE(p->GetFirstAfter(TavDateTime(T0 + 90 * Min)).IsValid());
  EXPECT_EQ(p->LastPredictionDateTime().msecSinceEpoch(), T0 + 90 * Min);
}

TEST(TavTideCurrentPredictor, AWindowBeyondTheSeriesKeepsItsTail)
{
  // Samples lie at 0, 30, 60, 90 and 120 minutes. The window runs from 100 - 40 = 60 to 160: the
  // first sample after 60 is at 90, the one before it at 60, so three remain.
  const QByteArray bytes = CurrentSeries({{0, 10}, {30, 20}, {30, 10}, {30, 5}, {30, 3}});
  auto p = TavTideCurrentPredictor::Create(bytes, TavDateTime(T0 + 100 * Min), TavTimeSpan(40 * Min), TavTimeSpan(3600000));
  // From the sample before the first after the window's start, to the series' end.
  EXPECT_EQ(p->FirstPredictionDateTime().msecSinceEpoch(), T0 + 60 * Min);
  EXPECT_EQ(p->PredictionCount(), 3);
  EXPECT_EQ(p->LastPredictionDateTime().msecSinceEpoch(), T0 + 120 * Min);
  EXPECT_FLOAT_EQ(p->GetFirst().GetKnots(), 1.0f);
}

// Slacks inserted in any order of walking give the same samples: a walk from the middle back to
// the start and on to the end, and a window, against one walk forward. Turns every step, each
// with a split that rounds, so that every insertion moves the later samples.
TEST(TavTideCurrentPredictor, SlacksInsertedInAnyWalkOrderGiveTheSameSamples)
{
  std::vector<std::pair<int16_t, int8_t>> steps = {{0, 20}};
  // Signs alternate from the flood of 20 onwards, so each step is a turn. Speeds stay between 9
  // and 20, clear of the slack values 0 and 63, and steps last 37 to 41 minutes.
  for (int i = 0; i < 600; ++i) steps.push_back({int16_t(37 + i % 5), int8_t(i % 2 ? 10 + i % 7 : -(9 + i % 11))});
  const QByteArray series = CurrentSeries(steps);
  using Sample = std::tuple<Int64, float, int>;
  auto take = [](const TavTideCurrentPrediction& p) { return Sample{Ms(p), p.GetKnots(), int(p.GetFlags())}; };

  auto forward = TavTideCurrentPredictor::Create(series);
  std::vector<Sample> expected = {take(forward->GetFirst())};
  for (auto p = forward->GetNext(); p.IsValid(); p = forward->GetNext()) expected.push_back(take(p));
  // 601 written samples and 600 slacks.
  ASSERT_EQ(expected.size(), 1201u) << "600 turns, a slack in each";

  auto jumping = TavTideCurrentPredictor::Create(series);
  // Steps average 39 minutes, so this lands near the middle, with slacks inserted only on the way
  // there.
  ASSERT_TRUE(jumping->GetFirstAfter(TavDateTime(T0 + 300 * 39 * Min)).IsValid());
  // The body is empty because the call does the work: stepping back to the start inserts any
  // slacks still missing there.
  while (jumping->GetPrevious().IsValid()) {
  }
  std::vector<Sample> walked = {take(jumping->GetFirst())};
  for (auto p = jumping->GetNext(); p.IsValid(); p = jumping->GetNext()) walked.push_back(take(p));
  EXPECT_EQ(walked, expected);
  EXPECT_EQ(jumping->PredictionCount(), 1201);

  const Int64 middle = std::get<0>(expected[600]);
  auto window = TavTideCurrentPredictor::Create(series, TavDateTime(middle), TavTimeSpan(100 * Min), TavTimeSpan(100 * Min));
  std::vector<Sample> windowed = {take(window->GetFirst())};
  for (auto p = window->GetNext(); p.IsValid(); p = window->GetNext()) windowed.push_back(take(p));
  // The window starts at a sample of its own choosing, so its place in the full walk is looked up
  // and the run from there compared.
  auto at = std::find(expected.begin(), expected.end(), windowed.front());
  ASSERT_NE(at, expected.end());
  EXPECT_EQ(std::vector<Sample>(at, at + qsizetype(windowed.size())), windowed);
  // Guards against a window that stops early, which would still match as a shorter run.
  EXPECT_GE(std::get<0>(windowed.back()), middle + 100 * Min);
}

TEST(TavTidePredictors, BadSeriesAreRefused)
{
  G::TideHeader h;
  h.start = T0;
  const G::Bytes steps = G::IntervalSteps({0, 1, 2});
  G::TideHeader zero = h;
  zero.interval = 0;
  // Encoding 2 is needed here so that the zero interval factor is what gets refused, not the
  // encoding.
  G::TideHeader extremesZero = h;
  extremesZero.encoding = 2;
  extremesZero.intervalFactor = 0;
  G::CurrentHeader c;
  G::CurrentHeader noSpeedFactor = c;
  noSpeedFactor.speedFactor = 0;
  const char* tideHeader = "Error reading tide prediction header struct.";
  const char* currentHeader = "Error reading current prediction header struct.";
  ExpectThrow<TavTideCurrentException>([&] { TavTideIntervalPredictor::Create(QByteArray(47, 'x')); }, tideHeader);
  ExpectThrow<TavTideCurrentException>([&] { TavTideIntervalPredictor::Create(Q(G::TideSeries(zero, steps))); }, tideHeader);
  ExpectThrow<TavTideCurrentException>([&] { TavTideExtremesPredictor::Create(Q(G::TideSeries(extremesZero, steps))); }, tideHeader);
  ExpectThrow<TavTideCurrentException>([&] { TavTideCurrentPredictor::Create(QByteArray(20, 'x')); }, currentHeader);
  ExpectThrow<TavTideCurrentException>([&] { TavTideCurrentPredictor::Create(Q(G::CurrentSeries(noSpeedFactor, ""))); }, currentHeader);
  // These headers are valid but belong to another kind of series, so the error names the encoding
  // rather than the header.
  ExpectThrow<TavException>([&] { TavTideExtremesPredictor::Create(Q(G::TideSeries(h, steps))); }, "can't understand encoding");
  ExpectThrow<TavException>([&] { TavTideCurrentPredictor::Create(Q(G::TideSeries(h, steps))); }, "can't understand encoding");
  // Empty data is not an error: the result is a null pointer, with or without a window, so callers
  // must test it before use.
  EXPECT_FALSE(TavTideIntervalPredictor::Create(QByteArray()));
  EXPECT_FALSE(TavTideCurrentPredictor::Create(QByteArray(), TavDateTime(T0), TavTimeSpan(0), TavTimeSpan(0)));

  // Damaged and forged compressed steps: no steps, not a crash.
  QByteArray damaged = Q(G::TideSeries(h, ""));
  damaged[4] = 1;
  // The explicit length keeps the leading zero bytes, at which a plain C string would end.
  damaged += QByteArray("\x00\x00\x10\x00garbage", 11);
  EXPECT_EQ(TavTideIntervalPredictor::Create(damaged)->PredictionCount(), 0);
  QByteArray forged = Q(G::TideSeries(h, ""));
  forged[4] = 1;
  forged += QByteArray("\x7f\xff\xff\xff\x78\x9c", 6);
  EXPECT_EQ(TavTideIntervalPredictor::Create(forged)->PredictionCount(), 0);
}
