// The battery task: supply voltage, charge percentage, low and high voltage alarms and the
// low-voltage power-off.
#include "t_battery.h"

#include <math.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_sensor.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

// Turns raw supply samples into a voltage and a charge percentage, publishes both, and decides on
// alarms and power-off. T_BATTERY_vMain publishes the mailbox, runs T_BATTERY_vSetup and then
// handles one mail at a time; setup has to come first because it primes the filter, the flags and
// the set point. A sample passes through s_vNewData to s_vSample, which judges the power-off by
// the smoothed voltage, but alarms and published values by the unsmoothed one. Once
// s_bWaitingForShutdown is set, further mail has no effect.
#define T27(s) U_WSTRING_TEXT27(s)

static const F32 OFF_SETPOINT = 8.0f;       // 'SLBV' at or below: no low-battery alarm
static const F32 SHUTDOWN_VOLTS = 8.0f;     // filtered supply below: power off
static const F32 HIGH_VOLTS = 18.0f;
static const F32 EMPTY_VOLTS = 10.5f;
// Entry i is the voltage at which the charge reaches (i + 1) * 10 percent: 11.60 V is 10, 12.35 V
// is 100. The entries must rise strictly, because the search and the division by their gaps depend
// on it.
static const F32 s_f32volt[10] = {11.60f, 11.65f, 11.75f, 11.85f, 11.95f, 12.05f, 12.10f, 12.20f, 12.25f, 12.35f};
// The low end equals OFF_SETPOINT, so choosing 8.0 switches the low-battery alarm off.
static const MENU_LIMITS alowBattLimits[] = {{U_NONE, 8.0f, 13.5f, 0.5f}};

static const ARRAY_OF_STRING_PTRS s_txtLowVoltage = T27("Low Voltage");
static const ARRAY_OF_STRING_PTRS s_txtInputVoltageHigh = T27("Input Voltage High");
static const ARRAY_OF_STRING_PTRS s_txtVoltage = T27("Voltage");
static const ARRAY_OF_STRING_PTRS s_txtBattery = T27("Battery");
static const ARRAY_OF_STRING_PTRS s_txtLowBatteryAlarm = T27("Low Battery Alarm");
static const ARRAY_OF_STRING_PTRS s_txtOff = T27("Off");
static const ARRAY_OF_STRING_PTRS s_txtVolt = T27("V");

// Holds 13 times the smoothed voltage, not the voltage itself.
static F32 fRegister;
static F32 s_fLowVoltageAlarmSetpoint;
static BOOLEAN s_bBatAlarmActive;
static BOOLEAN bBatHighWarningActive;
// -1 means that no percentage has been shown yet.
static S8 s_s8DisplayPercentage;
static U32 s_u32AdcTimeOut;
static U32 s_u32AlarmMailbox;

// The alarm task's mailbox, looked up when first needed: the battery task never waits for it,
// so the voltage is published also where no alarm task runs (the System status page).
static U32 s_alarmMailbox(void)
{
  // Zero doubles as "not found yet", so a failed lookup is repeated at the next call.
  if (s_u32AlarmMailbox == 0) H_DATABASE_bFetchU32(FCC("TALR"), &s_u32AlarmMailbox, nullptr, nullptr);
  return s_u32AlarmMailbox;
}
static BOOLEAN s_bWaitingForShutdown;

F32 T_BATTERY_fVolts(U32 u32Raw)
{
  // Integer arithmetic in hundredths of a volt, rounded down. Raw 32768 gives 512, then 116224 +
  // 7147 = 123371, so 1233 and 12.33 V; raw 0 still gives 0.71 V.
  const U32 hundredths = ((u32Raw / 64) * 227 + 7147) / 100;
  return (F32)hundredths * 0.01f;
}

S8 T_BATTERY_s8Percentage(F32 v)
{
  if (v > s_f32volt[9]) return 100;
  if (v < EMPTY_VOLTS) return 0;
  // Finds the first entry above v, stopping at the last one so that exactly 12.35 V stays inside
  // the table. For 11.28 V i is 0 and v lies 0.78 V into the 1.10 V span above EMPTY_VOLTS: 0.709,
  // shown as 7 percent.
  int i = 0;
  while (i < 9 && !(v < s_f32volt[i])) ++i;
  const F32 lower = i == 0 ? EMPTY_VOLTS : s_f32volt[i - 1];
  const F32 sum = (F32)i + (v - lower) / (s_f32volt[i] - lower);
  return (S8)(10.0 * (double)sum);
}

