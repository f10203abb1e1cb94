// Bluetooth driver core: the adapter's name and inquiry data, the phone start-ups, discoverable
// mode, the device list, the ends of profiles with their reconnects and the disconnect wait.
#include <bluetooth/bluetooth.h>
#include <dirent.h>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "dd_bluetooth_int.h"
#include "hp_path.h"
#include "l_bytes.h"
#include "l_sema.h"
#include "l_utils.h"
#include "t_menu_bt_seam.h"
#include "u_misc_bluetooth.h"

DD_BT_STATE g_ddBt;

enum { MAX_DEVICES = 253, EIR_BYTES = 240, NAME_SIZE = 33, CERT_MAX = 1280, CERT_HEADER = 10 };
static const char s_acIAP2Eir[] = "1107ffcacadeafdecadedefacade00000000";

static std::atomic<int> s_timeDivisor{1};
static char s_BTName[NAME_SIZE];
static char s_sPairCodeStr[64];
static U8 s_cMFICertificateData[CERT_HEADER + CERT_MAX];
static int s_nCertificateLength;
static std::vector<std::string> s_deviceTexts;
static std::vector<char*> s_deviceList;

void DD_BLUETOOTH_vSetTimeDivisorForTest(int divisor)
{
  s_timeDivisor = divisor > 0 ? divisor : 1;
}

unsigned DD_BT_u32ScaledMs(unsigned ms)
{
  return ms / (unsigned)s_timeDivisor.load();
}

void DD_BT_vSleepMs(unsigned ms)
{
  usleep((useconds_t)(ms * 1000ull / (unsigned)s_timeDivisor.load()));
}

void DD_BT_vLog(const char* fmt, ...)
{
  char line[512];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  line[strcspn(line, "\r\n")] = 0;
  log_me("%s", line);
}

