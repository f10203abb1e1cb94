// The readouts' and waypoints' calls handed to the GPS diagnostics view below them, installed
// at start-up: a static registration, so that the unit has them before its first task runs.
#include "t_info.h"
#include "t_info_nbr.h"
#include "t_nmea_diag_seam.h"

static void s_formatTime(time_t nTime, char* sTime, char* sDate)
{
  T_INFO_vFormatTimeAscii(nTime, TRUE, TRUE, sTime, sDate, nullptr, FALSE);
}

static void s_formatPosition(DATA_TYPE eType, double dDegrees, char* pBuffer, U32 u32Format, U32 u32Lang)
{
  U_NAV_vFormatPosition(eType, dDegrees, pBuffer, (NAV_FORMAT_ENUM)u32Format, u32Lang, IPS_SPACE);
}

static const T_NMEA_DIAG_CALLS s_diagCalls = {
    T_INFO_bBlinkState,
    s_formatTime,
    s_formatPosition,
    T_INFO_vDrawInfoLayer_Instrumentation_TrackChartView,
};

[[maybe_unused]] static const bool s_bInstalled = (T_NMEA_DIAG_vSetCalls(&s_diagCalls), true);
