// The autopilot link task (see the header): start, the task loop and its mail, the 1-second
// tick, the service registration, the send path and the found and lost transitions.
#include "t_corvio.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "gsocket.h"
#include "h_memory.h"
#include "l_mutex.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "slp.h"
#include "t_corvio_int.h"
#include "t_corvio_nbr.h"
#include "t_corvio_record.h"
#include "t_corvio_sim.h"
#include "t_corvio_state.h"
#include "t_ethernet_sources.h"
#include "t_nav_alarm.h"
#include "t_nmea_compass.h"
#include "u_acc_seam.h"
#include "u_corvio_items.h"
#include "u_gmsg.h"
#include "u_kxcrypt.h"
#include "u_menu.h"
#include "u_menu_priority.h"
#include "u_shutdown.h"
#include "u_wstring.h"

static const char* const s_txtCorvioSettings[27] = U_WSTRING_TEXT27("Corvio Settings");
static const char* const s_txtCorvioNavigation[27] = U_WSTRING_TEXT27("Corvio Navigation");
static const char* const s_txtAutoUpload[27] = U_WSTRING_TEXT27("Auto upload Data");
static const char* const s_txtOff[27] = U_WSTRING_TEXT27("Off");
static const char* const s_txtOn[27] = U_WSTRING_TEXT27("On");
static const char* const s_txtConnected[27] = U_WSTRING_TEXT27("Corvio Connected");
static const char* const s_txtDisconnected[27] = U_WSTRING_TEXT27("Corvio Disconnected");
static const DB_TEXT_TABLE s_offOn[] = {s_txtOff, s_txtOn};
// Texts and values pair up by index, so Off stores 0 and On stores 1. Both arrays must keep the
// same order and the length of 2 that the menu registrations pass.
static const U32 s_au32OffOn[] = {0, 1};

// The silence and heading limits are counted in ticks, so with TICK_MS at 1000 a limit of 20 ticks
// is about 20 seconds. Changing TICK_MS stretches or shrinks each of them.
enum { NOTE_SECONDS = 5, TICK_MS = 1000, DROP_LOG_EVERY = 100 };

// The one link state. T_CORVIO_pLink hands out its address, so the other autopilot modules change
// this same object and not a copy.
static CORVIO_LINK s_link;
static TIMER_INFO* s_pCorvioTimer = nullptr;
static T_CORVIO_SEND_FP s_pfSendForTest = nullptr;
static T_CORVIO_DISCONNECT_FP s_pfDisconnectForTest = nullptr;
static BOOLEAN s_bRegistrationFailLogged = FALSE;

CORVIO_LINK* T_CORVIO_pLink(void) { return &s_link; }

BOOLEAN T_CORVIO_bIsUnitFound(void) { return s_link.bUnitFound; }
BOOLEAN T_CORVIO_bIsSimulated(void) { return s_link.bSimulatedCorvio; }
BOOLEAN T_CORVIO_bIsStartUp(void) { return s_link.bStartUp; }
U32 T_CORVIO_u32GpsPriority(void) { return s_link.eCorvioGpsPriority; }
U16 T_CORVIO_u16RemoteSwVersion(void) { return s_link.u16RemoteSwVersion; }
U16 T_CORVIO_u16CorvioSwVersion(void) { return s_link.u16CorvioSwVersion; }
// The address counts only when the registered and the authenticated one agree. A motor that
// registered from A but authenticated from B yields 0, and so does one that is found but not yet
// authenticated, because the authenticated address is then still 0.
U32 T_CORVIO_u32LinkedMotorAddress(void)
{
  const CORVIO_LINK& l = s_link;
  if (!l.bUnitFound || l.bSimulatedCorvio || !l.bHaveCorvioAddress || l.u32AuthenticatedAddress == 0) return 0;
  const U32 motor = l.sCorvioAddress.uAddr.Socket.u32Address;
  return motor == l.u32AuthenticatedAddress ? motor : 0;
}
U32 T_CORVIO_u32ProtocolVersion(void) { return s_link.u32CorvioVersion; }

void T_CORVIO_vSetLinkForTest(T_CORVIO_SEND_FP pfSend, T_CORVIO_DISCONNECT_FP pfDisconnect)
{
  s_pfSendForTest = pfSend;
  s_pfDisconnectForTest = pfDisconnect;
}

