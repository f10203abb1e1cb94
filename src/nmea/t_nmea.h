// The NMEA task (task 20, mailbox 19 under 'TNME'): every GPS, heading and AIS source that
// arrives as NMEA 0183 text or as receiver binary frames. One port record per source; the
// serial ones are framed here (t_nmea_rx.cpp) and their sentences become settings items with
// the source's priority (t_nmea_parse.cpp), so the best living source wins.
#pragma once

#include "h_database.h"
#include "l_mbox.h"
#include "l_queue.h"
#include "l_types.h"

// GPS and AIS sources; 4 to 13 equal the ITEM_PRIORITY of the same name.
typedef enum {
  ID_INVALID = 0,
  ID_NETWORK_GPS = 4,
  ID_GATEWAY_ATTACHED_GPS = 5,
  ID_EXTERNAL_GPS = 6,
  ID_INTERNAL_GPS = 7,
  ID_REMOTE_EXTERNAL_GPS = 8,
  ID_REMOTE_INTERNAL_GPS = 9,
  ID_CORVIO_GPS = 10,
  ID_NMEA2K_GPS = 11,
  ID_EXTERNAL_AIS = 12,
  ID_EXTERNAL_AIS2 = 13,
  ID_AUTO_SELECT = 14,
} GPS_SOURCE_ID;

typedef enum {
  PORT_INDEX_INVALID = -1,
  PORT_INDEX_NETWORK_GPS = 0,
  PORT_INDEX_GATEWAY_GPS = 1,
  PORT_INDEX_EXTERNAL_GPS = 2,
  PORT_INDEX_INTERNAL_GPS = 3,
  PORT_INDEX_REMOTE_EXTERNAL_GPS = 4,
  PORT_INDEX_REMOTE_INTERNAL_GPS = 5,
  PORT_INDEX_EXTERNAL_AIS = 6,
  PORT_INDEX_EXTERNAL_AIS2 = 7,
  PORT_INDEX_NMEA2K_GPS = 8,
  PORT_INDEX_MAX = 9,
} PORT_INDEX;

typedef enum {
  NMEA_PORT_TYPE_SERIAL = 0,
  NMEA_PORT_TYPE_NETWORK = 1,
  NMEA_PORT_TYPE_GATEWAY = 2,
  NMEA_PORT_TYPE_NMEA2K = 3,
} NMEA_PORT_TYPE;

typedef enum {
  NMEA_STATE_OFFLINE = 0,
  NMEA_STATE_SCAN = 1,
  NMEA_STATE_DETECT = 2,
  NMEA_STATE_IDENT = 3,
  NMEA_STATE_INIT = 4,
  NMEA_STATE_RESET = 5,
  NMEA_STATE_BAUDRATE = 6,
  NMEA_STATE_NAVORB_SBAS_1 = 7,
  NMEA_STATE_NAVORB_SBAS_2 = 8,
  NMEA_STATE_NAVORB_SBAS_3 = 9,
  NMEA_STATE_ONLINE = 10,
} NMEA_STATE;

typedef enum {
  GPS_TYPE_DISCONNECTED = 0,
  GPS_TYPE_LEGACY = 1,
  GPS_TYPE_UBLOX = 2,
  GPS_TYPE_NAVORB = 3,
  GPS_TYPE_TESEOII = 4,
  GPS_TYPE_COMPASS = 5,
} GPS_TYPE;

typedef enum {
  NMEA_SENTENCE_RATE_UNKNOWN = 0,
  NMEA_SENTENCE_RATE_DIAG = 1,
  NMEA_SENTENCE_RATE_TEST = 2,
  NMEA_SENTENCE_RATE_CHART = 3,
} NMEA_SENTENCE_RATE;

typedef enum {
  NMEA_RESET_NONE = 0,
  NMEA_RESET_COLD = 1,
  NMEA_RESET_HOT = 2,
  NMEA_RESET_FACTORY = 3,
} NMEA_RESET;

typedef enum {
  WAITING_DOLLAR,
  WAITING_STAR,
  WAITING_CHECKSUM1,
  WAITING_CHECKSUM2,
  WAITING_SCHAR2,
  WAITING_CLASS,
  WAITING_ID,
  WAITING_LENGTH1,
  WAITING_LENGTH2,
  WAITING_PAYLOAD,
  WAITING_CHECKSUMA,
  WAITING_CHECKSUMB,
  WAITING_NM_SCHAR2,
  WAITING_NM_LENGTH1,
  WAITING_NM_LENGTH2,
  WAITING_NM_PAYLOAD,
  WAITING_NM_CHECKSUM1,
  WAITING_NM_CHECKSUM2,
} NMEA_RECEIVE_STATE;

