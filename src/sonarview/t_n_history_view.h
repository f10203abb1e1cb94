// The 2-D sonar views as the view task, the view registrars and the other sonar panes call
// them: the draw callbacks, the history-pane routines (pane, depth scale, depth lines), the
// real-time strip, the frequency labels and the overlays (downrigger weights, temperature
// chart, the readout box under the 360 image). All of it runs in the view task.
#pragma once

#include "g_bmp.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "h_ping.h"
#include "t_n_history_int.h"
#include "u_view.h"

// CHIRP modes of a 2-D label.
enum {
  CHIRP_TYPE_NONE = 10,
  CHIRP_TYPE_LOW = 11,
  CHIRP_TYPE_MEDIUM = 12,
  CHIRP_TYPE_HIGH = 13,
  CHIRP_TYPE_LOW_MEDIUM = 14,
  CHIRP_TYPE_LOW_HIGH = 15,
  CHIRP_TYPE_MEDIUM_HIGH = 16,
  CHIRP_TYPE_HIGH_455 = 17,
};

// RTS setting values ('SSRW'): the style, and the nominal width in pixels.
enum { RTS_MONO = 100, RTS_COLOR_FULL = 66, RTS_COLOR_ASCOPE = 67, RTS_OFF = 0 };

enum { PELLORS = 4, FREQUENCY_TEXT_SIZE = 100 };

// CHIRP bands as the sonar views label them (the ping task keeps its own record). Band limits
// in kHz of one imaging kind:
typedef struct {
  U32 u32Low262, u32Upper262;
  U32 u32Low455, u32Upper455;
  U32 u32Low800, u32Upper800;
  U32 u32Low1200, u32Upper1200;
  BOOLEAN bSourceChirpOn;
} HISTORY_IMAGING_INFO;

typedef struct {
  U32 u32ChirpType;
  U32 u32LowFreqLowLimit, u32LowFreqUpperLimit;
  U32 u32MedFreqLowLimit, u32MedFreqUpperLimit;
  U32 u32HighFreqLowLimit, u32HighFreqUpperLimit;
  U32 u32High455FreqLowLimit, u32High455FreqUpperLimit;
  BOOLEAN bSourceChirpOn;
  HISTORY_IMAGING_INFO ImagingDI, ImagingSI, Imaging360;
} HISTORY_CHIRP_INFO;

typedef struct {
  BOOLEAN bConnected[PELLORS];  // downrigger 1..4 connected and ready
  float fDepth[PELLORS];        // weight depth in metres, 0 when not read
  U32 u32Number;                // connected downriggers
  BOOLEAN bCwEnable;            // weight marks shown in this view
  BOOLEAN bFhEnable;            // wireless probe shown in this view
} PELLOR_DISPLAY;

