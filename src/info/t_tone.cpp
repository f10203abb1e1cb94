// The tone task: plays tone patterns pulse by pulse on one service timer. SEMA_TIMER_TONE1 ends
// a pulse's tone, SEMA_TIMER_TONE2 starts the next pulse or the next play of the pattern.
#include "t_tone.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "h_database.h"
#include "h_memory.h"
#include "h_tone.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_alarm_int.h"
#include "t_info_seam.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_shutdown.h"
#include "u_wstring.h"

#define TEXT27(s) U_WSTRING_TEXT27(s)

enum { PITCH_HIGH = 1, PITCH_MEDIUM = 2, PITCH_LOW = 3 };

// ---- standard patterns ----

#define PULSE(h, n, l, on, off) {{h, n, l}, on, off}
#define NO_PULSE {{0, 0, 0}, 0, 0}

static const TONE_BURST toneTestBurst = {
    3, 2, {PULSE(2575, 1575, 875, 100, 0), PULSE(1650, 650, 250, 200, 100), PULSE(3500, 2500, 1500, 100, 0), NO_PULSE, NO_PULSE}, 1000};
static const TONE_BURST toneStartBurst = {1, 1, {PULSE(1500, 1000, 500, 50, 0), NO_PULSE, NO_PULSE, NO_PULSE, NO_PULSE}, 0};
static const TONE_BURST toneKeyClickGood = {1, 1, {PULSE(1390, 1010, 800, 70, 0), NO_PULSE, NO_PULSE, NO_PULSE, NO_PULSE}, 0};
static const TONE_BURST toneKeyClickBad = {
    2, 1, {PULSE(1390, 1010, 830, 70, 0), PULSE(1330, 990, 800, 110, 0), NO_PULSE, NO_PULSE, NO_PULSE}, 10};
static const TONE_BURST toneLargeFish = {
    1, 4, {PULSE(4200, 2090, 1390, 40, 20), PULSE(4100, 2020, 1330, 20, 20), PULSE(4100, 2020, 1330, 20, 20),
           PULSE(4100, 2020, 1330, 20, 20), NO_PULSE}, 0};
static const TONE_BURST toneSmallFish = {
    1, 2, {PULSE(3670, 1390, 810, 40, 20), PULSE(3530, 1330, 680, 20, 20), NO_PULSE, NO_PULSE, NO_PULSE}, 0};
static const TONE_BURST toneGeneralAlert = {
    1, 3, {PULSE(4140, 2070, 1380, 150, 50), PULSE(4140, 2070, 1380, 200, 20), PULSE(4140, 2070, 1380, 150, 0),
           NO_PULSE, NO_PULSE}, 0};
static const TONE_BURST toneAlarmAlert = {
    1, 1, {PULSE(4140, 2070, 1380, 150, 50), PULSE(4140, 2070, 1380, 150, 50), PULSE(4140, 2070, 1380, 150, 50),
           PULSE(4140, 2070, 1380, 150, 50), PULSE(4140, 2070, 1380, 150, 50)}, 0};

// Indexed by TONE_SEQUENCE; 0 is the caller's own pattern.
static const TONE_BURST* const s_apStandardTones[NUM_STANDARD_TONES] = {
    nullptr,         &toneTestBurst, &toneStartBurst, &toneKeyClickGood, &toneKeyClickBad,
    &toneLargeFish,  &toneSmallFish, &toneSmallFish,  &toneGeneralAlert, &toneAlarmAlert};

// ---- menu texts ----

static const char* const s_txtAlarmTone[27] = TEXT27("Alarm Tone");
static const char* const s_txtToneModeName[27] = TEXT27("/Tone Mode");
static const char* const s_txtSoundControl[27] = TEXT27("Sound Control");
static const char* const s_txtHigh[27] = TEXT27("High");
static const char* const s_txtMedium[27] = TEXT27("Medium");
static const char* const s_txtLow[27] = TEXT27("Low");
static const char* const s_txtNoSounds[27] = TEXT27("No Sounds");
static const char* const s_txtAlarmsOnly[27] = TEXT27("Alarms Only");
static const char* const s_txtAllSounds[27] = TEXT27("All Sounds");
static const DB_TEXT_TABLE s_apPitchChoices[3] = {s_txtHigh, s_txtMedium, s_txtLow};
static const U32 s_au32PitchValues[3] = {PITCH_HIGH, PITCH_MEDIUM, PITCH_LOW};
static const DB_TEXT_TABLE s_apModeChoices[3] = {s_txtNoSounds, s_txtAlarmsOnly, s_txtAllSounds};
static const U32 s_au32ModeValues[3] = {TONE_MODE_SILENT, TONE_MODE_ALARMS_ONLY, TONE_MODE_ALL};

