// Navigation alarms and notes (see the header).
#include "t_nav_alarm.h"

#include <stdio.h>
#include <string.h>

#include <atomic>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "gp_navig.h"
#include "t_nmea_ais.h"
#include "u_alarm.h"

#define T27(name, s) static const ARRAY_OF_STRING_PTRS name = U_WSTRING_TEXT27(s)
T27(Off_Course_Alarm, "Off Course Alarm");
T27(Corvio_OffCourse_Alarm, "Corvio Off Course Alarm");
T27(Past_Waypoint, "Past Waypoint");
T27(Arrival_Alarm, "Arrival Alarm");
T27(Corvio_Arrival_Alarm, "Nearing Corvio End");
T27(Drift_Alarm, "Drift Alarm");
T27(Ais_Alarm, "AIS Alarm for");

enum { NOTE_BYTES = 255, NOTE_TIMEOUT = 5, ALARM_TICKS = 5, WORK_BYTES = 2048 };

static const TONE_FREQUENCY TONE_PITCHES = {3600, 2600, 1600};
const TONE_BURST OffCourseTone = {2, 1, {{TONE_PITCHES, 150, 50}, {TONE_PITCHES, 400, 150}}, 0};
const TONE_BURST OffCourseReminderTone = {2, 1, {{TONE_PITCHES, 400, 150}, {TONE_PITCHES, 400, 1500}}, 0};

// ---- State: flags written by the navigation task and by the alarm task's callbacks ----
static std::atomic<BOOLEAN> s_bOffCourseAlarmActive, s_bOffCourseAlarmCleared, s_bDriftAlarmActive, s_bDriftAlarmCleared;
static std::atomic<BOOLEAN> s_bPastWaypointAlarmActive, s_bArrivalAlarmActive, s_bArrivalFunctionCalled;
static std::atomic<NAV_ARRIVAL_FN> s_pArrivalFunction;
static std::atomic<U32> s_nArrivalExpires;
static std::atomic<BOOLEAN> s_bKxOffCourseAlarmActive, s_bKxOffCourseAlarmCleared, s_bPreArrivalAlarmActive,
    s_bPreArrivalAlarmCleared;
static std::atomic<U32> s_nKXOffCourseExpires, s_nKXArrivalExpires;
static std::atomic<BOOLEAN> s_bUIErrorActive;
static std::atomic<S32> s_nUINoteCount, s_nUINoteCountdown;
static std::atomic<U32> s_nTick;
static char s_sResult[NOTE_BYTES + 1];
// The whole AIS alarm text: the target's own field keeps a cut copy (all targets share the slot).
static char s_acAisAlarmText[64];

// ---- Mail ----
typedef struct {
  ALARM_PRIORITY priority;
  const char* const* pText;  // none: the caller's text
  const TONE_BURST *pInitial, *pReminder;
  TONE_SEQUENCE initialId;
  ALARM_FUNCTION pfnCancel;
} ALARM_ROW;

static const ALARM_ROW s_aRows[] = {
    {NAV_OFF_COURSE_ALARM, Off_Course_Alarm, &OffCourseTone, &OffCourseReminderTone, TONE_USE_CUSTOM, T_NAV_vOffCourseAlarmCancelled},
    {NAV_KX_OFFCOURSE_ALARM, Corvio_OffCourse_Alarm, &OffCourseTone, &OffCourseReminderTone, TONE_USE_CUSTOM,
     T_NAV_vKxOffCourseAlarmCancelled},
    {NAV_PAST_WAYPOINT_ALARM, Past_Waypoint, nullptr, nullptr, TONE_GENERAL_ALERT, T_NAV_vPastWaypointAlarmCancelled},
    {NAV_ARRIVAL_ALARM, Arrival_Alarm, nullptr, nullptr, TONE_GENERAL_ALERT, T_NAV_vArrivalAlarmCancelled},
    {NAV_KX_ARRIVAL_ALARM, Corvio_Arrival_Alarm, nullptr, nullptr, TONE_GENERAL_ALERT, T_NAV_vKxArrivalAlarmCancelled},
    {NAV_DRIFT_ALARM, Drift_Alarm, &OffCourseTone, &OffCourseReminderTone, TONE_USE_CUSTOM, T_NAV_vDriftAlarmCancelled},
    {AIS_CPA_ALARM, nullptr, nullptr, nullptr, TONE_GENERAL_ALERT, T_NAV_vAisAlarmCancelled},
};

static BOOLEAN s_alarmBox(MBOX* pBox)
{
  U32 box = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(FCC("TALR"), &box, &bValid, nullptr) || !bValid) return FALSE;
  *pBox = (MBOX)box;
  return TRUE;
}

