// Receivers on the serial ports: the rate scan, identification, the sentence sets, rates,
// SBAS, GLONASS and acquisition mode of u-blox and Navorb receivers, the re-initialisation of
// a silent receiver, and the one-time e-fuse programming of the internal u-blox module.
#include "t_nmea_gps.h"
#include "t_nmea_net.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "g_art.h"
#include "hp_path.h"
#include "l_sema.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_nmea_ais.h"
#include "t_nmea_diag.h"
#include "t_nmea_int.h"
#include "t_nmea_nbr.h"
#include "t_nmea_settings.h"
#include "t_startup.h"
#include "u_menu.h"
#include "u_uart.h"
#include "u_view.h"

enum {
  STATE_TICKS_LIMIT = 10,    // 5.5 s without the awaited answer or data
  SCAN_INTERNAL_TICKS = 7,   // the internal port re-starts after this long in SCAN
  ACQUISITION_COUNT = 40,    // ticks of continuous fix before high sensitivity
  REINIT_GAP_MS = 1000,      // initialisation requests closer than this are dropped
  MAX_WARM_STARTS = 2,
};

static const int s_anScanRates[3] = {38400, 9600, 4800};

static U32 s_u32AcquisitionTimeOut = ACQUISITION_COUNT;
static BOOLEAN s_bStartupAutoModeFix;
static BOOLEAN s_bFirstDetectionDone;
static BOOLEAN s_bExtGPSConnected;
static L_CLOCK_GATE s_initGate;

// ---- fixed frames --------------------------------------------------------------------------

const U8 g_NMEA_UbxNormalMode[10] = {0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x00, 0x00, 0x19, 0x81};
const U8 g_NMEA_UbxFastMode[10] = {0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x01, 0x00, 0x1A, 0x83};
const U8 g_NMEA_UbxHighSensitivity[10] = {0xB5, 0x62, 0x06, 0x11, 0x02, 0x00, 0x02, 0x00, 0x1B, 0x85};
const U8 g_NMEA_UbxColdRestart[12] = {0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0xFF, 0xFF, 0x02, 0x00, 0x0E, 0x61};
const U8 g_NMEA_UbxSBAS[16] = {0xB5, 0x62, 0x06, 0x16, 0x08, 0x00, 0x03, 0x03,
                               0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2B, 0xBD};
static const U8 s_aEfuseProgram[20] = {0xB5, 0x62, 0x06, 0x41, 0x0C, 0x00, 0x00, 0x00, 0x03, 0x1F,
                                       0xC6, 0xFF, 0xB0, 0xDD, 0xFF, 0x76, 0xF2, 0xFF, 0x2D, 0xE7};
static const U8 s_aResetAfterProgram[12] = {0xB5, 0x62, 0x06, 0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x64};

// ---- sending -------------------------------------------------------------------------------

static U8 s_port(const NMEA_PORT_INFO* p) { return p->pSerialInfo->u8Port; }

// A UBX frame of class, id and payload, its checksum appended, then the pause.
static void s_sendUbx(U8 u8Port, U8 cls, U8 id, const U8* payload, int n, TICKS pause)
{
  U8 frame[64];
  frame[0] = 0xB5, frame[1] = 0x62, frame[2] = cls, frame[3] = id;
  frame[4] = (U8)(n & 0xFF), frame[5] = (U8)(n >> 8);
  if (n > 0) memcpy(frame + 6, payload, (size_t)n);
  T_NMEA_vAppendUBloxChecksum(frame, 6 + n);
  T_NMEA_vTransmitConfigBinary(u8Port, 8 + n, frame);
  if (pause) T_NMEA_vSleep(pause);
}

static void s_sendFixed(U8 u8Port, const U8* bytes, int n, TICKS pause)
{
  T_NMEA_vTransmitConfigBinary(u8Port, n, bytes);
  if (pause) T_NMEA_vSleep(pause);
}

// "$" + body + "*hh\r\n", then the pause.
static void s_sendText(U8 u8Port, const char* body, TICKS pause)
{
  char text[NMEA_SENTENCE_BUFFER];
  snprintf(text, sizeof text - 6, "$%s*", body);
  T_NMEA_vAppendChecksum(text);
  U_UART_bTransmitData(u8Port, text, (S32)strlen(text));
  if (pause) T_NMEA_vSleep(pause);
}

// ---- u-blox --------------------------------------------------------------------------------

namespace {
struct RateRow {
  U8 rates[6];  // RMC, GGA, GSV, GSA, VTG, GLL
};
}  // namespace

static const char* const s_apUbxSentences[6] = {"RMC", "GGA", "GSV", "GSA", "VTG", "GLL"};

