// The "AIS" menu of the "Accessories" tab, registered once an AIS source has been heard, and its
// two actions.
#pragma once

#include "l_types.h"

// Registers the menu, the "Nearest Target Vessel" chart-information item and tells the radar;
// once a run (later calls do nothing). Called by the NMEA task on its first AIS sentence.
void T_NAV_vSetupAISMenuItems(void);
// Menu actions (menu task): the target list dialog, the CPA limits editor.
void T_NAV_vAisTargetList(void);
void T_NAV_vAisCPALimit(void);
// Tests: the menu not registered yet.
void T_NAV_AIS_vResetForTest(void);
