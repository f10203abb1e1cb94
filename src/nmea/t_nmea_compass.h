// The heading compass on serial port 2: commands, identification, menus and calibration.
#pragma once

#include "t_nmea.h"

typedef enum {
  COMPASS_TEST_MODE = 1,
  COMPASS_NORMAL_MODE = 2,
  COMPASS_DIAG_MODE = 3,
  COMPASS_ALL_MSG_MODE = 4
} COMPASS_MODE;
typedef enum { COMPASS_BAUD_4800 = 4800, COMPASS_BAUD_9600 = 9600, COMPASS_BAUD_38400 = 38400 } COMPASS_BAUD;
typedef enum {
  TEST_SEND_VERSION = 1,
  TEST_RUN_ZERO_TILT_CAL = 2,
  TEST_RUN_HARD_IRON_CAL = 3,
  TEST_STOP_HARD_IRON_CAL = 4,
  TEST_SEND_CAL_DATA = 5
} COMPASS_TEST;
typedef enum { HDG_MSG = 1, PNR_MSG = 2 } COMPASS_MSG_TYPE;
// CMD_ID_COMPASS_TEST_CMD values the menu's calibration actions post to the NMEA task, which
// runs the whole sequence on port 2 and swaps the menu item.
enum { COMPASS_CALIBRATION_START = 0x103, COMPASS_CALIBRATION_STOP = 0x104 };

// The compass mail of the NMEA task (mode, baud, rates, tests, calibration); values out of
// range are dropped.
void T_NMEA_vHandleCompassMail(GENERIC_MESSAGE* pMail);
// 'CHDR' changed: the heading sentence rate, 1 to 10 Hz (else nothing).
void T_NMEA_vSetCompassHeadingRate(U32 u32RateHz);
// A "PKDV" 151 (test reply) or 160 (pitch and roll) after its address; the first one
// identifies the compass.
void T_NMEA_vParseCompassSentence(U32 u32Number, char* pFields, NMEA_PORT_INFO* pPort);
// The heading menus of the Nav tab, while a compass (or the autopilot's) is known.
void T_NMEA_vUpdateNavCompassMenus(void);
// Menu actions (menu task).
void T_NMEA_vCompassCalibrationStart(void);
void T_NMEA_vCompassCalibrationStop(void);
