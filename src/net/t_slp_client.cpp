// The service-discovery client task (see the header): this unit's services, the search cycle
// and the poll tick.
#include "t_slp_client.h"

#include <stdio.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gsocket.h"
#include "h_database.h"
#include "h_memory.h"
#include "l_mbox.h"
#include "l_sema.h"
#include "l_task.h"
#include "l_timer.h"
#include "l_utils.h"
#include "model.h"
#include "service.h"
#include "slp_int.h"
#include "t_ethernet.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_int.h"
#include "t_ethernet_sources.h"
#include "t_ethernet_task.h"
#include "t_slp_client_connect.h"
#include "t_startup_edit.h"
#include "u_server_monitor.h"
#include "u_shutdown.h"

// Announces this unit's services to the network, searches for those of other units and turns the
// differences between two search cycles into menu updates. T_SLP_CLIENT_vMain runs it all from one
// loop: mail changes settings and connections, and a tick each second follows the network state,
// repeats the registration pass and takes one step of the search. Searching starts once a
// registration pass has succeeded. The state is kept in file statics that belong to this task,
// except networkIsUp, which is atomic, and the anchor master's state, which s_masterLock guards
// because other tasks call in.
const char* const serviceNames[SERVICE_TYPE_COUNT] = {
    "sonarChirpStream", "sonarDIChirpStream", "sonarSIChirpStream", "sonar360Stream", "gpsStream", "temperatureStream",
    "navigation",       "client",             "radarMaster",        "varekMaster",    "quandelMaster"};
// The search uses these prefixed names, registration the bare ones. This table, serviceNames and
// servicePorts are indexed by the same service type, so an entry added or moved in one must be
// added or moved in all three.
const char* const serviceNamesFull[SERVICE_TYPE_COUNT] = {
    "service:sonarChirpStream", "service:sonarDIChirpStream", "service:sonarSIChirpStream", "service:sonar360Stream",
    "service:gpsStream",        "service:temperatureStream",  "service:navigation",         "service:client",
    "service:radarMaster",      "service:varekMaster",        "service:quandelMaster"};
// The class ports: sonar, sonar, sonar, sonar, NMEA, temperature, navigation, default, radar,
// Bluetooth, Bluetooth.
const U32 servicePorts[SERVICE_TYPE_COUNT] = {50688, 50688, 50688, 50688, 50560, 50624, 50816, 49152, 50112, 51008, 51008};
// Announced beside the chirp names while a sonar does not chirp. They are absent from
// serviceNames, so the code that withdraws everything and the code that searches must each go
// through them separately.
const char* const olderSonarNames[3] = {"sonar2DStream", "sonarDIStream", "sonarSIStream"};
static const char* const s_olderSonarNamesFull[3] = {"service:sonar2DStream", "service:sonarDIStream",
                                                      "service:sonarSIStream"};
// The ports repeat values of servicePorts: a service registered on one port and withdrawn through
// the table on another would not match.
enum { SONAR_PORT = 50688, NAV_PORT = 50816, RADAR_PORT = 50112, BLUETOOTH_PORT = 51008, MODEL_ID = 119 };
// Multicast sources of the unit network's table.
enum { SRC_2D = 0, SRC_DI = 1, SRC_SI = 2, SRC_360 = 3, SRC_RADAR = 7, SRC_CHIRP = 8, SRC_CHIRP_DI = 9, SRC_CHIRP_SI = 10 };

U32 T_SLP_CLIENT_u32GetDeviceModelNameEnum(void) { return MODEL_ID; }

// Maps the receiver's indication to the number sent in the "fix" attribute: 0 becomes 1, 1 becomes
// 5 and the rest become 4, so an indication of 2 is announced as 4.
U32 getGPSFixType(U32 u32Indication) { return u32Indication == 0 ? 1 : u32Indication == 1 ? 5 : 4; }

// The escaped text comes as a heap block, so it is copied into the string before the block is
// freed. A null value, or no block at all, gives an empty string.
static std::string s_escaped(const char* v)
{
  char* e = SERVICE_pcEscapeValue(v ? v : "");
  std::string s = e ? e : "";
  H_MEMORY_vFree(e);
  return s;
}

// Builds the attributes every service starts with. Model numbers from 70 up do not go into
// "unitmodel" themselves: 69 gives (unitmodel=69), while 119 gives (unitmodel=70),(m2=119). The
// text ends without a comma, so whatever is appended must begin with one.
std::string T_SLP_CLIENT_sCommonHead(const char* pcName, const char* pcModelText, U32 u32Model)
{
  std::string s = "(unitname=" + s_escaped(pcName) + "),(modelstring=" + s_escaped(pcModelText) + "),";
  if (u32Model < 70) return s + "(unitmodel=" + std::to_string(u32Model) + ")";
  return s + "(unitmodel=70),(m2=" + std::to_string(u32Model) + ")";
}

// ---- Task state ----

// The network's state is also read by the tasks that ask for connections and re-announce the
// anchor master.
static std::atomic<BOOLEAN> networkIsUp{FALSE};
// servicesRegistered turns true after a pass in which no service reported failure, and the search
// waits for it. bReregister asks for another pass although the services are already registered.
static BOOLEAN servicesRegistered = FALSE, bReregister = FALSE;
// Time of the last pass that succeeded as a whole; a failed pass leaves it alone, which makes the
// next one due at once.
static U32 u32LastRegistrationTime = 0;
// Opened by the first tick that finds the network up and closed at shutdown. It is used by this
// task; a caller from another task brings its own handle.
static SERVICE_HANDLE s_hServiceHandle = nullptr;
static BOOLEAN s_bNavigationSharingEnabled = FALSE, s_bRadarMasterRegistered = FALSE;
// The anchor and downrigger master functions have run (their results); the anchor's flag is
// also set by the pairing tasks, under s_masterLock with the function's own flag.
static BOOLEAN s_bVarekMasterRegistered = FALSE, s_bQuandelMasterRegistered = FALSE;
// Held around the announcing and withdrawing of the anchor master, which this task and the pairing
// tasks both do. It is not recursive: RegisterVarekMasterService expects it held, while
// RegisterAllServices and T_SLP_CLIENT_unregisterAllServices take it themselves and must be called
// without it.
static std::mutex s_masterLock;
static bool s_bShutDown = false;  // under s_masterLock: the task withdraws everything for good
// Copy of the 'SSPM' item. The value 1 turns on the 360 service and makes the SI service take its
// transducer from 'SSMS' instead of 'SSTS'.
static U32 s_u32Zorb360Mode = 0;
// s_bFirstReadyPassed holds the whole tick back until the address has been ready once. bSendOnce
// limits the ready event to one for each time the network comes up.
static BOOLEAN s_bFirstReadyPassed = FALSE, bSendOnce = FALSE;
static TIMER_INFO *s_pPollTimer = nullptr, *pNetworkDownTimer = nullptr;