static void s_send(MBOX box, GENERIC_MESSAGE* pMsg)
{
  if (L_MBOX_Send(box, &pMsg->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(pMsg);
}

static void s_sendSet(ALARM_PRIORITY priority, const char* pText, const TONE_BURST* pInitial, const TONE_BURST* pReminder,
                      TONE_SEQUENCE initialId, ALARM_FUNCTION pfnCancel)
{
  MBOX box;
  if (!s_alarmBox(&box)) return;
  ALARM_SET_MESSAGE* p = (ALARM_SET_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
  if (!p) return;
  p->header.Cmd = CMD_ID_SET_ALARM;
  p->Priority = priority;
  p->pMessageString = pText;
  p->InitialToneID = initialId;
  p->pInitialCustomTone = pInitial;
  p->ReminderToneID = TONE_USE_CUSTOM;
  p->pReminderCustomTone = pReminder;
  p->pFunctionAlarmCancel = pfnCancel;
  s_send(box, &p->header);
}

static void s_sendClear(ALARM_PRIORITY priority)
{
  MBOX box;
  if (!s_alarmBox(&box)) return;
  ALARM_CLEAR_MESSAGE* p = (ALARM_CLEAR_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *p);
  if (!p) return;
  p->header.Cmd = CMD_ID_CLEAR_ALARM;
  p->Priority = priority;
  s_send(box, &p->header);
}

// One alarm of the table; pMessageString is used only for the AIS alarm.
static void T_NAV_vSetAlarm(ALARM_PRIORITY AlarmPriority, const char* pMessageString)
{
  for (const ALARM_ROW& row : s_aRows) {
    if (row.priority != AlarmPriority) continue;
    s_sendSet(row.priority, row.pText ? row.pText[nCurrentLanguage()] : pMessageString, row.pInitial, row.pReminder,
              row.initialId, row.pfnCancel);
    return;
  }
}

// ---- Navigation alarms ----
// An alarm raised while its condition holds; one dismissed is not raised again until the
// condition has gone and come back.
static void s_conditionAlarm(BOOLEAN bCondition, std::atomic<BOOLEAN>& active, std::atomic<BOOLEAN>& cleared,
                             ALARM_PRIORITY priority)
{
  if (bCondition && !active) {
    active = TRUE;
    T_NAV_vSetAlarm(priority, nullptr);
  } else if (!bCondition && active) {
    active = FALSE;
    if (cleared)
      cleared = FALSE;
    else
      s_sendClear(priority);
  }
}

// Without an arrival function the alarm ends at once: nothing else would ever end it.
static void s_callArrival(NAV_ARRIVAL_COMPLETE_FN pfnComplete)
{
  const NAV_ARRIVAL_FN pfn = s_pArrivalFunction;
  if (pfn)
    pfn(pfnComplete);
  else
    pfnComplete();
}

static void s_arrivalAlarms(BOOLEAN bPastWaypoint, BOOLEAN bArrival)
{
  if ((bPastWaypoint || bArrival) && !s_bPastWaypointAlarmActive && !s_bArrivalAlarmActive) {
    s_bArrivalFunctionCalled = FALSE;
    s_nArrivalExpires = s_nTick + ALARM_TICKS;
    if (bPastWaypoint) {
      s_bPastWaypointAlarmActive = TRUE;
      T_NAV_vSetAlarm(NAV_PAST_WAYPOINT_ALARM, nullptr);
    } else {
      s_bArrivalAlarmActive = TRUE;
      T_NAV_vSetAlarm(NAV_ARRIVAL_ALARM, nullptr);
    }
  }
  const BOOLEAN bPast = s_bPastWaypointAlarmActive;
  if (!(bPast || s_bArrivalAlarmActive) || s_nTick < s_nArrivalExpires || s_bArrivalFunctionCalled) return;
  s_sendClear(bPast ? NAV_PAST_WAYPOINT_ALARM : NAV_ARRIVAL_ALARM);
  s_bArrivalFunctionCalled = TRUE;
  s_callArrival(bPast ? T_NAV_vPastWaypointAlarmCancelledComplete : T_NAV_vArrivalAlarmCancelledComplete);
}

// The start values (the navigation task's start-up runs once; tests start it for each case).
void T_NAV_ALARM_vInit(void)
{
  for (std::atomic<BOOLEAN>* b : {&s_bOffCourseAlarmActive, &s_bOffCourseAlarmCleared, &s_bDriftAlarmActive, &s_bDriftAlarmCleared,
                                  &s_bPastWaypointAlarmActive, &s_bArrivalAlarmActive, &s_bArrivalFunctionCalled,
                                  &s_bKxOffCourseAlarmActive, &s_bKxOffCourseAlarmCleared, &s_bPreArrivalAlarmActive,
                                  &s_bPreArrivalAlarmCleared, &s_bUIErrorActive})
    *b = FALSE;
  s_pArrivalFunction = nullptr;
  s_nArrivalExpires = s_nKXOffCourseExpires = s_nKXArrivalExpires = s_nTick = 0;
  s_nUINoteCount = s_nUINoteCountdown = 0;
}

void T_NAV_vUpdateAlarms(BOOLEAN bOffCourse, BOOLEAN bDrift, BOOLEAN bPastWaypoint, BOOLEAN bArrival, NAV_ARRIVAL_FN pfnArrival)
{
  s_pArrivalFunction = pfnArrival;
  s_conditionAlarm(bOffCourse, s_bOffCourseAlarmActive, s_bOffCourseAlarmCleared, NAV_OFF_COURSE_ALARM);
  s_conditionAlarm(bDrift, s_bDriftAlarmActive, s_bDriftAlarmCleared, NAV_DRIFT_ALARM);
  s_arrivalAlarms(bPastWaypoint, bArrival);
  s_nTick++;
  const S32 countdown = s_nUINoteCountdown;
  if (countdown != 0) {
    s_nUINoteCountdown = countdown - 1;
    if (countdown <= 1) {
      s_sendClear(NAV_UI_ALARM);
      s_nUINoteCount = 0;
    }
  }
}

// Shown for five ticks, then taken off the screen at every update until the condition ends.
static void s_autopilotAlarm(BOOLEAN bCondition, std::atomic<BOOLEAN>& active, std::atomic<BOOLEAN>& cleared,
                             std::atomic<U32>& expires, ALARM_PRIORITY priority)
{
  if (bCondition && !active) {
    cleared = FALSE;
    active = TRUE;
    T_NAV_vSetAlarm(priority, nullptr);
    expires = s_nTick + ALARM_TICKS;
  } else if (!bCondition && expires != 0) {
    active = FALSE;
    expires = 0;
    if (!cleared) s_sendClear(priority);
  }
  if (active && !cleared && s_nTick >= expires) s_sendClear(priority);
}

void T_NAV_vUpdateCorvioAlarms(BOOLEAN bArrival, BOOLEAN bOffCourse)
{
  s_autopilotAlarm(bArrival, s_bPreArrivalAlarmActive, s_bPreArrivalAlarmCleared, s_nKXArrivalExpires, NAV_KX_ARRIVAL_ALARM);
  s_autopilotAlarm(bOffCourse, s_bKxOffCourseAlarmActive, s_bKxOffCourseAlarmCleared, s_nKXOffCourseExpires,
                   NAV_KX_OFFCOURSE_ALARM);
}

void T_NAV_vUpdateAisAlarm(BOOLEAN bAisAlarm, ais_DeviceInfo* pAisInfo)
{
  if (!pAisInfo) return;
  if (bAisAlarm && !pAisInfo->bAisAlarmActive) {
    const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
    char mmsi[24];
    snprintf(mmsi, sizeof mmsi, " <%lu>", (unsigned long)pAisInfo->aisInfo.MMSI);
    pAisInfo->bAisAlarmActive = TRUE;
    memset(s_acAisAlarmText, 0, sizeof s_acAisAlarmText);
    U_WSTRING_vw_strncpy(s_acAisAlarmText, Ais_Alarm[nCurrentLanguage()], sizeof s_acAisAlarmText - 24, FALSE);
    if (bWide)
      U_WSTRING_vAscii2UnicodeCat(s_acAisAlarmText, mmsi, 2 * sizeof mmsi);
    else
      strncat(s_acAisAlarmText, mmsi, sizeof s_acAisAlarmText - strlen(s_acAisAlarmText) - 1);
    // the target's field keeps what fits, terminated on a character boundary
    const U32 keep = bWide ? (sizeof pAisInfo->sAlarmString - 2) & ~1u : sizeof pAisInfo->sAlarmString - 1;
    memset(pAisInfo->sAlarmString, 0, sizeof pAisInfo->sAlarmString);
    memcpy(pAisInfo->sAlarmString, s_acAisAlarmText, keep);
    T_NAV_vSetAlarm(AIS_CPA_ALARM, s_acAisAlarmText);
  } else if (!bAisAlarm && pAisInfo->bAisAlarmActive) {
    pAisInfo->bAisAlarmActive = FALSE;
    if (pAisInfo->bAisAlarmCleared)
      pAisInfo->bAisAlarmCleared = FALSE;
    else
      s_sendClear(AIS_CPA_ALARM);
  }
}

// ---- Errors and notes ----
static void s_log(const char* pKind, const char* pText)
{
  if (!U_WSTRING_bIsUnicodeLanguage()) log_me("%s: %s", pKind, pText ? pText : "");
}

void T_NAV_vSetNavUIError(const char* const* pMessageText)
{
  if (s_bUIErrorActive) {
    s_sendClear(NAV_UI_ALARM);
    s_bUIErrorActive = FALSE;
  }
  const char* text = pMessageText ? pMessageText[nCurrentLanguage()] : "";
  s_log("Error", text);
  s_bUIErrorActive = TRUE;
  s_sendSet(NAV_UI_ALARM, text, nullptr, nullptr, TONE_USE_CUSTOM, T_NAV_vUIErrorCancelled);
}

void T_NAV_vClearNavUIError(void)
{
  s_sendClear(NAV_UI_ALARM);
  s_bUIErrorActive = FALSE;
}

// Cuts a composed text so that it fits NOTE_BYTES with its terminator, on a character boundary.
static void s_cut(char* pText, BOOLEAN bWide)
{
  if (!bWide) {
    pText[NOTE_BYTES - 1] = 0;
    return;
  }
  const U32 units = (NOTE_BYTES - 2) / 2;  // whole 16-bit characters before the two zero bytes
  if (U_WSTRING_u32w_strlen(pText, TRUE) > 2 * units) pText[2 * units] = pText[2 * units + 1] = 0;
}

// The narrow rule: the first part between braces is the parameter's place.
static void s_composeNarrow(const char* pText, const char* sParam, char* pOut)
{
  std::string out;
  const char* open = strchr(pText, '{');
  if (!open) {
    out = pText;
  } else {
    out.assign(pText, (size_t)(open - pText));
    if (sParam) out += sParam;
    const char* close = strchr(open, '}');
    if (close) out += close + 1;
  }
  snprintf(pOut, WORK_BYTES, "%s", out.c_str());
}

static void s_compose(const char* const* pMessageText, const char* sParam, BOOLEAN bParamWyptName, char* pOut)
{
  const int language = nCurrentLanguage();
  const char* text = pMessageText ? pMessageText[language] : "";
  if (!text) text = "";
  const BOOLEAN bUnicodeRange = language >= LANGUAGE_JAPANESE && language <= LANGUAGE_ENGLISH_UNICODE;
  if (bUnicodeRange && U_WSTRING_bIsUnicodeLanguage()) {
    if (!sParam)
      U_WSTRING_vw_strncpy(pOut, text, WORK_BYTES - 2, FALSE);
    else if (bParamWyptName)
      U_WSTRING_vReplaceCrossHatchWithWString(text, pOut, &sParam, 1, FALSE, FALSE);
    else
      U_WSTRING_vReplaceCrossHatchWithNString(text, pOut, &sParam, 1, FALSE, FALSE);
    s_cut(pOut, TRUE);
    return;
  }
  char ascii[2 * 20 + 2] = {};
  if (bUnicodeRange && bParamWyptName && sParam) {
    U_WSTRING_vUnicode2Ascii(ascii, sParam, 21, TRUE);
    sParam = ascii;
  }
  s_composeNarrow(text, sParam, pOut);
  s_cut(pOut, FALSE);
}

static void s_showNote(const char* pComposed, S32 nUINoteCountdown)
{
  MBOX box;
  if (!s_alarmBox(&box)) {
    s_log("Note", pComposed);
    return;
  }
  const BOOLEAN bWide = U_WSTRING_bIsUnicodeLanguage();
  memset(s_sResult, 0, sizeof s_sResult);
  U_WSTRING_vw_strncpy(s_sResult, pComposed, bWide ? NOTE_BYTES - 1 : NOTE_BYTES, FALSE);
  s_cut(s_sResult, bWide);
  s_log("Note", s_sResult);
  s_sendSet(NAV_UI_ALARM, s_sResult, nullptr, nullptr, TONE_USE_CUSTOM, T_NAV_vUINoteCancelled);
  s_nUINoteCount++;
  s_nUINoteCountdown = nUINoteCountdown;
}

void T_NAV_vSetNavUINoteWithTimeout(const char* const* pMessageText, const char* sParam, S32 nUINoteCountdown,
                                    BOOLEAN bParamWyptName)
{
  char* work = (char*)H_MEMORY_pvCalloc(1, WORK_BYTES + 2);
  if (!work) return;
  s_compose(pMessageText, sParam, bParamWyptName, work);
  s_showNote(work, nUINoteCountdown);
  H_MEMORY_vFree(work);
}

void T_NAV_vSetNavUINote(const char* const* pMessageText, const char* sParam, BOOLEAN bParamWyptName)
{
  T_NAV_vSetNavUINoteWithTimeout(pMessageText, sParam, NOTE_TIMEOUT, bParamWyptName);
}

void T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(const char* pString, S32 nUINoteCountdown)
{
  char work[NOTE_BYTES + 1] = {};
  if (pString) U_WSTRING_vw_strncpy(work, pString, NOTE_BYTES - 1, FALSE);
  s_cut(work, U_WSTRING_bIsUnicodeLanguage());
  s_showNote(work, nUINoteCountdown);
}
void T_NAV_ALARM_vSetNavUIRawNote(const char* pString) { T_NAV_ALARM_vSetNavUIRawNoteWithTimeout(pString, NOTE_TIMEOUT); }

// ---- Dismissals ----
void T_NAV_vOffCourseAlarmCancelled(void) { s_bOffCourseAlarmCleared = TRUE; }
void T_NAV_vDriftAlarmCancelled(void) { s_bDriftAlarmCleared = TRUE; }
void T_NAV_vKxOffCourseAlarmCancelled(void) { s_bKxOffCourseAlarmCleared = TRUE; }
void T_NAV_vKxArrivalAlarmCancelled(void) { s_bPreArrivalAlarmCleared = TRUE; }

static void s_arrivalDismissed(NAV_ARRIVAL_COMPLETE_FN pfnComplete)
{
  if (!s_bArrivalFunctionCalled.exchange(TRUE)) s_callArrival(pfnComplete);
}
void T_NAV_vPastWaypointAlarmCancelled(void) { s_arrivalDismissed(T_NAV_vPastWaypointAlarmCancelledComplete); }
void T_NAV_vArrivalAlarmCancelled(void) { s_arrivalDismissed(T_NAV_vArrivalAlarmCancelledComplete); }
void T_NAV_vPastWaypointAlarmCancelledComplete(void) { s_bPastWaypointAlarmActive = FALSE; }
void T_NAV_vArrivalAlarmCancelledComplete(void) { s_bArrivalAlarmActive = FALSE; }
void T_NAV_vUIErrorCancelled(void) { s_bUIErrorActive = FALSE; }
void T_NAV_vUINoteCancelled(void)
{
  if (s_nUINoteCount.fetch_sub(1) == 1) s_nUINoteCountdown = 0;
}

void T_NAV_vAisAlarmCancelled(void)
{
  L_MUTEX_LockWait(RES_AIS_DATA);
  ais_DeviceInfo* target = nullptr;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &target); i++)
    if (target->bAisAlarmActive) target->bAisAlarmCleared = TRUE;
  L_MUTEX_Unlock(RES_AIS_DATA);
}

// ---- Picking an AIS target ----
BOOLEAN T_NAV_bFindNearbyAisTarget(POINT* ptMM, double fMaxDistNM, ais_DeviceInfo** ppAisInfo)
{
  if (ppAisInfo) *ppAisInfo = nullptr;
  BOOLEAN bAis = FALSE, bValid = FALSE;
  if (!ptMM || !ppAisInfo || !H_DATABASE_bFetchBoolean(FCC("SAIS"), &bAis, &bValid, nullptr) || !bValid || !bAis) return FALSE;
  POSITION from{};
  if (!gp_Accepted(nv_MeterToDegr(ptMM, &from))) return FALSE;
  BOOLEAN bFound = FALSE;
  ais_DeviceInfo* target = nullptr;
  for (S32 i = 0; T_NMEA_bScanAisPoints(i, &target); i++) {
    const aisTargetINFO& info = target->aisInfo;
    if (!info.validTarget || !info.validityFlag[SHIPPOS_FLAG_INDEX]) continue;
    POINT at = {};
    double angle = 0, nm = 0;
    const POSITION to{info.Latitude, info.Longitude};
    if (!gp_Accepted(nv_DegrToMeter(&to, &at)) || !gp_Accepted(nv_RouteAngle(ptMM, &at, &angle)) ||
        !gp_Accepted(nv_CalcDistance(&from, &to, angle, &nm)))
      continue;
    // without a limit the first target sets it, so that a later one must be as near
    if ((!bFound && fMaxDistNM <= 0) || nm <= fMaxDistNM) {
      *ppAisInfo = target;
      bFound = TRUE;
      fMaxDistNM = nm;
    }
  }
  return bFound;
}
