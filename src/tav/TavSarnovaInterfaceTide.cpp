// Tide and current texts and day series of the flat interface.
#include "TavSarnovaInterfaceTide.h"

#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TavException.h"

using namespace TavLib;

namespace {

constexpr size_t TideTextSize = sizeof(BRENMARINFO::cTemp);
constexpr size_t PartSize = 10;  // a height, speed or direction part, its terminator included
constexpr Int64 TideDayMs = 86400000;
constexpr Int64 SampleStepMs = 360000;
constexpr int FeetUnit = 0, MeterUnit = 1, FathomUnit = 2;
constexpr int MilesPerHourUnit = 0, KilometersPerHourUnit = 1;

struct TideTextState {
  BRENMAR_S64 gpsTimeMs = 0;
  int depthUnit = FeetUnit;
  int speedUnit = MilesPerHourUnit;
  int timeZoneShiftSeconds = 0;
  TavFileWithBackgroundPtr chartSet;
  std::vector<TavTideSearchResult> results;
  TavTideStationPtr station;
  TavFeatureTypes stationType = TavFeatureTypes_Unknown;
  int fileIndex = 0;
  int stationIndex = 0;
};
TideTextState s_tide;

// Appends part within the 256-byte text, cutting it at the terminator's byte.
void appendText(char* text, const char* part)
{
  const size_t length = strnlen(text, TideTextSize - 1);
  const size_t room = TideTextSize - 1 - length;
  const size_t n = std::min(std::strlen(part), room);
  std::memcpy(text + length, part, n);
  text[length + n] = '\0';
}

int textLength(const char* text) { return int(strnlen(text, TideTextSize - 1)); }

QByteArray clockText(TavDateTime time, int shiftSeconds, const char* format)
{
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(time.msecSinceEpoch() + Int64(shiftSeconds) * 1000, Qt::UTC);
  return at.toString(QString::fromLatin1(format)).toLatin1();
}

void appendClock(char* text, TavDateTime time, const char* format)
{
  appendText(text, clockText(time, s_tide.timeZoneShiftSeconds, format).constData());
}

void appendHeight(char* text, TavHeight height)
{
  char part[PartSize];
  const char* unit = s_tide.depthUnit == MeterUnit ? "m" : s_tide.depthUnit == FathomUnit ? "fa" : "ft";
  if (height.IsInvalid())  // no prediction: dashes, not the value type's NaN
    std::snprintf(part, sizeof part, " --%s", unit);
  else if (s_tide.depthUnit == MeterUnit)
    std::snprintf(part, sizeof part, " %.2fm", height.Meters());
  else if (s_tide.depthUnit == FathomUnit)
    std::snprintf(part, sizeof part, " %.2ffa", height.Fathoms());
  else
    std::snprintf(part, sizeof part, " %.2fft", height.Feet());
  appendText(text, part);
}

void appendSpeedAndDirection(char* text, float knots, UInt16 direction)
{
  char part[PartSize];
  if (s_tide.speedUnit == MilesPerHourUnit)
    std::snprintf(part, sizeof part, " %.1fmph", double(knots) * 1.15);
  else if (s_tide.speedUnit == KilometersPerHourUnit)
    std::snprintf(part, sizeof part, " %.1fkph", double(knots) * 1.852);
  else
    std::snprintf(part, sizeof part, " %.1fkts", double(knots));
  appendText(text, part);
  std::snprintf(part, sizeof part, " %d T", int(direction));
  appendText(text, part);
}

void clearLine(BRENMARINFO& line)
{
  std::memset(line.cTemp, 0, TideTextSize);
  line.s32InfoLength = 0;
}

Int64 startOfToday(Int64 now) { return now - ((now + Int64(s_tide.timeZoneShiftSeconds) * 1000) % TideDayMs); }

bool withinDayOf(TavDateTime t, Int64 start, Int64 span) { return std::llabs(t.msecSinceEpoch() - start) <= span; }

// Result index of the last search when it is of that type, else null.
const TavTideSearchResult* resultOfType(BRENMAR_U32 index, TavFeatureTypes type)
{
  if (index >= s_tide.results.size()) return nullptr;
  const TavTideSearchResult& r = s_tide.results[index];
  return r.featureType == type ? &r : nullptr;
}

void logNow(const char* format, Int64 now)
{
  std::printf(format, qPrintable(TavDateTime(now).toString()));
}

// The high and low lines from the first extreme after the start of today (entry 10 of the
// texts' rules): at most six, up to one day after the start.
BRENMAR_U32 fillHighLow(TavTideExtremesPredictor& extremes, TavTideExtremesPrediction e, TavHeight now, Int64 start,
                BRENMARINFO* lines)
{
  TavTideExtremesPrediction next = extremes.GetNext();
  BRENMAR_U32 count = 0;
  while (true) {
    BRENMARINFO& line = lines[count];
    clearLine(line);
    const double than = next.IsValid() ? next.GetHeight().Meters() : now.Meters();
    line.s32InfoLength = s32FormatTideExtreme(line.cTemp, e.GetDateTime(), e.GetHeight(), e.GetHeight().Meters() < than);
    ++count;
    if (count == BRENMAR_TIDE_MAX_LINES || !next.IsValid() || !withinDayOf(next.GetDateTime(), start, TideDayMs)) break;
    e = next;
    next = extremes.GetNext();
  }
  return count;
}

void addEbbFlood(BRENMARINFO* lines, BRENMAR_U32* count, const TavTideCurrentPrediction& p, UInt16 direction, bool ebb)
{
  if (*count >= BRENMAR_TIDE_MAX_LINES) return;
  BRENMARINFO& line = lines[*count];
  clearLine(line);
  line.s32InfoLength = s32FormatCurrentEbbFlood(line.cTemp, p.GetDateTime(), p.GetKnots(), direction, ebb);
  ++*count;
}

// The reload of the chosen station for the day from start; the chosen one stays without a chart
// set or its file, and becomes none when the file cannot give it.
void reloadChosenStation(Int64 start)
{
  const TavFileWithBackgroundPtr& set = s_tide.chartSet;
  if (set.isNull() || s_tide.fileIndex < 0 || s_tide.fileIndex >= set->GetFileCount()) return;
  try {
    s_tide.station = set->GetFile(s_tide.fileIndex)
                         ->GetTideStation(s_tide.stationIndex, TavDateTime(start), TavTimeSpan(0), TavTimeSpan(TideDayMs));
  } catch (const TavException&) {
    s_tide.station.reset();
  }
}

bool chosenStationForDay(int startSeconds, Int64& start)
{
  start = Int64(startSeconds) * 1000;
  if (!s_tide.station.isNull()) reloadChosenStation(start);
  if (s_tide.station.isNull()) {
    std::printf("invalid tide station pointer\n");
    return false;
  }
  return true;
}

}  // namespace

