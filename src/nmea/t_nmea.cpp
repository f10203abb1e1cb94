// The NMEA task: port records of every GPS and AIS source, the wait loop over the mailbox,
// the timer and the receive queues, the settings it follows, the run start and the 500 ms tick.
#include "t_nmea.h"

#include <string.h>

#include <initializer_list>
#include <sys/syscall.h>
#include <unistd.h>

#include "h_memory.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_nmea_ais.h"
#include "t_nmea_diag.h"
#include "t_nmea_int.h"
#include "t_nmea_compass.h"
#include "t_nmea_gps.h"
#include "t_nmea_nbr.h"
#include "t_nmea_out.h"
#include "t_nmea_settings.h"
#include "u_nmea_adaptor.h"
#include "t_startup.h"
#include "u_shutdown.h"
#include "u_uart.h"
#include "u_view.h"

enum {
  TICK_MS = 500,
  ACQUISITION_TICKS = 40,  // 20 seconds
  // Also 20 seconds: the time an external receiver has to be heard before s_externalPortCheck
  // gives its port back.
  EXTERNAL_WAIT_TICKS = 40,
  MAIL_PRIORITY = 3,
  WAIT_LIST_SLOTS = 9,
  // Fixed places in s_waitList behind the five that s_initWaitList fills. A repeated detection
  // overwrites the same slot instead of adding a second entry.
  WAIT_LIST_RX2 = 5, WAIT_LIST_RX3 = 6, WAIT_LIST_ECHO_RX2 = 7,
  TX_WAIT_ROUNDS = 50,  // a line that never drains must not stop the task for ever
};

// The fixed part of a port record, copied in by T_NMEA_pInitPortInfo. A queue or status key of 0
// means that the source has none.
typedef struct {
  GPS_SOURCE_ID eSourceID;
  NMEA_PORT_TYPE ePortType;
  U8 u8PortNumber;
  int nBaudRate;
  QUEUE RxDataQueue;
  QUEUE TxDataQueue;
  ITEM_PRIORITY GPSWritePriority;
  FOURCHARID fcidGPSStatus;
} NMEA_PORT_INITIALIZATION_DATA;

// Looked up by source id through s_findRow, so the order is free. ID_EXTERNAL_AIS2 has a port
// index but no row here, and T_NMEA_pInitPortInfo therefore returns NULL for it.
static const NMEA_PORT_INITIALIZATION_DATA s_aInitializationData[] = {
    {ID_NMEA2K_GPS, NMEA_PORT_TYPE_NMEA2K, 0, 0, 0, 0, P_NMEA2K_GPS, 0},
    {ID_INTERNAL_GPS, NMEA_PORT_TYPE_SERIAL, 1, 38400, Q_RECEIVE_UART1, Q_TRANSMIT_UART1, P_INTERNAL_GPS, FCC("GPSI")},
    {ID_EXTERNAL_GPS, NMEA_PORT_TYPE_SERIAL, 2, 38400, Q_RECEIVE_UART2, Q_TRANSMIT_UART2, P_EXTERNAL_GPS, FCC("GPSE")},
    {ID_NETWORK_GPS, NMEA_PORT_TYPE_NETWORK, 0, 0, 0, 0, P_NETWORK_GPS, 0},
    {ID_GATEWAY_ATTACHED_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_GATEWAY_ATTACHED_GPS, FCC("GPSG")},
    {ID_REMOTE_EXTERNAL_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_REMOTE_EXTERNAL_GPS, FCC("GPSX")},
    {ID_REMOTE_INTERNAL_GPS, NMEA_PORT_TYPE_GATEWAY, 0, 0, 0, 0, P_REMOTE_INTERNAL_GPS, FCC("GPSR")},
    {ID_EXTERNAL_AIS, NMEA_PORT_TYPE_SERIAL, 3, 4800, Q_RECEIVE_UART3, 0, P_HIGHEST, 0},
};

typedef struct {
  BOOLEAN bLocked;
  BOOLEAN bTimedOutLock;
} PORT_SCAN_STATUS;

// A slot stays NULL until its source is first initialised; after that the record is reused and not
// moved, so pointers to it stay good.
static NMEA_PORT_INFO* s_NMEAPortInfo[PORT_INDEX_MAX];
static PORT_SCAN_STATUS s_aPortStatusArray[UART_PORTS];
// Read again by T_NMEA_vMain before each wait, so a slot that a handler sets or clears takes
// effect at the next wait.
static SEMA s_waitList[WAIT_LIST_SLOTS];

// The state from the last CCST notice. It can lag behind the database while that mail is queued,
// which is why s_portTwoTaken and s_runSystem fetch CCST themselves.
static U32 s_u32SystemState = STATE_STARTUP;
static BOOLEAN s_bIgnoreInput = TRUE;
static BOOLEAN s_sbNmeaOutOn;
static U32 s_eNmeaTalkerId;
// Signed because s_acquisition takes it below zero to mark that acquisition is over.
static S8 s_s8AcquisitionPeriod = ACQUISITION_TICKS;
static BOOLEAN s_bPortScanTimeOut;
static BOOLEAN s_bEchoReceivedData;
static U32 s_u32SGPP;
static U32 s_U32UbloxGPSFreq;
static U32 s_eDataBoxOption;
static TIMER_INFO* s_pNMEATimer;
static U32 s_u32TickCount;
static U32 s_u32TransmitTicks;
static BOOLEAN s_bDiagnosticStartView;
static BOOLEAN s_bSavedSVGD;
// A pointer, so that tests can replace the sleeps through T_NMEA_vSetSleepForTest.
static void (*s_pfnSleep)(TICKS) = L_CLOCK_Sleep;

// ---- port records --------------------------------------------------------------------------

