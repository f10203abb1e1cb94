// Downrigger controller link: the scan for a controller (pairing and service check of each
// candidate), the RFCOMM link with its receive thread, sending, and forgetting. The downrigger
// control profile hears everything through its event callback, from the scan or receive thread.
#include <bluetooth/bluetooth.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "dd_bluetooth_int.h"
#include "h_memory.h"
#include "hp_path.h"
#include "u_acc_seam.h"
#include "u_misc_bluetooth.h"

namespace {

enum { SCAN_ROUNDS = 10, ROUND_WAIT_MS = 3000, RECEIVE_TIMEOUT_MS = 10000, RECEIVE_BYTES = 1024 };

// The control-profile service of a controller: 629EF79D-D4E2-426B-B46A-DFE05505435E.
const U8 s_au8QuandelUuid[16] = {0x62, 0x9E, 0xF7, 0x9D, 0xD4, 0xE2, 0x42, 0x6B,
                                 0xB4, 0x6A, 0xDF, 0xE0, 0x55, 0x05, 0x43, 0x5E};

// The link: the socket is opened and closed by the receive thread and sent on by the profile's
// threads, all under s_linkLock, so that a send never reaches a closed or reused descriptor and
// two sends never interleave.
std::mutex s_linkLock;
int s_iQuandelSocket = -1;
std::atomic<int> s_bQuandelConnected{0};
BD_ADDR_t s_bdQuandelAddress = {};
// The cached control channel and the controller it belongs to: a controller paired or forgotten
// since drops it.
std::mutex s_portLock;
int s_iQuandelPort = -1;
std::string s_portAddress;
// The profile's callbacks of the scan and the link (one of each runs at a time).
std::atomic<QuandelEventCallback> s_pfScanCallback{nullptr}, s_pfLinkCallback{nullptr};

std::string s_text(const BD_ADDR_t& a)
{
  bdaddr_t b = {{a.BD_ADDR0, a.BD_ADDR1, a.BD_ADDR2, a.BD_ADDR3, a.BD_ADDR4, a.BD_ADDR5}};
  char text[18];
  ba2str(&b, text);
  return text;
}

BD_ADDR_t s_address(const std::string& text)
{
  bdaddr_t b;
  str2ba(text.c_str(), &b);
  return BD_ADDR_t{b.b[0], b.b[1], b.b[2], b.b[3], b.b[4], b.b[5]};
}

void s_dropPort(void)
{
  std::lock_guard<std::mutex> hold(s_portLock);
  s_iQuandelPort = -1;
  s_portAddress.clear();
}

// The scan's report: a new address block for the profile's owner to free.
void s_reportScan(QuandelEventCallback pfCallback, QuandelEvent eEvent, const BD_ADDR_t& address)
{
  auto* pFound = (QuandelEventScanFoundParams*)H_MEMORY_pvMalloc(sizeof(QuandelEventScanFoundParams));
  if (pFound == nullptr) {
    pfCallback(eEvent, nullptr);
    return;
  }
  pFound->bdAddress = address;
  QuandelEventParams params;
  params.pScanFoundParams = pFound;
  pfCallback(eEvent, &params);
}

// The received bytes as a new data block and copy (one zero byte more) for the owner to free.
void s_reportData(QuandelEventCallback pfCallback, const char* pcBytes, int nSize)
{
  auto* pData = (QuandelEventDataParams*)H_MEMORY_pvMalloc(sizeof(QuandelEventDataParams));
  char* pcCopy = (char*)H_MEMORY_pvMalloc((size_t)nSize + 1);
  if (pData == nullptr || pcCopy == nullptr) {
    DD_BT_vLog("quandel: no memory for %d received bytes: dropped", nSize);
    H_MEMORY_vFree(pData);
    H_MEMORY_vFree(pcCopy);
    return;
  }
  memcpy(pcCopy, pcBytes, (size_t)nSize);
  pcCopy[nSize] = 0;
  pData->pcData = pcCopy;
  pData->nSize = nSize;
  QuandelEventParams params;
  params.pDataParams = pData;
  pfCallback(QuandelEventData, &params);
}

// "Quandel" covers "Quandel TS" too: a name is accepted when it begins with either.
bool s_isControllerName(const char* pcName)
{
  return strncmp(pcName, "Quandel", 7) == 0 || strncmp(pcName, "Quandel TS", 10) == 0;
}

}  // namespace

std::string DD_BT_sQuandelControllerOnLine(const char* line)
{
  std::string a = DD_BT_sDeviceLineAddress(line);
  if (a.empty()) return a;
  const char* name = strstr(line, "Device ") + 7 + 17;
  while (*name == ' ') name++;
  return s_isControllerName(name) ? a : std::string();
}

