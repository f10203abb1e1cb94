// NMEA task input: one receive state machine per serial port frames NMEA 0183 sentences ("$"
// or "!"), UBX frames (0xB5 0x62) and Navorb frames (0xA0 0xA2); valid sentences go to the
// parser, the few binary messages the unit uses are decoded here. The checksum writers of
// every transmitter live here too.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "h_database.h"
#include "h_memory.h"
#include "l_bytes.h"
#include "l_queue.h"
#include "l_timer.h"
#include "t_nmea_int.h"
#include "t_nmea_out.h"
#include "t_nmea_gps.h"
#include "t_nmea_nbr.h"
#include "t_startup.h"
#include "u_uart.h"

enum {
  RX_ERROR_FLAGS = 0x0F00,        // bits 8 to 11 of a receive element: driver errors
  RX_MAX_COUNT = 149,             // above this the message in progress is abandoned
  RX_MAX_BODY_STORE = 148,        // a body character is stored only at or below this count
  RX_MESSAGES_PER_CALL_LIMIT = 10,
  UBX_SYNC1 = 0xB5, UBX_SYNC2 = 0x62,
  NAVORB_START1 = 0xA0, NAVORB_START2 = 0xA2,
  UBX_HEADER = 6,                 // sync, sync, class, id, two length bytes
  NAVORB_HEADER = 4,              // two start bytes, two length bytes
  DATA_TIMEOUT_S = 4,
};

// Id 0x81, mode 2, ten {rate, checksum} pairs, two zero bytes and 38400 baud (0x9600).
const U8 g_NMEA_NavorbSwitchToNMEA[NAVORB_SWITCH_TO_NMEA_BYTES] = {
    0xA0, 0xA2, 0x00, 0x18, 0x81, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x96, 0x00, 0x01, 0x27, 0xB0, 0xB3};

static char s_cEfuseOtpString[NMEA_EFUSE_TEXT];
static char s_cEfuseLlcString[100];

// ---- byte readers of the binary payloads ---------------------------------------------------

static U32 s_u32LE(const char* p) { return L_BYTES_u32GetLE((const U8*)p); }

static U32 s_u32BE(const char* p) { return L_BYTES_u32GetBE((const U8*)p); }