// The whole structure is cleared first, since that would wipe the two defaults set after it. The
// test hooks and the timer handle live outside the structure and survive, so hooks installed
// before T_CORVIO_vInit stay in force.
static void s_resetState(void)
{
  s_link = CORVIO_LINK{};
  s_link.u32CorvioVersion = 2;
  s_link.eCorvioGpsPriority = P_CORVIO_GPS;
  T_CORVIO_vResetMode();
  T_CORVIO_vResetSim();
}

void T_CORVIO_vResetForTest(void) { s_resetState(); }

// ---------------------------------------------------------------------------------------------
// Own writes and the send path

void T_CORVIO_vWriteOwnU32(FOURCHARID key, U32 value) { H_DATABASE_bUpdateValueU32Except(key, value, P_NORMAL, M_CORVIO); }

// The task follows some of the items it writes itself. Its mailbox is taken off the item for the
// write and registered again afterwards, so that its own value does not come back to it as new
// data.
void T_CORVIO_vWriteOwnFloat(FOURCHARID key, F32 value)
{
  H_DATABASE_vUnregisterMailbox(key, M_CORVIO);
  H_DATABASE_bUpdateValueFloat(key, value, P_NORMAL);
  H_DATABASE_bRegisterForDataWithConditions(key, M_CORVIO, TRUE, FALSE, FALSE);
}

// A test hook replaces the network completely, including the failure log. The token is 0 for
// messages the unit starts itself, while T_CORVIO_vReply passes the token of the request it
// answers.
static BOOLEAN s_send(const GMSG_ADDRESS* pTo, GMSG_ID_TYPE eMsgID, const G_DATA_TYPE* pDataType, void* pMsg,
                      U64 u64Token)
{
  if (s_pfSendForTest) return s_pfSendForTest(pTo, eMsgID, pDataType, pMsg, u64Token);
  const BOOLEAN sent = U_GMSG_bSendMsgNoReply(M_CORVIO, pTo, eMsgID, pDataType, pMsg, u64Token);
  if (!sent) log_me("[%d]%s: message 0x%06X not sent", __LINE__, "T_CORVIO_vSendGmsgRequest", (unsigned)eMsgID);
  return sent;
}

static void s_disconnect(void)
{
  if (s_pfDisconnectForTest)
    s_pfDisconnectForTest(&s_link.sCorvioAddress);
  else
    U_GMSG_bDisconnect(M_CORVIO, &s_link.sCorvioAddress);
}

// The simulated motor is asked first because it needs neither an address nor a key. For a real
// motor a message is dropped when no address is known. The function returns nothing, so a caller
// cannot tell a dropped message from a sent one.
void T_CORVIO_vSendGmsgRequest(GMSG_ID_TYPE eMsgID, const G_DATA_TYPE* pDataType, void* pMsg)
{
  // The key test compares the address of the type description, so it applies to callers that pass
  // DT_CORVIO_COMMAND itself. Messages of other types go out without a data key.
  if (s_link.bSimulatedCorvio) {
    T_CORVIO_vSimulateGmsg(eMsgID, pDataType, pMsg);
    return;
  }
  if (!s_link.bHaveCorvioAddress) return;
  // An encrypted body is never composed without the motor's data key.
  if (pDataType == &DT_CORVIO_COMMAND && !U_KXCRYPT_bHaveDataKey()) {
    log_me("[%d]%s: no authentication yet: command dropped", __LINE__, "T_CORVIO_vSendGmsgRequest");
    return;
  }
  s_send(&s_link.sCorvioAddress, eMsgID, pDataType, pMsg, 0);
}

void T_CORVIO_vSendGmsgCmd(U32 eCmd, U32 u32Param1, U32 u32Param2)
{
  GMSG_CORVIO_CMD cmd = {eCmd, u32Param1, u32Param2};
  T_CORVIO_vSendGmsgRequest(GMSG_ID_CORVIO_COMMAND, &DT_CORVIO_COMMAND, &cmd);
}

void T_CORVIO_vSendGmsgCmdNoParam(U32 eCmd) { T_CORVIO_vSendGmsgCmd(eCmd, 0, 0); }

void T_CORVIO_vSetPropState(BOOLEAN bOn) { T_CORVIO_vSendGmsgCmd(KX_CMD_SET_PROP, bOn ? 1 : 0, 0); }

