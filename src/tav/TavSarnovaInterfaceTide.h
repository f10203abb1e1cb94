// Tide and current texts of the engine's flat interface: for a tide station of the last object
// search the height now and today's high and low waters, for a current station the current
// now, today's slacks and its ebb and flood maxima, each one line of 8-bit text in the user's
// units and the search's local time; and a day of six-minute samples of the chosen station for
// the graphs. No entry lets an engine exception through or writes past a caller's record.
// Called from the chart task only (no locks), like the rest of the flat interface.
#pragma once

#include <vector>

#include "TavDateTime.h"
#include "TavFeatureTypes.h"
#include "TavFileWithBackground.h"
#include "TavHeight.h"
#include "TavTideStation.h"
#include "TavTypes.h"

// The application's plain types, which the chart task passes: the same types as its BOOLEAN
// (an unsigned byte, 0 or 1), U32 and S64.
using BRENMAR_BOOL = TavLib::byte;
using BRENMAR_U32 = TavLib::UInt32;
using BRENMAR_S64 = TavLib::Int64;

// One line of text: zero-terminated within cTemp, s32InfoLength its length.
typedef struct tag_brenmar_info {
  char cTemp[256];
  int s32InfoLength;
} BRENMARINFO;

typedef struct tag_brenmar_tide {
  float fTideHight;  // metres
} BRENMARTIDE;

typedef struct tag_brenmar_current {
  float fCurrentSpeed;      // knots
  float fCurrentDirection;  // degrees true
} BRENMARCURRENT;

// Most high/low lines, and most ebb/flood lines, that the text entries write.
constexpr BRENMAR_U32 BRENMAR_TIDE_MAX_LINES = 6;
// Samples of a day series: a day at six-minute steps, both ends included.
constexpr int BRENMAR_DAY_SAMPLES = 241;

// Texts of result u32Index of the last search: TRUE with no line when the index is past the
// results or the result is no tide station (7); FALSE when no file holds its station or the
// station has no high and low waters today (the Now line may still be filled). tideinfoHighLow
// holds BRENMAR_TIDE_MAX_LINES records; *pu32InfoNum is the number of its lines.
BRENMAR_BOOL bGetBrenmarInfoTide(BRENMAR_U32 u32Index, BRENMARINFO* tideinfoNow, BRENMARINFO* tideinfoHighLow, BRENMAR_U32* pu32InfoNum);
// The same for a current station (8): the Now line, one slack line and up to
// BRENMAR_TIDE_MAX_LINES ebb/flood lines.
BRENMAR_BOOL bGetBrenmarInfoCurrent(BRENMAR_U32 u32Index, BRENMARINFO* currentinfoNow, BRENMARINFO* currentinfoSlack,
                               BRENMARINFO* currentinfoEbbFlood, BRENMAR_U32* pu32InfoNum);
// One day from s32StartDateTime (seconds since 1970 UTC; the end is not used) of the chosen
// station, reloaded for that day; at most BRENMAR_DAY_SAMPLES records. FALSE without a chosen
// station.
BRENMAR_BOOL bGetBrenmarTideInfo(int s32StartDateTime, int s32EndDateTime, BRENMARTIDE* tides, int* ps32TideSize);
BRENMAR_BOOL bGetBrenmarCurrentInfo(int s32StartDateTime, int s32EndDateTime, BRENMARCURRENT* currents,
                               int* ps32CurrentSize);

// Append to the text in pcTemp (a 256-byte buffer; the callers clear it) and return its length;
// 0 for a null pointer. Times are shown shifted by the search's time-zone shift.
int s32FormatTidenow(char* pcTemp, TavLib::TavDateTime tideTime, TavLib::TavHeight tideHeight);
int s32FormatTideExtreme(char* pcTemp, TavLib::TavDateTime tideTime, TavLib::TavHeight tideHeight, BRENMAR_BOOL bLow);
int s32FormatCurrentnow(char* pcTemp, TavLib::TavDateTime tideTime, float fSpeed, TavLib::UInt16 u16Direction);
int s32FormatCurrentEbbFlood(char* pcTemp, TavLib::TavDateTime tideTime, float fSpeed, TavLib::UInt16 u16Direction,
                             BRENMAR_BOOL bEbb);
int s32FormatCurrentSlack(char* pcTemp, TavLib::TavDateTime tideTime);

// The texts of one station, by the rules of the entries above once the station is found.
BRENMAR_BOOL bGetTideStationTexts(TavLib::TavTideStation& station, BRENMARINFO* tideinfoNow, BRENMARINFO* tideinfoHighLow,
                             BRENMAR_U32* pu32InfoNum);
BRENMAR_BOOL bGetCurrentStationTexts(TavLib::TavTideStation& station, BRENMARINFO* currentinfoNow,
                                BRENMARINFO* currentinfoSlack, BRENMARINFO* currentinfoEbbFlood, BRENMAR_U32* pu32InfoNum);

// What the rest of the interface hands the texts: the current time set by
// bSetBrenmarGPSTimeInSec (ms since 1970 UTC), the depth unit (0 feet, 1 metres, 2 fathoms)
// and speed unit (0 mph, 1 km/h, 2 knots) of the display settings, and the loaded chart set.
void vSetTideTextGpsTime(BRENMAR_S64 s64GpsTimeInMSec);
void vSetTideTextDepthUnit(int eDepthUnit);
void vSetTideTextSpeedUnit(int eSpeedUnit);
void vSetTideTextChartSet(TavLib::TavFileWithBackgroundPtr chartSet);

// What the object search hands over: per result its feature type and object index.
struct TavTideSearchResult {
  TavLib::TavFeatureTypes featureType;
  int objectIndex;
};
// The station of an object index: from the chart set's files, last to first, the first holding
// more stations than the index (index 0 included); null when none does. *pFileIndex (may be
// null) receives that file's position.
TavLib::TavTideStationPtr pFindTideStation(const TavLib::TavFileWithBackgroundPtr& chartSet, int objectIndex,
                                           int* pFileIndex);
// Keeps the search's results and time-zone shift and chooses its station: the last station
// result (7, 8 or 9) whose station a file holds. Returns the chosen type, Unknown for none.
TavLib::TavFeatureTypes eSelectTideStation(const std::vector<TavTideSearchResult>& results,
                                           int s32TimeZoneShiftInSeconds);
// The chosen station and its type (null and Unknown for none), and setting it outright.
TavLib::TavTideStationPtr pGetChosenTideStation(void);
TavLib::TavFeatureTypes eGetChosenTideStationType(void);
void vSetChosenTideStation(TavLib::TavTideStationPtr station, TavLib::TavFeatureTypes eType, int s32FileIndex,
                           int s32StationIndex);
