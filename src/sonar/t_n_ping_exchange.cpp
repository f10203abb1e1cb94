// Sonar sharing: the exchange of shared settings between units. A change travels from a menu
// to the local key of the unit that pings the source, from a client to its server, and from a
// server to its other clients; the imaging frequency travels apart ('SSSF', 'YSSF').
#include <string.h>

#include "h_database.h"
#include "l_mutex.h"
#include "l_utils.h"
#include "model.h"
#include "t_messagebox.h"
#include "t_n_ping_int.h"
#include "t_n_ping_net_int.h"
#include "u_wstring.h"

// Carries changes of shared sonar settings between units and writes them to the local database.
// T_N_PING_bControlChangeSend walks the sources a key belongs to, applies the change where this
// unit pings or serves, and forwards it to clients and to a connected server.
// T_N_PING_bHandleControlChangeRecieve identifies the sender as server or client, and
// updateDatabaseItem then writes the paired key and enters the send path again. A table row pairs
// a control key with a saved key, and which of the two a change carries decides its direction.
// Sends to clients walk their lists under RES_SONAR_SHARE.
static const U32 ADVISE_PASS_ON = 0, ADVISE_APPLY_ONLY = 1;
static const U32 TRANSDUCER_DUAL_BEAM_ALT = 15;
static const U32 BEAM_ALT_SELECTION = 2;

struct WarningText {
  const char* text[NUMBER_OF_LANGUAGES];
  // Every language slot gets the same text, so indexing by the current language finds a string
  // whichever one is chosen.
  explicit WarningText(const char* first)
  {
    for (auto& t : text) t = first;
  }
};
static const WarningText s_chirpWarning(
    "Non-ORNAX networked units that are not CHIRP capable cannot receive 2D sonar and depth data from CHIRP units "
    "when CHIRP Mode is on.");
static const WarningText s_chirpImagingWarning(
    "Non-ORNAX networked units that are not CHIRP capable cannot receive Imaging sonar from CHIRP units when CHIRP "
    "Mode is on.");
const char* const* const CHIRP_On_Off_Warning = s_chirpWarning.text;
const char* const* const CHIRP_Imaging_On_Off_Warning = s_chirpImagingWarning.text;

static const char* s_current(const WarningText& t) { return t.text[nCurrentLanguage()]; }

// Boxes are removed by matching their text, so showing and clearing both take the string from
// s_current.
void T_N_PING_vClearMessage(void) { T_MESSAGEBOX_vRemoveAllMatching(s_current(s_chirpWarning)); }
void T_N_PING_vClearImagingMessage(void) { T_MESSAGEBOX_vRemoveAllMatching(s_current(s_chirpImagingWarning)); }

// Warns when CHIRP is being switched on for a source where it is still off. It has to run before
// the new value is applied, or the old state it compares with would be gone. The stored flags SCDW
// and SCIW keep each warning from coming back, and the two imaging sources share SCIW, so a
// warning for one also silences the other.
static void s_chirpWarningFor(FOURCHARID fcid, U32 value)
{
  if (value != 1) return;
  const ChirpInfo& c = s_ChirpSettings;
  BOOLEAN shown = FALSE;
  if (fcid == FCC("YCFE") && !c.bSourceChirpOn) {
    H_DATABASE_bFetchBoolean(FCC("SCDW"), &shown, nullptr, nullptr);
    if (shown) return;
    T_MESSAGEBOX_vSetupConfMessageWithTitle(s_current(s_chirpWarning), nullptr, T_N_PING_vClearMessage, FALSE, 0);
    H_DATABASE_bUpdateValueBoolean(FCC("SCDW"), TRUE, P_NORMAL);
    return;
  }
  const BOOLEAN imaging = (fcid == FCC("YCIE") && !c.ImagingDI.bSourceChirpOn) ||
                          (fcid == FCC("YCJE") && !c.ImagingSI.bSourceChirpOn);
  if (!imaging) return;
  H_DATABASE_bFetchBoolean(FCC("SCIW"), &shown, nullptr, nullptr);
  if (shown) return;
  T_MESSAGEBOX_vSetupConfMessageWithTitle(s_current(s_chirpImagingWarning), nullptr, T_N_PING_vClearImagingMessage,
                                          FALSE, 0);
  H_DATABASE_bUpdateValueBoolean(FCC("SCIW"), TRUE, P_NORMAL);
}

