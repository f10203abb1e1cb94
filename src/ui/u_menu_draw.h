// Drawing of the control part of menu rows and pop-up panels: sliders, progress bars, selectors,
// numeric entries, action arrows, pop-up choice lists, check marks, left/right actions and the
// combo box, each at a lower-left anchor from a parameter record the caller has completed (limits
// in display units, limit strings formatted). The functions keep no state.
#pragma once

#include "g_bmp.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "u_menu.h"

typedef struct {
  const ICON* pIcon;
  const ICON* pActiveIcon;  // shown while a continuous press of its key lasts
  DB_TEXT_TABLE pText;
  MENU_FUNCTION fnSelected;
  MENU_FUNCTION fnRelease;
  BOOLEAN bContinuousAction;
} COMBO_BOX_ACTION;

typedef struct {
  DB_TEXT_TABLE pTitle;
  COMBO_BOX_ACTION left, right, top, lower;
  M_SLIDER_PARAMETERS center;
  const ICON* pIcon;
  BOOLEAN bDisplayNumeric;
  UNIT_TYPE eUnitType;
} M_COMBO_BOX_PARAMETERS;

// A corner button of the four-corner combo box.
typedef struct {
  const ICON* pIcon;
  const ICON* pActiveIcon;
  BOOLEAN bActive;
} COMBO_BOX_4C;

typedef struct {
  M_COMBO_BOX_PARAMETERS comboBox;
  COMBO_BOX_4C topLeft, bottomLeft, topRight, bottomRight;
} M_COMBO_BOX_PARAMETERS4C;

// Cursor positions of the last left/right press as the key handling records them.
enum { MENU_CURSOR_EAST = 3, MENU_CURSOR_WEST = 7 };

// Fonts of the menus: the Unicode face of the same size in Unicode languages.
const FONT_DEF* U_MENU_pRegularFont(U32 u32Size);
const FONT_DEF* U_MENU_pBoldFont(U32 u32Size);
COLOR U_MENU_colorOf(U32 u32Index);
// A text table's entry in the current language (the first language's when that one is empty).
const char* U_MENU_pcText(DB_TEXT_TABLE pText);

void U_MENU_vDrawControlAction(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, U32 u32MenuWidth, U32 u32Height);
void U_MENU_vDrawControlTabMenu(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, const M_TAB_MENU_PARAMETERS* p,
                                U32 u32MenuWidth, U32 u32Height);
void U_MENU_vDrawControlCheckList(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, U32 u32MenuWidth, U32 u32Height);
void U_MENU_vDrawControlCheckBox(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, U32 u32MenuWidth, U32 u32Height);
void U_MENU_vDrawControlSlider(BITMAP* pBitmap, S32 x, S32 y, F64 dbValue, const M_SLIDER_PARAMETERS* p,
                               DATA_FORMAT eFormat, U32 u32Width, U32 u32Height);
void U_MENU_vDrawControlProgressBar(BITMAP* pBitmap, S32 x, S32 y, F64 dbValue, const M_PROGRESS_BAR_PARAMETERS* p,
                                    DATA_FORMAT eFormat, U32 u32Width, U32 u32Height);
void U_MENU_vDrawControlSelectionBox(BITMAP* pBitmap, S32 x, S32 y, U8 u8CurSel, const M_SELECTION_BOX_PARAMETERS* p,
                                     U32 u32Width, U32 u32Height, COLOR background);
void U_MENU_vDrawControlNumericEntry(BITMAP* pBitmap, S32 x, S32 y, F64 dbValue, const M_NUMERIC_ENTRY_PARAMETERS* p,
                                     DATA_FORMAT eFormat, U32 u32BoxWidth, U32 u32BoxHeight);
void U_MENU_vDrawControlActionList(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, const M_ACTION_LIST_PARAMETERS* p,
                                   U32 u32MenuWidth, U32 u32Height);
void U_MENU_vDrawControlSubMenu(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value, const M_SUB_MENU_PARAMETERS* p,
                                U32 u32MenuWidth, U32 u32Height);
void U_MENU_vDrawControlSubMenuWithNoArrow(BITMAP* pBitmap, S32 x, S32 y, U32 u32Value,
                                           const M_SUB_MENU_PARAMETERS* p, U32 u32MenuWidth, U32 u32Height);
void U_MENU_vDrawLeftRightAction(BITMAP* pBitmap, S32 x, S32 y, const M_LEFT_RIGHT_ACTION_PARAMETERS* p,
                                 U32 u32Width, U32 u32Height, BOOLEAN bContinuousPress, U32 u32LastKeyPressed);
void U_MENU_vDrawControlComboBox(BITMAP* pBitmap, S32 x, S32 y, F64 dbValue, const M_COMBO_BOX_PARAMETERS* p,
                                 DATA_FORMAT eFormat, U32 u32Width, U32 u32Height, BOOLEAN bActive, U32 u32LastKey,
                                 BOOLEAN bDisabled);
// The combo box with four corner buttons (bottom left, bottom right, top right) around a centre
// column of the value, its unit and its title; the centre is left out for U_NONE.
void U_MENU_vDrawControlComboBox4C(BITMAP* pBitmap, S32 x, S32 y, F64 dbValue, const M_COMBO_BOX_PARAMETERS4C* p,
                                   DATA_FORMAT eFormat, U32 u32Width, U32 u32Height, BOOLEAN bActive,
                                   U32 u32LastKey, BOOLEAN bDisabled);
// Solid triangles of odd size (an even size is reduced by one).
void U_MENU_vDrawArrowLeft(BITMAP* pBitmap, S32 x, S32 y, U32 u32Size, COLOR color);
void U_MENU_vDrawArrowRight(BITMAP* pBitmap, S32 x, S32 y, U32 u32Size, COLOR color);
void U_MENU_vDrawArrowUp(BITMAP* pBitmap, S32 x, S32 y, U32 u32Size, COLOR color);
void U_MENU_vDrawArrowDown(BITMAP* pBitmap, S32 x, S32 y, U32 u32Size, COLOR color);
// "%.0f", "%.1f", "%.2f" for precision 0..2, else "%.3f", widened in place; returns the buffer
// (at least 24 bytes).
char* U_MENU_vPrecisionFormat(char* pEndString, F32 fValue, U32 u32Precision);

// Built-in pictures of the menus.
extern const ICON QZ_Ornax_Action_Arrow, QZ_Ornax_Action_Arrow_Left, QZ_Ornax_Selection_Left,
    QZ_Ornax_Selection_Right, QZ_Ornax_Slider_Tray, QZ_Ornax_Slider_Fill, Ornax_9_10_Radio_On, Ornax_9_10_Radio_Off,
    QZ_Ornax_9_10_Checkbox_On, QZ_Ornax_9_10_Checkbox_Off, QZ_Ornax_Left_Highlighted, QZ_Ornax_Right_Highlighted,
    QZ_Ornax_Footer_Up, QZ_Ornax_Footer_Down, QZ_Ornax_Footer_Both, Radar_hdg_left_icon, Radar_hdg_right_icon,
    route_icon_menu, trailix_icon_menu, QZ_Ornax_Last_Saved_Wpt, QZ_Ornax_Cursor_Wpt, QZ_Ornax_Prop_Plus,
    QZ_Ornax_Prop_Minus, QZ_Ornax_Steer_Left, QZ_Ornax_Steer_Right, Corvio_HSB_Active,
    QZ_Bluetooth_Mobile_DataBox_Inactive;
