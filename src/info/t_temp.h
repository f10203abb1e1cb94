// The water temperature task (task 25, mailbox M_WTEMP under 'TTEM'): converts the transducer
// thermistor reading 'AD02' into degrees Celsius, publishes it ('ITMT', 'ITMP'), sounds the
// temperature alarm at the user's set point, and on a network of units serves its readings to
// other units and shows up to four channels "Temp.1".."Temp.4" taken from chosen sources.
#pragma once

#include "l_mbox.h"
#include "l_types.h"

typedef enum : U32 {
  SENSOR_TRANSDUCER = 0,
  SENSOR_PADDLEWHEEL = 1,  // the auxiliary input
  SENSOR_TEMP1 = 2,
  SENSOR_TEMP2 = 3,
  SENSOR_TEMP3 = 4,
  SENSOR_TEMP4 = 5,
  NUMBER_OF_SENSORS = 6
} TEMP_SENSOR_INDEX;

void T_TEMP_vMain(void);
// TRUE once a reading has arrived for the channel (any task).
BOOLEAN T_TEMP_bIsSensorPresent(U32 nSensorIndex);
// Degrees Celsius of a raw thermistor reading (12-bit reading shifted left by 4), no offset.
F32 T_TEMP_fTemperatureOfCounts(U32 u32Counts);

// Test support: start-up without waiting ('AD02' and 'TALR' must exist), one mail in the
// calling thread (not freed), and the millisecond clock of the alarm start delay (null: real).
void T_TEMP_vSetup(void);
void T_TEMP_vHandleMail(GENERIC_MESSAGE* pMail);
void T_TEMP_vSetClockForTest(U64 (*pfnNowMs)(void));