static int s_hexValue(U8 c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---- checksum writers ----------------------------------------------------------------------

void T_NMEA_vAppendChecksum(char* pText)
{
  char* p = pText ? strchr(pText, '$') : NULL;
  if (p == NULL) return;
  U8 x = 0;
  for (p++; *p && *p != '*'; p++) x ^= (U8)*p;
  if (*p != '*') return;
  static const char hex[] = "0123456789ABCDEF";
  p[1] = hex[x >> 4];
  p[2] = hex[x & 0x0F];
  p[3] = '\r';
  p[4] = '\n';
  p[5] = 0;
}

void T_NMEA_vAppendUBloxChecksum(U8* pFrame, S32 nLength)
{
  U8 a = 0, b = 0;
  for (S32 i = 2; i < nLength; i++) {
    a = (U8)(a + pFrame[i]);
    b = (U8)(b + a);
  }
  pFrame[nLength] = a;
  pFrame[nLength + 1] = b;
}

void T_NMEA_vAppendNavorbChecksum(U8* pFrame, S32 nLength)
{
  U16 sum = 0;
  for (S32 i = NAVORB_HEADER; i < nLength; i++) sum = (U16)(sum + pFrame[i]);
  sum &= 0x7FFF;
  pFrame[nLength] = (U8)(sum >> 8);
  pFrame[nLength + 1] = (U8)sum;
  pFrame[nLength + 2] = 0xB0;
  pFrame[nLength + 3] = 0xB3;
}

void T_NMEA_vTransmitConfigBinary(U8 u8Port, S32 nLength, const U8* pBytes)
{
  U_UART_bTransmitData(u8Port, pBytes, nLength);
}

// ---- UBX messages --------------------------------------------------------------------------

static void s_writeEPE(NMEA_PORT_INFO* pPort, float fMetres)
{
  pPort->fPositionError = fMetres;
  H_DATABASE_bUpdateEverythingFloat(FCC("IEPE"), fMetres, pPort->GPSWritePriority, D_DISTANCE, NULL, DATA_TIMEOUT_S);
}

// The error as a sentence for the network clients of this GPS.
static void s_createUbloxNetworkEPE(NMEA_PORT_INFO* pPort, float fMetres)
{
  char text[64];
  snprintf(text, sizeof text - 5, "$PUBXEPE,%f*", fMetres);
  T_NMEA_vAppendChecksum(text);
  T_NMEA_bSendToNetworkDestinations(text + 1, pPort->eSourceID);
}

// Navigation position: horizontal accuracy in millimetres at payload bytes 20 to 23.
static void s_parseUbloxEPE(NMEA_PORT_INFO* pPort, const RX_PARSE_INFO* rx)
{
  if (rx->u32Length < 24) return;
  float fMetres = (float)(s_u32LE(rx->sSentence + UBX_HEADER + 20) * 0.001);
  s_writeEPE(pPort, fMetres);
  s_createUbloxNetworkEPE(pPort, fMetres);
}

static int s_lowPassFilterTimeConstant(double q, double dHeadingAccuracy)
{
  if (q < 0.010000001) return 32;
  if (q < 1.0) return 16;
  return dHeadingAccuracy > 360.0 ? 8 : 0;  // 0: taken unfiltered
}

static float s_filterCourse(float fLast, float fCourse, int T)
{
  if (fLast - fCourse > 180.0f) fCourse += 360.0f;
  if (fLast - fCourse < -180.0f) fCourse -= 360.0f;
  float f = (fCourse + (float)T * fLast - fLast) / (float)T;
  if (f < 0.0f) f += 360.0f;
  if (f >= 360.0f) f -= 360.0f;
  return f;
}

// Velocity: course over ground from the north and east speeds, filtered by their size.
static void s_parseUbloxVELNED(NMEA_PORT_INFO* pPort, const RX_PARSE_INFO* rx)
{
  if (!pPort->bCalculateCOG || rx->u32Length < 36) return;
  pPort->bReceivedVELNED = TRUE;
  const char* pl = rx->sSentence + UBX_HEADER;
  double north = (S32)s_u32LE(pl + 4) * 0.01, east = (S32)s_u32LE(pl + 8) * 0.01;
  double q = north * north + east * east;
  if (q > 0.0001) {
    double course = atan2(east, north) * 180.0 / M_PI;
    if (course < 0) course += 360.0;
    int T = s_lowPassFilterTimeConstant(q, (S32)s_u32LE(pl + 32) * 0.00001);
    pPort->fLastCOG = T == 0 ? (float)course : s_filterCourse(pPort->fLastCOG, (float)course, T);
  }
  float fHeading = pPort->fLastCOG;
  if (q < 0.0625 && !H_DATABASE_bFetchFloat(FCC("IHDG"), &fHeading, NULL, NULL)) fHeading = pPort->fLastCOG;
  H_DATABASE_bUpdateEverythingFloat(FCC("IHDG"), fHeading, (U32)pPort->eSourceID, D_HEADING, NULL, DATA_TIMEOUT_S);
}

// The module's identification frames, kept as hex text for the factory test.
static void s_parseUbloxEfuse(const RX_PARSE_INFO* rx, U8 id)
{
  char* text = id == 0x41 ? s_cEfuseOtpString : s_cEfuseLlcString;
  size_t room = id == 0x41 ? sizeof s_cEfuseOtpString : sizeof s_cEfuseLlcString;
  size_t at = 0;
  for (int i = 0; i < rx->nCharCount && at + 3 < room; i++, at += 3)
    snprintf(text + at, room - at, "%02x ", (U8)rx->sSentence[i]);
  text[at] = 0;
}

static void s_handleUbxFrame(NMEA_PORT_INFO* pPort, const RX_PARSE_INFO* rx)
{
  if (T_NMEA_u32SystemState() == STATE_SIMULATION) {
    pPort->bSentenceReceived = TRUE;
    return;
  }
  U8 id = (U8)rx->sSentence[3];
  if (id == 0x02) s_parseUbloxEPE(pPort, rx);
  else if (id == 0x12) s_parseUbloxVELNED(pPort, rx);
  else if (id == 0x41 || id == 0x0D) s_parseUbloxEfuse(rx, id);
  T_NMEA_vGPSDetected(pPort);
}

// ---- Navorb messages -----------------------------------------------------------------------

static void s_navorbSwitchToNMEA(NMEA_PORT_INFO* pPort)
{
  if (!pPort->pSerialInfo) return;
  T_NMEA_vTransmitConfigBinary(pPort->pSerialInfo->u8Port, NAVORB_SWITCH_TO_NMEA_BYTES, g_NMEA_NavorbSwitchToNMEA);
  T_NMEA_vWaitTransmitted(pPort->pSerialInfo);
}

static void s_handleNavorbFrame(NMEA_PORT_INFO* pPort, const RX_PARSE_INFO* rx)
{
  pPort->bBinaryMsgReceived = TRUE;
  const char* pl = rx->sSentence + NAVORB_HEADER;
  if ((U8)pl[0] == 41) {
    // Estimated horizontal position error in centimetres at payload bytes 46 to 49.
    if (rx->u16Length >= 50) s_writeEPE(pPort, (float)(s_u32BE(pl + 46) * 0.01));
  } else {
    s_navorbSwitchToNMEA(pPort);
  }
  T_NMEA_vGPSDetected(pPort);
}

// ---- sentences -----------------------------------------------------------------------------

static void s_dispatchSentence(NMEA_PORT_INFO* pPort, RX_PARSE_INFO* rx, BOOLEAN bChecksummed)
{
  U32 state = T_NMEA_u32SystemState();
  if (state == STATE_SIMULATION || (!bChecksummed && state == STATE_POINT_OF_SALE)) {
    pPort->bSentenceReceived = TRUE;
    return;
  }
  T_NMEA_vParseSentence(rx->sSentence, pPort);
}

// ---- the state machine ---------------------------------------------------------------------

static void s_store(RX_PARSE_INFO* rx, U8 byte) { rx->sSentence[rx->nCharCount++] = (char)byte; }

static void s_ubxStore(RX_PARSE_INFO* rx, U8 byte)
{
  s_store(rx, byte);
  rx->cRunningChecksumA = (U8)(rx->cRunningChecksumA + byte);
  rx->cRunningChecksumB = (U8)(rx->cRunningChecksumB + rx->cRunningChecksumA);
}

static void s_waitingDollar(RX_PARSE_INFO* rx, U8 byte)
{
  if (byte == '$' || byte == '!') {
    rx->nCharCount = 0;
    rx->cRunningChecksum = 0;
    rx->eReceiveState = WAITING_STAR;
  } else if (byte == UBX_SYNC1) {
    rx->nCharCount = 0;
    s_store(rx, byte);
    rx->cRunningChecksumA = rx->cRunningChecksumB = 0;
    rx->eReceiveState = WAITING_SCHAR2;
  } else if (byte == NAVORB_START1) {
    rx->nCharCount = 0;
    s_store(rx, byte);
    rx->u16Length = 0;
    rx->u16RunningChecksum = rx->u16GivenChecksum = 0;
    rx->eReceiveState = WAITING_NM_SCHAR2;
  }
}

static void s_waitingStar(NMEA_PORT_INFO* pPort, RX_PARSE_INFO* rx, U8 byte)
{
  if (byte == '\r') {
    rx->sSentence[rx->nCharCount] = 0;
    rx->eReceiveState = WAITING_DOLLAR;
    s_dispatchSentence(pPort, rx, FALSE);
  } else if (byte == '*') {
    s_store(rx, byte);
    rx->eReceiveState = WAITING_CHECKSUM1;
  } else if (byte == '$' || byte == '!') {
    s_waitingDollar(rx, byte);
  } else if (byte >= 0x20 && byte <= 0x7E && rx->nCharCount <= RX_MAX_BODY_STORE) {
    s_store(rx, byte);
    rx->cRunningChecksum ^= byte;
  } else {
    rx->eReceiveState = WAITING_DOLLAR;
  }
}

// TRUE when a checksummed sentence was completed (valid or not).
static BOOLEAN s_waitingChecksum2(NMEA_PORT_INFO* pPort, RX_PARSE_INFO* rx, U8 byte)
{
  rx->eReceiveState = WAITING_DOLLAR;
  int digit = s_hexValue(byte);
  // The second digit and the terminating NUL must both fit: a body above 146 characters fails.
  if (digit < 0 || rx->nCharCount + 2 > NMEA_SENTENCE_BUFFER) return FALSE;
  s_store(rx, byte);
  rx->sSentence[rx->nCharCount] = 0;
  rx->cGivenChecksum = (U8)(rx->cGivenChecksum | digit);
  if (rx->cGivenChecksum == rx->cRunningChecksum) s_dispatchSentence(pPort, rx, TRUE);
  return TRUE;
}

static void s_ubxPayload(RX_PARSE_INFO* rx, U8 byte)
{
  if ((U32)rx->nCharCount > rx->u32Length + 5) {
    rx->eReceiveState = WAITING_DOLLAR;  // an empty payload
    return;
  }
  s_ubxStore(rx, byte);
  if ((U32)rx->nCharCount == rx->u32Length + UBX_HEADER) rx->eReceiveState = WAITING_CHECKSUMA;
}

// Whether a byte may stand at a place of the UBX header: the second sync byte, the classes and
// the ids the unit uses; the two length bytes may be anything.
static BOOLEAN s_ubxHeaderFits(NMEA_RECEIVE_STATE state, U8 byte)
{
  switch (state) {
    case WAITING_SCHAR2: return byte == UBX_SYNC2;
    case WAITING_CLASS: return byte == 0x01 || byte == 0x06 || byte == 0x0A;
    case WAITING_ID: return byte == 0x02 || byte == 0x12 || byte == 0x0D || byte == 0x41;
    default: return TRUE;
  }
}

// The header states follow one another in the enumeration, up to the payload.
static void s_ubxHeaderByte(RX_PARSE_INFO* rx, U8 byte)
{
  const NMEA_RECEIVE_STATE state = rx->eReceiveState;
  if (!s_ubxHeaderFits(state, byte)) {
    rx->eReceiveState = WAITING_DOLLAR;
    return;
  }
  if (state == WAITING_SCHAR2) s_store(rx, byte);
  else s_ubxStore(rx, byte);
  if (state == WAITING_ID) rx->u32Length = 0;
  if (state == WAITING_LENGTH1) rx->u32LengthLSW = byte;
  if (state == WAITING_LENGTH2) rx->u32Length = rx->u32LengthLSW + 256u * byte;
  rx->eReceiveState = (NMEA_RECEIVE_STATE)(state + 1);
}

// UBX states; a byte that does not fit ends the frame and is not looked at again.
static void s_ubxByte(NMEA_PORT_INFO* pPort, RX_PARSE_INFO* rx, U8 byte)
{
  switch (rx->eReceiveState) {
    case WAITING_PAYLOAD: s_ubxPayload(rx, byte); return;
    case WAITING_CHECKSUMA:
      rx->cGivenChecksumA = byte;
      rx->eReceiveState = byte == rx->cRunningChecksumA ? WAITING_CHECKSUMB : WAITING_DOLLAR;
      if (rx->eReceiveState == WAITING_CHECKSUMB) s_store(rx, byte);
      return;
    case WAITING_CHECKSUMB:
      rx->cGivenChecksumB = byte;
      rx->eReceiveState = WAITING_DOLLAR;
      if (byte != rx->cRunningChecksumB) return;
      s_store(rx, byte);
      s_handleUbxFrame(pPort, rx);
      return;
    default: s_ubxHeaderByte(rx, byte); return;
  }
}

static void s_navorbPayload(RX_PARSE_INFO* rx, U8 byte)
{
  if (rx->nCharCount > rx->u16Length + 3) {
    rx->eReceiveState = WAITING_DOLLAR;  // an empty payload
    return;
  }
  s_store(rx, byte);
  rx->u16RunningChecksum = (U16)(rx->u16RunningChecksum + byte);
  if (rx->nCharCount == rx->u16Length + NAVORB_HEADER) {
    rx->u16RunningChecksum &= 0x7FFF;
    rx->eReceiveState = WAITING_NM_CHECKSUM1;
  }
}

// Navorb states; TRUE when a frame was completed (valid or not).
static BOOLEAN s_navorbByte(NMEA_PORT_INFO* pPort, RX_PARSE_INFO* rx, U8 byte)
{
  switch (rx->eReceiveState) {
    case WAITING_NM_SCHAR2:
      rx->eReceiveState = byte == NAVORB_START2 ? WAITING_NM_LENGTH1 : WAITING_DOLLAR;
      if (rx->eReceiveState == WAITING_NM_LENGTH1) s_store(rx, byte);
      return FALSE;
    case WAITING_NM_LENGTH1:
      s_store(rx, byte);
      rx->u16Length = (U16)(byte * 256);
      rx->eReceiveState = WAITING_NM_LENGTH2;
      return FALSE;
    case WAITING_NM_LENGTH2:
      s_store(rx, byte);
      rx->u16Length = (U16)(rx->u16Length + byte);
      rx->eReceiveState = WAITING_NM_PAYLOAD;
      return FALSE;
    case WAITING_NM_PAYLOAD: s_navorbPayload(rx, byte); return FALSE;
    case WAITING_NM_CHECKSUM1:
      s_store(rx, byte);
      rx->u16GivenChecksum = (U16)(byte * 256);
      rx->eReceiveState = WAITING_NM_CHECKSUM2;
      return FALSE;
    default:  // WAITING_NM_CHECKSUM2
      s_store(rx, byte);
      rx->u16GivenChecksum = (U16)(rx->u16GivenChecksum + byte);
      rx->eReceiveState = WAITING_DOLLAR;
      if (rx->u16GivenChecksum == rx->u16RunningChecksum) s_handleNavorbFrame(pPort, rx);
      return TRUE;
  }
}

// One byte through the state machine; TRUE when it completed a message that counts towards
// the per-call limit.
static BOOLEAN s_receiveByte(NMEA_PORT_INFO* pPort, RX_PARSE_INFO* rx, U8 byte)
{
  if (rx->nCharCount > RX_MAX_COUNT) rx->eReceiveState = WAITING_DOLLAR;
  switch (rx->eReceiveState) {
    case WAITING_DOLLAR: s_waitingDollar(rx, byte); return FALSE;
    case WAITING_STAR: s_waitingStar(pPort, rx, byte); return FALSE;
    case WAITING_CHECKSUM1: {
      int digit = s_hexValue(byte);
      if (digit < 0) {
        rx->eReceiveState = WAITING_DOLLAR;
        return FALSE;
      }
      s_store(rx, byte);
      rx->cGivenChecksum = (U8)(digit << 4);
      rx->eReceiveState = WAITING_CHECKSUM2;
      return FALSE;
    }
    case WAITING_CHECKSUM2: return s_waitingChecksum2(pPort, rx, byte);
    case WAITING_SCHAR2: case WAITING_CLASS: case WAITING_ID: case WAITING_LENGTH1: case WAITING_LENGTH2:
    case WAITING_PAYLOAD: case WAITING_CHECKSUMA: case WAITING_CHECKSUMB:
      s_ubxByte(pPort, rx, byte);
      return FALSE;
    default: return s_navorbByte(pPort, rx, byte);
  }
}

// One element of a receive queue: the byte in the low 8 bits, driver error flags in bits 8 to
// 11. The serial-port task's queues hold one byte per element (no flags); a queue of 16-bit
// elements holds them low byte first.
static BOOLEAN s_takeElement(QUEUE queue, U16* pElement)
{
  U8 raw[2] = {0, 0};
  if (L_QUEUE_Get(queue, raw) != 0) return FALSE;
  *pElement = (U16)(raw[0] | raw[1] << 8);
  return TRUE;
}

static void s_echo(const NMEA_PORT_INFO* pPort, U16 element)
{
  if (!T_NMEA_bEchoReceivedData() || pPort->eSourceID != ID_INTERNAL_GPS) return;
  U8 byte = (U8)element;
  L_QUEUE_Put(Q_TRANSMIT_UART2, &byte);
}

void T_NMEA_vHandleReceive(BOOLEAN bIgnoreInput, NMEA_PORT_INFO* pNMEAPortInfo)
{
  if (pNMEAPortInfo == NULL || pNMEAPortInfo->pSerialInfo == NULL) return;
  QUEUE queue = pNMEAPortInfo->pSerialInfo->RxDataQueue;
  if (queue == 0) return;
  U16 element;
  if (bIgnoreInput && T_NMEA_u32SystemState() != STATE_SIMULATION) {
    while (s_takeElement(queue, &element)) {
    }
    return;
  }
  pNMEAPortInfo->bDataReceived = TRUE;
  if (pNMEAPortInfo->pRxParseInfo == NULL)
    pNMEAPortInfo->pRxParseInfo = (RX_PARSE_INFO*)H_MEMORY_pvCalloc(1, sizeof(RX_PARSE_INFO));
  RX_PARSE_INFO* rx = pNMEAPortInfo->pRxParseInfo;
  int nCompleted = 0;
  while (s_takeElement(queue, &element)) {
    s_echo(pNMEAPortInfo, element);
    if (element & RX_ERROR_FLAGS) {
      rx->eReceiveState = WAITING_DOLLAR;
      continue;
    }
    if (!s_receiveByte(pNMEAPortInfo, rx, (U8)element)) continue;
    if (nCompleted > RX_MESSAGES_PER_CALL_LIMIT) return;
    nCompleted++;
  }
}

void T_NMEA_vGetEfuseData(char* pBuffer, int which)
{
  if (pBuffer == NULL) return;
  if (which == 1) memcpy(pBuffer, s_cEfuseOtpString, sizeof s_cEfuseOtpString);
  else memcpy(pBuffer, s_cEfuseLlcString, sizeof s_cEfuseLlcString);
}
