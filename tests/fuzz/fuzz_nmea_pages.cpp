// The NMEA task's pages for the fuzz program, built without the view task: a detected receiver
// registers nothing.
#include "t_nmea_diag.h"

void T_NMEA_vRegisterGPSDiagnosticsView(void) {}
