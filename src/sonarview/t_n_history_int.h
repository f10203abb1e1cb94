// The sonar view model shared by the modules of the sonar views: seven beams, nine windows
// with their history bitmaps, the raw column stores, the colour tables, and the window layout
// and depth-range calls. Locks: RES_S_INFO guards SonarViewInfo and the beams' window
// pointers, RES_TSU the column stores, RES_HISTORY a bitmap during one operation; taken in
// that order.
#pragma once

#include "g_bmp.h"
#include "h_ping.h"
#include "l_types.h"
#include "t_n_history.h"
#include "t_n_history_nbr.h"
#include "t_n_history_pingmode.h"
#include "u_convert.h"
#include "u_view.h"

enum {
  NUM_BEAMS = 7,
  BEAM_2D_BLEND = 5,    // the two 2-D frequencies in one picture
  BEAM_DI_DISPLAY = 6,  // the down-looking picture
  NUM_DATA_BEAMS = 5,
  NUM_SONAR_WINDOWS = 9,
  HISTORY_COLUMNS = 820,
  HISTORY_ROWS = 480,
  SONAR_WINDOW_FREE = 255,
  SONAR_PALETTE_ENTRIES = 32,
  IMAGING_PALETTE_FIRST = 200,
  NUM_IMAGING_TABLES = 75,
  COLOR_COLUMN_LENGTH = 800,
};

typedef COLOR BLENDING_FUNCTION(COLOR color, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);

typedef struct SONAR_WINDOW SONAR_WINDOW;

typedef struct {
  BOOLEAN bPinging;
  BEAM beamBlend;  // display beam this one blends into, or 255
  BOOLEAN bFishListDirty;
  BLENDING_FUNCTION* pfBlend;
  SONAR_WINDOW* pMain;
  SONAR_WINDOW* pZoom;
  FULL_SCREEN_TSU* pTSUStore;
  FISH_TARGET_LIST FishList;
  FISH_TARGET_HISTORY FishHistory;
  S8 s8Gain;
  SONAR_WINDOW* pLowerMain;
  SONAR_WINDOW* pUpperMain;
} BEAM_INFO;

typedef struct {
  BITMAP* pBmp;
  U16 u16NextFreeColumn;
  U32 Resource;  // the bitmap's mutex
} SONAR_HISTORY;

struct SONAR_WINDOW {
  BEAM Beam;  // or SONAR_WINDOW_FREE
  SONAR_HISTORY ScreenHistory;
  BOOLEAN bTriggerTotalScreenUpdate;
  BOOLEAN bManualDepthRange;
  float fUpperDisplayedMetres;
  float fLowerDisplayedMetres;
  U32 u32UpperDigits;
  U32 u32LowerDigits;
  U32 u32UpperSample;
  U32 u32LowerSample;
  U32 u32HistoryHeight;
  U32 u32DepthRangeLookback;
  BOOLEAN bVerticalScroll;
};

typedef enum {
  QUAD_LAYOUT_VERTICAL = 0,
  QUAD_LAYOUT_HORIZONTAL = 1,
  QUAD_LAYOUT_3_PANE_FLAT = 2,
  QUAD_LAYOUT_3_PANE_SLANTED = 3,
} QUAD_LAYOUT;

typedef struct {
  SONAR_WINDOW Window[NUM_SONAR_WINDOWS];
  BEAM RTSBeam;
  U32 u32RTSWidth;
  U32 u32DepthLines;
  U32 u32ZoomLevel;
  U32 u32ChartSpeed;
  POST_PROCESS_MODE BottomView;
  UNIT_TYPE unitsDepth;
  float fMinDepthRangeDifference;
  BOOLEAN bFishID;
  BOOLEAN bColorIntensityBar;
  BOOLEAN bFloorholdZoom;
  float fBottomRange;
  QUAD_LAYOUT eQuadLayout;
} SONAR_VIEW_INFO;

typedef enum { SIDE_BEAM_LEFT = 1, SIDE_BEAM_RIGHT = 2, SIDE_BEAM_BOTH = 3 } SIDE_BEAM_VIEW;

// The model (t_n_history_model.cpp).
extern SONAR_VIEW_INFO SonarViewInfo;
extern BEAM_INFO s_sBeamInfo[NUM_BEAMS];
extern FULL_SCREEN_TSU TSUStore[NUM_DATA_BEAMS];
extern U32 s_beamSelect;  // 'YSSV' 0..5: which of beams 0, 1 and 5 the 2-D panes show
extern BOOLEAN s_bIsTrueDI;
extern BOOLEAN s_bReverseScroll, s_bEndFill, s_bWaitEndFillDone, bForceResample, s_bCursorActive;
extern BOOLEAN s_bCompositeDIMode, s_bClearSIBuffer;
extern COLOR s_aColorColumnMain[NUM_DATA_BEAMS][COLOR_COLUMN_LENGTH];
extern COLOR s_aColorColumnZoom[NUM_DATA_BEAMS][COLOR_COLUMN_LENGTH];
extern COLOR s_aColorColumnMainUpper[NUM_DATA_BEAMS][COLOR_COLUMN_LENGTH];
extern COLOR s_aColorColumnMainLower[NUM_DATA_BEAMS][COLOR_COLUMN_LENGTH];
extern COLOR s_aColorColumnDownScanvue[COLOR_COLUMN_LENGTH];

