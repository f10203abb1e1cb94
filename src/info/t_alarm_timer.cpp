// The count-down timer of the alarm task: its setup dialog and keys, start and stop from the
// menu, the once-a-second check the info task makes, and the expiry raised as TIMER_ALARM.
// Keys arrive in the alarm task, the check in the info task and the menu actions in the menu
// task, so every read and change of the timer state is made under one lock.
#include <stdio.h>

#include <mutex>

#include "g_box.h"
#include "g_color.h"
#include "g_fonts.h"
#include "g_icon.h"
#include "g_line.h"
#include "g_truetype.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_tick.h"
#include "l_sema.h"
#include "t_alarm.h"
#include "t_alarm_int.h"
#include "t_info.h"
#include "t_menu.h"
#include "u_dialog.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

enum { ROW_HOURS = 0, ROW_MINUTES = 1, ROW_SECONDS = 2, ROW_START = 3, ROW_SAVE = 4 };
enum { MAX_DURATION = 23 * 3600 + 59 * 60 + 59, CONFIRM_SECONDS = 30 };
enum { COLOR_FRAME = 67, COLOR_FILL = 129, COLOR_TITLE = 64, COLOR_TEXT = 68 };

static const char* const s_txtTimerSetup[27] = TEXT27("Timer Setup");
static const char* const s_txtStartTimer[27] = TEXT27("Start Timer");
static const char* const s_txtStopTimer[27] = TEXT27("Stop Timer");
static const char* const s_txtConfirm[27] = TEXT27("Confirm:");
static const char* const s_txtTimerAlarm[27] = TEXT27("Timer Alarm");
static const char* const s_txtClear[27] = TEXT27("Clear");
static const char* const s_txtRepeat[27] = TEXT27("Repeat");
static const char* const s_txtSaveChanges[27] = TEXT27("Save Changes?");
static const char* const s_txtNo[27] = TEXT27("No");
static const char* const s_txtYes[27] = TEXT27("Yes");
static const char* const s_txtRows[5][27] = {TEXT27("hr"), TEXT27("min"), TEXT27("sec"), TEXT27("Start"), TEXT27("Save")};

// ---- timer state (s_mtx) ----

static std::recursive_mutex s_mtx;
static U32 s_u32TimerValue = 0;
static U32 s_u32TimerValueHours = 0, s_u32TimerValueMinutes = 0, s_u32TimerValueSeconds = 0;
static U32 s_u32TimerValueOld = 0;
static U32 s_u32StartTimer = 0;
static U32 s_u32ExceedTimer = 0;
static BOOLEAN s_bTimerLaunched = FALSE;
static BOOLEAN s_bTimerDisplayed = FALSE;
static BOOLEAN s_bTimerToConfirm = FALSE;
static BOOLEAN s_bExitWarning = FALSE;
static U32 s_u8TimerHighlightItem = ROW_HOURS;
static CURSOR_POSITION s_cpCursorPosition = CURSOR_ILLEGAL;
static BOOLEAN s_bCursorPressed = FALSE;
static U8 s_u8ConfirmTimer = 0;
static U8 s_u8Steps = 0;
static U32 (*s_pfnNowMs)(void) = nullptr;

// ---- helpers ----

static U32 s_u32Now(void) { return s_pfnNowMs ? s_pfnNowMs() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }
static void s_vClick(BOOLEAN bGood) { L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

static void s_vSplit(U32 u32Value)
{
  if (u32Value > MAX_DURATION) u32Value = MAX_DURATION;  // a damaged stored value
  s_u32TimerValue = u32Value;
  s_u32TimerValueHours = u32Value / 3600;
  s_u32TimerValueMinutes = (u32Value / 60) % 60;
  s_u32TimerValueSeconds = u32Value % 60;
}

static void s_vRecompute(void)
{
  s_u32TimerValue = s_u32TimerValueHours * 3600 + s_u32TimerValueMinutes * 60 + s_u32TimerValueSeconds;
}

static void s_vWriteItaw(S32 s32Seconds) { H_DATABASE_bUpdateValueS32(FCC("ITAW"), s32Seconds, P_NORMAL); }
static void s_vWriteStaw(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("STAW"), s_u32TimerValue, P_NORMAL, D_TIME, nullptr, DB_NEVER_STALE);
}

