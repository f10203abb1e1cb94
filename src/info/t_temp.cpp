// The water temperature task, local side: thermistor conversion, simulation, publishing, the
// set-point alarm, calibration and units, and the task's start and mail.
#include <math.h>

#include <initializer_list>
#include <sys/syscall.h>
#include <unistd.h>

#include "h_memory.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "t_info_gmsg.h"
#include "t_sensor.h"
#include "t_startup.h"
#include "t_temp_int.h"
#include "u_info.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define T27(s) U_WSTRING_TEXT27(s)

static const F32 RANGE_LOW = -20.0f, RANGE_HIGH = 80.0f;
static const F32 ALARM_OFF_BELOW = 0.1f;
static const F32 HALF_DEGREE_F = 0.2777778f, HALF_DEGREE_C = 0.5f;
static const U64 START_DELAY_MS = 5000;
static const U16 SIM_POSITIONS = 480;
static const MENU_LIMITS s_sTempLimits[] = {{U_FAHRENHEIT, 32, 120, 1}, {U_CELSIUS, 0, 50, 1}, {U_NONE, 0, 50, 1}};
static const MENU_LIMITS s_sTempOffsetLimits[] = {{U_NONE, -10, 10, 0.5f}};

static const ARRAY_OF_STRING_PTRS s_txtTemperature = T27("Temperature");
static const ARRAY_OF_STRING_PTRS s_txtTemp1 = T27("Temp.1");
static const ARRAY_OF_STRING_PTRS s_txtTemp2 = T27("Temp.2");
static const ARRAY_OF_STRING_PTRS s_txtTemp3 = T27("Temp.3");
static const ARRAY_OF_STRING_PTRS s_txtTemp4 = T27("Temp.4");
static const ARRAY_OF_STRING_PTRS s_txtTempAlarm = T27("Temp. Alarm");
static const ARRAY_OF_STRING_PTRS s_txtTemp1Alarm = T27("Temp1 Alarm");
static const ARRAY_OF_STRING_PTRS s_txtTemp2Alarm = T27("Temp2 Alarm");
static const ARRAY_OF_STRING_PTRS s_txtTemp3Alarm = T27("Temp3 Alarm");
static const ARRAY_OF_STRING_PTRS s_txtTemp4Alarm = T27("Temp4 Alarm");
static const ARRAY_OF_STRING_PTRS s_txtAuxTempAlarm = T27("Aux. Temp. Alarm");
static const ARRAY_OF_STRING_PTRS s_txtRemoteTempAlarm = T27("Remote Temp Alarm");
static const ARRAY_OF_STRING_PTRS s_txtRemoteAuxTempAlarm = T27("Remote Aux Temp Alarm");
static const ARRAY_OF_STRING_PTRS s_txtTempOffset = T27("Temp. Offset");
static const ARRAY_OF_STRING_PTRS s_txtUnitsTemp = T27("Units - Temp");
static const ARRAY_OF_STRING_PTRS s_txtOff = T27("Off");
static const ARRAY_OF_STRING_PTRS s_txtDegree = T27("\xb0");
static const ARRAY_OF_STRING_PTRS s_txtDegC = T27("\xb0" "C");
static const ARRAY_OF_STRING_PTRS s_txtDegF = T27("\xb0" "F");
static const DB_TEXT_TABLE s_unitsChoices[] = {s_txtDegC, s_txtDegF};
static const U32 s_unitsValues[] = {U_CELSIUS, U_FAHRENHEIT};

TEMP_SENSOR_CONTROL s_sTempControl[NUMBER_OF_SENSORS];
BOOLEAN s_bNetworkFound;
U32 s_u32NetworkTempCount;

static BOOLEAN s_bSimulation;
static BOOLEAN s_bStartDelayDone;
static BOOLEAN s_bMenusRegistered;
static BOOLEAN s_bShutDown;
static U64 s_u64StartMs;
static U32 s_u32AlarmMailbox;
static U64 (*s_pfnNowMs)(void);
static F32 s_fWaterTempLookup[1024];