PORT_INDEX T_NMEA_eGetPortIndex(GPS_SOURCE_ID eSourceID)
{
  switch (eSourceID) {
    case ID_NETWORK_GPS: return PORT_INDEX_NETWORK_GPS;
    case ID_GATEWAY_ATTACHED_GPS: return PORT_INDEX_GATEWAY_GPS;
    case ID_EXTERNAL_GPS: return PORT_INDEX_EXTERNAL_GPS;
    case ID_INTERNAL_GPS: return PORT_INDEX_INTERNAL_GPS;
    case ID_REMOTE_EXTERNAL_GPS: return PORT_INDEX_REMOTE_EXTERNAL_GPS;
    case ID_REMOTE_INTERNAL_GPS: return PORT_INDEX_REMOTE_INTERNAL_GPS;
    case ID_EXTERNAL_AIS: return PORT_INDEX_EXTERNAL_AIS;
    case ID_EXTERNAL_AIS2: return PORT_INDEX_EXTERNAL_AIS2;
    case ID_NMEA2K_GPS: return PORT_INDEX_NMEA2K_GPS;
    default: return PORT_INDEX_INVALID;
  }
}

// NULL for an id without a port index and also for a source not yet initialised, so callers have
// to check the result.
NMEA_PORT_INFO* T_NMEA_pGetPortInfo(GPS_SOURCE_ID eSourceID)
{
  PORT_INDEX i = T_NMEA_eGetPortIndex(eSourceID);
  return i == PORT_INDEX_INVALID ? NULL : s_NMEAPortInfo[i];
}

static const NMEA_PORT_INITIALIZATION_DATA* s_findRow(GPS_SOURCE_ID eSourceID)
{
  for (const NMEA_PORT_INITIALIZATION_DATA& row : s_aInitializationData)
    if (row.eSourceID == eSourceID) return &row;
  return NULL;
}

static BOOLEAN s_currentSCCG(void)
{
  BOOLEAN b = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SCCG"), &b, NULL, NULL);
  return b;
}

// Allocates the serial and parser blocks once and clears them on later calls, so a second
// initialisation neither leaks them nor keeps half a sentence.
static void s_initSerial(NMEA_PORT_INFO* p, const NMEA_PORT_INITIALIZATION_DATA* row)
{
  if (!p->pSerialInfo) p->pSerialInfo = (NMEA_SERIAL_INFO*)H_MEMORY_pvCalloc(1, sizeof(NMEA_SERIAL_INFO));
  if (!p->pRxParseInfo) p->pRxParseInfo = (RX_PARSE_INFO*)H_MEMORY_pvCalloc(1, sizeof(RX_PARSE_INFO));
  NMEA_SERIAL_INFO* s = p->pSerialInfo;
  memset(s, 0, sizeof *s);
  s->u8Port = row->u8PortNumber;
  s->nBaudRate = s->nNewBaudRate = row->nBaudRate;
  s->RxDataQueue = row->RxDataQueue;
  s->TxDataQueue = row->TxDataQueue;
  // A port that is initialised again becomes open to scanning again.
  if (s->u8Port < UART_PORTS) s_aPortStatusArray[s->u8Port] = {};
  memset(p->pRxParseInfo, 0, sizeof *p->pRxParseInfo);
}

// Creates a source's record or puts an existing one back to offline and disconnected. An id
// without index or table row returns NULL before anything is changed.
NMEA_PORT_INFO* T_NMEA_pInitPortInfo(GPS_SOURCE_ID eSourceID)
{
  PORT_INDEX i = T_NMEA_eGetPortIndex(eSourceID);
  const NMEA_PORT_INITIALIZATION_DATA* row = s_findRow(eSourceID);
  if (i == PORT_INDEX_INVALID || row == NULL) return NULL;
  if (!s_NMEAPortInfo[i]) s_NMEAPortInfo[i] = (NMEA_PORT_INFO*)H_MEMORY_pvCalloc(1, sizeof(NMEA_PORT_INFO));
  NMEA_PORT_INFO* p = s_NMEAPortInfo[i];
  // These pointers are saved across the memset below, which would otherwise lose the allocated
  // blocks. The satellite buffer is freed instead of being restored.
  NMEA_SERIAL_INFO* serial = p->pSerialInfo;
  RX_PARSE_INFO* rx = p->pRxParseInfo;
  int* sats = p->pnSatsInUse;
  memset(p, 0, sizeof *p);
  p->pSerialInfo = serial;
  p->pRxParseInfo = rx;
  if (sats) H_MEMORY_vFree(sats);  // the satellites pointer starts again at none
  p->eState = NMEA_STATE_OFFLINE;
  p->eGPSType = GPS_TYPE_DISCONNECTED;
  p->eSentenceRate = NMEA_SENTENCE_RATE_UNKNOWN;
  p->eSourceID = row->eSourceID;
  p->ePortType = row->ePortType;
  // A repeated initialisation also brings back the source's own priority, in place of one raised
  // by s_gpsOverride.
  p->GPSWritePriority = row->GPSWritePriority;
  p->fcidGPSStatus = row->fcidGPSStatus;
  p->bCalculateCOG = s_currentSCCG();
  // Other port types get no serial block here, and the rest of the task tests pSerialInfo to tell
  // whether a source has a UART.
  if (row->ePortType == NMEA_PORT_TYPE_SERIAL) s_initSerial(p, row);
  return p;
}

// ---- shared with the other modules of the task ---------------------------------------------

U32 T_NMEA_u32SystemState(void) { return s_u32SystemState; }
BOOLEAN T_NMEA_bEchoReceivedData(void) { return s_bEchoReceivedData; }

// Reads the two settings straight from the database. Unlike the SNOE notice, which goes through
// s_nmeaOutput, this leaves the baud rate of port 2 alone.
void T_NMEA_vReloadOutputSettings(void)
{
  H_DATABASE_bFetchU32(FCC("SNTP"), &s_eNmeaTalkerId, NULL, NULL);
  H_DATABASE_bFetchBoolean(FCC("SNOE"), &s_sbNmeaOutOn, NULL, NULL);
}

