// The discovery client's remote source connections (see the header).
#include "t_slp_client_connect.h"

#include <stdio.h>
#include <string.h>

#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "l_utils.h"
#include "service.h"
#include "t_ethernet_sources.h"
#include "t_startup.h"
#include "t_ethernet_screen.h"
#include "t_startup_edit.h"
#include "t_sudp_in.h"
#include "u_service_directory.h"

namespace {

// One row for each selectable source, with its setting key, consumer mailbox, announced service,
// client state and two dialog numbers. T_SLP_CLIENT_bManageNetworkConnection compares each row
// with its stored setting and mails the consumer to register or withdraw, and the consumer's
// answers move the row's state on. Row order matters: SERVICE_SEL_ values index the table, the
// first three rows pair with kOlderService, and the dialog numbers run 1 to 9 and 10 to 18 so that
// a row can be worked out from either. The four temperature rows differ in their user data
// pattern, 0x40 apart, which is the channel times 64.
selectorServiceMapType s_map[SERVICE_SEL_COUNT] = {
    {FCC("SN2D"), M_PING, "(service=sonarChirpStream)", 0, 0, 0, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 1, 10},
    {FCC("SNDI"), M_PING, "(service=sonarDIChirpStream)", 0, 0, 0, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 2, 11},
    {FCC("SNSI"), M_PING, "(service=sonarSIChirpStream)", 0, 0, 0, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 3, 12},
    {FCC("S360"), M_PING, "(service=sonar360Stream)", 0, 0, 0, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 4, 13},
    {FCC("SNGP"), M_NMEA, "(service=gpsStream)", 0, 0, 0, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 5, 14},
    {FCC("SNT1"), M_WTEMP, "(service=temperatureStream)", 0, 0, 0, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 6, 15},
    {FCC("SNT2"), M_WTEMP, "(service=temperatureStream)", 0, 0, 0x40, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 7, 16},
    {FCC("SNT3"), M_WTEMP, "(service=temperatureStream)", 0, 0, 0x80, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 8, 17},
    {FCC("SNT4"), M_WTEMP, "(service=temperatureStream)", 0, 0, 0xC0, CLIENT_STATE_UNSELECTED, FALSE, 0, 0, 9, 18},
};

// The older service of each sonar kind, still offered by some units.
const char* const kOlderService[3] = {"(service=sonar2DStream)", "(service=sonarDIStream)", "(service=sonarSIStream)"};

// Stands for no unit, both as a stored selection and as an unknown id. Its low three bytes are
// 0xFFFFFF, so it must be tested on the full value before any masking.
const U32 NONE = 0xFFFFFFFFu;
U32 s_u32StartMs = 0;
BOOLEAN s_bStartSet = FALSE, s_bPeersChecked = FALSE;

U32 Now(void) { return T_SLP_CLIENT_u32NowMs(); }

// While set, these replace the real dialog calls instead of running beside them.
void (*s_pfnShowForTest)(U32, U32) = nullptr;
void (*s_pfnDismissForTest)(U32) = nullptr;

void ShowDialog(U32 dialog, U32 mac)
{
  log_me("[%d]%s: dialog %u for unit %08X\n", __LINE__, "T_SLP_CLIENT_vShowDialog", (unsigned)dialog, mac);
  if (s_pfnShowForTest)
    s_pfnShowForTest(dialog, mac);
  else
    T_ETHERNET_vShowDialog((DIALOG_TYPE_ENUM)dialog, mac);
}

void DismissDialog(U32 dialog)
{
  if (s_pfnDismissForTest)
    s_pfnDismissForTest(dialog);
  else
    T_ETHERNET_vDismissDialogByMessage((DIALOG_TYPE_ENUM)dialog);
}

// Writes the result only when the database holds a valid value, so a default the caller put there
// survives a failed read.
bool Item(U32 key, U32* pValue)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  if (!H_DATABASE_bFetchU32(key, &v, &valid, nullptr) || !valid) return false;
  *pValue = v;
  return true;
}