// One step is taken per tick. Allocation falls through into the first search, so with eleven types
// a cycle takes eleven search ticks and one finishing tick, about twelve seconds.
typedef enum { STATE_ALLOCATE_DIRECTORY = 0, STATE_SEARCH = 1, STATE_FINISH = 2 } FSMStatesType;
static FSMStatesType state = STATE_ALLOCATE_DIRECTORY;
// The directory being filled by the running cycle. It belongs to the cycle until it is freed or
// becomes the global one, and is null between cycles.
static ServiceDirectoryType* pNewServiceDirectory = nullptr;
// count is the number of lists stored in this cycle; a cycle that ends with zero is thrown away
// rather than compared.
static U32 serviceIndex = 0, count = 0;

BOOLEAN T_SLP_CLIENT_bNavigationSharing(void) { return s_bNavigationSharingEnabled; }
BOOLEAN T_SLP_CLIENT_bNetworkIsUp(void) { return networkIsUp; }
// Changes the flag alone: the event, timer and directory steps that the poll tick ties to a change
// of state do not run.
void T_SLP_CLIENT_vSetNetworkUpForTest(BOOLEAN bUp) { networkIsUp = bUp; }

// Cut to 32 bits, so the value wraps after about 49.7 days. Unsigned differences stay right across
// the wrap: 0x00000010 - 0xFFFFFFF0 gives 0x20, which is 32 ms. Compare differences, not the times
// themselves.
static U32 s_now(void) { return (U32)L_CLOCK_qwGetTimeInMillis(); }

// The fallback stands in both for an item that cannot be fetched and for one that is marked
// invalid, so a caller cannot tell the two apart.
static U32 s_u32(FOURCHARID key, U32 fallback)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, &v, &valid, nullptr) && valid ? v : fallback;
}
static bool s_flag(FOURCHARID key) { return s_u32(key, 0) != 0; }

// The first octet is in the lowest byte: 0x04030201 is written as 1, 2, 3, 4 with dots between.
static std::string s_group(U32 source)
{
  U32 g = 0;
  T_ETHERNET_vGetMulticastIpAddress(source, &g);
  char t[20];
  snprintf(t, sizeof t, "%u.%u.%u.%u", (unsigned)(g & 0xFF), (unsigned)((g >> 8) & 0xFF), (unsigned)((g >> 16) & 0xFF),
           (unsigned)(g >> 24));
  return t;
}

// This unit's address on "eth0", else "eth0:avahi"; FALSE when neither has one.
static bool s_ownAddress(U32 port, GMSG_ADDRESS* pAddress)
{
  U32 a = 0;
  if (!GSOCKET_bGetLocalAddress(&a, "eth0") && !GSOCKET_bGetLocalAddress(&a, "eth0:avahi")) return false;
  GMSG_vMakeSocketAddress(pAddress, a, port);
  return true;
}

// Registration and withdrawal through a handle (the task's own unless another is given).
static bool s_register(const char* service, const char* instance, U32 port, const std::string& attrs,
                       SERVICE_HANDLE h = nullptr)
{
  // A null handle means the task's own, read at the time of the call. The result is false while
  // the network is down, without a handle or without an own address, and callers that keep a flag
  // can try again on a later pass.
  if (!h) h = s_hServiceHandle;
  GMSG_ADDRESS a;
  if (!networkIsUp || !h || !s_ownAddress(port, &a)) return false;
  return SERVICE_bRegister(h, service, instance, &a, attrs.c_str()) != FALSE;
}

static bool s_unregister(const char* service, const char* instance, U32 port, SERVICE_HANDLE h = nullptr)
{
  // Unlike registration this does not ask whether the network is up, but it still needs the own
  // address, since that is part of what is withdrawn. On false, callers mostly keep their flag so
  // that the withdrawal is tried again.
  if (!h) h = s_hServiceHandle;
  GMSG_ADDRESS a;
  if (!h || !s_ownAddress(port, &a)) return false;
  return SERVICE_bUnregister(h, service, instance, &a) != FALSE;
}

// ---- This unit's services ----