// Polls until the transmit queue is empty or the rounds run out, then sleeps once more, because
// bytes already taken from the queue may still be on their way out. Call it before a baud rate
// change, or the end of a command goes out at the new rate. A port without a transmit queue gets
// the last sleep alone.
void T_NMEA_vWaitTransmitted(const NMEA_SERIAL_INFO* pSerial)
{
  for (int i = 0; i < TX_WAIT_ROUNDS && pSerial->TxDataQueue && L_QUEUE_Inquire(pSerial->TxDataQueue) > 0; i++)
    s_pfnSleep(100);
  s_pfnSleep(100);
}

void T_NMEA_vSleep(TICKS ticks) { s_pfnSleep(ticks); }
// A port number outside the array is reported as not locked.
BOOLEAN T_NMEA_bPortScanLocked(U8 u8Port) { return u8Port < UART_PORTS && s_aPortStatusArray[u8Port].bLocked; }
BOOLEAN T_NMEA_bAcquisitionRunning(void) { return s_s8AcquisitionPeriod > 0; }
BOOLEAN T_NMEA_bNmeaOutputOn(void) { return s_sbNmeaOutOn; }
U32 T_NMEA_u32TalkerId(void) { return s_eNmeaTalkerId; }
U32 T_NMEA_u32UbloxGPSFreq(void) { return s_U32UbloxGPSFreq; }
U32 T_NMEA_u32HandledOverride(void) { return s_u32SGPP; }
// While SITP is set the input stays ignored, so a call is no guarantee that reading starts.
void T_NMEA_vStopIgnoringInput(void)
{
  BOOLEAN sitp = FALSE;
  H_DATABASE_bFetchBoolean(FCC("SITP"), &sitp, NULL, NULL);
  if (!sitp) s_bIgnoreInput = FALSE;
}

void T_NMEA_vSetSleepForTest(void (*pfnSleep)(TICKS)) { s_pfnSleep = pfnSleep ? pfnSleep : L_CLOCK_Sleep; }

void T_NMEA_vLockPortScan(U8 u8Port)
{
  if (u8Port < UART_PORTS) s_aPortStatusArray[u8Port].bLocked = TRUE;
}

// ---- mail to the task ----------------------------------------------------------------------

static void s_post(GENERIC_MESSAGE* m, CMD_ID cmd)
{
  m->Cmd = cmd;
  // The mail now belongs to the task, and s_drainMailbox releases it after handling.
  // T_NMEA_vHandleMail casts the received pointer back to the full message type, so Header has to
  // be the first member of each message.
  L_MBOX_Send(M_NMEA, &m->msghdr, MAIL_PRIORITY, 0);
}

template <typename T>
static T* s_newMail(void)
{
  return (T*)H_MEMORY_pvCalloc(1, sizeof(T));
}

// Like the other posting functions here, this returns before anything has happened; the reset runs
// later in the NMEA task, and only for a source with a serial port.
void T_NMEA_vResetGPS(NMEA_RESET eNMEAReset, GPS_SOURCE_ID eSourceID)
{
  GPS_RESET_MSG* m = s_newMail<GPS_RESET_MSG>();
  m->eNMEAReset = eNMEAReset;
  m->eSourceID = eSourceID;
  s_post(&m->Header, CMD_ID_NMEA_GPS_RESET);
}

void T_NMEA_vGPSDetectedByID(GPS_SOURCE_ID eSourceID)
{
  GPS_DETECT_MSG* m = s_newMail<GPS_DETECT_MSG>();
  m->eSourceID = eSourceID;
  s_post(&m->Header, CMD_ID_NMEA_GPS_DETECT);
}

// NMEA_CURRENT_VIEW is resolved when the mail is handled, so the view shown at that moment counts
// and not the one at the time of the call.
void T_NMEA_vConfigureGPS(S32 eViewId)
{
  GPS_RATE_MSG* m = s_newMail<GPS_RATE_MSG>();
  m->eView = eViewId;
  s_post(&m->Header, CMD_ID_NMEA_GPS_RATE);
}

// All compass commands share one message with a single number; whether it is a mode, a baud rate,
// a test or a rate in hertz follows from the command id.
static void s_compassMail(CMD_ID cmd, S32 s32Command)
{
  COMPASS_MSG* m = s_newMail<COMPASS_MSG>();
  m->s32CompassCmd = s32Command;
  s_post(&m->Header, cmd);
}

void T_NMEA_vSetCompassMode(S32 eCompassMode) { s_compassMail(CMD_ID_COMPASS_MODE_CMD, eCompassMode); }
void T_NMEA_vSetCompassBaudRate(S32 eCompassBaud) { s_compassMail(CMD_ID_COMPASS_BAUD_RATE, eCompassBaud); }
void T_NMEA_vRunCompassTest(S32 eCompassTest) { s_compassMail(CMD_ID_COMPASS_TEST_CMD, eCompassTest); }

void T_NMEA_vSetCompassMsgRate(S32 eMsgType, S8 s8RateHz)
{
  // Type 0 sets the heading rate and any other value the PNR rate: (0, 10) posts
  // CMD_ID_COMPASS_HDG_RATE with 10.
  s_compassMail(eMsgType == 0 ? CMD_ID_COMPASS_HDG_RATE : CMD_ID_COMPASS_PNR_RATE, s8RateHz);
}

// ---- accessors -----------------------------------------------------------------------------

static U32 s_pfi(GPS_SOURCE_ID id)
{
  const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(id);
  return p ? p->u32PFI : 0;
}

U32 T_NMEA_u32GetInternalIPFI(void) { return s_pfi(ID_INTERNAL_GPS); }
U32 T_NMEA_u32GetExternalIPFI(void) { return s_pfi(ID_EXTERNAL_GPS); }

U32 T_NMEA_u32GetGPSType(BOOLEAN ext_flag)
{
  const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(ext_flag ? ID_EXTERNAL_GPS : ID_INTERNAL_GPS);
  return p ? (U32)p->eGPSType : 0;
}

