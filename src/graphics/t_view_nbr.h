// Calls the view task makes into neighbouring subsystems (sonar history, navigation, readouts,
// NMEA 2000 pages, autopilot remote, menus), in the least form the view task needs until those
// subsystems' own modules are built; each then moves to its owner's module.
#pragma once

#include "g_image.h"
#include "h_database.h"
#include "u_view.h"

// Sonar history: TRUE when the current view shows side imaging (none is drawn yet).
BOOLEAN T_N_HISTORY_bInSideImageView(void);
// Navigation: TRUE for the chart instrument views; UNKNOWN_VIEW asks about the current view.
BOOLEAN T_NAV_bIsMyInstrumentView(LAYER_ID view);

// Readouts: TRUE when the item exists, is valid and is not zero.
BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID id);
// Where the part of the screen the current view leaves free begins (0: no data-box column).
U32 T_INFO_u32XOrigin(void);
// The low byte of a transparency value, as an 8-bit alpha.
U8 T_INFO_u8ConvertAlphaVector(U32 u32Transparency);

// NMEA 2000 gauge pages: their views, ticks and settings reactions (none registered yet).
BOOLEAN NMEA2kSource_bInit(void);
BOOLEAN GUI_bStart(void);
void GUI_OnTick(void);
void GUI_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void GUI_vSetRedrawStaticPart(void);
void GUI_vSetViewRegisteration(LAYER_ID layer, BOOLEAN bRegistered);

// Autopilot remote: rebuilds its pane choices (the remote keeps no view yet).
void T_CORVIO_REMOTE_vResetSplitControls(void);

// Menus: which menu is open ('CMNU'), the Swiftel menu's view, and the registration calls of
// the view items and pane controls. Until the menu task is built they send nothing and
// return FALSE.
typedef enum {
  NO_MENU = 0, QUICK_SETUP_MENU = 1, SWIFTEL_MENU = 2, MAIN_MENU = 3, SWIFTEL_SUB_MENU = 4,
  SWIFTEL_SUB_MENU1 = 5, MAIN_SUB_MENU = 6, MAIN_SUB_MENU_1 = 7, MAIN_SUB_MENU_2 = 8, MAIN_SUB_MENU_3 = 9,
  INFO_MENU = 10, FLOATING_MENU = 11, SINGLE_CENTERED_MENU = 12, INFO_SUB_MENU = 13, MAIN_GRP_MENU = 14,
  MAIN_TAB_MENU = 15
} ACTIVE_MENU;
typedef enum { M_BASIC = 1, M_ADVANCED = 2, M_SUPER_USER = 3, M_DIAGNOSTIC = 4, M_EXCLUSIVE_BASIC = 5 } MENU_USER_LEVEL;
typedef S32 MENU_PRIORITY;
enum { NO_PRIORITY = -1, MENU_SELECT_ACTIVE_SIDE = 0, MENU_SET_SPLIT_LOCATION = 17 };
typedef struct {
  U32 Units;
  F32 fMinimum;
  F32 fMaximum;
  F32 fIncrement;
} MENU_LIMITS;

U32 T_MENU_u32GetHotMenuView(void);
BOOLEAN U_MENU_bRegisterSwiftelMenu(LAYER_ID view, SPLIT_WINDOW_TYPE pane);
BOOLEAN U_MENU_bRegisterHotSelectorMenu(DB_TEXT_TABLE pTitle, const IMAGE32* pIcon, MENU_PRIORITY priority,
                                        FOURCHARID id, U32 u32Choices, const DB_TEXT_TABLE* pChoiceTexts,
                                        const U32* pChoiceValues, MENU_USER_LEVEL level, LAYER_ID view,
                                        SPLIT_WINDOW_TYPE pane);
BOOLEAN U_MENU_bRegisterHotSliderMenu(DB_TEXT_TABLE pTitle, const IMAGE32* pIcon, MENU_PRIORITY priority,
                                      FOURCHARID id, MENU_LIMITS limits, DB_TEXT_TABLE pLeftText,
                                      DB_TEXT_TABLE pRightText, const char* pSuffix, MENU_USER_LEVEL level,
                                      LAYER_ID view, SPLIT_WINDOW_TYPE pane);
BOOLEAN U_MENU_bUnregisterHotMenuItem(DB_TEXT_TABLE pTitle, LAYER_ID view, SPLIT_WINDOW_TYPE pane);
BOOLEAN U_MENU_bRegisterMainSelectorMenu(DB_TEXT_TABLE pTitle, DB_TEXT_TABLE pTab, MENU_PRIORITY priority,
                                         FOURCHARID id, U32 u32Choices, const DB_TEXT_TABLE* pChoiceTexts,
                                         const U32* pChoiceValues, MENU_USER_LEVEL level);
BOOLEAN U_MENU_bUnregisterMainMenuItem(DB_TEXT_TABLE pTitle, DB_TEXT_TABLE pTab);

// Menu icons of the pane controls.
extern const IMAGE32 select_active_side;
extern const IMAGE32 adjust_screen_size;
