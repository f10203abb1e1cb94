// The water temperature task, network side: serving this unit's readings to the units that
// ask, taking channels 2..5 from chosen servers, watching them, and the channels' menus.
#include <stdio.h>
#include <string.h>

#include <initializer_list>

#include "gmsg.h"
#include "h_memory.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_temp_gmsg.h"
#include "t_temp_int.h"
#include "u_alarm.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_wstring.h"

#define T27(s) U_WSTRING_TEXT27(s)

static const U32 USER_DATA_LIMIT = 256;
static const U32 SEND_ERRORS_BEFORE_DROP = 10;
static const U32 MAC_MASK = 0xFFFFFF, AUX_BIT = 0x1000000;
static const MENU_LIMITS s_sTempLimits[] = {{U_FAHRENHEIT, 32, 120, 1}, {U_CELSIUS, 0, 50, 1}, {U_NONE, 0, 50, 1}};

static const ARRAY_OF_STRING_PTRS s_txtTemperature = T27("Temperature");
static const ARRAY_OF_STRING_PTRS s_txtAuxTemperature = T27("Aux. Temperature");
static const ARRAY_OF_STRING_PTRS s_txtTempAlarm = T27("Temp. Alarm");
static const ARRAY_OF_STRING_PTRS s_txtAuxTempAlarm = T27("Aux. Temp. Alarm");
static const ARRAY_OF_STRING_PTRS s_txtOff = T27("Off");
static const ARRAY_OF_STRING_PTRS s_txtT1Alarm = T27("Temp1 Alarm");
static const ARRAY_OF_STRING_PTRS s_txtT2Alarm = T27("Temp2 Alarm");
static const ARRAY_OF_STRING_PTRS s_txtT3Alarm = T27("Temp3 Alarm");
static const ARRAY_OF_STRING_PTRS s_txtT4Alarm = T27("Temp4 Alarm");
static const ARRAY_OF_STRING_PTRS s_txtT1 = T27("Temp.1");
static const ARRAY_OF_STRING_PTRS s_txtT2 = T27("Temp.2");
static const ARRAY_OF_STRING_PTRS s_txtT3 = T27("Temp.3");
static const ARRAY_OF_STRING_PTRS s_txtT4 = T27("Temp.4");

static const struct {
  DB_TEXT_TABLE slider;
  MENU_PRIORITY priority;
  FOURCHARID setpoint, source, value;
  DB_TEXT_TABLE name;
} s_channelMenus[TEMP_SERVERS] = {
    {s_txtT1Alarm, MENU_TEMPERATURE_ALARM, FCC("SATM"), FCC("BTMP"), FCC("ITMT"), s_txtT1},
    {s_txtT2Alarm, MENU_AUX_TEMPERATURE_ALARM, FCC("SATX"), FCC("BTMX"), FCC("ITMS"), s_txtT2},
    {s_txtT3Alarm, MENU_REMOTE_TEMPERATURE_ALARM, FCC("SRTM"), FCC("BRTP"), FCC("IRTP"), s_txtT3},
    {s_txtT4Alarm, MENU_REMOTE_AUX_TEMPERATURE_ALARM, FCC("SRTX"), FCC("BRTX"), FCC("IRTS"), s_txtT4}};
static const FOURCHARID s_aSourceKeys[TEMP_SERVERS] = {FCC("SNT1"), FCC("SNT2"), FCC("SNT3"), FCC("SNT4")};

static void* networkDestinations;  // the units served, each with its user data
static BOOLEAN bRegistered;
static BOOLEAN usingNetworkServer[TEMP_SERVERS];
static GMSG_ADDRESS ServerAddress[TEMP_SERVERS];
static U32 s_u32SendConsecutiveErrorCount;
static U32 s_u32PreviousCount;