void T_CORVIO_vSetPropThrust(U8 u8Thrust)
{
  // The thrust is remembered before the send, so the link state holds the new value even when the
  // command is dropped.
  s_link.u8PropThrust = u8Thrust;
  T_CORVIO_vSendGmsgCmd(KX_CMD_SET_THRUST, u8Thrust, 0);
}

// The address the connection comes from outranks the one written in the message header, so a
// header naming another host does not change who counts as the sender. Only when the peer address
// is 0 does the header's address stand.
GMSG_ADDRESS T_CORVIO_sSenderOf(const GMSG_INFO* pMsgInfo)
{
  GMSG_ADDRESS a = pMsgInfo->pMsgHeader->SrcAddress;
  if (pMsgInfo->u32PeerAddress != 0) {
    a.MsgAddressType = GMSG_ADDRESS_TYPE_SOCKET;
    a.uAddr.Socket.u32Address = pMsgInfo->u32PeerAddress;
  }
  return a;
}

// The answer goes to whoever sent the request and not to the stored motor address, so it does not
// depend on that address being set. The request's token is sent back so the answer can be matched
// to it.
void T_CORVIO_vReply(const GMSG_INFO* pRequest, GMSG_ID_TYPE eMsgID, const G_DATA_TYPE* pDataType, void* pMsg)
{
  if (s_link.bSimulatedCorvio) return;
  const GMSG_ADDRESS to = T_CORVIO_sSenderOf(pRequest);
  s_send(&to, eMsgID, pDataType, pMsg, pRequest->pMsgHeader->u64Token);
}

// ---------------------------------------------------------------------------------------------
// Menus, GPS source, lockouts

DB_TEXT_TABLE T_CORVIO_pSettingsMenuName(void) { return s_txtCorvioSettings; }

void T_CORVIO_vRegisterSettingsMenu(void)
{
  static const DB_TEXT_TABLE names[] = {s_txtCorvioSettings};
  U_MENU_bRegisterMainSubMenu(s_txtCorvioSettings, Accessories, MENU_CORVIO, names, names, nullptr, 1, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtCorvioNavigation, s_txtCorvioSettings, nullptr, MENU_CORVIO_NAVIGATION,
                                      FCC("SINE"), 2, s_offOn, s_au32OffOn, M_BASIC);
  U_MENU_bRegisterSubMenuSelectorMenu(s_txtAutoUpload, s_txtCorvioSettings, nullptr, MENU_CORVIO_AUTO_UPLOAD,
                                      FCC("SIAU"), 2, s_offOn, s_au32OffOn, M_BASIC);
}

void T_CORVIO_vRemoveAutoUploadMenu(void) { U_MENU_bUnregisterSubMenuItem(s_txtCorvioSettings, s_txtAutoUpload); }

void T_CORVIO_vUnregisterSettingsMenu(void)
{
  // The selector is taken out before the menu that holds it.
  U_MENU_bUnregisterSubMenuItem(s_txtCorvioSettings, s_txtCorvioNavigation);
  U_MENU_bUnregisterMainMenuItem(s_txtCorvioSettings, Accessories);
}

// The offer carries the unit address that s_registerService last bound, which is 0 until the first
// registration succeeds.
void T_CORVIO_vAddGpsSource(void)
{
  const NETSRC_OFFER offer = {"Corvio Link", 101, 1, 0, s_link.u32RegisteredIP, NETSRC_GPS, FALSE, FALSE, "Corvio"};
  T_ETHERNET_vAddNetSource(&offer);
}

// Callers change a lockout flag first and then call this. IPPL is the OR of both flags: releasing
// the command lockout while the propeller lockout holds leaves IPPL TRUE and navigation refused.
void T_CORVIO_vApplyLockouts(void)
{
  H_DATABASE_bUpdateValueBoolean(FCC("IPPL"), s_link.bInCmdLockout || s_link.bInPropLockout, P_NORMAL);
  T_CORVIO_bCheckNavAllowed();
}

// Clearing the flag also stops the heading count in s_realMotorStep, so a silent compass is
// reported once and not on every later tick.
static void s_compassGone(void)
{
  s_link.bCorvioCompassData = FALSE;
  H_DATABASE_bUpdateValueBoolean(FCC("IPCD"), FALSE, P_NORMAL);
  T_NMEA_vUpdateNavCompassMenus();
}

// ---------------------------------------------------------------------------------------------
// Found and lost

