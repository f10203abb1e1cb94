// Alarm mail: how any task raises (CMD_ID_SET_ALARM / CMD_ID_SET_EXT_ALARM) and withdraws
// (CMD_ID_CLEAR_ALARM) an alarm at the alarm task's mailbox, published under 'TALR', and how
// peer units that share alarms are added and removed. Producers never draw or sound alarms.
#pragma once

#include "g_icon.h"
#include "l_mbox.h"
#include "gmsg_address.h"
#include "t_tone.h"

// The identity and rank of an alarm (lower = more serious); the numbers travel between units.
// A fixed 32-bit type: any number a sender or peer puts in is a value the task can check.
typedef enum : S32 {
  MOST_SERIOUS_ALARM = 0, HARDWARE_FAULT_ALARM = 1, SOFTWARE_FAULT_ALARM = 2, DEPTH_ALARM = 3,
  REMOTE_DEPTH_ALARM = 4, LOW_BATTERY_ALARM = 5, SHALLOW_WATER_DEPTH_ALARM = 6, DEEP_WATER_DEPTH_ALARM = 7,
  SHALLOW_WATER_DEPTH2_ALARM = 8, DEEP_WATER_DEPTH2_ALARM = 9, DOWNRIGGER_DEPTH_ALARM = 10,
  MAINTENANCE_ALARM1 = 11, MAINTENANCE_ALARM2 = 12, SPEED_ALARM = 13, REMOTE_SPEED_ALARM = 14,
  RETRACTION_ALARM = 15, DEPLOYMENT_ALARM = 16, VAREK_SPEED_ALARM = 17, VAREK_REMOTE_SPEED_ALARM = 18,
  FTC_MINDEPTH_ALARM = 19, STARTUP_UI_ALARM = 20, DHCP_ERROR_ALARM = 21, IP_ADDRESS_CONFLICT_ALARM = 22,
  MAC_ADDRESS_CONFLICT_ALARM = 23, IP_SETUP_ERROR_ALARM = 24, ETHERNET_CONNECTION_FAULT_ALARM = 25,
  FATAL_ETHERNET_ERROR_ALARM = 26, NAV_OFF_COURSE_ALARM = 27, NAV_KX_OFFCOURSE_ALARM = 28,
  NAV_PAST_WAYPOINT_ALARM = 29, NAV_ARRIVAL_ALARM = 30, NAV_KX_ARRIVAL_ALARM = 31, NAV_DRIFT_ALARM = 32,
  NAV_UI_ALARM = 33, GATEWAY_UI_ALARM = 34, DATASOURCE_ALARM_ENGINE = 35, DATASOURCE_ALARM_TANK = 36,
  DATASOURCE_ALARM_SPEED = 37, DATASOURCE_ALARM_DEPTH = 38, DATASOURCE_ALARM_ATTITUDE = 39,
  DATASOURCE_ALARM_HEADING = 40, DATASOURCE_ALARM_TEMP_AIR = 41, DATASOURCE_ALARM_TEMP_WATER = 42,
  DATASOURCE_ALARM_HUMIDITY = 43, DATASOURCE_ALARM_PRESSURE = 44, DATASOURCE_ALARM_WIND = 45,
  DATASOURCE_ALARM_ENGINE2 = 46, DATASOURCE_ALARM_TANK2 = 47, AIS_CPA_ALARM = 48,
  SEA_TEMPERATURE_HIGH_ALARM = 49, SEA_TEMPERATURE_LOW_ALARM = 50, AIR_TEMPERATURE_HIGH_ALARM = 51,
  AIR_TEMPERATURE_LOW_ALARM = 52, BAROMETER_FAILURE_ALARM = 53, ATMOSPHERIC_PRESSURE_RISING_ALARM = 54,
  ATMOSPHERIC_PRESSURE_FALLING_ALARM = 55, TOTAL_FUEL_ALARM = 56, CHECK_ENGINE_ALARM = 57,
  ENGINE_OVER_TEMP_ALARM = 58, ENGINE_LOW_OIL_PRESSURE_ALARM = 59, ENGINE_LOW_OIL_VALUE_ALARM = 60,
  ENGINE_LOW_FUEL_PRESSURE_ALARM = 61, ENGINE_LOW_SYSTEM_VOLTAGE_ALARM = 62,
  ENGINE_LOW_COOLANT_LEVEL_ALARM = 63, ENGINE_WATER_FLOW_ALARM = 64, ENGINE_CHARGE_INDICATOR_ALARM = 65,
  WEATHER_LINK_ALARM_HARDWARE_FAILURE = 66, WEATHER_LINK_ALARM_CHECK_ANTENNA = 67,
  WEATHER_LINK_ALARM_NVN_CLEAR_SUCCESS = 68, WEATHER_LINK_ALARM_NVN_CLEAR_FAILURE = 69,
  BAROMETER_BATTERY_LOW_ALARM = 70, AUX_WATER_TEMPERATURE_ALARM = 71, WATER_TEMPERATURE_ALARM = 72,
  REMOTE_AUX_WATER_TEMPERATURE_ALARM = 73, REMOTE_WATER_TEMPERATURE_ALARM = 74, HEADING_LOST_ALARM = 75,
  WATER_TEMP_LOST = 76, ACCESSORY_LOST_ALARM = 77, TIMER_ALARM = 78, VOLTAGE_LOW_WARNING = 79,
  VOLTAGE_HIGH_WARNING = 80, LEAST_IMPORTANT_ALARM = 81, NUMBER_OF_SUPPORTED_ALARMS = 82
} ALARM_PRIORITY;

typedef void (*ALARM_FUNCTION)(void);

// Raise mail, allocated by the sender with H_MEMORY_pvMalloc; the alarm task keeps the record
// as its list entry and frees it. Texts, icons, tones and functions stay the sender's and must
// remain valid while the alarm is listed.
typedef struct {
  GENERIC_MESSAGE header;
  ALARM_PRIORITY Priority;
  BOOLEAN bExtended;  // set by the alarm task from the command
  const ICON* pLeftIcon;
  const ICON* pRightIcon;
  const char* pMessageString;  // NULL shows nothing
  const char* pLeftChoice;     // extended alarms only
  const char* pRightChoice;
  ALARM_FUNCTION pFunctionCbLeftKeyAction;
  ALARM_FUNCTION pFunctionCbRightKeyAction;
  TONE_SEQUENCE InitialToneID;  // first tone; 0 = none or the custom one
  const TONE_BURST* pInitialCustomTone;
  TONE_SEQUENCE ReminderToneID;  // repeated while shown; 0 = none or the custom one
  const TONE_BURST* pReminderCustomTone;
  ALARM_FUNCTION pFunctionAlarmCancel;  // acknowledged by a key, replaced, or refused in the in-line test
} ALARM_SET_MESSAGE;

typedef struct {
  GENERIC_MESSAGE header;  // CMD_ID_CLEAR_ALARM
  ALARM_PRIORITY Priority;
} ALARM_CLEAR_MESSAGE;

typedef struct {
  GENERIC_MESSAGE header;  // CMD_ID_ALARM_ADD_PEER
  BOOLEAN bAdd;
  GMSG_ADDRESS gmsgAddress;
} ALARM_NETWORK_PEER_ADD_MSG;

// Post the peer change to M_ALARM; FALSE only when the mail cannot be allocated.
BOOLEAN U_ALARM_bAddPeer(const GMSG_ADDRESS* PeerAddress);
BOOLEAN U_ALARM_bRemovePeer(const GMSG_ADDRESS* PeerAddress);
