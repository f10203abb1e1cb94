// The anchors' speed alarm: the shared speed-alarm machine, its mail and its question box.
#include "u_anchor_profiles.h"
#include "u_varek_speedalarm.h"

#include "g_truetype.h"
#include "t_info_seam.h"
#include "u_acc_seam.h"
#include "u_dialog.h"
#include "u_wstring.h"

// Two speed sources, local as number 0 and remote as number 1, share one alarm object, one mail
// table and one question box. Speeds go into the shared machine through s_alarm, which is given
// s_post as its way out; s_post leads to the public post function, and that sends through s_mail.
// The cancel callbacks listed in s_mail and the answer to the box come back to the same s_alarm.
// The last line hands the box's two entry points to the alarm task's seam while static objects are
// being set up.
#define TEXT27(s) U_WSTRING_TEXT27(s)

// Milliseconds: a cancelled local alarm passes 5 s, a retract 10 s.
enum { CANCEL_HOLD_MS = 5000, RETRACT_HOLD_MS = 10000 };

// The language number is the index into these tables, so it must stay within 0 to 26.
static const char* const Speed_Alarm_1[27] = TEXT27("360 Sonar Speed Alarm has been reached.");
static const char* const Remote_Speed_Alarm[27] = TEXT27("Remote Speed Alarm");
static const char* const Confirm[27] = TEXT27("Confirm:");
static const char* const Varek_Deployed_Warning_1[27] = TEXT27("Varek Deployed Warning:");
static const char* const Varek_Deployed_Warning_2[27] = TEXT27("Retract Varek?");
static const char* const Skarvo_Deployed_Warning_1[27] = TEXT27("Skarvo Deployed Warning:");
static const char* const Skarvo_Deployed_Warning_2[27] = TEXT27("Retract Skarvo?");
static const char* const No[27] = TEXT27("No");
static const char* const Yes[27] = TEXT27("Yes");

static const TONE_BURST s_SpeedAlarmTone = {1, 2, {{{3500.0f, 2500.0f, 1500.0f}, 400, 50}}, 0};
static const TONE_BURST s_SpeedAlarmReminderTone = {1, 1, {{{3500.0f, 2500.0f, 1500.0f}, 400, 1500}}, 0};

// The reverse of s_source: the machine counts sources as 0 and 1, the public post function takes
// the enum.
static void s_post(int nSource, SPEED_ALARM_STATE eState)
{
  U_VAREK_SPEEDALARM_vPostSpeedAlarmMessage(nSource == 0 ? VAREK_SPEED_SOURCE_LOCAL_SPEED : VAREK_SPEED_SOURCE_REMOTE_SPEED,
                                            eState);
}

static U_SPEED_ALARM s_alarm{s_post};
// Whatever value comes in, the result is 0 or 1, so it can index state[] and the pairs in s_mail.
static int s_source(VAREK_SPEED_SOURCE e) { return e == VAREK_SPEED_SOURCE_LOCAL_SPEED ? 0 : 1; }

// Each pair is in source order, local first. Swapping one pair alone would, for example, send the
// remote text with the local alarm's number.
static const U_SPEED_ALARM_MAIL s_mail = {{VAREK_SPEED_ALARM, VAREK_REMOTE_SPEED_ALARM},
                                          {Speed_Alarm_1, Remote_Speed_Alarm},
                                          &s_SpeedAlarmTone,
                                          &s_SpeedAlarmReminderTone,
                                          {U_VAREK_SPEEDALARM_vAlarmCancelledCallback,
                                           U_VAREK_SPEEDALARM_vRemoteAlarmCancelledCallback}};

// Nothing to do at run time: s_alarm and s_mail get their values from their initializers.
void U_VAREK_SPEEDALARM_vInitSpeedAlarms(void) {}