static void s_becomeFound(void)
{
  if (U_WSTRING_bIsUnicodeLanguage()) return;  // no motor is ever found in a 16-bit-text language
  // This is set before T_CORVIO_bCheckNavAllowed below, which reads it; in the other order
  // navigation would stay refused.
  s_link.bUnitFound = TRUE;
  // Navigation is switched on by default only for the first motor this unit ever finds. Later
  // finds keep the stored SINE choice, so a user who turned it off is not overruled.
  if (!s_link.bPreviouslyFound) {
    s_link.bNavEnabled = TRUE;
    H_DATABASE_bUpdateValueBoolean(FCC("SINE"), TRUE, P_NORMAL);
  }
  T_CORVIO_bCheckNavAllowed();
  // Silent ticks counted while registering must not shorten the life of the found link. After 15
  // of them, only 5 more would otherwise end it.
  s_link.u32TimeoutCounter = 0;
  T_NAV_vSetNavUINoteWithTimeout(s_txtConnected, nullptr, NOTE_SECONDS, FALSE);
  if (!s_link.bPreviouslyFound) {
    s_link.bPreviouslyFound = TRUE;
    s_link.bFirstTimeFound = TRUE;
    // T_CORVIO_vInit reads SIUF back into bPreviouslyFound, so the first-time branch is not
    // repeated after a restart.
    H_DATABASE_bUpdateValueBoolean(FCC("SIUF"), TRUE, P_NORMAL);
  }
  T_CORVIO_vRegisterSettingsMenu();
  T_CORVIO_vSetupDynamicMenuItems();
  H_DATABASE_bUpdateValueBoolean(FCC("IPUF"), TRUE, P_NORMAL);
  // With navigation on, start-up lasts until the configuration exchange ends, and
  // T_CORVIO_bCheckNavAllowed holds back its IPNE setting meanwhile. With navigation off there is
  // nothing to exchange, so start-up ends at once.
  if (s_link.bNavEnabled)
    T_CORVIO_vCorvioConfigSync();  // s_bStartUp stays set until the motor acknowledges
  else
    s_link.bStartUp = FALSE;
}

// Undoes what a found motor published: the items, the versions, the compass and the upload menu.
// The stored motor address is not cleared here, because callers that also close the connection
// hand it to s_disconnect afterwards.
static void s_becomeLost(void)
{
  // The found flag falls before the navigation check, which then withdraws IPNE as part of the
  // loss.
  s_link.bUnitFound = FALSE;
  s_link.u32AuthenticatedAddress = 0;
  T_CORVIO_bCheckNavAllowed();
  T_NAV_vSetNavUINoteWithTimeout(s_txtDisconnected, nullptr, NOTE_SECONDS, FALSE);
  T_CORVIO_vStatusChange(CORVIO_STATUS_DISCONNECTED, 0);
  H_DATABASE_bUpdateValueU32(FCC("IPMS"), 0, P_NORMAL);
  s_link.u16CorvioSwVersion = s_link.u16RemoteSwVersion = 0;
  s_link.bNavSyncRequested = FALSE;
  for (FOURCHARID k : {FCC("IP30"), FCC("IPJG"), FCC("IPVR")}) H_DATABASE_bUpdateValueBoolean(k, FALSE, P_NORMAL);
  s_link.u32GpsFix = 0;
  // Back to the version that s_resetState starts with, so the next motor does not inherit the
  // protocol of the last one.
  s_link.u32CorvioVersion = 2;
  T_CORVIO_vAddGpsSource();
  s_compassGone();
  // "Corvio Settings" and its navigation selector stay on a unit that has found a motor.
  T_CORVIO_vRemoveAutoUploadMenu();
  T_CORVIO_vSetupDynamicMenuItems();
  H_DATABASE_bUpdateValueBoolean(FCC("IPUF"), FALSE, P_NORMAL);
  s_link.bStartUp = FALSE;
}

// Runs a transition only when the state really changes. A repeated report shows no note and writes
// no item; it merely ends registering and start-up.
void T_CORVIO_vHandleUnitFound(BOOLEAN bFound)
{
  // Reduced to TRUE or FALSE because it is compared with bUnitFound below. A nonzero value such as
  // 2 would differ from a stored TRUE and run the found transition again.
  bFound = bFound ? TRUE : FALSE;
  s_link.bRegistering = FALSE;
  if (bFound == s_link.bUnitFound) {
    s_link.bStartUp = FALSE;
    return;
  }
  if (bFound)
    s_becomeFound();
  else
    s_becomeLost();
}