// The low three bytes of the unit's own id, the part that is compared with a selection; the top
// byte of a selection carries instance bits. Gives 0 when the id can't be read.
U32 OwnId(void)
{
  U32 v = 0;
  return Item(FCC("SMAC"), &v) ? (v & 0xFFFFFF) : 0;
}

bool IsSonar(U32 index) { return index <= SERVICE_SEL_SONAR_360; }

// The global directory's lists holding every attribute given (the caller frees the result).
ServiceDirectoryType* Find(const char* a, const char* b, const char* c)
{
  // A directory obtained here has to be released again, and only after the search has run over it.
  // The hits are a separate result with its own free call.
  ServiceDirectoryType* global = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (!global) return nullptr;
  ServiceDirectoryType* hits = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(global, a, b, c, nullptr);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(global);
  return hits;
}

std::string MacAttr(U32 mac)
{
  char t[40];
  T_SLP_CLIENT_vMacText(mac, t, sizeof t);
  return std::string("(macaddress=") + t + ")";
}

// Copies the parsed value and gives the parser's buffer back. The output stays untouched when the
// attribute is missing, which lets callers preset a fallback.
bool Attr(const char* list, const char* name, std::string* out)
{
  char* v = nullptr;
  if (!SERVICE_bParseAttribute(list, name, &v) || !v) return false;
  *out = v;
  SERVICE_bFreeAttribute(v);
  return true;
}

// "a.b.c.d" with a in the least significant byte; 0 when it does not parse.
U32 Dotted(const std::string& text)
{
  unsigned a, b, c, d;
  char tail;
  if (sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 || c > 255 || d > 255)
    return 0;
  return a | b << 8 | c << 16 | d << 24;
}

