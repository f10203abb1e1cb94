// The discovery client's readers of other units' attribute lists: the network-source offers
// made from appeared and vanished lists, and the client monitor.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_timer.h"
#include "service.h"
#include "slp_int.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_sources.h"
#include "t_slp_client.h"
#include "t_slp_client_connect.h"
#include "u_gmsg.h"

namespace {

// One attribute list read once for the several values an offer takes from it; each value as
// the service layer's attribute parser gives it (the first attribute of that tag, its values
// unescaped and joined by commas; none from a list that cannot be read).
class ListValues {
 public:
  // A null list or one the parser refuses leaves m_ok false, and every lookup on the object then
  // reports the attribute as absent, so callers need no check of their own.
  explicit ListValues(const char* list) : m_ok(list && slp::ReadAttributes(list, &m_attributes)) {}

  // Writes *out only on success, so a caller's preset text survives a miss. Values "a" and "b"
  // come out as "a,b". A value that cannot be unescaped makes the whole attribute count as
  // missing; a later attribute of the same tag is not tried.
  bool Attr(const char* name, std::string* out) const
  {
    if (!m_ok) return false;
    for (const slp::Attribute& a : m_attributes) {
      if (!slp::EqualNoCase(a.tag, name)) continue;
      std::string value, plain;
      for (size_t i = 0; i < a.values.size(); ++i) {
        if (!slp::Unescape(a.values[i], &plain)) return false;
        if (i) value += ',';
        value += plain;
      }
      *out = value;
      return true;
    }
    return false;
  }

  // A numeric attribute; the fallback when absent or not a number.
  U32 Num(const char* name, U32 fallback = 0) const
  {
    std::string v;
    if (!Attr(name, &v) || v.empty()) return fallback;
    char* end = nullptr;
    // The number must use up the whole text: "12" gives 12, while "12x" or a two-valued "1,2"
    // gives the fallback.
    const unsigned long n = strtoul(v.c_str(), &end, 10);
    return (end && *end == 0) ? (U32)n : fallback;
  }