static const RateRow* s_ubxRates(NMEA_SENTENCE_RATE eRate, BOOLEAN b10Hz)
{
  static const RateRow diag[2] = {{{5, 5, 10, 10, 0, 0}}, {{5, 10, 5, 20, 0, 0}}};
  static const RateRow test[2] = {{{5, 5, 5, 10, 0, 0}}, {{5, 10, 5, 20, 0, 0}}};
  static const RateRow chart[2] = {{{1, 5, 0, 0, 0, 0}}, {{1, 10, 0, 0, 0, 0}}};
  const int i = b10Hz ? 1 : 0;
  if (eRate == NMEA_SENTENCE_RATE_DIAG) return &diag[i];
  if (eRate == NMEA_SENTENCE_RATE_TEST) return &test[i];
  return &chart[i];
}

void T_NMEA_vGlonassOnOff(NMEA_PORT_INFO* pPort, BOOLEAN bOn)
{
  if (!pPort || !pPort->pSerialInfo) return;
  const U8 e = bOn ? 1 : 0;
  const U8 payload[44] = {0x00, 0x20, 0x20, 0x05,                          // version, tracking channels, 5 blocks
                          0x00, 0x08, 0x10, 0x00, 0x01, 0x00, 0x01, 0x01,  // GPS
                          0x01, 0x01, 0x03, 0x00, 0x01, 0x00, 0x01, 0x01,  // SBAS
                          0x03, 0x08, 0x10, 0x00, 0x00, 0x00, 0x00, 0x01,  // BeiDou off
                          0x05, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01,  // QZSS off
                          0x06, 0x08, 0x0E, 0x00, e,    0x00, e,    0x01}; // GLONASS
  s_sendUbx(s_port(pPort), 0x06, 0x3E, payload, (int)sizeof payload, 10);
}

static void s_setupUBloxSentences(NMEA_PORT_INFO* pPort)
{
  const U8 port = s_port(pPort);
  s_sendUbx(port, 0x06, 0x41, nullptr, 0, 30);  // e-fuse read
  s_sendUbx(port, 0x0A, 0x0D, nullptr, 0, 10);  // LLC read
  const RateRow* r = s_ubxRates(pPort->eSentenceRate, T_NMEA_u32UbloxGPSFreq() == 1);
  for (int i = 0; i < 6; i++) {
    char body[48];
    snprintf(body, sizeof body, "PUBX,40,%s,0,%d,0,0", s_apUbxSentences[i], r->rates[i]);
    s_sendText(port, body, 10);
  }
  const BOOLEAN diag = pPort->eSentenceRate == NMEA_SENTENCE_RATE_DIAG;
  const U8 pos[3] = {0x01, 0x02, (U8)(diag ? 10 : 0)};
  s_sendUbx(port, 0x06, 0x01, pos, 3, 10);
  const U8 vel = pPort->bCalculateCOG ? (U8)(pPort->eSentenceRate == NMEA_SENTENCE_RATE_CHART ? 1 : 5) : 0;
  const U8 velned[6] = {0x01, 0x12, 0x00, vel, 0x00, 0x00};
  s_sendUbx(port, 0x06, 0x01, velned, 6, 10);
  BOOLEAN glonass = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SGSC"), &glonass, nullptr, nullptr);
  T_NMEA_vGlonassOnOff(pPort, glonass);
}

static BOOLEAN s_haveFix(void)
{
  U32 gsm = 0, pfi = 0;
  BOOLEAN gsmValid = FALSE, pfiValid = FALSE;
  return H_DATABASE_bFetchU32(FCC("IGSM"), &gsm, &gsmValid, nullptr) && gsmValid && gsm > 1 &&
         H_DATABASE_bFetchU32(FCC("IPFI"), &pfi, &pfiValid, nullptr) && pfiValid && pfi != 0;
}

void T_NMEA_vTransmitAcquisitionMode(U32 u32AcquisitionMode, BOOLEAN bStartUp, U8 u8Port)
{
  static const U8* const fixed[3] = {g_NMEA_UbxNormalMode, g_NMEA_UbxFastMode, g_NMEA_UbxHighSensitivity};
  if (u32AcquisitionMode < 3) {
    if (!bStartUp) return;
    s_sendFixed(u8Port, fixed[u32AcquisitionMode], 10, 0);
    s_bStartupAutoModeFix = FALSE;
    return;
  }
  if (u32AcquisitionMode != 3) return;
  const BOOLEAN fix = s_haveFix();
  if (bStartUp) {
    if (!fix && !s_bStartupAutoModeFix) s_sendFixed(u8Port, g_NMEA_UbxNormalMode, 10, 0);
  } else if (fix && !s_bStartupAutoModeFix) {
    s_sendFixed(u8Port, g_NMEA_UbxHighSensitivity, 10, 0);
    s_bStartupAutoModeFix = TRUE;
  }
}