// Takes over the message: once sent it is the receiver's, and when the send fails it is freed
// here. Callers must not touch it afterwards.
void Mail(MBOX to, GENERIC_MESSAGE* m)
{
  if (L_MBOX_Send(to, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

// The consumer's register mail; the mail's user data is the key for the sonar entries and the
// selection's top byte for the others.
void SendRegisterForDataMessage(U32 index, BOOLEAN bRegister, U32 ip, U32 port, U32 userData, U32 userDataLocal)
{
  auto* m = (NETWORK_REGISTER_4DATA_MESSAGE*)H_MEMORY_pvMallocNoWait(sizeof(NETWORK_REGISTER_4DATA_MESSAGE));
  // Without memory the request is dropped silently. A registration is tried again once the wait in
  // T_SLP_CLIENT_bManageNetworkConnection has run out, because Search moves the state on
  // regardless.
  if (!m) return;
  memset(m, 0, sizeof *m);
  m->header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
  m->bRegister = bRegister;
  m->ip = ip;
  m->port = port;
  m->userData = IsSonar(index) ? s_map[index].u32Fcid : userData;
  m->userDataLocal = userDataLocal;
  log_me("[%d]%s: %s entry %u at %08X:%u\n", __LINE__, "sendRegisterForDataMessage", bRegister ? "register" : "unregister",
         (unsigned)index, ip, (unsigned)port);
  Mail((MBOX)s_map[index].u32Mailbox, &m->header);
}

// Withdraws from the server the entry works on: by its own service and, for the sonar kinds
// other than 360, by the older one.
void UnregisterOldServer(U32 index, U32 newUserData, bool olderToo)
{
  // Works from the server and user data still stored in the entry, so it must run before the
  // caller overwrites them with the new selection.
  selectorServiceMapType& e = s_map[index];
  const char* service = e.serviceString;
  U32 ip = 0, port = 0;
  bool found = T_SLP_CLIENT_bGetServerFromMAC(service, e.u32ServerMac & 0xFFFFFF, &ip, &port) != FALSE;
  // The index limit also keeps the access to the three-element kOlderService in range.
  if (!found && olderToo && index < 3) {
    service = kOlderService[index];
    found = T_SLP_CLIENT_bGetServerFromMAC(service, e.u32ServerMac & 0xFFFFFF, &ip, &port) != FALSE;
  }
  if (!found) {
    if (e.u32ServerMac != NONE) T_SLP_CLIENT_vRegisterForMulticast(e.u32Fcid, e.serviceString, e.u32ServerMac, FALSE);
    return;
  }
  // The withdrawal names the user data the registration was made with; the new selection's value
  // travels along as the local user data.
  if (ip != 0 && port != 0) SendRegisterForDataMessage(index, FALSE, ip, port, e.u32UserData, newUserData);
  T_SLP_CLIENT_vRegisterForMulticast(e.u32Fcid, service, e.u32ServerMac, FALSE);
}

// Gives the instance to look for. For GPS any nonzero user data means the auxiliary one. For
// temperature only bit 0 decides, since the upper bits hold the channel: 0x41 is channel 1 on
// "aux", 0x40 is channel 1 on "base". Sonar entries use "base".
const char* InstanceWord(U32 index, U32 userData)
{
  if (index == SERVICE_SEL_GPS) return userData ? "(instance=aux)" : "(instance=base)";
  if (index > SERVICE_SEL_GPS) return (userData & 1) ? "(instance=aux)" : "(instance=base)";
  return "(instance=base)";
}

// Steps 4 and 5 of an evaluation: search the chosen unit's service (and the older one) and
// ask the consumer to register.
BOOLEAN Search(U32 index, U32 selection, U32 userData)
{
  selectorServiceMapType& e = s_map[index];
  const U32 mac = selection & 0xFFFFFF;
  const std::string macAttr = MacAttr(mac);
  auto attempt = [&](const char* service, const char* instance) -> bool {
    // T_SLP_CLIENT_bGetServerFromMAC matches service and MAC only, so this search is what turns
    // down a unit that doesn't announce the wanted instance.
    ServiceDirectoryType* hits = Find(service, macAttr.c_str(), instance);
    const bool one = hits && U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits) > 0;
    U_SERVICE_DIRECTORY_vFree(hits);
    U32 ip = 0, port = 0;
    if (!one || !T_SLP_CLIENT_bGetServerFromMAC(service, mac, &ip, &port)) return false;
    // With the network down no mail goes out, but the entry still enters a register state, so the
    // next try comes after the normal wait and not on the next pass.
    if (T_SLP_CLIENT_bNetworkIsUp()) SendRegisterForDataMessage(index, TRUE, ip, port, userData, 0);
    e.u32ServerMac = selection;
    e.u32UserData = userData;
    // The register state remembers where the attempt started, because that decides where the entry
    // falls back to when no answer comes: from REMOTE_REGISTER to disconnected, from
    // REMOTE_TIMEOUT_REGISTER to timeout.
    e.eClientState = e.eClientState == CLIENT_STATE_REMOTE_DISCONNECTED ? CLIENT_STATE_REMOTE_REGISTER
                                                                        : CLIENT_STATE_REMOTE_TIMEOUT_REGISTER;
    e.u32RegistrationTime = Now();
    // The stream request is withdrawn before it is made again. For GPS and temperature entries
    // both calls return without doing anything.
    T_SLP_CLIENT_vRegisterForMulticast(e.u32Fcid, service, selection, FALSE);
    T_SLP_CLIENT_vRegisterForMulticast(e.u32Fcid, service, selection, TRUE);
    return true;
  };
  const BOOLEAN result = attempt(e.serviceString, InstanceWord(index, userData)) ? TRUE : FALSE;
  if (index < 3) attempt(kOlderService[index], "(instance=base)");
  return result;
}

}  // namespace

// Builds the full MAC text used to match "macaddress" attributes. Only the low three bytes of the
// id are used, so instance bits in the top byte do no harm: 0x010A1B2C ends in "0a:1b:2c".
void T_SLP_CLIENT_vMacText(U32 u32Mac, char* pcBuffer, U32 u32Size)
{
  // The maker's prefix is this unit's own (every unit has the same), in lower case.
  char own[32] = {};
  T_STARTUP_EDIT_vFormatMACAddress(own, sizeof own);
  // Keeps three octets with their colons, nine characters, so the unit's own three octets can be
  // appended directly.
  own[9] = 0;
  for (char* p = own; *p; ++p)
    if (*p >= 'A' && *p <= 'F') *p = (char)(*p - 'A' + 'a');
  snprintf(pcBuffer, u32Size, "%s%02x:%02x:%02x", own, (unsigned)(u32Mac >> 16) & 0xFF, (unsigned)(u32Mac >> 8) & 0xFF,
           (unsigned)u32Mac & 0xFF);
}

// Sets every entry from its stored setting without contacting anyone. An entry left in
// REMOTE_DISCONNECTED is searched for on the next T_SLP_CLIENT_vHandleConnections pass.
void T_SLP_CLIENT_vReinitializeSelectorServiceMap(void)
{
  U32 own = 0;
  const bool ownValid = Item(FCC("SMAC"), &own);
  for (selectorServiceMapType& e : s_map) {
    e.u32ConnectionLostTime = 0;
    e.u32UserData = e.u32UserDataPattern;
    e.bLocalSourceIsAvailable = FALSE;
    U32 v = 0;
    if (!Item(e.u32Fcid, &v)) {
      e.u32ServerMac = NONE;
      e.eClientState = CLIENT_STATE_UNSELECTED;
      continue;
    }
    e.u32ServerMac = v;
    // Without a valid own id, local and remote can't be told apart, so the entry starts as
    // unselected.
    if (v == NONE || !ownValid)
      e.eClientState = CLIENT_STATE_UNSELECTED;
    else if ((v & 0xFFFFFF) == (own & 0xFFFFFF))
      e.eClientState = CLIENT_STATE_LOCAL;
    else
      e.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
  }
}

// TRUE needs at least one match, and every match must carry both an address and a port. With
// several matches the outputs hold the values of the last one. With none they are left alone, and
// after a FALSE they may hold zeros. Either pointer may be null when only the presence of the
// server matters.
BOOLEAN T_SLP_CLIENT_bGetServerFromMAC(const char* pcServiceString, U32 u32Mac, U32* pIp, U32* pPort)
{
  ServiceDirectoryType* hits = Find(pcServiceString, MacAttr(u32Mac & 0xFFFFFF).c_str(), nullptr);
  const U32 n = U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits);
  BOOLEAN all = n > 0 ? TRUE : FALSE;
  for (U32 i = 0; i < n; ++i) {
    const char* list = U_SERVICE_DIRECTORY_u32GetItem(hits, i);
    std::string address = "0.0.0.0", port = "0";
    if (!Attr(list, "address", &address)) all = FALSE;
    if (!Attr(list, "port", &port)) all = FALSE;
    if (pIp) *pIp = Dotted(address);
    if (pPort) *pPort = (U32)strtoul(port.c_str(), nullptr, 10);
  }
  U_SERVICE_DIRECTORY_vFree(hits);
  return all;
}