// Falls at once, rises only by 3 or more or straight to 100, leaves 100 only at 98.
static S8 s_s8Hysteresis(S8 shown, S8 p)
{
  if (shown == 100) return p <= 98 ? p : shown;  // a full battery does not flicker to 99
  // With 50 shown, 51 and 52 are ignored, 53 is taken, and 49 is taken at once. The first value
  // after setup replaces -1 whatever it is.
  if (shown == -1 || p == 100 || p < shown || p > shown + 2) return p;
  return shown;
}

static void s_vRequestPowerOff(void)
{
  U32 mbox = 0;
  if (!H_DATABASE_bFetchU32(FCC("TKBD"), &mbox, nullptr, nullptr)) return;  // tried again next sample
  auto* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE));
  if (!m) return;
  m->Cmd = CMD_ID_SHUTDOWN;
  // A successful send hands the message to the receiver; a refused one still belongs to this task
  // and is freed here.
  if (L_MBOX_Send((MBOX)mbox, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  s_bWaitingForShutdown = TRUE;
}

static void s_vCheckAlarms(F32 v)
{
  const int lang = nCurrentLanguage();
  // The flag limits the calls to the crossings: one raise at 18 V or more, one clear on dropping
  // below.
  if (v >= HIGH_VOLTS && !bBatHighWarningActive) {
    T_SENSOR_vRaiseAlarm(s_alarmMailbox(), VOLTAGE_HIGH_WARNING, s_txtInputVoltageHigh[lang], (TONE_SEQUENCE)0);
    bBatHighWarningActive = TRUE;
  } else if (v < HIGH_VOLTS && bBatHighWarningActive) {
    T_SENSOR_vClearAlarm(s_alarmMailbox(), VOLTAGE_HIGH_WARNING);
    bBatHighWarningActive = FALSE;
  }
  if (s_fLowVoltageAlarmSetpoint <= OFF_SETPOINT) return;
  // With a set point of 11.5, a sample of 11.4 raises the alarm, further low samples do nothing,
  // and one of 11.6 arms it again.
  if (v <= s_fLowVoltageAlarmSetpoint && !s_bBatAlarmActive) {
    T_SENSOR_vRaiseAlarm(s_alarmMailbox(), LOW_BATTERY_ALARM, s_txtLowVoltage[lang], TONE_GENERAL_ALERT);
    s_bBatAlarmActive = TRUE;
  } else if (v > s_fLowVoltageAlarmSetpoint) {
    s_bBatAlarmActive = FALSE;  // re-armed; the shown alarm stays until acknowledged
  }
}

static void s_vSample(U32 raw)
{
  const F32 v = T_BATTERY_fVolts(raw);
  // The factors are 12/13 and 1/13, so one sample moves the result by a thirteenth of its
  // difference. From 13 V a single 0.71 V reading only gives about 12.05 V, while a steady 7 V
  // needs 23 samples to fall below 8 V.
  fRegister = v + fRegister * 0.9230769f;
  const F32 filtered = fRegister * 0.07692308f;
  if (filtered < SHUTDOWN_VOLTS) s_vRequestPowerOff();
  s_vCheckAlarms(v);
  const U32 timeOut = T_SENSOR_u32DerivedTimeOut(s_u32AdcTimeOut);
  H_DATABASE_bUpdateEverythingFloat(FCC("IVLT"), v, P_NORMAL, D_VOLTAGE, s_txtVoltage, timeOut);
  s_s8DisplayPercentage = s_s8Hysteresis(s_s8DisplayPercentage, T_BATTERY_s8Percentage(v));
  H_DATABASE_bUpdateEverythingU32(FCC("IBAT"), (U32)(S32)s_s8DisplayPercentage, P_NORMAL, D_PERCENT, s_txtBattery,
                                  timeOut);
}

static void s_vNewSetpoint(F32 f)
{
  // Clearing the flag lets the next sample be judged against the new value, even if the old one
  // had already raised the alarm.
  s_fLowVoltageAlarmSetpoint = f;
  s_bBatAlarmActive = FALSE;
  if (f <= OFF_SETPOINT) T_SENSOR_vClearAlarm(s_alarmMailbox(), LOW_BATTERY_ALARM);
}

static void s_vNewData(const MESSAGE_NEW_DATA* m)
{
  if (m->FourCharId == FCC("AD05")) {
    // An invalid sample leaves the filter, the alarms and the published values as they were.
    if (!m->bValid) {
      log_me("[%d]%s: BATTERY_VOLTAGE_ADC data lost\n", __LINE__, "T_BATTERY_vHandleNewData");
      return;
    }
    s_vSample(m->dbValue.u32Val);
  } else if (m->FourCharId == FCC("SLBV")) {
    s_vNewSetpoint(m->dbValue.fVal);
  }
}

static void s_vRegisterMenu(void)
{
  U_MENU_bRegisterMainSliderMenu(s_txtLowBatteryAlarm, Alarms, MENU_LOW_BATT_ALARM, FCC("SLBV"), alowBattLimits,
                                 s_txtOff, nullptr, s_txtVolt, M_BASIC);
}

void T_BATTERY_vHandleMail(GENERIC_MESSAGE* pMail)
{
  if (s_bWaitingForShutdown) return;
  switch (pMail->Cmd) {
    case CMD_ID_NEW_DATA: s_vNewData((const MESSAGE_NEW_DATA*)pMail); break;
    // Only the database item is written here; the working copy changes in s_vNewSetpoint when the
    // 'SLBV' mail arrives.
    case CMD_ID_RESET_POS: H_DATABASE_bUpdateValueFloat(FCC("SLBV"), OFF_SETPOINT, P_NORMAL); break;
    case CMD_ID_RUN_SYSTEM: s_vRegisterMenu(); break;
    default: break;
  }
}

static void s_vCreateItems(void)
{
  DB_DATA_TYPE v = {};
  v.fVal = OFF_SETPOINT;
  DB_ATTRIBUTES a = {D_VOLTAGE, s_txtLowVoltage, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(FCC("SLBV"), &v, P_NORMAL, &a);
  s_fLowVoltageAlarmSetpoint = v.fVal;
  BOOLEAN ice = FALSE, valid = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SICE"), &ice, &valid, nullptr);
  DB_DATA_TYPE src = {};
  src.u32Val = FCC("IVLT");
  DB_ATTRIBUTES fa = {D_FCID, s_txtVoltage, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(FCC("BVLT"), &src, P_NORMAL, &fa);
  src.u32Val = FCC("IBAT");
  // The readout lists take named items only, so without a text the battery box is not offered
  // outside ice mode.
  fa.ppcText = valid && ice ? s_txtBattery : nullptr;
  H_DATABASE_vReadOrSetDefault(FCC("BBAT"), &src, P_NORMAL, &fa);
  // Wakes the info task, which rebuilds the readout lists with these items.
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

void T_BATTERY_vSetup(void)
{
  fRegister = 169.0f;  // 13 x 13.0 V
  s_bBatAlarmActive = FALSE;
  bBatHighWarningActive = FALSE;
  s_s8DisplayPercentage = -1;
  s_bWaitingForShutdown = FALSE;
  H_DATABASE_bRegisterForDataWithConditions(FCC("AD05"), M_BATTERY, TRUE, TRUE, TRUE);
  // The time-out is read from the attributes of 'AD05' below, so the item has to exist first.
  T_SENSOR_vWaitForItem(FCC("AD05"), 1);
  DB_ATTRIBUTES a = {};
  H_DATABASE_bFetch(FCC("AD05"), nullptr, nullptr, &a);
  s_u32AdcTimeOut = a.u32TimeOut == DB_NEVER_STALE ? 0 : a.u32TimeOut;
  s_vCreateItems();
  H_DATABASE_bRegisterForDataWithConditions(FCC("SLBV"), M_BATTERY, TRUE, TRUE, TRUE);
  s_u32AlarmMailbox = 0;
  s_alarmMailbox();
}

void T_BATTERY_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_SENSOR_vPublishMailbox(FCC("TBAT"), M_BATTERY, "Somebody else registered the Battery Task Maibox");
  T_BATTERY_vSetup();
  for (;;) {
    RTXCMSG* mail = L_MBOX_ReceiveWait(M_BATTERY);
    if (!mail) continue;
    T_BATTERY_vHandleMail((GENERIC_MESSAGE*)mail);
    // The mail is released here after handling, so a handler must not keep a pointer into it.
    H_MEMORY_vDumpMail(mail);
  }
}