int s32FormatTidenow(char* pcTemp, TavDateTime tideTime, TavHeight tideHeight)
{
  if (!pcTemp) return 0;
  appendText(pcTemp, "Now: ");
  appendClock(pcTemp, tideTime, "hh:mm AP");
  appendHeight(pcTemp, tideHeight);
  const int length = textLength(pcTemp);
  std::printf("tide now %s,\n", clockText(tideTime, 0, "hh:mm AP").constData());
  std::printf("tide shift %s,\n", clockText(tideTime, s_tide.timeZoneShiftSeconds, "hh:mm AP").constData());
  std::printf("tide now %s,  %d\n", pcTemp, length);
  return length;
}

int s32FormatTideExtreme(char* pcTemp, TavDateTime tideTime, TavHeight tideHeight, BRENMAR_BOOL bLow)
{
  if (!pcTemp) return 0;
  appendText(pcTemp, bLow ? "Low Tide: " : "High Tide: ");
  appendClock(pcTemp, tideTime, "hh:mm AP");
  appendHeight(pcTemp, tideHeight);
  const int length = textLength(pcTemp);
  std::printf("tide extreme %s,  %d\n", pcTemp, length);
  return length;
}

int s32FormatCurrentnow(char* pcTemp, TavDateTime tideTime, float fSpeed, UInt16 u16Direction)
{
  if (!pcTemp) return 0;
  appendText(pcTemp, "Now: ");
  appendClock(pcTemp, tideTime, "hh:mm AP");
  appendSpeedAndDirection(pcTemp, fSpeed, u16Direction);
  const int length = textLength(pcTemp);
  std::printf("current now %s,  %d, real speed %f\n", pcTemp, length, double(fSpeed));
  return length;
}