// ---- thermistor table ----

// The thermistor curve through its measured points; the table between them is linear.
static void s_vBuildLookup(void)
{
  static const struct {
    int index;
    F32 celsius;
  } points[] = {{67, 99.9f}, {116, 80.12f}, {272, 50.12f}, {511, 25.04f}, {567, 20.06f},
                {679, 10.05f}, {781, 0.03f}, {925, -19.83f}, {1022, -83.96f}};
  for (int i = 0; i <= 67; ++i) s_fWaterTempLookup[i] = 99.9f;
  for (size_t k = 1; k < sizeof points / sizeof points[0]; ++k) {
    const int a = points[k - 1].index, b = points[k].index;
    for (int i = a + 1; i <= b; ++i)
      s_fWaterTempLookup[i] =
          points[k - 1].celsius + (points[k].celsius - points[k - 1].celsius) * (F32)(i - a) / (F32)(b - a);
  }
  s_fWaterTempLookup[1023] = -65.0f;
}

F32 T_TEMP_fTemperatureOfCounts(U32 u32Counts)
{
  if (s_fWaterTempLookup[0] == 0) s_vBuildLookup();
  return s_fWaterTempLookup[(u32Counts / 64) & 1023];
}

BOOLEAN T_TEMP_bIsSensorPresent(U32 nSensorIndex)
{
  return nSensorIndex < NUMBER_OF_SENSORS && s_sTempControl[nSensorIndex].bSensorFound;
}

// ---- small helpers ----

static U64 s_u64NowMs(void) { return s_pfnNowMs ? s_pfnNowMs() : L_CLOCK_qwGetTimeInMillis(); }

static F32 s_fFetchFloat(FOURCHARID id, F32 fallback)
{
  F32 f = fallback;
  H_DATABASE_bFetchFloat(id, &f, nullptr, nullptr);
  return f;
}

