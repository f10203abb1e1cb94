// The fish search's criteria and condition store: what a lake's "fish.xml" offers, the rows a
// species search tries, and the advanced search's criteria as the fish-search menu sets them.
#pragma once

enum {
  FISH_MAX_SPECIES = 15,
  FISH_MAX_SEASONS = 20,
  FISH_MAX_TIMES_OF_DAY = 23,
  FISH_MAX_SEARCH_ROWS = 8,
  FISH_MAX_OTHER_CONDITIONS = 16,
  FISH_SPECIES_NAME_SIZE = 50,
  FISH_SEASON_NAME_SIZE = 30,
  FISH_OTHER_NAME_SIZE = 40,
};

// Proximity types (distance field of a cell record); any other value selects none.
typedef enum {
  CS_SHORELINE = 0,
  CS_BOAT_RAMPS = 1,
  CS_VEGETATION = 2,
  CS_SHALLOW_WATER = 3,
  CS_DEEP_WATER = 4,
  CS_BASE_OF_DROP_OFFS = 5,
  CS_POINTS = 6,
  CS_INSIDE_BENDS = 7,
  CS_LEDGES = 8,
  CS_INLETS = 9,
  CS_COVES_BAYS = 10,
  CS_MAIN_LAKE = 11,
  CS_DROP_OFFS = 12,
  CS_PROXIMITY_TYPE_NS = 99,
} CS_Proximity_Type;

typedef enum {
  CS_DEPTH_LGB_NS = 0,
  CS_DEPTH_LGB_LESS = 1,
  CS_DEPTH_LGB_GREATER = 2,
  CS_DEPTH_LGB_BETWEEN = 3,
} CS_Depth_Lgb_Type;

// One condition row; every bound inclusive.
typedef struct {
  int m_minDepth, m_maxDepth;  // feet
  int m_minPlaniform, m_maxPlaniform;
  int m_minProfile, m_maxProfile;
  int m_minSlope, m_maxSlope;
  int m_minProximityType;   // 0..12 selects a distance field, anything else none
  int m_maxProximityValue;  // greatest distance class of that field
  int m_minRegion, m_maxRegion;
} FISH_INFO_SPECIES_SINGLE_SEARCH_INFO;

// A species search: a cell matches when any one row passes whole.
typedef struct {
  int s32SearchInfo;  // 0..8
  FISH_INFO_SPECIES_SINGLE_SEARCH_INFO sSearchInfo[FISH_MAX_SEARCH_ROWS];
  char* cMsg;  // not used by the search
} FISH_INFO_SPECIES_SEARCH_INFO;

typedef struct {
  char cSearchInfoName[FISH_OTHER_NAME_SIZE];
  int s32ChangeInDepth;  // feet
  char* cMsg;            // never filled
} FISH_INFO_SPECIES_SEARCH_INFO_OTHERS;

typedef struct {
  FISH_INFO_SPECIES_SEARCH_INFO sFishSpeciesSearchInfo;
  int s32SearchInfoOthers;
  FISH_INFO_SPECIES_SEARCH_INFO_OTHERS sOtherInfo[FISH_MAX_OTHER_CONDITIONS];
} FISH_INFO_SPECIES_CONDITION;

typedef struct {
  char cFishInfoTimeofDay[FISH_SEASON_NAME_SIZE];
  FISH_INFO_SPECIES_CONDITION sSpeciesCondition;
} FISH_INFO_TIME_OF_DAY;

typedef struct {
  char cFishInfoSeasonName[FISH_SEASON_NAME_SIZE];
  int s32FishTimeofDay;
  FISH_INFO_TIME_OF_DAY sFishTimeofDay[FISH_MAX_TIMES_OF_DAY];
} FISH_INFO_SEASON;

typedef struct {
  char cFishSpeciesName[FISH_SPECIES_NAME_SIZE];
  int s32FishSeason;
  FISH_INFO_SEASON sFishSeason[FISH_MAX_SEASONS];
} SINGLE_FISH_INFO;

typedef struct {
  int s32MaxFishInfo;
  SINGLE_FISH_INFO sFishInfo[FISH_MAX_SPECIES];
} VUSK_FISH_SEARCH_INFO;

// The advanced search's criteria; flags are 0 or not.
typedef struct {
  int bEntireLake, bInlets, bMainLakeChannel, bCovesBaysWithInlets, bCovesBaysSideChannel;
  int s32DepthEnum;  // CS_Depth_Lgb_Type
  int s32DepthLower, s32DepthHigher;
  int bFlat, bGradual, bModerate, bSharp, bVerySharp;
  int bNorth, bNortheast, bNorthwest, bSouth, bSoutheast, bSouthwest, bEast, bWest;
  int s32SunExposure;  // 0..3
  int s32Season;       // 0 none, 1 spring, 2 summer, 3 autumn
  int s32TimeOfDay;    // 1 morning, 2 midday, 3 afternoon
  int s32ProximityEnum;
  int s32ProximityDistance;
  int s32ProximitySearchType;  // CS_Proximity_Type
  int bPointsHumps, bInsideBends, bLedgesLips, bBasesOfDropoffs;
  int bSpotsOnSpots;
} CAdvancedSearchData;