// ---- task state (tone task only) ----

static TIMER_INFO* s_pclkTimer1 = nullptr;
static const TONE_BURST* s_pCurrentBurst = nullptr;
static U32 s_u32PulseSequence = 0;
static U32 s_u32BurstSequence = 0;
static U32 s_eTonePitch = PITCH_MEDIUM;
static U32 s_eToneMode = TONE_MODE_ALL;
static BOOLEAN s_bKeyclickOn = TRUE;
static TICKS s_ticksArmed = 0;
static SEMA s_semaArmed = 0;

// ---- helpers ----

static const TONE_BURST* s_pStandard(TONE_SEQUENCE id)
{
  return (id >= TONE_TEST && id <= TONE_ALARM_ALERT) ? s_apStandardTones[id] : nullptr;
}

// A custom pattern may claim more pulses than it holds.
static U32 s_u32Pulses(const TONE_BURST* p)
{
  return p->u32NumPulses > TONE_MAX_PULSES ? (U32)TONE_MAX_PULSES : p->u32NumPulses;
}

static BOOLEAN s_bIceMode(void)
{
  BOOLEAN bIce = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(FCC("SICE"), &bIce, &bValid, nullptr) && bValid && bIce;
}

static U32 s_u32DefaultMode(void) { return s_bIceMode() ? TONE_MODE_ALARMS_ONLY : TONE_MODE_ALL; }

// An expiry already signalled must not end the pulse that starts next.
static void s_vStopTimer(void)
{
  static const SEMA aTimerSemas[] = {SEMA_TIMER_TONE1, SEMA_TIMER_TONE2, 0};
  if (s_pclkTimer1) L_TIMER_Stop(s_pclkTimer1);
  L_SEMA_SetPendingMultiple(aTimerSemas);
  s_ticksArmed = 0;
  s_semaArmed = 0;
}

static void s_vArm(TICKS ticks, SEMA sema)
{
  s_ticksArmed = ticks;
  s_semaArmed = sema;
  if (s_pclkTimer1) L_TIMER_Start(s_pclkTimer1, ticks, 0, sema);
}

static F32 s_fFrequency(const TONE_PULSE* pPulse)
{
  if (s_eTonePitch == PITCH_HIGH) return pPulse->sFreq.fHigh;
  if (s_eTonePitch == PITCH_LOW) return pPulse->sFreq.fLow;
  return pPulse->sFreq.fNormal;
}

// ---- the pulse machine ----

static void s_vPulseStart(void)
{
  s_vStopTimer();
  if (!s_pCurrentBurst) return;
  if (s_u32PulseSequence < s_u32Pulses(s_pCurrentBurst)) {
    const TONE_PULSE* pPulse = &s_pCurrentBurst->tone[s_u32PulseSequence];
    H_TONE_vStartTone(s_fFrequency(pPulse));
    T_INFO_SEAM_vUpdateToneState(FALSE);
    s_vArm(pPulse->ticksToneDuration, SEMA_TIMER_TONE1);
    return;
  }
  s_u32PulseSequence = 0;
  s_u32BurstSequence++;
  // A custom pattern with a repeat count below 1 plays once rather than without end.
  if ((S64)s_u32BurstSequence >= (S64)s_pCurrentBurst->s32RepeatCount)
    s_pCurrentBurst = nullptr;
  else
    s_vArm(s_pCurrentBurst->ticksSpaceBetweenBurstDuration, SEMA_TIMER_TONE2);
}

static void s_vPulseEnd(void)
{
  H_TONE_vStopTone();
  T_INFO_SEAM_vUpdateToneState(TRUE);
  s_vStopTimer();
  if (!s_pCurrentBurst) return;
  TICKS space = s_pCurrentBurst->tone[s_u32PulseSequence].ticksSpaceDuration;
  s_vArm(space ? space : 1, SEMA_TIMER_TONE2);
  s_u32PulseSequence++;
}

static void s_vPlay(const TONE_BURST* pBurst)
{
  s_pCurrentBurst = pBurst;
  s_u32PulseSequence = 0;
  s_u32BurstSequence = 0;
  s_vPulseStart();
}