static void s_vMenuStop(BOOLEAN bShowStop)
{
  U_MENU_bUnregisterMainMenuItem(bShowStop ? s_txtStartTimer : s_txtStopTimer, T_ALARM_TEXT_Alarms);
  U_MENU_bRegisterMainActionMenu(bShowStop ? s_txtStopTimer : s_txtStartTimer, T_ALARM_TEXT_Alarms,
                                 MENU_ALARM_TIMER_START, bShowStop ? T_ALARM_vClearTimer : T_ALARM_vStartTimer, FALSE,
                                 M_BASIC);
}

static void s_vAlarmMail(BOOLEAN bRaise)
{
  U32 u32Mbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TALR"), &u32Mbox, nullptr, nullptr)) return;
  GENERIC_MESSAGE* pMsg;
  if (bRaise) {
    ALARM_SET_MESSAGE* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    p->header.Cmd = CMD_ID_SET_ALARM;
    p->Priority = TIMER_ALARM;
    p->InitialToneID = TONE_ALARM_ALERT;
    p->ReminderToneID = TONE_ALARM_ALERT;
    pMsg = &p->header;
  } else {
    ALARM_CLEAR_MESSAGE* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
    p->header.Cmd = CMD_ID_CLEAR_ALARM;
    p->Priority = TIMER_ALARM;
    pMsg = &p->header;
  }
  if (L_MBOX_Send((MBOX)u32Mbox, &pMsg->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
}

static void s_vCloseWarning(void)
{
  U_VIEW_bUnRegisterLayer(ALARM_TIMER_WARNING_LAYER);
  U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_KEYS_ALL_BUT_POWER);
}

static void s_vCloseDialog(void)
{
  U_VIEW_bUnRegisterLayer(ALARM_TIMER_LAYER);
  U_KEYBOARD_bUnregisterKeys(M_ALARM, ALARM_KEYS_ALL_BUT_POWER);
  s_bTimerDisplayed = FALSE;
}

static void s_vLaunch(void)
{
  if (s_u32TimerValue == 0) return s_vClick(FALSE);
  s_vClick(TRUE);
  s_u32StartTimer = s_u32Now();
  s_u32ExceedTimer = s_u32StartTimer + s_u32TimerValue * 1000;
  s_vMenuStop(TRUE);
  s_bTimerLaunched = TRUE;
}

static void s_vStop(BOOLEAN bClick, U32 u32Duration)
{
  if (bClick) s_vClick(TRUE);
  s_vWriteItaw((S32)u32Duration);
  s_vCloseWarning();
  s_vMenuStop(FALSE);
  if (s_bTimerToConfirm) s_vAlarmMail(FALSE);
  s_bTimerToConfirm = FALSE;
  s_bTimerLaunched = FALSE;
}

// One step of the selected field; FALSE at its limit.
static BOOLEAN s_bStep(BOOLEAN bUp)
{
  U32* apField[3] = {&s_u32TimerValueHours, &s_u32TimerValueMinutes, &s_u32TimerValueSeconds};
  static const U32 au32Max[3] = {23, 59, 59};
  U32 row = s_u8TimerHighlightItem;
  if (row > ROW_SECONDS) return FALSE;
  if (bUp ? *apField[row] >= au32Max[row] : *apField[row] == 0) return FALSE;
  *apField[row] += bUp ? 1 : (U32)-1;
  s_vRecompute();
  return TRUE;
}

static void s_vSave(void)
{
  s_vWriteItaw((S32)s_u32TimerValue);
  s_vWriteStaw();
  s_bExitWarning = FALSE;
  s_vCloseDialog();
  s_vClick(TRUE);
}

// ---- keys ----

static void s_vExit(void)
{
  if (s_bTimerToConfirm) return;
  if (s_bExitWarning) return s_vClick(FALSE);
  s_vClick(TRUE);
  if (s_u32TimerValue == s_u32TimerValueOld)
    s_vCloseDialog();
  else
    s_bExitWarning = TRUE;
}

static void s_vVertical(BOOLEAN bUp)
{
  if (s_bTimerToConfirm || s_bExitWarning) return s_vClick(FALSE);
  if (bUp ? s_u8TimerHighlightItem == ROW_HOURS : s_u8TimerHighlightItem == ROW_SAVE) return s_vClick(FALSE);
  s_u8TimerHighlightItem += bUp ? (U32)-1 : 1;
  s_vClick(TRUE);
}

static void s_vRight(void)
{
  if (s_bTimerToConfirm) {  // "Repeat"
    s_vCloseWarning();
    s_vAlarmMail(FALSE);
    s_vLaunch();
    s_bTimerToConfirm = FALSE;
  } else if (s_bExitWarning || s_u8TimerHighlightItem == ROW_SAVE) {
    s_vSave();
  } else if (s_u8TimerHighlightItem == ROW_START) {
    if (s_u32TimerValue == 0) return s_vClick(FALSE);
    s_vCloseDialog();
    s_vLaunch();
    s_vWriteStaw();
  } else {
    s_vClick(s_bStep(TRUE));
  }
}

static void s_vLeft(void)
{
  if (s_bTimerToConfirm) {  // "Clear"
    s_vStop(TRUE, s_u32TimerValue);
  } else if (s_bExitWarning) {  // "No"
    s_vSplit(s_u32TimerValueOld);
    s_bExitWarning = FALSE;
    s_vCloseDialog();
    s_vClick(TRUE);
  } else {
    s_vClick(s_bStep(FALSE));
  }
}

static void s_vCursor(const MSG_KEY_CHANGE* pMsg)
{
  if (pMsg->state == KEY_UP || pMsg->cursor == CURSOR_UP) {
    s_bCursorPressed = FALSE;
    s_cpCursorPosition = CURSOR_ILLEGAL;
    return;
  }
  s_bCursorPressed = TRUE;
  s_cpCursorPosition = pMsg->cursor;
  switch (pMsg->cursor) {
    case CURSOR_NORTH: return s_vVertical(TRUE);
    case CURSOR_SOUTH: return s_vVertical(FALSE);
    case CURSOR_EAST: return s_vRight();
    case CURSOR_WEST: return s_vLeft();
    default:
      s_cpCursorPosition = CURSOR_ILLEGAL;
      return s_vClick(FALSE);
  }
}

void T_ALARM_TIMER_vHandleKey(const MSG_KEY_CHANGE* pMsg)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  if (pMsg->key == KEY_BIT_CURSOR) return s_vCursor(pMsg);
  if (pMsg->state == KEY_UP) return;
  s_bCursorPressed = TRUE;
  if (pMsg->key == KEY_BIT_EXIT) return s_vExit();
  s_vClick(FALSE);
}

