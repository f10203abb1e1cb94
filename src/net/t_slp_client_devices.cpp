// The unit list and the master lookups (see the header).
#include "t_slp_client_devices.h"

#include <arpa/inet.h>
#include <net/if_arp.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "h_database.h"
#include "h_memory.h"
#include "hp_path.h"
#include "hp_udp.h"
#include "l_timer.h"
#include "l_utils.h"
#include "service.h"
#include "slp.h"
#include "t_ethernet_calls.h"
#include "t_ethernet_sources.h"
#include "t_fcidserver.h"
#include "t_sudp_in.h"
#include "u_service_directory.h"

namespace {

struct NET_DEVICE_INFO_FOR_BT {
  char cModel[SLP_CLIENT_MODEL_BYTES];
  char cSerial[SLP_CLIENT_SERIAL_BYTES];
  char cMAC[20];
  char cIP[20];
  char cUnitName[SLP_CLIENT_UNIT_NAME_CHARS + 1];
  U32 u32UnitModel;
  U32 u32IPAddress;  // first octet most significant
  U32 u32SoftwareVersion;
  U32 u32SEDU, u32SEIU, u32SENU;
  float fVolt;
  U32 u32Time;
  NET_DEVICE_TYPE eDeviceType;
  BOOLEAN bFound, bAlive, bHasTemp, bHasSpeed, bBTRemote, bBTRemoteDongle;
  U32 u32GPSInternal, u32GPSExternal;
};

const char kNoMac[] = "--:--:--:--:--:--", kNoIp[] = "-.-.-.-";

// One lock for the list: the rebuilding task, the settings-item server and the readers. It is
// never held across a question or its pause, so that answers can be stored meanwhile.
std::recursive_mutex s_lock;
NET_DEVICE_INFO_FOR_BT s_ConnectedDeviceInfo[SLP_CLIENT_MAX_DEVICES];
U32 s_u32ConnectedDevices = 0;
char s_cNMEA2KIP[18];
U32 s_u32PacingMs = 300;
std::atomic<void (*)(FOURCHARID, U32, U32)> s_pfnAnswerObserver{nullptr};
std::atomic<void (*)(FOURCHARID, U32)> s_pfnRequester{T_FCIDSERVER_vRequestData};

struct Hold {
  Hold() { s_lock.lock(); }
  ~Hold() { s_lock.unlock(); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
};

// Network text bounded into a field, never read as a format.
void Copy(char* out, size_t size, const char* text)
{
  snprintf(out, size, "%s", text ? text : "");
}

bool Attr(const char* list, const char* name, std::string* out)
{
  char* v = nullptr;
  if (!SERVICE_bParseAttribute(list, name, &v) || !v) return false;
  *out = v;
  SERVICE_bFreeAttribute(v);
  return true;
}

U32 Num(const char* list, const char* name, U32 fallback)
{
  std::string v;
  if (!Attr(list, name, &v) || v.empty()) return fallback;
  char* end = nullptr;
  const unsigned long n = strtoul(v.c_str(), &end, 10);
  return end && *end == 0 ? (U32)n : fallback;
}

// A dotted IPv4 text, first octet most significant; false when it is not one.
bool Dotted(const char* text, U32* pAddress)
{
  unsigned a, b, c, d;
  char tail;
  if (!text || sscanf(text, "%3u.%3u.%3u.%3u%c", &a, &b, &c, &d, &tail) != 4 || a > 255 || b > 255 || c > 255 ||
      d > 255)
    return false;
  *pAddress = a << 24 | b << 16 | c << 8 | d;
  return true;
}

// Six hex pairs separated by ':'; the low three bytes.
bool MacLow(const char* text, U32* pLow)
{
  unsigned m[6];
  char tail;
  if (!text || sscanf(text, "%2x:%2x:%2x:%2x:%2x:%2x%c", &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &tail) != 6)
    return false;
  *pLow = m[3] << 16 | m[4] << 8 | m[5];
  return true;
}

U32 LocalMac(void)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(FCC("SMAC"), &v, &valid, nullptr) && valid ? v & 0xFFFFFFu : 0;
}

U32 Item(FOURCHARID key)
{
  U32 v = 0;
  BOOLEAN valid = FALSE;
  return H_DATABASE_bFetchU32(key, &v, &valid, nullptr) && valid ? v : 0;
}

// The unit of that MAC text, or a new one; -1 when the list is full. The caller holds the lock.
S32 s32FindDeviceIndexByMac(const char* mac)
{
  log_me("[%d]%s: looking for mac %s", __LINE__, __func__, mac);
  for (U32 i = 0; i < s_u32ConnectedDevices; ++i)
    if (strcasecmp(s_ConnectedDeviceInfo[i].cMAC, mac) == 0) return (S32)i;
  if (s_u32ConnectedDevices >= SLP_CLIENT_MAX_DEVICES) return -1;
  NET_DEVICE_INFO_FOR_BT& d = s_ConnectedDeviceInfo[s_u32ConnectedDevices];
  d = NET_DEVICE_INFO_FOR_BT{};
  Copy(d.cMAC, sizeof d.cMAC, mac);
  return (S32)s_u32ConnectedDevices++;
}

void SetAddress(NET_DEVICE_INFO_FOR_BT& d, const char* ip)
{
  Copy(d.cIP, sizeof d.cIP, ip);
  U32 a = 0;
  d.u32IPAddress = Dotted(ip, &a) ? a : 0;
}

void ReadModel(NET_DEVICE_INFO_FOR_BT& d, const char* list)
{
  d.u32UnitModel = Num(list, "unitmodel", 0);
  d.cModel[0] = 0;
  std::string text;
  switch (d.u32UnitModel) {
    case 24:
      log_me("[%d]%s: add (accessory)", __LINE__, __func__);
      d.eDeviceType = DEVICE_ACCESSORY;
      Copy(d.cModel, sizeof d.cModel, "360 Scanvue");
      return;
    case 49:
      log_me("[%d]%s: add (accessory)", __LINE__, __func__);
      d.eDeviceType = DEVICE_ACCESSORY;
      Copy(d.cModel, sizeof d.cModel, "ethernet switch");
      d.u32SoftwareVersion = Num(list, "version", 0);
      if (Attr(list, "serialnum", &text)) Copy(d.cSerial, sizeof d.cSerial, text.c_str());
      return;
    case 46: case 47: case 48: return;
    default: break;
  }
  d.eDeviceType = DEVICE_CONTROL_HEAD;
  Copy(d.cModel, sizeof d.cModel, "UNKNOWN");
  if (d.u32UnitModel < 70) {
    Copy(d.cModel, sizeof d.cModel, T_ETHERNET_vGetModelFromEnum(d.u32UnitModel));
  } else {
    d.u32UnitModel = Num(list, "m2", d.u32UnitModel);
    if (Attr(list, "modelstring", &text)) Copy(d.cModel, sizeof d.cModel, text.c_str());
  }
}

// One "client" list of another unit.
void TakeClientList(const char* list, U32 localMac)
{
  std::string mac;
  U32 low = 0;
  if (!Attr(list, "macaddress", &mac) || !MacLow(mac.c_str(), &low) || low == localMac) return;
  Hold hold;
  const S32 at = s32FindDeviceIndexByMac(mac.c_str());
  if (at < 0) return;
  NET_DEVICE_INFO_FOR_BT& d = s_ConnectedDeviceInfo[at];
  d.bFound = TRUE;
  std::string text;
  if (Attr(list, "unitname", &text)) {
    if (text.find("DOVRA") != std::string::npos || text.find("KALV") != std::string::npos) {
      // another product family: dropped again (a new entry is the last one)
      if ((U32)at == s_u32ConnectedDevices - 1) --s_u32ConnectedDevices;
      else d.bFound = FALSE;
      return;
    }
    Copy(d.cUnitName, sizeof d.cUnitName, text.c_str());
  }
  if (Attr(list, "unitmodel", &text)) ReadModel(d, list);
  if (Attr(list, "address", &text)) SetAddress(d, text.c_str());
}

void TakeDirectory(void)
{
  const U32 localMac = LocalMac();
  ServiceDirectoryType* clients = nullptr;
  if (ServiceDirectoryType* g = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory()) {
    clients = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(g, "(service=client)", "(instance=base)", nullptr);
    U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(g);
  }
  if (!clients) return;
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(clients); ++i)
    TakeClientList(U_SERVICE_DIRECTORY_u32GetItem(clients, i), localMac);
  U_SERVICE_DIRECTORY_vFree(clients);
}