// The source whose stream follows a CHIRP key, or none.
static U32 s_chirpSource(FOURCHARID key)
{
  if (key == FCC("YCFE") || key == FCC("SCFE")) return SONAR_SOURCE_2D;
  if (key == FCC("YCIE") || key == FCC("SCIE")) return SONAR_SOURCE_DI;
  if (key == FCC("YCJE") || key == FCC("SCJE")) return SONAR_SOURCE_SI;
  // One past the last source stands for "none"; callers compare with it before using the result as
  // an index or a bit.
  return NUM_SONAR_SOURCES;
}

static void s_writeAndApply(FOURCHARID key, U32 value)
{
  // Cleared first so that the parts of the union outside the 32-bit word are not left undefined.
  DB_DATA_TYPE word = {};
  word.u32Val = value;  // the setting's word, of whatever form
  // The write excepts M_PING, so the ping side gets the value from the s_netApply call that
  // follows.
  H_DATABASE_bUpdateValueExcept(key, word, P_NORMAL, M_PING);
  s_netApply(key, value);
  // A CHIRP change of a source shown from a server moves to the stream of the new setting.
  const U32 s = s_chirpSource(key);
  if (s < NUM_SONAR_SOURCES && s_netBit(s_u32NetworkPingMask, s)) T_N_PING_vRejoinPingStream(s);
}

// The wire rules of an outgoing change, logged as the beam rule asks.
static U32 s_outgoing(FOURCHARID key, U32 value, const char* fn)
{
  const U32 yst1 = s_netFetchU32(FCC("YST1"), 0);
  if ((key == FCC("SSSV") || key == FCC("YSSV")) && value == 0) {
    log_me("[%d]%s: YSSV = %d for transducer %d", __LINE__, fn, (int)value, (int)yst1);
    // This branch just logs; the value that goes on the wire comes from
    // T_N_PING_SHARE_u32OutgoingValue.
    if (yst1 == TRANSDUCER_DUAL_BEAM_ALT) log_me("[%d]%s: change beam to %d", __LINE__, fn, (int)BEAM_ALT_SELECTION);
  }
  return T_N_PING_SHARE_u32OutgoingValue(key, value, yst1);
}

static void s_sendToClients(U32 s, FOURCHARID key, U32 value, const GMSG_ADDRESS* pOrigin)
{
  static const char fn[] = "T_N_PING_bControlChangeSend";
  for (sonarRegisteredClientNode* node = sonarSourcesArray[s]; node;) {
    sonarRegisteredClientNode* next = node->next;
    // The client that made the change is skipped, so it does not get its own change back. A null
    // origin means the change began on this unit, and the whole list is served.
    if (!pOrigin || node->u32ClientAddress != s_netIp(pOrigin)) {
      GMSG_ADDRESS a;
      GMSG_vMakeSocketAddress(&a, node->u32ClientAddress, SERVICE_PORT_QZ_SONAR_BASE);
      // Sent as apply-only, which makes the receiving unit stop after applying it instead of
      // passing it on again.
      s_netSendControl(&a, key, value, ADVISE_APPLY_ONLY, TRUE, fn);
    }
    node = next;
  }
}

static void s_sendToServer(U32 s, FOURCHARID fcid, U32 value)
{
  GMSG_ADDRESS server = s_netServer(s);
  log_me("[%d]: t_n_ping send data for index %d to 0x%X\n", __LINE__, (int)s, s_netIp(&server));
  // A zero address means no server is known for the source, and the change is not sent.
  if (s_netIp(&server) != 0) s_netSendControl(&server, fcid, value, ADVISE_PASS_ON, FALSE, "T_N_PING_bControlChangeSend");
}

// Step of one source; FALSE when the change stops here (a change only to apply).
static BOOLEAN s_passOnForSource(U32 s, const FCID_TRANSLATE_TYPE* row, FOURCHARID fcid, U32* pValue, U32 advise,
                                 const GMSG_ADDRESS* pOrigin)
{
  // A source outside the row's mask is passed over, and TRUE lets the caller's loop go on to the
  // next one.
  if (!s_netBit(row->u32SonarSources, s)) return TRUE;
  s_chirpWarningFor(fcid, *pValue);
  const BOOLEAN networkKey = row->fcidUIControl == fcid;
  // A control key is stored under its saved partner. For example, YCFE = 1 on a unit that pings
  // and serves 2-D writes SCFE and sends SCFE to the clients.
  const FOURCHARID local = networkKey ? row->fcidSavedSetting : fcid;
  // YUDP is stored whichever unit does the pinging; other keys need the local or client bit of the
  // source.
  if (s_netBit(s_u32LocalPingMask | s_u32ClientPingMask, s) || fcid == FCC("YUDP")) s_writeAndApply(local, *pValue);
  if (advise != ADVISE_PASS_ON) return FALSE;
  if (s_netBit(s_u32ClientPingMask, s)) {
    *pValue = s_outgoing(local, *pValue, "T_N_PING_bControlChangeSend");
    // The converted value also replaces the caller's, so the server step and later sources start
    // from it.
    s_sendToClients(s, local, *pValue, pOrigin);
  }
  return TRUE;
}