// ---- task side ----

const char* const (&T_ALARM_TEXT_Alarms)[27] = Alarms;

void T_ALARM_TIMER_vStart(void)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  U_MENU_bRegisterMainActionMenu(s_txtTimerSetup, T_ALARM_TEXT_Alarms, MENU_ALARM_TIMER_SETUP, T_ALARM_vInitTimer, FALSE,
                                 M_BASIC);
  U_MENU_bRegisterMainActionMenu(s_txtStartTimer, T_ALARM_TEXT_Alarms, MENU_ALARM_TIMER_START, T_ALARM_vStartTimer,
                                 FALSE, M_BASIC);
  U32 u32Value = 0;
  s_vSplit(H_DATABASE_bFetchU32(FCC("STAW"), &u32Value, nullptr, nullptr) ? u32Value : 0);
}

BOOLEAN T_ALARM_TIMER_bDialogUp(void)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  return s_bTimerDisplayed;
}

BOOLEAN T_ALARM_TIMER_bConfirmUp(void)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  return s_bTimerToConfirm;
}

void T_ALARM_TIMER_vFactoryReset(void)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  U32 u32Before = s_u32TimerValue;
  H_DATABASE_bUpdateEverythingU32(FCC("STAW"), 0, P_NORMAL, D_TIME, nullptr, DB_NEVER_STALE);
  s_vStop(FALSE, u32Before);
  s_vSplit(0);
  s_u32TimerValueOld = s_u32StartTimer = s_u32ExceedTimer = 0;
}

// ---- public ----

void T_ALARM_vStartTimer(void)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  s_vLaunch();
}

void T_ALARM_vClearTimer(void)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  s_vStop(TRUE, s_u32TimerValue);
}

