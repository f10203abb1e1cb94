// Shared inside the water temperature task: the channel table and the steps that the local
// side (t_temp.cpp) and the network side (t_temp_net.cpp) both take.
#pragma once

#include "h_database.h"
#include "gmsg_address.h"
#include "t_temp.h"
#include "u_convert.h"

typedef enum : U32 {
  INITIAL_STATE = 0,
  WAITING_TO_EXCEED_SP = 1,
  WAITING_TO_DROP_BELOW_SP = 2,
  WAITING_TO_EXCEED_SP_PLUS_HYST = 3,
  WAITING_TO_DROP_BELOW_SP_LESS_HYST = 4
} TEMP_ALARM_STATE;

enum : U32 { TEMP_NO_SOURCE = 0xFFFFFFFFu };

typedef struct {
  U32 u32Source;
  BOOLEAN bSensorFound;
  BOOLEAN bMenusUp;
  BOOLEAN bAlarmEnabled;
  U8 u8SensorType;
  U32 u32RawCounts;
  UNIT_TYPE eUnits;
  FOURCHARID fcidInfoItem;
  FOURCHARID fcidAlarmItem;
  FOURCHARID fcidCalibrationItem;
  F32 fTemperature;
  F32 fAlarmSetpoint;
  F32 fCalibration;
  F32 fAlarmHysteresis;
  F32 fAlarmWindow;
  DB_TEXT_TABLE pString;
  U32 u32AdcTimeOut;
  U16 u16SimPosition;
  TEMP_ALARM_STATE eTempAlarmState;
  U32 u32NetworkSource;
  U32 u32LocalSource;
  BOOLEAN bNetworkSensor;
} TEMP_SENSOR_CONTROL;

extern TEMP_SENSOR_CONTROL s_sTempControl[NUMBER_OF_SENSORS];
extern BOOLEAN s_bNetworkFound;
extern U32 s_u32NetworkTempCount;

// Local side, called by the network side.
void T_TEMP_vUpdateDatabaseNormal(U32 n, BOOLEAN bRangeCheck);
void T_TEMP_vReadSetpoint(U32 n);
void T_TEMP_vSetHysteresis(U32 n);
F32 T_TEMP_fOffsetCelsius(const TEMP_SENSOR_CONTROL* p);
void T_TEMP_vRegisterLocalAlarmMenus(void);
void T_TEMP_vWithdrawAlarm(U32 n);

// Network side.
void T_TEMP_NET_vInit(void);
void T_TEMP_NET_vRegisterWithNetwork(void);
void T_TEMP_NET_vLocalReading(U32 u32Sensor);
BOOLEAN T_TEMP_NET_bHandleMail(GENERIC_MESSAGE* pMail);
void T_TEMP_NET_vSetNetworkSource(U32 n);
void T_TEMP_NET_vUpdateNetworkTempMenus(U32 u32Count, BOOLEAN bInitial);
void T_TEMP_NET_vShutdown(void);