BOOLEAN T_N_PING_bControlChangeSend(FOURCHARID fcid, U32 value, U32 advise, const GMSG_ADDRESS* pOriginAddress)
{
  const FCID_TRANSLATE_TYPE* row = T_N_PING_SHARE_pFindKey(fcid);
  if (!row) return TRUE;
  // Held over the whole walk, so the client lists cannot be changed by another holder of the mutex
  // between two sends.
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  const BOOLEAN networkKey = row->fcidUIControl == fcid;
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s) {
    if (!s_passOnForSource(s, row, fcid, &value, advise, pOriginAddress)) break;
    // Only control keys travel up to a server; a change made under a saved key goes to clients
    // alone.
    if (networkKey && s_netBit(s_u32NetworkPingMask, s) &&
        U_PING_eGetNetworkClientState((U16)s) == NETWORK_CLIENT_STATE_CONNECTED) {
      value = s_outgoing(fcid, value, "T_N_PING_bControlChangeSend");
      s_sendToServer(s, fcid, value);
      // The server does not echo the change back: its stream moves, and so must this unit.
      if (s_chirpSource(fcid) == s) T_N_PING_vRejoinPingStream(s);
    }
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  return TRUE;
}

// ----- receiving -----

static BOOLEAN s_isClientOfServedSource(U32 ip)
{
  // Being in a list is not enough: the source's client bit must also be set.
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s)
    if (s_netBit(s_u32ClientPingMask, s) && s_netListHolds(sonarSourcesArray[s], ip)) return TRUE;
  return FALSE;
}

// Tells whether the sender is the server of a source the key belongs to. It also has a side
// effect: a source still registering is marked connected, since a message from its server shows
// that the link works. updateDatabaseItem depends on this, because it accepts server changes for
// connected sources only.
static BOOLEAN s_fromServer(const FCID_TRANSLATE_TYPE* row, U32 ip)
{
  static const char fn[] = "T_N_PING_bHandleControlChangeRecieve";
  if (!row || ip == 0) return FALSE;
  BOOLEAN server = FALSE;
  // The counter is signed because the loop ends by stepping below the lowest source.
  for (S32 s = SONAR_SOURCE_360; s >= SONAR_SOURCE_2D; --s) {
    GMSG_ADDRESS a = s_netServer((U32)s);
    if (!s_netBit(row->u32SonarSources, (U32)s) || s_netIp(&a) != ip) continue;
    server = TRUE;
    if (U_PING_eGetNetworkClientState((U16)s) != NETWORK_CLIENT_STATE_REGISTER) continue;
    log_me("[%d]%s: call T_N_PING_vSetConnected(%d)\n", __LINE__, fn, (int)s);
    T_N_PING_vSetConnected((NET_SOURCE_TYPE)s, FALSE);
    if (s != SONAR_SOURCE_SI) continue;
    const U32 yst3 = s_netFetchU32(FCC("YST3"), 0), yst2 = s_netFetchU32(FCC("YST2"), 0);
    log_me("[%d]%s: SI transducer %d, DI transducer %d", __LINE__, fn, (int)yst3, (int)yst2);
    const BOOLEAN sideScan = yst3 == 5 || yst3 == 9 || yst3 == 10 || yst3 == 25 || yst3 == 34;
    // The differing defaults, 1 and 0, keep two missing values from looking like the same server,
    // so DI is connected along with SI only on a real match.
    if (sideScan && s_netFetchU32(FCC("SNSI"), 1) == s_netFetchU32(FCC("SNDI"), 0))
      T_N_PING_vSetConnected(SONAR_SOURCE_DI, TRUE);
    if (yst3 == SHARE_TRANSDUCER_360 || yst3 == SHARE_TRANSDUCER_360_SI) {
      log_me("[%d]%s: current SI is 360\n", __LINE__, fn);
      F32 range = 0;
      // The side range is copied to its control key only if SASR could be read; otherwise YSSR
      // keeps its value.
      if (H_DATABASE_bFetchFloat(FCC("SASR"), &range, nullptr, nullptr))
        H_DATABASE_bUpdateValueFloat(FCC("YSSR"), range, P_NORMAL);
    }
  }
  return server;
}