void Ask(FOURCHARID item, U32 ip)
{
  s_pfnRequester.load()(item, ip);
  if (s_u32PacingMs) L_CLOCK_Sleep(s_u32PacingMs);
}

// The questions to one display unit; the answers come in through the settings-item server.
void AskUnit(U32 index)
{
  U32 ip = 0;
  {
    Hold hold;
    NET_DEVICE_INFO_FOR_BT& d = s_ConnectedDeviceInfo[index];
    d.u32SoftwareVersion = d.u32SEDU = d.u32SEIU = d.u32SENU = 0;
    d.fVolt = 0;
    d.u32Time = 0;
    d.bHasTemp = d.bHasSpeed = d.bBTRemote = d.bBTRemoteDongle = FALSE;
    d.u32GPSInternal = d.u32GPSExternal = 0;
    ip = d.u32IPAddress;
  }
  for (FOURCHARID item : {FCC("SFVR"), FCC("SEDU"), FCC("SEIU"), FCC("SENU"), FCC("IVLT"), FCC("SAGE")}) Ask(item, ip);
  bool external = false;
  {
    Hold hold;
    NET_DEVICE_INFO_FOR_BT& d = s_ConnectedDeviceInfo[index];
    snprintf(d.cSerial, sizeof d.cSerial, "%06u%02u%04u", (unsigned)d.u32SEDU % 1000000u, (unsigned)d.u32SEIU % 100u,
             (unsigned)d.u32SENU % 10000u);
  }
  Ask(FCC("GPSC"), ip);
  {
    Hold hold;
    external = s_ConnectedDeviceInfo[index].u32GPSExternal != 0;
  }
  if (!external) Ask(FCC("IPFI"), ip);
  for (FOURCHARID item : {FCC("ITMP"), FCC("ISTW"), FCC("IBTR"), FCC("IBTD")}) Ask(item, ip);
}

