// What the NMEA task's own modules share; included only inside src/nmea.
#pragma once

#include "t_nmea.h"

// The system state as the task last heard it ('CCST').
U32 T_NMEA_u32SystemState(void);
// Pass-through mode: the external port talks straight to the internal GPS module.
BOOLEAN T_NMEA_bEchoReceivedData(void);
// Sleeps 100 ms at a time until the port's transmit queue is empty, then 100 ms more.
void T_NMEA_vWaitTransmitted(const NMEA_SERIAL_INFO* pSerial);
// Empties the parser's smoothing rings, holds and one-time flags (tests and re-start).
void T_NMEA_vResetParser(void);
// Stops baud scanning on a serial port (0 to 2).
void T_NMEA_vLockPortScan(U8 u8Port);
// One value of the NMEA 2000 GPS adaptor; once time, position, heading and speed are known,
// GGA and RMC sentences built from them are parsed as the NMEA 2000 port's.
void T_NMEA_vHandleNMEA2kMessage(const NMEA2K_MESSAGE* pMail);
// TRUE while an NMEA 2000 GPS has delivered within 3000 ms.
BOOLEAN T_NMEA_bNMEA2kGPSAlive(void);
// The heading compass's connection flags: set by the defaults, kept by the compass commands.
typedef struct {
  BOOLEAN bAlreadyDisconnected;
  BOOLEAN bCompassIdentified;
  BOOLEAN bCompassMenusOn;
} NMEA_COMPASS_FLAGS;
extern NMEA_COMPASS_FLAGS g_NMEA_CompassFlags;
// Reads the output's talker ('SNTP') and on/off state ('SNOE') again.
void T_NMEA_vReloadOutputSettings(void);
// The task's sleep (a test may replace it).
void T_NMEA_vSleep(TICKS ticks);
// Scanning stopped on a serial port (0 to 2).
BOOLEAN T_NMEA_bPortScanLocked(U8 u8Port);
// TRUE during the first 20 seconds of the run, while the ports scan for their rate.
BOOLEAN T_NMEA_bAcquisitionRunning(void);
BOOLEAN T_NMEA_bNmeaOutputOn(void);
// The output's talker as last read from 'SNTP' (NMEA_TALKER_ID_IN or _GP).
U32 T_NMEA_u32TalkerId(void);
// The internal GPS update rate ('SGPO'): 0 is 5 Hz, 1 is 10 Hz.
U32 T_NMEA_u32UbloxGPSFreq(void);
// The 'SGPP' value the task last handled.
U32 T_NMEA_u32HandledOverride(void);
// Input is taken from now on, unless the unit is in its test mode ('SITP').
void T_NMEA_vStopIgnoringInput(void);

// The internal receiver's CNO samples of the in-line test, one entry per satellite channel
// (satNum 0: free), and the satellite last sampled.
enum { NMEA_TEST_CHANNELS = 20, NMEA_TEST_SAMPLES = 10 };
typedef struct {
  U8 satNum;
  U8 nextSatIndex;
  U8 satData[NMEA_TEST_SAMPLES];
} GPS_TEST_DATA;
const GPS_TEST_DATA* T_NMEA_pSatelliteTestData(U8* pu8LastSatellite);