void T_CORVIO_vForceDisconnect(void)
{
  // The loss is worked through while the connection is still open, and the connection is closed
  // last.
  T_CORVIO_vHandleUnitFound(FALSE);
  s_disconnect();
}

void T_CORVIO_vTurnOffCorvio(void) { T_CORVIO_vHandleUnitFound(FALSE); }

// ---------------------------------------------------------------------------------------------
// Start

static void s_publishMailbox(void)
{
  // TIP2 publishes this task's mailbox number. A TRUE result is taken as a second owner of the
  // item, and the unit is reset rather than run with two.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TIP2"), M_CORVIO, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the CORVIO Task Mailbox");
    U_RESET_vReset(FALSE, FALSE);
  }
}

// The result of the fetch is not looked at. The preset 0 is what the caller gets when the fetch
// writes nothing, so for callers a missing item reads like one holding 0.
static U32 s_fetchU32(FOURCHARID key)
{
  U32 v = 0;
  H_DATABASE_bFetchU32(key, &v, nullptr, nullptr);
  return v;
}

static F32 s_fetchFloat(FOURCHARID key)
{
  F32 v = 0;
  H_DATABASE_bFetchFloat(key, &v, nullptr, nullptr);
  return v;
}

// Creates the items before reading the start values out of them. The cruise target comes from
// metres per second: an IPCT of 2.2352 is 5 miles per hour and is stored as 50.
static void s_createItems(void)
{
  H_DATABASE_bUpdateEverythingU32(FCC("IPIP"), 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_STALE);
  U_CORVIO_ITEMS_vCreate();
  DB_DATA_TYPE now = {};
  // The current IDTM value serves as the default for SICT, so a value already stored there is
  // kept.
  now.u32Val = s_fetchU32(FCC("IDTM"));
  const DB_ATTRIBUTES a = {D_UNKNOWN, nullptr, DB_NEVER_STALE};
  H_DATABASE_vReadOrSetDefault(FCC("SICT"), &now, P_NORMAL, &a);
  s_link.eArrivalMode = s_fetchU32(FCC("SINC"));
  // Only the low byte counts, so 0x100 reads as off and 0x01 as on.
  s_link.bAutoPropOn = s_fetchU32(FCC("SIAP")) & 0xFF ? TRUE : FALSE;
  // Miles per hour times 10, rounded.
  s_link.u32CruiseControlTargetSpeed = (U32)(s_fetchFloat(FCC("IPCT")) / 0.44704 * 10.0 + 0.5);
  s_link.u32CorvioVersion = 2;
}

static bool s_iceFishingStop(void)
{
  return s_fetchU32(FCC("SITP")) != 0 && s_fetchU32(FCC("SICE")) != 0;
}

// The order matters: the state is reset before anything is loaded into it, the mailbox has its
// semaphore before its number is published, and the items exist before the stored flags are read
// from them.
void T_CORVIO_vInit(void)
{
  s_resetState();
  // The calls and version readers are installed before the ice fishing test, so they are in place
  // even when the task then ends.
  T_CORVIO_vInstallCalls();
  // The accessory inventory shows the motor's and its remote's versions.
  U_ACC_SEAM_vSetCorvioVersions(T_CORVIO_u16CorvioSwVersion, T_CORVIO_u16RemoteSwVersion);
  if (s_iceFishingStop()) {
    log_me("[%d]%s: ice fishing: the autopilot link does not run", __LINE__, "T_CORVIO_vInit");
    L_TASK_Terminate(0);
    // Keeps the rest of the start from running should the terminate call come back.
    return;
  }
  L_MBOX_DefineSema(M_CORVIO, SEMA_MBOX_CORVIO);
  L_SEMA_Signal(SEMA_MBOX_CORVIO);  // mail that came before the binding raised no signal
  s_publishMailbox();
  s_createItems();
  T_CORVIO_vSetDefaults(FALSE);
  T_CORVIO_vRegisterFollowedItems();
  s_link.bPreviouslyFound = s_fetchU32(FCC("SIUF")) ? TRUE : FALSE;
  s_link.bNavEnabled = s_fetchU32(FCC("SINE")) ? TRUE : FALSE;
  // Replaces the default priority from s_resetState, so it has to come after the reset.
  if (s_fetchU32(FCC("SGPP")) == 10) {
    s_link.eCorvioGpsPriority = P_SELECTED_GPS_OVERRIDE;
    log_me("[%d]%s: GPS Priority set to KX - %d\n", __LINE__, "T_CORVIO_vInit", (int)P_SELECTED_GPS_OVERRIDE);
  }
  U_KXCRYPT_vInit();
}

