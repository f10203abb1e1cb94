// Writing tide, current, sun and moon series.
#include "gen_tavchart_tides.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace GenTavChart {

namespace {

void Append(Bytes& b, uint64_t v, int n)
{
  for (int i = 0; i < n; ++i) b.push_back(char(v >> (8 * i)));
}

void AppendDouble(Bytes& b, double d)
{
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  Append(b, bits, 8);
}

Bytes WithSteps(Bytes header, uint16_t headerSize, uint32_t flags, const Bytes& steps)
{
  header.resize(headerSize, '\0');  // a longer header is padded, a shorter one cut
  return header + ((flags & Compressed) ? Compress(steps) : steps);
}

constexpr double FeetToMeters = 0.3048;
constexpr double Pi = 3.14159265358979323846;

}  // namespace

Bytes TideSeries(const TideHeader& h, const Bytes& steps)
{
  Bytes b;
  Append(b, h.headerSize, 2);
  Append(b, h.encoding, 2);
  Append(b, h.flags, 4);
  Append(b, uint64_t(h.start), 8);
  Append(b, uint32_t(h.startHeight), 4);
  Append(b, uint32_t(h.heightFactor), 4);
  Append(b, 0, 4);
  Append(b, 0, 4);
  Append(b, uint64_t(h.interval), 8);
  Append(b, uint32_t(h.intervalFactor), 4);
  Append(b, uint32_t(h.mllwDatumOffset), 4);
  return WithSteps(b, h.headerSize, h.flags, steps);
}

Bytes CurrentSeries(const CurrentHeader& h, const Bytes& steps)
{
  Bytes b;
  Append(b, h.headerSize, 2);
  Append(b, h.encoding, 2);
  Append(b, h.flags, 4);
  Append(b, uint64_t(h.start), 8);
  Append(b, uint32_t(h.depth), 4);
  Append(b, uint32_t(h.speedFactor), 4);
  Append(b, uint32_t(h.intervalFactor), 4);
  Append(b, h.floodDirection, 2);
  Append(b, h.ebbDirection, 2);
  Append(b, 0, 8);
  Append(b, 0, 8);
  return WithSteps(b, h.headerSize, h.flags, steps);
}

Bytes EventSeries(const EventHeader& h, const Bytes& steps)
{
  Bytes b;
  Append(b, h.headerSize, 2);
  Append(b, h.encoding, 2);
  Append(b, h.flags, 4);
  Append(b, uint64_t(h.start), 8);
  Append(b, uint64_t(h.positiveDeltaFactor), 8);
  Append(b, uint32_t(h.deltaFactor), 4);
  Append(b, 0, 4);
  return WithSteps(b, h.headerSize, h.flags, steps);
}

Bytes IntervalSteps(const std::vector<int8_t>& deltas)
{
  Bytes b;
  for (int8_t d : deltas) b.push_back(char(d));
  return b;
}

Bytes ExtremeSteps(const std::vector<std::pair<int16_t, int16_t>>& steps)
{
  Bytes b;
  for (auto [interval, height] : steps) {
    Append(b, uint16_t(interval), 2);
    Append(b, uint16_t(height), 2);
  }
  return b;
}

Bytes CurrentSteps(const std::vector<std::pair<int16_t, int8_t>>& steps)
{
  Bytes b;
  for (auto [interval, speed] : steps) {
    Append(b, uint16_t(interval), 2);
    b.push_back(char(speed));
    b.push_back('\0');
  }
  return b;
}

Bytes EventSteps(const std::vector<uint16_t>& steps)
{
  Bytes b;
  for (uint16_t s : steps) Append(b, s, 2);
  return b;
}

Bytes StationRecordBytes(const StationRecord& r)
{
  Bytes b;
  Append(b, uint32_t(r.structSize), 4);
  Append(b, r.id, 4);
  Append(b, r.name, 4);
  Append(b, r.reference, 4);
  AppendDouble(b, r.latitude);
  AppendDouble(b, r.longitude);
  Append(b, 0, 4);  // flags, reserved
  Append(b, NoIndex, 4);  // datum
  for (uint32_t index : {r.interval, r.extremes, r.current, r.moon, r.sun}) Append(b, index, 4);
  Append(b, 0, 4);
  return b;
}

double Harmonics::Height(int64_t ms) const
{
  const double hours = double(ms - epochMs) / 3600000.0;
  double h = meanMeters;
  for (const Constituent& c : constituents) h += c.amplitudeMeters * std::cos((c.degreesPerHour * hours - c.phaseDegrees) * Pi / 180);
  return h;
}

double Harmonics::Rate(int64_t ms) const
{
  const double hours = double(ms - epochMs) / 3600000.0;
  double r = 0;
  for (const Constituent& c : constituents) {
    const double w = c.degreesPerHour * Pi / 180;
    r -= c.amplitudeMeters * w * std::sin((c.degreesPerHour * hours - c.phaseDegrees) * Pi / 180);
  }
  return r;
}