// Looks the unit up by the address it announces and uses the first match. Gives NONE when nothing
// matches or its MAC does not parse.
U32 T_SLP_CLIENT_u32GetMACFromAddress(U32 u32IpAddress)
{
  char t[40];
  snprintf(t, sizeof t, "(address=%u.%u.%u.%u)", (unsigned)(u32IpAddress & 0xFF), (unsigned)((u32IpAddress >> 8) & 0xFF),
           (unsigned)((u32IpAddress >> 16) & 0xFF), (unsigned)(u32IpAddress >> 24));
  ServiceDirectoryType* hits = Find(t, nullptr, nullptr);
  U32 id = NONE;
  if (U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits) > 0 &&
      T_SLP_CLIENT_bUnitId(U_SERVICE_DIRECTORY_u32GetItem(hits, 0), 0, &id))
    id &= 0xFFFFFF;
  else
    id = NONE;
  U_SERVICE_DIRECTORY_vFree(hits);
  return id;
}

// Starts or stops the multicast stream of a sonar entry. The group comes from the server's
// attribute list, so the server must still be in the directory for a withdrawal too; with no
// usable group nothing is requested.
void T_SLP_CLIENT_vRegisterForMulticast(U32 u32Fcid, const char* pcServiceString, U32 u32Mac, BOOLEAN bRegister)
{
  U32 sourceType = 0;
  switch (u32Fcid) {
    case FCC("SN2D"): sourceType = 1; break;
    case FCC("SNDI"): sourceType = 2; break;
    case FCC("SNSI"): sourceType = 3; break;
    case FCC("S360"): sourceType = 4; break;
    default: return;
  }
  ServiceDirectoryType* hits = Find(pcServiceString, MacAttr(u32Mac & 0xFFFFFF).c_str(), nullptr);
  std::string group;
  const bool have = U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits) > 0 &&
                    Attr(U_SERVICE_DIRECTORY_u32GetItem(hits, 0), "multicastaddress", &group);
  U_SERVICE_DIRECTORY_vFree(hits);
  const U32 g = have ? Dotted(group) : 0;
  if (g == 0) return;
  const U32 octet2 = (g >> 8) & 0xFF, base = SERVICE_PORT_QZ_MULTICAST_BASE;
  U32 port = base + 3;
  if (sourceType == 1) port = octet2 == 5 ? base + 4 : base;
  if (sourceType == 2) {
    U32 yst2 = 0;
    Item(FCC("YST2"), &yst2);
    port = octet2 == 6 ? base + 5 : (yst2 == 26 || yst2 == 31 || yst2 == 36 || yst2 == 37) ? base + 7 : base + 2;
  }
  if (sourceType == 3) port = octet2 == 7 ? base + 6 : base + 2;
  T_SUDP_IN_vRequestStream(bRegister, group.c_str(), port, M_NETPING, sourceType);
}

