// Tide, current, sun and moon series for test charts: the byte layouts of the chart files'
// prediction series and station records, and series computed from harmonic constants (a tide
// as a sum of constituents) or from event times handed in (sun and moon events from an
// ephemeris).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gen_tavchart.h"

namespace GenTavChart {

constexpr uint32_t NoIndex = 0xFFFFFFFF;
constexpr uint32_t Compressed = 0x1;

// The 48-byte header of an interval (encoding 1) or extremes (encoding 2) series.
struct TideHeader {
  uint16_t headerSize = 48;
  uint16_t encoding = 1;
  uint32_t flags = 0;
  int64_t start = 0;
  int32_t startHeight = 0;
  int32_t heightFactor = 10;
  int64_t interval = 360000;
  int32_t intervalFactor = 60000;
  int32_t mllwDatumOffset = INT32_MIN;  // none
};

// The 48-byte header of a current series (encoding 6).
struct CurrentHeader {
  uint16_t headerSize = 48;
  uint16_t encoding = 6;
  uint32_t flags = 0;
  int64_t start = 0;
  int32_t depth = 0;
  int32_t speedFactor = 10;
  int32_t intervalFactor = 60000;
  uint16_t floodDirection = 0;
  uint16_t ebbDirection = 0;
};

// The 32-byte header of a rise/set (encoding 4) or moon phase (encoding 5) series.
struct EventHeader {
  uint16_t headerSize = 32;
  uint16_t encoding = 4;
  uint32_t flags = 0;
  int64_t start = 0;
  int64_t positiveDeltaFactor = 0;
  int32_t deltaFactor = 1000;
};

// Header then steps from headerSize on; the steps compressed when the header's flags say so.
Bytes TideSeries(const TideHeader& header, const Bytes& steps);
Bytes CurrentSeries(const CurrentHeader& header, const Bytes& steps);
Bytes EventSeries(const EventHeader& header, const Bytes& steps);

Bytes IntervalSteps(const std::vector<int8_t>& deltas);
Bytes ExtremeSteps(const std::vector<std::pair<int16_t, int16_t>>& intervalAndHeight);
Bytes CurrentSteps(const std::vector<std::pair<int16_t, int8_t>>& intervalAndSpeed);
Bytes EventSteps(const std::vector<uint16_t>& steps);

// A whole 64-byte station record.
struct StationRecord {
  int32_t structSize = 64;
  uint32_t id = 0, name = 0, reference = NoIndex;
  double latitude = 0, longitude = 0;
  uint32_t interval = NoIndex, extremes = NoIndex, current = NoIndex, moon = NoIndex, sun = NoIndex;
};
Bytes StationRecordBytes(const StationRecord& record);

// A tide as a sum of constituents: mean level plus each amplitude x cos(speed x hours since the
// epoch - phase).
struct Constituent {
  const char* name;
  double degreesPerHour;  // NOAA Special Publication 98
  double amplitudeMeters;
  double phaseDegrees;
};
struct Harmonics {
  std::vector<Constituent> constituents;
  double meanMeters = 0;
  int64_t epochMs = 0;
  double Height(int64_t ms) const;  // metres
  double Rate(int64_t ms) const;    // metres per hour
};
// M2, S2, N2, K1 and O1 of NOAA station 9414131 (Pillar Point Harbor, California), amplitudes
// in feet as published turned to metres, phases in degrees of Greenwich time, from 2024-01-01.
Harmonics PillarPoint();

// Heights every interval from start, in 1/10000 m with the header's height factor, each step
// rounded against the rebuilt height so that no error builds up.
Bytes IntervalSeriesOf(const Harmonics& tide, const TideHeader& header, int count);
// The turns of the sum between start and end (times and heights), and the extremes series of
// them: time steps in units of the header's interval factor, rounded against the rebuilt time.
std::vector<std::pair<int64_t, double>> Turns(const Harmonics& tide, int64_t start, int64_t end);
Bytes ExtremesSeriesOf(const Harmonics& tide, TideHeader header, int64_t end);
// A current as the tide's rate scaled to knots (flood while rising), every intervalFactor x
// step units; flood and ebb meet without slack samples.
Bytes CurrentSeriesOf(const Harmonics& tide, const CurrentHeader& header, int16_t step, int count, double knotsPerMeterHour);
// Events at the given instants: second differences in units of deltaFactor, offset by
// positiveDeltaFactor (each step x deltaFactor within 32 bits), rounded against the rebuilt times; 0xFFFF where an instant is -1 (a day
// without the crossing).
Bytes EventSeriesOf(EventHeader header, const std::vector<int64_t>& instants);

}  // namespace GenTavChart
