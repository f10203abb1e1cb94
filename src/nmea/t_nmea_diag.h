// The figures of the GPS diagnostics view, read afresh from the settings items at each draw.
#pragma once

#include "l_types.h"

enum { NMEA_DIAG_ITEMS = 40, NMEA_DIAG_SHOWN = 20 };

typedef struct {
  U8 u8Prn, u8Elevation, u8Cno;
  U16 u16Azimuth;
  BOOLEAN bUsed;
} NMEA_DIAG_SATELLITE;

// The satellites in view ('ISA1'..'ISAK', 'ISB1'..'ISBK'; unreadable, invalid and 0 skipped),
// ordered by azimuth; the count of all of them (pList holds NMEA_DIAG_ITEMS entries).
int T_NMEA_nDiagnosticSatellites(NMEA_DIAG_SATELLITE* pList);
// Rounded mean CNO of the satellites with one, and the rounded mean of the four best (0 with
// fewer than four).
void T_NMEA_vDiagnosticAverages(const NMEA_DIAG_SATELLITE* pList, int nCount, U32* pu32Average, U32* pu32Top4);
// The course text: 'IHDG' as "%03.0f", magnetic when the user's heading unit is ('SUHD'),
// "---" when that needs a variation ('IMGV') that cannot be read.
void T_NMEA_vDiagnosticCourse(char* pText, int nSize);