enum { NMEA_SENTENCE_BUFFER = 150, NMEA_SATS_IN_USE = 24, NMEA_EFUSE_TEXT = 412 };

// The receive state of one serial port: the message being assembled in place.
typedef struct {
  NMEA_RECEIVE_STATE eReceiveState;
  int nCharCount;
  char sSentence[NMEA_SENTENCE_BUFFER];  // NMEA: text after the start character; binary: whole frame
  U8 cGivenChecksum;
  U8 cRunningChecksum;
  U32 u32LengthLSW;
  U32 u32Length;
  U8 cGivenChecksumA, cRunningChecksumA, cGivenChecksumB, cRunningChecksumB;
  U16 u16Length;
  U16 u16RunningChecksum;
  U16 u16GivenChecksum;
} RX_PARSE_INFO;

typedef struct {
  U8 u8Port;
  U8 u8BaudRateIndex;
  U8 u8BaudShiftCounter;
  int nBaudRate;
  int nNewBaudRate;
  QUEUE RxDataQueue;  // 0: none
  QUEUE TxDataQueue;
} NMEA_SERIAL_INFO;

typedef struct {
  NMEA_STATE eState;
  GPS_TYPE eGPSType;
  NMEA_PORT_TYPE ePortType;
  NMEA_SENTENCE_RATE eSentenceRate;
  GPS_SOURCE_ID eSourceID;
  ITEM_PRIORITY GPSWritePriority;
  BOOLEAN bDataReceived;
  BOOLEAN bSentenceReceived;
  BOOLEAN bBinaryMsgReceived;
  BOOLEAN bConfiguredNavorbSBAS;
  BOOLEAN bChannelIsAIS;
  BOOLEAN bCalculateCOG;
  BOOLEAN bReceivedVELNED;
  float fLastCOG;
  FOURCHARID fcidGPSStatus;
  int nDataTimeout;
  int nStateTimeout;
  int nWarmStarts;
  U32 u32PFI;
  float fPositionError;
  int* pnSatsInUse;  // NMEA_SATS_IN_USE entries once a GSA arrived
  NMEA_SERIAL_INFO* pSerialInfo;
  RX_PARSE_INFO* pRxParseInfo;
  double RMC_Lat, RMC_Lon, RMC_pre_Lat, RMC_pre_Lon;
} NMEA_PORT_INFO;

// Mail records of the task.
typedef struct {
  GENERIC_MESSAGE Header;
  GPS_SOURCE_ID eSourceID;
} GPS_DETECT_MSG;

typedef struct {
  GENERIC_MESSAGE Header;
  S32 eView;  // LAYER_ID; -3: the view shown when the mail is handled
} GPS_RATE_MSG;

typedef struct {
  GENERIC_MESSAGE Header;
  GPS_SOURCE_ID eSourceID;
  NMEA_RESET eNMEAReset;
} GPS_RESET_MSG;

typedef struct {
  GENERIC_MESSAGE Header;
  S32 s32CompassCmd;
} COMPASS_MSG;

// CMD_ID_NETWORK_NMEA_MESSAGE: the text is owned by the mail (service-layer memory).
typedef struct {
  GENERIC_MESSAGE Header;
  char* cpMessage;
} NMEA_NETWORK_MESSAGE;

// CMD_ID_NMEA2K_MESSAGE: one value of the NMEA 2000 GPS adaptor.
typedef struct {
  GENERIC_MESSAGE Header;
  FOURCHARID fcid;
  DB_DATA_TYPE dbdata;
  DATA_TYPE dtype;
} NMEA2K_MESSAGE;

enum { NMEA_CURRENT_VIEW = -3 };

// ---- the task ------------------------------------------------------------------------------

void T_NMEA_vMain(void);
// Start-up of the task before its loop: mailbox, settings, port records, timer. Fatal (with a
// reset) when the mailbox is already published or no timer is free.
void T_NMEA_vInit(void);
// One mail, handled in the calling thread; the caller frees it.
void T_NMEA_vHandleMail(GENERIC_MESSAGE* pMail);
// One 500 ms tick.
void T_NMEA_vHandleTimer(void);
// One signalled semaphore of the wait list, as the loop handles it.
void T_NMEA_vHandleSemaphore(SEMA sema);

