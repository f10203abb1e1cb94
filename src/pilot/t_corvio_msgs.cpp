// The autopilot link's message map and the handlers of the link itself: registration, motor
// initialisation, the start-up acknowledgement, the keep-alive status reports, software
// versions and the authentication.
#include <math.h>
#include <string.h>

#include "h_memory.h"
#include "l_utils.h"
#include "t_corvio.h"
#include "t_corvio_config.h"
#include "t_corvio_int.h"
#include "t_corvio_nav.h"
#include "t_corvio_nbr.h"
#include "t_corvio_route.h"
#include "t_corvio_trailix.h"
#include "t_corvio_waypt.h"
#include "u_corvio_items.h"
#include "u_kxcrypt.h"

// Bodies of the later parts whose descriptors those parts bring: until then their handlers read
// the raw bytes (null descriptor). Trailix bodies arrive encrypted and are rebuilt already.
static const GMSG_MAP_INFO s_CORVIO_MsgMapInfo[] = {
    {GMSG_ID_STATUS, T_CORVIO_bGmsgStatus, &DT_GMSG_STATUS, nullptr, nullptr},
    {GMSG_ID_CORVIO_REGISTER, T_CORVIO_bGmsgCorvioRegister, &DT_CORVIO_REGISTER, nullptr, nullptr},
    {GMSG_ID_CRVO_U_STORE_TRAILIX, T_CORVIO_bGmsgStoreTrailix, &DT_CRVO_U_TRAILIX, nullptr, nullptr},
    {GMSG_ID_CRVO_U_STORE_TRAILIX_ACK, T_CORVIO_vPresetData, &DT_CRVO_U_TRAILIX, nullptr, nullptr},
    {GMSG_ID_CORVIO_QUERY_TRAILIXS, T_CORVIO_bGmsgQueryTrailixs, &DT_CORVIO_QUERY, nullptr, nullptr},
    {GMSG_ID_CORVIO_GET_TRAILIX_DATA, T_CORVIO_bGmsgGetTrailixData, &DT_UNSIGNED32, nullptr, nullptr},
    {GMSG_ID_CRVO_U_FOLLOW_TRAILIX, T_CORVIO_bGmsgFollowTrailix, &DT_CRVO_U_TRAILIX, nullptr, nullptr},
    {GMSG_ID_CRVO_U_FOLLOW_TRAILIX_ACK, T_CORVIO_bGmsgFollowTrailixAck, &DT_CRVO_U_TRAILIX, nullptr, nullptr},
    {GMSG_ID_CRVO_U_START_RECORDING, T_CORVIO_bGmsgRecordTrailix, &DT_CRVO_U_TRAILIX_HDR, nullptr, nullptr},
    {GMSG_ID_CORVIO_UPLOAD_TRAILIX, T_CORVIO_bGmsgUploadTrailix, &DT_CRVO_U_TRAILIX, nullptr, nullptr},
    {GMSG_ID_CRVO_U_DELETE_TRAILIX, T_CORVIO_bGmsgDeleteTrailix, &DT_CRVO_U_TRAILIX, nullptr, nullptr},
    {GMSG_ID_CORVIO_MARKFOR_UID_ACK, T_CORVIO_bGmsgMarkMultiple, &DT_UNSIGNED64, nullptr, nullptr},
    {GMSG_ID_CRVO_U_STORE_WAYPOINT, T_CORVIO_bGmsgStoreWaypoint, &DT_CRVO_U_WAYPOINT, nullptr, nullptr},
    {GMSG_ID_CRVO_U_STORE_WP_ACK, T_CORVIO_vPresetData, nullptr, nullptr, nullptr},
    {GMSG_ID_CRVO_U_GOTO_WAYPOINT, T_CORVIO_bGmsgGoToWaypoint, &DT_CRVO_U_WAYPOINT, nullptr, nullptr},
    {GMSG_ID_CORVIO_QUERY_WAYPOINTS, T_CORVIO_bGmsgQueryWaypoints, &DT_CORVIO_QUERY, nullptr, nullptr},
    {GMSG_ID_CORVIO_GET_WAYPOINTS, T_CORVIO_bGmsgGetWaypoints, &DT_UNSIGNED32, nullptr, nullptr},
    {GMSG_ID_CRVO_U_START_ANCHORIX, T_CORVIO_bGmsgStartAnchorix, &DT_CRVO_U_WAYPOINT, nullptr, nullptr},
    {GMSG_ID_CRVO_U_GOTO_ANCHORIX, T_CORVIO_bGmsgGoToAnchorix, &DT_CRVO_U_WAYPOINT, nullptr, nullptr},
    {GMSG_ID_CRVO_U_UPLOAD_WAYPT, T_CORVIO_bGmsgUploadWaypoint, &DT_CRVO_U_WAYPOINT, nullptr, nullptr},
    {GMSG_ID_CORVIO_GET_WAYPOINT_DATA, T_CORVIO_bGmsgGetWaypointData, &DT_UNSIGNED32, nullptr, nullptr},
    {GMSG_ID_CRVO_U_DELETE_WAYPOINT, T_CORVIO_bGmsgDeleteWaypoint, &DT_CRVO_U_WAYPOINT, nullptr, nullptr},
    {GMSG_ID_CRVO_U_UPDATE_WAYPOINT, T_CORVIO_bGmsgUpdateWaypoint, &DT_CRVO_U_WAYPOINT, nullptr, nullptr},
    {GMSG_ID_CRVO_U_FOLLOW_ROUTE, T_CORVIO_bGmsgFollowRoute, &DT_CRVO_U_ROUTE, nullptr, nullptr},
    {GMSG_ID_CRVO_U_UPDATE_ROUTE, T_CORVIO_bGmsgUpdateRoute, &DT_CRVO_U_ROUTE, nullptr, nullptr},
    {GMSG_ID_CRVO_U_ROUTE_ADD, T_CORVIO_bGmsgRouteAdd, &DT_CRVO_U_WAYPOINT, nullptr, nullptr},
    {GMSG_ID_CRVO_U_FOLLOW_CONTOUR, T_CORVIO_bGmsgFollowContour, &DT_CRVO_U_TRAILIX, nullptr, nullptr},
    {GMSG_ID_CRVO_U_UPDATE_CONTOUR, T_CORVIO_bGmsgUpdateContour, &DT_CRVO_U_TRAILIX, nullptr, nullptr},
    {GMSG_ID_CRVO_PATTERN_MODE, T_CORVIO_bGmsgPatternMode, &DT_CRVO_PATTERN_MODE, nullptr, nullptr},
    {GMSG_ID_CORVIO_STATUS_REPORT, T_CORVIO_bGmsgStatusReport, &DT_CORVIO_STATUS, nullptr, nullptr},
    {GMSG_ID_CORVIO_EXT_STATUS, T_CORVIO_bGmsgExtStatus, &DT_CORVIO_CFGLIST, nullptr, nullptr},
    {GMSG_ID_CORVIO_STATUS_CHANGE, T_CORVIO_bGmsgStatusChange, &DT_UNSIGNED32, nullptr, nullptr},
    {GMSG_ID_CORVIO_COMMAND, T_CORVIO_bGmsgCommand, &DT_CORVIO_COMMAND, nullptr, nullptr},
    {GMSG_ID_CORVIO_OPERATION_STATUS, T_CORVIO_bGmsgOpStatus, &DT_CORVIO_OPSTATUS, nullptr, nullptr},
    {GMSG_ID_CORVIO_CONFIG_ITEM, T_CORVIO_bGmsgConfigItem, &DT_CORVIO_CFGITEM, nullptr, nullptr},
    {GMSG_ID_CORVIO_CONFIG_LIST, T_CORVIO_bGmsgConfigList, &DT_CORVIO_CFGLIST, nullptr, nullptr},
    {GMSG_ID_CORVIO_STARTUPCONFIG_ACK, T_CORVIO_bGmsgStartupConfigAck, &DT_UNSIGNED32, nullptr, nullptr},
    {GMSG_ID_CRVO_MOTORINIT_ACK, T_CORVIO_bGmsgStartupMotorInit, &DT_CORVIO_CFGLIST, nullptr, nullptr},
    {GMSG_ID_CRVO_U_NAME_CHANGE, T_CORVIO_bGmsgNameChange, &DT_CRVO_U_NAME_CHANGE, nullptr, nullptr},
    {GMSG_ID_CORVIO_SWUPDATE, T_CORVIO_bGmsgSwUpdate, &DT_CORVIO_SWUPD, nullptr, nullptr},
    {GMSG_ID_CORVIO_SCREENSHOT, T_CORVIO_bGmsgScreenshot, &DT_CORVIO_SCREENSHOT, nullptr, nullptr},
    {GMSG_ID_CORVIO_DELETE_WAYPT_ACK, T_CORVIO_bGmsgAck, &DT_UNSIGNED32, nullptr, nullptr},
    {GMSG_ID_CORVIO_DELETE_TRAILIX_ACK, T_CORVIO_bGmsgAck, &DT_UNSIGNED32, nullptr, nullptr},
    {GMSG_ID_CORVIO_AUTH, T_CORVIO_bGmsgAuthenticate, &DT_CORVIO_AUTH, nullptr, nullptr},
    {GMSG_ID_CORVIO_ACK, T_CORVIO_bGmsgAck, &DT_UNSIGNED32, nullptr, nullptr},
    {GMSG_ID_CRVO_GPS_DATA, T_CORVIO_bGmsgGpsData, &DT_CRVO_GPS_DATA, nullptr, nullptr},
    {GMSG_ID_CRVO_HDG_DATA, T_CORVIO_bGmsgHdgData, &DT_CRVO_HDG_DATA, nullptr, nullptr},
    {0, nullptr, nullptr, nullptr, nullptr}};