namespace {

// One inquiry: false when the helper could not be started.
bool s_runScanHelper(void)
{
  static const char* const argv[] = {"/bin/sh", "/usr/korvel/sbin/scanOn.sh", nullptr};
  int status = HP_RunProgram(argv, true, nullptr);
  if (status < 0) {
    DD_BT_vLog("quandel ===>>>  Error creating scan thread pid=%d", status);
    return false;
  }
  return true;
}

// The first candidate of the scan result that pairs and offers the control profile.
bool s_findController(BD_ADDR_t* pFound)
{
  FILE* f = fopen(HP_Path(DD_BT_SBIN "/bt_dev_found").c_str(), "re");
  if (f == nullptr) return false;
  bool found = false;
  char line[512];
  while (!found && fgets(line, sizeof line, f)) {
    const std::string a = DD_BT_sQuandelControllerOnLine(line);
    if (a.empty()) continue;
    if (!DD_BLUETOOTH_bPairQuandel(a.c_str())) {
      DD_BT_vLog("probably not the master quandel, forget it");
      DD_Bluetooth_vForgetDevice(a.c_str());
      continue;
    }
    const BD_ADDR_t address = s_address(a);
    if (DD_BLUETOOTH_iGetQuandelPort(address) >= 0) {
      *pFound = address;
      found = true;
    } else {
      DD_BT_vLog("Not an Quandel: bad sdp ");
      DD_Bluetooth_vForgetDevice(a.c_str());
    }
  }
  fclose(f);
  return found;
}

void* s_scanThread(void*)
{
  const QuandelEventCallback pfCallback = s_pfScanCallback.load();
  QuandelEvent eEvent = QuandelEventScanStopped;
  BD_ADDR_t address = {};
  for (int round = 0; round < SCAN_ROUNDS && g_ddBt.quandelScanning; ++round) {
    if (!s_runScanHelper()) {
      eEvent = QuandelEventScanError;
      g_ddBt.quandelScanning = 0;
      break;
    }
    if (s_findController(&address)) {
      eEvent = QuandelEventScanFound;
      g_ddBt.quandelScanning = 0;
      break;
    }
    if (g_ddBt.quandelScanning) DD_BT_vSleepMs(ROUND_WAIT_MS);
  }
  g_ddBt.quandelScanning = 0;
  T_BTREMOTE_vScanEnable(FALSE);
  s_reportScan(pfCallback, eEvent, address);
  return nullptr;
}

void s_closeLink(void)
{
  std::lock_guard<std::mutex> hold(s_linkLock);
  if (s_iQuandelSocket >= 0) close(s_iQuandelSocket);
  s_iQuandelSocket = -1;
  s_bQuandelConnected = 0;
}

// Connects to the stored controller: the socket, or -1.
int s_connect(void)
{
  BD_ADDR_t address;
  {
    std::lock_guard<std::mutex> hold(s_linkLock);
    address = s_bdQuandelAddress;
  }
  const int channel = DD_BLUETOOTH_iGetQuandelPort(address);
  if (channel < 0) {
    DD_BT_vLog("quandel: no control channel on %s", s_text(address).c_str());
    return -1;
  }
  for (;;) {
    int fd = HP_BT_iRfcommConnect(s_text(address).c_str(), channel);
    if (fd >= 0 || errno != EINTR) {
      if (fd < 0) DD_BT_vLog("quandel: connect to %s channel %d failed: %s", s_text(address).c_str(), channel, strerror(errno));
      return fd;
    }
  }
}

void* s_receiveThread(void*)
{
  const QuandelEventCallback pfCallback = s_pfLinkCallback.load();
  const int fd = s_connect();
  if (fd < 0) {
    pfCallback(QuandelEventConnectionFailed, nullptr);
    return nullptr;
  }
  const unsigned ms = DD_BT_u32ScaledMs(RECEIVE_TIMEOUT_MS);
  timeval tv = {(time_t)(ms / 1000), (suseconds_t)(ms % 1000) * 1000};
  if (tv.tv_sec == 0 && tv.tv_usec == 0) tv.tv_usec = 1000;
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  {
    std::lock_guard<std::mutex> hold(s_linkLock);
    s_iQuandelSocket = fd;
    s_bQuandelConnected = 1;
  }
  pfCallback(QuandelEventConnected, nullptr);
  char buf[RECEIVE_BYTES];
  while (s_bQuandelConnected) {
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n > 0) {
      s_reportData(pfCallback, buf, (int)n);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      continue;
    } else {
      DD_BT_vLog("quandel: link %s", n == 0 ? "closed by the controller" : strerror(errno));
      s_bQuandelConnected = 0;
    }
  }
  s_closeLink();
  pfCallback(QuandelEventDisconnected, nullptr);
  return nullptr;
}

}  // namespace

