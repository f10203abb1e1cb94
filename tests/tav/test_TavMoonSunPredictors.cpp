// The moon phase table and the sun and moon rise/set series.
#include <gtest/gtest.h>

#include "TavBlock.h"
#include "TavException.h"
#include "TavMoonPhasePredictor.h"
#include "TavMoonSunPredictor.h"
#include "gen_tavchart_tides.h"
#include "tav_chart_fixture.h"
#include "tav_tide_fixture.h"

using namespace TavLib;
using namespace TavTest;
using namespace TavTide;
namespace G = GenTavChart;

namespace {

TavMoonPhasePredictorPtr Phases(const G::EventHeader& h, const std::vector<uint16_t>& steps)
{
  auto p = TavMoonPhasePredictor::Create();
  const QByteArray payload = Q(G::EventSeries(h, G::EventSteps(steps)));
  EXPECT_TRUE(p->ProcessBlock(TavBlockPtr(new TavBlock(payload, TavBlockId_MoonPhaseTable, TavBlockFlags_None, 0)), 0, {}));
  return p;
}

G::EventHeader Header(UInt16 encoding, UInt32 flags)
{
  G::EventHeader h;
  h.encoding = encoding;
  h.flags = flags;
  h.start = T0 + 3600000;
  h.deltaFactor = 1000;
  return h;
}

}  // namespace

TEST(TavMoonPhasePredictor, PhasesFollowEachOther)
{
  auto p = Phases(Header(5, 0x200), {5, 3, 2});
  EXPECT_TRUE(p->CheckBlockId(TavBlockId_MoonPhaseTable));
  EXPECT_FALSE(p->CheckBlockId(TavBlockId_TideStations));
  EXPECT_TRUE(p->GetFirst().IsFull());
  const auto a = p->GetNext(), b = p->GetNext(), c = p->GetNext();
  EXPECT_TRUE(a.IsThirdQuarter());
  EXPECT_TRUE(b.IsNew());
  EXPECT_TRUE(c.IsFirstQuarter());
  // Running interval 5 s, then 8 s, then 10 s.
  EXPECT_EQ(a.GetDateTime().msecSinceEpoch(), T0 + 3600000 + 5000);
  EXPECT_EQ(b.GetDateTime().msecSinceEpoch(), T0 + 3600000 + 13000);
  EXPECT_EQ(c.GetDateTime().msecSinceEpoch(), T0 + 3600000 + 23000);
  EXPECT_FALSE(p->GetNext().IsValid());
  EXPECT_EQ(p->LastPredictionDateTime(), c.GetDateTime());
  EXPECT_TRUE(p->GetFirstAfter(TavDateTime(T0 + 3600000 + 6000)).IsNew());
  EXPECT_FALSE(p->GetFirstAfter(TavDateTime(T0 + Day)).IsValid());
}

TEST(TavMoonPhasePredictor, CompressedTableAndItsFaults)
{
  G::EventHeader h = Header(5, 0x80 | G::Compressed);
  h.positiveDeltaFactor = 1000;
  std::vector<uint16_t> steps(100, 1);
  auto p = Phases(h, steps);
  EXPECT_EQ(p->PredictionCount(), 100);
  int valid = 0;
  for (auto e = p->GetFirst(); e.IsValid(); e = p->GetNext()) {
    ++valid;
    EXPECT_EQ(e.GetDateTime().msecSinceEpoch(), T0 + 3600000) << "steps of 1 unit less 1 unit keep the time";
  }
  EXPECT_EQ(valid, 101);

  auto wrong = TavMoonPhasePredictor::Create();
  const auto block = [](const G::EventHeader& header) {
    return TavBlockPtr(new TavBlock(Q(G::EventSeries(header, "")), TavBlockId_MoonPhaseTable, TavBlockFlags_None, 0));
  };
  ExpectThrow<TavException>([&] { wrong->ProcessBlock(block(Header(4, 0x80)), 0, {}); }, "can't understand encoding");
  G::EventHeader zero = Header(5, 0x80);
  zero.deltaFactor = 0;
  ExpectThrow<TavTideCurrentException>([&] { wrong->ProcessBlock(block(zero), 0, {}); }, "Error reading sun/moon header struct.");
  ExpectThrow<TavTideCurrentException>(
      [&] { wrong->ProcessBlock(TavBlockPtr(new TavBlock(QByteArray(31, 'x'), TavBlockId_MoonPhaseTable, TavBlockFlags_None, 0)), 0, {}); },
      "Error reading sun/moon header struct.");
  ExpectThrow<TavException>([&] { Phases(Header(5, 0x8), {1})->GetFirst(); }, "no first phase for moon?");
}

TEST(TavMoonSunPredictor, RiseSetAndDaysWithout)
{
  struct Case {
    UInt32 first;
    TavMoonSunEventFlags kinds[3];
  } cases[] = {{0x8, {TavMoonSunEventFlags_Rise, TavMoonSunEventFlags_Set, TavMoonSunEventFlags_AlwaysDown}},
               {0x10, {TavMoonSunEventFlags_Set, TavMoonSunEventFlags_Rise, TavMoonSunEventFlags_AlwaysUp}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    auto p = TavMoonSunPredictor::Create(Q(G::EventSeries(Header(4, c.first), G::EventSteps({30000, 0xFFFF}))));
    ASSERT_TRUE(p);
    const auto a = p->GetFirst(), b = p->GetNext(), d = p->GetNext();
    EXPECT_EQ(a.GetFlags(), c.kinds[0]);
    EXPECT_EQ(b.GetFlags(), c.kinds[1]);
    EXPECT_EQ(d.GetFlags(), c.kinds[2]);
    EXPECT_EQ(b.GetDateTime().msecSinceEpoch(), T0 + 3600000 + 30000000);
    EXPECT_EQ(d.GetDateTime().msecSinceEpoch(), T0 + Day + Day / 2) << "noon UTC of the next day";
    EXPECT_EQ(p->LastPredictionDateTime(), d.GetDateTime());
    EXPECT_FALSE(p->GetNext().IsValid());
  }
  EXPECT_FALSE(TavMoonSunPredictor::Create(QByteArray()));
  ExpectThrow<TavTideCurrentException>([] { TavMoonSunPredictor::Create(QByteArray(10, 'x')); }, "Error reading sun/moon header struct.");
  ExpectThrow<TavException>([] { TavMoonSunPredictor::Create(Q(G::EventSeries(Header(5, 0x8), ""))); }, "can't understand encoding");
  ExpectThrow<TavException>([] { TavMoonSunPredictor::Create(Q(G::EventSeries(Header(4, 0x80), "")))->GetFirst(); }, "no first flag for sun?");
}
