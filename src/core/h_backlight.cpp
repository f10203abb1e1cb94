// Backlight levels, the settings item 'SBAK' and the board's backlight files.
#include "h_backlight.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "h_database.h"
#include "hp_devices.h"
#include "l_utils.h"
#include "u_wstring.h"

#define BRIGHTNESS_DIGITAL "/sys/class/backlight/pwm-backlight/brightness"
#define BACKLIGHT_PWM_RUN "/sys/class/pwm/ehrpwm.2:0/run"
#define REVISION_BITS "/sys/module/board_am335x_sabrell/parameters/system_id"

// Both columns hold equal values in the table, and only digital is ever written to the board.
typedef struct {
  int analog;
  int digital;
} BACKLIGHT_LEVELS;

// Brightness written for each level; level 0 is still lit.
static const BACKLIGHT_LEVELS s_nBacklightLevels[DISPLAY_BACKLIGHT_MAX + 1] = {
    {1, 1}, {2, 2}, {4, 4}, {10, 10}, {25, 25}, {50, 50}, {75, 75}, {113, 113}, {150, 150}, {200, 200}, {250, 250}};

static const U32 ICE_DEFAULT_LEVEL = DISPLAY_BACKLIGHT_7;
static const U32 LOWEST_RESTORED_LEVEL = DISPLAY_BACKLIGHT_5;

static const ARRAY_OF_STRING_PTRS Light = U_WSTRING_TEXT27("Light");

static int s_nRevisionBits = 0;
// A restore before any save brings the default level back, never a dark screen.
static DISPLAY_BACKLIGHT s_BacklightLevelSaved = DISPLAY_BACKLIGHT_DEFAULT;

// FALSE for a missing or stale item. A stale one still fills pLevel, so callers use it only after
// TRUE.
static BOOLEAN s_bFetchLevel(U32* pLevel) {
  BOOLEAN bValid = FALSE;
  return (H_DATABASE_bFetchU32(FCC("SBAK"), pLevel, &bValid, NULL) && bValid) ? TRUE : FALSE;
}

// A missing 'SICE' counts as off.
static BOOLEAN s_bIceMode(void) {
  BOOLEAN bIce = FALSE;
  return (H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, NULL, NULL) && bIce) ? TRUE : FALSE;
}

static int s_nReadRevisionBits(void) {
  char text[5] = {0};
  // At most 4 characters are read, which leaves the fifth byte for the terminator atoi needs.
  int n = HP_DEV_nReadValueFile(REVISION_BITS, text, 4);
  if (n <= 0) return 0;
  text[n] = 0;
  return atoi(text);
}

void H_BACKLIGHT_vChangeIntensity(U32 level) {
  // Guards the table index. Level 7, for example, writes "113".
  if (level > DISPLAY_BACKLIGHT_MAX) return;
  char text[8];
  int n = snprintf(text, sizeof text, "%d", s_nBacklightLevels[level].digital);
  HP_DEV_bWriteValueFile(BRIGHTNESS_DIGITAL, text, (size_t)n);
}

void H_BACKLIGHT_vEnableDisableBacklight(BOOLEAN bOn) {
  HP_DEV_bWriteValueFile(BACKLIGHT_PWM_RUN, bOn ? "1" : "0", 1);
}

// Applies the level found in 'SBAK' at start.
static void s_vApplyStoredLevel(U32 u32Default) {
  U32 level = 0;
  if (!s_bFetchLevel(&level)) {
    H_BACKLIGHT_vChangeIntensity(u32Default);
    return;
  }
  // A stored 3 becomes 5, so brightness 50 is written and 5 goes back into 'SBAK'.
  if (level < LOWEST_RESTORED_LEVEL) level = LOWEST_RESTORED_LEVEL;  // never start too dim to read
  if (level <= DISPLAY_BACKLIGHT_MAX) H_BACKLIGHT_vChangeIntensity(level);
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), level, P_NORMAL);
}

void H_BACKLIGHT_vSetup(MBOX mailbox) {
  s_nRevisionBits = s_nReadRevisionBits();
  log_me("[%d]%s: board revision bits %d", __LINE__, __func__, s_nRevisionBits);
  H_BACKLIGHT_vProcessRevisionBits(s_nRevisionBits);

  // Matters only when no level was stored: 7 (brightness 113) with 'SICE' set, otherwise 10
  // (brightness 250).
  U32 u32Default = s_bIceMode() ? ICE_DEFAULT_LEVEL : (U32)DISPLAY_BACKLIGHT_DEFAULT;
  // weak source: a level restored from the settings files wins
  H_DATABASE_bUpdateEverythingU32(FCC("SBAK"), u32Default, P_DEFAULT_SETTING, D_UNKNOWN, Light, DB_NEVER_STALE);
  // Registered for changes only, and after the default is written, so creating the item sends this
  // mailbox no mail. Raising a low stored level in the next call does count as a change.
  H_DATABASE_bRegisterForDataWithConditions(FCC("SBAK"), mailbox, TRUE, FALSE, FALSE);
  s_vApplyStoredLevel(u32Default);
}

BOOLEAN H_BACKLIGHT_bChange(S32 s32Amount) {
  U32 level = 0;
  if (!s_bFetchLevel(&level) || s32Amount == 0) return FALSE;
  // The sum is taken in 64 bits, so it can neither wrap below zero nor overflow before it is
  // limited. From level 8, a step of 5 gives 13 and is stored as 10; from level 2, a step of -3
  // gives -1 and is stored as 0.
  S64 next = (S64)level + s32Amount;
  if (s32Amount < 0) {
    if (level == 0) return FALSE;
    if (next < 0) next = 0;
  } else {
    if (level >= DISPLAY_BACKLIGHT_MAX) return FALSE;
    if (next > DISPLAY_BACKLIGHT_MAX) next = DISPLAY_BACKLIGHT_MAX;
  }
  H_DATABASE_bUpdateValueU32(FCC("SBAK"), (U32)next, P_NORMAL);
  return TRUE;
}

// When 'SBAK' is not valid, the level remembered earlier stays.
void H_BACKLIGHT_vSave(void) {
  U32 level = 0;
  if (s_bFetchLevel(&level)) s_BacklightLevelSaved = (DISPLAY_BACKLIGHT)level;
}

// Writes the item, not the brightness file. The mailbox registered at setup hears of it only if
// the level differs from the current one.
void H_BACKLIGHT_vRestore(void) { H_DATABASE_bUpdateValueU32(FCC("SBAK"), (U32)s_BacklightLevelSaved, P_NORMAL); }

void H_BACKLIGHT_vProcessRevisionBits(int) {}