// ---------------------------------------------------------------------------------------------
// The tick

static void s_simulatedMotorStep(void)
{
  T_CORVIO_vSimNavTick();
  if (s_link.eMotorState == NG_DEPLOYING || s_link.eMotorState == NG_STOWING) {
    if (++s_link.u32SimStateTicks >= 10) {
      s_link.u32SimStateTicks = 0;
      const BOOLEAN deployed = s_link.eMotorState == NG_DEPLOYING;
      T_CORVIO_vStatusChange(CORVIO_STATUS_MOTOR_STATE, (U16)(deployed ? NG_DEPLOYED : NG_STOWED));
      s_link.eMotorState = deployed ? NG_DEPLOYED : NG_STOWED;
      if (deployed) {
        s_link.u32TrimPos = s_link.u32TrimBeforeStow;
        if (s_link.u32TrimPos > s_link.u32LockoutTrimPos) s_link.bInCmdLockout = s_link.bInPropLockout = FALSE;
      } else {
        s_link.bInCmdLockout = s_link.bInPropLockout = TRUE;
      }
      T_CORVIO_vApplyLockouts();
    }
  }
  // No keep-alive is awaited from the simulated motor, so the silence count is held at 0.
  s_link.u32TimeoutCounter = 0;
}

static void s_realMotorStep(void)
{
  // The count rises before the test, so starting from 0 the twentieth tick in a row without a
  // reset ends the link.
  if (++s_link.u32TimeoutCounter >= CORVIO_SILENT_TICKS) {
    T_CORVIO_vHandleUnitFound(FALSE);
    s_disconnect();
    return;
  }
  // The heading count advances only while compass data is present, because the second operand is
  // skipped otherwise. A lost compass leaves the motor itself found.
  if (s_link.bCorvioCompassData && ++s_link.u32HeadingTimeout >= CORVIO_HEADING_TICKS) s_compassGone();
}

// A motor that registered and then fell silent before it was found gives the link up after as many
// silent ticks as a found one, so that another may register.
static void s_registeringStep(void)
{
  if (++s_link.u32TimeoutCounter < CORVIO_SILENT_TICKS) return;
  // The motor was never published as found, so there is nothing for s_becomeLost to undo. Clearing
  // this flag is what lets s_fromStranger accept a registration from another address.
  s_link.bRegistering = FALSE;
  s_link.bStartUp = FALSE;
  log_me("[%d]%s: the motor's registration lapsed unanswered", __LINE__, "T_CORVIO_vMain");
  s_disconnect();
}

// The alias is asked only when eth0 itself gives no address. An address of 0 counts as none, so
// the service is not announced before the network is up.
static BOOLEAN s_localAddress(U32* pu32Address)
{
  return (GSOCKET_bGetLocalAddress(pu32Address, "eth0") || GSOCKET_bGetLocalAddress(pu32Address, "eth0:avahi")) &&
         *pu32Address != 0;
}

static void T_CORVIO_vSLPRegisterCallback(SLPHandle, SLPError errCode, void* pvCookie)
{
  *(SLPError*)pvCookie = errCode;
}

// The service under the address; TRUE when the registration call itself succeeded.
static BOOLEAN s_announce(U32 u32Address)
{
  char* url = (char*)H_MEMORY_pvMallocNoWait(256);
  if (!url) {
    log_me("%s: Out of Memory\r\n", "T_CORVIO_vRegisterCorvioService");
    return FALSE;
  }
  // The address is in network order, so its first byte in memory is the first part of the dotted
  // form. Reading it bytewise needs no swapping on any processor.
  const U8* o = (const U8*)&u32Address;
  snprintf(url, 256, "service:Corvio.%s://%u.%u.%u.%u:%d", "vornalith", o[0], o[1], o[2], o[3],
           (int)SERVICE_PORT_CORVIO_BASE);
  SLPHandle h = nullptr;
  BOOLEAN ok = FALSE;
  // The handle is opened as synchronous, so SLPReg makes its callback before it returns. That is
  // why the cookie may point to a local variable.
  if (SLPOpen("en", SLP_FALSE, &h) == SLP_OK) {
    char attributes[64];
    snprintf(attributes, sizeof attributes, "(SupportsVespril=true),(SupportedFeatures=%08x)",
             (unsigned)CORVIO_SUPPORTED_FEATURES);
    SLPError reported = SLP_OK;
    // The lifetime 0xFFFF is the largest that SLP's 16-bit field can carry.
    ok = SLPReg(h, url, 0xFFFF, "", attributes, SLP_TRUE, T_CORVIO_vSLPRegisterCallback, &reported) == SLP_OK;
    SLPClose(h);
  }
  H_MEMORY_vFree(url);
  return ok;
}