static void s_imagingFrequency(const controlChangeType* c, U32 ip)
{
  static const char fn[] = "T_N_PING_bHandleControlChangeRecieve";
  if (c->fcid == FCC("SSSF")) {
    const GMSG_ADDRESS di = s_netServer(SONAR_SOURCE_DI), si = s_netServer(SONAR_SOURCE_SI);
    // The test for a non-zero address keeps an unset server address from matching an unset sender.
    // If one unit serves both sources, DI is taken.
    const BOOLEAN fromDI = ip != 0 && s_netIp(&di) == ip, fromSI = ip != 0 && s_netIp(&si) == ip;
    if (!fromDI && !fromSI) return;
    BOOLEAN local = FALSE;
    // When the matching local flag is set, the server's frequency is ignored and this unit keeps
    // its own.
    H_DATABASE_bFetchBoolean(fromDI ? FCC("SCIC") : FCC("SCJC"), &local, nullptr, nullptr);
    if (local) {
      log_me("[%d]%s: ignore SSSF", __LINE__, fn);
      return;
    }
    log_me(fromDI ? "[%d]%s: received SSSF from server, change YDIF" : "[%d]%s: received SSSF from server, change YSIF",
           __LINE__, fn);
    s_netWriteU32(fromDI ? FCC("YDIF") : FCC("YSIF"), c->value);
    return;
  }
  FOURCHARID key = 0;
  if (s_netListHolds(sonarSourcesArray[SONAR_SOURCE_DI], ip)) {
    log_me("[%d]%s: received YSSF from client, change SDIF", __LINE__, fn);
    key = FCC("SDIF");
  }
  // Tested after DI and not as an alternative, so a client in both lists changes SSIF and leaves
  // SDIF alone.
  if (s_netListHolds(sonarSourcesArray[SONAR_SOURCE_SI], ip)) {
    log_me("[%d]%s: received YSSF from client, change SSIF", __LINE__, fn);
    key = FCC("SSIF");
  }
  if (key) s_netWriteU32(key, c->value);
}

BOOLEAN T_N_PING_bHandleControlChangeRecieve(MBOX, GMSG_INFO* pMsgInfo, void*, void*)
{
  static const char fn[] = "T_N_PING_bHandleControlChangeRecieve";
  // Worked on as a copy, because the value is converted below before it is applied.
  controlChangeType c = *(const controlChangeType*)pMsgInfo->pStructMsg;
  const GMSG_ADDRESS* origin = s_netSender(pMsgInfo, fn);
  if (!origin) return TRUE;
  const U32 ip = s_netIp(origin);
  const FCID_TRANSLATE_TYPE* row = T_N_PING_SHARE_pFindKey(c.fcid);
  // Must come before updateDatabaseItem, since it may mark the source connected. Without that, the
  // first change from a newly joined server would be turned away.
  const BOOLEAN fromServer = s_fromServer(row, ip);
  const BOOLEAN sideRange = c.fcid == FCC("SSSR") || c.fcid == FCC("YSSR");
  if (!fromServer) {
    if (!s_isClientOfServedSource(ip)) return TRUE;  // neither our server nor our client
    if (sideRange) {
      s_bForLocalSITransducer = TRUE;
      log_me("[%d]: t_n_ping - sidescan range update for local transudcer, do not sync to MSS\n", __LINE__);
    }
  }
  // The imaging frequency leaves here because its target key depends on which source's server or
  // client sent it, not on the table's pairing.
  if (c.fcid == FCC("SSSF") || c.fcid == FCC("YSSF")) {
    s_imagingFrequency(&c, ip);
    return TRUE;
  }
  // With a local MSS transducer, a client may not move the side range; the same change from a
  // server still goes through.
  if (!fromServer && sideRange && s_u32LocalMSSTransducer != 0) {
    log_me("[%d]%s: ignore SSSR/YSSR update from client", __LINE__, fn);
    return TRUE;
  }
  c.value = T_N_PING_SHARE_u32IncomingValue(c.fcid, c.value);
  updateDatabaseItem(&c, origin);
  return TRUE;
}