void T_ALARM_vInitTimer(void)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  U_MENU_vClearMenus();
  s_u8TimerHighlightItem = ROW_HOURS;
  s_bTimerDisplayed = TRUE;
  s_u32TimerValueOld = s_u32TimerValue;
  U_VIEW_bRegisterLayer(T_ALARM_vDrawTimer, ALARM_TIMER_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                        nullptr);
  s_vClick(TRUE);
  U_KEYBOARD_bRegisterKeys(M_ALARM, ALARM_TIMER_DIALOG_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
  U_KEYBOARD_bRegisterKeys(M_ALARM, KEY_BIT_CURSOR, KEY_CHANGE, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
}

void T_ALARM_vCheckTimer(void)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  U32 u32Now = s_u32Now();
  if (s_bTimerLaunched) {
    if (u32Now - s_u32StartTimer > s_u32TimerValue * 1000) {
      s_bTimerLaunched = FALSE;
      s_u8ConfirmTimer = 0;
      U_VIEW_bRegisterLayer(T_ALARM_vDrawTimerWarning, ALARM_TIMER_WARNING_LAYER, (LAYER_ID)USED_BY_ALL, 0, 0, TRUE,
                            nullptr, nullptr, nullptr);
      U_KEYBOARD_bRegisterKeys(M_ALARM, ALARM_KEYS_ALL_BUT_POWER, KEY_DOWN, FALSE, FALSE, CURSOR_8, REGISTER_ALARM);
      s_bTimerToConfirm = TRUE;
      s_vAlarmMail(TRUE);
    } else {
      s_vWriteItaw((S32)((s_u32ExceedTimer - u32Now) / 1000));
    }
  } else if (s_bTimerToConfirm) {
    if (s_u8ConfirmTimer < CONFIRM_SECONDS) {
      s_u8ConfirmTimer++;
      return;
    }
    s_vStop(FALSE, s_u32TimerValue);
    s_u8ConfirmTimer = 0;
  }
}

void T_ALARM_vSetTimerClockForTest(U32 (*pfnNowMs)(void))
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  s_pfnNowMs = pfnNowMs;
}

void T_ALARM_vTimerState(ALARM_TIMER_STATE* p)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  p->u32Duration = s_u32TimerValue;
  p->u32Hours = s_u32TimerValueHours;
  p->u32Minutes = s_u32TimerValueMinutes;
  p->u32Seconds = s_u32TimerValueSeconds;
  p->bLaunched = s_bTimerLaunched;
  p->bDisplayed = s_bTimerDisplayed;
  p->bToConfirm = s_bTimerToConfirm;
  p->bExitWarning = s_bExitWarning;
  p->u32Row = s_u8TimerHighlightItem;
}

// ---- drawing ----

static const FONT_DEF* s_pFont(BOOLEAN bBold)
{
  if (U_WSTRING_bIsUnicodeLanguage()) return arialuni_size17_font_def_ptr;
  return bBold ? myriad_pro_bold_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
}

// Held right or left on a value row keeps stepping, faster the longer it is held.
static void s_vAccelerate(void)
{
  BOOLEAN bHeld = s_bCursorPressed && (s_cpCursorPosition == CURSOR_EAST || s_cpCursorPosition == CURSOR_WEST) &&
                  s_u8TimerHighlightItem <= ROW_SECONDS;
  if (!bHeld) {
    s_u8Steps = 0;
    return;
  }
  s_u8Steps++;
  if (s_u8Steps <= 3) return;
  for (U32 n = s_u8Steps / 5 + 1; n > 0; n--) s_bStep(s_cpCursorPosition == CURSOR_EAST);
}

static void s_vText(BITMAP* pBitmap, S32 x, S32 y, const FONT_DEF* pFont, const char* pText)
{
  POINT pt = {(PIXEL)x, (PIXEL)y};
  G_STRING_vPut(pBitmap, gCOLOR_pcolColorTable[COLOR_TEXT], &pt, pFont, pText);
}