// Counted in timer ticks, not in seconds: T_NMEA_vHandleTimer adds one each 500 ms, so 6 stands
// for 3 seconds. The count rests while port 2 belongs to the test station or the PC.
U32 T_NMEA_u32GetExternalDataTimeout(void)
{
  const NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(ID_EXTERNAL_GPS);
  return p ? (U32)p->nDataTimeout : 0;
}

// ---- start-up ------------------------------------------------------------------------------

static void s_fatal(int line, const char* text)
{
  ERROR_error(__FILE__, line, text);
  U_RESET_vReset(FALSE, FALSE);
}

static void s_register(const char* const keys[], size_t n, BOOLEAN bEveryUpdate)
{
  for (size_t i = 0; i < n; i++) {
    // Packs the first character into the lowest byte: "SGPP" gives 0x50504753. The casts to U8
    // keep a character above 127 from spreading its sign into the higher bytes.
    FOURCHARID id = (FOURCHARID)(U8)keys[i][0] | (FOURCHARID)(U8)keys[i][1] << 8 | (FOURCHARID)(U8)keys[i][2] << 16 |
                    (FOURCHARID)(U8)keys[i][3] << 24;
    H_DATABASE_bRegisterForDataWithConditions(id, M_NMEA, TRUE, FALSE, bEveryUpdate);
  }
}

// The receive queues of ports 2 and 3 are left out here; they join when SEMA_NMEA_DETECTED or
// SEMA_OPEN_GPS_CHANNEL is handled.
static void s_initWaitList(void)
{
  memset(s_waitList, 0, sizeof s_waitList);
  const SEMA first[] = {SEMA_MBOX_NMEA, SEMA_OPEN_GPS_CHANNEL, SEMA_TIMER_NMEA, SEMA_QUEUE_RX1, SEMA_NMEA_DETECTED};
  memcpy(s_waitList, first, sizeof first);
}

static void s_initPorts(void)
{
  T_NMEA_pInitPortInfo(ID_NMEA2K_GPS);
  T_NMEA_pInitPortInfo(ID_INTERNAL_GPS);
  H_DATABASE_bUpdateEverythingU32(FCC("GPSI"), 0, P_NORMAL, D_UNSIGNED32, NULL, DB_NEVER_STALE);
  // Port 1 is taken outright, while port 2 is watched for a first character: '=' opens the echo to
  // port 1, '$' and '!' announce NMEA sentences, the latter the form that AIS uses.
  U_UART_bAllocateChannel(1);
  U_UART_bRegisterForChannel(2, '=', SEMA_OPEN_GPS_CHANNEL);
  H_DATABASE_bRegisterForDataWithConditions(FCC("GPSI"), M_NMEA, TRUE, FALSE, FALSE);
  T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
  H_DATABASE_bUpdateEverythingU32(FCC("GPSE"), 0, P_NORMAL, D_UNSIGNED32, NULL, DB_NEVER_STALE);
  U_UART_bRegisterForChannel(2, '$', SEMA_NMEA_DETECTED);
  H_DATABASE_bRegisterForDataWithConditions(FCC("GPSE"), M_NMEA, TRUE, FALSE, FALSE);
  T_NMEA_pInitPortInfo(ID_NETWORK_GPS);
  T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS);
  H_DATABASE_bUpdateEverythingBoolean(FCC("SITP"), FALSE, P_DEFAULT_SETTING, D_UNKNOWN, NULL, DB_NEVER_STALE);
  U_UART_bRegisterForChannel(2, '!', SEMA_NMEA_DETECTED);
  U_UART_bRegisterForChannel(3, '!', SEMA_NMEA_DETECTED);  // refused: the serial-port task serves 0 to 2
}

// Registers the mailbox, resets the task's state, enters its settings and creates the port
// records. The timer is allocated here but started by s_runSystem, so no tick is counted before
// the run command.
void T_NMEA_vInit(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  // TRUE is taken to mean that the key was already there, so a second owner of the mailbox ends in
  // a reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TNME"), M_NMEA, P_NORMAL, D_MAILBOX, NULL, DB_NEVER_STALE))
    s_fatal(__LINE__, "Somebody else registered the NMEA Task Mailbox");
  s_u32SystemState = STATE_STARTUP;
  s_bIgnoreInput = TRUE;
  s_bEchoReceivedData = FALSE;
  s_s8AcquisitionPeriod = ACQUISITION_TICKS;
  s_u32TickCount = s_u32TransmitTicks = 0;
  s_initWaitList();
  T_NMEA_vResetParser();
  T_NMEA_vSetDefaultSettings(FALSE);
  static const char* const everyUpdate[] = {"SGPP", "SNOE", "SNTP"};
  static const char* const onChange[] = {"CCST", "SFEF", "IERD"};
  s_register(everyUpdate, 3, TRUE);
  s_register(onChange, 3, FALSE);
  T_NMEA_vSetupNetworkService();
  H_DATABASE_bRegisterForDataWithConditions(FCC("CVEW"), M_NMEA, TRUE, FALSE, FALSE);
  // Has to come before s_initPorts, since each port record copies SCCG into bCalculateCOG when it
  // is initialised.
  H_DATABASE_bUpdateEverythingBoolean(FCC("SCCG"), FALSE, P_DEFAULT_SETTING, D_UNKNOWN, NULL, DB_NEVER_STALE);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SCCG"), M_NMEA, TRUE, FALSE, FALSE);
  s_initPorts();
  T_NMEA_vAisInit();
  T_NMEA_vResetTransmit();
  memset(s_aPortStatusArray, 0, sizeof s_aPortStatusArray);
  s_bPortScanTimeOut = FALSE;
  H_DATABASE_bRegisterForDataWithConditions(FCC("GPSC"), M_NMEA, TRUE, FALSE, FALSE);
  U32 u32Freq = 0;
  BOOLEAN bValid = FALSE;
  // An invalid or missing setting leaves the rate as it was, which is 0 on a first start.
  if (H_DATABASE_bFetchU32(FCC("SGPO"), &u32Freq, &bValid, NULL) && bValid) s_U32UbloxGPSFreq = u32Freq;
  H_DATABASE_bRegisterForDataWithConditions(FCC("SGPO"), M_NMEA, TRUE, FALSE, FALSE);
  H_DATABASE_bFetchU32(FCC("SDBO"), &s_eDataBoxOption, NULL, NULL);
  H_DATABASE_bRegisterForDataWithConditions(FCC("SDBO"), M_NMEA, TRUE, FALSE, FALSE);
  if (!s_pNMEATimer) s_pNMEATimer = L_TIMER_Allocate();
  if (!s_pNMEATimer) s_fatal(__LINE__, "NO TIMER");
}

