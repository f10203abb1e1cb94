// Calls of the GPS diagnostics view into the readouts and waypoints above the NMEA task: the
// blink phase, the time and position formats and the info layer drawn over the view. The
// application installs its table at start-up; until then the view draws its own plain forms
// (always on, 24-hour UTC time, month/day/year date, decimal degrees) and has no info layer.
#pragma once

#include <time.h>

#include "u_convert.h"
#include "u_view.h"

typedef struct {
  BOOLEAN (*pfnBlinkState)(void);
  // Narrow texts; either output may be null.
  void (*pfnFormatTime)(time_t nTime, char* sTime, char* sDate);
  // eType D_POSITION_LAT or D_POSITION_LON, u32Format the 'SIPF' format, space separators.
  void (*pfnFormatPosition)(DATA_TYPE eType, double dDegrees, char* pBuffer, U32 u32Format, U32 u32Lang);
  DRAW_FUNCTION* pfnDrawInfoLayer;
} T_NMEA_DIAG_CALLS;

// The table stays the caller's and must outlive every call; null takes it away, and a null
// member answers in the plain form.
void T_NMEA_DIAG_vSetCalls(const T_NMEA_DIAG_CALLS* pCalls);

BOOLEAN T_NMEA_DIAG_bBlinkState(void);
void T_NMEA_DIAG_vFormatTime(time_t nTime, char* sTime, char* sDate);
void T_NMEA_DIAG_vFormatPosition(DATA_TYPE eType, double dDegrees, char* pBuffer, U32 u32Format, U32 u32Lang);
DRAW_FUNCTION* T_NMEA_DIAG_pInfoLayer(void);
