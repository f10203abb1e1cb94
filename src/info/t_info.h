// The info task (task 10, mailbox M_INFO published under 'TINF') and the readout engine it owns:
// the data-box selections and their defaults, the choice lists of the readout menus, the blink
// phase and propeller animation, the info palette (colour-table entries 128..131), value
// formatting, data-box drawing, the data-box layers of the views and the compass tape. The
// drawing and formatting calls run in the caller's task, mostly the view task.
#pragma once

#include <time.h>

#include "g_fonts.h"
#include "g_icon.h"
#include "h_database.h"
#include "t_view_split.h"
#include "u_view.h"

// ---- task and shared state ----

typedef enum { DONT_FORCE = 0, SMALL_TENTHS = 1, LARGE_TENTHS = 2, NO_TENTHS = 3 } DIGITS_FORMAT;

void T_INFO_vMain(void);
// Writes the ten selections, 'SDBO' and 'SFMT' for the ice-fishing mode 'SICE': at
// P_DEFAULT_SETTING at start (stored choices win), at P_NORMAL when forced.
void T_INFO_vSetDefaultSettings(BOOLEAN bForceFactoryDefaults);
BOOLEAN T_INFO_bBlinkState(void);
U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector);
void T_INFO_vSetAlpha(U32 u32AlphaVector);
// Loads the info palette of a 'SPAL' value into entries 128..131 and the inverted-boat flag.
void T_INFO_vSetInfoPalette(U32 u32Palette);

// Mirrors of the info task, read by the drawing code without a lock.
DATA_BOXES_OPTION T_INFO_eDataBoxOption(void);
BOOLEAN T_INFO_bChirpLabelOn(void);
BOOLEAN T_INFO_bUseInvertedXTEBoatIcon(void);
U8 T_INFO_u8Alpha(void);
// The propeller frame of the current animation phase (A, C, B), and its reset to frame A.
const ICON* T_INFO_pPropellerIcon(void);
void T_INFO_vResetPropeller(void);

// Test support: the task's reactions, one step at a time, in the calling thread.
void T_INFO_vHandleMail(GENERIC_MESSAGE* pMail);
void T_INFO_vOnTimer(void);
void T_INFO_vOnInfoboxUpdate(void);
BOOLEAN T_INFO_bSystemRunning(void);

// ---- data-box choices ----

typedef enum { VIBD_UP = 0, VIBD_DOWN = 1, VIBD_LEFT = 2, VIBD_RIGHT = 3 } VIB_DIRECTION;
// Draws a whole data box at the anchor (custom renderers published as D_POINTER items).
typedef void (*INFO_BOX_RENDERING_FUNCTION)(BITMAP* pBitmap, POINT* pptAnchor, VIB_DIRECTION eDirection, U32 u32Lang);

enum { INFO_BOX_CHOICES = 100, INFO_BOXES = 5 };

extern const FOURCHARID fcidSelectionSonar[INFO_BOXES];       // 'SIS1'..'SIS5'
extern const FOURCHARID fcidSelectionTrackChart[INFO_BOXES];  // the same keys
extern const FOURCHARID fcidSelectionNavigation[INFO_BOXES];  // 'SC50'..'SC54'

void T_INFO_vUpdateInfoboxChoices(BOOLEAN bNavigationRelatedOnlyUpdate);
// One letter's list: "Off" (0) and every named item beginning with cMatch, sorted by the
// first ten characters of its name in nLang; at most 100 entries. Returns the count.
U32 vFetchAllBeginningWith(char cMatch, DB_TEXT_TABLE* aChoices, U32* aValues, U32 nLang);
// The lists of the last rebuild: the 'B' list (bNavigation FALSE) or the merged 'B' + 'Q' list.
U32 T_INFO_u32ReadoutChoices(BOOLEAN bNavigation, const DB_TEXT_TABLE** ppChoices, const U32** ppValues);
// TRUE while the readout selectors are withdrawn (an NMEA 2000 gauge view is current).
BOOLEAN T_INFO_bReadoutMenusWithdrawn(void);

BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid);
BOOLEAN T_INFO_bFCIDIsValidSelection(FOURCHARID fcid);
BOOLEAN T_INFO_bFCIDIsValidBoxSelection(int nBox);
// The selection set in force: the navigation set while 'INIP' is valid and non-zero.
const FOURCHARID* T_INFO_pSelectionSetInForce(void);

// ---- value formatting ----

enum { INFO_VALUE_STRING_SIZE = 40 };

S32 T_INFO_nInfoStrings(char* sValue, const char** psUnits, BOOLEAN* pbDataValid, S32 nMinWidth, FOURCHARID fcid,
                        const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                        DIGITS_FORMAT eDigitsFormat, U32 nLang, S32 nValueStringSize, S32* pnValueWidth,
                        S32* pnUnitsWidth);
void T_INFO_vGetData(FOURCHARID fcid, BOOLEAN* pbDataValid, char* psValue, char* psUnits, const FONT_DEF* pValueFont,
                     const FONT_DEF* pUnitsFont, U32 nLang);
void T_INFO_vFormatTimeAscii(time_t nTime, BOOLEAN bIncludeSeconds, BOOLEAN bIncludeAMPM, char* sTime, char* sDate,
                             BOOLEAN* pbBlinkStateOn, BOOLEAN bForceUnicode);
void T_INFO_vFormatTime(time_t nTime, BOOLEAN bIncludeSeconds, BOOLEAN bIncludeAMPM, char* sTime, char* sDate,
                        BOOLEAN* pbBlinkStateOn);