static BOOLEAN T_TEMP_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
static BOOLEAN T_TEMP_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
static BOOLEAN T_TEMP_bHandleNiceMessageAboutSomethingInThePast(MBOX, GMSG_INFO* pMsgInfo, void*, void*);
static const GMSG_MAP_INFO s_TEMP_MsgMapInfo[] = {
    {GMSG_ID_TEMP_REQUEST_DATA, T_TEMP_bHandleNewDataRequest, &DT_TEMP_REQUEST_DATA, nullptr, nullptr},
    {GMSG_ID_TEMP_RECEIVE_DATA, T_TEMP_bHandleDataRecieve, &DT_TEMP_NETWORK_DATA, nullptr, nullptr},
    {GMSG_ID_STATUS, T_TEMP_bHandleNiceMessageAboutSomethingInThePast, &DT_GMSG_STATUS, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};

// ---- small helpers ----

static U32 s_u32Fetch(FOURCHARID id, U32 fallback)
{
  U32 v = fallback;
  H_DATABASE_bFetchU32(id, &v, nullptr, nullptr);
  return v;
}

// A registration is handed to the message task; an unregistration is only queued.
static BOOLEAN s_bSendRequest(const GMSG_ADDRESS* pDest, U32 flag, U32 userData)
{
  tempRequestDataType r = {flag, userData};
  return T_INFO_GMSG_bSend(M_WTEMP, pDest, GMSG_ID_TEMP_REQUEST_DATA, &DT_TEMP_REQUEST_DATA, &r, flag == 0, 0);
}

static void s_vMailSlp(GENERIC_MESSAGE* m)
{
  if (L_MBOX_Send(M_SLPCLIENT, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

static void s_vMailConnected(U32 n)
{
  auto* m = (NETWORK_SERVER_CONNECT_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NETWORK_SERVER_CONNECT_MESSAGE));
  if (!m) return;
  m->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE;
  m->sServerAddress = ServerAddress[n];
  m->eService = SERVICE_SEL_TEMP1 + n;
  s_vMailSlp(&m->header);
}

static void s_vMailLost(U32 n, CONNECTION_LOST_REASON eReason)
{
  auto* m = (NETWORK_SERVER_CONNECTION_LOST_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof(NETWORK_SERVER_CONNECTION_LOST_MESSAGE));
  if (!m) return;
  m->header.Cmd = CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE;
  m->u32SourceEnum = DIA_TEMP1_SOURCE_LOST + n;
  m->sServerAddress = ServerAddress[n];
  m->eConnectionLostReason = eReason;
  s_vMailSlp(&m->header);
}

// ---- registration with the unit network ----

void T_TEMP_NET_vInit(void)
{
  networkDestinations = U_NETWORKDEST_pvFree(networkDestinations);
  bRegistered = FALSE;
  memset(usingNetworkServer, 0, sizeof usingNetworkServer);
  s_u32SendConsecutiveErrorCount = 0;
  s_u32PreviousCount = 0;
}

void T_TEMP_NET_vRegisterWithNetwork(void)
{
  if (bRegistered || !T_INFO_GMSG_bAddressReady()) return;
  if (!T_INFO_GMSG_bRegister(M_WTEMP, RES_TEMP, SEMA_GMSG_TEMP, s_TEMP_MsgMapInfo, TEMP_SERVICE_PORT)) return;
  networkDestinations = U_NETWORKDEST_pvNew();
  for (U32 n = 0; n < TEMP_SERVERS; ++n) T_TEMP_GMSG_vMonitorActive(n, nullptr, FALSE);
  bRegistered = TRUE;
}

// ---- serving this unit's readings ----

static BOOLEAN T_TEMP_bHandleNewDataRequest(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const tempRequestDataType* request = (const tempRequestDataType*)pMsgInfo->pStructMsg;
  if (!request) return TRUE;
  log_me("T_TEMP_bHandleNewDataRequest: request->registerFlag = %d request->u32UserData = %08x\n",
         (int)request->registerFlag, (unsigned)request->u32UserData);
  U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations, &pMsgInfo->pMsgHeader->SrcAddress,
                                            request->registerFlag == 1, request->u32UserData);
  return TRUE;
}

static void T_TEMP_bSendToNetworkDestinations(U32 u32Sensor)
{
  const F32 t = s_sTempControl[u32Sensor].fTemperature;
  if (!(t > -20.0f && t < 80.0f)) return;
  U32 index = 0;
  NETWORKDEST_USER_DATA user = 0;
  while (const GMSG_ADDRESS* dest = U_NETWORKDEST_gapNext(networkDestinations, &index, &user)) {
    if ((user & 1) != u32Sensor) continue;
    tempNetworkDataType d = {(U32)user, t};
    if (T_INFO_GMSG_bSend(M_WTEMP, dest, GMSG_ID_TEMP_RECEIVE_DATA, &DT_TEMP_NETWORK_DATA, &d, TRUE, 500)) {
      s_u32SendConsecutiveErrorCount = 0;
      continue;
    }
    if (s_u32SendConsecutiveErrorCount++ > SEND_ERRORS_BEFORE_DROP) {
      log_me("T_TEMP_bSendToNetworkDestinations: calling U_GMSG_bDisconnect.\n");
      const GMSG_ADDRESS gone = *dest;
      T_INFO_GMSG_bDisconnect(M_WTEMP, &gone);
      U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations, &gone, FALSE, user);
    }
  }
}

void T_TEMP_NET_vLocalReading(U32 u32Sensor)
{
  T_TEMP_bSendToNetworkDestinations(u32Sensor);
  for (U32 n = SENSOR_TEMP1; n < NUMBER_OF_SENSORS; ++n) {
    TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
    if (p->u32LocalSource != u32Sensor) continue;
    p->u32RawCounts = s_sTempControl[u32Sensor].u32RawCounts;
    p->fTemperature = T_TEMP_fTemperatureOfCounts(p->u32RawCounts) + T_TEMP_fOffsetCelsius(p);
    T_TEMP_vUpdateDatabaseNormal(n, TRUE);
  }
}

// ---- taking readings from servers ----

static BOOLEAN T_TEMP_bHandleDataRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const tempNetworkDataType* data = (const tempNetworkDataType*)pMsgInfo->pStructMsg;
  if (!data) return TRUE;
  if (data->u32UserData >= USER_DATA_LIMIT) {
    log_me("T_TEMP_bHandleDataRecieve: arrayIndex out of range!\n");
    return TRUE;
  }
  const U32 n = data->u32UserData / 64;
  T_TEMP_GMSG_vMonitorReceived(n);
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[SENSOR_TEMP1 + n];
  p->fTemperature = data->fTempCelsius;
  p->bSensorFound = TRUE;
  T_TEMP_vUpdateDatabaseNormal(SENSOR_TEMP1 + n, TRUE);
  return TRUE;
}