static void s_vSilence(void)
{
  s_pCurrentBurst = nullptr;
  s_vStopTimer();
  H_TONE_vStopTone();
}

// ---- mail ----

static void s_vPlayRequest(const MSG_PLAY_TONE* pMsg)
{
  if (s_eToneMode == TONE_MODE_ALARMS_ONLY && !pMsg->bAlarmTone) return;
  const TONE_BURST* pBurst = s_pStandard(pMsg->StandardToneID);
  if (!pBurst) pBurst = pMsg->pCustomTone;
  if (!pBurst)
    s_vSilence();
  else if (s_eToneMode != TONE_MODE_SILENT)
    s_vPlay(pBurst);
}

static void s_vPitchChange(U32 u32Pitch)
{
  if (u32Pitch == 0 || u32Pitch > PITCH_LOW) {
    // The corrected value comes back as a change of its own.
    H_DATABASE_bUpdateValueU32(FCC("STON"), u32Pitch == 0 ? PITCH_HIGH : PITCH_LOW, P_NORMAL);
    return;
  }
  if (u32Pitch == s_eTonePitch) return;
  s_eTonePitch = u32Pitch;
  if (s_eToneMode != TONE_MODE_SILENT) s_vPlay(&toneTestBurst);
}

static void s_vNewData(const MESSAGE_NEW_DATA* pMsg)
{
  if (!pMsg->bValid) return;
  switch (pMsg->FourCharId) {
    case FCC("STMD"):
      s_eToneMode = pMsg->dbValue.u32Val;
      break;
    case FCC("SICE"):
      s_eToneMode = pMsg->dbValue.u32Val ? TONE_MODE_ALARMS_ONLY : TONE_MODE_ALL;
      H_DATABASE_bUpdateValueU32(FCC("STMD"), s_eToneMode, P_NORMAL);
      L_SEMA_Signal(SEMA_NVRAM_UPDATE);
      log_me("[%d]%s: ice mode change done", __LINE__, "T_TONE_vHandleNewData");
      break;
    case FCC("CKCK"):
      s_bKeyclickOn = pMsg->dbValue.u32Val ? TRUE : FALSE;
      break;
    case FCC("STON"):
      s_vPitchChange(pMsg->dbValue.u32Val);
      break;
    default:
      break;
  }
}

static void s_vWriteDefaults(U32 priority)
{
  H_DATABASE_bUpdateEverythingU32(FCC("STON"), PITCH_MEDIUM, priority, D_UNSIGNED32, s_txtAlarmTone, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("STMD"), s_u32DefaultMode(), priority, D_UNSIGNED32, s_txtToneModeName,
                                  DB_NEVER_STALE);
}

static void s_vMail(RTXCMSG* pMail)
{
  GENERIC_MESSAGE* pMsg = (GENERIC_MESSAGE*)pMail;
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      s_vSilence();
      break;
    case CMD_ID_NEW_DATA:
      s_vNewData((const MESSAGE_NEW_DATA*)pMsg);
      break;
    case CMD_ID_RESET_POS:
      s_vWriteDefaults(P_NORMAL);
      break;
    case CMD_ID_PLAY_TONE:
      s_vPlayRequest((const MSG_PLAY_TONE*)pMsg);
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(pMail);
}

// Clicks and fish tones never interrupt or queue behind another tone.
static void s_vClick(const TONE_BURST* pBurst)
{
  if (!s_pCurrentBurst && s_bKeyclickOn && s_eToneMode == TONE_MODE_ALL) s_vPlay(pBurst);
}

static void s_vFish(const TONE_BURST* pBurst)
{
  if (!s_pCurrentBurst && s_eToneMode != TONE_MODE_SILENT) s_vPlay(pBurst);
}

static void s_vRegisterMenus(void)
{
  U_MENU_bRegisterMainSelectorMenu(s_txtAlarmTone, T_ALARM_TEXT_Alarms, MENU_TONE_FREQUENCY, FCC("STON"), 3, s_apPitchChoices,
                                   s_au32PitchValues, M_BASIC);
  U_MENU_bRegisterMainSelectorMenu(s_txtSoundControl, Setup, MENU_TONE_MODE, FCC("STMD"), 3, s_apModeChoices,
                                   s_au32ModeValues, M_ADVANCED);
}

