// The alarm task's messages to other units: the removal of an alarm, its payload descriptor
// for the serializer, and the port of the alarm task's message map.
#pragma once

#include "t_info_gmsg.h"

enum : U32 {
  GMSG_ID_ALARM_RECEIVE_DATA = 0x190001,
  ALARM_SERVICE_PORT = SERVICE_PORT_QZ_ALARM_BASE,  // 50752
};

// Payload of GMSG_ID_ALARM_RECEIVE_DATA; this unit only sends activate 0 (the alarm is gone).
// On the wire: the version word 1, then activate and priority, 32 bits little-endian each.
typedef struct {
  U32 activate;
  U32 priority;
} NETWORK_ALARM_MESSAGE;
extern const G_DATA_TYPE DT_NETWORK_ALARM_MESSAGE;