void DD_BLUETOOTH_vScanForQuandel(QuandelEventCallback pfCallback)
{
  if (pfCallback == nullptr) return;
  g_ddBt.quandelScanning = 1;
  T_BTREMOTE_vScanEnable(TRUE);
  s_pfScanCallback = pfCallback;
  DD_BT_vStartThread("Quandel_Scan", s_scanThread, nullptr);
}

void DD_BLUETOOTH_vStopScanForQuandel(void)
{
  g_ddBt.quandelScanning = 0;
}

BOOLEAN DD_BLUETOOTH_bPairQuandel(const char* bdaddr)
{
  const char* const argv[] = {"/bin/sh", "/usr/korvel/sbin/pair_to_bt_dev.sh", bdaddr, nullptr};
  if (HP_RunProgram(argv, true, nullptr) != 0) {
    DD_BT_vLog("Quandel Pair Failed bdaddr=%s", bdaddr);
    return FALSE;
  }
  DD_BT_vLog("Quandel Pair Successful");
  std::lock_guard<std::mutex> hold(s_portLock);
  if (strcasecmp(s_portAddress.c_str(), bdaddr) != 0) {
    s_iQuandelPort = -1;
    s_portAddress.clear();
  }
  return TRUE;
}

int DD_BLUETOOTH_iGetQuandelPort(BD_ADDR_t bdaddr)
{
  const std::string text = s_text(bdaddr);
  {
    std::lock_guard<std::mutex> hold(s_portLock);
    if (s_iQuandelPort >= 0 && s_portAddress == text) return s_iQuandelPort;
  }
  const int port = DD_BLUETOOTH_iGetPortFromUUID128(s_au8QuandelUuid, text.c_str());
  if (port >= 0) {
    std::lock_guard<std::mutex> hold(s_portLock);
    s_iQuandelPort = port;
    s_portAddress = text;
  }
  return port;
}

void DD_BLUETOOTH_vConnectToQuandel(QuandelEventCallback pfCallback, BD_ADDR_t bdAddress)
{
  if (pfCallback == nullptr) return;
  {
    std::lock_guard<std::mutex> hold(s_linkLock);
    s_bdQuandelAddress = bdAddress;
  }
  s_pfLinkCallback = pfCallback;
  DD_BT_vStartThread("Quandel_Receive", s_receiveThread, nullptr);
}

void DD_BLUETOOTH_vDisconnectFromQuandel(void)
{
  s_bQuandelConnected = 0;
}

int DD_BLUETOOTH_vForgetQuandel(BD_ADDR_t bdAddress)
{
  s_dropPort();
  return DD_Bluetooth_vForgetDevice(s_text(bdAddress).c_str());
}

int DD_BLUETOOTH_nTransmitQuandelData(const U8* pcData, int nSize)
{
  std::lock_guard<std::mutex> hold(s_linkLock);
  if (!s_bQuandelConnected || s_iQuandelSocket < 0 || pcData == nullptr || nSize < 0) return -1;
  return (int)send(s_iQuandelSocket, pcData, (size_t)nSize, MSG_NOSIGNAL);
}

BOOLEAN DD_BLUETOOTH_bQuandelConnected(void)
{
  return s_bQuandelConnected ? TRUE : FALSE;
}

// The control profile reaches the link through the accessories' table.
static void s_forgetForProfile(BD_ADDR_t bdAddress) { DD_BLUETOOTH_vForgetQuandel(bdAddress); }

static bool s_installLink(void)
{
  U_ACC_BLUETOOTH_CALLS& calls = DD_BT_rAccessoryCalls();
  calls.pfnScanForQuandel = DD_BLUETOOTH_vScanForQuandel;
  calls.pfnConnectToQuandel = DD_BLUETOOTH_vConnectToQuandel;
  calls.pfnTransmitQuandelData = DD_BLUETOOTH_nTransmitQuandelData;
  calls.pfnDisconnectFromQuandel = DD_BLUETOOTH_vDisconnectFromQuandel;
  calls.pfnForgetQuandel = s_forgetForProfile;
  return true;
}
[[maybe_unused]] static const bool s_bLinkInstalled = s_installLink();
