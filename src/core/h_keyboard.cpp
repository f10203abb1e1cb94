#include "h_keyboard.h"

#include <atomic>

#include "dd_keyboard.h"

typedef struct {
  KEY_STATE state;
  CURSOR_POSITION cursor;  // meaningful for the cursor key
  CURSOR_MODE c_mode;
  BOOLEAN changed;         // an event waits to be fetched
  BOOLEAN repeat;
  BOOLEAN accelerate;
  S32 count_down;          // milliseconds to the next repeat
  U32 acceleration_count;  // the repeat count reported
  TICKS elapsed;           // time of the last repeat check
} H_KEY_STATE;

static const S32 FIRST_REPEAT_MS = 500;
static const S32 CURSOR_FIRST_REPEAT_MS = 200;
static const S32 CURSOR_FIRST_REPEAT_IN_MENU_MS = 400;
static const S32 REPEAT_MS = 125;
static const U32 NO_MENU_KEY_TYPE = 3;

enum { SLOT_POWER = 0, SLOT_FIRST_DIRECTION = 9, NUM_DIRECTIONS = 4 };

// Logical key of each of the first nine slots; the direction slots follow them.
static const HKEY_ID s_slotKey[SLOT_FIRST_DIRECTION] = {
    HKEY_POWER, HKEY_MENU, HKEY_EXIT, HKEY_VIEW, HKEY_ZOOM_IN, HKEY_ZOOM_OUT, HKEY_MARK, HKEY_GOTO, HKEY_INFO,
};

// Direction bits (north 1, south 2, west 4, east 8) to a position and the direction keys held.
static const struct {
  CURSOR_POSITION position;
  U8 keys;
} s_direction[11] = {
    {CURSOR_UP, 0},        {CURSOR_NORTH, 1},      {CURSOR_SOUTH, 1},      {CURSOR_ILLEGAL, 0},
    {CURSOR_WEST, 1},      {CURSOR_NORTH_WEST, 2}, {CURSOR_SOUTH_WEST, 2}, {CURSOR_ILLEGAL, 0},
    {CURSOR_EAST, 1},      {CURSOR_NORTH_EAST, 2}, {CURSOR_SOUTH_EAST, 2},
};

static BOOLEAN s_bState[DD_KEYBOARD_NUM_SLOTS];
static std::atomic<U32> s_keyType{NO_MENU_KEY_TYPE};
static H_KEY_STATE s_keyState[HKEY_NUM_KEYS];
static std::atomic<U32> s_keysTaken{0};

// The cursor's first repeat comes sooner than other keys', and later while a menu is open.
static void s_vInitRepeat(HKEY_ID hKey)
{
  H_KEY_STATE* k = &s_keyState[hKey];
  if (hKey == HKEY_CURSOR)
    k->count_down = s_keyType.load() == NO_MENU_KEY_TYPE ? CURSOR_FIRST_REPEAT_MS : CURSOR_FIRST_REPEAT_IN_MENU_MS;
  else
    k->count_down = FIRST_REPEAT_MS;
  k->acceleration_count = 1;
  k->elapsed = DD_KEYBOARD_u32Now();
}

static BOOLEAN s_bRepeatDue(H_KEY_STATE* k)
{
  if (!k->repeat || k->count_down == 0) return FALSE;
  TICKS now = DD_KEYBOARD_u32Now();
  k->count_down -= (S32)(now - k->elapsed);
  k->elapsed = now;
  if (k->count_down > 0) return FALSE;
  k->count_down += REPEAT_MS;
  k->changed = TRUE;
  if (k->accelerate) k->acceleration_count++;
  return TRUE;
}

static BOOLEAN s_bCheck(HKEY_ID hKey, BOOLEAN bKeyState)
{
  H_KEY_STATE* k = &s_keyState[hKey];
  if (!bKeyState) {
    if (k->state == KEY_UP) return FALSE;
    k->state = KEY_UP;
    k->changed = TRUE;
    s_keysTaken.fetch_add(1);
    return TRUE;
  }
  if (k->state == KEY_DOWN) return s_bRepeatDue(k);
  k->state = KEY_DOWN;
  k->changed = TRUE;
  s_keysTaken.fetch_add(1);
  if (k->repeat) s_vInitRepeat(hKey);
  return TRUE;
}

