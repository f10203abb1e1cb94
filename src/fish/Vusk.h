// The fish search's flat entry points: what the fish-search task, the navigation task and the
// chart front end call of the engine. Loads and searches run in the caller's task to their end;
// every entry point that changes the result writes 'CSMR' TRUE, which the chart task follows.
// The overlay draws the last finished result over a chart picture.
#pragma once

#include "FishSearchTypes.h"
#include "g_bmp.h"
#include "l_types.h"
#include "t_chart_nvi.h"
#include "u_convert.h"

class CFishSearch;

BOOLEAN Vusk_LoadLakeData(const char* pCardLakesPath, const char* pLakeDirectory, const char* pDisplayName);
void Vusk_LoadLakeDataFromInternal(void);
BOOLEAN Vusk_SearchLakeBySpieces(const FISH_INFO_SPECIES_SEARCH_INFO* pInfo);
// The result is the match count's sign; callers ignore it.
BOOLEAN Vusk_SearchLakeAdvanceSearch(const CAdvancedSearchData* pCriteria);
// Every field 0, the proximity type 99 (none); nothing for null.
void Vusk_InitAdvanceSearch(CAdvancedSearchData* pCriteria);
void Vusk_ClearSearchResult(void);
VUSK_FISH_SEARCH_INFO* pGetSearchCondition(void);
BOOLEAN Vusk_IsLakeLoaded(void);
// pName: 128 bytes. *pbIsSearching receives the search-finished flag. Any output may be null.
void vGetVuskStatus(char* pName, BOOLEAN* pbLoaded, U32* pu32LoadingTime, U32* pu32LoadingPercentage,
                    BOOLEAN* pbIsSearching, U32* pu32SearchTime, U32* pu32SearchPercentage, S32* ps32ResultCount);
int Vusk_GetTotalPoints(void);
// Whole feet, or metres (rounded) for U_METRES.
int Vusk_GetMaxDepth(UNIT_TYPE eUnit);
int Vusk_GetTotalSearchResultPoints(void);
// TRUE when a finished result other than the one of s32SequenceNo is there to draw.
BOOLEAN Vusk_bRenderOverlay(int s32SequenceNo);
// Draws the result over pBitmap, a chart picture centred on (nCenterX, nCenterY) and covering
// the given extent (chart metres). 1 when the result was handled for the picture (its sequence
// number then stored in *ps32SequenceNo), 0 when there was nothing to draw.
int T_Vusk_vRenderVuskOverlay(const NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int nCenterX, int nCenterY, int nLeftX,
                              int nBottomY, int nRightX, int nTopY, int* ps32SequenceNo);
// The lake's preview, centred in a 150 x 150 square whose lower-left corner is ptAnchor when it
// fits in one.
void Vusk_vRenderPreview(BITMAP* pBitmap, POINT ptAnchor);

// Chart metres relative to the view centre to pixels relative to it: scale pixels per 2^20
// metres, rotated by pRot when given.
void U_NAV_vConvertMMToPixelVuskRotation(POINT* pPoint, const GP_ROTCONTEXT* pRot, S32 s32PixelsPerMMM, S32 s32XOffset,
                                         S32 s32YOffset);
// Draws a picture of raw RGBA records (rows bottom up) so that its point (u32CenterX,
// u32CenterY) lands on ptAnchor, turned counter-clockwise by dAngle radians, sampled
// bilinearly and blended by its alpha.
void G_IMAGE32_vPutRotatedVusk(BITMAP* pDest, const U8* pRgba, S32 s32Width, S32 s32Height, POINT ptAnchor,
                               S32 s32CenterX, S32 s32CenterY, double dAngle);

// Tests hand the entry points an engine of their own; null gives back the unit's instance.
void Vusk_vSetEngineForTest(CFishSearch* pEngine);
