// Speed alarm of the 360 sweep transducer: state machine, alarm mail and the question box.
#include "s_speedalarm.h"

#include "g_truetype.h"
#include "l_mutex.h"
#include "u_dialog.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

enum { CANCEL_HOLD_MS = 5000, RETRACT_HOLD_MS = 10000 };

static const char* const Speed_Alarm_1[27] = TEXT27("360 Sonar Speed Alarm has been reached.");
static const char* const Speed_Alarm_2[27] = TEXT27("Retract Sweeping Sonar?");
static const char* const Remote_Speed_Alarm[27] = TEXT27("Remote Speed Alarm");
static const char* const Confirm[27] = TEXT27("Confirm:");
static const char* const No[27] = TEXT27("No");
static const char* const Yes[27] = TEXT27("Yes");

const TONE_BURST SpeedAlarmTone = {2, 2, {{{4140, 2070, 1380}, 100, 50}, {{3670, 1390, 810}, 100, 50}}, 200};
const TONE_BURST SpeedAlarmReminderTone = {2, 1, {{{4140, 2070, 1380}, 100, 50}, {{3670, 1390, 810}, 100, 50}}, 3000};

static void s_post(int nSource, SPEED_ALARM_STATE eState)
{
  vPostSpeedAlarmMessage(nSource == 0 ? SPEED_SOURCE_LOCAL_SPEED : SPEED_SOURCE_REMOTE_SPEED, eState);
}

static U_SPEED_ALARM s_alarm{s_post};

static int s_nSource(SPEED_SOURCE e) { return e == SPEED_SOURCE_LOCAL_SPEED ? 0 : 1; }
static void vAlarmCancelledCallback(void) { U_SPEED_ALARM_vCancel(&s_alarm, 0, CANCEL_HOLD_MS); }
static void vRemoteAlarmCancelledCallback(void) { U_SPEED_ALARM_vCancel(&s_alarm, 1, 0); }

void T_N_HISTORY_vRetractAction(void);

static const U_SPEED_ALARM_MAIL s_mail = {{SPEED_ALARM, REMOTE_SPEED_ALARM},
                                          {Speed_Alarm_1, Remote_Speed_Alarm},
                                          &SpeedAlarmTone,
                                          &SpeedAlarmReminderTone,
                                          {vAlarmCancelledCallback, vRemoteAlarmCancelledCallback}};

void vPostSpeedAlarmMessage(SPEED_SOURCE eSpeedSource, SPEED_ALARM_STATE AlarmState)
{
  U_SPEED_ALARM_vPostMail(&s_mail, s_nSource(eSpeedSource), AlarmState);
}

void S_SPEEDALARM_vInitSpeedAlarms(void) {}

void S_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(SPEED_SOURCE eSpeedSource, float fCurrentSpeed,
                                                       float fAlarmSetPoint)
{
  U_SPEED_ALARM_vCompare(&s_alarm, s_nSource(eSpeedSource), fCurrentSpeed, fAlarmSetPoint);
}

BOOLEAN S_SPEEDALARM_bHandleKeys(const MSG_KEY_CHANGE*)
{
  T_N_HISTORY_vRetractAction();
  U_SPEED_ALARM_vRetracted(&s_alarm, RETRACT_HOLD_MS);
  return FALSE;
}

void S_SPEEDALARM_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  int nLang = nCurrentLanguage();
  const FONT_DEF* pFont = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  L_MUTEX_LockWait(RES_HISTORY);
  U_DIALOG_vDraw2SentenceDialogWithConfirm(pBitmap, Confirm[nLang], Speed_Alarm_1[nLang], Speed_Alarm_2[nLang], pFont,
                                           No[nLang], Yes[nLang], JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE,
                                           TRUE);
  L_MUTEX_Unlock(RES_HISTORY);
}

SPEED_ALARM_STATE S_SPEEDALARM_eState(SPEED_SOURCE eSpeedSource) { return s_alarm.state[s_nSource(eSpeedSource)].load(); }

void S_SPEEDALARM_vSetClockForTest(U32 (*pfnNowMs)(void)) { s_alarm.pfnNowMs = pfnNowMs; }
