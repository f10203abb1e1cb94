// The GPS diagnostics view: its figures, read afresh from the settings items at each draw, the
// page drawn from them, and the factory test's signal averages.
#pragma once

#include "g_bmp.h"
#include "l_types.h"
#include "u_view.h"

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

// The page: layer DIAGNOSTIC_GPS_CARTOGRAPHY, shown while 'SVGD' is set (view task).
void T_NMEA_vDrawDiagnosticView(BITMAP* pBitmap, WINDOW_SPECIFICATION_POINTER pWindow);
// Registers the page and its info layer with the view task (once).
void T_NMEA_vRegisterGPSDiagnosticsView(void);

// Where each of nCount labels goes (pList in azimuth order, nCount <= NMEA_DIAG_SHOWN): an
// index into the label slots, clockwise and in the satellites' order, as near their azimuths
// as the slots allow.
void T_NMEA_vDiagnosticLabelSlots(const NMEA_DIAG_SATELLITE* pList, int nCount, int* pnSlot);

// The factory test's average CNO of a satellite from the internal receiver's last ten
// reports; else 998 (no data on the port), 997 (no sentence), 996 (no satellite seen) or
// 1000 + 100 x satellites seen + the last satellite's number.
U32 T_NMEA_u32GetAvgCnoValues(U8 satNum);
