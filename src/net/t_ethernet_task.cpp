// The Ethernet task (see the header): start-up, the loop, its mail and the network defaults.
#include "t_ethernet_task.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "l_timer.h"
#include "l_utils.h"
#include "t_ethernet.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_int.h"
#include "t_ethernet_screen.h"
#include "t_ethernet_sources.h"
#include "t_startup.h"
#include "u_shutdown.h"
#include "u_wstring.h"

using namespace eth;

// Turns mail about changed settings, network events, keys and a factory reset into updates of this
// unit's source offers, its interface file and the published network state. T_ETHERNET_bStart
// publishes the mailbox, registers for the followed items and applies the defaults; after that
// T_ETHERNET_vMain waits on two semaphores and T_ETHERNET_vHandleSemaphore passes each mail to
// T_ETHERNET_vHandleMail, which picks the handler by command. The GPS, temperature and local sonar
// handlers do nothing until AddressSeen() is true, and the first ready address sets that flag and
// builds the network menus. The static variables hold the last state handled, so the handlers can
// tell a change from a repeat.
enum { ALARM_DHCP = 21, ALARM_IP_CONFLICT = 22, ALARM_MAC_CONFLICT = 23, ALARM_SETUP = 24, ALARM_CONNECTION = 25,
       ALARM_FATAL = 26 };