namespace {

// Gathered once and passed down, so that all services of one pass carry the same name, model text
// and MAC address. Head leaves the MAC out because the sonar attributes place it after the beams.
struct Identity {
  std::string mac, name, modelText;
  std::string Head() const { return T_SLP_CLIENT_sCommonHead(name.c_str(), modelText.c_str(), MODEL_ID); }
  std::string Common() const { return Head() + ",(macaddress=" + mac + ")"; }
};

Identity s_identity(void)
{
  Identity id;
  char mac[32] = {};
  T_STARTUP_EDIT_vFormatMACAddress(mac, sizeof mac);
  // The MAC address is announced with lower-case hex digits, so "0A" becomes "0a"; digits and
  // separators stay as they are.
  for (char* p = mac; *p; ++p)
    if (*p >= 'A' && *p <= 'F') *p = (char)(*p - 'A' + 'a');
  id.mac = mac;
  id.name = eth::UnitName();
  const char* text = MODEL_pcFetchModelText((MODEL_TYPE)s_u32(FCC("SMDL"), 0));
  id.modelText = text ? text : "";
  return id;
}

U32 SupportedBeams(void)
{
  // The entries of the call table may be null. This helper and the two below then answer 0, and a
  // source mask of 0 means that no sonar service is offered.
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  return c->pfnSupportedBeams ? c->pfnSupportedBeams() : 0;
}
U32 Beams(U32 transducer, U32 source)
{
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  return c->pfnBeams ? c->pfnBeams(transducer, source) : 0;
}
U32 Sources(U32 transducer)
{
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  return c->pfnSonarSources ? c->pfnSonarSources(transducer) : 0;
}

std::string SonarAttrs(const Identity& id, U32 transducer, U32 beams, const std::string& group)
{
  return id.Head() + ",(transducer=" + std::to_string(transducer) + "),(transducer-beams=" + std::to_string(beams) +
         "),(macaddress=" + id.mac + "),(supported-beams=" + std::to_string(SupportedBeams()) +
         "),(multicastaddress=" + group + ")";
}

// One row per sonar kind drives RegisterSonar; the 360 kind has rules of its own and its own
// function. The last three fields are state that changes from pass to pass, which is why the table
// is not const.
struct SonarKind {
  // Bit of the mask from Sources() that the transducer must have for this kind to be offered; the
  // rows use 1, 2 and 4, and Register360 tests 8.
  U32 sourceBit;
  const U32* ids;  // null: any
  U32 nIds;
  FOURCHARID chirpItem;
  U32 chirpSource, plainSource;
  const char* service;
  const char* older;
  bool si;
  // Registration flags and the transducer last announced.
  bool registered, olderRegistered;
  // Stays 0 until a transducer is first seen. When the number differs in plain mode, the older
  // service is withdrawn and registered anew, because otherwise it would go on showing the former
  // transducer's attributes.
  U32 lastTransducer;
};

// The rows of s_sonar give the length of this list and of the next by hand as 11; change the
// number together with the list, or the search stops early or reads past the end.
const U32 s_diIds[] = {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37};
const U32 s_siIds[] = {5, 9, 10, 16, 25, 26, 31, 34, 36, 37, 38};
SonarKind s_sonar[3] = {
    {1, nullptr, 0, FCC("SCFE"), SRC_CHIRP, SRC_2D, "sonarChirpStream", "sonar2DStream", false, false, false, 0},
    {2, s_diIds, 11, FCC("SCIE"), SRC_CHIRP_DI, SRC_DI, "sonarDIChirpStream",
     "sonarDIStream", false, false, false, 0},
    {4, s_siIds, 11, FCC("SCJE"), SRC_CHIRP_SI, SRC_SI, "sonarSIChirpStream",
     "sonarSIStream", true, false, false, 0},
};
// These remember that a service may be out there and has to be withdrawn once its condition ends.
// Where a withdrawal is tied to its flag, a failed one leaves the flag set and the next pass
// repeats it.
bool s_b360Registered = false, bExternalRegistered = false, bInternalRegistered = false;
bool bTransducerRegistered = false, bPaddleWheelRegistered = false, bNavigationRegistered = false;
bool bClientRegistered = false;

bool InSet(U32 v, std::initializer_list<U32> set)
{
  for (U32 s : set)
    if (s == v) return true;
  return false;
}

// Brings one sonar kind in line with the settings and the transducer. True means that nothing is
// left to do, including the case where the kind is not offered at all; false keeps the whole pass
// from counting as done.
bool RegisterSonar(SonarKind& k, const Identity& id, const std::string& group)
{
  const bool enabled = s_flag(FCC("SSEN"));
  U32 detected = s_u32(FCC("ITXD"), 0);
  // All bits set is treated like 0, as no transducer detected.
  if (detected == 0xFFFFFFFFu) detected = 0;
  // In 360 mode the SI kind counts as detected whatever 'ITXD' says, since its transducer is then
  // read from 'SSMS'.
  if (k.si && s_u32Zorb360Mode == 1) detected = 1;
  if (!enabled || detected == 0) {
    if (k.registered && s_unregister(k.service, "base", SONAR_PORT)) k.registered = false;
    return true;
  }
  const U32 transducer = (k.si && s_u32Zorb360Mode == 1) ? s_u32(FCC("SSMS"), 0) : s_u32(FCC("SSTS"), 0);
  if (k.lastTransducer == 0) k.lastTransducer = transducer;
  // Two conditions must hold: the source mask has the kind's bit and the number is in the kind's
  // list. The first kind has no list, so the mask alone decides there.
  if (!(Sources(transducer) & k.sourceBit) || (k.ids && std::find(k.ids, k.ids + k.nIds, transducer) == k.ids + k.nIds)) {
    if (k.registered && s_unregister(k.service, "base", SONAR_PORT)) k.registered = false;
    if (k.olderRegistered && s_unregister(k.older, "base", SONAR_PORT)) k.olderRegistered = false;
    return true;
  }
  // The SI service announces transducer 26 as 10. The beams are still looked up with the real
  // number, 26.
  const U32 announced = (k.si && transducer == 26) ? 10 : transducer;
  const bool chirp = s_flag(k.chirpItem);
  U32 beams;
  // With chirp on, the chirp name alone is offered and the older name goes. With chirp off both
  // are offered, and the beams come from the plain source.
  if (chirp) {
    beams = Beams(transducer, k.chirpSource);
    if (k.olderRegistered && s_unregister(k.older, "base", SONAR_PORT)) k.olderRegistered = false;
  } else {
    if (transducer != k.lastTransducer && k.olderRegistered && s_unregister(k.older, "base", SONAR_PORT))
      k.olderRegistered = false;
    beams = Beams(transducer, k.plainSource);
    // An older service that is still registered is not sent again, unlike the chirp name below,
    // which is registered on each pass.
    if (!k.olderRegistered) {
      const bool ok = s_register(k.older, "base", SONAR_PORT,
                                 SonarAttrs(id, announced, beams, s_group(k.plainSource)) + ",(chirpcapable=1)");
      // For the first kind (bit 1) a failure leaves the flag clear, so the pass fails and is
      // repeated. For bits 2 and 4 the flag is set whatever the result, so a failure there holds
      // nothing up.
      k.olderRegistered = ok || k.sourceBit != 1;
      k.lastTransducer = transducer;
    }
  }
  const bool ok = s_register(k.service, "base", SONAR_PORT, SonarAttrs(id, announced, beams, group));
  // Set even when the registration failed, so that a later pass still tries to withdraw it. The
  // failure is reported through the result instead.
  k.registered = true;
  return chirp ? ok : (k.olderRegistered && ok);
}

bool Register360(const Identity& id, const std::string& group)
{
  // The 360 service needs the sonar enabled, mode 1, source bit 8 and one of the transducers 16,
  // 38 and 39.
  if (s_flag(FCC("SSEN")) && s_u32Zorb360Mode == 1) {
    U32 t = 0;
    BOOLEAN valid = FALSE;
    if (!H_DATABASE_bFetchU32(FCC("SSMS"), &t, &valid, nullptr)) {
      log_me("T_SLP_CLIENT_registerSonar360Service: H_DATABASE_bFetchU32 for SSMS failed!\n");
      return true;
    }
    if ((Sources(t) & 8) && InSet(t, {16, 38, 39})) {
      s_b360Registered = s_register("sonar360Stream", "base", SONAR_PORT, SonarAttrs(id, t, Beams(t, SRC_360), group));
      return s_b360Registered;
    }
    if (s_b360Registered && s_unregister("sonar360Stream", "base", SONAR_PORT)) s_b360Registered = false;
    return true;
  }
  if (s_b360Registered) s_unregister("sonar360Stream", "base", SONAR_PORT);
  return true;
}

// The external receiver is instance "base" with type 0, the internal one instance "aux" with type
// 1, so both can be announced on one port. The result is always true: a GPS service that could not
// be registered does not hold the pass back.
bool RegisterGPS(const Identity& id)
{
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  const bool external = s_flag(FCC("GPSE")), internal = s_flag(FCC("GPSI"));
  auto attrs = [&](int type, U32 fix) {
    return id.Common() + ",(type=" + std::to_string(type) + "),(fix=" + std::to_string(getGPSFixType(fix)) + ")";
  };
  // The external receiver is offered while it gives data (the network-up tick says so).
  const selectorServiceMapType* gps = T_SLP_CLIENT_pSelectorEntry(SERVICE_SEL_GPS);
  if (external && gps && gps->bLocalSourceIsAvailable) {
    s_register("gpsStream", "base", 50560, attrs(0, c->pfnExternalFix ? c->pfnExternalFix() : 0));
    // Set without looking at the result, so that a withdrawal is attempted once the receiver stops
    // giving data.
    bExternalRegistered = true;
  } else if (bExternalRegistered && s_unregister("gpsStream", "base", 50560)) {
    bExternalRegistered = false;
  }
  if (internal) {
    s_register("gpsStream", "aux", 50560, attrs(1, c->pfnInternalFix ? c->pfnInternalFix() : 0));
    bInternalRegistered = true;
  } else if (bInternalRegistered && s_unregister("gpsStream", "aux", 50560)) {
    bInternalRegistered = false;
  }
  // This unit's plain GPS chosen, with only the internal receiver: that receiver is the choice.
  U32 selected = 0, own = 0;
  BOOLEAN selectedValid = FALSE, ownValid = FALSE;
  H_DATABASE_bFetchU32(FCC("SNGP"), &selected, &selectedValid, nullptr);
  H_DATABASE_bFetchU32(FCC("SMAC"), &own, &ownValid, nullptr);
  // The choice is this unit's plain GPS when its top byte is zero and its low 24 bits equal those
  // of 'SMAC'. A choice of 0x00123456 matches an own value of 0xAB123456; 0x01123456 does not, as
  // it is not below 0x1000000. Without a valid 'SMAC' the comparison is with 0.
  const bool plain = selectedValid && selected < 0x1000000u && (selected & 0xFFFFFF) == (ownValid ? own & 0xFFFFFF : 0);
  if (plain && internal && !external) T_ETHERNET_bSetNetSource(NETSRC_GPS, 0, selected, 1);
  return true;
}

bool RegisterTemperature(const Identity& id)
{
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  auto present = [&](U32 s) { return c->pfnTempSensorPresent && c->pfnTempSensorPresent(s); };
  struct {
    const char* instance;
    bool* flag;
  } const sensors[2] = {{"base", &bTransducerRegistered}, {"aux", &bPaddleWheelRegistered}};
  // The index is both the sensor number asked for and the announced "source": 0 goes out as
  // "base", 1 as "aux".
  for (U32 s = 0; s < 2; ++s) {
    if (present(s)) {
      s_register("temperatureStream", sensors[s].instance, 50624, id.Common() + ",(source=" + std::to_string(s) + ")");
      *sensors[s].flag = true;
    } else if (*sensors[s].flag && s_unregister("temperatureStream", sensors[s].instance, 50624)) {
      *sensors[s].flag = false;
    }
  }
  return true;
}

bool RegisterNavigation(const Identity& id)
{
  // Follows the sharing flag, so s_joinNavigationSharing must set that flag before calling here.
  // Called again while sharing is on, it simply registers once more.
  if (s_bNavigationSharingEnabled) {
    s_register("navigation", "base", NAV_PORT, id.Common());
    bNavigationRegistered = true;
  } else if (bNavigationRegistered && s_unregister("navigation", "base", NAV_PORT)) {
    bNavigationRegistered = false;
  }
  return true;
}

bool RegisterClient(const Identity& id)
{
  s_register("client", "base", 49152, id.Common());
  bClientRegistered = true;
  return true;
}

bool RadarAliasAddress(void)
{
  U32 a = 0;
  return GSOCKET_bGetLocalAddress(&a, "eth0:serv") != FALSE;
}

// Offered by the unit that holds the "eth0:serv" address; the callers check that first. On false
// they leave their flag clear and try again at a later tick.
bool RegisterRadar(const Identity& id, const std::string& group)
{
  U32 st = 0;
  BOOLEAN valid = FALSE;
  H_DATABASE_bFetchU32(FCC("CCST"), &st, &valid, nullptr);
  // Without a valid 'CCST' the state is "Unknown"; 3 is "Normal", 4 and 6 are "Simulation".
  // Another valid value, such as 5, gives null, and nothing is announced until the value changes.
  const char* unitState = !valid ? "Unknown" : st == 3 ? "Normal" : (st == 4 || st == 6) ? "Simulation" : nullptr;
  if (!unitState) return false;
  return s_register("radarMaster", "base", RADAR_PORT,
                    id.Common() + ",(multicastaddress=" + group + "),(unitState=" + unitState + ")");
}

// The anchor and downrigger masters: announced while the condition holds (an anchor connected
// by Bluetooth, 'IBTT'; a downrigger controller paired), withdrawn when it no longer does; a
// failed withdrawal keeps the flag, so the next pass withdraws again. Always TRUE.
struct MasterService {
  const char* service;
  bool registered;
};
MasterService s_varekMaster = {"varekMaster", false}, s_quandelMaster = {"quandelMaster", false};

bool RegisterMaster(MasterService& m, bool condition, const Identity& id, SERVICE_HANDLE h)
{
  if (condition) {
    if (s_register(m.service, "base", BLUETOOTH_PORT, id.Common(), h)) m.registered = true;
  } else if (m.registered && s_unregister(m.service, "base", BLUETOOTH_PORT, h)) {
    m.registered = false;
  }
  return true;
}

// Under s_masterLock.
bool RegisterVarekMasterService(const Identity& id, SERVICE_HANDLE h = nullptr)
{
  return RegisterMaster(s_varekMaster, s_flag(FCC("IBTT")), id, h);
}

bool RegisterQuandelMasterService(const Identity& id)
{
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  return RegisterMaster(s_quandelMaster, c->pfnQuandelPaired && c->pfnQuandelPaired(), id, nullptr);
}

// One full pass over this unit's services, run again about every 15 seconds. In each line the call
// stands before "&& ok", so a failure of one service does not keep the later ones from being
// tried; turned round, the first failure would skip the rest.
bool RegisterAllServices(void)
{
  const Identity id = s_identity();
  bool ok = RegisterSonar(s_sonar[0], id, s_group(SRC_CHIRP));
  ok = RegisterSonar(s_sonar[1], id, s_group(SRC_CHIRP_DI)) && ok;
  ok = RegisterSonar(s_sonar[2], id, s_group(SRC_CHIRP_SI)) && ok;
  ok = Register360(id, s_group(SRC_360)) && ok;
  ok = RegisterGPS(id) && ok;
  ok = RegisterTemperature(id) && ok;
  ok = RegisterNavigation(id) && ok;
  ok = RegisterClient(id) && ok;
  // Registered once and not renewed by later passes, and its failure does not fail the pass: the
  // poll tick follows the alias address by itself.
  if (!s_bRadarMasterRegistered && RadarAliasAddress()) s_bRadarMasterRegistered = RegisterRadar(id, s_group(SRC_RADAR));
  {
    std::lock_guard<std::mutex> hold(s_masterLock);
    s_bVarekMasterRegistered = RegisterVarekMasterService(id);
  }
  s_bQuandelMasterRegistered = RegisterQuandelMasterService(id);
  return ok && s_bVarekMasterRegistered && s_bQuandelMasterRegistered;
}

}  // namespace

