#include "t_nmea_diag_seam.h"

#include <math.h>
#include <stdio.h>

#include <atomic>

static std::atomic<const T_NMEA_DIAG_CALLS*> s_pCalls{nullptr};

void T_NMEA_DIAG_vSetCalls(const T_NMEA_DIAG_CALLS* pCalls) { s_pCalls.store(pCalls); }

BOOLEAN T_NMEA_DIAG_bBlinkState(void)
{
  const T_NMEA_DIAG_CALLS* c = s_pCalls.load();
  return c && c->pfnBlinkState ? c->pfnBlinkState() : TRUE;
}

void T_NMEA_DIAG_vFormatTime(time_t nTime, char* sTime, char* sDate)
{
  const T_NMEA_DIAG_CALLS* c = s_pCalls.load();
  if (c && c->pfnFormatTime) {
    c->pfnFormatTime(nTime, sTime, sDate);
    return;
  }
  struct tm t = {};
  gmtime_r(&nTime, &t);
  if (sTime) sprintf(sTime, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  if (sDate) sprintf(sDate, "%02d/%02d/%02d", t.tm_mon + 1, t.tm_mday, t.tm_year % 100);
}

void T_NMEA_DIAG_vFormatPosition(DATA_TYPE eType, double dDegrees, char* pBuffer, U32 u32Format, U32 u32Lang)
{
  const T_NMEA_DIAG_CALLS* c = s_pCalls.load();
  if (c && c->pfnFormatPosition) {
    c->pfnFormatPosition(eType, dDegrees, pBuffer, u32Format, u32Lang);
    return;
  }
  sprintf(pBuffer, "%.6f", fabs(dDegrees));
}

DRAW_FUNCTION* T_NMEA_DIAG_pInfoLayer(void)
{
  const T_NMEA_DIAG_CALLS* c = s_pCalls.load();
  return c ? c->pfnDrawInfoLayer : nullptr;
}