std::string DD_BT_sPeerText(const void* bytes, size_t len)
{
  static const char hex[] = "0123456789abcdef";
  const U8* p = (const U8*)bytes;
  const size_t shown = len < DD_BT_PEER_TEXT_MAX ? len : DD_BT_PEER_TEXT_MAX;
  std::string out;
  for (size_t i = 0; i < shown; ++i) {
    const U8 c = p[i];
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c >= 0x20 && c < 0x7F) out += (char)c;
    else {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  if (shown < len) out += "... (" + std::to_string(len) + " bytes)";
  return out;
}

static U64 s_nowMs(void)
{
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (U64)t.tv_sec * 1000u + (U64)t.tv_nsec / 1000000u;
}

void DD_BT_PEER_LOG::s_count(void)
{
  if (unloggedReads_ == 0) return;
  DD_BT_vLog("From %s: %zu bytes in %zu reads not logged (one line per peer line, at most %d lines a second)", channel_,
             unloggedBytes_, unloggedReads_, DD_BT_PEER_LINES_PER_S);
  unloggedReads_ = 0;
  unloggedBytes_ = 0;
}

void DD_BT_PEER_LOG::s_roll(U64 nowMs)
{
  if (nowMs - secondStart_ < 1000u) return;
  s_count();
  secondStart_ = nowMs;
  lines_ = 0;
}

bool DD_BT_PEER_LOG::s_take(size_t len, U64 nowMs)
{
  s_roll(nowMs);
  if (lines_ < DD_BT_PEER_LINES_PER_S) {
    lines_++;
    return true;
  }
  unloggedReads_++;
  unloggedBytes_ += len;
  return false;
}

void DD_BT_PEER_LOG::vRead(const void* bytes, size_t len, U64 nowMs)
{
  if (len == 0) return;
  const U8* p = (const U8*)bytes;
  size_t start = 0;
  pthread_mutex_lock(&lock_);
  if (inLine_) {  // what continues the line already begun is not logged again
    const U8* nl = (const U8*)memchr(p, '\n', len);
    start = nl != nullptr ? (size_t)(nl - p) + 1 : len;
  }
  inLine_ = p[len - 1] != '\n';
  if (start == len) {
    s_roll(nowMs);
    unloggedReads_++;
    unloggedBytes_ += len;
  } else if (s_take(len, nowMs)) {
    if (start > 0) {
      unloggedReads_++;
      unloggedBytes_ += start;
    }
    DD_BT_vLog("From %s: %s", channel_, DD_BT_sPeerText(p + start, len - start).c_str());
  }
  pthread_mutex_unlock(&lock_);
}

void DD_BT_PEER_LOG::vRead(const void* bytes, size_t len) { vRead(bytes, len, s_nowMs()); }

bool DD_BT_PEER_LOG::bTake(size_t len, U64 nowMs)
{
  pthread_mutex_lock(&lock_);
  const bool take = s_take(len, nowMs);
  pthread_mutex_unlock(&lock_);
  return take;
}

bool DD_BT_PEER_LOG::bTake(size_t len) { return bTake(len, s_nowMs()); }

void DD_BT_PEER_LOG::vFlush(void)
{
  pthread_mutex_lock(&lock_);
  s_count();
  inLine_ = false;
  pthread_mutex_unlock(&lock_);
}

bool DD_BT_bMarkerExists(void)
{
  return access(HP_Path(DD_BT_MARKER_FILE).c_str(), F_OK) == 0;
}

void DD_BT_vRemoveMarker(void)
{
  unlink(HP_Path(DD_BT_MARKER_FILE).c_str());
}

void DD_BT_vAddrFromWords(U32 low, U32 high, char out[18])
{
  snprintf(out, 18, "%02X:%02X:%02X:%02X:%02X:%02X", (unsigned)(high >> 8) & 0xFF, (unsigned)high & 0xFF,
           (unsigned)(low >> 24) & 0xFF, (unsigned)(low >> 16) & 0xFF, (unsigned)(low >> 8) & 0xFF, (unsigned)low & 0xFF);
}

void DD_BT_vWordsFromAddr(const char* addr, U32* low, U32* high)
{
  bdaddr_t ba;
  str2ba(addr, &ba);
  *low = L_BYTES_u32GetLE(ba.b);
  *high = L_BYTES_u16GetLE(ba.b + 4);
}

void DD_BT_vSetConnected(const char* addr)
{
  pthread_mutex_lock(&g_ddBt.lock);
  snprintf(g_ddBt.connectedBdaddr, sizeof g_ddBt.connectedBdaddr, "%s", addr);
  pthread_mutex_unlock(&g_ddBt.lock);
}

void DD_BT_vGetConnected(char out[18])
{
  pthread_mutex_lock(&g_ddBt.lock);
  memcpy(out, g_ddBt.connectedBdaddr, 18);
  pthread_mutex_unlock(&g_ddBt.lock);
}

void DD_BT_vSetPairedPhone(const char* addr)
{
  pthread_mutex_lock(&g_ddBt.lock);
  snprintf(g_ddBt.pairedPhone, sizeof g_ddBt.pairedPhone, "%s", addr);
  pthread_mutex_unlock(&g_ddBt.lock);
}

bool DD_BT_bPhoneMayLink(const char* peer, const char* channel)
{
  char paired[18], asked[18] = "";
  pthread_mutex_lock(&g_ddBt.lock);
  memcpy(paired, g_ddBt.pairedPhone, sizeof paired);
  pthread_mutex_unlock(&g_ddBt.lock);
  const U32 low = g_ddBt.justPairedLow, high = g_ddBt.justPairedHigh;
  if (g_ddBt.discoverable != 0 && (low != 0 || high != 0)) DD_BT_vAddrFromWords(low, high, asked);
  const bool known = peer != nullptr && peer[0] != 0 &&
                     (strcasecmp(peer, paired) == 0 || (asked[0] != 0 && strcasecmp(peer, asked) == 0));
  if (!known)
    DD_BT_vLog("Bluetooth: %s link from %s refused: not a paired device", channel,
               peer != nullptr ? DD_BT_sPeerText(peer, strnlen(peer, 17)).c_str() : "?");
  return known;
}

void DD_BT_vStartThread(const char* name, void* (*entry)(void*), void* arg)
{
  if (!L_UTILS_threadCreateSimpleThread(name, entry, arg)) DD_BT_vLog("Bluetooth: could not start thread %s", name);
}

static void s_run(const char* const argv[], bool wait)
{
  if (HP_RunProgram(argv, wait, nullptr) < 0) DD_BT_vLog("Bluetooth: could not start %s", argv[0]);
}

// Adapter.

void DD_BLUETOOTH_vSetBTName(void)
{
  DD_BT_vSleepMs(10000);
  const char* const argv[] = {"/usr/bin/hciconfig", "hci0", "name", U_MISC_BLUETOOTH_pcFetchModelName(), nullptr};
  s_run(argv, false);
}

// The complete local name (cut to what fits beside the UUID list in 240 bytes), then the iAP2
// accessory service's UUID.
std::string DD_BT_sInquiryHex(const char* name)
{
  const size_t room = EIR_BYTES - (sizeof s_acIAP2Eir - 1) / 2 - 2;
  size_t n = strnlen(name, room);
  char b[3];
  snprintf(b, sizeof b, "%02x", (unsigned)(n + 1));
  std::string hex = std::string(b) + "09";
  for (size_t i = 0; i < n; ++i) {
    snprintf(b, sizeof b, "%02x", (unsigned char)name[i]);
    hex += b;
  }
  return hex + s_acIAP2Eir;
}

void DD_BLUETOOTH_vSetInquiryData(void)
{
  std::string hex = DD_BT_sInquiryHex(U_MISC_BLUETOOTH_pcFetchModelName());
  const char* const argv[] = {"/usr/bin/hciconfig", "hci0", "inqdata", hex.c_str(), nullptr};
  s_run(argv, false);
}

static bool s_readCertRegister(int fd, U8 reg, U8* out, int n)
{
  return write(fd, &reg, 1) == 1 && read(fd, out, (size_t)n) == n;
}

static void s_readCertificate(void)
{
  int fd = open(HP_Path("/dev/i2c-1").c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    DD_BT_vLog("Bluetooth: could not open the authentication coprocessor's bus: no certificate");
    return;
  }
  U8 len[2];
  if (ioctl(fd, I2C_SLAVE, 0x11) < 0 || !s_readCertRegister(fd, 0x30, len, 2)) {
    DD_BT_vLog("Bluetooth: certificate length read failed");
  } else {
    int n = L_BYTES_u16GetBE(len);
    s_nCertificateLength = n > CERT_MAX ? CERT_MAX : n;
    if (!s_readCertRegister(fd, 0x31, s_cMFICertificateData + CERT_HEADER, s_nCertificateLength))
      DD_BT_vLog("Bluetooth: certificate read failed");
  }
  close(fd);
}

int DD_BT_iCertificate(U8* out, int size)
{
  const int n = s_nCertificateLength < size ? s_nCertificateLength : size;
  memcpy(out, s_cMFICertificateData + CERT_HEADER, (size_t)n);
  return n;
}

void DD_Bluetooth_vInit(void)
{
  memset(s_BTName, 0, sizeof s_BTName);
  DD_BLUETOOTH_vSetBTName();
  DD_BT_vSleepMs(1000);
  DD_BLUETOOTH_vSetInquiryData();
  DD_BT_vSleepMs(1000);
  // the records' session to the local SDP server is the seam's, opened at the first record
  s_readCertificate();
  DD_BT_vStartThread("bt mgmt", vManagerSocket, nullptr);
}

// Start-ups.

static void s_startAppServer(void)
{
  DD_BT_vStartThread("fsp", DD_Bluetooth_StartAndroidProfile, nullptr);
}

static void s_bringUpIAP2(int channel)
{
  int fd = DD_Bluetooth_rfcomm_connect((U8)channel);
  if (fd >= 0 && DD_BLUETOOTH_bBringUpIAP2Link(fd)) {
    g_ddBt.hasIAP = 1;
    return;
  }
  g_ddBt.iapReconnecting = 1;
  L_SEMA_Signal(SEMA_BT_IAP_DISC);
}

static void s_startHandsFreeAndMap(const char* addr)
{
  if (DD_BT_bConnectHandsFree(addr)) g_ddBt.hfpReconnecting = 0;
  else {
    g_ddBt.hfpReconnecting = 1;
    L_SEMA_Signal(SEMA_BT_HFP_DISC);
  }
  DD_Bluetooth_StartMessageAccessProfile(addr);
}

static void* s_sdpSearchThread(void*)
{
  char addr[18];
  DD_BT_vGetConnected(addr);
  while (g_ddBt.phoneStillConnected) {
    DD_BT_vSleepMs(10000);
    if (!g_ddBt.phoneStillConnected) break;
    int iap = DD_BT_iProbeIAP2(addr);
    if (iap == -1) continue;
    if (iap == -2) s_startAppServer();
    else if (DD_BT_bMarkerExists()) {
      DD_BT_vReRegisterHfpAndListen();
      DD_BT_vReRegisterIAP2AndListen();
    } else s_bringUpIAP2(iap);
    break;
  }
  g_ddBt.sdpThreadRunning = 0;
  return nullptr;
}

static void s_startSdpSearch(void)
{
  g_ddBt.sdpThreadRunning = 1;
  DD_BT_vStartThread("bt sdp", s_sdpSearchThread, nullptr);
}

void DD_Bluetooth_vStartupPaired(U64 u64Mac)
{
  char addr[18];
  DD_BT_vAddrFromWords((U32)u64Mac, (U32)(u64Mac >> 32), addr);
  g_ddBt.phoneStillConnected = 1;
  DD_BT_vSetConnected(addr);
  DD_BT_vSetPairedPhone(addr);
  int iap = DD_BT_iProbeIAP2(addr);
  if (DD_BT_bMarkerExists() && iap >= 0) {
    DD_BT_vReRegisterHfpAndListen();
    DD_BT_vReRegisterIAP2AndListen();
    return;
  }
  if (iap == -2) DD_BT_vRemoveMarker();
  if (iap == -1 && DD_BT_bMarkerExists()) {
    s_startSdpSearch();
    return;
  }
  s_startHandsFreeAndMap(addr);
  if (iap >= 0) s_bringUpIAP2(iap);
  else if (iap == -2) s_startAppServer();
  else s_startSdpSearch();
}

void DD_Bluetooth_vStartupUnpaired(void)
{
  DD_BT_vSetPairedPhone("");
  g_ddBt.phoneStillConnected = 1;
  DD_BT_vReRegisterHfpAndListen();
  DD_BT_vReRegisterIAP2AndListen();
  DD_BLUETOOTH_vSetUnitAsPairable();
}

void DD_BLUETOOTH_vSetUnitAsPairable(void)
{
  g_ddBt.keepListeningForPair = 1;
  DD_BT_vStartThread("bt agent", vListenForPairingThreadLanding, nullptr);
}

// Discoverable mode.

int DD_BLUETOOTH_vTurnOnDiscoverableMode(void)
{
  static const char* const argv[] = {"/usr/bin/hciconfig", "hci0", "piscan", nullptr};
  return HP_RunProgram(argv, false, nullptr);
}

int DD_BLUETOOTH_vTurnOffDiscoverableMode(void)
{
  static const char* const argv[] = {"/usr/bin/hciconfig", "hci0", "pscan", nullptr};
  return HP_RunProgram(argv, false, nullptr);
}

static void* s_discoverableThread(void* arg)
{
  int nSec = (int)(intptr_t)arg;
  g_ddBt.discoverable++;  // periods may overlap: confirmations stay allowed until the last ends
  DD_BLUETOOTH_vTurnOnDiscoverableMode();
  DD_BT_vSleepMs((unsigned)nSec * 1000u);
  DD_BLUETOOTH_vTurnOffDiscoverableMode();
  g_ddBt.discoverable--;
  L_SEMA_Signal(SEMA_BT_DONE_ADV);
  return nullptr;
}

void DD_BLUETOOTH_vSetDiscoverableNSeconds(int nSec)
{
  DD_BT_vStartThread("bt discoverable", s_discoverableThread, (void*)(intptr_t)(nSec > 0 ? nSec : 0));
}

// Names and pairing state.

U32 DD_BLUETOOTH_u32GetMacLow(void)
{
  return g_ddBt.justPairedLow;
}

U32 DD_BLUETOOTH_u32GetMacHigh(void)
{
  return g_ddBt.justPairedHigh;
}

// The texts the pairing threads replace, as copies taken under the lock (valid until the same
// thread asks again).
static const char* s_copyOf(const char* text, char (&copy)[64])
{
  pthread_mutex_lock(&g_ddBt.lock);
  snprintf(copy, sizeof copy, "%s", text);
  pthread_mutex_unlock(&g_ddBt.lock);
  return copy;
}

const char* DD_BLUETOOTH_pGetPairedDeviceName(void)
{
  static thread_local char s_copy[64];
  return s_copyOf(s_BTName, s_copy);
}

const char* DD_BLUETOOTH_sGetPairCode(void)
{
  static thread_local char s_copy[64];
  return s_copyOf(s_sPairCodeStr, s_copy);
}

void DD_BT_vSetPairedName(const char* name)
{
  pthread_mutex_lock(&g_ddBt.lock);
  snprintf(s_BTName, sizeof s_BTName, "%s", name);
  pthread_mutex_unlock(&g_ddBt.lock);
}

void DD_BT_vSetPairCode(const char* code)
{
  pthread_mutex_lock(&g_ddBt.lock);
  snprintf(s_sPairCodeStr, sizeof s_sPairCodeStr, "%s", code);
  pthread_mutex_unlock(&g_ddBt.lock);
}

BOOLEAN DD_BLUETOOTH_bJustSetPairCode(void)
{
  return FALSE;
}

void DD_BLUETOOTH_vUnsetPairCode(void) {}

const char* DD_Bluetooth_sGetConnectedDevice(void)
{
  static thread_local char s_copy[64];
  return s_copyOf(g_ddBt.connectedBdaddr, s_copy);
}

int DD_BLUETOOTH_iGetDeviceName(const char* addr, char* ret)
{
  if (HP_BT_iRemoteName(addr, ret, 32, 2000) == 0) return 0;
  snprintf(ret, 32, "%s", addr);
  return -1;
}

// Devices.

// The address of a "NEW ... Device ADDR NAME" line, else empty.
std::string DD_BT_sDeviceLineAddress(const char* line)
{
  const char* d = strstr(line, "Device ");
  if (!strstr(line, "NEW") || !d || strnlen(d + 7, 17) < 17) return "";
  return std::string(d + 7, 17);
}

char** DD_Bluetooth_vGetDeviceList(void)
{
  static const char* const argv[] = {"/bin/sh", "/usr/korvel/sbin/scanOn.sh", nullptr};
  s_deviceTexts.clear();
  s_deviceList.clear();
  FILE* f = HP_RunProgram(argv, true, nullptr) != (127 << 8) ? fopen(HP_Path(DD_BT_SBIN "/bt_dev_found").c_str(), "re") : nullptr;
  char line[512];
  int dropped = 0;
  while (f && fgets(line, sizeof line, f)) {
    std::string a = DD_BT_sDeviceLineAddress(line);
    if (a.empty()) continue;
    if (s_deviceTexts.size() < MAX_DEVICES) s_deviceTexts.push_back(a);
    else dropped++;
  }
  if (f) fclose(f);
  if (dropped) DD_BT_vLog("Bluetooth: device list full: %d addresses past the %dth dropped", dropped, MAX_DEVICES);
  for (std::string& s : s_deviceTexts) s_deviceList.push_back(s.data());
  static char s_empty[1] = "";
  s_deviceList.push_back(s_empty);
  return s_deviceList.data();
}

int DD_Bluetooth_vForgetDevice(const char* bdaddr)
{
  const char* const argv[] = {"/bin/sh", "/usr/korvel/sbin/forget_bt_device.sh", bdaddr, nullptr};
  return HP_RunProgram(argv, false, nullptr) < 0 ? -1 : 0;
}

char** DD_Bluetooth_pGetPairedDevices(void)
{
  static char s_empty[1] = "";
  static char* s_list[] = {s_empty};
  if (DIR* d = opendir(HP_Path("/var/lib/bluetooth/").c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') DD_BT_vLog("Bluetooth: paired store holds %s", e->d_name);
    closedir(d);
  }
  return s_list;
}

// Profile state.

BOOLEAN DD_Bluetooth_bIsHFPRunning(void) { return g_ddBt.hfpRunning ? TRUE : FALSE; }
BOOLEAN DD_Bluetooth_bIsMAPRunning(void) { return g_ddBt.mapRunning ? TRUE : FALSE; }
BOOLEAN DD_Bluetooth_bIsIAP2Running(void) { return g_ddBt.iap2Running ? TRUE : FALSE; }
BOOLEAN DD_Bluetooth_bIsFSPRunning(void) { return g_ddBt.fspRunning ? TRUE : FALSE; }
BOOLEAN DD_Bluetooth_bHasHFPRan(void) { return g_ddBt.triedHfp ? TRUE : FALSE; }
BOOLEAN DD_Bluetooth_bHasMAPRan(void) { return g_ddBt.triedMap ? TRUE : FALSE; }
BOOLEAN DD_Bluetooth_bHasIAP2Ran(void) { return g_ddBt.triedIAP2 ? TRUE : FALSE; }
BOOLEAN DD_BLUETOOTH_bDeviceIsIAP(void) { return g_ddBt.hasIAP ? TRUE : FALSE; }

BOOLEAN DD_Bluetooth_bAreWeConnectedToAnyProfiles(void)
{
  return g_ddBt.hfpRunning || g_ddBt.mapRunning || g_ddBt.iap2Running || g_ddBt.fspRunning ? TRUE : FALSE;
}

BOOLEAN DD_Bluetooth_bAreWeDisconnected(void)
{
  const DD_BT_STATE& s = g_ddBt;
  bool busy = s.hfpRunning || s.mapRunning || s.iap2Running || s.fspRunning || s.listeningHfp || s.listeningIAP2 ||
              s.listeningFsp || s.hfpReconnecting || s.mapReconnecting || s.iapReconnecting || s.sdpThreadRunning;
  return busy ? FALSE : TRUE;
}

// Ends of profiles and reconnects.

// Up to ten waits of 6 s: false when the phone was released meanwhile.
static bool s_waitBeforeReconnect(void)
{
  for (int i = 0; i < 10; ++i) {
    DD_BT_vSleepMs(6000);
    if (!g_ddBt.phoneStillConnected) return false;
    if (DD_BT_bMarkerExists()) break;
  }
  return g_ddBt.phoneStillConnected && !DD_BT_bMarkerExists();
}

static void* s_reconnectHfpThread(void*)
{
  char addr[18];
  DD_BT_vGetConnected(addr);
  if (s_waitBeforeReconnect() && !DD_BT_bConnectHandsFree(addr)) {
    g_ddBt.hfpReconnecting = 1;
    L_SEMA_Signal(SEMA_BT_HFP_DISC);
    return nullptr;
  }
  g_ddBt.hfpReconnecting = 0;
  return nullptr;
}

static void* s_reconnectMapThread(void*)
{
  char addr[18];
  DD_BT_vGetConnected(addr);
  if (s_waitBeforeReconnect()) DD_Bluetooth_StartMessageAccessProfile(addr);
  g_ddBt.mapReconnecting = 0;
  return nullptr;
}

static void* s_reconnectIapThread(void*)
{
  char addr[18];
  DD_BT_vGetConnected(addr);
  if (s_waitBeforeReconnect()) {
    int iap = DD_BT_iProbeIAP2(addr);
    if (iap < 0) L_SEMA_Signal(SEMA_BT_IAP_DISC);
    else s_bringUpIAP2(iap);
  }
  g_ddBt.iapReconnecting = 0;
  return nullptr;
}

void DD_BLUETOOTH_vHandleHFPDisconnect(void)
{
  if (!DD_BT_bMarkerExists()) DD_BT_vStartThread("hfp reconnect", s_reconnectHfpThread, nullptr);
  else DD_BT_vReRegisterHfpAndListen();
}

void DD_BLUETOOTH_vHandleMAPDisconnect(void)
{
  if (!DD_BT_bMarkerExists()) DD_BT_vStartThread("map reconnect", s_reconnectMapThread, nullptr);
  else g_ddBt.mapReconnecting = 0;
}

void DD_BLUETOOTH_vHandleIAP2Disconnect(void)
{
  if (!DD_BT_bMarkerExists()) DD_BT_vStartThread("iap reconnect", s_reconnectIapThread, nullptr);
  else DD_BT_vReRegisterIAP2AndListen();
}

void DD_Bluetooth_vDisconnect(void)
{
  g_ddBt.iapPort = -1;
  g_ddBt.hfpPort = -1;
  g_ddBt.mapPort = -1;
  g_ddBt.hasIAP = 0;
  g_ddBt.phoneStillConnected = 0;
  g_ddBt.keepListeningIAP2 = 0;
}

static void* s_waitUntilDisconnectedThread(void* arg)
{
  int sema = (int)(intptr_t)arg;
  for (int check = 0; check < 42 && !DD_Bluetooth_bAreWeDisconnected(); ++check) {
    const DD_BT_STATE& s = g_ddBt;
    DD_BT_vLog("Bluetooth: waiting: hfp %d map %d iap %d fsp %d listen %d%d%d reconnect %d%d%d sdp %d", s.hfpRunning.load(),
               s.mapRunning.load(), s.iap2Running.load(), s.fspRunning.load(), s.listeningHfp.load(), s.listeningIAP2.load(),
               s.listeningFsp.load(), s.hfpReconnecting.load(), s.mapReconnecting.load(), s.iapReconnecting.load(),
               s.sdpThreadRunning.load());
    DD_BT_vSleepMs(1000);
  }
  g_ddBt.iapPort = -1;
  g_ddBt.hfpPort = -1;
  g_ddBt.mapPort = -1;
  L_SEMA_Signal((SEMA)sema);
  return nullptr;
}

void DD_BLUETOOTH_vWaitUntilWeAreDisconnected(int s)
{
  int sema = s == SEMA_BT_DISCONNECTED_NR ? SEMA_BT_DISCONNECTED_NR : SEMA_BT_DISCONNECTED_REC;
  DD_BT_vStartThread("bt disconnect wait", s_waitUntilDisconnectedThread, (void*)(intptr_t)sema);
}

void DD_BLUETOOTH_vShutdown(void)
{
  g_ddBt.keepListeningForPair = 0;
  HP_BT_vEndChild(g_ddBt.agentPid.exchange(-1));
  HP_BT_vEndChild(g_ddBt.mapPid.exchange(-1));
}

// The one table of the accessories' calls into this layer, which the anchor and downrigger parts
// of the driver and the task each fill with their own entries.
U_ACC_BLUETOOTH_CALLS& DD_BT_rAccessoryCalls(void)
{
  static U_ACC_BLUETOOTH_CALLS* s_pCalls = nullptr;
  if (s_pCalls == nullptr) U_ACC_SEAM_vFillBluetoothCalls([](U_ACC_BLUETOOTH_CALLS* p) { s_pCalls = p; });
  return *s_pCalls;
}

// The menus below show whether a phone profile is connected through their own seam.
static bool s_installMenuState()
{
  T_MENU_SEAM_vSetBluetoothConnected(DD_Bluetooth_bAreWeConnectedToAnyProfiles);
  return true;
}
[[maybe_unused]] static const bool s_bMenuInstalled = s_installMenuState();
