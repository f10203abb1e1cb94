// The NMEA 2000 value alarms: shallow and deep water, water and air temperature, total fuel and
// the engine warning signals, each compared once a second (from the gauge pages' tick) with the
// limit the user set in the alarm menus, raising and clearing the alarm task's alarm by mail.
// One object, used in the view task only.
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "nmea2k_map.h"
#include "u_dataid.h"
#include "u_wstring.h"

typedef enum _tag_COMPARER { LOWER = 0, GREATER = 1, EQUALER = 2 } COMPARER;

class CAlarmProperty {
 public:
  CAlarmProperty(DATA_ID id, COMPARER c, const ARRAY_OF_STRING_PTRS* pMessage, FOURCHARID fcid, FOURCHARID ufcid,
                 float fMinValue)
      : m_DataID(id), m_Comparer(c), m_pMessage(pMessage), m_fcid(fcid), m_ufcid(ufcid), m_fMinValue(fMinValue)
  {
  }
  DATA_ID GetDataID(void) const { return m_DataID; }
  float GetMinValue(void) const { return m_fMinValue; }
  COMPARER GetComparer(void) const { return m_Comparer; }
  BOOLEAN GetStatus(void) const { return m_bActivated; }
  const ARRAY_OF_STRING_PTRS* GetMessage(void) const { return m_pMessage; }
  FOURCHARID GetFcid(void) const { return m_fcid; }
  FOURCHARID GetUnitFcid(void) const { return m_ufcid; }
  void SetStatus(BOOLEAN b) { m_bActivated = b; }

 private:
  DATA_ID m_DataID;
  COMPARER m_Comparer;
  BOOLEAN m_bActivated = FALSE;  // raised by this object
  const ARRAY_OF_STRING_PTRS* m_pMessage;
  FOURCHARID m_fcid;   // the limit (a float with a unit item, else a number)
  FOURCHARID m_ufcid;  // the display unit of the limit, 0 for none
  float m_fMinValue;   // a limit below this (or equal, within 0.00001, for a unit item) is off
};

class CAlarm {
 public:
  static CAlarm* pGetInstance(void);
  static void vReleaseAlarmInstance(void);
  // Every watched data id with a stored value is checked against its rules.
  void OnTick(void);
  void vCheckNMEA2KAlarms(DATA_ID id, const DB_DATA_TYPE* pData);
  void vAddAlarm(U32 priority, const ARRAY_OF_STRING_PTRS* pMessage);
  void vClearAlarm(U32 priority);
  // The rule of an alarm number (tests), or none.
  const CAlarmProperty* pRule(U32 priority) const;
  ~CAlarm();

 private:
  CAlarm();
  void vHandle(U32 priority, CAlarmProperty* p, const DB_DATA_TYPE* pData);
  CN2kMap<U32, CAlarmProperty*, 82> m_Alarms;
  static CAlarm* pInstance;
};