 private:
  // Must stay declared before m_ok: members are initialised in declaration order, and m_ok's
  // initialiser fills this vector.
  std::vector<slp::Attribute> m_attributes;
  bool m_ok;
};

// The attribute's value as text; false when the list lacks it.
bool Attr(const char* list, const char* name, std::string* out) { return ListValues(list).Attr(name, out); }

// A numeric attribute; the fallback when absent or not a number.
U32 Num(const char* list, const char* name, U32 fallback = 0) { return ListValues(list).Num(name, fallback); }

// A dotted address with its first octet in the least significant byte.
bool Dotted(const std::string& text, U32* pAddress)
{
  unsigned a, b, c, d;
  char tail;
  if (sscanf(text.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 || c > 255 || d > 255)
    return false;
  *pAddress = a | b << 8 | c << 16 | d << 24;
  return true;
}

// The mask of beams this unit can use. Without the hook it is 0, which makes SonarBeams 0 for
// every list, and UpdateGeneric then adds no sonar offer at all.
U32 SupportedBeams(void)
{
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  return c->pfnSupportedBeams ? c->pfnSupportedBeams() : 0;
}

// Unit ids built with instance 0 fit in 24 bits, so the initial value cannot be mistaken for one
// of them.
U32 s_u32SweepingMac = 0xFFFFFFFFu;

// Column readers of the kinds.
typedef U32 (*ColumnReader)(const ListValues& list);
U32 SonarTransducer(const ListValues& list)
{
  const U32 t = list.Num("transducer");
  // Transducer 10 becomes 26 when the list and this unit share at least one of the beam bits
  // 0x2000 and 0x4000. With list beams 0x2000 and supported beams 0x2000 the result is 26; with
  // supported beams 0 it stays 10.
  if (t == 10 && (list.Num("transducer-beams") & 0x6000u & SupportedBeams())) return 26;
  return t;
}
U32 SonarBeams(const ListValues& list) { return list.Num("transducer-beams") & SupportedBeams(); }
U32 GPSType(const ListValues& list) { return list.Num("type"); }
U32 GPSFix(const ListValues& list) { return list.Num("fix"); }
U32 TempSource(const ListValues& list) { return list.Num("source"); }
U32 Zero(const ListValues&) { return 0; }

// The unit id: the MAC's last three bytes, the instance in the top byte.
BOOLEAN s_unitId(const ListValues& list, U32 u32InstanceBits, U32* pu32Id)
{
  *pu32Id = u32InstanceBits << 24;
  // MAC 00:11:22:AB:CD:EF with instance 1 gives 0x01ABCDEF. If the MAC is missing or malformed the
  // result is FALSE and the id holds the instance bits alone.
  std::string mac;
  if (!list.Attr("macaddress", &mac)) return FALSE;
  unsigned b[6];
  char tail;
  if (sscanf(mac.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &tail) != 6)
    return FALSE;
  *pu32Id |= (b[3] << 16 | b[4] << 8 | b[5]) & 0xFFFFFFu;
  return TRUE;
}

bool In(U32 v, std::initializer_list<U32> set)
{
  for (U32 s : set)
    if (s == v) return true;
  return false;
}

// Turns each list of one service and instance into a source offer, or withdraws it. Adding and
// deleting build the id and col3 in the same way, since these and the source type are what a
// delete names; a change to either must hold for both directions.
void UpdateGeneric(U32 sourceType, const ServiceDirectoryType* dir, BOOLEAN bAdd, const char* service,
                   const char* instance, U32 instanceBits, ColumnReader col3, ColumnReader col4)
{
  ServiceDirectoryType* hits = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(dir, service, instance, nullptr);
  if (!hits) return;
  // Relies on the numbering of the source types: the sonar kinds lie at or below NETSRC_SONAR_360,
  // the GPS and temperature kinds above it.
  const bool sonar = sourceType <= NETSRC_SONAR_360;
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits); ++i) {
    const ListValues list(U_SERVICE_DIRECTORY_u32GetItem(hits, i));
    U32 id = 0;
    const bool known = s_unitId(list, instanceBits, &id);
    std::string name = "Unknown", modelText, value;
    // The name is taken only from a list with a readable MAC; otherwise it stays "Unknown". The
    // cut leaves room for the terminator in a field of NETSRC_NAME_BYTES.
    if (known && list.Attr("unitname", &value)) name = value.substr(0, NETSRC_NAME_BYTES - 1);
    const bool hasModelText = list.Attr("modelstring", &modelText);
    if (hasModelText) modelText = modelText.substr(0, NETSRC_TEXT_BYTES - 1);
    U32 model = list.Num("unitmodel");
    // Model 70 is a placeholder here: the number used is the one in "m2", or 0 if the list has
    // none.
    if (model == 70) model = list.Num("m2");
    const U32 c3 = col3(list), c4 = col4(list);
    if (!bAdd) {
      // Runs before any of the filters below, so a withdrawal does not depend on beams or model.
      // An SI list may also have produced a DI offer, hence the second delete for SI.
      T_ETHERNET_vDeleteNetSource(id, c3, sourceType);
      if (sourceType == NETSRC_SONAR_SI && !In(c3, {26, 31, 36, 37})) T_ETHERNET_vDeleteNetSource(id, c3, NETSRC_SONAR_DI);
      continue;
    }
    // The offer points into name and modelText, which live only until the end of this pass of the
    // loop.
    NETSRC_OFFER o = {name.c_str(), model, c3, c4, id, sourceType, FALSE, FALSE, hasModelText ? modelText.c_str() : nullptr};
    // Must come before the beam test: for these kinds c4 is the GPS fix or a plain 0, and a 0
    // there must not suppress the offer.
    if (!sonar) {
      T_ETHERNET_vAddNetSource(&o);
      continue;
    }
    // The list has no beam in common with this unit, so there is nothing it could show.
    if (c4 == 0) continue;
    if (model == 24) {
      s_u32SweepingMac = id;
      H_DATABASE_bUpdateValueU32(FCC("IMSS"), 1, P_NORMAL);  // a 360 sweeping-sonar unit is on the network
    }
    if (sourceType == NETSRC_SONAR_360 && c3 == 38) s_u32SweepingMac = id;
    if (sourceType == NETSRC_SONAR_SI && c3 == 16) {
      // The 360 transducer serving the side-looking view: the 360 views go off, and the SI offer
      // stands only while this unit's 360 client is connected.
      const T_ETHERNET_CALLS* calls = T_ETHERNET_pCalls();
      if (calls->pfnEnableSonar360Displays) calls->pfnEnableSonar360Displays(FALSE);
      if (calls->pfnNetworkClientConnected && calls->pfnNetworkClientConnected(NETSRC_SONAR_360))
        T_ETHERNET_vAddNetSource(&o);
      continue;
    }
    // Type 2 is never offered, but a sweeping unit's id has already been recorded above by this
    // point.
    if (c3 == 2) continue;
    std::string svc;
    list.Attr("service", &svc);
    const char* chirp = sourceType == NETSRC_SONAR_2D ? "sonarChirpStream"
                        : sourceType == NETSRC_SONAR_DI ? "sonarDIChirpStream"
                        : sourceType == NETSRC_SONAR_SI ? "sonarSIChirpStream"
                                                        : nullptr;
    // TRUE only when the list's own service is the chirp form of this kind. The 360 kind has no
    // chirp form, and a list without a service attribute leaves svc empty; both give FALSE.
    o.bExtra = chirp && svc == chirp;
    if (sourceType == NETSRC_SONAR_SI) {
      // One SI list can yield up to two offers: type 10 gives SI and DI, type 26 gives SI only,
      // type 38 gives neither. The SI offer must be added first, because the same structure is
      // then changed to DI.
      if (!In(c3, {16, 38, 39})) T_ETHERNET_vAddNetSource(&o);
      if (!In(c3, {15, 16, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37, 38, 39})) {
        o.eType = NETSRC_SONAR_DI;
        T_ETHERNET_vAddNetSource(&o);
      }
    } else {
      T_ETHERNET_vAddNetSource(&o);
    }
  }
  U_SERVICE_DIRECTORY_vFree(hits);
}

}  // namespace

