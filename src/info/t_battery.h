// The battery task (task 26, mailbox M_BATTERY under 'TBAT'): turns the raw supply sample
// 'AD05' into volts ('IVLT') and a charge percentage ('IBAT'), raises the low-battery alarm
// ('SLBV' set point) and the high-input-voltage warning, and asks the keyboard task for a
// power-off once the filtered supply stays below 8 V.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

void T_BATTERY_vMain(void);

// Volts of a raw sample (12-bit reading shifted left by 4), in 0.01 V steps.
F32 T_BATTERY_fVolts(U32 u32Raw);
// Charge percentage of a voltage, before hysteresis.
S8 T_BATTERY_s8Percentage(F32 fVolts);

// Test support: the start-up steps after the mailbox is published (no waiting: 'AD05' and
// 'TALR' must exist), and one mail handled in the calling thread (not freed).
void T_BATTERY_vSetup(void);
void T_BATTERY_vHandleMail(GENERIC_MESSAGE* pMail);