// The address is optional and is left untouched when the result is FALSE.
BOOLEAN T_SLP_CLIENT_bIsRadarMaster(U32* pu32Address)
{
  U32 a = 0;
  if (!GSOCKET_bGetLocalAddress(&a, "eth0:serv")) return FALSE;
  if (pu32Address) *pu32Address = a;
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_registerAllServices(void) { return RegisterAllServices() ? TRUE : FALSE; }

// Withdraws by table instead of by flag, both instances of every type, and ignores the results. It
// needs the service handle, so it must run before the handle is closed. Clearing
// servicesRegistered also stops the search until a new pass succeeds.
void T_SLP_CLIENT_unregisterAllServices(void)
{
  for (U32 t = 0; t < SERVICE_TYPE_COUNT; ++t) {
    s_unregister(serviceNames[t], "base", servicePorts[t]);
    s_unregister(serviceNames[t], "aux", servicePorts[t]);
  }
  for (const char* older : olderSonarNames) s_unregister(older, "base", SONAR_PORT);
  for (SonarKind& k : s_sonar) k.registered = k.olderRegistered = false;
  s_b360Registered = bExternalRegistered = bInternalRegistered = false;
  bTransducerRegistered = bPaddleWheelRegistered = bNavigationRegistered = bClientRegistered = false;
  s_bRadarMasterRegistered = FALSE;
  {
    std::lock_guard<std::mutex> hold(s_masterLock);
    s_varekMaster.registered = s_quandelMaster.registered = false;
    s_bVarekMasterRegistered = FALSE;
  }
  s_bQuandelMasterRegistered = FALSE;
  servicesRegistered = FALSE;
}

// Called by the tasks that change the anchor's pairing or connection: announces or withdraws
// the anchor master at once, through a handle of the caller's own (the task's may be searching).
void T_SLP_CLIENT_vUpdateVarekService(void)
{
  // The identity and the handle are fetched before the lock is taken, which keeps the time short
  // in which the poll tick may have to wait.
  const Identity id = s_identity();
  SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  if (!h) return;
  {
    std::lock_guard<std::mutex> hold(s_masterLock);
    // Checked under the lock that shutdown sets it under, so an announcement is either finished
    // before everything is withdrawn or not made at all.
    if (!s_bShutDown) s_bVarekMasterRegistered = RegisterVarekMasterService(id, h);
  }
  SERVICE_vCloseServiceHandle(h);
}

// The navigation update over the whole global directory.
static void s_navigationOverGlobal(BOOLEAN bAdd)
{
  // The directory is held between obtain and release, so each obtained one needs its release. Null
  // means that no cycle has finished yet, and there are no peers to tell about.
  ServiceDirectoryType* global = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (!global) return;
  T_SLP_CLIENT_vUpdateNavigationSharing(global, bAdd);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(global);
}

// Leaving navigation sharing tells the navigation task to leave every peer's server, then
// withdraws "navigation" and the older sonar services; their flags are cleared so that the next
// pass announces them again.
static void s_leaveNavigationSharing(void)
{
  s_navigationOverGlobal(FALSE);
  s_bNavigationSharingEnabled = FALSE;
  GMSG_ADDRESS a;
  // Without an own address nothing can be withdrawn now. The sharing flag is already clear and
  // bNavigationRegistered still set, so the next pass withdraws "navigation".
  if (!s_ownAddress(NAV_PORT, &a)) return;
  s_unregister("navigation", "base", NAV_PORT);
  s_unregister("navigation", "aux", NAV_PORT);
  bNavigationRegistered = false;
  for (SonarKind& k : s_sonar) {
    s_unregister(k.older, "base", SONAR_PORT);
    k.olderRegistered = false;
  }
}

static void s_joinNavigationSharing(void)
{
  // Set before the registration, which reads it. With the network down this is all that happens to
  // the service, and the next pass announces it; the peers already in the directory are handed
  // over either way.
  s_bNavigationSharingEnabled = TRUE;
  if (networkIsUp) RegisterNavigation(s_identity());
  s_navigationOverGlobal(TRUE);
}

// ---- The search cycle ----

// What one search cycle keeps of the network: the first lists of each service type and of each
// unit's address, the rest dropped (and told in one log line a cycle), so that a peer answering
// with more services than a network holds can neither outgrow the directory nor keep the lists of
// other units out of it.
enum : U32 {
  // The divisor counts the three older sonar names too, because each of them is searched like a
  // type of its own.
  LISTS_PER_TYPE = SERVICE_DIRECTORY_MAX_LISTS / (SERVICE_TYPE_COUNT + 3),  // 18: every type has its share
  LISTS_PER_ADDRESS_AND_TYPE = 4,                                         // "base", "aux" and room
  LISTS_PER_ADDRESS = 24,                                                 // every service of a unit
  SILENT_MS = 500,  // an attribute request that failed after this long was not answered
};
static U32 s_u32Dropped = 0;                          // lists dropped in this cycle
static std::unordered_map<U32, U32> s_perAddress;     // lists kept of each address in this cycle

// Entries without a readable URL all get address 0, so they share one unit's limits.
static U32 s_entryAddress(const SERVICE_ENTRY& e)
{
  slp::Url url;
  return e.pcURL && slp::ParseUrl(e.pcURL, &url) ? slp::ParseDotted(url.host) : 0;
}

// The hits in the order they are read: the first of every address, then the second of every
// address, and so on, the addresses that offered fewer services of the type first, so that a
// unit that answers with a handful is read before one that answers with as many as fit.
static std::vector<int> s_fairOrder(const SERVICE_SEARCH_INFO& info, std::vector<U32>* pAddresses)
{
  std::unordered_map<U32, U32> offered, seen;
  // Adds one address per hit, in step with the hit's index, so the caller can look up address[i]
  // later. The vector must be empty on entry.
  for (int i = 0; i < info.nCount; ++i) ++offered[pAddresses->emplace_back(s_entryAddress(info.ServiceInfoArray[i]))];
  struct Hit {
    U32 rank, offered;
    int index;
  };
  std::vector<Hit> hits;
  for (int i = 0; i < info.nCount; ++i) {
    const U32 at = (*pAddresses)[(size_t)i];
    // The rank counts the hits of the same address before this one. If A offers indexes 0, 1, 2
    // and B offers index 3, the ranks are 0, 1, 2 and 0; B's hit goes first because B offered 1
    // and A 3, and the order becomes 3, 0, 1, 2.
    hits.push_back({seen[at]++, offered[at], i});
  }
  // Stable, so hits equal in rank and offer keep the order in which the search returned them.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
    return x.rank != y.rank ? x.rank < y.rank : x.offered < y.offered;
  });
  std::vector<int> order;
  for (const Hit& h : hits) order.push_back(h.index);
  return order;
}

