// Positions for tests through the vendor library's conversions: degrees to chart metres (the
// result code returned) and chart metres to degrees (0, 0 when the point has none).
#pragma once

#include "gp_navig.h"

inline ERRORCODE DegreesToMM(double lat, double lon, POINT* pMM)
{
  const POSITION pos{lat, lon};
  return nv_DegrToMeter(&pos, pMM);
}

inline POSITION MMToDegrees(POINT mm)
{
  POSITION pos{};
  if (!gp_Accepted(nv_MeterToDegr(&mm, &pos))) pos = POSITION{};
  return pos;
}

inline void MMToDegrees(POINT mm, double* pLat, double* pLon)
{
  const POSITION pos = MMToDegrees(mm);
  *pLat = pos.lat, *pLon = pos.lon;
}