int s32FormatCurrentEbbFlood(char* pcTemp, TavDateTime tideTime, float fSpeed, UInt16 u16Direction, BRENMAR_BOOL bEbb)
{
  if (!pcTemp) return 0;
  appendText(pcTemp, bEbb ? "Ebb Max: " : "Flood Max: ");
  appendClock(pcTemp, tideTime, "hh:mm AP");
  appendSpeedAndDirection(pcTemp, fSpeed, u16Direction);
  const int length = textLength(pcTemp);
  std::printf("current ebb flood  %s,  %d\n", pcTemp, length);
  return length;
}

int s32FormatCurrentSlack(char* pcTemp, TavDateTime tideTime)
{
  if (!pcTemp) return 0;
  if (pcTemp[0] == '\0') appendText(pcTemp, "Slack: ");
  appendClock(pcTemp, tideTime, " hh:mm AP");
  const int length = textLength(pcTemp);
  std::printf("current slack %s,  %d\n", pcTemp, length);
  return length;
}

BRENMAR_BOOL bGetTideStationTexts(TavTideStation& station, BRENMARINFO* tideinfoNow, BRENMARINFO* tideinfoHighLow,
                             BRENMAR_U32* pu32InfoNum)
{
  const Int64 now = s_tide.gpsTimeMs;
  clearLine(*tideinfoNow);
  TavHeight delta, high, low;
  TavDateTime timeDelta;
  const TavHeight heightNow = station.GetTidePredictionValues(TavDateTime(now), delta, timeDelta, high, low);
  tideinfoNow->s32InfoLength = s32FormatTidenow(tideinfoNow->cTemp, TavDateTime(now), heightNow);
  const Int64 start = startOfToday(now);
  logNow("TavTimeToday tide time %s \n", start);
  const TavTideExtremesPredictorPtr extremes = station.TideExtremesPredictor();
  if (extremes.isNull()) {
    std::printf("no valid tide extreme predictor\n");
    return 0;
  }
  const TavTideExtremesPrediction first = extremes->GetFirstAfter(TavDateTime(start));
  if (!first.IsValid() || first.GetDateTime().msecSinceEpoch() - start > TideDayMs - 1) {
    std::printf("no valid extreme tide for now\n");
    return 0;
  }
  *pu32InfoNum = fillHighLow(*extremes, first, heightNow, start, tideinfoHighLow);
  return 1;
}

