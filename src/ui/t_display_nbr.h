// Calls of the power-key panel into the autopilot and the Bluetooth task, in their least
// form until those modules are built.
#pragma once

#include "h_database.h"
#include "l_types.h"
#include "u_corvio.h"  // the autopilot's commands


// Tests: every command reaches this journal (null: none).
void T_DISPLAY_NBR_vSetJournal(void (*pfn)(const char* pName));