static U32 s_u32Fetch(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

F32 T_TEMP_fOffsetCelsius(const TEMP_SENSOR_CONTROL* p)
{
  return p->eUnits == U_FAHRENHEIT ? p->fCalibration * 0.5555556f : p->fCalibration;
}

void T_TEMP_vSetHysteresis(U32 n)
{
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
  p->fAlarmHysteresis = p->fAlarmWindow = p->eUnits == U_FAHRENHEIT ? HALF_DEGREE_F : HALF_DEGREE_C;
}

void T_TEMP_vReadSetpoint(U32 n)
{
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
  p->fAlarmSetpoint = s_fFetchFloat(p->fcidAlarmItem, 0.0f);
  p->bAlarmEnabled = p->fAlarmSetpoint > ALARM_OFF_BELOW;
}

// Not on a network: the transducer once found, else the auxiliary once found, else the transducer.
static U32 s_u32MainChannel(void)
{
  if (s_bNetworkFound) return SENSOR_TEMP1;
  if (s_sTempControl[SENSOR_TRANSDUCER].bSensorFound) return SENSOR_TRANSDUCER;
  return s_sTempControl[SENSOR_PADDLEWHEEL].bSensorFound ? SENSOR_PADDLEWHEEL : SENSOR_TRANSDUCER;
}

// ---- alarms ----

// The alarm a channel raises, or FALSE when it raises none.
static BOOLEAN s_bAlarmOf(U32 n, ALARM_PRIORITY* pe, DB_TEXT_TABLE* pText)
{
  static const struct {
    ALARM_PRIORITY e;
    DB_TEXT_TABLE text;
  } net[4] = {{WATER_TEMPERATURE_ALARM, s_txtTemp1Alarm},
              {AUX_WATER_TEMPERATURE_ALARM, s_txtTemp2Alarm},
              {REMOTE_WATER_TEMPERATURE_ALARM, s_txtTemp3Alarm},
              {REMOTE_AUX_WATER_TEMPERATURE_ALARM, s_txtTemp4Alarm}};
  if (!s_bNetworkFound) {
    if (n != s_u32MainChannel()) return FALSE;
    *pe = WATER_TEMPERATURE_ALARM;
    *pText = s_txtTempAlarm;
    return TRUE;
  }
  if (n < SENSOR_TEMP1) return FALSE;
  *pe = net[n - SENSOR_TEMP1].e;
  *pText = net[n - SENSOR_TEMP1].text;
  return TRUE;
}

static void s_vSetTemperatureAlarm(U32 n)
{
  ALARM_PRIORITY e;
  DB_TEXT_TABLE text;
  if (s_bAlarmOf(n, &e, &text)) T_SENSOR_vRaiseAlarm(s_u32AlarmMailbox, e, text[nCurrentLanguage()], TONE_GENERAL_ALERT);
}

void T_TEMP_vWithdrawAlarm(U32 n)
{
  ALARM_PRIORITY e;
  DB_TEXT_TABLE text;
  if (s_bAlarmOf(n, &e, &text)) T_SENSOR_vClearAlarm(s_u32AlarmMailbox, e);
}

// Sounds once per crossing of the set point from either side; re-armed once the temperature
// has moved more than window plus hysteresis away from it.
static void vCheckForTemperatureAlarm(U32 n)
{
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
  if (!s_bStartDelayDone || !p->bAlarmEnabled) return;
  const F32 sp = p->fAlarmSetpoint, w = p->fAlarmWindow, wh = p->fAlarmWindow + p->fAlarmHysteresis, t = p->fTemperature;
  switch (p->eTempAlarmState) {
    case INITIAL_STATE: p->eTempAlarmState = t > sp ? WAITING_TO_DROP_BELOW_SP : WAITING_TO_EXCEED_SP; break;
    case WAITING_TO_EXCEED_SP:
      if (t >= sp - w) {
        s_vSetTemperatureAlarm(n);
        p->eTempAlarmState = WAITING_TO_EXCEED_SP_PLUS_HYST;
      }
      break;
    case WAITING_TO_DROP_BELOW_SP:
      if (t < sp + w) {
        s_vSetTemperatureAlarm(n);
        p->eTempAlarmState = WAITING_TO_DROP_BELOW_SP_LESS_HYST;
      }
      break;
    case WAITING_TO_EXCEED_SP_PLUS_HYST:
      if (t > sp + wh) p->eTempAlarmState = WAITING_TO_DROP_BELOW_SP;
      else if (t <= sp - wh) p->eTempAlarmState = WAITING_TO_EXCEED_SP;
      break;
    case WAITING_TO_DROP_BELOW_SP_LESS_HYST:
      if (t < sp - wh) p->eTempAlarmState = WAITING_TO_EXCEED_SP;
      else if (t >= sp + wh) p->eTempAlarmState = WAITING_TO_DROP_BELOW_SP;
      break;
  }
}

// ---- publishing ----

void T_TEMP_vRegisterLocalAlarmMenus(void)
{
  U_MENU_bRegisterMainSliderMenu(s_txtTempAlarm, Alarms, MENU_TEMPERATURE_ALARM, FCC("SATM"), s_sTempLimits,
                                 s_txtOff, nullptr, nullptr, M_BASIC);
}

static void vInitializeMenus(U32 n)
{
  for (U32 i = SENSOR_TEMP1; i < NUMBER_OF_SENSORS; ++i)
    if (s_sTempControl[i].fcidCalibrationItem == s_sTempControl[n].fcidCalibrationItem &&
        s_sTempControl[i].fcidCalibrationItem != 0)
      s_sTempControl[i].fCalibration = s_sTempControl[n].fCalibration;
  if (!s_bMenusRegistered) {
    s_bMenusRegistered = TRUE;
    U_MENU_bRegisterMainSliderMenu(s_txtTempOffset, Setup, MENU_TEMP_OFFSET, FCC("SCAT"), s_sTempOffsetLimits,
                                   nullptr, nullptr, s_txtDegree, M_ADVANCED);
    T_TEMP_vRegisterLocalAlarmMenus();
    H_DATABASE_bUpdateEverythingU32(FCC("BTMP"), FCC("ITMP"), P_NORMAL, D_FCID, s_txtTemperature, DB_NEVER_STALE);
    L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
  }
  const U32 state = s_u32Fetch(FCC("CCST"), 0);
  const BOOLEAN demo = state == STATE_POINT_OF_SALE || state == STATE_SIMULATION;
  BOOLEAN shown = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SFTM"), &shown, nullptr, nullptr);
  if ((demo || !shown) && U_INFO_bDisplayInInfoBox(FCC("BTMP"), 1))
    H_DATABASE_bUpdateValueBoolean(FCC("SFTM"), TRUE, P_NORMAL);
}

void T_TEMP_vUpdateDatabaseNormal(U32 n, BOOLEAN bRangeCheck)
{
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
  if (bRangeCheck && !(p->fTemperature > RANGE_LOW && p->fTemperature < RANGE_HIGH)) return;
  p->bSensorFound = TRUE;
  if (!p->bNetworkSensor && !p->bMenusUp) {
    p->bMenusUp = TRUE;
    if (n == SENSOR_TRANSDUCER) H_DATABASE_bUpdateValueBoolean(FCC("IFTS"), TRUE, P_NORMAL);
    if (n == SENSOR_PADDLEWHEEL) H_DATABASE_bUpdateValueBoolean(FCC("IFTA"), TRUE, P_NORMAL);
    vInitializeMenus(n);
  }
  U32 timeOut = T_SENSOR_u32DerivedTimeOut(p->u32AdcTimeOut);
  if (p->bNetworkSensor && timeOut < 15) timeOut = 15;
  H_DATABASE_bUpdateEverythingFloat(p->fcidInfoItem, p->fTemperature, P_NORMAL, D_TEMPERATURE, p->pString, timeOut);
  if (n == s_u32MainChannel())
    H_DATABASE_bUpdateEverythingFloat(FCC("ITMP"), p->fTemperature, P_NORMAL, D_TEMPERATURE, s_txtTemperature, timeOut);
  vCheckForTemperatureAlarm(n);
}

// The simulated counts run from 41600 down to 35200 and back over 480 readings.
static U32 s_u32SimCounts(TEMP_SENSOR_CONTROL* p)
{
  const S32 pos = p->u16SimPosition;
  const S32 counts = pos < 240 ? 41600 + pos * -6400 / 240 : 35200 - (pos - 240) * -6400 / 240;
  p->u16SimPosition = (U16)((pos + 1) % SIM_POSITIONS);
  return (U32)counts;
}

static void s_vLocalReading(U32 n, U32 counts)
{
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
  if (s_bSimulation) counts = s_u32SimCounts(p);
  p->u32RawCounts = counts;
  p->fTemperature = T_TEMP_fTemperatureOfCounts(counts) + T_TEMP_fOffsetCelsius(p);
  if (s_bNetworkFound) T_TEMP_NET_vLocalReading(n);
  else T_TEMP_vUpdateDatabaseNormal(n, !s_bSimulation);
}

// ---- settings ----

static void vSetDefaultSettings(BOOLEAN bForce)
{
  const U32 prio = bForce ? P_NORMAL : P_DEFAULT_SETTING;
  const BOOLEAN dom = MODEL_bDomesticModel();
  if (dom) {
    static const UNIT_TYPE fahrenheit[] = {U_FAHRENHEIT};
    H_DATABASE_vCheckForValidUnits(FCC("SUTE"), fahrenheit, 1, U_FAHRENHEIT);
  }
  const UNIT_TYPE units = s_u32Fetch(FCC("SLNS"), 0) == 1 ? U_CELSIUS : dom ? U_FAHRENHEIT : U_CELSIUS;
  H_DATABASE_bUpdateEverythingU32(FCC("SUTE"), units, prio, D_UNITS, nullptr, DB_NEVER_STALE);
  for (FOURCHARID id : {FCC("SFTM"), FCC("IFTS"), FCC("IFTA")})
    H_DATABASE_bUpdateEverythingBoolean(id, FALSE, prio, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  BOOLEAN net = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SFEF"), &net, nullptr, nullptr);
  H_DATABASE_bUpdateEverythingFloat(FCC("SATX"), 0, prio, D_TEMPERATURE, net ? s_txtTemp2Alarm : s_txtAuxTempAlarm,
                                    DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("SCAX"), 0, prio, D_FLOAT, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("SATM"), 0, prio, D_TEMPERATURE, net ? s_txtTemp1Alarm : s_txtTempAlarm,
                                    DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("SCAT"), 0, prio, D_FLOAT, nullptr, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("SRTM"), 0, prio, D_TEMPERATURE, net ? s_txtTemp3Alarm : s_txtRemoteTempAlarm,
                                    DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("SRTX"), 0, prio, D_TEMPERATURE,
                                    net ? s_txtTemp4Alarm : s_txtRemoteAuxTempAlarm, DB_NEVER_STALE);
}

static void s_vSetUpChannel(U32 n)
{
  static const struct {
    FOURCHARID info, alarm, calibration;
    DB_TEXT_TABLE text;
    U16 sim;
  } init[NUMBER_OF_SENSORS] = {{FCC("ITMT"), FCC("SATM"), FCC("SCAT"), s_txtTemperature, 34},
                               {FCC("ITMS"), FCC("SATM"), FCC("SCAT"), s_txtTemperature, 0},
                               {FCC("ITMT"), FCC("SATM"), 0, s_txtTemp1, 34},
                               {FCC("ITMS"), FCC("SATX"), 0, s_txtTemp2, 34},
                               {FCC("IRTP"), FCC("SRTM"), 0, s_txtTemp3, 34},
                               {FCC("IRTS"), FCC("SRTX"), 0, s_txtTemp4, 34}};
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
  const U32 timeOut = p->u32AdcTimeOut;
  *p = TEMP_SENSOR_CONTROL{};
  p->u32Source = n;
  p->u8SensorType = (U8)n;
  p->eUnits = (UNIT_TYPE)s_u32Fetch(FCC("SUTE"), U_CELSIUS);
  p->fcidInfoItem = init[n].info;
  p->fcidAlarmItem = init[n].alarm;
  p->fcidCalibrationItem = init[n].calibration;
  p->pString = init[n].text;
  p->u16SimPosition = init[n].sim;
  p->u32AdcTimeOut = n < SENSOR_TEMP1 ? timeOut : 0;
  p->u32NetworkSource = p->u32LocalSource = TEMP_NO_SOURCE;
  p->bNetworkSensor = n >= SENSOR_TEMP1;
  if (p->fcidCalibrationItem) p->fCalibration = s_fFetchFloat(p->fcidCalibrationItem, 0.0f);
  T_TEMP_vSetHysteresis(n);
  T_TEMP_vReadSetpoint(n);
}

static void s_vSetpointChanged(FOURCHARID id, F32 value)
{
  static const struct {
    FOURCHARID id;
    U32 channels[3];
  } takers[] = {{FCC("SATM"), {2, 1, 0}}, {FCC("SATX"), {3, 1, 99}}, {FCC("SRTM"), {4, 99, 99}}, {FCC("SRTX"), {5, 99, 99}}};
  for (const auto& t : takers) {
    if (t.id != id) continue;
    for (U32 n : t.channels) {
      if (n >= NUMBER_OF_SENSORS) continue;
      TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
      p->fAlarmSetpoint = value;
      p->eTempAlarmState = INITIAL_STATE;
      p->bAlarmEnabled = value > ALARM_OFF_BELOW;
      if (!p->bAlarmEnabled) T_TEMP_vWithdrawAlarm(n);
    }
  }
}

static void s_vCalibrationChanged(FOURCHARID id, F32 value)
{
  for (U32 n = 0; n < NUMBER_OF_SENSORS; ++n) {
    TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
    const BOOLEAN local = id == FCC("SCAT") ? n <= SENSOR_PADDLEWHEEL : n == SENSOR_PADDLEWHEEL;
    if (local || (p->bNetworkSensor && p->fcidCalibrationItem == id)) p->fCalibration = value;
  }
}

static F32 s_fLimit(F32 v) { return v > 10.0f ? 10.0f : v < -10.0f ? -10.0f : v; }

static void s_vUnitsChanged(UNIT_TYPE units)
{
  if (units == s_sTempControl[SENSOR_PADDLEWHEEL].eUnits) return;
  const F32 factor = units == U_FAHRENHEIT ? 1.8000001f : 0.5555556f;
  for (U32 n = 0; n <= SENSOR_PADDLEWHEEL; ++n) {
    TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
    p->fCalibration = s_fLimit(p->fCalibration * factor);
    p->eUnits = units;
  }
  H_DATABASE_bUpdateValueFloat(FCC("SCAX"), s_sTempControl[SENSOR_PADDLEWHEEL].fCalibration, P_NORMAL);
  H_DATABASE_bUpdateValueFloat(FCC("SCAT"), s_sTempControl[SENSOR_TRANSDUCER].fCalibration, P_NORMAL);
  for (U32 n = SENSOR_TEMP1; n < NUMBER_OF_SENSORS && s_bNetworkFound; ++n) {
    TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
    p->fCalibration = p->u32LocalSource <= SENSOR_PADDLEWHEEL ? s_sTempControl[p->u32LocalSource].fCalibration : 0.0f;
    p->eUnits = units;
  }
  for (U32 n = 0; n < NUMBER_OF_SENSORS; ++n) T_TEMP_vSetHysteresis(n);
}

static void s_vStateChanged(U32 state)
{
  s_bSimulation = state == STATE_SIMULATION || state == STATE_POINT_OF_SALE;
  if (s_bSimulation) vSetDefaultSettings(TRUE);
}

// ---- mail ----

static void s_vNewData(const MESSAGE_NEW_DATA* m)
{
  if (!s_bStartDelayDone && s_u64NowMs() - s_u64StartMs > START_DELAY_MS) s_bStartDelayDone = TRUE;
  const FOURCHARID id = m->FourCharId;
  if (id == FCC("AD02") || id == FCC("AD00")) {
    if (m->bValid || s_bSimulation) s_vLocalReading(id == FCC("AD02") ? SENSOR_TRANSDUCER : SENSOR_PADDLEWHEEL, m->dbValue.u32Val);
  } else if (id == FCC("SATM") || id == FCC("SATX") || id == FCC("SRTM") || id == FCC("SRTX")) {
    s_vSetpointChanged(id, m->dbValue.fVal);
  } else if (id == FCC("SCAT") || id == FCC("SCAX")) {
    s_vCalibrationChanged(id, m->dbValue.fVal);
  } else if (id == FCC("SUTE")) {
    if (m->bValid) s_vUnitsChanged((UNIT_TYPE)m->dbValue.u32Val);
  } else if (id == FCC("CCST")) {
    s_vStateChanged(m->dbValue.u32Val);
  }
}

void T_TEMP_vHandleMail(GENERIC_MESSAGE* pMail)
{
  if (s_bShutDown) {
    if (pMail->Cmd == CMD_ID_GMSG_RECEIVE) T_INFO_GMSG_vDrop((MSG_GMSG_RECEIVE*)pMail);
    return;
  }
  if (T_TEMP_NET_bHandleMail(pMail)) return;
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN:
      T_TEMP_NET_vShutdown();
      s_bShutDown = TRUE;
      break;
    case CMD_ID_NEW_DATA: s_vNewData((const MESSAGE_NEW_DATA*)pMail); break;
    case CMD_ID_RESET_POS: vSetDefaultSettings(TRUE); break;
    case CMD_ID_RUN_SYSTEM:
      s_vStateChanged(s_u32Fetch(FCC("CCST"), 0));
      H_DATABASE_bRegisterForDataWithConditions(FCC("CCST"), M_WTEMP, TRUE, FALSE, FALSE);
      break;
    default: break;
  }
}

// ---- start ----

static void s_vSubscribe(std::initializer_list<FOURCHARID> ids)
{
  for (FOURCHARID id : ids) H_DATABASE_bRegisterForDataWithConditions(id, M_WTEMP, TRUE, FALSE, FALSE);
}

static void s_vFirstReading(void)
{
  T_SENSOR_vWaitForItem(FCC("AD02"), 10);
  DB_ATTRIBUTES a = {};
  DB_DATA_TYPE v = {};
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetch(FCC("AD02"), &v, &valid, &a);
  s_sTempControl[SENSOR_TRANSDUCER].u32AdcTimeOut = a.u32TimeOut == DB_NEVER_STALE ? 0 : a.u32TimeOut;
  s_sTempControl[SENSOR_PADDLEWHEEL].u32AdcTimeOut = s_sTempControl[SENSOR_TRANSDUCER].u32AdcTimeOut;
  if (valid) s_vLocalReading(SENSOR_TRANSDUCER, v.u32Val);
  H_DATABASE_bRegisterForDataWithConditions(FCC("AD02"), M_WTEMP, TRUE, TRUE, TRUE);
}

void T_TEMP_vSetup(void)
{
  s_u64StartMs = s_u64NowMs();
  s_bSimulation = s_bStartDelayDone = s_bMenusRegistered = s_bShutDown = FALSE;
  s_u32AlarmMailbox = 0;
  s_vSubscribe({FCC("SFEF"), FCC("ITMC"), FCC("IERD")});
  BOOLEAN net = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SFEF"), &net, nullptr, nullptr);
  s_bNetworkFound = net;
  s_u32NetworkTempCount = s_u32Fetch(FCC("ITMC"), 0);
  T_TEMP_NET_vInit();
  T_TEMP_NET_vRegisterWithNetwork();
  vSetDefaultSettings(FALSE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SUTE"), M_WTEMP, TRUE, TRUE, TRUE);
  s_sTempControl[SENSOR_TRANSDUCER].u32AdcTimeOut = 0;
  s_vSetUpChannel(SENSOR_TRANSDUCER);
  s_vFirstReading();
  for (U32 n = SENSOR_PADDLEWHEEL; n < NUMBER_OF_SENSORS; ++n) s_vSetUpChannel(n);
  s_vSubscribe({FCC("SNT1"), FCC("SNT2"), FCC("SNT3"), FCC("SNT4"), FCC("SATM"), FCC("SATX"), FCC("SRTM"),
                FCC("SRTX"), FCC("SCAT")});
  T_TEMP_NET_vUpdateNetworkTempMenus(0, TRUE);
  if (!MODEL_bDomesticModel())
    U_MENU_bRegisterMainSelectorMenu(s_txtUnitsTemp, Setup, MENU_UNITS_TEMP, FCC("SUTE"), 2, s_unitsChoices,
                                     s_unitsValues, M_BASIC);
  s_u32AlarmMailbox = T_SENSOR_u32WaitForAlarmMailbox();
  L_SEMA_Signal(SEMA_TEMP_INIT);
}

void T_TEMP_vSetClockForTest(U64 (*pfnNowMs)(void)) { s_pfnNowMs = pfnNowMs; }

void T_TEMP_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_SENSOR_vPublishMailbox(FCC("TTEM"), M_WTEMP, "Somebody else registered the Water Temperature Task Maibox");
  T_TEMP_vSetup();
  for (;;) {
    RTXCMSG* mail = L_MBOX_ReceiveWait(M_WTEMP);
    if (!mail) continue;
    T_TEMP_vHandleMail((GENERIC_MESSAGE*)mail);
    H_MEMORY_vDumpMail(mail);
  }
}
