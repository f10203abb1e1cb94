// Receivers on the NMEA task's serial ports: rate scan, identification and set-up.
#pragma once

#include "t_nmea.h"

// A valid message from the port was handled: the port is alive, and the rest of the system
// learns that a GPS is there (the first time) and which source it is.
void T_NMEA_vGPSDetected(NMEA_PORT_INFO* pPort);
// One 500 ms tick of the port's state machine.
void T_NMEA_vHandlePortStateMachine(NMEA_PORT_INFO* pPort);
// One step of the rate scan: 38400, 9600, 4800 in turn, nMinShift to nMaxShift - 1 ticks each.
void T_NMEA_vHandleScanBaudRate(NMEA_PORT_INFO* pPort, int nMinShift, int nMaxShift);
// Initialisation by receiver type; dropped within 1000 ms of the last one (for all ports).
void T_NMEA_vInitializeGPS(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pPort);
// The sentence set for the view (NMEA_CURRENT_VIEW: the one shown); sent only when it changes.
void T_NMEA_vSetupSentences(NMEA_PORT_INFO* pPort, S32 eView);
// Tells the receiver the new rate at 4800, 9600 and 38400 in turn, then sets the line to it
// (4800 in burn-in and point of sale).
void T_NMEA_vChangeBaudRate(int nBaudRate, GPS_TYPE eGPSType, NMEA_SERIAL_INFO* pSerial);
void T_NMEA_vGlonassOnOff(NMEA_PORT_INFO* pPort, BOOLEAN bOn);
// 'SGPO' changed: the measurement period and the rate table again.
void T_NMEA_vUbloxRateChanged(NMEA_PORT_INFO* pPort);
// UBLOX_ACQUISITION_MODE: 0 normal, 1 fast, 2 high sensitivity, 3 automatic.
void T_NMEA_vTransmitAcquisitionMode(U32 u32AcquisitionMode, BOOLEAN bStartUp, U8 u8Port);

// CMD_ID_PROGRAM_EFUSE: the result goes into the mail's command field: 0 not done (the
// internal u-blox module is not on line, or the unit is a PC), 1 sent without acknowledgement
// within 3 s, 2 acknowledged.
void T_NMEA_vProgramEfuse(GENERIC_MESSAGE* pMail);
// The answer to e-fuse programming in received bytes: 2 acknowledged, -1 refused, 0 none yet.
int T_NMEA_nEfuseReply(const U8* pBytes, int nLength);

extern const U8 g_NMEA_UbxNormalMode[10];
extern const U8 g_NMEA_UbxFastMode[10];
extern const U8 g_NMEA_UbxHighSensitivity[10];
extern const U8 g_NMEA_UbxColdRestart[12];
extern const U8 g_NMEA_UbxSBAS[16];

// Tests only: the set-up's own state as at start.
void T_NMEA_vResetReceiverSetupForTest(void);