// Each text table has one entry per language, because s_alarm indexes it with nCurrentLanguage().
static const char* const kDhcpError[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("DHCP Error");
static const char* const kIpConflict[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("IP Address Conflict");
static const char* const kMacConflict[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("MAC Address Conflict");
static const char* const kSetupError[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("IP Setup Error");
static const char* const kConnectionFault[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Ethernet Connection Fault");
static const char* const kFatal[NUMBER_OF_LANGUAGES] = U_WSTRING_TEXT27("Fatal Ethernet Error");

// Items the task follows; the masks and the GPS choice also when written with the same value.
static const FOURCHARID kFollowed[] = {FCC("GPSE"), FCC("GPSI"), FCC("ITXD"), FCC("SSEN"), FCC("IFTS"), FCC("IFTA"),
                                       FCC("SLNG"), FCC("SSPM")};
static const FOURCHARID kFollowedUpdates[] = {FCC("ELPM"), FCC("ECPM"), FCC("ENPM"), FCC("UGPS")};

// Copies of the last 'IEIF' and 'IERD' written by s_interface and s_address, which skip the
// database when nothing changed. They must agree with the database, so the start resets them
// together with the items.
static BOOLEAN s_bInterfaceUp = FALSE, s_bAddressReady = FALSE;
static BOOLEAN s_bChirpOn = FALSE, s_bImagingDIChirpOn = FALSE, s_bImagingSIChirpOn = FALSE;
static U32 s_eCurrentView = 0;
static U32 s_u32LocalPingMask = 0, s_u32NetworkPingMask = 0, s_u32ClientPingMask = 0, s_u32Zorb360Mode = 0;
static U32 s_u32LocalMac = 0;
static std::string s_savedUnitName;
static TIMER_INFO* s_pTaskTimer = nullptr;
// Read once, in T_ETHERNET_bStart, so another value has to be set before the start.
static U32 s_u32TemperatureWaitSeconds = 60;

void T_ETHERNET_vSetTemperatureWaitForTest(U32 u32Seconds) { s_u32TemperatureWaitSeconds = u32Seconds; }

// The table's entries may be null, so callers test a function pointer before they call through it.
static const T_ETHERNET_CALLS& C(void) { return *T_ETHERNET_pCalls(); }

// Changes of the item then arrive as CMD_ID_NEW_DATA mail. A newly followed key also needs a case
// in s_newData, or its mail is ignored.
static void s_follow(FOURCHARID key, BOOLEAN bUpdates = FALSE)
{
  H_DATABASE_bRegisterForDataWithConditions(key, M_ETHERNET, TRUE, FALSE, bUpdates);
}

static bool s_validTrue(FOURCHARID key) { return Flag(key); }

// ---------------------------------------------------------------------------------------------
// The unit name

static void s_putNameItems(const char* name, U32 priority)
{
  // The name is cut at 12 bytes and packed four to a word, first character in the top byte, with
  // zeros after its end. "ABCDE" gives SUN0 = 0x41424344, SUN1 = 0x45000000 and SUN2 = 0.
  const size_t length = strnlen(name, 12);
  for (int i = 0; i < 3; ++i) {
    U32 v = 0;
    for (int b = 0; b < 4; ++b) {
      const size_t at = (size_t)(4 * i + b);
      // The cast to U8 keeps a character above 0x7F from being sign-extended over the bytes
      // already packed.
      if (at < length) v |= (U32)(U8)name[at] << (24 - 8 * b);
    }
    H_DATABASE_bUpdateValueU32(FOURCC('S', 'U', 'N', '0' + i), v, priority);
  }
}

// "%06d%02d%04d" of the date code, the unit's index and its number; a name the user gave stays.
static void s_defaultUnitName(void)
{
  char name[40];
  // The remainders hold the fields to 6, 2 and 4 digits, which fills the 12 bytes exactly: date
  // code 1240115, index 3 and number 42 give "240115030042".
  snprintf(name, sizeof name, "%06u%02u%04u", (unsigned)Get(FCC("SEDU"), 0) % 1000000u,
           (unsigned)Get(FCC("SEIU"), 0) % 100u, (unsigned)Get(FCC("SENU"), 0) % 10000u);
  if (Get(FCC("SSET"), 0) == 0) s_putNameItems(name, P_NORMAL);
  s_putNameItems(name, P_DEFAULT_SETTING);
}

// ---------------------------------------------------------------------------------------------
// Defaults

static void s_checkFirstAddress(void)
{
  // Acts once, until the flag is cleared again. Unlike s_addressReady it leaves the menus alone,
  // because T_ETHERNET_vSetDefaults sets them up right after it.
  if (AddressSeen()) return;
  if (!T_ETHERNET_bIsAddressReady()) return;  // it wrote 'IERD' FALSE
  SetAddressSeen(true);
  U32 state = 0;
  // 'SFEF' is written only if 'CCST' could be fetched; with no valid state it stays as it was.
  if (s_validTrue(FCC("SITP")) && H_DATABASE_bFetchValidU32(FCC("CCST"), &state) && state != STATE_INLINE_TEST)
    H_DATABASE_bUpdateValueBoolean(FCC("SFEF"), TRUE, P_NORMAL);
}

// Rebuilds the source lists from nothing: name and flags first, then empty tabs and lists, then
// the offers again. Without force the values go in at default-setting priority and the stored
// selections are kept for the restore.
void T_ETHERNET_vSetDefaults(BOOLEAN bForceFactoryDefaults)
{
  Lock hold;
  const U32 p = bForceFactoryDefaults ? P_NORMAL : P_DEFAULT_SETTING;
  if (MenuState() != 0) T_ETHERNET_vRemoveEthMenus();  // the screen or the name editor closes
  s_defaultUnitName();
  H_DATABASE_bUpdateValueBoolean(FCC("SFEF"), FALSE, p);
  // Read back instead of taken as FALSE: what the database holds after the write decides whether
  // an address counts as seen.
  SetAddressSeen(s_validTrue(FCC("SFEF")));
  Put(FCC("ITMC"), 0);
  H_DATABASE_bUpdateValueBoolean(FCC("SEND"), TRUE, p);
  T_ETHERNET_vSetTempTabs(0);
  T_ETHERNET_vResetTabs();
  T_ETHERNET_vEmptyLists();
  // Has to come before T_ETHERNET_vSetupNetworkMenus, which restores stored choices and would
  // otherwise bring back the selections from before the reset. A tab without a capability item has
  // 0 in caps and is passed over.
  if (bForceFactoryDefaults)
    for (U32 tab = 0; tab < NETSRC_LIST_TABS; ++tab) {
      Put(Spec(tab).fcid, NETSRC_UNSET);
      Put(Spec(tab).info, NETSRC_UNSET);
      if (Spec(tab).caps) Put(Spec(tab).caps, 0);
    }
  // Comes before the menu set-up because that waits for an address to have been seen; an address
  // that is already up is noticed here without a new event.
  s_checkFirstAddress();
  T_ETHERNET_vSetupNetworkMenus();
  if (C().pfnRestoreGatewayGPS) C().pfnRestoreGatewayGPS();
  if (bForceFactoryDefaults) H_DATABASE_bUpdateValueBoolean(FCC("SGPD"), FALSE, P_NORMAL);
}

// ---------------------------------------------------------------------------------------------
// Settings changes

static void s_dotted(FOURCHARID key, char* out, size_t size) { T_STARTUP_EDIT_vFormatAddressLinux(out, (U32)size, Get(key, 0)); }

// Both a changed MAC address and a saved address set-up end here. 'SIPD' and the MAC address are
// read at the call, so the settings of that moment are written.
static void s_saveInterfaces(const char* ip, const char* mask, const char* gateway)
{
  char mac[32] = {};
  T_STARTUP_EDIT_vFormatMACAddress(mac, sizeof mac);
  T_ETHERNET_vHandleSaveNetworkInterfaceConfig(s_validTrue(FCC("SIPD")), ip, mask, gateway, mac);
}

static void s_macChanged(U32 value)
{
  char ip[20], mask[20], gateway[20];
  s_dotted(FCC("SIPA"), ip, sizeof ip);
  s_dotted(FCC("SIPM"), mask, sizeof mask);
  s_dotted(FCC("SIPG"), gateway, sizeof gateway);
  s_saveInterfaces(ip, mask, gateway);
  s_u32LocalMac = value;
}

static void s_gpsChanged(void)
{
  if (!AddressSeen()) return;
  T_ETHERNET_vSetupLocalGPSSources();
  // The default is chosen after the offers are renewed, and only when nothing is selected, so a
  // choice already made stays.
  if (Get(FCC("SNGP"), NETSRC_UNSET) == NETSRC_UNSET) T_ETHERNET_vSetDefaultGPS();
}

static void s_tempChanged(void)
{
  if (!AddressSeen()) return;
  T_ETHERNET_vSetupLocalTempSources();
  // The count is read after the local offers are set up, as they can change it. With two tabs,
  // slots 0 and 1 are tabs 4 and 5, and only those without a selection get a default.
  for (U32 slot = 0; slot < T_ETHERNET_u32TempTabs(); ++slot)
    if (Get(Spec(NETSRC_FIRST_TEMP_TAB + slot).fcid, NETSRC_UNSET) == NETSRC_UNSET)
      T_ETHERNET_vSetDefaultTemp((U8)(NETSRC_FIRST_TEMP_TAB + slot));
}

static void s_sweepModeChanged(U32 value)
{
  s_u32Zorb360Mode = value;
  if (value == 1) {
    T_ETHERNET_vModifyLocalSISource();
    return;
  }
  // Any mode other than 1 withdraws this unit's entries from both lists; the lock is held over the
  // two deletions so that they count as one step.
  Lock hold;
  for (U32 tab : {(U32)NETSRC_SONAR_360, (U32)NETSRC_SONAR_SI})
    T_ETHERNET_vDeleteNetSource(LocalId(), 38, Spec(tab).type);
}

static void s_newData(const MESSAGE_NEW_DATA* m)
{
  // The GPS and temperature handlers are not given this value; they work from the database, so
  // several queued changes end in the same state.
  const U32 v = m->dbValue.u32Val;
  switch (m->FourCharId) {
    case FCC("GPSE"): case FCC("GPSI"): case FCC("UGPS"): s_gpsChanged(); break;
    case FCC("ITXD"): case FCC("SSEN"):
      if (AddressSeen()) T_ETHERNET_vSetupLocalSonarSources();
      break;
    case FCC("IFTA"): case FCC("IFTS"): s_tempChanged(); break;
    case FCC("YCFE"): s_bChirpOn = v != 0; T_ETHERNET_vUpdateDisplayStrings(); break;
    case FCC("YCIE"): s_bImagingDIChirpOn = v != 0; T_ETHERNET_vUpdateDisplayStrings(); break;
    case FCC("YCJE"): s_bImagingSIChirpOn = v != 0; T_ETHERNET_vUpdateDisplayStrings(); break;
    case FCC("SLNG"): T_ETHERNET_vUpdateDisplayStrings(); break;
    case FCC("CVEW"): s_eCurrentView = Get(FCC("CVEW"), 0); break;
    case FCC("SMAC"): s_macChanged(v); break;
    case FCC("SSPM"): s_sweepModeChanged(v); break;
    // This item is followed for updates too, so the SI offer is also worked out again when the
    // same mask is written.
    case FCC("ELPM"): s_u32LocalPingMask = v; T_ETHERNET_vModifyLocalSISource(); break;
    case FCC("ENPM"): s_u32NetworkPingMask = v; break;
    case FCC("ECPM"): s_u32ClientPingMask = v; break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Network events

static void s_interface(BOOLEAN up)
{
  if (s_bInterfaceUp == up) return;
  s_bInterfaceUp = up;
  H_DATABASE_bUpdateValueBoolean(FCC("IEIF"), up, P_NORMAL);
}

static void s_address(BOOLEAN ready)
{
  if (s_bAddressReady == ready) return;
  s_bAddressReady = ready;
  H_DATABASE_bUpdateValueBoolean(FCC("IERD"), ready, P_NORMAL);
}

// With no alarm function installed the alarm is dropped. The ALARM_ number is passed as the
// priority.
static void s_alarm(U32 priority, const char* const* text)
{
  if (C().pfnRaiseAlarm) C().pfnRaiseAlarm(priority, text[nCurrentLanguage()]);
}

static void s_addressReady(void)
{
  s_address(TRUE);
  // Later ready events only update 'IERD'. The rest runs again only if T_ETHERNET_vSetDefaults has
  // cleared the flag and found no address ready.
  if (AddressSeen()) return;
  SetAddressSeen(true);
  U32 state = 0;
  if (s_validTrue(FCC("SITP")) && H_DATABASE_bFetchValidU32(FCC("CCST"), &state) && state != STATE_INLINE_TEST)
    H_DATABASE_bUpdateValueBoolean(FCC("SFEF"), TRUE, P_NORMAL);
  T_ETHERNET_vSetupNetworkMenus();
}

static void s_event(U32 event)
{
  switch (event) {
    case ETHERNET_EVENT_DHCP_UP: s_interface(TRUE); break;
    case ETHERNET_EVENT_DHCP_DOWN: {
      // With static addressing an interface that was up is written FALSE and then TRUE;
      // s_interface(TRUE) alone would be skipped as no change.
      s_interface(FALSE);
      if (Holds(FCC("SIPD"), 0)) s_interface(TRUE);  // static addressing: the interface is up again
      break;
    }
    case ETHERNET_EVENT_ADDRESS_READY: s_addressReady(); break;
    // Only 'IERD' falls. AddressSeen() stays true, so the source handlers go on working while the
    // address is away.
    case ETHERNET_EVENT_ADDRESS_DOWN: case ETHERNET_EVENT_NETLINK_DOWN: s_address(FALSE); break;
    case ETHERNET_EVENT_DHCP_ERROR: s_interface(FALSE); s_alarm(ALARM_DHCP, kDhcpError); break;
    case ETHERNET_EVENT_IP_CONFLICT: s_interface(FALSE); s_alarm(ALARM_IP_CONFLICT, kIpConflict); break;
    case ETHERNET_EVENT_MAC_CONFLICT: s_interface(FALSE); s_alarm(ALARM_MAC_CONFLICT, kMacConflict); break;
    case ETHERNET_EVENT_SETUP_ERROR: s_interface(FALSE); s_alarm(ALARM_SETUP, kSetupError); break;
    // Unlike the other faults, this one raises its alarm without marking the interface down.
    case ETHERNET_EVENT_CONNECTION_FAULT: s_alarm(ALARM_CONNECTION, kConnectionFault); break;
    case ETHERNET_EVENT_FATAL_ERROR: s_interface(FALSE); s_alarm(ALARM_FATAL, kFatal); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Mail

static void s_saveIpSetup(const MSG_SAVE_IP_SETUP* m)
{
  // The extra zeroed byte ends a text that fills its whole field.
  char ip[T_ETHERNET_ADDRESS_TEXT_BYTES + 1] = {}, mask[T_ETHERNET_ADDRESS_TEXT_BYTES + 1] = {},
       gateway[T_ETHERNET_ADDRESS_TEXT_BYTES + 1] = {};
  memcpy(ip, m->sIPAddress, T_ETHERNET_ADDRESS_TEXT_BYTES);  // the texts may fill their fields
  memcpy(mask, m->sSubnetMask, T_ETHERNET_ADDRESS_TEXT_BYTES);
  memcpy(gateway, m->sDefaultGateway, T_ETHERNET_ADDRESS_TEXT_BYTES);
  s_saveInterfaces(ip, mask, gateway);
}

static void s_stopTimers(void)
{
  if (s_pTaskTimer) {
    L_TIMER_Stop(s_pTaskTimer);
    L_TIMER_Release(s_pTaskTimer);
    // Cleared so that a second shutdown mail does not release the timer twice, and a new start
    // allocates one.
    s_pTaskTimer = nullptr;
  }
  T_ETHERNET_bCheckDetectTimeouts();  // stops the detect timer once nothing is pending
}

void T_ETHERNET_vHandleMail(GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_NEW_DATA: s_newData((const MESSAGE_NEW_DATA*)pMail); break;
    case CMD_ID_ETHERNET_EVENT: s_event(((const MSG_ETHERNET_EVENT*)pMail)->eEvent); break;
    case CMD_ID_SAVE_IP_SETUP: s_saveIpSetup((const MSG_SAVE_IP_SETUP*)pMail); break;
    case CMD_ID_RESET_POS:
      Put(FCC("SNID"), 0);
      Put(FCC("SSFB"), 31);
      // The forced defaults also empty and refill the source lists, so this mail does far more
      // than write settings.
      T_ETHERNET_vSetDefaults(TRUE);
      break;
    case CMD_ID_SHUTDOWN: s_stopTimers(); break;
    case CMD_ID_KEY_CHANGE: T_ETHERNET_vHandleKey((const MSG_KEY_CHANGE*)pMail); break;
    default: break;  // other mail is freed unread
  }
}

void T_ETHERNET_vHandleSemaphore(SEMA sema)
{
  if (sema == SEMA_XDUCER_DETECT_FIRSTBOOT) {
    T_ETHERNET_bCheckDetectTimeouts();
    return;
  }
  // Drains the mailbox, since one signal may stand for several mails. Each mail is freed after its
  // handler returns, so a handler must copy whatever it wants to keep.
  while (RTXCMSG* m = L_MBOX_Receive(M_ETHERNET)) {
    T_ETHERNET_vHandleMail((GENERIC_MESSAGE*)m);
    H_MEMORY_vDumpMail(m);
  }
}

// ---------------------------------------------------------------------------------------------
// Start-up

static bool s_iceFishing(void) { return Get(FCC("SITP"), 0) != 0 && s_validTrue(FCC("SICE")); }

static void s_publishMailbox(void)
{
  // The arrival semaphore is bound before the mailbox is published; mail that came before the
  // binding raised no signal, so one is raised here.
  L_MBOX_DefineSema(M_ETHERNET, SEMA_MBOX_ETHERNET);
  L_SEMA_Signal(SEMA_MBOX_ETHERNET);
  // TRUE from this call is the failure case: 'TETH' already has an owner, and the unit is reset.
  if (H_DATABASE_bUpdateEverythingU32(FCC("TETH"), M_ETHERNET, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE)) {
    ERROR_error("./Working/SOURCE/t_ethernet", 870, "Somebody else registered the Ethernet Task Maibox");
    U_RESET_vReset(FALSE, FALSE);
  }
}

static void s_localSonarAtStart(void)
{
  U32 mask = 0;
  if (s_validTrue(FCC("SSEN")) && T_STARTUP_bIsSonarTransducerDetected() && C().pfnSwitchToLocalSonar) {
    U32 sweep = 0;
    // Only the validity of 'SSMS' counts here, not its value: without it the 360 sonar is not
    // tried.
    const bool has360 = H_DATABASE_bFetchValidU32(FCC("SSMS"), &sweep);
    for (U32 kind = NETSRC_SONAR_2D; kind <= NETSRC_SONAR_360; ++kind)
      if ((kind != NETSRC_SONAR_360 || has360) && C().pfnSwitchToLocalSonar((U16)kind)) mask |= KindBit(kind);
  }
  s_u32LocalPingMask = mask;
  Lock hold;
  // Ends at SI, so a 360 sonar that was switched enters the mask but is not reported as connected.
  // Using the tab number as the kind works because the first tabs and kinds share their numbers.
  for (U32 tab = NETSRC_SONAR_2D; tab <= NETSRC_SONAR_SI; ++tab)
    if (mask & KindBit(tab)) T_ETHERNET_vNetsourceConnected(Spec(tab).fcid, NETSRC_UNSET);
}

BOOLEAN T_ETHERNET_bStart(void)
{
  // Tested before anything is published or registered, so in this mode no mail is ever asked for.
  if (s_iceFishing()) {
    HP_System("/sbin/ifdown eth0");  // Ethernet is off in ice-fishing mode
    return FALSE;
  }
  s_publishMailbox();
  if (!s_pTaskTimer) s_pTaskTimer = L_TIMER_Allocate();
  for (FOURCHARID key : {FCC("IELK"), FCC("IEIF"), FCC("IERD"), FCC("SSET")})
    H_DATABASE_bUpdateValueBoolean(key, FALSE, P_DEFAULT_SETTING);
  s_bInterfaceUp = s_bAddressReady = FALSE;
  // Followed before the identity is formed, so that a change of 'SMAC' from here on reaches
  // s_macChanged.
  s_follow(FCC("SMAC"));
  s_u32LocalMac = T_ETHERNET_u32FormUnitIdentity();
  H_DATABASE_bUpdateValueU32(FCC("SIPD"), 1, P_DEFAULT_SETTING);
  for (FOURCHARID key : {FCC("SIPA"), FCC("SIPM"), FCC("SIPG")}) H_DATABASE_bUpdateValueU32(key, 0, P_DEFAULT_SETTING);
  s_bChirpOn = s_validTrue(FCC("SCFE"));
  s_bImagingDIChirpOn = s_validTrue(FCC("SCIE"));
  s_bImagingSIChirpOn = s_validTrue(FCC("SCJE"));
  for (FOURCHARID key : {FCC("YCFE"), FCC("YCIE"), FCC("YCJE")}) s_follow(key);
  for (FOURCHARID key : {FCC("MST1"), FCC("MST2"), FCC("MST3"), FCC("MST4")}) Put(key, 0);
  // Blocks the start for at most the set number of seconds; mail that comes meanwhile stays in the
  // mailbox until the loop runs.
  if (L_SEMA_WaitSeconds(SEMA_TEMP_INIT, s_u32TemperatureWaitSeconds) != 0)
    log_me("[%d]%s: the temperature task did not start; going on without it", __LINE__, __func__);
  for (FOURCHARID key : kFollowed) s_follow(key);
  for (FOURCHARID key : kFollowedUpdates) s_follow(key, TRUE);
  // Read after the registration: a change between the two steps comes as mail and is not lost.
  s_u32LocalPingMask = Get(FCC("ELPM"), 0);
  s_u32NetworkPingMask = Get(FCC("ENPM"), 0);
  s_u32Zorb360Mode = Get(FCC("SSPM"), 0);
  T_ETHERNET_vSetDefaults(FALSE);
  s_savedUnitName = UnitName();
  T_ETHERNET_vLoadSavedUnitName();
  // Must follow T_ETHERNET_vSetDefaults, which empties the lists that the connection reports act
  // on.
  s_localSonarAtStart();
  s_follow(FCC("CVEW"));
  s_eCurrentView = Get(FCC("CVEW"), 0);
  return TRUE;
}

void T_ETHERNET_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  if (!T_ETHERNET_bStart()) return;  // the task ends; nothing of the network is shown
  // The zero ends the list.
  static const SEMA waitList[] = {SEMA_MBOX_ETHERNET, SEMA_XDUCER_DETECT_FIRSTBOOT, 0};
  for (;;) T_ETHERNET_vHandleSemaphore(L_SEMA_WaitMultiple(waitList));
}