static void s_measurementRate(U8 u8Port)
{
  const U16 ms = T_NMEA_u32UbloxGPSFreq() == 1 ? 100 : 200;
  const U8 payload[6] = {(U8)(ms & 0xFF), (U8)(ms >> 8), 0x01, 0x00, 0x00, 0x00};
  s_sendUbx(u8Port, 0x06, 0x08, payload, 6, 100);
}

static void s_transmitUBloxInitialization(NMEA_RESET eReset, NMEA_PORT_INFO* pPort)
{
  const U8 port = s_port(pPort);
  if (eReset == NMEA_RESET_COLD) {
    s_sendFixed(port, g_NMEA_UbxColdRestart, 12, 100);
    s_bStartupAutoModeFix = TRUE;
  }
  pPort->eSentenceRate = NMEA_SENTENCE_RATE_UNKNOWN;  // the set is sent again
  T_NMEA_vSetupSentences(pPort, NMEA_CURRENT_VIEW);
  s_measurementRate(port);
  s_sendFixed(port, g_NMEA_UbxSBAS, 16, 100);
  const U8 inf[8] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00};
  s_sendUbx(port, 0x06, 0x02, inf, 8, 10);
  U32 mode = 3;
  H_DATABASE_bFetchU32(FCC("SNAM"), &mode, nullptr, nullptr);
  T_NMEA_vTransmitAcquisitionMode(mode, TRUE, port);
  T_NMEA_vSleep(10);
}

void T_NMEA_vUbloxRateChanged(NMEA_PORT_INFO* pPort)
{
  if (!pPort || !pPort->pSerialInfo || pPort->eGPSType != GPS_TYPE_UBLOX) return;
  s_measurementRate(s_port(pPort));
  s_setupUBloxSentences(pPort);
}

// ---- Navorb --------------------------------------------------------------------------------

static void s_setupNavorbSentences(NMEA_SENTENCE_RATE eRate, NMEA_SERIAL_INFO* pSerial)
{
  static const U8 numbers[7] = {4, 0, 3, 2, 5, 1, 7};
  static const U8 diagFix[7] = {5, 5, 10, 10, 0, 0, 5}, diagNoFix[7] = {1, 1, 2, 2, 0, 0, 1};
  static const U8 test[7] = {5, 5, 5, 10, 0, 0, 5}, chart[7] = {1, 5, 0, 0, 0, 0, 0};
  if (pSerial->u8Port == 2 && T_NMEA_bNmeaOutputOn()) eRate = NMEA_SENTENCE_RATE_DIAG;
  if (T_NMEA_u32SystemState() == STATE_INLINE_TEST) eRate = NMEA_SENTENCE_RATE_TEST;
  const U8* rates = eRate == NMEA_SENTENCE_RATE_DIAG   ? (s_haveFix() ? diagFix : diagNoFix)
                    : eRate == NMEA_SENTENCE_RATE_TEST ? test
                                                       : chart;
  for (int i = 0; i < 7; i++) {
    char body[40];
    snprintf(body, sizeof body, "PSRF103,%02d,00,%02d,01", numbers[i], rates[i]);
    s_sendText(pSerial->u8Port, body, 10);
  }
}

static void s_transmitNavorbInitialization(NMEA_RESET eReset, NMEA_PORT_INFO* pPort)
{
  const U8 port = s_port(pPort);
  if (eReset == NMEA_RESET_COLD) s_sendText(port, "PSRF101,0,0,0,0,0,0,12,4", 100);
  if (eReset == NMEA_RESET_FACTORY) s_sendText(port, "PSRF101,0,0,0,0,0,0,12,8", 100);
  pPort->eSentenceRate = NMEA_SENTENCE_RATE_UNKNOWN;
  T_NMEA_vSetupSentences(pPort, NMEA_CURRENT_VIEW);
  s_sendText(port, "PSRF103,00,6,00,0", 100);
}

static void s_navorbSwitchToBinary(NMEA_SERIAL_INFO* pSerial)
{
  s_sendText(pSerial->u8Port, "PSRF100,0,38400,8,1,0", 0);
  T_NMEA_vWaitTransmitted(pSerial);
}

static void s_navorbSBAS(NMEA_SERIAL_INFO* pSerial)
{
  U8 frame[15] = {0xA0, 0xA2, 0x00, 0x07, 0x85, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00};
  T_NMEA_vAppendNavorbChecksum(frame, 11);
  T_NMEA_vTransmitConfigBinary(pSerial->u8Port, 15, frame);
  T_NMEA_vWaitTransmitted(pSerial);
}