// Runs one step of an entry's state machine and is meant to be called repeatedly. FALSE means the
// setting could not be read or the search for the entry's own service found no server; TRUE also
// covers waiting for an answer.
BOOLEAN T_SLP_CLIENT_bManageNetworkConnection(U32 u32MapIndex)
{
  if (u32MapIndex >= SERVICE_SEL_COUNT) return FALSE;
  selectorServiceMapType& e = s_map[u32MapIndex];
  const U32 own = OwnId();
  U32 selection = 0;
  if (!Item(e.u32Fcid, &selection)) return FALSE;
  const U32 userData = selection >> 24;
  // Nothing to do while the selection is unchanged and the state is a settled one. The register,
  // disconnected and timeout states must go on, since their progress depends on time and on the
  // directory.
  if (selection == e.u32ServerMac && userData == e.u32UserData &&
      (e.eClientState == CLIENT_STATE_UNSELECTED || e.eClientState == CLIENT_STATE_LOCAL ||
       e.eClientState == CLIENT_STATE_REMOTE_CONNECTED))
    return TRUE;
  if (selection != NONE && (selection & 0xFFFFFF) != own) {
    switch (e.eClientState) {
      case CLIENT_STATE_UNSELECTED:
      case CLIENT_STATE_LOCAL:
        e.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
        e.u32ConnectionLostTime = Now();
        break;
      case CLIENT_STATE_REMOTE_CONNECTED:
        // The stored setting no longer matches the connected server, so the old one is told before
        // the new one is searched for.
        UnregisterOldServer(u32MapIndex, userData, false);
        e.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
        e.u32ConnectionLostTime = Now();
        break;
      case CLIENT_STATE_REMOTE_REGISTER:
      case CLIENT_STATE_REMOTE_TIMEOUT_REGISTER:
        // While an answer is pending the entry is left alone, even if the selection has changed.
        // If the old server then connects, the next pass sees the mismatch and withdraws from it.
        // The unsigned difference stays right when the millisecond clock wraps.
        if (Now() - e.u32RegistrationTime <= SLP_CLIENT_REGISTER_WAIT_MS) return TRUE;
        e.eClientState = e.eClientState == CLIENT_STATE_REMOTE_REGISTER ? CLIENT_STATE_REMOTE_DISCONNECTED
                                                                         : CLIENT_STATE_REMOTE_TIMEOUT;
        break;
      case CLIENT_STATE_REMOTE_TIMEOUT:
        // Both outcomes go on to a search in this same pass. The change only decides which
        // register state the new attempt gets.
        if (Now() - e.u32ConnectionLostTime > SLP_CLIENT_TIMEOUT_FALLBACK_MS)
          e.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
        break;
      default: break;
    }
    if (e.eClientState != CLIENT_STATE_REMOTE_DISCONNECTED && e.eClientState != CLIENT_STATE_REMOTE_TIMEOUT) return TRUE;
    return Search(u32MapIndex, selection, userData);
  }
  // Reached when the selection is this unit or none. The withdrawal must come before the next two
  // lines, which overwrite the server and user data it reads.
  UnregisterOldServer(u32MapIndex, userData, true);
  e.u32UserData = userData;
  e.u32ServerMac = selection;
  e.eClientState = selection == NONE ? CLIENT_STATE_UNSELECTED : CLIENT_STATE_LOCAL;
  return TRUE;
}

