// The decoders of a chart's tide, current, sun and moon series and of its station block under
// libFuzzer: the input's first byte picks a kind of series (or the station block), the rest is
// the series' bytes. Every decoder is built, walked both ways, windowed and asked for curves;
// any exception other than the engine's own, and any fault the sanitizers see, is a finding.
#include <QBuffer>

#include <cstdint>

#include "TavBlock.h"
#include "TavDictionaryInterface.h"
#include "TavException.h"
#include "TavMoonPhasePredictor.h"
#include "TavMoonSunPredictor.h"
#include "TavTideCurrentPredictor.h"
#include "TavTideExtremesPredictor.h"
#include "TavTideIntervalPredictor.h"
#include "TavTideStationReader.h"

using namespace TavLib;

namespace {

constexpr Int64 Day = 86400000;

// Forged series start anywhere: instants a little later, kept from wrapping.
TavDateTime Later(TavDateTime t, Int64 ms)
{
  Int64 sum;
  return TavDateTime(__builtin_add_overflow(t.msecSinceEpoch(), ms, &sum) ? t.msecSinceEpoch() : sum);
}

template <class F>
void GuardedSeries(F f)
{
  try {
    f();
  } catch (const TavException&) {
  } catch (const TavTideCurrentException&) {
  }
}

// A bounded walk: forged series may hold millions of steps.
template <class P>
void Walk(P& p)
{
  auto s = p.GetFirst();
  const TavDateTime middle(s.GetDateTime().msecSinceEpoch() / 2 + p.LastPredictionDateTime().msecSinceEpoch() / 2);
  for (int k = 0; k < 300 && s.IsValid(); ++k) s = p.GetNext();
  for (int k = 0; k < 300 && p.GetPrevious().IsValid(); ++k) {
  }
  p.GetFirstAfter(middle);
  p.GetFirstAfter(Later(s.GetDateTime(), 1));
  p.PredictionCount();
}

template <class P>
void Events(P& p)
{
  auto s = p.GetFirst();
  for (int k = 0; k < 300 && s.IsValid(); ++k) s = p.GetNext();
  if (p.PredictionCount() < 100000) p.LastPredictionDateTime();
  p.GetFirstAfter(Later(p.FirstPredictionDateTime(), Day));
}

// A dictionary whose every entry is the input.
class SameEntries : public TavDictionaryInterface {
 public:
  explicit SameEntries(const QByteArray& bytes) : m_bytes(bytes) {}
  QString Lookup(Int32) override { return QString(); }
  Int32 Count() override { return 1; }
  DictionaryLanguage Language() override { return DictionaryLanguage(0); }
  QString GetText(Int32) override { return QString(); }
  QString GetText(UInt32) override { return QString(); }
  QByteArray GetBytes(Int32) override { return m_bytes; }
  QByteArray GetBytes(UInt32) override { return m_bytes; }

 private:
  QByteArray m_bytes;
};

// A station whose every series is the input, asked what the chart asks of it.
void Station(const QByteArray& series, TavDateTime at)
{
  TavTideStationStruct record;
  record.IntervalPredictionsIndex = record.ExtremePredictionsIndex = record.CurrentPredictionsIndex = 0;
  record.SunEventsIndex = record.MoonEventsIndex = 0;
  const TavDictionaryPtr entries(new SameEntries(series));
  for (bool windowed : {false, true}) {
    TavTideStation station = windowed ? TavTideStation(record, entries, entries, at, TavTimeSpan(Day), TavTimeSpan(Day))
                                      : TavTideStation(record, entries, entries);
    if (auto c = station.TideCurrentPredictor(); c && c->PredictionCount() > 20000) return;
    if (auto e = station.TideExtremesPredictor(); e && e->PredictionCount() > 100000) return;
    TavTidePredictor* first = station.TideIntervalPredictor().data();
    if (!first) first = station.TideExtremesPredictor().data();
    if (!first) first = station.TideCurrentPredictor().data();
    const TavDateTime t = first ? first->FirstPredictionDateTime() : at;
    TavHeight delta, high, low;
    TavDateTime timeDelta;
    station.GetTidePredictionValues(t, delta, timeDelta, high, low);
    int direction = 0;
    station.GetTideHeightAndDirection(Later(t, 3600000), direction);
    station.GetTidePredictionRange(t, Later(t, Day), TavTimeSpan(360000));
    float knots = 0, knotsHigh = 0;
    UInt16 heading = 0;
    station.GetCurrentPredictionValues(t, knots, knotsHigh, heading);
    station.GetCurrentSpeedAndDirection(t, heading);
    std::vector<UInt16> directions;
    station.GetCurrentPredictionRange(t, Later(t, Day), TavTimeSpan(360000), directions);
    stationMemorySize(TavTideStationPtr(new TavTideStation(station)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const TavDateTime at(1718409600000);
  const TavTimeSpan span(3 * Day);
  switch (data[0] % 6) {
    case 0:
      GuardedSeries([&] {
        if (auto p = TavTideIntervalPredictor::Create(bytes)) Walk(*p);
        if (auto w = TavTideIntervalPredictor::Create(bytes, at, span, span)) Walk(*w);
      });
      break;
    case 1:
      GuardedSeries([&] {
        if (auto p = TavTideExtremesPredictor::Create(bytes); p && p->PredictionCount() < 100000) Walk(*p);
      });
      break;
    case 2:
      GuardedSeries([&] {
        if (auto p = TavTideCurrentPredictor::Create(bytes); p && p->PredictionCount() < 20000) Walk(*p);
      });
      break;
    case 3:
      GuardedSeries([&] {
        if (auto p = TavMoonSunPredictor::Create(bytes)) Events(*p);
      });
      break;
    case 4:
      GuardedSeries([&] {
        auto p = TavMoonPhasePredictor::Create();
        p->ProcessBlock(TavBlockPtr(new TavBlock(bytes, TavBlockId_MoonPhaseTable, TavBlockFlags_None, 0)), 0, {});
        Events(*p);
      });
      break;
    default:
      GuardedSeries([&] {
        auto reader = TavTideStationReader::Create();
        reader->ProcessBlock(TavBlockPtr(new TavBlock(bytes, TavBlockId_TideStations, TavBlockFlags_None, 0)), 0, {});
        for (int i = 0; i < reader->Count() && i < 4; ++i) reader->ReadTideStation(i, at, span, span);
      });
      Station(bytes, at);
      break;
  }
  return 0;
}
