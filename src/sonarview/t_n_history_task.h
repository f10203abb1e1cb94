// The sonar history task: its entry, the sonar settings registration, the item reactions, and
// the task state that the other modules of the sonar views read and write in the task's thread
// (transducer and source selection, keys and cursor, notices, the 360 sweep).
#pragma once

#include "h_database.h"
#include "l_timer.h"
#include "l_types.h"
#include "u_view.h"

// Task 30 (HISTORYTASK), mailbox 31 published under 'TSMG'.
void T_N_HISTORY_vMain(void);
// TRUE when the history task runs in this unit and so will signal SEMA_TNHIST_WAIT once the
// sonar windows exist (the processing task waits for it before its first ping).
BOOLEAN T_N_HISTORY_bSignalsProcessingStart(void);

// Creates the sonar settings items, subscribes mailbox 31, chooses the transducer of each
// sonar source, publishes 'TSMG' and asks for every subscribed item. TRUE: the defaults
// replace the stored values (ice-mode change, factory reset).
void T_N_HISTORY_vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
// The reaction to one CMD_ID_NEW_DATA (takes RES_S_INFO); unknown keys are ignored.
void T_N_HISTORY_vHandleNewData(FOURCHARID key, U32 u32Value);
// Data boxes on the sonar views: whether at least one of the five is chosen.
void T_N_HISTORY_vCheckDataBoxes(void);
// The shared redraw request: every window rebuilt, resampled, the view task signalled.
void T_N_HISTORY_vRedrawRequest(void);
void T_N_HISTORY_vRecalculate2DGrayScale(void);
// The imaging grey-scale tables from their current settings: side, down (always TRUE), and 360
// (which also has the 360 picture rebuilt).
void T_N_HISTORY_vRecalculateSideGrayScale(void);
BOOLEAN T_N_HISTORY_bCalculateDownScanvueGrayScaleTable(void);
void T_N_HISTORY_vRecalculateSweepGrayScale(void);
// The 360 palette and tables alone, without the picture rebuild (for a redraw in progress).
void T_N_HISTORY_vRebuildSweepGrayScaleTables(void);
// The side-imaging views, every 360 view among them.
BOOLEAN T_N_HISTORY_bIsSideImagingViewSet(LAYER_ID eView);

enum { SONAR_SLOT_2D = 0, SONAR_SLOT_DI = 1, SONAR_SLOT_SI = 2, SONAR_SLOT_360 = 3, NUM_SONAR_SLOTS = 4 };
enum { SONAR_SOURCE_BIT_2D = 1, SONAR_SOURCE_BIT_DI = 2, SONAR_SOURCE_BIT_SI = 4, SONAR_SOURCE_BIT_360 = 8 };

// Transducer and source selection state, shared with the view and ping-mode selection.
extern U32 s_u32SystemState;  // 'CCST'
extern U32 db_SonarEnabled;   // 'ISEN'
extern U32 s_db_SonarElementSelect;  // sources whose menus and views are enabled
extern U32 s_db_TransducerSelectArray[NUM_SONAR_SLOTS];  // 'YST1'..'YST4'
extern BOOLEAN s_bTransducerUpdated[NUM_SONAR_SLOTS];   // apply the slot's next message even if unchanged
extern U32 s_u32LocalTransducer;  // 'SSTS'
extern U32 s_u32ReadBeamPingMask;  // 'CSBP'
extern TIMER_INFO* s_pTransducerSelectionDelay;  // the switch-over delay, allocated by the task

