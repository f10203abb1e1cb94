// Bluetooth task: the phone app's model_details request answered with this unit's identity,
// its accessories, storage, main settings and readings, and every networked display unit.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/statvfs.h>

#include <bluetooth/bluetooth.h>

#include <string>

#include "dd_sd.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_utils.h"
#include "s_transducer.h"
#include "t_acc.h"
#include "t_btnc_anchor.h"
#include "t_btnc_model.h"
#include "t_chart_load.h"
#include "t_ethernet.h"
#include "t_ethernet_screen.h"
#include "t_ethernet_sources.h"
#include "t_info.h"
#include "t_mmc_storage.h"
#include "t_n_history.h"
#include "t_nav_route.h"
#include "t_nav_twr.h"
#include "t_nav_twr_list.h"
#include "t_nmea_settings.h"
#include "t_slp_client_devices.h"
#include "t_startup_edit.h"
#include "u_acc_seam.h"
#include "u_btnc_json.h"
#include "u_chart_generic.h"
#include "u_convert.h"
#include "u_corvio.h"
#include "u_misc_bluetooth.h"

namespace {

// The maker's model names of the two 360 sonars (bow mount or the other) and of the two
// Ethernet switch models (before version 4000, and from it on).
const char k360BowMount[] = "360 Scanvue Bow Mount", k360Transom[] = "360 Scanvue Transom Mount";
const char kSwitchFirst[] = "NS-5 Network Switch", kSwitchSecond[] = "NS-8 Network Switch";

// Reads exactly four characters, so a key must have at least four.
FOURCHARID Id(const char* k) { return FOURCC(k[0], k[1], k[2], k[3]); }

// The result of the fetch is dropped and v starts as dflt, so a missing item looks the same as one
// holding the default. Callers for whom zero has a meaning pass 0xFFFFFFFF instead.
U32 s_u32(const char* key, U32 dflt = 0)
{
  U32 v = dflt;
  H_DATABASE_bFetchU32(Id(key), &v, nullptr, nullptr);
  return v;
}

S32 s_s32(const char* key)
{
  S32 v = 0;
  H_DATABASE_bFetchS32(Id(key), &v, nullptr, nullptr);
  return v;
}

F32 s_float(const char* key)
{
  F32 v = 0.0f;
  H_DATABASE_bFetchFloat(Id(key), &v, nullptr, nullptr);
  return v;
}

const char* s_onOff(const char* key) { return s_u32(key) != 0 ? "On" : "Off"; }

// The attribute lets the compiler check the arguments against the format, as it does for printf.
std::string s_fmt(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string s_fmt(const char* f, ...)
{
  // Longer results are cut at 159 characters, and vsnprintf still ends them with a zero.
  char buf[160];
  va_list ap;
  va_start(ap, f);
  vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

// A depth in metres in the depth units of 'YUDP'.
std::string s_depth(double metres)
{
  const UNIT_TYPE u = (UNIT_TYPE)s_u32("YUDP");
  // The label must follow the unit used in the conversion below. Units other than feet and fathoms
  // are labelled as metres, and 10 metres in feet reads "32.8ft".
  const char* unit = u == U_FEET ? "ft" : u == U_FATHOMS ? "fthm" : "m";
  return s_fmt("%.1f%s", dConvertFromInternal(metres, D_DEPTH, u), unit);
}

// Versions are whole numbers of thousandths: 2345 becomes "2.345".
std::string s_version(U32 thousandths) { return s_fmt("%4.3f", thousandths * 0.001); }

// Adds fields to the object its caller has open and neither opens nor closes one itself.
void s_head(BtncReply& r)
{
  r.Str("self_test", "Passed");
  r.Str("serial_number", U_MISC_BLUETOOTH_pcFetchSerialNumber());
  r.Str("model", U_MISC_BLUETOOTH_pcFetchModelName());
  char name[64] = {};
  T_ETHERNET_vGetUnitName(name, THIS_UNIT_NAME);
  r.Str("unit_name", name);
  r.Str("model_family", "ORNAX");
  r.Str("software_version", U_MISC_BLUETOOTH_pcFetchFirmwareVersion());
  r.Str("voltage", s_fmt("%.1fV", s_float("IVLT")).c_str());
  // The division drops the started hour: 7199 seconds are reported as "1 hrs".
  r.Str("total_time", s_fmt("%d hrs", (int)(s_u32("SAGE") / 3600)).c_str());
  // Stays in the reply when the address is dynamic and none has been obtained yet.
  char ip[32] = "0.0.0.0";
  // A fixed address is taken from its setting, so it is reported even if the network is not up.
  if (!T_ETHERNET_bIsDynamic()) T_STARTUP_EDIT_vFormatAddress(ip, sizeof ip, s_u32("SIPA"));
  else if (T_ETHERNET_bIsAddressReady()) T_ETHERNET_vGetIPAddress(ip);
  r.Str("ip_address", ip);
}

// Writes one complete accessory object for a device on the network. deviceName is the lookup key
// for address and version, so it must be the name the device list uses. Both texts start empty, so
// a lookup that fills nothing sends empty addresses.
void s_networked(BtncReply& r, const char* type, const char* deviceName, const char* model)
{
  char mac[SLP_CLIENT_TEXT_BYTES] = {}, ip[SLP_CLIENT_TEXT_BYTES] = {};
  T_SLP_CLIENT_vFindDeviceInfoByName(deviceName, mac, ip);
  log_me("[%d]%s: %s mac %s ip %s\n", __LINE__, __func__, deviceName, mac, ip);
  r.Item(JSON_TYPE_OBJECT, nullptr);
  r.Str("type", type);
  r.Str("status", "CONNECTED");
  // Version 0 means none is known, and the field is then left out instead of sent as "0.000".
  if (const U32 v = U_ACC_SEAM_u32ClientVersion(deviceName)) r.Str("software_version", s_version(v).c_str());
  r.Str("model", model);
  r.Str("mac_address", mac);
  r.Str("ip_address", ip);
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
}

std::string s_remoteMac(const char* controller)
{
  char out[18];
  T_BTNC_vRemoteMacAddress(controller, out);
  return out;
}

// One accessory gives two objects in the array, the controller and its remote. The remote has no
// entry of its own in the lookup, so its addresses come from the controller's.
void s_autopilot(BtncReply& r, const char* name)
{
  char mac[SLP_CLIENT_TEXT_BYTES] = {}, ip[SLP_CLIENT_TEXT_BYTES] = {};
  T_SLP_CLIENT_vFindDeviceInfoByName(name, mac, ip);
  // Picks the model names of both objects, so controller and remote are reported as the same
  // generation.
  const bool v3 = s_u32("IP30") != 0;
  r.Item(JSON_TYPE_OBJECT, nullptr);
  r.Str("type", name);
  r.Str("status", "CONNECTED");
  r.Str("model", v3 ? "Corvio Link 3.0 Bluetooth" : "Corvio Link Controller");
  r.Str("mac_address", mac);
  r.Str("ip_address", ip);
  if (const U16 v = T_CORVIO_u16GetVersion()) r.Str("software_version", s_version(v).c_str());
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
  r.Item(JSON_TYPE_OBJECT, nullptr);
  r.Str("type", "Corvio Remote");
  r.Str("model", v3 ? "Corvio Link Remote Bluetooth" : "Corvio Link Remote Legacy");
  r.Str("status", "CONNECTED");
  // The hardware address is derived from the controller's by T_BTNC_vRemoteMacAddress, while the
  // IP address is the controller's own.
  r.Str("mac_address", s_remoteMac(mac).c_str());
  r.Str("ip_address", ip);
  if (const U16 v = T_CORVIO_u16GetRemoteSwVersion()) r.Str("software_version", s_version(v).c_str());
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
}

void s_gps(BtncReply& r, const char* name, const char* mac)
{
  static const char* const kKinds[] = {nullptr, "Legacy", "Ublox", "Navorb", "Teseo II", "Heading + Sensor"};
  const U32 kind = s_u32("GPSC");
  r.Item(JSON_TYPE_OBJECT, nullptr);
  // Kind 0 has no entry in the table and takes the accessory's name. Kinds 1 to 5 index the table,
  // and the check against 5 keeps a newer kind from reading past its end.
  r.Str("type", kind == 0 ? name : kind <= 5 ? kKinds[kind] : "unknown");
  r.Str("mac_address", mac);
  r.Str("status", "CONNECTED");
  r.Item(JSON_TYPE_OBJECT, "properties");
  DB_TEXT_TABLE fix = T_NMEA_pFixType();
  // Entry 0 is the first language of the text table, so the reply does not change with the
  // language chosen on the unit.
  r.Str("fix_type", fix != nullptr && fix[0] != nullptr ? fix[0] : "");
  U32 when = 0;
  BOOLEAN valid = FALSE;
  // The clock is used only if the fetch succeeds and the value is marked valid.
  if (H_DATABASE_bFetchU32(FCC("IDTM"), &when, &valid, nullptr) && valid) {
    char time[64] = {}, date[64] = {};
    BOOLEAN blink = FALSE;
    T_INFO_vFormatTimeAscii((time_t)when, TRUE, TRUE, time, date, &blink, FALSE);
    r.Str("date", date);
    r.Str("time", time);
  } else {
    // Sent as explicit nulls, so both keys are present even when the time is unknown.
    r.Item(JSON_TYPE_NULL, "date");
    r.Item(JSON_TYPE_NULL, "time");
  }
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
}

// Context handed through the visitor's void pointer. It lives on the stack of s_accessories, so it
// is good only during the visit.
struct ANCHOR_ROWS {
  BtncReply* r;
  bool pair;
};

// Called for an entry of the device list and writes one object for it. pair asks for the side as
// well, which matters only when two anchors have to be told apart.
void s_anchorRow(void* ctx, const VAREK_DEVICE_ITEM* e)
{
  ANCHOR_ROWS* a = (ANCHOR_ROWS*)ctx;
  // The list also holds devices that are known but not connected, and devices of other kinds.
  if (!e->bStatusConnected || e->eVarekId != varekPeerTypeVarek) return;
  bdaddr_t b;
  memcpy(b.b, &e->tBdMacAddress, 6);
  char text[18];
  // ba2str prints the last byte first: the bytes 06 05 04 03 02 01 give "01:02:03:04:05:06".
  ba2str(&b, text);
  a->r->Item(JSON_TYPE_OBJECT, nullptr);
  a->r->Str("type", e->deviceName);
  a->r->Str("status", "CONNECTED");
  a->r->Str("mac_address", text);
  a->r->Str("software_version", e->softwareVersion);
  // Anything but the left designation is reported as right.
  if (a->pair) a->r->Str("designation", e->eDesignation == varekDesignationLeft ? "Left/Port" : "Right/Starboard");
  a->r->Item(JSON_TYPE_OBJECT_END, nullptr);
}

// The Ethernet switches among the networked devices: the model by the version (switches from
// version 4000 on are of the newer model), the serial number when the switch gave one.
void s_switches(BtncReply& r)
{
  static const char kSwitch[] = "ethernet switch";
  const U32 n = T_SLP_CLIENT_u32TotalConnectedDevices();
  for (U32 i = 0; i < n; i++) {
    char model[SLP_CLIENT_MODEL_BYTES] = {}, mac[SLP_CLIENT_TEXT_BYTES] = {}, ip[SLP_CLIENT_TEXT_BYTES] = {};
    char unit[SLP_CLIENT_TEXT_BYTES + 8] = {};
    U32 code = 0;
    // The order of the tests matters: the lookup fills model, which the comparison then reads.
    // Only the first 15 characters are compared, so a model text with something after "ethernet
    // switch" still counts.
    if (!T_SLP_CLIENT_bIsDeviceAlive(i) ||
        T_SLP_CLIENT_vFindDeviceInfoByIndex(i, model, mac, ip, unit, &code) != DEVICE_ACCESSORY ||
        strncmp(model, kSwitch, sizeof kSwitch - 1) != 0)
      continue;
    r.Item(JSON_TYPE_OBJECT, nullptr);
    r.Str("type", kSwitch);
    char text[SLP_CLIENT_SERIAL_BYTES + 8] = {};
    U32 version = 0;
    // Without a version the model cannot be told, so both fields are left out together.
    if (T_SLP_CLIENT_bFindRemoteDeviceVersion(text, i, &version) && version != 0) {
      r.Str("model", version < 4000 ? kSwitchFirst : kSwitchSecond);
      r.Str("software_version", text);
    }
    char serial[SLP_CLIENT_SERIAL_BYTES + 8] = {};
    // A serial text that is empty or starts with a dash is treated as no serial number.
    if (T_SLP_CLIENT_bFindRemoteDeviceSerial(serial, i) && serial[0] != 0 && serial[0] != '-') r.Str("serial_number", serial);
    r.Str("status", "CONNECTED");
    r.Str("mac_address", mac);
    r.Str("ip_address", ip);
    r.Item(JSON_TYPE_OBJECT_END, nullptr);
  }
}

// Writes the accessories array from the connected entries of the accessory list, choosing the form
// of each by its item identifier. An entry may give one object, two for the autopilot, or one for
// each connected anchor. Connected entries with an identifier not named here are logged but not
// sent.
void s_accessories(BtncReply& r, const char* ownMac)
{
  r.Item(JSON_TYPE_ARRAY, "accessories");
  // Brings bConnected up to date before the walk relies on it.
  T_ACC_vUpdateAccessoryStatus();
  for (SUPPORTED_ACCESSORY* p = T_ACC_pGetAccoryList(); p != nullptr; p = p->next) {
    const FOURCHARID id = p->FourCharId;
    // The first language's name. It goes into the reply and also serves as the lookup key in
    // s_networked, so it must not be translated.
    const char* name = p->pAccessoryName != nullptr && p->pAccessoryName[0] != nullptr ? p->pAccessoryName[0] : "";
    log_me("[%d]%s: %s is %s, fcid %c%c%c%c\n", __LINE__, __func__, name, p->bConnected ? "connected" : "not connected",
           (char)(id >> 24), (char)(id >> 16), (char)(id >> 8), (char)id);
    if (!p->bConnected) continue;
    if (id == FCC("IPUF")) {
      s_autopilot(r, name);
    } else if (id == FCC("ISTW") || id == FCC("ITMP") || id == FCC("IBTR") || id == FCC("IBTD")) {
      // These have no network entry to look up, so they are given the unit's own hardware address.
      r.Item(JSON_TYPE_OBJECT, nullptr);
      r.Str("type", name);
      r.Str("mac_address", ownMac);
      r.Str("status", "CONNECTED");
      r.Item(JSON_TYPE_OBJECT_END, nullptr);
    } else if (id == FCC("GPSC") || id == FCC("IPFI")) {
      s_gps(r, name, ownMac);
    } else if (id == FCC("IMSS")) {
      s_networked(r, name, name, s_u32("YBMT") != 0 ? k360BowMount : k360Transom);
    } else if (id == FCC("IRDR")) {
      // Only the low byte is the model code: 0x153 gives 0x53, which is 83. A code not listed
      // falls back to the accessory's name.
      const U32 code = s_u32("SRMC") & 0xFF;
      const char* model = code == 83 ? "Radar (QZ7306 CHIRP)" : code == 6 ? "Korvan KR-1R" : code == 14 ? "Korvan KR-9R"
                          : code == 10                                           ? "Korvan KR-10R"
                                                                                 : name;
      s_networked(r, name, name, model);
    } else if (id == FCC("SNID")) {
      s_networked(r, name, name, name);
    } else if (id == FCC("IBTT")) {
      // The search result tells whether two anchors work as a pair, which makes s_anchorRow add
      // the side.
      ANCHOR_ROWS rows = {&r, U_ACC_SEAM_eGetVarekSearchResult() == PAIRED_VAREKS};
      T_BTNC_vVisitVarekDeviceList(0, s_anchorRow, &rows);
    }
  }
  // Switches come from the network list and not from the accessory list, but belong to the same
  // array, so they are added before it is closed.
  s_switches(r);
  r.Item(JSON_TYPE_ARRAY_END, nullptr);
}

// The counts are 64 bits wide before they are multiplied: a card of 67108864 KB is 68719476736
// bytes, far beyond 32 bits.
void s_capacity(BtncReply& r, U64 freeKB, U64 totalKB)
{
  r.Int64("available_capacity", (S64)(freeKB * 1024));
  r.Int64("total_capacity", (S64)(totalKB * 1024));
}

void s_storage(BtncReply& r)
{
  r.Item(JSON_TYPE_ARRAY, "storage");
  r.Item(JSON_TYPE_OBJECT, nullptr);
  r.Str("name", "internal");
  r.Item(JSON_TYPE_NULL, "device_id");
  struct statvfs st = {};
  // Free space is f_bavail, the blocks an ordinary user may fill, so it can be less than all free
  // blocks. Both counts are in units of f_frsize. If the call fails, zeros are sent and the fields
  // stay present.
  if (statvfs(HP_Path("/usr/korvel/download/").c_str(), &st) == 0)
    s_capacity(r, (U64)st.f_bavail * st.f_frsize / 1024, (U64)st.f_blocks * st.f_frsize / 1024);
  else s_capacity(r, 0, 0);
  r.Item(JSON_TYPE_BOOLEAN_TRUE, "writeable");
  r.Item(JSON_TYPE_OBJECT_END, nullptr);

  static const char* const kKinds[] = {"Vavudiziz", "Tarnvale", "Depthora Coastrim", "Plotvault", "Tarnvale", "Quarrow", "Tarnvale Plus"};
  // The default is out of range, so a missing item gives "Unknown" and not the first kind.
  const U32 kind = s_u32("CSL0", 0xFFFFFFFF);
  log_me("[%d]%s: i = %d, slot type %d\n", __LINE__, __func__, 0, (int)kind);
  r.Item(JSON_TYPE_OBJECT, nullptr);
  r.Str("name", "sdcard1");
  if (s_u32("CSD0") != 0) {
    // the card's identification register: stable for the card, whatever it holds
    U8 cid[DD_SD_CID_BYTES] = {};
    DD_SD_vGetCID(0, cid);
    char id[2 * DD_SD_CID_BYTES + 1] = {};
    // Each pass writes two digits and a zero, and the next pass overwrites that zero: 0x03 and
    // 0xA5 give "03a5". The extra byte in id holds the last zero.
    for (int i = 0; i < DD_SD_CID_BYTES; i++) snprintf(id + 2 * i, 3, "%02x", cid[i]);
    r.Str("device_id", id);
    VOL_INFO v = {};
    if (T_MMC_bGetVolumeInfoFromDeviceIndex(0, &v)) s_capacity(r, v.u32FreeKB, v.u32TotalKB);
    else s_capacity(r, 0, 0);
    r.Str("description", kind < 7 ? kKinds[kind] : "Unknown");
    r.Item(T_MMC_bIsCardWriteable(0) ? JSON_TYPE_BOOLEAN_TRUE : JSON_TYPE_BOOLEAN_FALSE, "writeable");
  } else {
    // An empty slot sends the same keys as a full one, with a null identifier and zero capacity,
    // so the reader need not handle missing fields.
    r.Item(JSON_TYPE_NULL, "device_id");
    s_capacity(r, 0, 0);
    r.Item(JSON_TYPE_BOOLEAN_FALSE, "writeable");
    r.Str("description", "Unknown");
  }
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
  r.Item(JSON_TYPE_ARRAY_END, nullptr);
}

void s_systemSettings(BtncReply& r)
{
  // In the order of the language numbers of 'SLNG', so an entry may not be moved. The bound of 27
  // used below is the length of this table.
  static const char* const kLanguages[] = {
      "ENGLISH",  "DANISH",   "DUTCH",   "FINNISH",   "FRENCH",   "GERMAN",     "GREEK",   "HUNGARIAN",          "ITALIAN",
      "NORWEGIAN", "POLISH",  "PORTUGUESE", "SPANISH", "SWEDISH", "CZECH",      "CROATIAN", "RUSSIAN",            "BULGARIAN",
      "ESTONIAN", "LATVIAN",  "LITHUANIAN", "TURKISH", "JAPANESE", "KOREAN",    "CHINESE_SIMPLIFIED", "CHINESE_TRADITIONAL",
      "ENGLISH_UNICODE"};
  r.Item(JSON_TYPE_OBJECT, "System Settings");
  r.Str("Backlight", s_fmt("%d", (int)s_u32("SBAK")).c_str());
  // Palette 1 is the one that counts as day; every other value is reported as night mode on.
  r.Str("Night Mode", s_u32("SPAL") == 1 ? "Off" : "On");
  const U32 lang = s_u32("SLNG");
  r.Str("Language", lang < 27 ? kLanguages[lang] : "ENGLISH");
  r.Str("Asian Mode", s_u32("SLNS") != 0 ? "Asian" : "Western");
  const U32 src = s_u32("SCSL");
  // The entry for source 1 is empty because its name is asked from the chart code below. A bare
  // lookup with 1 would pass a null text.
  static const char* const kSources[] = {"Auto", nullptr, "Chart Card", "FishN'Chip Card", "Veltrane Basemap"};
  const char* const* internal = src == 1 ? T_CHART_sGetInternalMapString() : nullptr;
  r.Str("Map Source", src == 1 ? (internal != nullptr && internal[0] ? internal[0] : "") : src < 5 ? kSources[src] : "Unknown");
  const char* const kTransducers[] = {"Subscribed Transducer 2D", "Subscribed Transducer DI", "Subscribed Transducer SI",
                                      "Subscribed Transducer 360"};
  // i is also the number by which the transducer source is asked for, so the names must keep this
  // order.
  for (U32 i = 0; i < 4; i++) {
    char text[SLP_CLIENT_MODEL_BYTES] = {};
    r.Str(kTransducers[i], T_ETHERNET_bGetSelectedTransducer(i, text) ? text : "None");
  }
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
}

void s_systemInfo(BtncReply& r)
{
  r.Item(JSON_TYPE_OBJECT, "System Info");
  // 'BDEP' holds the identifier of the item that carries the depth, not the depth itself, so two
  // fetches are needed. With no such item the depth is reported as zero.
  const U32 depthKey = s_u32("BDEP");
  F32 depth = 0.0f;
  if (depthKey != 0) H_DATABASE_bFetchFloat(depthKey, &depth, nullptr, nullptr);
  r.Str("Depth", s_depth(depth).c_str());
  r.Str("COG", s_fmt("%.1f", s_float("IHDG")).c_str());
  const UNIT_TYPE su = (UNIT_TYPE)s_u32("SUSP");
  // Speeds in units other than km/h and knots are labelled "mph".
  r.Str("SOG", s_fmt("%.1f%s", dConvertFromInternal(s_float("ISOG"), D_SPEED, su), su == U_KPH ? "kph" : su == U_KNOTS ? "kts" : "mph")
                   .c_str());
  r.Str("Hdg", s_fmt("%.1f", s_float("IHDC")).c_str());
  r.Str("Number Of Waypoints", s_fmt("%d", (int)T_NAV_nGetWaypointsCount(0)).c_str());
  r.Str("Number Of Routes", s_fmt("%d", (int)T_NAV_nGetRoutesCount()).c_str());
  U32 tracks = 0;
  // Only the count goes into the reply, but the call also fills the list, so it needs the array.
  U16 indexes[64];  // the store lists at most 50
  T_NAV_vGetTracks(&tracks, indexes);
  r.Str("Number Of Tracks", s_fmt("%d", (int)tracks).c_str());
  static const char* const kSources[] = {"Vavudiziz", "QZ Tarnvale", "CARTIX", "Test", "Veltrane Vx", "Unknown"};
  const U32 mode = (U32)U_CHART_GENERIC_eGetChartSourceMode();
  // The mode was made unsigned, so this one comparison also catches a negative value; anything out
  // of range reads "Unknown".
  r.Str("Selected Map Source", kSources[mode < 6 ? mode : 5]);
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
}

// The display frequency of a sonar source: 'YDIF' or 'YSIF' against the frequency items.
std::string s_frequency(const char* key, bool chirp)
{
  // The frequency is named by comparing the chosen value with the values of the four items, so it
  // follows them if they change.
  const U32 f = s_u32(key);
  const char* text = "Unknown";
  const struct {
    const char* item;
    const char* text;
  } kList[] = {{"SSF1", "ZORB"}, {"SSF3", "262 kHz"}, {"SSF4", "455 kHz"}, {"SSF5", "800 kHz"}};
  // The default for a missing item differs from the zero that a missing key gives, so two absent
  // values do not match. The loop runs to the end, so the last match wins if two items hold the
  // same value.
  for (const auto& e : kList)
    if (f == s_u32(e.item, 0xFFFFFFFF)) text = e.text;
  return chirp ? s_fmt("%s CHIRP", text) : std::string(text);
}

bool s_in(U32 v, std::initializer_list<U32> list)
{
  for (U32 x : list)
    if (v == x) return true;
  return false;
}

void s_range(BtncReply& r, const char* name, const char* a, const char* b)
{
  r.Str(name, s_fmt("%d-%d", (int)s_s32(a), (int)s_s32(b)).c_str());
}

// The stored values are scaled by 1000 for the reply: 0.95 and 1.05 become "950.0-1050.0".
void s_zorb(BtncReply& r, const char* name, const char* a, const char* b)
{
  r.Str(name, s_fmt("%.1f-%.1f", s_float(a) * 1000.0, s_float(b) * 1000.0).c_str());
}

// Writes up to two objects, one for DI and one for SI, according to the transducer number. A
// transducer in neither list gives an empty array. The lists decide which bands are sent, so a new
// transducer number has to be added to each list that applies.
void s_spectrum(BtncReply& r, U32 xdcr)
{
  r.Item(JSON_TYPE_ARRAY, "CHIRP Frequency Spectrum");
  if (s_in(xdcr, {15, 17, 18, 26, 28, 30, 31, 33, 35, 36, 37})) {
    r.Item(JSON_TYPE_OBJECT, nullptr);
    s_range(r, "DI: 455kHz", "YC4L", "YC4U");
    // Of the transducers in this list, 33 is the one without the 800 kHz band.
    if (xdcr != 33) s_range(r, "DI: 800kHz", "YC8L", "YC8U");
    // The outer list without 15, 17 and 18, which have no such band.
    if (s_in(xdcr, {26, 28, 30, 31, 33, 35, 36, 37})) s_zorb(r, "DI: Zorb", "YC1L", "YC1U");
    r.Item(JSON_TYPE_OBJECT_END, nullptr);
  }
  if (s_in(xdcr, {9, 10, 25, 26, 31, 34, 36, 37})) {
    r.Item(JSON_TYPE_OBJECT, nullptr);
    s_range(r, "SI: 455kHz", "YCEL", "YCEU");
    // Composite DI mode reduces the bands: transducer 26 sends just 455 kHz here but all three in
    // the other mode. Transducer 34 is the reverse and sends its second band only here.
    if (T_N_HISTORY_bGetCompositeDIMode()) {
      if (xdcr == 10) s_range(r, "SI: 800kHz", "YCFL", "YCFU");
      if (xdcr == 34) s_zorb(r, "SI: Zorb", "YCAL", "YCAU");
    } else {
      if (s_in(xdcr, {10, 26, 31, 36, 37})) s_range(r, "SI: 800kHz", "YCFL", "YCFU");
      if (s_in(xdcr, {26, 31, 36, 37})) s_zorb(r, "SI: Zorb", "YCAL", "YCAU");
    }
    r.Item(JSON_TYPE_OBJECT_END, nullptr);
  }
  r.Item(JSON_TYPE_ARRAY_END, nullptr);
}

// A stored depth of exactly zero stands for automatic, so one item gives both the mode and the
// value. Any other value counts as set by hand.
void s_modeAndDepth(BtncReply& r, const char* mode, const char* depth, const char* key)
{
  const F32 v = s_float(key);
  r.Str(mode, v == 0.0f ? "Auto" : "M");
  r.Str(depth, v == 0.0f ? "Auto" : s_depth(v).c_str());
}

void s_sonarSettings(BtncReply& r)
{
  const U32 xdcr = s_u32("YST1");
  r.Item(JSON_TYPE_OBJECT, "Sonar Settings");
  const ARRAY_OF_STRING_PTRS* name = S_TRANSDUCER_pasGetTransducerName(s_u32("SSTS"));
  r.Str("Connected Transducer", name != nullptr && (*name)[0] != nullptr ? (*name)[0] : "Unknown");
  const U32 spectrum = s_u32("YICA");
  r.Str("Display Spectrum", spectrum == 0 ? "Full" : spectrum == 1 ? "Wide" : "Narrow");
  static const char* const kFreq[] = {"Low Frequency",         "Medium Frequency",       "High Frequency",
                                      "Low / Medium Frequency", "Low / High Frequency",  "Medium / High Frequency",
                                      "High (455 kHz) Frequency"};
  const U32 f = s_u32("YCFT");
  // The stored values start at 11: 15 gives index 4, "Low / High Frequency". Values outside 11 to
  // 17 would miss the table.
  r.Str("2D Display Frequency", f >= 11 && f <= 17 ? kFreq[f - 11] : "Unknown");
  const bool chirp = s_u32("SCIC") != 0 && s_u32("YCIE") != 0;
  // CHIRP changes the name of the field as well as its value, so one name of each pair is sent and
  // the other is absent.
  r.Str(chirp ? "DI CHIRP Display Frequency" : "DI Display Frequency", s_frequency("YDIF", chirp).c_str());
  r.Str(chirp ? "SI CHIRP Display Frequency" : "SI Display Frequency", s_frequency("YSIF", chirp).c_str());
  r.Str("2D CHIRP Mode", s_onOff("YCFE"));
  r.Str("DI CHIRP Mode", s_onOff("YCIE"));
  r.Str("SI CHIRP Mode", s_onOff("YCJE"));
  // The lists do not overlap and at most one offset is sent. A transducer in none of them sends no
  // offset field.
  if (s_in(xdcr, {4, 5, 8, 18, 22, 25})) r.Str("Low Sensitivity Offset", s_fmt("%d", (int)s_s32("SSS5")).c_str());
  else if (s_in(xdcr, {1, 2, 9, 10, 11, 17, 24, 26})) r.Str("Medium Sensitivity Offset", s_fmt("%d", (int)s_s32("SSS8")).c_str());
  else if (xdcr == 15) r.Str("High (455 kHz) Sensitivity Offset", s_fmt("%d", (int)s_s32("SSS4")).c_str());
  r.Str("Surface Clutter", s_fmt("%d", (int)s_s32("SSCL")).c_str());
  r.Str("2D Dualvex", s_u32("YTVG") != 0 ? "Clear Mode" : "Max Mode");
  r.Str("SI Background Pinging", s_onOff("YSIA"));
  s_modeAndDepth(r, "Max Depth Mode", "Max Depth", "YSMD");
  r.Str("Depth Offset", s_depth(s_float("YDPO")).c_str());
  const U32 water = s_u32("YSWA");
  // Values other than 0 and 2 are reported as deep salt water.
  r.Str("Water Type", water == 0 ? "Fresh" : water == 2 ? "Salt (shallow)" : "Salt (deep)");
  r.Str("2D Sensitivity", s_fmt("%d", (int)s_s32("SSS2")).c_str());
  s_modeAndDepth(r, "Lower Range Mode", "Lower Range", "YSLD");
  const U32 wc = s_u32("YISF");
  r.Str("Water Column Sensitivity", wc == 0 ? "Off" : s_fmt("%d", (int)wc).c_str());
  r.Str("DI Sensitivity", s_fmt("%d", (int)s_s32("SDSS")).c_str());
  r.Str("SI Sensitivity", s_fmt("%d", (int)s_s32("SSSS")).c_str());
  r.Str("SI Range", s_depth(s_float("YSSR")).c_str());
  r.Str("360 Pinging On/Off", s_u32("MBMS") == 0 ? "off" : "On");
  r.Str("360 Range", s_depth(s_float("YASR")).c_str());
  r.Str("Sonar On/Off", s_onOff("SSEN"));
  // The spectrum array belongs inside the sonar settings, so it is written before the object
  // closes.
  s_spectrum(r, xdcr);
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
}

// Writes one object for each display unit that answers on the network. They stand beside this
// unit's own object in the models array and carry only what the unit has reported.
void s_units(BtncReply& r)
{
  static const char* const kGps[] = {nullptr, "Legacy", "Ublox", "Navorb", "Teseo II", "Heading + Sensor"};
  const U32 n = T_SLP_CLIENT_u32TotalConnectedDevices();
  for (U32 i = 0; i < n; i++) {
    char model[SLP_CLIENT_MODEL_BYTES] = {}, mac[SLP_CLIENT_TEXT_BYTES] = {}, ip[SLP_CLIENT_TEXT_BYTES] = {};
    char unit[SLP_CLIENT_TEXT_BYTES + 8] = {};
    U32 code = 0;
    if (!T_SLP_CLIENT_bIsDeviceAlive(i) || T_SLP_CLIENT_vFindDeviceInfoByIndex(i, model, mac, ip, unit, &code) != DEVICE_CONTROL_HEAD)
      continue;
    r.Item(JSON_TYPE_OBJECT, nullptr);
    r.Str("model", model);
    r.Str("model_family", code > 45 ? "ORNAX" : "legacy");
    r.Str("mac_address", mac);
    r.Str("ip_address", ip);
    r.Str("unit_name", unit);
    char text[SLP_CLIENT_SERIAL_BYTES + 8] = {};
    U32 version = 0;
    // text is used again for each field and sent only when its lookup succeeds, so a failed one
    // leaves its field out and does not repeat the value before.
    if (T_SLP_CLIENT_bFindRemoteDeviceVersion(text, i, &version)) r.Str("software_version", text);
    if (T_SLP_CLIENT_bFindRemoteDeviceSerial(text, i)) r.Str("serial_number", text);
    if (T_SLP_CLIENT_bFindRemoteControlHeadVoltage(text, i)) r.Str("voltage", text);
    if (T_SLP_CLIENT_bFindRemoteControlHeadTotalTime(text, i)) r.Str("total_time", text);
    BOOLEAN temp = FALSE, speed = FALSE, remote = FALSE, dongle = FALSE;
    T_SLP_CLIENT_vFindRemoteSerialDevices(i, &temp, &speed, &remote, &dongle);
    if (temp) r.Str("temperature", "yes");
    if (speed) r.Str("speed", "yes");
    // A remote outranks a dongle, so a unit with both is reported with "yes".
    if (remote) r.Str("BT Remote", "yes");
    else if (dongle) r.Str("BT Remote", "dongle");
    U32 internal = 0, external = 0;
    T_SLP_CLIENT_vFindRemoteGPS(i, &internal, &external);
    // An external receiver outranks the internal one. The range check keeps the empty entry 0 and
    // values beyond the table from being used.
    if (external >= 1 && external <= 5) r.Str("GPS", kGps[external]);
    else if (internal == 1 || internal == 2) r.Str("GPS", "Internal");
    r.Item(JSON_TYPE_OBJECT_END, nullptr);
  }
}

}  // namespace

// Takes the remote's address to be the controller's plus one in the last byte: "00:11:22:33:44:55"
// gives "00:11:22:33:44:56". A text that does not hold six hexadecimal parts is passed on as it
// is, cut to 17 characters.
void T_BTNC_vRemoteMacAddress(const char* pcController, char acOut[18])
{
  unsigned b[6];
  if (sscanf(pcController, "%2x:%2x:%2x:%2x:%2x:%2x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6) {
    snprintf(acOut, 18, "%s", pcController);
    return;
  }
  // The sum is masked to one byte and nothing is carried, so a last byte of ff becomes 00 and the
  // other five stay as they were. The result is in lower case.
  snprintf(acOut, 18, "%02x:%02x:%02x:%02x:%02x:%02x", b[0] & 0xFF, b[1] & 0xFF, b[2] & 0xFF, b[3] & 0xFF, b[4] & 0xFF,
           (b[5] + 1) & 0xFF);
}

// Builds the whole reply in one pass, so the calls must follow the nesting: this unit's object is
// opened, filled and closed first, then s_units adds the others to the same array. The return
// value is the result of sending.
BOOLEAN T_BTNC_bHandleModelDetails(const DEVICE_REQUEST* req)
{
  T_SLP_CLIENT_vFindConnectedDevices();  // the networked units as they are now
  // A missing request still gets a reply, built with a null identifier.
  BtncReply r(req != nullptr ? req->id : nullptr);
  r.Item(JSON_TYPE_ARRAY, "models");
  r.Item(JSON_TYPE_OBJECT, nullptr);
  s_head(r);
  char mac[32] = {};
  // The unit's own hardware address is also handed to s_accessories, for the accessories that have
  // none of their own.
  T_STARTUP_EDIT_vFormatMACAddress(mac, sizeof mac);
  r.Str("mac_address", mac);
  s_accessories(r, mac);
  s_storage(r);
  s_systemSettings(r);
  s_systemInfo(r);
  s_sonarSettings(r);
  r.Item(JSON_TYPE_OBJECT_END, nullptr);
  s_units(r);
  r.Item(JSON_TYPE_ARRAY_END, nullptr);
  return r.Send();
}