// ---- settings ------------------------------------------------------------------------------

static BOOLEAN s_isFree(U32 state) { return state == STATE_SIMULATION || state == STATE_POINT_OF_SALE; }

// The forced source writes at P_SELECTED_GPS_OVERRIDE; 14 (auto) leaves each at its own.
static void s_gpsOverride(U32 u32Value)
{
  static const struct {
    GPS_SOURCE_ID id;
    ITEM_PRIORITY prio;
  } defaults[] = {{ID_NMEA2K_GPS, P_NMEA2K_GPS}, {ID_NETWORK_GPS, P_NETWORK_GPS},
                  {ID_EXTERNAL_GPS, P_EXTERNAL_GPS}, {ID_INTERNAL_GPS, P_INTERNAL_GPS}};
  // The own priorities come back first; otherwise the source forced before would keep its raised
  // priority beside the new one.
  for (const auto& d : defaults)
    if (NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(d.id)) p->GPSWritePriority = d.prio;
  s_u32SGPP = u32Value;
  // Auto, an unknown id and a source without a record all end here, with the value remembered but
  // no priority raised.
  NMEA_PORT_INFO* p = u32Value == ID_AUTO_SELECT ? NULL : T_NMEA_pGetPortInfo((GPS_SOURCE_ID)u32Value);
  if (!p) return;
  p->GPSWritePriority = P_SELECTED_GPS_OVERRIDE;
  // Entered as never stale in simulation and at the point of sale, and with a stale limit of 4 in
  // the other states.
  H_DATABASE_bUpdateEverythingU32(FCC("CGPS"), u32Value, P_SELECTED_GPS_OVERRIDE, D_UNSIGNED32, NULL,
                                  s_isFree(s_u32SystemState) ? (U32)DB_NEVER_STALE : 4u);
}

static void s_nmeaOutput(BOOLEAN bOn)
{
  // Kept even when the port is left alone below, because T_NMEA_bNmeaOutputOn and s_acquisition
  // read it.
  s_sbNmeaOutOn = bOn;
  NMEA_PORT_INFO* ext = T_NMEA_pGetPortInfo(ID_EXTERNAL_GPS);
  if (s_u32SystemState == STATE_INLINE_TEST || !ext || !ext->pSerialInfo || ext->pSerialInfo->u8Port != 2 ||
      ext->eGPSType == GPS_TYPE_COMPASS)
    return;
  // 4800 is the standard NMEA 0183 rate, 38400 the rate this port starts with.
  // T_NMEA_vConfigureGPS just posts mail to this same task, so in both branches the sentences are
  // set up after the rate change was requested, whatever the order of the lines.
  if (bOn) {
    T_NMEA_vConfigureGPS(NMEA_CURRENT_VIEW);
    T_NMEA_vChangeBaudRate(4800, ext->eGPSType, ext->pSerialInfo);
  } else {
    T_NMEA_vChangeBaudRate(38400, ext->eGPSType, ext->pSerialInfo);
    ext->eSentenceRate = NMEA_SENTENCE_RATE_CHART;
    T_NMEA_vConfigureGPS(NMEA_CURRENT_VIEW);
  }
}

static void s_ubloxRate(U32 u32Value)
{
  // Stored first, so that T_NMEA_u32UbloxGPSFreq already gives the new value to the code called
  // below.
  s_U32UbloxGPSFreq = u32Value;
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(ID_INTERNAL_GPS);
  if (!p || !p->pSerialInfo) return;
  T_NMEA_vUbloxRateChanged(p);
  char query[24] = "$PUBX,04*XX";
  // The two characters after the star are the NMEA checksum, so the query has to pass through here
  // before it is sent.
  T_NMEA_vAppendChecksum(query);
  U_UART_bTransmitData(p->pSerialInfo->u8Port, query, (S32)strlen(query));
  s_pfnSleep(100);
}

static void s_glonass(BOOLEAN bOn)
{
  for (GPS_SOURCE_ID id : {ID_INTERNAL_GPS, ID_EXTERNAL_GPS}) {
    NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(id);
    if (p && p->pSerialInfo && p->eGPSType == GPS_TYPE_UBLOX) T_NMEA_vGlonassOnOff(p, bOn);
  }
}

// Local values shown on the NMEA 2000 gauge pages.
static BOOLEAN s_gaugeValue(const MESSAGE_NEW_DATA* m)
{
  // Pairs a database key with the NMEA 2000 data id, the gauge key and the type that the adaptor
  // is given. A key that is not listed returns FALSE and changes nothing.
  static const struct {
    FOURCHARID key;
    U32 di;
    FOURCHARID gauge;
    DATA_TYPE type;
  } map[] = {{FCC("IHDG"), DI_COURSE_OVER_GROUND_TRUE, FCC("NM01"), D_HEADING},
             {FCC("ISOG"), DI_SPEED_OVER_GROUND_GPS_SPEED, FCC("NM02"), D_SPEED},
             {FCC("ITME"), DI_CURRENT_LOCAL_TIME, FCC("NM03"), D_DATETIME},
             {FCC("IDTM"), DI_CURRENT_LOCAL_DATE, FCC("NM04"), D_DATETIME},
             {FCC("IALT"), DI_ALTITUDE, FCC("NM05"), D_DEPTH},
             {FCC("IPOS"), DI_POSITION_1, FCC("IPOS"), D_POINTER}};
  for (const auto& e : map) {
    if (e.key != m->FourCharId) continue;
    // Works on a copy, so the message keeps its own units. A speed of 10 metres per second becomes
    // 36 kilometres per hour, and the union then hands the float's bits on as a U32.
    DB_DATA_TYPE v = m->dbValue;
    if (e.key == FCC("ISOG")) v.fVal *= 3.6000001f;  // metres per second to kilometres per hour
    U32 raw = v.u32Val;
    U_NMEA_Adaptor_vDataAdapt(TRUE, e.di, e.gauge, &raw, e.type, NULL);
    return TRUE;
  }
  return FALSE;
}