static_assert(sizeof s_CORVIO_MsgMapInfo / sizeof s_CORVIO_MsgMapInfo[0] == 48, "47 entries and the closing one");

// Items of the extended status, both ways.
enum : U32 {
  EXT_PROP_ON = 0x40000001, EXT_THRUST = 0x40000002, EXT_HEADING = 0x40000003, EXT_TRIM = 0x40000004,
  EXT_ATTACHED = 0x20000001, EXT_DEPTH_FT = 0x20000002, EXT_TEMP_F = 0x20000003, EXT_HEADING_DEG = 0x20000004,
};
enum : U32 { MOTOR_FEATURE_V3 = 0x1, MOTOR_FEATURE_VR = 0x4, MOTOR_FEATURE_GPS = 0x8 };

const GMSG_MAP_INFO* T_CORVIO_pMsgMap(void) { return s_CORVIO_MsgMapInfo; }

BOOLEAN T_CORVIO_bGmsgStatus(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }
BOOLEAN T_CORVIO_bGmsgAck(MBOX, GMSG_INFO*, void*, void*) { return TRUE; }

// ---------------------------------------------------------------------------------------------
// Conversions of the status answers

static U32 s_rounded(double v, U32 most)
{
  if (!(v > 0)) return 0;
  const double r = floor(v + 0.5);
  return r > most ? most : (U32)r;
}