void T_INFO_vFormatDistance(double dDistance, UNIT_TYPE* punits, char* sValue);
void T_INFO_vFormatDepth(double dDistance, UNIT_TYPE units, char* sValue, BOOLEAN bNoTenths);
BOOLEAN T_INFO_pSplitTenths(const char* pSource, char* pInteger, const char** ppTenths, BOOLEAN bKeepDecimal);

// ---- data-box drawing ----

typedef enum {
  IBS_NONE = 1,
  IBS_GRAY_ROUNDED_BORDER = 2,
  IBS_GRAY_ROUNDED_BORDER_SANS_BACKGROUND = 3,
  IBS_ALWAYS_BLACK_ROUNDED_BAR = 4,
  IBS_DK_GRAY_ROUNDED_BAR = 5,
  IBS_LT_GRAY_ROUNDED_BAR = 6,
  IBS_WHITE_ROUNDED_BAR = 7,
  IBS_BLACK_BAR = 8,
  IBS_RED_BAR = 9,
  IBS_WHITE_BAR = 10,
  IBS_ALWAYS_WHITE_BAR = 11,
  IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR = 12,
  IBS_SEMITRANSPARENT_GRAY_ROUNDED_BORDER = 13,
  IBS_ORNAX_LIGHT_GRAY_BAR = 14,
  IBS_ORNAX_DARK_GRAY_BAR = 15,
  IBS_ORNAX_VELTRANE_YELLOW_BAR = 16
} INFO_BOX_STYLE;

typedef enum {
  INSTRUMENTATION_JUSTIFY_LEFT = 1,
  INSTRUMENTATION_JUSTIFY_CENTER = 2,
  INSTRUMENTATION_JUSTIFY_RIGHT = 3,
  INSTRUMENTATION_JUSTIFY_RIGHT_NO_TICK = 4,
  CHARTPLOTTER_JUSTIFY_RIGHT = 5,
  JUSTIFY_LEFT = 6,
  JUSTIFY_CENTER = 7,
  JUSTIFY_RIGHT = 8,
  JUSTIFY_LEFT_INDENTED = 9
} INFO_JUSTIFICATION;

// The bold face of a size in the current language's family (14-pixel titles included).
const FONT_DEF* T_INFO_pFont(U32 u32Size);

void T_INFO_vDrawInfoBar(BITMAP* pBitmap, S32 nBoxWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                         INFO_BOX_STYLE eStyle);
S32 T_INFO_nDrawDigitsInfoBox(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                              FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                              const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForceFormat, INFO_BOX_STYLE eStyle,
                              INFO_JUSTIFICATION eJustification, U32 nLang);
S32 T_INFO_nDrawInfoBox(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition, FOURCHARID fcid,
                        const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eStyle,
                        INFO_JUSTIFICATION eJustification, U32 nLang);
S32 T_INFO_nMeasureInfoBox(S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                           INFO_BOX_STYLE eStyle, U32 nLang);
S32 T_INFO_nMeasureDigitsInfoBox(S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                                 const FONT_DEF* pUnitsFont, INFO_BOX_STYLE eStyle, U32 nLang,
                                 const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForceFormat);
void T_INFO_vDrawInfoBoxTitle(BITMAP* pBitmap, POINT* ppt, FOURCHARID fcid, const FONT_DEF* pUnitsFont, U32 nLang);
void T_INFO_vDrawText(BITMAP* pBitmap, S32 x, S32 y, DB_TEXT_TABLE pText, const FONT_DEF* pFont, U32 nLang);
void T_INFO_vDrawInfoTitleText(BITMAP* pBitmap, S32 x, S32 y, DB_TEXT_TABLE pText, const FONT_DEF* pFont, U32 nLang);
void T_INFO_vDrawTextRight(BITMAP* pBitmap, S32 x, S32 y, DB_TEXT_TABLE pText, const FONT_DEF* pFont, U32 nLang);
void T_INFO_vDisplayCorvioSpeedBoxIcons(BITMAP* pBitmap, FOURCHARID fcid, POINT* tpPointPos);

// ---- data-box layers ----

U32 T_INFO_u32XOrigin(void);
S32 T_INFO_nBoxWidth_Common(S32 nMinY, S32 nMaxY, const FOURCHARID* pSelection);
S32 T_INFO_nBoxWidth_SonarView(S32 nMinY, S32 nMaxY);
S32 T_INFO_nBoxWidth_TrackChartView(S32 nMinY, S32 nMaxY);
BOOLEAN T_INFO_bIsMssView(void);
BOOLEAN T_INFO_bIsMssSplit(void);
void T_INFO_vDrawInfoLayer_Instrumentation_SonarView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_INFO_vDrawInfoLayer_Instrumentation_ChartInstrumentView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_INFO_vDrawInfoLayer_Instrumentation_Common(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow,
                                                  const FOURCHARID* pSelection, S32 nBoxes);
void T_INFO_vDrawInfoLayer_Instrumentation_Bare(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
void T_INFO_vDrawInfoLayer_Debug(BITMAP* pBitmap, INFO_JUSTIFICATION eJustification, U32 nLang);
void T_INFO_vDrawInfoLayer_Instrumentation_NMEA2000_VIEW(BITMAP* pBitmap);

// ---- compass tape and cross-track strip ----

// Draws the tape and the strip of the chart-instrument views (without the data-box layer).
void T_INFO_vDrawCompassAndXte(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