// The port record of a source, made (or re-made in place) from the initialisation table;
// none for a source without a table row.
NMEA_PORT_INFO* T_NMEA_pInitPortInfo(GPS_SOURCE_ID eSourceID);
PORT_INDEX T_NMEA_eGetPortIndex(GPS_SOURCE_ID eSourceID);
// The record of a source, none when it has none.
NMEA_PORT_INFO* T_NMEA_pGetPortInfo(GPS_SOURCE_ID eSourceID);

// Calls of other tasks: each posts its mail to mailbox 19 and returns at once.
void T_NMEA_vResetGPS(NMEA_RESET eNMEAReset, GPS_SOURCE_ID eSourceID);
void T_NMEA_vGPSDetectedByID(GPS_SOURCE_ID eSourceID);
void T_NMEA_vConfigureGPS(S32 eViewId);
void T_NMEA_vSetCompassMode(S32 eCompassMode);
void T_NMEA_vSetCompassBaudRate(S32 eCompassBaud);
// eMsgType 0: heading rate (HDG), otherwise pitch and roll rate (PNR).
void T_NMEA_vSetCompassMsgRate(S32 eMsgType, S8 s8RateHz);
void T_NMEA_vRunCompassTest(S32 eCompassTest);

// Read-only accessors of other tasks (plain reads, no lock); 0 without a record.
U32 T_NMEA_u32GetInternalIPFI(void);
U32 T_NMEA_u32GetExternalIPFI(void);
U32 T_NMEA_u32GetGPSType(BOOLEAN ext_flag);
U32 T_NMEA_u32GetExternalDataTimeout(void);
// which 1: the module's OTP text, else its LLC text; pBuffer holds NMEA_EFUSE_TEXT characters.
void T_NMEA_vGetEfuseData(char* pBuffer, int which);

// Tests only: the sleep the task takes while a line drains (NULL: the service layer's).
void T_NMEA_vSetSleepForTest(void (*pfnSleep)(TICKS));

// ---- input (t_nmea_rx.cpp) ----------------------------------------------------------------

// Frames the port's pending input and hands on each valid message; at most 12 checksummed
// sentences or Navorb frames per call. With bIgnoreInput outside simulation the input is
// emptied unread. A null port does nothing.
void T_NMEA_vHandleReceive(BOOLEAN bIgnoreInput, NMEA_PORT_INFO* pNMEAPortInfo);
// Finishes "$...*" (an "XX" after the star is overwritten): two upper-case hex digits of the
// XOR between "$" and "*", CR, LF, NUL. The text must hold a "$", a later "*" and room for 5
// more characters after the star.
void T_NMEA_vAppendChecksum(char* pText);
// UBX: CK_A, CK_B over class, id, length and payload of the nLength-byte frame (sync bytes
// first) are written at pFrame[nLength], pFrame[nLength + 1].
void T_NMEA_vAppendUBloxChecksum(U8* pFrame, S32 nLength);
// Navorb: the 15-bit sum of the payload, big-endian, then 0xB0 0xB3, after the nLength-byte
// frame (start bytes and length first).
void T_NMEA_vAppendNavorbChecksum(U8* pFrame, S32 nLength);
void T_NMEA_vTransmitConfigBinary(U8 u8Port, S32 nLength, const U8* pBytes);
// The Navorb frame that returns a receiver to NMEA output at 38400 baud (32 bytes).
enum { NAVORB_SWITCH_TO_NMEA_BYTES = 32 };
extern const U8 g_NMEA_NavorbSwitchToNMEA[NAVORB_SWITCH_TO_NMEA_BYTES];

// ---- parser (t_nmea_parse.cpp) ------------------------------------------------------------

// One sentence without its start character (cut in place at its commas) from the port.
void T_NMEA_vParseSentence(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
// Parses latitude, N/S, longitude, E/W at *ppSentence (advanced past them) and writes the
// position; FALSE for a bad hemisphere or a position off the metre grid.
BOOLEAN T_NMEA_bParseLatLon(char** ppSentence, ITEM_PRIORITY GPSSourceWritePriority, double* pdLat,
                            double* pdLon);
BOOLEAN T_NMEA_bUpdateLatLon(double dLat, double dLon, U32 TimeOfPos, ITEM_PRIORITY DBWritePriority);
// 'IHDG' := course when valid and at least 0.25 m/s, else the current 'IHDG'; the value written.
float T_NMEA_fUpdateHeading(BOOLEAN bCOGValid, float fCourseOvrGnd, float fSpeedOvrGnd,
                            ITEM_PRIORITY GPSSourceWritePriority);
// "$PKDV125,c1c2*hh" on the external serial port.
void T_NMEA_vTxBluetoothAck(const char* str);