// An extra unit found by its address (autopilot, gateway, radar).
void AddByMac(const char* mac, const char* ip, const char* model)
{
  U32 low = 0;
  if (!MacLow(mac, &low)) return;
  Hold hold;
  const S32 at = s32FindDeviceIndexByMac(mac);
  if (at < 0) return;
  NET_DEVICE_INFO_FOR_BT& d = s_ConnectedDeviceInfo[at];
  SetAddress(d, ip);
  Copy(d.cModel, sizeof d.cModel, model);
  d.bFound = TRUE;
}

void AddAutopilot(void)
{
  const U32 ip = Item(FCC("IPIP"));
  if (!Item(FCC("IPUF")) || ip == 0) return;
  char mac[SLP_CLIENT_TEXT_BYTES], text[SLP_CLIENT_TEXT_BYTES];
  T_SLP_CLIENT_vFindDeviceMacByIP(mac, ip, text, FALSE);
  AddByMac(mac, text, "Corvio");
}

// A found gateway URL: its host part (after the last "//", up to ':' or ','); the last one wins.
SLPBoolean s_searchCallback(SLPHandle, const char* url, unsigned short, SLPError, void*)
{
  if (!url) return SLP_TRUE;
  log_me("[%d]%s: srvurl %s", __LINE__, __func__, url);
  const char* host = url;
  for (const char* p = strstr(url, "//"); p; p = strstr(p + 2, "//")) host = p + 2;
  const size_t n = strcspn(host, ":,");
  snprintf(s_cNMEA2KIP, sizeof s_cNMEA2KIP, "%.*s", (int)(n < 17 ? n : 17), host);
  return SLP_TRUE;
}