static void s_searchType(const char* full)
{
  SERVICE_SEARCH_INFO info = {};
  if (!SERVICE_bSearch(s_hServiceHandle, &info, full, nullptr, 0, nullptr, SERVICE_SEARCH_GLOBAL)) return;
  char list[SERVICE_ATTRIBUTE_LIST_BYTES];
  std::vector<U32> address;
  std::unordered_map<U32, U32> inType;  // lists kept of each address in this search
  std::vector<U32> silent;              // addresses that let an attribute request of it time out
  U32 kept = 0, asked = 0;
  for (int i : s_fairOrder(info, &address)) {
    const U32 at = address[(size_t)i];
    // asked also counts requests that failed or came back empty. With 18 lists per type, at most
    // 36 requests are sent in one search, however many hits there are.
    if (kept >= LISTS_PER_TYPE || asked >= 2 * LISTS_PER_TYPE || inType[at] >= LISTS_PER_ADDRESS_AND_TYPE ||
        s_perAddress[at] >= LISTS_PER_ADDRESS || std::find(silent.begin(), silent.end(), at) != silent.end()) {
      ++s_u32Dropped;
      continue;
    }
    // The buffer is reused for each hit; emptied first, it cannot pass off the previous unit's
    // list as this one's.
    list[0] = 0;
    ++asked;
    const U32 began = s_now();
    if (!SERVICE_bGetAttributes(s_hServiceHandle, &info.ServiceInfoArray[i], nullptr, list, sizeof list)) {
      // An address that lets one request time out is skipped for the rest of this search, so it
      // costs one wait and not one for each hit. A quick failure does not mark it.
      if (s_now() - began >= SILENT_MS) silent.push_back(at);
      continue;
    }
    if (!list[0]) continue;
    if (!U_SERVICE_DIRECTORY_bAddElement(pNewServiceDirectory, list)) {
      ++s_u32Dropped;
      continue;
    }
    // The counters rise after the list has been stored, so failed, empty and refused ones use up
    // none of the unit's share.
    ++count;
    ++kept;
    ++inType[at];
    ++s_perAddress[at];
  }
  if (info.nCount > 0) SERVICE_bFreeSearchInfo(&info);
}

