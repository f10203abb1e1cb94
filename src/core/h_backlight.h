// Display backlight: level in the settings item 'SBAK', brightness and on/off through the
// board's backlight files, and a remembered level for the power-key panel.
#pragma once

#include "l_types.h"

typedef enum {
  DISPLAY_BACKLIGHT_OFF = 0,  // the dimmest level, not dark: switching off is separate
  DISPLAY_BACKLIGHT_1 = 1,
  DISPLAY_BACKLIGHT_2 = 2,
  DISPLAY_BACKLIGHT_LOW = 3,
  DISPLAY_BACKLIGHT_4 = 4,
  DISPLAY_BACKLIGHT_5 = 5,
  DISPLAY_BACKLIGHT_MEDIUM = 6,
  DISPLAY_BACKLIGHT_7 = 7,
  DISPLAY_BACKLIGHT_8 = 8,
  DISPLAY_BACKLIGHT_HIGH = 9,
  DISPLAY_BACKLIGHT_MAX = 10,
  DISPLAY_BACKLIGHT_DEFAULT = 10
} DISPLAY_BACKLIGHT;

// At start, after the settings are restored: reads the board revision, creates 'SBAK' with
// its default (a stored level wins), registers mailbox for its changes and applies the level
// (a stored level below 5 comes back as 5).
void H_BACKLIGHT_vSetup(MBOX mailbox);
// Writes the level's brightness; a level above 10 or a missing file does nothing.
void H_BACKLIGHT_vChangeIntensity(U32 level);
void H_BACKLIGHT_vEnableDisableBacklight(BOOLEAN bOn);
// Steps 'SBAK' by s32Amount, stopping at 0 and 10; FALSE when 'SBAK' is not valid, the amount
// is 0 or the level is already at that end. The display task applies the new level.
BOOLEAN H_BACKLIGHT_bChange(S32 s32Amount);
// Remember the valid 'SBAK' level / write the remembered level back.
void H_BACKLIGHT_vSave(void);
void H_BACKLIGHT_vRestore(void);
// The board revision needs no backlight adjustment on this board.
void H_BACKLIGHT_vProcessRevisionBits(int RevisionBits);