// A failure of the registration is retried every tick; it is logged once until it succeeds.
static void s_registrationFailed(const char* what)
{
  if (s_bRegistrationFailLogged) return;
  s_bRegistrationFailLogged = TRUE;
  log_me("[%d]%s: %s; retried every second", __LINE__, "T_CORVIO_vRegisterCorvioService", what);
}

// Runs on every tick and normally stops at the second test, when the bound address is still the
// current one. It therefore also follows an address that changes while the unit runs.
static void s_registerService(void)
{
  U32 address = 0;
  if (!s_localAddress(&address)) return;
  if (s_link.bServiceRegistered && address == s_link.u32RegisteredIP) return;
  // The port is released from the old address first. Clearing the flag here means that a failure
  // further down is tried again on the next tick, even though the address no longer changes.
  if (s_link.bServiceRegistered) {
    U_GMSG_bUnregisterMailbox(M_CORVIO);
    s_link.bServiceRegistered = FALSE;
  }
  // Announcing and binding must both succeed before the service counts as registered. If only the
  // binding fails, the next tick does both again.
  if (!s_announce(address)) return s_registrationFailed("the service was not announced");
  if (!U_GMSG_bRegisterMailbox(M_CORVIO, RES_GMSG_CORVIO, SEMA_GMSG_CORVIO, T_CORVIO_pMsgMap(),
                               SERVICE_PORT_CORVIO_BASE))
    return s_registrationFailed("the autopilot port is not bound");
  s_link.bServiceRegistered = TRUE;
  s_link.u32RegisteredIP = address;
  // Arms the log again, so a failure after this success is reported once more.
  s_bRegistrationFailLogged = FALSE;
  const U8* o = (const U8*)&address;
  log_me("[%d]%s: autopilot service at %u.%u.%u.%u:%d", __LINE__, "T_CORVIO_vRegisterCorvioService", o[0], o[1], o[2],
         o[3], (int)SERVICE_PORT_CORVIO_BASE);
}

// While a motor is found or registering, each tick counts towards its silence limit; otherwise
// only the recording and the service registration run. The service is looked after with a motor
// linked too, as the unit's address may change then.
void T_CORVIO_vTick(void)
{
  T_CORVIO_vRecordTick();
  if (s_link.bUnitFound) {
    if (s_link.bSimulatedCorvio)
      s_simulatedMotorStep();
    else
      s_realMotorStep();
  } else if (s_link.bRegistering) {
    s_registeringStep();
  }
  // Without the authentication key no network motor is linked: nothing is announced and the
  // autopilot port stays closed, so no host can pose as the motor and take the clear messages.
  if (!s_link.bSimulatedCorvio && U_KXCRYPT_bHaveAuthKey()) s_registerService();
}

// ---------------------------------------------------------------------------------------------
// Mail

// Only the registered motor speaks to the unit: a registration from elsewhere while a motor is
// found or registering, and every other message from any other host, is dropped.
static bool s_fromStranger(const GMSG_INFO* pInfo)
{
  const GMSG_ADDRESS from = T_CORVIO_sSenderOf(pInfo);
  const bool registration = pInfo->pMsgHeader->u32MsgId == GMSG_ID_CORVIO_REGISTER;
  const bool same = s_link.bHaveCorvioAddress && from.MsgAddressType == GMSG_ADDRESS_TYPE_SOCKET &&
                    from.uAddr.Socket.u32Address == s_link.sCorvioAddress.uAddr.Socket.u32Address;
  if (same || (registration && !s_link.bUnitFound && !s_link.bRegistering)) return false;
  // The count is tested before it rises, so the first dropped message is logged, then the 101st,
  // the 201st and so on. A chatty host cannot flood the log.
  if (s_link.u32DroppedStrangers++ % DROP_LOG_EVERY == 0) {
    const U8* o = (const U8*)&from.uAddr.Socket.u32Address;
    log_me("[%d]%s: message 0x%06X from %u.%u.%u.%u, not the registered motor: dropped (%u so far)", __LINE__,
           "T_CORVIO_vMain", (unsigned)pInfo->pMsgHeader->u32MsgId, o[0], o[1], o[2], o[3],
           (unsigned)s_link.u32DroppedStrangers);
  }
  return true;
}