static BOOLEAN s_acceptFromServer(const FCID_TRANSLATE_TYPE* row, U32 ip)
{
  if (!row || ip == 0) return FALSE;
  for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s) {
    const GMSG_ADDRESS a = s_netServer(s);
    // Stricter than s_fromServer: the address must match and the source must already be connected.
    if (s_netBit(row->u32SonarSources, s) && U_PING_eGetNetworkClientState((U16)s) == NETWORK_CLIENT_STATE_CONNECTED &&
        s_netIp(&a) == ip)
      return TRUE;
  }
  return FALSE;
}

void updateDatabaseItem(const controlChangeType* pChange, const GMSG_ADDRESS* pOriginAddress)
{
  const FCID_TRANSLATE_TYPE* row = T_N_PING_SHARE_pFindKey(pChange->fcid);
  const U32 ip = s_netIp(pOriginAddress);
  FOURCHARID partner = pChange->fcid;
  // The key is swapped for its partner: YCFE from a client becomes SCFE here, and SCFE from a
  // server becomes YCFE.
  if (row) partner = row->fcidUIControl == pChange->fcid ? row->fcidSavedSetting : row->fcidUIControl;
  BOOLEAN accepted = s_acceptFromServer(row, ip);
  // A client may change settings through control keys only, while a connected server may send
  // either key of a pair.
  if (!accepted && row && row->fcidUIControl == pChange->fcid && s_isClientOfServedSource(ip)) {
    accepted = TRUE;
    // This loop only logs the first source pinged locally; the decision is already made.
    for (U32 s = 0; s < NUM_SONAR_SOURCES; ++s)
      if (s_netBit(s_u32LocalPingMask, s)) {
        log_me("[%d]: t_n_ping - using sonar source %d locally\n", __LINE__, (int)s);
        break;
      }
  }
  if (!accepted) return;
  U32 value = pChange->value;
  // Domestic models store 11 when 10 arrives, under either key of the pair, and pass on the 11 as
  // well.
  if ((partner == FCC("YUDP") || partner == FCC("SUDP")) && value == 10 && MODEL_bDomesticModel()) value = 11;
  s_writeAndApply(partner, value);
  // The origin goes along so that its own change is not returned to it. The advice goes along too:
  // an apply-only change from a server ends at the first source of its row, before the step that
  // would send it back up.
  T_N_PING_bControlChangeSend(partner, value, pChange->advise, pOriginAddress);
}

// ----- imaging frequency -----

BOOLEAN T_N_PING_bUpdateDatabaseItem(U32 u32Value, U32 eSourceType)
{
  // Checked before the value is used as an index into the client lists.
  if (eSourceType >= NUM_SONAR_SOURCES) return FALSE;
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  for (sonarRegisteredClientNode* node = sonarSourcesArray[eSourceType]; node;) {
    sonarRegisteredClientNode* next = node->next;
    GMSG_ADDRESS a;
    GMSG_vMakeSocketAddress(&a, node->u32ClientAddress, SERVICE_PORT_QZ_SONAR_BASE);
    // Sent to every client of the source under SSSF, the key that receivers take as coming from a
    // server.
    if (s_netSendControl(&a, FCC("SSSF"), u32Value, ADVISE_APPLY_ONLY, TRUE, "T_N_PING_bControlChangeSend"))
      log_me("[%d]%s: sent %c%c%c%c to 0x%x", __LINE__, "T_N_PING_bUpdateDatabaseItem", 'S', 'S', 'S', 'F',
             node->u32ClientAddress);
    node = next;
  }
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  return TRUE;
}

BOOLEAN T_N_PING_bUpdateDatabaseDirect(U32 u32Value, U32 u32Address)
{
  L_MUTEX_LockWait(RES_SONAR_SHARE);
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Address, SERVICE_PORT_QZ_SONAR_BASE);
  // YSSF marks the value as coming from a client, so the receiving unit looks the sender up in its
  // client lists to choose the key to write.
  s_netSendControl(&a, FCC("YSSF"), u32Value, ADVISE_PASS_ON, FALSE, "T_N_PING_bUpdateDatabaseDirect");
  L_MUTEX_Unlock(RES_SONAR_SHARE);
  return TRUE;
}