// The rest of the task's state. Ice-fishing mode ('SICE') is s_bIceMode of the sonar view model.
typedef struct {
  // 'ELPM', 'ENPM', 'ECPM' as the selection applied them (the ping task keeps its own).
  U32 u32LocalPingMask, u32NetworkPingMask, u32ClientPingMask;
  // A transducer change is being applied (the ping task has a flag of the same meaning of its own).
  BOOLEAN bTransducerChanged;
  BOOLEAN bIceModeChanged;
  BOOLEAN bSelectTvgView;  // 'YTVG'
  BOOLEAN bSuperUserMenuSetting;  // 'SMSU'
  U32 u32AmplitudeAdjust;  // down-looking imaging amplitude
  U32 u32Zorb360Mode;  // 'SSPM' 0..2
  U32 u32SupportedBeams;  // of the model
  BOOLEAN bZorbImagingCapable;
  BOOLEAN bDrawDepthLine;  // 'SDLN'
  U32 u32Language;  // 'SLNG'
  U32 u32MaxDI;  // 'YMDI'
  // Grey-scale inputs.
  U8 u8FullScreenSensitivity200kHz, u8ContrastDL, u8DerudAdizLevel;
  U32 u32SonarGamma;
  U32 u32SIColor, u32SIGammaCorrection, u32SideScanFilter;
  U32 u32DIColor, u32DIGammaCorrection, u32DownScanvueFilter, u32DownScanvueGamma, u32DownScanvueContrast;
  S32 s32DownScanvueSensitivity;
  FOURCHARID fcidDIFreq;
  U32 u32SweepscanColor, u32Zorb360GammaCorrection, u32SweepScanFilter;
  BOOLEAN bSweepScanAutoSensitivity;
  S32 db_s32SidebeamSensitivity;  // 'SSS4'
  // Width and multiplier items of the real-time strips and zoom panes.
  U32 u32FlasherRTS, u32SonarFlasherZoomRtsWidth, u32SonarZoomRtsWidth, u32UnZoomedWidth;
  float fFlasherZoomViewRtsWidthMultiplier, fRtsWidthMultiplier, fZoomViewRtsWidthMultiplier;
  S32 s32ZoomBias;
  U32 db_u32ComboViewSonarWindowHeight, db_u32ComboViewSonarWindowWidth;
  float dbfSpeedAlarm;  // 'SSAS'
  float fCurrentPingDepthMetres;  // 'CSPD'
  U32 au32Scw[8];  // downrigger weight marks per view
  U32 u32ProbeState;  // 'OFBT'
  BOOLEAN bTemperatureOverlay, bTerrainMode, bSweepTerrainMode, bAveragingOn;
  U32 FishAlarmSize;
  // 360 sweep state read by the timer reactions.
  BOOLEAN bPPIDisplayReset, bMSSDeployed, bPodAutoRetracted, bSweepingUsedAsSide, bPausePingFor360;
  BOOLEAN bSweepSpeedAlarmWait;
  U32 u32PodIsBowMounted;
  U32 u32PPIViewOffset, u32PPIViewOffsetSaved, u32TempPPIViewOffset;
  U32 u32PPIQuarter;  // 360 sectors in a quarter turn
  float fCurrentSpeed;
  // Flasher zoom and cursor, enhance dialogs.
  U8 u8FlasherZoomPos;
  U16 u16FlasherCursorPos;
  BOOLEAN bFlasherZoomOn, bFlasherCurorOn, bShowCursorData;
  BOOLEAN bSiEnhanceDialogActive, bDiEnhanceDialogActive;
  // Timers, allocated by the task at start (only the task may start or stop them).
  TIMER_INFO* pMSSDepthDelayTimer;
  TIMER_INFO* pSweepSpeedAlarmDelay;
  TIMER_INFO* pMSSViewOffsetDelayTimer;
  TIMER_INFO* pMSSDelayYASRUpdateTimer;
  TIMER_INFO* pMSSRetractDoneTimer;
  TIMER_INFO* pBowMountPodAutoTractTimer;
  TIMER_INFO* pPingPauseTimer;
  TIMER_INFO* pCursorDataOnTimer;
  TIMER_INFO* pDeploymentMessageTimer;
} HISTORY_TASK_STATE;

extern HISTORY_TASK_STATE T_N_HISTORY_tTask;

// Tests only: the sleep of the registration's transducer selection (null: L_CLOCK_Sleep).
void T_N_HISTORY_vSetSleepForTest(void (*pfnSleep)(TICKS ticks));
