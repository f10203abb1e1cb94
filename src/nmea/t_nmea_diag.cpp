// The figures of the GPS diagnostics view.
#include "t_nmea_diag.h"

#include <math.h>
#include <stdio.h>

#include <algorithm>

#include "h_database.h"
#include "u_convert.h"

static FOURCHARID s_item(int i)
{
  static const char digits[] = "123456789ABCDEFGHIJK";
  return FOURCC('I', 'S', i < 20 ? 'A' : 'B', digits[i % 20]);
}

int T_NMEA_nDiagnosticSatellites(NMEA_DIAG_SATELLITE* pList)
{
  int n = 0;
  for (int i = 0; i < NMEA_DIAG_ITEMS; i++) {
    U32 w = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(s_item(i), &w, &valid, nullptr) || !valid || w == 0) continue;
    pList[n++] = {(U8)(w & 0x7F), (U8)((w >> 8) & 0x7F), (U8)((w >> 24) & 0x7F), (U16)((w >> 15) & 0x1FF),
                  (BOOLEAN)((w >> 31) & 1)};
  }
  std::stable_sort(pList, pList + n, [](const NMEA_DIAG_SATELLITE& a, const NMEA_DIAG_SATELLITE& b) {
    return a.u16Azimuth < b.u16Azimuth;
  });
  return n;
}

void T_NMEA_vDiagnosticAverages(const NMEA_DIAG_SATELLITE* pList, int nCount, U32* pu32Average, U32* pu32Top4)
{
  U32 cnos[NMEA_DIAG_ITEMS];
  int n = 0;
  U32 sum = 0;
  for (int i = 0; i < nCount && i < NMEA_DIAG_ITEMS; i++)
    if (pList[i].u8Cno) cnos[n++] = pList[i].u8Cno, sum += pList[i].u8Cno;
  *pu32Average = n ? (sum * 10 / n + 5) / 10 : 0;
  *pu32Top4 = 0;
  if (n < 4) return;
  std::partial_sort(cnos, cnos + 4, cnos + n, [](U32 a, U32 b) { return a > b; });
  *pu32Top4 = ((cnos[0] + cnos[1] + cnos[2] + cnos[3]) * 5 / 2 + 5) / 10;
}

void T_NMEA_vDiagnosticCourse(char* pText, int nSize)
{
  F32 course = 0;
  H_DATABASE_bFetchFloat(FCC("IHDG"), &course, nullptr, nullptr);
  U32 unit = U_DEG_TRUE;
  H_DATABASE_bFetchU32(FCC("SUHD"), &unit, nullptr, nullptr);
  if (unit == U_DEG_MAGNETIC) {
    F32 variation = 0;
    if (!H_DATABASE_bFetchFloat(FCC("IMGV"), &variation, nullptr, nullptr)) {
      snprintf(pText, (size_t)nSize, "---");
      return;
    }
    course = (F32)fmod(course + 360.0 - variation, 360.0);
  }
  snprintf(pText, (size_t)nSize, "%03.0f", course);
}