void vTriggerAllTotalScreenUpdate(void);
// The colour of empty history: entry 0 of the display colour table.
COLOR T_N_HISTORY_colorEmptyHistory(void);

// Colour tables (t_n_history_color.cpp, t_n_history_palette.cpp).
extern GRAYSCALE_TABLE StandardBeamGrayScaleTable;
extern GRAYSCALE_TABLE SidescanGrayScaleTable[NUM_IMAGING_TABLES];
extern GRAYSCALE_TABLE SweepscanGrayScaleTable[NUM_IMAGING_TABLES];
extern GRAYSCALE_TABLE DownScanvueGrayScaleTable[NUM_IMAGING_TABLES];
extern COLOR BackGroundColor, BackGroundColor2, s_colorFrequencyIndicator;
extern S8 s_s8RelativeGainSetting50kHz, s_s8RelativeGainSetting83kHz;
extern FOURCHARID s_fcidSIFreq, s_fcidMSSFreq;
extern S32 s_s32SideScanSensitivity, s_s32SweepScanSensitivity;
extern U32 s_u32SideScanGamma, s_u32SideScanContrast, s_u32SweepScanGamma, s_u32SweepScanContrast;
COLOR colorBlend200(COLOR color, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);
COLOR colorBlend83(COLOR color, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);
COLOR colorBlendDILeft(COLOR color, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);
COLOR colorBlendDIRight(COLOR color, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);
void vSetLFBeamRelativeGain(U32 u32LFBeamFrequencyHz);
extern const COLOR acSonarPalette1WhiteBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPalette2WhiteBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPalette3WhiteBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteOriginalWhiteBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteGrayWhiteBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteGrayInvWhiteBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteGreenWhiteBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPalette1BlackBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPalette2BlackBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPalette3BlackBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteOriginalBlackBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteGrayBlackBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteGrayInvBlackBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteGreenBlackBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteAmber1[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteAmber2[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteRedGreenYellow[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteBlueGreenYellowWhiteBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acSonarPaletteBlueGreenYellowBlackBG[SONAR_PALETTE_ENTRIES];
extern const COLOR acFlasherSonarPalette1[SONAR_PALETTE_ENTRIES];
extern const COLOR acFlasherSonarPalette2[SONAR_PALETTE_ENTRIES];
extern const COLOR acFlasherSonarPalette3[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteAmber1[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteInv[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteGray[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteGreen[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteBrown[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteBlue[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteAmber2[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteGreenRed[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteGreenBlue[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteOrangeRedPurple[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteRedYellowBlue[SONAR_PALETTE_ENTRIES];
extern const COLOR acSideScanPaletteBlueYellow[SONAR_PALETTE_ENTRIES];

// Window layout and depth ranges (t_n_history_layout.cpp, t_n_history_range.cpp).
extern LAYER_ID CurrentView;
extern SPLIT_WINDOW_TYPE CurrentSplit;
extern BOOLEAN bRtsWindowUpdateable;
extern U32 db_u32SideBeamView, db_u32SideBeamViewLower, db_u32SideBeamViewUpper;
extern U32 s_eDataBoxOption;     // 2: data boxes shown on the sonar views
extern BOOLEAN s_bAtLeastOneDataboxOn;  // at least one data box is chosen
extern float s_fCurrentDepth;    // the bottom depth in metres (0 or below: none)
extern float s_fCurrentDisplayedLowerRange;
extern float s_fSIRange, s_fSIRangeLeftOffset, s_fSIRangeRightOffset;
extern BOOLEAN s_bTrackBottomZoom;
extern BOOLEAN s_bIceMode;       // 'SICE'
extern BOOLEAN s_bMssDeployed;   // the 360 transducer is deployed
extern BOOLEAN s_bMssAsSide;     // the 360 transducer serves as the side-looking source

// Depth in whole display units to the sample index, through the digits' metres.
U32 u32CalculateSamples(U32 u32Digits);
U32 u32MetresToDigits(float fMetres);
float fDigitsToMetres(U32 u32Digits);
UNIT_TYPE eSonarDepthUnits(void);

void vSetupSonarWindows(void);
void vVerifyAndUpdateWindowSettings(LAYER_ID eLayer);
void vCalculateDisplayedDepthRanges(BOOLEAN bForce);
void vAutoSelectLowerDepthRange(void);
void vSetupZoomRange(BOOLEAN bForce, S32 s32Shift);
void vSetupZoomLevelOrBottomRangeMenu(void);
void vSetSideBeamRange(BOOLEAN bForce);
void vSetSplitSonarRange(void);
BOOLEAN bVerticalScrollingWindow(LAYER_ID eLayer, SPLIT_WINDOW_TYPE eSplit);
// Tests only: the millisecond clock of the deepest-depth hold (null: the free-running timer).
void T_N_HISTORY_vSetMillisecondClockForTest(U32 (*pfnNow)(void));