BRENMAR_BOOL bGetCurrentStationTexts(TavTideStation& station, BRENMARINFO* currentinfoNow, BRENMARINFO* currentinfoSlack,
                                BRENMARINFO* currentinfoEbbFlood, BRENMAR_U32* pu32InfoNum)
{
  const Int64 now = s_tide.gpsTimeMs;
  float knots = 0, knotsHigh = 0;
  UInt16 direction = 0;
  station.GetCurrentPredictionValues(TavDateTime(now), knots, knotsHigh, direction);
  clearLine(*currentinfoNow);
  currentinfoNow->s32InfoLength = s32FormatCurrentnow(currentinfoNow->cTemp, TavDateTime(now), knots, direction);
  const TavTideCurrentPredictorPtr currents = station.TideCurrentPredictor();
  if (currents.isNull()) {
    std::printf("no valid current predictor\n");
    return 0;
  }
  const Int64 start = startOfToday(now);
  TavTideCurrentPrediction p = currents->GetFirstAfter(TavDateTime(start));
  if (!p.IsValid() || p.GetDateTime().msecSinceEpoch() - start > TideDayMs - 1) {
    std::printf("no valid currentor now\n");
    return 0;
  }
  clearLine(*currentinfoSlack);
  for (int k = 0; k < 6; ++k) {
    if (p.IsSlack()) currentinfoSlack->s32InfoLength = s32FormatCurrentSlack(currentinfoSlack->cTemp, p.GetDateTime());
    if (p.IsEbb()) addEbbFlood(currentinfoEbbFlood, pu32InfoNum, p, currents->GetDirection(p), true);
    if (p.IsFlood()) addEbbFlood(currentinfoEbbFlood, pu32InfoNum, p, currents->GetDirection(p), false);
    p = currents->GetNext();
    if (!p.IsValid() || !withinDayOf(p.GetDateTime(), start, TideDayMs - 1)) break;
  }
  return 1;
}

BRENMAR_BOOL bGetBrenmarInfoTide(BRENMAR_U32 u32Index, BRENMARINFO* tideinfoNow, BRENMARINFO* tideinfoHighLow, BRENMAR_U32* pu32InfoNum)
{
  if (!tideinfoNow || !tideinfoHighLow || !pu32InfoNum) return 0;
  *pu32InfoNum = 0;
  tideinfoNow->s32InfoLength = 0;
  const TavTideSearchResult* result = resultOfType(u32Index, TavFeatureTypes_TideStation);
  if (!result) return 1;
  const TavTideStationPtr station = pFindTideStation(s_tide.chartSet, result->objectIndex, nullptr);
  logNow("current tide time %s \n", s_tide.gpsTimeMs);
  if (station.isNull()) return 0;
  try {
    return bGetTideStationTexts(*station, tideinfoNow, tideinfoHighLow, pu32InfoNum);
  } catch (const TavException&) {
    return 0;
  }
}

BRENMAR_BOOL bGetBrenmarInfoCurrent(BRENMAR_U32 u32Index, BRENMARINFO* currentinfoNow, BRENMARINFO* currentinfoSlack,
                               BRENMARINFO* currentinfoEbbFlood, BRENMAR_U32* pu32InfoNum)
{
  if (!currentinfoNow || !currentinfoSlack || !currentinfoEbbFlood || !pu32InfoNum) return 0;
  *pu32InfoNum = 0;
  currentinfoNow->s32InfoLength = 0;
  currentinfoSlack->s32InfoLength = 0;
  const TavTideSearchResult* result = resultOfType(u32Index, TavFeatureTypes_CurrentStation);
  if (!result) return 1;
  const TavTideStationPtr station = pFindTideStation(s_tide.chartSet, result->objectIndex, nullptr);
  logNow("current current time %s \n", s_tide.gpsTimeMs);
  if (station.isNull()) return 0;
  try {
    return bGetCurrentStationTexts(*station, currentinfoNow, currentinfoSlack, currentinfoEbbFlood, pu32InfoNum);
  } catch (const TavException&) {
    return 0;
  }
}

BRENMAR_BOOL bGetBrenmarTideInfo(int s32StartDateTime, int /*s32EndDateTime: a day always*/, BRENMARTIDE* tides,
                            int* ps32TideSize)
{
  Int64 start = 0;
  if (!tides || !ps32TideSize || !chosenStationForDay(s32StartDateTime, start)) return 0;
  const std::vector<TavHeight> heights = s_tide.station->GetTidePredictionRange(
      TavDateTime(start), TavDateTime(start + TideDayMs), TavTimeSpan(SampleStepMs));
  *ps32TideSize = 0;
  for (size_t i = 0; i < heights.size() && i < size_t(BRENMAR_DAY_SAMPLES); ++i) {
    tides[i].fTideHight = float(heights[i].Meters());
    ++*ps32TideSize;
    std::printf("bGetBrenmarTideInfo tide time %s , height %f\n",
                qPrintable(TavDateTime(start + Int64(i) * SampleStepMs).toString()), double(tides[i].fTideHight));
  }
  return 1;
}

