// The speed task: paddle-wheel water speed, boat speed, the trip log and its data box.
#include "t_speed.h"

#include <pthread.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "g_box.h"
#include "g_color.h"
#include "h_database.h"
#include "h_memory.h"
#include "h_speed.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "t_sensor.h"
#include "t_startup.h"
#include "u_info.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_shutdown.h"
#include "u_wstring.h"

#define T27(s) U_WSTRING_TEXT27(s)

static const TICKS POLL_TICKS = 1000;
static const F32 SIM_START = 4.0f, SIM_MAX = 9.9f;
static const F32 s_afSimSteps[10] = {1.25f, 1.0f, 0.75f, 0.5f, 0.25f, -0.25f, -0.5f, -0.75f, -1.0f, -1.25f};
static const MENU_LIMITS speedCalLimits[] = {{U_NONE, -20, 20, 1}};

static const ARRAY_OF_STRING_PTRS s_txtSpeedCalibration = T27("Speed Calibration");
static const ARRAY_OF_STRING_PTRS s_txtWaterSpeed = T27("Water Speed");
static const ARRAY_OF_STRING_PTRS s_txtSpeed = T27("Speed");
static const ARRAY_OF_STRING_PTRS s_txtTriplog = T27("Triplog");
static const ARRAY_OF_STRING_PTRS s_txtTriplogReset = T27("Triplog Reset");
static const ARRAY_OF_STRING_PTRS s_txtPercent = T27("%");
static const ARRAY_OF_STRING_PTRS s_txtUnitsSpeed = T27("Units - Speed");
static const ARRAY_OF_STRING_PTRS s_txtUnitsDistance = T27("Units - Distance");
static const ARRAY_OF_STRING_PTRS s_txtMph = T27("mph");
static const ARRAY_OF_STRING_PTRS s_txtKts = T27("kts");
static const ARRAY_OF_STRING_PTRS s_txtKph = T27("kph");
static const ARRAY_OF_STRING_PTRS s_txtStatute = T27("Statute Miles");
static const ARRAY_OF_STRING_PTRS s_txtNautical = T27("Nautical Miles");
static const ARRAY_OF_STRING_PTRS s_txtMKm = T27("Meters/Kilometers");
static const ARRAY_OF_STRING_PTRS s_txtMNm = T27("Meters/Nautical Miles");
static const ARRAY_OF_STRING_PTRS s_txtFtSm = T27("Feet/Statute Miles");
static const ARRAY_OF_STRING_PTRS s_txtFtNm = T27("Feet/Nautical Miles");

static const DB_TEXT_TABLE s_domSpeedText[] = {s_txtMph, s_txtKts};
static const U32 s_domSpeedVal[] = {U_MPH, U_KNOTS};
static const DB_TEXT_TABLE s_intSpeedText[] = {s_txtKph, s_txtMph, s_txtKts};
static const U32 s_intSpeedVal[] = {U_KPH, U_MPH, U_KNOTS};
static const DB_TEXT_TABLE s_domDistText[] = {s_txtStatute, s_txtNautical};
static const U32 s_domDistVal[] = {U_STAT_MILES, U_NAUT_MILES_FT};
static const DB_TEXT_TABLE s_intDistText[] = {s_txtMKm, s_txtMNm, s_txtFtSm, s_txtFtNm};
static const U32 s_intDistVal[] = {U_KM, U_NAUT_MILES_M, U_STAT_MILES, U_NAUT_MILES_FT};

static F32 s_fTimeLogDistance;
static U32 s_u32TimeLogTime;
static TICKS s_nExcessTicks;
static TICKS s_nTicks;
static S32 s_s32SpeedCalibration;
static BOOLEAN s_bPOS_mode;
static BOOLEAN s_bInlinetest_mode;
static BOOLEAN s_bRunning;
static BOOLEAN s_bFirstPaddleWheelDetected;
static BOOLEAN s_bWaterSpeedDetected;
static BOOLEAN s_bSpeedDetected;
static F32 fCurrentSpeedx10 = SIM_START;
static TIMER_INFO* s_pPollTimer;
static U32 s_u32ElapsedForTest;
// The reset runs in the menu task while a poll may be adding to the trip.
static pthread_mutex_t s_tripLock = PTHREAD_MUTEX_INITIALIZER;