U32 T_SLP_CLIENT_u32GetSweepingMac(void) { return s_u32SweepingMac; }

// A null or unreadable list gives FALSE, with *pu32Id still set to the instance bits.
BOOLEAN T_SLP_CLIENT_bUnitId(const char* pcList, U32 u32InstanceBits, U32* pu32Id)
{
  return s_unitId(ListValues(pcList), u32InstanceBits, pu32Id);
}

void T_SLP_CLIENT_vUpdateMenus(const ServiceDirectoryType* pDirectory, BOOLEAN bAddItems)
{
  if (!pDirectory) return;
  const char* base = "(instance=base)";
  UpdateGeneric(NETSRC_SONAR_2D, pDirectory, bAddItems, "(service=sonarChirpStream)", base, 0, SonarTransducer, SonarBeams);
  UpdateGeneric(NETSRC_SONAR_2D, pDirectory, bAddItems, "(service=sonar2DStream)", base, 0, SonarTransducer, SonarBeams);
  UpdateGeneric(NETSRC_SONAR_DI, pDirectory, bAddItems, "(service=sonarDIChirpStream)", base, 0, SonarTransducer, SonarBeams);
  UpdateGeneric(NETSRC_SONAR_DI, pDirectory, bAddItems, "(service=sonarDIStream)", base, 0, SonarTransducer, SonarBeams);
  UpdateGeneric(NETSRC_SONAR_SI, pDirectory, bAddItems, "(service=sonarSIChirpStream)", base, 0, SonarTransducer, SonarBeams);
  UpdateGeneric(NETSRC_SONAR_SI, pDirectory, bAddItems, "(service=sonarSIStream)", base, 0, SonarTransducer, SonarBeams);
  UpdateGeneric(NETSRC_SONAR_360, pDirectory, bAddItems, "(service=sonar360Stream)", base, 0, SonarTransducer, SonarBeams);
  UpdateGeneric(NETSRC_GPS, pDirectory, bAddItems, "(service=gpsStream)", base, 0, GPSType, GPSFix);
  // Instance 1 goes into the id's top byte, so a unit's auxiliary source is kept apart from its
  // base source: 0x01ABCDEF against 0x00ABCDEF.
  UpdateGeneric(NETSRC_GPS, pDirectory, bAddItems, "(service=gpsStream)", "(instance=aux)", 1, GPSType, GPSFix);
  UpdateGeneric(NETSRC_TEMP, pDirectory, bAddItems, "(service=temperatureStream)", base, 0, TempSource, Zero);
  UpdateGeneric(NETSRC_TEMP, pDirectory, bAddItems, "(service=temperatureStream)", "(instance=aux)", 1, TempSource, Zero);
  T_SLP_CLIENT_vUpdateNavigationSharing(pDirectory, bAddItems);
}