BRENMAR_BOOL bGetBrenmarCurrentInfo(int s32StartDateTime, int /*s32EndDateTime: a day always*/, BRENMARCURRENT* currents,
                               int* ps32CurrentSize)
{
  Int64 start = 0;
  if (!currents || !ps32CurrentSize || !chosenStationForDay(s32StartDateTime, start)) return 0;
  std::vector<UInt16> directions;
  const std::vector<float> speeds = s_tide.station->GetCurrentPredictionRange(
      TavDateTime(start), TavDateTime(start + TideDayMs), TavTimeSpan(SampleStepMs), directions);
  *ps32CurrentSize = 0;
  for (size_t i = 0; i < speeds.size() && i < directions.size() && i < size_t(BRENMAR_DAY_SAMPLES); ++i) {
    currents[i].fCurrentSpeed = speeds[i];
    currents[i].fCurrentDirection = float(directions[i]);
    ++*ps32CurrentSize;
    std::printf("bGetBrenmarCurrentInfo current time %s , speed %f, direction %d\n",
                qPrintable(TavDateTime(start + Int64(i) * SampleStepMs).toString()), double(speeds[i]),
                int(directions[i]));
  }
  return 1;
}

void vSetTideTextGpsTime(BRENMAR_S64 s64GpsTimeInMSec) { s_tide.gpsTimeMs = s64GpsTimeInMSec; }
void vSetTideTextDepthUnit(int eDepthUnit) { s_tide.depthUnit = eDepthUnit; }
void vSetTideTextSpeedUnit(int eSpeedUnit) { s_tide.speedUnit = eSpeedUnit; }
void vSetTideTextChartSet(TavFileWithBackgroundPtr chartSet) { s_tide.chartSet = std::move(chartSet); }

TavTideStationPtr pFindTideStation(const TavFileWithBackgroundPtr& chartSet, int objectIndex, int* pFileIndex)
{
  if (chartSet.isNull() || objectIndex < 0) return {};
  for (int i = chartSet->GetFileCount() - 1; i >= 0; --i) {
    const TavFilePtr file = chartSet->GetFile(i);
    if (file.isNull() || file->GetTideStationCount() <= objectIndex) continue;
    if (pFileIndex) *pFileIndex = i;
    try {
      return file->GetTideStation(objectIndex);
    } catch (const TavException&) {
      return {};
    }
  }
  return {};
}

TavFeatureTypes eSelectTideStation(const std::vector<TavTideSearchResult>& results, int s32TimeZoneShiftInSeconds)
{
  vSetChosenTideStation({}, TavFeatureTypes_Unknown, 0, 0);
  s_tide.timeZoneShiftSeconds = s32TimeZoneShiftInSeconds;
  s_tide.results = results;
  for (const TavTideSearchResult& r : results) {
    if (r.featureType < TavFeatureTypes_TideStation || r.featureType > TavFeatureTypes_TideCurrentStation) continue;
    int fileIndex = 0;
    const TavTideStationPtr station = pFindTideStation(s_tide.chartSet, r.objectIndex, &fileIndex);
    if (!station.isNull()) vSetChosenTideStation(station, r.featureType, fileIndex, r.objectIndex);
  }
  return s_tide.stationType;
}

TavTideStationPtr pGetChosenTideStation(void) { return s_tide.station; }
TavFeatureTypes eGetChosenTideStationType(void) { return s_tide.stationType; }

void vSetChosenTideStation(TavTideStationPtr station, TavFeatureTypes eType, int s32FileIndex, int s32StationIndex)
{
  s_tide.station = std::move(station);
  s_tide.stationType = s_tide.station.isNull() ? TavFeatureTypes_Unknown : eType;
  s_tide.fileIndex = s32FileIndex;
  s_tide.stationIndex = s32StationIndex;
}
