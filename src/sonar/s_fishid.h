// Fish detection: the fish echoes of one ping, sized by the sensitivity's table, merged per
// history column, linked to the same fish in the twelve columns before, and the fish alarm.
// RES_FISHID guards the working list of a scan and every fish list and history; a beam
// accumulator's mutex is taken before it.
#pragma once

#include "g_bmp.h"
#include "g_icon.h"
#include "h_ping.h"
#include "s_tsu.h"
#include "s_tvg.h"  // WATER_TYPE
#include "u_convert.h"

constexpr U32 FISH_HISTORY_LENGTH = 820, FISH_POTENTIAL_TARGETS = 12, FISH_LOOK_BACK_COLUMNS = 12;

constexpr U8 FISH_SIZE_SMALL = 0, FISH_SIZE_MEDIUM = 1, FISH_SIZE_LARGE = 2;

typedef enum {
  FISH_SIZE_ALARM_OFF = 0,
  FISH_SIZE_ALARM_SML = 1,  // small, medium and large
  FISH_SIZE_ALARM_ML = 2,   // medium and large
  FISH_SIZE_ALARM_L = 3,    // large only
} FISH_SIZE_ALARM;

// One fish list per history column, a ring of 820.
typedef struct {
  U16 u16IndexToMostRecentTargets;  // 0..819
  FISH_TARGET_LIST Items[FISH_HISTORY_LENGTH];
} FISH_TARGET_HISTORY;

typedef struct {
  U8 u8Small;
  U8 u8Medium;
  U8 u8Large;
} FISH_SIZE_THRESHOLD;

// Indexed by the fish sensitivity 0..10.
typedef struct {
  U8 u8MaxPeak;
  FISH_SIZE_THRESHOLD Table[11];
} FISH_SIZING_TABLE;

// The fish of one ping, at most six, strongest first. A sensitivity above 10 is taken as 10.
void S_FISHID_vScanForFish(FISH_TARGET_LIST* pFishTargetList, PING_DESCRIPTOR* pReturn, WATER_TYPE eWaterType,
                           U8 u8FishSensitivity);

// A ping's fish into a column's list: a fish close to one listed only enlarges it.
void S_FISHID_vMergeFishTargetLists(FISH_TARGET_LIST* pExistingFish, const FISH_TARGET_LIST* pNewFish);
void S_FISHID_vCopyFishTargetList(FISH_TARGET_LIST* pDestination, const FISH_TARGET_LIST* pSource);

void S_FISHID_vInitialiseHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
void S_FISHID_vSetReverseScroll(BOOLEAN bState);
BOOLEAN S_FISHID_bReverseScroll(void);  // the direction last set
// A column's list as the newest column, its fish linked to the previous twelve columns (the
// flags and sizes the linking sets are left in the caller's list too).
void S_FISHID_vAddFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory, FISH_TARGET_LIST* pFishTargetList);
// The newest column repeated: its fish show once, in the copy.
void S_FISHID_vDuplicateFishTargetListInHistory(FISH_TARGET_HISTORY* pFishTargetHistory);
void S_FISHID_vAddEmptyFishTargetListToHistory(FISH_TARGET_HISTORY* pFishTargetHistory);

// Signals at most one fish-alarm semaphore for the new fish of the newest column.
void S_FISHID_vCheckAlarm(const FISH_TARGET_HISTORY* pTargetHistory, FISH_SIZE_ALARM FishAlarmSize);

// Fish symbols over a surface-referenced window, newest column first: the columns run from
// NewestColumn to OldestColumn, rows count upwards (TopPixel the higher); bSlanted lowers the
// window by one row a column. Labels give the depth in DepthUnits.
void S_FISHID_vDrawStandardFishHistory(BITMAP* pBmp, FISH_TARGET_HISTORY* pTargetHistory, S32 OldestColumn,
                                       S32 NewestColumn, S32 BottomPixel, S32 TopPixel, U32 u32UpperSamples,
                                       U32 u32LowerSamples, UNIT_TYPE DepthUnits, U16 NumberColor, BOOLEAN bSlanted);
// Fish symbols over a bottom-referenced window of the screen's top u32DisplayHeight rows, each
// placed against its column's smoothed bottom; labels give the height above the bottom.
void S_FISHID_vDrawFloorholdFishHistory(BITMAP* pBmp, FISH_TARGET_HISTORY* pTargetHistory, FULL_SCREEN_TSU* pTSUStore,
                                        S32 LeftHandEdgePixel, S32 RightHandEdgePixel, U32 u32DisplayHeight,
                                        U32 u32UpperSamples, U32 u32LowerSamples, UNIT_TYPE DepthUnits, U16 NumberColor);
// Fish symbols over a view whose time axis is vertical, newest at the shallow-youngest corner.
void S_FISHID_vDrawVerticalFishHistory(FISH_TARGET_HISTORY* pTargetHistory, BITMAP* pBmp, POINT* pDeepestOldest,
                                       POINT* pShallowestYoungest, U32 u32LowerSamples, UNIT_TYPE DepthUnits,
                                       BOOLEAN bBroadvaneActive);

// The symbols, by 3 x beam + size (beam 4 has none).
extern const ICON* const FishIconsHorizontal[15];
extern const ICON* const FishIconsVertical[15];