static BOOLEAN s_fetchValid(FOURCHARID key, F32* pf)
{
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchFloat(key, pf, &valid, nullptr) && valid && isfinite(*pf);
}

U32 T_CORVIO_u32StatusWord(BOOLEAN bDepthValid, F32 fDepthMetres, BOOLEAN bTempValid, F32 fTempCelsius)
{
  const U32 feet = bDepthValid ? s_rounded(fDepthMetres / 0.3048, 4094) : 4095;
  const U32 fahrenheit = bTempValid ? s_rounded(fTempCelsius * 9.0 / 5.0 + 32.0, 126) : 127;
  return 0x80000000u | fahrenheit << 16 | feet;
}

static U32 s_currentStatusWord(void)
{
  F32 depth = 0, temp = 0;
  const BOOLEAN d = s_fetchValid(FCC("IDEP"), &depth), t = s_fetchValid(FCC("ITMP"), &temp);
  return T_CORVIO_u32StatusWord(d, depth, t, temp);
}

static bool s_following(void)
{
  const CORVIO_LINK* l = T_CORVIO_pLink();
  return l->bUnitFound || l->bStartUp || l->bRegistering;
}

// ---------------------------------------------------------------------------------------------
// Registration and motor initialisation

static void s_syncNavigationIfDue(void)
{
  const CORVIO_LINK* l = T_CORVIO_pLink();
  if (l->bUnitFound && l->bNavSyncRequested && l->bNavAllowed) T_CORVIO_vSendGmsgCmd(KX_CMD_SYNC_NAVIGATION, TRUE, 0);
}