static void s_vUnregister(U32 n, U32 userData)
{
  if (!usingNetworkServer[n]) return;
  const BOOLEAN ok = s_bSendRequest(&ServerAddress[n], 0, userData);
  log_me(ok ? "T_TEMP_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply OK!\n"
            : "T_TEMP_vUnregisterForNetworkData: U_GMSG_bSendMsgNoReply failed!\n");
  if (ok) usingNetworkServer[n] = FALSE;
  T_TEMP_GMSG_vMonitorActive(n, nullptr, FALSE);
}

static void T_TEMP_bRegisterForNetworkData(const NETWORK_REGISTER_4DATA_MESSAGE* m)
{
  const U32 n = m->userData / 64;
  if (n >= TEMP_SERVERS) return;
  s_vUnregister(n, m->userData);
  if (!m->bRegister) return;
  GMSG_vMakeSocketAddress(&ServerAddress[n], m->ip, m->port);
  const BOOLEAN ok = s_bSendRequest(&ServerAddress[n], 1, m->userData);
  log_me(ok ? "T_TEMP_bRegisterForNetworkData: dest address %x U_GMSG_bSendMsgNoReply OK!\n"
            : "T_TEMP_bRegisterForNetworkData: dest address %x U_GMSG_bSendMsgNoReply failed!\n",
         (unsigned)m->ip);
  usingNetworkServer[n] = ok;
  T_TEMP_GMSG_vMonitorActive(n, &ServerAddress[n], ok);
  if (ok) s_vMailConnected(n);
  else s_vMailLost(n, CONNECTION_LOST_REG_FAILED);
}

static void T_TEMP_bHandlePeerDisconnect(const GMSG_ADDRESS* pAddress, BOOLEAN bTimeOut)
{
  for (U32 n = 0; n < TEMP_SERVERS; ++n) {
    if (!usingNetworkServer[n] || !GMSG_bAddressEqual(&ServerAddress[n], pAddress)) continue;
    usingNetworkServer[n] = FALSE;
    T_TEMP_GMSG_vMonitorActive(n, nullptr, FALSE);
    s_vMailLost(n, bTimeOut ? CONNECTION_LOST_TIMEOUT : CONNECTION_LOST_DISCONNECT);
    if (bTimeOut) T_INFO_GMSG_bDisconnect(M_WTEMP, pAddress);
  }
  if (bTimeOut) return;
  GMSG_vLogPeer(pAddress->uAddr.Socket.u32Address, "T_TEMP_bHandlePeerDisconnect: Client connection lost!\n");
  for (int i = 0; i < 4; ++i)  // one entry per sensor stream at most
    if (!U_NETWORKDEST_bRegisterNetworkDestination(networkDestinations, pAddress, FALSE, NETWORKDEST_ANY_USER_DATA))
      break;
  U_ALARM_bRemovePeer(pAddress);
}