// Gives each entry one step; a failed search of one entry doesn't hold up the others.
void T_SLP_CLIENT_vHandleConnections(void)
{
  for (U32 i = 0; i < SERVICE_SEL_COUNT; ++i) T_SLP_CLIENT_bManageNetworkConnection(i);
}

void T_SLP_CLIENT_vServerConnectionSuccessUI(U32 u32ServiceSel)
{
  if (u32ServiceSel < SERVICE_SEL_COUNT) DismissDialog(s_map[u32ServiceSel].eDialogEnumLost);
}

void T_SLP_CLIENT_vHandleServerConnect(const NETWORK_SERVER_CONNECT_MESSAGE* pMsg)
{
  const U32 index = pMsg->eService;
  if (index >= SERVICE_SEL_COUNT) return;
  selectorServiceMapType& e = s_map[index];
  // Only an entry waiting for an answer becomes connected. A late answer in another state leaves
  // the state as it is and just closes the dialog below.
  if (e.eClientState == CLIENT_STATE_REMOTE_REGISTER || e.eClientState == CLIENT_STATE_REMOTE_TIMEOUT_REGISTER) {
    e.eClientState = CLIENT_STATE_REMOTE_CONNECTED;
    T_ETHERNET_vNetsourceConnected(e.u32Fcid, e.u32ServerMac);
    if (IsSonar(index)) {
      T_SLP_CLIENT_vRegisterForMulticast(e.u32Fcid, e.serviceString, e.u32ServerMac, FALSE);
      T_SLP_CLIENT_vRegisterForMulticast(e.u32Fcid, e.serviceString, e.u32ServerMac, TRUE);
    }
  }
  T_SLP_CLIENT_vServerConnectionSuccessUI(index);
}