BOOLEAN T_CORVIO_bTakesMessage(const GMSG_INFO* pInfo)
{
  // The header is checked here because s_fromStranger reads through it.
  if (U_WSTRING_bIsUnicodeLanguage() || !pInfo->pMsgHeader) return FALSE;
  return s_fromStranger(pInfo) ? FALSE : TRUE;
}

// A refused message is still handed to the message layer, to be skipped there, and is not simply
// left alone.
static void s_receive(MSG_GMSG_RECEIVE* pMail)
{
  if (!T_CORVIO_bTakesMessage(&pMail->MsgInfo))
    U_GMSG_bSkipReceive(pMail);
  else
    U_GMSG_bHandleReceive(pMail);
}

// No tick comes before this mail, so until then the service is not announced and no silence is
// counted.
static void s_runSystem(void)
{
  log_me("[%d]%s: run system: the 1-second tick starts", __LINE__, "T_CORVIO_vMain");
  s_pCorvioTimer = L_TIMER_Start(s_pCorvioTimer, TICK_MS, TICK_MS, SEMA_TIMER_CORVIO);
  if (!s_pCorvioTimer) log_me("[%d]%s: no timer free: the link runs without its tick", __LINE__, "T_CORVIO_vMain");
}

void T_CORVIO_vHandleMail(GENERIC_MESSAGE* pMail)
{
  // Cmd tells which structure the mail really is, so each cast below holds only within its own
  // case.
  switch (pMail->Cmd) {
    case CMD_ID_SHUTDOWN:
      // Disposed of here because the task ends on the next line and T_CORVIO_vMain would not get
      // to do it.
      H_MEMORY_vDumpMail(&pMail->msghdr);
      L_TASK_Terminate(0);
      break;
    case CMD_ID_NEW_DATA: {
      const MESSAGE_NEW_DATA* m = (const MESSAGE_NEW_DATA*)pMail;
      T_CORVIO_vHandleNewData(m->FourCharId, m->dbValue);
      break;
    }
    case CMD_ID_RESET_POS: T_CORVIO_vSetDefaults(TRUE); break;
    case CMD_ID_RUN_SYSTEM: s_runSystem(); break;
    case CMD_ID_GMSG_RECEIVE: s_receive((MSG_GMSG_RECEIVE*)pMail); break;
    case CMD_ID_CORVIO: T_CORVIO_vHandleCORVIOcmd(pMail); break;
    default: break;
  }
}

// The two keys are independent: holding both sends a steer and a trim repeat in the same pass.
static void s_continueKeys(void)
{
  U32 steer = 0;
  if (T_CORVIO_bSteerContinueHeld(&steer)) U_CORVIO_vSendSteerContinue(steer);
  if (T_CORVIO_bTrimContinueHeld()) U_CORVIO_vSendTrimContinue();
}

void T_CORVIO_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  T_CORVIO_vInit();
  // The closing 0 ends the list for L_SEMA_WaitMultiple.
  static const SEMA waits[] = {SEMA_TIMER_CORVIO, SEMA_TIMER_CORVIO_CONTINUE, SEMA_MBOX_CORVIO, 0};
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_TIMER_CORVIO) {
      T_CORVIO_vTick();
    } else if (s == SEMA_TIMER_CORVIO_CONTINUE) {
      s_continueKeys();
    } else {
      // One signal may stand for several mails, so the mailbox is emptied before the next wait.
      while (RTXCMSG* m = L_MBOX_Receive(M_CORVIO)) {
        GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)m;
        // Read before the mail is handled, because T_CORVIO_vHandleMail disposes of a shutdown
        // mail itself. Looking at Cmd afterwards would touch released memory, and dumping the mail
        // again would release it twice.
        const bool shutdown = g->Cmd == CMD_ID_SHUTDOWN;
        T_CORVIO_vHandleMail(g);
        if (!shutdown) H_MEMORY_vDumpMail(m);
      }
    }
  }
}