// Asks the M_NAV task to register or unregister each other unit's navigation service, one message
// per list. Does nothing while navigation sharing is off.
void T_SLP_CLIENT_vUpdateNavigationSharing(const ServiceDirectoryType* pDirectory, BOOLEAN bAddItems)
{
  if (!pDirectory || !T_SLP_CLIENT_bNavigationSharing()) return;
  ServiceDirectoryType* hits =
      U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(pDirectory, "(service=navigation)", "(instance=base)", nullptr);
  if (!hits) return;
  U32 own = 0;
  BOOLEAN ownValid = FALSE;
  H_DATABASE_bFetchU32(FCC("SMAC"), &own, &ownValid, nullptr);
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits); ++i) {
    const char* list = U_SERVICE_DIRECTORY_u32GetItem(hits, i);
    U32 id = 0;
    const bool hasId = T_SLP_CLIENT_bUnitId(list, 0, &id);
    // With a valid SMAC the lower three bytes decide, in the form T_SLP_CLIENT_bUnitId gives for
    // instance 0. Without one, only lists with a readable MAC are used.
    if (ownValid ? id == (own & 0xFFFFFFu) : !hasId) continue;  // this unit's own list
    std::string address, port;
    U32 ip = 0;
    if (!Attr(list, "address", &address) || !Attr(list, "port", &port) || !Dotted(address, &ip)) continue;
    const U32 u32Port = Num(list, "port");
    // Registering needs the network to be up. Unregistering does not, so it still goes out after
    // the network is lost, but it needs a non-zero address and port.
    if (bAddItems ? !T_SLP_CLIENT_bNetworkIsUp() : (ip == 0 || u32Port == 0)) continue;
    NETWORK_REGISTER_4DATA_MESSAGE* m = (NETWORK_REGISTER_4DATA_MESSAGE*)H_MEMORY_pvMallocNoWait(sizeof *m);
    if (!m) continue;
    memset(m, 0, sizeof *m);
    m->header.Cmd = CMD_ID_NETWORK_REGISTER_4DATA;
    m->bRegister = bAddItems;
    m->ip = ip;
    m->port = u32Port;
    // A message that was sent belongs to the receiver; one that was refused is still ours and must
    // be freed here.
    if (L_MBOX_Send(M_NAV, &m->header.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  }
  U_SERVICE_DIRECTORY_vFree(hits);
}

// ---- Client monitor ----

namespace {
// A record is never removed singly: a client that timed out keeps its slot with bActive FALSE, and
// is made active again when its address reappears.
struct ClientRecord {
  GMSG_ADDRESS gaClientAddress;
  BOOLEAN bActive;
  U32 u32LastUpdatedTime;
};
ClientRecord s_aClientMonitorList[SLP_CLIENT_MONITOR_RECORDS];
U32 s_u32MaxClientsUsed = 0;

U32 (*s_pfnNowMs)(void) = nullptr;
// The cut to 32 bits wraps after about 49.7 days; times may therefore be compared only by unsigned
// difference.
U32 NowMs(void) { return s_pfnNowMs ? s_pfnNowMs() : (U32)L_CLOCK_qwGetTimeInMillis(); }

void UpdateClientList(void)
{
  ServiceDirectoryType* global = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (!global) return;
  ServiceDirectoryType* clients = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(global, "(service=client)");
  // The search result is a list of its own, so the shared directory is given back before the
  // slower work on the records.
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(global);
  if (!clients) return;
  const U32 now = NowMs();
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(clients); ++i) {
    const char* list = U_SERVICE_DIRECTORY_u32GetItem(clients, i);
    std::string text;
    U32 address = 0;
    if (Attr(list, "address", &text)) Dotted(text, &address);
    GMSG_ADDRESS a;
    GMSG_vMakeSocketAddress(&a, address, Num(list, "port"));
    U32 r = 0;
    while (r < s_u32MaxClientsUsed && !GMSG_bAddressEqual(&s_aClientMonitorList[r].gaClientAddress, &a)) ++r;
    if (r == s_u32MaxClientsUsed) {
      // Skips only this client and does not end the loop: known clients further down the list must
      // still get their time renewed, or they would be reported as lost.
      if (s_u32MaxClientsUsed >= SLP_CLIENT_MONITOR_USED) continue;  // further clients are not watched
      s_aClientMonitorList[r].gaClientAddress = a;
      ++s_u32MaxClientsUsed;
    }
    s_aClientMonitorList[r].bActive = TRUE;
    s_aClientMonitorList[r].u32LastUpdatedTime = now;
  }
  U_SERVICE_DIRECTORY_vFree(clients);
}

// FALSE means only that no memory was available. A message the mailbox refuses is freed and still
// counts as sent, so it is not repeated.
bool SendClientTimeout(MBOX to, const GMSG_ADDRESS& a)
{
  MSG_GMSG_DISCONNECT* m = (MSG_GMSG_DISCONNECT*)H_MEMORY_pvMallocNoWait(sizeof(MSG_GMSG_DISCONNECT));
  if (!m) return false;
  memset(m, 0, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_CLIENT_MONITOR_TIMEOUT;
  m->Address = a;
  if (L_MBOX_Send(to, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  return true;
}
}  // namespace

void T_SLP_CLIENT_vResetClients(void)
{
  memset(s_aClientMonitorList, 0, sizeof s_aClientMonitorList);
  s_u32MaxClientsUsed = 0;
}

// The lists of a sonar server's service at that address and port (the caller frees them).
static ServiceDirectoryType* s_serverLists(const char* service, U32 ip, U32 port)
{
  char address[40], portText[24];
  snprintf(address, sizeof address, "(address=%u.%u.%u.%u)", (unsigned)(ip & 0xFF), (unsigned)(ip >> 8 & 0xFF),
           (unsigned)(ip >> 16 & 0xFF), (unsigned)(ip >> 24));
  snprintf(portText, sizeof portText, "(port=%u)", (unsigned)port);
  ServiceDirectoryType* global = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (!global) return nullptr;
  ServiceDirectoryType* hits = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(global, service, address, portText, nullptr);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(global);
  return hits;
}

// Looks for the selector's own service first and falls back to the older stream of the same kind.
// Which of the two is found also sets the capability flag in the database, so this is more than a
// lookup. Returns 0 when neither is there.
U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex)
{
  // These three tables are indexed by the selector in the order 2D, DI, SI; selectors from 3 on
  // have no entry and must not reach them.
  static const char* const older[3] = {"(service=sonar2DStream)", "(service=sonarDIStream)", "(service=sonarSIStream)"};
  static const FOURCHARID capable[3] = {FCC("SCHC"), FCC("SCIC"), FCC("SCJC")};
  static const FOURCHARID mode[3] = {FCC("YCFE"), FCC("YCIE"), FCC("YCJE")};
  const selectorServiceMapType* e = T_SLP_CLIENT_pSelectorEntry(u32MapIndex);
  if (!e || u32MapIndex > SERVICE_SEL_SONAR_360) return 0;
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  U32 t = 0;
  ServiceDirectoryType* hits = s_serverLists(e->serviceString, u32ServerIP, u32ServerPort);
  if (U32 n = U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits)) {
    // If several lists match, the last one decides.
    for (U32 i = 0; i < n; ++i) t = SonarTransducer(ListValues(U_SERVICE_DIRECTORY_u32GetItem(hits, i)));
    if (u32MapIndex < 3) H_DATABASE_bUpdateValueBoolean(capable[u32MapIndex], TRUE, P_NORMAL);
    U_SERVICE_DIRECTORY_vFree(hits);
    if (c->pfnUpdateChirpConfigMenu) c->pfnUpdateChirpConfigMenu();
    return t;
  }
  U_SERVICE_DIRECTORY_vFree(hits);
  if (u32MapIndex >= 3) return 0;
  hits = s_serverLists(older[u32MapIndex], u32ServerIP, u32ServerPort);
  const U32 n = U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits);
  for (U32 i = 0; i < n; ++i) {
    const ListValues list(U_SERVICE_DIRECTORY_u32GetItem(hits, i));
    // Selector 0 takes the number as it stands: transducer 10 stays 10 here, where the other two
    // may turn it into 26.
    t = u32MapIndex == 0 ? list.Num("transducer") : SonarTransducer(list);
  }
  U_SERVICE_DIRECTORY_vFree(hits);
  // Nothing found under either name leaves the flags and the menu untouched.
  if (n == 0) return 0;
  // Only the older stream exists, so the capability is cleared and the mode that goes with it is
  // put back to 0.
  H_DATABASE_bUpdateValueBoolean(capable[u32MapIndex], FALSE, P_NORMAL);
  H_DATABASE_bUpdateValueU32(mode[u32MapIndex], 0, P_NORMAL);
  if (c->pfnUpdateChirpConfigMenu) c->pfnUpdateChirpConfigMenu();
  return t;
}