void T_SLP_CLIENT_vServerConnectionLostUI(U32 u32SourceEnum, const GMSG_ADDRESS* pFaultServerAddress,
                                          CONNECTION_LOST_REASON eConnectionLostReason)
{
  if (u32SourceEnum == 0 || u32SourceEnum >= SLP_CLIENT_DIALOGS) return;
  // Both dialog numbers of an entry lead back to it: 2 and 11 both give index 1, the SNDI row.
  // Zero was refused above because the subtraction would wrap.
  const U32 index = (u32SourceEnum - 1) % SERVICE_SEL_COUNT;
  selectorServiceMapType& e = s_map[index];
  // The peer check passes no address, and its reason does not use the server id except in the log
  // line.
  const U32 server = pFaultServerAddress ? T_SLP_CLIENT_u32GetMACFromAddress(pFaultServerAddress->uAddr.Socket.u32Address) : 0;
  log_me("[%d]%s: dialog %u server %08X reason %u state %u\n", __LINE__, "T_SLP_CLIENT_vServerConnectionLostUI",
         (unsigned)u32SourceEnum, server, (unsigned)eConnectionLostReason, (unsigned)e.eClientState);
  switch (eConnectionLostReason) {
    case CONNECTION_LOST_NOT_FOUND:
      // The 360 unit's own SI offer is not warned of (no unit known is no such unit).
      if (e.u32ServerMac == NONE || e.u32ServerMac != T_SLP_CLIENT_u32GetSweepingMac())
        ShowDialog(u32SourceEnum, NONE);
      e.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
      break;
    // A refused registration raises no dialog. The entry goes to timeout and is searched for again
    // on the next pass.
    case CONNECTION_LOST_REG_FAILED:
      if (e.eClientState == CLIENT_STATE_REMOTE_REGISTER || e.eClientState == CLIENT_STATE_REMOTE_TIMEOUT_REGISTER)
        e.eClientState = CLIENT_STATE_REMOTE_TIMEOUT;
      break;
    case CONNECTION_LOST_TIMEOUT:
      // Reported only for a working connection; a timeout during registration is covered by the
      // wait in T_SLP_CLIENT_bManageNetworkConnection.
      if (e.eClientState != CLIENT_STATE_REMOTE_CONNECTED) break;
      ShowDialog(u32SourceEnum, server);
      e.eClientState = CLIENT_STATE_REMOTE_DISCONNECTED;
      break;
    case CONNECTION_LOST_DISCONNECT: {
      // Depends on the order of the state values: the states below REMOTE_REGISTER have no
      // registration to lose.
      if (e.eClientState < CLIENT_STATE_REMOTE_REGISTER) break;
      // A connected GPS entry with a local source at hand keeps its state and shows no warning.
      if (index == SERVICE_SEL_GPS && e.eClientState == CLIENT_STATE_REMOTE_CONNECTED && e.bLocalSourceIsAvailable) break;
      e.eClientState = CLIENT_STATE_REMOTE_TIMEOUT;
      // Starts the period after which the entry falls back from timeout to disconnected.
      e.u32ConnectionLostTime = Now();
      ShowDialog(u32SourceEnum, server);
      selectorServiceMapType& di = s_map[SERVICE_SEL_SONAR_DI];
      // When the lost unit also serves the DI entry, that entry is marked lost at once with its
      // own dialog, without waiting for a separate report. The comparison includes the instance
      // byte.
      if (index != SERVICE_SEL_SONAR_DI && e.u32ServerMac == di.u32ServerMac) {
        di.eClientState = CLIENT_STATE_REMOTE_TIMEOUT;
        di.u32ConnectionLostTime = Now();
        ShowDialog(SLP_CLIENT_DIALOG_LOST_DI, server);
      }
      break;
    }
    default: break;
  }
}

// Sets the start of the waiting period and arms the peer check again, so it can run once more.
void T_SLP_CLIENT_vSetStartTime(U32 u32NowMs)
{
  s_u32StartMs = u32NowMs;
  s_bStartSet = TRUE;
  s_bPeersChecked = FALSE;
}