static void s_navorbSwitchToNMEA(NMEA_SERIAL_INFO* pSerial)
{
  T_NMEA_vTransmitConfigBinary(pSerial->u8Port, NAVORB_SWITCH_TO_NMEA_BYTES, g_NMEA_NavorbSwitchToNMEA);
  T_NMEA_vWaitTransmitted(pSerial);
}

// ---- compass -------------------------------------------------------------------------------

static void s_markCompassDisconnected(void)
{
  if (g_NMEA_CompassFlags.bAlreadyDisconnected) return;
  H_DATABASE_bUpdateEverythingU32(FCC("GPSC"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  g_NMEA_CompassFlags.bAlreadyDisconnected = TRUE;
  g_NMEA_CompassFlags.bCompassIdentified = FALSE;
}

// ---- identification, sentence set, initialisation -------------------------------------------

static void s_identifyGPS(NMEA_PORT_INFO* pPort)
{
  if (!pPort->pSerialInfo) return;
  s_setupUBloxSentences(pPort);
  s_sendText(s_port(pPort), "PUBX,04", 100);
  s_sendText(s_port(pPort), "PSRF101,0,0,0,0,0,0,12,1", 100);
}

void T_NMEA_vSetupSentences(NMEA_PORT_INFO* pPort, S32 eView)
{
  if (!pPort || pPort->eGPSType < GPS_TYPE_UBLOX) return;
  if (eView == NMEA_CURRENT_VIEW) eView = (S32)U_VIEW_eCurrentView();
  NMEA_SENTENCE_RATE rate = NMEA_SENTENCE_RATE_CHART;
  S32 compassMode = 2;
  if (eView == DIAGNOSTIC_GPS_CARTOGRAPHY) rate = NMEA_SENTENCE_RATE_DIAG, compassMode = 3;
  else if (eView == IN_LINE_TEST_LAYER) rate = NMEA_SENTENCE_RATE_TEST;
  if (pPort->pSerialInfo && s_port(pPort) == 2 && T_NMEA_bNmeaOutputOn()) rate = NMEA_SENTENCE_RATE_DIAG;
  if (T_NMEA_bClientWantsDiagGPSMode(pPort->eSourceID)) rate = NMEA_SENTENCE_RATE_DIAG;  // a network client's choice
  const BOOLEAN awaitingVelocity =
      pPort->eSourceID == ID_INTERNAL_GPS && pPort->bCalculateCOG && !pPort->bReceivedVELNED;
  if (rate == pPort->eSentenceRate && !awaitingVelocity) return;
  pPort->eSentenceRate = rate;
  if (!pPort->pSerialInfo) return;
  if (pPort->eGPSType == GPS_TYPE_NAVORB) {
    s_setupNavorbSentences(rate, pPort->pSerialInfo);
  } else if (pPort->eGPSType == GPS_TYPE_COMPASS) {
    T_NMEA_vSetCompassMode(compassMode);
  } else {
    s_setupUBloxSentences(pPort);
  }
}

static BOOLEAN s_initAccepted(void) { return L_CLOCK_bGatePasses(&s_initGate, REINIT_GAP_MS); }

static void s_initializeByType(NMEA_RESET eReset, NMEA_PORT_INFO* pPort)
{
  if (pPort->eGPSType == GPS_TYPE_NAVORB) s_transmitNavorbInitialization(eReset, pPort);
  else if (pPort->eGPSType == GPS_TYPE_COMPASS) s_markCompassDisconnected();
  else s_transmitUBloxInitialization(eReset, pPort);
}

void T_NMEA_vInitializeGPS(NMEA_RESET eNMEAReset, NMEA_PORT_INFO* pPort)
{
  if (!pPort || pPort->ePortType != NMEA_PORT_TYPE_SERIAL || !pPort->pSerialInfo) return;
  if (!s_initAccepted()) return;
  s_initializeByType(eNMEAReset, pPort);
}

void T_NMEA_vResetReceiverSetupForTest(void)
{
  s_u32AcquisitionTimeOut = ACQUISITION_COUNT;
  s_bStartupAutoModeFix = FALSE;
  s_bFirstDetectionDone = FALSE;
  s_bExtGPSConnected = FALSE;
  s_initGate = {};
}

// ---- baud rates ----------------------------------------------------------------------------

static const TICKS BAUD_CHANGE_WAIT_TICKS = 180;

static void s_setLine(NMEA_SERIAL_INFO* pSerial, int nRate)
{
  U_UART_bChangeBaudRate(pSerial->u8Port, (U32)nRate);
  pSerial->nBaudRate = nRate;
}

// The rate commands go out at each rate only once the line runs at it.
static void s_setLineAndWait(NMEA_SERIAL_INFO* pSerial, int nRate)
{
  U_UART_bChangeBaudRateWait(pSerial->u8Port, (U32)nRate, SEMA_BAUDRATE_CHANGED, BAUD_CHANGE_WAIT_TICKS);
  pSerial->nBaudRate = nRate;
}

static void s_purge(NMEA_SERIAL_INFO* pSerial)
{
  if (pSerial->RxDataQueue) L_QUEUE_Purge(pSerial->RxDataQueue);
  if (pSerial->TxDataQueue) L_QUEUE_Purge(pSerial->TxDataQueue);
}

// The rate command sent at each of the three rates a receiver may be listening at.
static void s_sendAtEveryRate(NMEA_SERIAL_INFO* pSerial, const char* body, int nTarget)
{
  for (int rate : {4800, 9600, 38400}) {
    s_setLineAndWait(pSerial, rate);
    s_sendText(pSerial->u8Port, body, 0);
    T_NMEA_vWaitTransmitted(pSerial);
  }
  s_setLineAndWait(pSerial, nTarget);
  T_NMEA_vSleep(100);
  s_purge(pSerial);
}

void T_NMEA_vChangeBaudRate(int nBaudRate, GPS_TYPE eGPSType, NMEA_SERIAL_INFO* pSerial)
{
  if (!pSerial) return;
  const U32 state = T_NMEA_u32SystemState();
  const int target = state == STATE_BURN_IN || state == STATE_POINT_OF_SALE ? 4800 : nBaudRate;
  char ubx[48], navorb[48];
  snprintf(ubx, sizeof ubx, "PUBX,41,1,0007,0003,%d,0", target);
  snprintf(navorb, sizeof navorb, "PSRF100,1,%d,8,1,0", target);
  if (eGPSType != GPS_TYPE_NAVORB) s_sendAtEveryRate(pSerial, ubx, target);
  if (eGPSType != GPS_TYPE_UBLOX) s_sendAtEveryRate(pSerial, navorb, target);
}

static BOOLEAN s_isExternalOrAIS(const NMEA_PORT_INFO* p)
{
  return p->eSourceID == ID_EXTERNAL_GPS || p->eSourceID == ID_EXTERNAL_AIS || p->eSourceID == ID_EXTERNAL_AIS2;
}

static BOOLEAN s_onlyInternalScans(void)
{
  const U32 s = T_NMEA_u32SystemState();
  return s == STATE_POINT_OF_SALE || s == STATE_PC_CONNECT || s == STATE_INLINE_TEST;
}

void T_NMEA_vHandleScanBaudRate(NMEA_PORT_INFO* pPort, int nMinShift, int nMaxShift)
{
  NMEA_SERIAL_INFO* s = pPort->pSerialInfo;
  if (!s || T_NMEA_bPortScanLocked(s->u8Port)) return;
  if (s_onlyInternalScans() && pPort->eSourceID != ID_INTERNAL_GPS) return;
  if (s->u8BaudShiftCounter == 0) {
    s->nNewBaudRate = s_anScanRates[s->u8BaudRateIndex % 3];
    s->u8BaudRateIndex = (U8)((s->u8BaudRateIndex + 1) % 3);
    const int span = nMaxShift - nMinShift - 1;
    s->u8BaudShiftCounter = (U8)(nMinShift + (span >= 1 ? rand() % (span + 1) : 0));
    if (s->nNewBaudRate != s->nBaudRate) {
      s_setLine(s, s->nNewBaudRate);
      s_purge(s);
    }
  }
  s->u8BaudShiftCounter--;
}

// ---- detection -----------------------------------------------------------------------------

static void s_firstDetection(void)
{
  s_bFirstDetectionDone = TRUE;
  T_NMEA_vRegisterGPSDiagnosticsView();
  U_MENU_bRegisterTab(Nav, NAV_TAB_PRIORITY, &Navtab_icon, M_BASIC);
  T_NMEA_vRegenerateGPSSourcePriorityMenu();
  L_SEMA_Signal(SEMA_GPS_DETECTED);
}

void T_NMEA_vGPSDetected(NMEA_PORT_INFO* pPort)
{
  if (!pPort) return;
  U32 sgpp = ID_AUTO_SELECT;
  if (H_DATABASE_bFetchU32(FCC("SGPP"), &sgpp, nullptr, nullptr) && sgpp != T_NMEA_u32HandledOverride())
    H_DATABASE_bUpdateValueU32(FCC("SGPP"), sgpp, P_NORMAL);
  if (!s_bFirstDetectionDone) s_firstDetection();
  U32 pfi = 0;
  H_DATABASE_bFetchU32(FCC("IPFI"), &pfi, nullptr, nullptr);
  H_DATABASE_bUpdateEverythingU32(FCC("IPFI"), pfi, pPort->GPSWritePriority, D_UNKNOWN, nullptr, 4);
  H_DATABASE_bUpdateEverythingU32(FCC("CGPS"), pPort->eSourceID, pPort->GPSWritePriority, D_UNSIGNED32, nullptr, 4);
  pPort->nDataTimeout = 0;
  pPort->nWarmStarts = 0;
  if (pPort->eGPSType == GPS_TYPE_COMPASS) {
    if (pfi != 0 && g_NMEA_CompassFlags.bAlreadyDisconnected) {
      H_DATABASE_bUpdateEverythingU32(FCC("GPSC"), 5, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
      g_NMEA_CompassFlags.bAlreadyDisconnected = FALSE;
    }
  } else if (pPort->eGPSType == GPS_TYPE_DISCONNECTED) {
    pPort->eGPSType = GPS_TYPE_LEGACY;
  }
  if (pPort->fcidGPSStatus)
    H_DATABASE_bUpdateEverythingU32(pPort->fcidGPSStatus, pPort->eGPSType, P_NORMAL, D_UNSIGNED32, nullptr,
                                    DB_NEVER_STALE);
  if (pPort->eSourceID == ID_EXTERNAL_GPS) {
    s_bExtGPSConnected = TRUE;
    if (pPort->pSerialInfo) T_NMEA_vLockPortScan(s_port(pPort));
  }
  T_NMEA_vAisCalculateCollisionValue();
}

// ---- the port state machine ----------------------------------------------------------------

static void s_goto(NMEA_PORT_INFO* p, NMEA_STATE e)
{
  p->eState = e;
  p->nStateTimeout = 0;
}

static void s_reinitialise(NMEA_PORT_INFO* p)
{
  s_u32AcquisitionTimeOut = ACQUISITION_COUNT;
  s_bStartupAutoModeFix = FALSE;
  T_NMEA_pInitPortInfo(p->eSourceID);
}

// The query that makes an AIS receiver on the line give itself away.
static void s_sendScanQuery(NMEA_PORT_INFO* p)
{
  static const char query[] = "$PSMT,0,0,0,2,appver,0*28\r\n";
  if (s_onlyInternalScans() || p->bSentenceReceived || !p->pSerialInfo) return;
  U_UART_bTransmitData(s_port(p), query, (S32)(sizeof query - 1));
}

static void s_identifyAndWait(NMEA_PORT_INFO* p)
{
  s_identifyGPS(p);
  s_goto(p, NMEA_STATE_IDENT);
}

static void s_offline(NMEA_PORT_INFO* p)
{
  if (p->ePortType != NMEA_PORT_TYPE_SERIAL) {
    if (p->bSentenceReceived) s_goto(p, NMEA_STATE_ONLINE);
    return;
  }
  if (p->bSentenceReceived) {
    p->nWarmStarts = 0;
    if (p->bChannelIsAIS || p->eGPSType == GPS_TYPE_COMPASS) s_goto(p, NMEA_STATE_ONLINE);
    else s_identifyAndWait(p);
  } else if (p->eSourceID == ID_EXTERNAL_GPS && p->bBinaryMsgReceived) {
    p->nWarmStarts = 0;
    p->eGPSType = GPS_TYPE_NAVORB;
    s_goto(p, NMEA_STATE_NAVORB_SBAS_1);
    T_NMEA_vLockPortScan(s_port(p));
  } else if (p->eSourceID == ID_EXTERNAL_GPS) {
    T_NMEA_vHandleScanBaudRate(p, 3, 13);
    p->nWarmStarts = 0;
    s_goto(p, NMEA_STATE_SCAN);
    s_sendScanQuery(p);
  } else if (s_isExternalOrAIS(p)) {
    T_NMEA_vHandleScanBaudRate(p, 3, 13);
    s_goto(p, NMEA_STATE_SCAN);
    if (T_NMEA_bAcquisitionRunning()) s_sendScanQuery(p);
  } else {
    T_NMEA_vHandleScanBaudRate(p, 1, 1);
    s_goto(p, NMEA_STATE_SCAN);
  }
}

static void s_scan(NMEA_PORT_INFO* p)
{
  if (p->bSentenceReceived) {
    p->nWarmStarts = 0;
    if (p->bChannelIsAIS) {
      s_goto(p, NMEA_STATE_ONLINE);
    } else if (p->eGPSType == GPS_TYPE_COMPASS) {
      L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
      s_goto(p, NMEA_STATE_ONLINE);
    } else {
      s_identifyAndWait(p);
    }
    if (p->pSerialInfo) T_NMEA_vLockPortScan(s_port(p));
    return;
  }
  if (!s_isExternalOrAIS(p)) {
    if (p->nStateTimeout < SCAN_INTERNAL_TICKS) T_NMEA_vHandleScanBaudRate(p, 1, 1);
    else s_reinitialise(p);
    return;
  }
  NMEA_SERIAL_INFO* s = p->pSerialInfo;
  if (T_NMEA_bAcquisitionRunning() || !T_NMEA_bNmeaOutputOn() || !s || s->u8Port != 2) {
    p->nWarmStarts = 0;
    T_NMEA_vHandleScanBaudRate(p, 3, 13);
    if (T_NMEA_bAcquisitionRunning()) s_sendScanQuery(p);
    return;
  }
  // NMEA output on port 2 after the acquisition period: the line stays at 4800 for it.
  if (s->nBaudRate != 4800) {
    s_setLine(s, 4800);
    s_purge(s);
  }
  s->nNewBaudRate = 4800;
  s_goto(p, NMEA_STATE_OFFLINE);
  T_NMEA_vLockPortScan(s->u8Port);
}

static void s_ident(NMEA_PORT_INFO* p)
{
  if (p->eGPSType > GPS_TYPE_LEGACY) {
    p->nWarmStarts = 0;
    if (p->ePortType == NMEA_PORT_TYPE_SERIAL && s_initAccepted()) s_initializeByType(NMEA_RESET_HOT, p);
    s_goto(p, NMEA_STATE_ONLINE);
  } else if (p->nStateTimeout > STATE_TICKS_LIMIT) {
    s_identifyGPS(p);
    p->nStateTimeout = 0;
  }
}

static void s_baudrate(NMEA_PORT_INFO* p)
{
  NMEA_SERIAL_INFO* s = p->pSerialInfo;
  if (p->bSentenceReceived) {
    T_NMEA_vStopIgnoringInput();
    s->nBaudRate = s->nNewBaudRate;
    s_goto(p, NMEA_STATE_ONLINE);
  } else if (p->nStateTimeout > STATE_TICKS_LIMIT) {
    T_NMEA_vChangeBaudRate(s->nNewBaudRate, p->eGPSType, s);
    p->bSentenceReceived = FALSE;
    p->nStateTimeout = 0;
  }
}

static void s_navorbSbas(NMEA_PORT_INFO* p)
{
  NMEA_SERIAL_INFO* s = p->pSerialInfo;
  switch (p->eState) {
    case NMEA_STATE_NAVORB_SBAS_1:
      if (p->bBinaryMsgReceived) {
        p->nWarmStarts = 0;
        s_navorbSBAS(s);
        s_goto(p, NMEA_STATE_NAVORB_SBAS_2);
      } else if (p->nStateTimeout > STATE_TICKS_LIMIT) {
        s_navorbSwitchToBinary(s);
        p->bBinaryMsgReceived = FALSE;
        p->nStateTimeout = 0;
      }
      break;
    case NMEA_STATE_NAVORB_SBAS_2:
      s_navorbSwitchToNMEA(s);
      p->bSentenceReceived = FALSE;
      s_goto(p, NMEA_STATE_NAVORB_SBAS_3);
      break;
    default:
      if (p->bSentenceReceived) {
        p->nWarmStarts = 0;
        s_setupNavorbSentences(p->eSentenceRate, s);
        p->bConfiguredNavorbSBAS = TRUE;
        s_goto(p, NMEA_STATE_ONLINE);
        if (T_NMEA_bNmeaOutputOn()) H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), TRUE, P_NORMAL);
      } else if (p->nStateTimeout > STATE_TICKS_LIMIT) {
        if (p->nWarmStarts++ > MAX_WARM_STARTS) {
          s_reinitialise(p);
          return;
        }
        s_navorbSwitchToNMEA(s);
        p->bSentenceReceived = FALSE;
        p->nStateTimeout = 0;
      }
      break;
  }
}

// Internal GPS with AUTO acquisition: 20 s of continuous fix move it to high sensitivity.
static void s_acquisitionWatch(NMEA_PORT_INFO* p)
{
  U32 pfi = 0, mode = 3;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchU32(FCC("SNAM"), &mode, nullptr, nullptr);
  if (!(H_DATABASE_bFetchU32(FCC("IPFI"), &pfi, &valid, nullptr) && valid && pfi != 0)) {
    s_u32AcquisitionTimeOut = ACQUISITION_COUNT;
    return;
  }
  if (mode != 3 || s_bStartupAutoModeFix) return;
  if (s_u32AcquisitionTimeOut > 0 && --s_u32AcquisitionTimeOut == 0) {
    T_NMEA_vTransmitAcquisitionMode(mode, FALSE, s_port(p));
    s_u32AcquisitionTimeOut = ACQUISITION_COUNT;
  }
}

static void s_online(NMEA_PORT_INFO* p)
{
  NMEA_SERIAL_INFO* s = p->pSerialInfo;
  if (p->ePortType != NMEA_PORT_TYPE_SERIAL || !s) return;
  if (s->nNewBaudRate != s->nBaudRate) {
    T_NMEA_vChangeBaudRate(s->nNewBaudRate, p->eGPSType, s);
    p->bSentenceReceived = FALSE;
    s_goto(p, NMEA_STATE_BAUDRATE);
  } else if (p->eGPSType == GPS_TYPE_NAVORB && !p->bConfiguredNavorbSBAS) {
    s_navorbSwitchToBinary(s);
    p->bBinaryMsgReceived = FALSE;
    s_goto(p, NMEA_STATE_NAVORB_SBAS_1);
  } else if (p->nDataTimeout > STATE_TICKS_LIMIT) {
    if (++p->nWarmStarts > MAX_WARM_STARTS) {
      s_reinitialise(p);
    } else if (s_initAccepted()) {
      p->nDataTimeout = 0;
      s_initializeByType(NMEA_RESET_HOT, p);
    }
  } else if (p->eSourceID == ID_INTERNAL_GPS) {
    s_acquisitionWatch(p);
  }
}

void T_NMEA_vHandlePortStateMachine(NMEA_PORT_INFO* pPort)
{
  if (!pPort) return;
  switch (pPort->eState) {
    case NMEA_STATE_OFFLINE: s_offline(pPort); break;
    case NMEA_STATE_SCAN: s_scan(pPort); break;
    case NMEA_STATE_IDENT: s_ident(pPort); break;
    case NMEA_STATE_BAUDRATE: s_baudrate(pPort); break;
    case NMEA_STATE_NAVORB_SBAS_1:
    case NMEA_STATE_NAVORB_SBAS_2:
    case NMEA_STATE_NAVORB_SBAS_3: s_navorbSbas(pPort); break;
    case NMEA_STATE_ONLINE: s_online(pPort); break;
    default: break;
  }
}

// ---- e-fuse programming --------------------------------------------------------------------

int T_NMEA_nEfuseReply(const U8* pBytes, int nLength)
{
  // ACK-ACK (05 01) or ACK-NAK (05 00) of CFG 06 41: B5 62 05 id 02 00 06 41 CK_A CK_B.
  for (int i = 0; i + 10 <= nLength; i++) {
    const U8* f = pBytes + i;
    if (f[0] != 0xB5 || f[1] != 0x62 || f[2] != 0x05 || f[3] > 1 || f[4] != 2 || f[5] != 0) continue;
    U8 a = 0, b = 0;
    for (int k = 2; k < 8; k++) a = (U8)(a + f[k]), b = (U8)(b + a);
    if (a != f[8] || b != f[9] || f[6] != 0x06 || f[7] != 0x41) continue;
    return f[3] == 1 ? 2 : -1;
  }
  return 0;
}

void T_NMEA_vProgramEfuse(GENERIC_MESSAGE* pMail)
{
  if (!pMail) return;
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(ID_INTERNAL_GPS);
  // One-time and irreversible: only for a u-blox module known to be on line.
  if (!p || !p->pSerialInfo || p->eState != NMEA_STATE_ONLINE || p->eGPSType != GPS_TYPE_UBLOX) {
    pMail->Cmd = (CMD_ID)0;
    return;
  }
#ifdef KORVEL_HOST
  HP_Journal("refused", "u-blox e-fuse programming");
  pMail->Cmd = (CMD_ID)0;
#else
  log_me("Sending Program command\n");
  s_sendFixed(s_port(p), s_aEfuseProgram, (int)sizeof s_aEfuseProgram, 10);
  pMail->Cmd = (CMD_ID)1;
  U8 buf[64];
  int n = 0;
  const U64 until = L_CLOCK_qwGetTimeInMillis() + 3000;
  while (L_CLOCK_qwGetTimeInMillis() < until && n < (int)sizeof buf) {
    U16 e;
    if (L_QUEUE_Get(p->pSerialInfo->RxDataQueue, &e) != 0) {
      T_NMEA_vSleep(10);
      continue;
    }
    buf[n++] = (U8)e;
    const int r = T_NMEA_nEfuseReply(buf, n);
    if (r < 0) {
      log_me("Got Program NAK \n");
      return;
    }
    if (r == 2) {
      log_me("Got Program ACK \n");
      log_me("Sending Reset command\n");
      s_sendFixed(s_port(p), s_aResetAfterProgram, (int)sizeof s_aResetAfterProgram, 0);
      s_setLine(p->pSerialInfo, 9600);
      s_purge(p->pSerialInfo);
      p->bSentenceReceived = FALSE;
      s_goto(p, NMEA_STATE_OFFLINE);
      T_NMEA_vResetGPS(NMEA_RESET_HOT, ID_INTERNAL_GPS);
      pMail->Cmd = (CMD_ID)2;
      return;
    }
  }
#endif
}