static BOOLEAN T_TEMP_bHandleNiceMessageAboutSomethingInThePast(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_STATUS* st = (const GMSG_STATUS*)pMsgInfo->pStructMsg;
  if (!st) return TRUE;
  log_me("T_TEMP_bHandleNiceMessageAboutSomethingInThePast: MsgStatus->u32MsgId = %d MsgStatus->u32MsgStatus = %d "
         "MsgStatus->u64Token = %llu\n",
         (int)st->u32MsgId, (int)st->u32MsgStatus, (unsigned long long)st->u64Token);
  return TRUE;
}

// ---- choosing sources and building the channels ----

void T_TEMP_NET_vSetNetworkSource(U32 n)
{
  if (!s_bNetworkFound || n < SENSOR_TEMP1 || n >= NUMBER_OF_SENSORS) return;
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[n];
  const U32 id = s_u32Fetch(s_aSourceKeys[n - SENSOR_TEMP1], TEMP_NO_SOURCE);
  p->u32NetworkSource = id;
  if (id == TEMP_NO_SOURCE) return;
  const U32 mac = s_u32Fetch(FCC("SMAC"), 0) & MAC_MASK, low = id & (MAC_MASK | AUX_BIT);
  p->u32LocalSource = low == mac ? (U32)SENSOR_TRANSDUCER : low == mac + AUX_BIT ? (U32)SENSOR_PADDLEWHEEL : (U32)TEMP_NO_SOURCE;
  if (p->u32LocalSource != TEMP_NO_SOURCE) {
    const TEMP_SENSOR_CONTROL* local = &s_sTempControl[p->u32LocalSource];
    p->fcidCalibrationItem = local->fcidCalibrationItem;
    p->fCalibration = local->fCalibration;
    p->u16SimPosition = local->u16SimPosition;
  } else {
    p->fcidCalibrationItem = 0;
    p->fCalibration = 0;
    p->u16SimPosition = 0;
  }
  p->eTempAlarmState = INITIAL_STATE;
  T_TEMP_vReadSetpoint(n);
  if (!p->bAlarmEnabled) T_TEMP_vWithdrawAlarm(n);
  p->eUnits = (UNIT_TYPE)s_u32Fetch(FCC("SUTE"), U_CELSIUS);
  T_TEMP_vSetHysteresis(n);
}

static void s_vRebuildChannels(void)
{
  for (U32 n = SENSOR_TEMP1; n < NUMBER_OF_SENSORS; ++n) s_sTempControl[n].bSensorFound = s_sTempControl[n].bMenusUp = FALSE;
  for (const auto& c : s_channelMenus) U_MENU_bUnregisterMainMenuItem(c.slider, Alarms);
  for (FOURCHARID id : {FCC("BTMP"), FCC("BTMX"), FCC("BRTP"), FCC("BRTX")}) H_DATABASE_vDeleteEntry(id);
  H_DATABASE_bUpdateEverythingU32(FCC("BTMP"), FCC("ITMP"), P_NORMAL, D_FCID, s_txtTemperature, DB_NEVER_STALE);
  H_DATABASE_bUpdateEverythingFloat(FCC("ITMP"), 0, P_DEFAULT_SETTING, D_TEMPERATURE, s_txtTemperature, 1);
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
  const BOOLEAN xdcr = s_sTempControl[SENSOR_TRANSDUCER].bSensorFound;
  const BOOLEAN aux = s_sTempControl[SENSOR_PADDLEWHEEL].bSensorFound;
  if (xdcr || aux) T_TEMP_vRegisterLocalAlarmMenus();
  if (xdcr && aux) {
    U_MENU_bRegisterMainSliderMenu(s_txtAuxTempAlarm, Alarms, MENU_AUX_TEMPERATURE_ALARM, FCC("SATX"), s_sTempLimits,
                                   s_txtOff, nullptr, nullptr, M_BASIC);
    H_DATABASE_bUpdateEverythingU32(FCC("BTMX"), FCC("ITMS"), P_NORMAL, D_FCID, s_txtAuxTemperature, DB_NEVER_STALE);
  }
  s_u32PreviousCount = 0;
  for (U32 n = SENSOR_TEMP1; n < NUMBER_OF_SENSORS; ++n) T_TEMP_NET_vSetNetworkSource(n);
}