// ---- draw callbacks (DRAW_FUNCTION) ----
void T_N_HISTORY_vDrawFullScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawSonarSplit(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawDualBeamView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawZorbDigitsScreenSonar(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawComboViewSonarOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_N_HISTORY_vDrawComboViewDIOverlay(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);

// ---- history-pane routines shared by every sonar view ----
// One history pane at the top of the screen: newest column at x = right.
void vDrawSonarWindow(BITMAP* pBitmap, const SONAR_WINDOW* pWindow, U32 u32LeftPixel, U32 u32RightPixel,
                      U32 u32Height, UNIT_TYPE unitsDepth, U32 u32DepthLines, BOOLEAN bFishID, BOOLEAN bDrawScale);
void vDrawDepthScale(BITMAP* pBitmap, U32 u32LeftPixel, U32 u32RightPixel, U32 u32UpperDigits, U32 u32LowerDigits,
                     U32 u32Height, U32 u32TopOffset, BOOLEAN bManualFlag, BOOLEAN bSuppressDivider,
                     BOOLEAN bDrawOnLeft);
void vDrawDepthLines(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel, U32 u32Height,
                     U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits, BOOLEAN bDrawOnLeft);
void vDrawDepthLinesWhite(BITMAP* pBitmap, U32 u32DepthLines, U32 u32LeftPixel, U32 u32RightPixel, U32 u32Height,
                          U32 u32TopOffset, U32 u32UpperDigits, U32 u32LowerDigits);
// The text of one depth line label, L in tenths of a display unit: 120 "12", 5 "0.5", 125 "12.5".
void vFormatDepthLineLabel(S32 s32Tenths, char* pText, U32 u32Size);

// Helpers of the sonar drawing modules: the face of a size in the current language, the
// sonar text box (colour 0x3A08 blended with the sonar alpha), and the Declutter test of the
// ice views with a 2-D pane.
const FONT_DEF* pSonarFont(U32 u32Size);
void vDrawSonarTextBox(BITMAP* pBitmap, S32 x, S32 y, S32 s32Width, S32 s32Height);
BOOLEAN bSonarDecluttered(void);
COLOR colorSonar(U32 u32Index);  // entry of the shared colour table

// ---- real-time strip and frequency labels ----
// 480 samples, index 0 the top row of the pane.
void vDrawMonoAScopeRTS(BITMAP* pBitmap, const U8* pu8DirectData, U32 u32XOffset, U32 u32Width);
void vDrawColorAScopeRTS(BITMAP* pBitmap, const U8* pu8DirectData, U16 u16XOffset, U16 u16Width, S8 s8Gain);
// A row per sample: the colour of each through the 2-D table, R pixels wide from x.
void vDrawColorColumnRTS(BITMAP* pBitmap, const U8* pu8DirectData, S32 x, S32 s32Width, S8 s8Gain);
// sFreq holds at least FREQUENCY_TEXT_SIZE bytes; null writes nothing.
void T_N_HISTORY_vGet2DFreqencyString(char* sFreq, U32 u32ChirpType, BOOLEAN bAddUnits);
void T_N_HISTORY_vDrawSonar2DFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, U32 u32ChirpType);
// The imaging label text, narrow (the drawing widens it).
void T_N_HISTORY_vGetImagingFreqencyString(char* sFreq, NET_SOURCE_TYPE eSourceType);
void T_N_HISTORY_vDrawImagingFreqency(BITMAP* pBitmap, U32 u32x, U32 u32y, U32 u32xEnd, NET_SOURCE_TYPE eSourceType);

// ---- overlays ----
void T_N_HISTORY_vScanPellors(PELLOR_DISPLAY* pPellorControl, FOURCHARID cwId, FOURCHARID fhId);
void vDrawPellorWeight(BITMAP* pBitmap, PELLOR_DISPLAY* pPellorControl, U32 u32RightPixel, float fUpperMetres,
                       float fLowerMetres);
// Forgets the moving-weight history (a new recording, tests).
void T_N_HISTORY_vResetPellorMotion(void);
void T_N_HISTORY_vDrawTemperatureChart(BITMAP* pBitmap, POINT pt, U32 u32TemperatureGraphWidth);
void T_N_HISTORY_vDrawUnderReadoutBox(BITMAP* pBitmap, S32 x, S32 y);

// ---- state the views write, read by the other sonar panes ----
extern U32 s_u32ScaleBoxLeft;         // left x of the upper box of the last drawn depth scale
extern U32 s_u32Flasher2DZoomIconX;   // just right of that box when the scale is on the left
extern BOOLEAN s_bSonarDoNotDisplayScale;
extern WINDOW_LOCATION CursorWindow;  // clip rectangle of the pane that owns the cursor
extern const U32 s_u32PellorRtsWidth[PELLORS];

// ---- state the views read, set by the settings items and the history task ----
extern HISTORY_CHIRP_INFO s_ChirpInfo;
extern BOOLEAN s_bFrequencyLabelOn;
extern BOOLEAN s_bCorvioRemoteViewOn;   // the autopilot remote panel takes the right 266 pixels
extern BOOLEAN s_bImagingSIChirpable, s_bImagingDIChirpable;
extern U32 s_u32MSSIconYoffset;

// Water temperature history, written by the column insertion: index 0 the newest reading.
enum { TEMPERATURE_READINGS = 800 };
#define NO_TEMPERATURE_READING (-300.0f)
extern float fTemperatureReading[TEMPERATURE_READINGS];
extern float fMaxTemperatureReading, fMinTemperatureReading;
extern BOOLEAN bInitialTemperatureCycle;
extern U32 u32TemperatureRange;  // 10 (Celsius) or 20 (Fahrenheit)
extern S32 s32UpperRange, s32LowerRange;

// Artwork of the views.
extern const ICON manual_icon;
extern const ICON SIDI_icon;
extern const ICON* const Ice_Flasher_CHIRP_Icon_2D[6];
extern const ICON* const WSVGA_Pellor_Depth_Indicator[PELLORS];
