// Chart loading and card slots: the card kind of each SD slot ('CSL0', 'CSL1'), the vendor
// chart tables built from the chart scan, the "Map Source" selector and the automatic choice
// of the chart source. Plain functions of the chart task; the loading ones run in a task with
// a jump buffer of the block cache (the chart task or the navigation task).
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "t_chart_vendor.h"

// The navigation task's calls these need, installed by the application at start-up; until
// then none is made.
typedef struct {
  void (*pfnResetEditState)(void);
  void (*pfnSetNavUINote)(const char* const* pText);
  void (*pfnOnTarnvaleCardOpen)(void);
} T_CHART_LOAD_NAV_CALLS;
void T_CHART_LOAD_vSetNav(const T_CHART_LOAD_NAV_CALLS* pCalls);

// Detects the card kind of slot 0 (slot 1 ends as -1) and publishes both, then 'CSLR' TRUE.
void T_CHART_vEstablishChartTypesInSlots(BOOLEAN bForce);
// Waits (bounded) for the navigation task's chart-select rebuild, restores the saved layers,
// loads the vendor charts, registers the "Map Source" selector and chooses the source.
void T_CHART_vSetupCharts(U32 nLanguage);
// The vendor chart tables; a read error restarts once per failing chart, leaving it out.
void T_CHART_vLoadCharts(U32 nLanguage);
void T_CHART_vSetupLegacyCharts(BOOLEAN bUseSavedBaseIndex, BOOLEAN bUseSavedOverlayIndex, BOOLEAN bUseSavedOverlayIndexR);
// Closes everything and sets the charts up again in the current language.
void T_CHART_vReloadCharts(void);
void T_CHART_vRegisterPlotvaultMenuItem(void);
// The selector's choices (labels and 'SCSL' values) as the cards stand; their number.
enum { CHART_MAP_SOURCES = 6 };
U32 T_CHART_u32MapSourceChoices(DB_TEXT_TABLE* ppNames, U32* pu32Values);
void T_CHART_vCallRegisterPlotvaultMenuItem(void);

// Tests only: each card answer fixed (0 or 1), or -1 to take it from the slots again.
void T_CHART_LOAD_vSetCardsForTest(S8 s8Vector, S8 s8Lake, S8 s8Vendor, S8 s8FishNChip);
BOOLEAN T_CHART_bQZVectorCardAvailable(void);
BOOLEAN T_CHART_bQZLegacyCardAvailable(void);
BOOLEAN T_CHART_bVavudizizCardAvailable(void);
BOOLEAN T_CHART_bVavudizizFishNChipCardAvailable(void);
BOOLEAN T_CHART_bChartsAreLoaded(void);
// TRUE when 'IPFI' is valid and 0, or 'ILAT', 'ILON' or 'IHDG' is not valid.
BOOLEAN T_CHART_bGPSNoFix(void);
const char* const* T_CHART_sGetInternalMapString(void);

// The loaded vendor charts the passes draw (those with a map directory).
U32 T_CHART_u32LoadedCharts(void);
const T_CHART_LOADED* T_CHART_pLoadedChart(U32 u32Index);
// Best display scale index of a map: iMaxOvz + 15 + lrint(ln(fMinField / 3704.54) / 0.69314718).
S32 T_CHART_s32BestChartScale(double fMinField, S32 iMaxOvz);
// The port-services tables of chart list entry i: inside the chart file, and in its paired file.
void* T_CHART_pBluePagesTable(U32 u32Entry, BOOLEAN bPairedFile);
S32 T_CHART_s32NumCharts(void);

// Tests: how long the 'CSLR' handshake is waited for (ms), and the loads restarted.
void T_CHART_LOAD_vSetHandshakeWaitForTest(U32 u32Ms);
U32 T_CHART_LOAD_u32RestartsForTest(void);