BOOLEAN T_CORVIO_bGmsgCorvioRegister(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_REGISTER* r = (const GMSG_CORVIO_REGISTER*)pMsgInfo->pStructMsg;
  CORVIO_LINK* l = T_CORVIO_pLink();
  if (!r) return TRUE;
  const GMSG_ADDRESS from = T_CORVIO_sSenderOf(pMsgInfo);
  H_DATABASE_bUpdateValueU32(FCC("IPIP"), __builtin_bswap32(from.uAddr.Socket.u32Address), P_NORMAL);
  GMSG_vMakeSocketAddress(&l->sCorvioAddress, from.uAddr.Socket.u32Address, r->u32tcpPort);
  l->bHaveCorvioAddress = TRUE;
  l->u32AuthenticatedAddress = 0;  // a registration authenticates anew
  if (!l->bSimulatedCorvio) {
    U32 ack = CORVIO_UNIT_PROTOCOL;
    T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_REGISTER_ACK, &DT_UNSIGNED32, &ack);
  }
  for (U8 file : {(U8)'R', (U8)'C'}) {
    GMSG_CORVIO_SWUPD q = {CORVIO_SWUPD_HAVE_VERSION, file, 0xFFFF};
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CORVIO_SWUPDATE, &DT_CORVIO_SWUPD, &q);
  }
  l->bStartUp = TRUE;
  l->bRegistering = TRUE;
  l->u32TimeoutCounter = 0;
  if ((r->u32version >> 16) > 0x201) {
    U32 zero = 0;
    T_CORVIO_vSendGmsgRequest(GMSG_ID_CRVO_MOTOR_INIT, &DT_UNSIGNED32, &zero);
    return TRUE;  // found only once the motor answers its initialisation
  }
  l->eMotorType = 0;
  l->bInCmdLockout = l->bInPropLockout = FALSE;
  s_syncNavigationIfDue();
  T_CORVIO_vHandleUnitFound(TRUE);
  return TRUE;
}

static void s_applyFeatures(U32 features)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->u32SupportedFeatures = features;
  if (features & MOTOR_FEATURE_VR) H_DATABASE_bUpdateValueBoolean(FCC("IPVR"), TRUE, P_NORMAL);
  if (features & MOTOR_FEATURE_V3) {
    H_DATABASE_bUpdateValueBoolean(FCC("IP30"), TRUE, P_NORMAL);
    l->u32CorvioVersion = 3;
  }
  if (features & MOTOR_FEATURE_GPS) {
    l->bCorvioGpsSharing = TRUE;
    T_CORVIO_vAddGpsSource();
  }
}

