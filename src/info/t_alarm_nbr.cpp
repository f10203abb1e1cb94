// Least forms of the neighbours the alarm task reaches, until their own modules exist.
#include "t_alarm_int.h"

BOOLEAN U_VAREK_SPEEDALARM_bHandleKeys(const MSG_KEY_CHANGE*) { return FALSE; }

void U_VAREK_SPEEDALARM_vRender(BITMAP*, WINDOW_SPECIFICATION_POINTER) {}

void T_ALARM_NBR_vWakeDisplay(void) {}

void T_ALARM_NBR_vDrawMaskBackground(BITMAP*) {}