static void s_removeFromWaitList(SEMA sema);

// Port 2 belongs to the factory test station or the PC in their states, not to a receiver here.
static bool s_portTwoTaken(void)
{
  // Starts from the last notice, so there is a defined answer when the fetch brings nothing.
  U32 state = s_u32SystemState;
  H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr);  // the state now, not the last notice
  return state == STATE_INLINE_TEST || state == STATE_PC_CONNECT;
}

// Applies one changed setting. Keys without a case of their own go to s_gaugeValue.
static void s_newData(const MESSAGE_NEW_DATA* m)
{
  const U32 v = m->dbValue.u32Val;
  switch (m->FourCharId) {
    case FCC("GPSI"): case FCC("GPSE"): case FCC("SFEF"): T_NMEA_vRegenerateGPSSourcePriorityMenu(); break;
    case FCC("IERD"): T_NMEA_vSetupNetworkService(); break;
    case FCC("CVEW"):
      T_NMEA_vNetworkViewChanged((S32)v);
      T_NMEA_vConfigureGPS((S32)v);
      break;
    case FCC("CCST"):
      // Compares with the state before this notice, so the factory reset runs on entering the test
      // state and not on each repeated notice. For that, s_u32SystemState must be assigned after
      // this test.
      if (v == STATE_INLINE_TEST && s_u32SystemState != STATE_INLINE_TEST)
        T_NMEA_vInitializeGPS(NMEA_RESET_FACTORY, T_NMEA_pGetPortInfo(ID_INTERNAL_GPS));
      // port 2 belongs to the test station or the PC now: its bytes are not this task's to read
      if (v == STATE_INLINE_TEST || v == STATE_PC_CONNECT) {
        // Port 2 does not come back by itself when the state ends; its queue rejoins the wait list
        // with the next SEMA_NMEA_DETECTED or SEMA_OPEN_GPS_CHANNEL.
        s_removeFromWaitList(SEMA_QUEUE_RX2);
        s_bEchoReceivedData = FALSE;
      }
      s_u32SystemState = v;
      break;
    case FCC("SGPP"): s_gpsOverride(v); break;
    case FCC("SNOE"): s_nmeaOutput(v != 0); break;
    case FCC("SNTP"): s_eNmeaTalkerId = v; break;
    case FCC("SDBO"): s_eDataBoxOption = v; break;
    case FCC("SGPO"): s_ubloxRate(v); break;
    case FCC("SGSC"): s_glonass(v != 0); break;
    case FCC("SCCG"): T_NMEA_vConfigureGPS(NMEA_CURRENT_VIEW); break;
    case FCC("CHDR"): T_NMEA_vSetCompassHeadingRate(v); break;
    default: s_gaugeValue(m); break;
  }
}

// ---- run start -----------------------------------------------------------------------------

static void s_fixBaudRate(const NMEA_SERIAL_INFO* s) { U_UART_bChangeBaudRate(s->u8Port, (U32)s->nBaudRate); }

// A Navorb receiver left in binary mode returns to NMEA before the rate is applied.
static void s_startSerialPort(GPS_SOURCE_ID id)
{
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(id);
  if (!p || !p->pSerialInfo) return;
  if (s_u32SystemState != STATE_BURN_IN && s_u32SystemState != STATE_POINT_OF_SALE) {
    // The command goes out at 38400 whatever rate the record holds, and it has to leave the line
    // before s_fixBaudRate sets the record's own rate.
    U_UART_bChangeBaudRate(p->pSerialInfo->u8Port, 38400);
    T_NMEA_vTransmitConfigBinary(p->pSerialInfo->u8Port, NAVORB_SWITCH_TO_NMEA_BYTES, g_NMEA_NavorbSwitchToNMEA);
    T_NMEA_vWaitTransmitted(p->pSerialInfo);
  }
  s_fixBaudRate(p->pSerialInfo);
}

static BOOLEAN s_isQuietState(U32 state)
{
  return state == STATE_POINT_OF_SALE || state == STATE_PC_CONNECT || state == STATE_INLINE_TEST;
}

// Writes the rate into the records as well as the UARTs, so later code that applies a record's
// rate stays at 4800.
static void s_lockAt4800(void)
{
  for (U8 port = 0; port < UART_PORTS; port++) {
    U_UART_bChangeBaudRate(port, 4800);
    s_aPortStatusArray[port].bLocked = TRUE;
  }
  for (GPS_SOURCE_ID id : {ID_INTERNAL_GPS, ID_EXTERNAL_GPS}) {
    NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(id);
    if (p && p->pSerialInfo) p->pSerialInfo->nBaudRate = p->pSerialInfo->nNewBaudRate = 4800;
  }
}