static void s_applyInitItem(FOURCHARID key, U32 value)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  switch (key) {
    case FCC("IITL"): T_CORVIO_vSetAllUpTrimPos(value); break;
    case FCC("IPJG"): T_CORVIO_vWriteOwnU32(key, value ? TRUE : FALSE); break;
    case FCC("IICL"):
      if ((value ? TRUE : FALSE) != l->bInCmdLockout) {
        l->bInCmdLockout = value ? TRUE : FALSE;
        T_CORVIO_vApplyLockouts();
      }
      break;
    case FCC("IIPL"):
      if ((value ? TRUE : FALSE) != l->bInPropLockout) {
        l->bInPropLockout = value ? TRUE : FALSE;
        T_CORVIO_vApplyLockouts();
      }
      break;
    case FCC("IIFS"): s_applyFeatures(value); break;
    case FCC("IIMS"):
      l->eMotorState = value;
      H_DATABASE_bUpdateValueU32(FCC("IPMS"), value, P_NORMAL);
      l->bBacktrackAllowed = value == NG_DEPLOYED;
      break;
    case FCC("IIMT"):
      l->eMotorType = value;
      H_DATABASE_bUpdateValueU32(FCC("IPMT"), value, P_NORMAL);
      break;
    default:
      if (U_CORVIO_ITEMS_bMotorMayWrite(key))
        T_CORVIO_vWriteOwnU32(key, value);
      else
        log_me("[%d]%s: the motor may not set item 0x%08X: dropped", __LINE__, "T_CORVIO_bGmsgStartupMotorInit",
               (unsigned)key);
      break;
  }
}

static const GMSG_CORVIO_DBCONFIG* s_items(const GMSG_CORVIO_CFGLIST* c, int* pn)
{
  *pn = c && c->daConfigItems.pData ? c->daConfigItems.nCount : 0;
  return c ? (const GMSG_CORVIO_DBCONFIG*)c->daConfigItems.pData : nullptr;
}

BOOLEAN T_CORVIO_bGmsgStartupMotorInit(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  int n = 0;
  const GMSG_CORVIO_DBCONFIG* items = s_items((const GMSG_CORVIO_CFGLIST*)pMsgInfo->pStructMsg, &n);
  for (int i = 0; i < n; i++) s_applyInitItem(items[i].tConfigId, items[i].u32ConfigValu);
  s_syncNavigationIfDue();
  T_CORVIO_vHandleUnitFound(TRUE);
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgStartupConfigAck(MBOX, GMSG_INFO*, void*, void*)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  if (!l->bUnitFound || !l->bNavEnabled) return TRUE;
  U32 autoUpload = 0;
  H_DATABASE_bFetchU32(FCC("SIAU"), &autoUpload, nullptr, nullptr);
  if (autoUpload) {
    T_CORVIO_vStartAutoUpload();
    return TRUE;
  }
  T_CORVIO_vSendGmsgCmd(KX_CMD_SYNC_NAVIGATION, l->bNavAllowed, 0);
  l->bStartUp = FALSE;
  l->bNavSyncRequested = TRUE;
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Keep-alive

BOOLEAN T_CORVIO_bGmsgStatusReport(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_STATUS* s = (const GMSG_CORVIO_STATUS*)pMsgInfo->pStructMsg;
  CORVIO_LINK* l = T_CORVIO_pLink();
  U32 answer = 0;
  if (s && s_following()) {
    l->u32TimeoutCounter = 0;
    T_CORVIO_vWriteOwnU32(FCC("IPRP"), s->u8PropStatus);
    l->u8PropThrust = s->u8PropThrust;
    T_CORVIO_vWriteOwnFloat(FCC("IPPT"), s->u8PropThrust * 0.5f);
    l->s32MotorHeading = s->u16MotorHeading;
    answer = s_currentStatusWord();
  }
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_STATUS_ACK, &DT_UNSIGNED32, &answer);
  return TRUE;
}

static void s_applyExtItem(U32 id, U32 value)
{
  CORVIO_LINK* l = T_CORVIO_pLink();
  switch (id) {
    case EXT_PROP_ON: T_CORVIO_vWriteOwnU32(FCC("IPRP"), value ? TRUE : FALSE); break;
    case EXT_THRUST:
      l->u8PropThrust = (U8)value;
      T_CORVIO_vWriteOwnFloat(FCC("IPPT"), value * 0.5f);
      break;
    case EXT_HEADING:
      l->s32MotorHeading = (S32)value;
      T_CORVIO_vWriteOwnU32(FCC("IPMH"), value);
      break;
    case EXT_TRIM: l->u32TrimPos = value; break;
    default: break;
  }
}