static void s_findServiceChangesAndUpdateMenus(void)
{
  if (s_u32Dropped > 0)
    log_me("discovery: %u attribute lists of this cycle dropped (at most %u a type, %u a unit)", (unsigned)s_u32Dropped,
           (unsigned)LISTS_PER_TYPE, (unsigned)LISTS_PER_ADDRESS);
  // A cycle that found nothing does not count as every unit having left: the global directory and
  // the menus stay as they were.
  if (count == 0) {
    U_SERVICE_DIRECTORY_vFree(pNewServiceDirectory);
    pNewServiceDirectory = nullptr;
    return;
  }
  ServiceDirectoryType* b = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  ServiceDirectoryType* added = nullptr;
  ServiceDirectoryType* removed = nullptr;
  if (b) {
    // Offers that are new are in the new directory and not in the old; those gone are the reverse.
    // With A and B before and B and C now, added holds C and removed holds A.
    added = U_SERVICE_DIRECTORY_pcSetDifference(pNewServiceDirectory, b);
    removed = U_SERVICE_DIRECTORY_pcSetDifference(b, pNewServiceDirectory);
  }
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(b);
  // From here on b only tells whether there was a previous directory; it has been released and
  // must not be read.
  if (b && (!added || !removed)) {
    // No room for the differences: the offers would miss this cycle's changes, so the cycle is
    // dropped whole and the previous directory stays; the next cycle compares with it again.
    log_me("discovery: no room for the changes of this cycle, the directory stays as it was");
    U_SERVICE_DIRECTORY_vFree(added);
    U_SERVICE_DIRECTORY_vFree(removed);
    U_SERVICE_DIRECTORY_vFree(pNewServiceDirectory);
    pNewServiceDirectory = nullptr;
    return;
  }
  if (b) {
    // Removals go first, so that an offer standing in both sets ends up present.
    T_SLP_CLIENT_vUpdateMenus(removed, FALSE);
    T_SLP_CLIENT_vUpdateMenus(added, TRUE);
  } else {
    // With no earlier directory, as after start or when the network came back, everything found
    // counts as added.
    T_SLP_CLIENT_vUpdateMenus(pNewServiceDirectory, TRUE);
  }
  U_SERVICE_DIRECTORY_vFree(added);
  U_SERVICE_DIRECTORY_vFree(removed);
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(pNewServiceDirectory);
  // The global directory has taken it over; a pointer kept here would let a reset free it.
  pNewServiceDirectory = nullptr;
}