// Brings the receivers up on the run command: serial ports first, then the timer, then the menus
// and whatever the state calls for.
static void s_runSystem(void)
{
  U32 state = s_u32SystemState;
  H_DATABASE_bFetchU32(FCC("CCST"), &state, nullptr, nullptr);  // a state change may still wait in the mailbox
  s_startSerialPort(ID_INTERNAL_GPS);
  if (!s_isQuietState(state)) {
    U_UART_bRegisterForChannel(2, 0, -1);
    // Signals the task itself. The handler runs after this function has returned and puts the
    // queues of ports 2 and 3 into the wait list without waiting for a first character.
    L_SEMA_Signal(SEMA_NMEA_DETECTED);
    s_startSerialPort(ID_EXTERNAL_GPS);
  }
  L_TIMER_Start(s_pNMEATimer, TICK_MS, TICK_MS, SEMA_TIMER_NMEA);
  s_s8AcquisitionPeriod = ACQUISITION_TICKS;
  // After the serial ports were started, because s_startSerialPort applies the record's rate and
  // would undo the 4800.
  if (state == STATE_BURN_IN || state == STATE_POINT_OF_SALE) s_lockAt4800();
  T_NMEA_vRegisterSetupMenus();
  H_DATABASE_bRegisterForDataWithConditions(FCC("SGSC"), M_NMEA, TRUE, FALSE, FALSE);
  // In simulation and at the point of sale the input stays ignored, and the detection of a GPS is
  // signalled without a receiver having been heard.
  if (s_isFree(state)) {
    T_NMEA_vRegisterGPSDiagnosticsView();
    L_SEMA_Signal(SEMA_GPS_DETECTED);
  } else {
    s_bIgnoreInput = FALSE;
  }
  if (state == STATE_DIAGNOSTIC) {
    s_bDiagnosticStartView = TRUE;
    // The old setting is saved before it is forced on, so that s_shutdown can put it back.
    H_DATABASE_bFetchBoolean(FCC("SVGD"), &s_bSavedSVGD, NULL, NULL);
    H_DATABASE_bUpdateValueBoolean(FCC("SVGD"), TRUE, P_NORMAL);
  }
}

static void s_shutdown(void)
{
  // The flag matters: without it a run that did not start in the diagnostic state would overwrite
  // the setting with a value that was not read.
  if (s_bDiagnosticStartView) H_DATABASE_bUpdateValueBoolean(FCC("SVGD"), s_bSavedSVGD, P_NORMAL);
  T_NMEA_vNetworkShutdown();
}

// ---- mail ----------------------------------------------------------------------------------

static NMEA_PORT_INFO* s_serialPortOf(GPS_SOURCE_ID id)
{
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(id);
  return p && p->pSerialInfo ? p : NULL;
}

static void s_gpsRate(S32 eView)
{
  // Resolved here, in the task, and then applied to each serial port with a receiver on it.
  if (eView == NMEA_CURRENT_VIEW) eView = U_VIEW_eCurrentView();
  for (NMEA_PORT_INFO* p : s_NMEAPortInfo)
    if (p && p->pSerialInfo && p->eGPSType != GPS_TYPE_DISCONNECTED) T_NMEA_vSetupSentences(p, eView);
}

// The mail owns its text. It is freed after parsing and the pointer cleared, so nothing later can
// reach the freed text through the mail.
static void s_networkSentence(NMEA_NETWORK_MESSAGE* m)
{
  if (!m->cpMessage) return;
  T_NMEA_vParseSentence(m->cpMessage, T_NMEA_pGetPortInfo(ID_NETWORK_GPS));
  H_MEMORY_vFree(m->cpMessage);
  m->cpMessage = NULL;
}

// Handles one mail without releasing it; the caller does that, so no handler may free the mail
// itself. Unknown commands are ignored.
void T_NMEA_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN: s_shutdown(); break;
    case CMD_ID_NEW_DATA: s_newData((MESSAGE_NEW_DATA*)pMail); break;
    case CMD_ID_RESET_POS: T_NMEA_vSetDefaultSettings(TRUE); break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    case CMD_ID_NETWORK_NMEA_MESSAGE: s_networkSentence((NMEA_NETWORK_MESSAGE*)pMail); break;
    case CMD_ID_NMEA2K_MESSAGE: T_NMEA_vHandleNMEA2kMessage((NMEA2K_MESSAGE*)pMail); break;
    case CMD_ID_NMEA_GPS_DETECT:
      if (NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(((GPS_DETECT_MSG*)pMail)->eSourceID)) {
        // Marks the port as heard, which also keeps s_externalPortCheck from giving an external
        // port back.
        p->bSentenceReceived = TRUE;
        T_NMEA_vGPSDetected(p);
      }
      break;
    case CMD_ID_NMEA_GPS_RATE: s_gpsRate(((GPS_RATE_MSG*)pMail)->eView); break;
    case CMD_ID_NMEA_GPS_RESET:
      if (NMEA_PORT_INFO* p = s_serialPortOf(((GPS_RESET_MSG*)pMail)->eSourceID))
        T_NMEA_vInitializeGPS(((GPS_RESET_MSG*)pMail)->eNMEAReset, p);
      break;
    case CMD_ID_PROGRAM_EFUSE: T_NMEA_vProgramEfuse(pMail); break;
    case CMD_ID_COMPASS_HDG_RATE: case CMD_ID_COMPASS_BAUD_RATE: case CMD_ID_COMPASS_PNR_RATE:
    case CMD_ID_COMPASS_TEST_CMD: case CMD_ID_COMPASS_MODE_CMD:
      T_NMEA_vHandleCompassMail(pMail);
      break;
    case CMD_ID_GMSG_RECEIVE: case CMD_ID_GMSG_DISCONNECT: case CMD_ID_NETWORK_REGISTER_4DATA:
    case CMD_ID_SERVER_MONITOR_TIMEOUT: case CMD_ID_CLIENT_MONITOR_TIMEOUT:
      T_NMEA_vHandleNetworkMail(pMail);
      break;
    default: break;
  }
}

// ---- timer ---------------------------------------------------------------------------------

static void s_removeFromWaitList(SEMA sema)
{
  // Goes through all slots without stopping at a match, since SEMA_QUEUE_RX2 can stand in both the
  // receive slot and the echo slot.
  for (int i = 0; i < WAIT_LIST_SLOTS; i++)
    if (s_waitList[i] == sema) s_waitList[i] = 0;
}