Harmonics PillarPoint()
{
  Harmonics h;
  h.constituents = {{"M2", 28.9841042, 1.78 * FeetToMeters, 184.1},
                    {"S2", 30.0, 0.47 * FeetToMeters, 189.6},
                    {"N2", 28.4397295, 0.39 * FeetToMeters, 158.4},
                    {"K1", 15.0410686, 1.15 * FeetToMeters, 217.3},
                    {"O1", 13.9430356, 0.74 * FeetToMeters, 203.3}};
  h.meanMeters = 3.0 * FeetToMeters;
  h.epochMs = 1704067200000;  // 2024-01-01 00:00 UTC
  return h;
}

namespace {
int64_t Units(double meters) { return int64_t(std::llround(meters * 10000)); }
}  // namespace

Bytes IntervalSeriesOf(const Harmonics& tide, const TideHeader& header, int count)
{
  TideHeader h = header;
  h.encoding = 1;
  h.startHeight = int32_t(Units(tide.Height(h.start)));
  std::vector<int8_t> deltas{0};
  int64_t rebuilt = h.startHeight;
  for (int k = 1; k < count; ++k) {
    const int64_t wanted = Units(tide.Height(h.start + k * h.interval));
    const int64_t step = std::clamp<int64_t>(std::llround(double(wanted - rebuilt) / h.heightFactor), -128, 127);
    rebuilt += step * h.heightFactor;
    deltas.push_back(int8_t(step));
  }
  return TideSeries(h, IntervalSteps(deltas));
}

std::vector<std::pair<int64_t, double>> Turns(const Harmonics& tide, int64_t start, int64_t end)
{
  std::vector<std::pair<int64_t, double>> turns;
  const int64_t minute = 60000;
  for (int64_t t = start; t + minute < end; t += minute) {
    const double a = tide.Rate(t), b = tide.Rate(t + minute);
    if ((a > 0) == (b > 0)) continue;
    int64_t lo = t, hi = t + minute;  // the rate's zero by bisection, to the millisecond
    while (hi - lo > 1) {
      const int64_t mid = lo + (hi - lo) / 2;
      ((tide.Rate(mid) > 0) == (a > 0) ? lo : hi) = mid;
    }
    turns.emplace_back(lo, tide.Height(lo));
  }
  return turns;
}

Bytes ExtremesSeriesOf(const Harmonics& tide, TideHeader h, int64_t end)
{
  const auto turns = Turns(tide, h.start, end);
  h.encoding = 2;
  if (turns.empty()) return TideSeries(h, Bytes());
  h.start = turns[0].first;
  h.startHeight = int32_t(Units(turns[0].second));
  h.flags = (h.flags & ~uint32_t(6)) | (tide.Rate(h.start - 60000) > 0 ? 2u : 4u);
  std::vector<std::pair<int16_t, int16_t>> steps{{0, 0}};
  int64_t time = h.start, height = h.startHeight;
  for (size_t k = 1; k < turns.size(); ++k) {
    const int64_t dt = std::llround(double(turns[k].first - time) / h.intervalFactor);
    const int64_t dh = std::llround(double(Units(turns[k].second) - height) / h.heightFactor);
    time += dt * h.intervalFactor;
    height += dh * h.heightFactor;
    steps.emplace_back(int16_t(dt), int16_t(dh));
  }
  return TideSeries(h, ExtremeSteps(steps));
}

Bytes CurrentSeriesOf(const Harmonics& tide, const CurrentHeader& header, int16_t step, int count, double knotsPerMeterHour)
{
  std::vector<std::pair<int16_t, int8_t>> steps;
  for (int k = 0; k < count; ++k) {
    const double knots = tide.Rate(header.start + int64_t(k) * step * header.intervalFactor) * knotsPerMeterHour;
    int64_t speed = std::clamp<int64_t>(std::llround(knots * header.speedFactor), -62, 62);
    steps.emplace_back(int16_t(k == 0 ? 0 : step), int8_t(speed));
  }
  CurrentHeader h = header;
  h.encoding = 6;
  return CurrentSeries(h, CurrentSteps(steps));
}

Bytes EventSeriesOf(EventHeader h, const std::vector<int64_t>& instants)
{
  std::vector<uint16_t> steps;
  if (!instants.empty()) h.start = instants[0];
  int64_t time = h.start, interval = 0;
  for (size_t k = 1; k < instants.size(); ++k) {
    if (instants[k] < 0) {  // a day without the crossing: at noon UTC of the next day
      const int64_t day = 86400000;
      const int64_t noon = (time / day) * day + 129600000;
      interval = noon - time;
      time = noon;
      steps.push_back(0xFFFF);
      continue;
    }
    const int64_t wanted = instants[k] - time - interval + h.positiveDeltaFactor;
    const int64_t most = std::min<int64_t>(0xFFFE, INT32_MAX / std::max(h.deltaFactor, 1));  // a 32-bit product
    const int64_t v = std::clamp<int64_t>(std::llround(double(wanted) / h.deltaFactor), 0, most);
    interval += v * h.deltaFactor - h.positiveDeltaFactor;
    time += interval;
    steps.push_back(uint16_t(v));
  }
  return EventSeries(h, EventSteps(steps));
}

}  // namespace GenTavChart