static void s_vRow(BITMAP* pBitmap, S32 x0, U32 row, int nLang)
{
  static const S32 as32RowBottom[5] = {386, 332, 278, 224, 170};
  S32 y = as32RowBottom[row];
  BOOLEAN bSelected = row == s_u8TimerHighlightItem;
  if (bSelected && row <= ROW_START) {
    for (U32 i = 0; i < 3; i++) {
      POINT pt = {(PIXEL)(x0 + 1 + i), (PIXEL)(y + i)};
      G_BOX_vDraw(pBitmap, gCOLOR_pcolColorTable[COLOR_FRAME], &pt, 408 - 2 * i, 54 - 2 * i);
    }
  }
  s_vText(pBitmap, x0 + 12, y + 18, s_pFont(FALSE), s_txtRows[row][nLang]);
  if (row > ROW_SECONDS) {
    if (bSelected && row == ROW_START) {
      POINT pt = {(PIXEL)(x0 + 370), (PIXEL)(y + 15)};
      G_ICON_vPut(pBitmap, &Ornax_Action_Right_icon, &pt);
    }
    return;
  }
  static const U32 au32Max[3] = {23, 59, 59};
  U32 u32Value = row == ROW_HOURS ? s_u32TimerValueHours : row == ROW_MINUTES ? s_u32TimerValueMinutes : s_u32TimerValueSeconds;
  char acValue[8];
  snprintf(acValue, sizeof acValue, "%02u", (unsigned)u32Value);
  const FONT_DEF* pBold = s_pFont(TRUE);
  S32 w = (S32)G_STRING_u32GetWidth(pBold, acValue);
  if (!bSelected) return s_vText(pBitmap, x0 + 396 - w, y + 18, pBold, acValue);
  S32 xMid = x0 + 340;
  POINT ptLeft = {(PIXEL)(xMid - 50), (PIXEL)(y + 15)}, ptRight = {(PIXEL)(xMid + 30), (PIXEL)(y + 15)};
  if (u32Value > 0) G_ICON_vPut(pBitmap, &Ornax_Action_Left_icon, &ptLeft);
  if (u32Value < au32Max[row]) G_ICON_vPut(pBitmap, &Ornax_Action_Right_icon, &ptRight);
  s_vText(pBitmap, xMid - w / 2, y + 18, pBold, acValue);
}

void T_ALARM_vDrawTimer(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  std::lock_guard<std::recursive_mutex> lock(s_mtx);
  s_vAccelerate();
  int nLang = nCurrentLanguage();
  S32 xo = (S32)T_INFO_u32XOrigin();
  S32 x0 = xo + (390 - xo) / 2;
  T_MENU_vDrawMaskBackground(pBitmap);
  POINT pt = {(PIXEL)x0, 170};
  G_BOX_vDraw(pBitmap, gCOLOR_pcolColorTable[COLOR_FRAME], &pt, 410, 310);
  pt = {(PIXEL)(x0 + 1), 171};
  G_BOX_vDrawFilled(pBitmap, gCOLOR_pcolColorTable[COLOR_FILL], &pt, 408, 308);
  pt = {(PIXEL)(x0 + 1), 440};
  G_BOX_vDrawFilled(pBitmap, gCOLOR_pcolColorTable[COLOR_TITLE], &pt, 408, 38);
  const char* pTitle = s_txtTimerSetup[nLang];
  s_vText(pBitmap, x0 + 1 + (408 - (S32)G_STRING_u32GetWidth(s_pFont(TRUE), pTitle)) / 2, 452, s_pFont(TRUE), pTitle);
  static const S32 as32Lines[4] = {386, 332, 278, 224};
  for (S32 y : as32Lines) {
    POINT a = {(PIXEL)(x0 + 1), (PIXEL)y}, b = {(PIXEL)(x0 + 408), (PIXEL)y};
    G_LINE_vDraw(pBitmap, gCOLOR_pcolColorTable[COLOR_FRAME], &a, &b);
  }
  for (U32 row = ROW_HOURS; row <= ROW_SAVE; row++) s_vRow(pBitmap, x0, row, nLang);
  if (s_bExitWarning)
    U_DIALOG_vDrawDialogWithConfirm(pBitmap, s_txtConfirm[nLang], s_txtSaveChanges[nLang], s_pFont(FALSE),
                                    s_txtNo[nLang], s_txtYes[nLang], JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE,
                                    TRUE, FALSE, 0);
}

void T_ALARM_vDrawTimerWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  int nLang = nCurrentLanguage();
  const FONT_DEF* pFont = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  U_DIALOG_vDrawDialogWithConfirm(pBitmap, s_txtConfirm[nLang], s_txtTimerAlarm[nLang], pFont, s_txtClear[nLang],
                                  s_txtRepeat[nLang], JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE, FALSE, 0);
}