static void s_vChannelMenu(U32 k)
{
  TEMP_SENSOR_CONTROL* p = &s_sTempControl[SENSOR_TEMP1 + k];
  U_MENU_bUnregisterMainMenuItem(s_txtTempAlarm, Alarms);
  U_MENU_bUnregisterMainMenuItem(s_txtAuxTempAlarm, Alarms);
  if (p->bMenusUp) return;
  p->bMenusUp = TRUE;
  T_TEMP_vReadSetpoint(SENSOR_TEMP1 + k);
  H_DATABASE_bRegisterForDataWithConditions(s_channelMenus[k].setpoint, M_WTEMP, TRUE, FALSE, FALSE);
  U_MENU_bRegisterMainSliderMenu(s_channelMenus[k].slider, Alarms, s_channelMenus[k].priority,
                                 s_channelMenus[k].setpoint, s_sTempLimits, s_txtOff, nullptr, nullptr, M_BASIC);
  H_DATABASE_bUpdateEverythingU32(s_channelMenus[k].source, s_channelMenus[k].value, P_NORMAL, D_FCID,
                                  s_channelMenus[k].name, DB_NEVER_STALE);
  L_SEMA_Signal(SEMA_INFOBOX_UPDATE);
}

void T_TEMP_NET_vUpdateNetworkTempMenus(U32 u32Count, BOOLEAN bInitial)
{
  if (bInitial || u32Count < s_u32PreviousCount) s_vRebuildChannels();
  for (U32 k = s_u32PreviousCount; s_bNetworkFound && k < u32Count && k < TEMP_SERVERS; ++k) s_vChannelMenu(k);
  s_u32PreviousCount = u32Count;
}

void T_TEMP_NET_vShutdown(void)
{
  for (U32 n = 0; n < TEMP_SERVERS; ++n) s_vUnregister(n, n * 64);
}

// ---- mail ----

static BOOLEAN s_bNewData(const MESSAGE_NEW_DATA* m)
{
  const FOURCHARID id = m->FourCharId;
  if (id == FCC("SFEF")) {
    s_bNetworkFound = m->bValid && m->dbValue.u32Val != 0;
    T_TEMP_NET_vUpdateNetworkTempMenus(0, TRUE);
  } else if (id == FCC("ITMC")) {
    s_u32NetworkTempCount = m->dbValue.u32Val;
    T_TEMP_NET_vUpdateNetworkTempMenus(s_u32NetworkTempCount, s_u32NetworkTempCount == 0);
  } else if (id == FCC("IERD")) {
    T_TEMP_NET_vRegisterWithNetwork();
  } else {
    for (U32 k = 0; k < TEMP_SERVERS; ++k)
      if (id == s_aSourceKeys[k]) {
        T_TEMP_NET_vSetNetworkSource(SENSOR_TEMP1 + k);
        return TRUE;
      }
    return FALSE;
  }
  return TRUE;
}

BOOLEAN T_TEMP_NET_bHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_GMSG_RECEIVE: T_INFO_GMSG_vReceive((MSG_GMSG_RECEIVE*)pMail); return TRUE;
    case CMD_ID_GMSG_DISCONNECT:
    case CMD_ID_CLIENT_MONITOR_TIMEOUT:
      T_TEMP_bHandlePeerDisconnect(&((const MSG_GMSG_DISCONNECT*)pMail)->Address, FALSE);
      return TRUE;
    case CMD_ID_SERVER_MONITOR_TIMEOUT:
      T_TEMP_bHandlePeerDisconnect(&((const MSG_GMSG_DISCONNECT*)pMail)->Address, TRUE);
      return TRUE;
    case CMD_ID_NETWORK_REGISTER_4DATA:
      T_TEMP_bRegisterForNetworkData((const NETWORK_REGISTER_4DATA_MESSAGE*)pMail);
      return TRUE;
    case CMD_ID_NEW_DATA: return s_bNewData((const MESSAGE_NEW_DATA*)pMail);
    default: return FALSE;
  }
}
