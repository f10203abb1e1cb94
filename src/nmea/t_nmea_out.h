// NMEA 0183 output: once a second the unit repeats its position, time, course, speed, depth,
// water temperature, heading and the active waypoint as sentences on serial port 2, in a
// four-step rotation; and every sentence received from a local GPS source goes to the network
// clients that asked for that source.
#pragma once

#include "datatype.h"
#include "gmsg.h"
#include "t_nmea.h"

enum { NMEA_OUT_POSITION_CHARS = 26, NMEA_OUT_TIME_CHARS = 8, NMEA_OUT_NAME_CHARS = 12 };

// The values of one output step, gathered from the settings database.
typedef struct tag_NMEA_OUT_DATA {
  BOOLEAN bNMEAOutEnabled;  // 'SNOE'
  BOOLEAN bGPSOutEnabled;   // 'SNGE', read only while output is on
  BOOLEAN bGPSValid;
  char sPosition[NMEA_OUT_POSITION_CHARS];  // "ddmm.mmmm,N,dddmm.mmmm,E," or ","
  char sTime[NMEA_OUT_TIME_CHARS];          // "hhmmss," (UTC) or ","
  char sDate[NMEA_OUT_TIME_CHARS];          // "DDMMYY," (UTC) or ","
  U32 nFixIndicator;                        // 'IPFI'
  float fHeading;                           // 'IHDG', course over ground, degrees true
  float fMagneticVariation;                 // 'IMGV', negative west
  float fSpeed;                             // 'ISPD', internal unit
  S32 nLocalTimeZone;                       // 'SLTZ' minutes, plus 60 with 'SDST'
  BOOLEAN bNavOutEnabled;                   // 'SNNE' and navigating ('INIP')
  BOOLEAN bNavValid;
  BOOLEAN bACE;  // 'IACE' arrival circle entered
  BOOLEAN bPPD;  // 'IPPD' perpendicular passed
  char sOrigName[NMEA_OUT_NAME_CHARS + 1];
  char sDestName[NMEA_OUT_NAME_CHARS + 1];
  char sDestPosition[NMEA_OUT_POSITION_CHARS];
  float fTRK;  // 'TRLX' origin to destination
  float fBRG;  // 'IBRG' bearing to the destination
  float fXTE;  // 'IXTE' internal distance, negative: steer right
  float fDTG;  // 'IDTG'
  float fDCV;  // 'IDCV' closing velocity, internal speed
  BOOLEAN bDepthValid;
  float fDepth;        // 'IDEP'
  float fDepthOffset;  // 'YDPO'
  BOOLEAN bTempValid;
  float fTemp;                   // 'ITMP'
  float fHeadingTrue;            // 'IHDC'
  float fMagneticSensorHeading;  // 'IHDM'
} NMEA_OUT_DATA;

// The user data of a client in the GPS-sharing destination list (service-layer memory).
typedef struct {
  GPS_SOURCE_ID gpsSourceID;
  BOOLEAN bDiagMode;
} NMEA_CLIENT_DATA_TYPE;

// One NMEA sentence without its "$", as a string of characters and its NUL.
enum : GMSG_ID_TYPE { GMSG_ID_NMEA_RECEIVE_DATA = 0x160004 };
extern const G_DATA_TYPE DT_DATASTR;

// One output step (the NMEA task's timer, once a second after the acquisition period).
void T_NMEA_vHandleTransmit(void);
// The rotation starts again at its first step (task start).
void T_NMEA_vResetTransmit(void);
// Builds the snapshot of one step.
void T_NMEA_vGatherOutputData(NMEA_OUT_DATA* pData);
// The navigation sentences; nothing while bNavOutEnabled is FALSE.
void T_NMEA_vTransmitAPB(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitBWR(const NMEA_OUT_DATA* pData);
void T_NMEA_vTransmitRMB(const NMEA_OUT_DATA* pData);

// Sends a received sentence (text after its "$") to every client that asked for eSourceID;
// TRUE when the destination list holds at least one client. The twelfth failed send in a row
// drops the client it failed on.
BOOLEAN T_NMEA_bSendToNetworkDestinations(char* pSentence, GPS_SOURCE_ID eSourceID);
// The GPS-sharing destination list (U_NETWORKDEST_pvNew), made by the network GPS service;
// none until then.
void T_NMEA_vSetGPSDestinations(void* pvList);
void* T_NMEA_pvGPSDestinations(void);

// Tests: told of every sentence offered to the network clients (null: nobody).
void T_NMEA_vSetForwardObserverForTest(void (*pfnObserver)(const char* pSentence, GPS_SOURCE_ID eSourceID));