static void s_updateServicesFSM(BOOLEAN bReset)
{
  // Used when the network goes down: the half-filled directory is dropped, and the next cycle
  // begins again with the first type.
  if (bReset) {
    U_SERVICE_DIRECTORY_vFree(pNewServiceDirectory);
    pNewServiceDirectory = nullptr;
    state = STATE_ALLOCATE_DIRECTORY;
    return;
  }
  switch (state) {
    case STATE_ALLOCATE_DIRECTORY:
      pNewServiceDirectory = U_SERVICE_DIRECTORY_pNew();
      // The state is unchanged, so the next tick tries the allocation again.
      if (!pNewServiceDirectory) return;
      serviceIndex = 0;
      count = 0;
      s_u32Dropped = 0;
      s_perAddress.clear();
      state = STATE_SEARCH;
      [[fallthrough]];
    case STATE_SEARCH:
      // One type per call, so the task gets back to its mail between searches. After the last type
      // the older sonar names are searched in the same call.
      s_searchType(serviceNamesFull[serviceIndex]);
      if (++serviceIndex == SERVICE_TYPE_COUNT) {
        for (const char* older : s_olderSonarNamesFull) s_searchType(older);
        state = STATE_FINISH;
      }
      return;
    case STATE_FINISH:
      s_findServiceChangesAndUpdateMenus();
      state = STATE_ALLOCATE_DIRECTORY;
      return;
  }
}

// ---- The poll tick ----