void AddGateway(void)
{
  if (!Item(FCC("SNMC"))) return;
  SLPHandle h = nullptr;
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) return;
  memset(s_cNMEA2KIP, 0, sizeof s_cNMEA2KIP);
  SLPFindSrvs(h, "service:ethacc.vornalith", "", "", s_searchCallback, nullptr);
  SLPClose(h);
  if (!s_cNMEA2KIP[0]) return;
  char mac[SLP_CLIENT_TEXT_BYTES], ip[sizeof s_cNMEA2KIP];
  Copy(ip, sizeof ip, s_cNMEA2KIP);
  T_SLP_CLIENT_vFindDeviceMacByIP(mac, 0, ip, TRUE);
  AddByMac(mac, ip, "NMEA2K Gateway");
}

void AddRadar(void)
{
  const T_ETHERNET_CALLS* c = T_ETHERNET_pCalls();
  if (!Item(FCC("IRDR")) || !c->pfnRadarIpAndMacAddress) return;
  char ip[SLP_CLIENT_TEXT_BYTES] = {}, mac[SLP_CLIENT_TEXT_BYTES] = {};
  const U8 model = (U8)Item(FCC("SRMC"));
  if (!c->pfnRadarIpAndMacAddress(model, ip, mac)) return;
  log_me("[%d]%s: radar model %d IP %s MAC %s", __LINE__, __func__, (int)model, ip, mac);
  AddByMac(mac, ip, "Radar");
}

// The first list of that service: its "address" (and more), under the directory lock.
bool MasterList(const char* service, std::string* list)
{
  ServiceDirectoryType* g = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  if (!g) return false;
  ServiceDirectoryType* found = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(g, service);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(g);
  const char* first = found ? U_SERVICE_DIRECTORY_u32GetItem(found, 0) : nullptr;
  if (first) *list = first;
  U_SERVICE_DIRECTORY_vFree(found);
  return first != nullptr;
}

bool MasterAddress(const char* service, char* pServerIp)
{
  std::string list, address;
  if (!MasterList(service, &list)) return false;
  const bool has = Attr(list.c_str(), "address", &address);
  Copy(pServerIp, 16, has ? address.c_str() : "0.0.0.0");
  return has;
}

const NET_DEVICE_INFO_FOR_BT* At(U32 index) { return index < s_u32ConnectedDevices ? &s_ConnectedDeviceInfo[index] : nullptr; }

}  // namespace

void T_SLP_CLIENT_vFindConnectedDevices(void)
{
  {
    Hold hold;
    for (U32 i = 0; i < s_u32ConnectedDevices; ++i) s_ConnectedDeviceInfo[i].bFound = FALSE;
  }
  TakeDirectory();
  U32 count = 0;
  {
    Hold hold;
    count = s_u32ConnectedDevices;
  }
  for (U32 i = 0; i < count; ++i) {
    bool ask = false;
    {
      Hold hold;
      ask = s_ConnectedDeviceInfo[i].eDeviceType == DEVICE_CONTROL_HEAD && s_ConnectedDeviceInfo[i].bFound;
    }
    if (ask) AskUnit(i);
  }
  AddAutopilot();
  AddGateway();
  AddRadar();
  Hold hold;
  for (U32 i = 0; i < s_u32ConnectedDevices; ++i) s_ConnectedDeviceInfo[i].bAlive = s_ConnectedDeviceInfo[i].bFound;
}

U32 T_SLP_CLIENT_u32TotalConnectedDevices(void)
{
  Hold hold;
  return s_u32ConnectedDevices;
}

NET_DEVICE_TYPE T_SLP_CLIENT_vFindDeviceInfoByIndex(U32 u32Index, char* pDeviceName, char* pMAC, char* pIP,
                                                    char* pUnitName, U32* u32ModelNum)
{
  Hold hold;
  const NET_DEVICE_INFO_FOR_BT* d = At(u32Index);
  Copy(pDeviceName, SLP_CLIENT_MODEL_BYTES, d ? d->cModel : "NONE");
  Copy(pMAC, SLP_CLIENT_TEXT_BYTES, d ? d->cMAC : "00:00:00:00:00:00");
  Copy(pIP, SLP_CLIENT_TEXT_BYTES, d ? d->cIP : "0.0.0.0");
  Copy(pUnitName, SLP_CLIENT_TEXT_BYTES, d ? d->cUnitName : "UNKNOWN");
  *u32ModelNum = d ? d->u32UnitModel : 0;
  return d ? d->eDeviceType : DEVICE_UNKNOWN;
}