// Runs its check once per start time. If none was set, the first call becomes the start.
void T_SLP_CLIENT_vCheckForPeersAndWarn(void)
{
  if (!s_bStartSet) T_SLP_CLIENT_vSetStartTime(Now());
  // Before this period is over, a unit that has not been discovered yet would be reported as
  // missing.
  if (s_bPeersChecked || Now() - s_u32StartMs < SLP_CLIENT_PEER_CHECK_MS) return;
  s_bPeersChecked = TRUE;
  const U32 own = OwnId();
  for (U32 i = 0; i < SERVICE_SEL_COUNT; ++i) {
    const selectorServiceMapType& e = s_map[i];
    U32 v = 0;
    if (!Item(e.u32Fcid, &v) || v == NONE) continue;
    const U32 id = v & 0xFFFFFF;
    if (id == own && T_STARTUP_bIsSonarTransducerDetected()) continue;
    // Only the presence of the server counts here, so no address or port is asked for.
    if (T_SLP_CLIENT_bGetServerFromMAC(e.serviceString, id, nullptr, nullptr)) continue;
    if (i == SERVICE_SEL_SONAR_DI) {
      U32 si = 0;
      // A DI selection raises no warning when SNSI holds exactly the same value and that unit's SI
      // service is listed.
      if (Item(FCC("SNSI"), &si) && si == v &&
          T_SLP_CLIENT_bGetServerFromMAC(s_map[SERVICE_SEL_SONAR_SI].serviceString, id, nullptr, nullptr))
        continue;
    }
    if (i == SERVICE_SEL_GPS) {
      U32 gpp = 0;
      if (Item(FCC("SGPP"), &gpp) && gpp == 10) continue;
    }
    T_SLP_CLIENT_vServerConnectionLostUI(e.eDialogEnumNotFound, nullptr, CONNECTION_LOST_NOT_FOUND);
  }
}

// A local source counts as connected. An unknown key gives FALSE, as do entries still registering
// or timed out.
BOOLEAN T_SLP_CLIENT_bIsConnected(U32 u32Fcid)
{
  for (const selectorServiceMapType& e : s_map)
    if (e.u32Fcid == u32Fcid)
      return (e.eClientState == CLIENT_STATE_LOCAL || e.eClientState == CLIENT_STATE_REMOTE_CONNECTED) ? TRUE : FALSE;
  return FALSE;
}

// The flag is read when a server disconnects, where it matters for the GPS entry only.
// T_SLP_CLIENT_vReinitializeSelectorServiceMap clears it, so it has to be set again after that.
void T_SLP_CLIENT_vSetLocalSourceAvailable(U32 u32MapIndex, BOOLEAN bAvailable)
{
  if (u32MapIndex < SERVICE_SEL_COUNT) s_map[u32MapIndex].bLocalSourceIsAvailable = bAvailable;
}

// Points into the live table, so the contents change as connections do. Null for an index out of
// range.
const selectorServiceMapType* T_SLP_CLIENT_pSelectorEntry(U32 u32MapIndex)
{
  return u32MapIndex < SERVICE_SEL_COUNT ? &s_map[u32MapIndex] : nullptr;
}

// Passes a consumer's answer to its handler; other commands are ignored. The casts rely on the
// header being the first member of each message. The mail is only read here, so freeing it stays
// with the caller.
void T_SLP_CLIENT_vHandleConnectionMail(const GENERIC_MESSAGE* pMail)
{
  switch (pMail->Cmd) {
    case CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE:
      T_SLP_CLIENT_vHandleServerConnect((const NETWORK_SERVER_CONNECT_MESSAGE*)pMail);
      break;
    case CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE: {
      const auto* m = (const NETWORK_SERVER_CONNECTION_LOST_MESSAGE*)pMail;
      T_SLP_CLIENT_vServerConnectionLostUI(m->u32SourceEnum, &m->sServerAddress, m->eConnectionLostReason);
      break;
    }
    case CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE:
      T_SLP_CLIENT_vServerConnectionSuccessUI(((const NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE*)pMail)->eServiceSel);
      break;
    default: break;
  }
}

// Passing null for either function brings back the real dialog call.
void T_SLP_CLIENT_vSetDialogCallsForTest(void (*pfnShow)(U32 u32Dialog, U32 u32Mac), void (*pfnDismiss)(U32 u32Dialog))
{
  s_pfnShowForTest = pfnShow;
  s_pfnDismissForTest = pfnDismiss;
}
