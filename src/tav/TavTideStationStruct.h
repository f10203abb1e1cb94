// The tide, current and sun/moon records of a chart file: a station names its texts and
// locates its series, each series a dictionary entry that begins with a prediction header and
// continues with fixed-size samples.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QIODevice>
#include <QSharedPointer>

#include <limits>

#include "TavDateTime.h"
#include "TavDepth.h"
#include "TavHeight.h"
#include "TavPointers.h"
#include "TavTimeSpan.h"
#include "TavTypes.h"

namespace TavLib {

enum TavTideEncoding : UInt16 {
  TavTideEncoding_Unknown = 0,
  TavTideEncoding_Interval001 = 1,
  TavTideEncoding_Extremes001 = 2,
  TavTideEncoding_Moon001 = 3,
  TavTideEncoding_RiseSet001 = 4,
  TavTideEncoding_MoonPhase001 = 5,
  TavTideEncoding_Current001 = 6,
  TavTideEncoding_Extremes002 = 7,
  TavTideEncoding_CurrentInterval001 = 8
};

enum TavTidePredictionsFlags : UInt32 {
  TavTidePredictionsFlags_qCompressed = 1,
  TavTidePredictionsFlags_FirstHigh = 2,
  TavTidePredictionsFlags_FirstLow = 4,
  TavTidePredictionsFlags_FirstRise = 8,
  TavTidePredictionsFlags_FirstSet = 16,
  TavTidePredictionsFlags_FirstUp = 32,
  TavTidePredictionsFlags_FirstDown = 64,
  TavTidePredictionsFlags_FirstNew = 128,
  TavTidePredictionsFlags_FirstFirstQuarter = 256,
  TavTidePredictionsFlags_FirstFull = 512,
  TavTidePredictionsFlags_FirstThirdQuarter = 1024,
  TavTidePredictionsFlags_FirstFlood = 2048,
  TavTidePredictionsFlags_FirstSlack = 4096,
  TavTidePredictionsFlags_FirstEbb = 8192
};

// Station kinds; the chart files seen so far mark tide and current stations.
enum TavStationFlags : UInt16 { TavStationFlags_None = 0, TavStationFlags_Tide = 1, TavStationFlags_Current = 2 };

struct TavTideStationStruct {
  static constexpr int StoredSize = 64;
  static constexpr UInt32 None = 0xFFFFFFFF;

  Int32 StructSize = 0;
  UInt32 IdStrIndex = 0;
  UInt32 NameStrIndex = 0;
  UInt32 ReferenceIdStrIndex = 0;
  double Latitude = std::numeric_limits<double>::quiet_NaN();
  double Longitude = std::numeric_limits<double>::quiet_NaN();
  UInt16 Flags = 0;
  UInt16 reserved = 0;
  UInt32 DatumIndex = None;
  UInt32 IntervalPredictionsIndex = None;
  UInt32 ExtremePredictionsIndex = None;
  UInt32 CurrentPredictionsIndex = None;
  UInt32 MoonEventsIndex = None;
  UInt32 SunEventsIndex = None;

  TavTideStationStruct() = default;
  // The sized read, the size compared unsigned; TavTideCurrentException
  // "Error reading tide station struct.".
  TavTideStationStruct(const TavQBufferPtr& buffer, Int32 size);
  // The sized read with a 64-bit size compared signed.
  bool Read(const TavQBufferPtr& buffer, Int64 size);

  bool HasReferenceStation() const { return ReferenceIdStrIndex != None; }
  bool HasSunEvents() const { return SunEventsIndex != None; }
  bool HasMoonEvents() const { return MoonEventsIndex != None; }

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

// The three fields every series header starts with.
struct TavPredictionHeaderBase {
  UInt16 HeaderSize = 0;
  UInt16 Encoding = 0;
  UInt32 Flags = 0;

  bool qCompressed() const { return (Flags & TavTidePredictionsFlags_qCompressed) != 0; }

 protected:
  void EncodeBase(byte* image) const;
  void DecodeBase(const byte* image);
};

struct TavTidePredictionHeaderStruct : TavPredictionHeaderBase {
  static constexpr int StoredSize = 48;

  TavDateTimeStruct StartDateTime{0};
  TavHeightStruct StartHeight{0};
  Int32 HeightFactor = 0;
  TavHeightStruct HeightDelta{0};
  TavTimeSpanStruct Interval{0};
  Int32 IntervalFactor = 0;
  TavHeightStruct MllwDatumOffset{0};

  TavTidePredictionHeaderStruct() = default;
  // Each throws TavTideCurrentException "Error reading tide prediction header struct.".
  TavTidePredictionHeaderStruct(const QByteArray& bytes, Int32 size);
  TavTidePredictionHeaderStruct(const TavQBufferPtr& buffer, Int32 size);

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

struct TavCurrentPredictionHeaderStruct : TavPredictionHeaderBase {
  static constexpr int StoredSize = 48;

  TavDateTimeStruct StartDateTime{0};
  TavDepthStruct Depth{0};
  Int32 SpeedFactor = 0;
  Int32 IntervalFactor = 0;
  UInt16 FloodDirection = 0;
  UInt16 EbbDirection = 0;
  TavTimeSpanStruct Interval{0};
  Int16 StartSpeed = 0;

  TavCurrentPredictionHeaderStruct() = default;
  // Throws TavTideCurrentException "Error reading current prediction header struct.".
  TavCurrentPredictionHeaderStruct(const QByteArray& bytes, Int32 size);

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

struct TavMoonSunEventsHeaderStruct : TavPredictionHeaderBase {
  static constexpr int StoredSize = 32;

  TavDateTimeStruct StartDateTime{0};
  TavTimeSpanStruct PositiveDeltaFactor{0};
  Int32 DeltaFactor = 0;

  TavMoonSunEventsHeaderStruct() = default;
  // Each throws TavTideCurrentException "Error reading sun/moon header struct.".
  TavMoonSunEventsHeaderStruct(const QByteArray& bytes, Int32 size);
  TavMoonSunEventsHeaderStruct(const QSharedPointer<QIODevice>& device, Int32 size);

  void Encode(byte* image) const;
  void Decode(const byte* image);
};

// Samples of the 001 encodings, taken from the series' sample bytes one at a time. The sample
// number is the caller's to keep below the number of samples; a number whose bytes lie outside
// the given bytes leaves the sample as it was.
struct TavTideExtremes001Prediction {
  Int16 Interval = 0;
  Int16 HeightDelta = 0;
  void Read(const QByteArray& bytes, Int32 i);
};

struct TavTideCurrent001Prediction {
  Int16 Interval = 0;
  sbyte Speed = 0;
  void Read(const QByteArray& bytes, Int32 i);
};

struct TavMoonSun001Prediction {
  UInt16 Interval = 0;
  void Read(const QByteArray& bytes, Int32 i);
};

struct TavMoonPhase001Prediction {
  UInt16 Interval = 0;
  void Read(const QByteArray& bytes, Int32 i);
};

}  // namespace TavLib
