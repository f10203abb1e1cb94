// Object search and chart information through the engine's flat interface. The information
// box searches once around a position (bProximitySearch), then reads the results one piece at a
// time: count, icon, position, type, name, description, data credit and attribute texts. A tide
// or current station among the results is chosen for the tide and current texts. The chart
// and category entries describe chart files and the chart set's category tables. Texts are
// 8-bit, in a 256-byte buffer of each entry that stays valid until the entry's next call; the
// result texts hold at most 254 characters. Every entry takes the module's lock.
#pragma once

#include "g_icon.h"
#include "l_types.h"

// 1 when the search around the position (degrees; radius in metres; the view's Mercator metres
// per pixel) found anything; 0 when it found nothing or no chart set is loaded. The last
// results are gone either way; the time-zone shift is kept for the tide and current texts.
BOOLEAN bProximitySearch(double dLatitude, double dLongitude, double dRadiusInMeter, double dMMPerPixel,
                         int s32TimeZoneShiftInSeconds);
U32 u32GetQueryResultCount(void);
// TRUE when the last search chose a station; *bTide (always written) TRUE when it has tides.
BOOLEAN bFindTideStation(BOOLEAN* bTide);
// The result's icon (null when it has none, or past the count) and, for a result of the last
// search, its attribute count and position.
ICON* pGetBrenmarInfoAtIndex(U32 u32Index, U32* u32AttribCnt, double* fLat, double* fLon);
// A new entry of the search's icon table with the result's icon, bottom row first and red and
// blue exchanged; null without an icon, past the count, or once all 256 entries are used.
ICON* pGetIcon(int s32IconIndex);
char* bGetBrenmarInfoAttrib(U32 u32Index, U32 u32AttribIndex, U32* pu32Len);
char* bGetBrenmarInfoFeatureType(U32 u32Index, U32* pu32Len);
char* bGetBrenmarInfoName(U32 u32Index, U32* pu32Len);
char* bGetBrenmarInfoDescription(U32 u32Index, U32* pu32Len);
char* bGetBrenmarInfoCredit(U32 u32Index, U32* pu32Len);

// The category tables of the chart set's last file; masks by index are the index's bit alone.
// An index out of the table gives the empty name.
S32 s32GetBrenmarFeatureCategoryCount(void);
char* pGetBrenmarFeatureCategoryName(S32 index);
U32 u32GetBrenmarFeatureCategoryMask(S32 index);
U32 u32GetBrenmarFeatureCategoryMaskByName(const char* name);
S32 s32GetBrenmarFindNearestCategoryCount(void);
char* pGetBrenmarFindNearestCategoryName(S32 index);
U32 u32GetBrenmarFindNearestCategoryMask(S32 index);
U32 u32GetBrenmarFindNearestCategoryMaskByName(const char* name);

// Of a chart file: the tile layer names, ", " between two (the first file of the set with that
// name); its product family and the family's group (0xFFFFFFFF when the chart store does not
// know the file); its chart version and part name ("" when unknown).
char* pGetBrenmarChartLayerNames(const char* pFileName);
U32 pGetBrenmarChartFamily(const char* pFileName);
U32 pGetBrenmarChartFamilyGroup(const char* pFileName);
char* pGetBrenmarChartVersion(const char* pFileName);
char* pGetBrenmarChartPartName(const char* pFileName);

// Rebuilds the render assets of searches for the chart set; called on each chart-source update.
void vUpdateSearchViewAssets(void);