// ---- settings ----

static U32 s_u32State(void)
{
  U32 s = 0;
  H_DATABASE_bFetchU32(FCC("CCST"), &s, nullptr, nullptr);
  return s;
}

void T_SPEED_vSetDefaultSettings(BOOLEAN bForce)
{
  const U32 prio = bForce ? P_NORMAL : P_DEFAULT_SETTING;
  const BOOLEAN dom = MODEL_bDomesticModel();
  H_DATABASE_bUpdateEverythingS32(FCC("SCAS"), 0, prio, D_PERCENT, s_txtSpeedCalibration, DB_NEVER_STALE);
  if (dom) {
    static const UNIT_TYPE dist[] = {U_STAT_MILES, U_NAUT_MILES_FT}, shortd[] = {U_FEET}, speed[] = {U_MPH, U_KNOTS};
    H_DATABASE_vCheckForValidUnits(FCC("SUDS"), dist, 2, U_STAT_MILES);
    H_DATABASE_vCheckForValidUnits(FCC("SUSD"), shortd, 1, U_FEET);
    H_DATABASE_vCheckForValidUnits(FCC("SUSP"), speed, 2, U_MPH);
  }
  H_DATABASE_bUpdateEverythingU32(FCC("SUDS"), dom ? U_STAT_MILES : U_KM, prio, D_UNITS, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SUSD"), dom ? U_FEET : U_METRES, prio, D_UNITS, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("SUSP"), dom ? U_MPH : U_KPH, prio, D_UNITS, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SFSP"), FALSE, prio, D_UNKNOWN, nullptr, DB_NEVER_STALE);
}

// ---- trip log ----

static void s_vWriteTrip(void)
{
  H_DATABASE_bUpdateEverythingFloat(FCC("STLD"), s_fTimeLogDistance, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("STLT"), s_u32TimeLogTime, P_NORMAL, D_TIME, nullptr, DB_NEVER_STALE);
}