static void s_send(MBOX to, GENERIC_MESSAGE* m)
{
  // A message that was sent belongs to the receiver; one that could not be sent is still ours and
  // is freed here.
  if (L_MBOX_Send(to, &m->msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
}

static void s_sendReady(void)
{
  MSG_ETHERNET_EVENT* m = (MSG_ETHERNET_EVENT*)H_MEMORY_pvCalloc(1, sizeof *m);
  if (!m) return;
  m->header.Cmd = CMD_ID_ETHERNET_EVENT;
  m->eEvent = ETHERNET_EVENT_ADDRESS_READY;
  s_send(M_ETHERNET, &m->header);
}

static void s_sendMulticastReset(void)
{
  GENERIC_MESSAGE* m = (GENERIC_MESSAGE*)H_MEMORY_pvCalloc(1, sizeof *m);
  if (!m) return;
  m->Cmd = CMD_ID_SUDP_IN_MULTICAST_RESET;
  s_send(M_SUDPIN, m);
}

static void s_networkUpFunctions(void)
{
  // Without a handle nothing below can work, so the tick ends here and the next one tries to open
  // it again.
  if (!s_hServiceHandle && !(s_hServiceHandle = SERVICE_hOpenServiceHandle())) return;
  if (bReregister || !servicesRegistered) {
    if (RegisterAllServices()) {
      servicesRegistered = TRUE;
      u32LastRegistrationTime = s_now();
    }
    // Cleared after a failed pass as well. The time of the last success is then still old, so the
    // check at the end sets the flag again in the same tick and the pass is repeated on the next.
    bReregister = FALSE;
  }
  if (servicesRegistered) {
    s_updateServicesFSM(FALSE);
    T_SLP_CLIENT_vHandleConnections();
    // This unit's external receiver counts as a source while it gave data in the last 12 ticks.
    const T_ETHERNET_CALLS* calls = T_ETHERNET_pCalls();
    if (calls->pfnExternalDataTimeout)
      T_SLP_CLIENT_vSetLocalSourceAvailable(SERVICE_SEL_GPS, calls->pfnExternalDataTimeout() <= 12 ? TRUE : FALSE);
  }
  // Due on the first tick more than 15000 ms after the last success. The pass itself runs on the
  // tick after that.
  if (!bReregister && s_now() - u32LastRegistrationTime > 15000) {
    const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
    const BOOLEAN temp = c->pfnTempSensorPresent && (c->pfnTempSensorPresent(0) || c->pfnTempSensorPresent(1));
    for (U32 i = 0; i < SERVICE_SEL_COUNT; ++i)
      if (i != SERVICE_SEL_GPS) T_SLP_CLIENT_vSetLocalSourceAvailable(i, i <= SERVICE_SEL_SONAR_360 ? TRUE : temp);
    bReregister = TRUE;
  }
}

void T_SLP_CLIENT_vPollTick(void)
{
  const BOOLEAN ready = T_ETHERNET_bIsAddressReady();
  // The first tick that finds the address ready only sets this flag; the network is taken as up on
  // the following tick at the earliest.
  if (!s_bFirstReadyPassed) {
    s_bFirstReadyPassed = ready;
    return;
  }
  T_SLP_CLIENT_vCheckForPeersAndWarn();
  if (ready && !networkIsUp) {
    if (pNetworkDownTimer) L_TIMER_Stop(pNetworkDownTimer);
    networkIsUp = TRUE;
    // Forgets what was found before the network went down, so the first finished cycle offers all
    // its finds as added.
    U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
    if (!bSendOnce) {
      s_sendReady();
      bSendOnce = TRUE;
    }
    const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
    if (c->pfnPingSetClientLost) c->pfnPingSetClientLost(FALSE);
  } else if (!ready && networkIsUp) {
    if (pNetworkDownTimer) L_TIMER_Start(pNetworkDownTimer, 40000, 0, SEMA_TIMER_NETWORK_DOWN);
    networkIsUp = FALSE;
    // Drops the search under way, whose lists come from before the break. Clearing bSendOnce below
    // lets the ready event go out again when the network returns.
    s_updateServicesFSM(TRUE);
    bSendOnce = FALSE;
    s_sendMulticastReset();
  }
  if (networkIsUp) s_networkUpFunctions();
  U_SERVER_MONITOR_vCheckForTimeouts();
  T_SLP_CLIENT_vUpdateClients();
  // The alias address can come and go between passes, so it is followed on each tick. A failed
  // withdrawal or registration leaves the flag as it was and is tried again on the next tick.
  if (!RadarAliasAddress() && s_bRadarMasterRegistered) {
    if (s_unregister("radarMaster", "base", RADAR_PORT)) s_bRadarMasterRegistered = FALSE;
  } else if (RadarAliasAddress() && !s_bRadarMasterRegistered) {
    s_bRadarMasterRegistered = RegisterRadar(s_identity(), s_group(SRC_RADAR));
  }
  // Taken after s_networkUpFunctions, whose pass takes the same lock; taken earlier in this
  // function, it would block the task on itself.
  std::lock_guard<std::mutex> hold(s_masterLock);
  if (!s_bVarekMasterRegistered && s_flag(FCC("IBTT"))) s_bVarekMasterRegistered = RegisterVarekMasterService(s_identity());
}

static void s_handleNewData(const MESSAGE_NEW_DATA* m)
{
  switch (m->FourCharId) {
    case FCC("SEND"):
      if (!m->bValid) break;
      if (m->dbValue.u32Val && !s_bNavigationSharingEnabled)
        s_joinNavigationSharing();
      else if (s_bNavigationSharingEnabled)
        s_leaveNavigationSharing();
      break;
    case FCC("SSPM"):
      s_u32Zorb360Mode = m->dbValue.u32Val;
      T_SLP_CLIENT_vSetLocalSourceAvailable(SERVICE_SEL_SONAR_360, s_u32Zorb360Mode == 1 ? TRUE : FALSE);
      break;
    case FCC("SMAC"): T_SLP_CLIENT_vReinitializeSelectorServiceMap(); break;
    case FCC("SN2D"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_SONAR_2D); break;
    case FCC("SNDI"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_SONAR_DI); break;
    case FCC("SNSI"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_SONAR_SI); break;
    case FCC("S360"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_SONAR_360); break;
    case FCC("SNGP"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS); break;
    // The selectors of the first three temperature sources are reached by counting on from the GPS
    // selector, so their order in that enumeration matters here.
    case FCC("SNT1"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS + 1); break;
    case FCC("SNT2"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS + 2); break;
    case FCC("SNT3"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_GPS + 3); break;
    case FCC("SNT4"): T_SLP_CLIENT_bManageNetworkConnection(SERVICE_SEL_TEMP4); break;
    default: break;
  }
}

// After shutdown the task only receives and frees mail.
[[noreturn]] static void s_drainForEver(void)
{
  for (;;) {
    L_SEMA_Wait(SEMA_MBOX_SLPCLIENT);
    while (RTXCMSG* m = L_MBOX_Receive(M_SLPCLIENT)) H_MEMORY_vDumpMail(m);
  }
}

void T_SLP_CLIENT_vMain(void)
{
  log_me("[%d]%s: LWP ID %ld", __LINE__, __func__, (long)syscall(SYS_gettid));
  // With 'SICE' set the task ends before it binds or publishes its mailbox.
  if (s_flag(FCC("SICE"))) {
    L_TASK_Terminate(0);
    return;
  }
  // Bound before the mailbox is published in the database on the next line, so that a sender who
  // finds it there raises the semaphore.
  L_MBOX_DefineSema(M_SLPCLIENT, SEMA_MBOX_SLPCLIENT);
  H_DATABASE_bUpdateEverythingU32(FCC("TSLC"), M_SLPCLIENT, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_STALE);
  s_bNavigationSharingEnabled = s_flag(FCC("SEND")) ? TRUE : FALSE;
  static const FOURCHARID followed[] = {FCC("SN2D"), FCC("SNDI"), FCC("SNSI"), FCC("S360"), FCC("SNGP"),
                                        FCC("SNT1"), FCC("SNT2"), FCC("SNT3"), FCC("SNT4"), FCC("SMAC"),
                                        FCC("SSPM"), FCC("SEND"), FCC("ELPM"), FCC("ECPM"), FCC("OPCS")};
  for (FOURCHARID k : followed) H_DATABASE_bRegisterForDataWithConditions(k, M_SLPCLIENT, TRUE, FALSE, FALSE);
  s_u32Zorb360Mode = s_u32(FCC("SSPM"), 0);
  T_SLP_CLIENT_vReinitializeSelectorServiceMap();
  T_SLP_CLIENT_vSetStartTime(T_SLP_CLIENT_u32NowMs());
  U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  T_SLP_CLIENT_vResetClients();
  s_pPollTimer = L_TIMER_Allocate();
  pNetworkDownTimer = L_TIMER_Allocate();
  // The poll timer drives everything but the mail, so a missing timer is answered with a reset of
  // the unit.
  if (!s_pPollTimer || !pNetworkDownTimer) {
    ERROR_error("./Working/SOURCE/t_slp_client", __LINE__, "No timers available");
    U_RESET_vReset(FALSE, FALSE);
  }
  L_TIMER_Start(s_pPollTimer, 1000, 1000, SEMA_SLPCLIENT_POLL);
  L_SEMA_Signal(SEMA_MBOX_SLPCLIENT);  // mail that came before the binding raised no signal
  static const SEMA waits[] = {SEMA_MBOX_SLPCLIENT, SEMA_SLPCLIENT_POLL, SEMA_TIMER_NETWORK_DOWN, 0};
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(waits);
    if (s == SEMA_SLPCLIENT_POLL) {
      T_SLP_CLIENT_vPollTick();
      continue;
    }
    if (s != SEMA_MBOX_SLPCLIENT) continue;
    // Mail is read until the box is empty, since several messages may stand behind one wake-up.
    while (RTXCMSG* m = L_MBOX_Receive(M_SLPCLIENT)) {
      GENERIC_MESSAGE* g = (GENERIC_MESSAGE*)m;
      if (g->Cmd == CMD_ID_SHUTDOWN) {
        {
          // Set before the services are withdrawn, so that a pairing task cannot announce the
          // anchor master again afterwards. The block ends first because the withdrawal takes the
          // same lock.
          std::lock_guard<std::mutex> hold(s_masterLock);
          s_bShutDown = true;
        }
        if (servicesRegistered && T_ETHERNET_bIsAddressReady()) T_SLP_CLIENT_unregisterAllServices();
        SERVICE_vCloseServiceHandle(s_hServiceHandle);
        s_hServiceHandle = nullptr;
        L_TIMER_Stop(s_pPollTimer);
        L_TIMER_Release(s_pPollTimer);
        // Freed here because the next call does not return, so the release at the end of the loop
        // is not reached.
        H_MEMORY_vDumpMail(m);
        s_drainForEver();
      }
      if (g->Cmd == CMD_ID_NEW_DATA) s_handleNewData((const MESSAGE_NEW_DATA*)m);
      if (g->Cmd == CMD_ID_RESET_POS) {
        // The selector map is rebuilt and the known services are forgotten, so the next cycle that
        // finds any offers them all anew.
        T_SLP_CLIENT_vReinitializeSelectorServiceMap();
        U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
      }
      // Sees each message except the shutdown, including those handled above, so the mail must not
      // be freed before this call.
      T_SLP_CLIENT_vHandleConnectionMail(g);
      H_MEMORY_vDumpMail(m);
    }
  }
}
