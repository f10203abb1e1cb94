// Calls of the chart front end and the navigation task into the fish search above them:
// hot-spot cards, loading the lake list, its records and the prefix lookup, the loaded lake,
// opening and closing the fish-search menu, and the result overlay of the chart pictures. The
// fish search installs the table at start-up; until then there is no hot-spot card, the list is
// empty, no lake is loaded and there is no overlay.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "t_chart_nvi.h"

typedef enum { VUSK_MMC0 = 0, VUSK_MMC1 = 1, VUSK_BOTH = 2 } VUSK_LAKE_SOURCE;

typedef struct {
  BOOLEAN (*pfnIsQuarrowCard)(U32 u32Slot);
  BOOLEAN (*pfnLoadLakeList)(VUSK_LAKE_SOURCE eSource);
  U32 (*pfnNumberOfRecords)(void);
  BOOLEAN (*pfnIsRecordValid)(U32 u32Index);
  char* (*pfnGetLakeName)(U32 u32Index);
  S32 (*pfnExistingLakeIndex)(const char* pName, S32 s32Start);
  BOOLEAN (*pfnIsLakeLoaded)(void);
  void (*pfnLoadedLakeName)(char* pName);  // 128 bytes
  void (*pfnSetupQuarrowMenu)(U32 u32Index);
  void (*pfnResetQuarrowMenuStatus)(BOOLEAN bUp);
  BOOLEAN (*pfnRenderOverlayDue)(S32 s32SequenceNo);
  int (*pfnRenderOverlay)(const NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int nCenterX, int nCenterY, int nLeftX,
                          int nBottomY, int nRightX, int nTopY, int* ps32SequenceNo);
} T_CHART_FISH_CALLS;

// The table stays the caller's and must outlive every call; null takes it away.
void T_CHART_FISH_vSetCalls(const T_CHART_FISH_CALLS* pCalls);
BOOLEAN T_CHART_FISH_bIsQuarrowCard(U32 u32Slot);
// FALSE when the list could not be built.
BOOLEAN T_CHART_FISH_bLoadLakeList(VUSK_LAKE_SOURCE eSource);
U32 T_CHART_FISH_u32NumberOfRecords(void);
BOOLEAN T_CHART_FISH_bIsRecordValid(U32 u32Index);
// Points into the list until its next load; none out of range.
char* T_CHART_FISH_pGetLakeName(U32 u32Index);
// The first record after s32Start whose name begins with pName, or -1.
S32 T_CHART_FISH_s32ExistingLakeIndex(const char* pName, S32 s32Start);

BOOLEAN T_CHART_FISH_bIsLakeLoaded(void);
// The loaded lake's name into pName (128 bytes); empty without one.
void T_CHART_FISH_vLoadedLakeName(char* pName);
// Opens the fish-search menu for record u32Index of the lake list.
void T_CHART_FISH_vSetupQuarrowMenu(U32 u32Index);
// The menu was closed from outside (keys and layer taken away): bUp FALSE.
void T_CHART_FISH_vResetQuarrowMenuStatus(BOOLEAN bUp);
// TRUE when a finished result other than the one of s32SequenceNo waits to be drawn.
BOOLEAN T_CHART_FISH_bRenderOverlayDue(S32 s32SequenceNo);
// Draws the result over a chart picture centred on (nCenterX, nCenterY) covering the extent in
// chart metres; 1 (and *ps32SequenceNo set) when the result was handled, else 0.
int T_CHART_FISH_s32RenderOverlay(const NAV_VIEW_INFO* pNVI, BITMAP* pBitmap, int nCenterX, int nCenterY, int nLeftX,
                                  int nBottomY, int nRightX, int nTopY, int* ps32SequenceNo);