static void s_vReadSettings(void)
{
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(FCC("STON"), &u32, &bValid, nullptr)) s_eTonePitch = u32;
  H_DATABASE_bRegisterForDataWithConditions(FCC("STON"), M_TONE, TRUE, FALSE, FALSE);
  if (H_DATABASE_bFetchU32(FCC("STMD"), &u32, &bValid, nullptr) && bValid) {
    s_eToneMode = u32;
  } else {
    s_eToneMode = s_u32DefaultMode();
    H_DATABASE_bUpdateValueU32(FCC("STMD"), s_eToneMode, P_NORMAL);
  }
  H_DATABASE_bRegisterForDataWithConditions(FCC("STMD"), M_TONE, TRUE, FALSE, FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SICE"), M_TONE, TRUE, FALSE, FALSE);
  s_bKeyclickOn = TRUE;
  H_DATABASE_bUpdateValueBoolean(FCC("CKCK"), TRUE, P_NORMAL);
  H_DATABASE_bRegisterForDataWithConditions(FCC("CKCK"), M_TONE, TRUE, FALSE, FALSE);
}

// ---- public ----

U32 T_TONE_u32CalculateToneLength(TONE_SEQUENCE tone_sequence, const TONE_BURST* ptone_burst)
{
  const TONE_BURST* p = s_pStandard(tone_sequence);
  if (!p) p = ptone_burst;
  if (!p) return 0;
  U32 u32Burst = 0;
  for (U32 i = 0; i < s_u32Pulses(p); i++) u32Burst += p->tone[i].ticksToneDuration + p->tone[i].ticksSpaceDuration;
  return (U32)p->s32RepeatCount * (u32Burst + p->ticksSpaceBetweenBurstDuration);
}

void T_TONE_vSetup(void)
{
  H_TONE_vInit();
  if (H_DATABASE_bUpdateEverythingU32(FCC("TTON"), M_TONE, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the Tone Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
  s_vWriteDefaults(P_DEFAULT_SETTING);
  s_vReadSettings();
  s_vRegisterMenus();
  s_pCurrentBurst = nullptr;
  if (!s_pclkTimer1) s_pclkTimer1 = L_TIMER_Allocate();
  if (!s_pclkTimer1) {
    ERROR_error(__FILE__, __LINE__, "Unable to allocate a Tone Timer");
    U_RESET_vReset(FALSE, FALSE);
  }
  if (s_eToneMode == TONE_MODE_ALL) s_vPlay(&toneStartBurst);
}

void T_TONE_vHandleEvent(SEMA sema)
{
  switch (sema) {
    case SEMA_MBOX_TONE:
      for (RTXCMSG* pMail = L_MBOX_Receive(M_TONE); pMail; pMail = L_MBOX_Receive(M_TONE)) s_vMail(pMail);
      break;
    case SEMA_TIMER_TONE1:
      s_vPulseEnd();
      break;
    case SEMA_TIMER_TONE2:
      s_vPulseStart();
      break;
    case SEMA_KEYCLICK_GOOD:
      s_vClick(&toneKeyClickGood);
      break;
    case SEMA_KEYCLICK_BAD:
      s_vClick(&toneKeyClickBad);
      break;
    case SEMA_FISH_ALARM_LARGE:
      s_vFish(&toneLargeFish);
      break;
    case SEMA_FISH_ALARM_MEDIUM:
    case SEMA_FISH_ALARM_SMALL:
      s_vFish(&toneSmallFish);
      break;
    default:
      break;
  }
}

TICKS T_TONE_ticksArmed(SEMA* pSema)
{
  if (pSema) *pSema = s_semaArmed;
  return s_ticksArmed;
}

BOOLEAN T_TONE_bPlaying(void) { return s_pCurrentBurst != nullptr; }

void T_TONE_vMain(void)
{
  static const SEMA aWait[] = {SEMA_MBOX_TONE,     SEMA_TIMER_TONE1,      SEMA_TIMER_TONE2,
                               SEMA_KEYCLICK_GOOD, SEMA_KEYCLICK_BAD,     SEMA_FISH_ALARM_LARGE,
                               SEMA_FISH_ALARM_MEDIUM, SEMA_FISH_ALARM_SMALL, 0};
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_TONE_vSetup();
  for (;;) {
    SEMA sema = L_SEMA_WaitMultiple(aWait);
    if (sema < 0) continue;
    T_TONE_vHandleEvent(sema);
  }
}
