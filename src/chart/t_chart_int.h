// The chart task's own modules: the state they share (t_chart.cpp keeps it) and the steps the
// loop calls (t_chart.cpp start-up and semaphores, t_chart_mail.cpp mail and settings
// reactions, t_chart_settings.cpp defaults and palettes). Included only inside this folder.
#pragma once

#include <atomic>

#include "h_database.h"
#include "l_sema.h"
#include "l_timer.h"
#include "t_chart.h"

typedef struct {
  std::atomic<bool> bInvalidateChartImages{false};
  std::atomic<bool> bAbortDetailedRender{false};
  std::atomic<bool> bDetailedRenderingInProgress{false};
  std::atomic<bool> bChartsAvailable{false};
  std::atomic<bool> bUpdatingBaseMap{false};
  std::atomic<bool> bUpdateAutoZoomScale{false};
  std::atomic<bool> bHasChartInPopupWindow{false};
  std::atomic<bool> bChartDeclutterEnable{false};
  TIMER_INFO* clkChartDeclutter = nullptr;
  TIMER_INFO* clkRedraw = nullptr;
  TIMER_INFO* autozoomblk = nullptr;
  U32 Plotvault = 0;
  S32 eSlotType[2] = {-1, -1};
  U32 u32BaseLayerIndex = 0, u32BaseLayerIndexR = 0;
  S32 s32OverlayLayerIndex = -1, s32OverlayLayerIndexR = -1;
  const char* pBaseCacheID = nullptr;
  const char* pOverlayCacheID = nullptr;
  const char* pBaseCacheIDR = nullptr;
  const char* pOverlayCacheIDR = nullptr;
  std::atomic<U8> u8DepthoraUserDataAlpha{255}, u8DepthoraUserDataAlphaR{255};
  // the lake-map library's layer type for each pane's overlay (0 plain, 1 and 2 satellite)
  U32 u32SatelliteMapOption = 0, u32SatelliteMapOptionR = 0;
  U32 eOverlayStyle = 0;
  U32 eDataBoxOption = 0;
  BOOLEAN QuarrowOverlayOnOff = TRUE;
  BOOLEAN bLargeText = FALSE, bLargeSymbol = FALSE;
  BOOLEAN bGrabInstaneousHeading = FALSE;
  float fGrabInstaneousHeading = 0;
  BOOLEAN bIsobrix = FALSE;
  S32 s32BaseMapSlot = -1;
  BOOLEAN bBasemapUpdatePopuped = FALSE;
} T_CHART_TASK_STATE;

extern T_CHART_TASK_STATE g_CHART;
extern const SEMA g_CHART_aWaitList[];

// Start-up steps 1 to 13 (before the loop); the reaction to one semaphore of the wait list.
void T_CHART_vInit(void);
void T_CHART_vHandleSemaphore(SEMA sema);
// Tests: the task state back to its start values (timers released).
void T_CHART_vResetForTest(void);

// Settings helpers of the task's modules.
BOOLEAN T_CHART_bFetchU32(const char* pcKey, U32* pu32);
BOOLEAN T_CHART_bFetchS32(const char* pcKey, S32* ps32);
void T_CHART_vWriteU32(const char* pcKey, U32 u32);
void T_CHART_vWriteS32(const char* pcKey, S32 s32);
// A valid item's value: TRUE, and the value written, only when the item exists and holds a valid
// value (a float also finite); otherwise FALSE and the output untouched.
BOOLEAN T_CHART_bValidS32(const char* pcKey, S32* ps32);
BOOLEAN T_CHART_bValidU32(const char* pcKey, U32* pu32);
BOOLEAN T_CHART_bValidFloat(const char* pcKey, F32* pf);
// TRUE when the item exists and holds a valid value, whatever its type.
BOOLEAN T_CHART_bValid(const char* pcKey);
// TRUE when the item holds a valid value other than 0.
BOOLEAN T_CHART_bOn(const char* pcKey);
// The black- (palette 3) or white-background navigation and cartography colour sections.
void T_CHART_vLoadPalette(U32 u32Palette);
// Base-map update check of one slot (at run-system and on a card change).
void T_CHART_vCheckBaseMapUpdate(U32 u32Slot, BOOLEAN bCardChange);
