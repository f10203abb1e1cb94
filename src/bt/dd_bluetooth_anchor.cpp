// Bluetooth driver: the anchor link (see dd_bluetooth_anchor.h).
#include "dd_bluetooth_anchor.h"

#include <bluetooth/bluetooth.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "dd_bluetooth_int.h"
#include "h_database.h"
#include "hp_path.h"
#include "l_sema.h"
#include "t_btnc_anchor.h"
#include "u_anchor_profiles.h"
#include "u_bluetooth_anchor.h"
#include "u_bluetooth_json.h"
#include "u_bluetooth_varek.h"
#include "u_misc_bluetooth.h"

namespace {

constexpr int kScanRounds = 10;
constexpr int kNegotiations = 3;
constexpr unsigned kRoundPauseMs = 3000;
constexpr unsigned kReceiveTimeoutMs = 10000;
constexpr unsigned kClosedRetryMs = 1000;

// Service identifiers in text order: single-anchor profile, paired-anchors profile, control port.
constexpr U8 kNewerUuids[3][16] = {
    {0x27, 0x69, 0x7C, 0xAF, 0xF8, 0xBA, 0x4F, 0xBB, 0xA9, 0x01, 0x3D, 0xE2, 0x4B, 0x0D, 0x01, 0x1C},
    {0x8B, 0x53, 0xA7, 0xAD, 0x2A, 0x8F, 0x4A, 0xCD, 0xAB, 0x29, 0x05, 0xF6, 0xDC, 0xC4, 0x8F, 0x05},
    {0x45, 0xCC, 0x8D, 0xB3, 0xB5, 0x3D, 0x4C, 0xA7, 0xB2, 0xB7, 0x46, 0x53, 0xB6, 0x94, 0xCE, 0x53}};
constexpr U8 kOlderUuids[3][16] = {
    {0xA6, 0x78, 0xED, 0x91, 0xAC, 0x59, 0x4D, 0xFC, 0xAE, 0xB6, 0x56, 0x54, 0x7A, 0x31, 0xA2, 0x33},
    {0xB1, 0x1D, 0x74, 0xFB, 0xAF, 0x11, 0x4D, 0xEA, 0x96, 0x0D, 0x67, 0x26, 0x3F, 0xD4, 0xE1, 0x35},
    {0xF6, 0x23, 0xFB, 0xE8, 0xD9, 0xE7, 0x47, 0xF5, 0x8F, 0x01, 0x3C, 0x0E, 0x9D, 0x23, 0x25, 0x9E}};
const char* const kNewerNames[] = {"Skarvo", "ZVTA"};
const char* const kOlderNames[] = {"BT Varek 8", "BT Varek 10", "BT Varek 12", "BT Varek 15"};

struct ANCHOR_LINK {
  std::atomic<bool> bScanning{false}, bConnected{false}, bWaitingOnFirstRx{false}, bSingle{false};
  std::atomic<int> eSearchResult{VAREK_NOT_FOUND};
  std::atomic<int> nPort{-1}, nSocket{-1};
  std::atomic<int> eType{ANCHOR_UNKNONW};
  std::mutex textLock;  // the two address texts
  char acReconnect[18] = {};
  char acPaired[18] = {};
  std::mutex sendLock;  // composing and writing one message
  U8 au8SendBuf[DD_BT_ANCHOR_RX_BYTES + 1] = {};
};
ANCHOR_LINK s_link;

bool s_newer(void) { return U_ANCHOR_PROFILES_bNewerFitted(); }

// What the anchor sends that is dropped is logged within the peer channels' bound.
DD_BT_PEER_LOG s_anchorLog("anchor");

void s_setText(char (&dst)[18], const char* src)
{
  std::lock_guard<std::mutex> hold(s_link.textLock);
  snprintf(dst, sizeof dst, "%s", src != nullptr ? src : "");
}

std::string s_text(const char (&src)[18])
{
  std::lock_guard<std::mutex> hold(s_link.textLock);
  return src;
}

// Six address bytes in text order ("AA:..." gives 0xAA first); zeros when the text is not one.
void s_addressBytes(const std::string& text, char out[6])
{
  bdaddr_t b = {};
  memset(out, 0, 6);
  if (text.size() != 17 || bachk(text.c_str()) != 0) return;
  str2ba(text.c_str(), &b);
  for (int i = 0; i < 6; i++) out[i] = (char)b.b[5 - i];
}

// The remote channel of a service of the generation, or a negative value.
int s_lookup(const std::string& addr, bool newer, int which)
{
  return DD_BLUETOOTH_iGetPortFromUUID128(DD_BT_pu8AnchorUuid(newer ? TRUE : FALSE, which), addr.c_str());
}

// Paired-anchors profile first, then the single one: TRUE and the port when the anchor has either.
bool s_findProfile(const std::string& addr, bool newer)
{
  int port = s_lookup(addr, newer, 1);
  if (port >= 0) {
    s_link.nPort = port;
    s_link.bSingle = false;
    s_link.eSearchResult = PAIRED_VAREKS;
    return true;
  }
  port = s_lookup(addr, newer, 0);
  if (port >= 0) {
    s_link.nPort = port;
    s_link.bSingle = true;
    s_link.eSearchResult = SINGLE_VAREK;
    return true;
  }
  return false;
}

// The name of a scan line: 25 characters after the start of "Device".
std::string s_lineName(const char* line)
{
  const char* d = strstr(line, "Device ");
  if (d == nullptr || strnlen(d, 25) < 25) return "";
  std::string name(d + 25);
  while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
  return name;
}

// One scan round's result file: TRUE when an anchor was found (and the scan ends).
bool s_readScanResult(bool newer)
{
  FILE* f = fopen(HP_Path(DD_BT_SBIN "/bt_dev_found").c_str(), "re");
  if (f == nullptr) return false;
  char line[512];
  bool found = false;
  while (!found && fgets(line, sizeof line, f)) {
    const std::string addr = DD_BT_sDeviceLineAddress(line);
    if (addr.empty()) continue;
    const std::string name = s_lineName(line);
    if (!DD_BT_bAnchorNameAccepted(newer ? TRUE : FALSE, name.c_str())) {
      DD_BT_vLog("varek scan: %s (%s) is no anchor of this generation", addr.c_str(),
                 DD_BT_sPeerText(name.data(), name.size()).c_str());
      continue;
    }
    if (newer) {
      const bool pro = strstr(line, "Pro") != nullptr || strstr(line, "AA") != nullptr;
      H_DATABASE_bUpdateValueBoolean(FCC("SRIP"), pro ? TRUE : FALSE, P_NORMAL);
    }
    if (strcasecmp(addr.c_str(), s_text(s_link.acReconnect).c_str()) != 0 && !DD_BLUETOOTH_bPairVarek(addr.c_str())) {
      DD_BT_vLog("probably not the master varek, forget it\n");
      DD_Bluetooth_vForgetDevice(addr.c_str());
      continue;
    }
    if (!s_findProfile(addr, newer)) {
      DD_BT_vLog("Not a varek: bad sdp \n");
      DD_Bluetooth_vForgetDevice(addr.c_str());
      continue;
    }
    s_link.bScanning = false;
    s_setText(s_link.acPaired, addr.c_str());
    found = true;
  }
  fclose(f);
  return found;
}

void* s_scanThread(void*)
{
  static const char* const argv[] = {"/bin/sh", "/usr/korvel/sbin/scanOn.sh", nullptr};
  s_link.eSearchResult = VAREK_NOT_FOUND;
  const bool newer = s_newer();
  for (int round = 0; round < kScanRounds && s_link.bScanning; round++) {
    if (HP_RunProgram(argv, true, nullptr) < 0) {
      DD_BT_vLog("varek scan: the scan helper could not be started");
      s_link.bScanning = false;
      break;
    }
    if (s_readScanResult(newer)) break;
    if (s_link.bScanning) DD_BT_vSleepMs(kRoundPauseMs);
  }
  T_BTREMOTE_vScanEnable(FALSE);
  L_SEMA_Signal(SEMA_BT_SCAN_FOR_VAREK);
  return nullptr;
}

varekAddress* s_profileAddress(void)
{
  return U_ANCHOR_PROFILES_rFitted().pGetAddress();
}

int s_disconnectPortAnswer(VAREK_CALLBACK_HEAD, BD_ADDR_t*, varekPeerType, const char*, const char*, S32, S32, BOOLEAN,
                           varekDesignationType, void*)
{
  (void)pAddress;
  (void)eMsgType;
  (void)eMethod;
  DD_BT_vLog("varek: disconnect-port answer %u, result %d", (unsigned)u32MsgId, (int)eResult);
  return 0;
}

// Waits up to ms for bytes on s: >0 bytes read, 0 the link closed, -1 nothing in time or an error.
int s_receive(int s, U8* buf, int room, unsigned ms)
{
  pollfd p = {s, POLLIN, 0};
  const int r = poll(&p, 1, (int)DD_BT_u32ScaledMs(ms));
  if (r <= 0) return -1;
  const ssize_t n = recv(s, buf, (size_t)room, 0);
  return n < 0 ? -1 : (int)n;
}

struct NEGOTIATION {
  int nSocket;
  const ANCHOR_PROFILE_CALLS* pCalls;  // the generation found by the scan
  bool bDone;
};

BOOLEAN s_negotiationMessage(char* pcText, int nSize, void* pCtx)
{
  NEGOTIATION* n = (NEGOTIATION*)pCtx;
  varekMessage msg;
  U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
  const int parsed = n->pCalls->nParseMessage(s_profileAddress(), (U8*)pcText, nSize, &msg);
  if (parsed != 0) {
    if (s_anchorLog.bTake((size_t)nSize)) DD_BT_vLog("varek: control port: a message that does not parse");
    return TRUE;
  }
  const varekMethod m = msg.eVarekMethod;
  n->pCalls->nExecuteMessage(&msg);
  U_BLUETOOTH_ANCHOR_vFreeVarekMessage(&msg);
  if (m == varekMethodDisconnectPort) {
    n->bDone = true;
    return FALSE;
  }
  if (m == varekMethodAuthChallenge) {
    DD_BT_vSleepMs(1000);
    const varekAddress* a = s_profileAddress();
    n->pCalls->nDisconnectPort(a, s_link.nPort, s_disconnectPortAnswer, nullptr);
  }
  return TRUE;
}

// The anchor's messages of the link: executed; the control profile starts after the challenge.
BOOLEAN s_linkMessage(char* pcText, int nSize, void*)
{
  if (DD_BT_iAnchorExecute(pcText, nSize) != varekMethodAuthChallenge) return TRUE;
  char bytes[6];
  s_addressBytes(s_text(s_link.acPaired), bytes);
  U_ANCHOR_PROFILES_rFitted().vInit(bytes, s_link.nSocket, s_link.nPort);
  return TRUE;
}

long long s_nowMs(void)
{
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void* s_receiveThread(void* arg)
{
  const int s = (int)(intptr_t)arg;
  DD_BT_ANCHOR_RX rx = {};
  const ANCHOR_PROFILE_CALLS& calls = U_ANCHOR_PROFILES_rFitted();
  long long lastTick = s_nowMs();
  while (s_link.bConnected) {
    // the replies awaited expire by these ticks, one a second while the link is up
    const long long now = s_nowMs();
    if (now - lastTick >= (long long)DD_BT_u32ScaledMs(1000)) {
      lastTick = now;
      calls.vTimerTick();
    }
    const int n = s_receive(s, rx.au8Buf + rx.nLen, DD_BT_ANCHOR_RX_BYTES - rx.nLen, kClosedRetryMs);
    if (n == 0) {
      // a closed link gives nothing until the heartbeat drops it: no busy loop meanwhile
      DD_BT_vSleepMs(kClosedRetryMs);
      continue;
    }
    if (n < 0) continue;
    if (s_link.bWaitingOnFirstRx.exchange(false)) L_SEMA_Signal(SEMA_VAREK_FIRST_RX);
    T_BTNC_vResetLastVarekConnectionTimeout();
    rx.nLen += n;
    DD_BT_iAnchorCutMessages(&rx, calls.bCompleteMessage,
                             s_linkMessage, nullptr);
  }
  int mine = s;
  s_link.nSocket.compare_exchange_strong(mine, -1);
  close(s);
  DD_BT_vLog("varek: link closed");
  return nullptr;
}

}  // namespace

const U8* DD_BT_pu8AnchorUuid(BOOLEAN bNewer, int which)
{
  if (which < 0 || which > 2) which = 0;
  return bNewer ? kNewerUuids[which] : kOlderUuids[which];
}

BOOLEAN DD_BT_bAnchorNameAccepted(BOOLEAN bNewer, const char* pcName)
{
  if (pcName == nullptr) return FALSE;
  if (bNewer) {
    for (const char* n : kNewerNames)
      if (strncmp(pcName, n, strlen(n)) == 0) return TRUE;
  } else {
    for (const char* n : kOlderNames)
      if (strncmp(pcName, n, strlen(n)) == 0) return TRUE;
  }
  return FALSE;
}

int DD_BT_iAnchorCutMessages(DD_BT_ANCHOR_RX* pRx, DD_BT_ANCHOR_COMPLETE_FN pfnComplete, DD_BT_ANCHOR_MESSAGE_FN pfnMessage,
                             void* pCtx)
{
  int handed = 0;
  int start = 0, size = 0;
  while (pRx->nLen > 0 && U_BLUETOOTH_JSON_bFrameText(pfnComplete, pRx->au8Buf, pRx->nLen, &start, &size) && size > 0) {
    int end = start + size;
    const U8 behind = end < pRx->nLen ? pRx->au8Buf[end] : 0;
    pRx->au8Buf[end] = 0;
    handed++;
    const BOOLEAN goOn = pfnMessage((char*)pRx->au8Buf + start, size, pCtx);
    if (end < pRx->nLen) {
      pRx->au8Buf[end] = behind;
      if (behind != '{') end++;  // the separator behind a message, never the next message's start
    }
    memmove(pRx->au8Buf, pRx->au8Buf + end, (size_t)(pRx->nLen - end));
    pRx->nLen -= end;
    if (!goOn) return handed;
  }
  if (pRx->nLen >= DD_BT_ANCHOR_RX_BYTES) {
    if (s_anchorLog.bTake((size_t)pRx->nLen)) DD_BT_vLog("varek: %d bytes without a whole message: dropped", pRx->nLen);
    pRx->nLen = 0;
  }
  return handed;
}

int DD_BT_iAnchorExecute(char* pcText, int nSize)
{
  const ANCHOR_PROFILE_CALLS& calls = U_ANCHOR_PROFILES_rFitted();
  varekMessage msg;
  U_BLUETOOTH_ANCHOR_vInitVarekMessage(&msg);
  if (calls.nParseMessage(s_profileAddress(), (U8*)pcText, nSize, &msg) != 0) {
    if (s_anchorLog.bTake((size_t)nSize)) DD_BT_vLog("varek: a message that does not parse: %s", DD_BT_sPeerText(pcText, (size_t)nSize).c_str());
    return -1;
  }
  const int method = (int)msg.eVarekMethod;
  calls.nExecuteMessage(&msg);
  U_BLUETOOTH_ANCHOR_vFreeVarekMessage(&msg);
  return method;
}

void DD_BLUETOOTH_vScanForVarek(void)
{
  s_link.bScanning = true;
  T_BTREMOTE_vScanEnable(TRUE);
  DD_BT_vStartThread("Varek_Scan", s_scanThread, nullptr);
}

void DD_BLUETOOTH_vStopScanForVarek(void) { s_link.bScanning = false; }

VarekSearchResult DD_BLUETOOTH_eGetVarekSearchResult(void) { return (VarekSearchResult)s_link.eSearchResult.load(); }

void DD_BLUETOOTH_vSetVarekReconnectAddress(U64 u64VarekMacAddress)
{
  char text[18] = {};
  if (u64VarekMacAddress != 0) DD_BT_vAddrFromWords((U32)u64VarekMacAddress, (U32)(u64VarekMacAddress >> 32), text);
  s_setText(s_link.acReconnect, text);
}

BOOLEAN DD_BLUETOOTH_bReconnectVarek(U64 u64VarekMacaddress, BOOLEAN bForceConnection)
{
  char text[18];
  DD_BT_vAddrFromWords((U32)u64VarekMacaddress, (U32)(u64VarekMacaddress >> 32), text);
  s_setText(s_link.acReconnect, text);
  s_setText(s_link.acPaired, text);
  if (!s_findProfile(text, s_newer())) DD_BT_vLog("Not a varek: bad sdp\n");
  return DD_BLUETOOTH_bConnectVarek(bForceConnection);
}

BOOLEAN DD_BLUETOOTH_bConnectVarek(BOOLEAN bForceConnection)
{
  const std::string addr = s_text(s_link.acPaired);
  for (int talks = 0;; talks++) {
    int s = HP_BT_iRfcommConnect(addr.c_str(), s_link.nPort);
    if (s >= 0) {
      s_link.nSocket = s;
      s_link.bWaitingOnFirstRx = true;
      s_link.bConnected = true;
      DD_BT_vStartThread("Varek_Receive", s_receiveThread, (void*)(intptr_t)s);
      DD_BT_vSleepMs(1000);
      return TRUE;
    }
    if (!bForceConnection) return FALSE;
    if (talks == kNegotiations) {
      DD_BT_vLog("varek: still closed after %d control-port talks: not connected", kNegotiations);
      return FALSE;
    }
    DD_BT_vLog("Trying to connect on the control port.\n");
    const int port = s_lookup(addr, s_newer(), 2);
    s = port >= 0 ? HP_BT_iRfcommConnect(addr.c_str(), port) : -1;
    if (s < 0) return FALSE;
    if (!DD_BLUETOOTH_bNegotiateControlPort(s, s_profileAddress())) return FALSE;
    DD_BT_vSleepMs(5000);
  }
}

BOOLEAN DD_BLUETOOTH_bNegotiateControlPort(int s, varekAddress* pVarekAddress)
{
  (void)pVarekAddress;
  NEGOTIATION n = {s, &U_ANCHOR_PROFILES_rFitted(), false};
  s_link.nSocket = s;
  DD_BT_vSleepMs(1000);
  DD_BT_ANCHOR_RX rx = {};
  while (!n.bDone) {
    const int got = s_receive(s, rx.au8Buf + rx.nLen, DD_BT_ANCHOR_RX_BYTES - rx.nLen, kReceiveTimeoutMs);
    if (got <= 0) {
      DD_BT_vLog("Read socket timed out\n");
      break;
    }
    rx.nLen += got;
    DD_BT_iAnchorCutMessages(&rx, n.pCalls->bCompleteMessage,
                             s_negotiationMessage, &n);
  }
  s_link.nSocket = -1;
  close(s);
  return n.bDone ? TRUE : FALSE;
}

BOOLEAN DD_BLUETOOTH_bDisConnectVarek(void)
{
  s_link.bConnected = false;
  return TRUE;
}

BOOLEAN DD_BLUETOOTH_bVarekIsConnected(void) { return s_link.bConnected ? TRUE : FALSE; }

BOOLEAN DD_BLUETOOTH_bSingleVarek(void) { return s_link.bSingle ? TRUE : FALSE; }

const char* DD_BLUETOOTH_pGetConnectedVarekMacAddress(void)
{
  static thread_local char copy[18];
  snprintf(copy, sizeof copy, "%s", s_text(s_link.acPaired).c_str());
  return copy;
}

BOOLEAN DD_BLUETOOTH_bPairVarek(const char* bdaddr)
{
  const char* const argv[] = {"/bin/sh", "/usr/korvel/sbin/pair_to_bt_dev.sh", bdaddr, nullptr};
  if (HP_RunProgram(argv, true, nullptr) == 0) {
    DD_BT_vLog("Varek Pair Successful\n");
    return TRUE;
  }
  DD_BT_vLog("Varek Pair Failed bdaddr=%s\n", bdaddr);
  return FALSE;
}

int DD_BLUETOOTH_iVarekControlMsgCallback(varekMessage* pVarekMsg, void*)
{
  if (T_BTNC_bSWUpdateInProgress()) return 1;
  std::lock_guard<std::mutex> hold(s_link.sendLock);
  const int n = s_newer() ? U_BLUETOOTH_ANCHOR_nComposeVarekMessage(pVarekMsg, s_link.au8SendBuf, DD_BT_ANCHOR_RX_BYTES)
                          : U_BLUETOOTH_VAREK_nComposeVarekMessage(pVarekMsg, s_link.au8SendBuf, DD_BT_ANCHOR_RX_BYTES);
  const int s = s_link.nSocket;
  if (n <= 0 || s < 0) {
    DD_BT_vLog("varek: nothing sent (%d bytes composed, link %d)", n, s);
    return 1;
  }
  s_link.au8SendBuf[n] = 0;
  if (send(s, s_link.au8SendBuf, (size_t)n, MSG_NOSIGNAL) != n) DD_BT_vLog("varek: send failed: %s", strerror(errno));
  return 1;
}

void DD_BLUETOOTH_vSetAnchorType(AnchorType eType) { s_link.eType = eType; }

// The driver's part of the accessories' table into the Bluetooth layer.
static void s_fillCalls(U_ACC_BLUETOOTH_CALLS* pCalls)
{
  pCalls->pfnControlMsg = DD_BLUETOOTH_iVarekControlMsgCallback;
}
[[maybe_unused]] static const bool s_bInstalled = (U_ACC_SEAM_vFillBluetoothCalls(s_fillCalls), true);