// A direction change alone marks the cursor key changed without making the poll's result TRUE.
static BOOLEAN s_bCheckCursor(void)
{
  U32 bits = 0;
  for (int i = 0; i < NUM_DIRECTIONS; i++)
    if (s_bState[SLOT_FIRST_DIRECTION + i]) bits |= 1u << i;
  H_KEY_STATE* k = &s_keyState[HKEY_CURSOR];
  CURSOR_POSITION position = CURSOR_ILLEGAL;
  if (bits < sizeof s_direction / sizeof s_direction[0] && !(k->c_mode == CURSOR_4 && s_direction[bits].keys == 2))
    position = s_direction[bits].position;
  if (position != k->cursor) {
    k->cursor = position;
    k->changed = TRUE;
  }
  return s_bCheck(HKEY_CURSOR, bits != 0);
}

void H_KEYBOARD_vInit(void)
{
  DD_KEYBOARD_vInit();
  for (H_KEY_STATE& k : s_keyState) {
    k.c_mode = NOT_CURSOR_KEY;
    k.cursor = CURSOR_UP;
    k.repeat = FALSE;
    k.accelerate = FALSE;
    k.elapsed = 0;
  }
  s_keyState[HKEY_CURSOR].c_mode = CURSOR_4;
  H_KEYBOARD_bProcessKeys();
  for (H_KEY_STATE& k : s_keyState) k.changed = FALSE;
  s_keysTaken.store(0);  // the keys' first states are no presses or releases
}

void H_KEYBOARD_vSetupKey(HKEY_ID key, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE cursor_mode)
{
  if ((U32)key >= HKEY_NUM_KEYS) return;
  H_KEY_STATE* k = &s_keyState[key];
  k->c_mode = cursor_mode;
  k->accelerate = bAccelerate;
  k->repeat = bRepeat;
  k->changed = FALSE;
  if (bRepeat) {
    s_vInitRepeat(key);
  } else {
    k->elapsed = 0;
    k->count_down = 0;
    k->acceleration_count = 0;
  }
}

BOOLEAN H_KEYBOARD_bProcessKeys(void)
{
  DD_KEYBOARD_vGetState(s_bState);
  BOOLEAN bAny = FALSE;
  for (int slot = 0; slot < SLOT_FIRST_DIRECTION; slot++)
    if (s_bCheck(s_slotKey[slot], s_bState[slot])) bAny = TRUE;
  if (s_bCheckCursor()) bAny = TRUE;
  return bAny;
}

U32 H_KEYBOARD_u32KeysTaken(void) { return s_keysTaken.load(); }

BOOLEAN H_KEYBOARD_bFetchKeyEvent(HKEY_ID* phKey, KEY_STATE* pState, U32* pu32RepeatCount, CURSOR_POSITION* pCursor)
{
  for (int key = 0; key < HKEY_NUM_KEYS; key++) {
    H_KEY_STATE* k = &s_keyState[key];
    if (!k->changed) continue;
    k->changed = FALSE;
    *phKey = (HKEY_ID)key;
    *pState = k->state;
    *pu32RepeatCount = k->acceleration_count;
    *pCursor = k->cursor;
    return TRUE;
  }
  return FALSE;
}

BOOLEAN H_KEYBOARD_bIsDown(HKEY_ID hKey)
{
  return (U32)hKey < HKEY_NUM_KEYS && s_keyState[hKey].state == KEY_DOWN ? TRUE : FALSE;
}

BOOLEAN H_KEYBOARD_bIsPowerPressed(void) { return DD_KEYBOARD_bIsHeld(SLOT_POWER); }

void H_KEYBOARD_vSetCursorKeyMode(HKEY_ID hKey) { s_keyType.store((U32)hKey); }