// The answer's items: attached, then depth, temperature and magnetic heading where valid.
static int s_extAnswer(GMSG_CORVIO_DBCONFIG* out)
{
  int n = 0;
  out[n++] = {EXT_ATTACHED, s_following() ? 1u : 0u};
  if (!s_following()) return n;
  F32 v = 0;
  if (s_fetchValid(FCC("IDEP"), &v)) out[n++] = {EXT_DEPTH_FT, s_rounded(v / 0.3048, 0xFFFFFFFFu)};
  if (s_fetchValid(FCC("ITMP"), &v)) out[n++] = {EXT_TEMP_F, s_rounded(v * 9.0 / 5.0 + 32.0, 0xFFFFFFFFu)};
  if (s_fetchValid(FCC("IHDM"), &v)) out[n++] = {EXT_HEADING_DEG, s_rounded(v, 0xFFFFFFFFu)};
  return n;
}

BOOLEAN T_CORVIO_bGmsgExtStatus(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  int n = 0;
  const GMSG_CORVIO_DBCONFIG* items = s_items((const GMSG_CORVIO_CFGLIST*)pMsgInfo->pStructMsg, &n);
  if (s_following()) {
    T_CORVIO_pLink()->u32TimeoutCounter = 0;
    for (int i = 0; i < n; i++) s_applyExtItem(items[i].tConfigId, items[i].u32ConfigValu);
  }
  GMSG_CORVIO_DBCONFIG* answer = (GMSG_CORVIO_DBCONFIG*)H_MEMORY_pvMallocNoWait(4 * sizeof(GMSG_CORVIO_DBCONFIG));
  const int count = answer ? s_extAnswer(answer) : 0;
  GMSG_CORVIO_CFGLIST list = {0, (U32)count, {count, answer}};
  GMSG_INFO replyTo = *pMsgInfo;
  GMSG_HEADER header = *pMsgInfo->pMsgHeader;
  header.u64Token = 0;  // the answer carries no token
  replyTo.pMsgHeader = &header;
  T_CORVIO_vReply(&replyTo, GMSG_ID_CORVIO_EXT_STATUS_ACK, &DT_CORVIO_CFGLIST, &list);
  if (answer) H_MEMORY_vFree(answer);
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Software versions and authentication

BOOLEAN T_CORVIO_bGmsgSwUpdate(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const GMSG_CORVIO_SWUPD* u = (const GMSG_CORVIO_SWUPD*)pMsgInfo->pStructMsg;
  CORVIO_LINK* l = T_CORVIO_pLink();
  if (!u || u->u8SubCmd != CORVIO_SWUPD_HAVE_VERSION) return TRUE;
  if (u->u8FileId == 'C') l->u16CorvioSwVersion = u->u16Version;
  // A remote that reports no version is there all the same.
  if (u->u8FileId == 'R') l->u16RemoteSwVersion = u->u16Version ? u->u16Version : 1;
  return TRUE;
}

BOOLEAN T_CORVIO_bGmsgAuthenticate(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  const KXCRYPT_AUTH* received = (const KXCRYPT_AUTH*)pMsgInfo->pStructMsg;
  CORVIO_LINK* l = T_CORVIO_pLink();
  l->bStartUp = FALSE;
  if (!received) return TRUE;
  KXCRYPT_AUTH answer = *received;
  if (!U_KXCRYPT_bAnswerAuth(&answer)) {
    log_me("[%d]%s: no authentication key: not answered", __LINE__, "T_CORVIO_bGmsgAuthenticate");
    return TRUE;
  }
  T_CORVIO_vReply(pMsgInfo, GMSG_ID_CORVIO_AUTH, &DT_CORVIO_AUTH, &answer);
  memset(&answer, 0, sizeof answer);
  l->u32AuthenticatedAddress = T_CORVIO_sSenderOf(pMsgInfo).uAddr.Socket.u32Address;
  return TRUE;
}