void U_VAREK_SPEEDALARM_vCompareNewSpeedAgainstAlarmSetPoint(VAREK_SPEED_SOURCE eSpeedSource, float fCurrentSpeed,
                                                             float fAlarmSetPoint)
{
  U_SPEED_ALARM_vCompare(&s_alarm, s_source(eSpeedSource), fCurrentSpeed, fAlarmSetPoint);
}

void U_VAREK_SPEEDALARM_vClearSpeedAlarm(VAREK_SPEED_SOURCE eSpeedSource) { U_SPEED_ALARM_vClear(&s_alarm, s_source(eSpeedSource)); }

void U_VAREK_SPEEDALARM_vPostSpeedAlarmMessage(VAREK_SPEED_SOURCE eSpeedSource, SPEED_ALARM_STATE AlarmState)
{
  U_SPEED_ALARM_vPostMail(&s_mail, s_source(eSpeedSource), AlarmState);
}

// The callbacks take no argument, so each source needs its own function with its number fixed
// inside. The remote one passes a hold of 0.
void U_VAREK_SPEEDALARM_vAlarmCancelledCallback(void) { U_SPEED_ALARM_vCancel(&s_alarm, 0, CANCEL_HOLD_MS); }
void U_VAREK_SPEEDALARM_vRemoteAlarmCancelledCallback(void) { U_SPEED_ALARM_vCancel(&s_alarm, 1, 0); }

// The key message is not read: the call itself counts as the "Yes", so the choice between the
// answers must be made before it.
BOOLEAN U_VAREK_SPEEDALARM_bHandleKeys(const MSG_KEY_CHANGE*)
{
  U_ACC_BT_CALL(pfnVarekSpeedAlarmRetract);
  U_SPEED_ALARM_vRetracted(&s_alarm, RETRACT_HOLD_MS);
  return FALSE;
}

void U_VAREK_SPEEDALARM_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER)
{
  const int nLang = nCurrentLanguage();
  const FONT_DEF* pFont = U_WSTRING_bIsUnicodeLanguage() ? arialuni_size17_font_def_ptr : myriad_pro_size17_font_def_ptr;
  // Asked once per drawing, so that both sentences name the same anchor. With false and language 3
  // the box shows Varek_Deployed_Warning_1[3] and Varek_Deployed_Warning_2[3].
  const bool bNewer = U_ANCHOR_PROFILES_bNewerFitted();
  U_DIALOG_vDraw2SentenceDialogWithConfirm(pBitmap, Confirm[nLang],
                                           (bNewer ? Skarvo_Deployed_Warning_1 : Varek_Deployed_Warning_1)[nLang],
                                           (bNewer ? Skarvo_Deployed_Warning_2 : Varek_Deployed_Warning_2)[nLang], pFont,
                                           No[nLang], Yes[nLang], JUSTIFICATION_CENTER, JUSTIFICATION_CENTER, TRUE, TRUE);
}

SPEED_ALARM_STATE U_VAREK_SPEEDALARM_eState(VAREK_SPEED_SOURCE eSpeedSource) { return s_alarm.state[s_source(eSpeedSource)].load(); }
void U_VAREK_SPEEDALARM_vSetClockForTest(U32 (*pfnNowMs)(void)) { s_alarm.pfnNowMs = pfnNowMs; }
// The hold-off time is cleared along with both states, or it would carry over into the next test.
// A clock set for a test stays in place.
void U_VAREK_SPEEDALARM_vResetForTest(void)
{
  s_alarm.state[0].store(SPEED_ALARM_CLEARED);
  s_alarm.state[1].store(SPEED_ALARM_CLEARED);
  s_alarm.u32NextAvailable.store(0);
}

// The alarm task reaches the box and its answer through the readouts' seam.
static const T_INFO_ANCHOR_ALARM_CALLS s_alarmCalls = {U_VAREK_SPEEDALARM_bHandleKeys, U_VAREK_SPEEDALARM_vRender};
[[maybe_unused]] static const bool s_bInstalled = (T_INFO_SEAM_vSetAnchorAlarm(&s_alarmCalls), true);
