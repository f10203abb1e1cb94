// The date and time screen: the user steps a time of day and a date with the cursor key and
// saves them to the unit's clock. Opened with U_DATETIME_vDateTimeSetup; key mail arriving at
// M_SYSTIME_EDIT goes to U_DATETIME_bHandleKeys (the caller frees it); the layer draws it.
#pragma once

#include "u_keyboard.h"
#include "u_view.h"

typedef enum {
  EDIT_SAVE = 0,
  EDIT_DATE = 1,
  EDIT_TIME = 2,
  EDIT_HOURS = 3,
  EDIT_MINUTES = 4,
  EDIT_SECONDS = 5,
  EDIT_MONTH = 6,
  EDIT_DAY = 7,
  EDIT_YEAR = 8
} DATE_TIME_MENU_STATE;

typedef struct {
  DATE_TIME_MENU_STATE eMenuState;
  BOOLEAN bConfirm;          // "Save Changes?" is up
  BOOLEAN bDateTimeChanged;  // a value changed since the screen opened
} DATE_TIME_MENU_CTRL;

void U_DATETIME_vDateTimeSetup(void);
void U_DATETIME_bHandleKeys(const MSG_KEY_CHANGE* pMsg);
void U_DATETIME_vDrawDateTimeMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER psWindowSpec);

// Test support: the selection and the six values (hours, minutes, seconds, month, day, year 0..38).
DATE_TIME_MENU_CTRL U_DATETIME_sControl(void);
void U_DATETIME_vValues(U32 au32Values[6]);