U32 T_SLP_CLIENT_u32GetSupportedBeams(U32 u32ServerIP, U32 u32ServerPort, U32 u32MapIndex)
{
  const selectorServiceMapType* e = T_SLP_CLIENT_pSelectorEntry(u32MapIndex);
  if (!e) return 0;
  ServiceDirectoryType* hits = s_serverLists(e->serviceString, u32ServerIP, u32ServerPort);
  U32 beams = 0;
  const U32 n = U_SERVICE_DIRECTORY_u32GetNumberOfItems(hits);
  // The server's mask as listed, not reduced to the beams this unit supports as SonarBeams does;
  // the last matching list decides.
  for (U32 i = 0; i < n; ++i) beams = Num(U_SERVICE_DIRECTORY_u32GetItem(hits, i), "transducer-beams");
  U_SERVICE_DIRECTORY_vFree(hits);
  return beams;
}

// A null pointer brings the system clock back.
void T_SLP_CLIENT_vSetClockForTest(U32 (*pfnNowMs)(void)) { s_pfnNowMs = pfnNowMs; }
U32 T_SLP_CLIENT_u32NowMs(void) { return NowMs(); }

U32 T_SLP_CLIENT_u32ClientRecordsUsed(void) { return s_u32MaxClientsUsed; }

void T_SLP_CLIENT_vUpdateClients(void)
{
  UpdateClientList();
  // Taken after the list is updated: an earlier reading could lie before a fresh
  // u32LastUpdatedTime, and the unsigned difference would then be huge and time the client out.
  const U32 now = NowMs();
  for (U32 r = 0; r < s_u32MaxClientsUsed; ++r) {
    ClientRecord& c = s_aClientMonitorList[r];
    // The unsigned difference holds across the wrap: last 0xFFFFFF00 and now 0x00000100 give
    // 0x200, which is 512 ms.
    if (!c.bActive || now - c.u32LastUpdatedTime <= SLP_CLIENT_TIMEOUT_MS) continue;
    // A failed allocation leaves the record active: it is reported again next tick.
    if (!SendClientTimeout(M_PING, c.gaClientAddress) || !SendClientTimeout(M_WTEMP, c.gaClientAddress) ||
        !SendClientTimeout(M_NMEA, c.gaClientAddress))
      continue;
    // Keeps the timeout from being reported again until the client has been seen once more.
    c.bActive = FALSE;
    const T_ETHERNET_CALLS* calls = T_ETHERNET_pCalls();
    if (calls->pfnPingActiveClients && !calls->pfnPingActiveClients() && calls->pfnPingResetAdvClients)
      calls->pfnPingResetAdvClients();
  }
}