void T_SPEED_vResetTripLog(void)
{
  pthread_mutex_lock(&s_tripLock);
  s_fTimeLogDistance = 0;
  s_u32TimeLogTime = 0;
  s_vWriteTrip();
  pthread_mutex_unlock(&s_tripLock);
  L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

static F32 s_fLoadTripItem(FOURCHARID key, DATA_TYPE type)
{
  DB_DATA_TYPE v = {};
  DB_ATTRIBUTES a = {type, nullptr, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(key, &v, P_NORMAL, &a);
  return v.fVal;
}

static void s_vPublishAverage(double dTime)
{
  const F32 avg = dTime == 0 ? 0.0f : (F32)((double)s_fTimeLogDistance / dTime);
  H_DATABASE_bUpdateEverythingFloat(FCC("ITLS"), avg, P_NORMAL, D_SPEED, nullptr, DB_NEVER_STALE);
}

static U32 s_u32Elapsed(void)
{
  if (s_u32ElapsedForTest) {
    s_nTicks += s_u32ElapsedForTest;
    return s_u32ElapsedForTest;
  }
  return L_TIMER_GetElapsed(&s_nTicks);
}

static void s_vAdvanceTrip(F32 speed)
{
  pthread_mutex_lock(&s_tripLock);
  const U32 elapsed = s_u32Elapsed();
  s_fTimeLogDistance += speed * 0.001f * (F32)elapsed;
  s_nExcessTicks += elapsed;
  while (s_nExcessTicks > 999) {
    s_nExcessTicks -= 1000;
    ++s_u32TimeLogTime;
  }
  H_DATABASE_bUpdateValueFloat(FCC("ISPD"), speed, P_NORMAL);
  s_vWriteTrip();
  s_vPublishAverage(s_u32TimeLogTime == 0 ? 0.0 : s_u32TimeLogTime + s_nExcessTicks * 0.001);
  pthread_mutex_unlock(&s_tripLock);
}

// ---- trip-log data box ----

static const U32 DIVIDER_COLOR = 236;

static void s_vDivider(BITMAP* b, S32 x, S32 y, U32 w, U32 h)
{
  POINT at = {(PIXEL)x, (PIXEL)y};
  G_BOX_vDrawFilled(b, gCOLOR_pcolColorTable[DIVIDER_COLOR], &at, w, h);
}

// The distance in 19-pixel digits once its shown number passes 99.95.
static const FONT_DEF* s_pDistanceFont(U32 nLang)
{
  BOOLEAN valid = FALSE;
  char value[INFO_VALUE_STRING_SIZE] = "", units[INFO_VALUE_STRING_SIZE] = "";
  T_INFO_vGetData(FCC("STLD"), &valid, value, units, T_INFO_pFont(21), T_INFO_pFont(17), nLang);
  return valid && atof(value) > 99.95 ? T_INFO_pFont(19) : T_INFO_pFont(21);
}

void IBRF_vRenderTripLogInfoBox(BITMAP* pBitmap, POINT* ppt, VIB_DIRECTION, U32 nLang)
{
  if (!H_DATABASE_bFetch(FCC("ISPD"), nullptr, nullptr, nullptr)) return;
  const S32 x = ppt->x, y = ppt->y;
  U32 view = 0;
  H_DATABASE_bFetchU32(FCC("CVEW"), &view, nullptr, nullptr);
  T_INFO_vDrawInfoBar(pBitmap, 158, 94, x, y,
                      view == SONAR_PPI_DISPLAY_VIEW_PRIORITY ? IBS_ORNAX_DARK_GRAY_BAR
                                                             : IBS_SEMITRANSPARENT_ORNAX_DARK_GRAY_BAR);
  s_vDivider(pBitmap, x + 4, y + 59, 150, 2);
  s_vDivider(pBitmap, x + 78, y + 4, 2, 55);
  const FONT_DEF* f21 = T_INFO_pFont(21);
  const FONT_DEF* f17 = T_INFO_pFont(17);
  T_INFO_nDrawInfoBox(pBitmap, 158, 33, x, y + 61, FCC("STLT"), f21, f21, IBS_NONE, INSTRUMENTATION_JUSTIFY_RIGHT, nLang);
  T_INFO_nDrawInfoBox(pBitmap, 78, 59, x, y, FCC("STLD"), s_pDistanceFont(nLang), f17, IBS_NONE,
                      INSTRUMENTATION_JUSTIFY_RIGHT, nLang);
  T_INFO_nDrawInfoBox(pBitmap, 78, 59, x + 80, y, FCC("ITLS"), f21, f17, IBS_NONE, INSTRUMENTATION_JUSTIFY_RIGHT,
                      nLang);
}

// ---- first detection ----

static void s_vRegisterUnitMenus(void)
{
  if (MODEL_bDomesticModel()) {
    U_MENU_bRegisterMainSelectorMenu(s_txtUnitsSpeed, Setup, MENU_UNITS_SPEED, FCC("SUSP"), 2, s_domSpeedText,
                                     s_domSpeedVal, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(s_txtUnitsDistance, Setup, MENU_UNITS_DISTANCE, FCC("SUDS"), 2,
                                     s_domDistText, s_domDistVal, M_BASIC);
  } else {
    U_MENU_bRegisterMainSelectorMenu(s_txtUnitsSpeed, Setup, MENU_UNITS_SPEED, FCC("SUSP"), 3, s_intSpeedText,
                                     s_intSpeedVal, M_BASIC);
    U_MENU_bRegisterMainSelectorMenu(s_txtUnitsDistance, Setup, MENU_UNITS_DISTANCE, FCC("SUDS"), 4,
                                     s_intDistText, s_intDistVal, M_BASIC);
  }
  U_MENU_bRegisterMainActionMenu(s_txtTriplogReset, Setup, MENU_RESET_TRIP_LOG, T_SPEED_vResetTripLog, TRUE,
                                 M_ADVANCED);
}

static void s_vFirstDetection(F32 speed)
{
  s_bSpeedDetected = TRUE;
  s_vRegisterUnitMenus();
  H_DATABASE_bUpdateEverythingVoidPointer(FCC("BTLX"), (void*)&IBRF_vRenderTripLogInfoBox, P_NORMAL, D_POINTER,
                                          s_txtTriplog, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingU32(FCC("BSPD"), FCC("ISPD"), P_NORMAL, D_FCID, s_txtSpeed, DB_NEVER_STALE);
  if (!s_bPOS_mode) {
    BOOLEAN shown = FALSE;
    H_DATABASE_bFetchBoolean(FCC("SFSP"), &shown, nullptr, nullptr);
    if (!shown && U_INFO_bDisplayInInfoBox(FCC("BSPD"), 4))
      H_DATABASE_bUpdateValueBoolean(FCC("SFSP"), TRUE, P_NORMAL);
  }
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
  pthread_mutex_lock(&s_tripLock);
  s_nTicks = 0;
  L_TIMER_GetElapsed(&s_nTicks);
  H_DATABASE_bUpdateEverythingFloat(FCC("ISPD"), speed, P_NORMAL, D_SPEED, s_txtSpeed, 2);
  s_nExcessTicks = 0;
  s_fTimeLogDistance = s_fLoadTripItem(FCC("STLD"), D_DISTANCE);
  DB_DATA_TYPE t = {};
  DB_ATTRIBUTES a = {D_TIME, nullptr, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(FCC("STLT"), &t, P_NORMAL, &a);
  s_u32TimeLogTime = t.u32Val;
  s_vPublishAverage((double)s_u32TimeLogTime);
  pthread_mutex_unlock(&s_tripLock);
}

// ---- the poll ----

static BOOLEAN s_bReadSensor(F32* pf)
{
  if (H_SPEED_bGetSpeed(pf)) return TRUE;
  if (!s_bPOS_mode) return FALSE;
  fCurrentSpeedx10 += s_afSimSteps[rand() % 10];
  if (fCurrentSpeedx10 > SIM_MAX || fCurrentSpeedx10 < SIM_START) fCurrentSpeedx10 = SIM_START;
  *pf = fCurrentSpeedx10;
  return TRUE;
}

static void s_vPublishWaterSpeed(F32 speed)
{
  if (!s_bWaterSpeedDetected) {
    s_bWaterSpeedDetected = TRUE;
    U_MENU_bRegisterMainProgBarMenu(s_txtSpeedCalibration, Setup, MENU_SPEED_CALIBRATION, FCC("SCAS"),
                                    speedCalLimits, nullptr, nullptr, s_txtPercent, M_ADVANCED);
    H_DATABASE_bUpdateEverythingU32(FCC("BSTW"), FCC("ISTW"), P_NORMAL, D_FCID, s_txtWaterSpeed, DB_NEVER_STALE);
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
    H_DATABASE_bUpdateEverythingFloat(FCC("ISTW"), speed, P_NORMAL, D_SPEED, s_txtWaterSpeed, 4);
    return;
  }
  H_DATABASE_bUpdateValueFloat(FCC("ISTW"), speed, P_NORMAL);
}

static void T_SPEED_vPollSensor(void)
{
  if (s_u32State() == STATE_PLAYBACK) return;
  F32 water = 0;
  const BOOLEAN valid = s_bReadSensor(&water);
  if (valid) {
    water += (F32)s_s32SpeedCalibration * 0.01f * water;
    if (s_bFirstPaddleWheelDetected || s_bInlinetest_mode) s_vPublishWaterSpeed(water);
    s_bFirstPaddleWheelDetected = TRUE;
  } else {
    s_bFirstPaddleWheelDetected = FALSE;
  }
  F32 speed = 0;
  BOOLEAN gpsValid = FALSE;
  if (!(H_DATABASE_bFetchFloat(FCC("ISOG"), &speed, &gpsValid, nullptr) && gpsValid)) {
    if (!valid) return;
    speed = water;
  }
  if (!s_bSpeedDetected) s_vFirstDetection(speed);
  else s_vAdvanceTrip(speed);
}

// ---- mail and timer ----

static void s_vTakeState(U32 state)
{
  s_bPOS_mode = state == STATE_POINT_OF_SALE;
  s_bInlinetest_mode = state == STATE_INLINE_TEST;
}

void T_SPEED_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN:
      if (s_pPollTimer) {
        L_TIMER_Stop(s_pPollTimer);
        L_TIMER_Release(s_pPollTimer);
        s_pPollTimer = nullptr;
      }
      s_bRunning = FALSE;
      break;
    case CMD_ID_NEW_DATA: {
      auto* m = (const MESSAGE_NEW_DATA*)pMail;
      if (m->FourCharId == FCC("SCAS")) s_s32SpeedCalibration = m->dbValue.s32Val;
      else if (m->FourCharId == FCC("CCST")) s_bPOS_mode = m->dbValue.u32Val == STATE_POINT_OF_SALE;
      break;
    }
    case CMD_ID_RESET_POS: T_SPEED_vSetDefaultSettings(TRUE); break;
    case CMD_ID_RUN_SYSTEM:
      s_vTakeState(s_u32State());
      H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_SPEED, TRUE, FALSE, FALSE);
      s_bRunning = TRUE;
      break;
    default: break;
  }
}

void T_SPEED_vOnTimer(void)
{
  if (!s_bRunning) {
    if (s_u32State() != STATE_INLINE_TEST) return;
    s_bInlinetest_mode = TRUE;
    s_bRunning = TRUE;
  }
  T_SPEED_vPollSensor();
}

void T_SPEED_vSetElapsedForTest(U32 u32Ms) { s_u32ElapsedForTest = u32Ms; }

void T_SPEED_vSetup(void)
{
  s_bRunning = s_bPOS_mode = s_bInlinetest_mode = FALSE;
  s_bFirstPaddleWheelDetected = s_bWaterSpeedDetected = s_bSpeedDetected = FALSE;
  fCurrentSpeedx10 = SIM_START;
  T_SPEED_vSetDefaultSettings(FALSE);
  s_s32SpeedCalibration = 0;
  H_DATABASE_bFetchS32(FCC("SCAS"), &s_s32SpeedCalibration, nullptr, nullptr);
  if (!H_DATABASE_bRegisterForDataWithConditions(FCC("SCAS"), M_SPEED, TRUE, FALSE, FALSE)) {
    ERROR_error(__FILE__, __LINE__, "T_SPEED: Database problem");
    U_RESET_vReset(FALSE, FALSE);
  }
  H_SPEED_vInit();
}

void T_SPEED_vMain(void)
{
  static const SEMA aWait[] = {SEMA_MBOX_SPEED, SEMA_TIMER_SPEED, 0};
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_SENSOR_vPublishMailbox(FCC("TSPD"), M_SPEED, "Somebody else registered the Speed Task Maibox");
  T_SPEED_vSetup();
  s_pPollTimer = L_TIMER_Start(L_TIMER_Allocate(), POLL_TICKS, POLL_TICKS, SEMA_TIMER_SPEED);
  for (;;) {
    SEMA sema = L_SEMA_WaitMultiple(aWait);
    if (sema == SEMA_TIMER_SPEED) {
      if (s_pPollTimer) T_SPEED_vOnTimer();
      continue;
    }
    for (RTXCMSG* mail = L_MBOX_Receive(M_SPEED); mail; mail = L_MBOX_Receive(M_SPEED)) {
      T_SPEED_vHandleMail((GENERIC_MESSAGE*)mail);
      H_MEMORY_vDumpMail(mail);
    }
  }
}