// An external port that never spoke goes back to the serial-port task.
static void s_externalPortCheck(void)
{
  NMEA_PORT_INFO* ext = T_NMEA_pGetPortInfo(ID_EXTERNAL_GPS);
  // One sentence or one binary message since initialisation is enough to keep the port.
  if (!ext || !ext->pSerialInfo || ext->bSentenceReceived || ext->bBinaryMsgReceived) return;
  U_UART_bReleaseChannel(ext->pSerialInfo->u8Port, ext->pSerialInfo->nBaudRate == 4800);
  // The queue must leave the wait list too, or this task would go on taking bytes from a port it
  // has released.
  s_removeFromWaitList(SEMA_QUEUE_RX2);
}

// Counts the acquisition period down and afterwards drives transmission. From 40, the fortieth
// tick reaches 0 and locks the ports, the next one goes to -1 and does nothing more, and from then
// on each second tick transmits, once a second.
static void s_acquisition(void)
{
  if (s_s8AcquisitionPeriod >= 0) {
    if (--s_s8AcquisitionPeriod != 0) return;
    // Writes back the value it already has. The task is registered for every update of SNOE, so
    // this returns as mail and s_nmeaOutput applies the output rate again.
    if (s_sbNmeaOutOn) H_DATABASE_bUpdateValueBoolean(FCC("SNOE"), s_sbNmeaOutOn, P_NORMAL);
    for (PORT_SCAN_STATUS& s : s_aPortStatusArray) s.bLocked = TRUE;
    s_bPortScanTimeOut = TRUE;
    return;
  }
  if (++s_u32TransmitTicks % 2 == 0) T_NMEA_vHandleTransmit();
}

void T_NMEA_vHandleTimer(void)
{
  // The first test stops the count at 40, so the port check runs once and the counter cannot
  // overflow.
  if (s_u32TickCount < EXTERNAL_WAIT_TICKS && ++s_u32TickCount == EXTERNAL_WAIT_TICKS) s_externalPortCheck();
  // port 2 belongs to the test station or the PC: its receiver's state machine rests (a rate
  // change or a purge there would cut their lines)
  const bool portTwoTaken = s_portTwoTaken();
  for (NMEA_PORT_INFO* p : s_NMEAPortInfo) {
    if (!p) continue;
    if (portTwoTaken && p->pSerialInfo && p->pSerialInfo->u8Port == 2) continue;
    // Both counters advance before the state machine runs, so it sees the current tick included.
    p->nDataTimeout++;
    p->nStateTimeout++;
    T_NMEA_vHandlePortStateMachine(p);
  }
  // In the quiet states the acquisition countdown stands still and nothing is transmitted from
  // here.
  if (!s_isQuietState(s_u32SystemState)) s_acquisition();
}

// ---- the loop ------------------------------------------------------------------------------

// A port cut off by the per-call limit is looked at again after the other signals.
static void s_receive(GPS_SOURCE_ID id, SEMA sema)
{
  NMEA_PORT_INFO* p = T_NMEA_pGetPortInfo(id);
  T_NMEA_vHandleReceive(s_bIgnoreInput, p);
  // One signal may stand for many bytes. Without signalling again, the rest would lie in the queue
  // until more data arrived.
  if (p && p->pSerialInfo && p->pSerialInfo->RxDataQueue && L_QUEUE_Inquire(p->pSerialInfo->RxDataQueue) > 0)
    L_SEMA_Signal(sema);
}

static void s_echoExternal(void)
{
  // Each queue entry is read into two bytes and the first is passed on to port 1, so what arrives
  // on port 2 reaches the internal receiver unparsed.
  U8 raw[2];
  while (L_QUEUE_Get(Q_RECEIVE_UART2, raw) == 0) L_QUEUE_Put(Q_TRANSMIT_UART1, &raw[0]);
}

static void s_drainMailbox(void)
{
  // Empties the mailbox, because one signal may cover several mails. Each is released straight
  // after its handler, so handlers must not keep pointers into it.
  while (RTXCMSG* m = L_MBOX_Receive(M_NMEA)) {
    T_NMEA_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

void T_NMEA_vHandleSemaphore(SEMA sema)
{
  switch (sema) {
    case SEMA_QUEUE_RX1: s_receive(ID_INTERNAL_GPS, SEMA_QUEUE_RX1); break;
    case SEMA_QUEUE_RX2:
      // Echo and parsing read the same queue, so the flag decides which of them gets the bytes.
      if (s_bEchoReceivedData) s_echoExternal();
      else s_receive(ID_EXTERNAL_GPS, SEMA_QUEUE_RX2);
      break;
    case SEMA_QUEUE_RX3: s_receive(ID_EXTERNAL_AIS, SEMA_QUEUE_RX3); break;
    case SEMA_TIMER_NMEA: T_NMEA_vHandleTimer(); break;
    case SEMA_NMEA_DETECTED:
      // not port 2 while the test station or the PC holds it (a start of the task may have
      // signalled this before the state change reached it)
      if (!s_portTwoTaken()) s_waitList[WAIT_LIST_RX2] = SEMA_QUEUE_RX2;
      // Port 3 joins whoever holds port 2, since the test station and the PC claim port 2 alone.
      s_waitList[WAIT_LIST_RX3] = SEMA_QUEUE_RX3;
      break;
    case SEMA_OPEN_GPS_CHANNEL: {
      U8 raw[2];
      // Taken out before echoing starts, so this character is not passed on to port 1.
      L_QUEUE_Get(Q_RECEIVE_UART2, raw);  // the "=" that opened the channel
      s_bEchoReceivedData = TRUE;
      s_waitList[WAIT_LIST_ECHO_RX2] = SEMA_QUEUE_RX2;
      break;
    }
    case SEMA_MBOX_NMEA: s_drainMailbox(); break;
    default: break;
  }
}

void T_NMEA_vMain(void)
{
  T_NMEA_vInit();
  // Does not return. One semaphore is handled at a time, so the handlers share the task's state
  // without locks between them.
  for (;;) T_NMEA_vHandleSemaphore(L_SEMA_WaitMultiple(s_waitList));
}