void T_SLP_CLIENT_vFindDeviceInfoByName(const char* pDeviceName, char* pMAC, char* pIP)
{
  Hold hold;
  for (U32 i = 0; i < s_u32ConnectedDevices; ++i)
    if (pDeviceName && strcmp(s_ConnectedDeviceInfo[i].cModel, pDeviceName) == 0) {
      Copy(pMAC, SLP_CLIENT_TEXT_BYTES, s_ConnectedDeviceInfo[i].cMAC);
      Copy(pIP, SLP_CLIENT_TEXT_BYTES, s_ConnectedDeviceInfo[i].cIP);
      return;
    }
  Copy(pMAC, SLP_CLIENT_TEXT_BYTES, kNoMac);
  Copy(pIP, SLP_CLIENT_TEXT_BYTES, kNoIp);
}

BOOLEAN T_SLP_CLIENT_bFindRemoteDeviceVersion(char* cVersion, U32 u32Index, U32* u32Version)
{
  Hold hold;
  const NET_DEVICE_INFO_FOR_BT* d = At(u32Index);
  if (!d) return FALSE;
  *u32Version = d->u32SoftwareVersion;
  if (d->u32SoftwareVersion == 0)
    Copy(cVersion, SLP_CLIENT_VERSION_BYTES, "-.---");
  else
    snprintf(cVersion, SLP_CLIENT_VERSION_BYTES, "%4.3f", d->u32SoftwareVersion * 0.001);
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_bFindRemoteDeviceSerial(char* cSerial, U32 u32Index)
{
  Hold hold;
  const NET_DEVICE_INFO_FOR_BT* d = At(u32Index);
  if (!d) return FALSE;
  Copy(cSerial, SLP_CLIENT_SERIAL_BYTES, d->u32SoftwareVersion ? d->cSerial : "------------");
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_bFindRemoteControlHeadVoltage(char* cVolt, U32 u32Index)
{
  Hold hold;
  const NET_DEVICE_INFO_FOR_BT* d = At(u32Index);
  if (!d) return FALSE;
  if (d->u32SoftwareVersion == 0)
    Copy(cVolt, SLP_CLIENT_VERSION_BYTES, "-.-V");
  else
    snprintf(cVolt, SLP_CLIENT_VERSION_BYTES, "%.1fV", (double)d->fVolt);
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_bFindRemoteControlHeadTotalTime(char* cTime, U32 u32Index)
{
  Hold hold;
  const NET_DEVICE_INFO_FOR_BT* d = At(u32Index);
  if (!d) return FALSE;
  if (d->u32SoftwareVersion == 0)
    Copy(cTime, SLP_CLIENT_TIME_BYTES, "- hrs");
  else
    snprintf(cTime, SLP_CLIENT_TIME_BYTES, "%u hrs", (unsigned)d->u32Time);
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_bIsDeviceAlive(U32 u32Index)
{
  Hold hold;
  const NET_DEVICE_INFO_FOR_BT* d = At(u32Index);
  return d ? d->bAlive : FALSE;
}

void T_SLP_CLIENT_vFindRemoteSerialDevices(U32 u32Index, BOOLEAN* bTemp, BOOLEAN* bSpeed, BOOLEAN* bBTRemote,
                                           BOOLEAN* bBTRemoteDongle)
{
  Hold hold;
  const NET_DEVICE_INFO_FOR_BT* d = At(u32Index);
  *bTemp = d ? d->bHasTemp : FALSE;
  *bSpeed = d ? d->bHasSpeed : FALSE;
  *bBTRemote = d ? d->bBTRemote : FALSE;
  *bBTRemoteDongle = d ? d->bBTRemoteDongle : FALSE;
}

void T_SLP_CLIENT_vFindRemoteGPS(U32 u32Index, U32* u32Internal, U32* u32External)
{
  Hold hold;
  const NET_DEVICE_INFO_FOR_BT* d = At(u32Index);
  *u32Internal = d ? d->u32GPSInternal : 0;
  *u32External = d ? d->u32GPSExternal : 0;
}

void T_SLP_CLIENT_vSetRemoteDeviceInfo(FOURCHARID fcid, U32 u32IP, U32 u32Value)
{
  log_me("[%d]%s: %c%c%c%c for 0x%x is %d", __LINE__, __func__, FCC_cChar(fcid, 0), FCC_cChar(fcid, 1),
         FCC_cChar(fcid, 2), FCC_cChar(fcid, 3), (unsigned)u32IP, (int)u32Value);
  if (void (*observe)(FOURCHARID, U32, U32) = s_pfnAnswerObserver.load()) observe(fcid, u32IP, u32Value);
  Hold hold;
  for (U32 i = 0; i < s_u32ConnectedDevices; ++i) {
    NET_DEVICE_INFO_FOR_BT& d = s_ConnectedDeviceInfo[i];
    if (d.u32IPAddress != u32IP) continue;
    switch (fcid) {
      case FCC("SFVR"): d.u32SoftwareVersion = u32Value; break;
      case FCC("SEDU"): d.u32SEDU = u32Value; break;
      case FCC("SEIU"): d.u32SEIU = u32Value; break;
      case FCC("SENU"): d.u32SENU = u32Value; break;
      case FCC("IVLT"): memcpy(&d.fVolt, &u32Value, sizeof d.fVolt); break;
      case FCC("SAGE"): d.u32Time = u32Value / 3600; break;
      case FCC("GPSC"): d.u32GPSExternal = u32Value; break;
      case FCC("IPFI"): d.u32GPSInternal = u32Value; break;
      case FCC("ITMP"): d.bHasTemp = (BOOLEAN)(u32Value & 0xFF); break;
      case FCC("ISTW"): d.bHasSpeed = (BOOLEAN)(u32Value & 0xFF); break;
      case FCC("IBTR"): d.bBTRemote = (BOOLEAN)(u32Value & 0xFF); break;
      case FCC("IBTD"): d.bBTRemoteDongle = (BOOLEAN)(u32Value & 0xFF); break;
      default: break;
    }
    return;
  }
}

// The ARP entry of an address on eth0.
static bool s_arpLookup(U32 address, char* pMAC)
{
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  struct arpreq req = {};
  struct sockaddr_in* pa = (struct sockaddr_in*)&req.arp_pa;
  pa->sin_family = AF_INET;
  pa->sin_addr.s_addr = htonl(address);
  snprintf(req.arp_dev, sizeof req.arp_dev, "eth0");
  const bool ok = ioctl(fd, SIOCGARP, &req) == 0 && (req.arp_flags & ATF_COM);
  close(fd);
  if (!ok) {
    log_me("[%d]%s: ioctl error", __LINE__, __func__);
    return false;
  }
  const unsigned char* m = (const unsigned char*)req.arp_ha.sa_data;
  snprintf(pMAC, SLP_CLIENT_TEXT_BYTES, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4], m[5]);
  return true;
}

void T_SLP_CLIENT_vFindDeviceMacByIP(char* pMAC, U32 u32IP, char* pIP, BOOLEAN bHaveString)
{
  if (!bHaveString)
    snprintf(pIP, SLP_CLIENT_TEXT_BYTES, "%u.%u.%u.%u", (unsigned)(u32IP >> 24), (unsigned)(u32IP >> 16) & 0xFF,
             (unsigned)(u32IP >> 8) & 0xFF, (unsigned)u32IP & 0xFF);
  log_me("[%d]%s: pIP %s", __LINE__, __func__, pIP);
  U32 address = 0;
  // The address goes to ping as one argument, and only as a dotted address of a unit the
  // platform lets this process reach: never through a shell.
  if (Dotted(pIP, &address) && address != 0 && HP_UDP_bAddressAllowed(__builtin_bswap32(address))) {
    char text[SLP_CLIENT_TEXT_BYTES];
    snprintf(text, sizeof text, "%u.%u.%u.%u", (unsigned)(address >> 24), (unsigned)(address >> 16) & 0xFF,
             (unsigned)(address >> 8) & 0xFF, (unsigned)address & 0xFF);
    const char* const argv[] = {"/bin/ping", "-c", "3", text, nullptr};
    if (HP_RunProgram(argv, true, nullptr) < 0) log_me("[%d]%s: vfork error\n", __LINE__, __func__);
  }
  if (!Dotted(pIP, &address) || !HP_UDP_bNetworkAllowed() || !s_arpLookup(address, pMAC)) {
    if (!Dotted(pIP, &address)) Copy(pIP, SLP_CLIENT_TEXT_BYTES, kNoIp);
    Copy(pMAC, SLP_CLIENT_TEXT_BYTES, kNoMac);
  }
}

BOOLEAN T_SLP_CLIENT_bFindRadarMasterService(char* pServerIp, char* pMulticastIp, U32* u32RadarMasterState)
{
  std::string list, group, address, state;
  if (!MasterList("(service=radarMaster)", &list)) return FALSE;
  Copy(pMulticastIp, 16, Attr(list.c_str(), "multicastaddress", &group) ? group.c_str() : "0.0.0.0");
  Copy(pServerIp, 16, Attr(list.c_str(), "address", &address) ? address.c_str() : "0.0.0.0");
  const bool hasState = Attr(list.c_str(), "unitState", &state);
  if (!hasState) state = "Unknown";
  *u32RadarMasterState = state.rfind("Normal", 0) == 0 ? SLP_CLIENT_RADAR_NORMAL_RUN : SLP_CLIENT_RADAR_SIMULATION;
  return hasState ? TRUE : FALSE;
}

BOOLEAN T_SLP_CLIENT_bFindVarekMasterService(char* pServerIp)
{
  return MasterAddress("(service=varekMaster)", pServerIp) ? TRUE : FALSE;
}

BOOLEAN T_SLP_CLIENT_bFindQuandelMasterService(char* pServerIp)
{
  return MasterAddress("(service=quandelMaster)", pServerIp) ? TRUE : FALSE;
}

BOOLEAN T_SLP_CLIENT_bRegisterForRadarMulticast(MBOX mbox, const char* pMulticastAddress, U32 u32Port,
                                                BOOLEAN bRegister)
{
  MSG_SUDP_IN_REGISTER* m = (MSG_SUDP_IN_REGISTER*)H_MEMORY_pvCalloc(1, sizeof *m);
  m->GenericMessage.Cmd = CMD_ID_SUDP_IN_REGISTER;
  m->doRegister = bRegister;
  m->port = u32Port;
  m->mailBox = mbox;
  m->isRaw = 1;
  m->isMultiPacket = 1;
  m->uiSourceType = 5;
  Copy(m->mcastAddress, 16 < sizeof m->mcastAddress ? 16 : sizeof m->mcastAddress, pMulticastAddress);
  if (L_MBOX_Send(M_SUDPIN, &m->GenericMessage.msghdr, NORMAL_PRIORITY, 0) != 0) H_MEMORY_vFree(m);
  return TRUE;
}

void T_SLP_CLIENT_vSetDevicePacingForTest(U32 u32Ms) { s_u32PacingMs = u32Ms; }
void T_SLP_CLIENT_vSetDeviceRequesterForTest(void (*pfnRequest)(FOURCHARID fcid, U32 u32IP))
{
  s_pfnRequester = pfnRequest ? pfnRequest : T_FCIDSERVER_vRequestData;
}

void T_SLP_CLIENT_vObserveAnswersForTest(void (*pfnObserver)(FOURCHARID fcid, U32 u32IP, U32 u32Value))
{
  s_pfnAnswerObserver = pfnObserver;
}

void T_SLP_CLIENT_vResetDevicesForTest(void)
{
  Hold hold;
  s_u32ConnectedDevices = 0;
  memset(s_ConnectedDeviceInfo, 0, sizeof s_ConnectedDeviceInfo);
}
